// Shadowed groups, the scene's one shadow fill and its clicks outside the own hand.
#include "PainterFixture.h"
#include "app/Identity.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GraphicsNode.h"
#include "scene/ShadowedGroup.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TileView.h"
#include "support/TestEnv.h"

#include <QBackingStore>
#include <QDir>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace painterfixture;

namespace {

// A footprint turning the way the tile sets' outlines turn (left side downwards).
QPolygonF square(double x, double y, double side)
{
    return QPolygonF({ QPointF(x, y), QPointF(x, y + side), QPointF(x + side, y + side), QPointF(x + side, y) });
}

// An item that draws nothing and carries a shadow, as a tile item does.
class ShadowCarrier : public QGraphicsItem {
public:
    explicit ShadowCarrier(const ShadowGeometry& shadow, QGraphicsItem* parent = nullptr)
        : QGraphicsItem(parent)
    {
        setData(Shadows::GeometrySlot, QVariant::fromValue(shadow));
    }
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override { }
};

ShadowGeometry geometry(const QPolygonF& outline, int height, int base = 0)
{
    ShadowGeometry shadow;
    shadow.outline = outline;
    shadow.height = height;
    shadow.base = base;
    return shadow;
}

QPolygonF pointsOf(const QPainterPath& path)
{
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    return polygons.isEmpty() ? QPolygonF() : polygons.first();
}

// Compared to a small tolerance: the numbers are worked by hand.
bool samePoints(const QPolygonF& actual, const QPolygonF& expected)
{
    if (actual.size() != expected.size()) {
        qWarning() << "points" << actual << "expected" << expected;
        return false;
    }
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (QLineF(actual[i], expected[i]).length() > 1e-9) {
            qWarning() << "point" << i << actual[i] << "expected" << expected[i] << "in" << actual;
            return false;
        }
    }
    return true;
}

// A tile of the own hand: a press on it is reported the way the hand reports it.
class HandTile : public QGraphicsRectItem {
public:
    HandTile(GameGraphicsScene* scene, const QRectF& rect)
        : QGraphicsRectItem(rect)
        , m_scene(scene)
    {
        setBrush(Qt::blue);
    }
    int presses = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        ++presses;
        m_scene->onTileClick();
        event->accept();
    }

private:
    GameGraphicsScene* m_scene;
};

// Any other item that takes presses (a discard, a wall stack).
class OtherTile : public QGraphicsRectItem {
public:
    explicit OtherTile(const QRectF& rect)
        : QGraphicsRectItem(rect)
    {
        setBrush(Qt::green);
    }
    int presses = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

const QColor white(255, 255, 255);
// White under one fill of black at alpha 48.
const QColor shadowed(207, 207, 207);

QColor pixel(const QImage& image, QPointF p)
{
    return image.pixelColor(p.toPoint());
}

// A white table of 200 by 100.
void setUpWhiteTable(GameGraphicsScene& scene)
{
    scene.setSceneRect(0, 0, 200, 100);
    scene.setBackgroundBrush(white);
}

// A group in the scene with one tile of the footprint and height, lit from the scene point.
ShadowedGroup* litGroup(QGraphicsScene& scene, const QPolygonF& footprint, int height, QPointF light)
{
    auto* group = new ShadowedGroup;
    scene.addItem(group);
    new ShadowCarrier(geometry(footprint, height), group);
    group->setLightPosition(light);
    return group;
}

// Shows the view at the given size with the scene filling it: no frame, no scroll bars.
[[nodiscard]] bool showBare(QGraphicsView& view, QSize size)
{
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(size);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

}

class TestShadowedGroup : public QObject {
    Q_OBJECT

private slots:
    void projectedOutline_data()
    {
        QTest::addColumn<QPolygonF>("outline");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("base");
        QTest::addColumn<QPointF>("light");
        QTest::addColumn<QPolygonF>("expected");

        const QPolygonF sq = square(0, 0, 10);
        {
            // Light over the centre: every edge faces away, the shadow is the raised top pushed
            // out by 5 / 145 of each corner's distance from the light.
            const double t = 5.0 / 145.0;
            // The path starts at the last point: the first edge visited runs from it.
            QPolygonF top;
            for (const QPointF& v : { sq[3], sq[0], sq[1], sq[2] })
                top << v + (v - QPointF(5, 5)) * t;
            QTest::addRow("light above the centre") << sq << 5 << 0 << QPointF(5, 5) << top;
            // The repeated last point of a closed outline is ignored.
            QPolygonF closed = sq;
            closed << sq.first();
            QTest::addRow("closed outline") << closed << 5 << 0 << QPointF(5, 5) << top;
        }
        {
            // Light far to the left: the lit left side stays on its foot, the rest is the top.
            const QPointF light(-100, 5);
            const double t = 5.0 / 145.0;
            const auto top = [&](QPointF v) { return v + (v - light) * t; };
            const QPolygonF expected({ top(QPointF(10, 0)), top(QPointF(0, 0)), QPointF(0, 0), QPointF(0, 10),
                top(QPointF(0, 10)), top(QPointF(10, 10)) });
            QTest::addRow("light to the left") << sq << 5 << 0 << light << expected;
        }
        {
            // A lifted hand tile: its feet sit at height 2.
            const QPointF light(5, -200);
            const double t = 12.0 / 138.0;
            const double u = 2.0 / 148.0;
            const auto top = [&](QPointF v) { return v + (v - light) * t; };
            const auto foot = [&](QPointF v) { return v + (v - light) * u; };
            // Top edge (10,0)->(0,0) faces the light; the others face away.
            const QPolygonF expected({ top(QPointF(10, 0)), foot(QPointF(10, 0)), foot(QPointF(0, 0)),
                top(QPointF(0, 0)), top(QPointF(0, 10)), top(QPointF(10, 10)) });
            QTest::addRow("lifted, light above") << sq << 10 << 2 << light << expected;
        }
        QTest::addRow("two points") << QPolygonF({ QPointF(0, 0), QPointF(5, 5) }) << 5 << 0 << QPointF()
                                    << QPolygonF();
        QTest::addRow("closed triangle of two points")
            << QPolygonF({ QPointF(0, 0), QPointF(5, 5), QPointF(0, 0) }) << 5 << 0 << QPointF() << QPolygonF();
        QTest::addRow("empty") << QPolygonF() << 5 << 0 << QPointF() << QPolygonF();
    }

    void projectedOutline()
    {
        QFETCH(QPolygonF, outline);
        QFETCH(int, height);
        QFETCH(int, base);
        QFETCH(QPointF, light);
        QFETCH(QPolygonF, expected);

        const QPainterPath path = Shadows::projectedPath(outline, height, base, light);
        if (expected.isEmpty()) {
            QVERIFY(path.isEmpty());
            return;
        }
        QPolygonF points = pointsOf(path);
        // The closed subpath repeats its first point.
        QVERIFY(points.size() > 1);
        QCOMPARE(points.last(), points.first());
        points.removeLast();
        QVERIFY(samePoints(points, expected));
        QCOMPARE(Shadows::projectedPath(geometry(outline, height, base), light), path);
    }

    void shadowsTurnOneWay()
    {
        const QPolygonF sq = square(0, 0, 10);
        QVERIFY(Shadows::signedArea(sq) < 0);
        QPolygonF reversed(sq.rbegin(), sq.rend());
        QVERIFY(Shadows::signedArea(reversed) > 0);
        for (const QPointF light : { QPointF(5, 5), QPointF(-100, 5), QPointF(40, 40) }) {
            const QPolygonF natural = pointsOf(Shadows::projectedPath(sq, 5, 0, light));
            const QPolygonF fromReversed = pointsOf(Shadows::projectedPath(reversed, 5, 0, light));
            QVERIFY(Shadows::signedArea(natural) < 0);
            QVERIFY(Shadows::signedArea(fromReversed) < 0);
            // The same region either way.
            QCOMPARE(fromReversed.boundingRect(), natural.boundingRect());
            QCOMPARE(std::abs(Shadows::signedArea(fromReversed)), std::abs(Shadows::signedArea(natural)));
        }
    }

    void groupCollectsVisibleShadows()
    {
        ShadowedGroup group;
        QCOMPARE(group.boundingRect(), QRectF());
        QVERIFY(group.shadowShape().isEmpty());
        QCOMPARE(group.data(Shadows::ShapeSlot).metaType(), QMetaType::fromType<QPainterPath>());

        // No shadowed descendants: empty shape, null bounds.
        auto* plain = new QGraphicsRectItem(0, 0, 20, 20, &group);
        group.updateGeometry();
        QVERIFY(group.shadowShape().isEmpty());
        QVERIFY(group.boundingRect().isNull());

        // A tile directly in the group, placed at (100, 0).
        auto* tile = new ShadowCarrier(geometry(square(0, 0, 10), 5), &group);
        tile->setPos(100, 0);
        // A meld without shadow data: its tiles are found below it, with its transform.
        auto* meld = new GraphicsNode(&group);
        meld->setPos(0, 50);
        meld->setTransform(QTransform::fromScale(2, 2));
        auto* meldTile = new ShadowCarrier(geometry(square(0, 0, 10), 5), meld);
        meldTile->setPos(5, 0);
        // A shadow carrier is not descended into.
        new ShadowCarrier(geometry(square(500, 500, 10), 5), tile);
        // Invisible tiles cast nothing.
        auto* hidden = new ShadowCarrier(geometry(square(0, 0, 10), 5), &group);
        hidden->setPos(-300, 0);
        hidden->setVisible(false);
        Q_UNUSED(plain);

        // Light far away straight above the group's origin, base 0: shadows almost the footprints.
        group.setLightPosition(QPointF(105, 5));
        const QPainterPath shape = group.shadowShape();
        const QList<QPolygonF> parts = shape.toSubpathPolygons();
        QCOMPARE(parts.size(), 2);
        const QPainterPath first = Shadows::projectedPath(square(100, 0, 10), 5, 0, QPointF(105, 5));
        const QPolygonF meldOutline
            = QTransform::fromScale(2, 2).translate(5, 0).map(square(0, 0, 10)).translated(0, 50);
        const QPainterPath second = Shadows::projectedPath(meldOutline, 5, 0, QPointF(105, 5));
        QVERIFY(samePoints(parts[0], pointsOf(first)));
        QVERIFY(samePoints(parts[1], pointsOf(second)));
        QCOMPARE(group.boundingRect(), shape.boundingRect());
        QCOMPARE(group.shadowBounds(), shape.boundingRect());
        QVERIFY(group.boundingRect().contains(QPointF(12, 60)));
        QVERIFY(!group.boundingRect().contains(QPointF(-295, 5)));

        // Moving a tile without an update leaves the old shadow; the update takes it in.
        tile->setPos(200, 0);
        QCOMPARE(group.shadowShape(), shape);
        group.updateGeometry();
        QVERIFY(group.boundingRect().right() > 209);

        // The same light again changes nothing; another light rebuilds.
        const QPainterPath moved = group.shadowShape();
        group.setLightPosition(QPointF(105, 5));
        QCOMPARE(group.shadowShape(), moved);
        group.setLightPosition(QPointF(-1000, 5));
        QVERIFY(group.shadowShape() != moved);
    }

    void lightIsInSceneCoordinates()
    {
        QGraphicsScene scene;
        auto* group = new ShadowedGroup;
        scene.addItem(group);
        group->setPos(40, 30);
        new ShadowCarrier(geometry(square(0, 0, 10), 5), group);
        // Scene point (45, 35) is the footprint's centre in the group.
        group->setLightPosition(QPointF(45, 35));
        QVERIFY(samePoints(
            pointsOf(group->shadowShape()), pointsOf(Shadows::projectedPath(square(0, 0, 10), 5, 0, QPointF(5, 5)))));
        QCOMPARE(group->lightPosition(), QPointF(45, 35));
    }

    void tileItemsOfFixtureArt()
    {
        registerResourceBundles();
        setupSearchPaths({});
        const Art art(QDir::tempPath() + QStringLiteral("/group-art"));
        TileGraphics::Options options;
        options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = 1;
        options.render = [&art](const TileSources&, const TileScale& scale, qreal ratio) {
            return art.render(art.svg(), scale, ratio);
        };
        TileGraphics graphics(options);
        const mj::Installation<TileGraphics> installed(&graphics);
        graphics.scaledPainter().setImages(art.render(art.svg()));

        ShadowedGroup group;
        auto* face = new TileView(0, 0, 5);
        face->setParentItem(&group);
        auto* empty = new TileView(0, 8, 5);
        empty->setParentItem(&group);
        empty->setPos(300, 0);
        group.setLightPosition(QPointF(1, 1));
        const ShadowGeometry shadow = graphics.scaledPainter().images()->shadow(0, 0);
        QVERIFY(!shadow.outline.isEmpty());
        // The kind-8 tile adds nothing: the shape is the face-up tile's alone.
        QCOMPARE(group.shadowShape(), Shadows::projectedPath(shadow, QPointF(1, 1)));
        QVERIFY(group.boundingRect().right() < 300);
    }

    void overlappingShadowsDarkenOnce_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<bool>("throughView");
        QTest::addRow("same turn, scene render") << false << false;
        QTest::addRow("mirrored group, scene render") << true << false;
        QTest::addRow("mirrored group, view") << true << true;
    }

    void overlappingShadowsDarkenOnce()
    {
        QFETCH(bool, mirrored);
        QFETCH(bool, throughView);

        GameGraphicsScene scene;
        setUpWhiteTable(scene);
        // Two groups whose shadows overlap on x 60-100, and two tiles of one group overlapping.
        auto* left = new ShadowedGroup;
        scene.addItem(left);
        new ShadowCarrier(geometry(square(20, 20, 80), 5), left);
        auto* right = new ShadowedGroup;
        scene.addItem(right);
        if (mirrored) {
            // A mirror turns the outline the other way round; the fill must not cut a hole.
            right->setPos(200, 0);
            right->setTransform(QTransform::fromScale(-1, 1));
            new ShadowCarrier(geometry(square(40, 20, 80), 5), right);
            new ShadowCarrier(geometry(square(30, 30, 20), 5), right);
        } else {
            new ShadowCarrier(geometry(square(60, 20, 80), 5), right);
            new ShadowCarrier(geometry(square(150, 30, 20), 5), right);
        }
        // Lights far above each group's middle keep the shadows near their footprints.
        left->setLightPosition(QPointF(60, 60));
        right->setLightPosition(QPointF(100, 60));

        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (throughView) {
            QGraphicsView view(&scene);
            QVERIFY(showBare(view, QSize(200, 100)));
            image = view.viewport()->grab().toImage();
        } else {
            QPainter painter(&image);
            scene.render(&painter, QRectF(0, 0, 200, 100), QRectF(0, 0, 200, 100));
        }
        const QString artefacts
            = qEnvironmentVariable("MJ_BINARY_DIR") + QStringLiteral("/test-artefacts/tst_shadowed_group");
        QDir().mkpath(artefacts);
        image.save(artefacts + QStringLiteral("/overlap-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));

        QCOMPARE(pixel(image, QPointF(5, 5)), white);
        QCOMPARE(pixel(image, QPointF(40, 60)), shadowed);
        QCOMPARE(pixel(image, QPointF(80, 60)), shadowed);
        QCOMPARE(pixel(image, QPointF(120, 60)), shadowed);
        QCOMPARE(pixel(image, QPointF(160, 40)), shadowed);
        QCOMPARE(pixel(image, QPointF(195, 95)), white);
    }

    // Smoothing a shadow's slanted edges pays at ratio 1; at ratio 2 its steps are a quarter of
    // a logical pixel and the fill leaves them plain, every pixel shadowed or not.
    void shadowEdgesSmoothedOnlyBelowRatioTwo_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("smoothed");
        QTest::addRow("ratio 1") << 1.0 << true;
        QTest::addRow("ratio 1.5") << 1.5 << true;
        QTest::addRow("ratio 2") << 2.0 << false;
        QTest::addRow("ratio 3") << 3.0 << false;
    }

    void shadowEdgesSmoothedOnlyBelowRatioTwo()
    {
        QFETCH(qreal, ratio);
        QFETCH(bool, smoothed);

        GameGraphicsScene scene;
        setUpWhiteTable(scene);
        // A light off to the side slants the shadow's far edges.
        litGroup(scene, square(60, 20, 40), 10, QPointF(20, 10));

        QImage image(QSize(200, 100) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(0, 0, 200, 100), QRectF(0, 0, 200, 100));
        painter.end();

        int shadowedPixels = 0;
        int between = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == shadowed)
                    ++shadowedPixels;
                else if (c != white)
                    ++between;
            }
        }
        QVERIFY(shadowedPixels > 0);
        QCOMPARE(between > 0, smoothed);
    }

    // What a shown view has on screen after each kind of change is the scene's own render of
    // the changed table: the view repaints where a shadow was and where it now falls, though
    // the groups paint nothing themselves.
    void shownViewFollowsShadowChanges_data()
    {
        QTest::addColumn<int>("change");
        QTest::addRow("tile re-posed") << 0;
        QTest::addRow("group moved") << 1;
        QTest::addRow("parent hidden") << 2;
        QTest::addRow("group deleted") << 3;
        QTest::addRow("group added") << 4;
        QTest::addRow("light moved") << 5;
        QTest::addRow("shadow off the bottom edge, both groups moved") << 6;
    }

    void shownViewFollowsShadowChanges()
    {
        QFETCH(int, change);

        GameGraphicsScene scene;
        setUpWhiteTable(scene);
        ShadowedGroup* left = litGroup(scene, square(20, 20, 40), 5, QPointF(40, 40));
        // The right group stands under a plain node, as the table's groups may.
        auto* node = new GraphicsNode;
        scene.addItem(node);
        auto* right = new ShadowedGroup(node);
        auto* carrier = new ShadowCarrier(geometry(square(110, 20, 40), 5), right);
        right->setLightPosition(QPointF(130, 40));

        QGraphicsView view(&scene);
        view.setCacheMode(QGraphicsView::CacheNone);
        view.setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        QVERIFY(showBare(view, QSize(200, 100)));
        // The window's own pixels, at its pixel ratio.
        const auto onScreen = [&view] {
            QCoreApplication::processEvents();
            const QPaintDevice* device = view.backingStore()->paintDevice();
            if (device->devType() != QInternal::Image)
                return QImage();
            // A deep copy: the window keeps painting into its own.
            return static_cast<const QImage*>(device)->copy().convertToFormat(QImage::Format_RGB32);
        };
        QTRY_VERIFY(!onScreen().isNull());
        const QImage before = onScreen();
        const qreal ratio = view.devicePixelRatioF();

        switch (change) {
        case 0:
            carrier->setData(Shadows::GeometrySlot, QVariant::fromValue(geometry(square(130, 50, 40), 5)));
            right->updateGeometry();
            break;
        case 1:
            right->setPos(0, 30);
            break;
        case 2:
            node->hide();
            break;
        case 3:
            delete right;
            break;
        case 4:
            litGroup(scene, square(70, 60, 30), 5, QPointF(85, 75));
            break;
        case 5:
            left->setLightPosition(QPointF(0, 0));
            break;
        case 6: {
            // A shadow reaching past the bottom edge leaves it while the other group moves: the
            // view repaints several rectangles, one of them along the edge's last row.
            right->setPos(0, 50);
            QTRY_VERIFY(onScreen() != before);
            QCOMPARE(onScreen().pixelColor(QPoint(130, 99) * ratio), shadowed);
            right->setPos(0, 0);
            left->setPos(0, 10);
            break;
        }
        }

        QImage rendered(QSize(200, 100) * ratio, QImage::Format_RGB32);
        rendered.setDevicePixelRatio(ratio);
        rendered.fill(Qt::black);
        QPainter painter(&rendered);
        scene.render(&painter, QRectF(0, 0, 200, 100), QRectF(0, 0, 200, 100));
        painter.end();
        // The change shows at all.
        QVERIFY(rendered != before);
        QTRY_COMPARE(onScreen(), rendered);
    }

    void pressesOutsideTheHand()
    {
        GameGraphicsScene scene;
        scene.setSceneRect(0, 0, 300, 200);
        auto* hand = new HandTile(&scene, QRectF(10, 10, 40, 60));
        scene.addItem(hand);
        auto* discard = new OtherTile(QRectF(100, 10, 40, 60));
        scene.addItem(discard);
        // A group lies over the table but takes no press.
        litGroup(scene, square(0, 0, 300), 5, QPointF(150, 100));

        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy outside(&scene, &GameGraphicsScene::clickedOutsideHand);

        const auto pressAt = [&](QPointF scenePoint) {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(scenePoint));
        };
        pressAt(QPointF(30, 40));
        QCOMPARE(hand->presses, 1);
        QCOMPARE(outside.count(), 0);

        pressAt(QPointF(120, 40));
        QCOMPARE(discard->presses, 1);
        QCOMPARE(outside.count(), 1);

        pressAt(QPointF(250, 150));
        QCOMPARE(outside.count(), 2);

        // The flag is cleared for every press: a hand press after outside presses is still silent.
        pressAt(QPointF(20, 20));
        QCOMPARE(hand->presses, 2);
        QCOMPARE(outside.count(), 2);
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.mapFromScene(QPointF(250, 20)));
        QCOMPARE(outside.count(), 3);
    }
};

MJ_TEST_MAIN(TestShadowedGroup)
#include "tst_shadowed_group.moc"
