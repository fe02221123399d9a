#pragma once

#include <QByteArray>
#include <QImage>

// A picture stored as its pixels, so reading it decodes nothing: a tag, the width and the
// height as 32-bit numbers, then the premultiplied ARGB32 pixels row by row, all in the byte
// order of the machine that wrote it (a machine of the other order reads no picture). Made at
// build time beside a picture the program needs before anything else, such as its splash.
namespace mj {

inline constexpr quint32 RawImageTag = 0x58504a4d; // "MJPX" on a little-endian machine
inline constexpr int RawImageHeaderBytes = 12;
// Larger sides are refused: no picture of the program comes near.
inline constexpr int RawImageMaxSide = 8192;

// The picture's bytes; empty for a null image or one beyond the size limit.
QByteArray encodeRawImage(const QImage& image);
// The picture data holds, sharing its bytes; a null image unless the tag is right, both sides
// are within 1..RawImageMaxSide and the pixels fill the rest exactly.
QImage decodeRawImage(const QByteArray& data);

}
