/*
 * Provides the information page on an embedded web view. The constructor wraps the view in a
 * margin-free layout and installs a page that sends clicked external links to linkClicked and
 * opens no windows. It also forwards the view's loadFinished and starts on about:blank. load, stop
 * and clear go straight to the view, with clear loading empty HTML. A namespace-scope initializer
 * registers this page as the default factory.
 */
#include "tournaments/WebInfoPage.h"

#include "web/EmbeddedWebView.h"

#include <QVBoxLayout>

namespace {

// Hands external links to the window instead of following them.
class InfoWebEnginePage : public EmbeddedWebEnginePage {
public:
    InfoWebEnginePage(WebInfoPage* owner, QObject* parent)
        : EmbeddedWebEnginePage(parent)
        , m_owner(owner)
    {
    }

protected:
    // Only clicked links that isExternalLink accepts are diverted, and returning false keeps the
    // view where it is. Every other navigation goes to the base page.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked && isExternalLink(url)) {
            emit m_owner->linkClicked(url);
            return false;
        }
        return EmbeddedWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    QWebEnginePage* createWindow(WebWindowType) override
    {
        // An information page opens no windows of its own.
        return nullptr;
    }

private:
    WebInfoPage* m_owner;
};

}

// The default for windows given no page factory, wherever this page is linked in.
const bool webPagesInstalled
    = (setDefaultInfoPages([](QWidget* parent) -> InfoPage* { return new WebInfoPage(parent); }), true);

WebInfoPage::WebInfoPage(QWidget* parent)
    : InfoPage(parent)
    , m_view(new EmbeddedWebView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setPage(new InfoWebEnginePage(this, m_view));
    connect(m_view, &QWebEngineView::loadFinished, this, &InfoPage::loadFinished);
    // This first load also emits loadFinished, which TournamentsLobbyWindow ignores because no
    // page has been requested yet.
    m_view->setUrl(QUrl(QStringLiteral("about:blank")));
}

void WebInfoPage::load(const QUrl& url)
{
    m_view->load(url);
}

void WebInfoPage::stop()
{
    m_view->stop();
}

void WebInfoPage::clear()
{
    m_view->setHtml(QString());
}

void WebInfoPage::setTransparent()
{
    InfoPage::setTransparent();
    // The web page paints its own background, so it must be made transparent too, and the view
    // must stop claiming to paint every pixel so that what lies behind can show through.
    m_view->page()->setBackgroundColor(Qt::transparent);
    m_view->setAttribute(Qt::WA_OpaquePaintEvent, false);
}
