#pragma once

// The stand-in game server in one object, for mj_fakeserver_demo and for tests that want a
// whole server in process: the version exchange, any login, player names, the demo lobby
// and a table session with bots behind every demo table.

#include "fakeserver/DemoLobby.h"
#include "fakeserver/DemoTournaments.h"
#include "fakeserver/ScriptedServer.h"
#include "fakeserver/TableSession.h"
#include "fakeserver/WebHost.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fakeserver {

struct DemoServerOptions {
    // Repeats the deals (and the large lobby).
    std::uint32_t seed = 1;
    int botDelayMs = 800;
    int fillIntervalMs = 2000;
    // The client's time to act at every table; -1 takes each table's speed.
    int actionTimeoutMs = -1;
    // A full game ends after this many hands at the latest (short games for tests); 0: no limit.
    int handsPerGame = 0;
    // A large lobby of this many generated tables (without table sessions) instead of the
    // hand-made ones; 0 keeps the hand-made lobby.
    int largeLobbyTables = 0;
    double churnPerSecond = 20;
    // Tournament changes (registrations, statuses by the clock) while a client is there;
    // 0 leaves the tournaments as they are.
    int tournamentIntervalMs = 5000;
    // The credentials text of every login answer: the chat password of the logged-in
    // player and of the demo chat accounts.
    std::string chatCredentials = "demo-chat";
};

// A demo chat account as the game server knows it.
struct DemoChatPlayer {
    std::int32_t playerId = 0;
    std::string name;
    bool manager = false;
    // Lobby path and table id of the demo table it sits at; empty when none.
    std::string tablePath;
};

class DemoServer : public QObject {
    Q_OBJECT

public:
    explicit DemoServer(const DemoServerOptions& options, QObject* parent = nullptr);
    ~DemoServer() override;

    // Listens on the loopback address; port 0 picks a free one.
    bool start(quint16 port = 0);
    // Serves the demo's web pages over https on 127.0.0.1 (port 0: a free one) with this
    // certificate, and answers page requests with their addresses there.
    bool startPages(const QSslCertificate& certificate, const QSslKey& key, quint16 port = 0);
    // The pages' host once started, else null.
    WebHost* pages() { return m_pages.get(); }
    quint16 port() const { return m_server.port(); }
    ScriptedServer& server() { return m_server; }
    DemoLobby& lobby() { return m_lobby; }

    // The session of a demo table or of a tournament's table, or null.
    TableSession* table(std::int32_t tableId);
    // The same, and for a table of the large lobby a session made on its first use, with bots
    // in the seats the lobby lists as taken; null for a table the lobby does not have.
    TableSession* sessionFor(std::int32_t tableId);
    DemoTournaments& tournaments() { return m_lobby.tournaments(); }
    // The server's clock (time answers, tournaments); the tournaments are made again,
    // timed from it, so a test sets it before scripting them.
    void setClock(DemoLobby::Clock clock);
    // Requests to watch the table are held unanswered while answered is false; setting it
    // back answers a held request at once.
    void setWatchAnswered(std::int32_t tableId, bool answered);
    // The bots sitting at any table, in table order.
    std::vector<std::int32_t> botsOnline() const;
    // The id the last login received.
    std::int32_t lastPlayerId() const { return m_nextPlayerId - 1; }
    // The accounts of the demo chat: two of the lobby's regulars, one a manager, and the
    // first bot of the first regular table with bots (none in the large lobby).
    std::vector<DemoChatPlayer> chatPlayers() const;
    // Every received message is reported here first (the demo prints them).
    void setLog(std::function<void(const message_t&)> log) { m_log = std::move(log); }

    // The answer to one message from the client.
    std::vector<message_t> answer(const message_t& received);

signals:
    // A login was answered with this player id.
    void playerLoggedIn(std::int32_t playerId);

private:
    std::vector<message_t> answerTable(const message_t& received);
    // Seats the client at a table that fits a quick join, opening one of the kind when all
    // such tables are taken.
    std::vector<message_t> answerFilteredJoin(const message_t& received);
    std::vector<message_t> watchAnswer(std::int32_t tableId);
    std::optional<message_t> answerScreennameQuery(const message_t& received) const;
    std::string nameOf(std::int32_t playerId) const;
    void addSession(const DemoTable& table);
    void recordHand(const TableSession::PlayedHand& hand);
    void serveHandHistory();

    DemoServerOptions m_options;
    ScriptedServer m_server;
    DemoLobby m_lobby;
    std::map<std::int32_t, std::unique_ptr<TableSession>> m_tables;
    std::map<std::int32_t, std::string> m_logins;
    std::set<std::int32_t> m_unansweredWatches;
    std::set<std::int32_t> m_heldWatches; // requests waiting for their answer
    std::int32_t m_nextPlayerId = 1000;
    std::int32_t m_nextOpenedTableId = 3001;
    std::function<void(const message_t&)> m_log;
    std::unique_ptr<WebHost> m_pages;
    std::vector<TableSession::PlayedHand> m_handHistory; // the client's, the latest first
};

}
