#pragma once

#include "Drawing.h"

#include <QByteArray>
#include <QMap>
#include <QRectF>
#include <QString>

namespace artgen {

// Builds an SVG document in the subset QtSvg draws (SVG Tiny 1.2): groups, paths and
// gradients only, no text, CSS, filters, masks or transforms. Each named group is written in
// absolute coordinates and starts with an invisible rectangle, so that the bounds the renderer
// reports for the id are exactly the rectangle the art was designed in.
class SvgWriter {
public:
    // width/height: the document's size in pixels (also its view box).
    SvgWriter(double width, double height);

    // Writes `drawing`, designed in the local rectangle `bounds`, as group `id`, moved by `offset`.
    void addGroup(const QString& id, const Drawing& drawing, const QRectF& bounds, QPointF offset = {});
    // Shapes without an id (a document's own backdrop).
    void addShapes(const Drawing& drawing, QPointF offset = {});

    QByteArray document() const;

private:
    QString fillAttributes(const Shape& shape);
    QString shapeElement(const Shape& shape, QPointF offset);

    double m_width;
    double m_height;
    QString m_body;
    QString m_defs;
    QMap<QString, QString> m_gradientIds; // gradient definition (without id) -> id
};

// Shortest decimal form with at most two decimals, the same on every machine.
QString svgNumber(double value);
// The path as SVG path data, moved by offset.
QString svgPathData(const QPainterPath& path, QPointF offset = {});

}
