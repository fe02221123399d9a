/*
 * Holds one design's tile pictures at one scale and pixel ratio: bodies with their sizes and
 * placement rects per orientation and kind, faces and highlights per orientation, faces for the
 * own hand, and the two hand pictures. A set is made in one of three ways: rendered by
 * TileRenderer, read from a cache stream, or rescaled from another set. Each way fills the same
 * arrays and then derives hand placement and shadows in placeHandAndShadows. Reading and rescaling
 * add up every picture's byte size first and allocate one PictureBlock, which all pictures are
 * copied into. The stream format fixes its QDataStream settings and orders pictures identically
 * when written and read; it also checks each PNG before decoding so a damaged file cannot ask for
 * more memory than the scale allows. Hand shade and wall faces are made on first request and
 * cached.
 */
#include "scene/TileImages.h"

#include "scene/PictureBlock.h"
#include "scene/SceneLog.h"
#include "scene/TileRenderer.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

bool validOrientation(int orientation)
{
    return orientation >= 0 && orientation < TileImages::Orientations;
}

bool validKind(int kind)
{
    return kind >= 0 && kind < TileImages::Kinds;
}

bool validTile(int tile)
{
    return tile >= 0 && tile < TileImages::Tiles;
}

// Nearest integer, halves up.
double roundHalfUp(double v)
{
    // Example: 2.5 gives 3 and -2.5 gives -2, unlike std::round, which moves halves away from
    // zero.
    return std::floor(v + 0.5);
}

// A coordinate read from anywhere, made a sane int (a file may hold any double).
int saneInt(double v)
{
    // The limit is 2^20 = 1048576; NaN gives 0, values at or below -limit give -limit, and values
    // at or above it, infinity included, give limit, so later int arithmetic cannot overflow.
    constexpr double limit = 1 << 20;
    if (!(v > -limit))
        return v < 0 ? -int(limit) : 0;
    return v < limit ? int(v) : int(limit);
}

// A picture's logical size rescaled: round(side x factor), at least one pixel.
QSize rescaledSize(const QImage& image, double factor, qreal ratio)
{
    if (image.isNull())
        return {};
    // Example: a logical 40 x 56 picture at factor 1.25 becomes 50 x 70, each side then clamped by
    // the renderer.
    const QSize logical = TileRenderer::logicalSize(image, ratio);
    return { TileRenderer::clampSide(roundHalfUp(logical.width() * factor)),
        TileRenderer::clampSide(roundHalfUp(logical.height() * factor)) };
}

// Rescales a picture to rescaledSize into block; the scaled temporary goes at once, so its
// memory serves the next one.
QImage rescaled(PictureBlock& block, const QImage& image, double factor, qreal ratio, QSize* logicalOut = nullptr)
{
    if (image.isNull())
        return {};
    const QSize target = rescaledSize(image, factor, ratio);
    if (logicalOut)
        *logicalOut = target;
    const QSize pixels = TileRenderer::pixelSize(target, ratio);
    QImage result;
    // A picture already at the target pixel size and format is shared as it is, with no copy and
    // no block memory used.
    if (image.size() == pixels && image.format() == QImage::Format_ARGB32_Premultiplied)
        result = image;
    else if (image.size() == pixels)
        result = block.copy(image);
    else
        result = block.copy(image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    result.setDevicePixelRatio(ratio);
    return result;
}

ShadowGeometry shadowOf(const QRectF& place, const TileSize& size, int kind)
{
    const int w = saneInt(place.width());
    const int h = saneInt(place.height());
    // A height of -1 means the face takes the whole placed height.
    const int faceHeight = size.height == -1 ? h : saneInt(size.height);
    // For kind 3 the shadow covers the part below the face, for every other kind the face itself.
    const int band = kind == 3 ? h - faceHeight : faceHeight;
    const int m = std::min(w, band);
    // Example: w = 60 and band = 60 give m = 60, a = 5 and e = 1, an octagon with corners cut 5
    // pixels deep and inset 1 pixel from the bottom band of the rect.
    const int a = m / 12;
    const int e = m / 60;
    ShadowGeometry shadow;
    shadow.outline
        = QPolygonF({ QPointF(a, h - band + e), QPointF(e, h - band + a), QPointF(e, h - a), QPointF(a, h - e),
            QPointF(w - a, h - e), QPointF(w - e, h - a), QPointF(w - e, h - band + a), QPointF(w - a, h - band + e) });
    switch (kind) {
    case 3:
    case 4:
    case 6:
    case 9:
        shadow.height = 10;
        break;
    case 7:
        shadow.height = 15;
        break;
    default:
        shadow.height = 5;
        break;
    }
    return shadow;
}

// The stream settings of the stream format, whatever the caller's stream had; restored after.
class CacheStreamSettings {
public:
    explicit CacheStreamSettings(QDataStream& stream)
        : m_stream(stream)
        , m_version(stream.version())
        , m_order(stream.byteOrder())
        , m_precision(stream.floatingPointPrecision())
    {
        // Fixed version, byte order and double precision make cache files read the same on every
        // machine and under any later Qt, whatever the caller's stream uses; the destructor
        // restores them, also when read throws.
        stream.setVersion(QDataStream::Qt_4_6);
        stream.setByteOrder(QDataStream::BigEndian);
        stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }
    ~CacheStreamSettings()
    {
        m_stream.setVersion(m_version);
        m_stream.setByteOrder(m_order);
        m_stream.setFloatingPointPrecision(m_precision);
    }
    CacheStreamSettings(const CacheStreamSettings&) = delete;
    CacheStreamSettings& operator=(const CacheStreamSettings&) = delete;

private:
    QDataStream& m_stream;
    int m_version;
    QDataStream::ByteOrder m_order;
    QDataStream::FloatingPointPrecision m_precision;
};

void writePicture(QDataStream& stream, const QImage& image)
{
    if (image.isNull()) {
        // Marker 0 means a null picture; readPicture turns it back into a null QImage.
        stream << std::int32_t(0);
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt maps quality q to zlib level (100 - q) * 9 / 91: 89 is level 1. It writes in about half
    // the time of the default level for files some 15% larger, and reads as fast.
    writer.setQuality(89);
    if (!writer.write(image)) {
        qCWarning(lcScene) << "Cannot encode a tile picture:" << writer.errorString();
        stream.setStatus(QDataStream::WriteFailed);
        return;
    }
    // The PNG follows with no length: readPng finds its end by walking the chunks up to IEND.
    stream << std::int32_t(1);
    // A short write sets the stream's status; callers must check it after the whole set is
    // written.
    if (stream.writeRawData(png.constData(), int(png.size())) != png.size())
        stream.setStatus(QDataStream::WriteFailed);
}

constexpr char pngSignature[8] = { '\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n' };
// Room for ancillary chunks beyond the pixel data.
constexpr qint64 pngSlack = 64 * 1024;
constexpr int maxPngChunks = 4096;

bool readExactly(QDataStream& stream, char* data, qint64 size)
{
    // readRawData marks a short read as ReadPastEnd.
    return stream.status() == QDataStream::Ok && stream.readRawData(data, int(size)) == size;
}

// Reads one PNG file from the stream by walking its chunks up to IEND, refusing anything that
// cannot be a picture of at most maxPixels: a width or height over the cap, a chunk that would
// take more bytes than such a picture can need, or a broken chunk sequence. Nothing is decoded
// here. On failure the stream's status is not Ok and the result is empty.
QByteArray readPng(QDataStream& stream, QSize maxPixels, QSize* header)
{
    auto corrupt = [&stream] {
        stream.setStatus(QDataStream::ReadCorruptData);
        return QByteArray();
    };
    QByteArray png(sizeof pngSignature, '\0');
    if (!readExactly(stream, png.data(), png.size()))
        return {};
    if (std::memcmp(png.constData(), pngSignature, sizeof pngSignature) != 0)
        return corrupt();

    // Until the header is read, only the header chunk fits.
    qint64 budget = 8 + 12 + 13;
    for (int chunks = 0;; ++chunks) {
        // The chunk count cap bounds the loop even when every chunk is small enough for the
        // budget.
        if (chunks >= maxPngChunks)
            return corrupt();
        char head[8];
        if (!readExactly(stream, head, sizeof head))
            return {};
        const quint32 length = qFromBigEndian<quint32>(head);
        const QByteArray type(head + 4, 4);
        // The budget covers the whole file so far; lengths beyond the largest signed 32-bit value
        // are refused outright.
        if (length > 0x7fffffffu || png.size() + 12 + qint64(length) > budget)
            return corrupt();
        // The first chunk must be the image header with its fixed length, so the size check below
        // always runs before any large chunk is accepted.
        if (chunks == 0 && (type != "IHDR" || length != 13))
            return corrupt();
        const qsizetype start = png.size();
        png.append(head, sizeof head);
        // Each chunk is appended whole: 8 bytes of length and type, its data, then 4 bytes of
        // checksum.
        png.resize(start + 8 + qsizetype(length) + 4);
        if (!readExactly(stream, png.data() + start + 8, qint64(length) + 4))
            return {};
        if (chunks == 0) {
            const quint32 width = qFromBigEndian<quint32>(png.constData() + start + 8);
            const quint32 height = qFromBigEndian<quint32>(png.constData() + start + 12);
            // The pointer header must be non-null; it receives the declared size so readPicture
            // can check the decoder agrees.
            if (width == 0 || height == 0 || width > quint32(maxPixels.width()) || height > quint32(maxPixels.height()))
                return corrupt();
            *header = QSize(int(width), int(height));
            // Stored pixels of at most 16 bits per RGBA channel, with a filter byte per row;
            // compression never needs much more.
            budget = pngSlack + 2 * qint64(height) * (1 + qint64(width) * 8);
        }
        if (type == "IEND")
            return png;
    }
}

// One picture of the stream format: a marker, then a PNG file no larger than maxPixels.
bool readPicture(QDataStream& stream, QSize maxPixels, qreal ratio, PictureBlock& block, QImage& picture)
{
    std::int32_t marker = 0;
    stream >> marker;
    if (stream.status() != QDataStream::Ok)
        return false;
    // A null picture is valid and consumes no PNG data.
    if (marker == 0) {
        picture = QImage();
        return true;
    }
    if (marker != 1) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    QSize header;
    const QByteArray png = readPng(stream, maxPixels, &header);
    if (stream.status() != QDataStream::Ok)
        return false;
    QImage image;
    // A decoded size different from the checked header is treated as corrupt, so the memory bound
    // holds even if the decoder reads differently.
    if (!image.loadFromData(png, "PNG") || image.size() != header) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    // In place: the decoded picture is a temporary, and its memory serves the next one.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    picture = block.copy(image);
    picture.setDevicePixelRatio(ratio);
    return true;
}

QSize largest(QSize a, QSize b)
{
    return a.expandedTo(b);
}

}

TileSize TileSize::scaled(double f) const
{
    auto scale = [f](std::int32_t field) -> std::int32_t {
        // -1 is kept as it is, since it marks a field the renderer leaves unset.
        if (field == -1)
            return -1;
        // Example: 64 x 1.5 = 96, and 7 x 0.5 = 3.5 truncates to 3. Results are clamped to the
        // int32 range and NaN gives 0.
        const double v = std::trunc(field * f);
        if (!(v > std::numeric_limits<std::int32_t>::min()))
            return std::isnan(v) ? 0 : std::numeric_limits<std::int32_t>::min();
        if (v >= std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
        return std::int32_t(v);
    };
    return { scale(width), scale(height), scale(depth) };
}

QDebug operator<<(QDebug debug, const TileScale& scale)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "TileScale(" << scale.x << ", " << scale.y << ", " << scale.z << ')';
    return debug;
}

QDebug operator<<(QDebug debug, const TileSize& size)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "TileSize(" << size.width << ", " << size.height << ", " << size.depth << ')';
    return debug;
}

QDebug operator<<(QDebug debug, const ShadowGeometry& shadow)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "ShadowGeometry(" << shadow.outline << ", height " << shadow.height << ", base " << shadow.base
                    << ')';
    return debug;
}

TileImages::TileImages() = default;

TileImages::~TileImages() = default;

TileImages::TileImages(const TileSources& sources, const TileScale& scale, qreal devicePixelRatio)
    : TileImages()
{
    // An out-of-range scale is brought into range and warned about; the set then holds the
    // sanitized scale, not the requested one.
    m_scale = TileRenderer::sanitizedScale(scale);
    if (!(m_scale == scale))
        qCWarning(lcScene) << "Tile scale out of range:" << scale.x << scale.y << scale.z;
    m_devicePixelRatio = TileRenderer::sanitizedRatio(devicePixelRatio);
    TileRenderer::render(*this, sources);
}

TileImages::TileImages(QDataStream& stream, qreal devicePixelRatio)
    : TileImages()
{
    m_devicePixelRatio = TileRenderer::sanitizedRatio(devicePixelRatio);
    read(stream);
    // Runs even when read stopped early, so the shadows always match whatever was read.
    placeHandAndShadows();
}

void TileImages::read(QDataStream& stream)
{
    CacheStreamSettings settings(stream);
    std::int32_t version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok)
        return;
    // A wrong version throws instead of setting a status; every other failure below leaves the
    // stream not Ok and the remaining pictures null.
    if (version != SerializedVersion)
        throw std::runtime_error("Wrong serialized version");

    TileScale scale;
    stream >> scale.x >> scale.y >> scale.z;
    if (stream.status() != QDataStream::Ok)
        return;
    // An invalid scale would give nonsense caps and block size, so it stops the read before any
    // picture.
    if (!TileRenderer::isValidScale(scale)) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    m_scale = scale;

    // No picture may be larger than what either kind of background gives at this scale.
    const TileLayout svg = TileRenderer::layout(true, scale);
    const TileLayout bitmap = TileRenderer::layout(false, scale);
    auto cap = [this](QSize a, QSize b) {
        // expandedTo(0, 0) turns any negative layout size into 0, so bytesFor never sees a
        // negative side.
        return TileRenderer::pixelSize(largest(a, b), m_devicePixelRatio).expandedTo(QSize(0, 0));
    };
    const qreal ratio = m_devicePixelRatio;
    // The block is sized for the largest possible pictures: two hand pictures, every hand face,
    // and per orientation its bodies, faces and highlight.
    qsizetype bytes = 2 * PictureBlock::bytesFor(cap(svg.hand, bitmap.hand))
        + Tiles * PictureBlock::bytesFor(cap(svg.handFace, bitmap.handFace));
    for (int o = 0; o < Orientations; ++o) {
        for (int k = 0; k < Kinds; ++k)
            bytes += PictureBlock::bytesFor(cap(svg.bodies[o][k], bitmap.bodies[o][k]));
        bytes += Tiles * PictureBlock::bytesFor(cap(svg.faces[o], bitmap.faces[o]))
            + PictureBlock::bytesFor(cap(svg.highlights[o], bitmap.highlights[o]));
    }
    // Pages of the block that no picture needs are never touched.
    PictureBlock block(bytes);

    for (int o = 0; o < Orientations; ++o)
        for (int k = 0; k < Kinds; ++k) {
            if (!readPicture(stream, cap(svg.bodies[o][k], bitmap.bodies[o][k]), ratio, block, m_bodies[o][k]))
                return;
            TileSize& size = m_sizes[o][k];
            stream >> size.width >> size.height >> size.depth;
            double x = 0, y = 0, w = 0, h = 0;
            stream >> x >> y >> w >> h;
            if (stream.status() != QDataStream::Ok)
                return;
            m_places[o][k] = QRectF(x, y, w, h);
        }
    for (int o = 0; o < Orientations; ++o) {
        for (int t = 0; t < Tiles; ++t)
            if (!readPicture(stream, cap(svg.faces[o], bitmap.faces[o]), ratio, block, m_faces[o][t]))
                return;
        if (!readPicture(stream, cap(svg.highlights[o], bitmap.highlights[o]), ratio, block, m_highlights[o]))
            return;
    }
    for (int t = 0; t < Tiles; ++t)
        if (!readPicture(stream, cap(svg.handFace, bitmap.handFace), ratio, block, m_handFaces[t]))
            return;
    for (QImage& hand : m_hand)
        if (!readPicture(stream, cap(svg.hand, bitmap.hand), ratio, block, hand))
            return;
}

TileImages::TileImages(const TileImages& base, const TileScale& scale)
    : TileImages()
{
    m_scale = TileRenderer::sanitizedScale(scale);
    m_devicePixelRatio = base.m_devicePixelRatio;
    // Per component factor from the base's scale to the new one; example: base 1 and new scale 1.5
    // give 1.5.
    const TileScale ratios { m_scale.x / base.m_scale.x, m_scale.y / base.m_scale.y, m_scale.z / base.m_scale.z };
    const qreal ratio = m_devicePixelRatio;
    // Uses the same rescaledSize as rescaled, so the block is exactly as large as the copies made
    // below.
    auto bytesOf = [ratio](const QImage& image, double factor) {
        return PictureBlock::bytesFor(TileRenderer::pixelSize(rescaledSize(image, factor, ratio), ratio));
    };
    qsizetype bytes = 0;
    for (int o = 0; o < Orientations; ++o) {
        for (int k = 0; k < Kinds; ++k)
            bytes += bytesOf(base.m_bodies[o][k], TileRenderer::componentFor(ratios, k));
        for (const QImage& face : base.m_faces[o])
            bytes += bytesOf(face, ratios.y);
        bytes += bytesOf(base.m_highlights[o], ratios.y);
    }
    for (const QImage& face : base.m_handFaces)
        bytes += bytesOf(face, ratios.z);
    for (const QImage& hand : base.m_hand)
        bytes += bytesOf(hand, ratios.z);
    PictureBlock block(bytes);

    for (int o = 0; o < Orientations; ++o)
        for (int k = 0; k < Kinds; ++k) {
            // Which component applies to a body depends on its kind, decided by the renderer.
            const double f = TileRenderer::componentFor(ratios, k);
            QSize logical(0, 0);
            m_bodies[o][k] = rescaled(block, base.m_bodies[o][k], f, ratio, &logical);
            m_sizes[o][k] = base.m_sizes[o][k].scaled(f);
            const QRectF& from = base.m_places[o][k];
            // Rounded half up, so that negative offsets keep their size at a ratio of 1.
            const double dx = roundHalfUp(saneInt(from.x()) * f);
            const double dy = roundHalfUp(saneInt(from.y()) * f);
            // A body with no picture gets an empty rect rather than a placed one.
            m_places[o][k] = logical.isEmpty() ? QRectF() : QRectF(QPointF(dx, dy), QSizeF(logical));
        }
    for (int o = 0; o < Orientations; ++o) {
        for (int t = 0; t < Tiles; ++t)
            m_faces[o][t] = rescaled(block, base.m_faces[o][t], ratios.y, ratio);
        m_highlights[o] = rescaled(block, base.m_highlights[o], ratios.y, ratio);
    }
    for (int t = 0; t < Tiles; ++t)
        m_handFaces[t] = rescaled(block, base.m_handFaces[t], ratios.z, ratio);
    for (std::size_t i = 0; i < m_hand.size(); ++i)
        m_hand[i] = rescaled(block, base.m_hand[i], ratios.z, ratio);
    // Hand placement and shadows are derived from the rescaled rects, never scaled themselves.
    placeHandAndShadows();
}

std::unique_ptr<TileImages> TileImages::sharedCopy() const
{
    // QImage copies share pixel data, so this copy costs no picture memory; its lazy shade and
    // wall-face caches start empty and refill on demand.
    std::unique_ptr<TileImages> copy(new TileImages);
    copy->m_scale = m_scale;
    copy->m_devicePixelRatio = m_devicePixelRatio;
    copy->m_bodies = m_bodies;
    copy->m_hand = m_hand;
    copy->m_faces = m_faces;
    copy->m_handFaces = m_handFaces;
    copy->m_highlights = m_highlights;
    copy->m_sizes = m_sizes;
    copy->m_places = m_places;
    copy->m_shadows = m_shadows;
    return copy;
}

QDataStream& operator<<(QDataStream& stream, const TileImages& images)
{
    CacheStreamSettings settings(stream);
    // The write order is the format: version and scale, then bodies each with size and rect, then
    // per orientation faces and highlight, then hand faces, then hand pictures.
    stream << TileImages::SerializedVersion << images.m_scale.x << images.m_scale.y << images.m_scale.z;
    for (int o = 0; o < TileImages::Orientations; ++o)
        for (int k = 0; k < TileImages::Kinds; ++k) {
            writePicture(stream, images.m_bodies[o][k]);
            const TileSize& size = images.m_sizes[o][k];
            const QRectF& place = images.m_places[o][k];
            stream << size.width << size.height << size.depth << place.x() << place.y() << place.width()
                   << place.height();
        }
    for (int o = 0; o < TileImages::Orientations; ++o) {
        for (const QImage& face : images.m_faces[o])
            writePicture(stream, face);
        writePicture(stream, images.m_highlights[o]);
    }
    for (const QImage& face : images.m_handFaces)
        writePicture(stream, face);
    for (const QImage& hand : images.m_hand)
        writePicture(stream, hand);
    return stream;
}

void TileImages::placeHandAndShadows()
{
    // The rect for orientation 0 and kind 3 always follows the hand picture's logical size at the
    // origin, whatever was stored or rescaled.
    if (!m_hand[0].isNull())
        m_places[0][3] = QRectF(QPointF(0, 0), QSizeF(TileRenderer::logicalSize(m_hand[0], m_devicePixelRatio)));
    for (int o = 0; o < Orientations; ++o)
        for (int k = 0; k < Kinds; ++k)
            m_shadows[o][k] = shadowOf(m_places[o][k], m_sizes[o][k], k);
}

QImage TileImages::background(int orientation, int kind) const
{
    return validOrientation(orientation) && validKind(kind) ? m_bodies[orientation][kind] : QImage();
}

QImage TileImages::hand(bool highlighted) const
{
    return m_hand[highlighted ? 1 : 0];
}

QImage TileImages::face(int orientation, int tile) const
{
    return validOrientation(orientation) && validTile(tile) ? m_faces[orientation][tile] : QImage();
}

QImage TileImages::handFace(int tile) const
{
    return validTile(tile) ? m_handFaces[tile] : QImage();
}

QImage TileImages::highlight(int orientation) const
{
    return validOrientation(orientation) ? m_highlights[orientation] : QImage();
}

QImage TileImages::handShade() const
{
    if (m_handShade.isNull() && !m_hand[0].isNull()) {
        // Example: a hand pixel of alpha 255 gives a black shade pixel of alpha 85; with zero
        // colour the pixel is valid premultiplied. The shade is cached until the object goes.
        const QImage hand = m_hand[0].convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage shade(hand.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < hand.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(hand.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(shade.scanLine(y));
            for (int x = 0; x < hand.width(); ++x)
                to[x] = qRgba(0, 0, 0, qAlpha(from[x]) / 3);
        }
        shade.setDevicePixelRatio(m_devicePixelRatio);
        m_handShade = shade;
    }
    return m_handShade;
}

QImage TileImages::doraFace(int orientation, int tile) const
{
    if (!validOrientation(orientation) || !validTile(tile))
        return {};
    // Results are cached per orientation and tile, null ones included, so each face is scaled
    // once.
    const std::pair<std::int32_t, std::int8_t> key(orientation, std::int8_t(tile));
    const auto found = m_doraFaces.constFind(key);
    if (found != m_doraFaces.constEnd())
        return *found;

    // Faces are made at scale y; the wall is drawn at scale x.
    QImage result;
    const QImage& face = m_faces[orientation][tile];
    if (!face.isNull()) {
        const QSize logical = TileRenderer::logicalSize(face, m_devicePixelRatio);
        const double y = m_scale.y > 0 ? m_scale.y : 1.0;
        // Example: a face 30 wide made at y = 1.25 for a wall at x = 1.5 becomes round(45 / 1.25)
        // = 36 wide, the width it would have at scale x.
        const QSize target(TileRenderer::clampSide(roundHalfUp(roundHalfUp(logical.width() * m_scale.x) / y)),
            TileRenderer::clampSide(roundHalfUp(roundHalfUp(logical.height() * m_scale.x) / y)));
        result = face.scaled(
            TileRenderer::pixelSize(target, m_devicePixelRatio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        result.setDevicePixelRatio(m_devicePixelRatio);
    }
    m_doraFaces.insert(key, result);
    return result;
}

TileSize TileImages::tileSize(int orientation, int kind) const
{
    return validOrientation(orientation) && validKind(kind) ? m_sizes[orientation][kind] : TileSize();
}

QRectF TileImages::imageRect(int orientation, int kind) const
{
    return validOrientation(orientation) && validKind(kind) ? m_places[orientation][kind] : QRectF();
}

ShadowGeometry TileImages::shadow(int orientation, int kind) const
{
    return validOrientation(orientation) && validKind(kind) ? m_shadows[orientation][kind] : ShadowGeometry();
}

bool TileImages::matchesGeometry(const TileSources& sources) const
{
    if (!TileRenderer::isValidScale(m_scale))
        return false;
    // Expected geometry depends on whether the background is an SVG, so the same file can fit one
    // design and not another.
    const TileLayout l = TileRenderer::layout(TileRenderer::isSvg(sources.background), m_scale);
    const qreal ratio = m_devicePixelRatio;
    auto fits = [ratio](const QImage& image, QSize logical) {
        // Null pictures pass, so a set missing some pictures is judged by its sizes and rects
        // alone.
        return image.isNull() || image.size() == TileRenderer::pixelSize(logical, ratio);
    };
    if (l.sizes != m_sizes || l.places != m_places)
        return false;
    for (int o = 0; o < Orientations; ++o) {
        for (int k = 0; k < Kinds; ++k)
            if (!fits(m_bodies[o][k], l.bodies[o][k]))
                return false;
        for (const QImage& face : m_faces[o])
            if (!fits(face, l.faces[o]))
                return false;
        if (!fits(m_highlights[o], l.highlights[o]))
            return false;
    }
    for (const QImage& face : m_handFaces)
        if (!fits(face, l.handFace))
            return false;
    for (const QImage& hand : m_hand)
        if (!fits(hand, l.hand))
            return false;
    return true;
}
