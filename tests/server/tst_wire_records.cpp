/*
 * Checks the binary wire form of the records and packets exchanged with the server against hex
 * frames written out by hand. For records held in any_t, goldenRecords decodes a payload,
 * re-encodes the expected value to the identical frame, reads the same payload again as a tagged
 * value, and requires every shorter prefix to throw malformed_message. Top-level packets get the
 * same checks through frame_check closures built by matches, which keep each packet's static type.
 * everyTag runs each tag from 1 to 116 through the tagged reader and writer and through visit_tag.
 * The other tests pin down unknown tags, the tile code limit, any_t assignment and copying, the
 * reader's nesting limit and the refusal to write an empty value.
 */
#include "base/Errors.h"
#include "server/LobbyPackets.h"
#include "server/SessionPackets.h"
#include "server/TablePackets.h"
#include "server/Tags.h"
#include "support/TestEnv.h"
#include "support/WireTestUtil.h"

#include <QTest>

using mjtest::hex;
using namespace styx;

// Checks one top-level record against its frame: both directions and every cut.
using frame_check = std::function<void(const message_t& frame)>;

// Both types are stored in QTest data columns, which need them registered as Qt meta types.
// frame_check is a std::function so that each row can carry a check typed for its own packet.
Q_DECLARE_METATYPE(styx::any_t)
Q_DECLARE_METATYPE(frame_check)

namespace styx {

// QTest finds this overload by argument-dependent lookup, which is why it sits in namespace styx,
// and uses it to print any_t values when a QCOMPARE fails. QTest frees the returned string with
// delete[], so the text is copied with qstrdup.
char* toString(const any_t& v)
{
    QString text;
    // nospace() stops QDebug from putting spaces between streamed items, so the text holds only
    // what the any_t stream operator writes.
    QDebug(&text).nospace() << v;
    return qstrdup(text.toUtf8().constData());
}

}

namespace {

// Reads one tagged value from its bytes (tag first) as a field of a message.
any_t readTagged(const std::vector<std::uint8_t>& bytes, bool* atEnd = nullptr)
{
    // A single 0 byte goes first and the tagged bytes follow it, so message_reader meets them
    // where it expects a field. An empty input still leaves this one byte to read.
    message_t message { 0 };
    message.insert(message.end(), bytes.begin(), bytes.end());
    message_reader r(message);
    any_t value;
    readAnyValue(r, value);
    // atEnd reports whether the value used up every byte. Callers that pass it reject a row that
    // leaves bytes over after its value.
    if (atEnd)
        *atEnd = r.at_end();
    return value;
}

std::vector<std::uint8_t> writeTagged(const any_t& value)
{
    // Writes the value as the only field of a message and then drops the first five bytes of the
    // finished frame. What is left is the tag and what follows it, the form that readTagged takes
    // and that everyTag's rows are written in.
    message_writer w(0);
    writeAnyValue(w, value);
    const message_t frame = w.finish();
    return std::vector<std::uint8_t>(frame.begin() + 5, frame.end());
}

// A chain of lobby nodes `depth` levels deep, written field by field.
message_t lobbyChain(int depth)
{
    // Starts with the lobby_structure class id, and each loop pass appends one node. For depth 3
    // the first two nodes use the first pattern and the third uses the second, so the chain stops
    // after exactly depth levels.
    message_t bytes { lobby_structure::class_id };
    for (int level = 1; level <= depth; ++level) {
        const auto node = hex(level < depth ? "00 00 00 00 00 00 01" : "00 00 00 00 00 00 00");
        bytes.insert(bytes.end(), node.begin(), node.end());
    }
    return bytes;
}

// Same values as the start_hand golden row. The -1 and -5 check that signed fields keep their sign
// through encode and decode.
start_hand sampleStartHand()
{
    start_hand s;
    s.handId = 0x0102030405060708;
    s.seating = { 1, 2, 3, 4 };
    s.roundScores = { { 1, 100, -5 } };
    s.deadWallPosition = -1;
    s.doraTiles = { 4 };
    s.newRound = true;
    s.tableState = { 7, 1, 0, 2 };
    s.riichiSticks = 3;
    return s;
}

// Built to match the game_data golden row. fieldsOfGoldenRecords reads the same bytes with the
// typed decoder and checks several of these values one by one.
game_data sampleGameData()
{
    snapshot_player p;
    p.playerId = 7;
    p.tileCount = 13;
    p.melds = { { 1, 0, tile(32), 2, -1 } };
    p.bonusTiles = { 34 };
    p.riichiDiscardIndex = -1;
    p.wind = 2;
    p.score = 1000;
    p.roundScore = -10;
    p.ready = true;

    game_data g;
    g.handId = 5;
    g.players = { p };
    g.gameState = 3;
    g.currentTurn = { 7 };
    g.start = 0x10;
    g.end = 0x20;
    g.snapshotValue = -1;
    g.liveTiles = 70;
    g.deadWallTiles = 14;
    g.deadWallPosition = -1;
    g.deadWallTilesDealt = 2;
    g.doraTiles = { 5 };
    g.tableState = { 0, 0, 1, 0 };
    g.riichiSticks = 0;
    return g;
}

// payment is 0x100000005, or 4294967301, which needs more than 32 bits, so the round trip shows
// that the field is written in full. fieldsOfGoldenRecords checks it again after a typed decode.
hand_end sampleHandEnd()
{
    hand_result r;
    r.playerId = 7;
    r.handScore = 30;
    r.currentScore = 500;
    r.points = { { 8, 4 } };
    r.pointsTotal = 4;
    r.doubles = { { 51, -1 } };
    r.doublesTotal = 1;
    r.highlightedGroups = { { 1, { 32, 32, 32 } } };
    r.scoreType = 2;
    r.settlement = -3;
    r.payment = 0x100000005;

    hand_end h;
    h.handId = 1;
    h.results = { r };
    h.uraDoraTiles = { 1 };
    return h;
}

// Captures expected by value, so the closure outlives the data function that built it and each row
// holds everything its check needs.
template <class R> frame_check matches(const R& expected)
{
    return [expected](const message_t& frame) {
        // The frame is compared whole, and the check then splits off the payload itself. decode<R>
        // reads it through the packet's static type, not through the any_t path that goldenRecords
        // uses.
        MJ_COMPARE_BYTES(encode(expected), frame);
        const message_t payload = mjtest::payloadOf(frame);
        QCOMPARE(decode<R>(payload), expected);
        // Lengths run from 0 up to one short of the payload, so even an empty payload must be
        // refused and only the complete one decodes.
        for (std::size_t n = 0; n < payload.size(); ++n) {
            const message_t prefix(payload.begin(), payload.begin() + qsizetype(n));
            QVERIFY_THROWS_EXCEPTION(malformed_message, decode<R>(prefix));
        }
    };
}

// The first table holds a share and an int32 value and the second has an empty map, so a filled
// map and an empty one appear in the same frame.
prize_configuration samplePrizeConfiguration()
{
    keyed_value_table first { 1, { { 1, any_share { 500000 } }, { 2, any_int32 { 3 } } }, 3 };
    keyed_value_table second { 4, {}, 10 };
    return { { first, second } };
}

}

class TestWireRecords : public QObject {
    Q_OBJECT

private slots:
    void goldenRecords_data();
    void goldenRecords();
    void goldenTopLevelFrames_data();
    void goldenTopLevelFrames();
    void everyTag_data();
    void everyTag();
    void unknownTags_data();
    void unknownTags();
    void fieldsOfGoldenRecords();
    void tileCodesAreChecked();
    void anyAssignment();
    void anyCopyIsDeep();
    void visitTag();
    void depthCap();
    void emptyValueIsNotSent();
};

// Each row gives a whole frame as hex text and the any_t it must decode to. Changing a record's
// fields or their order makes its row fail until the bytes are updated to match.
void TestWireRecords::goldenRecords_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<any_t>("expected");

    QTest::addRow("tile_discarded") << "00 00 00 0A 2A 1B 00 00 00 07" << any_t(tile_discarded { tile(27), 7 });
    QTest::addRow("kong") << "00 00 00 0B 3B 21 02 00 00 00 09" << any_t(kong { tile(33), 2, 9 });
    // The vector holds -1, so a negative list element must come back unchanged.
    QTest::addRow("tiles_from_wall") << "00 00 00 0C 1F 00 00 00 02 00 FF 01"
                                     << any_t(tiles_from_wall { { 0, -1 }, true });
    QTest::addRow("hidden_tiles_from_wall")
        << "00 00 00 0B 25 FF 00 00 00 00 2A" << any_t(hidden_tiles_from_wall { -1, false, 42 });
    QTest::addRow("waiting_for") << "00 00 00 22 23 01 00 00 00 00 00 00 05 DC 00 00 00 00 00 00 07 D0"
                                    " 00 00 00 02 00 00 00 03 00 00 00 04"
                                 << any_t(waiting_for { 1, 1500, 2000, { 3, 4 } });
    // Two suggestions in one list check that the elements are written and read back in their
    // order.
    QTest::addRow("concealed_meld_suggestion")
        << "00 00 00 1D 21 00 00 00 02 01 1F 00 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01"
        << any_t(concealed_meld_suggestion { { { 1, tile(31) }, { 0, tile(6) } }, 0, 1 });
    // Adjacent string literals are joined by the compiler, so the split pieces only group the
    // bytes for reading.
    QTest::addRow("start_hand") << "00 00 00 3C 28 01 02 03 04 05 06 07 08"
                                   " 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04"
                                   " 00 00 00 01 00 00 00 01 00 00 00 64 FF FF FF FB"
                                   " FF"
                                   " 00 00 00 01 04"
                                   " 01"
                                   " 00 00 00 07 01 00 02"
                                   " 03"
                                << any_t(sampleStartHand());
    QTest::addRow("game_data") << "00 00 00 71 2F"
                                  " 00 00 00 00 00 00 00 05"
                                  " 00 00 00 01"
                                  " 00 00 00 07"
                                  " 0D"
                                  " 00 00 00 01 01 00 20 00 00 00 02 FF"
                                  " 00 00 00 01 22"
                                  " 00 00 00 00"
                                  " FF FF"
                                  " 02"
                                  " 00 00 03 E8"
                                  " FF FF FF F6"
                                  " 01"
                                  " 00 00 00 00 00 00 00 00"
                                  " 03"
                                  " 00 00 00 01 00 00 00 07"
                                  " 00 00 00 00 00 00 00 10"
                                  " 00 00 00 00 00 00 00 20"
                                  " FF FF FF FF"
                                  " 00 46 00 0E FF FF 00 02"
                                  " 00 00 00 01 05"
                                  " 00 00 00 00 00 01 00"
                                  " 00"
                               << any_t(sampleGameData());
    QTest::addRow("hand_end") << "00 00 00 6A 29"
                                 " 00 00 00 00 00 00 00 01"
                                 " 00 00 00 01"
                                 " 00 00 00 07 00 00 00 1E 00 00 01 F4 00 00 00 00"
                                 " 00 00 00 01 08 00 00 00 04"
                                 " 00 00 00 04"
                                 " 00 00 00 01 33 FF FF"
                                 " 00 00 00 01"
                                 " 00 00 00 00"
                                 " 00 00 00 00"
                                 " 00 00 00 00"
                                 " 00 00 00 01 01 00 00 00 03 20 20 20"
                                 " 02"
                                 " FF FF FF FD"
                                 " 00 00 00 01 00 00 00 05"
                                 " 00 00 00 00"
                                 " 00 00 00 01 01"
                                 " 00 00 00"
                              << any_t(sampleHandEnd());
    // The arguments are tagged values themselves, so this row also checks any_t values nested
    // inside a record.
    QTest::addRow("error_response") << "00 00 00 13 5E 08 00 00 00 02 01 00 01 78 02 00 00 00 05"
                                    << any_t(error_response { 8, { any_string { "x" }, any_int32 { 5 } } });
    QTest::addRow("prize_configuration") << "00 00 00 33 4D 00 00 00 02"
                                            " 00 00 00 01 00 00 00 02"
                                            " 00 00 00 01 1C 00 07 A1 20"
                                            " 00 00 00 02 02 00 00 00 03"
                                            " 00 00 00 03"
                                            " 00 00 00 04 00 00 00 00 00 00 00 0A"
                                         << any_t(samplePrizeConfiguration());
    // Groups starting at 4 and 9; the first with keys 1 and 2 up to place 3, the second with
    // a string value that carries no share.
    QTest::addRow("prize_configuration with two groups")
        << "00 00 00 3B 4D 00 00 00 02"
           " 00 00 00 04 00 00 00 02 00 00 00 01 1C 00 00 00 0A 00 00 00 02 1C 00 00 00 05 00 00 00 03"
           " 00 00 00 09 00 00 00 01 00 00 00 01 01 00 01 78 00 00 00 0C"
        << any_t(
               prize_configuration { { keyed_value_table { 4, { { 1, any_share { 10 } }, { 2, any_share { 5 } } }, 3 },
                   keyed_value_table { 9, { { 1, any_string { "x" } } }, 12 } } });
    // A record that contains a record of its own type; depthCap builds deeper chains of this same
    // type.
    QTest::addRow("lobby_structure") << "00 00 00 15 72 00 01 2F 01 00 00 00 01 00 01 61 00 00 00 00 00"
                                     << any_t(lobby_structure { "/", 1, { lobby_structure { "a", 0, {} } } });
    QTest::addRow("sub_pages") << "00 00 00 1C 65 01 00 00 00 01 00 07 64 65 70 6F 73 69 74 00 07 44 65 70 6F 73 69 74"
                               << any_t(sub_pages { 1, { { "deposit", "Deposit" } } });
    QTest::addRow("extended_register_response")
        << "00 00 00 0B 4E 00 00 00 02 00 02" << any_t(extended_register_response { { 0, 2 } });
    QTest::addRow("tournament_ranking_list")
        << "00 00 00 22 4A 00 00 00 01 00 00 00 07 00 02 42 6F 00 00 00 0A FF FF FF FE 00 00 00 00 00 00 03 E8 01"
        << any_t(tournament_ranking_list { { { 7, "Bo", 10, -2, 1000, 1 } } });
    // A record with no fields, so its payload is the tag alone and the prefix loop tries only the
    // empty payload.
    QTest::addRow("server_probe") << "00 00 00 05 1E" << any_t(server_probe {});
    QTest::addRow("coming_events") << "00 00 00 12 6B 00 00 00 01 00 00 00 00 00 00 00 05 DC"
                                   << any_t(coming_events { { { 0, 1500 } } });
    QTest::addRow("private_player_data") << "00 00 00 0D 30 00 00 00 02 01 02 01 00"
                                         << any_t(private_player_data { { 1, 2 }, true, false });
    QTest::addRow("system_info_map") << "00 00 00 14 74 00 00 00 01 00 02 6F 73 00 05 6C 69 6E 75 78"
                                     << any_t(system_info_map { { { "os", "linux" } } });
    // The second field is an empty string, which still has its place in the frame and must read
    // back as empty.
    QTest::addRow("register_user_request") << "00 00 00 16 5C 00 00 00 03 00 00 00 01 75 00 01 70 00 03 65 40 78"
                                           << any_t(register_user_request { 3, "", "u", "p", "e@x" });

    // The game calls of the client, as their slots write them: kong {t, 0, player}, riichi
    // {t, player, 0}, pass {player, autopass}.
    QTest::addRow("chow call") << "00 00 00 0A 39 03 00 00 00 2A" << any_t(chow { tile(3), 42 });
    QTest::addRow("kong call") << "00 00 00 0B 3B 05 00 00 00 00 2A" << any_t(kong { tile(5), 0, 42 });
    QTest::addRow("riichi call") << "00 00 00 0E 3D 05 00 00 00 2A 00 00 00 00" << any_t(riichi { tile(5), 42, 0 });
    QTest::addRow("pass") << "00 00 00 0A 3F 00 00 00 2A 00" << any_t(pass { 42, false });
    // Differs from the pass row above only in its last byte, the second field being true here.
    QTest::addRow("autopass") << "00 00 00 0A 3F 00 00 00 2A 01" << any_t(pass { 42, true });
    QTest::addRow("reactivate") << "00 00 00 05 40" << any_t(reactivate {});
    QTest::addRow("probe_reply") << "00 00 00 05 42" << any_t(probe_reply {});
    QTest::addRow("discard") << "00 00 00 06 43 1B" << any_t(discard { tile(27) });
    QTest::addRow("ranking_list_request") << "00 00 00 05 45" << any_t(ranking_list_request {});

    // Game packets of the server, one of each field layout.
    QTest::addRow("record_15") << "00 00 00 11 0F 00 00 00 01 00 00 00 02 00 00 00 03" << any_t(record_15 { 1, 2, 3 });
    QTest::addRow("client_error") << "00 00 00 0A 1D 00 03 62 61 64" << any_t(client_error { "bad" });
    QTest::addRow("tile_from_wall, dead wall") << "00 00 00 07 20 0C 01" << any_t(tile_from_wall { tile(12), true });
    QTest::addRow("player_should_act") << "00 00 00 19 22 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02"
                                       << any_t(player_should_act { 7, 1, 2 });
    QTest::addRow("declare_bonus") << "00 00 00 0F 26 00 00 00 02 22 26 00 00 00 07"
                                   << any_t(declare_bonus { { 34, 38 }, 7 });
    QTest::addRow("meld_suggestion without offers")
        << "00 00 00 19 2B 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02"
        << any_t(meld_suggestion { {}, 1, 2 });
    QTest::addRow("furiten") << "00 00 00 06 31 01" << any_t(furiten { true });
    QTest::addRow("are_you_ready") << "00 00 00 15 33 00 00 00 00 00 00 05 DC 00 00 00 00 00 00 07 D0"
                                   << any_t(are_you_ready { 1500, 2000 });
    QTest::addRow("mahjong_declared") << "00 00 00 09 37 00 00 00 07" << any_t(mahjong_declared { 7 });
    QTest::addRow("kan_dora") << "00 00 00 0A 38 00 00 00 0C 1F" << any_t(kan_dora { 12, tile(31) });

    // Tournament packets.
    QTest::addRow("end_of_tournament_round")
        << "00 00 00 1A 49 01 00 00 00 07 00 00 00 01 00 00 00 2A 00 00 00 0A FF FF FF FE"
        << any_t(end_of_tournament_round { true, 7, { { 42, 10, -2 } } });
    QTest::addRow("leave_tournament_response") << "00 00 00 06 4B 02" << any_t(leave_tournament_response { 2 });
    QTest::addRow("discarded_from_tournament")
        << "00 00 00 0A 4C 00 00 00 0C 01" << any_t(discarded_from_tournament { 12, 1 });

    // Service requests and answers.
    QTest::addRow("player_message") << "00 00 00 1F 16 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 04"
                                       " 00 00 00 01 02 00 00 00 05"
                                    << any_t(player_message { 1, 2, 4, { any_int32 { 5 } } });
    QTest::addRow("change_password_request") << "00 00 00 09 51 00 02 70 77" << any_t(change_password_request { "pw" });
    QTest::addRow("query_screenname_response")
        << "00 00 00 12 54 00 03 42 6F 62 00 00 00 11 00 00 00 03" << any_t(query_screenname_response { "Bob", 17, 3 });
    QTest::addRow("highscore_request") << "00 00 00 05 55" << any_t(highscore_request {});
    QTest::addRow("sub_pages_request") << "00 00 00 0E 58 01 00 00 00 03 00 02 65 6E"
                                       << any_t(sub_pages_request { 1, 3, "en" });
    QTest::addRow("web_page_request") << "00 00 00 13 59 06 00 00 00 03 00 03 66 61 71 00 02 65 6E"
                                      << any_t(web_page_request { 6, 3, "faq", "en" });
    // A negative scalar next to a one-element list, both of which must round-trip.
    QTest::addRow("players_online_request")
        << "00 00 00 11 5B 00 00 00 01 00 00 00 05 FF FF FF FF" << any_t(players_online_request { { 5 }, -1 });
    QTest::addRow("ok_response") << "00 00 00 05 5D" << any_t(ok_response {});
    QTest::addRow("account_balance")
        << "00 00 00 1D 5F 00 00 00 00 00 00 00 01 FF FF FF FF FF FF FF FE 00 00 00 00 00 00 00 03"
        << any_t(account_balance { 1, -2, 3 });
    QTest::addRow("highscore_list") << "00 00 00 19 60 00 00 00 01 00 00 00 07 00 02 41 6C 00 00 00 00 00 00 03 E8"
                                    << any_t(highscore_list { { { 7, "Al", 1000 } } });
    QTest::addRow("new_player_registered") << "00 00 00 06 61 01" << any_t(new_player_registered { true });
    // The u8 flags keep the byte the server sent: re-encoding gives it back, not a 0 or 1.
    for (const int flag : { 0, 2, 255 }) {
        // Gives two uppercase hex digits, as the frame text uses: 0 gives 00, 2 gives 02 and 255
        // gives FF. The string is spliced into the frames below.
        const QString byte = QStringLiteral("%1").arg(flag, 2, 16, QLatin1Char('0')).toUpper();
        end_of_tournament_round round { {}, 7, { { 42, 10, -2 } } };
        round.lastRound = std::uint8_t(flag);
        QTest::addRow("end_of_tournament_round, last-round byte %d", flag)
            << "00 00 00 1A 49 " + byte + " 00 00 00 07 00 00 00 01 00 00 00 2A 00 00 00 0A FF FF FF FE"
            << any_t(round);
        new_player_registered registered {};
        registered.active = std::uint8_t(flag);
        QTest::addRow("new_player_registered, active byte %d", flag) << "00 00 00 06 61 " + byte << any_t(registered);
    }
    QTest::addRow("current_time") << "00 00 00 0D 62 00 00 01 8D F9 E2 B2 7B" << any_t(current_time { 1709294400123 });
    QTest::addRow("client_config") << "00 00 00 12 63 00 03 78 3A 31 00 01 63 00 00 00 01 73"
                                   << any_t(client_config { "x:1", "c", "", "s" });
    QTest::addRow("web_page") << "00 00 00 09 66 06 00 01 68" << any_t(web_page { 6, "h" });
    QTest::addRow("lobby_paths") << "00 00 00 10 67 00 00 00 02 00 02 2F 61 00 01 62"
                                 << any_t(lobby_paths { { "/a", "b" } });
    QTest::addRow("players_online") << "00 00 00 11 68 00 00 00 02 00 00 00 05 00 00 00 06"
                                    << any_t(players_online { { 5, 6 } });
    QTest::addRow("localized_table_names_request") << "00 00 00 12 6C 00 02 64 65 00 00 00 01 00 03 2F 52 2F"
                                                   << any_t(localized_table_names_request { "de", { "/R/" } });
    QTest::addRow("localized_table_names")
        << "00 00 00 19 6D 00 02 64 65 00 00 00 01 00 03 2F 52 2F 00 04 48 61 75 73 01"
        << any_t(localized_table_names { "de", { { "/R/", "Haus", 1 } } });
    QTest::addRow("lobby_summary") << "00 00 00 15 6F 00 00 00 0A 00 00 00 01 00 00 00 07 00 00 00 03"
                                   << any_t(lobby_summary { 10, { 7 }, 3 });
}

// Runs four checks on each golden row: decode, byte-exact encode, a read as a tagged value, and
// refusal of every truncated payload.
void TestWireRecords::goldenRecords()
{
    QFETCH(QString, frame);
    QFETCH(any_t, expected);
    // The frame text is plain ASCII hex, so the Latin-1 conversion keeps it byte for byte.
    const message_t bytes = hex(frame.toLatin1().constData());
    // decode_inner takes the payload that payloadOf takes out of the frame, while the output of
    // encode_inner is compared against the whole frame.
    const message_t payload = mjtest::payloadOf(bytes);

    QCOMPARE(decode_inner(payload), expected);
    MJ_COMPARE_BYTES(encode_inner(expected), bytes);
    // The same bytes as a tagged value: the tag is the class id.
    bool atEnd = false;
    QCOMPARE(readTagged(payload, &atEnd), expected);
    // No bytes may remain after the value, so a row whose payload is longer than its record fails
    // here.
    QVERIFY(atEnd);

    // The empty prefix is included, and every prefix must throw malformed_message instead of
    // giving a partial record.
    for (std::size_t n = 0; n < payload.size(); ++n) {
        const message_t prefix(payload.begin(), payload.begin() + qsizetype(n));
        QVERIFY_THROWS_EXCEPTION(malformed_message, decode_inner(prefix));
    }
}

// Rows carry a closure from matches instead of an any_t, because these packets are decoded through
// their own types.
void TestWireRecords::goldenTopLevelFrames_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<frame_check>("check");

    // Session packets, written from their field tables.
    QTest::addRow("platform version") << "00 00 00 11 00 00 00 00 65 00 00 00 03 00 00 19 7B"
                                      << matches(platform_version_packet { 101, 3, 6523 });
    QTest::addRow("game version") << "00 00 00 13 01 00 00 00 65 00 00 00 03 00 04 33 32 30 34"
                                  << matches(game_version_packet { 101, 3, "3204" });
    QTest::addRow("bad packet") << "00 00 00 07 03 FD 07" << matches(bad_packet { -3, 7 });
    QTest::addRow("system message") << "00 00 00 19 04 00 00 00 02 00 00 00 01 00 02 68 69 00 00 00 01 00 00 00 09"
                                    << matches(system_message_packet { 2, 1, "hi", { 9 } });
    QTest::addRow("ping") << "00 00 00 09 07 00 00 00 4D" << matches(ping_packet { 77 });
    QTest::addRow("login") << "00 00 00 17 0A 00 03 5A 6F EB 00 03 70 C3 A4 00 00 00 03 00 00 00 00"
                           << matches(login_packet { "Zo\xeb", "p\xc3\xa4", 3, {} });
    QTest::addRow("login response") << "00 00 00 1A 0B 00 02 41 6C 00 00 00 2A 00 00 00 00 01 00 00 00 00 00 02 74 6B"
                                    << matches(login_response_packet { "Al", 42, 0, 1, "", { 't', 'k' } });
    QTest::addRow("quit") << "00 00 00 06 0C 01" << matches(quit_packet { 1 });
    // Holds one parameter of each kind, built by make_int32_param and make_string_param, the
    // second with an empty string value.
    QTest::addRow("player info") << "00 00 00 2B 0D 00 00 00 05 00 02 42 6F 00 00 00 02"
                                    " 00 05 53 50 45 45 44 01 00 00 00 04 00 00 00 05"
                                    " 00 01 4E 00 00 00 00 02 00 00"
                                 << matches(player_info_packet {
                                        5, "Bo", { make_int32_param("SPEED", 5), make_string_param("N", "") } });
    QTest::addRow("forced logout") << "00 00 00 0E 0E 00 00 00 00 00 03 62 79 65"
                                   << matches(forced_logout_packet { 0, "bye" });
    QTest::addRow("player information request")
        << "00 00 00 09 10 00 00 00 09" << matches(player_info_request_packet { 9 });
    QTest::addRow("player query response") << "00 00 00 14 11 00 00 00 08 00 04 44 61 76 65 02 00 00 00 00"
                                           << matches(player_query_response_packet { 8, "Dave", 2, {} });

    // The four envelopes, each around a whole inner frame.
    QTest::addRow("table envelope") << "00 00 00 16 64 00 00 00 07 FF FF FF FF 00 00 00 05 00 00 00 05 1E"
                                    << matches(table_envelope { 7, -1, hex("00 00 00 05 1E") });
    QTest::addRow("service envelope")
        << "00 00 00 1B 65 FF FF FF FF 00 00 00 03 00 02 61 62 01 00 00 00 05 00 00 00 05 5D"
        << matches(service_envelope { -1, 3, "ab", 1, hex("00 00 00 05 5D") });
    QTest::addRow("local service envelope") << "00 00 00 13 67 00 00 00 04 00 00 00 06 00 00 00 06 61 01"
                                            << matches(local_service_envelope { 4, hex("00 00 00 06 61 01") });
    QTest::addRow("tournament envelope") << "00 00 00 17 68 00 00 00 0C 00 00 00 2A 00 00 00 06 00 00 00 06 4B 00"
                                         << matches(mtt_envelope { 12, 42, hex("00 00 00 06 4B 00") });

    // Requests of the table membership and the lobby, as their slots write them.
    QTest::addRow("join any seat") << "00 00 00 0E 1E 00 00 00 07 FF 00 00 00 00" << matches(join_packet { 7, -1, {} });
    QTest::addRow("watch") << "00 00 00 09 20 00 00 00 07" << matches(watch_packet { 7 });
    QTest::addRow("unwatch") << "00 00 00 09 22 00 00 01 00" << matches(unwatch_packet { 256 });
    QTest::addRow("leave") << "00 00 00 09 24 00 00 00 08" << matches(leave_packet { 8 });
    QTest::addRow("table seated query") << "00 00 00 09 26 00 00 00 09" << matches(table_seated_query_packet { 9 });
    QTest::addRow("invite nobody") << "00 00 00 0D 2A 00 00 00 07 00 00 00 00" << matches(invite_packet { 7, {} });
    // The list holds -2, so a negative entry inside a list is checked as well.
    QTest::addRow("invite two") << "00 00 00 15 2A 00 00 00 07 00 00 00 02 00 00 00 03 FF FF FF FE"
                                << matches(invite_packet { 7, { 3, -2 } });
    QTest::addRow("lobby table query") << "00 00 00 0F 8E 00 00 00 65 00 03 61 2F 62 00"
                                       << matches(lobby_table_query_packet { 101, "a/b", 0 });
    QTest::addRow("lobby subscribe") << "00 00 00 13 91 00 00 00 00 65 00 07 52 65 67 75 6C 61 72"
                                     << matches(lobby_subscribe_packet { 0, 101, "Regular" });
    QTest::addRow("lobby subscribe to an announced path")
        << "00 00 00 0E 91 01 00 00 00 66 00 02 2F 61" << matches(lobby_subscribe_packet { 1, 102, "/a" });
    QTest::addRow("lobby unsubscribe") << "00 00 00 0D 92 00 00 00 00 65 00 01 52"
                                       << matches(lobby_unsubscribe_packet { 0, 101, "R" });
    QTest::addRow("filtered join") << "00 00 00 27 AA 00 00 00 01 00 00 00 65 00 01 2F 00 00 00 01"
                                      " 00 07 5F 53 45 41 54 45 44 01 00 00 00 04 00 00 00 01 03"
                                   << matches(
                                          filtered_join_packet { 1, 101, "/", { make_filter_param("_SEATED", 3, 1) } });
    // The same packet with no filter parameters, so the empty list sits next to the filled one
    // above.
    QTest::addRow("filtered join by address") << "00 00 00 14 AA 00 00 00 02 00 00 00 65 00 01 2F 00 00 00 00"
                                              << matches(filtered_join_packet { 2, 101, "/", {} });
    QTest::addRow("cancel filtered join") << "00 00 00 09 AC 00 00 00 01" << matches(cancel_filtered_join_packet { 1 });
    QTest::addRow("tournament register") << "00 00 00 0D CD 00 00 00 0C 00 00 00 00"
                                         << matches(tournament_register_packet { 12, {} });
    QTest::addRow("tournament unregister")
        << "00 00 00 09 CF 00 00 00 0C" << matches(tournament_unregister_packet { 12 });

    // Game calls in the table envelope; a reactivation names no player.
    QTest::addRow("pass in its envelope")
        << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3F 00 00 00 2A 00"
        << matches(table_envelope { 7, 42, hex("00 00 00 0A 3F 00 00 00 2A 00") });
    QTest::addRow("autopass in its envelope")
        << "00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 3F 00 00 00 2A 01"
        << matches(table_envelope { 7, 42, hex("00 00 00 0A 3F 00 00 00 2A 01") });
    QTest::addRow("reactivate in its envelope") << "00 00 00 16 64 00 00 00 07 FF FF FF FF 00 00 00 05 00 00 00 05 40"
                                                << matches(table_envelope { 7, -1, hex("00 00 00 05 40") });
    QTest::addRow("probe reply in its envelope") << "00 00 00 16 64 00 00 00 07 00 00 00 2A 00 00 00 05 00 00 00 05 42"
                                                 << matches(table_envelope { 7, 42, hex("00 00 00 05 42") });
    QTest::addRow("ranking list request in its envelope")
        << "00 00 00 16 68 00 00 00 0C 00 00 00 2A 00 00 00 05 00 00 00 05 45"
        << matches(mtt_envelope { 12, 42, hex("00 00 00 05 45") });

    // The server's answers about tables.
    QTest::addRow("seat info") << "00 00 00 17 0F 00 00 00 07 02 01 00 00 00 2A 00 02 42 6F 00 00 00 00"
                               << matches(seat_info_packet { { 7, 2, 1, 42, "Bo", {} } });
    // Two of the four fields are -1, which checks signed values at both field widths the record
    // uses.
    QTest::addRow("join response") << "00 00 00 0F 1F 00 00 00 07 FF 01 FF FF FF FF"
                                   << matches(join_response_packet { 7, -1, 1, -1 });
    QTest::addRow("watch response") << "00 00 00 0A 21 00 00 00 07 03" << matches(watch_response_packet { 7, 3 });
    QTest::addRow("unwatch response") << "00 00 00 0A 23 00 00 00 07 00" << matches(unwatch_response_packet { 7, 0 });
    QTest::addRow("leave response") << "00 00 00 0E 25 00 00 00 07 02 00 00 00 09"
                                    << matches(leave_response_packet { 7, 2, 9 });
    // Two seats in one list, the second with an empty name, so the list elements must stay apart
    // around an empty string.
    QTest::addRow("table seated response")
        << "00 00 00 2F 27 00 00 00 07 00 00 00 00 02"
           " 00 00 00 07 00 01 00 00 00 05 00 01 41 00 00 00 00"
           " 00 00 00 07 01 01 00 00 00 06 00 00 00 00 00 00"
        << matches(table_seated_response_packet { 7, 0, { { 7, 0, 1, 5, "A", {} }, { 7, 1, 1, 6, "", {} } } });
    QTest::addRow("invited") << "00 00 00 11 2B 00 00 00 2A 00 01 78 00 00 00 07 03"
                             << matches(invited_packet { 42, "x", 7, 3 });
    QTest::addRow("player joined") << "00 00 00 14 3C 00 00 00 07 00 00 00 2A 00 04 5A 6F C3 AB 00"
                                   << matches(player_joined_packet { 7, 42, "Zo\xc3\xab", 0 });
    QTest::addRow("player left") << "00 00 00 0D 3D 00 00 00 07 00 00 00 2A" << matches(player_left_packet { 7, 42 });
    QTest::addRow("notify seated") << "00 00 00 20 3E 00 00 00 07 01 00 00 00 0C"
                                      " 00 00 00 07 00 01 61 00 01 54 00 04 00 01 00 00 00 00"
                                   << matches(notify_seated_packet { 7, 1, 12, { 7, "a", "T", 4, 1, {} } });
    QTest::addRow("notify watching") << "00 00 00 09 3F 00 00 00 07" << matches(notify_watching_packet { 7 });
    QTest::addRow("kicked") << "00 00 00 0B 40 00 00 00 07 FF FE" << matches(kicked_packet { 7, -2 });

    // Lobby tables and the filtered join.
    QTest::addRow("table snapshot") << "00 00 00 32 8F 00 00 00 05 00 05 31 30 31 2F 52 00 04 48 61 6C 6C 00 04 00 02"
                                       " 00 00 00 01 00 09 47 41 4D 45 5F 54 59 50 45 01 00 00 00 04 00 00 00 02"
                                    << matches(table_snapshot_packet {
                                           { 5, "101/R", "Hall", 4, 2, { make_int32_param("GAME_TYPE", 2) } } });
    QTest::addRow("table update") << "00 00 00 37 90 00 00 00 05 00 03"
                                     " 00 00 00 01 00 0B 42 4F 4E 55 53 5F 54 41 42 4C 45 00"
                                     " 00 00 00 0B 00 09 5B 30 2C 30 2C 30 2C 30 5D"
                                     " 00 00 00 01 00 05 53 50 45 45 44"
                                  << matches(table_update_packet {
                                         { 5, 3, { make_string_param("BONUS_TABLE", "[0,0,0,0]") }, { "SPEED" } } });
    QTest::addRow("table removed") << "00 00 00 09 93 00 00 00 05" << matches(table_removed_packet { 5 });
    // The first entry has every field zero or empty and the second is filled and holds a -1, both
    // in the same list.
    QTest::addRow("table snapshot list") << "00 00 00 2B 99 00 00 00 02"
                                            " 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00"
                                            " 00 00 00 02 00 01 61 00 01 62 00 04 FF FF 00 00 00 00"
                                         << matches(table_snapshot_list_packet {
                                                { { 1, "", "", 0, 0, {} }, { 2, "a", "b", 4, -1, {} } } });
    QTest::addRow("table update list") << "00 00 00 17 9A 00 00 00 01 00 00 00 03 00 00 00 00 00 00 00 00 00 00"
                                       << matches(table_update_list_packet { { { 3, 0, {}, {} } } });
    // A default-constructed packet must encode to a frame with an empty list and decode back equal
    // to it.
    QTest::addRow("empty table update list") << "00 00 00 09 9A 00 00 00 00" << matches(table_update_list_packet {});
    QTest::addRow("filtered join response") << "00 00 00 12 AB 00 00 00 01 00 00 00 09 00 02 6F 6B 04"
                                            << matches(filtered_join_response_packet { 1, 9, "ok", 4 });
    QTest::addRow("join cancel response")
        << "00 00 00 0A AD 00 00 00 01 02" << matches(join_cancel_response_packet { 1, 2 });
    QTest::addRow("filtered join table available")
        << "00 00 00 0E AE 00 00 00 01 00 00 00 07 00" << matches(filtered_join_table_available_packet { 1, 7, 0 });

    // Lobby tournaments.
    QTest::addRow("tournament snapshot") << "00 00 00 24 94 00 00 00 0C 00 05 6D 74 74 2F 31"
                                            " 00 00 00 01 00 04 4E 41 4D 45 00 00 00 00 05 00 03 43 75 70"
                                         << matches(tournament_snapshot_packet {
                                                { 12, "mtt/1", { make_string_param("NAME", "Cup") } } });
    QTest::addRow("tournament update") << "00 00 00 2D 95 00 00 00 0C"
                                          " 00 00 00 01 00 0A 52 45 47 49 53 54 45 52 45 44 01 00 00 00 04 00 00 00 03"
                                          " 00 00 00 01 00 05 53 54 41 52 54"
                                       << matches(tournament_update_packet {
                                              { 12, { make_int32_param("REGISTERED", 3) }, { "START" } } });
    QTest::addRow("tournament removed") << "00 00 00 09 96 00 00 00 0C" << matches(tournament_removed_packet { 12 });
    QTest::addRow("tournament snapshot list") << "00 00 00 13 9B 00 00 00 01 00 00 00 01 00 00 00 00 00 00"
                                              << matches(tournament_snapshot_list_packet { { { 1, "", {} } } });
    QTest::addRow("tournament update list") << "00 00 00 15 9C 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00"
                                            << matches(tournament_update_list_packet { { { 1, {}, {} } } });

    // Tournament registration and play.
    QTest::addRow("tournament register response")
        << "00 00 00 0A CE 00 00 00 0C 08" << matches(tournament_register_response_packet { 12, 8 });
    QTest::addRow("tournament unregister response")
        << "00 00 00 0A D0 00 00 00 0C 00" << matches(tournament_unregister_response_packet { 12, 0 });
    QTest::addRow("tournament seated") << "00 00 00 0E D1 00 00 00 0C 00 00 00 07 FF"
                                       << matches(tournament_seated_packet { 12, 7, -1 });
    QTest::addRow("tournament picked up")
        << "00 00 00 0E D2 00 00 00 0C 00 00 00 07 01" << matches(tournament_picked_up_packet { 12, 7, 1 });
    QTest::addRow("notify registered") << "00 00 00 11 D3 00 00 00 02 00 00 00 0C 00 00 00 0D"
                                       << matches(notify_registered_packet { { 12, 13 } });
}

// The check receives the whole frame; matches compares the encoded packet against it and takes out
// the payload itself.
void TestWireRecords::goldenTopLevelFrames()
{
    QFETCH(QString, frame);
    QFETCH(frame_check, check);
    check(hex(frame.toLatin1().constData()));
}

// Row i holds a tagged value whose first byte is i + 1, giving one row for each tag from 1 to 116.
void TestWireRecords::everyTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("bytes");

    const char* const rows[] = {
        "01 00 01 61",
        "02 FF FF FF FE",
        "03 00 00 00 00 00 00 00 03",
        "04 80 00 00 00 00 00 00 00",
        "05 07 00 00 00 01 02 00 00 00 09",
        "06 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02",
        "07 00 00 00 01 00 00 00 02",
        "08 05",
        "09 05 00 00 00 06",
        "0A 01 FF FF",
        "0B 02 00 10",
        "0C 03 00 00 00 04",
        "0D 02 02 21 FF FF FF FF FF",
        "0E 00 00 00 07 0D 00 00 00 00 00 00 00 00 00 00 00 01 03 00 05 01 00 00 00 64 00 00 00 00 00"
        " 00 00 00 01 00 00 00 02",
        "0F 00 00 00 01 00 00 00 02 00 00 00 03",
        "10 00 00 00 01 00 00 00 05 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02",
        "11 01 02",
        "12 02 00 00 00 03 00 01 02",
        "13 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 06"
        " 00 00 00 01 96 00 0D 00 00 00 0D 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "14 00 00 00 01 00 00 00 02 00 00 00 03",
        "15 00 00 00 07 00 02 41 6E 00 00 00 00 00 00 01 00",
        "16 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 04 00 00 00 00",
        "17 00 00 00 07 00 00 00 00 00 01 00 00 00 02 00 00 00 00 00 00 00 03 00",
        "18 00 00 00 01 00 00 00 02 00 00 00 03",
        "19 00 01 2F 00 04 4D 61 69 6E 01",
        "1A 00 00 00 05 01 00 00",
        "1B 00 00 00 01 00 00 00 01 00 00 00 01 1C 00 00 00 64 00 00 00 04",
        "1C 00 0F 42 40",
        "1D 00 03 62 61 64",
        "1E",
        "1F 00 00 00 01 29 00",
        "20 FF 01",
        "21 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01",
        "22 00 00 00 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01",
        "23 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "24",
        "25 03 01 00 00 00 07",
        "26 00 00 00 02 22 26 00 00 00 07",
        "27 00 00 00 01 02 00 01",
        "28 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 00 05 00 00 00 00 00"
        " 00 00 00 00 00 00 00 00",
        "29 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 08 01 00",
        "2A 1B 00 00 00 07",
        "2B 00 00 00 01 05 1F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "2C 00 00 00 01 02 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "2D 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02",
        "2E",
        "2F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
        " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "30 00 00 00 00 00 01",
        "31 01",
        "32 00",
        "33 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02",
        "34 00 00 00 00 07",
        "35 09 00 00 00 07",
        "36 1B 00 00 00 07",
        "37 00 00 00 07",
        "38 00 00 00 0C 1F",
        "39 06 00 00 00 02",
        "3A 20 00 00 00 02",
        "3B 21 01 00 00 00 02",
        "3C 20 00 00 00 02",
        "3D 0A 00 00 00 02 00 00 03 E8",
        "3E 22 00 00 00 02",
        "3F 00 00 00 02 01",
        "40",
        "41 00 00 00 02",
        "42",
        "43 29",
        "44",
        "45",
        "46",
        "47",
        "48",
        "49 01 00 00 00 0C 00 00 00 01 00 00 00 07 00 00 00 0A FF FF FF FF",
        "4A 00 00 00 00",
        "4B 01",
        "4C 00 00 00 09 01",
        "4D 00 00 00 00",
        "4E 00 00 00 01 00",
        "4F",
        "50 00 02 69 64",
        "51 00 02 70 77",
        "52 00 03 42 6F 62",
        "53 00 03 42 6F 62",
        "54 00 03 42 6F 62 00 00 00 07 00 00 00 01",
        "55",
        "56",
        "57",
        "58 01 00 00 00 03 00 02 65 6E",
        "59 02 00 00 00 03 00 00 00 02 64 65",
        "5A",
        "5B 00 00 00 01 00 00 00 07 00 00 00 32",
        "5C 00 00 00 03 00 00 00 01 75 00 01 70 00 03 65 40 78",
        "5D",
        "5E 08 00 00 00 00",
        "5F 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 03",
        "60 00 00 00 01 00 00 00 07 00 01 41 00 00 00 00 00 00 00 09",
        "61 01",
        "62 00 00 01 8B CF E5 68 00",
        "63 00 0C 78 6D 70 70 2E 65 78 3A 35 32 32 32 00 00 00 00 00 00",
        "64 00 01 61 00 01 62",
        "65 03 00 00 00 00",
        "66 01 00 04 68 74 74 70",
        "67 00 00 00 02 00 01 2F 00 02 2F 61",
        "68 00 00 00 02 00 00 00 01 00 00 00 02",
        "69",
        "6A 00 00 00 00 00 00 00 00 00",
        "6B 00 00 00 00",
        "6C 00 02 64 65 00 00 00 01 00 01 2F",
        "6D 00 02 64 65 00 00 00 01 00 01 2F 00 04 48 61 75 70 00",
        "6E",
        "6F 00 00 00 0A 00 00 00 01 00 00 00 07 00 00 00 03",
        "70",
        "71 00 00 00 00 00 00 00",
        "72 00 01 2F 01 00 00 00 00",
        "73 00 00 00 00",
        "74 00 00 00 00",
    };
    // Pins the row count, so adding or removing a row without changing this and the loop bound
    // below stops the build. everyTag's first check catches a row placed under the wrong tag.
    static_assert(sizeof(rows) / sizeof(rows[0]) == 116);
    for (int i = 0; i < 116; ++i)
        QTest::addRow("tag %d", i + 1) << i + 1 << QString::fromLatin1(rows[i]);
}

void TestWireRecords::everyTag()
{
    QFETCH(int, tag);
    QFETCH(QString, bytes);
    const auto raw = hex(bytes.toLatin1().constData());
    // A row placed out of order fails here, before any decoding.
    QCOMPARE(int(raw.front()), tag);

    bool atEnd = false;
    const any_t value = readTagged(raw, &atEnd);
    QCOMPARE(value.tag(), tag);
    QVERIFY(atEnd);
    // Writing the decoded value back must give the row's exact bytes, so every field is checked in
    // both the reader and the writer.
    MJ_COMPARE_BYTES(writeTagged(value), raw);

    bool found = false;
    // visit_tag calls the lambda with the record type bound to the tag and returns whether the tag
    // is known. found shows that the decoded value holds that type, and the comparison ties the
    // type's class_id to the tag.
    QVERIFY(visit_tag(tag, [&]<class R>(std::type_identity<R>) {
        found = value.get_if<R>() != nullptr;
        QCOMPARE(int(R::class_id), tag);
    }));
    QVERIFY(found);

    // Every shorter input, down to no bytes at all, must throw malformed_message.
    for (std::size_t n = 0; n < raw.size(); ++n) {
        const std::vector<std::uint8_t> prefix(raw.begin(), raw.begin() + qsizetype(n));
        QVERIFY_THROWS_EXCEPTION(malformed_message, readTagged(prefix));
    }
}

// 0 lies below the first tag, 117 is one past the last tag everyTag covers, and 255 is the largest
// byte value.
void TestWireRecords::unknownTags_data()
{
    QTest::addColumn<int>("tag");
    QTest::addRow("0") << 0;
    QTest::addRow("117") << 117;
    QTest::addRow("255") << 255;
}

void TestWireRecords::unknownTags()
{
    QFETCH(int, tag);
    try {
        // Four zero bytes follow the tag so that the input holds more than the tag alone.
        readTagged({ std::uint8_t(tag), 0, 0, 0, 0 });
        QFAIL("unknown tag accepted");
    } catch (const std::runtime_error& e) {
        // Catching std::runtime_error also takes exceptions derived from it, and the message text
        // must match exactly.
        QCOMPARE(QString(e.what()), QString("unknown class-id for any_t"));
    }
    // visit_tag must not call the callback for an unknown tag, and it returns false.
    QVERIFY(!visit_tag(tag, [](auto) {}));
    // The untagged decoder reports the same unknown byte as malformed_message instead.
    QVERIFY_THROWS_EXCEPTION(malformed_message, decode_inner({ std::uint8_t(tag) }));
}

// The bytes here are those of the game_data golden row from its fifth byte on, read with
// decode<game_data> and not through any_t.
void TestWireRecords::fieldsOfGoldenRecords()
{
    // Typed reads of two golden messages, checked field by field against the layouts.
    const auto g = decode<game_data>(hex("2F 00 00 00 00 00 00 00 05 00 00 00 01 00 00 00 07 0D 00 00 00 01 01 00 20"
                                         " 00 00 00 02 FF 00 00 00 01 22 00 00 00 00 FF FF 02 00 00 03 E8 FF FF FF F6"
                                         " 01 00 00 00 00 00 00 00 00 03 00 00 00 01 00 00 00 07 00 00 00 00 00 00 00"
                                         " 10 00 00 00 00 00 00 00 20 FF FF FF FF 00 46 00 0E FF FF 00 02 00 00 00 01"
                                         " 05 00 00 00 00 00 01 00 00"));
    QCOMPARE(g.players.size(), std::size_t(1));
    const auto& p = g.players.front();
    QCOMPARE(p.playerId, 7);
    QCOMPARE(int(p.tileCount), 13);
    QCOMPARE(p.melds.size(), std::size_t(1));
    QCOMPARE(p.melds[0].t, tile(32));
    QCOMPARE(p.melds[0].claimSlot, 2);
    // Narrow fields are cast to int before the comparison, so a signed byte such as -1 is compared
    // and printed as a number.
    QCOMPARE(int(p.melds[0].claimedOffset), -1);
    QCOMPARE(int(p.riichiDiscardIndex), -1);
    QCOMPARE(p.roundScore, -10);
    QCOMPARE(int(g.gameState), 3);
    QCOMPARE(g.currentTurn, std::vector<std::int32_t> { 7 });
    QCOMPARE(int(g.deadWallPosition), -1);
    QCOMPARE(int(g.liveTiles), 70);
    QCOMPARE(g.doraTiles, tile_vector { 5 });
    QCOMPARE(int(g.tableState.secondValue), 1);

    // Typed encode, then payloadOf, then typed decode: the whole round trip done without any_t.
    const auto h = decode<hand_end>(mjtest::payloadOf(encode(sampleHandEnd())));
    // The upper bits of 0x100000005 must also survive a typed decode.
    QCOMPARE(h.results.front().payment, std::int64_t(0x100000005));
    QCOMPARE(int(h.results.front().doubles.front().value), -1);
}

void TestWireRecords::tileCodesAreChecked()
{
    // A tile code beyond 41 is refused where it is read, as a server error.
    QVERIFY_THROWS_EXCEPTION(server_error, decode_inner(hex("2A 2A 00 00 00 07")));
    // The tiles_from_wall golden row with FE where that row has FF. FF reads there as -1, while FE
    // must be refused.
    QVERIFY_THROWS_EXCEPTION(server_error, decode_inner(hex("1F 00 00 00 02 00 FE 01")));
    // FF in a tile position is accepted and gives tile(-1), so the check lets -1 through while it
    // refuses FE.
    QCOMPARE(decode_inner(hex("43 FF")), any_t(discard { tile(-1) }));
}

// The empty state is tag -1 with empty() true, both before any assignment and after assigning from
// an empty value or calling reset.
void TestWireRecords::anyAssignment()
{
    any_t v;
    QCOMPARE(v.tag(), -1);
    QVERIFY(v.empty());

    v.assign(tile_discarded { tile(3), 1 });
    // Assigning a second value of the same record type keeps the same holder object and overwrites
    // its contents in place.
    const any_holder* first = v.holder();
    v.assign(tile_discarded { tile(4), 2 });
    QCOMPARE(v.holder(), first);
    QCOMPARE(v.get<tile_discarded>().playerId, 2);

    v.assign(any_string { "s" });
    // Switching to another type changes the tag. After that, get_if on the old type gives nullptr
    // and get on it throws std::bad_variant_access.
    QCOMPARE(v.tag(), 1);
    QCOMPARE(v.get<any_string>().value, std::string("s"));
    QVERIFY(v.get_if<tile_discarded>() == nullptr);
    QVERIFY_THROWS_EXCEPTION(std::bad_variant_access, v.get<tile_discarded>());

    // Same payload, different tag: different values.
    QVERIFY(any_t(any_int32 { 5 }) != any_t(any_share { 5 }));
    QVERIFY(any_t(any_int64_3 { 5 }) != any_t(any_int64_4 { 5 }));

    const any_t empty;
    // Copy-assigning an empty any_t empties the target and does not keep its old value.
    v = empty;
    QVERIFY(v.empty());
    QCOMPARE(v.tag(), -1);
    v.reset();
    QCOMPARE(v.tag(), -1);
}

// A copy gets its own holder, so changing a nested argument in b leaves a's argument a string with
// tag 1.
void TestWireRecords::anyCopyIsDeep()
{
    any_t a(error_response { 1, { any_string { "x" } } });
    any_t b = a;
    QCOMPARE(b, a);
    QVERIFY(b.holder() != a.holder());
    b.get_if<error_response>()->args.front() = any_int32 { 9 };
    QCOMPARE(a.get<error_response>().args.front().tag(), 1);
    QVERIFY(b != a);
    // Assigning b back to a makes the two equal again, compared by contents.
    a = b;
    QCOMPARE(a, b);
}

void TestWireRecords::visitTag()
{
    int seen = 0;
    // Tag 42 must map to tile_discarded and call the lambda exactly once, while -1 maps to no type
    // and gives false.
    QVERIFY(visit_tag(42, [&]<class R>(std::type_identity<R>) {
        QVERIFY((std::is_same_v<R, tile_discarded>));
        ++seen;
    }));
    QCOMPARE(seen, 1);
    QVERIFY(!visit_tag(-1, [](auto) {}));

    const any_t v(kan_dora { 12, tile(31) });
    std::int32_t table = 0;
    // visit passes the held record as its concrete type and returns true. The if constexpr keeps
    // the tableId access out of the lambda's instances for other record types.
    QVERIFY(v.visit([&](const auto& rec) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(rec)>, kan_dora>)
            table = rec.tableId;
    }));
    QCOMPARE(table, 12);
    // An empty any_t has nothing to visit, so visit returns false.
    QVERIFY(!any_t().visit([](const auto&) {}));
}

void TestWireRecords::depthCap()
{
    const int cap = message_reader::max_depth;
    // A chain of exactly max_depth levels is the deepest one accepted, and one level more must
    // throw malformed_message.
    QCOMPARE(decode<lobby_structure>(lobbyChain(cap)).children.size(), std::size_t(1));
    QVERIFY_THROWS_EXCEPTION(malformed_message, decode<lobby_structure>(lobbyChain(cap + 1)));

    // Tagged values nested in tagged values: each level is a value and a record.
    auto nested = [](int levels) {
        std::vector<std::uint8_t> bytes;
        // Builds levels copies of the same prefix followed by one leaf value, so nested(0) would
        // be the leaf alone.
        for (int i = 0; i < levels; ++i) {
            const auto level = hex("05 00 00 00 00 01");
            bytes.insert(bytes.end(), level.begin(), level.end());
        }
        const auto leaf = hex("02 00 00 00 01");
        bytes.insert(bytes.end(), leaf.begin(), leaf.end());
        return bytes;
    };
    // Since each level counts twice, the test expects cap / 2 - 1 levels to be read, giving the
    // outer tag 5, and cap / 2 levels to be refused.
    QCOMPARE(readTagged(nested(cap / 2 - 1)).tag(), 5);
    QVERIFY_THROWS_EXCEPTION(malformed_message, readTagged(nested(cap / 2)));
    // A far deeper input of 5000 levels is refused with the same exception.
    QVERIFY_THROWS_EXCEPTION(malformed_message, readTagged(nested(5000)));
}

void TestWireRecords::emptyValueIsNotSent()
{
    message_writer w(1);
    // An empty any_t is refused at every layer: when written directly, when encoded as a top-level
    // record, and when nested as an argument inside error_response.
    QVERIFY_THROWS_EXCEPTION(malformed_message, writeAnyValue(w, any_t()));
    QVERIFY_THROWS_EXCEPTION(malformed_message, encode_inner(any_t()));
    QVERIFY_THROWS_EXCEPTION(malformed_message, encode(error_response { 0, { any_t() } }));
}

MJ_TEST_MAIN_CORE(TestWireRecords)
#include "tst_wire_records.moc"
