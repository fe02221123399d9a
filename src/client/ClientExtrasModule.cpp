// The module the program loads once its splash shows (see ClientExtras.h).

#include "client/ClientExtras.h"
#include "client/WebPages.h"
#include "sound/SoundEffects.h"
#include "tournaments/WebInfoPage.h"
#include "web/EmbeddedBrowser.h"
#include "web/EmbeddedWebPage.h"
#include "web/TrustedOrigins.h"
#include "web/WebSchemes.h"

#include <QLabel>

namespace {

// The effects are installed as soon as they are made. The caller holds them only as an untyped
// pointer, which the other sound functions cast back to SoundEffects.
void* createSoundEffects()
{
    auto* effects = new SoundEffects;
    SoundEffects::install(effects);
    return effects;
}

void loadSoundEffects(void* effects, QWidget* owner)
{
    static_cast<SoundEffects*>(effects)->load(owner);
}

void destroySoundEffects(void* effects)
{
    // Uninstalls itself.
    delete static_cast<SoundEffects*>(effects);
}

void playSoundEffect(void* effects, int effect)
{
    static_cast<SoundEffects*>(effects)->play(SoundEffect(effect));
}

// On plays the music looping and exclusive; off stops only the lobby music.
void switchLobbyMusic(void* effects, bool play)
{
    auto* sound = static_cast<SoundEffects*>(effects);
    if (play)
        sound->play(SoundEffect::LobbyMusic, SoundEffects::Loop | SoundEffects::Exclusive);
    else
        sound->stop(SoundEffect::LobbyMusic);
}

// The window's pages are the embedded pages of the web library.
class EmbeddedPages final : public WebPages {
public:
    // Each callback in calls is connected with the page as context, so the connections end when
    // the page is destroyed.
    QWidget* createPage(QWidget* parent, const QString& objectName, const QString& host, WebPageCalls calls) override
    {
        auto* page = new EmbeddedWebPage(parent);
        page->setObjectName(objectName);
        page->setMahjongHost(host);
        QObject::connect(page, &EmbeddedWebPage::displayTab, page, calls.displayTab);
        QObject::connect(page, &EmbeddedWebPage::joinTable, page, calls.joinTable);
        QObject::connect(page, &EmbeddedWebPage::launchBrowser, page, calls.launchBrowser);
        QObject::connect(page, &EmbeddedWebPage::displayTournament, page, calls.displayTournament);
        return page;
    }
    // Widgets not made by createPage are left alone; the error URL is set first, before setUrl()
    // starts the load.
    void load(QWidget* page, const QUrl& url, const QUrl& errorUrl) override
    {
        if (auto* web = qobject_cast<EmbeddedWebPage*>(page)) {
            web->setErrorUrl(errorUrl);
            web->setUrl(url);
        }
    }
    void setTitle(QWidget* page, const QPixmap& title, bool hidden) override
    {
        auto* web = qobject_cast<EmbeddedWebPage*>(page);
        if (!web)
            return;
        web->setTitleHidden(hidden);
        // A null pixmap changes only the hidden state and leaves both labels as they were.
        if (!title.isNull()) {
            web->titleLabel()->setPixmap(title);
            web->subTitleLabel()->clear();
        }
    }
    void openBrowser(QWidget* owner, const QUrl& url, std::function<void(const QString&)> launchBrowser) override
    {
        // The callback gets the browser that showUrl() uses and connects its launchBrowser signal
        // to the caller's function, with the browser as context.
        EmbeddedBrowser::showUrl(owner, url, [launchBrowser](EmbeddedBrowser* browser) {
            QObject::connect(browser, &EmbeddedBrowser::launchBrowser, browser, launchBrowser);
        });
    }
    void hideBrowser(QWidget* owner) override
    {
        // Hides, without deleting, every embedded browser anywhere below the owner.
        for (EmbeddedBrowser* browser : owner->findChildren<EmbeddedBrowser*>())
            browser->hide();
    }
};

WebPages* webPages()
{
    // One function-local instance, made on the first call and kept for the rest of the module's
    // life.
    static EmbeddedPages pages;
    return &pages;
}

InfoPage* createInfoPage(QWidget* parent)
{
    return new WebInfoPage(parent);
}

void setTrustedHosts(const QStringList& hosts)
{
    setTrustedOrigins(TrustedOrigins::forHosts(hosts));
}

// The functions fill ClientExtrasApi by position, so this order must match the struct's field
// order.
const ClientExtrasApi api {
    registerWebSchemes,
    setTrustedHosts,
    createSoundEffects,
    loadSoundEffects,
    destroySoundEffects,
    playSoundEffect,
    switchLobbyMusic,
    webPages,
    createInfoPage,
};

}

// C linkage keeps the plain name that ClientExtras resolves through QLibrary.
extern "C" Q_DECL_EXPORT const ClientExtrasApi* mjClientExtras()
{
    return &api;
}
