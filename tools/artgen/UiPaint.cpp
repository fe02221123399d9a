/*
 * Font and painting helpers for interface art. Every family lookup goes through checkedFamily,
 * which warns on stderr the first time a family is missing. letteringFont builds an unhinted font
 * at a whole pixel size. centredTextPath and fittedFont centre and size text by one rule, in which
 * Latin descenders only partly count. paintLettering, paintBrassPlate, starPath and withAlpha
 * shape or paint the results.
 */
#include "UiPaint.h"

#include "Themes.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace artgen {

namespace {

// Says once per family when it is missing: Qt then substitutes, and the pictures change.
QString checkedFamily(const QString& family)
{
    // Families already warned about are kept for the whole run, so each missing one is reported
    // once. The name is returned unchanged either way.
    static QStringList reported;
    if (!QFontDatabase::families().contains(family) && !reported.contains(family)) {
        reported.append(family);
        std::fprintf(stderr, "mj_artgen: font family \"%s\" is not installed; lettering uses a substitute\n",
            qPrintable(family));
    }
    return family;
}

}

QString latinFamily()
{
    return checkedFamily(QStringLiteral("DejaVu Sans"));
}

QString serifFamily()
{
    return checkedFamily(QStringLiteral("DejaVu Serif"));
}

QString familyForLanguage(const QString& language)
{
    if (language == u"ja")
        return checkedFamily(QStringLiteral("Noto Sans CJK JP"));
    if (language == u"zh")
        return checkedFamily(QStringLiteral("Noto Sans CJK SC"));
    if (language == u"zh_TW")
        return checkedFamily(QStringLiteral("Noto Sans CJK TC"));
    // Any other code, the empty string included, falls back to the Latin family.
    return latinFamily();
}

QFont letteringFont(const QString& family, qreal pixelSize, bool bold)
{
    QFont font(family);
    // The size is rounded to whole pixels and is at least 1: 0.3 becomes 1, and 12.6 becomes 13.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

namespace {

// Latin words are centred mostly on their body: descenders count a little, so "Kong" stands
// nearly level with "Kan". Ideographs and kana fill their em box and are centred as drawn.
bool ideographic(const QString& text)
{
    // A single character at or above U+2E80, where the CJK radical blocks begin, is enough.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x2e80; });
}

qreal centreLine(const QString& text, const QRectF& ink)
{
    const qreal bottom
        = ideographic(text) ? ink.bottom() : std::min<qreal>(ink.bottom(), 0) + 0.4 * std::max<qreal>(ink.bottom(), 0);
    return (ink.top() + bottom) / 2;
}

// The height the ink needs when centred that way.
qreal centredHeight(const QString& text, const QRectF& ink)
{
    const qreal mid = centreLine(text, ink);
    // With a centre line of -31, max(39, 51) gives 102, twice the longer half.
    return 2 * std::max(mid - ink.top(), ink.bottom() - mid);
}

}

QPainterPath centredTextPath(const QString& text, const QFont& font, QPointF centre)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    // Moves the ink's horizontal centre and its centre line, not the centre of the ink box, onto
    // centre.
    path.translate(centre - QPointF(ink.center().x(), centreLine(text, ink)));
    return path;
}

namespace {

QFont fittedAt(const QString& family, const QString& text, QSizeF box, qreal maxPixelSize, bool bold, int stretch)
{
    // Outlines scale with the pixel size, so one measurement gives the size; the loop only
    // absorbs rounding to whole pixels.
    constexpr qreal probe = 100;
    auto font = [&](qreal pixelSize) {
        QFont f = letteringFont(family, pixelSize, bold);
        f.setStretch(stretch);
        return f;
    };
    QPainterPath path;
    path.addText(0, 0, font(probe), text);
    const QRectF ink = path.boundingRect();
    qreal size = maxPixelSize;
    // Example: ink 250 wide at 100 px in a box 200 wide gives 80 px, unless maxPixelSize or the
    // height limit is smaller.
    if (ink.width() > 0)
        size = std::min(size, probe * box.width() / ink.width());
    if (ink.height() > 0)
        size = std::min(size, probe * box.height() / centredHeight(text, ink));
    size = std::floor(size);
    // Steps down one pixel at a time until the text fits, and stops at 4 pixels whether or not it
    // fits.
    for (; size > 4; size -= 1) {
        QPainterPath fitted;
        fitted.addText(0, 0, font(size), text);
        const QRectF r = fitted.boundingRect();
        if (r.width() <= box.width() && centredHeight(text, r) <= box.height())
            break;
    }
    return font(size);
}

}

QFont fittedFont(const QString& family, const QString& text, QSizeF box, qreal maxPixelSize, bool bold)
{
    // Long words would shrink to a whisper; a condensed cut keeps them tall when it helps.
    const QFont regular = fittedAt(family, text, box, maxPixelSize, bold, QFont::Unstretched);
    // With maxPixelSize 40, the regular cut is kept at 34 px or more.
    if (regular.pixelSize() >= maxPixelSize * 0.85)
        return regular;
    const QFont condensed = fittedAt(family, text, box, maxPixelSize, bold, QFont::Condensed);
    // The condensed cut wins only when it is at least 2 pixels larger.
    return condensed.pixelSize() > regular.pixelSize() + 1 ? condensed : regular;
}

void paintLettering(QPainter& painter, const QPainterPath& text, const QColor& top, const QColor& bottom,
    const QColor& rim, qreal rimWidth)
{
    const QRectF ink = text.boundingRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (rimWidth > 0) {
        // The pen is twice rimWidth and centred on the outline, so rimWidth shows outside the
        // text. The gradient fill then covers the inner half.
        painter.setPen(QPen(rim, rimWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(rim);
        painter.drawPath(text);
    }
    QLinearGradient fill(0, ink.top(), 0, ink.bottom());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(text);
    painter.restore();
}

QPainterPath starPath(QPointF centre, qreal outerRadius, qreal innerRadius, int points)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const qreal radius = i % 2 == 0 ? outerRadius : innerRadius;
        // Starts straight up, since y grows downward, and steps pi / points while alternating
        // outer and inner radii: 5 points give 10 vertices 36 degrees apart.
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const QPointF p = centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

void paintBrassPlate(QPainter& painter, const QRectF& rect, qreal radius, const Theme& theme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, rect.top(), 0, rect.bottom());
    body.setColorAt(0, theme.metalLight);
    body.setColorAt(0.45, theme.metalBody);
    body.setColorAt(1, theme.metalShadow);
    painter.setPen(QPen(theme.outline, 1));
    painter.setBrush(body);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

QColor withAlpha(QColor colour, int alpha)
{
    // alpha is on the 0 to 255 scale. colour is a by-value copy, so the caller's colour is
    // unchanged.
    colour.setAlpha(alpha);
    return colour;
}

}
