// Display texts and derived values of lobby tables and tournaments, and the update lists
// applied to their records.

#include "base/Utils.h"
#include "domain/LobbyValues.h"
#include "domain/RulesetInfo.h"
#include "domain/TableInfo.h"
#include "domain/TournamentInfo.h"
#include "support/TestEnv.h"

#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

// Builds UTC times on one fixed day, so the break rows compare clock differences only and no local
// time zone or daylight saving shift enters the second counts.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2024, 3, 1), QTime(hour, minute), Qt::UTC);
}

// Fills the five fields the value rows vary in one call so each data row fits on a line;
// rakePercent and the place bonuses are set afterwards only by the rows that need them, and every
// other field keeps what the default constructor leaves.
ValueColumnType money(int settlement, int ruleset, int stake, int fee, int players)
{
    ValueColumnType v;
    v.settlement = settlement;
    v.ruleset = ruleset;
    v.stake = stake;
    v.fee = fee;
    v.players = players;
    return v;
}

}

// QTest runs each slot that has a _data partner once per row added there, and QFETCH reads that
// row's columns by name and type, so the names and types in addColumn and QFETCH must match
// exactly.
class TestDisplayTexts : public QObject {
    Q_OBJECT

private slots:
    void gameTypes_data();
    void gameTypes();
    void rulesetNames_data();
    void rulesetNames();
    void statusNames_data();
    void statusNames();
    void speedText_data();
    void speedText();
    void rulesetTexts_data();
    void rulesetTexts();
    void effectiveGameTypeAndDescription_data();
    void effectiveGameTypeAndDescription();
    void valueSummary_data();
    void valueSummary();
    void wallConstants_data();
    void wallConstants();
    void unknownRulesetHasNoWall();
    void tournamentActivity_data();
    void tournamentActivity();
    void prizePoolAndPlayers();
    void roundsText_data();
    void roundsText();
    void breaks_data();
    void breaks();
    void emptyUpdateStopsTheList();
};

// Rows -1 and 4 sit just outside the known types on both sides. For them name and suffix are the
// same undefined marker with no leading space, while a known type's suffix starts with a space so
// it can follow a ruleset text, as in "Classic full game".
void TestDisplayTexts::gameTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");

    QTest::addRow("single hand") << 0 << "Single hand"
                                 << " single hand";
    QTest::addRow("tournament") << 1 << "Tournament"
                                << " tournament";
    QTest::addRow("full game") << 2 << "Full game"
                               << " full game";
    QTest::addRow("east only") << 3 << "East only"
                               << " east only";
    QTest::addRow("unset") << -1 << "<undefined>"
                           << "<undefined>";
    QTest::addRow("past the table") << 4 << "<undefined>"
                                    << "<undefined>";
}

void TestDisplayTexts::gameTypes()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, suffix);

    QCOMPARE(TableInfo::gameTypeName(type), name);
    // Name and title are expected to be identical for every row, including the undefined ones.
    QCOMPARE(TableInfo::gameTypeTitle(type), name);
    QCOMPARE(TableInfo::gameTypeSuffix(type), suffix);
}

void TestDisplayTexts::rulesetNames_data()
{
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<QString>("name");

    // Names in index order; the loop adds one row per index, named by its number, so the loop
    // bound must equal the array length, 6.
    const char* names[] = { "Classic", "MCR", "EMA Riichi", "Japanese Riichi", "Kansai Riichi", "Hong Kong" };
    for (int i = 0; i < 6; ++i)
        QTest::addRow("%d", i) << i << QString::fromLatin1(names[i]);
    // -1 and 6 are the first values outside the table on each side.
    QTest::addRow("unset") << -1 << "<undefined>";
    QTest::addRow("past the table") << 6 << "<undefined>";
}

void TestDisplayTexts::rulesetNames()
{
    QFETCH(int, ruleset);
    QFETCH(QString, name);
    QCOMPARE(TableInfo::rulesetName(ruleset), name);
}

void TestDisplayTexts::statusNames_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name");

    // As with the rulesets, the loop bound 8 must equal the number of names, and 8 is the first
    // value past the table.
    const char* names[] = { "Open", "Closed", "Seating", "Playing", "Paused", "Done", "Cancelled", "Aborted" };
    for (int i = 0; i < 8; ++i)
        QTest::addRow("%d", i) << i << QString::fromLatin1(names[i]);
    QTest::addRow("unset") << -1 << "<undefined>";
    QTest::addRow("past the table") << 8 << "<undefined>";
}

void TestDisplayTexts::statusNames()
{
    QFETCH(int, status);
    QFETCH(QString, name);
    QCOMPARE(TournamentInfo::statusName(status), name);
}

void TestDisplayTexts::speedText_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QString>("text");

    // Whole seconds, cut off: 15999 ms is 15 seconds.
    QTest::addRow("just under 16 s") << 15999 << "15 second(s)";
    QTest::addRow("one second") << 1000 << "1 second(s)";
    QTest::addRow("under a second") << 999 << "0 second(s)";
}

void TestDisplayTexts::speedText()
{
    QFETCH(int, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(TableInfo::speedText(milliseconds), text);
}

void TestDisplayTexts::rulesetTexts_data()
{
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<int>("minFan");
    QTest::addColumn<int>("maxFan");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("longText");

    // Only ruleset 5 appends the fan range, as " (min-max fan(s))"; ruleset 2 with the same 3 and
    // 8 shows other rulesets ignore the fan values. MCR is the one row whose long text differs
    // from the short one, and 7 lies past the known rulesets.
    QTest::addRow("Hong Kong shows its fan range") << 5 << 3 << 8 << "Hong Kong (3-8 fan(s))"
                                                   << "Hong Kong (3-8 fan(s))";
    QTest::addRow("other rulesets ignore the fan") << 2 << 3 << 8 << "EMA Riichi"
                                                   << "EMA Riichi";
    QTest::addRow("MCR has a long name") << 1 << 8 << 88 << "MCR"
                                         << "MCR/Chinese Official/International";
    QTest::addRow("unknown ruleset") << 7 << 0 << 0 << "<undefined>"
                                     << "<undefined>";
}

void TestDisplayTexts::rulesetTexts()
{
    QFETCH(int, ruleset);
    QFETCH(int, minFan);
    QFETCH(int, maxFan);
    QFETCH(QString, text);
    QFETCH(QString, longText);

    QCOMPARE(TableInfo::rulesetText(ruleset, minFan, maxFan), text);
    QCOMPARE(TableInfo::rulesetLongText(ruleset, minFan, maxFan), longText);
}

void TestDisplayTexts::effectiveGameTypeAndDescription_data()
{
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<int>("gameType");
    QTest::addColumn<int>("windRounds");
    QTest::addColumn<int>("effective");
    QTest::addColumn<QString>("description");

    // The description is the ruleset text followed by the suffix of the effective type. Traced:
    // ruleset 3, game type 2 and one wind round give effective type 3, so "Japanese Riichi" plus "
    // east only". A single hand of one round stays type 0, and game type -1 stays -1, joining
    // "MCR" and "<undefined>" without a space.
    QTest::addRow("full game of two rounds") << 0 << 2 << 2 << 2 << "Classic full game";
    QTest::addRow("full game of one round is east only") << 3 << 2 << 1 << 3 << "Japanese Riichi east only";
    QTest::addRow("single hand of one round") << 0 << 0 << 1 << 0 << "Classic single hand";
    QTest::addRow("Hong Kong full game") << 5 << 2 << 4 << 2 << "Hong Kong (3-8 fan(s)) full game";
    QTest::addRow("no game type yet") << 1 << -1 << -1 << -1 << "MCR<undefined>";
}

void TestDisplayTexts::effectiveGameTypeAndDescription()
{
    QFETCH(int, ruleset);
    QFETCH(int, gameType);
    QFETCH(int, windRounds);
    QFETCH(int, effective);
    QFETCH(QString, description);

    TableInfo info;
    info.ruleset = ruleset;
    info.gameType = gameType;
    info.windRounds = windRounds;
    // Set to 3 and 8 so the Hong Kong row's range reads "3-8"; the other rulesets ignore these
    // fields.
    info.minDoubles = 3;
    info.maxDoubles = 8;
    QCOMPARE(info.effectiveGameType(), effective);
    // The member and the static form of effectiveGameType must give the same result.
    QCOMPARE(TableInfo::effectiveGameType(info), effective);
    QCOMPARE(info.description(), description);
}

void TestDisplayTexts::valueSummary_data()
{
    QTest::addColumn<ValueColumnType>("value");
    QTest::addColumn<int>("pot");
    QTest::addColumn<int>("maxWin");
    QTest::addColumn<QString>("summary");

    // Amounts are in cents and print as dollars: stake 100 is "$1", fee 10 is " + $0.10", and a
    // zero fee prints nothing. Settlement 0 gives an empty summary even with a stake and four
    // players, while pot and maxWin are still computed (0 and 400).
    QTest::addRow("no money rules") << money(0, 0, 100, 10, 4) << 0 << 400 << QString();
    QTest::addRow("winner takes all, with a fee")
        << money(1, 0, 100, 10, 4) << 400 << 400 << "bet: $1 + $0.10 max win: $4";
    ValueColumnType bonuses = money(3, 0, 100, 0, 4);
    bonuses.setPlaceBonuses({ 300, 100, -100, -300 });
    // With place bonuses the pot is still 4 x 100 = 400, and the top bonus of 300 raises the
    // maximum win to 700.
    QTest::addRow("place bonuses") << bonuses << 400 << 700 << "bet: $1 max win: $7";
    // The Hong Kong rows expect a pot of 250 with four players and 200 with two, which the row
    // name states as at least twice the stake.
    QTest::addRow("Hong Kong chart") << money(4, 5, 100, 0, 4) << 250 << 250 << "bet: $1 max win: $2.50";
    QTest::addRow("Hong Kong pot is at least twice the stake")
        << money(4, 5, 100, 0, 2) << 200 << 200 << "bet: $1 max win: $2";
    ValueColumnType raked = money(2, 0, 1000, 50, 4);
    raked.rakePercent = 10;
    // Raked: 4 players at 1000 give 4000, less 10 percent leaves 3600, which is also the maximum
    // win; the fee of 50 is shown as "+ $0.50" but not pooled.
    QTest::addRow("rake taken from the pot") << raked << 3600 << 3600 << "bet: $10 + $0.50 max win: $36";
    // A settlement with money rules but no stake shows "bet: -" alone, with no maximum win part.
    QTest::addRow("money rules without a stake") << money(2, 0, 0, 0, 4) << 0 << 0 << "bet: -";
}

void TestDisplayTexts::valueSummary()
{
    QFETCH(ValueColumnType, value);
    QFETCH(int, pot);
    QFETCH(int, maxWin);
    QFETCH(QString, summary);

    QCOMPARE(value.pot(), pot);
    QCOMPARE(value.maxWin(), maxWin);
    QCOMPARE(value.summaryText(), summary);
    TableInfo info;
    info.value = value;
    // The table's value text must equal the summary of the same value, so both display paths stay
    // in step.
    QCOMPARE(info.valueText(), summary);
}

void TestDisplayTexts::wallConstants_data()
{
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<int>("dead");
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("stacks");
    QTest::addColumn<int>("riichi");

    // Dead plus live is the whole wall per ruleset: 14 + 130 = 144, 0 + 144 = 144, 14 + 122 = 136,
    // 14 + 94 = 108.
    QTest::addRow("Classic") << 0 << 14 << 130 << 18 << 0;
    QTest::addRow("International has no dead wall") << 1 << 0 << 144 << 18 << 0;
    QTest::addRow("EMA Riichi") << 2 << 14 << 122 << 17 << 1;
    QTest::addRow("Japanese Riichi") << 3 << 14 << 122 << 17 << 1;
    QTest::addRow("Kansai Riichi, 108 tiles") << 4 << 14 << 94 << 18 << 1;
    QTest::addRow("Hong Kong, 144 tiles on 18 stacks a side") << 5 << 14 << 130 << 18 << 0;
}

void TestDisplayTexts::wallConstants()
{
    QFETCH(int, ruleset);
    QFETCH(int, dead);
    QFETCH(int, live);
    QFETCH(int, stacks);
    QFETCH(int, riichi);

    TableInfo info;
    info.ruleset = ruleset;
    QCOMPARE(info.deadWallSize(), dead);
    QCOMPARE(info.liveWallSize(), live);
    // wallSize is checked against the sum, so it must never count a tile twice or drop the dead
    // wall.
    QCOMPARE(info.wallSize(), dead + live);
    QCOMPARE(info.wallStacksPerSide(), stacks);
    QCOMPARE(info.rulesetInfo().isRiichi(), riichi);
    // Compares addresses: the table's ruleset info must be the very entry the global lookup
    // returns, not a copy of it.
    QCOMPARE(&info.rulesetInfo(), &rulesetInfo(ruleset));
    // Four sides of two-tile stacks hold the whole wall.
    QVERIFY2(4 * 2 * stacks >= dead + live, qPrintable(QStringLiteral("%1 stacks a side").arg(stacks)));
}

void TestDisplayTexts::unknownRulesetHasNoWall()
{
    TableInfo info;
    info.ruleset = 6;
    // Ruleset 6 is the first past the table, and asking its wall size must throw
    // std::runtime_error rather than return a size.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, info.wallSize());
    // try and catch are used instead of QVERIFY_THROWS_EXCEPTION so the exception text can be
    // compared; QFAIL is reached only when rulesetInfo returns normally.
    try {
        rulesetInfo(-1);
        QFAIL("no exception");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Ruleset not supported"));
    }
}

void TestDisplayTexts::tournamentActivity_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("active");

    // Active for open, seating and paused; not for unset and the three ending statuses. Closed (1)
    // and playing (3) have no row here.
    QTest::addRow("unset") << -1 << false;
    QTest::addRow("open") << 0 << true;
    QTest::addRow("seating") << 2 << true;
    QTest::addRow("paused") << 4 << true;
    QTest::addRow("done") << 5 << false;
    QTest::addRow("cancelled") << 6 << false;
    QTest::addRow("aborted") << 7 << false;
}

void TestDisplayTexts::tournamentActivity()
{
    QFETCH(int, status);
    QFETCH(bool, active);
    TournamentInfo info;
    // -1 is cast into the status enumeration as it stands, so the unset state is tested through
    // the same field as the others.
    info.status = TournamentInfo::status_t(status);
    QCOMPARE(info.isActive(), active);
}

void TestDisplayTexts::prizePoolAndPlayers()
{
    TournamentInfo info;
    info.cost = { 500, 50 };
    info.additionalPayout = 5000;
    info.registered = 0;
    // With nobody registered the pool is the additional payout alone, 5000.
    QCOMPARE(info.prizePool(), 5000);
    info.registered = 12;
    // Only the first cost part counts per player: 12 x 500 + 5000 = 11000; the second part, 50, is
    // never pooled.
    QCOMPARE(info.prizePool(), 11000);
    // Past 32 bits: 2,000,000 players at 5,000.00 each, plus the payout.
    info.cost = { 500000, 0 };
    info.registered = 2000000;
    // 500000 x 2000000 is 10^12, far beyond 32 bits, so the pool must be computed and returned in
    // 64 bits; the expected value is built as qint64 for the same reason.
    QCOMPARE(info.prizePool(), qint64(500000) * 2000000 + 5000);
    // The two numbers are joined with a slash and no spaces.
    QCOMPARE((TournamentRegisteredInfo { 12, 64 }).text(), QStringLiteral("12/64"));
}

void TestDisplayTexts::roundsText_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QString>("text");

    // When the rounds played all share one length the text is "Nx" and that length, e.g. 4 rounds
    // of 1200 give "4x" + minutesText(1200).
    QTest::addRow("equal rounds") << 4 << QList<int> { 1200, 1200, 1200, 1200 } << "4x" + Utils::minutesText(1200);
    // Unequal lengths give the total instead: 1200 + 1200 + 1800 = 4200.
    QTest::addRow("unequal rounds give the total") << 3 << QList<int> { 1200, 1200, 1800 } << Utils::minutesText(4200);
    QTest::addRow("only the rounds played count")
        << 2 << QList<int> { 1200, 1200, 1800 } << "2x" + Utils::minutesText(1200);
    // Zero rounds, too few lengths or no lengths give an empty text rather than a partial one.
    QTest::addRow("no rounds") << 0 << QList<int> { 1200 } << QString();
    QTest::addRow("fewer lengths than rounds") << 3 << QList<int> { 1200 } << QString();
    QTest::addRow("no lengths") << 2 << QList<int> {} << QString();
}

void TestDisplayTexts::roundsText()
{
    QFETCH(int, rounds);
    QFETCH(QList<int>, lengths);
    QFETCH(QString, text);

    TournamentInfo info;
    info.numberOfRounds = rounds;
    info.roundsLength = lengths;
    QCOMPARE(TournamentInfo::roundsText(info), text);
}

void TestDisplayTexts::breaks_data()
{
    QTest::addColumn<QList<QDateTime>>("starts");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<int>("shortest");
    QTest::addColumn<QString>("text");

    // A break is the next round's start minus the end of the previous one, its start plus its
    // length in seconds: 12:00 + 2400 s is 12:40, and the next round at 12:50 leaves 600.
    QTest::addRow("two rounds") << QList<QDateTime> { at(12, 0), at(12, 50) } << QList<int> { 2400, 2400 } << 600
                                << Utils::minutesText(600);
    QTest::addRow("three rounds, the shorter break")
        << QList<QDateTime> { at(12, 0), at(12, 50), at(13, 55) } << QList<int> { 2400, 3600, 2400 } << 300
        << Utils::minutesText(300);
    // 2430 s end the first round at 12:40:30, so the break before 12:41 is 30 seconds, still
    // printed through minutesText.
    QTest::addRow("under a minute") << QList<QDateTime> { at(12, 0), at(12, 41) } << QList<int> { 2430, 2400 } << 30
                                    << Utils::minutesText(30);
    // Zero prints "-", and so does a single round or no lengths at all, where there is no break to
    // measure.
    QTest::addRow("no break") << QList<QDateTime> { at(12, 0), at(12, 40) } << QList<int> { 2400, 2400 } << 0
                              << QStringLiteral("-");
    QTest::addRow("one round") << QList<QDateTime> { at(12, 0) } << QList<int> { 2400 } << 0 << QStringLiteral("-");
    QTest::addRow("only breaks after a known length") << QList<QDateTime> { at(12, 0), at(12, 50), at(13, 55) }
                                                      << QList<int> { 2400 } << 600 << Utils::minutesText(600);
    QTest::addRow("no lengths") << QList<QDateTime> { at(12, 0), at(12, 50) } << QList<int> {} << 0
                                << QStringLiteral("-");
    // An overlap gives a negative break, -600, which is printed as minutes and not as "-", so only
    // zero maps to the dash.
    QTest::addRow("overlap") << QList<QDateTime> { at(12, 0), at(12, 30) } << QList<int> { 2400, 2400 } << -600
                             << Utils::minutesText(-600);
}

void TestDisplayTexts::breaks()
{
    QFETCH(QList<QDateTime>, starts);
    QFETCH(QList<int>, lengths);
    QFETCH(int, shortest);
    QFETCH(QString, text);

    TournamentInfo info;
    info.roundsStart = starts;
    info.roundsLength = lengths;
    QCOMPARE(info.shortestBreak(), shortest);
    QCOMPARE(info.breakText(), text);
}

// Updates run in list order. The empty std::function in the middle throws std::bad_function_call
// when called, so the first update has already taken effect (5000) and the third never runs; the
// tournament list shows the same with an empty entry at the end.
void TestDisplayTexts::emptyUpdateStopsTheList()
{
    TableInfo table;
    const TableInfoUpdates tableUpdates { [](TableInfo& t) { t.speed = 5000; }, {},
        [](TableInfo& t) { t.speed = 9000; } };
    QVERIFY_THROWS_EXCEPTION(std::bad_function_call, table.applyUpdates(tableUpdates));
    QCOMPARE(table.speed, 5000);

    TournamentInfo tournament;
    const TournamentInfoUpdates tournamentUpdates { [](TournamentInfo& t) { t.registered = 3; }, {} };
    QVERIFY_THROWS_EXCEPTION(std::bad_function_call, tournament.applyUpdates(tournamentUpdates));
    QCOMPARE(tournament.registered, 3);
}

MJ_TEST_MAIN_CORE(TestDisplayTexts)
#include "tst_display_texts.moc"
