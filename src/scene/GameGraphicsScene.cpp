#include "scene/GameGraphicsScene.h"

#include "scene/ShadowedGroup.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>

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
        if (path.isEmpty())
            continue;
        const QTransform toScene = item->sceneTransform();
        // Group shapes turn one way; a mirroring transform turns them back.
        if (toScene.determinant() >= 0) {
            shadows.addPath(toScene.map(path));
        } else {
            for (const QPolygonF& polygon : toScene.map(path).toSubpathPolygons())
                Shadows::addTurned(shadows, polygon);
        }
    }
    if (shadows.isEmpty())
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, Shadows::Alpha));
    painter->drawPath(shadows);
    painter->restore();
}
