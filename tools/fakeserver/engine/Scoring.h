#pragma once

// The bot tables' small score tables: a hand's value by ruleset and the settlement of a
// win or an exhausted wall. Consistent (every settlement sums to 0), not complete.

#include "fakeserver/engine/TableEngine.h"

#include <cstdint>
#include <vector>

namespace mjengine {

struct WinInfo {
    Ruleset ruleset = Ruleset::JapaneseRiichi;
    tile_vector concealed; // the winning tile included
    meld_tuple_vector melds; // without bonus tiles
    tile_vector bonusTiles;
    tile winningTile;
    bool selfDrawn = false;
    bool riichi = false;
    bool afterKong = false;
    bool robbedKong = false;
    int seatWind = EAST;
    int prevalentWind = EAST;
    tile_vector doraIndicators;
    tile_vector uraDoraIndicators; // counted only with riichi
};

struct HandValue {
    std::vector<styx::score_entry> points;
    std::int32_t pointsTotal = 0;
    std::vector<styx::score_entry16> doubles;
    std::int32_t doublesTotal = 0;
    std::vector<styx::score_entry16> limitHands;
    std::int32_t limitValue = 0;
    std::vector<styx::score_entry> bonusPoints;
    // What the settlement is built from: the riichi base payment, the classic score, the
    // international points or the Hong Kong base.
    std::int32_t handScore = 0;
};

HandValue valueHand(const WinInfo& win);

// Every seat's change of score for a win (discarder -1: self-drawn); sums to 0.
std::vector<std::int32_t> winSettlement(
    Ruleset ruleset, std::int32_t handScore, int winner, int discarder, int dealer, int seats);
// Every seat's change of score at an exhausted wall; riichi tables pay the ready hands.
std::vector<std::int32_t> exhaustedSettlement(Ruleset ruleset, const std::vector<bool>& ready);

// The dora an indicator points at.
tile doraFromIndicator(tile indicator, Ruleset ruleset);

}
