/*
 * Defines the lobby's wire records as plain structs that describe themselves to the record codec
 * in net/Record.h. Each carries a wire_name and a fields tuple that names every member with a
 * pointer to it, and top-level packets add a class_id. Entry structs without a class_id only
 * travel nested inside packets, singly or in the list packets. Tables use class ids 143 to 147 and
 * 153 to 154, filtered joins 170 to 174, and tournaments 148 to 150, 155 to 156 and 205 to 211.
 * Parameter lists are decoded later by the converters in server/InfoConverters.cpp.
 */
#pragma once

// Top-level packets of the lobby: table and tournament snapshots, updates and removals,
// lobby subscriptions, filtered joins, and tournament registration and seating. The same
// records serve the client and the scripted test server.

#include "net/Record.h"
#include "server/ParamList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace styx {

// --- lobby tables ---

struct table_snapshot_entry {
    // A full table record: tableInfoFromSnapshot copies id, address, name, capacity and seated,
    // then applies params in list order.
    static constexpr const char* wire_name = "table_snapshot_entry";
    std::int32_t tableId = 0;
    std::string address;
    std::string name;
    // Capacity is 16-bit and fills both the seat count and the value column's player count. It
    // therefore also scales the pot and maximum win computed in LobbyValues.cpp.
    std::int16_t capacity = 0;
    std::int16_t seated = 0;
    // Each entry is decoded with decode_param_value and applied through setParam one after
    // another, without the early check that the update lists run.
    param_list params;
    // The tuple lists all six members in declaration order, each under its own name.
    static constexpr auto fields = std::tuple { field("tableId", &table_snapshot_entry::tableId),
        field("address", &table_snapshot_entry::address), field("name", &table_snapshot_entry::name),
        field("capacity", &table_snapshot_entry::capacity), field("seated", &table_snapshot_entry::seated),
        field("params", &table_snapshot_entry::params) };
};

// A partial table change whose two lists match the arguments of make_table_info_updates. That
// function builds the closures for the changed entries first and then those for the removed names.
struct table_update_entry {
    static constexpr const char* wire_name = "table_update_entry";
    std::int32_t tableId = 0;
    // Carries no capacity, address or name, so those come only from a snapshot.
    std::int16_t seated = 0;
    param_list changed;
    // Removed names carry no value; each update resets its key from the default table record.
    std::vector<std::string> removed;
    static constexpr auto fields
        = std::tuple { field("tableId", &table_update_entry::tableId), field("seated", &table_update_entry::seated),
              field("changed", &table_update_entry::changed), field("removed", &table_update_entry::removed) };
};

// Holds one entry; packets 153 and 154 carry many entries of the same two entry types in one
// packet.
struct table_snapshot_packet {
    static constexpr std::uint8_t class_id = 143;
    static constexpr const char* wire_name = "table_snapshot_packet";
    table_snapshot_entry entry;
    static constexpr auto fields = std::tuple { field("entry", &table_snapshot_packet::entry) };
};

struct table_update_packet {
    static constexpr std::uint8_t class_id = 144;
    static constexpr const char* wire_name = "table_update_packet";
    table_update_entry entry;
    static constexpr auto fields = std::tuple { field("entry", &table_update_packet::entry) };
};

// Subscribe and unsubscribe have identical fields, so an unsubscribe can repeat the kind, game id
// and path of an earlier subscribe.
struct lobby_subscribe_packet {
    static constexpr std::uint8_t class_id = 145;
    static constexpr const char* wire_name = "lobby_subscribe_packet";
    std::uint8_t kind = 0;
    std::int32_t gameId = 0;
    std::string path;
    static constexpr auto fields = std::tuple { field("kind", &lobby_subscribe_packet::kind),
        field("gameId", &lobby_subscribe_packet::gameId), field("path", &lobby_subscribe_packet::path) };
};

struct lobby_unsubscribe_packet {
    static constexpr std::uint8_t class_id = 146;
    static constexpr const char* wire_name = "lobby_unsubscribe_packet";
    std::uint8_t kind = 0;
    std::int32_t gameId = 0;
    std::string path;
    static constexpr auto fields = std::tuple { field("kind", &lobby_unsubscribe_packet::kind),
        field("gameId", &lobby_unsubscribe_packet::gameId), field("path", &lobby_unsubscribe_packet::path) };
};

// Removal is by id alone, with no parameter list attached.
struct table_removed_packet {
    static constexpr std::uint8_t class_id = 147;
    static constexpr const char* wire_name = "table_removed_packet";
    std::int32_t tableId = 0;
    static constexpr auto fields = std::tuple { field("tableId", &table_removed_packet::tableId) };
};

// Each element has the same layout as the single entry that packet 143 holds.
struct table_snapshot_list_packet {
    static constexpr std::uint8_t class_id = 153;
    static constexpr const char* wire_name = "table_snapshot_list_packet";
    std::vector<table_snapshot_entry> entries;
    static constexpr auto fields = std::tuple { field("entries", &table_snapshot_list_packet::entries) };
};

struct table_update_list_packet {
    static constexpr std::uint8_t class_id = 154;
    static constexpr const char* wire_name = "table_update_list_packet";
    std::vector<table_update_entry> entries;
    static constexpr auto fields = std::tuple { field("entries", &table_update_list_packet::entries) };
};

// --- filtered joins ---

struct filtered_join_packet {
    // Carries a sequenceNumber, as do the response, cancel and cancel response packets 171 to 173.
    static constexpr std::uint8_t class_id = 170;
    static constexpr const char* wire_name = "filtered_join_packet";
    std::int32_t sequenceNumber = 0;
    std::int32_t gameId = 0;
    std::string address;
    // Filters use filter_param_list, a list type separate from the param_list of table parameters.
    filter_param_list filters;
    static constexpr auto fields = std::tuple { field("sequenceNumber", &filtered_join_packet::sequenceNumber),
        field("gameId", &filtered_join_packet::gameId), field("address", &filtered_join_packet::address),
        field("filters", &filtered_join_packet::filters) };
};

struct filtered_join_response_packet {
    static constexpr std::uint8_t class_id = 171;
    static constexpr const char* wire_name = "filtered_join_response_packet";
    std::int32_t sequenceNumber = 0;
    std::int32_t value = 0;
    std::string text;
    // The status is a single byte here, as in the cancel response and both tournament register
    // responses.
    std::uint8_t status = 0;
    static constexpr auto fields = std::tuple { field("sequenceNumber", &filtered_join_response_packet::sequenceNumber),
        field("value", &filtered_join_response_packet::value), field("text", &filtered_join_response_packet::text),
        field("status", &filtered_join_response_packet::status) };
};

struct cancel_filtered_join_packet {
    static constexpr std::uint8_t class_id = 172;
    static constexpr const char* wire_name = "cancel_filtered_join_packet";
    std::int32_t sequenceNumber = 0;
    static constexpr auto fields = std::tuple { field("sequenceNumber", &cancel_filtered_join_packet::sequenceNumber) };
};

struct join_cancel_response_packet {
    static constexpr std::uint8_t class_id = 173;
    static constexpr const char* wire_name = "join_cancel_response_packet";
    std::int32_t sequenceNumber = 0;
    std::uint8_t status = 0;
    static constexpr auto fields = std::tuple { field("sequenceNumber", &join_cancel_response_packet::sequenceNumber),
        field("status", &join_cancel_response_packet::status) };
};

// Unlike the other join packets, this one has no sequenceNumber, only a value, a table id and a
// byte flag.
struct filtered_join_table_available_packet {
    static constexpr std::uint8_t class_id = 174;
    static constexpr const char* wire_name = "filtered_join_table_available_packet";
    std::int32_t value = 0;
    std::int32_t tableId = 0;
    std::uint8_t flag = 0;
    static constexpr auto fields = std::tuple { field("value", &filtered_join_table_available_packet::value),
        field("tableId", &filtered_join_table_available_packet::tableId),
        field("flag", &filtered_join_table_available_packet::flag) };
};

// --- tournaments ---

struct tournament_snapshot_entry {
    // Has no name or seat counts. tournamentInfoFromSnapshot sets only the id and then applies the
    // params in order.
    static constexpr const char* wire_name = "tournament_snapshot_entry";
    std::int32_t tournamentId = 0;
    std::string address;
    param_list params;
    static constexpr auto fields = std::tuple { field("tournamentId", &tournament_snapshot_entry::tournamentId),
        field("address", &tournament_snapshot_entry::address), field("params", &tournament_snapshot_entry::params) };
};

// Mirrors table_update_entry without a seated count. make_tournament_info_updates checks STATUS
// and RULESET numbers among the changed values while it builds the list.
struct tournament_update_entry {
    static constexpr const char* wire_name = "tournament_update_entry";
    std::int32_t tournamentId = 0;
    param_list changed;
    std::vector<std::string> removed;
    static constexpr auto fields = std::tuple { field("tournamentId", &tournament_update_entry::tournamentId),
        field("changed", &tournament_update_entry::changed), field("removed", &tournament_update_entry::removed) };
};

struct tournament_snapshot_packet {
    static constexpr std::uint8_t class_id = 148;
    static constexpr const char* wire_name = "tournament_snapshot_packet";
    tournament_snapshot_entry entry;
    static constexpr auto fields = std::tuple { field("entry", &tournament_snapshot_packet::entry) };
};

struct tournament_update_packet {
    static constexpr std::uint8_t class_id = 149;
    static constexpr const char* wire_name = "tournament_update_packet";
    tournament_update_entry entry;
    static constexpr auto fields = std::tuple { field("entry", &tournament_update_packet::entry) };
};

// Removal is by id alone, as for tables.
struct tournament_removed_packet {
    static constexpr std::uint8_t class_id = 150;
    static constexpr const char* wire_name = "tournament_removed_packet";
    std::int32_t tournamentId = 0;
    static constexpr auto fields = std::tuple { field("tournamentId", &tournament_removed_packet::tournamentId) };
};

struct tournament_snapshot_list_packet {
    static constexpr std::uint8_t class_id = 155;
    static constexpr const char* wire_name = "tournament_snapshot_list_packet";
    std::vector<tournament_snapshot_entry> entries;
    static constexpr auto fields = std::tuple { field("entries", &tournament_snapshot_list_packet::entries) };
};

struct tournament_update_list_packet {
    static constexpr std::uint8_t class_id = 156;
    static constexpr const char* wire_name = "tournament_update_list_packet";
    std::vector<tournament_update_entry> entries;
    static constexpr auto fields = std::tuple { field("entries", &tournament_update_list_packet::entries) };
};

// Registration sends its own parameter list with the tournament id; the response 206 carries the
// id and a status byte.
struct tournament_register_packet {
    static constexpr std::uint8_t class_id = 205;
    static constexpr const char* wire_name = "tournament_register_packet";
    std::int32_t tournamentId = 0;
    param_list params;
    static constexpr auto fields = std::tuple { field("tournamentId", &tournament_register_packet::tournamentId),
        field("params", &tournament_register_packet::params) };
};

struct tournament_register_response_packet {
    static constexpr std::uint8_t class_id = 206;
    static constexpr const char* wire_name = "tournament_register_response_packet";
    std::int32_t tournamentId = 0;
    std::uint8_t status = 0;
    static constexpr auto fields
        = std::tuple { field("tournamentId", &tournament_register_response_packet::tournamentId),
              field("status", &tournament_register_response_packet::status) };
};

// Carries only the id; the response 208 has the same layout as 206.
struct tournament_unregister_packet {
    static constexpr std::uint8_t class_id = 207;
    static constexpr const char* wire_name = "tournament_unregister_packet";
    std::int32_t tournamentId = 0;
    static constexpr auto fields = std::tuple { field("tournamentId", &tournament_unregister_packet::tournamentId) };
};

struct tournament_unregister_response_packet {
    static constexpr std::uint8_t class_id = 208;
    static constexpr const char* wire_name = "tournament_unregister_response_packet";
    std::int32_t tournamentId = 0;
    std::uint8_t status = 0;
    static constexpr auto fields
        = std::tuple { field("tournamentId", &tournament_unregister_response_packet::tournamentId),
              field("status", &tournament_unregister_response_packet::status) };
};

// The seat is a signed byte, the only signed 8-bit field in these records.
struct tournament_seated_packet {
    static constexpr std::uint8_t class_id = 209;
    static constexpr const char* wire_name = "tournament_seated_packet";
    std::int32_t tournamentId = 0;
    std::int32_t tableId = 0;
    std::int8_t seat = 0;
    static constexpr auto fields = std::tuple { field("tournamentId", &tournament_seated_packet::tournamentId),
        field("tableId", &tournament_seated_packet::tableId), field("seat", &tournament_seated_packet::seat) };
};

struct tournament_picked_up_packet {
    static constexpr std::uint8_t class_id = 210;
    static constexpr const char* wire_name = "tournament_picked_up_packet";
    std::int32_t tournamentId = 0;
    std::int32_t tableId = 0;
    std::uint8_t keepWatching = 0;
    static constexpr auto fields = std::tuple { field("tournamentId", &tournament_picked_up_packet::tournamentId),
        field("tableId", &tournament_picked_up_packet::tableId),
        field("keepWatching", &tournament_picked_up_packet::keepWatching) };
};

// Reports any number of tournament ids in one packet, including none.
struct notify_registered_packet {
    static constexpr std::uint8_t class_id = 211;
    static constexpr const char* wire_name = "notify_registered_packet";
    std::vector<std::int32_t> tournamentIds;
    static constexpr auto fields = std::tuple { field("tournamentIds", &notify_registered_packet::tournamentIds) };
};

}
