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
    // Room for pictures of these many bytes in all (see bytesFor).
    explicit PictureBlock(qsizetype bytes);
    ~PictureBlock();
    PictureBlock(const PictureBlock&) = delete;
    PictureBlock& operator=(const PictureBlock&) = delete;

    // What a picture of this pixel size takes in a block.
    static qsizetype bytesFor(QSize pixels);

    // A transparent picture from the block, or a separate one once the block is full. Null for
    // an empty size.
    QImage take(QSize pixels);
    // A copy of image in the block, converted to ARGB32_Premultiplied; without a block, image
    // itself converted. Null stays null.
    QImage copy(const QImage& image);
    // image turned by a multiple of 90 degrees (clockwise for positive degrees), exactly, into
    // the block.
    QImage rotated(const QImage& image, int degrees);

private:
    struct Shared;
    Shared* m_shared = nullptr;
    qsizetype m_used = 0;
};
