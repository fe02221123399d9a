// The game window's side of a hand: each model event does its bookkeeping at once and queues
// the scene steps, so that the table plays the events in order while every tile animation runs
// to its end.

#include "domain/RulesetInfo.h"
#include "game/ConcealedActionDialog.h"
#include "game/GameLog.h"
#include "game/GameWindow.h"
#include "game/MeldAuction.h"
#include "game/PlayerDirectory.h"
#include "game/RoundScoreBoard.h"
#include "game/ScoreBoard.h"
#include "game/SideBar.h"
#include "game/TableInviteDialog.h"
#include "game/TableInviteFlow.h"
#include "game/TimerView.h"
#include "game/WashoutWindow.h"
#include "scene/AssignWindAnimation.h"
#include "scene/CityView.h"
#include "scene/DealStartHandAnimation.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/PlayerActionView.h"
#include "scene/RiichiStickView.h"
#include "scene/TableItems.h"
#include "scene/TileAnimation.h"
#include "scene/WindView.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QShortcut>

#include <memory>

namespace {

// Durations in milliseconds handed to each TileAnimationSet: a draw from the wall takes 500, and a
// move between a hand, a pond and the declared melds takes 300.
constexpr int drawDuration = 500;
constexpr int tileMoveDuration = 300;
// How long QApplication::alert flags the window when a hand starts with the own player seated.
constexpr int alertMs = 3000;
// The claim mark of a riichi declaration on the side bar and over the seat.
constexpr int riichiClaim = 128;
// The claim mark passed to showClaimImage for a mahjong; its kind is the claim style, or the
// hand's end type when the hand ends.
constexpr int mahjongClaim = 16;

using SharedTiles = std::shared_ptr<const tile_vector>;

// Copies the tiles into one shared, immutable vector, so that a queued lambda captures only a
// pointer and every copy of that lambda reads the same tiles.
SharedTiles share(const tile_vector& tiles)
{
    return std::make_shared<const tile_vector>(tiles);
}

// The tiles a declared meld moves out of a hand; empty for a type the scene cannot show.
tile_vector meldTiles(const meld_tuple& m)
{
    // Chow, pong and pair expand the meld's tile through the rule helpers. Kong does the same.
    // Pong-to-kong and bonus move just the one tile. The empty result of the default case is what
    // onMeldDeclared treats as a type it cannot show.
    switch (m.type) {
    case CHOW:
        return chowTiles(m.t);
    case PONG:
    case PAIR:
        return pongTiles(m.t);
    case KONG:
        return kongTiles(m.t);
    case PONG_TO_KONG:
    case BONUS:
        return { m.t };
    default:
        return {};
    }
}

// Only chow, pong and kong get a claim image over the seat and a meld sound; other meld types pass
// without either.
bool showsMeldClaim(int type)
{
    return type == CHOW || type == PONG || type == KONG;
}

// Anything that is not a chow or a pong sounds as a kong. The callers ask showsMeldClaim first, so
// only chow, pong and kong reach this.
SoundEffect meldSound(int type)
{
    switch (type) {
    case CHOW:
        return SoundEffect::Chow;
    case PONG:
        return SoundEffect::Pong;
    default:
        return SoundEffect::Kong;
    }
}

}

// --- helpers ---------------------------------------------------------------------------

int GameWindow::eventSeat(qint32 playerId, const char* event) const
{
    // Maps a player id to a seat for a scene step. On -1 it logs the event's name, and the caller
    // then skips the step instead of touching a seat that does not exist.
    const int seat = seatOf(playerId);
    if (seat < 0)
        qCWarning(lcGame) << event << ": unknown player id" << playerId << "- the scene step is skipped";
    return seat;
}

bool GameWindow::isOwnSeatTaken() const
{
    // Seat 0 is the bottom seat. The -1 check stops a window with no own id from counting a free
    // seat, whose id is also -1, as taken.
    return m_model && seatPlayerId(0) == m_ownPlayerId && m_ownPlayerId != -1;
}

void GameWindow::queueTileMove(
    TileAnimationSource* source, TileAnimationTarget* target, int duration, const tile_vector& tiles)
{
    // A missing source or target, such as no city view to draw from, drops the move. Nothing is
    // queued, and the steps after it still run in order.
    if (!source || !target)
        return;
    enqueueAnimation(std::make_unique<TileAnimationSet>(m_items->scene(), source, target, duration, tiles));
}

void GameWindow::queueHiddenTileMove(TileAnimationSource* source, TileAnimationTarget* target, int duration, int count)
{
    if (!source || !target)
        return;
    // Like queueTileMove, but the set moves count face-down tiles instead of known faces.
    enqueueAnimation(std::make_unique<TileAnimationSet>(m_items->scene(), source, target, duration, count));
}

TileAnimationSource* GameWindow::wallSource(bool fromDeadWall) const
{
    CityView* city = m_items->cityView();
    // Without a city view there is no wall to draw from, so the move is dropped.
    return city ? city->wallSource(fromDeadWall) : nullptr;
}

void GameWindow::showOwnHand()
{
    // Acts only while the own player holds the bottom seat; otherwise there is no own hand on the
    // table to show.
    const PlayerData* own = seatPlayer(0);
    if (!own || own->id() != m_ownPlayerId)
        return;
    // The hand is read from the model now and captured, so that the queued step shows the hand as
    // it stood after this event, even when later events have changed the model by the time the
    // step runs.
    SharedTiles tiles = share(own->tiles());
    SharedTiles drawn = share(own->drawnTiles());
    enqueueCall([this, tiles, drawn] { setOwnHand(*tiles, *drawn); });
}

void GameWindow::setOwnHand(const tile_vector& tiles, const tile_vector& drawn)
{
    HandView* hand = m_items->handView();
    hand->setTiles(tiles);
    hand->clearHighlights();
    // Drawn tiles are highlighted only while the hand is active, that is on the own player's turn;
    // at other times the hand shows no highlight.
    if (hand->isHandActive()) {
        for (tile t : drawn)
            hand->highlightTile(t);
    }
    // Setting the tiles can change where the hand ends, so the markers are placed again.
    placeMarkers();
}

void GameWindow::queueHiddenHandCount(qint32 playerId)
{
    const int seat = eventSeat(playerId, "hidden hand");
    // Needs both a seat and the model's record; a player the model does not know gets no count
    // step.
    const PlayerData* p = m_model ? m_model->findPlayer(playerId) : nullptr;
    if (seat < 0 || !p)
        return;
    HiddenHandView* hidden = m_items->hiddenHandView(seat);
    // The count is read now, so that the step shows the count after this event and not one changed
    // by later events.
    const int count = p->tileCount();
    enqueueCall([hidden, count] { hidden->setTileCount(count); });
}

void GameWindow::refreshAllHands()
{
    // Free seats are skipped. The own player's seat gets the full hand, and every other seated
    // player gets a face-down tile count.
    for (int seat = 0; seat < SeatCount; ++seat) {
        const qint32 id = seatPlayerId(seat);
        if (id == -1)
            continue;
        if (id == m_ownPlayerId)
            showOwnHand();
        else
            queueHiddenHandCount(id);
    }
}

void GameWindow::queueWallSetUp()
{
    if (!m_model)
        return;
    // All wall values are read from the model now and captured by value, so that the step lays out
    // the wall as it stood at this event.
    const int live = m_model->liveTiles();
    const int dead = m_model->deadWallTiles();
    const int deadPos = m_model->deadWallPosition();
    const int dealt = m_model->deadWallTilesDealt();
    SharedTiles dora = share(m_model->doraTiles());
    const PlayerData* bottom = seatPlayer(0);
    // The bottom record is copied into an optional, so the step still has it if the seat is freed
    // before the step runs; a free seat passes nullopt.
    std::optional<PlayerData> bottomRecord;
    if (bottom)
        bottomRecord = *bottom;
    enqueueCall([this, live, dead, deadPos, dealt, dora, bottomRecord] {
        // The wall is laid out from the bottom player's wind.
        m_items->setPlayer(0, bottomRecord);
        m_items->setWallState(live, dead, deadPos, dealt, *dora);
    });
}

void GameWindow::clearTurnTimers()
{
    // The side bar and own timers stop at once. The claim timer instead hides as a queued step, so
    // it stays beside the discard until the steps before it have run.
    m_sideBar->stopTimers();
    m_ownTimer->setTimeSpan(TimeSpan());
    enqueueCall([this] { hideClaimTimer(); });
    // Emitted only while a model is set.
    if (m_model)
        emit clearTimeout(tableId());
}

void GameWindow::deactivateTurnIndicators()
{
    m_sideBar->clearActivePlayer();
    // Only seats with a player have their wind view turned off; free seats are left as they are.
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (seatPlayerId(seat) != -1)
            m_items->windView(seat)->setActive(false);
    }
}

void GameWindow::setActivePlayer(qint32 playerId)
{
    m_sideBar->setActivePlayer(playerId);
    // Lights only the wind of the seat holding playerId. An id that no seat holds leaves every
    // wind dark, while the side bar still marks that player.
    for (int seat = 0; seat < SeatCount; ++seat) {
        const qint32 id = seatPlayerId(seat);
        if (id != -1)
            m_items->windView(seat)->setActive(id == playerId);
    }
}

void GameWindow::hideClaimImages()
{
    m_sideBar->hideClaims();
    for (int seat = 0; seat < SeatCount; ++seat)
        m_items->playerActionView(seat)->setVisible(false);
}

void GameWindow::showClaimImage(qint32 playerId, int type, int kind)
{
    // The side bar is updated even for a player without a seat; only the image over the seat needs
    // one.
    m_sideBar->updatePlayer(playerId, type, kind);
    const int seat = seatOf(playerId);
    if (seat < 0)
        return;
    PlayerActionView* image = m_items->playerActionView(seat);
    image->showClaim(type, kind);
    image->setVisible(true);
}

void GameWindow::updateFuritenMarker()
{
    if (!m_model)
        return;
    // Without an own player the marker is simply hidden, and nothing is placed.
    const PlayerData* own = m_model->ownPlayer();
    if (!own) {
        m_furitenMarker->setVisible(false);
        return;
    }
    placeMarkers();
    // The timeout marker shares this spot, so furiten shows only while the timeout marker is
    // hidden; hideTimeoutItem calls back here to bring it back.
    m_furitenMarker->setVisible(own->isFuriten() && !m_timeoutMarker->isVisible());
}

void GameWindow::resetHandState()
{
    // m_wallReady false makes the next wall event lay the wall out again. The pending own discard,
    // the pending concealed action and its options are forgotten.
    m_discardSeen = false;
    m_wallReady = false;
    m_ownDiscardPending = false;
    m_pendingDiscardTile = tile();
    m_pendingConcealedAction = 0;
    m_concealedOptions.clear();
}

// --- queued steps ----------------------------------------------------------------------

void GameWindow::highlightLastDiscard(int seat)
{
    // Runs as a queued step after the discard's tile move, so the sound and the highlight come
    // when the tile lands.
    playSound(SoundEffect::TileDiscarded);
    // Only the pond of the given seat keeps its last tile highlighted; every other pond loses its
    // highlight.
    for (int s = 0; s < SeatCount; ++s)
        m_items->discardView(s)->setLastTileHighlighted(s == seat);
    placeMarkers();
    if (m_model && m_model->ownPlayer())
        updateFuritenMarker();
}

void GameWindow::hideClaimTimer()
{
    m_claimTimer->setTimeSpan(TimeSpan());
    m_claimTimer->hide();
}

void GameWindow::handStartTidy()
{
    // The score, washout and round score windows close at a hand start only when
    // game/autoPopdownScoreDialog is set; by default they stay open.
    if (readBoolSetting(QStringLiteral("game/autoPopdownScoreDialog"), false)) {
        m_scoreBoard->hide();
        m_washoutWindow->hide();
        m_roundScoreBoard->hide();
    }
    addSystemLine(tr("Hand started"));
}

void GameWindow::addDeclaredMeld(int seat, const meld_tuple& m)
{
    // Runs as a step queued after the tiles fly into the declared view, so the meld appears when
    // they land.
    m_items->declaredView(seat)->addMeld(int(m.type), m.t, m.claimSlot, m.claimedOffset, m.visibility, 0);
    if (showsMeldClaim(m.type))
        playSound(meldSound(m.type));
}

void GameWindow::showClaimTimer(qint32 playerId, const TimeSpan& ts)
{
    // The discard may have been claimed meanwhile: then there is nothing to stand beside.
    const int seat = seatOf(playerId);
    // A seat with no pond gives an empty list, so one check covers both an unknown player and an
    // empty pond.
    DiscardView* pond = seat >= 0 ? m_items->discardView(seat) : nullptr;
    const std::vector<TileView*> items = pond ? pond->tileItems() : std::vector<TileView*> {};
    if (items.empty()) {
        qCWarning(lcGame) << "claim timer: player" << playerId << "has no discard to stand beside";
        return;
    }
    // The timer stands 2 scene units right of the last discard and is centred on it vertically. If
    // that tile's rect ends at x 100 with its centre at y 50, the timer's left edge goes to the
    // view point of (102, 50), raised by half the timer's height.
    const QRectF r = items.back()->sceneBoundingRect();
    const QPoint p = m_view->mapFromScene(QPointF(r.right() + 2, r.center().y()));
    m_claimTimer->move(p.x(), p.y() - m_claimTimer->height() / 2);
    m_claimTimer->setTimeSpan(ts);
    m_claimTimer->show();
}

void GameWindow::addBonusTiles(int seat, const tile_vector& tiles)
{
    DeclaredView* melds = m_items->declaredView(seat);
    for (tile t : tiles)
        melds->addBonusTile(t);
}

// --- model events ----------------------------------------------------------------------

void GameWindow::onStartHand(bool newRound)
{
    // m_wallReady false makes the hand's first wall event flush the queue and lay out the wall.
    // m_discardSeen false keeps the deal's draws from lighting a wind.
    m_discardSeen = false;
    m_wallReady = false;
    m_pendingConcealedAction = 0;
    // Stays off until the own player draws; onTilesFromWall turns it on.
    m_defaultAction->setEnabled(false);

    for (int seat = 0; seat < SeatCount; ++seat) {
        if (const PlayerData* p = seatPlayer(seat))
            m_sideBar->setPlayerData(*p);
    }

    m_inviteDialog->hide();
    // The invite list is marked stale, so it is read again the next time it is needed.
    m_inviteListStale = true;
    m_inviteFlow->handStarted();

    m_sideBar->clearReady();
    deactivateTurnIndicators();

    updateFuritenMarker();
    updateInactiveWindow();

    m_sideBar->setWindsVisible(true);
    // The side bar gets the prevalent wind plus one; onHandEnd passes -1 when the game is over.
    if (m_model)
        m_sideBar->setWindRound(m_model->prevalentWind() + 1);
    m_washoutWindow->hideNextHandTime();

    // The deal and the wind markers read the seats from the scene's own records.
    for (int seat = 0; seat < SeatCount; ++seat) {
        const PlayerData* p = seatPlayer(seat);
        m_items->setPlayer(seat, p ? std::optional<PlayerData>(*p) : std::nullopt);
    }
    // On a new round the winds are assigned first, and the start sound waits in the queue behind
    // that animation. Otherwise the sound plays at once, while the deal is still queued.
    if (newRound) {
        enqueueAnimation(std::make_unique<AssignWindAnimation>(m_items.get()));
        enqueueCall([this] { playSound(SoundEffect::Start); });
    }
    enqueueAnimation(std::make_unique<DealStartHandAnimation>(m_items.get()));
    if (!newRound)
        playSound(SoundEffect::Start);

    // The window is flagged only when the own player is seated at this table.
    if (m_model && m_model->isOwnPlayerSeated())
        QApplication::alert(this, alertMs);

    enqueueCall([this] { handStartTidy(); });
    if (m_model)
        emit tableActivity(tableId(), true, TimeSpan());
}

void GameWindow::showDealtHand(qint32 playerId)
{
    const int seat = eventSeat(playerId, "dealt hand");
    if (seat < 0)
        return;
    // Once the deal has landed the seat's hand stands in for its moving tiles, so that an
    // event before the first draw (another player's bonus tile) finds the tiles there.
    enqueueCall([this, seat] { m_items->hideDealtTiles(seat); });
    // The own player's seat gets the full hand; any other seat gets a tile count.
    if (playerId == m_ownPlayerId)
        showOwnHand();
    else
        queueHiddenHandCount(playerId);
}

// Returns whether the caller should go on to animate the draw. A count of 13 goes to showDealtHand
// and gives false. The first other draw of a hand also gives false: the deal is flushed to its
// end, the dealt tiles are hidden, every hand is refreshed from the model and the wall is laid
// out, in place of a flying tile.
bool GameWindow::wallEventStart(qint32 playerId, int count, bool own)
{
    // The dealt hand: the deal animation shows it.
    if (count == 13) {
        showDealtHand(playerId);
        return false;
    }
    bool setUp = false;
    if (!m_wallReady) {
        flushActions();
        m_wallReady = true;
        m_items->hideDealtTiles();
        refreshAllHands();
        queueWallSetUp();
        setUp = true;
    }
    if (own) {
        hideTimeoutItem();
        updateFuritenMarker();
    }
    // A draw lights the drawer's wind only once a discard has been seen in this hand, so the draws
    // before the first discard light nothing.
    if (m_discardSeen)
        setActivePlayer(playerId);
    return !setUp;
}

void GameWindow::onHiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall)
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    if (!wallEventStart(playerId, count, false))
        return;
    // Reached only for draws that are animated, so the set-up draw leaves the timers running.
    clearTurnTimers();
    const int seat = eventSeat(playerId, "hidden tiles from wall");
    if (seat < 0)
        return;
    queueHiddenTileMove(wallSource(fromDeadWall), m_items->hiddenHandView(seat), drawDuration, count);
}

void GameWindow::onTilesFromWall(qint32 playerId, const tile_vector& tiles, bool fromDeadWall)
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    if (!wallEventStart(playerId, int(tiles.size()), true))
        return;
    // Only the own player's draws turn on the default action shortcut; onPlayerShouldAct turns it
    // off when another player must act.
    m_defaultAction->setEnabled(true);
    clearTurnTimers();
    if (eventSeat(playerId, "tiles from wall") < 0)
        return;
    queueTileMove(wallSource(fromDeadWall), m_items->handView(), drawDuration, tiles);
}

void GameWindow::onWallStateChanged()
{
    queueWallSetUp();
}

void GameWindow::onKanDora(tile t)
{
    enqueueCall([this, t] {
        if (CityView* city = m_items->cityView())
            city->addDoraTile(t);
    });
}

void GameWindow::onPrivatePlayerData(const PrivatePlayerData& data)
{
    // Sets the hand directly instead of as a queued step, so it overtakes any steps still waiting.
    m_items->handView()->setTiles(data.tiles);
    updateFuritenMarker();
    updateInactiveWindow();
    m_sideBar->setChatActive(true);
}

void GameWindow::onPlayerShouldAct(qint32 playerId, const TimeSpan& timeout)
{
    deactivateTurnIndicators();
    clearTurnTimers();
    // An id of -1 leaves the indicators and timers cleared, with nobody lit.
    if (playerId == -1)
        return;
    setActivePlayer(playerId);
    m_sideBar->setPlayerTimeSpan(playerId, timeout);
    HandView* hand = m_items->handView();
    if (playerId != m_ownPlayerId) {
        m_defaultAction->setEnabled(false);
        hand->clearHighlights();
        hand->setActive(false);
        return;
    }
    const PlayerData* own = m_model ? m_model->ownPlayer() : nullptr;
    // While the own record has a riichi discard index, only the drawn tiles are selectable;
    // otherwise the list is empty.
    if (own && own->riichiDiscardIndex() != -1)
        hand->setSelectableTiles(own->drawnTiles());
    else
        hand->setSelectableTiles({});
    hand->setActive(true);
    showOwnHand();
    m_ownTimer->setTimeSpan(timeout);
    if (m_model)
        emit tableActivity(tableId(), true, timeout);
}

void GameWindow::onWaitingFor(
    WaitCondition::enum_t condition, const TimeSpan& timeout, const std::vector<qint32>& players)
{
    // Condition 0 puts a claim timer beside the last discarder's pond. Condition 1 shows the first
    // listed player's time on the side bar unless that player is the own one. Any other value does
    // nothing.
    if (condition == 0) {
        if (!m_model)
            return;
        // After a meld nobody's discard is open: a claim timer there would stand nowhere.
        const qint32 discarder = m_model->lastDiscarderId();
        const PlayerData* p = m_model->findPlayer(discarder);
        if (!p || p->discards().empty()) {
            qCWarning(lcGame) << "claim timer without a last discard; not shown";
            return;
        }
        // Queued, so that the timer is placed only after the discard's tile move has landed in the
        // pond.
        enqueueCall([this, discarder, timeout] { showClaimTimer(discarder, timeout); });
    } else if (condition == 1) {
        if (players.empty()) {
            qCWarning(lcGame) << "waiting for a player, but the list is empty";
            return;
        }
        if (players.front() != m_ownPlayerId)
            m_sideBar->setPlayerTimeSpan(players.front(), timeout);
    }
}

void GameWindow::onWaitingOver()
{
    // The claim timer hides in queue order, while the side bar's timers stop now.
    enqueueCall([this] { hideClaimTimer(); });
    m_sideBar->stopTimers();
}

void GameWindow::onTileDiscarded(qint32 playerId, tile t, bool riichiDiscard)
{
    // From this discard on, draws light the drawer's wind.
    m_discardSeen = true;
    clearTurnTimers();
    deactivateTurnIndicators();
    hideClaimImages();

    const bool own = playerId == m_ownPlayerId;
    if (own) {
        qCDebug(lcGame) << "player" << playerId << "got discard" << t;
        m_items->handView()->setActive(false);
    }

    if (riichiDiscard && m_model) {
        showClaimImage(playerId, riichiClaim, 0);
        for (int seat = 0; seat < SeatCount; ++seat) {
            const PlayerData* p = seatPlayer(seat);
            // Each seat's stick shows 1 while its player has a riichi discard index, else 0. Free
            // seats are set to 0 as well.
            m_items->riichiStickView(seat)->setCount(p && p->riichiDiscardIndex() != -1 ? 1 : 0);
        }
        if (const PlayerData* p = m_model->findPlayer(playerId))
            m_sideBar->setPlayerScore(playerId, p->score());
        m_sideBar->updateSticks();
    }

    const int seat = eventSeat(playerId, "tile discarded");
    if (seat < 0)
        return;
    DiscardView* pond = m_items->discardView(seat);

    // The pending flag and tile stand for an own discard already shown in the pond. If the
    // reported tile differs, the pending tile is moved back from the pond to the hand, and then
    // the reported tile is moved out as usual.
    if (own && m_ownDiscardPending) {
        m_ownDiscardPending = false;
        if (m_pendingDiscardTile == t) {
            // The click already moved the tile.
            if (riichiDiscard)
                enqueueCall([pond] { pond->turnLastTileSideways(); });
            return;
        }
        queueTileMove(pond, m_items->handView(), tileMoveDuration, { m_pendingDiscardTile });
    }

    // Queued before the tile's move.
    if (riichiDiscard)
        enqueueCall([pond] { pond->markRiichi(); });
    // The own tile leaves the real hand, while another player's leaves the face-down hand.
    if (own)
        queueTileMove(m_items->handView()->animationSource(true), pond, tileMoveDuration, { t });
    else
        queueTileMove(m_items->hiddenHandView(seat), pond, tileMoveDuration, { t });
    // The highlight and sound wait for the move to land.
    enqueueCall([this, seat] { highlightLastDiscard(seat); });

    if (own) {
        showOwnHand();
        if (m_model)
            emit tableActivity(tableId(), false, TimeSpan());
    } else {
        queueHiddenHandCount(playerId);
    }
}

void GameWindow::onTileClaimed(qint32 discardPlayer, qint32 claimingPlayer)
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    const int from = eventSeat(discardPlayer, "tile claimed");
    const int to = eventSeat(claimingPlayer, "tile claimed");
    if (from < 0 || to < 0)
        return;
    // The claimed tile is the model's last discard, read now. It flies from the discarder's pond
    // to the claimer's hand, or to the face-down hand for another player.
    const tile t = m_model->lastDiscardedTile();
    const bool own = claimingPlayer == m_ownPlayerId;
    TileAnimationTarget* target = own ? static_cast<TileAnimationTarget*>(m_items->handView())
                                      : static_cast<TileAnimationTarget*>(m_items->hiddenHandView(to));
    queueTileMove(m_items->discardView(from), target, tileMoveDuration, { t });
    if (own)
        showOwnHand();
    else
        queueHiddenHandCount(claimingPlayer);
}

void GameWindow::onMeldDeclared(qint32 playerId, const meld_tuple& m)
{
    clearTurnTimers();
    const tile_vector moved = meldTiles(m);
    if (moved.empty()) {
        // A type the scene has no picture for: the client cannot follow this table.
        qCCritical(lcGame) << "can't create view for unhandled meld-type" << int(m.type);
        return;
    }
    const int seat = eventSeat(playerId, "meld declared");
    if (seat < 0)
        return;
    const bool own = playerId == m_ownPlayerId;
    DeclaredView* melds = m_items->declaredView(seat);
    // The own tiles come from the hand. Another player's concealed meld moves face-down tiles by
    // count, and an open meld moves its tile faces.
    if (own)
        queueTileMove(m_items->handView()->animationSource(true), melds, tileMoveDuration, moved);
    else if (m.visibility == game_protocol::meld_visibility::CONCEALED)
        queueHiddenTileMove(m_items->hiddenHandView(seat), melds, tileMoveDuration, int(moved.size()));
    else
        queueTileMove(m_items->hiddenHandView(seat), melds, tileMoveDuration, moved);

    // The meld is copied, so that the queued step owns its own copy.
    const meld_tuple meld = m;
    enqueueCall([this, seat, meld] { addDeclaredMeld(seat, meld); });

    if (own)
        showOwnHand();
    else
        queueHiddenHandCount(playerId);

    // The previous claim images are cleared before this claim is shown, and only for chow, pong or
    // kong.
    if (showsMeldClaim(m.type)) {
        hideClaimImages();
        showClaimImage(playerId, int(m.type), 0);
    }
    if (own && m_model)
        emit tableActivity(tableId(), false, TimeSpan());
}

void GameWindow::onBonusDeclared(qint32 playerId, const tile_vector& tiles)
{
    const int seat = eventSeat(playerId, "bonus declared");
    if (seat < 0)
        return;
    const bool own = playerId == m_ownPlayerId;
    DeclaredView* melds = m_items->declaredView(seat);
    if (own)
        queueTileMove(m_items->handView()->animationSource(true), melds, tileMoveDuration, tiles);
    else
        queueTileMove(m_items->hiddenHandView(seat), melds, tileMoveDuration, tiles);
    // Shared, so that the queued step reads the bonus tiles as they were at this event.
    SharedTiles bonus = share(tiles);
    enqueueCall([this, seat, bonus] { addBonusTiles(seat, *bonus); });
    if (own) {
        showOwnHand();
        if (m_model)
            emit tableActivity(tableId(), false, TimeSpan());
    } else {
        queueHiddenHandCount(playerId);
    }
}

void GameWindow::onFuritenChanged(bool)
{
    updateFuritenMarker();
}

void GameWindow::showMahjongClaim(qint32 playerId, int style)
{
    hideClaimImages();
    showClaimImage(playerId, mahjongClaim, style);
}

void GameWindow::showMeldClaim(qint32 playerId, int kind)
{
    if (showsMeldClaim(kind))
        showClaimImage(playerId, kind, 0);
}

void GameWindow::showTimeout()
{
    deactivateTurnIndicators();
    placeMarkers();
    // The marker stays for TimeoutMarkerMs through a single-shot timer; the meld auction and the
    // concealed dialog close, and the hand stops taking input.
    m_timeoutMarker->setVisible(true);
    timeoutTimer()->start(TimeoutMarkerMs);
    releaseMeldAuction();
    m_concealedDialog->hide();
    m_items->handView()->setActive(false);
    // Runs after the timeout marker is visible, so it hides the furiten marker until
    // hideTimeoutItem runs.
    updateFuritenMarker();
}

QTimer* GameWindow::timeoutTimer()
{
    // Made on first use, parented to the window and single-shot, with its timeout hiding the
    // marker.
    if (!m_timeoutTimer) {
        m_timeoutTimer = new QTimer(this);
        m_timeoutTimer->setSingleShot(true);
        connect(m_timeoutTimer, &QTimer::timeout, this, &GameWindow::hideTimeoutItem);
    }
    return m_timeoutTimer;
}

void GameWindow::hideTimeoutItem()
{
    // Stopping the timer lets an early hide go through without the pending timeout firing again
    // later.
    if (m_timeoutTimer)
        m_timeoutTimer->stop();
    m_timeoutMarker->setVisible(false);
    updateFuritenMarker();
}

QString GameWindow::mahjongMessage(const EndHand& endHand) const
{
    // An end type outside 1 to 3 gives the washout line.
    if (endHand.endType < 1 || endHand.endType > 3)
        return tr("Hand ended in washout!");
    QStringList names;
    // Only scores with scoreType 2 are listed as declarers. Each is named from the model's record
    // when the model knows the player, and from the score's own name otherwise.
    for (const auto& [id, score] : endHand.scores) {
        if (score.scoreType != 2)
            continue;
        const PlayerData* p = m_model ? m_model->findPlayer(id) : nullptr;
        // Names are the players' own texts: never markup in a chat line.
        names << (p ? p->name() : score.name).toHtmlEscaped();
    }
    // With two declarers the line reads "%1 and %2 declared mahjong!"; zero, or more than three,
    // are logged and give an empty string.
    switch (names.size()) {
    case 0:
        qCWarning(lcGame) << "Hand ended in mahjong, but no player declared mahjong!";
        return {};
    case 1:
        return tr("%1 declared mahjong!").arg(names[0]);
    case 2:
        return tr("%1 and %2 declared mahjong!").arg(names[0], names[1]);
    case 3:
        return tr("%1, %2 and %3 declared mahjong!").arg(names[0], names[1], names[2]);
    default:
        qCWarning(lcGame) << "more than 3 mahjong declarers!";
        return {};
    }
}

bool GameWindow::showsScoreBoard(const EndHand& endHand) const
{
    // Game type 0 shows the board only for a hand won with end type 1 to 3. For other games, a
    // hand not won still shows it when any score has a positive settlement or payment, or when the
    // ruleset is riichi and any score has scoreType 1. A ruleset that rulesetFromInt does not know
    // counts as not riichi.
    const bool won = endHand.endType >= 1 && endHand.endType <= 3;
    if (m_tableInfo.gameType == 0)
        return won;
    if (won)
        return true;
    bool riichi = false;
    if (const auto ruleset = rulesetFromInt(m_tableInfo.ruleset))
        riichi = rulesetInfo(*ruleset).isRiichi();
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
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    addSystemLine(mahjongMessage(endHand));
    const bool won = endHand.endType >= 1 && endHand.endType <= 3;
    playSound(won ? SoundEffect::Mahjong : SoundEffect::Washout);
    // -1 is the value the side bar gets once the game is over.
    if (endHand.gameOver)
        m_sideBar->setWindRound(-1);

    if (showsScoreBoard(endHand)) {
        m_washoutWindow->hide();
        hideClaimImages();
        for (const auto& [id, score] : endHand.scores) {
            // Claim images mark the players whose scoreType is 2, and every listed player's
            // side-bar score is set to the current score.
            if (score.scoreType == 2)
                showClaimImage(id, mahjongClaim, endHand.endType);
            m_sideBar->setPlayerScore(id, score.currentScore);
        }
        m_scoreBoard->showSettlement(endHand, m_ownPlayerId, m_tableInfo);
        m_scoreBoard->clearAvatars();
        // Avatars are set only when a player directory is present; otherwise the board keeps none
        // after clearAvatars.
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
