#include "scene/ShadowedGroup.h"

#include "scene/TileImages.h"

#include <QTransform>
#include <QVariant>

#include <algorithm>

namespace Shadows {

double signedArea(const QPolygonF& polygon)
{
    double twice = 0;
    for (qsizetype i = 0, n = polygon.size(); i < n; ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % n];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2;
}

void addTurned(QPainterPath& path, QPolygonF polygon)
{
    if (signedArea(polygon) > 0)
        std::reverse(polygon.begin(), polygon.end());
    path.addPolygon(polygon);
    path.closeSubpath();
}

QPainterPath projectedPath(const QPolygonF& closedOrOpen, double height, double base, QPointF light)
{
    QPolygonF outline = closedOrOpen;
    if (outline.size() > 1 && outline.first() == outline.last())
        outline.removeLast();
    const qsizetype n = outline.size();
    if (n < 3)
        return {};
    // Which edges face the light is read from the tile outlines' turn; a footprint turned the
    // other way (a mirrored item) is walked backwards.
    if (signedArea(outline) > 0)
        std::reverse(outline.begin(), outline.end());

    const double top = height + base;
    const double t = top / (LightHeight - top);
    const double u = base / (LightHeight - base);
    const auto topOf = [&](QPointF v) { return v + (v - light) * t; };
    const auto footOf = [&](QPointF v) { return v + (v - light) * u; };
    const auto facesAway = [&](QPointF s, QPointF q) {
        return (q.x() - s.x()) * (light.y() - s.y()) - (q.y() - s.y()) * (light.x() - s.x()) < 0;
    };

    QPolygonF points;
    const auto emitPoint = [&](QPointF p) { points << p; };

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
    // Every shadow turns the same way, so that the scene's winding fill never cuts a hole
    // where two overlap.
    QPainterPath path;
    addTurned(path, points);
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
    // It paints nothing, but the scene paints its shadow under its rectangle: with contents,
    // the views repaint where the shadow was and where it falls when it changes.
    setFlag(ItemHasNoContents, false);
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
