/*
 * Keeps one entry per open table in m_tables. The entry holds a model owned by the controller and,
 * while the table is shown, a window. Their lifetime follows the connection's answers and events
 * and the windows' requests. Opening goes through createModel (lobby record, ruleset check,
 * address subscription) and then createTableView, which wires the window to the controller, to the
 * game service and to the model. Closing runs destroyTableView before destroyModel, and both defer
 * the deletion. Tournament seating waits in m_tournamentSeats and m_pendingTournamentJoins until
 * the lobby knows the table and the tournament lobby knows the tournament, and only then is the
 * join sent.
 */
#include "game/GameController.h"

#include "game/GameLog.h"
#include "game/PlayerPictures.h"
#include "game/TableLobby.h"
#include "game/TableWindow.h"
#include "game/TournamentLobby.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "table/GameModel.h"
#include "table/TableRouter.h"

#include <QWidget>

#include <exception>

namespace {

// Compared with TableInfo::gameType in isAvailable, openTable, onLeave and tournamentRankings to
// tell a tournament table from a regular one.
constexpr int tournamentGameType = 1;
// The kick reason after which onKickPlayer asks the server to watch the same table again.
constexpr int kickedToWatch = 3;
// The model's game state once a tournament round has ended, and once the table was removed.
constexpr int roundEndedState = 4;
// Only onLeave reads this: a tournament table not in play in this state, or in roundEndedState, is
// closed without an unwatch request.
constexpr int removedState = 5;

}

GameController::GameController(ConnectionManager* connection, PlayerPictures* pictures, TournamentLobby* tournaments,
    TableWindowFactory* windows, QWidget* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_pictures(pictures)
    , m_tournaments(tournaments)
    , m_windows(windows)
    , m_parentWidget(parent)
{
    // For queued receivers and spies of the controller's signals.
    qRegisterMetaType<UsageReason>();
    qRegisterMetaType<GameModel*>();
    qRegisterMetaType<TableWindow*>();
    ConnectionManager* cm = connection;
    // Watch and join answers open the table; unwatch and leave answers close it.
    connect(cm, &ConnectionManager::watchSuccessful, this, &GameController::watchSuccessful);
    connect(cm, &ConnectionManager::unwatchSuccessful, this, &GameController::unwatchSuccessful);
    connect(cm, &ConnectionManager::joinSuccessful, this, &GameController::onJoinSuccessful);
    // The reason of a refused join is the main window's to show.
    connect(cm, &ConnectionManager::joinFailed, this, [this](qint32 tableId) { onJoinFailed(tableId); });
    connect(cm, &ConnectionManager::leaveSuccessful, this, &GameController::leaveSuccessful);
    connect(cm, &ConnectionManager::leaveFailed, this, &GameController::leaveFailed);
    connect(cm, &ConnectionManager::kickPlayer, this, &GameController::onKickPlayer);
    connect(cm, &ConnectionManager::tableRemoved, this, &GameController::onTableRemoved);
    // A seat sent by the server carries reason 0; onTournamentSeated may also be called directly
    // with another reason, which reaches tournamentTableJoined.
    connect(cm, &ConnectionManager::tournamentSeated, this,
        [this](qint32 tournamentId, qint32 tableId) { onTournamentSeated(tournamentId, tableId, 0); });
    // Before the router's: a tournament seat joins before the open table takes the record.
    connect(cm, &ConnectionManager::tableInfoUpdate, this, &GameController::onTableInfo);
    connect(cm, &ConnectionManager::endOfTournamentRound, this, &GameController::endOfTournamentRound);
    connect(cm, &ConnectionManager::tournamentRankings, this, &GameController::tournamentRankings);
    connect(cm, &ConnectionManager::tournamentPickedUp, this, &GameController::tournamentPickedUp);

    // The router finds a table's model only through this lookup, so it sees a table only while
    // m_tables holds a model for it.
    m_router = new TableRouter(
        *cm,
        [this](qint32 tableId) {
            const auto it = m_tables.find(tableId);
            return it == m_tables.end() ? nullptr : it->second.model.get();
        },
        this);
    connect(m_router, &TableRouter::tableActiveChanged, this, &GameController::tableActiveChanged);
    // A table whose window was closed in play is left once its hand is over.
    connect(m_router, &TableRouter::handEndRouted, this, [this](qint32 tableId) {
        // onLeave then works on the model alone: a regular table in play is left with leave_table,
        // and its answer closes the table.
        if (!existingTableView(tableId) && hasTable(tableId))
            onLeave(tableId);
    });

    // Without a tournament lobby, no tournament update or arrival reaches the controller, and
    // isAvailable refuses every tournament table.
    if (m_tournaments) {
        m_tournaments->connectTournamentUpdates(
            this, [this](qint32 tournamentId, const TournamentInfoUpdates& updates) {
                onTournamentUpdate(tournamentId, updates);
            });
        m_tournaments->connectTournamentAdded(this, [this](const TournamentInfo& info) { onTournamentAdded(info); });
    }
    if (m_pictures)
        m_pictures->connectPictureUpdates(this, [this](qint32 playerId) { playerPictureUpdate(playerId); });
}

GameController::~GameController()
{
    // Windows are deleted at once, after losing their connections to the controller and their
    // model, so no window slot can reach a model; the models themselves are freed by
    // m_tables.clear().
    for (auto& [tableId, entry] : m_tables) {
        // Each open table ends the subscription its model made.
        if (entry.model && m_tableModel)
            m_tableModel->unsubscribe(entry.model->tableInfo().address);
        if (entry.window) {
            entry.window->disconnect(this);
            entry.window->setModel(nullptr);
            delete entry.window.data();
        }
    }
    m_tables.clear();
}

QString GameController::tournamentLobbyPath(qint32 tournamentId)
{
    // The tournament id follows a fixed prefix; onTournamentSeated subscribes this path, and
    // openTable and onJoinFailed unsubscribe it.
    return QStringLiteral("101/mtt/%1").arg(tournamentId);
}

// --- lookups -------------------------------------------------------------------------

bool GameController::hasTable(qint32 tableId) const
{
    return m_tables.count(tableId) != 0;
}

GameModel* GameController::model(qint32 tableId) const
{
    const auto it = m_tables.find(tableId);
    return it == m_tables.end() ? nullptr : it->second.model.get();
}

// The QPointer reads null once the window object is deleted, so a window destroyed elsewhere
// counts as no window.
TableWindow* GameController::existingTableView(qint32 tableId) const
{
    const auto it = m_tables.find(tableId);
    return it == m_tables.end() ? nullptr : it->second.window.data();
}

std::optional<GameController::SeatState> GameController::tournamentSeatState(qint32 tableId) const
{
    const auto it = m_tournamentSeats.find(tableId);
    if (it == m_tournamentSeats.end())
        return std::nullopt;
    return it->second.state;
}

std::optional<qint32> GameController::pendingTournamentJoin(qint32 tournamentId) const
{
    const auto it = m_pendingTournamentJoins.find(tournamentId);
    if (it == m_pendingTournamentJoins.end())
        return std::nullopt;
    return it->second;
}

bool GameController::keepsWatching(qint32 tableId) const
{
    const auto it = m_tables.find(tableId);
    return it != m_tables.end() && it->second.keepWatching;
}

// An entry without a model counts as not open; the router's dropped is told the table and the
// event's name, and the caller gets null.
GameController::TableEntry* GameController::openEntry(qint32 tableId, const char* event)
{
    const auto it = m_tables.find(tableId);
    if (it != m_tables.end() && it->second.model)
        return &it->second;
    m_router->dropped(tableId, event);
    return nullptr;
}

bool GameController::canJoinTable(qint32 tableId) const
{
    // The same check that watch and join answers pass before a table opens.
    return isAvailable(tableId);
}

bool GameController::isAvailable(qint32 tableId) const
{
    // Example: a record with gameType 1 and tournamentId 7 is available only while the tournament
    // lobby holds 7; any other gameType needs only the lobby record.
    if (!m_tableModel || !m_tableModel->hasTable(tableId))
        return false;
    const TableInfo& info = m_tableModel->tableInfo(tableId);
    return info.gameType != tournamentGameType || (m_tournaments && m_tournaments->hasTournament(info.tournamentId));
}

// --- opening and closing -------------------------------------------------------------

void GameController::createTable(qint32 tableId, qint32 tournamentId)
{
    openTable(tableId, tournamentId);
}

bool GameController::openTable(qint32 tableId, qint32 tournamentId)
{
    // operator[] may insert an empty entry, and createModel fills this same entry; std::map keeps
    // the reference valid across that insert.
    TableEntry& entry = m_tables[tableId];
    if (!entry.model && !createModel(tableId)) {
        // A failed open erases the empty entry again, so hasTable stays false for a table that
        // never opened.
        if (!entry.model && !entry.window)
            m_tables.erase(tableId);
        return false;
    }
    // Once the tournament's table is open, the lobby path subscribed when the seat came is no
    // longer needed.
    if (tournamentId != -1 && m_tableModel)
        m_tableModel->unsubscribe(tournamentLobbyPath(tournamentId));
    GameModel* model = entry.model.get();
    // The tournament data is copied into the model from the tournament lobby; a tournament table
    // whose tournament is unknown still opens, only with a warning.
    if (model->tableInfo().gameType == tournamentGameType) {
        const qint32 tournament = model->tableInfo().tournamentId;
        if (m_tournaments && m_tournaments->hasTournament(tournament)) {
            model->onTournamentInfo(m_tournaments->tournamentInfo(tournament));
        } else {
            qCWarning(lcGame) << "tournament" << tournament << "of table" << tableId
                              << "is not in the tournament lobby; the table opens without it";
        }
    }
    // A table already shown keeps its window, so a second watch or join answer reuses both the
    // model and the window.
    if (!entry.window)
        createTableView(tableId);
    return true;
}

bool GameController::createModel(qint32 tableId)
{
    // No lobby store, or no record for the id, means no model and no subscription.
    if (!m_tableModel || !m_tableModel->hasTable(tableId)) {
        qCWarning(lcGame) << "no table info for table" << tableId << "; the table is unavailable";
        return false;
    }
    const TableInfo info = m_tableModel->tableInfo(tableId);
    // A failed ruleset check returns before the subscription, so nothing needs undoing.
    if (!m_router->checkRuleset(info, tableId))
        return false;
    // destroyModel and the destructor undo this subscription with the same address.
    m_tableModel->subscribe(info.address);
    TableEntry& entry = m_tables[tableId];
    // The model is owned by the entry; the player id and name are read once, here.
    entry.model = std::make_unique<GameModel>(tableId, info, playerId(), playerName(), nullptr);
    emit gameModelCreated(entry.model.get());
    return true;
}

void GameController::createTableView(qint32 tableId)
{
    // at() requires an existing entry, and the code after it requires that entry to hold a model.
    TableEntry& entry = m_tables.at(tableId);
    GameModel* model = entry.model.get();
    TableWindow* window = m_windows->createWindow(model->tableInfo(), playerId(), m_parentWidget);
    entry.window = window;
    // The layout is set before the model is attached; setCompactTableLayout keeps it in step
    // later.
    window->setCompactLayout(m_compactLayout);

    connect(window, &TableWindow::tournamentScoreDialogClosed, this, &GameController::onTournamentScoreDialogClosed);
    // A cleared time-out is reported as activity true with a default TimeSpan.
    connect(window, &TableWindow::clearTimeout, this, [this](qint32 id) { emit tableActivity(id, true, TimeSpan()); });
    connect(window, &TableWindow::leave, this, &GameController::onLeave);
    connect(window, &TableWindow::reactivate, this, &GameController::onReactivate);
    connect(window, &TableWindow::join, this, &GameController::onJoin);
    connect(window, &TableWindow::ready, this, &GameController::onReady);
    connect(window, &TableWindow::playerAdded, this, &GameController::onPlayerAdded);
    connect(window, &TableWindow::tableActivity, this, &GameController::tableActivity);
    connect(window, &TableWindow::kickedConfirmed, this, &GameController::onKickedConfirmed);
    connect(window, &TableWindow::tableRemovedConfirmed, this, &GameController::onTableRemovedConfirmed);
    connect(window, &TableWindow::depositFunds, this, &GameController::onDepositFunds);
    connect(window, &TableWindow::invitePlayers, this, &GameController::invitePlayers);
    connect(window, &TableWindow::queryPlayersOnline, this, &GameController::onQueryPlayersOnline);

    window->setModel(model);

    // The window's moves go straight to the connection's game service; the controller never sees
    // them.
    GameService* game = &m_connection->game();
    connect(window, &TableWindow::discardTile, game, &GameService::discard_tile);
    connect(window, &TableWindow::callPass, game, &GameService::call_pass);
    connect(window, &TableWindow::callChow, game, &GameService::call_chow);
    connect(window, &TableWindow::callPong, game, &GameService::call_pong);
    connect(window, &TableWindow::callPongToKong, game, &GameService::call_pong_to_kong);
    connect(window, &TableWindow::callKong, game, &GameService::call_kong);
    connect(window, &TableWindow::callRiichi, game, &GameService::call_riichi);
    connect(window, &TableWindow::callBonus, game, &GameService::call_bonus);
    connect(window, &TableWindow::callMahjong, game, &GameService::call_mahjong);

    connectModelToWindow(*model, *window);
    // destroyTableView cuts every model-to-controller connection, so a round's end unwatches only
    // while the table is shown; a new window connects it again.
    connect(model, &GameModel::tournamentRoundEnded, this, &GameController::onTournamentRoundEnded);

    emit tableViewCreated(tableId, window);
}

TableWindow* GameController::tableView(qint32 tableId)
{
    // openEntry inserts nothing, and neither does createTableView, so the entry pointer stays
    // valid after the window is made.
    TableEntry* entry = openEntry(tableId, "a view");
    if (!entry)
        return nullptr;
    if (entry->window)
        return entry->window;
    createTableView(tableId);
    GameModel* model = entry->model.get();
    const PlayerData* own = model->ownPlayer();
    // Only a seated own player has a private hand to replay; a watcher's new window gets nothing
    // extra.
    if (own && own->isSeated()) {
        // The new window has seen none of the hand so far.
        PrivatePlayerData data;
        data.tiles = own->tiles();
        data.active = own->isActive();
        data.furiten = own->isFuriten();
        model->onPrivatePlayerData(data);
        emit tableActiveChanged(tableId, data.active);
    }
    return entry->window;
}

void GameController::destroyTableView(qint32 tableId)
{
    const auto it = m_tables.find(tableId);
    // A table without a window is left alone, so closing twice is harmless.
    if (it == m_tables.end() || !it->second.window)
        return;
    TableEntry& entry = it->second;
    TableWindow* window = entry.window;
    // Every connection into or out of the window is cut before tableViewAboutToBeDestroyed, so its
    // listeners get no further window traffic.
    if (entry.model) {
        entry.model->disconnect(window);
        entry.model->disconnect(this);
    }
    window->disconnect();
    m_connection->disconnect(window);
    emit tableViewAboutToBeDestroyed(tableId);
    window->setModel(nullptr);
    window->setParent(nullptr);
    window->deleteLater();
    // Cleared before tableViewDestroyed, so its listeners already see existingTableView return
    // null while the model goes on.
    entry.window = nullptr;
    emit tableViewDestroyed(tableId);
}

void GameController::destroyModel(qint32 tableId)
{
    const auto it = m_tables.find(tableId);
    if (it == m_tables.end())
        return;
    // The entry is erased before gameModelAboutToBeDestroyed, so hasTable is already false for its
    // listeners, while the model object still exists.
    std::unique_ptr<GameModel> model = std::move(it->second.model);
    m_tables.erase(it);
    if (!model)
        return;
    emit gameModelAboutToBeDestroyed(model.get());
    if (m_tableModel)
        m_tableModel->unsubscribe(model->tableInfo().address);
    // The model may be the sender of the event that closes its table: it goes once that is over.
    model->disconnect();
    // With its signals blocked, the model emits nothing while its deletion waits.
    model->blockSignals(true);
    model.release()->deleteLater();
}

void GameController::destroyTable(qint32 tableId)
{
    if (!hasTable(tableId))
        return;
    destroyTableView(tableId);
    destroyModel(tableId);
}

void GameController::onInPlayLeave(qint32 tableId)
{
    // Only the window goes; the model keeps following the table.
    destroyTableView(tableId);
}

void GameController::setCompactTableLayout(bool compactLayout)
{
    if (compactLayout == m_compactLayout)
        return;
    m_compactLayout = compactLayout;
    for (auto& [tableId, entry] : m_tables) {
        if (entry.window)
            entry.window->setCompactLayout(compactLayout);
    }
}

// --- answers to the own requests -----------------------------------------------------

void GameController::watchSuccessful(qint32 tableId)
{
    // A table the lobby cannot back is unwatched again and reported instead of opened.
    if (!isAvailable(tableId)) {
        m_connection->unwatch_table(tableId);
        emit tableUnavailableError(tableId, UsageReason::Watch);
        return;
    }
    if (!openTable(tableId, -1))
        return;
    GameModel* model = m_tables.at(tableId).model.get();
    // fromLobby is true only while the model reports NO_PLAYER_STATE; a model already following
    // the table gives false.
    const bool fromLobby = model->playerState() == GameModel::NO_PLAYER_STATE;
    model->onWatching(fromLobby);
    emit tableWatched(tableId, fromLobby);
}

void GameController::unwatchSuccessful(qint32 tableId)
{
    const auto it = m_tables.find(tableId);
    if (it == m_tables.end() || !it->second.model)
        return;
    // A round's end keeps the table for its score dialog; without a window there is none.
    if (it->second.window && it->second.model->gameState() == roundEndedState)
        return;
    // Otherwise both window and model go; a shown, round-ended table closes later, when its score
    // dialog is closed.
    destroyTable(tableId);
}

void GameController::onJoinSuccessful(qint32 tableId)
{
    qint32 tournamentId = -1;
    int reason = 0;
    // The seat is consumed before the availability check, so a refused table leaves no seat behind
    // either.
    if (const auto seat = m_tournamentSeats.find(tableId); seat != m_tournamentSeats.end()) {
        tournamentId = seat->second.tournamentId;
        reason = seat->second.reason;
        m_tournamentSeats.erase(seat);
    }
    if (!isAvailable(tableId)) {
        m_connection->leave_table(tableId);
        emit tableUnavailableError(tableId, UsageReason::Join);
        return;
    }
    if (!openTable(tableId, tournamentId))
        return;
    TableEntry& entry = m_tables.at(tableId);
    entry.model->setJoined();
    // A joined table is no longer only watched after a pick-up, so the score dialog's close
    // destroys it fully.
    entry.keepWatching = false;
    if (tournamentId == -1)
        emit regularTableJoined(tableId);
    else
        emit tournamentTableJoined(tournamentId, tableId, reason);
}

void GameController::onJoinFailed(qint32 tableId)
{
    // The failed seat ends its lobby subscription. A pending join is dropped only when it still
    // points at this table, because another seat of the same tournament may have replaced it.
    if (const auto seat = m_tournamentSeats.find(tableId); seat != m_tournamentSeats.end()) {
        const qint32 tournamentId = seat->second.tournamentId;
        if (m_tableModel)
            m_tableModel->unsubscribe(tournamentLobbyPath(tournamentId));
        const auto pending = m_pendingTournamentJoins.find(tournamentId);
        if (pending != m_pendingTournamentJoins.end() && pending->second == tableId)
            m_pendingTournamentJoins.erase(pending);
        m_tournamentSeats.erase(seat);
    }
    if (TableWindow* window = existingTableView(tableId))
        window->onJoinFailed();
}

void GameController::leaveSuccessful(qint32 tableId)
{
    // The model and the window go only on the server's answer, never on the request.
    destroyTable(tableId);
}

void GameController::leaveFailed(qint32 tableId, const QString& reason)
{
    qCWarning(lcGame) << "Leave table failed:" << reason;
    // The server still seats the player: the table stays, and the window says why.
    if (TableWindow* window = existingTableView(tableId))
        window->onLeaveFailed(reason);
}

// --- table events that may close the table -------------------------------------------

void GameController::onKickPlayer(qint32 tableId, kick_reason::enum_t reason)
{
    TableEntry* entry = openEntry(tableId, "kick");
    if (!entry)
        return;
    // Without a window there is nobody to confirm the kick, so the table closes at once; otherwise
    // the window's kickedConfirmed closes it.
    if (!entry->window) {
        destroyTable(tableId);
        return;
    }
    entry->model->onPlayerKicked(reason);
    // This kick leaves the player at the table as a watcher.
    if (reason == kickedToWatch)
        m_connection->watch_table(tableId);
}

void GameController::onTableRemoved(qint32 tableId)
{
    const auto it = m_tables.find(tableId);
    if (it == m_tables.end() || !it->second.model)
        return;
    // With a window, onTableRemovedConfirmed does the closing later; without one it happens now.
    if (!it->second.window) {
        destroyTable(tableId);
        return;
    }
    // A model whose round has ended is not told, so its window stays on the round's end.
    if (it->second.model->gameState() != roundEndedState)
        it->second.model->onTableRemoved();
}

void GameController::playerPictureUpdate(qint32 playerId)
{
    if (!m_pictures)
        return;
    for (auto& [tableId, entry] : m_tables) {
        if (entry.window)
            entry.window->setPlayerPicture(playerId, m_pictures->picture(playerId, true));
    }
}

// --- tournaments ---------------------------------------------------------------------

void GameController::joinTournamentTable(qint32 tableId, TournamentSeat& seat)
{
    // The state is set before sending, so onTableInfo and onTournamentAdded never send a second
    // join for this seat.
    seat.state = SeatJoinSent;
    m_connection->join_table(tableId, -1);
}

void GameController::onTournamentSeated(qint32 tournamentId, qint32 tableId, int reason)
{
    // A second seat for a table that already holds one is refused with a warning, and the first
    // seat is kept.
    if (m_tournamentSeats.count(tableId)) {
        qCWarning(lcGame).noquote() << QStringLiteral("Server tried to seat twice at table %1 (now for tournament %2)")
                                           .arg(tableId)
                                           .arg(tournamentId);
        return;
    }
    // Traced cases: table and tournament both known sends the join now (SeatJoinSent); table known
    // but tournament not parks a pending join keyed by the tournament (SeatWaitsForTournament); an
    // unknown table stays SeatTableUnknown until onTableInfo.
    TournamentSeat seat { tournamentId, SeatTableUnknown, reason };
    // Without a lobby store, the table counts as unknown.
    const bool tableKnown = m_tableModel && m_tableModel->hasTable(tableId);
    if (tableKnown && m_tournaments && m_tournaments->hasTournament(tournamentId)) {
        joinTournamentTable(tableId, seat);
    } else if (tableKnown) {
        // Keyed by tournament: a later seat of the same tournament overwrites this table id.
        m_pendingTournamentJoins[tournamentId] = tableId;
        seat.state = SeatWaitsForTournament;
    }
    // The tournament's tables reach the lobby through this path.
    if (m_tableModel)
        m_tableModel->subscribe(tournamentLobbyPath(tournamentId));
    // The seat is a local copy until here, so joinTournamentTable above changes the copy that is
    // stored.
    m_tournamentSeats[tableId] = seat;
}

void GameController::onTableInfo(const TableInfo& info)
{
    // Only seats still waiting for their table record advance; the record's own tournamentId
    // decides which tournament to wait for.
    if (const auto seat = m_tournamentSeats.find(info.id);
        seat != m_tournamentSeats.end() && seat->second.state == SeatTableUnknown) {
        if (m_tournaments && m_tournaments->hasTournament(info.tournamentId)) {
            joinTournamentTable(info.id, seat->second);
        } else {
            m_pendingTournamentJoins[info.tournamentId] = info.id;
            seat->second.state = SeatWaitsForTournament;
        }
    }
}

void GameController::onTournamentAdded(const TournamentInfo& info)
{
    // Example: seat for table 12 in tournament 7 waits; tournament 7 arrives, pending entry 7→12
    // is removed, seat 12 is found, and the join goes out as SeatJoinSent.
    const auto pending = m_pendingTournamentJoins.find(info.id);
    if (pending == m_pendingTournamentJoins.end())
        return;
    const qint32 tableId = pending->second;
    m_pendingTournamentJoins.erase(pending);
    const auto seat = m_tournamentSeats.find(tableId);
    if (seat == m_tournamentSeats.end()) {
        // The seat went with a failed join meanwhile: joining now would take a seat the
        // server no longer offers.
        qCWarning(lcGame) << "tournament" << info.id << "arrived for table" << tableId
                          << "which holds no tournament seat any more; no join";
        return;
    }
    joinTournamentTable(tableId, seat->second);
}

void GameController::onTournamentUpdate(qint32 tournamentId, const TournamentInfoUpdates& updates)
{
    for (auto& [tableId, entry] : m_tables) {
        // Tables are matched on tournamentId alone, not on gameType.
        if (!entry.model || entry.model->tableInfo().tournamentId != tournamentId)
            continue;
        // Updates go onto a copy, so an apply that throws leaves the model's tournament data
        // unchanged.
        TournamentInfo info = entry.model->tournamentInfo();
        try {
            info.applyUpdates(updates);
        } catch (const std::exception& e) {
            qCWarning(lcGame) << "tournament" << tournamentId << "update could not be applied:" << e.what()
                              << "; dropped";
            return;
        }
        entry.model->onTournamentInfo(info);
    }
}

void GameController::tournamentPickedUp(qint32, qint32 tableId, bool keepWatching)
{
    const auto it = m_tables.find(tableId);
    // A table the client does not hold is unwatched when the server keeps the player watching it.
    if (it == m_tables.end() || !it->second.model) {
        if (keepWatching)
            m_connection->unwatch_table(tableId);
        return;
    }
    // Read by onTournamentScoreDialogClosed: true keeps the model until the unwatch answer, and
    // false closes the table at once.
    it->second.keepWatching = keepWatching;
    it->second.model->onPlayerLeft(playerId());
}

void GameController::endOfTournamentRound(qint32, qint32 tableId, bool lastRound, const TournamentRoundScores& scores)
{
    GameModel* m = model(tableId);
    if (!m)
        return;
    m->onEndOfTournamentRound(lastRound, scores);
    // With no window there is no score dialog to close, so the table goes through onLeave now.
    if (!existingTableView(tableId) && hasTable(tableId))
        onLeave(tableId);
}

void GameController::tournamentRankings(qint32 tournamentId, const TournamentRankings& rankings)
{
    for (auto& [tableId, entry] : m_tables) {
        if (!entry.model)
            continue;
        const TableInfo& info = entry.model->tableInfo();
        if (info.gameType == tournamentGameType && info.tournamentId == tournamentId)
            entry.model->onTournamentRankings(rankings);
    }
}

void GameController::onTournamentScoreDialogClosed(qint32 tournamentId, qint32 tableId, bool lastRound)
{
    TableEntry* entry = openEntry(tableId, "score dialog closed");
    if (!entry)
        return;
    // The unwatch answer then finds no window and destroys the remaining model in
    // unwatchSuccessful.
    if (entry->keepWatching) {
        m_connection->unwatch_table(tableId);
        destroyTableView(tableId);
    } else {
        destroyTable(tableId);
    }
    emit tournamentScoreDialogClosed(tournamentId, tableId, lastRound);
}

// --- the windows' requests -----------------------------------------------------------

void GameController::onLeave(qint32 tableId)
{
    TableEntry* entry = openEntry(tableId, "leave");
    if (!entry)
        return;
    const GameModel& m = *entry->model;
    const bool inPlay = m.isInPlay();
    // A regular table only sends a request; leaveSuccessful or unwatchSuccessful does the closing.
    if (m.tableInfo().gameType != tournamentGameType) {
        if (inPlay)
            m_connection->leave_table(tableId);
        else
            m_connection->unwatch_table(tableId);
        return;
    }
    const int state = m.gameState();
    // Cases: in play, the window goes (or the whole table once the round has ended); not in play
    // with the round ended or the table removed, it closes without a request; otherwise an unwatch
    // is sent.
    if (inPlay) {
        // The tournament seat stays; the model follows the table until the round ends.
        if (state == roundEndedState)
            destroyTable(tableId);
        else
            destroyTableView(tableId);
    } else if (state == roundEndedState || state == removedState) {
        destroyTable(tableId);
    } else {
        m_connection->unwatch_table(tableId);
    }
}

void GameController::onReactivate(qint32 tableId)
{
    m_connection->game().reactivate_table(tableId);
}

void GameController::onJoin(qint32 tableId)
{
    // -1 is the same second argument joinTournamentTable sends.
    m_connection->join_table(tableId, -1);
}

void GameController::onReady(qint32 tableId)
{
    m_connection->game().ready(tableId, playerId());
}

void GameController::onPlayerAdded(qint32 tableId, qint32 playerId)
{
    TableEntry* entry = openEntry(tableId, "player added");
    // Missing pictures, window or entry silently skip the picture.
    if (entry && entry->window && m_pictures)
        entry->window->setPlayerPicture(playerId, m_pictures->picture(playerId, true));
}

void GameController::onTournamentRoundEnded(qint32 tableId)
{
    // unwatchSuccessful keeps a shown, round-ended table, so its window stays for the score
    // dialog.
    m_connection->unwatch_table(tableId);
}

void GameController::onKickedConfirmed(qint32 tableId)
{
    // The window's confirmation closes model and window without any server request.
    destroyTable(tableId);
}

void GameController::onTableRemovedConfirmed(qint32 tableId)
{
    destroyTable(tableId);
}

void GameController::onDepositFunds()
{
    emit depositFunds();
}

void GameController::onQueryPlayersOnline(qint32 tableId, int maxPlayers, const std::vector<qint32>& exclude)
{
    TableEntry* entry = openEntry(tableId, "players online query");
    if (!entry)
        return;
    // The answer goes to this table's window alone.
    ServiceReply* reply = m_connection->services().queryPlayersOnline(maxPlayers, exclude);
    TableWindow* window = entry->window;
    if (!window)
        return;
    const qint32 requestId = reply->requestId();
    // The window keeps the request id so it can match the answer it gets.
    window->setPlayersOnlineRequest(requestId);
    // The window is the connection's context, so the answer is dropped if the window is deleted
    // before it comes.
    connect(reply, &ServiceReply::finished, window, [window, requestId](const QVariant& players) {
        window->onPlayersOnline(requestId, players.value<std::vector<qint32>>());
    });
}
