// The headless bot client plays ten hands at a table of each ruleset of the demo server, whose
// bots act at once: every run ends with the hands played, the table left and no warning. The
// six servers and bots run side by side, each server with one client.

#include "support/TestEnv.h"

#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

class TestHeadlessBot : public QObject {
    Q_OBJECT

private slots:
    void tenHandsAtEveryRuleset();
};

void TestHeadlessBot::tenHandsAtEveryRuleset()
{
    const QString server = qEnvironmentVariable("MJ_DEMO_SERVER");
    const QString bot = qEnvironmentVariable("MJ_HEADLESS_BOT");
    if (!QFileInfo::exists(server) || !QFileInfo::exists(bot))
        MJ_SKIP_UNAVAILABLE("the demo server and the headless bot (MJ_DEMO_SERVER, MJ_HEADLESS_BOT)");

    struct Run {
        int ruleset = 0;
        quint16 port = 0;
        std::unique_ptr<QProcess> server;
        std::unique_ptr<QProcess> bot;
    };
    std::vector<Run> runs;
    for (int ruleset = 0; ruleset <= 5; ++ruleset) {
        Run r;
        r.ruleset = ruleset;
        r.port = mjtest::freePort();
        r.server = std::make_unique<QProcess>();
        r.server->setProcessChannelMode(QProcess::MergedChannels);
        r.server->start(server,
            { QStringLiteral("--nossl"), QStringLiteral("--port"), QString::number(r.port),
                QStringLiteral("--bot-delay"), QStringLiteral("0"), QStringLiteral("--seed"),
                QString::number(40 + ruleset) });
        QVERIFY2(r.server->waitForStarted(5000), qPrintable(server));
        runs.push_back(std::move(r));
    }
    for (Run& r : runs) {
        QByteArray said;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         said += r.server->readAll();
                         return said.contains("listening");
                     },
                     // Six servers start at once; a loaded machine takes its time.
                     20000),
            said.constData());
    }
    for (Run& r : runs) {
        r.bot = std::make_unique<QProcess>();
        r.bot->start(bot,
            { QStringLiteral("--port"), QString::number(r.port), QStringLiteral("--ruleset"),
                QString::number(r.ruleset), QStringLiteral("--hands"), QStringLiteral("10"),
                QStringLiteral("--timeout"), QStringLiteral("25") });
        QVERIFY2(r.bot->waitForStarted(5000), qPrintable(bot));
    }
    for (Run& r : runs) {
        QVERIFY2(r.bot->waitForFinished(30000), qPrintable(QStringLiteral("ruleset %1 still running").arg(r.ruleset)));
        const QString out = QString::fromLocal8Bit(r.bot->readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(r.bot->readAllStandardError());
        const QString where = QStringLiteral("ruleset %1: %2 %3").arg(r.ruleset).arg(out, err);
        QVERIFY2(r.bot->exitStatus() == QProcess::NormalExit, qPrintable(where));
        QVERIFY2(r.bot->exitCode() == 0, qPrintable(where));
        QVERIFY2(out.startsWith(QStringLiteral("ok: 10 hands")), qPrintable(where));
        QVERIFY2(!err.contains(QStringLiteral("warning")), qPrintable(where));
    }
    for (Run& r : runs) {
        r.server->kill();
        r.server->waitForFinished(5000);
    }
}

MJ_TEST_MAIN_CORE(TestHeadlessBot)
#include "tst_headless_bot.moc"
