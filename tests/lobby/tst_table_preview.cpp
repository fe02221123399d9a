// The table preview: what it shows of the selected table (money, payout panels, chart,
// duration), how it follows the table's updates and removal, the seated players asked of
// the server, and its buttons.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "base/Utils.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "lobby/TablePreview.h"
#include "lobby/TablePreviewPlayersWidget.h"
#include "server/ConnectionManager.h"
#include "support/DemoLobbyPeer.h"
#include "support/LobbyClient.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/ULabel.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <limits>

namespace {

const QString regular = QStringLiteral("101/Regular");

// Builds a table whose money values the cases vary, with everything else fixed: id 2100 under the
// subscribed address, speed 15000, 3 to 10 doubles and chart index 0. The seat count goes into
// both capacity and value.players. Amounts read as cents in the expectations, e.g. moneyTable(2,
// 500, 25) shows "$5.25 (Max loss)".
TableInfo moneyTable(int settlement, int stake, int fee, int seats = 4, int ruleset = 0)
{
    TableInfo t;
    // The header template registered in Offline turns this id into "Test table 2100".
    t.id = 2100;
    t.address = QStringLiteral("101/Regular/Test");
    t.ruleset = ruleset;
    // placeBonusLabels and seatCount change the seats given here; seatCount then overrides
    // capacity.seats alone.
    t.capacity = TableCapacity(seats, 0, 0);
    t.gameType = 0;
    t.speed = 15000;
    t.value.settlement = settlement;
    t.value.ruleset = ruleset;
    t.value.stake = stake;
    t.value.fee = fee;
    t.value.players = seats;
    // The 3 to 10 range gives the eight-row paying chart, and money passes the same two numbers to
    // rulesetText for its expected header line.
    t.minDoubles = 3;
    t.maxDoubles = 10;
    // Chart start index; payingChart moves it to 5 and to the int maximum to shift the values
    // shown.
    t.pcIndex = 0;
    t.minScore = 0;
    return t;
}

// A ULabel is looked up first and its fullText() returned; otherwise a plain QLabel's text(). A
// missing child gives a "<no name>" marker instead of a null, so a failing QCOMPARE names the
// widget that was not found.
QString text(const TablePreview& preview, const char* name)
{
    if (const auto* l = preview.findChild<ULabel*>(QLatin1String(name)))
        return l->fullText();
    const auto* label = preview.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// isVisibleTo(&preview) judges visibility relative to the preview, so this works in tests that
// never show the preview window. A child that does not exist counts as hidden.
bool shown(const TablePreview& preview, const char* name)
{
    const auto* w = preview.findChild<QWidget*>(QLatin1String(name));
    return w && w->isVisibleTo(&preview);
}

// The one payout panel shown, or an empty text.
QString panel(const TablePreview& preview)
{
    // Every visible panel is collected, not just the first. Two panels shown at once join into
    // "a,b", which matches no expected value, so that case fails too.
    QStringList panels;
    for (const char* name : { "expressDetailContainer", "multiHandDetailContainer", "payPerPointDetailContainer",
             "houseDetailContainer", "hongKongDetailContainer" }) {
        if (shown(preview, name))
            panels << QLatin1String(name);
    }
    return panels.join(QLatin1Char(','));
}

// Reads each column of one row as display strings. The view must exist, because it is dereferenced
// unchecked, and the row must be below rowCount.
QStringList chartRow(const TablePreview& preview, int row)
{
    const auto* view = preview.findChild<QTreeView*>(QStringLiteral("hongKongPayoutView"));
    QStringList cells;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        cells << view->model()->index(row, c).data().toString();
    return cells;
}

using mjtest::LobbyClient;

// A table model, names and a preview on one connection that is never connected: the test
// speaks for the server by emitting the connection's signals.
struct Offline {
    // The references below bind to this object's members, so it must be declared first: members
    // are initialised in declaration order.
    LobbyClient client;
    ConnectionManager& cm = client.cm;
    TableModel& model = client.model;
    LocalizationDb& names = client.names;
    // Declared last, so it is destroyed first, before the model and connection manager it was
    // given.
    TablePreview preview;

    // Registers an English template matching the test table's address, wires the preview to the
    // model and connection, and subscribes to the address. QTRY_COMPARE processes events until the
    // subscription count reaches 1 or the wait times out.
    Offline()
    {
        names.onLocalizedTableNames(QStringLiteral("en"),
            { { false, QStringLiteral("/Regular/Test/"), QStringLiteral("Test table {tableId}") } });
        preview.setTableModel(&model);
        preview.setConnectionManager(&cm);
        model.subscribe(regular);
        QTRY_COMPARE(model.subscriptionCount(regular), 1);
    }

    // Emits the connection's update signal directly, as if the server had sent it, so the model
    // and the preview react through whatever they connected to it.
    void announce(const TableInfo& table) { emit cm.tableInfoUpdate(table); }
};

}

class TestTablePreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyState();
    void money_data();
    void money();
    void placeBonusLabels_data();
    void placeBonusLabels();
    void payingChart_data();
    void payingChart();
    void textsFitUnderTheStyleSheet_data();
    void textsFitUnderTheStyleSheet();
    void seatCount_data();
    void seatCount();
    void duration_data();
    void duration();
    void followsTheTable();
    void buttons();
    void serverTextsArePlain();
    void seatsFromTheServer();
};

void TestTablePreview::initTestCase()
{
    // Run once before all tests, with an empty argument, so that paths such as
    // resources:/defaultui.css in textsFitUnderTheStyleSheet can be read.
    setupSearchPaths({});
}

void TestTablePreview::emptyState()
{
    Offline o;
    // -1 before any table has been selected.
    QCOMPARE(o.preview.currentTable(), -1);
    QCOMPARE(text(o.preview, "tablePreviewHeaderLabel"), QStringLiteral("Table"));
    QVERIFY(shown(o.preview, "chooseInfoContainer"));
    QVERIFY(!shown(o.preview, "contentContainer"));
    QCOMPARE(text(o.preview, "chooseInfoLabel"), QStringLiteral("Please, choose a table in the list to your left!"));

    // A table the model does not hold: still empty, buttons hidden with the content.
    o.preview.onPreviewTable(4711);
    // The id is stored even though the model has no such table; followsTheTable relies on this
    // when a removed table comes back.
    QCOMPARE(o.preview.currentTable(), 4711);
    QVERIFY(!shown(o.preview, "contentContainer"));
    QVERIFY(!shown(o.preview, "joinButton"));
    // setProperty returns true only for a declared Qt property, so this also checks that the
    // property exists. The value is passed on as the content container's minimum height.
    QCOMPARE(o.preview.property("contentMinimumHeight").toInt(), 0);
    QVERIFY(o.preview.setProperty("contentMinimumHeight", 276));
    QCOMPARE(o.preview.findChild<QWidget*>(QStringLiteral("contentContainer"))->minimumHeight(), 276);
}

void TestTablePreview::money_data()
{
    QTest::addColumn<TableInfo>("table");
    QTest::addColumn<QString>("reserved");
    QTest::addColumn<QString>("pot");
    QTest::addColumn<QString>("maxWin");
    QTest::addColumn<QString>("panelShown");
    QTest::addColumn<QString>("payout");

    // Free tables (stake and fee 0) show "-" as reserved money and max win. The pot line reads
    // "(Practice)" for settlements 1 and 3 and is empty for settlement 4.
    QTest::addRow("free, settlement 1") << moneyTable(1, 0, 0) << "-"
                                        << "(Practice)"
                                        << "-"
                                        << ""
                                        << "";
    QTest::addRow("free, settlement 3") << moneyTable(3, 0, 0) << "-"
                                        << "(Practice)"
                                        << "-"
                                        << ""
                                        << "";
    QTest::addRow("free, settlement 4") << moneyTable(4, 0, 0) << "-"
                                        << ""
                                        << "-"
                                        << ""
                                        << "";
    // Settlement 0 gives no reserved or pot figure, but the max win is still shown: $4 is the 100
    // stake times 4 seats.
    QTest::addRow("no money information") << moneyTable(0, 100, 10) << "-"
                                          << "-"
                                          << "$4"
                                          << ""
                                          << "";
    // Worked: $1.10 to the pot is stake 100 plus fee 10. The $1 feeding penalty equals the stake,
    // so reserved is 1.10 + 1 = $2.10. The max win is 4 × 100 = $4.
    QTest::addRow("settlement 1 with feeding penalty")
        << moneyTable(1, 100, 10) << "$2.10 (Max loss)"
        << "($1.10 to the pot, $1 reserved for feeding penalty.)"
        << "$4"
        << "expressDetailContainer"
        << "Winner takes it all. Player discarding winning tile pays feeding penalty.";
    // With two seats the row expects no penalty in the text, and the max win drops to 2 × 100 =
    // $2.
    QTest::addRow("settlement 1 at two seats, no penalty") << moneyTable(1, 100, 10, 2) << "$1.10 (Max loss)"
                                                           << "($1.10 to the pot)"
                                                           << "$2"
                                                           << "expressDetailContainer"
                                                           << "Winner takes it all.";
    // 500 + 25 gives $5.25 both reserved and to the pot; the max win is 4 × 500 = $20.
    QTest::addRow("settlement 2") << moneyTable(2, 500, 25) << "$5.25 (Max loss)"
                                  << "($5.25 to the pot.)"
                                  << "$20"
                                  << "multiHandDetailContainer"
                                  << "Winner takes it all.";
    // Bonuses of 300, 100, -100 and -300 by place. Reserved is $1.10 plus $3 for the worst place,
    // giving $4.10. The max win is $4 plus the $3 first-place bonus, giving $7. minScore appears
    // inside the reserved text.
    TableInfo placeBonus = moneyTable(3, 100, 10);
    placeBonus.value.setPlaceBonuses(300, 100, -100, -300);
    placeBonus.minScore = -20;
    QTest::addRow("settlement 3, negative minimum score") << placeBonus << "$4.10 (Max loss, at -20 points or lower)"
                                                          << "($1.10 to the pot, $3 reserved for place bonus.)"
                                                          << "$7"
                                                          << "houseDetailContainer"
                                                          << "";
    // A minimum of exactly one uses the singular "point".
    placeBonus.minScore = 1;
    QTest::addRow("settlement 3, one point") << placeBonus << "$4.10 (Max loss, at 1 point or lower)"
                                             << "($1.10 to the pot, $3 reserved for place bonus.)"
                                             << "$7"
                                             << "houseDetailContainer"
                                             << "";
    // Settlement 4 on ruleset 0 has no pot line and uses the pay-per-point panel with its own
    // payout sentence.
    QTest::addRow("settlement 4 outside Hong Kong") << moneyTable(4, 100, 10) << "$1.10 (Max loss)"
                                                    << ""
                                                    << "$4"
                                                    << "payPerPointDetailContainer"
                                                    << "The pot is divided among players based on final score.";
    // The same settlement on ruleset 5 switches to the chart panel and expects a max win of $2.50
    // instead of $4.
    QTest::addRow("settlement 4, Hong Kong") << moneyTable(4, 100, 10, 4, 5) << "$1.10 (Max loss)"
                                             << ""
                                             << "$2.50"
                                             << "hongKongDetailContainer"
                                             << "";
    // Settlement 5 adds the minimum score to the reserved text even when it is 0.
    QTest::addRow("settlement 5, minimum score 0")
        << moneyTable(5, 100, 10, 4, 5) << "$1.10 (Max loss, at 0 points or lower)"
        << ""
        << "$4"
        << "hongKongDetailContainer"
        << "";
    QTest::addRow("settlement 5 outside Hong Kong")
        << moneyTable(5, 100, 10) << "$1.10 (Max loss, at 0 points or lower)"
        << ""
        << "$4"
        << "payPerPointDetailContainer"
        << "The pot is divided among players based on final score.";
    // A settlement outside 0 to 5: no reserved figure and no panel, though the max win is still
    // $4.
    QTest::addRow("unknown settlement") << moneyTable(6, 100, 10) << "-"
                                        << ""
                                        << "$4"
                                        << ""
                                        << "";
}

void TestTablePreview::money()
{
    QFETCH(TableInfo, table);
    QFETCH(QString, reserved);
    QFETCH(QString, pot);
    QFETCH(QString, maxWin);
    QFETCH(QString, panelShown);
    QFETCH(QString, payout);

    Offline o;
    // The table is announced before it is selected, so the preview must fill itself from the
    // model's stored copy.
    o.announce(table);
    o.preview.onPreviewTable(table.id);
    QVERIFY(shown(o.preview, "contentContainer"));
    QVERIFY(!shown(o.preview, "chooseInfoContainer"));
    QCOMPARE(text(o.preview, "tablePreviewHeaderLabel"), QStringLiteral("Test table 2100"));
    QCOMPARE(text(o.preview, "reservedValue"), reserved);
    QCOMPARE(text(o.preview, "reservedDetail"), pot);
    // No line of its own for a pot line that says nothing.
    QCOMPARE(shown(o.preview, "reservedDetail"), !pot.isEmpty() && pot != QLatin1String("-"));
    QCOMPARE(text(o.preview, "maxWinValue"), maxWin);
    QCOMPARE(panel(o.preview), panelShown);
    // Only three panels carry a payout sentence to compare here. The house and chart panels are
    // checked in placeBonusLabels and payingChart.
    if (panelShown == QLatin1String("expressDetailContainer")) {
        QCOMPARE(text(o.preview, "expressDetailValue"), payout);
        // Of the express rows, only the four-seat one has a non-zero penalty, so only it expects
        // the penalty label and its $1 value.
        const bool feeding = table.value.feedingPenalty() != 0;
        QCOMPARE(shown(o.preview, "feedingPenaltyValue"), feeding);
        QCOMPARE(shown(o.preview, "feedingPenaltyLabel"), feeding);
        if (feeding)
            QCOMPARE(text(o.preview, "feedingPenaltyValue"), QStringLiteral("$1"));
    } else if (panelShown == QLatin1String("multiHandDetailContainer")) {
        QCOMPARE(text(o.preview, "multiHandDetailValue"), payout);
    } else if (panelShown == QLatin1String("payPerPointDetailContainer")) {
        QCOMPARE(text(o.preview, "payPerPointDetailValue"), payout);
    }
    // Both buttons appear whenever the content does.
    QVERIFY(shown(o.preview, "joinButton") && shown(o.preview, "watchButton"));
    // The expected text is built from the same static helpers, so this pins only how they are
    // joined with " - ", not their wording.
    QCOMPARE(text(o.preview, "rulesGameTypeBuyInLabel"),
        TableInfo::rulesetText(table.ruleset, 3, 10) + QStringLiteral(" - ") + TableInfo::gameTypeTitle(0));
    QCOMPARE(text(o.preview, "speedValue"), TableInfo::speedText(15000));
}

void TestTablePreview::placeBonusLabels_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<QList<bool>>("placesShown");
    QTest::addRow("4 seats") << 4 << QList<bool> { true, true, true, true };
    QTest::addRow("3 seats") << 3 << QList<bool> { true, true, true, false };
    QTest::addRow("2 seats") << 2 << QList<bool> { true, true, false, false };
    // A count past the four places shows four.
    QTest::addRow("7 seats") << 7 << QList<bool> { true, true, true, true };
}

// The value texts are compared for all four places, hidden or not. Only the visibility follows the
// seat count, capped at four places.
void TestTablePreview::placeBonusLabels()
{
    QFETCH(int, seats);
    QFETCH(QList<bool>, placesShown);
    Offline o;
    TableInfo table = moneyTable(3, 100, 10, seats);
    table.value.setPlaceBonuses(300, 100, -100, -300);
    o.announce(table);
    o.preview.onPreviewTable(table.id);
    QCOMPARE(panel(o.preview), QStringLiteral("houseDetailContainer"));
    const QStringList values { "$3", "$1", "-$1", "-$3" };
    for (int place = 1; place <= 4; ++place) {
        const QByteArray label = "placeBonusLabel" + QByteArray::number(place);
        const QByteArray value = "placeBonus" + QByteArray::number(place);
        QCOMPARE(shown(o.preview, label.constData()), placesShown[place - 1]);
        QCOMPARE(shown(o.preview, value.constData()), placesShown[place - 1]);
        QCOMPARE(text(o.preview, value.constData()), values[place - 1]);
    }
    // Places are labelled with ordinals.
    QCOMPARE(text(o.preview, "placeBonusLabel3"), QStringLiteral("3rd"));
}

void TestTablePreview::payingChart_data()
{
    QTest::addColumn<TableInfo>("table");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("last");
    QTest::addColumn<QString>("warning");

    TableInfo money = moneyTable(4, 1000, 0, 4, 5);
    // Fans 3 to 10 inclusive give 10 − 3 + 1 = 8 rows. In every row here, the self-draw value is
    // half the discard value.
    QTest::addRow("money, fans 3-10") << money << "Paying chart:" << 8 << QStringList { "3", "$0.20", "$0.10" }
                                      << QStringList { "10", "$10", "$5" } << "";
    TableInfo points = moneyTable(5, 1000, 0, 4, 5);
    // Settlement 5 shows the same chart in points rather than money, and the title says so.
    QTest::addRow("points, fans 3-10") << points << "Paying chart (points):" << 8 << QStringList { "3", "4", "2" }
                                       << QStringList { "10", "192", "96" } << "";
    // The index runs past the chart's end: the last point stands for the rest.
    TableInfo shifted = moneyTable(5, 1000, 0, 4, 5);
    // Starting five steps further along moves the 3-fan row to 96/48. From some row on, 1024/512
    // repeats to the 10-fan row.
    shifted.pcIndex = 5;
    QTest::addRow("index past the end") << shifted << "Paying chart (points):" << 8 << QStringList { "3", "96", "48" }
                                        << QStringList { "10", "1024", "512" } << "";
    TableInfo single = moneyTable(4, 1000, 0, 4, 5);
    // Equal minimum and maximum give one row, so the first and last rows are the same.
    single.minDoubles = single.maxDoubles = 8;
    QTest::addRow("one fan count") << single << "Paying chart:" << 1 << QStringList { "8", "$10", "$5" }
                                   << QStringList { "8", "$10", "$5" } << "";
    TableInfo inverted = moneyTable(4, 1000, 0, 4, 5);
    // A minimum above the maximum gives no rows; payingChart then skips the row and width checks.
    inverted.minDoubles = 9;
    inverted.maxDoubles = 3;
    QTest::addRow("empty range") << inverted << "Paying chart:" << 0 << QStringList {} << QStringList {} << "";
    // Unchecked server values neither overflow nor fill the chart without end.
    TableInfo huge = moneyTable(5, 1000, 0, 4, 5);
    // The extreme range would need about four billion rows. The chart stops at 64 starting from
    // minDoubles, and a warning naming table 2100 is expected. The shifted index leaves every row
    // at 1024/512.
    huge.minDoubles = std::numeric_limits<int>::min();
    huge.maxDoubles = std::numeric_limits<int>::max();
    huge.pcIndex = std::numeric_limits<int>::max();
    QTest::addRow("range past any chart")
        << huge << "Paying chart (points):" << 64 << QStringList { QString::number(huge.minDoubles), "1024", "512" }
        << QStringList { QString::number(qint64(huge.minDoubles) + 63), "1024", "512" }
        << "paying chart of table 2100 cut at 64 rows";
}

void TestTablePreview::payingChart()
{
    QFETCH(TableInfo, table);
    QFETCH(QString, title);
    QFETCH(int, rows);
    QFETCH(QStringList, first);
    QFETCH(QStringList, last);
    QFETCH(QString, warning);

    Offline o;
    // ignoreMessage must be registered before the announce that logs the warning. QtTest fails the
    // test if a registered message never arrives, so a missing warning is caught as well.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    o.announce(table);
    o.preview.onPreviewTable(table.id);
    QCOMPARE(panel(o.preview), QStringLiteral("hongKongDetailContainer"));
    QCOMPARE(text(o.preview, "hongKongDetailLabel"), title);
    const auto* view = o.preview.findChild<QTreeView*>(QStringLiteral("hongKongPayoutView"));
    // The chart is a flat list with no expand decoration at the root.
    QVERIFY(!view->rootIsDecorated());
    QCOMPARE(view->model()->rowCount(), rows);
    QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fans"));
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Discard"));
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Self-draw"));
    if (rows > 0) {
        QCOMPARE(chartRow(o.preview, 0), first);
        QCOMPARE(chartRow(o.preview, rows - 1), last);
        // Column widths are only checked when the chart has rows.
        QCOMPARE(view->columnWidth(0), 50);
        QCOMPARE(view->columnWidth(1), 75);
    }
}

void TestTablePreview::textsFitUnderTheStyleSheet_data()
{
    QTest::addColumn<TableInfo>("table");
    QTest::addColumn<int>("height");
    // The same table is tried at 600 and 400 pixels of height; 400 is short enough to squeeze the
    // side column.
    QTest::addRow("paying chart, room to spare") << moneyTable(4, 100, 10, 4, 5) << 600;
    QTest::addRow("paying chart, short side column") << moneyTable(4, 100, 10, 4, 5) << 400;
    QTest::addRow("points chart, short side column") << moneyTable(5, 100, 10, 4, 5) << 400;
    QTest::addRow("place bonus, short side column") << moneyTable(3, 100, 10) << 400;
}

// As the lobby's side column shows it: the client's style sheet, a fixed width and a height
// that may be less than the panel would like. No line of text may be cut.
void TestTablePreview::textsFitUnderTheStyleSheet()
{
    QFETCH(TableInfo, table);
    QFETCH(int, height);
    // The style sheet is application-wide. The scope guard clears it on every exit, including a
    // failed check returning early, so later tests run without it.
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    Offline o;
    o.announce(table);
    o.preview.onPreviewTable(table.id);
    // Fixed width 330; only the height varies by case.
    o.preview.resize(330, height);
    o.preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o.preview));
    // Labels hidden for this table, such as the house label on a chart table, are skipped rather
    // than measured.
    for (const char* name : { "tablePreviewHeaderLabel", "rulesGameTypeBuyInLabel", "maxWinValue", "reservedValue",
             "durationValue", "speedValue", "hongKongDetailLabel", "houseDetailLabel" }) {
        const auto* label = o.preview.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        if (!label->isVisibleTo(&o.preview))
            continue;
        // Word-wrapped labels report the height they need at their current width; others fall back
        // to their size hint.
        const int needed
            = label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        QVERIFY2(label->height() >= needed,
            qPrintable(QStringLiteral("%1: %2 px of %3").arg(QLatin1String(name)).arg(label->height()).arg(needed)));
    }
    mjtest::grab(&o.preview);
}

void TestTablePreview::seatCount_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<int>("shown");
    QTest::addRow("three") << 3 << 3;
    QTest::addRow("four") << 4 << 4;
    // The widget is expected to clamp the count to 0 to 4: nine and 32767 show four, and a
    // negative count shows none.
    QTest::addRow("none") << 0 << 0;
    // Counts the server sends unchecked show at most the four seats a table has.
    QTest::addRow("nine") << 9 << 4;
    QTest::addRow("the largest count") << 32767 << 4;
    QTest::addRow("negative") << -2 << 0;
}

void TestTablePreview::seatCount()
{
    QFETCH(int, seats);
    QFETCH(int, shown);
    Offline o;
    TableInfo table = moneyTable(2, 100, 10, 4);
    // Only the capacity's seat count is overridden; value.players stays 4.
    table.capacity.seats = seats;
    o.announce(table);
    o.preview.onPreviewTable(table.id);
    QCOMPARE(o.preview.players()->seatCount(), shown);
}

void TestTablePreview::duration_data()
{
    QTest::addColumn<int>("gameType");
    QTest::addColumn<int>("windRounds");
    QTest::addColumn<QString>("duration");
    // A single hand gives 3-5 min whatever the wind rounds. Game type 2 gives 15-20 min per round,
    // so 30-40 for two. Types 1 and 7 give no text.
    QTest::addRow("single hand") << 0 << -1 << "3-5 min";
    QTest::addRow("full game of two rounds") << 2 << 2 << "30-40 min";
    QTest::addRow("east only") << 2 << 1 << "15-20 min";
    QTest::addRow("tournament") << 1 << 2 << "";
    QTest::addRow("unknown") << 7 << 2 << "";
}

void TestTablePreview::duration()
{
    QFETCH(int, gameType);
    QFETCH(int, windRounds);
    QFETCH(QString, duration);
    TableInfo table = moneyTable(2, 100, 10);
    table.gameType = gameType;
    table.windRounds = windRounds;
    // durationText is static, so no preview or model is needed.
    QCOMPARE(TablePreview::durationText(table), duration);
}

void TestTablePreview::followsTheTable()
{
    Offline o;
    TableInfo table = moneyTable(2, 500, 25);
    o.announce(table);
    o.preview.onPreviewTable(table.id);
    QCOMPARE(text(o.preview, "reservedValue"), QStringLiteral("$5.25 (Max loss)"));

    // An update of the table is shown; one of another table changes nothing.
    table.value.stake = 1000;
    o.announce(table);
    QCOMPARE(text(o.preview, "reservedValue"), QStringLiteral("$10.25 (Max loss)"));
    // Same address and template, different id, so its header reads "Test table 2200".
    TableInfo other = moneyTable(1, 100, 10);
    other.id = 2200;
    o.announce(other);
    QCOMPARE(text(o.preview, "reservedValue"), QStringLiteral("$10.25 (Max loss)"));

    // Removed: the empty state, the id stays current; announced again: shown again.
    emit o.cm.tableRemoved(table.id);
    QVERIFY(!shown(o.preview, "contentContainer"));
    QCOMPARE(text(o.preview, "tablePreviewHeaderLabel"), QStringLiteral("Table"));
    // Removal clears the view but keeps the selection, so the next announce of the same id
    // restores the content without a new selection.
    QCOMPARE(o.preview.currentTable(), table.id);
    o.announce(table);
    QVERIFY(shown(o.preview, "contentContainer"));
    QCOMPARE(text(o.preview, "tablePreviewHeaderLabel"), QStringLiteral("Test table 2100"));

    // Another table, then back.
    o.preview.onPreviewTable(other.id);
    QCOMPARE(text(o.preview, "tablePreviewHeaderLabel"), QStringLiteral("Test table 2200"));
    QCOMPARE(o.preview.players()->seatCount(), 4);
    o.preview.onPreviewTable(table.id);
    // Switching back reads the model's latest copy, which still holds the raised stake.
    QCOMPARE(text(o.preview, "reservedValue"), QStringLiteral("$10.25 (Max loss)"));
}

void TestTablePreview::buttons()
{
    Offline o;
    // Both spies are attached before the slots are called. With nothing selected, calling the
    // click slots directly must emit neither signal.
    QSignalSpy joins(&o.preview, &TablePreview::joinTable);
    QSignalSpy watches(&o.preview, &TablePreview::watchTable);
    o.preview.on_joinButton_clicked();
    o.preview.on_watchButton_clicked();
    QCOMPARE(joins.count() + watches.count(), 0);

    TableInfo table = moneyTable(2, 500, 25);
    o.announce(table);
    o.preview.onPreviewTable(table.id);
    // The preview is shown and exposed before real clicks. Each click's result is verified, and
    // the emitted signal must carry the selected table's id.
    o.preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o.preview));
    QVERIFY(mjtest::click(o.preview.findChild<QPushButton*>(QStringLiteral("joinButton"))));
    QVERIFY(mjtest::click(o.preview.findChild<QPushButton*>(QStringLiteral("watchButton"))));
    QCOMPARE(joins.count(), 1);
    QCOMPARE(joins[0][0].toInt(), table.id);
    QCOMPARE(watches.count(), 1);
    QCOMPARE(watches[0][0].toInt(), table.id);
}

void TestTablePreview::serverTextsArePlain()
{
    Offline o;
    // The template now contains markup. It must reach the header as literal characters, and every
    // label in the preview must use plain text, so server strings are never rendered as rich text.
    o.names.onLocalizedTableNames(
        QStringLiteral("en"), { { false, QStringLiteral("/Regular/Test/"), QStringLiteral("<b>Bold</b> {tableId}") } });
    TableInfo table = moneyTable(2, 500, 25);
    o.announce(table);
    o.preview.onPreviewTable(table.id);
    const auto* header = o.preview.findChild<ULabel*>(QStringLiteral("tablePreviewHeaderLabel"));
    QCOMPARE(header->fullText(), QStringLiteral("<b>Bold</b> 2100"));
    QCOMPARE(header->textFormat(), Qt::PlainText);
    for (const QLabel* label : o.preview.findChildren<QLabel*>())
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
}

// Unlike the Offline cases, a real client logs in to a demo peer. The preview also gets the player
// database it needs for names and pictures.
void TestTablePreview::seatsFromTheServer()
{
    // The demo lobby's tables, the seated players asked of the server for the selected
    // table, their names and a click on one of them.
    mjtest::DemoLobbyPeer peer;
    // The peer lists 1003 then 1001, while the seats below expect Mei (1001) in seat 0 and Ana
    // (1003) in seat 1.
    peer.seated[2001] = { 1003, 1001 };
    peer.names[1001] = "Mei";
    peer.names[1003] = "Ana";
    LobbyClient client;
    ConnectionManager& cm = client.cm;
    TableModel& model = client.model;
    FakeXmppAccountLink& chat = client.chat;
    TablePreview preview;
    preview.setTableModel(&model);
    preview.setConnectionManager(&cm);
    preview.setPlayerDb(&client.players);
    // The login and fill must return an empty string before any table is selected.
    QCOMPARE(client.logInAndFill(peer, regular), QString());

    // The spy is attached before selecting, because the seated answer arrives asynchronously; wait
    // gives it up to five seconds.
    QSignalSpy seated(&cm, &ConnectionManager::tableSeated);
    preview.onPreviewTable(2001);
    QVERIFY(seated.wait(5000));
    // Selecting sends exactly one seated query, carrying the selected table's id.
    QCOMPARE(peer.sent<styx::table_seated_query_packet>().size(), std::size_t(1));
    QCOMPARE(peer.sent<styx::table_seated_query_packet>().front().tableId, 2001);
    // Names are filled later than the seated ids, so these checks poll.
    QTRY_COMPARE(preview.players()->seatWidget(0)->screenName(), QStringLiteral("Mei"));
    QTRY_COMPARE(preview.players()->seatWidget(1)->screenName(), QStringLiteral("Ana"));
    QCOMPARE(preview.players()->seatWidget(2)->screenName(), QStringLiteral("(empty)"));
    QCOMPARE(text(preview, "tablePreviewHeaderLabel"), QStringLiteral("Classic low stakes 2001"));
    // Pictures come from the chat server; neither player has one of their own.
    QCOMPARE(chat.vCardRequests, (QList<QString> { "1001@chat.test", "1003@chat.test" }));
    // Each picture request is answered with a null image and empty data. Seat 0 then shows
    // PlayerDb's default picture for player 1001.
    for (const QString& jid : chat.vCardRequests)
        chat.answerVCard(jid, QImage(), QByteArray());
    QCOMPARE(
        preview.players()->seatWidget(0)->avatarLabel()->pixmap().toImage(), PlayerDb::defaultPicture(1001).toImage());

    // An answer for another table is not ours.
    emit cm.tableSeated(2002, { 1002 });
    QCOMPARE(preview.players()->seatWidget(0)->screenName(), QStringLiteral("Mei"));
    // The same selection again asks nothing.
    preview.onPreviewTable(2001);
    QTest::qWait(100);
    QCOMPARE(peer.sent<styx::table_seated_query_packet>().size(), std::size_t(1));

    // Shown at a fixed size so a real click can reach the seat widget. Clicking seat 1 must
    // request the menu for Ana's screen name.
    preview.resize(300, 420);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QSignalSpy menu(&preview, &TablePreview::userMenuRequested);
    QVERIFY(mjtest::click(preview.players()->seatWidget(1)));
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu[0][0].toString(), QStringLiteral("Ana"));
    mjtest::grab(&preview, QStringLiteral("preview-seated"));

    // Nobody seated any more: the seats empty without asking.
    TableInfo empty = model.tableInfo(2001);
    empty.capacity.seated = 0;
    emit cm.tableInfoUpdate(empty);
    QCOMPARE(preview.players()->seatedIds(), (std::vector<qint32> { -1, -1, -1, -1 }));
    QCOMPARE(peer.sent<styx::table_seated_query_packet>().size(), std::size_t(1));
}

MJ_TEST_MAIN(TestTablePreview)
#include "tst_table_preview.moc"
