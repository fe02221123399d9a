// The manager's queue, dispatch and session handlers, fed messages directly (no socket).

#include "base/Errors.h"
#include "server/ConnectionManager.h"
#include "server/RequestRegistry.h"
#include "server/SessionPackets.h"
#include "server/TablePackets.h"
#include "server/WireRecords.h"
#include "support/TestEnv.h"
#include "support/WireTap.h"
#include "support/WireTestUtil.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A received message as the socket hands it on: class id and fields.
std::shared_ptr<message_t> received(const message_t& frame)
{
    // Turns a full frame into what the socket layer passes to onMessage: the payload taken by
    // mjtest::payloadOf, held by a new shared_ptr because onMessage takes messages that way.
    return std::make_shared<message_t>(mjtest::payloadOf(frame));
}

// Lets a test pass any styx record directly: it is encoded to a frame with styx::encode and then
// reduced to its payload like any other frame.
template <class R> std::shared_ptr<message_t> received(const R& record)
{
    return received(styx::encode(record));
}

// Builds a system_message_packet with fixed fields 1 and 2 and an empty last field, so the tests
// that use it tell messages apart by their text alone.
std::shared_ptr<message_t> systemMessage(const std::string& text)
{
    return received(styx::system_message_packet { 1, 2, text, {} });
}

// Reads the first argument of emission i as std::string; the tests use it on exceptionCaught,
// whose text they compare as std::string.
std::string text(const QSignalSpy& spy, int i = 0)
{
    return spy.at(i).at(0).value<std::string>();
}

}

// Each slot builds its own ConnectionManager and calls its slots (onMessage, error,
// onDisconnected, onEncrypted) by hand; the slots that count real bytes construct it with false
// and attach a WireTap.
class TestConnectionManager : public QObject {
    Q_OBJECT

private slots:
    // Each *_data slot supplies rows that QTest runs through the slot of the same name, and each
    // row gets a fresh manager.
    void requestsPendingAtTheEnd_data();
    void requestsPendingAtTheEnd();
    void messagesArrivingInANestedLoopWaitTheirTurn();
    void unknownClassIsLoggedAndSkipped();
    void failingHandlerStopsDispatching_data();
    void failingHandlerStopsDispatching();
    void failingReceiverIsReported_data();
    void failingReceiverIsReported();
    void refusedLowDelayOptionIsOnlyAWarning();
    void loginResponses_data();
    void loginResponses();
    void userNameOutsideLatin1IsRefusedLocally();
    void systemMessageAndForcedLogout();
    void nothingIsHandledAfterAForcedLogout();
    void innerLengthMismatchIsOnlyAWarning();
    void plainConnectionLogNamesThePeer();
    void badPacketIsOnlyLogged();
    void playerNameCache();
    void playerPackets_data();
    void playerPackets();
    void serviceAnswerSettlesItsRequest();
    void quitReportNeedsALogin();
    void disconnectIsReportedOnce();
    void otherNetworkErrorIsOneReport();
};

void TestConnectionManager::messagesArrivingInANestedLoopWaitTheirTurn()
{
    ConnectionManager cm(true);
    QStringList events;
    // Begin and end markers make any nesting visible: if B ran inside A's handler, "B begin" would
    // appear before "A end".
    connect(&cm, &ConnectionManager::systemMessage, this, [&](qint32, qint32, const QString& message) {
        events << message + QStringLiteral(" begin");
        if (message == QLatin1String("A")) {
            // Arrivals while a modal dialog of this handler is open.
            cm.onMessage(systemMessage("B"));
            cm.onMessage(systemMessage("C"));
            // Read while A's handler is still running: a count of 2 shows that the two nested
            // onMessage calls only queued B and C and ran neither.
            events << QStringLiteral("queued %1").arg(cm.queuedMessageCount());
        }
        events << message + QStringLiteral(" end");
    });
    cm.onMessage(systemMessage("A"));
    QCOMPARE(events,
        (QStringList { QStringLiteral("A begin"), QStringLiteral("queued 2"), QStringLiteral("A end"),
            QStringLiteral("B begin"), QStringLiteral("B end"), QStringLiteral("C begin"), QStringLiteral("C end") }));
    // Once the outer onMessage returns, the queue is fully drained, with B and C handled in
    // arrival order.
    QCOMPARE(cm.queuedMessageCount(), std::size_t(0));
}

void TestConnectionManager::unknownClassIsLoggedAndSkipped()
{
    ConnectionManager cm(true);
    QSignalSpy messages(&cm, &ConnectionManager::systemMessage);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // QTest fails the test if this exact warning is not printed, so both the wording and the class
    // number 2 are pinned.
    QTest::ignoreMessage(QtWarningMsg, "cm:   Packet 2 was not handled");
    // A frame with class id 2 and no fields; no handler takes it.
    cm.onMessage(received(message_writer(2).finish()));
    cm.onMessage(systemMessage("after"));
    // The unknown class only logs, and the next message is still dispatched, unlike the throwing
    // cases in failingHandlerStopsDispatching.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(failures.count(), 0);
}

void TestConnectionManager::failingHandlerStopsDispatching_data()
{
    QTest::addColumn<message_t>("frame");
    QTest::addColumn<QString>("error"); // empty: any text of the codec

    // The expected text names 6523 as the client's platform number, so a server sending 6522 must
    // raise a failure.
    QTest::addRow("platform version mismatch")
        << styx::encode(styx::platform_version_packet { 101, 3, 6522 })
        << QStringLiteral("platform protocol mismatch! server: 6522 client:6523");
    // The blank stays in the reported server version (two spaces before "client"), so "3204 " does
    // not match the client's 3204 and the check fails instead of trimming.
    QTest::addRow("game version with a trailing blank")
        << styx::encode(styx::game_version_packet { 101, 3, "3204 " })
        << QStringLiteral("game protocol mismatch! server:3204  client:3204");
    // Sequence 999 was never handed out by the service registry, so looking up the answer throws,
    // and the text names the registry.
    QTest::addRow("answer to a request never made")
        << styx::encode(
               styx::service_envelope { -1, 999, styx::service_ids::playerDb, 1, styx::encode(styx::ok_response {}) })
        << QStringLiteral("non-existant request with seq 999 (\"service_requests\")");

    // Only two fields of the system message are written, so reading the rest of it runs past the
    // end; the codec's wording is not pinned, which is why the error column is empty.
    message_writer truncated(styx::system_message_packet::class_id);
    truncated.write_int32(1);
    truncated.write_u16(2);
    QTest::addRow("system message cut short") << truncated.finish() << QString();
    QTest::addRow("inner frame too short") << styx::encode(styx::table_envelope { 5, -1, { 0, 0, 0 } }) << QString();
    // The block (and its length field) holds a tile_discarded cut after its first byte.
    QTest::addRow("inner record longer than its block")
        << styx::encode(styx::table_envelope { 5, -1, { 0, 0, 0, 6, 42, 5 } })
        << QStringLiteral("message of class 42 ends at byte 2, a field of 4 bytes at 2 does not fit");
}

void TestConnectionManager::failingHandlerStopsDispatching()
{
    QFETCH(message_t, frame);
    QFETCH(QString, error);

    ConnectionManager cm(true);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy messages(&cm, &ConnectionManager::systemMessage);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    // The handler's exception must not leave onMessage; it is turned into exactly one
    // exceptionCaught.
    cm.onMessage(received(frame));
    QCOMPARE(failures.count(), 1);
    // An empty error column accepts any non-empty text; otherwise the text must match exactly.
    if (error.isEmpty())
        QVERIFY(!text(failures).empty());
    else
        QCOMPARE(QString::fromStdString(text(failures)), error);

    // Nothing after the failure is handled, and the end of the connection is part of the
    // one report.
    cm.onMessage(systemMessage("later"));
    // Even an explicit disconnect after the failure emits no disconnected signal, as the counts
    // below check.
    cm.onDisconnected();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(disconnects.count(), 0);
    QCOMPARE(failures.count(), 1);
}

void TestConnectionManager::failingReceiverIsReported_data()
{
    QTest::addColumn<int>("thrown"); // 0: std::runtime_error, 1: server_error, 2: an int
    QTest::addColumn<QString>("error");
    QTest::addRow("std::runtime_error") << 0 << QStringLiteral("receiver failed");
    // A receiver that refuses the server's data reports through the same boundary.
    QTest::addRow("server_error") << 1 << QStringLiteral("bad data from the server");
    QTest::addRow("not a std::exception") << 2 << QStringLiteral("unknown exception");
}

void TestConnectionManager::failingReceiverIsReported()
{
    QFETCH(int, thrown);
    QFETCH(QString, error);

    ConnectionManager cm(true);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    int handled = 0;
    // A receiver further up that fails while the message is handled.
    connect(&cm, &ConnectionManager::systemMessage, this, [&] {
        ++handled;
        if (thrown == 0)
            throw std::runtime_error("receiver failed");
        if (thrown == 1)
            throw server_error("bad data from the server");
        throw 42;
    });
    cm.onMessage(systemMessage("first"));
    cm.onMessage(systemMessage("second"));
    // The second message is never handled: a failing receiver stops dispatching just as a failing
    // handler does.
    QCOMPARE(handled, 1);
    QCOMPARE(failures.count(), 1);
    // An int, not being a std::exception, carries no text of its own and is reported with the
    // fixed text "unknown exception".
    QCOMPARE(QString::fromStdString(text(failures)), error);
}

void TestConnectionManager::refusedLowDelayOptionIsOnlyAWarning()
{
    // An unconnected socket refuses the option; the handshake slot warns and carries on.
    ConnectionManager cm(true);
    QSignalSpy connected(&cm, &ConnectionManager::connected);
    // Two warnings are expected: the manager's own, matched exactly, and the socket layer's,
    // matched only by pattern.
    QTest::ignoreMessage(QtWarningMsg, "cm:could not turn off Nagle's algorithm; going on without");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("device not open")));
    // Called with no connection at all, so setting the socket option has to fail.
    cm.onEncrypted();
    // The handshake still ends in one connected signal despite the refused option.
    QCOMPARE(connected.count(), 1);
}

void TestConnectionManager::loginResponses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("fullyRegistered");
    QTest::addColumn<QString>("log");

    // On success the code column decides the fourth loginSuccess argument: code 1 gives
    // fullyRegistered true, and code 0 gives false.
    QTest::addRow("ok, fully registered") << 0 << 1 << true << true << QStringLiteral("cm:logged in as pid: 42");
    QTest::addRow("ok, not fully registered") << 0 << 0 << true << false << QStringLiteral("cm:logged in as pid: 42");
    QTest::addRow("failed") << 1 << 2 << false << false << QStringLiteral("cm:login failed!");
    QTest::addRow("denied") << 2 << 8 << false << false << QStringLiteral("cm:login denied!");
    // Status 9 is treated like status 2, so any status other than 0 and 1 is a denial, not a
    // success.
    QTest::addRow("other status is denied") << 9 << 7 << false << false << QStringLiteral("cm:login denied!");
}

void TestConnectionManager::loginResponses()
{
    QFETCH(int, status);
    QFETCH(int, code);
    QFETCH(bool, success);
    QFETCH(bool, fullyRegistered);
    QFETCH(QString, log);

    ConnectionManager cm(true);
    QSignalSpy ok(&cm, &ConnectionManager::loginSuccess);
    QSignalSpy refused(&cm, &ConnectionManager::loginFailed);
    QSignalSpy names(&cm, &ConnectionManager::playerNameUpdate);
    // A success logs at info level and a refusal at warning level, and the text must match
    // exactly.
    QTest::ignoreMessage(success ? QtInfoMsg : QtWarningMsg, qPrintable(log));
    // The name and token are written as raw UTF-8 bytes; the checks below require them to arrive
    // decoded as "Zoë" and "töken".
    const std::string token = "t\xc3\xb6ken";
    cm.onMessage(received(styx::login_response_packet {
        "Zo\xc3\xab", 42, std::uint8_t(status), code, "x", std::vector<std::uint8_t>(token.begin(), token.end()) }));

    // isLoggedIn follows the status alone: it is true only for status 0.
    QCOMPARE(cm.isLoggedIn(), success);
    if (success) {
        QCOMPARE(ok.count(), 1);
        QCOMPARE(ok.first().at(0).toInt(), 42);
        QCOMPARE(ok.first().at(1).toString(), QStringLiteral("Zoë"));
        QCOMPARE(ok.first().at(2).toString(), QStringLiteral("töken"));
        QCOMPARE(ok.first().at(3).toBool(), fullyRegistered);
        // A success also stores the own player id and caches the name under it, emitting exactly
        // one playerNameUpdate.
        QCOMPARE(cm.ownPlayerId(), 42);
        QCOMPARE(names.count(), 1);
        QCOMPARE(cm.playerName(42), QStringLiteral("Zoë"));
        QCOMPARE(refused.count(), 0);
    } else {
        QCOMPARE(ok.count(), 0);
        QCOMPARE(refused.count(), 1);
        // The code from the response reaches loginFailed unchanged, whether the status meant
        // failed or denied.
        QCOMPARE(refused.first().at(0).toInt(), code);
        QCOMPARE(names.count(), 0);
    }
}

void TestConnectionManager::userNameOutsideLatin1IsRefusedLocally()
{
    ConnectionManager cm(true);
    QSignalSpy refused(&cm, &ConnectionManager::loginFailed);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:login refused")));
    // The check mark lies outside Latin-1, so login refuses before building any packet.
    cm.login(QStringLiteral("Zoë✓"), QStringLiteral("secret"));
    QCOMPARE(refused.count(), 1);
    // The local refusal is reported with code 2.
    QCOMPARE(refused.first().at(0).toInt(), 2);
    // Nothing went to the socket (it would have failed to write).
    QCOMPARE(failures.count(), 0);
    // The byte count staying at 0 shows the refusal happened before any write.
    QCOMPARE(cm.connection().bytesSent(), quint64(0));
}

void TestConnectionManager::systemMessageAndForcedLogout()
{
    ConnectionManager cm(true);
    QSignalSpy messages(&cm, &ConnectionManager::systemMessage);
    QSignalSpy logouts(&cm, &ConnectionManager::forcedLogout);
    cm.onMessage(
        received(styx::system_message_packet { 3, 4, std::string("Wartung \xe2\x9c\x93\0rest", 16), { 1, 2 } }));
    QCOMPARE(messages.count(), 1);
    // Both numeric fields reach the signal unchanged.
    QCOMPARE(messages.first().at(0).toInt(), 3);
    QCOMPARE(messages.first().at(1).toInt(), 4);
    // Server texts end at their first zero byte.
    QCOMPARE(messages.first().at(2).toString(), QStringLiteral("Wartung ✓"));
    cm.onMessage(received(styx::forced_logout_packet { 1, "bye" }));
    QCOMPARE(logouts.count(), 1);
}

void TestConnectionManager::nothingIsHandledAfterAForcedLogout()
{
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    // After attaching, only the version packet has been sent; its size is the baseline for
    // checking that nothing else goes out.
    const quint64 versionPacketSize = styx::encode(styx::platform_version_packet {}).size();
    QCOMPARE(cm.connection().bytesSent(), versionPacketSize);
    QSignalSpy logouts(&cm, &ConnectionManager::forcedLogout);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QStringList seen;
    connect(&cm, &ConnectionManager::systemMessage, this, [&](qint32, qint32, const QString& message) {
        seen << message;
        if (message == QLatin1String("first")) {
            // Queued behind the logout while this handler is still running.
            cm.onMessage(received(styx::forced_logout_packet { 1, "bye" }));
            cm.onMessage(received(styx::ping_packet { 7 }));
            cm.onMessage(systemMessage("queued"));
        }
    });
    connect(&cm, &ConnectionManager::forcedLogout, this, [&] {
        // Arrivals while the logout box is open.
        cm.onMessage(received(styx::ping_packet { 8 }));
        cm.onMessage(systemMessage("during the box"));
    });
    cm.onMessage(systemMessage("first"));
    // These arrive after the logout has been handled, so they are dropped on arrival.
    cm.onMessage(received(styx::ping_packet { 9 }));
    cm.onMessage(systemMessage("later"));
    QCOMPARE(logouts.count(), 1);
    // Only "first" reached a receiver; neither "queued" nor "during the box" nor "later" did.
    QCOMPARE(seen, QStringList { QStringLiteral("first") });
    // The dropped messages are discarded rather than left waiting in the queue.
    QCOMPARE(cm.queuedMessageCount(), std::size_t(0));
    // Dropping after a logout is silent and is not reported as a failure.
    QCOMPARE(failures.count(), 0);

    // No ping was answered, and a request of the program's own after the logout does not
    // go out either: nothing follows the version packet.
    cm.query_table_seated(0x7FFFFFFF);
    QCOMPARE(cm.connection().bytesSent(), versionPacketSize);
    // Waiting 100 ms gives any stray write time to reach the tap; the tap must have captured no
    // bytes at all.
    QTest::qWait(100);
    MJ_COMPARE_BYTES(tap.bytes(), std::vector<std::uint8_t> {});
}

void TestConnectionManager::innerLengthMismatchIsOnlyAWarning()
{
    ConnectionManager cm(true);
    QSignalSpy over(&cm, &ConnectionManager::waitingOver);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // A waiting_over whose length field says 99 bytes in a block of 5.
    QTest::ignoreMessage(QtWarningMsg, "inner frame says 99 bytes but its block holds 5; read within the block");
    cm.onMessage(received(styx::table_envelope { 7, -1, { 0, 0, 0, 99, styx::waiting_over::class_id } }));
    QCOMPARE(failures.count(), 0);
    QCOMPARE(over.count(), 1);
    // waitingOver carries the envelope's first field, 7.
    QCOMPARE(over.first().at(0).toInt(), 7);
}

void TestConnectionManager::plainConnectionLogNamesThePeer()
{
    // Listens on any free local port; the test never accepts the connection, since the client-side
    // connect is enough.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    ConnectionManager cm(false);
    QSignalSpy connected(&cm, &ConnectionManager::connected);
    // The info line must name the peer as address:port, here the port chosen above.
    QTest::ignoreMessage(
        QtInfoMsg, qPrintable(QStringLiteral("cm:Connected to 127.0.0.1:%1").arg(server.serverPort())));
    cm.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    // Connecting is asynchronous, so QTRY_COMPARE polls until connected fires.
    QTRY_COMPARE(connected.count(), 1);
}

void TestConnectionManager::badPacketIsOnlyLogged()
{
    ConnectionManager cm(true);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // A bad_packet is logged with both of its fields and nothing more.
    QTest::ignoreMessage(QtWarningMsg, "bad_packet recieved:\n    cmd: 30\n    error: -2");
    cm.onMessage(received(styx::bad_packet { 30, -2 }));
    // It is not a failure: no exceptionCaught.
    QCOMPARE(failures.count(), 0);
}

void TestConnectionManager::playerNameCache()
{
    ConnectionManager cm(true);
    QSignalSpy names(&cm, &ConnectionManager::playerNameUpdate);
    // An empty name is replaced by "player-<id>", and that fallback is cached and announced.
    cm.setPlayerName(5, QString());
    QCOMPARE(names.count(), 1);
    QCOMPARE(names.last().at(1).toString(), QStringLiteral("player-5"));
    // Setting the name already cached emits nothing.
    cm.setPlayerName(5, QStringLiteral("player-5"));
    QCOMPARE(names.count(), 1);
    // A different name replaces the cached one and emits again.
    cm.setPlayerName(5, QStringLiteral("Bob"));
    QCOMPARE(names.count(), 2);
    QCOMPARE(cm.playerName(5), QStringLiteral("Bob"));
    // Updating the cache never sends anything.
    QCOMPARE(cm.connection().bytesSent(), quint64(0));
}

void TestConnectionManager::playerPackets_data()
{
    QTest::addColumn<message_t>("frame");
    QTest::addColumn<QString>("name"); // null: no update

    // player_info always updates the name, and a blank name falls back to "player-8".
    QTest::addRow("player info") << styx::encode(
        styx::player_info_packet { 8, "Carol", { styx::make_int32_param("LEVEL", 3) } })
                                 << QStringLiteral("Carol");
    QTest::addRow("player info without a name")
        << styx::encode(styx::player_info_packet { 8, "", {} }) << QStringLiteral("player-8");
    QTest::addRow("query answered") << styx::encode(styx::player_query_response_packet { 8, "Dave", 0, {} })
                                    << QStringLiteral("Dave");
    // A query response updates the name only when its status is 0; statuses 1, 2 and 5 leave it
    // alone.
    QTest::addRow("query failed") << styx::encode(styx::player_query_response_packet { 8, "Dave", 1, {} }) << QString();
    QTest::addRow("query denied") << styx::encode(styx::player_query_response_packet { 8, "Dave", 2, {} }) << QString();
    QTest::addRow("query other status") << styx::encode(styx::player_query_response_packet { 8, "Dave", 5, {} })
                                        << QString();
}

void TestConnectionManager::playerPackets()
{
    QFETCH(message_t, frame);
    QFETCH(QString, name);

    ConnectionManager cm(true);
    QSignalSpy names(&cm, &ConnectionManager::playerNameUpdate);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.onMessage(received(frame));
    QCOMPARE(failures.count(), 0);
    // The data rows use a null QString for "no update", so isNull, not isEmpty, tells the cases
    // apart.
    if (name.isNull()) {
        QCOMPARE(names.count(), 0);
    } else {
        QCOMPARE(names.count(), 1);
        QCOMPARE(names.first().at(0).toInt(), 8);
        QCOMPARE(names.first().at(1).toString(), name);
    }
}

void TestConnectionManager::serviceAnswerSettlesItsRequest()
{
    ConnectionManager cm(true);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // Registers a request that expects a system_info_map and keeps its sequence number for the
    // answer.
    const std::int32_t seq = cm.serviceRequests().next(styx::system_info_map::class_id);
    QTest::ignoreMessage(QtWarningMsg, "cm:   Service packet 100 was not handled");
    // The answer carries a record_100 instead of the class that was asked for; it only logs as
    // unhandled, yet it still removes the request, with no exception.
    cm.onMessage(received(styx::service_envelope {
        -1, seq, styx::service_ids::playerDb, 1, styx::encode(styx::record_100 { "a", "b" }) }));
    QVERIFY(!cm.serviceRequests().contains(seq));

    // A pushed message (no number) leaves the registry alone.
    const std::size_t before = cm.serviceRequests().size();
    QTest::ignoreMessage(QtWarningMsg, "cm:   Service packet 100 was not handled");
    cm.onMessage(received(styx::service_envelope {
        -1, -1, styx::service_ids::serverInfo, 1, styx::encode(styx::record_100 { "a", "b" }) }));
    QCOMPARE(cm.serviceRequests().size(), before);
    QCOMPARE(failures.count(), 0);
}

void TestConnectionManager::quitReportNeedsALogin()
{
    ConnectionManager cm(true);
    const std::size_t before = cm.serviceRequests().size();
    // Sent before any login: sendStringMap must neither register a request nor write anything.
    cm.sendStringMap({ { QStringLiteral("os"), QStringLiteral("linux") } });
    QCOMPARE(cm.serviceRequests().size(), before);
    QCOMPARE(cm.connection().bytesSent(), quint64(0));
}

void TestConnectionManager::disconnectIsReportedOnce()
{
    ConnectionManager cm(true);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    // A closed remote host counts as an ordinary disconnect, and together with onDisconnected it
    // yields one disconnected signal, not two.
    cm.error(QAbstractSocket::RemoteHostClosedError);
    cm.onDisconnected();
    QCOMPARE(disconnects.count(), 1);

    // After prepareToQuit nothing is reported.
    ConnectionManager quitting(true);
    QSignalSpy quietDisconnects(&quitting, &ConnectionManager::disconnected);
    QSignalSpy quietFailures(&quitting, &ConnectionManager::exceptionCaught);
    // After prepareToQuit, both a disconnect and a socket error stay silent.
    quitting.prepareToQuit();
    quitting.onDisconnected();
    quitting.error(QAbstractSocket::NetworkError);
    QCOMPARE(quietDisconnects.count(), 0);
    QCOMPARE(quietFailures.count(), 0);
}

void TestConnectionManager::otherNetworkErrorIsOneReport()
{
    ConnectionManager cm(true);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    // Any other socket error becomes one exceptionCaught with the text "Network error".
    cm.error(QAbstractSocket::NetworkError);
    QCOMPARE(failures.count(), 1);
    QCOMPARE(text(failures), std::string("Network error"));
    // A second error and the disconnect that follows are folded into that one report: no second
    // failure and no disconnected signal.
    cm.error(QAbstractSocket::SocketTimeoutError);
    cm.onDisconnected();
    QCOMPARE(failures.count(), 1);
    QCOMPARE(disconnects.count(), 0);
}

void TestConnectionManager::requestsPendingAtTheEnd_data()
{
    QTest::addColumn<bool>("quits");
    QTest::addRow("quit") << true;
    QTest::addRow("gone without quitting") << false;
}

// Quitting cancels the requests still unanswered, so a normal end reports nothing; a manager
// that goes with requests outstanding otherwise says so in the log.
void TestConnectionManager::requestsPendingAtTheEnd()
{
    QFETCH(bool, quits);
    // Held by unique_ptr so that the manager is destroyed at a chosen point, while the expected or
    // forbidden warnings are still armed.
    auto cm = std::make_unique<ConnectionManager>(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(*cm));
    // Registers exactly one outstanding service request, as the next check confirms.
    cm->query_account_balance();
    QCOMPARE(cm->serviceRequests().size(), std::size_t(1));
    if (quits) {
        cm->prepareToQuit();
        QCOMPARE(cm->serviceRequests().size(), std::size_t(0));
        // Any warning matching these patterns, including one printed when the manager is
        // destroyed, fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("unconsumed|request styx")));
    } else {
        // Without prepareToQuit, destroying the manager logs the count of unconsumed requests and
        // then the class id of each one.
        QTest::ignoreMessage(QtWarningMsg, "request_handler(\"service_requests\") contains 1 unconsumed requests");
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("   request styx class_id: %1").arg(styx::account_balance_request::class_id)));
    }
    // Destroying the manager here, inside the test function, lets the armed warning checks apply
    // to its destructor.
    cm.reset();
}

MJ_TEST_MAIN_CORE(TestConnectionManager)
#include "tst_connectionmanager.moc"
