/*
 * Values a won hand under its ruleset and turns scores into one payment per seat. valueHand
 * dispatches to one of four valuers. Each valuer fills a HandValue's lists through add(), which
 * skips zero entries and keeps the running totals. Pongs and kongs come both from the declared
 * melds and from a split of the concealed tiles that splitHand finds, preferring pongs.
 * winSettlement moves money from the payers to the winner. exhaustedSettlement shares a fixed pot
 * between the ready and the unready seats at riichi tables. doraFromIndicator supplies the tile
 * that countDora looks for.
 */
#include "fakeserver/engine/Scoring.h"

#include <algorithm>
#include <array>

namespace mjengine {

namespace {

// Score ids as the client names them.
namespace sid {
constexpr std::uint8_t bonus = 0;
constexpr std::uint8_t goingMahjong = 1;
constexpr std::uint8_t kongOfSimples = 2; // +1 terminals, +2 honours
constexpr std::uint8_t concealedKongOfSimples = 5;
constexpr std::uint8_t pongOfSimples = 8;
constexpr std::uint8_t concealedPongOfSimples = 11;
constexpr std::uint8_t pairOfDragons = 16;
constexpr std::uint8_t pairInOwnWind = 18;
constexpr std::uint8_t pairInPrevailingWind = 19;
constexpr std::uint8_t flowerTiles = 46;
constexpr std::uint8_t selfDrawn = 50;
constexpr std::uint8_t concealedHand = 55;
constexpr std::uint8_t allSimples = 59;
constexpr std::uint8_t fullyConcealedHand = 61;
constexpr std::uint8_t allPongs = 70;
constexpr std::uint8_t sevenPairs = 90;
constexpr std::uint8_t thirteenOrphans = 115;
constexpr std::uint8_t pongOfDragons = 119;
constexpr std::uint8_t pongInOwnWind = 121;
constexpr std::uint8_t pongInPrevailingWind = 123;
constexpr std::uint8_t clearSuit = 143;
constexpr std::uint8_t robbingTheKong = 144;
constexpr std::uint8_t afterKong = 147;
constexpr std::uint8_t riichi = 148;
constexpr std::uint8_t dora = 154;
constexpr std::uint8_t uraDora = 155;
constexpr std::uint8_t flowerTile = 163;
}

// A set found among the concealed tiles, named by its first tile: the repeated tile of a pong, or
// the lowest of a chow's three.
struct Set {
    bool pong = false; // else a chow
    tile t;
};

bool isDragon(tile t)
{
    return t.code >= 31 && t.code <= 33;
}

bool isWindOf(tile t, int wind)
{
    return t.code == 27 + wind;
}

// One split of the concealed tiles into sets and a pair, pongs preferred.
bool splitSets(std::array<int, 34>& c, std::vector<Set>& sets)
{
    // Uses the same lowest-tile search as the completeness check but records every set it takes.
    // Counts are restored on success as well as on failure, and a failed branch pops its set, so
    // on success sets holds exactly one full split.
    int i = 0;
    while (i < 34 && c[std::size_t(i)] == 0)
        ++i;
    if (i == 34)
        return true;
    auto at = [&c](int k) -> int& { return c[std::size_t(k)]; };
    if (at(i) >= 3) {
        at(i) -= 3;
        sets.push_back({ true, tile(std::int8_t(i)) });
        if (splitSets(c, sets)) {
            at(i) += 3;
            return true;
        }
        sets.pop_back();
        at(i) += 3;
    }
    if (i < 27 && i % 9 <= 6 && at(i + 1) > 0 && at(i + 2) > 0) {
        --at(i);
        --at(i + 1);
        --at(i + 2);
        sets.push_back({ false, tile(std::int8_t(i)) });
        const bool ok = splitSets(c, sets);
        ++at(i);
        ++at(i + 1);
        ++at(i + 2);
        if (ok)
            return true;
        sets.pop_back();
    }
    return false;
}

struct Split {
    std::vector<Set> sets;
    tile pair;
    bool found = false;
};

// Tries pairs from the lowest kind upward and keeps the first split that works, so only one split
// is ever scored. A tile outside 0..33 returns found false, with no sets and a default pair.
Split splitHand(const tile_vector& concealed)
{
    Split s;
    std::array<int, 34> c {};
    for (tile t : concealed) {
        if (t.code < 0 || t.code >= 34)
            return s;
        ++c[std::size_t(t.code)];
    }
    for (int p = 0; p < 34; ++p) {
        if (c[std::size_t(p)] < 2)
            continue;
        c[std::size_t(p)] -= 2;
        s.sets.clear();
        const bool ok = splitSets(c, s.sets);
        c[std::size_t(p)] += 2;
        if (ok) {
            s.pair = tile(std::int8_t(p));
            s.found = true;
            return s;
        }
    }
    return s;
}

bool isSevenPairs(const tile_vector& concealed)
{
    if (concealed.size() != 14)
        return false;
    std::array<int, 34> c {};
    for (tile t : concealed) {
        if (t.code < 0 || t.code >= 34)
            return false;
        ++c[std::size_t(t.code)];
    }
    // Needs seven kinds held exactly twice. With 14 tiles, that leaves no other tile.
    return std::count(c.begin(), c.end(), 2) == 7;
}

bool isThirteenOrphans(const tile_vector& concealed)
{
    // Accepts a complete 14-tile hand in which every tile is a terminal or an honour. The riichi
    // forms let isCompleteHand accept the orphans shape.
    if (concealed.size() != 14 || !isCompleteHand(concealed, true))
        return false;
    return std::all_of(concealed.begin(), concealed.end(), [](tile t) { return isTerminalOrHonour(t); });
}

// A zero value adds no entry, so the lists hold only items that score. The value is narrowed to
// the type of the entry's value field.
template <class E> void add(std::vector<E>& list, std::int32_t& total, std::uint8_t id, int value)
{
    if (value == 0)
        return;
    list.push_back({ id, static_cast<decltype(E::value)>(value) });
    total += value;
}

// Every pong and kong of the hand, concealed ones marked, for the pong-based tables.
struct PongInfo {
    tile t;
    bool kong = false;
    bool concealed = false;
};

// Declared pongs count as exposed, and declared kongs are concealed or exposed according to their
// visibility. Pongs found in the concealed tiles count as concealed.
std::vector<PongInfo> pongsOf(const WinInfo& win, const Split& split)
{
    std::vector<PongInfo> out;
    for (const meld_tuple& m : win.melds) {
        if (m.type == PONG)
            out.push_back({ m.t, false, false });
        else if (m.type == KONG)
            out.push_back({ m.t, true, m.visibility == game_protocol::meld_visibility::CONCEALED });
    }
    for (const Set& s : split.sets) {
        if (!s.pong)
            continue;
        // A pong finished with a discard counts as exposed.
        const bool concealed = win.selfDrawn || s.t != win.winningTile;
        out.push_back({ s.t, false, concealed });
    }
    return out;
}

// Any honour fails the check. The suit of a tile is code / 9, and each meld is judged by its first
// tile.
bool allOneSuit(const WinInfo& win)
{
    int suit = -1;
    auto check = [&suit](tile t) {
        if (t.code >= 27)
            return false;
        const int s = t.code / 9;
        if (suit == -1)
            suit = s;
        return s == suit;
    };
    for (tile t : win.concealed)
        if (!check(t))
            return false;
    for (const meld_tuple& m : win.melds)
        if (!check(m.t))
            return false;
    return true;
}

// Each indicator adds separately. A chow meld holding the dora adds 1, a pong 3 and a kong 4. For
// a dora of code 4, two concealed copies plus a chow melded from code 3 give 3.
int countDora(const tile_vector& indicators, const WinInfo& win)
{
    int n = 0;
    for (tile ind : indicators) {
        const tile dora = doraFromIndicator(ind, win.ruleset);
        n += int(std::count(win.concealed.begin(), win.concealed.end(), dora));
        for (const meld_tuple& m : win.melds) {
            if (m.type == CHOW)
                n += (dora.code >= m.t.code && dora.code <= m.t.code + 2) ? 1 : 0;
            else if (m.t == dora)
                n += m.type == KONG ? 4 : 3;
        }
    }
    return n;
}

// Any meld that is not concealed opens the hand, whatever its type.
bool hasOpenMeld(const WinInfo& win)
{
    return std::any_of(win.melds.begin(), win.melds.end(),
        [](const meld_tuple& m) { return m.visibility != game_protocol::meld_visibility::CONCEALED; });
}

// Thirteen orphans returns at once as a 13 limit with handScore 32000 and skips every other item.
HandValue valueRiichi(const WinInfo& win)
{
    HandValue v;
    if (isThirteenOrphans(win.concealed)) {
        add(v.limitHands, v.limitValue, sid::thirteenOrphans, 13);
        v.handScore = 32000;
        return v;
    }
    const bool closed = !hasOpenMeld(win);
    add(v.doubles, v.doublesTotal, sid::riichi, win.riichi ? 1 : 0);
    add(v.doubles, v.doublesTotal, sid::fullyConcealedHand, closed && win.selfDrawn ? 1 : 0);
    add(v.doubles, v.doublesTotal, sid::afterKong, win.afterKong ? 1 : 0);
    add(v.doubles, v.doublesTotal, sid::robbingTheKong, win.robbedKong ? 1 : 0);
    // A chow whose first tile has code % 9 of 6 runs from the 7 to the 9. It therefore holds a
    // terminal even though its first tile is not one.
    const bool simples = std::none_of(win.concealed.begin(), win.concealed.end(), isTerminalOrHonour)
        && std::none_of(win.melds.begin(), win.melds.end(),
            [](const meld_tuple& m) { return isTerminalOrHonour(m.t) || (m.type == CHOW && m.t.code % 9 == 6); });
    add(v.doubles, v.doublesTotal, sid::allSimples, simples ? 1 : 0);
    // Seven pairs scores 2 doubles and skips the pong checks.
    if (isSevenPairs(win.concealed)) {
        add(v.doubles, v.doublesTotal, sid::sevenPairs, 2);
    } else {
        const Split split = splitHand(win.concealed);
        int dragons = 0, own = 0, prevalent = 0;
        for (const PongInfo& p : pongsOf(win, split)) {
            dragons += isDragon(p.t) ? 1 : 0;
            own += isWindOf(p.t, win.seatWind) ? 1 : 0;
            prevalent += isWindOf(p.t, win.prevalentWind) ? 1 : 0;
        }
        add(v.doubles, v.doublesTotal, sid::pongOfDragons, dragons);
        add(v.doubles, v.doublesTotal, sid::pongInOwnWind, own);
        add(v.doubles, v.doublesTotal, sid::pongInPrevailingWind, prevalent);
    }
    // A hand without a scoring pattern still pays its minimum here.
    if (v.doublesTotal == 0)
        add(v.doubles, v.doublesTotal, sid::goingMahjong, 1);
    // Dora are added after the minimum check, so dora alone do not count as a scoring pattern. Ura
    // dora count only for a riichi hand.
    add(v.doubles, v.doublesTotal, sid::dora, countDora(win.doraIndicators, win));
    if (win.riichi)
        add(v.doubles, v.doublesTotal, sid::uraDora, countDora(win.uraDoraIndicators, win));
    static constexpr std::int32_t byHan[]
        = { 0, 1000, 2000, 3900, 7700, 8000, 12000, 12000, 16000, 16000, 16000, 24000, 24000, 32000 };
    // Totals above 13 use the last entry. For example, riichi, all simples and one dora make 3,
    // which gives 3900.
    v.handScore = byHan[std::min<std::int32_t>(v.doublesTotal, 13)];
    return v;
}

HandValue valueClassic(const WinInfo& win)
{
    HandValue v;
    const Split split = splitHand(win.concealed);
    add(v.points, v.pointsTotal, sid::goingMahjong, 20);
    int dragons = 0, own = 0, prevalent = 0;
    bool allPongs = true;
    for (const PongInfo& p : pongsOf(win, split)) {
        // The grade offsets the score id by 1 for a terminal and by 2 for an honour.
        const int grade = isHonour(p.t) ? 2 : (isTerminalOrHonour(p.t) ? 1 : 0);
        // For example, a concealed kong of dragons scores 4 × 4 × 2 = 32 points under id
        // concealedKongOfSimples + 2.
        const int base = (isTerminalOrHonour(p.t) ? 4 : 2) * (p.kong ? 4 : 1) * (p.concealed ? 2 : 1);
        const std::uint8_t id = std::uint8_t((p.kong ? (p.concealed ? sid::concealedKongOfSimples : sid::kongOfSimples)
                                                     : (p.concealed ? sid::concealedPongOfSimples : sid::pongOfSimples))
            + grade);
        add(v.points, v.pointsTotal, id, base);
        dragons += isDragon(p.t) ? 1 : 0;
        own += isWindOf(p.t, win.seatWind) ? 1 : 0;
        prevalent += isWindOf(p.t, win.prevalentWind) ? 1 : 0;
    }
    // allPongs stays true only when neither the split nor the melds contain a chow.
    for (const Set& s : split.sets)
        allPongs = allPongs && s.pong;
    for (const meld_tuple& m : win.melds)
        allPongs = allPongs && m.type != CHOW;
    if (isDragon(split.pair))
        add(v.points, v.pointsTotal, sid::pairOfDragons, 2);
    if (isWindOf(split.pair, win.seatWind))
        add(v.points, v.pointsTotal, sid::pairInOwnWind, 2);
    if (isWindOf(split.pair, win.prevalentWind))
        add(v.points, v.pointsTotal, sid::pairInPrevailingWind, 2);
    add(v.points, v.pointsTotal, sid::selfDrawn, win.selfDrawn ? 2 : 0);
    std::int32_t bonusTotal = 0;
    // Bonus tiles are worth 4 each and go into their own list and total. They join the points only
    // when the score is computed.
    add(v.bonusPoints, bonusTotal, sid::bonus, 4 * int(win.bonusTiles.size()));
    add(v.doubles, v.doublesTotal, sid::pongOfDragons, dragons);
    add(v.doubles, v.doublesTotal, sid::pongInOwnWind, own);
    add(v.doubles, v.doublesTotal, sid::pongInPrevailingWind, prevalent);
    add(v.doubles, v.doublesTotal, sid::allPongs, allPongs ? 1 : 0);
    add(v.doubles, v.doublesTotal, sid::clearSuit, allOneSuit(win) ? 3 : 0);
    add(v.doubles, v.doublesTotal, sid::concealedHand, hasOpenMeld(win) ? 0 : 1);
    constexpr std::int32_t limit = 1000;
    // Each double shifts the points left by one, up to 10 shifts; 28 points with 2 doubles give
    // 112. A score of 1000 or more is pinned at 1000 and recorded as the limit.
    std::int64_t score = std::int64_t(v.pointsTotal + bonusTotal) << std::min<std::int32_t>(v.doublesTotal, 10);
    if (score >= limit) {
        score = limit;
        v.limitValue = limit;
    }
    v.handScore = std::int32_t(score);
    return v;
}

HandValue valueInternational(const WinInfo& win)
{
    HandValue v;
    add(v.points, v.pointsTotal, sid::goingMahjong, 8);
    add(v.points, v.pointsTotal, sid::selfDrawn, win.selfDrawn ? 1 : 0);
    // The concealed-hand points apply only to a hand won on a discard; a self-drawn concealed hand
    // gets the self-drawn point instead.
    add(v.points, v.pointsTotal, sid::concealedHand, !hasOpenMeld(win) && !win.selfDrawn ? 2 : 0);
    add(v.points, v.pointsTotal, sid::flowerTiles, int(win.bonusTiles.size()));
    v.handScore = v.pointsTotal;
    return v;
}

HandValue valueHongKong(const WinInfo& win)
{
    HandValue v;
    const Split split = splitHand(win.concealed);
    int dragons = 0, own = 0, prevalent = 0;
    for (const PongInfo& p : pongsOf(win, split)) {
        dragons += isDragon(p.t) ? 1 : 0;
        own += isWindOf(p.t, win.seatWind) ? 1 : 0;
        prevalent += isWindOf(p.t, win.prevalentWind) ? 1 : 0;
    }
    add(v.doubles, v.doublesTotal, sid::selfDrawn, win.selfDrawn ? 1 : 0);
    add(v.doubles, v.doublesTotal, sid::pongOfDragons, dragons);
    add(v.doubles, v.doublesTotal, sid::pongInOwnWind, own);
    add(v.doubles, v.doublesTotal, sid::pongInPrevailingWind, prevalent);
    add(v.doubles, v.doublesTotal, sid::clearSuit, allOneSuit(win) ? 7 : 0);
    add(v.doubles, v.doublesTotal, sid::flowerTile, int(win.bonusTiles.size()));
    // The base of 8 doubles once per double, at most six times: 0 doubles give 8, 3 give 64, and 6
    // or more give 512.
    v.handScore = 8 << std::min<std::int32_t>(v.doublesTotal, 6);
    return v;
}

std::int32_t roundUpToHundred(std::int32_t v)
{
    // Rounds up to the next hundred, so 1450 becomes 1500 and 1500 stays 1500.
    return (v + 99) / 100 * 100;
}

}

HandValue valueHand(const WinInfo& win)
{
    switch (win.ruleset) {
    case Ruleset::EmaRiichi:
    case Ruleset::JapaneseRiichi:
    case Ruleset::KansaiRiichi:
        return valueRiichi(win);
    case Ruleset::Classic:
        return valueClassic(win);
    case Ruleset::International:
        return valueInternational(win);
    case Ruleset::HongKong:
        return valueHongKong(win);
    }
    // A ruleset value outside the enumerators gets an empty HandValue.
    return {};
}

std::vector<std::int32_t> winSettlement(
    Ruleset ruleset, std::int32_t handScore, int winner, int discarder, int dealer, int seats)
{
    // Holds one signed entry per seat. Every transfer adds to the winner exactly what it takes
    // from a payer, so the entries sum to zero.
    std::vector<std::int32_t> pay(std::size_t(seats), 0);
    auto transfer = [&](int from, std::int32_t amount) {
        pay[std::size_t(from)] -= amount;
        pay[std::size_t(winner)] += amount;
    };
    switch (ruleset) {
    case Ruleset::EmaRiichi:
    case Ruleset::JapaneseRiichi:
    case Ruleset::KansaiRiichi: {
        // The dealer's hand is worth half as much again.
        const std::int32_t total = winner == dealer ? roundUpToHundred(handScore * 3 / 2) : handScore;
        if (discarder >= 0) {
            transfer(discarder, total);
        } else {
            // On a self-drawn win every other seat pays an equal share, rounded up. 2000 at four
            // seats gives 666, rounded to 700 each, so the winner gains 2100.
            const std::int32_t share = roundUpToHundred(total / (seats - 1));
            for (int s = 0; s < seats; ++s)
                if (s != winner)
                    transfer(s, share);
        }
        break;
    }
    case Ruleset::Classic:
        // Every other seat pays the hand score, or twice the hand score when the dealer is either
        // the payer or the winner.
        for (int s = 0; s < seats; ++s)
            if (s != winner)
                transfer(s, (s == dealer || winner == dealer) ? 2 * handScore : handScore);
        break;
    case Ruleset::International:
        // Every other seat pays 8. The discarder, or every seat on a self-drawn win, also pays the
        // hand score on top.
        for (int s = 0; s < seats; ++s)
            if (s != winner)
                transfer(s, (discarder < 0 || s == discarder) ? handScore + 8 : 8);
        break;
    case Ruleset::HongKong:
        // The discarder, or every seat on a self-drawn win, pays double; the rest pay the hand
        // score.
        for (int s = 0; s < seats; ++s)
            if (s != winner)
                transfer(s, (discarder < 0 || s == discarder) ? 2 * handScore : handScore);
        break;
    }
    return pay;
}

std::vector<std::int32_t> exhaustedSettlement(Ruleset ruleset, const std::vector<bool>& ready)
{
    std::vector<std::int32_t> pay(ready.size(), 0);
    // Only riichi rulesets settle an exhausted wall. Other rulesets get all zeros, as does a
    // riichi hand where nobody or everybody is ready.
    if (!rulesetInfo(ruleset).isRiichi())
        return pay;
    const int seats = int(ready.size());
    const int readyCount = int(std::count(ready.begin(), ready.end(), true));
    if (readyCount == 0 || readyCount == seats)
        return pay;
    // 3000 change hands at four seats, 2000 at three: whole shares either way.
    const std::int32_t pot = seats == 4 ? 3000 : 2000;
    // With four seats and one ready, the ready seat gains 3000 and the three others pay 1000 each.
    // With two ready, each side moves 1500.
    for (std::size_t s = 0; s < ready.size(); ++s)
        pay[s] = ready[s] ? pot / readyCount : -pot / (seats - readyCount);
    return pay;
}

// Returns the tile after the indicator. Within a suit the 9 wraps to the 1 (code 8 gives 0). Winds
// cycle through four (30 gives 27) and dragons through three (33 gives 31). At KansaiRiichi, code
// 9 points to 17 and every other code of that suit points to 9. Codes outside 0..33 come back
// unchanged.
tile doraFromIndicator(tile indicator, Ruleset ruleset)
{
    const int c = indicator.code;
    if (c < 0 || c >= 34)
        return indicator;
    if (c < 27) {
        // Three seats know only the characters 1 and 9.
        if (ruleset == Ruleset::KansaiRiichi && c / 9 == 1)
            return tile(std::int8_t(c == 9 ? 17 : 9));
        return tile(std::int8_t(c / 9 * 9 + (c % 9 + 1) % 9));
    }
    if (c < 31)
        return tile(std::int8_t(27 + (c - 27 + 1) % 4));
    return tile(std::int8_t(31 + (c - 31 + 1) % 3));
}

}
