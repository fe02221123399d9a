#pragma once

// The codec list of the game records inside a table envelope. The connection reads each one
// into the table events it stands for (server/TableEvent.h); the client's own requests among
// them are read and dropped.

#include "net/Record.h"
#include "server/WireRecords.h"

namespace styx {

using game_records
    = type_list<record_15, client_error, server_probe, tiles_from_wall, tile_from_wall, concealed_meld_suggestion,
        player_should_act, waiting_for, waiting_over, hidden_tiles_from_wall, declare_bonus, start_hand, hand_end,
        tile_discarded, meld_suggestion, rob_the_kong_suggestion, replacement_meld_suggestion, timeout_occurred,
        game_data, private_player_data, furiten, active, are_you_ready, someone_declared_chow, someone_declared_pong,
        someone_declared_kong, mahjong_declared, kan_dora, chow, pong, kong, pong_to_kong, riichi, pass, ready>;

static_assert(distinct_class_ids(game_records {}), "a game packet class id is listed twice");

}
