/*
 * Holds the lobby's tables as rows of a Qt table model and keeps reference counts of lobby
 * subscriptions, which decide which table announcements are taken in. subscribe and unsubscribe
 * only queue requests; a single-shot precise timer runs processSubscriptions once per request, at
 * least requestInterval apart, and only a count moving 0->1 or 1->0 reaches the connection.
 * addOrUpdateTable, updateTableInfo and onTableRemoved change rows, each of which caches its
 * column texts and typed values through fillRow and fillSeats. m_rowOfId finds a row by table id,
 * and each row's stored number is kept in step with its vector position by rebuildIndex. dropRows
 * removes rows either run by run or, past maxRemovalRuns runs, through moveToEnd and one removal,
 * while countMoney keeps the count of non-free tables behind hasMoneraryTablesChanged.
 */
#include "lobby/TableModel.h"

#include "base/Utils.h"
#include "lobby/LobbyLog.h"
#include "server/ConnectionManager.h"
#include "ui/TextUtils.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Only checkCounts uses this, to decide whether a table earns a warning; both ends of the range
// are allowed.
bool countInRange(int count)
{
    return count >= 0 && count <= maxTableSeats;
}

}

TableModel::TableModel(ConnectionManager* connection, QObject* parent)
    : QAbstractTableModel(parent)
    , m_connection(connection)
{
    registerLobbyValueTypes();
    // Each request arms the timer anew through scheduleNext, so one timeout handles one request.
    m_queueTimer.setSingleShot(true);
    // A coarse timer may fire a little early; requests must stay the interval apart.
    m_queueTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_queueTimer, &QTimer::timeout, this, &TableModel::processSubscriptions);
    // Fills m_headers before any view asks headerData; with no rows yet only the header signal
    // goes out.
    retranslate();
}

// Replays the queue onto the counts only to report what would be left; for example, counts {"3":
// 1} with a queued unsubscribe of "3" end empty and nothing is logged.
TableModel::~TableModel()
{
    // Requests still queued count, in their order, as if made; nothing more goes to the server
    // and no row changes now.
    for (const SubscriptionRequest& request : std::as_const(m_queue)) {
        const auto it = m_subscriptions.find(request.path);
        if (request.subscribe)
            ++m_subscriptions[request.path];
        else if (it == m_subscriptions.end())
            qCWarning(lcLobby).nospace() << "can't unsubscribe " << request.path << ": no subscription found";
        else if (--it.value() <= 0)
            m_subscriptions.erase(it);
    }
    // An empty map means every subscribe was matched by an unsubscribe.
    if (m_subscriptions.isEmpty())
        return;
    qCWarning(lcLobby) << "Table subscriptions could be unbalanced";
    for (auto it = m_subscriptions.cbegin(); it != m_subscriptions.cend(); ++it)
        qCWarning(lcLobby).noquote().nospace() << '\t' << it.key() << " (" << it.value() << ')';
}

// --- model interface ---

int TableModel::rowCount(const QModelIndex& parent) const
{
    // Children of any valid index are none: the model is a flat list.
    return parent.isValid() ? 0 : rowTotal();
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    // Guards against indexes that outlive a removal, since rows and columns index the arrays
    // directly below.
    if (!index.isValid() || index.row() >= rowTotal() || index.column() >= ColumnCount)
        return QVariant();
    const Row& row = rowAt(index.row());
    const auto column = std::size_t(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return row.texts[column];
    case Qt::ToolTipRole:
        // The tooltip is built on the first request after fillSeats cleared it; the fields are
        // mutable so this const method can cache it.
        if (!row.toolTipMade) {
            row.toolTip = tableToolTip(row.info);
            row.toolTipMade = true;
        }
        return row.toolTip;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case LobbyRoles::Id:
        return row.info.id;
    case LobbyRoles::Path:
        // Path and Aborted answer on the name column only; other columns give an empty QVariant.
        return column == NameColumn ? QVariant(row.path) : QVariant();
    case LobbyRoles::Aborted:
        return column == NameColumn ? QVariant(row.info.aborted) : QVariant();
    case LobbyRoles::Value:
        // fillRow never sets values[NameColumn], so this role is empty on column 0.
        return row.values[column];
    default:
        return QVariant();
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display labels come from m_headers; other roles and the vertical header go
    // to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A flat list: views need not ask each row for children.
    return cellFlags;
}

// --- look-ups ---

bool TableModel::hasTable(qint32 tableId) const
{
    return m_rowOfId.contains(tableId);
}

const TableInfo& TableModel::tableInfo(qint32 tableId) const
{
    const auto it = m_rowOfId.constFind(tableId);
    // The only look-up that throws; callers such as TablePreview check hasTable first.
    if (it == m_rowOfId.cend())
        throw std::runtime_error("info for table " + std::to_string(tableId) + " unavailable");
    return (*it)->info;
}

bool TableModel::isTableFull(qint32 tableId) const
{
    const auto it = m_rowOfId.constFind(tableId);
    // An unknown id counts as not full.
    if (it == m_rowOfId.cend())
        return false;
    const TableCapacity& capacity = (*it)->info.capacity;
    return capacity.seated == capacity.seats;
}

int TableModel::rowOfTable(qint32 tableId) const
{
    const auto it = m_rowOfId.constFind(tableId);
    return it == m_rowOfId.cend() ? -1 : (*it)->row;
}

QString TableModel::tableName(const TableInfo& info) const
{
    // m_nameSource is a QPointer, so a destroyed store reads as null and names go empty, as they
    // do before any store is set.
    if (!m_nameSource || !m_names)
        return QString();
    return m_names(info);
}

QString TableModel::tableToolTip(const TableInfo& info) const
{
    const ValueColumnType& value = info.value;
    // Lines: name, capacity, rules and game type, bet; the lines below are added only when they
    // apply.
    QString text = tr("%1\n%2\n%3 - %4\nBet: %5")
                       .arg(tableName(info), info.capacity.text(),
                           TableInfo::rulesetLongText(info.ruleset, info.minDoubles, info.maxDoubles),
                           TableInfo::gameTypeTitle(info.effectiveGameType()), value.buyInDetailText());
    if (value.pot() != 0)
        text += QLatin1Char('\n') + tr("Max win: %1").arg(winAmountText(value.maxWin()));
    if (value.hasPlaceBonus())
        text += QLatin1Char('\n') + tr("Place bonus: %1").arg(value.placeBonusTexts().join(QStringLiteral(", ")));
    if (value.hasFeedingPenalty())
        text += QLatin1Char('\n') + tr("Feeding penalty: %1").arg(value.feedingPenaltyText());
    return Utils::plainToolTip(text);
}

void TableModel::setNameSource(QObject* source, NameFunction names)
{
    // Drops every connection from the old store to this model, including its tableNamesUpdated, so
    // it no longer triggers retranslate.
    if (m_nameSource)
        disconnect(m_nameSource, nullptr, this, nullptr);
    m_nameSource = source;
    m_names = std::move(names);
    // Names of the rows already held come from the new store at once.
    retranslate();
}

void TableModel::queryLobbyStructure()
{
    // Without a connection the query is silently skipped.
    if (m_connection)
        m_connection->query_lobby_structure();
}

void TableModel::retranslate()
{
    // Six labels in column order, matching ColumnCount.
    m_headers = { tr("Table"), tr("Rules"), tr("Game Type"), tr("Players"), tr("Bet"), tr("Max win") };
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // With no rows, index(-1, ...) would be invalid, so no dataChanged is sent.
    if (m_rows.empty())
        return;
    // fillRow also forgets each cached tooltip, so tooltips follow the new language or names.
    for (const auto& row : m_rows)
        fillRow(*row);
    emit dataChanged(index(0, 0), index(rowTotal() - 1, ColumnCount - 1));
}

void TableModel::onTableNamesUpdated()
{
    retranslate();
}

void TableModel::onLobbyStructure(const LobbyStructure& structure)
{
    emit lobbyStructure(structure);
}

// --- subscriptions ---

bool TableModel::covers(const QString& subscribed, const QString& path)
{
    // Matches whole path segments only: subscribed "12/a" covers "12/a" and "12/a/b", but not
    // "12/ab", where the character after the prefix is 'b'.
    return path.startsWith(subscribed)
        && (path.size() == subscribed.size() || path.at(subscribed.size()) == QLatin1Char('/'));
}

bool TableModel::isValidLobbyPath(const QString& path)
{
    // A decimal game id, alone (the whole game) or followed by "/" and the rest.
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    bool ok = false;
    // Only ok is used: the id before the first slash must parse as a base-10 int, so "7/east"
    // passes on "7" and "east/7" fails on "east".
    static_cast<void>(QStringView(path).left(slash < 0 ? path.size() : slash).toInt(&ok, 10));
    return ok;
}

bool TableModel::isCovered(const QString& tablePath) const
{
    // Entries are erased when their count reaches zero, so a key being present means a live
    // subscription.
    if (m_subscriptions.isEmpty())
        return false;
    QString path = tablePath;
    // Walks up the path one segment at a time: "12/a/b" tries "12/a/b", then "12/a", then "12".
    for (;;) {
        if (m_subscriptions.contains(path))
            return true;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        path.truncate(slash);
    }
}

void TableModel::subscribe(const QString& path)
{
    enqueue(path, true);
}

void TableModel::unsubscribe(const QString& path)
{
    enqueue(path, false);
}

void TableModel::enqueue(const QString& path, bool subscribe)
{
    // Checked here, so a path the connection cannot write never reaches the queue.
    if (!isValidLobbyPath(path)) {
        qCWarning(lcLobby).nospace() << "malformed lobby path " << path << ": "
                                     << (subscribe ? "subscribe" : "unsubscribe") << " dropped";
        return;
    }
    // Validated requests keep their order; only processSubscriptions takes them off.
    m_queue.append({ path, subscribe });
    // Only a request landing in an empty queue with an idle timer starts it; later ones wait for
    // processSubscriptions to reschedule.
    if (m_queue.size() == 1 && !m_queueTimer.isActive())
        scheduleNext();
}

void TableModel::scheduleNext()
{
    // The first request goes on the next turn of the event loop, unless the one before
    // it left less than the interval ago.
    int delay = 0;
    // An unstarted elapsed timer means no request yet, so the delay is 0; a request 30 ms ago
    // gives 70, one over 100 ms ago gives 0.
    if (m_sinceLastRequest.isValid())
        delay = int(std::max<qint64>(0, requestInterval - m_sinceLastRequest.elapsed()));
    m_queueTimer.start(delay);
}

void TableModel::processSubscriptions()
{
    // A timeout with nothing queued does nothing.
    if (m_queue.isEmpty())
        return;
    // Off the queue before it is handled: whatever happens, it is not handled again.
    const SubscriptionRequest request = m_queue.takeFirst();
    // Stamped as the request is handled, so the next scheduleNext waits a full interval from now.
    m_sinceLastRequest.start();
    if (request.subscribe)
        subscribeStep(request.path);
    else
        unsubscribeStep(request.path);
    // Right after the stamp, elapsed is near 0, so the next request waits about requestInterval.
    if (!m_queue.isEmpty() && !m_queueTimer.isActive())
        scheduleNext();
}

void TableModel::subscribeStep(const QString& path)
{
    // operator[] inserts a new path with 0, so the first subscribe makes the count 1.
    int& count = m_subscriptions[path];
    ++count;
    if (count > 1) {
        qCDebug(lcLobby).nospace() << "Increased ref-count for " << path << ", count is now " << count;
        return;
    }
    qCDebug(lcLobby).nospace().noquote() << "Subscribed for " << path << ", count is " << count;
    // Only the 0->1 step reaches the server; later subscribes only count.
    if (m_connection)
        m_connection->lobby_table_subscribe(path);
}

void TableModel::unsubscribeStep(const QString& path)
{
    const auto it = m_subscriptions.find(path);
    // An unsubscribe with no matching subscribe is logged and changes nothing.
    if (it == m_subscriptions.end()) {
        qCWarning(lcLobby).nospace() << "can't unsubscribe " << path << ": no subscription found";
        return;
    }
    const int count = --it.value();
    qCDebug(lcLobby).nospace() << "Decreased ref-count for " << path << ", count is now " << count;
    if (count > 0)
        return;
    qCDebug(lcLobby).nospace() << "will unsubscribe for path:" << path;
    // Erased before the row scan, so isCovered below sees only the subscriptions that remain.
    m_subscriptions.erase(it);

    // Rows another subscription still covers stay.
    QList<int> gone;
    // With subscriptions "12" and "12/a", unsubscribing "12/a" keeps rows at "12/a/x", because
    // "12" still covers them.
    for (int r = 0; r < rowTotal(); ++r) {
        // The current address, which a full update may have replaced, not the path stored when the
        // row was made.
        const QString& address = rowAt(r).info.address;
        if (covers(path, address) && !isCovered(address))
            gone.append(r);
    }
    dropRows(std::move(gone));
    // Rows leave before the server hears of the unsubscribe.
    if (m_connection)
        m_connection->lobby_table_unsubscribe(path);
}

// --- tables ---

void TableModel::fillRow(Row& row) const
{
    const TableInfo& info = row.info;
    const ValueColumnType& value = info.value;
    // Empty while no name store is set.
    const QString name = tableName(info);

    const RulesColumnType rules { info.ruleset, info.minDoubles, info.maxDoubles };
    const int gameType = info.effectiveGameType();
    const int maxWin = value.maxWin();

    // Name, rules, game type, bet and max win texts; the players column is filled by fillSeats.
    row.texts[NameColumn] = name;
    row.texts[RulesColumn] = rules.text();
    row.texts[GameTypeColumn] = TableInfo::gameTypeTitle(gameType);
    row.texts[BetColumn] = value.stakesText();
    row.texts[MaxWinColumn] = winAmountText(maxWin);

    // Typed values for the columns LobbyRoles::Value serves; the name column has none.
    row.values[RulesColumn] = QVariant::fromValue(rules);
    row.values[GameTypeColumn] = gameType;
    row.values[BetColumn] = QVariant::fromValue(value);
    row.values[MaxWinColumn] = maxWin;
    // The players column, and the tooltip forgotten.
    fillSeats(row);
}

void TableModel::fillSeats(Row& row) const
{
    // Most of a busy lobby's changes are a player sitting down or leaving; the other columns'
    // texts (names, stakes, amounts) are the costly ones and do not change with the seats.
    const TableCapacity& capacity = row.info.capacity;
    // Any change of the row makes the tooltip be built again when next asked for.
    row.toolTip.clear();
    row.toolTipMade = false;
    // The text uses clamped counts, while the typed value keeps the capacity as received.
    row.texts[PlayersColumn] = tr("%1/%2").arg(clampSeatCount(capacity.seated)).arg(clampSeatCount(capacity.seats));
    row.values[PlayersColumn] = QVariant::fromValue(capacity);
}

void TableModel::refreshRow(int r, bool seatsOnly)
{
    // seatsOnly skips the name, stakes and amount texts, which a seat change leaves as they were.
    if (seatsOnly)
        fillSeats(rowAt(r));
    else
        fillRow(rowAt(r));
    // Proxies re-sort and re-filter on this.
    emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

void TableModel::checkCounts(const TableInfo& info)
{
    const TableCapacity& c = info.capacity;
    // All four counts must be in range for the table to pass silently.
    if (countInRange(info.value.players) && countInRange(c.seats) && countInRange(c.seated) && countInRange(c.bots))
        return;
    // One warning per table id; dropRows forgets the id, so a table that returns can warn again.
    if (m_countWarned.contains(info.id))
        return;
    m_countWarned.insert(info.id);
    qCWarning(lcLobby).nospace() << "table " << info.id << " has counts outside 0-4 (players " << info.value.players
                                 << ", seats " << c.seats << ", seated " << c.seated << ", bots " << c.bots
                                 << "); shown clamped";
}

void TableModel::countMoney(bool wasFree, bool isFree)
{
    // Signals only on crossing between zero and one money table: 0->1 emits true, 1->0 emits
    // false.
    if (wasFree && !isFree) {
        if (++m_moneyTables == 1)
            emit hasMoneraryTablesChanged(true);
    } else if (!wasFree && isFree) {
        if (--m_moneyTables == 0)
            emit hasMoneraryTablesChanged(false);
    }
}

void TableModel::addOrUpdateTable(const TableInfo& info)
{
    // Announcements under paths no subscription covers are dropped, so only subscribed tables
    // become rows.
    if (!isCovered(info.address)) {
        qCDebug(lcLobby) << "table" << info.id << "on" << info.address << "outside the subscriptions: ignored";
        return;
    }
    checkCounts(info);
    const auto it = m_rowOfId.constFind(info.id);
    if (it != m_rowOfId.cend()) {
        // A known id is updated in place; the row keeps its position and the path it was made
        // with.
        const int r = (*it)->row;
        const bool wasFree = rowAt(r).info.value.isFree();
        rowAt(r).info = info;
        countMoney(wasFree, info.value.isFree());
        refreshRow(r);
        return;
    }

    // New rows are filled before insertion, so views never see empty cells.
    auto row = std::make_unique<Row>();
    row->info = info;
    row->path = info.address;
    fillRow(*row);
    // Appended at the end, so the row number is the current total.
    const int r = rowTotal();
    row->row = r;
    // The hash and vector change between begin and end, as the model protocol requires.
    beginInsertRows(QModelIndex(), r, r);
    m_rowOfId.insert(info.id, row.get());
    m_rows.push_back(std::move(row));
    endInsertRows();
    // A new table is counted as if it came from free, so only a money table raises the count.
    countMoney(true, info.value.isFree());
    // Sent after endInsertRows, when rowOfTable already finds the row.
    emit tableAdded(info.id);
}

void TableModel::updateTableInfo(qint32 tableId, int seated, const TableInfoUpdates& updates)
{
    const auto it = m_rowOfId.constFind(tableId);
    if (it == m_rowOfId.cend()) {
        qCWarning(lcLobby) << "No table with id" << tableId << "to update";
        return;
    }
    const int r = (*it)->row;
    TableInfo& info = rowAt(r).info;
    const bool wasFree = info.value.isFree();
    // The seated count is set before the updates, so it holds even if they stop part-way.
    info.capacity.seated = seated;
    try {
        // If applyUpdates throws, the fields it already changed stay in info.
        info.applyUpdates(updates);
    } catch (const std::exception& e) {
        // The changes before the broken one are kept and shown.
        qCWarning(lcLobby) << "update of table" << tableId << "stopped:" << e.what();
    }
    checkCounts(info);
    countMoney(wasFree, info.value.isFree());
    // An update that carries only a seat count refreshes just the players column and tooltip.
    refreshRow(r, updates.empty());
}

void TableModel::onTableRemoved(qint32 tableId)
{
    const auto it = m_rowOfId.constFind(tableId);
    if (it == m_rowOfId.cend()) {
        qCWarning(lcLobby) << "No table to remove with id" << tableId;
        return;
    }
    // One row, through the same path as subscription removals.
    dropRows({ (*it)->row });
}

// Rows before from keep their numbers; each row from there takes its vector position.
void TableModel::rebuildIndex(int from)
{
    // Along the rows, not through the hash: a row leaving the top of 10,000 moves them all.
    for (int r = from; r < rowTotal(); ++r)
        rowAt(r).row = r;
}

void TableModel::dropRows(QList<int> rows)
{
    if (rows.isEmpty())
        return;
    // Sorted and made distinct, so run counting and moveToEnd see ascending, unique rows.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Ids and free flags are read now, since the rows are destroyed before the signals go out.
    QList<qint32> ids;
    QList<bool> wereFree;
    ids.reserve(rows.size());
    wereFree.reserve(rows.size());
    for (int r : rows) {
        ids.append(rowAt(r).info.id);
        wereFree.append(rowAt(r).info.value.isFree());
    }
    // Counts runs of consecutive rows: [2, 3, 4, 9, 10, 15] has three.
    int runs = 1;
    for (qsizetype i = 1; i < rows.size(); ++i)
        runs += rows[i] == rows[i - 1] + 1 ? 0 : 1;

    if (runs > maxRemovalRuns) {
        // Every removal notice costs each proxy and the view a pass over their rows: the
        // rows go behind the others in one layout change and leave in one notice.
        moveToEnd(rows);
        // After moveToEnd the dropped rows form the tail: with 100 rows and 40 dropped this
        // removes 60 to 99.
        removeRange(rowTotal() - int(rows.size()), rowTotal() - 1);
    } else {
        // Last run first, so the earlier row numbers stay right.
        qsizetype end = rows.size();
        // For [2, 3, 4, 9]: first end = 4, begin = 3, removing 9 to 9; then end = 3, begin falls
        // to 0, removing 2 to 4.
        while (end > 0) {
            qsizetype begin = end - 1;
            while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
                --begin;
            removeRange(rows[begin], rows[end - 1]);
            end = begin;
        }
        // Every row after the first removed one may have shifted; renumbered once after all runs.
        rebuildIndex(rows.first());
    }
    // Counters and signals come only after the rows are gone from the model.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        m_countWarned.remove(ids[i]);
        countMoney(wereFree[i], true);
        emit tableRemoved(ids[i]);
    }
}

void TableModel::removeRange(int first, int last)
{
    beginRemoveRows(QModelIndex(), first, last);
    // Ids leave the hash before their rows are destroyed, so it never holds pointers to freed
    // rows.
    for (int r = first; r <= last; ++r)
        m_rowOfId.remove(rowAt(r).info.id);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
    endRemoveRows();
}

void TableModel::moveToEnd(const QList<int>& rows)
{
    emit layoutAboutToBeChanged();
    const int total = rowTotal();
    const int kept = total - int(rows.size());
    // newRow maps old row to new: with 5 rows and [1, 3] dropped, kept = 3 and newRow = [0, 3, 1,
    // 4, 2].
    std::vector<int> newRow;
    newRow.resize(std::size_t(total));
    qsizetype next = 0;
    int keptAt = 0;
    int goneAt = kept;
    for (int r = 0; r < total; ++r) {
        // rows must be ascending: next advances through it in step with r.
        if (next < rows.size() && rows[next] == r) {
            newRow[std::size_t(r)] = goneAt++;
            ++next;
        } else {
            newRow[std::size_t(r)] = keptAt++;
        }
    }
    std::vector<std::unique_ptr<Row>> reordered;
    reordered.resize(std::size_t(total));
    for (int r = 0; r < total; ++r)
        reordered[std::size_t(newRow[std::size_t(r)])] = std::move(m_rows[std::size_t(r)]);
    m_rows = std::move(reordered);

    // Persistent indexes held by views and proxies are moved to the rows' new places before
    // layoutChanged.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newRow[std::size_t(i.row())], i.column()));
    changePersistentIndexList(from, to);
    // Rows before the first moved one keep their places; the rest are renumbered.
    rebuildIndex(rows.first());
    emit layoutChanged();
}
