#pragma once

// The client's one store of lobby tables and the lobby subscriptions that fill it.

#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "game/TableLobby.h"
#include "lobby/LobbyCells.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ConnectionManager;

// One row per table the server announced under a subscribed lobby path, six columns.
// Texts and typed values are made once per change of a table, not on every data() call.
//
// Roles: LobbyRoles::Id (the table id) on every cell; LobbyRoles::Path (the lobby path as
// the row was made) and LobbyRoles::Aborted on column 0; LobbyRoles::Value (the typed value)
// on columns 1-5; Qt::ToolTipRole the table's tooltip on every cell.
//
// Subscriptions are counted per path exactly: the server hears of a path when its count
// goes 0->1 and 1->0, one request per 100 ms at most, in the order they were asked for.
// At 0 only rows that no remaining subscription covers are removed.
class TableModel : public QAbstractTableModel, public TableLobby {
    Q_OBJECT

public:
    enum Column { NameColumn, RulesColumn, GameTypeColumn, PlayersColumn, BetColumn, MaxWinColumn, ColumnCount };
    static constexpr int requestInterval = 100; // ms between two requests to the server
    // Removals of more separate runs of rows than this go as one layout change and one
    // removal.
    static constexpr int maxRemovalRuns = 32;
    // The flags of every cell: a flat list, rows selectable.
    static constexpr Qt::ItemFlags cellFlags { Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren };

    using NameFunction = std::function<QString(const TableInfo&)>;

    explicit TableModel(ConnectionManager* connection, QObject* parent = nullptr);
    ~TableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Queue a request and return at once. A lobby path is a decimal game id, alone or
    // followed by "/" and the rest; any other path is logged and dropped here.
    void subscribe(const QString& path) override;
    void unsubscribe(const QString& path) override;

    bool hasTable(qint32 tableId) const override;
    // Raises std::runtime_error "info for table <id> unavailable" for an unknown id.
    const TableInfo& tableInfo(qint32 tableId) const override;
    bool isTableFull(qint32 tableId) const;
    // The row of a table, -1 when it has none.
    int rowOfTable(qint32 tableId) const;
    // The display name from the localization store; empty while there is none.
    QString tableName(const TableInfo& info) const;
    QString tableToolTip(const TableInfo& info) const;
    int moneyTableCount() const { return m_moneyTables; }

    // The table-name store: any QObject with tableName(const TableInfo&) and a
    // tableNamesUpdated() signal. The same object again changes nothing.
    template <class Db> void setLocalizationDb(Db* db)
    {
        if (db == m_nameSource)
            return;
        NameFunction names;
        if (db)
            names = [db](const TableInfo& info) { return db->tableName(info); };
        setNameSource(db, std::move(names));
        if (db)
            connect(db, &Db::tableNamesUpdated, this, &TableModel::onTableNamesUpdated);
    }
    QObject* localizationDb() const { return m_nameSource; }

    void queryLobbyStructure();
    // Header labels, names and tooltips anew.
    void retranslate();

    // Subscription bookkeeping, as processed so far.
    int subscriptionCount(const QString& path) const { return m_subscriptions.value(path); }
    QStringList subscribedPaths() const { return m_subscriptions.keys(); }
    int pendingRequests() const { return int(m_queue.size()); }
    // Whether subscribed covers path: equal, or a prefix followed by "/".
    static bool covers(const QString& subscribed, const QString& path);
    static bool isValidLobbyPath(const QString& path);

signals:
    void hasMoneraryTablesChanged(bool newValue);
    void tableAdded(qint32 tableId);
    void tableRemoved(qint32 tableId);
    void lobbyStructure(const LobbyStructure& lobbyStructure);

public slots:
    void addOrUpdateTable(const TableInfo& info);
    void updateTableInfo(qint32 tableId, int seated, const TableInfoUpdates& updates);
    void onTableRemoved(qint32 tableId);
    void onLobbyStructure(const LobbyStructure& lobbyStructure);
    void onTableNamesUpdated();
    void processSubscriptions();

private:
    struct Row {
        TableInfo info;
        QString path;
        std::array<QString, ColumnCount> texts;
        std::array<QVariant, ColumnCount> values;
        // Where the row is now.
        int row = 0;
        // Made when first asked for after a change: few rows are ever hovered.
        mutable QString toolTip;
        mutable bool toolTipMade = false;
    };
    struct SubscriptionRequest {
        QString path;
        bool subscribe = true;
    };

    void setNameSource(QObject* source, NameFunction names);
    void enqueue(const QString& path, bool subscribe);
    void scheduleNext();
    void subscribeStep(const QString& path);
    void unsubscribeStep(const QString& path);
    bool isCovered(const QString& tablePath) const;
    void fillRow(Row& row) const;
    // After a change of the seated count alone: the players column and the tooltip.
    void fillSeats(Row& row) const;
    void refreshRow(int row, bool seatsOnly = false);
    void dropRows(QList<int> rows);
    // Removes rows first to last, their ids with them; later rows are left stale about where they are.
    void removeRange(int first, int last);
    // Moves the given rows (ascending) behind all others in one layout change, both groups
    // in their order; the rows learn where they are.
    void moveToEnd(const QList<int>& rows);
    int rowTotal() const { return int(m_rows.size()); }
    Row& rowAt(int r) { return *m_rows[std::size_t(r)]; }
    const Row& rowAt(int r) const { return *m_rows[std::size_t(r)]; }
    // The rows from this one on learn where they are now.
    void rebuildIndex(int from);
    void countMoney(bool wasFree, bool isFree);
    void checkCounts(const TableInfo& info);

    // Rows by pointer: removing and reordering moves pointers, not rows.
    std::vector<std::unique_ptr<Row>> m_rows;
    QHash<qint32, Row*> m_rowOfId;
    ConnectionManager* m_connection = nullptr;
    QList<SubscriptionRequest> m_queue;
    QMap<QString, int> m_subscriptions;
    QTimer m_queueTimer;
    QElapsedTimer m_sinceLastRequest;
    int m_moneyTables = 0;
    QSet<qint32> m_countWarned;
    QPointer<QObject> m_nameSource;
    NameFunction m_names;
    QStringList m_headers;
};
