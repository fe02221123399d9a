// A stand-in game server for trying the client by hand: it accepts the version exchange
// and any login, answers player-name requests, serves a lobby and its tournaments and plays
// bot tables: every hand-made table and every table of a running tournament has bots at it
// that play whenever the client watches or joins.

#include "fakeserver/DemoChat.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/ScriptedServer.h"
#include "fakeserver/TestPki.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first certificate of a PEM file and an RSA or EC key; false when either is missing.
bool readCertificate(const QString& certificateFile, const QString& keyFile, QSslCertificate& certificate, QSslKey& key)
{
    const auto certificates = QSslCertificate::fromData(readFile(certificateFile), QSsl::Pem);
    key = QSslKey(readFile(keyFile), QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(readFile(keyFile), QSsl::Ec, QSsl::Pem);
    if (certificates.isEmpty() || key.isNull())
        return false;
    certificate = certificates.first();
    return true;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mj_fakeserver_demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in game server (demo mode)"));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Port to listen on."), QStringLiteral("port"), QStringLiteral("7000"));
    const QCommandLineOption noSslOption(QStringLiteral("nossl"), QStringLiteral("Plain TCP instead of TLS."));
    const QCommandLineOption certOption(
        QStringLiteral("cert"), QStringLiteral("Server certificate (PEM)."), QStringLiteral("file"));
    const QCommandLineOption keyOption(
        QStringLiteral("key"), QStringLiteral("Server private key (PEM)."), QStringLiteral("file"));
    const QCommandLineOption tablesOption(QStringLiteral("tables"),
        QStringLiteral("A large lobby of this many generated tables instead of the hand-made ones."),
        QStringLiteral("count"));
    const QCommandLineOption churnOption(QStringLiteral("churn"),
        QStringLiteral("Changes per second of the large lobby (seats, parameters, tables closed and opened)."),
        QStringLiteral("rate"), QStringLiteral("20"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
        QStringLiteral("Seed of the deals at the bot tables (and of the large lobby); the same seed repeats them."),
        QStringLiteral("seed"), QStringLiteral("1"));
    const QCommandLineOption botDelayOption(QStringLiteral("bot-delay"),
        QStringLiteral("Milliseconds a bot waits before it acts (0: at once)."), QStringLiteral("ms"),
        QStringLiteral("800"));
    const QCommandLineOption tournamentOption(QStringLiteral("tournament-changes"),
        QStringLiteral("Milliseconds between tournament changes: registrations, statuses by the clock (0: none)."),
        QStringLiteral("ms"), QStringLiteral("5000"));
    const QCommandLineOption chatServerOption(QStringLiteral("chat-server"),
        QStringLiteral("The chat server (host:port) of the client configuration; the demo chat accounts use it."),
        QStringLiteral("address"));
    const QCommandLineOption chatCaOption(QStringLiteral("chat-ca"),
        QStringLiteral("CA certificate (PEM) the demo chat accounts trust for the chat server."),
        QStringLiteral("file"));
    const QCommandLineOption chatPasswordOption(QStringLiteral("chat-password"),
        QStringLiteral("Credentials text of the login answer: every chat account's password."), QStringLiteral("text"),
        QStringLiteral("demo-chat"));
    const QCommandLineOption chatAccountsOption(QStringLiteral("chat-accounts"),
        QStringLiteral("Prints the demo chat accounts (player id, a tab, screen name; one a line) and ends."));
    const QCommandLineOption webCertOption(QStringLiteral("web-cert"),
        QStringLiteral("Certificate (PEM) of the demo's web pages (https on 127.0.0.1); without it they use the "
                       "game server's TLS certificate, and with --nossl there are none."),
        QStringLiteral("file"));
    const QCommandLineOption webKeyOption(
        QStringLiteral("web-key"), QStringLiteral("Private key (PEM) of --web-cert."), QStringLiteral("file"));
    const QCommandLineOption webPortOption(QStringLiteral("web-port"),
        QStringLiteral("Port of the demo's web pages (0: a free one)."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption traceOption(QStringLiteral("trace"),
        QStringLiteral("Prints every message received from the client (its class and size); quiet without it."));
    parser.addOptions({ portOption, noSslOption, certOption, keyOption, tablesOption, churnOption, seedOption,
        botDelayOption, tournamentOption, chatServerOption, chatCaOption, chatPasswordOption, chatAccountsOption,
        webCertOption, webKeyOption, webPortOption, traceOption });
    parser.process(app);

    QTextStream out(stdout);
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    fakeserver::DemoServerOptions options;
    bool seedOk = false;
    options.seed = parser.value(seedOption).toUInt(&seedOk);
    bool delayOk = false;
    options.botDelayMs = parser.value(botDelayOption).toInt(&delayOk);
    bool tournamentOk = false;
    options.tournamentIntervalMs = parser.value(tournamentOption).toInt(&tournamentOk);
    if (!seedOk || !delayOk || options.botDelayMs < 0 || !tournamentOk || options.tournamentIntervalMs < 0) {
        std::fprintf(stderr, "--seed takes a number, --bot-delay and --tournament-changes milliseconds of 0 or more\n");
        return 2;
    }
    if (parser.isSet(tablesOption)) {
        bool ok = false;
        options.largeLobbyTables = parser.value(tablesOption).toInt(&ok);
        bool churnOk = false;
        options.churnPerSecond = parser.value(churnOption).toDouble(&churnOk);
        if (!ok || options.largeLobbyTables < 1 || !churnOk || options.churnPerSecond < 0) {
            std::fprintf(stderr, "--tables takes a positive count, --churn a rate of 0 or more\n");
            return 2;
        }
    }

    options.chatCredentials = parser.value(chatPasswordOption).toStdString();

    // The lobby with its tables, tournaments and services; a table session with bots behind
    // every hand-made table.
    fakeserver::DemoServer demo(options);
    if (parser.isSet(chatAccountsOption)) {
        for (const fakeserver::DemoChatPlayer& p : demo.chatPlayers())
            out << p.playerId << '\t' << QString::fromStdString(p.name) << Qt::endl;
        return 0;
    }
    std::unique_ptr<fakeserver::DemoChat> chat;
    if (parser.isSet(chatServerOption)) {
        const QString address = parser.value(chatServerOption);
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        bool chatPortOk = colon > 0;
        const uint chatPort = chatPortOk ? address.mid(colon + 1).toUInt(&chatPortOk) : 0;
        if (!chatPortOk || chatPort == 0 || chatPort > 65535) {
            std::fprintf(stderr, "--chat-server takes host:port\n");
            return 2;
        }
        fakeserver::DemoChatOptions chatOptions;
        chatOptions.host = address.left(colon);
        chatOptions.port = quint16(chatPort);
        chatOptions.password = parser.value(chatPasswordOption);
        if (parser.isSet(chatCaOption)) {
            chatOptions.caCertificates = QSslCertificate::fromData(readFile(parser.value(chatCaOption)), QSsl::Pem);
            if (chatOptions.caCertificates.isEmpty()) {
                std::fprintf(stderr, "cannot read the chat CA certificate\n");
                return 2;
            }
        }
        std::vector<fakeserver::DemoChatAccount> accounts;
        for (const fakeserver::DemoChatPlayer& p : demo.chatPlayers()) {
            accounts.push_back(
                { p.playerId, QString::fromStdString(p.name), p.manager, QString::fromStdString(p.tablePath) });
        }
        demo.lobby().setChatServer(address.toStdString());
        chat = std::make_unique<fakeserver::DemoChat>(chatOptions, accounts);
        QObject::connect(&demo, &fakeserver::DemoServer::playerLoggedIn, chat.get(),
            [&chat](std::int32_t id) { chat->welcome(id); });
        chat->start();
        out << "demo chat: " << accounts.size() << " accounts on " << address << Qt::endl;
    }
    fakeserver::ScriptedServer& server = demo.server();
    QTemporaryDir pkiDir;
    QSslCertificate webCertificate;
    QSslKey webKey;
    if (!parser.isSet(noSslOption)) {
        if (parser.isSet(certOption) != parser.isSet(keyOption)) {
            std::fprintf(stderr, "--cert and --key go together\n");
            return 2;
        }
        if (parser.isSet(certOption)) {
            if (!readCertificate(parser.value(certOption), parser.value(keyOption), webCertificate, webKey)) {
                std::fprintf(stderr, "cannot read the certificate or the key\n");
                return 2;
            }
            server.useTls(webCertificate, webKey);
        } else {
            // Without a certificate of its own the demo makes a throw-away one; the client
            // trusts it when the CA file is placed in its resources as ca-certs/*.crt.
            fakeserver::TestPki pki;
            const QString problem = fakeserver::makeTestPki(pkiDir.path(), pki);
            if (!problem.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(problem));
                return 2;
            }
            server.useTls(pki.serverCertificate, pki.serverKey);
            webCertificate = pki.serverCertificate;
            webKey = pki.serverKey;
            out << "CA certificate for the client: " << pki.caCertificateFile << Qt::endl;
        }
    }
    if (parser.isSet(webCertOption) != parser.isSet(webKeyOption)) {
        std::fprintf(stderr, "--web-cert and --web-key go together\n");
        return 2;
    }
    if (parser.isSet(webCertOption)
        && !readCertificate(parser.value(webCertOption), parser.value(webKeyOption), webCertificate, webKey)) {
        std::fprintf(stderr, "cannot read the web certificate or its key\n");
        return 2;
    }
    bool webPortOk = false;
    const uint webPort = parser.value(webPortOption).toUInt(&webPortOk);
    if (!webPortOk || webPort > 65535) {
        std::fprintf(stderr, "invalid web port: %s\n", qPrintable(parser.value(webPortOption)));
        return 2;
    }
    if (!webCertificate.isNull()) {
        if (!demo.startPages(webCertificate, webKey, quint16(webPort))) {
            std::fprintf(stderr, "cannot serve the web pages on port %u\n", webPort);
            return 1;
        }
        out << "web pages: https://127.0.0.1:" << demo.pages()->serverPort() << "/" << Qt::endl;
    } else {
        out << "web pages: none (they need --web-cert and --web-key, or TLS)" << Qt::endl;
    }
    if (options.largeLobbyTables > 0) {
        out << "large lobby: " << options.largeLobbyTables << " tables, " << options.churnPerSecond
            << " changes per second" << Qt::endl;
    } else {
        out << "bot tables: seed " << options.seed << ", bot delay " << options.botDelayMs << " ms" << Qt::endl;
    }
    if (parser.isSet(traceOption)) {
        demo.setLog([&out](const message_t& m) {
            out << "received class " << (m.empty() ? 0 : m.front()) << " (" << m.size() << " bytes)" << Qt::endl;
        });
    }

    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "cannot listen on port %u: %s\n", port, qPrintable(server.errorString()));
        return 1;
    }
    out << "listening on 127.0.0.1:" << server.port() << (parser.isSet(noSslOption) ? " (plain TCP)" : " (TLS)")
        << Qt::endl;
    return app.exec();
}
