/*
 * Drives the table side of GameWindow. It binds a GameModel and mirrors its table, game and player
 * states into the side bar, the scene items and the floating windows, and it forwards hand events
 * to m_hand and offers to m_input. Scene changes go through the action queue: resetTable discards
 * it, while rebuildTable and onTableInfo call flushActions first and, when the scene is deferred,
 * only mark it stale for a later catch-up. The update helpers recompute a window's visibility from
 * the model on every call, so they can follow any state change in any order.
 */
#include "game/GameWindow.h"

#include "game/ConcealedActionDialog.h"
#include "game/GameLog.h"
#include "game/MeldAuction.h"
#include "game/PlayerDirectory.h"
#include "game/PlayerInactiveWindow.h"
#include "game/PlayerWidget.h"
#include "game/RoundScoreBoard.h"
#include "game/ScoreBoard.h"
#include "game/SeatedWindow.h"
#include "game/SideBar.h"
#include "game/TableChatRoom.h"
#include "game/TableInviteDialog.h"
#include "game/TableInviteFlow.h"
#include "game/TableNames.h"
#include "game/TableScene.h"
#include "game/TimerView.h"
#include "game/WaitingForPlayersWindow.h"
#include "game/WashoutWindow.h"
#include "game/WatchingWindow.h"
#include "scene/CityView.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/Object3DView.h"
#include "scene/PlayerActionView.h"
#include "scene/RiichiStickView.h"
#include "scene/TableItems.h"
#include "scene/WindView.h"
#include "ui/ModelessMsgBox.h"
#include "ui/UPushButton.h"

#include "domain/RulesetInfo.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

// The table as a whole: its model, its seats, its state and the windows that float over it.

namespace {

// The game states of the model.
constexpr int NothingKnown = 0;
constexpr int WaitingForFirstHand = 1;
constexpr int HandInPlay = 2;
constexpr int HandEnded = 3;
constexpr int TournamentRoundEnded = 4;
constexpr int TableRemoved = 5;

// Values of TableInfo::gameType. A tournament table hides the ready button and the waiting window
// and cannot be joined; a single-hand table hides the prevalent wind.
constexpr int TournamentTable = 1;
constexpr int SingleHandTable = 0;

// How long, in milliseconds, QApplication::alert flags the window when a hand starts with the own
// player seated.
constexpr int AlertMs = 3000;
// The claim mark of a mahjong declaration.
constexpr int MahjongClaim = 16;

// A range check on the enum's numeric values, so every player state declared between SEAT_OFFERED
// and SCORING counts too.
bool inPlay(const GameModel* model)
{
    const int state = model->playerState();
    return state >= GameModel::SEAT_OFFERED && state <= GameModel::SCORING;
}

// Places widget in the middle of over, in over's coordinates, using integer division; e.g. an
// 801-wide parent and a 400-wide widget give x = 200. A widget larger than over gets a negative
// offset.
void centre(QWidget* widget, const QWidget* over)
{
    widget->move((over->width() - widget->width()) / 2, (over->height() - widget->height()) / 2);
}

}

// Signals from the previous model to this window are cut first. A null model empties the scene and
// the side bar and stops there. Otherwise the model's current seats, table info, game state and
// actor are replayed, as if those events had just arrived.
void GameWindow::setModel(GameModel* model)
{
    if (m_seats.model())
        disconnect(m_seats.model(), nullptr, this, nullptr);
    m_seats.setModel(model);
    if (!model) {
        resetTable();
        m_sideBar->clear();
        return;
    }
    m_sideBar->setGameModel(model);
    connect(model, &GameModel::seatsRemainingChanged, m_waitingWindow, &WaitingForPlayersWindow::onSeatsRemaining);
    connect(model, &GameModel::joinableChanged, m_watchingWindow, &WatchingWindow::onJoinableChanged);
    const std::vector<qint32> seated = model->seatedPlayerIds();
    m_inviteFlow->setSeatedPlayers(seated);
    for (qint32 id : seated) {
        if (const PlayerData* player = model->findPlayer(id))
            m_sideBar->setPlayerData(*player);
        emit playerAdded(tableId(), id);
    }
    onTableInfo(model->tableInfo());
    m_sideBar->setTournamentInfo(model->tournamentInfo());
    onGameStateChanged();
    // An actor of -1 means nobody is due to act, and no turn handling is replayed.
    const auto [actor, span] = model->currentActor();
    if (actor != -1)
        onPlayerShouldAct(actor, span);
}

// Empties the scene and the side bar but keeps the bound model.
void GameWindow::reset()
{
    resetTable();
    m_sideBar->clear();
}

// Clears the seat map first, then every scene seat's player record.
void GameWindow::clearSeats()
{
    m_seats.clear();
    for (int seat = 0; seat < SeatCount; ++seat)
        m_items->setPlayer(seat, std::nullopt);
}

// Returns the scene and every floating window to an empty table. The queue goes first, so that no
// pending step can touch the views cleared below.
void GameWindow::resetTable()
{
    m_queue.discard();
    // The reset below is the whole scene: nothing dropped before it is owed.
    m_queue.takeDropped();
    m_sceneStale = false;
    m_sceneBuilt = false;
    m_hand->resetHand();
    m_input->resetHand();

    for (int seat = 0; seat < SeatCount; ++seat) {
        m_items->discardView(seat)->clear();
        m_items->declaredView(seat)->clear();
        m_items->hiddenHandView(seat)->setTileCount(0);
        m_items->windView(seat)->hide();
        m_items->riichiStickView(seat)->setCount(0);
    }
    m_hand->clearTurnTimers();
    m_sideBar->clearActivePlayer();
    // This runs before clearSeats, which would make every playerId -1 and skip the loop.
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (m_seats.playerId(seat) != -1)
            m_items->windView(seat)->setActive(false);
    }
    m_sideBar->hideClaims();
    m_items->hideClaimMarks();
    m_items->handView()->clear();
    // No hand, no round: the rebuild of a hand in play shows the round's wind.
    m_items->prevalentWindView()->hide();
    // Nobody sits here until the next rebuild: a stale seat would name a record the model
    // may already have dropped.
    clearSeats();
    m_items->resetDealtTiles();
    // Zero counts and no dora tiles: the wall and the city view show nothing.
    m_items->setWallState(0, 0, 0, 0, {});
    if (CityView* city = m_items->cityView())
        city->setupWall(0, 0, 0, 0, 0, {});

    m_scoreBoard->hide();
    m_washoutWindow->hide();
    m_roundScoreBoard->hide();
    m_input->withdrawOffers();
    m_seatedWindow->hide();
    m_waitingWindow->hide();
    m_inviteFlow->tableCleared();
    m_inviteDialog->hide();
    // Set stale here; onInviteButtonClick clears it when the flow is opened again.
    m_inviteListStale = true;

    m_sideBar->updateSticks();
    updateFuritenMarker();
    updateInactiveWindow();
}

// Pending steps are flushed first, so none of them lands on the rebuilt state. The side bar is
// refreshed every time. The scene is laid out at once unless it is deferred; in that case
// m_sceneStale marks it for the catch-up.
void GameWindow::rebuildTable()
{
    flushActions();
    if (!model())
        return;
    m_seats.seatPlayers();
    // The side bar shows the round one above the model's prevalent wind; e.g. wind 0 shows round
    // 1.
    m_sideBar->setWindRound(model()->prevalentWind() + 1);
    bool discardSeen = false;
    for (int seat = 0; seat < SeatCount; ++seat) {
        const PlayerData* player = seatPlayer(seat);
        if (!player)
            continue;
        m_sideBar->setPlayerWind(player->id(), player->wind());
        // Tells m_hand whether any seated player has discarded yet.
        discardSeen = discardSeen || !player->discards().empty();
    }
    m_sideBar->updateSticks();
    m_hand->tableRebuilt(discardSeen);
    if (isSceneDeferred()) {
        m_sceneStale = true;
        // The catch-up keeps the claim marks it finds; those before this rebuild are gone.
        m_items->hideClaimMarks();
    } else {
        rebuildScene();
    }
    updateFuritenMarker();
    updateInactiveWindow();
}

// Lays out the whole scene from the model, seat by seat, and clears m_sceneStale and sets
// m_sceneBuilt before anything else. model() is dereferenced without a check, so callers must have
// a model bound.
void GameWindow::rebuildScene()
{
    m_sceneStale = false;
    m_sceneBuilt = true;
    HandView* hand = m_items->handView();
    const bool seated = model()->isOwnPlayerSeated();
    // The own hand and seat 0's hidden hand swap places: a seated player sees the real tiles with
    // the drawn ones highlighted, while a watcher sees only the hidden count.
    if (seated) {
        qCDebug(lcGame) << "WE ARE SEATED";
        m_items->hiddenHandView(0)->hide();
        hand->show();
        if (const PlayerData* own = model()->ownPlayer()) {
            hand->setTiles(own->tiles());
            for (tile t : own->drawnTiles())
                hand->highlightTile(t);
        }
        m_ownTimer->show();
        m_ownTimer->raise();
    } else {
        qCDebug(lcGame) << "WE ARE OBSERVING";
        hand->clear();
        hand->hide();
        m_items->hiddenHandView(0)->show();
        m_ownTimer->hide();
    }

    PrevalentWindView* prevalent = m_items->prevalentWindView();
    prevalent->setVisible(m_tableInfo.gameType != SingleHandTable);
    prevalent->setWind(model()->prevalentWind());

    for (int seat = 0; seat < SeatCount; ++seat) {
        DeclaredView* melds = m_items->declaredView(seat);
        // Melds are cleared on every seat but refilled only on occupied ones, so a freed seat
        // shows none.
        melds->clear();
        m_items->playerActionView(seat)->hide();
        WindView* wind = m_items->windView(seat);
        wind->setActive(false);
        const PlayerData* player = seatPlayer(seat);
        wind->setVisible(player != nullptr);
        // Each seat item gets its own copy of the player's data, or an empty optional for a free
        // seat.
        m_items->setPlayer(seat, player ? std::optional<PlayerData>(*player) : std::nullopt);
        if (!player) {
            qCDebug(lcGame) << "seat" << seat << "is free";
            m_items->hiddenHandView(seat)->setTileCount(0);
            m_items->discardView(seat)->hide();
            m_items->riichiStickView(seat)->setCount(0);
            continue;
        }
        qCDebug(lcGame) << "seat" << seat << "wind" << player->wind() << player->name();
        DiscardView* discards = m_items->discardView(seat);
        discards->show();
        discards->setTiles(player->discards(), player->riichiDiscardIndex());
        wind->setWind(player->wind());
        m_items->hiddenHandView(seat)->setTileCount(player->tileCount());
        for (tile t : player->bonusTiles())
            melds->addBonusTile(t);
        for (const meld_tuple& m : player->melds())
            melds->addMeld(int(m.type), m.t, m.claimSlot, m.claimedOffset, m.visibility, 0);
        // One riichi stick when the player has a riichi discard index, none when it is -1.
        m_items->riichiStickView(seat)->setCount(player->riichiDiscardIndex() != -1 ? 1 : 0);
    }

    m_items->setWallState(model()->liveTiles(), model()->deadWallTiles(), model()->deadWallPosition(),
        model()->deadWallTilesDealt(), model()->doraTiles());
    updateCityView(-1);
    if (GameTableLayout* layout = m_items->layout())
        layout->placeItems();
}

// Shown only to a seated own player between hands, and never at a tournament table.
void GameWindow::applyReadyButton()
{
    if (!model())
        return;
    m_scoreBoard->setReadyButtonShown(
        model()->isOwnPlayerSeated() && !model()->isHandInPlay() && m_tableInfo.gameType != TournamentTable);
}

// Pending steps are flushed before the new info replaces m_tableInfo. Placement waits behind
// m_placementStale while the scene is deferred.
void GameWindow::onTableInfo(const TableInfo& info)
{
    flushActions();
    m_tableInfo = info;
    m_sideBar->setTableInfo(info);
    m_items->setTableInfo(info);
    if (CityView* city = m_items->cityView())
        city->setGameSettings(info);
    if (isSceneDeferred()) {
        m_placementStale = true;
    } else {
        if (GameTableLayout* layout = m_items->layout())
            layout->placeItems();
        placeMarkers();
    }
    applyReadyButton();
    m_seatedWindow->onTableInfo(info);
    m_washoutWindow->setTableInfo(info);
    m_inviteDialog->setTableId(info.id);
    m_inviteFlow->setTableId(info.id);
}

void GameWindow::onTournamentInfo(const TournamentInfo& info)
{
    m_sideBar->setTournamentInfo(info);
}

void GameWindow::onGameStateChanged()
{
    if (!model())
        return;
    applyReadyButton();
    const int state = model()->gameState();
    // Scores stay hidden until the first hand is known.
    m_sideBar->setScoresVisible(state != NothingKnown && state != WaitingForFirstHand);
    // At a hand's end, a tournament round's end or the table's removal, turn indicators and timers
    // stop and pending steps run, so the scene is current before any board appears.
    if (state == HandEnded || state == TournamentRoundEnded || state == TableRemoved) {
        m_hand->deactivateTurnIndicators();
        m_hand->clearTurnTimers();
        flushActions();
    }
    if (state == TableRemoved) {
        auto* box = ModelessMsgBox::question(this, tr("Table does not exist"),
            tr("Table has been removed from server, press Ok to go back to lobby"), QDialogButtonBox::Ok);
        const qint32 id = tableId();
        // The id is captured when the box is made, so the signal names this table whatever
        // tableId() returns later.
        ModelessMsgBox::setFinishedHandler(box, [this, id](int) { emit tableRemovedConfirmed(id); });
        showTableBox(box);
    }
    // A hand in play rebuilds the whole table from the model.
    if (state == HandInPlay) {
        rebuildTable();
        m_sideBar->clearReady();
        m_sideBar->setWindsVisible(true);
    }
    m_sideBar->setHandId(model()->handId());
    updateWatchingWindow();
    updateLeaveButton();
    updateWaitingWindow();
}

// Keeps only the latest box pointer; an earlier one is replaced, not closed.
void GameWindow::showTableBox(ModelessMsgBox::MsgBox* box)
{
    m_tableBox = box;
}

// Reasons 0, 1, 5 and 6 reset the table and show a box whose close emits kickedConfirmed. Reason 2
// also resets, then asks about a deposit and emits depositFunds on Yes before kickedConfirmed.
// Reason 4 keeps the table as it is and words its message by table type. Any other reason shows
// nothing.
void GameWindow::showKickBox(int reason)
{
    const qint32 id = tableId();
    ModelessMsgBox::MsgBox* box = nullptr;
    auto confirm = [this, id](int) { emit kickedConfirmed(id); };
    switch (reason) {
    case 0:
    case 1:
        reset();
        box = ModelessMsgBox::warning(this, tr("Kicked"), tr("You were kicked from the table."));
        ModelessMsgBox::setFinishedHandler(box, confirm);
        break;
    case 2:
        reset();
        box = ModelessMsgBox::warning(this, tr("Kicked"),
            tr("You do not have enough funds to play another hand.\nDo you want to make a deposit now?"),
            QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        ModelessMsgBox::setFinishedHandler(box, [this, id](int result) {
            if (result == QDialogButtonBox::Yes)
                emit depositFunds();
            emit kickedConfirmed(id);
        });
        break;
    case 4:
        box = m_tableInfo.gameType == TournamentTable
            ? ModelessMsgBox::warning(this, tr("Server error"),
                tr("A server error occured and the tournament will be aborted.\nCheck tournament rules for details "
                   "regarding the distribution of the prize pool."))
            : ModelessMsgBox::warning(this, tr("Server error"),
                tr("A server error occured and the game was aborted.\nYour bet and fee will be repaid."));
        ModelessMsgBox::setFinishedHandler(box, confirm);
        break;
    case 5:
        reset();
        box = ModelessMsgBox::warning(this, tr("Kicked"),
            tr("You were kicked from the table as the server will be unavailable due to mainenance."));
        ModelessMsgBox::setFinishedHandler(box, confirm);
        break;
    case 6:
        reset();
        box = ModelessMsgBox::warning(this, tr("Kicked"), tr("You were kicked from the table as it will be removed."));
        ModelessMsgBox::setFinishedHandler(box, confirm);
        break;
    default:
        break;
    }
    if (box)
        showTableBox(box);
}

void GameWindow::onPlayerStateChanged(GameModel::player_state_t state)
{
    if (!model())
        return;
    // Chat opens for a watcher or for a seat offer, and closes after the kick box.
    if (state == GameModel::WATCHING || state == GameModel::SEAT_OFFERED)
        m_sideBar->setChatActive(true);
    if (state == GameModel::KICKED) {
        showKickBox(int(model()->kickReason()));
        m_sideBar->setChatActive(false);
    }
    // The washout window is told whether the own player only watches, and the three window helpers
    // then recompute their visibility from the new state.
    m_washoutWindow->setWatching(!model()->isOwnPlayerSeated());
    updateWatchingWindow();
    updateLeaveButton();
    updateWaitingWindow();
}

// The text arrives as a function that the room calls itself. Nothing is added while the side bar
// has no chat room.
void GameWindow::addSystemLine(const std::function<QString()>& text)
{
    if (TableChatRoom* room = m_sideBar->chatRoom())
        room->addClientLine(text);
}

void GameWindow::onPlayerSeated(qint32 playerId, qint32, bool fromGameData)
{
    if (!model())
        return;
    const PlayerData* player = model()->findPlayer(playerId);
    if (player)
        m_sideBar->setPlayerData(*player);
    m_inviteFlow->playerSeated(playerId);
    // The own seating and seats replayed from game data make no chat line and no sound.
    if (playerId != m_ownPlayerId && !fromGameData) {
        // The seat arrives before the name answer of a player not met yet; "player-<id>"
        // in the chat would stay there, so the line waits for the name.
        const QString known = m_context.players ? m_context.players->screenname(playerId, false) : QString();
        if (!known.isEmpty())
            addJoinedLine(known);
        else if (m_context.players)
            m_unnamedJoins.insert(playerId);
        else
            addJoinedLine(player ? player->name() : QString::number(playerId));
        playSound(SoundEffect::Joined);
    }
    emit playerAdded(tableId(), playerId);
}

void GameWindow::addJoinedLine(const QString& name)
{
    // The room takes plain text and escapes it itself.
    addSystemLine([name] { return tr("%1 joined the table").arg(name); });
}

void GameWindow::onPlayerUnseated(qint32 playerId)
{
    // A player who leaves is no longer waiting for a joined line.
    m_unnamedJoins.erase(playerId);
    m_sideBar->removePlayer(playerId);
    m_inviteFlow->playerUnseated(playerId);
    // The seat is free from now on; the scene keeps what it shows until the next rebuild.
    m_seats.unseat(playerId);
    if (playerId == m_ownPlayerId) {
        addSystemLine([] { return tr("You've been unseated from this table."); });
        emit tableActivity(tableId(), true, TimeSpan());
    } else {
        const PlayerData* player = model() ? model()->findPlayer(playerId) : nullptr;
        const QString known = m_context.players ? m_context.players->screenname(playerId, false) : QString();
        // Names come first from the directory, then from the model, then from the id as a number.
        const QString name = !known.isEmpty() ? known : player ? player->name() : QString::number(playerId);
        addSystemLine([name] { return tr("%1 left the table").arg(name); });
    }
    playSound(SoundEffect::Left);
}

void GameWindow::onPlayerIsReady(qint32 playerId)
{
    // Readiness is shown only on an existing panel; otherwise it is just logged.
    if (m_sideBar->playerWidget(playerId))
        m_sideBar->setPlayerReady(playerId);
    else
        qCWarning(lcGame) << "ready player without a panel:" << playerId;
}

void GameWindow::onAreYouReady(const TimeSpan& timeout, bool seated)
{
    // Seated: the countdown restarts only for a valid end time after the epoch, so a zero or
    // invalid end shows the window without one. Not seated: the score board and the washout window
    // show the next round's time.
    if (seated) {
        m_seatedWindow->stopCountdown();
        if (timeout.end().isValid() && timeout.end() > QDateTime::fromSecsSinceEpoch(0, Qt::UTC))
            m_seatedWindow->startCountdown(timeout);
        m_seatedWindow->showAndRaise(true);
    } else {
        m_scoreBoard->setReadyButtonShown(true);
        m_scoreBoard->setNextRoundTime(timeout.end());
        m_washoutWindow->setNextHandTime(timeout.end());
    }
}

// Shown centred only when the own player is seated and its data says inactive; every other case
// hides it.
void GameWindow::updateInactiveWindow()
{
    if (model() && model()->isOwnPlayerSeated()) {
        const PlayerData* own = model()->ownPlayer();
        if (own && !own->isActive()) {
            centre(m_inactiveWindow, this);
            m_inactiveWindow->show();
            m_inactiveWindow->raise();
            return;
        }
    }
    m_inactiveWindow->hide();
}

void GameWindow::onActiveChanged(bool)
{
    updateInactiveWindow();
}

void GameWindow::onJoinFailed()
{
    updateWatchingWindow();
}

void GameWindow::onLeaveFailed(const QString& reason)
{
    auto* box = ModelessMsgBox::warning(this, tr("Leave Table"), QString());
    // The server's words, never markup.
    box->textLabel()->setTextFormat(Qt::PlainText);
    box->textLabel()->setText(reason);
    showTableBox(box);
    // Both leave buttons were disabled by onLeaveButtonClick. They are enabled again here, before
    // updateLeaveButton decides whether they show.
    m_sideBar->leaveButton()->setEnabled(true);
    m_waitingWindow->setLeaveButtonEnabled(true);
    updateLeaveButton();
}

void GameWindow::updateWaitingWindow()
{
    // Shown only while the own player waits for free seats at a non-tournament table, with neither
    // a hand nor a game in progress.
    if (model() && model()->playerState() == GameModel::WAITING && model()->seatsRemaining() > 0
        && m_tableInfo.gameType != TournamentTable && !model()->isHandInPlay() && !model()->isGameInProgress()) {
        m_waitingWindow->onSeatsRemaining(model()->seatsRemaining());
        m_waitingWindow->showAndRaise(true);
    } else {
        m_waitingWindow->hide();
    }
}

bool GameWindow::canJoin() const
{
    if (!model())
        return false;
    const int state = model()->gameState();
    // Only a watcher can join, and only at a non-tournament table whose state is known, that has
    // not been removed and has no game in progress.
    return model()->playerState() == GameModel::WATCHING && m_tableInfo.gameType != TournamentTable
        && state != NothingKnown && state != TableRemoved && !model()->isGameInProgress();
}

void GameWindow::updateWatchingWindow()
{
    if (canJoin()) {
        m_seatedWindow->hide();
        m_watchingWindow->setWatchingOnly(model()->isWatchingFromLobby());
        m_watchingWindow->onJoinableChanged(model()->isJoinable());
        m_watchingWindow->showAndRaise(true);
    } else {
        m_watchingWindow->hide();
    }
}

void GameWindow::updateLeaveButton()
{
    bool shown = false;
    if (model()) {
        const int state = model()->gameState();
        const auto own = model()->playerState();
        // Shown to a player during a hand, to a waiting player after a hand, or to a watcher at a
        // known, existing table that cannot be joined; a watcher who can join gets the join window
        // instead.
        shown = (model()->isHandInPlay() && own == GameModel::PLAYING)
            || (state == HandEnded && own == GameModel::WAITING)
            || (own == GameModel::WATCHING && state != NothingKnown && state != TableRemoved && !canJoin());
    }
    m_sideBar->setLeaveButtonVisible(shown);
    // Enabling happens only when the button is shown; a hidden button keeps whatever enabled state
    // it had.
    if (shown)
        m_sideBar->setLeaveButtonEnabled(true);
}

void GameWindow::showRoundEnd(const MonetaryRoundScores& scores)
{
    m_items->handView()->setActive(false);
    addSystemLine([] { return tr("Table round ended"); });
    m_input->withdrawOffers();
    const bool anyAmount
        = std::any_of(scores.begin(), scores.end(), [](const MonetaryRoundScore& s) { return s.roundBalance != 0; });
    // When every roundBalance is zero, the round ends with the chat line and the withdrawn offers
    // only, and the board stays hidden.
    if (!anyAmount)
        return;
    // The model's table info is preferred, with the window's copy used only when no model is
    // bound.
    m_roundScoreBoard->setTableInfo(model() ? model()->tableInfo() : m_tableInfo);
    m_roundScoreBoard->setMonetaryRoundScores(scores);
    // onRoundScoreCloseClick reports this flag when a tournament board closes.
    m_lastTournamentRound = false;
    centre(m_roundScoreBoard, this);
    m_roundScoreBoard->show();
    m_roundScoreBoard->raise();
    emit tableActivity(tableId(), true, TimeSpan());
}

// Unlike showRoundEnd, the board always shows here, and the inactive window is hidden first.
void GameWindow::onEndOfTournamentRound(bool lastRound, const TournamentRoundScores& scores)
{
    m_items->handView()->setActive(false);
    addSystemLine([] { return tr("Tournament round ended"); });
    m_input->withdrawOffers();
    m_inactiveWindow->hide();
    if (model())
        m_roundScoreBoard->setTournamentInfo(model()->tournamentInfo());
    m_roundScoreBoard->setRoundScores(scores);
    m_lastTournamentRound = lastRound;
    centre(m_roundScoreBoard, this);
    m_roundScoreBoard->show();
    m_roundScoreBoard->raise();
    emit tableActivity(tableId(), true, TimeSpan());
}

void GameWindow::onTournamentRankings(const TournamentRankings& rankings)
{
    m_roundScoreBoard->updateTournamentPoints(rankings);
}

void GameWindow::onTournamentRoundEnded()
{
    auto* box = ModelessMsgBox::question(this, tr("Tournament round ended"),
        tr("The tournament round has ended, press Ok to go back to lobby"), QDialogButtonBox::Ok);
    // Ok goes through onLeaveButtonClick, so leaving takes the same path and may ask the same
    // question.
    ModelessMsgBox::setFinishedHandler(box, [this](int result) {
        if (result == QDialogButtonBox::Ok)
            onLeaveButtonClick();
    });
    showTableBox(box);
}

void GameWindow::setPlayerPicture(qint32 playerId, const QPixmap& picture)
{
    // Pictures of players not seated here are ignored. A non-null own picture also goes on the
    // scene's cube.
    if (!model() || !model()->isSeated(playerId))
        return;
    m_sideBar->setPlayerPicture(playerId, picture);
    if (playerId == m_ownPlayerId && !picture.isNull()) {
        m_scene->setCubePicture(picture);
    }
}

// --- the hand: the presenter moves the tiles, the window keeps its own widgets ---------------

void GameWindow::onStartHand(bool newRound)
{
    // The window resets its own widgets here; m_hand->startHand below moves the tiles.
    m_input->startHand();

    for (int seat = 0; seat < SeatCount; ++seat) {
        if (const PlayerData* p = seatPlayer(seat))
            m_sideBar->setPlayerData(*p);
    }

    m_inviteDialog->hide();
    m_inviteListStale = true;
    m_inviteFlow->handStarted();

    m_sideBar->clearReady();
    m_hand->deactivateTurnIndicators();

    updateFuritenMarker();
    updateInactiveWindow();

    m_sideBar->setWindsVisible(true);
    if (model())
        m_sideBar->setWindRound(model()->prevalentWind() + 1);
    m_washoutWindow->hideNextHandTime();

    m_hand->startHand(newRound);

    if (model() && model()->isOwnPlayerSeated())
        QApplication::alert(this, AlertMs);

    // Not a scene step: it runs even when the scene's steps are dropped.
    if (isSceneDeferred())
        handStartTidy();
    else
        enqueueCall([this] { handStartTidy(); });
    if (model())
        emit tableActivity(tableId(), true, TimeSpan());
}

void GameWindow::onHiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall)
{
    m_hand->hiddenTilesFromWall(playerId, count, fromDeadWall);
}

void GameWindow::onTilesFromWall(qint32 playerId, const tile_vector& tiles, bool fromDeadWall)
{
    // Only a true result from m_hand enables the default action; false leaves it as it was.
    if (m_hand->tilesFromWall(playerId, tiles, fromDeadWall))
        m_input->setDefaultActionEnabled(true);
}

void GameWindow::onWallStateChanged()
{
    m_hand->wallStateChanged();
}

void GameWindow::onKanDora(tile t)
{
    m_hand->kanDora(t);
}

void GameWindow::onPrivatePlayerData(const PrivatePlayerData& data)
{
    // The tiles go straight onto the hand view, outside the action queue.
    m_items->handView()->setTiles(data.tiles);
    updateFuritenMarker();
    updateInactiveWindow();
    m_sideBar->setChatActive(true);
}

void GameWindow::onPlayerShouldAct(qint32 playerId, const TimeSpan& timeout)
{
    // Indicators and timers are cleared on every call; a playerId of -1 stops after that.
    m_hand->deactivateTurnIndicators();
    m_hand->clearTurnTimers();
    if (playerId == -1)
        return;
    m_hand->setActivePlayer(playerId);
    m_sideBar->setPlayerTimeSpan(playerId, timeout);
    if (playerId != m_ownPlayerId) {
        m_input->setDefaultActionEnabled(false);
        // A watcher's hand is empty and idle: laying out nothing again is not worth it unseen.
        const HandView* hand = m_items->handView();
        if (!isSceneDeferred() || hand->isHandActive() || hand->slotCount() != 0)
            m_hand->deactivateOwnHand();
        return;
    }
    m_hand->activateOwnHand(timeout);
    if (model())
        emit tableActivity(tableId(), true, timeout);
}

void GameWindow::onWaitingFor(
    WaitCondition::enum_t condition, const TimeSpan& timeout, const std::vector<qint32>& players)
{
    m_hand->waitingFor(condition, timeout, players);
}

void GameWindow::onWaitingOver()
{
    m_hand->waitingOver();
}

void GameWindow::onTileDiscarded(qint32 playerId, tile t, bool riichiDiscard)
{
    m_hand->tileDiscarded(playerId, t, riichiDiscard);
}

void GameWindow::onTileClaimed(qint32 discardPlayer, qint32 claimingPlayer)
{
    m_hand->tileClaimed(discardPlayer, claimingPlayer);
}

void GameWindow::onMeldDeclared(qint32 playerId, const meld_tuple& m)
{
    m_hand->meldDeclared(playerId, m);
}

void GameWindow::onBonusDeclared(qint32 playerId, const tile_vector& tiles)
{
    m_hand->bonusDeclared(playerId, tiles);
}

void GameWindow::onFuritenChanged(bool)
{
    updateFuritenMarker();
}

void GameWindow::showMahjongClaim(qint32 playerId, int style)
{
    m_hand->showMahjongClaim(playerId, style);
}

void GameWindow::showMeldClaim(qint32 playerId, int kind)
{
    m_hand->showMeldClaim(playerId, kind);
}

// --- offers to the own player: the input controller shows them and takes the answer ---------

void GameWindow::showMeldSuggestion(const meld_offer_vector& offers, qint32, tile discard, const TimeSpan& timeout)
{
    m_input->showMeldSuggestion(offers, discard, timeout);
}

void GameWindow::showConcealedMeldSuggestion(const meld_offer_vector& offers, const TimeSpan&)
{
    m_input->showConcealedMeldSuggestion(offers);
}

void GameWindow::showRobTheKongSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout)
{
    m_input->showRobTheKongSuggestion(offers, timeout);
}

void GameWindow::showReplacementMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout)
{
    m_input->showReplacementMeldSuggestion(offers, timeout);
}

// --- the time-out, the furiten marker and the hand's end -------------------------------------

void GameWindow::updateFuritenMarker()
{
    // Hidden when there is no own player. Otherwise it shows only while the player is furiten and
    // the timeout marker is hidden, so the timeout marker wins when both apply.
    if (!model())
        return;
    const PlayerData* own = model()->ownPlayer();
    if (!own) {
        m_scene->furitenMarker()->setVisible(false);
        return;
    }
    placeMarkers();
    m_scene->furitenMarker()->setVisible(own->isFuriten() && !m_scene->timeoutMarker()->isVisible());
}

void GameWindow::handStartTidy()
{
    // The setting defaults to false, which leaves the score windows open into the new hand.
    if (readBoolSetting(QStringLiteral("game/autoPopdownScoreDialog"), false)) {
        m_scoreBoard->hide();
        m_washoutWindow->hide();
        m_roundScoreBoard->hide();
    }
    addSystemLine([] { return tr("Hand started"); });
}

void GameWindow::showTimeout()
{
    m_hand->deactivateTurnIndicators();
    placeMarkers();
    m_scene->timeoutMarker()->setVisible(true);
    // A running QTimer restarts on start, so a second timeout keeps the marker for a full
    // TimeoutMarkerMs from then.
    timeoutTimer()->start(TimeoutMarkerMs);
    m_input->withdrawOffers();
    m_items->handView()->setActive(false);
    updateFuritenMarker();
}

QTimer* GameWindow::timeoutTimer()
{
    // Made on first use, parented to the window and single-shot; each expiry hides the marker.
    if (!m_timeoutTimer) {
        m_timeoutTimer = new QTimer(this);
        m_timeoutTimer->setSingleShot(true);
        connect(m_timeoutTimer, &QTimer::timeout, this, &GameWindow::hideTimeoutItem);
    }
    return m_timeoutTimer;
}

void GameWindow::hideTimeoutItem()
{
    // Stopped so that a hide before expiry leaves no pending timeout; the furiten marker may then
    // show again.
    if (m_timeoutTimer)
        m_timeoutTimer->stop();
    m_scene->timeoutMarker()->setVisible(false);
    updateFuritenMarker();
}

QStringList GameWindow::mahjongDeclarers(const EndHand& endHand) const
{
    QStringList names;
    // An endType outside 1 to 3 yields no declarers; onHandEnd and showsScoreBoard treat that same
    // range as won.
    if (endHand.endType < 1 || endHand.endType > 3)
        return names;
    for (const auto& [id, score] : endHand.scores) {
        // A scoreType of 2 marks a declarer, the same test that shows the mahjong claim image in
        // onHandEnd.
        if (score.scoreType != 2)
            continue;
        // A bot seated before this window opened may still carry its placeholder in the model;
        // the directory, then the hand's own score line, know the name the score board shows.
        QString name = m_context.players ? m_context.players->screenname(id, false) : QString();
        if (name.isEmpty()) {
            const PlayerData* p = model() ? model()->findPlayer(id) : nullptr;
            name = p ? p->name() : QString();
            const bool placeholder = m_context.players && name == m_context.players->screenname(id, true);
            if ((name.isEmpty() || placeholder) && !score.name.isEmpty())
                name = score.name;
        }
        // Names are the players' own texts: never markup in a chat line.
        names << name.toHtmlEscaped();
    }
    // Both cases are only logged; mahjongMessage then returns an empty text.
    if (names.isEmpty())
        qCWarning(lcGame) << "Hand ended in mahjong, but no player declared mahjong!";
    else if (names.size() > 3)
        qCWarning(lcGame) << "more than 3 mahjong declarers!";
    return names;
}

// The names arrive already HTML-escaped. A win with no declarers, or more than three, gives an
// empty string.
QString GameWindow::mahjongMessage(bool won, const QStringList& declarers)
{
    if (!won)
        return tr("Hand ended in washout!");
    switch (declarers.size()) {
    case 1:
        return tr("%1 declared mahjong!").arg(declarers[0]);
    case 2:
        return tr("%1 and %2 declared mahjong!").arg(declarers[0], declarers[1]);
    case 3:
        return tr("%1, %2 and %3 declared mahjong!").arg(declarers[0], declarers[1], declarers[2]);
    default:
        return {};
    }
}

bool GameWindow::showsScoreBoard(const EndHand& endHand) const
{
    const bool won = endHand.endType >= 1 && endHand.endType <= 3;
    // A table of game type 0 shows the board only for a win.
    if (m_tableInfo.gameType == 0)
        return won;
    if (won)
        return true;
    // A ruleset int that rulesetFromInt rejects counts as not riichi.
    bool riichi = false;
    if (const auto ruleset = rulesetFromInt(m_tableInfo.ruleset))
        riichi = rulesetInfo(*ruleset).isRiichi();
    // Other tables also show it for a hand not won when any score has a positive settlement or
    // payment, or has scoreType 1 under a riichi ruleset; e.g. a washout with one payment above
    // zero still opens the board.
    for (const auto& [id, score] : endHand.scores) {
        if (score.settlement > 0 || score.payment > 0)
            return true;
        if (riichi && score.scoreType == 1)
            return true;
    }
    return false;
}

void GameWindow::onHandEnd(const EndHand& endHand)
{
    if (!model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    const bool won = endHand.endType >= 1 && endHand.endType <= 3;
    // The declarers are gathered now; the room builds the text later from that captured list.
    addSystemLine([won, declarers = mahjongDeclarers(endHand)] { return mahjongMessage(won, declarers); });
    playSound(won ? SoundEffect::Mahjong : SoundEffect::Washout);
    if (endHand.gameOver)
        m_sideBar->setWindRound(-1);

    if (showsScoreBoard(endHand)) {
        m_washoutWindow->hide();
        // Earlier claim images are hidden before each declarer's image is shown.
        m_hand->hideClaimImages();
        for (const auto& [id, score] : endHand.scores) {
            if (score.scoreType == 2)
                m_hand->showClaimImage(id, MahjongClaim, endHand.endType);
            m_sideBar->setPlayerScore(id, score.currentScore);
        }
        m_scoreBoard->showSettlement(endHand, m_ownPlayerId, m_tableInfo);
        // Avatars are cleared first, so none is left from the last hand; new ones come only from
        // the directory.
        m_scoreBoard->clearAvatars();
        if (m_context.players) {
            for (const auto& [id, score] : endHand.scores)
                m_scoreBoard->setAvatar(id, m_context.players->picture(id, false));
        }
        m_scoreBoard->clearNextRoundTimer();
        m_scoreBoard->showAndRaise(true);
    } else {
        m_scoreBoard->hide();
        m_washoutWindow->hideNextHandTime();
        m_washoutWindow->setReason(endHand.endType);
        m_washoutWindow->setGameOver(endHand.gameOver);
        m_washoutWindow->showAndRaise(true);
    }
    emit tableActivity(tableId(), true, TimeSpan());
}

// --- seat buttons --------------------------------------------------------------------------

void GameWindow::onJoinButtonClick()
{
    if (!model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    // Joining is refused while the own player's state is already in the seated range.
    if (inPlay(model())) {
        qCWarning(lcGame) << "Player attempted join an already joined table";
        return;
    }
    m_watchingWindow->hide();
    emit join(tableId());
}

void GameWindow::onReadyButtonClick()
{
    // Ready is sent only while the own player's state is in the seated range.
    if (!model() || !inPlay(model()))
        return;
    m_inactiveWindow->hide();
    m_seatedWindow->hide();
    m_scoreBoard->setReadyButtonShown(false);
    if (m_sideBar->hasPlayer(m_ownPlayerId))
        m_sideBar->setPlayerReady(m_ownPlayerId);
    m_scoreBoard->hide();
    emit ready(tableId());
}

void GameWindow::onReactivateButtonClicked()
{
    if (!model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    emit reactivate(tableId());
}

void GameWindow::setLeaveButtonsEnabled(bool enabled)
{
    m_sideBar->setLeaveButtonEnabled(enabled);
    m_waitingWindow->setLeaveButtonEnabled(enabled);
}

void GameWindow::onLeaveButtonClick()
{
    if (!model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    m_seatedWindow->hide();
    // Both buttons stay disabled until the leave answer comes back or the question closes. Outside
    // a hand in play, leave is emitted at once.
    setLeaveButtonsEnabled(false);
    if (!inPlay(model()) || !model()->isHandInPlay()) {
        emit leave(tableId());
        return;
    }
    // One question at a time: while it is open, another click does nothing.
    if (m_leaveQuestion)
        return;
    const QString name
        = m_context.tableNames ? m_context.tableNames->tableName(model()->tableInfo()) : model()->tableInfo().name;
    auto* box = new QMessageBox(QMessageBox::Question, tr("Leave Table"),
        tr("Are you sure you want to leave table %1?").arg(name), QMessageBox::Yes | QMessageBox::No, this);
    // The name is the server's text: shown as it stands, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Yes);
    box->setWindowModality(Qt::NonModal);
    // The box deletes itself after closing, and the finished handler clears m_leaveQuestion.
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box](int result) {
        if (model() && result == QMessageBox::Yes)
            emit leave(tableId());
        // Clearing the guard lets the next click ask again.
        if (m_leaveQuestion == box)
            m_leaveQuestion = nullptr;
        setLeaveButtonsEnabled(true);
    });
    m_leaveQuestion = box;
    box->show();
}

void GameWindow::onRoundScoreCloseClick()
{
    // Read before hiding the board, and reported only for a tournament board.
    const bool tournament = m_roundScoreBoard->isTournamentBoard();
    m_roundScoreBoard->hide();
    if (model() && tournament)
        emit tournamentScoreDialogClosed(model()->tableInfo().tournamentId, tableId(), m_lastTournamentRound);
}

// --- inviting ------------------------------------------------------------------------------

void GameWindow::onInviteButtonClick()
{
    if (!model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    // The flow asks the server through the window's own request.
    connect(m_inviteFlow, &TableInviteFlow::queryPlayersOnline, this, &TableWindow::queryPlayersOnline,
        Qt::UniqueConnection);
    m_inviteFlow->setTableId(tableId());
    // Cleared here; resetTable and onStartHand set it again.
    m_inviteListStale = false;
    m_inviteFlow->open();
}

void GameWindow::setPlayersOnlineRequest(int requestId)
{
    // The request id is kept here and handed to the flow; onPlayersOnline passes each reply to the
    // flow together with its id.
    m_playersOnlineRequest = requestId;
    m_inviteFlow->setPlayersOnlineRequest(requestId);
}

void GameWindow::onPlayersOnline(int requestId, const std::vector<qint32>& playerIds)
{
    m_inviteFlow->onPlayersOnline(requestId, playerIds);
}
