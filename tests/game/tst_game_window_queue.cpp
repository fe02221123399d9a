// The table's action queue: steps wait for the running animation, the queue catches up at once
// when animations are off or it overflows, and a reset leaves nothing that a late animation
// end could reach.

#include "game/GameWindowQueue.h"
#include "scene/TileAnimation.h"
#include "support/TestEnv.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimeLine>

#include <stdexcept>

namespace {

// An animation that records its start and finish; its time line runs for real.
class ProbeAnimation final : public GameWindowAnimation {
public:
    // made, when given, counts the animations constructed.
    explicit ProbeAnimation(QStringList* log, QString name, int duration = 60000, int* made = nullptr)
        : GameWindowAnimation(duration)
        , m_log(log)
        , m_name(std::move(name))
    {
        if (made)
            ++*made;
    }

    void start(bool skip) override
    {
        *m_log << QStringLiteral("start %1%2").arg(m_name, skip ? QStringLiteral(" skip") : QString());
        if (!skip)
            startTimeLine();
    }

    void finish(bool skip) override
    {
        stopTimeLine();
        *m_log << QStringLiteral("finish %1%2").arg(m_name, skip ? QStringLiteral(" skip") : QString());
    }

    // Ends the running time line as if its duration had passed.
    void endNow() { timeLine()->setCurrentTime(timeLine()->duration()); }

private:
    QStringList* m_log;
    QString m_name;
};

struct Fixture {
    bool animations = true;
    int repaints = 0;
    QStringList log;
    GameWindowQueue queue { [this] { return animations; }, [this] { ++repaints; } };

    void step(const QString& name)
    {
        queue.enqueueCall([this, name] { log << name; });
    }

    ProbeAnimation* animation(const QString& name, int duration = 60000)
    {
        auto animation = std::make_unique<ProbeAnimation>(&log, name, duration);
        ProbeAnimation* raw = animation.get();
        queue.enqueueAnimation(std::move(animation));
        return raw;
    }
};

}

class TestGameWindowQueue : public QObject {
    Q_OBJECT

private slots:
    void idleQueueRunsAtOnce();
    void stepsWaitForTheAnimation();
    void overflowFlushesEverything_data();
    void overflowFlushesEverything();
    void animationsOffTakesEffectAtTheNextStep();
    void animationsOffRunsAnimationsInPlace();
    void resetLeavesNothingForALateEnd();
    void failingStepDoesNotStopTheQueue();
    void nextOnEmptyQueueOnlyRepaints();
    void droppedStepsAreNeverBuilt();
};

void TestGameWindowQueue::idleQueueRunsAtOnce()
{
    Fixture f;
    f.step(QStringLiteral("a"));
    QCOMPARE(f.log, QStringList { "a" });
    QVERIFY(!f.queue.isBusy());
    QCOMPARE(f.queue.size(), 0);
}

void TestGameWindowQueue::stepsWaitForTheAnimation()
{
    Fixture f;
    ProbeAnimation* first = f.animation(QStringLiteral("deal"), 40);
    f.step(QStringLiteral("after deal"));
    f.animation(QStringLiteral("draw"));
    f.step(QStringLiteral("after draw"));
    QCOMPARE(f.log, QStringList { "start deal" });
    QVERIFY(f.queue.isBusy());
    QCOMPARE(f.queue.size(), 5); // end deal, step, start/end draw, step

    // The real time line ends and resumes the queue up to the next animation.
    QTRY_COMPARE(f.log, (QStringList { "start deal", "finish deal", "after deal", "start draw" }));
    QVERIFY(f.queue.isBusy());
    Q_UNUSED(first);
}

void TestGameWindowQueue::overflowFlushesEverything_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("flushed");
    // The started animation's end step waits with the plain steps: 1 + 19 = 20 wait, 1 + 20 flush.
    QTest::addRow("twenty waiting") << 19 << false;
    QTest::addRow("twenty-one waiting") << 20 << true;
}

void TestGameWindowQueue::overflowFlushesEverything()
{
    QFETCH(int, steps);
    QFETCH(bool, flushed);
    Fixture f;
    QPointer<ProbeAnimation> running = f.animation(QStringLiteral("deal"));
    for (int i = 0; i < steps; ++i)
        f.step(QString::number(i));
    if (!flushed) {
        QCOMPARE(f.queue.size(), 1 + steps); // the end step and the plain steps
        QVERIFY(f.queue.isBusy());
        QCOMPARE(f.log, QStringList { "start deal" });
        return;
    }
    QCOMPARE(f.queue.size(), 0);
    QVERIFY(!f.queue.isBusy());
    QCOMPARE(f.log.size(), 2 + steps);
    QCOMPARE(f.log.at(1), QStringLiteral("finish deal"));
    QCOMPARE(f.log.last(), QString::number(steps - 1));
    QVERIFY(running && !running->isRunning());
}

void TestGameWindowQueue::animationsOffTakesEffectAtTheNextStep()
{
    Fixture f;
    f.animation(QStringLiteral("deal"));
    f.step(QStringLiteral("waiting"));
    QCOMPARE(f.log, QStringList { "start deal" });
    f.animations = false;
    f.step(QStringLiteral("next"));
    QCOMPARE(f.log, (QStringList { "start deal", "finish deal", "waiting", "next" }));
    QVERIFY(!f.queue.isBusy());
}

void TestGameWindowQueue::animationsOffRunsAnimationsInPlace()
{
    Fixture f;
    f.animations = false;
    auto animation = std::make_unique<ProbeAnimation>(&f.log, QStringLiteral("draw"));
    QPointer<ProbeAnimation> watch = animation.get();
    f.queue.enqueueAnimation(std::move(animation));
    QCOMPARE(f.log, (QStringList { "start draw skip", "finish draw skip" }));
    QVERIFY(!watch);
    QCOMPARE(f.queue.size(), 0);
}

void TestGameWindowQueue::resetLeavesNothingForALateEnd()
{
    Fixture f;
    QPointer<ProbeAnimation> running = f.animation(QStringLiteral("deal"));
    f.step(QStringLiteral("never"));
    QVERIFY(f.queue.isBusy());
    f.queue.discard();
    QVERIFY(!f.queue.isBusy());
    QCOMPARE(f.queue.size(), 0);
    // The unrun end step took its animation with it: no late finished() can resume anything.
    QVERIFY(!running);
    f.step(QStringLiteral("fresh"));
    QCOMPARE(f.log, (QStringList { "start deal", "fresh" }));
}

void TestGameWindowQueue::failingStepDoesNotStopTheQueue()
{
    Fixture f;
    f.animation(QStringLiteral("deal"));
    f.queue.enqueueCall([] { throw std::runtime_error("unknown player id 99"); });
    f.step(QStringLiteral("after"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown player id 99")));
    f.queue.flush();
    QCOMPARE(f.log, (QStringList { "start deal", "finish deal", "after" }));
}

void TestGameWindowQueue::droppedStepsAreNeverBuilt()
{
    Fixture f;
    bool drop = false;
    f.queue.setDropWhile([&drop] { return drop; });
    int made = 0;
    f.queue.emplaceAnimation<ProbeAnimation>(&f.log, QStringLiteral("deal"), 60000, &made);
    f.step(QStringLiteral("after deal"));
    QCOMPARE(made, 1);
    QCOMPARE(f.log, QStringList { "start deal" });
    QVERIFY(!f.queue.takeDropped());

    // Out of sight: what waits runs first, and a dropped animation is not even made.
    drop = true;
    f.queue.emplaceAnimation<ProbeAnimation>(&f.log, QStringLiteral("draw"), 60000, &made);
    QCOMPARE(made, 1);
    QCOMPARE(f.log, (QStringList { "start deal", "finish deal", "after deal" }));
    QVERIFY(f.queue.isEmpty());
    QVERIFY(f.queue.takeDropped());

    // In sight again, the next one is made and runs.
    drop = false;
    f.queue.emplaceAnimation<ProbeAnimation>(&f.log, QStringLiteral("discard"), 60000, &made);
    QCOMPARE(made, 2);
    QCOMPARE(f.log.last(), QStringLiteral("start discard"));
}

void TestGameWindowQueue::nextOnEmptyQueueOnlyRepaints()
{
    Fixture f;
    const int before = f.repaints;
    f.queue.next();
    QVERIFY(!f.queue.isBusy());
    QCOMPARE(f.repaints, before + 1);
    QVERIFY(f.log.isEmpty());
}

MJ_TEST_MAIN(TestGameWindowQueue)
#include "tst_game_window_queue.moc"
