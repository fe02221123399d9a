/*
 * Tests the converters that turn server wire values into client types and refuse values the client
 * does not know by throwing server_error. Enumeration cases go through a name-keyed table of
 * lambdas, so each data row gives a converter name, an input, and either the expected int or the
 * expected error text. errorOf runs one conversion and returns the error message, or an empty
 * string if the conversion succeeds, so each row checks success and failure the same way. QtTest
 * calls each X_data slot to build the rows and then runs X once per row. The other slots cover
 * times and spans, bonus tables, tiles and melds, hand scores, the service records, the lobby
 * tree, coming events, the prize configuration and client address parsing.
 */
#include "base/Errors.h"
#include "server/Converters.h"
#include "server/Tags.h"
#include "support/TestEnv.h"

#include <QTest>

#include <functional>
#include <limits>
#include <map>

using namespace styx;

namespace {

using converter_fn = std::function<int(qint64)>;

// The table is a function-local static, so it is built once on the first call and shared by every
// row. Each lambda narrows the qint64 test value to the width its converter takes, and
// toKickReason gets a 16-bit value, so 0xFFFF arrives there as -1. fromWebPageRequest gets a cast
// to the enum instead. Every result is turned into an int so that all the entries share the
// converter_fn signature.
const std::map<QString, converter_fn>& converters()
{
    static const std::map<QString, converter_fn> table {
        { "toRuleset", [](qint64 v) { return toRuleset(std::int32_t(v)); } },
        { "toGameType", [](qint64 v) { return toGameType(std::int32_t(v)); } },
        { "toSettlement", [](qint64 v) { return toSettlement(std::int32_t(v)); } },
        { "toWaitCondition", [](qint64 v) { return int(toWaitCondition(std::int32_t(v))); } },
        { "toComingEventType", [](qint64 v) { return toComingEventType(std::int32_t(v)); } },
        { "toEndHandType", [](qint64 v) { return toEndHandType(std::int32_t(v)); } },
        { "toWebPageRequest", [](qint64 v) { return int(toWebPageRequest(std::int32_t(v))); } },
        { "fromWebPageRequest",
            [](qint64 v) { return int(fromWebPageRequest(static_cast<WebPageRequest::enum_t>(v))); } },
        { "toJoinFailedReason", [](qint64 v) { return int(toJoinFailedReason(std::int32_t(v))); } },
        { "toRegisterFailedReason", [](qint64 v) { return int(toRegisterFailedReason(std::int32_t(v))); } },
        { "toKickReason", [](qint64 v) { return int(toKickReason(std::int16_t(v))); } },
        { "toDiscardedReason", [](qint64 v) { return int(toDiscardedReason(std::int32_t(v))); } },
        { "toTournamentRequirement", [](qint64 v) { return int(toTournamentRequirement(std::int32_t(v))); } },
        { "toMeldType", [](qint64 v) { return int(toMeldType(std::int32_t(v))); } },
        { "toMeldVisibility", [](qint64 v) { return int(toMeldVisibility(std::int32_t(v))); } },
        { "toWind", [](qint64 v) { return int(toWind(std::int32_t(v))); } },
        { "toGameState", [](qint64 v) { return int(toGameState(std::int32_t(v))); } },
        { "toTournamentStatus", [](qint64 v) { return int(toTournamentStatus(std::int32_t(v))); } },
        { "toScoreType", [](qint64 v) { return toScoreType(std::int32_t(v)); } },
        { "toUserFlags", [](qint64 v) { return toUserFlags(std::int32_t(v)); } },
    };
    return table;
}

// Only server_error is caught, and its what() text becomes the result. Any other exception type
// goes on up to QtTest. If f returns normally the result is the empty QString, which the data rows
// use to mean "no error".
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const server_error& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// The ISO strings used here end in Z, so Qt gives them a UTC time spec. The time tests compare the
// time spec as well as the instant.
QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

}

class TestConverters : public QObject {
    Q_OBJECT

private slots:
    void enumerations_data();
    void enumerations();
    void time_data();
    void time();
    void timeSpan();
    void timeSpanKeepsItsInstants_data();
    void timeSpanKeepsItsInstants();
    void bonusTable_data();
    void bonusTable();
    void tiles();
    void melds();
    void highlightedTiles_data();
    void highlightedTiles();
    void handScore();
    void serviceRecords();
    void lobbyStructure();
    void comingEvents();
    void prizeConfiguration();
    void clientConfigAddress_data();
    void clientConfigAddress();
};

// ok rows expect an empty error, and bad rows store 0 as the expected value, which enumerations
// never reads. Row names combine the converter and the input value, so a failing row can be told
// apart from the others of the same converter.
void TestConverters::enumerations_data()
{
    QTest::addColumn<QString>("converter");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("error");

    auto ok = [](const char* conv, qint64 v, int expected) {
        QTest::addRow("%s(%lld)", conv, v) << QString(conv) << v << expected << QString();
    };
    auto bad = [](const char* conv, qint64 v, const char* error) {
        QTest::addRow("%s(%lld) refused", conv, v) << QString(conv) << v << 0 << QString(error);
    };

    ok("toRuleset", 0, 0);
    ok("toRuleset", 5, 5);
    bad("toRuleset", 6, "illegal ruleset value 6");
    bad("toRuleset", -1, "illegal ruleset value -1");
    ok("toGameType", 2, 2);
    bad("toGameType", 3, "illegal game_type value 3");
    // toSettlement reorders rather than copies: wire 0..3 become 1, 2, 3, 0, while 4 and 5 stay as
    // they are.
    ok("toSettlement", 0, 1);
    ok("toSettlement", 1, 2);
    ok("toSettlement", 2, 3);
    ok("toSettlement", 3, 0);
    ok("toSettlement", 4, 4);
    ok("toSettlement", 5, 5);
    bad("toSettlement", 6, "illegal settlement value 6");
    ok("toWaitCondition", 0, 0);
    ok("toWaitCondition", 1, 1);
    bad("toWaitCondition", 2, "illegal wait condition");
    ok("toComingEventType", 0, 0);
    bad("toComingEventType", 1, "Unexpected coming event type");
    // toEndHandType adds one to every accepted code, so wire 0 becomes 1 and wire 8 becomes 9.
    // Wire 9 is already refused.
    ok("toEndHandType", 0, 1);
    ok("toEndHandType", 8, 9);
    bad("toEndHandType", 9, "Unexpected end hand type");
    ok("toWebPageRequest", 0, 0);
    ok("toWebPageRequest", 14, 14);
    bad("toWebPageRequest", 15, "Unexpected web page type type");
    bad("toWebPageRequest", -1, "Unexpected web page type type");
    ok("fromWebPageRequest", 14, 14);
    bad("fromWebPageRequest", 15, "Unexpected web page type type");
    // -1 is accepted and maps to 0, and 1..9 pass through unchanged. Wire 0 itself is refused.
    ok("toJoinFailedReason", -1, 0);
    ok("toJoinFailedReason", 1, 1);
    ok("toJoinFailedReason", 9, 9);
    bad("toJoinFailedReason", 0, "Unexpected join failed reason: 0");
    bad("toJoinFailedReason", 10, "Unexpected join failed reason: 10");
    // Here the mapping shifts down by one, so 1 becomes 0 and 7 becomes 6. Wire 0 and wire 8 are
    // refused.
    ok("toRegisterFailedReason", 1, 0);
    ok("toRegisterFailedReason", 7, 6);
    bad("toRegisterFailedReason", 0, "illegal tournament registration failure reason 0");
    bad("toRegisterFailedReason", 8, "illegal tournament registration failure reason 8");
    ok("toKickReason", 0, 0);
    ok("toKickReason", 6, 6);
    bad("toKickReason", 7, "Unexpected kick reason: 7");
    // The wire's 0xFFFF is a signed 16-bit -1.
    bad("toKickReason", 0xFFFF, "Unexpected kick reason: -1");
    ok("toDiscardedReason", 1, 1);
    bad("toDiscardedReason", 2, "illegal tournament discard reason 2");
    ok("toTournamentRequirement", 0, 0);
    bad("toTournamentRequirement", 1, "Unexpected tournament requirement : 1");
    // Each wire meld code maps to a single bit value, and the order differs from the codes: wire 2
    // becomes 8, wire 4 becomes 4, wire 6 becomes 128.
    ok("toMeldType", 0, 1);
    ok("toMeldType", 1, 2);
    ok("toMeldType", 2, 8);
    ok("toMeldType", 3, 16);
    ok("toMeldType", 4, 4);
    ok("toMeldType", 5, 32);
    ok("toMeldType", 6, 128);
    ok("toMeldType", 7, 64);
    bad("toMeldType", 8, "illegal meld value 8");
    ok("toMeldVisibility", 2, 2);
    bad("toMeldVisibility", 3, "illegal visibility 3");
    ok("toWind", 3, 3);
    bad("toWind", 4, "illegal wind 4");
    bad("toWind", -1, "illegal wind -1");
    ok("toGameState", 8, 8);
    // Wire 9 maps to 0, while 0..8 keep their value, as the 8 row shows.
    ok("toGameState", 9, 0);
    bad("toGameState", 10, "illegal game state 10");
    ok("toTournamentStatus", 7, 7);
    bad("toTournamentStatus", 8, "illegal tournament status 8");
    ok("toScoreType", 2, 2);
    bad("toScoreType", 3, "Server error in score");
    // These rows show only the lowest bit surviving: 2 gives 0, and -1, with every bit set, gives
    // 1.
    ok("toUserFlags", 0, 0);
    ok("toUserFlags", 1, 1);
    ok("toUserFlags", 2, 0);
    ok("toUserFlags", -1, 1);
}

// converters().at throws std::out_of_range if a row names a converter that is not in the table.
void TestConverters::enumerations()
{
    QFETCH(QString, converter);
    QFETCH(qint64, value);
    QFETCH(int, expected);
    QFETCH(QString, error);
    const auto& convert = converters().at(converter);
    // result starts at a value that no converter returns in these rows, so a conversion that never
    // assigned it could not pass as a match.
    int result = -12345;
    // The error is compared first. The result is compared only when no error was expected, because
    // after a throw result still holds its starting value.
    QCOMPARE(errorOf([&] { result = convert(value); }), error);
    if (error.isEmpty())
        QCOMPARE(result, expected);
}

// 4294967296005 ms is 2^32 seconds plus 5 ms, so that row fails if toTime passes seconds through
// 32 bits. The negative row checks instants before the epoch, which give 58.5 s before midnight.
void TestConverters::time_data()
{
    QTest::addColumn<qint64>("millis");
    QTest::addColumn<QDateTime>("expected");
    QTest::addRow("1500") << qint64(1500) << utc("1970-01-01T00:00:01.500Z");
    QTest::addRow("zero") << qint64(0) << utc("1970-01-01T00:00:00.000Z");
    QTest::addRow("before 1970") << qint64(-1500) << utc("1969-12-31T23:59:58.500Z");
    QTest::addRow("after 2106") << qint64(4294967296005) << utc("2106-02-07T06:28:16.005Z");
    QTest::addRow("2024") << qint64(1700000000123) << utc("2023-11-14T22:13:20.123Z");
}

// Besides the instant, the result must carry the UTC spec and round-trip back to the same
// milliseconds.
void TestConverters::time()
{
    QFETCH(qint64, millis);
    QFETCH(QDateTime, expected);
    const QDateTime t = toTime(millis);
    QCOMPARE(t, expected);
    QCOMPARE(t.timeSpec(), Qt::UTC);
    QCOMPARE(t.toMSecsSinceEpoch(), millis);
}

// A default-built TimeSpan has a null start.
void TestConverters::timeSpan()
{
    const TimeSpan span = toTimeSpan(1000, 31000);
    QCOMPARE(span.start(), utc("1970-01-01T00:00:01.000Z"));
    QCOMPARE(span.end(), utc("1970-01-01T00:00:31.000Z"));
    QVERIFY(TimeSpan().start().isNull());
}

void TestConverters::timeSpanKeepsItsInstants_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addRow("zero") << qint64(0) << qint64(0);
    QTest::addRow("before 1970") << qint64(-1500) << qint64(28500);
    QTest::addRow("after 2106") << qint64(4294967296005) << qint64(4294967326005);
    QTest::addRow("2024") << qint64(1700000000123) << qint64(1700000015123);
}

// Each row builds a span from server milliseconds and checks it against toTime of the same
// numbers.
void TestConverters::timeSpanKeepsItsInstants()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    const TimeSpan span = toTimeSpan(start, end);
    // The times the span gives are those the server's numbers make, in UTC.
    QCOMPARE(span.start(), toTime(start));
    QCOMPARE(span.end(), toTime(end));
    QCOMPARE(span.start().timeSpec(), Qt::UTC);
    QCOMPARE(span.end().timeSpec(), Qt::UTC);
    QCOMPARE(span.end().toMSecsSinceEpoch(), end);
    // A span of the same instants made from times of another zone is the same span.
    const TimeSpan local(toTime(start).toLocalTime(), toTime(end).toOffsetFromUtc(3600));
    QCOMPARE(local, span);
    QCOMPARE(local.start(), span.start());
    QCOMPARE(local.end().toMSecsSinceEpoch(), end);
    // An open span is none of these, and open ends stay open.
    QVERIFY(!(TimeSpan() == span));
    QCOMPARE(TimeSpan(QDateTime(), QDateTime()), TimeSpan());
    // One open end does not disturb the other: the start stays invalid while the end keeps its
    // instant.
    QVERIFY(!TimeSpan(QDateTime(), toTime(end)).start().isValid());
    QCOMPARE(TimeSpan(QDateTime(), toTime(end)).end(), toTime(end));
}

// A bonus table is four bracketed integers whose sum must be zero. Rows split between format
// errors and the balance error. Each value must fit in 32 bits, but the balance check must not
// wrap: four times 2^30 sums to 2^32, which is refused.
void TestConverters::bonusTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QString>("error");

    QTest::addRow("plain") << "[10,0,-5,-5]" << QList<int> { 10, 0, -5, -5 } << QString();
    QTest::addRow("blanks") << "  [ 10 , 0 , -5 , -5 ]" << QList<int> { 10, 0, -5, -5 } << QString();
    QTest::addRow("zeros") << "[0,0,0,0]" << QList<int> { 0, 0, 0, 0 } << QString();
    // 2147483647 + 2147483647 - 2147483648 - 2147483646 = 0, so the 32-bit extremes pass. The
    // minimum is written as -2147483647 - 1 because 2147483648 is not an int literal.
    QTest::addRow("extremes balanced") << "[2147483647, 2147483647, -2147483648, -2147483646]"
                                       << QList<int> { 2147483647, 2147483647, -2147483647 - 1, -2147483646 }
                                       << QString();
    QTest::addRow("unbalanced") << "[10, 0, -5, -4]" << QList<int> {} << "Unbalanced bonus table from server";
    // Four times 2^30 is 2^32, which a 32-bit sum would see as zero.
    QTest::addRow("sum wraps in 32 bits")
        << "[1073741824, 1073741824, 1073741824, 1073741824]" << QList<int> {} << "Unbalanced bonus table from server";
    QTest::addRow("no brackets") << "10, 0, -5, -5" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("three numbers") << "[10, 0, -10]" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("no closing bracket") << "[10, 0, -5, -5" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("semicolons") << "[10; 0; -5; -5]" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("empty") << "" << QList<int> {} << "Invalid bonus table format";
    // Out-of-range values are refused as a format error even when the row sums to zero.
    QTest::addRow("beyond int32") << "[2147483648, 0, 0, -2147483648]" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("below int32") << "[-2147483649, 0, 0, 2147483649]" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("beyond 64 bits") << "[99999999999999999999, 0, 0, 0]" << QList<int> {}
                                    << "Invalid bonus table format";
    // The parser accepts a plus sign, leading zeros and every ASCII blank, and ignores anything
    // after the closing bracket.
    QTest::addRow("plus signs and leading zeros") << "[+10,007,-0012,-5]" << QList<int> { 10, 7, -12, -5 } << QString();
    QTest::addRow("every ASCII blank") << " \t\n[\v10\f,\r0,-5,-5\n]" << QList<int> { 10, 0, -5, -5 } << QString();
    QTest::addRow("text after the bracket") << "[1,-1,0,0] x" << QList<int> { 1, -1, 0, 0 } << QString();
    // A sign must be followed directly by digits. A blank after the sign, a second sign, an empty
    // slot or a 0x prefix each fails the format.
    QTest::addRow("blank after sign") << "[- 5, 5, 0, 0]" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("two signs") << "[+-5, 5, 0, 0]" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("missing number") << "[, 0, 0, 0]" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("hexadecimal") << "[0x10, 0, 0, -16]" << QList<int> {} << "Invalid bonus table format";
    // The non-breaking space reaches the parser as non-ASCII bytes after toStdString, and only
    // ASCII blanks are skipped.
    QTest::addRow("non-breaking space") << "\u00A0[1,-1,0,0]" << QList<int> {} << "Invalid bonus table format";
    QTest::addRow("ends after a number") << "[1,-1,0,0" << QList<int> {} << "Invalid bonus table format";
}

// table is value-initialised, so the four entries read on success come only from parseBonusTable.
void TestConverters::bonusTable()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);
    QFETCH(QString, error);
    BonusTable table {};
    QCOMPARE(errorOf([&] { table = parseBonusTable(text.toStdString()); }), error);
    if (error.isEmpty())
        QCOMPARE((QList<int> { table[0], table[1], table[2], table[3] }), expected);
}

// Tile bytes are read as signed. 0xFF becomes -1 and is accepted, but 0xFE becomes -2 and is
// refused, as is any code above 41. The tile_vector overload applies the same limit.
void TestConverters::tiles()
{
    QCOMPARE(toTiles(std::vector<std::uint8_t> { 0, 41, 0xFF }), (tile_vector { 0, 41, -1 }));
    QCOMPARE(errorOf([] { toTiles(std::vector<std::uint8_t> { 3, 42 }); }), QString("illegal tile code 42"));
    QCOMPARE(errorOf([] { toTiles(std::vector<std::uint8_t> { 0xFE }); }), QString("illegal tile code -2"));
    QCOMPARE(errorOf([] { toTiles(tile_vector { 1, 50 }); }), QString("illegal tile code 50"));
}

// Each wire tuple starts with the meld code and the visibility. The converted tuple replaces the
// code with the meld constant and keeps the other fields in place.
void TestConverters::melds()
{
    const auto tuples = toMeldTuples({ { 1, 0, tile(32), 2, -1 }, { 0, 2, tile(6), -1, 1 } });
    QCOMPARE(tuples.size(), std::size_t(2));
    QCOMPARE(tuples[0], (meld_tuple { PONG, 0, tile(32), 2, -1 }));
    QCOMPARE(tuples[1], (meld_tuple { CHOW, 2, tile(6), -1, 1 }));
    // A bad visibility or meld code in a tuple raises the same messages as toMeldVisibility and
    // toMeldType.
    QCOMPARE(errorOf([] { toMeldTuples({ { 1, 3, tile(1), -1, -1 } }); }), QString("illegal visibility 3"));
    QCOMPARE(errorOf([] { toMeldTuples({ { 9, 0, tile(1), -1, -1 } }); }), QString("illegal meld value 9"));

    // Offer codes 6 and 7 convert to RIICHI and BONUS, and an empty list gives an empty vector.
    const auto offers = toMeldOffers({ { 6, tile(4) }, { 7, tile(34) } });
    QCOMPARE(offers, (meld_offer_vector { { RIICHI, tile(4) }, { BONUS, tile(34) } }));
    QVERIFY(toMeldOffers({}).empty());

    // Round scores come through unchanged and in order.
    const auto scores = toRoundScores({ { 7, 100, -5 }, { 8, -100, 5 } });
    QCOMPARE(scores, (round_score_vector { { 7, 100, -5 }, { 8, -100, 5 } }));
}

// Indexes 0 through 3 are accepted. Rows 4 and 255 check the refusal just past the limit and at
// the top of the uint8 range.
void TestConverters::highlightedTiles_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("accepted");
    for (int i = 0; i <= 3; ++i)
        QTest::addRow("%d of 3", i) << i << true;
    QTest::addRow("4 of 3") << 4 << false;
    QTest::addRow("255 of 3") << 255 << false;
}

// The refusal message carries the index, and on success the index and the tiles come back
// unchanged.
void TestConverters::highlightedTiles()
{
    QFETCH(int, index);
    QFETCH(bool, accepted);
    const highlighted_group group { std::uint8_t(index), { 1, 2, 3 } };
    HighlightedTiles result;
    const QString error = errorOf([&] { result = toHighlightedTiles(group); });
    if (!accepted) {
        QCOMPARE(error, QString("illegal highlight index %1").arg(index));
        return;
    }
    QCOMPARE(error, QString());
    QCOMPARE(int(result.highlight), index);
    QCOMPARE(result.tiles, (tile_vector { 1, 2, 3 }));
}

// Each score line is an id and a value. Known ids get a name, and unknown ids such as 166 or 255
// get a fallback name for their category (score, double, limit or bonus).
void TestConverters::handScore()
{
    hand_result r;
    r.playerId = 7;
    r.handScore = 30;
    r.currentScore = 500;
    r.points = { { 8, 4 }, { 166, 2 } };
    r.pointsTotal = 6;
    r.doubles = { { 51, -1 }, { 166, 1 } };
    r.doublesTotal = 1;
    r.limitHands = { { 200, 13 } };
    r.limitValue = 13;
    r.bonusPoints = { { 0, 10 }, { 255, 1 } };
    r.highlightedGroups = { { 1, { 32, 32, 32 } }, { 0, { 5 } } };
    r.scoreType = 2;
    r.settlement = -3;
    // 0x100000005 does not fit in 32 bits. Keeping it whole shows payment is carried as a 64-bit
    // value, and the later rows check 0xFFFFFFFF and a negative value the same way.
    r.payment = 0x100000005;

    const HandScore s = toHandScore(r);
    QCOMPARE(s.handScore, 30);
    QCOMPARE(s.currentScore, 500);
    QCOMPARE(s.pointsTotal, 6);
    QCOMPARE(s.doublesTotal, 1);
    QCOMPARE(s.limitValue, 13);
    QCOMPARE(s.settlement, -3);
    QCOMPARE(s.payment, qint64(0x100000005));
    QCOMPARE(s.scoreType, 2);
    QCOMPARE(s.points, (score_line_list { { "Pong of simples", 4 }, { "UNKNOWN SCORE NAME", 2 } }));
    QCOMPARE(s.doubles, (score_line_list { { "Dragon pong", -1 }, { "UNKNOWN DOUBLE NAME", 1 } }));
    QCOMPARE(s.limitHands, (score_line_list { { "UNKNOWN LIMIT NAME", 13 } }));
    QCOMPARE(s.bonusPoints, (score_line_list { { "Bonus", 10 }, { "UNKNOWN BONUS NAME", 1 } }));
    QCOMPARE(s.highlightedGroups.size(), std::size_t(2));
    QCOMPARE(s.highlightedGroups[0].tiles, (tile_vector { 32, 32, 32 }));
    QCOMPARE(int(s.highlightedGroups[0].highlight), 1);
    QCOMPARE(scoreName(165, "x"), QString("Riichi bet"));

    r.payment = 0xFFFFFFFF;
    QCOMPARE(toHandScore(r).payment, qint64(0xFFFFFFFF));
    r.payment = -0x100000005;
    QCOMPARE(toHandScore(r).payment, qint64(-0x100000005));
    // Score type 3 is refused here just as toScoreType refuses it.
    r.scoreType = 3;
    QCOMPARE(errorOf([&] { toHandScore(r); }), QString("Server error in score"));
    // With scoreType set back to 0, the test expects a group with highlight index 2 to be refused
    // with the highlight message.
    r.scoreType = 0;
    r.highlightedGroups = { { 2, { 1 } } };
    QCOMPARE(errorOf([&] { toHandScore(r); }), QString("illegal highlight index 2"));
}

// An empty conference name becomes a null QString, so hasConferenceService is false. An empty
// lobby field likewise leaves no lobby room.
void TestConverters::serviceRecords()
{
    const ClientConfig config = toClientConfig({ "xmpp.example:5222", "", "lobby", "search" });
    QCOMPARE(config.xmppServer, QString("xmpp.example:5222"));
    QVERIFY(config.conferenceServiceName.isNull());
    QVERIFY(!config.hasConferenceService());
    QVERIFY(config.hasLobbyRoom());
    QCOMPARE(config.searchService(), QString("search"));
    QVERIFY(!toClientConfig({ "", "", "", "" }).hasLobbyRoom());

    // Highscore names are decoded as UTF-8, and the leading id is not kept in the entries.
    const HighscoreList highscores = toHighscoreEntries({ { 7, "Änne", 99 }, { 8, "Bo", -1 } });
    QCOMPARE(highscores, (HighscoreList { { QString::fromUtf8("Änne"), 99 }, { "Bo", -1 } }));

    // The last wire field becomes a bool, so 2 gives true and 0 gives false, and it moves ahead of
    // the 1000 field.
    const TournamentRankings rankings = toRankingEntries({ { 7, "Bo", 10, -2, 1000, 2 }, { 8, "Cy", 0, 0, 0, 0 } });
    QCOMPARE(rankings, (TournamentRankings { { 7, "Bo", 10, -2, true, 1000 }, { 8, "Cy", 0, 0, false, 0 } }));

    // Requirements are checked entry by entry: two zero bytes give two entries, and a 3, or -1
    // from an int32 vector, is refused.
    QCOMPARE(toRequirements(std::vector<std::uint8_t> { 0, 0 }).size(), std::size_t(2));
    QCOMPARE(errorOf([] {
        toRequirements(std::vector<std::uint8_t> { 0, 3 });
    }),
        QString("Unexpected tournament requirement : 3"));
    QCOMPARE(errorOf([] { toRequirements(std::vector<std::int32_t> { -1 }); }),
        QString("Unexpected tournament requirement : -1"));

    const auto pages = toSubPages({ { "deposit", "Deposit" }, { "history", "History" } });
    QCOMPARE(pages, (QList<QPair<QString, QString>> { { "deposit", "Deposit" }, { "history", "History" } }));

    const lobby_summary_t summary = toLobbySummary({ 10, { 1, 2 }, 3 });
    QCOMPARE(summary.playersOnline, 10);
    QCOMPARE(summary.tablesInPlay, 3);
    QCOMPARE(summary.latestLogins, (std::vector<qint32> { 1, 2 }));
}

// A nonzero flag (2 at the root, 1 at "a1") becomes true, and 0 becomes false. Children are
// converted recursively, in their wire order.
void TestConverters::lobbyStructure()
{
    const lobby_structure wire { "/", 2,
        { lobby_structure { "a", 0, { lobby_structure { "a1", 1, {} } } }, lobby_structure { "b", 0, {} } } };
    const LobbyStructure root = toLobbyStructure(wire);
    QCOMPARE(root.name, QString("/"));
    QCOMPARE(root.flag, true);
    QCOMPARE(root.children.size(), std::size_t(2));
    QCOMPARE(root.children[0].name, QString("a"));
    QCOMPARE(root.children[0].flag, false);
    QCOMPARE(root.children[0].children[0].name, QString("a1"));
    QCOMPARE(root.children[0].children[0].flag, true);
    QCOMPARE(root.children[1].name, QString("b"));
}

// Event times are milliseconds converted like toTime. Only type 0 is accepted.
void TestConverters::comingEvents()
{
    const ComingEvents events = toComingEvents({ { 0, 1500 }, { 0, 0 } });
    QCOMPARE(events.size(), std::size_t(2));
    QCOMPARE(events[0], ComingEvent(0, utc("1970-01-01T00:00:01.500Z")));
    QCOMPARE(errorOf([] { toComingEvents({ { 1, 0 } }); }), QString("Unexpected coming event type"));
}

// Each group's range runs from its own start to one before the next group's start, and the last
// group runs to the int32 maximum, so groups 1 and 10 give ranges 1..9 and 10..max. Within a
// group, each share's range likewise ends one before the next share, and the last share ends at
// the group's third field, giving 1..1, 2..2 and 3..5.
void TestConverters::prizeConfiguration()
{
    const std::vector<keyed_value_table> groups {
        { 1, { { 1, any_share { 500000 } }, { 2, any_share { 300000 } }, { 3, any_string { "x" } } }, 5 },
        { 10, { { 1, any_share { 100 } } }, 20 },
    };
    const auto config = toPrizeConfiguration(groups);
    QCOMPARE(config.size(), std::size_t(2));

    const auto& first = config.at({ 1, 9 });
    QCOMPARE(first.size(), std::size_t(3));
    QCOMPARE(first.at({ 1, 1 }), std::optional<pot_share_t>(pot_share_t { 500000 }));
    QCOMPARE(first.at({ 2, 2 }), std::optional<pot_share_t>(pot_share_t { 300000 }));
    // A value that is not a share, here a string, still gets a range but holds an empty optional.
    QVERIFY(!first.at({ 3, 5 }).has_value());

    const auto& last = config.at({ 10, std::numeric_limits<qint32>::max() });
    QCOMPARE(last.at({ 1, 20 }), std::optional<pot_share_t>(pot_share_t { 100 }));

    // Groups starting at the same place: the first two both cover 5..4, and the later one wins.
    const auto replaced = toPrizeConfiguration(
        { { 5, { { 1, any_share { 1 } } }, 4 }, { 5, {}, 4 }, { 5, { { 2, any_share { 2 } } }, 8 } });
    // The first two groups both start at 5 and end at 4 because the next group starts at 5. They
    // share one key, so the second, empty group overwrites the first.
    QCOMPARE(replaced.size(), std::size_t(2));
    QVERIFY(replaced.at({ 5, 4 }).empty());
    QCOMPARE(replaced.at({ 5, std::numeric_limits<qint32>::max() }).at({ 2, 8 }),
        std::optional<pot_share_t>(pot_share_t { 2 }));
}

// The host falls back to the given default when nothing comes before the colon. The port falls
// back to 5222 when it is empty, not a number, 0, negative or above 65535. Text after a second
// colon is ignored, so "chat.example:1:2" gives port 1.
void TestConverters::clientConfigAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addRow("host and port") << "chat.example:5223"
                                   << "chat.example" << 5223;
    QTest::addRow("host only") << "chat.example"
                               << "chat.example" << 5222;
    QTest::addRow("port only") << ":5223"
                               << "game.example" << 5223;
    QTest::addRow("empty port") << "chat.example:"
                                << "chat.example" << 5222;
    QTest::addRow("port not a number") << "chat.example:abc"
                                       << "chat.example" << 5222;
    QTest::addRow("port beyond 16 bits") << "chat.example:70000"
                                         << "chat.example" << 5222;
    QTest::addRow("port 0") << "chat.example:0"
                            << "chat.example" << 5222;
    QTest::addRow("negative port") << "chat.example:-1"
                                   << "chat.example" << 5222;
    QTest::addRow("highest port") << "chat.example:65535"
                                  << "chat.example" << 65535;
    QTest::addRow("second colon") << "chat.example:1:2"
                                  << "chat.example" << 1;
    QTest::addRow("empty") << ""
                           << "game.example" << 5222;
}

// section takes only the text between the first and second colons, the same part the port parser
// reads.
void TestConverters::clientConfigAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, host);
    QFETCH(int, port);
    QCOMPARE(ClientConfig::hostFromAddress(address, "game.example"), host);
    const QString portText = address.section(QLatin1Char(':'), 1, 1);
    // A warning is expected only when some port text was given and the port still fell back to the
    // default. QTest fails the row if the expected warning is not emitted, so an empty port must
    // fall back quietly.
    if (port == 5222 && !portText.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cm:invalid port in "));
    QCOMPARE(int(ClientConfig::portFromAddress(address, 5222)), port);
}

MJ_TEST_MAIN_CORE(TestConverters)
#include "tst_converters.moc"
