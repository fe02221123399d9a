#include "scene/ShadowedGroup.h"

#include "scene/TileImages.h"

#include <QTransform>
#include <QVariant>

namespace Shadows {

QPainterPath projectedPath(const QPolygonF& outline, double height, double base, QPointF light)
{
    qsizetype n = outline.size();
    if (n > 1 && outline.first() == outline.last())
        --n;
    if (n < 3)
        return {};

    const double top = height + base;
    const double t = top / (LightHeight - top);
    const double u = base / (LightHeight - base);
    const auto topOf = [&](QPointF v) { return v + (v - light) * t; };
    const auto footOf = [&](QPointF v) { return v + (v - light) * u; };
    const auto facesAway = [&](QPointF s, QPointF q) {
        return (q.x() - s.x()) * (light.y() - s.y()) - (q.y() - s.y()) * (light.x() - s.x()) < 0;
    };

    QPainterPath path;
    bool started = false;
    const auto emitPoint = [&](QPointF p) {
        if (started) {
            path.lineTo(p);
        } else {
            path.moveTo(p);
            started = true;
        }
    };

    // The first edge visited runs from the last point to the first; the one before it from
    // the second-to-last point to the last.
    bool previousAway = facesAway(outline[n - 2], outline[n - 1]);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF s = outline[(i + n - 1) % n];
        const QPointF q = outline[i];
        const bool away = facesAway(s, q);
        if (previousAway) {
            emitPoint(topOf(s));
            if (!away)
                emitPoint(footOf(s));
        } else {
            emitPoint(footOf(s));
            if (away)
                emitPoint(topOf(s));
        }
        previousAway = away;
    }
    path.closeSubpath();
    return path;
}

QPainterPath projectedPath(const ShadowGeometry& shadow, QPointF light)
{
    return projectedPath(shadow.outline, shadow.height, shadow.base, light);
}

}

namespace {

// Children in child order; a child carrying a shadow is not descended into.
void collectShadows(const QGraphicsItem* item, const QTransform& toGroup, std::vector<ShadowGeometry>& shadows)
{
    for (const QGraphicsItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        const QTransform childToGroup = child->itemTransform(item) * toGroup;
        const QVariant data = child->data(Shadows::GeometrySlot);
        if (data.userType() == qMetaTypeId<ShadowGeometry>()) {
            ShadowGeometry shadow = data.value<ShadowGeometry>();
            shadow.outline = childToGroup.map(shadow.outline);
            shadows.push_back(std::move(shadow));
        } else {
            collectShadows(child, childToGroup, shadows);
        }
    }
}

}

ShadowedGroup::ShadowedGroup(QGraphicsItem* parent)
    : GraphicsNode(parent)
{
    setData(Shadows::ShapeSlot, QVariant::fromValue(QPainterPath()));
}

ShadowedGroup::~ShadowedGroup() = default;

QRectF ShadowedGroup::boundingRect() const
{
    return m_shadowBounds;
}

void ShadowedGroup::setLightPosition(QPointF position)
{
    if (position == m_lightPosition)
        return;
    prepareGeometryChange();
    m_lightPosition = position;
    rebuildShadow();
    update();
}

void ShadowedGroup::updateGeometry()
{
    prepareGeometryChange();
    rebuildShadow();
    update();
}

QPainterPath ShadowedGroup::shadowShape() const
{
    return data(Shadows::ShapeSlot).value<QPainterPath>();
}

void ShadowedGroup::rebuildShadow()
{
    std::vector<ShadowGeometry> shadows;
    collectShadows(this, QTransform(), shadows);
    // Without a scene the group's scene transform is its own position and transform.
    const QPointF light = mapFromScene(m_lightPosition);
    QPainterPath shape;
    for (const ShadowGeometry& shadow : shadows)
        shape.addPath(Shadows::projectedPath(shadow, light));
    m_shadowBounds = shape.isEmpty() ? QRectF() : shape.boundingRect();
    setData(Shadows::ShapeSlot, QVariant::fromValue(shape));
}
