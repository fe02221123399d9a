/*
 * Routes the process's Qt log messages through one handler. The handler drops each message below a
 * level or not matching a regular expression, stamps the rest with a time and a level tag, and
 * appends them to a per-user log file. setMinLogLevel sets the shared threshold and filter,
 * openLogFile sets the descriptor, and messageHandler reads all three; logLock guards the
 * descriptor and every write to it. startLogging fixes the order: threshold, then file, then
 * handler, then a category filter that turns low levels of the "mj." categories off at their
 * source. Critical messages also show a box; fatal ones close the log and abort.
 */
#include "app/Logging.h"

#include "app/AppLog.h"
#include "base/ProcessControl.h"
#include "ui/MessageBoxes.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QRegularExpression>
#include <QThread>
#include <QTime>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lowest message type kept; the values are 0 debug, 1 warning, 2 critical, 3 fatal, the same
// numbers levelOf returns.
int logThreshold = QtWarningMsg;
// When set, a message is kept only if its text matches; set from a minloglevel that is no level
// name.
std::optional<QRegularExpression> logFilter;
// -1 while no log file is open, and then every write is skipped.
int logFd = -1;
std::mutex logLock;
std::function<void(const QString&)> beforeLogOpen;
// The category filter installed before levelFilter, called first from it and put back by
// removeLevelFilter.
QLoggingCategory::CategoryFilter otherFilter = nullptr;
// Keeps a repeated applyLevelFilter from saving levelFilter itself as otherFilter.
bool levelFilterInstalled = false;

// The prefix logInfo puts in front of its text; formatLogLine uses it to recognise informational
// lines sent as warnings.
const QString infoTag = QStringLiteral(" [INFO ] ");

// The index equals the Qt message type, so "Warning" in any case gives 1, QtWarningMsg; -1 for any
// other text, which callers then treat as a regular expression.
int levelOf(const QString& option)
{
    static const char* const names[] = { "debug", "warning", "critical", "fatal" };
    for (int i = 0; i < 4; ++i) {
        if (option.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Our own 0700 directory; refuses links and directories of other users.
bool isPrivateDirectory(const QByteArray& path)
{
    struct stat st { };
    // lstat, so a symbolic link at path is seen as a link and fails S_ISDIR instead of being
    // followed.
    if (::lstat(path.constData(), &st) != 0)
        return false;
    // Example: a directory of our uid with mode 0700 passes; mode 0750 fails, since 0750 & 0077 is
    // 050.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0;
}

QString makeLogDirectory()
{
    // Named per uid, so each user on the machine gets a directory of their own.
    const QString base = QDir::tempPath() + QStringLiteral("/quillorna-logs-%1").arg(::geteuid());
    const QByteArray path = QFile::encodeName(base);
    // EEXIST accepts a directory from an earlier session, which must still pass
    // isPrivateDirectory.
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) {
        if (isPrivateDirectory(path))
            return base;
    }
    // Someone else owns the usual name: use a fresh private directory for this session.
    QByteArray templ = QFile::encodeName(QDir::tempPath() + QStringLiteral("/quillorna-logs-XXXXXX"));
    // mkdtemp fills in the X characters and creates the directory with mode 0700; the empty result
    // on failure makes openLogFile give up.
    if (::mkdtemp(templ.data()))
        return QFile::decodeName(templ);
    return QString();
}

// Callers hold logLock. Loops over partial writes and retries after a signal interrupts. It stops
// silently on any other error or a zero-byte write, so a failing disk never blocks logging.
void writeBytes(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(logFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

// Called for every category (under the registry's lock) when it is made and when the filter is
// installed anew. What it turns off, messageHandler would drop anyway.
void levelFilter(QLoggingCategory* category)
{
    if (otherFilter)
        otherFilter(category);
    // Categories outside "mj." keep whatever otherFilter or the defaults decided.
    if (std::strncmp(category->categoryName(), "mj.", 3) != 0)
        return;
    // Example: threshold 1 (warning) turns off debug only; threshold 2 or 3 also turns off info.
    if (logThreshold > QtDebugMsg)
        category->setEnabled(QtDebugMsg, false);
    // An informational message ranks as a warning.
    if (logThreshold > QtWarningMsg)
        category->setEnabled(QtInfoMsg, false);
}

// Installing the filter runs it over every category made so far.
void applyLevelFilter()
{
    // installFilter returns the filter it replaces. On a later call that is levelFilter itself,
    // which must not be kept, or levelFilter would call itself without end.
    const QLoggingCategory::CategoryFilter previous = QLoggingCategory::installFilter(levelFilter);
    if (!levelFilterInstalled)
        otherFilter = previous;
    levelFilterInstalled = true;
}

void removeLevelFilter()
{
    if (!levelFilterInstalled)
        return;
    levelFilterInstalled = false;
    QLoggingCategory::installFilter(otherFilter);
    otherFilter = nullptr;
}

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Widgets may only be made on the thread the application object lives on; false before any
    // application exists.
    return app && QThread::currentThread() == app->thread();
}

bool canShowBoxes()
{
    // Message boxes need widgets, which a plain QCoreApplication or QGuiApplication cannot host.
    return QCoreApplication::instance() && QCoreApplication::instance()->inherits("QApplication");
}

QString errorTitle()
{
    return QCoreApplication::translate("MahjongApplication", "Error");
}

}

bool isValidMinLogLevel(const QString& option)
{
    // A null option means none was given and is valid. Level names are tried before the
    // expression, so "debug" is always a level, never a pattern.
    if (option.isNull() || levelOf(option) >= 0)
        return true;
    return QRegularExpression(option).isValid();
}

bool setMinLogLevel(const QString& option)
{
    if (option.isNull())
        return true;
    const int level = levelOf(option);
    if (level >= 0) {
        // Setting a level leaves an earlier filter expression in place.
        logThreshold = level;
        // Reinstalling reruns levelFilter over every existing category with the new threshold;
        // before startLogging the first install is left to it.
        if (levelFilterInstalled)
            applyLevelFilter();
        return true;
    }
    qCDebug(lcApp) << "Using" << option << "as regexp";
    // Example: "seat|wall" keeps only messages whose text contains seat or wall, within what the
    // threshold allows.
    QRegularExpression expression(option);
    if (!expression.isValid())
        return false;
    // The threshold stays as it is; messageHandler applies both tests.
    logFilter = expression;
    return true;
}

bool startLogging(const QString& minLogLevel)
{
    // An invalid expression changes nothing, so logging runs with the threshold and filter already
    // set.
    setMinLogLevel(minLogLevel);
    const bool opened = openLogFile();
    // Installed after the open, so the open's own warning goes to whatever handler was there
    // before; for the same reason the rotation note is written straight into the file.
    qInstallMessageHandler(messageHandler);
    applyLevelFilter();
    return opened;
}

void stopLogging()
{
    qInstallMessageHandler(nullptr);
    removeLevelFilter();
}

QString logDirectory()
{
    // A function-local static, computed once, so a random mkdtemp fallback name stays the same for
    // every later path in the session.
    static const QString dir = makeLogDirectory();
    return dir;
}

QString logFilePath()
{
    return logDirectory() + QStringLiteral("/mahjong.log");
}

bool openLogFile()
{
    const QString dir = logDirectory();
    if (dir.isEmpty())
        return false;
    const QByteArray current = QFile::encodeName(logFilePath());
    const QByteArray old = QFile::encodeName(dir + QStringLiteral("/mahjong.log.old"));
    struct stat st { };
    QString kept; // why the previous log could not be kept, when it could not
    // lstat also sees a link, and rename moves the entry itself, replacing any existing
    // mahjong.log.old. A missing log is no error, and kept stays empty.
    if (::lstat(current.constData(), &st) == 0 && ::rename(current.constData(), old.constData()) != 0)
        kept = QString::fromLocal8Bit(::strerror(errno));
    // Someone may put a link in the renamed file's place before the open.
    if (beforeLogOpen)
        beforeLogOpen(logFilePath());
    const int fd = openLogFileNoFollow(logFilePath());
    if (fd < 0) {
        // errno is copied first, since building the message can change it.
        const int error = errno;
        // Logged before taking logLock: once messageHandler is installed it takes the same
        // non-recursive mutex, so logging under the guard would deadlock.
        qCWarning(lcApp).noquote() << "cannot open the log file" << logFilePath() << ":" << ::strerror(error);
    }
    // The old descriptor is closed and replaced under the lock, so no thread's handler writes to a
    // closed or reused descriptor.
    std::lock_guard guard(logLock);
    if (logFd >= 0)
        ::close(logFd);
    logFd = fd;
    if (!kept.isEmpty() && fd >= 0) {
        // Said in the new log itself: the message handler may not be installed yet.
        const QString text = QStringLiteral("the previous log could not be kept as mahjong.log.old (%1) and is "
                                            "overwritten")
                                 .arg(kept);
        const QByteArray line = formatLogLine(QtWarningMsg, text, QTime::currentTime());
        writeBytes(line);
    }
    return fd >= 0;
}

int openLogFileNoFollow(const QString& path)
{
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link. O_CLOEXEC keeps
    // the descriptor out of started processes, and 0600 applies only when the file is created.
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void setBeforeLogOpenHook(std::function<void(const QString& path)> hook)
{
    beforeLogOpen = std::move(hook);
}

QByteArray formatLogLine(QtMsgType type, const QString& text, const QTime& time)
{
    // Example: a warning "x" at 9:05:03.007 becomes "09:05:03.007 [WARN ] x" followed by a
    // newline.
    QByteArray line = time.toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    switch (type) {
    case QtDebugMsg:
        line += " [DEBUG] ";
        break;
    case QtWarningMsg:
        // A warning from logInfo already starts with the info tag and gets no second one.
        if (!text.startsWith(infoTag))
            line += " [WARN ] ";
        break;
    case QtInfoMsg:
        // Informational lines carry their tag in the text.
        if (!text.startsWith(infoTag))
            line += infoTag.toLatin1();
        break;
    case QtCriticalMsg:
        line += " [CRIT ] ";
        break;
    case QtFatalMsg:
        line += " [FATAL] ";
        break;
    default:
        // A type this handler does not know is still logged, never thrown for.
        line += " [WARN ] ";
        break;
    }
    line += text.toUtf8();
    line += '\n';
    return line;
}

void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // An informational message ranks as a warning.
    const int rank = type == QtInfoMsg ? int(QtWarningMsg) : int(type);
    // Example: with threshold 2, a warning (1) and an info (ranked 1) are dropped; with a filter
    // set, a critical message whose text does not match is dropped too.
    const bool dropped = rank < logThreshold || (logFilter && !logFilter->match(text).hasMatch());
    if (dropped) {
        // A fatal message ends the process even when it is not logged.
        if (type == QtFatalMsg)
            mj::abortProcess();
        return;
    }
    const QByteArray line = formatLogLine(type, text, QTime::currentTime());

    std::unique_lock guard(logLock);
    if (logFd >= 0)
        writeBytes(line);

    if (type == QtCriticalMsg) {
        // Released before the box: a modal box runs its own event loop, and anything logged from
        // it, or from other threads meanwhile, needs the lock.
        guard.unlock();
        if (!canShowBoxes())
            return;
        if (onGuiThread()) {
            mj::criticalBox(nullptr, errorTitle(), text);
        } else {
            // Widgets live on the GUI thread only.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [text] { mj::criticalBox(nullptr, errorTitle(), text); },
                Qt::QueuedConnection);
        }
        return;
    }
    if (type == QtFatalMsg) {
        QString boxText = text;
        // The user is pointed at the file only when a log is open; it is then closed before the
        // abort.
        if (logFd >= 0) {
            boxText = QCoreApplication::translate(
                "MahjongApplication", "%1\nPlease send the log file '%2' to %3 with a description of what happened.")
                          .arg(text, QDir::toNativeSeparators(logFilePath()), QLatin1String(build::supportEmail));
            ::close(logFd);
            logFd = -1;
        }
        guard.unlock();
        // Off the GUI thread no box is shown, since a queued one would not run before the abort.
        if (onGuiThread() && canShowBoxes())
            mj::criticalBox(nullptr, errorTitle(), boxText);
        mj::abortProcess();
    }
}

QDebug logInfo()
{
    // Sent as a warning of the app category, so it passes the same threshold as a warning, and
    // formatLogLine recognises the tag.
    return QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, lcApp().categoryName()).warning()
        << " [INFO ] ";
}

QString sessionStartText(const QDateTime& started, const QString& build)
{
    return QStringLiteral("Session started at %1, build %2")
        .arg(started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t")), build);
}

void writeLogText(const QString& text)
{
    std::lock_guard guard(logLock);
    if (logFd >= 0)
        writeBytes(text.toUtf8());
}

void resetLoggingForTests()
{
    removeLevelFilter();
    std::lock_guard guard(logLock);
    // Back to the values the process starts with.
    logThreshold = QtWarningMsg;
    logFilter.reset();
    beforeLogOpen = {};
    if (logFd >= 0)
        ::close(logFd);
    logFd = -1;
}
