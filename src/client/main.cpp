#include "account/ServerTime.h"
#include "app/ClientSettings.h"
#include "app/FontWarmUp.h"
#include "app/Identity.h"
#include "app/Logging.h"
#include "app/TranslationsManager.h"
#include "client/ClientExtras.h"
#include "client/ClientLog.h"
#include "client/MahjongApplication.h"
#include "client/Startup.h"
#include "client/XmppChat.h"
#include "game/GameBackground.h"
#include "net/Connection.h"
#include "scene/TileCache.h"
#include "scene/TileGraphics.h"
#include "ui/MahjongStyle.h"
#include "ui/MessageBoxes.h"

#include "BuildConfig.h"
#include "BuildStamp.h"

#include <QDateTime>
#include <QSslCertificate>
#include <QTimer>

#include <cstdio>
#include <future>
#include <memory>
#include <optional>

namespace {

void applyStyle(MahjongApplication& app)
{
    QApplication::setStyle(new mj::MahjongStyle);
    app.loadStyleSheet();
}

}

int main(int argc, char** argv)
{
    setApplicationIdentity();
    // The web engine is loaded after the splash (ClientExtras) and shares the contexts it
    // needs only when the application object is made with this.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    MahjongApplication app(argc, argv);
    auto settings = std::make_unique<ClientSettings>(argc, argv);
    // Reading the system's font configuration takes a while; a worker reads it while this thread
    // waits on the disk for the lock, the log and the settings, and shows the splash's picture.
    // It is joined on every way out, before the application object takes the font database down.
    const FontWarmUp fontWarmUp;

    registerResourceBundles();
    setupSearchPaths(settings->searchPaths);

    if (settings->install) {
        // No log, style or single-instance check: the installer runs this beside a client.
        QString error;
        if (!preRenderTilesets({}, &error)) {
            std::fprintf(stderr, "client --install: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }

    // Checked before the log is opened, so a refused copy leaves the running copy's log alone.
    if (!SingleInstanceGuard::instance().acquire()) {
        applyStyle(app);
        mj::criticalBox(nullptr, MahjongApplication::tr("Application Started"),
            MahjongApplication::tr("The application is already started in another window!"));
        return 1;
    }

    startLogging(settings->minLogLevel);
    logInfo().noquote() << sessionStartText(
        QDateTime::currentDateTime(), QString::fromUtf8(QByteArray(build::revision) + " " + build::buildTime));
    // Before anything reads a setting, and after the log is open to say what is wrong.
    checkSettingsFile();

    // Loading the bundled CA certificates brings up the TLS backend, which the splash does not
    // need; a worker started once the splash shows loads them, so the libraries it maps and
    // the CPU it takes do not hold the splash up.
    std::future<QList<QSslCertificate>> caCertificates;

    TranslationsManager translations;
    setStartLanguage(translations, settings->language);

    int status = 0;
    {
        // Made after the application object and gone before it.
        ServerTime serverTime;
        const mj::Installation installedServerTime(&serverTime);
        // Renders nothing until a design is chosen; its worker is stopped before the loop's end.
        TileGraphics tileGraphics;
        const mj::Installation installedTileGraphics(&tileGraphics);
        // Web pages and sound: loaded when first needed, after the splash shows.
        ClientExtras extras;
        StartupHooks hooks;
        // The table background's pictures load while the splash shows; the main window (made
        // by the start-up below) is gone before it.
        std::unique_ptr<GameBackground> gameBackground;
        hooks.preloadGameBackground = [&gameBackground] {
            if (gameBackground)
                return;
            gameBackground = std::make_unique<GameBackground>();
            GameBackground::install(gameBackground.get());
        };
        hooks.loadSoundEffects = [&extras](QWidget* owner) { extras.loadSoundEffects(owner); };
        hooks.serviceHostsKnown = [&extras](const QStringList& hosts) { extras.setTrustedHosts(hosts); };
        // The chat session of the main window; it trusts the same authorities as the game connection.
        // Made with the main window: its TLS socket brings up the TLS backend, which the splash
        // does not need.
        std::optional<XmppChat> chat;
        hooks.mainWindowSeams = [&extras, &chat] {
            MainWindowSeams seams;
            seams.webPages = extras.webPages();
            // Without the module the tournament windows keep their plain pages.
            seams.tournamentPages = extras.tournamentPages();
            if (!chat)
                chat.emplace();
            seams.chat = &*chat;
            return seams;
        };
        // Every TLS connection trusts the bundled CA certificates besides the system's.
        hooks.beforeFirstConnection = [&caCertificates] {
            if (caCertificates.valid())
                addDefaultCaCertificates(caCertificates.get());
        };
        Startup startup(*settings, &translations, hooks);
        // No rule of the style sheet reaches the splash, so parsing it waits until the splash
        // is shown; every other window is made later.
        applyStyle(app);
        // The splash is shown; the first connection, which waits for these, comes from the loop.
        caCertificates = std::async(std::launch::async, loadCaCertificates);
        // Loaded while the splash shows, so the main window does not wait for it.
        const QObject loadContext;
        QTimer::singleShot(100, &loadContext, [&extras] { extras.load(); });
        status = app.exec();
    }
    stopLogging();
    return status;
}
