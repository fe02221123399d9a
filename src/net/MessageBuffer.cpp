/*
 * Encodes and decodes the big-endian wire format. The writer adds fields after a four-byte length
 * slot and the class id, and finish() fills in that slot. The reader moves a bounds-checked cursor
 * through the bytes and throws malformed_message, with byte positions, when data runs short or a
 * count cannot fit. A list is an int32 count followed by its elements. An inner frame travels as a
 * byte block whose own length prefix is stripped when it is opened.
 */
#include "net/MessageBuffer.h"

#include "net/NetLog.h"

#include <QDebug>

#include <limits>

namespace {

// The length field plus a class id: the shortest block open_inner_in_place accepts.
constexpr std::size_t frameHeaderSize = 5;

std::string sizeText(std::size_t n)
{
    return std::to_string(n);
}

}

// Four zero bytes reserve the length slot that finish() fills in; the class id sits at index 4.
message_writer::message_writer(std::uint8_t classId)
    : m_buffer { 0, 0, 0, 0, classId }
{
}

void message_writer::write_byte(std::uint8_t v)
{
    m_buffer.push_back(v);
}

void message_writer::write_u16(std::uint16_t v)
{
    m_buffer.push_back(static_cast<std::uint8_t>(v >> 8));
    m_buffer.push_back(static_cast<std::uint8_t>(v));
}

void message_writer::write_int32(std::int32_t v)
{
    // Going through unsigned keeps the shifts well defined for negative values; -2 is written as
    // FF FF FF FE.
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8)
        m_buffer.push_back(static_cast<std::uint8_t>(u >> shift));
}

void message_writer::write_int64(std::int64_t v)
{
    const auto u = static_cast<std::uint64_t>(v);
    for (int shift = 56; shift >= 0; shift -= 8)
        m_buffer.push_back(static_cast<std::uint8_t>(u >> shift));
}

void message_writer::write_string(const std::string& s)
{
    // The longest string is 65535 bytes; a longer one throws before anything is appended, so the
    // buffer is left as it was.
    if (s.size() > std::numeric_limits<std::uint16_t>::max())
        throw malformed_message("string of " + sizeText(s.size()) + " bytes is too long to send");
    write_u16(static_cast<std::uint16_t>(s.size()));
    write_raw(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

void message_writer::write_bytes(std::span<const std::uint8_t> bytes)
{
    // A byte block carries an int32 count, not the 16-bit length that strings use.
    write_count(bytes.size());
    write_raw(bytes.data(), bytes.size());
}

void message_writer::write_count(std::size_t n)
{
    // A count above INT32_MAX would arrive as a negative number, which read_count refuses.
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw malformed_message("list of " + sizeText(n) + " elements is too long to send");
    write_int32(static_cast<std::int32_t>(n));
}

void message_writer::write_raw(const std::uint8_t* data, std::size_t n)
{
    m_buffer.insert(m_buffer.end(), data, data + n);
}

void message_writer::write_int32_list(const std::vector<std::int32_t>& list)
{
    write_count(list.size());
    for (auto v : list)
        write_int32(v);
}

void message_writer::write_string_list(const std::vector<std::string>& list)
{
    write_count(list.size());
    for (const auto& s : list)
        write_string(s);
}

void message_writer::write_string_pairs(const std::vector<std::pair<std::string, std::string>>& list)
{
    write_count(list.size());
    for (const auto& [key, value] : list) {
        write_string(key);
        write_string(value);
    }
}

message_t message_writer::finish()
{
    if (m_buffer.size() > std::numeric_limits<std::uint32_t>::max())
        throw malformed_message("frame of " + sizeText(m_buffer.size()) + " bytes is too long to send");
    // The length includes its own four bytes and the class id: a writer with one write_int32 holds
    // 9 bytes, so the slot becomes 00 00 00 09.
    const auto n = static_cast<std::uint32_t>(m_buffer.size());
    m_buffer[0] = static_cast<std::uint8_t>(n >> 24);
    m_buffer[1] = static_cast<std::uint8_t>(n >> 16);
    m_buffer[2] = static_cast<std::uint8_t>(n >> 8);
    m_buffer[3] = static_cast<std::uint8_t>(n);
    message_t out = std::move(m_buffer);
    // Puts the moved-from buffer into a known empty state.
    m_buffer.clear();
    return out;
}

message_reader::message_reader(message_t received)
    : m_bytes(std::move(received))
    , m_data(m_bytes.data())
    , m_size(m_bytes.size())
{
    // The first byte is taken as the class id; an empty message throws here through take().
    m_classId = read_byte();
}

// m_lead of 1 makes error positions count the absent class id.
message_reader::message_reader(std::uint8_t classId, const std::uint8_t* fields, std::size_t size)
    : m_data(fields)
    , m_size(size)
    , m_lead(1)
    , m_classId(classId)
{
}

void message_reader::throw_short(std::size_t n) const
{
    // For example, class 7 with 3 field bytes, reading an int32 first, reports that it ends at
    // byte 4 and that a field of 4 bytes at 1 does not fit.
    throw malformed_message("message of class " + std::to_string(m_classId) + " ends at byte "
        + sizeText(m_lead + m_size) + ", a field of " + sizeText(n) + " bytes at " + sizeText(position())
        + " does not fit");
}

std::int64_t message_reader::read_int64()
{
    const auto* p = take(8);
    std::uint64_t u = 0;
    // The first byte is the most significant.
    for (int i = 0; i < 8; ++i)
        u = (u << 8) | p[i];
    return static_cast<std::int64_t>(u);
}

void message_reader::throw_bad_count(std::int32_t count) const
{
    // read_count has already compared the count with remaining() / minElementSize, so the message
    // names the bytes left.
    if (count < 0)
        throw malformed_message("negative list count " + std::to_string(count));
    throw malformed_message(
        "list count " + std::to_string(count) + " exceeds the " + sizeText(remaining()) + " bytes left");
}

std::vector<std::uint8_t> message_reader::read_bytes()
{
    const auto block = read_bytes_in_place();
    return std::vector<std::uint8_t>(block.begin(), block.end());
}

std::vector<std::int32_t> message_reader::read_int32_list()
{
    // Each int32 takes 4 bytes, so the count is capped at remaining() / 4 before reserve()
    // allocates.
    const std::size_t n = read_count(4);
    std::vector<std::int32_t> list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        list.push_back(read_int32());
    return list;
}

std::vector<std::string> message_reader::read_string_list()
{
    // Each string takes at least its 2-byte length, so 10 bytes left allow at most 5 strings.
    const std::size_t n = read_count(2);
    std::vector<std::string> list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        list.push_back(read_string());
    return list;
}

std::vector<std::pair<std::string, std::string>> message_reader::read_string_pairs()
{
    // A pair is two strings of at least 2 bytes each, hence 4.
    const std::size_t n = read_count(4);
    std::vector<std::pair<std::string, std::string>> list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto key = read_string();
        auto value = read_string();
        list.emplace_back(std::move(key), std::move(value));
    }
    return list;
}

message_t message_reader::read_inner_message()
{
    // The block is copied out of the message, then copied again without its length prefix.
    return open_inner_message(read_bytes());
}

void message_reader::depth_guard::throw_too_deep()
{
    throw malformed_message("records nested deeper than " + std::to_string(max_depth) + " levels");
}

message_t open_inner_message(const std::vector<std::uint8_t>& block)
{
    const std::span<const std::uint8_t> frame = open_inner_in_place(block);
    return message_t(frame.begin(), frame.end());
}

std::span<const std::uint8_t> open_inner_in_place(std::span<const std::uint8_t> block)
{
    // The length field and a class id must both be present before the length is read.
    if (block.size() < frameHeaderSize)
        throw malformed_message("inner frame of " + sizeText(block.size()) + " bytes is too short");
    const std::uint32_t length = (std::uint32_t(block[0]) << 24) | (std::uint32_t(block[1]) << 16)
        | (std::uint32_t(block[2]) << 8) | std::uint32_t(block[3]);
    // The protocol does not compare this length with the block, and a server may rely on
    // that: the block alone bounds what is read.
    if (length != block.size())
        qCWarning(lcNet).nospace() << "inner frame says " << length << " bytes but its block holds " << block.size()
                                   << "; read within the block";
    // Drops only the four length bytes, so the class id comes first; the block's size, not the
    // length field, bounds what is returned.
    return block.subspan(4);
}
