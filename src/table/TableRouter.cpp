/*
 * Routes a server connection's table traffic to the model of the open table it names. The game
 * service's decoded events arrive through takeTableEvent, and player joins, leaves and lobby table
 * records arrive as connection and lobby signals. Every route asks the lookup for the model anew,
 * so a table closed between two events is seen at once. Events and joins go through open(), which
 * counts and rate-limits drop warnings, while leaves and lobby records use find() and drop
 * silently. Table records must carry a playable ruleset before they reach the model, and the
 * active-flag, snapshot and hand-end signals are emitted only after the model has changed.
 */
#include "table/TableRouter.h"

#include "domain/RulesetInfo.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "table/GameModel.h"
#include "table/TableLog.h"

#include <exception>
#include <variant>

TableRouter::TableRouter(ConnectionManager& connection, Lookup tables, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_game(&connection.game())
    , m_tables(std::move(tables))
    , m_closedTableWarnings(lcTable)
{
    ConnectionManager* cm = &connection;
    // The destructor unregisters only while the service still exists, because m_game is a QPointer
    // and is cleared when the service goes.
    m_game->addTableEventSink(this);
    connect(cm, &ConnectionManager::playerJoined, this, &TableRouter::onPlayerJoined);
    connect(cm, &ConnectionManager::playerLeft, this, &TableRouter::onPlayerLeft);
    connect(cm, &ConnectionManager::tableInfoUpdate, this, &TableRouter::onTableInfo);
    connect(&cm->lobby(), &LobbyService::tableUpdated, this, &TableRouter::onTableInfoUpdate);
}

TableRouter::~TableRouter()
{
    if (m_game)
        m_game->removeTableEventSink(this);
}

GameModel* TableRouter::find(qint32 tableId)
{
    // Only a found model counts as routed. A miss is counted by dropped() when it comes through
    // open(), and is not counted at all through find().
    GameModel* model = m_tables(tableId);
    if (model)
        ++m_routed;
    return model;
}

GameModel* TableRouter::open(qint32 tableId, const char* event)
{
    GameModel* model = find(tableId);
    if (!model)
        dropped(tableId, event);
    return model;
}

void TableRouter::dropped(qint32 tableId, const char* event)
{
    // The count grows even when the limiter keeps the warning out of the log.
    ++m_dropped;
    // Events still in flight after a leave, unwatch or kick: nothing to show them on.
    m_closedTableWarnings.warn(
        QStringLiteral("%1 for table %2, which is not open: dropped").arg(QLatin1String(event)).arg(tableId));
}

bool TableRouter::checkRuleset(const TableInfo& info, qint32 tableId)
{
    // Only a ruleset rulesetFromInt recognises passes; any other value is logged as critical and
    // reported as a connection failure.
    if (rulesetFromInt(info.ruleset))
        return true;
    qCCritical(lcTable) << "table" << tableId << "has ruleset" << info.ruleset << "which the client cannot play";
    m_connection.reportFailure(
        QStringLiteral("Ruleset not supported (%1 at table %2)").arg(info.ruleset).arg(tableId).toStdString());
    return false;
}

void TableRouter::emitActiveFromModel(qint32 tableId, const GameModel& model)
{
    // A table not in play, or one with no own player, counts as active; only the own player at a
    // table in play supplies its own flag.
    bool active = true;
    if (model.isInPlay()) {
        if (const PlayerData* own = model.ownPlayer())
            active = own->isActive();
    }
    emit tableActiveChanged(tableId, active);
}

// --- the hand's events, to the model -------------------------------------------------

void TableRouter::takeTableEvent(qint32 tableId, const TableEvent& event)
{
    GameModel* model = open(tableId, tableEventName(event));
    if (!model)
        return;
    // The model changes before any signal below, so their listeners already see the event's
    // effect.
    model->apply(event);
    // What the owner of the tables follows besides the model.
    if (std::holds_alternative<table_event::GameData>(event)) {
        // For a snapshot the flag is read back from the model as the snapshot left it, not from
        // the event.
        emitActiveFromModel(tableId, *model);
        emit gameDataRouted(tableId);
    } else if (const auto* data = std::get_if<table_event::PrivateData>(&event)) {
        emit tableActiveChanged(tableId, data->data.active);
    } else if (const auto* active = std::get_if<table_event::Active>(&event)) {
        emit tableActiveChanged(tableId, active->active);
    } else if (std::holds_alternative<table_event::HandEnd>(event)) {
        emit handEndRouted(tableId);
    }
}

void TableRouter::onPlayerJoined(qint32 tableId, const PlayerData& player)
{
    if (GameModel* model = open(tableId, "player joined")) {
        model->onPlayerJoined(player);
        // The flag is emitted again from the model as the join left it.
        emitActiveFromModel(tableId, *model);
    }
}

void TableRouter::onPlayerLeft(qint32 tableId, qint32 playerId)
{
    // Also the answer to the own leave, which may come after the table was closed.
    if (GameModel* model = find(tableId))
        model->onPlayerLeft(playerId);
}

// --- the lobby's records of the table, to the model ----------------------------------

void TableRouter::onTableInfo(const TableInfo& info)
{
    // Records of the other tables of a subscribed lobby are not the tables' events: no warning.
    GameModel* model = find(info.id);
    // The ruleset is checked only for open tables, and a failed check leaves the model's record
    // unchanged.
    if (model && checkRuleset(info, info.id))
        model->onTableInfo(info);
}

void TableRouter::onTableInfoUpdate(qint32 tableId, int seated, const TableInfoUpdates& updates)
{
    GameModel* model = find(tableId);
    if (!model)
        return;
    // The updates are tried first on a copy of the model's record, so a throwing update or an
    // unplayable ruleset is caught before the model applies the same updates itself.
    TableInfo updated = model->tableInfo();
    try {
        updated.applyUpdates(updates);
    } catch (const std::exception& e) {
        // The whole update is dropped and the model keeps its previous record.
        qCWarning(lcTable) << "table" << tableId << "update could not be applied:" << e.what() << "; dropped";
        return;
    }
    if (checkRuleset(updated, tableId))
        model->onTableInfoUpdate(seated, updates);
}
