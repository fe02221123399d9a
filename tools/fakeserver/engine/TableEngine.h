#pragma once

// The rules engine of one bot table of the demo server: walls, deal, draws, discards,
// claims, kongs, bonus tiles, riichi, win detection, scoring, hand and game end, and the
// bots' decisions. It is pure and deterministic: no sockets, no timers, no event loop.
// The session feeds it the players' actions and the current time (milliseconds, any epoch
// as long as it only grows) and sends the events it returns; the same seed and the same
// inputs give the same events.
//
// Every event is exactly one game packet (a record of "server/WireRecords.h") addressed to
// one audience: everybody at the table (players and watchers), one seat only, or everybody
// but one seat. A seat's own tiles only ever go to that seat; the others learn counts.

#include "domain/RulesetInfo.h"
#include "domain/Tile.h"
#include "server/Tags.h"
#include "server/WireRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mjengine {

// Who sees an event. Watchers see All and Others events.
struct Audience {
    enum Kind { All, Seat, Others };
    Kind kind = All;
    int seat = -1; // the seat of Seat, the excluded seat of Others

    static Audience all() { return { All, -1 }; }
    static Audience only(int s) { return { Seat, s }; }
    static Audience othersThan(int s) { return { Others, s }; }
    // True when the viewer at `viewerSeat` (-1 a watcher) receives the event.
    bool reaches(int viewerSeat) const;

    friend bool operator==(const Audience&, const Audience&) = default;
};

// One packet for one audience, in the order the session must send them.
struct EngineEvent {
    Audience to;
    styx::any_t packet;
};
using EngineEvents = std::vector<EngineEvent>;

// What a seat does. The state decides the meaning of Kong (a claimed kong of the last
// discard, or a concealed kong in the own turn) and Mahjong (on a discard, self-drawn, or
// robbing a kong).
enum class ActionKind {
    Ready, // at the seat offer and after a hand's scores
    Discard, // t: the tile
    Riichi, // t: the discard that declares riichi
    Chow, // t: the lowest tile of the chow
    Pong, // t: the discarded tile
    Kong, // t: the tile
    PongToKong, // t: the tile added to an exposed pong
    Bonus, // t: the flower or season put aside
    Mahjong,
    Pass,
    Reactivate, // an inactive seat plays again
};

struct Action {
    ActionKind kind = ActionKind::Pass;
    tile t;
};

struct ActionResult {
    bool accepted = false;
    std::string refusal; // why, when not accepted
    EngineEvents events;
};

struct SeatConfig {
    std::int32_t playerId = 0; // 0: the seat is free
    std::string name;
    bool bot = true;
};

struct EngineConfig {
    std::int32_t tableId = 0;
    Ruleset ruleset = Ruleset::JapaneseRiichi;
    int gameType = 2; // 0 single hand, 1 tournament, 2 full game (TableInfo::gameType)
    int windRounds = 1; // wind rounds of a full game (1 east only, 2 east and south, ...)
    int handsPerGame = 0; // a full game ends after this many hands at the latest; 0: no limit
    std::uint64_t seed = 1;
    // One per seat: three for Kansai Riichi, four otherwise. Missing entries are free seats.
    std::vector<SeatConfig> seats;
    qint64 botDelayMs = 800; // a bot acts this long after it could
    qint64 turnTimeMs = 15000; // a person's time to act
    qint64 claimTimeMs = 8000; // a person's time to claim a discard
    qint64 readyTimeMs = 20000; // a person's time to answer "are you ready"
    std::optional<std::int32_t> startScore; // default by ruleset (startScoreOf)
    // The first hand's wall in draw order instead of a shuffled one (for tests): the deal
    // takes 13 tiles a seat from the front, dealer first; the dead wall is the last tiles
    // (riichi: five dora indicators, five ura-dora indicators, then the replacement tiles,
    // drawn from the back). Ignored unless it holds exactly the ruleset's tiles.
    tile_vector presetWall;
};

// The engine's phase of play.
enum class Phase {
    WaitingForPlayers, // before the first hand: seats free or not ready
    Turn, // the actor drew (or claimed) and must discard or declare
    ClaimWindow, // a discard may be claimed
    RobWindow, // a pong is being extended; others may rob the kong
    Scoring, // a hand ended; waiting for every seat's ready
    GameOver,
};

// The engine's complete truth, for tests and property checks.
struct SeatTruth {
    std::int32_t playerId = 0;
    std::string name;
    bool bot = true;
    int wind = 0; // seat wind this hand
    tile_vector hand; // concealed tiles, sorted
    // Melds in the order made; bonus tiles are not melds here. claimSlot is
    // ((owner wind - giver wind - 1) mod 4 + 4) mod 4 for a claimed meld, -1 otherwise;
    // claimedOffset is the claimed tile minus the meld's tile, -1 when not claimed. A pong
    // extended to a kong becomes a KONG keeping its claim fields.
    meld_tuple_vector melds;
    tile_vector bonusTiles;
    tile_vector discards; // the pond: claimed discards are gone from it
    int riichiDiscardIndex = -1;
    std::int32_t score = 0;
    std::int32_t wins = 0;
    // Hands of this game won on a tile this seat gave: a discard or a robbed kong.
    std::int32_t feeds = 0;
    bool ready = false;
    bool furiten = false;
    bool active = true; // false after two time-outs in a row, until Reactivate
    int timeoutsInRow = 0;
};

struct EngineTruth {
    Ruleset ruleset = Ruleset::JapaneseRiichi;
    Phase phase = Phase::WaitingForPlayers;
    std::int64_t handId = -1;
    int handNumber = 0; // hands played so far in this game
    int prevalentWind = EAST;
    int dealerSeat = 0;
    int repeatCounter = 0;
    int tableRiichiSticks = 0; // sticks on the table from earlier hands and this one
    // Wall counters as the client keeps them (wallTilesTaken) and the tiles behind them.
    std::int32_t liveTiles = 0;
    std::int32_t deadWallTiles = 0;
    std::int32_t deadWallTilesDealt = 0;
    std::int32_t deadWallPosition = 0;
    tile_vector liveWall; // next live draw first
    tile_vector deadWall; // every tile of the dead wall, indicators included
    tile_vector doraIndicators; // shown so far
    tile_vector uraDoraIndicators; // shown at a riichi win only; all of them here
    std::int32_t actorId = -1; // the player who must act now, -1 none
    int actorSeat = -1;
    int lastDiscarderSeat = -1; // -1: no discard open to claims or on record
    tile lastDiscard;
    std::vector<SeatTruth> seats;
    int wallSize = 0; // of the ruleset: 144, 136 or 108
};

class TableEngine {
public:
    explicit TableEngine(EngineConfig config);
    ~TableEngine();
    TableEngine(const TableEngine&) = delete;
    TableEngine& operator=(const TableEngine&) = delete;

    const EngineConfig& config() const;
    int seatCount() const;

    // Seats a player (or a bot) before the first hand or between hands; mid-hand only the
    // bot flag may change (a leaver's seat is played by a bot). False when refused.
    bool setSeat(int seat, const SeatConfig& player);
    // Frees a seat before the first hand or between hands; mid-hand its bot plays on.
    bool freeSeat(int seat);
    int seatOfPlayer(std::int32_t playerId) const; // -1 when nobody sits there with that id

    // The action of a seat at time `now`. Refused actions change nothing.
    ActionResult act(int seat, const Action& action, qint64 now);
    // Runs everything due at `now`: bots' decisions and people's time-outs (a time-out
    // sends timeout_occurred to the seat and plays the safe move; after two in a row the
    // seat turns inactive and is played like a bot until Reactivate).
    EngineEvents advance(qint64 now);
    // The earliest time at which advance() has something to do; none while only waiting
    // for people without a deadline (free seats).
    std::optional<qint64> nextDue() const;

    // A seat's or a watcher's (-1) picture of the table, as sent when joining or watching.
    styx::game_data snapshot(int viewerSeat, qint64 now) const;
    // The private data of a seat: its tiles, active and furiten.
    styx::private_player_data privateData(int seat) const;
    // The prompt a seat would get now (are_you_ready, suggestions, ...), for a player who
    // joins or reconnects in the middle of a decision; empty when the seat has none. After
    // setSeat of a person before a hand it holds the seat offer's are_you_ready.
    EngineEvents pendingPrompts(int seat, qint64 now) const;

    EngineTruth truth() const;
    Phase phase() const;
    bool isGameOver() const;

    // Checks the invariants (tile count, wall counters against the tiles, unique tiles);
    // an empty string when they hold, else what broke.
    std::string checkInvariants() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Rules helpers, used by the engine and the bots, and tested on their own.

// The ruleset's seats (3 for Kansai Riichi, else 4) and its score at the start of a game.
int seatCountOf(Ruleset ruleset);
std::int32_t startScoreOf(Ruleset ruleset);
// The tiles of the ruleset's wall, in code order; its size is the ruleset's wall size.
tile_vector wallTilesOf(Ruleset ruleset);
bool isBonusTile(tile t);
bool isHonour(tile t);
bool isTerminalOrHonour(tile t);

// True when the concealed tiles (14 - 3 per meld of the hand) form a complete hand: sets
// and a pair; with `riichiForms` also seven distinct pairs and thirteen orphans (closed
// hands only, i.e. 14 tiles).
bool isCompleteHand(const tile_vector& concealed, bool riichiForms);
// The tiles that would complete the concealed tiles (13 - 3 per meld); empty when not ready.
tile_vector waitingTiles(const tile_vector& concealed, bool riichiForms);

// The wire meld type of a meld (0 chow, 1 pong, 2 kong, 3 mahjong, 4 pong to kong, 5 pair,
// 6 riichi, 7 bonus).
std::uint8_t wireMeldType(meld type);

}
