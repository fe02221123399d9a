#pragma once

// The tournaments of the stand-in game server: the tournament lobby (snapshots, updates,
// removals), registration and its refusals, the extended answer, ranking lists, prize
// configurations, the tables of running tournaments under "101/mtt/<id>", and the course of
// time (registration closing, seating, rounds, the end). Tests script it through the
// setters, which announce every change to a subscribed client as the server would.

#include "fakeserver/DemoLobby.h"
#include "net/MessageBuffer.h"
#include "server/LobbyPackets.h"
#include "server/ParamList.h"
#include "server/WireRecords.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fakeserver {

// Server codes of a tournament's status (STATUS).
namespace tournament {
enum Status : int { Open = 0, Closed, Seating, Playing, Paused, Done, Cancelled, Aborted };
}

// Answers to a registration or unregistration: 0 success, 1 to 7 the refusals.
enum RegisterStatus : std::uint8_t {
    RegisterOk = 0,
    RegisterFailed = 1,
    RegisterDenied = 2, // the extended answer lists why
    RegisterNoFunds = 3,
    RegisterFull = 4,
    RegisterAccessDenied = 5,
    RegisterAlready = 6,
    RegisterRunning = 7,
};

struct DemoTournament {
    std::int32_t id = 0;
    std::string name;
    int status = tournament::Open;
    int capacity = 64;
    int registered = 0; // the client included when he is registered
    int minPlayers = 4;
    int maxPlayers = 64;
    std::int64_t start = 0; // seconds since 1970, UTC
    std::int64_t closeRegister = 0;
    int rounds = 1;
    int roundSeconds = 1200;
    int breakSeconds = 600;
    int currentRound = -1; // from 0; -1 before the first
    int ruleset = 0;
    int minDoubles = -1;
    int maxDoubles = -1;
    std::int32_t bet = 0; // cents
    std::int32_t fee = 0;
    std::int32_t additionalPayout = 0;
    // A round at the client's table is one hand instead of a game (short tournaments).
    bool singleHandRounds = false;
    std::string infoUrl;
    std::string shortInfoUrl;
    // The prize configuration as the server sends it: groups by the smallest registered
    // count, each with the first position of every prize and the last paid position.
    std::vector<styx::keyed_value_table> prizes;
    // A ranking list set by a script; without one the list is made from the state.
    std::optional<std::vector<styx::ranking_entry>> rankings;
    // The requirements a refused ("denied") registration names in the extended answer.
    std::vector<std::uint8_t> requirements;
    // Parameters sent in place of the ones made from the fields (same name) or besides
    // them: short round lists, odd values.
    styx::param_list overrides;
    // Answers forced by a script, in place of what the state gives.
    std::optional<std::uint8_t> registerAnswer;
    std::optional<std::uint8_t> unregisterAnswer;

    std::int64_t end() const { return roundEnd(rounds - 1); }
    std::int64_t roundStart(int round) const { return start + std::int64_t(round) * (roundSeconds + breakSeconds); }
    // A break follows every round but the last.
    std::int64_t roundEnd(int round) const { return roundStart(round) + roundSeconds; }
    std::int32_t cost() const { return bet + fee; }
    bool running() const
    {
        return status == tournament::Seating || status == tournament::Playing || status == tournament::Paused;
    }
    // 64 bits: bet times players overflows 32 bits long before either does.
    std::int64_t pot() const { return std::int64_t(bet) * registered + additionalPayout; }

    // Every parameter the server sends for the tournament.
    styx::param_list params() const;
    styx::tournament_snapshot_entry snapshot() const;
    std::string address() const { return "101/mtt/" + std::to_string(id); }
};

// Pot shares in millionths by first position; the last paid position closes the group.
styx::keyed_value_table prizeGroup(
    std::int32_t fromPlayers, std::vector<std::pair<std::int32_t, std::int32_t>> shares, std::int32_t lastPosition);
// The configuration the demo tournaments share: 2, 8 and 16 players and more.
std::vector<styx::keyed_value_table> standardPrizes();
// The pot share of a finishing position in the group for `players` registered (the last
// group whose smallest count is not above it); 0 when the position wins nothing.
std::int32_t potShareOf(const std::vector<styx::keyed_value_table>& groups, int players, int position);

// Frames a script sends to the client.
message_t notifyRegisteredFrame(const std::vector<std::int32_t>& tournamentIds);
message_t tournamentUpdateFrame(
    std::int32_t tournamentId, const styx::param_list& changed, const std::vector<std::string>& removed = {});
message_t tournamentRemovedFrame(std::int32_t tournamentId);
message_t registerAnswerFrame(std::int32_t tournamentId, std::uint8_t status);
message_t unregisterAnswerFrame(std::int32_t tournamentId, std::uint8_t status);
// Tournament messages come in the tournament envelope, for no player in particular.
message_t rankingListFrame(std::int32_t tournamentId, const std::vector<styx::ranking_entry>& entries);
message_t prizeConfigurationFrame(std::int32_t tournamentId, const std::vector<styx::keyed_value_table>& groups);
message_t extendedAnswerFrame(std::int32_t tournamentId, const std::vector<std::uint8_t>& requirements);
message_t leaveAnswerFrame(std::int32_t tournamentId, std::uint8_t status);
// Pushed in the service envelope without a request (sequence -1).
message_t discardedFrame(std::int32_t tournamentId, std::uint8_t reason);
message_t balanceFrame(std::int64_t balanceCents, std::int64_t counter, std::int64_t reservedCents = 0);

class DemoTournaments : public QObject {
    Q_OBJECT

public:
    using Push = std::function<void(const message_t& frame)>;
    // Milliseconds since 1970: the server's idea of now.
    using Clock = std::function<std::int64_t()>;
    // Takes an amount from the client's account (a negative amount pays back); false when
    // the account does not hold it.
    using Pay = std::function<bool(std::int64_t cents)>;
    // Whether the client is subscribed to a table's lobby path.
    using Visible = std::function<bool(const DemoTable&)>;

    // Where the list of the client's tournaments goes when he subscribes the lobby.
    enum class Notice { None, BeforeSnapshots, AfterSnapshots };

    explicit DemoTournaments(QObject* parent = nullptr);
    ~DemoTournaments() override;

    void setPush(Push push) { m_push = std::move(push); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setPay(Pay pay) { m_pay = std::move(pay); }
    void setVisible(Visible visible) { m_visible = std::move(visible); }
    // Told of every table added, so that bots can sit at it.
    void setTableAdded(std::function<void(const DemoTable&)> added) { m_tableAdded = std::move(added); }
    std::int64_t nowSeconds() const;

    // The demo's tournaments, timed from now: one of each status, free and paid, every
    // buy-in level and ruleset, one full, one whose registration closes within minutes.
    void makeDemo();
    // Tournament changes every interval while a client is there (registrations come and
    // go, the clock moves the statuses on); 0 stops them.
    void startChanges(int intervalMs);
    void stopChanges() { m_timer.stop(); }
    // One step of the demo changes: the statuses the clock calls for, a new quick
    // tournament once none closes its registration within ten minutes, then one change of
    // a registered count. Tests call it with the clock where they want it.
    void step();
    // Only the statuses the clock calls for.
    void followClock();

    // The client: his player id and name, and the tournaments he is registered in.
    void setClient(std::int32_t playerId, const std::string& name);
    const std::set<std::int32_t>& clientTournaments() const { return m_clientTournaments; }
    void setClientTournaments(std::set<std::int32_t> ids) { m_clientTournaments = std::move(ids); }
    void setNotice(Notice notice) { m_notice = notice; }
    // Sends the list of the client's tournaments now.
    void notifyRegistered();
    // The client went away: he is no longer subscribed.
    void reset() { m_subscribed = false; }
    bool subscribed() const { return m_subscribed; }

    const std::vector<DemoTournament>& tournaments() const { return m_tournaments; }
    const DemoTournament* find(std::int32_t id) const;
    // Adds a tournament (a snapshot to a subscribed client) or replaces the one with its id.
    void add(DemoTournament tournament);
    // Removes it with its tables; false for an unknown id.
    bool remove(std::int32_t id);
    // Changes announced as tournament updates; false for an unknown id.
    bool setStatus(std::int32_t id, int status);
    bool setRegistered(std::int32_t id, int registered);
    bool setCurrentRound(std::int32_t id, int round);
    // Any change, applied and announced with the parameters it changed.
    bool change(std::int32_t id, const std::function<void(DemoTournament&)>& edit);
    bool setRankings(std::int32_t id, std::optional<std::vector<styx::ranking_entry>> rankings);
    bool setPrizes(std::int32_t id, std::vector<styx::keyed_value_table> groups);
    bool setRequirements(std::int32_t id, std::vector<std::uint8_t> requirements);
    bool setRegisterAnswer(std::int32_t id, std::optional<std::uint8_t> status);
    bool setUnregisterAnswer(std::int32_t id, std::optional<std::uint8_t> status);
    // Tells the client he was taken out of a tournament.
    void discard(std::int32_t id, std::uint8_t reason);

    // The ranking list the server sends now.
    std::vector<styx::ranking_entry> rankingsOf(const DemoTournament& tournament) const;

    // The table the client was seated at for a tournament's present round (three bots and
    // him) while he plays there; 0 when none. He is seated as each round of a tournament he
    // is in begins.
    std::int32_t clientTable(std::int32_t tournamentId) const;
    struct SeatResult {
        std::int32_t playerId = 0;
        std::string name;
        std::int32_t score = 0; // final score of the game
    };
    // The client's game at his tournament table is over: the round's results, and after the
    // last round the final ones. His table's players rank by their results from then on.
    void roundPlayed(std::int32_t tableId, const std::vector<SeatResult>& seats);

    // Tables of tournaments, listed under their address while their tournament is seated,
    // playing or paused. A table's address may name another tournament than its own.
    const std::vector<DemoTable>& tables() const { return m_tables; }
    void addTable(std::int32_t tournamentId, DemoTable table);
    std::vector<const DemoTable*> tablesUnder(const std::string& path) const;
    // The tournament a table belongs to, or 0.
    std::int32_t tournamentOfTable(std::int32_t tableId) const;

    // The answer to one received message; nothing for what is not a tournament's.
    std::vector<message_t> answer(const message_t& received);
    // The answer to the lobby subscription: the snapshots, with the client's list where
    // the notice puts it.
    std::vector<message_t> subscribe();

private:
    DemoTournament* findMutable(std::int32_t id);
    std::vector<message_t> answerRegister(std::int32_t id);
    std::vector<message_t> answerUnregister(std::int32_t id);
    std::vector<message_t> answerMtt(std::int32_t id, const message_t& inner);
    // What the server announces for a change: the tournament update, then the tables that
    // came or went with it.
    std::vector<message_t> changesOf(const DemoTournament& before, const DemoTournament& after) const;
    void push(const std::vector<message_t>& frames);
    // A free tournament whose registration closes within minutes, with two tables.
    DemoTournament quickTournament(std::int32_t id, const std::string& name, std::int64_t start) const;
    void addTables(const DemoTournament& t, int count);
    DemoTable tableOf(const DemoTournament& t, std::int32_t tableId, std::int16_t bots) const;
    void seatClient(const DemoTournament& t);
    // The tournament's players as the generated lists name them, with points as after the
    // rounds played; the client among them when he is registered.
    std::vector<styx::ranking_entry> playersOf(const DemoTournament& t, int roundsPlayed) const;

    // What a player at the client's tables has won in a tournament's rounds so far, and in
    // which rounds he sat there: the others count as the generated lists have them.
    struct PlayedResult {
        std::string name;
        std::int32_t tablePoints = 0; // half points
        std::int32_t competitionPoints = 0;
        std::set<int> rounds;
    };

    std::vector<DemoTournament> m_tournaments;
    std::vector<DemoTable> m_tables;
    std::vector<std::int32_t> m_tableOwners; // tournament of each table
    std::set<std::int32_t> m_clientTournaments;
    struct ClientSeat {
        std::int32_t tournamentId = 0;
        int round = 0;
    };
    std::map<std::int32_t, ClientSeat> m_clientSeats; // by table
    // By tournament, then by player.
    std::map<std::int32_t, std::map<std::int32_t, PlayedResult>> m_results;
    std::int32_t m_clientId = 0;
    std::string m_clientName = "you";
    Notice m_notice = Notice::AfterSnapshots;
    bool m_subscribed = false;
    Push m_push;
    Clock m_clock;
    Pay m_pay;
    Visible m_visible;
    std::function<void(const DemoTable&)> m_tableAdded;
    std::int32_t m_nextQuickId = 401;
    QTimer m_timer;
    std::mt19937 m_random { 20 };
};

}
