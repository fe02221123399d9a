#pragma once

// The tile and table-scene art shared by the generator's tile files and the contact sheet.

#include "Drawing.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace artgen {

struct Theme;

namespace tileart {

// The element ids of the 42 faces, in tile code order.
QStringList faceIds();

// Every face is designed in this rectangle (the unforeshortened face of a blank).
inline QRectF faceBounds()
{
    return { 0, 0, 192, 220 };
}

enum class FaceDesign { Numbered, HalfMarked, NoMarks, Simple, Rustic };

// One face, transparent around the glyph, in faceBounds() coordinates.
Drawing faceDrawing(FaceDesign design, int tile);

// The four SVG face sets and the bitmap strip (42 cells of 27 x 42, step 28).
QByteArray faceSvg(FaceDesign design);
QImage faceStrip();
constexpr int stripStep = 28;
constexpr int stripCellWidth = 27;
constexpr int stripHeight = 42;

// The backgrounds, in the order of the design list.
enum class BlankDesign { Bamboo, Green1, Red, Green2, DarkWood };

// The 28 element ids of an SVG background with the rectangle each is designed in.
struct BlankElement {
    QString id;
    QRectF bounds;
};
QList<BlankElement> blankElements();

QByteArray blankSvg(BlankDesign design);
QImage blankAtlas(BlankDesign design);
QImage highlightSheet();
QImage lastTileMarker();

// The table scene.
QByteArray windIndicatorsSvg();
QByteArray riichiStickSvg();
QByteArray gameBackgroundSvg(const Theme& theme);
QImage gameBackgroundPattern(const Theme& theme);

// File names in the bundle, as the client's design lists name them.
QString blankFileName(BlankDesign design);
QString faceFileName(FaceDesign design);

}
}
