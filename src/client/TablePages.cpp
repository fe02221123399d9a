/*
 * Keeps the main window's table pages in step with the server and the game controller. joinTable
 * and watchTable push a wait for their table and send the request; the connection's answers pop
 * that wait and show boxes for refusals. Game-controller signals add each table window to the
 * stack and the selector, switch to it, and back to the lobby before it goes. Tables reported at
 * login are remembered in two sets until their table info arrives, which asks whether to rejoin or
 * keep watching.
 */
#include "client/TablePages.h"

#include "client/ClientLog.h"
#include "client/WaitCursorGuard.h"
#include "game/GameController.h"
#include "game/TableWindow.h"
#include "game/TournamentLobby.h"
#include "lobby/LobbyController.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "lobby/TableSelector.h"
#include "server/ConnectionManager.h"
#include "table/GameModel.h"
#include "ui/ModelessMsgBox.h"
#include "web/UrlHandler.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStackedWidget>

// The texts keep the main window's translation context, where they were first written.

TablePages::TablePages(const Parts& parts, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
{
    // The server's answers to join, watch and quick-join requests, and the login's seated and
    // watching notices.
    ConnectionManager* cm = m_parts.connection;
    connect(cm, &ConnectionManager::joinSuccessful, this, &TablePages::onJoinSuccessful);
    connect(cm, &ConnectionManager::watchSuccessful, this, &TablePages::onWatchSuccessful);
    connect(cm, &ConnectionManager::joinFailed, this, &TablePages::onJoinFailed);
    connect(cm, &ConnectionManager::filterJoinFailed, this, &TablePages::onFilterJoinFailed);
    connect(cm, &ConnectionManager::watchFailed, this, &TablePages::onWatchTableFailed);
    connect(cm, &ConnectionManager::alreadySeated, this, &TablePages::onAlreadySeated);
    connect(cm, &ConnectionManager::unwatchFailed, this, &TablePages::onUnwatchTableFailed);
    connect(cm, &ConnectionManager::gameData, this, &TablePages::onGameData);
    connect(cm, &ConnectionManager::tableInfoUpdate, this, &TablePages::onTableInfoUpdate);
    connect(cm, &ConnectionManager::notifySeated, this, &TablePages::previouslySeated);
    connect(cm, &ConnectionManager::notifyWatching, this, &TablePages::previouslyWatching);
    // The table windows' life cycle and the joins the controller completes.
    GameController* games = m_parts.games;
    connect(games, &GameController::tableViewCreated, this, &TablePages::onTableViewCreated);
    connect(games, &GameController::tableViewDestroyed, this, &TablePages::onTableViewDestroyed);
    connect(games, &GameController::tableViewAboutToBeDestroyed, this, &TablePages::onTableViewAboutToBeDestroyed);
    connect(games, &GameController::regularTableJoined, this, &TablePages::onRegularTableJoined);
    connect(games, &GameController::tableWatched, this, &TablePages::onTableWatched);
    connect(games, &GameController::tournamentTableJoined, this, &TablePages::onTournamentTableJoined);
    connect(games, &GameController::tableUnavailableError, this, &TablePages::onTableUnavailableError);
}

void TablePages::joinTable(qint32 tableId, bool previouslySeated)
{
    // Ids below 1, such as the selector's lobby id of -1, send nothing.
    if (tableId < 1)
        return;
    // Refused before any wait is pushed, so no answer is needed to take the cursor back.
    if (!m_parts.games->canJoinTable(tableId)) {
        qCWarning(lcClient) << "won't join table without subscription";
        onTableUnavailableError(tableId, UsageReason::Join);
        return;
    }
    // An open table is only brought to the front; no request goes out.
    if (m_parts.games->hasTable(tableId)) {
        showTable(tableId);
        return;
    }
    // Pushed before the request; a second request for the same table adds no second cursor, since
    // the guard keeps each wait once.
    m_parts.waitCursor->push(WaitCursorGuard::table(tableId));
    // A rejoin asks for a join even when the lobby lists the table full; otherwise a full table is
    // watched.
    if (!previouslySeated && m_parts.lobby->tableModel()->isTableFull(tableId)) {
        qCInfo(lcClient) << "watching table" << tableId;
        m_parts.connection->watch_table(tableId);
    } else {
        qCInfo(lcClient) << "joining table" << tableId;
        m_parts.connection->join_table(tableId, -1);
    }
}

void TablePages::watchTable(qint32 tableId)
{
    if (tableId < 1)
        return;
    if (!m_parts.games->canJoinTable(tableId)) {
        qCWarning(lcClient) << "won't watch table without subscription";
        onTableUnavailableError(tableId, UsageReason::Watch);
        return;
    }
    if (m_parts.games->hasTable(tableId)) {
        showTable(tableId);
        return;
    }
    m_parts.waitCursor->push(WaitCursorGuard::table(tableId));
    qCInfo(lcClient) << "watching table" << tableId;
    m_parts.connection->watch_table(tableId);
}

// Emitted before switching; without a window yet only the selector's current table changes.
void TablePages::showTable(qint32 tableId)
{
    emit showingTable(tableId);
    TableWindow* window = m_parts.games->tableView(tableId);
    m_parts.selector->setCurrentTable(tableId);
    if (window)
        m_parts.stack->setCurrentWidget(window);
}

void TablePages::onTableClicked(int tableId)
{
    // The selector uses -1 for the lobby.
    if (tableId == -1)
        emit lobbyWanted();
    else
        showTable(tableId);
}

void TablePages::onQuickJoinTable(const QString& tablePath)
{
    // The server picks the table, so the wait is the quick join's rather than a table's.
    m_parts.connection->filter_join(tablePath);
    m_parts.waitCursor->push(WaitCursorGuard::quickJoin());
}

// For a quick join seating the player at table 42 there is no table(42) wait, so the pop fails and
// the quick-join wait ends.
void TablePages::endTableWait(qint32 tableId)
{
    // The table the server chose for a quick join is one the client did not ask for.
    if (!m_parts.waitCursor->pop(WaitCursorGuard::table(tableId)))
        m_parts.waitCursor->pop(WaitCursorGuard::quickJoin());
}

void TablePages::showQuickJoinFailed()
{
    m_parts.waitCursor->pop(WaitCursorGuard::quickJoin());
    ModelessMsgBox::warning(m_parts.window, QCoreApplication::translate("MainWindow", "Join game failed!"),
        QCoreApplication::translate("MainWindow",
            "Failed to join game.\nPlease try again in a little while.\nIf problem persists please contact support"));
}

// An offered waiting list is cancelled by its sequence number and reported as a failed quick join.
void TablePages::onWaitingList(int seq)
{
    m_parts.connection->cancel_filter_join(seq);
    showQuickJoinFailed();
}

void TablePages::onFilterJoinFailed()
{
    // The server found no seat under the path and keeps no request.
    showQuickJoinFailed();
}

void TablePages::onJoinSuccessful(qint32 tableId)
{
    endTableWait(tableId);
}

void TablePages::onWatchSuccessful(qint32 tableId)
{
    m_parts.waitCursor->pop(WaitCursorGuard::table(tableId));
}

// Popping a table that has no wait returns false and leaves the cursor alone.
void TablePages::onGameData(qint32 tableId)
{
    // Data of a table already open is no answer to a request for another one.
    m_parts.waitCursor->pop(WaitCursorGuard::table(tableId));
}

void TablePages::onTableViewCreated(qint32 tableId, TableWindow* window)
{
    qCDebug(lcClient) << "creating game page" << tableId;
    m_parts.stack->addWidget(window);
    const TableLobby* tables = m_parts.lobby->tableModel();
    // The selector gets a button only for tables the lobby knows, and never a second one.
    if (tables->hasTable(tableId) && !m_parts.selector->hasTable(tableId))
        m_parts.selector->addTable(tables->tableInfo(tableId));
    // The same player menu as in the lobby; the rules links go where the lobby's links go.
    connect(window, &TableWindow::userMenuRequested, this, &TablePages::userMenuRequested);
    // Each window's links are opened by the same handler as the lobby's.
    connect(window, &TableWindow::linkActivated, m_parts.urls, &UrlHandler::openUrl);
}

void TablePages::onRegularTableJoined(qint32 tableId)
{
    // A join of the table already shown does not switch again.
    if (m_parts.selector->currentTable() != tableId)
        showTable(tableId);
}

void TablePages::onTableWatched(qint32 tableId, bool fromLobby)
{
    if (m_parts.selector->currentTable() == tableId)
        return;
    // Watches not started from the lobby stay in the background but are still announced.
    if (fromLobby)
        showTable(tableId);
    emit tableWatched(tableId);
}

QString TablePages::tableNameOrId(qint32 tableId) const
{
    const QString name = m_parts.tableNames->tableNameForId(tableId);
    // A table without a name shows its number, such as "42".
    return name.isEmpty() ? QString::number(tableId) : name;
}

void TablePages::onTableInfoUpdate(const TableInfo& ti)
{
    const qint32 tableId = ti.id;
    // erase reports whether the table was remembered, so each login notice asks at most once, at
    // that table's first info update; a table of gameType 1 is forgotten without a question.
    if (m_previouslySeatedTables.erase(tableId) != 0 && ti.gameType != 1) {
        auto* box = ModelessMsgBox::question(m_parts.window, QCoreApplication::translate("MainWindow", "Rejoin Table"),
            QCoreApplication::translate("MainWindow", "Do you want to rejoin table %1?").arg(tableNameOrId(tableId)),
            QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        // Plain text keeps a table name from being read as markup.
        box->textLabel()->setTextFormat(Qt::PlainText);
        // Yes rejoins with previouslySeated set, so a full table is joined rather than watched.
        ModelessMsgBox::setFinishedHandler(box, [this, tableId](int result) {
            if (result == QDialogButtonBox::Yes)
                joinTable(tableId, true);
        });
    }
    // A table in both sets gets both questions.
    if (m_previouslyWatchedTables.erase(tableId) != 0) {
        auto* box = ModelessMsgBox::question(m_parts.window, QCoreApplication::translate("MainWindow", "Watch Table"),
            QCoreApplication::translate("MainWindow", "Do you want to continue watching table %1?")
                .arg(tableNameOrId(tableId)),
            QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        box->textLabel()->setTextFormat(Qt::PlainText);
        ModelessMsgBox::setFinishedHandler(box, [this, tableId](int result) {
            if (result == QDialogButtonBox::Yes)
                watchTable(tableId);
        });
    }
}

QString TablePages::joinFailedText(int reason)
{
    // Codes 0 to 9 have texts; any other code gives an empty string, which onJoinFailed replaces.
    switch (reason) {
    case 0:
        return QCoreApplication::translate("MainWindow", "Not allowed to join table");
    case 1:
        return QCoreApplication::translate("MainWindow", "Join Error");
    case 2:
        return QCoreApplication::translate("MainWindow", "Table Full");
    case 3:
        return QCoreApplication::translate("MainWindow", "Table In Play");
    case 4:
        return QCoreApplication::translate("MainWindow",
            "You don't have enough money on your account to join the table.\nDo you want to make a deposit now?");
    case 5:
        return QCoreApplication::translate("MainWindow",
            "A player with the same IP address as you has already joined the table.\nPlease contact the support "
            "to remedy the situation.");
    case 6:
        return QCoreApplication::translate("MainWindow", "You are not allowed to play on money tables.");
    case 7:
        return QCoreApplication::translate("MainWindow",
            "You are not fully registered and therefore not allowed to play for money.\nDo you want to complete "
            "your registration now?");
    case 8:
        return QCoreApplication::translate(
            "MainWindow", "You are not allowed to play, server will be unavailable due to maintenance.");
    case 9:
        return QCoreApplication::translate(
            "MainWindow", "You are not allowed to play, the table will soon be removed.");
    default:
        return QString();
    }
}

void TablePages::onJoinFailed(qint32 tableId, join_failed_reason::enum_t reason)
{
    // The wait ends first, whatever the reason.
    endTableWait(tableId);
    const int code = int(reason);
    // The two refusals whose texts ask a question get Yes/No, with Yes opening the account page;
    // the return keeps the critical box from showing as well.
    if (code == 4 || code == 7) {
        auto* box = ModelessMsgBox::question(m_parts.window, QCoreApplication::translate("MainWindow", "Join Failed"),
            joinFailedText(code), QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        ModelessMsgBox::setFinishedHandler(box, [this](int result) {
            if (result == QDialogButtonBox::Yes)
                m_parts.urls->openWebPage(WebPageRequest::ACCOUNT, QStringLiteral("TTM"));
        });
        return;
    }
    QString text = joinFailedText(code);
    // An unknown code such as 12 is logged and shown with the text of code 1.
    if (text.isEmpty()) {
        qCWarning(lcClient) << "join of table" << tableId << "refused for unknown reason" << code;
        text = joinFailedText(1);
    }
    ModelessMsgBox::critical(m_parts.window, QCoreApplication::translate("MainWindow", "Join Failed"), text);
}

// The table id is not used; only the kind of request changes the title.
void TablePages::onTableUnavailableError(qint32, UsageReason reason)
{
    ModelessMsgBox::critical(m_parts.window,
        reason == UsageReason::Join ? QCoreApplication::translate("MainWindow", "Join not allowed")
                                    : QCoreApplication::translate("MainWindow", "Watch not allowed"),
        QCoreApplication::translate("MainWindow", "Table not accessible."));
}

void TablePages::onWatchTableFailed(qint32 tableId, const QString& reason)
{
    // Passing both values to one arg call fills %1 and %2 in a single pass, so a %2 inside a table
    // name is not replaced.
    m_parts.waitCursor->pop(WaitCursorGuard::table(tableId));
    // The server gives only a word; the player also learns what he can do.
    const QString text = QCoreApplication::translate("MainWindow",
        "Table %1 cannot be watched now (the server answered: %2).\nIt may have closed or be starting over. Choose "
        "another table in the lobby, or try again in a little while.")
                             .arg(tableNameOrId(tableId), reason);
    auto* box
        = ModelessMsgBox::critical(m_parts.window, QCoreApplication::translate("MainWindow", "Watch Failed"), text);
    // The server's word is shown as plain text.
    box->textLabel()->setTextFormat(Qt::PlainText);
}

void TablePages::onUnwatchTableFailed(qint32 tableId)
{
    qCWarning(lcClient) << "unwatch table" << tableId << "failed";
    // A failed unwatch of the shown table leaves it for the lobby.
    if (m_parts.selector->currentTable() == tableId)
        emit lobbyWanted();
}

void TablePages::onAlreadySeated(qint32 tableId)
{
    // The answer ends the join's wait before the question opens.
    m_parts.waitCursor->pop(WaitCursorGuard::table(tableId));
    auto* box = ModelessMsgBox::question(m_parts.window, QCoreApplication::translate("MainWindow", "Rejoin Table"),
        QCoreApplication::translate("MainWindow", "You are already seated at table %L1.\nDo you want to rejoin?")
            .arg(tableId),
        QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
    ModelessMsgBox::setFinishedHandler(box, [this, tableId](int result) {
        if (result != QDialogButtonBox::Yes)
            return;
        // Checked at the answer, not when the question opened.
        const TableLobby* tables = m_parts.lobby->tableModel();
        // The table may have left the lobby while the question was open.
        if (!tables->hasTable(tableId)) {
            onTableUnavailableError(tableId, UsageReason::Join);
            return;
        }
        const TableInfo& info = tables->tableInfo(tableId);
        // gameType 1 goes to the game controller with its tournament; others rejoin as a previous
        // seat.
        if (info.gameType == 1)
            m_parts.games->onTournamentSeated(info.tournamentId, tableId, 2);
        else
            joinTable(tableId, true);
    });
}

void TablePages::previouslySeated(qint32 tableId, qint32, qint32 tournamentId)
{
    // A tournament id of -1 keeps the table for the question at its info update; any other goes to
    // the game controller at once; the seat is not used.
    if (tournamentId == -1)
        m_previouslySeatedTables.insert(tableId);
    else
        m_parts.games->onTournamentSeated(tournamentId, tableId, 1);
}

void TablePages::previouslyWatching(qint32 tableId)
{
    m_previouslyWatchedTables.insert(tableId);
}

void TablePages::onTournamentTableJoined(qint32 tournamentId, qint32 tableId, int reason)
{
    // Nothing is asked for the table already shown.
    if (m_parts.selector->currentTable() == tableId)
        return;
    // Reasons other than 0 and 1 show the table at once without a question.
    if (reason != 0 && reason != 1) {
        showTable(tableId);
        return;
    }
    // An unknown tournament is named by its number.
    const QString name = m_parts.tournaments->hasTournament(tournamentId)
        ? m_parts.tournaments->tournamentInfo(tournamentId).name
        : QString::number(tournamentId);
    const QString title = reason == 0
        ? QCoreApplication::translate("MainWindow", "New tournament round - %1").arg(name)
        : QCoreApplication::translate("MainWindow", "Continuing tournament round - %1").arg(name);
    const QString text = reason == 0
        ? QCoreApplication::translate("MainWindow", "You have been assigned to tournament table %1. Show now?")
              .arg(tableId)
        : QCoreApplication::translate("MainWindow", "You are assigned to tournament table %1. Show now?").arg(tableId);
    auto* box = ModelessMsgBox::question(
        m_parts.window, title, text, QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
    ModelessMsgBox::setFinishedHandler(box, [this, tableId](int result) {
        // The table may have closed while the question was open.
        if (result == QDialogButtonBox::Yes && m_parts.games->hasTable(tableId))
            showTable(tableId);
    });
}

void TablePages::onTableViewAboutToBeDestroyed(qint32 tableId)
{
    qCDebug(lcClient) << "table view" << tableId << "about to be destroyed";
    // Runs while the window still exists, so the stack leaves it before it goes;
    // onTableViewDestroyed then removes its selector button.
    if (m_parts.selector->currentTable() == tableId)
        emit lobbyWanted();
}

void TablePages::onTableViewDestroyed(qint32 tableId)
{
    qCDebug(lcClient) << "table view" << tableId << "destroyed, destroying game page";
    if (m_parts.selector->hasTable(tableId))
        m_parts.selector->removeTable(tableId);
}

bool TablePages::isBusyAtActiveTable() const
{
    const int current = m_parts.selector->currentTable();
    // The lobby is never busy.
    if (current == -1)
        return false;
    const GameModel* model = m_parts.games->model(current);
    // A shown table the controller lacks is logged and counts as not busy.
    if (!model) {
        qCWarning(lcClient) << "active table " << current << " not found in game controller";
        return false;
    }
    // Tables whose address starts with that practice prefix never hold back invitations.
    if (model->tableInfo().address.startsWith(QStringLiteral("101/Practice")))
        return false;
    if (model->isGameInProgress())
        return true;
    // Between games the player is busy unless waiting.
    return model->playerState() != GameModel::WAITING;
}
