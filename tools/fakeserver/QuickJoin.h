#pragma once

// The tables a quick join may take. A page's quick join names a lobby address of words
// ("/Practice/Riichi/4/", "/Regular/ForFun/Riichi/Express/4/": the lobby group, the rules,
// tables without money, the seats); a join by criteria names "/" and integer filters. The
// demo reads both into one wish and holds its tables against it.

#include "fakeserver/DemoLobby.h"
#include "server/ParamList.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fakeserver {

struct QuickJoinWish {
    // The lobby group below the root ("Practice", "Regular"); empty: any.
    std::string group;
    // The RULESET parameter; -1: any.
    int ruleset = -1;
    // The seats of the table; 0: any.
    int seats = 0;
    // Tables that play for no money only.
    bool freeOnly = false;
    // Integer parameters the table must have with exactly these values.
    std::vector<std::pair<std::string, std::int32_t>> equal;
};

// Words the demo has no tables for (a speed such as "Express") are passed over, and so are
// filters other than exact ones: every demo table has room for the players it seats.
QuickJoinWish quickJoinWish(const std::string& address, const styx::filter_param_list& filters);

bool fits(const QuickJoinWish& wish, const DemoTable& table);

}
