// Table-scene art: the wind markers, the riichi stick, and the table's background picture and
// the felt pattern multiplied over it.

#include "Glyphs.h"
#include "Noise.h"
#include "Paint.h"
#include "SvgWriter.h"
#include "Themes.h"
#include "TileArt.h"

#include <cmath>
#include <numbers>

namespace artgen::tileart {

namespace {

using std::numbers::pi;

// This is the ink of the seat markers. Only east (wind 0) uses the red one instead.
const QColor markerInk(0x1c, 0x1a, 0x2a);
const QColor markerRed(0xc0, 0x1e, 0x26);

// Every marker element shares this box, so all are concentric and scale alike.
QRectF markerBox()
{
    return { 0, 0, 100, 100 };
}

// There are three layers inside the 100 box: a dark frame inset 4, the ivory face inset 7 shaded
// along the diagonal, and a thin brass line inset 13. Inset plus corner radius is 22 for the first
// two, so their corners stay parallel.
Drawing markerBlank()
{
    Drawing d;
    const QRectF box = markerBox();
    d << filled(roundedRectPath(box.adjusted(4, 4, -4, -4), 18), QColor(0x3a, 0x26, 0x16));
    d << filled(roundedRectPath(box.adjusted(7, 7, -7, -7), 15),
        Fill::linear(QPointF(0, 0), QPointF(1, 1),
            { { 0.0, QColor(0xfd, 0xf8, 0xe8) }, { 0.7, QColor(0xee, 0xe4, 0xc6) },
                { 1.0, QColor(0xd2, 0xc2, 0x96) } }));
    d << stroked(roundedRectPath(box.adjusted(13, 13, -13, -13), 10), QColor(0xb8, 0x92, 0x48), 1.6, false);
    return d;
}

// The rim stroke is 5 wide on a path inset 3, so it covers insets 0.5 to 5.5 and lies over the
// blank's dark frame. The tinted face uses the ivory face's inset 7 and radius 15, so it fits that
// face exactly.
Drawing markerGlow()
{
    // Translucent, so the wind's letter shows through.
    Drawing d;
    const QRectF box = markerBox();
    d << filled(roundedRectPath(box.adjusted(7, 7, -7, -7), 15),
        Fill::radial(
            QPointF(0.5, 0.5), 0.6, { { 0.0, QColor(255, 236, 120, 30) }, { 1.0, QColor(255, 200, 40, 110) } }));
    d << stroked(roundedRectPath(box.adjusted(3, 3, -3, -3), 19), QColor(255, 196, 40, 220), 5, false);
    return d;
}

// Indices 0 to 3 are east, south, west and north, the same order as the group names in
// windIndicatorsSvg, and callers must stay within that range.
const QStringList& windGlyphs()
{
    static const QStringList glyphs
        = { QStringLiteral("東"), QStringLiteral("南"), QStringLiteral("西"), QStringLiteral("北") };
    return glyphs;
}

Drawing markerWind(int wind)
{
    Drawing d;
    d << filled(
        glyphAt(windGlyphs().at(wind), Lettering::Serif, markerBox().center(), 62), wind == 0 ? markerRed : markerInk);
    return d;
}

// A dark disc of radius 48 shows as a 3-pixel edge around the red face of radius 45, whose
// gradient centre sits up and to the left of the middle. The brass ring is built from radii 40 and
// 36.5.
Drawing prevalentMarker(int wind)
{
    // The round's wind: a lacquered disc with a brass ring.
    Drawing d;
    const QPointF c = markerBox().center();
    d << filled(circlePath(c, 48), QColor(0x3a, 0x12, 0x10));
    d << filled(circlePath(c, 45),
        Fill::radial(
            QPointF(0.4, 0.35), 0.75, { { 0.0, QColor(0xd4, 0x3a, 0x30) }, { 1.0, QColor(0x7a, 0x12, 0x14) } }));
    d << filled(ringPath(c, 40, 36.5), QColor(0xe8, 0xc0, 0x60));
    d << filled(glyphAt(windGlyphs().at(wind), Lettering::Serif, c, 52), QColor(0xfb, 0xee, 0xc8));
    return d;
}

}

QByteArray windIndicatorsSvg()
{
    const QRectF box = markerBox();
    // Cells lie on a 110 pitch (the 100 box plus a 10 gap) inside a 10 margin, so five columns and
    // two rows make 560 x 230. Column 0 holds the blank and the glow; columns 1 to 4 hold the seat
    // markers in row 0 and the prevalent discs in row 1. North's seat marker therefore lands at
    // (450, 10) and ends at 550.
    SvgWriter svg(5 * 110 + 10, 2 * 110 + 10);
    auto place = [](int column, int row) { return QPointF(10 + column * 110, 10 + row * 110); };
    svg.addGroup(QStringLiteral("blank"), markerBlank(), box, place(0, 0));
    svg.addGroup(QStringLiteral("glow"), markerGlow(), box, place(0, 1));
    const QStringList seat
        = { QStringLiteral("east"), QStringLiteral("south"), QStringLiteral("west"), QStringLiteral("north") };
    const QStringList prevalent = { QStringLiteral("prevalentEast"), QStringLiteral("prevalentSouth"),
        QStringLiteral("prevalentWest"), QStringLiteral("prevalentNorth") };
    for (int w = 0; w < 4; ++w) {
        svg.addGroup(seat.at(w), markerWind(w), box, place(w + 1, 0));
        svg.addGroup(prevalent.at(w), prevalentMarker(w), box, place(w + 1, 1));
    }
    return svg.document();
}

QByteArray riichiStickSvg()
{
    // The thousand-point stick: ivory with one red dot. Its 10:1 shape sets the drawn length.
    const QRectF box(0, 0, 160, 16);
    Drawing d;
    // The outer radius 7.5 is half the 15-pixel inset height and the inner 6.4 is half of 12.8, so
    // both ends are full semicircles. A translucent white strip from y 3 to 6.2 gives the shine,
    // and the red dot of radius 4.4 sits at the centre (80, 8).
    d << filled(roundedRectPath(box.adjusted(0.5, 0.5, -0.5, -0.5), 7.5), QColor(0x6e, 0x5a, 0x3a));
    d << filled(roundedRectPath(box.adjusted(1.6, 1.6, -1.6, -1.6), 6.4),
        Fill::vertical(QColor(0xff, 0xfc, 0xf0), QColor(0xd8, 0xcc, 0xaa)));
    d << filled(roundedRectPath(QRectF(6, 3, 148, 3.2), 1.6), QColor(255, 255, 255, 150));
    d << filled(circlePath(box.center(), 4.4), QColor(0xc4, 0x1a, 0x22));
    // The sheet is 10 larger each way and the stick is placed at (5, 5), leaving a margin of 5 all
    // round.
    SvgWriter svg(170, 26);
    svg.addGroup(QStringLiteral("stick"), d, box, QPointF(5, 5));
    return svg.document();
}

QByteArray gameBackgroundSvg(const Theme& theme)
{
    // A felt table top, lighter under the lamp, with a faint inlaid compass rose in the middle.
    // Qt reads it as an image at its own size, so the size is large and explicit.
    const double w = 1920;
    const double h = 1200;
    Drawing d;
    QPainterPath all;
    all.addRect(QRectF(0, 0, w, h));
    d << filled(all,
        Fill::radial(QPointF(0.5, 0.48), 0.62,
            { { 0.0, QColor(0x2f, 0x7c, 0x55) }, { 0.55, QColor(0x1d, 0x5c, 0x3e) },
                { 1.0, QColor(0x0d, 0x33, 0x22) } }));

    const QPointF c(w / 2, h / 2);
    const QColor inlay = theme.metalLight;
    // Every inlay piece carries its own low opacity, between 0.14 and 0.18, so the compass only
    // faintly tints the felt.
    Shape rings = stroked(ringPath(c, 330, 318), inlay, 2, false);
    rings.opacity = 0.18;
    d << rings;
    Shape ring2 = stroked(circlePath(c, 250), inlay, 1.5, false);
    ring2.opacity = 0.14;
    d << ring2;
    QPainterPath rose;
    // There are sixteen points, the first pointing straight up because y grows downwards. Every
    // fourth reaches 300 with a base half-width of 22, while the other even ones reach 210 and the
    // odd ones 150, both with 14. Each point is an open path from one base corner to the tip and
    // back to the other corner, so the rose is stroked as outlines.
    for (int i = 0; i < 16; ++i) {
        const double a = i * pi / 8 - pi / 2;
        const double reach = i % 4 == 0 ? 300 : (i % 2 == 0 ? 210 : 150);
        const double side = a + pi / 2;
        const QPointF tip = c + QPointF(std::cos(a), std::sin(a)) * reach;
        const QPointF left = c + QPointF(std::cos(side), std::sin(side)) * (i % 4 == 0 ? 22.0 : 14.0);
        const QPointF right = c - QPointF(std::cos(side), std::sin(side)) * (i % 4 == 0 ? 22.0 : 14.0);
        rose.moveTo(left);
        rose.lineTo(tip);
        rose.lineTo(right);
    }
    Shape roseShape = stroked(rose, inlay, 2, false);
    roseShape.opacity = 0.16;
    d << roseShape;
    Shape hub = filled(circlePath(c, 18), inlay);
    hub.opacity = 0.14;
    d << hub;

    // Darker towards the edges of the table.
    d << filled(all,
        Fill::radial(QPointF(0.5, 0.5), 0.75,
            { { 0.0, QColor(0, 0, 0, 0) }, { 0.7, QColor(0, 0, 0, 0) }, { 1.0, QColor(0, 0, 0, 110) } }));
    // The SVG is sized to the drawing itself, 1920 x 1200, and the shapes are added without a
    // group or offset.
    SvgWriter svg(w, h);
    svg.addShapes(d);
    return svg.document();
}

QImage gameBackgroundPattern(const Theme& theme)
{
    // Multiplied over the picture: near white, with the fibres of felt; it tiles both ways.
    constexpr int size = 256;
    // Every pixel is written by the loops below, so the buffer needs no fill first.
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // There are three noise layers, each seeded from the theme seed mixed with a different
            // constant, so they differ from one another yet repeat for the same theme. The two
            // fibre layers use the same pair of numbers in swapped order.
            const double coarse = fractalNoise(theme.seed ^ 0x0fe17000U, x, y, size, 8, 8, 3);
            const double fibre = fractalNoise(theme.seed ^ 0x0fe17001U, x, y, size, 64, 16, 2);
            const double fibre2 = fractalNoise(theme.seed ^ 0x0fe17002U, x, y, size, 16, 64, 2);
            // With every noise term at 0.5, v is 0.90 + 0.025 + 0.02 = 0.945 and g is 240, giving
            // the pixel (242, 240, 237), a faintly warm near-white. The clamp and the min and max
            // keep every channel within 0 to 255 whatever the noise returns.
            const double v = 0.93 + 0.05 * coarse + 0.04 * (fibre + fibre2) / 2 - 0.03;
            const int g = std::clamp(int(255 * v), 0, 255);
            line[x] = qRgb(std::min(255, g + 2), g, std::max(0, g - 3));
        }
    }
    return image;
}

}
