// mj_headless_bot: plays hands as a bot at a demo server's table without any window, and
// fails (exit 1) on any warning logged while it plays. Plain TCP only.
//   mj_headless_bot --port 7000 --ruleset 3 --hands 10

#include "headless/HeadlessBot.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <mutex>

namespace {

std::mutex warningLock;
QStringList warningTexts;
QtMessageHandler previousHandler = nullptr;

void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        const std::lock_guard guard(warningLock);
        warningTexts << QStringLiteral("%1: %2").arg(QLatin1String(context.category ? context.category : "?"), text);
    }
    if (previousHandler && type != QtDebugMsg && type != QtInfoMsg)
        previousHandler(type, context, text);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mj_headless_bot"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays hands as a bot at a table of the demo server"));
    parser.addHelpOption();
    const QCommandLineOption hostOption(
        QStringLiteral("host"), QStringLiteral("Server address."), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Server port (plain TCP)."),
        QStringLiteral("port"), QStringLiteral("7000"));
    const QCommandLineOption rulesetOption(QStringLiteral("ruleset"),
        QStringLiteral("Ruleset of the table to join, 0-5."), QStringLiteral("ruleset"), QStringLiteral("3"));
    const QCommandLineOption handsOption(
        QStringLiteral("hands"), QStringLiteral("Hands to play."), QStringLiteral("count"), QStringLiteral("10"));
    const QCommandLineOption userOption(
        QStringLiteral("user"), QStringLiteral("Login name."), QStringLiteral("name"), QStringLiteral("HeadlessBot"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"), QStringLiteral("Seconds before giving up."),
        QStringLiteral("seconds"), QStringLiteral("120"));
    parser.addOptions({ hostOption, portOption, rulesetOption, handsOption, userOption, timeoutOption });
    parser.process(app);

    headless::BotOptions options;
    options.host = parser.value(hostOption);
    options.user = parser.value(userOption);
    bool portOk = false, rulesetOk = false, handsOk = false, timeoutOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    options.ruleset = parser.value(rulesetOption).toInt(&rulesetOk);
    options.hands = parser.value(handsOption).toInt(&handsOk);
    const int seconds = parser.value(timeoutOption).toInt(&timeoutOk);
    if (!portOk || port == 0 || port > 65535 || !rulesetOk || options.ruleset < 0 || options.ruleset > 5 || !handsOk
        || options.hands < 1 || !timeoutOk || seconds < 1) {
        std::fprintf(stderr, "--port 1-65535, --ruleset 0-5, --hands and --timeout of 1 or more\n");
        return 2;
    }
    options.port = quint16(port);
    options.timeoutMs = seconds * 1000;

    previousHandler = qInstallMessageHandler(keepWarnings);
    headless::HeadlessBot bot(options);
    int status = 1;
    QObject::connect(&bot, &headless::HeadlessBot::finished, &app, [&](bool ok) {
        status = ok ? 0 : 1;
        app.quit();
    });
    bot.start();
    app.exec();

    for (const QString& f : bot.failures())
        std::fprintf(stderr, "failure: %s\n", qPrintable(f));
    {
        const std::lock_guard guard(warningLock);
        for (const QString& w : warningTexts)
            std::fprintf(stderr, "warning: %s\n", qPrintable(w));
        if (!warningTexts.isEmpty())
            status = 1;
    }
    std::printf("%s: %d hands at table %d, ruleset %d\n", status == 0 ? "ok" : "failed", bot.handsPlayed(),
        int(bot.tableId()), options.ruleset);
    return status;
}
