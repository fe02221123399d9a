#pragma once

#include <QImage>
#include <QMap>
#include <QMetaType>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

class QDataStream;
class QDebug;

// The game scale: x for the wall, y for tiles lying on the table, z for the own hand. Each is a
// multiple of 1/32 once it has passed TileGraphics.
struct TileScale {
    double x = 1.0;
    double y = 1.0;
    double z = 1.0;

    friend bool operator==(const TileScale&, const TileScale&) = default;
};

// One tile's size in logical pixels: the upper face and the visible thickness of the body.
// -1 is unset. A body picture is width x (height + depth).
struct TileSize {
    std::int32_t width = -1;
    std::int32_t height = -1;
    std::int32_t depth = -1;

    // Each set field becomes trunc(field * f).
    TileSize scaled(double f) const;

    friend bool operator==(const TileSize&, const TileSize&) = default;
};

// The shadow a tile casts: its footprint in picture coordinates, how high it rises and how high
// its base is above the table. Kept in a tile item's data slot 1.
struct ShadowGeometry {
    QPolygonF outline;
    std::int32_t height = 0;
    std::int32_t base = 0;

    friend bool operator==(const ShadowGeometry&, const ShadowGeometry&) = default;
};
Q_DECLARE_METATYPE(ShadowGeometry)

QDebug operator<<(QDebug debug, const TileScale& scale);
QDebug operator<<(QDebug debug, const TileSize& size);
QDebug operator<<(QDebug debug, const ShadowGeometry& shadow);

// Where a design's pictures come from: a background (tile bodies), a foreground (faces) and the
// highlight sheet. A path ending exactly in "svg" is drawn as SVG, anything else is a bitmap.
struct TileSources {
    QString background;
    QString foreground;
    QString highlight;

    friend bool operator==(const TileSources&, const TileSources&) = default;
};

// Every picture needed to draw one design's tiles at one scale. Orientation 0-3 is the seat
// (bottom, right, top, left); kind 0-9 the pose (0 face up, 1 face down, 2 turned, 3 own hand,
// 4 concealed, 5-7 wall stacks of one to three, 8 unused, 9 indicator stack); tile 0-41.
//
// Sizes, image places and shadows are logical pixels. Pictures are rendered at logical size
// times the set's device pixel ratio and carry that ratio, so a set for a 2x screen draws
// exactly where a ratio-1 set draws, only sharper.
//
// Immutable once made, apart from the hand shade and the indicator faces, which are derived on
// first use. Made on any thread; used on the GUI thread once a painter owns it.
class TileImages {
public:
    static constexpr int Orientations = 4;
    static constexpr int Kinds = 10;
    // The wall's kinds by name: stacks of one to three, an empty place, the indicator stack.
    static constexpr int OneTile = 5;
    static constexpr int TwoTiles = 6;
    static constexpr int ThreeTiles = 7;
    static constexpr int Empty = 8;
    static constexpr int Indicator = 9;
    static constexpr int Tiles = 42;
    // The stream format this class reads and writes: compact (pictures as PNG), but slow to
    // read; the disk cache keeps TileSetFiles instead.
    static constexpr std::int32_t SerializedVersion = 9;

    // Renders from the sources. A source or element that cannot be read gives empty or
    // transparent pictures; nothing is reported.
    TileImages(const TileSources& sources, const TileScale& scale, qreal devicePixelRatio = 1.0);
    // Reads the stream format. Throws std::runtime_error("Wrong serialized version") for another
    // version, before anything else is read. A short stream leaves its status not Ok; the caller
    // checks it, and checks the geometry with matchesGeometry().
    TileImages(QDataStream& stream, qreal devicePixelRatio = 1.0);
    // The quick copy: base's pictures smoothly rescaled to another scale, with the base's ratio.
    TileImages(const TileImages& base, const TileScale& scale);
    virtual ~TileImages();

    TileImages(const TileImages&) = delete;
    TileImages& operator=(const TileImages&) = delete;

    // The same set sharing its pictures (cheap), for another thread to read while this one may
    // be deleted. The derived pictures are not copied.
    std::unique_ptr<TileImages> sharedCopy() const;

    // Writes the stream format (version 9, pictures as PNG at their pixel size).
    friend QDataStream& operator<<(QDataStream& stream, const TileImages& images);

    TileScale scale() const { return m_scale; }
    qreal devicePixelRatio() const { return m_devicePixelRatio; }

    // Out-of-range arguments give a null picture, an unset size or an empty rectangle.
    QImage background(int orientation, int kind) const;
    QImage hand(bool highlighted) const;
    QImage face(int orientation, int tile) const;
    QImage handFace(int tile) const;
    QImage highlight(int orientation) const;
    // Black with a third of the hand picture's alpha; made on first call.
    QImage handShade() const;
    // The face to lay on a kind-9 wall picture, rescaled from y to x; cached per key.
    QImage doraFace(int orientation, int tile) const;
    TileSize tileSize(int orientation, int kind) const;
    QRectF imageRect(int orientation, int kind) const;
    ShadowGeometry shadow(int orientation, int kind) const;

    // True when every picture is empty or has exactly the pixel size, and every tile size and
    // image place is exactly what rendering these sources at this set's scale and ratio gives
    // (computed, not drawn). A cache file that fails this is corrupt.
    bool matchesGeometry(const TileSources& sources) const;

private:
    friend class TileRenderer;
    friend class TileSetFile;

    TileImages();
    // The stream format's fields; stops at the first failure with the stream's status set.
    void read(QDataStream& stream);
    void placeHandAndShadows();

    TileScale m_scale;
    qreal m_devicePixelRatio = 1.0;
    std::array<std::array<QImage, Kinds>, Orientations> m_bodies;
    std::array<QImage, 2> m_hand;
    mutable QImage m_handShade;
    mutable QMap<std::pair<std::int32_t, std::int8_t>, QImage> m_doraFaces;
    std::array<std::array<QImage, Tiles>, Orientations> m_faces;
    std::array<QImage, Tiles> m_handFaces;
    std::array<QImage, Orientations> m_highlights;
    std::array<std::array<TileSize, Kinds>, Orientations> m_sizes;
    std::array<std::array<QRectF, Kinds>, Orientations> m_places;
    std::array<std::array<ShadowGeometry, Kinds>, Orientations> m_shadows;
};
