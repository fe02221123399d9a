/*
 * Shows another seat's concealed hand as a row of face-down tile items that the view owns, laid
 * out for orientation 0 to 3 from the current scaled image set. setTileCount grows or trims the
 * row at its far end and refuses counts outside 0..MaxTiles. Every animation call comes back to
 * it: the source side hands out and takes the last tiles, and the target side places arrivals
 * after them.
 */
#include "scene/HiddenHandView.h"

#include "scene/SceneLog.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"

#include <QGraphicsScene>

#include <algorithm>

namespace {

constexpr int HiddenKind = 4;

}

HiddenHandView::HiddenHandView(int orientation, QGraphicsItem* parent)
    : ShadowedGroup(parent)
    , m_orientation(orientation)
{
}

HiddenHandView::~HiddenHandView()
{
    m_tiles.clear();
}

TileView* HiddenHandView::tileItem(int i) const
{
    return i >= 0 && i < tileCount() ? m_tiles[std::size_t(i)].get() : nullptr;
}

QPointF HiddenHandView::tileOffset(int i) const
{
    TileGraphics* graphics = TileGraphics::instance();
    const TileImages* images = graphics ? graphics->scaledPainter().images() : nullptr;
    // Without a scaled set, or with an orientation outside 0..3, every tile sits at the origin.
    if (!images || m_orientation < 0 || m_orientation > 3)
        return {};
    const TileSize size = images->tileSize(m_orientation, HiddenKind);
    const QRectF place = images->imageRect(m_orientation, HiddenKind);
    // Each orientation runs the row a different way from the view's position: 0 leftwards, 1
    // downwards, 2 rightwards above the origin by the image height, 3 upwards to the left of it by
    // the image width.
    switch (m_orientation) {
    case 0:
        return QPointF(-(i + 1) * size.width, 0);
    case 1:
        return QPointF(0, i * size.height);
    case 2:
        return QPointF(i * size.width, -place.height());
    default:
        return QPointF(-place.width(), -(i + 1) * size.height);
    }
}

QPointF HiddenHandView::tileScenePos(int i) const
{
    return mapToScene(tileOffset(i));
}

qreal HiddenHandView::tileZValue(int i) const
{
    // The overlap follows the row for seat 1, with later tiles on top, and runs against it for
    // seat 3; the other rows share z 0.
    if (m_orientation == 1)
        return i;
    if (m_orientation == 3)
        return -i;
    return 0;
}

void HiddenHandView::setTileCount(int n)
{
    // A refused count changes nothing, so an animation that asks for too many leaves the row as it
    // was.
    if (n < 0 || n > MaxTiles) {
        qCWarning(lcScene) << "hidden hand: no room for" << n << "tiles at seat" << m_orientation;
        return;
    }
    if (n == tileCount())
        return;
    while (tileCount() < n) {
        const int i = tileCount();
        auto item = std::make_unique<TileView>(m_orientation, HiddenKind);
        item->setParentItem(this);
        item->setPos(tileOffset(i));
        item->setZValue(tileZValue(i));
        m_tiles.push_back(std::move(item));
    }
    while (tileCount() > n) {
        if (QGraphicsScene* s = m_tiles.back()->scene())
            s->removeItem(m_tiles.back().get());
        m_tiles.pop_back();
    }
    updateGeometry();
}

void HiddenHandView::updateLayout()
{
    // Each tile item renews its own shadow when its painter's set changes.
    for (int i = 0; i < tileCount(); ++i)
        m_tiles[std::size_t(i)]->setPos(tileOffset(i));
    updateGeometry();
}

TileKeyFrames HiddenHandView::sourcePositions(int n)
{
    // Only tiles that are there can leave.
    const int count = tileCount();
    if (n > count)
        qCWarning(lcScene) << "hidden hand: asked for" << n << "of" << count << "tiles at seat" << m_orientation;
    TileKeyFrames frames;
    // Frames run from the last tile backwards: with 13 tiles and n = 2, they are for tiles 12 and
    // 11.
    for (int i = 0; i < std::min(n, count); ++i)
        frames.push_back({ tileScenePos(count - 1 - i), HiddenKind, m_orientation });
    return frames;
}

void HiddenHandView::sourceTake(int n)
{
    // Taking more than there are gives a negative count, which setTileCount refuses with a
    // warning, so no tile goes.
    setTileCount(tileCount() - n);
}

TileKeyFrames HiddenHandView::targetPositions(int n)
{
    // Places the row will not take get no key frames: the put is ignored as a whole.
    const int count = tileCount();
    if (n < 0 || count + n > MaxTiles)
        return {};
    TileKeyFrames frames;
    for (int i = 0; i < n; ++i)
        frames.push_back({ tileScenePos(count + i), HiddenKind, m_orientation });
    return frames;
}

void HiddenHandView::targetPut(int n)
{
    // A count past MaxTiles is refused as a whole, matching the empty key frames from
    // targetPositions.
    setTileCount(tileCount() + n);
}
