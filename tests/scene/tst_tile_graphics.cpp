// The tile graphics manager: design lists, quantised scales, the quick copy shown at once, one
// worker whose last request wins, and the signals' counts. The real worker thread runs an
// injected render function that a test can hold on a semaphore.
#include "app/Identity.h"
#include "scene/TileGraphics.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace {

struct RenderCall {
    TileSources sources;
    TileScale scale;
    qreal ratio = 0;
    bool onWorker = false;
};

// Records every call and renders a set of the asked scale and ratio. While
// hold is set, a call on the worker thread signals entered and waits for gate.
class RenderProbe {
public:
    // Returns a closure that captures this, so the probe must outlive every TileGraphics given it.
    // Each test declares the probe before the graphics, and so destroys the graphics first.
    TileRenderFunction function()
    {
        return [this](const TileSources& sources, const TileScale& scale, qreal ratio) {
            // The check is against the application's thread and not a stored pointer, so one
            // closure sorts calls from either side: the immediate render on the test thread and
            // renders on the worker.
            const bool onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
            {
                // The record is appended under the mutex because the worker thread and the test
                // thread both call this closure, and both read m_calls.
                const QMutexLocker lock(&m_mutex);
                m_calls << RenderCall { sources, scale, ratio, onWorker };
            }
            // Only worker calls are held. The render that setTileset does on the main thread never
            // blocks, so the test thread cannot stall on itself while it waits on entered.
            if (onWorker && hold) {
                // entered is released before gate is taken, so a test that acquires entered knows
                // the worker is parked inside this render and can change state while it is surely
                // busy.
                entered.release();
                gate.acquire();
            }
            // Sources nobody can read: empty pictures, quickly.
            const TileSources unreadable { QStringLiteral("nowhere/background.png"),
                QStringLiteral("nowhere/foreground.png"), QStringLiteral("nowhere/highlight.png") };
            // The set is built with the requested scale and ratio, so a test can check
            // images->scale() and devicePixelRatio() to see which request produced a shown set.
            auto images = std::make_unique<TileImages>(unreadable, scale, ratio);
            if (onWorker) {
                const QMutexLocker lock(&m_mutex);
                // The raw pointer is kept only to compare identities with
                // scaledPainter().images(). Ownership leaves through the returned unique_ptr, so
                // the pointer must never be dereferenced.
                m_workerResults << images.get();
            }
            // The count goes up after the render and before return, so a test can check that a
            // held worker ran to the end before onAboutToQuit or the destructor returned.
            finishedRenders.fetch_add(1);
            return images;
        };
    }

    // Copies the list under the lock, so a caller can iterate while the worker keeps appending.
    QList<RenderCall> calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // Filters a snapshot taken from calls(). The order is the order in which calls took the mutex,
    // so last() is the newest worker request.
    QList<RenderCall> workerCalls() const
    {
        QList<RenderCall> result;
        for (const RenderCall& call : calls()) {
            if (call.onWorker)
                result << call;
        }
        return result;
    }
    QList<const TileImages*> workerResults() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_workerResults;
    }

    // The worker reads this at the start of each call. Tests set it only after settle, so that
    // first worker render runs freely.
    std::atomic<bool> hold = false;
    // Released once per held worker call. Tests wait on it with tryAcquire and a ten second
    // timeout, so a worker that never starts fails the test instead of hanging it.
    QSemaphore entered;
    // Each release lets one held call continue. release(100) in one test opens it for any number
    // of later calls.
    QSemaphore gate;
    // Counts every finished render, both main-thread and worker renders.
    std::atomic<int> finishedRenders = 0;

private:
    // mutable so the const readers can lock it.
    mutable QMutex m_mutex;
    QList<RenderCall> m_calls;
    QList<const TileImages*> m_workerResults;
};

// A ratio of 0 leaves the ratio unset. pixelRatioDefaultsToTheApplications shows the graphics then
// takes qApp->devicePixelRatio().
TileGraphics::Options optionsFor(RenderProbe& probe, qreal ratio = 0)
{
    TileGraphics::Options options;
    options.folders = TileCacheFolders { mjtest::isolatedRoot() + "/unused-cache", {} };
    // Every render the graphics asks for goes through the probe and is recorded there.
    options.render = probe.function();
    options.devicePixelRatio = ratio;
    return options;
}

// Chooses a design and lets its first worker finish.
bool settle(TileGraphics& graphics, int background = 0, int foreground = 0)
{
    // The spy is made before setTileset so that no emission is missed. gameScaleChanged marks the
    // worker's scaled set arriving.
    QSignalSpy scaled(&graphics, &TileGraphics::gameScaleChanged);
    graphics.setTileset(background, foreground);
    // wait() runs the event loop for up to ten seconds. The worker must also be idle, so each test
    // starts with no render pending. The defaults choose design (0, 0).
    return scaled.wait(10000) && !graphics.isWorkerRunning();
}

// Names every translated text after its context, so a test sees what went through tr().
class MarkingTranslator : public QTranslator {
public:
    // Ignores disambiguation and count. For context "TileGraphics" and source "Bamboo" it returns
    // "TileGraphics:Bamboo".
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QLatin1String(context) + QLatin1Char(':') + QLatin1String(source);
    }
    // Reports itself as non-empty, since it has no loaded file yet answers every lookup.
    bool isEmpty() const override { return false; }
};

}

// QCOMPARE on two TileScale values prints them through this overload when they differ. The qstrdup
// buffer is handed to QTest, which frees it with delete[].
char* toString(const TileScale& s)
{
    return qstrdup(QStringLiteral("TileScale(%1, %2, %3)").arg(s.x).arg(s.y).arg(s.z).toUtf8().constData());
}

// Each slot builds its own RenderProbe and TileGraphics, so no render, signal or stored scale
// carries from one slot into the next.
class TestTileGraphics : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void designLists();
    void designListsAreTranslated();
    void positionsOutsideTheListsMeanTheFirst_data();
    void positionsOutsideTheListsMeanTheFirst();

    void chosenDesignShowsAtOnceAndSharpensInTheWorker();
    void storedPairDoesNothing();
    void scaleBeforeAnyDesignIsOnlyStored_data();
    void scaleBeforeAnyDesignIsOnlyStored();
    void scaleEdgeCases();
    void nonFiniteScaleIsIgnored_data();
    void nonFiniteScaleIsIgnored();
    void scaleSetFromTheSignalIsIgnored();
    void twoChangesDuringOneWorker();

    void aboutToQuitWaitsAndIgnoresTheLateFinish();
    void aboutToQuitIsConnected();
    void destructionStopsTheWorkerAndUninstalls();

    void baseSetIsWrittenByTheWorker_data();
    void baseSetIsWrittenByTheWorker();

    void pixelRatioDefaultsToTheApplications();
    void pixelRatioChangeRendersBothSets();

    void lastTileMarker();
};

void TestTileGraphics::initTestCase()
{
    // Registers the bundles so that resources:/ paths can be read, such as the marker image in
    // lastTileMarker.
    registerResourceBundles();
    setupSearchPaths({});
}

void TestTileGraphics::designLists()
{
    // The two list positions pick the sources independently. For example, sources(4, 3) pairs the
    // dark wood background with the Rustic numbered foreground file tiles-fg.png.
    QCOMPARE(TileGraphics::backgrounds(), QStringList({ "Bamboo", "Green 1", "Red", "Green 2", "Dark wood" }));
    QCOMPARE(TileGraphics::foregrounds(),
        QStringList({ "Numbered", "Mixed numbered", "Without numbers", "Rustic numbered", "Simple tiles" }));
    const TileSources first = TileGraphics::sources(0, 0);
    QCOMPARE(first.background, "resources:/tiles-blank-default.png");
    QCOMPARE(first.foreground, "resources:/tiles-fg.svg");
    QCOMPARE(first.highlight, "resources:/tile-highlights-red.png");
    // The highlight is checked only for (0, 0).
    const TileSources last = TileGraphics::sources(4, 3);
    QCOMPARE(last.background, "resources:/tiles-blank-darkwood.svg");
    QCOMPARE(last.foreground, "resources:/tiles-fg.png");
    QCOMPARE(TileGraphics::sources(1, 1).background, "resources:/tiles-blank-green.png");
    QCOMPARE(TileGraphics::sources(2, 2).foreground, "resources:/tiles-fg-no-marks.svg");
    QCOMPARE(TileGraphics::sources(3, 4).background, "resources:/tiles-blank-green.svg");
    QCOMPARE(TileGraphics::sources(3, 4).foreground, "resources:/tiles-fg-simple.svg");
    QCOMPARE(TileGraphics::sources(2, 1).background, "resources:/tiles-blank-red.png");
    QCOMPARE(TileGraphics::sources(2, 1).foreground, "resources:/tiles-fg-half-marked.svg");
}

void TestTileGraphics::designListsAreTranslated()
{
    MarkingTranslator translator;
    // The translator is removed before any comparison. A failing QCOMPARE returns from the
    // function, and it must not leave a stack object installed in the application.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QStringList backgrounds = TileGraphics::backgrounds();
    const QStringList foregrounds = TileGraphics::foregrounds();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(backgrounds.first(), "TileGraphics:Bamboo");
    QCOMPARE(foregrounds.last(), "TileGraphics:Simple tiles");
    // DesignCount matches the five backgrounds listed above.
    QCOMPARE(backgrounds.size(), TileGraphics::DesignCount);
}

void TestTileGraphics::positionsOutsideTheListsMeanTheFirst_data()
{
    // Each row gives the requested positions and the positions the graphics is expected to use.
    // Valid positions run from 0 to 4.
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("foreground");
    QTest::addColumn<int>("usedBackground");
    QTest::addColumn<int>("usedForeground");
    // Here only the background falls back (-1 becomes 0) and foreground 2 is kept, so one warning
    // is expected.
    QTest::addRow("background -1") << -1 << 2 << 0 << 2;
    QTest::addRow("background 5") << 5 << 3 << 0 << 3;
    QTest::addRow("foreground 99") << 4 << 99 << 4 << 0;
    QTest::addRow("both negative") << -7 << -1 << 0 << 0;
}

void TestTileGraphics::positionsOutsideTheListsMeanTheFirst()
{
    QFETCH(int, background);
    QFETCH(int, foreground);
    QFETCH(int, usedBackground);
    QFETCH(int, usedForeground);
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    const QRegularExpression warning(QStringLiteral("no tile (background|foreground) at position"));
    // One expected warning per position that falls back; QTest fails the function if an expected
    // warning never arrives. Both rows share the regex, so the count alone is checked.
    if (background != usedBackground)
        QTest::ignoreMessage(QtWarningMsg, warning);
    if (foreground != usedForeground)
        QTest::ignoreMessage(QtWarningMsg, warning);
    QVERIFY(settle(graphics, background, foreground));
    QVERIFY(!probe.calls().isEmpty());
    // The first recorded call is the base render on the main thread, so its sources show which
    // design was actually used.
    QCOMPARE(probe.calls().first().sources, TileGraphics::sources(usedBackground, usedForeground));
    QVERIFY(graphics.basePainter().images());
}

void TestTileGraphics::chosenDesignShowsAtOnceAndSharpensInTheWorker()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    QVERIFY(!graphics.basePainter().images());
    QVERIFY(!graphics.scaledPainter().images());
    // Set before any design, the scale is only stored. The spies are made afterwards, so they
    // count only what setTileset causes.
    graphics.setGameScale(1.5, 1.25, 2.0);
    QSignalSpy designs(&graphics, &TileGraphics::tileGraphicsChanged);
    QSignalSpy scales(&graphics, &TileGraphics::gameScaleChanged);

    graphics.setTileset(1, 2);
    // tileGraphicsChanged is emitted inside setTileset. gameScaleChanged has to wait for the
    // worker, hence counts of 1 and 0.
    QCOMPARE(designs.count(), 1);
    QCOMPARE(scales.count(), 0);
    // The base set at scale 1 on this thread, the quick copy at the game scale at once.
    QVERIFY(graphics.basePainter().images());
    QCOMPARE(graphics.basePainter().images()->scale(), TileScale());
    TileImages* quick = graphics.scaledPainter().images();
    QVERIFY(quick);
    QCOMPARE(quick->scale(), TileScale({ 1.5, 1.25, 2.0 }));
    QVERIFY(!probe.calls().first().onWorker);
    QCOMPARE(probe.calls().first().scale, TileScale());
    // The worker is started by setTileset itself, and the quick copy is already shown while it
    // runs.
    QVERIFY(graphics.isWorkerRunning());

    QVERIFY(scales.wait(10000));
    QCOMPARE(scales.count(), 1);
    QCOMPARE(designs.count(), 1);
    QVERIFY(!graphics.isWorkerRunning());
    QCOMPARE(probe.workerCalls().size(), 1);
    QCOMPARE(probe.workerCalls().first().scale, TileScale({ 1.5, 1.25, 2.0 }));
    QCOMPARE(probe.workerCalls().first().sources, TileGraphics::sources(1, 2));
    // Compared by pointer: the scaled painter now holds the very object the worker returned.
    QCOMPARE(graphics.scaledPainter().images(), probe.workerResults().first());
}

void TestTileGraphics::storedPairDoesNothing()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    QVERIFY(settle(graphics, 3, 1));
    const qsizetype renders = probe.calls().size();
    TileImages* base = graphics.basePainter().images();
    TileImages* scaled = graphics.scaledPainter().images();
    QSignalSpy designs(&graphics, &TileGraphics::tileGraphicsChanged);
    QSignalSpy scales(&graphics, &TileGraphics::gameScaleChanged);

    graphics.setTileset(3, 1);
    // qWait lets any queued event or any worker start happen before the counts are read.
    QTest::qWait(50);
    QCOMPARE(designs.count(), 0);
    QCOMPARE(scales.count(), 0);
    QCOMPARE(probe.calls().size(), renders);
    QVERIFY(!graphics.isWorkerRunning());
    QCOMPARE(graphics.basePainter().images(), base);
    QCOMPARE(graphics.scaledPainter().images(), scaled);

    // Another pair is a change.
    graphics.setTileset(3, 2);
    QCOMPARE(designs.count(), 1);
    // A different pair renders a new base set on the spot, so the pointer changes.
    QVERIFY(graphics.basePainter().images() != base);
    // The change also starts a worker, and its finish brings the one gameScaleChanged.
    QVERIFY(scales.wait(10000));
}

void TestTileGraphics::scaleBeforeAnyDesignIsOnlyStored_data()
{
    // Stored values are multiples of 1/32, truncated toward zero, raised to at least one step and
    // capped at MaxScale. For example, 1.04 × 32 = 33.28 truncates to 33, and 33/32 = 1.03125;
    // 1.02 × 32 = 32.64 truncates to 32, giving 1.0.
    QTest::addColumn<TileScale>("requested");
    QTest::addColumn<TileScale>("stored");
    QTest::addRow("truncated toward zero") << TileScale { 1.01, 1.02, 1.04 } << TileScale { 1.0, 1.0, 1.03125 };
    // 1.99 × 32 = 63.68 truncates to 63, and 63/32 = 1.96875.
    QTest::addRow("1.99") << TileScale { 1.99, 1.99, 1.99 } << TileScale { 1.96875, 1.96875, 1.96875 };
    QTest::addRow("multiples kept") << TileScale { 0.5, 1.5, 2.03125 } << TileScale { 0.5, 1.5, 2.03125 };
    // Zero, 0.03 (0.96 steps) and -2.5 all end at one step, 0.03125.
    QTest::addRow("zero") << TileScale { 0, 1, 1 } << TileScale { 0.03125, 1, 1 };
    QTest::addRow("below a step") << TileScale { 1, 0.03, 1 } << TileScale { 1, 0.03125, 1 };
    QTest::addRow("negative") << TileScale { 1, 1, -2.5 } << TileScale { 1, 1, 0.03125 };
    QTest::addRow("huge") << TileScale { 1e9, 1, 1 } << TileScale { TileGraphics::MaxScale, 1, 1 };
}

void TestTileGraphics::scaleBeforeAnyDesignIsOnlyStored()
{
    QFETCH(TileScale, requested);
    QFETCH(TileScale, stored);
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    QSignalSpy designs(&graphics, &TileGraphics::tileGraphicsChanged);
    QSignalSpy scales(&graphics, &TileGraphics::gameScaleChanged);
    // With no design yet, setGameScale only quantises and stores. The checks below confirm it
    // sends no signal, makes no render, starts no worker and leaves no scaled set.
    graphics.setGameScale(requested);
    QCOMPARE(graphics.gameScale(), stored);
    QCOMPARE(scales.count(), 0);
    QCOMPARE(designs.count(), 0);
    QVERIFY(probe.calls().isEmpty());
    QVERIFY(!graphics.isWorkerRunning());
    QVERIFY(!graphics.scaledPainter().images());

    // The first design is shown at the stored scale.
    QVERIFY(settle(graphics));
    QCOMPARE(graphics.scaledPainter().images()->scale(), stored);
    // The worker also renders at the stored, quantised scale, not the requested one.
    QCOMPARE(probe.workerCalls().first().scale, stored);
}

void TestTileGraphics::scaleEdgeCases()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    QVERIFY(settle(graphics));
    QSignalSpy scales(&graphics, &TileGraphics::gameScaleChanged);

    // After a design, a changed scale emits once at once with the quick copy and once more when
    // the worker's set arrives, so the count goes 1 then 2.
    graphics.setGameScale(1.01, 1.02, 1.04);
    QCOMPARE(graphics.gameScale(), TileScale({ 1.0, 1.0, 1.03125 }));
    QCOMPARE(scales.count(), 1);
    // The quick copy is in place before the signal returns.
    QCOMPARE(graphics.scaledPainter().images()->scale(), TileScale({ 1.0, 1.0, 1.03125 }));
    // The shown set is not among the worker's results, so it is the quick copy.
    QVERIFY(!probe.workerResults().contains(graphics.scaledPainter().images()));
    QTRY_COMPARE_WITH_TIMEOUT(scales.count(), 2, 10000);
    QCOMPARE(graphics.scaledPainter().images(), probe.workerResults().last());

    // 1.0 differs from the stored 1.03125, so this again brings one immediate signal and one later
    // signal.
    graphics.setGameScale(1.0, 1.0, 1.0);
    QCOMPARE(scales.count(), 3);
    QCOMPARE(graphics.gameScale(), TileScale());
    QTRY_COMPARE_WITH_TIMEOUT(scales.count(), 4, 10000);

    const qsizetype renders = probe.calls().size();
    // 1.01 × 32 = 32.32 truncates to 32, which is 1.0, equal to the stored scale. So no signal,
    // render or worker follows.
    graphics.setGameScale(1.01, 1.0, 1.0);
    QTest::qWait(50);
    QCOMPARE(scales.count(), 4);
    QCOMPARE(probe.calls().size(), renders);
    QVERIFY(!graphics.isWorkerRunning());
}

void TestTileGraphics::nonFiniteScaleIsIgnored_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<TileScale>("requested");
    QTest::addRow("NaN x") << TileScale { nan, 2, 2 };
    QTest::addRow("infinite y") << TileScale { 2, inf, 2 };
    QTest::addRow("minus infinity z") << TileScale { 2, 2, -inf };
}

void TestTileGraphics::nonFiniteScaleIsIgnored()
{
    QFETCH(TileScale, requested);
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    QVERIFY(settle(graphics));
    graphics.setGameScale(1.5, 1.5, 1.5);
    QTRY_VERIFY_WITH_TIMEOUT(!graphics.isWorkerRunning(), 10000);
    TileImages* scaled = graphics.scaledPainter().images();
    const qsizetype renders = probe.calls().size();
    QSignalSpy scales(&graphics, &TileGraphics::gameScaleChanged);

    // Set before the call. The warning text must contain "not finite".
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not finite")));
    graphics.setGameScale(requested);
    // The whole triple is rejected, so its finite parts (2 for the other axes) are not applied
    // either.
    QCOMPARE(graphics.gameScale(), TileScale({ 1.5, 1.5, 1.5 }));
    QCOMPARE(scales.count(), 0);
    QCOMPARE(graphics.scaledPainter().images(), scaled);
    QCOMPARE(probe.calls().size(), renders);
    QVERIFY(!graphics.isWorkerRunning());
}

void TestTileGraphics::scaleSetFromTheSignalIsIgnored()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    QVERIFY(settle(graphics));
    int handled = 0;
    // The receiver is on the same thread, so the handler runs inside setGameScale's own emission.
    // A nested setGameScale there is expected to be dropped.
    connect(&graphics, &TileGraphics::gameScaleChanged, &graphics, [&] {
        ++handled;
        graphics.setGameScale(3.0, 3.0, 3.0);
    });
    graphics.setGameScale(2.0, 2.0, 2.0);
    // Only one call, because the dropped nested call emitted nothing.
    QCOMPARE(handled, 1);
    QCOMPARE(graphics.gameScale(), TileScale({ 2.0, 2.0, 2.0 }));
    QCOMPARE(graphics.scaledPainter().images()->scale(), TileScale({ 2.0, 2.0, 2.0 }));

    // Outside the handler the flag is clear again: the worker's signal handler may rescale.
    QTRY_COMPARE_WITH_TIMEOUT(graphics.gameScale(), TileScale({ 3.0, 3.0, 3.0 }), 10000);
}

void TestTileGraphics::twoChangesDuringOneWorker()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    QVERIFY(settle(graphics));
    // Set after settle, so only renders from here on are held.
    probe.hold = true;
    QSignalSpy scales(&graphics, &TileGraphics::gameScaleChanged);

    graphics.setGameScale(1.5, 1.5, 1.5);
    // The worker for 1.5 is now parked inside the render.
    QVERIFY(probe.entered.tryAcquire(1, 10000));
    // A second change while the worker is busy shows its quick copy and emits at once, so there
    // are two signals so far.
    graphics.setGameScale(2.0, 2.25, 2.5);
    QCOMPARE(scales.count(), 2);
    QCOMPARE(graphics.scaledPainter().images()->scale(), TileScale({ 2.0, 2.25, 2.5 }));
    // Still the one worker, busy with the first change.
    QCOMPARE(probe.workerCalls().size(), 2);
    QCOMPARE(probe.workerCalls().last().scale, TileScale({ 1.5, 1.5, 1.5 }));

    probe.gate.release();
    // The third signal comes when the first worker finishes.
    QTRY_COMPARE_WITH_TIMEOUT(scales.count(), 3, 10000);
    // Its result was stale: the quick copy stays and a second worker renders the last scale.
    const TileImages* stale = probe.workerResults().last();
    QVERIFY(graphics.scaledPainter().images() != stale);
    // The new worker is held too, so entered is acquired again before it is released.
    QVERIFY(probe.entered.tryAcquire(1, 10000));
    QCOMPARE(probe.workerCalls().size(), 3);
    QCOMPARE(probe.workerCalls().last().scale, TileScale({ 2.0, 2.25, 2.5 }));

    probe.gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(scales.count(), 4, 10000);
    QVERIFY(!graphics.isWorkerRunning());
    QCOMPARE(graphics.scaledPainter().images(), probe.workerResults().last());
    QCOMPARE(graphics.scaledPainter().images()->scale(), TileScale({ 2.0, 2.25, 2.5 }));
    QTest::qWait(50);
    // After the last worker nothing more is pending, so no further signal comes.
    QCOMPARE(scales.count(), 4);
}

void TestTileGraphics::aboutToQuitWaitsAndIgnoresTheLateFinish()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    QVERIFY(settle(graphics));
    probe.hold = true;
    QSignalSpy scales(&graphics, &TileGraphics::gameScaleChanged);
    graphics.setGameScale(1.5, 1.5, 1.5);
    QVERIFY(probe.entered.tryAcquire(1, 10000));
    TileImages* quick = graphics.scaledPainter().images();
    // Taken while the worker is held, so exactly one more render should finish.
    const int before = probe.finishedRenders;

    // The worker is still held when the quit begins; it is let go a little later.
    std::thread releaser([&probe] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        probe.gate.release();
    });
    // This call is expected to block until the held worker returns. That happens once the releaser
    // opens the gate after 200 ms, so finishedRenders is before + 1 right after.
    graphics.onAboutToQuit();
    releaser.join();
    QCOMPARE(probe.finishedRenders.load(), before + 1);
    QVERIFY(!graphics.isWorkerRunning());

    // Its finished() was queued before the quit forgot it: ignored.
    QTest::qWait(100);
    QCOMPARE(scales.count(), 1);
    // The quick copy stays; the late worker result is never shown.
    QCOMPARE(graphics.scaledPainter().images(), quick);
    QVERIFY(!graphics.isWorkerRunning());
    // A call without a worker behind it is ignored too.
    graphics.onThreadFinished();
    QCOMPARE(scales.count(), 1);
}

void TestTileGraphics::aboutToQuitIsConnected()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    QVERIFY(settle(graphics));
    probe.hold = true;
    graphics.setGameScale(2.0, 2.0, 2.0);
    QVERIFY(probe.entered.tryAcquire(1, 10000));
    std::thread releaser([&probe] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        probe.gate.release();
    });
    // Emits QCoreApplication::aboutToQuit by name on this thread. The graphics can only react
    // through its own connection to that signal.
    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    releaser.join();
    // No event loop ran since the emission, so the worker's queued finish cannot be what cleared
    // the running state.
    QVERIFY(!graphics.isWorkerRunning());
}

void TestTileGraphics::destructionStopsTheWorkerAndUninstalls()
{
    RenderProbe probe;
    auto graphics = std::make_unique<TileGraphics>(optionsFor(probe));
    // install sets the static instance that instance() returns. The destructor is expected to
    // clear it.
    TileGraphics::install(graphics.get());
    QCOMPARE(TileGraphics::instance(), graphics.get());
    QVERIFY(settle(*graphics));
    probe.hold = true;
    graphics->setGameScale(2.0, 2.0, 2.0);
    QVERIFY(probe.entered.tryAcquire(1, 10000));
    std::thread releaser([&probe] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        probe.gate.release();
    });
    // The destructor runs while the worker is held, and has to wait for the release 100 ms later.
    graphics.reset();
    releaser.join();
    QCOMPARE(TileGraphics::instance(), nullptr);
    // Two worker calls (settle's and the held one) plus the base render on the main thread make
    // the three finished renders below.
    QCOMPARE(probe.workerCalls().size(), 2);
    // Finished before the destructor returned.
    QCOMPARE(probe.finishedRenders.load(), 3);
}

void TestTileGraphics::baseSetIsWrittenByTheWorker_data()
{
    QTest::addColumn<bool>("quitWhileWriting");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("worker finishes") << false << 1.0;
    QTest::newRow("worker finishes, ratio 2") << false << 2.0;
    QTest::newRow("quit while writing") << true << 1.0;
}

void TestTileGraphics::baseSetIsWrittenByTheWorker()
{
    QFETCH(bool, quitWhileWriting);
    QFETCH(qreal, ratio);
    // The directory is removed when root is destroyed, so each row starts with an empty cache.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const TileCacheFolders folders { root.filePath("cache"), {} };
    QSemaphore entered;
    QSemaphore gate;
    std::atomic<int> writes = 0;
    std::atomic<bool> onGuiThread = false;
    TileGraphics::Options options;
    options.folders = folders;
    options.devicePixelRatio = ratio;
    // The real write, held until the test lets it go.
    options.write = [&](const TileImages& images, const TileSources& sources) {
        // Records whether write ever ran on the main thread.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            onGuiThread = true;
        // Same handshake as the probe: announce entry, then wait for the gate.
        entered.release();
        gate.acquire();
        // The real writer runs only after the gate, so the file cannot exist while the write is
        // held.
        writeTileImages(images, sources, folders);
        writes.fetch_add(1);
    };
    const TileSources design = TileGraphics::sources(3, 1);
    // The expected file for the base set: user cache, then a folder named from the design and
    // ratio, then the file name for scale 1.
    const QString file = folders.userCache + '/' + tileSourcesFolderName(design, ratio) + '/'
        + tilesetCacheFileName(design.background, design.foreground, TileScale {});

    TileGraphics graphics(options);
    QSignalSpy scales(&graphics, &TileGraphics::gameScaleChanged);
    // No render function is given here, so real rendering is used.
    graphics.setTileset(3, 1);
    // Shown at once, rendered here, not written here.
    TileImages* base = graphics.basePainter().images();
    QVERIFY(base);
    QCOMPARE(base->devicePixelRatio(), ratio);
    QVERIFY(graphics.scaledPainter().images());
    QVERIFY(entered.tryAcquire(1, 10000));
    // The write has begun, and not on the main thread.
    QVERIFY(!onGuiThread);
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(graphics.isWorkerRunning());

    if (quitWhileWriting) {
        std::thread releaser([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            gate.release();
        });
        // Quitting while the write is held must wait for it, so the file exists after the call.
        graphics.onAboutToQuit();
        releaser.join();
        QVERIFY(!graphics.isWorkerRunning());
    } else {
        gate.release();
        // Thirty seconds, since real rendering and writing run here.
        QVERIFY(scales.wait(30000));
        QVERIFY(!graphics.isWorkerRunning());
    }
    // Exactly one write, whichever branch ran.
    QCOMPARE(writes.load(), 1);
    // The file holds the shown set.
    const auto stored = readTileImages(design, TileScale {}, ratio, folders);
    QVERIFY(stored);
    QCOMPARE(stored->devicePixelRatio(), ratio);
    for (int o = 0; o < TileImages::Orientations; ++o) {
        for (int k = 0; k < TileImages::Kinds; ++k) {
            QCOMPARE(stored->tileSize(o, k), base->tileSize(o, k));
            QCOMPARE(stored->imageRect(o, k), base->imageRect(o, k));
            QCOMPARE(stored->background(o, k).size(), base->background(o, k).size());
        }
    }
    // Spot checks of two single images, by value.
    QCOMPARE(stored->face(1, 7), base->face(1, 7));
    QCOMPARE(stored->hand(true), base->hand(true));
    if (quitWhileWriting)
        return;

    // A set read from the cache is not written again (a wrong write would not be held).
    gate.release(100);
    TileGraphics again(options);
    QSignalSpy againScales(&again, &TileGraphics::gameScaleChanged);
    again.setTileset(3, 1);
    QVERIFY(again.basePainter().images());
    QVERIFY(againScales.wait(30000));
    // Any call to write would release entered, so zero shows that no write was attempted.
    QCOMPARE(entered.available(), 0);
    QCOMPARE(writes.load(), 1);
}

void TestTileGraphics::pixelRatioDefaultsToTheApplications()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    // Ratio 0 in optionsFor falls back to the application's ratio.
    QCOMPARE(graphics.devicePixelRatio(), qApp->devicePixelRatio());
    TileGraphics sharp(optionsFor(probe, 2.0));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QVERIFY(settle(sharp));
    // Every call, base and worker, used the given ratio 2.0.
    for (const RenderCall& call : probe.calls())
        QCOMPARE(call.ratio, 2.0);
    QCOMPARE(sharp.basePainter().images()->devicePixelRatio(), 2.0);
    QCOMPARE(sharp.scaledPainter().images()->devicePixelRatio(), 2.0);
}

void TestTileGraphics::pixelRatioChangeRendersBothSets()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe, 1.0));
    // Before any design the ratio is only stored.
    graphics.setDevicePixelRatio(1.5);
    QVERIFY(probe.calls().isEmpty());
    // Returned to 1.0 before any design, so the first renders use 1.0.
    graphics.setDevicePixelRatio(1.0);
    QVERIFY(settle(graphics));
    graphics.setGameScale(1.5, 1.5, 1.5);
    QTRY_VERIFY_WITH_TIMEOUT(!graphics.isWorkerRunning(), 10000);
    QSignalSpy designs(&graphics, &TileGraphics::tileGraphicsChanged);
    QSignalSpy scales(&graphics, &TileGraphics::gameScaleChanged);
    const qsizetype renders = probe.calls().size();

    // A new ratio re-renders the base set on the spot, shows a quick copy at the same game scale,
    // emits tileGraphicsChanged once, and sets a worker to render the scaled set.
    graphics.setDevicePixelRatio(2.0);
    QCOMPARE(designs.count(), 1);
    QCOMPARE(graphics.basePainter().images()->devicePixelRatio(), 2.0);
    QCOMPARE(graphics.scaledPainter().images()->devicePixelRatio(), 2.0);
    QCOMPARE(graphics.scaledPainter().images()->scale(), TileScale({ 1.5, 1.5, 1.5 }));
    QVERIFY(scales.wait(10000));
    const QList<RenderCall> calls = probe.calls().mid(renders);
    // Exactly two new calls: the base set at scale 1 and the worker at 1.5. The quick copy is not
    // among them, so it is made without the render function.
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].scale, TileScale());
    QCOMPARE(calls[0].ratio, 2.0);
    QVERIFY(calls[1].onWorker);
    QCOMPARE(calls[1].scale, TileScale({ 1.5, 1.5, 1.5 }));
    QCOMPARE(calls[1].ratio, 2.0);
    QCOMPARE(graphics.scaledPainter().images(), probe.workerResults().last());

    // The same ratio again, or none that makes sense, changes nothing.
    graphics.setDevicePixelRatio(2.0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignoring device pixel ratio")));
    graphics.setDevicePixelRatio(0.0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignoring device pixel ratio")));
    graphics.setDevicePixelRatio(std::nan(""));
    // None of the three calls changes the ratio or renders.
    QCOMPARE(graphics.devicePixelRatio(), 2.0);
    QCOMPARE(designs.count(), 1);
    QCOMPARE(probe.calls().size(), renders + 2);
}

void TestTileGraphics::lastTileMarker()
{
    RenderProbe probe;
    TileGraphics graphics(optionsFor(probe));
    // Loaded directly to learn the expected size.
    const QImage file(QStringLiteral("resources:/last-tile-marker.png"));
    QVERIFY(!file.isNull());
    const QPixmap marker = graphics.lastTileMarker();
    QCOMPARE(marker.size(), file.size());
    // An equal cacheKey shows both calls return the same shared pixmap rather than a fresh load.
    QCOMPARE(graphics.lastTileMarker().cacheKey(), marker.cacheKey());
}

MJ_TEST_MAIN(TestTileGraphics)
#include "tst_tile_graphics.moc"
