// The table background of the bundled art, on the GUI thread of an offscreen application.
// Measured:
//   load           making a background: reading the pattern and parsing the SVG picture, what
//                  start-up pays while the splash shows;
//   render/R       a first rendering of a 1920x1080 table at device pixel ratio R: every
//                  iteration asks for a colour the last one did not, so each one renders;
//   cached/R       the call every further table of that size and look makes: the same values,
//                  answered from the stored rendering with a new brush over it.
// The ratios are printed at the end: render/cached, and each cost against one 60 Hz frame.

#include "CollectingReporter.h"
#include "app/Identity.h"
#include "game/GameBackground.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <string>

namespace {

constexpr double FrameMs = 1000.0 / 60;
const QSize table(1920, 1080);
const double ratios[] = { 1.0, 2.0 };

std::string label(const char* what, double ratio)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s/%.0f", what, ratio);
    return text;
}

void load(benchmark::State& state)
{
    for (auto _ : state) {
        GameBackground background(GameBackground::defaultPatternPath(), GameBackground::defaultBackgroundImagePath());
        benchmark::DoNotOptimize(&background);
        if (!background.hasPattern() || !background.hasBackgroundImage())
            state.SkipWithError("the bundled pictures did not load");
    }
}

void render(benchmark::State& state, double ratio)
{
    GameBackground background(GameBackground::defaultPatternPath(), GameBackground::defaultBackgroundImagePath());
    const QColor colours[] = { QColor(Qt::white), QColor(250, 250, 250) };
    int next = 0;
    const int before = background.renderCount();
    for (auto _ : state) {
        background.update(table, colours[next++ % 2], 1.0, Qt::IgnoreAspectRatio, ratio);
        const QBrush brush = background.currentBrush();
        benchmark::DoNotOptimize(&brush);
    }
    if (background.renderCount() - before != int(state.iterations()))
        state.SkipWithError("not every call rendered");
}

void cached(benchmark::State& state, double ratio)
{
    GameBackground background(GameBackground::defaultPatternPath(), GameBackground::defaultBackgroundImagePath());
    background.update(table, Qt::white, 1.0, Qt::IgnoreAspectRatio, ratio);
    const int before = background.renderCount();
    for (auto _ : state) {
        background.update(table, Qt::white, 1.0, Qt::IgnoreAspectRatio, ratio);
        const QBrush brush = background.currentBrush();
        benchmark::DoNotOptimize(&brush);
    }
    if (background.renderCount() != before)
        state.SkipWithError("a cached call rendered");
}

void registerAll()
{
    benchmark::RegisterBenchmark("load", load)->Unit(benchmark::kMillisecond);
    for (const double ratio : ratios) {
        benchmark::RegisterBenchmark(label("render", ratio).c_str(), render, ratio)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(label("cached", ratio).c_str(), cached, ratio)->Unit(benchmark::kMicrosecond);
    }
}

void printRatios(const CollectingReporter& reporter)
{
    std::printf("\n1920x1080 table background; ms per call\n");
    std::printf("%-5s %10s %10s %14s %14s\n", "ratio", "render", "cached", "render/cached", "render/frame");
    for (const double ratio : ratios) {
        const double renderMs = reporter.ms(label("render", ratio));
        const double cachedMs = reporter.ms(label("cached", ratio));
        if (renderMs <= 0 || cachedMs <= 0)
            continue;
        std::printf(
            "%-5.0f %10.3f %10.5f %14.0f %14.2f\n", ratio, renderMs, cachedMs, renderMs / cachedMs, renderMs / FrameMs);
    }
    if (const double loadMs = reporter.ms("load"); loadMs > 0)
        std::printf("loading both pictures: %.2f ms = %.2f frames\n", loadMs, loadMs / FrameMs);
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerResourceBundles();
    setupSearchPaths({});
    registerAll();
    return runBenchmarks(argc, argv, printRatios);
}
