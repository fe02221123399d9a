// Tile sets, complete hands and waits.

#include "fakeserver/engine/TableEngine.h"

#include <array>

namespace mjengine {

namespace {

constexpr int kinds = 34; // suits and honours; bonus tiles never belong to a hand's sets

using Counts = std::array<int, kinds>;

// Counts each kind and fails on any code outside 0..33, so a set of tiles holding a bonus tile is
// never complete and never waiting.
bool countTiles(const tile_vector& tiles, Counts& counts)
{
    counts.fill(0);
    for (tile t : tiles) {
        if (t.code < 0 || t.code >= kinds)
            return false;
        ++counts[std::size_t(t.code)];
    }
    return true;
}

bool isSuitCode(int code)
{
    return code >= 0 && code < 27;
}

// Whether the counts split into pongs and chows only.
bool splitsIntoSets(Counts& c)
{
    // Works from the lowest tile still held. That tile has to start a pong or a chow, because no
    // lower tile is left to share a set with it. Counts are restored before returning, so the
    // caller's array comes back unchanged.
    int i = 0;
    while (i < kinds && c[std::size_t(i)] == 0)
        ++i;
    if (i == kinds)
        return true;
    const auto at = [&c](int k) -> int& { return c[std::size_t(k)]; };
    // The pong is tried first. If what remains after it cannot be split, the same lowest tile is
    // retried as the start of a chow.
    if (at(i) >= 3) {
        at(i) -= 3;
        const bool ok = splitsIntoSets(c);
        at(i) += 3;
        if (ok)
            return true;
    }
    // The lowest tile left must start a chow inside its suit.
    if (isSuitCode(i) && (i % 9) <= 6 && at(i + 1) > 0 && at(i + 2) > 0) {
        --at(i);
        --at(i + 1);
        --at(i + 2);
        const bool ok = splitsIntoSets(c);
        ++at(i);
        ++at(i + 1);
        ++at(i + 2);
        return ok;
    }
    return false;
}

// Needs seven kinds held exactly twice. A kind held four times is neither 0 nor 2, so it rejects
// the hand.
bool isSevenPairs(const Counts& c)
{
    int pairs = 0;
    for (int n : c) {
        if (n == 2)
            ++pairs;
        else if (n != 0)
            return false;
    }
    return pairs == 7;
}

bool isThirteenOrphans(const Counts& c)
{
    // These are the suit codes with code % 9 of 0 or 8, plus every honour from 27 to 33.
    static constexpr int orphans[] = { 0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33 };
    int pairs = 0;
    int total = 0;
    for (int k : orphans) {
        const int n = c[std::size_t(k)];
        if (n == 0 || n > 2)
            return false;
        if (n == 2)
            ++pairs;
        total += n;
    }
    // A total of 14 over these codes means the hand holds nothing else, and exactly one of them is
    // held twice.
    return pairs == 1 && total == 14;
}

}

int seatCountOf(Ruleset ruleset)
{
    // Only KansaiRiichi is played with three seats.
    return ruleset == Ruleset::KansaiRiichi ? 3 : 4;
}

std::int32_t startScoreOf(Ruleset ruleset)
{
    switch (ruleset) {
    case Ruleset::EmaRiichi:
    case Ruleset::JapaneseRiichi:
        return 25000;
    case Ruleset::KansaiRiichi:
        return 35000;
    case Ruleset::Classic:
        return 2000;
    case Ruleset::International:
    case Ruleset::HongKong:
        return 1000;
    }
    // Reached only for a value outside the listed enumerators.
    return 0;
}

tile_vector wallTilesOf(Ruleset ruleset)
{
    // Four copies of each of the 34 kinds make 136 tiles. KansaiRiichi skips seven kinds and so
    // has 108. Rulesets that are not riichi also get one copy of each code from 34 to tile::last.
    tile_vector tiles;
    for (int code = 0; code < kinds; ++code) {
        // Three seats play without the characters 2 to 8.
        if (ruleset == Ruleset::KansaiRiichi && code >= 10 && code <= 16)
            continue;
        for (int copy = 0; copy < 4; ++copy)
            tiles.push_back(tile(std::int8_t(code)));
    }
    if (!rulesetInfo(ruleset).isRiichi()) {
        for (int code = 34; code <= tile::last; ++code)
            tiles.push_back(tile(std::int8_t(code)));
    }
    return tiles;
}

bool isBonusTile(tile t)
{
    return t.code >= 34 && t.code <= tile::last;
}

bool isHonour(tile t)
{
    return t.code >= 27 && t.code < kinds;
}

bool isTerminalOrHonour(tile t)
{
    if (isHonour(t))
        return true;
    return isSuitCode(t.code) && (t.code % 9 == 0 || t.code % 9 == 8);
}

bool isCompleteHand(const tile_vector& concealed, bool riichiForms)
{
    Counts c;
    // Only the concealed tiles are counted, without declared melds, so a complete hand has 2, 5,
    // 8, 11 or 14 of them.
    if (!countTiles(concealed, c) || concealed.size() % 3 != 2)
        return false;
    if (riichiForms && concealed.size() == 14 && (isSevenPairs(c) || isThirteenOrphans(c)))
        return true;
    // Every kind held at least twice is tried as the pair. For codes 0, 0, 1, 2, 3, the pair 0
    // leaves the chow 1-2-3, so the hand is complete.
    for (std::size_t pair = 0; pair < c.size(); ++pair) {
        if (c[pair] < 2)
            continue;
        c[pair] -= 2;
        const bool ok = splitsIntoSets(c);
        c[pair] += 2;
        if (ok)
            return true;
    }
    return false;
}

tile_vector waitingTiles(const tile_vector& concealed, bool riichiForms)
{
    tile_vector waits;
    Counts c;
    if (!countTiles(concealed, c) || concealed.size() % 3 != 1)
        return waits;
    // One extra slot is probed with every kind. For codes {0, 1, 4, 4}, adding code 2 completes
    // the hand with pair 4-4 and chow 0-1-2. No other kind does, so the only wait is code 2.
    tile_vector probe = concealed;
    probe.push_back(tile());
    for (int code = 0; code < kinds; ++code) {
        // A fifth copy does not exist.
        if (c[std::size_t(code)] >= 4)
            continue;
        probe.back() = tile(std::int8_t(code));
        if (isCompleteHand(probe, riichiForms))
            waits.push_back(probe.back());
    }
    return waits;
}

// An unlisted value maps to 0, the same number as CHOW.
std::uint8_t wireMeldType(meld type)
{
    switch (type) {
    case CHOW:
        return 0;
    case PONG:
        return 1;
    case KONG:
        return 2;
    case MAHJONG:
        return 3;
    case PONG_TO_KONG:
        return 4;
    case PAIR:
        return 5;
    case RIICHI:
        return 6;
    case BONUS:
        return 7;
    }
    return 0;
}

// Seat reaches only the named seat, and Others reaches every seat except that one.
bool Audience::reaches(int viewerSeat) const
{
    switch (kind) {
    case All:
        return true;
    case Seat:
        return viewerSeat == seat;
    case Others:
        return viewerSeat != seat;
    }
    return false;
}

}
