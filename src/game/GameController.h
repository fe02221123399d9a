#pragma once

// The one object through which the client follows its open tables: a model per table, and
// a window while the table is shown; every table event of the server connection goes to
// the table it names, and the windows' requests go back to the server.

#include "game/UsageReason.h"
#include "game/WarningLimiter.h"
#include "server/GameTypes.h"
#include "server/ServerTypes.h"
#include "server/TableInfo.h"
#include "server/Tile.h"
#include "server/TournamentInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class ConnectionManager;
class GameModel;
class PlayerPictures;
class TableLobby;
class TableWindow;
class TableWindowFactory;
class TournamentLobby;
class QWidget;

class GameController : public QObject {
    Q_OBJECT

public:
    // Where a tournament seat stands: the lobby does not know the table yet, the table is
    // known and the join waits for the tournament, the join has been sent.
    enum SeatState { SeatTableUnknown = 0, SeatWaitsForTournament = 1, SeatJoinSent = 2 };

    // None of the services is owned. parent is the window the tables are shown in: each
    // table window is made for it, without a Qt parent.
    GameController(ConnectionManager* connection, PlayerPictures* pictures, TournamentLobby* tournaments,
        TableWindowFactory* windows, QWidget* parent = nullptr);
    // Closes what is still open, without signals.
    ~GameController() override;

    void setPlayerId(qint32 playerId) { m_ownPlayerId = playerId; }
    qint32 playerId() const { return m_ownPlayerId; }
    void setPlayerName(const QString& name) { m_ownName = name; }
    const QString& playerName() const { return m_ownName; }
    // The lobby's table store; until it is set no table is available.
    void setTableModel(TableLobby* tables) { m_tableModel = tables; }
    bool isCompactLayout() const { return m_compactLayout; }

    bool hasTable(qint32 tableId) const;
    // The model of an open table, null for any other.
    GameModel* model(qint32 tableId) const;
    // The window of an open table, made anew when the table has none (the own hand is then
    // fed again so that the new window shows it); null for a table that is not open.
    TableWindow* tableView(qint32 tableId);
    // The window as it is, null when the table has none.
    TableWindow* existingTableView(qint32 tableId) const;
    // The lobby knows the table, and the tournament lobby its tournament for a tournament table.
    bool canJoinTable(qint32 tableId) const;

    // Tournament seating as it stands (for the main window and tests).
    std::optional<SeatState> tournamentSeatState(qint32 tableId) const;
    std::optional<qint32> pendingTournamentJoin(qint32 tournamentId) const;
    bool keepsWatching(qint32 tableId) const;

    // The lobby path under which a tournament's tables are listed.
    static QString tournamentLobbyPath(qint32 tournamentId);

signals:
    // A window's activity; activity true with a null span when the window cleared its time-out.
    void tableActivity(qint32 tableId, bool activity, TimeSpan ts);
    // The own player's active flag at a table as the controller last saw it.
    void tableActiveChanged(qint32 tableId, bool active);
    void tableViewCreated(qint32 tableId, TableWindow* window);
    void tableViewAboutToBeDestroyed(qint32 tableId);
    void tableViewDestroyed(qint32 tableId);
    void gameModelCreated(GameModel* model);
    void gameModelAboutToBeDestroyed(GameModel* model);
    void tableWatched(qint32 tableId, bool fromLobby);
    void regularTableJoined(qint32 tableId);
    void tournamentTableJoined(qint32 tournamentId, qint32 tableId, int reason);
    void tournamentScoreDialogClosed(qint32 tournamentId, qint32 tableId, bool lastRound);
    void invitePlayers(qint32 tableId, std::vector<qint32> invitees);
    // A joined or watched table the lobby does not know (or whose tournament it does not know).
    void tableUnavailableError(qint32 tableId, UsageReason reason);
    void depositFunds();

public slots:
    void setCompactTableLayout(bool compactLayout);

    // Answers to the own requests.
    void watchSuccessful(qint32 tableId);
    void unwatchSuccessful(qint32 tableId);
    void onJoinSuccessful(qint32 tableId);
    void onJoinFailed(qint32 tableId);
    void leaveSuccessful(qint32 tableId);
    void leaveFailed(qint32 tableId, const QString& reason);

    // Table events, routed to the table's model or window.
    void onGameData(qint32 tableId, qint64 handId, server_game_state::enum_t gameState,
        const std::vector<PlayerData>& players, const TableState& tableState, const WallState& wallState);
    void onPrivatePlayerData(qint32 tableId, const PrivatePlayerData& privateData);
    void playerJoined(qint32 tableId, const PlayerData& player);
    void onPlayerLeft(qint32 tableId, qint32 playerId);
    void startHand(qint32 tableId, qint64 handId, const Seating& seating, const round_score_vector& roundScores,
        bool newRound, const TableState& tableState, const WallState& wallState);
    void tileDiscarded(qint32 tableId, qint32 playerId, tile t);
    void riichiDeclared(qint32 tableId, qint32 playerId, tile t, qint32 scoreInRound);
    void tileClaimed(qint32 tableId, qint32 claimingPlayer);
    void hiddenTilesFromWall(qint32 tableId, qint32 playerId, qint32 count, bool fromDeadWall);
    void meldDeclared(qint32 tableId, qint32 playerId, const meld_tuple& m);
    void tilesFromWall(qint32 tableId, const tile_vector& tiles, bool fromDeadWall);
    void meldSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers);
    void concealedMeldSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers);
    void robTheKongSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers);
    void replacementMeldSuggestion(qint32 tableId, const TimeSpan& ts, const meld_offer_vector& offers);
    void playerShouldAct(qint32 tableId, const TimeSpan& ts, qint32 playerId);
    void waitingFor(
        qint32 tableId, WaitCondition::enum_t condition, const TimeSpan& ts, const std::vector<qint32>& players);
    void waitingOver(qint32 tableId);
    void declareBonus(qint32 tableId, qint32 playerId, const tile_vector& tiles);
    void handEnd(qint32 tableId, const EndHand& endHand);
    void areYouReady(qint32 tableId, const TimeSpan& ts);
    void endOfRound(qint32 tableId, const MonetaryRoundScores& scores);
    void timeoutOccured(qint32 tableId);
    void onKickPlayer(qint32 tableId, kick_reason::enum_t reason);
    void onTableRemoved(qint32 tableId);
    void someoneDeclaredMahjong(qint32 tableId, qint32 playerId);
    void playerPictureUpdate(qint32 playerId);
    void playerIsReady(qint32 tableId, qint32 playerId);
    void someoneDeclaredMeld(qint32 tableId, qint32 playerId, meld m, tile t);
    void kanDora(qint32 tableId, tile t);
    void furitenChanged(qint32 tableId, bool furiten);
    void activeChanged(qint32 tableId, bool active);

    // Tournaments.
    void onTournamentSeated(qint32 tournamentId, qint32 tableId, int reason = 0);
    void tournamentPickedUp(qint32 tournamentId, qint32 tableId, bool keepWatching);
    void endOfTournamentRound(qint32 tournamentId, qint32 tableId, bool lastRound, const TournamentRoundScores& scores);
    void tournamentRankings(qint32 tournamentId, const TournamentRankings& rankings);
    void onTournamentScoreDialogClosed(qint32 tournamentId, qint32 tableId, bool lastRound);
    void onTournamentAdded(const TournamentInfo& info);
    void onTournamentUpdate(qint32 tournamentId, const TournamentInfoUpdates& updates);

    // Lobby records of tables.
    void onTableInfo(const TableInfo& info);
    void onTableInfoUpdate(qint32 tableId, int seated, const TableInfoUpdates& updates);

    // Opening and closing.
    void onInPlayLeave(qint32 tableId);
    void createTable(qint32 tableId, qint32 tournamentId = -1);
    void destroyTable(qint32 tableId);

    // The windows' requests.
    void onLeave(qint32 tableId);
    void onReactivate(qint32 tableId);
    void onJoin(qint32 tableId);
    void onReady(qint32 tableId);
    void onPlayerAdded(qint32 tableId, qint32 playerId);
    void onTournamentRoundEnded(qint32 tableId);
    void onKickedConfirmed(qint32 tableId);
    void onTableRemovedConfirmed(qint32 tableId);
    void onDepositFunds();
    void onQueryPlayersOnline(qint32 tableId, int maxPlayers, const std::vector<qint32>& exclude);

private:
    struct TableEntry {
        std::unique_ptr<GameModel> model;
        QPointer<TableWindow> window;
        bool keepWatching = false;
    };
    struct TournamentSeat {
        qint32 tournamentId = -1;
        SeatState state = SeatTableUnknown;
        int reason = 0;
    };

    // The entry of an open table; for any other the event is logged (held back when they
    // come in floods) and dropped.
    TableEntry* openEntry(qint32 tableId, const char* event);
    bool isAvailable(qint32 tableId) const;
    // False when the table could not be opened (no lobby record, or a ruleset the client
    // cannot play, which ends the program).
    bool openTable(qint32 tableId, qint32 tournamentId);
    bool createModel(qint32 tableId);
    void createTableView(qint32 tableId);
    void destroyTableView(qint32 tableId);
    void destroyModel(qint32 tableId);
    // A ruleset outside those the client knows cannot be shown: the last-resort report,
    // which ends the program. False then.
    bool checkRuleset(const TableInfo& info, qint32 tableId);
    void emitActiveFromModel(qint32 tableId, const GameModel& model);
    void joinTournamentTable(qint32 tableId, TournamentSeat& seat);

    std::map<qint32, TableEntry> m_tables;
    qint32 m_ownPlayerId = 0;
    QString m_ownName;
    bool m_compactLayout = false;
    ConnectionManager* m_connection;
    PlayerPictures* m_pictures;
    TableLobby* m_tableModel = nullptr;
    TournamentLobby* m_tournaments;
    TableWindowFactory* m_windows;
    std::map<qint32, TournamentSeat> m_tournamentSeats;
    std::map<qint32, qint32> m_pendingTournamentJoins;
    QWidget* m_parentWidget;
    // Events for tables that are not open come in floods after a leave.
    WarningLimiter m_closedTableWarnings;
};
