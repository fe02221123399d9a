// Rendering a tile image set from SVG and bitmap sources, probed pixel by pixel on art made by
// the test: sizes, the split of face and body, turned faces, atlas cuts and their places, strip
// cells and offsets, highlights, missing sources, and sharpness at a device pixel ratio of 2.
#include "TileArtFixture.h"
#include "scene/TileImages.h"
#include "support/TestEnv.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <memory>

// Each test builds a TileImages set from the art written once by initTestCase and reads pictures
// or geometry from it. The set is built from a background source (an SVG or a bitmap atlas), a
// foreground source (an SVG or a bitmap strip), a TileScale and an optional device pixel ratio.
// Pixels are probed with tileart::at and compared with tileart::near against colours the fixture
// paints into each element, cell or corner mark, so a colour shows which part of the art landed
// where. Most tests are table driven through a _data slot that QTest runs before its test. The two
// metatype declarations let TileScale and TileSize be used as table columns and in QCOMPARE.
Q_DECLARE_METATYPE(TileScale)
Q_DECLARE_METATYPE(TileSize)

namespace {

using tileart::at;
using tileart::near;

// A picture of a set by name: "body" (orientation, kind), "face" (orientation, tile), "hand",
// "handFace" (tile), "highlight" (orientation).
QImage picture(const TileImages& images, const QString& name, int a, int b)
{
    // Here a and b mean different things per name: "hand" reads a only as the highlighted flag
    // (any non-zero a), "handFace" and "highlight" read only a, and b is used only by "body" and
    // "face". Any name not matched falls through to highlight.
    if (name == "body")
        return images.background(a, b);
    if (name == "face")
        return images.face(a, b);
    if (name == "hand")
        return images.hand(a != 0);
    if (name == "handFace")
        return images.handFace(a);
    return images.highlight(a);
}

// Mean absolute difference per channel of two pictures of one size.
double difference(const QImage& a, const QImage& b)
{
    // Both pictures go to one premultiplied format, so pictures from different sources or formats
    // are compared channel by channel on equal terms. The loops walk x's size only, so callers
    // must pass pictures of one size.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            // Example: in a 2 x 2 pair that differs only by 10 in the red of one pixel, the sum is
            // 10 and the mean is 10 / (4 × 4) = 0.625.
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

// An image with no pixels, including a null image, counts as transparent, so callers that need a
// real picture also check isNull.
bool allTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// The SVG element a split body is drawn from.
QString splitElement(int orientation, int kind)
{
    // suffixes is indexed by orientation, so orientation must be 0 to 3.
    const QString suffix = tileart::suffixes[orientation];
    // Kinds 1 and 5 share one element. Every kind not listed, including the 9 that splitBoundary
    // passes, maps to the wallDora element of the seat.
    switch (kind) {
    case 0:
        return "declared" + suffix;
    case 1:
    case 5:
        return "wallSingle" + suffix;
    case 2:
        // Only orientation 0 takes the bottom variant. splitBoundary skips odd orientations for
        // kind 2, so in practice this is reached with orientations 0 and 2.
        return orientation == 0 ? "declaredBottomTurned" : "declaredTopTurned";
    case 6:
        return "wallDouble" + suffix;
    case 7:
        return "wallTriple" + suffix;
    default:
        return "wallDora" + suffix;
    }
}

}

// QTest runs initTestCase before the other private slots. m_dir and m_art live as long as the
// object, so every test reads the same written files.
class TestTileRendering : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An empty SVG path means the art was not written, and the check stops the whole case
        // before any test reads missing files.
        m_art = tileart::make(m_dir);
        QVERIFY2(!m_art.svgBackground.isEmpty(), "the test art could not be written");
    }

    // svgBackground picks the SVG or the atlas background. The foreground is always SVG here.
    // Sizes are logical. The rows show which scale component applies: y for bodies and faces, x
    // for walls (kind 5 keeps 28 x 45 under a y of 1.5), and z for the hand. A fractional edge is
    // dropped: 45 × 1.5 = 67.5 is expected as 67.
    void pictureSizes_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<TileScale>("scale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QSize>("size");
        const TileScale one { 1, 1, 1 };
        QTest::addRow("svg hand") << true << one << "hand" << 0 << 0 << QSize(28, 45);
        QTest::addRow("svg highlighted hand") << true << one << "hand" << 1 << 0 << QSize(28, 45);
        QTest::addRow("svg face up") << true << one << "body" << 0 << 0 << QSize(28, 45);
        QTest::addRow("svg face") << true << one << "face" << 0 << 9 << QSize(28, 35);
        QTest::addRow("svg top face") << true << one << "face" << 2 << 9 << QSize(28, 35);
        QTest::addRow("svg sideways") << true << one << "body" << 1 << 0 << QSize(38, 36);
        QTest::addRow("svg sideways face") << true << one << "face" << 3 << 9 << QSize(38, 26);
        QTest::addRow("svg turned") << true << one << "body" << 0 << 2 << QSize(38, 36);
        QTest::addRow("svg turned, right seat") << true << one << "body" << 1 << 2 << QSize(28, 45);
        QTest::addRow("svg triple stack") << true << one << "body" << 0 << 7 << QSize(28, 65);
        QTest::addRow("svg double stack sideways") << true << one << "body" << 3 << 6 << QSize(38, 46);
        QTest::addRow("svg indicator") << true << one << "body" << 2 << 9 << QSize(28, 55);
        QTest::addRow("svg hidden bottom") << true << one << "body" << 0 << 4 << QSize(28, 20);
        QTest::addRow("svg hidden top") << true << one << "body" << 2 << 4 << QSize(28, 30);
        QTest::addRow("svg hidden side") << true << one << "body" << 1 << 4 << QSize(21, 39);
        QTest::addRow("svg hand face") << true << one << "handFace" << 0 << 0 << QSize(28, 35);
        QTest::addRow("svg highlight") << true << one << "highlight" << 1 << 0 << QSize(38, 26);
        QTest::addRow("svg face up at 1.5") << true << TileScale { 1, 1.5, 1 } << "body" << 0 << 0 << QSize(42, 67);
        QTest::addRow("svg wall keeps x") << true << TileScale { 1, 1.5, 1 } << "body" << 0 << 5 << QSize(28, 45);
        QTest::addRow("svg hand by z") << true << TileScale { 1, 1, 1.5 } << "hand" << 0 << 0 << QSize(42, 67);
        QTest::addRow("atlas face up") << false << one << "body" << 0 << 0 << QSize(29, 43);
        QTest::addRow("atlas hand") << false << one << "hand" << 0 << 0 << QSize(29, 45);
        QTest::addRow("atlas svg face") << false << one << "face" << 0 << 3 << QSize(28, 39);
        QTest::addRow("atlas svg face sideways") << false << one << "face" << 1 << 3 << QSize(39, 28);
        QTest::addRow("atlas svg face at 1.5") << false << TileScale { 1, 1.5, 1 } << "face" << 2 << 3 << QSize(42, 58);
        QTest::addRow("atlas svg hand face") << false << one << "handFace" << 3 << 0 << QSize(28, 39);
        QTest::addRow("atlas highlight") << false << one << "highlight" << 3 << 0 << QSize(39, 28);
        QTest::addRow("atlas triple stack at 1.5")
            << false << TileScale { 1.5, 1, 1 } << "body" << 0 << 7 << QSize(43, 81);
    }

    void pictureSizes()
    {
        QFETCH(bool, svgBackground);
        QFETCH(TileScale, scale);
        QFETCH(QString, name);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QSize, size);
        // The same row is checked at ratio 1 and ratio 2. At ratio 2 the pixel size doubles while
        // the device-independent size stays the logical size of the row.
        for (qreal ratio : { 1.0, 2.0 }) {
            const TileImages images(m_art.sources(svgBackground, true), scale, ratio);
            const QImage image = picture(images, name, a, b);
            QCOMPARE(image.size(), size * ratio);
            QCOMPARE(image.devicePixelRatio(), ratio);
            QCOMPARE(image.deviceIndependentSize(), QSizeF(size));
        }
    }

    // For the SVG face-up body, a height of 35 plus the third value of 10 gives the 45-row body
    // picture expected in pictureSizes. Atlas rows carry -1 in fields they do not fill.
    void tileSizes_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<TileScale>("scale");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("kind");
        QTest::addColumn<TileSize>("size");
        const TileScale one { 1, 1, 1 };
        QTest::addRow("svg face up") << true << one << 0 << 0 << TileSize { 28, 35, 10 };
        QTest::addRow("svg face up at 1.5") << true << TileScale { 1, 1.5, 1 } << 0 << 0 << TileSize { 42, 52, 15 };
        QTest::addRow("svg sideways") << true << one << 1 << 1 << TileSize { 38, 26, 10 };
        QTest::addRow("svg turned") << true << one << 2 << 2 << TileSize { 38, 26, 10 };
        QTest::addRow("svg hand") << true << one << 0 << 3 << TileSize { 28, 35, 10 };
        QTest::addRow("svg hidden top") << true << one << 2 << 4 << TileSize { 28, 20, 10 };
        QTest::addRow("svg hidden side") << true << one << 3 << 4 << TileSize { 21, 18, 21 };
        QTest::addRow("svg triple stack at 1.5")
            << true << TileScale { 1.5, 1, 1 } << 0 << 7 << TileSize { 42, 52, 45 };
        QTest::addRow("svg indicator") << true << one << 1 << 9 << TileSize { 38, 26, 20 };
        // A hand seen sideways has no size, so a default TileSize is expected.
        QTest::addRow("svg no hand sideways") << true << one << 1 << 3 << TileSize {};
        QTest::addRow("atlas face up") << false << one << 0 << 0 << TileSize { 28, 39, -1 };
        QTest::addRow("atlas sideways") << false << one << 3 << 1 << TileSize { 39, 28, -1 };
        QTest::addRow("atlas turned") << false << one << 0 << 2 << TileSize { 39, 28, -1 };
        QTest::addRow("atlas hand at 1.5") << false << TileScale { 1, 1, 1.5 } << 0 << 3 << TileSize { 42, 58, 9 };
        QTest::addRow("atlas hidden") << false << one << 2 << 4 << TileSize { 28, -1, -1 };
        QTest::addRow("atlas hidden side") << false << one << 1 << 4 << TileSize { -1, 30, -1 };
        QTest::addRow("atlas double stack") << false << one << 1 << 6 << TileSize { 39, 27, 10 };
        QTest::addRow("atlas indicator at 1.5")
            << false << TileScale { 1.5, 1, 1 } << 0 << 9 << TileSize { 42, 57, 14 };
    }

    void tileSizes()
    {
        QFETCH(bool, svgBackground);
        QFETCH(TileScale, scale);
        QFETCH(int, orientation);
        QFETCH(int, kind);
        QFETCH(TileSize, size);
        // No ratio is given, so geometry is checked at the default ratio.
        const TileImages images(m_art.sources(svgBackground, true), scale);
        QCOMPARE(images.tileSize(orientation, kind), size);
    }

    // The face of an element goes to the face rows and its edge to the rows below, whatever
    // the ratio of the two in the picture.
    void splitBoundary_data()
    {
        QTest::addColumn<TileScale>("scale");
        QTest::addColumn<qreal>("ratio");
        // There are four rows: two scales, each at two ratios. The mixed scale gives walls (x 1.5)
        // and other kinds (y 1.25) different factors, so the boundary must follow the factor of
        // each kind.
        for (const auto& [scaleName, scale] :
            { std::pair("1", TileScale { 1, 1, 1 }), std::pair("mixed", TileScale { 1.5, 1.25, 1 }) })
            for (qreal ratio : { 1.0, 2.0 })
                QTest::addRow("%s, ratio %g", scaleName, ratio) << scale << ratio;
    }

    void splitBoundary()
    {
        QFETCH(TileScale, scale);
        QFETCH(qreal, ratio);
        const TileImages images(m_art.sources(true, true), scale, ratio);
        for (int o = 0; o < 4; ++o)
            for (int k : { 0, 1, 2, 5, 6, 7, 9 }) {
                if (k == 2 && o % 2 == 1)
                    continue; // a copy of a face-up body
                const QString id = splitElement(o, k);
                const QImage body = images.background(o, k);
                // The boundary in device pixels is the logical face height times the ratio,
                // rounded. Example: face up at scale 1 and ratio 2 gives 35 × 2 = 70, so rows 0 to
                // 69 must show the face colour and row 70 onward the edge colour.
                const int faceRows = qRound(images.tileSize(o, k).height * ratio);
                const int x = body.width() / 2;
                const QString where = QStringLiteral("%1 (%2, %3) row %4").arg(id).arg(o).arg(k).arg(faceRows);
                // The boundary must fall strictly inside the picture, so at least one face row and
                // one edge row exist to probe.
                QVERIFY2(faceRows > 0 && faceRows < body.height(), qPrintable(where));
                // The middle column is probed at the top, at the last face row, at the first edge
                // row and at the bottom. Probing both sides of the boundary catches a shift of one
                // row either way.
                QVERIFY2(near(at(body, x, 0), tileart::faceColour(id)), qPrintable(where));
                QVERIFY2(near(at(body, x, faceRows - 1), tileart::faceColour(id)), qPrintable(where));
                QVERIFY2(near(at(body, x, faceRows), tileart::edgeColour(id)), qPrintable(where));
                QVERIFY2(near(at(body, x, body.height() - 1), tileart::edgeColour(id)), qPrintable(where));
            }
    }

    // Elements drawn whole fill their picture.
    void filledElements()
    {
        // The scale is uneven and the ratio is 2, so filling must hold after non-uniform scaling
        // to a denser picture.
        const TileImages images(m_art.sources(true, true), { 1, 1.5, 1.25 }, 2.0);
        for (int o = 0; o < 4; ++o) {
            const QImage hidden = images.background(o, 4);
            const QColor colour = tileart::faceColour("hidden" + tileart::suffixes[o]);
            // Probing opposite corners shows the hidden element covers the picture with no margin
            // on any side.
            QVERIFY(near(at(hidden, 0, 0), colour));
            QVERIFY(near(at(hidden, hidden.width() - 1, hidden.height() - 1), colour));
        }
        const QImage hand = images.hand(false);
        QVERIFY(near(at(hand, hand.width() / 2, hand.height() / 2), tileart::faceColour("hand")));
        // The highlighted hand is probed at its very corner, so its element must also reach the
        // edge.
        QVERIFY(near(at(images.hand(true), 0, 0), tileart::faceColour("handHighlight")));
        // A turned body at an odd seat is expected to equal the face-up body of the even seat
        // before it: 1 matches 0 and 3 matches 2.
        QCOMPARE(images.background(1, 2), images.background(0, 0));
        QCOMPARE(images.background(3, 2), images.background(2, 0));
    }

    // The marked top-left corner of a face ends where each seat sees the tile's top: the
    // right seat's faces turn left (mark bottom left), the top seat's upside down, the left
    // seat's right.
    void turnedFaces_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPointF>("mark"); // the marked corner, in fractions of the picture
        // The expected mark for each orientation: 0 top left, 1 bottom left, 2 bottom right, 3 top
        // right.
        const QPointF corners[4] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
        // Both kinds of row use the SVG foreground and differ only in the background source. Only
        // the row name reflects that.
        for (bool svg : { true, false })
            for (qreal ratio : { 1.0, 2.0 })
                for (int o = 0; o < 4; ++o)
                    QTest::addRow("%s, ratio %g, orientation %d", svg ? "drawn per seat" : "turned copies", ratio, o)
                        << svg << ratio << o << corners[o];
    }

    void turnedFaces()
    {
        QFETCH(bool, svgBackground);
        QFETCH(qreal, ratio);
        QFETCH(int, orientation);
        QFETCH(QPointF, mark);
        const TileImages images(m_art.sources(svgBackground, true), { 1, 1.25, 1 }, ratio);
        // Three tiles spread over the range are checked, so one correct tile cannot hide a wrong
        // mapping.
        for (int t : { 0, 17, 40 }) {
            const QImage face = images.face(orientation, t);
            QVERIFY(!face.isNull());
            // Probe 12% in from each corner: inside the quarter-sized mark at one corner only.
            for (const QPointF corner : { QPointF(0, 0), QPointF(0, 1), QPointF(1, 1), QPointF(1, 0) }) {
                // For a picture 28 wide the probes sit at qRound(0.12 × 27) = 3 and qRound(0.88 ×
                // 27) = 24. Both lie inside a quarter-sized mark at their own corner and outside
                // the marks at the other corners.
                const int x = qRound((corner.x() == 0 ? 0.12 : 0.88) * (face.width() - 1));
                const int y = qRound((corner.y() == 0 ? 0.12 : 0.88) * (face.height() - 1));
                // Exactly one corner, the expected one, must show the mark. The other three must
                // show the tile's own colour.
                const QColor expected = corner == mark ? tileart::markColour : tileart::tileColour(t);
                QVERIFY2(near(at(face, x, y), expected),
                    qPrintable(QStringLiteral("tile %1 at (%2, %3)").arg(t).arg(x).arg(y)));
            }
        }
        // The hand's own face is never turned.
        const QImage hand = images.handFace(5);
        // The mark is probed at an eighth in from the top left and the tile colour at seven
        // eighths, whatever orientation the other faces take.
        QVERIFY(near(at(hand, hand.width() / 8, hand.height() / 8), tileart::markColour));
        QVERIFY(near(at(hand, hand.width() * 7 / 8, hand.height() * 7 / 8), tileart::tileColour(5)));
    }

    void atlasCells_data()
    {
        QTest::addColumn<TileScale>("scale");
        QTest::addColumn<qreal>("ratio");
        // The place moves (orientation 1 kind 2, orientation 0 kind 2, orientations 2 and 0
        // kind 1), by trunc(y), -trunc(2.5 y), -trunc(y).
        QTest::addColumn<QList<int>>("moves");
        // Worked values: at y 1 the moves are trunc(1) = 1, -trunc(2.5) = -2 and -1. At y 1.5 they
        // are 1, -trunc(3.75) = -3 and -1. At y 2 they are 2, -5 and -2.
        QTest::addRow("1") << TileScale { 1, 1, 1 } << 1.0 << QList<int> { 1, -2, -1 };
        QTest::addRow("y 1.5") << TileScale { 1.25, 1.5, 1 } << 1.0 << QList<int> { 1, -3, -1 };
        QTest::addRow("y 2, ratio 2") << TileScale { 1, 2, 0.75 } << 2.0 << QList<int> { 2, -5, -2 };
    }

    void atlasCells()
    {
        QFETCH(TileScale, scale);
        QFETCH(qreal, ratio);
        QFETCH(QList<int>, moves);
        const TileImages images(m_art.sources(false, true), scale, ratio);
        const auto cells = tileart::atlasCells();
        for (std::size_t cell = 0; cell < cells.size(); ++cell)
            for (const auto& [o, k] : cells[cell].uses) {
                // Walls (kind 5 and above) use the x factor and other kinds the y factor, matching
                // the wall and face rows of pictureSizes.
                const double f = k >= 5 ? scale.x : scale.y;
                // Each side is truncated after scaling. Example: a cell 29 wide at 1.25 gives
                // int(36.25) = 36.
                const QSize logical(int(cells[cell].rect.width() * f), int(cells[cell].rect.height() * f));
                const QImage body = images.background(o, k);
                const QString where = QStringLiteral("(%1, %2)").arg(o).arg(k);
                // The pixel size is the logical size times the ratio. The centre pixel must carry
                // the colour of the cell that (o, k) uses.
                QVERIFY2(body.size() == logical * ratio, qPrintable(where));
                QVERIFY2(near(at(body, body.width() / 2, body.height() / 2), tileart::atlasColour(int(cell))),
                    qPrintable(where));
                // Only the three cases listed move vertically. Every other place sits at the
                // origin.
                int dy = 0;
                if (o == 1 && k == 2)
                    dy = moves[0];
                else if (o == 0 && k == 2)
                    dy = moves[1];
                else if (k == 1 && (o == 0 || o == 2))
                    dy = moves[2];
                // imageRect is in logical units: its size is the logical size, not the pixel size,
                // and its top is the move dy.
                QCOMPARE(images.imageRect(o, k), QRectF(QPointF(0, dy), QSizeF(logical)));
            }
        const QImage hand = images.hand(false);
        // The hand uses a 29 x 45 cell scaled by z. At z 0.75 that is int(21.75) = 21 by
        // int(33.75) = 33.
        const QSize handSize(int(29 * scale.z), int(45 * scale.z));
        QCOMPARE(hand.size(), handSize * ratio);
        QCOMPARE(images.imageRect(0, 3), QRectF(QPointF(0, 0), QSizeF(handSize)));
        QVERIFY(near(at(hand, hand.width() / 2, hand.height() / 2), tileart::atlasColour(tileart::atlasHandCell)));
        const QImage highlighted = images.hand(true);
        // The highlighted hand is probed near its corner, at (1, 1), in the colour of its own
        // cell.
        QVERIFY(near(at(highlighted, 1, 1), tileart::atlasColour(tileart::atlasHandHighlightedCell)));
    }

    // Each cell of the strip lands in the face with its offset: the marked 3 x 3 corner of the
    // cell shows where, and the column after a 27-pixel cell never shows.
    void stripCells_data()
    {
        QTest::addColumn<bool>("gapped");
        QTest::addColumn<int>("orientation"); // 4: the hand face
        QTest::addColumn<QRect>("mark");
        QTest::addColumn<QPoint>("outside"); // a transparent pixel left by the offset
        // Marks are in face pixels, one per orientation, with the hand face last. The mark moves
        // as the face turns, and the one-column offset at orientation 0 turns with it.
        const QRect marks[5] = { { 1, 0, 3, 3 }, { 2, 23, 3, 3 }, { 25, 34, 3, 3 }, { 35, 1, 3, 3 }, { 1, 0, 3, 3 } };
        // Each of these pixels lies in the strip left uncovered by the offset, so it must stay
        // fully transparent.
        const QPoint outside[5] = { { 0, 5 }, { 1, 5 }, { 5, 38 }, { 38, 5 }, { 0, 5 } };
        for (bool gapped : { false, true })
            for (int o = 0; o < 5; ++o)
                QTest::addRow("step %d, %s %d", gapped ? 28 : 27, o == 4 ? "hand" : "orientation", o)
                    << gapped << o << marks[o] << outside[o];
    }

    void stripCells()
    {
        QFETCH(bool, gapped);
        QFETCH(int, orientation);
        QFETCH(QRect, mark);
        QFETCH(QPoint, outside);
        // The sources are an atlas background and a strip foreground. gapped selects strips whose
        // cells step by 28 instead of 27, as the row names show. The scale is 1 and the ratio is
        // the default.
        const TileImages images(m_art.sources(false, false, gapped), { 1, 1, 1 });
        // All 42 tiles are checked, so a cut drifting along the strip shows up in the later cells.
        for (int t = 0; t < 42; ++t) {
            const QImage face = orientation == 4 ? images.handFace(t) : images.face(orientation, t);
            // Odd orientations lie sideways, so their faces are 39 x 28 instead of 28 x 39.
            QCOMPARE(face.size(), orientation % 2 == 1 ? QSize(39, 28) : QSize(28, 39));
            const QString where = QStringLiteral("tile %1").arg(t);
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x) {
                    const QColor c = at(face, x, y);
                    if (mark.contains(x, y))
                        QVERIFY2(near(c, tileart::markColour), qPrintable(where));
                    // No pixel anywhere may come near the gap colour, even with the wide tolerance
                    // of 60. This proves that no column from beyond a cell leaks into a face.
                    QVERIFY2(!near(c, tileart::stripGapColour, 60), qPrintable(where));
                }
            QVERIFY2(near(at(face, face.width() / 2, face.height() / 2), tileart::tileColour(t)), qPrintable(where));
            QVERIFY2(qAlpha(face.pixel(outside)) == 0, qPrintable(where));
            // Faces from a strip must come out premultiplied.
            QCOMPARE(face.format(), QImage::Format_ARGB32_Premultiplied);
        }
    }

    void highlights_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<qreal>("ratio");
        QTest::addRow("svg") << true << 1.0;
        QTest::addRow("atlas, ratio 2") << false << 2.0;
    }

    void highlights()
    {
        QFETCH(bool, svgBackground);
        QFETCH(qreal, ratio);
        const TileImages images(m_art.sources(svgBackground, true), { 1, 1.5, 1 }, ratio);
        for (int o = 0; o < 4; ++o) {
            const QImage highlight = images.highlight(o);
            QImage face = images.face(o, 20);
            // A highlight must be the size of the face it covers, at every seat.
            QCOMPARE(highlight.size(), face.size());
            const QPoint centre(face.width() / 2, face.height() / 2);
            QVERIFY(near(at(highlight, centre.x(), centre.y()), tileart::highlightColour(o), 3));
            // Laid over a face, it tints the face by its alpha.
            QPainter(&face).drawImage(QPointF(0, 0), highlight);
            const QColor h = tileart::highlightColour(o);
            const QColor f = tileart::tileColour(20);
            const double a = h.alphaF();
            // The expected blend is h × a + f × (1 - a) per channel. Example: with a 0.5, a
            // highlight red of 200 and a face red of 100, the result is 150.
            const QColor blended(qRound(h.red() * a + f.red() * (1 - a)), qRound(h.green() * a + f.green() * (1 - a)),
                qRound(h.blue() * a + f.blue() * (1 - a)));
            QVERIFY2(near(at(face, centre.x(), centre.y()), blended, 3), qPrintable(QString::number(o)));
        }
    }

    void missingSources_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<bool>("svgForeground");
        QTest::addRow("svg") << true << true;
        QTest::addRow("atlas and strip") << false << false;
    }

    // Nothing to draw from gives empty or transparent pictures of the right geometry.
    void missingSources()
    {
        QFETCH(bool, svgBackground);
        QFETCH(bool, svgForeground);
        // This path lies under the temporary directory and is never written, so every source is
        // missing.
        const QString missing = m_dir.filePath("missing/none");
        // The three paths are the background, the foreground and the highlight. Only the extension
        // decides whether each is treated as SVG or bitmap.
        const TileSources sources { missing + (svgBackground ? ".svg" : ".png"),
            missing + (svgForeground ? ".svg" : ".png"), missing + ".png" };
        const TileImages images(sources, { 1, 1.5, 1 });
        // A set built from the real art gives the geometry that the empty set must reproduce.
        const TileImages drawn(m_art.sources(svgBackground, svgForeground), { 1, 1.5, 1 });
        QVERIFY(images.matchesGeometry(sources));
        for (int o = 0; o < 4; ++o) {
            const QImage body = images.background(o, 0);
            // A missing SVG background still gives a transparent picture of full size. A missing
            // atlas gives a null picture.
            if (svgBackground)
                QVERIFY(!body.isNull() && allTransparent(body));
            else
                QVERIFY(body.isNull());
            for (int k = 0; k < 10; ++k) {
                // The missing set must report the same size and place as the drawn set for every
                // kind, 0 to 9.
                QCOMPARE(images.tileSize(o, k), drawn.tileSize(o, k));
                QCOMPARE(images.imageRect(o, k), drawn.imageRect(o, k));
            }
            QVERIFY(!images.face(o, 0).isNull());
            QVERIFY(allTransparent(images.face(o, 0)));
            // Without a highlight source the highlight picture is null, while faces stay
            // transparent pictures.
            QVERIFY(images.highlight(o).isNull());
        }
        QVERIFY(allTransparent(images.handFace(0)));
    }

    void missingElement()
    {
        QFile file(m_art.svgBackground);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Renaming one id removes only the element that splitElement(2, 9) names. The
        // orientation-0 indicator keeps its own element.
        const QByteArray svg = file.readAll().replace("id=\"wallDoraTop\"", "id=\"somethingElse\"");
        const QString path = m_dir.filePath("blank-without-indicator.svg");
        QVERIFY(tileart::writeFile(path, svg));
        const TileSources sources { path, m_art.svgForeground, m_art.highlight };
        const TileImages images(sources, { 1, 1, 1 });
        // The picture keeps the 28 x 55 size of the "svg indicator" row in pictureSizes, but
        // nothing is drawn in it.
        QCOMPARE(images.background(2, 9).size(), QSize(28, 55));
        QVERIFY(allTransparent(images.background(2, 9)));
        // The indicator at orientation 0 still shows its face colour, so only the renamed element
        // is lost.
        QVERIFY(near(at(images.background(0, 9), 5, 5), tileart::faceColour("wallDoraBottom")));
        QVERIFY(images.matchesGeometry(sources));
    }

    // At ratio 2 a face is drawn from the SVG at twice the size, not enlarged from the
    // ratio-1 picture.
    void sharpAtRatio2_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("orientation");
        QTest::addRow("face") << "face" << 0;
        QTest::addRow("hand face") << "handFace" << 0;
    }

    void sharpAtRatio2()
    {
        QFETCH(QString, name);
        QFETCH(int, orientation);
        const TileSources sources = m_art.sources(true, true);
        const TileImages sharp(sources, { 1, 1, 1 }, 2.0);
        const TileImages plain(sources, { 1, 1, 1 }, 1.0);
        // The tile is one the fixture chooses for this comparison.
        const int t = tileart::stripedTile;
        const QImage drawn = name == "face" ? sharp.face(orientation, t) : sharp.handFace(t);
        const QImage small = name == "face" ? plain.face(orientation, t) : plain.handFace(t);
        QCOMPARE(drawn.size(), small.size() * 2);

        // The reference is drawn straight from the foreground SVG element at the full pixel size,
        // with antialiasing. It is what a sharp picture should match.
        QImage reference(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        reference.fill(Qt::transparent);
        {
            QSvgRenderer renderer(m_art.svgForeground);
            QPainter painter(&reference);
            painter.setRenderHint(QPainter::Antialiasing);
            // The reference has ratio 1, so the target rectangle is the pixel size of the sharp
            // face.
            renderer.render(&painter, tileart::faceId(t), QRectF(QPointF(0, 0), drawn.size()));
        }
        // Enlarging the ratio-1 picture smoothly to the same pixel size gives the blurred
        // alternative to measure against.
        const QImage enlarged = small.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double sharpError = difference(drawn, reference);
        const double enlargedError = difference(enlarged, reference);
        // The sharp face must differ from the reference by less than one level per channel on
        // average.
        QVERIFY2(sharpError < 1.0, qPrintable(QString::number(sharpError)));
        // The enlarged face must be more than five times further off. The floor of 1 keeps the bar
        // at 5 or above, so a near-zero sharp error cannot make the check trivial.
        QVERIFY2(enlargedError > 5 * std::max(sharpError, 1.0), qPrintable(QString::number(enlargedError)));
    }

    // A set for a denser screen has the geometry of a ratio-1 set and pictures of that logical
    // size.
    void ratioKeepsGeometry_data()
    {
        QTest::addColumn<bool>("svgBackground");
        QTest::addColumn<bool>("svgForeground");
        QTest::addColumn<qreal>("ratio");
        QTest::addRow("svg, 2") << true << true << 2.0;
        QTest::addRow("svg and strip, 1.5") << true << false << 1.5;
        QTest::addRow("atlas, 2") << false << true << 2.0;
        QTest::addRow("atlas and strip, 3") << false << false << 3.0;
    }

    void ratioKeepsGeometry()
    {
        QFETCH(bool, svgBackground);
        QFETCH(bool, svgForeground);
        QFETCH(qreal, ratio);
        const TileSources sources = m_art.sources(svgBackground, svgForeground);
        // Unequal factors make walls, faces and the hand scale differently, so a ratio mixed into
        // one factor would show.
        const TileScale scale { 1.25, 1.5, 0.75 };
        const TileImages plain(sources, scale);
        const TileImages dense(sources, scale, ratio);
        QCOMPARE(dense.devicePixelRatio(), ratio);
        QVERIFY(dense.matchesGeometry(sources));
        // A dense picture must carry the ratio, and its pixel size must be the plain size times
        // the ratio, rounded. Example: 42 × 1.5 = 63.
        auto compare = [ratio](const QImage& a, const QImage& b) {
            QCOMPARE(a.devicePixelRatio(), ratio);
            QCOMPARE(a.size(), QSize(qRound(b.width() * ratio), qRound(b.height() * ratio)));
        };
        for (int o = 0; o < 4; ++o) {
            for (int k = 0; k < 10; ++k) {
                QCOMPARE(dense.tileSize(o, k), plain.tileSize(o, k));
                QCOMPARE(dense.imageRect(o, k), plain.imageRect(o, k));
                // Size, place and shadow are logical, so they must not change with the ratio.
                QCOMPARE(dense.shadow(o, k), plain.shadow(o, k));
                // Kinds with no background picture in the plain set are skipped.
                if (!plain.background(o, k).isNull())
                    compare(dense.background(o, k), plain.background(o, k));
            }
            compare(dense.face(o, 30), plain.face(o, 30));
            compare(dense.highlight(o), plain.highlight(o));
            compare(dense.doraFace(o, 30), plain.doraFace(o, 30));
        }
        compare(dense.handFace(30), plain.handFace(30));
        compare(dense.hand(true), plain.hand(true));
        compare(dense.handShade(), plain.handShade());
    }

    // Sets are made on worker threads: the same pictures as on this thread, and no warning
    // (a pixmap off the GUI thread would give one).
    void renderOnWorkers()
    {
        // Any warning, whatever its text, fails this test.
        QTest::failOnWarning(QRegularExpression(".*"));
        const TileSources svg = m_art.sources(true, true);
        const TileSources bitmap = m_art.sources(false, false);
        // The workers fill these through the reference capture. They are read only after wait has
        // returned for both workers.
        std::unique_ptr<TileImages> fromWorker[2];
        QThread* workers[2] = {
            QThread::create([&] {
                fromWorker[0] = std::make_unique<TileImages>(svg, TileScale { 1, 1.5, 1 }, 2.0);
            }),
            QThread::create([&] {
                fromWorker[1] = std::make_unique<TileImages>(bitmap, TileScale { 1.5, 1, 1 });
            }),
        };
        for (QThread* worker : workers)
            worker->start();
        for (QThread* worker : workers) {
            // Each worker gets up to 30 seconds before the test fails. Each thread object is
            // deleted only after it has finished.
            QVERIFY(worker->wait(30000));
            delete worker;
        }
        // The same arguments on this thread give the pictures the workers' results must equal.
        const TileImages svgHere(svg, { 1, 1.5, 1 }, 2.0);
        const TileImages bitmapHere(bitmap, { 1.5, 1, 1 });
        for (int o = 0; o < 4; ++o) {
            QCOMPARE(fromWorker[0]->background(o, 7), svgHere.background(o, 7));
            QCOMPARE(fromWorker[0]->face(o, 12), svgHere.face(o, 12));
            QCOMPARE(fromWorker[1]->background(o, 9), bitmapHere.background(o, 9));
            QCOMPARE(fromWorker[1]->face(o, 12), bitmapHere.face(o, 12));
        }
    }

private:
    // The temporary directory holds the written art for the life of the object.
    QTemporaryDir m_dir;
    // The art holds the paths written by initTestCase. Tests read them through sources().
    tileart::Art m_art;
};

MJ_TEST_MAIN(TestTileRendering)
#include "tst_tilerendering.moc"
