/*
 * Runs a bot table's engine on a virtual clock and turns each batch of its events into game
 * packets from a scripted loopback server, which a real ConnectionManager passes on to a
 * TableFeed's model. Every batch is followed by a sentinel notice, and the run waits for it, so
 * once send returns the model has taken in the whole batch. The main loop either makes the
 * person's move or advances the clock to the engine's next due time. After each move it holds the
 * model against the engine's truth, while tile conservation is checked on every single game
 * signal. In mutation mode, batches are damaged and the model is only trusted again after the next
 * snapshot.
 */
#include "GameStream.h"

#include "domain/RulesetInfo.h"
#include "fakeserver/GamePackets.h"
#include "server/SessionPackets.h"
#include "server/TablePackets.h"
#include "support/ScriptedLogin.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <iterator>

using mjengine::Action;
using mjengine::ActionKind;
using mjengine::EngineEvent;
using mjengine::EngineEvents;
using mjengine::EngineTruth;
using mjengine::Phase;
using mjengine::TableEngine;

namespace gamestream {

namespace {

// logIn fails unless the server hands out this id, and send addresses seat-only events to it.
constexpr qint32 ownId = 1000; // the id answerHandshake logs in with
// Mutation cases 4 and 5 use this id for a player whom no seat holds, so the model must ignore
// those events.
constexpr qint32 unknownPlayerId = 424242;
// Bots one millisecond apart: each advance of the clock is one move.
constexpr qint64 botDelay = 1;
// People never time out here: the run acts for its person before the clock moves.
constexpr qint64 personTime = 3600 * 1000;

// Counts the tiles a meld holds for conservationFault: a kong counts 4, a chow or pong 3, a bonus
// meld 1, and every other meld type adds nothing.
int meldTileCount(const meld_tuple& m)
{
    switch (m.type) {
    case KONG:
        return 4;
    case CHOW:
    case PONG:
        return 3;
    case BONUS: // a flower or season put aside during play
        return 1;
    default:
        return 0;
    }
}

// Joins the tile codes with commas, so that vectors compare as strings and print readably in
// faults: codes 3, 5, 12 give "3,5,12". Order counts, so callers sort wherever the order is not
// meaningful.
QString tilesText(const tile_vector& tiles)
{
    QStringList codes;
    for (tile t : tiles)
        codes << QString::number(t.code);
    return codes.join(u',');
}

// Writes each meld as type/visibility/tile/claimSlot/claimedOffset and joins the melds with
// spaces, so two meld lists match only field for field and in the same order.
QString meldsText(const meld_tuple_vector& melds)
{
    QStringList texts;
    for (const meld_tuple& m : melds)
        texts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(int(m.type))
                     .arg(m.visibility)
                     .arg(m.t.code)
                     .arg(m.claimSlot)
                     .arg(int(m.claimedOffset));
    return texts.join(u' ');
}

// The model keeps bonus tiles put aside during play as bonus melds, and those of a snapshot
// as the record's bonus tiles; the engine keeps them apart from the melds.
tile_vector bonusOf(const PlayerData& p)
{
    // Combines both sources and sorts them, so the order in which bonus tiles reached the model
    // does not matter.
    tile_vector all = p.bonusTiles();
    for (const meld_tuple& m : p.melds()) {
        if (m.type == BONUS)
            all.push_back(m.t);
    }
    std::sort(all.begin(), all.end());
    return all;
}

// Drops bonus melds, so that the model's meld list lines up with the engine's, which holds no
// bonus melds.
meld_tuple_vector setsOf(const meld_tuple_vector& melds)
{
    meld_tuple_vector sets;
    std::copy_if(
        melds.begin(), melds.end(), std::back_inserter(sets), [](const meld_tuple& m) { return m.type != BONUS; });
    return sets;
}

// Phases in which a hand is being played; play counts a hand as finished when this goes from true
// to false, and hand-level checks run only while it holds.
bool inHand(Phase phase)
{
    return phase == Phase::Turn || phase == Phase::ClaimWindow || phase == Phase::RobWindow;
}

class Run {
public:
    // The seed is mixed with the ruleset, so one seed gives different policy choices per ruleset:
    // seed 2 with ruleset number r starts the generator at 15838 + r.
    explicit Run(const RunOptions& options)
        : m_options(options)
        , m_rng(options.seed * 7919 + std::uint64_t(toInt(options.ruleset)))
    {
    }

    RunResult play();

private:
    bool logIn();
    std::unique_ptr<TableEngine> makeEngine();
    TableInfo tableInfo() const;
    // Sends the events the viewer receives, mutated in mutation mode, then a sentinel, and
    // waits until the connection has handled them all.
    bool send(const EngineEvents& events);
    bool sendFrames(const std::vector<message_t>& frames);
    void sendSnapshot();
    // The person's move by a random policy; empty when he has nothing to do now.
    EngineEvents personMove();
    bool tryAction(ActionKind kind, tile t, EngineEvents& out);
    void check(const QString& after);
    void checkConservation(const QString& after);
    bool leaveAndWatch();
    bool request(std::function<void()> send, int& answers);
    // Keeps at most 20 problems, so a broken stream does not flood the result.
    void problem(const QString& text)
    {
        if (m_result.problems.size() < 20)
            m_result.problems << text;
    }
    // Gives a value in [0, n); for n of 1 or less it returns 0 without drawing, so the random
    // stream does not advance.
    int below(int n) { return n <= 1 ? 0 : int(m_rng() % std::uint64_t(n)); }

    RunOptions m_options;
    std::mt19937_64 m_rng;
    RunResult m_result;
    fakeserver::ScriptedServer m_server;
    ConnectionManager m_cm { false };
    std::unique_ptr<TableEngine> m_engine;
    std::unique_ptr<headless::TableFeed> m_feed;
    // The seat whose audience the sent events must reach; -1 while the client only watches.
    int m_viewer = -1;
    int m_personSeat = -1; // the seat played by the run's own policy, -1 none
    qint64 m_now = 0;
    // sendFrames counts sentinels pushed here, and the notifyWatching handler counts those that
    // have arrived; a wait ends once the two counters meet.
    int m_sentinelsSent = 0;
    int m_sentinelsSeen = 0;
    // Set only while sendFrames runs its nested loop, so a sentinel arriving at any other time
    // quits nothing.
    QEventLoop* m_waiting = nullptr;
    // Raised by the join, watch and leave answers; request waits for one of these to rise.
    int m_joins = 0;
    int m_watches = 0;
    int m_leaves = 0;
    // A snapshot does not say whose turn it is; the next turn event does.
    bool m_actorKnown = false;
    // Mutated events since the last snapshot: the model may be wrong until the next one.
    bool m_dirty = false;
};

// The responder answers the handshake, then join, watch and leave with fixed success packets. The
// join answer carries m_personSeat, so play must choose the seat before this runs. It waits up to
// five seconds each for the version check and for the login.
bool Run::logIn()
{
    m_server.setResponder([this](const message_t& m) -> std::vector<message_t> {
        if (auto handshake = mjtest::answerHandshake(m, "Me"))
            return *handshake;
        switch (m.front()) {
        case styx::join_packet::class_id:
            return { styx::encode(styx::join_response_packet { streamTableId, std::int8_t(m_personSeat), 0, 0 }) };
        case styx::watch_packet::class_id:
            return { styx::encode(styx::watch_response_packet { streamTableId, 0 }) };
        case styx::leave_packet::class_id:
            return { styx::encode(styx::leave_response_packet { streamTableId, 0, 0 }) };
        default:
            return {};
        }
    });
    if (!m_server.start())
        return false;
    // Notices for any other table are not counted. The loop quits only when every pushed sentinel
    // has been seen, so an early sentinel from a previous batch cannot end a later wait.
    QObject::connect(&m_cm, &ConnectionManager::notifyWatching, &m_cm, [this](qint32 table) {
        if (table == sentinelTableId && ++m_sentinelsSeen >= m_sentinelsSent && m_waiting)
            m_waiting->quit();
    });
    QObject::connect(&m_cm, &ConnectionManager::joinSuccessful, &m_cm, [this] { ++m_joins; });
    QObject::connect(&m_cm, &ConnectionManager::watchSuccessful, &m_cm, [this] { ++m_watches; });
    QObject::connect(&m_cm, &ConnectionManager::leaveSuccessful, &m_cm, [this] { ++m_leaves; });
    QObject::connect(&m_cm, &ConnectionManager::exceptionCaught, &m_cm,
        [this](const std::string& text) { problem(QStringLiteral("connection: ") + QString::fromStdString(text)); });
    // The spy exists before connectToHost, so a version check that completes quickly is still
    // counted.
    QSignalSpy versions(&m_cm, &ConnectionManager::versionCheckComplete);
    m_cm.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    if (!QTest::qWaitFor([&] { return versions.count() == 1; }, 5000))
        return false;
    m_cm.login(QStringLiteral("Me"), QStringLiteral("secret"));
    return QTest::qWaitFor([&] { return m_cm.isLoggedIn(); }, 5000) && m_cm.ownPlayerId() == ownId;
}

// The person's seat gets ownId and is not a bot; every other seat gets a bot with id 2001 + seat,
// so seat 2 is bot 2003 named "bot2". gameType and windRounds match tableInfo.
std::unique_ptr<TableEngine> Run::makeEngine()
{
    mjengine::EngineConfig c;
    c.tableId = streamTableId;
    c.ruleset = m_options.ruleset;
    c.gameType = 2;
    c.windRounds = 1;
    c.seed = m_options.seed;
    c.botDelayMs = botDelay;
    c.turnTimeMs = personTime;
    c.claimTimeMs = personTime;
    c.readyTimeMs = personTime;
    const int seats = mjengine::seatCountOf(m_options.ruleset);
    for (int s = 0; s < seats; ++s) {
        if (s == m_personSeat)
            c.seats.push_back({ ownId, "Me", false });
        else
            c.seats.push_back({ 2001 + s, "bot" + std::to_string(s), true });
    }
    return std::make_unique<TableEngine>(std::move(c));
}

// Describes the table to the feed with the same id, ruleset, game type and wind rounds as
// makeEngine, and full seat capacity for the ruleset.
TableInfo Run::tableInfo() const
{
    TableInfo info;
    info.id = streamTableId;
    info.name = QStringLiteral("stream");
    info.ruleset = toInt(m_options.ruleset);
    const auto seats = std::int16_t(mjengine::seatCountOf(m_options.ruleset));
    info.capacity = { seats, seats, 0 };
    info.gameType = 2;
    info.windRounds = 1;
    info.speed = 15000;
    return info;
}

// The sentinel is pushed after the frames on the same connection, so its arrival means they have
// been handled. The nested loop runs only if the sentinel is still missing, and it gives up after
// ten seconds, which counts as a problem.
bool Run::sendFrames(const std::vector<message_t>& frames)
{
    for (const message_t& f : frames)
        m_server.push(f);
    ++m_sentinelsSent;
    m_server.push(styx::encode(styx::notify_watching_packet { sentinelTableId }));
    if (m_sentinelsSeen < m_sentinelsSent) {
        QEventLoop loop;
        m_waiting = &loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        m_waiting = nullptr;
    }
    if (m_sentinelsSeen < m_sentinelsSent) {
        problem(QStringLiteral("the connection did not deliver the events in time"));
        return false;
    }
    return true;
}

// Only events whose audience reaches the viewer are sent. Seat-only events go to ownId and all
// others to -1. On average one batch in three that has frames is mutated, in one of six ways. That
// batch sets m_dirty, so check and afterMove stay quiet until the next snapshot.
bool Run::send(const EngineEvents& events)
{
    std::vector<message_t> frames;
    for (const EngineEvent& e : events) {
        if (!e.to.reaches(m_viewer))
            continue;
        const qint32 to = e.to.kind == mjengine::Audience::Seat ? ownId : -1;
        frames.push_back(fakeserver::gamePacket(streamTableId, e.packet, to));
        ++m_result.eventsSent;
    }
    if (m_options.mutate && !frames.empty() && below(3) == 0) {
        m_dirty = true;
        ++m_result.mutations;
        switch (below(6)) {
        case 0: // lost
            // Drops one frame, chosen at random.
            frames.erase(frames.begin() + below(int(frames.size())));
            break;
        case 1: { // twice
            const auto at = frames.begin() + below(int(frames.size()));
            // Inserts a copy in front of the chosen frame, so the same packet arrives twice in a
            // row.
            frames.insert(at, *at);
            break;
        }
        case 2: // out of order
            // Swaps two neighbours. A single frame cannot be reordered, so a waiting_over packet
            // is appended instead.
            if (frames.size() > 1) {
                const int i = below(int(frames.size()) - 1);
                std::swap(frames[std::size_t(i)], frames[std::size_t(i) + 1]);
            } else {
                frames.push_back(fakeserver::gamePacket(streamTableId, styx::waiting_over {}));
            }
            break;
        case 3: { // for a table that is not open
            // A random engine event is sent for the table id one above this one, even if the
            // viewer could not see it. Because this is deliberate, play checks foreignEvents only
            // when mutation is off.
            const EngineEvent& e = events.at(std::size_t(below(int(events.size()))));
            frames.push_back(fakeserver::gamePacket(streamTableId + 1, e.packet));
            break;
        }
        case 4: // a discard of somebody nobody knows
            // A discard of a tile with code 0 to 33 by the unknown player.
            frames.push_back(fakeserver::gamePacket(
                streamTableId, styx::tile_discarded { tile(std::int8_t(below(34))), unknownPlayerId }));
            break;
        default: // his draw and his turn
            // A hidden draw of one or two tiles, then a turn, both for the unknown player.
            frames.push_back(fakeserver::gamePacket(
                streamTableId, styx::hidden_tiles_from_wall { std::int8_t(1 + below(2)), false, unknownPlayerId }));
            frames.push_back(
                fakeserver::gamePacket(streamTableId, styx::player_should_act { unknownPlayerId, m_now, m_now + 1 }));
            break;
        }
    }
    return sendFrames(frames);
}

// The snapshot is made for the viewer, with -1 for a watcher. Afterwards the model is known to be
// right again, so m_dirty is cleared before check runs. The actor is unknown until the next turn
// event.
void Run::sendSnapshot()
{
    // A seat's own tiles come in its private data, right after the snapshot.
    std::vector<message_t> frames { fakeserver::gamePacket(streamTableId, m_engine->snapshot(m_viewer, m_now)) };
    if (m_viewer >= 0)
        frames.push_back(fakeserver::gamePacket(streamTableId, m_engine->privateData(m_viewer), ownId));
    sendFrames(frames);
    m_dirty = false;
    m_actorKnown = false;
    check(QStringLiteral("snapshot"));
    if (m_options.afterSnapshot) {
        for (const QString& fault : m_options.afterSnapshot(m_feed->model()))
            problem(QStringLiteral("after a snapshot: ") + fault);
    }
    ++m_result.snapshotsChecked;
}

// A rejected action leaves out as it was, so personMove can try several actions one after another.
// An accepted one has already changed the engine.
bool Run::tryAction(ActionKind kind, tile t, EngineEvents& out)
{
    mjengine::ActionResult r = m_engine->act(m_personSeat, Action { kind, t }, m_now);
    if (!r.accepted)
        return false;
    out = std::move(r.events);
    return true;
}

// Tries actions in a fixed order and keeps the first one the engine accepts. In a turn: mahjong,
// then any bonus tile in the hand, then on one random tile a kong (1 in 3), a pong-to-kong (1 in
// 3) or riichi (1 in 2), then discarding that tile, then discarding any tile. In a claim window:
// mahjong, else pong or kong (1 in 4) or chow (1 in 4), then pass. An empty result tells play to
// advance the clock instead.
EngineEvents Run::personMove()
{
    EngineEvents out;
    if (m_personSeat < 0)
        return out;
    const EngineTruth truth = m_engine->truth();
    const mjengine::SeatTruth& me = truth.seats.at(std::size_t(m_personSeat));
    switch (truth.phase) {
    case Phase::WaitingForPlayers:
    case Phase::Scoring:
        if (!me.ready)
            tryAction(ActionKind::Ready, tile(), out);
        return out;
    case Phase::Turn: {
        if (truth.actorSeat != m_personSeat || me.hand.empty())
            return out;
        if (tryAction(ActionKind::Mahjong, tile(), out))
            return out;
        for (tile t : me.hand) {
            if (mjengine::isBonusTile(t) && tryAction(ActionKind::Bonus, t, out))
                return out;
        }
        const tile pick = me.hand.at(std::size_t(below(int(me.hand.size()))));
        if (below(3) == 0 && tryAction(ActionKind::Kong, pick, out))
            return out;
        if (below(3) == 0 && tryAction(ActionKind::PongToKong, pick, out))
            return out;
        if (below(2) == 0 && tryAction(ActionKind::Riichi, pick, out))
            return out;
        if (tryAction(ActionKind::Discard, pick, out))
            return out;
        for (tile t : me.hand) {
            if (tryAction(ActionKind::Discard, t, out))
                return out;
        }
        return out;
    }
    case Phase::ClaimWindow: {
        if (truth.lastDiscarderSeat < 0 || truth.lastDiscarderSeat == m_personSeat)
            return out;
        const tile d = truth.lastDiscard;
        if (tryAction(ActionKind::Mahjong, tile(), out))
            return out;
        switch (below(4)) {
        case 0:
            if (tryAction(ActionKind::Pong, d, out) || tryAction(ActionKind::Kong, d, out))
                return out;
            break;
        case 1:
            // The chow is named by its lowest tile, so the discard is tried as the high, middle
            // and low tile: for a discard of code 5 the lows tried are 3, 4 and 5, and negative
            // lows are skipped.
            for (int low = d.code - 2; low <= d.code; ++low) {
                if (low >= 0 && tryAction(ActionKind::Chow, tile(std::int8_t(low)), out))
                    return out;
            }
            break;
        default:
            break;
        }
        tryAction(ActionKind::Pass, tile(), out);
        return out;
    }
    case Phase::RobWindow:
        if (!tryAction(ActionKind::Mahjong, tile(), out))
            tryAction(ActionKind::Pass, tile(), out);
        return out;
    case Phase::GameOver:
        return out;
    }
    return out;
}

QString describe(const QString& after, const QStringList& faults)
{
    return QStringLiteral("after %1: %2").arg(after, faults.join(QStringLiteral("; ")));
}

// Skipped while mutated events may have left the model legitimately wrong; the next snapshot
// clears m_dirty.
void Run::check(const QString& after)
{
    if (!m_options.check || m_dirty)
        return;
    const QStringList faults = compareWithTruth(m_feed->model(), m_engine->truth(), m_viewer, m_actorKnown);
    if (!faults.isEmpty())
        problem(describe(after, faults));
}

// Runs from every game signal, but only when a hand is in play and no mutation has happened since
// the last snapshot.
void Run::checkConservation(const QString& after)
{
    if (!m_options.check || m_dirty || !m_feed->model().isHandInPlay())
        return;
    const QString fault = conservationFault(m_feed->model(), m_options.ruleset);
    if (!fault.isEmpty())
        problem(QStringLiteral("after %1: %2").arg(after, fault));
}

// Notes the counter, sends, and waits up to five seconds for a signal handler connected in logIn
// to raise it.
bool Run::request(std::function<void()> sendRequest, int& answers)
{
    const int before = answers;
    sendRequest();
    return QTest::qWaitFor([&] { return answers > before; }, 5000);
}

// The seat's truth is copied before the leave, so the bot that takes the seat over keeps the same
// player id and name. After the leave answer, the viewer becomes -1 and the model is reset, and
// onModel sees the new model.
bool Run::leaveAndWatch()
{
    // The client drops its model on the leave answer, as the controller does, and the server
    // sends the table no more. The seat's bot plays the hand out; between hands a new bot
    // takes the seat, and the client watches the table again.
    const mjengine::SeatTruth me = m_engine->truth().seats.at(std::size_t(m_personSeat));
    if (!request([this] { m_cm.leave_table(streamTableId); }, m_leaves))
        return false;
    const int seat = m_personSeat;
    m_engine->setSeat(seat, { me.playerId, me.name, true });
    m_personSeat = -1;
    m_viewer = -1;
    m_feed->resetModel();
    if (m_options.onModel)
        m_options.onModel(m_feed->model());
    // Advances the engine without sending anything, because the client no longer follows the
    // table. The loop stops when the hand ends, nothing is due, or 5000 steps have passed.
    for (int moves = 0; inHand(m_engine->phase()) && moves < 5000; ++moves) {
        const std::optional<qint64> due = m_engine->nextDue();
        if (!due)
            break;
        m_now = std::max(m_now, *due);
        m_engine->advance(m_now);
    }
    if (m_engine->isGameOver())
        return true;
    // Between hands the seat is freed and a bot with id 3001 takes it, before the client watches
    // again and gets a snapshot.
    if (!m_engine->freeSeat(seat) || !m_engine->setSeat(seat, { 3001, "newcomer", true })) {
        problem(QStringLiteral("the engine would not seat a bot after the hand"));
        return false;
    }
    if (!request([this] { m_cm.watch_table(streamTableId); }, m_watches))
        return false;
    sendSnapshot();
    return true;
}

RunResult Run::play()
{
    try {
        const int seats = mjengine::seatCountOf(m_options.ruleset);
        // The seat is drawn before logIn, because the join answer set up there reports it.
        const bool seated = m_options.variant == Variant::Joined || m_options.variant == Variant::LeaveMidHand;
        if (seated)
            m_personSeat = below(seats);
        if (!logIn()) {
            problem(QStringLiteral("no login"));
            return m_result;
        }
        m_engine = makeEngine();
        m_feed = std::make_unique<headless::TableFeed>(m_cm, streamTableId, tableInfo(), QStringLiteral("Me"));
        if (m_options.onModel)
            m_options.onModel(m_feed->model());

        // Every tile the model counts adds up after every single event, not only after a move.
        const auto each = [this](auto signal, const char* what) {
            // The feed is the context object, so these connections end when the feed is destroyed.
            QObject::connect(&m_cm, signal, m_feed.get(), [this, what] { checkConservation(QLatin1String(what)); });
        };
        each(&ConnectionManager::startHand, "start of hand");
        each(&ConnectionManager::tileDiscarded, "discard");
        each(&ConnectionManager::riichiDeclared, "riichi");
        each(&ConnectionManager::tileClaimed, "claim");
        each(&ConnectionManager::hiddenTilesFromWall, "hidden draw");
        each(&ConnectionManager::meldDeclared, "meld");
        each(&ConnectionManager::tilesFromWall, "own draw");
        each(&ConnectionManager::declareBonus, "bonus");
        each(&ConnectionManager::kanDora, "kan dora");
        // Any turn event for this table makes the actor comparable again; sendSnapshot clears the
        // flag.
        QObject::connect(&m_cm, &ConnectionManager::playerShouldAct, m_feed.get(), [this](qint32 table) {
            if (table == streamTableId)
                m_actorKnown = true;
        });

        if (seated) {
            m_viewer = m_personSeat;
            if (!request([this] { m_cm.join_table(streamTableId); }, m_joins)) {
                problem(QStringLiteral("no join answer"));
                return m_result;
            }
            sendSnapshot();
            // Prompts already waiting for the seat are sent right after the snapshot, so the
            // client learns that it may act.
            send(m_engine->pendingPrompts(m_personSeat, m_now));
        } else {
            if (m_options.variant == Variant::WatchMidHand) {
                // The table plays unseen to a random point of its first hands.
                const int unseen = 5 + below(120);
                for (int moves = 0; moves < unseen || !inHand(m_engine->phase());) {
                    const std::optional<qint64> due = m_engine->nextDue();
                    if (!due || m_engine->isGameOver())
                        break;
                    m_now = std::max(m_now, *due);
                    if (!m_engine->advance(m_now).empty())
                        ++moves;
                }
            }
            if (!request([this] { m_cm.watch_table(streamTableId); }, m_watches)) {
                problem(QStringLiteral("no watch answer"));
                return m_result;
            }
            sendSnapshot();
        }

        // The leave happens 10 to 69 moves into a hand; -1 never matches, because movesInHand is
        // at least 1 when it is compared.
        const int leaveAfter = m_options.variant == Variant::LeaveMidHand ? 10 + below(60) : -1;
        int movesInHand = 0;
        bool wasInHand = inHand(m_engine->phase());
        // In mutation mode, a snapshot follows every 2 to 9 steps, so a damaged model is soon
        // checked again.
        int snapshotCountdown = 2 + below(8);
        // Runs up to 200000 steps and stops at the first problem.
        for (int step = 0; step < 200000 && m_result.problems.isEmpty(); ++step) {
            if (m_engine->isGameOver())
                break;
            // The person's move comes first; only when the person has nothing to do does the clock
            // move to the next due time, and m_now never goes back.
            EngineEvents events = personMove();
            if (events.empty()) {
                const std::optional<qint64> due = m_engine->nextDue();
                if (!due) {
                    problem(QStringLiteral("the engine stalled in phase %1").arg(int(m_engine->phase())));
                    break;
                }
                m_now = std::max(m_now, *due);
                events = m_engine->advance(m_now);
            }
            if (!send(events))
                break;
            check(QStringLiteral("move %1").arg(step));
            if (m_options.afterMove && !m_dirty) {
                for (const QString& fault : m_options.afterMove(m_feed->model()))
                    problem(QStringLiteral("after move %1: %2").arg(step).arg(fault));
            }
            if (const QString broken = QString::fromStdString(m_engine->checkInvariants()); !broken.isEmpty())
                problem(QStringLiteral("engine: ") + broken);

            const bool nowInHand = inHand(m_engine->phase());
            // A hand ends when the phase leaves play. Once handsPlayed reaches options.hands, the
            // run stops.
            if (wasInHand && !nowInHand) {
                ++m_result.handsPlayed;
                movesInHand = 0;
                if (m_result.handsPlayed >= m_options.hands)
                    break;
            }
            wasInHand = nowInHand;
            // Only a seated run leaves. The hand it leaves counts as played, and wasInHand is
            // cleared so the end of that hand is not counted again once play resumes.
            if (nowInHand && ++movesInHand == leaveAfter && m_personSeat >= 0) {
                // The hand the player left is played out unseen.
                ++m_result.handsPlayed;
                wasInHand = false;
                if (!leaveAndWatch()) {
                    problem(QStringLiteral("no answer to the leave or the watch"));
                    break;
                }
            }
            if (m_options.mutate && --snapshotCountdown == 0) {
                sendSnapshot();
                snapshotCountdown = 2 + below(8);
            }
        }
        // A closing snapshot checks the model after the last mutated batch.
        if (m_options.mutate)
            sendSnapshot();
        if (!m_options.mutate && m_feed->foreignEvents() > 0)
            problem(QStringLiteral("%1 events for another table").arg(m_feed->foreignEvents()));
    } catch (const std::exception& e) {
        problem(QStringLiteral("exception: ") + QString::fromUtf8(e.what()));
    }
    return m_result;
}

}

// While a hand is in play, this compares the wall counters, dora, riichi sticks, the actor (only
// in a turn, once known) and the last discard. For each occupied seat it always compares the
// score, and in play also the wind, tile count, discards, melds and bonus tiles. Only the viewer's
// seat has its tiles compared, after sorting the model's tiles.
QStringList compareWithTruth(const GameModel& model, const EngineTruth& truth, int viewerSeat, bool actorKnown)
{
    QStringList faults;
    // Works for any values QString::arg accepts, such as bools, ints and the tile and meld texts.
    const auto differs = [&](const QString& what, const auto& got, const auto& want) {
        if (got != want)
            faults << QStringLiteral("%1 is %2, the engine has %3").arg(what).arg(got).arg(want);
    };
    const bool playing = inHand(truth.phase);
    if (playing) {
        differs(QStringLiteral("hand in play"), model.isHandInPlay(), true);
        differs(QStringLiteral("live tiles"), model.liveTiles(), truth.liveTiles);
        differs(QStringLiteral("dead wall tiles"), model.deadWallTiles(), truth.deadWallTiles);
        differs(QStringLiteral("dead wall tiles dealt"), model.deadWallTilesDealt(), truth.deadWallTilesDealt);
        differs(QStringLiteral("dead wall position"), model.deadWallPosition(), truth.deadWallPosition);
        differs(QStringLiteral("dora"), tilesText(model.doraTiles()), tilesText(truth.doraIndicators));
        differs(QStringLiteral("riichi sticks"), model.riichiSticks(), truth.tableRiichiSticks);
        const qint32 actor = truth.phase == Phase::Turn ? truth.actorId : -1;
        if (actor >= 0 && actorKnown)
            differs(QStringLiteral("actor"), model.currentActor().first, actor);
        if (truth.lastDiscarderSeat >= 0) {
            differs(QStringLiteral("last discarder"), model.lastDiscarderId(),
                truth.seats.at(std::size_t(truth.lastDiscarderSeat)).playerId);
            differs(QStringLiteral("last discard"), int(model.lastDiscardedTile().code), int(truth.lastDiscard.code));
        }
    }
    for (std::size_t s = 0; s < truth.seats.size(); ++s) {
        const mjengine::SeatTruth& seat = truth.seats[s];
        // A player id of 0 marks an empty seat, which the model need not know.
        if (seat.playerId == 0)
            continue;
        const PlayerData* p = model.findPlayer(seat.playerId);
        const QString who = QStringLiteral("seat %1 (%2)").arg(s).arg(seat.playerId);
        if (!p) {
            faults << who + QStringLiteral(" is unknown to the model");
            continue;
        }
        differs(who + QStringLiteral(" score"), p->score(), seat.score);
        if (!playing)
            continue;
        differs(who + QStringLiteral(" wind"), p->wind(), seat.wind);
        differs(who + QStringLiteral(" tile count"), p->tileCount(), qint32(seat.hand.size()));
        if (int(s) == viewerSeat) {
            tile_vector own = p->tiles();
            std::sort(own.begin(), own.end());
            differs(who + QStringLiteral(" tiles"), tilesText(own), tilesText(seat.hand));
        }
        differs(who + QStringLiteral(" discards"), tilesText(p->discards()), tilesText(seat.discards));
        differs(who + QStringLiteral(" melds"), meldsText(setsOf(p->melds())), meldsText(seat.melds));
        tile_vector bonus = seat.bonusTiles;
        std::sort(bonus.begin(), bonus.end());
        differs(who + QStringLiteral(" bonus tiles"), tilesText(bonusOf(*p)), tilesText(bonus));
    }
    return faults;
}

// Adds the live and dead wall counters to every seated player's hand, discards, bonus tiles and
// meld tiles, and expects the ruleset's full wall. For example, a player with 10 tiles in hand, 2
// discards and one pong adds 15.
QString conservationFault(const GameModel& model, Ruleset ruleset)
{
    const RulesetInfo& info = rulesetInfo(ruleset);
    const int wall = info.liveWallSize() + info.deadWallSize();
    int total = model.liveTiles() + model.deadWallTiles();
    for (const auto& [id, p] : model.players()) {
        // Players the model knows but does not seat are left out of the count.
        if (!model.isSeated(id))
            continue;
        total += p.tileCount() + int(p.discards().size()) + int(p.bonusTiles().size());
        for (const meld_tuple& m : p.melds())
            total += meldTileCount(m);
    }
    if (total == wall)
        return {};
    return QStringLiteral("the model counts %1 tiles, the wall has %2").arg(total).arg(wall);
}

// Each call builds a fresh Run, with its own server, connection and engine.
RunResult runStream(const RunOptions& options)
{
    Run run(options);
    return run.play();
}

}
