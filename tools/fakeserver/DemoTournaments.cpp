/*
 * Simulates a tournament lobby for a fake server. It keeps a list of demo tournaments and the
 * tables each one owns, and builds each tournament's parameter list and its generated or played
 * rankings. Every edit goes through change(), which compares the states before and after and
 * pushes update, table-snapshot and table-removed frames through the m_push callback. A timer
 * calls step(), which moves statuses along the clock, seats the client for each new round and
 * keeps registrations changing. Client requests come in through answer(). Tournament update frames
 * are only made once subscribe() has set m_subscribed, so edits made before subscribing send no
 * parameter updates.
 */
#include "fakeserver/DemoTournaments.h"

#include "fakeserver/LargeLobby.h"

#include "server/SessionPackets.h"
#include "server/Tags.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <map>

namespace fakeserver {

namespace {

using styx::make_int32_param;
using styx::make_string_param;

// Joins the numbers with commas, so {600, 1200} becomes "600,1200", the form that ROUNDS_START and
// ROUNDS_LENGTH carry.
std::string joinNumbers(const std::vector<std::int64_t>& numbers)
{
    // Appended piece by piece: a literal in front of a temporary string makes GCC's release
    // build warn of an overlapping copy that cannot happen.
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

// Wraps an already encoded inner message in the tournament envelope addressed to tournamentId,
// with -1 in its second field.
message_t mttFrame(std::int32_t tournamentId, const message_t& inner)
{
    return styx::encode(styx::mtt_envelope { tournamentId, -1, inner });
}

// Wraps an inner message in a service envelope for the playerDb service; discardedFrame and
// balanceFrame use it for frames the server sends without being asked.
message_t pushedService(const message_t& inner)
{
    return styx::encode(styx::service_envelope { -1, -1, styx::service_ids::playerDb, 1, inner });
}

// Players of the generated ranking lists.
constexpr std::array<const char*, 12> playerNames { "Mei", "Jun", "Ana", "Kenji", "Lea", "Tomas", "Yuki", "Omar",
    "Ines", "Hana", "Piet", "Sora" };

// For example, tournament 301 and index 5 give 200000 + 301000 + 5 = 501005. Ids stay distinct
// within a tournament because callers clamp player counts to 1000.
std::int32_t demoPlayerId(std::int32_t tournamentId, int index)
{
    return 200000 + tournamentId * 1000 + index;
}

// Names repeat after twelve players with a lap number added: index 1 gives "Jun" and index 13
// gives "Jun 2".
std::string demoPlayerName(int index)
{
    const std::string base = playerNames[std::size_t(index) % playerNames.size()];
    const int lap = index / int(playerNames.size());
    return lap == 0 ? base : base + " " + std::to_string(lap + 1);
}

// What a round's places at a table are worth: 4, 2, 1 and 0 points, in half points.
constexpr std::array<std::int32_t, 4> placePoints { 8, 4, 2, 0 };

// A player of the generated ranking list, k-th of n.
styx::ranking_entry generatedRanking(std::int32_t tournamentId, int k, int n, int roundsPlayed)
{
    // Players are generated in order k = 0..n-1, and their points never rise with k, so the list
    // is already sorted by points.
    styx::ranking_entry e;
    e.playerId = demoPlayerId(tournamentId, k);
    e.name = demoPlayerName(k);
    // Players in pairs share their points (ranks 1, 2, 2, 4, 4, ...), spread from a first
    // place in every round down to none, so nobody has more than the tables can give.
    const int pairs = (n + 1) / 2;
    const int above = pairs - 1 - k / 2; // pairs below this one
    const int steps = std::max(pairs - 1, 1);
    // Worked example with n = 5 and 2 rounds: pairs = 3 and steps = 2. Player k = 0 has above = 2,
    // so 2*8*2/2 = 16 table points and 2*3*2/2 = 6 competition points. Players k = 2 and 3 get 8
    // and 3. Player k = 4 gets 0. With n = 1, steps is clamped to 1 and the only player gets 0,
    // which avoids dividing by zero.
    e.tablePoints = roundsPlayed * placePoints.front() * above / steps;
    e.competitionPoints = roundsPlayed * std::int32_t(placePoints.size() - 1) * above / steps;
    return e;
}

// Returns the first entry with that name, or null when there is none. The pointer points into
// params and is only good while that list is unchanged.
const styx::param_entry* paramNamed(const styx::param_list& params, const std::string& name)
{
    const auto it
        = std::find_if(params.begin(), params.end(), [&](const styx::param_entry& p) { return p.name == name; });
    return it == params.end() ? nullptr : &*it;
}

}

// Builds the full parameter list the lobby shows for this tournament. changesOf compares two of
// these lists by name to work out an update.
styx::param_list DemoTournament::params() const
{
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> lengths;
    for (int i = 0; i < rounds; ++i) {
        starts.push_back(roundStart(i));
        lengths.push_back(roundSeconds);
    }
    // Open and Closed count as not started. Players count as active only once the tournament has
    // started and only if it was not cancelled.
    const bool started = status != tournament::Open && status != tournament::Closed;
    styx::param_list p {
        make_string_param("NAME", name),
        make_int32_param("PERSISTENT_ID", 5000 + id),
        make_int32_param("STATUS", status),
        make_int32_param("CAPACITY", capacity),
        make_int32_param("REGISTERED", registered),
        make_int32_param("ACTIVE_PLAYERS", started && status != tournament::Cancelled ? registered : 0),
        make_int32_param("MIN_PLAYERS", minPlayers),
        make_int32_param("MAX_PLAYERS", maxPlayers),
        make_int32_param("START", std::int32_t(start)),
        make_int32_param("CLOSE_REGISTER", std::int32_t(closeRegister)),
        make_int32_param("END", std::int32_t(end())),
        make_int32_param("NUMBER_OF_ROUNDS", rounds),
        make_int32_param("CURRENT_ROUND", currentRound),
        make_string_param("ROUNDS_START", joinNumbers(starts)),
        make_string_param("ROUNDS_LENGTH", joinNumbers(lengths)),
        make_int32_param("RULESET", ruleset),
        make_int32_param("BET", bet),
        make_int32_param("FEE", fee),
        make_int32_param("ADDITIONAL_PAYOUT_AMOUNT", additionalPayout),
    };
    // The doubles limits are sent only when minDoubles is non-negative; makeDemo sets them for
    // HongKong rows.
    if (minDoubles >= 0) {
        p.push_back(make_int32_param("MIN_DOUBLES", minDoubles));
        p.push_back(make_int32_param("MAX_DOUBLES", maxDoubles));
    }
    if (!infoUrl.empty())
        p.push_back(make_string_param("INFO_URL", infoUrl));
    if (!shortInfoUrl.empty())
        p.push_back(make_string_param("SHORT_INFO_URL", shortInfoUrl));
    // An override with the name of a built entry replaces that entry where it stands. Any other
    // override is appended. This lets a caller change or add any parameter.
    for (const styx::param_entry& o : overrides) {
        const auto held
            = std::find_if(p.begin(), p.end(), [&](const styx::param_entry& e) { return e.name == o.name; });
        if (held == p.end())
            p.push_back(o);
        else
            *held = o;
    }
    return p;
}

styx::tournament_snapshot_entry DemoTournament::snapshot() const
{
    return { id, address(), params() };
}

// Each item is a finishing position and its share of the pot in millionths; rankingsOf multiplies
// by pot() and divides by 1000000, so 700000 means 70%. fromPlayers is the smallest field the
// group applies to, and lastPosition is the last paid place.
styx::keyed_value_table prizeGroup(
    std::int32_t fromPlayers, std::vector<std::pair<std::int32_t, std::int32_t>> shares, std::int32_t lastPosition)
{
    styx::keyed_value_table group { fromPlayers, {}, lastPosition };
    for (const auto& [position, share] : shares)
        group.items.push_back({ position, styx::any_t(styx::any_share { share }) });
    return group;
}

// Three scales, for fields of 2 or more, 8 or more, and 16 or more players.
std::vector<styx::keyed_value_table> standardPrizes()
{
    return {
        prizeGroup(2, { { 1, 700000 }, { 2, 300000 } }, 2),
        prizeGroup(8, { { 1, 500000 }, { 2, 300000 }, { 3, 200000 } }, 3),
        // Places 4 to 7 share 200000 evenly.
        prizeGroup(16, { { 1, 400000 }, { 2, 250000 }, { 3, 150000 }, { 4, 50000 } }, 7),
    };
}

// Picks the group with the largest threshold that is at or below the player count; if two groups
// have the same threshold, the later one wins. A position takes the share of the last item whose
// key is not above it. With 20 players the 16 group applies: position 6 gets the 50000 of key 4,
// and position 8 gets 0 because it is past last = 7. A single player matches no group and gets 0.
std::int32_t potShareOf(const std::vector<styx::keyed_value_table>& groups, int players, int position)
{
    const styx::keyed_value_table* chosen = nullptr;
    for (const styx::keyed_value_table& g : groups) {
        if (g.first <= players && (!chosen || g.first >= chosen->first))
            chosen = &g;
    }
    // Fields smaller than every threshold, and places past the last paid one, get nothing.
    if (!chosen || position > chosen->last)
        return 0;
    std::int32_t share = 0;
    for (const styx::keyed_value& item : chosen->items) {
        if (item.key > position)
            break;
        const auto* s = item.value.get_if<styx::any_share>();
        share = s ? s->value : 0;
    }
    return share;
}

message_t notifyRegisteredFrame(const std::vector<std::int32_t>& tournamentIds)
{
    return styx::encode(styx::notify_registered_packet { tournamentIds });
}

message_t tournamentUpdateFrame(
    std::int32_t tournamentId, const styx::param_list& changed, const std::vector<std::string>& removed)
{
    return styx::encode(styx::tournament_update_packet { { tournamentId, changed, removed } });
}

message_t tournamentRemovedFrame(std::int32_t tournamentId)
{
    return styx::encode(styx::tournament_removed_packet { tournamentId });
}

message_t registerAnswerFrame(std::int32_t tournamentId, std::uint8_t status)
{
    return styx::encode(styx::tournament_register_response_packet { tournamentId, status });
}

message_t unregisterAnswerFrame(std::int32_t tournamentId, std::uint8_t status)
{
    return styx::encode(styx::tournament_unregister_response_packet { tournamentId, status });
}

// Ranking, prize, extended-register and leave answers travel inside the tournament envelope. The
// register and unregister answers above are sent bare.
message_t rankingListFrame(std::int32_t tournamentId, const std::vector<styx::ranking_entry>& entries)
{
    return mttFrame(tournamentId, styx::encode(styx::tournament_ranking_list { entries }));
}

message_t prizeConfigurationFrame(std::int32_t tournamentId, const std::vector<styx::keyed_value_table>& groups)
{
    return mttFrame(tournamentId, styx::encode(styx::prize_configuration { groups }));
}

message_t extendedAnswerFrame(std::int32_t tournamentId, const std::vector<std::uint8_t>& requirements)
{
    return mttFrame(tournamentId, styx::encode(styx::extended_register_response { requirements }));
}

message_t leaveAnswerFrame(std::int32_t tournamentId, std::uint8_t status)
{
    return mttFrame(tournamentId, styx::encode(styx::leave_tournament_response { status }));
}

message_t discardedFrame(std::int32_t tournamentId, std::uint8_t reason)
{
    return pushedService(styx::encode(styx::discarded_from_tournament { tournamentId, reason }));
}

// account_balance takes the reserved amount before the counter, unlike the order of this
// function's parameters.
message_t balanceFrame(std::int64_t balanceCents, std::int64_t counter, std::int64_t reservedCents)
{
    return pushedService(styx::encode(styx::account_balance { balanceCents, reservedCents, counter }));
}

DemoTournaments::DemoTournaments(QObject* parent)
    : QObject(parent)
{
    // Nothing runs until startChanges starts the timer; each timeout then performs one step().
    connect(&m_timer, &QTimer::timeout, this, &DemoTournaments::step);
}

DemoTournaments::~DemoTournaments() = default;

std::int64_t DemoTournaments::nowSeconds() const
{
    // An injected clock in milliseconds takes the place of the wall clock when it is set.
    const std::int64_t ms = m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
    // Whole seconds, rounded down also before 1970.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Replaces all state with eleven fixed tournaments placed relative to the current time, one for
// each status the client needs to display.
void DemoTournaments::makeDemo()
{
    const std::int64_t now = nowSeconds();
    const std::int64_t minute = 60;
    const std::int64_t hour = 3600;
    // Starts on a whole minute, so the countdowns read evenly.
    const std::int64_t base = (now / minute) * minute;
    const std::string info = "127.0.0.1/tournaments/";

    struct Row {
        std::int32_t id;
        const char* name;
        int status;
        std::int64_t start; // from base
        std::int64_t closeBefore; // registration closes this long before the start
        int rounds;
        int roundMinutes;
        int capacity;
        int registered;
        int ruleset;
        std::int32_t bet;
        std::int32_t fee;
        std::int32_t additional;
        int tables;
    };
    // Fields follow Row in order. start and closeBefore are in seconds, and roundMinutes is in
    // minutes. The last field is the number of bot tables; a value of 0 adds none.
    const Row rows[] = {
        // Registration closes within minutes: the countdowns move (as quickTournament).
        { 301, "Quick Start Freeroll", tournament::Open, 6 * minute, 2 * minute, 2, 10, 32, 5, Mcr, 0, 0, 2000, 2 },
        { 302, "Riichi Express", tournament::Playing, -45 * minute, 5 * minute, 3, 20, 64, 16, Japanese, 200, 20, 0,
            4 },
        { 303, "Sunday Classic", tournament::Open, 2 * 24 * hour, 5 * minute, 4, 20, 64, 12, Classic, 1000, 100, 5000,
            0 },
        // Full: a registration is refused.
        { 304, "Full House", tournament::Open, 6 * hour, 10 * minute, 2, 15, 16, 16, HongKong, 100, 10, 0, 0 },
        { 305, "Night Owl EMA", tournament::Closed, 25 * minute, 30 * minute, 3, 20, 32, 20, Ema, 5000, 100, 0, 4 },
        { 306, "Kansai Sprint", tournament::Seating, 1 * minute, 10 * minute, 2, 15, 24, 12, Kansai, 2000, 200, 0, 3 },
        // In the break after its first round.
        { 307, "Afternoon Cup", tournament::Paused, -25 * minute, 5 * minute, 3, 20, 32, 8, HongKong, 0, 0, 1000, 2 },
        { 308, "Morning Classic", tournament::Done, -3 * hour, 5 * minute, 4, 20, 64, 24, Classic, 1000, 100, 0, 0 },
        { 309, "Midweek Riichi", tournament::Aborted, -2 * hour, 5 * minute, 3, 20, 32, 8, Japanese, 300, 30, 0, 0 },
        { 310, "Holiday Special", tournament::Cancelled, -1 * hour, 5 * minute, 2, 20, 32, 3, Mcr, 500, 50, 0, 0 },
        { 311, "Weekend MCR", tournament::Open, 26 * hour, 15 * minute, 3, 20, 48, 9, Mcr, 2000, 200, 0, 0 },
    };
    // Resets tournaments, tables, client seats and played results before rebuilding, so makeDemo
    // can be called again.
    m_tournaments.clear();
    m_tables.clear();
    m_tableOwners.clear();
    m_clientSeats.clear();
    m_results.clear();
    for (const Row& r : rows) {
        DemoTournament t;
        t.id = r.id;
        t.name = r.name;
        t.status = r.status;
        t.capacity = r.capacity;
        t.maxPlayers = r.capacity;
        t.minPlayers = 4;
        t.registered = r.registered;
        t.start = base + r.start;
        t.closeRegister = t.start - r.closeBefore;
        t.rounds = r.rounds;
        t.roundSeconds = r.roundMinutes * 60;
        t.breakSeconds = 10 * 60;
        t.ruleset = r.ruleset;
        if (r.ruleset == HongKong) {
            t.minDoubles = 3;
            t.maxDoubles = 8;
        }
        t.bet = r.bet;
        t.fee = r.fee;
        t.additionalPayout = r.additional;
        t.infoUrl = info + std::to_string(r.id);
        t.shortInfoUrl = info + std::to_string(r.id) + "/short";
        t.prizes = standardPrizes();
        // The round in play by the clock; a finished tournament stays at its last.
        if (t.status == tournament::Playing || t.status == tournament::Paused || t.status == tournament::Done
            || t.status == tournament::Aborted) {
            t.currentRound = 0;
            while (t.currentRound + 1 < t.rounds && t.roundStart(t.currentRound + 1) <= now)
                ++t.currentRound;
        }
        m_tournaments.push_back(t);
        // Bot tables are added after the tournament is stored, because addTable looks up the owner
        // to decide whether to announce each table.
        addTables(t, r.tables);
    }
}

// Builds a four-seat table that has bots seated, uses the tournament's address and ruleset, and is
// tagged with MTT_ID.
DemoTable DemoTournaments::tableOf(const DemoTournament& t, std::int32_t tableId, std::int16_t bots) const
{
    DemoTable table;
    table.id = tableId;
    table.address = t.address();
    table.name = "Table " + std::to_string(table.id);
    table.seats = 4;
    table.seated = bots;
    table.bots = bots;
    table.params = paramsOf({ t.ruleset, 1, 1, 10000, NoMoney, 0, 0, {}, t.minDoubles, t.maxDoubles,
        t.ruleset == Japanese ? 25000 : -1, bots });
    // A tournament table names its tournament, which the client needs to sit or watch.
    table.params.push_back(make_int32_param("MTT_ID", t.id));
    return table;
}

void DemoTournaments::addTables(const DemoTournament& t, int count)
{
    // Bot tables get ids t.id*100 + 1 up to t.id*100 + count; for example, tournament 301 gets
    // 30101 and 30102.
    for (int i = 0; i < count; ++i)
        addTable(t.id, tableOf(t, t.id * 100 + i + 1, 4));
}

void DemoTournaments::seatClient(const DemoTournament& t)
{
    // The client is seated only if he is registered, has an id, has subscribed, and the tournament
    // has a current round.
    if (!m_clientTournaments.count(t.id) || m_clientId == 0 || !m_subscribed || t.currentRound < 0)
        return;
    // A table of its own each round, beside the tables of bots only.
    const std::int32_t tableId = t.id * 100 + 50 + t.currentRound;
    // The table for this round already exists, so repeated calls within one round neither add a
    // second table nor send a second seated packet.
    if (tournamentOfTable(tableId) != 0)
        return;
    // Recording the seat lets roundPlayed tell the client's tables apart and know which round a
    // result belongs to.
    m_clientSeats[tableId] = { t.id, t.currentRound };
    // His table-mates are players of the tournament, so its standings know them; the next
    // round seats him with the next ones of them.
    constexpr std::size_t tableMates = 3;
    std::vector<DemoPlayer> others;
    for (const styx::ranking_entry& e : playersOf(t, 0)) {
        if (e.playerId != m_clientId)
            others.push_back({ e.playerId, e.name });
    }
    DemoTable table = tableOf(t, tableId, std::int16_t(tableMates));
    for (std::size_t i = 0; i < std::min(tableMates, others.size()); ++i)
        table.botPlayers.push_back(others[(std::size_t(t.currentRound) * tableMates + i) % others.size()]);
    addTable(t.id, std::move(table));
    // Tells the client which table he has been seated at for this tournament, with 0 in the
    // packet's last field.
    push({ styx::encode(styx::tournament_seated_packet { t.id, tableId, 0 }) });
}

// Returns the client's table for the current round, or 0 if the tournament is unknown or the seat
// is gone because roundPlayed has already taken it.
std::int32_t DemoTournaments::clientTable(std::int32_t tournamentId) const
{
    const DemoTournament* t = find(tournamentId);
    if (!t)
        return 0;
    const std::int32_t tableId = t->id * 100 + 50 + t->currentRound;
    const auto it = m_clientSeats.find(tableId);
    return it != m_clientSeats.end() && it->second.tournamentId == tournamentId ? tableId : 0;
}

void DemoTournaments::roundPlayed(std::int32_t tableId, const std::vector<SeatResult>& seats)
{
    const auto seat = m_clientSeats.find(tableId);
    // The seat is erased before anything else, so a second report for the same table is ignored,
    // and so are reports for tables that are not the client's.
    if (seat == m_clientSeats.end())
        return;
    const ClientSeat played = seat->second;
    m_clientSeats.erase(seat);
    const std::int32_t id = played.tournamentId;
    const DemoTournament* t = find(id);
    if (!t)
        return;
    // Places by final score.
    std::vector<SeatResult> byScore = seats;
    // Stable sorting keeps seat order among equal scores. For example, scores 300, 100, 300 and 50
    // give places 0, 2, 1 and 3.
    std::stable_sort(
        byScore.begin(), byScore.end(), [](const SeatResult& a, const SeatResult& b) { return a.score > b.score; });
    styx::end_of_tournament_round round;
    // A game that outlasts its round still has its results; the clock may have ended the
    // tournament meanwhile.
    round.lastRound = played.round + 1 >= t->rounds || !t->running() ? 1 : 0;
    round.tableId = tableId;
    for (const SeatResult& s : seats) {
        const auto at = std::find_if(
            byScore.begin(), byScore.end(), [&s](const SeatResult& p) { return p.playerId == s.playerId; });
        // Places past the fourth are clamped to the last entry, so they earn 0 points. With the
        // scores above, the seats get 8, 2, 4 and 0 table points and 3, 1, 2 and 0 competition
        // points.
        const std::size_t place = std::min(std::size_t(at - byScore.begin()), placePoints.size() - 1);
        round.scores.push_back({ s.playerId, s.score, placePoints[place] });
        // Results add up per tournament and per player. The rounds set records which rounds were
        // played at the client's tables, which rankingsOf needs in order to add generated points
        // for the other rounds.
        PlayedResult& result = m_results[id][s.playerId];
        result.name = s.playerId == m_clientId ? m_clientName : s.name;
        result.tablePoints += placePoints[place];
        result.competitionPoints += std::int32_t(placePoints.size() - 1 - place);
        result.rounds.insert(played.round);
    }
    push({ mttFrame(id, styx::encode(round)) });
    if (round.lastRound) {
        // Marking the tournament Done pushes its update frames and removes its tables, and it lets
        // rankingsOf work out payouts.
        if (t->running())
            setStatus(id, tournament::Done);
        if (const DemoTournament* done = find(id)) {
            for (const styx::ranking_entry& e : rankingsOf(*done)) {
                if (e.playerId == m_clientId && e.payout > 0 && m_pay)
                    m_pay(-e.payout);
            }
        }
    }
    // Every reported round ends with a fresh ranking list, including the final one with payouts.
    if (const DemoTournament* now = find(id))
        push({ rankingListFrame(id, rankingsOf(*now)) });
}

// Builds a new open freeroll like row 301: registration closes 120 s before the start, with two
// 10-minute rounds and a 10-minute break. The caller must add() it.
DemoTournament DemoTournaments::quickTournament(std::int32_t id, const std::string& name, std::int64_t start) const
{
    DemoTournament t;
    t.id = id;
    t.name = name;
    t.status = tournament::Open;
    t.capacity = 32;
    t.maxPlayers = 32;
    t.registered = 3;
    t.start = start;
    t.closeRegister = start - 120;
    t.rounds = 2;
    t.roundSeconds = 600;
    t.breakSeconds = 600;
    t.ruleset = Mcr;
    t.additionalPayout = 2000;
    t.infoUrl = "127.0.0.1/tournaments/" + std::to_string(id);
    t.prizes = standardPrizes();
    return t;
}

void DemoTournaments::startChanges(int intervalMs)
{
    // A zero or negative interval stops the automatic changes.
    if (intervalMs > 0)
        m_timer.start(intervalMs);
    else
        m_timer.stop();
}

void DemoTournaments::followClock()
{
    const std::int64_t now = nowSeconds();
    // Loops over a copy so that each t still holds the state from before the change, which the
    // seating check below compares against.
    for (const DemoTournament& t : std::vector<DemoTournament>(m_tournaments)) {
        // The steps fall through within one call, so a tournament whose whole schedule the clock
        // has passed goes from Open through Closed and Seating to Playing. Seating begins 60 s
        // before the start.
        change(t.id, [now](DemoTournament& c) {
            if (c.status == tournament::Open && now >= c.closeRegister)
                c.status = tournament::Closed;
            if (c.status == tournament::Closed && now >= c.start - 60)
                c.status = tournament::Seating;
            if (c.status == tournament::Seating && now >= c.start) {
                c.status = tournament::Playing;
                c.currentRound = 0;
            }
            // A round over, the tournament pauses at it until the next one begins; the last
            // one ends it. The clock may have passed several of these since the last look.
            while (c.status == tournament::Playing || c.status == tournament::Paused) {
                if (c.status == tournament::Playing) {
                    if (now < c.roundEnd(c.currentRound))
                        break;
                    c.status = c.currentRound + 1 < c.rounds ? tournament::Paused : tournament::Done;
                } else {
                    if (c.currentRound + 1 >= c.rounds || now < c.roundStart(c.currentRound + 1))
                        break;
                    c.status = tournament::Playing;
                    ++c.currentRound;
                }
            }
        });
        // Each round seats the players anew.
        const DemoTournament* after = find(t.id);
        // The client is seated when the tournament has just begun playing or has moved to a new
        // round.
        if (after && after->status == tournament::Playing
            && (t.status != tournament::Playing || t.currentRound != after->currentRound))
            seatClient(*after);
    }
}

void DemoTournaments::step()
{
    followClock();
    // The demo keeps a countdown going: a new quick tournament when no registration closes soon.
    const std::int64_t now = nowSeconds();
    // An Open tournament whose registration closes within 600 s counts as closing soon. Without
    // one, a new quick tournament is added, so the lobby always has a close countdown.
    const bool closingSoon = std::any_of(m_tournaments.begin(), m_tournaments.end(),
        [now](const DemoTournament& t) { return t.status == tournament::Open && t.closeRegister - now <= 600; });
    // An empty list, for example before makeDemo, adds nothing.
    if (!closingSoon && !m_tournaments.empty()) {
        // Skips ids that are already in use, including ids of tournaments added from outside.
        while (find(m_nextQuickId))
            ++m_nextQuickId;
        const std::int32_t id = m_nextQuickId++;
        const DemoTournament quick
            = quickTournament(id, "Quick Start Freeroll " + std::to_string(id), (now / 60 + 6) * 60);
        add(quick);
        addTables(quick, 2);
    }
    // One open tournament that is not full gains a player, or now and then loses one.
    std::vector<std::int32_t> open;
    for (const DemoTournament& t : m_tournaments) {
        if (t.status == tournament::Open && t.registered < t.capacity)
            open.push_back(t.id);
    }
    if (open.empty())
        return;
    // One tournament is chosen at random, and one time in three a player leaves it.
    const std::int32_t id = open[std::size_t(m_random() % open.size())];
    const bool leaves = m_random() % 3 == 0;
    const int own = m_clientTournaments.count(id) ? 1 : 0;
    change(id, [&](DemoTournament& t) {
        // The last seat stays free, so that the demo keeps one full tournament only.
        if (leaves && t.registered > own)
            --t.registered;
        else if (!leaves && t.registered + 1 < t.capacity)
            ++t.registered;
    });
}

void DemoTournaments::setClient(std::int32_t playerId, const std::string& name)
{
    m_clientId = playerId;
    m_clientName = name;
}

// Pushes the ids of all tournaments the client is registered in, unlike subscribe, which returns
// the same frame instead of pushing it.
void DemoTournaments::notifyRegistered()
{
    push({ notifyRegisteredFrame(std::vector<std::int32_t>(m_clientTournaments.begin(), m_clientTournaments.end())) });
}

// Linear search by id; returns null when the id is unknown.
const DemoTournament* DemoTournaments::find(std::int32_t id) const
{
    const auto it = std::find_if(
        m_tournaments.begin(), m_tournaments.end(), [id](const DemoTournament& t) { return t.id == id; });
    return it == m_tournaments.end() ? nullptr : &*it;
}

DemoTournament* DemoTournaments::findMutable(std::int32_t id)
{
    return const_cast<DemoTournament*>(find(id));
}

void DemoTournaments::add(DemoTournament tournament)
{
    // An existing id is replaced, and only the difference is pushed, as with change().
    if (DemoTournament* held = findMutable(tournament.id)) {
        const DemoTournament before = *held;
        *held = std::move(tournament);
        push(changesOf(before, *held));
        return;
    }
    m_tournaments.push_back(std::move(tournament));
    // A new tournament is announced with a full snapshot, but only to a client that has
    // subscribed.
    if (m_subscribed)
        push({ styx::encode(styx::tournament_snapshot_packet { m_tournaments.back().snapshot() }) });
}

bool DemoTournaments::remove(std::int32_t id)
{
    const auto it = std::find_if(
        m_tournaments.begin(), m_tournaments.end(), [id](const DemoTournament& t) { return t.id == id; });
    if (it == m_tournaments.end())
        return false;
    // Its tables go first, as they would when it ends.
    std::vector<message_t> frames;
    for (std::size_t i = 0; i < m_tables.size(); ++i) {
        // Removal frames are collected before the erase because they depend on running(). Only
        // tables of a running tournament were ever listed, so only those are taken away.
        if (m_tableOwners[i] == id && it->running() && m_visible && m_visible(m_tables[i]))
            frames.push_back(styx::encode(styx::table_removed_packet { m_tables[i].id }));
    }
    m_tournaments.erase(it);
    // Erases from the back so the indices still to be visited keep pointing at the same entries in
    // both parallel vectors.
    for (std::size_t i = m_tables.size(); i-- > 0;) {
        if (m_tableOwners[i] == id) {
            m_tables.erase(m_tables.begin() + std::ptrdiff_t(i));
            m_tableOwners.erase(m_tableOwners.begin() + std::ptrdiff_t(i));
        }
    }
    m_clientTournaments.erase(id);
    if (m_subscribed)
        frames.push_back(tournamentRemovedFrame(id));
    // All frames go out together after the state is consistent: tables first, then the tournament.
    push(frames);
    return true;
}

// Snapshots the tournament, applies the edit, and pushes whatever changesOf finds. It returns
// false and does nothing when the id is unknown.
bool DemoTournaments::change(std::int32_t id, const std::function<void(DemoTournament&)>& edit)
{
    DemoTournament* t = findMutable(id);
    if (!t)
        return false;
    const DemoTournament before = *t;
    edit(*t);
    push(changesOf(before, *t));
    return true;
}

bool DemoTournaments::setStatus(std::int32_t id, int status)
{
    return change(id, [status](DemoTournament& t) { t.status = status; });
}

bool DemoTournaments::setRegistered(std::int32_t id, int registered)
{
    return change(id, [registered](DemoTournament& t) { t.registered = registered; });
}

bool DemoTournaments::setCurrentRound(std::int32_t id, int round)
{
    return change(id, [round](DemoTournament& t) { t.currentRound = round; });
}

// Sets fixed rankings without pushing anything; clients see them at their next ranking request.
// std::nullopt returns the tournament to generated rankings.
bool DemoTournaments::setRankings(std::int32_t id, std::optional<std::vector<styx::ranking_entry>> rankings)
{
    DemoTournament* t = findMutable(id);
    if (t)
        t->rankings = std::move(rankings);
    return t != nullptr;
}

bool DemoTournaments::setPrizes(std::int32_t id, std::vector<styx::keyed_value_table> groups)
{
    DemoTournament* t = findMutable(id);
    if (t)
        t->prizes = std::move(groups);
    return t != nullptr;
}

bool DemoTournaments::setRequirements(std::int32_t id, std::vector<std::uint8_t> requirements)
{
    DemoTournament* t = findMutable(id);
    if (t)
        t->requirements = std::move(requirements);
    return t != nullptr;
}

// A fixed answer replaces every check in answerRegister. If it is RegisterOk, the client is
// registered without being charged.
bool DemoTournaments::setRegisterAnswer(std::int32_t id, std::optional<std::uint8_t> status)
{
    DemoTournament* t = findMutable(id);
    if (t)
        t->registerAnswer = status;
    return t != nullptr;
}

bool DemoTournaments::setUnregisterAnswer(std::int32_t id, std::optional<std::uint8_t> status)
{
    DemoTournament* t = findMutable(id);
    if (t)
        t->unregisterAnswer = status;
    return t != nullptr;
}

// Drops the client's registration and tells him why, without changing the tournament's counts.
void DemoTournaments::discard(std::int32_t id, std::uint8_t reason)
{
    m_clientTournaments.erase(id);
    push({ discardedFrame(id, reason) });
}

std::vector<styx::ranking_entry> DemoTournaments::rankingsOf(const DemoTournament& t) const
{
    // Fixed rankings from setRankings replace the whole calculation, payouts included.
    if (t.rankings)
        return *t.rankings;
    // Rounds played so far decide the points; before the start every player has none.
    int roundsPlayed = 0;
    switch (t.status) {
    case tournament::Playing:
        // While a round is being played it is not yet counted: round 1 in play gives 1 round
        // played.
        roundsPlayed = std::max(t.currentRound, 0);
        break;
    case tournament::Paused:
        // In a break the round just played counts.
        roundsPlayed = std::max(t.currentRound + 1, 0);
        break;
    case tournament::Done:
    case tournament::Aborted:
        // A finished tournament counts at least one round, even if currentRound was never set.
        roundsPlayed = std::max(t.currentRound + 1, 1);
        break;
    default:
        break;
    }
    const int n = std::clamp(t.registered, 0, 1000);
    std::vector<styx::ranking_entry> list;
    list.reserve(std::size_t(n));
    // Shared empty map for tournaments without played results, so results can always be a
    // reference.
    static const std::map<std::int32_t, PlayedResult> none;
    const auto played = m_results.find(t.id);
    const std::map<std::int32_t, PlayedResult>& results = played == m_results.end() ? none : played->second;
    // The players of the client's tables rank by what they won there, and by the generated
    // points of the rounds they played elsewhere.
    std::vector<styx::ranking_entry> fromHisTables;
    std::set<std::int32_t> listed;
    for (const styx::ranking_entry& e : playersOf(t, roundsPlayed)) {
        const auto own = results.find(e.playerId);
        if (own == results.end()) {
            list.push_back(e);
            continue;
        }
        listed.insert(e.playerId);
        int elsewhere = 0;
        // elsewhere counts the rounds this player did not play at the client's tables.
        for (int round = 0; round < roundsPlayed; ++round)
            elsewhere += own->second.rounds.count(round) ? 0 : 1;
        const PlayedResult& won = own->second;
        styx::ranking_entry mixed { e.playerId, won.name, won.tablePoints, won.competitionPoints, 0, 0 };
        if (roundsPlayed > 0) {
            // Adds the average generated points per round for each round played elsewhere. For
            // example, 16 generated points over 2 rounds, plus 8 won at one of the client's
            // tables, gives 8 + 16/2*1 = 16.
            mixed.tablePoints += e.tablePoints / roundsPlayed * elsewhere;
            mixed.competitionPoints += e.competitionPoints / roundsPlayed * elsewhere;
        }
        fromHisTables.push_back(mixed);
    }
    // Players who have results but are missing from the generated list, for example table mates
    // from an earlier, larger list, are still ranked.
    for (const auto& [playerId, won] : results) {
        if (!listed.count(playerId))
            fromHisTables.push_back({ playerId, won.name, won.tablePoints, won.competitionPoints, 0, 0 });
    }
    for (const styx::ranking_entry& e : fromHisTables) {
        // Inserts before the first entry with fewer table points, so the list stays in descending
        // order and a tie is placed after the entries already there.
        const auto below = std::find_if(list.begin(), list.end(),
            [&e](const styx::ranking_entry& other) { return other.tablePoints < e.tablePoints; });
        list.insert(below, e);
    }
    if (t.status == tournament::Done) {
        // Players on equal points share a rank, and split the prizes of its places.
        for (std::size_t first = 0; first < list.size();) {
            std::size_t end = first + 1;
            while (end < list.size() && list[end].tablePoints == list[first].tablePoints
                && list[end].competitionPoints == list[first].competitionPoints)
                ++end;
            std::int64_t shares = 0;
            for (std::size_t k = first; k < end; ++k)
                shares += potShareOf(t.prizes, n, int(k) + 1);
            for (std::size_t k = first; k < end; ++k)
                list[k].payout = shares * t.pot() / 1000000 / std::int64_t(end - first);
            first = end;
        }
    }
    return list;
}

std::vector<styx::ranking_entry> DemoTournaments::playersOf(const DemoTournament& t, int roundsPlayed) const
{
    const int n = std::clamp(t.registered, 0, 1000);
    // The client sits in the middle of the list of a tournament he is registered in.
    const int clientIndex = m_clientTournaments.count(t.id) && m_clientId != 0 ? n / 2 : -1;
    std::vector<styx::ranking_entry> players;
    players.reserve(std::size_t(n));
    for (int k = 0; k < n; ++k) {
        players.push_back(generatedRanking(t.id, k, n, roundsPlayed));
        if (k == clientIndex) {
            players.back().playerId = m_clientId;
            players.back().name = m_clientName;
        }
    }
    return players;
}

void DemoTournaments::addTable(std::int32_t tournamentId, DemoTable table)
{
    m_tables.push_back(std::move(table));
    m_tableOwners.push_back(tournamentId);
    // The callback hears of every table, while the lobby is only told about tables of running
    // tournaments that m_visible accepts.
    if (m_tableAdded)
        m_tableAdded(m_tables.back());
    const DemoTournament* owner = find(tournamentId);
    if (owner && owner->running() && m_visible && m_visible(m_tables.back()))
        push({ styx::encode(styx::table_snapshot_list_packet { { snapshotOf(m_tables.back()) } }) });
}

// A table counts as under path when its address equals path or continues it after a '/': "a/b"
// matches "a/b" and "a/b/c" but not "a/bc". Only tables of running tournaments are returned.
std::vector<const DemoTable*> DemoTournaments::tablesUnder(const std::string& path) const
{
    std::vector<const DemoTable*> out;
    for (std::size_t i = 0; i < m_tables.size(); ++i) {
        const DemoTournament* owner = find(m_tableOwners[i]);
        const std::string& a = m_tables[i].address;
        const bool under
            = a == path || (a.size() > path.size() && a.compare(0, path.size(), path) == 0 && a[path.size()] == '/');
        if (owner && owner->running() && under)
            out.push_back(&m_tables[i]);
    }
    return out;
}

// Returns the owning tournament's id, or 0 when no table has that id; seatClient uses 0 to mean
// the table can still be created.
std::int32_t DemoTournaments::tournamentOfTable(std::int32_t tableId) const
{
    for (std::size_t i = 0; i < m_tables.size(); ++i) {
        if (m_tables[i].id == tableId)
            return m_tableOwners[i];
    }
    return 0;
}

// Returns the frames without pushing them, so answerRegister and answerUnregister can put them
// after their answer.
std::vector<message_t> DemoTournaments::changesOf(const DemoTournament& before, const DemoTournament& after) const
{
    std::vector<message_t> frames;
    if (m_subscribed) {
        const styx::param_list old = before.params();
        styx::param_list changed;
        for (const styx::param_entry& p : after.params()) {
            const styx::param_entry* was = paramNamed(old, p.name);
            // A parameter counts as changed when it is new or its type or value differs.
            // Parameters missing from the new list are sent by name as removed, for example a
            // dropped INFO_URL.
            if (!was || was->type != p.type || !(was->value == p.value))
                changed.push_back(p);
        }
        std::vector<std::string> removed;
        const styx::param_list now = after.params();
        for (const styx::param_entry& p : old) {
            if (!paramNamed(now, p.name))
                removed.push_back(p.name);
        }
        if (!changed.empty() || !removed.empty())
            frames.push_back(tournamentUpdateFrame(after.id, changed, removed));
    }
    // Tables are listed while their tournament runs: they come with seating and go at the end.
    if (before.running() != after.running() && m_visible) {
        styx::table_snapshot_list_packet opened;
        for (std::size_t i = 0; i < m_tables.size(); ++i) {
            if (m_tableOwners[i] != after.id || !m_visible(m_tables[i]))
                continue;
            if (after.running())
                opened.entries.push_back(snapshotOf(m_tables[i]));
            else
                frames.push_back(styx::encode(styx::table_removed_packet { m_tables[i].id }));
        }
        if (!opened.entries.empty())
            frames.push_back(styx::encode(opened));
    }
    return frames;
}

void DemoTournaments::push(const std::vector<message_t>& frames)
{
    // Without a push callback, frames are dropped.
    if (!m_push)
        return;
    for (const message_t& f : frames)
        m_push(f);
}

// Returns the initial frames instead of pushing them, and sets m_subscribed so that later edits
// push updates. The notice goes before or after the snapshot list depending on m_notice, and any
// other setting leaves it out.
std::vector<message_t> DemoTournaments::subscribe()
{
    m_subscribed = true;
    const message_t notice
        = notifyRegisteredFrame(std::vector<std::int32_t>(m_clientTournaments.begin(), m_clientTournaments.end()));
    std::vector<message_t> frames;
    if (m_notice == Notice::BeforeSnapshots)
        frames.push_back(notice);
    styx::tournament_snapshot_list_packet list;
    for (const DemoTournament& t : m_tournaments)
        list.entries.push_back(t.snapshot());
    frames.push_back(styx::encode(list));
    if (m_notice == Notice::AfterSnapshots)
        frames.push_back(notice);
    return frames;
}

std::vector<message_t> DemoTournaments::answer(const message_t& received)
{
    // Empty and unknown messages get no reply. The first byte selects the packet class.
    if (received.empty())
        return {};
    switch (received.front()) {
    case styx::tournament_register_packet::class_id:
        return answerRegister(styx::decode<styx::tournament_register_packet>(received).tournamentId);
    case styx::tournament_unregister_packet::class_id:
        return answerUnregister(styx::decode<styx::tournament_unregister_packet>(received).tournamentId);
    case styx::mtt_envelope::class_id: {
        const auto envelope = styx::decode<styx::mtt_envelope>(received);
        return answerMtt(envelope.tournamentId, open_inner_message(envelope.inner));
    }
    default:
        return {};
    }
}

std::vector<message_t> DemoTournaments::answerRegister(std::int32_t id)
{
    DemoTournament* t = findMutable(id);
    // The checks run in order and the first match decides: fixed answer, requirements, already
    // registered, running, not open, full, then payment. The client is charged only after every
    // other check has passed.
    std::uint8_t status = RegisterOk;
    if (!t)
        status = RegisterFailed;
    else if (t->registerAnswer)
        status = *t->registerAnswer;
    else if (!t->requirements.empty())
        status = RegisterDenied;
    else if (m_clientTournaments.count(id))
        status = RegisterAlready;
    else if (t->running())
        status = RegisterRunning;
    else if (t->status != tournament::Open)
        status = RegisterFailed;
    else if (t->registered >= t->capacity)
        status = RegisterFull;
    else if (t->cost() > 0 && m_pay && !m_pay(t->cost()))
        status = RegisterNoFunds;
    std::vector<message_t> frames { registerAnswerFrame(id, status) };
    // The count goes up only for a real new registration. A fixed RegisterOk for a client who is
    // already registered sends the answer alone.
    if (status != RegisterOk || !t || m_clientTournaments.count(id))
        return frames;
    m_clientTournaments.insert(id);
    const DemoTournament before = *t;
    ++t->registered;
    // Update frames follow the answer, so the client sees the result of his request first.
    for (message_t& f : changesOf(before, *t))
        frames.push_back(std::move(f));
    return frames;
}

std::vector<message_t> DemoTournaments::answerUnregister(std::int32_t id)
{
    DemoTournament* t = findMutable(id);
    std::uint8_t status = RegisterOk;
    if (!t)
        status = RegisterFailed;
    else if (t->unregisterAnswer)
        status = *t->unregisterAnswer;
    else if (!m_clientTournaments.count(id))
        status = RegisterFailed;
    else if (t->running())
        status = RegisterRunning;
    else if (t->status != tournament::Open)
        status = RegisterFailed;
    std::vector<message_t> frames { unregisterAnswerFrame(id, status) };
    if (status != RegisterOk || !t || !m_clientTournaments.count(id))
        return frames;
    m_clientTournaments.erase(id);
    // Refunds the cost as a negative charge, matching the charge made at registration.
    if (m_pay && t->cost() > 0)
        m_pay(-std::int64_t(t->cost()));
    const DemoTournament before = *t;
    // The count never drops below zero.
    t->registered = std::max(t->registered - 1, 0);
    for (message_t& f : changesOf(before, *t))
        frames.push_back(std::move(f));
    return frames;
}

std::vector<message_t> DemoTournaments::answerMtt(std::int32_t id, const message_t& inner)
{
    const DemoTournament* t = find(id);
    // An empty inner message selects class 0, which matches no case and gets no reply.
    switch (inner.empty() ? 0 : inner.front()) {
    case styx::ranking_list_request::class_id:
        // Every request is answered; an unknown tournament has nobody in it.
        return { rankingListFrame(id, t ? rankingsOf(*t) : std::vector<styx::ranking_entry> {}) };
    case styx::prize_configuration_request::class_id:
        return { prizeConfigurationFrame(id, t ? t->prizes : std::vector<styx::keyed_value_table> {}) };
    case styx::extended_register_request::class_id:
        return { extendedAnswerFrame(id, t ? t->requirements : std::vector<std::uint8_t> {}) };
    case styx::leave_tournament_request::class_id: {
        // 1 not registered, 2 finished, 3 registration still open.
        std::uint8_t status = 0;
        if (!t || !m_clientTournaments.count(id))
            status = 1;
        else if (t->status == tournament::Done || t->status == tournament::Cancelled
            || t->status == tournament::Aborted)
            status = 2;
        else if (t->status == tournament::Open)
            status = 3;
        // Status 0, meaning the tournament is under way, is the only case that drops the client's
        // registration.
        if (status == 0)
            m_clientTournaments.erase(id);
        return { leaveAnswerFrame(id, status) };
    }
    default:
        return {};
    }
}

}
