#pragma once

#include "scene/GraphicsNode.h"

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <vector>

struct ShadowGeometry;

namespace Shadows {

// Item data slots: a group's shadow shape (QPainterPath, group coordinates) and a tile item's
// ShadowGeometry.
constexpr int ShapeSlot = 0;
constexpr int GeometrySlot = 1;
// The light hangs this high above its position on the table; heights share its unit.
constexpr double LightHeight = 150.0;
// The one fill the scene lays over its background for every shadow.
constexpr int Alpha = 48;

// Half the shoelace sum: negative for the tile sets' outlines (left side downwards).
double signedArea(const QPolygonF& polygon);
// Adds polygon as a closed subpath turning the tile outlines' way (signed area not positive).
void addTurned(QPainterPath& path, QPolygonF polygon);

// The outline of the shadow that a prism standing on outline, from height base to height
// height + base, casts under a point light above light (same coordinates), turning the tile
// outlines' way whichever way the footprint turns. A closed outline's repeated last point is
// ignored; fewer than three points give an empty path.
QPainterPath projectedPath(const QPolygonF& outline, double height, double base, QPointF light);
QPainterPath projectedPath(const ShadowGeometry& shadow, QPointF light);

}

// A group of tile items that casts one shadow shape: the shadows of its visible tiles (found
// among its descendants; an item carrying a shadow is not descended into) projected from the
// light. The shape is kept in data slot 0; the scene fills it. The group paints nothing; its
// bounding rectangle is the shadow's, so the scene index finds it for exposed areas and the
// views repaint the old and the new shadow when it changes.
//
// The shadow is only rebuilt by setLightPosition and updateGeometry.
class ShadowedGroup : public GraphicsNode {
public:
    explicit ShadowedGroup(QGraphicsItem* parent = nullptr);
    ~ShadowedGroup() override;

    QRectF boundingRect() const override;

    // Scene coordinates. Does nothing for the stored point.
    void setLightPosition(QPointF position);
    QPointF lightPosition() const { return m_lightPosition; }

    // Call after adding, removing, moving, lifting or re-posing tiles, or after an image change.
    void updateGeometry();

    // The current shape (group coordinates) and its bounds (null when empty).
    QPainterPath shadowShape() const;
    QRectF shadowBounds() const { return m_shadowBounds; }

private:
    void rebuildShadow();

    QPointF m_lightPosition;
    QRectF m_shadowBounds;
};
