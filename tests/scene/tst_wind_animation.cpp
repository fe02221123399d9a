// The wind markers' spiral from the table centre to their seat points, and its sound.
#include "FakeTableHost.h"
#include "RecordingSound.h"
#include "scene/AssignWindAnimation.h"
#include "scene/TableSound.h"
#include "scene/WindView.h"
#include "sound/SoundEffects.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeLine>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using soundfixture::RecordingBackend;

// Four seat points around (200, 200): bottom, right, top, left.
const std::array<QPointF, 4> seatPoints { QPointF(200, 400), QPointF(400, 200), QPointF(200, 0), QPointF(0, 200) };

// A scene plus a fake host whose four wind markers are owned by the scene; each marker is
// registered in host.winds at its index and placed on its seat point before any animation is
// built.
struct Table {
    QGraphicsScene scene;
    FakeTableHost host;

    explicit Table(const std::array<QPointF, 4>& points = seatPoints)
    {
        for (int i = 0; i < 4; ++i) {
            auto* marker = new WindView(i);
            scene.addItem(marker);
            host.winds[std::size_t(i)] = marker;
            host.setWindPosition(i, points[std::size_t(i)]);
        }
    }
    QPointF markerPos(int i) const { return host.winds[std::size_t(i)]->pos(); }
};

// Compares by Euclidean distance, so a tolerance of 1.0 accepts any point within one pixel in any
// direction.
bool near(QPointF a, QPointF b, qreal tolerance = 1e-9)
{
    return QLineF(a, b).length() <= tolerance;
}

// Formats a point for the failure messages of QVERIFY2.
QString text(QPointF p)
{
    return QDebug::toString(p);
}

}

class TestWindAnimation : public QObject {
    Q_OBJECT

private:
    // Holds the placeholder sound files for the whole test case; the "sounds" search path points
    // here.
    QTemporaryDir m_sounds;
    // Shared with every RecordingBackend the factory makes, so the tests read what the effects
    // played; init() empties it per test.
    std::shared_ptr<QStringList> m_played = std::make_shared<QStringList>();
    std::unique_ptr<SoundEffects> m_effects;
    std::unique_ptr<mj::Installation<SoundEffects>> m_installation;
    // The table plays through the installed sound table, as the program's module sets it up.
    TableSound::Installation m_player { TableSound::playThroughSoundEffects };

private slots:
    // The order matters: the files and the search path must be in place before load(), and the
    // effects must be loaded before they are installed.
    void initTestCase()
    {
        QVERIFY(m_sounds.isValid());
        // Only these two names are created; the check below needs the wind assignment sound to be
        // found.
        for (const char* name : { "wind_assignment", "hover" }) {
            QFile file(m_sounds.filePath(QString::fromLatin1(name) + ".wav"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("read by nobody");
        }
        // Lets "sounds:" paths resolve into the temporary directory.
        QDir::setSearchPaths(QStringLiteral("sounds"), { m_sounds.path() });
        // Each backend the effects create records into the same shared list.
        m_effects = std::make_unique<SoundEffects>([this] { return std::make_unique<RecordingBackend>(m_played); });
        m_effects->load(nullptr);
        QVERIFY(m_effects->hasSound(SoundEffect::WindAssignment));
        m_installation = std::make_unique<mj::Installation<SoundEffects>>(m_effects.get());
    }

    // The installation refers to m_effects, so it is dropped first.
    void cleanupTestCase()
    {
        m_installation.reset();
        m_effects.reset();
    }

    void init() { m_played->clear(); }

    void spiralPoints_data()
    {
        QTest::addColumn<qreal>("t");
        QTest::addColumn<QPointF>("expected");
        // From m = (200, 200) to p = (200, 400): the offset (0, 200) turned by -360 t, times t.
        QTest::addRow("start") << 0.0 << QPointF(200, 200);
        // The distance from the centre is 200 t: at t = 0.25 the offset is turned a quarter turn
        // back to (50, 0), at 0.5 half a turn to (0, -100), at 0.75 three quarters to (-150, 0).
        QTest::addRow("quarter") << 0.25 << QPointF(250, 200);
        QTest::addRow("half") << 0.5 << QPointF(200, 100);
        QTest::addRow("three quarters") << 0.75 << QPointF(50, 200);
        QTest::addRow("end") << 1.0 << QPointF(200, 400);
    }

    void spiralPoints()
    {
        QFETCH(qreal, t);
        QFETCH(QPointF, expected);
        const QPointF actual = AssignWindAnimation::spiralPoint({ 200, 200 }, { 200, 400 }, t);
        QVERIFY2(near(actual, expected, 1e-9), qPrintable(text(actual)));
    }

    void markersStartAtTheCentre()
    {
        Table table({ QPointF(10, 500), QPointF(700, 300), QPointF(300, 20), QPointF(30, 250) });
        AssignWindAnimation animation(&table.host);
        // The centre is the mean of the four seat points: x = (10 + 700 + 300 + 30) / 4 = 260, y =
        // (500 + 300 + 20 + 250) / 4 = 267.5.
        QCOMPARE(animation.centre(), QPointF(260, 267.5));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(table.markerPos(i), QPointF(260, 267.5));
        // 1000 ms at 20 ms per frame gives the 50 steps behind the 1/50 key spacing below.
        QCOMPARE(animation.timeLine()->duration(), 1000);
        QCOMPARE(animation.timeLine()->updateInterval(), 20);
    }

    // Stepped by the time line: its eased value is the spiral's t.
    void steppedByTheTimeLine_data()
    {
        QTest::addColumn<int>("ms");
        for (const int ms : { 0, 100, 250, 333, 500, 640, 900, 1000 })
            QTest::addRow("%d ms", ms) << ms;
    }

    void steppedByTheTimeLine()
    {
        QFETCH(int, ms);
        Table table;
        AssignWindAnimation animation(&table.host);
        // Setting the time moves the markers without starting the time line, so each row checks a
        // single frame.
        animation.timeLine()->setCurrentTime(ms);
        const qreal t = animation.timeLine()->currentValue();
        // The markers follow the eased value, not ms / 1000.
        QCOMPARE(t, animation.timeLine()->valueForTime(ms));
        for (int i = 0; i < 4; ++i) {
            const QPointF p = seatPoints[std::size_t(i)];
            const QPointF at = table.markerPos(i);
            // The keys are 1/50 apart: between them the marker runs straight, within a
            // pixel of the true spiral here.
            const QPointF exact = AssignWindAnimation::spiralPoint({ 200, 200 }, p, t);
            QVERIFY2(near(at, exact, 1.0),
                qPrintable(QStringLiteral("marker %1 at %2, spiral %3").arg(i).arg(text(at), text(exact))));
            // The distance from the centre grows with t; the marker has turned by -360 t.
            QVERIFY(std::abs(QLineF(QPointF(200, 200), at).length() - 200 * t) <= 1.0);
        }
        if (ms == 500) {
            // Half way every marker is opposite its seat point, half as far out.
            QVERIFY2(near(table.markerPos(0), QPointF(200, 100), 1e-6), qPrintable(text(table.markerPos(0))));
            // Marker 1's seat offset (200, 0) turned half a turn and halved gives (-100, 0), so it
            // sits at (100, 200).
            QVERIFY2(near(table.markerPos(1), QPointF(100, 200), 1e-6), qPrintable(text(table.markerPos(1))));
        }
        if (ms == 1000) {
            for (int i = 0; i < 4; ++i)
                QCOMPARE(table.markerPos(i), seatPoints[std::size_t(i)]);
        }
    }

    void markersEndOnTheirPointsWhenStoppedEarly()
    {
        Table table;
        AssignWindAnimation animation(&table.host);
        QSignalSpy finished(&animation, &GameWindowAnimation::finished);
        animation.start(false);
        QVERIFY(animation.isRunning());
        // At 300 ms the markers are mid-spiral, which makes the snap done by finish() visible.
        animation.timeLine()->setCurrentTime(300);
        QVERIFY(!near(table.markerPos(2), seatPoints[2], 1));
        animation.finish(false);
        QVERIFY(!animation.isRunning());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(table.markerPos(i), seatPoints[std::size_t(i)]);
        // A cut run never reports its end later.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
    }

    // The points may move (a new layout) while the spiral runs: the markers end on the new ones.
    void finishUsesTheCurrentPoints()
    {
        Table table;
        AssignWindAnimation animation(&table.host);
        // Changed after construction, so only finish() can pick up the new point; marker 0 shows
        // that the other points are kept.
        table.host.points[1] = QPointF(512, 256);
        animation.finish(true);
        QCOMPARE(table.markerPos(1), QPointF(512, 256));
        QCOMPARE(table.markerPos(0), seatPoints[0]);
    }

    void runsThroughTheQueueEntries()
    {
        Table table;
        // Not deleted here: the QPointer below shows that the animation deletes itself once the
        // end action has run.
        auto* animation = new AssignWindAnimation(&table.host);
        QSignalSpy finished(animation, &GameWindowAnimation::finished);
        QPointer<AssignWindAnimation> alive(animation);
        auto start = animation->createStartAction();
        auto end = animation->createEndAction();
        // The start action reports that it is not done, so the queue waits for finished.
        QCOMPARE(start->execute(false), false);
        QVERIFY(finished.wait(3000));
        QCOMPARE(finished.count(), 1);
        // The end action completes at once and leaves every marker on its seat point.
        QCOMPARE(end->execute(false), true);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(table.markerPos(i), seatPoints[std::size_t(i)]);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(*m_played, QStringList { "wind_assignment" });
    }

    void soundOnlyWhenVisible_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QStringList>("played");
        // Skipping does not silence the sound; only the host's visibility does.
        QTest::addRow("visible") << true << false << QStringList { "wind_assignment" };
        QTest::addRow("visible, skipped") << true << true << QStringList { "wind_assignment" };
        QTest::addRow("hidden") << false << false << QStringList {};
        QTest::addRow("hidden, skipped") << false << true << QStringList {};
    }

    void soundOnlyWhenVisible()
    {
        QFETCH(bool, visible);
        QFETCH(bool, skip);
        QFETCH(QStringList, played);
        Table table;
        table.host.visible = visible;
        AssignWindAnimation animation(&table.host);
        animation.start(skip);
        // A skipped start never runs the time line.
        QCOMPARE(animation.isRunning(), !skip);
        // One millisecond short of the end, so the markers reach their points only through
        // finish().
        animation.timeLine()->setCurrentTime(999);
        animation.finish(skip);
        QCOMPARE(*m_played, played);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(table.markerPos(i), seatPoints[std::size_t(i)]);
    }

    void silentWithoutSoundEffects()
    {
        // With no SoundEffects installed for this scope, the animation must still place the
        // markers and play nothing.
        const mj::Installation<SoundEffects> none(nullptr);
        Table table;
        AssignWindAnimation animation(&table.host);
        animation.start(true);
        animation.finish(true);
        QVERIFY(m_played->isEmpty());
        QCOMPARE(table.markerPos(3), seatPoints[3]);
    }

    // Markers given apart from the host's own, in seat-point order.
    void givenMarkersFollowTheirPoints()
    {
        Table table;
        WindView a(0), b(1), c(2), d(3);
        // The given markers follow seat points in list order, d to point 0 and a to point 3, start
        // at the centre (200, 200), and the host's own markers are left on their points.
        AssignWindAnimation animation(&table.host, { &d, &c, &b, &a });
        QCOMPARE(d.pos(), QPointF(200, 200));
        QCOMPARE(table.markerPos(0), seatPoints[0]);
        animation.finish(false);
        QCOMPARE(d.pos(), seatPoints[0]);
        QCOMPARE(a.pos(), seatPoints[3]);
    }

    void noHostMovesNothing()
    {
        WindView marker(0);
        marker.setPos(5, 6);
        // Null entries are accepted, and with no host the given marker keeps its position and
        // nothing is played.
        AssignWindAnimation animation(nullptr, { &marker, nullptr, nullptr, nullptr });
        animation.start(false);
        animation.finish(false);
        QCOMPARE(marker.pos(), QPointF(5, 6));
        QVERIFY(m_played->isEmpty());
    }
};

MJ_TEST_MAIN(TestWindAnimation)
#include "tst_wind_animation.moc"
