#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace artgen {

// Lettering is drawn as outlines taken from fonts installed on the build machine (Noto CJK for
// the Chinese characters, DejaVu for Latin letters and digits), so the art ships paths and no
// font. All outlines of one face come out at a common size, so a short character such as 一
// keeps its true proportions instead of being blown up to fill its box.
enum class Lettering {
    Serif, // Noto Serif CJK TC, bold: the traditional tile lettering
    Sans, // Noto Sans CJK TC, bold: the plain look
    Latin, // DejaVu Sans, bold: index letters and digits
};

// True when every lettering font resolves to the installed family; otherwise `problem` says
// which font is missing (the art would silently fall back to another font).
bool letteringAvailable(QString* problem);

// The outline of `text` at em size 1 (nonzero winding), with its ink bounding box centred on
// the origin.
QPainterPath glyphOutline(const QString& text, Lettering lettering);

// The outline scaled by `size` (em units to drawing units; sx/sy stretch it) and centred on `centre`.
QPainterPath glyphAt(
    const QString& text, Lettering lettering, QPointF centre, double size, double sx = 1.0, double sy = 1.0);

// The outline scaled uniformly to fit inside `box` and centred in it.
QPainterPath glyphFitted(const QString& text, Lettering lettering, const QRectF& box);

}
