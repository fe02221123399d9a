/*
 * Turns Drawings into SVG text. svgNumber formats every coordinate, and svgPathData turns a
 * QPainterPath's elements into path data. SvgWriter collects one path element per shape into a
 * body string and stores each distinct gradient once in a defs string, keyed by its text. Shapes
 * are written in the order they are added, so later ones paint over earlier ones. document() wraps
 * defs and body and can be called again after more shapes are added.
 */
#include "SvgWriter.h"

#include <cmath>

namespace artgen {

QString svgNumber(double value)
{
    // Two decimals are kept, then trailing zeros and a bare point are dropped: 12.5 gives "12.50"
    // then "12.5", and 3 gives "3". The decimal point stops the loop before zeros of the integer
    // part are touched.
    double rounded = std::round(value * 100.0) / 100.0;
    // -0.0 compares equal to 0.0, so this assignment swaps it for positive zero.
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"
    QString s = QString::number(rounded, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

namespace {

QString colourText(const QColor& c)
{
    // HexRgb drops alpha, so callers write transparency as separate opacity attributes.
    return c.name(QColor::HexRgb);
}

QString point(QPointF p, QPointF offset)
{
    return svgNumber(p.x() + offset.x()) + QLatin1Char(' ') + svgNumber(p.y() + offset.y());
}

}

QString svgPathData(const QPainterPath& path, QPointF offset)
{
    QString d;
    QPointF subpathStart;
    QPointF current;
    bool open = false;
    // Emits Z only when the subpath ended on its own start, as closeSubpath leaves it. Adding 1
    // lets qFuzzyCompare handle coordinates at or near zero.
    auto closeIfBack = [&] {
        if (open && qFuzzyCompare(current.x() + 1, subpathStart.x() + 1)
            && qFuzzyCompare(current.y() + 1, subpathStart.y() + 1))
            d += QLatin1String("Z");
        open = false;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            closeIfBack();
            subpathStart = current = e;
            open = true;
            d += QLatin1Char('M') + point(e, offset);
            break;
        case QPainterPath::LineToElement:
            current = e;
            d += QLatin1Char('L') + point(e, offset);
            break;
        // Qt stores a cubic as this element (the first control point) followed by two data
        // elements (the second control point and the end). They are read here and skipped by i +=
        // 2.
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += QLatin1Char('C') + point(e, offset) + QLatin1Char(' ') + point(c2, offset) + QLatin1Char(' ')
                + point(end, offset);
            current = end;
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    closeIfBack();
    return d;
}

SvgWriter::SvgWriter(double width, double height)
    : m_width(width)
    , m_height(height)
{
}

QString SvgWriter::fillAttributes(const Shape& shape)
{
    const Fill& f = shape.fill;
    switch (f.kind) {
    case Fill::Kind::None:
        return QStringLiteral(" fill=\"none\"");
    case Fill::Kind::Solid: {
        QString a = QStringLiteral(" fill=\"%1\"").arg(colourText(f.color));
        if (f.color.alpha() < 255)
            a += QStringLiteral(" fill-opacity=\"%1\"").arg(svgNumber(f.color.alphaF()));
        return a;
    }
    case Fill::Kind::Linear:
    case Fill::Kind::Radial:
        break;
    }
    // The definition is built with a %ID% placeholder, so identical gradients produce identical
    // text and share one id.
    QString def;
    if (f.kind == Fill::Kind::Linear) {
        // No gradientUnits attribute is written, so SVG's default objectBoundingBox applies and
        // the Fill's fractions are read against each shape's box.
        def = QStringLiteral("<linearGradient id=\"%ID%\" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\">")
                  .arg(svgNumber(f.from.x()), svgNumber(f.from.y()), svgNumber(f.to.x()), svgNumber(f.to.y()));
    } else {
        def = QStringLiteral("<radialGradient id=\"%ID%\" cx=\"%1\" cy=\"%2\" r=\"%3\" fx=\"%1\" fy=\"%2\">")
                  .arg(svgNumber(f.from.x()), svgNumber(f.from.y()), svgNumber(f.radius));
    }
    for (const auto& [at, colour] : f.stops) {
        def += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"").arg(svgNumber(at), colourText(colour));
        if (colour.alpha() < 255)
            def += QStringLiteral(" stop-opacity=\"%1\"").arg(svgNumber(colour.alphaF()));
        def += QStringLiteral("/>");
    }
    def += f.kind == Fill::Kind::Linear ? QStringLiteral("</linearGradient>") : QStringLiteral("</radialGradient>");

    QString id = m_gradientIds.value(def);
    if (id.isEmpty()) {
        // The map only grows, so size + 1 gives g1, g2, ... in order of first use and never
        // repeats an id.
        id = QStringLiteral("g%1").arg(m_gradientIds.size() + 1);
        m_gradientIds.insert(def, id);
        QString withId = def;
        withId.replace(QLatin1String("%ID%"), id);
        m_defs += withId + QLatin1Char('\n');
    }
    return QStringLiteral(" fill=\"url(#%1)\"").arg(id);
}

QString SvgWriter::shapeElement(const Shape& shape, QPointF offset)
{
    QString e = QStringLiteral("<path d=\"%1\"").arg(svgPathData(shape.path, offset));
    e += fillAttributes(shape);
    // QPainterPath defaults to odd-even filling while SVG defaults to nonzero. Only odd-even paths
    // need the attribute, and paths set to WindingFill get none.
    if (shape.fill.kind != Fill::Kind::None && shape.path.fillRule() == Qt::OddEvenFill)
        e += QStringLiteral(" fill-rule=\"evenodd\"");
    // A stroke needs both a valid colour and a positive width; otherwise no stroke attributes are
    // written.
    if (shape.stroke.isValid() && shape.strokeWidth > 0) {
        e += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"")
                 .arg(colourText(shape.stroke), svgNumber(shape.strokeWidth));
        if (shape.stroke.alpha() < 255)
            e += QStringLiteral(" stroke-opacity=\"%1\"").arg(svgNumber(shape.stroke.alphaF()));
        e += shape.roundJoins ? QStringLiteral(" stroke-linejoin=\"round\" stroke-linecap=\"round\"")
                              : QStringLiteral(" stroke-linejoin=\"miter\" stroke-linecap=\"butt\"");
    }
    if (shape.opacity < 1.0)
        e += QStringLiteral(" opacity=\"%1\"").arg(svgNumber(shape.opacity));
    e += QStringLiteral("/>");
    return e;
}

void SvgWriter::addGroup(const QString& id, const Drawing& drawing, const QRectF& bounds, QPointF offset)
{
    m_body += QStringLiteral("<g id=\"%1\">\n").arg(id);
    // The invisible rectangle is offset with the shapes but keeps the size of bounds. Bounds
    // 0,0,192,220 with offset (200, 0) are written as 200,0,192,220.
    m_body += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"none\" stroke=\"none\"/>\n")
                  .arg(svgNumber(bounds.x() + offset.x()), svgNumber(bounds.y() + offset.y()),
                      svgNumber(bounds.width()), svgNumber(bounds.height()));
    for (const Shape& s : drawing)
        m_body += shapeElement(s, offset) + QLatin1Char('\n');
    m_body += QStringLiteral("</g>\n");
}

void SvgWriter::addShapes(const Drawing& drawing, QPointF offset)
{
    for (const Shape& s : drawing)
        m_body += shapeElement(s, offset) + QLatin1Char('\n');
}

QByteArray SvgWriter::document() const
{
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" "
                                 "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n")
                      .arg(svgNumber(m_width), svgNumber(m_height));
    // Gradients go before the body, and the defs element is left out when no gradient was used.
    if (!m_defs.isEmpty())
        doc += QStringLiteral("<defs>\n") + m_defs + QStringLiteral("</defs>\n");
    doc += m_body;
    doc += QStringLiteral("</svg>\n");
    return doc.toUtf8();
}

}
