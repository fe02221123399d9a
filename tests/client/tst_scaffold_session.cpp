// The main window scaffold's game session against the scripted game server over plain TCP:
// login and every way the session can end.
#include "account/ServerTime.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "client/ScaffoldMainWindow.h"
#include "fakeserver/ScriptedServer.h"
#include "fakeserver/SessionScript.h"
#include "fakeserver/TestPki.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"

#include "support/FakeServices.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using fakeserver::ScriptedServer;
using mjtest::freePort;
using Frames = std::vector<message_t>;

namespace {

// Answers the login with the given status and code.
void answerLogin(ScriptedServer& server, std::uint8_t status, std::int32_t code)
{
    // The empty first argument puts no check on the login packet; the reply always names Alice as
    // player 42 and carries the caller's status and code, so every user of this helper sees
    // "Alice" in the status text on success.
    server.expectRecord<styx::login_packet>({}, [status, code](const styx::login_packet&) {
        return Frames { styx::encode(styx::login_response_packet { "Alice", 42, status, code, "", {} }) };
    });
}

}

// Each slot builds a ScaffoldMainWindow, or in one row a bare ConnectionManager, and points it at
// a ScriptedServer or another listener on loopback; each slot with a _data sibling runs once per
// row that sibling adds.
class TestScaffoldSession : public QObject {
    Q_OBJECT
private slots:
    void loginFromCommandLine();
    void loginFromForm();
    void loginStartsServerTime();
    void loginFailureReasons_data();
    void loginFailureReasons();
    void sessionEnds_data();
    void sessionEnds();
    void refusedAsksToRetry_data();
    void refusedAsksToRetry();
    void connectionStarterIsPerWindow();
};

// Credentials given to the constructor are sent without any use of the form; the window must
// report the login, save the typed user name, and neither show a box nor exit.
void TestScaffoldSession::loginFromCommandLine()
{
    ScriptedServer server;
    fakeserver::acceptVersions(server);
    // The first lambda vets the packet: it returns an empty string to accept it and a message
    // otherwise, which the server keeps as a failure instead of sending the reply built by the
    // second lambda.
    server.expectRecord<styx::login_packet>(
        [](const styx::login_packet& p) {
            return p.user == "alice" && p.password == "secret" ? QString() : QStringLiteral("wrong credentials");
        },
        [](const styx::login_packet&) {
            return Frames { styx::encode(
                styx::login_response_packet { "Alice", 42, styx::session::loginOk, 1, "", {} }) };
        });
    QVERIFY(server.start());
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    // The fifth argument is the TLS flag, as sessionEnds passes its own there; false keeps this
    // session on plain TCP.
    ScaffoldMainWindow window("127.0.0.1", server.port(), "alice", "secret", false, "web", {}, nullptr);
    // A fixed screen size keeps the outcome from depending on the display the tests run on.
    window.setScreenSizeOverride(QSize(1280, 1024));
    // Nothing is sent to the server before this call; connectionStarterIsPerWindow shows the
    // connection is started inside it.
    window.onStartupFinished(true);
    QTRY_VERIFY(window.statusText().contains("Logged in as Alice (player 42)"));
    // True only once every record the script expected has arrived.
    QVERIFY(server.scriptDone());
    // The saved name is the one typed for the login, "alice", not the display name "Alice" that
    // the server returns.
    QCOMPARE(QSettings().value("login/userName").toString(), QStringLiteral("alice"));
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
}

// With no user or password on the command line, the window waits for the form, so the login button
// decides when the login packet goes out.
void TestScaffoldSession::loginFromForm()
{
    ScriptedServer server;
    fakeserver::acceptVersions(server);
    server.expectRecord<styx::login_packet>(
        [](const styx::login_packet& p) { return p.user == "bob" ? QString() : QStringLiteral("wrong user"); },
        [](const styx::login_packet&) {
            return Frames { styx::encode(styx::login_response_packet { "Bob", 7, styx::session::loginOk, 0, "", {} }) };
        });
    QVERIFY(server.start());
    ScaffoldMainWindow window("127.0.0.1", server.port(), QString(), QString(), false, "web", {}, nullptr);
    window.setScreenSizeOverride(QSize(1280, 1024));
    auto* button = window.findChild<QPushButton*>("loginButton");
    QVERIFY(button);
    // The button stays disabled until the startup has finished and the versions are agreed.
    QVERIFY(!button->isEnabled());
    window.onStartupFinished(true);
    // Enabled once the versions are agreed.
    QTRY_VERIFY(button->isEnabled());
    window.findChild<QLineEdit*>("userName")->setText("bob");
    window.findChild<QLineEdit*>("password")->setText("pw");
    // The check on the server side looks only at the user, so the password typed here is not
    // compared.
    button->click();
    QTRY_VERIFY(window.statusText().contains("Logged in as Bob"));
}

// A successful login must hand the window's connection manager to the installed ServerTime, which
// queries the server's clock; destroying the window must take that connection away again.
void TestScaffoldSession::loginStartsServerTime()
{
    ScriptedServer server;
    fakeserver::acceptVersions(server);
    answerLogin(server, styx::session::loginOk, 0);
    int queries = 0;
    // The responder handles records outside the script: each time query is answered as from a
    // clock 90 minutes ahead and counted, and any other record gets no frames.
    server.setResponder([&queries](const message_t& m) {
        std::optional<message_t> answer = fakeserver::answerTimeQuery(m, 90 * 60 * 1000);
        queries += answer ? 1 : 0;
        return answer ? Frames { *answer } : Frames {};
    });
    QVERIFY(server.start());
    ServerTime serverTime;
    // Installs serverTime for as long as installed lives, which is how the window's connection
    // manager reaches it.
    const mj::Installation installed(&serverTime);
    QSignalSpy pings(&serverTime, &ServerTime::updatedPing);
    {
        // The inner scope destroys the window before the closing checks, so those checks see what
        // the window leaves behind.
        ScaffoldMainWindow window("127.0.0.1", server.port(), "alice", "secret", false, "web", {}, nullptr);
        window.setScreenSizeOverride(QSize(1280, 1024));
        window.onStartupFinished(true);
        QTRY_VERIFY(window.statusText().contains("Logged in as Alice"));
        QCOMPARE(serverTime.connectionManager(), &window.connectionManager());
        // The answer may have come while the login was awaited.
        QTRY_COMPARE_WITH_TIMEOUT(pings.count(), 1, 5000);
        // Exactly one query is made for the one ping the spy saw.
        QCOMPARE(queries, 1);
        // The server's clock is an hour and a half ahead, and so is the estimate.
        const qint64 ahead = QDateTime::currentDateTimeUtc().msecsTo(serverTime.currentDateTime());
        // A 5 s margin either way absorbs the round trip and the event loop's delay; the message
        // shows the measured offset when it fails.
        QVERIFY2(qAbs(ahead - 90 * 60 * 1000) < 5000, qPrintable(QString::number(ahead)));
    }
    // The window's connection is gone with it; the clock no longer asks.
    QCOMPARE(serverTime.connectionManager(), nullptr);
    // No query is left waiting once the connection is gone.
    QVERIFY(!serverTime.isQueryPending());
    // An empty list means the server neither rejected nor missed any record.
    QCOMPARE(server.failures(), QStringList());
}

// Each row pairs the code in a failed login response with the exact status text; codes 2 and 4 and
// the unlisted 99 all fall back to the plain "Login failed".
void TestScaffoldSession::loginFailureReasons_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");
    QTest::addRow("authentication") << 2 << "Login failed";
    QTest::addRow("disallowed") << 3 << "You are not allowed to login, please contact support.";
    QTest::addRow("server error") << 4 << "Login failed";
    QTest::addRow("not verified") << 5
                                  << "You need to verify your email first! Please check your inbox for verification "
                                     "email. Contact support if problem persists.";
    QTest::addRow("self excluded") << 6
                                   << "You have excluded yourself from playing. Contact support if this is incorrect.";
    QTest::addRow("temporarily denied")
        << 7 << "You have made 6 wrong login attempts. Your account is inactive for 10 minutes.";
    QTest::addRow("blacklisted") << 8 << "Your IP address is blacklisted, please contact support.";
    QTest::addRow("unknown") << 99 << "Login failed";
}

// The status must equal the row's text exactly; the credentials given are never checked, since
// answerLogin accepts any login packet.
void TestScaffoldSession::loginFailureReasons()
{
    QFETCH(int, code);
    QFETCH(QString, shown);
    ScriptedServer server;
    fakeserver::acceptVersions(server);
    answerLogin(server, styx::session::loginFailed, code);
    QVERIFY(server.start());
    ScaffoldMainWindow window("127.0.0.1", server.port(), "alice", "wrong", false, "web", {}, nullptr);
    window.setScreenSizeOverride(QSize(1280, 1024));
    window.onStartupFinished(true);
    QTRY_COMPARE(window.statusText(), shown);
    // The form stays usable for another try.
    QVERIFY(window.findChild<QPushButton*>("loginButton")->isEnabled());
}

// The how column selects a scenario in sessionEnds: 0 to 4 run over plain TCP, 5 and 6 over TLS;
// an empty text means only that the box text is not empty.
void TestScaffoldSession::sessionEnds_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addRow("server closes") << 0 << "Error"
                                   << "The server closed the connection";
    QTest::addRow("forced logout") << 1 << "Forced logout"
                                   << "You were forcefully logged out!";
    QTest::addRow("version mismatch") << 2 << "Error"
                                      << "";
    QTest::addRow("close in the middle of a frame") << 3 << "Error"
                                                    << "The server closed the connection";
    QTest::addRow("malformed frame") << 4 << "Error"
                                     << "malformed frame: length 3 is below 5";
    QTest::addRow("untrusted certificate") << 5 << "Error"
                                           << "Unable to establish secure connection to server";
    QTest::addRow("peer without TLS") << 6 << "Error"
                                      << "Network error";
}

// Every scenario must end the program with exit status 1 and exactly one critical box whose title
// and text come from the row.
void TestScaffoldSession::sessionEnds()
{
    QFETCH(int, how);
    QFETCH(QString, title);
    QFETCH(QString, text);
    ScriptedServer server;
    // A peer that answers the TLS handshake with plain text and keeps the line open.
    QTcpServer plainPeer;
    connect(&plainPeer, &QTcpServer::newConnection, this,
        [&] { plainPeer.nextPendingConnection()->write("HTTP/1.1 400 Bad Request\r\n\r\n"); });
    // Declared outside the branches so the directory with the certificate files lasts until the
    // end of the slot.
    QTemporaryDir pkiDir;
    // Rows 5 and 6 make the window connect with TLS, matching how the server or the plain peer is
    // set up below.
    const bool tls = how >= 5;
    // The certificate is self-signed and the client is given nothing that makes it trusted, so the
    // handshake fails before any record is read.
    if (how == 5) {
        fakeserver::TestPki pki;
        // An empty string means the key and certificate were made.
        QCOMPARE(fakeserver::makeSelfSignedPki(pkiDir.path(), pki), QString());
        server.useTls(pki.serverCertificate, pki.serverKey);
        fakeserver::acceptVersions(server);
    } else if (how == 2) {
        // Row 2 returns the client's own version packet with gameId and partnerId kept and the
        // version set to 1; no login is scripted, because the session ends before one.
        server.expectRecord<styx::platform_version_packet>({}, [](const styx::platform_version_packet& p) {
            return Frames { styx::encode(styx::platform_version_packet { p.gameId, p.partnerId, 1 }) };
        });
    } else if (how != 6) {
        fakeserver::acceptVersions(server);
        answerLogin(server, styx::session::loginOk, 0);
        if (how == 0)
            server.closeConnection();
        else if (how == 1)
            server.sendRecord(styx::forced_logout_packet { 0, "bye" });
        else if (how == 3)
            server.sendPartialAndClose(styx::encode(styx::system_message_packet { 1, 1, "cut", {} }), 9);
        else
            server.sendRaw(QByteArray::fromHex("00000003616263"));
    }
    // The port comes from whichever listener the row uses: the plain peer for row 6, the scripted
    // server otherwise.
    quint16 port = 0;
    if (how == 6) {
        QVERIFY(plainPeer.listen(QHostAddress::LocalHost));
        port = plainPeer.serverPort();
    } else {
        QVERIFY(server.start());
        port = server.port();
    }
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    // The tls flag chosen above goes in as the fifth constructor argument.
    ScaffoldMainWindow window("127.0.0.1", port, "alice", "secret", tls, "web", {}, nullptr);
    window.setScreenSizeOverride(QSize(1280, 1024));
    window.onStartupFinished(true);
    // Exit status 1 marks a session that ended on an error, in every row.
    QTRY_COMPARE(exits.statuses, QList<int> { 1 });
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, title);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    if (!text.isEmpty())
        QCOMPARE(boxes.boxes[0].text, text);
    else
        QVERIFY(!boxes.boxes[0].text.isEmpty());
    // One end, one box: the close that follows a failure is not reported again.
    QTest::qWait(100);
    // After the 100 ms wait, a second close or error from the same end must not have shown another
    // box.
    QCOMPARE(boxes.boxes.size(), 1);
}

// Two languages run through the full window, and one row uses the connection manager alone, to
// show that the manager asks without ending the program.
void TestScaffoldSession::refusedAsksToRetry_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("withWindow");
    QTest::addRow("English") << "en" << true;
    QTest::addRow("Japanese") << "ja" << true;
    // The connection manager reports the "no"; only the window ends the program.
    QTest::addRow("manager without a window") << "en" << false;
}

// freePort gives a port with nothing listening, so every connection attempt is refused.
void TestScaffoldSession::refusedAsksToRetry()
{
    QFETCH(QString, language);
    QFETCH(bool, withWindow);
    // The resource bundles and search paths must be set up before setLanguage can find the
    // translation; the QVERIFY fails if it cannot.
    registerResourceBundles();
    setupSearchPaths({});
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(language));
    // Every recorded box is answered with Abort, so the window gives up instead of retrying.
    mjtest::BoxRecorder boxes(QMessageBox::Abort);
    mjtest::ExitRecorder exits;
    if (!withWindow) {
        ConnectionManager cm(false);
        QStringList questions;
        // The question callback gets the refusal text and answers false, which makes the manager
        // abandon the connection instead of trying again.
        cm.setRetryQuestion([&questions](const QString& text) {
            questions << text;
            return false;
        });
        QSignalSpy abandoned(&cm, &ConnectionManager::connectionAbandoned);
        cm.connectToHost(QStringLiteral("127.0.0.1"), freePort());
        QTRY_COMPARE(abandoned.count(), 1);
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].contains("refused"));
        // The short wait shows that no exit and no box follow the abandoned connection.
        QTest::qWait(100);
        QCOMPARE(exits.statuses, QList<int> {});
        QCOMPARE(boxes.boxes.size(), 0);
        return;
    }
    ScaffoldMainWindow window("127.0.0.1", freePort(), "alice", "secret", false, "web", {}, nullptr);
    window.setScreenSizeOverride(QSize(1280, 1024));
    window.onStartupFinished(true);
    // Abort on the retry box ends the program with exit status 1.
    QTRY_COMPARE(exits.statuses, QList<int> { 1 });
    QCOMPARE(boxes.boxes.size(), 1);
    // The box must offer both choices, even though Abort is the one chosen here.
    QCOMPARE(boxes.boxes[0].buttons, QMessageBox::Retry | QMessageBox::Abort);
    QVERIFY(!boxes.boxes[0].text.isEmpty());
    // The retry box's title stays untranslated in every language.
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Error"));
    // The word "refused" is checked only in English; in Japanese the text only has to be
    // non-empty.
    if (language == "en")
        QVERIFY(boxes.boxes[0].text.contains("refused"));
}

// A connection starter passed to one window replaces how that window opens its connection; a
// second window built without one still connects on its own.
void TestScaffoldSession::connectionStarterIsPerWindow()
{
    ScriptedServer server;
    fakeserver::acceptVersions(server);
    answerLogin(server, styx::session::loginOk, 0);
    QVERIFY(server.start());
    QStringList starts;
    ConnectionManager* given = nullptr;
    ScaffoldMainWindow recording("127.0.0.1", server.port(), "alice", "secret", false, "web", {}, nullptr,
        [&](ConnectionManager& connection, const QString& host, quint16 port) {
            given = &connection;
            starts << QStringLiteral("%1:%2").arg(host).arg(port);
        });
    ScaffoldMainWindow plain("127.0.0.1", server.port(), "alice", "secret", false, "web", {}, nullptr);
    recording.setScreenSizeOverride(QSize(1280, 1024));
    plain.setScreenSizeOverride(QSize(1280, 1024));

    recording.onStartupFinished(true);
    // QCOMPARE rather than QTRY: the starter has already run by the time onStartupFinished
    // returns.
    QCOMPARE(starts, QStringList { QStringLiteral("127.0.0.1:%1").arg(server.port()) });
    QCOMPARE(given, &recording.connectionManager());
    // The other window keeps the default and opens its connection itself.
    plain.onStartupFinished(true);
    QTRY_VERIFY(plain.statusText().contains("Logged in as Alice"));
    QCOMPARE(starts.size(), 1);
    // Only the plain window's connection reached the server.
    QCOMPARE(server.connectionCount(), 1);
    // The recording window's socket was never opened.
    QCOMPARE(recording.connectionManager().connection().state(), QAbstractSocket::UnconnectedState);
}

MJ_TEST_MAIN(TestScaffoldSession)
#include "tst_scaffold_session.moc"
