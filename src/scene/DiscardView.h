#pragma once

#include "domain/Tile.h"
#include "scene/ShadowedGroup.h"
#include "scene/TileAnimationSides.h"
#include "scene/TileView.h"

#include <QPointF>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

// One seat's discard pond: six discards a row, in discard order, drawn for the seat's
// orientation (0 bottom, 1 right, 2 top, 3 left). A riichi discard lies turned; the discards
// after it in its row make room for it. The newest row stays in place: older rows move towards
// the table's centre (the pond's transform).
//
// As a target it takes one discard at a time (the list's first tile); as a source it gives its
// newest discard, one at a time whatever is asked.
class DiscardView : public ShadowedGroup, public TileTargetSide, public TileSourceSide {
public:
    static constexpr int RowLength = 6;

    explicit DiscardView(int orientation, QGraphicsItem* parent = nullptr);
    ~DiscardView() override;

    int orientation() const { return m_orientation; }
    int sidewaysIndex() const { return m_sidewaysIndex; }
    int count() const { return int(m_discards.size()); }
    // The discard items in discard order (the last one is the newest).
    std::vector<TileView*> tileItems() const;
    tile_vector tiles() const;

    void addTile(tile t);
    // The newest discard's tile; tile code 0 with nothing changed for an empty pond.
    tile removeLastTile();
    void clear();
    // sideways: the index of the turned discard, -1 for none.
    void setTiles(const tile_vector& tiles, int sideways);
    // The next discard lies turned.
    void markRiichi();
    // The newest discard lies turned from now on. An empty pond stays empty.
    void turnLastTileSideways();
    void setLastTileHighlighted(bool highlighted);

    void updateToolTips();
    // Places every discard again (after a change of the tile set or scale).
    void updateLayout();

    // Relative to the pond, without its row offset.
    QPointF tilePos(int i) const;
    // The pond's translation for n discards.
    QPointF rowOffset(int n) const;
    qreal tileZValue(int i) const;
    // Width and height of a pond of n discards on the base set (scale 1), for the layouts;
    // (-1, -1) for an orientation outside 0-3.
    QSize pondSize(int n, bool sideways) const;

    TileAnimationSource* animationSource() { return this; }
    TileAnimationTarget* animationTarget() { return this; }

protected:
    using TileSourceSide::sourcePositions;
    using TileSourceSide::sourceTake;
    // Target: where the next discard will lie, once added (its row offset included).
    TileKeyFrames targetPositions(const tile_vector& tiles) override;
    TileKeyFrames targetPositions(int n) override;
    void targetPut(const tile_vector& tiles) override;
    void targetPut(int n) override;
    // Source: the newest discard, one whatever n is.
    TileKeyFrames sourcePositions(int n) override;
    void sourceTake(int n) override;

private:
    void setRowOffset(int n);
    void unhighlightNewest();

    std::vector<std::unique_ptr<TileView>> m_discards;
    std::int32_t m_orientation;
    std::int32_t m_sidewaysIndex = -1;
};
