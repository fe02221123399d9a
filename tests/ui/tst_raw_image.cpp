/*
 * Checks the raw image codec: encodeRawImage writes a fixed-size header followed by four bytes per
 * pixel, and decodeRawImage turns such bytes back into a premultiplied ARGB32 image. Round trips
 * cover odd sides, a single pixel, a larger picture and a source format without alpha. Malformed
 * inputs must decode to a null image, and encoding refuses null images and sides above
 * RawImageMaxSide.
 */
#include "support/TestEnv.h"
#include "ui/RawImage.h"

#include <QPainter>
#include <QTest>
#include <QtEndian>

#include <cstring>

using mj::decodeRawImage;
using mj::encodeRawImage;

namespace {

// A picture with a gradient, a translucent shape and odd sides, so rows and alpha both show.
QImage sample(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(200, 40, 10));
    // The end colour has alpha 128, so premultiplication changes the stored values and a round
    // trip must keep them.
    gradient.setColorAt(1, QColor(10, 90, 220, 128));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 60));
    // Inset by one pixel on each side; its alpha of 60 blends over the gradient.
    painter.drawEllipse(QRect(1, 1, width - 2, height - 2));
    return image;
}

// Builds a header by hand: tag, width and height as 32-bit values in host byte order at offsets 0,
// 4 and 8, with the remaining header bytes zero.
QByteArray header(quint32 tag, quint32 width, quint32 height)
{
    QByteArray bytes(mj::RawImageHeaderBytes, '\0');
    std::memcpy(bytes.data(), &tag, 4);
    std::memcpy(bytes.data() + 4, &width, 4);
    std::memcpy(bytes.data() + 8, &height, 4);
    return bytes;
}

}

class TestRawImage : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void refusesWhatIsNotAPicture_data();
    void refusesWhatIsNotAPicture();
    void tooLargeIsNotWritten();
};

void TestRawImage::roundTrip_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addRow("odd sides") << sample(37, 11);
    QTest::addRow("one pixel") << sample(1, 1);
    QTest::addRow("a splash's size") << sample(480, 300);
    QTest::addRow("from another format") << sample(20, 9).convertToFormat(QImage::Format_RGB888);
}

// The pixels come back as they went in, premultiplied, and the image owns what it reads.
void TestRawImage::roundTrip()
{
    QFETCH(QImage, image);
    QByteArray bytes = encodeRawImage(image);
    // The size is exact: for 37x11 that is the header plus 37*11*4 = 1628 bytes; the qsizetype
    // cast keeps the product from overflowing int for large sides.
    QCOMPARE(bytes.size(), mj::RawImageHeaderBytes + qsizetype(image.width()) * image.height() * 4);
    const QImage read = decodeRawImage(bytes);
    // Wiping and dropping the buffer before the comparisons means a decoded image still pointing
    // into it would show wrong pixels.
    bytes.fill('\0');
    bytes.clear();
    QCOMPARE(read.format(), QImage::Format_ARGB32_Premultiplied);
    // The expected image is the input converted the same way, so an RGB888 source comes back fully
    // opaque.
    QCOMPARE(read, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestRawImage::refusesWhatIsNotAPicture_data()
{
    const QByteArray good = encodeRawImage(sample(5, 4));
    QByteArray wrongTag = good;
    wrongTag[0] = 'X';
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("nothing") << QByteArray();
    QTest::addRow("a header cut short") << good.left(mj::RawImageHeaderBytes - 1);
    QTest::addRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::addRow("wrong tag") << wrongTag;
    // The payload length must match width*height*4 exactly, neither shorter nor longer.
    QTest::addRow("one byte short") << good.chopped(1);
    QTest::addRow("one byte over") << good + QByteArray(1, '\0');
    // Zero sides are refused even with a valid tag.
    QTest::addRow("no width") << header(mj::RawImageTag, 0, 4);
    QTest::addRow("no height") << header(mj::RawImageTag, 5, 0);
    // One column past the side limit, with exactly enough bytes behind it, so only the limit can
    // reject it.
    QTest::addRow("too wide") << header(mj::RawImageTag, mj::RawImageMaxSide + 1, 1)
            + QByteArray((mj::RawImageMaxSide + 1) * 4, '\0');
    QTest::addRow("sides beyond the bytes")
        << header(mj::RawImageTag, mj::RawImageMaxSide, mj::RawImageMaxSide) + QByteArray(64, '\0');
    // A byte-swapped tag is refused, so the header is read in one byte order only.
    QTest::addRow("the other byte order") << header(qbswap(mj::RawImageTag), 1, 1) + QByteArray(4, '\0');
}

void TestRawImage::refusesWhatIsNotAPicture()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(decodeRawImage(bytes).isNull());
}

void TestRawImage::tooLargeIsNotWritten()
{
    QVERIFY(encodeRawImage(QImage()).isEmpty());
    // The side limit is inclusive: exactly RawImageMaxSide still encodes, one more does not.
    QVERIFY(encodeRawImage(QImage(mj::RawImageMaxSide + 1, 1, QImage::Format_ARGB32)).isEmpty());
    QVERIFY(!encodeRawImage(QImage(mj::RawImageMaxSide, 1, QImage::Format_ARGB32)).isEmpty());
}

MJ_TEST_MAIN(TestRawImage)
#include "tst_raw_image.moc"
