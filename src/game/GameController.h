#pragma once

// The one object through which the client follows its open tables: a model per table, and
// a window while the table is shown; every table event of the server connection goes to
// the table it names (through the table router), and the windows' requests go back to the
// server.

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "domain/Tile.h"
#include "domain/TournamentInfo.h"
#include "game/UsageReason.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ConnectionManager;
class GameModel;
class PlayerPictures;
class TableLobby;
class TableRouter;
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

    // Who the client plays as, read from its one writer (the session) at each use: 0 and no
    // name until readers are given.
    void setOwnPlayer(std::function<qint32()> id, std::function<QString()> name)
    {
        m_ownPlayerId = std::move(id);
        m_ownName = std::move(name);
    }
    qint32 playerId() const { return m_ownPlayerId ? m_ownPlayerId() : 0; }
    QString playerName() const { return m_ownName ? m_ownName() : QString(); }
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

    // The table events that may close the table; the router takes the others.
    void onKickPlayer(qint32 tableId, kick_reason::enum_t reason);
    void onTableRemoved(qint32 tableId);
    // A player's new picture, to every window.
    void playerPictureUpdate(qint32 playerId);

    // Tournaments.
    void onTournamentSeated(qint32 tournamentId, qint32 tableId, int reason = 0);
    void tournamentPickedUp(qint32 tournamentId, qint32 tableId, bool keepWatching);
    void endOfTournamentRound(qint32 tournamentId, qint32 tableId, bool lastRound, const TournamentRoundScores& scores);
    void tournamentRankings(qint32 tournamentId, const TournamentRankings& rankings);
    void onTournamentScoreDialogClosed(qint32 tournamentId, qint32 tableId, bool lastRound);
    void onTournamentAdded(const TournamentInfo& info);
    void onTournamentUpdate(qint32 tournamentId, const TournamentInfoUpdates& updates);

    // A lobby record: a tournament seat may wait for it (the router gives it to an open table).
    void onTableInfo(const TableInfo& info);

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

    // The entry of an open table; for any other the event is dropped as the router drops one.
    TableEntry* openEntry(qint32 tableId, const char* event);
    bool isAvailable(qint32 tableId) const;
    // False when the table could not be opened (no lobby record, or a ruleset the client
    // cannot play, which ends the program).
    bool openTable(qint32 tableId, qint32 tournamentId);
    bool createModel(qint32 tableId);
    void createTableView(qint32 tableId);
    void destroyTableView(qint32 tableId);
    void destroyModel(qint32 tableId);
    void joinTournamentTable(qint32 tableId, TournamentSeat& seat);

    std::map<qint32, TableEntry> m_tables;
    std::function<qint32()> m_ownPlayerId;
    std::function<QString()> m_ownName;
    bool m_compactLayout = false;
    ConnectionManager* m_connection;
    PlayerPictures* m_pictures;
    TableLobby* m_tableModel = nullptr;
    TournamentLobby* m_tournaments;
    TableWindowFactory* m_windows;
    std::map<qint32, TournamentSeat> m_tournamentSeats;
    std::map<qint32, qint32> m_pendingTournamentJoins;
    QWidget* m_parentWidget;
    // Takes the table events of the connection to the open tables; a child of the controller.
    TableRouter* m_router = nullptr;
};
