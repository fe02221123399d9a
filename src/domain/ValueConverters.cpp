/*
 * Checks integers from the server against fixed ranges, maps settlement codes through a table, and
 * parses the four-entry bonus table. Every refusal throws server_error, either through one helper
 * or directly from the parser.
 */
#include "domain/ValueConverters.h"

#include "base/Errors.h"

#include <limits>

namespace {

[[noreturn]] void refuse(const std::string& text, std::int64_t v)
{
    // The message ends with the offending number, e.g. "illegal ruleset value 9".
    throw server_error(text + std::to_string(v));
}

}

int toRuleset(std::int32_t v)
{
    if (v < 0 || v > 5)
        refuse("illegal ruleset value ", v);
    return v;
}

int toGameType(std::int32_t v)
{
    if (v < 0 || v > 2)
        refuse("illegal game_type value ", v);
    return v;
}

int toSettlement(std::int32_t v)
{
    static const int table[] = { 1, 2, 3, 0, 4, 5 };
    if (v < 0 || v > 5)
        refuse("illegal settlement value ", v);
    // The index is the server's code and the entry the client's: 3 gives 0, 0 gives 1, 5 gives 5.
    return table[v];
}

tournament_status::enum_t toTournamentStatus(std::int32_t v)
{
    if (v < 0 || v > 7)
        refuse("illegal tournament status ", v);
    return static_cast<tournament_status::enum_t>(v);
}

BonusTable parseBonusTable(const std::string& text)
{
    // Read as a C-locale stream would read it (blanks skipped before each token, an optional
    // sign, decimal digits, refused outside int32), without building a stream per value.
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto fail = [] { throw server_error("Invalid bonus table format"); };
    const auto skipBlanks = [&] {
        while (at != end && (*at == ' ' || (*at >= '\t' && *at <= '\r')))
            ++at;
    };
    const auto expect = [&](char c) {
        skipBlanks();
        if (at == end || *at != c)
            fail();
        ++at;
    };
    const auto number = [&] {
        skipBlanks();
        const bool negative = at != end && *at == '-';
        if (at != end && (*at == '-' || *at == '+'))
            ++at;
        if (at == end || *at < '0' || *at > '9')
            fail();
        // The negative limit is one larger than the positive one, so -2147483648 is accepted while
        // 2147483648 fails.
        const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<qint32>::min())
                                            : std::int64_t(std::numeric_limits<qint32>::max());
        std::int64_t magnitude = 0;
        for (; at != end && *at >= '0' && *at <= '9'; ++at) {
            magnitude = magnitude * 10 + (*at - '0');
            // Checked after every digit, so an overlong run of digits fails before the magnitude
            // could overflow 64 bits.
            if (magnitude > limit)
                fail();
        }
        return qint32(negative ? -magnitude : magnitude);
    };
    BonusTable table {};
    expect('[');
    for (std::size_t i = 0; i < 3; ++i) {
        table[i] = number();
        expect(',');
    }
    table[3] = number();
    expect(']');
    // Summed in 64 bits: four 32-bit amounts cannot overflow there.
    std::int64_t sum = 0;
    for (qint32 v : table)
        sum += v;
    if (sum != 0)
        throw server_error("Unbalanced bonus table from server");
    return table;
}
