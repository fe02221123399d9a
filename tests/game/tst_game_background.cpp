// The table background: pixels probed in renderings of small fixture pictures (colour, the
// background image fitted in each aspect mode and scale, the pattern multiplied over both),
// which calls render and which are answered from the stored image, and the device pixel ratio.
// The bundled art is rendered once through a graphics view, as a table shows it; only an
// installed background gives a brush.
#include "app/Identity.h"
#include "game/GameBackground.h"

#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace {

const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);
const QColor yellow(255, 255, 0);
const QColor red(255, 0, 0);
const QColor slate(10, 20, 30);

// A 200 x 100 picture of four upright bands, green, blue, yellow and red from the left, so a
// probe tells which part of the picture landed where.
constexpr int pictureWidth = 200;
constexpr int pictureHeight = 100;

QByteArray bandsSvg()
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">"
           "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#00ff00\"/>"
           "<rect x=\"50\" y=\"0\" width=\"50\" height=\"100\" fill=\"#0000ff\"/>"
           "<rect x=\"100\" y=\"0\" width=\"50\" height=\"100\" fill=\"#ffff00\"/>"
           "<rect x=\"150\" y=\"0\" width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
           "</svg>";
}

QImage bandsImage()
{
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    const QColor bands[] = { green, blue, yellow, red };
    for (int i = 0; i < 4; ++i)
        QPainter(&image).fillRect(QRect(i * 50, 0, 50, pictureHeight), bands[i]);
    return image;
}

// Pictures written for one test; the background reads them by path, as it reads the bundled ones.
struct Fixture {
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    QString write(const QString& name, const QImage& image)
    {
        const QString path = dir.filePath(name);
        return image.save(path) ? path : QString();
    }

    // A plain white pattern, which the multiply leaves unchanged.
    QString whitePattern()
    {
        QImage white(4, 4, QImage::Format_RGB32);
        white.fill(Qt::white);
        return write(QStringLiteral("white.png"), white);
    }

    QString picture(bool svg)
    {
        return svg ? write(QStringLiteral("bands.svg"), bandsSvg()) : write(QStringLiteral("bands.png"), bandsImage());
    }
};

using Probe = std::pair<QPoint, QColor>;
using Probes = QList<Probe>;

// Failure text naming every probe that missed, with what it found; empty when all hit.
QString missedProbes(const QImage& image, const Probes& probes, int tolerance = 0)
{
    QString missed;
    for (const auto& [at, expected] : probes) {
        const QColor found = image.pixelColor(at);
        if (std::abs(found.red() - expected.red()) > tolerance || std::abs(found.green() - expected.green()) > tolerance
            || std::abs(found.blue() - expected.blue()) > tolerance || found.alpha() != 255) {
            missed += QStringLiteral("(%1,%2): %3, expected %4; ")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(found.name(QColor::HexArgb), expected.name(QColor::HexArgb));
        }
    }
    return missed;
}

// The brush painted over an area of `size` on a device of the given ratio, as a view paints it.
QImage paintBrush(const QBrush& brush, QSize size, qreal ratio)
{
    QImage target(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
        QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::transparent);
    QPainter(&target).fillRect(QRectF(QPointF(0, 0), QSizeF(size)), brush);
    return target;
}

}

class TestGameBackground : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fitsPicture_data();
    void fitsPicture();
    void multipliesPatternFromTopLeft();
    void rendersOnlyWhenValuesChange_data();
    void rendersOnlyWhenValuesChange();
    void nonPositiveSizeChangesNothing_data();
    void nonPositiveSizeChangesNothing();
    void rendersAtDevicePixelRatio_data();
    void rendersAtDevicePixelRatio();
    void unreadablePicturesLeaveColour();
    void bundledArtBehindTable();
};

void TestGameBackground::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
}

void TestGameBackground::fitsPicture_data()
{
    QTest::addColumn<bool>("svg");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<Qt::AspectRatioMode>("mode");
    QTest::addColumn<Probes>("probes");

    for (const bool svg : { true, false }) {
        const char* format = svg ? "svg" : "png";
        // Stretched over the whole area: each band a quarter of it.
        QTest::addRow("%s stretch", format)
            << svg << QSize(100, 100) << 1.0 << Qt::IgnoreAspectRatio
            << Probes { { { 12, 2 }, green }, { { 37, 50 }, blue }, { { 62, 50 }, yellow }, { { 87, 97 }, red } };
        // Inscribed: 100 x 50 in the middle, the colour above and below.
        QTest::addRow("%s inscribe", format)
            << svg << QSize(100, 100) << 1.0 << Qt::KeepAspectRatio
            << Probes { { { 12, 50 }, green }, { { 87, 50 }, red }, { { 50, 10 }, slate }, { { 50, 90 }, slate },
                   { { 12, 27 }, green }, { { 12, 22 }, slate } };
        // Inscribed in a tall area: centred upright too.
        QTest::addRow("%s inscribe tall", format)
            << svg << QSize(60, 100) << 1.0 << Qt::KeepAspectRatio
            << Probes { { { 5, 50 }, green }, { { 55, 50 }, red }, { { 30, 33 }, slate }, { { 30, 67 }, slate } };
        // Outscribed: 200 x 100 centred, so 50 cropped on each side: the blue and yellow
        // bands fill the area, the outer bands are gone.
        QTest::addRow("%s outscribe crops both sides", format)
            << svg << QSize(100, 100) << 1.0 << Qt::KeepAspectRatioByExpanding
            << Probes { { { 1, 50 }, blue }, { { 47, 2 }, blue }, { { 53, 97 }, yellow }, { { 98, 50 }, yellow } };
        // Outscribed in a tall area: 400 x 200 over 100 x 200, 150 cropped on each side.
        QTest::addRow("%s outscribe tall", format)
            << svg << QSize(100, 200) << 1.0 << Qt::KeepAspectRatioByExpanding
            << Probes { { { 1, 100 }, blue }, { { 47, 198 }, blue }, { { 53, 1 }, yellow }, { { 98, 100 }, yellow } };
        // Half the area, centred: the colour all round.
        QTest::addRow("%s half scale", format)
            << svg << QSize(100, 100) << 0.5 << Qt::IgnoreAspectRatio
            << Probes { { { 31, 50 }, green }, { { 44, 50 }, blue }, { { 56, 50 }, yellow }, { { 69, 50 }, red },
                   { { 10, 50 }, slate }, { { 90, 50 }, slate }, { { 50, 10 }, slate }, { { 50, 90 }, slate } };
        // Twice the area: the middle half of the picture fills it.
        QTest::addRow("%s double scale", format)
            << svg << QSize(100, 100) << 2.0 << Qt::IgnoreAspectRatio
            << Probes { { { 1, 1 }, blue }, { { 47, 98 }, blue }, { { 53, 1 }, yellow }, { { 98, 98 }, yellow } };
        // A scale that leaves no area to fit the picture in (or none at all) draws only the colour.
        const Probes colourOnly { { { 0, 0 }, slate }, { { 50, 50 }, slate }, { { 99, 99 }, slate } };
        QTest::addRow("%s zero scale", format) << svg << QSize(100, 100) << 0.0 << Qt::IgnoreAspectRatio << colourOnly;
        QTest::addRow("%s negative scale", format)
            << svg << QSize(100, 100) << -1.0 << Qt::KeepAspectRatioByExpanding << colourOnly;
        QTest::addRow("%s no number", format)
            << svg << QSize(100, 100) << std::numeric_limits<qreal>::quiet_NaN() << Qt::IgnoreAspectRatio << colourOnly;
    }
}

void TestGameBackground::fitsPicture()
{
    QFETCH(bool, svg);
    QFETCH(QSize, size);
    QFETCH(qreal, scale);
    QFETCH(Qt::AspectRatioMode, mode);
    QFETCH(Probes, probes);

    Fixture fixture;
    GameBackground background(fixture.whitePattern(), fixture.picture(svg));
    QVERIFY(background.hasPattern());
    QCOMPARE(background.backgroundImageSize(), QSize(pictureWidth, pictureHeight));

    background.update(size, slate, scale, mode, 1.0);
    const QImage image = background.rendered();
    QCOMPARE(image.size(), size);
    const QString missed = missedProbes(image, probes);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
}

void TestGameBackground::multipliesPatternFromTopLeft()
{
    // A 3 x 3 pattern of nine colours: a probe tells the pattern's phase as well as the multiply.
    const auto patternAt = [](int x, int y) {
        x %= 3;
        y %= 3;
        return QColor(255 - 60 * x, 255 - 60 * y, 128 + 40 * x - 30 * y);
    };
    QImage pattern(3, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            pattern.setPixelColor(x, y, patternAt(x, y));
    Fixture fixture;
    GameBackground background(fixture.write(QStringLiteral("pattern.png"), pattern), fixture.picture(true));

    // Half scale leaves the colour round the bands at (25, 25, 50, 50).
    const QColor colour(200, 100, 50);
    background.update(QSize(101, 101), colour, 0.5, Qt::IgnoreAspectRatio, 1.0);
    // Multiply: each channel times the pattern's over 255.
    const auto under = [&patternAt](const QColor& a, QPoint at) {
        const QColor b = patternAt(at.x(), at.y());
        return Probe(at, QColor(a.red() * b.red() / 255, a.green() * b.green() / 255, a.blue() * b.blue() / 255));
    };
    Probes probes;
    // The colour, near all four corners: the pattern tiles from the top-left one.
    for (const QPoint at : { QPoint(0, 0), QPoint(1, 0), QPoint(2, 1), QPoint(1, 2), QPoint(100, 100), QPoint(99, 100),
             QPoint(100, 98), QPoint(0, 100), QPoint(100, 1) })
        probes << under(colour, at);
    // The picture's blue band (x 37 to 50) and yellow band (50 to 62).
    for (const int x : { 44, 45, 46 }) {
        probes << under(blue, QPoint(x, 50));
        probes << under(yellow, QPoint(x + 12, 51));
    }
    const QString missed = missedProbes(background.rendered(), probes, 1);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
}

void TestGameBackground::rendersOnlyWhenValuesChange_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<Qt::AspectRatioMode>("mode");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("renders");

    // The first call is always (120, 80), slate, 1.0, stretch, ratio 1.
    QTest::addRow("same values") << QSize(120, 80) << slate << 1.0 << Qt::IgnoreAspectRatio << 1.0 << false;
    QTest::addRow("same colour written another way")
        << QSize(120, 80) << slate.toHsv() << 1.0 << Qt::IgnoreAspectRatio << 1.0 << false;
    QTest::addRow("width") << QSize(121, 80) << slate << 1.0 << Qt::IgnoreAspectRatio << 1.0 << true;
    QTest::addRow("height") << QSize(120, 79) << slate << 1.0 << Qt::IgnoreAspectRatio << 1.0 << true;
    QTest::addRow("colour") << QSize(120, 80) << QColor(10, 20, 31) << 1.0 << Qt::IgnoreAspectRatio << 1.0 << true;
    QTest::addRow("alpha") << QSize(120, 80) << QColor(10, 20, 30, 254) << 1.0 << Qt::IgnoreAspectRatio << 1.0 << true;
    QTest::addRow("scale") << QSize(120, 80) << slate << 1.01 << Qt::IgnoreAspectRatio << 1.0 << true;
    QTest::addRow("inscribe") << QSize(120, 80) << slate << 1.0 << Qt::KeepAspectRatio << 1.0 << true;
    QTest::addRow("outscribe") << QSize(120, 80) << slate << 1.0 << Qt::KeepAspectRatioByExpanding << 1.0 << true;
    QTest::addRow("ratio") << QSize(120, 80) << slate << 1.0 << Qt::IgnoreAspectRatio << 2.0 << true;
}

void TestGameBackground::rendersOnlyWhenValuesChange()
{
    QFETCH(QSize, size);
    QFETCH(QColor, color);
    QFETCH(qreal, scale);
    QFETCH(Qt::AspectRatioMode, mode);
    QFETCH(qreal, ratio);
    QFETCH(bool, renders);

    Fixture fixture;
    GameBackground background(fixture.whitePattern(), fixture.picture(true));
    QCOMPARE(background.renderCount(), 0);
    background.update(QSize(120, 80), slate, 1.0, Qt::IgnoreAspectRatio, 1.0);
    QCOMPARE(background.renderCount(), 1);
    const QBrush first = background.currentBrush();

    background.update(size, color, scale, mode, ratio);
    const QBrush second = background.currentBrush();
    QCOMPARE(background.renderCount(), renders ? 2 : 1);
    // A cached call hands out the very image the first brush holds.
    QCOMPARE(second.textureImage().cacheKey() == first.textureImage().cacheKey(), !renders);
    if (renders) {
        QCOMPARE(background.size(), size);
        QCOMPARE(background.scale(), scale);
        QCOMPARE(background.aspectMode(), mode);
        QCOMPARE(background.devicePixelRatio(), ratio);
        QCOMPARE(background.rendered().deviceIndependentSize(), QSizeF(size));
    }

    // And back: the first values render again, since only the last rendering is kept.
    background.update(QSize(120, 80), slate, 1.0, Qt::IgnoreAspectRatio, 1.0);
    QCOMPARE(background.renderCount(), renders ? 3 : 1);
}

void TestGameBackground::nonPositiveSizeChangesNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addRow("zero") << QSize(0, 0);
    QTest::addRow("zero width") << QSize(0, 80);
    QTest::addRow("zero height") << QSize(120, 0);
    QTest::addRow("negative width") << QSize(-120, 80);
    QTest::addRow("negative height") << QSize(120, -1);
    QTest::addRow("invalid") << QSize();
}

void TestGameBackground::nonPositiveSizeChangesNothing()
{
    QFETCH(QSize, size);
    Fixture fixture;
    GameBackground background(fixture.whitePattern(), fixture.picture(true));

    // Before any rendering: still nothing, and the brush is over a null image.
    background.update(size, red, 2.0, Qt::KeepAspectRatio, 2.0);
    QCOMPARE(background.renderCount(), 0);
    QVERIFY(background.rendered().isNull());
    QVERIFY(background.currentBrush().textureImage().isNull());
    QCOMPARE(background.size(), QSize(0, 0));
    QCOMPARE(background.color(), QColor(Qt::white));
    QCOMPARE(background.scale(), 1.0);
    QCOMPARE(background.aspectMode(), Qt::IgnoreAspectRatio);

    // After one: the previous rendering and its values stay.
    background.update(QSize(120, 80), slate, 1.0, Qt::IgnoreAspectRatio, 1.0);
    const qint64 key = background.rendered().cacheKey();
    background.update(size, red, 2.0, Qt::KeepAspectRatio, 2.0);
    QCOMPARE(background.renderCount(), 1);
    QCOMPARE(background.rendered().cacheKey(), key);
    QCOMPARE(background.currentBrush().textureImage().cacheKey(), key);
    QCOMPARE(background.size(), QSize(120, 80));
    QCOMPARE(background.color(), slate);
    QCOMPARE(background.scale(), 1.0);
    QCOMPARE(background.aspectMode(), Qt::IgnoreAspectRatio);
    QCOMPARE(background.devicePixelRatio(), 1.0);
    // Nor did it count as the last values: the same valid call is still answered from the store.
    background.update(QSize(120, 80), slate, 1.0, Qt::IgnoreAspectRatio, 1.0);
    QCOMPARE(background.renderCount(), 1);
}

void TestGameBackground::rendersAtDevicePixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::addRow("1") << 1.0 << QSize(100, 60);
    QTest::addRow("1.5") << 1.5 << QSize(150, 90);
    QTest::addRow("2") << 2.0 << QSize(200, 120);
    QTest::addRow("3") << 3.0 << QSize(300, 180);
}

void TestGameBackground::rendersAtDevicePixelRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    // Upright stripes one pixel wide, white and grey: multiplied unchanged only when each
    // pattern pixel covers one device pixel.
    const QColor grey(128, 128, 128);
    QImage stripes(2, 1, QImage::Format_RGB32);
    stripes.setPixelColor(0, 0, Qt::white);
    stripes.setPixelColor(1, 0, grey);
    Fixture fixture;
    GameBackground background(fixture.write(QStringLiteral("stripes.png"), stripes), fixture.picture(true));

    // Stretched over 100 x 60, the band edges lie at x 25, 50 and 75.
    const QSize area(100, 60);
    background.update(area, slate, 1.0, Qt::IgnoreAspectRatio, ratio);
    const QImage image = background.rendered();
    QCOMPARE(image.size(), pixels);
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.deviceIndependentSize(), QSizeF(area));

    // Sharp: drawn at the device pixels, the edge at x 50 splits two device pixels cleanly,
    // where a picture rendered at the area's size and enlarged would blend them.
    const int edge = int(50 * ratio);
    const auto striped = [&grey](const QColor& c, int x) {
        return x % 2 == 0
            ? c
            : QColor(c.red() * grey.red() / 255, c.green() * grey.green() / 255, c.blue() * grey.blue() / 255);
    };
    Probes sharp;
    for (const int x : { edge - 2, edge - 1 })
        sharp << Probe({ x, 30 }, striped(blue, x));
    for (const int x : { edge, edge + 1 })
        sharp << Probe({ x, 30 }, striped(yellow, x));
    const QString missed = missedProbes(image, sharp, 1);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));

    // A view on a device of the same ratio paints the brush one image pixel to one device pixel.
    const QImage painted = paintBrush(background.currentBrush(), area, ratio);
    QCOMPARE(painted.size(), pixels);
    QVERIFY(painted == image);
}

void TestGameBackground::unreadablePicturesLeaveColour()
{
    Fixture fixture;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read the pattern")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("broken.svg.*Premature end")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read the background image")));
    GameBackground background(fixture.dir.filePath(QStringLiteral("missing.jpg")),
        fixture.write(QStringLiteral("broken.svg"), QByteArray("<svg")));
    QVERIFY(!background.hasPattern());
    QVERIFY(!background.hasBackgroundImage());

    background.update(QSize(40, 30), slate, 1.0, Qt::IgnoreAspectRatio, 1.0);
    QCOMPARE(background.renderCount(), 1);
    const Probes probes { { { 0, 0 }, slate }, { { 20, 15 }, slate }, { { 39, 29 }, slate } };
    QString missed = missedProbes(background.rendered(), probes);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));

    // No colour (a style that sets none) is white.
    background.update(QSize(40, 30), QColor(), 1.0, Qt::IgnoreAspectRatio, 1.0);
    QCOMPARE(background.color(), QColor(Qt::white));
    missed = missedProbes(background.rendered(), { { { 20, 15 }, Qt::white } });
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
}

void TestGameBackground::bundledArtBehindTable()
{
    // Nothing installed: no brush, and no background is made for it.
    QVERIFY(!GameBackground::instance());
    QCOMPARE(GameBackground::brush(QSize(64, 48), Qt::white, 1.0, Qt::IgnoreAspectRatio).style(), Qt::NoBrush);
    QVERIFY(!GameBackground::instance());

    // The client's one, as start-up makes and installs it: both pictures loaded, nothing rendered.
    auto made = std::make_unique<GameBackground>();
    GameBackground& background = *made;
    GameBackground::install(made.get());
    QCOMPARE(GameBackground::instance(), made.get());
    QVERIFY(background.hasPattern());
    QVERIFY(background.hasBackgroundImage());
    QCOMPARE(background.renderCount(), 0);
    QVERIFY(background.rendered().isNull());
    const QSize own = background.backgroundImageSize();
    QVERIFY2(own.width() >= 1920 && own.height() >= 1080,
        qPrintable(QStringLiteral("%1 x %2").arg(own.width()).arg(own.height())));

    // A table of 1280 x 720 with the style's defaults (white, 1.0, stretched), as its window
    // lays out its scene.
    QGraphicsView view;
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QGraphicsScene scene(QRectF(0, 0, 1280, 720));
    view.setScene(&scene);
    view.resize(1280, 720);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QSize area = view.viewport()->size();
    QCOMPARE(area, QSize(1280, 720));
    scene.setBackgroundBrush(GameBackground::brush(area, Qt::white, 1.0, Qt::IgnoreAspectRatio));
    QCOMPARE(background.renderCount(), 1);

    // Another table of the same size shares the rendering.
    const QBrush again = GameBackground::brush(area, Qt::white, 1.0, Qt::IgnoreAspectRatio);
    QCOMPARE(background.renderCount(), 1);
    QCOMPARE(again.textureImage().cacheKey(), background.rendered().cacheKey());

    const QString path = mjtest::grab(&view, QStringLiteral("game-background-1280x720"));
    QVERIFY(!path.isEmpty());
    const QImage shown = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage rendered = background.rendered();
    QCOMPARE(shown.size(), rendered.size());
    for (const QPoint at : { QPoint(0, 0), QPoint(640, 360), QPoint(1279, 719), QPoint(333, 555) })
        QCOMPARE(shown.pixelColor(at), rendered.pixelColor(at));
    // The felt is green in the middle, and the stretched picture reaches every edge.
    for (const QPoint at : { QPoint(640, 360), QPoint(2, 360), QPoint(1277, 360), QPoint(640, 2) }) {
        const QColor c = rendered.pixelColor(at);
        QVERIFY2(c.green() > c.red() && c.green() > c.blue(), qPrintable(c.name()));
    }

    // Gone with its owner, before the application: nobody reaches a destroyed one.
    made.reset();
    QVERIFY(!GameBackground::instance());
    QCOMPARE(GameBackground::brush(area, Qt::white, 1.0, Qt::IgnoreAspectRatio).style(), Qt::NoBrush);
}

MJ_TEST_MAIN(TestGameBackground)

#include "tst_game_background.moc"
