/*
 * Holds each ruleset's wall sizes in one table indexed by ruleset number. RulesetInfoInstance<N>
 * reads row N, and the six explicit instantiations cover rulesets 0-5. rulesetInfo hands out one
 * function-local static instance per number. wallTilesTaken keeps the caller's live, dead and
 * dealt counters in step after tiles are drawn, moving tiles between the walls by the ruleset's
 * own rule.
 */
#include "domain/RulesetInfo.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace {

// In order: the dead-wall tile count, the live-wall tile count, the stacks per wall side, and a
// riichi flag of 0 or 1.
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
    // The riichi flag is returned as an int, 0 or 1, straight from the table.
    return wallConstants[N].riichi;
}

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
        // Each instance is built on first use, an initialization C++ makes thread-safe, and the
        // returned reference stays valid for the rest of the program.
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
        // Ruleset numbers outside 0-5 throw rather than return a fallback.
        throw std::runtime_error("Ruleset not supported");
    }
}

const RulesetInfo& rulesetInfo(Ruleset ruleset)
{
    return rulesetInfo(toInt(ruleset));
}

void wallTilesTaken(
    Ruleset ruleset, int count, bool fromDeadWall, std::int32_t& live, std::int32_t& dead, std::int32_t& dealt)
{
    // A zero or negative count changes no counter.
    if (count <= 0)
        return;
    if (!fromDeadWall) {
        // Draws from the live wall only lower the live count; dealt counts dead-wall draws alone.
        live -= count;
        return;
    }
    // The sum is taken in 64 bits and capped at the int32 maximum so the counter cannot wrap.
    dealt = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t { dealt } + count, std::numeric_limits<std::int32_t>::max()));
    // Every step below takes one tile out of live + dead, so no more steps than tiles are needed.
    const std::int64_t inWall = std::int64_t { std::max(live, 0) } + std::max(dead, 0);
    // Negative counters count as empty, so a count larger than the wall runs only as many steps as
    // there are tiles.
    const int steps = static_cast<int>(std::min<std::int64_t>(count, inWall));
    switch (ruleset) {
    case Ruleset::Classic:
    case Ruleset::HongKong: {
        const int deadWallSize = rulesetInfo(ruleset).deadWallSize();
        for (int i = 0; i < steps; ++i) {
            --dead;
            // Once the dead wall falls two below its full size, two live tiles move into it.
            // Example with size 14: dead 14 becomes 13, then 12, at which point live 130 becomes
            // 128 and dead returns to 14.
            if (dead <= deadWallSize - 2 && live > 1) {
                live -= 2;
                dead += 2;
            }
        }
        break;
    }
    case Ruleset::International:
        // This ruleset's dead wall size is 0, so the whole count comes off the live wall without
        // the step cap.
        live -= count;
        break;
    case Ruleset::EmaRiichi:
    case Ruleset::JapaneseRiichi:
    case Ruleset::KansaiRiichi:
        for (int i = 0; i < steps; ++i) {
            // Riichi rulesets take from the live counter while it lasts and only then from the
            // dead counter.
            if (live > 0)
                --live;
            else
                --dead;
        }
        break;
    }
}
