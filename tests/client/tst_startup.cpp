/*
 * Checks how Startup runs the client's launch: a splash, the server-information file, the
 * client-version check, the background preload and a minimum splash time, which must all finish
 * before exactly one MainWindow appears, or end the program early on downtime or a rejected
 * update. The helpers write input files under the isolated root, build ClientSettings whose HTTP
 * host has no listener, and use zero delays; a delay of -1 keeps a step from starting on its own,
 * so the slot can trigger it by hand. HookLog records what the hooks receive, and game connections
 * are only logged through recorder(), never opened. The splash's drawing and MainWindow's
 * resolution check and saved window size are checked directly.
 */
#include "app/ClientSettings.h"
#include "app/MahjongSplash.h"
#include "app/NewVersionDialog.h"
#include "app/SystemInfo.h"
#include "client/MainWindow.h"
#include "client/Session.h"
#include "client/Startup.h"
#include "support/FakeServices.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/TestWebHost.h"
#include "ui/ModelessMsgBox.h"

#include "BuildConfig.h"

#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QTimer>

namespace {

// Truncates any earlier file of the same name, so each row reads only its own content; returns an
// empty path when the file cannot be opened.
QString writeFile(const QString& name, const QByteArray& content)
{
    const QString path = mjtest::isolatedRoot() + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(content);
    return path;
}

// A server-information file on disk, given as the command line would.
QString serverInfoFile(const QByteArray& xml)
{
    // Returned as a file URL string, the form that ClientSettings::serverInfoUrl takes in every
    // caller.
    return QUrl::fromLocalFile(writeFile("server_info.xml", xml)).toString();
}

ClientSettings commandLine(const QString& serverInfoUrl)
{
    ClientSettings s;
    s.host = "cmdhost";
    // Port 2345 is the one kept when the server-information file names a game host without a port.
    s.port = 2345;
    // Nothing listens there: the default client-versions address fails at once.
    s.httpHost = "127.0.0.1:1";
    s.serverInfoUrl = serverInfoUrl;
    s.user = "alice";
    s.password = "secret";
    s.ssl = false;
    // The host of this page address is the third of the service hosts that
    // serverInfoSetsGameServer expects.
    s.pageUrls = { { 3, "https://pages.example/welcome" } };
    return s;
}

// Zero delays start each step at once; the 10 ms main-window delay is why
// joinCreatesMainWindowOnce sees no window until the event loop runs.
StartupTimings quick()
{
    StartupTimings t;
    t.serverInfoDelay = 0;
    t.preloadDelay = 0;
    t.minimumSplashTime = 0;
    t.versionCheckDelay = 0;
    t.mainWindowDelay = 10;
    return t;
}

// Counts main windows through the sound hook, which gets each new one as its owner.
struct HookLog {
    QList<QWidget*> soundOwners;
    int backgrounds = 0;
    // Each list of service hosts, with whether a main window existed when it came.
    QList<QPair<QStringList, bool>> serviceHosts;
    // Set by the slot right after the Startup is built; while it is null, the hosts hook records
    // that no main window exists.
    const Startup* startup = nullptr;
    StartupHooks hooks()
    {
        StartupHooks h;
        h.loadSoundEffects = [this](QWidget* owner) { soundOwners << owner; };
        h.serviceHostsKnown
            = [this](const QStringList& hosts) { serviceHosts << qMakePair(hosts, startup && startup->mainWindow()); };
        h.preloadGameBackground = [this] { ++backgrounds; };
        return h;
    }
};

// Describes one client, c1, offered to Windows XP; newerVersionRejectedEndsProgram uses it with a
// newer version, and failedVersionCheckStillStarts uses it with "1.17", which that slot counts as
// an invalid file.
QByteArray versionsFile(const QByteArray& version, const QByteArray& url)
{
    return "<clients><client id=\"c1\" version=\"" + version + "\" url=\"" + url
        + "\"><description>Faster tiles</description></client>"
          "<platform base=\"windows\"><os name=\"xp\" clientid=\"c1\"/></platform></clients>";
}

}

// Slots that build a Startup take their hooks through recorded(), and slots that build a
// MainWindow directly take seams(), so no game connection is opened anywhere in this class.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void joinCreatesMainWindowOnce_data();
    void joinCreatesMainWindowOnce();
    void serverInfoSetsGameServer_data();
    void serverInfoSetsGameServer();
    void downtimeEndsWithoutMainWindow_data();
    void downtimeEndsWithoutMainWindow();
    void failedVersionCheckStillStarts_data();
    void failedVersionCheckStillStarts();
    void versionCheckUrl_data();
    void versionCheckUrl();
    void newerVersionRejectedEndsProgram();
    void splashMessagesInOrder();
    void stepsWaitForShownSplash_data();
    void stepsWaitForShownSplash();
    void splashDrawsMessageInBottomBand();
    void mainWindowChecksResolution_data();
    void mainWindowChecksResolution();
    void mainWindowIgnoresFailedStart();

private:
    // The main window's game connection is tested on its own; here it only records.
    std::function<void(ConnectionManager&, const QString&, quint16)> recorder()
    {
        return [this](ConnectionManager&, const QString& host, quint16 port) {
            m_connectionStarts << QStringLiteral("%1:%2").arg(host).arg(port);
        };
    }
    // Seams for a MainWindow built without Startup: connections are recorded, and the screen size
    // is fixed to the given value.
    MainWindowSeams seams(QSize screen)
    {
        MainWindowSeams s;
        s.connectionStarter = recorder();
        s.screenSize = screen;
        return s;
    }
    // Adds the recording connection starter to whatever hooks the caller has filled in.
    StartupHooks recorded(StartupHooks hooks = {})
    {
        hooks.connectionStarter = recorder();
        return hooks;
    }

    // Created once in initTestCase; every TestWebHost serves with its server certificate and key.
    mjtest::TestCa m_ca;
    // Accumulates across slots: mainWindowChecksResolution clears it first, and
    // serverInfoSetsGameServer looks only at the last entry.
    QStringList m_connectionStarts;
};

// When the certificates cannot be made, the whole class is skipped; otherwise the CA is made
// trusted through resources so HTTPS fetches from TestWebHost succeed.
void TestStartup::initTestCase()
{
    const QString error = m_ca.create(mjtest::isolatedRoot() + "/ca");
    if (!error.isEmpty())
        MJ_SKIP_UNAVAILABLE("test certificates: " + error);
    QCOMPARE(m_ca.trustThroughResources(mjtest::isolatedRoot() + "/res"), QString());
}

// Resetting the system-info provider and clearing QSettings keeps saved values, such as the window
// size, from reaching the next slot.
void TestStartup::cleanup()
{
    setSystemInfoProvider({});
    QSettings().clear();
}

void TestStartup::joinCreatesMainWindowOnce_data()
{
    QTest::addColumn<QString>("last");
    QTest::addRow("splash time last") << "timer";
    QTest::addRow("preload last") << "preload";
    QTest::addRow("version check last") << "version";
}

// The main window needs the splash time, the preload and the version check; each row makes a
// different one of the three come last, and the window must still appear only once all have
// finished.
void TestStartup::joinCreatesMainWindowOnce()
{
    QFETCH(QString, last);
    setSystemInfoProvider([] { return system_info_t {}; });
    HookLog log;
    StartupTimings timings = quick();
    // Both left at -1 so the slot fires the timer and the preload itself, in the order the row
    // needs.
    timings.minimumSplashTime = -1;
    timings.preloadDelay = -1;
    if (last == "version")
        timings.serverInfoDelay = -1;
    Startup startup(commandLine(serverInfoFile("<info/>")), nullptr, recorded(log.hooks()), timings);

    if (last == "version") {
        startup.onTimerFinished();
        startup.onPreloadGameBackground();
        QTest::qWait(50);
        QVERIFY(!startup.mainWindow());
        // An unknown platform answers inside the check.
        startup.startClientVersionCheck();
        QVERIFY(startup.isVersionChecked());
    } else {
        // In the other rows the version check runs by itself under the quick timings.
        QTRY_VERIFY(startup.isVersionChecked());
        if (last == "timer") {
            startup.onPreloadGameBackground();
            QTest::qWait(50);
            QVERIFY(!startup.mainWindow());
            startup.onTimerFinished();
        } else {
            startup.onTimerFinished();
            QTest::qWait(50);
            QVERIFY(!startup.mainWindow());
            startup.onPreloadGameBackground();
        }
    }
    // The main window follows from the event loop, not from the last condition itself.
    QVERIFY(!startup.mainWindow());
    QVERIFY(startup.splash());
    QTRY_VERIFY(startup.mainWindow());

    MainWindow* window = startup.mainWindow();
    // The sound hook gets the new window as its owner exactly once.
    QCOMPARE(log.soundOwners, QList<QWidget*> { window });
    QCOMPARE(log.backgrounds, 1);
    QCOMPARE(startup.scorePixmaps().size(), 5);
    QVERIFY(window->isVisible());
    // The splash and the version checker are released once the main window exists.
    QVERIFY(!startup.splash());
    QVERIFY(!startup.versionChecker());
    QCOMPARE(window->windowTitle(), mainWindowTitle());
    QCOMPARE(window->session().userName(), QStringLiteral("alice"));
    QCOMPARE(window->session().password(), QStringLiteral("secret"));
    QCOMPARE(window->usesSsl(), false);
    // The HTTP host and page URLs from the command line reach the window unchanged.
    QCOMPARE(window->httpHost(), QStringLiteral("127.0.0.1:1"));
    QCOMPARE(window->pageUrls(), (QMap<int, QString> { { 3, "https://pages.example/welcome" } }));

    // A condition that comes again makes no second window.
    startup.onTimerFinished();
    QTest::qWait(50);
    QCOMPARE(startup.mainWindow(), window);
    // The sound hook has still been called only once.
    QCOMPARE(log.soundOwners.size(), 1);
}

// The game-server address replaces the command-line host, and replaces the port only when it has
// one; an address under another build's sku, a malformed file and a missing file all leave the
// command-line host and port in place.
void TestStartup::serverInfoSetsGameServer_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addRow("host and port") << QByteArray(
        "<info><servers><game-server address=\"gamehost:4000\"/></servers></info>")
                                   << true << "gamehost" << 4000;
    QTest::addRow("host only") << QByteArray("<info><servers><game-server address=\"gamehost\"/></servers></info>")
                               << true << "gamehost" << 2345;
    QTest::addRow("no address") << QByteArray("<info><servers/></info>") << true << "cmdhost" << 2345;
    QTest::addRow("other build's address")
        << QByteArray("<info><servers sku=\"elsewhere\"><game-server address=\"x:1\"/></servers></info>") << true
        << "cmdhost" << 2345;
    QTest::addRow("malformed file") << QByteArray("<info><servers>") << true << "cmdhost" << 2345;
    QTest::addRow("missing file") << QByteArray() << false << "cmdhost" << 2345;
}

void TestStartup::serverInfoSetsGameServer()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, exists);
    QFETCH(QString, host);
    QFETCH(int, port);
    // The missing-file row points at none.xml, which is never written.
    const QString url
        = exists ? serverInfoFile(xml) : QUrl::fromLocalFile(mjtest::isolatedRoot() + "/none.xml").toString();
    HookLog log;
    mjtest::BoxRecorder boxes;
    Startup startup(commandLine(url), nullptr, recorded(log.hooks()), quick());
    log.startup = &startup;
    QTRY_VERIFY(startup.mainWindow());
    QCOMPARE(startup.mainWindow()->host(), host);
    // The embedded pages learn the final game host before the main window makes any page.
    const QStringList serviceHosts { "127.0.0.1:1", host, "pages.example" };
    // One call, made while no main window existed yet.
    QCOMPARE(log.serviceHosts, (QList<QPair<QStringList, bool>> { { serviceHosts, false } }));
    QCOMPARE(int(startup.mainWindow()->port()), port);
    QCOMPARE(startup.settings().host, host);
    QCOMPARE(boxes.boxes.size(), 0);
    // The main window opens its game connection to that address.
    QVERIFY(!m_connectionStarts.isEmpty());
    // Only the last entry is checked, because the list may hold starts from earlier slots.
    QCOMPARE(m_connectionStarts.last(), QStringLiteral("%1:%2").arg(host).arg(port));
}

// The message attribute chooses the text; the second row uses code 7, which the shown text calls
// unknown reasons.
void TestStartup::downtimeEndsWithoutMainWindow_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    QTest::addRow("maintenance") << QByteArray("1") << "Server is down for maintenance";
    QTest::addRow("unknown reasons") << QByteArray("7") << "Server is down for unknown reasons";
}

// A server marked down must show one critical Downtime box over the splash and end the program
// with status 0, before any version check or main window.
void TestStartup::downtimeEndsWithoutMainWindow()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    setSystemInfoProvider([] { return system_info_t {}; });
    HookLog log;
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    const QByteArray xml = "<info><downtime><server-down down=\"true\" message=\"" + message
        + "\"/></downtime><servers><game-server address=\"gamehost:4000\"/></servers></info>";
    Startup startup(commandLine(serverInfoFile(xml)), nullptr, recorded(log.hooks()), quick());
    MahjongSplash* splash = startup.splash();
    QTRY_COMPARE(exits.statuses, QList<int> { 0 });

    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().title, QStringLiteral("Downtime"));
    QCOMPARE(boxes.boxes.first().text, text);
    QCOMPARE(boxes.boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes.first().parent, static_cast<QWidget*>(splash));
    // Nothing else follows: no version check, no main window.
    QTest::qWait(100);
    // The timer and the preload still finish; only the version check and the main window are held
    // back.
    QVERIFY(startup.isTimerDone());
    QVERIFY(startup.isBackgroundPreloaded());
    QVERIFY(!startup.versionChecker());
    QVERIFY(!startup.isVersionChecked());
    QVERIFY(!startup.mainWindow());
    QCOMPARE(log.soundOwners.size(), 0);
    // The splash never moved on from its first message.
    QCOMPARE(splash->messageText(), QStringLiteral("Initializing..."));
}

// Status 0 means there is no web host at all: the address points at port 1, where nothing listens.
void TestStartup::failedVersionCheckStillStarts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addRow("unreachable web host") << 0 << QByteArray();
    QTest::addRow("not found") << 404 << QByteArray();
    QTest::addRow("invalid file") << 200 << versionsFile("1.17", "/client/setup.exe");
    QTest::addRow("empty file") << 200 << QByteArray();
}

// On Windows XP the check really fetches the versions file; every way the fetch or the file can
// fail must give CheckFailed and still open the main window without a box or an exit.
void TestStartup::failedVersionCheckStillStarts()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    setSystemInfoProvider([] { return system_info_t::windows(WIN_XP); });
    mjtest::TestWebHost web(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(web.start());
    if (status == 200)
        web.serve("/v.xml", body);
    else
        web.setStatus("/v.xml", status, "Not Found");
    // The row's status picks the address that goes into the server-information file.
    const QString versionUrl = status == 0 ? QStringLiteral("https://127.0.0.1:1/v.xml") : web.url("/v.xml").toString();
    const QByteArray xml = "<info><servers><version-check url=\"" + versionUrl.toUtf8()
        + "\"/><game-server address=\"gamehost\"/></servers></info>";
    HookLog log;
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    QList<VersionCheckerResult> results;
    StartupTimings timings = quick();
    // Held back so the finished signal can be connected before the check runs.
    timings.versionCheckDelay = -1;
    Startup startup(commandLine(serverInfoFile(xml)), nullptr, recorded(log.hooks()), timings);
    // A host of "gamehost" shows the server-information file has been applied, so its
    // version-check address is known.
    QTRY_COMPARE(startup.settings().host, QStringLiteral("gamehost"));
    startup.startClientVersionCheck();
    // Connected only after the start call, because the checker exists only from then on.
    connect(startup.versionChecker(), &VersionChecker::finished, this,
        [&](VersionCheckerResult result) { results << result; });
    // The long timeout allows for a network failure to be reported.
    QTRY_VERIFY_WITH_TIMEOUT(startup.mainWindow(), 20000);
    QCOMPARE(results, QList<VersionCheckerResult> { CheckFailed });
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
    QCOMPARE(log.soundOwners.size(), 1);
}

// The default address is built from the HTTP host and the build's sku; param elements are appended
// as query items, where ref="sku" takes the build's sku and value gives a literal; {host} and
// {partnerId} in the address are replaced by the HTTP host and the build's partnerId.
void TestStartup::versionCheckUrl_data()
{
    QTest::addColumn<QByteArray>("versionCheck");
    QTest::addColumn<QString>("url");
    const QString sku = QString::fromLatin1(build::sku);
    QTest::addRow("default") << QByteArray() << "https://127.0.0.1:1/client/" + sku + "/client_versions.xml";
    QTest::addRow("from the file with parameters")
        << QByteArray("<version-check url=\"https://versions.example/v.xml?a=1\">"
                      "<param name=\"b\" ref=\"sku\"/><param name=\"c\" value=\"3\"/></version-check>")
        << "https://versions.example/v.xml?a=1&b=" + sku + "&c=3";
    QTest::addRow("placeholder in the address")
        << QByteArray("<version-check url=\"https://{host}/other/{partnerId}.xml\"/>")
        << QStringLiteral("https://127.0.0.1:1/other/%1.xml").arg(build::partnerId);
}

void TestStartup::versionCheckUrl()
{
    QFETCH(QByteArray, versionCheck);
    QFETCH(QString, url);
    // An unknown platform answers at once, without a fetch.
    setSystemInfoProvider([] { return system_info_t {}; });
    StartupTimings timings = quick();
    timings.minimumSplashTime = -1;
    // With the splash time left at -1 the main window never appears, so the version checker is
    // still there to inspect.
    Startup startup(commandLine(serverInfoFile("<info><servers>" + versionCheck + "</servers></info>")), nullptr,
        recorded(), timings);
    QTRY_VERIFY(startup.isVersionChecked());
    QVERIFY(startup.versionChecker());
    QCOMPARE(startup.versionChecker()->url().toString(), url);
    // The server information has already been released by the time the check is done.
    QVERIFY(!startup.serverInfo());
}

// A newer version in the versions file brings up the update dialog; rejecting it ends the program
// with status 0 and closes the splash, and no main window follows.
void TestStartup::newerVersionRejectedEndsProgram()
{
    setSystemInfoProvider([] { return system_info_t::windows(WIN_XP); });
    mjtest::TestWebHost web(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(web.start());
    web.serve("/v.xml", versionsFile("1.18.0", "/client/setup-1.18.0.exe"));
    const QByteArray xml
        = "<info><servers><version-check url=\"" + web.url("/v.xml").toString().toUtf8() + "\"/></servers></info>";
    HookLog log;
    mjtest::ExitRecorder exits;
    QString title;
    QUrl link;
    bool splashGone = false;
    // Closes the update dialog as the user would, once it runs.
    QTimer closer;
    // Polls every 10 ms because the dialog runs modally inside the event loop; it records the
    // title and the download address and then rejects the dialog.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<NewVersionDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            link = dialog->url();
            dialog->reject();
        }
    });
    closer.start(10);
    StartupTimings timings = quick();
    Startup startup(commandLine(serverInfoFile(xml)), nullptr, recorded(log.hooks()), timings);
    // Connected right after construction, while the splash still exists.
    connect(startup.splash(), &QObject::destroyed, this, [&] { splashGone = true; });
    // Waits for either outcome, so that a main window appearing by mistake fails on the
    // comparisons below rather than on a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!exits.statuses.isEmpty() || startup.mainWindow(), 20000);

    QCOMPARE(exits.statuses, QList<int> { 0 });
    QCOMPARE(title, mainWindowTitle());
    // The relative address in the versions file resolves against the web host.
    QCOMPARE(link, web.url("/client/setup-1.18.0.exe"));
    QVERIFY(splashGone);
    QTest::qWait(100);
    QVERIFY(startup.isTimerDone());
    QVERIFY(!startup.isVersionChecked());
    QVERIFY(!startup.mainWindow());
    QCOMPARE(log.soundOwners.size(), 0);
}

// Holding back the server-information step lets the slot connect to messageChanged before any
// message after "Initializing..." is set.
void TestStartup::splashMessagesInOrder()
{
    setSystemInfoProvider([] { return system_info_t {}; });
    StartupTimings timings = quick();
    timings.serverInfoDelay = -1;
    Startup startup(commandLine(serverInfoFile("<info/>")), nullptr, recorded(), timings);
    QVERIFY(startup.splash()->isVisible());
    QCOMPARE(startup.splash()->messageText(), QStringLiteral("Initializing..."));
    QStringList messages;
    connect(startup.splash(), &QSplashScreen::messageChanged, this, [&](const QString& m) { messages << m; });
    startup.startServerInfoCheck();
    QTRY_VERIFY(startup.mainWindow());
    // Exactly two later messages, in this order.
    QCOMPARE(messages, (QStringList { "Checking for updates...", "Starting..." }));
}

void TestStartup::stepsWaitForShownSplash_data()
{
    QTest::addColumn<QString>("step");
    QTest::addRow("first connection") << "connection";
    QTest::addRow("background preload") << "preload";
    QTest::addRow("splash time") << "timer";
}

// Showing a splash screen handles the pending events; a step due by then must still wait
// for the constructor (which shows the splash) to return.
void TestStartup::stepsWaitForShownSplash()
{
    QFETCH(QString, step);
    setSystemInfoProvider([] { return system_info_t {}; });
    StartupTimings timings = quick();
    // Only the step under test is due at once; the other two stay held back with -1.
    timings.serverInfoDelay = step == "connection" ? 0 : -1;
    timings.preloadDelay = step == "preload" ? 0 : -1;
    timings.minimumSplashTime = step == "timer" ? 0 : -1;
    bool constructed = false;
    QList<bool> ranAfterConstruction;
    StartupHooks hooks;
    // Both hooks record whether the constructor had returned when they ran.
    hooks.beforeFirstConnection = [&] { ranAfterConstruction << constructed; };
    hooks.preloadGameBackground = [&] { ranAfterConstruction << constructed; };
    Startup startup(commandLine(serverInfoFile("<info/>")), nullptr, recorded(hooks), timings);
    constructed = true;
    QVERIFY(startup.splash()->isVisible());
    // The constructor returns with no step done, even though the one under test had no delay.
    QVERIFY(!startup.isTimerDone());
    QVERIFY(!startup.isBackgroundPreloaded());
    QVERIFY(!startup.serverInfo());
    // The timer has no hook, so its row is checked through isTimerDone instead.
    if (step == "timer")
        QTRY_VERIFY(startup.isTimerDone());
    else
        QTRY_COMPARE(ranAfterConstruction, QList<bool> { true });
}

// Compares the splash grabbed before and after setMessage: every changed pixel must lie in the
// bottom 48 pixels and at least 5 pixels from each side, and some must have the message colour.
void TestStartup::splashDrawsMessageInBottomBand()
{
    MahjongSplash splash;
    splash.resize(400, 300);
    splash.show();
    const QImage empty = splash.grab().toImage();
    splash.setMessage("Checking for updates...");
    const QImage withText = splash.grab().toImage();
    QCOMPARE(withText.size(), empty.size());
    // The band is the bottom 48 pixels of the grabbed image.
    const int bandTop = withText.height() - 48;
    int changed = 0;
    int outside = 0;
    int textColour = 0;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            if (withText.pixel(x, y) == empty.pixel(x, y))
                continue;
            ++changed;
            if (y < bandTop || x < 5 || x >= withText.width() - 5)
                ++outside;
            // Counts changed pixels that exactly match the message colour checked for.
            if (QColor(withText.pixel(x, y)) == QColor(255, 244, 189))
                ++textColour;
        }
    }
    QVERIFY(changed > 0);
    QCOMPARE(outside, 0);
    QVERIFY(textColour > 0);
}

// The warning rows fall short in width, in height or in both; 1024x768 is just enough, and only
// then is the restored size checked.
void TestStartup::mainWindowChecksResolution_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QSize>("size");
    QTest::addRow("small screen") << QSize(800, 600) << true << QSize();
    QTest::addRow("too narrow") << QSize(1023, 900) << true << QSize();
    QTest::addRow("too low") << QSize(1280, 767) << true << QSize();
    QTest::addRow("just enough") << QSize(1024, 768) << false << QSize(1100, 700);
}

// A MainWindow built directly stays hidden until onStartupFinished(true); it then either shows the
// resolution warning or restores the saved size, and it connects to the address it was given in
// either case.
void TestStartup::mainWindowChecksResolution()
{
    QFETCH(QSize, screen);
    QFETCH(bool, warned);
    QFETCH(QSize, size);
    // The saved size that the window is expected to restore in the row without a warning.
    QSettings().setValue("game/windowSize", QSize(1100, 700));
    m_connectionStarts.clear();
    MainWindow window("gamehost", 4000, "u", "p", true, "www.example", {}, nullptr, seams(screen));
    QVERIFY(!window.isVisible());
    window.onStartupFinished(true);
    QVERIFY(window.isVisible());
    auto* box = window.findChild<ModelessMsgBox::MsgBox*>();
    QCOMPARE(box != nullptr, warned);
    if (warned) {
        QCOMPARE(box->titleLabel()->text(), QStringLiteral("Resolution too low!"));
        QCOMPARE(box->textLabel()->text(),
            QStringLiteral("You should have a resolution of at least 1024x768, you currently have %L1x%L2")
                .arg(screen.width())
                .arg(screen.height()));
        QVERIFY(box->isVisible());
    } else {
        QCOMPARE(window.size(), size);
    }
    // The window connects where it was told.
    QCOMPARE(m_connectionStarts, QStringList { "gamehost:4000" });
}

// A start that failed keeps the window hidden without a warning and leaves the saved size alone;
// after a successful start, the window saves its current size when destroyed.
void TestStartup::mainWindowIgnoresFailedStart()
{
    QSettings().setValue("game/windowSize", QSize(1100, 700));
    {
        MainWindow window("gamehost", 4000, "u", "p", true, "www.example", {}, nullptr, seams(QSize()));
        window.onStartupFinished(false);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.findChild<ModelessMsgBox::MsgBox*>());
    }
    // A window that never restored its size leaves the saved one alone.
    QCOMPARE(QSettings().value("game/windowSize").toSize(), QSize(1100, 700));

    {
        MainWindow window("gamehost", 4000, "u", "p", true, "www.example", {}, nullptr, seams(QSize(1920, 1080)));
        window.onStartupFinished(true);
        // Resized after the start, so the size saved when the scope ends is 1200x900 rather than
        // the restored 1100x700.
        window.resize(1200, 900);
    }
    QCOMPARE(QSettings().value("game/windowSize").toSize(), QSize(1200, 900));
}

MJ_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
