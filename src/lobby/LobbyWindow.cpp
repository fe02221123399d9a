/*
 * Builds the lobby tab's table list and wires its model chain: a LobbyModel feeds a
 * LobbyTableFilter, which the LobbyTableView shows. Each check box is connected before its saved
 * state is loaded, so a box restored as checked both stores its key and adds its values to the
 * filter through boxChanged. When the lobby tree arrives, onLobbyStructure collects the regular
 * paths into a LobbyWindowFilter, which the model takes before the old filter is destroyed.
 * Inserted rows are batched into one deferred fitMoneyColumns pass, and followShownTables keeps
 * the previewed table in step when rows are removed, reset or re-laid out.
 */
#include "lobby/LobbyWindow.h"

#include "base/Utils.h"
#include "domain/ServerTypes.h"
#include "lobby/LobbyLog.h"
#include "lobby/LobbyModel.h"
#include "lobby/LobbyTableFilter.h"
#include "lobby/LobbyTableView.h"
#include "lobby/TableModel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpacerItem>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// acceptsRow matches a lobby path equal to this root or one that continues it after a slash.
const QString regularRoot = QStringLiteral("101/Regular");

// Game types of the boxes; 1 (tournament tables) has no box and never shows here.
enum GameType { SingleHand = 0, FullGame = 2, EastOnly = 3 };

// Appends "prefix/name" when depth reaches 0 or the node is flagged, and otherwise recurses into
// the children with one less depth. Traced from regularPaths with depth 2: "101/Regular" goes on
// to each child "101/Regular/c" at depth 1, and that goes on to each grandchild "101/Regular/c/g"
// at depth 0, which is added. A flagged child stops early and adds "101/Regular/c" itself. An
// unflagged node that has no children and is reached above depth 0 adds nothing.
void collectPaths(const LobbyStructure& node, const QString& prefix, int depth, QStringList& paths)
{
    const QString path = prefix + QLatin1Char('/') + node.name;
    if (depth == 0 || node.flag) {
        paths << path;
        return;
    }
    for (const LobbyStructure& child : node.children)
        collectPaths(child, path, depth - 1, paths);
}

}

// The lobby path is read from role UserRole + 1; a value that cannot become a string rejects the
// row.
bool LobbyWindowFilter::acceptsRow(const QAbstractItemModel* model, const QModelIndex& index) const
{
    const QVariant path = model->data(index, Qt::UserRole + 1);
    if (!path.canConvert<QString>())
        return false;
    // "101/RegularX" is not under "101/Regular".
    const QString text = path.toString();
    return text == regularRoot || text.startsWith(regularRoot + QLatin1Char('/'));
}

LobbyWindow::LobbyWindow(QWidget* parent)
    : LobbyWindow(std::make_unique<QSettings>(), parent)
{
}

LobbyWindow::LobbyWindow(std::unique_ptr<QSettings> settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_tableFilter(new LobbyTableFilter(this))
{
    // buildForm creates every widget, so it must run before any connect or loadBox below touches
    // them.
    buildForm();
    // Connected before loadBox restores it, so a box restored as checked writes its key and sets
    // the capacity mode through this slot.
    connect(m_viewAll, &QCheckBox::stateChanged, this, &LobbyWindow::on_viewAllAvailableTablesCheckBox_stateChanged);

    // Boxes start unchecked and report only a change, so each box is connected before it
    // is set: a box that becomes checked stores its key and adds its values.
    connect(m_expressGames, &QCheckBox::stateChanged, this, &LobbyWindow::onExpressGamesChanged);
    connect(m_sitNGoGames, &QCheckBox::stateChanged, this, &LobbyWindow::onSittNGoGamesChanged);
    connect(m_eastOnlyGames, &QCheckBox::stateChanged, this, &LobbyWindow::onEastOnlyGamesChanged);
    m_tableFilter->setGameTypeFilterEnabled(true);
    loadBox(m_expressGames, "lobby/singlehand");
    loadBox(m_sitNGoGames, "lobby/fullgame");
    loadBox(m_eastOnlyGames, "lobby/eastonly");

    connect(m_classicRules, &QCheckBox::stateChanged, this, &LobbyWindow::onClassicRulesChanged);
    connect(m_internationalRules, &QCheckBox::stateChanged, this, &LobbyWindow::onInternationalRulesChanged);
    connect(m_riichiRules, &QCheckBox::stateChanged, this, &LobbyWindow::onRiichiRulesChanged);
    connect(m_hongKongRules, &QCheckBox::stateChanged, this, &LobbyWindow::onHongKongRulesChanged);
    loadBox(m_classicRules, "lobby/classic");
    loadBox(m_internationalRules, "lobby/international");
    loadBox(m_riichiRules, "lobby/riichi");
    loadBox(m_hongKongRules, "lobby/hongkong");
    m_tableFilter->setRulesFilterEnabled(true);

    connect(m_level1BuyIn, &QCheckBox::stateChanged, this, &LobbyWindow::onLevel1BuyInChanged);
    connect(m_level2BuyIn, &QCheckBox::stateChanged, this, &LobbyWindow::onLevel2BuyInChanged);
    connect(m_level3BuyIn, &QCheckBox::stateChanged, this, &LobbyWindow::onLevel3BuyInChanged);
    connect(m_noBuyIn, &QCheckBox::stateChanged, this, &LobbyWindow::onNoBuyInChanged);
    m_tableFilter->setBuyInFilterEnabled(true);
    loadBox(m_level1BuyIn, "lobby/level1buyin");
    loadBox(m_level2BuyIn, "lobby/level2buyin");
    loadBox(m_level3BuyIn, "lobby/level3buyin");
    loadBox(m_noBuyIn, "lobby/playforfree");

    loadBox(m_viewAll, "lobby/viewallavailabletables");
    // Set here as well, because a box restored as unchecked emits no stateChanged and the slot
    // would never run.
    m_tableFilter->setCapacityMode(
        m_viewAll->checkState() == Qt::Checked ? LobbyTableFilter::Ignore : LobbyTableFilter::RejectCondition);
    // Tables nobody sits at are shown.
    m_tableFilter->setEmptyTableMode(LobbyTableFilter::Ignore);

    connect(m_freeTextSearch, &QLineEdit::textChanged, this, &LobbyWindow::onFreeTextSearchChanged);

    // The view gets the filter before the filter gets its source. setModel also creates the
    // selection model that is connected below.
    m_tree->setModel(m_tableFilter);
    m_lobbyModel = new LobbyModel(this);
    m_tableFilter->setSourceModel(m_lobbyModel);
    // The list starts sorted on column 3, with the largest values first.
    m_tree->sortByColumn(3, Qt::DescendingOrder);

    connect(m_tree, &QTreeView::activated, this, &LobbyWindow::onTableActivated);
    // The selection model exists only after setModel, so it is checked before being connected.
    if (QItemSelectionModel* selection = m_tree->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this, &LobbyWindow::onCurrentTableChanged);
    // The view's selection model hears these first, so the current row is already updated.
    connect(m_tableFilter, &QAbstractItemModel::rowsRemoved, this, &LobbyWindow::followShownTables);
    connect(m_tableFilter, &QAbstractItemModel::modelReset, this, &LobbyWindow::followShownTables);
    connect(m_tableFilter, &QAbstractItemModel::layoutChanged, this, &LobbyWindow::followShownTables);
    // Rows come one snapshot at a time: one measure after the burst. A table opened in a busy
    // lobby is one row: its own cells are measured, not the column's first thousand rows.
    connect(m_tableFilter, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // Persistent indexes are kept so that the deferred measure still finds a row after later
        // sorts or removals. For example, 30 pending rows plus a burst of 5 gives 35, which is
        // more than maxFitRows (32). The list is then dropped and the whole columns are measured
        // instead.
        if (!m_fitWholeColumns) {
            if (m_fitRows.size() + (last - first + 1) > maxFitRows) {
                m_fitWholeColumns = true;
                m_fitRows.clear();
            } else {
                for (int row = first; row <= last; ++row)
                    m_fitRows << QPersistentModelIndex(m_tableFilter->index(row, 0));
            }
        }
        // Only one zero-delay timer is queued at a time. It fires after the current burst of
        // insertions has been handled.
        if (m_fitPending)
            return;
        m_fitPending = true;
        QTimer::singleShot(0, this, &LobbyWindow::fitMoneyColumns);
    });

    retranslateUi();
    retranslateTables();
}

LobbyWindow::~LobbyWindow()
{
    // The model releases the paths while the filter still lives.
    m_lobbyModel->setFilter(nullptr);
    // Destroyed explicitly, right after the model lets go of it, instead of in member order.
    m_windowFilter.reset();
}

// Static, so any tree view can be given the same flat, one-line, sortable look as m_tree.
void LobbyWindow::setUpTableView(QTreeView* view)
{
    view->setAlternatingRowColors(false);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    // Every row is one line of text. Without this the view measures each row above a
    // changed one to place it: thousands of text layouts per update.
    view->setUniformRowHeights(true);
    view->setSortingEnabled(true);
    view->setAllColumnsShowFocus(true);
}

// Lays out three group boxes side by side above the table list, then a bottom row with the
// full-tables box, a spacer and the search field.
void LobbyWindow::buildForm()
{
    setObjectName(QStringLiteral("LobbyView"));
    resize(738, 595);
    auto* layout = new QVBoxLayout(this);

    m_topFrame = new QFrame(this);
    m_topFrame->setObjectName(QStringLiteral("lobbyViewTopFrame"));
    auto* topLayout = new QVBoxLayout(m_topFrame);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* groups = new QFrame(m_topFrame);
    groups->setObjectName(QStringLiteral("frame_2"));
    auto* groupsLayout = new QHBoxLayout(groups);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(groups);

    const auto box = [](QWidget* parent, const char* name) {
        auto* b = new QCheckBox(parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    const auto group = [&](const char* name) {
        auto* g = new QGroupBox(groups);
        g->setObjectName(QLatin1String(name));
        groupsLayout->addWidget(g);
        return g;
    };

    m_rulesGroup = group("rulesGroup");
    auto* rules = new QGridLayout(m_rulesGroup);
    rules->addWidget(m_riichiRules = box(m_rulesGroup, "riichiRules"), 0, 0);
    rules->addWidget(m_hongKongRules = box(m_rulesGroup, "hongKongRules"), 0, 1);
    rules->addWidget(m_internationalRules = box(m_rulesGroup, "internationalRules"), 1, 0);
    rules->addWidget(m_classicRules = box(m_rulesGroup, "classicRules"), 1, 1);

    m_buyInGroup = group("buyInGroup");
    auto* buyIn = new QGridLayout(m_buyInGroup);
    buyIn->addWidget(m_level1BuyIn = box(m_buyInGroup, "level1BuyIn"), 0, 0);
    buyIn->addWidget(m_level2BuyIn = box(m_buyInGroup, "level2BuyIn"), 0, 1);
    buyIn->addWidget(m_level3BuyIn = box(m_buyInGroup, "level3BuyIn"), 1, 0);
    buyIn->addWidget(m_noBuyIn = box(m_buyInGroup, "noBuyIn"), 1, 1);

    m_gameTypeGroup = group("gameTypeGroup");
    auto* gameTypes = new QVBoxLayout(m_gameTypeGroup);
    gameTypes->addWidget(m_expressGames = box(m_gameTypeGroup, "expressGames"));
    gameTypes->addWidget(m_eastOnlyGames = box(m_gameTypeGroup, "eastOnlyGames"));
    gameTypes->addWidget(m_sitNGoGames = box(m_gameTypeGroup, "sitNGoGames"));
    layout->addWidget(m_topFrame);

    m_tree = new LobbyTableView(this);
    m_tree->setObjectName(QStringLiteral("lobbyTreeView"));
    m_tree->setFrameShape(QFrame::NoFrame);
    setUpTableView(m_tree);
    // Stretch factor 1 gives the table list all the spare height of the window.
    layout->addWidget(m_tree, 1);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("frame"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(m_viewAll = box(bottom, "viewAllAvailableTablesCheckBox"));
    bottomLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_findLabel = new QLabel(bottom);
    m_findLabel->setObjectName(QStringLiteral("label"));
    bottomLayout->addWidget(m_findLabel);
    m_freeTextSearch = new QLineEdit(bottom);
    m_freeTextSearch->setObjectName(QStringLiteral("freeTextSearch"));
    m_freeTextSearch->setMinimumWidth(200);
    bottomLayout->addWidget(m_freeTextSearch);
    layout->addWidget(bottom);
}

// The translation context "LobbyView" is shared by every string here. Runs at construction and
// again on each LanguageChange.
void LobbyWindow::retranslateUi()
{
    m_rulesGroup->setTitle(QCoreApplication::translate("LobbyView", "Rules"));
    m_riichiRules->setText(QCoreApplication::translate("LobbyView", "Riichi"));
    m_hongKongRules->setText(QCoreApplication::translate("LobbyView", "Hong Kong"));
    m_internationalRules->setText(QCoreApplication::translate("LobbyView", "MCR"));
    m_classicRules->setText(QCoreApplication::translate("LobbyView", "Classic"));
    m_buyInGroup->setTitle(QCoreApplication::translate("LobbyView", "Buy-in"));
    m_level1BuyIn->setText(QCoreApplication::translate("LobbyView", "$0-$10"));
    m_level2BuyIn->setText(QCoreApplication::translate("LobbyView", "$11-$50"));
    m_level3BuyIn->setText(QCoreApplication::translate("LobbyView", "$51-"));
    m_noBuyIn->setText(QCoreApplication::translate("LobbyView", "Practice"));
    m_gameTypeGroup->setTitle(QCoreApplication::translate("LobbyView", "Game type"));
    m_expressGames->setText(QCoreApplication::translate("LobbyView", "Single hand"));
    m_expressGames->setToolTip(QCoreApplication::translate(
        "LobbyView", "A single hand without prevalent wind\nWind rotation between every hand"));
    m_eastOnlyGames->setText(QCoreApplication::translate("LobbyView", "East only"));
    m_eastOnlyGames->setToolTip(QCoreApplication::translate("LobbyView",
        "Only the east round is played\nPrevalent wind is used\nFinal score is used for settlement calculations"));
    m_sitNGoGames->setText(QCoreApplication::translate("LobbyView", "Full game"));
    m_sitNGoGames->setToolTip(QCoreApplication::translate("LobbyView",
        "Two or four wind rounds, depending on ruleset, are played\nPrevalent wind is "
        "used\nFinal score is used for settlement calculations"));
    m_viewAll->setText(QCoreApplication::translate("LobbyView", "View all available tables"));
    m_findLabel->setText(QCoreApplication::translate("LobbyView", "Find:"));
}

// Only a source model that is a TableModel is retranslated; any other model, or none, is left as
// it is.
void LobbyWindow::retranslateTables()
{
    if (auto* tables = qobject_cast<TableModel*>(m_lobbyModel->sourceModel()))
        tables->retranslate();
}

// Column widths are set even when model is null. The lobby tree is then requested, and its answer
// arrives through onLobbyStructure.
void LobbyWindow::setTableModel(TableModel* model)
{
    m_lobbyModel->setSourceModel(model);
    const int widths[] = { 155, 155, 100, 85, 90, 35 };
    for (int column = 0; column < 6; ++column)
        m_tree->setColumnWidth(column, widths[column]);
    if (!model)
        return;
    // A second call with the same model would connect this signal again, which is why the header
    // asks for a single call.
    connect(model, &TableModel::lobbyStructure, this, &LobbyWindow::onLobbyStructure);
    model->queryLobbyStructure();
}

// The pending state is cleared first, so rows inserted while measuring queue a new pass instead of
// being lost.
void LobbyWindow::fitMoneyColumns()
{
    m_fitPending = false;
    const bool whole = m_fitWholeColumns;
    const QList<QPersistentModelIndex> rows = std::exchange(m_fitRows, {});
    m_fitWholeColumns = false;
    // The stakes of a high table ("$353.64/353.64") are longer than the column's first width.
    // Only ever wider, so a width the user chose is kept unless an amount needs more.
    const QAbstractItemView* view = m_tree;
    // Columns 4 and 5 hold the amounts. For example, if a row needs 120 and the column is 90 wide,
    // it becomes 120; if the row needs 80, the column stays at 90.
    for (const int column : { 4, 5 }) {
        // The amounts alone: the last column also stretches, and a header hint would make a
        // small window scroll sideways for the title's sake.
        int wanted = 0;
        if (whole) {
            wanted = view->sizeHintForColumn(column);
        } else {
            for (const QPersistentModelIndex& row : rows) {
                // Rows removed since they were inserted give invalid persistent indexes and are
                // skipped.
                if (row.isValid())
                    wanted = std::max(wanted, view->sizeHintForIndex(row.sibling(row.row(), column)).width());
            }
        }
        if (wanted > m_tree->columnWidth(column))
            m_tree->setColumnWidth(column, wanted);
    }
}

QStringList LobbyWindow::lobbyPaths() const
{
    // Empty until onLobbyStructure has installed a filter.
    return m_windowFilter ? m_windowFilter->paths : QStringList();
}

// Only the direct children of the root are searched, and the first one named "Regular" wins. Paths
// are appended to the list without clearing it first.
bool LobbyWindow::regularPaths(const LobbyStructure& structure, QStringList& paths)
{
    for (const LobbyStructure& child : structure.children) {
        if (child.name == QLatin1String("Regular")) {
            collectPaths(child, QStringLiteral("101"), 2, paths);
            return true;
        }
    }
    return false;
}

void LobbyWindow::onLobbyStructure(const LobbyStructure& structure)
{
    auto filter = std::make_unique<LobbyWindowFilter>();
    // When no "Regular" node is found, the previous filter and its paths stay in place.
    if (!regularPaths(structure, filter->paths)) {
        qCWarning(lcLobby) << "Lobby path not found: the lobby tree has no \"Regular\" node; keeping the table list";
        return;
    }
    // The model takes the new paths before it lets go of the old ones, so a path in both
    // stays subscribed at the server and its rows stay.
    m_lobbyModel->setFilter(filter.get());
    m_windowFilter = std::move(filter);
}

// Only Qt::Checked adds the values; a partial state removes them just as an unchecked box does.
// For example, unchecking the Riichi box removes rulesets 2, 3 and 4 together.
void LobbyWindow::boxChanged(const char* key, int state, void (LobbyTableFilter::*add)(int),
    void (LobbyTableFilter::*remove)(int), std::initializer_list<int> values)
{
    const bool checked = state == Qt::Checked;
    m_settings->setValue(QLatin1String(key), checked);
    for (int value : values)
        (m_tableFilter->*(checked ? add : remove))(value);
}

// Defaults to checked, so a key that was never stored shows its box checked. The resulting
// stateChanged then writes that key.
void LobbyWindow::loadBox(QCheckBox* box, const char* key)
{
    box->setCheckState(Utils::settingsCheckState(*m_settings, key, true));
}

void LobbyWindow::onClassicRulesChanged(int state)
{
    boxChanged("lobby/classic", state, &LobbyTableFilter::addRuleset, &LobbyTableFilter::removeRuleset, { 0 });
}

void LobbyWindow::onInternationalRulesChanged(int state)
{
    boxChanged("lobby/international", state, &LobbyTableFilter::addRuleset, &LobbyTableFilter::removeRuleset, { 1 });
}

void LobbyWindow::onRiichiRulesChanged(int state)
{
    boxChanged("lobby/riichi", state, &LobbyTableFilter::addRuleset, &LobbyTableFilter::removeRuleset, { 2, 3, 4 });
}

void LobbyWindow::onHongKongRulesChanged(int state)
{
    boxChanged("lobby/hongkong", state, &LobbyTableFilter::addRuleset, &LobbyTableFilter::removeRuleset, { 5 });
}

void LobbyWindow::onExpressGamesChanged(int state)
{
    boxChanged(
        "lobby/singlehand", state, &LobbyTableFilter::addGameType, &LobbyTableFilter::removeGameType, { SingleHand });
}

void LobbyWindow::onSittNGoGamesChanged(int state)
{
    boxChanged(
        "lobby/fullgame", state, &LobbyTableFilter::addGameType, &LobbyTableFilter::removeGameType, { FullGame });
}

void LobbyWindow::onEastOnlyGamesChanged(int state)
{
    boxChanged(
        "lobby/eastonly", state, &LobbyTableFilter::addGameType, &LobbyTableFilter::removeGameType, { EastOnly });
}

void LobbyWindow::onLevel1BuyInChanged(int state)
{
    boxChanged(
        "lobby/level1buyin", state, &LobbyTableFilter::addBuyInLevel, &LobbyTableFilter::removeBuyInLevel, { 1 });
}

void LobbyWindow::onLevel2BuyInChanged(int state)
{
    boxChanged(
        "lobby/level2buyin", state, &LobbyTableFilter::addBuyInLevel, &LobbyTableFilter::removeBuyInLevel, { 2 });
}

void LobbyWindow::onLevel3BuyInChanged(int state)
{
    boxChanged(
        "lobby/level3buyin", state, &LobbyTableFilter::addBuyInLevel, &LobbyTableFilter::removeBuyInLevel, { 3 });
}

void LobbyWindow::onNoBuyInChanged(int state)
{
    boxChanged(
        "lobby/playforfree", state, &LobbyTableFilter::addBuyInLevel, &LobbyTableFilter::removeBuyInLevel, { 0 });
}

// A partial state stores false but leaves the capacity mode unchanged.
void LobbyWindow::on_viewAllAvailableTablesCheckBox_stateChanged(int state)
{
    m_settings->setValue(QStringLiteral("lobby/viewallavailabletables"), state == Qt::Checked);
    if (state == Qt::Checked)
        m_tableFilter->setCapacityMode(LobbyTableFilter::Ignore);
    else if (state == Qt::Unchecked)
        m_tableFilter->setCapacityMode(LobbyTableFilter::RejectCondition);
}

void LobbyWindow::onFreeTextSearchChanged(const QString& text)
{
    m_tableFilter->setFreeText(text);
}

// The table id is read from Qt::UserRole, and -1 is returned when the view has no model.
qint32 LobbyWindow::tableIdAt(const QModelIndex& index) const
{
    if (!m_tree->model())
        return -1;
    return m_tree->model()->data(index, Qt::UserRole).toInt();
}

void LobbyWindow::onTableActivated(const QModelIndex& index)
{
    if (index.isValid())
        emit tableActivated(tableIdAt(index));
}

// An invalid current index is ignored, so the last reported table stays selected.
void LobbyWindow::onCurrentTableChanged(const QModelIndex& current)
{
    if (!current.isValid())
        return;
    m_selectedTable = tableIdAt(current);
    emit tableSelected(m_selectedTable);
}

// Nothing is done when no table is selected or the current row still shows it. Otherwise the
// filter's first column is searched for the first row whose id equals it.
void LobbyWindow::followShownTables()
{
    if (m_selectedTable == -1)
        return;
    const QModelIndex current = m_tree->currentIndex();
    if (current.isValid() && tableIdAt(current) == m_selectedTable)
        return;
    // A reset loses the current row of a table that is still listed: take it up again.
    const QModelIndexList shown
        = m_tableFilter->match(m_tableFilter->index(0, 0), Qt::UserRole, m_selectedTable, 1, Qt::MatchExactly);
    if (!shown.isEmpty()) {
        // Making it current again fires onCurrentTableChanged, which reports the same table again.
        m_tree->setCurrentIndex(shown.first());
        return;
    }
    // Hidden by a box or the search: the preview must not go on describing it.
    m_selectedTable = -1;
    emit tableSelected(-1);
}

void LobbyWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslateTables();
    }
    // The base handler runs after the texts have been retranslated.
    QWidget::changeEvent(event);
}
