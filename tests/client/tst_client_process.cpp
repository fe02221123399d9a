/*
 * Runs the client binary, and a probe program named by MJ_LOGPROBE, as child processes and checks
 * their exit status, their output and the log files they leave in a per-user folder under the
 * shared temporary directory. init empties that folder before each test, so any log a test reads
 * was written by its own children. The tests cover command-line errors that must end the client
 * before it touches an earlier log, install mode writing no log, a second copy being refused while
 * the first keeps its log, a restart after a kill rotating the log, and fatal errors that show a
 * box only on the main thread.
 */
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

namespace {

// The effective user id in the name keeps users who share one temporary directory apart; the tests
// expect the children to log into this same folder.
QString childLogDir()
{
    // The children share this test's TMPDIR.
    return QDir::tempPath() + QStringLiteral("/quillorna-logs-%1").arg(::geteuid());
}

// A missing or unreadable file reads as empty, so the polling checks below keep waiting instead of
// failing while the child has not yet written it.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Path of the probe program; the probe prints the path of its log on standard output, which the
// fatal tests read back.
QString probe()
{
    return qEnvironmentVariable("MJ_LOGPROBE");
}

// Arguments that keep a running client on loopback: a game server that accepts and stays
// silent, a web host on loopback and a server-information file that does not exist.
QStringList loopbackArgs(const QTcpServer& silentServer, const QString& missingFile)
{
    // The game server address goes last as the positional host:port argument; serverPort() is
    // whatever free port listen() chose.
    return { "--nossl", "--httphost", "127.0.0.1", "--serverinfo", QUrl::fromLocalFile(missingFile).toString(),
        QStringLiteral("127.0.0.1:%1").arg(silentServer.serverPort()) };
}

}

class TestClientProcess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void commandLineEndsEarly_data();
    void commandLineEndsEarly();
    void installEndsWithoutLog();
    void secondCopyIsRefused();
    void fatalEndsWithBox_data();
    void fatalEndsWithBox();
    void fatalOnWorkerThreadHasNoBox();
};

void TestClientProcess::init()
{
    // Without this a log or lock left by an earlier test or run would satisfy or break the checks
    // on file contents.
    QDir(childLogDir()).removeRecursively();
}

void TestClientProcess::commandLineEndsEarly_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // An empty out or err means that stream must stay completely empty; help prints to standard
    // output and exits 0, while every error exits 1 with nothing on standard output.
    QTest::addRow("help") << QStringList { "--help" } << 0 << "usage: client [options] [host:port]"
                          << "";
    QTest::addRow("short help") << QStringList { "-h" } << 0 << "usage: client [options] [host:port]"
                                << "";
    QTest::addRow("unknown option") << QStringList { "--frobnicate" } << 1 << ""
                                    << "frobnicate";
    // An unknown option wins even though --help comes first on the line.
    QTest::addRow("help after error") << QStringList { "--help", "--frobnicate" } << 1 << ""
                                      << "frobnicate";
    QTest::addRow("empty port") << QStringList { "host:" } << 1 << ""
                                << "invalid port \"\"";
    QTest::addRow("three parts") << QStringList { "a:b:c" } << 1 << ""
                                 << "invalid host+port specification \"a:b:c\"";
    QTest::addRow("bad regexp") << QStringList { "-m", "(x" } << 1 << ""
                                << "Invalid regexp specified";
}

void TestClientProcess::commandLineEndsEarly()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // A previous session's log must survive every early end.
    QVERIFY(QDir().mkpath(childLogDir()));
    {
        QFile f(childLogDir() + "/mahjong.log");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("previous session\n");
    }
    const mjtest::ChildResult r = mjtest::runChild(mjtest::clientBinary(), args);
    QVERIFY(r.finished);
    QCOMPARE(r.exitStatus, QProcess::NormalExit);
    QCOMPARE(r.exitCode, status);
    if (out.isEmpty())
        QCOMPARE(r.out, QByteArray());
    else
        QVERIFY2(r.out.startsWith(out.toUtf8()), r.out.constData());
    if (err.isEmpty())
        QCOMPARE(r.err, QByteArray());
    else
        QVERIFY2(r.err.contains(err.toUtf8()), r.err.constData());
    // The content is byte for byte what was planted, and no rotated copy exists.
    QCOMPARE(readFile(childLogDir() + "/mahjong.log"), QByteArray("previous session\n"));
    QVERIFY(!QFileInfo::exists(childLogDir() + "/mahjong.log.old"));
}

void TestClientProcess::installEndsWithoutLog()
{
    const mjtest::ChildResult r = mjtest::runChild(mjtest::clientBinary(), { "--install" });
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    // The log folder was emptied by init, so any log here would have come from this install run.
    QVERIFY(!QFileInfo::exists(childLogDir() + "/mahjong.log"));
}

void TestClientProcess::secondCopyIsRefused()
{
    QTcpServer silentServer;
    // LocalHost with no port picks a free port; the server never writes, so the client stays
    // connected and keeps running.
    QVERIFY(silentServer.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList args = loopbackArgs(silentServer, dir.filePath("server_info.xml"));
    QProcess first;
    first.setProcessEnvironment(mjtest::childEnvironment());
    first.start(mjtest::clientBinary(), args);
    QVERIFY(first.waitForStarted());
    const QString log = childLogDir() + "/mahjong.log";
    // Polls for up to 20000 ms, because the log appears only after the client has started up.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(log).contains("Session started at"), 20000);
    const QByteArray firstLog = readFile(log);
    // The first line is the session line: time, info tag, the start's date and time, the build.
    const QString sessionLine = QString::fromUtf8(firstLog.left(firstLog.indexOf('\n')));
    // Matches a time of day with milliseconds, the padded info tag and two spaces, then captures
    // the start date and time, followed by one token, the word build, a token and a build date and
    // time to the minute.
    const QRegularExpression sessionForm(QStringLiteral(
        "^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d \\[INFO \\]  Session started at "
        "(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) \\S+, build \\S+ \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"));
    const QRegularExpressionMatch session = sessionForm.match(sessionLine);
    QVERIFY2(session.hasMatch(), qPrintable(sessionLine));
    // The pattern checks only digit counts; this makes sure the captured text is a real date and
    // time, so a month of 13 would fail here.
    QVERIFY(QDateTime::fromString(session.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());

    // Install mode takes no lock, so a running copy does not refuse it.
    const mjtest::ChildResult install = mjtest::runChild(mjtest::clientBinary(), { "--install" });
    QVERIFY(install.finished);
    QCOMPARE(install.exitCode, 0);

    // Same arguments as the running copy, so it meets the copy's lock and must exit 1 with the box
    // text on standard error.
    const mjtest::ChildResult second = mjtest::runChild(mjtest::clientBinary(), args);
    QVERIFY(second.finished);
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.err.contains("box: Application Started: The application is already started in another window!"),
        second.err.constData());

    QCOMPARE(first.state(), QProcess::Running);
    // The running copy may have written more since, but nothing was cut or added by the refused one.
    const QByteArray afterRefusal = readFile(log);
    // startsWith allows the running copy to append more lines, but anything the refused copy wrote
    // or truncated would break the prefix or add a second session line.
    QVERIFY(afterRefusal.startsWith(firstLog));
    QCOMPARE(afterRefusal.count("Session started at"), 1);
    QVERIFY(!QFileInfo::exists(childLogDir() + "/mahjong.log.old"));

    first.kill();
    first.waitForFinished();

    // A lock left by a killed copy does not keep the next start out.
    QProcess third;
    third.setProcessEnvironment(mjtest::childEnvironment());
    third.start(mjtest::clientBinary(), args);
    QVERIFY(third.waitForStarted());
    // The third start moves the killed copy's log to mahjong.log.old before writing a new one, so
    // the old file must begin with the first session's text.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(childLogDir() + "/mahjong.log.old").startsWith(firstLog), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(readFile(log).contains("Session started at"), 20000);
    third.kill();
    third.waitForFinished();
}

void TestClientProcess::fatalEndsWithBox_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::addRow("fatal message") << "fatal"
                                   << "probe fatal";
    QTest::addRow("server error") << "throw-server"
                                  << "Invalid server data.\nRefused with message: tile 99";
    QTest::addRow("runtime error") << "throw-runtime"
                                   << "Unhandled Runtime Error.\nError text: disk gone";
    QTest::addRow("internal error") << "throw-internal"
                                    << "Internal error";
    QTest::addRow("integer") << "throw-int"
                             << "Unhandled Runtime Error.";
}

void TestClientProcess::fatalEndsWithBox()
{
    QFETCH(QString, mode);
    QFETCH(QString, text);
    // The probe must end by crashing, not with a normal exit, and print its log path on standard
    // output.
    const mjtest::ChildResult r = mjtest::runChild(probe(), { mode });
    QVERIFY(r.finished);
    QCOMPARE(r.exitStatus, QProcess::CrashExit);
    const QString logPath = QString::fromLocal8Bit(r.out.trimmed());
    QVERIFY(!logPath.isEmpty());
    const QString err = QString::fromUtf8(r.err);
    // The box text names both the error and the log file path the probe reported, so a box naming
    // another log would fail.
    const QString box = QStringLiteral("box: Error: %1\nPlease send the log file '%2' to").arg(text, logPath);
    QVERIFY2(err.contains(box), qPrintable(err));
    const QString log = QString::fromUtf8(readFile(logPath));
    // The last line of the log carries the FATAL tag and the same text as the box.
    QVERIFY2(log.trimmed().endsWith(" [FATAL] " + text), qPrintable(log));
    if (mode == "throw-internal")
        QVERIFY(log.contains("state dump"));
}

void TestClientProcess::fatalOnWorkerThreadHasNoBox()
{
    const mjtest::ChildResult r = mjtest::runChild(probe(), { "fatal-thread" });
    QVERIFY(r.finished);
    QCOMPARE(r.exitStatus, QProcess::CrashExit);
    // A fatal error on a worker thread still crashes and logs, but no box line may appear.
    QVERIFY2(!r.err.contains("box:"), r.err.constData());
    const QString log = QString::fromUtf8(readFile(QString::fromLocal8Bit(r.out.trimmed())));
    QVERIFY(log.trimmed().endsWith(" [FATAL] worker fatal"));
}

MJ_TEST_MAIN(TestClientProcess)
#include "tst_client_process.moc"
