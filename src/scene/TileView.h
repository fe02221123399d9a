#pragma once

#include "scene/TilePainter.h"

#include <QGraphicsItem>

#include <cstdint>

struct TileKeyFrame;
struct TileSize;

// One tile on the table: tile, pose (image kind 0-9), seat orientation and highlight, drawn
// through its painter. Data slot 1 holds its ShadowGeometry (empty for kind 8). Registered with
// its painter from construction to destruction; it must not outlive the painter.
class TileView : public QGraphicsItem, public TilePainter::Listner {
public:
    // The painter is the installed TileGraphics's scaled painter (none when nothing is
    // installed: the item is then empty and paints nothing).
    TileView(int orientation, int kind);
    TileView(int orientation, int kind, std::int8_t tile);
    ~TileView() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void beforeImagesChange(TilePainter* painter) override;
    void afterImagesChange(TilePainter* painter) override;

    // Setters do nothing when the value is unchanged. A kind outside 0-9 is refused with a
    // warning.
    void setKind(int kind);
    void setTile(std::int8_t tile);
    void setOrientation(int orientation);
    void setHighlighted(bool highlighted);
    void setShadowLift(int lift, int base);
    void setPainter(TilePainter* painter);

    std::int8_t tile() const { return m_tile; }
    int kind() const { return m_kind; }
    int orientation() const { return m_orientation; }
    bool isHighlighted() const { return m_highlighted; }
    TilePainter* tilePainter() const { return m_painter; }
    TileSize tileSize() const;
    // Defined with the tile animations.
    TileKeyFrame keyFrame() const;

    void updateToolTip();

protected:
    void updateShadow();

private:
    TilePainter* m_painter = nullptr;
    std::int8_t m_tile = 0;
    bool m_highlighted = false;
    int m_kind = 10;
    int m_orientation = 0;
    int m_shadowLift = 0;
    int m_shadowBase = 0;
};
