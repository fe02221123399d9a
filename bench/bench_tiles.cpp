// Tile image sets of the bundled art, on the GUI thread of an offscreen application. Measured:
//   render/S/R     a whole set (TileImages' rendering constructor) for each of the 25 design
//                  pairs at scale S and device pixel ratio R;
//   floor/S/R      the floor: the same SVG elements drawn by bare QSvgRenderer calls, and the
//                  same atlas and strip rectangles cut and scaled by QImage::scaled, at the
//                  same pixel sizes, one call per picture the renderer draws;
//   write/S/R      the 25 sets written as cache files where the cache looks for them;
//   read/S/R       the 25 sets read back through renderTileImages from that warm cache;
//   scaledCopy/R   the quick scaled copy (scale 1 to 1.5) that answers a resize at once;
//   setTileset/R   a cold TileGraphics::setTileset (empty cache, so it renders and writes),
//                  each design pair in turn.
// The ratios are printed at the end: render/floor, read/render, write/render, and the two GUI
// thread costs against one 60 Hz frame.

#include "CollectingReporter.h"
#include "app/Identity.h"
#include "scene/TileCache.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TileRenderer.h"
#include "scene/TileSetFile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both TileGraphics::sources arguments take a design number below this count, so pair() can spread
// a single index over two designs.
constexpr int Designs = TileGraphics::DesignCount;
// Every background design is paired with every foreground design: Designs squared sets, which the
// header counts as 25. Each benchmark's time covers all of them, and printRatios divides by this
// count to give ms per set.
constexpr int Pairs = Designs * Designs;
// One 60 Hz frame, about 16.67 ms. printRatios measures the scaled copy and the cold setTileset
// against it.
constexpr double FrameMs = 1000.0 / 60;
// Each scale is paired with each ratio, which gives six combinations for each of render, floor,
// write and read.
const double scales[] = { 1.0, 1.5, 2.0 };
const double ratios[] = { 1.0, 2.0 };

// Indexed by orientation, in the same order as the rows of atlasRects and the first index of the
// layout's bodies. Each suffix is added to an SVG element id, so "wallSingle" with orientation 1
// becomes "wallSingleRight".
const char* const suffixes[] = { "Bottom", "Right", "Top", "Left" };

// The atlas rectangles of the bitmap backgrounds by orientation and kind (empty: no cut).
const QRect atlasRects[4][10] = {
    { { 0, 40, 29, 43 }, { 208, 40, 29, 44 }, { 41, 5, 40, 34 }, {}, { 268, 40, 27, 26 }, { 208, 40, 29, 44 },
        { 178, 40, 29, 49 }, { 112, 90, 29, 54 }, {}, { 41, 145, 29, 49 } },
    { { 0, 5, 40, 34 }, { 183, 90, 40, 33 }, {}, {}, { 109, 0, 26, 39 }, { 183, 90, 40, 33 }, { 142, 90, 40, 38 },
        { 71, 90, 40, 43 }, {}, { 224, 164, 40, 38 } },
    { { 60, 40, 29, 43 }, { 148, 40, 29, 44 }, { 224, 90, 40, 34 }, {}, { 90, 40, 27, 26 }, { 148, 40, 29, 44 },
        { 118, 40, 29, 49 }, { 41, 90, 29, 54 }, {}, { 71, 145, 29, 49 } },
    { { 224, 90, 40, 34 }, { 259, 6, 40, 33 }, {}, {}, { 82, 0, 26, 39 }, { 259, 6, 40, 33 }, { 218, 1, 40, 38 },
        { 0, 90, 40, 43 }, {}, { 265, 164, 40, 38 } },
};
// The two hand pictures of a bitmap background. Both are scaled to the layout's hand size, as the
// SVG branch draws its "hand" and "handHighlight" pictures.
const QRect atlasHands[] = { { 30, 40, 29, 45 }, { 238, 40, 29, 45 } };
// One highlight cut per orientation: 29x43 for the upright ones (0, 2) and 40x34 for the sideways
// ones (1, 3).
const QRect highlightRects[] = { { 43, 1, 29, 43 }, { 1, 1, 40, 34 }, { 74, 1, 29, 43 }, { 105, 1, 40, 34 } };

// Splits a pair index into background index / Designs and foreground index % Designs. With five
// designs, index 7 gives background 1 and foreground 2.
TileSources pair(int index)
{
    return TileGraphics::sources(index / Designs, index % Designs);
}

// Builds names such as "render/1.5/2", with the scale to one decimal and the ratio to none.
// registerAll and printRatios must form identical strings, because the reporter finds results by
// name.
std::string label(const char* what, double scale, double ratio)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s/%.1f/%.0f", what, scale, ratio);
    return text;
}

// --- the floor ---

QImage svgPicture(QSvgRenderer& renderer, const QString& id, QSize pixels)
{
    // A new QImage holds no defined pixels, so it is filled transparent before the element is
    // painted over it.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, id);
    return image;
}

// Cuts the rectangle out of the sheet and stretches it to the exact pixel size, ignoring aspect.
// For example, a 29x43 cut may become a 44x65 picture.
QImage scaledCut(const QImage& sheet, const QRect& rect, QSize pixels)
{
    return sheet.copy(rect).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Every picture the renderer draws from a source, each made by the plainest call.
std::int64_t floorSet(const TileSources& sources, const TileScale& scale, qreal ratio)
{
    // The file type of the background picks the branch, and the layout holds the logical sizes for
    // this scale.
    const bool svgBackground = TileRenderer::isSvg(sources.background);
    const TileLayout l = TileRenderer::layout(svgBackground, scale);
    // Turns a logical size into device pixels at this ratio, using the renderer's own rounding so
    // both sides draw the same pixel counts.
    const auto px = [ratio](QSize logical) { return TileRenderer::pixelSize(logical, ratio); };
    std::int64_t pictures = 0;
    // DoNotOptimize on the pixels keeps the compiler from dropping any picture's work. The counter
    // reports how many pictures one pass makes.
    const auto keep = [&pictures](const QImage& image) {
        benchmark::DoNotOptimize(image.constBits());
        ++pictures;
    };

    if (svgBackground) {
        QSvgRenderer svg(sources.background);
        keep(svgPicture(svg, QStringLiteral("hand"), px(l.hand)));
        keep(svgPicture(svg, QStringLiteral("handHighlight"), px(l.hand)));
        for (int o = 0; o < 4; ++o) {
            const QString s = QLatin1String(suffixes[o]);
            // Seven bodies per orientation, at kinds 0, 1, 4, 5, 6, 7 and 9. Kinds 3 and 8 are
            // never drawn, and those columns of atlasRects are empty too.
            keep(svgPicture(svg, QStringLiteral("declared") + s, px(l.bodies[o][0])));
            keep(svgPicture(svg, QStringLiteral("wallSingle") + s, px(l.bodies[o][1])));
            keep(svgPicture(svg, QStringLiteral("hidden") + s, px(l.bodies[o][4])));
            // Kinds 1 and 5 share the single-wall element, just as their atlas rectangles are the
            // same.
            keep(svgPicture(svg, QStringLiteral("wallSingle") + s, px(l.bodies[o][5])));
            keep(svgPicture(svg, QStringLiteral("wallDouble") + s, px(l.bodies[o][6])));
            keep(svgPicture(svg, QStringLiteral("wallTriple") + s, px(l.bodies[o][7])));
            keep(svgPicture(svg, QStringLiteral("wallDora") + s, px(l.bodies[o][9])));
        }
        // The turned body of kind 2 exists only for bottom and top. That gives 2 + 4×7 + 2 = 32
        // background pictures, the same count as the atlas branch: 2 hands + 8 + 7 + 8 + 7 cuts.
        keep(svgPicture(svg, QStringLiteral("declaredBottomTurned"), px(l.bodies[0][2])));
        keep(svgPicture(svg, QStringLiteral("declaredTopTurned"), px(l.bodies[2][2])));
    } else {
        // The atlas is decoded again for each set, inside the timed loop, as the renderer would
        // load it.
        const QImage atlas(sources.background);
        for (int h = 0; h < 2; ++h)
            keep(scaledCut(atlas, atlasHands[h], px(l.hand)));
        for (int o = 0; o < 4; ++o)
            for (int k = 0; k < 10; ++k)
                if (!atlasRects[o][k].isEmpty())
                    keep(scaledCut(atlas, atlasRects[o][k], px(l.bodies[o][k])));
    }

    if (TileRenderer::isSvg(sources.foreground)) {
        QSvgRenderer svg(sources.foreground);
        // The renderer draws the sideways face only when it is not the upright one on its side.
        const bool rotatable = l.faces[1] == l.faces[0].transposed();
        for (int t = 0; t < TileImages::Tiles; ++t) {
            const QString id = TileRenderer::faceElementId(t);
            keep(svgPicture(svg, id, px(l.faces[0])));
            if (!rotatable)
                keep(svgPicture(svg, id, px(l.faces[1])));
            keep(svgPicture(svg, id, px(l.handFace)));
        }
    } else {
        const QImage strip(sources.foreground);
        // The strip is split evenly among the tiles. Each cell is cut at 27x42 from its left edge
        // whatever the step, then drawn in four orientations plus the hand face, five per tile.
        const int step = strip.width() / TileImages::Tiles;
        for (int t = 0; t < TileImages::Tiles; ++t) {
            const QRect cell(t * step, 0, 27, 42);
            for (int o = 0; o < 4; ++o)
                keep(scaledCut(strip, cell, px(l.faces[o])));
            keep(scaledCut(strip, cell, px(l.handFace)));
        }
    }

    // Four highlight pictures per set, whatever the background and foreground.
    const QImage highlights(sources.highlight);
    for (int o = 0; o < 4; ++o)
        keep(scaledCut(highlights, highlightRects[o], px(l.highlights[o])));
    // For an SVG background with rotatable SVG faces this is 32 + 2 × Tiles + 4.
    return pictures;
}

// --- the sets of one scale and ratio, kept for the cache benchmarks ---

struct Sets {
    // Zero scale and ratio mean nothing has been built yet; every measured scale is nonzero, so
    // the first call always builds.
    double scale = 0;
    double ratio = 0;
    std::vector<std::unique_ptr<TileImages>> images;
};

// Keeps only the sets of the last scale and ratio asked for. write builds them before its timed
// loop, so their rendering is never counted. Exact double comparison works because the values come
// from the same arrays.
Sets& setsOf(double scale, double ratio)
{
    static Sets sets;
    if (sets.scale != scale || sets.ratio != ratio) {
        sets.images.clear();
        for (int i = 0; i < Pairs; ++i)
            sets.images.push_back(std::make_unique<TileImages>(pair(i), TileScale { scale, scale, scale }, ratio));
        sets.scale = scale;
        sets.ratio = ratio;
    }
    return sets;
}

// Created on first use and removed at process exit. main checks it before any benchmark writes
// into it.
QTemporaryDir& cacheRoot()
{
    static QTemporaryDir dir;
    return dir;
}

// Only the user cache is set, so lookups find only what write put under the temporary folder.
TileCacheFolders warmFolders()
{
    TileCacheFolders folders;
    folders.userCache = cacheRoot().path() + QStringLiteral("/tilesets");
    return folders;
}

// Composed from the same folder-name and file-name functions the cache uses: user cache, then a
// folder per sources and ratio, then a file per source pair and scale.
QString cachePath(const TileSources& sources, const TileScale& scale, qreal ratio)
{
    return warmFolders().userCache + QLatin1Char('/') + tileSourcesFolderName(sources, ratio) + QLatin1Char('/')
        + tilesetCacheFileName(sources.background, sources.foreground, scale);
}

// --- the benchmarks ---

void render(benchmark::State& state, double scale, double ratio)
{
    // Each set is built and destroyed inside the loop, so its destruction is timed as well.
    for (auto _ : state) {
        for (int i = 0; i < Pairs; ++i) {
            TileImages images(pair(i), TileScale { scale, scale, scale }, ratio);
            benchmark::DoNotOptimize(&images);
        }
    }
    // The items are sets, so the items-per-second figure is sets per second.
    state.SetItemsProcessed(state.iterations() * Pairs);
}

void floorOf(benchmark::State& state, double scale, double ratio)
{
    std::int64_t pictures = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter holds the pictures of one pass over all pairs, not a
        // running total.
        pictures = 0;
        for (int i = 0; i < Pairs; ++i)
            pictures += floorSet(pair(i), TileScale { scale, scale, scale }, ratio);
    }
    state.SetItemsProcessed(state.iterations() * Pairs);
    state.counters["pictures"] = double(pictures);
}

void write(benchmark::State& state, double scale, double ratio)
{
    const Sets& sets = setsOf(scale, ratio);
    const TileScale s { scale, scale, scale };
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int i = 0; i < Pairs; ++i) {
            const QString path = cachePath(pair(i), s, ratio);
            // QSaveFile writes to a temporary file and only commit puts it at the path, so a
            // failed write leaves no partial cache file behind.
            QDir().mkpath(QFileInfo(path).path());
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly)) {
                state.SkipWithError("cannot write the cache");
                return;
            }
            if (!TileSetFile::write(file, *sets.images[std::size_t(i)]) || !file.commit()) {
                state.SkipWithError("cannot write the cache");
                return;
            }
            // Reset on each pass, so the counter holds the size of one set of Pairs files.
            bytes += double(QFileInfo(path).size());
        }
    }
    state.SetItemsProcessed(state.iterations() * Pairs);
    state.counters["bytes"] = bytes;
}

void read(benchmark::State& state, double scale, double ratio)
{
    const TileScale s { scale, scale, scale };
    const TileCacheFolders folders = warmFolders();
    // The modification times before the loop are the proof afterwards that no file was rewritten.
    // If write did not run first for this scale and ratio, the times are invalid and the check
    // below fails.
    std::vector<QDateTime> written;
    for (int i = 0; i < Pairs; ++i)
        written.push_back(QFileInfo(cachePath(pair(i), s, ratio)).lastModified());
    for (auto _ : state) {
        for (int i = 0; i < Pairs; ++i) {
            auto images = renderTileImages(pair(i), s, ratio, folders);
            benchmark::DoNotOptimize(images.get());
        }
    }
    // A miss renders and rewrites the file: then this measured rendering, not reading.
    for (int i = 0; i < Pairs; ++i) {
        const QFileInfo file(cachePath(pair(i), s, ratio));
        // A missing file or a new time means renderTileImages rendered and wrote again.
        if (!file.exists() || file.lastModified() != written[std::size_t(i)]) {
            state.SkipWithError("the cache was missed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Pairs);
}

void scaledCopy(benchmark::State& state, double ratio)
{
    // TileScale {} is the scale 1 base of the header's "scale 1 to 1.5". It is built once, outside
    // the timing.
    const TileImages base(pair(0), TileScale {}, ratio);
    for (auto _ : state) {
        TileImages copy(base, TileScale { 1.5, 1.5, 1.5 });
        benchmark::DoNotOptimize(&copy);
    }
}

void coldSetTileset(benchmark::State& state, double ratio)
{
    int next = 0;
    // Each iteration gets a fresh empty cache with the pre-rendered folders cleared, so setTileset
    // can find nothing and must render. next steps through the pairs, one per iteration.
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir empty;
        TileGraphics::Options options;
        options.folders.userCache = empty.path() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = ratio;
        auto graphics = std::make_unique<TileGraphics>(options);
        const int index = next++ % Pairs;
        state.ResumeTiming();

        // Only this call is timed; setting up and tearing down are paused.
        graphics->setTileset(index / Designs, index % Designs);

        state.PauseTiming();
        if (!graphics->basePainter().images() || !graphics->scaledPainter().images())
            state.SkipWithError("no set after setTileset");
        // The worker it started is not the GUI thread's cost.
        graphics->onAboutToQuit();
        // Reset while the empty directory still exists; the directory is removed at the end of the
        // iteration's scope.
        graphics.reset();
        state.ResumeTiming();
    }
}

void registerAll()
{
    for (const double scale : scales) {
        for (const double ratio : ratios) {
            // Within each scale and ratio, write is registered before read, so read finds the
            // files write left behind.
            benchmark::RegisterBenchmark(label("render", scale, ratio).c_str(), render, scale, ratio)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(label("floor", scale, ratio).c_str(), floorOf, scale, ratio)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(label("write", scale, ratio).c_str(), write, scale, ratio)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(label("read", scale, ratio).c_str(), read, scale, ratio)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const double ratio : ratios) {
        benchmark::RegisterBenchmark(label("scaledCopy", 1.5, ratio).c_str(), scaledCopy, ratio)
            ->Unit(benchmark::kMillisecond);
        // Labelled at scale 1 only to fit the label format. Iterations(Pairs) makes each design
        // pair the cold case exactly once.
        benchmark::RegisterBenchmark(label("setTileset", 1.0, ratio).c_str(), coldSetTileset, ratio)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Pairs);
    }
}

void printRatios(const CollectingReporter& reporter)
{
    std::printf("\nwhole sets of the 25 design pairs; ms per set\n");
    std::printf("%-9s %-5s %9s %9s %9s %9s %12s %11s %12s\n", "scale", "ratio", "render", "floor", "write", "read",
        "render/floor", "read/render", "write/render");
    for (const double scale : scales) {
        for (const double ratio : ratios) {
            const double renderMs = reporter.ms(label("render", scale, ratio)) / Pairs;
            const double floorMs = reporter.ms(label("floor", scale, ratio)) / Pairs;
            const double writeMs = reporter.ms(label("write", scale, ratio)) / Pairs;
            const double readMs = reporter.ms(label("read", scale, ratio)) / Pairs;
            // A row without a render time is left out, since render is the divisor of both read
            // and write.
            if (renderMs <= 0)
                continue;
            std::printf("%-9.1f %-5.0f %9.2f %9.2f %9.2f %9.2f %12.2f %11.3f %12.3f\n", scale, ratio, renderMs, floorMs,
                writeMs, readMs, floorMs > 0 ? renderMs / floorMs : 0.0, readMs / renderMs, writeMs / renderMs);
        }
    }
    std::printf("\nGUI thread against one 60 Hz frame (%.1f ms)\n", FrameMs);
    for (const double ratio : ratios) {
        const double copyMs = reporter.ms(label("scaledCopy", 1.5, ratio));
        const double coldMs = reporter.ms(label("setTileset", 1.0, ratio));
        if (copyMs > 0)
            std::printf("quick scaled copy, ratio %.0f: %.2f ms = %.2f frames\n", ratio, copyMs, copyMs / FrameMs);
        if (coldMs > 0)
            std::printf("cold setTileset, ratio %.0f:   %.2f ms = %.2f frames\n", ratio, coldMs, coldMs / FrameMs);
    }
}

}

int main(int argc, char** argv)
{
    // The platform is chosen when the application is built, so it must be set before that; a
    // platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerResourceBundles();
    setupSearchPaths({});
    if (!cacheRoot().isValid()) {
        std::fprintf(stderr, "no temporary folder for the cache\n");
        return 1;
    }
    registerAll();
    return runBenchmarks(argc, argv, printRatios);
}
