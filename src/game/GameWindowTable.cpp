#include "game/GameWindow.h"

#include "game/ConcealedActionDialog.h"
#include "game/GameLog.h"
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

#include <QGraphicsView>
#include <QLabel>

// The table as a whole: its model, its seats, its state and the windows that float over it.

namespace {

// The game states of the model.
constexpr int NothingKnown = 0;
constexpr int WaitingForFirstHand = 1;
constexpr int HandInPlay = 2;
constexpr int HandEnded = 3;
constexpr int TournamentRoundEnded = 4;
constexpr int TableRemoved = 5;

constexpr int TournamentTable = 1;
constexpr int SingleHandTable = 0;

void centre(QWidget* widget, const QWidget* over)
{
    widget->move((over->width() - widget->width()) / 2, (over->height() - widget->height()) / 2);
}

}

void GameWindow::setModel(GameModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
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
    const auto [actor, span] = model->currentActor();
    if (actor != -1)
        onPlayerShouldAct(actor, span);
}

void GameWindow::reset()
{
    resetTable();
    m_sideBar->clear();
}

void GameWindow::clearSeats()
{
    m_seats.fill(-1);
    for (int seat = 0; seat < SeatCount; ++seat)
        m_items->setPlayer(seat, std::nullopt);
}

void GameWindow::resetTable()
{
    discardActions();
    resetHandState();
    m_discardSeen = false;
    m_wallReady = false;

    for (int seat = 0; seat < SeatCount; ++seat) {
        m_items->discardView(seat)->clear();
        m_items->declaredView(seat)->clear();
        m_items->hiddenHandView(seat)->setTileCount(0);
        m_items->windView(seat)->hide();
        m_items->riichiStickView(seat)->setCount(0);
    }
    clearTurnTimers();
    m_sideBar->clearActivePlayer();
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (m_seats[std::size_t(seat)] != -1)
            m_items->windView(seat)->setActive(false);
    }
    m_sideBar->hideClaims();
    for (int seat = 0; seat < SeatCount; ++seat)
        m_items->playerActionView(seat)->hide();
    m_items->handView()->clear();
    // No hand, no round: the rebuild of a hand in play shows the round's wind.
    m_items->prevalentWindView()->hide();
    // Nobody sits here until the next rebuild: a stale seat would name a record the model
    // may already have dropped.
    clearSeats();
    m_items->resetDealtTiles();
    m_items->setWallState(0, 0, 0, 0, {});
    if (CityView* city = m_items->cityView())
        city->setupWall(0, 0, 0, 0, 0, {});

    m_scoreBoard->hide();
    m_washoutWindow->hide();
    m_roundScoreBoard->hide();
    releaseMeldAuction();
    m_concealedDialog->hide();
    m_seatedWindow->hide();
    m_waitingWindow->hide();
    m_inviteFlow->tableCleared();
    m_inviteDialog->hide();
    m_inviteListStale = true;

    m_sideBar->updateSticks();
    updateFuritenMarker();
    updateInactiveWindow();
}

int GameWindow::nextWind(int wind)
{
    if (wind < 0 || wind > 3)
        return -1;
    return (wind + 1) % 4;
}

void GameWindow::seatPlayers()
{
    m_seats.fill(-1);
    if (!m_model)
        return;
    const PlayerData* bottom = m_model->isOwnPlayerSeated() ? m_model->ownPlayer() : m_model->playerByWind(0);
    int wind = 0;
    if (bottom) {
        m_seats[0] = bottom->id();
        wind = bottom->wind();
    }
    for (int seat = 1; seat < SeatCount; ++seat) {
        wind = nextWind(wind);
        if (wind == -1) {
            qCWarning(lcGame) << "invalid wind at seat" << seat;
            break;
        }
        if (const PlayerData* player = m_model->playerByWind(wind))
            m_seats[std::size_t(seat)] = player->id();
    }
}

void GameWindow::rebuildTable()
{
    flushActions();
    if (!m_model)
        return;
    HandView* hand = m_items->handView();
    const bool seated = m_model->isOwnPlayerSeated();
    seatPlayers();
    if (seated) {
        qCDebug(lcGame) << "WE ARE SEATED";
        m_items->hiddenHandView(0)->hide();
        hand->show();
        if (const PlayerData* own = m_model->ownPlayer()) {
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
    prevalent->setWind(m_model->prevalentWind());
    m_sideBar->setWindRound(m_model->prevalentWind() + 1);

    for (int seat = 0; seat < SeatCount; ++seat) {
        DeclaredView* melds = m_items->declaredView(seat);
        melds->clear();
        m_items->playerActionView(seat)->hide();
        WindView* wind = m_items->windView(seat);
        wind->setActive(false);
        const PlayerData* player = seatPlayer(seat);
        wind->setVisible(player != nullptr);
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
        m_sideBar->setPlayerWind(player->id(), player->wind());
        for (tile t : player->bonusTiles())
            melds->addBonusTile(t);
        for (const meld_tuple& m : player->melds())
            melds->addMeld(int(m.type), m.t, m.claimSlot, m.claimedOffset, m.visibility, 0);
        m_items->riichiStickView(seat)->setCount(player->riichiDiscardIndex() != -1 ? 1 : 0);
    }

    m_sideBar->updateSticks();
    m_items->setWallState(m_model->liveTiles(), m_model->deadWallTiles(), m_model->deadWallPosition(),
        m_model->deadWallTilesDealt(), m_model->doraTiles());
    updateCityView(-1);
    m_wallReady = true;
    m_discardSeen = false;
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (const PlayerData* player = seatPlayer(seat); player && !player->discards().empty())
            m_discardSeen = true;
    }
    if (GameTableLayout* layout = m_items->layout())
        layout->placeItems();
    updateFuritenMarker();
    updateInactiveWindow();
}

void GameWindow::applyReadyButton()
{
    if (!m_model)
        return;
    m_scoreBoard->setReadyButtonShown(
        m_model->isOwnPlayerSeated() && !m_model->isHandInPlay() && m_tableInfo.gameType != TournamentTable);
}

void GameWindow::onTableInfo(const TableInfo& info)
{
    flushActions();
    m_tableInfo = info;
    m_sideBar->setTableInfo(info);
    m_items->setTableInfo(info);
    if (CityView* city = m_items->cityView())
        city->setGameSettings(info);
    if (GameTableLayout* layout = m_items->layout())
        layout->placeItems();
    placeMarkers();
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
    if (!m_model)
        return;
    applyReadyButton();
    const int state = m_model->gameState();
    m_sideBar->setScoresVisible(state != NothingKnown && state != WaitingForFirstHand);
    if (state == HandEnded || state == TournamentRoundEnded || state == TableRemoved) {
        deactivateTurnIndicators();
        clearTurnTimers();
        flushActions();
    }
    if (state == TableRemoved) {
        auto* box = ModelessMsgBox::question(this, tr("Table does not exist"),
            tr("Table has been removed from server, press Ok to go back to lobby"), QDialogButtonBox::Ok);
        const qint32 id = tableId();
        ModelessMsgBox::setFinishedHandler(box, [this, id](int) { emit tableRemovedConfirmed(id); });
        showTableBox(box);
    }
    if (state == HandInPlay) {
        rebuildTable();
        m_sideBar->clearReady();
        m_sideBar->setWindsVisible(true);
    }
    m_sideBar->setHandId(m_model->handId());
    updateWatchingWindow();
    updateLeaveButton();
    updateWaitingWindow();
}

void GameWindow::showTableBox(ModelessMsgBox::MsgBox* box)
{
    m_tableBox = box;
}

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
    if (!m_model)
        return;
    if (state == GameModel::WATCHING || state == GameModel::SEAT_OFFERED)
        m_sideBar->setChatActive(true);
    if (state == GameModel::KICKED) {
        showKickBox(int(m_model->kickReason()));
        m_sideBar->setChatActive(false);
    }
    m_washoutWindow->setWatching(!m_model->isOwnPlayerSeated());
    updateWatchingWindow();
    updateLeaveButton();
    updateWaitingWindow();
}

void GameWindow::addSystemLine(const QString& html)
{
    if (TableChatRoom* room = m_sideBar->chatRoom())
        room->addSystemMessage(html);
}

void GameWindow::onPlayerSeated(qint32 playerId, qint32, bool fromGameData)
{
    if (!m_model)
        return;
    const PlayerData* player = m_model->findPlayer(playerId);
    if (player)
        m_sideBar->setPlayerData(*player);
    m_inviteFlow->playerSeated(playerId);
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
    addSystemLine(tr("%1 joined the table").arg(name));
}

void GameWindow::onPlayerUnseated(qint32 playerId)
{
    m_unnamedJoins.erase(playerId);
    m_sideBar->removePlayer(playerId);
    m_inviteFlow->playerUnseated(playerId);
    // The seat is free from now on; the scene keeps what it shows until the next rebuild.
    for (qint32& seat : m_seats) {
        if (seat == playerId)
            seat = -1;
    }
    if (playerId == m_ownPlayerId) {
        addSystemLine(tr("You've been unseated from this table."));
        emit tableActivity(tableId(), true, TimeSpan());
    } else {
        const PlayerData* player = m_model ? m_model->findPlayer(playerId) : nullptr;
        const QString known = m_context.players ? m_context.players->screenname(playerId, false) : QString();
        const QString name = !known.isEmpty() ? known : player ? player->name() : QString::number(playerId);
        addSystemLine(tr("%1 left the table").arg(name));
    }
    playSound(SoundEffect::Left);
}

void GameWindow::onPlayerIsReady(qint32 playerId)
{
    if (m_sideBar->playerWidget(playerId))
        m_sideBar->setPlayerReady(playerId);
    else
        qCWarning(lcGame) << "ready player without a panel:" << playerId;
}

void GameWindow::onAreYouReady(const TimeSpan& timeout, bool seated)
{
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

void GameWindow::updateInactiveWindow()
{
    if (m_model && m_model->isOwnPlayerSeated()) {
        const PlayerData* own = m_model->ownPlayer();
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
    m_sideBar->leaveButton()->setEnabled(true);
    m_waitingWindow->setLeaveButtonEnabled(true);
    updateLeaveButton();
}

void GameWindow::updateWaitingWindow()
{
    if (m_model && m_model->playerState() == GameModel::WAITING && m_model->seatsRemaining() > 0
        && m_tableInfo.gameType != TournamentTable && !m_model->isHandInPlay() && !m_model->isGameInProgress()) {
        m_waitingWindow->onSeatsRemaining(m_model->seatsRemaining());
        m_waitingWindow->showAndRaise(true);
    } else {
        m_waitingWindow->hide();
    }
}

bool GameWindow::canJoin() const
{
    if (!m_model)
        return false;
    const int state = m_model->gameState();
    return m_model->playerState() == GameModel::WATCHING && m_tableInfo.gameType != TournamentTable
        && state != NothingKnown && state != TableRemoved && !m_model->isGameInProgress();
}

void GameWindow::updateWatchingWindow()
{
    if (canJoin()) {
        m_seatedWindow->hide();
        m_watchingWindow->setWatchingOnly(m_model->isWatchingFromLobby());
        m_watchingWindow->onJoinableChanged(m_model->isJoinable());
        m_watchingWindow->showAndRaise(true);
    } else {
        m_watchingWindow->hide();
    }
}

void GameWindow::updateLeaveButton()
{
    bool shown = false;
    if (m_model) {
        const int state = m_model->gameState();
        const auto own = m_model->playerState();
        shown = (m_model->isHandInPlay() && own == GameModel::PLAYING)
            || (state == HandEnded && own == GameModel::WAITING)
            || (own == GameModel::WATCHING && state != NothingKnown && state != TableRemoved && !canJoin());
    }
    m_sideBar->setLeaveButtonVisible(shown);
    if (shown)
        m_sideBar->setLeaveButtonEnabled(true);
}

void GameWindow::showRoundEnd(const MonetaryRoundScores& scores)
{
    m_items->handView()->setActive(false);
    addSystemLine(tr("Table round ended"));
    releaseMeldAuction();
    m_concealedDialog->hide();
    const bool anyAmount
        = std::any_of(scores.begin(), scores.end(), [](const MonetaryRoundScore& s) { return s.roundBalance != 0; });
    if (!anyAmount)
        return;
    m_roundScoreBoard->setTableInfo(m_model ? m_model->tableInfo() : m_tableInfo);
    m_roundScoreBoard->setMonetaryRoundScores(scores);
    m_lastTournamentRound = false;
    centre(m_roundScoreBoard, this);
    m_roundScoreBoard->show();
    m_roundScoreBoard->raise();
    emit tableActivity(tableId(), true, TimeSpan());
}

void GameWindow::onEndOfTournamentRound(bool lastRound, const TournamentRoundScores& scores)
{
    m_items->handView()->setActive(false);
    addSystemLine(tr("Tournament round ended"));
    releaseMeldAuction();
    m_concealedDialog->hide();
    m_inactiveWindow->hide();
    if (m_model)
        m_roundScoreBoard->setTournamentInfo(m_model->tournamentInfo());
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
    ModelessMsgBox::setFinishedHandler(box, [this](int result) {
        if (result == QDialogButtonBox::Ok)
            onLeaveButtonClick();
    });
    showTableBox(box);
}

void GameWindow::setPlayerPicture(qint32 playerId, const QPixmap& picture)
{
    if (!m_model || !m_model->isSeated(playerId))
        return;
    m_sideBar->setPlayerPicture(playerId, picture);
    if (playerId == m_ownPlayerId && !picture.isNull()) {
        QBrush brush(picture);
        brush.setTransform(QTransform::fromScale(1.0 / picture.width(), 1.0 / picture.height()));
        m_cube->setBrush(brush);
    }
}

qint32 GameWindow::seatPlayerId(int seat) const
{
    return seat >= 0 && seat < SeatCount ? m_seats[std::size_t(seat)] : -1;
}

const PlayerData* GameWindow::seatPlayer(int seat) const
{
    const qint32 id = seatPlayerId(seat);
    return id != -1 && m_model ? m_model->findPlayer(id) : nullptr;
}

int GameWindow::seatOf(qint32 playerId) const
{
    if (playerId == -1)
        return -1;
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (m_seats[std::size_t(seat)] == playerId)
            return seat;
    }
    return -1;
}
