// Panels and frames the style sheets lay behind widgets: the score board and its hand tabs, the
// round score board, side-bar pieces, column frames, separators and the dialog frame. Images
// that are stretched as nine-patches shade only across their edges, never along them.

#include "ArtOutput.h"
#include "Generators.h"
#include "Noise.h"
#include "Paint.h"
#include "Themes.h"
#include "UiPaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <array>

namespace artgen {

namespace {

// A dark, faintly mottled board: the inside of every large panel.
QImage boardFill(const Theme& theme, int width, int height, quint32 seed)
{
    // The image is not cleared, but the loops write every pixel with an opaque colour.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const int period = std::max(width, height);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double n = fractalNoise(seed, x, y, period, 6, 6, 3);
            // The darkening depends only on y. At the top and bottom edges |±1|³ = 1 gives 0.65,
            // at the middle it is 1, and at a quarter of the height 0.5³ = 0.125 gives about
            // 0.956.
            const double vignette = 1.0 - 0.35 * std::pow(std::abs(2.0 * y / height - 1.0), 3);
            // The mix factor is 0.25 + 0.5 × noise, scaled by the vignette, so it is lower toward
            // the top and bottom.
            const QColor c = mix(theme.channel, theme.woodMid, (0.25 + 0.5 * n) * vignette);
            // rgb() is fully opaque, so the premultiplied storage holds the same values.
            line[x] = c.rgb();
        }
    }
    return image;
}

// Brass frame with rivets in the corners around a board.
void paintFramedBoard(QPainter& p, const Theme& theme, const QRectF& rect, qreal band, quint32 seed)
{
    // save and restore keep the hint, clip, pen and brush from leaking into the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintBrassPlate(p, rect.adjusted(0.5, 0.5, -0.5, -0.5), band + 4, theme);
    const QRectF inner = rect.adjusted(band, band, -band, -band);
    QPainterPath clip;
    clip.addRoundedRect(inner, 5, 5);
    p.setClipPath(clip);
    // The fill is one pixel larger than the inner rectangle's integer size, so fractional sizes
    // leave no gap. The rounded clip trims its square corners.
    p.drawImage(inner.topLeft(), boardFill(theme, int(inner.width()) + 1, int(inner.height()) + 1, seed));
    // Clipping is turned off before the outline, so the stroke is drawn on both sides of the edge.
    p.setClipping(false);
    p.setPen(QPen(theme.outline, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner, 5, 5);
    // Half the band places each rivet in the middle of the band at its corner. A band of 10, for
    // example, gives centres 5 px in and a radius of 2.75.
    const qreal r = band / 2;
    for (const QPointF& corner : { rect.topLeft() + QPointF(r, r), rect.topRight() + QPointF(-r, r),
             rect.bottomLeft() + QPointF(r, -r), rect.bottomRight() + QPointF(-r, -r) }) {
        QRadialGradient rivet(corner - QPointF(0.6, 0.6), r * 0.7);
        rivet.setColorAt(0, theme.metalLight);
        rivet.setColorAt(1, theme.metalShadow);
        p.setPen(QPen(theme.outline, 0.8));
        p.setBrush(rivet);
        p.drawEllipse(corner, r * 0.55, r * 0.55);
    }
    p.restore();
}

QImage scoreDialog(const Theme& theme)
{
    QImage image = transparentCanvas(736, 536);
    QPainter p(&image);
    // XOR-ing the theme seed with a constant gives this board its own seed. The round score board
    // uses another constant.
    paintFramedBoard(p, theme, QRectF(0, 0, 736, 536), 10, theme.seed ^ 0x5c0eU);
    return image;
}

// The header of the four hand tabs (180 px each, 37 px tall) above the pane, tab `marked` lit.
QImage handTabs(const Theme& theme, int marked)
{
    constexpr int tabWidth = 180;
    constexpr int header = 37;
    // The image is 720 x 107: four 180 px tabs above the pane.
    QImage image = transparentCanvas(4 * tabWidth, 107);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The pane runs from y 36.5 for 70 px, so its top border lies on the header's bottom edge.
    const QRectF pane(0.5, header - 0.5, 4 * tabWidth - 1, 107 - header);
    p.setPen(QPen(theme.metalBody, 1.5));
    p.setBrush(withAlpha(theme.channel, 200));
    p.drawRoundedRect(pane, 4, 4);

    for (int tab = 0; tab < 4; ++tab) {
        const bool lit = tab == marked;
        // The lit tab's top is at 2.5 and the others' at 7.5, so it stands 5 px taller. Every
        // tab's bottom lands at 41, below the header, and the clip hides its rounded lower
        // corners.
        const QRectF shape(tab * tabWidth + 2.5, lit ? 2.5 : 7.5, tabWidth - 5, header + 4 - (lit ? 2.5 : 7.5));
        QPainterPath path;
        path.addRoundedRect(shape, 7, 7);
        QLinearGradient face(0, shape.top(), 0, shape.bottom());
        if (lit) {
            face.setColorAt(0, theme.woodLight);
            face.setColorAt(1, mix(theme.woodMid, theme.channel, 0.4));
        } else {
            face.setColorAt(0, theme.woodMid);
            face.setColorAt(1, theme.woodDark);
        }
        p.save();
        // Tabs are clipped at the header line; the lit one runs 2 px further, into the pane.
        p.setClipRect(QRectF(0, 0, image.width(), header + (lit ? 2 : 0)));
        p.setPen(QPen(lit ? theme.metalLight : theme.metalShadow, lit ? 1.5 : 1));
        p.setBrush(face);
        p.drawPath(path);
        p.restore();
        if (lit) {
            // Lift the marked tab into the pane: no rule under it.
            p.setPen(Qt::NoPen);
            p.setBrush(mix(theme.woodMid, theme.channel, 0.4));
            // This 3 px strip from y 35.5 covers the pane's top border under the lit tab. Its
            // colour is the same as the tab gradient's end.
            p.drawRect(QRectF(shape.left() + 1, header - 1.5, shape.width() - 2, 3));
            p.setBrush(theme.metalGlow);
            // A glow bar near the lit tab's top, inset 20 px at each side.
            p.drawRoundedRect(QRectF(shape.left() + 20, 5, shape.width() - 40, 2.5), 1.2, 1.2);
        }
    }
    return image;
}

QImage sideBarHighlight(const Theme& theme)
{
    QImage image = transparentCanvas(228, 97);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient glow(0, 0, 0, 97);
    glow.setColorAt(0, withAlpha(theme.metalGlow, 120));
    glow.setColorAt(0.5, withAlpha(theme.metalBody, 60));
    glow.setColorAt(1, withAlpha(theme.metalGlow, 110));
    p.setPen(QPen(theme.metalLight, 2));
    p.setBrush(glow);
    p.drawRoundedRect(QRectF(1, 1, 226, 95), 6, 6);
    return image;
}

QImage windStrip(const Theme& theme, bool lit)
{
    QImage image = transparentCanvas(104, 21);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const std::array<QString, 4> letters { QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("W"),
        QStringLiteral("N") };
    const QFont font = letteringFont(latinFamily(), 14);
    for (int wind = 0; wind < 4; ++wind) {
        // The cells are 23 px wide at a 26 px pitch, so four fill the 104 px strip.
        const QRectF cell(wind * 26 + 1.5, 1.5, 23, 18);
        if (lit) {
            paintBrassPlate(p, cell, 4, theme);
        } else {
            p.setPen(QPen(theme.metalShadow, 1));
            p.setBrush(theme.woodDark);
            p.drawRoundedRect(cell, 4, 4);
        }
        const QPainterPath letter = centredTextPath(letters[wind], font, cell.center());
        p.setPen(Qt::NoPen);
        // Dark letters on the lit brass plates and light letters on the unlit wood keep the
        // contrast.
        p.setBrush(lit ? theme.outline : theme.metalLight);
        p.drawPath(letter);
    }
    return image;
}

// Column frames: the first three columns share their right edge with the next column's left.
QImage scoreColumn(const Theme& theme, bool rightEdge)
{
    QImage image = transparentCanvas(32, 32);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 32, 32), withAlpha(theme.channel, 110));
    p.fillRect(QRect(0, 0, 32, 2), theme.metalBody);
    p.fillRect(QRect(0, 30, 32, 2), theme.metalShadow);
    // The left border is drawn after the bottom one, so the bottom-left corner pixels take
    // metalBody.
    p.fillRect(QRect(0, 0, 2, 32), theme.metalBody);
    if (rightEdge)
        p.fillRect(QRect(30, 0, 2, 32), theme.metalShadow);
    return image;
}

QImage roundScoreBoard(const Theme& theme)
{
    QImage image = transparentCanvas(358, 518);
    QPainter p(&image);
    paintFramedBoard(p, theme, QRectF(0, 0, 358, 518), 8, theme.seed ^ 0x20a1U);
    p.setRenderHint(QPainter::Antialiasing);
    // A rule between the title (y 15-35) and the round line (y 37-54), then the four result
    // rows of 334 x 94.
    p.setPen(QPen(theme.metalBody, 1.5));
    p.drawLine(QPointF(24, 36), QPointF(334, 36));
    for (int row = 0; row < 4; ++row) {
        // The rows are 93 high at a 95 px pitch, leaving 2 px between slots. The last one ends at
        // y 433.5, and every row ends at x 345.5, inside the 8 px band.
        const QRectF slot(12.5, 55.5 + 95 * row, 333, 93);
        p.setPen(QPen(theme.outline, 1));
        // The fill is the outline colour at alpha 120, darkening the board inside each slot.
        p.setBrush(withAlpha(theme.outline, 120));
        p.drawRoundedRect(slot, 5, 5);
        p.setPen(QPen(withAlpha(theme.metalBody, 120), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(slot.adjusted(1, 1, -1, -1), 4, 4);
    }
    return image;
}

// A brass line that fades out towards both ends; with a diamond in the middle if asked.
QImage ruleLine(const Theme& theme, int width, int height, bool ornament)
{
    QImage image = transparentCanvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient is transparent at both ends, full at 20% and 80%, and light at the centre.
    QLinearGradient line(0, 0, width, 0);
    line.setColorAt(0, withAlpha(theme.metalBody, 0));
    line.setColorAt(0.2, theme.metalBody);
    line.setColorAt(0.5, theme.metalLight);
    line.setColorAt(0.8, theme.metalBody);
    line.setColorAt(1, withAlpha(theme.metalBody, 0));
    const qreal mid = height / 2.0;
    // Two one-pixel rows: the brass one just above the middle and a dark one below it. With height
    // 6 they are rows 2 and 3; with height 9 they start at 3.5 and straddle pixel rows.
    p.fillRect(QRectF(0, mid - 1, width, 1), QBrush(line));
    p.fillRect(QRectF(0, mid, width, 1), withAlpha(theme.outline, 140));
    if (ornament) {
        QPolygonF diamond;
        // The diamond is 12 px wide and spans the full height less 0.5 at each end.
        diamond << QPointF(width / 2.0, 0.5) << QPointF(width / 2.0 + 6, mid) << QPointF(width / 2.0, height - 0.5)
                << QPointF(width / 2.0 - 6, mid);
        p.setPen(QPen(theme.outline, 0.8));
        p.setBrush(theme.metalLight);
        p.drawPolygon(diamond);
    }
    return image;
}

// Point sticks as the side bar shows them: the riichi deposit has one red dot, the counter
// stick two rows of four black ones.
QImage pointStick(const Theme& theme, bool riichi)
{
    QImage image = transparentCanvas(64, 10);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bone(0, 1, 0, 9);
    bone.setColorAt(0, QColor(0xff, 0xfd, 0xf6));
    bone.setColorAt(1, QColor(0xd8, 0xd0, 0xbc));
    p.setPen(QPen(theme.outline, 1));
    p.setBrush(bone);
    // The corner radius is half the 7 px height, so the ends are fully rounded.
    p.drawRoundedRect(QRectF(0.5, 1.5, 63, 7), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    if (riichi) {
        p.setBrush(QColor(0xc8, 0x1e, 0x28));
        p.drawEllipse(QPointF(32, 5), 2.6, 2.6);
    } else {
        p.setBrush(QColor(0x20, 0x20, 0x20));
        // The dots sit at x 20, 28, 36 and 44, in rows 3.7 and 6.3. The eight are centred on x 32,
        // like the riichi dot.
        for (int i = 0; i < 4; ++i) {
            for (qreal y : { 3.7, 6.3 })
                p.drawEllipse(QPointF(20 + i * 8, y), 1.1, 1.1);
        }
    }
    return image;
}

// Nine-patch with borders top 11, right 8, bottom 11, left 12; open in the middle so the
// dialog's own background shows through.
QImage dialogFrame(const Theme& theme)
{
    constexpr int size = 48;
    QImage image = transparentCanvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0.5, 0.5, size - 1, size - 1);
    // The hole is 28 x 26 (48 - 12 - 8 and 48 - 11 - 11), so it matches the nine-patch borders
    // exactly.
    const QRectF inner(12, 11, size - 12 - 8, size - 11 - 11);
    QPainterPath ring;
    ring.addRoundedRect(outer, 7, 7);
    QPainterPath hole;
    hole.addRect(inner);
    p.setPen(QPen(theme.outline, 1));
    p.setBrush(theme.metalBody);
    p.drawPath(ring.subtracted(hole));
    // Light on the outer top and left, shadow on the outer bottom and right, a groove inside.
    p.setPen(QPen(withAlpha(theme.metalLight, 220), 1.5));
    p.drawLine(QPointF(6, 2), QPointF(size - 6, 2));
    p.drawLine(QPointF(2, 6), QPointF(2, size - 6));
    p.setPen(QPen(withAlpha(theme.metalShadow, 230), 1.5));
    p.drawLine(QPointF(6, size - 2), QPointF(size - 6, size - 2));
    p.drawLine(QPointF(size - 2, 6), QPointF(size - 2, size - 6));
    p.setPen(QPen(withAlpha(theme.metalShadow, 200), 1));
    p.setBrush(Qt::NoBrush);
    // A groove 4 px outside the hole, then a dark edge straddling the hole's border by 0.75.
    p.drawRect(inner.adjusted(-4, -4, 4, 4));
    p.setPen(QPen(theme.outline, 1.5));
    p.drawRect(inner.adjusted(-0.75, -0.75, 0.75, 0.75));
    return image;
}

// Title bar: shaded top to bottom only, so it stretches to any width.
QImage dialogTitleBar(const Theme& theme)
{
    QImage image = transparentCanvas(64, 28);
    QPainter p(&image);
    QLinearGradient band(0, 0, 0, 28);
    band.setColorAt(0, theme.woodLight);
    band.setColorAt(0.5, theme.woodMid);
    band.setColorAt(1, theme.woodDark);
    // Every column is identical, so the bar can stretch sideways. The last rows are a 2 px brass
    // line at 25 and a 1 px outline at 27.
    p.fillRect(QRect(0, 0, 64, 28), band);
    p.fillRect(QRect(0, 0, 64, 1), withAlpha(theme.metalLight, 120));
    p.fillRect(QRect(0, 25, 64, 2), theme.metalBody);
    p.fillRect(QRect(0, 27, 64, 1), theme.outline);
    return image;
}

}

void generatePanels(ArtOutput& out, const Theme& theme)
{
    const QString& b = theme.bundle;
    out.save(b, QStringLiteral("score_dialog.png"), scoreDialog(theme));
    const std::array<QString, 4> tabNames { QStringLiteral("winning"), QStringLiteral("2nd"), QStringLiteral("3rd"),
        QStringLiteral("4th") };
    // Each hand tab image lights the tab at its own index, from winning to 4th.
    for (int tab = 0; tab < 4; ++tab)
        out.save(b, QStringLiteral("score_dialog_%1_hand_tab.png").arg(tabNames[tab]), handTabs(theme, tab));
    out.save(b, QStringLiteral("sb-hilight.png"), sideBarHighlight(theme));
    out.save(b, QStringLiteral("sb-winds.png"), windStrip(theme, false));
    out.save(b, QStringLiteral("sb-winds-hilight.png"), windStrip(theme, true));
    out.save(b, QStringLiteral("score-column.png"), scoreColumn(theme, false));
    out.save(b, QStringLiteral("score-column-right.png"), scoreColumn(theme, true));
    out.save(b, QStringLiteral("round-score-board.png"), roundScoreBoard(theme));
    // The two separators differ only in height (6 and 4). Only the rule line gets the diamond.
    out.save(b, QStringLiteral("meld-choice-separator.png"), ruleLine(theme, 225, 6, false));
    out.save(b, QStringLiteral("meld-button-separator.png"), ruleLine(theme, 225, 4, false));
    out.save(b, QStringLiteral("rule-line.png"), ruleLine(theme, 360, 9, true));
    out.save(b, QStringLiteral("sb-riichi-stick.png"), pointStick(theme, true));
    out.save(b, QStringLiteral("sb-counter-stick.png"), pointStick(theme, false));
    out.save(b, QStringLiteral("dialog-frame.png"), dialogFrame(theme));
    out.save(b, QStringLiteral("dialog-titlebar.png"), dialogTitleBar(theme));
}

}
