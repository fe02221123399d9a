/*
 * Serves the wall constants of rulesets 0 to 5 from one table: RulesetInfoInstance<N> returns row
 * N, and rulesetInfo maps a run-time number to the matching single instance.
 */
#include "server/RulesetInfo.h"

#include <array>
#include <stdexcept>

namespace {

// In rulesets 2 and 3, the dead and live walls fill two tiles a stack on four sides: 14 + 122 =
// 136 = 2 × 4 × 17.
struct WallConstants {
    int dead;
    int live;
    int stacksPerSide;
    int riichi;
};

// Index = ruleset number.
constexpr std::array<WallConstants, 6> wallConstants { {
    { 14, 130, 18, 0 },
    { 0, 144, 18, 0 },
    { 14, 122, 17, 1 },
    { 14, 122, 17, 1 },
    { 14, 94, 18, 1 },
    // 144 tiles need 72 stacks: with 17 a side the live wall would run into the dead wall.
    { 14, 130, 18, 0 },
} };

}

template <int N> int RulesetInfoInstance<N>::deadWallSize() const
{
    return wallConstants[N].dead;
}

template <int N> int RulesetInfoInstance<N>::liveWallSize() const
{
    return wallConstants[N].live;
}

template <int N> int RulesetInfoInstance<N>::wallStacksPerSide() const
{
    return wallConstants[N].stacksPerSide;
}

template <int N> int RulesetInfoInstance<N>::isRiichi() const
{
    return wallConstants[N].riichi;
}

// The member definitions live only in this file, so these explicit instantiations give other files
// instances 0 to 5 to link against.
template class RulesetInfoInstance<0>;
template class RulesetInfoInstance<1>;
template class RulesetInfoInstance<2>;
template class RulesetInfoInstance<3>;
template class RulesetInfoInstance<4>;
template class RulesetInfoInstance<5>;

const RulesetInfo& rulesetInfo(int ruleset)
{
    switch (ruleset) {
    case 0: {
        // Built on the first call for its number and kept for the rest of the program; C++ makes
        // that first construction thread-safe.
        static const RulesetInfoInstance<0> info;
        return info;
    }
    case 1: {
        static const RulesetInfoInstance<1> info;
        return info;
    }
    case 2: {
        static const RulesetInfoInstance<2> info;
        return info;
    }
    case 3: {
        static const RulesetInfoInstance<3> info;
        return info;
    }
    case 4: {
        static const RulesetInfoInstance<4> info;
        return info;
    }
    case 5: {
        static const RulesetInfoInstance<5> info;
        return info;
    }
    default:
        throw std::runtime_error("Ruleset not supported");
    }
}
