/*
 * Implements tagged values. A compile-time table maps each of the 256 possible tag bytes to a
 * reader for its record, with null for any tag not in inner_types. The read and write paths put
 * the tag byte before the record's fields.
 */
#include "server/Tags.h"

#include <array>

namespace styx {

namespace {

using reader_fn = void (*)(message_reader&, any_t&);

template <class... Ts> constexpr std::array<reader_fn, 256> makeReaders(type_list<Ts...>)
{
    std::array<reader_fn, 256> table {};
    ((table[Ts::class_id] = [](message_reader& r, any_t& out) { out.assign(styx::read<Ts>(r)); }), ...);
    return table;
}

constexpr std::array<reader_fn, 256> readers = makeReaders(inner_types {});

}

any_t::any_t(const any_t& other)
    : m_holder(other.m_holder ? other.m_holder->clone() : nullptr)
{
}

any_t& any_t::operator=(const any_t& other)
{
    if (this == &other)
        return *this;
    if (!other.m_holder) {
        reset();
        return *this;
    }
    // Visiting the source calls assign with its exact record type, so a target that holds the same
    // type is overwritten in place.
    other.visit([this](const auto& rec) { assign(rec); });
    return *this;
}

bool operator==(const any_t& a, const any_t& b)
{
    if (!a.m_holder || !b.m_holder)
        return !a.m_holder && !b.m_holder;
    return a.m_holder->equals(*b.m_holder);
}

QDebug operator<<(QDebug d, const any_t& v)
{
    QDebugStateSaver saver(d);
    d.nospace();
    if (!v.holder())
        d << "any_t(empty)";
    else
        v.holder()->debug(d);
    return d;
}

any_t read_tagged(message_reader& r, std::uint8_t tag)
{
    const reader_fn fn = readers[tag];
    if (!fn)
        throw malformed_message("unknown class-id for any_t");
    any_t value;
    fn(r, value);
    return value;
}

any_t decode_inner(const message_t& received)
{
    message_reader r(received);
    return read_tagged(r, r.class_id());
}

message_t encode_inner(const any_t& value)
{
    if (value.empty())
        throw malformed_message("an empty tagged value cannot be sent");
    // The writer is opened with the record's tag as its class id, so decode_inner reads the same
    // tag back through class_id().
    message_writer w(static_cast<std::uint8_t>(value.tag()));
    value.holder()->write(w);
    return w.finish();
}

void readAnyValue(message_reader& r, any_t& value)
{
    // Held for the whole read, because the record may contain further any_t values that come back
    // through here.
    message_reader::depth_guard guard(r);
    const std::uint8_t tag = r.read_byte();
    value = read_tagged(r, tag);
}

void writeAnyValue(message_writer& w, const any_t& value)
{
    if (value.empty())
        throw malformed_message("an empty tagged value cannot be sent");
    w.write_byte(static_cast<std::uint8_t>(value.tag()));
    value.holder()->write(w);
}

void read_any_list(message_reader& r, std::vector<any_t>& list)
{
    styx::read(r, list);
}

void read_keyed_any_list(message_reader& r, std::vector<keyed_value>& list)
{
    styx::read(r, list);
}

void wire_codec<any_t>::write(message_writer& w, const any_t& v)
{
    writeAnyValue(w, v);
}

void wire_codec<any_t>::read(message_reader& r, any_t& v)
{
    readAnyValue(r, v);
}

}
