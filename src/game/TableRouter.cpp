/*
 * Takes each table event the connection signals and hands it to the sink that the lookup returns
 * for the event's table id. The lookup is asked anew on every event, so a table closed in between
 * simply stops receiving. The hand's events and the lobby's records update the GameModel, while
 * offers and announcements go to the TableWindow only when the sink has one. open() is used where
 * a missing table earns a held-back warning and a dropped count, and find() where such events are
 * expected. The router emits tableActiveChanged, gameDataRouted or handEndRouted only after the
 * model has taken the event, so listeners read the updated model.
 */
#include "game/TableRouter.h"

#include "domain/RulesetInfo.h"
#include "game/GameLog.h"
#include "game/GameModel.h"
#include "game/TableWindow.h"
#include "server/ConnectionManager.h"

#include <exception>

TableRouter::TableRouter(ConnectionManager& connection, Lookup tables, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_tables(std::move(tables))
    , m_closedTableWarnings(lcGame)
{
    // connect() takes the sender by pointer, so the reference is turned into one once for all the
    // connections below.
    ConnectionManager* cm = &connection;
    connect(cm, &ConnectionManager::gameData, this, &TableRouter::onGameData);
    connect(cm, &ConnectionManager::privatePlayerData, this, &TableRouter::onPrivatePlayerData);
    connect(cm, &ConnectionManager::tileDiscarded, this, &TableRouter::onTileDiscarded);
    connect(cm, &ConnectionManager::riichiDeclared, this, &TableRouter::onRiichiDeclared);
    connect(cm, &ConnectionManager::tileClaimed, this, &TableRouter::onTileClaimed);
    connect(cm, &ConnectionManager::hiddenTilesFromWall, this, &TableRouter::onHiddenTilesFromWall);
    connect(cm, &ConnectionManager::meldDeclared, this, &TableRouter::onMeldDeclared);
    connect(cm, &ConnectionManager::playerJoined, this, &TableRouter::onPlayerJoined);
    connect(cm, &ConnectionManager::startHand, this, &TableRouter::onStartHand);
    connect(cm, &ConnectionManager::tilesFromWall, this, &TableRouter::onTilesFromWall);
    connect(cm, &ConnectionManager::kanDora, this, &TableRouter::onKanDora);
    connect(cm, &ConnectionManager::meldSuggestion, this, &TableRouter::onMeldSuggestion);
    connect(cm, &ConnectionManager::concealedMeldSuggestion, this, &TableRouter::onConcealedMeldSuggestion);
    connect(cm, &ConnectionManager::robTheKongSuggestion, this, &TableRouter::onRobTheKongSuggestion);
    connect(cm, &ConnectionManager::replacementMeldSuggestion, this, &TableRouter::onReplacementMeldSuggestion);
    connect(cm, &ConnectionManager::playerShouldAct, this, &TableRouter::onPlayerShouldAct);
    connect(cm, &ConnectionManager::waitingFor, this, &TableRouter::onWaitingFor);
    connect(cm, &ConnectionManager::waitingOver, this, &TableRouter::onWaitingOver);
    connect(cm, &ConnectionManager::declareBonus, this, &TableRouter::onDeclareBonus);
    connect(cm, &ConnectionManager::handEnd, this, &TableRouter::onHandEnd);
    connect(cm, &ConnectionManager::endOfRound, this, &TableRouter::onEndOfRound);
    connect(cm, &ConnectionManager::areYouReady, this, &TableRouter::onAreYouReady);
    connect(cm, &ConnectionManager::timeoutOccured, this, &TableRouter::onTimeoutOccured);
    connect(cm, &ConnectionManager::someoneDeclaredMahjong, this, &TableRouter::onSomeoneDeclaredMahjong);
    connect(cm, &ConnectionManager::playerLeft, this, &TableRouter::onPlayerLeft);
    connect(cm, &ConnectionManager::playerIsReady, this, &TableRouter::onPlayerIsReady);
    connect(cm, &ConnectionManager::furitenChanged, this, &TableRouter::onFuritenChanged);
    connect(cm, &ConnectionManager::activeChanged, this, &TableRouter::onActiveChanged);
    connect(cm, &ConnectionManager::someoneDeclaredMeld, this, &TableRouter::onSomeoneDeclaredMeld);
    // ConnectionManager has two tableInfoUpdate signals, a whole record and a set of changes, so
    // qOverload picks each by its argument list.
    connect(cm, qOverload<const TableInfo&>(&ConnectionManager::tableInfoUpdate), this, &TableRouter::onTableInfo);
    connect(cm, qOverload<qint32, int, const TableInfoUpdates&>(&ConnectionManager::tableInfoUpdate), this,
        &TableRouter::onTableInfoUpdate);
}

TableRouter::~TableRouter() = default;

// Counts an event as routed as soon as an open model exists, even if the handler then finds no
// window to show it on.
TableSink TableRouter::find(qint32 tableId)
{
    const TableSink sink = m_tables(tableId);
    // A sink without a model is returned as a fresh empty one, so callers never receive a stray
    // window without its model.
    if (!sink.model)
        return {};
    ++m_routed;
    return sink;
}

// Logs and counts the drop when find() comes back empty, then returns the empty sink so the
// caller's model check ends the handler.
TableSink TableRouter::open(qint32 tableId, const char* event)
{
    const TableSink sink = find(tableId);
    if (!sink.model)
        dropped(tableId, event);
    return sink;
}

void TableRouter::dropped(qint32 tableId, const char* event)
{
    // Counted before the warning, so eventsDropped() stays exact even when the limiter holds the
    // log line back.
    ++m_dropped;
    // Events still in flight after a leave, unwatch or kick: nothing to show them on.
    m_closedTableWarnings.warn(
        QStringLiteral("%1 for table %2, which is not open: dropped").arg(QLatin1String(event)).arg(tableId));
}

// A ruleset that rulesetFromInt rejects is logged as critical and reported through the
// connection's reportFailure. The caller then skips the update, so the model never holds a table
// it cannot show.
bool TableRouter::checkRuleset(const TableInfo& info, qint32 tableId)
{
    if (rulesetFromInt(info.ruleset))
        return true;
    qCCritical(lcGame) << "table" << tableId << "has ruleset" << info.ruleset << "which the client cannot play";
    m_connection.reportFailure(
        QStringLiteral("Ruleset not supported (%1 at table %2)").arg(info.ruleset).arg(tableId).toStdString());
    return false;
}

// Defaults to active and reads the own player's flag only while the hand is in play and the model
// knows the own player. A watcher, or a table between hands, is therefore reported as active.
void TableRouter::emitActiveFromModel(qint32 tableId, const GameModel& model)
{
    bool active = true;
    if (model.isInPlay()) {
        if (const PlayerData* own = model.ownPlayer())
            active = own->isActive();
    }
    emit tableActiveChanged(tableId, active);
}

// --- the hand's events, to the model -------------------------------------------------

void TableRouter::onGameData(qint32 tableId, qint64 handId, server_game_state::enum_t gameState,
    const std::vector<PlayerData>& players, const TableState& tableState, const WallState& wallState)
{
    // Model first, then the active flag read back from it, then the signal, so gameDataRouted
    // listeners see the snapshot already applied.
    const TableSink table = open(tableId, "game data");
    if (!table.model)
        return;
    table.model->onGameData(handId, gameState, players, tableState, wallState);
    emitActiveFromModel(tableId, *table.model);
    emit gameDataRouted(tableId);
}

void TableRouter::onPrivatePlayerData(qint32 tableId, const PrivatePlayerData& privateData)
{
    // The active flag is taken from the private data itself rather than read back from the model.
    if (const TableSink table = open(tableId, "private player data"); table.model) {
        table.model->onPrivatePlayerData(privateData);
        emit tableActiveChanged(tableId, privateData.active);
    }
}

void TableRouter::onPlayerJoined(qint32 tableId, const PlayerData& player)
{
    if (const TableSink table = open(tableId, "player joined"); table.model) {
        table.model->onPlayerJoined(player);
        emitActiveFromModel(tableId, *table.model);
    }
}

// Uses find() rather than open(), so a leave arriving for a closed table is neither warned about
// nor counted as dropped.
void TableRouter::onPlayerLeft(qint32 tableId, qint32 playerId)
{
    // Also the answer to the own leave, which may come after the table was closed.
    if (const TableSink table = find(tableId); table.model)
        table.model->onPlayerLeft(playerId);
}

void TableRouter::onStartHand(qint32 tableId, qint64 handId, const Seating& seating,
    const round_score_vector& roundScores, bool newRound, const TableState& tableState, const WallState& wallState)
{
    if (const TableSink table = open(tableId, "start hand"); table.model)
        table.model->onStartHand(handId, seating, roundScores, newRound, tableState, wallState);
}

void TableRouter::onTileDiscarded(qint32 tableId, qint32 playerId, tile t)
{
    if (const TableSink table = open(tableId, "discard"); table.model)
        table.model->onTileDiscarded(playerId, t, false);
}

void TableRouter::onRiichiDeclared(qint32 tableId, qint32 playerId, tile t, qint32 scoreInRound)
{
    // The riichi score reaches the model before the discard, and the discard is passed with its
    // riichi flag set; plain discards pass false.
    if (const TableSink table = open(tableId, "riichi"); table.model) {
        table.model->onScoreUpdate(playerId, scoreInRound);
        table.model->onTileDiscarded(playerId, t, true);
    }
}

void TableRouter::onTileClaimed(qint32 tableId, qint32 claimingPlayer)
{
    if (const TableSink table = open(tableId, "claim"); table.model)
        table.model->onTileClaimed(claimingPlayer);
}

void TableRouter::onHiddenTilesFromWall(qint32 tableId, qint32 playerId, qint32 count, bool fromDeadWall)
{
    if (const TableSink table = open(tableId, "hidden draw"); table.model)
        table.model->onHiddenTilesFromWall(playerId, count, fromDeadWall);
}

void TableRouter::onMeldDeclared(qint32 tableId, qint32 playerId, const meld_tuple& m)
{
    if (const TableSink table = open(tableId, "meld"); table.model)
        table.model->onMeldDeclared(playerId, m);
}

void TableRouter::onTilesFromWall(qint32 tableId, const tile_vector& tiles, bool fromDeadWall)
{
    if (const TableSink table = open(tableId, "draw"); table.model)
        table.model->onTilesFromWall(tiles, fromDeadWall);
}

void TableRouter::onPlayerShouldAct(qint32 tableId, const TimeSpan& ts, qint32 playerId)
{
    if (const TableSink table = open(tableId, "player should act"); table.model)
        table.model->onPlayerShouldAct(playerId, ts);
}

void TableRouter::onWaitingFor(
    qint32 tableId, WaitCondition::enum_t condition, const TimeSpan& ts, const std::vector<qint32>& players)
{
    if (const TableSink table = open(tableId, "waiting for"); table.model)
        table.model->onWaitingFor(condition, ts, players);
}

void TableRouter::onWaitingOver(qint32 tableId)
{
    if (const TableSink table = open(tableId, "waiting over"); table.model)
        table.model->onWaitingOver();
}

void TableRouter::onDeclareBonus(qint32 tableId, qint32 playerId, const tile_vector& tiles)
{
    if (const TableSink table = open(tableId, "bonus"); table.model)
        table.model->onDeclareBonus(playerId, tiles);
}

void TableRouter::onHandEnd(qint32 tableId, const EndHand& endHand)
{
    // handEndRouted is emitted only after the model has taken the end of the hand.
    const TableSink table = open(tableId, "hand end");
    if (!table.model)
        return;
    table.model->onHandEnd(endHand);
    emit handEndRouted(tableId);
}

void TableRouter::onAreYouReady(qint32 tableId, const TimeSpan& ts)
{
    if (const TableSink table = open(tableId, "are you ready"); table.model)
        table.model->onAreYouReady(ts);
}

void TableRouter::onPlayerIsReady(qint32 tableId, qint32 playerId)
{
    if (const TableSink table = open(tableId, "player is ready"); table.model)
        table.model->onPlayerIsReady(playerId);
}

void TableRouter::onKanDora(qint32 tableId, tile t)
{
    if (const TableSink table = open(tableId, "kan dora"); table.model)
        table.model->onKanDora(t);
}

void TableRouter::onFuritenChanged(qint32 tableId, bool furiten)
{
    if (const TableSink table = open(tableId, "furiten"); table.model)
        table.model->onFuritenChanged(furiten);
}

void TableRouter::onActiveChanged(qint32 tableId, bool active)
{
    // The flag goes both into the model and out as tableActiveChanged, so the two stay in step.
    if (const TableSink table = open(tableId, "active"); table.model) {
        table.model->onActiveChanged(active);
        emit tableActiveChanged(tableId, active);
    }
}

// --- offers and announcements, to the window -----------------------------------------

void TableRouter::onMeldSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers)
{
    // A sink with a window is taken to have its model too. The last discarder and tile shown
    // beside the offers are read from that model.
    const TableSink table = open(tableId, "meld suggestion");
    if (table.window)
        table.window->showMeldSuggestion(offers, table.model->lastDiscarderId(), table.model->lastDiscardedTile(), ts);
}

void TableRouter::onConcealedMeldSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers)
{
    if (const TableSink table = open(tableId, "concealed meld suggestion"); table.window)
        table.window->showConcealedMeldSuggestion(offers, ts);
}

void TableRouter::onRobTheKongSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers)
{
    if (const TableSink table = open(tableId, "rob the kong suggestion"); table.window)
        table.window->showRobTheKongSuggestion(offers, ts);
}

void TableRouter::onReplacementMeldSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers)
{
    if (const TableSink table = open(tableId, "replacement suggestion"); table.window)
        table.window->showReplacementMeldSuggestion(offers, ts);
}

void TableRouter::onEndOfRound(qint32 tableId, const MonetaryRoundScores& scores)
{
    if (const TableSink table = open(tableId, "end of round"); table.window)
        table.window->showRoundEnd(scores);
}

void TableRouter::onTimeoutOccured(qint32 tableId)
{
    if (const TableSink table = open(tableId, "time-out"); table.window)
        table.window->showTimeout();
}

void TableRouter::onSomeoneDeclaredMahjong(qint32 tableId, qint32 playerId)
{
    // The ruleset comes from the model's table record. A rejected ruleset shows nothing, otherwise
    // isRiichi() selects 2 and every other ruleset 1 as the claim argument.
    const TableSink table = open(tableId, "mahjong");
    if (!table.window)
        return;
    const TableInfo& info = table.model->tableInfo();
    if (!checkRuleset(info, tableId))
        return;
    table.window->showMahjongClaim(playerId, rulesetInfo(info.ruleset).isRiichi() ? 2 : 1);
}

void TableRouter::onSomeoneDeclaredMeld(qint32 tableId, qint32 playerId, meld m, tile)
{
    if (const TableSink table = open(tableId, "meld claim"); table.window)
        table.window->showMeldClaim(playerId, int(m));
}

// --- the lobby's records of the table, to the model ----------------------------------

void TableRouter::onTableInfo(const TableInfo& info)
{
    // Records of the other tables of a subscribed lobby are not the tables' events: no warning.
    const TableSink table = find(info.id);
    // The model check comes first, so a record for a table that is not open is never checked for
    // its ruleset or reported.
    if (table.model && checkRuleset(info, info.id))
        table.model->onTableInfo(info);
}

void TableRouter::onTableInfoUpdate(qint32 tableId, int seated, const TableInfoUpdates& updates)
{
    const TableSink table = find(tableId);
    if (!table.model)
        return;
    // The updates are tried on a copy of the model's record. A throwing update, or one that would
    // leave an unplayable ruleset, is rejected before the model changes; the model then receives
    // the raw updates and seated count, not the copy.
    TableInfo updated = table.model->tableInfo();
    try {
        updated.applyUpdates(updates);
    } catch (const std::exception& e) {
        qCWarning(lcGame) << "table" << tableId << "update could not be applied:" << e.what() << "; dropped";
        return;
    }
    if (checkRuleset(updated, tableId))
        table.model->onTableInfo(seated, updates);
}
