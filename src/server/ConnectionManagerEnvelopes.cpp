// The four envelopes: writers, and the readers that hand inner messages on.

#include "server/ConnectionManager.h"
#include "server/ConnectionManagerPrivate.h"
#include "server/RequestRegistry.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"

#include <QDebug>

#include <span>

// Wraps the inner message with the table and player ids and hands it to sendRecord. The bool from
// sendRecord is dropped here, unlike the service writers, which return it. onGamePacket uses this
// to answer a server_probe with the ids of the envelope it arrived in.
void ConnectionManager::Private::send_table_envelope(qint32 tableId, qint32 playerId, const message_t& inner)
{
    sendRecord(styx::table_envelope { tableId, playerId, inner });
}

bool ConnectionManager::send_service_envelope(
    qint32 sequenceNumber, const std::string& serviceId, const message_t& inner)
{
    // The first and fourth fields are fixed here; only the sequence number, service id and inner
    // message come from the caller. The result of sendRecord is passed back so that sendRegistered
    // can undo its registration when the send fails.
    return d->sendRecord(styx::service_envelope { -1, sequenceNumber, serviceId, 1, inner });
}

bool ConnectionManager::send_local_service_envelope(qint32 sequenceNumber, const message_t& inner)
{
    return d->sendRecord(styx::local_service_envelope { sequenceNumber, inner });
}

void ConnectionManager::send_mtt_envelope(qint32 tournamentId, qint32 playerId, const message_t& inner)
{
    d->sendRecord(styx::mtt_envelope { tournamentId, playerId, inner });
}

qint32 ConnectionManager::Private::sendServiceRequest(
    const std::string& serviceId, std::uint8_t innerClassId, const message_t& inner)
{
    // The lambda captures serviceId and inner by reference. This holds only because sendRegistered
    // calls it before returning.
    return sendRegistered(serviceRequests, innerClassId,
        [&](qint32 sequenceNumber) { return q.send_service_envelope(sequenceNumber, serviceId, inner); });
}

qint32 ConnectionManager::sendLocalServiceRequest(std::uint8_t innerClassId, const message_t& inner)
{
    return d->sendRegistered(d->localServiceRequests, innerClassId,
        [&](qint32 sequenceNumber) { return send_local_service_envelope(sequenceNumber, inner); });
}

// Reserves the sequence number before sending, so the number already travels in the envelope. For
// example, if next yields 7 and send returns true, the caller gets 7 and can match the answer to
// it. If send returns false, entry 7 is removed and -1 is returned.
qint32 ConnectionManager::Private::sendRegistered(
    request_handler& registry, std::uint8_t innerClassId, const std::function<bool(qint32)>& send)
{
    const qint32 sequenceNumber = registry.next(innerClassId);
    if (send(sequenceNumber))
        return sequenceNumber;
    // Nothing left, so no answer will come: an entry kept here would wait forever.
    registry.take(sequenceNumber);
    return -1;
}

void ConnectionManager::Private::onTableEnvelope(message_reader& reader)
{
    // The fields of styx::table_envelope, in their order.
    static_assert(std::tuple_size_v<decltype(styx::table_envelope::fields)> == 3);
    // The fields are read one by one, not as a whole record, so the inner bytes can be taken in
    // place from the reader's buffer.
    styx::table_envelope envelope;
    styx::read(reader, envelope.tableId);
    styx::read(reader, envelope.playerId);
    // The first byte of the opened frame is the inner class id, and the bytes after it are the
    // payload given to the inner reader.
    const std::span<const std::uint8_t> frame = open_inner_in_place(reader.read_bytes_in_place());
    message_reader inner(frame.front(), frame.data() + 1, frame.size() - 1);
    const int classId = inner.class_id();
    // visit_class picks the game_records type whose id equals classId, reads it from the inner
    // reader and calls the matching onGamePacket overload. It returns false when no listed record
    // has that id, and then the packet is only logged.
    const bool handled = styx::visit_class(game_records {}, classId,
        [&]<class R>(std::type_identity<R>) { onGamePacket(envelope, styx::read<R>(inner)); });
    if (!handled)
        qCWarning(lcServer).nospace() << "cm:   Game packet " << classId << " was not handled";
}

void ConnectionManager::Private::on(const styx::service_envelope& envelope)
{
    message_reader inner(open_inner_message(envelope.inner));
    const qint32 seq = envelope.sequenceNumber;
    const int classId = inner.class_id();
    // Same dispatch as for table envelopes. The sequence number goes along so that
    // onServiceMessage can tie the answer to its request.
    const bool handled = styx::visit_class(service_records {}, classId,
        [&]<class R>(std::type_identity<R>) { onServiceMessage(seq, styx::read<R>(inner)); });
    if (!handled) {
        // An answer nobody handles still settles its request.
        takeUnlessPushed(seq);
        qCWarning(lcServer).nospace() << "cm:   Service packet " << classId << " was not handled";
    }
}

void ConnectionManager::Private::on(const styx::local_service_envelope& envelope)
{
    message_reader inner(open_inner_message(envelope.inner));
    const qint32 seq = envelope.sequenceNumber;
    const int classId = inner.class_id();
    const bool handled = styx::visit_class(local_service_records {}, classId,
        [&]<class R>(std::type_identity<R>) { onLocalServiceMessage(seq, styx::read<R>(inner)); });
    // Unlike the service envelope, an unhandled local class only logs; no registry entry is taken
    // here.
    if (!handled)
        qCWarning(lcServer).nospace() << "cm:   Local service packet " << classId << " was not handled";
}

void ConnectionManager::Private::on(const styx::mtt_envelope& envelope)
{
    // Only the tournament id is passed on with each message; mtt envelopes carry no sequence
    // number to settle.
    message_reader inner(open_inner_message(envelope.inner));
    const qint32 tournamentId = envelope.tournamentId;
    const int classId = inner.class_id();
    const bool handled = styx::visit_class(mtt_records {}, classId,
        [&]<class R>(std::type_identity<R>) { onMttMessage(tournamentId, styx::read<R>(inner)); });
    if (!handled)
        qCWarning(lcServer).nospace() << "cm:   MTT packet mttid: " << tournamentId << " cls: " << classId
                                      << " was not handled";
}
