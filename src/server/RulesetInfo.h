#pragma once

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
