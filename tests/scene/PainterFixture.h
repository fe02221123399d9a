#pragma once

// Tiny tile art written by the test itself: every SVG element and every atlas rectangle is one
// flat colour, and every face carries a marked top-left corner, so a probed pixel says which
// picture was drawn there and which way up.

#include "scene/TileGraphics.h"
#include "scene/TileImages.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

namespace painterfixture {

// The SVG background's element ids.
QStringList backgroundIds();
// Orientation suffix of an element id: "Bottom", "Right", "Top", "Left".
QString suffix(int orientation);

class Art {
public:
    // Writes the art into folder.
    explicit Art(const QString& folder);

    // SVG background, SVG faces, bitmap highlights.
    TileSources svg() const;
    // Bitmap atlas background, SVG faces, bitmap highlights.
    TileSources atlas() const;

    std::unique_ptr<TileImages> render(const TileSources& sources, const TileScale& scale = {}, qreal ratio = 1) const;

    QColor element(const QString& id) const { return m_elements.value(id); }
    QColor atlasRect(const QRect& rect) const { return m_atlas.value(key(rect)); }
    static QColor face(int tile);
    static QColor highlight(int orientation);
    static QColor mark() { return QColor(255, 0, 255); }

private:
    static QString key(const QRect& rect);

    QString m_folder;
    QMap<QString, QColor> m_elements;
    QMap<QString, QColor> m_atlas;
};

// Tile graphics that draw every set from art's SVG design at device pixel ratio 1, caching in the
// test's own temporary folder and reading no pre-rendered sets. art must outlive them.
std::unique_ptr<TileGraphics> graphics(const Art& art);

// A transparent canvas to draw on, premultiplied ARGB like the pictures.
QImage canvas(int width = 120, int height = 120, qreal ratio = 1);
// Exact colour of a pixel (device coordinates), alpha included.
QColor at(const QImage& image, QPoint p);
// The smallest rectangle holding every pixel that is not fully transparent (device pixels).
QRect drawnRect(const QImage& image);
// Whether any pixel has exactly this opaque colour.
bool contains(const QImage& image, const QColor& colour);
// colour with a black shade of alpha a (0-255) laid over it.
QColor shaded(const QColor& colour, int alpha);
// Channel-wise distance, alpha included.
int distance(const QColor& a, const QColor& b);

}
