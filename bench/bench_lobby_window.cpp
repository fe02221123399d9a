// The lobby window of an idle client on the demo server's large lobby (10,000 tables): the
// process's CPU time over a fixed stretch of the event loop with the lobby changing 50 times a
// second, against the same with no changes. The server is the demo server as a child process,
// so its own work is not counted; the client side is the real one: the connection manager
// decoding the stream, the lobby controller's table model, the table names and the lobby
// window, shown (offscreen) as the Play tab shows it.
// Counters per case: cpu_ms (user and system, whole process), changes (lobby messages the
// client received), paints (paint events of the table list's viewport). The ratio of churn 50
// to churn 0 is printed last. The window alone idles at almost nothing (no main window, no
// other tabs), so that floor is far below an idle client's, and the ratio is the harsher.

#include "CollectingReporter.h"

#include "lobby/LobbyController.h"
#include "lobby/LobbyWindow.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <memory>

#include <sys/resource.h>

namespace {

constexpr int tableCount = 10000;
constexpr int measuredMs = 5000;
constexpr int churns[] = { 0, 50 };

// User and system CPU time of this process, ms.
double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the event loop for ms; false when until never became true.
bool runFor(int ms, const std::function<bool()>& until = {})
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
        if (until && until())
            return true;
    }
    return !until;
}

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The demo server on a free port; 0 when it did not start.
quint16 startServer(QProcess& server, int churn)
{
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(MJ_DEMO_SERVER_BINARY),
        { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--nossl"), QStringLiteral("--tables"),
            QString::number(tableCount), QStringLiteral("--churn"), QString::number(churn),
            QStringLiteral("--tournament-changes"), QStringLiteral("0") });
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000 && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(200);
        out += server.readAllStandardOutput();
        const auto match = listening.match(QString::fromLocal8Bit(out));
        if (match.hasMatch())
            return quint16(match.captured(1).toUInt());
    }
    return 0;
}

void idleLobby(benchmark::State& state, int churn)
{
    QProcess server;
    const quint16 port = startServer(server, churn);
    if (port == 0) {
        state.SkipWithError("the demo server did not start");
        return;
    }
    ConnectionManager cm(false);
    LobbyController controller(&cm);
    TableModel& model = *controller.tableModel();
    LocalizationDb names(&cm, nullptr);
    model.setLocalizationDb(&names);
    names.setTableModel(&model);

    int changes = 0;
    QObject::connect(&cm, &ConnectionManager::tableInfoUpdate, [&changes] { ++changes; });
    QObject::connect(&cm.lobby(), &LobbyService::tableUpdated, [&changes] { ++changes; });
    QObject::connect(&cm, &ConnectionManager::tableRemoved, [&changes] { ++changes; });

    bool versions = false;
    bool loggedIn = false;
    QObject::connect(&cm, &ConnectionManager::versionCheckComplete, [&versions] { versions = true; });
    QObject::connect(&cm, &ConnectionManager::loginSuccess, [&loggedIn] { loggedIn = true; });
    cm.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!runFor(10000, [&] { return versions; })) {
        state.SkipWithError("no version check");
        return;
    }
    cm.login(QStringLiteral("bench"), QStringLiteral("secret"));
    if (!runFor(10000, [&] { return loggedIn; })) {
        state.SkipWithError("no login");
        return;
    }
    names.queryTableNames();

    std::unique_ptr<LobbyWindow> window(controller.createLobbyWindow());
    window->resize(1024, 768);
    window->show();
    PaintCounter counter;
    window->tableView()->viewport()->installEventFilter(&counter);
    // The window's paths all answered, and the list shown and painted.
    if (!runFor(60000, [&] { return model.pendingRequests() == 0 && model.rowCount() > tableCount / 2; })) {
        state.SkipWithError("the lobby did not fill");
        return;
    }
    runFor(1000);

    double cpuMs = 0;
    int paints = 0;
    int received = 0;
    for (auto _ : state) {
        counter.paints = 0;
        changes = 0;
        const double before = processCpuMs();
        // One loop for the whole stretch: the measurement adds no wake-ups of its own.
        QEventLoop loop;
        QTimer::singleShot(measuredMs, &loop, &QEventLoop::quit);
        loop.exec();
        cpuMs = processCpuMs() - before;
        paints = counter.paints;
        received = changes;
    }
    state.counters["cpu_ms"] = cpuMs;
    state.counters["paints"] = paints;
    state.counters["changes"] = received;
    state.counters["rows"] = window->tableView()->model()->rowCount();

    window.reset();
    server.kill();
    server.waitForFinished(5000);
}

std::string caseName(int churn)
{
    return "idleLobby/churn" + std::to_string(churn);
}

void printSummary(const CollectingReporter& reporter)
{
    std::printf(
        "\n%d tables, %d s of the event loop each; process CPU of the lobby window\n", tableCount, measuredMs / 1000);
    std::printf("%-20s %10s %10s %10s %14s\n", "case", "cpu ms", "changes", "paints", "cpu ms/change");
    for (const int churn : churns) {
        const std::string name = caseName(churn);
        const double changes = reporter.counter(name, "changes");
        std::printf("%-20s %10.1f %10.0f %10.0f %14.3f\n", name.c_str(), reporter.counter(name, "cpu_ms"), changes,
            reporter.counter(name, "paints"), changes > 0 ? reporter.counter(name, "cpu_ms") / changes : 0.0);
    }
    const double idle = reporter.counter(caseName(0), "cpu_ms");
    const double busy = reporter.counter(caseName(50), "cpu_ms");
    std::printf("churn 50 / churn 0 CPU: %.2f (goal <= 3)\n", idle > 0 ? busy / idle : 0.0);
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's boxes come from the settings: a fresh folder, so every box is checked.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    QApplication app(argc, argv);
    for (const int churn : churns) {
        benchmark::RegisterBenchmark(caseName(churn).c_str(), idleLobby, churn)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return runBenchmarks(argc, argv, printSummary);
}
