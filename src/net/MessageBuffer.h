#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// One frame's bytes. Outgoing: length slot, class id and fields. Incoming: class id and
// fields (the socket layer strips the length).
using message_t = std::vector<std::uint8_t>;

// Wire data that cannot be decoded (or a value that cannot be encoded). Derives from
// std::runtime_error so that it takes the path of every other failure of a message handler.
class malformed_message : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds one outgoing frame. Integers are big-endian.
class message_writer {
public:
    explicit message_writer(std::uint8_t classId);

    void write_byte(std::uint8_t v);
    void write_i8(std::int8_t v) { write_byte(static_cast<std::uint8_t>(v)); }
    void write_bool(bool v) { write_byte(v ? 1 : 0); }
    void write_u16(std::uint16_t v);
    void write_i16(std::int16_t v) { write_u16(static_cast<std::uint16_t>(v)); }
    void write_int32(std::int32_t v);
    void write_int64(std::int64_t v);
    // Refuses strings that do not fit the 16-bit length rather than cutting them.
    void write_string(const std::string& s);
    void write_bytes(std::span<const std::uint8_t> bytes);
    // A finished frame (its own length included) carried as a byte block.
    void write_inner(const message_t& frame) { write_bytes(frame); }
    void write_count(std::size_t n);
    void write_raw(const std::uint8_t* data, std::size_t n);

    void write_int32_list(const std::vector<std::int32_t>& list);
    void write_string_list(const std::vector<std::string>& list);
    void write_string_pairs(const std::vector<std::pair<std::string, std::string>>& list);

    std::size_t size() const { return m_buffer.size(); }
    message_t finish();

private:
    message_t m_buffer;
};

// Decodes one received message (class id first). Never reads outside its bytes.
class message_reader {
public:
    // Nesting of records and tagged values a message may have.
    static constexpr int max_depth = 32;

    explicit message_reader(message_t received);
    // Fields that came without a class id of their own (a parameter's value bytes), read
    // where they lie: the bytes must outlive the reader. Positions in errors count as if
    // classId came first, as they would in a message of their own.
    message_reader(std::uint8_t classId, const std::uint8_t* fields, std::size_t size);

    // The reader points into its own bytes; a copy would point into the original's.
    message_reader(const message_reader&) = delete;
    message_reader& operator=(const message_reader&) = delete;

    std::uint8_t class_id() const { return m_classId; }
    std::size_t position() const { return m_lead + m_pos; }
    std::size_t remaining() const { return m_size - m_pos; }
    bool at_end() const { return m_pos == m_size; }

    std::uint8_t read_byte() { return *take(1); }
    std::int8_t read_i8() { return static_cast<std::int8_t>(read_byte()); }
    bool read_bool() { return read_byte() != 0; }
    std::uint16_t read_u16()
    {
        const auto* p = take(2);
        return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    }
    std::int16_t read_i16() { return static_cast<std::int16_t>(read_u16()); }
    std::int32_t read_int32()
    {
        const auto* p = take(4);
        return static_cast<std::int32_t>((std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16)
            | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]));
    }
    std::int64_t read_int64();
    std::string read_string()
    {
        const std::size_t n = read_u16();
        const auto* p = take(n);
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    std::vector<std::uint8_t> read_bytes();
    // The same byte block left where it lies: valid as long as the reader's bytes are.
    std::span<const std::uint8_t> read_bytes_in_place()
    {
        const std::size_t n = read_count(1);
        return { take(n), n };
    }
    std::vector<std::int32_t> read_int32_list();
    std::vector<std::string> read_string_list();
    std::vector<std::pair<std::string, std::string>> read_string_pairs();

    // A list's int32 count, refused when negative or when that many elements of at least
    // minElementSize bytes (counted as 1 for empty elements) cannot fit in what is left.
    std::size_t read_count(std::size_t minElementSize)
    {
        const std::int32_t count = read_int32();
        // Elements without bytes still count as one so that a count alone never drives a large allocation.
        const std::size_t each = minElementSize > 0 ? minElementSize : 1;
        if (count < 0 || static_cast<std::size_t>(count) > remaining() / each) [[unlikely]]
            throw_bad_count(count);
        return static_cast<std::size_t>(count);
    }

    // A byte block holding one inner frame (length, class id, fields); returns its class id
    // and fields, ready for a new reader. A length field that differs from the block's size
    // is only a warning: the block bounds the frame.
    message_t read_inner_message();

    // Counts nesting while a record or tagged value is read.
    class depth_guard {
    public:
        explicit depth_guard(message_reader& reader)
            : m_reader(reader)
        {
            if (m_reader.m_depth >= max_depth) [[unlikely]]
                throw_too_deep();
            ++m_reader.m_depth;
        }
        ~depth_guard() { --m_reader.m_depth; }
        depth_guard(const depth_guard&) = delete;
        depth_guard& operator=(const depth_guard&) = delete;

    private:
        [[noreturn]] static void throw_too_deep();
        message_reader& m_reader;
    };

private:
    // Inline for the common case; the error text is built out of line.
    const std::uint8_t* take(std::size_t n)
    {
        if (n > remaining()) [[unlikely]]
            throw_short(n);
        const std::uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    [[noreturn]] void throw_short(std::size_t n) const;
    [[noreturn]] void throw_bad_count(std::int32_t count) const;

    message_t m_bytes;
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
    // Bytes before m_data that positions count (the absent class id of a view).
    std::size_t m_lead = 0;
    std::uint8_t m_classId = 0;
    int m_depth = 0;
};

// Drops the length field of a byte block that holds one frame; the block must hold at
// least a length and a class id.
message_t open_inner_message(const std::vector<std::uint8_t>& block);

// The same frame left where it lies (class id first), with the same checks: valid as long
// as the block's bytes are.
std::span<const std::uint8_t> open_inner_in_place(std::span<const std::uint8_t> block);
