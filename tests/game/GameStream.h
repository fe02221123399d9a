#pragma once

// A bot table's engine playing into a real ConnectionManager on loopback, whose game signals
// feed one GameModel: the stream the property tests and the stream benchmark run. The engine
// runs on a virtual clock with bots one millisecond apart, so that every advance is one move
// and the model can be held against the engine's truth after each.

#include "fakeserver/ScriptedServer.h"
#include "fakeserver/engine/TableEngine.h"
#include "headless/TableFeed.h"
#include "server/ConnectionManager.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

namespace gamestream {

inline constexpr qint32 streamTableId = 77;
// Sentinels travel as notices that the client still watches this table: no table event, so
// the router neither takes nor warns about them.
inline constexpr qint32 sentinelTableId = 9999;

// What a run does besides playing.
enum class Variant {
    Watched, // watching from the first deal
    Joined, // seated as a person, playing by a random policy
    WatchMidHand, // the first look is a snapshot in the middle of a hand
    LeaveMidHand, // seated, leaves in the middle of a hand, then watches again
};

struct RunOptions {
    Ruleset ruleset = Ruleset::JapaneseRiichi;
    std::uint64_t seed = 1;
    Variant variant = Variant::Watched;
    int hands = 2;
    // Drops, duplicates and reorders events and adds foreign ones; the model is held against
    // the truth only after each snapshot that follows.
    bool mutate = false;
    // Holds the model against the truth after every move (off for the benchmark).
    bool check = true;
    // Called with the followed model when it is made, and again when a leave makes it anew:
    // a test attaches its table window here.
    std::function<void(GameModel&)> onModel;
    // Called after each snapshot (and the own tiles after it) has reached the model; what it
    // returns counts as problems.
    std::function<QStringList(const GameModel&)> afterSnapshot;
    // Called after each move has reached the model, unless mutated events may have left it
    // wrong since the last snapshot; what it returns counts as problems.
    std::function<QStringList(const GameModel&)> afterMove;
};

struct RunResult {
    QStringList problems; // empty when the model followed the engine
    int handsPlayed = 0;
    qint64 eventsSent = 0;
    int snapshotsChecked = 0;
    int mutations = 0;
};

// Connects, logs in, and plays. Never throws.
RunResult runStream(const RunOptions& options);

// The failures the model showed against the truth of the viewer's seat (-1 a watcher); empty
// when it knows exactly what the client may know. Whose turn it is counts once a turn event
// has told (`actorKnown`).
QStringList compareWithTruth(
    const GameModel& model, const mjengine::EngineTruth& truth, int viewerSeat, bool actorKnown = true);
// The wall counters and every tile the model counts add up to the ruleset's wall.
QString conservationFault(const GameModel& model, Ruleset ruleset);

}
