/*
 * Draws one tile as a graphics item through a shared TilePainter, in one of ten image kinds, and
 * follows that painter's image changes as a listener. The bounding rect, the shadow in data slot 1
 * and the tooltip are all derived from the kind, orientation, tile and highlight. Setters that can
 * move the bounding rect call prepareGeometryChange before they change the field, then refresh the
 * shadow and repaint. An image change arrives as a beforeImagesChange/afterImagesChange pair, and
 * setPainter issues the same pair around swapping painters.
 */
#include "scene/TileView.h"

#include "domain/Tile.h"
#include "scene/SceneLog.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>

namespace {

// Data slot that setData fills with a ShadowGeometry, or with an empty QVariant when the item
// casts no shadow.
constexpr int ShadowSlot = 1;
// Kind that no valid kind equals; m_kind starts here, and setKind refuses 10, so an item never
// returns to it once set.
constexpr int Unset = 10;
constexpr int HandKind = 3;
constexpr int EmptyKind = 8;

// The constructor stores this pointer, so an item built while nothing is installed stays empty
// until setPainter gives it one.
TilePainter* installedPainter()
{
    TileGraphics* graphics = TileGraphics::instance();
    return graphics ? &graphics->scaledPainter() : nullptr;
}

// The marker above the own hand's last tile, in logical pixels; none without a manager.
QPixmap lastTileMarker()
{
    const TileGraphics* graphics = TileGraphics::instance();
    return graphics ? graphics->lastTileMarker() : QPixmap();
}

// Device-independent size: a 40x20 pixel marker at device ratio 2 counts as 20x10, and a null
// pixmap counts as 0x0.
QSizeF logicalSize(const QPixmap& pixmap)
{
    return pixmap.isNull() ? QSizeF() : pixmap.deviceIndependentSize();
}

}

TileView::TileView(int orientation, int kind)
    : TileView(orientation, kind, 0)
{
}

TileView::TileView(int orientation, int kind, std::int8_t tile)
    : m_painter(installedPainter())
    , m_tile(tile)
    , m_orientation(orientation)
{
    // Scenes read slot 1 by its meta-type; register it before any item stores one.
    static const int shadowType = qRegisterMetaType<ShadowGeometry>("ShadowGeometry");
    Q_UNUSED(shadowType);
    // The item registers before setKind, so the shadow that setKind builds already comes from this
    // painter's images.
    if (m_painter)
        m_painter->addListener(this);
    // Because m_kind starts at Unset, any valid kind counts as a change and takes effect; an
    // invalid kind leaves the item unset and empty.
    setKind(kind);
}

TileView::~TileView()
{
    if (m_painter)
        m_painter->removeListener(this);
}

QRectF TileView::boundingRect() const
{
    const TileImages* images = m_painter ? m_painter->images() : nullptr;
    // A missing image set or an unset kind gives an empty rect, which matches paint drawing
    // nothing in those cases.
    if (!images || m_kind == Unset)
        return {};
    QRectF rect = images->imageRect(m_orientation, m_kind);
    // The rect grows upwards to cover the marker that paint draws; a marker 12 logical pixels high
    // at z 1.5 raises the top by 18.
    if (m_kind == HandKind && m_highlighted)
        rect.setTop(rect.top() - logicalSize(lastTileMarker()).height() * images->scale().z);
    return rect;
}

void TileView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_painter || !m_painter->images())
        return;
    const QPoint p(0, 0);
    switch (m_kind) {
    case 0:
        m_painter->drawTile(painter, p, m_tile, m_orientation, m_highlighted);
        break;
    case 1:
        m_painter->drawFaceDown(painter, p, m_orientation);
        break;
    case 2:
        m_painter->drawTurned(painter, p, m_tile, m_orientation);
        break;
    case HandKind:
        if (m_highlighted) {
            const QPixmap marker = lastTileMarker();
            if (!marker.isNull()) {
                const double z = m_painter->images()->scale().z;
                const QSizeF size = logicalSize(marker) * z;
                const double width = m_painter->images()->tileSize(0, HandKind).width;
                // The marker is centred on the hand tile and ends at y 0: a tile 40 wide and a
                // marker 18 wide give x = 11.
                painter->drawPixmap(
                    QRectF(QPointF((width - size.width()) / 2, -size.height()), size), marker, QRectF(marker.rect()));
            }
        }
        m_painter->drawHand(painter, p, m_tile, m_highlighted, isEnabled());
        break;
    case 4:
        m_painter->drawHidden(painter, p, m_orientation);
        break;
    case 5:
    case 6:
    case 7:
        // Wall kinds 5, 6 and 7 reach the painter as 0, 1 and 2.
        m_painter->drawWall(painter, p, m_orientation, m_kind - 5);
        break;
    case 9:
        m_painter->drawDora(painter, p, m_tile, m_orientation);
        break;
    default:
        // Kind 8 is empty; an unset kind has nothing to draw either.
        break;
    }
}

void TileView::beforeImagesChange(TilePainter*)
{
    // The bounding rect is read from the images, so the scene must learn the old rect before those
    // images change.
    prepareGeometryChange();
}

void TileView::afterImagesChange(TilePainter*)
{
    updateShadow();
    update();
}

void TileView::setKind(int kind)
{
    if (kind < 0 || kind > 9) {
        qCWarning(lcScene) << "tile item: no image kind" << kind << "- kept" << m_kind;
        return;
    }
    if (kind == m_kind)
        return;
    prepareGeometryChange();
    m_kind = kind;
    updateShadow();
    updateToolTip();
    update();
    // Only hand tiles show the pointing cursor.
    setCursor(kind == HandKind ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// No prepareGeometryChange is needed here, because the rect depends on orientation, kind and
// highlight, never on the tile.
void TileView::setTile(std::int8_t tile)
{
    if (tile == m_tile)
        return;
    m_tile = tile;
    updateToolTip();
    update();
}

void TileView::setOrientation(int orientation)
{
    if (orientation == m_orientation)
        return;
    prepareGeometryChange();
    m_orientation = orientation;
    updateShadow();
    update();
}

void TileView::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    // Only a hand tile's rect depends on the highlight, through the marker above it.
    if (m_kind == HandKind)
        prepareGeometryChange();
    m_highlighted = highlighted;
    update();
}

void TileView::setShadowLift(int lift, int base)
{
    // Both values take part in the comparison, so a change to either one rebuilds the shadow.
    if (lift == m_shadowLift && base == m_shadowBase)
        return;
    m_shadowLift = lift;
    m_shadowBase = base;
    updateShadow();
}

void TileView::setPainter(TilePainter* painter)
{
    if (painter == m_painter)
        return;
    // The old painter is still set when beforeImagesChange runs, so the scene records the old
    // geometry; a null painter is accepted and leaves the item empty.
    beforeImagesChange(m_painter);
    if (m_painter)
        m_painter->removeListener(this);
    m_painter = painter;
    if (m_painter)
        m_painter->addListener(this);
    afterImagesChange(m_painter);
}

TileSize TileView::tileSize() const
{
    const TileImages* images = m_painter ? m_painter->images() : nullptr;
    return images ? images->tileSize(m_orientation, m_kind) : TileSize {};
}

void TileView::updateToolTip()
{
    // Kinds 0 to 3 and 9 name the tile; the remaining kinds, and Unset, get an empty tooltip.
    const bool named = m_kind <= HandKind || m_kind == 9;
    setToolTip(named ? ::tile(m_tile).text() : QString());
}

void TileView::updateShadow()
{
    const TileImages* images = m_painter ? m_painter->images() : nullptr;
    if (!images || m_kind == EmptyKind || m_kind == Unset) {
        setData(ShadowSlot, QVariant());
        return;
    }
    ShadowGeometry shadow = images->shadow(m_orientation, m_kind);
    // When both values are zero, the image set's own shadow is kept unchanged; otherwise the
    // outline moves down by the lift and the base is replaced.
    if (m_shadowLift != 0 || m_shadowBase != 0) {
        shadow.outline.translate(0, m_shadowLift);
        shadow.base = m_shadowBase;
    }
    setData(ShadowSlot, QVariant::fromValue(shadow));
}
