/*
 * Keeps each known tournament as a record plus its row of cells, keyed by tournament id, and shows
 * them as the tournaments lobby table sorted by start time. Snapshots add or replace records,
 * updates apply field changes in place, and each change rewrites the row's cell values, announces
 * every cell, emits tournamentUpdated and re-sorts. The registered flag is the client's own:
 * seeded from the last registered-ids notification when a row is first made, then set by register,
 * unregister and leave successes. A schedule source and a game lobby give other parts read access
 * to the same records and relay the model's signals.
 */
#include "tournaments/TournamentsLobbyModel.h"

#include "base/Utils.h"
#include "domain/LobbyValues.h"
#include "game/TournamentLobby.h"
#include "lobby/LobbyCells.h"
#include "lobby/TournamentScheduleSource.h"
#include "tournaments/TournamentsLog.h"
#include "ui/CustomItem.h"
#include "ui/TextUtils.h"

#include <QIcon>

#include <algorithm>
#include <exception>
#include <functional>

namespace {

// The registered flag as a check icon.
class CheckedItem : public QStandardItem {
public:
    // Both icons are loaded per item; data picks one by the flag each time it is asked.
    explicit CheckedItem(bool checked)
        : m_checked(checked)
        , m_checkedIcon(QStringLiteral("resources:/checkbox-checked-normal.png"))
        , m_emptyIcon(QStringLiteral("resources:/empty-box.png"))
    {
    }
    ~CheckedItem() override = default;

    // Other roles fall through to the base item, so the tooltip and the Id role set by makeCells
    // still answer.
    QVariant data(int role) const override
    {
        // The icon only as decoration: display data must read as text for views and proxies.
        if (role == Qt::DecorationRole)
            return m_checked ? m_checkedIcon : m_emptyIcon;
        if (role == Qt::DisplayRole)
            return QVariant();
        if (role == LobbyRoles::Registered)
            return m_checked;
        return QStandardItem::data(role);
    }

    // Changes nothing a view sees by itself; updateRow emits the change signals after calling it.
    void setChecked(bool checked) { m_checked = checked; }

private:
    bool m_checked;
    QIcon m_checkedIcon;
    QIcon m_emptyIcon;
};

// A zero amount shows the lobby's dash, any other amount the money text.
QString moneyCellText(const qint64& amount)
{
    return amount == 0 ? betAmountText(0) : formatMoney(amount);
}

QString nameToolTip(const TournamentInfo& info)
{
    return Utils::plainToolTip(info.name);
}

RulesColumnType rulesOf(const TournamentInfo& info)
{
    return RulesColumnType { info.ruleset, info.minDoubles, info.maxDoubles };
}

TournamentRegisteredInfo playersOf(const TournamentInfo& info)
{
    return TournamentRegisteredInfo { info.registered, info.maxPlayers };
}

// Requires the cell to have been made by createCustomItem with the same T; updateRow keeps each
// column's type as makeCells made it, such as qint64 for buy-in and pot and int for status.
template <typename T> void setValue(QStandardItem* cell, const T& value)
{
    static_cast<CustomItem<T>*>(cell)->value = value;
}

// The coming events' view of the store.
class ScheduleSource final : public TournamentScheduleSource {
public:
    // Relays the model's added, updated and removed signals as its own, so schedule readers never
    // connect to the model itself.
    explicit ScheduleSource(TournamentsLobbyModel* model)
        : TournamentScheduleSource(model)
        , m_model(model)
    {
        connect(model, &TournamentsLobbyModel::tournamentAdded, this, &TournamentScheduleSource::tournamentAdded);
        connect(model, &TournamentsLobbyModel::tournamentUpdated, this, &TournamentScheduleSource::tournamentUpdated);
        connect(model, &TournamentsLobbyModel::tournamentRemoved, this, &TournamentScheduleSource::tournamentRemoved);
    }

    QList<qint32> tournamentIds() const override { return m_model->tournamentIds(); }
    // A removed or unknown id yields a default-constructed record rather than nothing.
    TournamentInfo tournamentInfo(qint32 id) const override
    {
        return m_model->tournamentInfo(id).value_or(TournamentInfo());
    }

private:
    TournamentsLobbyModel* m_model;
};

// The game controller's view of the store.
class GameLobby final : public TournamentLobby {
public:
    explicit GameLobby(TournamentsLobbyModel* model)
        : m_model(model)
    {
    }

    bool hasTournament(qint32 tournamentId) const override { return m_model->hasTournament(tournamentId); }
    const TournamentInfo& tournamentInfo(qint32 tournamentId) const override
    {
        // A caller that lost a race with a removal gets the defaults rather than a throw.
        if (const TournamentInfo* info = m_model->findTournament(tournamentId))
            return *info;
        qCWarning(lcTournaments) << "no tournament" << tournamentId << "for the game";
        return defaultTournamentInfo();
    }
    // The connection ends when the caller's context object is destroyed or when the caller
    // disconnects the returned handle.
    QMetaObject::Connection connectTournamentAdded(
        QObject* context, std::function<void(const TournamentInfo&)> onAdded) override
    {
        return QObject::connect(m_model, &TournamentsLobbyModel::tournamentAdded, context, std::move(onAdded));
    }
    // Built on updatesApplied, which the model emits only after the row is rewritten and only when
    // the tournament survived its receivers.
    QMetaObject::Connection connectTournamentUpdates(
        QObject* context, std::function<void(qint32 tournamentId, const TournamentInfoUpdates&)> onUpdate) override
    {
        return QObject::connect(m_model, &TournamentsLobbyModel::updatesApplied, context, std::move(onUpdate));
    }

private:
    TournamentsLobbyModel* m_model;
};

}

// The metatype registrations let the cells' custom value types travel in QVariants. The game lobby
// is owned through the unique pointer; retranslate here only sets the headers, since there are no
// rows yet.
TournamentsLobbyModel::TournamentsLobbyModel(QObject* parent)
    : QStandardItemModel(parent)
    , m_scheduleSource(new ScheduleSource(this))
    , m_gameLobby(std::make_unique<GameLobby>(this))
{
    qRegisterMetaType<TournamentRegisteredInfo>("TournamentRegisteredInfo");
    registerLobbyValueTypes();
    setColumnCount(TournamentColumns::Count);
    // Rows sort by the start time itself; its short text does not order across months.
    setSortRole(LobbyRoles::Value);
    retranslate();
}

TournamentsLobbyModel::~TournamentsLobbyModel() = default;

// The bet is widened before the fee is added, so the sum is taken in 64 bits; two amounts near the
// 32-bit maximum add up without wrapping.
qint64 TournamentsLobbyModel::buyIn(const TournamentInfo& info)
{
    return qint64(info.cost.bet) + info.cost.fee;
}

bool TournamentsLobbyModel::hasTournament(qint32 id) const
{
    return m_tournaments.count(id) != 0;
}

std::optional<TournamentInfo> TournamentsLobbyModel::tournamentInfo(qint32 id) const
{
    if (const TournamentInfo* info = findTournament(id))
        return *info;
    return std::nullopt;
}

// The pointer stays valid until this id is erased, because a std::map does not move its elements
// when others are added or removed.
const TournamentInfo* TournamentsLobbyModel::findTournament(qint32 id) const
{
    const auto it = m_tournaments.find(id);
    return it == m_tournaments.end() ? nullptr : &it->second.info;
}

// A linear search over the ids of the last registered notification, not over the rows.
bool TournamentsLobbyModel::isRegistered(qint32 id) const
{
    return std::find(m_registeredIds.begin(), m_registeredIds.end(), id) != m_registeredIds.end();
}

// Ids come out in ascending order, the map's order, not the table's row order.
QList<qint32> TournamentsLobbyModel::tournamentIds() const
{
    QList<qint32> ids;
    ids.reserve(qsizetype(m_tournaments.size()));
    for (const auto& [id, entry] : m_tournaments)
        ids.append(id);
    return ids;
}

// A linear scan; -1 when no record has that persistent id, and the lowest tournament id when
// several do.
qint32 TournamentsLobbyModel::tournamentIdForPersistentId(qint32 persistentId) const
{
    for (const auto& [id, entry] : m_tournaments) {
        if (entry.info.persistentId == persistentId)
            return id;
    }
    return -1;
}

// The row is read from the first cell each time, because sorting moves rows and no row number is
// kept.
QModelIndex TournamentsLobbyModel::indexOf(qint32 id) const
{
    const auto it = m_tournaments.find(id);
    if (it == m_tournaments.end() || it->second.cells.isEmpty())
        return {};
    return indexFromItem(it->second.cells.first());
}

TournamentScheduleSource* TournamentsLobbyModel::scheduleSource() const
{
    return m_scheduleSource;
}

TournamentLobby* TournamentsLobbyModel::gameLobby() const
{
    return m_gameLobby.get();
}

void TournamentsLobbyModel::setHeaders()
{
    setHorizontalHeaderLabels(
        { QString(), tr("Start"), tr("Status"), tr("Name"), tr("Rules"), tr("Players"), tr("Buy-in"), tr("Pot") });
}

// Tooltips are stored per cell, so each is set again; the other texts are computed from the values
// on request and need only the change signal.
void TournamentsLobbyModel::retranslate()
{
    setHeaders();
    for (auto& [id, entry] : m_tournaments) {
        const QString toolTip = nameToolTip(entry.info);
        for (QStandardItem* cell : std::as_const(entry.cells))
            cell->setToolTip(toolTip);
    }
    // Status, rules and money texts follow the language too.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Every cell carries the tournament id under the Id role, so any cell of a row, even through a
// proxy, leads back to its tournament.
QList<QStandardItem*> TournamentsLobbyModel::makeCells(const TournamentInfo& info) const
{
    const QString toolTip = nameToolTip(info);
    QList<QStandardItem*> cells(TournamentColumns::Count, nullptr);
    cells[TournamentColumns::Registered] = new CheckedItem(info.flag);
    cells[TournamentColumns::Start] = createCustomItem<QDateTime>(
        info.start, toolTip, [](const QDateTime& start) { return Utils::formatDateTime(start); });
    cells[TournamentColumns::Status] = createCustomItem<int>(
        int(info.status), toolTip, [](const int& status) { return TournamentInfo::statusName(status); });
    cells[TournamentColumns::Name] = createItem(info.name, toolTip, Qt::AlignLeft | Qt::AlignVCenter);
    cells[TournamentColumns::Rules]
        = createCustomItem<RulesColumnType>(rulesOf(info), toolTip, [](const RulesColumnType& r) { return r.text(); });
    cells[TournamentColumns::Players] = createCustomItem<TournamentRegisteredInfo>(
        playersOf(info), toolTip, [](const TournamentRegisteredInfo& p) { return p.text(); });
    cells[TournamentColumns::BuyIn] = createCustomItem<qint64>(buyIn(info), toolTip, moneyCellText);
    cells[TournamentColumns::Pot] = createCustomItem<qint64>(info.prizePool(), toolTip, moneyCellText);
    for (QStandardItem* cell : std::as_const(cells)) {
        cell->setEditable(false);
        cell->setToolTip(toolTip);
        cell->setData(int(info.id), LobbyRoles::Id);
    }
    return cells;
}

// Expects the cells that makeCells made for this entry, in column order, since each is cast back
// to its own item type.
void TournamentsLobbyModel::updateRow(Entry& entry)
{
    const TournamentInfo& info = entry.info;
    const QString toolTip = nameToolTip(info);
    const auto& cells = entry.cells;
    static_cast<CheckedItem*>(cells[TournamentColumns::Registered])->setChecked(info.flag);
    cells[TournamentColumns::Name]->setText(info.name);
    setValue(cells[TournamentColumns::Rules], rulesOf(info));
    setValue(cells[TournamentColumns::Players], playersOf(info));
    setValue(cells[TournamentColumns::Start], info.start);
    setValue(cells[TournamentColumns::BuyIn], buyIn(info));
    setValue(cells[TournamentColumns::Pot], info.prizePool());
    setValue(cells[TournamentColumns::Status], int(info.status));
    // Values set in place change no item data of their own, so announce every cell.
    for (int column : { 0, 3, 4, 5, 1, 6, 7, 2 }) {
        QStandardItem* cell = cells[column];
        cell->setToolTip(toolTip);
        const QModelIndex index = indexFromItem(cell);
        emit dataChanged(index, index);
        emit itemChanged(cell);
    }

    // A copy: a receiver may remove the tournament while later ones still read the record.
    const TournamentInfo record = info;
    emit tournamentUpdated(record);
    // Re-sorts after every change, by the start column and the Value sort role set in the
    // constructor.
    sort(TournamentColumns::Start, Qt::AscendingOrder);
}

void TournamentsLobbyModel::addOrUpdateTournament(const TournamentInfo& info)
{
    const auto it = m_tournaments.find(info.id);
    if (it != m_tournaments.end()) {
        // The registered flag is the client's own: a snapshot never carries it.
        const bool registered = it->second.info.flag;
        it->second.info = info;
        it->second.info.flag = registered;
        updateRow(it->second);
        return;
    }

    // A new row is appended at the end and keeps that place until the next updateRow sorts the
    // model.
    Entry entry;
    entry.info = info;
    entry.info.flag = isRegistered(info.id);
    entry.cells = makeCells(entry.info);
    // The map copy holds the same cell pointers; appendRow hands those cells to the model, which
    // deletes them with the row.
    const auto inserted = m_tournaments.emplace(info.id, entry).first;
    appendRow(inserted->second.cells);
    const TournamentInfo record = inserted->second.info;
    emit tournamentAdded(record);
}

void TournamentsLobbyModel::updateTournamentInfo(qint32 tournamentId, const TournamentInfoUpdates& updates)
{
    const auto it = m_tournaments.find(tournamentId);
    if (it == m_tournaments.end()) {
        qCWarning(lcTournaments) << "No tournament with id" << tournamentId << "to update";
        return;
    }
    // The old status is read before the changes so a change of status can be reported after them.
    const TournamentInfo::status_t oldStatus = it->second.info.status;
    try {
        it->second.info.applyUpdates(updates);
    } catch (const std::exception& e) {
        // The changes before the bad one are applied; show them.
        qCWarning(lcTournaments) << "bad update for tournament" << tournamentId << e.what();
    }
    const TournamentInfo::status_t newStatus = it->second.info.status;
    updateRow(it->second);
    // A receiver of tournamentUpdated may have removed it.
    if (!hasTournament(tournamentId))
        return;
    // A first status after Unset does not count as a change; for example Unset to Running emits
    // nothing, Running to Aborted does.
    if (oldStatus != TournamentInfo::Unset && oldStatus != newStatus)
        emit tournamentStatusChanged(tournamentId, oldStatus, newStatus);
    emit updatesApplied(tournamentId, updates);
}

void TournamentsLobbyModel::onRegisteredNotification(const std::vector<qint32>& tournamentIds)
{
    // Rows already listed keep their flag: the list is older than the answers they saw.
    m_registeredIds = tournamentIds;
}

// removeRow deletes the row's cells, so the record holding their pointers is erased right after,
// before tournamentRemoved lets receivers run.
void TournamentsLobbyModel::onTournamentRemoved(qint32 tournamentId)
{
    const auto it = m_tournaments.find(tournamentId);
    if (it == m_tournaments.end()) {
        qCWarning(lcTournaments) << "No tournament to remove with id" << tournamentId;
        return;
    }
    const QModelIndex index = indexOf(tournamentId);
    if (index.isValid())
        removeRow(index.row());
    else
        qCWarning(lcTournaments) << "invalid index returned";
    m_tournaments.erase(tournamentId);
    emit tournamentRemoved(tournamentId);
}

// A null warning suffix makes a missing tournament silent, which is how a register success for an
// unknown id is treated.
void TournamentsLobbyModel::setRegistered(qint32 id, bool registered, const char* missingWarning)
{
    const auto it = m_tournaments.find(id);
    if (it == m_tournaments.end()) {
        if (missingWarning)
            qCWarning(lcTournaments).nospace() << "No tournament found with id " << id << missingWarning;
        return;
    }
    it->second.info.flag = registered;
    updateRow(it->second);
}

void TournamentsLobbyModel::onTournamentRegisterSuccess(qint32 tournamentId)
{
    setRegistered(tournamentId, true, nullptr);
}

void TournamentsLobbyModel::onTournamentUnregisterSuccess(qint32 tournamentId)
{
    setRegistered(tournamentId, false, ", cannot leave");
}

void TournamentsLobbyModel::onTournamentLeaveSuccess(qint32 tournamentId)
{
    setRegistered(tournamentId, false, ", cannot leave");
}
