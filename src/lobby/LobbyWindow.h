#pragma once

#include "lobby/LobbyFilter.h"

#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class LobbyModel;
class LobbyTableFilter;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSettings;
class QTreeView;
class TableModel;
struct LobbyStructure;

// The window's own lobby filter: the paths of the regular part of the lobby tree, and only
// rows whose lobby path lies under "101/Regular".
class LobbyWindowFilter : public LobbyFilter {
public:
    int pathCount() const override { return int(paths.size()); }
    QString path(int index) const override { return paths.value(index); }
    bool acceptsRow(const QAbstractItemModel* model, const QModelIndex& index) const override;

    QStringList paths;
};

// The table list of the lobby tab: ruleset, buy-in and game-type boxes remembered under
// "lobby/", the regular tables in six sortable columns, a box for full tables and a search
// field. Selecting a row previews its table; activating it asks to join.
class LobbyWindow : public QWidget {
    Q_OBJECT

public:
    // Settings of the application's identity.
    explicit LobbyWindow(QWidget* parent = nullptr);
    // The given settings store instead; the window owns it.
    explicit LobbyWindow(std::unique_ptr<QSettings> settings, QWidget* parent = nullptr);
    ~LobbyWindow() override;

    // Called once, right after construction.
    void setTableModel(TableModel* model);

    LobbyModel* lobbyModel() const { return m_lobbyModel; }
    LobbyTableFilter* tableFilter() const { return m_tableFilter; }
    QTreeView* tableView() const { return m_tree; }
    // The lobby paths the window keeps subscribed; empty until the lobby tree arrives.
    QStringList lobbyPaths() const;

    // The paths of the regular part of a lobby tree ("101/Regular/..." two levels down, or
    // where a flagged node stops the walk); false when the tree has no "Regular" node.
    static bool regularPaths(const LobbyStructure& structure, QStringList& paths);
    // The table list's view as the window shows it: a flat, sortable list of one-line rows.
    static void setUpTableView(QTreeView* view);

signals:
    void tableSelected(qint32 tableId);
    void tableActivated(qint32 tableId);

public slots:
    void onLobbyStructure(const LobbyStructure& structure);

    void onClassicRulesChanged(int state);
    void onInternationalRulesChanged(int state);
    void onRiichiRulesChanged(int state);
    void onHongKongRulesChanged(int state);
    void onExpressGamesChanged(int state);
    void onSittNGoGamesChanged(int state);
    void onEastOnlyGamesChanged(int state);
    void onLevel1BuyInChanged(int state);
    void onLevel2BuyInChanged(int state);
    void onLevel3BuyInChanged(int state);
    void onNoBuyInChanged(int state);
    void on_viewAllAvailableTablesCheckBox_stateChanged(int state);

    void onFreeTextSearchChanged(const QString& text);
    void onTableActivated(const QModelIndex& index);
    void onCurrentTableChanged(const QModelIndex& current);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateUi();
    void retranslateTables();
    qint32 tableIdAt(const QModelIndex& index) const;
    // After the list changed: a selected table the filters hid is no longer selected.
    void followShownTables();
    // Widens the Bet and Max win columns to their longest amount once new rows have come.
    void fitMoneyColumns();
    // Stores the box's key and adds or removes its values in the filter.
    void boxChanged(const char* key, int state, void (LobbyTableFilter::*add)(int),
        void (LobbyTableFilter::*remove)(int), std::initializer_list<int> values);
    void loadBox(QCheckBox* box, const char* key);

    std::unique_ptr<QSettings> m_settings;
    LobbyModel* m_lobbyModel = nullptr;
    std::unique_ptr<LobbyWindowFilter> m_windowFilter;
    LobbyTableFilter* m_tableFilter = nullptr;
    // The table last reported by tableSelected, -1 for none.
    qint32 m_selectedTable = -1;
    bool m_fitPending = false;
    // Rows inserted since the last measure, up to maxFitRows; beyond that the columns are
    // measured whole.
    static constexpr int maxFitRows = 32;
    QList<QPersistentModelIndex> m_fitRows;
    bool m_fitWholeColumns = false;

    QFrame* m_topFrame = nullptr;
    QGroupBox* m_rulesGroup = nullptr;
    QCheckBox* m_riichiRules = nullptr;
    QCheckBox* m_hongKongRules = nullptr;
    QCheckBox* m_internationalRules = nullptr;
    QCheckBox* m_classicRules = nullptr;
    QGroupBox* m_buyInGroup = nullptr;
    QCheckBox* m_level1BuyIn = nullptr;
    QCheckBox* m_level2BuyIn = nullptr;
    QCheckBox* m_level3BuyIn = nullptr;
    QCheckBox* m_noBuyIn = nullptr;
    QGroupBox* m_gameTypeGroup = nullptr;
    QCheckBox* m_expressGames = nullptr;
    QCheckBox* m_eastOnlyGames = nullptr;
    QCheckBox* m_sitNGoGames = nullptr;
    QTreeView* m_tree = nullptr;
    QCheckBox* m_viewAll = nullptr;
    QLabel* m_findLabel = nullptr;
    QLineEdit* m_freeTextSearch = nullptr;
};
