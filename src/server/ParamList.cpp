/*
 * Holds a parameter's value bytes inline up to 24 bytes or on the heap beyond that, and converts
 * parameters between bytes and values. Lists go to and from messages through the generic record
 * codec. decode_param_value reads an entry's bytes by its type code, while the encode and make
 * functions build the same bytes for outgoing entries. The text functions decode each entry to
 * print it, so they throw on the same unknown types.
 */
#include "server/ParamList.h"

#include <algorithm>
#include <stdexcept>

namespace styx {

void param_bytes::assign(const std::uint8_t* data, std::size_t size)
{
    // data() picks the buffer from m_size alone, so a 24-byte value goes inline and a 25-byte one
    // to the heap; clearing the heap drops the bytes of an earlier, longer value.
    if (size <= inline_capacity) {
        std::copy_n(data, size, m_inline.data());
        m_heap.clear();
    } else {
        m_heap.assign(data, data + size);
    }
    m_size = size;
}

bool operator==(const param_bytes& a, const param_bytes& b)
{
    // Compares lengths and bytes only, so the same bytes match whether they are held inline or on
    // the heap.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

QDebug operator<<(QDebug d, const param_bytes& bytes)
{
    const QDebugStateSaver saver(d);
    d.nospace();
    // Copied into a vector so the output matches a std::vector<std::uint8_t> byte for byte.
    detail::debug_value(d, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return d;
}

param_list read_param_list(message_reader& r)
{
    return styx::read<param_list>(r);
}

void write_param_list(message_writer& w, const param_list& list)
{
    styx::write(w, list);
}

void write_filter_param_list(message_writer& w, const filter_param_list& list)
{
    styx::write(w, list);
}

param_value decode_param_value(std::uint8_t type, std::span<const std::uint8_t> value)
{
    // The value bytes are read in place as the fields of a message with a placeholder class id.
    message_reader r(0, value.data(), value.size());
    // Both int32 codes read the same four bytes; any other code, string excepted, throws.
    switch (type) {
    case PARAM_INT32:
    case PARAM_INT32_ALT:
        return param_value(std::in_place_index<0>, r.read_int32());
    case PARAM_STRING:
        return param_value(std::in_place_index<1>, r.read_string());
    default:
        throw std::runtime_error("invalid param type received: " + std::to_string(type));
    }
}

param_value decode_param_value(const param_entry& entry)
{
    return decode_param_value(entry.type, entry.value);
}

std::vector<std::uint8_t> encode_int32_param_value(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    // Most significant byte first: 5 gives {0, 0, 0, 5}, and -2 gives {0xFF, 0xFF, 0xFF, 0xFE}.
    return { std::uint8_t(u >> 24), std::uint8_t(u >> 16), std::uint8_t(u >> 8), std::uint8_t(u) };
}

std::vector<std::uint8_t> encode_string_param_value(const std::string& s)
{
    message_writer w(0);
    w.write_string(s);
    message_t frame = w.finish();
    // Drops the frame's first five bytes, which the writer puts before the fields, leaving the
    // string in the form decode_param_value reads back.
    return std::vector<std::uint8_t>(frame.begin() + 5, frame.end());
}

param_entry make_int32_param(const std::string& name, std::int32_t v)
{
    return { name, PARAM_INT32, encode_int32_param_value(v) };
}

param_entry make_string_param(const std::string& name, const std::string& s)
{
    return { name, PARAM_STRING, encode_string_param_value(s) };
}

filter_param make_filter_param(const std::string& name, std::uint8_t code, std::int32_t v)
{
    // The code goes into the match field; the value is always encoded as int32.
    return { make_int32_param(name, v), code };
}

std::string paramEntryText(const param_entry& e)
{
    return e.name + " => " + paramValueText(decode_param_value(e));
}

std::string paramListText(const param_list& list)
{
    // A comma follows every entry, the last one included; an empty list gives "[]".
    std::string text = "[";
    for (const auto& e : list)
        text += paramEntryText(e) + ",";
    return text + "]";
}

}
