#pragma once

// Open-ended name/value lists: table and tournament parameters from the server, join
// and registration options from the client.

#include "domain/ParamValue.h"
#include "net/Record.h"

#include <QDebug>
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace styx {

enum param_type : std::uint8_t { PARAM_STRING = 0, PARAM_INT32 = 1, PARAM_INT32_ALT = 2 };

// A parameter's value bytes, kept as received. Nearly every value is an int32 or a short
// text, so up to inline_capacity bytes are held in place and only longer values allocate.
class param_bytes {
public:
    static constexpr std::size_t inline_capacity = 24;

    param_bytes() = default;
    param_bytes(const std::uint8_t* data, std::size_t size) { assign(data, size); }
    param_bytes(const std::vector<std::uint8_t>& bytes)
        : param_bytes(bytes.data(), bytes.size())
    {
    }
    param_bytes(std::initializer_list<std::uint8_t> bytes)
        : param_bytes(bytes.begin(), bytes.size())
    {
    }

    void assign(const std::uint8_t* data, std::size_t size);

    const std::uint8_t* data() const { return m_size <= inline_capacity ? m_inline.data() : m_heap.data(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + m_size; }
    operator std::span<const std::uint8_t>() const { return { data(), m_size }; }

    friend bool operator==(const param_bytes& a, const param_bytes& b);

private:
    std::size_t m_size = 0;
    std::array<std::uint8_t, inline_capacity> m_inline {};
    std::vector<std::uint8_t> m_heap;
};

// Printed as a byte list, as a std::vector<std::uint8_t> would be.
QDebug operator<<(QDebug d, const param_bytes& bytes);

// A byte block on the wire (int32 count, then the bytes), as a std::vector<std::uint8_t> is.
template <> struct wire_codec<param_bytes> {
    static constexpr std::size_t min_size = 4;
    static void write(message_writer& w, const param_bytes& v) { w.write_bytes(v); }
    static void read(message_reader& r, param_bytes& v)
    {
        const auto block = r.read_bytes_in_place();
        v.assign(block.data(), block.size());
    }
};

struct param_entry {
    static constexpr const char* wire_name = "param_entry";
    std::string name {};
    std::uint8_t type {};
    param_bytes value {};
    static constexpr auto fields = std::tuple { field("name", &param_entry::name), field("type", &param_entry::type),
        field("value", &param_entry::value) };
};

using param_list = std::vector<param_entry>;

struct filter_param {
    static constexpr const char* wire_name = "filter_param";
    param_entry entry {};
    std::uint8_t match {};
    static constexpr auto fields
        = std::tuple { field("entry", &filter_param::entry), field("match", &filter_param::match) };
};

using filter_param_list = std::vector<filter_param>;

param_list read_param_list(message_reader& r);
void write_param_list(message_writer& w, const param_list& list);
void write_filter_param_list(message_writer& w, const filter_param_list& list);

// Raises std::runtime_error "invalid param type received: <code>" for an unknown type code,
// malformed_message for value bytes too short for their type.
param_value decode_param_value(std::uint8_t type, std::span<const std::uint8_t> value);
param_value decode_param_value(const param_entry& entry);
std::vector<std::uint8_t> encode_int32_param_value(std::int32_t v);
std::vector<std::uint8_t> encode_string_param_value(const std::string& s);

param_entry make_int32_param(const std::string& name, std::int32_t v);
param_entry make_string_param(const std::string& name, const std::string& s);
filter_param make_filter_param(const std::string& name, std::uint8_t code, std::int32_t v);

// Debug texts: "NAME => int32(5)", "[NAME => int32(5),]"; the value alone in "domain/ParamValue.h".
std::string paramEntryText(const param_entry& e);
std::string paramListText(const param_list& list);

}
