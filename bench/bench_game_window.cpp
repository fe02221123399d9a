// The game window with the bundled art, on the offscreen platform.
//   animationsOn/Off  a window hidden while its table received a burst of 500 events, then
//                     shown: the time from the first event until the window's queue is idle and
//                     its scene current, with animations on, against the same events with
//                     animations off (the floor);
//   watched           three set-ups in turn, round after round, each one stream: a watched
//                     table receiving events at a game's pace (one every 150 ms), its window the
//                     shown page of a stack, animating and painting (in front); the same table on
//                     a page behind another (behind); the same set-up as behind and the same
//                     pacing for the same 9 s with no events fed, what the harness and an idle
//                     process cost, not the table (idle). The process's CPU time over each
//                     stream; its counters are each set-up's median over the rounds, so that a
//                     load drifting over the run falls on all three alike.
// The summary prints the three CPU times, the raw ratio behind/front, which counts the idle
// cost on both sides, and the net ratio (behind - idle)/(front - idle): what the table costs
// behind another page against what it costs in front.

#include "CollectingReporter.h"
#include "GameWindowFixture.h"
#include "Median.h"
#include "app/Identity.h"
#include "app/PaintThreads.h"
#include "fakeserver/GamePackets.h"
#include "fakeserver/engine/TableEngine.h"
#include "game/GameBackground.h"
#include "game/GameWindow.h"
#include "headless/TableFeed.h"
#include "net/FrameAssembler.h"
#include "server/ConnectionManager.h"
#include "server/Tags.h"
#include "table/GameModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qint32 tableId = 77;
constexpr int burst = 500;
// The paced stream: this many events, one every PaceMs.
constexpr int paced = 60;
constexpr int PaceMs = 150;

// The snapshot at the first deal, then the first 500 events a watcher receives.
std::vector<message_t> buildBurst()
{
    mjengine::EngineConfig c;
    c.tableId = tableId;
    c.ruleset = Ruleset::JapaneseRiichi;
    c.seed = 5;
    c.botDelayMs = 1;
    c.windRounds = 4;
    for (int s = 0; s < 4; ++s)
        c.seats.push_back({ 2001 + s, "bot", true });
    mjengine::TableEngine engine(c);
    std::vector<message_t> frames { fakeserver::gamePacket(tableId, engine.snapshot(-1, 0)) };
    qint64 now = 0;
    while (int(frames.size()) < burst + 1 && !engine.isGameOver()) {
        const std::optional<qint64> due = engine.nextDue();
        if (!due)
            break;
        now = std::max(now, *due);
        for (const mjengine::EngineEvent& e : engine.advance(now)) {
            if (e.to.reaches(-1) && int(frames.size()) < burst + 1)
                frames.push_back(fakeserver::gamePacket(tableId, e.packet));
        }
    }
    return frames;
}

const std::vector<message_t>& frames()
{
    static const std::vector<message_t> f = buildBurst();
    return f;
}

TableInfo tableInfo()
{
    TableInfo info;
    info.id = tableId;
    info.ruleset = toInt(Ruleset::JapaneseRiichi);
    info.capacity = { 4, 4, 4 };
    info.gameType = 2;
    return info;
}

void hiddenBurst(benchmark::State& state, bool animations)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ConnectionManager cm(false);
    for (qint32 id = 2001; id <= 2004; ++id)
        cm.setPlayerName(id, QStringLiteral("bot"));
    for (auto _ : state) {
        state.PauseTiming();
        headless::TableFeed feed(cm, tableId, tableInfo(), QStringLiteral("Me"));
        feed.model().onWatching(true);
        const std::unique_ptr<GameWindow> window = mjtest::makeAttachedWindow(
            feed.model(), 1000, mjtest::quietContext(settings, animations), QSize(1280, 800));
        mj::FrameAssembler assembler;
        state.ResumeTiming();

        for (const message_t& framed : frames()) {
            // Each frame through the assembler, as the socket's bytes arrive.
            const QByteArrayView bytes(reinterpret_cast<const char*>(framed.data()), qsizetype(framed.size()));
            for (message_t& frame : assembler.feed(bytes).frames)
                cm.onMessage(std::make_shared<message_t>(std::move(frame)));
        }
        window->show();
        QElapsedTimer waited;
        waited.start();
        while (window->isBusy() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool caughtUp = !window->isBusy();

        state.PauseTiming();
        const qint64 routed = feed.eventsRouted();
        window->hide();
        state.ResumeTiming();
        if (!caughtUp) {
            state.SkipWithError("the window never caught up");
            break;
        }
        if (routed < burst / 2) {
            std::fprintf(stderr, "%lld events routed\n", static_cast<long long>(routed));
            state.SkipWithError("the model did not receive the burst");
            break;
        }
    }
    state.counters["events"] = double(frames().size());
}

double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Where the watched table's window is, and whether the stream reaches it.
enum class Watched { InFront, Behind, Idle };

// One event loop for the whole stream and one repeating timer that feeds the next event at each
// tick, so that the harness costs the same few wake-ups in every case (measured alone by Idle).
void paceStream(int events, const std::function<void(int)>& feed)
{
    QEventLoop loop;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    pace.setInterval(PaceMs);
    int tick = 0;
    QObject::connect(&pace, &QTimer::timeout, &loop, [&] {
        if (++tick < events)
            feed(tick);
        else
            loop.quit();
    });
    feed(0);
    pace.start();
    loop.exec();
}

// One stream of the paced events to a table set up as `where` says; the process's CPU time over
// it, ms. The set-up runs outside the benchmark's timing. Null, with the reason in error, when
// the table did not get what it should.
std::optional<double> watchOnce(benchmark::State& state, Watched where, std::string* error)
{
    state.PauseTiming();
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ConnectionManager cm(false);
    for (qint32 id = 2001; id <= 2004; ++id)
        cm.setPlayerName(id, QStringLiteral("bot"));
    const bool fed = where != Watched::Idle;
    const int events = std::min(paced, int(frames().size()));
    headless::TableFeed feed(cm, tableId, tableInfo(), QStringLiteral("Me"));
    feed.model().onWatching(true);
    // The main window's pages: the lobby and the table.
    QStackedWidget pages;
    pages.resize(1280, 800);
    auto* lobby = new QWidget;
    pages.addWidget(lobby);
    const std::unique_ptr<GameWindow> window = mjtest::makeAttachedWindow(
        feed.model(), 1000, mjtest::quietContext(settings, true), QSize(1280, 800), &pages);
    pages.addWidget(window.get());
    pages.setCurrentWidget(where == Watched::InFront ? static_cast<QWidget*>(window.get()) : lobby);
    pages.show();
    QCoreApplication::processEvents();
    // The animation setting is written now rather than by a posted sync inside the stream.
    settings.sync();
    mj::FrameAssembler assembler;
    state.ResumeTiming();

    const double cpu0 = processCpuMs();
    paceStream(events, [&](int i) {
        if (!fed)
            return;
        const message_t& framed = frames()[std::size_t(i)];
        const QByteArrayView bytes(reinterpret_cast<const char*>(framed.data()), qsizetype(framed.size()));
        for (message_t& frame : assembler.feed(bytes).frames)
            cm.onMessage(std::make_shared<message_t>(std::move(frame)));
    });
    const double cpuMs = processCpuMs() - cpu0;

    state.PauseTiming();
    const qint64 routed = feed.eventsRouted();
    std::optional<double> result = cpuMs;
    if (fed && routed < paced / 2) {
        *error = "the model did not receive the stream";
        result.reset();
    } else if (!fed && routed != 0) {
        *error = "the idle table received events";
        result.reset();
    }
    state.ResumeTiming();
    return result;
}

// The three set-ups in turn, round after round, so that a load that drifts over the run falls on
// all three alike; the counters are each one's median CPU time over the rounds.
void watched(benchmark::State& state)
{
    const Watched order[] = { Watched::InFront, Watched::Behind, Watched::Idle };
    std::vector<double> cpu[std::size(order)];
    for (auto _ : state) {
        for (std::size_t i = 0; i < std::size(order); ++i) {
            std::string error;
            const std::optional<double> ms = watchOnce(state, order[i], &error);
            if (!ms) {
                state.SkipWithError(error.c_str());
                return;
            }
            cpu[i].push_back(*ms);
        }
    }
    state.counters["front_ms"] = median(cpu[0]);
    state.counters["behind_ms"] = median(cpu[1]);
    state.counters["idle_ms"] = median(cpu[2]);
    state.counters["rounds"] = double(cpu[2].size());
}

// The first run of a program pays for what is loaded once (pictures, style, the first
// dispatch); it runs first and is not compared.
void warmUp(benchmark::State& state)
{
    hiddenBurst(state, false);
}
void animationsOn(benchmark::State& state)
{
    hiddenBurst(state, true);
}
void animationsOff(benchmark::State& state)
{
    hiddenBurst(state, false);
}

BENCHMARK(warmUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(animationsOn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(animationsOff)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(watched)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void printRatio(const CollectingReporter& reporter)
{
    const double on = reporter.ms("animationsOn");
    const double off = reporter.ms("animationsOff");
    if (on <= 0 || off <= 0)
        return;
    std::printf("hidden game window, %zu events then shown: %.1f ms with animations, %.1f ms without (floor): "
                "%.2fx the floor\n",
        frames().size(), on, off, on / off);
    const double front = reporter.counter("watched", "front_ms");
    const double back = reporter.counter("watched", "behind_ms");
    const double floor = reporter.counter("watched", "idle_ms");
    if (front > 0 && back > 0) {
        std::printf("watched table, %d events in %.1f s, medians of %d rounds in turn: %.1f ms CPU in front, "
                    "%.1f ms behind another page, %.1f ms idle (no events)\n",
            paced, paced * PaceMs / 1000.0, int(reporter.counter("watched", "rounds")), front, back, floor);
        std::printf("  raw behind/front: %.1f%% (aim: at most 5%%)\n", 100.0 * back / front);
        if (floor > 0 && front > floor)
            std::printf("  net (behind - idle)/(front - idle): %.1f%%\n", 100.0 * (back - floor) / (front - floor));
    }
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's painting set-up: see MahjongApplication.
    keepPaintFillsOnOneThread();
    QLoggingCategory::setFilterRules(QStringLiteral("mj.*.debug=false"));
    // The bundled art (the table background, the pictures), registered as the client does.
    registerResourceBundles();
    setupSearchPaths({});
    // The lettered pictures (claims, ready, time-out) in English, as the client's language sets them.
    QDir::setSearchPaths(QStringLiteral("textimages"), { QStringLiteral("resources:/text-images") });
    // The table background, installed as the program installs it.
    GameBackground background;
    const mj::Installation installedBackground(&background);
    {
        // One window made and shown before the runs: the table background, the pictures and
        // the style are loaded once per program, not per run.
        GameWindow warmUp(tableInfo(), 1000, GameWindowContext {});
        warmUp.resize(1280, 800);
        warmUp.show();
        QCoreApplication::processEvents();
    }
    return runBenchmarks(argc, argv, printRatio);
}
