// The table scene on the bundled art, on the GUI thread of an offscreen application. Measured:
//   steps/R        four tables (TableItems in four 1280x800 views, each showing a recorded hand)
//                  deal their starting hands, then all four discard a tile at once, six times
//                  over, every animation 300 ms; the time lines are stepped by hand every 20 ms
//                  and each step renders what changed in every view (the scene's dirty
//                  rectangles) at pixel ratio R. The step times give the worst and the 95th
//                  percentile against one 60 Hz frame;
//   repaint/R      one whole 1920x1080 table drawn at ratio R;
//   placeItems/R   one placement of every item of that table.
// The summary at the end puts each against a 60 Hz frame (16.7 ms). Aim: four tables step in
// one frame.

#include "CollectingReporter.h"
#include "app/Identity.h"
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
#include <QGraphicsView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimeLine>

#include <algorithm>
#include <cstdio>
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

// One table with its own picture of its view, into which every change is drawn as the scene
// reports it.
struct Table {
    QGraphicsView view;
    TableItems items { &view };
    RecordedTable recorded;
    QImage picture;
    QList<QRectF> dirty;

    Table(const RecordedTable& table, QSize size, qreal ratio)
        : recorded(table)
        , picture(size * ratio, QImage::Format_ARGB32_Premultiplied)
    {
        picture.setDevicePixelRatio(ratio);
        view.resize(size);
        items.scene()->setBackgroundBrush(tableColour());
        items.setCompactLayout(false);
        showRecordedTable(items, recorded);
        items.fitView(size);
        QObject::connect(items.scene(), &QGraphicsScene::changed, items.scene(),
            [this](const QList<QRectF>& rects) { dirty += rects; });
    }

    // Draws what changed since the last call; the number of rectangles drawn.
    int renderDirty()
    {
        const QRectF all(QPointF(0, 0), QSizeF(picture.deviceIndependentSize()));
        QPainter painter(&picture);
        int n = 0;
        for (const QRectF& r : std::exchange(dirty, {})) {
            const QRectF area = r.intersected(all).toAlignedRect();
            if (area.isEmpty())
                continue;
            painter.save();
            painter.setClipRect(area);
            items.scene()->render(&painter, area, area);
            painter.restore();
            ++n;
        }
        return n;
    }

    void renderAll()
    {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        const QRectF all(QPointF(0, 0), QSizeF(picture.deviceIndependentSize()));
        items.scene()->render(&painter, all, all);
    }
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
        table->renderDirty();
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
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Table>> tables;
        for (const char* name : fixtureNames)
            tables.push_back(std::make_unique<Table>(fixture(name), tableSize, ratio));
        if (!waitForTileGraphics()) {
            state.SkipWithError("tile images did not settle");
            break;
        }
        for (auto& table : tables) {
            table->items.layout()->placeItems();
            table->renderAll();
            table->dirty.clear();
        }
        state.ResumeTiming();

        QElapsedTimer clock;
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
            clock.start();
            step(running, t, tables);
            stepMs.push_back(clock.nsecsElapsed() / 1e6);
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
            table->renderDirty();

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
                clock.start();
                step(running, t, tables);
                stepMs.push_back(clock.nsecsElapsed() / 1e6);
            }
            for (auto& animation : running)
                animation->finish(false);
            running.clear();
        }

        state.PauseTiming();
        tables.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["steps"] = double(stepMs.size());
    state.counters["worst_ms"] = stepMs.empty() ? 0 : *std::max_element(stepMs.begin(), stepMs.end());
    state.counters["p95_ms"] = percentile(stepMs, 0.95);
}

// One 1920x1080 table, laid out with its sharp images.
std::unique_ptr<Table> fullHdTable(double ratio)
{
    auto table = std::make_unique<Table>(fixture("japanese-riichi"), fullHd, ratio);
    if (!waitForTileGraphics())
        return nullptr;
    table->items.layout()->placeItems();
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
    for (auto _ : state) {
        table->renderAll();
        benchmark::DoNotOptimize(table->picture.constBits());
    }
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
        const double full = reporter.ms(label("repaint", ratio));
        const double place = reporter.ms(label("placeItems", ratio));
        std::printf("%-5.0f %13.2f ms %5.2f frames %13.2f ms %5.2f frames %8.2f ms %5.2f fr %8.2f ms %5.2f fr\n", ratio,
            worst, worst / FrameMs, p95, p95 / FrameMs, full, full / FrameMs, place, place / FrameMs);
    }
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerResourceBundles();
    setupSearchPaths({});
    if (!cacheRoot().isValid()) {
        std::fprintf(stderr, "no temporary folder for the cache\n");
        return 1;
    }
    registerAll();
    return runBenchmarks(argc, argv, printSummary);
}
