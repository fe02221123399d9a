// The lobby window's table filter over a small table list built like the table model's:
// every box, level and mode, the search words, the warnings for cells of the wrong type
// and the order of each column.

#include "domain/LobbyValues.h"
#include "domain/TableInfo.h"
#include "lobby/LobbyTableFilter.h"
#include "support/TestEnv.h"
#include "ui/CustomItem.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using Setup = std::function<void(LobbyTableFilter&)>;

// One fixture table. Its ruleset becomes the first of the three values in the rules cell, and its
// money value feeds both the bet cell and, through maxWin, the max-win cell. The money value
// carries its own ruleset, which every fixture row keeps equal to the table's.
struct Table {
    QString name;
    int ruleset;
    int gameType;
    TableCapacity capacity;
    ValueColumnType value;
};

// Only these five fields are set; every other field keeps the default a ValueColumnType gives it.
// In the buy-in cases, stake and fee read as cents added together: stake 1000 with fee 99 is the
// $10.99 row.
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

// Buy-in levels: amber and grove are free, birch and elm level 1 (elm at $10.99), cedar
// (at $11) and fern (at $50.99) level 2, dune (at $51) level 3. Nobody sits at amber;
// birch and elm are full. An unnamed table is never shown.
QList<Table> fixtureTables()
{
    // Each capacity lists seats, then seated, then the third count that the players sort uses
    // last. Amber's {4, 0, 0} is the empty table, and Birch's {4, 4, 0} and Elm's {3, 3, 0} are
    // the full ones.
    return {
        { QStringLiteral("amber"), 0, 0, { 4, 0, 0 }, money(0, 0, 0, 0, 4) },
        { QStringLiteral("Birch"), 1, 2, { 4, 4, 0 }, money(2, 1, 500, 25, 4) },
        { QStringLiteral("Cedar"), 3, 3, { 4, 1, 0 }, money(2, 3, 1000, 100, 4) },
        { QStringLiteral("Dune"), 5, 2, { 4, 2, 1 }, money(4, 5, 5000, 100, 4) },
        { QStringLiteral("Elm"), 2, 0, { 3, 3, 0 }, money(2, 2, 1000, 99, 3) },
        { QStringLiteral("Fern"), 4, 2, { 4, 1, 1 }, money(2, 4, 5000, 99, 4) },
        { QStringLiteral("Grove Kong"), 0, 3, { 4, 2, 0 }, money(1, 0, 0, 0, 4) },
        { QString(), 0, 0, { 4, 2, 0 }, money(0, 0, 0, 0, 4) },
    };
}

// The six cells of a row as the table model makes them.
QList<QStandardItem*> rowOf(int id, const Table& t)
{
    // Only the name cell carries the lobby path, at UserRole + 1, and every fixture row gets the
    // same path.
    auto* name = new QStandardItem(t.name);
    name->setData(QStringLiteral("101/Regular/Fixture/Tables"), Qt::UserRole + 1);
    // Every cell gets the same empty tooltip; no test here reads it.
    const QString tip;
    // Columns in order: name, rules, game type, players, bet, max win. Each lambda makes the
    // cell's text from its value. The players text is seated over seats, so Cedar's {4, 1, 0}
    // reads "1/4", the text the "1/4" search finds in Cedar and Fern.
    QList<QStandardItem*> row {
        name,
        createCustomItem<RulesColumnType>({ t.ruleset, 3, 8 }, tip, [](const RulesColumnType& r) { return r.text(); }),
        createCustomItem<int>(t.gameType, tip, [](const int& g) { return TableInfo::gameTypeTitle(g); }),
        createCustomItem<TableCapacity>(
            t.capacity, tip, [](const TableCapacity& c) { return QStringLiteral("%1/%2").arg(c.seated).arg(c.seats); }),
        createCustomItem<ValueColumnType>(t.value, tip, [](const ValueColumnType& v) { return v.stakesText(); }),
        createCustomItem<int>(t.value.maxWin(), tip, [](const int& w) { return winAmountText(w); }),
    };
    // Every cell carries the table id at UserRole, not only the name cell, so a row gives its
    // table from any column.
    for (QStandardItem* item : row)
        item->setData(id, Qt::UserRole);
    return row;
}

// One cell of such a row, the others not kept.
QStandardItem* cellOf(int id, const Table& t, int column)
{
    // A whole row is built so the kept cell is made exactly as appendRow's cells are.
    QList<QStandardItem*> row = rowOf(id, t);
    QStandardItem* cell = row.takeAt(column);
    // The leftover cells were never put into a model, so nothing else owns them and they are
    // deleted here.
    qDeleteAll(row);
    return cell;
}

// The proxy under test over a plain item model. The tester is declared after the filter, so it is
// built once the filter exists and destroyed before it. In Fatal mode, any broken model rule
// during setSourceModel, filtering or sorting ends the test at once.
struct Fixture {
    QStandardItemModel source;
    LobbyTableFilter filter;
    QAbstractItemModelTester tester { &filter, QAbstractItemModelTester::FailureReportingMode::Fatal };

    // Any table list can be given; the default is the eight fixture tables.
    explicit Fixture(const QList<Table>& tables = fixtureTables())
    {
        // Ids follow list order from 1, so in the full fixture Cedar sits in row 2 with id 3, the
        // values seatChangesMoveRows passes to setItem and cellOf.
        int id = 1;
        for (const Table& t : tables)
            source.appendRow(rowOf(id++, t));
        // The source is filled before it is set, so the filter first sees a complete model.
        filter.setSourceModel(&source);
    }

    // Names of the rows the filter lets through, in the filter's order, read from the display text
    // of column 0.
    QStringList shown() const
    {
        QStringList names;
        for (int row = 0; row < filter.rowCount(); ++row)
            names << filter.index(row, 0).data().toString();
        return names;
    }
};

QStringList names(const char* list)
{
    // Empty parts are skipped, so names("") is an empty list and a trailing comma adds nothing.
    return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The seven named tables in fixture order; rows that expect every table to show compare against
// this list.
const QStringList everyNamed = names("amber,Birch,Cedar,Dune,Elm,Fern,Grove Kong");

// The lobby window's start: every condition off but the named sets.
void showAll(LobbyTableFilter& f)
{
    // Only the empty-table mode changes. With the defaults, empty tables are hidden, as the first
    // rows case shows, so this is what brings amber back.
    f.setEmptyTableMode(LobbyTableFilter::Ignore);
}

// Each of these three helpers runs showAll, turns its check on, then adds the values. With no
// values the check is on over an empty set and every row is rejected. The vector is captured by
// value, so the Setup stays valid after the helper returns.
Setup rulesets(std::vector<int> values)
{
    return [values](LobbyTableFilter& f) {
        showAll(f);
        f.setRulesFilterEnabled(true);
        for (int v : values)
            f.addRuleset(v);
    };
}

Setup gameTypes(std::vector<int> values)
{
    return [values](LobbyTableFilter& f) {
        showAll(f);
        f.setGameTypeFilterEnabled(true);
        for (int v : values)
            f.addGameType(v);
    };
}

Setup buyInLevels(std::vector<int> values)
{
    return [values](LobbyTableFilter& f) {
        showAll(f);
        f.setBuyInFilterEnabled(true);
        for (int v : values)
            f.addBuyInLevel(v);
    };
}

}

// Lets a Setup be a column of QTest's data tables and come back out through QFETCH.
Q_DECLARE_METATYPE(Setup)

class TestLobbyTableFilter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void searchWords_data();
    void searchWords();
    void buyInLevel_data();
    void buyInLevel();
    void setChangesRefilter_data();
    void setChangesRefilter();
    void seatChangesMoveRows();
    void cellOfWrongTypeWarnsAndPasses_data();
    void cellOfWrongTypeWarnsAndPasses();
    void sortByColumn_data();
    void sortByColumn();
};

void TestLobbyTableFilter::initTestCase()
{
    // A fixed locale keeps the money texts and the locale-aware name order the same whatever the
    // machine's own locale is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    registerLobbyValueTypes();
}

void TestLobbyTableFilter::rows_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");

    // An empty lambda leaves every default in place: amber, the only named table with nobody
    // seated, is hidden.
    QTest::addRow("nobody configured hides empty tables")
        << Setup([](LobbyTableFilter&) {}) << names("Birch,Cedar,Dune,Elm,Fern,Grove Kong");
    // The row names number the modes this way: RejectAll 0, RequireCondition 1, RejectCondition 2,
    // Ignore 3.
    QTest::addRow("empty mode 3 shows all named") << Setup(showAll) << everyNamed;
    // RequireCondition keeps only the rows that meet the condition, here having nobody seated;
    // amber alone has seated 0.
    QTest::addRow("empty mode 1 shows only empty tables")
        << Setup([](LobbyTableFilter& f) { f.setEmptyTableMode(LobbyTableFilter::RequireCondition); })
        << names("amber");
    QTest::addRow("empty mode 0 rejects every row")
        << Setup([](LobbyTableFilter& f) { f.setEmptyTableMode(LobbyTableFilter::RejectAll); }) << QStringList();
    // Birch at 4 of 4 and Elm at 3 of 3 are the full tables; every other named table stays.
    QTest::addRow("capacity mode 2 hides full tables") << Setup([](LobbyTableFilter& f) {
        showAll(f);
        f.setCapacityMode(LobbyTableFilter::RejectCondition);
    }) << names("amber,Cedar,Dune,Fern,Grove Kong");
    QTest::addRow("capacity mode 1 shows only full tables") << Setup([](LobbyTableFilter& f) {
        showAll(f);
        f.setCapacityMode(LobbyTableFilter::RequireCondition);
    }) << names("Birch,Elm");
    QTest::addRow("capacity mode 0 rejects every row") << Setup([](LobbyTableFilter& f) {
        showAll(f);
        f.setCapacityMode(LobbyTableFilter::RejectAll);
    }) << QStringList();
    // ignoreMessage must come before the call that warns. Seven is past the four modes, so the
    // filter warns and keeps its capacity mode, which still lets every named table through.
    QTest::addRow("mode out of range keeps the mode") << Setup([](LobbyTableFilter& f) {
        showAll(f);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mode out of range"));
        f.setCapacityMode(7);
    }) << everyNamed;

    // An enabled rules check with an empty set passes nothing, whatever the other checks allow.
    QTest::addRow("rules on with no ruleset") << rulesets({}) << QStringList();
    QTest::addRow("rules classic") << rulesets({ 0 }) << names("amber,Grove Kong");
    QTest::addRow("rules MCR") << rulesets({ 1 }) << names("Birch");
    // Riichi spans three rulesets, 2 to 4. Elm, Cedar and Fern match, and they show in fixture
    // order.
    QTest::addRow("rules riichi") << rulesets({ 2, 3, 4 }) << names("Cedar,Elm,Fern");
    QTest::addRow("rules hong kong") << rulesets({ 5 }) << names("Dune");
    // Adding a ruleset does not turn the check on: with the rules filter off, ruleset 5 alone
    // hides nothing.
    QTest::addRow("rules off ignores the set") << Setup([](LobbyTableFilter& f) {
        showAll(f);
        f.addRuleset(5);
    }) << everyNamed;
    // Turning the check off after filling the set shows every table again.
    QTest::addRow("rules turned off again") << Setup([](LobbyTableFilter& f) {
        rulesets({ 5 })(f);
        f.setRulesFilterEnabled(false);
    }) << everyNamed;

    QTest::addRow("game type single hand") << gameTypes({ 0 }) << names("amber,Elm");
    QTest::addRow("game type full game") << gameTypes({ 2 }) << names("Birch,Dune,Fern");
    QTest::addRow("game type east only") << gameTypes({ 3 }) << names("Cedar,Grove Kong");
    // No fixture table has game type 1, so an enabled check on that type alone empties the list.
    QTest::addRow("game type tournament only") << gameTypes({ 1 }) << QStringList();
    QTest::addRow("game types of the window") << gameTypes({ 0, 2, 3 }) << everyNamed;

    // Levels follow the buy-in notes above the fixture: amber and Grove Kong are the free tables.
    QTest::addRow("buy-in practice") << buyInLevels({ 0 }) << names("amber,Grove Kong");
    QTest::addRow("buy-in $0-$10") << buyInLevels({ 1 }) << names("Birch,Elm");
    QTest::addRow("buy-in $11-$50") << buyInLevels({ 2 }) << names("Cedar,Fern");
    QTest::addRow("buy-in $51-") << buyInLevels({ 3 }) << names("Dune");
    QTest::addRow("buy-in none") << buyInLevels({}) << QStringList();

    // Every enabled check must pass together. Rulesets 0 and 5 leave amber, Dune and Grove Kong.
    // Levels 0 and 3 keep all three. Game types 2 and 3 then drop amber, whose type is 0.
    QTest::addRow("conditions combine") << Setup([](LobbyTableFilter& f) {
        rulesets({ 0, 5 })(f);
        f.setBuyInFilterEnabled(true);
        f.addBuyInLevel(0);
        f.addBuyInLevel(3);
        f.setGameTypeFilterEnabled(true);
        f.addGameType(3);
        f.addGameType(2);
    }) << names("Dune,Grove Kong");
}

void TestLobbyTableFilter::rows()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    // A fresh fixture for each data row, so no row's settings carry over to the next.
    Fixture fixture;
    setup(fixture.filter);
    QCOMPARE(fixture.shown(), expected);
}

void TestLobbyTableFilter::searchWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("expected");

    // The text splits on spaces, runs of them included, and a row passes only when each word
    // occurs somewhere in its cells' texts. "hong kong" finds Dune alone: Grove Kong matches
    // "kong" through its name but has no "hong".
    QTest::addRow("words in the ruleset cell") << "hong   kong" << names("hong,kong") << names("Dune");
    // Spaces at both ends are dropped and the word keeps its upper case, yet it still finds Dune,
    // so matching ignores case.
    QTest::addRow("leading and trailing spaces") << "  HONG " << names("HONG") << names("Dune");
    QTest::addRow("one seated of four seats") << "1/4" << names("1/4") << names("Cedar,Fern");
    // The words may sit in different cells of one row: "grove" in the name, "classic" in the rules
    // text.
    QTest::addRow("words in different cells") << "grove classic" << names("classic,grove") << names("Grove Kong");
    // A word also matches inside a longer word: "ICH" is found only in the rules texts of rulesets
    // 2 to 4.
    QTest::addRow("a word inside a longer word") << "ICH" << names("ICH") << names("Cedar,Elm,Fern");
    QTest::addRow("game type text") << "east" << names("east") << names("Cedar,Grove Kong");
    // The words are held as a set, so a repeated word is kept once.
    QTest::addRow("duplicates collapse") << "amber amber" << names("amber") << names("amber");
    // A tab does not split words, so the whole text is one word, and no cell holds it.
    QTest::addRow("a tab does not separate") << "hong\tkong" << QStringList { "hong\tkong" } << QStringList();
    QTest::addRow("every word must occur") << "kong riichi" << names("kong,riichi") << QStringList();
    // Only spaces give no words at all, and with no words the search hides nothing.
    QTest::addRow("only spaces") << "   " << QStringList() << everyNamed;
}

void TestLobbyTableFilter::searchWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    Fixture fixture;
    showAll(fixture.filter);
    fixture.filter.setFreeText(text);
    // The words come back as a set with no fixed order, so both word lists are sorted before they
    // are compared, and the shown names too.
    QStringList held = fixture.filter.searchWords().values();
    held.sort();
    words.sort();
    QCOMPARE(held, words);
    QStringList shown = fixture.shown();
    shown.sort();
    expected.sort();
    QCOMPARE(shown, expected);

    // An empty text clears the words.
    fixture.filter.setFreeText(QString());
    QVERIFY(fixture.filter.searchWords().isEmpty());
    // No sort was applied, so the filter keeps the source's order and the unsorted list equals
    // everyNamed.
    QCOMPARE(fixture.shown(), everyNamed);
}

void TestLobbyTableFilter::buyInLevel_data()
{
    QTest::addColumn<ValueColumnType>("value");
    QTest::addColumn<int>("level");

    // With settlement 0, stake and fee do not count: 500 plus 50 still gives level 0.
    QTest::addRow("no money rules") << money(0, 0, 500, 50, 4) << 0;
    QTest::addRow("free money table") << money(2, 0, 0, 0, 4) << 0;
    // A sum below zero, 0 plus -10, also gives level 0.
    QTest::addRow("negative buy-in") << money(2, 0, 0, -10, 4) << 0;
    ValueColumnType bonuses = money(3, 0, 0, 0, 4);
    // Place bonuses of 300, 100, -100 and -300 put money at stake although stake and fee are both
    // 0, and that alone gives level 1.
    bonuses.setPlaceBonuses(300, 100, -100, -300);
    QTest::addRow("nothing to buy in, money at stake") << bonuses << 1;
    // The bounds in cents: 1099 is still level 1, 1100 starts level 2, 5099 is the last of level
    // 2, and 5100 starts level 3.
    QTest::addRow("$10.99") << money(2, 0, 1000, 99, 4) << 1;
    QTest::addRow("$11") << money(2, 0, 1000, 100, 4) << 2;
    QTest::addRow("$50.99") << money(2, 0, 5000, 99, 4) << 2;
    QTest::addRow("$51") << money(2, 0, 5000, 100, 4) << 3;
    // Settlement 1 also counts as money rules: 100000 cents with no fee gives level 3.
    QTest::addRow("$1000") << money(1, 0, 100000, 0, 4) << 3;
}

void TestLobbyTableFilter::buyInLevel()
{
    QFETCH(ValueColumnType, value);
    QFETCH(int, level);
    // buyInLevel is static, so each value is checked with no model or filter.
    QCOMPARE(LobbyTableFilter::buyInLevel(value), level);
}

void TestLobbyTableFilter::setChangesRefilter_data()
{
    // The rules filter stays off in every row: a change of another set must still show.
    QTest::addColumn<Setup>("setup");
    // Each row runs setup and then change on the same live filter, so the expected list shows that
    // an add or a remove refilters at once.
    QTest::addColumn<Setup>("change");
    QTest::addColumn<QStringList>("expected");

    // Game types 0, 2 and 3, and levels 0 to 3, each cover every fixture table, so removing one
    // value hides exactly the tables that carry it.
    const Setup allGameTypes = gameTypes({ 0, 2, 3 });
    const Setup allLevels = buyInLevels({ 0, 1, 2, 3 });
    // Removing type 3 hides Cedar and Grove Kong.
    QTest::addRow("remove a game type") << allGameTypes << Setup([](LobbyTableFilter& f) { f.removeGameType(3); })
                                        << names("amber,Birch,Dune,Elm,Fern");
    QTest::addRow("add a game type") << gameTypes({ 0 }) << Setup([](LobbyTableFilter& f) { f.addGameType(2); })
                                     << names("amber,Birch,Dune,Elm,Fern");
    // Removing a type the set never held changes nothing.
    QTest::addRow("remove an absent game type")
        << allGameTypes << Setup([](LobbyTableFilter& f) { f.removeGameType(1); }) << everyNamed;
    QTest::addRow("remove a buy-in level") << allLevels << Setup([](LobbyTableFilter& f) { f.removeBuyInLevel(3); })
                                           << names("amber,Birch,Cedar,Elm,Fern,Grove Kong");
    QTest::addRow("add a buy-in level") << buyInLevels({ 0 }) << Setup([](LobbyTableFilter& f) { f.addBuyInLevel(3); })
                                        << names("amber,Dune,Grove Kong");
    // The set keeps one copy of level 3 however often it is added, so one removal empties it and
    // nothing is shown.
    QTest::addRow("add a buy-in level twice") << buyInLevels({ 3 }) << Setup([](LobbyTableFilter& f) {
        f.addBuyInLevel(3);
        f.removeBuyInLevel(3);
    }) << QStringList();
    // Dropping ruleset 0 from 0 and 1 leaves only Birch, the one table with ruleset 1.
    QTest::addRow("remove a ruleset") << rulesets({ 0, 1 }) << Setup([](LobbyTableFilter& f) { f.removeRuleset(0); })
                                      << names("Birch");
}

void TestLobbyTableFilter::setChangesRefilter()
{
    QFETCH(Setup, setup);
    QFETCH(Setup, change);
    QFETCH(QStringList, expected);
    Fixture fixture;
    setup(fixture.filter);
    change(fixture.filter);
    QCOMPARE(fixture.shown(), expected);
}

void TestLobbyTableFilter::seatChangesMoveRows()
{
    // With full tables hidden, a table leaves the list when its last seat is taken and
    // comes back when a player leaves; the filter follows the source's data changes.
    Fixture fixture;
    showAll(fixture.filter);
    fixture.filter.setCapacityMode(LobbyTableFilter::RejectCondition);
    QVERIFY(fixture.shown().contains(QStringLiteral("Cedar")));
    // Cedar is the third fixture table, so it sits in source row 2 with id 3.
    Table cedar = fixtureTables().at(2);
    cedar.capacity = TableCapacity(4, 4, 0);
    // Replacing the players cell makes the source model emit dataChanged, and the filter must
    // check the row again: at 4 of 4, Cedar is full and leaves.
    fixture.source.setItem(2, 3, cellOf(3, cedar, 3));
    QVERIFY(!fixture.shown().contains(QStringLiteral("Cedar")));
    // Three of four seated is not full, so the same kind of replacement brings Cedar back.
    cedar.capacity = TableCapacity(4, 3, 0);
    fixture.source.setItem(2, 3, cellOf(3, cedar, 3));
    QVERIFY(fixture.shown().contains(QStringLiteral("Cedar")));
}

void TestLobbyTableFilter::cellOfWrongTypeWarnsAndPasses_data()
{
    // A rejecting setup for each column; the broken row passes that check and warns.
    QTest::addColumn<int>("column");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("warning");

    // Each rejecting setup hides Cedar, whose cells have the right types. Birch's cell in the
    // tested column is plain text, so that check warns with the given text and lets Birch through.
    QTest::addRow("rules") << 1 << rulesets({}) << "got other than RulesColumnType variant: ";
    QTest::addRow("game type") << 2 << gameTypes({}) << "got other than game type IntItem variant: ";
    // RejectAll on the empty-table check rejects every row, yet Birch still passes because its
    // players cell holds no TableCapacity. This warning text has no trailing space, unlike the
    // others.
    QTest::addRow("players") << 3
                             << Setup([](LobbyTableFilter& f) { f.setEmptyTableMode(LobbyTableFilter::RejectAll); })
                             << "got other than TableCapacity variant:";
    QTest::addRow("bet") << 4 << buyInLevels({}) << "got other than ValueColumnType variant: ";
}

void TestLobbyTableFilter::cellOfWrongTypeWarnsAndPasses()
{
    QFETCH(int, column);
    QFETCH(Setup, setup);
    QFETCH(QString, warning);
    // Two tables only: Birch in row 0 and Cedar in row 1.
    Fixture fixture({ fixtureTables().at(1), fixtureTables().at(2) });
    // Birch's cell becomes a plain text cell, as a wrong source would give.
    fixture.source.setItem(0, column, new QStandardItem(QStringLiteral("text")));
    // The warning is matched as literal text, escaped for the regular expression. It must be
    // announced before setup triggers the refilter that prints it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    setup(fixture.filter);
    QCOMPARE(fixture.shown(), names("Birch"));
}

void TestLobbyTableFilter::sortByColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("expected");

    // Locale-aware: lower-case amber before Birch.
    QTest::addRow("table") << 0 << Qt::AscendingOrder << everyNamed;
    // Rules sort by their display text, not by ruleset number.
    QTest::addRow("rules by text") << 1 << Qt::AscendingOrder << names("amber,Grove Kong,Elm,Dune,Cedar,Fern,Birch");
    // Equal game types keep fixture order: amber and Elm at type 0, then Birch, Dune and Fern at
    // 2, then Cedar and Grove Kong at 3.
    QTest::addRow("game type") << 2 << Qt::AscendingOrder << names("amber,Elm,Birch,Dune,Fern,Cedar,Grove Kong");
    // Seated first, then seats, then more bots first.
    QTest::addRow("players") << 3 << Qt::AscendingOrder << names("amber,Fern,Cedar,Dune,Grove Kong,Elm,Birch");
    // Ascending by seated: amber 0, Fern and Cedar 1, Dune and Grove Kong 2, Elm 3, Birch 4.
    // Fern's {4, 1, 1} goes before Cedar's {4, 1, 0} on the third count. Descending is this list
    // exactly reversed.
    QTest::addRow("players descending") << 3 << Qt::DescendingOrder
                                        << names("Birch,Elm,Grove Kong,Dune,Cedar,Fern,amber");
    // Bet sorts by the buy-in in cents: amber and Grove Kong 0, Birch 525, Elm 1099, Cedar 1100,
    // Fern 5099, Dune 5100.
    QTest::addRow("bet by buy-in") << 4 << Qt::AscendingOrder << names("amber,Grove Kong,Birch,Elm,Cedar,Fern,Dune");
    // Max win sorts by its own value, not by the buy-in: Dune and Fern swap places compared with
    // the bet order.
    QTest::addRow("max win") << 5 << Qt::AscendingOrder << names("amber,Grove Kong,Birch,Elm,Cedar,Dune,Fern");
}

void TestLobbyTableFilter::sortByColumn()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, expected);
    Fixture fixture;
    showAll(fixture.filter);
    // sort is called on the filter itself, so the order is the proxy's, over the rows it accepts.
    fixture.filter.sort(column, order);
    QCOMPARE(fixture.shown(), expected);
}

MJ_TEST_MAIN(TestLobbyTableFilter)
#include "tst_lobbytablefilter.moc"
