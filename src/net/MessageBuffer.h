#pragma once

#include <cstddef>
#include <cstdint>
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
    void write_bytes(const std::vector<std::uint8_t>& bytes);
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

    std::uint8_t class_id() const { return m_classId; }
    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    bool at_end() const { return m_pos == m_bytes.size(); }

    std::uint8_t read_byte();
    std::int8_t read_i8() { return static_cast<std::int8_t>(read_byte()); }
    bool read_bool() { return read_byte() != 0; }
    std::uint16_t read_u16();
    std::int16_t read_i16() { return static_cast<std::int16_t>(read_u16()); }
    std::int32_t read_int32();
    std::int64_t read_int64();
    std::string read_string();
    std::vector<std::uint8_t> read_bytes();
    std::vector<std::int32_t> read_int32_list();
    std::vector<std::string> read_string_list();
    std::vector<std::pair<std::string, std::string>> read_string_pairs();

    // A list's int32 count, refused when negative or when that many elements of at least
    // minElementSize bytes (counted as 1 for empty elements) cannot fit in what is left.
    std::size_t read_count(std::size_t minElementSize);

    // A byte block that must hold exactly one complete inner frame; returns its class id
    // and fields, ready for a new reader.
    message_t read_inner_message();

    // Counts nesting while a record or tagged value is read.
    class depth_guard {
    public:
        explicit depth_guard(message_reader& reader);
        ~depth_guard() { --m_reader.m_depth; }
        depth_guard(const depth_guard&) = delete;
        depth_guard& operator=(const depth_guard&) = delete;

    private:
        message_reader& m_reader;
    };

private:
    const std::uint8_t* take(std::size_t n);

    message_t m_bytes;
    std::size_t m_pos = 0;
    std::uint8_t m_classId = 0;
    int m_depth = 0;
};

// Checks that a byte block is one whole frame and drops its length field.
message_t open_inner_message(const std::vector<std::uint8_t>& block);
