#pragma once

// The table events of a server connection, each taken to the open table it names: the hand's
// events and the lobby's records of the table go to the table's model, the offers to the own
// player and the announcements to its window while it has one. The game controller routes
// its tables through it; whatever follows a table without the controller (the headless bot,
// the model's tests) routes through it too, so that it follows the table as the client does.
// Opening and closing a table (the answers to watch, join and leave, kicks, removals) and the
// tournaments' news stay with the owner of the tables.

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "domain/Tile.h"
#include "game/WarningLimiter.h"

#include <QObject>

#include <functional>
#include <vector>

class ConnectionManager;
class GameModel;
class TableWindow;

// Where the events of one table go. A null model: the table is not open.
struct TableSink {
    GameModel* model = nullptr;
    TableWindow* window = nullptr;
};

class TableRouter : public QObject {
    Q_OBJECT

public:
    // The sink of a table, asked anew for every event.
    using Lookup = std::function<TableSink(qint32 tableId)>;

    // Connects to the connection's table events at once: whoever connects to the same signals
    // later sees the model already changed.
    TableRouter(ConnectionManager& connection, Lookup tables, QObject* parent = nullptr);
    ~TableRouter() override;

    // An event for a table that is not open: logged (held back when they come in floods, as
    // they do after a leave), counted and dropped.
    void dropped(qint32 tableId, const char* event);
    // A ruleset outside those the client knows cannot be shown: the last-resort report, which
    // ends the program. False then.
    bool checkRuleset(const TableInfo& info, qint32 tableId);

    // Events that reached an open table, and those dropped for a table that was not.
    qint64 eventsRouted() const { return m_routed; }
    qint64 eventsDropped() const { return m_dropped; }

signals:
    // The own player's active flag at a table as the router last saw it.
    void tableActiveChanged(qint32 tableId, bool active);
    // A snapshot has reached the table's model.
    void gameDataRouted(qint32 tableId);
    // The end of a hand has reached the table's model.
    void handEndRouted(qint32 tableId);

private:
    // The sink of an open table, else an empty one; find() drops silently, open() as dropped().
    TableSink find(qint32 tableId);
    TableSink open(qint32 tableId, const char* event);
    void emitActiveFromModel(qint32 tableId, const GameModel& model);

    void onGameData(qint32 tableId, qint64 handId, server_game_state::enum_t gameState,
        const std::vector<PlayerData>& players, const TableState& tableState, const WallState& wallState);
    void onPrivatePlayerData(qint32 tableId, const PrivatePlayerData& privateData);
    void onPlayerJoined(qint32 tableId, const PlayerData& player);
    void onPlayerLeft(qint32 tableId, qint32 playerId);
    void onStartHand(qint32 tableId, qint64 handId, const Seating& seating, const round_score_vector& roundScores,
        bool newRound, const TableState& tableState, const WallState& wallState);
    void onTileDiscarded(qint32 tableId, qint32 playerId, tile t);
    void onRiichiDeclared(qint32 tableId, qint32 playerId, tile t, qint32 scoreInRound);
    void onTileClaimed(qint32 tableId, qint32 claimingPlayer);
    void onHiddenTilesFromWall(qint32 tableId, qint32 playerId, qint32 count, bool fromDeadWall);
    void onMeldDeclared(qint32 tableId, qint32 playerId, const meld_tuple& m);
    void onTilesFromWall(qint32 tableId, const tile_vector& tiles, bool fromDeadWall);
    void onMeldSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers);
    void onConcealedMeldSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers);
    void onRobTheKongSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers);
    void onReplacementMeldSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers);
    void onPlayerShouldAct(qint32 tableId, const TimeSpan& ts, qint32 playerId);
    void onWaitingFor(
        qint32 tableId, WaitCondition::enum_t condition, const TimeSpan& ts, const std::vector<qint32>& players);
    void onWaitingOver(qint32 tableId);
    void onDeclareBonus(qint32 tableId, qint32 playerId, const tile_vector& tiles);
    void onHandEnd(qint32 tableId, const EndHand& endHand);
    void onAreYouReady(qint32 tableId, const TimeSpan& ts);
    void onEndOfRound(qint32 tableId, const MonetaryRoundScores& scores);
    void onTimeoutOccured(qint32 tableId);
    void onSomeoneDeclaredMahjong(qint32 tableId, qint32 playerId);
    void onPlayerIsReady(qint32 tableId, qint32 playerId);
    void onSomeoneDeclaredMeld(qint32 tableId, qint32 playerId, meld m, tile t);
    void onKanDora(qint32 tableId, tile t);
    void onFuritenChanged(qint32 tableId, bool furiten);
    void onActiveChanged(qint32 tableId, bool active);
    void onTableInfo(const TableInfo& info);
    void onTableInfoUpdate(qint32 tableId, int seated, const TableInfoUpdates& updates);

    ConnectionManager& m_connection;
    Lookup m_tables;
    WarningLimiter m_closedTableWarnings;
    qint64 m_routed = 0;
    qint64 m_dropped = 0;
};
