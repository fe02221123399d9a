// Avatars: the nine default player pictures (a figure on a coloured ground, chosen by player id)
// and the 32 stock pictures of the avatar dialog, friendly faces drawn from simple shapes. All
// are 64 x 64 and fill the square, because the pig is also painted on the spinning cube.

#include "ArtOutput.h"
#include "Generators.h"
#include "Paint.h"
#include "Themes.h"
#include "UiPaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace artgen {

namespace {

// Every canvas is this size, and all the drawing coordinates below are written for a 64 x 64
// square, with 32 as the centre. Changing this value alone would not rescale any figure; each
// hard-coded point would have to change too.
constexpr int avatarSize = 64;
// The outline and feature colour used by shape, eye, smile, catMouth and whiskers. The two colours
// below are shared fills for highlights, muzzles and inner ears.
const QColor ink(0x2b, 0x22, 0x1e);
const QColor white(0xfd, 0xfb, 0xf6);
const QColor pink(0xf4, 0x9a, 0xb0);

// --- drawing kit ---

void ground(QPainter& p, const QColor& colour)
{
    // The gradient centre sits at (32, 26), a little above the middle, so the light falls from
    // above. The corner (0, 64) is about 49.7 px away, which is past the 46 px radius, so the
    // bottom corners take the darker end colour.
    QRadialGradient g(32, 26, 46);
    g.setColorAt(0, colour.lighter(118));
    g.setColorAt(1, colour.darker(112));
    // This fills the whole square with an opaque base over the transparent canvas. That is why
    // every stock picture calls ground first and everything after it paints over it.
    p.fillRect(QRect(0, 0, avatarSize, avatarSize), g);
}

// A positive outline strokes the path with a round-capped, round-joined ink pen, and 0 leaves only
// the fill. Called again with a transparent fill, it re-strokes an outline after clipped
// decorations have painted over its inner half, as in bee, cow, fox, tiger and whale.
void shape(QPainter& p, const QPainterPath& path, const QColor& fill, qreal outline = 1.6)
{
    p.setPen(outline > 0 ? QPen(ink, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(path);
}

// Returns a path rather than drawing it, so callers can unite it, subtract it, clip to it or draw
// it again later.
QPainterPath ellipse(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

void oval(QPainter& p, QPointF centre, qreal rx, qreal ry, const QColor& fill, qreal outline = 1.6)
{
    shape(p, ellipse(centre, rx, ry), fill, outline);
}

// The first point starts the path and each later point adds a straight edge. closeSubpath then
// joins the last point back to the first, so a triangle needs only its three corners.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        first ? path.moveTo(pt) : path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// A round shiny eye.
void eye(QPainter& p, QPointF c, qreal size = 2.8)
{
    // The pupil is size wide and 1.2 x size tall. The highlight is drawn after it, offset up and
    // left. For the default size 2.8, the pupil radii are 2.8 by 3.36, and the highlight has
    // radius 1.064 at (-0.98, -1.26) from the centre.
    oval(p, c, size, size * 1.2, ink, 0);
    oval(p, c + QPointF(-size * 0.35, -size * 0.45), size * 0.38, size * 0.38, white, 0);
}

void eyes(QPainter& p, QPointF left, QPointF right, qreal size = 2.8)
{
    eye(p, left, size);
    eye(p, right, size);
}

// Content closed eyes: two small arcs.
void sleepyEyes(QPainter& p, QPointF left, QPointF right, qreal width = 6)
{
    // drawArc takes angles in sixteenths of a degree, counted counter-clockwise from three
    // o'clock. Starting at 200 degrees and sweeping 140 degrees to 340 traces the lower part of a
    // circle of diameter width, giving a downward-bowed curve for each eye.
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& c : { left, right })
        p.drawArc(QRectF(c.x() - width / 2, c.y() - width / 2, width, width), 200 * 16, 140 * 16);
}

// The curve runs between the two mouth corners at centre.y(), and its control point lies width x
// depth below them. A quadratic reaches half its control offset at the midpoint. So with width 6
// and depth 0.5, the control point is 3 px down and the lowest point of the smile is 1.5 px below
// the corners.
void smile(QPainter& p, QPointF centre, qreal width, qreal depth = 0.5)
{
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(centre.x() - width / 2, centre.y());
    path.quadTo(centre.x(), centre.y() + width * depth, centre.x() + width / 2, centre.y());
    p.drawPath(path);
}

// The little "w" mouth of cats, rabbits and mice.
void catMouth(QPainter& p, QPointF top, qreal width = 7)
{
    p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(top.x() - width / 2, top.y() + 1);
    path.quadTo(top.x() - width / 4, top.y() + 3.5, top.x(), top.y());
    path.quadTo(top.x() + width / 4, top.y() + 3.5, top.x() + width / 2, top.y() + 1);
    p.drawPath(path);
}

void cheek(QPainter& p, QPointF c)
{
    // The alpha of 110 out of 255 lets the face colour show through, so the same blush works on
    // any skin.
    oval(p, c, 3.6, 2.2, withAlpha(QColor(0xff, 0x70, 0x80), 110), 0);
}

void blush(QPainter& p, QPointF left, QPointF right)
{
    cheek(p, left);
    cheek(p, right);
}

// Three whiskers go out on each side, for i = -1, 0 and 1. Each starts spread px from the centre
// and ends 9 px further out. Its vertical offset grows from i x 2.2 to i x 3.5 - 0.5, which fans
// them. For spread 9 and i = -1 on the right, it runs from (+9, -2.2) to (+18, -4.0) relative to
// centre.
void whiskers(QPainter& p, QPointF centre, qreal spread)
{
    // Only the pen matters here, because drawLine does not use the brush.
    p.setPen(QPen(withAlpha(ink, 200), 1, Qt::SolidLine, Qt::RoundCap));
    for (int side : { -1, 1 }) {
        for (int i = -1; i <= 1; ++i) {
            p.drawLine(centre + QPointF(side * spread, i * 2.2), centre + QPointF(side * (spread + 9), i * 3.5 - 0.5));
        }
    }
}

// --- the 32 stock pictures ---

void bear(QPainter& p)
{
    // Every picture relies on paint order: later shapes cover earlier ones. Here the ears are
    // drawn first so the head hides their lower halves, and the muzzle, nose and eyes come last.
    ground(p, QColor(0x9c, 0xc9, 0xe8));
    const QColor fur(0x9a, 0x64, 0x3c), tan(0xe2, 0xbe, 0x92);
    for (qreal x : { 15.0, 49.0 }) {
        oval(p, QPointF(x, 19), 8, 8, fur);
        oval(p, QPointF(x, 19), 4, 4, tan, 0);
    }
    oval(p, QPointF(32, 37), 22, 20, fur);
    oval(p, QPointF(32, 45), 10, 8, tan);
    oval(p, QPointF(32, 41.5), 3.8, 2.7, ink, 0);
    eyes(p, QPointF(23, 33), QPointF(41, 33));
    smile(p, QPointF(32, 47), 6);
}

void bee(QPainter& p)
{
    ground(p, QColor(0xa8, 0xd8, 0xf0));
    // The wings are translucent and drawn before the head, so the head covers their inner edges.
    for (int side : { -1, 1 })
        oval(p, QPointF(32 + side * 17, 17), 10, 7, withAlpha(white, 190));
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 18), QPointF(21, 7));
    p.drawLine(QPointF(38, 18), QPointF(43, 7));
    oval(p, QPointF(21, 7), 2.5, 2.5, ink, 0);
    oval(p, QPointF(43, 7), 2.5, 2.5, ink, 0);
    // The head path is kept because it is used three times: filled, then as the clip for the
    // stripes, then re-stroked.
    const QPainterPath head = ellipse(QPointF(32, 38), 21, 20);
    shape(p, head, QColor(0xfb, 0xcd, 0x2a));
    // save and restore bracket the clip, so the stripes are cut to the head and later drawing is
    // not clipped. The stripes paint over the inner half of the first outline stroke, which is why
    // the head is stroked again after restore.
    p.save();
    p.setClipPath(head);
    p.fillRect(QRectF(0, 18, 64, 5), ink);
    p.fillRect(QRectF(0, 27, 64, 3), ink);
    p.restore();
    shape(p, head, Qt::transparent);
    eyes(p, QPointF(24, 39), QPointF(40, 39));
    blush(p, QPointF(19, 46), QPointF(45, 46));
    smile(p, QPointF(32, 47), 8);
}

void bunny(QPainter& p)
{
    ground(p, QColor(0xf6, 0xc6, 0xd4));
    // The ears come before the head so the head covers their bases. The inner pink is 1 px lower
    // and unoutlined.
    for (qreal x : { 24.0, 40.0 }) {
        oval(p, QPointF(x, 15), 6, 15, white);
        oval(p, QPointF(x, 16), 2.8, 10, pink, 0);
    }
    oval(p, QPointF(32, 42), 20, 18, white);
    eyes(p, QPointF(24, 39), QPointF(40, 39));
    oval(p, QPointF(32, 45), 2.6, 1.8, QColor(0xe8, 0x6a, 0x88), 0);
    catMouth(p, QPointF(32, 47), 7);
    blush(p, QPointF(19, 47), QPointF(45, 47));
}

void cat(QPainter& p)
{
    ground(p, QColor(0xc9, 0xb8, 0xe6));
    const QColor fur(0xf0, 0xa0, 0x44);
    // The outer ears are outlined triangles, and the inner ones are smaller pink triangles drawn
    // on top without a pen.
    shape(p, polygon({ { 11, 32 }, { 13, 8 }, { 28, 20 } }), fur);
    shape(p, polygon({ { 53, 32 }, { 51, 8 }, { 36, 20 } }), fur);
    shape(p, polygon({ { 15, 25 }, { 15.5, 13 }, { 23, 20 } }), pink, 0);
    shape(p, polygon({ { 49, 25 }, { 48.5, 13 }, { 41, 20 } }), pink, 0);
    oval(p, QPointF(32, 38), 22, 19, fur);
    // Three short forehead stripes are drawn with a pen only. They must come after the head
    // ellipse so they sit on the fur.
    p.setPen(QPen(QColor(0xb8, 0x6a, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (qreal x : { 28.0, 32.0, 36.0 })
        p.drawLine(QPointF(x, 20), QPointF(x, 26));
    eyes(p, QPointF(23.5, 35), QPointF(40.5, 35));
    shape(p, polygon({ { 29.5, 41 }, { 34.5, 41 }, { 32, 44 } }), QColor(0xe8, 0x6a, 0x88), 0);
    catMouth(p, QPointF(32, 44));
    whiskers(p, QPointF(32, 44), 9);
}

void chick(QPainter& p)
{
    ground(p, QColor(0xb8, 0xe0, 0xa8));
    const QColor yellow(0xff, 0xd8, 0x3a);
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(yellow);
    // The tuft path is left open. QPainter fills an open path as though it were closed, but
    // strokes it only along the drawn curves, so no outline runs across its base.
    QPainterPath tuft;
    tuft.moveTo(30, 16);
    tuft.quadTo(27, 7, 31, 5);
    tuft.quadTo(32, 10, 33, 16);
    tuft.quadTo(35, 8, 39, 9);
    tuft.quadTo(36, 12, 35, 17);
    p.drawPath(tuft);
    // The wings sit at either side and are drawn before the body, so the body covers their inner
    // halves.
    for (int side : { -1, 1 })
        oval(p, QPointF(32 + side * 22, 44), 6, 9, yellow.darker(108));
    oval(p, QPointF(32, 39), 22, 22, yellow);
    eyes(p, QPointF(24, 35), QPointF(40, 35));
    shape(p, polygon({ { 27, 41 }, { 37, 41 }, { 32, 47 } }), QColor(0xf3, 0x8a, 0x22), 1.2);
    blush(p, QPointF(19, 43), QPointF(45, 43));
}

void cow(QPainter& p)
{
    ground(p, QColor(0x9c, 0xd0, 0x7a));
    shape(p, polygon({ { 17, 20 }, { 13, 9 }, { 22, 17 } }), QColor(0xe8, 0xd8, 0xb0), 1.3);
    shape(p, polygon({ { 47, 20 }, { 51, 9 }, { 42, 17 } }), QColor(0xe8, 0xd8, 0xb0), 1.3);
    oval(p, QPointF(9, 30), 7, 4, white);
    oval(p, QPointF(55, 30), 7, 4, white);
    const QPainterPath head = ellipse(QPointF(32, 33), 19, 18);
    shape(p, head, white);
    // The spots are clipped to the head so they never spill past its edge. The head is then
    // re-stroked for the same reason as in bee.
    p.save();
    p.setClipPath(head);
    oval(p, QPointF(20, 21), 8, 7, ink, 0);
    oval(p, QPointF(45, 38), 6, 7, ink, 0);
    p.restore();
    shape(p, head, Qt::transparent);
    oval(p, QPointF(32, 48), 15, 10, QColor(0xf6, 0xb4, 0xbe));
    oval(p, QPointF(27, 48), 2.2, 3, QColor(0x9a, 0x4a, 0x5a), 0);
    oval(p, QPointF(37, 48), 2.2, 3, QColor(0x9a, 0x4a, 0x5a), 0);
    eyes(p, QPointF(25, 31), QPointF(39, 31));
}

void dog(QPainter& p)
{
    ground(p, QColor(0xf6, 0xd8, 0x7a));
    const QColor fur(0xd2, 0x9a, 0x5e), earFur(0x7a, 0x4a, 0x2a);
    oval(p, QPointF(32, 36), 20, 20, fur);
    for (int side : { -1, 1 }) {
        // Each ear is drawn in a local frame: translated to the ear's centre and rotated by an
        // opposite angle on each side, so the two ears mirror each other. restore undoes the
        // transform before the next side. The ears come after the head, so they overlap its edge.
        p.save();
        p.translate(32 + side * 19, 33);
        p.rotate(side * -18);
        oval(p, QPointF(0, 0), 6.5, 14, earFur);
        p.restore();
    }
    oval(p, QPointF(32, 45), 11, 8.5, QColor(0xf6, 0xe6, 0xcc));
    oval(p, QPointF(32, 40.5), 4.2, 3, ink, 0);
    eyes(p, QPointF(24, 33), QPointF(40, 33));
    shape(p, ellipse(QPointF(32, 51), 3, 3.6), QColor(0xf0, 0x6a, 0x78), 1.2);
    smile(p, QPointF(32, 46), 8, 0.4);
}

void dragon(QPainter& p)
{
    ground(p, QColor(0xf6, 0xb0, 0x6a));
    const QColor scales(0x4c, 0xb0, 0x5e);
    // side = -1 gives the left horn and +1 its mirror, with all three corners reflected about x =
    // 32.
    for (int side : { -1, 1 })
        shape(p, polygon({ { 32 + side * 10.0, 20 }, { 32 + side * 15.0, 4 }, { 32 + side * 17.0, 21 } }),
            QColor(0xfa, 0xe0, 0x8a), 1.3);
    shape(p, polygon({ { 26, 19 }, { 32, 11 }, { 38, 19 } }), QColor(0xe8, 0x5a, 0x3a), 1.3);
    oval(p, QPointF(32, 33), 19, 16, scales);
    oval(p, QPointF(32, 46), 16, 10, scales.lighter(125));
    oval(p, QPointF(26, 45), 1.8, 1.4, ink, 0);
    oval(p, QPointF(38, 45), 1.8, 1.4, ink, 0);
    smile(p, QPointF(32, 50), 12, 0.25);
    for (qreal x : { 23.0, 41.0 }) {
        oval(p, QPointF(x, 30), 5, 5.5, white, 1.2);
        oval(p, QPointF(x + 0.5, 31), 2.5, 3.2, ink, 0);
    }
}

void fish(QPainter& p)
{
    ground(p, QColor(0x8c, 0xd8, 0xd6));
    const QColor body(0xf6, 0x8a, 0x3a);
    shape(p, polygon({ { 46, 33 }, { 60, 21 }, { 58, 45 } }), body.darker(115));
    shape(p, polygon({ { 26, 20 }, { 36, 12 }, { 40, 22 } }), body.darker(115));
    oval(p, QPointF(28, 34), 21, 15, body);
    p.setPen(QPen(withAlpha(white, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // A start of -70 degrees and a span of 140 degrees sweep through three o'clock, so both arcs
    // bow to the right across the body.
    p.drawArc(QRectF(26, 22, 10, 24), -70 * 16, 140 * 16);
    p.drawArc(QRectF(33, 24, 8, 20), -70 * 16, 140 * 16);
    oval(p, QPointF(16, 30), 4.5, 4.5, white, 1.2);
    oval(p, QPointF(15.5, 30.5), 2.3, 2.6, ink, 0);
    smile(p, QPointF(12, 38), 5, 0.4);
    // The three bubbles are translucent circles with a thin outline.
    for (const QPointF& b : { QPointF(10, 14), QPointF(15, 8), QPointF(7, 6) })
        oval(p, b, 2.5, 2.5, withAlpha(white, 150), 1);
}

void flower(QPainter& p)
{
    ground(p, QColor(0xd6, 0xec, 0x9a));
    // Each petal is an ellipse 17 px above the origin, and the painter is rotated about the flower
    // centre. Eight steps of 45 degrees close the full circle. The odd and even petals alternate
    // between the two pinks, and save and restore keep the rotations from accumulating.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(32, 32);
        p.rotate(i * 45.0);
        oval(p, QPointF(0, -17), 7, 11, i % 2 ? QColor(0xf6, 0x8a, 0xb8) : QColor(0xfa, 0xaa, 0xcc));
        p.restore();
    }
    oval(p, QPointF(32, 32), 12, 12, QColor(0xfb, 0xd3, 0x40));
    sleepyEyes(p, QPointF(27.5, 31), QPointF(36.5, 31), 5);
    smile(p, QPointF(32, 35), 6);
    blush(p, QPointF(25.5, 35), QPointF(38.5, 35));
}

void fox(QPainter& p)
{
    ground(p, QColor(0x7c, 0xc4, 0xb8));
    const QColor fur(0xe8, 0x76, 0x2a);
    shape(p, polygon({ { 10, 30 }, { 14, 5 }, { 29, 19 } }), fur);
    shape(p, polygon({ { 54, 30 }, { 50, 5 }, { 35, 19 } }), fur);
    shape(p, polygon({ { 14, 5 }, { 13, 13 }, { 19.5, 10 } }), ink, 0);
    shape(p, polygon({ { 50, 5 }, { 51, 13 }, { 44.5, 10 } }), ink, 0);
    // The head is three cubics: a dome across the top, then two sides that meet at the chin point
    // (32, 56). The ears above were drawn first, so the head covers their bases.
    QPainterPath head;
    head.moveTo(10, 30);
    head.cubicTo(10, 16, 54, 16, 54, 30);
    head.cubicTo(54, 42, 40, 52, 32, 56);
    head.cubicTo(24, 52, 10, 42, 10, 30);
    shape(p, head, fur);
    QPainterPath cheeks;
    cheeks.moveTo(11, 33);
    cheeks.cubicTo(18, 36, 26, 38, 32, 44);
    cheeks.cubicTo(38, 38, 46, 36, 53, 33);
    cheeks.cubicTo(52, 42, 40, 52, 32, 56);
    cheeks.cubicTo(24, 52, 12, 42, 11, 33);
    // The white cheek patch is filled without a pen, and then the head outline is stroked again on
    // top, so the patch never shows over the outline.
    shape(p, cheeks, white, 0);
    shape(p, head, Qt::transparent);
    eyes(p, QPointF(23, 32), QPointF(41, 32));
    oval(p, QPointF(32, 52), 3.5, 2.6, ink, 0);
}

void frog(QPainter& p)
{
    ground(p, QColor(0xa6, 0xd4, 0xf2));
    const QColor skin(0x6c, 0xc0, 0x4a);
    for (qreal x : { 20.0, 44.0 })
        oval(p, QPointF(x, 20), 10, 9, skin);
    oval(p, QPointF(32, 38), 26, 18, skin);
    for (qreal x : { 20.0, 44.0 }) {
        oval(p, QPointF(x, 20), 6, 6, white, 1.2);
        oval(p, QPointF(x + 0.5, 20.5), 3, 3.5, ink, 0);
    }
    // The mouth is the lower ellipse minus a wider ellipse 6 px higher. The subtracted ellipse
    // reaches down to y = 42 at the centre, so only the band from about 42 to 48 is left, a
    // crescent curving downward.
    shape(p, ellipse(QPointF(32, 40), 14, 8).subtracted(ellipse(QPointF(32, 34), 17, 8)), ink, 0);
    oval(p, QPointF(32, 45.5), 5, 2, QColor(0xf0, 0x6a, 0x78), 0);
    blush(p, QPointF(14, 40), QPointF(50, 40));
}

void ghost(QPainter& p)
{
    ground(p, QColor(0x6a, 0x58, 0x9c));
    // The body runs up the left side, over a cubic dome and down the right side. The loop then
    // works right to left along the hem.
    QPainterPath body;
    body.moveTo(12, 56);
    body.lineTo(12, 30);
    body.cubicTo(12, 6, 52, 6, 52, 30);
    body.lineTo(52, 56);
    // Each of the four scallops is 10 px wide, from x = 52 down to x = 12. The first quadratic
    // rises toward y = 50, and the second dips toward 62, reaching 59 at its midpoint. The last
    // scallop ends at (12, 56), where the path started.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 52 - i * 10;
        body.quadTo(x - 2.5, 50, x - 5, 56);
        body.quadTo(x - 7.5, 62, x - 10, 56);
    }
    body.closeSubpath();
    shape(p, body, white);
    oval(p, QPointF(25, 29), 3.2, 4.5, ink, 0);
    oval(p, QPointF(39, 29), 3.2, 4.5, ink, 0);
    oval(p, QPointF(32, 39), 3.2, 3.8, ink, 0);
    blush(p, QPointF(20, 36), QPointF(44, 36));
}

void koala(QPainter& p)
{
    ground(p, QColor(0xa8, 0xdc, 0xc4));
    const QColor fur(0x9c, 0xa4, 0xac);
    for (qreal x : { 12.0, 52.0 }) {
        oval(p, QPointF(x, 24), 11, 11, fur);
        oval(p, QPointF(x, 25), 6, 6, white, 0);
    }
    oval(p, QPointF(32, 37), 21, 19, fur);
    oval(p, QPointF(32, 40), 5.5, 8, QColor(0x3a, 0x34, 0x38), 1.2);
    eyes(p, QPointF(22, 34), QPointF(42, 34), 2.5);
    smile(p, QPointF(32, 50), 6);
}

void lion(QPainter& p)
{
    ground(p, QColor(0x8c, 0xc8, 0xea));
    // The mane is one path: a central circle united with 14 circles of radius 8 spaced 2 pi / 14
    // apart on a ring of radius 20. The first is at (52, 34). Because the union has a single
    // outline, no strokes show where the circles overlap.
    QPainterPath mane = ellipse(QPointF(32, 34), 22, 22);
    for (int i = 0; i < 14; ++i) {
        const qreal a = i * std::numbers::pi * 2 / 14;
        mane = mane.united(ellipse(QPointF(32 + std::cos(a) * 20, 34 + std::sin(a) * 20), 8, 8));
    }
    shape(p, mane, QColor(0xc0, 0x6a, 0x22));
    const QColor face(0xf8, 0xc8, 0x58);
    oval(p, QPointF(19, 21), 4.5, 4.5, face);
    oval(p, QPointF(45, 21), 4.5, 4.5, face);
    oval(p, QPointF(32, 35), 17, 16, face);
    oval(p, QPointF(32, 42), 8, 6, QColor(0xfc, 0xec, 0xc8), 1.2);
    shape(p, polygon({ { 28.5, 38 }, { 35.5, 38 }, { 32, 41.5 } }), QColor(0x7a, 0x44, 0x2a), 0);
    catMouth(p, QPointF(32, 42), 6);
    eyes(p, QPointF(25, 32), QPointF(39, 32), 2.6);
}

void monkey(QPainter& p)
{
    ground(p, QColor(0xc8, 0xe6, 0x9a));
    const QColor fur(0x8a, 0x56, 0x34), face(0xf0, 0xcc, 0xa0);
    for (qreal x : { 11.0, 53.0 }) {
        oval(p, QPointF(x, 34), 7, 8, fur);
        oval(p, QPointF(x, 34), 4, 5, face, 0);
    }
    oval(p, QPointF(32, 34), 20, 21, fur);
    // The face mask is the union of two eye patches and the muzzle, filled without a pen so it
    // reads as one shape inside the fur.
    QPainterPath mask = ellipse(QPointF(25, 31), 8, 8).united(ellipse(QPointF(39, 31), 8, 8));
    mask = mask.united(ellipse(QPointF(32, 43), 14, 10));
    shape(p, mask, face, 0);
    eyes(p, QPointF(25, 31), QPointF(39, 31), 2.6);
    oval(p, QPointF(30, 40), 1, 1, ink, 0);
    oval(p, QPointF(34, 40), 1, 1, ink, 0);
    smile(p, QPointF(32, 45), 10, 0.35);
}

void moon(QPainter& p)
{
    ground(p, QColor(0x2e, 0x3a, 0x6e));
    // The pen and brush are set inside the loop for each star. starPath is called with its default
    // five points.
    for (const QPointF& s : { QPointF(48, 12), QPointF(55, 30), QPointF(44, 52), QPointF(10, 10) }) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xf0, 0xa0));
        p.drawPath(starPath(s, 3.5, 1.4));
    }
    // The crescent is a circle minus a smaller circle shifted up and right, which leaves the lit
    // part facing down and left.
    const QPainterPath crescent = ellipse(QPointF(30, 33), 20, 20).subtracted(ellipse(QPointF(41, 26), 16, 16));
    shape(p, crescent, QColor(0xfb, 0xe0, 0x6a));
    // Seen side-on, asleep: one closed eye.
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // This is the same 200-to-340-degree arc as sleepyEyes, on a 7 x 6 box.
    p.drawArc(QRectF(16, 29, 7, 6), 200 * 16, 140 * 16);
    smile(p, QPointF(23, 42), 6);
    cheek(p, QPointF(17, 39));
}

void mouse(QPainter& p)
{
    ground(p, QColor(0xf8, 0xcc, 0xa8));
    const QColor fur(0xa8, 0xaa, 0xb4);
    for (qreal x : { 14.0, 50.0 }) {
        oval(p, QPointF(x, 20), 12, 12, fur);
        oval(p, QPointF(x, 21), 7.5, 7.5, pink, 0);
    }
    oval(p, QPointF(32, 40), 18, 17, fur);
    eyes(p, QPointF(25, 38), QPointF(39, 38), 2.5);
    oval(p, QPointF(32, 44.5), 2.8, 2.2, QColor(0xe8, 0x6a, 0x88), 0);
    catMouth(p, QPointF(32, 47), 6);
    whiskers(p, QPointF(32, 45), 8);
}

void mushroom(QPainter& p)
{
    ground(p, QColor(0xb4, 0xde, 0xb0));
    QPainterPath stem;
    // The stem is drawn before the cap, so the cap hides its top corners.
    stem.addRoundedRect(QRectF(20, 30, 24, 26), 9, 9);
    shape(p, stem, QColor(0xfb, 0xf0, 0xd8));
    QPainterPath cap;
    // The cap is a cubic dome from (6, 34) to (58, 34). It closes with a quadratic whose control
    // point is at y = 30, so its underside rises to y = 32 at the middle.
    cap.moveTo(6, 34);
    cap.cubicTo(6, 4, 58, 4, 58, 34);
    cap.quadTo(32, 30, 6, 34);
    shape(p, cap, QColor(0xe0, 0x3a, 0x32));
    for (const QPointF& s : { QPointF(20, 20), QPointF(34, 13), QPointF(46, 24), QPointF(30, 27) })
        oval(p, s, 4, 3.2, white, 0);
    eyes(p, QPointF(27, 42), QPointF(37, 42), 2.2);
    smile(p, QPointF(32, 48), 5);
    blush(p, QPointF(23.5, 47), QPointF(40.5, 47));
}

void octopus(QPainter& p)
{
    ground(p, QColor(0x6c, 0xc4, 0xc8));
    const QColor skin(0xf0, 0x7a, 0x9a);
    // The five arms are stroked twice, first with a 7.6 px ink pen and then with a 5 px skin pen.
    // This leaves an ink edge of (7.6 - 5) / 2 = 1.3 px on each side.
    p.setPen(QPen(ink, 7.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arms;
    // The arms start at x = 14, 23, 32, 41 and 50 on y = 38. Their tips splay by (i - 2) x 1.5, so
    // the outer tips end at 11 and 53. The body, drawn afterwards, covers their tops.
    for (int i = 0; i < 5; ++i) {
        const qreal x = 14 + i * 9;
        arms.moveTo(x, 38);
        arms.cubicTo(x - 3, 48, x + 5, 52, x + (i - 2) * 1.5, 58);
    }
    p.drawPath(arms);
    p.setPen(QPen(skin, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arms);
    shape(p, ellipse(QPointF(32, 28), 20, 19), skin);
    eyes(p, QPointF(25, 30), QPointF(39, 30));
    oval(p, QPointF(32, 38), 3, 2.5, skin.darker(140), 1.2);
    blush(p, QPointF(19, 36), QPointF(45, 36));
}

void owl(QPainter& p)
{
    ground(p, QColor(0x8a, 0x74, 0xb8));
    const QColor feathers(0x9a, 0x6e, 0x46);
    shape(p, polygon({ { 12, 22 }, { 14, 6 }, { 24, 16 } }), feathers);
    shape(p, polygon({ { 52, 22 }, { 50, 6 }, { 40, 16 } }), feathers);
    oval(p, QPointF(32, 37), 22, 23, feathers);
    oval(p, QPointF(32, 47), 12, 10, QColor(0xe8, 0xd0, 0xa8), 0);
    p.setPen(QPen(feathers.darker(130), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Three small V marks on the chest, each drawn as two lines meeting 1 px below v.
    for (const QPointF& v : { QPointF(27, 45), QPointF(37, 45), QPointF(32, 51) }) {
        p.drawLine(v + QPointF(-2.5, -1.5), v + QPointF(0, 1));
        p.drawLine(v + QPointF(0, 1), v + QPointF(2.5, -1.5));
    }
    // The eyes are layered from large to small: white, iris, pupil, then a highlight offset up and
    // left. Each layer must follow the one it sits on.
    for (qreal x : { 23.0, 41.0 }) {
        oval(p, QPointF(x, 30), 8, 8, white);
        oval(p, QPointF(x, 30), 5, 5, QColor(0xf8, 0xc8, 0x30), 0);
        oval(p, QPointF(x, 30), 2.8, 2.8, ink, 0);
        oval(p, QPointF(x - 1, 29), 0.9, 0.9, white, 0);
    }
    shape(p, polygon({ { 29, 36 }, { 35, 36 }, { 32, 42 } }), QColor(0xf3, 0x9a, 0x2a), 1.2);
}

void panda(QPainter& p)
{
    ground(p, QColor(0xa4, 0xd8, 0x8a));
    oval(p, QPointF(15, 19), 8, 8, ink);
    oval(p, QPointF(49, 19), 8, 8, ink);
    oval(p, QPointF(32, 37), 22, 20, white);
    // The black patches are tilted in a local frame, as in dog. The white glint is drawn after
    // restore, in plain coordinates at 8.5 px from the centre, just inside each patch's centre at
    // 9 px.
    for (int side : { -1, 1 }) {
        p.save();
        p.translate(32 + side * 9, 35);
        p.rotate(side * -25);
        oval(p, QPointF(0, 0), 5.5, 7.5, ink, 0);
        p.restore();
        oval(p, QPointF(32 + side * 8.5, 34), 2, 2.2, white, 0);
    }
    oval(p, QPointF(32, 43), 3.5, 2.5, ink, 0);
    catMouth(p, QPointF(32, 45.5), 6);
    blush(p, QPointF(19, 45), QPointF(45, 45));
}

void penguin(QPainter& p)
{
    ground(p, QColor(0xc2, 0xe4, 0xf4));
    oval(p, QPointF(32, 36), 23, 22, QColor(0x2c, 0x32, 0x40));
    // The white face is the union of two tall eye ellipses and a lower muzzle, drawn without a pen
    // inside the dark body.
    QPainterPath face = ellipse(QPointF(25, 36), 9, 12).united(ellipse(QPointF(39, 36), 9, 12));
    face = face.united(ellipse(QPointF(32, 46), 13, 10));
    shape(p, face, white, 0);
    eyes(p, QPointF(25, 35), QPointF(39, 35), 2.5);
    shape(p, polygon({ { 27, 41 }, { 37, 41 }, { 32, 46 } }), QColor(0xf6, 0x9a, 0x22), 1.2);
    blush(p, QPointF(20, 43), QPointF(44, 43));
}

void pig(QPainter& p)
{
    ground(p, QColor(0x9e, 0xd2, 0xee));
    const QColor skin(0xf7, 0xb0, 0xbe);
    shape(p, polygon({ { 10, 26 }, { 12, 8 }, { 26, 17 } }), skin.darker(108));
    shape(p, polygon({ { 54, 26 }, { 52, 8 }, { 38, 17 } }), skin.darker(108));
    oval(p, QPointF(32, 36), 22, 20, skin);
    oval(p, QPointF(32, 42), 10, 7, QColor(0xf2, 0x8c, 0xa2));
    oval(p, QPointF(28.5, 42), 2, 3, QColor(0x9a, 0x4a, 0x5a), 0);
    oval(p, QPointF(35.5, 42), 2, 3, QColor(0x9a, 0x4a, 0x5a), 0);
    eyes(p, QPointF(23, 31), QPointF(41, 31), 2.6);
    blush(p, QPointF(16, 40), QPointF(48, 40));
    smile(p, QPointF(32, 51), 6);
}

void raccoon(QPainter& p)
{
    ground(p, QColor(0xf0, 0xc8, 0x8c));
    const QColor fur(0x8c, 0x8c, 0x94);
    shape(p, polygon({ { 10, 28 }, { 13, 8 }, { 27, 18 } }), fur);
    shape(p, polygon({ { 54, 28 }, { 51, 8 }, { 37, 18 } }), fur);
    oval(p, QPointF(32, 37), 22, 19, fur);
    // The mask is four cubics that dip to (32, 31) at the top and (32, 37) at the bottom between
    // the eyes, with points at x = 10 and x = 54.
    QPainterPath mask;
    mask.moveTo(10, 33);
    mask.cubicTo(14, 24, 28, 26, 32, 31);
    mask.cubicTo(36, 26, 50, 24, 54, 33);
    mask.cubicTo(50, 41, 38, 40, 32, 37);
    mask.cubicTo(26, 40, 14, 41, 10, 33);
    shape(p, mask, QColor(0x34, 0x30, 0x34), 0);
    oval(p, QPointF(32, 46), 9, 7, white);
    oval(p, QPointF(32, 43), 3, 2.2, ink, 0);
    // Light rings keep the eyes visible on the mask.
    oval(p, QPointF(23, 33), 4, 4.6, QColor(0xe8, 0xe4, 0xdc), 0);
    oval(p, QPointF(41, 33), 4, 4.6, QColor(0xe8, 0xe4, 0xdc), 0);
    eyes(p, QPointF(23, 33), QPointF(41, 33), 2.4);
    smile(p, QPointF(32, 48), 5);
}

void robot(QPainter& p)
{
    ground(p, QColor(0xb8, 0xc8, 0xd8));
    // The antenna stalk is a plain pen line, drawn before the head so the head's top edge covers
    // its base.
    p.setPen(QPen(ink, 1.6));
    p.drawLine(QPointF(32, 14), QPointF(32, 6));
    oval(p, QPointF(32, 6), 3.5, 3.5, QColor(0xe8, 0x3a, 0x3a));
    QPainterPath head;
    head.addRoundedRect(QRectF(10, 14, 44, 40), 8, 8);
    // The gradient runs from y = 14 to 54, the same as the head rectangle, so it spans the head
    // exactly from top to bottom.
    QLinearGradient metal(0, 14, 0, 54);
    metal.setColorAt(0, QColor(0xe4, 0xe8, 0xee));
    metal.setColorAt(1, QColor(0x9a, 0xa4, 0xb0));
    p.setPen(QPen(ink, 1.6));
    p.setBrush(metal);
    p.drawPath(head);
    // The side bolts are centred at x = 6.5 and 57.5. They are drawn after the head, so they
    // overlap its sides.
    for (qreal x : { 6.5, 57.5 }) {
        QPainterPath bolt;
        bolt.addRoundedRect(QRectF(x - 3.5, 28, 7, 12), 2, 2);
        shape(p, bolt, QColor(0x7a, 0x84, 0x90));
    }
    QPainterPath visor;
    visor.addRoundedRect(QRectF(15, 22, 34, 14), 5, 5);
    shape(p, visor, QColor(0x24, 0x30, 0x40));
    oval(p, QPointF(24, 29), 3.5, 3.5, QColor(0x5a, 0xe8, 0xf0), 0);
    oval(p, QPointF(40, 29), 3.5, 3.5, QColor(0x5a, 0xe8, 0xf0), 0);
    QPainterPath grille;
    grille.addRoundedRect(QRectF(21, 41, 22, 7), 2, 2);
    shape(p, grille, QColor(0x50, 0x5a, 0x66), 1.2);
    // The light slits are drawn after the grille, within its 41 to 48 height.
    p.setPen(QPen(QColor(0xc0, 0xc8, 0xd0), 1));
    for (qreal x : { 26.0, 30.0, 34.0, 38.0 })
        p.drawLine(QPointF(x, 42), QPointF(x, 47));
}

void sheep(QPainter& p)
{
    ground(p, QColor(0x8c, 0xca, 0x8a));
    // The fleece is a central circle united with 12 circles on an ellipse with radii 19 across and
    // 18 down, so the outline is one scalloped curve.
    QPainterPath wool = ellipse(QPointF(32, 33), 20, 20);
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * std::numbers::pi * 2 / 12;
        wool = wool.united(ellipse(QPointF(32 + std::cos(a) * 19, 33 + std::sin(a) * 18), 8.5, 8.5));
    }
    shape(p, wool, white);
    const QColor face(0x4a, 0x40, 0x44);
    // The ears are tilted in a local frame, with the opposite rotation on each side. They are
    // drawn before the face so the face covers their inner ends.
    for (int side : { -1, 1 }) {
        p.save();
        p.translate(32 + side * 15, 34);
        p.rotate(side * 25);
        oval(p, QPointF(0, 0), 6, 3.5, face);
        p.restore();
    }
    oval(p, QPointF(32, 38), 11, 14, face);
    // A white tuft drawn over the top of the dark face, with no outline.
    oval(p, QPointF(32, 25), 9, 5, white, 0);
    oval(p, QPointF(27.5, 36), 2.6, 2.6, white, 0);
    oval(p, QPointF(36.5, 36), 2.6, 2.6, white, 0);
    oval(p, QPointF(28, 36.5), 1.4, 1.6, ink, 0);
    oval(p, QPointF(37, 36.5), 1.4, 1.6, ink, 0);
    // The mouth is stroked in white so it shows on the dark face.
    p.setPen(QPen(white, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    mouth.moveTo(29, 45);
    mouth.quadTo(32, 48, 35, 45);
    p.drawPath(mouth);
}

void snowman(QPainter& p)
{
    ground(p, QColor(0x7e, 0xae, 0xe0));
    // Small white dots scattered on the ground, drawn before the body.
    for (const QPointF& s : { QPointF(8, 10), QPointF(56, 16), QPointF(14, 44), QPointF(52, 50), QPointF(20, 24) })
        oval(p, s, 1.6, 1.6, white, 0);
    oval(p, QPointF(32, 38), 19, 18, white);
    QPainterPath crown;
    crown.addRect(QRectF(22, 8, 20, 14));
    QPainterPath brim;
    brim.addRect(QRectF(16, 20, 32, 4));
    // Crown and brim are united so one outline runs around the whole hat, with no seam where they
    // meet.
    shape(p, crown.united(brim), QColor(0x2a, 0x2a, 0x32));
    // The band is inset 0.8 px from the crown's sides (22 to 42), so it does not cover the crown's
    // outline.
    p.fillRect(QRectF(22.8, 16, 18.4, 3), QColor(0xd0, 0x30, 0x30));
    oval(p, QPointF(25, 34), 2.2, 2.2, ink, 0);
    oval(p, QPointF(39, 34), 2.2, 2.2, ink, 0);
    shape(p, polygon({ { 31, 38 }, { 33, 41 }, { 44, 41 } }), QColor(0xf3, 0x82, 0x22), 1);
    // Five coal dots at x = 25, 28.5, 32, 35.5 and 39. Their y is 47 - (2 - |i|) x 0.8: 47 at both
    // ends, 46.2 at i = +/-1 and 45.4 at i = 0.
    for (int i = -2; i <= 2; ++i)
        oval(p, QPointF(32 + i * 3.5, 47 - (2 - std::abs(i)) * 0.8), 1.1, 1.1, ink, 0);
    QPainterPath scarf;
    scarf.addRoundedRect(QRectF(14, 52, 36, 8), 3, 3);
    shape(p, scarf, QColor(0xd0, 0x30, 0x30));
}

void sun(QPainter& p)
{
    ground(p, QColor(0x7a, 0xc4, 0xf2));
    // rotate is called before each ray and is never reset inside the loop, so the angle
    // accumulates: the first ray is at 30 degrees and the twelfth at 360. restore clears the
    // total. The ray bases sit at radius 19, matching the disc, which is drawn later and covers
    // them.
    p.save();
    p.translate(32, 32);
    for (int i = 0; i < 12; ++i) {
        p.rotate(30);
        shape(p, polygon({ { -4, -19 }, { 0, -29 }, { 4, -19 } }), QColor(0xfb, 0xa8, 0x2a), 1.2);
    }
    p.restore();
    oval(p, QPointF(32, 32), 19, 19, QColor(0xfd, 0xd8, 0x3a));
    eyes(p, QPointF(25, 29), QPointF(39, 29), 2.4);
    smile(p, QPointF(32, 37), 10, 0.45);
    blush(p, QPointF(21, 36), QPointF(43, 36));
}

void tiger(QPainter& p)
{
    ground(p, QColor(0x72, 0xc0, 0xb0));
    const QColor fur(0xf3, 0x94, 0x2a);
    for (qreal x : { 15.0, 49.0 }) {
        oval(p, QPointF(x, 19), 7.5, 7.5, fur);
        oval(p, QPointF(x, 19), 3.5, 3.5, white, 0);
    }
    // The stripe lines start at x = 32 +/- 22, the head's edge. The clip trims anything outside
    // the ellipse, and the head is re-stroked after restore.
    const QPainterPath head = ellipse(QPointF(32, 37), 22, 20);
    shape(p, head, fur);
    p.save();
    p.setClipPath(head);
    p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    for (int side : { -1, 1 }) {
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(32 + side * 22, 32 + i * 6), QPointF(32 + side * 15, 34 + i * 6));
    }
    p.drawLine(QPointF(32, 18), QPointF(32, 24));
    p.drawLine(QPointF(27, 18), QPointF(28, 22));
    p.drawLine(QPointF(37, 18), QPointF(36, 22));
    p.restore();
    shape(p, head, Qt::transparent);
    QPainterPath muzzle = ellipse(QPointF(27, 45), 7, 6).united(ellipse(QPointF(37, 45), 7, 6));
    shape(p, muzzle, white, 1.2);
    shape(p, polygon({ { 28.5, 40 }, { 35.5, 40 }, { 32, 43.5 } }), QColor(0xe8, 0x6a, 0x88), 0);
    eyes(p, QPointF(24, 33), QPointF(40, 33), 2.6);
}

void turtle(QPainter& p)
{
    ground(p, QColor(0xf2, 0xdc, 0x9e));
    const QColor skin(0x9c, 0xd0, 0x6a);
    // The legs and head are drawn first, so the shell paints over them where they meet.
    for (const QPointF& leg : { QPointF(16, 50), QPointF(44, 50) })
        oval(p, leg, 5, 4, skin);
    oval(p, QPointF(50, 34), 10, 9, skin);
    eyes(p, QPointF(47, 31), QPointF(54, 31), 1.8);
    smile(p, QPointF(51, 37), 5, 0.4);
    // A cubic dome from (6, 48) to (48, 48), closed by a straight line along its base.
    QPainterPath shell;
    shell.moveTo(6, 48);
    shell.cubicTo(6, 16, 48, 16, 48, 48);
    shell.closeSubpath();
    shape(p, shell, QColor(0x3e, 0x8a, 0x4a));
    p.save();
    // The shell pattern is clipped to the shell, so the spokes can run past its edge. The rim
    // strip drawn after restore covers the flat base.
    p.setClipPath(shell);
    p.setPen(QPen(QColor(0xb8, 0xd8, 0x6a), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(polygon({ { 21, 30 }, { 33, 30 }, { 37, 39 }, { 33, 48 }, { 21, 48 }, { 17, 39 } }));
    p.drawLine(QPointF(21, 30), QPointF(15, 22));
    p.drawLine(QPointF(33, 30), QPointF(39, 22));
    p.drawLine(QPointF(17, 39), QPointF(4, 39));
    p.drawLine(QPointF(37, 39), QPointF(50, 39));
    p.restore();
    QPainterPath rim;
    rim.addRoundedRect(QRectF(4, 46, 46, 5), 2.5, 2.5);
    shape(p, rim, QColor(0x5a, 0xa0, 0x52), 1.3);
}

void whale(QPainter& p)
{
    ground(p, QColor(0x9a, 0xd8, 0xf4));
    // The spout is a line above the blowhole, with two half circles on either side of x = 26. A
    // start of 0 and a span of 180 degrees draws the upper halves.
    p.setPen(QPen(QColor(0x4a, 0x9c, 0xe0), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(26, 16), QPointF(26, 8));
    p.drawArc(QRectF(16, 4, 10, 10), 0, 180 * 16);
    p.drawArc(QRectF(26, 4, 10, 10), 0, 180 * 16);
    const QColor body(0x4a, 0x7c, 0xc8);
    // The tail is drawn before the body so the body hides where they join.
    shape(p, polygon({ { 48, 38 }, { 60, 24 }, { 62, 33 }, { 56, 40 } }), body.darker(110));
    QPainterPath whaleBody;
    whaleBody.moveTo(6, 38);
    whaleBody.cubicTo(6, 14, 50, 14, 54, 38);
    whaleBody.cubicTo(50, 54, 10, 56, 6, 38);
    shape(p, whaleBody, body);
    QPainterPath belly;
    belly.moveTo(8, 42);
    belly.cubicTo(20, 46, 40, 46, 52, 42);
    belly.cubicTo(46, 53, 14, 54, 8, 42);
    // The belly is filled without a pen, and then the body outline is stroked again on top.
    shape(p, belly, QColor(0xd8, 0xec, 0xf8), 0);
    shape(p, whaleBody, Qt::transparent);
    eye(p, QPointF(17, 33), 2.4);
    smile(p, QPointF(19, 40), 7, 0.4);
    cheek(p, QPointF(13, 38));
}

// name becomes the file name under avatars/, and paint draws one picture onto a painter that
// already has a 64 x 64 target.
struct Stock {
    const char* name;
    void (*paint)(QPainter&);
};

// In file-name order, which is the order the avatar dialog lists them in.
const std::array<Stock, 32> stock { {
    { "bear", bear },
    { "bee", bee },
    { "bunny", bunny },
    { "cat", cat },
    { "chick", chick },
    { "cow", cow },
    { "dog", dog },
    { "dragon", dragon },
    { "fish", fish },
    { "flower", flower },
    { "fox", fox },
    { "frog", frog },
    { "ghost", ghost },
    { "koala", koala },
    { "lion", lion },
    { "monkey", monkey },
    { "moon", moon },
    { "mouse", mouse },
    { "mushroom", mushroom },
    { "octopus", octopus },
    { "owl", owl },
    { "panda", panda },
    { "penguin", penguin },
    { "pig", pig },
    { "raccoon", raccoon },
    { "robot", robot },
    { "sheep", sheep },
    { "snowman", snowman },
    { "sun", sun },
    { "tiger", tiger },
    { "turtle", turtle },
    { "whale", whale },
} };

// Each picture gets its own canvas from transparentCanvas and its own painter with antialiasing
// on. paint then draws onto it, starting with its ground.
QImage paintAvatar(void (*paint)(QPainter&))
{
    QImage image = transparentCanvas(avatarSize, avatarSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return image;
}

// --- default player pictures: a figure on a coloured ground ---

struct DefaultAvatar {
    // suffix goes into the file name; ground is the background colour and figure the silhouette
    // colour. longHair chooses a hair block behind the head instead of a cap on top of it.
    const char* suffix;
    QColor ground;
    QColor figure;
    bool longHair;
};

// Chosen by player id modulo 9, in exactly this order.
const std::array<DefaultAvatar, 9> defaults { {
    { "1", QColor(0x6e, 0x7c, 0x8c), QColor(0xe4, 0xe8, 0xee), false },
    { "2", QColor(0x3c, 0x8a, 0x8a), QColor(0xe0, 0xf2, 0xee), true },
    { "blue", QColor(0x3a, 0x64, 0xb4), QColor(0xd8, 0xe4, 0xfa), false },
    { "brown", QColor(0x9a, 0x6a, 0x3e), QColor(0xf4, 0xe2, 0xc8), false },
    { "brown2", QColor(0x5e, 0x3a, 0x24), QColor(0xe6, 0xc8, 0xa4), true },
    { "green", QColor(0x3c, 0x8c, 0x48), QColor(0xdc, 0xf2, 0xd8), true },
    { "purple", QColor(0x74, 0x4a, 0xa4), QColor(0xec, 0xdc, 0xfa), false },
    { "red", QColor(0xb4, 0x36, 0x30), QColor(0xfa, 0xdc, 0xd6), true },
    { "yellow", QColor(0xd8, 0xa8, 0x1e), QColor(0xfe, 0xf4, 0xd0), false },
} };

QImage defaultAvatar(const DefaultAvatar& look)
{
    QImage image = transparentCanvas(avatarSize, avatarSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    ground(p, look.ground);
    // The hair, neck and cap are all drawn in one shade, which mix makes from the figure and
    // ground colours with the factor 0.35.
    const QColor shade = mix(look.figure, look.ground, 0.35);
    QPainterPath shoulders;
    // The shoulders rise from the bottom corners at x = 8 and 56 to the neck at (32, 40).
    // closeSubpath runs along the bottom edge, y = 64.
    shoulders.moveTo(8, 64);
    shoulders.cubicTo(8, 44, 20, 40, 32, 40);
    shoulders.cubicTo(44, 40, 56, 44, 56, 64);
    shoulders.closeSubpath();
    // These figures are flat fills with no pen, unlike the outlined stock pictures.
    p.setPen(Qt::NoPen);
    // The hair comes first so the shoulders and head are drawn over it. Only its sides and the
    // part below the head stay visible.
    if (look.longHair) {
        QPainterPath hair;
        hair.addRoundedRect(QRectF(17, 12, 30, 36), 14, 14);
        p.setBrush(shade);
        p.drawPath(hair);
    }
    p.setBrush(look.figure);
    p.drawPath(shoulders);
    p.setBrush(shade);
    // The neck spans y 36 to 42. It is drawn after the shoulders, whose top is at 40, and before
    // the head, whose bottom is at 39.5, so both its ends are covered.
    p.drawRect(QRectF(28, 36, 8, 6));
    p.setBrush(look.figure);
    p.drawEllipse(QPointF(32, 26), 12, 13.5);
    if (!look.longHair) {
        // The cap is the head's upper region minus a wide ellipse centred lower down, which leaves
        // a crescent over the crown. Its top at y = 11.5 sits 1 px above the head's top at 12.5.
        QPainterPath cap = ellipse(QPointF(32, 23), 12.5, 11.5).subtracted(ellipse(QPointF(32, 30), 14, 9));
        p.setBrush(shade);
        p.drawPath(cap);
    }
    return image;
}

}

void generateAvatars(ArtOutput& out, const Theme& theme)
{
    // The nine default pictures are saved as avatar-default-<suffix>.png in the theme's bundle, in
    // the order of the defaults table.
    for (const DefaultAvatar& look : defaults)
        out.save(
            theme.bundle, QStringLiteral("avatar-default-%1.png").arg(QLatin1String(look.suffix)), defaultAvatar(look));
    // The 32 stock pictures are saved as avatars/<name>.png in the same bundle, each painted fresh
    // from its table entry.
    for (const Stock& picture : stock)
        out.save(theme.bundle, QStringLiteral("avatars/%1.png").arg(QLatin1String(picture.name)),
            paintAvatar(picture.paint));
}

}
