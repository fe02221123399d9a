// The compact table view over a lobby model: one card per row, the newest on top, one
// selected; seats, names and language follow the model; rows it cannot show are skipped.

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "lobby/CompactTableView.h"
#include "lobby/LobbyFilter.h"
#include "lobby/LobbyModel.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

namespace {

// Every test table lives at this address; namesOf() gives a name rule for "/Fixture/".
const QString fixturePath = QStringLiteral("101/Fixture");

// By default 4 seats with 1 seated. "Server id" is the server's own name, which a card shows only
// when it has no names store.
TableInfo table(qint32 id, int seats = 4, int seated = 1)
{
    TableInfo t;
    t.id = id;
    t.name = QStringLiteral("Server %1").arg(id);
    t.address = fixturePath;
    t.ruleset = 3;
    // The third count, 0 here, is passed the same way to TableCapacity in the seat-bar checks.
    t.capacity = TableCapacity(seats, seated, 0);
    t.gameType = 2;
    t.windRounds = 2;
    t.speed = 15000;
    t.value.settlement = 1;
    t.value.ruleset = 3;
    t.value.stake = 100;
    t.value.fee = 10;
    t.value.players = seats;
    return t;
}

// One name rule whose "{tableId}" is filled per table: "Card {tableId}" shows as "Card 8" for
// table 8.
std::vector<LocalizedTableName> namesOf(const char* pattern)
{
    return { { false, QStringLiteral("/Fixture/"), QString::fromUtf8(pattern) } };
}

// Tables 7, 8 and 9 in the table model, all three in a lobby model, and the view on it.
struct Cards {
    // Member order matters: translations is built before names, which takes its address, and
    // tables before the lobby that wraps it; view is last, so it is destroyed first.
    TranslationsManager translations;
    TableModel tables { nullptr };
    LocalizationDb names { nullptr, &translations };
    TableLobbyFilter filter;
    LobbyModel lobby;
    CompactTableView view;

    Cards()
    {
        QVERIFY(translations.setLanguage(QStringLiteral("en")));
        names.onLocalizedTableNames(QStringLiteral("en"), namesOf("Card {tableId}"));
        tables.setLocalizationDb(&names);
        tables.subscribe(fixturePath);
        // subscribe() sends requests; tables are added only after none are pending.
        QTRY_COMPARE(tables.pendingRequests(), 0);
        // Table 10 is in the filter and table 11 is not, so rowChanges can add one that shows and
        // one that does not.
        filter.tableIds = { 7, 8, 9, 10 };
        lobby.setSourceModel(&tables);
        lobby.setFilter(&filter);
        // Rows exist before view.setModel, so the view must build cards for rows already present.
        for (qint32 id : { 7, 8, 9 })
            tables.addOrUpdateTable(table(id));
        view.setLocalizationDb(&names);
        view.setModel(&lobby);
    }
    // The body runs before any member is destroyed, so the lobby is detached from its filter
    // first.
    ~Cards() { lobby.setFilter(nullptr); }
};

QList<int> cardIds(const CompactTableView& view)
{
    QList<int> ids;
    // In the view's order, top card first.
    for (const CompactTableItem* card : view.cards())
        ids << card->tableId();
    return ids;
}

QList<int> selectedIds(const CompactTableView& view)
{
    QList<int> ids;
    for (const CompactTableItem* card : view.cards()) {
        if (card->isSelected())
            ids << card->tableId();
    }
    return ids;
}

QString field(const CompactTableItem* card, const char* name)
{
    const auto* label = card->findChild<QLabel*>(QLatin1String(name));
    // A missing label yields a marker string, so the comparison failure names the label instead of
    // crashing on null.
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

}

class TestCompactTableView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cardsStackNewestOnTop();
    void cardFields();
    void rowChanges_data();
    void rowChanges();
    void seatBarSize_data();
    void seatBarSize();
    void doubleClickSelectsAndReports();
    void clickMovesSelection();
    void languageSwitch();
    void newModelDropsCards();
    void rowsWithoutTableAreSkipped();
    void serverTextsArePlain();
};

void TestCompactTableView::initTestCase()
{
    setupSearchPaths({});
    registerLobbyValueTypes();
}

void TestCompactTableView::cardsStackNewestOnTop()
{
    Cards c;
    // Added 7, 8, 9 in that order: the last added sits on top. The first row, 7, is the one
    // selected.
    QCOMPARE(cardIds(c.view), QList<int>({ 9, 8, 7 }));
    QCOMPARE(selectedIds(c.view), QList<int> { 7 });
    QCOMPARE(c.view.currentTableId(), 7);
    // The selected card carries a nonempty style sheet and a "selected" property; the others have
    // an empty sheet.
    QCOMPARE(c.view.card(7)->styleSheet(), QStringLiteral("/* */"));
    QCOMPARE(c.view.card(8)->styleSheet(), QString());
    QCOMPARE(c.view.card(7)->property("selected").toBool(), true);
}

void TestCompactTableView::cardFields()
{
    Cards c;
    const CompactTableItem* card = c.view.card(8);
    const TableInfo info = table(8);
    // Each field is compared with TableInfo's own formatting of the same record, so only the
    // mapping to labels is under test.
    QCOMPARE(field(card, "tableName"), QStringLiteral("Card 8"));
    QCOMPARE(field(card, "tableRulesGametype"), info.description());
    QCOMPARE(field(card, "tableSpeed"), TableInfo::speedText(15000));
    QCOMPARE(field(card, "buyIn"), info.value.buyInDetailText());
    QCOMPARE(field(card, "maxWin"), info.value.winText());
    QCOMPARE(field(card, "rulesLabel"), QStringLiteral("Rules:"));
    QCOMPARE(card->findChild<TableCapacityWidget*>(QStringLiteral("playersWidget"))->capacity(), info.capacity);
}

void TestCompactTableView::rowChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("cards");
    QTest::addColumn<int>("current");

    // A later row goes on top; the current card stays.
    QTest::addRow("table added") << "add 10" << QList<int> { 10, 9, 8, 7 } << 7;
    // Removing the selected card selects no other.
    QTest::addRow("selected table removed") << "remove 7" << QList<int> { 9, 8 } << -1;
    // Removing another card keeps the current selection.
    QTest::addRow("other table removed") << "remove 8" << QList<int> { 9, 7 } << 7;
    QTest::addRow("table leaves the filter") << "unlist 9" << QList<int> { 8, 7 } << 7;
    QTest::addRow("table outside the filter") << "add 11" << QList<int> { 9, 8, 7 } << 7;
    // A row announced twice keeps its one card.
    QTest::addRow("row inserted again") << "reinsert 8" << QList<int> { 9, 8, 7 } << 7;
}

void TestCompactTableView::rowChanges()
{
    QFETCH(QString, change);
    QFETCH(QList<int>, cards);
    QFETCH(int, current);
    Cards c;
    const QStringList words = change.split(QLatin1Char(' '));
    // The second word is the table id; the first picks the change.
    const int id = words.at(1).toInt();
    if (words.at(0) == QLatin1String("add"))
        c.tables.addOrUpdateTable(table(id));
    else if (words.at(0) == QLatin1String("remove"))
        c.tables.onTableRemoved(id);
    else if (words.at(0) == QLatin1String("reinsert"))
        c.view.onRowsInserted(QModelIndex(), 1, 1);
    else {
        // Case "unlist": the id leaves the filter and the lobby refilters, hiding the row without
        // removing the table.
        c.filter.tableIds.remove(id);
        c.lobby.refilter();
    }
    QCOMPARE(cardIds(c.view), cards);
    QCOMPARE(c.view.currentTableId(), current);
    QCOMPARE(selectedIds(c.view), current == -1 ? QList<int>() : QList<int> { current });
    // The child count matching the list means no removed or duplicated card is left behind as a
    // widget.
    QCOMPARE(c.view.findChildren<CompactTableItem*>().size(), cards.size());
}

void TestCompactTableView::seatBarSize_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<int>("seated");
    QTest::addColumn<QSize>("hint");

    QTest::addRow("four seats") << 4 << 3 << QSize(59, 14);
    QTest::addRow("three seats") << 3 << 3 << QSize(44, 14);
    QTest::addRow("none seated") << 4 << 0 << QSize(59, 14);
}

void TestCompactTableView::seatBarSize()
{
    QFETCH(int, seats);
    QFETCH(int, seated);
    QFETCH(QSize, hint);
    Cards c;
    // A seat change of the row redraws the bar with the new counts.
    TableInfo changed = table(8, seats, 1);
    // The card is first built with seats and 1 seated; updateTableInfo then sets the seated count
    // alone.
    c.tables.addOrUpdateTable(changed);
    c.tables.updateTableInfo(8, seated, {});
    const auto* bar = c.view.card(8)->findChild<TableCapacityWidget*>(QStringLiteral("playersWidget"));
    QCOMPARE(bar->capacity(), TableCapacity(seats, seated, 0));
    // Width depends on seats only: 4 seats give 59 and 3 give 44, 15 per seat, while the seated
    // count leaves the hint unchanged.
    QCOMPARE(bar->sizeHint(), hint);
    c.view.resize(280, 300);
    c.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.view));
    QVERIFY(!mjtest::grab(&c.view).isEmpty());
}

void TestCompactTableView::doubleClickSelectsAndReports()
{
    Cards c;
    c.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.view));
    QSignalSpy doubleClicked(&c.view, &CompactTableView::tableDoubleClicked);
    // Double-clicking an unselected card both selects it and reports it.
    QTest::mouseDClick(c.view.card(9), Qt::LeftButton);
    QCOMPARE(doubleClicked.count(), 1);
    // The signal carries the table id, not a row number.
    QCOMPARE(doubleClicked.first().at(0).toInt(), 9);
    QCOMPARE(c.view.currentTableId(), 9);
    QCOMPARE(selectedIds(c.view), QList<int> { 9 });
}

void TestCompactTableView::clickMovesSelection()
{
    Cards c;
    c.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.view));
    QSignalSpy doubleClicked(&c.view, &CompactTableView::tableDoubleClicked);
    // A single click moves the selection and clears the old card's style sheet, without a
    // double-click signal.
    QVERIFY(mjtest::click(c.view.card(8)));
    QCOMPARE(c.view.currentTableId(), 8);
    QCOMPARE(selectedIds(c.view), QList<int> { 8 });
    QCOMPARE(c.view.card(7)->styleSheet(), QString());
    QCOMPARE(doubleClicked.count(), 0);
}

void TestCompactTableView::languageSwitch()
{
    Cards c;
    // The Japanese names are registered before switching, so the switch finds them ready.
    c.names.onLocalizedTableNames(QStringLiteral("ja"), namesOf("カード {tableId}"));
    c.view.show();
    // The language change reaches the cards asynchronously, so the name is polled.
    QVERIFY(c.translations.setLanguage(QStringLiteral("ja")));
    const CompactTableItem* card = c.view.card(7);
    QTRY_COMPARE(field(card, "tableName"), QStringLiteral("カード 7"));
    QCOMPARE(field(card, "rulesLabel"), QCoreApplication::translate("CompactTableItem", "Rules:"));
    QCOMPARE(field(card, "rulesLabel"), QStringLiteral("ルール:"));
    // Speed and description texts stay the same after the switch here.
    QCOMPARE(field(card, "tableSpeed"), TableInfo::speedText(15000));
    QCOMPARE(field(card, "tableRulesGametype"), table(7).description());
    QVERIFY(c.translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(field(card, "rulesLabel"), QStringLiteral("Rules:"));
    QTRY_COMPARE(field(card, "tableName"), QStringLiteral("Card 7"));
}

void TestCompactTableView::newModelDropsCards()
{
    Cards c;
    TableLobbyFilter only8;
    only8.tableIds = { 8 };
    LobbyModel other;
    other.setSourceModel(&c.tables);
    other.setFilter(&only8);
    // Replacing the model rebuilds the cards from the new model, whose first row, table 8, becomes
    // current.
    c.view.setModel(&other);
    QCOMPARE(cardIds(c.view), QList<int> { 8 });
    QCOMPARE(c.view.currentTableId(), 8);
    // The previous model no longer reaches the view.
    c.tables.addOrUpdateTable(table(10));
    // Adding table 10 to the shared table model changes nothing: the view no longer listens to the
    // old lobby.
    QCOMPARE(cardIds(c.view), QList<int> { 8 });
    // A null model removes every card widget and clears the selection to -1.
    c.view.setModel(nullptr);
    QVERIFY(c.view.cards().isEmpty());
    QVERIFY(c.view.findChildren<CompactTableItem*>().isEmpty());
    QCOMPARE(c.view.currentTableId(), -1);
    other.setFilter(nullptr);
}

void TestCompactTableView::rowsWithoutTableAreSkipped()
{
    // A lobby model over a list that is not the table model has rows but no records.
    QStandardItemModel list;
    // The id sits in Qt::UserRole but there is no TableInfo record, so the view cannot build a
    // card.
    for (int id : { 3, 4 }) {
        auto* item = new QStandardItem(QStringLiteral("row %1").arg(id));
        item->setData(id, Qt::UserRole);
        list.appendRow(item);
    }
    TableLobbyFilter filter;
    filter.tableIds = { 3, 4 };
    LobbyModel lobby;
    lobby.setSourceModel(&list);
    lobby.setFilter(&filter);
    CompactTableView view;
    // Each row without a record warns once when the model is set, and no card is made.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no table card for table 3"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no table card for table 4"));
    view.setModel(&lobby);
    QVERIFY(view.cards().isEmpty());
    QCOMPARE(view.currentTableId(), -1);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no table card for table 4"));
    // Changing row 1, table 4, warns again for that row only.
    list.item(1)->setText(QStringLiteral("changed"));
    // Removing row 0 warns because there is no card to remove for table 3.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no table card to remove for table 3"));
    list.removeRow(0);
    QVERIFY(view.cards().isEmpty());
    lobby.setFilter(nullptr);
}

void TestCompactTableView::serverTextsArePlain()
{
    Cards c;
    // Markup in a name rule must appear literally in the card.
    c.names.onLocalizedTableNames(QStringLiteral("en"), namesOf("<b>Bold</b> {tableId}"));
    const CompactTableItem* card = c.view.card(7);
    QCOMPARE(field(card, "tableName"), QStringLiteral("<b>Bold</b> 7"));
    // Every label is plain text, not just the name label.
    for (const QLabel* label : card->findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);

    // Without a names store the server's own name stands in.
    CompactTableItem alone(7, nullptr);
    // A card built with no names store falls back to the TableInfo's own name.
    alone.setTableInfo(table(7));
    QCOMPARE(field(&alone, "tableName"), QStringLiteral("Server 7"));
}

MJ_TEST_MAIN(TestCompactTableView)
#include "tst_compacttableview.moc"
