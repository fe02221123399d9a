// The start-up splash (partner bundle) and the main window's logo (default bundle). The splash
// keeps a dark band along its bottom: the start-up messages are printed into its last 48 rows.

#include "ArtOutput.h"
#include "Generators.h"
#include "Paint.h"
#include "Themes.h"
#include "UiPaint.h"
#include "ui/RawImage.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <array>

namespace artgen {

namespace {

// The splash is 480 x 300, and the message band is its bottom 56 rows, so the band starts at row
// 244. The brass rule and dark line drawn above it take rows 241 to 243.
constexpr int splashWidth = 480;
constexpr int splashHeight = 300;
constexpr int messageBand = 56;

// Each face picks one branch of the switch in paintTile. The last three are each drawn as a single
// glyph; the first two are built from circles and rounded bars.
enum class Face { Dots, Sticks, East, Red, Green };

// An upright tile seen from the front, with a coloured back showing along the bottom edge.
void paintTile(QPainter& p, const Theme& theme, const QRectF& rect, Face face)
{
    // The save and restore keep the antialiasing, pen and brush set here from leaking into the
    // caller, which has its own translation and rotation in force.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The corner radius scales with the tile: a 44-wide tile gets about 6.2, and the same radius
    // is reused for the front.
    const qreal r = rect.width() * 0.14;
    p.setPen(QPen(theme.outline, 1.2));
    p.setBrush(QColor(0x2f, 0x6b, 0x4a));
    p.drawRoundedRect(rect, r, r);
    // The green back is drawn over the whole rect first. The ivory front then stops 12 per cent
    // short of the bottom, so a 64-high tile keeps a band of about 7.7 pixels of green visible.
    const QRectF front = rect.adjusted(0, 0, 0, -rect.height() * 0.12);
    QLinearGradient ivory(0, front.top(), 0, front.bottom());
    ivory.setColorAt(0, QColor(0xff, 0xfb, 0xef));
    ivory.setColorAt(1, QColor(0xe6, 0xdc, 0xc4));
    p.setBrush(ivory);
    p.drawRoundedRect(front, r, r);

    const QPointF c = front.center();
    // All face geometry is measured in u, a tenth of the front's width. For a 44-wide tile u is
    // 4.4, so neighbouring dots sit 11.4 across and 15.8 down from one another, each 8.4 in radius
    // with a 3.5 cream centre.
    const qreal u = front.width() / 10;
    p.setPen(Qt::NoPen);
    switch (face) {
    case Face::Dots: {
        const std::array<QColor, 3> colours { QColor(0x2a, 0x5e, 0xa8), QColor(0xc0, 0x2a, 0x2a),
            QColor(0x2a, 0x7a, 0x3e) };
        for (int i = -1; i <= 1; ++i) {
            const QPointF dot = c + QPointF(i * 2.6 * u, i * 3.6 * u);
            p.setBrush(colours[std::size_t(i + 1)]);
            p.drawEllipse(dot, 1.9 * u, 1.9 * u);
            p.setBrush(QColor(0xff, 0xfb, 0xef));
            p.drawEllipse(dot, 0.8 * u, 0.8 * u);
        }
        break;
    }
    case Face::Sticks:
        for (int i : { -1, 1 }) {
            // Two sticks are centred 1.8u either side of the middle. Each is 1.8u wide and 10u
            // tall, leaving a 1.8u gap between them, and a pale band 0.6u high crosses each on the
            // centre line.
            const QRectF stick(c.x() + i * 1.8 * u - 0.9 * u, c.y() - 5 * u, 1.8 * u, 10 * u);
            p.setBrush(QColor(0x2a, 0x7a, 0x3e));
            p.drawRoundedRect(stick, 0.9 * u, 0.9 * u);
            p.setBrush(QColor(0xd8, 0xee, 0xd0));
            p.drawRect(QRectF(stick.left(), c.y() - 0.3 * u, stick.width(), 0.6 * u));
        }
        break;
    case Face::East:
    case Face::Red:
    case Face::Green: {
        const QString glyph = face == Face::East ? QStringLiteral("東")
            : face == Face::Red                  ? QStringLiteral("中")
                                                 : QStringLiteral("發");
        const QColor ink = face == Face::East ? QColor(0x22, 0x22, 0x2a)
            : face == Face::Red               ? QColor(0xc0, 0x22, 0x22)
                                              : QColor(0x1f, 0x74, 0x3a);
        // The glyph is fitted into 72 per cent of the front's width and 66 per cent of its height,
        // so it keeps a margin on every side.
        const QFont font = fittedFont(
            familyForLanguage(QStringLiteral("ja")), glyph, QSizeF(front.width() * 0.72, front.height() * 0.66), 200);
        p.setBrush(ink);
        p.drawPath(centredTextPath(glyph, font, c));
        break;
    }
    }
    p.restore();
}

QImage splash(const Theme& theme)
{
    // The radial fill below covers every pixel, so this opaque canvas needs no clearing first.
    QImage image(splashWidth, splashHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The light centre sits at (240, 110), above the middle, with a radius of 336, so the darkest
    // wood reaches the corners.
    QRadialGradient back(splashWidth / 2.0, 110, splashWidth * 0.7);
    back.setColorAt(0, theme.woodLight);
    back.setColorAt(0.55, theme.woodMid);
    back.setColorAt(1, theme.woodDark);
    p.fillRect(image.rect(), back);

    // A fan of five tiles.
    const std::array<Face, 5> faces { Face::Dots, Face::Sticks, Face::East, Face::Red, Face::Green };
    for (int i = 0; i < 5; ++i) {
        p.save();
        // Every tile turns about the same point (240, 250), low in the picture, by -28, -14, 0, 14
        // and 28 degrees. The rect lies 158 to 222 pixels above that point, so the upright middle
        // tile spans rows 28 to 92 and the others fan out from it.
        p.translate(splashWidth / 2.0, 250);
        p.rotate((i - 2) * 14.0);
        paintTile(p, theme, QRectF(-22, -222, 44, 64), faces[std::size_t(i)]);
        p.restore();
    }

    const QPainterPath name = centredTextPath(
        QStringLiteral("Ferrowick"), letteringFont(serifFamily(), 44), QPointF(splashWidth / 2.0, 152));
    paintLettering(p, name, theme.metalLight, theme.metalBody, theme.outline, 2.5);
    const QPainterPath game = centredTextPath(
        QStringLiteral("M A H J O N G"), letteringFont(latinFamily(), 17), QPointF(splashWidth / 2.0, 196));
    paintLettering(p, game, QColor(0xff, 0xf4, 0xbd), theme.metalLight, theme.outline, 1.5);

    // The message band: dark, set off by a brass rule.
    const int bandTop = splashHeight - messageBand;
    p.fillRect(QRect(0, bandTop, splashWidth, messageBand), mix(theme.outline, theme.woodDark, 0.4));
    p.fillRect(QRect(0, bandTop - 3, splashWidth, 2), theme.metalBody);
    p.fillRect(QRect(0, bandTop - 1, splashWidth, 1), theme.outline);
    p.setPen(QPen(theme.metalShadow, 1));
    p.setBrush(Qt::NoBrush);
    // The one-pixel frame sits on the half-pixel line so it stays sharp, and it is drawn last so
    // it also runs over the band.
    p.drawRect(QRectF(0.5, 0.5, splashWidth - 1, splashHeight - 1));
    return image;
}

QImage logo(const Theme& theme)
{
    QImage image = transparentCanvas(236, 72);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    // The tile turns about (28, 37) by -8 degrees. Its 40 x 58 rect is centred there to within a
    // pixel, so it tilts in place at the left end.
    p.translate(28, 37);
    p.rotate(-8);
    paintTile(p, theme, QRectF(-20, -30, 40, 58), Face::Red);
    p.restore();
    const QPainterPath maker
        = centredTextPath(QStringLiteral("QUILLORNA"), letteringFont(latinFamily(), 13), QPointF(56 + 88, 17));
    paintLettering(p, maker, theme.metalLight, theme.metalBody, theme.outline, 1.2);
    const QPainterPath game
        = centredTextPath(QStringLiteral("Mahjong"), letteringFont(serifFamily(), 36), QPointF(56 + 88, 46));
    paintLettering(p, game, QColor(0xff, 0xf4, 0xbd), theme.metalBody, theme.outline, 2);
    return image;
}

}

void generateSplash(ArtOutput& out, const Theme& theme)
{
    // The picture is rendered once, and both outputs below are made from this one image.
    const QImage picture = splash(theme);
    out.save(theme.bundle, QStringLiteral("splash.png"), picture);
    // The same pixels, for the program to show with no decoding before anything else is up.
    out.saveFile(theme.bundle, QStringLiteral("splash.px"), mj::encodeRawImage(picture));
}

void generateLogo(ArtOutput& out, const Theme& theme)
{
    out.save(theme.bundle, QStringLiteral("logo.png"), logo(theme));
}

}
