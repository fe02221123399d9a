#pragma once

#include <QDateTime>
#include <QDebug>
#include <QString>
#include <QtGlobal>

#include <functional>

// True for a level name or a valid regular expression.
bool isValidMinLogLevel(const QString& option);

// Applies the "minloglevel" option: a level name sets the threshold, any other text
// becomes a filter expression. A null option changes nothing. Returns false (and
// changes nothing) for an invalid expression.
bool setMinLogLevel(const QString& option);

// The per-user directory holding "mahjong.log" and "mahjong.log.old" (created 0700
// under the temporary location).
QString logDirectory();
QString logFilePath();

// Rotates "mahjong.log" to "mahjong.log.old" and opens a fresh log. Returns false, with a
// warning, when no log could be opened (the session then runs without a log file).
bool openLogFile();

// Opens path as a fresh private log (created 0600, truncated). Whatever sits at path must not
// lead elsewhere: a link there is refused, never followed. The descriptor, or -1 with errno.
int openLogFileNoFollow(const QString& path);

// Called by openLogFile between the rotation and the open, with the path about to be opened
// (tests only; an empty function removes it).
void setBeforeLogOpenHook(std::function<void(const QString& path)> hook);

// The client's logging setup: applies the "minloglevel" option (see setMinLogLevel), opens a
// fresh log (openLogFile) and installs messageHandler. Messages of the "mj." categories below
// the level are turned off at their category, so that a debug message nobody keeps costs a
// test of a flag and is never formatted. Returns whether a log file is open.
bool startLogging(const QString& minLogLevel);

// Removes the handler and the categories' filter that startLogging installed.
void stopLogging();

// The handler installed with qInstallMessageHandler right after openLogFile().
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);

// A warning stream that has already received " [INFO ] ".
QDebug logInfo();

// The first line of a session: when it started (date, time and zone) and the build.
QString sessionStartText(const QDateTime& started, const QString& build);

// Writes text unchanged to the log file and flushes; nothing without a log file.
void writeLogText(const QString& text);

// Builds one log line (without locking or writing); exposed for tests.
QByteArray formatLogLine(QtMsgType type, const QString& text, const QTime& time);

// Forgets threshold, filter, the categories' filter and log file (tests only).
void resetLoggingForTests();
