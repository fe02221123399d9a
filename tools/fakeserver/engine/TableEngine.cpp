/*
 * Runs one table's game as a state machine: the host feeds it actions through act and clock ticks
 * through advance, and every change comes back as a list of events, each addressed to one seat,
 * all seats or all but one. Impl holds the wall, seats and one Pending decision per seat, and
 * phase decides which decisions may be open. A hand's control runs from startHand to draw, then
 * beginTurn, then discard, then openClaims, then resolveClaims, and on to the next draw, a claimed
 * meld or endWin; pongToKong adds a rob window. Both ends, endWin and endExhausted, go through
 * finishHand, which either asks every seat to be ready again or ends the game. Bots and timed-out
 * persons answer through the same apply path that checks human moves.
 */
#include "fakeserver/engine/TableEngine.h"

#include "fakeserver/engine/Scoring.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <random>
#include <sstream>

namespace mjengine {

namespace {

// Wire game states of a snapshot.
namespace wire_state {
// Only the wire states the snapshot writes are named here.
constexpr std::uint8_t initial = 0;
constexpr std::uint8_t tileClaimed = 3;
constexpr std::uint8_t tileDiscarded = 4;
constexpr std::uint8_t robbingTheKong = 5;
constexpr std::uint8_t scoresDue = 7;
}

// Wire end types of a hand.
namespace end_type {
constexpr std::uint8_t selfDrawn = 0;
constexpr std::uint8_t onDiscard = 1;
constexpr std::uint8_t robbedKong = 2;
constexpr std::uint8_t exhaustedWall = 3;
}

// A table with this many kongs offers no further kong of any kind.
constexpr int maxKongs = 4;
// The due time of a person's seat offer: nextDue leaves such a decision out, so no timer is asked
// for it.
constexpr qint64 noDeadline = std::numeric_limits<qint64>::max();
// A riichi declaration costs this much and needs at least this much score; each stick on the table
// is worth this much to the next winner.
constexpr std::int32_t riichiStake = 1000;

// Sorting keeps hands in tile order, which equality checks such as isPermutationOfWall and the
// highlighted index of the winning tile rely on.
void sortTiles(tile_vector& tiles)
{
    std::sort(tiles.begin(), tiles.end());
}

// Removes one copy only, the first found; returns false and leaves the vector as it was when the
// tile is absent.
bool removeTile(tile_vector& tiles, tile t)
{
    const auto it = std::find(tiles.begin(), tiles.end(), t);
    if (it == tiles.end())
        return false;
    tiles.erase(it);
    return true;
}

int countOf(const tile_vector& tiles, tile t)
{
    return int(std::count(tiles.begin(), tiles.end(), t));
}

std::vector<styx::wire_meld_offer> toWire(const meld_offer_vector& offers)
{
    std::vector<styx::wire_meld_offer> out;
    out.reserve(offers.size());
    for (const meld_offer& o : offers)
        out.push_back({ wireMeldType(o.type), o.t });
    return out;
}

// With no tile given, any offer of the type matches; with a tile, the offer's tile must match too.
bool hasOffer(const meld_offer_vector& offers, meld type, std::optional<tile> t = std::nullopt)
{
    return std::any_of(
        offers.begin(), offers.end(), [&](const meld_offer& o) { return o.type == type && (!t || o.t == *t); });
}

}

// Holds the whole table state behind TableEngine; the public methods only check seat numbers and
// forward to it.
struct TableEngine::Impl {
    // One chair at the table: the occupant's config plus the tiles and flags of the current hand,
    // which startHand clears, and the scores, wins and feeds, which carry across hands.
    struct Seat {
        SeatConfig player;
        int wind = 0;
        tile_vector hand;
        meld_tuple_vector melds;
        tile_vector bonus;
        tile_vector discards; // the pond
        tile_vector discardHistory; // every discard of the hand, for furiten
        int riichiDiscardIndex = -1;
        bool riichi = false;
        // Running score; handStartScore keeps its value at the deal so resultOf can report the
        // hand's change.
        std::int32_t score = 0;
        std::int32_t handStartScore = 0;
        std::int32_t wins = 0;
        std::int32_t feeds = 0;
        bool ready = false;
        // The furiten flag the client was last told about; updateFuriten sends an event only when
        // it changes.
        bool furiten = false;
        bool passedWin = false; // passed a winning tile since the own last turn
        bool riichiPassedWin = false; // the same in riichi: lasts the hand
        // False after two person time-outs in a row; the seat is then played as a bot until a
        // Reactivate action.
        bool active = true;
        int timeoutsInRow = 0;
        // Set when the seat is freed in the middle of a hand; finishHand empties the seat then.
        bool freeAfterHand = false;
        std::optional<tile> drawn; // the tile of the last draw, for the riichi discard

        bool occupied() const { return player.playerId != 0; }
        bool playedByBot() const { return player.bot || !active; }
    };

    // One seat's open decision.
    struct Pending {
        bool open = false;
        bool answered = false;
        qint64 start = 0;
        qint64 due = 0;
        bool byPerson = false; // a person's deadline: passing it is a time-out
        meld_offer_vector offers;
        Action answer;
    };

    EngineConfig config;
    int seatCount = 4;
    std::mt19937_64 rng;
    std::vector<Seat> seats;
    // Indexed by seat like seats; closeAll resets every entry before a new decision window opens.
    std::vector<Pending> pending;
    Phase phase = Phase::WaitingForPlayers;
    qint64 now = 0;

    // Hand state.
    std::int64_t handId = -1;
    int handNumber = 0;
    int prevalentWind = EAST;
    int dealer = 0;
    int repeatCounter = 0;
    int carriedSticks = 0; // riichi sticks from earlier hands
    int sticksThisHand = 0;
    std::deque<tile> live;
    tile_vector deadDraw; // replacement tiles
    // Empty outside riichi rulesets; the first five are dora indicators and the next five their
    // ura-dora.
    tile_vector indicators; // riichi: five dora and five ura-dora indicators
    tile_vector deadFill; // riichi: live tiles moved behind the replacement tiles
    std::int32_t liveCount = 0;
    std::int32_t deadCount = 0;
    std::int32_t dealtCount = 0;
    std::int32_t deadWallPosition = 0;
    // How many indicators are face up: 1 at a riichi deal, one more per kong up to 5.
    int doraShown = 0;
    int kongs = 0;
    int actor = -1;
    bool actorDrew = false; // the actor's turn began with a draw (not a claim)
    bool afterKong = false; // the actor's draw replaced a kong
    int lastDiscarder = -1;
    tile lastDiscard;
    bool discardOpen = false; // the last discard is still in the pond
    // A pong being extended while the others may rob it.
    int robber = -1;
    tile robTile;

    // Seats not filled from config start empty; each occupied seat gets an open ready decision
    // with no deadline, since the phase is still WaitingForPlayers.
    explicit Impl(EngineConfig c)
        : config(std::move(c))
        , seatCount(seatCountOf(config.ruleset))
        , rng(config.seed)
    {
        seats.resize(std::size_t(seatCount));
        pending.resize(std::size_t(seatCount));
        const std::int32_t start = config.startScore.value_or(startScoreOf(config.ruleset));
        for (int s = 0; s < seatCount; ++s) {
            if (std::size_t(s) < config.seats.size())
                seats[std::size_t(s)].player = config.seats[std::size_t(s)];
            seats[std::size_t(s)].score = start;
        }
        for (int s = 0; s < seatCount; ++s)
            if (seat(s).occupied())
                openDecision(s, {}, config.readyTimeMs);
    }

    // Player id 0 marks an empty seat, so asking for id 0 returns -1 rather than the first empty
    // seat.
    int seatOfPlayer(std::int32_t playerId) const
    {
        for (int s = 0; s < seatCount; ++s)
            if (playerId != 0 && seat(s).player.playerId == playerId)
                return s;
        return -1;
    }

    bool riichiRules() const { return rulesetInfo(config.ruleset).isRiichi() != 0; }
    Seat& seat(int s) { return seats.at(std::size_t(s)); }
    const Seat& seat(int s) const { return seats.at(std::size_t(s)); }
    Pending& pend(int s) { return pending.at(std::size_t(s)); }
    const Pending& pend(int s) const { return pending.at(std::size_t(s)); }
    std::int32_t pid(int s) const { return seat(s).player.playerId; }
    int next(int s) const { return (s + 1) % seatCount; }

    // Draws from the seeded generator so a given seed repeats every shuffle, dice roll and bot
    // choice; a bound of 0 returns 0 instead of dividing by zero.
    std::uint64_t random(std::uint64_t bound) { return bound == 0 ? 0 : rng() % bound; }
    // chance(30) is true when the roll in 0..99 is below 30, so about 30 times in 100.
    bool chance(int percent) { return int(random(100)) < percent; }

    // --- events ---

    template <class R> static void send(EngineEvents& out, Audience to, const R& record)
    {
        out.push_back({ to, styx::any_t(record) });
    }

    // --- decisions ---

    void openDecision(int s, meld_offer_vector offers, qint64 personTime)
    {
        Pending& p = pend(s);
        p.open = true;
        p.answered = false;
        p.offers = std::move(offers);
        p.start = now;
        p.byPerson = !seat(s).playedByBot();
        p.due = now + (p.byPerson ? personTime : config.botDelayMs);
        // A seat offer waits for its player as long as it takes.
        if (p.byPerson && phase == Phase::WaitingForPlayers)
            p.due = noDeadline;
        p.answer = Action {};
    }

    // The end of a decision's window as the client shows it; a seat offer has no deadline
    // but shows the usual time to answer.
    qint64 shownEnd(const Pending& p) const { return p.due == noDeadline ? p.start + config.readyTimeMs : p.due; }

    // Closing every decision before a new window keeps answers of the old window from counting in
    // the new one.
    void closeAll()
    {
        for (Pending& p : pending)
            p = Pending {};
    }

    // --- wall ---

    void buildWall()
    {
        tile_vector tiles = wallTilesOf(config.ruleset);
        // A preset wall is used only for the first hand and only when it holds exactly the
        // ruleset's tiles; otherwise the shuffle runs.
        if (handNumber == 1 && isPermutationOfWall(config.presetWall)) {
            tiles = config.presetWall;
        } else {
            // Fisher-Yates on our own generator: the same seed deals the same walls everywhere.
            for (std::size_t i = tiles.size(); i > 1; --i)
                std::swap(tiles[i - 1], tiles[std::size_t(random(i))]);
        }
        const RulesetInfo& info = rulesetInfo(config.ruleset);
        const std::size_t deadSize = std::size_t(info.deadWallSize());
        live.assign(tiles.begin(), tiles.end() - std::ptrdiff_t(deadSize));
        tile_vector dead(tiles.end() - std::ptrdiff_t(deadSize), tiles.end());
        indicators.clear();
        deadFill.clear();
        if (riichiRules()) {
            indicators.assign(dead.begin(), dead.begin() + 10);
            deadDraw.assign(dead.begin() + 10, dead.end());
        } else {
            deadDraw = dead;
        }
        liveCount = info.liveWallSize();
        deadCount = info.deadWallSize();
        dealtCount = 0;
        // Two dice decide where the wall is broken.
        deadWallPosition = std::int32_t(2 + random(6) + random(6));
        doraShown = riichiRules() ? 1 : 0;
        kongs = 0;
    }

    // Takes the tiles by value so sorting does not touch the config; an empty preset never counts
    // as a wall.
    bool isPermutationOfWall(tile_vector tiles) const
    {
        sortTiles(tiles);
        return !tiles.empty() && tiles == wallTilesOf(config.ruleset);
    }

    bool canDrawLive() const { return !live.empty(); }
    // International rules draw replacement tiles from the live wall's far end, so only the live
    // wall must be non-empty there.
    bool canDrawDead() const
    {
        if (config.ruleset == Ruleset::International)
            return !live.empty();
        return !deadDraw.empty();
    }

    // Draws from the front of the live wall; the counters passed to wallTilesTaken are the ones
    // invariants compares with the containers.
    tile takeLive()
    {
        const tile t = live.front();
        live.pop_front();
        wallTilesTaken(config.ruleset, 1, false, liveCount, deadCount, dealtCount);
        return t;
    }

    // The caller must check canDrawDead first, since each branch reads back() without a check.
    // Which end the tile comes from depends on the ruleset.
    tile takeDead()
    {
        tile t;
        switch (config.ruleset) {
        case Ruleset::International:
            t = live.back();
            live.pop_back();
            break;
        case Ruleset::Classic:
        case Ruleset::HongKong:
            t = deadDraw.back();
            deadDraw.pop_back();
            // The dead wall is refilled with a stack from the live wall once two are gone.
            if (int(deadDraw.size()) <= rulesetInfo(config.ruleset).deadWallSize() - 2 && live.size() > 1) {
                for (int i = 0; i < 2; ++i) {
                    deadDraw.insert(deadDraw.begin(), live.back());
                    live.pop_back();
                }
            }
            break;
        case Ruleset::EmaRiichi:
        case Ruleset::JapaneseRiichi:
        case Ruleset::KansaiRiichi:
            t = deadDraw.back();
            deadDraw.pop_back();
            // The last live tile moves behind the dead wall, which keeps its size.
            if (!live.empty()) {
                deadFill.push_back(live.back());
                live.pop_back();
            }
            break;
        }
        wallTilesTaken(config.ruleset, 1, true, liveCount, deadCount, dealtCount);
        return t;
    }

    // Before any kong, a riichi table shows one indicator; other rulesets have doraShown at 0 and
    // no indicators, so the result is empty.
    tile_vector shownDora() const
    {
        return tile_vector(indicators.begin(), indicators.begin() + std::min<std::ptrdiff_t>(doraShown, 5));
    }
    // The ura-dora run in step with the shown dora: with doraShown 2 this returns indicators 5 and
    // 6.
    tile_vector uraDora() const
    {
        if (indicators.size() < 10)
            return {};
        return tile_vector(indicators.begin() + 5, indicators.begin() + 5 + std::min<std::ptrdiff_t>(doraShown, 5));
    }

    // --- furiten (riichi rulesets) ---

    void updateFuriten(int s, EngineEvents& out)
    {
        if (!riichiRules())
            return;
        Seat& st = seat(s);
        bool f = st.passedWin || st.riichiPassedWin;
        if (!f && st.hand.size() % 3 == 1) {
            for (tile w : waitingTiles(st.hand, true))
                f = f || countOf(st.discardHistory, w) > 0;
        }
        if (f != st.furiten) {
            st.furiten = f;
            send(out, Audience::only(s), styx::furiten { f });
        }
    }

    // Adds the tile to a copy of the hand and tests it; furiten blocks the win only under riichi
    // rules.
    bool canWinOn(int s, tile t) const
    {
        const Seat& st = seat(s);
        if (riichiRules() && st.furiten)
            return false;
        tile_vector probe = st.hand;
        probe.push_back(t);
        return isCompleteHand(probe, riichiRules());
    }

    // --- hand flow ---

    bool allSeatsReady() const
    {
        return std::all_of(seats.begin(), seats.end(), [](const Seat& s) { return s.occupied() && s.ready; });
    }

    // Clears every seat's ready flag and opens a ready decision for each occupied seat; only
    // persons get the prompt event, bots answer through advance once their delay passes.
    void askReady(EngineEvents& out)
    {
        for (int s = 0; s < seatCount; ++s) {
            Seat& st = seat(s);
            st.ready = false;
            pend(s) = Pending {};
            if (!st.occupied())
                continue;
            openDecision(s, {}, config.readyTimeMs);
            if (!st.playedByBot())
                send(out, Audience::only(s), styx::are_you_ready { now, pend(s).due });
        }
    }

    // The order matters: the wall is built before the deal, seats are reset before the start_hand
    // event, and the dealer's first draw comes last, after every seat holds 13 tiles.
    void startHand(EngineEvents& out)
    {
        closeAll();
        ++handNumber;
        // With table id 7 and hand 3 the id is 700003.
        handId = std::int64_t(config.tableId) * 100000 + handNumber;
        buildWall();
        carriedSticks += sticksThisHand;
        sticksThisHand = 0;
        for (int s = 0; s < seatCount; ++s) {
            Seat& st = seat(s);
            // The dealer always gets wind 0; with four seats and dealer 2, seat 3 gets wind 1 and
            // seat 0 gets wind 2.
            st.wind = (s - dealer + seatCount) % seatCount;
            st.hand.clear();
            st.melds.clear();
            st.bonus.clear();
            st.discards.clear();
            st.discardHistory.clear();
            st.riichiDiscardIndex = -1;
            st.riichi = false;
            st.ready = false;
            st.furiten = false;
            st.passedWin = false;
            st.riichiPassedWin = false;
            st.drawn.reset();
            st.handStartScore = st.score;
        }
        actor = -1;
        lastDiscarder = -1;
        discardOpen = false;
        robber = -1;
        phase = Phase::Turn;

        styx::start_hand sh;
        sh.handId = handId;
        sh.seating.fill(0);
        for (int s = 0; s < seatCount; ++s)
            sh.seating.at(std::size_t(seat(s).wind)) = pid(s);
        for (int s = 0; s < seatCount; ++s)
            sh.roundScores.push_back({ pid(s), seat(s).score, seat(s).wins });
        sh.deadWallPosition = std::int8_t(deadWallPosition);
        sh.doraTiles = shownDora();
        sh.newRound = dealer == 0 && repeatCounter == 0;
        sh.tableState = { pid(0), std::uint8_t(prevalentWind), 0, std::uint8_t(std::min(repeatCounter, 255)) };
        sh.riichiSticks = std::uint8_t(std::min(carriedSticks, 255));
        send(out, Audience::all(), sh);

        // Deals 13 tiles to each seat in wind order starting at the dealer; the seat sees its
        // tiles, the others only a count.
        for (int i = 0; i < seatCount; ++i) {
            const int s = (dealer + i) % seatCount;
            tile_vector dealt;
            for (int k = 0; k < 13; ++k)
                dealt.push_back(takeLive());
            seat(s).hand = dealt;
            sortTiles(seat(s).hand);
            send(out, Audience::only(s), styx::tiles_from_wall { dealt, false });
            send(out, Audience::othersThan(s), styx::hidden_tiles_from_wall { 13, false, pid(s) });
        }
        draw(dealer, false, out);
    }

    // A draw for seat s; ends the hand at an empty wall.
    void draw(int s, bool fromDead, EngineEvents& out)
    {
        if (!(fromDead ? canDrawDead() : canDrawLive())) {
            endExhausted(out);
            return;
        }
        const tile t = fromDead ? takeDead() : takeLive();
        Seat& st = seat(s);
        st.hand.push_back(t);
        sortTiles(st.hand);
        st.drawn = t;
        // The own turn ends a passed win's furiten, unless riichi made it last.
        st.passedWin = false;
        send(out, Audience::only(s), styx::tile_from_wall { t, fromDead });
        send(out, Audience::othersThan(s), styx::hidden_tiles_from_wall { 1, fromDead, pid(s) });
        beginTurn(s, true, fromDead, out);
    }

    // Builds what the actor may do besides discarding. Bonus tiles in hand are offered alone, so
    // they must all be declared, each with a replacement draw, before a win, kong or riichi is
    // offered.
    meld_offer_vector turnOffers(int s) const
    {
        const Seat& st = seat(s);
        meld_offer_vector offers;
        for (tile t : st.hand)
            if (isBonusTile(t) && !hasOffer(offers, BONUS, t))
                offers.push_back({ BONUS, t });
        if (!offers.empty())
            return offers;
        // A win, a kong of four held tiles and an extended pong are offered only on a turn that
        // began with a draw, never right after a claim.
        if (actorDrew && isCompleteHand(st.hand, riichiRules()))
            offers.push_back({ MAHJONG, st.drawn.value_or(st.hand.back()) });
        if (actorDrew && !st.riichi && kongs < maxKongs && canDrawDead()) {
            for (tile t : st.hand)
                if (countOf(st.hand, t) == 4 && !hasOffer(offers, KONG, t))
                    offers.push_back({ KONG, t });
            // A pong meld whose fourth tile is in hand can be extended.
            for (const meld_tuple& m : st.melds)
                if (m.type == PONG && countOf(st.hand, m.t) > 0)
                    offers.push_back({ PONG_TO_KONG, m.t });
        }
        // Offers riichi with each distinct discard that leaves a hand waiting on at least one
        // tile.
        if (canDeclareRiichi(s)) {
            for (tile t : st.hand) {
                if (hasOffer(offers, RIICHI, t))
                    continue;
                tile_vector rest = st.hand;
                removeTile(rest, t);
                if (!waitingTiles(rest, true).empty())
                    offers.push_back({ RIICHI, t });
            }
        }
        return offers;
    }

    // Needs at least riichiStake points and at least one live tile per seat; every meld must be
    // concealed, so only concealed kongs keep riichi open.
    bool canDeclareRiichi(int s) const
    {
        const Seat& st = seat(s);
        if (!riichiRules() || st.riichi || !actorDrew || st.score < riichiStake || liveCount < seatCount)
            return false;
        return std::all_of(st.melds.begin(), st.melds.end(),
            [](const meld_tuple& m) { return m.visibility == game_protocol::meld_visibility::CONCEALED; });
    }

    void beginTurn(int s, bool drew, bool replacement, EngineEvents& out)
    {
        closeAll();
        phase = Phase::Turn;
        actor = s;
        actorDrew = drew;
        afterKong = replacement;
        const meld_offer_vector offers = turnOffers(s);
        openDecision(s, offers, config.turnTimeMs);
        send(out, Audience::all(), styx::player_should_act { pid(s), now, pend(s).due });
        if (!offers.empty() && !seat(s).playedByBot())
            out.push_back(suggestion(s));
    }

    EngineEvent suggestion(int s) const
    {
        const Pending& p = pend(s);
        const auto offers = toWire(p.offers);
        if (phase == Phase::Turn) {
            if (hasOffer(p.offers, BONUS))
                return { Audience::only(s), styx::any_t(styx::replacement_meld_suggestion { offers, p.start, p.due }) };
            return { Audience::only(s), styx::any_t(styx::concealed_meld_suggestion { offers, p.start, p.due }) };
        }
        if (phase == Phase::RobWindow)
            return { Audience::only(s), styx::any_t(styx::rob_the_kong_suggestion { offers, p.start, p.due }) };
        return { Audience::only(s), styx::any_t(styx::meld_suggestion { offers, p.start, p.due }) };
    }

    // --- the actor's moves ---

    std::string discard(int s, tile t, bool declareRiichi, EngineEvents& out)
    {
        Seat& st = seat(s);
        if (hasOffer(pend(s).offers, BONUS))
            return "bonus tiles must be declared first";
        if (countOf(st.hand, t) == 0)
            return "tile not in hand";
        // After a draw a riichi hand may only throw that drawn tile; after a claim drawn is empty
        // and this check does not apply.
        if (st.riichi && st.drawn && t != *st.drawn)
            return "a riichi hand discards the drawn tile";
        if (declareRiichi && !hasOffer(pend(s).offers, RIICHI, t))
            return "riichi not possible with this discard";
        removeTile(st.hand, t);
        st.drawn.reset();
        if (declareRiichi) {
            st.riichi = true;
            // Records the pond index of the declaring discard before pushing it, so the client can
            // show that tile turned sideways.
            st.riichiDiscardIndex = int(st.discards.size());
            st.score -= riichiStake;
            ++sticksThisHand;
        }
        st.discards.push_back(t);
        st.discardHistory.push_back(t);
        lastDiscarder = s;
        lastDiscard = t;
        discardOpen = true;
        if (declareRiichi)
            send(out, Audience::all(), styx::riichi { t, pid(s), st.score });
        else
            send(out, Audience::all(), styx::tile_discarded { t, pid(s) });
        updateFuriten(s, out);
        openClaims(out);
        return {};
    }

    // Offers for one seat on the last discard. A riichi seat, or any seat once the live wall is
    // empty, can only win on it.
    meld_offer_vector claimOffers(int s) const
    {
        const Seat& st = seat(s);
        const tile t = lastDiscard;
        meld_offer_vector offers;
        if (canWinOn(s, t))
            offers.push_back({ MAHJONG, t });
        if (st.riichi || live.empty())
            return offers;
        if (countOf(st.hand, t) >= 2)
            offers.push_back({ PONG, t });
        if (countOf(st.hand, t) == 3 && kongs < maxKongs && canDrawDead())
            offers.push_back({ KONG, t });
        const bool chowAllowed = config.ruleset != Ruleset::KansaiRiichi;
        // Chow is offered only to the next seat and only for codes below 27, taken as three runs
        // of nine. For code 10, n is 1 and the run is 9..17: low 8 is skipped, low 9 needs 9 and
        // 11 in hand, low 10 needs 11 and 12.
        if (chowAllowed && s == next(lastDiscarder) && t.code < 27) {
            const int n = t.code % 9;
            for (int low = t.code - 2; low <= t.code; ++low) {
                if (low < t.code - n || low + 2 > t.code - n + 8)
                    continue;
                bool ok = true;
                for (int c = low; c <= low + 2; ++c)
                    ok = ok && (c == t.code || countOf(st.hand, tile(std::int8_t(c))) > 0);
                if (ok)
                    offers.push_back({ CHOW, tile(std::int8_t(low)) });
            }
        }
        return offers;
    }

    // Opens a claim decision for each seat other than the discarder that has an offer; if no seat
    // has one, the claims resolve at once, which draws for the next seat.
    void openClaims(EngineEvents& out)
    {
        closeAll();
        phase = Phase::ClaimWindow;
        actor = -1;
        bool any = false;
        for (int s = 0; s < seatCount; ++s) {
            if (s == lastDiscarder)
                continue;
            meld_offer_vector offers = claimOffers(s);
            if (offers.empty())
                continue;
            any = true;
            openDecision(s, offers, config.claimTimeMs);
            if (!seat(s).playedByBot())
                out.push_back(suggestion(s));
        }
        if (!any)
            resolveClaims(out);
    }

    // The claim that wins: mahjong first (nearest after the discarder), then pong or kong,
    // then chow.
    void resolveClaims(EngineEvents& out)
    {
        int best = -1;
        int bestRank = 0;
        for (int i = 1; i < seatCount; ++i) {
            const int s = (lastDiscarder + i) % seatCount;
            const Pending& p = pend(s);
            if (!p.open || !p.answered)
                continue;
            int rank = 0;
            switch (p.answer.kind) {
            case ActionKind::Mahjong:
                rank = 3;
                break;
            case ActionKind::Pong:
            case ActionKind::Kong:
                rank = 2;
                break;
            case ActionKind::Chow:
                rank = 1;
                break;
            default:
                break;
            }
            if (rank > bestRank) {
                best = s;
                bestRank = rank;
            }
        }
        // Who let a winning tile pass is furiten until the own next turn, or for the hand in riichi.
        for (int s = 0; s < seatCount; ++s) {
            const Pending& p = pend(s);
            if (p.open && hasOffer(p.offers, MAHJONG) && !(s == best && bestRank == 3)) {
                seat(s).passedWin = true;
                if (seat(s).riichi)
                    seat(s).riichiPassedWin = true;
                updateFuriten(s, out);
            }
        }
        if (best < 0) {
            closeAll();
            draw(next(lastDiscarder), false, out);
            return;
        }
        const Action a = pend(best).answer;
        closeAll();
        if (a.kind == ActionKind::Mahjong) {
            send(out, Audience::all(), styx::mahjong_declared { pid(best) });
            endWin(best, lastDiscarder, lastDiscard, end_type::onDiscard, out);
            return;
        }
        claimMeld(best, a, out);
    }

    // The double remainder keeps the slot in 0..3 even when the difference is negative: owner wind
    // 0 and giver wind 1 give ((0-1-1)%4+4)%4 = 2; giver wind 3 gives 0.
    int claimSlot(int owner, int giver) const { return ((seat(owner).wind - seat(giver).wind - 1) % 4 + 4) % 4; }

    // Takes the discard from the giver's pond into a new exposed meld and removes the matching
    // tiles from the claimer's hand. A kong then draws a replacement; a pong or chow starts a turn
    // without a draw, so no win or kong is offered then.
    void claimMeld(int s, const Action& a, EngineEvents& out)
    {
        Seat& st = seat(s);
        const tile t = lastDiscard;
        Seat& giver = seat(lastDiscarder);
        giver.discards.pop_back();
        discardOpen = false;
        meld_tuple m;
        m.visibility = game_protocol::meld_visibility::EXPOSED;
        m.claimSlot = claimSlot(s, lastDiscarder);
        if (a.kind == ActionKind::Chow) {
            m.type = CHOW;
            m.t = a.t;
            // The claimed tile's place inside the run: claiming 11 into a chow starting at 9 gives
            // offset 2.
            m.claimedOffset = std::int8_t(t.code - a.t.code);
            for (int c = a.t.code; c <= a.t.code + 2; ++c)
                if (c != t.code)
                    removeTile(st.hand, tile(std::int8_t(c)));
            send(out, Audience::all(), styx::someone_declared_chow { a.t, pid(s) });
            send(out, Audience::all(), styx::chow { a.t, pid(s) });
        } else if (a.kind == ActionKind::Pong) {
            m.type = PONG;
            m.t = t;
            m.claimedOffset = 0;
            removeTile(st.hand, t);
            removeTile(st.hand, t);
            send(out, Audience::all(), styx::someone_declared_pong { t, pid(s) });
            send(out, Audience::all(), styx::pong { t, pid(s) });
        } else {
            m.type = KONG;
            m.t = t;
            m.claimedOffset = 0;
            for (int i = 0; i < 3; ++i)
                removeTile(st.hand, t);
            ++kongs;
            send(out, Audience::all(), styx::someone_declared_kong { t, pid(s) });
            send(out, Audience::all(), styx::kong { t, std::uint8_t(game_protocol::meld_visibility::EXPOSED), pid(s) });
        }
        st.melds.push_back(m);
        updateFuriten(s, out);
        if (m.type == KONG) {
            revealKanDora(out);
            draw(s, true, out);
        } else {
            st.drawn.reset();
            beginTurn(s, false, false, out);
        }
    }

    // Turns up the next indicator, up to five; does nothing outside riichi rulesets.
    void revealKanDora(EngineEvents& out)
    {
        if (!riichiRules() || doraShown >= 5)
            return;
        ++doraShown;
        send(out, Audience::all(), styx::kan_dora { config.tableId, indicators.at(std::size_t(doraShown - 1)) });
    }

    std::string concealedKong(int s, tile t, EngineEvents& out)
    {
        if (!hasOffer(pend(s).offers, KONG, t))
            return "no concealed kong of this tile";
        Seat& st = seat(s);
        for (int i = 0; i < 4; ++i)
            removeTile(st.hand, t);
        // -1 fills the claim slot and offset, since no tile of this meld was claimed from another
        // seat.
        st.melds.push_back({ KONG, game_protocol::meld_visibility::CONCEALED, t, -1, -1 });
        ++kongs;
        send(out, Audience::all(), styx::kong { t, std::uint8_t(game_protocol::meld_visibility::CONCEALED), pid(s) });
        updateFuriten(s, out);
        revealKanDora(out);
        draw(s, true, out);
        return {};
    }

    // Does not extend the pong yet: it opens a rob window for every other seat that could win on
    // the tile, and only completes the kong at once when no seat can.
    std::string pongToKong(int s, tile t, EngineEvents& out)
    {
        if (!hasOffer(pend(s).offers, PONG_TO_KONG, t))
            return "no pong of this tile to extend";
        closeAll();
        // Others waiting on the tile may rob the kong.
        bool any = false;
        robber = s;
        robTile = t;
        phase = Phase::RobWindow;
        actor = -1;
        for (int o = 0; o < seatCount; ++o) {
            if (o == s || !canWinOn(o, t))
                continue;
            if (!any)
                send(out, Audience::all(), styx::someone_declared_kong { t, pid(s) });
            any = true;
            openDecision(o, { { MAHJONG, t } }, config.claimTimeMs);
            if (!seat(o).playedByBot())
                out.push_back(suggestion(o));
        }
        if (!any)
            completePongToKong(out);
        return {};
    }

    // Uses robber and robTile saved by pongToKong, so it must run before anything clears them; the
    // fourth tile leaves the hand and the pong meld becomes a kong.
    void completePongToKong(EngineEvents& out)
    {
        const int s = robber;
        const tile t = robTile;
        robber = -1;
        closeAll();
        Seat& st = seat(s);
        removeTile(st.hand, t);
        for (meld_tuple& m : st.melds) {
            if (m.type == PONG && m.t == t) {
                m.type = KONG;
                break;
            }
        }
        ++kongs;
        send(out, Audience::all(), styx::pong_to_kong { t, pid(s) });
        updateFuriten(s, out);
        revealKanDora(out);
        draw(s, true, out);
    }

    // The first seat after the extender, in seat order, that answered mahjong wins on the robbed
    // tile. Otherwise every seat that had a rob decision let a winning tile pass and is marked for
    // furiten before the kong completes.
    void resolveRob(EngineEvents& out)
    {
        for (int i = 1; i < seatCount; ++i) {
            const int s = (robber + i) % seatCount;
            const Pending& p = pend(s);
            if (p.open && p.answered && p.answer.kind == ActionKind::Mahjong) {
                const int from = robber;
                const tile t = robTile;
                closeAll();
                robber = -1;
                send(out, Audience::all(), styx::mahjong_declared { pid(s) });
                endWin(s, from, t, end_type::robbedKong, out);
                return;
            }
        }
        for (int s = 0; s < seatCount; ++s) {
            if (pend(s).open) {
                seat(s).passedWin = true;
                if (seat(s).riichi)
                    seat(s).riichiPassedWin = true;
                updateFuriten(s, out);
            }
        }
        completePongToKong(out);
    }

    // Sets the bonus tile aside and draws a replacement, which starts a new turn with fresh
    // offers.
    std::string bonus(int s, tile t, EngineEvents& out)
    {
        if (!hasOffer(pend(s).offers, BONUS, t))
            return "not a bonus tile of the hand";
        Seat& st = seat(s);
        removeTile(st.hand, t);
        st.bonus.push_back(t);
        send(out, Audience::all(), styx::declare_bonus { { t }, pid(s) });
        draw(s, true, out);
        return {};
    }

    // --- hand end ---

    styx::hand_result resultOf(int s) const
    {
        const Seat& st = seat(s);
        styx::hand_result r;
        r.playerId = pid(s);
        r.currentScore = st.score;
        r.settlement = st.score - st.handStartScore;
        return r;
    }

    // Waiting on a tile with the tiles held between turns.
    bool handIsReady(int s) const
    {
        const Seat& st = seat(s);
        return st.hand.size() % 3 == 1 && !waitingTiles(st.hand, riichiRules()).empty();
    }

    // A loser's result: a ready hand, shown with its tiles, only where the rules score one.
    void markReadyHand(int s, styx::hand_result& r) const
    {
        if (!riichiRules() || !handIsReady(s))
            return;
        r.scoreType = 1;
        r.highlightedGroups.push_back({ 0, seat(s).hand });
    }

    // Frees seats marked freeAfterHand, moves the deal on, decides whether the game is over, sends
    // hand_end, and then either stops or asks every seat to be ready again.
    void finishHand(styx::hand_end& he, bool dealerKeeps, EngineEvents& out)
    {
        he.handId = handId;
        for (int s = 0; s < seatCount; ++s)
            if (seat(s).freeAfterHand) {
                seat(s).player = SeatConfig {};
                seat(s).freeAfterHand = false;
                seat(s).active = true;
                seat(s).timeoutsInRow = 0;
            }
        // A kept deal only raises the repeat counter; a passed deal resets it and, when it comes
        // back to seat 0, moves the prevalent wind on.
        if (dealerKeeps) {
            ++repeatCounter;
        } else {
            repeatCounter = 0;
            dealer = next(dealer);
            if (dealer == 0)
                ++prevalentWind;
        }
        const bool bust
            = riichiRules() && std::any_of(seats.begin(), seats.end(), [](const Seat& st) { return st.score < 0; });
        const bool handsDone = config.handsPerGame > 0 && handNumber >= config.handsPerGame;
        // With windRounds 1 the game ends once the deal has passed all the way round and
        // prevalentWind reaches 1; a gameType of 0 ends it after any hand.
        he.gameOver = config.gameType == 0 || prevalentWind >= std::max(config.windRounds, 1) || bust || handsDone;
        closeAll();
        actor = -1;
        send(out, Audience::all(), he);
        if (he.gameOver) {
            phase = Phase::GameOver;
            return;
        }
        phase = Phase::Scoring;
        askReady(out);
    }

    // discarder -1 marks a self-drawn win. Values the hand, applies the settlement and the riichi
    // sticks, and builds the results before finishHand moves the deal.
    void endWin(int winner, int discarder, tile winTile, std::uint8_t endType, EngineEvents& out)
    {
        Seat& w = seat(winner);
        WinInfo info;
        info.ruleset = config.ruleset;
        info.concealed = w.hand;
        // On a discard or robbed kong the winning tile is not yet in hand, so it is added; a
        // self-drawn tile is already there.
        if (discarder >= 0) {
            info.concealed.push_back(winTile);
            sortTiles(info.concealed);
        }
        info.melds = w.melds;
        info.bonusTiles = w.bonus;
        info.winningTile = winTile;
        info.selfDrawn = discarder < 0;
        info.riichi = w.riichi;
        // A replacement draw counts for the win only when the tile was self-drawn.
        info.afterKong = discarder < 0 && afterKong;
        info.robbedKong = endType == end_type::robbedKong;
        info.seatWind = w.wind;
        info.prevalentWind = prevalentWind;
        info.doraIndicators = shownDora();
        if (w.riichi)
            info.uraDoraIndicators = uraDora();
        const HandValue value = valueHand(info);
        const std::vector<std::int32_t> pay
            = winSettlement(config.ruleset, value.handScore, winner, discarder, dealer, seatCount);
        for (int s = 0; s < seatCount; ++s)
            seat(s).score += pay[std::size_t(s)];
        // The winner takes every riichi stick on the table.
        w.score += (carriedSticks + sticksThisHand) * riichiStake;
        carriedSticks = 0;
        sticksThisHand = 0;
        ++w.wins;
        if (discarder >= 0)
            ++seat(discarder).feeds;

        styx::hand_end he;
        for (int s = 0; s < seatCount; ++s) {
            styx::hand_result r = resultOf(s);
            if (s == winner) {
                r.handScore = value.handScore;
                r.points = value.points;
                r.pointsTotal = value.pointsTotal;
                r.doubles = value.doubles;
                r.doublesTotal = value.doublesTotal;
                r.limitHands = value.limitHands;
                r.limitValue = value.limitValue;
                r.bonusPoints = value.bonusPoints;
                r.scoreType = 2;
                // The winning tile's position in the sorted tiles plus one is sent as the group
                // index, 0 when it is not found: a tile at position 4 gives index 5.
                const auto at = std::find(info.concealed.begin(), info.concealed.end(), winTile);
                const auto index = std::uint8_t(at == info.concealed.end() ? 0 : (at - info.concealed.begin()) + 1);
                r.highlightedGroups.push_back({ index, info.concealed });
            } else {
                markReadyHand(s, r);
            }
            he.results.push_back(std::move(r));
        }
        he.doraTiles = shownDora();
        if (w.riichi)
            he.uraDoraTiles = uraDora();
        he.endType = endType;
        finishHand(he, winner == dealer, out);
    }

    // Settles by which seats hold a ready hand; the winner-less hand leaves every riichi stick on
    // the table for a later winner.
    void endExhausted(EngineEvents& out)
    {
        std::vector<bool> ready(std::size_t(seatCount), false);
        for (int s = 0; s < seatCount; ++s)
            ready[std::size_t(s)] = handIsReady(s);
        const std::vector<std::int32_t> pay = exhaustedSettlement(config.ruleset, ready);
        for (int s = 0; s < seatCount; ++s)
            seat(s).score += pay[std::size_t(s)];
        // The sticks stay on the table for the next winner.
        carriedSticks += sticksThisHand;
        sticksThisHand = 0;
        styx::hand_end he;
        for (int s = 0; s < seatCount; ++s) {
            styx::hand_result r = resultOf(s);
            markReadyHand(s, r);
            he.results.push_back(std::move(r));
        }
        he.doraTiles = shownDora();
        he.endType = end_type::exhaustedWall;
        // A riichi dealer with a ready hand keeps the seat; elsewhere a washout repeats it.
        const bool dealerKeeps = riichiRules() ? bool(ready[std::size_t(dealer)]) : true;
        finishHand(he, dealerKeeps, out);
    }

    // --- actions ---

    std::string apply(int s, const Action& a, EngineEvents& out)
    {
        Pending& p = pend(s);
        switch (phase) {
        case Phase::WaitingForPlayers:
        case Phase::Scoring:
            if (a.kind != ActionKind::Ready)
                return "only ready is expected now";
            // A second ready is refused, so a seat cannot start a hand twice or reset its
            // decision.
            if (seat(s).ready)
                return "already ready";
            seat(s).ready = true;
            p = Pending {};
            send(out, Audience::all(), styx::ready { pid(s) });
            // The hand starts on the last missing ready, inside that seat's action.
            if (allSeatsReady())
                startHand(out);
            return {};
        case Phase::Turn:
            if (s != actor || !p.open)
                return "not this seat's turn";
            switch (a.kind) {
            case ActionKind::Discard:
                return discard(s, a.t, false, out);
            case ActionKind::Riichi:
                return discard(s, a.t, true, out);
            case ActionKind::Kong:
                return concealedKong(s, a.t, out);
            case ActionKind::PongToKong:
                return pongToKong(s, a.t, out);
            case ActionKind::Bonus:
                return bonus(s, a.t, out);
            case ActionKind::Mahjong: {
                if (!hasOffer(p.offers, MAHJONG))
                    return "no complete hand";
                // The same winning tile turnOffers used: the drawn one, or the last tile in hand
                // when none is recorded.
                const tile t = seat(s).drawn.value_or(seat(s).hand.back());
                send(out, Audience::all(), styx::mahjong_declared { pid(s) });
                endWin(s, -1, t, end_type::selfDrawn, out);
                return {};
            }
            default:
                return "not an action of the own turn";
            }
        case Phase::ClaimWindow:
        // A claim is recorded, not carried out: resolution waits until every open decision is
        // answered. In the rob window only mahjong or pass can be accepted.
        case Phase::RobWindow: {
            if (!p.open || p.answered)
                return "no claim open for this seat";
            bool ok = false;
            switch (a.kind) {
            case ActionKind::Pass:
                ok = true;
                break;
            case ActionKind::Mahjong:
                ok = hasOffer(p.offers, MAHJONG);
                break;
            case ActionKind::Pong:
                ok = phase == Phase::ClaimWindow && hasOffer(p.offers, PONG);
                break;
            case ActionKind::Kong:
                ok = phase == Phase::ClaimWindow && hasOffer(p.offers, KONG);
                break;
            case ActionKind::Chow:
                ok = phase == Phase::ClaimWindow && hasOffer(p.offers, CHOW, a.t);
                break;
            default:
                break;
            }
            if (!ok)
                return "claim not offered";
            p.answered = true;
            p.answer = a;
            const bool allAnswered
                = std::all_of(pending.begin(), pending.end(), [](const Pending& q) { return !q.open || q.answered; });
            if (allAnswered) {
                if (phase == Phase::ClaimWindow)
                    resolveClaims(out);
                else
                    resolveRob(out);
            }
            return {};
        }
        case Phase::GameOver:
            return "the game is over";
        }
        return "unknown phase";
    }

    // --- bots ---

    // How much a tile is worth keeping: pairs, pongs and near neighbours count; isolated
    // honours and terminals are worth least.
    int keepValue(const tile_vector& hand, tile t) const
    {
        const int same = countOf(hand, t);
        int v = (same - 1) * 10;
        if (isHonour(t))
            return v;
        for (tile o : hand) {
            if (o.code >= 27 || o.code / 9 != t.code / 9 || o == t)
                continue;
            const int d = std::abs(o.code - t.code);
            v += d == 1 ? 4 : (d == 2 ? 2 : 0);
        }
        return v + (isTerminalOrHonour(t) ? 0 : 1);
    }

    // First tries each discard and keeps the one leaving the most waiting tiles, the first such
    // tile on ties; only when no discard leaves a ready hand does it throw the tile of lowest
    // keepValue.
    tile botDiscard(int s) const
    {
        const Seat& st = seat(s);
        if (st.riichi && st.drawn)
            return *st.drawn;
        // Keep a ready hand when a discard allows it.
        tile best = st.hand.front();
        int bestWaits = 0;
        for (tile t : st.hand) {
            tile_vector rest = st.hand;
            removeTile(rest, t);
            const int waits = int(waitingTiles(rest, riichiRules()).size());
            if (waits > bestWaits) {
                bestWaits = waits;
                best = t;
            }
        }
        if (bestWaits > 0)
            return best;
        int lowest = 1 << 30;
        for (tile t : st.hand) {
            const int v = keepValue(st.hand, t);
            if (v < lowest) {
                lowest = v;
                best = t;
            }
        }
        return best;
    }

    // Order of preference: bonus tiles, a win, any kong, then a discard, declaring riichi whenever
    // that discard allows it.
    Action botTurn(int s)
    {
        const meld_offer_vector& offers = pend(s).offers;
        for (const meld_offer& o : offers)
            if (o.type == BONUS)
                return { ActionKind::Bonus, o.t };
        if (hasOffer(offers, MAHJONG))
            return { ActionKind::Mahjong, tile() };
        for (const meld_offer& o : offers) {
            if (o.type == KONG)
                return { ActionKind::Kong, o.t };
            if (o.type == PONG_TO_KONG)
                return { ActionKind::PongToKong, o.t };
        }
        const tile t = botDiscard(s);
        if (hasOffer(offers, RIICHI, t))
            return { ActionKind::Riichi, t };
        return { ActionKind::Discard, t };
    }

    // Always takes a win. Otherwise rolls for kong (50), pong (90 for codes from 31 up or for 27
    // plus the seat's or prevalent wind, else 5 in riichi and 30 elsewhere) and each chow in turn,
    // and passes if every roll fails.
    Action botClaim(int s)
    {
        const meld_offer_vector& offers = pend(s).offers;
        if (hasOffer(offers, MAHJONG))
            return { ActionKind::Mahjong, tile() };
        const tile t = lastDiscard;
        // The chow loop below is skipped for such tiles only in riichi rulesets.
        const bool valuable = t.code >= 31 || t.code == 27 + seat(s).wind || t.code == 27 + prevalentWind;
        // Riichi bots keep their hands closed unless the pong scores.
        const int pongChance = valuable ? 90 : (riichiRules() ? 5 : 30);
        if (hasOffer(offers, KONG) && chance(50))
            return { ActionKind::Kong, t };
        if (hasOffer(offers, PONG) && chance(pongChance))
            return { ActionKind::Pong, t };
        if (!riichiRules() || !valuable) {
            for (const meld_offer& o : offers)
                if (o.type == CHOW && chance(riichiRules() ? 5 : 20))
                    return { ActionKind::Chow, o.t };
        }
        return { ActionKind::Pass, tile() };
    }

    Action botAction(int s)
    {
        switch (phase) {
        case Phase::Turn:
            return botTurn(s);
        case Phase::ClaimWindow:
            return botClaim(s);
        case Phase::RobWindow:
            // A rob decision is opened only for seats that can win on the tile, so a bot there
            // always robs.
            return { ActionKind::Mahjong, tile() };
        default:
            return { ActionKind::Ready, tile() };
        }
    }

    // The move a person's time-out makes.
    Action safeAction(int s) const
    {
        switch (phase) {
        case Phase::Turn: {
            const Pending& p = pend(s);
            for (const meld_offer& o : p.offers)
                if (o.type == BONUS)
                    return { ActionKind::Bonus, o.t };
            const Seat& st = seat(s);
            return { ActionKind::Discard, st.drawn.value_or(botDiscard(s)) };
        }
        case Phase::ClaimWindow:
        case Phase::RobWindow:
            return { ActionKind::Pass, tile() };
        default:
            return { ActionKind::Ready, tile() };
        }
    }

    // The seat whose open decision is due first at `now`, -1 none.
    int dueSeat() const
    {
        int best = -1;
        for (int s = 0; s < seatCount; ++s) {
            const Pending& p = pend(s);
            if (!p.open || p.answered || !seat(s).occupied() || p.due > now)
                continue;
            if (best < 0 || p.due < pend(best).due)
                best = s;
        }
        return best;
    }

    // Returns an empty string when consistent. Counts every tile in hands, bonus sets, ponds,
    // melds and all wall parts, and checks the total and each code's count against the ruleset's
    // wall and the wall counters.
    std::string invariants() const
    {
        std::ostringstream err;
        int held = 0;
        std::vector<int> counts(std::size_t(tile::last + 1), 0);
        auto count = [&](const tile_vector& tiles) {
            for (tile t : tiles) {
                ++held;
                if (t.code >= 0 && t.code <= tile::last)
                    ++counts[std::size_t(t.code)];
            }
        };
        for (const Seat& st : seats) {
            count(st.hand);
            count(st.bonus);
            count(st.discards);
            for (const meld_tuple& m : st.melds) {
                // A chow is rebuilt from its first tile and the next two codes; other melds count
                // their tile 4 times for a kong and 3 times otherwise.
                if (m.type == CHOW)
                    count({ m.t, tile(std::int8_t(m.t.code + 1)), tile(std::int8_t(m.t.code + 2)) });
                else
                    count(tile_vector(m.type == KONG ? 4 : 3, m.t));
            }
        }
        const int inWall = int(live.size() + deadDraw.size() + indicators.size() + deadFill.size());
        count(tile_vector(live.begin(), live.end()));
        count(deadDraw);
        count(indicators);
        count(deadFill);
        // Claimed discards are in melds, not ponds: each physical tile is counted once.
        const int wallSize = int(wallTilesOf(config.ruleset).size());
        if (handId >= 0 && held != wallSize)
            err << "tiles counted " << held << " != wall size " << wallSize << "; ";
        if (handId >= 0 && liveCount + deadCount + (held - inWall) != wallSize)
            err << "counters " << liveCount << "+" << deadCount << " + held " << held - inWall << " != " << wallSize
                << "; ";
        if (handId >= 0 && liveCount != int(live.size()))
            err << "live counter " << liveCount << " != live tiles " << live.size() << "; ";
        if (handId >= 0 && deadCount != inWall - int(live.size()))
            err << "dead counter " << deadCount << " != dead tiles " << inWall - int(live.size()) << "; ";
        if (handId >= 0) {
            const tile_vector all = wallTilesOf(config.ruleset);
            for (int c = 0; c <= tile::last; ++c)
                if (counts[std::size_t(c)] != countOf(all, tile(std::int8_t(c))))
                    err << "tile " << c << " counted " << counts[std::size_t(c)] << " times; ";
        }
        return err.str();
    }
};

TableEngine::TableEngine(EngineConfig config)
    : d(std::make_unique<Impl>(std::move(config)))
{
}

TableEngine::~TableEngine() = default;

const EngineConfig& TableEngine::config() const
{
    return d->config;
}

int TableEngine::seatCount() const
{
    return d->seatCount;
}

// During a hand only the seated player may be set again, which changes only the bot flag and keeps
// the seat from being freed at the hand's end. Between hands a player already seated elsewhere is
// refused; a new occupant starts with no wins or feeds, and the ready decision is reopened unless
// the seat is ready.
bool TableEngine::setSeat(int seat, const SeatConfig& player)
{
    if (seat < 0 || seat >= d->seatCount || player.playerId == 0)
        return false;
    Impl::Seat& st = d->seat(seat);
    const bool betweenHands = d->phase == Phase::WaitingForPlayers || d->phase == Phase::Scoring;
    if (!betweenHands) {
        if (d->phase == Phase::GameOver || st.player.playerId != player.playerId)
            return false;
        st.player.bot = player.bot;
        st.freeAfterHand = false;
        return true;
    }
    if (d->seatOfPlayer(player.playerId) >= 0 && st.player.playerId != player.playerId)
        return false;
    const bool changed = st.player.playerId != player.playerId;
    st.player = player;
    if (changed) {
        st.ready = false;
        st.active = true;
        st.timeoutsInRow = 0;
        st.wins = 0;
        st.feeds = 0;
    }
    if (!st.ready)
        d->openDecision(seat, {}, d->config.readyTimeMs);
    return true;
}

// Between hands the seat is emptied at once; during a hand a bot plays it and finishHand empties
// it.
bool TableEngine::freeSeat(int seat)
{
    if (seat < 0 || seat >= d->seatCount || !d->seat(seat).occupied())
        return false;
    Impl::Seat& st = d->seat(seat);
    if (d->phase == Phase::WaitingForPlayers || d->phase == Phase::Scoring) {
        st.player = SeatConfig {};
        st.ready = false;
        d->pend(seat) = Impl::Pending {};
        return true;
    }
    st.player.bot = true;
    st.freeAfterHand = true;
    return true;
}

int TableEngine::seatOfPlayer(std::int32_t playerId) const
{
    return d->seatOfPlayer(playerId);
}

// The clock never moves back: an earlier now is ignored. A refused action returns its reason and
// no events; an accepted one from a person ends that seat's run of time-outs.
ActionResult TableEngine::act(int seat, const Action& action, qint64 now)
{
    ActionResult result;
    d->now = std::max(d->now, now);
    if (seat < 0 || seat >= d->seatCount || !d->seat(seat).occupied()) {
        result.refusal = "no player at this seat";
        return result;
    }
    Impl::Seat& st = d->seat(seat);
    // Reactivate is handled here, not in apply, so it works in any phase.
    if (action.kind == ActionKind::Reactivate) {
        if (st.active) {
            result.refusal = "the seat is active";
            return result;
        }
        st.active = true;
        st.timeoutsInRow = 0;
        Impl::send(result.events, Audience::only(seat), styx::active { true });
        result.accepted = true;
        return result;
    }
    result.refusal = d->apply(seat, action, result.events);
    result.accepted = result.refusal.empty();
    if (result.accepted && !st.player.bot)
        st.timeoutsInRow = 0;
    if (!result.accepted)
        result.events.clear();
    return result;
}

// Plays every decision that is due, repeating until none is: a person's overdue decision counts as
// a time-out and gets the safe move, and a bot's gets its chosen move. One call can run a whole
// sequence of bot turns and claims.
EngineEvents TableEngine::advance(qint64 now)
{
    EngineEvents out;
    d->now = std::max(d->now, now);
    for (int s = d->dueSeat(); s >= 0; s = d->dueSeat()) {
        Impl::Seat& st = d->seat(s);
        Action a;
        if (d->pend(s).byPerson && !st.playedByBot()) {
            Impl::send(out, Audience::only(s), styx::timeout_occurred {});
            // The second time-out in a row deactivates the seat, which then plays as a bot until
            // it reactivates.
            if (++st.timeoutsInRow >= 2 && st.active) {
                st.active = false;
                Impl::send(out, Audience::only(s), styx::active { false });
            }
            a = d->safeAction(s);
        } else {
            a = d->botAction(s);
        }
        if (!d->apply(s, a, out).empty()) {
            // A bot's choice that the rules refuse falls back to the safe move.
            if (!d->apply(s, d->safeAction(s), out).empty()) {
                // Closing the decision keeps dueSeat from returning the same seat forever when
                // even the safe move is refused.
                d->pend(s).open = false;
            }
        }
    }
    return out;
}

// Empty when nothing waits on a time; seat offers with no deadline are left out.
std::optional<qint64> TableEngine::nextDue() const
{
    std::optional<qint64> due;
    for (int s = 0; s < d->seatCount; ++s) {
        const Impl::Pending& p = d->pend(s);
        if (p.open && !p.answered && d->seat(s).occupied() && p.due != noDeadline && (!due || p.due < *due))
            due = p.due;
    }
    return due;
}

// Lists every occupied seat's public state; the time window shown is that of the first open
// decision in seat order, or just now when none is open.
styx::game_data TableEngine::snapshot(int viewerSeat, qint64 now) const
{
    (void)viewerSeat; // a snapshot shows counts only; own tiles come as private data
    styx::game_data g;
    g.handId = d->handId;
    for (int s = 0; s < d->seatCount; ++s) {
        const Impl::Seat& st = d->seat(s);
        if (!st.occupied())
            continue;
        styx::snapshot_player p;
        p.playerId = st.player.playerId;
        p.tileCount = std::uint8_t(st.hand.size());
        for (const meld_tuple& m : st.melds)
            p.melds.push_back({ wireMeldType(m.type), std::uint8_t(m.visibility), m.t, m.claimSlot, m.claimedOffset });
        p.bonusTiles = st.bonus;
        p.discards = st.discards;
        p.riichiDiscardIndex = std::int16_t(st.riichiDiscardIndex);
        p.wind = std::uint8_t(st.wind);
        p.score = st.score;
        p.roundScore = st.wins;
        p.ready = st.ready;
        g.players.push_back(std::move(p));
    }
    switch (d->phase) {
    case Phase::WaitingForPlayers:
        g.gameState = wire_state::initial;
        break;
    case Phase::Turn:
        g.gameState = d->actorDrew ? wire_state::tileDiscarded : wire_state::tileClaimed;
        g.currentTurn = { d->pid(d->actor) };
        break;
    case Phase::ClaimWindow:
    case Phase::RobWindow:
        g.gameState = d->phase == Phase::ClaimWindow ? wire_state::tileDiscarded : wire_state::robbingTheKong;
        for (int s = 0; s < d->seatCount; ++s)
            if (d->pend(s).open && !d->pend(s).answered)
                g.currentTurn.push_back(d->pid(s));
        break;
    case Phase::Scoring:
    case Phase::GameOver:
        g.gameState = wire_state::scoresDue;
        break;
    }
    g.start = now;
    g.end = now;
    for (int s = 0; s < d->seatCount; ++s) {
        if (d->pend(s).open) {
            g.start = d->pend(s).start;
            g.end = d->shownEnd(d->pend(s));
            break;
        }
    }
    // While a discard is still in the pond this holds the discarder's player id, otherwise -1.
    g.snapshotValue = d->discardOpen && d->lastDiscarder >= 0 ? d->pid(d->lastDiscarder) : -1;
    g.liveTiles = std::int16_t(d->liveCount);
    g.deadWallTiles = std::int16_t(d->deadCount);
    g.deadWallPosition = std::int16_t(d->deadWallPosition);
    g.deadWallTilesDealt = std::int16_t(d->dealtCount);
    g.doraTiles = d->shownDora();
    g.tableState = { d->pid(0), std::uint8_t(d->prevalentWind), 0, std::uint8_t(std::min(d->repeatCounter, 255)) };
    g.riichiSticks = std::uint8_t(std::min(d->carriedSticks, 255));
    return g;
}

// An out-of-range seat gives a default value instead of failing.
styx::private_player_data TableEngine::privateData(int seat) const
{
    if (seat < 0 || seat >= d->seatCount)
        return {};
    const Impl::Seat& st = d->seat(seat);
    return { st.hand, st.active, st.furiten };
}

// Rebuilds, from the stored decision, the prompt events an open unanswered decision of the seat
// needs; nothing for a closed or answered one.
EngineEvents TableEngine::pendingPrompts(int seat, qint64 now) const
{
    (void)now;
    EngineEvents out;
    if (seat < 0 || seat >= d->seatCount)
        return out;
    const Impl::Pending& p = d->pend(seat);
    if (!p.open || p.answered)
        return out;
    switch (d->phase) {
    case Phase::WaitingForPlayers:
    case Phase::Scoring:
        Impl::send(out, Audience::only(seat), styx::are_you_ready { p.start, d->shownEnd(p) });
        break;
    case Phase::Turn:
        Impl::send(out, Audience::only(seat), styx::player_should_act { d->pid(seat), p.start, p.due });
        if (!p.offers.empty())
            out.push_back(d->suggestion(seat));
        break;
    case Phase::ClaimWindow:
    case Phase::RobWindow:
        out.push_back(d->suggestion(seat));
        break;
    case Phase::GameOver:
        break;
    }
    return out;
}

// A full view for checks and tools, hidden tiles included. The dead wall is given as indicators,
// then replacement tiles, then the moved live tiles, and all five ura-dora indicators are listed
// whether shown or not.
EngineTruth TableEngine::truth() const
{
    EngineTruth t;
    t.ruleset = d->config.ruleset;
    t.phase = d->phase;
    t.handId = d->handId;
    t.handNumber = d->handNumber;
    t.prevalentWind = d->prevalentWind;
    t.dealerSeat = d->dealer;
    t.repeatCounter = d->repeatCounter;
    t.tableRiichiSticks = d->carriedSticks + d->sticksThisHand;
    t.liveTiles = d->liveCount;
    t.deadWallTiles = d->deadCount;
    t.deadWallTilesDealt = d->dealtCount;
    t.deadWallPosition = d->deadWallPosition;
    t.liveWall.assign(d->live.begin(), d->live.end());
    t.deadWall = d->indicators;
    t.deadWall.insert(t.deadWall.end(), d->deadDraw.begin(), d->deadDraw.end());
    t.deadWall.insert(t.deadWall.end(), d->deadFill.begin(), d->deadFill.end());
    t.doraIndicators = d->shownDora();
    if (d->indicators.size() >= 10)
        t.uraDoraIndicators.assign(d->indicators.begin() + 5, d->indicators.end());
    t.actorSeat = d->phase == Phase::Turn ? d->actor : -1;
    t.actorId = t.actorSeat >= 0 ? d->pid(t.actorSeat) : -1;
    t.lastDiscarderSeat = d->discardOpen ? d->lastDiscarder : -1;
    t.lastDiscard = d->lastDiscard;
    t.wallSize = int(wallTilesOf(d->config.ruleset).size());
    for (const Impl::Seat& st : d->seats) {
        SeatTruth s;
        s.playerId = st.player.playerId;
        s.name = st.player.name;
        s.bot = st.player.bot;
        s.wind = st.wind;
        s.hand = st.hand;
        s.melds = st.melds;
        s.bonusTiles = st.bonus;
        s.discards = st.discards;
        s.riichiDiscardIndex = st.riichiDiscardIndex;
        s.score = st.score;
        s.wins = st.wins;
        s.feeds = st.feeds;
        s.ready = st.ready;
        s.furiten = st.furiten;
        s.active = st.active;
        s.timeoutsInRow = st.timeoutsInRow;
        t.seats.push_back(std::move(s));
    }
    return t;
}

Phase TableEngine::phase() const
{
    return d->phase;
}

bool TableEngine::isGameOver() const
{
    return d->phase == Phase::GameOver;
}

std::string TableEngine::checkInvariants() const
{
    return d->invariants();
}

}
