// Display texts of lobby tables and tournaments.

#include "base/Utils.h"
#include "domain/TableInfo.h"
#include "domain/TournamentInfo.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Indexed by game type 0-3. QT_TRANSLATE_NOOP only marks the strings for lupdate; they are
// translated when nameOf looks them up.
constexpr std::array<const char*, 4> gameTypeNames {
    QT_TRANSLATE_NOOP("TableInfo", "Single hand"),
    QT_TRANSLATE_NOOP("TableInfo", "Tournament"),
    QT_TRANSLATE_NOOP("TableInfo", "Full game"),
    QT_TRANSLATE_NOOP("TableInfo", "East only"),
};

// The leading space lets description() append a suffix straight after the ruleset text, e.g.
// "Classic" + " east only".
constexpr std::array<const char*, 4> gameTypeSuffixes {
    QT_TRANSLATE_NOOP("TableInfo", " single hand"),
    QT_TRANSLATE_NOOP("TableInfo", " tournament"),
    QT_TRANSLATE_NOOP("TableInfo", " full game"),
    QT_TRANSLATE_NOOP("TableInfo", " east only"),
};

// Indexed by ruleset number; entry 5 is the only ruleset to which rulesetText adds a fan range.
constexpr std::array<const char*, 6> rulesetNames {
    QT_TRANSLATE_NOOP("TableInfo", "Classic"),
    QT_TRANSLATE_NOOP("TableInfo", "MCR"),
    QT_TRANSLATE_NOOP("TableInfo", "EMA Riichi"),
    QT_TRANSLATE_NOOP("TableInfo", "Japanese Riichi"),
    QT_TRANSLATE_NOOP("TableInfo", "Kansai Riichi"),
    QT_TRANSLATE_NOOP("TableInfo", "Hong Kong"),
};

constexpr std::array<const char*, 8> statusNames {
    QT_TRANSLATE_NOOP("TournamentInfo", "Open"),
    QT_TRANSLATE_NOOP("TournamentInfo", "Closed"),
    QT_TRANSLATE_NOOP("TournamentInfo", "Seating"),
    QT_TRANSLATE_NOOP("TournamentInfo", "Playing"),
    QT_TRANSLATE_NOOP("TournamentInfo", "Paused"),
    QT_TRANSLATE_NOOP("TournamentInfo", "Done"),
    QT_TRANSLATE_NOOP("TournamentInfo", "Cancelled"),
    QT_TRANSLATE_NOOP("TournamentInfo", "Aborted"),
};

// There is one "<undefined>" per translation context, because nameOf translates the fallback in
// the same context as the table it was asked about.
const char* const undefinedName = QT_TRANSLATE_NOOP("TableInfo", "<undefined>");
const char* const undefinedTournamentName = QT_TRANSLATE_NOOP("TournamentInfo", "<undefined>");

// A value outside its table (-1 included) is "<undefined>" in the same context.
template <std::size_t N>
QString nameOf(const char* context, const std::array<const char*, N>& names, int value, const char* undefined)
{
    // The negative check comes before the cast; without it the cast would turn -1 into a huge
    // index. Example: gameType 4 with N = 4 gives the translated "<undefined>".
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        return QCoreApplication::translate(context, undefined);
    return QCoreApplication::translate(context, names[static_cast<std::size_t>(value)]);
}

}

QString TableInfo::gameTypeName(int gameType)
{
    return nameOf("TableInfo", gameTypeNames, gameType, undefinedName);
}

QString TableInfo::gameTypeTitle(int gameType)
{
    // The title is the same text as the name.
    return gameTypeName(gameType);
}

QString TableInfo::gameTypeSuffix(int gameType)
{
    return nameOf("TableInfo", gameTypeSuffixes, gameType, undefinedName);
}

QString TableInfo::rulesetName(int ruleset)
{
    return nameOf("TableInfo", rulesetNames, ruleset, undefinedName);
}

QString TableInfo::speedText(int milliseconds)
{
    // A plain count: lupdate passes over a translate() whose count is an expression.
    const int seconds = milliseconds / 1000;
    // Integer division truncates, so 2500 ms gives "2 seconds" and 999 ms gives "0 seconds".
    return QCoreApplication::translate("TableInfo", "%Ln second(s)", "", seconds);
}

QString TableInfo::fanRangeText(int minimum, int maximum)
{
    // The plural form follows the maximum.
    return QCoreApplication::translate("TableInfo", "%1-%n fan(s)", "", maximum).arg(minimum);
}

QString TableInfo::rulesetText(int ruleset, int minDoubles, int maxDoubles)
{
    // Only ruleset 5 shows its doubles range, e.g. "Hong Kong (3-8 fans)"; every other ruleset,
    // including out-of-range ones, gets only its name.
    if (ruleset == 5)
        return QCoreApplication::translate("TableInfo", "%1 (%2)")
            .arg(rulesetName(ruleset), fanRangeText(minDoubles, maxDoubles));
    return rulesetName(ruleset);
}

QString TableInfo::rulesetLongText(int ruleset, int minDoubles, int maxDoubles)
{
    // Ruleset 1 gets a longer name and no fan range; all others fall through to rulesetText.
    if (ruleset == 1)
        return QCoreApplication::translate("TableInfo", "%1/Chinese Official/International").arg(rulesetName(1));
    return rulesetText(ruleset, minDoubles, maxDoubles);
}

int TableInfo::effectiveGameType(const TableInfo& info)
{
    // A full game (2) limited to one wind round is shown as east only (3); every other combination
    // keeps the stored game type.
    if (info.gameType == 2 && info.windRounds == 1)
        return 3;
    return info.gameType;
}

QString TableInfo::description() const
{
    // Joins the ruleset text and the game-type suffix, e.g. "Classic" + " east only" gives
    // "Classic east only".
    return rulesetText(ruleset, minDoubles, maxDoubles) + gameTypeSuffix(effectiveGameType());
}

QString TableInfo::valueText() const
{
    // Empty when the value's settlement is 0, because summaryText returns an empty string then.
    return value.summaryText();
}

QString TournamentInfo::statusName(int status)
{
    return nameOf("TournamentInfo", statusNames, status, undefinedTournamentName);
}

bool TournamentInfo::isActive() const
{
    // Only these four statuses count as inactive; every other value, including ones not named
    // here, counts as active.
    switch (status) {
    case Unset:
    case Done:
    case Cancelled:
    case Aborted:
        return false;
    default:
        return true;
    }
}

qint64 TournamentInfo::prizePool() const
{
    // Widens to qint64 before multiplying so that bet times players cannot overflow int. Example:
    // bet 500, 20 registered, 1000 extra gives 11000.
    return qint64(cost.bet) * registered + additionalPayout;
}

QString TournamentRegisteredInfo::text() const
{
    // Registered first, then capacity, e.g. "12/16".
    return QCoreApplication::translate(
        "TournamentInfo", "%1/%2", "%1 is number of registered players, %2 is max number of players in tournament")
        .arg(registered)
        .arg(capacity);
}

QString TournamentInfo::roundsText(const TournamentInfo& info)
{
    const int n = info.numberOfRounds;
    // The server controls both counts: without a length for every round there is no
    // duration to show.
    if (n < 1 || n > info.roundsLength.size())
        return QString();
    const auto length = [&info](int i) { return info.roundsLength.at(i); };
    bool allEqual = true;
    qint64 total = 0;
    // One pass both checks that every round matches round 0 and sums the lengths into a 64-bit
    // total.
    for (int i = 0; i < n; ++i) {
        allEqual = allEqual && length(i) == length(0);
        total += length(i);
    }
    // Equal rounds give "4x" plus the text of one round length; unequal ones such as 1200, 1200
    // and 1800 give the text of their sum, 4200.
    if (allEqual)
        return QCoreApplication::translate("TournamentInfo", "%1x%2", "i.e. 4x20 minutes, %1='4'', %2='20 minutes'")
            .arg(n)
            .arg(Utils::minutesText(length(0)));
    return Utils::minutesText(static_cast<int>(total));
}

int TournamentInfo::shortestBreak() const
{
    // Only the breaks after a round whose length the server sent are known.
    const qsizetype last = std::min(roundsStart.size(), roundsLength.size() + 1);
    // Break i needs start i-1, length i-1 and start i. For example, 4 starts and 2 lengths give
    // last = 3, so breaks 1 and 2 are measured; with fewer than two usable starts there is no
    // break and the result is 0.
    if (last < 2)
        return 0;
    int shortest = std::numeric_limits<int>::max();
    for (qsizetype i = 1; i < last; ++i) {
        const QDateTime previousEnd = roundsStart.at(i - 1).addSecs(roundsLength.at(i - 1));
        // The gap in seconds is negative when a round starts before the previous one ends, and
        // such a gap becomes the minimum.
        const qint64 gap = previousEnd.secsTo(roundsStart.at(i));
        shortest = std::min(shortest, static_cast<int>(gap));
    }
    return shortest;
}

QString TournamentInfo::breakText() const
{
    const int seconds = shortestBreak();
    // 0 covers both the no-known-break case and a zero-length break; both show "-".
    if (seconds != 0)
        return Utils::minutesText(seconds);
    return QStringLiteral("-");
}
