/*
 * Builds one side of the wall as a row of TileView stacks, each owned by the group and parented to
 * it for drawing. Stack positions, z values and the wall's extent are derived from the current
 * image sets, so the stacks stand on one base line whatever their height. setStacks maps a window
 * of ring stacks onto the items and then places them again, because a stack's position depends on
 * its kind. updateLayout redoes the shadows and positions after the images change.
 */
#include "scene/WallView.h"

#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TileView.h"

namespace {

// Without images every size is zero, so all positions, extents and depths collapse to 0.
TileSize sizeOf(const TileImages* images, int orientation, int kind)
{
    return images ? images->tileSize(orientation, kind) : TileSize { 0, 0, 0 };
}

// The depth whose stack shares the base line of kind k: a stack of two for kinds 6 and 9.
int depthKind(int kind)
{
    switch (kind) {
    case TileImages::OneTile:
        return TileImages::OneTile;
    case TileImages::TwoTiles:
    case TileImages::Indicator:
        return TileImages::TwoTiles;
    default:
        return TileImages::ThreeTiles;
    }
}

}

WallView::WallView(int orientation, int stacks, QGraphicsItem* parent)
    : ShadowedGroup(parent)
    , m_orientation(orientation)
{
    setZValue(stackZValue(0));
    // A negative count is clamped to zero and gives an empty wall.
    m_stacks.reserve(std::size_t(std::max(stacks, 0)));
    for (int i = 0; i < stacks; ++i) {
        // Each stack starts empty (kind 8) until setStacks fills it.
        auto item = std::make_unique<TileView>(orientation, TileImages::Empty);
        item->setParentItem(this);
        item->setZValue(stackZValue(i));
        m_stacks.push_back(std::move(item));
    }
    placeStacks();
    updateGeometry();
}

// The vector is destroyed before the base class, so each stack leaves its parent before the group
// could delete its children.
WallView::~WallView() = default;

void WallView::setStacks(int start, const std::vector<int>& kinds, const WallIndicators& indicators)
{
    for (int i = 0; i < stackCount(); ++i) {
        const int g = start + i;
        TileView& item = *m_stacks[std::size_t(i)];
        // An indicator entry wins over kinds for the same ring stack.
        if (const auto face = indicators.find(g); face != indicators.end()) {
            item.setKind(TileImages::Indicator);
            item.setTile(face->second.code);
        } else {
            // With start 30, 34 kinds and 17 stacks, items 0 to 3 show kinds 30 to 33, and items 4
            // to 16 become empty.
            item.setKind(g >= 0 && g < int(kinds.size()) ? kinds[std::size_t(g)] : TileImages::Empty);
        }
    }
    placeStacks();
    updateGeometry();
}

void WallView::updateLayout()
{
    // afterImagesChange rebuilds each stack's shadow from its painter's current images and
    // repaints it.
    for (const auto& item : m_stacks)
        item->afterImagesChange(item->tilePainter());
    placeStacks();
    updateGeometry();
}

void WallView::placeStacks()
{
    for (int i = 0; i < stackCount(); ++i)
        m_stacks[std::size_t(i)]->setPos(stackPos(i));
}

QPointF WallView::stackPos(int i) const
{
    const TileImages* images = TileGraphics::currentScaledImages();
    const int kind = i >= 0 && i < stackCount() ? m_stacks[std::size_t(i)]->kind() : TileImages::ThreeTiles;
    // Shorter stacks move down by the depth they lack: a wall depth of 30 and a one-tile depth of
    // 10 give d = 20. An index out of range uses three tiles, so d = 0.
    const int d = depth(images) - sizeOf(images, RIGHT, depthKind(kind)).depth;
    const int w = sizeOf(images, BOTTOM, TileImages::OneTile).width;
    const int h = sizeOf(images, RIGHT, TileImages::OneTile).height;
    const int n = stackCount();
    switch (m_orientation) {
    case BOTTOM:
        return { qreal(i * w), qreal(d) };
    case RIGHT:
        return { 0, qreal(d + (n - i - 1) * h) };
    case TOP:
        return { qreal((n - i - 1) * w), qreal(d) };
    default:
        return { 0, qreal(d + i * h) };
    }
}

qreal WallView::stackZValue(int i) const
{
    switch (m_orientation) {
    case BOTTOM:
        return 50;
    case RIGHT:
        // On the right, stack 0 is lowest on the screen and has the highest z; each stack above it
        // is drawn behind the one below.
        return -i;
    case TOP:
        return -50;
    default:
        // On the left, and for any orientation not named above, higher indices lie further down
        // the screen and are drawn in front.
        return i;
    }
}

TileView* WallView::stack(int i) const
{
    // An index outside the row gives null, not an exception.
    return i >= 0 && i < stackCount() ? m_stacks[std::size_t(i)].get() : nullptr;
}

int WallView::width(const TileImages* images) const
{
    if (m_orientation == BOTTOM || m_orientation == TOP)
        return stackCount() * sizeOf(images, BOTTOM, TileImages::OneTile).width;
    return sizeOf(images, RIGHT, TileImages::OneTile).width;
}

int WallView::height(const TileImages* images) const
{
    if (m_orientation == BOTTOM || m_orientation == TOP)
        return sizeOf(images, BOTTOM, TileImages::OneTile).height;
    return stackCount() * sizeOf(images, RIGHT, TileImages::OneTile).height;
}

int WallView::depth(const TileImages* images) const
{
    // The tallest stack, three tiles, sets the wall's depth.
    return sizeOf(images, RIGHT, TileImages::ThreeTiles).depth;
}

int WallView::width() const
{
    return width(TileGraphics::currentScaledImages());
}

int WallView::height() const
{
    return height(TileGraphics::currentScaledImages());
}

int WallView::depth() const
{
    return depth(TileGraphics::currentScaledImages());
}

int WallView::baseWidth() const
{
    return width(TileGraphics::currentBaseImages());
}

int WallView::baseHeight() const
{
    return height(TileGraphics::currentBaseImages());
}

int WallView::baseDepth() const
{
    return depth(TileGraphics::currentBaseImages());
}
