// The block a tile image set's pictures share: pictures start transparent, turn exactly as
// QImage turns them, outlive the block, and still come when the block is full or too small to
// be worth one.
#include "scene/PictureBlock.h"
#include "support/TestEnv.h"

#include <QTest>

#include <cstring>
#include <memory>

namespace {

// 8 << 20 bytes, that is 8 MiB.
constexpr qsizetype Large = qsizetype(8) << 20;

// Every pixel different, alpha included, so that any misplaced or converted pixel shows.
QImage pattern(QSize size, QImage::Format format)
{
    // The channels use different multipliers of x and y and wrap at 256, so neighbouring pixels
    // differ.
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x + y) % 256, (x * 3 + y * 5) % 256));
    return image;
}

// True only when every pixel reads 0, alpha included.
bool transparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0)
                return false;
    return true;
}

}

class TestPictureBlock : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot fills the rows that the slot of the same name reads with QFETCH.
    void rotationsMatchQImage_data();
    void rotationsMatchQImage();
    void picturesStartTransparentAndOutliveTheBlock_data();
    void picturesStartTransparentAndOutliveTheBlock();
    void copiesArePremultiplied();
    void filledBeforeTaken_data();
    void filledBeforeTaken();
};

void TestPictureBlock::rotationsMatchQImage_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<qsizetype>("bytes");
    // Each quarter turn, in both signs and zero, runs once with an 8 MiB block and once with a
    // block of size 0.
    for (const int degrees : { -270, -180, -90, 0, 90, 180, 270 }) {
        QTest::addRow("%d, block", degrees) << degrees << Large;
        QTest::addRow("%d, no block", degrees) << degrees << qsizetype(0);
    }
}

void TestPictureBlock::rotationsMatchQImage()
{
    QFETCH(int, degrees);
    QFETCH(qsizetype, bytes);
    PictureBlock block(bytes);
    const QImage source = pattern(QSize(13, 7), QImage::Format_ARGB32_Premultiplied);
    // Quarter turns need no resampling, so with FastTransformation the result must match pixel for
    // pixel.
    const QImage expected = source.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
    const QImage turned = block.rotated(source, degrees);
    // The 13 x 7 source makes a 90-degree turn come out 7 x 13, so the size check catches an
    // unturned picture.
    QCOMPARE(turned.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(turned.size(), expected.size());
    QCOMPARE(turned, expected);
}

void TestPictureBlock::picturesStartTransparentAndOutliveTheBlock_data()
{
    QTest::addColumn<qsizetype>("bytes");
    QTest::newRow("block") << Large;
    // 1024 bytes is far below one 1024 x 1024 picture.
    QTest::newRow("too small for a block") << qsizetype(1024);
    // Room for four pictures: the rest are allocated on their own.
    QTest::newRow("block filled") << PictureBlock::bytesFor(QSize(1024, 1024)) * 4 + 64;
}

void TestPictureBlock::picturesStartTransparentAndOutliveTheBlock()
{
    QFETCH(qsizetype, bytes);
    QList<QImage> pictures;
    {
        PictureBlock block(bytes);
        // A null size and a zero width both give a null image.
        QVERIFY(block.take(QSize()).isNull());
        QVERIFY(block.take(QSize(0, 5)).isNull());
        // Six pictures are more than the four that fit in the filled-block row, so there at least
        // two must be allocated on their own.
        for (int i = 0; i < 6; ++i) {
            QImage picture = block.take(QSize(1024, 1024));
            QCOMPARE(picture.size(), QSize(1024, 1024));
            QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
            QVERIFY(transparent(picture));
            // No two pictures share memory.
            picture.fill(qRgba(i, i, i, 255));
            pictures << picture;
        }
    }
    // The block was destroyed at the closing brace above; each picture still reads its own fill.
    for (int i = 0; i < pictures.size(); ++i) {
        QCOMPARE(pictures[i].pixel(0, 0), qRgba(i, i, i, 255));
        QCOMPARE(pictures[i].pixel(1023, 1023), qRgba(i, i, i, 255));
    }
    // A copy made after the block is gone still reads; the last picture frees the block.
    const QImage shared = pictures.first();
    // Clearing the list leaves shared as the only holder of picture 0.
    pictures.clear();
    // Picture 0 was filled with qRgba(0, 0, 0, 255).
    QCOMPARE(shared.pixel(512, 512), qRgba(0, 0, 0, 255));
}

void TestPictureBlock::copiesArePremultiplied()
{
    PictureBlock block(Large);
    // A null source gives a null copy.
    QVERIFY(block.copy(QImage()).isNull());
    QImage source = pattern(QSize(9, 4), QImage::Format_ARGB32);
    // The device pixel ratio must carry over to the copy.
    source.setDevicePixelRatio(2.0);
    const QImage copy = block.copy(source);
    QCOMPARE(copy.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(copy.devicePixelRatio(), 2.0);
    // An ARGB32 source comes back converted to the premultiplied format.
    QCOMPARE(copy, source.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestPictureBlock::filledBeforeTaken_data()
{
    QTest::addColumn<qsizetype>("bytes");
    QTest::addColumn<bool>("always");
    QTest::addColumn<bool>("room");
    // Exactly the bytes both pictures need, with nothing to spare.
    const qsizetype two = PictureBlock::bytesFor(QSize(13, 7)) + PictureBlock::bytesFor(QSize(5, 9));
    // The second column is passed to the constructor: with a block of exactly two pictures' bytes,
    // unused() returns memory only when it is true; one byte short or zero bytes never does.
    QTest::newRow("large") << Large << false << true;
    QTest::newRow("small, asked for") << two << true << true;
    QTest::newRow("small") << two << false << false;
    QTest::newRow("one byte short") << two - 1 << true << false;
    QTest::newRow("nothing") << qsizetype(0) << true << false;
}

// A read fills the block's memory first; the pictures then taken hold those bytes, in order.
void TestPictureBlock::filledBeforeTaken()
{
    QFETCH(qsizetype, bytes);
    QFETCH(bool, always);
    QFETCH(bool, room);
    const QImage first = pattern(QSize(13, 7), QImage::Format_ARGB32_Premultiplied);
    const QImage second = pattern(QSize(5, 9), QImage::Format_ARGB32_Premultiplied);
    const qsizetype needed = PictureBlock::bytesFor(first.size()) + PictureBlock::bytesFor(second.size());
    PictureBlock block(bytes, always);
    // Either room for needed bytes or a null pointer, as the row's room column expects.
    uchar* memory = block.unused(needed);
    QCOMPARE(memory != nullptr, room);
    if (!memory)
        return;
    // A request larger than the whole block gets null even when smaller requests succeed.
    QVERIFY(!block.unused(Large * 2));
    std::memcpy(memory, first.constBits(), std::size_t(first.sizeInBytes()));
    // The second picture's bytes start bytesFor(first) after the first, which is the amount take()
    // reserves for the first picture.
    std::memcpy(memory + PictureBlock::bytesFor(first.size()), second.constBits(), std::size_t(second.sizeInBytes()));
    const QImage a = block.take(first.size());
    const QImage b = block.take(second.size());
    // The first picture taken wraps the very memory unused() returned, so the bytes written above
    // are its pixels.
    QCOMPARE(a.constBits(), memory);
    QCOMPARE(a, first);
    QCOMPARE(b, second);
    // After exactly needed bytes are taken, a byte is left only if the block was larger, as in the
    // large row.
    QCOMPARE(block.unused(1) != nullptr, bytes > needed);
}

MJ_TEST_MAIN(TestPictureBlock)
#include "tst_picture_block.moc"
