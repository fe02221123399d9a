// The lobby window: its boxes and the settings behind them, the paths it takes from the
// lobby tree, and the whole road over loopback (tree, subscriptions, snapshots, rows).

#include "LobbyWindowFixture.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbyModel.h"
#include "lobby/LobbyTableFilter.h"
#include "lobby/LobbyWindow.h"
#include "lobby/TableModel.h"
#include "lobby/TablePreview.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/Converters.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/ULabel.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Pairs a settings key with the object name of the check box whose state that key stores.
struct Box {
    const char* key;
    const char* object;
};

// The twelve boxes and their keys.
const Box boxes[] = {
    { "lobby/classic", "classicRules" },
    { "lobby/international", "internationalRules" },
    { "lobby/riichi", "riichiRules" },
    { "lobby/hongkong", "hongKongRules" },
    { "lobby/singlehand", "expressGames" },
    { "lobby/fullgame", "sitNGoGames" },
    { "lobby/eastonly", "eastOnlyGames" },
    { "lobby/level1buyin", "level1BuyIn" },
    { "lobby/level2buyin", "level2BuyIn" },
    { "lobby/level3buyin", "level3BuyIn" },
    { "lobby/playforfree", "noBuyIn" },
    { "lobby/viewallavailabletables", "viewAllAvailableTablesCheckBox" },
};

// One store per data row, named after the current data tag, so rows of a data-driven test never
// share saved boxes.
QString settingsPath()
{
    return QDir::temp().filePath(QStringLiteral("lobby-%1.ini").arg(QTest::currentDataTag()));
}

// The window takes ownership of its own QSettings on the given ini file.
std::unique_ptr<LobbyWindow> makeWindow(const QString& path)
{
    return std::make_unique<LobbyWindow>(std::make_unique<QSettings>(path, QSettings::IniFormat));
}

// A std::set iterates in ascending order, so the list compares directly against sorted literals.
QList<int> listOf(const std::set<int>& set)
{
    return QList<int>(set.begin(), set.end());
}

// The flag marks a node whose own path is subscribed, as the treePaths rows show.
LobbyStructure node(const char* name, std::vector<LobbyStructure> children = {}, bool flag = false)
{
    return { QString::fromLatin1(name), std::move(children), flag };
}

// Where a user clicks a box: on its indicator, whatever the box's width.
QPoint indicator(const QWidget* box)
{
    // The point lies half the box's height from both its left and top edges, inside the square at
    // the box's left end.
    return QPoint(box->height() / 2, box->height() / 2);
}

QStringList shownNames(const QAbstractItemModel* model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// A logged-in connection to the fixture lobby, the table model with the server's names, and
// the window on it; the main window's practice subscription is taken as well.
struct Loopback {
    lobbytest::FixtureLobby lobby;
    ConnectionManager cm { false };
    TableModel tables { &cm };
    lobbytest::ServerNames names;
    std::unique_ptr<LobbyWindow> window;
    // Empty when setup reached login; otherwise it names the step that failed, for QVERIFY2 to
    // report.
    QString failure;

    Loopback()
    {
        // The model is wired to the connection's table and tree signals before connecting, so no
        // update sent after login is missed.
        QObject::connect(&cm, &ConnectionManager::tableInfoUpdate, &tables, &TableModel::addOrUpdateTable);
        QObject::connect(&cm.lobby(), &LobbyService::tableUpdated, &tables, &TableModel::updateTableInfo);
        QObject::connect(&cm, &ConnectionManager::tableRemoved, &tables, &TableModel::onTableRemoved);
        QObject::connect(&cm, &ConnectionManager::lobbyStructure, &tables, &TableModel::onLobbyStructure);
        tables.setLocalizationDb(&names);
        // A constructor cannot use QVERIFY, so each failing step records why and returns, leaving
        // window null.
        if (!lobby.server.start()) {
            failure = QStringLiteral("server did not start");
            return;
        }
        // The spies exist before connectToHost, so a signal sent early is still caught.
        QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
        QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
        cm.connectToHost(QStringLiteral("127.0.0.1"), lobby.server.port());
        if (!versions.wait(5000)) {
            failure = QStringLiteral("no version check");
            return;
        }
        cm.login(QStringLiteral("Me"), QStringLiteral("secret"));
        if (!logins.wait(5000)) {
            failure = QStringLiteral("no login");
            return;
        }
        // The practice path is subscribed before the window exists, which puts "101/Practice"
        // first in the server's subscription list.
        tables.subscribe(QStringLiteral("101/Practice"));
        // Every Loopback shares this store, so tests that need every box checked delete it first.
        window = makeWindow(QDir::temp().filePath(QStringLiteral("loopback.ini")));
        window->resize(900, 700);
        // lobbyOverLoopback checks what follows from setting the model: one tree query, then one
        // subscription per Regular path.
        window->setTableModel(&tables);
    }

    // The fixture tables under Regular are the ones the window's list may show; practice tables
    // reach the model but never the list.
    int regularCount() const
    {
        int n = 0;
        for (const auto& t : lobby.tables)
            n += QString::fromStdString(t.address).startsWith(QLatin1String("101/Regular/")) ? 1 : 0;
        return n;
    }
};

// The paths the walk finds in the fixture tree, in the tree's order; the subscriptions must arrive
// in this same order.
const QStringList fixturePaths = {
    "101/Regular/Classic/Low",
    "101/Regular/Classic/High",
    "101/Regular/MCR/Standard",
    "101/Regular/EMA/Standard",
    "101/Regular/Japanese",
    "101/Regular/Kansai/Sanma",
    "101/Regular/HongKong/Money",
    "101/Regular/Free/Open",
};

}

class TestLobbyWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartWritesEveryKeyTrue();
    void savedFalseUnchecks_data();
    void savedFalseUnchecks();
    void riichiTogglesThreeRulesets();
    void viewAllTogglesFullTables();
    void treePaths_data();
    void treePaths();
    void treeWithoutRegularKeepsFilter();
    void windowFilterRows_data();
    void windowFilterRows();
    void lobbyOverLoopback();
    void hiddenTableLeavesThePreview_data();
    void hiddenTableLeavesThePreview();
    void amountsAreNotCut_data();
    void amountsAreNotCut();
    void sameTreeAgainSendsNothing();
    void changedTreeMovesSubscriptions();
    void settingsOfTheApplication();
    void controllerWindowsShareOneModel();
    void languageChangeRetranslates();
};

void TestLobbyWindow::initTestCase()
{
    // The same fixed locale as the filter tests, so amount texts and name order do not depend on
    // the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    registerLobbyValueTypes();
    // These names decide where a default-constructed QSettings stores, which is what the window
    // with no store of its own and the controller's windows use.
    QCoreApplication::setOrganizationName(QStringLiteral("MahjongTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_lobbywindow"));
    setupSearchPaths({});
}

void TestLobbyWindow::firstStartWritesEveryKeyTrue()
{
    const QString path = QDir::temp().filePath(QStringLiteral("first.ini"));
    // The file must not exist yet, so the window sees a first start and writes every key.
    QVERIFY(!QFile::exists(path));
    auto window = makeWindow(path);
    QSettings written(path, QSettings::IniFormat);
    // Exactly the twelve box keys are written, each as true.
    QCOMPARE(written.allKeys().size(), 12);
    for (const Box& box : boxes) {
        QVERIFY2(written.contains(QLatin1String(box.key)), box.key);
        QCOMPARE(written.value(QLatin1String(box.key)).toString(), QStringLiteral("true"));
        auto* check = window->findChild<QCheckBox*>(QLatin1String(box.object));
        QVERIFY2(check, box.object);
        QCOMPARE(check->checkState(), Qt::Checked);
    }
    const LobbyTableFilter* filter = window->tableFilter();
    // With every box checked, each set holds every value: rulesets 0 to 5, the three game types
    // the boxes give (0, 2 and 3), and buy-in levels 0 to 3.
    QCOMPARE(listOf(filter->rulesets()), QList<int>({ 0, 1, 2, 3, 4, 5 }));
    QCOMPARE(listOf(filter->gameTypes()), QList<int>({ 0, 2, 3 }));
    QCOMPARE(listOf(filter->buyInLevels()), QList<int>({ 0, 1, 2, 3 }));
    QCOMPARE(filter->rulesMode(), int(LobbyTableFilter::RequireCondition));
    QCOMPARE(filter->gameTypeMode(), int(LobbyTableFilter::RequireCondition));
    QCOMPARE(filter->buyInMode(), int(LobbyTableFilter::RequireCondition));
    // A checked view-all box means full tables are not hidden, so the capacity check is off.
    QCOMPARE(filter->capacityMode(), int(LobbyTableFilter::Ignore));
    QCOMPARE(filter->emptyTableMode(), int(LobbyTableFilter::Ignore));
    // Sorted by players, most seated first.
    QCOMPARE(window->tableView()->header()->sortIndicatorSection(), 3);
    QCOMPARE(window->tableView()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // One-line rows: the view places a changed row without measuring the rows above it.
    QVERIFY(window->tableView()->uniformRowHeights());
    // Sorting must be on for the header's sort indicator to order the rows.
    QVERIFY(window->tableView()->isSortingEnabled());
}

void TestLobbyWindow::savedFalseUnchecks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QList<int>>("rulesets");
    QTest::addColumn<QList<int>>("gameTypes");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("capacityMode");

    const QList<int> rules { 0, 1, 2, 3, 4, 5 };
    const QList<int> types { 0, 2, 3 };
    const QList<int> levels { 0, 1, 2, 3 };
    // Every row but the last keeps capacity Ignore, since only the view-all box changes that mode.
    const int all = LobbyTableFilter::Ignore;
    QTest::addRow("classic") << "lobby/classic"
                             << "classicRules" << QList<int> { 1, 2, 3, 4, 5 } << types << levels << all;
    QTest::addRow("international") << "lobby/international"
                                   << "internationalRules" << QList<int> { 0, 2, 3, 4, 5 } << types << levels << all;
    // The one riichi box removes rulesets 2, 3 and 4 together.
    QTest::addRow("riichi") << "lobby/riichi"
                            << "riichiRules" << QList<int> { 0, 1, 5 } << types << levels << all;
    QTest::addRow("hongkong") << "lobby/hongkong"
                              << "hongKongRules" << QList<int> { 0, 1, 2, 3, 4 } << types << levels << all;
    QTest::addRow("singlehand") << "lobby/singlehand"
                                << "expressGames" << rules << QList<int> { 2, 3 } << levels << all;
    QTest::addRow("fullgame") << "lobby/fullgame"
                              << "sitNGoGames" << rules << QList<int> { 0, 3 } << levels << all;
    QTest::addRow("eastonly") << "lobby/eastonly"
                              << "eastOnlyGames" << rules << QList<int> { 0, 2 } << levels << all;
    // The three paid-level boxes map to levels 1 to 3, and the play-for-free box maps to level 0.
    QTest::addRow("level1buyin") << "lobby/level1buyin"
                                 << "level1BuyIn" << rules << types << QList<int> { 0, 2, 3 } << all;
    QTest::addRow("level2buyin") << "lobby/level2buyin"
                                 << "level2BuyIn" << rules << types << QList<int> { 0, 1, 3 } << all;
    QTest::addRow("level3buyin") << "lobby/level3buyin"
                                 << "level3BuyIn" << rules << types << QList<int> { 0, 1, 2 } << all;
    QTest::addRow("playforfree") << "lobby/playforfree"
                                 << "noBuyIn" << rules << types << QList<int> { 1, 2, 3 } << all;
    // Unchecking view all hides full tables, which is the RejectCondition capacity mode.
    QTest::addRow("viewallavailabletables")
        << "lobby/viewallavailabletables"
        << "viewAllAvailableTablesCheckBox" << rules << types << levels << int(LobbyTableFilter::RejectCondition);
}

void TestLobbyWindow::savedFalseUnchecks()
{
    QFETCH(QString, key);
    QFETCH(QString, object);
    QFETCH(QList<int>, rulesets);
    QFETCH(QList<int>, gameTypes);
    QFETCH(QList<int>, levels);
    QFETCH(int, capacityMode);
    const QString path = settingsPath();
    {
        QSettings saved(path, QSettings::IniFormat);
        saved.setValue(key, false);
    }
    auto window = makeWindow(path);
    for (const Box& box : boxes) {
        auto* check = window->findChild<QCheckBox*>(QLatin1String(box.object));
        // Only the box of this row's key is unchecked.
        QCOMPARE(check->checkState(), object == QLatin1String(box.object) ? Qt::Unchecked : Qt::Checked);
    }
    const LobbyTableFilter* filter = window->tableFilter();
    QCOMPARE(listOf(filter->rulesets()), rulesets);
    QCOMPARE(listOf(filter->gameTypes()), gameTypes);
    QCOMPARE(listOf(filter->buyInLevels()), levels);
    QCOMPARE(filter->capacityMode(), capacityMode);
    // The saved false stays; the others are written true.
    QSettings after(path, QSettings::IniFormat);
    // The window adds the eleven missing keys as true and does not overwrite the saved false.
    QCOMPARE(after.allKeys().size(), 12);
    for (const Box& box : boxes)
        QCOMPARE(after.value(QLatin1String(box.key)).toBool(), key != QLatin1String(box.key));
}

void TestLobbyWindow::riichiTogglesThreeRulesets()
{
    const QString path = QDir::temp().filePath(QStringLiteral("riichi.ini"));
    auto window = makeWindow(path);
    // Shown and exposed, so the click lands on a laid-out box, as a user's click would.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* riichi = window->findChild<QCheckBox*>(QStringLiteral("riichiRules"));
    QVERIFY(mjtest::click(riichi, indicator(riichi)));
    QCOMPARE(listOf(window->tableFilter()->rulesets()), QList<int>({ 0, 1, 5 }));
    // Read back through a separate QSettings on the same file, so the toggle itself must have
    // stored the new state.
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("lobby/riichi")).toBool(), false);
    QVERIFY(mjtest::click(riichi, indicator(riichi)));
    // Checking again restores all six rulesets in order.
    QCOMPARE(listOf(window->tableFilter()->rulesets()), QList<int>({ 0, 1, 2, 3, 4, 5 }));
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("lobby/riichi")).toBool(), true);
}

void TestLobbyWindow::viewAllTogglesFullTables()
{
    const QString path = QDir::temp().filePath(QStringLiteral("viewall.ini"));
    auto window = makeWindow(path);
    auto* viewAll = window->findChild<QCheckBox*>(QStringLiteral("viewAllAvailableTablesCheckBox"));
    // setCheckState emits the box's signals without the window being shown, so the filter follows
    // at once.
    viewAll->setCheckState(Qt::Unchecked);
    QCOMPARE(window->tableFilter()->capacityMode(), int(LobbyTableFilter::RejectCondition));
    // A partial state is stored as not checked and changes no mode.
    viewAll->setTristate(true);
    viewAll->setCheckState(Qt::PartiallyChecked);
    // The capacity stays at the mode the unchecked state set.
    QCOMPARE(window->tableFilter()->capacityMode(), int(LobbyTableFilter::RejectCondition));
    QCOMPARE(
        QSettings(path, QSettings::IniFormat).value(QStringLiteral("lobby/viewallavailabletables")).toBool(), false);
    // Checked again, the capacity check is turned off.
    viewAll->setCheckState(Qt::Checked);
    QCOMPARE(window->tableFilter()->capacityMode(), int(LobbyTableFilter::Ignore));
}

void TestLobbyWindow::treePaths_data()
{
    QTest::addColumn<LobbyStructure>("tree");
    QTest::addColumn<QStringList>("paths");

    // A flagged child is a path by itself; an unflagged child adds one path for each of its own
    // children.
    QTest::addRow("flagged child and grandchildren")
        << node("", { node("Regular", { node("A", {}, true), node("B", { node("x"), node("y") }) }) })
        << QStringList { "101/Regular/A", "101/Regular/B/x", "101/Regular/B/y" };
    // The walk goes two levels below Regular: x becomes a path, and its child is not looked at.
    QTest::addRow("depth stops the walk")
        << node("", { node("Regular", { node("B", { node("x", { node("deeper") }) }) }) })
        << QStringList { "101/Regular/B/x" };
    // An unflagged leaf one level below Regular has no children to give paths, so Classic adds
    // nothing.
    QTest::addRow("leaves one level below add nothing")
        << node("", { node("Regular", { node("Classic"), node("MCR", { node("Standard") }) }) })
        << QStringList { "101/Regular/MCR/Standard" };
    // A flagged Regular is itself the single path, and its children are skipped.
    QTest::addRow("flagged Regular is one path")
        << node("", { node("Regular", { node("B") }, true) }) << QStringList { "101/Regular" };
    // Only a top-level Regular is walked; Practice and everything under it give no paths.
    QTest::addRow("practice left out") << node(
        "", { node("Practice", { node("P", { node("q") }) }), node("Regular", { node("A", {}, true) }) })
                                       << QStringList { "101/Regular/A" };
    // With two top-level Regular nodes, only the first one is walked.
    QTest::addRow("first Regular counts")
        << node("", { node("Regular", { node("A", {}, true) }), node("Regular", { node("B", {}, true) }) })
        << QStringList { "101/Regular/A" };
    QTest::addRow("fixture tree") << LobbyStructure {} << fixturePaths;
}

void TestLobbyWindow::treePaths()
{
    QFETCH(LobbyStructure, tree);
    QFETCH(QStringList, paths);
    if (tree == LobbyStructure {}) {
        // The loopback fixture's tree, through the wire converter.
        tree = toLobbyStructure(lobbytest::fixtureTree());
    }
    QStringList found;
    // regularPaths is static: it returns whether a Regular node was found and appends the paths it
    // collects to found.
    QVERIFY(LobbyWindow::regularPaths(tree, found));
    QCOMPARE(found, paths);
    auto window = makeWindow(settingsPath());
    // The window runs the same walk on a tree it receives, keeps the paths, and gives its lobby
    // model a filter for them.
    window->onLobbyStructure(tree);
    QCOMPARE(window->lobbyPaths(), paths);
    QVERIFY(window->lobbyModel()->filter());
}

void TestLobbyWindow::treeWithoutRegularKeepsFilter()
{
    auto window = makeWindow(QDir::temp().filePath(QStringLiteral("noregular.ini")));
    // A first tree with a Regular node gives the window a filter and one path.
    window->onLobbyStructure(node("", { node("Regular", { node("A", {}, true) }) }));
    const LobbyFilter* before = window->lobbyModel()->filter();
    QVERIFY(before);
    // Three trees without a top-level Regular: the name in lower case, a Regular only under
    // Practice, and a lone root.
    for (const LobbyStructure& tree : { node("", { node("regular", { node("A", {}, true) }) }),
             node("", { node("Practice", { node("Regular", { node("B", {}, true) }) }) }), node("") }) {
        // Each tree warns, so the message is announced before every call.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Lobby path not found"));
        window->onLobbyStructure(tree);
        // The same filter object stays in place, with the old paths.
        QCOMPARE(window->lobbyModel()->filter(), before);
        QCOMPARE(window->lobbyPaths(), QStringList { "101/Regular/A" });
    }
}

void TestLobbyWindow::windowFilterRows_data()
{
    QTest::addColumn<QVariant>("path");
    QTest::addColumn<bool>("accepted");

    // A row passes when the path at UserRole + 1 is "101/Regular" itself or begins with
    // "101/Regular/".
    QTest::addRow("regular table") << QVariant(QStringLiteral("101/Regular/Classic/Low")) << true;
    QTest::addRow("the regular node itself") << QVariant(QStringLiteral("101/Regular")) << true;
    QTest::addRow("practice table") << QVariant(QStringLiteral("101/Practice/Classic")) << false;
    QTest::addRow("tournament table") << QVariant(QStringLiteral("101/mtt/5")) << false;
    // The match is on whole path parts, so "RegularX" is not Regular; the case must agree as well.
    QTest::addRow("a longer name") << QVariant(QStringLiteral("101/RegularX/a")) << false;
    QTest::addRow("other case") << QVariant(QStringLiteral("101/regular/a")) << false;
    // A row with no path data is rejected.
    QTest::addRow("no path") << QVariant() << false;
}

void TestLobbyWindow::windowFilterRows()
{
    QFETCH(QVariant, path);
    QFETCH(bool, accepted);
    QStandardItemModel model;
    auto* item = new QStandardItem(QStringLiteral("name"));
    item->setData(path, Qt::UserRole + 1);
    model.appendRow(item);
    LobbyWindowFilter filter;
    // acceptsRow is called directly with the source model and the row's index, with no proxy
    // around it.
    QCOMPARE(filter.acceptsRow(&model, model.index(0, 0)), accepted);
}

void TestLobbyWindow::lobbyOverLoopback()
{
    Loopback loop;
    QVERIFY2(loop.failure.isEmpty(), qPrintable(loop.failure));
    LobbyWindow& window = *loop.window;
    // Both testers are Fatal, so a model rule broken while rows arrive, filter or sort ends the
    // test at once.
    QAbstractItemModelTester filterTester(window.tableFilter(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester lobbyTester(window.lobbyModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTreeView* view = window.tableView();

    // Tree, then each path of its regular part once, in the tree's order, after practice.
    QTRY_COMPARE_WITH_TIMEOUT(loop.lobby.subscribed().size(), 1 + fixturePaths.size(), 5000);
    // The window sends one structure query.
    QCOMPARE(loop.lobby.structureQueries(), 1);
    // Practice comes first because Loopback subscribed it before creating the window.
    QCOMPARE(loop.lobby.subscribed(), QStringList { "101/Practice" } + fixturePaths);
    const int everyTable = int(loop.lobby.tables.size());
    // Every table, practice ones included, reaches the table model.
    QTRY_COMPARE_WITH_TIMEOUT(loop.tables.rowCount(), everyTable, 5000);

    // Practice tables are in the model, not in the list.
    QCOMPARE(view->model()->rowCount(), loop.regularCount());
    for (const QString& name : shownNames(view->model()))
        QVERIFY2(!name.startsWith(QLatin1String("Practice")), qPrintable(name));
    // The name and players columns keep fixed widths.
    QCOMPARE(view->header()->sectionSize(0), 155);
    QCOMPARE(view->header()->sectionSize(3), 85);
    // The amounts' columns start at 90 and 35 and grow to their longest amount (amountsAreNotCut).
    QVERIFY(view->header()->sectionSize(5) >= 35);

    // Most seated first.
    const auto seated
        = [&](int row) { return view->model()->index(row, 3).data(CustomItemValueRole).value<TableCapacity>().seated; };
    // The default sort is by players, descending, so the seated count never rises down the list.
    for (int row = 1; row < view->model()->rowCount(); ++row)
        QVERIFY(seated(row - 1) >= seated(row));

    // Selecting and activating a row give its table, whatever the column.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy selected(&window, &LobbyWindow::tableSelected);
    QSignalSpy activated(&window, &LobbyWindow::tableActivated);
    // Row 2 in column 4, the bet cell; the id at UserRole there is the row's table id.
    const QModelIndex third = view->model()->index(2, 4);
    const int thirdId = third.data(Qt::UserRole).toInt();
    QVERIFY(thirdId >= 2001);
    // A click on the bet cell selects the row and emits tableSelected once, with that id.
    QVERIFY(mjtest::click(view->viewport(), view->visualRect(third).center()));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().at(0).toInt(), thirdId);
    // Return on the current row activates it.
    QVERIFY(mjtest::key(view, Qt::Key_Return));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().at(0).toInt(), thirdId);

    // Unchecking riichi, typing a search: the list narrows at once.
    auto* riichi = window.findChild<QCheckBox*>(QStringLiteral("riichiRules"));
    // While riichi is unchecked, no listed name may carry any of these three words.
    QVERIFY(mjtest::click(riichi, indicator(riichi)));
    for (const QString& name : shownNames(view->model()))
        QVERIFY2(!name.contains(QLatin1String("EMA")) && !name.contains(QLatin1String("Hanchan"))
                && !name.contains(QLatin1String("Sanma")),
            qPrintable(name));
    QVERIFY(mjtest::click(riichi, indicator(riichi)));
    // Checking it again brings every Regular table back.
    QCOMPARE(view->model()->rowCount(), loop.regularCount());
    auto* search = window.findChild<QLineEdit*>(QStringLiteral("freeTextSearch"));
    // Typing "sanma" leaves the four tables whose names start with "Sanma".
    QVERIFY(mjtest::type(search, QStringLiteral("sanma")));
    QCOMPARE(shownNames(view->model()).size(), 4);
    for (const QString& name : shownNames(view->model()))
        QVERIFY2(name.startsWith(QLatin1String("Sanma")), qPrintable(name));
    // Clearing the search shows every table again before the next step.
    search->clear();

    // The "Practice" box shows the free tables under Regular.
    window.findChild<QCheckBox*>(QStringLiteral("level1BuyIn"))->setChecked(false);
    // With the three paid levels off, only level 0 is left among the buy-in boxes, and the four
    // free tables under Regular remain.
    window.findChild<QCheckBox*>(QStringLiteral("level2BuyIn"))->setChecked(false);
    window.findChild<QCheckBox*>(QStringLiteral("level3BuyIn"))->setChecked(false);
    QStringList practice = shownNames(view->model());
    practice.sort();
    QCOMPARE(practice, QStringList({ "Free 2033", "Free 2034", "Free 2035", "Free 2036" }));
    for (const char* box : { "level1BuyIn", "level2BuyIn", "level3BuyIn" })
        window.findChild<QCheckBox*>(QLatin1String(box))->setChecked(true);
    // A current row is set so the grabbed window shows a selection.
    view->setCurrentIndex(view->model()->index(0, 0));
    mjtest::grab(&window, QStringLiteral("lobby-window"));
}

void TestLobbyWindow::hiddenTableLeavesThePreview_data()
{
    // Each row gives a name prefix to pick, a search text, a box to click, and whether the picked
    // table must still be listed afterwards.
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("stays");
    QTest::addRow("the search hides every table") << "Sanma"
                                                  << "no such table"
                                                  << "" << false;
    // Searching "sanma" hides the EMA table while the Sanma tables stay, so the preview may move
    // to one of them.
    QTest::addRow("the search hides it, others stay") << "EMA"
                                                      << "sanma"
                                                      << "" << false;
    // Unchecking riichi hides the Hanchan table.
    QTest::addRow("a ruleset box hides it") << "Hanchan"
                                            << ""
                                            << "riichiRules" << false;
    // A search that matches the picked table keeps it in the list and in the preview.
    QTest::addRow("the search keeps it") << "Sanma"
                                         << "sanma"
                                         << "" << true;
}

void TestLobbyWindow::hiddenTableLeavesThePreview()
{
    QFETCH(QString, picked);
    QFETCH(QString, search);
    QFETCH(QString, box);
    QFETCH(bool, stays);
    // Each row starts with every box checked.
    QFile::remove(QDir::temp().filePath(QStringLiteral("loopback.ini")));
    Loopback loop;
    QVERIFY2(loop.failure.isEmpty(), qPrintable(loop.failure));
    LobbyWindow& window = *loop.window;
    // The preview follows the window's tableSelected signal.
    TablePreview preview;
    preview.setTableModel(&loop.tables);
    connect(&window, &LobbyWindow::tableSelected, &preview, &TablePreview::onPreviewTable);
    QTreeView* view = window.tableView();
    // Waits until every Regular table is listed, so the picked one is there.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), loop.regularCount(), 5000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    int row = 0;
    // The first listed row whose name starts with the prefix.
    while (row < view->model()->rowCount() && !view->model()->index(row, 0).data().toString().startsWith(picked))
        ++row;
    QVERIFY2(row < view->model()->rowCount(), qPrintable(picked));
    const QModelIndex index = view->model()->index(row, 0);
    const QString name = index.data().toString();
    QVERIFY(mjtest::click(view->viewport(), view->visualRect(index).center()));
    auto* header = preview.findChild<ULabel*>(QStringLiteral("tablePreviewHeaderLabel"));
    auto* content = preview.findChild<QWidget*>(QStringLiteral("contentContainer"));
    // The click made the preview show that table: its header holds the name and its content is
    // visible.
    QCOMPARE(header->fullText(), name);
    QVERIFY(!content->isHidden());

    // The spy starts after the pick, so it counts only the selections caused by hiding the table.
    QSignalSpy selected(&window, &LobbyWindow::tableSelected);
    if (!search.isEmpty())
        QVERIFY(mjtest::type(window.findChild<QLineEdit*>(QStringLiteral("freeTextSearch")), search));
    if (!box.isEmpty()) {
        auto* b = window.findChild<QCheckBox*>(box);
        QVERIFY(mjtest::click(b, indicator(b)));
    }
    const QStringList shown = shownNames(view->model());
    QCOMPARE(shown.contains(name), stays);
    if (stays) {
        QCOMPARE(header->fullText(), name);
        return;
    }
    // Gone from the list: the preview shows the empty state or a table the list still shows.
    QVERIFY(!selected.isEmpty());
    // An emptied preview comes with id -1 in the last tableSelected.
    if (content->isHidden())
        QCOMPARE(selected.last().at(0).toInt(), -1);
    else
        QVERIFY2(shown.contains(header->fullText()), qPrintable(header->fullText()));
    // Either way, the preview no longer names the hidden table.
    QVERIFY(header->fullText() != name);
}

void TestLobbyWindow::amountsAreNotCut_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("firstWidth");
    // The bet and max-win columns, with the widths they start at.
    QTest::addRow("Bet") << 4 << 90;
    QTest::addRow("Max win") << 5 << 35;
}

// Every amount of the list shows whole ("$252/$1,200", not "$252/$1,2..."), and the columns
// keep at least their first widths.
void TestLobbyWindow::amountsAreNotCut()
{
    QFETCH(int, column);
    QFETCH(int, firstWidth);
    // A fresh store, so every box is checked.
    QFile::remove(QDir::temp().filePath(QStringLiteral("loopback.ini")));
    Loopback loop;
    QVERIFY2(loop.failure.isEmpty(), qPrintable(loop.failure));
    // High stakes in odd cents, as the large lobby has them; in before the subscriptions are answered.
    auto high = std::find_if(loop.lobby.tables.begin(), loop.lobby.tables.end(),
        [](const lobbytest::FixtureTable& t) { return t.address == "101/Regular/MCR/Standard"; });
    QVERIFY(high != loop.lobby.tables.end());
    // A copy of an MCR table keeps its address, so it is listed with that path's tables.
    lobbytest::FixtureTable top = *high;
    // A new id and a large bet in odd cents with no fee.
    top.id = 2999;
    top.name = "MCR top 2999";
    top.bet = 35364;
    top.fee = 0;
    loop.lobby.tables.push_back(top);
    QTreeView* view = loop.window->tableView();
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), loop.regularCount(), 5000);
    // Narrow enough that the last column gets no room from stretching.
    loop.window->resize(600, 500);
    loop.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(loop.window.get()));
    // Measured with the view's own font, the one the column's text is drawn in.
    const QFontMetrics metrics(view->font());
    QString widest;
    // The widest text in the column over every listed row, by pixel advance, not by character
    // count.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QString amount = view->model()->index(row, column).data().toString();
        if (metrics.horizontalAdvance(amount) > metrics.horizontalAdvance(widest))
            widest = amount;
    }
    QVERIFY(!widest.isEmpty());
    // Text, the item's margins on both sides, and nothing elided.
    QTRY_VERIFY2(view->columnWidth(column) >= metrics.horizontalAdvance(widest) + 6,
        qPrintable(QStringLiteral("%1 in %2 px").arg(widest).arg(view->columnWidth(column))));
    // Growing to fit the text never takes a column below its first width.
    QVERIFY(view->columnWidth(column) >= firstWidth);
    // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView, so the call
    // goes through the base class and still reaches the tree view's override.
    QVERIFY(static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column) <= view->columnWidth(column));
}

void TestLobbyWindow::sameTreeAgainSendsNothing()
{
    // The new filter takes its paths before the old one lets go: nothing reaches the
    // server and no row leaves.
    Loopback loop;
    QVERIFY2(loop.failure.isEmpty(), qPrintable(loop.failure));
    // Waits until every table is in the model before taking the baseline.
    QTRY_COMPARE_WITH_TIMEOUT(loop.tables.rowCount(), int(loop.lobby.tables.size()), 5000);
    // The server's log of subscribes and unsubscribes so far; it must not change.
    const QStringList log = loop.lobby.subscriptionLog();
    const LobbyFilter* first = loop.window->lobbyModel()->filter();
    const int listed = loop.window->tableView()->model()->rowCount();
    // Spies on both the table model and the list, so a row removal in either place is caught.
    QSignalSpy removed(&loop.tables, &QAbstractItemModel::rowsRemoved);
    QSignalSpy listRemoved(loop.window->tableView()->model(), &QAbstractItemModel::rowsRemoved);

    // Asks the server for the tree again; the same tree comes back, and the window builds a new
    // filter from it.
    loop.tables.queryLobbyStructure();
    // A new filter object shows that the answer has been handled.
    QTRY_VERIFY_WITH_TIMEOUT(loop.window->lobbyModel()->filter() != first, 5000);
    QCOMPARE(loop.lobby.structureQueries(), 2);
    QCOMPARE(loop.window->lobbyPaths(), fixturePaths);
    // Every request the swap queued has been handled by now.
    QTRY_COMPARE_WITH_TIMEOUT(loop.tables.pendingRequests(), 0, 5000);
    // A short extra wait lets any late message reach the server before the log is compared.
    QTest::qWait(300);
    QCOMPARE(loop.lobby.subscriptionLog(), log);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(listRemoved.count(), 0);
    QCOMPARE(loop.window->tableView()->model()->rowCount(), listed);
    // Each path is counted once, by the window's single filter.
    for (const QString& path : fixturePaths)
        QCOMPARE(loop.tables.subscriptionCount(path), 1);
}

void TestLobbyWindow::changedTreeMovesSubscriptions()
{
    Loopback loop;
    QVERIFY2(loop.failure.isEmpty(), qPrintable(loop.failure));
    QTRY_COMPARE_WITH_TIMEOUT(loop.tables.rowCount(), int(loop.lobby.tables.size()), 5000);
    const QStringList before = loop.lobby.subscriptionLog();
    // MCR leaves the tree, a flagged "Extra" comes.
    auto& regular = loop.lobby.tree.children.at(1).children;
    // Regular is the tree's second top-level child, and its second child, MCR, is the one erased.
    regular.erase(regular.begin() + 1);
    // Extra is flagged, so it is subscribed as a path by itself.
    regular.push_back(lobbytest::treeNode("Extra", {}, true));

    loop.tables.queryLobbyStructure();
    // Exactly two new log entries: the subscribe to Extra comes before the unsubscribe from MCR.
    QTRY_COMPARE_WITH_TIMEOUT(loop.lobby.subscriptionLog().size(), before.size() + 2, 5000);
    QCOMPARE(loop.lobby.subscriptionLog().mid(before.size()),
        QStringList({ "+101/Regular/Extra", "-101/Regular/MCR/Standard" }));
    QStringList expected = fixturePaths;
    expected.removeAll(QStringLiteral("101/Regular/MCR/Standard"));
    expected << QStringLiteral("101/Regular/Extra");
    // The window's paths keep the tree's order, with Extra last.
    QCOMPARE(loop.window->lobbyPaths(), expected);
    // MCR's four tables leave the model, and Extra brings none.
    QTRY_COMPARE_WITH_TIMEOUT(loop.tables.rowCount(), int(loop.lobby.tables.size()) - 4, 5000);
    for (const QString& name : shownNames(loop.window->tableView()->model()))
        QVERIFY2(!name.startsWith(QLatin1String("MCR")), qPrintable(name));
    // The list loses the same four tables.
    QCOMPARE(loop.window->tableView()->model()->rowCount(), loop.regularCount() - 4);
}

void TestLobbyWindow::settingsOfTheApplication()
{
    // Without a store of its own the window uses the application's settings.
    {
        // Written through the application's default settings before the window is made.
        QSettings saved;
        saved.setValue(QStringLiteral("lobby/hongkong"), false);
    }
    // A window made with no store reads and writes the application's settings.
    LobbyWindow window;
    QCOMPARE(window.findChild<QCheckBox*>(QStringLiteral("hongKongRules"))->checkState(), Qt::Unchecked);
    QSettings settings;
    // As with a store of its own, the window adds every other key as true.
    for (const Box& box : boxes)
        QCOMPARE(settings.value(QLatin1String(box.key)).toBool(), QByteArray(box.key) != "lobby/hongkong");
}

void TestLobbyWindow::languageChangeRetranslates()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    auto window = makeWindow(QDir::temp().filePath(QStringLiteral("language.ini")));
    // A model with no connection is enough for the header and retranslation checks.
    TableModel tables(nullptr);
    window->setTableModel(&tables);
    auto* rules = window->findChild<QGroupBox*>(QStringLiteral("rulesGroup"));
    auto* express = window->findChild<QCheckBox*>(QStringLiteral("expressGames"));
    QCOMPARE(rules->title(), QStringLiteral("Rules"));
    // The spy is made before the language switch, so header changes caused by the switch are
    // counted.
    QSignalSpy headers(&tables, &QAbstractItemModel::headerDataChanged);

    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    // The title follows only after pending events run, hence the polling compare.
    QTRY_COMPARE(rules->title(), QStringLiteral("ルール"));
    QCOMPARE(express->text(), QStringLiteral("一局"));
    QCOMPARE(express->toolTip(), QStringLiteral("場風なしの一局\n毎局ごとに風が回ります"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("検索:"));
    // The table model's headers and rows are made again in the new language.
    QVERIFY(headers.count() >= 1);

    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    // Switching back restores the English title.
    QTRY_COMPARE(rules->title(), QStringLiteral("Rules"));
}

void TestLobbyWindow::controllerWindowsShareOneModel()
{
    // Windows of one controller look at its one model: their paths are counted there and
    // reach the server once, a table shows in both lists, and closing one window leaves
    // the other's rows.
    lobbytest::FixtureLobby lobby;
    ConnectionManager cm(false);
    // The controller owns the one table model that every window it creates uses.
    LobbyController controller(&cm);
    TableModel& model = *controller.tableModel();
    lobbytest::ServerNames names;
    model.setLocalizationDb(&names);
    QVERIFY(lobby.server.start());
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
    cm.connectToHost(QStringLiteral("127.0.0.1"), lobby.server.port());
    QVERIFY(versions.wait(5000));
    cm.login(QStringLiteral("Me"), QStringLiteral("secret"));
    QVERIFY(logins.wait(5000));

    // The windows use the application's settings: a first start, every box checked.
    QSettings().remove(QStringLiteral("lobby"));
    // unique_ptr takes each window, so the test decides when each one closes.
    std::unique_ptr<LobbyWindow> first(controller.createLobbyWindow());
    std::unique_ptr<LobbyWindow> second(controller.createLobbyWindow());
    QVERIFY(first && second);
    // Both windows' lobby models sit on the controller's model.
    QCOMPARE(first->lobbyModel()->tableModel(), &model);
    QCOMPARE(second->lobbyModel()->tableModel(), &model);
    int regular = 0;
    for (const auto& t : lobby.tables)
        regular += QString::fromStdString(t.address).startsWith(QLatin1String("101/Regular/")) ? 1 : 0;
    QTRY_COMPARE_WITH_TIMEOUT(first->tableView()->model()->rowCount(), regular, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(second->tableView()->model()->rowCount(), regular, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(model.pendingRequests(), 0, 5000);
    // Each window asks for the tree once.
    QCOMPARE(lobby.structureQueries(), 2);
    QCOMPARE(second->lobbyPaths(), fixturePaths);
    // With no Loopback there is no practice subscription, and the server sees each path once
    // despite the two windows.
    QCOMPARE(lobby.subscribed(), fixturePaths);
    // The model counts two subscribers for each path, one per window.
    for (const QString& path : fixturePaths)
        QCOMPARE(model.subscriptionCount(path), 2);

    // Closing the first window drops each count to one, and the server gets no unsubscribe.
    first.reset();
    QTRY_COMPARE_WITH_TIMEOUT(model.pendingRequests(), 0, 5000);
    for (const QString& path : fixturePaths)
        QCOMPARE(model.subscriptionCount(path), 1);
    QCOMPARE(lobby.unsubscribed(), QStringList());
    // The second window keeps every row.
    QCOMPARE(second->tableView()->model()->rowCount(), regular);
    second.reset();
    // Closing the last window leaves no subscribed path, and the server gets one unsubscribe for
    // each path.
    QTRY_COMPARE_WITH_TIMEOUT(model.subscribedPaths(), QStringList(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(lobby.unsubscribed().size(), fixturePaths.size(), 5000);
}

MJ_TEST_MAIN(TestLobbyWindow)
#include "tst_lobbywindow.moc"
