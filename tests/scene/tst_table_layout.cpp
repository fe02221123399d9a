// The two table layouts on the bundled art: every item inside the view for the window sizes the
// client meets, seat counts and rulesets; ponds apart; the hidden bottom hand on the own hand;
// the wind points where the placement tables put them; the scale for seat counts a table may
// not name and for views without a size.
#include "LateTable.h"
#include "TableFixture.h"
#include "scene/CityView.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/PlayerActionView.h"
#include "scene/RiichiStickView.h"
#include "scene/TableItems.h"
#include "scene/TileAnimation.h"
#include "scene/TileGraphics.h"
#include "scene/WallView.h"
#include "scene/WindView.h"
#include "support/TestEnv.h"

#include <QGraphicsView>
#include <QRegularExpression>
#include <QTest>
#include <QTimeLine>

#include <cmath>

Q_DECLARE_METATYPE(TileScale)

namespace {

// The table window less the side bar, a wide, a tall and a full-HD view.
const QSize views[] = { { 1024 - 229, 768 }, { 1920, 800 }, { 800, 1200 }, { 1920, 1080 } };

// The drawn part of every visible item without children (tiles, markers, sticks, texts).
QList<QGraphicsItem*> leaves(QGraphicsScene* scene)
{
    QList<QGraphicsItem*> list;
    for (QGraphicsItem* item : scene->items()) {
        if (item->isVisible() && item->childItems().isEmpty() && !item->boundingRect().isEmpty())
            list.append(item);
    }
    return list;
}

QRectF tilesRect(const QGraphicsItem* group)
{
    QRectF r;
    for (const QGraphicsItem* child : group->childItems()) {
        if (child->isVisible())
            r |= child->sceneBoundingRect();
    }
    return r;
}

struct Table {
    QGraphicsView view;
    TableItems items { &view };

    Table(int ruleset, int seats, bool compact)
    {
        items.setCompactLayout(compact);
        showLateTable(items, ruleset, seats);
    }
};

}

class TestTableLayout : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tablefixture::BundledTable> m_table;

private slots:
    void initTestCase()
    {
        registerResourceBundles();
        setupSearchPaths({});
        m_table = std::make_unique<tablefixture::BundledTable>(false);
        QVERIFY(m_table->graphics().basePainter().images());
    }

    void cleanupTestCase() { m_table.reset(); }

    void placesEverythingInsideTheView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("ruleset");
        for (const QSize size : views)
            for (const bool compact : { false, true })
                for (int seats = 2; seats <= 4; ++seats)
                    for (int ruleset = 0; ruleset <= 5; ++ruleset)
                        QTest::addRow("%dx%d %s %d seats ruleset %d", size.width(), size.height(),
                            compact ? "compact" : "regular", seats, ruleset)
                            << size << compact << seats << ruleset;
    }

    void placesEverythingInsideTheView()
    {
        QFETCH(QSize, size);
        QFETCH(bool, compact);
        QFETCH(int, seats);
        QFETCH(int, ruleset);
        Table t(ruleset, seats, compact);
        t.items.fitView(size);
        const QRectF view(QPointF(0, 0), QSizeF(size));
        QCOMPARE(t.view.sceneRect(), view);

        const QList<QGraphicsItem*> drawn = leaves(t.items.scene());
        QVERIFY(drawn.size() > 100);
        for (const QGraphicsItem* item : drawn) {
            const QRectF r = item->sceneBoundingRect();
            if (!view.contains(r))
                QFAIL(qPrintable(QStringLiteral("item at %1,%2 %3x%4 leaves the view")
                                     .arg(r.x())
                                     .arg(r.y())
                                     .arg(r.width())
                                     .arg(r.height())));
        }

        // Ponds apart from each other.
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j) {
                const QRectF a = tilesRect(t.items.discardView(i));
                const QRectF b = tilesRect(t.items.discardView(j));
                if (a.isValid() && b.isValid() && a.intersects(b))
                    QFAIL(qPrintable(QStringLiteral("ponds %1 and %2 overlap").arg(i).arg(j)));
            }
        }
        // Ponds apart from the own hand and the melds.
        const QRectF hand = tilesRect(t.items.handView());
        QVERIFY(hand.isValid());
        for (int i = 0; i < 4; ++i) {
            const QRectF pond = tilesRect(t.items.discardView(i));
            QVERIFY2(!pond.intersects(hand), qPrintable(QStringLiteral("pond %1 under the hand").arg(i)));
        }

        QCOMPARE(t.items.hiddenHandView(0)->pos(), t.items.handView()->pos());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(t.items.windView(i)->pos(), t.items.windPosition(i));
    }

    void windPointsFollowThePlacementTables_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("seats");
        for (const QSize size : views)
            for (const bool compact : { false, true })
                for (int seats = 2; seats <= 4; ++seats)
                    QTest::addRow(
                        "%dx%d %s %d seats", size.width(), size.height(), compact ? "compact" : "regular", seats)
                        << size << compact << seats;
    }

    // The points from the measures the items give, by the tables of each layout.
    void windPointsFollowThePlacementTables()
    {
        QFETCH(QSize, size);
        QFETCH(bool, compact);
        QFETCH(int, seats);
        Table t(3, seats, compact);
        t.items.fitView(size);
        const int wm = t.items.windView(0)->width();
        const int hm = t.items.windView(0)->height();
        const QPoint Z(int(std::floor(size.width() * 0.5 + 0.5)), int(std::floor(size.height() * 0.5 + 0.5)));
        std::array<QPointF, 4> expected;
        if (compact) {
            auto* city = dynamic_cast<CompactCityView*>(t.items.cityView());
            QVERIFY(city);
            const auto* layout = dynamic_cast<GameTableCompactLayout*>(t.items.layout());
            QVERIFY(layout);
            const QSize c = layout->centreSize(TileGraphics::instance()->gameScale());
            const int k = int(city->rect().height());
            const int v = 2 * TileGraphics::instance()->scaledPainter().images()->tileSize(3, 7).depth / 9;
            const int X0 = Z.x() - c.width() / 2;
            const int Y0 = Z.y() - (c.height() + k) / 2;
            const int L = c.height() + k - v;
            expected = { QPointF(X0 - wm, Y0 + L), QPointF(X0 + c.width(), Y0 + c.height()),
                QPointF(X0 + c.width(), Y0 - hm), QPointF(X0 - wm, Y0 - hm) };
        } else {
            auto* city = dynamic_cast<SquareCityView*>(t.items.cityView());
            QVERIFY(city);
            // The wall's corner: its left side's x and its top side's y, in both arrangements.
            const int X = int(city->side(3)->pos().x());
            const int Y = int(city->side(2)->pos().y());
            const QRectF CR = city->centreRect().translated(X, Y);
            const int ww = city->width();
            const int RH = int(city->rect().height());
            QCOMPARE(X, Z.x() - ww / 2);
            expected = { QPointF(CR.x() - wm, Y + RH), QPointF(X + ww, CR.y() + CR.height()),
                QPointF(CR.x() + CR.width(), Y - hm), QPointF(X - wm, CR.y() - hm) };
        }
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(t.items.windPosition(i), expected[std::size_t(i)]);
            QCOMPARE(t.items.windView(i)->pos(), expected[std::size_t(i)]);
        }
    }

    // Seat counts outside 2-4 (a fresh table names 0) size the table as one of four seats, in
    // both layouts; without that the compact layout divided by zero.
    void seatCountsOutsideTwoToFourCountAsFour_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("seats");
        for (const bool compact : { false, true })
            for (const int seats : { 0, 1, 5, -2 })
                QTest::addRow("%s %d seats", compact ? "compact" : "regular", seats) << compact << seats;
    }

    void seatCountsOutsideTwoToFourCountAsFour()
    {
        QFETCH(bool, compact);
        QFETCH(int, seats);
        QGraphicsView view;
        TableItems items(&view);
        TableInfo info;
        info.ruleset = 3;
        info.capacity.seats = 4;
        items.setTableInfo(info);
        items.setCompactLayout(compact);
        const TileScale four = items.layout()->scaleFor(1280, 800);
        QVERIFY(GameTableLayout::usableScale(four));

        info.capacity.seats = seats;
        items.setTableInfo(info);
        QCOMPARE(GameTableLayout::seatCount(info), 4);
        const TileScale s = items.layout()->scaleFor(1280, 800);
        QVERIFY(GameTableLayout::usableScale(s));
        QCOMPARE(s, four);
        items.fitView(QSize(1280, 800));
        QCOMPARE(TileGraphics::instance()->gameScale().y, std::trunc(four.y * 32) / 32);
    }

    void freshTableInfoGetsAUsableScale()
    {
        QGraphicsView view;
        TableItems items(&view);
        QCOMPARE(items.tableInfo().capacity.seats, 0);
        for (const bool compact : { true, false }) {
            items.setCompactLayout(compact);
            QVERIFY(GameTableLayout::usableScale(items.layout()->scaleFor(1024, 768)));
        }
    }

    // An empty view gives no usable scale, and the step that sizes the view places nothing and
    // leaves the game scale alone; the first real size places everything.
    void emptyViewPlacesNothing_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QSize>("size");
        for (const bool compact : { false, true }) {
            const char* name = compact ? "compact" : "regular";
            QTest::addRow("%s 0x0", name) << compact << QSize(0, 0);
            QTest::addRow("%s 0x600", name) << compact << QSize(0, 600);
            QTest::addRow("%s 800x0", name) << compact << QSize(800, 0);
            QTest::addRow("%s -5x10", name) << compact << QSize(-5, 10);
        }
    }

    void emptyViewPlacesNothing()
    {
        QFETCH(bool, compact);
        QFETCH(QSize, size);
        TileGraphics::instance()->setGameScale(1, 1, 1);
        Table t(0, 4, compact);
        const TileScale s = t.items.layout()->scaleFor(size.width(), size.height());
        QVERIFY(!GameTableLayout::usableScale(s));

        t.items.fitView(size);
        QCOMPARE(TileGraphics::instance()->gameScale(), (TileScale { 1, 1, 1 }));
        QCOMPARE(t.items.handView()->pos(), QPointF());
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(t.items.discardView(i)->pos(), QPointF());
            QCOMPARE(t.items.windPosition(i), QPointF());
        }
        // Placing directly with the empty scene rectangle does nothing either.
        t.items.layout()->placeItems();
        QCOMPARE(t.items.handView()->pos(), QPointF());

        t.items.fitView(QSize(1024, 768));
        QVERIFY(t.items.handView()->pos() != QPointF());
        QVERIFY(t.items.windPosition(2) != QPointF());
    }

    // The dealt tiles live in 53 slots: a tile put past them is dropped (warned), hiding keeps
    // them in the scene, a reset deletes them.
    void dealtTileSlots()
    {
        QGraphicsView view;
        TableItems items(&view);
        QTimeLine timeLine(100);
        auto make = [&] { return std::make_unique<TileAnimation>(items.scene(), &timeLine, 5, 0, 1, 0.0, 0.5); };
        const int before = int(items.scene()->items().size());
        for (const int i : { -1, TableItems::DealtTileSlots }) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no dealt-tile slot"));
            items.setDealtTile(i, make());
            QCOMPARE(items.dealtTile(i), nullptr);
        }
        QCOMPARE(int(items.scene()->items().size()), before);

        items.setDealtTile(0, make());
        items.setDealtTile(52, make());
        QVERIFY(items.dealtTile(0) && items.dealtTile(52));
        QCOMPARE(items.dealtTile(1), nullptr);
        QVERIFY(items.dealtTile(0)->item()->isVisible());
        QCOMPARE(int(items.scene()->items().size()), before + 2);
        // A second deal replaces the slot's tile.
        items.setDealtTile(0, make());
        QCOMPARE(int(items.scene()->items().size()), before + 2);

        items.hideDealtTiles();
        QVERIFY(!items.dealtTile(0)->item()->isVisible());
        QVERIFY(!items.dealtTile(52)->item()->isVisible());
        QCOMPARE(int(items.scene()->items().size()), before + 2);

        items.resetDealtTiles();
        QCOMPARE(items.dealtTile(0), nullptr);
        QCOMPARE(items.dealtTile(52), nullptr);
        QCOMPARE(int(items.scene()->items().size()), before);
    }

    // A placement without a view has nothing to measure.
    void layoutWithoutViewPlacesNothing()
    {
        TableItems items(nullptr);
        items.setCompactLayout(false);
        items.layout()->placeItems();
        items.fitView(QSize(800, 600));
        QCOMPARE(items.handView()->pos(), QPointF());
    }

    void regularBaseScale_data()
    {
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("ruleset");
        QTest::addColumn<TileScale>("expected");
        const TileScale narrow { 0.85, 1.0, 1.1 };
        const TileScale wide { 1.0, 1.0, 1.25 };
        QTest::addRow("4 seats classic") << 4 << 0 << narrow;
        QTest::addRow("4 seats riichi") << 4 << 3 << narrow;
        QTest::addRow("3 seats kansai 108") << 3 << 4 << narrow;
        QTest::addRow("3 seats riichi 136") << 3 << 3 << wide;
        QTest::addRow("3 seats classic 144") << 3 << 0 << wide;
        QTest::addRow("2 seats kansai") << 2 << 4 << wide;
        QTest::addRow("2 seats classic") << 2 << 0 << wide;
        QTest::addRow("0 seats counts as 4") << 0 << 0 << narrow;
    }

    void regularBaseScale()
    {
        QFETCH(int, seats);
        QFETCH(int, ruleset);
        QFETCH(TileScale, expected);
        TableInfo info;
        info.ruleset = ruleset;
        info.capacity.seats = seats;
        QCOMPARE(GameTableRegularLayout::baseScale(info), expected);
    }

    // The scale fits the base size into the view by its tighter side.
    void scaleFitsTheTighterSide_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addRow("regular") << false;
        QTest::addRow("compact") << true;
    }

    void scaleFitsTheTighterSide()
    {
        QFETCH(bool, compact);
        Table t(3, 4, compact);
        const TileScale b
            = compact ? GameTableCompactLayout::BaseScale : GameTableRegularLayout::baseScale(t.items.tableInfo());
        const QSize base = compact ? static_cast<GameTableCompactLayout*>(t.items.layout())->baseSize(b)
                                   : static_cast<GameTableRegularLayout*>(t.items.layout())->baseSize(b);
        QVERIFY(base.width() > 0 && base.height() > 0);
        // Wide: the height decides; tall: the width.
        const TileScale wide = t.items.layout()->scaleFor(base.width() * 3, base.height());
        QCOMPARE(wide.y, b.y);
        QCOMPARE(wide.x, b.x);
        const TileScale tall = t.items.layout()->scaleFor(base.width() / 2, base.height() * 2);
        QCOMPARE(tall.z, b.z * (base.width() / 2) / base.width());
    }
    // A Japanese table of four in a 1280x800 view, worked by hand from the bundled art's base
    // measures (a declared tile 28 x 39, turned 39 x 28, a wall stack 28 wide, the hand's row
    // 52 high: both declared areas 14 + 2 x 56 = 126) and the items' own sizes at the scale
    // that follows. The inputs are checked first, so a changed measure shows as such.
    void placesByHandWorkedNumbers()
    {
        {
            // Regular: the wall 554 x 550 on the base set gives a base size of
            // (252 + 21 + 471, 252 + 21 + 468) = 744 x 741 for (0.85, 1, 1.1); f = 800 / 741.
            Table t(3, 4, false);
            auto* layout = static_cast<GameTableRegularLayout*>(t.items.layout());
            QCOMPARE(layout->baseSize({ 0.85, 1.0, 1.1 }), QSize(744, 741));
            t.items.fitView(QSize(1280, 800));
            QCOMPARE(TileGraphics::instance()->gameScale(), (TileScale { 29 / 32.0, 34 / 32.0, 38 / 32.0 }));
            auto* city = dynamic_cast<SquareCityView*>(t.items.cityView());
            QVERIFY(city);
            // Inputs: ww 495, wh 476, wd 13, the inner rectangle (35, 47, 425, 395); a = 25 / 3;
            // rowH 61; markers ceil(62 x 1.0796) = 67.
            QCOMPARE(QSize(city->width(), city->height()), QSize(495, 476));
            QCOMPARE(city->depth(), 13);
            QCOMPARE(city->centreRect(), QRectF(35, 47, 425, 395));
            QCOMPARE(t.items.handView()->rowHeight(), 61);
            QCOMPARE(t.items.windView(0)->width(), 67);
            // q = max(61 - 133 / 2, 0) = 0; X = 640 - 247 = 393; Y = 400 - 489 / 2 = 156;
            // CR = (428, 203, 425, 395); RH = 489; M = (641, 401); B0 = B1 = 8 + 66 = 74.
            const QPointF wind[4] = { { 361, 645 }, { 888, 598 }, { 853, 89 }, { 326, 136 } };
            const QPointF claim[4] = { { 641, 645 }, { 888, 401 }, { 641, 156 }, { 393, 401 } };
            const QPointF stick[4] = { { 428, 712 }, { 955, 598 }, { 853, 89 }, { 326, 203 } };
            const QPointF pond[4] = { { 436, 590 }, { 845, 590 }, { 845, 211 }, { 436, 211 } };
            const QPointF declared[4] = { { 436, 653 }, { 896, 590 }, { 845, 148 }, { 385, 211 } };
            // The hand: max(trunc((800 + 156 + 489 + 74 - 61) / 2), 156 + 489 + 74) = 729.
            const QPointF hidden[4] = { { 888, 729 }, { 962, 156 }, { 393, 82 }, { 319, 645 } };
            comparePlaces(t.items, wind, claim, stick, pond, declared, hidden);
            QCOMPARE(t.items.handView()->pos(), QPointF(888, 729));
            // 1.4 x 29/32 makes a marker of ceil(78.66) = 79, centred on (640, 400).
            QCOMPARE(t.items.prevalentWindView()->pos(), QPointF(600, 360));
        }
        {
            // Compact: ponds for (136 - 45) / 4 = 22 discards with a turned one, 179 x 156 and
            // 156 x 179; centre (21 + 179 + 156)^2 = 356; base (356 + 21 + 252, 252 + 395 + 21)
            // = 629 x 668; f = 800 / 668.
            Table t(3, 4, true);
            auto* layout = static_cast<GameTableCompactLayout*>(t.items.layout());
            QCOMPARE(layout->centreSize(GameTableCompactLayout::BaseScale), QSize(356, 356));
            QCOMPARE(layout->baseSize(GameTableCompactLayout::BaseScale), QSize(629, 668));
            t.items.fitView(QSize(1280, 800));
            QCOMPARE(TileGraphics::instance()->gameScale(), (TileScale { 28 / 32.0, 38 / 32.0, 38 / 32.0 }));
            auto* city = dynamic_cast<CompactCityView*>(t.items.cityView());
            QVERIFY(city);
            // Inputs: the wall band 46 high; d7 13 so v = 2; a = 24 / 3; markers ceil(74.25).
            QCOMPARE(city->rect().height(), 46.0);
            QCOMPARE(TileGraphics::instance()->scaledPainter().images()->tileSize(3, 7).depth, 13);
            QCOMPARE(t.items.windView(0)->width(), 75);
            // Centre trunc(24.5 + 213 + 185) = 422 square; X0 = 429, Y0 = 400 - 234 = 166,
            // L = 422 + 46 - 2 = 466; M = (640, 399); B0 = B1 = 8 + trunc(99.75) = 107.
            QCOMPARE(layout->centreSize(TileGraphics::instance()->gameScale()), QSize(422, 422));
            const QPointF wind[4] = { { 354, 632 }, { 851, 588 }, { 851, 91 }, { 354, 91 } };
            const QPointF claim[4] = { { 640, 632 }, { 851, 399 }, { 640, 166 }, { 429, 399 } };
            const QPointF stick[4] = { { 429, 707 }, { 926, 588 }, { 851, 91 }, { 354, 166 } };
            const QPointF pond[4] = { { 437, 580 }, { 843, 580 }, { 843, 174 }, { 437, 174 } };
            const QPointF declared[4] = { { 437, 640 }, { 859, 580 }, { 843, 158 }, { 421, 174 } };
            // The hand: max(trunc((800 + 166 + 466 + 53 - 61) / 2), 166 + 466 + 107) = 739.
            const QPointF hidden[4] = { { 851, 739 }, { 958, 166 }, { 429, 59 }, { 322, 632 } };
            comparePlaces(t.items, wind, claim, stick, pond, declared, hidden);
            QCOMPARE(t.items.handView()->pos(), QPointF(851, 739));
            // ceil(62 x 0.875) = 55, centred on the ponds' centre (640, 377).
            QCOMPARE(t.items.prevalentWindView()->pos(), QPointF(612, 349));
        }
    }

private:
    static void comparePlaces(const TableItems& items, const QPointF (&wind)[4], const QPointF (&claim)[4],
        const QPointF (&stick)[4], const QPointF (&pond)[4], const QPointF (&declared)[4], const QPointF (&hidden)[4])
    {
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(items.windPosition(i), wind[i]);
            QCOMPARE(items.windView(i)->pos(), wind[i]);
            QCOMPARE(items.playerActionView(i)->pos(), claim[i]);
            QCOMPARE(items.riichiStickView(i)->pos(), stick[i]);
            QCOMPARE(items.discardView(i)->pos(), pond[i]);
            QCOMPARE(items.declaredView(i)->pos(), declared[i]);
            QCOMPARE(items.hiddenHandView(i)->pos(), hidden[i]);
        }
    }
};

Q_DECLARE_METATYPE(QSize)

MJ_TEST_MAIN(TestTableLayout)
#include "tst_table_layout.moc"
