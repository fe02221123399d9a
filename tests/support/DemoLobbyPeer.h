#pragma once

// The demo lobby on the scripted game server, answering as the stand-in server does: the
// versions and the login, the lobby and its services, player names, and the seated players
// of a table as the test sets them. Every message the client sends is recorded.

#include "fakeserver/DemoLobby.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/LobbyPackets.h"
#include "server/SessionPackets.h"
#include "server/TablePackets.h"
#include "server/WireRecords.h"
#include "support/ScriptedLogin.h"

#include <QSignalSpy>
#include <QString>

#include <map>
#include <string>
#include <vector>

namespace mjtest {

struct DemoLobbyPeer {
    fakeserver::ScriptedServer server;
    fakeserver::DemoLobby lobby;
    // Player ids seated at a table, as the seated-players query answers them.
    std::map<std::int32_t, std::vector<std::int32_t>> seated;
    // Screen names by player id, for name requests and lookups; others are "demo-<id>".
    std::map<std::int32_t, std::string> names;

    DemoLobbyPeer()
    {
        server.setResponder([this](const message_t& m) { return answer(m); });
        lobby.setPush([this](const message_t& frame) { server.push(frame); });
    }

    std::vector<message_t> answer(const message_t& m)
    {
        if (auto handshake = mjtest::answerHandshake(m))
            return *handshake;
        switch (m.front()) {
        case styx::player_info_request_packet::class_id: {
            const auto request = styx::decode<styx::player_info_request_packet>(m);
            const auto it = names.find(request.playerId);
            const std::string nick = it != names.end() ? it->second : "demo-" + std::to_string(request.playerId);
            return { styx::encode(styx::player_info_packet { request.playerId, nick, {} }) };
        }
        case styx::service_envelope::class_id: {
            // A lookup of "player-<id>" finds the name set for that id; the rest is the lobby's.
            const auto envelope = styx::decode<styx::service_envelope>(m);
            const message_t inner = open_inner_message(envelope.inner);
            if (!inner.empty() && inner.front() == styx::query_screenname_request::class_id) {
                const auto request = styx::decode<styx::query_screenname_request>(inner);
                for (const auto& [pid, nick] : names) {
                    if (request.screenName == "player-" + std::to_string(pid))
                        return { styx::encode(styx::service_envelope { -1, envelope.sequenceNumber, envelope.serviceId,
                            1, styx::encode(styx::query_screenname_response { nick, pid, 0 }) }) };
                }
            }
            return lobby.answer(m);
        }
        case styx::table_seated_query_packet::class_id: {
            const auto request = styx::decode<styx::table_seated_query_packet>(m);
            styx::table_seated_response_packet response { request.tableId, 0, {} };
            std::int8_t seat = 0;
            for (std::int32_t pid : seated[request.tableId])
                response.seats.push_back({ request.tableId, seat++, 0, pid, {}, {} });
            return { styx::encode(response) };
        }
        default:
            return lobby.answer(m);
        }
    }

    template <class R> std::vector<R> sent() const { return server.sent<R>(); }

    // Starts listening if needed, connects and logs the manager in; false when that did
    // not happen in time.
    bool logIn(ConnectionManager& cm)
    {
        if (!server.isListening() && !server.start())
            return false;
        QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
        QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
        cm.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        if (!versions.wait(5000))
            return false;
        cm.login(QStringLiteral("demo"), QStringLiteral("secret"));
        return logins.wait(5000);
    }
};

}
