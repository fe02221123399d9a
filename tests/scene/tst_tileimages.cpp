// The tile image set: its cache format written and read back, a reader that refuses malformed
// or oversized data without crashing, the geometry check, the quick scaled copy and the derived
// pictures, on art made by the test.
#include "TileArtFixture.h"
#include "scene/TileImages.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QDataStream>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <memory>
#include <stdexcept>

// TileScale is used as a data column, so it needs a registered metatype.
Q_DECLARE_METATYPE(TileScale)

namespace {

// Serialises with the set's own operator<<. writtenFormat shows the stream's settings do not alter
// the bytes.
QByteArray written(const TileImages& images)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << images;
    return bytes;
}

// Reads a set the way the cache does: the status is the caller's to check.
std::unique_ptr<TileImages> readBack(
    const QByteArray& bytes, qreal ratio, QDataStream::Status* status, qint64* consumed = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    // Malformed data is reported through the stream's status, as the truncated and
    // malformedPicture cases check.
    auto images = std::make_unique<TileImages>(stream, ratio);
    *status = stream.status();
    if (consumed)
        *consumed = buffer.pos();
    return images;
}

// The offset just past the first picture record's PNG file (its IEND chunk).
qsizetype firstPngEnd(const QByteArray& bytes)
{
    // The IEND chunk has no data, so its type and CRC, 8 bytes in all, end the first PNG.
    const qsizetype iend = bytes.indexOf("IEND");
    return iend < 0 ? -1 : iend + 8;
}

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    // Big-endian, as used for PNG lengths and for QDataStream's default byte order.
    qToBigEndian(v, b.data());
    return b;
}

// A cache file's head: version, the scale and the first picture's marker.
QByteArray head(std::int32_t version, double scale = 1.0)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // With this version, doubles are written as 8 bytes, so the head is 4 + 3 x 8 = 28 bytes. The
    // tests use 28 as the offset of the first record.
    stream.setVersion(QDataStream::Qt_4_6);
    stream << version << scale << scale << scale;
    return bytes;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    // A chunk laid out as length, type, data and a CRC written as zero.
    return be32(quint32(data.size())) + QByteArray(type, 4) + data + be32(0);
}

QByteArray pngHeader(quint32 width, quint32 height)
{
    // The PNG signature followed by an IHDR chunk carrying the given width and height and five
    // further header bytes.
    return QByteArray("\x89PNG\r\n\x1a\n", 8)
        + pngChunk("IHDR", be32(width) + be32(height) + QByteArray("\x08\x06\x00\x00\x00", 5));
}

// Compares only picture sizes: every orientation 0 to 3 with kinds 0 to 9 and tiles 0 to 41, then
// hand faces and both hands.
void comparePictureSizes(const TileImages& a, const TileImages& b)
{
    for (int o = 0; o < 4; ++o) {
        for (int k = 0; k < 10; ++k)
            QCOMPARE(a.background(o, k).size(), b.background(o, k).size());
        for (int t = 0; t < 42; ++t)
            QCOMPARE(a.face(o, t).size(), b.face(o, t).size());
        QCOMPARE(a.highlight(o).size(), b.highlight(o).size());
    }
    for (int t = 0; t < 42; ++t)
        QCOMPARE(a.handFace(t).size(), b.handFace(t).size());
    QCOMPARE(a.hand(false).size(), b.hand(false).size());
    QCOMPARE(a.hand(true).size(), b.hand(true).size());
}

}

class TestTileImages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The fixture writes its art into the temporary directory; an empty path means the writing
        // failed.
        m_art = tileart::make(m_dir);
        QVERIFY2(!m_art.svgBackground.isEmpty(), "the test art could not be written");
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<bool>("svgForeground");
        QTest::addColumn<TileScale>("scale");
        QTest::addColumn<qreal>("ratio");
        // Four rows cross SVG and non-SVG backgrounds and foregrounds with mixed scales and device
        // pixel ratios.
        QTest::addRow("svg on svg 1") << true << true << TileScale { 1, 1, 1 } << 1.0;
        QTest::addRow("strip on svg, mixed scale") << true << false << TileScale { 1.25, 1.5, 0.75 } << 1.0;
        QTest::addRow("svg on atlas, ratio 2") << false << true << TileScale { 1, 1.5, 1.25 } << 2.0;
        QTest::addRow("strip on atlas, ratio 1.5") << false << false << TileScale { 1.5, 1, 1 } << 1.5;
    }

    void roundTrip()
    {
        QFETCH(bool, svgBackground);
        QFETCH(bool, svgForeground);
        QFETCH(TileScale, scale);
        QFETCH(qreal, ratio);
        const TileSources sources = m_art.sources(svgBackground, svgForeground);
        // The third argument is the device pixel ratio, which the read set must report back.
        const TileImages rendered(sources, scale, ratio);
        QVERIFY(rendered.matchesGeometry(sources));

        QDataStream::Status status;
        qint64 consumed = 0;
        const QByteArray bytes = written(rendered);
        const auto read = readBack(bytes, ratio, &status, &consumed);
        QCOMPARE(status, QDataStream::Ok);
        // The reader consumes the file exactly, leaving no trailing bytes.
        QCOMPARE(consumed, bytes.size());
        QCOMPARE(read->scale(), rendered.scale());
        QCOMPARE(read->devicePixelRatio(), ratio);
        for (int o = 0; o < 4; ++o)
            for (int k = 0; k < 10; ++k) {
                QCOMPARE(read->tileSize(o, k), rendered.tileSize(o, k));
                QCOMPARE(read->imageRect(o, k), rendered.imageRect(o, k));
                QCOMPARE(read->shadow(o, k), rendered.shadow(o, k));
                QCOMPARE(read->background(o, k).devicePixelRatio(), rendered.background(o, k).devicePixelRatio());
            }
        comparePictureSizes(*read, rendered);
        // One sampled pixel checks that picture content survives, not just sizes.
        QCOMPARE(read->face(1, 7).pixelColor(10, 10), rendered.face(1, 7).pixelColor(10, 10));
        QVERIFY(read->matchesGeometry(sources));
        // The same file read for another screen is not the set that screen needs.
        QCOMPARE(readBack(bytes, ratio == 2 ? 1.0 : 2.0, &status)->matchesGeometry(sources), false);
        // Nor is it the set of the other kind of background.
        QCOMPARE(read->matchesGeometry(m_art.sources(!svgBackground, svgForeground)), false);
    }

    // The caller's stream settings do not change what is written, and are left as they were.
    void writtenFormat()
    {
        const TileImages images(m_art.sources(true, true), { 1, 1, 1 });
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // The caller's stream is given a non-default byte order and precision. The output must
        // still equal the default-stream bytes, and the settings must be left as set.
        stream.setByteOrder(QDataStream::LittleEndian);
        stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
        stream << images;
        QCOMPARE(stream.byteOrder(), QDataStream::LittleEndian);
        QCOMPARE(stream.floatingPointPrecision(), QDataStream::SinglePrecision);
        QCOMPARE(bytes, written(images));
        // The head carries version 9 and three scale factors of 1.
        QCOMPARE(bytes.left(28), head(9));
        // The first record is a picture: marker 1 and a PNG file.
        QCOMPARE(bytes.mid(28, 4), be32(1));
        QCOMPARE(bytes.mid(32, 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        // Kind 8 of orientation 0 is the ninth record: marker 0, (-1, -1, -1), a null rectangle.
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        // Skips the 28-byte head, then walks the records of kinds 0 to 7 of orientation 0.
        in.skipRawData(28);
        for (int k = 0; k < 8; ++k) {
            std::int32_t marker;
            in >> marker;
            // Marker 1 means a PNG follows; it is skipped up to and including its IEND CRC.
            if (marker == 1)
                in.skipRawData(int(bytes.indexOf("IEND", in.device()->pos()) + 8 - in.device()->pos()));
            // Every record then holds a tile size of three int32 values (12 bytes) and a rectangle
            // of four doubles (32 bytes).
            in.skipRawData(12 + 32);
        }
        std::int32_t marker, w, h, d;
        double x, y, width, height;
        in >> marker >> w >> h >> d >> x >> y >> width >> height;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(marker, 0);
        QCOMPARE(TileSize({ w, h, d }), TileSize());
        QCOMPARE(QRectF(x, y, width, height), QRectF());
    }

    void wrongVersion_data()
    {
        QTest::addColumn<std::int32_t>("version");
        // Versions on either side of 9, and 0.
        QTest::addRow("8") << 8;
        QTest::addRow("10") << 10;
        QTest::addRow("0") << 0;
    }

    void wrongVersion()
    {
        QFETCH(std::int32_t, version);
        QByteArray bytes = written(TileImages(m_art.sources(true, true), { 1, 1, 1 }));
        // Overwrites the big-endian version field at the start of the file.
        bytes.replace(0, 4, be32(quint32(version)));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        try {
            // The one-argument stream constructor throws std::runtime_error on a version it does
            // not read.
            TileImages images(stream);
            QFAIL("read a set of another version");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Wrong serialized version"));
        }
        // Reading stops right after the 4-byte version field.
        QCOMPARE(buffer.pos(), 4);
    }

    void truncated_data()
    {
        QTest::addColumn<int>("length"); // < 0 counts from the end
        QTest::addRow("empty") << 0;
        QTest::addRow("version only") << 4;
        QTest::addRow("within the scale") << 20;
        QTest::addRow("scale, no picture") << 28;
        QTest::addRow("within the first PNG") << 32 + 100;
        // A sentinel that cuts the file 2 bytes before the first PNG's end, inside its IEND CRC.
        QTest::addRow("first PNG without its CRC") << -1000000;
        QTest::addRow("last byte missing") << -1;
    }

    void truncated()
    {
        QFETCH(int, length);
        const TileSources sources = m_art.sources(false, true);
        const QByteArray whole = written(TileImages(sources, { 1, 1, 1 }));
        QByteArray bytes = whole;
        if (length == -1000000)
            bytes.truncate(firstPngEnd(whole) - 2);
        else if (length < 0)
            bytes.chop(-length);
        else
            bytes.truncate(length);
        QDataStream::Status status;
        const auto images = readBack(bytes, 1.0, &status);
        // Every truncation leaves the status other than Ok.
        QVERIFY(status != QDataStream::Ok);
        // What was read is a usable, if incomplete, object.
        QCOMPARE(images->face(0, 41).isNull() || images->face(0, 41).size() == QSize(28, 39), true);
        // Kind 8's shadow still has 8 points even if its record was never reached.
        QCOMPARE(images->shadow(0, 8).outline.size(), 8);
    }

    void malformedPicture_data()
    {
        QTest::addColumn<QByteArray>("picture"); // after the head, in place of the first picture
        QTest::addColumn<int>("stopsAt"); // where reading stops, -1 when anywhere
        // Everything after the head and the first marker, starting at the first PNG.
        const QByteArray png = written(TileImages(m_art.sources(true, true), { 1, 1, 1 })).mid(32);
        const QByteArray first = png.left(firstPngEnd(png));
        // 28 bytes of head, a 4-byte marker, the 8-byte signature and a 25-byte IHDR chunk (4
        // length, 4 type, 13 data, 4 CRC), giving 65. Refusals based on the header alone stop
        // here.
        const int afterHeader = 28 + 4 + 8 + 25;
        // The size is refused from the header alone, before any IDAT data is read.
        QTest::addRow("oversized header") << be32(1) + pngHeader(100000, 100000) + pngChunk("IDAT", "x") << afterHeader;
        // At 30 x 45 the picture is wider than either background, so it is also refused at the
        // header.
        QTest::addRow("wider than either background")
            << be32(1) + pngHeader(30, 45) + pngChunk("IDAT", "x") << afterHeader;
        QTest::addRow("zero height") << be32(1) + pngHeader(28, 0) << afterHeader;
        // A chunk length near 2^31 is refused, at a point that is not fixed.
        QTest::addRow("huge chunk") << be32(1) + pngHeader(28, 45) + be32(0x7ffffff0) + QByteArray("IDAT") << -1;
        QTest::addRow("chunk over the picture's need")
            << be32(1) + pngHeader(28, 45) + be32(200000) + QByteArray("IDAT") + QByteArray(1000, 'x') << -1;
        QTest::addRow("header not first")
            << be32(1) + QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IDAT", "xyz") << -1;
        QTest::addRow("not a PNG") << be32(1) + QByteArray("GIF89a--------------------------") << -1;
        // A marker of 2 is refused right after it is read, at offset 32.
        QTest::addRow("marker 2") << be32(2) + first << 28 + 4;
        // The chunks are well formed, but their data does not decode.
        QTest::addRow("undecodable data")
            << be32(1) + pngHeader(28, 45) + pngChunk("IDAT", QByteArray(300, 'z')) + pngChunk("IEND", {}) << -1;
    }

    void malformedPicture()
    {
        QFETCH(QByteArray, picture);
        QFETCH(int, stopsAt);
        // The rest of a real file follows, so a reader that skipped the damage would go on.
        const QByteArray real = written(TileImages(m_art.sources(true, true), { 1, 1, 1 }));
        // The damaged picture is followed by the rest of a real file after its first PNG.
        const QByteArray bytes = head(9) + picture + real.mid(firstPngEnd(real));
        QDataStream::Status status;
        qint64 consumed = 0;
        readBack(bytes, 1.0, &status, &consumed);
        QCOMPARE(status, QDataStream::ReadCorruptData);
        if (stopsAt >= 0)
            QCOMPARE(consumed, stopsAt);
        // The reader never gets more than 12 bytes past the damaged picture, so it did not go on
        // into the real records that follow.
        QVERIFY(consumed < 28 + picture.size() + 12);
    }

    // A picture where the set has none (kind 3 keeps only a size) is refused.
    void pictureWhereNoneBelongs()
    {
        const TileImages images(m_art.sources(true, true), { 1, 1, 1 });
        QByteArray bytes = written(images);
        // Skip three records (kinds 0-2) to reach kind 3's marker.
        qsizetype pos = 28;
        for (int k = 0; k < 3; ++k)
            pos = bytes.indexOf("IEND", pos) + 8 + 12 + 32;
        QCOMPARE(bytes.mid(pos, 4), be32(0));
        const qsizetype end = firstPngEnd(bytes);
        // Kind 3's marker 0 becomes marker 1 followed by a copy of the first PNG. Its size and
        // rectangle follow unchanged.
        bytes = bytes.left(pos) + be32(1) + bytes.mid(32, end - 32) + bytes.mid(pos + 4);
        QDataStream::Status status;
        readBack(bytes, 1.0, &status);
        QCOMPARE(status, QDataStream::ReadCorruptData);
    }

    void geometryMismatch_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addRow("a picture of another size") << "picture";
        QTest::addRow("another scale") << "scale";
        QTest::addRow("a moved place") << "place";
        QTest::addRow("another tile size") << "size";
    }

    // Data that reads cleanly but is not what rendering these sources gives.
    void geometryMismatch()
    {
        QFETCH(QString, damage);
        const TileSources sources = m_art.sources(true, true);
        QByteArray bytes = written(TileImages(sources, { 1, 1, 1 }));
        const qsizetype firstEnd = firstPngEnd(bytes);
        if (damage == "picture") {
            // "picture" swaps the first PNG for one rendered at half the y scale.
            const QByteArray smaller = written(TileImages(sources, { 1, 0.5, 1 }));
            bytes = bytes.left(32) + smaller.mid(32, firstPngEnd(smaller) - 32) + bytes.mid(firstEnd);
        } else if (damage == "scale") {
            QByteArray scale;
            QDataStream(&scale, QIODevice::WriteOnly) << 1.03125;
            // "scale" replaces the x factor, bytes 4 to 11 of the head.
            bytes.replace(4, 8, scale);
        } else if (damage == "place") {
            QByteArray x;
            QDataStream(&x, QIODevice::WriteOnly) << 1.0;
            // After the first PNG come 12 bytes of tile size, so this overwrites the x of its
            // rectangle with 1.0.
            bytes.replace(firstEnd + 12, 8, x);
        } else {
            // "size" sets the first int32 of the first tile size to 27.
            bytes.replace(firstEnd, 4, be32(27));
        }
        QDataStream::Status status;
        const auto read = readBack(bytes, 1.0, &status);
        // Each damaged file still reads as Ok; only matchesGeometry tells it apart.
        QCOMPARE(status, QDataStream::Ok);
        QCOMPARE(read->matchesGeometry(sources), false);
    }

    void unusedKind_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<bool>("readBack");
        QTest::addRow("svg") << true << false;
        QTest::addRow("atlas") << false << false;
        QTest::addRow("atlas, read back") << false << true;
    }

    // Kind 8 in every orientation has a null picture, a tile size of all -1, a null rectangle and
    // an 8-point zero outline of height 5 and base 0. This holds for SVG and atlas sets, and for
    // an atlas set read back.
    void unusedKind()
    {
        QFETCH(bool, svgBackground);
        QFETCH(bool, readBack);
        std::unique_ptr<TileImages> images
            = std::make_unique<TileImages>(m_art.sources(svgBackground, true), TileScale { 1, 1.5, 1 });
        if (readBack) {
            QDataStream::Status status;
            images = ::readBack(written(*images), 1.0, &status);
            QCOMPARE(status, QDataStream::Ok);
        }
        for (int o = 0; o < 4; ++o) {
            QVERIFY(images->background(o, 8).isNull());
            QCOMPARE(images->tileSize(o, 8), TileSize({ -1, -1, -1 }));
            QVERIFY(images->imageRect(o, 8).isNull());
            const ShadowGeometry shadow = images->shadow(o, 8);
            QCOMPARE(shadow.outline, QPolygonF(QList<QPointF>(8, QPointF(0, 0))));
            QCOMPARE(shadow.height, 5);
            QCOMPARE(shadow.base, 0);
        }
    }

    void shadows_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPolygonF>("outline");
        QTest::addColumn<int>("height");
        // Declared tile 28 x 45 with a face 35 high: M = 28, a = 2, e = 0.
        QTest::addRow("face up") << 0 << 0
                                 << QPolygonF({ { 2, 10 }, { 0, 12 }, { 0, 43 }, { 2, 45 }, { 26, 45 }, { 28, 43 },
                                        { 28, 12 }, { 26, 10 } })
                                 << 5;
        // The hand: 28 x 45, band = 45 - 35 = 10, M = 10, a = 0, e = 0.
        QTest::addRow("hand") << 0 << 3
                              << QPolygonF({ { 0, 35 }, { 0, 35 }, { 0, 45 }, { 0, 45 }, { 28, 45 }, { 28, 45 },
                                     { 28, 35 }, { 28, 35 } })
                              << 10;
        // Triple stack sideways 38 x 56, face 26 high: M = 26, a = 2, e = 0.
        QTest::addRow("triple stack") << 1 << 7
                                      << QPolygonF({ { 2, 30 }, { 0, 32 }, { 0, 54 }, { 2, 56 }, { 36, 56 }, { 38, 54 },
                                             { 38, 32 }, { 36, 30 } })
                                      << 15;
        // For these kinds only the point count, height and base are checked.
        QTest::addRow("indicator") << 2 << 9 << QPolygonF() << 10;
        QTest::addRow("hidden") << 3 << 4 << QPolygonF() << 10;
    }

    void shadows()
    {
        QFETCH(int, orientation);
        QFETCH(int, kind);
        QFETCH(QPolygonF, outline);
        QFETCH(int, height);
        const TileImages images(m_art.sources(true, true), { 1, 1, 1 });
        const ShadowGeometry shadow = images.shadow(orientation, kind);
        if (!outline.isEmpty())
            QCOMPARE(shadow.outline, outline);
        QCOMPARE(shadow.outline.size(), 8);
        QCOMPARE(shadow.height, height);
        QCOMPARE(shadow.base, 0);
        // The footprint lies at the bottom of the picture.
        QCOMPARE(shadow.outline.boundingRect().bottom(), images.imageRect(orientation, kind).height());
    }

    void scaledCopyAtSameScale_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<qreal>("ratio");
        QTest::addRow("atlas") << false << 1.0;
        QTest::addRow("atlas, ratio 2") << false << 2.0;
        QTest::addRow("svg") << true << 1.0;
    }

    // A copy at its base's own scale keeps every size, place, shadow and ratio. Places stay whole
    // numbers.
    void scaledCopyAtSameScale()
    {
        QFETCH(bool, svgBackground);
        QFETCH(qreal, ratio);
        const TileScale scale { 1.5, 2, 1.25 };
        const TileImages base(m_art.sources(svgBackground, true), scale, ratio);
        const TileImages copy(base, scale);
        QCOMPARE(copy.scale(), scale);
        QCOMPARE(copy.devicePixelRatio(), ratio);
        comparePictureSizes(copy, base);
        for (int o = 0; o < 4; ++o)
            for (int k = 0; k < 10; ++k) {
                QCOMPARE(copy.tileSize(o, k), base.tileSize(o, k));
                const QRectF place = base.imageRect(o, k);
                QCOMPARE(copy.imageRect(o, k), place);
                QCOMPARE(place.x(), std::trunc(place.x()));
                QCOMPARE(place.y(), std::trunc(place.y()));
                QCOMPARE(copy.shadow(o, k), base.shadow(o, k));
                QCOMPARE(copy.background(o, k).devicePixelRatio(), base.background(o, k).devicePixelRatio());
            }
        // The atlas moves some places; they stay moved.
        if (!svgBackground)
            QCOMPARE(copy.imageRect(0, 2).topLeft(), QPointF(0, -5));
    }

    void scaledCopy()
    {
        // The base is rendered at scale 1 with ratio 2, then copied to scale (1.5, 2, 0.5).
        const TileImages base(m_art.sources(false, true), { 1, 1, 1 }, 2.0);
        const TileImages copy(base, { 1.5, 2, 0.5 });
        QCOMPARE(copy.scale(), TileScale({ 1.5, 2, 0.5 }));
        QCOMPARE(copy.devicePixelRatio(), 2.0);
        // Bodies: round(side x ratio); tile sizes: trunc(field x ratio).
        QCOMPARE(copy.background(0, 0).size(), QSize(58, 86) * 2);
        QCOMPARE(copy.background(0, 0).devicePixelRatio(), 2.0);
        QCOMPARE(copy.tileSize(0, 0), TileSize({ 56, 78, -1 }));
        QCOMPARE(copy.background(0, 7).size(), QSize(44, 81) * 2); // 29 x 54 by 1.5
        QCOMPARE(copy.tileSize(0, 7), TileSize({ 42, 57, 22 }));
        // The hand follows z: 29 x 45 at 0.5 rounds to 15 x 23.
        QCOMPARE(copy.hand(false).size(), QSize(15, 23) * 2); // 29 x 45 by 0.5
        QCOMPARE(copy.imageRect(0, 3), QRectF(0, 0, 15, 23));
        QCOMPARE(copy.tileSize(0, 3), TileSize({ 14, 19, 3 }));
        QCOMPARE(copy.face(1, 0).size(), QSize(78, 56) * 2);
        QCOMPARE(copy.handFace(0).size(), QSize(14, 20) * 2);
        // Places move by their offset times the ratio, rounded: -2 by 2 is -4, not the -3 that
        // truncating -3.5 would give.
        QCOMPARE(base.imageRect(0, 2).topLeft(), QPointF(0, -2));
        QCOMPARE(copy.imageRect(0, 2), QRectF(0, -4, 80, 68));
        QCOMPARE(base.imageRect(1, 2).topLeft(), QPointF(0, 1));
        QCOMPARE(copy.imageRect(1, 2).topLeft(), QPointF(0, 2));
        // Derived pictures start empty and follow the new scale.
        QCOMPARE(copy.handShade().size(), copy.hand(false).size());
    }

    void tinyOrInvalidScale_data()
    {
        QTest::addColumn<TileScale>("scale");
        QTest::addRow("tiny") << TileScale { 0.001, 0.001, 0.001 };
        // A scale of 1/32 is named as the smallest game scale.
        QTest::addRow("smallest game scale") << TileScale { 1.0 / 32, 1.0 / 32, 1.0 / 32 };
        QTest::addRow("zero") << TileScale { 0, 0, 0 };
        QTest::addRow("negative") << TileScale { -1, 1, 1 };
        QTest::addRow("not a number") << TileScale { 1, std::nan(""), 1 };
        QTest::addRow("infinite") << TileScale { 1, 1, HUGE_VAL };
    }

    // No null picture and no division by zero, however small the view.
    void tinyOrInvalidScale()
    {
        QFETCH(TileScale, scale);
        const auto check = [](const TileImages& images) {
            for (int o = 0; o < 4; ++o) {
                for (int k : { 0, 1, 2, 4, 5, 6, 7, 9 })
                    QVERIFY2(!images.background(o, k).isNull(), qPrintable(QStringLiteral("%1 %2").arg(o).arg(k)));
                QVERIFY(!images.face(o, 5).isNull());
                QVERIFY(!images.doraFace(o, 5).isNull());
                QVERIFY(!images.highlight(o).isNull());
            }
            QVERIFY(!images.hand(true).isNull());
            QVERIFY(!images.handFace(5).isNull());
            QVERIFY(!images.handShade().isNull());
            // Whatever scale is asked for, the set keeps finite, positive factors.
            QVERIFY(std::isfinite(images.scale().x) && images.scale().x > 0);
            QVERIFY(std::isfinite(images.scale().y) && images.scale().y > 0);
            QVERIFY(std::isfinite(images.scale().z) && images.scale().z > 0);
        };
        // Both SVG and atlas art are checked, through a scaled copy and through a fresh render.
        // The first failure stops the test.
        for (bool svg : { true, false }) {
            const TileImages base(m_art.sources(svg, svg), { 1, 1, 1 });
            check(TileImages(base, scale));
            if (QTest::currentTestFailed())
                return;
            check(TileImages(m_art.sources(svg, svg), scale));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void outOfRange()
    {
        const TileImages images(m_art.sources(true, true), { 1, 1, 1 });
        QVERIFY(!images.face(0, 41).isNull());
        // Only tiles 0 to 41 have faces. -1, 42 and the int8 extremes 127 and -128 give null
        // images.
        for (int tile : { -1, 42, 127, -128 }) {
            QVERIFY(images.face(0, tile).isNull());
            QVERIFY(images.handFace(tile).isNull());
            QVERIFY(images.doraFace(0, tile).isNull());
        }
        // Orientations -1 and 4 and kinds -1 and 10 give null pictures and default values.
        for (int o : { -1, 4 }) {
            QVERIFY(images.face(o, 0).isNull());
            QVERIFY(images.background(o, 0).isNull());
            QVERIFY(images.highlight(o).isNull());
            QVERIFY(images.doraFace(o, 0).isNull());
            QCOMPARE(images.tileSize(o, 0), TileSize());
            QVERIFY(images.imageRect(o, 0).isNull());
            QCOMPARE(images.shadow(o, 0), ShadowGeometry());
        }
        for (int k : { -1, 10 }) {
            QVERIFY(images.background(0, k).isNull());
            QCOMPARE(images.tileSize(0, k), TileSize());
        }
    }

    void doraFace_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<TileScale>("scale");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size"); // logical
        // Face 28 x 35 at y = 1: round(28 x 1.5) = 42, round(35 x 1.5) = round(52.5) = 53.
        QTest::addRow("svg, wall larger") << true << TileScale { 1.5, 1, 1 } << 1.0 << 0 << QSize(42, 53);
        // Face 42 x 52 at y = 1.5: 42 / 1.5 = 28, 52 / 1.5 = 34.67 -> 35.
        QTest::addRow("svg, table larger") << true << TileScale { 1, 1.5, 1 } << 1.0 << 0 << QSize(28, 35);
        // A sideways face at ratio 2 is 38 x 26 logical, or 76 x 52 pixels.
        QTest::addRow("svg sideways, ratio 2") << true << TileScale { 1, 1.5, 1 } << 2.0 << 1 << QSize(38, 26);
        // Atlas face 28 x 39 at y = 1.25 is 35 x 48: round(52.5) / 1.25 = 42.4 -> 42, 72 / 1.25 = 57.6 -> 58.
        QTest::addRow("atlas") << false << TileScale { 1.5, 1.25, 1 } << 1.0 << 2 << QSize(42, 58);
    }

    void doraFace()
    {
        QFETCH(bool, svgBackground);
        QFETCH(TileScale, scale);
        QFETCH(qreal, ratio);
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        const TileImages images(m_art.sources(svgBackground, true), scale, ratio);
        const QImage face = images.doraFace(orientation, 3);
        // The size is logical times the ratio, in pixels.
        QCOMPARE(face.size(), size * ratio);
        QCOMPARE(face.devicePixelRatio(), ratio);
        // A second call returns the same cached image, and another tile yields a different one.
        QCOMPARE(images.doraFace(orientation, 3).cacheKey(), face.cacheKey());
        QVERIFY(images.doraFace(orientation, 4).cacheKey() != face.cacheKey());
        // The face's colour, rescaled: its centre keeps the tile's colour.
        QVERIFY(tileart::near(tileart::at(face, face.width() / 2, face.height() * 3 / 4), tileart::tileColour(3)));
    }

    void handShade_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<qreal>("ratio");
        QTest::addRow("svg") << true << 1.0;
        QTest::addRow("atlas, ratio 2") << false << 2.0;
    }

    // The shade has the unhighlighted hand's size, its colour channels are zero, and its alpha is
    // one third of the hand's, by integer division: a hand alpha of 200 gives 66.
    void handShade()
    {
        QFETCH(bool, svgBackground);
        QFETCH(qreal, ratio);
        const TileImages images(m_art.sources(svgBackground, true), { 1, 1, 1.5 }, ratio);
        const QImage hand = images.hand(false);
        const QImage shade = images.handShade();
        QCOMPARE(shade.size(), hand.size());
        QCOMPARE(shade.devicePixelRatio(), ratio);
        QCOMPARE(shade.format(), QImage::Format_ARGB32_Premultiplied);
        int translucent = 0;
        for (int y = 0; y < hand.height(); ++y)
            for (int x = 0; x < hand.width(); ++x) {
                const QRgb h = hand.pixel(x, y);
                const QRgb s = shade.pixel(x, y);
                QCOMPARE(qAlpha(s), qAlpha(h) / 3);
                QCOMPARE(qRed(s) | qGreen(s) | qBlue(s), 0);
                if (qAlpha(h) > 0 && qAlpha(h) < 255)
                    ++translucent;
            }
        // The fixture's hand is partly transparent, so the thirds are not all of 0 or 255.
        QVERIFY(translucent > hand.width() * hand.height() / 2);
        // A second call returns the same cached shade.
        QCOMPARE(images.handShade().cacheKey(), shade.cacheKey());
    }

private:
    // Holds the fixture's files for the whole run; it is declared before m_art, which refers into
    // it.
    QTemporaryDir m_dir;
    tileart::Art m_art;
};

MJ_TEST_MAIN(TestTileImages)
#include "tst_tileimages.moc"
