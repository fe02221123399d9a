#pragma once

// The lobby of the stand-in game server: tables under all six rulesets, the tournaments,
// the service answers a client asks for after its login, and seats that are taken and
// freed every few seconds.

#include "net/MessageBuffer.h"
#include "server/ParamList.h"
#include "server/WireRecords.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fakeserver {

class LobbyChurn;
class DemoTournaments;

// A player the server seats at a table of its own choosing.
struct DemoPlayer {
    std::int32_t playerId = 0;
    std::string name;
};

struct DemoTable {
    std::int32_t id = 0;
    std::string address; // "101/Regular/Classic/Low": lobby root first
    std::string name;
    std::int16_t seats = 4;
    std::int16_t seated = 0;
    std::int16_t bots = 0; // seated computer players; they stay
    styx::param_list params;
    std::string englishName; // localized names; "{tableId}" is the server's placeholder
    std::string germanName;
    // Who the first bots are (a tournament's players); the table names the others itself.
    std::vector<DemoPlayer> botPlayers;
};

// A table's whole-number parameter of that name; none when it is missing or holds a text.
std::optional<std::int32_t> intParam(const styx::param_list& params, const std::string& name);

class DemoLobby : public QObject {
    Q_OBJECT

public:
    // Sends a frame to the client at any time.
    using Push = std::function<void(const message_t& frame)>;
    // Milliseconds since 1970: the server's idea of now.
    using Clock = std::function<std::int64_t()>;

    explicit DemoLobby(QObject* parent = nullptr);
    ~DemoLobby() override;

    // Replaces the hand-made tables by count generated ones (deterministic by seed), whose
    // changes are those of a busy lobby: seats, parameters, tables closed and opened.
    void useLargeLobby(int count, std::uint32_t seed);

    // The answer to one received message (class id and fields); empty when the message
    // is nothing the lobby answers.
    std::vector<message_t> answer(const message_t& received);

    // Seat changes go out through push every interval while a client is subscribed.
    void setPush(Push push);
    // The clock of the time service, the coming events and the tournaments; the machine's
    // clock when none is set.
    void setClock(Clock clock);
    std::int64_t nowMs() const;
    // The client's account; a change is pushed to him.
    std::int64_t balance() const { return m_balance; }
    void setBalance(std::int64_t cents);
    // The part held for the games the client sits in (buy-ins until the game is settled).
    std::int64_t reserved() const { return m_reserved; }
    // Moves money between the free balance and the reserved part, or in or out of the
    // account; false, and nothing moves, when the free balance would go below zero.
    bool moveMoney(std::int64_t balanceDelta, std::int64_t reservedDelta);
    DemoTournaments& tournaments() { return *m_tournaments; }
    void startSeatChanges(int intervalMs);
    // Changes at a given rate, spread over ticks of 50 ms; 0 stops them.
    void startChurn(double changesPerSecond);
    void stopSeatChanges();
    // Forgets the client's subscriptions (the connection is gone).
    void reset();

    const std::vector<DemoTable>& tables() const { return m_tables; }
    // The table with this id, or null.
    const DemoTable* table(std::int32_t tableId) const;
    // Opens a table (an address the lobby tree has already) and lists it to a subscribed client.
    void addTable(const DemoTable& table);
    // A table whose seats a table session keeps from now on: the churn leaves it alone.
    void keep(std::int32_t tableId) { m_kept.insert(tableId); }
    // Sets a table's seated count (the table sessions keep it in step with their seats) and
    // announces the change to a subscribed client; false for an unknown table.
    bool setSeated(std::int32_t tableId, std::int16_t seated);
    // The lobby tree as the server sends it: the levels the table paths have, with the
    // regular "Kansai" node flagged.
    const styx::lobby_structure& lobbyTree() const { return m_tree; }
    // Where the demo's web pages are ("https://127.0.0.1:<port>"); page requests are answered
    // with addresses there. Without it they get empty addresses and no account pages.
    void setWebBase(const std::string& base) { m_webBase = base; }
    // The chat server ("host:port") the client configuration names.
    void setChatServer(const std::string& address) { m_chatServer = address; }
    // The tables under a lobby path ("101/Regular" covers "101/Regular/...").
    std::vector<const DemoTable*> tablesUnder(const std::string& path) const;
    // What a subscription to path lists: the tables above and the tournament tables now
    // listed there.
    std::vector<const DemoTable*> listedTablesUnder(const std::string& path) const;
    // The lobby path as the localization service writes it: "/Regular/Classic/Low/".
    static std::string serverPath(const std::string& address);

private:
    std::vector<message_t> answerService(std::int32_t seq, const std::string& serviceId, const message_t& inner);
    std::vector<message_t> answerLocalService(std::int32_t seq, const message_t& inner);
    std::string pageUrl(const styx::web_page_request& request) const;
    void changeTables();
    bool subscribed(const DemoTable& table) const;

    std::vector<DemoTable> m_tables;
    styx::lobby_structure m_tree;
    std::string m_chatServer = "127.0.0.1:5222";
    std::string m_webBase;
    std::set<std::string> m_subscriptions;
    std::set<std::int32_t> m_kept;
    Push m_push;
    QTimer m_seatTimer;
    std::unique_ptr<LobbyChurn> m_churn;
    std::unique_ptr<DemoTournaments> m_tournaments;
    Clock m_clock;
    std::int64_t m_balance = 250000;
    std::int64_t m_reserved = 0;
    double m_changesPerTick = 1;
    double m_changeCredit = 0;
    std::int64_t m_balanceCounter = 0;
};

}
