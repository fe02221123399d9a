#pragma once

#include "domain/Tile.h"
#include "scene/ShadowedGroup.h"
#include "scene/TileAnimation.h"
#include "scene/TileView.h"

#include <QObject>
#include <QPointF>

#include <memory>
#include <vector>

class HandView;

// One tile of the own hand. Lifts under the mouse while it may be picked and reports a press
// to its hand. Disabled while it may not be picked, so it then gets no hover or mouse events.
class HandTile : public TileView {
public:
    static constexpr int LiftPixels = 5;
    // The lifted tile's shadow stays on the table: its footprint moves back by the lift and
    // its base rises by this much.
    static constexpr int LiftedShadowBase = 2;

    explicit HandTile(HandView* hand);

    int lift() const { return m_lift; }
    bool isLifted() const { return m_lift != 0; }
    // Drops a lift, then enables the tile exactly when the hand lets it be picked.
    void refresh();
    void dropLift();

    // While lifted the strip the tile left is still part of it, so the mouse resting there
    // does not drop it and lift it again over and over.
    QRectF boundingRect() const override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void setLift(int lift);

    HandView* m_hand;
    int m_lift = 0;
};

// The concealed tiles of the player at the bottom: one sorted row of face-up tiles, read in
// ascending order from left to right, with newly drawn (highlighted) tiles set apart at the
// left end. Slot i is placed at (-(i + 1) w, 0): slot 0 is the rightmost tile.
//
// Tiles arrive at the left end (the view is a TileAnimationTarget) and leave either from the
// highlighted end or from their sorted place (the two sources).
class HandView : public QObject, public ShadowedGroup, public TileAnimationTarget {
    Q_OBJECT

public:
    // Tiles leaving from the highlighted (left) end.
    class HighlightedAnimationSource : public TileAnimationSource {
    public:
        explicit HighlightedAnimationSource(HandView* view)
            : m_view(view)
        {
        }
        using TileAnimationSource::positions;
        using TileAnimationSource::take;
        std::vector<TileKeyFrame> positions(const tile_vector& tiles) override;
        std::vector<TileKeyFrame> positions(int n) override;
        void take(const tile_vector& tiles) override;
        void take(int n) override;

    private:
        HandView* m_view;
    };

    // Tiles leaving from their sorted place.
    class SortedAnimationSource : public TileAnimationSource {
    public:
        explicit SortedAnimationSource(HandView* view)
            : m_view(view)
        {
        }
        using TileAnimationSource::positions;
        using TileAnimationSource::take;
        std::vector<TileKeyFrame> positions(const tile_vector& tiles) override;
        std::vector<TileKeyFrame> positions(int n) override;
        void take(const tile_vector& tiles) override;
        void take(int n) override;

    private:
        HandView* m_view;
    };

    explicit HandView(QGraphicsItem* parent = nullptr);
    ~HandView() override;

    // Shows exactly these tiles, sorted. Highlight flags stay with the slot items.
    void setTiles(const tile_vector& tiles);
    void clear();
    // In slot order: descending codes, highlighted slots last.
    tile_vector tiles() const;
    // Drops one slot showing t, scanning from the left end; re-sorts the rest.
    void removeTile(tile t);
    // Sets one t of the non-highlighted slots apart at the left end as newly drawn. The game
    // window calls it after setTiles and clearHighlights, once per drawn tile.
    void highlightTile(tile t);
    void clearHighlights();

    // Only an active hand reacts to the mouse; turning it off forgets the selection. Hides
    // QGraphicsItem::setActive, which the hand does not use (it is no panel).
    void setActive(bool active);
    bool isHandActive() const { return m_active; }
    // Empty: every tile may be picked.
    void setSelectableTiles(const tile_vector& tiles);
    void clearSelection();
    const tile_vector& selectableTiles() const { return m_selectable; }
    bool isSelectable(tile t) const;

    void updateToolTips();

    int tileHeight() const;
    int rowHeight() const;
    int baseRowHeight() const;
    QPointF firstTilePos() const;

    void layoutTiles();

    int slotCount() const { return int(m_slots.size()); }
    // Slot i's item; none outside the row.
    HandTile* slot(int i) const;

    TileAnimationSource* animationSource(bool highlighted);
    TileAnimationTarget* animationTarget() { return this; }

    // Tiles arriving at the left end.
    using TileAnimationTarget::positions;
    using TileAnimationTarget::put;
    std::vector<TileKeyFrame> positions(const tile_vector& tiles) override;
    std::vector<TileKeyFrame> positions(int n) override;
    void put(const tile_vector& tiles) override;
    void put(int n) override;

    // Where the sorted source takes t from: the middle of the run of slots showing t, relative
    // to the view.
    QPointF sortedTilePos(tile t) const;

signals:
    void tileClicked(tile t, bool highlighted);

private:
    friend class HandTile;

    void tilePressed(HandTile* item);
    void refreshAll();
    // Hand tile width and height of the scaled set (0 without one).
    int tileWidth() const;
    int handTileHeight() const;
    TileKeyFrame frameAt(QPointF offset) const;

    std::vector<std::unique_ptr<HandTile>> m_slots;
    bool m_active = false;
    tile_vector m_selectable;
    HighlightedAnimationSource m_highlightedSource { this };
    SortedAnimationSource m_sortedSource { this };
};
