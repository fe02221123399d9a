// Start of the client process, under QT_QPA_PLATFORM=offscreen: from process start to the
// splash being shown, and from the splash to the hand-over to the main window less the
// 750 ms minimum splash time. The floor is a minimal Qt Widgets program that shows one
// window, started the same way in the same run; the ratios are printed at the end. The web
// floor is the same window after the web engine's scheme registration, which loads the web
// engine: what the client would pay before its splash if its binary linked the engine.
//
// On a shared machine the load drifts between benchmarks, so sideBySide starts the three
// programs in turn, round after round, and compares medians. Its client start is a returning
// player's, whose home holds the saved settings; clientStartup is a first start.
//
// Times come from the programs themselves as time of day in milliseconds: the client's log
// lines "splash shown" and "main window handed over", the floor's one line on stdout.

#include "CollectingReporter.h"
#include "Median.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

constexpr int minimumSplashMs = 750;
constexpr int dayMs = 24 * 60 * 60 * 1000;

int timeOfDayMs()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

// Milliseconds from a to b on the clock of the day, also across midnight.
int between(int a, int b)
{
    return (b - a + dayMs) % dayMs;
}

// A private home for one process: temporary, config, data and runtime directories, and
// the offscreen platform. The runtime directory is on a memory file system where there is one,
// as a desktop session's is, so its lock files cost no disk sync.
QProcessEnvironment privateEnvironment(const QString& root, const QString& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", root);
    env.insert("TMPDIR", root);
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_DATA_HOME", root + "/data");
    env.insert("XDG_CACHE_HOME", root + "/cache");
    env.insert("XDG_RUNTIME_DIR", runtime);
    // The web engine's sandbox refuses to start as root.
    if (::geteuid() == 0)
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return env;
}

// The time of day of a log line "hh:mm:ss.zzz [DEBUG] text", when the log has one.
std::optional<int> loggedAt(const QByteArray& log, const QByteArray& text)
{
    for (const QByteArray& line : log.split('\n')) {
        if (!line.endsWith(text))
            continue;
        const QTime time = QTime::fromString(QString::fromLatin1(line.left(12)), QStringLiteral("hh:mm:ss.zzz"));
        if (time.isValid())
            return time.msecsSinceStartOfDay();
    }
    return std::nullopt;
}

// One start: milliseconds from process start to the first window, and for the client also
// from the splash to the hand-over beyond the minimum splash time.
struct Sample {
    int toWindowMs = 0;
    int handOverMs = 0;
};

// A private runtime directory, in memory where the machine has a memory file system.
std::unique_ptr<QTemporaryDir> runtimeDirectory(const QTemporaryDir& root)
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        auto memory = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/mj-bench-XXXXXX"));
        if (memory->isValid())
            return memory;
    }
    return std::make_unique<QTemporaryDir>(root.filePath(QStringLiteral("runtime-XXXXXX")));
}

// Writes a file of a private home, with its directories.
bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(contents) == contents.size();
}

// One client start, ended once it has handed over to its main window. Nothing listens on
// the game address, and the server information is a local file that names nothing. A
// returning player's home holds the settings an earlier start saved.
std::optional<Sample> startClient(bool returning, QString* error)
{
    QTemporaryDir root;
    const std::unique_ptr<QTemporaryDir> runtime = runtimeDirectory(root);
    const QString settings = root.filePath(QStringLiteral("config/Quillorna/Quillorna-ferrowick.conf"));
    if (!root.isValid() || !runtime->isValid() || !writeFile(root.filePath("server_info.xml"), "<info/>")
        || (returning && !writeFile(settings, "[game]\nlanguage=en\n"))) {
        *error = "no temporary directory";
        return std::nullopt;
    }
    const QFile info(root.filePath("server_info.xml"));
    const QString log = root.filePath(QStringLiteral("quillorna-logs-%1/mahjong.log").arg(::geteuid()));

    QProcess client;
    client.setProcessEnvironment(privateEnvironment(root.path(), runtime->path()));
    client.setWorkingDirectory(QStringLiteral(MJ_BINARY_DIR));
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList arguments { "--nossl", "--minloglevel", "debug", "--serverinfo",
        QUrl::fromLocalFile(info.fileName()).toString(), "--httphost", "127.0.0.1:1", "127.0.0.1:1" };

    const int started = timeOfDayMs();
    client.start(QStringLiteral(MJ_CLIENT_BINARY), arguments);
    std::optional<int> splash;
    std::optional<int> handOver;
    for (int waited = 0; waited < 30000 && !handOver; waited += 2) {
        QThread::msleep(2);
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        splash = loggedAt(text, "splash shown");
        handOver = loggedAt(text, "main window handed over");
        if (client.state() == QProcess::NotRunning)
            break;
    }
    client.kill();
    client.waitForFinished();
    if (!splash || !handOver) {
        *error = "the client did not reach its main window (see " + log + ")";
        return std::nullopt;
    }
    return Sample { between(started, *splash), between(*splash, *handOver) - minimumSplashMs };
}

// A first start: nothing saved yet.
std::optional<Sample> runClient(QString* error)
{
    return startClient(false, error);
}

std::optional<Sample> runReturningClient(QString* error)
{
    return startClient(true, error);
}

// One start of a floor program; the milliseconds until its window was shown.
std::optional<Sample> runFloorProgram(const QString& program, QString* error)
{
    QTemporaryDir root;
    const std::unique_ptr<QTemporaryDir> runtime = runtimeDirectory(root);
    QProcess floor;
    floor.setProcessEnvironment(privateEnvironment(root.path(), runtime->path()));
    floor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int started = timeOfDayMs();
    floor.start(program, {});
    if (!floor.waitForFinished(30000) || floor.exitCode() != 0) {
        *error = "the floor program failed";
        return std::nullopt;
    }
    bool ok = false;
    const int shown = floor.readAllStandardOutput().trimmed().toInt(&ok);
    if (!ok) {
        *error = "the floor program printed no time";
        return std::nullopt;
    }
    return Sample { between(started, shown), 0 };
}

std::optional<Sample> runFloor(QString* error)
{
    return runFloorProgram(QStringLiteral(MJ_FLOOR_BINARY), error);
}

std::optional<Sample> runWebFloor(QString* error)
{
    return runFloorProgram(QStringLiteral(MJ_WEB_FLOOR_BINARY), error);
}

// Each iteration is a whole process; its manual time is the process start to the first window.
void measure(benchmark::State& state, std::optional<Sample> (*run)(QString* error))
{
    double handOverSum = 0;
    for (auto _ : state) {
        QString error;
        const std::optional<Sample> sample = run(&error);
        if (!sample) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(sample->toWindowMs / 1000.0);
        handOverSum += sample->handOverMs;
    }
    // The floor has no hand-over.
    if (run == &runClient)
        state.counters["handover_ms"] = benchmark::Counter(handOverSum, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(measure, clientStartup, runClient)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(measure, floorStartup, runFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(measure, webFloorStartup, runWebFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Each iteration is one round: the floor, the web floor and a returning player's client start,
// in an order that turns each round. Its manual time is the client's; the counters are the
// medians of all rounds.
void sideBySide(benchmark::State& state)
{
    std::optional<Sample> (*const programs[])(QString*) = { runFloor, runWebFloor, runReturningClient };
    std::vector<double> samples[3];
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const int which = (round + i) % 3;
            QString error;
            const std::optional<Sample> sample = programs[which](&error);
            if (!sample) {
                state.SkipWithError(error.toStdString().c_str());
                return;
            }
            samples[which].push_back(sample->toWindowMs);
        }
        state.SetIterationTime(samples[2].back() / 1000.0);
        ++round;
    }
    state.counters["floor_ms"] = median(samples[0]);
    state.counters["web_floor_ms"] = median(samples[1]);
    state.counters["client_ms"] = median(samples[2]);
}
BENCHMARK(sideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The client's figures against the floor's.
void printRatios(const CollectingReporter& reporter)
{
    const auto* client = reporter.find("measure/clientStartup");
    const auto* floor = reporter.find("measure/floorStartup");
    if (client && floor && floor->GetAdjustedRealTime() > 0) {
        const double toSplash = client->GetAdjustedRealTime();
        const double toWindow = floor->GetAdjustedRealTime();
        const double handOver = reporter.counter("measure/clientStartup", "handover_ms");
        std::printf("first start: process start to splash %.1f ms, floor (one window) %.1f ms: %.2fx the floor\n",
            toSplash, toWindow, toSplash / toWindow);
        std::printf("splash to main window beyond the %d ms minimum: %.1f ms\n", minimumSplashMs, handOver);
        std::printf("process start to main window less the minimum %.1f ms: %.2fx the floor\n", toSplash + handOver,
            (toSplash + handOver) / toWindow);
        if (const auto* webFloor = reporter.find("measure/webFloorStartup"))
            std::printf("web floor (one window after the scheme registration) %.1f ms: %.2fx the floor\n",
                webFloor->GetAdjustedRealTime(), webFloor->GetAdjustedRealTime() / toWindow);
    }
    const double floorMedian = reporter.counter("sideBySide", "floor_ms");
    if (floorMedian > 0) {
        const double webMedian = reporter.counter("sideBySide", "web_floor_ms");
        const double clientMedian = reporter.counter("sideBySide", "client_ms");
        std::printf(
            "side by side, medians: floor %.1f ms, web floor %.1f ms (%.2fx), a returning player's start to splash "
            "%.1f ms (%.2fx the floor, %.2fx the web floor)\n",
            floorMedian, webMedian, webMedian / floorMedian, clientMedian, clientMedian / floorMedian,
            clientMedian / webMedian);
    }
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv, printRatios);
}
