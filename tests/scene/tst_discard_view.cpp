// Discard ponds on fixture art, whose upright and turned tiles differ in both sides for every
// seat: the places of discards around a turned riichi discard, the row offset, the z-order, the
// pond sizes, the empty pond, and the key frames of the pond as a source and a target.
#include "HandArtFixture.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HandView.h"
#include "scene/TileAnimation.h"
#include "support/TestEnv.h"

#include <QGraphicsScene>
#include <QTimeLine>

using handfixture::Graphics;

namespace {

// Builds n consecutive tile codes from first, wrapping at 34, so run(13, 4) holds 4 to 16 and
// run(3, 33) holds 33, 0, 1; the tests read a discard's code back as (first + index) % 34.
tile_vector run(int n, int first = 0)
{
    tile_vector tiles;
    for (int i = 0; i < n; ++i)
        tiles.push_back(tile(std::int8_t((first + i) % 34)));
    return tiles;
}

// Upright (w, h) and turned (W, H) tile sizes of a seat.
struct Measures {
    int w, h, W, H;
};

// Kind 0 gives the upright size and kind 2 the turned one, the same kind numbers the tests read
// back from TileView::kind() for upright and turned discards.
Measures measures(const TileImages& images, int orientation)
{
    const TileSize upright = images.tileSize(orientation, 0);
    const TileSize turned = images.tileSize(orientation, 2);
    return { upright.width, upright.height, turned.width, turned.height };
}

}

class TestDiscardView : public QObject {
    Q_OBJECT

private slots:
    // Writes the fixture art into the temp folder before any test runs; an empty SVG background
    // means no art was made, and the whole case stops here.
    void initTestCase() { QVERIFY(!tileart::make(QDir::tempPath() + "/hand-art").svgBackground.isEmpty()); }

    // Thirteen discards with the ninth (index 8, row 1, column 2) turned. x = xw w + xW W and
    // y = yh h + yH H.
    void placesAroundTheTurnedDiscard_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("xw");
        QTest::addColumn<int>("xW");
        QTest::addColumn<int>("yh");
        QTest::addColumn<int>("yH");
        // Indexed by the orientation column, so data rows read like "bottom after (9)".
        const char* names[] = { "bottom", "right", "top", "left" };
        struct Row {
            int o, i, xw, xW, yh, yH;
            const char* what;
        };
        // Rows hold six discards, so index 8 is row 1, column 2. Bottom trace: index 9 follows two
        // upright discards and the turned one, so x = 2w + W and y = 0; index 3 sits at (3w, -h)
        // in row 0 and index 12 at (0, h) in row 2, so each row lies h below the one before.
        const Row rows[] = {
            { 0, 3, 3, 0, -1, 0, "earlier row" },
            { 0, 7, 1, 0, 0, 0, "before" },
            { 0, 8, 2, 0, 0, 0, "at" },
            { 0, 9, 2, 1, 0, 0, "after" },
            { 0, 11, 4, 1, 0, 0, "row end" },
            { 0, 12, 0, 0, 1, 0, "later row" },
            { 1, 3, -1, 0, -4, 0, "earlier row" },
            { 1, 7, 0, 0, -2, 0, "before" },
            { 1, 8, 0, 0, -2, -1, "at" },
            { 1, 9, 0, 0, -3, -1, "after" },
            { 1, 11, 0, 0, -5, -1, "row end" },
            { 1, 12, 1, 0, -1, 0, "later row" },
            { 2, 3, -4, 0, 0, 0, "earlier row" },
            { 2, 7, -2, 0, -1, 0, "before" },
            { 2, 8, -2, -1, 0, -1, "at" },
            { 2, 9, -3, -1, -1, 0, "after" },
            { 2, 11, -5, -1, -1, 0, "row end" },
            { 2, 12, -1, 0, -2, 0, "later row" },
            { 3, 3, 0, 0, 3, 0, "earlier row" },
            { 3, 7, -1, 0, 1, 0, "before" },
            { 3, 8, 0, -1, 2, 0, "at" },
            { 3, 9, -1, 0, 2, 1, "after" },
            { 3, 11, -1, 0, 4, 1, "row end" },
            { 3, 12, -2, 0, 0, 0, "later row" },
        };
        for (const Row& r : rows)
            QTest::addRow("%s %s (%d)", names[r.o], r.what, r.i) << r.o << r.i << r.xw << r.xW << r.yh << r.yH;
    }

    void placesAroundTheTurnedDiscard()
    {
        QFETCH(int, orientation);
        QFETCH(int, index);
        QFETCH(int, xw);
        QFETCH(int, xW);
        QFETCH(int, yh);
        QFETCH(int, yH);
        Graphics g;
        const Measures m = measures(g.scaled(), orientation);
        // Unequal sizes make every coefficient count: if w equalled W, a row that names the wrong
        // tile size would still pass.
        QVERIFY(m.w != m.W && m.h != m.H && m.w != m.h);
        DiscardView pond(orientation);
        // The second argument is the sideways index; with the run starting at 4, discard i shows
        // tile (4 + i) % 34.
        pond.setTiles(run(13, 4), 8);
        QCOMPARE(pond.sidewaysIndex(), 8);
        // pos() is in the pond's own coordinates, before the pond's row-offset transform, which is
        // why it can equal tilePos directly.
        const TileView* item = pond.tileItems()[std::size_t(index)];
        const QPointF expected(xw * m.w + xW * m.W, yh * m.h + yH * m.H);
        QCOMPARE(item->pos(), expected);
        QCOMPARE(pond.tilePos(index), expected);
        // Only index 8 is turned; every discard keeps the seat's orientation and the z value the
        // pond reports for its index.
        QCOMPARE(item->kind(), index == 8 ? 2 : 0);
        QCOMPARE(item->orientation(), orientation);
        QCOMPARE(item->tile(), std::int8_t((4 + index) % 34));
        QCOMPARE(item->zValue(), pond.tileZValue(index));
    }

    void rowOffsetKeepsTheNewestRow_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("count");
        QTest::addColumn<QPoint>("unit");
        QTest::addColumn<int>("rows");
        for (int o = 0; o < 4; ++o) {
            // Direction of the row offset per seat: bottom moves up, right left, top down, left
            // right.
            const QPoint unit[] = { { 0, -1 }, { -1, 0 }, { 0, 1 }, { 1, 0 } };
            // rows is (count - 1) / 6 for a nonempty pond and 0 for an empty one: 6 discards give
            // 0, 7 give 1, 12 give 1 and 13 give 2.
            for (const auto& [count, rows] : { std::pair { 0, 0 }, { 1, 0 }, { 6, 0 }, { 7, 1 }, { 12, 1 }, { 13, 2 } })
                QTest::addRow("o%d n%d", o, count) << o << count << unit[o] << rows;
        }
    }

    void rowOffsetKeepsTheNewestRow()
    {
        QFETCH(int, orientation);
        QFETCH(int, count);
        QFETCH(QPoint, unit);
        QFETCH(int, rows);
        Graphics g;
        const Measures m = measures(g.scaled(), orientation);
        DiscardView pond(orientation);
        pond.setTiles(run(count), -1);
        // The x term always scales by w and the y term by h; bottom with 13 discards gives (0,
        // -2h).
        const QPointF offset(unit.x() * rows * m.w, unit.y() * rows * m.h);
        QCOMPARE(pond.rowOffset(count), offset);
        QCOMPARE(pond.transform(), QTransform::fromTranslate(offset.x(), offset.y()));
        // The newest discard always lies in the first row's place.
        if (count > 0) {
            const QPointF newest = pond.tileItems().back()->scenePos();
            // Bottom with 7 discards: the offset is (0, -h) and discard 6 lies locally at (0, 0),
            // so its scene position is (0, -h), which is tilePos(0).
            QCOMPARE(newest, pond.tilePos((count - 1) % 6));
        }
    }

    // With the pond in a scene at (300, 200), positions are compared in scene coordinates; six
    // discards need no offset, and discard 0 sits h above the pond's origin.
    void seventhDiscardStartsARowWhereTheFirstLay()
    {
        Graphics g;
        const Measures m = measures(g.scaled(), 0);
        GameGraphicsScene scene;
        auto* pond = new DiscardView(0);
        scene.addItem(pond);
        pond->setPos(300, 200);
        pond->setTiles(run(6), -1);
        const QPointF first = pond->tileItems()[0]->scenePos();
        QCOMPARE(first, QPointF(300, 200 - m.h));
        // The seventh discard opens row 1 and the pond's transform shifts everything up by h, so
        // discard 6 takes discard 0's old scene place.
        pond->addTile(tile(20));
        QCOMPARE(pond->tileItems()[6]->scenePos(), first);
        QCOMPARE(pond->tileItems()[0]->scenePos(), first - QPointF(0, m.h));
        // Back to six discards, the shift goes and the transform returns to identity.
        pond->removeLastTile();
        QCOMPARE(pond->tileItems()[0]->scenePos(), first);
        QCOMPARE(pond->transform(), QTransform());
    }

    void zValues_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QList<qreal>>("z");
        // Discards 0, 5, 6 and 11.
        QTest::addRow("bottom") << 0 << QList<qreal> { 0, 5, 6, 11 };
        // For these four discards, bottom's z equals the index and top's is its negation; right
        // gives 6 minus the column and left gives the column, the same in both rows.
        QTest::addRow("right") << 1 << QList<qreal> { 6, 1, 6, 1 };
        QTest::addRow("top") << 2 << QList<qreal> { 0, -5, -6, -11 };
        QTest::addRow("left") << 3 << QList<qreal> { 0, 5, 0, 5 };
    }

    void zValues()
    {
        QFETCH(int, orientation);
        QFETCH(QList<qreal>, z);
        Graphics g;
        DiscardView pond(orientation);
        pond.setTiles(run(12), -1);
        const int indexes[] = { 0, 5, 6, 11 };
        for (int j = 0; j < 4; ++j)
            QCOMPARE(pond.tileItems()[std::size_t(indexes[j])]->zValue(), z[j]);
    }

    void pondSize_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sideways");
        QTest::addColumn<QList<int>>("coefficients"); // width: w, W; height: h, H
        // For bottom and top the width stays six tiles even when the pond is empty, and the height
        // counts rows; seven discards with one turned make 5w + W by 2h.
        for (const int o : { 0, 2 }) {
            QTest::addRow("o%d empty", o) << o << 0 << false << QList<int> { 6, 0, 0, 0 };
            QTest::addRow("o%d one", o) << o << 1 << false << QList<int> { 6, 0, 1, 0 };
            QTest::addRow("o%d six", o) << o << 6 << false << QList<int> { 6, 0, 1, 0 };
            QTest::addRow("o%d seven turned", o) << o << 7 << true << QList<int> { 5, 1, 2, 0 };
        }
        // The side seats swap the axes: the height stays six tiles and the width counts rows, so
        // thirteen discards make 3w.
        for (const int o : { 1, 3 }) {
            QTest::addRow("o%d empty", o) << o << 0 << false << QList<int> { 0, 0, 6, 0 };
            QTest::addRow("o%d one", o) << o << 1 << false << QList<int> { 1, 0, 6, 0 };
            QTest::addRow("o%d thirteen", o) << o << 13 << false << QList<int> { 3, 0, 6, 0 };
            QTest::addRow("o%d seven turned", o) << o << 7 << true << QList<int> { 2, 0, 5, 1 };
        }
    }

    void pondSize()
    {
        QFETCH(int, orientation);
        QFETCH(int, count);
        QFETCH(bool, sideways);
        QFETCH(QList<int>, coefficients);
        // Measured on the base set, whatever the game scale.
        Graphics g(TileScale { 1.5, 1.5, 1.5 });
        const Measures m = measures(g.base(), orientation);
        // If the base and scaled sizes matched, a pondSize that read the scaled set would also
        // pass, so this check keeps the test meaningful.
        QVERIFY(measures(g.scaled(), orientation).w != m.w);
        // A const view with no tiles suffices, because count and sideways come in only as
        // arguments.
        const DiscardView pond(orientation);
        const QSize expected(
            coefficients[0] * m.w + coefficients[1] * m.W, coefficients[2] * m.h + coefficients[3] * m.H);
        QCOMPARE(pond.pondSize(count, sideways), expected);
    }

    void pondSizeOfAnUnknownSeat()
    {
        Graphics g;
        // Seats outside 0 to 3 yield QSize(-1, -1), with or without a turned discard.
        QCOMPARE(DiscardView(4).pondSize(6, false), QSize(-1, -1));
        QCOMPARE(DiscardView(-1).pondSize(6, true), QSize(-1, -1));
    }

    void riichiTurnsTheNextDiscardOnly()
    {
        Graphics g;
        const Measures m = measures(g.scaled(), 0);
        DiscardView pond(0);
        pond.setTiles(run(2), -1);
        // markRiichi sets the sideways index to the current count, 2, so only the next discard
        // turns.
        pond.markRiichi();
        QCOMPARE(pond.sidewaysIndex(), 2);
        pond.addTile(tile(9));
        pond.addTile(tile(10));
        QCOMPARE(pond.tileItems()[2]->kind(), 2);
        QCOMPARE(pond.tileItems()[3]->kind(), 0);
        // Discard 3 follows two upright discards and one turned one in row 0, so it lies at (2w +
        // W, -h).
        QCOMPARE(pond.tileItems()[3]->pos(), QPointF(2 * m.w + m.W, -m.h));

        // A new hand: the pond forgets its riichi discard.
        pond.clear();
        QCOMPARE(pond.count(), 0);
        QCOMPARE(pond.sidewaysIndex(), -1);
        QCOMPARE(pond.transform(), QTransform());
        pond.setTiles(run(2), -1);
        pond.addTile(tile(9));
        // After clear, the old index 2 no longer turns the third discard.
        QCOMPARE(pond.tileItems()[2]->kind(), 0);
    }

    void turnLastTileSideways()
    {
        Graphics g;
        GameGraphicsScene scene;
        auto* pond = new DiscardView(2);
        scene.addItem(pond);
        pond->setTiles(run(9, 5), -1);
        // Counting scene items before and after shows the turn changes the existing item's kind
        // without adding or dropping items; discard 8 still holds tile 5 + 8 = 13.
        const int before = int(scene.items().size());
        pond->turnLastTileSideways();
        QCOMPARE(pond->count(), 9);
        QCOMPARE(pond->sidewaysIndex(), 8);
        QCOMPARE(pond->tileItems()[8]->kind(), 2);
        QCOMPARE(pond->tileItems()[8]->tile(), std::int8_t(13));
        QCOMPARE(pond->tileItems()[8]->pos(), pond->tilePos(8));
        QCOMPARE(int(scene.items().size()), before);
        QCOMPARE(pond->tiles(), run(9, 5));
    }

    void emptyPondTurnsNothing()
    {
        Graphics g;
        DiscardView pond(0);
        // ignoreMessage also fails the test if this warning never comes, so the call has to warn
        // as well as change nothing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no discard to turn sideways"));
        pond.turnLastTileSideways();
        QCOMPARE(pond.count(), 0);
        QCOMPARE(pond.sidewaysIndex(), -1);
        // The next discard still lies upright.
        pond.addTile(tile(7));
        QCOMPARE(pond.tileItems()[0]->kind(), 0);
        QCOMPARE(pond.tiles(), (tile_vector { tile(7) }));
    }

    void removeLastTile()
    {
        Graphics g;
        DiscardView pond(1);
        // On an empty pond, removeLastTile returns tile(0) and the count stays 0; with run(3, 20)
        // it returns the newest, 22.
        QCOMPARE(pond.removeLastTile(), tile(0));
        QCOMPARE(pond.count(), 0);
        pond.setTiles(run(3, 20), -1);
        QCOMPARE(pond.removeLastTile(), tile(22));
        QCOMPARE(pond.tiles(), run(2, 20));
    }

    void highlightFollowsTheNewestDiscard()
    {
        Graphics g;
        DiscardView pond(0);
        // On an empty pond the request marks nothing, so it is repeated after setTiles; adding a
        // discard drops the mark instead of moving it, and removing the marked discard leaves none
        // highlighted.
        pond.setLastTileHighlighted(true);
        pond.setTiles(run(2), -1);
        pond.setLastTileHighlighted(true);
        QVERIFY(pond.tileItems()[1]->isHighlighted());
        pond.addTile(tile(4));
        QVERIFY(!pond.tileItems()[1]->isHighlighted());
        QVERIFY(!pond.tileItems()[2]->isHighlighted());
        pond.setLastTileHighlighted(true);
        pond.removeLastTile();
        for (TileView* item : pond.tileItems())
            QVERIFY(!item->isHighlighted());
    }

    void updateLayoutFollowsTheScale()
    {
        Graphics g;
        DiscardView pond(3);
        pond.setTiles(run(8), 2);
        // Swaps the scaled images for a 1.5 scale under the pond, then calls updateLayout;
        // positions and offset must follow the new sizes.
        g.graphics->scaledPainter().setImages(
            std::make_unique<TileImages>(g.art.sources(true, true), TileScale { 1.5, 1.5, 1.5 }));
        pond.updateLayout();
        for (int i = 0; i < 8; ++i)
            QCOMPARE(pond.tileItems()[std::size_t(i)]->pos(), pond.tilePos(i));
        const Measures m = measures(g.scaled(), 3);
        // Eight discards at the left seat make one extra row, so the offset is (w, 0), measured at
        // the new scale.
        QCOMPARE(pond.transform(), QTransform::fromTranslate(m.w, 0));
        QVERIFY(!pond.shadowBounds().isNull());
    }

    // Where the pond says a discard will lie is where it lies once put, for every seat, at the
    // start of a row and after a turned discard.
    void targetFrameIsWhereTheDiscardLands_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("sideways");
        for (int o = 0; o < 4; ++o) {
            QTest::addRow("o%d first", o) << o << 0 << -1;
            QTest::addRow("o%d second row", o) << o << 6 << -1;
            QTest::addRow("o%d second row, second", o) << o << 7 << -1;
            QTest::addRow("o%d turned", o) << o << 8 << 8;
            QTest::addRow("o%d after turned", o) << o << 9 << 8;
        }
    }

    void targetFrameIsWhereTheDiscardLands()
    {
        QFETCH(int, orientation);
        QFETCH(int, count);
        QFETCH(int, sideways);
        Graphics g;
        GameGraphicsScene scene;
        auto* table = scene.addRect(0, 0, 10, 10);
        table->setPos(50, 40);
        // The pond is a child of a rect at (50, 40), so the promised key frame has to include the
        // parent's offset to match the landed scene position.
        auto* pond = new DiscardView(orientation, table);
        pond->setPos(300, 200);
        pond->setTiles(run(count), sideways);
        TileAnimationTarget* target = pond->animationTarget();
        // Asking by count gives no frame, and so does an empty list; the two-tile list gives one
        // frame, for tile 30 only.
        QVERIFY(target->positions(3).empty());
        QVERIFY(target->positions(tile_vector {}).empty());
        const TileKeyFrames frames = target->positions(tile_vector { tile(30), tile(31) });
        QCOMPARE(frames.size(), std::size_t(1));
        // The frame is upright in every data row, including the one where the sideways index
        // equals the count.
        QCOMPARE(frames[0].kind, 0);
        QCOMPARE(frames[0].orientation, orientation);

        // put by count leaves the pond unchanged; the list put adds tile 30 alone.
        target->put(2);
        QCOMPARE(pond->count(), count);
        target->put(tile_vector { tile(30), tile(31) });
        QCOMPARE(pond->count(), count + 1);
        const TileView* landed = pond->tileItems().back();
        QCOMPARE(landed->tile(), std::int8_t(30));
        // frames was taken before put, so this compares the promised place with the actual one.
        QCOMPARE(frames[0].position, landed->scenePos());
    }

    void sourceGivesTheNewestDiscardOnly()
    {
        Graphics g;
        GameGraphicsScene scene;
        auto* pond = new DiscardView(1);
        scene.addItem(pond);
        pond->setPos(200, 100);
        pond->setTiles(run(8), 7);
        TileAnimationSource* source = pond->animationSource();
        // With sideways index 7 and eight discards, the newest is the turned one, and its frame
        // keeps kind 2.
        const TileKeyFrame newest = pond->tileItems().back()->keyFrame();
        QCOMPARE(newest.kind, 2);
        // Whatever count or tiles are asked for, the source offers only the newest discard's
        // frame.
        for (const int n : { 0, 1, 3 })
            QCOMPARE(source->positions(n), TileKeyFrames { newest });
        QCOMPARE(source->positions(tile_vector { tile(1), tile(2) }), TileKeyFrames { newest });
        // Each take removes a single discard whatever is asked: run(8) becomes run(7), then tile 6
        // goes and run(6) is left.
        source->take(3);
        QCOMPARE(pond->tiles(), run(7));
        source->take(tile_vector { tile(6) });
        QCOMPARE(pond->tiles(), run(6));
    }

    void emptySourceGivesNothing()
    {
        Graphics g;
        DiscardView pond(0);
        TileAnimationSource* source = pond.animationSource();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no newest discard to move"));
        // Both warnings must come; the empty pond keeps count 0 and no sideways index.
        QVERIFY(source->positions(1).empty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no newest discard to take"));
        source->take(1);
        QCOMPARE(pond.count(), 0);
        QCOMPARE(pond.sidewaysIndex(), -1);
    }

    // A discard flies from the own hand into the pond; the moving tile starts on the hand's
    // key frame and ends where the discard then lies.
    void discardFliesFromTheHandToThePond()
    {
        Graphics g;
        GameGraphicsScene scene;
        auto* hand = new HandView;
        auto* pond = new DiscardView(0);
        scene.addItem(hand);
        scene.addItem(pond);
        hand->setPos(600, 500);
        pond->setPos(250, 300);
        hand->setTiles(tile_vector { tile(3), tile(8), tile(12) });
        pond->setTiles(run(6), -1);

        // The start frame is read before start, because start takes tile 8 out of the hand at
        // once, leaving 12 and 3.
        const TileKeyFrame from = hand->animationSource(false)->positions(tile_vector { tile(8) })[0];
        TileAnimationSet set(
            &scene, hand->animationSource(false), pond->animationTarget(), 300, tile_vector { tile(8) });
        set.start(false);
        QCOMPARE(hand->tiles(), (tile_vector { tile(12), tile(3) }));
        QCOMPARE(set.movingTiles().size(), std::size_t(1));
        TileAnimation* moving = set.movingTiles()[0].get();
        QCOMPARE(moving->item()->tile(), std::int8_t(8));
        // The moving item stands on the middle of its picture.
        const QPointF half = TileAnimationSizes::half(0, 0);
        QCOMPARE(moving->item()->pos(), from.position + half);
        // Six discards fill row 0, so the seventh shifts the pond up by h and lands where the
        // first lay: (250, 300 - h).
        const QPointF landing(250, 300 - measures(g.scaled(), 0).h);
        // Setting the time line to 300, the length given to the set, puts the moving item on the
        // target frame.
        set.timeLine()->setCurrentTime(300);
        QCOMPARE(moving->item()->pos(), landing + half);
        // finish puts the discard into the pond, which goes from 6 to 7.
        set.finish(false);
        QCOMPARE(pond->count(), 7);
        QCOMPARE(pond->tileItems().back()->scenePos(), landing);
    }

    // Moving from an empty pond shows nothing and takes nothing.
    void tileSetFromAnEmptyPond()
    {
        Graphics g;
        GameGraphicsScene scene;
        auto* from = new DiscardView(1);
        auto* to = new DiscardView(2);
        scene.addItem(from);
        scene.addItem(to);
        // The source pond is empty, so start must print all three warnings and build no moving
        // tile.
        TileAnimationSet set(&scene, from->animationSource(), to->animationTarget(), 300, tile_vector { tile(4) });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no newest discard to move"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("asked to move 1 tiles"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no newest discard to take"));
        set.start(false);
        QVERIFY(set.movingTiles().empty());
        QCOMPARE(from->count(), 0);
    }
};

MJ_TEST_MAIN(TestDiscardView)
#include "tst_discard_view.moc"
