// The own hand on fixture art: the sorted row and its drawn tiles, the selection, the hover lift
// with its sound and shadow, presses through a real view and scene, and the animation source and
// target key frames.
#include "HandArtFixture.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HandView.h"
#include "scene/TileAnimation.h"
#include "support/TestEnv.h"

#include <QGraphicsView>
#include <QSignalSpy>

#include <memory>

using handfixture::Graphics;

namespace {

// Narrows each int to std::int8_t before making the tile, so the codes given here must fit in a
// signed byte; the order of the list is kept as given.
tile_vector codes(std::initializer_list<int> list)
{
    tile_vector tiles;
    for (const int c : list)
        tiles.push_back(tile(std::int8_t(c)));
    return tiles;
}

// Reads the codes in the order tiles() returns them; for a HandView the tests below show that is
// slot order, slot 0 first.
QList<int> asInts(const tile_vector& tiles)
{
    QList<int> list;
    for (const tile t : tiles)
        list.append(t.code);
    return list;
}

// Tile codes as the row reads from left to right on screen.
QList<int> leftToRight(const HandView& hand)
{
    // Pairs each slot's x position with its code and sorts by x, so the list reads as the row
    // appears on screen whatever the slot numbering.
    std::vector<std::pair<qreal, int>> placed;
    for (int i = 0; i < hand.slotCount(); ++i)
        placed.emplace_back(hand.slot(i)->pos().x(), hand.slot(i)->tile());
    std::sort(placed.begin(), placed.end());
    QList<int> list;
    for (const auto& [x, code] : placed)
        list.append(code);
    return list;
}

// The shadow geometry is stored on the item as data role 1; an item without it yields a
// default-constructed ShadowGeometry.
ShadowGeometry shadowOf(const QGraphicsItem* item)
{
    return item->data(1).value<ShadowGeometry>();
}

// A shown view of a scene holding one hand at (600, 300).
struct Table {
    // Members are built in declaration order, so the scene exists before the view that shows it,
    // and the view is destroyed first.
    GameGraphicsScene scene;
    // Held as a raw pointer: once addItem runs, the scene owns the hand and deletes it with its
    // items.
    HandView* hand = new HandView;
    QGraphicsView view { &scene };

    Table()
    {
        scene.setSceneRect(0, 0, 800, 500);
        scene.addItem(hand);
        hand->setPos(600, 300);
        // Presses on a tile reach the scene's handler through this connection; the press tests
        // expect clicks on the hand to be kept apart from clickedOutsideHand.
        QObject::connect(hand, &HandView::tileClicked, &scene, &GameGraphicsScene::onTileClick);
        view.resize(820, 520);
        view.show();
    }

    // Converts a scene point into viewport coordinates, which is what QTest mouse functions take.
    QPoint onScreen(QPointF scenePoint) const { return view.mapFromScene(scenePoint); }
    // The middle of slot i's picture.
    QPoint slotCentre(int i) const { return onScreen(hand->slot(i)->sceneBoundingRect().center()); }
};

}

class TestHandView : public QObject {
    Q_OBJECT

private slots:
    // Builds the tile art in a temporary directory once for the run and stops early if it produced
    // no SVG background.
    void initTestCase() { QVERIFY(!tileart::make(QDir::tempPath() + "/hand-art").svgBackground.isEmpty()); }

    void startsEmptyAndInactive()
    {
        Graphics g;
        HandView hand;
        QCOMPARE(hand.slotCount(), 0);
        QVERIFY(!hand.isHandActive());
        QVERIFY(!hand.handlesChildEvents());
        QVERIFY(hand.shadowBounds().isNull());
        QVERIFY(!hand.isSelectable(tile(3)));
    }

    void fourteenTilesSortedThenThirteenDropTheLeftmost()
    {
        Graphics g;
        HandView hand;
        // w is the width of one own-hand tile (orientation 0, kind 3); each slot is placed exactly
        // one w further left than the previous one.
        const int w = g.scaled().tileSize(0, 3).width;
        QVERIFY(w > 0);
        // Fourteen unsorted codes with a repeated 2, so the sort must keep duplicates next to each
        // other.
        hand.setTiles(codes({ 30, 2, 9, 2, 18, 27, 33, 5, 7, 11, 12, 20, 21, 0 }));
        QCOMPARE(hand.slotCount(), 14);
        // Slot order runs from the largest code down, and slot 0 sits rightmost, so on screen the
        // row reads smallest to largest.
        QCOMPARE(asInts(hand.tiles()), (QList<int> { 33, 30, 27, 21, 20, 18, 12, 11, 9, 7, 5, 2, 2, 0 }));
        QCOMPARE(leftToRight(hand), (QList<int> { 0, 2, 2, 5, 7, 9, 11, 12, 18, 20, 21, 27, 30, 33 }));
        for (int i = 0; i < 14; ++i) {
            // Slot i sits at x = -(i + 1) * w: slot 0 at -w, slot 13 at -14w, all left of the
            // hand's origin.
            QCOMPARE(hand.slot(i)->pos(), QPointF(-(i + 1) * w, 0));
            QCOMPARE(hand.slot(i)->kind(), 3);
            QCOMPARE(hand.slot(i)->orientation(), 0);
            QCOMPARE(hand.slot(i)->parentItem(), &hand);
        }
        // The slot items are kept so the next setTiles can be checked to reuse them rather than
        // create new ones.
        std::vector<HandTile*> before;
        for (int i = 0; i < 14; ++i)
            before.push_back(hand.slot(i));

        // Dropping code 0, the smallest, removes slot 13, the leftmost; slots 0 to 12 must still
        // hold the same item objects.
        hand.setTiles(codes({ 30, 2, 9, 2, 18, 27, 33, 5, 7, 11, 12, 20, 21 }));
        QCOMPARE(hand.slotCount(), 13);
        for (int i = 0; i < 13; ++i)
            QCOMPARE(hand.slot(i), before[std::size_t(i)]);
        QCOMPARE(leftToRight(hand), (QList<int> { 2, 2, 5, 7, 9, 11, 12, 18, 20, 21, 27, 30, 33 }));
        QVERIFY(!hand.shadowBounds().isNull());
        // The row is left of the view's origin; the group's bounds follow it.
        QVERIFY(hand.shadowBounds().right() <= 5);
        // With 13 tiles the leftmost slot starts at -13w, so the bounds must reach past -12w.
        QVERIFY(hand.shadowBounds().left() < -12 * w);
    }

    void highlightSetsDrawnTilesApartAtTheLeft_data()
    {
        QTest::addColumn<QList<int>>("hand");
        QTest::addColumn<QList<int>>("drawn");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("highlighted");
        // With 1, 4, 7, 9, 12 and 7 drawn, the other four fill slots 0 to 3 in descending order
        // and 7 takes slot 4, the leftmost.
        QTest::addRow("middle tile") << QList<int> { 1, 4, 7, 9, 12 } << QList<int> { 7 }
                                     << QList<int> { 12, 9, 4, 1, 7 } << 1;
        QTest::addRow("smallest tile") << QList<int> { 1, 4, 7 } << QList<int> { 1 } << QList<int> { 7, 4, 1 } << 1;
        QTest::addRow("largest tile") << QList<int> { 1, 4, 7 } << QList<int> { 7 } << QList<int> { 4, 1, 7 } << 1;
        // The first drawn tile stands leftmost.
        QTest::addRow("two drawn in order")
            << QList<int> { 1, 4, 7, 9 } << QList<int> { 9, 4 } << QList<int> { 7, 1, 4, 9 } << 2;
        // Only one of the two 5s moves to the drawn end; the other stays among the sorted tiles.
        QTest::addRow("one of a pair") << QList<int> { 3, 5, 5, 8 } << QList<int> { 5 } << QList<int> { 8, 5, 3, 5 }
                                       << 1;
        QTest::addRow("single tile") << QList<int> { 6 } << QList<int> { 6 } << QList<int> { 6 } << 1;
    }

    void highlightSetsDrawnTilesApartAtTheLeft()
    {
        QFETCH(QList<int>, hand);
        QFETCH(QList<int>, drawn);
        QFETCH(QList<int>, order);
        QFETCH(int, highlighted);
        Graphics g;
        HandView view;
        const int w = g.scaled().tileSize(0, 3).width;
        tile_vector tiles;
        for (const int c : hand)
            tiles.push_back(tile(std::int8_t(c)));
        view.setTiles(tiles);
        // Starts from no highlights, so only the tiles named in the drawn column end up
        // highlighted.
        view.clearHighlights();
        for (const int c : drawn)
            view.highlightTile(tile(std::int8_t(c)));

        QCOMPARE(asInts(view.tiles()), order);
        const int n = view.slotCount();
        for (int i = 0; i < n; ++i) {
            // The drawn tiles occupy the last highlighted slots, which are the leftmost on screen.
            const bool isDrawn = i >= n - highlighted;
            QCOMPARE(view.slot(i)->isHighlighted(), isDrawn);
            // Drawn tiles sit a further quarter tile to the left, using integer division: with w =
            // 40 the drawn slot 4 is at -5 * 40 - 10 = -210.
            const int apart = isDrawn ? w / 4 : 0;
            QCOMPARE(view.slot(i)->pos(), QPointF(-(i + 1) * w - apart, 0));
        }
        // The rest still reads ascending from left to right.
        const QList<int> rest = order.mid(0, n - highlighted);
        // In slot order the sorted part is descending, so read in reverse it must be ascending.
        QVERIFY(std::is_sorted(rest.rbegin(), rest.rend()));

        view.clearHighlights();
        // Once highlights are cleared, every slot goes back to the plain -(i + 1) * w spacing
        // without the gap.
        for (int i = 0; i < n; ++i) {
            QVERIFY(!view.slot(i)->isHighlighted());
            QCOMPARE(view.slot(i)->pos(), QPointF(-(i + 1) * w, 0));
        }
    }

    void highlightOfAMissingTileLeavesTheRow()
    {
        Graphics g;
        HandView hand;
        hand.setTiles(codes({ 1, 4, 7, 9 }));
        // The warning is registered as expected before the call that emits it, so QTest swallows
        // it instead of printing it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no tile 5 to highlight"));
        hand.highlightTile(tile(5));
        QCOMPARE(asInts(hand.tiles()), (QList<int> { 9, 7, 4, 1 }));
        for (int i = 0; i < 4; ++i)
            QVERIFY(!hand.slot(i)->isHighlighted());
        // A highlighted tile is not found again among the sorted ones.
        hand.highlightTile(tile(9));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no tile 9 to highlight"));
        hand.highlightTile(tile(9));
        // 9 now stands in slot 3, the leftmost, after the sorted 7, 4, 1.
        QCOMPARE(asInts(hand.tiles()), (QList<int> { 7, 4, 1, 9 }));
        QVERIFY(hand.slot(3)->isHighlighted());
        QVERIFY(!hand.slot(2)->isHighlighted());
    }

    void removeTile_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QList<int>>("after");
        // Only one copy of a repeated code is removed.
        QTest::addRow("one of two") << QList<int> { 9, 5, 5, 1 } << 5 << QList<int> { 9, 5, 1 };
        QTest::addRow("largest") << QList<int> { 9, 5, 1 } << 9 << QList<int> { 5, 1 };
        // Removing a code that is not in the hand, or removing from an empty hand, leaves the hand
        // unchanged.
        QTest::addRow("absent") << QList<int> { 9, 5, 1 } << 4 << QList<int> { 9, 5, 1 };
        QTest::addRow("last one") << QList<int> { 3 } << 3 << QList<int> {};
        QTest::addRow("empty") << QList<int> {} << 3 << QList<int> {};
    }

    void removeTile()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, removed);
        QFETCH(QList<int>, after);
        Graphics g;
        HandView hand;
        tile_vector tiles;
        for (const int c : before)
            tiles.push_back(tile(std::int8_t(c)));
        hand.setTiles(tiles);
        hand.removeTile(tile(std::int8_t(removed)));
        QCOMPARE(asInts(hand.tiles()), after);
    }

    void removingTheDrawnTileDropsItsSlot()
    {
        Graphics g;
        HandView hand;
        hand.setTiles(codes({ 2, 6, 8 }));
        // With 2, 6, 8 and 6 drawn, the slots are 8, 2, 6, so the drawn 6 is slot 2.
        hand.highlightTile(tile(6));
        HandTile* drawn = hand.slot(2);
        QVERIFY(drawn->isHighlighted());
        // Removing the drawn code drops its slot, and neither of the two remaining slots keeps a
        // highlight.
        hand.removeTile(tile(6));
        QCOMPARE(asInts(hand.tiles()), (QList<int> { 8, 2 }));
        QCOMPARE(hand.slotCount(), 2);
        QVERIFY(!hand.slot(0)->isHighlighted());
        QVERIFY(!hand.slot(1)->isHighlighted());
    }

    void selection_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QList<int>>("selectable");
        QTest::addColumn<QList<bool>>("enabled");
        // The hand is 9, 5, 5, 1 in slot order.
        QTest::addRow("inactive") << false << QList<int> {} << QList<bool> { false, false, false, false };
        // An empty list while active means every tile may be picked.
        QTest::addRow("active, no list") << true << QList<int> {} << QList<bool> { true, true, true, true };
        QTest::addRow("active, list") << true << QList<int> { 5, 1 } << QList<bool> { false, true, true, true };
        // Codes in the list but absent from the hand, like 30, have no effect; only the slot
        // holding 9 is enabled.
        QTest::addRow("active, other list")
            << true << QList<int> { 9, 30 } << QList<bool> { true, false, false, false };
        QTest::addRow("inactive, list") << false << QList<int> { 5 } << QList<bool> { false, false, false, false };
    }

    void selection()
    {
        QFETCH(bool, active);
        QFETCH(QList<int>, selectable);
        QFETCH(QList<bool>, enabled);
        Graphics g;
        HandView hand;
        hand.setTiles(codes({ 1, 5, 5, 9 }));
        // The active state is set before the list, so the list is applied to an already active
        // hand.
        hand.setActive(active);
        tile_vector list;
        for (const int c : selectable)
            list.push_back(tile(std::int8_t(c)));
        hand.setSelectableTiles(list);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(hand.slot(i)->isEnabled(), enabled[i]);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(hand.isSelectable(tile(hand.slot(i)->tile())), enabled[i]);
    }

    void turningOffForgetsTheSelection()
    {
        Graphics g;
        HandView hand;
        hand.setTiles(codes({ 1, 5, 9 }));
        hand.setActive(true);
        hand.setSelectableTiles(codes({ 5 }));
        QCOMPARE(hand.slot(0)->isEnabled(), false);
        // Turning the hand off empties the selectable list, so turning it on again enables all
        // three slots.
        hand.setActive(false);
        QVERIFY(hand.selectableTiles().empty());
        hand.setActive(true);
        for (int i = 0; i < 3; ++i)
            QVERIFY(hand.slot(i)->isEnabled());
        hand.setSelectableTiles(codes({ 9 }));
        // clearSelection also returns to "everything selectable" while the hand stays active.
        hand.clearSelection();
        for (int i = 0; i < 3; ++i)
            QVERIFY(hand.slot(i)->isEnabled());
    }

    void hoverLiftsOnceWithOneSound()
    {
        Graphics g;
        Table table;
        // Mouse moves only turn into hover events once the view is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        table.hand->setTiles(codes({ 1, 5, 9 }));
        table.hand->setActive(true);
        HandTile* item = table.hand->slot(1);
        const QPointF restingPos = item->scenePos();
        const QRectF restingRect = item->sceneBoundingRect();
        const ShadowGeometry restingShadow = shadowOf(item);
        const QRectF restingBounds = table.hand->shadowBounds();
        // Forgets sounds played during set-up, so only hover sounds are counted below.
        g.played->clear();

        QTest::mouseMove(table.view.viewport(), table.slotCentre(1));
        // QTRY_COMPARE polls because the hover reaches the scene through the event loop, not at
        // once; a lifted tile rises 5 scene units.
        QTRY_COMPARE(item->lift(), 5);
        QCOMPARE(item->sceneBoundingRect().top(), restingRect.top() - 5);
        // The item's own origin moves up 5, so the whole item moves rather than only its picture.
        QCOMPARE(item->mapToScene(QPointF(0, 0)), restingPos - QPointF(0, 5));
        QCOMPARE(*g.played, QStringList { "hover" });
        // The shadow stays on the table: its footprint moves back down, its base rises by 2.
        const ShadowGeometry lifted = shadowOf(item);
        // The outline moves down 5 in item coordinates, cancelling the lift so the footprint stays
        // where it was on the table.
        QCOMPARE(lifted.base, 2);
        QCOMPARE(lifted.height, restingShadow.height);
        QCOMPARE(lifted.outline, restingShadow.outline.translated(0, 5));
        QVERIFY(table.hand->shadowBounds() != restingBounds);

        // Moving over the lifted tile, even over the strip it left, neither lifts it further
        // nor plays again.
        QTest::mouseMove(table.view.viewport(), table.slotCentre(1) + QPoint(3, 0));
        QTest::mouseMove(
            table.view.viewport(), table.onScreen(QPointF(restingRect.center().x(), restingRect.bottom() - 2)));
        // Nothing should change here, so a short wait gives any stray events time to arrive before
        // checking.
        QTest::qWait(20);
        QCOMPARE(item->lift(), 5);
        QCOMPARE(item->mapToScene(QPointF(0, 0)), restingPos - QPointF(0, 5));
        QCOMPARE(*g.played, QStringList { "hover" });

        // Leaving drops it back; the next tile lifts with a sound of its own.
        QTest::mouseMove(table.view.viewport(), table.slotCentre(0));
        QTRY_COMPARE(table.hand->slot(0)->lift(), 5);
        QCOMPARE(item->lift(), 0);
        QCOMPARE(item->scenePos(), restingPos);
        QCOMPARE(item->sceneBoundingRect(), restingRect);
        QCOMPARE(shadowOf(item), restingShadow);
        QCOMPARE(*g.played, (QStringList { "hover", "hover" }));

        // Scene point (100, 100) lies far from the hand at (600, 300), so no tile stays lifted and
        // the group's bounds return.
        QTest::mouseMove(table.view.viewport(), table.onScreen(QPointF(100, 100)));
        QTRY_COMPARE(table.hand->slot(0)->lift(), 0);
        QCOMPARE(table.hand->shadowBounds(), restingBounds);
    }

    void noLiftWhereNothingMayBePicked()
    {
        Graphics g;
        Table table;
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        table.hand->setTiles(codes({ 1, 5, 9 }));
        table.hand->setActive(true);
        // Only 9, in slot 0, may be picked, so hovering the 5 in slot 1 neither lifts it nor plays
        // a sound.
        table.hand->setSelectableTiles(codes({ 9 }));
        g.played->clear();
        QTest::mouseMove(table.view.viewport(), table.slotCentre(1));
        QTest::qWait(20);
        QTest::mouseMove(table.view.viewport(), table.slotCentre(0));
        QTRY_COMPARE(table.hand->slot(0)->lift(), 5);
        QCOMPARE(table.hand->slot(1)->lift(), 0);
        QCOMPARE(*g.played, QStringList { "hover" });

        // Changing the selection drops a lift.
        table.hand->setSelectableTiles(codes({ 1 }));
        QCOMPARE(table.hand->slot(0)->lift(), 0);
        QCOMPARE(table.hand->slot(0)->scenePos(), QPointF(600 - g.scaled().tileSize(0, 3).width, 300));
    }

    void pressGivesTileClickedAndNothingOutside_data()
    {
        QTest::addColumn<bool>("highlightDrawn");
        QTest::addColumn<int>("pressedSlot");
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("highlighted");
        // In slot order the hand is 9, 5, 1, so slot 1 holds 5 and slot 0 holds 9.
        QTest::addRow("sorted tile") << false << 1 << 5 << false;
        QTest::addRow("rightmost tile") << false << 0 << 9 << false;
        // After highlighting 5 the slots are 9, 1, 5, so slot 2 holds the drawn 5 and the signal's
        // flag is true.
        QTest::addRow("drawn tile") << true << 2 << 5 << true;
    }

    void pressGivesTileClickedAndNothingOutside()
    {
        QFETCH(bool, highlightDrawn);
        QFETCH(int, pressedSlot);
        QFETCH(int, tile);
        QFETCH(bool, highlighted);
        Graphics g;
        Table table;
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        table.hand->setTiles(codes({ 1, 5, 9 }));
        // The prefix :: is needed because the int column named tile hides the tile type inside
        // this function.
        if (highlightDrawn)
            table.hand->highlightTile(::tile(5));
        table.hand->setActive(true);
        QSignalSpy clicked(table.hand, &HandView::tileClicked);
        QSignalSpy outside(&table.scene, &GameGraphicsScene::clickedOutsideHand);

        QTest::mousePress(table.view.viewport(), Qt::LeftButton, {}, table.slotCentre(pressedSlot));
        QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, {}, table.slotCentre(pressedSlot));
        QCOMPARE(clicked.size(), 1);
        // The signal carries the tile's code first and whether it was highlighted second.
        QCOMPARE(clicked[0][0].value<::tile>(), ::tile(std::int8_t(tile)));
        QCOMPARE(clicked[0][1].toBool(), highlighted);
        QCOMPARE(outside.size(), 0);

        // A press on the table beside the hand.
        QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, table.onScreen(QPointF(100, 100)));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(outside.size(), 1);
    }

    void pressOnAnInactiveHandIsOutside()
    {
        Graphics g;
        Table table;
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        table.hand->setTiles(codes({ 1, 5, 9 }));
        QSignalSpy clicked(table.hand, &HandView::tileClicked);
        QSignalSpy outside(&table.scene, &GameGraphicsScene::clickedOutsideHand);
        // While the hand is inactive a press over a tile counts as outside the hand.
        QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, table.slotCentre(1));
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(outside.size(), 1);
    }

    void measures()
    {
        // Scaled art is used, and the check below confirms the scaled tile is taller than the base
        // one.
        Graphics g(TileScale { 1.0, 1.0, 1.5 });
        HandView hand;
        const int h = int(g.scaled().imageRect(0, 3).height());
        const int baseH = int(g.base().imageRect(0, 3).height());
        QVERIFY(h > baseH);
        QCOMPARE(hand.tileHeight(), h);
        // The row adds a sixth of the tile height, with integer division: for h = 60 that is 70.
        QCOMPARE(hand.rowHeight(), h + h / 6);
        QCOMPARE(hand.baseRowHeight(), baseH + baseH / 6);

        const int w = g.scaled().tileSize(0, 3).width;
        hand.setPos(500, 400);
        hand.setTiles(codes({ 1, 2, 3, 4, 5 }));
        // With n tiles the first tile sits (n - 1) * w / 2 left of the hand's position: 5 tiles
        // give 500 - 2w.
        QCOMPARE(hand.firstTilePos(), QPointF(500 - (w * 4) / 2, 400));
        hand.setTiles(codes({ 1, 2, 3, 4 }));
        // With an even count the halving truncates: 4 tiles give 500 - (3w) / 2.
        QCOMPARE(hand.firstTilePos(), QPointF(500 - (w * 3) / 2, 400));
    }

    void targetKeyFramesAtTheLeftEnd()
    {
        Graphics g;
        HandView hand;
        hand.setPos(400, 300);
        hand.setTiles(codes({ 1, 5, 9 }));
        const int w = g.scaled().tileSize(0, 3).width;
        const int h = g.scaled().tileSize(0, 3).height;
        TileAnimationTarget* target = hand.animationTarget();
        // The hand itself serves as its animation target.
        QCOMPARE(target, static_cast<TileAnimationTarget*>(&hand));
        const TileKeyFrames frames = target->positions(codes({ 7, 2 }));
        QCOMPARE(frames.size(), std::size_t(2));
        // Arriving tiles take the next free slots after the three present, slots 3 and 4, at x =
        // 400 - 4w and 400 - 5w.
        QCOMPARE(frames[0], (TileKeyFrame { QPointF(400 - 4 * w, 300 - h / 2), 3, 0 }));
        QCOMPARE(frames[1], (TileKeyFrame { QPointF(400 - 5 * w, 300 - h / 2), 3, 0 }));
        // The own hand gives no frames for a bare count; it needs codes.
        QVERIFY(target->positions(2).empty());

        // Putting a bare count is ignored, so the hand keeps its three tiles.
        target->put(2);
        QCOMPARE(hand.slotCount(), 3);
        // Put codes are merged into the sorted order, not appended at the drawn end.
        target->put(codes({ 7, 2 }));
        QCOMPARE(asInts(hand.tiles()), (QList<int> { 9, 7, 5, 2, 1 }));
    }

    void sourceKeyFrames()
    {
        Graphics g;
        HandView hand;
        hand.setPos(400, 300);
        const int w = g.scaled().tileSize(0, 3).width;
        const int h = g.scaled().tileSize(0, 3).height;
        hand.setTiles(codes({ 1, 5, 5, 9, 12 }));
        hand.clearHighlights();
        hand.highlightTile(tile(12));

        // Slots: 9, 5, 5, 1, then the drawn 12.
        TileAnimationSource* sorted = hand.animationSource(false);
        TileAnimationSource* drawn = hand.animationSource(true);
        QVERIFY(sorted != drawn);
        // The pair of 5s sits in slots 1 and 2: its key frame lies midway between them.
        const TileKeyFrames pair = sorted->positions(codes({ 5 }));
        QCOMPARE(pair.size(), std::size_t(1));
        // The 5s sit in slots 1 and 2, at -2w and -3w, so their midpoint is 400 - 2.5w, as the
        // next check states.
        const QPointF between = (hand.slot(1)->scenePos() + hand.slot(2)->scenePos()) / 2;
        QCOMPARE(pair[0], (TileKeyFrame { QPointF(between.x(), 300 - h / 2), 3, 0 }));
        QCOMPARE(pair[0].position.x(), 400 - (5 * w) / 2.0);
        // A single tile's frame lies over its slot.
        QCOMPARE(sorted->positions(codes({ 9, 1 })),
            (TileKeyFrames { { QPointF(400 - w, 300 - h / 2), 3, 0 }, { QPointF(400 - 4 * w, 300 - h / 2), 3, 0 } }));
        QCOMPARE(drawn->positions(codes({ 12 })), (TileKeyFrames { { QPointF(400 - 5 * w, 300 - h / 2), 3, 0 } }));
        // Like the target, neither source gives frames for a bare count.
        QVERIFY(sorted->positions(1).empty());
        QVERIFY(drawn->positions(1).empty());

        // Taking a bare count removes nothing from either source.
        drawn->take(1);
        sorted->take(1);
        QCOMPARE(hand.slotCount(), 5);
        // The drawn source removes only the drawn 12; the sorted ones stay.
        drawn->take(codes({ 12 }));
        QCOMPARE(asInts(hand.tiles()), (QList<int> { 9, 5, 5, 1 }));
        // One of the two 5s and the 1 go, leaving 9 and 5.
        sorted->take(codes({ 5, 1 }));
        QCOMPARE(asInts(hand.tiles()), (QList<int> { 9, 5 }));
    }
};

MJ_TEST_MAIN(TestHandView)
#include "tst_hand_view.moc"
