#pragma once

// The lobby's table list two ways, fed the same generated lobby:
//   Ours   the table model, the lobby model with the window's filter, the table filter
//          and a tree view sorted by "Players", as the lobby window chains them;
//   Naive  one QStandardItemModel of typed cells, every cell rewritten through setData on
//          each change, the same two proxies without dynamic sorting, re-filtered and
//          re-sorted in full after every change: the floor a plain implementation gives.
// Used by bench_lobby_model and by the test that the two end with the same rows.

#include "domain/LobbyValues.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "fakeserver/LargeLobby.h"
#include "lobby/LobbyModel.h"
#include "lobby/LobbyTableFilter.h"
#include "lobby/LobbyWindow.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "server/InfoConverters.h"

#include <QCoreApplication>
#include <QHash>
#include <QStandardItemModel>
#include <QTreeView>

#include <memory>
#include <vector>

namespace lobbybench {

inline std::vector<LocalizedTableName> namesOf(const std::vector<fakeserver::DemoTable>& tables)
{
    std::vector<LocalizedTableName> names;
    QSet<QString> seen;
    for (const auto& t : tables) {
        const QString path = QString::fromStdString(fakeserver::DemoLobby::serverPath(t.address));
        if (!seen.contains(path)) {
            seen.insert(path);
            names.push_back({ false, path, QString::fromStdString(t.englishName) });
        }
    }
    return names;
}

// The window's paths: two levels below "Regular", or a flagged node.
inline void collectPaths(const styx::lobby_structure& node, const QString& prefix, int depth, QStringList& out)
{
    const QString p = prefix + u'/' + QString::fromStdString(node.name);
    if (depth == 0 || node.flag) {
        out << p;
        return;
    }
    for (const auto& child : node.children)
        collectPaths(child, p, depth - 1, out);
}

inline QStringList windowPaths(const std::vector<fakeserver::DemoTable>& tables)
{
    QStringList paths;
    for (const auto& group : fakeserver::lobbyTreeOf(tables, fakeserver::flaggedLobbyNodes()).children) {
        if (group.name == "Regular")
            collectPaths(group, QStringLiteral("101"), 2, paths);
    }
    return paths;
}

// The table filter as the lobby window sets it up with every box checked.
inline void setUpTableFilter(LobbyTableFilter& filter)
{
    filter.setGameTypeFilterEnabled(true);
    for (int type : { 0, 2, 3 })
        filter.addGameType(type);
    for (int ruleset : { 0, 1, 2, 3, 4, 5 })
        filter.addRuleset(ruleset);
    filter.setRulesFilterEnabled(true);
    filter.setBuyInFilterEnabled(true);
    for (int level : { 1, 2, 3, 0 })
        filter.addBuyInLevel(level);
    filter.setCapacityMode(LobbyTableFilter::Ignore);
    filter.setEmptyTableMode(LobbyTableFilter::Ignore);
}

// What both subjects share: names, the two proxies and the view.
struct Subject {
    LocalizationDb names { nullptr, nullptr };
    LobbyModel lobbyModel;
    LobbyTableFilter tableFilter;
    QTreeView view;
    LobbyWindowFilter windowFilter;

    virtual ~Subject()
    {
        lobbyModel.setFilter(nullptr);
        view.setModel(nullptr);
    }
    void wire(QAbstractItemModel* source, const QStringList& paths)
    {
        setUpTableFilter(tableFilter);
        windowFilter.paths = paths;
        lobbyModel.setSourceModel(source);
        lobbyModel.setFilter(&windowFilter);
        tableFilter.setSourceModel(&lobbyModel);
        view.setModel(&tableFilter);
        LobbyWindow::setUpTableView(&view);
        view.sortByColumn(TableModel::PlayersColumn, Qt::DescendingOrder);
        view.resize(740, 600);
        view.show();
    }
    // Lets the view lay itself out and paint.
    void settle()
    {
        QCoreApplication::processEvents();
        view.viewport()->repaint();
    }

    virtual void addOrUpdate(const TableInfo& info) = 0;
    virtual void update(qint32 id, int seated, const TableInfoUpdates& updates) = 0;
    virtual void remove(qint32 id) = 0;
    virtual void afterChange() { }
    virtual void retranslate() = 0;
    // Drops the given window paths (as a new filter without them would).
    virtual void dropPaths(const QStringList& dropped) = 0;

    void ingest(const std::vector<TableInfo>& tables, const std::vector<LocalizedTableName>& names_)
    {
        names.onLocalizedTableNames(QString(), names_);
        for (const TableInfo& t : tables)
            addOrUpdate(t);
        afterChange();
        settle();
    }
    void apply(const fakeserver::LobbyChange& change)
    {
        switch (change.kind) {
        case fakeserver::LobbyChange::Added:
            addOrUpdate(tableInfoFromSnapshot(change.added));
            break;
        case fakeserver::LobbyChange::Removed:
            remove(change.tableId);
            break;
        default:
            update(change.tableId, change.seated, make_table_info_updates(change.changed, {}));
            break;
        }
        afterChange();
        settle();
    }
    // The table ids of the list, top to bottom.
    QList<qint32> shownIds() const
    {
        QList<qint32> ids;
        for (int r = 0; r < tableFilter.rowCount(); ++r)
            ids << tableFilter.index(r, 0).data(Qt::UserRole).toInt();
        return ids;
    }
    // The sort key of each row, top to bottom: seated and seats.
    QStringList shownPlayers() const
    {
        QStringList texts;
        for (int r = 0; r < tableFilter.rowCount(); ++r)
            texts << tableFilter.index(r, TableModel::PlayersColumn).data().toString();
        return texts;
    }
};

struct Ours : Subject {
    TableModel model { nullptr };
    explicit Ours(const QStringList& paths)
    {
        model.setLocalizationDb(&names);
        names.setTableModel(&model);
        model.subscribe(QStringLiteral("101/Practice"));
        wire(&model, paths);
        drainQueue();
    }
    ~Ours() override { lobbyModel.setFilter(nullptr), drainQueue(); }
    // Requests go out one per call here: the 100 ms pacing is the server's concern, not the
    // list's.
    void drainQueue()
    {
        while (model.pendingRequests() > 0)
            model.processSubscriptions();
    }
    void addOrUpdate(const TableInfo& info) override { model.addOrUpdateTable(info); }
    void update(qint32 id, int seated, const TableInfoUpdates& updates) override
    {
        model.updateTableInfo(id, seated, updates);
    }
    void remove(qint32 id) override { model.onTableRemoved(id); }
    void retranslate() override
    {
        model.retranslate();
        settle();
    }
    LobbyWindowFilter narrower;
    void dropPaths(const QStringList& dropped) override
    {
        narrower.paths = windowFilter.paths;
        for (const QString& p : dropped)
            narrower.paths.removeAll(p);
        lobbyModel.setFilter(&narrower);
        drainQueue();
        settle();
    }
};

struct Naive : Subject {
    QStandardItemModel model;
    QHash<qint32, QList<QStandardItem*>> rows;
    QHash<qint32, TableInfo> infos;
    TableModel texts { nullptr }; // formatter only: names and tooltips as the list shows them

    explicit Naive(const QStringList& paths)
    {
        texts.setLocalizationDb(&names);
        model.setColumnCount(TableModel::ColumnCount);
        lobbyModel.setDynamicSortFilter(false);
        tableFilter.setDynamicSortFilter(false);
        wire(&model, paths);
    }
    void write(const TableInfo& info, const QList<QStandardItem*>& items)
    {
        const QString name = texts.tableName(info);
        const QString tip = texts.tableToolTip(info);
        const RulesColumnType rules { info.ruleset, info.minDoubles, info.maxDoubles };
        const int gameType = info.effectiveGameType();
        const int maxWin = info.value.maxWin();
        items[0]->setText(name);
        items[0]->setData(info.address, Qt::UserRole + 1);
        items[0]->setData(info.aborted, Qt::UserRole + 2);
        const QVariant values[] = { {}, QVariant::fromValue(rules), gameType, QVariant::fromValue(info.capacity),
            QVariant::fromValue(info.value), maxWin };
        const QString display[] = { name, rules.text(), TableInfo::gameTypeTitle(gameType),
            QStringLiteral("%1/%2").arg(clampSeatCount(info.capacity.seated)).arg(clampSeatCount(info.capacity.seats)),
            info.value.stakesText(), winAmountText(maxWin) };
        for (int c = 0; c < TableModel::ColumnCount; ++c) {
            items[c]->setData(info.id, Qt::UserRole);
            if (c > 0) {
                items[c]->setData(values[c], Qt::UserRole + 100);
                items[c]->setText(display[c]);
            }
            items[c]->setToolTip(tip);
        }
    }
    void addOrUpdate(const TableInfo& info) override
    {
        const auto it = rows.find(info.id);
        if (it != rows.end()) {
            infos[info.id] = info;
            write(info, *it);
            return;
        }
        QList<QStandardItem*> items;
        for (int c = 0; c < TableModel::ColumnCount; ++c) {
            items << new QStandardItem;
            items.back()->setEditable(false);
        }
        write(info, items);
        model.appendRow(items);
        rows.insert(info.id, items);
        infos.insert(info.id, info);
    }
    void update(qint32 id, int seated, const TableInfoUpdates& updates) override
    {
        const auto it = infos.find(id);
        if (it == infos.end())
            return;
        it->capacity.seated = seated;
        it->applyUpdates(updates);
        write(*it, rows.value(id));
    }
    void remove(qint32 id) override
    {
        const auto it = rows.find(id);
        if (it == rows.end())
            return;
        model.removeRow(it->front()->row());
        rows.erase(it);
        infos.remove(id);
    }
    void afterChange() override
    {
        lobbyModel.invalidate();
        tableFilter.invalidate();
    }
    void retranslate() override
    {
        for (auto it = infos.cbegin(); it != infos.cend(); ++it) {
            const QString tip = texts.tableToolTip(*it);
            const QList<QStandardItem*>& items = rows.value(it.key());
            items[0]->setText(texts.tableName(*it));
            for (QStandardItem* item : items)
                item->setToolTip(tip);
        }
        afterChange();
        settle();
    }
    void dropPaths(const QStringList& dropped) override
    {
        QList<qint32> gone;
        for (auto it = infos.cbegin(); it != infos.cend(); ++it) {
            for (const QString& p : dropped) {
                if (TableModel::covers(p, it->address))
                    gone << it.key();
            }
        }
        for (qint32 id : gone)
            remove(id);
        windowFilter.paths.clear();
        afterChange();
        settle();
    }
};

// The lobby's tables as the client receives them.
inline std::vector<TableInfo> infosOf(const std::vector<fakeserver::DemoTable>& tables)
{
    std::vector<TableInfo> infos;
    infos.reserve(tables.size());
    for (const auto& t : tables)
        infos.push_back(tableInfoFromSnapshot(fakeserver::snapshotOf(t)));
    return infos;
}

// count changes of a live lobby over a copy of tables.
inline std::vector<fakeserver::LobbyChange> changesOf(std::vector<fakeserver::DemoTable> tables, int count)
{
    fakeserver::LobbyChurn churn(fakeserver::LobbyChurn::live(), 77);
    std::vector<fakeserver::LobbyChange> changes(std::size_t(std::max(count, 0)));
    for (auto& change : changes)
        churn.step(
            tables, [](const fakeserver::DemoTable&) { return true; }, change);
    return changes;
}

// Whether both lists show the same rows in the same order. Rows of equal "Players" are
// compared as a set: among equals the order is the one they arrived in, which a full
// re-sort and a sort kept up to date may leave differently.
inline bool sameList(const Subject& a, const Subject& b, QString* why = nullptr)
{
    const QStringList keysA = a.shownPlayers();
    const QStringList keysB = b.shownPlayers();
    const QList<qint32> idsA = a.shownIds();
    const QList<qint32> idsB = b.shownIds();
    if (keysA != keysB || idsA.size() != idsB.size()) {
        if (why)
            *why = QStringLiteral("rows or sort keys differ: %1 against %2 rows").arg(idsA.size()).arg(idsB.size());
        return false;
    }
    for (qsizetype from = 0; from < keysA.size();) {
        qsizetype to = from;
        while (to < keysA.size() && keysA[to] == keysA[from])
            ++to;
        QList<qint32> runA = idsA.mid(from, to - from);
        QList<qint32> runB = idsB.mid(from, to - from);
        std::sort(runA.begin(), runA.end());
        std::sort(runB.begin(), runB.end());
        if (runA != runB) {
            if (why)
                *why = QStringLiteral("different tables at %1 players").arg(keysA[from]);
            return false;
        }
        from = to;
    }
    return true;
}

}
