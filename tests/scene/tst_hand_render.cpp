// The own hand, four ponds and three hidden hands drawn with the bundled art at pixel ratios 1
// and 2, kept as pictures in the build folder and probed where the items put their tiles: faces,
// the turned riichi discard, the drawn tile set apart, a lifted tile and the shadows.
#include "app/Identity.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>

#include <memory>

namespace {

const QColor table(40, 110, 70);
const QSize sceneSize(900, 700);

tile_vector run(int n, int first)
{
    tile_vector tiles;
    for (int i = 0; i < n; ++i)
        tiles.push_back(tile(std::int8_t((first + 2 * i) % 34)));
    return tiles;
}

// The scene drawn at a ratio, in logical coordinates.
QImage render(QGraphicsScene& scene, qreal ratio)
{
    QImage image(sceneSize * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(sceneSize)), scene.sceneRect());
    painter.end();
    return image;
}

QColor at(const QImage& image, QPointF logical)
{
    const qreal r = image.devicePixelRatio();
    return image.pixelColor(int(logical.x() * r), int(logical.y() * r));
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The table under the one shadow fill.
QColor shadowed()
{
    const double keep = 1.0 - 48.0 / 255.0;
    return QColor(int(table.red() * keep + 0.5), int(table.green() * keep + 0.5), int(table.blue() * keep + 0.5));
}

}

class TestHandRender : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerResourceBundles();
        setupSearchPaths({});
    }

    void tableOfHands_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addRow("ratio 1") << 1.0;
        QTest::addRow("ratio 2") << 2.0;
    }

    void tableOfHands()
    {
        QFETCH(qreal, ratio);
        TileGraphics::Options options;
        options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = ratio;
        TileGraphics graphics(options);
        const mj::Installation<TileGraphics> installed(&graphics);
        const TileSources sources = TileGraphics::sources(0, 0);
        const TileScale scale { 0.75, 0.75, 1.0 };
        graphics.basePainter().setImages(std::make_unique<TileImages>(sources, TileScale {}, ratio));
        graphics.scaledPainter().setImages(std::make_unique<TileImages>(sources, scale, ratio));
        QVERIFY(graphics.scaledPainter().images()->tileSize(0, 0).width > 0);

        GameGraphicsScene scene;
        scene.setSceneRect(0, 0, sceneSize.width(), sceneSize.height());
        scene.setBackgroundBrush(table);
        const QPointF centre(450, 330);

        auto* hand = new HandView;
        scene.addItem(hand);
        hand->setPos(700, 600);
        hand->setTiles(run(14, 0));
        hand->clearHighlights();
        hand->highlightTile(tile(26));
        hand->setActive(true);

        const QPointF pondAt[4] = { { 360, 480 }, { 660, 400 }, { 540, 190 }, { 240, 260 } };
        const QPointF hiddenAt[4] = { {}, { 820, 120 }, { 260, 40 }, { 60, 560 } };
        DiscardView* ponds[4];
        for (int o = 0; o < 4; ++o) {
            ponds[o] = new DiscardView(o);
            scene.addItem(ponds[o]);
            ponds[o]->setPos(pondAt[o]);
            ponds[o]->setTiles(run(9, 3 * o + 1), 7);
            ponds[o]->setLightPosition(centre);
            if (o > 0) {
                auto* hidden = new HiddenHandView(o);
                scene.addItem(hidden);
                hidden->setPos(hiddenAt[o]);
                hidden->setTileCount(13);
                hidden->setLightPosition(centre);
            }
        }
        hand->setLightPosition(centre);

        // Lift the fourth tile as the mouse would.
        HandTile* lifted = hand->slot(3);
        const QRectF resting = lifted->sceneBoundingRect();
        QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
        scene.sendEvent(lifted, &enter);
        QCOMPARE(lifted->lift(), 5);

        const QImage image = render(scene, ratio);
        const QString path = QDir(mjtest::artefactDir())
                                 .absoluteFilePath(QStringLiteral("hands-and-ponds-ratio%1.png").arg(int(ratio)));
        QVERIFY2(image.save(path, "PNG"), qPrintable(path));

        // Every discard's face is drawn where the pond put it.
        for (int o = 0; o < 4; ++o) {
            for (TileView* item : ponds[o]->tileItems()) {
                const QRectF body = item->sceneBoundingRect();
                QVERIFY2(distance(at(image, body.center()), table) > 60,
                    qPrintable(QStringLiteral("seat %1 discard at %2,%3").arg(o).arg(body.x()).arg(body.y())));
            }
        }
        // The turned discard of the bottom pond lies across: wider than the upright ones, and the
        // discard after it starts where it ends.
        const auto bottom = ponds[0]->tileItems();
        const QRectF turned = bottom[7]->sceneBoundingRect();
        const QRectF upright = bottom[6]->sceneBoundingRect();
        QVERIFY(turned.width() > upright.width());
        QVERIFY(turned.height() < upright.height());
        QCOMPARE(bottom[8]->scenePos().x() - bottom[7]->scenePos().x(),
            qreal(graphics.scaledPainter().images()->tileSize(0, 2).width));
        QVERIFY(distance(at(image, QPointF(turned.right() - 3, turned.center().y())), table) > 60);

        // The drawn tile stands a quarter tile apart at the left end: table shows in the gap.
        const int w = graphics.scaledPainter().images()->tileSize(0, 3).width;
        const QRectF drawn = hand->slot(13)->sceneBoundingRect();
        const QRectF next = hand->slot(12)->sceneBoundingRect();
        QCOMPARE(next.left() - hand->slot(13)->scenePos().x(), qreal(w + w / 4));
        const QPointF gap(drawn.left() + w + w / 8.0, next.center().y());
        QVERIFY2(distance(at(image, gap), table) < 40 || distance(at(image, gap), shadowed()) < 40,
            qPrintable(at(image, gap).name()));
        QVERIFY(distance(at(image, drawn.center()), table) > 60);

        // The lifted tile's top stands 5 px above its neighbours'; where it stood at the bottom,
        // the table shows (under the tile's shadow at most).
        const qreal top = resting.top() + 2;
        QVERIFY(distance(at(image, QPointF(resting.center().x(), top - 5)), table) > 60);
        const QRectF neighbour = hand->slot(4)->sceneBoundingRect();
        const QColor aboveNeighbour = at(image, QPointF(neighbour.center().x(), top - 5));
        QVERIFY2(distance(aboveNeighbour, table) < 40 || distance(aboveNeighbour, shadowed()) < 40,
            qPrintable(aboveNeighbour.name()));

        // Shadows fall away from the light: below the hand the table darkens by one fill.
        const QPointF belowHand(
            hand->slot(7)->sceneBoundingRect().center().x(), hand->slot(7)->sceneBoundingRect().bottom() + 1.5);
        QVERIFY2(distance(at(image, belowHand), shadowed()) < 8, qPrintable(at(image, belowHand).name()));
        // Far from every item the table is bare.
        QVERIFY(distance(at(image, QPointF(850, 30)), table) < 4);
    }
};

MJ_TEST_MAIN(TestHandRender)
#include "tst_hand_render.moc"
