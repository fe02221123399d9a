/*
 * Runs the client's start-up as a chain of single-shot timers and loader answers. The constructor
 * shows the splash and arms three steps. The server information's answer may replace the game host
 * and port, then either shows a downtime box and ends or arms the version check. join() gathers
 * three flags (minimum splash time over, version checked, images preloaded) and arms
 * displayMainWindow once all are set, whatever order they arrive in. displayMainWindow builds the
 * main window from the final settings and hooks, hands over to it and drops the splash; an empty
 * hook is skipped and a negative timing leaves its step to the caller.
 */
#include "client/Startup.h"

#include "app/MahjongSplash.h"
#include "app/NewVersionDialog.h"
#include "app/ServerInfo.h"
#include "app/SystemInfo.h"
#include "app/UrlTemplate.h"
#include "base/ProcessControl.h"
#include "client/ClientLog.h"
#include "ui/MessageBoxes.h"

#include <QDebug>
#include <QTimer>

#include <utility>

Startup::Startup(
    const ClientSettings& settings, TranslationsManager* translations, StartupHooks hooks, StartupTimings timings)
    : m_settings(settings)
    , m_translations(translations)
    , m_hooks(std::move(hooks))
    , m_timings(timings)
    , m_splash(std::make_unique<MahjongSplash>())
{
    setSplashMessage(tr("Initializing..."));
    m_splash->show();
    qCDebug(lcClient, "splash shown");
    // Armed only now: showing a splash screen before the event loop runs handles the pending
    // events, and a step already due would run (and keep the splash from the screen) first.
    arm(m_timings.serverInfoDelay, &Startup::startServerInfoCheck);
    arm(m_timings.minimumSplashTime, &Startup::onTimerFinished);
    arm(m_timings.preloadDelay, &Startup::onPreloadGameBackground);
}

// The members go in reverse order: pixmaps, main window, version checker, server
// information, splash.
Startup::~Startup() = default;

QString Startup::defaultVersionCheckUrl()
{
    // {host} and {sku} are filled by expandUrlTemplate in startClientVersionCheck.
    return QStringLiteral("https://{host}/client/{sku}/client_versions.xml");
}

// A negative delay arms nothing; a zero delay still runs the slot from the event loop, not at
// once.
void Startup::arm(int delay, void (Startup::*slot)())
{
    if (delay >= 0)
        QTimer::singleShot(delay, this, slot);
}

void Startup::setSplashMessage(const QString& message)
{
    // The splash is gone once the update dialog or the main window has taken over, so later
    // messages are dropped.
    if (m_splash)
        m_splash->setMessage(message);
}

void Startup::startServerInfoCheck()
{
    // std::exchange empties the hook before it runs, so it runs at most once even if this slot is
    // called again.
    if (m_hooks.beforeFirstConnection)
        std::exchange(m_hooks.beforeFirstConnection, nullptr)();
    m_serverInfo = std::make_unique<ServerInfo>();
    const QString url = expandUrlTemplate(
        UrlTemplateContext(m_translations, m_settings.httpHost), m_settings.serverInfoUrl, QString());
    m_serverInfo->setUrl(QUrl(url), FileLoader::UrlSource::CommandLine);
    // Answered from the event loop, after the loader has returned.
    connect(m_serverInfo.get(), &ServerInfo::loadFinished, this, &Startup::onServerInfoFinished, Qt::QueuedConnection);
    m_serverInfo->load();
}

void Startup::onServerInfoFinished(bool error)
{
    if (error)
        qCWarning(lcClient, "Server info not loaded properly");
    // The queued answer may arrive after startClientVersionCheck has reset m_serverInfo; then
    // nothing is applied.
    if (!m_serverInfo)
        return;
    // An address without a host would leave nothing to connect to; the command line's stays.
    const QString host = m_serverInfo->gameServerHost();
    if (!host.isEmpty())
        m_settings.host = host;
    // -1 means no port is named; a named one, e.g. 7000, replaces the command line's.
    const int port = m_serverInfo->gameServerPort();
    if (port != -1)
        m_settings.port = quint16(port);

    // The version check is never armed, so join() cannot complete and the main window never opens.
    if (m_serverInfo->isDown()) {
        showDowntime(m_serverInfo->downMessage());
        return;
    }
    arm(m_timings.versionCheckDelay, &Startup::startClientVersionCheck);
}

void Startup::showDowntime(const QString& message)
{
    mj::MessageBoxRequest request;
    request.icon = QMessageBox::Critical;
    request.parent = m_splash.get();
    request.title = tr("Downtime");
    request.text = message;
    request.buttons = QMessageBox::Ok;
    mj::execMessageBox(request);
    // Ends the event loop with 0 once the box is closed, as a declined update does.
    mj::exitEventLoop(0);
}

void Startup::startClientVersionCheck()
{
    setSplashMessage(tr("Checking for updates..."));
    QString urlText;
    if (m_serverInfo)
        urlText = m_serverInfo->versionCheckUrlTemplate();
    // The default is used both when no server information exists and when it names no address.
    if (urlText.isEmpty())
        urlText = defaultVersionCheckUrl();
    // The server information is no longer needed; serverInfo() returns null from here on.
    m_serverInfo.reset();

    m_versionChecker = std::make_unique<VersionChecker>();
    m_versionChecker->setUrl(QUrl(expandUrlTemplate(UrlTemplateContext(m_translations, m_settings.httpHost), urlText)));
    m_versionChecker->setSystemInfo(currentSystemInfo());
    connect(m_versionChecker.get(), &VersionChecker::finished, this, &Startup::onClientVersionCheckFinished);
    m_versionChecker->check();
}

void Startup::onClientVersionCheckFinished(
    VersionCheckerResult result, const QString& description, const QUrl& link, bool required)
{
    if (result == NewVersionAvailable) {
        // The splash is dropped before the dialog and is not shown again.
        m_splash.reset();
        NewVersionDialog dialog(nullptr, mainWindowTitle(), description, link, required);
        // A result of 0 ends the program; any other result goes on to start the client.
        if (dialog.exec() == 0) {
            mj::exitEventLoop(0);
            return;
        }
    }
    // A failed check never keeps the client from starting.
    m_versionChecked = true;
    join();
}

void Startup::onTimerFinished()
{
    m_timerDone = true;
    join();
}

void Startup::onPreloadGameBackground()
{
    if (m_hooks.preloadGameBackground)
        m_hooks.preloadGameBackground();
    // Cleared first, so a repeated call does not add the five images twice.
    m_scorePixmaps.clear();
    for (const char* name : { "resources:score_dialog.png", "resources:score_dialog_winning_hand_tab.png",
             "resources:score_dialog_2nd_hand_tab.png", "resources:score_dialog_3rd_hand_tab.png",
             "resources:score_dialog_4th_hand_tab.png" }) {
        m_scorePixmaps << QPixmap(QString::fromLatin1(name));
    }
    m_backgroundPreloaded = true;
    join();
}

void Startup::join()
{
    // Each of the three slots calls join(), and the last to arrive arms the window; e.g. preload
    // at 100 ms, splash time at 750 ms, version check later: the version check arms it.
    // m_mainWindowArmed keeps it to one arming.
    if (m_mainWindowArmed || !m_timerDone || !m_versionChecked || !m_backgroundPreloaded)
        return;
    m_mainWindowArmed = true;
    arm(m_timings.mainWindowDelay, &Startup::displayMainWindow);
}

QStringList Startup::serviceHosts() const
{
    // The web and game hosts always come first; a page host is added only if it is not empty and
    // not yet listed, so a page on the web host adds nothing.
    QStringList hosts { m_settings.httpHost, m_settings.host };
    // A page address given on the command line is the user's own choice, not a stranger's.
    const UrlTemplateContext context(m_translations, m_settings.httpHost);
    for (const QString& page : m_settings.pageUrls) {
        const QString host = QUrl(expandUrlTemplate(context, page, QString())).host();
        if (!host.isEmpty() && !hosts.contains(host))
            hosts << host;
    }
    return hosts;
}

void Startup::displayMainWindow()
{
    setSplashMessage(tr("Starting..."));
    m_versionChecker.reset();
    // Drops a window left from an earlier call before the new one is made.
    m_mainWindow.reset();
    if (m_hooks.serviceHostsKnown)
        m_hooks.serviceHostsKnown(serviceHosts());
    // Asked for only now; the connectionStarter hook, when set, overrides the one the seams carry.
    MainWindowSeams seams = m_hooks.mainWindowSeams ? m_hooks.mainWindowSeams() : MainWindowSeams();
    if (m_hooks.connectionStarter)
        seams.connectionStarter = m_hooks.connectionStarter;
    m_mainWindow = std::make_unique<MainWindow>(m_settings.host, m_settings.port, m_settings.user, m_settings.password,
        m_settings.ssl, m_settings.httpHost, m_settings.pageUrls, m_translations, std::move(seams));
    if (m_hooks.loadSoundEffects)
        m_hooks.loadSoundEffects(m_mainWindow.get());
    else
        qCDebug(lcClient, "no sound effects to load");
    // The splash is dropped only after the window's start-up step has run.
    m_mainWindow->onStartupFinished(true);
    m_splash.reset();
    qCDebug(lcClient, "main window handed over");
}
