/*
 * Declares the free converters that turn raw server codes and decoded wire records from
 * server/WireRecords.h into the client's domain types, plus the few that run the other way for
 * requests. Scalar codes arrive as 32-bit integers and become domain enums or plain ints. The one
 * exception is kick reasons, which arrive as 16-bit integers. Lists and nested records become
 * domain collections and structs.
 */
#pragma once

// Converters from server values to client values. A value the client cannot represent
// raises server_error with a fixed text.

#include "domain/ServerTypes.h"
#include "domain/ValueConverters.h"
#include "server/WireRecords.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

WaitCondition::enum_t toWaitCondition(std::int32_t v);
int toComingEventType(std::int32_t v);
int toEndHandType(std::int32_t v);
WebPageRequest::enum_t toWebPageRequest(std::int32_t v);
// Runs client to server, turning a page request back into the byte code a request carries.
std::uint8_t fromWebPageRequest(WebPageRequest::enum_t page);
join_failed_reason::enum_t toJoinFailedReason(std::int32_t v);
tmnt_register_failed_reason::enum_t toRegisterFailedReason(std::int32_t v);
// Kick reasons are read from a 16-bit field, unlike every other code converted here.
kick_reason::enum_t toKickReason(std::int16_t v);
MttDiscardedReason::enum_t toDiscardedReason(std::int32_t v);
tournament_requirement::enum_t toTournamentRequirement(std::int32_t v);
meld toMeldType(std::int32_t v);
game_protocol::meld_visibility::enum_t toMeldVisibility(std::int32_t v);
wind toWind(std::int32_t v);
server_game_state::enum_t toGameState(std::int32_t v);
int toScoreType(std::int32_t v);
int toUserFlags(std::int32_t flags);

// Milliseconds since 1970 UTC.
QDateTime toTime(std::int64_t millis);
TimeSpan toTimeSpan(std::int64_t start, std::int64_t end);

// Server texts end at their first zero byte.
QString fromServerText(const std::string& bytes);
// Request texts travel as Latin-1; other characters become "?".
std::string toLatin1(const QString& text);

// Translated in context "Scores"; ids without a name get the fallback text.
QString scoreName(int id, const char* fallback);

tile_vector toTiles(const std::vector<std::uint8_t>& bytes);
tile_vector toTiles(const tile_vector& tiles);
meld_tuple_vector toMeldTuples(const std::vector<styx::snapshot_meld>& melds);
meld_offer_vector toMeldOffers(const std::vector<styx::wire_meld_offer>& offers);
round_score_vector toRoundScores(const std::vector<styx::round_score_entry>& scores);
HighlightedTiles toHighlightedTiles(const styx::highlighted_group& group);
HandScore toHandScore(const styx::hand_result& result);

ClientConfig toClientConfig(const styx::client_config& config);
HighscoreList toHighscoreEntries(const std::vector<styx::highscore_entry>& entries);
TournamentRankings toRankingEntries(const std::vector<styx::ranking_entry>& entries);
// Requirement codes come either as bytes or as 32-bit integers; both overloads yield the same enum
// list type.
std::vector<tournament_requirement::enum_t> toRequirements(const std::vector<std::uint8_t>& codes);
std::vector<tournament_requirement::enum_t> toRequirements(const std::vector<std::int32_t>& codes);
QList<QPair<QString, QString>> toSubPages(const std::vector<std::pair<std::string, std::string>>& pages);
lobby_summary_t toLobbySummary(const styx::lobby_summary& summary);
LobbyStructure toLobbyStructure(const styx::lobby_structure& node);
ComingEvents toComingEvents(const std::vector<styx::coming_event>& events);
tournament_prize_configuration_t toPrizeConfiguration(const std::vector<styx::keyed_value_table>& groups);
