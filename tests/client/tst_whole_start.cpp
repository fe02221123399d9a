// Whole starts against the local HTTPS web host: the server information and the client
// versions come over TLS from the default addresses, with the test CA trusted the way the
// client trusts its own, through the CA certificates it finds among its resources.

#include "app/ClientSettings.h"
#include "app/FileLoader.h"
#include "app/Identity.h"
#include "app/MahjongSplash.h"
#include "app/NewVersionDialog.h"
#include "app/SystemInfo.h"
#include "client/MainWindow.h"
#include "client/Startup.h"
#include "support/ChildProcess.h"
#include "support/FakeServices.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/TestWebHost.h"

#include "BuildConfig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTimer>

#include <memory>

#include <unistd.h>

using mjtest::TestWebHost;

namespace {

// Path of the server information file on the web host; every test that reads a file expects this
// one first among the requested paths.
const QByteArray serverInfoPath = "/client/server_info.xml";

// Servers down for maintenance, and a game server elsewhere.
const QByteArray downAndMoved = "<info><downtime><server-down message=\"1\"/></downtime>"
                                "<servers><game-server address=\"gamehost:4000\"/></servers></info>";

// The versions file sits in a directory named by the build's sku, so the expected path follows the
// build configuration.
QByteArray versionsPath()
{
    return "/client/" + QByteArray(build::sku) + "/client_versions.xml";
}

// The command line of these starts: the web host is the local one, the server-information
// address is the default template.
ClientSettings commandLine(const TestWebHost& web)
{
    ClientSettings s;
    // Host and port are what the start keeps when the server information is missing or unread; the
    // stalled and bad-certificate tests expect "cmdhost:2345" from here.
    s.host = "cmdhost";
    s.port = 2345;
    // Points every fetch at this process's TLS web host, using whatever port it is listening on.
    s.httpHost = QStringLiteral("127.0.0.1:%1").arg(web.serverPort());
    s.user = "alice";
    s.password = "secret";
    return s;
}

QByteArray offer(const QByteArray& version, bool required)
{
    return "<clients><client id=\"c1\" version=\"" + version + "\" url=\"/client/setup-" + version + ".exe\""
        + (required ? " required=\"true\"" : "")
        + "><description>New tiles</description></client>"
          "<platform base=\"windows\"><os name=\"xp\" clientid=\"c1\"/></platform>"
          "<platform base=\"mac\"><os name=\"os x\" version=\"10.5\" clientid=\"c1\"/></platform></clients>";
}

// A started web host with the server information and the client versions at their default
// addresses; null when it cannot listen.
std::unique_ptr<TestWebHost> webHost(
    const mjtest::TestCa& certificate, const QByteArray& serverInfo, const QByteArray& versions)
{
    // The server presents the certificate of the given authority, so passing the self-signed one
    // makes every handshake fail. A start that cannot listen yields null, which the tests'
    // QVERIFY(host) turns into a failure.
    auto web = std::make_unique<TestWebHost>(certificate.serverCertificate, certificate.serverKey);
    if (!web->start())
        return nullptr;
    web->serve(serverInfoPath, serverInfo);
    web->serve(versionsPath(), versions);
    return web;
}

// Drops any query string and keeps request order, so the tests compare the exact sequence of
// fetched paths.
QList<QByteArray> paths(const TestWebHost& web)
{
    QList<QByteArray> result;
    for (const TestWebHost::Request& request : web.requests())
        result << request.target.split('?').first();
    return result;
}

}

// Runs Startup in-process against the local web host and checks what it fetched, which boxes it
// showed, which exit statuses it reported and where it connected.
class TestWholeStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void serverInfoMovesGameAddress_data();
    void serverInfoMovesGameAddress();
    void downtimeEndsWithZero();
    void newerRequiredClientRunsUpdate_data();
    void newerRequiredClientRunsUpdate();
    void stalledHostTimesOut();
    void badCertificateKeepsCommandLine();
    void clientProcessReachesMainWindow();

private:
    // The main window's game connection is tested on its own; here it only records.
    StartupHooks recorded()
    {
        StartupHooks hooks;
        // Stands in for the real connection and stores the address as "host:port", the form the
        // tests compare against.
        hooks.connectionStarter = [this](ConnectionManager&, const QString& host, quint16 port) {
            m_connectionStarts << QStringLiteral("%1:%2").arg(host).arg(port);
        };
        return hooks;
    }

    // Trusted through the resource search path in initTestCase; m_selfSigned is never trusted.
    mjtest::TestCa m_ca;
    mjtest::TestCa m_selfSigned;
    // Cleared in init, so each test sees only its own connection starts.
    QStringList m_connectionStarts;
};

void TestWholeStart::initTestCase()
{
    const QDir root(mjtest::isolatedRoot());
    const QString error = m_ca.create(root.filePath("ca"));
    // When the test authority cannot be created, the whole test case is skipped rather than
    // failed.
    if (!error.isEmpty())
        MJ_SKIP_UNAVAILABLE("test certificates: " + error);
    QCOMPARE(m_selfSigned.createSelfSigned(root.filePath("selfsigned")), QString());

    // The bundles as main sets them up, with the test CA's directory in front.
    setupSearchPaths({});
    // The res directory filled here is also handed to the child client through --searchpath in
    // clientProcessReachesMainWindow.
    QCOMPARE(m_ca.trustThroughResources(root.filePath("res")), QString());
}

void TestWholeStart::init()
{
    m_connectionStarts.clear();
    // Every test starts as Windows XP; the update test overrides this per data row.
    setSystemInfoProvider([] { return system_info_t::windows(WIN_XP); });
}

void TestWholeStart::cleanup()
{
    setSystemInfoProvider({});
    // Restores the 20000 ms transfer time-out that stalledHostTimesOut lowers to 600, releases the
    // single-instance guard the update test acquires, and clears settings so nothing carries over
    // between tests.
    FileLoader::setDefaultTransferTimeout(20000);
    SingleInstanceGuard::instance().release();
    QSettings().clear();
}

void TestWholeStart::serverInfoMovesGameAddress_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QString>("connection");
    QTest::addRow("host and port") << QByteArray("gamehost:4000") << "gamehost:4000";
    // An address without a port keeps the command line's port, so "gamehost" becomes
    // "gamehost:2345".
    QTest::addRow("host only") << QByteArray("gamehost") << "gamehost:2345";
}

void TestWholeStart::serverInfoMovesGameAddress()
{
    QFETCH(QByteArray, address);
    QFETCH(QString, connection);
    // The test expects the main window with no box, so the offered 1.17.1 does not lead to an
    // update here.
    const auto host = webHost(
        m_ca, "<info><servers><game-server address=\"" + address + "\"/></servers></info>", offer("1.17.1", true));
    QVERIFY(host);
    const TestWebHost& web = *host;
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;

    QElapsedTimer clock;
    clock.start();
    Startup startup(commandLine(web), nullptr, recorded());
    QTRY_VERIFY_WITH_TIMEOUT(startup.mainWindow(), 10000);
    // Both files came quickly, so the minimum splash time decides.
    QVERIFY2(clock.elapsed() >= 750, qPrintable(QString::number(clock.elapsed())));

    QCOMPARE(paths(web), (QList<QByteArray> { serverInfoPath, versionsPath() }));
    QCOMPARE(m_connectionStarts, QStringList { connection });
    // section splits "gamehost:2345" into the host "gamehost" and, below, the port 2345.
    QCOMPARE(startup.mainWindow()->host(), connection.section(':', 0, 0));
    QCOMPARE(int(startup.mainWindow()->port()), connection.section(':', 1).toInt());
    QVERIFY(startup.mainWindow()->isVisible());
    // Once the main window is shown, the splash no longer exists.
    QVERIFY(!startup.splash());
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
}

void TestWholeStart::downtimeEndsWithZero()
{
    // Besides the downtime, the file moves the game server, but the downtime ends the start before
    // any connection, so that address is never used.
    const auto host = webHost(m_ca, downAndMoved, offer("1.17.1", false));
    QVERIFY(host);
    const TestWebHost& web = *host;
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;

    Startup startup(commandLine(web), nullptr, recorded());
    // Taken right after construction so the downtime box's parent can be compared with it.
    MahjongSplash* splash = startup.splash();
    QTRY_COMPARE_WITH_TIMEOUT(exits.statuses, QList<int> { 0 }, 10000);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().title, QStringLiteral("Downtime"));
    QCOMPARE(boxes.boxes.first().text, QStringLiteral("Server is down for maintenance"));
    QCOMPARE(boxes.boxes.first().parent, static_cast<QWidget*>(splash));

    // Past the minimum splash time nothing else has happened: no version check, no window.
    QTest::qWait(900);
    QCOMPARE(paths(web), QList<QByteArray> { serverInfoPath });
    QVERIFY(!startup.mainWindow());
    QCOMPARE(m_connectionStarts, QStringList {});
    QCOMPARE(exits.statuses, QList<int> { 0 });
}

void TestWholeStart::newerRequiredClientRunsUpdate_data()
{
    QTest::addColumn<system_info_t>("system");
    QTest::addRow("windows") << system_info_t::windows(WIN_XP);
    QTest::addRow("mac") << system_info_t::mac(MAC_10_5);
}

void TestWholeStart::newerRequiredClientRunsUpdate()
{
    QFETCH(system_info_t, system);
    // The lambda captures the row's system by value, so the start sees the chosen platform.
    setSystemInfoProvider([system] { return system; });
    const auto host = webHost(m_ca, "<info/>", offer("1.18.0", true));
    QVERIFY(host);
    TestWebHost& web = *host;
    // 14 bytes repeated 2000 times gives a 28000-byte body, which is compared byte for byte with
    // the downloaded file.
    const QByteArray installer = QByteArray("MZ new client ").repeated(2000);
    web.serve("/client/setup-1.18.0.exe", installer, "application/octet-stream");
    // Held before the start so the launcher can report whether the guard was released before the
    // installer ran.
    QVERIFY(SingleInstanceGuard::instance().acquire());
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;

    struct Launch {
        QString program;
        QStringList arguments;
        bool lockHeld;
    };
    QList<Launch> launches;
    QString title;
    QUrl link;
    bool splashGone = false;
    // Plays the user: once the update dialog runs, it downloads the new client.
    QTimer user;
    // Polls every 10 ms for a modal update dialog; the title check makes it act only on the first
    // one it finds.
    connect(&user, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<NewVersionDialog*>(QApplication::activeModalWidget());
        if (!dialog || !title.isEmpty())
            return;
        title = dialog->windowTitle();
        link = dialog->url();
        // No delay, and the launcher only records the call and reports success, so nothing is
        // really installed.
        dialog->setInstallerDelay(0);
        dialog->setInstallerLauncher([&](const QString& program, const QStringList& arguments) {
            launches.append({ program, arguments, SingleInstanceGuard::instance().isHeld() });
            return true;
        });
        dialog->findChild<QPushButton*>("downloadButton")->click();
    });
    user.start(10);

    Startup startup(commandLine(web), nullptr, recorded());
    connect(startup.splash(), &QObject::destroyed, this, [&] { splashGone = true; });
    // Reaching the main window also ends the wait, so a start that skips the update fails the
    // checks below instead of timing out.
    QTRY_VERIFY_WITH_TIMEOUT(!exits.statuses.isEmpty() || startup.mainWindow(), 10000);

    QVERIFY(splashGone);
    QCOMPARE(title, mainWindowTitle());
    QCOMPARE(link, web.url("/client/setup-1.18.0.exe"));
    QCOMPARE(launches.size(), 1);
    const Launch launch = launches.first();
    // The guard must already be released when the installer starts.
    QVERIFY(!launch.lockHeld);
    // Windows starts the downloaded file itself, Mac OS X opens it as a disk image.
    QString file;
    if (system.platform == system_info_t::PlatformWindows) {
        QCOMPARE(launch.arguments, QStringList { "/DoDelete=Yes" });
        file = launch.program;
    } else {
        QCOMPARE(launch.program, QStringLiteral("hdiutil"));
        QCOMPARE(launch.arguments.mid(0, 2), (QStringList { "attach", "-autoopen" }));
        // Exactly three arguments: attach, -autoopen and the downloaded file's path.
        QCOMPARE(launch.arguments.size(), 3);
        file = launch.arguments.last();
    }
    QFile downloaded(file);
    QVERIFY(downloaded.open(QIODevice::ReadOnly));
    QCOMPARE(downloaded.readAll(), installer);
    // Removes the downloaded file so it does not outlive the test.
    downloaded.remove();
    QCOMPARE(paths(web), (QList<QByteArray> { serverInfoPath, versionsPath(), "/client/setup-1.18.0.exe" }));
    QVERIFY(!exits.statuses.isEmpty());
    // More than one exit may be reported, but every status must be zero.
    for (int status : exits.statuses)
        QCOMPARE(status, 0);
    QCOMPARE(boxes.boxes.size(), 0);

    // After a short wait the start has still neither marked the version as checked nor built a
    // main window.
    QTest::qWait(100);
    QVERIFY(!startup.isVersionChecked());
    QVERIFY(!startup.mainWindow());
    QCOMPARE(m_connectionStarts, QStringList {});
}

void TestWholeStart::stalledHostTimesOut()
{
    // Empty bodies suffice, since both paths are stalled and never answered.
    const auto host = webHost(m_ca, {}, {});
    QVERIFY(host);
    TestWebHost& web = *host;
    web.setStalled(serverInfoPath);
    web.setStalled(versionsPath());
    // With 600 ms per transfer, the check below requires at least 2 * 600 * 95 / 100 = 1140 ms.
    FileLoader::setDefaultTransferTimeout(600);
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    // The failed server information load must log this warning; QTest fails the test if it is
    // absent.
    QTest::ignoreMessage(QtWarningMsg, "Server info not loaded properly");

    QElapsedTimer clock;
    clock.start();
    Startup startup(commandLine(web), nullptr, recorded());
    QTRY_VERIFY_WITH_TIMEOUT(startup.mainWindow(), 10000);
    // Each of the two fetches waited for its time-out before the start went on. The transfer
    // timer is a coarse one, which Qt may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= 2 * 600 * 95 / 100, qPrintable(QString::number(clock.elapsed())));

    QCOMPARE(paths(web), (QList<QByteArray> { serverInfoPath, versionsPath() }));
    // With nothing loaded, the connection goes to the command line's address.
    QCOMPARE(m_connectionStarts, QStringList { "cmdhost:2345" });
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
}

void TestWholeStart::badCertificateKeepsCommandLine()
{
    // The self-signed certificate is not trusted, so the downtime, the moved address and the
    // required offer are never read.
    const auto host = webHost(m_selfSigned, downAndMoved, offer("1.18.0", true));
    QVERIFY(host);
    const TestWebHost& web = *host;
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    QTest::ignoreMessage(QtWarningMsg, "Server info not loaded properly");

    Startup startup(commandLine(web), nullptr, recorded());
    QTRY_VERIFY_WITH_TIMEOUT(startup.mainWindow(), 10000);

    // Neither file was read: no downtime, no update offer, the command line's address.
    QCOMPARE(paths(web), QList<QByteArray> {});
    // At least two rejected handshakes, one for each file the start tried to fetch.
    QVERIFY(web.failedHandshakes() >= 2);
    QCOMPARE(m_connectionStarts, QStringList { "cmdhost:2345" });
    // The settings keep the command line's host.
    QCOMPARE(startup.settings().host, QStringLiteral("cmdhost"));
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
}

void TestWholeStart::clientProcessReachesMainWindow()
{
    // Skips when no client binary is configured.
    if (mjtest::clientBinary().isEmpty())
        MJ_SKIP_UNAVAILABLE("the client binary, which CTest names in MJ_CLIENT_BINARY");
    // The game server the file names; the client's connection shows up here.
    QTcpServer game;
    // Listens on any free local port; the server information below names that port as the game
    // server.
    QVERIFY(game.listen(QHostAddress::LocalHost));
    const auto host = webHost(m_ca,
        QStringLiteral("<info><servers><game-server address=\"127.0.0.1:%1\"/></servers></info>")
            .arg(game.serverPort())
            .toUtf8(),
        offer("1.18.0", true));
    QVERIFY(host);
    const TestWebHost& web = *host;

    // The client finds the test CA through its resource search path, as in initTestCase.
    const QString log = QDir::tempPath() + QStringLiteral("/quillorna-logs-%1/mahjong.log").arg(::geteuid());
    QFile::remove(log);
    QProcess client;
    client.setProcessEnvironment(mjtest::childEnvironment());
    client.start(mjtest::clientBinary(),
        { "--nossl", "--minloglevel", "debug", "--searchpath", QDir(mjtest::isolatedRoot()).filePath("res"),
            "--httphost", QStringLiteral("127.0.0.1:%1").arg(web.serverPort()), "127.0.0.1:1" });
    QVERIFY(client.waitForStarted());
    const auto logText = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // A pending connection shows the client moved to the port named in the server information.
    QTRY_VERIFY_WITH_TIMEOUT(game.hasPendingConnections(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains("main window handed over"), 5000);
    const QByteArray text = logText();
    client.kill();
    client.waitForFinished();

    // Only the server information reached the web host from the child in this run.
    QCOMPARE(paths(web), QList<QByteArray> { serverInfoPath });
    const qsizetype splash = text.indexOf("splash shown");
    QVERIFY2(splash >= 0, text.constData());
    // The splash must be logged before the main window is handed over.
    QVERIFY(splash < text.indexOf("main window handed over"));
    // No load warning means the child read the server information over TLS, trusting the test
    // authority.
    QVERIFY2(!text.contains("Server info not loaded properly"), text.constData());
}

MJ_TEST_MAIN(TestWholeStart)
#include "tst_whole_start.moc"
