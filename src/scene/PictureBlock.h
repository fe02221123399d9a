#pragma once

#include <QImage>
#include <QSize>

// One allocation for all the pictures of a tile image set. A set at a pixel ratio of 2 is about
// ten megabytes; drawn into memory fresh from the system page by page, the page faults cost more
// than the drawing. A block is asked for in one piece, in huge pages where the system has them.
// Its pictures are ordinary QImages in ARGB32_Premultiplied, transparent when taken; the block
// goes when the last of them does, on whatever thread. Not thread-safe: one thread takes. Small
// sets get no block: their pictures are allocated one by one.
class PictureBlock {
public:
    // Room for pictures of these many bytes in all (see bytesFor). Small sets get a block too
    // when always is set: a set read from a file in one piece.
    explicit PictureBlock(qsizetype bytes, bool always = false);
    ~PictureBlock();
    PictureBlock(const PictureBlock&) = delete;
    PictureBlock& operator=(const PictureBlock&) = delete;

    // What a picture of this pixel size takes in a block.
    static qsizetype bytesFor(QSize pixels);

    // The block's memory where the next picture goes, with room for bytes: a read fills it, then
    // take() hands out the pictures in the same order and sizes, keeping the bytes read. Null
    // without a block or without that room.
    uchar* unused(qsizetype bytes) const;
    // A transparent picture from the block, or a separate one once the block is full. Null for
    // an empty size.
    QImage take(QSize pixels);
    // A copy of image in the block, converted to ARGB32_Premultiplied; without a block, image
    // itself converted. Null stays null.
    QImage copy(const QImage& image);
    // image turned by a multiple of 90 degrees (clockwise for positive degrees), exactly, into
    // the block.
    QImage rotated(const QImage& image, int degrees);

    // image in ARGB32_Premultiplied, converted only when it is not; null stays null.
    static QImage premultiplied(const QImage& image);

private:
    struct Shared;
    Shared* m_shared = nullptr;
    qsizetype m_used = 0;
};
