// Hidden hands on fixture art: the offsets and z-order per seat, the 14-tile limit, and the key
// frames of the hand as a source and a target.
#include "HandArtFixture.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HiddenHandView.h"
#include "scene/TileAnimation.h"
#include "support/TestEnv.h"

using handfixture::Graphics;

// Tests hidden hands, which show only a count of concealed tiles (kind 4) and no codes.
class TestHiddenHandView : public QObject {
    Q_OBJECT

private slots:
    // Builds the art once for the run, as in the own-hand test.
    void initTestCase() { QVERIFY(!tileart::make(QDir::tempPath() + "/hand-art").svgBackground.isEmpty()); }

    // Offset of tile i: x = xw hw + xr rw, y = yh hh + yr rh, with (hw, hh) the concealed
    // tile's size and (rw, rh) its picture's.
    void offsets_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("coefficients");
        QTest::addColumn<qreal>("z");
        // Seat 0 runs left from the origin: tile 5 has x = -6 hw.
        QTest::addRow("bottom 0") << 0 << 0 << QList<int> { -1, 0, 0, 0 } << 0.0;
        QTest::addRow("bottom 5") << 0 << 5 << QList<int> { -6, 0, 0, 0 } << 0.0;
        QTest::addRow("right 0") << 1 << 0 << QList<int> { 0, 0, 0, 0 } << 0.0;
        // Seat 1 runs down: tile 5 has y = 5 hh, and a z value equal to its index, so later tiles
        // are drawn over earlier ones.
        QTest::addRow("right 5") << 1 << 5 << QList<int> { 0, 0, 5, 0 } << 5.0;
        QTest::addRow("top 0") << 2 << 0 << QList<int> { 0, 0, 0, -1 } << 0.0;
        // Seat 2 runs right along a row that sits one picture height above the origin.
        QTest::addRow("top 5") << 2 << 5 << QList<int> { 5, 0, 0, -1 } << 0.0;
        QTest::addRow("left 0") << 3 << 0 << QList<int> { 0, -1, -1, 0 } << 0.0;
        // Seat 3 runs up, one picture width to the left, with z falling by one per tile.
        QTest::addRow("left 5") << 3 << 5 << QList<int> { 0, -1, -6, 0 } << -5.0;
    }

    void offsets()
    {
        QFETCH(int, orientation);
        QFETCH(int, index);
        QFETCH(QList<int>, coefficients);
        QFETCH(qreal, z);
        Graphics g;
        // Sizes are read for the hand's own orientation, because the concealed tile's size differs
        // per seat.
        const TileSize size = g.scaled().tileSize(orientation, 4);
        const QRectF place = g.scaled().imageRect(orientation, 4);
        QVERIFY(size.width > 0 && size.height > 0);
        const QPointF expected(coefficients[0] * size.width + coefficients[1] * place.width(),
            coefficients[2] * size.height + coefficients[3] * place.height());

        GameGraphicsScene scene;
        auto* hand = new HiddenHandView(orientation);
        scene.addItem(hand);
        hand->setPos(120, 80);
        hand->setTileCount(13);
        QCOMPARE(hand->tileOffset(index), expected);
        // The scene position is the hand's position, (120, 80), plus the offset.
        QCOMPARE(hand->tileScenePos(index), QPointF(120, 80) + expected);
        const TileView* item = hand->tileItem(index);
        QCOMPARE(item->pos(), expected);
        QCOMPARE(item->zValue(), z);
        QCOMPARE(hand->tileZValue(index), z);
        QCOMPARE(item->kind(), 4);
        QCOMPARE(item->orientation(), orientation);
    }

    void tileCountWithinFourteen()
    {
        Graphics g;
        HiddenHandView hand(1);
        hand.setTileCount(13);
        QCOMPARE(hand.tileCount(), 13);
        const TileView* first = hand.tileItem(0);
        // Counts above 14 or below zero are refused with a warning and the current count is kept.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no room for 15 tiles"));
        hand.setTileCount(15);
        QCOMPARE(hand.tileCount(), 13);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no room for -1 tiles"));
        hand.setTileCount(-1);
        QCOMPARE(hand.tileCount(), 13);
        hand.setTileCount(14);
        QCOMPARE(hand.tileCount(), 14);
        // Growing or shrinking the count reuses the existing items; indices past the count give
        // nullptr.
        QCOMPARE(hand.tileItem(0), first);
        hand.setTileCount(4);
        QCOMPARE(hand.tileCount(), 4);
        QCOMPARE(hand.tileItem(0), first);
        QCOMPARE(hand.tileItem(4), nullptr);
        QVERIFY(!hand.shadowBounds().isNull());
        hand.setTileCount(0);
        QCOMPARE(hand.tileCount(), 0);
        // With no tiles the group has no shadow bounds.
        QVERIFY(hand.shadowBounds().isNull());
    }

    void updateLayoutFollowsTheScale()
    {
        Graphics g;
        HiddenHandView hand(3);
        hand.setTileCount(5);
        // Swaps in images at double scale; the hand's layout changes only once updateLayout is
        // called.
        g.graphics->scaledPainter().setImages(
            std::make_unique<TileImages>(g.art.sources(true, true), TileScale { 2.0, 2.0, 2.0 }));
        hand.updateLayout();
        const int hh = g.scaled().tileSize(3, 4).height;
        // For seat 3 tile 4 sits at -5 hh in the new scale.
        QCOMPARE(hand.tileItem(4)->pos().y(), -5.0 * hh);
    }

    void sourceAndTargetFrames_data()
    {
        QTest::addColumn<int>("orientation");
        // Runs the same check for each of the four seats.
        for (int o = 0; o < 4; ++o)
            QTest::addRow("o%d", o) << o;
    }

    // Tiles leave from the end of the row, the last first, and arrive after it; the target's
    // frames are where the new tiles then stand.
    void sourceAndTargetFrames()
    {
        QFETCH(int, orientation);
        Graphics g;
        GameGraphicsScene scene;
        auto* hand = new HiddenHandView(orientation);
        scene.addItem(hand);
        hand->setPos(300, 250);
        hand->setTileCount(10);

        TileAnimationSource* source = hand->animationSource();
        // The three leaving frames are those of tiles 9, 8 and 7, the last first.
        const TileKeyFrames leaving = source->positions(3);
        QCOMPARE(leaving.size(), std::size_t(3));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(leaving[std::size_t(i)], hand->tileItem(9 - i)->keyFrame());
        // The vector form looks only at the number of entries, so three tile(-1) give the same
        // frames as the count 3.
        QCOMPARE(source->positions(tile_vector { tile(-1), tile(-1), tile(-1) }), leaving);
        source->take(3);
        QCOMPARE(hand->tileCount(), 7);
        // A take by vector removes as many tiles as it holds.
        source->take(tile_vector { tile(-1) });
        QCOMPARE(hand->tileCount(), 6);

        TileAnimationTarget* target = hand->animationTarget();
        const TileKeyFrames arriving = target->positions(4);
        // Four default tiles give the same frames as the count 4.
        QCOMPARE(target->positions(tile_vector(4)), arriving);
        target->put(4);
        QCOMPARE(hand->tileCount(), 10);
        QCOMPARE(arriving.size(), std::size_t(4));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(arriving[std::size_t(i)], hand->tileItem(6 + i)->keyFrame());
        target->put(tile_vector(2));
        QCOMPARE(hand->tileCount(), 12);
    }

    void noFramesForTilesThatAreNotThere()
    {
        Graphics g;
        HiddenHandView hand(0);
        hand.setTileCount(2);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("asked for 3 of 2 tiles"));
        // Asking for more tiles than the hand has warns and returns frames for the two that exist.
        QCOMPARE(hand.animationSource()->positions(3).size(), std::size_t(2));
        // Fourteen at most: a put beyond it is ignored, so it gets no frames either.
        QCOMPARE(hand.animationTarget()->positions(12).size(), std::size_t(12));
        QVERIFY(hand.animationTarget()->positions(13).empty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no room for 15 tiles"));
        // The put is refused with a warning, and the count stays 2.
        hand.animationTarget()->put(13);
        QCOMPARE(hand.tileCount(), 2);
    }

    // The deal's concealed tiles fly from one hidden hand to another face down.
    void concealedTilesMoveBetweenHands()
    {
        Graphics g;
        GameGraphicsScene scene;
        auto* from = new HiddenHandView(1);
        auto* to = new HiddenHandView(3);
        scene.addItem(from);
        scene.addItem(to);
        from->setPos(700, 100);
        to->setPos(100, 500);
        from->setTileCount(5);
        const TileKeyFrames start = from->animationSource()->positions(2);
        // The set moves 2 tiles from one hand's source to the other's target.
        TileAnimationSet set(&scene, from->animationSource(), to->animationTarget(), 300, 2);
        // Starting the set removes the tiles from the source hand at once.
        set.start(false);
        QCOMPARE(from->tileCount(), 3);
        QCOMPARE(set.movingTiles().size(), std::size_t(2));
        for (int i = 0; i < 2; ++i) {
            const TileView* moving = set.movingTiles()[std::size_t(i)]->item();
            QCOMPARE(moving->kind(), 1);
            // The moving items are kind 1 and start at the source frames, shifted by
            // TileAnimationSizes::half(1, 1).
            QCOMPARE(moving->pos(), start[std::size_t(i)].position + TileAnimationSizes::half(1, 1));
        }
        // Only finishing adds the tiles to the target hand.
        set.finish(false);
        QCOMPARE(to->tileCount(), 2);
    }
};

MJ_TEST_MAIN(TestHiddenHandView)
#include "tst_hidden_hand_view.moc"
