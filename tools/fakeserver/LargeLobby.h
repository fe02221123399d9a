#pragma once

// Lobby content made by rule rather than by hand: the table parameters the server sends,
// the lobby tree of a set of tables, a large lobby of N tables over every ruleset and
// level, and the churn of a live lobby (seats taken and freed, parameters changed, tables
// closed and opened). Deterministic by seed, so the demo server and the benchmark see the
// same lobby.

#include "fakeserver/DemoLobby.h"
#include "server/LobbyPackets.h"
#include "server/ParamList.h"
#include "server/WireRecords.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fakeserver {

// Server codes of the table parameters.
enum Ruleset { Classic = 0, Mcr = 1, Ema = 2, Japanese = 3, Kansai = 4, HongKong = 5 };
enum GameType { SingleHand = 0, FullGame = 2 };
// SETTLEMENT as the server sends it: 0 winner takes all with a feeding penalty, 1 winner
// takes all, 2 pot by final score with place bonuses, 3 no money, 4 and 5 Hong Kong charts.
enum Settlement { Feeding = 0, WinnerTakesAll = 1, PlaceBonus = 2, NoMoney = 3, ChartMoney = 4, ChartPoints = 5 };

struct TableRules {
    int ruleset = 0;
    int gameType = 0;
    int windRounds = 0;
    int speedMs = 0;
    int settlement = 0;
    int bet = 0; // cents
    int fee = 0; // cents
    std::string bonusTable {}; // empty: none
    int minDoubles = -1;
    int maxDoubles = -1;
    int startScore = -1;
    int bots = 0;
};

styx::param_list paramsOf(const TableRules& rules);

// The lobby tree over the tables' addresses ("101/<group>/<a>/<b>/..."): the root, the
// groups, and two levels below each group; deeper parts of an address are left out. A
// node named in flagged (as "<group>/<name>") is sent flagged and without children: the
// client subscribes to it as a whole.
styx::lobby_structure lobbyTreeOf(const std::vector<DemoTable>& tables, const std::vector<std::string>& flagged);
// The node of the regular group the demo lobbies flag.
inline const std::vector<std::string>& flaggedLobbyNodes()
{
    static const std::vector<std::string> nodes { "Regular/Kansai" };
    return nodes;
}

// count tables: about one in ten a practice table under "101/Practice/<rules>", one in
// twenty a free table under "101/Regular/<ruleset>/Free/<room>", the rest money tables
// under "101/Regular/<ruleset>/<Low|Medium|High>/<room>" with stakes of their level.
// Ids start at firstId.
std::vector<DemoTable> makeLargeLobby(int count, std::uint32_t seed, std::int32_t firstId = 100000);

// One change of a live lobby, as the server announces it.
struct LobbyChange {
    enum Kind { Seats, Params, Removed, Added };
    Kind kind = Seats;
    std::int32_t tableId = 0;
    std::int16_t seated = 0; // Seats and Params: the seated count after the change
    styx::param_list changed; // Params
    styx::table_snapshot_entry added; // Added

    // The packet the server sends for it.
    message_t frame() const;
};

class LobbyChurn {
public:
    // How often each kind of change comes, relative to the others.
    struct Mix {
        int seats = 1;
        int params = 0;
        int removals = 0;
        int additions = 0;
    };
    static Mix seatsOnly() { return {}; }
    // What a busy lobby does: mostly seats, some parameter changes, tables closed and
    // opened at the same rate so the lobby keeps its size.
    static Mix live() { return { 70, 16, 7, 7 }; }

    LobbyChurn(Mix mix, std::uint32_t seed, std::int32_t nextId = 900000);

    // Changes one table that visible() accepts (an added table copies the kind and the
    // address of one) and returns what the server announces; false when visible() accepts
    // none. tables is changed in place.
    bool step(
        std::vector<DemoTable>& tables, const std::function<bool(const DemoTable&)>& visible, LobbyChange& change);

private:
    Mix m_mix;
    std::mt19937 m_random;
    std::int32_t m_nextId;
};

// The snapshot entry of a table, as the server lists it.
styx::table_snapshot_entry snapshotOf(const DemoTable& table);

}
