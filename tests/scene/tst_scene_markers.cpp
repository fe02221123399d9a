// Wind markers, claim pictures and riichi sticks on the bundled art.
#include "PainterFixture.h"
#include "app/Identity.h"
#include "domain/Tile.h"
#include "scene/PlayerActionView.h"
#include "scene/RiichiStickView.h"
#include "scene/WindView.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QGraphicsView>
#include <QPainter>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>

using namespace painterfixture;

namespace {

// The item painted onto a transparent canvas at its own origin.
QImage painted(QGraphicsItem& item, int side = 80, qreal ratio = 1)
{
    QImage image = canvas(side, side, ratio);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    // The item is painted directly, with no scene and a default style option.
    item.paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

// Mean channel difference over the pixels, alpha included (0-255).
double meanDifference(const QImage& a, const QImage& b)
{
    // Differing sizes count as the largest difference, so any check for a small difference fails.
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += distance(a.pixelColor(x, y), b.pixelColor(x, y)) / 4.0;
    // Averages the per-pixel distance over the pixel count.
    return sum / (a.width() * a.height());
}

void useTextImages(const QString& language = {})
{
    // The language folder comes first, so its pictures are found before those in the common folder
    // of the same name.
    QStringList folders;
    if (!language.isEmpty())
        folders << QStringLiteral("resources:/text-images/") + language;
    folders << QStringLiteral("resources:/text-images");
    // setSearchPaths replaces the list for the prefix, so a call with no language goes back to the
    // common folder alone.
    QDir::setSearchPaths(QStringLiteral("textimages"), folders);
}

QImage imageOf(const QString& file)
{
    // Converting to the premultiplied format lets pictures be compared with the pixmaps converted
    // the same way.
    return QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws the item alone in a scene on the table green with a 4 px margin, saves it as a PNG in the
// artefact folder and returns the path.
QString renderInScene(QGraphicsItem* item, const QString& name)
{
    QGraphicsScene scene;
    scene.addItem(item);
    const QRectF rect = scene.itemsBoundingRect().adjusted(-4, -4, 4, 4);
    QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 90, 50));
    QPainter painter(&image);
    // A null target rectangle makes the scene fill the whole image.
    scene.render(&painter, QRectF(), rect);
    painter.end();
    // Removing the item gives it back to the caller, so the scene's destructor leaves it alone and
    // each caller deletes it.
    scene.removeItem(item);
    const QString path = mjtest::artefactDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

}

class TestSceneMarkers : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests; the resource bundles and search paths must be in place before
    // the renderers are checked.
    void initTestCase()
    {
        registerResourceBundles();
        setupSearchPaths({});
        useTextImages();
        QVERIFY2(WindIndicators::renderer().isValid(), "the bundled wind indicators load");
        QVERIFY2(RiichiStickView::renderer().isValid(), "the bundled riichi stick loads");
    }

    // Runs before every test, so each cache lookup sees only pictures that test painted.
    void init() { QPixmapCache::clear(); }

    // ---- wind markers ----

    void markerSide_data()
    {
        // Side 62 at scale 1 grows with the scale; 1.01 gives 62.62, and the row expects 63, so a
        // fractional side is not cut down.
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("side");
        QTest::addRow("1.0") << 1.0 << 62;
        QTest::addRow("1.01") << 1.01 << 63;
        QTest::addRow("0.5") << 0.5 << 31;
        QTest::addRow("1.5") << 1.5 << 93;
    }

    void markerSide()
    {
        QFETCH(double, scale);
        QFETCH(int, side);
        WindView seat(1);
        PrevalentWindView prevalent;
        seat.setScale(scale);
        prevalent.setScale(scale);
        QCOMPARE(seat.width(), side);
        QCOMPARE(seat.height(), side);
        QCOMPARE(seat.boundingRect(), QRectF(0, 0, side, side));
        QCOMPARE(prevalent.width(), side);
        QCOMPARE(prevalent.boundingRect(), QRectF(0, 0, side, side));
        // The picture fills the square it announces.
        seat.setActive(true);
        const QRect drawn = drawnRect(painted(seat, side + 10));
        // Everything drawn stays inside the announced square and falls at most 4 px short of its
        // width.
        QVERIFY2(drawn.right() < side && drawn.bottom() < side, qPrintable(QDebug::toString(drawn)));
        QVERIFY2(drawn.width() >= side - 4, qPrintable(QDebug::toString(drawn)));
    }

    void cacheKeyFormat()
    {
        // The key holds the element name, the scale written as sixteen hex digits, and the seat;
        // scales 1.0 and 1.5 give different digits.
        QCOMPARE(WindIndicators::cacheKey("east", 1.0, 0), QStringLiteral("detailPainter:east:3ff0000000000000:0"));
        QCOMPARE(WindIndicators::cacheKey("glow", 1.5, 3), QStringLiteral("detailPainter:glow:3ff8000000000000:3"));
        // A ratio argument adds "@" and the ratio; the rows without one have no suffix.
        QCOMPARE(
            WindIndicators::cacheKey("east", 1.0, 2, 2), QStringLiteral("detailPainter:east:3ff0000000000000:2@2"));
    }

    void markerPicturesCachedPerSeat()
    {
        WindView bottom(0);
        WindView right(1);
        const QString blank0 = WindIndicators::cacheKey("blank", 1.0, 0);
        const QString blank1 = WindIndicators::cacheKey("blank", 1.0, 1);
        QPixmap found;
        // init() cleared the cache, so nothing is there before the first paint.
        QVERIFY(!QPixmapCache::find(blank0, &found));
        // Painting seat 0 caches its blank background and its east letter under seat 0; no glow is
        // cached while the marker is inactive.
        painted(bottom);
        QVERIFY(QPixmapCache::find(blank0, &found));
        QVERIFY(QPixmapCache::find(WindIndicators::cacheKey("east", 1.0, 0), &found));
        // Seat 1's pictures stay absent until that seat is painted.
        QVERIFY(!QPixmapCache::find(blank1, &found));
        QVERIFY(!QPixmapCache::find(WindIndicators::cacheKey("glow", 1.0, 0), &found));
        painted(right);
        QVERIFY(QPixmapCache::find(blank1, &found));

        // The same element, scale and seat is drawn once: later requests get that pixmap back.
        const QTransform any = QTransform::fromScale(0.5, 0.5);
        // Whatever transform is passed, the picture comes back under the key for element, scale
        // and seat, and equal cacheKey() values show it is the same pixmap.
        const QPixmap first = WindIndicators::picture("east", 1.0, any, 0);
        QVERIFY(QPixmapCache::find(WindIndicators::cacheKey("east", 1.0, 0), &found));
        QCOMPARE(first.cacheKey(), found.cacheKey());
        QCOMPARE(WindIndicators::picture("east", 1.0, any, 0).cacheKey(), first.cacheKey());
        // The seat and the scale are both part of the key, so changing either gives a new pixmap.
        QVERIFY(WindIndicators::picture("east", 1.0, any, 1).cacheKey() != first.cacheKey());
        QVERIFY(WindIndicators::picture("east", 1.25, any, 0).cacheKey() != first.cacheKey());
    }

    void seatMarkersTurnWithTheSeat()
    {
        WindView bottom(0);
        // The seat 0 picture on a 62 px canvas is the upright reference.
        const QImage upright = painted(bottom, 62);
        QVERIFY(!drawnRect(upright).isEmpty());
        for (int seat = 1; seat < 4; ++seat) {
            WindView marker(seat);
            const QImage turned = painted(marker, 62);
            // Each seat turns a further -90 degrees; a square rotated by a quarter turn keeps its
            // 62 px size, so the images line up.
            const QImage expected = upright.transformed(QTransform().rotate(seat * -90.0));
            QVERIFY2(meanDifference(turned, expected) < 3, qPrintable(QStringLiteral("seat %1").arg(seat)));
            // The letter is not symmetric, so an unturned marker would differ.
            if (seat != 2)
                QVERIFY(meanDifference(turned, upright) > 3);
        }
    }

    void windLetterAndGlowChangeThePicture()
    {
        // A marker starts with east as its wind, as the tooltip check below also shows.
        WindView marker(0);
        const QImage east = painted(marker);
        marker.setWind(SOUTH);
        const QImage south = painted(marker);
        QVERIFY(meanDifference(east, south) > 1);
        marker.setActive(true);
        const QImage glowing = painted(marker);
        QVERIFY(meanDifference(south, glowing) > 1);
        marker.setActive(false);
        // Turning the glow off restores the south picture pixel for pixel.
        QCOMPARE(painted(marker), south);
    }

    void settersRepaintOnlyOnChange()
    {
        QGraphicsScene scene;
        auto* marker = new WindView(0);
        scene.addItem(marker);
        // The scene reports the areas it repaints through the changed signal, which the spy
        // records.
        QSignalSpy changed(&scene, &QGraphicsScene::changed);
        // The areas the scene repainted since the last call.
        const auto repainted = [&changed] {
            // The scene sends changed from the event loop, so events are processed before the spy
            // is read.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QList<QRectF> areas;
            for (const QList<QVariant>& signal : std::as_const(changed))
                areas += signal.at(0).value<QList<QRectF>>();
            changed.clear();
            return areas;
        };
        // The first call drains the changes from adding the item.
        repainted();

        marker->setActive(true);
        // One area: the marker's whole 62 x 62 bounds.
        QCOMPARE(repainted(), QList<QRectF> { QRectF(0, 0, 62, 62) });
        // Each of these repeats the current value: already active, wind already east, scale
        // already 1, so nothing is repainted.
        marker->setActive(true);
        marker->setWind(EAST);
        marker->setScale(1.0);
        QCOMPARE(repainted(), QList<QRectF> {});
        marker->setWind(NORTH);
        QCOMPARE(repainted(), QList<QRectF> { QRectF(0, 0, 62, 62) });
    }

    void toolTips()
    {
        WindView marker(2);
        // Seat 2 starts with east too; the starting wind does not follow the seat.
        QCOMPARE(marker.toolTip(), windText(EAST));
        marker.setWind(WEST);
        QCOMPARE(marker.toolTip(), QStringLiteral("West"));
        PrevalentWindView prevalent;
        QCOMPARE(prevalent.toolTip(), prevalentWindText(EAST));
        prevalent.setWind(SOUTH);
        QCOMPARE(prevalent.toolTip(), QStringLiteral("Prevalent wind: South"));
    }

    void prevalentMarkerFillsItsWidth_data()
    {
        QTest::addColumn<int>("wind");
        for (int w = 0; w < 4; ++w)
            QTest::addRow("wind %d", w) << w;
    }

    void prevalentMarkerFillsItsWidth()
    {
        QFETCH(int, wind);
        PrevalentWindView marker;
        marker.setWind(wind);
        const QRect drawn = drawnRect(painted(marker, 70));
        // The picture reaches within 1 px of the left edge and at least to x = 60 on the 70 px
        // canvas.
        QVERIFY2(drawn.left() <= 1 && drawn.right() >= 60, qPrintable(QDebug::toString(drawn)));
        // A null pixmap pointer only checks that the key for windElement(wind) is present.
        QVERIFY(QPixmapCache::find(WindIndicators::cacheKey(PrevalentWindView::windElement(wind), 1.0, 0), nullptr));
    }

    void sharpAtRatioTwo()
    {
        WindView marker(0);
        // The drawn area at ratio 1 is the reference for the ratio 2 check.
        const QRect plain = drawnRect(painted(marker, 80, 1));
        const QImage image = painted(marker, 80, 2);
        QPixmap sharp;
        QVERIFY(QPixmapCache::find(WindIndicators::cacheKey("blank", 1.0, 0, 2), &sharp));
        // 62 x 2 = 124 device pixels with ratio 2, so the picture still covers 62 logical pixels.
        QCOMPARE(sharp.size(), QSize(124, 124));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // Drawn over the same logical square as at ratio 1, with twice the pixels.
        const QRect drawn = drawnRect(image);
        // The ratio 1 area doubled into device pixels, compared with a 2 px tolerance on each
        // edge.
        const QRect doubled(plain.topLeft() * 2, plain.size() * 2);
        QVERIFY2(std::abs(drawn.left() - doubled.left()) <= 2 && std::abs(drawn.right() - doubled.right()) <= 2
                && std::abs(drawn.top() - doubled.top()) <= 2 && std::abs(drawn.bottom() - doubled.bottom()) <= 2,
            qPrintable(QDebug::toString(drawn) + " vs " + QDebug::toString(doubled)));
    }

    void markersInAScene()
    {
        auto* marker = new WindView(1);
        marker->setWind(NORTH);
        marker->setActive(true);
        QVERIFY(!renderInScene(marker, "wind-marker-right-north-active").isEmpty());
        // renderInScene() took the marker back out of its scene, so it must be deleted here.
        delete marker;
    }

    // In a view: the markers are drawn from pictures made for the screen's pixel ratio (run
    // once more with QT_SCALE_FACTOR=2).
    void markersInAView()
    {
        // The scene rect matches the view's 320 x 200 size, so scene and viewport logical
        // coordinates agree.
        QGraphicsScene scene(0, 0, 320, 200);
        scene.setBackgroundBrush(QColor(20, 90, 50));
        auto* seat = new WindView(0);
        seat->setWind(SOUTH);
        seat->setActive(true);
        seat->setPos(10, 10);
        scene.addItem(seat);
        auto* prevalent = new PrevalentWindView;
        prevalent->setWind(WEST);
        prevalent->setPos(90, 10);
        scene.addItem(prevalent);
        auto* sticks = new RiichiStickView(BOTTOM);
        sticks->setCount(2);
        sticks->setPos(300, 100);
        scene.addItem(sticks);
        auto* claim = new PlayerActionView(BOTTOM);
        claim->setPlacement(PlayerActionView::Centred);
        claim->showClaim(PONG, 0);
        claim->setPos(80, 150);
        scene.addItem(claim);

        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(320, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The viewport's ratio is 1 normally and 2 under QT_SCALE_FACTOR=2; the cache keys and
        // sizes below follow it.
        const qreal ratio = view.viewport()->devicePixelRatioF();
        const QString path = mjtest::grab(view.viewport(), QStringLiteral("markers-ratio-%1").arg(ratio));
        QVERIFY(!path.isEmpty());

        QPixmap picture;
        // The active seat marker must have been drawn from a glow picture made at this ratio.
        QVERIFY2(QPixmapCache::find(WindIndicators::cacheKey("glow", 1.0, 0, ratio), &picture),
            qPrintable(QStringLiteral("ratio %1").arg(ratio)));
        // The pixmap has ceil(62 x ratio) device pixels a side.
        QCOMPARE(picture.size(), QSize(int(std::ceil(62 * ratio)), int(std::ceil(62 * ratio))));
        QVERIFY(QPixmapCache::find(WindIndicators::cacheKey("prevalentWest", 1.0, 0, ratio), &picture));

        // The grabbed picture has every device pixel; the marker's middle is not the table.
        const QImage grabbed(path);
        // The grab holds every device pixel: 320 x 200 times the ratio.
        QCOMPARE(grabbed.size(), QSize(int(320 * ratio), int(200 * ratio)));
        // The seat marker at (10, 10) with side 62 has its middle at (41, 41); the prevalent
        // marker at (90, 10) at (121, 41); the point (250, 107) lies in the first bottom-seat
        // stick, which runs left of x = 300 at y 100 to 115.
        QVERIFY(grabbed.pixelColor(QPoint(41 * ratio, 41 * ratio)) != QColor(20, 90, 50));
        QVERIFY(grabbed.pixelColor(QPoint(121 * ratio, 41 * ratio)) != QColor(20, 90, 50));
        QVERIFY(grabbed.pixelColor(QPoint(250 * ratio, 107 * ratio)) != QColor(20, 90, 50));
    }

    // ---- claim pictures ----

    void claimPicture_data()
    {
        // Each row gives a claim kind, a detail and a ruleset number, and the picture name
        // expected without folder or extension; an empty name means no picture.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("ruleset");
        QTest::addColumn<QString>("picture");
        QTest::addRow("chow classic") << 1 << 0 << 0 << "claim-chow";
        QTest::addRow("chow ema") << 1 << 0 << 2 << "claim-chii";
        QTest::addRow("pong japanese") << 2 << 0 << 3 << "claim-pon";
        QTest::addRow("pong hong kong") << 2 << 0 << 5 << "claim-pong";
        QTest::addRow("pong international") << 2 << 0 << 1 << "claim-pong";
        QTest::addRow("kong kansai") << 8 << 0 << 4 << "claim-kan";
        QTest::addRow("kong classic") << 8 << 0 << 0 << "claim-kong";
        QTest::addRow("ron classic") << 16 << 2 << 0 << "claim-ron";
        QTest::addRow("tsumo japanese") << 16 << 3 << 3 << "claim-tsumo";
        QTest::addRow("tsumo hong kong") << 16 << 3 << 5 << "claim-tsumo";
        QTest::addRow("mahjong other detail") << 16 << 0 << 3 << "claim-mahjong-game-view";
        QTest::addRow("riichi") << 128 << 0 << 3 << "claim-riichi";
        QTest::addRow("pong to kong") << 4 << 0 << 3 << "";
        QTest::addRow("pair") << 32 << 0 << 0 << "";
        QTest::addRow("nothing") << 0 << 0 << 0 << "";
        // A number outside the rulesets is no riichi table, and asking does not throw.
        QTest::addRow("pong unknown ruleset") << 2 << 0 << 9 << "claim-pong";
        QTest::addRow("pong negative ruleset") << 2 << 0 << -1 << "claim-pong";
    }

    void claimPicture()
    {
        QFETCH(int, kind);
        QFETCH(int, detail);
        QFETCH(int, ruleset);
        QFETCH(QString, picture);
        // The full name is "textimages:" plus the picture plus ".png", or empty when there is
        // none.
        const QString file = picture.isEmpty() ? QString() : QStringLiteral("textimages:%1.png").arg(picture);
        QCOMPARE(PlayerActionView::pictureFor(kind, detail, static_cast<Ruleset>(ruleset)), file);

        PlayerActionView view(BOTTOM);
        // setRuleset() takes the plain int, which pictureFor() above gets cast to Ruleset.
        view.setRuleset(ruleset);
        view.showClaim(kind, detail);
        QCOMPARE(view.pictureName(), file);
        QCOMPARE(view.claimKind(), kind);
        QCOMPARE(view.claimDetail(), detail);
        // With no picture the pixmap is null, but the kind and detail are still recorded above.
        if (file.isEmpty()) {
            QVERIFY(view.pixmap().isNull());
        } else {
            QVERIFY2(!view.pixmap().isNull(), qPrintable(file));
            // The pixmap shown must equal the file's contents once both are premultiplied.
            QCOMPARE(view.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), imageOf(file));
        }
    }

    void startsAsClassicTable()
    {
        PlayerActionView view(TOP);
        // A new view starts with the classic ruleset.
        QCOMPARE(view.gameType(), Ruleset::Classic);
        view.showClaim(PONG, 0);
        QCOMPARE(view.pictureName(), QStringLiteral("textimages:claim-pong.png"));
        // The ruleset alone shows nothing new; the next claim uses it.
        view.setGameType(Ruleset::JapaneseRiichi);
        QCOMPARE(view.pictureName(), QStringLiteral("textimages:claim-pong.png"));
        view.showClaim(PONG, 0);
        QCOMPARE(view.pictureName(), QStringLiteral("textimages:claim-pon.png"));
    }

    void claimPlacement_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<int>("placement");
        QTest::addColumn<double>("scale");
        // In pixmap widths w and heights h, before the factor 1.5 x scale.
        QTest::addColumn<QRectF>("rect");
        // Where the pixmap's top-left corner goes, in the same units.
        QTest::addColumn<QPointF>("corner");
        // For example, bottom anchored puts the picture left of the origin, from -1 picture width
        // to 0, with its top at 0.
        QTest::addRow("bottom anchored") << 0 << 0 << 1.0 << QRectF(-1, 0, 1, 1) << QPointF(-1, 0);
        QTest::addRow("right anchored") << 1 << 0 << 1.0 << QRectF(0, 0, 1, 1) << QPointF(0, 1);
        QTest::addRow("top anchored") << 2 << 0 << 1.0 << QRectF(0, -1, 1, 1) << QPointF(0, -1);
        QTest::addRow("left anchored") << 3 << 0 << 1.0 << QRectF(-1, -1, 1, 1) << QPointF(0, -1);
        QTest::addRow("bottom centred") << 0 << 1 << 1.0 << QRectF(-0.5, -0.5, 1, 1) << QPointF(-0.5, -0.5);
        QTest::addRow("right centred 2x") << 1 << 1 << 2.0 << QRectF(-0.5, -0.5, 1, 1) << QPointF(-0.5, 0.5);
        QTest::addRow("left centred") << 3 << 1 << 1.0 << QRectF(-0.5, -0.5, 1, 1) << QPointF(0.5, -0.5);
        QTest::addRow("top centred") << 2 << 1 << 0.5 << QRectF(-0.5, -0.5, 1, 1) << QPointF(-0.5, -0.5);
    }

    void claimPlacement()
    {
        QFETCH(int, seat);
        QFETCH(int, placement);
        QFETCH(double, scale);
        QFETCH(QRectF, rect);
        QFETCH(QPointF, corner);
        PlayerActionView view(seat);
        view.showClaim(RIICHI, 0);
        view.setPlacement(placement);
        view.setScale(scale);
        const QSize size = view.pixmap().size();
        QVERIFY(!size.isEmpty());
        // The picture is drawn at 1.5 times the item's scale.
        const qreal f = 1.5 * scale;
        // Sideways seats show the picture turned: its width runs along y.
        const bool sideways = seat == RIGHT || seat == LEFT;
        // For the right and left seats the rect's width comes from the pixmap's height and its
        // height from the pixmap's width.
        const qreal across = sideways ? size.height() : size.width();
        const qreal along = sideways ? size.width() : size.height();
        // Scales the row's unit rect: right anchored at scale 1 with a w x h pixmap gives (0, 0,
        // 1.5h, 1.5w).
        const QRectF expected(rect.x() * across * f, rect.y() * along * f, across * f, along * f);
        // The pixmap's own rect mapped through the view's transform gives where it lands in item
        // coordinates.
        const QRectF mapped = view.transform().mapRect(QRectF(QPointF(0, 0), QSizeF(size)));
        // Centred pictures move by whole pixels: odd sizes leave half a pixel.
        QVERIFY2(std::abs(mapped.x() - expected.x()) <= f && std::abs(mapped.y() - expected.y()) <= f
                && std::abs(mapped.width() - expected.width()) < 0.01
                && std::abs(mapped.height() - expected.height()) < 0.01,
            qPrintable(QDebug::toString(mapped) + " vs " + QDebug::toString(expected)));
        const QPointF origin = view.transform().map(QPointF(0, 0));
        // The corner shows how the picture is turned: right anchored expects the pixmap's top-left
        // at (0, 1.5w), the bottom-left of its rect.
        const QPointF expectedOrigin(corner.x() * across * f, corner.y() * along * f);
        // The origin may be off by up to 1.5 pixmap pixels times the factor.
        QVERIFY2(QLineF(origin, expectedOrigin).length() <= 1.5 * f,
            qPrintable(QDebug::toString(origin) + " vs " + QDebug::toString(expectedOrigin)));
    }

    void retranslateLooksThePictureUpAgain()
    {
        PlayerActionView view(LEFT);
        // Left seat, centred, with the Japanese ruleset, whose chow picture is claim-chii.
        view.setPlacement(PlayerActionView::Centred);
        view.setGameType(Ruleset::JapaneseRiichi);
        view.showClaim(CHOW, 0);
        const QImage english = view.pixmap().toImage();
        QCOMPARE(english.convertToFormat(QImage::Format_ARGB32_Premultiplied), imageOf("textimages:claim-chii.png"));
        // From here the Japanese folder is searched before the common one for the same file name.
        useTextImages(QStringLiteral("ja"));
        const QImage japanese = imageOf("textimages:claim-chii.png");
        QVERIFY2(japanese != english.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            "the Japanese picture differs from the common one");
        // retranslate() looks the same picture name up again under the new search paths and keeps
        // the claim.
        view.retranslate();
        QCOMPARE(view.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), japanese);
        QCOMPARE(view.claimKind(), int(CHOW));
        // Restores the common folder alone so later tests see the common pictures.
        useTextImages();
    }

    void claimInAScene()
    {
        // Drawn and saved as an artefact; the file path is checked, not the pixels.
        auto* view = new PlayerActionView(RIGHT);
        view->setPlacement(PlayerActionView::Centred);
        view->showClaim(MAHJONG, 3);
        QVERIFY(!renderInScene(view, "claim-right-tsumo").isEmpty());
        delete view;
    }

    // ---- riichi sticks ----

    void sticksAreReusedAndHidden()
    {
        // With a count of 0 no stick item exists yet.
        RiichiStickView view(BOTTOM);
        QCOMPARE(view.count(), 0);
        QVERIFY(view.sticks().empty());
        view.setCount(2);
        QCOMPARE(view.sticks().size(), std::size_t(2));
        const auto first = view.sticks();
        // Lowering the count hides the extra stick and keeps the same items.
        view.setCount(1);
        QCOMPARE(view.count(), 1);
        QCOMPARE(view.sticks(), first);
        QVERIFY(view.sticks()[0]->isVisible());
        QVERIFY(!view.sticks()[1]->isVisible());
        view.setCount(3);
        QCOMPARE(view.sticks().size(), std::size_t(3));
        // Raising the count reuses the existing items and adds only the new one.
        QCOMPARE(view.sticks()[1], first[1]);
        for (QGraphicsSvgItem* stick : view.sticks()) {
            QVERIFY(stick->isVisible());
            // Every stick is a child of the view and draws the "stick" element from the shared
            // renderer.
            QCOMPARE(stick->parentItem(), &view);
            QCOMPARE(stick->elementId(), QStringLiteral("stick"));
            QCOMPARE(stick->renderer(), &RiichiStickView::renderer());
        }
        // A negative count becomes 0: every stick is hidden and all three items are kept.
        view.setCount(-2);
        QCOMPARE(view.count(), 0);
        QCOMPARE(view.sticks().size(), std::size_t(3));
        for (QGraphicsSvgItem* stick : view.sticks())
            QVERIFY(!stick->isVisible());
    }

    void stickLayout_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<double>("scale");
        QTest::addRow("bottom") << 0 << 1.0;
        QTest::addRow("right") << 1 << 1.0;
        QTest::addRow("top") << 2 << 1.0;
        QTest::addRow("left") << 3 << 1.0;
        QTest::addRow("bottom 2x") << 0 << 2.0;
        QTest::addRow("left 0.75") << 3 << 0.75;
    }

    void stickLayout()
    {
        QFETCH(int, seat);
        QFETCH(double, scale);
        // The element's bounds are used only for the stick's aspect ratio.
        const QRectF element = RiichiStickView::renderer().boundsOnElement("stick");
        QVERIFY(element.height() > 0);
        // b is truncated: scale 0.75 gives 11.25, so b = 11; d is then b times the aspect ratio,
        // truncated too.
        const int b = int(15 * scale);
        const int d = int(b * element.width() / element.height());
        QVERIFY2(d > 2 * b, "a stick is long and thin");

        RiichiStickView view(seat);
        view.setScale(scale);
        view.setCount(2);
        for (int i = 0; i < 2; ++i) {
            // Before the seat's turn stick i spans x -d..0 and y i b..(i + 1) b; turned by
            // seat x -90 degrees that is, per seat:
            QRectF expected;
            switch (seat) {
            case 0:
                // Bottom seat, stick 1: x from -d to 0, y from 15 to 30 at scale 1.
                expected = QRectF(-d, i * b, d, b);
                break;
            case 1:
                expected = QRectF(i * b, 0, b, d);
                break;
            case 2:
                expected = QRectF(0, -(i + 1) * b, d, b);
                break;
            case 3:
                expected = QRectF(-(i + 1) * b, -d, b, d);
                break;
            }
            // Stick i's bounds mapped into the view's coordinates, where the seat's turn is
            // applied.
            const QRectF actual
                = view.mapRectFromItem(view.sticks()[std::size_t(i)], view.sticks()[std::size_t(i)]->boundingRect());
            // The drawn length is the untruncated one: within a pixel of d.
            QVERIFY2(std::abs(actual.left() - expected.left()) <= 1 && std::abs(actual.top() - expected.top()) <= 1
                    && std::abs(actual.right() - expected.right()) <= 1
                    && std::abs(actual.bottom() - expected.bottom()) <= 1,
                qPrintable(QStringLiteral("stick %1: ").arg(i) + QDebug::toString(actual) + " vs "
                    + QDebug::toString(expected)));
        }
    }

    void stickScaleRelaysOut()
    {
        RiichiStickView view(BOTTOM);
        view.setCount(2);
        // Measured at the starting scale; setting the same scale again must leave stick 1 where it
        // was.
        const QRectF before = view.mapRectFromItem(view.sticks()[1], view.sticks()[1]->boundingRect());
        view.setScale(1.0);
        QCOMPARE(view.mapRectFromItem(view.sticks()[1], view.sticks()[1]->boundingRect()), before);
        view.setScale(2.0);
        const QRectF after = view.mapRectFromItem(view.sticks()[1], view.sticks()[1]->boundingRect());
        // At scale 2, b = 30, so stick 1 starts at y = 30, is 30 high, and ends at x = 0.
        QCOMPARE(after.top(), 30.0);
        QVERIFY(std::abs(after.height() - 30) < 0.01);
        QVERIFY(std::abs(after.right()) <= 1);
    }

    void sticksInAScene()
    {
        auto* view = new RiichiStickView(LEFT);
        view->setCount(3);
        const QImage image(renderInScene(view, "sticks-left-3"));
        QVERIFY(!image.isNull());
        const QColor table(20, 90, 50);
        // The left seat's sticks stand upright side by side, 15 px apart, left of x = 0.
        QCOMPARE(image.width(), 45 + 8);
        for (int k = 0; k < 3; ++k) {
            // Stick k spans x from -15(k + 1) to -15k; the image's left edge is 49 px left of x =
            // 0, so its middle falls near 41 - 15k, at half the image height.
            const QPoint centre(4 + 45 - 15 * k - 8, image.height() / 2);
            QVERIFY2(image.pixelColor(centre) != table, qPrintable(QStringLiteral("stick %1").arg(k)));
        }
        // renderInScene() took the sticks back out of the scene, so they are deleted here.
        delete view;
    }
};

MJ_TEST_MAIN(TestSceneMarkers)
#include "tst_scene_markers.moc"
