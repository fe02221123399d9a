#include "fakeserver/TableSession.h"

#include "fakeserver/GamePackets.h"
#include "fakeserver/engine/TableEngine.h"

#include "server/TablePackets.h"
#include "server/Tags.h"
#include "server/WireRecords.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace fakeserver {

namespace {

// SETTLEMENT codes (as in LargeLobby.h, whose ruleset names would hide the domain's here).
constexpr int settlementFeeding = 0;
constexpr int settlementPlaceBonus = 2;
constexpr int settlementNoMoney = 3;

// The place bonuses of "[3000,1000,-1000,-3000]", first place first.
std::vector<std::int64_t> placeBonuses(const styx::param_list& params)
{
    std::vector<std::int64_t> bonuses;
    for (const styx::param_entry& p : params) {
        if (p.name != "BONUS_TABLE")
            continue;
        const styx::param_value v = styx::decode_param_value(p);
        const auto* text = std::get_if<std::string>(&v);
        if (!text)
            continue;
        std::string number;
        for (char c : *text + ",") {
            if (c == '-' || (c >= '0' && c <= '9')) {
                number += c;
            } else if (!number.empty()) {
                bonuses.push_back(std::stoll(number));
                number.clear();
            }
        }
    }
    return bonuses;
}

// Bots' names; a table's bots take them in turn, starting at a place of the table's own.
constexpr std::array botNames { "Aiko", "Bruno", "Chen", "Dalia", "Emeka", "Fumiko", "Goran", "Hana", "Ivo", "Jia",
    "Kenji", "Lena", "Mateo", "Nadia", "Oskar", "Priya" };

// Join refusals as the server codes them.
constexpr std::int32_t joinError = 1;
constexpr std::int32_t joinTableFull = 2;
constexpr std::int32_t joinTableInPlay = 3;

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The engine action of a game request; none for requests that are not moves.
std::optional<mjengine::Action> actionOf(const styx::any_t& packet)
{
    using mjengine::ActionKind;
    if (packet.get_if<styx::ready>())
        return mjengine::Action { ActionKind::Ready, {} };
    if (const auto* p = packet.get_if<styx::discard>())
        return mjengine::Action { ActionKind::Discard, p->t };
    if (const auto* p = packet.get_if<styx::riichi>())
        return mjengine::Action { ActionKind::Riichi, p->t };
    if (const auto* p = packet.get_if<styx::chow>())
        return mjengine::Action { ActionKind::Chow, p->t };
    if (const auto* p = packet.get_if<styx::pong>())
        return mjengine::Action { ActionKind::Pong, p->t };
    if (const auto* p = packet.get_if<styx::kong>())
        return mjengine::Action { ActionKind::Kong, p->t };
    if (const auto* p = packet.get_if<styx::pong_to_kong>())
        return mjengine::Action { ActionKind::PongToKong, p->t };
    if (const auto* p = packet.get_if<styx::bonus>())
        return mjengine::Action { ActionKind::Bonus, p->t };
    if (packet.get_if<styx::mahjong>())
        return mjengine::Action { ActionKind::Mahjong, {} };
    if (packet.get_if<styx::pass>())
        return mjengine::Action { ActionKind::Pass, {} };
    if (packet.get_if<styx::reactivate>())
        return mjengine::Action { ActionKind::Reactivate, {} };
    return std::nullopt;
}

// The name the lobby lists the table under, in English.
std::string displayName(const DemoTable& table)
{
    std::string name = table.englishName.empty() ? table.name : table.englishName;
    const std::string placeholder = "{tableId}";
    if (const auto at = name.find(placeholder); at != std::string::npos)
        name.replace(at, placeholder.size(), std::to_string(table.id));
    return name;
}

bool inHand(mjengine::Phase phase)
{
    return phase == mjengine::Phase::Turn || phase == mjengine::Phase::ClaimWindow
        || phase == mjengine::Phase::RobWindow;
}

}

TableSession::TableSession(const DemoTable& table, const TableSessionOptions& options, QObject* parent)
    : QObject(parent)
    , m_tableId(table.id)
    , m_tableName(displayName(table))
    , m_ruleset(intParam(table.params, "RULESET").value_or(0))
    , m_speedMs(intParam(table.params, "SPEED").value_or(15000))
    , m_gameType(intParam(table.params, "GAME_TYPE").value_or(0))
    , m_windRounds(std::max(1, intParam(table.params, "WIND_ROUNDS").value_or(1)))
    , m_bet(intParam(table.params, "BET").value_or(0))
    , m_fee(intParam(table.params, "FEE").value_or(0))
    , m_settlement(intParam(table.params, "SETTLEMENT").value_or(settlementNoMoney))
    , m_placeBonus(placeBonuses(table.params))
    , m_options(options)
    , m_seats(std::size_t(std::max<std::int16_t>(table.seats, 1)))
    , m_nextBotId(100000 + table.id * 10)
    , m_botNames(int(table.id % std::int32_t(botNames.size())))
{
    // The bots the lobby lists sit at the first seats and stay.
    for (int i = 0; i < std::min<int>(table.seated, int(m_seats.size())); ++i) {
        Seat& s = m_seats[std::size_t(i)];
        if (std::size_t(i) < table.botPlayers.size()) {
            s.playerId = table.botPlayers[std::size_t(i)].playerId;
            s.name = table.botPlayers[std::size_t(i)].name;
        } else {
            s.playerId = m_nextBotId++;
            s.name = botNames[std::size_t(m_botNames++) % botNames.size()];
        }
        s.bot = true;
    }
    m_fillTimer.setSingleShot(true);
    m_clock.setSingleShot(true);
    connect(&m_fillTimer, &QTimer::timeout, this, &TableSession::fillNextSeat);
    connect(&m_clock, &QTimer::timeout, this, &TableSession::tick);
}

TableSession::~TableSession() = default;

std::int16_t TableSession::seatedCount() const
{
    return std::int16_t(std::count_if(m_seats.begin(), m_seats.end(), [](const Seat& s) { return s.playerId != 0; }));
}

std::vector<std::int32_t> TableSession::botIds() const
{
    std::vector<std::int32_t> ids;
    for (const Seat& s : m_seats) {
        if (s.bot && s.playerId != 0)
            ids.push_back(s.playerId);
    }
    return ids;
}

std::string TableSession::playerName(std::int32_t playerId) const
{
    for (const Seat& s : m_seats) {
        if (s.playerId == playerId && playerId != 0)
            return s.name;
    }
    return {};
}

void TableSession::announceSeats()
{
    if (m_seatsChanged)
        m_seatsChanged(m_tableId, seatedCount());
}

int TableSession::timeoutMs() const
{
    return m_options.actionTimeoutMs >= 0 ? m_options.actionTimeoutMs : std::max(m_speedMs, 1000);
}

void TableSession::ensureEngine()
{
    if (m_engine)
        return;
    mjengine::EngineConfig config;
    config.tableId = m_tableId;
    config.ruleset = rulesetFromInt(m_ruleset).value_or(::Ruleset::JapaneseRiichi);
    config.gameType = m_singleHand ? 0 : m_gameType;
    config.windRounds = m_windRounds;
    config.handsPerGame = m_options.handsPerGame;
    // Each game of each table deals its own walls, the same ones for the same seed.
    config.seed = std::uint64_t(m_options.seed) * 1000003u + std::uint64_t(m_tableId) * 7919u + m_games++;
    m_overReported = false;
    m_feedsReported = 0;
    for (const Seat& s : m_seats)
        config.seats.push_back({ s.playerId, s.name, s.bot });
    // Bots wait at least a millisecond, so that one step of the clock is one move.
    config.botDelayMs = std::max(1, m_options.botDelayMs);
    config.turnTimeMs = timeoutMs();
    config.claimTimeMs = timeoutMs();
    config.readyTimeMs = timeoutMs();
    m_engine = std::make_unique<mjengine::TableEngine>(std::move(config));
}

void TableSession::dropEngineIfIdle()
{
    if (hasAudience())
        return;
    // Nobody looks: the table rests until the next watch or join begins a new game.
    m_clock.stop();
    m_fillTimer.stop();
    m_engine.reset();
}

std::vector<message_t> TableSession::framesOf(const std::vector<mjengine::EngineEvent>& events) const
{
    std::vector<message_t> frames;
    if (!hasAudience())
        return frames;
    for (const mjengine::EngineEvent& e : events) {
        if (!e.to.reaches(viewerSeat()))
            continue;
        const std::int32_t to = e.to.kind == mjengine::Audience::Seat ? m_userId : -1;
        frames.push_back(gamePacket(m_tableId, e.packet, to));
        // After a game's last hand the player chooses between another game and leaving,
        // as between hands; the table waits for him as it does at a seat offer.
        const auto* end = e.packet.get_if<styx::hand_end>();
        if (end && end->gameOver && m_userSeat >= 0 && !isTournamentTable()) {
            const qint64 t = now();
            frames.push_back(gamePacket(m_tableId, styx::are_you_ready { t, t + timeoutMs() }, m_userId));
        }
    }
    return frames;
}

void TableSession::sendEvents(const std::vector<mjengine::EngineEvent>& events)
{
    if (!m_push)
        return;
    for (const message_t& f : framesOf(events))
        m_push(f);
    noteHandsPlayed(events);
    noteGameOver();
}

std::int64_t TableSession::feedingPenalty() const
{
    if (m_settlement != settlementFeeding)
        return 0;
    // Half a stake for each player beyond the winner and the feeder.
    const std::int64_t others = std::max<std::int64_t>(std::int64_t(m_seats.size()) - 2, 0);
    return others * std::max(m_bet, 0) / 2;
}

std::int64_t TableSession::reserve() const
{
    if (isTournamentTable() || m_settlement == settlementNoMoney || m_bet <= 0)
        return 0;
    std::int64_t penalties = feedingPenalty();
    if (m_settlement == settlementPlaceBonus && m_placeBonus.size() > 1) {
        // The worst place pays its bonus on top of the stake.
        const std::int64_t worst = *std::min_element(m_placeBonus.begin() + 1, m_placeBonus.end());
        penalties += std::max<std::int64_t>(-worst, 0);
    }
    return fee() + std::int64_t(m_bet) + penalties;
}

bool TableSession::holdReserve()
{
    if (reserve() == 0 || !m_money)
        return true;
    if (!m_money(-reserve(), reserve()))
        return false;
    m_reserveHeld = true;
    return true;
}

void TableSession::releaseReserve(bool played, std::int64_t result)
{
    if (!m_reserveHeld || !m_money)
        return;
    m_reserveHeld = false;
    const std::int64_t kept = played ? fee() : 0;
    m_money(reserve() - kept + std::max(result, -(reserve() - fee())), -reserve());
}

void TableSession::noteHandsPlayed(const std::vector<mjengine::EngineEvent>& events)
{
    if (!m_engine || m_userSeat < 0 || !m_handPlayed)
        return;
    for (const mjengine::EngineEvent& e : events) {
        const auto* end = e.packet.get_if<styx::hand_end>();
        if (!end)
            continue;
        const auto own = std::find_if(end->results.begin(), end->results.end(),
            [this](const styx::hand_result& r) { return r.playerId == m_userId; });
        if (own == end->results.end())
            continue;
        // Wire end types 0 to 2 are wins: self-drawn, on a discard, robbing a kong.
        const bool won = end->endType <= 2;
        const std::int32_t feeds = m_engine->truth().seats.at(std::size_t(m_userSeat)).feeds;
        PlayedHand hand { m_tableId, m_tableName, m_ruleset, PlayedHand::Lost, own->settlement };
        if (!won)
            hand.outcome = PlayedHand::Washout;
        else if (own->scoreType == 2)
            hand.outcome = PlayedHand::Won;
        else if (feeds > m_feedsReported)
            hand.outcome = PlayedHand::Fed;
        m_feedsReported = feeds;
        m_handPlayed(hand);
    }
}

void TableSession::noteGameOver()
{
    if (!m_engine || !m_engine->isGameOver() || m_userSeat < 0 || m_overReported)
        return;
    m_overReported = true;
    std::vector<FinalScore> scores;
    const mjengine::EngineTruth truth = m_engine->truth();
    for (const mjengine::SeatTruth& s : truth.seats)
        scores.push_back({ s.playerId, s.name, s.score });
    const std::int32_t feeds = truth.seats.at(std::size_t(m_userSeat)).feeds;
    // After the frames of the last hand, which an answer may still be carrying.
    QTimer::singleShot(0, this, [this, scores, feeds] { gameOverForClient(scores, feeds); });
}

void TableSession::gameOverForClient(const std::vector<FinalScore>& scores, std::int32_t feeds)
{
    if (m_reserveHeld && m_money) {
        // The best score takes the pot of all stakes; place bonuses move money between
        // the places; every win the client fed costs him the feeding penalty. A bot's
        // penalty does not come to him: the lobby promises the pot as the most he wins.
        std::vector<FinalScore> byScore = scores;
        std::stable_sort(
            byScore.begin(), byScore.end(), [](const FinalScore& a, const FinalScore& b) { return a.score > b.score; });
        const auto own = std::find_if(
            byScore.begin(), byScore.end(), [this](const FinalScore& f) { return f.playerId == m_userId; });
        const std::size_t place = std::size_t(own - byScore.begin());
        std::int64_t net = -std::int64_t(m_bet);
        if (place == 0)
            net += std::int64_t(m_bet) * std::int64_t(scores.size());
        if (m_settlement == settlementPlaceBonus && place < m_placeBonus.size())
            net += m_placeBonus[place];
        net -= std::int64_t(feeds) * feedingPenalty();
        releaseReserve(true, net);
    }
    if (m_gameEnded)
        m_gameEnded(m_tableId, scores);
    if (isTournamentTable() && m_userSeat >= 0) {
        // The round is over for him: the seat is the tournament's again.
        m_seats[std::size_t(m_userSeat)] = {};
        m_userSeat = -1;
        m_engine.reset();
        announceSeats();
        dropEngineIfIdle();
    }
}

void TableSession::schedule()
{
    if (!m_engine || !hasAudience()) {
        m_clock.stop();
        return;
    }
    if (m_engine->isGameOver()) {
        // A seated player's ready begins the next game; bots alone begin it after a pause as
        // long as a bot's.
        if (m_userSeat >= 0)
            m_clock.stop();
        else
            m_clock.start(std::max(1, m_options.botDelayMs));
        return;
    }
    const std::optional<qint64> due = m_engine->nextDue();
    if (!due) {
        m_clock.stop();
        return;
    }
    m_clock.start(int(std::clamp<qint64>(*due - now(), 0, INT_MAX)));
}

void TableSession::tick()
{
    if (!m_engine || !hasAudience())
        return;
    if (m_engine->isGameOver()) {
        if (m_userSeat >= 0)
            return;
        nextGame();
    }
    sendEvents(m_engine->advance(now()));
    schedule();
}

void TableSession::nextGame()
{
    // The same players begin the next game. No snapshot: the watcher keeps the last hand's
    // board and sees the players get ready and the first hand start.
    m_engine.reset();
    ensureEngine();
}

qint64 TableSession::fastForward(mjengine::TableEngine& engine, qint64 start, int steps)
{
    // Bots need at most this long for one move; the run stops well before that is used up.
    const qint64 limit = start + qint64(std::max(1, m_options.botDelayMs)) * 400;
    qint64 t = start;
    engine.advance(t);
    for (int done = 0; done < steps || !inHand(engine.phase());) {
        const std::optional<qint64> due = engine.nextDue();
        if (!due || *due > limit || engine.isGameOver())
            break;
        t = std::max(t, *due);
        if (!engine.advance(t).empty())
            ++done;
    }
    return t - start;
}

std::vector<message_t> TableSession::watch(std::int32_t playerId)
{
    if (m_userSeat >= 0 && m_userId == playerId)
        return { styx::encode(styx::watch_response_packet { m_tableId, 3 }) };
    m_userId = playerId;
    m_watching = true;
    std::vector<message_t> out { styx::encode(styx::watch_response_packet { m_tableId, 0 }) };
    if (!m_engine) {
        ensureEngine();
        if (seatedCount() == std::int16_t(m_seats.size())) {
            // A full table of bots has been playing all along: its game is brought to a
            // point in the middle of a hand, as far as the seed says, before the watcher
            // sees it. A first run on a copy of the game measures how long that takes, so
            // that the real one ends now and its bots go on at their pace.
            const int steps = 6 + int((m_options.seed + std::uint32_t(m_tableId)) % 25);
            mjengine::TableEngine trial(m_engine->config());
            const qint64 span = fastForward(trial, 0, steps);
            fastForward(*m_engine, now() - span, steps);
        }
    }
    out.push_back(gamePacket(m_tableId, m_engine->snapshot(-1, now())));
    schedule();
    return out;
}

std::vector<message_t> TableSession::unwatch(std::int32_t playerId)
{
    if (!m_watching || playerId != m_userId)
        return { styx::encode(styx::unwatch_response_packet { m_tableId, 1 }) };
    m_watching = false;
    dropEngineIfIdle();
    return { styx::encode(styx::unwatch_response_packet { m_tableId, 0 }) };
}

std::vector<message_t> TableSession::join(std::int32_t playerId, const std::string& name, std::int8_t seat)
{
    if (m_userSeat >= 0 && m_userId == playerId)
        return { styx::encode(styx::join_response_packet { m_tableId, std::int8_t(m_userSeat), 0, 0 }) };
    if (m_userSeat >= 0)
        return { styx::encode(styx::join_response_packet { m_tableId, -1, 1, joinError }) };
    // Seats are taken before a game only; a table in play turns the join away.
    if (m_engine && m_engine->phase() != mjengine::Phase::WaitingForPlayers)
        return { styx::encode(styx::join_response_packet { m_tableId, -1, 1, joinTableInPlay }) };
    int chosen = -1;
    if (seat >= 0 && seat < int(m_seats.size()) && m_seats[std::size_t(seat)].playerId == 0)
        chosen = seat;
    for (int i = 0; chosen < 0 && i < int(m_seats.size()); ++i) {
        if (m_seats[std::size_t(i)].playerId == 0)
            chosen = i;
    }
    if (chosen < 0)
        return { styx::encode(styx::join_response_packet { m_tableId, -1, 1, joinTableFull }) };
    if (!holdReserve())
        return { styx::encode(styx::join_response_packet { m_tableId, -1, 1, joinError }) };

    m_userId = playerId;
    m_userSeat = chosen;
    m_watching = false;
    m_seats[std::size_t(chosen)] = { playerId, name, false, false };
    if (m_engine && !m_engine->setSeat(chosen, { playerId, name, false })) {
        // The engine would not seat him: a fresh game with the new seating.
        m_engine.reset();
    }
    ensureEngine();
    announceSeats();

    const qint64 t = now();
    std::vector<message_t> out { styx::encode(styx::join_response_packet { m_tableId, std::int8_t(chosen), 0, 0 }),
        styx::encode(styx::seat_info_packet { { m_tableId, std::int8_t(chosen), 0, playerId, name, {} } }),
        gamePacket(m_tableId, m_engine->snapshot(chosen, t)) };
    if (isTournamentTable()) {
        // The tournament seated him: his round begins without a seat offer.
        for (message_t& f : framesOf(m_engine->act(chosen, { mjengine::ActionKind::Ready, {} }, t).events))
            out.push_back(std::move(f));
        schedule();
        return out;
    }
    // The seat offer: the client answers with ready once the player wants to play.
    for (message_t& f : framesOf(m_engine->pendingPrompts(chosen, t)))
        out.push_back(std::move(f));
    schedule();
    return out;
}

bool TableSession::seatsClient() const
{
    if (m_userSeat >= 0 || (m_engine && m_engine->phase() != mjengine::Phase::WaitingForPlayers))
        return false;
    return std::any_of(m_seats.begin(), m_seats.end(), [](const Seat& s) { return s.playerId == 0; });
}

std::vector<message_t> TableSession::leave(std::int32_t playerId)
{
    if (m_userSeat < 0 || playerId != m_userId)
        return { styx::encode(styx::leave_response_packet { m_tableId, 1, 0 }) };
    // Before the first hand he has lost nothing; later his stake stays in the pot, with the
    // penalties of the wins he fed.
    const bool begun = m_engine && m_engine->phase() != mjengine::Phase::WaitingForPlayers;
    const std::int64_t fed
        = begun ? std::int64_t(m_engine->truth().seats.at(std::size_t(m_userSeat)).feeds) * feedingPenalty() : 0;
    releaseReserve(begun, begun ? -std::int64_t(m_bet) - fed : 0);
    // The bots that came for the player go with him; the table is as the lobby had it.
    m_seats[std::size_t(m_userSeat)] = {};
    for (Seat& s : m_seats) {
        if (s.filler)
            s = {};
    }
    m_userSeat = -1;
    m_fillTimer.stop();
    m_engine.reset();
    announceSeats();
    dropEngineIfIdle();
    return { styx::encode(styx::leave_response_packet { m_tableId, 0, 0 }) };
}

std::vector<message_t> TableSession::seatedPlayers() const
{
    styx::table_seated_response_packet answer { m_tableId, 0, {} };
    for (std::size_t i = 0; i < m_seats.size(); ++i) {
        const Seat& s = m_seats[i];
        if (s.playerId != 0)
            answer.seats.push_back({ m_tableId, std::int8_t(i), 0, s.playerId, s.name, {} });
    }
    return { styx::encode(answer) };
}

void TableSession::clientGone()
{
    if (m_userSeat >= 0)
        leave(m_userId);
    m_watching = false;
    dropEngineIfIdle();
}

std::vector<message_t> TableSession::gameRequest(std::int32_t playerId, const message_t& inner)
{
    const styx::any_t packet = styx::decode_inner(inner);
    const std::optional<mjengine::Action> action = actionOf(packet);
    if (!action)
        return {}; // probe replies and the like
    if (m_userSeat < 0 || playerId != m_userId || !m_engine) {
        qWarning().noquote() << "fakeserver: table" << m_tableId << "ignores a game request of player" << playerId
                             << "who does not sit there";
        return {};
    }
    if (m_engine->isGameOver() && action->kind == mjengine::ActionKind::Ready) {
        if (!holdReserve()) {
            qWarning().noquote() << "fakeserver: table" << m_tableId << "player" << playerId
                                 << "cannot pay the next game";
            return {};
        }
        nextGame();
    }
    const mjengine::ActionResult result = m_engine->act(m_userSeat, *action, now());
    if (!result.accepted) {
        qWarning().noquote() << "fakeserver: table" << m_tableId << "refused class" << packet.tag() << ":"
                             << QString::fromStdString(result.refusal);
        return {};
    }
    std::vector<message_t> out = framesOf(result.events);
    noteHandsPlayed(result.events);
    noteGameOver();
    if (action->kind == mjengine::ActionKind::Ready && m_engine->phase() == mjengine::Phase::WaitingForPlayers
        && seatedCount() < std::int16_t(m_seats.size()))
        m_fillTimer.start(m_options.fillIntervalMs);
    schedule();
    return out;
}

void TableSession::fillNextSeat()
{
    if (m_userSeat < 0 || !m_engine || m_engine->phase() != mjengine::Phase::WaitingForPlayers)
        return;
    const auto free = std::find_if(m_seats.begin(), m_seats.end(), [](const Seat& s) { return s.playerId == 0; });
    if (free == m_seats.end())
        return;
    const int seat = int(free - m_seats.begin());
    Seat bot { m_nextBotId++, botNames[std::size_t(m_botNames++) % botNames.size()], true, true };
    if (!m_engine->setSeat(seat, { bot.playerId, bot.name, true })) {
        qWarning() << "fakeserver: table" << m_tableId << "could not seat a bot at seat" << seat;
        return;
    }
    *free = bot;
    announceSeats();
    if (m_push)
        m_push(styx::encode(styx::player_joined_packet { m_tableId, bot.playerId, bot.name, 0 }));
    if (seatedCount() < std::int16_t(m_seats.size()))
        m_fillTimer.start(m_options.fillIntervalMs);
    schedule();
}

}
