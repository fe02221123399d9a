// The table scene on the bundled art, in shown views of an offscreen application, on two
// screens of pixel ratio 1 and 2. Measured:
//   steps/R        four tables (TableItems in four shown 1280x800 views, each showing a recorded
//                  hand) deal their starting hands, then all four discard a tile at once, six
//                  times over, every animation 300 ms; the time lines are stepped by hand every
//                  20 ms and each step is what a frame of the client costs: the scenes' reports,
//                  then each window's update request, which paints what changed into the window
//                  and flushes it. The steps' CPU times on all of the process's threads (Qt
//                  hands large fills to its thread pool; the machine may be shared) give the
//                  worst and the 95th percentile against one 60 Hz frame, and their wall
//                  times the same beside them;
//   repaint/R      one whole 1920x1080 table repainted in its shown view at ratio R;
//   placeItems/R   one placement of every item of that table.
// The summary at the end puts each against a 60 Hz frame (16.7 ms). Aim: four tables step in
// one frame.

#include "CollectingReporter.h"
#include "app/Identity.h"
#include "app/PaintThreads.h"
#include "base/Installed.h"
#include "scene/DealStartHandAnimation.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/TableItems.h"
#include "scene/TileAnimation.h"
#include "scene/TileCache.h"
#include "scene/TileGraphics.h"
#include "sound/Sound.h"
#include "sound/SoundEffects.h"
#include "tableview/RecordedTable.h"
#include "tableview/ShowRecordedTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimeLine>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double FrameMs = 1000.0 / 60;
constexpr int StepMs = 20;
constexpr int DiscardMs = 300;
constexpr int Rounds = 6;
constexpr int Tables = 4;
const QSize tableSize(1280, 800);
const QSize fullHd(1920, 1080);
const double ratios[] = { 1.0, 2.0 };

const char* const fixtureNames[Tables] = { "japanese-riichi", "classic-flowers", "hong-kong", "kansai-three" };

QTemporaryDir& cacheRoot()
{
    static QTemporaryDir dir;
    return dir;
}

RecordedTable fixture(const char* name)
{
    QString error;
    const auto table = readRecordedTable(QStringLiteral(MJ_TABLEVIEW_FIXTURES "/%1.json").arg(name), &error);
    if (!table)
        qFatal("%s", qPrintable(error));
    return *table;
}

// The tile graphics and the silent sounds the tables need, for one pixel ratio.
struct Services {
    SoundEffects sounds { [] { return std::make_unique<NullSoundBackend>(); } };
    mj::Installation<SoundEffects> installedSounds { &sounds };
    std::unique_ptr<TileGraphics> graphics;
    std::unique_ptr<mj::Installation<TileGraphics>> installedGraphics;

    explicit Services(qreal ratio)
    {
        TileGraphics::Options options;
        options.folders.userCache = cacheRoot().filePath(QStringLiteral("tilesets"));
        options.folders.preRendered.clear();
        options.devicePixelRatio = ratio;
        graphics = std::make_unique<TileGraphics>(options);
        installedGraphics = std::make_unique<mj::Installation<TileGraphics>>(graphics.get());
        graphics->setTileset(0, 0);
    }

    ~Services()
    {
        graphics->onAboutToQuit();
        installedGraphics.reset();
    }
};

// The screen of the offscreen platform at a pixel ratio; null when there is none.
QScreen* screenAt(qreal ratio)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (qFuzzyCompare(screen->devicePixelRatio(), ratio))
            return screen;
    }
    return nullptr;
}

// Counts the paints of a view.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One table in a shown view on the screen of its ratio, updated as the client's window is.
struct Table {
    QGraphicsView view;
    TableItems items { &view };
    RecordedTable recorded;
    PaintCounter counter;

    Table(const RecordedTable& table, QSize size, qreal ratio)
        : recorded(table)
    {
        TableItems::setUpView(view);
        if (QScreen* screen = screenAt(ratio)) {
            view.setScreen(screen);
            view.move(screen->geometry().topLeft());
        }
        view.resize(size);
        view.viewport()->installEventFilter(&counter);
        items.scene()->setBackgroundBrush(tableColour());
        items.setCompactLayout(false);
        showRecordedTable(items, recorded);
        items.fitView(size);
        view.show();
    }

    bool onRatio(qreal ratio) const { return qFuzzyCompare(view.devicePixelRatioF(), ratio); }

    // What the window system asks for a frame: what changed is painted and flushed.
    void update()
    {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&view, &request);
    }

    void repaintAll() { view.viewport()->repaint(); }
};

// Starts an animation and holds its time line, so the benchmark steps it.
void startHeld(GameWindowAnimation& animation)
{
    animation.start(false);
    animation.timeLine()->setPaused(true);
}

// One step of every running animation to time t, then the scenes' reports, then the drawing.
void step(
    std::vector<std::unique_ptr<GameWindowAnimation>>& running, int t, std::vector<std::unique_ptr<Table>>& tables)
{
    for (auto& animation : running)
        animation->timeLine()->setCurrentTime(t);
    QCoreApplication::processEvents();
    for (auto& table : tables)
        table->update();
}

// The CPU time of all the process's threads: a step's cost without the waits of a shared
// machine, with the fills Qt hands to its pool threads. Only the GUI thread and that pool work
// while the steps run.
double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double wallMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(std::min(double(values.size() - 1), std::ceil(p * values.size()) - 1));
    return values[index];
}

void steps(benchmark::State& state, double ratio)
{
    Services services(ratio);
    std::vector<double> stepMs;
    std::vector<double> stepWallMs;
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Table>> tables;
        for (const char* name : fixtureNames)
            tables.push_back(std::make_unique<Table>(fixture(name), tableSize, ratio));
        if (!waitForTileGraphics()) {
            state.SkipWithError("tile images did not settle");
            break;
        }
        if (!tables.front()->onRatio(ratio)) {
            state.SkipWithError("no screen of this pixel ratio");
            break;
        }
        for (auto& table : tables) {
            table->items.layout()->placeItems();
            QCoreApplication::processEvents();
            table->repaintAll();
            table->counter.paints = 0;
        }
        state.ResumeTiming();

        // The deal: every hidden hand and the own hand empty, the tiles fly from the wall.
        std::vector<std::unique_ptr<GameWindowAnimation>> running;
        for (auto& table : tables) {
            for (int seat = 0; seat < TableItems::SeatCount; ++seat)
                table->items.hiddenHandView(seat)->setTileCount(0);
            auto deal = std::make_unique<DealStartHandAnimation>(&table->items, table->items.liveWallEnd());
            startHeld(*deal);
            running.push_back(std::move(deal));
        }
        const int dealMs = running.front()->timeLine()->duration();
        for (int t = StepMs; t <= dealMs; t += StepMs) {
            const double start = processCpuMs();
            const double startWall = wallMs();
            step(running, t, tables);
            stepMs.push_back(processCpuMs() - start);
            stepWallMs.push_back(wallMs() - startWall);
        }
        for (auto& animation : running)
            animation->finish(false);
        running.clear();
        for (auto& table : tables) {
            table->items.hideDealtTiles();
            showRecordedTable(table->items, table->recorded);
        }
        QCoreApplication::processEvents();
        for (auto& table : tables)
            table->update();

        // Discards: the own hand's first tile and a tile of each hidden hand, all at once.
        for (int round = 0; round < Rounds; ++round) {
            for (auto& table : tables) {
                TableItems& items = table->items;
                const tile_vector hand = items.handView()->tiles();
                if (!hand.empty()) {
                    running.push_back(
                        std::make_unique<TileAnimationSet>(items.scene(), items.handView()->animationSource(false),
                            items.discardView(0)->animationTarget(), DiscardMs, tile_vector { hand.front() }));
                }
                for (int seat = 1; seat < TableItems::SeatCount; ++seat) {
                    if (!items.player(seat).isSeated())
                        continue;
                    running.push_back(std::make_unique<TileAnimationSet>(items.scene(),
                        items.hiddenHandView(seat)->animationSource(), items.discardView(seat)->animationTarget(),
                        DiscardMs, tile_vector { tile(std::int8_t((round * 5 + seat) % 34)) }));
                }
            }
            for (auto& animation : running)
                startHeld(*animation);
            for (int t = StepMs; t <= DiscardMs; t += StepMs) {
                const double start = processCpuMs();
                const double startWall = wallMs();
                step(running, t, tables);
                stepMs.push_back(processCpuMs() - start);
                stepWallMs.push_back(wallMs() - startWall);
            }
            for (auto& animation : running)
                animation->finish(false);
            running.clear();
        }

        state.PauseTiming();
        for (auto& table : tables)
            paints += table->counter.paints;
        tables.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["steps"] = double(stepMs.size());
    state.counters["worst_ms"] = stepMs.empty() ? 0 : *std::max_element(stepMs.begin(), stepMs.end());
    state.counters["p95_ms"] = percentile(stepMs, 0.95);
    state.counters["worst_wall_ms"] = stepWallMs.empty() ? 0 : *std::max_element(stepWallMs.begin(), stepWallMs.end());
    state.counters["p95_wall_ms"] = percentile(stepWallMs, 0.95);
    // Each view paints in most steps; none would mean the steps measured no drawing.
    state.counters["paints_per_step"] = stepMs.empty() ? 0 : double(paints) / double(stepMs.size());
}

// One 1920x1080 table, laid out with its sharp images.
std::unique_ptr<Table> fullHdTable(double ratio)
{
    auto table = std::make_unique<Table>(fixture("japanese-riichi"), fullHd, ratio);
    if (!waitForTileGraphics())
        return nullptr;
    table->items.layout()->placeItems();
    QCoreApplication::processEvents();
    return table;
}

void repaint(benchmark::State& state, double ratio)
{
    Services services(ratio);
    auto table = fullHdTable(ratio);
    if (!table) {
        state.SkipWithError("tile images did not settle");
        return;
    }
    if (!table->onRatio(ratio)) {
        state.SkipWithError("no screen of this pixel ratio");
        return;
    }
    for (auto _ : state)
        table->repaintAll();
}

void placeItems(benchmark::State& state, double ratio)
{
    Services services(ratio);
    auto table = fullHdTable(ratio);
    if (!table) {
        state.SkipWithError("tile images did not settle");
        return;
    }
    for (auto _ : state)
        table->items.layout()->placeItems();
}

std::string label(const char* name, double ratio)
{
    return std::string(name) + "/" + std::to_string(int(ratio));
}

void registerAll()
{
    for (const double ratio : ratios) {
        benchmark::RegisterBenchmark(label("steps", ratio).c_str(), steps, ratio)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(label("repaint", ratio).c_str(), repaint, ratio)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(label("placeItems", ratio).c_str(), placeItems, ratio)
            ->Unit(benchmark::kMillisecond);
    }
}

void printSummary(const CollectingReporter& reporter)
{
    std::printf("\nagainst one 60 Hz frame (%.1f ms)\n", FrameMs);
    std::printf("%-5s %27s %27s %22s %22s\n", "ratio", "four tables: worst step", "four tables: 95th pct",
        "1920x1080 repaint", "placeItems");
    for (const double ratio : ratios) {
        const double worst = reporter.counter(label("steps", ratio), "worst_ms");
        const double p95 = reporter.counter(label("steps", ratio), "p95_ms");
        const double full = reporter.ms(label("repaint", ratio), true);
        const double place = reporter.ms(label("placeItems", ratio), true);
        std::printf("%-5.0f %13.2f ms %5.2f frames %13.2f ms %5.2f frames %8.2f ms %5.2f fr %8.2f ms %5.2f fr\n", ratio,
            worst, worst / FrameMs, p95, p95 / FrameMs, full, full / FrameMs, place, place / FrameMs);
    }
    std::printf("the steps above in CPU time of all threads; in wall time:\n");
    for (const double ratio : ratios) {
        const double worst = reporter.counter(label("steps", ratio), "worst_wall_ms");
        const double p95 = reporter.counter(label("steps", ratio), "p95_wall_ms");
        std::printf("%-5.0f %13.2f ms %5.2f frames %13.2f ms %5.2f frames\n", ratio, worst, worst / FrameMs, p95,
            p95 / FrameMs);
    }
}

// The offscreen platform with a screen at each measured ratio, side by side. The ratio is Qt's
// scaling of each screen, as on a desktop: the windows' backing stores are that much larger.
bool useOffscreenScreens(const QString& configPath)
{
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QJsonArray screens;
    QStringList factors;
    int x = 0;
    for (const double ratio : ratios) {
        screens.append(QJsonObject { { "name", QStringLiteral("ratio%1").arg(ratio) }, { "x", x }, { "y", 0 },
            { "width", 3840 }, { "height", 2160 }, { "logicalDpi", 96 }, { "logicalBaseDpi", 96 } });
        factors << QString::number(ratio);
        x += 3840;
    }
    file.write(QJsonDocument(QJsonObject { { "screens", screens } }).toJson());
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(configPath).toLocal8Bit());
    qputenv("QT_SCREEN_SCALE_FACTORS", factors.join(u';').toLocal8Bit());
    return true;
}

}

int main(int argc, char** argv)
{
    QTemporaryDir configDir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !useOffscreenScreens(configDir.filePath(QStringLiteral("screens.json")))) {
        std::fprintf(stderr, "no temporary folder for the screens\n");
        return 1;
    }
    QApplication app(argc, argv);
    // The program's painting set-up: see MahjongApplication.
    keepPaintFillsOnOneThread();
    registerResourceBundles();
    setupSearchPaths({});
    if (!cacheRoot().isValid()) {
        std::fprintf(stderr, "no temporary folder for the cache\n");
        return 1;
    }
    registerAll();
    return runBenchmarks(argc, argv, printSummary);
}
