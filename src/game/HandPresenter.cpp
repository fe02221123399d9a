/*
 * Turns game events (the deal, draws, discards, claims, melds, bonus tiles, waits) into table
 * scene updates. Tile animations and scene changes are queued on m_queue, with model data copied
 * at event time so each queued step shows the table as it was when the event arrived. Side bar and
 * countdown changes are made at once. Within a hand, m_wallReady, m_discardSeen, m_openClaim and
 * the pending own discard carry state from one event to the next; startHand, resetHand and
 * tableRebuilt reset them. The own player's hand is drawn tile by tile, while every other seat
 * shows only a count of hidden tiles.
 */
#include "game/HandPresenter.h"

#include "game/GameLog.h"
#include "game/GameWindowQueue.h"
#include "game/SideBar.h"
#include "game/TableSeats.h"
#include "game/TimerView.h"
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

#include <QGraphicsView>

#include <memory>
#include <optional>

namespace {

constexpr int SeatCount = TableSeats::Count;
// Durations handed to TileAnimationSet: a clicked own discard, a draw from the wall, and every
// other tile move (claims, melds, bonus tiles, confirmed discards).
constexpr int discardDuration = 300;
constexpr int drawDuration = 500;
constexpr int tileMoveDuration = 300;
// The claim mark of a riichi declaration on the side bar and over the seat.
constexpr int riichiClaim = 128;
// The claim mark for a mahjong; the mahjong style goes along as the claim kind.
constexpr int mahjongClaim = 16;

using SharedTiles = std::shared_ptr<const tile_vector>;

// Copies the tiles into a shared const vector, so a queued lambda keeps its own snapshot after the
// caller's vector has changed or gone.
SharedTiles share(const tile_vector& tiles)
{
    return std::make_shared<const tile_vector>(tiles);
}

// The tiles a declared meld moves out of a hand; empty for a type the scene cannot show.
tile_vector meldTiles(const meld_tuple& m)
{
    // PONG and PAIR both use pongTiles. PONG_TO_KONG and BONUS move only the single tile m.t. Any
    // other type yields an empty vector, which meldDeclared treats as unshowable.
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

// Only these three get a claim image in meldDeclared and a sound in addDeclaredMeld; pairs, added
// kongs and bonus tiles pass silently.
bool showsMeldClaim(int type)
{
    return type == CHOW || type == PONG || type == KONG;
}

// Any type other than chow or pong maps to the kong sound. The only caller checks showsMeldClaim
// first, so that branch is reached only for KONG.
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

// Only stores what it is given: the views, the queue, the seats and the host that every handler
// below relies on.
HandPresenter::HandPresenter(Views views, GameWindowQueue& queue, const TableSeats& seats, Host& host)
    : m_views(views)
    , m_queue(queue)
    , m_seats(seats)
    , m_host(host)
{
}

// --- helpers ---------------------------------------------------------------------------

qint32 HandPresenter::ownPlayerId() const
{
    return m_seats.ownPlayerId();
}

// A missing end (no city view, no hand animation source) drops only the animation. The callers
// still queue their follow-up scene update, so the table ends up right either way.
void HandPresenter::queueTileMove(
    TileAnimationSource* source, TileAnimationTarget* target, int duration, const tile_vector& tiles)
{
    if (!source || !target)
        return;
    m_queue.emplaceAnimation<TileAnimationSet>(m_views.items.scene(), source, target, duration, tiles);
}

// Moves count face-down tiles rather than named ones, for hands whose tiles the client does not
// know.
void HandPresenter::queueHiddenTileMove(
    TileAnimationSource* source, TileAnimationTarget* target, int duration, int count)
{
    if (!source || !target)
        return;
    m_queue.emplaceAnimation<TileAnimationSet>(m_views.items.scene(), source, target, duration, count);
}

// Null when the scene has no city view yet; queueTileMove then skips the draw animation.
TileAnimationSource* HandPresenter::wallSource(bool fromDeadWall) const
{
    CityView* city = m_views.items.cityView();
    return city ? city->wallSource(fromDeadWall) : nullptr;
}

// Acts only when seat 0 belongs to the own player. Both the hand and the drawn tiles are copied
// now, so the queued call shows this event's hand even if the model has moved on.
void HandPresenter::showOwnHand()
{
    const PlayerData* own = m_seats.player(0);
    if (!own || own->id() != ownPlayerId())
        return;
    SharedTiles tiles = share(own->tiles());
    SharedTiles drawn = share(own->drawnTiles());
    m_queue.enqueueCall([this, tiles, drawn] { setOwnHand(*tiles, *drawn); });
}

// Highlights drawn tiles only while the hand is active, so a passive hand shows none. Markers are
// placed after the tiles are set.
void HandPresenter::setOwnHand(const tile_vector& tiles, const tile_vector& drawn)
{
    HandView* hand = m_views.items.handView();
    hand->setTiles(tiles);
    hand->clearHighlights();
    if (hand->isHandActive()) {
        for (tile t : drawn)
            hand->highlightTile(t);
    }
    m_host.placeMarkers();
}

// The tile count is read now and captured by value; an unknown seat or player queues nothing.
void HandPresenter::queueHiddenHandCount(qint32 playerId)
{
    const int seat = m_seats.eventSeat(playerId, "hidden hand");
    const GameModel* model = m_seats.model();
    const PlayerData* p = model ? model->findPlayer(playerId) : nullptr;
    if (seat < 0 || !p)
        return;
    HiddenHandView* hidden = m_views.items.hiddenHandView(seat);
    const int count = p->tileCount();
    m_queue.enqueueCall([hidden, count] { hidden->setTileCount(count); });
}

// A seat whose id is -1 is empty and is skipped.
void HandPresenter::refreshAllHands()
{
    for (int seat = 0; seat < SeatCount; ++seat) {
        const qint32 id = m_seats.playerId(seat);
        if (id == -1)
            continue;
        if (id == ownPlayerId())
            showOwnHand();
        else
            queueHiddenHandCount(id);
    }
}

// Every wall figure and the dora tiles are read now; the queued call applies this snapshot, not
// the model's state when it runs.
void HandPresenter::queueWallSetUp()
{
    const GameModel* model = m_seats.model();
    if (!model)
        return;
    const int live = model->liveTiles();
    const int dead = model->deadWallTiles();
    const int deadPos = model->deadWallPosition();
    const int dealt = model->deadWallTilesDealt();
    SharedTiles dora = share(model->doraTiles());
    const PlayerData* bottom = m_seats.player(0);
    // An empty seat 0 becomes nullopt, so the scene record is cleared rather than left stale.
    std::optional<PlayerData> bottomRecord;
    if (bottom)
        bottomRecord = *bottom;
    TableItems* items = &m_views.items;
    m_queue.enqueueCall([items, live, dead, deadPos, dealt, dora, bottomRecord] {
        // The wall is laid out from the bottom player's wind.
        items->setPlayer(0, bottomRecord);
        items->setWallState(live, dead, deadPos, dealt, *dora);
    });
}

// Takes effect at once, not through the queue.
void HandPresenter::startOwnCountdown(const TimeSpan& timeout)
{
    m_views.sideBar.setPlayerTimeSpan(ownPlayerId(), timeout);
    m_views.ownTimer.setTimeSpan(timeout);
}

void HandPresenter::stopOwnCountdown()
{
    m_views.sideBar.stopTimers();
    m_views.ownTimer.setTimeSpan(TimeSpan());
}

// The side bar and own timer stop at once, but the claim timer hides only when the queue reaches
// this call. Clearing m_openClaim now keeps restoreClaimTimer from bringing it back.
void HandPresenter::clearTurnTimers()
{
    stopOwnCountdown();
    m_openClaim.reset();
    m_queue.enqueueCall([this] { hideClaimTimer(); });
    m_host.turnTimersCleared();
}

void HandPresenter::deactivateTurnIndicators()
{
    m_views.sideBar.clearActivePlayer();
    // Only occupied seats have their wind view touched.
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (m_seats.playerId(seat) != -1)
            m_views.items.windView(seat)->setActive(false);
    }
}

// Exactly one occupied seat, the one holding playerId, is marked active; all others are cleared.
// An unknown id leaves every seat inactive.
void HandPresenter::setActivePlayer(qint32 playerId)
{
    m_views.sideBar.setActivePlayer(playerId);
    for (int seat = 0; seat < SeatCount; ++seat) {
        const qint32 id = m_seats.playerId(seat);
        if (id != -1)
            m_views.items.windView(seat)->setActive(id == playerId);
    }
}

void HandPresenter::hideClaimImages()
{
    m_views.sideBar.hideClaims();
    m_views.items.hideClaimMarks();
}

// The side bar is updated even for a player without a seat; the image over the seat needs a seat.
void HandPresenter::showClaimImage(qint32 playerId, int type, int kind)
{
    m_views.sideBar.updatePlayer(playerId, type, kind);
    const int seat = m_seats.seatOf(playerId);
    if (seat < 0)
        return;
    PlayerActionView* image = m_views.items.playerActionView(seat);
    image->showClaim(type, kind);
    image->setVisible(true);
}

// Returns the per-hand state to its pre-deal values, so the next draw sets the wall up again.
void HandPresenter::resetHand()
{
    m_openClaim.reset();
    m_discardSeen = false;
    m_wallReady = false;
    m_ownDiscardPending = false;
    m_pendingDiscardTile = tile();
}

// After a rebuild the wall is already laid out, so the next draw must not treat itself as the
// first. discardSeen decides whether draws light the active player.
void HandPresenter::tableRebuilt(bool discardSeen)
{
    m_wallReady = true;
    m_discardSeen = discardSeen;
}

// In riichi (riichiDiscardIndex set) only the drawn tiles are selectable; otherwise an empty list
// is passed.
void HandPresenter::activateOwnHand(const TimeSpan& timeout)
{
    HandView* hand = m_views.items.handView();
    const GameModel* model = m_seats.model();
    const PlayerData* own = model ? model->ownPlayer() : nullptr;
    if (own && own->riichiDiscardIndex() != -1)
        hand->setSelectableTiles(own->drawnTiles());
    else
        hand->setSelectableTiles({});
    hand->setActive(true);
    showOwnHand();
    m_views.ownTimer.setTimeSpan(timeout);
}

void HandPresenter::deactivateOwnHand()
{
    HandView* hand = m_views.items.handView();
    hand->clearHighlights();
    hand->setActive(false);
}

// --- queued steps ----------------------------------------------------------------------

void HandPresenter::highlightLastDiscard(int seat)
{
    m_host.playSound(SoundEffect::TileDiscarded);
    for (int s = 0; s < SeatCount; ++s)
        m_views.items.discardView(s)->setLastTileHighlighted(s == seat);
    m_host.placeMarkers();
    const GameModel* model = m_seats.model();
    if (model && model->ownPlayer())
        m_host.updateFuritenMarker();
}

void HandPresenter::hideClaimTimer()
{
    m_views.claimTimer.setTimeSpan(TimeSpan());
    m_views.claimTimer.hide();
}

// Hides first, then shows the timer again only while the open claim's discarder is still the last
// discarder and that discard is still in the Discarded state.
void HandPresenter::restoreClaimTimer()
{
    hideClaimTimer();
    const GameModel* model = m_seats.model();
    // Beside the open discard only: a claimed one left nothing to stand beside.
    if (m_openClaim && model && model->lastDiscardState() == GameModel::Discarded
        && model->lastDiscarderId() == m_openClaim->playerId)
        showClaimTimer(m_openClaim->playerId, m_openClaim->timeout);
}

void HandPresenter::addDeclaredMeld(int seat, const meld_tuple& m)
{
    // The meld's type, tile, claim slot, offset and visibility go to the seat's declared view.
    m_views.items.declaredView(seat)->addMeld(int(m.type), m.t, m.claimSlot, m.claimedOffset, m.visibility, 0);
    if (showsMeldClaim(m.type))
        m_host.playSound(meldSound(m.type));
}

// An unseated player or an empty pond leaves the timer hidden.
void HandPresenter::showClaimTimer(qint32 playerId, const TimeSpan& ts)
{
    // The discard may have been claimed meanwhile: then there is nothing to stand beside.
    const int seat = m_seats.seatOf(playerId);
    DiscardView* pond = seat >= 0 ? m_views.items.discardView(seat) : nullptr;
    const std::vector<TileView*> items = pond ? pond->tileItems() : std::vector<TileView*> {};
    if (items.empty()) {
        qCWarning(lcGame) << "claim timer: player" << playerId << "has no discard to stand beside";
        return;
    }
    TimerView& timer = m_views.claimTimer;
    // Places the timer 2 scene units right of the newest discard, centred on it. For a tile whose
    // rect has right 100 and centre y 50, the scene point (102, 50) is mapped to view coordinates,
    // and the timer's top is that y minus half its height.
    const QRectF r = items.back()->sceneBoundingRect();
    const QPoint p = m_views.view.mapFromScene(QPointF(r.right() + 2, r.center().y()));
    timer.move(p.x(), p.y() - timer.height() / 2);
    timer.setTimeSpan(ts);
    timer.show();
}

void HandPresenter::addBonusTiles(int seat, const tile_vector& tiles)
{
    DeclaredView* melds = m_views.items.declaredView(seat);
    for (tile t : tiles)
        melds->addBonusTile(t);
}

// --- model events ----------------------------------------------------------------------

void HandPresenter::startHand(bool newRound)
{
    m_discardSeen = false;
    m_wallReady = false;
    TableItems& items = m_views.items;
    // The deal and the wind markers read the seats from the scene's own records.
    for (int seat = 0; seat < SeatCount; ++seat) {
        const PlayerData* p = m_seats.player(seat);
        items.setPlayer(seat, p ? std::optional<PlayerData>(*p) : std::nullopt);
    }
    // On a new round the start sound is queued after the wind animation. Otherwise it plays at
    // once, while the deal animation is queued.
    if (newRound) {
        m_queue.emplaceAnimation<AssignWindAnimation>(&items);
        m_queue.enqueueCall([this] { m_host.playSound(SoundEffect::Start); });
    }
    m_queue.emplaceAnimation<DealStartHandAnimation>(&items);
    if (!newRound)
        m_host.playSound(SoundEffect::Start);
}

// Hiding the dealt tiles is queued, so it happens once the deal animation has run.
void HandPresenter::showDealtHand(qint32 playerId)
{
    const int seat = m_seats.eventSeat(playerId, "dealt hand");
    if (seat < 0)
        return;
    // Once the deal has landed the seat's hand stands in for its moving tiles, so that an
    // event before the first draw (another player's bonus tile) finds the tiles there.
    TableItems* items = &m_views.items;
    m_queue.enqueueCall([items, seat] { items->hideDealtTiles(seat); });
    if (playerId == ownPlayerId())
        showOwnHand();
    else
        queueHiddenHandCount(playerId);
}

// Returns whether the caller should animate this draw. A 13-tile event is the dealt hand and
// returns false. The first other wall event flushes the queue, drops the dealt tiles, redraws
// every hand from the model, lays out the wall and also returns false, because the refreshed hands
// already hold the drawn tiles. Every later draw returns true. Example: after a deal, the first
// draw returns false and the second returns true.
bool HandPresenter::wallEventStart(qint32 playerId, int count, bool own)
{
    // The dealt hand: the deal animation shows it.
    if (count == 13) {
        showDealtHand(playerId);
        return false;
    }
    bool setUp = false;
    if (!m_wallReady) {
        m_queue.flush();
        m_wallReady = true;
        // The hands stand for the dealt tiles from here on: they go, not just out of sight.
        m_views.items.resetDealtTiles();
        refreshAllHands();
        queueWallSetUp();
        setUp = true;
    }
    if (own) {
        m_host.hideTimeoutItem();
        m_host.updateFuritenMarker();
    }
    // The active player is lit only once a discard has been seen in this hand.
    if (m_discardSeen)
        setActivePlayer(playerId);
    return !setUp;
}

// Other players' draws: only a tile count is known, so a face-down move is queued.
void HandPresenter::hiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall)
{
    if (!m_seats.model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    if (!wallEventStart(playerId, count, false))
        return;
    clearTurnTimers();
    const int seat = m_seats.eventSeat(playerId, "hidden tiles from wall");
    if (seat < 0)
        return;
    queueHiddenTileMove(wallSource(fromDeadWall), m_views.items.hiddenHandView(seat), drawDuration, count);
}

// Returns false with no model, for the dealt hand and for the wall set-up event. Otherwise it
// returns true, even when the seat is unknown and no move was queued.
bool HandPresenter::tilesFromWall(qint32 playerId, const tile_vector& tiles, bool fromDeadWall)
{
    if (!m_seats.model()) {
        qCWarning(lcGame) << "m_table not set";
        return false;
    }
    if (!wallEventStart(playerId, int(tiles.size()), true))
        return false;
    clearTurnTimers();
    if (m_seats.eventSeat(playerId, "tiles from wall") >= 0)
        queueTileMove(wallSource(fromDeadWall), m_views.items.handView(), drawDuration, tiles);
    return true;
}

void HandPresenter::wallStateChanged()
{
    queueWallSetUp();
}

// Queued so the new dora appears in order with earlier animations; skipped if there is no city
// view.
void HandPresenter::kanDora(tile t)
{
    TableItems* items = &m_views.items;
    m_queue.enqueueCall([items, t] {
        if (CityView* city = items->cityView())
            city->addDoraTile(t);
    });
}

// Condition 0 opens a claim timer beside the last discarder's pond. Condition 1 sets the first
// listed player's side bar countdown, except for the own player. Any other condition does nothing.
void HandPresenter::waitingFor(
    WaitCondition::enum_t condition, const TimeSpan& timeout, const std::vector<qint32>& players)
{
    if (condition == 0) {
        const GameModel* model = m_seats.model();
        if (!model)
            return;
        // After a meld nobody's discard is open: a claim timer there would stand nowhere.
        const qint32 discarder = model->lastDiscarderId();
        const PlayerData* p = model->findPlayer(discarder);
        if (!p || p->discards().empty()) {
            qCWarning(lcGame) << "claim timer without a last discard; not shown";
            return;
        }
        // Remembered so that restoreClaimTimer can show it again while the same discard is still
        // open.
        m_openClaim = OpenClaim { discarder, timeout };
        m_queue.enqueueCall([this, discarder, timeout] { showClaimTimer(discarder, timeout); });
    } else if (condition == 1) {
        if (players.empty()) {
            qCWarning(lcGame) << "waiting for a player, but the list is empty";
            return;
        }
        if (players.front() != ownPlayerId())
            m_views.sideBar.setPlayerTimeSpan(players.front(), timeout);
    }
}

// The claim timer hides through the queue; the side bar timers stop at once.
void HandPresenter::waitingOver()
{
    m_openClaim.reset();
    m_queue.enqueueCall([this] { hideClaimTimer(); });
    m_views.sideBar.stopTimers();
}

// Animates the clicked tile before any discard event arrives, recording it so tileDiscarded can
// tell whether the move already happened. The highlight is queued even when the hand has no
// animation source.
void HandPresenter::moveOwnDiscard(tile t, bool highlighted)
{
    if (TileAnimationSource* source = m_views.items.handView()->animationSource(highlighted)) {
        m_queue.emplaceAnimation<TileAnimationSet>(
            m_views.items.scene(), source, m_views.items.discardView(0), discardDuration, tile_vector { t });
    }
    m_queue.enqueueCall([this] { highlightLastDiscard(0); });
    m_ownDiscardPending = true;
    m_pendingDiscardTile = t;
}

// Turn timers, turn indicators and claim images go first. A riichi discard then sets each seat's
// stick count from its riichi state and refreshes the discarder's score and the stick display.
void HandPresenter::tileDiscarded(qint32 playerId, tile t, bool riichiDiscard)
{
    m_discardSeen = true;
    clearTurnTimers();
    deactivateTurnIndicators();
    hideClaimImages();

    TableItems& items = m_views.items;
    const GameModel* model = m_seats.model();
    const bool own = playerId == ownPlayerId();
    if (own) {
        qCDebug(lcGame) << "player" << playerId << "got discard" << t;
        items.handView()->setActive(false);
    }

    if (riichiDiscard && model) {
        showClaimImage(playerId, riichiClaim, 0);
        for (int seat = 0; seat < SeatCount; ++seat) {
            const PlayerData* p = m_seats.player(seat);
            items.riichiStickView(seat)->setCount(p && p->riichiDiscardIndex() != -1 ? 1 : 0);
        }
        if (const PlayerData* p = model->findPlayer(playerId))
            m_views.sideBar.setPlayerScore(playerId, p->score());
        m_views.sideBar.updateSticks();
    }

    const int seat = m_seats.eventSeat(playerId, "tile discarded");
    if (seat < 0)
        return;
    DiscardView* pond = items.discardView(seat);

    // A pending click is consumed here. If the tile matches, only the riichi sideways turn is left
    // to queue. If it does not, the clicked tile goes back from the pond to the hand before the
    // actual discard moves. Example: click 5 and get 7 reported, so 5 moves pond to hand, then 7
    // moves hand to pond.
    if (own && m_ownDiscardPending) {
        m_ownDiscardPending = false;
        if (m_pendingDiscardTile == t) {
            // The click already moved the tile.
            if (riichiDiscard)
                m_queue.enqueueCall([pond] { pond->turnLastTileSideways(); });
            return;
        }
        queueTileMove(pond, items.handView(), tileMoveDuration, { m_pendingDiscardTile });
    }

    // The riichi mark is queued before the tile arrives in the pond.
    if (riichiDiscard)
        m_queue.enqueueCall([pond] { pond->markRiichi(); });
    if (own)
        queueTileMove(items.handView()->animationSource(true), pond, tileMoveDuration, { t });
    else
        queueTileMove(items.hiddenHandView(seat), pond, tileMoveDuration, { t });
    m_queue.enqueueCall([this, seat] { highlightLastDiscard(seat); });

    if (own) {
        showOwnHand();
        if (m_seats.model())
            m_host.reportActivity(false, TimeSpan());
    } else {
        queueHiddenHandCount(playerId);
    }
}

// The tile is the model's last discard at event time. It moves from the discarder's pond to the
// claimer's hand view, or to the hidden hand for another player.
void HandPresenter::tileClaimed(qint32 discardPlayer, qint32 claimingPlayer)
{
    const GameModel* model = m_seats.model();
    if (!model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    const int from = m_seats.eventSeat(discardPlayer, "tile claimed");
    const int to = m_seats.eventSeat(claimingPlayer, "tile claimed");
    if (from < 0 || to < 0)
        return;
    TableItems& items = m_views.items;
    const tile t = model->lastDiscardedTile();
    const bool own = claimingPlayer == ownPlayerId();
    TileAnimationTarget* target = own ? static_cast<TileAnimationTarget*>(items.handView())
                                      : static_cast<TileAnimationTarget*>(items.hiddenHandView(to));
    queueTileMove(items.discardView(from), target, tileMoveDuration, { t });
    if (own)
        showOwnHand();
    else
        queueHiddenHandCount(claimingPlayer);
}

void HandPresenter::meldDeclared(qint32 playerId, const meld_tuple& m)
{
    clearTurnTimers();
    // Computed first: an unshowable type returns before anything is queued or shown.
    const tile_vector moved = meldTiles(m);
    if (moved.empty()) {
        // A type the scene has no picture for: the client cannot follow this table.
        qCCritical(lcGame) << "can't create view for unhandled meld-type" << int(m.type);
        return;
    }
    const int seat = m_seats.eventSeat(playerId, "meld declared");
    if (seat < 0)
        return;
    TableItems& items = m_views.items;
    const bool own = playerId == ownPlayerId();
    DeclaredView* melds = items.declaredView(seat);
    // A concealed meld of another player moves only a count of face-down tiles; an open meld shows
    // the named tiles.
    if (own)
        queueTileMove(items.handView()->animationSource(true), melds, tileMoveDuration, moved);
    else if (m.visibility == game_protocol::meld_visibility::CONCEALED)
        queueHiddenTileMove(items.hiddenHandView(seat), melds, tileMoveDuration, int(moved.size()));
    else
        queueTileMove(items.hiddenHandView(seat), melds, tileMoveDuration, moved);

    // Copied so the queued call owns the meld after the caller's tuple is gone.
    const meld_tuple meld = m;
    m_queue.enqueueCall([this, seat, meld] { addDeclaredMeld(seat, meld); });

    if (own)
        showOwnHand();
    else
        queueHiddenHandCount(playerId);

    // The old claim images are cleared only when a new one replaces them, which is only for chow,
    // pong and kong.
    if (showsMeldClaim(m.type)) {
        hideClaimImages();
        showClaimImage(playerId, int(m.type), 0);
    }
    if (own && m_seats.model())
        m_host.reportActivity(false, TimeSpan());
}

// The tiles move from the hand to the declared view and are added there once the queue reaches
// that step.
void HandPresenter::bonusDeclared(qint32 playerId, const tile_vector& tiles)
{
    const int seat = m_seats.eventSeat(playerId, "bonus declared");
    if (seat < 0)
        return;
    TableItems& items = m_views.items;
    const bool own = playerId == ownPlayerId();
    DeclaredView* melds = items.declaredView(seat);
    if (own)
        queueTileMove(items.handView()->animationSource(true), melds, tileMoveDuration, tiles);
    else
        queueTileMove(items.hiddenHandView(seat), melds, tileMoveDuration, tiles);
    SharedTiles bonus = share(tiles);
    m_queue.enqueueCall([this, seat, bonus] { addBonusTiles(seat, *bonus); });
    if (own) {
        showOwnHand();
        if (m_seats.model())
            m_host.reportActivity(false, TimeSpan());
    } else {
        queueHiddenHandCount(playerId);
    }
}

// Any earlier claim images are cleared so the mahjong mark stands alone.
void HandPresenter::showMahjongClaim(qint32 playerId, int style)
{
    hideClaimImages();
    showClaimImage(playerId, mahjongClaim, style);
}

// Kinds other than chow, pong and kong are ignored here.
void HandPresenter::showMeldClaim(qint32 playerId, int kind)
{
    if (showsMeldClaim(kind))
        showClaimImage(playerId, kind, 0);
}
