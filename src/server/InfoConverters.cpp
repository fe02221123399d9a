#include "server/InfoConverters.h"

#include "server/Converters.h"
#include "server/LobbyPackets.h"

#include <string_view>
#include <variant>

// Keys compare as views: the length is known, so most keys differ without a byte compared.
using namespace std::string_view_literals;

namespace {

// Runs a value's converter at once, so that a value the client cannot take fails while
// the packet is handled, not later in a receiver applying the list.
void checkTableParam(const std::string& key, const styx::param_value& v)
{
    const auto* number = std::get_if<std::int32_t>(&v);
    const auto* text = std::get_if<std::string>(&v);
    if (key == "GAME_TYPE"sv && number)
        static_cast<void>(toGameType(*number));
    else if (key == "SETTLEMENT"sv && number)
        static_cast<void>(toSettlement(*number));
    else if (key == "BONUS_TABLE"sv && text)
        static_cast<void>(parseBonusTable(*text));
    else if (key == "RULESET"sv && number)
        static_cast<void>(toRuleset(*number));
}

// Runs a value's converter at once, so that a value the client cannot take fails while
// the packet is handled, not later in a receiver applying the list.
void checkTournamentParam(const std::string& key, const styx::param_value& v)
{
    const auto* number = std::get_if<std::int32_t>(&v);
    if (key == "STATUS" && number)
        static_cast<void>(toTournamentStatus(*number));
    else if (key == "RULESET" && number)
        static_cast<void>(toRuleset(*number));
}

}

TableInfoUpdates make_table_info_updates(const styx::param_list& changed, const std::vector<std::string>& removed)
{
    TableInfoUpdates updates;
    updates.reserve(changed.size() + removed.size());
    for (const styx::param_entry& entry : changed) {
        const styx::param_value value = styx::decode_param_value(entry);
        checkTableParam(entry.name, value);
        updates.push_back([key = entry.name, value](TableInfo& info) { info.setParam(key, value); });
    }
    for (const std::string& key : removed)
        updates.push_back([key](TableInfo& info) { info.resetParam(key, defaultTableInfo()); });
    return updates;
}

TableInfo tableInfoFromSnapshot(const styx::table_snapshot_entry& entry)
{
    TableInfo info;
    info.id = entry.tableId;
    info.address = QString::fromStdString(entry.address);
    info.name = QString::fromStdString(entry.name);
    info.capacity.seats = entry.capacity;
    info.capacity.seated = entry.seated;
    info.value.players = entry.capacity;
    // Set directly: the setters check every value as the update lists do, and a snapshot
    // is built inside the handler anyway, so no list of changes is needed.
    for (const styx::param_entry& param : entry.params)
        info.setParam(param.name, styx::decode_param_value(param));
    return info;
}

TournamentInfoUpdates make_tournament_info_updates(
    const styx::param_list& changed, const std::vector<std::string>& removed)
{
    TournamentInfoUpdates updates;
    updates.reserve(changed.size() + removed.size());
    for (const styx::param_entry& entry : changed) {
        const styx::param_value value = styx::decode_param_value(entry);
        checkTournamentParam(entry.name, value);
        updates.push_back([key = entry.name, value](TournamentInfo& info) { info.setParam(key, value); });
    }
    for (const std::string& key : removed)
        updates.push_back([key](TournamentInfo& info) { info.resetParam(key, defaultTournamentInfo()); });
    return updates;
}

TournamentInfo tournamentInfoFromSnapshot(const styx::tournament_snapshot_entry& entry)
{
    TournamentInfo info;
    info.id = entry.tournamentId;
    // Set directly, as for a table: the info is local, so no list of changes is needed.
    for (const styx::param_entry& param : entry.params)
        info.setParam(param.name, styx::decode_param_value(param));
    return info;
}
