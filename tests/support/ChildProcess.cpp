/*
 * Prepares the environment for child processes, forcing the offscreen platform and sending boxes
 * to the error stream, and runs a program to completion with a timeout, collecting its exit state
 * and both output streams.
 */
#include "support/ChildProcess.h"

namespace mjtest {

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLORNA_TEST_BOXES"), QStringLiteral("stderr"));
    return env;
}

ChildResult runChild(const QString& program, const QStringList& args, int timeoutMs, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    ChildResult result;
    // A program that never starts returns the defaults: not finished and exit code -1.
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        // After a timeout the child is killed and given 5 s to end, so its status and output are
        // read from a stopped process.
        process.kill();
        process.waitForFinished(5000);
    }
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

}
