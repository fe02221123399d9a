// The four envelopes: writers, and the readers that hand inner messages on.

#include "server/ConnectionManager.h"
#include "server/RequestRegistry.h"
#include "server/SessionPackets.h"

#include <QDebug>

// The result of sendRecord is dropped here, as in send_mtt_envelope, while both service senders
// return it so that sendRegistered can react to a failed send.
void ConnectionManager::send_table_envelope(qint32 tableId, qint32 playerId, const message_t& inner)
{
    sendRecord(styx::table_envelope { tableId, playerId, inner });
}

bool ConnectionManager::send_service_envelope(
    qint32 sequenceNumber, const std::string& serviceId, const message_t& inner)
{
    // Only the sequence number, service id and inner message vary; the first and fourth members of
    // styx::service_envelope are always the constants -1 and 1.
    return sendRecord(styx::service_envelope { -1, sequenceNumber, serviceId, 1, inner });
}

bool ConnectionManager::send_local_service_envelope(qint32 sequenceNumber, const message_t& inner)
{
    return sendRecord(styx::local_service_envelope { sequenceNumber, inner });
}

void ConnectionManager::send_mtt_envelope(qint32 tournamentId, qint32 playerId, const message_t& inner)
{
    sendRecord(styx::mtt_envelope { tournamentId, playerId, inner });
}

// Returns the sequence number the request is registered under, or -1 when nothing was sent. The
// lambda may capture by reference because sendRegistered calls it before returning.
qint32 ConnectionManager::sendServiceRequest(
    const std::string& serviceId, std::uint8_t innerClassId, const message_t& inner)
{
    return sendRegistered(serviceRequests(), innerClassId,
        [&](qint32 sequenceNumber) { return send_service_envelope(sequenceNumber, serviceId, inner); });
}

qint32 ConnectionManager::sendLocalServiceRequest(std::uint8_t innerClassId, const message_t& inner)
{
    return sendRegistered(localServiceRequests(), innerClassId,
        [&](qint32 sequenceNumber) { return send_local_service_envelope(sequenceNumber, inner); });
}

// The next sequence number for the inner class id is reserved before sending, so the registry
// already holds the entry when the envelope leaves. A failed send takes that entry back out again.
qint32 ConnectionManager::sendRegistered(
    request_handler& registry, std::uint8_t innerClassId, const std::function<bool(qint32)>& send)
{
    const qint32 sequenceNumber = registry.next(innerClassId);
    if (send(sequenceNumber))
        return sequenceNumber;
    // Nothing left, so no answer will come: an entry kept here would wait forever.
    registry.take(sequenceNumber);
    return -1;
}

// Each handler reads its outer envelope, opens the embedded message as a reader of its own and
// hands it on. Only table envelopes pass the whole envelope; the others pass just the sequence
// number or tournament id.
void ConnectionManager::handleTableEnvelope(message_reader& reader)
{
    const auto envelope = styx::read<styx::table_envelope>(reader);
    message_reader inner(open_inner_message(envelope.inner));
    dispatchGamePacket(envelope, inner);
}

void ConnectionManager::handleServiceEnvelope(message_reader& reader)
{
    const auto envelope = styx::read<styx::service_envelope>(reader);
    message_reader inner(open_inner_message(envelope.inner));
    on_service_message(envelope.sequenceNumber, inner);
}

void ConnectionManager::handleLocalServiceEnvelope(message_reader& reader)
{
    const auto envelope = styx::read<styx::local_service_envelope>(reader);
    message_reader inner(open_inner_message(envelope.inner));
    on_local_service_message(envelope.sequenceNumber, inner);
}

void ConnectionManager::handleMttEnvelope(message_reader& reader)
{
    const auto envelope = styx::read<styx::mtt_envelope>(reader);
    message_reader inner(open_inner_message(envelope.inner));
    on_mtt_message(envelope.tournamentId, inner);
}
