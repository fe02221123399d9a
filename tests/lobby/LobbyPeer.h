#pragma once

// The demo game server on loopback for lobby tests: it logs the client in, answers with
// the demo lobby, and notes every lobby subscription request with the time it arrived.

#include "fakeserver/DemoLobby.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/LobbyPackets.h"
#include "server/SessionPackets.h"
#include "support/ScriptedLogin.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <string>

namespace lobbytest {

// One subscribe or unsubscribe request as the server received it.
struct LobbyRequest {
    bool subscribe = true;
    QString path; // "<game id>/<path>"
    qint64 atMs = 0; // since the peer started
    message_t bytes;

    QString text() const { return (subscribe ? QStringLiteral("+") : QStringLiteral("-")) + path; }
};

// The message (class id and fields, no length) the client must send for a request.
inline message_t expectedBytes(bool subscribe, std::int32_t gameId, const std::string& path)
{
    const message_t frame = subscribe ? styx::encode(styx::lobby_subscribe_packet { 0, gameId, path })
                                      : styx::encode(styx::lobby_unsubscribe_packet { 0, gameId, path });
    return message_t(frame.begin() + 4, frame.end());
}

class LobbyPeer {
public:
    fakeserver::ScriptedServer server;
    fakeserver::DemoLobby lobby;
    QElapsedTimer clock;
    QList<LobbyRequest> requests;

    LobbyPeer()
    {
        clock.start();
        server.setResponder([this](const message_t& m) { return answer(m); });
        lobby.setPush([this](const message_t& frame) { server.push(frame); });
    }

    // "+101/Regular", "-101/Regular", ... in arrival order.
    QStringList requestTexts() const
    {
        QStringList texts;
        for (const LobbyRequest& r : requests)
            texts << r.text();
        return texts;
    }

    // A demo table's snapshot under another id and address.
    styx::table_snapshot_entry tableLike(std::int32_t demoId, std::int32_t id, const std::string& address) const
    {
        for (const fakeserver::DemoTable& t : lobby.tables()) {
            if (t.id == demoId)
                return { id, address, t.name, t.seats, t.seated, t.params };
        }
        return {};
    }
    void pushTable(const styx::table_snapshot_entry& entry)
    {
        server.push(styx::encode(styx::table_snapshot_packet { entry }));
    }
    void pushUpdate(std::int32_t id, std::int16_t seated, styx::param_list changed = {})
    {
        server.push(styx::encode(styx::table_update_packet { { id, seated, std::move(changed), {} } }));
    }
    void pushRemoved(std::int32_t id) { server.push(styx::encode(styx::table_removed_packet { id })); }

    int demoTablesUnder(const std::string& path) const { return int(lobby.listedTablesUnder(path).size()); }

private:
    std::vector<message_t> answer(const message_t& m)
    {
        if (auto handshake = mjtest::answerHandshake(m))
            return *handshake;
        switch (m.front()) {
        case styx::lobby_subscribe_packet::class_id: {
            const auto r = styx::decode<styx::lobby_subscribe_packet>(m);
            requests.append({ true, pathOf(r.gameId, r.path), clock.elapsed(), m });
            break;
        }
        case styx::lobby_unsubscribe_packet::class_id: {
            const auto r = styx::decode<styx::lobby_unsubscribe_packet>(m);
            requests.append({ false, pathOf(r.gameId, r.path), clock.elapsed(), m });
            break;
        }
        default:
            break;
        }
        return lobby.answer(m);
    }

    static QString pathOf(std::int32_t gameId, const std::string& path)
    {
        if (path.empty())
            return QString::number(gameId);
        return QString::number(gameId) + QLatin1Char('/') + QString::fromStdString(path);
    }
};

// Connects the client to the peer and logs in.
inline bool logIn(ConnectionManager& cm, LobbyPeer& peer)
{
    if (!peer.server.isListening() && !peer.server.start())
        return false;
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
    cm.connectToHost(QStringLiteral("127.0.0.1"), peer.server.port());
    if (!versions.wait(5000))
        return false;
    cm.login(QStringLiteral("demo"), QStringLiteral("secret"));
    return logins.wait(5000);
}

}
