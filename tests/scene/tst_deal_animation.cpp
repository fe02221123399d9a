// The deal of the starting hands from the wall to the seats, stepped by its time line.
#include "FakeTableHost.h"
#include "HandArtFixture.h"
#include "scene/CityView.h"
#include "scene/DealStartHandAnimation.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HiddenHandView.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTimeLine>

#include <array>
#include <memory>

namespace {

// The live end of a wall: each tile taken moves the end one stack along.
class FakeWall final : public TileAnimationSource {
public:
    QPointF front { 300, 250 };
    int orientation = 0;
    int taken = 0;
    int asked = 0;

    using TileAnimationSource::positions;
    using TileAnimationSource::take;
    TileKeyFrames positions(int n) override
    {
        ++asked;
        return TileKeyFrames(std::size_t(std::max(n, 0)), TileKeyFrame { front, 5, orientation });
    }
    void take(int n) override
    {
        taken += n;
        front.rx() -= 10 * n;
    }
};

// Hidden hands at four places around the table, in a scene, with a host that knows them.
struct Table {
    handfixture::Graphics graphics;
    GameGraphicsScene scene;
    FakeTableHost host;
    FakeWall wall;
    std::array<HiddenHandView*, 4> hands {};

    explicit Table(int players, int bottomWind = 0)
    {
        const std::array<QPointF, 4> places { QPointF(500, 600), QPointF(800, 120), QPointF(200, 60),
            QPointF(60, 500) };
        for (int o = 0; o < 4; ++o) {
            auto* hand = new HiddenHandView(o);
            hand->setPos(places[std::size_t(o)]);
            scene.addItem(hand);
            hands[std::size_t(o)] = hand;
            host.hidden[std::size_t(o)] = hand;
        }
        host.gameScene = &scene;
        host.players = players;
        host.wind = bottomWind;
    }

    int filledSlots() const
    {
        int n = 0;
        for (int i = 0; i < TableHost::DealtTileSlots; ++i)
            n += host.dealtTile(i) ? 1 : 0;
        return n;
    }
};

int orientationOf(int wind, int bottomWind)
{
    return ((wind - bottomWind) % 4 + 4) % 4;
}

QString text(QPointF p)
{
    return QDebug::toString(p);
}

// The eased time at which the time line's value reaches v.
int timeForValue(const QTimeLine& line, qreal v)
{
    int lo = 0, hi = line.duration();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (line.valueForTime(mid) < v)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}

class TestDealAnimation : public QObject {
    Q_OBJECT

private slots:
    void dealOrder_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QList<int>>("order");
        const auto fours = [](std::initializer_list<int> winds) {
            QList<int> order;
            for (int pass = 0; pass < 3; ++pass)
                for (const int w : winds)
                    order << w << w << w << w;
            for (const int w : winds)
                order << w;
            order << 0;
            return order;
        };
        QTest::addRow("4 players") << 4 << 53 << fours({ 0, 1, 2, 3 });
        QTest::addRow("3 players") << 3 << 40 << fours({ 0, 1, 2 });
        QTest::addRow("2 players") << 2 << 27 << fours({ 0, 2 });
        QTest::addRow("1 player") << 1 << 0 << QList<int> {};
        QTest::addRow("5 players") << 5 << 0 << QList<int> {};
        QTest::addRow("no players") << 0 << 0 << QList<int> {};
    }

    void dealOrder()
    {
        QFETCH(int, players);
        QFETCH(int, tiles);
        QFETCH(QList<int>, order);
        QCOMPARE(DealStartHandAnimation::tileCount(players), tiles);
        QCOMPARE(order.size(), tiles);
        for (int i = 0; i < tiles; ++i)
            QCOMPARE(DealStartHandAnimation::dealWind(players, i), order[i]);
        // Past the last tile, and outside the table, the entries are 0.
        for (int i = tiles; i < 60; ++i)
            QCOMPARE(DealStartHandAnimation::dealWind(players, i), 0);
        QCOMPARE(DealStartHandAnimation::dealWind(players, -1), 0);
    }

    void orderSpotChecks()
    {
        // Spot checks against the written order for four players.
        QCOMPARE(DealStartHandAnimation::dealWind(4, 15), 3);
        QCOMPARE(DealStartHandAnimation::dealWind(4, 16), 0);
        QCOMPARE(DealStartHandAnimation::dealWind(4, 47), 3);
        QCOMPARE(DealStartHandAnimation::dealWind(4, 49), 1);
        QCOMPARE(DealStartHandAnimation::dealWind(4, 52), 0);
        QCOMPARE(DealStartHandAnimation::dealWind(2, 25), 2);
        QCOMPARE(DealStartHandAnimation::startTime(0), 0.0);
        QCOMPARE(DealStartHandAnimation::startTime(3), 0.0);
        QCOMPARE(DealStartHandAnimation::startTime(4), 4 * 0.667 / 53);
        QCOMPARE(DealStartHandAnimation::endTime(52), 52 * 0.667 / 53 + 0.333);
    }

    void dealsToEverySeat_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("bottomWind");
        for (const int players : { 2, 3, 4 })
            for (int wind = 0; wind < 4; ++wind)
                QTest::addRow("%d players, bottom wind %d", players, wind) << players << wind;
    }

    // Run to the end: every tile lies where the hidden hand's next place is, East has 14.
    void dealsToEverySeat()
    {
        QFETCH(int, players);
        QFETCH(int, bottomWind);
        Table table(players, bottomWind);
        DealStartHandAnimation deal(&table.host, &table.wall);
        QCOMPARE(deal.players(), players);
        QCOMPARE(deal.bottomWind(), bottomWind);
        deal.start(false);
        const int n = 13 * players + 1;
        QVERIFY(deal.isRunning());
        QCOMPARE(table.filledSlots(), n);
        QCOMPARE(table.wall.taken, n);
        QCOMPARE(table.host.refusedSlots, 0);

        deal.timeLine()->setCurrentTime(deal.timeLine()->duration());
        std::array<int, 4> perSeat {};
        for (int i = 0; i < n; ++i) {
            const int o = orientationOf(DealStartHandAnimation::dealWind(players, i), bottomWind);
            TileAnimation* tile = table.host.dealtTile(i);
            QVERIFY(tile && tile->item());
            QCOMPARE(tile->endOrientation(), o);
            QCOMPARE(tile->startOrientation(), 0);
            QCOMPARE(tile->item()->kind(), 5);
            QCOMPARE(tile->item()->orientation(), o);
            QVERIFY(tile->item()->isVisible());
            HiddenHandView* hand = table.hands[std::size_t(o)];
            const int f = perSeat[std::size_t(o)]++;
            const QPointF centre = hand->tileScenePos(f) + TileAnimationSizes::half(5, o);
            QVERIFY2(QLineF(tile->item()->pos(), centre).length() < 1e-6,
                qPrintable(QStringLiteral("tile %1: %2 vs %3").arg(i).arg(text(tile->item()->pos()), text(centre))));
            QCOMPARE(tile->item()->zValue(), hand->tileZValue(f));
        }
        // East gets 14 tiles, every other player 13; empty seats get none.
        for (int w = 0; w < 4; ++w) {
            const int expected
                = (players == 2 && (w == 1 || w == 3)) || (players == 3 && w == 3) ? 0 : (w == 0 ? 14 : 13);
            QCOMPARE(perSeat[std::size_t(orientationOf(w, bottomWind))], expected);
        }
        for (int i = n; i < TableHost::DealtTileSlots; ++i)
            QVERIFY(!table.host.dealtTile(i));
    }

    // Tiles of a group start together; a group waits at the wall until its start time.
    void steppedInGroupsOfFour()
    {
        Table table(4);
        DealStartHandAnimation deal(&table.host, &table.wall);
        deal.start(false);
        QTimeLine& line = *deal.timeLine();

        // At time 0 the first four are already in flight order (middle z at once); the rest
        // lie at the wall with its y as z.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(table.host.dealtTile(i)->item()->zValue(), 1000.0 + i);
        const TileAnimation* fifth = table.host.dealtTile(4);
        QCOMPARE(fifth->item()->zValue(), 250.0);
        const QPointF fifthStart = QPointF(300 - 40, 250) + TileAnimationSizes::half(5, 0);
        QCOMPARE(fifth->item()->pos(), fifthStart);

        // Just before group 1 starts: tile 0 has moved, tile 4 has not.
        const qreal t1Start = DealStartHandAnimation::startTime(4);
        line.setCurrentTime(timeForValue(line, t1Start) - 2);
        QVERIFY(line.currentValue() < t1Start);
        const QPointF tile0Start = QPointF(300, 250) + TileAnimationSizes::half(5, 0);
        QVERIFY(table.host.dealtTile(0)->item()->pos() != tile0Start);
        QCOMPARE(fifth->item()->pos(), fifthStart);
        QCOMPARE(fifth->item()->zValue(), 250.0);

        // Once it starts, its middle z-value applies and it moves.
        line.setCurrentTime(timeForValue(line, t1Start) + 20);
        QCOMPARE(fifth->item()->zValue(), 1004.0);
        QVERIFY(fifth->item()->pos() != fifthStart);

        // Group 0 lands at a third of the run: tile 0 rests at its end place after that.
        line.setCurrentTime(timeForValue(line, 0.333) + 2);
        const QPointF tile0End = table.hands[0]->tileScenePos(0) + TileAnimationSizes::half(5, 0);
        QVERIFY2(QLineF(table.host.dealtTile(0)->item()->pos(), tile0End).length() < 1e-6,
            qPrintable(text(table.host.dealtTile(0)->item()->pos())));
        QCOMPARE(table.host.dealtTile(0)->item()->zValue(), table.hands[0]->tileZValue(0));
        // The last group has not left the wall yet.
        QVERIFY(line.currentValue() < DealStartHandAnimation::startTime(52));
        QCOMPARE(table.host.dealtTile(52)->item()->zValue(), 250.0);
        QCOMPARE(table.host.dealtTile(52)->item()->pos(), QPointF(300 - 520, 250) + TileAnimationSizes::half(5, 0));
    }

    // A deal for a player count outside 2-4 would run past the deal table and the 53 slots:
    // there is none, as when the deal is skipped.
    void noDealOutsideTwoToFour_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("skip");
        QTest::addRow("1 player") << 1 << false;
        QTest::addRow("5 players") << 5 << false;
        QTest::addRow("8 players") << 8 << false;
        QTest::addRow("no players") << 0 << false;
        QTest::addRow("negative") << -3 << false;
        QTest::addRow("4 players skipped") << 4 << true;
    }

    void noDealOutsideTwoToFour()
    {
        QFETCH(int, players);
        QFETCH(bool, skip);
        Table table(players);
        auto* deal = new DealStartHandAnimation(&table.host, &table.wall);
        QSignalSpy finished(deal, &GameWindowAnimation::finished);
        auto start = deal->createStartAction();
        auto end = deal->createEndAction();
        if (!skip)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("deal: no deal for"));
        // Nothing runs, so the queue goes straight on.
        QCOMPARE(start->execute(skip), true);
        QCOMPARE(end->execute(skip), true);
        QCOMPARE(table.filledSlots(), 0);
        QCOMPARE(table.wall.taken, 0);
        QCOMPARE(table.wall.asked, 0);
        QCOMPARE(table.host.refusedSlots, 0);
        QCOMPARE(finished.count(), 0);
    }

    // Finished straight after the start (a flushed queue): every tile lands, and the stopped
    // run never reports its end.
    void flushLandsEveryTile()
    {
        Table table(3, 2);
        DealStartHandAnimation deal(&table.host, &table.wall);
        QSignalSpy finished(&deal, &GameWindowAnimation::finished);
        deal.start(false);
        deal.timeLine()->setCurrentTime(200);
        deal.finish(false);
        QVERIFY(!deal.isRunning());
        std::array<int, 4> perSeat {};
        for (int i = 0; i < 40; ++i) {
            const int o = orientationOf(DealStartHandAnimation::dealWind(3, i), 2);
            const int f = perSeat[std::size_t(o)]++;
            const QPointF centre = table.hands[std::size_t(o)]->tileScenePos(f) + TileAnimationSizes::half(5, o);
            QVERIFY2(QLineF(table.host.dealtTile(i)->item()->pos(), centre).length() < 1e-6,
                qPrintable(QStringLiteral("tile %1").arg(i)));
        }
        QTest::qWait(60);
        QCOMPARE(finished.count(), 0);
    }

    void secondDealReplacesTheFirst()
    {
        Table table(4);
        DealStartHandAnimation first(&table.host, &table.wall);
        first.start(false);
        first.finish(false);
        // Marks the first deal's items, as addresses may come back for the second deal's.
        constexpr int MarkKey = 77;
        for (int i = 0; i < 53; ++i)
            table.host.dealtTile(i)->item()->setData(MarkKey, QStringLiteral("first"));
        const int itemsAfterFirst = int(table.scene.items().size());

        table.wall.front = QPointF(100, 100);
        DealStartHandAnimation second(&table.host, &table.wall);
        second.start(false);
        QCOMPARE(table.filledSlots(), 53);
        // Slot by slot the old moving tiles left the scene: as many items as before.
        QCOMPARE(int(table.scene.items().size()), itemsAfterFirst);
        for (const QGraphicsItem* item : table.scene.items())
            QVERIFY(item->data(MarkKey).toString() != QStringLiteral("first"));
        const QPointF secondStart = QPointF(100 - 10 * 52, 100) + TileAnimationSizes::half(5, 0);
        QCOMPARE(table.host.dealtTile(52)->item()->pos(), secondStart);
        // The first deal no longer owns those slots: finishing it again moves nothing.
        first.finish(false);
        QCOMPARE(table.host.dealtTile(52)->item()->pos(), secondStart);
    }

    // Smaller deals leave the later slots of an earlier, larger deal alone.
    void threePlayerDealAfterFour()
    {
        Table table(4);
        DealStartHandAnimation four(&table.host, &table.wall);
        four.start(false);
        four.finish(false);
        const TileAnimation* last = table.host.dealtTile(52);
        table.host.players = 3;
        DealStartHandAnimation three(&table.host, &table.wall);
        three.start(false);
        QCOMPARE(table.host.dealtTile(52), last);
        QVERIFY(table.host.dealtTile(39) != nullptr);
    }

    void runsThroughTheQueueEntries()
    {
        Table table(2, 1);
        auto* deal = new DealStartHandAnimation(&table.host, &table.wall);
        QPointer<DealStartHandAnimation> alive(deal);
        QSignalSpy finished(deal, &GameWindowAnimation::finished);
        auto start = deal->createStartAction();
        auto end = deal->createEndAction();
        QCOMPARE(start->execute(false), false);
        QVERIFY(finished.wait(5000));
        QCOMPARE(end->execute(false), true);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(finished.count(), 1);
        // The moving tiles outlive the animation, in the host's slots.
        QCOMPARE(table.filledSlots(), 27);
        QVERIFY(table.host.dealtTile(26)->item()->isVisible());
    }

    // Pictures of a four-player deal half way and at its end, for a person to look at; the
    // landed tiles cover the places of the hidden hands.
    void pictureOfADeal()
    {
        Table table(4, 1);
        DealStartHandAnimation deal(&table.host, &table.wall);
        deal.start(false);
        const auto render = [&table](const QString& name) {
            QImage image(1000, 760, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(20, 90, 50));
            QPainter painter(&image);
            table.scene.render(&painter, QRectF(), QRectF(0, 0, 1000, 760));
            painter.end();
            const QString path = mjtest::artefactDir() + QLatin1Char('/') + name + QStringLiteral(".png");
            image.save(path);
            return image;
        };
        deal.timeLine()->setCurrentTime(700);
        render(QStringLiteral("deal-700ms"));
        deal.finish(false);
        const QImage landed = render(QStringLiteral("deal-landed"));
        for (int o = 0; o < 4; ++o) {
            const int count = o == orientationOf(0, 1) ? 14 : 13;
            for (const int f : { 0, count - 1 }) {
                const QPointF centre = table.hands[std::size_t(o)]->tileScenePos(f) + TileAnimationSizes::half(5, o);
                QVERIFY2(landed.pixelColor(centre.toPoint()) != QColor(20, 90, 50),
                    qPrintable(QStringLiteral("seat %1 tile %2 at %3").arg(o).arg(f).arg(text(centre))));
            }
        }
    }

    // Without a wall of its own the deal takes the live end of the host's city view, which
    // gives up one tile per dealt tile.
    void dealsFromTheCityWall()
    {
        Table table(4);
        SquareCityView city(&table.scene);
        TableInfo info;
        info.ruleset = 3;
        city.setGameSettings(info);
        city.setupWall(0, 122, 14, 4, 0, {});
        city.setPosition(QPoint(250, 200));
        table.host.city = &city;
        const QPointF front = city.frontPoint();
        const int frontSide = city.frontSide();

        DealStartHandAnimation deal(&table.host);
        deal.start(false);
        QCOMPARE(table.filledSlots(), 53);
        QCOMPARE(city.wallState().live, 122 - 53);
        QCOMPARE(city.wallState().dead, 14);
        const TileAnimation* first = table.host.dealtTile(0);
        QCOMPARE(first->startOrientation(), frontSide);
        QCOMPARE(first->item()->pos(), front + TileAnimationSizes::half(5, frontSide));
        // Later tiles leave from where the wall's end has moved to.
        QVERIFY(table.host.dealtTile(52)->item()->pos() != first->item()->pos());
        deal.finish(false);
        const QPointF centre = table.hands[0]->tileScenePos(13) + TileAnimationSizes::half(5, 0);
        QCOMPARE(table.host.dealtTile(52)->item()->pos(), centre);
    }

    void noWallNoDeal()
    {
        Table table(4);
        // Neither a wall of its own nor a city view in the host.
        DealStartHandAnimation deal(&table.host);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("deal: no wall"));
        deal.start(false);
        QVERIFY(!deal.isRunning());
        QCOMPARE(table.filledSlots(), 0);
    }
};

MJ_TEST_MAIN(TestDealAnimation)
#include "tst_deal_animation.moc"
