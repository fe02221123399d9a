#pragma once

// The one table from inner class id (tag) to record type. Tagged values, the envelope
// dispatchers and the test server all look records up here.

#include "server/WireRecords.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace styx {

// In tag order: the type at index i has class id i + 1.
using inner_types = type_list<any_string, any_int32, any_int64_3, any_int64_4, record_5, record_6, record_7, record_8,
    record_9, record_10, record_11, record_12, snapshot_meld, snapshot_player, record_15, record_16, record_17,
    highlighted_group, hand_result, record_20, highscore_entry, player_message, ranking_entry, record_24,
    localized_name_entry, keyed_value, keyed_value_table, any_share, client_error, server_probe, tiles_from_wall,
    tile_from_wall, concealed_meld_suggestion, player_should_act, waiting_for, waiting_over, hidden_tiles_from_wall,
    declare_bonus, record_39, start_hand, hand_end, tile_discarded, meld_suggestion, rob_the_kong_suggestion,
    replacement_meld_suggestion, timeout_occurred, game_data, private_player_data, furiten, active, are_you_ready,
    someone_declared_chow, someone_declared_pong, someone_declared_kong, mahjong_declared, kan_dora, chow, pong, kong,
    pong_to_kong, riichi, bonus, pass, reactivate, ready, probe_reply, discard, mahjong, ranking_list_request,
    leave_tournament_request, prize_configuration_request, extended_register_request, end_of_tournament_round,
    tournament_ranking_list, leave_tournament_response, discarded_from_tournament, prize_configuration,
    extended_register_response, account_balance_request, client_uuid, change_password_request, set_screenname_request,
    query_screenname_request, query_screenname_response, highscore_request, current_time_request, client_config_request,
    sub_pages_request, web_page_request, tournaments_lobby_subscribe_request, players_online_request,
    register_user_request, ok_response, error_response, account_balance, highscore_list, new_player_registered,
    current_time, client_config, record_100, sub_pages, web_page, lobby_paths, players_online, coming_events_request,
    coming_event, coming_events, localized_table_names_request, localized_table_names, lobby_summary_request,
    lobby_summary, lobby_structure_request, record_113, lobby_structure, record_115, system_info_map>;

inline constexpr int first_tag = 1;
inline constexpr int last_tag = 116;

namespace detail {

template <class R, class List> struct contains;
template <class R, class... Ts>
struct contains<R, type_list<Ts...>> : std::bool_constant<(std::is_same_v<R, Ts> || ...)> {
};

template <class... Ts> constexpr bool tags_in_order(type_list<Ts...>)
{
    int expected = first_tag;
    bool ok = true;
    ((ok = ok && Ts::class_id == expected++), ...);
    return ok && expected == last_tag + 1;
}

}

static_assert(detail::tags_in_order(inner_types {}), "inner record types must be listed in tag order, 1 to 116");

template <class R> inline constexpr bool is_inner_record = detail::contains<R, inner_types>::value;

template <class R> struct any_holder_of final : any_holder {
    explicit any_holder_of(const R& rec)
        : value(rec)
    {
    }
    std::unique_ptr<any_holder> clone() const override { return std::make_unique<any_holder_of>(value); }
    int tag() const override { return R::class_id; }
    bool equals(const any_holder& other) const override
    {
        return other.tag() == tag() && static_cast<const any_holder_of&>(other).value == value;
    }
    void write(message_writer& w) const override { styx::write(w, value); }
    void debug(QDebug& d) const override { d << value; }

    R value;
};

template <tagged_record R>
any_t::any_t(const R& rec)
    : m_holder(std::make_unique<any_holder_of<R>>(rec))
{
    static_assert(is_inner_record<R>, "not a tagged-value record");
}

template <tagged_record R> void any_t::assign(const R& rec)
{
    static_assert(is_inner_record<R>, "not a tagged-value record");
    if (R* held = get_if<R>()) {
        *held = rec;
        return;
    }
    // Copy first so that a failing copy leaves the old value in place.
    auto fresh = std::make_unique<any_holder_of<R>>(rec);
    m_holder = std::move(fresh);
}

template <tagged_record R> const R* any_t::get_if() const
{
    static_assert(is_inner_record<R>, "not a tagged-value record");
    if (!m_holder || m_holder->tag() != R::class_id)
        return nullptr;
    return &static_cast<const any_holder_of<R>*>(m_holder.get())->value;
}

template <tagged_record R> R* any_t::get_if()
{
    static_assert(is_inner_record<R>, "not a tagged-value record");
    if (!m_holder || m_holder->tag() != R::class_id)
        return nullptr;
    return &static_cast<any_holder_of<R>*>(m_holder.get())->value;
}

template <tagged_record R> const R& any_t::get() const
{
    if (const R* p = get_if<R>())
        return *p;
    throw std::bad_variant_access();
}

namespace detail {

template <class F, class... Ts> bool visit_tag_in(std::uint8_t tag, F& f, type_list<Ts...>)
{
    return ((Ts::class_id == tag ? (f(std::type_identity<Ts> {}), true) : false) || ...);
}

}

// Calls f(std::type_identity<R>{}) for the record type of a tag; false for an unknown tag.
template <class F> bool visit_tag(int tag, F&& f)
{
    if (tag < first_tag || tag > last_tag)
        return false;
    return detail::visit_tag_in(static_cast<std::uint8_t>(tag), f, inner_types {});
}

template <class F> bool any_t::visit(F&& f) const
{
    return visit_tag(tag(), [&]<class R>(std::type_identity<R>) { f(*get_if<R>()); });
}

// The record of a tag read from its fields; an unknown tag raises malformed_message.
any_t read_tagged(message_reader& r, std::uint8_t tag);

// Reads one inner message (class id first) as the record of its class.
any_t decode_inner(const message_t& received);

// A finished frame carrying the held record under its own class id.
message_t encode_inner(const any_t& value);

// The tag byte and the record; unknown tags 0 and 117-255 raise "unknown class-id for any_t".
void readAnyValue(message_reader& r, any_t& value);
void writeAnyValue(message_writer& w, const any_t& value);
void read_any_list(message_reader& r, std::vector<any_t>& list);
void read_keyed_any_list(message_reader& r, std::vector<keyed_value>& list);

}
