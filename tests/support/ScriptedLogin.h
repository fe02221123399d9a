#pragma once

// Script steps shared by the tests that run a whole exchange over the scripted server:
// the version handshake and login, and checks that compare a request byte for byte.

#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"
#include "support/Frames.h"
#include "support/WireTestUtil.h"

#include <QSignalSpy>
#include <QTest>

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mjtest {

// Passes when the received message is exactly the frame given in hex (length included).
inline fakeserver::ScriptedServer::Check exactly(const char* frameHex)
{
    const message_t expected = payloadOf(hex(frameHex));
    return [expected](const message_t& received) {
        if (received == expected)
            return QString();
        return QStringLiteral("received %1, expected %2").arg(hexText(received), hexText(expected));
    };
}

// Answers both version packets as sent and the login with the given player id.
inline void scriptLogin(fakeserver::ScriptedServer& server, std::int32_t playerId)
{
    server.expectRecord<styx::platform_version_packet>({}, [](const styx::platform_version_packet& p) {
        return std::vector<message_t> { styx::encode(styx::platform_version_packet { p.gameId, p.partnerId, 6523 }) };
    });
    server.expectRecord<styx::game_version_packet>({}, [](const styx::game_version_packet& p) {
        return std::vector<message_t> { styx::encode(styx::game_version_packet { p.gameId, p.partnerId, "3204" }) };
    });
    server.expectRecord<styx::login_packet>({}, [playerId](const styx::login_packet&) {
        return std::vector<message_t> { styx::encode(styx::login_response_packet { "Me", playerId, 0, 1, "", {} }) };
    });
}

// The answer of a responder that plays a server at rest: both version packets echoed and
// any login accepted as player 1000 under `name`; nothing for every other message.
inline std::optional<std::vector<message_t>> answerHandshake(const message_t& m, const std::string& name = "demo")
{
    switch (m.front()) {
    case styx::platform_version_packet::class_id:
        return std::vector<message_t> { styx::encode(styx::decode<styx::platform_version_packet>(m)) };
    case styx::game_version_packet::class_id:
        return std::vector<message_t> { styx::encode(styx::decode<styx::game_version_packet>(m)) };
    case styx::login_packet::class_id:
        return std::vector<message_t> { styx::encode(styx::login_response_packet { name, 1000, 0, 1, {}, {} }) };
    default:
        return std::nullopt;
    }
}

// Connects the manager to the server, logs in once the versions are through and waits
// until the script has run. Returns what went wrong, or an empty text.
inline QString logInAndRunScript(ConnectionManager& cm, fakeserver::ScriptedServer& server)
{
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    cm.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    if (!QTest::qWaitFor([&] { return versions.count() == 1; }, 5000))
        return QStringLiteral("no version check");
    cm.login(QStringLiteral("Me"), QStringLiteral("secret"));
    if (!QTest::qWaitFor([&] { return server.scriptDone(); }, 10000))
        return QStringLiteral("script not done: ") + server.failures().join(QStringLiteral("; "));
    return server.failures().join(QStringLiteral("; "));
}

// Starts the server, logs in and waits until the client has read the login answer (the
// script is done once the answer is sent; the client reads it a little later). Returns
// what went wrong, or an empty text.
inline QString startAndLogIn(ConnectionManager& cm, fakeserver::ScriptedServer& server)
{
    if (!server.start())
        return QStringLiteral("server did not start");
    const QString failure = logInAndRunScript(cm, server);
    if (!failure.isEmpty())
        return failure;
    if (!QTest::qWaitFor([&] { return cm.isLoggedIn(); }, 5000))
        return QStringLiteral("not logged in");
    return QString();
}

}
