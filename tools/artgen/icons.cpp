// Small interface pictures: seat marks, tab and selector icons, list decorations, presence
// orbs, the browser's padlocks, the dialog close button and the avatar selection frame.
// Sizes are those the widgets show them at; all are drawn in brass and cream on transparency.

#include "ArtOutput.h"
#include "Generators.h"
#include "Paint.h"
#include "Themes.h"
#include "UiPaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace artgen {

namespace {

using PaintFunction = std::function<void(QPainter&)>;

// Every icon goes through this helper. It starts from a transparent canvas of the given size,
// turns on antialiasing and hands the painter to the callback, so a drawing function only has to
// paint.
QImage draw(int width, int height, const PaintFunction& drawing)
{
    QImage image = transparentCanvas(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter);
    return image;
}

// A vertical gradient from metalLight at y = top to metalBody at y = bottom. Callers pass the
// shape's own vertical extent, so the whole face spans the gradient; outside that range the end
// colours are padded.
QLinearGradient brass(const Theme& theme, qreal top, qreal bottom)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, theme.metalLight);
    g.setColorAt(1, theme.metalBody);
    return g;
}

// Round caps and joins keep the corners of one-pixel outlines soft at 14 to 16 px; the width
// defaults to 1.
QPen outlinePen(const Theme& theme, qreal width = 1)
{
    return QPen(theme.outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Head and shoulders inside a box; the common figure of seats and friends.
QPainterPath bust(const QRectF& box)
{
    QPainterPath path;
    const qreal w = box.width();
    const qreal h = box.height();
    // The head ellipse is centred at 30% of the box height, with radii of 22% of the width and 26%
    // of the height. For the 13 x 13 box at (0.5, 0.5) that gives a centre of (7, 4.4) and radii
    // 2.86 and 3.38.
    path.addEllipse(QPointF(box.left() + w / 2, box.top() + h * 0.3), w * 0.22, h * 0.26);
    QPainterPath shoulders;
    // The shoulders start 8% in from the bottom-left corner and rise to 58% of the height. They
    // meet at the centre at 56%, where the head's bottom (0.30 + 0.26 = 0.56) touches them; the
    // second curve mirrors the first about the centre line.
    shoulders.moveTo(box.left() + w * 0.08, box.bottom());
    shoulders.cubicTo(box.left() + w * 0.08, box.top() + h * 0.58, box.left() + w * 0.3, box.top() + h * 0.56,
        box.left() + w / 2, box.top() + h * 0.56);
    shoulders.cubicTo(box.left() + w * 0.7, box.top() + h * 0.56, box.right() - w * 0.08, box.top() + h * 0.58,
        box.right() - w * 0.08, box.bottom());
    // Closing runs the shoulder outline back along the box's bottom edge.
    shoulders.closeSubpath();
    // Uniting head and shoulders gives one outline, so the pen draws no seam where they touch.
    return path.united(shoulders);
}

// --- seats ---

QImage seatTaken(const Theme& theme)
{
    // A solid figure whose brass gradient runs from 1 to 13, about the box's 0.5 to 13.5.
    return draw(14, 14, [&](QPainter& p) {
        p.setPen(outlinePen(theme));
        p.setBrush(brass(theme, 1, 13));
        p.drawPath(bust(QRectF(0.5, 0.5, 13, 13)));
    });
}

QImage seatFree(const Theme& theme)
{
    // This canvas is one pixel narrower than the taken seat's.
    return draw(13, 14, [&](QPainter& p) {
        // The taken seat's figure, hollow: a place someone could sit.
        p.setPen(QPen(withAlpha(theme.metalLight, 210), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The fill is the outline colour at alpha 110 of 255, so whatever lies behind the icon
        // shows through the figure.
        p.setBrush(withAlpha(theme.outline, 110));
        // The box is inset 1 px, so the 1.1 px pen stays inside the 13 x 14 canvas.
        p.drawPath(bust(QRectF(1, 1, 11, 12.5)));
    });
}

QImage emptySeat(const Theme& theme)
{
    return draw(64, 64, [&](QPainter& p) {
        // The radial wood gradient is centred a little above the middle with radius 40. A corner
        // such as (0, 64) lies sqrt(32² + 36²) ≈ 48 away, so the corners take the padded woodDark.
        QRadialGradient back(32, 28, 40);
        back.setColorAt(0, theme.woodMid);
        back.setColorAt(1, theme.woodDark);
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(QRectF(0, 0, 64, 64), 8, 8);
        // A stool seen from the front, waiting.
        p.setPen(outlinePen(theme, 1.5));
        // The seat board's gradient spans only its own 20 to 30 rows.
        p.setBrush(brass(theme, 20, 30));
        p.drawRoundedRect(QRectF(14, 22, 36, 8), 3, 3);
        p.setBrush(theme.metalBody);
        // The legs run from y 30 to 50 at x 18 and 42. The stretcher from x 21 to 43 overlaps each
        // leg's inner edge (22 and 42) by one pixel, so no gap shows.
        p.drawRoundedRect(QRectF(18, 30, 4, 20), 1.5, 1.5);
        p.drawRoundedRect(QRectF(42, 30, 4, 20), 1.5, 1.5);
        p.drawRect(QRectF(21, 40, 22, 3));
        // The dashed ring, inset 4 px, is drawn last so it lies over the stool.
        p.setPen(QPen(withAlpha(theme.metalLight, 150), 2, Qt::DashLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 4, 56, 56));
    });
}

// --- main tabs (16 x 16) ---

QImage tabHome(const Theme& theme)
{
    return draw(16, 16, [&](QPainter& p) {
        QPainterPath house;
        // The roof apex is at (8, 1.5) and the eaves reach x 1 and 15 at y 8. The walls step in to
        // x 3 and 13 and run down to 14.5.
        house.moveTo(8, 1.5);
        house.lineTo(15, 8);
        house.lineTo(13, 8);
        house.lineTo(13, 14.5);
        house.lineTo(3, 14.5);
        house.lineTo(3, 8);
        house.lineTo(1, 8);
        house.closeSubpath();
        p.setPen(outlinePen(theme));
        p.setBrush(brass(theme, 1, 15));
        p.drawPath(house);
        // The door keeps the outline pen, which is still set from the house.
        p.setBrush(theme.woodDark);
        p.drawRect(QRectF(6.5, 9.5, 3, 5));
    });
}

QImage tabPlay(const Theme& theme)
{
    return draw(16, 16, [&](QPainter& p) {
        // Two tiles, one leaning on the other.
        p.setPen(outlinePen(theme));
        // save, translate and rotate turn the back tile 12 degrees about the point (10, 8).
        // restore comes before the front tile, so that tile stays upright and, being drawn later,
        // overlaps it.
        p.save();
        p.translate(10, 8);
        p.rotate(12);
        p.setBrush(QColor(0xe9, 0xdf, 0xc6));
        p.drawRoundedRect(QRectF(-4, -6.5, 8, 12), 1.5, 1.5);
        p.restore();
        p.setBrush(QColor(0xfb, 0xf5, 0xe4));
        p.drawRoundedRect(QRectF(1.5, 2.5, 8, 12), 1.5, 1.5);
        // The two dots are filled without an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc0, 0x2a, 0x2a));
        p.drawEllipse(QPointF(5.5, 6), 1.6, 1.6);
        p.setBrush(QColor(0x2a, 0x6e, 0x3a));
        p.drawEllipse(QPointF(5.5, 11), 1.6, 1.6);
    });
}

QImage tabTournament(const Theme& theme)
{
    return draw(16, 16, [&](QPainter& p) {
        // A medal on a ribbon.
        p.setPen(outlinePen(theme, 0.8));
        p.setBrush(QColor(0xb8, 0x2b, 0x2b));
        // Two strips in one path: the first runs from the top left down to the right of the
        // middle, the second mirrors it about x = 8, so they cross above the medal.
        QPainterPath ribbon;
        ribbon.moveTo(3.5, 0.5);
        ribbon.lineTo(7, 0.5);
        ribbon.lineTo(9, 7);
        ribbon.lineTo(6.5, 8);
        ribbon.closeSubpath();
        ribbon.moveTo(12.5, 0.5);
        ribbon.lineTo(9, 0.5);
        ribbon.lineTo(7, 7);
        ribbon.lineTo(9.5, 8);
        ribbon.closeSubpath();
        p.drawPath(ribbon);
        p.setPen(outlinePen(theme));
        // The medal is drawn after the ribbon, so it covers the strips' lower ends.
        p.setBrush(brass(theme, 6, 15));
        p.drawEllipse(QPointF(8, 10.5), 4.8, 4.8);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.metalLight);
        // The star is filled without a pen, 0.2 px below the medal's centre.
        p.drawPath(starPath(QPointF(8, 10.7), 3, 1.3));
    });
}

QImage tabSettings(const Theme& theme)
{
    return draw(16, 16, [&](QPainter& p) {
        QPainterPath gear;
        constexpr int teeth = 8;
        // There are 32 points around the circle, 11.25 degrees apart. Points with i % 4 of 0 or 1
        // sit at the outer radius 7.3, and points with 2 or 3 at the inner 5.4. Each of the 8
        // teeth is therefore two steps out and two steps in.
        for (int i = 0; i < teeth * 4; ++i) {
            const qreal angle = i * std::numbers::pi * 2 / (teeth * 4);
            const qreal radius = (i % 4 == 0 || i % 4 == 1) ? 7.3 : 5.4;
            const QPointF pt(8 + std::cos(angle) * radius, 8 + std::sin(angle) * radius);
            // The first point starts the path and every later point extends it.
            i == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(QPointF(8, 8), 2.3, 2.3);
        p.setPen(outlinePen(theme));
        p.setBrush(brass(theme, 1, 15));
        // Subtracting the hole leaves the gear's centre transparent rather than painted over.
        p.drawPath(gear.subtracted(hole));
    });
}

QImage tabFriends(const Theme& theme)
{
    return draw(16, 16, [&](QPainter& p) {
        p.setPen(outlinePen(theme));
        p.setBrush(QColor(0x9d, 0x7a, 0x45));
        // The back figure is drawn first, up and to the right. The brass front figure then covers
        // its lower left.
        p.drawPath(bust(QRectF(6, 1, 10, 12)));
        p.setBrush(brass(theme, 3, 15));
        p.drawPath(bust(QRectF(0.5, 3.5, 11, 12)));
    });
}

QImage tabGuide(const Theme& theme)
{
    return draw(16, 16, [&](QPainter& p) {
        // An open book.
        p.setPen(outlinePen(theme));
        p.setBrush(QColor(0x8b, 0x2a, 0x22));
        QPainterPath cover;
        // The cover is a little wider than the pages and dips to y 5.5 and 15.5 at the spine. It
        // is drawn first, so the pages sit on it.
        cover.moveTo(0.5, 4);
        cover.lineTo(8, 5.5);
        cover.lineTo(15.5, 4);
        cover.lineTo(15.5, 14);
        cover.lineTo(8, 15.5);
        cover.lineTo(0.5, 14);
        cover.closeSubpath();
        p.drawPath(cover);
        p.setBrush(QColor(0xfb, 0xf5, 0xe4));
        QPainterPath left;
        left.moveTo(1.8, 2.5);
        left.quadTo(5, 2.2, 8, 4);
        left.lineTo(8, 14);
        left.quadTo(5, 12.4, 1.8, 12.7);
        left.closeSubpath();
        QPainterPath right;
        right.moveTo(14.2, 2.5);
        right.quadTo(11, 2.2, 8, 4);
        right.lineTo(8, 14);
        right.quadTo(11, 12.4, 14.2, 12.7);
        right.closeSubpath();
        p.drawPath(left);
        p.drawPath(right);
        p.setPen(QPen(QColor(0x9a, 0x8c, 0x70), 0.8));
        // For each y, the left line slopes down toward the spine by 0.8 and the right line mirrors
        // it. Their x ranges, 3.2 to 6.6 and 9.4 to 12.8, stay on their own page.
        for (qreal y : { 6.0, 8.0, 10.0 }) {
            p.drawLine(QPointF(3.2, y - 0.4), QPointF(6.6, y + 0.4));
            p.drawLine(QPointF(9.4, y + 0.4), QPointF(12.8, y - 0.4));
        }
    });
}

// --- table selector kinds (16 x 16) ---

QImage selectorSmiley(const Theme& theme)
{
    return draw(16, 16, [&](QPainter& p) {
        p.setPen(outlinePen(theme));
        // The gradient's centre is up and to the left of the face's centre, at (6, 5) against (8,
        // 8).
        QRadialGradient face(6, 5, 10);
        face.setColorAt(0, QColor(0xff, 0xea, 0x7a));
        face.setColorAt(1, QColor(0xe0, 0xa8, 0x20));
        p.setBrush(face);
        p.drawEllipse(QPointF(8, 8), 7, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.outline);
        p.drawEllipse(QPointF(5.7, 6.3), 1, 1.3);
        p.drawEllipse(QPointF(10.3, 6.3), 1, 1.3);
        p.setPen(QPen(theme.outline, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree. Starting at 200 and sweeping 140
        // counterclockwise ends at 340, which covers the lower part of the circle.
        p.drawArc(QRectF(4.5, 5, 7, 6.5), 200 * 16, 140 * 16);
    });
}

QImage selectorDollar(const Theme& theme)
{
    return draw(16, 16, [&](QPainter& p) {
        p.setPen(outlinePen(theme));
        p.setBrush(brass(theme, 1, 15));
        p.drawEllipse(QPointF(8, 8), 7, 7);
        // An inner ring of radius 5.3 in metalShadow sits inside the 7 px coin.
        p.setPen(QPen(theme.metalShadow, 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 8), 5.3, 5.3);
        // The sign's glyph path is built at (8, 8) and then filled without a pen.
        const QPainterPath sign = centredTextPath(QStringLiteral("$"), letteringFont(latinFamily(), 11), QPointF(8, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(theme.woodDark);
        p.drawPath(sign);
    });
}

// The outline is laid out in 16 units and scaled by s. The rim runs from x 4 to 12 at y 1.5, the
// stem from 7.2 to 8.8 and the foot from 5 to 11, so every pair is symmetric about x = 8.
QPainterPath trophyPath(qreal s)
{
    QPainterPath cup;
    cup.moveTo(4 * s, 1.5 * s);
    cup.lineTo(12 * s, 1.5 * s);
    cup.cubicTo(12 * s, 7 * s, 10.5 * s, 9 * s, 8.8 * s, 9.5 * s);
    cup.lineTo(8.8 * s, 11.5 * s);
    cup.lineTo(11 * s, 12.5 * s);
    cup.lineTo(11 * s, 14.5 * s);
    cup.lineTo(5 * s, 14.5 * s);
    cup.lineTo(5 * s, 12.5 * s);
    cup.lineTo(7.2 * s, 11.5 * s);
    cup.lineTo(7.2 * s, 9.5 * s);
    cup.cubicTo(5.5 * s, 9 * s, 4 * s, 7 * s, 4 * s, 1.5 * s);
    cup.closeSubpath();
    return cup;
}

QImage selectorTrophy(const Theme& theme)
{
    return draw(16, 16, [&](QPainter& p) {
        p.setPen(QPen(theme.metalBody, 1.3));
        p.setBrush(Qt::NoBrush);
        // The handles are half arcs: the left one from 90 to 270 degrees and the right one from
        // 270 through 450. The cup is drawn next and covers their inner ends.
        p.drawArc(QRectF(1.2, 2.5, 5, 5), 90 * 16, 180 * 16);
        p.drawArc(QRectF(9.8, 2.5, 5, 5), 270 * 16, 180 * 16);
        p.setPen(outlinePen(theme));
        p.setBrush(brass(theme, 1, 15));
        p.drawPath(trophyPath(1));
    });
}

QImage inactiveTable(const Theme& theme)
{
    return draw(12, 12, [&](QPainter& p) {
        p.setPen(outlinePen(theme));
        p.setBrush(QColor(0x8a, 0x86, 0x80));
        p.drawEllipse(QPointF(6, 6), 5.3, 5.3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf4, 0xf0, 0xe6));
        // The two bars are 1.6 wide and 1.2 apart, spanning 3.8 to 8.2 and so centred on x = 6.
        p.drawRect(QRectF(3.8, 3.5, 1.6, 5));
        p.drawRect(QRectF(6.6, 3.5, 1.6, 5));
    });
}

// --- list check boxes (14 x 14) ---

void checkBox(QPainter& p, const Theme& theme)
{
    // emptyBox and checkedBox both paint this first, so the two states share an identical box. The
    // 11 x 11 well is inset 1.5 so its one-pixel outline falls on pixel centres, and the inner
    // ring sits one pixel further in.
    p.setPen(outlinePen(theme));
    QLinearGradient well(0, 1, 0, 13);
    well.setColorAt(0, theme.channel);
    well.setColorAt(1, theme.woodMid);
    p.setBrush(well);
    p.drawRoundedRect(QRectF(1.5, 1.5, 11, 11), 2, 2);
    p.setPen(QPen(withAlpha(theme.metalBody, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 2.5, 9, 9), 1.5, 1.5);
}

QImage emptyBox(const Theme& theme)
{
    return draw(14, 14, [&](QPainter& p) { checkBox(p, theme); });
}

QImage checkedBox(const Theme& theme)
{
    return draw(14, 14, [&](QPainter& p) {
        checkBox(p, theme);
        QPainterPath tick;
        tick.moveTo(3.5, 7);
        tick.lineTo(6, 10);
        tick.lineTo(11.5, 2.5);
        // The tick is stroked twice: first 3.2 px wide in the outline colour, then 1.8 px on top.
        // That leaves a 0.7 px dark border on each side.
        p.setPen(QPen(theme.outline, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.setPen(QPen(QColor(0x7d, 0xd8, 0x6a), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    });
}

// --- presence (64 x 64 orbs that still read at 16 px) ---

enum class Presence { Available, Away, ExtendedAway, NotAvailable, Unknown };

QImage presenceOrb(const Theme& theme, Presence presence)
{
    // Every enumerator sets the colour, so none is left uninitialised.
    QColor colour;
    switch (presence) {
    case Presence::Available:
        colour = QColor(0x3c, 0xb0, 0x4a);
        break;
    case Presence::Away:
        colour = QColor(0xf0, 0xb4, 0x22);
        break;
    case Presence::ExtendedAway:
        colour = QColor(0xe0, 0x6a, 0x1c);
        break;
    case Presence::NotAvailable:
        colour = QColor(0xd0, 0x30, 0x30);
        break;
    case Presence::Unknown:
        colour = QColor(0x8c, 0x8c, 0x8c);
        break;
    }
    return draw(64, 64, [&](QPainter& p) {
        // The gradient is lighter(150) at (24, 20), the plain colour at 0.6 of the radius and
        // darker(170) at the edge.
        QRadialGradient ball(24, 20, 44);
        ball.setColorAt(0, colour.lighter(150));
        ball.setColorAt(0.6, colour);
        ball.setColorAt(1, colour.darker(170));
        p.setPen(QPen(theme.outline, 3));
        p.setBrush(ball);
        // A radius of 28.5 plus half the 3 px pen reaches 30 px from the centre, leaving a 2 px
        // margin in the 64 px canvas.
        p.drawEllipse(QPointF(32, 32), 28.5, 28.5);

        const QColor mark(0xff, 0xff, 0xff, 235);
        // A 7.5 px stroke is still about 1.9 px wide when the orb is shown at 16 px.
        QPen markPen(mark, 7.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setBrush(Qt::NoBrush);
        p.setPen(markPen);
        switch (presence) {
        case Presence::Available: {
            QPainterPath tick;
            tick.moveTo(19, 33);
            tick.lineTo(28, 42);
            tick.lineTo(45, 22);
            p.drawPath(tick);
            break;
        }
        case Presence::Away:
        case Presence::ExtendedAway:
            // Clock hands; a long absence adds a second ring.
            p.drawLine(QPointF(32, 32), QPointF(32, 16));
            p.drawLine(QPointF(32, 32), QPointF(43, 38));
            if (presence == Presence::ExtendedAway) {
                // The thinner pen applies only to this ring, since the case ends straight after
                // it.
                p.setPen(QPen(mark, 3));
                p.drawEllipse(QPointF(32, 32), 21, 21);
            }
            break;
        case Presence::NotAvailable:
            p.drawLine(QPointF(18, 32), QPointF(46, 32));
            break;
        case Presence::Unknown: {
            // The glyph is drawn as a filled path, so the pen is switched off for it.
            const QPainterPath q
                = centredTextPath(QStringLiteral("?"), letteringFont(latinFamily(), 40), QPointF(32, 32.5));
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawPath(q);
            break;
        }
        }
        // Highlight.
        QRadialGradient shine(25, 17, 14);
        shine.setColorAt(0, QColor(255, 255, 255, 120));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        p.drawEllipse(QPointF(25, 17), 14, 10);
    });
}

// --- browser security (32 x 32) ---

QImage padlock(const Theme& theme, bool locked)
{
    return draw(32, 32, [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        // An unlocked padlock draws its whole shackle 5 px higher.
        const qreal lift = locked ? 0 : 5;
        shackle.moveTo(10, 15 - lift);
        shackle.lineTo(10, 10 - lift);
        // The arc starts at 180 degrees, where the left leg ended at (10, 10 - lift), and sweeps
        // -180, clockwise over the top, to x 22.
        shackle.arcTo(QRectF(10, 3 - lift, 12, 14), 180, -180);
        shackle.lineTo(22, locked ? 15 : 9 - lift);
        // The shackle is stroked 5 px wide in the outline colour and then 2.8 px on top, leaving a
        // dark 1.1 px edge. It is drawn before the body, so the body hides the legs' lower ends.
        p.setPen(QPen(theme.outline, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(shackle);
        p.setPen(QPen(QColor(0xc8, 0xc8, 0xcc), 2.8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(shackle);

        const QColor body = locked ? QColor(0x3c, 0xa0, 0x48) : QColor(0xc8, 0x32, 0x2c);
        QLinearGradient fill(0, 14, 0, 30);
        // Both states share this shading; only the base colour changes with locked.
        fill.setColorAt(0, body.lighter(140));
        fill.setColorAt(1, body.darker(140));
        p.setPen(outlinePen(theme, 1.5));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(6, 14, 20, 16), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.outline);
        // The keyhole is a disc plus a slot below it, filled without a pen.
        p.drawEllipse(QPointF(16, 20.5), 2.4, 2.4);
        p.drawRect(QRectF(15, 21, 2, 5));
    });
}

// --- chat header icon and dialog close button ---

QImage chatIcon(const Theme& theme)
{
    return draw(20, 20, [&](QPainter& p) {
        QPainterPath bubble;
        // The tail's top edge at y 13 lies inside the bubble, which runs from 2.5 to 14.5. The
        // union is therefore one outline with no seam.
        bubble.addRoundedRect(QRectF(1.5, 2.5, 17, 12), 4, 4);
        QPainterPath tail;
        tail.moveTo(5, 13);
        tail.lineTo(4, 18.5);
        tail.lineTo(10, 13);
        tail.closeSubpath();
        p.setPen(outlinePen(theme));
        p.setBrush(brass(theme, 2, 18));
        p.drawPath(bubble.united(tail));
        p.setPen(Qt::NoPen);
        p.setBrush(theme.woodDark);
        // The dots sit at y 8.5, the bubble's vertical centre (2.5 + 12 / 2).
        for (qreal x : { 6.0, 10.0, 14.0 })
            p.drawEllipse(QPointF(x, 8.5), 1.3, 1.3);
    });
}

enum class ButtonState { Normal, Hover, Pressed };

QImage closeButton(const Theme& theme, ButtonState state)
{
    return draw(16, 16, [&](QPainter& p) {
        QRadialGradient face(6.5, 5.5, 11);
        // Each state sets its own gradient stops on one face.
        switch (state) {
        case ButtonState::Normal:
            face.setColorAt(0, theme.metalLight);
            face.setColorAt(1, theme.metalShadow);
            break;
        case ButtonState::Hover:
            face.setColorAt(0, QColor(0xff, 0x9a, 0x80));
            face.setColorAt(1, QColor(0xa0, 0x22, 0x1a));
            break;
        case ButtonState::Pressed:
            // Pressed replaces the gradient with one centred lower right, at (9.5, 10.5). The
            // stops are added after the reassignment, since the new gradient starts with none.
            face = QRadialGradient(9.5, 10.5, 11);
            face.setColorAt(0, QColor(0xd8, 0x50, 0x3c));
            face.setColorAt(1, QColor(0x60, 0x14, 0x10));
            break;
        }
        p.setPen(outlinePen(theme));
        p.setBrush(face);
        p.drawEllipse(QPointF(8, 8), 7, 7);
        // When pressed, the cross moves 0.6 px down and to the right along with the darker face.
        const qreal shift = state == ButtonState::Pressed ? 0.6 : 0;
        // Only the normal state draws the cross in the outline colour; hover and pressed use a
        // light colour on the red face.
        const QColor cross = state == ButtonState::Normal ? theme.outline : QColor(0xff, 0xf4, 0xe6);
        p.setPen(QPen(cross, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5 + shift, 5 + shift), QPointF(11 + shift, 11 + shift));
        p.drawLine(QPointF(11 + shift, 5 + shift), QPointF(5 + shift, 11 + shift));
    });
}

// --- avatar dialog selection: a frame over the 64 x 64 picture, open in the middle ---

QImage avatarSelection(const Theme& theme)
{
    // The canvas is 66 px, one pixel wider than the 64 px picture on each side. Only strokes are
    // drawn, so the middle stays transparent.
    return draw(66, 66, [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        // The 5 px dark stroke is centred on a rectangle inset 2.5. The 3 px gradient stroke on
        // the same rectangle then leaves (5 - 3) / 2 = 1 px of dark on each side.
        p.setPen(QPen(theme.outline, 5));
        p.drawRoundedRect(QRectF(2.5, 2.5, 61, 61), 5, 5);
        QLinearGradient ring(0, 0, 66, 66);
        ring.setColorAt(0, theme.metalLight);
        ring.setColorAt(0.5, theme.metalGlow);
        ring.setColorAt(1, theme.metalBody);
        p.setPen(QPen(QBrush(ring), 3));
        p.drawRoundedRect(QRectF(2.5, 2.5, 61, 61), 5, 5);
    });
}

}

void generateIcons(ArtOutput& out, const Theme& theme)
{
    // Each picture is saved under the theme's bundle with the relative name given.
    const QString& b = theme.bundle;
    out.save(b, QStringLiteral("cap-empty.png"), seatFree(theme));
    out.save(b, QStringLiteral("cap-human.png"), seatTaken(theme));
    out.save(b, QStringLiteral("empty-seat.png"), emptySeat(theme));

    out.save(b, QStringLiteral("tabicons/startpage.png"), tabHome(theme));
    out.save(b, QStringLiteral("tabicons/lobby.png"), tabPlay(theme));
    out.save(b, QStringLiteral("tabicons/tournament.png"), tabTournament(theme));
    out.save(b, QStringLiteral("tabicons/preferences.png"), tabSettings(theme));
    out.save(b, QStringLiteral("tabicons/friends.png"), tabFriends(theme));
    out.save(b, QStringLiteral("tabicons/help.png"), tabGuide(theme));

    out.save(b, QStringLiteral("smiley-normal.png"), selectorSmiley(theme));
    out.save(b, QStringLiteral("dollar-normal.png"), selectorDollar(theme));
    out.save(b, QStringLiteral("trophy-normal.png"), selectorTrophy(theme));
    out.save(b, QStringLiteral("inactive-table-icon.png"), inactiveTable(theme));

    out.save(b, QStringLiteral("checkbox-checked-normal.png"), checkedBox(theme));
    out.save(b, QStringLiteral("empty-box.png"), emptyBox(theme));

    out.save(b, QStringLiteral("xmpp_available.png"), presenceOrb(theme, Presence::Available));
    out.save(b, QStringLiteral("xmpp_away.png"), presenceOrb(theme, Presence::Away));
    out.save(b, QStringLiteral("xmpp_extended_away.png"), presenceOrb(theme, Presence::ExtendedAway));
    out.save(b, QStringLiteral("xmpp_not_available.png"), presenceOrb(theme, Presence::NotAvailable));
    out.save(b, QStringLiteral("xmpp_unknown.png"), presenceOrb(theme, Presence::Unknown));

    out.save(b, QStringLiteral("safe.png"), padlock(theme, true));
    out.save(b, QStringLiteral("unsafe.png"), padlock(theme, false));

    out.save(b, QStringLiteral("chat-icon.png"), chatIcon(theme));
    out.save(b, QStringLiteral("dialog-close-normal.png"), closeButton(theme, ButtonState::Normal));
    out.save(b, QStringLiteral("dialog-close-hover.png"), closeButton(theme, ButtonState::Hover));
    out.save(b, QStringLiteral("dialog-close-pressed.png"), closeButton(theme, ButtonState::Pressed));
    out.save(b, QStringLiteral("avatar-selected.png"), avatarSelection(theme));
}

}
