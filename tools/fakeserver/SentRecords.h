#pragma once

// What the client sent, read back as records: every message the scripted server received,
// decoded by the class tables (top-level packets here, the inner records of envelopes by
// the tag table of server/Tags.h), so that a test asks for the records of one type in order
// instead of decoding bytes by hand.

#include "net/MessageBuffer.h"
#include "server/SessionPackets.h"

#include <QString>

#include <any>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace fakeserver {

// One message the server received: class id and fields, and the connection (counted
// from 1) it came on.
struct Received {
    int connection = 0;
    message_t message;
    std::uint8_t classId() const { return message.empty() ? 0 : message.front(); }
};

// The envelope a record came in, if any.
using SentEnvelope = std::variant<std::monostate, styx::table_envelope, styx::service_envelope,
    styx::local_service_envelope, styx::mtt_envelope>;

// One message the client sent: a top-level packet, or the inner record of an envelope with
// the envelope beside it.
struct SentRecord {
    int connection = 0;
    // Set when the record came in an envelope whose inner frame opened.
    SentEnvelope envelope;
    // Class id of the record: the inner class for an envelope's record.
    std::uint8_t classId = 0;
    // The record's own message (class id and fields); for an envelope's record the inner
    // message without its length.
    message_t message;
    // The decoded record; empty when the class is unknown or its fields did not read.
    std::any record;
    // Why the record is kept raw.
    QString error;

    bool known() const { return record.has_value(); }
    template <class R> const R* get() const { return std::any_cast<R>(&record); }
    template <class E> const E* in() const { return std::get_if<E>(&envelope); }
};

// Reads one received message (class id first). Never throws: what does not read is kept
// raw with the reason.
SentRecord readSent(const message_t& message, int connection = 0);

class SentRecords {
public:
    SentRecords() = default;
    explicit SentRecords(const std::vector<Received>& received);

    const std::vector<SentRecord>& all() const& { return m_records; }
    // A temporary's records are handed over, so that a loop over them does not dangle.
    std::vector<SentRecord> all() && { return std::move(m_records); }
    std::size_t size() const { return m_records.size(); }

    // The records of type R, in the order they were sent (top-level packets, or inner
    // records in whichever envelope they came).
    template <class R> std::vector<R> of() const
    {
        std::vector<R> out;
        for (const SentRecord& r : m_records) {
            if (const R* record = r.get<R>())
                out.push_back(*record);
        }
        return out;
    }

    // The entries kept raw: unknown classes and records that did not read.
    std::vector<SentRecord> raw() const;

private:
    std::vector<SentRecord> m_records;
};

}
