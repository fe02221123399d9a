/*
 * Builds a TileImages set from its sources: layout() first works out every tile size, body picture
 * size and image place for the scale, then render() stores that geometry and fills the pictures
 * from one PictureBlock sized up front by pictureBytes(). Bodies come from an SVG document split
 * into face and depth bands or from rectangles cut out of a bitmap atlas; faces come from SVG
 * elements or from cells of a bitmap strip. All pictures are drawn at logical size times the
 * device pixel ratio, then premultiplied and tagged with that ratio. Side seats reuse other seats'
 * turned bodies, so layout, byte count and rendering must agree on that sharing.
 */
#include "scene/TileRenderer.h"

#include "domain/Tile.h"
#include "scene/PictureBlock.h"
#include "scene/SceneLog.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

using Kinds = std::array<int, 8>;
// The kinds that have a body picture of their own.
constexpr Kinds bodyKinds = { 0, 1, 2, 4, 5, 6, 7, 9 };

// Seat suffixes of the SVG element ids, in orientation order 0-3.
const char* const suffixes[TileImages::Orientations] = { "Bottom", "Right", "Top", "Left" };
// Indexed by stack height 1-3; entry 0 is never used.
const char* const stackWords[4] = { "", "Single", "Double", "Triple" };

// Base sizes at scale 1.
constexpr TileSize svgUpright { 28, 35, 10 };
constexpr TileSize svgSideways { 38, 26, 10 };
constexpr TileSize svgHidden[TileImages::Orientations]
    = { { 28, 20, 0 }, { 21, 18, 21 }, { 28, 20, 10 }, { 21, 18, 21 } };
constexpr TileSize bitmapUpright { 28, 39, -1 };
constexpr TileSize bitmapSideways { 39, 28, -1 };
constexpr TileSize bitmapHand { 28, 39, 6 };
constexpr TileSize bitmapHidden[TileImages::Orientations]
    = { { 28, -1, -1 }, { -1, 30, -1 }, { 28, -1, -1 }, { -1, 30, -1 } };
constexpr TileSize bitmapWallUpright { 28, 38, 5 };
constexpr TileSize bitmapWallSideways { 39, 27, 5 };

// How an SVG element divides into face and body.
constexpr TileSize svgUprightProportions { 192, 220, 69 };
constexpr TileSize svgSidewaysProportions { 220, 192, 69 };

// Atlas rectangles by orientation and kind; kind 2 of orientations 1 and 3 reuse kind-0 bodies.
const QRect atlasRects[TileImages::Orientations][TileImages::Kinds] = {
    { { 0, 40, 29, 43 }, { 208, 40, 29, 44 }, { 41, 5, 40, 34 }, {}, { 268, 40, 27, 26 }, { 208, 40, 29, 44 },
        { 178, 40, 29, 49 }, { 112, 90, 29, 54 }, {}, { 41, 145, 29, 49 } },
    { { 0, 5, 40, 34 }, { 183, 90, 40, 33 }, {}, {}, { 109, 0, 26, 39 }, { 183, 90, 40, 33 }, { 142, 90, 40, 38 },
        { 71, 90, 40, 43 }, {}, { 224, 164, 40, 38 } },
    { { 60, 40, 29, 43 }, { 148, 40, 29, 44 }, { 224, 90, 40, 34 }, {}, { 90, 40, 27, 26 }, { 148, 40, 29, 44 },
        { 118, 40, 29, 49 }, { 41, 90, 29, 54 }, {}, { 71, 145, 29, 49 } },
    { { 224, 90, 40, 34 }, { 259, 6, 40, 33 }, {}, {}, { 82, 0, 26, 39 }, { 259, 6, 40, 33 }, { 218, 1, 40, 38 },
        { 0, 90, 40, 43 }, {}, { 265, 164, 40, 38 } },
};
// Both hand cells are cut at the z scale; layout() sizes the hand from atlasHand alone, so the two
// cells must have the same size.
constexpr QRect atlasHand { 30, 40, 29, 45 };
constexpr QRect atlasHandHighlighted { 238, 40, 29, 45 };

// One highlight cell per seat, cut from the highlight sheet and stretched to that seat's face-up
// face size.
const QRect highlightRects[TileImages::Orientations]
    = { { 43, 1, 29, 43 }, { 1, 1, 40, 34 }, { 74, 1, 29, 43 }, { 105, 1, 40, 34 } };

// A strip cell and the nominal face it is drawn for.
constexpr int stripCellWidth = 27;
// Each face is a fixed 27 x 42 cell taken at intervals of the strip width / 42; cells never read
// beyond this box.
constexpr int stripCellHeight = 42;
// The strip art is drawn for a 28 x 39 face; renderBitmapFaces scales from this size to the real
// face pixels.
constexpr QSizeF stripFace { 28, 39 };
// Per-seat shift, in nominal face units, applied after a cell is turned to its seat.
const QPointF stripOffsets[TileImages::Orientations] = { { 1, 0 }, { 2, -1 }, { 1, -5 }, { -4, 1 } };

// Body picture size is width x (height + depth); for example svgUpright at scale 1 gives 28 x 45.
QSize bodyOf(const TileSize& size)
{
    return { TileRenderer::clampSide(size.width), TileRenderer::clampSide(double(size.height) + size.depth) };
}

QSize faceOf(const TileSize& size)
{
    // A face covers only the upper face, so the depth is left out.
    return { TileRenderer::clampSide(size.width), TileRenderer::clampSide(size.height) };
}

QSize cutSize(const QRect& rect, double factor)
{
    // Truncates each side of an atlas cell times the scale; for example the 29 x 45 hand cell at z
    // = 1.5 gives 43 x 67.
    return { TileRenderer::clampSide(std::trunc(rect.width() * factor)),
        TileRenderer::clampSide(std::trunc(rect.height() * factor)) };
}

// A picture's place before any move: at the origin, a null rectangle for no picture.
QRectF placeOf(QSize picture)
{
    // Empty sizes give a null rectangle, which placeHandAndShadows and imageRect callers see as no
    // picture.
    return picture.isEmpty() ? QRectF() : QRectF(QPointF(0, 0), QSizeF(picture));
}

TileSize stacked(TileSize size, int height)
{
    // Only the depth grows with the stack; for example a 28 x 35 x 10 tile stacked three high
    // becomes 28 x 35 x 30, a 28 x 65 body.
    size.depth *= height;
    return size;
}

void prepare(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

// Larger files are never loaded, so their pictures stay transparent like an unreadable source.
constexpr qint64 maxSvgBytes = 32 * 1024 * 1024;

// One SVG document, opened by the thread that draws from it.
class SvgDocument {
public:
    SvgDocument(const QString& path, PictureBlock& block)
        : m_block(block)
    {
        // A source that cannot be read is an empty document: its pictures stay transparent.
        QFile file(path);
        // On a failed open or an oversized file the renderer stays empty, isValid() is false and
        // every has() call fails.
        if (file.open(QIODevice::ReadOnly) && file.size() <= maxSvgBytes)
            m_renderer.load(file.readAll());
    }

    // Every drawing method checks has() first, so a missing element gives the block's picture
    // unchanged rather than a failure.
    bool has(const QString& id) const { return m_renderer.isValid() && m_renderer.elementExists(id); }

    // The element's bounds stretched over the whole picture.
    QImage filled(const QString& id, QSize pixels)
    {
        // take() may give a null picture, which is returned as it is without drawing.
        QImage image = m_block.take(pixels);
        if (image.isNull() || !has(id))
            return image;
        QPainter painter(&image);
        prepare(painter);
        m_renderer.render(&painter, id, QRectF(QPointF(0, 0), pixels));
        return image;
    }

    // The upper part of the element (face over face and body) onto the face rows, the rest
    // onto the rows below, each stretched on its own.
    QImage split(const QString& id, const TileSize& proportions, QSize pixels, int faceRows)
    {
        QImage image = m_block.take(pixels);
        if (image.isNull() || !has(id))
            return image;
        const QRectF bounds = m_renderer.boundsOnElement(id);
        // With stacked proportions the depth grows, so a two-stack's face share is 220 / (220 +
        // 138).
        const double faceShare = double(proportions.height) / (proportions.height + proportions.depth);
        const double faceHeight = faceShare * bounds.height();
        // Keeps both bands inside the picture even if the face rows computed from the logical
        // height exceed its pixel height.
        faceRows = std::clamp(faceRows, 0, pixels.height());
        QPainter painter(&image);
        prepare(painter);
        // The face band of the element is stretched onto the top faceRows rows, independently of
        // the depth band below, so their scales may differ.
        mapped(painter, id, bounds, QRectF(bounds.x(), bounds.y(), bounds.width(), faceHeight),
            QRect(0, 0, pixels.width(), faceRows));
        mapped(painter, id, bounds,
            QRectF(bounds.x(), bounds.y() + faceHeight, bounds.width(), bounds.height() - faceHeight),
            QRect(0, faceRows, pixels.width(), pixels.height() - faceRows));
        return image;
    }

    // The element normalised to the unit square about its centre, transformed by matrix and
    // stretched over the picture.
    QImage transformed(const QString& id, const QTransform& matrix, QSize pixels)
    {
        QImage image = m_block.take(pixels);
        if (image.isNull() || !has(id))
            return image;
        const QRectF bounds = m_renderer.boundsOnElement(id);
        if (bounds.width() <= 0 || bounds.height() <= 0)
            return image;
        QPainter painter(&image);
        prepare(painter);
        // Painter transforms apply last-set first to drawing coordinates: the element is centred
        // on the origin, shrunk to the unit square, given matrix, moved to the picture centre and
        // stretched to the picture; a -90 rotation therefore turns the element about its centre
        // and still fills the picture.
        painter.scale(pixels.width(), pixels.height());
        painter.translate(0.5, 0.5);
        painter.setWorldTransform(matrix, true);
        painter.scale(1 / bounds.width(), 1 / bounds.height());
        painter.translate(-bounds.center());
        m_renderer.render(&painter, id, bounds);
        return image;
    }

private:
    // Only the part of the element inside source, stretched onto target.
    void mapped(QPainter& painter, const QString& id, const QRectF& bounds, const QRectF& source, const QRect& target)
    {
        // An empty band, for example zero face rows, is skipped rather than scaled by zero.
        if (target.isEmpty() || source.width() <= 0 || source.height() <= 0)
            return;
        painter.save();
        // The clip keeps the rest of the element, rendered in full at its own bounds, out of the
        // other band.
        painter.setClipRect(target);
        painter.translate(target.topLeft());
        painter.scale(target.width() / source.width(), target.height() / source.height());
        painter.translate(-source.topLeft());
        m_renderer.render(&painter, id, bounds);
        painter.restore();
    }

    PictureBlock& m_block;
    QSvgRenderer m_renderer;
};

QImage cut(PictureBlock& block, const QImage& sheet, const QRect& rect, QSize pixels)
{
    // A null sheet or empty target gives a null picture, so a seat or kind without a cell draws
    // nothing.
    if (sheet.isNull() || pixels.isEmpty())
        return {};
    // Cuts the rectangle, stretches it to the target pixels ignoring aspect, and passes the result
    // through the shared block.
    return block.copy(sheet.copy(rect).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}

double TileRenderer::componentFor(const TileScale& scale, int kind)
{
    // Wall kinds 5-9 use x, the hand kind 3 uses z, the table kinds use y; for example kind 9 uses
    // scale.x.
    if (kind >= 5)
        return scale.x;
    return kind == 3 ? scale.z : scale.y;
}

bool TileRenderer::isSvg(const QString& path)
{
    // Only the part after the last dot counts and the match is case sensitive, so "tiles.SVG" is
    // read as a bitmap.
    return QFileInfo(path).suffix() == QLatin1String("svg");
}

TileScale TileRenderer::sanitizedScale(const TileScale& scale)
{
    // Repairs rather than rejects: a NaN or non-positive component becomes MinGameScale, a large
    // one is capped at MaxScale, so {NaN, 2, 1e9} gives {MinGameScale, 2, MaxScale}.
    auto component = [](double c) {
        if (!std::isfinite(c) || c <= 0)
            return MinGameScale;
        return std::min(c, MaxScale);
    };
    return { component(scale.x), component(scale.y), component(scale.z) };
}

qreal TileRenderer::sanitizedRatio(qreal devicePixelRatio)
{
    // A ratio below 1 would break the exact round trip logicalSize() relies on, so it falls back
    // to 1.
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio < 1)
        return 1.0;
    return std::min(devicePixelRatio, MaxDevicePixelRatio);
}

bool TileRenderer::isValidScale(const TileScale& scale)
{
    // The checking counterpart of sanitizedScale(): the same bounds, but any bad component makes
    // the whole scale invalid.
    auto valid = [](double c) { return std::isfinite(c) && c > 0 && c <= MaxScale; };
    return valid(scale.x) && valid(scale.y) && valid(scale.z);
}

int TileRenderer::clampSide(double side)
{
    // The negated test also catches NaN; 0.4 and NaN give 1, 43.9 gives 43.
    if (!(side >= 1))
        return 1;
    if (side > MaxLogicalSide)
        return MaxLogicalSide;
    return int(side);
}

QSize TileRenderer::pixelSize(QSize logical, qreal devicePixelRatio)
{
    // An empty logical size stays empty rather than being raised to 1 x 1.
    if (logical.isEmpty())
        return {};
    // Each side is rounded and kept at least 1; for example 28 x 45 at ratio 1.5 gives 42 x 68.
    return { std::max(1, qRound(logical.width() * devicePixelRatio)),
        std::max(1, qRound(logical.height() * devicePixelRatio)) };
}

qsizetype TileRenderer::pictureBytes(const TileLayout& l, qreal devicePixelRatio)
{
    // Adds up the pixel bytes of every picture render() will take from the block, so that it can
    // be sized once.
    auto bytes
        = [devicePixelRatio](QSize logical) { return PictureBlock::bytesFor(pixelSize(logical, devicePixelRatio)); };
    // Two hand pictures plus one hand face per tile.
    qsizetype total = 2 * bytes(l.hand) + TileImages::Tiles * bytes(l.handFace);
    for (int o = 0; o < TileImages::Orientations; ++o) {
        for (int k = 0; k < TileImages::Kinds; ++k) {
            // Turned bodies of the side seats are the upright ones of the seat before.
            if (k != 2 || o % 2 == 0)
                total += bytes(l.bodies[o][k]);
        }
        // Each seat has one face per tile and one highlight.
        total += TileImages::Tiles * bytes(l.faces[o]) + bytes(l.highlights[o]);
    }
    return total;
}

QSize TileRenderer::logicalSize(const QImage& image, qreal devicePixelRatio)
{
    if (image.isNull())
        return {};
    // Pictures are made at round(logical x ratio) with a ratio of at least 1, so rounding back
    // recovers the logical size exactly.
    return { qRound(image.width() / devicePixelRatio), qRound(image.height() / devicePixelRatio) };
}

QString TileRenderer::faceElementId(int code)
{
    // Codes outside 0..tile::last give an empty id.
    if (code < 0 || code > tile::last)
        return {};
    // The element id is the tile's text in lower case with spaces turned into underscores.
    return QString::fromStdString(tile(std::int8_t(code)).toString())
        .toLower()
        .replace(QLatin1Char(' '), QLatin1Char('_'));
}

TileLayout TileRenderer::layout(bool svgBackground, const TileScale& scale)
{
    TileLayout l;
    // Even orientations (bottom, top) use upright sizes, odd ones (right, left) sideways sizes.
    for (int o = 0; o < TileImages::Orientations; ++o) {
        const bool upright = o % 2 == 0;
        if (svgBackground) {
            const TileSize& flat = upright ? svgUpright : svgSideways;
            // Face-up and face-down tiles share a size; the wall stacks use the x scale and
            // multiply only the depth.
            l.sizes[o][0] = l.sizes[o][1] = flat.scaled(scale.y);
            l.sizes[o][4] = svgHidden[o].scaled(scale.y);
            for (int n = 1; n <= 3; ++n)
                l.sizes[o][4 + n] = stacked(flat.scaled(scale.x), n);
        } else {
            l.sizes[o][0] = l.sizes[o][1] = (upright ? bitmapUpright : bitmapSideways).scaled(scale.y);
            l.sizes[o][4] = bitmapHidden[o].scaled(scale.y);
            for (int n = 1; n <= 3; ++n)
                l.sizes[o][4 + n] = stacked((upright ? bitmapWallUpright : bitmapWallSideways).scaled(scale.x), n);
        }
        // The indicator stack takes the two-tile wall size.
        l.sizes[o][9] = l.sizes[o][6];
    }
    // A turned tile has the size of a face-up tile of the seat before.
    for (int o = 0; o < TileImages::Orientations; ++o)
        l.sizes[o][2] = l.sizes[(o + 3) % 4][0];

    if (svgBackground) {
        // Only orientation 0 has a hand size; other orientations keep kind 3 unset.
        l.sizes[0][3] = svgUpright.scaled(scale.z);
        l.hand = bodyOf(l.sizes[0][3]);
        for (int o = 0; o < TileImages::Orientations; ++o)
            for (int k : bodyKinds)
                l.bodies[o][k] = bodyOf(l.sizes[o][k]);
    } else {
        l.sizes[0][3] = bitmapHand.scaled(scale.z);
        // The bitmap hand picture is the cut atlas cell, independent of the hand's tile size.
        l.hand = cutSize(atlasHand, scale.z);
        for (int o = 0; o < TileImages::Orientations; ++o)
            for (int k : bodyKinds)
                if (!atlasRects[o][k].isEmpty())
                    l.bodies[o][k] = cutSize(atlasRects[o][k], componentFor(scale, k));
    }
    // Side seats have no turned body of their own, so they use the face-up body of the seat
    // before, matching their turned sizes and pictureBytes().
    l.bodies[1][2] = l.bodies[0][0];
    l.bodies[3][2] = l.bodies[2][0];

    // Every place starts at the origin; kinds without a body, such as 3 and 8 here, get a null
    // rectangle.
    for (int o = 0; o < TileImages::Orientations; ++o)
        for (int k = 0; k < TileImages::Kinds; ++k)
            l.places[o][k] = placeOf(l.bodies[o][k]);
    if (!svgBackground) {
        // The atlas cells are drawn with their tile edge where the art puts it.
        const double y = std::trunc(scale.y);
        l.places[1][2].translate(0, y);
        l.places[0][2].translate(0, -std::trunc(2.5 * scale.y));
        l.places[2][1].translate(0, -y);
        l.places[0][1].translate(0, -y);
    }
    // The hand place comes from the hand picture, since kind 3 has no body entry.
    l.places[0][3] = placeOf(l.hand);

    for (int o = 0; o < TileImages::Orientations; ++o) {
        // Faces depend only on upright versus sideways, so seats 0 and 2 share one face size and 1
        // and 3 the other; highlights use each seat's own face-up size.
        l.faces[o] = faceOf(l.sizes[o % 2][0]);
        l.highlights[o] = faceOf(l.sizes[o][0]);
    }
    l.handFace = faceOf(l.sizes[0][3]);
    return l;
}

void TileRenderer::render(TileImages& images, const TileSources& sources)
{
    const bool svgBackground = isSvg(sources.background);
    // Geometry is stored before any picture is drawn, because renderSvgFaces reads images.m_sizes.
    const TileLayout l = layout(svgBackground, images.m_scale);
    images.m_sizes = l.sizes;
    images.m_places = l.places;

    // One block for the whole set; every take, cut and rotation below draws from it.
    PictureBlock block(pictureBytes(l, images.m_devicePixelRatio));
    if (svgBackground)
        renderSvgBackground(images, sources.background, l, block);
    else
        renderBitmapBackground(images, sources.background, l, block);
    // The foreground's format is chosen on its own, so SVG bodies may carry bitmap faces and the
    // reverse.
    if (isSvg(sources.foreground))
        renderSvgFaces(images, sources.foreground, l, block);
    else
        renderBitmapFaces(images, sources.foreground, l, block);
    renderHighlights(images, sources.highlight, l, block);

    const qreal ratio = images.m_devicePixelRatio;
    // Null pictures stay null and get no ratio, so they still count as no picture.
    auto finish = [ratio](QImage& image) {
        image = PictureBlock::premultiplied(image);
        if (!image.isNull())
            image.setDevicePixelRatio(ratio);
    };
    for (auto& row : images.m_bodies)
        for (QImage& image : row)
            finish(image);
    for (auto& row : images.m_faces)
        for (QImage& image : row)
            finish(image);
    for (QImage& image : images.m_handFaces)
        finish(image);
    for (QImage& image : images.m_highlights)
        finish(image);
    for (QImage& image : images.m_hand)
        finish(image);
    // Runs last because it needs finished pictures and places.
    images.placeHandAndShadows();
}

void TileRenderer::renderSvgBackground(
    TileImages& images, const QString& source, const TileLayout& l, PictureBlock& block)
{
    const qreal ratio = images.m_devicePixelRatio;
    SvgDocument svg(source, block);
    auto pixels = [ratio](QSize logical) { return pixelSize(logical, ratio); };
    auto split = [&](const QString& id, const TileSize& proportions, int o, int k) {
        // Face rows follow the logical face height in device pixels; for example height 35 at
        // ratio 2 gives 70 of the body's 90 rows.
        const int faceRows = qRound(std::max(0, l.sizes[o][k].height) * ratio);
        return svg.split(id, proportions, pixels(l.bodies[o][k]), faceRows);
    };

    // The hand pictures are whole elements stretched over the picture, not split into face and
    // depth.
    images.m_hand[0] = svg.filled(QStringLiteral("hand"), pixels(l.hand));
    images.m_hand[1] = svg.filled(QStringLiteral("handHighlight"), pixels(l.hand));
    for (int o = 0; o < TileImages::Orientations; ++o) {
        const QString suffix = QLatin1String(suffixes[o]);
        const TileSize& proportions = o % 2 == 0 ? svgUprightProportions : svgSidewaysProportions;
        auto& bodies = images.m_bodies[o];
        bodies[0] = split(QStringLiteral("declared") + suffix, proportions, o, 0);
        bodies[1] = split(QStringLiteral("wallSingle") + suffix, proportions, o, 1);
        // Concealed bodies are stretched whole, not split.
        bodies[4] = svg.filled(QStringLiteral("hidden") + suffix, pixels(l.bodies[o][4]));
        for (int n = 1; n <= 3; ++n)
            bodies[4 + n] = split(
                QStringLiteral("wall") + QLatin1String(stackWords[n]) + suffix, stacked(proportions, n), o, 4 + n);
        // The indicator element is split with the proportions of a two-tile stack.
        bodies[9] = split(QStringLiteral("wallDora") + suffix, stacked(proportions, 2), o, 9);
    }
    // Only the bottom and top seats have turned elements; the side seats share face-up bodies
    // below.
    images.m_bodies[0][2] = split(QStringLiteral("declaredBottomTurned"), svgUprightProportions, 0, 2);
    images.m_bodies[2][2] = split(QStringLiteral("declaredTopTurned"), svgUprightProportions, 2, 2);
    images.m_bodies[1][2] = images.m_bodies[0][0];
    images.m_bodies[3][2] = images.m_bodies[2][0];
}

void TileRenderer::renderBitmapBackground(
    TileImages& images, const QString& source, const TileLayout& l, PictureBlock& block)
{
    // An unreadable atlas leaves every body and hand picture null.
    const QImage atlas(source);
    if (atlas.isNull())
        return;
    const qreal ratio = images.m_devicePixelRatio;
    images.m_hand[0] = cut(block, atlas, atlasHand, pixelSize(l.hand, ratio));
    images.m_hand[1] = cut(block, atlas, atlasHandHighlighted, pixelSize(l.hand, ratio));
    for (int o = 0; o < TileImages::Orientations; ++o)
        for (int k : bodyKinds)
            if (!atlasRects[o][k].isEmpty())
                images.m_bodies[o][k] = cut(block, atlas, atlasRects[o][k], pixelSize(l.bodies[o][k], ratio));
    images.m_bodies[1][2] = images.m_bodies[0][0];
    images.m_bodies[3][2] = images.m_bodies[2][0];
}

void TileRenderer::renderSvgFaces(TileImages& images, const QString& source, const TileLayout& l, PictureBlock& block)
{
    const qreal ratio = images.m_devicePixelRatio;
    SvgDocument svg(source, block);
    const TileSize upright = images.m_sizes[0][0];
    const TileSize sideways = images.m_sizes[1][0];
    // Turned copies are exact when the sideways face is the upright one on its side.
    const bool rotatable = sideways.width == upright.height && sideways.height == upright.width;
    for (int t = 0; t < TileImages::Tiles; ++t) {
        const QString id = faceElementId(t);
        QImage up = svg.transformed(id, QTransform(), pixelSize(l.faces[0], ratio));
        QImage side = rotatable ? block.rotated(up, -90)
                                : svg.transformed(id, QTransform().rotate(-90), pixelSize(l.faces[1], ratio));
        // The top face is always the upright face turned half round.
        images.m_faces[2][t] = block.rotated(up, -180);
        images.m_faces[3][t] = rotatable ? block.rotated(up, -270) : block.rotated(side, -180);
        images.m_faces[0][t] = std::move(up);
        images.m_faces[1][t] = std::move(side);
        // The hand face is the element stretched over the hand face size, not a rotated copy.
        images.m_handFaces[t] = svg.filled(id, pixelSize(l.handFace, ratio));
    }
}

void TileRenderer::renderBitmapFaces(
    TileImages& images, const QString& source, const TileLayout& l, PictureBlock& block)
{
    const qreal ratio = images.m_devicePixelRatio;
    const QImage strip(source);
    // A null strip has width 0, so step is 0; the cells are then null and the faces stay as taken
    // from the block.
    const int step = strip.width() / TileImages::Tiles;
    for (int t = 0; t < TileImages::Tiles; ++t) {
        const QImage cell = strip.isNull() ? QImage() : strip.copy(t * step, 0, stripCellWidth, stripCellHeight);
        auto draw = [&cell](QImage& target, const QTransform& transform) {
            if (target.isNull() || cell.isNull())
                return;
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setTransform(transform);
            painter.drawImage(0, 0, cell);
        };
        for (int o = 0; o < TileImages::Orientations; ++o) {
            QImage face = block.take(pixelSize(l.faces[o], ratio));
            const QSizeF nominal = o % 2 == 0 ? stripFace : stripFace.transposed();
            // trueMatrix shifts the rotation so the turned cell lands at non-negative coordinates.
            const QTransform turn = QImage::trueMatrix(QTransform().rotate(-90.0 * o), stripCellWidth, stripCellHeight);
            // Applied left to right: turn the cell, shift it by the seat's offset in nominal
            // units, then scale from the nominal face to the face pixels.
            draw(face,
                turn * QTransform::fromTranslate(stripOffsets[o].x(), stripOffsets[o].y())
                    * QTransform::fromScale(face.width() / nominal.width(), face.height() / nominal.height()));
            images.m_faces[o][t] = face;
        }
        QImage handFace = block.take(pixelSize(l.handFace, ratio));
        // The hand face uses the upright nominal size and a fixed one-unit shift.
        draw(handFace,
            QTransform::fromTranslate(1, 0)
                * QTransform::fromScale(handFace.width() / stripFace.width(), handFace.height() / stripFace.height()));
        images.m_handFaces[t] = handFace;
    }
}

void TileRenderer::renderHighlights(TileImages& images, const QString& source, const TileLayout& l, PictureBlock& block)
{
    // An unreadable sheet is null, so cut() leaves every highlight null.
    const QImage sheet(source);
    for (int o = 0; o < TileImages::Orientations; ++o)
        images.m_highlights[o]
            = cut(block, sheet, highlightRects[o], pixelSize(l.highlights[o], images.m_devicePixelRatio));
}
