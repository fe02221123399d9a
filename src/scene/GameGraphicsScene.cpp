#include "scene/GameGraphicsScene.h"

#include "scene/RepaintedRegion.h"
#include "scene/ShadowedGroup.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>

#include <algorithm>
#include <vector>

GameGraphicsScene::GameGraphicsScene()
    : QGraphicsScene(nullptr)
{
}

GameGraphicsScene::~GameGraphicsScene() = default;

void GameGraphicsScene::onTileClick()
{
    m_pressHitTile = true;
}

void GameGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressHitTile = false;
    QGraphicsScene::mousePressEvent(event);
    if (!m_pressHitTile)
        emit clickedOutsideHand();
}

namespace {

// One tile's shadow outline in scene coordinates, turning the tile outlines' way, and its bounds.
struct ShadowPiece {
    QPolygonF outline;
    QRectF bounds;
};

void fillShadows(QPainter* painter, const QPainterPath& shadows)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, Shadows::Alpha));
    // At ratio 2 a device pixel is a quarter of a logical one: the steps along a faint
    // shadow's edge are too small to see, and smoothing the outlines costs twice their fill.
    if (painter->device()->devicePixelRatioF() >= 2)
        painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawPath(shadows);
    painter->restore();
}

}

void GameGraphicsScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    std::vector<ShadowPiece> pieces;
    for (const QGraphicsItem* item : items(rect, Qt::IntersectsItemBoundingRect)) {
        const QVariant shape = item->data(Shadows::ShapeSlot);
        if (shape.userType() != qMetaTypeId<QPainterPath>() || !item->isVisible())
            continue;
        const QPainterPath path = shape.value<QPainterPath>();
        if (path.isEmpty())
            continue;
        const QTransform toScene = item->sceneTransform();
        // Group shapes turn one way; a mirroring transform turns them back.
        const bool mirrored = toScene.determinant() < 0;
        for (QPolygonF& outline : toScene.map(path).toSubpathPolygons()) {
            if (mirrored && Shadows::signedArea(outline) > 0)
                std::reverse(outline.begin(), outline.end());
            const QRectF bounds = outline.boundingRect();
            pieces.push_back({ std::move(outline), bounds });
        }
    }

    // All shadows that reach an area in one path and one fill: where shadows overlap the table
    // darkens once. A closed outline away from the area adds nothing to any pixel in it.
    const auto shadowsIn = [&](const QRectF& area) {
        QPainterPath shadows;
        shadows.setFillRule(Qt::WindingFill);
        for (const ShadowPiece& piece : pieces) {
            if (area.isNull() || piece.bounds.intersects(area)) {
                shadows.addPolygon(piece.outline);
                shadows.closeSubpath();
            }
        }
        return shadows;
    };

    // A view repaints what changed as many small rectangles. Filled under the whole of them,
    // every row splits into spans that the raster engine hands to its thread pool; under one
    // rectangle at a time the background is a plain fill and each shadow fill stays small.
    const QRegion exposed = repaintedRegion(*painter);
    const QTransform toDevice = painter->deviceTransform();
    if (exposed.rectCount() < 2 || !toDevice.isInvertible() || toDevice.type() > QTransform::TxScale) {
        QGraphicsScene::drawBackground(painter, rect);
        const QPainterPath shadows = shadowsIn({});
        if (!shadows.isEmpty())
            fillShadows(painter, shadows);
        return;
    }
    const QTransform fromDevice = toDevice.inverted();
    const bool smooth = painter->testRenderHint(QPainter::Antialiasing);
    for (const QRect& deviceRect : exposed) {
        // A device pixel's margin: a shadow beside the rectangle still covers nothing in it.
        const QRectF area = fromDevice.mapRect(QRectF(deviceRect).adjusted(-1, -1, 1, 1));
        painter->save();
        painter->setClipRect(fromDevice.mapRect(QRectF(deviceRect)));
        // The clip is whole device pixels inside the exposed rectangle: a plain fill paints it
        // as the smoothed one would, which leaves the clip's last row unpainted at the device's
        // bottom edge.
        painter->setRenderHint(QPainter::Antialiasing, false);
        QGraphicsScene::drawBackground(painter, rect);
        painter->setRenderHint(QPainter::Antialiasing, smooth);
        const QPainterPath shadows = shadowsIn(area);
        if (!shadows.isEmpty())
            fillShadows(painter, shadows);
        painter->restore();
    }
}
