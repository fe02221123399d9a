#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace mjtest {

struct ChildResult {
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Environment for a child: this test's private directories, offscreen platform, boxes
// written to the error stream instead of shown.
QProcessEnvironment childEnvironment();

// Runs a program to its end (or kills it after timeoutMs) and collects its output.
ChildResult runChild(const QString& program, const QStringList& args, int timeoutMs = 30000,
    const QProcessEnvironment& env = childEnvironment());

}
