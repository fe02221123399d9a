/*
 * Exercises the logging module: how a line is formatted, how a level name or a regular expression
 * filters messages, how categories are switched, the session start line, rotation to the .old
 * file, refusing symbolic links at the log path, and critical messages that raise a box, including
 * from a worker thread. Most tests run one session inside a HandlerScope, which resets the module,
 * starts logging with a level and stops it on exit. They then read the file back with logLines and
 * strip the time stamp with withoutTime, so that lines compare exactly. MessageRecorder catches
 * messages that go through Qt's handler while no session is running.
 */
#include "app/Logging.h"

#include "support/FakeServices.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The session is expected to switch lcProbe on and off and to leave lcOther alone, as
// categoryLevels checks.
Q_LOGGING_CATEGORY(lcProbe, "mj.probe")
Q_LOGGING_CATEGORY(lcOther, "other.probe")

QStringList logLines()
{
    QFile file(logFilePath());
    // A log file that cannot be opened reads as no lines, so any expected line then fails the
    // comparison.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Drops the empty piece that follows the final newline, so "a\nb\n" gives two lines rather
    // than three.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Strips the time stamp after checking its form.
QString withoutTime(const QString& line)
{
    // The stamp is HH:MM:SS.mmm, exactly 12 characters, which is why the stamp is cut with
    // mid(12).
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d"));
    if (!stamp.match(line).hasMatch())
        return QStringLiteral("<no time stamp> ") + line;
    return line.mid(12);
}

// Resets before starting so that each session begins from clean module state, and stops before
// resetting so that the file is closed first.
struct HandlerScope {
    explicit HandlerScope(const QString& level)
    {
        resetLoggingForTests();
        startLogging(level);
    }
    ~HandlerScope()
    {
        stopLogging();
        resetLoggingForTests();
    }
};

// Collects the messages given while it exists, then puts the previous handler back.
struct MessageRecorder {
    // Static, because the handler is a lambda without captures that has to convert to a plain
    // function pointer, so it cannot reach this; only one recorder may exist at a time.
    static inline QStringList* messages = nullptr;
    QStringList got;
    QtMessageHandler previous;
    MessageRecorder()
    {
        messages = &got;
        // qInstallMessageHandler returns the handler it replaces, and the destructor puts that
        // handler back.
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { messages->append(text); });
    }
    ~MessageRecorder()
    {
        qInstallMessageHandler(previous);
        messages = nullptr;
    }
};

}

class TestLogging : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lineFormat_data();
    void lineFormat();
    void filtering_data();
    void filtering();
    void categoryLevels_data();
    void categoryLevels();
    void sessionLine_data();
    void sessionLine();
    void rotation();
    void previousLogNotKeptIsSaid();
    void linkIsNotFollowed();
    void openRefusesWhatLeadsElsewhere_data();
    void openRefusesWhatLeadsElsewhere();
    void linkPlantedBeforeTheOpenIsNotFollowed();
    void criticalShowsBox();
    void criticalFromWorkerThread();
    void invalidExpressionRefused();
    void unknownTypeIsLoggedWithoutThrowing();
};

// A link to another directory is placed at the usual log directory path; logDirectory must then
// choose another path, which must be a real directory with mode 0700, and nothing may be written
// through the link.
void TestLogging::initTestCase()
{
    // Somebody else's link sits where the log directory would go: it must not be used.
    const QString usual = QDir::tempPath() + QStringLiteral("/quillorna-logs-%1").arg(::geteuid());
    const QString elsewhere = QDir::tempPath() + QStringLiteral("/attacker");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QFile::link(elsewhere, usual));
    const QString dir = logDirectory();
    QVERIFY(!dir.isEmpty());
    QVERIFY(dir != usual);
    struct stat st { };
    // lstat does not follow links, so a link at dir would report itself as a link and fail the
    // S_ISDIR check.
    QCOMPARE(::lstat(QFile::encodeName(dir).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(int(st.st_mode & 0777), 0700);
    // The link target must stay empty: nothing was created in it by way of the link.
    QVERIFY(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestLogging::lineFormat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addRow("debug") << int(QtDebugMsg) << "hello"
                           << " [DEBUG] hello\n";
    QTest::addRow("warning") << int(QtWarningMsg) << "careful"
                             << " [WARN ] careful\n";
    // A warning whose text already begins with the INFO tag is written as that text alone, with no
    // WARN tag added; sessionLine expects the same double space.
    QTest::addRow("info as warning") << int(QtWarningMsg) << " [INFO ]  note"
                                     << " [INFO ]  note\n";
    QTest::addRow("qt info") << int(QtInfoMsg) << "note"
                             << " [INFO ] note\n";
    QTest::addRow("critical") << int(QtCriticalMsg) << "bad"
                              << " [CRIT ] bad\n";
    QTest::addRow("fatal") << int(QtFatalMsg) << "worse"
                           << " [FATAL] worse\n";
    // 42 is none of Qt's message types, and it falls back to the WARN tag.
    QTest::addRow("unknown type") << 42 << "odd"
                                  << " [WARN ] odd\n";
    QTest::addRow("utf8 text") << int(QtWarningMsg) << "日本"
                               << " [WARN ] 日本\n";
}

void TestLogging::lineFormat()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The fixed time 9:05:07.042 checks zero padding: two digits for each field and three for the
    // milliseconds.
    const QByteArray line = formatLogLine(QtMsgType(type), text, QTime(9, 5, 7, 42));
    QCOMPARE(QString::fromUtf8(line), QStringLiteral("09:05:07.042") + expected);
}

void TestLogging::filtering_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QStringList>("expected");
    const QString d = " [DEBUG] debug Connect";
    const QString w = " [WARN ] warning login";
    const QString i = " [INFO ] info Connect";
    const QString c = " [CRIT ] critical other";
    // An empty level is the default: debug is dropped, while warnings, infos and criticals are
    // kept.
    QTest::addRow("default") << QString() << QStringList { w, i, c };
    QTest::addRow("DEBUG any case") << "DEBUG" << QStringList { d, w, i, c };
    QTest::addRow("critical") << "critical" << QStringList { c };
    // None of the four messages is fatal, so a fatal level writes nothing.
    QTest::addRow("fatal") << "Fatal" << QStringList {};
    // Any level that is not a level name is a regular expression on the text, and the default
    // level still applies: "debug Connect" matches but stays out.
    QTest::addRow("regexp") << "Connect|login" << QStringList { w, i };
    QTest::addRow("regexp is case-sensitive") << "connect" << QStringList {};
}

void TestLogging::filtering()
{
    QFETCH(QString, level);
    QFETCH(QStringList, expected);
    // Created before the session so that the box raised by qCritical is recorded.
    mjtest::BoxRecorder boxes;
    {
        HandlerScope scope(level);
        qDebug("debug Connect");
        qWarning("warning login");
        qInfo("info Connect");
        qCritical("critical other");
    }
    QStringList got;
    for (const QString& line : logLines())
        got << withoutTime(line);
    QCOMPARE(got, expected);
    // A critical message shows its box only when written.
    QCOMPARE(boxes.boxes.size(), expected.contains(" [CRIT ] critical other") ? 1 : 0);
}

void TestLogging::categoryLevels_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("debugOn");
    QTest::addColumn<bool>("infoOn");
    QTest::addColumn<QStringList>("expected");
    const QString d = " [DEBUG] probe debug";
    const QString i = " [INFO ] probe info";
    const QString w = " [WARN ] cm:connection failed: refused";
    const QString c = " [CRIT ] probe critical";
    QTest::addRow("default") << QString() << false << true << QStringList { i, w, c };
    QTest::addRow("debug") << "debug" << true << true << QStringList { d, i, w, c };
    // The warning level still keeps infos; only the critical and fatal rows turn info off.
    QTest::addRow("warning") << "warning" << false << true << QStringList { i, w, c };
    QTest::addRow("critical") << "critical" << false << false << QStringList { c };
    QTest::addRow("fatal") << "fatal" << false << false << QStringList {};
    // An expression filters the text and leaves the level as it was.
    QTest::addRow("regexp") << "connection failed" << false << true << QStringList { w };
}

void TestLogging::categoryLevels()
{
    QFETCH(QString, level);
    QFETCH(bool, debugOn);
    QFETCH(bool, infoOn);
    QFETCH(QStringList, expected);
    mjtest::BoxRecorder boxes;
    {
        HandlerScope scope(level);
        // Turned off where the handler would drop them, so that they are never formatted.
        QCOMPARE(lcProbe().isDebugEnabled(), debugOn);
        QCOMPARE(lcProbe().isInfoEnabled(), infoOn);
        // Warnings stay enabled at every level, even where the handler drops them later.
        QVERIFY(lcProbe().isWarningEnabled());
        // Categories of others are left to their own rules.
        QVERIFY(lcOther().isDebugEnabled());
        qCDebug(lcProbe) << "probe debug";
        qCInfo(lcProbe) << "probe info";
        // noquote joins the two strings with a single space and no quotes, which gives the
        // expected WARN line.
        qCWarning(lcProbe).noquote() << "cm:connection failed:"
                                     << "refused";
        qCCritical(lcProbe) << "probe critical";
    }
    QStringList got;
    for (const QString& line : logLines())
        got << withoutTime(line);
    QCOMPARE(got, expected);
    // The session's end gives the categories back to their rules.
    QVERIFY(lcProbe().isDebugEnabled());
    QVERIFY(lcProbe().isInfoEnabled());
}

void TestLogging::sessionLine_data()
{
    QTest::addColumn<QDateTime>("started");
    QTest::addColumn<QString>("line");

    // Both rows check that the start time is written in UTC with zero-padded fields; the second
    // row checks padding for hours and minutes just after midnight.
    QTest::addRow("evening") << QDateTime(QDate(2026, 12, 13), QTime(21, 5, 7), Qt::UTC)
                             << " [INFO ]  Session started at 2026-12-13 21:05:07 UTC, build abc123 2026-12-12 08:00";
    QTest::addRow("small hours") << QDateTime(QDate(2027, 1, 2), QTime(0, 4, 9),
        Qt::UTC) << " [INFO ]  Session started at 2027-01-02 00:04:09 UTC, build abc123 2026-12-12 08:00";
}

void TestLogging::sessionLine()
{
    QFETCH(QDateTime, started);
    QFETCH(QString, line);
    {
        HandlerScope scope { QString() };
        // noquote keeps QDebug from quoting the text.
        logInfo().noquote() << sessionStartText(started, QStringLiteral("abc123 2026-12-12 08:00"));
    }
    const QStringList lines = logLines();
    // Exactly one line, so starting and stopping a default session writes nothing of its own.
    QCOMPARE(lines.size(), 1);
    QCOMPARE(withoutTime(lines[0]), line);
}

// The second start moves the first session's file to the .old name and begins an empty file.
void TestLogging::rotation()
{
    {
        HandlerScope first { QString() };
        qWarning("first session");
    }
    {
        HandlerScope second { QString() };
        qWarning("second session");
    }
    const QStringList current = logLines();
    QCOMPARE(current.size(), 1);
    QVERIFY(current[0].endsWith("second session"));
    QFile old(logDirectory() + "/mahjong.log.old");
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QString oldText = QString::fromUtf8(old.readAll());
    QVERIFY(oldText.contains("first session"));
    QVERIFY(!oldText.contains("second session"));
}

void TestLogging::previousLogNotKeptIsSaid()
{
    {
        HandlerScope first { QString() };
        qWarning("first session");
    }
    // The rotation fails, as in a folder that cannot be written (the tests may run as root,
    // for whom permissions do not stop it): a folder is in the old log's place.
    const QString old = logDirectory() + "/mahjong.log.old";
    // A directory where the .old file goes makes the rename fail whatever the permissions are.
    QFile::remove(old);
    QVERIFY(QDir().mkpath(old + "/inside"));
    {
        HandlerScope second { QString() };
        qWarning("second session");
    }
    // Removed before the checks, so that a failing check does not leave the directory in the way
    // of later rotations.
    QDir(old).removeRecursively();
    const QStringList current = logLines();
    // The warning about the lost old log comes first, ahead of the session's own message.
    QCOMPARE(current.size(), 2);
    QVERIFY2(current[0].contains(" [WARN ] the previous log could not be kept as mahjong.log.old ("),
        qPrintable(current[0]));
    QVERIFY(current[0].endsWith(") and is overwritten"));
    QVERIFY(current[1].endsWith("second session"));
}

void TestLogging::linkIsNotFollowed()
{
    const QString victim = mjtest::isolatedRoot() + "/victim.txt";
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    // The log path becomes a link to a file outside the log directory, and that file must keep its
    // content.
    QFile::remove(logFilePath());
    QVERIFY(QFile::link(victim, logFilePath()));
    {
        HandlerScope scope { QString() };
        qWarning("into the real log");
    }
    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("precious"));
    // The session replaced the link with a regular file that holds only its own line.
    QVERIFY(!QFileInfo(logFilePath()).isSymLink());
    QCOMPARE(logLines().size(), 1);
}

void TestLogging::openRefusesWhatLeadsElsewhere_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("opens");
    // Only a missing file or a regular file may be opened; a link is refused whether or not its
    // target exists.
    QTest::addRow("nothing") << "nothing" << true;
    QTest::addRow("old log") << "file" << true;
    QTest::addRow("link to a file") << "link" << false;
    QTest::addRow("link to nowhere") << "dangling link" << false;
}

void TestLogging::openRefusesWhatLeadsElsewhere()
{
    QFETCH(QString, planted);
    QFETCH(bool, opens);
    QTemporaryDir dir(mjtest::isolatedRoot() + "/open-XXXXXX");
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("mahjong.log");
    const QString target = dir.filePath("target.txt");
    // "file" puts old content at the log path itself; "link" writes the target, which the link
    // will point to.
    if (planted == "file" || planted == "link") {
        QFile f(planted == "file" ? path : target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    // Both link rows end in "link", so each gets a link; for "dangling link" the target is never
    // written.
    if (planted.endsWith("link"))
        QVERIFY(QFile::link(target, path));

    const int fd = openLogFileNoFollow(path);
    // Saved at once, because the write and close below can change errno.
    const int error = errno;
    if (fd >= 0) {
        // Reading back exactly "new" also shows that an existing file is truncated rather than
        // appended to.
        QCOMPARE(::write(fd, "new", 3), ssize_t(3));
        ::close(fd);
    }
    QCOMPARE(fd >= 0, opens);
    struct stat st { };
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    if (opens) {
        QVERIFY(S_ISREG(st.st_mode));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new"));
        if (planted == "nothing")
            QCOMPARE(int(st.st_mode & 0777), 0600);
    } else {
        // The refusal must report ELOOP.
        QCOMPARE(error, ELOOP);
        // The link is left as it was, and what it leads to is untouched (or still absent).
        QVERIFY(S_ISLNK(st.st_mode));
        QFile f(target);
        if (planted == "link") {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("precious"));
        } else {
            QVERIFY(!f.exists());
        }
    }
}

void TestLogging::linkPlantedBeforeTheOpenIsNotFollowed()
{
    // The link appears after the rotation moved the old log away, where the open happens.
    const QString victim = mjtest::isolatedRoot() + "/planted-victim.txt";
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    // Reset first, so that no session's file is open and the hook below is the only one installed.
    resetLoggingForTests();
    QStringList openedPaths;
    // The hook runs just before the open with the path to be opened; it swaps the file for a link
    // to the victim, the case the open must still refuse.
    setBeforeLogOpenHook([&](const QString& path) {
        openedPaths << path;
        QFile::remove(path);
        QVERIFY(QFile::link(victim, path));
    });
    bool opened = true;
    QStringList warnings;
    {
        MessageRecorder recorder;
        // Called without a session, so its warning goes through Qt's handler to the recorder.
        opened = openLogFile();
        warnings = recorder.got;
    }
    QVERIFY(!opened);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith("cannot open the log file " + logFilePath() + " : "), qPrintable(warnings[0]));
    QCOMPARE(openedPaths, QStringList { logFilePath() });
    // With no file open, this text must not reach the victim.
    writeLogText("into the victim");
    // The reset also removes the hook, as the final session shows.
    resetLoggingForTests();

    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("precious"));
    // The refused link is left where it was; it is removed by hand so the next session can open
    // its log.
    QVERIFY(QFileInfo(logFilePath()).isSymLink());
    QFile::remove(logFilePath());

    // The hook is gone with the reset: the next session opens its log as usual.
    {
        HandlerScope scope { QString() };
        qWarning("back to normal");
    }
    QCOMPARE(logLines().size(), 1);
}

void TestLogging::criticalShowsBox()
{
    mjtest::BoxRecorder boxes;
    {
        HandlerScope scope { QString() };
        qCritical("the disk is full");
        // Written before the box was shown, and the program goes on.
        QCOMPARE(logLines().size(), 1);
        // Logging goes on after the box.
        qWarning("after the box");
    }
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("the disk is full"));
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(logLines().size(), 2);
}

void TestLogging::criticalFromWorkerThread()
{
    mjtest::BoxRecorder boxes;
    QThread* boxThread = nullptr;
    // Replaces the recorder's handler so that the thread showing the box can be noted as well.
    mj::setMessageBoxHandler([&](const mj::MessageBoxRequest& r) {
        boxes.boxes << r;
        boxThread = QThread::currentThread();
        return QMessageBox::Ok;
    });
    // Lasts until the end of the function, so logging is still running while QTRY_COMPARE waits.
    HandlerScope scope { QString() };
    QThread* worker = QThread::create([] { qCritical("from the worker"); });
    worker->start();
    QVERIFY(worker->wait(5000));
    delete worker;
    // QTRY_COMPARE processes events while it waits, and that is where the worker's box can reach
    // this thread.
    QTRY_COMPARE(boxes.boxes.size(), 1);
    // The box is shown on the test's own thread, not on the worker.
    QCOMPARE(boxThread, QThread::currentThread());
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("from the worker"));
}

void TestLogging::invalidExpressionRefused()
{
    resetLoggingForTests();
    // An unbalanced parenthesis is not a valid expression; level names, in any case, and the empty
    // default are accepted.
    QVERIFY(!isValidMinLogLevel("(unbalanced"));
    QVERIFY(isValidMinLogLevel("Connect|login"));
    QVERIFY(isValidMinLogLevel("FATAL"));
    QVERIFY(isValidMinLogLevel(QString()));
    // setMinLogLevel refuses the same invalid input and accepts a level name.
    QVERIFY(!setMinLogLevel("(unbalanced"));
    QVERIFY(setMinLogLevel("critical"));
    // Reset so that the critical level does not carry over into later tests.
    resetLoggingForTests();
}

void TestLogging::unknownTypeIsLoggedWithoutThrowing()
{
    mjtest::BoxRecorder boxes;
    {
        HandlerScope scope { QString() };
        try {
            // Called directly with type 42 and an empty context; it must not throw.
            messageHandler(QtMsgType(42), QMessageLogContext(), QStringLiteral("odd type"));
        } catch (...) {
            QFAIL("the handler threw");
        }
        qWarning("still logging");
    }
    QStringList got;
    for (const QString& line : logLines())
        got << withoutTime(line);
    QCOMPARE(got, (QStringList { " [WARN ] odd type", " [WARN ] still logging" }));
    // The unknown type is written with the WARN tag and raises no box.
    QCOMPARE(boxes.boxes.size(), 0);
}

MJ_TEST_MAIN(TestLogging)
#include "tst_logging.moc"
