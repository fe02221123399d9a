/*
 * Declares the session's constants, service names and packet records. Every record has a class_id,
 * a wire_name and a fields tuple that pairs each member with its name, in order, for the codec of
 * net/Record.h. The top-level packets use ids 0 to 17, the envelopes 100 to 104, and no id
 * repeats. Envelopes carry another message as a byte block, so a table, service or tournament
 * message travels inside one of them and is read again from its inner bytes.
 */
#pragma once

// Top-level packets of the session and the four envelopes. The same records serve the
// client and the scripted test server.

#include "net/Record.h"
#include "server/ParamList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace styx {

namespace session {
// An int32, the same type as the gameId fields of both version packets.
inline constexpr std::int32_t gameId = 101;
// An int32 like platform_version_packet::version, while the game protocol version below is text,
// as game_version_packet::version is a string.
inline constexpr std::int32_t platformProtocolVersion = 6523;
inline constexpr const char* gameProtocolVersion = "3204";
// Values of login_response_packet::status, which is a std::uint8_t like them.
inline constexpr std::uint8_t loginOk = 0;
inline constexpr std::uint8_t loginFailed = 1;
// Values of player_query_response_packet::status.
inline constexpr std::uint8_t playerQueryOk = 0;
inline constexpr std::uint8_t playerQueryFailed = 1;
inline constexpr std::uint8_t playerQueryDenied = 2;
}

// The server's named services.
namespace service_ids {
// Strings of the same type as service_envelope::serviceId.
inline constexpr const char* highScore = "com.Pelorvane.mahjong.highscore.HighScoreService";
inline constexpr const char* backend = "com.Pelorvane.backend.BackendService";
inline constexpr const char* playerDb = "com.Pelorvane.mahjong.login.PlayerDB";
inline constexpr const char* serverInfo = "com.Pelorvane.mahjong.serverinfo.ServerInfoService";
inline constexpr const char* lobbySummary = "com.Pelorvane.mahjong.lobbysummary.LobbySummaryService";
inline constexpr const char* localization = "com.Pelorvane.mahjong.localization.LocalizationService";
}

struct platform_version_packet {
    static constexpr std::uint8_t class_id = 0;
    static constexpr const char* wire_name = "platform_version_packet";
    std::int32_t gameId = 0;
    std::int32_t partnerId = 0;
    std::int32_t version = 0;
    static constexpr auto fields = std::tuple { field("gameId", &platform_version_packet::gameId),
        field("partnerId", &platform_version_packet::partnerId), field("version", &platform_version_packet::version) };
};

struct game_version_packet {
    static constexpr std::uint8_t class_id = 1;
    static constexpr const char* wire_name = "game_version_packet";
    std::int32_t gameId = 0;
    std::int32_t partnerId = 0;
    std::string version;
    static constexpr auto fields = std::tuple { field("gameId", &game_version_packet::gameId),
        field("partnerId", &game_version_packet::partnerId), field("version", &game_version_packet::version) };
};

struct bad_packet {
    static constexpr std::uint8_t class_id = 3;
    static constexpr const char* wire_name = "bad_packet";
    // Signed bytes, unlike the std::uint8_t status fields of the other packets.
    std::int8_t cmd = 0;
    std::int8_t error = 0;
    static constexpr auto fields = std::tuple { field("cmd", &bad_packet::cmd), field("error", &bad_packet::error) };
};

struct system_message_packet {
    static constexpr std::uint8_t class_id = 4;
    static constexpr const char* wire_name = "system_message_packet";
    std::int32_t type = 0;
    std::int32_t level = 0;
    std::string message;
    std::vector<std::int32_t> list;
    static constexpr auto fields
        = std::tuple { field("type", &system_message_packet::type), field("level", &system_message_packet::level),
              field("message", &system_message_packet::message), field("list", &system_message_packet::list) };
};

struct ping_packet {
    static constexpr std::uint8_t class_id = 7;
    static constexpr const char* wire_name = "ping_packet";
    std::int32_t value = 0;
    static constexpr auto fields = std::tuple { field("value", &ping_packet::value) };
};

struct login_packet {
    static constexpr std::uint8_t class_id = 10;
    static constexpr const char* wire_name = "login_packet";
    std::string user; // Latin-1
    std::string password; // UTF-8
    std::int32_t partnerId = 0;
    // A byte block: an int32 count, then the bytes, as ParamList.h describes for
    // std::vector<std::uint8_t>.
    std::vector<std::uint8_t> block;
    static constexpr auto fields
        = std::tuple { field("user", &login_packet::user), field("password", &login_packet::password),
              field("partnerId", &login_packet::partnerId), field("block", &login_packet::block) };
};

struct login_response_packet {
    static constexpr std::uint8_t class_id = 11;
    static constexpr const char* wire_name = "login_response_packet";
    std::string screenName;
    std::int32_t playerId = 0;
    std::uint8_t status = 0;
    std::int32_t code = 0;
    // Kept in fields although unused, so that credentials after it stays in its place on the wire.
    std::string unused;
    std::vector<std::uint8_t> credentials;
    static constexpr auto fields = std::tuple { field("screenName", &login_response_packet::screenName),
        field("playerId", &login_response_packet::playerId), field("status", &login_response_packet::status),
        field("code", &login_response_packet::code), field("unused", &login_response_packet::unused),
        field("credentials", &login_response_packet::credentials) };
};

struct quit_packet {
    static constexpr std::uint8_t class_id = 12;
    static constexpr const char* wire_name = "quit_packet";
    // Defaults to 1, so a default-built quit_packet needs no value set.
    std::uint8_t value = 1;
    static constexpr auto fields = std::tuple { field("value", &quit_packet::value) };
};

struct player_info_packet {
    static constexpr std::uint8_t class_id = 13;
    static constexpr const char* wire_name = "player_info_packet";
    std::int32_t playerId = 0;
    std::string nick;
    // Each entry holds a name, a type code and value bytes; decode_param_value turns each one into
    // a value.
    param_list params;
    static constexpr auto fields = std::tuple { field("playerId", &player_info_packet::playerId),
        field("nick", &player_info_packet::nick), field("params", &player_info_packet::params) };
};

struct forced_logout_packet {
    static constexpr std::uint8_t class_id = 14;
    static constexpr const char* wire_name = "forced_logout_packet";
    std::int32_t code = 0;
    std::string text;
    static constexpr auto fields
        = std::tuple { field("code", &forced_logout_packet::code), field("text", &forced_logout_packet::text) };
};

struct player_info_request_packet {
    static constexpr std::uint8_t class_id = 16;
    static constexpr const char* wire_name = "player_info_request_packet";
    std::int32_t playerId = 0;
    static constexpr auto fields = std::tuple { field("playerId", &player_info_request_packet::playerId) };
};

struct player_query_response_packet {
    static constexpr std::uint8_t class_id = 17;
    static constexpr const char* wire_name = "player_query_response_packet";
    std::int32_t playerId = 0;
    std::string nick;
    std::uint8_t status = 0;
    // The same byte block form as login_packet::block.
    std::vector<std::uint8_t> block;
    static constexpr auto fields = std::tuple { field("playerId", &player_query_response_packet::playerId),
        field("nick", &player_query_response_packet::nick), field("status", &player_query_response_packet::status),
        field("block", &player_query_response_packet::block) };
};

// Envelopes: the inner message is a whole frame, its own length included.

struct table_envelope {
    // The envelope ids 100, 101, 103 and 104 sit apart from the top-level ids, 0 to 17.
    static constexpr std::uint8_t class_id = 100;
    static constexpr const char* wire_name = "table_envelope";
    std::int32_t tableId = 0;
    // Defaults to -1, whereas mtt_envelope's playerId defaults to 0.
    std::int32_t playerId = -1;
    // The block's count covers the whole inner frame, which begins with its own length.
    std::vector<std::uint8_t> inner;
    static constexpr auto fields = std::tuple { field("tableId", &table_envelope::tableId),
        field("playerId", &table_envelope::playerId), field("inner", &table_envelope::inner) };
};

struct service_envelope {
    static constexpr std::uint8_t class_id = 101;
    static constexpr const char* wire_name = "service_envelope";
    std::int32_t unused = -1;
    // The default -1 is never a number that request_handler::next gives out, since those start at
    // 1 and stay positive.
    std::int32_t sequenceNumber = -1;
    std::string serviceId;
    std::uint8_t flag = 1;
    std::vector<std::uint8_t> inner;
    static constexpr auto fields = std::tuple { field("unused", &service_envelope::unused),
        field("sequenceNumber", &service_envelope::sequenceNumber), field("serviceId", &service_envelope::serviceId),
        field("flag", &service_envelope::flag), field("inner", &service_envelope::inner) };
};

struct local_service_envelope {
    static constexpr std::uint8_t class_id = 103;
    static constexpr const char* wire_name = "local_service_envelope";
    // Defaults to 0, which is also outside the numbers request_handler::next gives out.
    std::int32_t sequenceNumber = 0;
    std::vector<std::uint8_t> inner;
    static constexpr auto fields = std::tuple { field("sequenceNumber", &local_service_envelope::sequenceNumber),
        field("inner", &local_service_envelope::inner) };
};

struct mtt_envelope {
    static constexpr std::uint8_t class_id = 104;
    static constexpr const char* wire_name = "mtt_envelope";
    // Holds the tournament id where table_envelope holds a table id.
    std::int32_t tournamentId = 0;
    std::int32_t playerId = 0;
    std::vector<std::uint8_t> inner;
    static constexpr auto fields = std::tuple { field("tournamentId", &mtt_envelope::tournamentId),
        field("playerId", &mtt_envelope::playerId), field("inner", &mtt_envelope::inner) };
};

}
