#pragma once

// Open-ended name/value lists: table and tournament parameters from the server, join
// and registration options from the client.

#include "net/Record.h"

#include <QDebug>
#include <QString>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace styx {

enum param_type : std::uint8_t { PARAM_STRING = 0, PARAM_INT32 = 1, PARAM_INT32_ALT = 2 };

struct param_entry {
    static constexpr const char* wire_name = "param_entry";
    std::string name {};
    std::uint8_t type {};
    std::vector<std::uint8_t> value {};
    static constexpr auto fields = std::tuple { field("name", &param_entry::name), field("type", &param_entry::type),
        field("value", &param_entry::value) };
};

// Alternative 0 an integer, alternative 1 a byte string.
using param_value = std::variant<std::int32_t, std::string>;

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
param_value decode_param_value(std::uint8_t type, const std::vector<std::uint8_t>& value);
param_value decode_param_value(const param_entry& entry);
std::vector<std::uint8_t> encode_int32_param_value(std::int32_t v);
std::vector<std::uint8_t> encode_string_param_value(const std::string& s);

param_entry make_int32_param(const std::string& name, std::int32_t v);
param_entry make_string_param(const std::string& name, const std::string& s);
filter_param make_filter_param(const std::string& name, std::uint8_t code, std::int32_t v);

// Debug texts: "int32(5)", "string(x)", "NAME => int32(5)", "[NAME => int32(5),]".
std::string paramValueText(const param_value& v);

// The value as the one alternative a parameter of that name must hold; the other raises
// std::bad_variant_access, which the record setters catch.
inline std::int32_t intOf(const param_value& v)
{
    return std::get<std::int32_t>(v);
}

inline const std::string& textOf(const param_value& v)
{
    return std::get<std::string>(v);
}
std::string paramEntryText(const param_entry& e);
std::string paramListText(const param_list& list);

QDebug operator<<(QDebug d, const param_value& v);

}
