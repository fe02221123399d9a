/*
 * Builds and renders simple vector drawings. The Fill factories describe solid, linear and radial
 * paints, and filled() and stroked() wrap a path into a Shape. transformed() maps a whole Drawing
 * through a QTransform, and paint() draws the shapes in list order onto a QPainter. Gradients use
 * object mode, so their points are fractions of each shape's bounding box. The path helpers return
 * plain QPainterPaths.
 */
#include "Drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace artgen {

Fill Fill::solid(const QColor& c)
{
    Fill f;
    f.kind = Kind::Solid;
    f.color = c;
    return f;
}

Fill Fill::linear(QPointF from, QPointF to, const QList<QPair<double, QColor>>& stops)
{
    Fill f;
    f.kind = Kind::Linear;
    f.from = from;
    f.to = to;
    f.stops = stops;
    return f;
}

Fill Fill::vertical(const QColor& top, const QColor& bottom)
{
    // In object mode, (0,0) to (0,1) runs from the top edge to the bottom edge of each shape's
    // bounding box, whatever its size.
    return linear(QPointF(0, 0), QPointF(0, 1), { { 0.0, top }, { 1.0, bottom } });
}

Fill Fill::radial(QPointF centre, double radius, const QList<QPair<double, QColor>>& stops)
{
    Fill f;
    f.kind = Kind::Radial;
    f.from = centre;
    f.radius = radius;
    f.stops = stops;
    return f;
}

Shape filled(const QPainterPath& path, const QColor& colour)
{
    return filled(path, Fill::solid(colour));
}

Shape filled(const QPainterPath& path, const Fill& fill)
{
    Shape s;
    s.path = path;
    s.fill = fill;
    return s;
}

Shape stroked(const QPainterPath& path, const QColor& colour, double width, bool round)
{
    Shape s;
    s.path = path;
    s.stroke = colour;
    s.strokeWidth = width;
    s.roundJoins = round;
    return s;
}

Drawing transformed(const Drawing& drawing, const QTransform& transform)
{
    // Stroke widths scale by the square root of the area factor. A uniform scale of 2 has
    // determinant 4, so a width of 1.5 becomes 3. A stretch of 2 by 0.5 has determinant 1 and
    // leaves widths unchanged.
    const double factor = std::sqrt(std::abs(transform.determinant()));
    Drawing result;
    result.reserve(drawing.size());
    for (Shape s : drawing) {
        // The fill rule is set again after mapping, which keeps, for example, ringPath's odd-even
        // hole.
        const Qt::FillRule rule = s.path.fillRule();
        s.path = transform.map(s.path);
        s.path.setFillRule(rule);
        s.strokeWidth *= factor;
        result.append(s);
    }
    return result;
}

namespace {

QBrush brushFor(const Fill& fill)
{
    switch (fill.kind) {
    case Fill::Kind::None:
        return Qt::NoBrush;
    case Fill::Kind::Solid:
        return fill.color;
    case Fill::Kind::Linear: {
        QLinearGradient g(fill.from, fill.to);
        g.setCoordinateMode(QGradient::ObjectMode);
        for (const auto& [at, colour] : fill.stops)
            g.setColorAt(at, colour);
        return g;
    }
    case Fill::Kind::Radial: {
        QRadialGradient g(fill.from, fill.radius);
        g.setCoordinateMode(QGradient::ObjectMode);
        for (const auto& [at, colour] : fill.stops)
            g.setColorAt(at, colour);
        return g;
    }
    }
    return Qt::NoBrush;
}

}

void paint(QPainter& painter, const Drawing& drawing)
{
    // save() and restore() hand the painter back with its own pen, brush, opacity and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Shape& s : drawing) {
        painter.setOpacity(s.opacity);
        painter.setBrush(brushFor(s.fill));
        // A shape is outlined only when it has a valid colour and a positive width; otherwise it
        // is filled with no pen.
        if (s.stroke.isValid() && s.strokeWidth > 0) {
            QPen pen(s.stroke, s.strokeWidth);
            pen.setJoinStyle(s.roundJoins ? Qt::RoundJoin : Qt::MiterJoin);
            pen.setCapStyle(s.roundJoins ? Qt::RoundCap : Qt::FlatCap);
            painter.setPen(pen);
        } else {
            painter.setPen(Qt::NoPen);
        }
        painter.drawPath(s.path);
    }
    painter.restore();
}

QPainterPath circlePath(QPointF centre, double radius)
{
    return ellipsePath(centre, radius, radius);
}

QPainterPath ellipsePath(QPointF centre, double rx, double ry)
{
    QPainterPath p;
    p.addEllipse(centre, rx, ry);
    return p;
}

QPainterPath roundedRectPath(const QRectF& rect, double radius)
{
    QPainterPath p;
    p.addRoundedRect(rect, radius, radius);
    return p;
}

QPainterPath ringPath(QPointF centre, double outer, double inner)
{
    QPainterPath p;
    p.addEllipse(centre, outer, outer);
    p.addEllipse(centre, inner, inner);
    // With odd-even filling, only the band between the two circles is painted and the inner disc
    // stays empty.
    p.setFillRule(Qt::OddEvenFill);
    return p;
}

}
