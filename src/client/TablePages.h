#pragma once

// The pages of the open tables in the main window: joining and watching from the lobby, the
// rejoin questions after a login, a page and a selector button per table window, switching
// between them and the lobby, and the refusals' boxes. Each request waits under the wait
// cursor until an answer of its own: its table's, or for a quick join the server's.

#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "game/UsageReason.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <set>

class ConnectionManager;
class GameController;
class LobbyController;
class LocalizationDb;
class QStackedWidget;
class QWidget;
class TableSelector;
class TableWindow;
class TournamentLobby;
class UrlHandler;
class WaitCursorGuard;

class TablePages : public QObject {
    Q_OBJECT
public:
    // What the pages work with; none owned. window parents the boxes; stack takes the table
    // windows beside the lobby.
    struct Parts {
        ConnectionManager* connection = nullptr;
        GameController* games = nullptr;
        LobbyController* lobby = nullptr;
        LocalizationDb* tableNames = nullptr;
        TournamentLobby* tournaments = nullptr;
        TableSelector* selector = nullptr;
        QStackedWidget* stack = nullptr;
        UrlHandler* urls = nullptr;
        WaitCursorGuard* waitCursor = nullptr;
        QWidget* window = nullptr;
    };
    explicit TablePages(const Parts& parts, QObject* parent = nullptr);

    // The text of a join refusal; empty for a reason without one.
    static QString joinFailedText(int reason);
    // True while the shown table wants the player: a game on, or a seat taken.
    bool isBusyAtActiveTable() const;

signals:
    // The lobby is to show instead of a table.
    void lobbyWanted();
    // A table's page is about to show.
    void showingTable(qint32 tableId);
    void tableWatched(qint32 tableId);
    // The player menu of a table window.
    void userMenuRequested(const QString& playerName, QPoint pos);

public slots:
    void joinTable(qint32 tableId, bool previouslySeated = false);
    void watchTable(qint32 tableId);
    void showTable(qint32 tableId);
    void onTableClicked(int tableId);
    void onQuickJoinTable(const QString& tablePath);
    void onWaitingList(int seq);
    void onFilterJoinFailed();
    void onJoinSuccessful(qint32 tableId);
    void onWatchSuccessful(qint32 tableId);
    void onJoinFailed(qint32 tableId, join_failed_reason::enum_t reason);
    void onWatchTableFailed(qint32 tableId, const QString& reason);
    void onUnwatchTableFailed(qint32 tableId);
    void onAlreadySeated(qint32 tableId);
    void onTableUnavailableError(qint32 tableId, UsageReason reason);
    void previouslySeated(qint32 tableId, qint32 seat, qint32 tournamentId);
    void previouslyWatching(qint32 tableId);
    void onTableInfoUpdate(const TableInfo& ti);
    void onTableViewCreated(qint32 tableId, TableWindow* window);
    void onTableViewDestroyed(qint32 tableId);
    void onTableViewAboutToBeDestroyed(qint32 tableId);
    void onRegularTableJoined(qint32 tableId);
    void onTableWatched(qint32 tableId, bool fromLobby);
    void onTournamentTableJoined(qint32 tournamentId, qint32 tableId, int reason);
    void onGameData(qint32 tableId);

private:
    QString tableNameOrId(qint32 tableId) const;
    // A join answer ends the wait of its table, or else the quick join's.
    void endTableWait(qint32 tableId);
    void showQuickJoinFailed();

    Parts m_parts;
    std::set<qint32> m_previouslySeatedTables;
    std::set<qint32> m_previouslyWatchedTables;
};
