#pragma once

// What the client knows of one open table, kept from the server's game events.

#include "domain/GameTypes.h"
#include "domain/RulesetInfo.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "domain/Tile.h"
#include "domain/TournamentInfo.h"
#include "server/TableEvent.h"
#include "table/WarningLimiter.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

// The seat a claimed tile came from, seen from the meld's owner: 0 the player before him in
// turn order, 1 the one opposite, 2 the one after him. The owner himself gives -1.
int claimSlotOf(int ownerWind, int giverWind);

// Where the claimed tile sits in the meld: claimed tile minus the meld's first tile. A chow
// takes 0-2, a pong or kong 0; anything else gives -1.
int claimedOffsetOf(int meldType, tile claimed, tile meldTile);

// One table: players, hands as far as they are visible, wall counters, the last discard, whose
// turn it is, and the logged-in player's own state there. The table router feeds it the
// connection's game events one at a time (apply(), table id already stripped), the owner of
// the table its own news through the slots; the model never talks to the server. Its window
// follows it alone: every change, and the offers and announcements the server makes to the
// table, leave it as a signal. Nothing throws: an event the model cannot apply (unknown
// player, a tile the own hand lacks) is logged as a rate-limited warning and the smallest part
// of it is dropped.
class GameModel : public QObject {
    Q_OBJECT
public:
    // The logged-in player's state at this table; in play from SEAT_OFFERED to SCORING.
    enum player_state_t : int {
        NO_PLAYER_STATE = 0,
        WATCHING = 1,
        SEAT_OFFERED = 2,
        WAITING = 3,
        PLAYING = 4,
        SCORING = 5,
        KICKED = 6,
    };
    Q_ENUM(player_state_t)

    // The model's own game state (gameState()).
    enum GameState : int {
        NothingKnown = 0,
        WaitingForFirstHand = 1,
        HandInPlay = 2,
        HandEnded = 3,
        TournamentRoundEnded = 4,
        TableRemoved = 5,
    };

    // What became of the last discard (lastDiscardState()).
    enum LastDiscardState : int {
        Discarded = 0,
        Claimed = 1,
        TakenIntoMeld = 2,
    };

    GameModel(qint32 tableId, const TableInfo& tableInfo, qint32 ownPlayerId, const QString& ownName,
        QObject* parent = nullptr);
    ~GameModel() override;

    // A state's name for the log, "<undefined>" outside 0-6.
    static QString playerStateName(int state);

    // --- the table ---
    qint32 tableId() const { return m_tableId; }
    const TableInfo& tableInfo() const { return m_tableInfo; }
    const TournamentInfo& tournamentInfo() const { return m_tournamentInfo; }
    int gameState() const { return m_gameState; }
    bool isGameInProgress() const { return m_gameInProgress; }
    bool isHandInPlay() const { return m_gameState == HandInPlay; }
    qint64 handId() const { return m_handId; }
    // The first player of the last table state (the side bar counts East from him); -1 before.
    qint32 headPlayerId() const { return m_headPlayerId; }
    int prevalentWind() const { return m_prevalentWind; }
    bool isJoinable() const { return m_joinable; }

    // --- the own player ---
    qint32 ownPlayerId() const { return m_ownPlayerId; }
    const QString& ownName() const { return m_ownName; }
    player_state_t playerState() const { return m_playerState; }
    bool isInPlay() const;
    bool isWatchingFromLobby() const { return m_watchingFromLobby; }
    kick_reason::enum_t kickReason() const { return m_kickReason; }
    // A join succeeded and the next snapshot has not come yet.
    bool isJoined() const { return m_joined; }

    // --- players ---
    const std::map<qint32, PlayerData>& players() const { return m_players; }
    // The record of a player, or null.
    const PlayerData* findPlayer(qint32 playerId) const;
    const PlayerData* ownPlayer() const { return findPlayer(m_ownPlayerId); }
    bool isSeated(qint32 playerId) const;
    bool isOwnPlayerSeated() const { return isSeated(m_ownPlayerId); }
    // The first player (in id order) with this seat wind, or null.
    const PlayerData* playerByWind(int wind) const;
    std::vector<qint32> seatedPlayerIds() const;
    // Seats minus ready players.
    int seatsRemaining() const;
    // Players who left during the hand; they go when it ends.
    const std::set<qint32>& delayedRemovals() const { return m_delayedRemovals; }

    // --- the wall and the sticks ---
    int liveTiles() const { return m_liveTiles; }
    int deadWallTiles() const { return m_deadWallTiles; }
    int deadWallPosition() const { return m_deadWallPosition; }
    int deadWallTilesDealt() const { return m_deadWallTilesDealt; }
    const tile_vector& doraTiles() const { return m_doraTiles; }
    // Sticks from earlier hands plus one for each player who declared riichi in this hand.
    int riichiSticks() const;
    int tableRiichiSticks() const { return m_tableRiichiSticks; }
    int counterSticks() const { return m_counterSticks; }

    // --- the last discard and the turn ---
    qint32 lastDiscarderId() const { return m_lastDiscarderId; }
    tile lastDiscardedTile() const { return m_lastDiscardedTile; }
    int lastDiscardState() const { return m_lastDiscardState; }
    // (player, time window) of whoever must act while a hand is in play, else (-1, null span).
    std::pair<qint32, TimeSpan> currentActor() const;
    qint32 actingPlayer() const { return m_actingPlayer; }
    const TimeSpan& actTimeSpan() const { return m_actTimeSpan; }

    // Warnings the model has raised so far (logged or rate-limited away); 0 for a server that
    // never contradicts itself.
    qint64 warningCount() const { return m_warnings.total(); }

    // Set by the controller right after a successful join: the next snapshot decides the own
    // player's state.
    void setJoined();

    // One game event of the connection, applied and told as the signals of what changed.
    void apply(const TableEvent& event);

public slots:
    void onPlayerJoined(PlayerData player);
    void onPlayerLeft(qint32 playerId);
    void onStartHand(qint64 handId, Seating seating, round_score_vector roundScores, bool newRound,
        TableState tableState, WallState wallState);
    void onScoreUpdate(qint32 playerId, qint32 score_in_round);
    void onTileClaimed(qint32 claimedBy);
    void onTileDiscarded(qint32 playerId, tile t, bool riichiDiscard);
    void onHiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall);
    void onMeldDeclared(qint32 playerId, meld_tuple m);
    void onTilesFromWall(tile_vector tiles, bool fromDeadWall);
    void onDeclareBonus(qint32 playerId, tile_vector tiles);
    void onPlayerShouldAct(qint32 playerId, TimeSpan ts);
    void onWaitingFor(WaitCondition::enum_t condition, TimeSpan ts, std::vector<qint32> players);
    void onWaitingOver();
    void onPrivatePlayerData(PrivatePlayerData privateData);
    void onKanDora(tile t);
    void onFuritenChanged(bool furiten);
    void onActiveChanged(bool active);
    void onHandEnd(EndHand endHand);
    void onEndOfTournamentRound(bool lastRound, TournamentRoundScores scores);
    void onTournamentRankings(TournamentRankings rankings);
    void onTableInfo(TableInfo ti);
    void onTableInfoUpdate(int seated, TableInfoUpdates updates);
    void onTournamentInfo(TournamentInfo ti);
    // The server's snapshot: rebuilds the whole table.
    void onGameData(qint64 handId, server_game_state::enum_t gameState, std::vector<PlayerData> players,
        TableState tableState, WallState wallState);
    void onAreYouReady(TimeSpan ts);
    void onWatching(bool fromLobby);
    void onWatchingFromLobby();
    void onPlayerIsReady(qint32 playerId);
    void onPlayerKicked(kick_reason::enum_t reason);
    void onTableRemoved();

signals:
    void modelReset();
    void gameStateChanged();
    void playerJoined(PlayerData player);
    void playerLeft(qint32 playerId);
    void startHand(bool newRound);
    void tileClaimed(qint32 discardPlayer, qint32 claimingPlayer);
    void tileDiscarded(qint32 playerId, tile t, bool riichiDiscard);
    void hiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall);
    void meldDeclared(qint32 playerId, meld_tuple m);
    void tilesFromWall(qint32 playerId, tile_vector tiles, bool fromDeadWall);
    void bonusDeclared(qint32 playerId, tile_vector tiles);
    void playerShouldAct(qint32 playerId, TimeSpan ts);
    void waitingFor(WaitCondition::enum_t condition, TimeSpan ts, std::vector<qint32> players);
    void waitingOver();
    void privatePlayerData(PrivatePlayerData privateData);
    void kanDora(tile t);
    void furitenChanged(bool furiten);
    void activeChanged(bool active);
    // After the table record changed, and at every snapshot. Named apart from the tableInfo()
    // accessor so that connecting needs no overload cast.
    void tableInfoChanged(TableInfo tableInfo);
    // After the tournament record changed, and at every snapshot.
    void tournamentInfoChanged(TournamentInfo tournamentInfo);
    void handEnd(EndHand endHand);
    void endOfTournamentRound(bool lastRound, TournamentRoundScores scores);
    void tournamentRankings(TournamentRankings rankings);
    // A watched tournament table's round has ended.
    void tournamentRoundEnded(qint32 tableId);
    // `seated` is true when a seat is offered (SEAT_OFFERED).
    void areYouReady(TimeSpan ts, bool seated);
    void playerIsReady(qint32 playerId);
    void playerStateChanged(GameModel::player_state_t playerState);
    void wallStateChanged();
    void seatsRemainingChanged(int seats);
    void joinableChanged(bool joinable);
    // Once per player when he is first counted as seated.
    void playerSeated(qint32 playerId, qint32 tableId, bool fromGameData);
    void playerUnseated(qint32 playerId, qint32 tableId);

    // Offers to the own player; a meld offer names the discard it claims.
    void meldSuggestion(meld_offer_vector offers, qint32 discarderId, tile discard, TimeSpan timeout);
    void concealedMeldSuggestion(meld_offer_vector offers, TimeSpan timeout);
    void robTheKongSuggestion(meld_offer_vector offers, TimeSpan timeout);
    void replacementMeldSuggestion(meld_offer_vector offers, TimeSpan timeout);
    // Announcements: the round's money result, a time-out, another player's claims.
    void roundEnded(MonetaryRoundScores scores);
    void timeoutOccurred();
    // style 2: the riichi picture, 1 the others.
    void mahjongClaimed(qint32 playerId, int style);
    // kind: the meld type (1 chow, 2 pong, 8 kong).
    void meldClaimed(qint32 playerId, int kind);

private:
    // One overload per event; an event without one does not compile.
    void applyEvent(const table_event::StartHand& e);
    void applyEvent(const table_event::GameData& e);
    void applyEvent(const table_event::PrivateData& e);
    void applyEvent(const table_event::TileDiscarded& e);
    void applyEvent(const table_event::RiichiDeclared& e);
    void applyEvent(const table_event::TileClaimed& e);
    void applyEvent(const table_event::HiddenTilesFromWall& e);
    void applyEvent(const table_event::MeldDeclared& e);
    void applyEvent(const table_event::TilesFromWall& e);
    void applyEvent(const table_event::MeldSuggestion& e);
    void applyEvent(const table_event::ConcealedMeldSuggestion& e);
    void applyEvent(const table_event::RobTheKongSuggestion& e);
    void applyEvent(const table_event::ReplacementMeldSuggestion& e);
    void applyEvent(const table_event::PlayerShouldAct& e);
    void applyEvent(const table_event::WaitingFor& e);
    void applyEvent(const table_event::WaitingOver& e);
    void applyEvent(const table_event::DeclareBonus& e);
    void applyEvent(const table_event::HandEnd& e);
    void applyEvent(const table_event::AreYouReady& e);
    void applyEvent(const table_event::EndOfRound& e);
    void applyEvent(const table_event::TimeoutOccurred& e);
    void applyEvent(const table_event::MahjongDeclared& e);
    void applyEvent(const table_event::PlayerIsReady& e);
    void applyEvent(const table_event::MeldClaimed& e);
    void applyEvent(const table_event::KanDora& e);
    void applyEvent(const table_event::Furiten& e);
    void applyEvent(const table_event::Active& e);

    void reset();
    void addPlayer(const PlayerData& player);
    void setPlayerState(player_state_t state);
    void setGameState(int value);
    void setWallState(int live, int dead, int position, int dealt, const tile_vector& dora);
    void updateJoinable();
    // Removes the players who left during the hand, announcing each.
    void flushDelayedRemovals();
    // The record, or null with a warning naming `what`.
    PlayerData* knownPlayer(qint32 playerId, const char* what);
    // Takes `tiles` out of the own hand; a tile it lacks is skipped with a warning.
    void removeOwnTiles(PlayerData& own, const tile_vector& tiles, const char* what);
    // The own record's count follows its tiles.
    static void syncOwnCount(PlayerData& own);
    void lowerCount(PlayerData& p, int by, const char* what);
    void takeFromWall(int count, bool fromDeadWall);
    // A snapshot meld's claim slot: kept when -1..2, converted from another listed player's id.
    meld_tuple_vector snapshotMelds(const PlayerData& owner, const std::vector<PlayerData>& listed);
    void warn(const QString& text);

    std::map<qint32, PlayerData> m_players;
    qint32 m_tableId;
    qint32 m_ownPlayerId;
    QString m_ownName;
    qint32 m_headPlayerId = -1;
    int m_prevalentWind = EAST;
    int m_liveTiles = 0;
    int m_deadWallTiles = 0;
    int m_deadWallPosition = 4;
    int m_deadWallTilesDealt = 0;
    tile_vector m_doraTiles;
    qint64 m_handId = -1;
    qint32 m_lastDiscarderId = -1;
    tile m_lastDiscardedTile { 0 };
    int m_lastDiscardState = Discarded;
    TableInfo m_tableInfo;
    TournamentInfo m_tournamentInfo;
    int m_gameState = NothingKnown;
    bool m_gameInProgress = false;
    player_state_t m_playerState = NO_PLAYER_STATE;
    qint32 m_actingPlayer = -1;
    TimeSpan m_actTimeSpan;
    std::set<qint32> m_delayedRemovals;
    bool m_joinable = false;
    bool m_watchingFromLobby = false;
    kick_reason::enum_t m_kickReason {};
    bool m_joined = false;
    int m_tableRiichiSticks = 0;
    int m_counterSticks = 0;
    WarningLimiter m_warnings;
};
