#pragma once

#include "domain/Tile.h"
#include "scene/ShadowedGroup.h"

#include <QPointF>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TileImages;
class TileView;

// Indicator faces of a wall, by ring stack.
using WallIndicators = std::map<int, tile>;

// One side of the wall: a row of stack items whose image kind says how high each stack is
// (5-7 one to three tiles, 8 none, 9 two with a face on top). Stacks run left to right along
// the bottom, upwards along the right, right to left along the top and downwards along the
// left, so the ring they form runs anticlockwise on the screen.
class WallView : public ShadowedGroup {
public:
    WallView(int orientation, int stacks, QGraphicsItem* parent = nullptr);
    ~WallView() override;

    // Stack i shows ring stack start + i: kind 9 with the face when indicators holds it, else
    // kinds[start + i] (kind 8 past the end of kinds).
    void setStacks(int start, const std::vector<int>& kinds, const WallIndicators& indicators);
    // Places every stack again and rebuilds its shadow (after an image change).
    void updateLayout();

    // Stacks of different heights stand on one base line.
    QPointF stackPos(int i) const;
    qreal stackZValue(int i) const;
    int stackCount() const { return int(m_stacks.size()); }
    TileView* stack(int i) const;
    int orientation() const { return m_orientation; }

    // On the scaled image set; the base variants on the base set. Zero without images.
    int width() const;
    int height() const;
    int depth() const;
    int baseWidth() const;
    int baseHeight() const;
    int baseDepth() const;

private:
    int width(const TileImages* images) const;
    int height(const TileImages* images) const;
    int depth(const TileImages* images) const;
    void placeStacks();

    std::int32_t m_orientation;
    std::vector<std::unique_ptr<TileView>> m_stacks;
};
