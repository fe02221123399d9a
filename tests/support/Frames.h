#pragma once

// Frames written by hand for wire tests: the length field, whole frames and envelopes
// around an inner frame, as byte vectors or as QByteArray for stream tests.

#include "support/WireTestUtil.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace mjtest {

// A four-byte big-endian count: a frame's length or the byte count of an inner frame.
inline message_t lengthBytes(std::size_t n)
{
    return { std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n) };
}

// A whole frame: the length (which counts itself) in front of the message (class id and fields).
inline message_t framed(const message_t& payload)
{
    message_t frame = lengthBytes(payload.size() + 4);
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

inline message_t framed(const char* payloadHex)
{
    return framed(hex(payloadHex));
}

// An envelope message: its class id and fields up to the inner frame, then the inner frame
// (length included) as a counted block.
inline message_t enveloped(message_t head, const message_t& innerFrame)
{
    const message_t count = lengthBytes(innerFrame.size());
    head.insert(head.end(), count.begin(), count.end());
    head.insert(head.end(), innerFrame.begin(), innerFrame.end());
    return head;
}

inline QByteArray toBytes(const message_t& m)
{
    return QByteArray(reinterpret_cast<const char*>(m.data()), qsizetype(m.size()));
}

// A length field alone, for streams cut by hand.
inline QByteArray lengthHeader(quint32 length)
{
    return toBytes(lengthBytes(length));
}

}
