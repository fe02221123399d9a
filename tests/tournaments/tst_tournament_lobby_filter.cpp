/*
 * Checks TournamentLobbyFilter on top of a TournamentsLobbyModel that holds four fixed
 * tournaments. It covers how buy-ins map to levels, the capacity, ruleset and buy-in filters,
 * free-text search, and sorting that keeps a registered tournament at the top. Each data row
 * builds a fresh Fixture, whose filter accepts every capacity and sorts by start. Where filters or
 * flags change, a QAbstractItemModelTester watches the proxy so that every signal it emits on the
 * way is checked for consistency.
 */
#include "lobby/LobbyCells.h"
#include "support/TestEnv.h"
#include "tournaments/TournamentLobbyFilter.h"
#include "tournaments/TournamentsLobbyModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// Start times rise by one hour per id, so ascending start order equals ascending id order. The pot
// is always zero.
TournamentInfo tournament(qint32 id, int ruleset, int bet, int registered, int maxPlayers)
{
    TournamentInfo info;
    info.id = id;
    info.status = TournamentInfo::Open;
    info.name = QStringLiteral("Event %1").arg(id);
    info.start = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC).addSecs(3600 * id);
    info.ruleset = ruleset;
    info.cost = TournamentCost { bet, 0 };
    info.registered = registered;
    info.maxPlayers = maxPlayers;
    return info;
}

// Ids are read from the Id role of column 0, in the proxy's display order.
QList<qint32> visibleIds(const QSortFilterProxyModel& proxy)
{
    QList<qint32> ids;
    for (int row = 0; row < proxy.rowCount(); ++row)
        ids << proxy.index(row, 0).data(LobbyRoles::Id).toInt();
    return ids;
}

// Rows: 1 Classic free practice, full (8/8); 2 Hong Kong 5.00, 7/8; 3 Riichi 20.00, 2/8;
// 4 Hong Kong 100.00, 0/4.
struct Fixture {
    TournamentsLobbyModel model;
    TournamentLobbyFilter filter;

    Fixture()
    {
        // The capacity mode is set before the source model is attached, so no row is ever filtered
        // out by capacity while the fixture fills.
        filter.setCapacityMode(TournamentLobbyFilter::AcceptAll);
        filter.setSourceModel(&model);
        model.addOrUpdateTournament(tournament(1, 0, 0, 8, 8));
        model.addOrUpdateTournament(tournament(2, 5, 500, 7, 8));
        model.addOrUpdateTournament(tournament(3, 3, 2000, 2, 8));
        model.addOrUpdateTournament(tournament(4, 5, 10000, 0, 4));
        // The baseline order is 1, 2, 3, 4.
        filter.sort(TournamentColumns::Start, Qt::AscendingOrder);
    }
};

}

class TestTournamentLobbyFilter : public QObject {
    Q_OBJECT
private slots:
    void buyInLevel_data();
    void buyInLevel();
    void modes_data();
    void modes();
    void freeText_data();
    void freeText();
    void registeredFirst_data();
    void registeredFirst();
};

// The level boundaries fall at 1100 and 5100: 1099 is level 1 and 1100 is level 2. A zero buy-in
// with a non-zero pot counts as level 1, not practice.
void TestTournamentLobbyFilter::buyInLevel_data()
{
    QTest::addColumn<qint64>("buyIn");
    QTest::addColumn<qint64>("pot");
    QTest::addColumn<int>("level");
    QTest::addRow("practice") << 0LL << 0LL << 0;
    QTest::addRow("free with pot") << 0LL << 500LL << 1;
    QTest::addRow("1 cent") << 1LL << 0LL << 1;
    QTest::addRow("1099") << 1099LL << 0LL << 1;
    QTest::addRow("1100") << 1100LL << 0LL << 2;
    QTest::addRow("5099") << 5099LL << 0LL << 2;
    QTest::addRow("5100") << 5100LL << 0LL << 3;
    // A value past the 32-bit range must not wrap into a lower level. A negative buy-in lands in
    // the top level.
    QTest::addRow("beyond 32 bits") << 3'000'000'000LL << 0LL << 3;
    QTest::addRow("negative") << -1LL << 0LL << 3;
}

void TestTournamentLobbyFilter::buyInLevel()
{
    QFETCH(qint64, buyIn);
    QFETCH(qint64, pot);
    QFETCH(int, level);
    QCOMPARE(TournamentLobbyFilter::buyInLevel(buyIn, pot), level);
}

// By the row labels, capacity mode 0 rejects all, 1 keeps only full, 2 keeps only not full and 3
// keeps all.
void TestTournamentLobbyFilter::modes_data()
{
    QTest::addColumn<int>("capacityMode");
    QTest::addColumn<bool>("rulesOn");
    QTest::addColumn<QList<int>>("rulesets");
    QTest::addColumn<bool>("buyInOn");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QList<qint32>>("visible");
    const QList<int> all { 0, 1, 2, 3, 4, 5 };
    const QList<int> levels { 0, 1, 2, 3 };
    // With both toggles off, the empty ruleset and level lists filter nothing.
    QTest::addRow("everything") << 3 << false << QList<int>() << false << QList<int>() << QList<qint32>({ 1, 2, 3, 4 });
    QTest::addRow("capacity rejects all") << 0 << false << all << false << levels << QList<qint32>();
    QTest::addRow("only full") << 1 << false << all << false << levels << QList<qint32>({ 1 });
    QTest::addRow("not full") << 2 << false << all << false << levels << QList<qint32>({ 2, 3, 4 });
    QTest::addRow("hong kong") << 3 << true << QList<int>({ 5 }) << false << levels << QList<qint32>({ 2, 4 });
    // Turning the rules filter on with no ruleset added hides every row.
    QTest::addRow("no ruleset checked") << 3 << true << QList<int>() << false << levels << QList<qint32>();
    QTest::addRow("rules off ignores set")
        << 3 << false << QList<int>() << false << levels << QList<qint32>({ 1, 2, 3, 4 });
    QTest::addRow("practice") << 3 << false << all << true << QList<int>({ 0 }) << QList<qint32>({ 1 });
    QTest::addRow("$0-$10") << 3 << false << all << true << QList<int>({ 1 }) << QList<qint32>({ 2 });
    QTest::addRow("$11-$50") << 3 << false << all << true << QList<int>({ 2 }) << QList<qint32>({ 3 });
    QTest::addRow("$51-") << 3 << false << all << true << QList<int>({ 3 }) << QList<qint32>({ 4 });
    // Only row 4 meets all three tests: ruleset 5, 0 of 4 seats taken and a buy-in of 10000, which
    // is level 3.
    QTest::addRow("hong kong, not full, $51-")
        << 2 << true << QList<int>({ 5 }) << true << QList<int>({ 3 }) << QList<qint32>({ 4 });
}

void TestTournamentLobbyFilter::modes()
{
    QFETCH(int, capacityMode);
    QFETCH(bool, rulesOn);
    QFETCH(QList<int>, rulesets);
    QFETCH(bool, buyInOn);
    QFETCH(QList<int>, levels);
    QFETCH(QList<qint32>, visible);
    Fixture f;
    // The tester exists before any setting changes, so it checks each signal the proxy emits while
    // refiltering.
    QAbstractItemModelTester tester(&f.filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.filter.setCapacityMode(capacityMode);
    f.filter.setRulesFilterEnabled(rulesOn);
    f.filter.setBuyInFilterEnabled(buyInOn);
    for (int ruleset : rulesets)
        f.filter.addRuleset(ruleset);
    for (int level : levels)
        f.filter.addBuyInLevel(level);
    QCOMPARE(visibleIds(f.filter), visible);
}

// Per the rows, case is ignored and so are runs of spaces, every word must match somewhere in the
// row, matches may sit in different columns and may sit inside a word. Every name is "Event N", so
// "vent" keeps all four rows.
void TestTournamentLobbyFilter::freeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint32>>("visible");
    QTest::addRow("none") << QString() << QList<qint32>({ 1, 2, 3, 4 });
    QTest::addRow("only spaces") << QStringLiteral("   ") << QList<qint32>({ 1, 2, 3, 4 });
    QTest::addRow("hong kong in any case") << QStringLiteral("hONG  Kong") << QList<qint32>({ 2, 4 });
    // "7/8" matches only row 2's player count, and "kong" then narrows the result to Hong Kong.
    QTest::addRow("words in different columns") << QStringLiteral("kong 7/8") << QList<qint32>({ 2 });
    QTest::addRow("inside a word") << QStringLiteral("vent") << QList<qint32>({ 1, 2, 3, 4 });
    QTest::addRow("one word nowhere") << QStringLiteral("hong zebra") << QList<qint32>();
}

void TestTournamentLobbyFilter::freeText()
{
    QFETCH(QString, text);
    QFETCH(QList<qint32>, visible);
    Fixture f;
    f.filter.setFreeText(text);
    QCOMPARE(visibleIds(f.filter), visible);
    // Removing the last ruleset while the test is on hides everything left.
    f.filter.setRulesFilterEnabled(true);
    // Adding and then removing a ruleset leaves the rules filter on with an empty set. That hides
    // everything, whatever the free text is.
    f.filter.addRuleset(5);
    f.filter.removeRuleset(5);
    QCOMPARE(f.filter.rowCount(), 0);
}

// Row 3 stays first in every column and order, and the rest follow the sort. For players
// ascending, rows 4 (0/4), 2 (7/8) and 1 (8/8) follow it.
void TestTournamentLobbyFilter::registeredFirst_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QList<qint32>>("expected");
    QTest::addRow("start ascending") << int(TournamentColumns::Start) << Qt::AscendingOrder
                                     << QList<qint32>({ 3, 1, 2, 4 });
    QTest::addRow("start descending") << int(TournamentColumns::Start) << Qt::DescendingOrder
                                      << QList<qint32>({ 3, 4, 2, 1 });
    QTest::addRow("buy-in ascending") << int(TournamentColumns::BuyIn) << Qt::AscendingOrder
                                      << QList<qint32>({ 3, 1, 2, 4 });
    QTest::addRow("buy-in descending") << int(TournamentColumns::BuyIn) << Qt::DescendingOrder
                                       << QList<qint32>({ 3, 4, 2, 1 });
    QTest::addRow("players ascending") << int(TournamentColumns::Players) << Qt::AscendingOrder
                                       << QList<qint32>({ 3, 4, 2, 1 });
    QTest::addRow("name descending") << int(TournamentColumns::Name) << Qt::DescendingOrder
                                     << QList<qint32>({ 3, 4, 2, 1 });
}

void TestTournamentLobbyFilter::registeredFirst()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QList<qint32>, expected);
    Fixture f;
    QAbstractItemModelTester tester(&f.filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The flag is set through the model's success handler, as a server answer would set it.
    f.model.onTournamentRegisterSuccess(3);
    f.filter.sort(column, order);
    QCOMPARE(visibleIds(f.filter), expected);
    // The flag moves the row again when it changes.
    f.model.onTournamentUnregisterSuccess(3);
    // Clearing the flag re-sorts without another sort call, so row 3 drops back among the others.
    QVERIFY(visibleIds(f.filter).first() != 3);
}

MJ_TEST_MAIN(TestTournamentLobbyFilter)
#include "tst_tournament_lobby_filter.moc"
