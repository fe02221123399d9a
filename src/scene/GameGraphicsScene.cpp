#include "scene/GameGraphicsScene.h"

#include "scene/ShadowedGroup.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>

#include <algorithm>

namespace {

// Adds each closed outline of path turning the same way, so that under the winding rule an
// overlap adds to the count instead of cancelling it and cutting a hole.
void addOriented(QPainterPath& target, const QPainterPath& path)
{
    for (QPolygonF polygon : path.toSubpathPolygons()) {
        double twiceArea = 0;
        for (qsizetype i = 0, n = polygon.size(); i < n; ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % n];
            twiceArea += a.x() * b.y() - b.x() * a.y();
        }
        if (twiceArea < 0)
            std::reverse(polygon.begin(), polygon.end());
        target.addPolygon(polygon);
        target.closeSubpath();
    }
}

}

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

void GameGraphicsScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawBackground(painter, rect);

    // All shadows in one path and one fill: where shadows overlap the table darkens once.
    QPainterPath shadows;
    shadows.setFillRule(Qt::WindingFill);
    for (const QGraphicsItem* item : items(rect, Qt::IntersectsItemBoundingRect)) {
        const QVariant shape = item->data(Shadows::ShapeSlot);
        if (shape.userType() != qMetaTypeId<QPainterPath>() || !item->isVisible())
            continue;
        const QPainterPath path = shape.value<QPainterPath>();
        if (!path.isEmpty())
            addOriented(shadows, item->sceneTransform().map(path));
    }
    if (shadows.isEmpty())
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, Shadows::Alpha));
    painter->drawPath(shadows);
    painter->restore();
}
