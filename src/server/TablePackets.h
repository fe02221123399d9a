/*
 * Declares the top-level records of table membership: client requests to join, watch, unwatch or
 * leave a table, seat and invite queries, and the server's answers and notices about seats and
 * players. Each struct pairs a class_id and a wire_name with a fields tuple that names its members
 * for the record reader and writer. Each request's response takes the next class id: join is 30
 * and join_response is 31, and so on up to table_seated_query 38 with its response 39. None of
 * these types is in inner_types, so none can be held in an any_t.
 */
#pragma once

// Top-level packets of table membership, both directions, and the lobby table query. The
// lobby subscriptions, filtered joins and tournament registration are in LobbyPackets.h.
// The same records serve the client and the scripted test server.

#include "net/Record.h"
#include "server/LobbyPackets.h"
#include "server/ParamList.h"
#include "server/SessionPackets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace styx {

namespace table_request {
// The request classes also key the table request throttle.
inline constexpr std::int32_t join = 30;
// Each constant repeats the class_id of its request packet: watch 32, unwatch 34 and leave 36,
// just as join is 30.
inline constexpr std::int32_t watch = 32;
inline constexpr std::int32_t unwatch = 34;
inline constexpr std::int32_t leave = 36;
}

// Client requests.

struct join_packet {
    // Shares 30 with table_request::join; the seat byte is signed so that -1 fits.
    static constexpr std::uint8_t class_id = 30;
    static constexpr const char* wire_name = "join_packet";
    std::int32_t tableId = 0;
    std::int8_t seat = -1; // -1: any seat
    // The join's own parameters, the same param_list type that seat_entry and lobby snapshot
    // entries carry.
    param_list params;
    static constexpr auto fields = std::tuple { field("tableId", &join_packet::tableId),
        field("seat", &join_packet::seat), field("params", &join_packet::params) };
};

// Carries only the table id; its answer is watch_response_packet, class 33.
struct watch_packet {
    static constexpr std::uint8_t class_id = 32;
    static constexpr const char* wire_name = "watch_packet";
    std::int32_t tableId = 0;
    static constexpr auto fields = std::tuple { field("tableId", &watch_packet::tableId) };
};

struct unwatch_packet {
    static constexpr std::uint8_t class_id = 34;
    static constexpr const char* wire_name = "unwatch_packet";
    std::int32_t tableId = 0;
    static constexpr auto fields = std::tuple { field("tableId", &unwatch_packet::tableId) };
};

struct leave_packet {
    static constexpr std::uint8_t class_id = 36;
    static constexpr const char* wire_name = "leave_packet";
    std::int32_t tableId = 0;
    static constexpr auto fields = std::tuple { field("tableId", &leave_packet::tableId) };
};

// Asks for the seats of one table; table_seated_response_packet answers with a list of seat_entry.
struct table_seated_query_packet {
    static constexpr std::uint8_t class_id = 38;
    static constexpr const char* wire_name = "table_seated_query_packet";
    std::int32_t tableId = 0;
    static constexpr auto fields = std::tuple { field("tableId", &table_seated_query_packet::tableId) };
};

// Several players can be invited in one packet; players is a list of 32-bit ids and may be empty.
struct invite_packet {
    static constexpr std::uint8_t class_id = 42;
    static constexpr const char* wire_name = "invite_packet";
    std::int32_t tableId = 0;
    std::vector<std::int32_t> players;
    static constexpr auto fields
        = std::tuple { field("tableId", &invite_packet::tableId), field("players", &invite_packet::players) };
};

struct lobby_table_query_packet {
    static constexpr std::uint8_t class_id = 142;
    static constexpr const char* wire_name = "lobby_table_query_packet";
    // Defaults to the session's game id, so only path and flag need setting for this game.
    std::int32_t gameId = session::gameId;
    std::string path;
    std::uint8_t flag = 0;
    static constexpr auto fields = std::tuple { field("gameId", &lobby_table_query_packet::gameId),
        field("path", &lobby_table_query_packet::path), field("flag", &lobby_table_query_packet::flag) };
};

// Server packets about the own player's standing at tables.

// One seat: the table, the seat, its status and the player sitting there.
struct seat_entry {
    // Has no class_id. It travels inside seat_info_packet and table_seated_response_packet, never
    // as a packet of its own.
    static constexpr const char* wire_name = "seat_entry";
    std::int32_t tableId = 0;
    std::int8_t seat = 0;
    std::uint8_t status = 0;
    std::int32_t playerId = 0;
    std::string name; // UTF-8
    // Per-seat parameters, of the same param_list type as table parameters.
    param_list params;
    static constexpr auto fields
        = std::tuple { field("tableId", &seat_entry::tableId), field("seat", &seat_entry::seat),
              field("status", &seat_entry::status), field("playerId", &seat_entry::playerId),
              field("name", &seat_entry::name), field("params", &seat_entry::params) };
};

struct seat_info_packet {
    static constexpr std::uint8_t class_id = 15;
    static constexpr const char* wire_name = "seat_info_packet";
    // A single seat_entry sent on its own, as opposed to the list in table_seated_response_packet.
    seat_entry entry;
    static constexpr auto fields = std::tuple { field("entry", &seat_info_packet::entry) };
};

struct join_response_packet {
    static constexpr std::uint8_t class_id = 31;
    static constexpr const char* wire_name = "join_response_packet";
    std::int32_t tableId = 0;
    std::int8_t seat = 0;
    std::uint8_t status = 0;
    std::int32_t code = 0;
    static constexpr auto fields
        = std::tuple { field("tableId", &join_response_packet::tableId), field("seat", &join_response_packet::seat),
              field("status", &join_response_packet::status), field("code", &join_response_packet::code) };
};

struct watch_response_packet {
    static constexpr std::uint8_t class_id = 33;
    static constexpr const char* wire_name = "watch_response";
    std::int32_t tableId = 0;
    std::uint8_t status = 0;
    static constexpr auto fields = std::tuple { field("tableId", &watch_response_packet::tableId),
        field("status", &watch_response_packet::status) };
};

struct unwatch_response_packet {
    static constexpr std::uint8_t class_id = 35;
    static constexpr const char* wire_name = "unwatch_response";
    std::int32_t tableId = 0;
    std::uint8_t status = 0;
    static constexpr auto fields = std::tuple { field("tableId", &unwatch_response_packet::tableId),
        field("status", &unwatch_response_packet::status) };
};

struct leave_response_packet {
    static constexpr std::uint8_t class_id = 37;
    static constexpr const char* wire_name = "leave_response";
    std::int32_t tableId = 0;
    std::uint8_t status = 0;
    // Listed in fields, so these four bytes are still read and written although nothing here uses
    // them.
    std::int32_t unused = 0;
    static constexpr auto fields = std::tuple { field("tableId", &leave_response_packet::tableId),
        field("status", &leave_response_packet::status), field("unused", &leave_response_packet::unused) };
};

struct table_seated_response_packet {
    static constexpr std::uint8_t class_id = 39;
    static constexpr const char* wire_name = "table_seated_response";
    std::int32_t tableId = 0;
    std::uint8_t status = 0;
    // Each element is a full seat_entry with its own table id and param_list.
    std::vector<seat_entry> seats;
    static constexpr auto fields = std::tuple { field("tableId", &table_seated_response_packet::tableId),
        field("status", &table_seated_response_packet::status), field("seats", &table_seated_response_packet::seats) };
};

struct invited_packet {
    static constexpr std::uint8_t class_id = 43;
    static constexpr const char* wire_name = "invited_packet";
    std::int32_t playerId = 0;
    // A string between playerId and tableId that is still read and written, because it is listed
    // in fields.
    std::string unused;
    std::int32_t tableId = 0;
    std::int8_t seat = 0;
    static constexpr auto fields
        = std::tuple { field("playerId", &invited_packet::playerId), field("unused", &invited_packet::unused),
              field("tableId", &invited_packet::tableId), field("seat", &invited_packet::seat) };
};

struct player_joined_packet {
    static constexpr std::uint8_t class_id = 60;
    static constexpr const char* wire_name = "player_joined_packet";
    std::int32_t tableId = 0;
    std::int32_t playerId = 0;
    std::string name; // UTF-8
    std::uint8_t unused = 0;
    static constexpr auto fields = std::tuple { field("tableId", &player_joined_packet::tableId),
        field("playerId", &player_joined_packet::playerId), field("name", &player_joined_packet::name),
        field("unused", &player_joined_packet::unused) };
};

struct player_left_packet {
    static constexpr std::uint8_t class_id = 61;
    static constexpr const char* wire_name = "player_left_packet";
    std::int32_t tableId = 0;
    // Carries no name, unlike player_joined_packet.
    std::int32_t playerId = 0;
    static constexpr auto fields = std::tuple { field("tableId", &player_left_packet::tableId),
        field("playerId", &player_left_packet::playerId) };
};

// The own player was seated (also by a tournament); the table record is a lobby snapshot
// entry.
struct notify_seated_packet {
    static constexpr std::uint8_t class_id = 62;
    static constexpr const char* wire_name = "notify_seated_packet";
    std::int32_t tableId = 0;
    std::int8_t seat = 0;
    // Defaults to -1, where the other ids in these packets default to 0.
    std::int32_t tournamentId = -1;
    // The whole lobby snapshot entry, the type tableInfoFromSnapshot in TableInfo.cpp turns into a
    // TableInfo.
    table_snapshot_entry table;
    static constexpr auto fields = std::tuple { field("tableId", &notify_seated_packet::tableId),
        field("seat", &notify_seated_packet::seat), field("tournamentId", &notify_seated_packet::tournamentId),
        field("table", &notify_seated_packet::table) };
};

struct notify_watching_packet {
    static constexpr std::uint8_t class_id = 63;
    static constexpr const char* wire_name = "notify_watching_packet";
    // Only the table id, with no seat, unlike notify_seated_packet.
    std::int32_t tableId = 0;
    static constexpr auto fields = std::tuple { field("tableId", &notify_watching_packet::tableId) };
};

struct kicked_packet {
    static constexpr std::uint8_t class_id = 64;
    static constexpr const char* wire_name = "kicked_packet";
    std::int32_t tableId = 0;
    // A 16-bit reason, wider than the one-byte status of the responses.
    std::int16_t reason = 0;
    static constexpr auto fields
        = std::tuple { field("tableId", &kicked_packet::tableId), field("reason", &kicked_packet::reason) };
};

}
