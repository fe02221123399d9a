// The generated tile and table-scene art must carry every element id, rectangle and size the
// client's renderers rely on: a missing id or a cell outside an atlas draws nothing, silently.
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {

// Checks the generated tile art against what the renderers expect, reading every file from Qt
// resources under two prefixes. SVG files are opened with QSvgRenderer: each named element must
// exist, have bounds with the required width-to-height ratio, and draw at least one
// non-transparent pixel when rendered into a small image. The SVG source XML is also scanned for a
// restricted element set and for an invisible bounding rectangle opening each named group. PNG
// atlases, the face strip and the highlight sheet are checked cell by cell with opaquePixels
// against fixed rectangles. Other tests bound image sizes, check the build's contact sheet, and
// check that the background pattern is light and tiles without a visible seam.
const QString common = QStringLiteral(":/default/");
const QString partner = QStringLiteral(":/ferrowick/");

// Each design must define every id from faceIds. A design added here is picked up by svgElement,
// facesShareBounds and svgSubset, but cornerIndex_data picks designs by position 0 to 3 and needs
// its own row.
const QStringList faceFiles = { QStringLiteral("tiles-fg.svg"), QStringLiteral("tiles-fg-half-marked.svg"),
    QStringLiteral("tiles-fg-no-marks.svg"), QStringLiteral("tiles-fg-simple.svg") };
// Background SVGs are checked against blankIds; the PNG atlases below are checked against
// atlasRects instead.
const QStringList blankSvgFiles
    = { QStringLiteral("tiles-blank-green.svg"), QStringLiteral("tiles-blank-darkwood.svg") };
const QStringList atlasFiles = { QStringLiteral("tiles-blank-default.png"), QStringLiteral("tiles-blank-green.png"),
    QStringLiteral("tiles-blank-red.png") };

// Builds the 42 face ids in tile-code order: codes 0-8 are bamboo_1 to bamboo_9, 9-17 character,
// 18-26 circle, 27-30 the winds, 31-33 the dragons and 34-41 the flowers and seasons. cornerIndex
// relies on this order, so inserting an id shifts every code after it.
QStringList faceIds()
{
    QStringList ids;
    for (const char* suit : { "bamboo", "character", "circle" })
        for (int n = 1; n <= 9; ++n)
            ids << QStringLiteral("%1_%2").arg(QLatin1String(suit)).arg(n);
    ids << "east_wind"
        << "south_wind"
        << "west_wind"
        << "north_wind"
        << "green_dragon"
        << "red_dragon"
        << "white_dragon"
        << "plum_blossom"
        << "orchid"
        << "chrysanthemum"
        << "bamboo"
        << "spring"
        << "summer"
        << "autumn"
        << "winter";
    return ids;
}

// Width / height each background element must have so the client's split drawing does not distort
// it: face and edge in the proportions (192, 220, 69 per tile) upright and (220, 192, 69) sideways.
QList<QPair<QString, double>> blankIds()
{
    // Worked ratios from the tile proportions: an upright single wall tile is 192 wide and 220 +
    // 69 = 289 tall, a double stack adds one more edge (358) and a triple two (427). Sideways the
    // width is 220 and the heights are 192 + 69 = 261, 330 and 399.
    const QStringList up = { "Bottom", "Top" };
    const QStringList side = { "Right", "Left" };
    QList<QPair<QString, double>> ids;
    ids << qMakePair(QStringLiteral("hand"), 28.0 / 45) << qMakePair(QStringLiteral("handHighlight"), 28.0 / 45);
    // Only upright seats get a Turned entry. Its width is a sideways face (220), and its height is
    // 192 plus the edge scaled to that height, 192 * 69 / 220 ≈ 60.2, giving about 220 / 252.2 ≈
    // 0.872.
    for (const QString& s : up) {
        ids << qMakePair("declared" + s, 192.0 / 289) << qMakePair("wallSingle" + s, 192.0 / 289)
            << qMakePair("wallDouble" + s, 192.0 / 358) << qMakePair("wallTriple" + s, 192.0 / 427)
            << qMakePair("wallDora" + s, 192.0 / 358)
            << qMakePair("declared" + s + "Turned", 220.0 / (192.0 + 192.0 * 69 / 220));
    }
    // Sideways seats have no Turned entry; wallDora uses the same ratio as wallDouble in both
    // orientations.
    for (const QString& s : side) {
        ids << qMakePair("declared" + s, 220.0 / 261) << qMakePair("wallSingle" + s, 220.0 / 261)
            << qMakePair("wallDouble" + s, 220.0 / 330) << qMakePair("wallTriple" + s, 220.0 / 399)
            << qMakePair("wallDora" + s, 220.0 / 330);
    }
    ids << qMakePair(QStringLiteral("hiddenBottom"), 198.0 / 140) << qMakePair(QStringLiteral("hiddenTop"), 198.0 / 210)
        << qMakePair(QStringLiteral("hiddenRight"), 148.0 / 272)
        << qMakePair(QStringLiteral("hiddenLeft"), 148.0 / 272);
    return ids;
}

// Returns an empty array when the resource cannot be opened, which svgSubset turns into a failure
// through its isEmpty check.
QByteArray readResource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Renders one element stretched to fill the whole target, so the element's own aspect ratio plays
// no part here; ratios are checked on boundsOnElement instead.
QImage renderElement(QSvgRenderer& renderer, const QString& id, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage is not initialised, so it is cleared first; otherwise opaquePixels could count
    // leftover memory as drawn pixels.
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p, id, QRectF(QPointF(0, 0), size));
    return image;
}

// Counts pixels with any alpha above zero inside area, both edges included: QRect::right() and
// bottom() are left + width - 1 and top + height - 1, so a 29 x 43 cell covers exactly 1247
// pixels. The caller keeps area inside the image.
int opaquePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

// The cells of the background atlases as x, y, width, height, built once on the first call. All 27
// cells fit in 305 x 202, the size atlasCell requires: the rightmost edge is 265 + 40 = 305 and
// the lowest is 164 + 38 = 202.
const QList<QRect>& atlasRects()
{
    static const QList<QRect> rects = {
        { 0, 40, 29, 43 }, { 0, 5, 40, 34 }, { 60, 40, 29, 43 }, { 224, 90, 40, 34 }, // kind 0
        { 208, 40, 29, 44 }, { 183, 90, 40, 33 }, { 148, 40, 29, 44 }, { 259, 6, 40, 33 }, // kinds 1, 5
        { 41, 5, 40, 34 }, // kind 2, bottom seat
        { 268, 40, 27, 26 }, { 109, 0, 26, 39 }, { 90, 40, 27, 26 }, { 82, 0, 26, 39 }, // kind 4
        { 178, 40, 29, 49 }, { 142, 90, 40, 38 }, { 118, 40, 29, 49 }, { 218, 1, 40, 38 }, // kind 6
        { 112, 90, 29, 54 }, { 71, 90, 40, 43 }, { 41, 90, 29, 54 }, { 0, 90, 40, 43 }, // kind 7
        { 41, 145, 29, 49 }, { 224, 164, 40, 38 }, { 71, 145, 29, 49 }, { 265, 164, 40, 38 }, // kind 9
        { 30, 40, 29, 45 }, { 238, 40, 29, 45 }, // hand, highlighted hand
    };
    return rects;
}

}

class TestTileArt : public QObject {
    Q_OBJECT

private slots:
    // One row per element: background ids with their required ratio, face ids with the upright
    // face ratio 192 / 220, and wind and stick ids with aspect 0, which skips the ratio check.
    // Rows are named by file and id, so a failure names the element.
    void svgElement_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("aspect"); // width / height, or 0 when free
        for (const QString& file : blankSvgFiles)
            for (const auto& [id, aspect] : blankIds())
                QTest::addRow("%s %s", qPrintable(file), qPrintable(id)) << common + file << id << aspect;
        for (const QString& file : faceFiles)
            for (const QString& id : faceIds())
                QTest::addRow("%s %s", qPrintable(file), qPrintable(id)) << common + file << id << 192.0 / 220;
        for (const char* id : { "east", "south", "west", "north", "prevalentEast", "prevalentSouth", "prevalentWest",
                 "prevalentNorth", "blank", "glow" })
            QTest::addRow("wind-indicators.svg %s", id) << common + "wind-indicators.svg" << QString(id) << 0.0;
        QTest::addRow("riichi-stick.svg stick") << common + "riichi-stick.svg" << QStringLiteral("stick") << 0.0;
    }

    void svgElement()
    {
        QFETCH(QString, file);
        QFETCH(QString, id);
        QFETCH(double, aspect);
        QSvgRenderer renderer(file);
        // An unreadable file fails here with its name, before any element lookup.
        QVERIFY2(renderer.isValid(), qPrintable(file));
        QVERIFY(renderer.elementExists(id));
        const QRectF bounds = renderer.boundsOnElement(id);
        QVERIFY(bounds.width() > 0 && bounds.height() > 0);
        // The ratio is compared to the wanted one within 1%. Bounds of 192 x 289 against 192.0 /
        // 289 give a quotient of exactly 1, while 192 x 292 gives 289 / 292 ≈ 0.9897, which fails.
        if (aspect > 0)
            QVERIFY2(qAbs(bounds.width() / bounds.height() / aspect - 1) < 0.01,
                qPrintable(
                    QStringLiteral("%1 x %2, want ratio %3").arg(bounds.width()).arg(bounds.height()).arg(aspect)));
        // Something visible is drawn for the id.
        const QImage image = renderElement(renderer, id, QSize(64, 64));
        // At least one pixel must have non-zero alpha, so an id that exists but holds only its
        // invisible bounding rectangle fails.
        QVERIFY(opaquePixels(image, image.rect()) > 0);
    }

    void facesShareBounds_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& file : faceFiles)
            QTest::addRow("%s", qPrintable(file)) << common + file;
    }

    // Faces are stretched by their bounds, so all must share one size, and no two may look alike
    // (the flower "bamboo" is not the one of bamboo, for instance).
    void facesShareBounds()
    {
        QFETCH(QString, file);
        QSvgRenderer renderer(file);
        // bamboo_1 is the reference size, and every face's bounds must equal it.
        const QSizeF first = renderer.boundsOnElement(QStringLiteral("bamboo_1")).size();
        QSet<QByteArray> looks;
        for (const QString& id : faceIds()) {
            QCOMPARE(renderer.boundsOnElement(id).size(), first);
            // Each face is rendered at 56 x 70 and the SHA-1 of its raw pixels is stored.
            // fromRawData wraps the bits without copying, and the hash is taken while image is
            // still alive.
            const QImage image = renderElement(renderer, id, QSize(56, 70));
            looks.insert(QCryptographicHash::hash(
                QByteArray::fromRawData(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
                QCryptographicHash::Sha1));
        }
        // 42 distinct hashes for the 42 ids means no two faces render identically at this size.
        QCOMPARE(looks.size(), 42);
    }

    void cornerIndex_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("indexed"); // tile codes whose face carries a corner index
        QList<int> all;
        QList<int> charactersWindsFlowers;
        QList<int> flowers;
        // Tile codes follow the faceIds order. Worked sets: all is every code except 31-33, the
        // three dragons; charactersWindsFlowers is 9-17, 27-30 and 34-41; flowers is 34-41.
        for (int t = 0; t < 42; ++t) {
            if (t < 31 || t >= 34)
                all << t;
            if ((t >= 9 && t < 18) || (t >= 27 && t < 31) || t >= 34)
                charactersWindsFlowers << t;
            if (t >= 34)
                flowers << t;
        }
        // Rows pick designs by position in faceFiles, so reordering that list changes which
        // expectation each design gets.
        QTest::addRow("numbered") << common + faceFiles.at(0) << all;
        QTest::addRow("mixed numbered") << common + faceFiles.at(1) << charactersWindsFlowers;
        QTest::addRow("without numbers") << common + faceFiles.at(2) << QList<int>();
        QTest::addRow("simple") << common + faceFiles.at(3) << flowers;
    }

    // The designs differ as their names say: the numbered ones print the number (or wind letter)
    // in the top-left corner, the design without numbers prints none, not even on flowers.
    void cornerIndex()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, indexed);
        QSvgRenderer renderer(file);
        QVERIFY(renderer.isValid());
        const QStringList ids = faceIds();
        QStringList wrong;
        for (int t = 0; t < ids.size(); ++t) {
            // Rendered at 192 x 220, the face proportions, so the probe square is not distorted.
            const QImage face = renderElement(renderer, ids.at(t), QSize(192, 220));
            // An index counts as present when more than 30 of the 256 pixels in the 16 x 16 square
            // at (8, 10) are drawn; any smaller trace counts as no index.
            const bool hasIndex = opaquePixels(face, QRect(8, 10, 16, 16)) > 30;
            // Both directions are errors, an index where none is expected and a missing one where
            // one is. All wrong ids are collected, so one run lists them together.
            if (hasIndex != indexed.contains(t))
                wrong << ids.at(t);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u", ")));
    }

    void svgSubset_data()
    {
        QTest::addColumn<QString>("file");
        // The same files as svgElement, plus the table background, which comes from the other
        // resource prefix.
        for (const QString& file :
            blankSvgFiles + faceFiles + QStringList { "wind-indicators.svg", "riichi-stick.svg" })
            QTest::addRow("%s", qPrintable(file)) << common + file;
        QTest::addRow("game-bg-image.svg") << partner + "game-bg-image.svg";
    }

    // Only what QtSvg draws (SVG Tiny 1.2), and no transforms, so that the bounds of every id are
    // the invisible rectangle it starts with.
    void svgSubset()
    {
        QFETCH(QString, file);
        const QByteArray data = readResource(file);
        QVERIFY(!data.isEmpty());
        // The same bytes feed both the renderer and the XML reader, so the bounds compared below
        // belong to the parsed text.
        QSvgRenderer renderer(data);
        QXmlStreamReader xml(data);
        int groups = 0;
        QString pendingId;
        while (!xml.atEnd()) {
            xml.readNext();
            // Only start tags are checked; text, comments and end tags pass.
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            // Shapes only: no text (glyphs are outlines), styles, filters, masks or references.
            static const QSet<QString> tinyElements = { "svg", "defs", "g", "rect", "path", "circle", "ellipse", "line",
                "polyline", "polygon", "linearGradient", "radialGradient", "stop", "title", "desc" };
            QVERIFY2(tinyElements.contains(name.toString()), qPrintable(name.toString()));
            const QXmlStreamAttributes a = xml.attributes();
            // Every svg start element is checked, so a nested svg must also declare version 1.2
            // and the tiny profile.
            if (name == QLatin1String("svg")) {
                QCOMPARE(a.value("version").toString(), QStringLiteral("1.2"));
                QCOMPARE(a.value("baseProfile").toString(), QStringLiteral("tiny"));
            }
            // class and style are refused as well, so paint can only come from attributes on the
            // element itself, such as the fill and stroke checked below.
            QVERIFY(!a.hasAttribute(QStringLiteral("transform")));
            QVERIFY(!a.hasAttribute(QStringLiteral("class")));
            QVERIFY(!a.hasAttribute(QStringLiteral("style")));
            // pendingId holds a named group whose first child has not been seen yet; the very next
            // start element, whatever it is, must be that rectangle.
            if (!pendingId.isEmpty()) {
                // The first thing in a named group is its invisible bounding rectangle.
                QCOMPARE(name.toString(), QStringLiteral("rect"));
                QCOMPARE(a.value("fill").toString(), QStringLiteral("none"));
                QCOMPARE(a.value("stroke").toString(), QStringLiteral("none"));
                // A missing x or y reads as 0, and all four values must match the renderer's
                // bounds for the group within 0.01.
                const QRectF rect(a.value("x").toDouble(), a.value("y").toDouble(), a.value("width").toDouble(),
                    a.value("height").toDouble());
                const QRectF bounds = renderer.boundsOnElement(pendingId);
                QVERIFY2(qAbs(rect.x() - bounds.x()) < 0.01 && qAbs(rect.y() - bounds.y()) < 0.01
                        && qAbs(rect.width() - bounds.width()) < 0.01 && qAbs(rect.height() - bounds.height()) < 0.01,
                    qPrintable(pendingId));
                pendingId.clear();
            }
            // This is set after the pending check, so a group is compared with its own first child
            // and not with itself. A nested named group must therefore come after its parent's
            // rectangle.
            if (name == QLatin1String("g") && a.hasAttribute(QStringLiteral("id"))) {
                pendingId = a.value("id").toString();
                ++groups;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // A file that ended right after a named group opened would leave that group's rectangle
        // unchecked.
        QVERIFY(pendingId.isEmpty());
        // The table background needs no named groups; every other file must have at least one.
        if (!file.endsWith(QLatin1String("game-bg-image.svg")))
            QVERIFY(groups > 0);
    }

    void windMarkers()
    {
        QSvgRenderer renderer(common + "wind-indicators.svg");
        // refWidth is the widest of east, blank and glow. Every marker's height must stay within
        // it and within its own width, with 1e-9 slack for floating-point bounds.
        double refWidth = -1;
        for (const char* id : { "east", "blank", "glow" })
            refWidth = qMax(refWidth, renderer.boundsOnElement(QLatin1String(id)).width());
        QVERIFY(refWidth > 0);
        for (const char* id : { "east", "south", "west", "north", "blank", "glow", "prevalentEast", "prevalentSouth",
                 "prevalentWest", "prevalentNorth" }) {
            const QRectF b = renderer.boundsOnElement(QLatin1String(id));
            QVERIFY2(b.height() <= refWidth + 1e-9, id);
            // The prevalent markers are scaled by their own width; taller than wide would overflow.
            QVERIFY2(b.height() <= b.width() + 1e-9, id);
        }
        // The glow is laid over the letter, so it must let it show through.
        const QImage glow = renderElement(renderer, QStringLiteral("glow"), QSize(62, 62));
        // At the centre of the 62 x 62 render, (31, 31), the glow must have alpha under 160, while
        // the blank marker must be fully opaque at the same point.
        QVERIFY(qAlpha(glow.pixel(31, 31)) < 160);
        const QImage blank = renderElement(renderer, QStringLiteral("blank"), QSize(62, 62));
        QCOMPARE(qAlpha(blank.pixel(31, 31)), 255);
    }

    void riichiStick()
    {
        QSvgRenderer renderer(common + "riichi-stick.svg");
        const QRectF b = renderer.boundsOnElement(QStringLiteral("stick"));
        // Drawn 15 px thick at scale 1; the shape sets the length, which must fit beside a hand.
        const int length = int(15 * b.width() / b.height());
        QVERIFY2(length >= 60 && length <= 240, qPrintable(QString::number(length)));
    }

    void atlasCell_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QRect>("rect");
        // Every atlas uses the same cell layout, so each file is crossed with all 27 rects.
        for (const QString& file : atlasFiles)
            for (const QRect& r : atlasRects())
                QTest::addRow("%s (%d,%d,%d,%d)", qPrintable(file), r.x(), r.y(), r.width(), r.height())
                    << common + file << r;
    }

    void atlasCell()
    {
        QFETCH(QString, file);
        QFETCH(QRect, rect);
        const QImage atlas(file);
        // 305 x 202 is the smallest atlas that holds every cell; the contains check below still
        // guards each cell.
        QVERIFY(atlas.width() >= 305 && atlas.height() >= 202);
        QVERIFY(atlas.hasAlphaChannel());
        // Checked before any pixel is read, so a cell outside the atlas fails here rather than
        // being sampled.
        QVERIFY(atlas.rect().contains(rect));
        // A tile body fills its cell: solid in the middle.
        QCOMPARE(qAlpha(atlas.pixel(rect.center())), 255);
        // Worked: a 29 x 43 cell needs at least 936 of its 1247 pixels drawn, since 29 * 43 * 3 /
        // 4 is 935 in integer division.
        QVERIFY(opaquePixels(atlas, rect) > rect.width() * rect.height() * 3 / 4);
    }

    void atlasSurroundingsTransparent_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& file : atlasFiles)
            QTest::addRow("%s", qPrintable(file)) << common + file;
    }

    // Nothing is drawn outside the listed cells, so no cell picks up a neighbour's edge.
    void atlasSurroundingsTransparent()
    {
        QFETCH(QString, file);
        // The loaded image is painted on directly: the listed cells are wiped, and anything still
        // drawn afterwards lies outside them.
        QImage atlas(file);
        QPainter p(&atlas);
        // Clear mode makes the filled pixels fully transparent, whatever colour is passed to
        // fillRect.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QRect& r : atlasRects())
            p.fillRect(r, Qt::transparent);
        // The painter must end before the pixels are read back.
        p.end();
        QCOMPARE(opaquePixels(atlas, atlas.rect()), 0);
    }

    void faceStrip()
    {
        const QImage strip(common + "tiles-fg.png");
        QVERIFY(strip.hasAlphaChannel());
        QVERIFY(strip.height() >= 42);
        // The strip holds 42 face cells side by side. step is the width divided by 42, truncated,
        // and must be at least 27 so the 27 x 42 cells do not overlap; a strip 1134 wide gives a
        // step of 27.
        const int step = strip.width() / 42;
        QVERIFY(step >= 27);
        QSet<QByteArray> looks;
        for (int t = 0; t < 42; ++t) {
            const QRect cell(t * step, 0, 27, 42);
            // Only columns 0-25 and rows 0-36 are shown in every orientation.
            const QRect safe(cell.x(), 0, 26, 37);
            QVERIFY2(opaquePixels(strip, safe) > 20, qPrintable(QString::number(t)));
            // Column 26 and rows 37-41 of each cell must be empty: the count over the whole cell
            // minus the count over the safe part is zero.
            QCOMPARE(opaquePixels(strip, cell) - opaquePixels(strip, safe), 0);
            const QImage c = strip.copy(cell);
            // Raw cell bytes are compared whole, so 42 distinct entries mean no two faces are
            // identical.
            looks.insert(QByteArray(reinterpret_cast<const char*>(c.constBits()), c.sizeInBytes()));
        }
        QCOMPARE(looks.size(), 42);
    }

    void highlightSheet()
    {
        const QImage sheet(common + "tile-highlights-red.png");
        // 145 x 44 is the extent of the four rectangles below: 105 + 40 = 145 and 1 + 43 = 44.
        QVERIFY(sheet.width() >= 145 && sheet.height() >= 44);
        for (const QRect& r :
            { QRect(43, 1, 29, 43), QRect(1, 1, 40, 34), QRect(74, 1, 29, 43), QRect(105, 1, 40, 34) }) {
            QVERIFY(sheet.rect().contains(r));
            // Laid over the face: visible but see-through.
            const int a = qAlpha(sheet.pixel(r.center()));
            // Alpha 0 would hide the highlight, and 200 or more would nearly cover the face.
            QVERIFY2(a > 0 && a < 200, qPrintable(QString::number(a)));
        }
    }

    void fixedSizes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        // Each row gives inclusive lower and upper bounds on width and height.
        QTest::addRow("last-tile-marker.png") << common + "last-tile-marker.png" << QSize(6, 4) << QSize(24, 16);
        // Read through Qt's SVG image plugin, as the table background is; rasterised at its own size.
        QTest::addRow("game-bg-image.svg") << partner + "game-bg-image.svg" << QSize(1920, 1200) << QSize(4096, 4096);
        QTest::addRow("game-bg-pattern.jpg") << partner + "game-bg-pattern.jpg" << QSize(32, 32) << QSize(1024, 1024);
    }

    void fixedSizes()
    {
        QFETCH(QString, file);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        const QImage image(file);
        // A file that no image plugin can read loads as a null image, which fails here before the
        // size checks.
        QVERIFY2(!image.isNull(), qPrintable(file));
        QVERIFY(image.width() >= minimum.width() && image.height() >= minimum.height());
        QVERIFY(image.width() <= maximum.width() && image.height() <= maximum.height());
    }

    // The build leaves the contact sheet beside the art it shows, drawn in the same run.
    void contactSheetIsBuilt()
    {
        // The art folder inside the build tree; the test skips unless the assembled path begins
        // with a slash.
        const QString art = qEnvironmentVariable("MJ_BINARY_DIR") + QStringLiteral("/resources/art/");
        if (!art.startsWith(u'/'))
            MJ_SKIP_UNAVAILABLE("the build directory, which CTest names in MJ_BINARY_DIR");
        const QFileInfo sheet(art + QStringLiteral("contact-tiles.png"));
        QVERIFY2(sheet.exists(), qPrintable(sheet.filePath()));
        const QImage image(sheet.filePath());
        QVERIFY(!image.isNull());
        // 25 design pairs at two scales, the poses, the table scene and four folders of text images.
        QVERIFY(image.width() >= 1000 && image.height() >= 25 * 200);
        const QFileInfo faces(art + QStringLiteral("default/tiles-fg.svg"));
        QVERIFY(faces.exists());
        // The sheet must be no older than the face SVG it shows, so a sheet left from an earlier
        // build fails.
        QVERIFY(sheet.lastModified() >= faces.lastModified());
    }

    // Multiplied over the whole scene: light (white changes nothing) and seamless when tiled.
    void backgroundPattern()
    {
        // Converted to 8-bit grey, so each pixel is one byte on its scan line.
        const QImage pattern = QImage(partner + "game-bg-pattern.jpg").convertToFormat(QImage::Format_Grayscale8);
        QVERIFY(!pattern.isNull());
        const int w = pattern.width();
        const int h = pattern.height();
        double inside = 0;
        double wrapX = 0;
        double wrapY = 0;
        int darkest = 255;
        // One pass gathers the darkest value, the sum of differences between horizontal
        // neighbours, the seam between each row's last and first pixel and, on the last row only,
        // the seam between the last and first rows.
        for (int y = 0; y < h; ++y) {
            const uchar* line = pattern.constScanLine(y);
            // next wraps round to row 0 for the last row, which is the only row where it is used.
            const uchar* next = pattern.constScanLine((y + 1) % h);
            for (int x = 0; x < w; ++x) {
                darkest = qMin(darkest, int(line[x]));
                if (x + 1 < w)
                    inside += qAbs(line[x] - line[x + 1]);
            }
            wrapX += qAbs(line[w - 1] - line[0]);
            if (y == h - 1)
                for (int x = 0; x < w; ++x)
                    wrapY += qAbs(line[x] - next[x]);
        }
        QVERIFY2(darkest >= 180, qPrintable(QString::number(darkest)));
        // The mean horizontal step is taken over the (w - 1) * h neighbour pairs, and each seam's
        // average difference must stay under three times that plus 2. Worked: a mean step of 4
        // allows seams averaging below 14.
        const double meanStep = inside / ((w - 1) * h);
        QVERIFY(wrapX / h < 3 * meanStep + 2);
        QVERIFY(wrapY / w < 3 * meanStep + 2);
    }
};

MJ_TEST_MAIN(TestTileArt)
#include "tst_tile_art.moc"
