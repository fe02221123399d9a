#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace artgen {

struct Theme;

// Font families the interface art is lettered with. Only the rendered pixels are shipped.
QString latinFamily();
QString serifFamily();
// The CJK family for a language folder ("ja", "zh", "zh_TW"); the Latin one otherwise.
QString familyForLanguage(const QString& language);

// A font of the given pixel size with the hinting off, so outlines are the same at every size.
QFont letteringFont(const QString& family, qreal pixelSize, bool bold = true);

// The outline of one line of text, its ink box centred on `centre`.
QPainterPath centredTextPath(const QString& text, const QFont& font, QPointF centre);

// The largest pixel size, at most maxPixelSize, at which the text's ink fits into box.
QFont fittedFont(const QString& family, const QString& text, QSizeF box, qreal maxPixelSize, bool bold = true);

// Fills a text outline with a vertical gradient inside a dark rim (the rim is stroked first so
// it never eats into the letters).
void paintLettering(QPainter& painter, const QPainterPath& text, const QColor& top, const QColor& bottom,
    const QColor& rim, qreal rimWidth);

// A regular star with `points` tips, the first pointing up.
QPainterPath starPath(QPointF centre, qreal outerRadius, qreal innerRadius, int points = 5);

// A brass plate: gradient body inside a dark outline, light along the top edge.
void paintBrassPlate(QPainter& painter, const QRectF& rect, qreal radius, const Theme& theme);

// Colour with a replaced alpha.
QColor withAlpha(QColor colour, int alpha);

}
