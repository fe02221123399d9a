/*
 * Keeps the player's own concealed tiles as a row of slot items that the view owns, and re-sorts
 * them on every change. setTiles gives the sorted tiles to the slots so that slot 0 gets the
 * highest code, layoutTiles places each slot, and highlightTile rotates one drawn tile out to the
 * left end. Each HandTile asks the view whether its tile may be picked, lifts itself on hover and
 * passes a left press to tilePressed, which emits tileClicked. Animations read key frames from the
 * view as a target (the left end) or from one of two sources, then call put or take, which rebuild
 * the row through setTiles.
 */
#include "scene/HandView.h"

#include "domain/Tile.h"
#include "scene/SceneLog.h"
#include "scene/TableSound.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QTransform>

#include <algorithm>

namespace {

constexpr int HandKind = 3;

// Height of the hand kind's image rectangle at the bottom seat on the given set, or 0 when there
// is no set; the row heights below build on it.
int heightOfHandPlace(const TileImages* images)
{
    return images ? int(images->imageRect(BOTTOM, HandKind).height()) : 0;
}

}

// --- HandTile ---

HandTile::HandTile(HandView* hand)
    : TileView(BOTTOM, HandKind)
    , m_hand(hand)
{
    setAcceptHoverEvents(true);
}

QRectF HandTile::boundingRect() const
{
    // Grows downwards by the lift in local coordinates; under the upward translation, that strip
    // covers the place the tile left.
    return TileView::boundingRect().adjusted(0, 0, 0, m_lift);
}

void HandTile::refresh()
{
    // Every refresh starts from an unlifted tile, so a tile that becomes unpickable is never left
    // raised.
    dropLift();
    setEnabled(m_hand->isSelectable(tile()));
}

void HandTile::dropLift()
{
    if (m_lift != 0)
        setLift(0);
}

void HandTile::setLift(int lift)
{
    // The bounding rectangle depends on m_lift, so the scene must be told before the lift changes.
    prepareGeometryChange();
    m_lift = lift;
    // A transform rather than a move, so laying the row out again keeps the lift.
    setTransform(QTransform::fromTranslate(0, -lift));
    if (lift != 0)
        setShadowLift(lift, LiftedShadowBase);
    else
        setShadowLift(0, 0);
    // The group's geometry follows the changed bounding rectangle of the tile.
    m_hand->updateGeometry();
}

void HandTile::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    TileView::hoverEnterEvent(event);
    // An already lifted tile stays where it is, and an unpickable one is never lifted and plays no
    // hover sound.
    if (isLifted() || !m_hand->isSelectable(tile()))
        return;
    setLift(LiftPixels);
    TableSound::play(SoundEffect::Hover);
}

void HandTile::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    TileView::hoverLeaveEvent(event);
    dropLift();
}

void HandTile::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // An ignored press goes on to the items beneath; only a left press on an active hand is taken.
    if (!m_hand->isHandActive() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_hand->tilePressed(this);
}

// --- HandView ---

HandView::HandView(QGraphicsItem* parent)
    : ShadowedGroup(parent)
{
    // Lets each HandTile get its own hover and mouse events instead of the group taking them.
    setHandlesChildEvents(false);
    // Runs layoutTiles, and with it updateGeometry, once for the empty row.
    setTiles({});
}

HandView::~HandView()
{
    // The slots go first, while the group they belong to is whole.
    m_slots.clear();
}

int HandView::tileWidth() const
{
    const TileImages* images = TileGraphics::currentScaledImages();
    return images ? images->tileSize(BOTTOM, HandKind).width : 0;
}

int HandView::handTileHeight() const
{
    const TileImages* images = TileGraphics::currentScaledImages();
    return images ? images->tileSize(BOTTOM, HandKind).height : 0;
}

HandTile* HandView::slot(int i) const
{
    return i >= 0 && i < slotCount() ? m_slots[std::size_t(i)].get() : nullptr;
}

void HandView::setTiles(const tile_vector& tiles)
{
    // Copied so it can be sorted ascending; the loop below reads it backwards.
    tile_vector sorted = tiles;
    std::sort(sorted.begin(), sorted.end());
    const int w = tileWidth();
    // Grows the row at the left end; refresh enables or disables each new slot at once.
    while (m_slots.size() < sorted.size()) {
        auto item = std::make_unique<HandTile>(this);
        item->setParentItem(this);
        item->setPos(-(slotCount() + 1) * w, 0);
        HandTile* added = item.get();
        m_slots.push_back(std::move(item));
        added->refresh();
    }
    // Removing from the scene first keeps the scene's index from touching a half-deleted item.
    while (m_slots.size() > sorted.size()) {
        if (QGraphicsScene* s = m_slots.back()->scene())
            s->removeItem(m_slots.back().get());
        m_slots.pop_back();
    }
    const std::size_t n = sorted.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Slot i gets the i-th highest tile: with sorted 2, 5, 8, slot 0 shows 8 and slot 2 shows
        // 2, so the row reads 2 5 8 from left to right.
        m_slots[i]->setTile(sorted[n - 1 - i].code);
        m_slots[i]->refresh();
    }
    layoutTiles();
}

void HandView::clear()
{
    setTiles({});
}

tile_vector HandView::tiles() const
{
    tile_vector result;
    result.reserve(m_slots.size());
    for (const auto& item : m_slots)
        result.push_back(tile(item->tile()));
    return result;
}

void HandView::removeTile(tile t)
{
    tile_vector kept;
    kept.reserve(m_slots.size());
    bool removed = false;
    // Scans from the highest slot, the left end where highlighted tiles sit, so a highlighted copy
    // of t goes before a sorted one; kept comes out reversed, which setTiles sorts away.
    for (int i = slotCount() - 1; i >= 0; --i) {
        const tile shown(m_slots[std::size_t(i)]->tile());
        if (!removed && shown == t) {
            removed = true;
            continue;
        }
        kept.push_back(shown);
    }
    setTiles(kept);
}

void HandView::highlightTile(tile t)
{
    // k becomes the highest slot that is not highlighted, skipping the highlighted slots at the
    // top indices; the rotation uses only slots 0..k.
    int k = slotCount() - 1;
    while (k >= 0 && m_slots[std::size_t(k)]->isHighlighted())
        --k;
    const auto shows = [&](int i) { return tile(m_slots[std::size_t(i)]->tile()) == t; };
    bool present = false;
    for (int i = 0; i <= k; ++i)
        present = present || shows(i);
    // Rotating towards a tile that is not there would only unsort the row.
    if (k >= 0 && !present) {
        qCWarning(lcScene) << "hand: no tile" << int(t.code) << "to highlight among the sorted tiles";
        updateGeometry();
        return;
    }
    const int w = tileWidth();
    // Swapping slot k with each lower slot in turn moves the tiles between them one slot up and
    // keeps them sorted: for slots 9, 7, 5, 3 and t = 9, slot 3 ends up with 9 and slots 0..2 show
    // 7, 5, 3. With k below 0 the loop does not run.
    for (int i = k; i >= 0; --i) {
        HandTile* kept = m_slots[std::size_t(k)].get();
        HandTile* other = m_slots[std::size_t(i)].get();
        const std::int8_t moving = other->tile();
        other->setTile(kept->tile());
        kept->setTile(moving);
        kept->refresh();
        other->refresh();
        if (shows(k)) {
            kept->setHighlighted(true);
            // The same quarter tile that layoutTiles gives highlighted slots.
            kept->moveBy(-(w / 4), 0);
            break;
        }
    }
    updateGeometry();
}

void HandView::clearHighlights()
{
    for (const auto& item : m_slots)
        item->setHighlighted(false);
    layoutTiles();
}

void HandView::setActive(bool active)
{
    if (active == m_active)
        return;
    // The selection is dropped while the hand is still active; the refreshAll after the flag
    // changes then disables every tile.
    if (!active)
        clearSelection();
    m_active = active;
    refreshAll();
}

void HandView::setSelectableTiles(const tile_vector& tiles)
{
    m_selectable = tiles;
    refreshAll();
}

void HandView::clearSelection()
{
    m_selectable.clear();
    refreshAll();
}

bool HandView::isSelectable(tile t) const
{
    if (!m_active)
        return false;
    return m_selectable.empty() || std::find(m_selectable.begin(), m_selectable.end(), t) != m_selectable.end();
}

void HandView::refreshAll()
{
    for (const auto& item : m_slots)
        item->refresh();
}

void HandView::updateToolTips()
{
    for (const auto& item : m_slots)
        item->updateToolTip();
}

int HandView::tileHeight() const
{
    return heightOfHandPlace(TileGraphics::currentScaledImages());
}

int HandView::rowHeight() const
{
    const int h = tileHeight();
    // A sixth of the tile height on top of it, by integer division: h = 60 gives 70.
    return h + h / 6;
}

int HandView::baseRowHeight() const
{
    const int h = heightOfHandPlace(TileGraphics::currentBaseImages());
    return h + h / 6;
}

QPointF HandView::firstTilePos() const
{
    const int w = tileWidth();
    // Half the span of the slot positions back from the view's position, by integer division: 14
    // slots of width 40 give pos() - (260, 0).
    return pos() - QPointF((w * (slotCount() - 1)) / 2, 0);
}

void HandView::layoutTiles()
{
    const int w = tileWidth();
    for (int i = 0; i < slotCount(); ++i) {
        HandTile* item = m_slots[std::size_t(i)].get();
        // Highlighted slots go a further quarter tile to the left: with w = 40, highlighted slot
        // 13 stands at -570 instead of -560.
        const int apart = item->isHighlighted() ? w / 4 : 0;
        item->setPos(-(i + 1) * w - apart, 0);
    }
    updateGeometry();
}

void HandView::tilePressed(HandTile* item)
{
    emit tileClicked(tile(item->tile()), item->isHighlighted());
}

TileAnimationSource* HandView::animationSource(bool highlighted)
{
    if (highlighted)
        return &m_highlightedSource;
    return &m_sortedSource;
}

TileKeyFrame HandView::frameAt(QPointF offset) const
{
    // Key frames are in scene coordinates, so offsets in the view's own coordinates are mapped
    // first.
    return TileKeyFrame { mapToScene(offset), HandKind, BOTTOM };
}

std::vector<TileKeyFrame> HandView::positions(const tile_vector& tiles)
{
    const int w = tileWidth();
    const int h = handTileHeight();
    const int n = slotCount();
    std::vector<TileKeyFrame> frames;
    // Arriving tile j lands at the item position slot n + j - 1 will take, half a tile height up:
    // with n = 13 and w = 40, the first one lands at x = -560.
    for (int j = 1; j <= int(tiles.size()); ++j)
        frames.push_back(frameAt(QPointF(-(n + j) * w, h / -2)));
    return frames;
}

std::vector<TileKeyFrame> HandView::positions(int)
{
    // The face-up row takes no counted tiles: no key frames here, and put(int) does nothing.
    return {};
}

void HandView::put(const tile_vector& tiles)
{
    tile_vector all = this->tiles();
    // The arrivals are merged and setTiles re-sorts them, so they end up in their sorted places,
    // not at the left end.
    all.insert(all.end(), tiles.begin(), tiles.end());
    setTiles(all);
}

void HandView::put(int) { }

QPointF HandView::sortedTilePos(tile t) const
{
    int greater = 0;
    int i = 0;
    while (i < slotCount() && tile(m_slots[std::size_t(i)]->tile()) > t) {
        ++greater;
        ++i;
    }
    int equal = 0;
    while (i < slotCount() && tile(m_slots[std::size_t(i)]->tile()) == t) {
        ++equal;
        ++i;
    }
    // greater counts the slots right of the run of t and equal counts its length; a puts x at the
    // item position of the run's middle: greater 2, equal 1 and w 40 give -120, the position of
    // slot 2.
    const int a = 1 + 2 * greater + equal;
    return QPointF((a * tileWidth()) / -2, handTileHeight() / -2);
}

// --- the two sources ---

std::vector<TileKeyFrame> HandView::HighlightedAnimationSource::positions(const tile_vector& tiles)
{
    const int w = m_view->tileWidth();
    const int h = m_view->handTileHeight();
    const int n = m_view->slotCount();
    std::vector<TileKeyFrame> frames;
    for (int j = 0; j < int(tiles.size()); ++j)
        frames.push_back(m_view->frameAt(QPointF(-(n - j) * w, h / -2)));
    return frames;
}

std::vector<TileKeyFrame> HandView::HighlightedAnimationSource::positions(int)
{
    return {};
}

void HandView::HighlightedAnimationSource::take(const tile_vector& tiles)
{
    // Each tile goes through removeTile, so the row is re-sorted and laid out once per tile.
    for (const tile t : tiles)
        m_view->removeTile(t);
}

void HandView::HighlightedAnimationSource::take(int) { }

std::vector<TileKeyFrame> HandView::SortedAnimationSource::positions(const tile_vector& tiles)
{
    std::vector<TileKeyFrame> frames;
    for (const tile t : tiles)
        frames.push_back(m_view->frameAt(m_view->sortedTilePos(t)));
    return frames;
}

std::vector<TileKeyFrame> HandView::SortedAnimationSource::positions(int)
{
    return {};
}

void HandView::SortedAnimationSource::take(const tile_vector& tiles)
{
    // The same removal as the highlighted source: removeTile takes the first match from the left
    // end, whichever source asked.
    for (const tile t : tiles)
        m_view->removeTile(t);
}

void HandView::SortedAnimationSource::take(int) { }
