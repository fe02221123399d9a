// The table selector: the lobby button and one button per open table, named from the
// table names, bookkeeping that never throws, activity and timers, the scroll arrows.

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "game/TimerView.h"
#include "lobby/LocalizationDb.h"
#include "lobby/SelectorButton.h"
#include "lobby/TableModel.h"
#include "lobby/TableSelector.h"
#include "server/ConnectionManager.h"
#include "support/LobbyClient.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Builds a minimal table record: the id, the address that names are matched against, and the game
// type, which the tests set to 1 for a tournament's table.
TableInfo table(qint32 id, const QString& address, int gameType = 0)
{
    TableInfo t;
    t.id = id;
    t.address = address;
    t.gameType = gameType;
    t.capacity = TableCapacity(4, 0, 0);
    return t;
}

// Only direct children of the strip are read, so buttons nested inside the buttons are not
// counted; the lobby button counts and shows Lobby.
QStringList buttonTexts(const TableSelector& selector)
{
    QStringList texts;
    const auto* strip = selector.strip();
    for (const QPushButton* b : strip->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        texts << b->text();
    return texts;
}

// The names and the lobby's table model on a connection the test speaks for.
struct Names {
    // The references below are bound to members of client, so they stay valid exactly as long as
    // this struct.
    mjtest::LobbyClient client;
    TranslationsManager& translations = client.translations;
    ConnectionManager& cm = client.cm;
    TableModel& model = client.model;
    LocalizationDb& names = client.names;

    Names()
    {
        // Table 7 at 101/Regular/East matches the East pattern, and its {tableId} is filled with
        // 7, giving East 7. The long Wide name is the one namesShortOnlyWithoutRoom needs
        // shortened.
        names.onLocalizedTableNames(QStringLiteral("en"),
            { { false, QStringLiteral("/Regular/East/"), QStringLiteral("East {tableId}") },
                { false, QStringLiteral("/Regular/Wide/"), QStringLiteral("A rather long table name {tableId}") } });
        // QTRY_COMPARE runs the event loop until the subscription is counted, so announcements
        // after this point reach the model and tableInfo can return them.
        model.subscribe(QStringLiteral("101/Regular"));
        QTRY_COMPARE(model.subscriptionCount(QStringLiteral("101/Regular")), 1);
    }

    // Emits the connection's table update directly, as a server message would, so the model stores
    // the record that later tableInfo calls return.
    void announce(const TableInfo& info) { emit cm.tableInfoUpdate(info); }
};

}

class TestTableSelector : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fresh();
    void clicks();
    void names();
    void addingTwiceKeepsOneButton();
    void missingTables_data();
    void missingTables();
    void activity();
    void scrolling();
    void namesShortOnlyWithoutRoom_data();
    void namesShortOnlyWithoutRoom();
    void languageChange();
};

void TestTableSelector::initTestCase()
{
    setupSearchPaths({});
}

void TestTableSelector::fresh()
{
    TableSelector selector;
    QCOMPARE(selector.objectName(), QStringLiteral("tableSelector"));
    QCOMPARE(buttonTexts(selector), QStringList { "Lobby" });
    QCOMPARE(selector.lobbyButton()->objectName(), QStringLiteral("lobbyButton"));
    QVERIFY(selector.lobbyButton()->isCheckable());
    // -1 stands for the lobby, and it is current from the start even though the lobby button is
    // not yet checked.
    QCOMPARE(selector.currentTable(), -1);
    QVERIFY(!selector.lobbyButton()->isChecked());
    QVERIFY(selector.testAttribute(Qt::WA_NoSystemBackground));
}

void TestTableSelector::clicks()
{
    Names n;
    n.announce(table(7, "101/Regular/East"));
    TableSelector selector;
    selector.setLocalizationDb(&n.names);
    selector.addTable(n.model.tableInfo(7));
    // Adding does not make the table current.
    QCOMPARE(selector.currentTable(), -1);
    // Shown at a fixed size, so clicks land on laid-out buttons.
    selector.resize(400, 30);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QSignalSpy clicked(&selector, &TableSelector::tableClicked);

    QVERIFY(mjtest::click(selector.button(7)));
    QCOMPARE(selector.currentTable(), 7);
    QVERIFY(mjtest::click(selector.lobbyButton()));
    QCOMPARE(selector.currentTable(), -1);
    QVERIFY(selector.lobbyButton()->isChecked());
    // Both clicks were reported: 7 for the table button and -1 for the lobby button.
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked[0][0].toInt(), 7);
    QCOMPARE(clicked[1][0].toInt(), -1);

    // Setting the current table checks its button and unchecks the lobby button, so only one of
    // them is checked at a time.
    selector.setCurrentTable(7);
    QVERIFY(selector.button(7)->isChecked());
    QVERIFY(!selector.lobbyButton()->isChecked());
    selector.setCurrentTable(-1);
    QVERIFY(selector.lobbyButton()->isChecked());

    // Removal takes the button out of the strip as well as out of the selector's bookkeeping.
    selector.removeTable(7);
    QVERIFY(!selector.hasTable(7));
    QCOMPARE(buttonTexts(selector), QStringList { "Lobby" });
}

void TestTableSelector::names()
{
    Names n;
    n.announce(table(7, "101/Regular/East"));
    n.announce(table(8, "101/Regular/Wide"));
    n.announce(table(9, "101/Regular/Unnamed"));
    TableSelector selector;
    selector.setLocalizationDb(&n.names);
    selector.addTable(n.model.tableInfo(7));
    selector.addTable(n.model.tableInfo(8));
    selector.addTable(n.model.tableInfo(9));
    // Not in the lobby's model: named from its own record; a tournament's table is numbered.
    selector.addTable(table(57, "101/mtt/3", 1));

    QCOMPARE(selector.button(7)->toolTip(), QStringLiteral("East 7"));
    QCOMPARE(selector.button(8)->toolTip(), QStringLiteral("A rather long table name 8"));
    // Room to spare in a fresh selector: the whole name (shortening: namesShortOnlyWithoutRoom).
    QCOMPARE(selector.button(8)->text(), QStringLiteral("A rather long table name 8"));
    // No pattern matches /Regular/Unnamed/, so table 9 has an empty tooltip.
    QCOMPARE(selector.button(9)->toolTip(), QString());
    QCOMPARE(selector.button(57)->toolTip(), QStringLiteral("Table(57)"));
    QCOMPARE(selector.button(57)->tableKind(), 2);
    QCOMPARE(selector.button(7)->tableKind(), 0);

    // New names rename every table button, never the lobby button.
    n.names.onLocalizedTableNames(QStringLiteral("en"),
        { { false, QStringLiteral("/Regular/East/"), QStringLiteral("Orient {tableId}") },
            { false, QStringLiteral("/Regular/Unnamed/"), QStringLiteral("Named {tableId}") } });
    QCOMPARE(selector.button(7)->toolTip(), QStringLiteral("Orient 7"));
    QCOMPARE(selector.button(9)->toolTip(), QStringLiteral("Named 9"));
    QCOMPARE(selector.lobbyButton()->text(), QStringLiteral("Lobby"));

    // A table update can turn a table into a tournament's.
    TableInfo changed = n.model.tableInfo(7);
    changed.gameType = 1;
    n.announce(changed);
    selector.onTableInfo(changed);
    QCOMPARE(selector.button(7)->tableKind(), 2);
    QCOMPARE(selector.button(7)->toolTip(), QStringLiteral("Table(7)"));

    // Another names service: the old one is not heard any more.
    LocalizationDb other(nullptr, &n.translations);
    selector.setLocalizationDb(&other);
    QCOMPARE(selector.button(9)->toolTip(), QString());
    n.names.onLocalizedTableNames(
        QStringLiteral("en"), { { false, QStringLiteral("/Regular/Unnamed/"), QStringLiteral("Renamed {tableId}") } });
    QCOMPARE(selector.button(9)->toolTip(), QString());
}

void TestTableSelector::addingTwiceKeepsOneButton()
{
    Names n;
    n.announce(table(7, "101/Regular/East"));
    TableSelector selector;
    selector.setLocalizationDb(&n.names);
    selector.addTable(n.model.tableInfo(7));
    SelectorButton* first = selector.button(7);
    selector.setCurrentTable(7);
    // The second record for id 7 keeps the same button and leaves 7 current, but replaces its kind
    // with the tournament kind.
    selector.addTable(table(7, "101/mtt/1", 1));
    QCOMPARE(selector.button(7), first);
    QCOMPARE(buttonTexts(selector).size(), 2);
    QCOMPARE(selector.currentTable(), 7);
    // The record given again counts.
    QCOMPARE(first->tableKind(), 2);
}

// Every operation refers to id 99, which the selector lacks. An empty warning means the operation
// must log nothing; current is the table expected to be current afterwards.
void TestTableSelector::missingTables_data()
{
    using Op = std::function<void(TableSelector&)>;
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("current");

    QTest::addRow("remove") << Op([](TableSelector& s) { s.removeTable(99); })
                            << "missing table when removing from table selector, id: 99" << 7;
    QTest::addRow("table info") << Op([](TableSelector& s) { s.onTableInfo(table(99, "101/Regular/East")); })
                                << "missing table on table info, id: 99" << 7;
    // A missing id makes the lobby current, so current becomes -1, and the same holds for a
    // negative id that is no table.
    QTest::addRow("set current") << Op([](TableSelector& s) { s.setCurrentTable(99); })
                                 << "set active table for missing id: 99" << -1;
    QTest::addRow("the lobby's own id is no table")
        << Op([](TableSelector& s) { s.setCurrentTable(-123); }) << "set active table for missing id: -123" << -1;
    QTest::addRow("activity") << Op([](TableSelector& s) { s.onTableActivity(99, true, TimeSpan()); }) << "" << 7;
    QTest::addRow("active") << Op([](TableSelector& s) { s.onTableActiveChanged(99, false); }) << "" << 7;
}

void TestTableSelector::missingTables()
{
    using Op = std::function<void(TableSelector&)>;
    QFETCH(Op, op);
    QFETCH(QString, warning);
    QFETCH(int, current);

    TableSelector selector;
    selector.addTable(table(7, "101/Regular/East"));
    selector.setCurrentTable(7);
    // The expected warning is registered before failOnWarning, so that one message is taken and
    // any other warning fails the test.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QTest::failOnWarning(QRegularExpression(".*"));
    op(selector);
    QCOMPARE(selector.currentTable(), current);
    // Table 7 comes through every operation on 99 still present, active, not asking for attention,
    // and checked unless the lobby took over.
    QVERIFY(selector.hasTable(7));
    QVERIFY(selector.button(7)->isActive());
    QVERIFY(!selector.button(7)->attention());
    QCOMPARE(current == -1, selector.lobbyButton()->isChecked());
}

void TestTableSelector::activity()
{
    TableSelector selector;
    selector.addTable(table(7, "101/Regular/East"));
    selector.addTable(table(8, "101/Regular/East"));
    selector.setCurrentTable(7);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A twenty-second span starting now, long enough for each button's countdown to be running
    // when it is checked.
    const TimeSpan span(now, now.addSecs(20));

    // The current table's timer follows; only a background table asks for attention.
    selector.onTableActivity(7, true, span);
    selector.onTableActivity(8, true, span);
    // Only the background table 8 asks for attention; the current table 7 does not.
    QVERIFY(!selector.button(7)->attention());
    QVERIFY(selector.button(8)->attention());
    for (qint32 id : { 7, 8 }) {
        // Each active table's button holds a TimerView named tableTimeout whose own QTimer is
        // running, current table included.
        const auto* countdown = selector.button(id)->findChild<TimerView*>(QStringLiteral("tableTimeout"));
        QVERIFY(countdown);
        const auto* tick = countdown->findChild<QTimer*>();
        QVERIFY(tick && tick->isActive());
    }
    // Activity ending clears the attention flag.
    selector.onTableActivity(8, false, span);
    QVERIFY(!selector.button(8)->attention());

    // Making table 8 inactive leaves table 7 active; only the named button changes.
    selector.onTableActiveChanged(8, false);
    QVERIFY(!selector.button(8)->isActive());
    QVERIFY(selector.button(7)->isActive());
    selector.onTableActiveChanged(8, true);
    QVERIFY(selector.button(8)->isActive());
}

void TestTableSelector::scrolling()
{
    Names n;
    TableSelector selector;
    selector.setLocalizationDb(&n.names);
    for (qint32 id = 1; id <= 5; ++id) {
        n.announce(table(id, "101/Regular/East"));
        selector.addTable(n.model.tableInfo(id));
    }
    // With every button added, the strip is exactly as wide as the selector's size hint.
    const int stripWidth = selector.strip()->width();
    QCOMPARE(stripWidth, selector.sizeHint().width());
    auto* left = selector.findChild<QToolButton*>(QStringLiteral("selectorLeft"));
    auto* right = selector.findChild<QToolButton*>(QStringLiteral("selectorRight"));

    selector.resize(stripWidth / 2, 30);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QVERIFY(left->isVisible() && right->isVisible());
    // The arrows take room too, so the scroll window ends up narrower than half the strip.
    QTRY_VERIFY(selector.scrollWindow()->width() < stripWidth / 2);
    QCOMPARE(selector.strip()->x(), 0);
    QCOMPARE(selector.strip()->height(), selector.scrollWindow()->height());

    // The strip already sits at x = 0, so a left click cannot move it further.
    QVERIFY(mjtest::click(left));
    QCOMPARE(selector.strip()->x(), 0);
    QVERIFY(mjtest::click(right));
    QCOMPARE(selector.strip()->x(), -TableSelector::scrollStep);
    const int end = selector.scrollWindow()->width() - stripWidth;
    // stripWidth / scrollStep + 2 steps cover more than the whole distance, so the last clicks
    // test the stop. For example a 500-pixel strip in a 200-pixel window stops at end = 200 - 500
    // = -300.
    for (int i = 0; i < stripWidth / TableSelector::scrollStep + 2; ++i)
        QVERIFY(mjtest::click(right));
    QCOMPARE(selector.strip()->x(), end);
    QVERIFY(mjtest::click(left));
    // One step back from the end, but never past 0 when the end is less than one step from the
    // start.
    QCOMPARE(selector.strip()->x(), std::min(end + TableSelector::scrollStep, 0));
    mjtest::grab(&selector, QStringLiteral("selector-narrow"));

    // Wide enough for all: no arrows, the strip back at the start.
    selector.resize(stripWidth + 100, 30);
    // Wide enough for the whole strip: both arrows hide and the strip goes back to x = 0.
    QTRY_VERIFY(!left->isVisible() && !right->isVisible());
    QTRY_COMPARE(selector.strip()->x(), 0);
    selector.setCurrentTable(2);
    mjtest::grab(&selector, QStringLiteral("selector-row"));

    // Removing a button narrows the strip.
    selector.removeTable(3);
    // The strip's width follows the buttons in it.
    QVERIFY(selector.strip()->width() < stripWidth);
}

void TestTableSelector::namesShortOnlyWithoutRoom_data()
{
    // 900 pixels fit both long names side by side; 220 do not.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("whole");
    QTest::addRow("a wide top bar") << 900 << true;
    QTest::addRow("a narrow one") << 220 << false;
}

// Names are shortened to eight characters only when the whole ones would not fit side by side;
// going wider brings them back whole.
void TestTableSelector::namesShortOnlyWithoutRoom()
{
    // In both cases the tooltip keeps the whole name, and only the button text is shortened.
    QFETCH(int, width);
    QFETCH(bool, whole);
    Names n;
    n.announce(table(8, "101/Regular/Wide"));
    n.announce(table(10, "101/Regular/Wide"));
    TableSelector selector;
    selector.setLocalizationDb(&n.names);
    selector.addTable(n.model.tableInfo(8));
    selector.addTable(n.model.tableInfo(10));
    selector.resize(width, 30);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    const QStringList full { QStringLiteral("A rather long table name 8"),
        QStringLiteral("A rather long table name 10") };
    for (int i = 0; i < 2; ++i) {
        const QString shown = selector.button(i == 0 ? 8 : 10)->text();
        // QTRY_COMPARE, because the text changes only once the widths are known after show and
        // layout.
        QTRY_COMPARE(shown.size() <= 8, !whole);
        if (whole)
            QCOMPARE(shown, full[i]);
        QCOMPARE(selector.button(i == 0 ? 8 : 10)->toolTip(), full[i]);
    }
    // Whole names never make the strip scroll; short ones are used only when they would.
    auto* left = selector.findChild<QToolButton*>(QStringLiteral("selectorLeft"));
    if (whole)
        QVERIFY(!left->isVisible());
    mjtest::grab(&selector);
    // Resizing to the other width turns whole names short and short names whole again.
    selector.resize(whole ? 220 : 900, 30);
    QTRY_COMPARE(selector.button(8)->text().size() <= 8, whole);
}

void TestTableSelector::languageChange()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    TableSelector selector;
    selector.show();
    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    // QTRY_COMPARE, since the lobby button picks up the new language only once the change event is
    // handled.
    QTRY_COMPARE(selector.lobbyButton()->text(), QStringLiteral("ロビー"));
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(selector.lobbyButton()->text(), QStringLiteral("Lobby"));
}

MJ_TEST_MAIN(TestTableSelector)
#include "tst_table_selector.moc"
