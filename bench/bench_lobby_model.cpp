// The lobby's table list at 10,000 tables: ours (table model, lobby model, table filter and
// a shown tree view sorted by "Players") against the naive floor (one QStandardItemModel of
// typed cells rewritten through setData, the same proxies re-filtered and re-sorted in full
// after every change). Both are fed the same generated lobby (tools/fakeserver/LargeLobby).
// Measured, each case for both subjects:
//   ingest        names and a 10,000-table snapshot until the view is laid out and painted
//   updates       1,000 changes of a live lobby, one at a time with the view open:
//                 p50, p99 and max per message, wall and thread CPU (counters, ms)
//   toggle*       a ruleset box (Riichi: three rulesets), a buy-in box, 1-3 search words
//   sort/<col>    sorting each column
//   unsubscribe   dropping window paths that hold about 5,000 rows
//   retranslate   names and tooltips of every row anew
//   rss           the resident set of a fresh process of this program (--rss-of=ours|naive):
//                 its growth over the ingest, from the empty list already shown, and its
//                 size after the ingest (counters, MB). A fresh process, since memory freed
//                 by an earlier case stays with the allocator and hides the growth.
// After the stream both lists are checked to show the same rows in the same order. The ratios
// to the floor are printed last.

#include "CollectingReporter.h"
#include "LobbySubjects.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

namespace {

constexpr int tableCount = 10000;
constexpr int updateCount = 1000;
constexpr std::uint32_t seed = 2024;

const std::vector<fakeserver::DemoTable>& lobby()
{
    static const auto tables = fakeserver::makeLargeLobby(tableCount, seed);
    return tables;
}

// VmRSS of this process, MB; 0 where /proc is missing.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// CPU time of the calling thread, ms.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

enum class Kind { Ours, Naive };

std::unique_ptr<lobbybench::Subject> make(Kind kind)
{
    const QStringList paths = lobbybench::windowPaths(lobby());
    if (kind == Kind::Ours)
        return std::make_unique<lobbybench::Ours>(paths);
    return std::make_unique<lobbybench::Naive>(paths);
}

std::unique_ptr<lobbybench::Subject> ingested(Kind kind)
{
    static const auto infos = lobbybench::infosOf(lobby());
    static const auto names = lobbybench::namesOf(lobby());
    auto subject = make(kind);
    subject->ingest(infos, names);
    return subject;
}

const char* nameOf(Kind kind)
{
    return kind == Kind::Ours ? "ours" : "naive";
}

void ingest(benchmark::State& state, Kind kind)
{
    static const auto infos = lobbybench::infosOf(lobby());
    static const auto names = lobbybench::namesOf(lobby());
    for (auto _ : state) {
        state.PauseTiming();
        auto subject = make(kind);
        state.ResumeTiming();
        subject->ingest(infos, names);
        state.PauseTiming();
        subject.reset();
        state.ResumeTiming();
    }
}

// The child's side of the rss case: the lobby generated, the empty list shown, then the
// ingest; prints the growth and the size after it, MB.
int printResidentSet(Kind kind)
{
    const auto infos = lobbybench::infosOf(lobby());
    const auto names = lobbybench::namesOf(lobby());
    auto subject = make(kind);
    subject->settle();
    const double before = residentMb();
    subject->ingest(infos, names);
    const double after = residentMb();
    std::printf("%.3f %.3f\n", after - before, after);
    return after > 0 ? 0 : 1;
}

void residentSet(benchmark::State& state, Kind kind)
{
    QList<QByteArray> figures;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--rss-of=") + nameOf(kind) });
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        figures = child.readAllStandardOutput().trimmed().split(' ');
    }
    if (figures.size() != 2) {
        state.SkipWithError("the measuring process printed no figures");
        return;
    }
    state.counters["growth_mb"] = figures[0].toDouble();
    state.counters["after_mb"] = figures[1].toDouble();
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// The last list of each subject after the stream, kept for the check that both agree;
// released before the application ends.
std::unique_ptr<lobbybench::Subject> streamed[2];

void updates(benchmark::State& state, Kind kind)
{
    static const auto changes = lobbybench::changesOf(lobby(), updateCount);
    std::vector<double> ms;
    std::vector<double> cpuMs;
    for (auto _ : state) {
        state.PauseTiming();
        auto subject = ingested(kind);
        ms.clear();
        cpuMs.clear();
        state.ResumeTiming();
        QElapsedTimer timer;
        for (const auto& change : changes) {
            const double cpuBefore = threadCpuMs();
            timer.start();
            subject->apply(change);
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            cpuMs.push_back(threadCpuMs() - cpuBefore);
        }
        state.PauseTiming();
        streamed[int(kind)] = std::move(subject);
        state.ResumeTiming();
    }
    if (streamed[0] && streamed[1]) {
        QString why;
        const bool same = lobbybench::sameList(*streamed[0], *streamed[1], &why);
        streamed[0].reset();
        streamed[1].reset();
        if (!same) {
            state.SkipWithError(("the lists differ after the stream: " + why.toStdString()).c_str());
            return;
        }
        state.counters["same_list"] = 1;
    }
    state.counters["p50_ms"] = percentile(ms, 0.50);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
    state.counters["cpu_p50_ms"] = percentile(cpuMs, 0.50);
    state.counters["cpu_p99_ms"] = percentile(cpuMs, 0.99);
    state.counters["cpu_max_ms"] = percentile(cpuMs, 1.0);
    state.counters["messages"] = double(changes.size());
}

// One operation on a filled list, timed alone; undo puts the list back untimed.
void onFilledList(benchmark::State& state, Kind kind, const std::function<void(lobbybench::Subject&)>& operation,
    const std::function<void(lobbybench::Subject&)>& undo)
{
    auto subject = ingested(kind);
    for (auto _ : state) {
        operation(*subject);
        subject->settle();
        state.PauseTiming();
        undo(*subject);
        subject->settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = subject->tableFilter.rowCount();
}

void toggleRuleset(benchmark::State& state, Kind kind)
{
    onFilledList(
        state, kind,
        [](lobbybench::Subject& s) {
            for (int r : { 2, 3, 4 })
                s.tableFilter.removeRuleset(r);
        },
        [](lobbybench::Subject& s) {
            for (int r : { 2, 3, 4 })
                s.tableFilter.addRuleset(r);
        });
}

void toggleBuyIn(benchmark::State& state, Kind kind)
{
    onFilledList(
        state, kind, [](lobbybench::Subject& s) { s.tableFilter.removeBuyInLevel(1); },
        [](lobbybench::Subject& s) { s.tableFilter.addBuyInLevel(1); });
}

void search(benchmark::State& state, Kind kind, QString words)
{
    onFilledList(
        state, kind, [&](lobbybench::Subject& s) { s.tableFilter.setFreeText(words); },
        [](lobbybench::Subject& s) { s.tableFilter.setFreeText(QString()); });
}

void sortColumn(benchmark::State& state, Kind kind, int column)
{
    onFilledList(
        state, kind, [&](lobbybench::Subject& s) { s.view.sortByColumn(column, Qt::AscendingOrder); },
        [](lobbybench::Subject& s) { s.view.sortByColumn(TableModel::PlayersColumn, Qt::DescendingOrder); });
}

void retranslate(benchmark::State& state, Kind kind)
{
    onFilledList(
        state, kind, [](lobbybench::Subject& s) { s.retranslate(); }, [](lobbybench::Subject&) {});
}

// Window paths holding about half the lobby, 5,000 rows at 10,000 tables.
QStringList halfThePaths(int* rows)
{
    QStringList dropped;
    int n = 0;
    for (const QString& path : lobbybench::windowPaths(lobby())) {
        if (n >= tableCount / 2)
            break;
        dropped << path;
        for (const auto& t : lobby())
            n += TableModel::covers(path, QString::fromStdString(t.address)) ? 1 : 0;
    }
    *rows = n;
    return dropped;
}

void unsubscribe(benchmark::State& state, Kind kind)
{
    int rows = 0;
    const QStringList dropped = halfThePaths(&rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto subject = ingested(kind);
        state.ResumeTiming();
        subject->dropPaths(dropped);
        state.PauseTiming();
        subject.reset();
        state.ResumeTiming();
    }
    state.counters["rows_dropped"] = rows;
}

const char* const columns[] = { "Table", "Rules", "GameType", "Players", "Bet", "MaxWin" };
const char* const searches[] = { "Bamboo", "Bamboo Riichi", "Bamboo Riichi low" };

std::vector<std::string> caseNames()
{
    std::vector<std::string> names { "ingest", "updates", "toggleRuleset", "toggleBuyIn" };
    for (int w = 0; w < 3; ++w)
        names.push_back("search" + std::to_string(w + 1));
    for (const char* c : columns)
        names.push_back(std::string("sort/") + c);
    names.push_back("unsubscribe");
    names.push_back("retranslate");
    names.push_back("rss");
    return names;
}

void registerAll()
{
    for (const Kind kind : { Kind::Ours, Kind::Naive }) {
        const std::string k = std::string("/") + nameOf(kind);
        const auto unit = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
        unit(benchmark::RegisterBenchmark(("ingest" + k).c_str(), ingest, kind)->Iterations(3));
        unit(benchmark::RegisterBenchmark(("updates" + k).c_str(), updates, kind)->Iterations(1));
        unit(benchmark::RegisterBenchmark(("toggleRuleset" + k).c_str(), toggleRuleset, kind));
        unit(benchmark::RegisterBenchmark(("toggleBuyIn" + k).c_str(), toggleBuyIn, kind));
        for (int w = 0; w < 3; ++w)
            unit(benchmark::RegisterBenchmark(
                ("search" + std::to_string(w + 1) + k).c_str(), search, kind, QString::fromLatin1(searches[w])));
        for (int c = 0; c < 6; ++c)
            unit(benchmark::RegisterBenchmark((std::string("sort/") + columns[c] + k).c_str(), sortColumn, kind, c));
        unit(benchmark::RegisterBenchmark(("unsubscribe" + k).c_str(), unsubscribe, kind)->Iterations(3));
        unit(benchmark::RegisterBenchmark(("retranslate" + k).c_str(), retranslate, kind));
        unit(benchmark::RegisterBenchmark(("rss" + k).c_str(), residentSet, kind)->Iterations(1));
    }
}

// Wall figures and ratio; then, where given (>= 0), the same for the process's CPU time,
// which a busy machine disturbs less.
void printRatio(const char* what, double ours, double naive, double oursCpu = -1, double naiveCpu = -1)
{
    std::printf("%-22s %12.2f %12.2f %10.3f", what, ours, naive, naive > 0 ? ours / naive : 0.0);
    if (oursCpu >= 0 && naiveCpu >= 0)
        std::printf(" %12.2f %12.2f %10.3f", oursCpu, naiveCpu, naiveCpu > 0 ? oursCpu / naiveCpu : 0.0);
    std::printf("\n");
}

void printSummary(const CollectingReporter& reporter)
{
    streamed[0].reset();
    streamed[1].reset();
    std::printf(
        "\n%d tables, %d updates; ours against the naive floor (ratio = ours / naive)\n", tableCount, updateCount);
    std::printf("%-22s %12s %12s %10s %12s %12s %10s\n", "case", "ours", "naive", "ratio", "ours cpu", "naive cpu",
        "cpu ratio");
    for (const std::string& name : caseNames()) {
        if (name == "updates") {
            for (const std::string c : { "p50_ms", "p99_ms", "max_ms" }) {
                printRatio(("updates " + c).c_str(), reporter.counter("updates/ours", c),
                    reporter.counter("updates/naive", c), reporter.counter("updates/ours", "cpu_" + c),
                    reporter.counter("updates/naive", "cpu_" + c));
            }
            continue;
        }
        if (name == "rss") {
            printRatio("rss growth (ingest) MB", reporter.counter("rss/ours", "growth_mb"),
                reporter.counter("rss/naive", "growth_mb"));
            printRatio("rss after ingest MB", reporter.counter("rss/ours", "after_mb"),
                reporter.counter("rss/naive", "after_mb"));
            continue;
        }
        printRatio((name + " ms").c_str(), reporter.ms(name + "/ours"), reporter.ms(name + "/naive"),
            reporter.ms(name + "/ours", true), reporter.ms(name + "/naive", true));
    }
    const bool same = reporter.counter("updates/naive", "same_list") == 1;
    std::printf("same rows in the same order after the stream: %s\n", same ? "yes" : "NOT CHECKED OR DIFFERENT");
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lobby warnings and debug lines would time the log, not the list.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    QApplication app(argc, argv);
    for (const Kind kind : { Kind::Ours, Kind::Naive }) {
        if (QCoreApplication::arguments().contains(QStringLiteral("--rss-of=") + nameOf(kind)))
            return printResidentSet(kind);
    }
    registerAll();
    return runBenchmarks(argc, argv, printSummary);
}
