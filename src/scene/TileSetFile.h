#pragma once

#include "scene/TileImages.h"

#include <array>
#include <cstdint>
#include <memory>

class QFileDevice;
class QIODevice;

// The tile cache's file format: a set's pictures as the raw pixels they are in memory, behind a
// small header, so that reading a set is one copy with nothing decoded. In the writer's own byte
// order; a file of the other order reads as a wrong magic. Layout, every offset fixed:
//   0     header, 64 bytes: magic "MJTILES" and a zero byte; byte order mark 0x01020304;
//         version; scale x, y, z and the device pixel ratio as doubles; picture count; the
//         QImage format of every picture; the whole length as a 64-bit count
//   64    40 poses (orientation, then kind): tile size width, height, depth, a zero, then the
//         image place x, y, width, height as doubles (48 bytes each)
//   1984  256 pictures (the bodies by pose, per orientation the 42 faces and the highlight, the
//         42 hand faces, the two hand pictures): width, height, bytes per line, format
//   6080  the pixels of each picture in that order, each padded to a multiple of 64 bytes
class TileSetFile {
public:
    static constexpr std::uint32_t Version = 1;
    static constexpr int Pictures = TileImages::Orientations * TileImages::Kinds
        + TileImages::Orientations * (TileImages::Tiles + 1) + TileImages::Tiles + 2;
    static constexpr qint64 HeaderBytes = 64;
    static constexpr qint64 PosesOffset = HeaderBytes;
    static constexpr qint64 PoseBytes = 48;
    static constexpr qint64 PicturesOffset = PosesOffset + TileImages::Orientations * TileImages::Kinds * PoseBytes;
    static constexpr qint64 PictureEntryBytes = 16;
    static constexpr qint64 PixelsOffset = PicturesOffset + Pictures * PictureEntryBytes;

    // Why a file was not read; each check names its own.
    enum class Error {
        None,
        // The file cannot be read, or reads shorter than its size (changed while read).
        Unreadable,
        // Larger than the cache reads at all.
        TooLarge,
        // Shorter than its header, its tables or its pixels.
        Short,
        // Not this format, or of the other byte order.
        WrongMagic,
        WrongVersion,
        // A scale out of range, another ratio than asked for, another picture count or format.
        BadHeader,
        // A picture larger than the scale allows, negative, or of another line length or format.
        BadPicture,
        // The length in the header is not what the pictures take.
        SizeMismatch,
    };

    // Writes the set; false on a write error (the device's status tells).
    static bool write(QIODevice& device, const TileImages& images);
    // The set in file, read from its start, for this device pixel ratio (already sanitised), or
    // nothing with *error set. A file longer than its length reads; bytes after it are ignored.
    // Only the header is checked here: the caller compares the scale and matchesGeometry().
    static std::unique_ptr<TileImages> read(QFileDevice& file, qreal devicePixelRatio, Error* error = nullptr);
    static const char* describe(Error error);

    // No larger file is read: no real set comes near it.
    static constexpr qint64 MaxBytes = qint64(64) << 20;

private:
    // The pictures of a set in file order.
    static std::array<QImage*, Pictures> pictures(TileImages& images);
};
