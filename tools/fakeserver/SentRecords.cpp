/*
 * Turns the raw messages a client sent into SentRecord values. readSent looks at the first byte.
 * For the four envelope classes it opens and decodes the inner record; any other class is matched
 * against top_level_types and decoded into a std::any. Every exception is caught and kept as text
 * in record.error, with the message left as it was, so a bad frame never throws out of readSent.
 * SentRecords builds one record per Received, in the same order, and raw() returns those that
 * known() rejects.
 */
#include "fakeserver/SentRecords.h"

#include "server/LobbyPackets.h"
#include "server/TablePackets.h"
#include "server/Tags.h"

#include <exception>

namespace fakeserver {

namespace {

// Top-level packets of both directions, envelopes aside; the inner records are in
// styx::inner_types.
using top_level_types = styx::type_list<styx::platform_version_packet, styx::game_version_packet, styx::bad_packet,
    styx::system_message_packet, styx::ping_packet, styx::login_packet, styx::login_response_packet, styx::quit_packet,
    styx::player_info_packet, styx::forced_logout_packet, styx::player_info_request_packet,
    styx::player_query_response_packet, styx::join_packet, styx::watch_packet, styx::unwatch_packet, styx::leave_packet,
    styx::table_seated_query_packet, styx::invite_packet, styx::lobby_table_query_packet, styx::seat_info_packet,
    styx::join_response_packet, styx::watch_response_packet, styx::unwatch_response_packet, styx::leave_response_packet,
    styx::table_seated_response_packet, styx::invited_packet, styx::player_joined_packet, styx::player_left_packet,
    styx::notify_seated_packet, styx::notify_watching_packet, styx::kicked_packet, styx::table_snapshot_packet,
    styx::table_update_packet, styx::lobby_subscribe_packet, styx::lobby_unsubscribe_packet, styx::table_removed_packet,
    styx::table_snapshot_list_packet, styx::table_update_list_packet, styx::filtered_join_packet,
    styx::filtered_join_response_packet, styx::cancel_filtered_join_packet, styx::join_cancel_response_packet,
    styx::filtered_join_table_available_packet, styx::tournament_snapshot_packet, styx::tournament_update_packet,
    styx::tournament_removed_packet, styx::tournament_snapshot_list_packet, styx::tournament_update_list_packet,
    styx::tournament_register_packet, styx::tournament_register_response_packet, styx::tournament_unregister_packet,
    styx::tournament_unregister_response_packet, styx::tournament_seated_packet, styx::tournament_picked_up_packet,
    styx::notify_registered_packet>;

// Compile-time check that the top-level packets and the four envelopes all have different class
// ids; the 256-entry table covers every uint8 value. readTopLevel takes the first type whose id
// matches, and the switch in readSent catches envelope ids before it, so a shared id would hide a
// type.
template <class... Ts> constexpr bool distinctClasses(styx::type_list<Ts...>)
{
    bool seen[256] = {};
    bool distinct = true;
    for (std::uint8_t id : { Ts::class_id..., styx::table_envelope::class_id, styx::service_envelope::class_id,
             styx::local_service_envelope::class_id, styx::mtt_envelope::class_id }) {
        distinct = distinct && !seen[id];
        seen[id] = true;
    }
    return distinct;
}
static_assert(distinctClasses(top_level_types {}), "two top-level packets share a class id");

// Decodes a top-level message of a known class into `out`; false for an unknown class.
template <class... Ts> bool readTopLevel(const message_t& message, std::any& out, styx::type_list<Ts...>)
{
    // Needs a non-empty message; readSent checks this before calling.
    const std::uint8_t id = message.front();
    // The || fold stops at the first matching type. A decoding exception goes up to readSent.
    return ((Ts::class_id == id ? (out = styx::decode<Ts>(message), true) : false) || ...);
}

QString text(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The inner record of an envelope. An inner frame that does not open leaves the whole
// envelope message raw.
template <class E> void readInner(SentRecord& record, const E& envelope)
{
    try {
        // If the inner frame does not open, the record keeps the outer message and class, and no
        // envelope is set.
        record.message = open_inner_message(envelope.inner);
    } catch (const std::exception& e) {
        record.error = QStringLiteral("unreadable inner frame: ") + text(e);
        return;
    }
    record.envelope = envelope;
    // From here on the record describes the inner message; its class is 0 when the inner message
    // is empty.
    record.classId = record.message.empty() ? 0 : record.message.front();
    try {
        const styx::any_t inner = styx::decode_inner(record.message);
        // Whichever alternative the inner record holds is copied into the std::any.
        inner.visit([&](const auto& value) { record.record = value; });
    } catch (const std::exception& e) {
        // A failed inner decode still keeps the envelope and the inner message next to the error.
        record.error = text(e);
    }
}

template <class E> void readEnvelope(SentRecord& record, const message_t& message)
{
    // A throw while decoding the envelope reaches readSent's catch, which keeps the outer message
    // whole.
    readInner(record, styx::decode<E>(message));
}

}

SentRecord readSent(const message_t& message, int connection)
{
    SentRecord record;
    record.connection = connection;
    record.message = message;
    // Checked first because every later step reads the first byte.
    if (message.empty()) {
        record.error = QStringLiteral("empty message");
        return record;
    }
    record.classId = message.front();
    try {
        switch (record.classId) {
        case styx::table_envelope::class_id:
            readEnvelope<styx::table_envelope>(record, message);
            break;
        case styx::service_envelope::class_id:
            readEnvelope<styx::service_envelope>(record, message);
            break;
        case styx::local_service_envelope::class_id:
            readEnvelope<styx::local_service_envelope>(record, message);
            break;
        case styx::mtt_envelope::class_id:
            readEnvelope<styx::mtt_envelope>(record, message);
            break;
        default:
            // Example: a message starting with a byte no listed type uses gets the error "unknown
            // class" followed by that number.
            if (!readTopLevel(message, record.record, top_level_types {}))
                record.error = QStringLiteral("unknown class %1").arg(record.classId);
        }
    } catch (const std::exception& e) {
        // The envelope itself did not read: kept whole.
        record.error = text(e);
    }
    return record;
}

// Each received message is read once here.
SentRecords::SentRecords(const std::vector<Received>& received)
{
    m_records.reserve(received.size());
    for (const Received& r : received)
        m_records.push_back(readSent(r.message, r.connection));
}

// Returns copies, in the original order.
std::vector<SentRecord> SentRecords::raw() const
{
    std::vector<SentRecord> out;
    for (const SentRecord& r : m_records) {
        if (!r.known())
            out.push_back(r);
    }
    return out;
}

}
