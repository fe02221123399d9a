/*
 * Keeps one seat's discards as owned tile items and places each from its index alone: tilePos
 * gives its cell from the seat orientation and the current scaled tile sizes, tileZValue its
 * stacking, and the pond's transform from rowOffset moves older rows towards the centre. addTile
 * and removeLastTile are the paths that change the list; each first drops the newest item's
 * highlight and ends by resetting the row offset and geometry. The sideways index is shared state:
 * addTile reads it to pick the turned kind and tilePos to shift a row, so it must be set before
 * the tile it names is added.
 */
#include "scene/DiscardView.h"

#include "domain/Tile.h"
#include "scene/SceneLog.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"

#include <QGraphicsScene>
#include <QTransform>

namespace {

// Image kinds passed to the tile sizes and to TileView: discards are made upright, or turned at
// the sideways index.
constexpr int UprightKind = 0;
constexpr int TurnedKind = 2;

// Integer tile measures of one orientation: upright (w, h) and turned (W, H).
struct PondMeasures {
    int w = 0;
    int h = 0;
    int W = 0;
    int H = 0;
};

// All zero without an image set or for an orientation outside 0..3, so every position and size
// computed from it collapses to 0.
PondMeasures measuresOf(const TileImages* images, int orientation)
{
    if (!images || orientation < 0 || orientation > 3)
        return {};
    const TileSize upright = images->tileSize(orientation, UprightKind);
    const TileSize turned = images->tileSize(orientation, TurnedKind);
    return { upright.width, upright.height, turned.width, turned.height };
}

// Scaled measures place items in the scene; the base ones size the pond for the layouts at scale
// 1.
PondMeasures scaledMeasures(int orientation)
{
    return measuresOf(TileGraphics::currentScaledImages(), orientation);
}

PondMeasures baseMeasures(int orientation)
{
    return measuresOf(TileGraphics::currentBaseImages(), orientation);
}

}

DiscardView::DiscardView(int orientation, QGraphicsItem* parent)
    : ShadowedGroup(parent)
    , m_orientation(orientation)
{
}

DiscardView::~DiscardView()
{
    m_discards.clear();
}

std::vector<TileView*> DiscardView::tileItems() const
{
    std::vector<TileView*> items;
    items.reserve(m_discards.size());
    for (const auto& item : m_discards)
        items.push_back(item.get());
    return items;
}

tile_vector DiscardView::tiles() const
{
    tile_vector result;
    result.reserve(m_discards.size());
    for (const auto& item : m_discards)
        result.push_back(tile(item->tile()));
    return result;
}

QPointF DiscardView::tilePos(int i) const
{
    const PondMeasures m = scaledMeasures(m_orientation);
    const int r = i / RowLength;
    const int k = i % RowLength;
    const int s = m_sidewaysIndex;
    const bool sideways = s >= 0 && i == s;
    // A later discard in the same row as the turned one: with sideways index 2 and i 4 both lie in
    // row 0 and column 2 < 4, so this item moves by the turned tile's extra size.
    const bool afterSideways = s >= 0 && s / RowLength == r && s % RowLength < k;
    const int dw = m.W - m.w;
    const int dh = m.H - m.h;
    int x = 0;
    int y = 0;
    // Each seat grows its row in its own direction; a turned tile is moved so its trailing edges
    // meet an upright one's, e.g. on the right seat its origin goes dh further up so its bottom
    // stays at -k * h.
    switch (m_orientation) {
    case BOTTOM:
        // Bottom seat, i 7: row 1, column 1, so (w, 0); row 0 lies at -h, one row nearer the
        // centre.
        x = k * m.w;
        y = (r - 1) * m.h;
        if (afterSideways)
            x += dw;
        break;
    case RIGHT:
        x = (r - 1) * m.w;
        y = -(k + 1) * m.h;
        if (sideways || afterSideways)
            y -= dh;
        break;
    case TOP:
        x = -(k + 1) * m.w;
        y = -r * m.h;
        if (sideways) {
            x -= dw;
            y -= dh;
        } else if (afterSideways) {
            x -= dw;
        }
        break;
    case LEFT:
        x = -r * m.w;
        y = k * m.h;
        if (sideways)
            x -= dw;
        else if (afterSideways)
            y += dh;
        break;
    default:
        break;
    }
    return QPointF(x, y);
}

QPointF DiscardView::rowOffset(int n) const
{
    const PondMeasures m = scaledMeasures(m_orientation);
    // Full rows before the newest: n 6 gives 0, n 7 gives 1. With tilePos this keeps the newest
    // row still: for n 8 the bottom pond shifts by -h, so row 1 lies at -h and row 0 at -2h.
    const int rows = n > 0 ? (n - 1) / RowLength : 0;
    switch (m_orientation) {
    case BOTTOM:
        return QPointF(0, -rows * m.h);
    case RIGHT:
        return QPointF(-rows * m.w, 0);
    case TOP:
        return QPointF(0, rows * m.h);
    case LEFT:
        return QPointF(rows * m.w, 0);
    default:
        return {};
    }
}

qreal DiscardView::tileZValue(int i) const
{
    // A higher value paints over a lower one: on the bottom seat newer discards lie over older
    // ones, on the top seat older over newer, and the side seats stack by column within a row
    // only.
    switch (m_orientation) {
    case BOTTOM:
        return i;
    case RIGHT:
        return RowLength - i % RowLength;
    case TOP:
        return -i;
    case LEFT:
        return i % RowLength;
    default:
        return 0;
    }
}

QSize DiscardView::pondSize(int n, bool sideways) const
{
    if (m_orientation < 0 || m_orientation > 3)
        return QSize(-1, -1);
    const PondMeasures m = baseMeasures(m_orientation);
    // Rows round up: 20 discards give 4 rows, and a bottom pond with a turned tile is 5 * w + W
    // wide.
    const int rows = (n + RowLength - 1) / RowLength;
    if (m_orientation == BOTTOM || m_orientation == TOP) {
        const int width = sideways ? (RowLength - 1) * m.w + m.W : RowLength * m.w;
        return QSize(width, rows * m.h);
    }
    const int height = sideways ? (RowLength - 1) * m.h + m.H : RowLength * m.h;
    return QSize(rows * m.w, height);
}

void DiscardView::setRowOffset(int n)
{
    setTransform(QTransform::fromTranslate(rowOffset(n).x(), rowOffset(n).y()));
}

void DiscardView::unhighlightNewest()
{
    if (!m_discards.empty())
        m_discards.back()->setHighlighted(false);
}

void DiscardView::addTile(tile t)
{
    unhighlightNewest();
    const int k = count();
    // markRiichi and turnLastTileSideways set the index to the count, so the tile added next is
    // the turned one.
    const int kind = k == m_sidewaysIndex ? TurnedKind : UprightKind;
    auto item = std::make_unique<TileView>(m_orientation, kind, t.code);
    item->setParentItem(this);
    item->setPos(tilePos(k));
    item->setZValue(tileZValue(k));
    m_discards.push_back(std::move(item));
    setRowOffset(k + 1);
    updateGeometry();
}

tile DiscardView::removeLastTile()
{
    unhighlightNewest();
    if (m_discards.empty())
        return tile(0);
    const tile removed(m_discards.back()->tile());
    // The item leaves the scene before the list destroys it.
    if (QGraphicsScene* s = m_discards.back()->scene())
        s->removeItem(m_discards.back().get());
    m_discards.pop_back();
    // Removing the first discard of a row moves the older rows back by one row.
    setRowOffset(count());
    updateGeometry();
    return removed;
}

void DiscardView::clear()
{
    for (const auto& item : m_discards) {
        if (QGraphicsScene* s = item->scene())
            s->removeItem(item.get());
    }
    m_discards.clear();
    setTransform(QTransform());
    updateGeometry();
    // setTiles depends on this reset running before it sets its own index.
    m_sidewaysIndex = -1;
}

void DiscardView::setTiles(const tile_vector& tiles, int sideways)
{
    clear();
    m_sidewaysIndex = sideways;
    for (const tile t : tiles)
        addTile(t);
}

void DiscardView::markRiichi()
{
    m_sidewaysIndex = count();
}

void DiscardView::turnLastTileSideways()
{
    // An empty pond has no discard to turn; taking one would invent a tile.
    if (m_discards.empty()) {
        qCWarning(lcScene) << "discards: no discard to turn sideways at seat" << m_orientation;
        return;
    }
    // The newest item is taken off and made again at the same index, which now equals the sideways
    // index, so addTile builds it turned and tilePos shifts nothing after it.
    const tile t = removeLastTile();
    m_sidewaysIndex = count();
    addTile(t);
}

void DiscardView::setLastTileHighlighted(bool highlighted)
{
    if (!m_discards.empty())
        m_discards.back()->setHighlighted(highlighted);
}

void DiscardView::updateToolTips()
{
    for (const auto& item : m_discards)
        item->updateToolTip();
}

void DiscardView::updateLayout()
{
    // Each tile item renews its own shadow when its painter's set changes.
    for (int i = 0; i < count(); ++i)
        m_discards[std::size_t(i)]->setPos(tilePos(i));
    setRowOffset(count());
    updateGeometry();
}

TileKeyFrames DiscardView::targetPositions(const tile_vector& tiles)
{
    if (tiles.empty())
        return {};
    // Where the item will stand once added: its place under the row offset it will bring.
    const int k = count();
    const QPointF inParent = pos() + rowOffset(k + 1) + tilePos(k);
    // pos() is in the parent's coordinates, so the point is mapped through the parent to the
    // scene, or used as it is without one.
    const QPointF scene = parentItem() ? parentItem()->mapToScene(inParent) : inParent;
    return { TileKeyFrame { scene, UprightKind, m_orientation } };
}

TileKeyFrames DiscardView::targetPositions(int)
{
    return {};
}

void DiscardView::targetPut(const tile_vector& tiles)
{
    // Only the first tile of the list is added; the rest are not kept.
    if (!tiles.empty())
        addTile(tiles.front());
}

void DiscardView::targetPut(int) { }

TileKeyFrames DiscardView::sourcePositions(int)
{
    if (m_discards.empty()) {
        qCWarning(lcScene) << "discards: no newest discard to move from seat" << m_orientation;
        return {};
    }
    return { m_discards.back()->keyFrame() };
}

void DiscardView::sourceTake(int)
{
    if (m_discards.empty()) {
        qCWarning(lcScene) << "discards: no newest discard to take from seat" << m_orientation;
        return;
    }
    removeLastTile();
}
