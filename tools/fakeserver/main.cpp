// A stand-in game server for trying the client by hand: it accepts the version exchange
// and any login, answers player-name requests, serves a lobby and plays a small demo table.

#include "fakeserver/DemoLobby.h"
#include "fakeserver/GamePackets.h"
#include "fakeserver/ScriptedServer.h"
#include "fakeserver/TestPki.h"
#include "server/SessionPackets.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string utf8FromLatin1(const std::string& latin1)
{
    return QString::fromLatin1(latin1.data(), qsizetype(latin1.size())).toUtf8().toStdString();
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
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the large lobby."),
        QStringLiteral("seed"), QStringLiteral("1"));
    parser.addOptions({ portOption, noSslOption, certOption, keyOption, tablesOption, churnOption, seedOption });
    parser.process(app);

    QTextStream out(stdout);
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    int tableCount = 0;
    double churnRate = 0;
    uint seed = 0;
    if (parser.isSet(tablesOption)) {
        bool ok = false;
        tableCount = parser.value(tablesOption).toInt(&ok);
        bool churnOk = false;
        churnRate = parser.value(churnOption).toDouble(&churnOk);
        bool seedOk = false;
        seed = parser.value(seedOption).toUInt(&seedOk);
        if (!ok || tableCount < 1 || !churnOk || churnRate < 0 || !seedOk) {
            std::fprintf(stderr, "--tables takes a positive count, --churn a rate of 0 or more, --seed a number\n");
            return 2;
        }
    }

    fakeserver::ScriptedServer server;
    QTemporaryDir pkiDir;
    if (!parser.isSet(noSslOption)) {
        if (parser.isSet(certOption) != parser.isSet(keyOption)) {
            std::fprintf(stderr, "--cert and --key go together\n");
            return 2;
        }
        if (parser.isSet(certOption)) {
            const auto certificates = QSslCertificate::fromData(readFile(parser.value(certOption)), QSsl::Pem);
            QSslKey key(readFile(parser.value(keyOption)), QSsl::Rsa, QSsl::Pem);
            if (key.isNull())
                key = QSslKey(readFile(parser.value(keyOption)), QSsl::Ec, QSsl::Pem);
            if (certificates.isEmpty() || key.isNull()) {
                std::fprintf(stderr, "cannot read the certificate or the key\n");
                return 2;
            }
            server.useTls(certificates.first(), key);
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
            out << "CA certificate for the client: " << pki.caCertificateFile << Qt::endl;
        }
    }

    // The lobby: tables, tournaments, the services asked for after a login, and a seat
    // taken or freed every few seconds.
    fakeserver::DemoLobby lobby;
    if (tableCount > 0) {
        lobby.useLargeLobby(tableCount, seed);
        out << "large lobby: " << tableCount << " tables, " << churnRate << " changes per second" << Qt::endl;
    }
    lobby.setPush([&server](const message_t& frame) { server.push(frame); });
    QObject::connect(&server, &fakeserver::ScriptedServer::clientConnected, &lobby, [&lobby, tableCount, churnRate] {
        lobby.reset();
        if (tableCount > 0)
            lobby.startChurn(churnRate);
        else
            lobby.startSeatChanges(3000);
    });
    QObject::connect(
        &server, &fakeserver::ScriptedServer::clientDisconnected, &lobby, [&lobby] { lobby.stopSeatChanges(); });

    qint32 nextPlayerId = 1000;
    server.setResponder([&](const message_t& m) -> std::vector<message_t> {
        const std::uint8_t classId = m.empty() ? 0 : m.front();
        if (tableCount == 0)
            out << "received class " << classId << " (" << m.size() << " bytes)" << Qt::endl;
        switch (classId) {
        case styx::platform_version_packet::class_id: {
            auto p = styx::decode<styx::platform_version_packet>(m);
            p.version = styx::session::platformProtocolVersion;
            return { styx::encode(p) };
        }
        case styx::game_version_packet::class_id: {
            auto p = styx::decode<styx::game_version_packet>(m);
            p.version = styx::session::gameProtocolVersion;
            return { styx::encode(p) };
        }
        case styx::login_packet::class_id: {
            const auto login = styx::decode<styx::login_packet>(m);
            const std::string name = utf8FromLatin1(login.user);
            out << "login: " << QString::fromStdString(name) << Qt::endl;
            return { styx::encode(
                styx::login_response_packet { name, nextPlayerId++, styx::session::loginOk, 1, {}, {} }) };
        }
        case styx::player_info_request_packet::class_id: {
            const auto request = styx::decode<styx::player_info_request_packet>(m);
            return { styx::encode(
                styx::player_info_packet { request.playerId, "demo-" + std::to_string(request.playerId), {} }) };
        }
        case styx::quit_packet::class_id:
            QTimer::singleShot(0, &server, &fakeserver::ScriptedServer::closeClient);
            return {};
        default: {
            std::vector<message_t> answers = lobby.answer(m);
            if (!answers.empty())
                return answers;
            // The last login is the player at the demo table.
            return fakeserver::demoTableReply(m, nextPlayerId - 1);
        }
        }
    });

    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "cannot listen on port %u: %s\n", port, qPrintable(server.errorString()));
        return 1;
    }
    out << "listening on 127.0.0.1:" << server.port() << (parser.isSet(noSslOption) ? " (plain TCP)" : " (TLS)")
        << Qt::endl;
    return app.exec();
}
