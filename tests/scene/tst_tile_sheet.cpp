// A render sheet of the bundled art for a person to look at: every design pair, every pose and
// seat, drawn by the client's own painter at pixel ratios 1 and 2, kept in the build folder.
#include "app/Identity.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TilePainter.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QPainter>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Logical size of one cell; a block has one column per Cell and one row per seat.
constexpr int CellWidth = 50;
constexpr int CellHeight = 80;
// Height of the strip above each block that holds its design names.
constexpr int Label = 18;
// Where a tile's position lies in its cell; room for the places that move up.
const QPoint inCell(10, 8);
// Blocks form a grid of this many by this many, one per background and foreground pair.
constexpr int Designs = TileGraphics::DesignCount;

// One cell of a block: what is drawn, where the body lands and whether a face shows.
struct Cell {
    // Used only in failure messages.
    QString name;
    // Draws the cell's pose at a point for a seat and tile code.
    std::function<void(const TilePainter&, QPainter*, QPoint, int orientation, int tile)> draw;
    // The body's rectangle relative to the draw point; every covered pixel of the cell must lie
    // inside it.
    std::function<QRect(const TileImages&, int orientation)> body;
    bool face = false;
    // Hand cells are drawn only in the seat-0 row, as the hand has no seat.
    bool handOnly = false;
};

// The body's rectangle moved by the whole-pixel part of the pose's image place, in logical pixels
// relative to the draw point.
QRect placedBody(const TileImages& images, int orientation, int kind)
{
    const QRectF place = images.imageRect(orientation, kind);
    return QRect(
        QPoint(int(place.x()), int(place.y())), images.background(orientation, kind).deviceIndependentSize().toSize());
}

// For poses drawn at the point itself: the body's rectangle from the origin.
QRect unplacedBody(const TileImages& images, int orientation, int kind)
{
    return QRect(QPoint(0, 0), images.background(orientation, kind).deviceIndependentSize().toSize());
}

// Columns in order: face up, highlighted, -1, face down, turned, hidden, three wall heights,
// indicator and three hand variants: thirteen in all.
std::vector<Cell> cells()
{
    std::vector<Cell> list;
    list.push_back({ QStringLiteral("face up"),
        [](const TilePainter& t, QPainter* p, QPoint at, int o, int tile) { t.drawTile(p, at, tile, o, false); },
        [](const TileImages& i, int o) { return placedBody(i, o, 0); }, true });
    list.push_back({ QStringLiteral("highlighted"),
        [](const TilePainter& t, QPainter* p, QPoint at, int o, int tile) { t.drawTile(p, at, tile, o, true); },
        [](const TileImages& i, int o) { return placedBody(i, o, 0); }, true });
    // drawTile with -1 sits beside the face-down column and is checked against the same kind-1
    // placed body.
    list.push_back({ QStringLiteral("-1"),
        [](const TilePainter& t, QPainter* p, QPoint at, int o, int) { t.drawTile(p, at, -1, o, false); },
        [](const TileImages& i, int o) { return placedBody(i, o, 1); } });
    list.push_back({ QStringLiteral("face down"),
        [](const TilePainter& t, QPainter* p, QPoint at, int o, int) { t.drawFaceDown(p, at, o); },
        [](const TileImages& i, int o) { return placedBody(i, o, 1); } });
    list.push_back({ QStringLiteral("turned"),
        [](const TilePainter& t, QPainter* p, QPoint at, int o, int tile) { t.drawTurned(p, at, tile, o); },
        [](const TileImages& i, int o) { return placedBody(i, o, 2); }, true });
    list.push_back({ QStringLiteral("hidden"),
        [](const TilePainter& t, QPainter* p, QPoint at, int o, int) { t.drawHidden(p, at, o); },
        [](const TileImages& i, int o) { return unplacedBody(i, o, 4); } });
    // Stacks 0 to 2 are kinds 5 to 7, labelled wall 1 to wall 3.
    for (int stack = 0; stack < 3; ++stack) {
        list.push_back({ QStringLiteral("wall %1").arg(stack + 1),
            [stack](const TilePainter& t, QPainter* p, QPoint at, int o, int) { t.drawWall(p, at, o, stack); },
            [stack](const TileImages& i, int o) { return unplacedBody(i, o, 5 + stack); } });
    }
    list.push_back({ QStringLiteral("indicator"),
        [](const TilePainter& t, QPainter* p, QPoint at, int o, int tile) { t.drawDora(p, at, tile, o); },
        [](const TileImages& i, int o) { return unplacedBody(i, o, 9); }, true });
    for (const bool highlighted : { false, true }) {
        for (const bool enabled : { true, false }) {
            // Highlighted and disabled together is skipped, leaving plain, disabled and
            // highlighted hands; the trailing two trues set face and handOnly.
            if (highlighted && !enabled)
                continue;
            list.push_back({ QStringLiteral("hand"),
                [=](const TilePainter& t, QPainter* p, QPoint at, int, int tile) {
                    t.drawHand(p, at, tile, highlighted, enabled);
                },
                [](const TileImages& i, int) {
                    // The hand body ignores the seat and takes the unhighlighted hand picture's
                    // size.
                    return QRect(QPoint(0, 0), i.hand(false).deviceIndependentSize().toSize());
                },
                true, true });
        }
    }
    return list;
}

// Builds the cell list only to count it: with thirteen cells a block is 650 by 338 logical pixels.
QSize blockSize()
{
    return { int(cells().size()) * CellWidth, Label + 4 * CellHeight };
}

// Foreground picks the block's column and background its row; within a block, seats go down and
// cells across below the label. Background 1, foreground 0, seat 2, cell 3 gives (150, 338 + 18 +
// 160) = (150, 516).
QPoint cellOrigin(int background, int foreground, int orientation, int column)
{
    const QSize block = blockSize();
    return QPoint(foreground * block.width() + column * CellWidth,
        background * block.height() + Label + orientation * CellHeight);
}

// A different face in every cell, so the sheet shows each face several times.
int tileFor(int background, int foreground, int orientation, int column)
{
    // Mixes all four indices into one number and wraps it into the code range with the modulo.
    return (((background * Designs + foreground) * 4 + orientation) * 3 + column) % TileImages::Tiles;
}

// Returns at the first pixel with any alpha; the bounds are inclusive device pixels.
bool anyDrawn(const QImage& image, const QRect& device)
{
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// Unites every covered pixel into one bounding box; with nothing covered the result stays an
// invalid rect, which the caller tests with isValid.
QRect drawnWithin(const QImage& image, const QRect& device)
{
    QRect drawn;
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

// Rounds position and size separately, so at ratio 2 every value simply doubles.
QRect toDevice(const QRect& logical, qreal ratio)
{
    return QRect(QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
        QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
}

}

class TestTileSheet : public QObject {
    Q_OBJECT

private:
    // Sheets at ratios 1 and 2, indexed by ratio minus one, kept for ratiosAgree.
    QImage m_sheets[2];

private slots:
    void initTestCase()
    {
        registerResourceBundles();
        setupSearchPaths({});
    }

    void sheet_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addRow("ratio 1") << 1.0;
        QTest::addRow("ratio 2") << 2.0;
    }

    void sheet()
    {
        QFETCH(qreal, ratio);
        draw(ratio);
    }

    // Both sheets show the same tiles in the same places: the ratio-2 sheet brought down to
    // ratio 1 is close to the ratio-1 sheet, pixel for pixel.
    void ratiosAgree()
    {
        // Draws any sheet sheet() has not drawn, so this function also works when run on its own.
        for (const qreal ratio : { 1.0, 2.0 }) {
            if (m_sheets[int(ratio) - 1].isNull())
                draw(ratio);
            // A failed check inside draw returns only from draw, so the failure is caught here
            // before the sheets are compared.
            if (QTest::currentTestFailed())
                return;
        }
        const QImage one = m_sheets[0];
        // Scales the ratio-2 sheet smoothly down to the ratio-1 sheet's pixel size.
        QImage two = m_sheets[1].scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // With ratio 1 on both, the two are compared as plain grids of equal pixel count.
        two.setDevicePixelRatio(1);
        QCOMPARE(two.size(), one.size());
        double total = 0;
        qint64 covered = 0;
        qint64 mismatched = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                const QRgb a = one.pixel(x, y);
                const QRgb b = two.pixel(x, y);
                // The largest difference over the four channels, from 0 to 255.
                const int d = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
                // Only pixels covered in either sheet count, so the empty space does not dilute
                // the mean.
                if (qAlpha(a) || qAlpha(b)) {
                    ++covered;
                    total += d;
                    // Counts a pixel where one sheet is empty and the other covered, and the two
                    // differ by more than half the range.
                    mismatched += (qAlpha(a) == 0) != (qAlpha(b) == 0) && d > 128;
                }
            }
        }
        QVERIFY(covered > 0);
        const double mean = total / covered;
        qInfo() << "mean difference" << mean << "over" << covered << "pixels," << mismatched << "opposite in coverage";
        // The mean difference must stay under 12, and opposite coverage under one pixel in a
        // hundred covered.
        QVERIFY2(mean < 12, qPrintable(QString::number(mean)));
        QVERIFY2(mismatched * 100 < covered, qPrintable(QString::number(mismatched)));
    }

private:
    // Every cell is drawn, inside the rectangle its body takes; a face-up cell differs from
    // the same cell face down.
    void draw(qreal ratio)
    {
        const std::vector<Cell> list = cells();
        const QSize block = blockSize();
        const QSize logical(Designs * block.width(), Designs * block.height());
        // The image is sized in device pixels; with its ratio set, the painter below works in
        // logical coordinates.
        QImage sheet(logical * ratio, QImage::Format_ARGB32_Premultiplied);
        sheet.setDevicePixelRatio(ratio);
        // Starts transparent, so the coverage checks see only what the tiles draw.
        sheet.fill(Qt::transparent);

        const QStringList backgrounds = TileGraphics::backgrounds();
        const QStringList foregrounds = TileGraphics::foregrounds();
        QCOMPARE(backgrounds.size(), Designs);
        QCOMPARE(foregrounds.size(), Designs);

        QPainter painter(&sheet);
        for (int b = 0; b < Designs; ++b) {
            for (int f = 0; f < Designs; ++f) {
                // A fresh painter per design pair owns its set, which is deleted with the painter
                // at the end of the pair.
                TilePainter tiles;
                tiles.setImages(std::make_unique<TileImages>(TileGraphics::sources(b, f), TileScale {}, ratio));
                const TileImages& images = *tiles.images();
                QCOMPARE(images.devicePixelRatio(), ratio);
                // The block's top-left corner, one label height above its first row.
                const QPoint corner = cellOrigin(b, f, 0, 0) - QPoint(0, Label);
                painter.setPen(Qt::black);
                painter.drawText(QRect(corner + QPoint(4, 0), QSize(block.width() - 8, Label)),
                    Qt::AlignLeft | Qt::AlignVCenter, backgrounds[b] + QStringLiteral(" / ") + foregrounds[f]);

                for (int o = 0; o < 4; ++o) {
                    for (int c = 0; c < int(list.size()); ++c) {
                        const Cell& cell = list[c];
                        if (cell.handOnly && o != 0)
                            continue;
                        const QPoint at = cellOrigin(b, f, o, c) + inCell;
                        const int tile = tileFor(b, f, o, c);
                        cell.draw(tiles, &painter, at, o, tile);

                        // Only this cell's own rectangle, clear of the label and neighbours.
                        const QRect cellRect(cellOrigin(b, f, o, c), QSize(CellWidth, CellHeight));
                        // The body placed at the draw point, in logical pixels.
                        const QRect body = cell.body(images, o).translated(at);
                        const QString where = QStringLiteral("%1 / %2, seat %3, %4")
                                                  .arg(backgrounds[b], foregrounds[f])
                                                  .arg(o)
                                                  .arg(cell.name);
                        QVERIFY2(!body.isEmpty(), qPrintable(where + QStringLiteral(": no body picture")));
                        // The body must fit its own cell, since only the cell's pixels are scanned
                        // below.
                        QVERIFY2(cellRect.contains(body), qPrintable(where + QStringLiteral(": too large a body")));
                        const QRect device = toDevice(cellRect, ratio);
                        const QRect drawn = drawnWithin(sheet, device);
                        // Nothing covered in the cell means the draw produced no pixels.
                        QVERIFY2(drawn.isValid(), qPrintable(where + QStringLiteral(": nothing drawn")));
                        // Every covered pixel lies inside the body's device rectangle.
                        QVERIFY2(toDevice(body, ratio).contains(drawn),
                            qPrintable(where + QStringLiteral(": drawn outside its body")));
                        // A tile fills most of its body, not a corner of it.
                        QVERIFY2(drawn.width() * 10 >= toDevice(body, ratio).width() * 8
                                && drawn.height() * 10 >= toDevice(body, ratio).height() * 8,
                            qPrintable(where + QStringLiteral(": drawn only partly")));
                    }
                }
                // A face shows: the face-up cell is not the plain face-down body.
                for (int o = 0; o < 4; ++o) {
                    // up and bare have the body picture's device size and the sheet's ratio; bare
                    // shares up's pixels until one is painted, so the two end up independent.
                    QImage up(images.background(o, 0).size(), QImage::Format_ARGB32_Premultiplied);
                    up.setDevicePixelRatio(ratio);
                    up.fill(Qt::transparent);
                    QImage bare = up;
                    {
                        // Both painters end at the close of this block, before the images are
                        // compared.
                        QPainter withFace(&up);
                        // A face-up tile at the origin of its own image.
                        tiles.drawTile(&withFace, QPoint(0, 0), 4, o, false);
                        QPainter without(&bare);
                        without.drawImage(QPoint(0, 0), images.background(o, 0));
                    }
                    // Equal images would mean drawTile drew only the body.
                    QVERIFY2(up != bare,
                        qPrintable(QStringLiteral("%1 / %2 seat %3: no face drawn")
                                       .arg(backgrounds[b], foregrounds[f])
                                       .arg(o)));
                }
            }
        }
        painter.end();
        // The whole sheet must hold at least one covered pixel.
        QVERIFY(anyDrawn(sheet, sheet.rect()));

        // One file per ratio in the test artefact folder.
        const QString path
            = QDir(mjtest::artefactDir()).absoluteFilePath(QStringLiteral("tile-sheet-ratio%1.png").arg(int(ratio)));
        QVERIFY2(sheet.save(path, "PNG"), qPrintable(path));
        qInfo().noquote() << "Render sheet written to" << path;
        // Kept for ratiosAgree.
        m_sheets[int(ratio) - 1] = sheet;
    }
};

MJ_TEST_MAIN(TestTileSheet)
#include "tst_tile_sheet.moc"
