/*
 * Serialises plain structs to and from wire messages, driven by each record's static fields tuple.
 * min_size, write and read pick the wire form of a type at compile time through the same order of
 * cases: primitives, strings, byte vectors, vectors, arrays, pairs, records, then wire_codec
 * specialisations. A record is walked field by field in tuple order, so write and read stay in
 * step only while that order is the same on both sides. encode and decode wrap a tagged record in
 * a frame headed by its class id. Equality and QDebug output come from the same fields list.
 */
#pragma once

// Wire records: a plain struct declares its fields once, as
//     static constexpr auto fields = std::tuple { styx::field("name", &T::member), ... };
// and reading, writing, equality and the debug text follow from that list.

#include "net/MessageBuffer.h"

#include <QDebug>
#include <QString>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace styx {

// An empty tag that carries a pack of record types for distinct_class_ids and visit_class.
template <class... Ts> struct type_list {
};

// Wire form of a type that is neither a primitive, a container nor a record.
// A specialisation provides min_size, write(message_writer&, const T&) and read(message_reader&, T&).
template <class T> struct wire_codec;

// name is used only for debug text; Codec is carried as a type alone, void meaning the member's
// own wire form.
template <class T, class M, class Codec = void> struct field_t {
    const char* name;
    M T::*member;
};

// T and M are deduced from the member pointer, so the field's wire form follows the member's
// declared type.
template <class T, class M> constexpr field_t<T, M> field(const char* name, M T::*member)
{
    return { name, member };
}

// A field with a wire form of its own: Codec has min_size, write and read like wire_codec.
template <class T, class M, class Codec> constexpr field_t<T, M, Codec> field(const char* name, M T::*member, Codec)
{
    // The Codec argument only selects the type; its value is dropped.
    return { name, member };
}

// Any type with a static member named fields counts; what fields holds is not checked here.
template <class T>
concept wire_record = requires
{
    T::fields;
};

// Only these records can be sent or received as whole frames, through encode and decode.
template <class T>
concept tagged_record = wire_record<T> && requires
{
    {
        T::class_id
        } -> std::convertible_to<std::uint8_t>;
};

// True when no two records of the list share a class id, so that a class id read from the
// wire picks at most one of them.
template <class... Rs> constexpr bool distinct_class_ids(type_list<Rs...>)
{
    // Compares every pair at compile time; the ids are compared as int.
    constexpr std::size_t n = sizeof...(Rs);
    if constexpr (n < 2) {
        return true;
    } else {
        constexpr std::array<int, n> ids { int(Rs::class_id)... };
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (ids[i] == ids[j])
                    return false;
        return true;
    }
}

// Calls f(std::type_identity<R>{}) for the record of the list with that class id; false
// when none of them has it.
template <class F, class... Rs> bool visit_class(type_list<Rs...>, int classId, F&& f)
{
    // The || fold stops at the first match, so f runs at most once, for the earliest matching
    // record of the list; an empty list gives false.
    return ((int(Rs::class_id) == classId ? (f(std::type_identity<Rs> {}), true) : false) || ...);
}

namespace detail {

template <class T> struct is_vector : std::false_type {
};
template <class T, class A> struct is_vector<std::vector<T, A>> : std::true_type {
};

template <class T> struct is_array : std::false_type {
};
template <class T, std::size_t N> struct is_array<std::array<T, N>> : std::true_type {
};

template <class T> struct is_pair : std::false_type {
};
template <class A, class B> struct is_pair<std::pair<A, B>> : std::true_type {
};

template <class T>
inline constexpr bool is_integer_field
    = std::is_same_v<T,
          bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>;

// The comma fold calls f on the fields strictly left to right, which is what keeps writing and
// reading in the same order.
template <class F, class Tuple> constexpr void for_each_field(const Tuple& t, F&& f)
{
    std::apply([&](const auto&... fs) { (f(fs), ...); }, t);
}

template <class Codec> constexpr bool has_codec = !std::is_void_v<Codec>;

}

// Declared ahead so the record and container cases below can recurse into one another.
template <class T> constexpr std::size_t min_size();

template <class T> void write(message_writer& w, const T& v);

template <class T> void read(message_reader& r, T& v);

namespace detail {

// A field's own codec decides its size, not the member type.
template <class T, class M, class Codec> constexpr std::size_t field_min_size(const field_t<T, M, Codec>&)
{
    if constexpr (has_codec<Codec>)
        return Codec::min_size;
    else
        return min_size<M>();
}

template <class T> constexpr std::size_t record_min_size()
{
    std::size_t n = 0;
    // The sum over the fields; for example an int32_t field and a std::string field give 4 + 2 =
    // 6.
    for_each_field(T::fields, [&](const auto& f) { n += field_min_size(f); });
    return n;
}

}

// The fewest bytes a value of T takes on the wire; list counts are checked against it.
template <class T> constexpr std::size_t min_size()
{
    // Any type not matched here, unsigned 32- and 64-bit integers included, falls to
    // wire_codec<T>, which must be specialised or the code does not compile. A byte vector takes
    // the generic vector case here, 4.
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t>)
        return 1;
    else if constexpr (std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::int16_t>)
        return 2;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return 4;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return 8;
    else if constexpr (std::is_same_v<T, std::string>)
        return 2;
    else if constexpr (detail::is_vector<T>::value)
        return 4;
    else if constexpr (detail::is_array<T>::value)
        return std::tuple_size_v<T> * min_size<typename T::value_type>();
    else if constexpr (detail::is_pair<T>::value)
        return min_size<typename T::first_type>() + min_size<typename T::second_type>();
    else if constexpr (wire_record<T>)
        return detail::record_min_size<T>();
    else
        return wire_codec<T>::min_size;
}

template <class T> void write(message_writer& w, const T& v)
{
    // A byte vector is matched before the generic vector case, so it goes out through write_bytes
    // rather than element by element.
    if constexpr (std::is_same_v<T, bool>)
        w.write_bool(v);
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        w.write_byte(v);
    else if constexpr (std::is_same_v<T, std::int8_t>)
        w.write_i8(v);
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        w.write_u16(v);
    else if constexpr (std::is_same_v<T, std::int16_t>)
        w.write_i16(v);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        w.write_int32(v);
    else if constexpr (std::is_same_v<T, std::int64_t>)
        w.write_int64(v);
    else if constexpr (std::is_same_v<T, std::string>)
        w.write_string(v);
    else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
        w.write_bytes(v);
    else if constexpr (detail::is_vector<T>::value) {
        // The element count goes first, so read can size the list.
        w.write_count(v.size());
        for (const auto& e : v)
            styx::write(w, e);
    } else if constexpr (detail::is_array<T>::value) {
        // An array's length comes from its type, so no count is written.
        for (const auto& e : v)
            styx::write(w, e);
    } else if constexpr (detail::is_pair<T>::value) {
        styx::write(w, v.first);
        styx::write(w, v.second);
    } else if constexpr (wire_record<T>) {
        detail::for_each_field(T::fields, [&](const auto& f) { write_field(w, v, f); });
    } else {
        wire_codec<T>::write(w, v);
    }
}

template <class T, class M, class Codec> void write_field(message_writer& w, const T& v, const field_t<T, M, Codec>& f)
{
    // A codec field writes the member through Codec::write instead of the member type's wire form.
    if constexpr (detail::has_codec<Codec>)
        Codec::write(w, v.*(f.member));
    else
        styx::write(w, v.*(f.member));
}

template <class T, class M, class Codec> void read_field(message_reader& r, T& v, const field_t<T, M, Codec>& f)
{
    if constexpr (detail::has_codec<Codec>)
        Codec::read(r, v.*(f.member));
    else
        styx::read(r, v.*(f.member));
}

template <class T> void read(message_reader& r, T& v)
{
    if constexpr (std::is_same_v<T, bool>)
        v = r.read_bool();
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        v = r.read_byte();
    else if constexpr (std::is_same_v<T, std::int8_t>)
        v = r.read_i8();
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        v = r.read_u16();
    else if constexpr (std::is_same_v<T, std::int16_t>)
        v = r.read_i16();
    else if constexpr (std::is_same_v<T, std::int32_t>)
        v = r.read_int32();
    else if constexpr (std::is_same_v<T, std::int64_t>)
        v = r.read_int64();
    else if constexpr (std::is_same_v<T, std::string>)
        v = r.read_string();
    else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
        v = r.read_bytes();
    else if constexpr (detail::is_vector<T>::value) {
        using E = typename T::value_type;
        // The element's fewest bytes go to read_count so the count can be checked against what the
        // message holds.
        const std::size_t n = r.read_count(min_size<E>());
        // The list is built apart and moved in at the end, so v keeps its old value if a read
        // throws partway.
        T list;
        list.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            styx::read(r, list.emplace_back());
        v = std::move(list);
    } else if constexpr (detail::is_array<T>::value) {
        // Read in place element by element, matching write, which sends no count for arrays.
        for (auto& e : v)
            styx::read(r, e);
    } else if constexpr (detail::is_pair<T>::value) {
        styx::read(r, v.first);
        styx::read(r, v.second);
    } else if constexpr (wire_record<T>) {
        // Held while the record's fields are read, so a record nested in a record holds a second
        // guard while the outer one is still held.
        message_reader::depth_guard guard(r);
        detail::for_each_field(T::fields, [&](const auto& f) { read_field(r, v, f); });
    } else {
        wire_codec<T>::read(r, v);
    }
}

// T must be default-constructible; it is value-initialised and then read into.
template <class T> T read(message_reader& r)
{
    T v {};
    styx::read(r, v);
    return v;
}

// A finished frame of the record's own class.
template <tagged_record R> message_t encode(const R& rec)
{
    // The writer is opened with the class id, so the record's fields follow it in the frame.
    message_writer w(R::class_id);
    styx::write(w, rec);
    return w.finish();
}

// Reads a received message (class id first) that must be of the record's class.
template <tagged_record R> R decode(const message_t& received)
{
    message_reader r(received);
    // The class id is checked before any field is read; a mismatch throws with both ids, for
    // example "expected class 3, got 7".
    if (r.class_id() != R::class_id)
        throw malformed_message(
            "expected class " + std::to_string(R::class_id) + ", got " + std::to_string(r.class_id()));
    return styx::read<R>(r);
}

template <wire_record T> bool operator==(const T& a, const T& b)
{
    bool same = true;
    // Only listed fields take part; once one differs, && skips the remaining comparisons, though
    // the walk goes on.
    detail::for_each_field(T::fields, [&](const auto& f) { same = same && (a.*(f.member) == b.*(f.member)); });
    return same;
}

namespace detail {

// A record may name itself through a static wire_name; otherwise its debug text starts with
// "record".
template <class T> constexpr const char* record_name()
{
    if constexpr (requires { T::wire_name; })
        return T::wire_name;
    else
        return "record";
}

template <class T> void debug_value(QDebug& d, const T& v)
{
    // bool is tested before the integral case because bool is integral and would otherwise print
    // as a number.
    if constexpr (std::is_same_v<T, bool>)
        d << v;
    else if constexpr (std::is_integral_v<T>)
        d << static_cast<qint64>(v);
    else if constexpr (std::is_same_v<T, std::string>)
        d << QString::fromUtf8(v.data(), qsizetype(v.size()));
    else if constexpr (is_vector<T>::value || is_array<T>::value) {
        d << "[";
        bool first = true;
        for (const auto& e : v) {
            if (!first)
                d << ", ";
            first = false;
            debug_value(d, e);
        }
        d << "]";
    } else if constexpr (is_pair<T>::value) {
        d << "(";
        debug_value(d, v.first);
        d << ", ";
        debug_value(d, v.second);
        d << ")";
    } else {
        // Records land here and go through operator<< below, so a nested record prints with its
        // own name and fields.
        d << v;
    }
}

}

template <wire_record T> QDebug operator<<(QDebug d, const T& v)
{
    // Restores the stream's spacing on return, after the nospace set just below.
    QDebugStateSaver saver(d);
    // The output reads as name{field: value, ...}.
    d.nospace() << detail::record_name<T>() << "{";
    bool first = true;
    detail::for_each_field(T::fields, [&](const auto& f) {
        if (!first)
            d << ", ";
        first = false;
        d << f.name << ": ";
        detail::debug_value(d, v.*(f.member));
    });
    d << "}";
    return d;
}

// The debug text of any wire value, for logs and test failure output.
template <class T> QString debugText(const T& v)
{
    // Works for any wire value, not only records; a record goes through operator<< by way of
    // debug_value.
    QString text;
    QDebug d(&text);
    d.nospace();
    detail::debug_value(d, v);
    return text;
}

}
