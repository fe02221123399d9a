#pragma once

// The inside of ConnectionManager, for its own source files only: the records it handles,
// one handler overload per record, the senders that write records, and the state of its
// requests.

#include "server/ConnectionManager.h"
#include "server/GameRecords.h"
#include "server/LobbyPackets.h"
#include "server/RequestRegistry.h"
#include "server/ServerLog.h"
#include "server/SessionPackets.h"
#include "server/TablePackets.h"
#include "server/WireRecords.h"

#include <QDebug>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ConnectionManager::Private {
public:
    explicit Private(ConnectionManager& manager);

    // The records handled, by where they arrive. A class id is written once, in its record;
    // a class id outside a list is logged and skipped.
    using top_level_records = styx::type_list<styx::platform_version_packet, styx::game_version_packet,
        styx::bad_packet, styx::system_message_packet, styx::ping_packet, styx::login_response_packet,
        styx::player_info_packet, styx::forced_logout_packet, styx::player_query_response_packet,
        // tables and game
        styx::seat_info_packet, styx::join_response_packet, styx::watch_response_packet, styx::unwatch_response_packet,
        styx::leave_response_packet, styx::table_seated_response_packet, styx::invited_packet,
        styx::player_joined_packet, styx::player_left_packet, styx::notify_seated_packet, styx::notify_watching_packet,
        styx::kicked_packet,
        // envelopes
        styx::table_envelope, styx::service_envelope, styx::local_service_envelope, styx::mtt_envelope,
        // lobby and tournaments
        styx::table_snapshot_packet, styx::table_update_packet, styx::table_removed_packet,
        styx::tournament_snapshot_packet, styx::tournament_update_packet, styx::tournament_removed_packet,
        styx::table_snapshot_list_packet, styx::table_update_list_packet, styx::tournament_snapshot_list_packet,
        styx::tournament_update_list_packet, styx::filtered_join_response_packet, styx::join_cancel_response_packet,
        styx::filtered_join_table_available_packet, styx::tournament_register_response_packet,
        styx::tournament_unregister_response_packet, styx::tournament_seated_packet, styx::tournament_picked_up_packet,
        styx::notify_registered_packet>;

    // Inside a table envelope: server/GameRecords.h, next to the events they become.
    using game_records = styx::game_records;

    // Inside a service envelope.
    using service_records
        = styx::type_list<styx::player_message, styx::discarded_from_tournament, styx::query_screenname_response,
            styx::ok_response, styx::error_response, styx::account_balance, styx::highscore_list, styx::current_time,
            styx::client_config, styx::sub_pages, styx::web_page, styx::lobby_paths, styx::players_online,
            styx::coming_events, styx::localized_table_names, styx::lobby_summary, styx::lobby_structure>;

    // Inside a local service envelope.
    using local_service_records
        = styx::type_list<styx::ok_response, styx::error_response, styx::new_player_registered, styx::web_page>;

    // Inside a tournament envelope.
    using mtt_records = styx::type_list<styx::end_of_tournament_round, styx::tournament_ranking_list,
        styx::leave_tournament_response, styx::prize_configuration, styx::extended_register_response>;

    static_assert(styx::distinct_class_ids(top_level_records {}), "a top-level class id is listed twice");
    static_assert(styx::distinct_class_ids(service_records {}), "a service message class id is listed twice");
    static_assert(styx::distinct_class_ids(local_service_records {}), "a local service class id is listed twice");
    static_assert(styx::distinct_class_ids(mtt_records {}), "a tournament message class id is listed twice");

    void dispatch(message_reader& reader);

    // --- senders ---

    // A record's frame; a value the wire cannot carry is logged and gives none.
    template <class Record> static std::optional<message_t> encodeOrWarn(const Record& record);
    // Encodes and sends one packet; a value the wire cannot carry is logged and nothing
    // is sent (false).
    template <class Record> bool sendRecord(const Record& record);
    template <class Inner> void sendGamePacket(qint32 tableId, qint32 playerId, const Inner& packet);
    template <class Inner> void sendTournamentPacket(qint32 tournamentId, const Inner& packet);
    // Takes the next number of the service (or local service) registry for the request's
    // class, sends it and returns the number; -1 when the request could not be encoded.
    template <class Request> qint32 sendServiceRecord(const char* serviceId, const Request& request);
    template <class Request> qint32 sendLocalServiceRecord(const Request& request);

    void send_table_envelope(qint32 tableId, qint32 playerId, const message_t& inner);
    // Take a number from the service registry, send the request and return the number;
    // -1, with nothing recorded, when the envelope could not be written.
    qint32 sendServiceRequest(const std::string& serviceId, std::uint8_t innerClassId, const message_t& inner);
    static qint32 sendRegistered(
        request_handler& registry, std::uint8_t innerClassId, const std::function<bool(qint32)>& send);
    // The lobby subscription with an explicit kind and game id (the lobby paths that the
    // server announces are subscribed with kind 1).
    void send_lobby_subscribe(std::uint8_t kind, qint32 gameId, const std::string& path);
    bool throttleAllows(qint32 tableId, std::int32_t requestClass);

    // --- session ---
    void on(const styx::platform_version_packet& packet);
    void on(const styx::game_version_packet& packet);
    void on(const styx::bad_packet& packet);
    void on(const styx::system_message_packet& packet);
    void on(const styx::ping_packet& packet);
    void on(const styx::login_response_packet& packet);
    void on(const styx::player_info_packet& packet);
    void on(const styx::forced_logout_packet& packet);
    void on(const styx::player_query_response_packet& packet);

    // --- table membership ---
    void on(const styx::seat_info_packet& packet);
    void on(const styx::join_response_packet& packet);
    void on(const styx::watch_response_packet& packet);
    void on(const styx::unwatch_response_packet& packet);
    void on(const styx::leave_response_packet& packet);
    void on(const styx::table_seated_response_packet& packet);
    void on(const styx::invited_packet& packet);
    void on(const styx::player_joined_packet& packet);
    void on(const styx::player_left_packet& packet);
    void on(const styx::notify_seated_packet& packet);
    void on(const styx::notify_watching_packet& packet);
    void on(const styx::kicked_packet& packet);

    // --- envelopes ---
    // Most frames are table envelopes: the inner message is read where it lies, in the
    // frame, rather than copied out twice. The envelope handed on has no inner bytes.
    void onTableEnvelope(message_reader& reader);
    void on(const styx::service_envelope& envelope);
    void on(const styx::local_service_envelope& envelope);
    void on(const styx::mtt_envelope& envelope);

    // --- game packets inside a table envelope ---
    // One decoded event out: game().tableEvent, then the manager's typed signal of the same
    // event for those who listen to it.
    void publish(qint32 tableId, TableEvent event);
    void emitTyped(qint32 tableId, const TableEvent& event);
    // Receivers by signal method index (connectNotify); a count may stay above the truth
    // after a receiver went away, which only costs a useless emission.
    std::vector<int> listeners;
    void onGamePacket(const styx::table_envelope& envelope, const styx::record_15& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::client_error& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::server_probe& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::tiles_from_wall& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::tile_from_wall& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::concealed_meld_suggestion& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::player_should_act& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::waiting_for& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::waiting_over& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::hidden_tiles_from_wall& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::declare_bonus& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::start_hand& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::hand_end& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::tile_discarded& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::meld_suggestion& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::rob_the_kong_suggestion& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::replacement_meld_suggestion& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::timeout_occurred& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::game_data& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::private_player_data& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::furiten& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::active& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::are_you_ready& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::someone_declared_chow& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::someone_declared_pong& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::someone_declared_kong& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::mahjong_declared& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::kan_dora& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::chow& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::pong& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::kong& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::pong_to_kong& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::riichi& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::pass& packet);
    void onGamePacket(const styx::table_envelope& envelope, const styx::ready& packet);

    // --- lobby tables and tournaments ---
    void on_table_snapshot(const styx::table_snapshot_entry& entry);
    void on_table_update(const styx::table_update_entry& entry);
    void on_tournament_snapshot(const styx::tournament_snapshot_entry& entry);
    void on_tournament_update(const styx::tournament_update_entry& entry);
    void on(const styx::table_snapshot_packet& packet);
    void on(const styx::table_update_packet& packet);
    void on(const styx::table_removed_packet& packet);
    void on(const styx::tournament_snapshot_packet& packet);
    void on(const styx::tournament_update_packet& packet);
    void on(const styx::tournament_removed_packet& packet);
    void on(const styx::table_snapshot_list_packet& packet);
    void on(const styx::table_update_list_packet& packet);
    void on(const styx::tournament_snapshot_list_packet& packet);
    void on(const styx::tournament_update_list_packet& packet);
    void on(const styx::filtered_join_response_packet& packet);
    void on(const styx::join_cancel_response_packet& packet);
    void on(const styx::filtered_join_table_available_packet& packet);
    void on(const styx::tournament_register_response_packet& packet);
    void on(const styx::tournament_unregister_response_packet& packet);
    void on(const styx::tournament_seated_packet& packet);
    void on(const styx::tournament_picked_up_packet& packet);
    void on(const styx::notify_registered_packet& packet);

    // --- tournament messages ---
    void onMttMessage(qint32 tournamentId, const styx::end_of_tournament_round& packet);
    void onMttMessage(qint32 tournamentId, const styx::tournament_ranking_list& packet);
    void onMttMessage(qint32 tournamentId, const styx::leave_tournament_response& packet);
    void onMttMessage(qint32 tournamentId, const styx::prize_configuration& packet);
    void onMttMessage(qint32 tournamentId, const styx::extended_register_response& packet);

    // --- service messages ---
    // Messages the server may also push unasked carry -1 and settle no request.
    void takeUnlessPushed(qint32 seq);
    void onServiceMessage(qint32 seq, const styx::player_message& packet);
    void onServiceMessage(qint32 seq, const styx::discarded_from_tournament& packet);
    void onServiceMessage(qint32 seq, const styx::query_screenname_response& packet);
    void onServiceMessage(qint32 seq, const styx::ok_response& packet);
    void onServiceMessage(qint32 seq, const styx::error_response& packet);
    void onServiceMessage(qint32 seq, const styx::account_balance& packet);
    void onServiceMessage(qint32 seq, const styx::highscore_list& packet);
    void onServiceMessage(qint32 seq, const styx::current_time& packet);
    void onServiceMessage(qint32 seq, const styx::client_config& packet);
    void onServiceMessage(qint32 seq, const styx::sub_pages& packet);
    void onServiceMessage(qint32 seq, const styx::web_page& packet);
    void onServiceMessage(qint32 seq, const styx::lobby_paths& packet);
    void onServiceMessage(qint32 seq, const styx::players_online& packet);
    void onServiceMessage(qint32 seq, const styx::coming_events& packet);
    void onServiceMessage(qint32 seq, const styx::localized_table_names& packet);
    void onServiceMessage(qint32 seq, const styx::lobby_summary& packet);
    void onServiceMessage(qint32 seq, const styx::lobby_structure& packet);

    // --- local service messages ---
    void onLocalServiceMessage(qint32 seq, const styx::ok_response& packet);
    void onLocalServiceMessage(qint32 seq, const styx::error_response& packet);
    void onLocalServiceMessage(qint32 seq, const styx::new_player_registered& packet);
    void onLocalServiceMessage(qint32 seq, const styx::web_page& packet);

    ConnectionManager& q;
    // Requests of this connection manager only: another manager in the process keeps its own.
    request_handler serviceRequests { "service_requests" };
    request_handler localServiceRequests { "local_service_requests" };
    request_handler filterJoinRequests { "filter_join_requests" };
    table_request_throttle throttle;
};

template <class Record> std::optional<message_t> ConnectionManager::Private::encodeOrWarn(const Record& record)
{
    try {
        return styx::encode(record);
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "cm:not sent:" << Record::wire_name << e.what();
        return std::nullopt;
    }
}

template <class Record> bool ConnectionManager::Private::sendRecord(const Record& record)
{
    const std::optional<message_t> frame = encodeOrWarn(record);
    if (!frame)
        return false;
    return q.sendFrame(*frame);
}

template <class Request>
qint32 ConnectionManager::Private::sendServiceRecord(const char* serviceId, const Request& request)
{
    const std::optional<message_t> inner = encodeOrWarn(request);
    return inner ? sendServiceRequest(serviceId, Request::class_id, *inner) : -1;
}

template <class Request> qint32 ConnectionManager::Private::sendLocalServiceRecord(const Request& request)
{
    const std::optional<message_t> inner = encodeOrWarn(request);
    return inner ? q.sendLocalServiceRequest(Request::class_id, *inner) : -1;
}
