/*
 * Writes a tile set's pictures to a cache file as raw premultiplied ARGB pixels behind fixed
 * tables, and reads such a file back into a new TileImages. write converts and measures every
 * picture first, then emits the header, the poses, the picture entries and the padded pixels in
 * that order. read checks the file size, the header against the caller's ratio and each entry
 * against caps from both background layouts before it reads any pixels into one PictureBlock and
 * takes the pictures from it. Both sides rely on pictures() for one shared picture order.
 */
#include "scene/TileSetFile.h"

#include "scene/PictureBlock.h"
#include "scene/TileRenderer.h"

#include <QFileDevice>
#include <QIODevice>

#include <cstring>

namespace {

// All eight bytes are compared, the trailing zero included.
constexpr char Magic[8] = { 'M', 'J', 'T', 'I', 'L', 'E', 'S', '\0' };
// Stored in the writer's native order, so a file from a machine of the other byte order holds a
// different value and is rejected as a wrong magic.
constexpr std::uint32_t ByteOrderMark = 0x01020304;
constexpr std::uint32_t PictureFormat = QImage::Format_ARGB32_Premultiplied;
// Rows are written tight at four bytes a pixel, so an entry's bytes per line is always its width
// times this.
constexpr int FileBytesPerPixel = 4;

struct Header {
    char magic[8];
    std::uint32_t byteOrder;
    std::uint32_t version;
    double scale[3];
    double devicePixelRatio;
    std::uint32_t pictures;
    std::uint32_t format;
    std::uint64_t length;
};
static_assert(sizeof(Header) == TileSetFile::HeaderBytes);

struct Pose {
    std::int32_t width;
    std::int32_t height;
    std::int32_t depth;
    std::int32_t zero;
    double place[4];
};
static_assert(sizeof(Pose) == TileSetFile::PoseBytes);

// A null picture is all zero.
struct PictureEntry {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bytesPerLine;
    std::uint32_t format;
};
static_assert(sizeof(PictureEntry) == TileSetFile::PictureEntryBytes);
// With each picture padded to the length PictureBlock::bytesFor gives, every picture's pixels then
// start on a 64-byte boundary of the file.
static_assert(TileSetFile::PixelsOffset % 64 == 0);

// The largest picture either kind of background gives at this scale, per picture in file order:
// nothing in a file may be larger.
std::array<QSize, TileSetFile::Pictures> pictureCaps(const TileScale& scale, qreal ratio)
{
    const TileLayout svg = TileRenderer::layout(true, scale);
    const TileLayout bitmap = TileRenderer::layout(false, scale);
    auto cap
        = [ratio](QSize a, QSize b) { return TileRenderer::pixelSize(a.expandedTo(b), ratio).expandedTo(QSize(0, 0)); };
    std::array<QSize, TileSetFile::Pictures> caps;
    // This fill order must match pictures() and the entries read checks against it.
    std::size_t i = 0;
    for (int o = 0; o < TileImages::Orientations; ++o)
        for (int k = 0; k < TileImages::Kinds; ++k)
            caps[i++] = cap(svg.bodies[o][k], bitmap.bodies[o][k]);
    for (int o = 0; o < TileImages::Orientations; ++o) {
        for (int t = 0; t < TileImages::Tiles; ++t)
            caps[i++] = cap(svg.faces[o], bitmap.faces[o]);
        caps[i++] = cap(svg.highlights[o], bitmap.highlights[o]);
    }
    for (int t = 0; t < TileImages::Tiles; ++t)
        caps[i++] = cap(svg.handFace, bitmap.handFace);
    for (int h = 0; h < 2; ++h)
        caps[i++] = cap(svg.hand, bitmap.hand);
    return caps;
}

bool writeAll(QIODevice& device, const void* data, qint64 size)
{
    // A partial write counts as a failure; nothing is retried.
    return device.write(static_cast<const char*>(data), size) == size;
}

}

// The pointers aim into images' own members and stay valid only while images lives.
std::array<QImage*, TileSetFile::Pictures> TileSetFile::pictures(TileImages& images)
{
    std::array<QImage*, Pictures> list;
    std::size_t i = 0;
    for (auto& bodies : images.m_bodies)
        for (QImage& body : bodies)
            list[i++] = &body;
    for (int o = 0; o < TileImages::Orientations; ++o) {
        for (QImage& face : images.m_faces[o])
            list[i++] = &face;
        list[i++] = &images.m_highlights[o];
    }
    for (QImage& face : images.m_handFaces)
        list[i++] = &face;
    for (QImage& hand : images.m_hand)
        list[i++] = &hand;
    return list;
}

bool TileSetFile::write(QIODevice& device, const TileImages& images)
{
    // Only read here: the list is of the set's own members.
    const auto list = pictures(const_cast<TileImages&>(images));
    std::array<QImage, Pictures> packed;
    std::array<PictureEntry, Pictures> entries {};
    qint64 length = PixelsOffset;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A copy, so converting the format never changes the set being written.
        QImage picture = *list[i];
        // A null picture keeps its all-zero entry and contributes no pixels.
        if (picture.isNull())
            continue;
        if (picture.format() != QImage::Format_ARGB32_Premultiplied)
            picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        entries[i] = { std::uint32_t(picture.width()), std::uint32_t(picture.height()),
            std::uint32_t(picture.width() * FileBytesPerPixel), PictureFormat };
        // The padded length is used here, so the header's length matches the padding written
        // below.
        length += PictureBlock::bytesFor(picture.size());
        packed[i] = picture;
    }

    Header header {};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.byteOrder = ByteOrderMark;
    header.version = Version;
    header.scale[0] = images.m_scale.x;
    header.scale[1] = images.m_scale.y;
    header.scale[2] = images.m_scale.z;
    header.devicePixelRatio = images.m_devicePixelRatio;
    header.pictures = Pictures;
    header.format = PictureFormat;
    header.length = std::uint64_t(length);
    // Zero-initialised so that each pose's unused field is written as zero.
    std::array<Pose, TileImages::Orientations * TileImages::Kinds> poses {};
    for (int o = 0; o < TileImages::Orientations; ++o)
        for (int k = 0; k < TileImages::Kinds; ++k) {
            const TileSize& size = images.m_sizes[o][k];
            const QRectF& place = images.m_places[o][k];
            poses[std::size_t(o * TileImages::Kinds + k)]
                = { size.width, size.height, size.depth, 0, { place.x(), place.y(), place.width(), place.height() } };
        }
    // These three blocks end exactly at PixelsOffset, so the pixels follow without a gap.
    if (!writeAll(device, &header, sizeof header) || !writeAll(device, poses.data(), qint64(sizeof poses))
        || !writeAll(device, entries.data(), qint64(sizeof entries)))
        return false;

    static const char padding[64] = {};
    for (const QImage& picture : packed) {
        if (picture.isNull())
            continue;
        const qint64 row = qint64(picture.width()) * FileBytesPerPixel;
        // When the image has no line padding, the whole picture goes out in one write; otherwise
        // it is written row by row and the image's own line padding is dropped.
        if (picture.bytesPerLine() == row) {
            if (!writeAll(device, picture.constBits(), row * picture.height()))
                return false;
        } else {
            for (int y = 0; y < picture.height(); ++y)
                if (!writeAll(device, picture.constScanLine(y), row))
                    return false;
        }
        const qint64 pad = PictureBlock::bytesFor(picture.size()) - row * picture.height();
        if (pad > 0 && !writeAll(device, padding, pad))
            return false;
    }
    return true;
}

std::unique_ptr<TileImages> TileSetFile::read(QFileDevice& file, qreal devicePixelRatio, Error* error)
{
    // Lets callers pass a null error pointer while every fail() still has somewhere to write.
    Error ignored = Error::None;
    Error& why = error ? *error : ignored;
    why = Error::None;
    const auto fail = [&why](Error e) {
        why = e;
        return std::unique_ptr<TileImages>();
    };

    const qint64 size = file.size();
    // Rejected before anything is read, so an oversized file never sets the size of an allocation.
    if (size > MaxBytes)
        return fail(Error::TooLarge);
    if (size < PixelsOffset)
        return fail(Error::Short);
    // The file must be read from its start, whatever position the caller left it at.
    if (file.pos() != 0 && !file.seek(0))
        return fail(Error::Unreadable);
    // A read shorter than the size promised is a file changed meanwhile or a failing disk.
    char head[PixelsOffset];
    if (file.read(head, PixelsOffset) != PixelsOffset)
        return fail(Error::Unreadable);

    Header header;
    std::memcpy(&header, head, sizeof header);
    if (std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.byteOrder != ByteOrderMark)
        return fail(Error::WrongMagic);
    if (header.version != Version)
        return fail(Error::WrongVersion);
    const TileScale scale { header.scale[0], header.scale[1], header.scale[2] };
    // The ratio is compared exactly, so a file written at another ratio is reported as BadHeader
    // rather than being rescaled.
    if (!TileRenderer::isValidScale(scale) || header.devicePixelRatio != devicePixelRatio
        || header.pictures != std::uint32_t(Pictures) || header.format != PictureFormat)
        return fail(Error::BadHeader);

    // Every size is checked against its cap before any is used, so the sums below stay small.
    const auto caps = pictureCaps(scale, devicePixelRatio);
    std::array<PictureEntry, Pictures> entries;
    std::memcpy(entries.data(), head + PicturesOffset, sizeof entries);
    qint64 length = PixelsOffset;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PictureEntry& e = entries[i];
        if (e.width == 0 && e.height == 0 && e.bytesPerLine == 0 && e.format == 0)
            continue;
        // Because || short-circuits, the width cap is checked before width times four is computed,
        // which keeps that product small.
        if (e.width == 0 || e.height == 0 || e.width > std::uint32_t(caps[i].width())
            || e.height > std::uint32_t(caps[i].height()) || e.bytesPerLine != e.width * FileBytesPerPixel
            || e.format != PictureFormat)
            return fail(Error::BadPicture);
        length += PictureBlock::bytesFor(QSize(int(e.width), int(e.height)));
    }
    if (header.length != std::uint64_t(length))
        return fail(Error::SizeMismatch);
    // A longer file still reads; only the bytes up to length are used.
    if (size < length)
        return fail(Error::Short);

    // The pixels go straight into the block the pictures are taken from, in the same order.
    const qint64 pixelBytes = length - PixelsOffset;
    PictureBlock block(pixelBytes, true);
    // With no pixels to read, a null pointer is accepted, because the pixel loop below then takes
    // nothing.
    uchar* const pixels = block.unused(pixelBytes);
    if (pixelBytes > 0) {
        if (!pixels)
            return fail(Error::Unreadable);
        // The file position sits at PixelsOffset after the table read, so one read fills every
        // picture.
        if (file.read(reinterpret_cast<char*>(pixels), pixelBytes) != pixelBytes)
            return fail(Error::Unreadable);
    }

    std::unique_ptr<TileImages> images(new TileImages);
    images->m_scale = scale;
    images->m_devicePixelRatio = devicePixelRatio;
    for (int o = 0; o < TileImages::Orientations; ++o)
        for (int k = 0; k < TileImages::Kinds; ++k) {
            Pose pose;
            // Each pose is copied out of the buffer with memcpy rather than read through a cast
            // pointer.
            std::memcpy(&pose, head + PosesOffset + (o * TileImages::Kinds + k) * PoseBytes, sizeof pose);
            images->m_sizes[o][k] = { pose.width, pose.height, pose.depth };
            images->m_places[o][k] = QRectF(pose.place[0], pose.place[1], pose.place[2], pose.place[3]);
        }
    const auto list = pictures(*images);
    qint64 offset = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PictureEntry& e = entries[i];
        // Non-null entries were checked to have a nonzero width, so a zero width here means a null
        // picture.
        if (e.width == 0)
            continue;
        const QSize pixelSize(int(e.width), int(e.height));
        QImage picture = block.take(pixelSize);
        // The block was made for exactly these pictures; anything else would hold other bytes.
        if (picture.constBits() != pixels + offset)
            return fail(Error::Unreadable);
        // Advances by the same padded length that was summed into length, keeping the check above
        // in step with the block.
        offset += PictureBlock::bytesFor(pixelSize);
        // Lets logicalSize() recover the logical size as the pixel size divided by the ratio.
        picture.setDevicePixelRatio(devicePixelRatio);
        *list[i] = picture;
    }
    // Runs only after every pose and picture is in place.
    images->placeHandAndShadows();
    return images;
}

const char* TileSetFile::describe(Error error)
{
    // Each text is a phrase about the file; None gives "read".
    switch (error) {
    case Error::None:
        return "read";
    case Error::Unreadable:
        return "cannot be read";
    case Error::TooLarge:
        return "too large";
    case Error::Short:
        return "cut short";
    case Error::WrongMagic:
        return "not a tile set file of this machine";
    case Error::WrongVersion:
        return "of another version";
    case Error::BadHeader:
        return "of another ratio or a corrupt header";
    case Error::BadPicture:
        return "holding a picture of a wrong or impossible size";
    case Error::SizeMismatch:
        return "of a length its pictures do not take";
    }
    // Reached only by a value outside the enumerators, such as a converted integer.
    return "unknown";
}
