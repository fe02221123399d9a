// The real ConnectionManager against the scripted game server, over TLS with a CA made
// for the test.

#include "fakeserver/ScriptedServer.h"
#include "fakeserver/SessionScript.h"
#include "fakeserver/TestPki.h"
#include "net/Connection.h"
#include "server/ConnectionManager.h"
#include "server/RequestRegistry.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/FakeServices.h"
#include "support/Frames.h"
#include "support/TestEnv.h"

#include "BuildConfig.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using fakeserver::acceptVersions;
using fakeserver::ScriptedServer;
using mjtest::freePort;
using mjtest::lengthHeader;
using Frames = std::vector<message_t>;

namespace {

const QString loopback = QStringLiteral("127.0.0.1");

// Returns the first argument of the i-th emission recorded by the spy, read as std::string;
// exceptionCaught carries its message there. The spy must already hold at least i+1 emissions.
std::string text(const QSignalSpy& spy, int i = 0)
{
    return spy.at(i).at(0).value<std::string>();
}

}

// Each slot builds its own ScriptedServer, queues the whole script before start(), then drives a
// real ConnectionManager and watches it only through signal spies and the server's record of what
// arrived. initTestCase runs once before all slots and installs the trusted CA that every TLS
// connection below relies on.
class TestSessionTls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fullSession();
    void connectedComesAfterTheFirstPacketOnlyWithTls_data();
    void connectedComesAfterTheFirstPacketOnlyWithTls();
    void refusedConnectionRetried();
    void unreachableServerAnsweredWithAbort_data();
    void unreachableServerAnsweredWithAbort();
    void failedHandshake_data();
    void failedHandshake();
    void serverClosesTheConnection();
    void closeInTheMiddleOfAFrameThenReconnect();
    void forcedLogout();
    void malformedStream_data();
    void malformedStream();

private:
    // Chooses which certificate the server in failedHandshake presents. NoTls selects a plain TCP
    // peer instead of the scripted server. The data table carries it as an int.
    enum Certificate { UnknownAuthority, SelfSigned, OtherHost, Expired, NoTls };

    // Holds every generated key and certificate and the resources tree. It must outlive all slots,
    // because the search path set in initTestCase points into it.
    QTemporaryDir m_dir;
    // The CA whose certificate the client trusts. Its server certificate is the one that each
    // successful session presents. It also issues the other-host and expired certificates, so
    // those fail only on the name or the date.
    fakeserver::TestPki m_trusted;
    // Built like the trusted CA but never installed, so its server certificate fails with an
    // unknown authority.
    fakeserver::TestPki m_untrusted;
    // Each refused for one reason alone.
    fakeserver::TestPki m_selfSigned;
    fakeserver::TestPki m_otherHost;
    fakeserver::TestPki m_expired;
};

void TestSessionTls::initTestCase()
{
    // Creating the temporary directory can fail, and every step below writes into it.
    QVERIFY(m_dir.isValid());
    const QDir root(m_dir.path());
    QVERIFY(root.mkpath(QStringLiteral("trusted")));
    QVERIFY(root.mkpath(QStringLiteral("untrusted")));
    QVERIFY(root.mkpath(QStringLiteral("resources/ca-certs")));
    // Each PKI helper returns an empty QString on success and an error text otherwise, so a failed
    // QCOMPARE shows the reason.
    QCOMPARE(fakeserver::makeTestPki(root.filePath(QStringLiteral("trusted")), m_trusted), QString());
    QCOMPARE(fakeserver::makeTestPki(root.filePath(QStringLiteral("untrusted")), m_untrusted), QString());
    QCOMPARE(fakeserver::makeSelfSignedPki(root.filePath(QStringLiteral("self-signed")), m_selfSigned), QString());
    // Signed by the trusted CA but for another host name, so the chain is accepted and only the
    // name check can refuse it.
    QCOMPARE(fakeserver::issueServerCertificate(
                 m_trusted, root.filePath(QStringLiteral("other-host")), QStringLiteral("elsewhere.test"), m_otherHost),
        QString());
    // Also signed by the trusted CA and issued for localhost, which is the host the expired row
    // connects to. That row expects the expiry message.
    QCOMPARE(fakeserver::issueServerCertificate(
                 m_trusted, root.filePath(QStringLiteral("expired")), QStringLiteral("localhost"), m_expired, true),
        QString());
    // The client trusts the first CA the way the program does: through its resources.
    QVERIFY(QFile::copy(
        m_trusted.caCertificateFile, root.filePath(QStringLiteral("resources/ca-certs/ca-networksolutions.crt"))));
    // Points the "resources" prefix at the temporary tree, so that file names under that prefix
    // resolve to the copied CA file.
    QDir::setSearchPaths(QStringLiteral("resources"), { root.filePath(QStringLiteral("resources")) });
    const QList<QSslCertificate> certificates = loadCaCertificates();
    // The loader must find exactly the one copied certificate. The untrusted and self-signed CAs
    // are never placed in the resources tree.
    QCOMPARE(certificates, QList<QSslCertificate> { m_trusted.caCertificate });
    // Installs the loaded list once for the whole run. Every later ConnectionManager in this file
    // depends on it, which is why it happens in initTestCase and not per slot.
    addDefaultCaCertificates(certificates);
}

// The server checks each client record in the order the script queues them. The client steps below
// must therefore happen in the same order: version exchange, login, the ping echo, one player
// look-up, the system report, then quit.
void TestSessionTls::fullSession()
{
    ScriptedServer server;
    server.useTls(m_trusted.serverCertificate, m_trusted.serverKey);
    acceptVersions(server);
    // The first lambda validates the record and returns an error text, or an empty string to
    // accept it. The second builds the frames the server sends back.
    server.expectRecord<styx::login_packet>(
        [](const styx::login_packet& p) {
            // The user name goes as Latin-1, the password as UTF-8.
            if (p.user != "Zo\xeb" || p.password != "p\xc3\xa4ss\xe2\x9c\x93" || p.partnerId != build::partnerId
                || !p.block.empty())
                return QStringLiteral("unexpected login %1").arg(styx::debugText(p));
            return QString();
        },
        [](const styx::login_packet&) {
            // The reply's second field, 42, and the token bytes come back as loginSuccess's first
            // and third arguments. The name is sent back as UTF-8 and must arrive as "Zoë".
            const std::string token = "chat-token";
            return Frames { styx::encode(styx::login_response_packet {
                "Zo\xc3\xab", 42, 0, 1, "", std::vector<std::uint8_t>(token.begin(), token.end()) }) };
        });
    // Sent unasked right after the login reply. The client must echo the value, and the test waits
    // for that echo before it goes on.
    server.sendRecord(styx::ping_packet { 77 });
    server.expectRecord<styx::ping_packet>([](const styx::ping_packet& p) {
        return p.value == 77 ? QString() : QStringLiteral("ping answered with %1").arg(p.value);
    });
    // Two look-ups of one unknown player send one request.
    server.expectRecord<styx::player_info_request_packet>(
        [](const styx::player_info_request_packet& p) {
            return p.playerId == 9 ? QString() : QStringLiteral("asked for %1").arg(p.playerId);
        },
        [](const styx::player_info_request_packet& p) {
            // The reply carries the name "Nine". The client reports it through playerNameUpdate,
            // not as the return value of the look-up.
            return Frames { styx::encode(styx::player_info_packet { p.playerId, "Nine", {} }) };
        });
    // The quit report, answered under its own sequence number.
    server.expectRecord<styx::service_envelope>(
        [](const styx::service_envelope& e) {
            // The envelope must carry a positive sequence number, because the reply is matched by
            // it.
            if (e.unused != -1 || e.flag != 1 || e.serviceId != styx::service_ids::playerDb || e.sequenceNumber <= 0)
                return QStringLiteral("unexpected envelope %1").arg(styx::debugText(e));
            // The expected order, os before version, differs from the order handed to
            // sendStringMap below. The check therefore pins the order in which the client puts the
            // entries on the wire.
            const auto report = styx::decode<styx::system_info_map>(open_inner_message(e.inner));
            const std::vector<std::pair<std::string, std::string>> expected { { "os", "linux" },
                { "version", "1.17.1" } };
            if (report.entries != expected)
                return QStringLiteral("unexpected report %1").arg(styx::debugText(report.entries));
            return QString();
        },
        [](const styx::service_envelope& e) {
            // Echoing the sequence number and service id lets the client match the ok response to
            // its outstanding request and drop it.
            return Frames { styx::encode(
                styx::service_envelope { -1, e.sequenceNumber, e.serviceId, 1, styx::encode(styx::ok_response {}) }) };
        });
    server.expectRecord<styx::quit_packet>([](const styx::quit_packet& p) {
        return p.value == 1 ? QString() : QStringLiteral("quit with %1").arg(p.value);
    });
    // After quit is received the server drops the line. The test then expects the client to treat
    // that close as expected.
    server.closeConnection();
    QVERIFY(server.start());

    // The constructor argument selects TLS, as the tls and plain rows of
    // connectedComesAfterTheFirstPacketOnlyWithTls show.
    ConnectionManager cm(true);
    QSignalSpy connected(&cm, &ConnectionManager::connected);
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
    QSignalSpy names(&cm, &ConnectionManager::playerNameUpdate);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);

    cm.connectToHost(loopback, server.port());
    // versionCheckComplete is the first point at which the session can be used. By then connected
    // must have fired exactly once.
    QTRY_COMPARE(versions.count(), 1);
    QCOMPARE(connected.count(), 1);
    QVERIFY(cm.connection().isEncrypted());
    QCOMPARE(cm.connection().socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    // The exchange is one platform_version and one game_version packet in each direction, so both
    // counters equal the same sum. Comparing with encoded sizes shows that the counters exclude
    // TLS record overhead.
    const quint64 exchanged = styx::encode(styx::platform_version_packet {}).size()
        + styx::encode(styx::game_version_packet { 101, 3, "3204" }).size();
    QCOMPARE(cm.connection().bytesSent(), exchanged);
    QCOMPARE(cm.connection().bytesReceived(), exchanged);

    // Non-ASCII name and password. The server-side validator checks the bytes each one becomes.
    cm.login(QStringLiteral("Zoë"), QStringLiteral("päss✓"));
    QTRY_COMPARE(logins.count(), 1);
    QCOMPARE(logins.first().at(0).toInt(), 42);
    QCOMPARE(logins.first().at(1).toString(), QStringLiteral("Zoë"));
    QCOMPARE(logins.first().at(2).toString(), QStringLiteral("chat-token"));
    QCOMPARE(logins.first().at(3).toBool(), true);
    QVERIFY(cm.isLoggedIn());
    // Waits until the ping echo has reached the server, so the next scripted record is the player
    // look-up.
    QTRY_COMPARE(server.receivedOfClass(styx::ping_packet::class_id).size(), std::size_t(1));

    // Cleared so that only the look-up below is counted.
    names.clear();
    // The first look-up of an unknown id returns a placeholder and sends one request. The second,
    // with false, returns an empty string and must not send another, because the script expects
    // exactly one request.
    QCOMPARE(cm.playerName(9), QStringLiteral("player-9"));
    QCOMPARE(cm.playerName(9, false), QString());
    QTRY_COMPARE(names.count(), 1);
    QCOMPARE(names.first().at(0).toInt(), 9);
    QCOMPARE(names.first().at(1).toString(), QStringLiteral("Nine"));

    // serviceRequests holds the requests still waiting for an answer. It grows by one when the
    // report is sent and shrinks back once the matching ok response arrives.
    const std::size_t outstanding = cm.serviceRequests().size();
    cm.sendStringMap(
        { { QStringLiteral("version"), QStringLiteral("1.17.1") }, { QStringLiteral("os"), QStringLiteral("linux") } });
    QCOMPARE(cm.serviceRequests().size(), outstanding + 1);
    QTRY_COMPARE(cm.serviceRequests().size(), outstanding);

    // Sends the quit record the script expects. The server then closes the connection, and the
    // client must stay silent about that close.
    cm.prepareToQuit();
    QTRY_VERIFY(server.scriptDone());
    QCOMPARE(server.failures(), QStringList());
    QTRY_COMPARE(cm.connection().state(), QAbstractSocket::UnconnectedState);
    // The close that follows quitting is expected, not reported.
    QCOMPARE(disconnects.count(), 0);
    QCOMPARE(failures.count(), 0);
}

void TestSessionTls::connectedComesAfterTheFirstPacketOnlyWithTls_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addRow("tls") << true;
    QTest::addRow("plain") << false;
}

// With TLS, connected fires only after the first packet, the platform version, has been written,
// so bytesSent equals that packet's size at that moment. Over a plain connection it fires with
// nothing sent. A list with one entry also proves that the signal fires once.
void TestSessionTls::connectedComesAfterTheFirstPacketOnlyWithTls()
{
    QFETCH(bool, tls);

    ScriptedServer server;
    if (tls)
        server.useTls(m_trusted.serverCertificate, m_trusted.serverKey);
    acceptVersions(server);
    QVERIFY(server.start());

    ConnectionManager cm(tls);
    QList<quint64> sentAtConnected;
    // Records bytesSent each time connected fires.
    connect(&cm, &ConnectionManager::connected, this, [&] { sentAtConnected << cm.connection().bytesSent(); });
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    cm.connectToHost(loopback, server.port());
    QTRY_COMPARE(versions.count(), 1);
    const quint64 platformPacket = styx::encode(styx::platform_version_packet {}).size();
    QCOMPARE(sentAtConnected, QList<quint64> { tls ? platformPacket : 0 });
    QCOMPARE(cm.connection().isEncrypted(), tls);
    QCOMPARE(server.failures(), QStringList());
}

// freePort yields a port with nothing listening, so the first attempt is refused. The retry
// callback then starts the server on that very port and returns whether that worked, which counts
// as a "yes".
void TestSessionTls::refusedConnectionRetried()
{
    const quint16 port = freePort();
    ScriptedServer server;
    server.useTls(m_trusted.serverCertificate, m_trusted.serverKey);
    acceptVersions(server);

    ConnectionManager cm(true);
    QStringList questions;
    // The server comes up while the user reads the question.
    cm.setRetryQuestion([&](const QString& text) {
        questions << text;
        return server.start(port);
    });
    // Collects the exit statuses requested during the test. An empty list means the refusal did
    // not end the program.
    mjtest::ExitRecorder exits;
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    cm.connectToHost(loopback, port);
    QTRY_COMPARE(versions.count(), 1);
    QCOMPARE(
        questions, QStringList { QStringLiteral("Connection to port %1 on host 127.0.0.1 refused, retry?").arg(port) });
    QCOMPARE(exits.statuses, QList<int>());
    // The refused attempt never reached the server, so the retried connection is its only one.
    QCOMPARE(server.connectionCount(), 1);
}

void TestSessionTls::unreachableServerAnsweredWithAbort_data()
{
    // The refused template has a %1 for the port and the host-not-found template has none. The
    // test fills in the port only when %1 is present.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("question");

    QTest::addRow("refused") << loopback << QStringLiteral("Connection to port %1 on host 127.0.0.1 refused, retry?");
    QTest::addRow("host not found") << QStringLiteral("no-such-host.invalid")
                                    << QStringLiteral("Host no-such-host.invalid not found, retry?");
}

// Answering "no" to the retry question must end with connectionAbandoned alone, with neither an
// exception nor a disconnect report.
void TestSessionTls::unreachableServerAnsweredWithAbort()
{
    QFETCH(QString, host);
    QFETCH(QString, question);

    // Nothing listens on this port, so loopback is refused. The .invalid name never resolves.
    const quint16 port = freePort();
    ConnectionManager cm(true);
    QStringList questions;
    cm.setRetryQuestion([&](const QString& text) {
        questions << text;
        return false;
    });
    mjtest::ExitRecorder exits;
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    QSignalSpy connecting(&cm, &ConnectionManager::connecting);
    QSignalSpy abandoned(&cm, &ConnectionManager::connectionAbandoned);
    cm.connectToHost(host, port);
    // A name lookup may take a while where no resolver answers at once.
    QTRY_COMPARE_WITH_TIMEOUT(abandoned.count(), 1, 30000);
    // The "no" is reported; ending the program is left to the window.
    QCOMPARE(exits.statuses, QList<int> {});
    QCOMPARE(questions, QStringList { question.contains(QLatin1String("%1")) ? question.arg(port) : question });
    QCOMPARE(failures.count(), 0);
    QCOMPARE(disconnects.count(), 0);
    // A failed name lookup happens before connecting is emitted, so the unresolvable host counts 0
    // and loopback counts 1.
    QCOMPARE(connecting.count(), host == loopback ? 1 : 0);
}

void TestSessionTls::failedHandshake_data()
{
    QTest::addColumn<int>("certificate"); // a Certificate; NoTls: a peer without TLS
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("error");
    // Every TLS failure text is this shared first line, a newline, then one reason.
    const QString unable = QStringLiteral("Unable to establish secure connection to server\n");
    const QString untrusted = unable + QStringLiteral("The server's certificate is not trusted.");
    QTest::addRow("unknown authority") << int(UnknownAuthority) << loopback << untrusted;
    QTest::addRow("self-signed") << int(SelfSigned) << loopback << untrusted;
    QTest::addRow("wrong host") << int(OtherHost) << loopback
                                << unable
            + QStringLiteral("The server's certificate does not match the host name 127.0.0.1.");
    QTest::addRow("expired") << int(Expired) << QStringLiteral("localhost")
                             << unable + QStringLiteral("The server's certificate has expired.");
    // Answers the handshake with plain text and keeps the line open.
    QTest::addRow("peer without TLS") << int(NoTls) << loopback << QStringLiteral("Network error");
}

// Each row must produce exactly one exceptionCaught with the full expected text, followed by an
// unconnected socket and no connected or disconnected signal.
void TestSessionTls::failedHandshake()
{
    QFETCH(int, certificate);
    QFETCH(QString, host);
    QFETCH(QString, error);

    // For NoTls the choice falls to the expired PKI. It makes no difference there, because that
    // server is never started.
    const fakeserver::TestPki* pki = certificate == UnknownAuthority ? &m_untrusted
        : certificate == SelfSigned                                  ? &m_selfSigned
        : certificate == OtherHost                                   ? &m_otherHost
                                                                     : &m_expired;
    const bool speaksTls = certificate != NoTls;
    ScriptedServer server;
    // The scripted server is configured even for NoTls. Its empty received() list then holds
    // trivially.
    server.useTls(pki->serverCertificate, pki->serverKey);
    acceptVersions(server);
    // Answers any connection with an HTTP error line and leaves the socket open, so the client has
    // to fail on the handshake rather than on a close. The socket comes from nextPendingConnection
    // and is a child of plainPeer.
    QTcpServer plainPeer;
    connect(&plainPeer, &QTcpServer::newConnection, this,
        [&] { plainPeer.nextPendingConnection()->write("HTTP/1.1 400 Bad Request\r\n\r\n"); });
    QVERIFY(speaksTls ? server.start() : plainPeer.listen(QHostAddress::LocalHost));

    ConnectionManager cm(true);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    QSignalSpy connected(&cm, &ConnectionManager::connected);
    cm.connectToHost(host, speaksTls ? server.port() : plainPeer.serverPort());
    QTRY_COMPARE(failures.count(), 1);
    // The whole text is compared, so a change in wording or in the reason chosen breaks the
    // matching row.
    QCOMPARE(QString::fromStdString(text(failures)), error);
    QTRY_COMPARE(cm.connection().state(), QAbstractSocket::UnconnectedState);
    // The failed handshake is one report, and nothing was sent in the clear.
    QCOMPARE(failures.count(), 1);
    QCOMPARE(disconnects.count(), 0);
    QCOMPARE(connected.count(), 0);
    // No record reached the server, which means the version packet was never sent before the
    // handshake failed.
    QVERIFY(server.received().empty());
}

// The server answers the login and then closes. The client must report exactly one disconnect, no
// exception, and no longer count itself as logged in.
void TestSessionTls::serverClosesTheConnection()
{
    ScriptedServer server;
    server.useTls(m_trusted.serverCertificate, m_trusted.serverKey);
    acceptVersions(server);
    // The empty validator accepts any login record.
    server.expect(styx::login_packet::class_id, {}, [](const message_t&) {
        return Frames { styx::encode(styx::login_response_packet { "Al", 5, 0, 1, "", {} }) };
    });
    server.closeConnection();
    QVERIFY(server.start());

    ConnectionManager cm(true);
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.connectToHost(loopback, server.port());
    QTRY_COMPARE(versions.count(), 1);
    cm.login(QStringLiteral("Al"), QStringLiteral("x"));
    QTRY_COMPARE(logins.count(), 1);
    QTRY_COMPARE(disconnects.count(), 1);
    QTRY_COMPARE(cm.connection().state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(disconnects.count(), 1);
    QCOMPARE(failures.count(), 0);
    QVERIFY(!cm.isLoggedIn());
    QCOMPARE(server.failures(), QStringList());
}

// The first connection receives only part of an encoded system message before the server closes.
// The partial frame must never be delivered, and the close must be reported as a disconnect.
void TestSessionTls::closeInTheMiddleOfAFrameThenReconnect()
{
    ScriptedServer server;
    server.useTls(m_trusted.serverCertificate, m_trusted.serverKey);
    acceptVersions(server);
    server.sendPartialAndClose(styx::encode(styx::system_message_packet { 1, 1, "lost in the middle", {} }), 9);
    // Second connection.
    acceptVersions(server);
    server.sendRecord(styx::system_message_packet { 1, 1, "fresh", {} });
    server.closeConnection();
    QVERIFY(server.start());

    ConnectionManager cm(true);
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    QSignalSpy messages(&cm, &ConnectionManager::systemMessage);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.connectToHost(loopback, server.port());
    QTRY_COMPARE(disconnects.count(), 1);
    QTRY_COMPARE(cm.connection().state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(messages.count(), 0);

    // As the main window does after a screen-name change.
    cm.connectToServer();
    QTRY_COMPARE(messages.count(), 1);
    // The third argument of systemMessage is the text. Only the message from the second connection
    // arrives.
    QCOMPARE(messages.first().at(2).toString(), QStringLiteral("fresh"));
    // Each connection runs its own version check.
    QCOMPARE(versions.count(), 2);
    // The second close is reported too: each connection has its own report.
    QTRY_COMPARE(disconnects.count(), 2);
    QCOMPARE(failures.count(), 0);
    QCOMPARE(server.failures(), QStringList());
    QCOMPARE(server.connectionCount(), 2);
}

// Setting the disconnect as reported from within the forcedLogout handler, before the server's
// close arrives, suppresses the disconnected signal for that close.
void TestSessionTls::forcedLogout()
{
    ScriptedServer server;
    server.useTls(m_trusted.serverCertificate, m_trusted.serverKey);
    acceptVersions(server);
    // The server sends the forced logout after the version exchange and then closes.
    server.sendRecord(styx::forced_logout_packet { 0, "elsewhere" });
    server.closeConnection();
    QVERIFY(server.start());

    ConnectionManager cm(true);
    QSignalSpy logouts(&cm, &ConnectionManager::forcedLogout);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // What the main window does before it tells the user.
    connect(&cm, &ConnectionManager::forcedLogout, this, [&] { cm.setDisconnectReported(true); });
    cm.connectToHost(loopback, server.port());
    QTRY_COMPARE(logouts.count(), 1);
    QTRY_COMPARE(cm.connection().state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(logouts.count(), 1);
    // The close after the forced logout is silent because the handler marked it as reported.
    QCOMPARE(disconnects.count(), 0);
    QCOMPARE(failures.count(), 0);
}

// lengthHeader writes only the length field. The reader rejects a length below 5 or above 16 MiB
// with the texts given. The last row is a well-framed packet whose fields end early, and its
// decoder text is not pinned.
void TestSessionTls::malformedStream_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // empty: any text of the codec

    // Length 3 is followed by its three bytes; length 4 by nothing at all. Both must fail on the
    // length alone.
    QTest::addRow("length below five") << lengthHeader(3) + QByteArray("abc")
                                       << QStringLiteral("malformed frame: length 3 is below 5");
    QTest::addRow("length four") << lengthHeader(4) << QStringLiteral("malformed frame: length 4 is below 5");
    // 16 * 1024 * 1024 + 1 = 16777217, one above the cap of 16777216. No payload follows, so the
    // header alone must be rejected.
    QTest::addRow("length above the cap")
        << lengthHeader(16u * 1024u * 1024u + 1) << QStringLiteral("malformed frame: length 16777217 exceeds 16777216");
    // The frame carries the system message class id and three fields, ending after the u16 value
    // 40, so decoding runs out of bytes.
    message_writer cut(styx::system_message_packet::class_id);
    cut.write_int32(1);
    cut.write_int32(2);
    cut.write_u16(40);
    const message_t frame = cut.finish();
    // Turns the frame into the QByteArray column type, byte for byte.
    QTest::addRow("fields cut short") << QByteArray(reinterpret_cast<const char*>(frame.data()),
        qsizetype(frame.size())) << QString();
}

// A valid system message follows the bad bytes, but the client must stop at the fault. It reports
// exactly one exception, closes, delivers nothing after it and raises no disconnect.
void TestSessionTls::malformedStream()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    ScriptedServer server;
    server.useTls(m_trusted.serverCertificate, m_trusted.serverKey);
    acceptVersions(server);
    server.sendRaw(bytes);
    server.sendRecord(styx::system_message_packet { 1, 1, "after the fault", {} });
    server.closeConnection();
    QVERIFY(server.start());

    ConnectionManager cm(true);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy messages(&cm, &ConnectionManager::systemMessage);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    cm.connectToHost(loopback, server.port());
    QTRY_COMPARE(failures.count(), 1);
    // An empty expected text means the codec's own wording, so the test only requires that some
    // text is present.
    if (error.isEmpty())
        QVERIFY(!text(failures).empty());
    else
        QCOMPARE(QString::fromStdString(text(failures)), error);
    QTRY_COMPARE(cm.connection().state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(disconnects.count(), 0);
    QCOMPARE(failures.count(), 1);
}

MJ_TEST_MAIN_CORE(TestSessionTls)
#include "tst_session_tls.moc"
