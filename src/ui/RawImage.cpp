/*
 * Converts a QImage to and from the raw pixel layout the header describes, with no compression.
 * Encoding converts to premultiplied ARGB32, writes the three header words and then each scan
 * line. Decoding checks the header and the exact length, then wraps a heap copy of the bytes in a
 * QImage without copying the pixels.
 */
#include "ui/RawImage.h"

#include <cstring>

namespace mj {

namespace {

quint32 readWord(const char* at)
{
    quint32 word = 0;
    // memcpy reads the word from any address, so the bytes need not be aligned for quint32.
    std::memcpy(&word, at, sizeof word);
    return word;
}

void appendWord(QByteArray& bytes, quint32 word)
{
    bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
}

}

QByteArray encodeRawImage(const QImage& image)
{
    if (image.isNull() || image.width() > RawImageMaxSide || image.height() > RawImageMaxSide)
        return {};
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    QByteArray bytes;
    bytes.reserve(RawImageHeaderBytes + rowBytes * pixels.height());
    appendWord(bytes, RawImageTag);
    appendWord(bytes, quint32(pixels.width()));
    appendWord(bytes, quint32(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
    return bytes;
}

QImage decodeRawImage(const QByteArray& data)
{
    if (data.size() < RawImageHeaderBytes || readWord(data.constData()) != RawImageTag)
        return {};
    const quint32 width = readWord(data.constData() + 4);
    const quint32 height = readWord(data.constData() + 8);
    if (width < 1 || height < 1 || width > quint32(RawImageMaxSide) || height > quint32(RawImageMaxSide))
        return {};
    const qint64 rowBytes = qint64(width) * 4;
    // With width 2 and height 3, the data must be exactly 12 + 2 * 4 * 3 = 36 bytes; one byte more
    // or less gives a null image.
    if (data.size() - RawImageHeaderBytes != rowBytes * height)
        return {};
    // The image reads the bytes where they lie and keeps them alive while it does.
    auto* kept = new QByteArray(data);
    // The cleanup function deletes the heap copy once the image and all its copies let go of the
    // buffer.
    return QImage(
        reinterpret_cast<const uchar*>(kept->constData() + RawImageHeaderBytes), int(width), int(height),
        qsizetype(rowBytes), QImage::Format_ARGB32_Premultiplied,
        [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, kept);
}

}
