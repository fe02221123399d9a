#pragma once

#include "net/MessageBuffer.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace mj {

// Cuts a byte stream into frames (4-byte big-endian length, this length included, then
// class id and fields). Pure: knows nothing of sockets, so any chunking can be tested.
class FrameAssembler {
public:
    // Shortest frame: the length and a class id.
    static constexpr std::uint32_t minFrameLength = 5;
    // Longest frame accepted; a longer announcement is refused before any of it is kept.
    static constexpr std::uint32_t maxFrameLength = 16u * 1024u * 1024u;

    struct Result {
        // Whole frames completed by this call, in arrival order, each without its length
        // (class id first).
        std::vector<message_t> frames;
        // Set when the stream is broken; frames before the fault are still delivered.
        QString error;
        bool failed() const { return !error.isEmpty(); }
    };

    // Appends bytes and returns the frames they complete. After a failure every further
    // call returns the same error until reset().
    Result feed(QByteArrayView bytes);

    // Forgets a half-received frame and any failure; a new connection starts at a frame
    // boundary.
    void reset();

    // Bytes of the frame under way (length bytes included).
    std::size_t pendingBytes() const { return m_header.size() + m_payload.size(); }
    bool failed() const { return !m_error.isEmpty(); }

private:
    std::vector<std::uint8_t> m_header;
    message_t m_payload;
    std::uint32_t m_payloadLength = 0;
    bool m_haveLength = false;
    QString m_error;
};

}
