// Tile faces: the 42 faces of each design as vector drawings, written as SVG face sets and
// painted into the bitmap face strip. Faces are drawn in a 192 x 220 rectangle, transparent
// around the glyph and inset so they stay inside every blank's face border.

#include "Glyphs.h"
#include "Paint.h"
#include "SvgWriter.h"
#include "TileArt.h"

#include <QPainter>
#include <QTransform>

#include <array>
#include <cmath>
#include <numbers>

namespace artgen::tileart {

namespace {

using std::numbers::pi;

// Palette that every face draws from; the drawing code takes colours only from these fields or
// from lighter, darker or mixed versions of them, so a design changes its look by overriding
// fields in styleFor.
struct FaceColours {
    QColor ink; // numerals of the character suit, winds
    QColor red;
    QColor green;
    QColor blue;
    QColor stick; // bamboo sticks
    QColor stickDark;
    QColor brown; // branches, legs
    QColor pink;
    QColor purple;
    QColor yellow;
    QColor orange;
    QColor paper; // light marks on pips
};

// Per-design switches read by the drawing functions. Each index flag decides whether that suit
// gets a corner number, and with it the smaller art area.
struct FaceStyle {
    bool flat = false; // the simple design: plain shapes, no ornament
    Lettering cjk = Lettering::Serif;
    bool indexBamboo = false;
    bool indexCircles = false;
    bool indexCharacters = false;
    bool indexWinds = false;
    bool indexFlowers = true; // a flower's or season's number, which tells its seat
    bool flowerNames = true; // the Chinese name beside a flower's or season's number
    FaceColours c;
};

// The brace list fills FaceColours in declaration order, so reordering the struct's fields would
// silently move every colour to a different role.
FaceColours printColours()
{
    return { QColor(0x15, 0x1d, 0x3b), QColor(0xc3, 0x1f, 0x2a), QColor(0x10, 0x7a, 0x45), QColor(0x1c, 0x4c, 0x9e),
        QColor(0x12, 0x7f, 0x4a), QColor(0x0a, 0x4f, 0x2c), QColor(0x6b, 0x3e, 0x22), QColor(0xe3, 0x5d, 0x8e),
        QColor(0x7d, 0x3c, 0xa8), QColor(0xf2, 0xbb, 0x10), QColor(0xe8, 0x74, 0x1c), QColor(0xff, 0xfb, 0xf0) };
}

// Starts from the defaults and the print palette, and each case overrides only what differs.
// Simple leaves indexFlowers at its default of true, so its flowers and seasons keep their number
// but lose the name. Rustic replaces every colour of the palette. No design has a flag for the
// dragons, which are never indexed.
FaceStyle styleFor(FaceDesign design)
{
    FaceStyle s;
    s.c = printColours();
    switch (design) {
    case FaceDesign::Numbered:
        s.indexBamboo = s.indexCircles = s.indexCharacters = s.indexWinds = true;
        break;
    case FaceDesign::HalfMarked:
        // Only where the picture itself is hard to read for a newcomer.
        s.indexCharacters = s.indexWinds = true;
        break;
    case FaceDesign::NoMarks:
        // The seat of a flower or season still reads from its name: 梅蘭菊竹, 春夏秋冬.
        s.indexFlowers = false;
        break;
    case FaceDesign::Simple:
        s.flat = true;
        s.cjk = Lettering::Sans;
        s.flowerNames = false;
        s.c.ink = QColor(0x10, 0x10, 0x14);
        s.c.red = QColor(0xe0, 0x2c, 0x2c);
        s.c.green = QColor(0x18, 0x9a, 0x4c);
        s.c.blue = QColor(0x22, 0x62, 0xcc);
        s.c.stick = QColor(0x18, 0x9a, 0x4c);
        s.c.stickDark = QColor(0x0c, 0x66, 0x30);
        break;
    case FaceDesign::Rustic:
        // Earthy inks, as if printed by hand on old bone.
        s.indexBamboo = s.indexCircles = s.indexCharacters = s.indexWinds = true;
        s.c.ink = QColor(0x2e, 0x22, 0x18);
        s.c.red = QColor(0xa8, 0x30, 0x1c);
        s.c.green = QColor(0x3f, 0x6e, 0x22);
        s.c.blue = QColor(0x26, 0x46, 0x7a);
        s.c.stick = QColor(0x4a, 0x78, 0x28);
        s.c.stickDark = QColor(0x2c, 0x4c, 0x16);
        s.c.brown = QColor(0x5a, 0x34, 0x1c);
        s.c.pink = QColor(0xc8, 0x5a, 0x6c);
        s.c.purple = QColor(0x6a, 0x3c, 0x7a);
        s.c.yellow = QColor(0xd8, 0xa0, 0x20);
        s.c.orange = QColor(0xc0, 0x60, 0x20);
        s.c.paper = QColor(0xf6, 0xec, 0xd6);
        break;
    }
    return s;
}

// Where the picture goes; with an index number in the corner it moves aside a little.
QRectF artArea(bool indexed)
{
    // The indexed area starts at (32, 30), which leaves the top-left corner free for the number
    // that addIndex draws around (21, 27). The unindexed area ends at (172, 202) and the indexed
    // one at (176, 206).
    return indexed ? QRectF(32, 30, 144, 176) : QRectF(20, 18, 152, 184);
}

// Turns fractions of the rectangle into a point. For example, (0.5, 0.25) in the unindexed area
// (20, 18, 152, 184) gives (96, 64).
QPointF at(const QRectF& r, double u, double v)
{
    return { r.left() + u * r.width(), r.top() + v * r.height() };
}

// Maps a local design box onto a target rectangle, keeping the aspect ratio, centred.
QTransform fitBox(const QRectF& local, const QRectF& target)
{
    // The smaller of the two ratios keeps the whole box inside the target. QTransform applies the
    // calls to a point in reverse order: the local centre is moved to the origin, then scaled,
    // then moved to the target centre. For example, the bird's 104 x 120 box fitted into a 152 x
    // 184 area scales by min(1.46, 1.53) = 1.46, so the bird is about 152 x 175 and is centred
    // vertically.
    const double s = std::min(target.width() / local.width(), target.height() / local.height());
    QTransform t;
    t.translate(target.center().x(), target.center().y());
    t.scale(s, s);
    t.translate(-local.center().x(), -local.center().y());
    return t;
}

QPainterPath rotatedEllipse(QPointF centre, double rx, double ry, double degrees)
{
    // The ellipse is built at the origin, so the rotation turns it about its own centre before it
    // is moved to `centre`.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    return t.map(ellipsePath({ 0, 0 }, rx, ry));
}

// A pointed leaf or feather from base to tip; bend > 0 curves it to the left of the base-tip line.
QPainterPath leafPath(QPointF base, QPointF tip, double width, double bend = 0)
{
    // Base and tip must differ, because len divides the normal. The two quadratic control points
    // sit on either side of the midpoint along the unit normal n, at width*(1+bend) and
    // width*(1-bend). With bend 0.4, one side bulges 1.4 times the width and the other only 0.6
    // times.
    const QPointF d = tip - base;
    const double len = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / len, d.x() / len);
    const QPointF mid = (base + tip) / 2;
    QPainterPath p(base);
    p.quadTo(mid + n * (width * (1 + bend)), tip);
    p.quadTo(mid - n * (width * (1 - bend)), base);
    p.closeSubpath();
    return p;
}

// --- the circle suit ---

void addDot(Drawing& d, QPointF c, double r, const QColor& colour, const FaceStyle& st)
{
    // Shapes are appended back to front, so each later one paints over the earlier ones. A flat
    // pip is three concentric discs. An ornamented pip has a paper ring between 0.64r and 0.8r, a
    // paper centre, and eight small paper dots 45 degrees apart on a 0.43r circle, which falls
    // between the ring and the centre.
    d << filled(circlePath(c, r), colour);
    if (st.flat) {
        d << filled(circlePath(c, r * 0.46), st.c.paper);
        d << filled(circlePath(c, r * 0.2), colour);
        return;
    }
    d << filled(ringPath(c, r * 0.8, r * 0.64), st.c.paper);
    d << filled(circlePath(c, r * 0.2), st.c.paper);
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        d << filled(circlePath(c + QPointF(std::cos(a), std::sin(a)) * (r * 0.43), r * 0.085), st.c.paper);
    }
}

void addBigCircle(Drawing& d, const QRectF& area, const FaceStyle& st)
{
    const QPointF c = area.center();
    // The radius uses 0.47 of the shorter side, so the disc stays inside the area. In the
    // unindexed 152 x 184 area that is about 71.4.
    const double r = std::min(area.width(), area.height()) * 0.47;
    if (st.flat) {
        d << filled(circlePath(c, r), st.c.green);
        d << filled(circlePath(c, r * 0.72), st.c.paper);
        d << filled(circlePath(c, r * 0.56), st.c.red);
        d << filled(circlePath(c, r * 0.22), st.c.paper);
        return;
    }
    // From the outside in, the ornate layers are: a green rim, a thin paper ring, a red disc
    // carrying sixteen paper dots at 0.68r, a paper ring, and a blue disc. The petals sit at 0.28r
    // and reach out to 0.44r, so they stay inside the blue disc of 0.52r.
    d << filled(circlePath(c, r), st.c.green);
    d << filled(ringPath(c, r * 0.9, r * 0.85), st.c.paper);
    d << filled(circlePath(c, r * 0.8), st.c.red);
    for (int i = 0; i < 16; ++i) {
        const double a = i * pi / 8;
        d << filled(circlePath(c + QPointF(std::cos(a), std::sin(a)) * (r * 0.68), r * 0.065), st.c.paper);
    }
    d << filled(ringPath(c, r * 0.57, r * 0.52), st.c.paper);
    d << filled(circlePath(c, r * 0.52), st.c.blue);
    // An eight-petalled flower in the middle.
    for (int i = 0; i < 8; ++i) {
        const double deg = i * 45.0;
        const double a = deg * pi / 180;
        d << filled(
            rotatedEllipse(c + QPointF(std::cos(a), std::sin(a)) * (r * 0.28), r * 0.16, r * 0.08, deg), st.c.paper);
    }
    d << filled(circlePath(c, r * 0.13), st.c.red);
}

Drawing circles(int n, const QRectF& a, const FaceStyle& st)
{
    // The one of circles is a single large medallion; the other counts are placed from a table of
    // pips. A count outside 1 to 9 falls through to the default and leaves the drawing empty.
    Drawing d;
    if (n == 1) {
        addBigCircle(d, a, st);
        return d;
    }
    struct Pip {
        double u, v;
        QColor colour;
    };
    const QColor& R = st.c.red;
    const QColor& G = st.c.green;
    const QColor& B = st.c.blue;
    QList<Pip> pips;
    // The radius is a fraction of the area's width, while the pip centres use fractions of both
    // width and height. Each case sets the radius small enough that neighbouring pips do not
    // touch.
    double radius = 0.2; // of the area's width
    switch (n) {
    case 2:
        pips = { { 0.5, 0.25, G }, { 0.5, 0.75, B } };
        radius = 0.24;
        break;
    case 3:
        pips = { { 0.22, 0.18, B }, { 0.5, 0.5, R }, { 0.78, 0.82, G } };
        radius = 0.2;
        break;
    case 4:
        pips = { { 0.27, 0.25, B }, { 0.73, 0.25, G }, { 0.27, 0.75, G }, { 0.73, 0.75, B } };
        radius = 0.22;
        break;
    case 5:
        pips = { { 0.23, 0.2, B }, { 0.77, 0.2, G }, { 0.5, 0.5, R }, { 0.23, 0.8, G }, { 0.77, 0.8, B } };
        radius = 0.19;
        break;
    case 6:
        pips = { { 0.28, 0.17, G }, { 0.72, 0.17, G }, { 0.28, 0.5, R }, { 0.72, 0.5, R }, { 0.28, 0.83, R },
            { 0.72, 0.83, R } };
        radius = 0.18;
        break;
    case 7:
        pips = { { 0.2, 0.1, G }, { 0.5, 0.23, G }, { 0.8, 0.36, G }, { 0.3, 0.6, R }, { 0.7, 0.6, R },
            { 0.3, 0.88, R }, { 0.7, 0.88, R } };
        radius = 0.15;
        break;
    case 8:
        // i / 2 gives four rows, at v = 0.12, 0.373, 0.626 and 0.879, and i % 2 alternates between
        // the left and right column, which gives two columns of four.
        for (int i = 0; i < 8; ++i)
            pips.append({ i % 2 ? 0.72 : 0.28, 0.12 + 0.253 * (i / 2), B });
        radius = 0.145;
        break;
    case 9:
        for (int i = 0; i < 9; ++i)
            pips.append({ 0.18 + 0.32 * (i % 3), 0.17 + 0.33 * (i / 3), i < 3 ? B : (i < 6 ? R : G) });
        radius = 0.15;
        break;
    default:
        break;
    }
    for (const Pip& p : pips)
        addDot(d, at(a, p.u, p.v), radius * a.width(), p.colour, st);
    return d;
}

// --- the bamboo suit ---

void addStick(Drawing& d, QPointF c, double w, double h, double degrees, const QColor& colour, const QColor& dark,
    const FaceStyle& st)
{
    // The stick is drawn around the origin into its own Drawing and then rotated and moved as a
    // whole, so a leaning stick turns about its centre.
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(degrees);
    Drawing s;
    if (st.flat) {
        s << filled(roundedRectPath(QRectF(-w / 2, -h / 2, w, h), w * 0.45), colour);
        QPainterPath node;
        node.addRect(QRectF(-w / 2, -w * 0.09, w, w * 0.18));
        s << filled(node, st.c.paper);
    } else {
        const QColor light = mix(colour, st.c.paper, 0.62);
        s << filled(roundedRectPath(QRectF(-w / 2, -h / 2, w, h), w * 0.3), colour);
        // The three dark bands are 1.24 times the stick's width, so they stick out at the sides.
        // They sit at the top, the middle and the bottom.
        const double band = w * 0.32;
        for (double y : { -h / 2, -band / 2, h / 2 - band })
            s << filled(roundedRectPath(QRectF(-w * 0.62, y, w * 1.24, band), band * 0.45), dark);
        // The light streaks fit only when h is more than 3.8 bands, that is about 1.22w. For nine
        // sticks in the unindexed area, w = 25.84, h = 51.89 and band = 8.27, which gives inner =
        // 25.94 - 15.71 = 10.23, so the streaks are drawn.
        const double inner = h / 2 - band * 1.9;
        if (inner > 0) {
            s << filled(roundedRectPath(QRectF(-w * 0.1, -h / 2 + band * 1.4, w * 0.2, inner), w * 0.1), light);
            s << filled(roundedRectPath(QRectF(-w * 0.1, band * 0.5 + band * 0.25, w * 0.2, inner), w * 0.1), light);
        }
    }
    d << transformed(s, t);
}

// The one of bamboo: a bird on a stalk, drawn in a 100 x 120 box facing left.
Drawing bird(const FaceStyle& st)
{
    // The parts are layered from back to front: tail, legs and perch, body, wing, head, beak,
    // crest, eye. Swapping their order would hide some parts behind others.
    const FaceColours& c = st.c;
    Drawing d;
    // Tail feathers fanning up behind the body.
    const QPointF base(62, 80);
    const std::array<QPointF, 4> tips = { QPointF(78, 6), QPointF(96, 22), QPointF(100, 50), QPointF(94, 76) };
    for (std::size_t i = 0; i < tips.size(); ++i) {
        // The feathers alternate green and blue, starting with green. Each ornamented feather gets
        // an eye 78% of the way from the base to the tip.
        d << filled(leafPath(base, tips[i], 9, 0.1), i % 2 ? c.blue : c.green);
        if (!st.flat) {
            const QPointF eye = base + (tips[i] - base) * 0.78;
            d << filled(circlePath(eye, 4.6), c.paper);
            d << filled(circlePath(eye, 3.0), c.red);
        }
    }
    // Legs and perch.
    QPainterPath legs;
    legs.moveTo(42, 98);
    legs.lineTo(38, 113);
    legs.moveTo(52, 98);
    legs.lineTo(52, 113);
    d << stroked(legs, c.red, 3.2);
    QPainterPath perch;
    perch.moveTo(18, 114);
    perch.cubicTo(40, 110, 62, 118, 84, 112);
    d << stroked(perch, c.brown, 5);
    // Body and breast.
    d << filled(rotatedEllipse(QPointF(47, 78), 27, 21, -28), c.green);
    // The flat design drops the red breast and the wing lines, and colours the wing stickDark
    // instead of blue.
    if (!st.flat)
        d << filled(rotatedEllipse(QPointF(36, 82), 13, 15, -20), c.red);
    // Wing.
    QPainterPath wing(QPointF(38, 66));
    wing.cubicTo(52, 58, 70, 64, 76, 82);
    wing.cubicTo(64, 84, 50, 84, 38, 66);
    d << filled(wing, st.flat ? c.stickDark : c.blue);
    if (!st.flat) {
        QPainterPath lines;
        lines.moveTo(48, 68);
        lines.quadTo(60, 70, 66, 80);
        lines.moveTo(44, 72);
        lines.quadTo(54, 75, 58, 82);
        d << stroked(lines, c.paper, 1.8);
    }
    // Neck and head.
    d << filled(rotatedEllipse(QPointF(30, 56), 9, 14, 20), c.green);
    d << filled(circlePath(QPointF(26, 42), 12), c.green);
    // Beak.
    QPainterPath beak(QPointF(16, 38));
    beak.lineTo(3, 45);
    beak.lineTo(16, 47);
    beak.closeSubpath();
    d << filled(beak, c.orange);
    // Crest.
    for (int i = 0; i < 3; ++i)
        d << filled(leafPath(QPointF(27 + i * 3, 32), QPointF(22 + i * 9, 17 + i * 2), 3.2), c.red);
    // Eye.
    d << filled(circlePath(QPointF(22, 40), 4.2), c.paper);
    d << filled(circlePath(QPointF(21.2, 40), 2.2), c.ink);
    return d;
}

Drawing bamboos(int n, const QRectF& a, const FaceStyle& st)
{
    // The bird is scaled into the art area through a 104 x 120 box, which is wider than the 100
    // named in the comment above bird.
    if (n == 1)
        return transformed(bird(st), fitBox(QRectF(0, 0, 104, 120), a));
    struct Stick {
        double u, v;
        double angle;
        bool red;
    };
    QList<Stick> sticks;
    // These sizes are the defaults for two rows of sticks. Counts with three rows or four columns
    // shrink them.
    double hFrac = 0.44; // of the area's height
    double wFrac = 0.19; // of the area's width
    switch (n) {
    case 2:
        // Counts 2 to 6 use rows at v = 0.25 and 0.75. The stick height is 0.44 * 0.94 of the
        // area, so each stick spans about 0.04 to 0.46 of its half and the two rows do not meet.
        sticks = { { 0.5, 0.25, 0, false }, { 0.5, 0.75, 0, false } };
        break;
    case 3:
        sticks = { { 0.5, 0.25, 0, false }, { 0.28, 0.75, 0, false }, { 0.72, 0.75, 0, false } };
        break;
    case 4:
        sticks = { { 0.28, 0.25, 0, false }, { 0.72, 0.25, 0, false }, { 0.28, 0.75, 0, false },
            { 0.72, 0.75, 0, false } };
        break;
    case 5:
        sticks = { { 0.18, 0.25, 0, false }, { 0.82, 0.25, 0, false }, { 0.5, 0.5, 0, true }, { 0.18, 0.75, 0, false },
            { 0.82, 0.75, 0, false } };
        break;
    case 6:
        for (int i = 0; i < 6; ++i)
            sticks.append({ 0.18 + 0.32 * (i % 3), i < 3 ? 0.25 : 0.75, 0, false });
        break;
    case 7:
        // Seven puts one red stick at the top, above two rows of three green ones at v = 0.5 and
        // 0.835.
        sticks.append({ 0.5, 0.165, 0, true });
        for (int i = 0; i < 6; ++i)
            sticks.append({ 0.18 + 0.32 * (i % 3), i < 3 ? 0.5 : 0.835, 0, false });
        hFrac = 0.3;
        wFrac = 0.17;
        break;
    case 8:
        // Two outer sticks upright, the inner pairs leaning into a diamond.
        sticks = { { 0.12, 0.25, 0, false }, { 0.37, 0.25, 16, false }, { 0.63, 0.25, -16, false },
            { 0.88, 0.25, 0, false }, { 0.12, 0.75, 0, false }, { 0.37, 0.75, -16, false }, { 0.63, 0.75, 16, false },
            { 0.88, 0.75, 0, false } };
        wFrac = 0.15;
        hFrac = 0.42;
        break;
    case 9:
        for (int i = 0; i < 9; ++i)
            sticks.append({ 0.18 + 0.32 * (i % 3), 0.165 + 0.335 * (i / 3), 0, i % 3 == 1 });
        hFrac = 0.3;
        wFrac = 0.17;
        break;
    default:
        break;
    }
    Drawing d;
    for (const Stick& s : sticks) {
        const QColor colour = s.red ? st.c.red : st.c.stick;
        // A red stick has no dark colour in the palette, so its bands use the red darkened
        // instead.
        const QColor dark = s.red ? st.c.red.darker(150) : st.c.stickDark;
        // The 0.94 shortens each stick a little below its nominal height fraction, which leaves a
        // gap between rows.
        addStick(d, at(a, s.u, s.v), wFrac * a.width(), hFrac * a.height() * 0.94, s.angle, colour, dark, st);
    }
    return d;
}

// --- the character suit and the honours ---

const std::array<QString, 9>& chineseNumerals()
{
    // The numerals are indexed from zero, so characters reads entry n - 1 and needs n to be from 1
    // to 9.
    static const std::array<QString, 9> numerals = { QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七"), QStringLiteral("八"),
        QStringLiteral("九") };
    return numerals;
}

Drawing characters(int n, const QRectF& a, const FaceStyle& st)
{
    // The numeral fills the upper part of the area in ink, and the 萬 below it is drawn in red.
    Drawing d;
    const double w = a.width();
    d << filled(
        glyphAt(chineseNumerals()[std::size_t(n - 1)], st.cjk, at(a, 0.5, 0.24), w * 0.62, 1.05, 0.9), st.c.ink);
    d << filled(glyphAt(QStringLiteral("萬"), st.cjk, at(a, 0.5, 0.72), w * 0.7, 1.0, 0.98), st.c.red);
    return d;
}

Drawing wind(int w, const QRectF& a, const FaceStyle& st)
{
    // w runs from 0 to 3 in the order east, south, west, north. This is the same order as faceIds
    // and the "ESWN" index letters in faceDrawing.
    static const std::array<QString, 4> names
        = { QStringLiteral("東"), QStringLiteral("南"), QStringLiteral("西"), QStringLiteral("北") };
    Drawing d;
    d << filled(glyphAt(names[std::size_t(w)], st.cjk, a.center(), a.width() * 0.86, 1.0, 1.08), st.c.ink);
    return d;
}

Drawing dragon(int which, const QRectF& a, const FaceStyle& st)
{
    Drawing d;
    // 0 selects the green dragon and 1 the red one. Any other value draws the white dragon.
    switch (which) {
    case 0: // green
        d << filled(glyphAt(QStringLiteral("發"), st.cjk, a.center(), a.width() * 0.86, 1.0, 1.08), st.c.green);
        break;
    case 1: // red
        d << filled(glyphAt(QStringLiteral("中"), st.cjk, a.center(), a.width() * 0.9, 0.96, 1.12), st.c.red);
        break;
    default: { // white: a framed empty face
        // The frame is inset 10% of the width at the sides and 6% of the height at the top and
        // bottom. Its thickness t is 7.5% of the width. In a 152-wide area that is an inset of
        // 15.2 and t = 11.4.
        const QRectF outer = a.adjusted(a.width() * 0.1, a.height() * 0.06, -a.width() * 0.1, -a.height() * 0.06);
        const double t = a.width() * 0.075;
        QPainterPath frame;
        frame.addRoundedRect(outer, t, t);
        frame.addRoundedRect(outer.adjusted(t, t, -t, -t), t * 0.4, t * 0.4);
        // With the odd-even fill rule the inner rounded rectangle becomes a hole, so only a band t
        // wide is filled.
        frame.setFillRule(Qt::OddEvenFill);
        d << filled(frame, st.c.blue);
        if (!st.flat) {
            const QRectF inner = outer.adjusted(t * 1.8, t * 1.8, -t * 1.8, -t * 1.8);
            d << stroked(roundedRectPath(inner, t * 0.3), st.c.blue, t * 0.35, false);
        }
        break;
    }
    }
    return d;
}

// --- flowers and seasons (pictures drawn in a 100 x 100 box) ---

Drawing blossom(QPointF c, double r, const FaceColours& col, bool flat)
{
    Drawing d;
    // Five overlapping petals 72 degrees apart, starting at -90 degrees, which in y-down
    // coordinates puts the first petal straight up.
    for (int i = 0; i < 5; ++i) {
        const double a = (-90 + 72 * i) * pi / 180;
        d << filled(circlePath(c + QPointF(std::cos(a), std::sin(a)) * (r * 0.55), r * 0.48), col.pink);
    }
    d << filled(circlePath(c, r * 0.3), col.yellow);
    if (!flat) {
        for (int i = 0; i < 5; ++i) {
            // The stamens start at -54 degrees, 36 degrees off the petals, so each one sits
            // between two petals, on the yellow centre.
            const double a = (-54 + 72 * i) * pi / 180;
            d << filled(circlePath(c + QPointF(std::cos(a), std::sin(a)) * (r * 0.3), r * 0.07), col.red);
        }
    }
    return d;
}

Drawing plum(const FaceStyle& st)
{
    const FaceColours& c = st.c;
    Drawing d;
    // The branch is drawn first so the blossoms cover it. The largest blossom sits on the joint of
    // the two curves at (55, 48), and the others sit near the ends of the branch and twigs.
    QPainterPath branch(QPointF(10, 98));
    branch.cubicTo(30, 78, 40, 62, 55, 48);
    branch.cubicTo(66, 38, 74, 26, 88, 12);
    d << stroked(branch, c.brown, 7);
    QPainterPath twig(QPointF(40, 64));
    twig.cubicTo(32, 52, 26, 44, 18, 30);
    twig.moveTo(64, 38);
    twig.cubicTo(74, 40, 84, 46, 94, 48);
    d << stroked(twig, c.brown, 4);
    d << blossom(QPointF(55, 48), 16, c, st.flat);
    d << blossom(QPointF(86, 14), 12, c, st.flat);
    d << blossom(QPointF(20, 30), 13, c, st.flat);
    d << blossom(QPointF(90, 48), 9, c, st.flat);
    for (QPointF bud : { QPointF(30, 78), QPointF(72, 30), QPointF(44, 58) })
        d << filled(circlePath(bud, 4), c.red);
    return d;
}

Drawing orchidFlower(QPointF c, double r, const FaceColours& col)
{
    Drawing d;
    // Three pale petals 120 degrees apart, each turned along the direction it lies in. Two darker
    // side petals and a still darker lip below the centre are then drawn over them.
    for (double deg : { -90.0, 30.0, 150.0 })
        d << filled(rotatedEllipse(c + QPointF(std::cos(deg * pi / 180), std::sin(deg * pi / 180)) * (r * 0.55),
                        r * 0.6, r * 0.2, deg),
            col.purple.lighter(135));
    for (double deg : { -25.0, -155.0 })
        d << filled(rotatedEllipse(c + QPointF(std::cos(deg * pi / 180), std::sin(deg * pi / 180)) * (r * 0.42),
                        r * 0.45, r * 0.24, deg),
            col.purple);
    d << filled(rotatedEllipse(c + QPointF(0, r * 0.42), r * 0.28, r * 0.34, 0), col.purple.darker(130));
    d << filled(circlePath(c, r * 0.14), col.yellow);
    return d;
}

Drawing orchid(const FaceStyle& st)
{
    const FaceColours& c = st.c;
    Drawing d;
    const QPointF root(50, 98);
    // All five leaves grow from one root. A negative bend on the right-hand leaves mirrors their
    // curve to match the left-hand ones.
    d << filled(leafPath(root, QPointF(4, 40), 7, 0.4), c.green);
    d << filled(leafPath(root, QPointF(28, 10), 6, 0.2), c.stickDark);
    d << filled(leafPath(root, QPointF(96, 30), 7, -0.4), c.green);
    d << filled(leafPath(root, QPointF(84, 70), 5, -0.2), c.stickDark);
    d << filled(leafPath(root, QPointF(60, 20), 5, -0.1), c.green);
    QPainterPath stem(root);
    stem.cubicTo(52, 70, 58, 52, 64, 40);
    stem.moveTo(50, 80);
    stem.cubicTo(44, 66, 38, 58, 32, 54);
    d << stroked(stem, c.green.darker(120), 2.4);
    d << orchidFlower(QPointF(66, 34), 17, c);
    d << orchidFlower(QPointF(30, 52), 13, c);
    return d;
}

Drawing chrysanthemum(const FaceStyle& st)
{
    const FaceColours& c = st.c;
    Drawing d;
    QPainterPath stem(QPointF(50, 98));
    stem.cubicTo(48, 80, 52, 64, 50, 50);
    d << stroked(stem, c.green.darker(120), 4);
    d << filled(leafPath(QPointF(49, 80), QPointF(18, 66), 9, 0.2), c.green);
    d << filled(leafPath(QPointF(51, 72), QPointF(86, 60), 9, -0.2), c.green);
    const QPointF centre(50, 40);
    // The flat design uses 12 outer petals and the ornate one uses 18. Each petal ellipse is
    // rotated to its own angle so that it points outward. The outer petals reach 22 + 15 = 37 from
    // the centre.
    const int outer = st.flat ? 12 : 18;
    for (int i = 0; i < outer; ++i) {
        const double deg = i * 360.0 / outer;
        const double a = deg * pi / 180;
        d << filled(rotatedEllipse(centre + QPointF(std::cos(a), std::sin(a)) * 22, 15, 4.6, deg), c.orange);
    }
    // The inner ring of 14 petals is offset by 12 degrees and reaches 25 from the centre. It is
    // drawn over the outer ring, and the dark centre is drawn over both.
    for (int i = 0; i < 14; ++i) {
        const double deg = 12.0 + i * 360.0 / 14;
        const double a = deg * pi / 180;
        d << filled(rotatedEllipse(centre + QPointF(std::cos(a), std::sin(a)) * 14, 11, 4, deg), c.yellow);
    }
    d << filled(circlePath(centre, 8), c.orange.darker(115));
    return d;
}

Drawing bambooPlant(const FaceStyle& st)
{
    const FaceColours& c = st.c;
    Drawing d;
    // Each tuple gives a stalk's x, top and width. Every stalk runs down to y = 98.
    for (auto [x, top, w] : { std::tuple { 34.0, 8.0, 11.0 }, std::tuple { 62.0, 26.0, 9.0 } }) {
        d << filled(roundedRectPath(QRectF(x - w / 2, top, w, 98 - top), w * 0.3), c.stick);
        // Nodes are placed every 22 units below the top, but only while y stays under 94. The
        // stalk topped at 8 gets nodes at 30, 52 and 74; the one topped at 26 gets nodes at 48, 70
        // and 92.
        for (double y = top + 22; y < 94; y += 22) {
            QPainterPath node;
            node.addRect(QRectF(x - w * 0.6, y - 1.5, w * 1.2, 3));
            d << filled(node, c.stickDark);
        }
    }
    const std::array<std::pair<QPointF, QPointF>, 7> leaves = { std::pair { QPointF(34, 30), QPointF(6, 20) },
        { QPointF(34, 30), QPointF(12, 44) }, { QPointF(36, 52), QPointF(8, 64) }, { QPointF(62, 48), QPointF(94, 36) },
        { QPointF(62, 48), QPointF(92, 58) }, { QPointF(62, 70), QPointF(90, 84) },
        { QPointF(34, 8), QPointF(50, 2) } };
    for (std::size_t i = 0; i < leaves.size(); ++i)
        d << filled(leafPath(leaves[i].first, leaves[i].second, 5, i % 2 ? 0.3 : -0.3), i % 2 ? c.stickDark : c.green);
    return d;
}

Drawing swallowSpring(const FaceStyle& st)
{
    const FaceColours& c = st.c;
    Drawing d;
    // A swallow in flight over a budding sprig.
    QPainterPath sprig(QPointF(18, 98));
    sprig.cubicTo(30, 88, 44, 84, 62, 86);
    d << stroked(sprig, c.brown, 3.5);
    d << filled(leafPath(QPointF(32, 90), QPointF(24, 74), 4.5, 0.2), c.green);
    d << filled(leafPath(QPointF(46, 86), QPointF(50, 70), 4.5, -0.2), c.green);
    d << filled(leafPath(QPointF(58, 86), QPointF(74, 78), 4, 0.1), c.green);
    for (QPointF bud : { QPointF(64, 86), QPointF(26, 94) })
        d << filled(circlePath(bud, 4.2), c.pink);

    // The body outline is one closed shape: it runs down the right side to the right tail prong,
    // up into the fork at (52, 54), out to the left tail prong and back up to the head.
    QPainterPath body;
    body.moveTo(50, 18); // head
    body.cubicTo(58, 18, 60, 30, 57, 42);
    body.lineTo(66, 76); // right tail prong
    body.lineTo(52, 54);
    body.lineTo(38, 78); // left tail prong
    body.lineTo(43, 42);
    body.cubicTo(40, 30, 42, 18, 50, 18);
    body.closeSubpath();
    QPainterPath wings;
    wings.moveTo(46, 34);
    wings.cubicTo(32, 22, 18, 14, 2, 14);
    wings.cubicTo(16, 24, 28, 36, 46, 46);
    wings.closeSubpath();
    wings.moveTo(54, 34);
    wings.cubicTo(68, 22, 82, 14, 98, 14);
    wings.cubicTo(84, 24, 72, 36, 54, 46);
    wings.closeSubpath();
    // The wings are filled before the body, so the body covers the wing roots. The paper belly and
    // the red throat are then laid on top.
    d << filled(wings, c.ink);
    d << filled(body, c.ink);
    d << filled(rotatedEllipse(QPointF(50, 40), 5, 9, 0), c.paper);
    d << filled(circlePath(QPointF(50, 26), 4), c.red);
    return d;
}

Drawing sunSummer(const FaceStyle& st)
{
    const FaceColours& c = st.c;
    Drawing d;
    const QPointF sun(50, 40);
    QPainterPath rays;
    // Each ray is a thin triangle: its base is 2*pi/22 wide on the radius-26 circle and its tip is
    // at radius 40. The sun disc of radius 22, drawn afterwards, covers the gap at the bases.
    for (int i = 0; i < 12; ++i) {
        const double a = i * pi / 6;
        const double b = pi / 22;
        rays.moveTo(sun + QPointF(std::cos(a - b), std::sin(a - b)) * 26);
        rays.lineTo(sun + QPointF(std::cos(a), std::sin(a)) * 40);
        rays.lineTo(sun + QPointF(std::cos(a + b), std::sin(a + b)) * 26);
        rays.closeSubpath();
    }
    d << filled(rays, c.orange);
    d << filled(circlePath(sun, 22), c.red);
    if (!st.flat)
        d << filled(circlePath(sun + QPointF(-6, -6), 9), c.orange);
    for (int row = 0; row < 2; ++row) {
        // Each wave row is four arcs, each 23 wide, running from x = 4 to 96. The second row
        // repeats the first 12 units lower.
        QPainterPath wave(QPointF(4, 84 + row * 12));
        for (int k = 0; k < 4; ++k) {
            const double x = 4 + k * 23;
            wave.cubicTo(x + 6, 78 + row * 12, x + 17, 78 + row * 12, x + 23, 84 + row * 12);
        }
        d << stroked(wave, c.blue, 4.5);
    }
    return d;
}

QPainterPath mapleLeaf(QPointF c, double r, double degrees)
{
    // Five pointed lobes with teeth, deep notches between them and a notch for the stem.
    const std::array<double, 5> lobes = { 0, 52, -52, 110, -110 };
    const std::array<double, 5> reach = { 1.0, 0.92, 0.92, 0.62, 0.62 };
    // Each outline point is an angle in degrees, measured from straight up, and a radius as a
    // fraction of r. The outline is two stem-notch points plus seven points per lobe, 37 points in
    // all.
    QList<QPair<double, double>> outline; // (angle from up, radius)
    auto lobe = [&](std::size_t i) {
        const double a = lobes[i];
        const double rr = reach[i];
        // The centre lobe is a little wider, at 20 degrees either side, than the side lobes at 18.
        // Inside each lobe the radius goes 0.55, 0.8, 0.72, 1, 0.72, 0.8, 0.55 of the lobe's
        // reach, which makes the teeth.
        const double half = i == 0 ? 20 : 18;
        return QList<QPair<double, double>> { { a - half, rr * 0.55 }, { a - half * 0.55, rr * 0.8 },
            { a - half * 0.35, rr * 0.72 }, { a, rr }, { a + half * 0.35, rr * 0.72 }, { a + half * 0.55, rr * 0.8 },
            { a + half, rr * 0.55 } };
    };
    // Going clockwise from the stem: -110, -52, 0, 52, 110.
    outline.append({ -170, 0.12 });
    for (std::size_t i : { std::size_t(4), std::size_t(2), std::size_t(0), std::size_t(1), std::size_t(3) }) {
        outline.append(lobe(i));
    }
    outline.append({ 170, 0.12 });
    QPainterPath p;
    for (int i = 0; i < outline.size(); ++i) {
        // Subtracting 90 degrees turns "angle from up" into the angle used by cos and sin. In
        // y-down coordinates, an angle of 0 then maps to (0, -r), which is straight up.
        const double a = (outline[i].first - 90) * pi / 180;
        const QPointF q(std::cos(a) * outline[i].second * r, std::sin(a) * outline[i].second * r);
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.closeSubpath();
    // The leaf is built around the origin and then rotated and moved, so `degrees` turns it about
    // its own centre.
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(degrees);
    return t.map(p);
}

Drawing mapleAutumn(const FaceStyle& st)
{
    const FaceColours& c = st.c;
    Drawing d;
    auto leaf = [&](QPointF centre, double r, double deg, const QColor& colour) {
        QPainterPath stem(centre);
        // deg + 90 points the stem opposite the centre lobe: straight down when deg is 0. The stem
        // is stroked before the leaf is filled, so only the part beyond the leaf shows.
        const double a = (deg + 90) * pi / 180;
        stem.lineTo(centre + QPointF(std::cos(a), std::sin(a)) * (r * 0.75));
        d << stroked(stem, colour.darker(140), r * 0.07);
        d << filled(mapleLeaf(centre, r, deg), colour);
        if (!st.flat) {
            QPainterPath veins;
            // The veins follow the same five lobe angles as mapleLeaf and stop at 0.7r, short of
            // the lobe tips.
            for (double v : { 0.0, 52.0, -52.0, 110.0, -110.0 }) {
                const double va = (v + deg - 90) * pi / 180;
                veins.moveTo(centre);
                veins.lineTo(centre + QPointF(std::cos(va), std::sin(va)) * (r * 0.7));
            }
            d << stroked(veins, colour.darker(150), r * 0.035);
        }
    };
    // The red leaf is drawn second, so it overlaps the orange one where they meet.
    leaf(QPointF(38, 62), 34, -18, c.orange);
    leaf(QPointF(62, 38), 36, 14, c.red);
    return d;
}

Drawing snowWinter(const FaceStyle& st)
{
    const FaceColours& c = st.c;
    Drawing d;
    const QPointF centre(50, 50);
    QPainterPath arms;
    for (int i = 0; i < 6; ++i) {
        const double a = (i * 60 - 90) * pi / 180;
        const QPointF dir(std::cos(a), std::sin(a));
        arms.moveTo(centre);
        arms.lineTo(centre + dir * 44);
        // On each arm, pairs of side branches split off at ±45 degrees: pairs 13 long at 42% of
        // the arm's 44 length, and pairs 9 long at 70%.
        for (auto [at, len] : { std::pair { 0.42, 13.0 }, std::pair { 0.7, 9.0 } }) {
            const QPointF root = centre + dir * (44 * at);
            for (double side : { -1.0, 1.0 }) {
                const double b = a + side * pi / 4;
                arms.moveTo(root);
                arms.lineTo(root + QPointF(std::cos(b), std::sin(b)) * len);
            }
        }
    }
    d << stroked(arms, c.blue, st.flat ? 6 : 4.6);
    d << filled(circlePath(centre, 6), c.blue);
    if (!st.flat)
        for (QPointF flake : { QPointF(12, 14), QPointF(88, 86), QPointF(90, 16), QPointF(10, 84) })
            d << filled(circlePath(flake, 3), c.blue.lighter(140));
    return d;
}

// The small corner index of the indexed designs.
void addIndex(Drawing& d, const QString& text, const QColor& colour)
{
    // The number is drawn in Latin lettering at (21, 27) in face coordinates. That is outside the
    // indexed art area, which starts at (32, 30).
    d << filled(glyphAt(text, Lettering::Latin, QPointF(21, 27), 40), colour);
}

Drawing flowerOrSeason(int index, const FaceStyle& st)
{
    // Indices 0 to 3 are the flowers and 4 to 7 the seasons. n is the 0-based seat, so both the
    // plum and spring show the number 1.
    const bool season = index >= 4;
    const int n = index % 4;
    Drawing d;
    Drawing picture;
    // The default case takes index 7, and any other value not listed, so the snowflake is the
    // fallback picture.
    switch (index) {
    case 0:
        picture = plum(st);
        break;
    case 1:
        picture = orchid(st);
        break;
    case 2:
        picture = chrysanthemum(st);
        break;
    case 3:
        picture = bambooPlant(st);
        break;
    case 4:
        picture = swallowSpring(st);
        break;
    case 5:
        picture = sunSummer(st);
        break;
    case 6:
        picture = mapleAutumn(st);
        break;
    default:
        picture = snowWinter(st);
        break;
    }
    // The 100 x 100 picture box is scaled by 1.48 into the lower square (22, 52, 148, 148). This
    // leaves the top band of the face for the number and the name.
    d << transformed(picture, fitBox(QRectF(0, 0, 100, 100), QRectF(22, 52, 148, 148)));
    // The number and the name share one colour: red for flowers and blue for seasons.
    const QColor numberColour = season ? st.c.blue : st.c.red;
    if (st.indexFlowers)
        addIndex(d, QString::number(n + 1), numberColour);
    if (st.flowerNames) {
        static const std::array<QString, 8> names
            = { QStringLiteral("梅"), QStringLiteral("蘭"), QStringLiteral("菊"), QStringLiteral("竹"),
                  QStringLiteral("春"), QStringLiteral("夏"), QStringLiteral("秋"), QStringLiteral("冬") };
        // Without the number the name is what tells the seat, so it is drawn larger.
        const double size = st.indexFlowers ? 36 : 48;
        // Without the number the name moves left to x = 146, which makes room for its larger size
        // of 48.
        d << filled(
            glyphAt(names[std::size_t(index)], st.cjk, QPointF(st.indexFlowers ? 154 : 146, 34), size), numberColour);
    }
    return d;
}

}

QStringList faceIds()
{
    // The position of each id is the tile number that faceDrawing takes. The order must therefore
    // stay: bamboo, character and circle 1 to 9 (tiles 0 to 26), the four winds, the three
    // dragons, the four flowers and the four seasons, 42 ids in all.
    QStringList ids;
    for (const char* suit : { "bamboo", "character", "circle" })
        for (int n = 1; n <= 9; ++n)
            ids << QStringLiteral("%1_%2").arg(QLatin1String(suit)).arg(n);
    ids << QStringLiteral("east_wind") << QStringLiteral("south_wind") << QStringLiteral("west_wind")
        << QStringLiteral("north_wind") << QStringLiteral("green_dragon") << QStringLiteral("red_dragon")
        << QStringLiteral("white_dragon") << QStringLiteral("plum_blossom") << QStringLiteral("orchid")
        << QStringLiteral("chrysanthemum") << QStringLiteral("bamboo") << QStringLiteral("spring")
        << QStringLiteral("summer") << QStringLiteral("autumn") << QStringLiteral("winter");
    return ids;
}

Drawing faceDrawing(FaceDesign design, int tile)
{
    const FaceStyle st = styleFor(design);
    Drawing d;
    // Tiles 0 to 26 are the suits. tile / 9 picks bamboo, character or circle, and tile % 9 + 1 is
    // the rank. For example, tile 20 gives suit 2, circles, with n = 3.
    if (tile < 27) {
        const int suit = tile / 9;
        const int n = tile % 9 + 1;
        const bool indexed = suit == 0 ? st.indexBamboo : (suit == 1 ? st.indexCharacters : st.indexCircles);
        const QRectF a = artArea(indexed);
        if (suit == 0)
            d = bamboos(n, a, st);
        else if (suit == 1)
            d = characters(n, a, st);
        else
            d = circles(n, a, st);
        if (indexed)
            addIndex(d, QString::number(n), suit == 0 ? st.c.green : (suit == 1 ? st.c.red : st.c.blue));
    } else if (tile < 31) {
        const QRectF a = artArea(st.indexWinds);
        d = wind(tile - 27, a, st);
        if (st.indexWinds)
            addIndex(d, QString(QLatin1Char("ESWN"[tile - 27])), st.c.ink);
    } else if (tile < 34) {
        d = dragon(tile - 31, artArea(false), st);
    } else if (tile < 42) {
        // Tiles 34 to 41 are the flowers and seasons. A tile of 42 or more matches no branch and
        // gives an empty drawing.
        d = flowerOrSeason(tile - 34, st);
    }
    return d;
}

QByteArray faceSvg(FaceDesign design)
{
    // Laid out nine to a row so the document can be looked at as a whole.
    const QRectF b = faceBounds();
    const double gap = 12;
    const QStringList ids = faceIds();
    // The page is nine faces wide and five rows tall, with a gap around and between every face.
    // For 192 x 220 bounds that is 9 * 204 + 12 = 1848 by 5 * 232 + 12 = 1172.
    SvgWriter svg(9 * (b.width() + gap) + gap, 5 * (b.height() + gap) + gap);
    for (int t = 0; t < ids.size(); ++t) {
        // Rows 0 to 2 are the three suits. Row 3 holds the winds and dragons in columns 0 to 6,
        // and row 4 holds the flowers and seasons in columns 0 to 7.
        const int row = t < 27 ? t / 9 : (t < 34 ? 3 : 4);
        const int column = t < 27 ? t % 9 : (t < 34 ? t - 27 : t - 34);
        const QPointF offset(gap + column * (b.width() + gap), gap + row * (b.height() + gap));
        // Each face becomes a group named by its id and moved to its grid position on the page.
        svg.addGroup(ids.at(t), faceDrawing(design, t), b, offset);
    }
    return svg.document();
}

QImage faceStrip()
{
    // The client draws cell t (t * step, 0, 27, 42) onto a 28 x 39 face moved one pixel right, and
    // in other orientations shifted so that only columns 0-25 and rows 0-36 are always shown: the
    // face is painted into that safe area, finely, then reduced.
    constexpr int fine = 8;
    // The strip is 42 cells of stripStep pixels side by side, in the tile order of faceIds, and is
    // transparent wherever no face is drawn.
    QImage strip = transparentCanvas(42 * stripStep, stripHeight);
    QPainter out(&strip);
    out.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int t = 0; t < 42; ++t) {
        // Each face is painted eight times larger than its 26 x 37 safe area. It is then reduced
        // with smooth filtering, which gives finer edges than painting at the final size.
        QImage cell = transparentCanvas(26 * fine, 37 * fine);
        {
            // The inner block ends this painter before the cell is scaled and copied, so all
            // painting on the cell is finished by then.
            QPainter p(&cell);
            p.setRenderHint(QPainter::Antialiasing);
            // The x and y factors differ, so the face is stretched to fill the whole safe area
            // rather than keeping its shape. For 192 x 220 bounds they are 208/192 ≈ 1.08 and
            // 296/220 ≈ 1.35.
            p.scale(double(cell.width()) / faceBounds().width(), double(cell.height()) / faceBounds().height());
            // The strip always uses the Rustic design, whatever design the SVG sets use.
            paint(p, faceDrawing(FaceDesign::Rustic, t));
        }
        // Cell t lands at x = t * stripStep, in the top 37 rows of the strip.
        out.drawImage(QPoint(t * stripStep, 0), cell.scaled(26, 37, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // The painter is ended before the image is returned, so the strip holds every finished cell.
    out.end();
    return strip;
}

}
