#pragma once

#include "scene/TileImages.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>

class PictureBlock;

// The geometry of one rendered set, in logical pixels: what every tile size, image place and
// picture is for a background kind at a scale. Rendering takes its sizes from here and the
// cache check compares against it, so the two cannot drift.
struct TileLayout {
    template <typename T> using PerKind = std::array<std::array<T, TileImages::Kinds>, TileImages::Orientations>;

    PerKind<TileSize> sizes;
    PerKind<QRectF> places;
    // An empty size means the pose has no body picture (kind 3, whose pictures are the hand's,
    // and kind 8).
    PerKind<QSize> bodies;
    QSize hand;
    std::array<QSize, TileImages::Orientations> faces;
    QSize handFace;
    std::array<QSize, TileImages::Orientations> highlights;
};

// Fills a TileImages from a design's sources. Every call makes its own SVG renderers and works on
// QImage only, so it runs on any thread.
class TileRenderer {
public:
    // Changes whenever the same sources and scale would give other pictures; cache folders are
    // named by it, so sets drawn by an older renderer are never read.
    static constexpr int Version = 2;

    // Scales outside this range are replaced (non-finite or non-positive by the smallest game
    // scale, larger ones by the largest); tiny positive scales stay and give one-pixel pictures.
    static constexpr double MinGameScale = 1.0 / 32;
    static constexpr double MaxScale = 8.0;
    static constexpr qreal MaxDevicePixelRatio = 4.0;
    // No logical side of any picture exceeds this.
    static constexpr int MaxLogicalSide = 2048;

    static bool isSvg(const QString& path);
    static TileScale sanitizedScale(const TileScale& scale);
    static qreal sanitizedRatio(qreal devicePixelRatio);
    static bool isValidScale(const TileScale& scale);

    // The scale component a kind follows: x the wall (5-9), z the hand (3), y the rest.
    static double componentFor(const TileScale& scale, int kind);

    // Arithmetic only: no source is opened.
    static TileLayout layout(bool svgBackground, const TileScale& scale);
    // The pixel size a picture of this logical size has at this ratio.
    static QSize pixelSize(QSize logical, qreal devicePixelRatio);
    // The bytes all pictures of a set of this layout take in one block.
    static qsizetype pictureBytes(const TileLayout& layout, qreal devicePixelRatio);
    // The logical size a picture of this set stands for.
    static QSize logicalSize(const QImage& image, qreal devicePixelRatio);
    // Positive logical sides, at least 1 and at most MaxLogicalSide.
    static int clampSide(double side);

    // The face element id of a tile code: "bamboo_1", "east_wind", ...
    static QString faceElementId(int tile);

    // Renders the whole set for images' scale and ratio, which must be set already.
    static void render(TileImages& images, const TileSources& sources);

private:
    static void renderSvgBackground(
        TileImages& images, const QString& source, const TileLayout& layout, PictureBlock& block);
    static void renderBitmapBackground(
        TileImages& images, const QString& source, const TileLayout& layout, PictureBlock& block);
    static void renderSvgFaces(
        TileImages& images, const QString& source, const TileLayout& layout, PictureBlock& block);
    static void renderBitmapFaces(
        TileImages& images, const QString& source, const TileLayout& layout, PictureBlock& block);
    static void renderHighlights(
        TileImages& images, const QString& source, const TileLayout& layout, PictureBlock& block);
};
