/*
 * Holds one table's identity: its id, the own player's id and name, and the table info. Every
 * query returns an empty or negative result: no player, not seated, not in play, zero counts, and
 * -1 for slots, offsets and the current actor. Every event handler has an empty body, so none of
 * the incoming game events changes what the queries report. Warnings are logged under lcGame.
 */
#include "game/GameModel.h"

#include "game/GameLog.h"

// Returns -1 for any seats given; claimedOffsetOf likewise returns -1 for any seat and tiles.
int claimSlotOf(int, int)
{
    return -1;
}
int claimedOffsetOf(int, tile, tile)
{
    return -1;
}

// Keeps the ids, the own name and the table info; m_warnings logs to lcGame.
GameModel::GameModel(
    qint32 tableId, const TableInfo& tableInfo, qint32 ownPlayerId, const QString& ownName, QObject* parent)
    : QObject(parent)
    , m_tableId(tableId)
    , m_ownPlayerId(ownPlayerId)
    , m_ownName(ownName)
    , m_tableInfo(tableInfo)
    , m_warnings(lcGame)
{
}
GameModel::~GameModel() = default;
QString GameModel::playerStateName(int)
{
    return {};
}
bool GameModel::isInPlay() const
{
    return false;
}
const PlayerData* GameModel::findPlayer(qint32) const
{
    return nullptr;
}
bool GameModel::isSeated(qint32) const
{
    return false;
}
const PlayerData* GameModel::playerByWind(int) const
{
    return nullptr;
}
std::vector<qint32> GameModel::seatedPlayerIds() const
{
    return {};
}
int GameModel::seatsRemaining() const
{
    return 0;
}
int GameModel::riichiSticks() const
{
    return 0;
}
// The actor id -1 with an empty time span means no player is currently due to act.
std::pair<qint32, TimeSpan> GameModel::currentActor() const
{
    return { -1, {} };
}
// None of these handlers reads its arguments or changes any state.
void GameModel::setJoined() { }
void GameModel::onPlayerJoined(PlayerData) { }
void GameModel::onPlayerLeft(qint32) { }
void GameModel::onStartHand(qint64, Seating, round_score_vector, bool, TableState, WallState) { }
void GameModel::onScoreUpdate(qint32, qint32) { }
void GameModel::onTileClaimed(qint32) { }
void GameModel::onTileDiscarded(qint32, tile, bool) { }
void GameModel::onHiddenTilesFromWall(qint32, qint32, bool) { }
void GameModel::onMeldDeclared(qint32, meld_tuple) { }
void GameModel::onTilesFromWall(tile_vector, bool) { }
void GameModel::onDeclareBonus(qint32, tile_vector) { }
void GameModel::onPlayerShouldAct(qint32, TimeSpan) { }
void GameModel::onWaitingFor(WaitCondition::enum_t, TimeSpan, std::vector<qint32>) { }
void GameModel::onWaitingOver() { }
void GameModel::onPrivatePlayerData(PrivatePlayerData) { }
void GameModel::onKanDora(tile) { }
void GameModel::onFuritenChanged(bool) { }
void GameModel::onActiveChanged(bool) { }
void GameModel::onHandEnd(EndHand) { }
void GameModel::onEndOfTournamentRound(bool, TournamentRoundScores) { }
void GameModel::onTournamentRankings(TournamentRankings) { }
void GameModel::onTableInfo(TableInfo) { }
void GameModel::onTableInfo(int, TableInfoUpdates) { }
void GameModel::onTournamentInfo(TournamentInfo) { }
void GameModel::onGameData(qint64, server_game_state::enum_t, std::vector<PlayerData>, TableState, WallState) { }
void GameModel::onAreYouReady(TimeSpan) { }
void GameModel::onWatching(bool) { }
void GameModel::onWatching() { }
void GameModel::onPlayerIsReady(qint32) { }
void GameModel::onPlayerKicked(kick_reason::enum_t) { }
void GameModel::onTableRemoved() { }
