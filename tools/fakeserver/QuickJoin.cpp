/*
 * Reads a quick-join lobby address and a list of filters into one QuickJoinWish, then holds demo
 * tables against it. quickJoinWish splits the address on slashes and drops a leading numeric game
 * id. It sorts each remaining word as the group (first position only), a seat count, a no-money
 * marker or a ruleset word, and passes over words that match none. Of the filters it keeps only
 * exact matches with integer values. fits rejects a table on the first set part of the wish it
 * breaks: address prefix, seats, RULESET, SETTLEMENT, then the exact parameters.
 */
#include "fakeserver/QuickJoin.h"

#include "fakeserver/LargeLobby.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <variant>

namespace fakeserver {

namespace {

// Lobby words for the rulesets, as the client's pages and the demo's lobby write them.
struct RulesetWord {
    const char* word;
    int ruleset;
};
// Several words lead to the same ruleset code ("International" and "MCR", "Riichi" and
// "Japanese"), and matching ignores case.
const RulesetWord rulesetWords[] = {
    { "Classic", Classic },
    { "International", Mcr },
    { "MCR", Mcr },
    { "EMA", Ema },
    { "Riichi", Japanese },
    { "Japanese", Japanese },
    { "Kansai", Kansai },
    { "Sanma", Kansai },
    { "HongKong", HongKong },
};

const char* const groups[] = { "Practice", "Regular" };
const char* const freeWords[] = { "ForFun", "Free" };

// The comparison goes through QString so that case is ignored; b is read as Latin-1.
bool sameWord(const std::string& a, const char* b)
{
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Only ASCII digits count, and an empty word is no number.
bool isNumber(const std::string& word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Empty pieces are dropped, so leading, trailing and doubled slashes add no words:
// "/Practice/Riichi/4/" gives Practice, Riichi, 4. The <= bound lets a last word with no slash
// after it through, because find's npos is clamped to the size.
std::vector<std::string> wordsOf(const std::string& address)
{
    std::vector<std::string> words;
    std::size_t from = 0;
    while (from <= address.size()) {
        const std::size_t slash = std::min(address.find('/', from), address.size());
        if (slash > from)
            words.push_back(address.substr(from, slash - from));
        from = slash + 1;
    }
    return words;
}

// The filter code of an exact match.
constexpr std::uint8_t matchEqual = 0;

}

QuickJoinWish quickJoinWish(const std::string& address, const styx::filter_param_list& filters)
{
    QuickJoinWish wish;
    std::vector<std::string> words = wordsOf(address);
    // A lobby path may begin with the game id ("101/Practice/Classic").
    if (!words.empty() && isNumber(words.front()))
        words.erase(words.begin());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A group word is taken only in the first position; "Regular" anywhere later falls through
        // to the ruleset check, matches nothing and is passed over.
        if (i == 0) {
            const auto group
                = std::find_if(std::begin(groups), std::end(groups), [&](const char* g) { return sameWord(word, g); });
            if (group != std::end(groups)) {
                // The spelling from groups is kept rather than the client's, so the case-sensitive
                // prefix test in fits still matches "practice".
                wish.group = *group;
                continue;
            }
        }
        if (isNumber(word)) {
            // A later number overwrites an earlier one. A number too large for int converts to 0,
            // which fits reads as any seat count.
            wish.seats = QString::fromStdString(word).toInt();
            continue;
        }
        if (std::any_of(std::begin(freeWords), std::end(freeWords), [&](const char* w) { return sameWord(word, w); })) {
            wish.freeOnly = true;
            continue;
        }
        // The loop does not stop at a match, so a later ruleset word in the address overrides an
        // earlier one.
        for (const RulesetWord& r : rulesetWords) {
            if (sameWord(word, r.word))
                wish.ruleset = r.ruleset;
        }
    }
    // Filters other than exact matches, and exact filters whose value is not a 32-bit integer, add
    // nothing to the wish.
    for (const styx::filter_param& f : filters) {
        if (f.match != matchEqual)
            continue;
        const styx::param_value v = styx::decode_param_value(f.entry);
        if (const auto* i = std::get_if<std::int32_t>(&v))
            wish.equal.emplace_back(f.entry.name, *i);
    }
    return wish;
}

bool fits(const QuickJoinWish& wish, const DemoTable& table)
{
    if (!wish.group.empty()) {
        // The trailing slash keeps "Practice" from matching a group such as "PracticeX".
        const std::string prefix = "101/" + wish.group + "/";
        if (table.address.compare(0, prefix.size(), prefix) != 0)
            return false;
    }
    if (wish.seats > 0 && table.seats != wish.seats)
        return false;
    if (wish.ruleset >= 0 && intParam(table.params, "RULESET") != wish.ruleset)
        return false;
    if (wish.freeOnly && intParam(table.params, "SETTLEMENT") != int(NoMoney))
        return false;
    // An empty equal list passes every table.
    return std::all_of(wish.equal.begin(), wish.equal.end(),
        [&](const auto& wanted) { return intParam(table.params, wanted.first) == wanted.second; });
}

}
