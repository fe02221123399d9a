/*
 * Turns text into font outlines normalised to an em of 1 and caches them, so lettering can be
 * stored as paths. letteringFont fixes the face and settings that every outline shares.
 * glyphOutline takes, centres and scales an outline once per face and text. glyphAt and
 * glyphFitted place that cached outline in drawing units. letteringAvailable probes the fonts
 * through the same path before any art relies on them.
 */
#include "Glyphs.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QTransform>

#include <algorithm>

namespace artgen {

namespace {

// glyphOutline divides by this value, so ink 180 pixels wide becomes 0.9 em.
constexpr int emPixels = 200; // outlines are taken at this size, then normalised to em 1

QFont letteringFont(Lettering lettering)
{
    QFont font;
    switch (lettering) {
    case Lettering::Serif:
        font.setFamily(QStringLiteral("Noto Serif CJK TC"));
        break;
    case Lettering::Sans:
        font.setFamily(QStringLiteral("Noto Sans CJK TC"));
        break;
    case Lettering::Latin:
        font.setFamily(QStringLiteral("DejaVu Sans"));
        break;
    }
    font.setWeight(QFont::Bold);
    font.setPixelSize(emPixels);
    // Without merging, a character the family lacks gives no outline instead of one borrowed from
    // another font, and the empty-outline probe in letteringAvailable relies on that.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}

bool letteringAvailable(QString* problem)
{
    for (Lettering l : { Lettering::Serif, Lettering::Sans, Lettering::Latin }) {
        const QFont font = letteringFont(l);
        const QFontInfo info(font);
        // QFontInfo reports the family that was actually matched, so any other name means Qt
        // substituted one.
        if (info.family() != font.family()) {
            if (problem)
                *problem
                    = QStringLiteral("font \"%1\" is not installed (found \"%2\")").arg(font.family(), info.family());
            return false;
        }
    }
    // A family that resolves but lacks the characters would draw nothing.
    if (glyphOutline(QStringLiteral("萬"), Lettering::Serif).isEmpty()
        || glyphOutline(QStringLiteral("發"), Lettering::Sans).isEmpty()) {
        if (problem)
            *problem = QStringLiteral("the CJK fonts have no outlines for the tile characters");
        return false;
    }
    return true;
}

QPainterPath glyphOutline(const QString& text, Lettering lettering)
{
    static QHash<QString, QPainterPath> cache;
    // The key is the face number, a colon and the text, e.g. "0:萬" for Serif. The cache lasts for
    // the whole run and is never trimmed.
    const QString key = QString::number(int(lettering)) + QLatin1Char(':') + text;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;

    QPainterPath raw;
    raw.addText(QPointF(0, 0), letteringFont(lettering), text);
    const QRectF ink = raw.boundingRect();
    QTransform t;
    t.scale(1.0 / emPixels, 1.0 / emPixels);
    // QTransform applies this later translate to points first: the ink centre moves to the origin,
    // then everything shrinks by 1/200.
    t.translate(-ink.center().x(), -ink.center().y());
    QPainterPath normalised = t.map(raw);
    normalised.setFillRule(Qt::WindingFill);
    cache.insert(key, normalised);
    return normalised;
}

QPainterPath glyphAt(const QString& text, Lettering lettering, QPointF centre, double size, double sx, double sy)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    // Points map as p * size * (sx, sy) + centre, so with size 100 an ink 0.9 em wide spans 90
    // units.
    t.scale(size * sx, size * sy);
    QPainterPath p = t.map(glyphOutline(text, lettering));
    p.setFillRule(Qt::WindingFill);
    return p;
}

QPainterPath glyphFitted(const QString& text, Lettering lettering, const QRectF& box)
{
    const QRectF ink = glyphOutline(text, lettering).boundingRect();
    if (ink.isEmpty())
        return {};
    // The smaller ratio wins: box 120 x 160 with ink 0.9 x 0.95 gives min(133.3, 168.4) = 133.3,
    // so the width limits.
    const double size = std::min(box.width() / ink.width(), box.height() / ink.height());
    return glyphAt(text, lettering, box.center(), size);
}

}
