#pragma once

// One table of the demo server as the client sees it: its seats (bots and the one client's
// player), the client watching it, and the engine that plays its hands. The session answers
// the membership requests, turns the client's game requests into engine actions, runs the
// engine's clock on a timer and sends the events the client's view receives. Bots fill the
// free seats one by one once the client sits down, and leave with him.

#include "fakeserver/DemoLobby.h"
#include "net/MessageBuffer.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mjengine {
class TableEngine;
struct EngineEvent;
}

namespace fakeserver {

struct TableSessionOptions {
    std::uint32_t seed = 1;
    // Pause before a bot acts; 0 lets bots act on the next turn of the event loop.
    int botDelayMs = 800;
    // Pause before the next free seat takes a bot, once the client sits at the table.
    int fillIntervalMs = 2000;
    // The client's time to act, claim or declare himself ready; -1 takes the table's speed.
    int actionTimeoutMs = -1;
    // A full game ends after this many hands at the latest (short games for tests); 0: no limit.
    int handsPerGame = 0;
};

class TableSession : public QObject {
    Q_OBJECT

public:
    // Sends a frame to the client.
    using Push = std::function<void(const message_t& frame)>;
    // The table's seated count changed.
    using SeatsChanged = std::function<void(std::int32_t tableId, std::int16_t seated)>;
    // The client's money at a table that plays for it: the change of his free balance and
    // of the part held for the game; false, and nothing moves, when he cannot pay.
    using Money = std::function<bool(std::int64_t balanceDelta, std::int64_t reservedDelta)>;
    struct FinalScore {
        std::int32_t playerId = 0;
        std::string name;
        std::int32_t score = 0;
    };
    // A game the client sat through to its end, with every seat's final score.
    using GameEnded = std::function<void(std::int32_t tableId, const std::vector<FinalScore>& scores)>;
    // A hand the client played in his seat, as his hand history lists it.
    struct PlayedHand {
        enum Outcome { Won, Fed, Lost, Washout };
        std::int32_t tableId = 0;
        std::string tableName;
        int ruleset = 0;
        Outcome outcome = Lost; // Fed: he gave the winning tile
        std::int32_t points = 0; // his change of score
    };
    using HandPlayed = std::function<void(const PlayedHand& hand)>;

    struct Seat {
        std::int32_t playerId = 0; // 0: free
        std::string name;
        bool bot = false;
        bool filler = false; // a bot that came to fill the table for the client
    };

    TableSession(const DemoTable& table, const TableSessionOptions& options, QObject* parent = nullptr);
    ~TableSession() override;

    void setPush(Push push) { m_push = std::move(push); }
    void setSeatsChanged(SeatsChanged changed) { m_seatsChanged = std::move(changed); }
    void setMoney(Money money) { m_money = std::move(money); }
    void setGameEnded(GameEnded ended) { m_gameEnded = std::move(ended); }
    void setHandPlayed(HandPlayed played) { m_handPlayed = std::move(played); }
    // Games of one hand in place of the table's game type (a short tournament round).
    void setSingleHandGames(bool single) { m_singleHand = single; }
    bool isTournamentTable() const { return m_gameType == 1; }
    // What is held from the client's account while he sits at the table, the reserve the
    // lobby shows: the fee, the stake and the most the game's penalties can take (a feeding
    // penalty, the worst place bonus); 0 at a free table and at a tournament's.
    std::int64_t reserve() const;
    // What the player who gives the winning tile pays where the table has a feeding penalty.
    std::int64_t feedingPenalty() const;

    std::int32_t tableId() const { return m_tableId; }
    int ruleset() const { return m_ruleset; }
    const std::vector<Seat>& seats() const { return m_seats; }
    std::int16_t seatedCount() const;
    // The ids of the bots sitting at the table.
    std::vector<std::int32_t> botIds() const;
    // The name of a player at the table; empty when nobody there has the id.
    std::string playerName(std::int32_t playerId) const;
    int userSeat() const { return m_userSeat; }
    bool isUserWatching() const { return m_watching; }
    // The engine of the present game, or null while the table is idle (nobody looks).
    const mjengine::TableEngine* engine() const { return m_engine.get(); }

    // The client's requests; each returns the frames that answer it at once. Later events
    // go out through the push function.
    std::vector<message_t> watch(std::int32_t playerId);
    std::vector<message_t> unwatch(std::int32_t playerId);
    std::vector<message_t> join(std::int32_t playerId, const std::string& name, std::int8_t seat);
    // Whether a join of the client would take a seat now: he does not sit here yet, a seat
    // is free and no game is in play.
    bool seatsClient() const;
    std::vector<message_t> leave(std::int32_t playerId);
    std::vector<message_t> seatedPlayers() const;
    // A game request inside the table envelope (discard, claims, ready, reactivate, ...).
    std::vector<message_t> gameRequest(std::int32_t playerId, const message_t& inner);

    // The client went away: he leaves the table and stops watching it.
    void clientGone();

private:
    bool hasAudience() const { return m_watching || m_userSeat >= 0; }
    int viewerSeat() const { return m_userSeat; }
    int timeoutMs() const;
    void ensureEngine();
    // Plays the bots' moves due from `start` until `steps` moves were made and a hand is in
    // play; returns the time that took.
    qint64 fastForward(mjengine::TableEngine& engine, qint64 start, int steps);
    void dropEngineIfIdle();
    // Frames of the events the client's view receives.
    std::vector<message_t> framesOf(const std::vector<mjengine::EngineEvent>& events) const;
    void sendEvents(const std::vector<mjengine::EngineEvent>& events);
    void schedule();
    void tick();
    void nextGame();
    void fillNextSeat();
    void announceSeats();
    // Holds the reserve of a game the client begins; false when he cannot pay it.
    bool holdReserve();
    // Gives the reserve back with the game's result (negative: a loss, which takes no more
    // than the reserve); the fee stays with the house once the game was played.
    void releaseReserve(bool played, std::int64_t result);
    std::int64_t fee() const { return std::max<std::int64_t>(m_fee, 0); }
    // Reports the client's hands that ended among events.
    void noteHandsPlayed(const std::vector<mjengine::EngineEvent>& events);
    // Once the client's game is over (after its last frames went out): settles his reserve
    // and reports the scores; a tournament table then lets him go, his round played.
    void noteGameOver();
    void gameOverForClient(const std::vector<FinalScore>& scores, std::int32_t feeds);

    std::int32_t m_tableId;
    std::string m_tableName;
    int m_ruleset;
    int m_speedMs;
    int m_gameType;
    int m_windRounds;
    std::int32_t m_bet;
    std::int32_t m_fee;
    int m_settlement;
    std::vector<std::int64_t> m_placeBonus;
    bool m_singleHand = false;
    bool m_reserveHeld = false;
    std::int32_t m_feedsReported = 0; // the client's fed wins of this game already reported
    bool m_overReported = false;
    TableSessionOptions m_options;
    std::vector<Seat> m_seats;
    std::int32_t m_nextBotId;
    int m_botNames = 0;
    Push m_push;
    SeatsChanged m_seatsChanged;
    Money m_money;
    GameEnded m_gameEnded;
    HandPlayed m_handPlayed;

    std::int32_t m_userId = 0;
    int m_userSeat = -1;
    bool m_watching = false;

    std::unique_ptr<mjengine::TableEngine> m_engine;
    std::uint32_t m_games = 0;
    QTimer m_fillTimer;
    QTimer m_clock;
};

}
