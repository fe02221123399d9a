#pragma once

#include "scene/ShadowedGroup.h"
#include "scene/TileAnimationSides.h"
#include "scene/TileView.h"

#include <QPointF>

#include <cstdint>
#include <memory>
#include <vector>

// Another player's concealed hand: up to 14 standing tile backs drawn for the seat's
// orientation. Tiles leave from the end of the row and arrive after it.
class HiddenHandView : public ShadowedGroup, public TileSourceSide, public TileTargetSide {
public:
    static constexpr int MaxTiles = 14;

    explicit HiddenHandView(int orientation, QGraphicsItem* parent = nullptr);
    ~HiddenHandView() override;

    int orientation() const { return m_orientation; }
    int tileCount() const { return int(m_tiles.size()); }
    // Slot i's item; none outside the row.
    TileView* tileItem(int i) const;

    // A count above 14 or below 0 is ignored (warned).
    void setTileCount(int n);
    // Places every tile again (after a change of the tile set or scale).
    void updateLayout();

    // Tile i's place relative to the view, and in the scene.
    QPointF tileOffset(int i) const;
    QPointF tileScenePos(int i) const;
    qreal tileZValue(int i) const;

    TileAnimationSource* animationSource() { return this; }
    TileAnimationTarget* animationTarget() { return this; }

protected:
    using TileSourceSide::sourcePositions;
    using TileSourceSide::sourceTake;
    using TileTargetSide::targetPositions;
    using TileTargetSide::targetPut;
    // Source: the last n tiles, the last first. Target: n places after the last tile.
    TileKeyFrames sourcePositions(int n) override;
    void sourceTake(int n) override;
    TileKeyFrames targetPositions(int n) override;
    void targetPut(int n) override;

private:
    std::vector<std::unique_ptr<TileView>> m_tiles;
    std::int32_t m_orientation;
};
