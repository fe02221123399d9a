// An idle client on the demo server's large lobby (10,000 tables): CPU time over a fixed stretch
// of the event loop with the lobby changing 50 times a second, against the same with no
// changes. The server is the demo server as a child process, so its own work is not counted.
// Three subjects:
// - idleModel: the connection manager and the table model alone, subscribed to the whole game:
//   reading, decoding and storing the changes, the floor under any list that shows them.
// - idleLobby: the lobby window alone, shown (offscreen) as the Play tab shows it, over the
//   real connection manager, lobby controller, table model and table names. It idles at
//   almost nothing (no main window, no other tabs), so its ratio is the harsher.
// - idleClient: the whole main window as the program shows it on the Play tab, logged in
//   through its login form, with the web engine module loaded after start as the program
//   loads it (its pages and the tournament pages in the engine) and the program's style.
//   The CPU counted is this process's and that of the web engine's processes it started.
// Counters per case: cpu_ms (user and system), changes (lobby messages the client received),
// paints (paint events of the table list's viewport), other_paints (paint events of the window's
// other widgets: the list's frame, header and scroll bars and what lies behind them). The ratios
// of churn 50 to churn 0 are printed last.
// The web engine runs without its sandbox as root (which it requires) and with it otherwise;
// the platform is offscreen unless QT_QPA_PLATFORM says otherwise (e.g. xcb under xvfb-run).

#include "CollectingReporter.h"

#include "account/ServerTime.h"
#include "app/Identity.h"
#include "base/Installed.h"
#include "client/ClientExtras.h"
#include "client/LoginWindow.h"
#include "client/MahjongApplication.h"
#include "client/MainWindow.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbyWindow.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "ui/MahjongStyle.h"
#include "ui/UTabWidget.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int tableCount = 10000;
// The window alone idles quietly and steadily; the whole client's floor (the web engine's
// processes, counted in 10 ms ticks) needs a longer stretch to settle, as the first
// measurements of an idle client took 10 s.
// MJ_BENCH_LOBBY_MS stretches the window-alone cases, for a profiler to gather enough samples.
const int lobbyMs
    = qEnvironmentVariableIntValue("MJ_BENCH_LOBBY_MS") > 0 ? qEnvironmentVariableIntValue("MJ_BENCH_LOBBY_MS") : 5000;
constexpr int clientMs = 10000;
constexpr int churns[] = { 0, 50 };

// User and system CPU time of this process, ms.
double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The CPU time of this process's descendants but the excluded one (and its own), ms: the web
// engine's processes. Their ticks are coarse; they run on their own and are few.
double descendantsCpuMs(qint64 excluded)
{
    std::map<qint64, qint64> parentOf;
    std::map<qint64, double> ticksOf;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // After the command's closing parenthesis: state, ppid, ... utime (14th), stime (15th).
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        parentOf[pid] = fields[1].toLongLong();
        ticksOf[pid] = fields[11].toDouble() + fields[12].toDouble();
    }
    const qint64 self = ::getpid();
    const auto parentOfPid = [&parentOf](qint64 pid) {
        const auto it = parentOf.find(pid);
        return it == parentOf.end() ? 0 : it->second;
    };
    double ticks = 0;
    for (const auto& [pid, spent] : ticksOf) {
        for (qint64 at = pid; at > 1 && at != excluded; at = parentOfPid(at)) {
            if (parentOfPid(at) == self) {
                ticks += spent;
                break;
            }
        }
    }
    return ticks * 1e3 / double(::sysconf(_SC_CLK_TCK));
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

// Paint events of the table list's rows, and of every other widget of its window.
class PaintCounter : public QObject {
public:
    PaintCounter(const QWidget* window, const QWidget* rows)
        : m_window(window)
        , m_rows(rows)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    int paints = 0;
    int otherPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto* widget = static_cast<const QWidget*>(watched);
            if (widget == m_rows)
                ++paints;
            else if (widget->window() == m_window)
                ++otherPaints;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget* m_window;
    const QWidget* m_rows;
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

struct Measured {
    double cpuMs = 0;
    int paints = 0;
    int otherPaints = 0;
    int changes = 0;
};

// One stretch of the event loop per iteration: this process's CPU time, and that of others when
// given (read outside the stretch: reading it costs this process time too).
Measured measure(benchmark::State& state, int measuredMs, PaintCounter& counter, int& changes,
    const std::function<double()>& others = {})
{
    Measured m;
    for (auto _ : state) {
        counter.paints = 0;
        counter.otherPaints = 0;
        changes = 0;
        const double othersBefore = others ? others() : 0;
        const double before = processCpuMs();
        // One loop for the whole stretch: the measurement adds no wake-ups of its own.
        QEventLoop loop;
        QTimer::singleShot(measuredMs, &loop, &QEventLoop::quit);
        loop.exec();
        m.cpuMs = processCpuMs() - before;
        m.cpuMs += others ? others() - othersBefore : 0;
        m.paints = counter.paints;
        m.otherPaints = counter.otherPaints;
        m.changes = changes;
    }
    state.counters["cpu_ms"] = m.cpuMs;
    state.counters["paints"] = m.paints;
    state.counters["other_paints"] = m.otherPaints;
    state.counters["changes"] = m.changes;
    return m;
}

void countChanges(ConnectionManager& cm, int& changes)
{
    QObject::connect(&cm, &ConnectionManager::tableInfoUpdate, [&changes] { ++changes; });
    QObject::connect(&cm.lobby(), &LobbyService::tableUpdated, [&changes] { ++changes; });
    QObject::connect(&cm, &ConnectionManager::tableRemoved, [&changes] { ++changes; });
}

// The lobby window over the model, or the model alone: the connection's reads and decoding and
// the store of tables, the floor under any list that shows them.
void idleLobbyOrModel(benchmark::State& state, int churn, bool withWindow)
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
    countChanges(cm, changes);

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

    std::unique_ptr<LobbyWindow> window;
    if (withWindow) {
        window.reset(controller.createLobbyWindow());
        window->resize(1024, 768);
        window->show();
    } else {
        // The whole game the window's paths lie under.
        model.subscribe(QStringLiteral("101"));
    }
    PaintCounter counter(window.get(), window ? window->tableView()->viewport() : nullptr);
    // The window's paths all answered, and the list shown and painted.
    if (!runFor(60000, [&] { return model.pendingRequests() == 0 && model.rowCount() > tableCount / 2; })) {
        state.SkipWithError("the lobby did not fill");
        return;
    }
    runFor(1000);

    measure(state, lobbyMs, counter, changes);
    state.counters["rows"] = window ? window->tableView()->model()->rowCount() : model.rowCount();

    window.reset();
    server.kill();
    server.waitForFinished(5000);
}

// The program's own parts for the main window: the module with the web engine, loaded once and
// kept (the engine cannot be unloaded), its style, the server clock and the tile graphics.
struct ClientParts {
    ClientParts()
        : extras(QStringLiteral(MJ_CLIENT_EXTRAS_MODULE))
    {
        extras.load();
        QApplication::setStyle(new mj::MahjongStyle);
        static_cast<MahjongApplication*>(QCoreApplication::instance())->loadStyleSheet();
    }

    ClientExtras extras;
    ServerTime serverTime;
    const mj::Installation<ServerTime> installedTime { &serverTime };
};

// Made at the first idleClient case, after every idleLobby case, so that those run without the
// web engine in the process.
std::unique_ptr<ClientParts> clientParts;

void idleClient(benchmark::State& state, int churn)
{
    if (!clientParts)
        clientParts = std::make_unique<ClientParts>();
    if (!clientParts->extras.isLoaded()) {
        state.SkipWithError("the web engine module did not load");
        return;
    }
    QProcess server;
    const quint16 port = startServer(server, churn);
    if (port == 0) {
        state.SkipWithError("the demo server did not start");
        return;
    }
    MainWindowSeams seams;
    seams.webPages = clientParts->extras.webPages();
    seams.tournamentPages = clientParts->extras.tournamentPages();
    seams.screenSize = QSize(1280, 1024);
    // The web host is a closed port on this machine: the pages show their error pages.
    auto window = std::make_unique<MainWindow>(QStringLiteral("127.0.0.1"), port, QStringLiteral("bench"), QString(),
        false, QStringLiteral("127.0.0.1:9"), QMap<int, QString> {}, nullptr, seams);
    int changes = 0;
    countChanges(window->connectionManager(), changes);
    window->resize(1280, 1024);
    window->show();
    window->onStartupFinished(true);
    LoginWindow* form = window->form().loginWindow;
    if (!runFor(10000, [&] { return form->isVersionChecked(); })) {
        state.SkipWithError("no version check");
        return;
    }
    form->passwordEdit()->setText(QStringLiteral("secret"));
    form->loginButton()->click();
    UTabWidget* tabs = window->form().mainTabs;
    if (!runFor(10000, [&] { return tabs->count() == 6 && window->lobbyWindow(); })) {
        state.SkipWithError("no login");
        return;
    }
    // The Play tab.
    tabs->setCurrentIndex(1);
    TableModel& model = *window->lobbyController()->tableModel();
    QTreeView* list = window->lobbyWindow()->tableView();
    PaintCounter counter(window.get(), list->viewport());
    if (!runFor(60000, [&] { return model.pendingRequests() == 0 && list->model()->rowCount() > tableCount / 2; })) {
        state.SkipWithError("the lobby did not fill");
        return;
    }
    // The pages load (and fail) and the engine's processes settle.
    runFor(3000);

    const qint64 serverPid = server.processId();
    measure(state, clientMs, counter, changes, [serverPid] { return descendantsCpuMs(serverPid); });
    state.counters["rows"] = list->model()->rowCount();

    window.reset();
    server.kill();
    server.waitForFinished(5000);
}

void idleModel(benchmark::State& state, int churn)
{
    idleLobbyOrModel(state, churn, false);
}

void idleLobby(benchmark::State& state, int churn)
{
    idleLobbyOrModel(state, churn, true);
}

const char* const subjects[] = { "idleModel", "idleLobby", "idleClient" };
using Subject = void (*)(benchmark::State&, int);
const Subject subjectFunctions[] = { idleModel, idleLobby, idleClient };

std::string caseName(const char* subject, int churn)
{
    return std::string(subject) + "/churn" + std::to_string(churn);
}

void printSummary(const CollectingReporter& reporter)
{
    std::printf("\n%d tables; CPU of the connection and table model alone (idleModel) and of the lobby window "
                "alone (idleLobby), %d s of the event loop each, and of the whole main window with the web "
                "engine's processes (idleClient, %d s)\n",
        tableCount, lobbyMs / 1000, clientMs / 1000);
    std::printf(
        "%-20s %10s %10s %10s %12s %14s\n", "case", "cpu ms", "changes", "paints", "other paints", "cpu ms/change");
    for (const char* subject : subjects) {
        for (const int churn : churns) {
            const std::string name = caseName(subject, churn);
            const double changes = reporter.counter(name, "changes");
            std::printf("%-20s %10.1f %10.0f %10.0f %12.0f %14.3f\n", name.c_str(), reporter.counter(name, "cpu_ms"),
                changes, reporter.counter(name, "paints"), reporter.counter(name, "other_paints"),
                changes > 0 ? reporter.counter(name, "cpu_ms") / changes : 0.0);
        }
    }
    // Where a change's cost goes: the connection and the store, the list above them, the rest of
    // the main window (its other tabs and the web engine's processes).
    double perChange[std::size(subjects)] = {};
    for (std::size_t i = 0; i < std::size(subjects); ++i) {
        const std::string busy = caseName(subjects[i], 50);
        const double changes = reporter.counter(busy, "changes");
        perChange[i] = changes > 0
            ? (reporter.counter(busy, "cpu_ms") - reporter.counter(caseName(subjects[i], 0), "cpu_ms")) / changes
            : 0.0;
    }
    std::printf("cpu ms per change above the idle floor: connection and store %.3f, the lobby list %.3f, "
                "the rest of the main window %.3f\n",
        perChange[0], perChange[1] - perChange[0], perChange[2] - perChange[1]);
    for (const char* subject : subjects) {
        const double idle = reporter.counter(caseName(subject, 0), "cpu_ms");
        const double busy = reporter.counter(caseName(subject, 50), "cpu_ms");
        std::printf("%s churn 50 / churn 0 CPU: %.2f%s\n", subject, idle > 0 ? busy / idle : 0.0,
            subject == subjects[std::size(subjects) - 1] ? " (goal <= 3)" : "");
    }
    // The floor under any list: the idle client plus receiving and storing the client's changes.
    const std::string clientIdle = caseName(subjects[std::size(subjects) - 1], 0);
    const std::string clientBusy = caseName(subjects[std::size(subjects) - 1], 50);
    const double idle = reporter.counter(clientIdle, "cpu_ms");
    const double floor = idle + perChange[0] * reporter.counter(clientBusy, "changes");
    std::printf("idleClient churn 50 / churn 0 CPU with a list that cost nothing: %.2f (the idle client and "
                "the connection and store's cost per change)\n",
        idle > 0 ? floor / idle : 0.0);
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine refuses to start its sandbox as root.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The settings (the window's boxes: every one checked) and the engine's profile go to a fresh
    // folder, whoever runs this.
    QTemporaryDir home;
    for (const char* variable : { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" }) {
        const QString path = home.path() + QLatin1Char('/') + QLatin1String(variable);
        QDir().mkpath(path);
        qputenv(variable, path.toLocal8Bit());
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    setApplicationIdentity();
    // As the program starts: the web engine shares the contexts it needs only with this.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    MahjongApplication app(argc, argv);
    registerResourceBundles();
    setupSearchPaths({});
    for (std::size_t i = 0; i < std::size(subjects); ++i) {
        for (const int churn : churns) {
            benchmark::RegisterBenchmark(caseName(subjects[i], churn).c_str(), subjectFunctions[i], churn)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    const int status = runBenchmarks(argc, argv, printSummary);
    clientParts.reset();
    return status;
}
