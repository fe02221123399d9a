// The client's request packets, byte for byte, as the manager writes them to a real
// socket; and the table request throttle as the slots and the responses use it.

#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/RequestRegistry.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "support/WireTap.h"
#include "support/WireTestUtil.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <stdexcept>

using mjtest::hex;
using Call = std::function<void(ConnectionManager&)>;
using GameCall = std::function<void(GameService&)>;

namespace {

// Sent after the request under test: everything before it is what the request wrote.
const char* const markerHex = "00 00 00 09 26 7F FF FF FF";

// query_table_seated on table 0x7FFFFFFF, an id no request under test uses, writes the marker;
// once it arrives on the tap, every byte written before it has arrived too.
void sendMarker(ConnectionManager& cm)
{
    cm.query_table_seated(0x7FFFFFFF);
}

std::shared_ptr<message_t> received(const std::vector<std::uint8_t>& frame)
{
    // Wraps a frame's payload as the manager's input, as if it had come off the socket.
    return std::make_shared<message_t>(mjtest::payloadOf(frame));
}

void logIn(ConnectionManager& cm, qint32 playerId)
{
    // A login response carrying playerId tells the manager its own id, which the tournament
    // requests later write into their envelope.
    cm.onMessage(received(styx::encode(styx::login_response_packet { "Me", playerId, 0, 1, "", {} })));
}

QString errorOf(const std::function<void()>& f)
{
    // Returns the exception's text, or an empty string when f returns normally, so comparing with
    // QString() proves nothing was thrown.
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    // a is taken by value, so the caller's vector stays as it was.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}

class TestRequests : public QObject {
    Q_OBJECT

private slots:
    void requestBytes_data();
    void requestBytes();
    void gameRequestsThroughTheService_data();
    void gameRequestsThroughTheService();
    void malformedLobbyPaths_data();
    void malformedLobbyPaths();
    void throttledUntilAnswered_data();
    void throttledUntilAnswered();
    void throttleKeepsClassesApart();
    void filterJoinAndCancel();
    void playersOnlineQuery();
    void playerNameAsksOncePerPlayer();
    void playerNameIsAskedAgainOnANewConnection();
    void managersKeepTheirOwnRequests();
};

void TestRequests::requestBytes_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("bytes");

    // Table membership (each throttled request on a table of its own).
    QTest::addRow("join, any seat") << Call([](ConnectionManager& cm) { cm.join_table(1001); })
                                    << "00 00 00 0E 1E 00 00 03 E9 FF 00 00 00 00";
    // Seat 2 writes 02 where a join with no seat writes FF; 1002 is 03 EA, and the frame length 0E
    // = 14 counts its own four bytes, the class byte and nine body bytes.
    QTest::addRow("join, seat 2") << Call([](ConnectionManager& cm) { cm.join_table(1002, 2); })
                                  << "00 00 00 0E 1E 00 00 03 EA 02 00 00 00 00";
    QTest::addRow("watch") << Call([](ConnectionManager& cm) { cm.watch_table(1003); }) << "00 00 00 09 20 00 00 03 EB";
    QTest::addRow("unwatch") << Call([](ConnectionManager& cm) { cm.unwatch_table(1004); })
                             << "00 00 00 09 22 00 00 03 EC";
    QTest::addRow("leave") << Call([](ConnectionManager& cm) { cm.leave_table(1005); }) << "00 00 00 09 24 00 00 03 ED";
    QTest::addRow("seated query") << Call([](ConnectionManager& cm) { cm.query_table_seated(7); })
                                  << "00 00 00 09 26 00 00 00 07";
    // An invite list is a four-byte count then four bytes per id: { 3, 258 } writes 00 00 00 02,
    // 00 00 00 03 and 00 00 01 02, making the frame 13 + 8 = 21 = 0x15 bytes.
    QTest::addRow("invite nobody") << Call([](ConnectionManager& cm) { cm.invite_players(7, {}); })
                                   << "00 00 00 0D 2A 00 00 00 07 00 00 00 00";
    QTest::addRow("invite two") << Call([](ConnectionManager& cm) {
        cm.invite_players(7, { 3, 258 });
    }) << "00 00 00 15 2A 00 00 00 07 00 00 00 02 00 00 00 03 00 00 01 02";

    // Lobby.
    QTest::addRow("table query") << Call([](ConnectionManager& cm) { cm.lobby_table_query("Regular"); })
                                 << "00 00 00 13 8E 00 00 00 65 00 07 52 65 67 75 6C 61 72 00";
    // The table query above takes only a name yet writes game id 101 (00 00 00 65); subscribe
    // splits its path at the first slash, writing the part before as the four-byte game id and the
    // rest as a string with a two-byte length.
    QTest::addRow("subscribe") << Call([](ConnectionManager& cm) { cm.lobby_table_subscribe("101/Regular"); })
                               << "00 00 00 13 91 00 00 00 00 65 00 07 52 65 67 75 6C 61 72";
    // Only the first slash splits, so mtt/42 stays one six-byte string.
    QTest::addRow("subscribe, slashes after the first")
        << Call([](ConnectionManager& cm) { cm.lobby_table_subscribe("101/mtt/42"); })
        << "00 00 00 12 91 00 00 00 00 65 00 06 6D 74 74 2F 34 32";
    // A trailing slash and no slash at all write the same empty string, giving a 12-byte frame.
    QTest::addRow("subscribe, empty path") << Call([](ConnectionManager& cm) { cm.lobby_table_subscribe("101/"); })
                                           << "00 00 00 0C 91 00 00 00 00 65 00 00";
    QTest::addRow("subscribe, whole game") << Call([](ConnectionManager& cm) { cm.lobby_table_subscribe("101"); })
                                           << "00 00 00 0C 91 00 00 00 00 65 00 00";
    QTest::addRow("unsubscribe, whole game") << Call([](ConnectionManager& cm) { cm.lobby_table_unsubscribe("101"); })
                                             << "00 00 00 0C 92 00 00 00 00 65 00 00";
    // The path is written as Latin-1: é becomes the single byte E9, and the check mark, which
    // Latin-1 lacks, becomes 3F.
    QTest::addRow("subscribe, Latin-1 path")
        << Call([](ConnectionManager& cm) { cm.lobby_table_subscribe(QStringLiteral("101/Café✓")); })
        << "00 00 00 11 91 00 00 00 00 65 00 05 43 61 66 E9 3F";
    QTest::addRow("unsubscribe") << Call([](ConnectionManager& cm) { cm.lobby_table_unsubscribe("102/Regular"); })
                                 << "00 00 00 13 92 00 00 00 00 66 00 07 52 65 67 75 6C 61 72";

    // Tournaments; the envelope carries the own player id (42).
    QTest::addRow("register") << Call([](ConnectionManager& cm) { cm.register_tournament_request(300); })
                              << "00 00 00 0D CD 00 00 01 2C 00 00 00 00";
    QTest::addRow("unregister") << Call([](ConnectionManager& cm) { cm.unregister_tournament_request(300); })
                                << "00 00 00 09 CF 00 00 01 2C";
    // The four tournament queries share one layout and differ only in the final byte, 45 to 48;
    // register and unregister above write the tournament id 300 (01 2C), register with four more
    // bytes.
    QTest::addRow("ranking list") << Call([](ConnectionManager& cm) { cm.get_tournament_ranking_list(300); })
                                  << "00 00 00 16 68 00 00 01 2C 00 00 00 2A 00 00 00 05 00 00 00 05 45";
    QTest::addRow("leave tournament") << Call([](ConnectionManager& cm) { cm.leave_tournament(300); })
                                      << "00 00 00 16 68 00 00 01 2C 00 00 00 2A 00 00 00 05 00 00 00 05 46";
    QTest::addRow("prize configuration") << Call([](ConnectionManager& cm) {
        cm.query_tournament_prize_configuration(300);
    }) << "00 00 00 16 68 00 00 01 2C 00 00 00 2A 00 00 00 05 00 00 00 05 47";
    QTest::addRow("extended registration")
        << Call([](ConnectionManager& cm) { cm.query_extended_tournament_registration_response(300); })
        << "00 00 00 16 68 00 00 01 2C 00 00 00 2A 00 00 00 05 00 00 00 05 48";

    // Game actions in a table envelope {table 7, player 42}.
    QTest::addRow("discard") << Call([](ConnectionManager& cm) { cm.discard_tile(7, 42, tile(5)); })
                             << "00 00 00 17 64 00 00 00 07 00 00 00 2A 00 00 00 06 00 00 00 06 43 05";
    // pass and autopass differ only in the last byte, 00 or 01, set by the autopass flag.
    QTest::addRow("pass") << Call([](ConnectionManager& cm) { cm.call_pass(7, 42); })
                          << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3F 00 00 00 2A 00";
    QTest::addRow("autopass") << Call([](ConnectionManager& cm) { cm.call_pass(7, 42, true); })
                              << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3F 00 00 00 2A 01";
    QTest::addRow("chow") << Call([](ConnectionManager& cm) { cm.call_chow(7, 42, tile(3)); })
                          << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 39 03 00 00 00 2A";
    QTest::addRow("pong") << Call([](ConnectionManager& cm) { cm.call_pong(7, 42, tile(31)); })
                          << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3A 1F 00 00 00 2A";
    // Kong writes one byte more than pong, so its frame length is 1C rather than 1B.
    QTest::addRow("kong") << Call([](ConnectionManager& cm) { cm.call_kong(7, 42, tile(27)); })
                          << "00 00 00 1C 64 00 00 00 07 00 00 00 2A 00 00 00 0B 00 00 00 0B 3B 1B 00 00 00 00 2A";
    QTest::addRow("pong to kong") << Call([](ConnectionManager& cm) { cm.call_pong_to_kong(7, 42, tile(9)); })
                                  << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3C 09 00 00 00 2A";
    QTest::addRow("riichi") << Call([](ConnectionManager& cm) {
        cm.call_riichi(7, 42, tile(5));
    }) << "00 00 00 1F 64 00 00 00 07 00 00 00 2A 00 00 00 0E 00 00 00 0E 3D 05 00 00 00 2A 00 00 00 00";
    QTest::addRow("bonus") << Call([](ConnectionManager& cm) { cm.call_bonus(7, 42, tile(34)); })
                           << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3E 22 00 00 00 2A";
    QTest::addRow("mahjong") << Call([](ConnectionManager& cm) { cm.call_mahjong(7, 42); })
                             << "00 00 00 16 64 00 00 00 07 00 00 00 2A 00 00 00 05 00 00 00 05 44";
    QTest::addRow("ready") << Call([](ConnectionManager& cm) { cm.ready(7, 42); })
                           << "00 00 00 1A 64 00 00 00 07 00 00 00 2A 00 00 00 09 00 00 00 09 41 00 00 00 2A";
    // With no player given, reactivate_table writes FF FF FF FF, that is -1, in the player field.
    QTest::addRow("reactivate, no player") << Call([](ConnectionManager& cm) { cm.reactivate_table(7); })
                                           << "00 00 00 16 64 00 00 00 07 FF FF FF FF 00 00 00 05 00 00 00 05 40";
    // Table 0x01020304 appears as 01 02 03 04, so the table field is big-endian; tile 41 is
    // written as 29.
    QTest::addRow("another table and player")
        << Call([](ConnectionManager& cm) { cm.discard_tile(0x01020304, 9, tile(41)); })
        << "00 00 00 17 64 01 02 03 04 00 00 00 09 00 00 00 06 00 00 00 06 43 29";
}

void TestRequests::requestBytes()
{
    QFETCH(Call, call);
    QFETCH(QString, bytes);

    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    // Logging in first is needed for the tournament rows, whose bytes hold the own id 42.
    logIn(cm, 42);
    call(cm);
    sendMarker(cm);
    // Waiting for the marker rather than for the request means a request that wrote nothing, or
    // too much, still ends the wait and then fails the full comparison.
    QVERIFY(tap.waitForTail(hex(markerHex)));
    MJ_COMPARE_BYTES(tap.bytes(), concat(hex(bytes.toLatin1().constData()), hex(markerHex)));
}

void TestRequests::gameRequestsThroughTheService_data()
{
    QTest::addColumn<GameCall>("viaService");
    QTest::addColumn<Call>("viaManager");
    QTest::addColumn<QString>("bytes");

    // Each request of the game service beside the manager's slot of the same name.
    QTest::addRow("discard") << GameCall([](GameService& g) { g.discard_tile(7, 42, tile(5)); })
                             << Call([](ConnectionManager& cm) { cm.discard_tile(7, 42, tile(5)); })
                             << "00 00 00 17 64 00 00 00 07 00 00 00 2A 00 00 00 06 00 00 00 06 43 05";
    QTest::addRow("pass") << GameCall([](GameService& g) { g.call_pass(7, 42); })
                          << Call([](ConnectionManager& cm) { cm.call_pass(7, 42); })
                          << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3F 00 00 00 2A 00";
    QTest::addRow("autopass") << GameCall([](GameService& g) { g.call_pass(7, 42, true); })
                              << Call([](ConnectionManager& cm) { cm.call_pass(7, 42, true); })
                              << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3F 00 00 00 2A 01";
    QTest::addRow("chow") << GameCall([](GameService& g) { g.call_chow(7, 42, tile(3)); })
                          << Call([](ConnectionManager& cm) { cm.call_chow(7, 42, tile(3)); })
                          << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 39 03 00 00 00 2A";
    QTest::addRow("pong") << GameCall([](GameService& g) { g.call_pong(7, 42, tile(31)); })
                          << Call([](ConnectionManager& cm) { cm.call_pong(7, 42, tile(31)); })
                          << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3A 1F 00 00 00 2A";
    QTest::addRow("kong") << GameCall([](GameService& g) { g.call_kong(7, 42, tile(27)); })
                          << Call([](ConnectionManager& cm) { cm.call_kong(7, 42, tile(27)); })
                          << "00 00 00 1C 64 00 00 00 07 00 00 00 2A 00 00 00 0B 00 00 00 0B 3B 1B 00 00 00 00 2A";
    QTest::addRow("pong to kong") << GameCall([](GameService& g) { g.call_pong_to_kong(7, 42, tile(9)); })
                                  << Call([](ConnectionManager& cm) { cm.call_pong_to_kong(7, 42, tile(9)); })
                                  << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3C 09 00 00 00 2A";
    QTest::addRow("riichi") << GameCall([](GameService& g) { g.call_riichi(7, 42, tile(5)); })
                            << Call([](ConnectionManager& cm) { cm.call_riichi(7, 42, tile(5)); })
                            << "00 00 00 1F 64 00 00 00 07 00 00 00 2A 00 00 00 0E 00 00 00 0E 3D 05 00 00 00 2A 00 00 "
                               "00 00";
    QTest::addRow("bonus") << GameCall([](GameService& g) { g.call_bonus(7, 42, tile(34)); })
                           << Call([](ConnectionManager& cm) { cm.call_bonus(7, 42, tile(34)); })
                           << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3E 22 00 00 00 2A";
    QTest::addRow("mahjong") << GameCall([](GameService& g) { g.call_mahjong(7, 42); })
                             << Call([](ConnectionManager& cm) { cm.call_mahjong(7, 42); })
                             << "00 00 00 16 64 00 00 00 07 00 00 00 2A 00 00 00 05 00 00 00 05 44";
    QTest::addRow("ready") << GameCall([](GameService& g) { g.ready(7, 42); })
                           << Call([](ConnectionManager& cm) { cm.ready(7, 42); })
                           << "00 00 00 1A 64 00 00 00 07 00 00 00 2A 00 00 00 09 00 00 00 09 41 00 00 00 2A";
    QTest::addRow("reactivate, no player") << GameCall([](GameService& g) { g.reactivate_table(7); })
                                           << Call([](ConnectionManager& cm) { cm.reactivate_table(7); })
                                           << "00 00 00 16 64 00 00 00 07 FF FF FF FF 00 00 00 05 00 00 00 05 40";
    QTest::addRow("another table and player")
        << GameCall([](GameService& g) { g.discard_tile(0x01020304, 9, tile(41)); })
        << Call([](ConnectionManager& cm) { cm.discard_tile(0x01020304, 9, tile(41)); })
        << "00 00 00 17 64 01 02 03 04 00 00 00 09 00 00 00 06 00 00 00 06 43 29";
}

void TestRequests::gameRequestsThroughTheService()
{
    QFETCH(GameCall, viaService);
    QFETCH(Call, viaManager);
    QFETCH(QString, bytes);

    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    logIn(cm, 42);
    const std::vector<std::uint8_t> expected = concat(hex(bytes.toLatin1().constData()), hex(markerHex));

    // cm.game() returns the game service, whose calls must write the same bytes as the manager's
    // slot of the same name.
    viaService(cm.game());
    sendMarker(cm);
    QVERIFY(tap.waitForTail(hex(markerHex)));
    MJ_COMPARE_BYTES(tap.bytes(), expected);

    // Clearing the tap makes the second capture hold only the manager's request and its marker.
    tap.clear();
    viaManager(cm);
    sendMarker(cm);
    QVERIFY(tap.waitForTail(hex(markerHex)));
    MJ_COMPARE_BYTES(tap.bytes(), expected);
}

void TestRequests::malformedLobbyPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("subscribe");
    QTest::addColumn<QString>("warning"); // the start of the warning

    // Without a slash there is no game id to split off; with one, the part before it must parse as
    // an integer, so letters, an empty part and 1x are all refused.
    QTest::addRow("no slash, subscribe") << "Regular" << true << "cm:not sent: invalid path in subscribe";
    QTest::addRow("no slash, unsubscribe") << "Regular" << false << "cm:not sent: invalid path in unsubscribe";
    QTest::addRow("letters, subscribe") << "abc/Regular" << true
                                        << "cm:not sent: path game-id part not an integer in subscribe";
    QTest::addRow("empty game id") << "/Regular" << true
                                   << "cm:not sent: path game-id part not an integer in subscribe";
    QTest::addRow("number and letters, unsubscribe")
        << "1x/Regular" << false << "cm:not sent: path game-id part not an integer in unsubscribe";
    // Paths too long for the string's length field: the packet cannot be written.
    QTest::addRow("overlong path, subscribe")
        << QStringLiteral("101/") + QString(70000, QLatin1Char('p')) << true << "cm:not sent: lobby_subscribe_packet";
    // The same 70000 characters, past the 65535 a two-byte length can count, fail for unsubscribe,
    // whose warning names that packet.
    QTest::addRow("overlong path, unsubscribe") << QStringLiteral("101/") + QString(70000, QLatin1Char('p')) << false
                                                << "cm:not sent: lobby_unsubscribe_packet";
}

// A path that cannot be sent is logged and nothing is sent; the slot never throws into
// the signal that called it.
void TestRequests::malformedLobbyPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, subscribe);
    QFETCH(QString, warning);

    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    // The pattern is anchored at the start and escaped, so the warning only has to begin with the
    // given text and its characters match literally.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(warning)));
    // errorOf returns an empty string only if the slot did not throw.
    QCOMPARE(errorOf([&] {
        if (subscribe)
            cm.lobby_table_subscribe(path);
        else
            cm.lobby_table_unsubscribe(path);
    }),
        QString());
    sendMarker(cm);
    QVERIFY(tap.waitForTail(hex(markerHex)));
    // Only the marker reached the socket, so the refused request wrote no bytes.
    MJ_COMPARE_BYTES(tap.bytes(), hex(markerHex));
    // The problem was logged, not reported through exceptionCaught.
    QCOMPARE(failures.count(), 0);
}

void TestRequests::throttledUntilAnswered_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("response");

    // Each row pairs a request with a response for the same table; watch accepted and watch denied
    // differ only in the final byte, and both must free the throttle.
    QTest::addRow("watch, accepted") << Call([](ConnectionManager& cm) { cm.watch_table(2001); })
                                     << "00 00 00 09 20 00 00 07 D1"
                                     << "00 00 00 0A 21 00 00 07 D1 00";
    QTest::addRow("watch, denied") << Call([](ConnectionManager& cm) { cm.watch_table(2002); })
                                   << "00 00 00 09 20 00 00 07 D2"
                                   << "00 00 00 0A 21 00 00 07 D2 02";
    QTest::addRow("join, accepted") << Call([](ConnectionManager& cm) { cm.join_table(2003); })
                                    << "00 00 00 0E 1E 00 00 07 D3 FF 00 00 00 00"
                                    << "00 00 00 0F 1F 00 00 07 D3 01 00 00 00 00 00";
    QTest::addRow("join, failed") << Call([](ConnectionManager& cm) { cm.join_table(2004); })
                                  << "00 00 00 0E 1E 00 00 07 D4 FF 00 00 00 00"
                                  << "00 00 00 0F 1F 00 00 07 D4 FF 01 00 00 00 02";
    QTest::addRow("leave, failed") << Call([](ConnectionManager& cm) { cm.leave_table(2005); })
                                   << "00 00 00 09 24 00 00 07 D5"
                                   << "00 00 00 0E 25 00 00 07 D5 01 00 00 00 00";
    QTest::addRow("unwatch, failed") << Call([](ConnectionManager& cm) { cm.unwatch_table(2006); })
                                     << "00 00 00 09 22 00 00 07 D6"
                                     << "00 00 00 0A 23 00 00 07 D6 01";
}

void TestRequests::throttledUntilAnswered()
{
    QFETCH(Call, call);
    QFETCH(QString, request);
    QFETCH(QString, response);

    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    const auto requestBytes = hex(request.toLatin1().constData());

    // A repeat before the answer is dropped.
    call(cm);
    call(cm);
    sendMarker(cm);
    QVERIFY(tap.waitForTail(hex(markerHex)));
    // Only one copy of the request precedes the marker.
    MJ_COMPARE_BYTES(tap.bytes(), concat(requestBytes, hex(markerHex)));

    // The answer, whatever it says, frees the request at once.
    tap.clear();
    // The response goes in through onMessage like socket input; the repeated call must then write
    // the request again.
    cm.onMessage(received(hex(response.toLatin1().constData())));
    call(cm);
    sendMarker(cm);
    QVERIFY(tap.waitForTail(hex(markerHex)));
    MJ_COMPARE_BYTES(tap.bytes(), concat(requestBytes, hex(markerHex)));
    // No response, not even a denial or failure code, raises exceptionCaught.
    QCOMPARE(failures.count(), 0);
}

void TestRequests::throttleKeepsClassesApart()
{
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    // Watch and join on table 2100 are different classes, so both go out, and 2101 is another
    // table.
    cm.watch_table(2100);
    cm.join_table(2100);
    cm.watch_table(2101);
    // An answer for another table frees nothing.
    cm.onMessage(received(hex("00 00 00 0A 21 00 00 08 35 00")));
    // The answer was for 2101 (08 35), so the watch on 2100 (08 34) is still throttled and is
    // absent from the capture.
    cm.watch_table(2100);
    sendMarker(cm);
    QVERIFY(tap.waitForTail(hex(markerHex)));
    MJ_COMPARE_BYTES(tap.bytes(),
        hex("00 00 00 09 20 00 00 08 34"
            "00 00 00 0E 1E 00 00 08 34 FF 00 00 00 00"
            "00 00 00 09 20 00 00 08 35"
            "00 00 00 09 26 7F FF FF FF"));
}

void TestRequests::filterJoinAndCancel()
{
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));

    // The first number of this manager's registry.
    const int seq = cm.filter_join(QStringLiteral("/"));
    QCOMPARE(seq, 1);
    // The join is recorded under its number with class 170 until an answer takes it.
    QVERIFY(cm.filterJoinRequests().contains(1));

    // A cancel before the join's answer is logged, sends nothing and leaves the join waiting.
    QTest::ignoreMessage(QtWarningMsg, "cm:cancel of filtered join 1 before its answer: not sent");
    cm.cancel_filter_join(seq);
    QVERIFY(cm.filterJoinRequests().contains(seq));

    // Once the answer has taken the join's number, the cancel goes out under it.
    QCOMPARE(cm.filterJoinRequests().take(seq), 170);
    // After take removes the join, cancel_filter_join records number 1 again with class 172 and
    // writes the cancel frame under it.
    cm.cancel_filter_join(seq);
    QCOMPARE(cm.filterJoinRequests().take(seq), 172);

    // The next join gets number 2: numbers are not reused after a take.
    QCOMPARE(cm.filter_join(QStringLiteral("101/Regular/Café")), 2);
    QCOMPARE(cm.filterJoinRequests().take(2), 170);

    sendMarker(cm);
    QVERIFY(tap.waitForTail(hex(markerHex)));
    // Paths carry a two-byte length: / is 00 01 2F and 101/Regular/Café is 16 = 0x10 bytes with é
    // as E9; the cancel refused earlier left no bytes.
    MJ_COMPARE_BYTES(tap.bytes(),
        hex("00 00 00 14 AA 00 00 00 01 00 00 00 65 00 01 2F 00 00 00 00"
            "00 00 00 09 AC 00 00 00 01"
            "00 00 00 23 AA 00 00 00 02 00 00 00 65 00 10 31 30 31 2F 52 65 67 75 6C 61 72 2F 43 61 66 E9"
            " 00 00 00 00"
            "00 00 00 09 26 7F FF FF FF"));
}

void TestRequests::playersOnlineQuery()
{
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));

    // Each query returns the next number of serviceRequests, 1 to 3, recorded under class 91 until
    // taken.
    QCOMPARE(cm.query_players_online(10, { 5 }), 1);
    QCOMPARE(cm.query_players_online(10), 2);
    QCOMPARE(cm.query_players_online(), 3);
    for (int seq = 1; seq <= 3; ++seq)
        QCOMPARE(cm.serviceRequests().take(seq), 91);

    const char* const serviceId = "00 32 63 6F 6D 2E 50 65 6C 6F 72 76 61 6E 65 2E 6D 61 68 6A 6F 6E 67 2E 73 65 72"
                                  " 76 65 72 69 6E 66 6F 2E 53 65 72 76 65 72 49 6E 66 6F 53 65 72 76 69 63 65";
    // query_players_online(10, { 5 }) writes its list first, count 1 and id 5, then 10; without a
    // list the count is 0, and with no arguments FF FF FF FF stands where 10 was. The one-entry
    // list makes the first frame four bytes longer, 0x57 against 0x53.
    const QString expected = QStringLiteral("00 00 00 57 65 FF FF FF FF 00 00 00 01 %1 01 00 00 00 11"
                                            " 00 00 00 11 5B 00 00 00 01 00 00 00 05 00 00 00 0A"
                                            "00 00 00 53 65 FF FF FF FF 00 00 00 02 %1 01 00 00 00 0D"
                                            " 00 00 00 0D 5B 00 00 00 00 00 00 00 0A"
                                            "00 00 00 53 65 FF FF FF FF 00 00 00 03 %1 01 00 00 00 0D"
                                            " 00 00 00 0D 5B 00 00 00 00 FF FF FF FF")
                                 .arg(QLatin1String(serviceId));
    sendMarker(cm);
    QVERIFY(tap.waitForTail(hex(markerHex)));
    MJ_COMPARE_BYTES(tap.bytes(), concat(hex(expected.toLatin1().constData()), hex(markerHex)));
}

void TestRequests::playerNameAsksOncePerPlayer()
{
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));

    // Until the name is known, playerName gives player- followed by the id, and the three calls
    // send one request.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(cm.playerName(9), QStringLiteral("player-9"));
    // With false the call returns an empty string instead of that placeholder.
    QCOMPARE(cm.playerName(9, false), QString());
    QCOMPARE(cm.playerName(11, false), QString());
    // The answer settles the request; the name is known from then on.
    cm.onMessage(received(styx::encode(styx::player_info_packet { 9, "Ann", {} })));
    QCOMPARE(cm.playerName(9), QStringLiteral("Ann"));
    // 11 is still unanswered, so it keeps the placeholder.
    QCOMPARE(cm.playerName(11), QStringLiteral("player-11"));

    sendMarker(cm);
    QVERIFY(tap.waitForTail(hex(markerHex)));
    // One request for 9 and one for 11 went out, however often each name was asked for.
    MJ_COMPARE_BYTES(
        tap.bytes(), hex("00 00 00 09 10 00 00 00 09 00 00 00 09 10 00 00 00 0B 00 00 00 09 26 7F FF FF FF"));
}

// A name asked for on a connection that drops before the answer is asked for again on
// the next connection: the answer cannot come on the old one.
void TestRequests::playerNameIsAskedAgainOnANewConnection()
{
    fakeserver::ScriptedServer server;
    // Returns an empty string for a request about 77, and otherwise a description of the mismatch.
    const auto askedFor77 = [](const styx::player_info_request_packet& p) {
        return p.playerId == 77 ? QString() : QStringLiteral("asked for %1").arg(p.playerId);
    };
    mjtest::scriptLogin(server, 42);
    server.expectRecord<styx::player_info_request_packet>(askedFor77);
    // The script drops the connection right after the first request, before any answer can be
    // sent.
    server.closeConnection();
    // On the second connection the version packets are answered with packets echoing the game and
    // partner ids, so the version check can complete again.
    server.expectRecord<styx::platform_version_packet>({}, [](const styx::platform_version_packet& p) {
        return std::vector<message_t> { styx::encode(styx::platform_version_packet { p.gameId, p.partnerId, 6523 }) };
    });
    server.expectRecord<styx::game_version_packet>({}, [](const styx::game_version_packet& p) {
        return std::vector<message_t> { styx::encode(styx::game_version_packet { p.gameId, p.partnerId, "3204" }) };
    });
    // The second request for 77 must come on the new connection, after only the version exchange.
    server.expectRecord<styx::player_info_request_packet>(askedFor77);
    QVERIFY(server.start());

    ConnectionManager cm(false);
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
    QSignalSpy disconnects(&cm, &ConnectionManager::disconnected);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // The QTRY macros spin the event loop until the condition holds or a timeout passes, letting
    // the socket traffic happen.
    cm.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    QTRY_COMPARE(versions.count(), 1);
    cm.login(QStringLiteral("Me"), QStringLiteral("secret"));
    QTRY_COMPARE(logins.count(), 1);

    // Asked once, however often the name is wanted; the connection drops before the answer.
    QCOMPARE(cm.playerName(77), QStringLiteral("player-77"));
    QCOMPARE(cm.playerName(77), QStringLiteral("player-77"));
    QTRY_COMPARE(disconnects.count(), 1);

    // connectToServer opens the second connection, and a second versionCheckComplete marks it
    // ready.
    cm.connectToServer();
    QTRY_COMPARE(versions.count(), 2);
    // The earlier request was lost with its connection, so this call sends it anew.
    QCOMPARE(cm.playerName(77), QStringLiteral("player-77"));
    QTRY_VERIFY(server.scriptDone());
    QCOMPARE(server.failures(), QStringList {});
    // Exactly two requests for the name arrived, one on each of the two connections.
    const auto requests = server.receivedOfClass(styx::player_info_request_packet::class_id);
    QCOMPARE(requests.size(), std::size_t(2));
    QCOMPARE(server.connectionCount(), 2);
    QCOMPARE(failures.count(), 0);
}

// Two managers in one process share no request state: neither the table throttle nor
// the numbers of outstanding requests.
void TestRequests::managersKeepTheirOwnRequests()
{
    ConnectionManager first(false);
    ConnectionManager second(false);
    QSignalSpy firstFailures(&first, &ConnectionManager::exceptionCaught);
    QSignalSpy secondFailures(&second, &ConnectionManager::exceptionCaught);
    QSignalSpy firstOnline(&first, &ConnectionManager::playersOnline);
    mjtest::WireTap firstTap;
    mjtest::WireTap secondTap;
    QVERIFY(firstTap.attach(first));
    QVERIFY(secondTap.attach(second));

    // The same table, throttled on the first manager only.
    first.watch_table(2200);
    // Only the first manager warns about the repeat; the second manager's watch of the same table
    // is its first.
    QTest::ignoreMessage(QtWarningMsg, "Request 32 already issued for table 2200");
    first.watch_table(2200);
    second.watch_table(2200);
    sendMarker(first);
    sendMarker(second);
    QVERIFY(firstTap.waitForTail(hex(markerHex)));
    QVERIFY(secondTap.waitForTail(hex(markerHex)));
    // 2200 is 0x898, written the same on both sockets.
    const auto watch = hex("00 00 00 09 20 00 00 08 98");
    MJ_COMPARE_BYTES(firstTap.bytes(), concat(watch, hex(markerHex)));
    MJ_COMPARE_BYTES(secondTap.bytes(), concat(watch, hex(markerHex)));

    // Each numbers its own requests from 1.
    QCOMPARE(first.query_players_online(), 1);
    QCOMPARE(first.filter_join(QStringLiteral("/")), 1);
    QVERIFY(first.serviceRequests().contains(1));
    QVERIFY(!second.serviceRequests().contains(1));
    QVERIFY(!second.filterJoinRequests().contains(1));

    // The answer to the first manager's request is unknown to the second.
    const auto answer = styx::encode(styx::service_envelope {
        -1, 1, styx::service_ids::serverInfo, 1, styx::encode(styx::players_online { { 7 } }) });
    // The answer carries seq 1, the number the first manager's players-online query holds; the
    // second manager has nothing under it.
    second.onMessage(received(answer));
    // The second manager does not throw; it reports the unknown number through exceptionCaught,
    // naming its registry.
    QCOMPARE(secondFailures.count(), 1);
    QCOMPARE(secondFailures.first().at(0).value<std::string>(),
        std::string("non-existant request with seq 1 (\"service_requests\")"));
    first.onMessage(received(answer));
    // The first manager emits playersOnline and removes number 1 from serviceRequests, while its
    // filter join 1, in another registry, still waits with class 170.
    QCOMPARE(firstOnline.count(), 1);
    QVERIFY(!first.serviceRequests().contains(1));
    QCOMPARE(first.filterJoinRequests().take(1), 170);
    QCOMPARE(firstFailures.count(), 0);
}

MJ_TEST_MAIN_CORE(TestRequests)
#include "tst_requests.moc"
