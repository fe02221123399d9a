#pragma once

// Lobby records from the server's table and tournament parameter lists and snapshots.

#include "domain/TableInfo.h"
#include "domain/TournamentInfo.h"
#include "server/ParamList.h"

#include <string>
#include <vector>

namespace styx {
struct table_snapshot_entry;
struct tournament_snapshot_entry;
}

// Decodes every changed value now (an invalid type code raises there) and binds it to
// setParam, then binds each removed key to resetParam with the default record.
TableInfoUpdates make_table_info_updates(const styx::param_list& changed, const std::vector<std::string>& removed);

// The full record of a snapshot entry: id, address, name, seats, seated, then the
// parameters in order.
TableInfo tableInfoFromSnapshot(const styx::table_snapshot_entry& entry);

TournamentInfoUpdates make_tournament_info_updates(
    const styx::param_list& changed, const std::vector<std::string>& removed);
TournamentInfo tournamentInfoFromSnapshot(const styx::tournament_snapshot_entry& entry);
