// The summary a benchmark program prints at the end: always on its console, and also in the
// file MJ_BENCH_SUMMARY names, from which scripts/bench makes its closing table.

#include "CollectingReporter.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes two fixed lines to stdout whatever the reporter holds, so that the console and the
// summary file can both be compared with sampleText.
void sampleSummary(const CollectingReporter&)
{
    std::printf("stream: 0.7612 of decoding\n");
    std::printf("splash: 1.42x the floor\n");
}

// Must match byte for byte what sampleSummary prints.
const QByteArray sampleText = "stream: 0.7612 of decoding\nsplash: 1.42x the floor\n";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class TestBenchSummary : public QObject {
    Q_OBJECT
private slots:
    void summary_data();
    void summary();
};

void TestBenchSummary::summary_data()
{
    QTest::addColumn<bool>("named");
    QTest::addRow("file named") << true;
    QTest::addRow("no file named") << false;
}

void TestBenchSummary::summary()
{
    QFETCH(bool, named);
    QTemporaryDir dir(mjtest::isolatedRoot() + "/summary-XXXXXX");
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("bench_sample");
    if (named)
        qputenv("MJ_BENCH_SUMMARY", QFile::encodeName(file));
    else
        qunsetenv("MJ_BENCH_SUMMARY");

    // The console is a file while the summary is printed.
    const QString console = dir.filePath("console");
    // Flushing before the redirect keeps earlier buffered output out of the console file; the dup
    // keeps the real stdout so it can be restored.
    std::fflush(stdout);
    const int saved = ::dup(fileno(stdout));
    const int consoleFd = ::open(QFile::encodeName(console).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(saved >= 0 && consoleFd >= 0);
    ::dup2(consoleFd, fileno(stdout));
    ::close(consoleFd);
    CollectingReporter reporter;
    printSummary(reporter, sampleSummary);
    // Printed after printSummary returns, so the console must end with it: stdout still goes to
    // the file afterwards.
    std::printf("after\n");
    // Without this flush, buffered text would reach the real stdout after the restore instead of
    // the file.
    std::fflush(stdout);
    ::dup2(saved, fileno(stdout));
    ::close(saved);
    // Later rows and tests start with the variable unset.
    qunsetenv("MJ_BENCH_SUMMARY");

    QCOMPARE(readAll(console), sampleText + "after\n");
    // With no variable set, nothing is written at that path.
    QCOMPARE(QFile::exists(file), named);
    if (named)
        QCOMPARE(readAll(file), sampleText);
}

MJ_TEST_MAIN_CORE(TestBenchSummary)
#include "tst_bench_summary.moc"
