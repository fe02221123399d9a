/*
 * Builds frames step by step as bytes arrive. feed() first fills a four-byte header, then a
 * payload of the announced size, and hands each finished payload out in its result. A length
 * outside the allowed range sets an error that stays set, and the half-built frame is thrown away.
 * reset() clears that error and any partial frame, so the next byte is read as the start of a new
 * length.
 */
#include "net/FrameAssembler.h"

#include <algorithm>

namespace mj {

FrameAssembler::Result FrameAssembler::feed(QByteArrayView bytes)
{
    Result result;
    // Once failed, the assembler refuses all further input: bytes passed in after a fault are
    // dropped unread, and the stored error is returned again.
    if (failed()) {
        result.error = m_error;
        return result;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        if (!m_haveLength) {
            // The header may arrive split across calls (for example 2 bytes now, 2 later), so take
            // only what is still missing of the four.
            const std::size_t take = std::min<std::size_t>(4 - m_header.size(), left);
            m_header.insert(m_header.end(), data, data + take);
            data += take;
            left -= take;
            if (m_header.size() < 4)
                break;
            // For example, 00 00 00 09 gives length 9: the length itself, then a 5-byte payload
            // holding a class id and 4 field bytes.
            const std::uint32_t length = (std::uint32_t(m_header[0]) << 24) | (std::uint32_t(m_header[1]) << 16)
                | (std::uint32_t(m_header[2]) << 8) | std::uint32_t(m_header[3]);
            // This check also keeps length - 4 below from wrapping for lengths 0 to 3.
            if (length < minFrameLength) {
                m_error = QStringLiteral("malformed frame: length %1 is below %2").arg(length).arg(minFrameLength);
                break;
            }
            if (length > maxFrameLength) {
                m_error = QStringLiteral("malformed frame: length %1 exceeds %2").arg(length).arg(maxFrameLength);
                break;
            }
            m_haveLength = true;
            m_payloadLength = length - 4;
            m_payload.clear();
            // Grows with what arrives rather than with what was announced.
            m_payload.reserve(std::min<std::uint32_t>(m_payloadLength, 64u * 1024u));
        }
        const std::size_t take = std::min<std::size_t>(m_payloadLength - m_payload.size(), left);
        m_payload.insert(m_payload.end(), data, data + take);
        data += take;
        left -= take;
        if (m_payload.size() == m_payloadLength) {
            result.frames.push_back(std::move(m_payload));
            m_payload = message_t();
            m_header.clear();
            m_haveLength = false;
            m_payloadLength = 0;
        }
    }
    // Drops the partial frame but keeps the frames finished earlier in this call in result.frames,
    // ahead of the error.
    if (failed()) {
        m_header.clear();
        m_payload = message_t();
        m_haveLength = false;
        result.error = m_error;
    }
    return result;
}

void FrameAssembler::reset()
{
    m_header.clear();
    m_payload = message_t();
    m_payloadLength = 0;
    m_haveLength = false;
    m_error.clear();
}

}
