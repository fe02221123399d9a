/*
 * Turns the values decoded from the server's messages (the styx structures and plain integers)
 * into the client's own types, and checks every coded value on the way. A value outside its
 * accepted set throws server_error, usually with the value in the text, so the decode of the whole
 * message stops at the first bad field and nothing partly converted is returned. The larger
 * converters are built from the small ones: a hand score uses the score lines, tiles and
 * highlights, and a meld tuple uses the meld type and visibility checks. The file also holds the
 * translated score-name table, the text and time conversions, the prize ranges and the parsing of
 * host and port from a server address.
 */
#include "server/Converters.h"

#include "base/Errors.h"
#include "server/ServerLog.h"
#include "server/Tags.h"

#include <QCoreApplication>
#include <QDebug>

#include <limits>

namespace {

// Indexed by the score id the server sends.
const char* const scoreNames[] = {
    QT_TRANSLATE_NOOP("Scores", "Bonus"),
    QT_TRANSLATE_NOOP("Scores", "Going mahjong"),
    QT_TRANSLATE_NOOP("Scores", "Kong of simples"),
    QT_TRANSLATE_NOOP("Scores", "Kong of terminals"),
    QT_TRANSLATE_NOOP("Scores", "Kong of honors"),
    QT_TRANSLATE_NOOP("Scores", "Concealed kong of simples"),
    QT_TRANSLATE_NOOP("Scores", "Concealed kong of terminals"),
    QT_TRANSLATE_NOOP("Scores", "Concealed kong of honors"),
    QT_TRANSLATE_NOOP("Scores", "Pong of simples"),
    QT_TRANSLATE_NOOP("Scores", "Pong of terminals"),
    QT_TRANSLATE_NOOP("Scores", "Pong of honors"),
    QT_TRANSLATE_NOOP("Scores", "Concealed pong of simples"),
    QT_TRANSLATE_NOOP("Scores", "Concealed pong of terminals"),
    QT_TRANSLATE_NOOP("Scores", "Concealed pong of honors"),
    QT_TRANSLATE_NOOP("Scores", "Chow"),
    QT_TRANSLATE_NOOP("Scores", "Pair"),
    QT_TRANSLATE_NOOP("Scores", "Pair of dragons"),
    QT_TRANSLATE_NOOP("Scores", "Pair in own and prevailing wind"),
    QT_TRANSLATE_NOOP("Scores", "Pair in own wind"),
    QT_TRANSLATE_NOOP("Scores", "Pair in prevailing wind"),
    QT_TRANSLATE_NOOP("Scores", "Filling only place"),
    QT_TRANSLATE_NOOP("Scores", "Last tile from wall"),
    QT_TRANSLATE_NOOP("Scores", "Heavens blessing"),
    QT_TRANSLATE_NOOP("Scores", "Earths blessing"),
    QT_TRANSLATE_NOOP("Scores", "Catching the moon from the bottom of the sea"),
    QT_TRANSLATE_NOOP("Scores", "Gathering plum blossom from the roof"),
    QT_TRANSLATE_NOOP("Scores", "Kong on kong"),
    QT_TRANSLATE_NOOP("Scores", "Thirteen unique wonders"),
    QT_TRANSLATE_NOOP("Scores", "Wriggly snake"),
    QT_TRANSLATE_NOOP("Scores", "Imperial jade"),
    QT_TRANSLATE_NOOP("Scores", "All honors"),
    QT_TRANSLATE_NOOP("Scores", "Fourfold plenty"),
    QT_TRANSLATE_NOOP("Scores", "Heads and tails"),
    QT_TRANSLATE_NOOP("Scores", "Four large blessings special"),
    QT_TRANSLATE_NOOP("Scores", "Three great scholars special"),
    QT_TRANSLATE_NOOP("Scores", "Gates of heaven"),
    QT_TRANSLATE_NOOP("Scores", "Buried treasure"),
    QT_TRANSLATE_NOOP("Scores", "Chicken hand"),
    QT_TRANSLATE_NOOP("Scores", "Pure double chow"),
    QT_TRANSLATE_NOOP("Scores", "Mixed double chow"),
    QT_TRANSLATE_NOOP("Scores", "Short straight"),
    QT_TRANSLATE_NOOP("Scores", "Two terminal chows"),
    QT_TRANSLATE_NOOP("Scores", "Pong of terminals or honors"),
    QT_TRANSLATE_NOOP("Scores", "Melded kong"),
    QT_TRANSLATE_NOOP("Scores", "One voided suit"),
    QT_TRANSLATE_NOOP("Scores", "No honors"),
    QT_TRANSLATE_NOOP("Scores", "Flower tiles"),
    QT_TRANSLATE_NOOP("Scores", "Edge wait"),
    QT_TRANSLATE_NOOP("Scores", "Closed wait"),
    QT_TRANSLATE_NOOP("Scores", "Single wait"),
    QT_TRANSLATE_NOOP("Scores", "Self drawn"),
    QT_TRANSLATE_NOOP("Scores", "Dragon pong"),
    QT_TRANSLATE_NOOP("Scores", "Tile hog"),
    QT_TRANSLATE_NOOP("Scores", "Seat wind"),
    QT_TRANSLATE_NOOP("Scores", "Prevalent wind"),
    QT_TRANSLATE_NOOP("Scores", "Concealed hand"),
    QT_TRANSLATE_NOOP("Scores", "Double pong"),
    QT_TRANSLATE_NOOP("Scores", "Two concealed pongs"),
    QT_TRANSLATE_NOOP("Scores", "Concealed kong"),
    QT_TRANSLATE_NOOP("Scores", "All simples"),
    QT_TRANSLATE_NOOP("Scores", "Outside hand"),
    QT_TRANSLATE_NOOP("Scores", "Fully concealed hand"),
    QT_TRANSLATE_NOOP("Scores", "Two melded kongs"),
    QT_TRANSLATE_NOOP("Scores", "Last tile"),
    QT_TRANSLATE_NOOP("Scores", "One melded one concealed kong"),
    QT_TRANSLATE_NOOP("Scores", "Two dragons"),
    QT_TRANSLATE_NOOP("Scores", "Melded hand"),
    QT_TRANSLATE_NOOP("Scores", "All types"),
    QT_TRANSLATE_NOOP("Scores", "Mixed shifted chows"),
    QT_TRANSLATE_NOOP("Scores", "Half flush"),
    QT_TRANSLATE_NOOP("Scores", "All pongs"),
    QT_TRANSLATE_NOOP("Scores", "Two concealed kongs"),
    QT_TRANSLATE_NOOP("Scores", "Mixed triple chow"),
    QT_TRANSLATE_NOOP("Scores", "Mixed shifted pungs"),
    QT_TRANSLATE_NOOP("Scores", "Last tile draw"),
    QT_TRANSLATE_NOOP("Scores", "Last tile claim"),
    QT_TRANSLATE_NOOP("Scores", "Out with replacement tile"),
    QT_TRANSLATE_NOOP("Scores", "Reversible tiles"),
    QT_TRANSLATE_NOOP("Scores", "Mixed straight"),
    QT_TRANSLATE_NOOP("Scores", "Big three winds"),
    QT_TRANSLATE_NOOP("Scores", "Lower four"),
    QT_TRANSLATE_NOOP("Scores", "Upper four"),
    QT_TRANSLATE_NOOP("Scores", "Knitted straight"),
    QT_TRANSLATE_NOOP("Scores", "Lesser honors and knitted tiles"),
    QT_TRANSLATE_NOOP("Scores", "Pure straight"),
    QT_TRANSLATE_NOOP("Scores", "Three suited terminal chows"),
    QT_TRANSLATE_NOOP("Scores", "Pure shifted chows"),
    QT_TRANSLATE_NOOP("Scores", "All fives"),
    QT_TRANSLATE_NOOP("Scores", "Triple pung"),
    QT_TRANSLATE_NOOP("Scores", "Three concealed pungs"),
    QT_TRANSLATE_NOOP("Scores", "Seven pairs"),
    QT_TRANSLATE_NOOP("Scores", "Greater honors and knitted tiles"),
    QT_TRANSLATE_NOOP("Scores", "All even pungs"),
    QT_TRANSLATE_NOOP("Scores", "Full flush"),
    QT_TRANSLATE_NOOP("Scores", "Pure triple chow"),
    QT_TRANSLATE_NOOP("Scores", "Pure shifted pungs"),
    QT_TRANSLATE_NOOP("Scores", "Upper tiles"),
    QT_TRANSLATE_NOOP("Scores", "Middle tiles"),
    QT_TRANSLATE_NOOP("Scores", "Lower tiles"),
    QT_TRANSLATE_NOOP("Scores", "Four pure shifted chows"),
    QT_TRANSLATE_NOOP("Scores", "Three kongs"),
    QT_TRANSLATE_NOOP("Scores", "All terminals and honors"),
    QT_TRANSLATE_NOOP("Scores", "Quadruple chow"),
    QT_TRANSLATE_NOOP("Scores", "Four pure shifted pungs"),
    QT_TRANSLATE_NOOP("Scores", "All terminals"),
    QT_TRANSLATE_NOOP("Scores", "Little four winds"),
    QT_TRANSLATE_NOOP("Scores", "Little three dragons"),
    QT_TRANSLATE_NOOP("Scores", "Four concealed pungs"),
    QT_TRANSLATE_NOOP("Scores", "Pure terminal chows"),
    QT_TRANSLATE_NOOP("Scores", "Big four winds"),
    QT_TRANSLATE_NOOP("Scores", "Big three dragons"),
    QT_TRANSLATE_NOOP("Scores", "All green"),
    QT_TRANSLATE_NOOP("Scores", "Nine gates"),
    QT_TRANSLATE_NOOP("Scores", "Four kongs"),
    QT_TRANSLATE_NOOP("Scores", "Seven shifted pairs"),
    QT_TRANSLATE_NOOP("Scores", "Thirteen orphans"),
    QT_TRANSLATE_NOOP("Scores", "Blessing of heaven"),
    QT_TRANSLATE_NOOP("Scores", "Blessing of earth"),
    QT_TRANSLATE_NOOP("Scores", "Blessing of man"),
    QT_TRANSLATE_NOOP("Scores", "Pong of dragons"),
    QT_TRANSLATE_NOOP("Scores", "Kong of dragons"),
    QT_TRANSLATE_NOOP("Scores", "Pong in own wind"),
    QT_TRANSLATE_NOOP("Scores", "Kong in own wind"),
    QT_TRANSLATE_NOOP("Scores", "Pong in prevaling wind"),
    QT_TRANSLATE_NOOP("Scores", "Kong in prevaling wind"),
    QT_TRANSLATE_NOOP("Scores", "Three lesser scholars"),
    QT_TRANSLATE_NOOP("Scores", "Three great scholars"),
    QT_TRANSLATE_NOOP("Scores", "Four little joys"),
    QT_TRANSLATE_NOOP("Scores", "Four large blessings"),
    QT_TRANSLATE_NOOP("Scores", "Bouqet of flowers"),
    QT_TRANSLATE_NOOP("Scores", "Bouqet of seasons"),
    QT_TRANSLATE_NOOP("Scores", "Bouqet of flowers and seasons"),
    QT_TRANSLATE_NOOP("Scores", "Pair of bonus tiles"),
    QT_TRANSLATE_NOOP("Scores", "Three concealed pongs"),
    QT_TRANSLATE_NOOP("Scores", "Bottom of the sea"),
    QT_TRANSLATE_NOOP("Scores", "Winning on the roof"),
    QT_TRANSLATE_NOOP("Scores", "Bottom of the river"),
    QT_TRANSLATE_NOOP("Scores", "Opening a flower"),
    QT_TRANSLATE_NOOP("Scores", "All chows"),
    QT_TRANSLATE_NOOP("Scores", "No chows"),
    QT_TRANSLATE_NOOP("Scores", "One suit only"),
    QT_TRANSLATE_NOOP("Scores", "Major tiles any pair"),
    QT_TRANSLATE_NOOP("Scores", "Major tiles only"),
    QT_TRANSLATE_NOOP("Scores", "Clear suit"),
    QT_TRANSLATE_NOOP("Scores", "Robbing the kong"),
    QT_TRANSLATE_NOOP("Scores", "Closed ron"),
    QT_TRANSLATE_NOOP("Scores", "Pinfu"),
    QT_TRANSLATE_NOOP("Scores", "After kong"),
    QT_TRANSLATE_NOOP("Scores", "Riichi"),
    QT_TRANSLATE_NOOP("Scores", "Ippatsu"),
    QT_TRANSLATE_NOOP("Scores", "Terminals in all sets"),
    QT_TRANSLATE_NOOP("Scores", "Twice pure double chows"),
    QT_TRANSLATE_NOOP("Scores", "Yakuman"),
    QT_TRANSLATE_NOOP("Scores", "Daburu riichi"),
    QT_TRANSLATE_NOOP("Scores", "Dora"),
    QT_TRANSLATE_NOOP("Scores", "Ura dora"),
    QT_TRANSLATE_NOOP("Scores", "Open pinfu"),
    QT_TRANSLATE_NOOP("Scores", "Pong in north wind"),
    QT_TRANSLATE_NOOP("Scores", "No bonus tiles"),
    QT_TRANSLATE_NOOP("Scores", "All flowers"),
    QT_TRANSLATE_NOOP("Scores", "All seasons"),
    QT_TRANSLATE_NOOP("Scores", "Flower hand"),
    QT_TRANSLATE_NOOP("Scores", "Season tile"),
    QT_TRANSLATE_NOOP("Scores", "Flower tile"),
    QT_TRANSLATE_NOOP("Scores", "Repeat counter"),
    QT_TRANSLATE_NOOP("Scores", "Riichi bet"),
};
// Number of names in the table, used by scoreName as the exclusive upper bound for ids.
constexpr int scoreNameCount = int(sizeof(scoreNames) / sizeof(scoreNames[0]));
// Pins the count, so adding or dropping a name does not compile until this number is changed as
// well. Every later id depends on its position in the table.
static_assert(scoreNameCount == 166);

// Throws with the number appended to the text. For example, ("illegal wind ", 7) gives "illegal
// wind 7". It never returns, so callers need no value after it.
[[noreturn]] void refuse(const std::string& text, std::int64_t v)
{
    throw server_error(text + std::to_string(v));
}

// Throws with the number put in place of %1 in the format, which lets the number stand inside the
// sentence rather than only at its end.
[[noreturn]] void refuseArg(const char* format, std::int64_t v)
{
    throw server_error(QString::fromLatin1(format).arg(QString::number(v)).toStdString());
}

// Builds one score line per entry, in the entries' order, with each entry's value narrowed to
// qint32. Each entry needs an id and a value. An id with no name in the table gets the fallback
// text, translated, instead of throwing.
score_line_list toScoreLines(const auto& entries, const char* fallback)
{
    score_line_list lines;
    lines.reserve(entries.size());
    for (const auto& e : entries)
        lines.emplace_back(scoreName(e.id, fallback), static_cast<qint32>(e.value));
    return lines;
}

}

// Only 0 and 1 are accepted, and they pass through unchanged.
WaitCondition::enum_t toWaitCondition(std::int32_t v)
{
    if (v < 0 || v > 1)
        throw server_error("illegal wait condition");
    return static_cast<WaitCondition::enum_t>(v);
}

// Only type 0 is known, so any other value throws, and the result is always 0.
int toComingEventType(std::int32_t v)
{
    if (v != 0)
        throw server_error("Unexpected coming event type");
    return 0;
}

// Accepts 0 to 8 and shifts the value up by one. For example, 0 becomes 1 and 8 becomes 9.
int toEndHandType(std::int32_t v)
{
    if (v < 0 || v > 8)
        throw server_error("Unexpected end hand type");
    return v + 1;
}

// Accepts every value from 0 up to RULES_HONGKONG, which must stay the last enumerator for new
// pages to pass.
WebPageRequest::enum_t toWebPageRequest(std::int32_t v)
{
    if (v < 0 || v > WebPageRequest::RULES_HONGKONG)
        throw server_error("Unexpected web page type type");
    return static_cast<WebPageRequest::enum_t>(v);
}

// The same range check on the way out. A page outside it throws here, before any request is
// written.
std::uint8_t fromWebPageRequest(WebPageRequest::enum_t page)
{
    if (page < 0 || page > WebPageRequest::RULES_HONGKONG)
        throw server_error("Unexpected web page type type");
    return static_cast<std::uint8_t>(page);
}

// The value -1 maps to enumerator 0, and 1 to 9 pass through unchanged. A plain 0, or anything
// else, throws. For example, -1 gives 0, 4 gives 4 and 0 is refused.
join_failed_reason::enum_t toJoinFailedReason(std::int32_t v)
{
    if (v == -1)
        return static_cast<join_failed_reason::enum_t>(0);
    if (v < 1 || v > 9)
        refuseArg("Unexpected join failed reason: %1", v);
    return static_cast<join_failed_reason::enum_t>(v);
}

// Accepts 1 to 7 and shifts them down to 0 to 6. For example, 1 gives 0 and 7 gives 6.
tmnt_register_failed_reason::enum_t toRegisterFailedReason(std::int32_t v)
{
    if (v < 1 || v > 7)
        refuse("illegal tournament registration failure reason ", v);
    return static_cast<tmnt_register_failed_reason::enum_t>(v - 1);
}

// Takes a 16-bit value and accepts 0 to 6 unchanged.
kick_reason::enum_t toKickReason(std::int16_t v)
{
    if (v < 0 || v > 6)
        refuseArg("Unexpected kick reason: %1", v);
    return static_cast<kick_reason::enum_t>(v);
}

// Only 0 and 1 are accepted, and they pass through unchanged.
MttDiscardedReason::enum_t toDiscardedReason(std::int32_t v)
{
    if (v < 0 || v > 1)
        refuse("illegal tournament discard reason ", v);
    return static_cast<MttDiscardedReason::enum_t>(v);
}

// The only accepted code is 0, which always gives REAL_MONEY_DEPOSIT.
tournament_requirement::enum_t toTournamentRequirement(std::int32_t v)
{
    if (v != 0)
        refuseArg("Unexpected tournament requirement : %1", v);
    return tournament_requirement::REAL_MONEY_DEPOSIT;
}

// The position in this table, not the enum's own values, decides the mapping. For example, 4 gives
// PONG_TO_KONG and 7 gives BONUS. The range check comes before the lookup, so the index stays
// inside the eight entries.
meld toMeldType(std::int32_t v)
{
    static const meld table[] = { CHOW, PONG, KONG, MAHJONG, PONG_TO_KONG, PAIR, RIICHI, BONUS };
    if (v < 0 || v > 7)
        refuse("illegal meld value ", v);
    return table[v];
}

// Accepts 0 to 2 unchanged.
game_protocol::meld_visibility::enum_t toMeldVisibility(std::int32_t v)
{
    if (v < 0 || v > 2)
        refuse("illegal visibility ", v);
    return static_cast<game_protocol::meld_visibility::enum_t>(v);
}

// Accepts 0 to 3 unchanged.
wind toWind(std::int32_t v)
{
    if (v < 0 || v > 3)
        refuse("illegal wind ", v);
    return static_cast<wind>(v);
}

// Accepts 0 to 9. The value 9 is folded onto 0, and the rest pass through. For example, 5 gives 5
// and 9 gives 0.
server_game_state::enum_t toGameState(std::int32_t v)
{
    if (v < 0 || v > 9)
        refuse("illegal game state ", v);
    return static_cast<server_game_state::enum_t>(v == 9 ? 0 : v);
}

// Accepts 0 to 2 and returns the value as a plain int.
int toScoreType(std::int32_t v)
{
    if (v < 0 || v > 2)
        throw server_error("Server error in score");
    return v;
}

// Keeps only the lowest bit, so any other flags are dropped. For example, 3 gives 1 and 2 gives 0.
int toUserFlags(std::int32_t flags)
{
    return (flags & 1) ? 1 : 0;
}

QDateTime toTime(std::int64_t millis)
{
    // Straight from milliseconds in UTC: no 32-bit seconds on the way, so times after 2106
    // and before 1970 keep their value.
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC);
}

TimeSpan toTimeSpan(std::int64_t start, std::int64_t end)
{
    // Made into times (toTime) only where they are shown.
    return TimeSpan::fromMSecsSinceEpoch(start, end);
}

// The text ends at the first NUL byte, if any, and is read as UTF-8. For example, the bytes
// "abc\0xyz" give "abc". With no NUL, the whole string is used.
QString fromServerText(const std::string& bytes)
{
    const auto end = bytes.find('\0');
    return QString::fromUtf8(bytes.data(), qsizetype(end == std::string::npos ? bytes.size() : end));
}

// Copies the Latin-1 bytes by their length, not up to a NUL, so the std::string gets exactly what
// QString::toLatin1 produced.
std::string toLatin1(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Both the table entries and the fallbacks are marked in the "Scores" context, so the lookup under
// that context finds their translations. Ids below 0, or at or above the count, give the
// translated fallback instead of reading past the table.
QString scoreName(int id, const char* fallback)
{
    if (id < 0 || id >= scoreNameCount)
        return QCoreApplication::translate("Scores", fallback);
    return QCoreApplication::translate("Scores", scoreNames[id]);
}

// Each byte is reinterpreted as a signed 8-bit code before tile::fromServer sees it. For example,
// 0xFF arrives as -1.
tile_vector toTiles(const std::vector<std::uint8_t>& bytes)
{
    tile_vector tiles;
    tiles.reserve(bytes.size());
    for (std::uint8_t b : bytes)
        tiles.push_back(tile::fromServer(static_cast<std::int8_t>(b)));
    return tiles;
}

// Each code is passed through tile::fromServer, and its result is dropped, so the list returned is
// the input unchanged. Anything fromServer throws for a code leaves through here.
tile_vector toTiles(const tile_vector& tiles)
{
    for (tile t : tiles)
        tile::fromServer(t.code);
    return tiles;
}

// Only the type and visibility are checked, and either can throw. The tile, claim slot and claimed
// offset are copied as sent.
meld_tuple_vector toMeldTuples(const std::vector<styx::snapshot_meld>& melds)
{
    meld_tuple_vector out;
    out.reserve(melds.size());
    for (const auto& m : melds)
        out.push_back({ toMeldType(m.type), toMeldVisibility(m.visibility), m.t, m.claimSlot, m.claimedOffset });
    return out;
}

// The meld type is checked, and the tile is copied as sent.
meld_offer_vector toMeldOffers(const std::vector<styx::wire_meld_offer>& offers)
{
    meld_offer_vector out;
    out.reserve(offers.size());
    for (const auto& o : offers)
        out.push_back({ toMeldType(o.type), o.t });
    return out;
}

// Copies each entry as sent, with no checks, in the server's order.
round_score_vector toRoundScores(const std::vector<styx::round_score_entry>& scores)
{
    round_score_vector out;
    out.reserve(scores.size());
    for (const auto& s : scores)
        out.push_back({ s.playerId, s.score, s.roundScore });
    return out;
}

// The tiles are converted first, because the index is checked against their count. An index up to
// and including the tile count is accepted. For example, with 3 tiles, 0 to 3 pass and 4 throws.
HighlightedTiles toHighlightedTiles(const styx::highlighted_group& group)
{
    HighlightedTiles out;
    out.tiles = toTiles(group.tiles);
    if (group.index > out.tiles.size())
        refuse("illegal highlight index ", group.index);
    out.highlight = group.index;
    return out;
}

// The totals are copied as sent. Only the score type, score lines and highlight groups are
// checked, and the first failure throws, so the partly filled score is never returned.
HandScore toHandScore(const styx::hand_result& result)
{
    HandScore s;
    s.handScore = result.handScore;
    s.currentScore = result.currentScore;
    s.pointsTotal = result.pointsTotal;
    s.doublesTotal = result.doublesTotal;
    s.limitValue = result.limitValue;
    s.settlement = result.settlement;
    // Cents in 64 bits: large pots must not wrap.
    s.payment = result.payment;
    s.scoreType = toScoreType(result.scoreType);
    s.points = toScoreLines(result.points, QT_TRANSLATE_NOOP("Scores", "UNKNOWN SCORE NAME"));
    s.doubles = toScoreLines(result.doubles, QT_TRANSLATE_NOOP("Scores", "UNKNOWN DOUBLE NAME"));
    s.limitHands = toScoreLines(result.limitHands, QT_TRANSLATE_NOOP("Scores", "UNKNOWN LIMIT NAME"));
    s.bonusPoints = toScoreLines(result.bonusPoints, QT_TRANSLATE_NOOP("Scores", "UNKNOWN BONUS NAME"));
    s.highlightedGroups.reserve(result.highlightedGroups.size());
    for (const auto& g : result.highlightedGroups)
        s.highlightedGroups.push_back(toHighlightedTiles(g));
    return s;
}

// Only non-empty fields are set. An empty string from the server leaves whatever ClientConfig
// holds by default for that field.
ClientConfig toClientConfig(const styx::client_config& config)
{
    ClientConfig c;
    if (!config.xmppServer.empty())
        c.setXmppServer(QString::fromStdString(config.xmppServer));
    if (!config.conferenceService.empty())
        c.setConferenceService(QString::fromStdString(config.conferenceService));
    if (!config.lobbyRoom.empty())
        c.setLobbyRoom(QString::fromStdString(config.lobbyRoom));
    if (!config.searchService.empty())
        c.setSearchService(QString::fromStdString(config.searchService));
    return c;
}

// Names are read with QString::fromStdString, so they are taken as UTF-8. Entries stay in the
// server's order.
HighscoreList toHighscoreEntries(const std::vector<styx::highscore_entry>& entries)
{
    HighscoreList out;
    out.reserve(entries.size());
    for (const auto& e : entries)
        out.push_back({ QString::fromStdString(e.name), e.score });
    return out;
}

// Any non-zero flag becomes true. Payout and points are copied unchanged.
TournamentRankings toRankingEntries(const std::vector<styx::ranking_entry>& entries)
{
    TournamentRankings out;
    out.reserve(entries.size());
    for (const auto& e : entries)
        out.push_back(
            { e.playerId, QString::fromStdString(e.name), e.tablePoints, e.competitionPoints, e.flag != 0, e.payout });
    return out;
}

// Both overloads send every code through toTournamentRequirement, so any code other than 0 throws.
// An empty list gives an empty result.
std::vector<tournament_requirement::enum_t> toRequirements(const std::vector<std::uint8_t>& codes)
{
    std::vector<tournament_requirement::enum_t> out;
    out.reserve(codes.size());
    for (auto c : codes)
        out.push_back(toTournamentRequirement(c));
    return out;
}

std::vector<tournament_requirement::enum_t> toRequirements(const std::vector<std::int32_t>& codes)
{
    std::vector<tournament_requirement::enum_t> out;
    out.reserve(codes.size());
    for (auto c : codes)
        out.push_back(toTournamentRequirement(c));
    return out;
}

// Keeps the server's order and any duplicate keys, since the result is a list, not a map.
QList<QPair<QString, QString>> toSubPages(const std::vector<std::pair<std::string, std::string>>& pages)
{
    QList<QPair<QString, QString>> out;
    out.reserve(qsizetype(pages.size()));
    for (const auto& [key, value] : pages)
        out.append({ QString::fromStdString(key), QString::fromStdString(value) });
    return out;
}

// The three counts are copied field for field, in the order the struct declares them.
lobby_summary_t toLobbySummary(const styx::lobby_summary& summary)
{
    return { summary.playersOnline, summary.tablesInPlay, summary.latestLogins };
}

// Recurses once per child, so the depth of the call stack follows the depth of the tree the server
// sent.
LobbyStructure toLobbyStructure(const styx::lobby_structure& node)
{
    LobbyStructure out;
    out.name = QString::fromStdString(node.name);
    out.flag = node.flag != 0;
    out.children.reserve(node.children.size());
    for (const auto& child : node.children)
        out.children.push_back(toLobbyStructure(child));
    return out;
}

// Each event's type is checked and its time is converted to UTC. A single unknown type fails the
// whole list.
ComingEvents toComingEvents(const std::vector<styx::coming_event>& events)
{
    ComingEvents out;
    out.reserve(events.size());
    for (const auto& e : events)
        out.emplace_back(toComingEventType(e.kind), toTime(e.time));
    return out;
}

namespace {

// One below the next range's start; wraps instead of overflowing on the smallest int32.
qint32 endBefore(qint32 nextStart)
{
    // For example, a next start of 101 gives 100, and the smallest int32 gives the largest.
    return static_cast<qint32>(static_cast<std::int64_t>(nextStart) - 1);
}

}

// Each group covers the span from its first value up to one below the next group's first value.
// The last group runs to the largest qint32. Inside a group, each item covers from its key up to
// one below the next key, and the last item ends at group.last. For example, groups starting at 1
// and 10 cover 1 to 9 and 10 to the maximum.
tournament_prize_configuration_t toPrizeConfiguration(const std::vector<styx::keyed_value_table>& groups)
{
    tournament_prize_configuration_t config;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& group = groups[g];
        const qint32 groupEnd
            = g + 1 < groups.size() ? endBefore(groups[g + 1].first) : std::numeric_limits<qint32>::max();
        prize_structure_t structure;
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            const auto& item = group.items[i];
            const qint32 itemEnd = i + 1 < group.items.size() ? endBefore(group.items[i + 1].key) : group.last;
            // An item whose value is not a share is still entered, with an empty share, so its
            // range stays in the structure.
            std::optional<pot_share_t> share;
            if (const auto* v = item.value.get_if<styx::any_share>())
                share = pot_share_t { v->value };
            // A repeated range overwrites the earlier entry, because the map is assigned to, not
            // inserted into.
            structure[{ item.key, itemEnd }] = share;
        }
        // The structure is moved into the config, so it is not copied a second time.
        config[{ group.first, groupEnd }] = std::move(structure);
    }
    return config;
}

QString ClientConfig::hostFromAddress(const QString& address, const QString& defaultHost)
{
    // The host is everything before the first colon. For example, "host:80" gives "host". Both
    // ":80" and "" give defaultHost.
    const QString host = address.section(QLatin1Char(':'), 0, 0);
    return host.isEmpty() ? defaultHost : host;
}

// Only the text between the first and second colon is read as the port. For example, "host:8080"
// gives 8080.
quint16 ClientConfig::portFromAddress(const QString& address, quint16 defaultPort)
{
    // An address without a colon, such as "host", has no port, so the default is used.
    if (!address.contains(QLatin1Char(':')))
        return defaultPort;
    const QString port = address.section(QLatin1Char(':'), 1, 1);
    // A colon with nothing after it, such as "host:", also falls back to the default without a
    // warning.
    if (port.isEmpty())
        return defaultPort;
    // The address comes from the server: a port that is no number or out of range must
    // not wrap into some other port.
    bool ok = false;
    const uint number = port.toUInt(&ok);
    // Port 0 and anything above 65535, such as "host:70000", or text such as "host:abc", are
    // logged and replaced by the default. The cast below therefore always receives a value from 1
    // to 65535.
    if (!ok || number < 1 || number > 65535) {
        qCWarning(lcServer).noquote() << "cm:invalid port in" << address << "- using" << defaultPort;
        return defaultPort;
    }
    return static_cast<quint16>(number);
}
