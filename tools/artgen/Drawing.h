#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace artgen {

// How a shape is filled. Gradient points are fractions of the shape's bounding box, the way SVG's
// objectBoundingBox units work, so a shape can be moved or scaled without touching its paint.
struct Fill {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    QColor color;
    QPointF from; // linear: start; radial: centre
    QPointF to; // linear: end
    double radius = 0.5; // radial, as a fraction of the bounding box
    QList<QPair<double, QColor>> stops;

    static Fill none() { return {}; }
    static Fill solid(const QColor& c);
    static Fill linear(QPointF from, QPointF to, const QList<QPair<double, QColor>>& stops);
    static Fill vertical(const QColor& top, const QColor& bottom);
    static Fill radial(QPointF centre, double radius, const QList<QPair<double, QColor>>& stops);
};

// One filled and/or stroked path of a vector drawing.
struct Shape {
    QPainterPath path;
    Fill fill;
    QColor stroke; // invalid: no stroke
    double strokeWidth = 0;
    bool roundJoins = false;
    double opacity = 1.0;
};

// A vector drawing: shapes painted in order. The same drawing is written into SVG documents and
// painted into bitmaps, so the two kinds of art cannot drift apart.
using Drawing = QList<Shape>;

Shape filled(const QPainterPath& path, const QColor& colour);
Shape filled(const QPainterPath& path, const Fill& fill);
Shape stroked(const QPainterPath& path, const QColor& colour, double width, bool round = true);

// Moves and scales every shape (stroke widths scale by the mean of the two factors).
Drawing transformed(const Drawing& drawing, const QTransform& transform);

// Paints the drawing with the painter's current transform.
void paint(QPainter& painter, const Drawing& drawing);

// Path helpers used by several kinds of art.
QPainterPath circlePath(QPointF centre, double radius);
QPainterPath ellipsePath(QPointF centre, double rx, double ry);
QPainterPath roundedRectPath(const QRectF& rect, double radius);
QPainterPath ringPath(QPointF centre, double outer, double inner);

}
