/*
 * Writes a second, finer-grained tile art set whose every colour is computed from an index, so
 * tests can predict any probed pixel. backgroundElements() fixes the element order that both
 * backgroundSvg() and the colour functions key on. atlasCells() plays the same role for the atlas,
 * and faceId() and tileColour() for the 42 faces. make() writes all six files, returning an Art of
 * their paths whose sources() picks the combination a test wants. The other helpers let QTest
 * print tile types and compare colours within a tolerance.
 */
#pragma once

// Tile art made by the test itself, so every picture has a known colour: one flat colour per SVG
// element part and per atlas rectangle, faces with one marked corner, a face strip whose cells
// carry a marked corner and a separating column. Written into a folder of the test's own.

#include "scene/TileImages.h"

#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// Readable values in failed comparisons.
inline char* toString(const TileSize& s)
{
    // QTest calls these overloads to print both sides of a failed QCOMPARE, and frees the qstrdup
    // copy itself.
    return qstrdup(QStringLiteral("TileSize(%1, %2, %3)").arg(s.width).arg(s.height).arg(s.depth).toUtf8().constData());
}

inline char* toString(const TileScale& s)
{
    return qstrdup(QStringLiteral("TileScale(%1, %2, %3)").arg(s.x).arg(s.y).arg(s.z).toUtf8().constData());
}

// Reuses the QDebug streaming operator for ShadowGeometry, so the printed text matches debug
// output.
inline char* toString(const ShadowGeometry& s)
{
    QString text;
    QDebug(&text) << s;
    return qstrdup(text.toUtf8().constData());
}

namespace tileart {

// Indexed by orientation 0 to 3.
inline const QStringList suffixes = { "Bottom", "Right", "Top", "Left" };

// The element ids of an SVG background, each with the proportions (w, h, d) of its face and
// body; a depth of 0 marks an element drawn whole.
struct BackgroundElement {
    QString id;
    TileSize proportions;
};

// The order fixes each id's index: hand 0, handHighlight 1, then six per orientation starting at
// 2, then the two turned ids at 26 and 27. For example, wallDoubleRight is 2 + 6 + 2 = 10.
inline std::vector<BackgroundElement> backgroundElements()
{
    std::vector<BackgroundElement> elements;
    elements.push_back({ "hand", { 192, 309, 0 } });
    elements.push_back({ "handHighlight", { 192, 309, 0 } });
    for (int o = 0; o < 4; ++o) {
        const QString s = suffixes[o];
        // Even orientations (bottom, top) are upright; odd ones swap the face's width and height.
        const bool upright = o % 2 == 0;
        const int w = upright ? 192 : 220;
        const int h = upright ? 220 : 192;
        elements.push_back({ "declared" + s, { w, h, 69 } });
        elements.push_back({ "wallSingle" + s, { w, h, 69 } });
        // Depth grows by 69 per layer: single 69, double 138, triple 207.
        elements.push_back({ "wallDouble" + s, { w, h, 138 } });
        elements.push_back({ "wallTriple" + s, { w, h, 207 } });
        elements.push_back({ "wallDora" + s, { w, h, 138 } });
        // Depth 0, so backgroundSvg draws the hidden elements as a single face-coloured rectangle.
        elements.push_back({ "hidden" + s, { upright ? 198 : 148, upright ? 140 : 272, 0 } });
    }
    // The turned tiles are split as upright ones: the face takes 220 / 289 of the height.
    elements.push_back({ "declaredBottomTurned", { 220, 220, 69 } });
    elements.push_back({ "declaredTopTurned", { 220, 220, 69 } });
    return elements;
}

// Rebuilds the element list and searches it linearly on each call. An unknown id gives -1.
inline int backgroundIndex(const QString& id)
{
    const auto elements = backgroundElements();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].id == id)
            return int(i);
    return -1;
}

// The face part of an element, or the whole of an unsplit one. The hand is partly transparent.
inline QColor faceColour(const QString& id)
{
    const int i = backgroundIndex(id);
    // Only the hand is translucent, with alpha 153.
    if (id == "hand")
        return QColor(200, 120, 40, 153);
    // Red steps by 7 per index: wallDoubleRight (index 10) gives (90, 40, 200), and the last
    // index, 27, gives red 209.
    return QColor(20 + i * 7, 40, 200);
}

inline QColor edgeColour(const QString& id)
{
    // Uses the same red as the face with green and blue swapped, so a face and its edge never
    // match.
    return QColor(20 + backgroundIndex(id) * 7, 200, 40);
}

inline QColor tileColour(int t)
{
    // Green steps by 5 per tile, from 20 for tile 0 to 225 for tile 41, so each face has its own
    // colour.
    return QColor(100, 20 + t * 5, 60);
}

inline const QColor markColour(250, 0, 250);

// The atlas rectangles, each listed once, and which (orientation, kind) cuts it. Index 26 and
// 27 are the hand pictures.
struct AtlasCell {
    QRect rect;
    // Empty for the two hand cells; two pairs mean one rectangle serves both uses.
    std::vector<std::pair<int, int>> uses;
};

// Lists 27 cells, indices 0 to 26.
inline std::vector<AtlasCell> atlasCells()
{
    return {
        { { 0, 40, 29, 43 }, { { 0, 0 }, { 1, 2 } } },
        { { 0, 5, 40, 34 }, { { 1, 0 } } },
        { { 60, 40, 29, 43 }, { { 2, 0 }, { 3, 2 } } },
        { { 224, 90, 40, 34 }, { { 3, 0 }, { 2, 2 } } },
        { { 208, 40, 29, 44 }, { { 0, 1 }, { 0, 5 } } },
        { { 183, 90, 40, 33 }, { { 1, 1 }, { 1, 5 } } },
        { { 148, 40, 29, 44 }, { { 2, 1 }, { 2, 5 } } },
        { { 259, 6, 40, 33 }, { { 3, 1 }, { 3, 5 } } },
        { { 41, 5, 40, 34 }, { { 0, 2 } } },
        { { 268, 40, 27, 26 }, { { 0, 4 } } },
        { { 109, 0, 26, 39 }, { { 1, 4 } } },
        { { 90, 40, 27, 26 }, { { 2, 4 } } },
        { { 82, 0, 26, 39 }, { { 3, 4 } } },
        { { 178, 40, 29, 49 }, { { 0, 6 } } },
        { { 142, 90, 40, 38 }, { { 1, 6 } } },
        { { 118, 40, 29, 49 }, { { 2, 6 } } },
        { { 218, 1, 40, 38 }, { { 3, 6 } } },
        { { 112, 90, 29, 54 }, { { 0, 7 } } },
        { { 71, 90, 40, 43 }, { { 1, 7 } } },
        { { 41, 90, 29, 54 }, { { 2, 7 } } },
        { { 0, 90, 40, 43 }, { { 3, 7 } } },
        { { 41, 145, 29, 49 }, { { 0, 9 } } },
        { { 224, 164, 40, 38 }, { { 1, 9 } } },
        { { 71, 145, 29, 49 }, { { 2, 9 } } },
        { { 265, 164, 40, 38 }, { { 3, 9 } } },
        { { 30, 40, 29, 45 }, {} },
        { { 238, 40, 29, 45 }, {} },
    };
}

// The last two cells, with no uses, are the plain hand (25) and the highlighted hand (26).
inline constexpr int atlasHandCell = 25;
inline constexpr int atlasHandHighlightedCell = 26;

inline QColor atlasColour(int cell)
{
    // Red rises by 9 per cell, up to 244 at cell 26. Only the plain hand cell is translucent, with
    // alpha 201.
    if (cell == atlasHandCell)
        return QColor(10 + cell * 9, 120, 30, 201);
    return QColor(10 + cell * 9, 120, 30 + cell * 3);
}

inline const QRect highlightRects[4] = { { 43, 1, 29, 43 }, { 1, 1, 40, 34 }, { 74, 1, 29, 43 }, { 105, 1, 40, 34 } };

inline QColor highlightColour(int o)
{
    // Four half-transparent colours, one per orientation. o must lie in 0 to 3.
    static const QColor colours[4]
        = { QColor(255, 0, 0, 128), QColor(0, 0, 255, 128), QColor(0, 255, 0, 128), QColor(255, 255, 0, 128) };
    return colours[o];
}

// Fills the separating column of the gapped strip, a colour no tile uses.
inline const QColor stripGapColour(0, 255, 255);

// Tiles 0 to 26 are three suits of nine: t = 13 gives suits[1] with number 13 % 9 + 1 = 5. Tiles
// 27 to 41 take the honour list in order.
inline QString faceId(int t)
{
    static const QStringList honours
        = { "east_wind", "south_wind", "west_wind", "north_wind", "green_dragon", "red_dragon", "white_dragon",
              "plum_blossom", "orchid", "chrysanthemum", "bamboo", "spring", "summer", "autumn", "winter" };
    static const char* const suits[3] = { "bamboo", "character", "circle" };
    if (t < 27)
        return QStringLiteral("%1_%2").arg(QLatin1String(suits[t / 9])).arg(t % 9 + 1);
    return honours[t - 27];
}

// The tile whose face carries fine stripes, for sharpness probes.
inline constexpr int stripedTile = 41;

// HexRgb drops the alpha, so opacity travels separately in fill-opacity: the hand's 153 becomes
// 0.6.
inline QString svgRect(double x, double y, double w, double h, const QColor& c)
{
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" fill-opacity=\"%6\"/>")
        .arg(x)
        .arg(y)
        .arg(w)
        .arg(h)
        .arg(c.name(QColor::HexRgb))
        .arg(c.alphaF());
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // False if the file cannot be opened or fewer bytes are written than given.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Art {
    QString svgBackground;
    QString bitmapBackground;
    QString svgForeground;
    QString strip; // 1134 wide: step 27
    QString gappedStrip; // 1176 wide: step 28, a separating column after each cell
    QString highlight;

    // gapped only matters when svgForeground is false; the highlight sheet is always included.
    TileSources sources(bool svgBackground, bool svgForeground, bool gapped = false) const
    {
        return { svgBackground ? this->svgBackground : bitmapBackground,
            svgForeground ? this->svgForeground : (gapped ? gappedStrip : strip), highlight };
    }
};

inline QByteArray backgroundSvg()
{
    // Elements are stacked downward with 10 units between them. For example, hand takes 309 + 0 +
    // 10, so handHighlight starts at 319, and the final top is the sheet height.
    QString body;
    double top = 0;
    for (const auto& [id, p] : backgroundElements()) {
        body += QStringLiteral("<g id=\"%1\">").arg(id);
        if (p.depth == 0) {
            body += svgRect(0, top, p.width, p.height, faceColour(id));
        } else {
            body += svgRect(0, top, p.width, p.height, faceColour(id));
            // The edge, or body, sits directly under the face, taking the element's depth.
            body += svgRect(0, top + p.height, p.width, p.depth, edgeColour(id));
        }
        body += QStringLiteral("</g>");
        top += p.height + p.depth + 10;
    }
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"%1\">%2</svg>")
        .arg(top)
        .arg(body)
        .toUtf8();
}

inline QByteArray foregroundSvg()
{
    QString body;
    // Each face gets a 240-unit band, so the sheet is 42 * 240 = 10080 high.
    for (int t = 0; t < 42; ++t) {
        const double top = t * 240;
        body += QStringLiteral("<g id=\"%1\">").arg(faceId(t));
        body += svgRect(0, top, 192, 220, tileColour(t));
        // Eight black stripes, 12 wide, on every second 12-unit column from x 0 to 168, inside the
        // 192-wide face.
        if (t == stripedTile)
            for (int i = 0; i < 16; i += 2)
                body += svgRect(i * 12, top, 12, 220, QColor(0, 0, 0));
        // Drawn last, so the 48 by 55 mark (a quarter of each side) also covers the stripes.
        body += svgRect(0, top, 48, 55, markColour);
        body += QStringLiteral("</g>");
    }
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"%1\">%2</svg>")
        .arg(42 * 240)
        .arg(body)
        .toUtf8();
}

inline QImage atlasImage()
{
    // 305 by 202 is exactly the extent of the furthest cells, {265, 164, 40, 38} among them.
    QImage atlas(305, 202, QImage::Format_ARGB32);
    atlas.fill(Qt::transparent);
    const auto cells = atlasCells();
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (int y = cells[i].rect.top(); y <= cells[i].rect.bottom(); ++y)
            for (int x = cells[i].rect.left(); x <= cells[i].rect.right(); ++x)
                atlas.setPixelColor(x, y, atlasColour(int(i)));
    return atlas;
}

inline QImage stripImage(int step)
{
    // Forty-two cells, each 27 wide and 42 high, carry a 3 by 3 mark at their top left. Columns 27
    // up to step - 1 get the gap colour: none at step 27, one at step 28.
    QImage strip(42 * step, 42, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    for (int t = 0; t < 42; ++t)
        for (int y = 0; y < 42; ++y) {
            for (int x = 0; x < 27; ++x)
                strip.setPixelColor(t * step + x, y, x < 3 && y < 3 ? markColour : tileColour(t));
            for (int x = 27; x < step; ++x)
                strip.setPixelColor(t * step + x, y, stripGapColour);
        }
    return strip;
}

inline QImage highlightImage()
{
    // 145 by 44 matches the furthest highlight rectangle edges: x 105 + 40 and y 1 + 43.
    QImage sheet(145, 44, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int o = 0; o < 4; ++o)
        for (int y = highlightRects[o].top(); y <= highlightRects[o].bottom(); ++y)
            for (int x = highlightRects[o].left(); x <= highlightRects[o].right(); ++x)
                sheet.setPixelColor(x, y, highlightColour(o));
    return sheet;
}

// Writes the art into folder; empty paths on failure.
inline Art make(const QString& folder)
{
    Art art;
    const QDir dir(folder);
    // If the folder cannot be made, every path stays empty.
    if (!dir.mkpath(QStringLiteral(".")))
        return art;
    art.svgBackground = dir.filePath("blank.svg");
    art.bitmapBackground = dir.filePath("blank.png");
    art.svgForeground = dir.filePath("faces.svg");
    art.strip = dir.filePath("faces.png");
    art.gappedStrip = dir.filePath("faces-gapped.png");
    art.highlight = dir.filePath("highlights.png");
    // Any failed write discards the paths already set, so a caller only needs to test one path for
    // emptiness.
    if (!writeFile(art.svgBackground, backgroundSvg()) || !writeFile(art.svgForeground, foregroundSvg())
        || !atlasImage().save(art.bitmapBackground) || !stripImage(27).save(art.strip)
        || !stripImage(28).save(art.gappedStrip) || !highlightImage().save(art.highlight))
        return {};
    return art;
}

// Writes the art into the folder "art" of a test's temporary folder; empty paths when the
// folder is missing or a file could not be written.
inline Art make(const QTemporaryDir& dir)
{
    // An invalid temporary folder yields an Art with empty paths, without touching the disk.
    return dir.isValid() ? make(dir.filePath(QStringLiteral("art"))) : Art {};
}

// The colour at a pixel, unpremultiplied.
inline QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).toRgb();
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    // Every channel, alpha included, must be within tolerance: (100, 20, 60) and (102, 19, 60)
    // pass at 2 but fail at 1.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

}
