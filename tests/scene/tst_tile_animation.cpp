// Key-framed tile moves, tile sets between fake sources and targets, and the queue entries.
#include "PainterFixture.h"
#include "app/Identity.h"
#include "scene/ItemAnimator.h"
#include "scene/TileAnimation.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimeLine>

using namespace painterfixture;

namespace {

// Tests three layers of tile movement: ItemAnimator, which interpolates position, rotation, scale
// and translation keys over a step from 0 to 1; TileAnimation, which moves one tile item and
// switches its kind and orientation at step t0; and TileAnimationSet, which takes tiles from a
// source, animates them and puts them on a target through start and end queue actions. FakeSource
// and FakeTarget return stored key frames and record each take or put call as a Call. Each test
// builds its own scene, and init installs fresh tile images with different sizes per slot so start
// and end scales differ. In the set tests the order is start action, running time line, then end
// action; a set whose end action ran is later deleted through the event loop.
bool near(QPointF a, QPointF b)
{
    return QLineF(a, b).length() < 1e-6;
}

// Compares transforms entry by entry to a small tolerance.
bool nearTransform(const QTransform& a, const QTransform& b)
{
    // Sums the absolute differences of the six affine entries; the projective entries are not
    // compared.
    const qreal d = std::abs(a.m11() - b.m11()) + std::abs(a.m12() - b.m12()) + std::abs(a.m21() - b.m21())
        + std::abs(a.m22() - b.m22()) + std::abs(a.dx() - b.dx()) + std::abs(a.dy() - b.dy());
    // Prints both transforms on a mismatch, because the calling QVERIFY only reports false.
    if (d > 1e-6)
        qWarning() << "transform" << a << "expected" << b;
    return d <= 1e-6;
}

// Linear easing makes the time-line value equal to the elapsed fraction, which stepTo relies on.
// Parenting to the scene lets the scene delete the time line.
QTimeLine* linearTimeLine(QObject* parent, int duration = 1000)
{
    auto* timeLine = new QTimeLine(duration, parent);
    timeLine->setEasingCurve(QEasingCurve::Linear);
    return timeLine;
}

// Step the time line to the (linear) fraction f. A time line does not announce the time it
// already has, so the animator takes that step directly.
void stepTo(ItemAnimator& animator, QTimeLine* timeLine, qreal f)
{
    // For example, f = 0.4 on a 1000 ms line gives 400 ms. The fraction must land on whole
    // milliseconds, or the rounded time gives a different step and the check below fails.
    const int msecs = qRound(f * timeLine->duration());
    // This case arises, for example, with stepTo(..., 0) on a fresh time line, whose current time
    // is already 0.
    if (msecs == timeLine->currentTime())
        animator.setStep(timeLine->currentValue());
    else
        timeLine->setCurrentTime(msecs);
    QCOMPARE(animator.step(), f);
}

// Records one take or put call: a tile list with count -1, or an empty list with count n. The
// defaulted == lets whole vectors of calls be compared in QCOMPARE.
struct Call {
    tile_vector tiles;
    int count = -1;
    friend bool operator==(const Call&, const Call&) = default;
};

// The using declarations keep the base overloads visible beside the overrides. positions returns
// the first n stored frames, or all of them if fewer are stored.
class FakeSource : public TileAnimationSource {
public:
    using TileAnimationSource::positions;
    using TileAnimationSource::take;

    TileKeyFrames frames;
    std::vector<Call> taken;
    // Logs each n passed to positions; it stays empty when a set never asks for key frames, as in
    // the skip test.
    std::vector<int> asked;

    TileKeyFrames positions(int n) override
    {
        asked.push_back(n);
        return { frames.begin(), frames.begin() + std::min<qsizetype>(n, qsizetype(frames.size())) };
    }
    void take(const tile_vector& tiles) override { taken.push_back({ tiles, -1 }); }
    void take(int n) override { taken.push_back({ {}, n }); }
};

// Mirrors FakeSource for the receiving side, without logging the asked counts.
class FakeTarget : public TileAnimationTarget {
public:
    using TileAnimationTarget::positions;
    using TileAnimationTarget::put;

    TileKeyFrames frames;
    std::vector<Call> putCalls;

    TileKeyFrames positions(int n) override
    {
        return { frames.begin(), frames.begin() + std::min<qsizetype>(n, qsizetype(frames.size())) };
    }
    void put(const tile_vector& tiles) override { putCalls.push_back({ tiles, -1 }); }
    void put(int n) override { putCalls.push_back({ {}, n }); }
};

// An animation that drives its time line by hand.
class PlainAnimation : public GameWindowAnimation {
public:
    using GameWindowAnimation::GameWindowAnimation;
    // Counts finish calls; start only runs the time line when not skipping, so the base class's
    // relay of finished can be tested alone.
    int finishes = 0;
    void start(bool skip) override
    {
        if (!skip)
            timeLine()->start();
    }
    void finish(bool) override { ++finishes; }
};

// Used after an end action to check that every moving tile was hidden.
int visibleItems(const QGraphicsScene& scene)
{
    int n = 0;
    for (const QGraphicsItem* item : scene.items())
        n += item->isVisible() ? 1 : 0;
    return n;
}

}

class TestTileAnimation : public QObject {
    Q_OBJECT

private:
    // Built once per run in initTestCase; the graphics and installation are rebuilt for each test.
    std::unique_ptr<Art> m_art;
    std::unique_ptr<TileGraphics> m_graphics;
    // Constructed over m_graphics in init and reset before it in cleanup, so it never outlives the
    // graphics it was given.
    std::unique_ptr<mj::Installation<TileGraphics>> m_installation;

    // These are the images set in init at three different scales.
    const TileImages& images() { return *m_graphics->scaledPainter().images(); }
    // Centre offset of the tile picture. TileAnimation places the item position on that centre, so
    // expected positions are a frame position plus this offset.
    QPointF half(int kind, int orientation)
    {
        const QRectF place = images().imageRect(orientation, kind);
        return { place.width() / 2, place.height() / 2 };
    }
    // Width for even orientations and height for odd ones. Ratios of extents give the scale a
    // moving tile needs between two slots.
    int extent(int kind, int orientation)
    {
        const TileSize size = images().tileSize(orientation, kind);
        return orientation % 2 == 0 ? size.width : size.height;
    }

private slots:
    void initTestCase()
    {
        registerResourceBundles();
        setupSearchPaths({});
        m_art = std::make_unique<Art>(QDir::tempPath() + QStringLiteral("/animation-art"));
    }

    void init()
    {
        // Fresh graphics for each test, so no test sees images or state left by another.
        m_graphics = graphics(*m_art);
        m_installation = std::make_unique<mj::Installation<TileGraphics>>(m_graphics.get());
        // Wall and table tiles at different sizes, so the start and end scales differ.
        m_graphics->scaledPainter().setImages(m_art->render(m_art->svg(), TileScale { 0.75, 1.0, 1.5 }));
    }

    void cleanup()
    {
        // The installation goes first because it was built over m_graphics.
        m_installation.reset();
        m_graphics.reset();
    }

    void animatorInterpolatesAndClamps()
    {
        QGraphicsRectItem item(0, 0, 10, 10);
        ItemAnimator animator;
        animator.setItem(&item);
        // With no keys, the position defaults to the origin and the scale to 1.
        QCOMPARE(animator.posAt(0.5), QPointF());
        QCOMPARE(animator.scaleAt(0.5), QPointF(1, 1));

        animator.setPosAt(0.2, QPointF(10, 0));
        animator.setPosAt(0.6, QPointF(50, 40));
        animator.setRotationAt(0, 0);
        animator.setRotationAt(1, 90);
        animator.setScaleAt(0.5, 2, 4);
        animator.setTranslationAt(0, -5, -5);
        // Before the first key and after the last the end values hold.
        QCOMPARE(animator.posAt(0), QPointF(10, 0));
        QCOMPARE(animator.posAt(0.2), QPointF(10, 0));
        // Half way from the key at 0.2 to the key at 0.6: ((10+50)/2, (0+40)/2) = (30, 20).
        QVERIFY(near(animator.posAt(0.4), QPointF(30, 20)));
        QCOMPARE(animator.posAt(0.6), QPointF(50, 40));
        QCOMPARE(animator.posAt(1), QPointF(50, 40));
        QCOMPARE(animator.posAt(7), QPointF(50, 40));
        // Rotation runs from 0 to 90 over steps 0 to 1, so step 0.25 gives 22.5.
        QCOMPARE(animator.rotationAt(0.25), 22.5);
        // A single scale key at 0.5 holds its value on both sides.
        QCOMPARE(animator.scaleAt(0.9), QPointF(2, 4));
        // A key at a step that has one replaces it.
        animator.setPosAt(0.6, QPointF(60, 40));
        QCOMPARE(animator.posAt(0.8), QPointF(60, 40));

        animator.setStep(0.5);
        QCOMPARE(animator.step(), 0.5);
        // Step 0.5 lies three quarters of the way from 0.2 to 0.6: x = 10 + 0.75·50 = 47.5 and y =
        // 0.75·40 = 30.
        QVERIFY(near(item.pos(), QPointF(47.5, 30)));
        // Rotation and scale act about the position: translate first, then scale, then rotate.
        QVERIFY(nearTransform(item.transform(), QTransform().rotate(45).scale(2, 4).translate(-5, -5)));
        // The translation of -5 brings the rect's centre (5, 5) onto the item position, so
        // rotation and scale turn the item about its centre.
        QVERIFY(near(item.mapToScene(QPointF(5, 5)), item.pos()));

        // A negative step clamps to 0, which puts the item back on the first position key.
        animator.setStep(-3);
        QCOMPARE(animator.step(), 0.0);
        QCOMPARE(item.pos(), QPointF(10, 0));
    }

    void animatorFollowsItsTimeLine()
    {
        QGraphicsRectItem item(0, 0, 10, 10);
        QTimeLine timeLine(1000);
        // Set explicitly, so the test checks that the animator uses the eased value rather than
        // the elapsed fraction.
        timeLine.setEasingCurve(QEasingCurve::InOutSine);
        {
            ItemAnimator animator;
            animator.setItem(&item);
            animator.setTimeLine(&timeLine);
            animator.setPosAt(0, QPointF(0, 0));
            animator.setPosAt(1, QPointF(100, 0));
            timeLine.setCurrentTime(250);
            // The eased value drives the keys.
            const qreal eased = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(0.25);
            QCOMPARE(animator.step(), eased);
            QVERIFY(near(item.pos(), QPointF(100 * eased, 0)));
            // InOutSine lags the linear value in the first half, which shows the easing was
            // applied.
            QVERIFY(eased < 0.25);
        }
        // A destroyed animator no longer follows.
        timeLine.setCurrentTime(800);
        // At 800 ms the eased value is past one half, so the item would be beyond x = 50 if the
        // animator still followed.
        QVERIFY(item.pos().x() < 50);
    }

    // Columns are the tile kind, start and end orientations and the expected signed quarter turns.
    // The same orientation change gives different turns per kind, for example 2 face up against 0
    // face down. Orientations 7 and -2 give the same answers as 3 and 2 in the rows above.
    void quarterTurns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("turns");
        QTest::addRow("face up bottom to top") << 0 << 0 << 2 << 2;
        QTest::addRow("face down bottom to top") << 1 << 0 << 2 << 0;
        QTest::addRow("face up bottom to left") << 0 << 0 << 3 << -1;
        QTest::addRow("face up left to bottom") << 0 << 3 << 0 << 1;
        QTest::addRow("hand bottom to right") << 3 << 0 << 1 << 1;
        QTest::addRow("face down bottom to left") << 1 << 0 << 3 << 1;
        QTest::addRow("concealed right to top") << 4 << 1 << 2 << 1;
        QTest::addRow("wall stack same seat") << 5 << 2 << 2 << 0;
        QTest::addRow("orientation out of range") << 0 << 0 << 7 << -1;
        QTest::addRow("negative orientation") << 0 << 0 << -2 << 2;
    }

    void quarterTurns()
    {
        QFETCH(int, kind);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, turns);
        QCOMPARE(TileAnimation::quarterTurns(kind, start, end), turns);
    }

    // t0 and t1 are the steps at which the turn starts and ends. The first three rows turn over
    // the whole move; the last two wait before turning.
    void moveAtStartTurnAndEnd_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("endKind");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<qreal>("t0");
        QTest::addColumn<qreal>("t1");
        QTest::addRow("face up bottom to top, turn at once") << 0 << 0 << 0 << 2 << 0.0 << 1.0;
        QTest::addRow("face up bottom to left") << 0 << 0 << 0 << 3 << 0.0 << 1.0;
        QTest::addRow("face down bottom to top") << 1 << 1 << 0 << 2 << 0.0 << 1.0;
        QTest::addRow("wall to right hand, late turn") << 5 << 4 << 0 << 1 << 0.4 << 0.8;
        QTest::addRow("face up right to left, late") << 0 << 0 << 1 << 3 << 0.5 << 0.75;
    }

    void moveAtStartTurnAndEnd()
    {
        QFETCH(int, kind);
        QFETCH(int, endKind);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(qreal, t0);
        QFETCH(qreal, t1);

        QGraphicsScene scene;
        QTimeLine* timeLine = linearTimeLine(&scene);
        const QPointF from(100, 300);
        const QPointF to(400, 50);
        // TileAnimation is an ItemAnimator, so stepTo drives it directly. It creates its item in
        // the scene at construction.
        TileAnimation move(&scene, timeLine, kind, start, end, t0, t1);
        move.setEndKind(endKind);
        move.setTile(tile(7));
        move.setStartPos(from);
        move.setStartScale(0.5);
        move.setEndPos(to);
        move.setEndScale(1.5);
        move.setMiddleZValue(300);
        move.setEndZValue(150);
        TileView* item = move.item();
        QVERIFY(item);
        QCOMPARE(item->scene(), &scene);
        QCOMPARE(item->tile(), std::int8_t(7));

        // Built: at the start point, start orientation and kind.
        const QPointF m = from + half(kind, start);
        QCOMPARE(item->pos(), m);
        QCOMPARE(item->orientation(), start);
        QCOMPARE(item->kind(), kind);
        // When the turn starts at once, the item already holds the middle z of 300. Otherwise it
        // holds 200, a value this test never sets.
        QCOMPARE(item->zValue(), t0 == 0 ? 300.0 : 200.0);
        // The picture's centre sits on the position.
        QVERIFY(near(item->mapToScene(half(kind, start)), m));

        // The expected rotations below are built from this count.
        const int q = TileAnimation::quarterTurns(kind, start, end);
        if (t0 > 0) {
            // Before t0: upright, at the start, start pose, first z.
            stepTo(move, timeLine, t0 / 2);
            QCOMPARE(item->orientation(), start);
            QCOMPARE(item->kind(), kind);
            QVERIFY(near(item->pos(), m));
            QVERIFY(nearTransform(item->transform(),
                QTransform().scale(0.5, 0.5).translate(-half(kind, start).x(), -half(kind, start).y())));
            QCOMPARE(item->zValue(), 200.0);
        }

        // At t0: end orientation and kind, turned back by q quarters so nothing jumps.
        stepTo(move, timeLine, t0);
        QCOMPARE(item->orientation(), end);
        QCOMPARE(item->kind(), endKind);
        QVERIFY(near(item->pos(), m));
        const QPointF h = half(endKind, end);
        QVERIFY(
            nearTransform(item->transform(), QTransform().rotate(q * 90.0).scale(0.5, 0.5).translate(-h.x(), -h.y())));
        QVERIFY(near(item->mapToScene(h), m));
        // While turning, z is the middle value; it drops to the end value only when t0 >= t1.
        QCOMPARE(item->zValue(), t0 >= t1 ? 150.0 : 300.0);

        // Half way from t0 to t1: half the turn, half the way.
        stepTo(move, timeLine, (t0 + t1) / 2);
        const QPointF endPoint = to + half(endKind, end);
        QVERIFY(near(item->pos(), (m + endPoint) / 2));
        QVERIFY(nearTransform(item->transform(), QTransform().rotate(q * 45.0).scale(1, 1).translate(-h.x(), -h.y())));

        // At the end: on the end point, upright, end scale, end z.
        stepTo(move, timeLine, 1);
        QVERIFY(near(item->pos(), endPoint));
        QVERIFY(nearTransform(item->transform(), QTransform().scale(1.5, 1.5).translate(-h.x(), -h.y())));
        QCOMPARE(item->zValue(), 150.0);
        QCOMPARE(item->orientation(), end);
        QCOMPARE(item->kind(), endKind);
    }

    void destroyingRemovesTheItem()
    {
        QGraphicsScene scene;
        QTimeLine timeLine(100);
        {
            TileAnimation move(&scene, &timeLine, 0, 0, 1, 0, 1);
            // The moving tile's item is added to the scene on construction and removed with the
            // animation.
            QCOMPARE(scene.items().size(), 1);
        }
        QVERIFY(scene.items().isEmpty());
        // A scene cleared first takes the item with it; the move then only forgets it.
        TileAnimation move(&scene, &timeLine, 0, 0, 1, 0, 1);
        // Clearing the scene deletes the item. The move then reports a null item, and the calls
        // below must cope with having none.
        scene.clear();
        QCOMPARE(move.item(), nullptr);
        timeLine.setCurrentTime(50);
        move.jumpToEnd();
        move.setVisible(false);

        // Moving tiles may outlive the animation whose time line drove them (the dealt tiles).
        auto* shortLived = new QTimeLine(100);
        TileAnimation dealt(&scene, shortLived, 5, 0, 2, 0.2, 0.9);
        QCOMPARE(dealt.timeLine(), shortLived);
        // At the line's end the item shows its end kind and orientation.
        shortLived->setCurrentTime(100);
        QCOMPARE(dealt.item()->kind(), 5);
        QCOMPARE(dealt.item()->orientation(), 2);
        delete shortLived;
        // Deleting the time line resets timeLine() to null, and the item keeps its last state and
        // stays visible.
        QCOMPARE(dealt.timeLine(), nullptr);
        QVERIFY(dealt.item()->isVisible());
    }

    void tileSetRunsThroughTheQueue_data()
    {
        // Covers both constructors: the one taking a tile count and the one taking a tile list.
        QTest::addColumn<bool>("byCount");
        QTest::addRow("tile list") << false;
        QTest::addRow("count") << true;
    }

    void tileSetRunsThroughTheQueue()
    {
        QFETCH(bool, byCount);
        QGraphicsScene scene;
        FakeSource source;
        source.frames = { { QPointF(10, 400), 3, 0 }, { QPointF(40, 400), 3, 0 } };
        FakeTarget target;
        target.frames = { { QPointF(300, 20), 0, 2 }, { QPointF(320, 20), 0, 2 } };
        const tile_vector tiles { tile(3), tile(30) };
        auto* set = byCount ? new TileAnimationSet(&scene, &source, &target, 100, 2)
                            : new TileAnimationSet(&scene, &source, &target, 100, tiles);
        // Becomes null once the set deletes itself, which the end of the test checks.
        QPointer<TileAnimationSet> alive(set);
        QSignalSpy finished(set, &GameWindowAnimation::finished);
        // The set configures its own time line: a 20 ms update interval, InOutSine easing and the
        // given duration.
        QCOMPARE(set->timeLine()->updateInterval(), 20);
        QCOMPARE(set->timeLine()->easingCurve().type(), QEasingCurve::InOutSine);
        QCOMPARE(set->timeLine()->duration(), 100);

        std::unique_ptr<GameWindowAction> startAction = set->createStartAction();
        auto endAction = std::unique_ptr<GameWindowAction>(set->createEndAction());
        // false means the animation is running and the queue must wait for finished.
        QVERIFY(!startAction->execute(false));
        QVERIFY(set->isRunning());
        // The key frames were read, then the source gave the tiles up at once.
        QCOMPARE(source.taken.size(), std::size_t(1));
        // The source and target receive the same form the set was built with: a count call or the
        // tile list.
        const Call expected = byCount ? Call { {}, 2 } : Call { tiles, -1 };
        QCOMPARE(source.taken[0], expected);
        QVERIFY(target.putCalls.empty());
        QCOMPARE(set->movingTiles().size(), std::size_t(2));
        // Count-built sets animate kind 1 and list-built ones kind 0, with tile codes copied only
        // from a list.
        const int kind = byCount ? 1 : 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const TileView* item = set->movingTiles()[i]->item();
            QCOMPARE(item->kind(), kind);
            if (!byCount)
                QCOMPARE(item->tile(), tiles[i].code);
            // Scaled from the hand's size to the pond's.
            const qreal r = extent(kind, 2);
            // The scale at step 0 is the source slot's extent over the moving tile's own extent at
            // orientation 2, so the tile starts at the hand's size.
            QCOMPARE(set->movingTiles()[i]->scaleAt(0).x(), extent(3, 0) / r);
            QCOMPARE(set->movingTiles()[i]->scaleAt(1).x(), extent(0, 2) / r);
            // The images set in init make these ratios differ, so the scale really changes.
            QVERIFY(set->movingTiles()[i]->scaleAt(0).x() != set->movingTiles()[i]->scaleAt(1).x());
        }

        // finished comes from the time line ending, once.
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!set->isRunning());
        for (std::size_t i = 0; i < 2; ++i) {
            const TileView* item = set->movingTiles()[i]->item();
            // Each tile ends on its own target frame, centred.
            QVERIFY(near(item->pos(), target.frames[i].position + half(kind, 2)));
            QCOMPARE(item->orientation(), 2);
            QCOMPARE(item->kind(), kind);
            QVERIFY(item->isVisible());
        }

        // true means the end action completes at once. It puts the tiles on the target in the same
        // form they were taken and hides the moving tiles.
        QVERIFY(endAction->execute(false));
        QCOMPARE(target.putCalls.size(), std::size_t(1));
        QCOMPARE(target.putCalls[0], expected);
        for (const auto& move : set->movingTiles())
            QVERIFY(!move->item()->isVisible());
        // Waiting past the duration brings no second finished.
        QTest::qWait(150);
        QCOMPARE(finished.count(), 1);
        // Deleted through the event loop, with its moving tiles.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
        QVERIFY(scene.items().isEmpty());
        // The end action does not take from the source again.
        QCOMPARE(source.taken.size(), std::size_t(1));
    }

    void flushEndsLikeANormalRun()
    {
        // The queue flushed: start(false) and finish(false) back to back.
        QGraphicsScene scene;
        FakeSource source;
        source.frames = { { QPointF(10, 400), 3, 0 } };
        FakeTarget target;
        target.frames = { { QPointF(300, 20), 0, 1 } };
        const tile_vector tiles { tile(12) };
        TileAnimationSet set(&scene, &source, &target, 100, tiles);
        QSignalSpy finished(&set, &GameWindowAnimation::finished);
        // Both calls run with no event loop between them, as a flushed queue makes them.
        set.start(false);
        QVERIFY(set.isRunning());
        set.finish(false);

        QVERIFY(!set.isRunning());
        QCOMPARE(source.taken, std::vector<Call>({ { tiles, -1 } }));
        QCOMPARE(target.putCalls, std::vector<Call>({ { tiles, -1 } }));
        QCOMPARE(set.movingTiles().size(), std::size_t(1));
        const TileAnimation& move = *set.movingTiles()[0];
        // The moving tile is at its end state, hidden, and stays there.
        QCOMPARE(move.step(), 1.0);
        QVERIFY(near(move.item()->pos(), QPointF(300, 20) + half(0, 1)));
        QCOMPARE(move.item()->orientation(), 1);
        QVERIFY(!move.item()->isVisible());
        QCOMPARE(visibleItems(scene), 0);
        // No late finished() resumes anything.
        QTest::qWait(250);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(move.step(), 1.0);
        // Finishing again does nothing more.
        set.finish(false);
        QCOMPARE(target.putCalls.size(), std::size_t(1));
    }

    void flushThroughTheQueueEntries()
    {
        QGraphicsScene scene;
        FakeSource source;
        source.frames = { { QPointF(10, 400), 1, 3 }, { QPointF(10, 420), 1, 3 } };
        FakeTarget target;
        target.frames = { { QPointF(300, 20), 4, 2 }, { QPointF(320, 20), 4, 2 } };
        auto* set = new TileAnimationSet(&scene, &source, &target, 100, 2);
        QPointer<TileAnimationSet> alive(set);
        QSignalSpy finished(set, &GameWindowAnimation::finished);
        auto start = set->createStartAction();
        auto end = set->createEndAction();
        start->execute(false);
        // The end action runs straight after the start, without waiting for finished, and still
        // puts the tiles.
        QVERIFY(end->execute(false));
        QVERIFY(!set->isRunning());
        QCOMPARE(target.putCalls, std::vector<Call>({ { {}, 2 } }));
        for (const auto& move : set->movingTiles()) {
            QCOMPARE(move->step(), 1.0);
            QVERIFY(!move->item()->isVisible());
        }
        QTest::qWait(250);
        QCOMPARE(finished.count(), 0);
        // The set deleted itself during the wait, and with it the moving tiles.
        QVERIFY(alive.isNull());
        QVERIFY(scene.items().isEmpty());
    }

    void skipMovesNothingVisible()
    {
        QGraphicsScene scene;
        FakeSource source;
        source.frames = { { QPointF(10, 400), 3, 0 }, { QPointF(20, 400), 3, 0 }, { QPointF(30, 400), 3, 0 } };
        FakeTarget target;
        target.frames = source.frames;
        TileAnimationSet set(&scene, &source, &target, 100, 3);
        QSignalSpy finished(&set, &GameWindowAnimation::finished);
        StartAction start(&set);
        // Nothing runs: the queue need not wait.
        QVERIFY(start.execute(true));
        QVERIFY(set.movingTiles().empty());
        QVERIFY(source.asked.empty());
        QCOMPARE(source.taken, std::vector<Call>({ { {}, 3 } }));
        QVERIFY(target.putCalls.empty());
        // finish(true) puts the three tiles although nothing moved.
        set.finish(true);
        QCOMPARE(target.putCalls, std::vector<Call>({ { {}, 3 } }));
        QVERIFY(scene.items().isEmpty());
        QTest::qWait(150);
        // With no time line run, finished is never emitted.
        QCOMPARE(finished.count(), 0);
    }

    // The number moved is the smaller of the two frame counts, with up to three tiles asked.
    void missingKeyFramesMoveWhatTheyCan_data()
    {
        QTest::addColumn<int>("sourceFrames");
        QTest::addColumn<int>("targetFrames");
        QTest::addColumn<int>("moving");
        QTest::addRow("empty source") << 0 << 3 << 0;
        QTest::addRow("empty target") << 3 << 0 << 0;
        QTest::addRow("one source frame") << 1 << 3 << 1;
        QTest::addRow("two target frames") << 3 << 2 << 2;
    }

    void missingKeyFramesMoveWhatTheyCan()
    {
        QFETCH(int, sourceFrames);
        QFETCH(int, targetFrames);
        QFETCH(int, moving);
        QGraphicsScene scene;
        FakeSource source;
        FakeTarget target;
        for (int i = 0; i < sourceFrames; ++i)
            source.frames.push_back({ QPointF(10 * i, 400), 0, 0 });
        for (int i = 0; i < targetFrames; ++i)
            target.frames.push_back({ QPointF(10 * i, 40), 0, 2 });
        const tile_vector tiles { tile(1), tile(2), tile(3) };
        TileAnimationSet set(&scene, &source, &target, 100, tiles);
        // Every row has fewer frames than tiles, so the set must warn. QTest also fails the test
        // if this warning is never received.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("tile animation: asked to move 3 tiles"));
        set.start(false);
        QCOMPARE(set.movingTiles().size(), std::size_t(moving));
        // The tiles that do move are the first ones, in list order.
        for (int i = 0; i < moving; ++i)
            QCOMPARE(set.movingTiles()[std::size_t(i)]->item()->tile(), tiles[std::size_t(i)].code);
        // All three tiles are still taken, and later put, whatever number moved.
        QCOMPARE(source.taken, std::vector<Call>({ { tiles, -1 } }));
        set.timeLine()->setCurrentTime(100);
        set.finish(false);
        QCOMPARE(target.putCalls, std::vector<Call>({ { tiles, -1 } }));
        QCOMPARE(visibleItems(scene), 0);
    }

    void finishWithoutStartPutsTheTiles()
    {
        QGraphicsScene scene;
        FakeSource source;
        FakeTarget target;
        TileAnimationSet set(&scene, &source, &target, 100, 2);
        // finish without start takes nothing but still puts the two tiles, so the target ends up
        // right.
        set.finish(false);
        QVERIFY(set.movingTiles().empty());
        QVERIFY(source.taken.empty());
        QCOMPARE(target.putCalls, std::vector<Call>({ { {}, 2 } }));
        // A start after the finish does nothing.
        set.start(false);
        QVERIFY(source.taken.empty());
        QVERIFY(!set.isRunning());
    }

    void finishedRelayedOnce()
    {
        PlainAnimation animation(60);
        QSignalSpy finished(&animation, &GameWindowAnimation::finished);
        StartAction start(&animation);
        // PlainAnimation runs its time line, so the start action tells the queue to wait.
        QVERIFY(!start.execute(false));
        QVERIFY(finished.wait(2000));
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
        // A second run of the same time line is not relayed: the queue was resumed already.
        animation.timeLine()->start();
        QTest::qWait(200);
        QCOMPARE(finished.count(), 1);

        // A zero duration still makes a time line.
        PlainAnimation instant(0);
        // A zero duration is raised to 1 ms, so a time line always exists and can finish.
        QCOMPARE(instant.timeLine()->duration(), 1);
    }

    void endActionOwnsItsAnimation()
    {
        QGraphicsScene scene;
        FakeSource source;
        FakeTarget target;
        auto* set = new TileAnimationSet(&scene, &source, &target, 100, 1);
        QPointer<TileAnimationSet> alive(set);
        {
            // Destroying an end action that never ran deletes its set.
            auto end = set->createEndAction();
        }
        QVERIFY(alive.isNull());
        // An end action that never ran puts nothing on the target.
        QVERIFY(target.putCalls.empty());
    }
};

MJ_TEST_MAIN(TestTileAnimation)
#include "tst_tile_animation.moc"
