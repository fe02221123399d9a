#pragma once

#include "domain/Tile.h"
#include "scene/GraphicsNode.h"
#include "scene/ShadowedGroup.h"
#include "scene/TileAnimation.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

class TilePainter;
class TileView;

// The depth of one row of melds at a seat on the base image set: room for a turned tile with a
// second one stacked on it. meldRowHeight is for the bottom and top seats (0 for the others),
// meldRowWidth for the right and left seats (0 for the others).
int meldRowHeight(int orientation);
int meldRowWidth(int orientation);

// The tiles of one declared meld or group of tiles, the claimed tile turned sideways. Paints
// nothing itself.
class MeldView : public GraphicsNode {
public:
    // Tiles follow from the type (1, 2, 4, 8, 32, 64, 128); any other type throws
    // std::runtime_error. A claim slot outside -1..2, or a chow claimed at an offset outside
    // 0..2, is drawn upright and unclaimed.
    MeldView(int orientation, int type, tile first, int claimSlot, int claimedOffset, int visibility,
        QGraphicsItem* parent = nullptr);
    // The given tiles face up, unclaimed.
    MeldView(int orientation, int type, const tile_vector& tiles, QGraphicsItem* parent = nullptr);
    ~MeldView() override;

    void updateLayout();
    void setTilePainter(TilePainter* painter);
    // The first tile item showing t that is not highlighted yet; false when there is none (the
    // row is left as it is).
    bool highlightTile(tile t);
    void updateToolTips();
    tile_vector tiles() const;
    // The area the tiles take, from the layout cursor.
    QRect extent() const;

    int orientation() const { return m_orientation; }
    int type() const { return m_type; }
    int visibility() const { return m_visibility; }
    int claimSlot() const { return m_claimSlot; }
    int claimedOffset() const { return m_claimedOffset; }
    TilePainter* tilePainter() const { return m_painter; }
    int tileCount() const { return int(m_tiles.size()); }
    TileView* tileItem(int i) const;

private:
    void addTile(tile t, bool faceDown, bool turned);
    void resetCursor();
    // Where a tile item goes at the cursor; advances the cursor when asked.
    QPointF tilePos(const TileView& item, bool advance);
    void layoutExtendedKong();

    TilePainter* m_painter;
    std::int32_t m_orientation;
    std::int32_t m_type;
    std::int32_t m_visibility = 0;
    std::int32_t m_claimSlot = -1;
    std::int32_t m_claimedOffset = -1;
    QPoint m_cursor { -1, -1 };
    std::vector<std::unique_ptr<TileView>> m_tiles;
};

// One seat's declared melds and set-aside bonus tiles, in rows no longer than the maximum
// length; bonus groups stand after all other melds. As an animation target it only says where
// the next meld goes: the game window adds the meld itself.
class DeclaredView : public ShadowedGroup, public TileAnimationTarget {
public:
    DeclaredView(int orientation, qreal maxLength, QGraphicsItem* parent = nullptr);
    ~DeclaredView() override;

    // Types other than 1, 2, 4, 8, 32 and 64 are ignored. A highlight selector above 0 marks one
    // tile: for a chow the tile first + 3 - highlight, else the meld's tile.
    void addMeld(int type, tile t, int claimSlot, int claimedOffset, int visibility, int highlight);
    // One group of tiles ahead of the bonus groups; highlight is a 1-based position in it (none
    // when 0 or beyond the group).
    void addTiles(const tile_vector& tiles, int highlight);
    void addTile(tile t);
    void addBonusTile(tile t);

    void clear();
    void updateLayout();
    void setTilePainter(TilePainter* painter);
    void setMaxLength(qreal length);
    void updateToolTips();
    QPointF nextMeldPos() const;

    using TileAnimationTarget::positions;
    using TileAnimationTarget::put;
    TileKeyFrames positions(int n) override;
    void put(int n) override;

    int orientation() const { return m_orientation; }
    qreal maxLength() const { return m_maxLength; }
    TilePainter* tilePainter() const { return m_painter; }
    int meldCount() const { return int(m_melds.size()); }
    MeldView* meld(int i) const;

private:
    using Melds = std::vector<std::unique_ptr<MeldView>>;

    Melds::iterator firstBonusGroup();
    // Puts a new meld at position, or takes the place of the meld there when replace is set.
    MeldView* insertMeld(std::unique_ptr<MeldView> meld, Melds::iterator position, bool replace);
    void removeMeld(MeldView& meld);
    void placeMelds();

    TilePainter* m_painter;
    std::int32_t m_orientation;
    qreal m_maxLength;
    Melds m_melds;
};
