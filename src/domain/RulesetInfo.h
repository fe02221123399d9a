#pragma once

#include <cstdint>
#include <optional>

// The wall constants of each ruleset (0 Classic, 1 International, 2 EMA Riichi,
// 3 Japanese Riichi, 4 Kansai Riichi, 5 Hong Kong).
class RulesetInfo {
public:
    virtual ~RulesetInfo() = default;
    virtual int deadWallSize() const = 0;
    virtual int liveWallSize() const = 0;
    virtual int wallStacksPerSide() const = 0;
    virtual int isRiichi() const = 0;
};

template <int N> class RulesetInfoInstance final : public RulesetInfo {
public:
    int deadWallSize() const override;
    int liveWallSize() const override;
    int wallStacksPerSide() const override;
    int isRiichi() const override;
};

// The one object of a ruleset; any other number throws std::runtime_error
// "Ruleset not supported".
const RulesetInfo& rulesetInfo(int ruleset);

// A table's ruleset, TableInfo::ruleset's number as a type.
enum class Ruleset : std::int32_t {
    Classic = 0,
    International = 1,
    EmaRiichi = 2,
    JapaneseRiichi = 3,
    KansaiRiichi = 4,
    HongKong = 5,
};

// The ruleset of a number; none outside 0-5. Inline: the model asks for every draw.
constexpr std::optional<Ruleset> rulesetFromInt(int ruleset)
{
    if (ruleset < 0 || ruleset > 5)
        return std::nullopt;
    return static_cast<Ruleset>(ruleset);
}
constexpr int toInt(Ruleset ruleset)
{
    return static_cast<int>(ruleset);
}
const RulesetInfo& rulesetInfo(Ruleset ruleset);

// Updates the wall counters after count tiles were taken, from the live wall or the dead wall.
// From the live wall: live -= count. From the dead wall, dealt += count and, per tile: Classic
// and Hong Kong take from the dead wall and refill it with a pair from the live wall once it is
// two short (while live > 1); International takes from the live wall; the riichi rulesets take
// from the live wall while it lasts, then from the dead wall. A count of 0 or less does nothing;
// the per-tile steps stop once both walls are empty, so a huge count cannot loop for ever.
void wallTilesTaken(
    Ruleset ruleset, int count, bool fromDeadWall, std::int32_t& live, std::int32_t& dead, std::int32_t& dealt);
