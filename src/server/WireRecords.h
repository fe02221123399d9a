/*
 * Declares every record that can sit inside an any_t. Each is a plain struct whose STYX_RECORD
 * line gives its class id and wire name and whose fields tuple lists its members for the record
 * reader and writer. An any_t holds at most one such record on the heap behind the any_holder
 * interface, and the templates that fill it live in Tags.h. That file's inner_types must name
 * these types in class id order, 1 to 116, or a static_assert fails. Records nest in two ways: as
 * direct members and vectors, typed by the field, and as any_t members, which go through
 * wire_codec<any_t> with their own tag byte. Tiles go through the one-byte wire_codec<tile>
 * declared first.
 */
#pragma once

// The records of the inner protocol: every game packet, tournament packet and service
// message, each under its class id, which is also its tag as a tagged value (any_t).

#include "domain/Tile.h"
#include "net/Record.h"

#include <QDebug>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// A tile code on the wire is one byte, -1 as 0xFF; codes outside -1..41 are refused.
template <> struct styx::wire_codec<tile> {
    // One byte, the width that write_i8 puts out.
    static constexpr std::size_t min_size = 1;
    static void write(message_writer& w, tile t) { w.write_i8(t.code); }
    // tile::fromServer builds the tile from the signed byte, while write sends code back
    // unchanged.
    static void read(message_reader& r, tile& t) { t = tile::fromServer(r.read_i8()); }
};

// Stringifies the struct name into wire_name, so renaming a struct also renames it in wire_name.
// Each record uses this macro in its body in place of writing the two constants.
#define STYX_RECORD(Name, Tag)                                                                                         \
    static constexpr std::uint8_t class_id = Tag;                                                                      \
    static constexpr const char* wire_name = #Name;

namespace styx {

// Type-erased storage of one record; made by any_t's member templates in "server/Tags.h".
struct any_holder {
    // Virtual, because any_t deletes each held record through an any_holder pointer.
    virtual ~any_holder() = default;
    // A deep copy of the held record, used by any_t's copy constructor.
    virtual std::unique_ptr<any_holder> clone() const = 0;
    virtual int tag() const = 0;
    // Compares the tags first and the records only when they match, in any_holder_of.
    virtual bool equals(const any_holder& other) const = 0;
    // Writes only the record's fields; writeAnyValue and encode_inner put the tag in front.
    virtual void write(message_writer& w) const = 0;
    virtual void debug(QDebug& d) const = 0;
};

// A tagged value: empty (tag -1) or one inner record, held as an owned heap copy.
class any_t {
public:
    any_t() = default;
    ~any_t() = default;
    // Deep-copies through clone(); copying an empty value gives an empty one.
    any_t(const any_t& other);
    // Moves the pointer, leaving the source empty with tag -1.
    any_t(any_t&& other) noexcept = default;
    // Reuses the held record when the source holds the same type; an empty source empties this
    // one.
    any_t& operator=(const any_t& other);
    any_t& operator=(any_t&& other) noexcept = default;

    // Not explicit, so any listed record converts to an any_t where one is expected; a type
    // missing from inner_types fails the static_assert in Tags.h.
    template <tagged_record R> any_t(const R& rec);

    // -1 when empty, else the class id of the held record.
    int tag() const { return m_holder ? m_holder->tag() : -1; }
    bool empty() const { return !m_holder; }
    void reset() { m_holder.reset(); }

    // Assigns in place when the same alternative is held; otherwise copies first, then replaces.
    template <tagged_record R> void assign(const R& rec);
    // Null when empty or when another type is held. The tag decides, so records of identical shape
    // never match each other.
    template <tagged_record R> const R* get_if() const;
    template <tagged_record R> R* get_if();
    // Raises std::bad_variant_access when another alternative (or nothing) is held.
    template <tagged_record R> const R& get() const;

    // Calls f(const R&) with the held record; false when empty.
    template <class F> bool visit(F&& f) const;

    // Null when empty. The holder lets Tags.cpp write or print a record without knowing its type.
    const any_holder* holder() const { return m_holder.get(); }

    // Two empty values are equal, and an empty value never equals a full one.
    friend bool operator==(const any_t& a, const any_t& b);

private:
    // Sole owner of the record; null means empty.
    std::unique_ptr<any_holder> m_holder;
};

// Prints any_t(empty), or the record through its own QDebug operator.
QDebug operator<<(QDebug d, const any_t& v);

// A tag byte and the record's fields. Unknown tags raise malformed_message
// "unknown class-id for any_t"; an empty value cannot be sent.
template <> struct wire_codec<any_t> {
    // The tag byte alone; a full value always takes at least that.
    static constexpr std::size_t min_size = 1;
    static void write(message_writer& w, const any_t& v);
    static void read(message_reader& r, any_t& v);
};

// Elements of lists inside the records below; they carry no tag of their own.
struct score_entry {
    // Has no STYX_RECORD and is not in inner_types, so it has no tag and cannot be put in an
    // any_t. Here it appears only in hand_result's points and bonusPoints lists.
    static constexpr const char* wire_name = "score_entry";
    std::uint8_t id {};
    std::int32_t value {};
    static constexpr auto fields = std::tuple { field("id", &score_entry::id), field("value", &score_entry::value) };
};

// Like score_entry but with a 16-bit value. hand_result uses it for doubles and limitHands, so a
// value above 32767 cannot be stored.
struct score_entry16 {
    static constexpr const char* wire_name = "score_entry16";
    std::uint8_t id {};
    std::int16_t value {};
    static constexpr auto fields
        = std::tuple { field("id", &score_entry16::id), field("value", &score_entry16::value) };
};

// Element of the offers lists in the four meld-suggestion records: a type byte and one tile.
struct wire_meld_offer {
    static constexpr const char* wire_name = "wire_meld_offer";
    std::uint8_t type {};
    tile t {};
    static constexpr auto fields
        = std::tuple { field("type", &wire_meld_offer::type), field("t", &wire_meld_offer::t) };
};

// Shared by start_hand and end_of_tournament_round, so a change here changes both records.
struct round_score_entry {
    static constexpr const char* wire_name = "round_score_entry";
    std::int32_t playerId {};
    std::int32_t score {};
    std::int32_t roundScore {};
    static constexpr auto fields = std::tuple { field("playerId", &round_score_entry::playerId),
        field("score", &round_score_entry::score), field("roundScore", &round_score_entry::roundScore) };
};

// Tags 1 to 4 hold bare values, a string or an integer, so that plain values can go into any_t
// lists such as record_5::values.
struct any_string {
    STYX_RECORD(any_string, 1)
    std::string value {};
    static constexpr auto fields = std::tuple { field("value", &any_string::value) };
};

struct any_int32 {
    STYX_RECORD(any_int32, 2)
    std::int32_t value {};
    static constexpr auto fields = std::tuple { field("value", &any_int32::value) };
};

// Shaped like any_int64_4; only the tag, 3 or 4, tells them apart.
struct any_int64_3 {
    STYX_RECORD(any_int64_3, 3)
    std::int64_t value {};
    static constexpr auto fields = std::tuple { field("value", &any_int64_3::value) };
};

struct any_int64_4 {
    STYX_RECORD(any_int64_4, 4)
    std::int64_t value {};
    static constexpr auto fields = std::tuple { field("value", &any_int64_4::value) };
};

struct record_5 {
    STYX_RECORD(record_5, 5)
    std::uint8_t code {};
    // Each element carries its own tag byte. The record cannot be sent while any element is empty,
    // since writeAnyValue throws malformed_message on an empty any_t.
    std::vector<any_t> values {};
    static constexpr auto fields = std::tuple { field("code", &record_5::code), field("values", &record_5::values) };
};

// Records 6 to 12 hold one or two integers of the widths shown and nothing more.
struct record_6 {
    STYX_RECORD(record_6, 6)
    std::int64_t first {};
    std::int64_t second {};
    static constexpr auto fields = std::tuple { field("first", &record_6::first), field("second", &record_6::second) };
};

// The same pair as record_6 in 32 bits instead of 64, so the tag fixes the width that is read.
struct record_7 {
    STYX_RECORD(record_7, 7)
    std::int32_t first {};
    std::int32_t second {};
    static constexpr auto fields = std::tuple { field("first", &record_7::first), field("second", &record_7::second) };
};

// A single unsigned byte, the smallest record that has a field.
struct record_8 {
    STYX_RECORD(record_8, 8)
    std::uint8_t first {};
    static constexpr auto fields = std::tuple { field("first", &record_8::first) };
};

struct record_9 {
    STYX_RECORD(record_9, 9)
    std::uint8_t first {};
    std::int32_t second {};
    static constexpr auto fields = std::tuple { field("first", &record_9::first), field("second", &record_9::second) };
};

// Shaped exactly like record_11; only the tag differs.
struct record_10 {
    STYX_RECORD(record_10, 10)
    std::uint8_t first {};
    std::uint16_t second {};
    static constexpr auto fields
        = std::tuple { field("first", &record_10::first), field("second", &record_10::second) };
};

struct record_11 {
    STYX_RECORD(record_11, 11)
    std::uint8_t first {};
    std::uint16_t second {};
    static constexpr auto fields
        = std::tuple { field("first", &record_11::first), field("second", &record_11::second) };
};

struct record_12 {
    STYX_RECORD(record_12, 12)
    std::uint8_t first {};
    std::int32_t second {};
    static constexpr auto fields
        = std::tuple { field("first", &record_12::first), field("second", &record_12::second) };
};

// A meld as an element of snapshot_player::melds; as a vector member it is not wrapped in an
// any_t.
struct snapshot_meld {
    STYX_RECORD(snapshot_meld, 13)
    std::uint8_t type {};
    std::uint8_t visibility {};
    tile t {};
    std::int32_t claimSlot {};
    // Signed, unlike the other one-byte members here.
    std::int8_t claimedOffset {};
    static constexpr auto fields = std::tuple { field("type", &snapshot_meld::type),
        field("visibility", &snapshot_meld::visibility), field("t", &snapshot_meld::t),
        field("claimSlot", &snapshot_meld::claimSlot), field("claimedOffset", &snapshot_meld::claimedOffset) };
};

// One player's public state in a game_data snapshot; melds, bonusTiles and discards are lists that
// may be empty.
struct snapshot_player {
    STYX_RECORD(snapshot_player, 14)
    std::int32_t playerId {};
    // A single byte, so a count above 255 cannot be stored.
    std::uint8_t tileCount {};
    std::vector<snapshot_meld> melds {};
    tile_vector bonusTiles {};
    tile_vector discards {};
    std::int16_t riichiDiscardIndex {};
    std::uint8_t wind {};
    std::int32_t score {};
    std::int32_t roundScore {};
    bool ready {};
    // unused1 and unused2 are listed in fields, so both are still read and written.
    std::int32_t unused1 {};
    std::int32_t unused2 {};
    static constexpr auto fields = std::tuple { field("playerId", &snapshot_player::playerId),
        field("tileCount", &snapshot_player::tileCount), field("melds", &snapshot_player::melds),
        field("bonusTiles", &snapshot_player::bonusTiles), field("discards", &snapshot_player::discards),
        field("riichiDiscardIndex", &snapshot_player::riichiDiscardIndex), field("wind", &snapshot_player::wind),
        field("score", &snapshot_player::score), field("roundScore", &snapshot_player::roundScore),
        field("ready", &snapshot_player::ready), field("unused1", &snapshot_player::unused1),
        field("unused2", &snapshot_player::unused2) };
};

// record_15, record_20 and record_24 share this shape of three 32-bit integers; only the tag tells
// them apart.
struct record_15 {
    STYX_RECORD(record_15, 15)
    std::int32_t first {};
    std::int32_t second {};
    std::int32_t third {};
    static constexpr auto fields = std::tuple { field("first", &record_15::first), field("second", &record_15::second),
        field("third", &record_15::third) };
};

struct record_16 {
    STYX_RECORD(record_16, 16)
    std::vector<std::int32_t> first {};
    std::int64_t second {};
    std::int64_t third {};
    static constexpr auto fields = std::tuple { field("first", &record_16::first), field("second", &record_16::second),
        field("third", &record_16::third) };
};

struct record_17 {
    STYX_RECORD(record_17, 17)
    std::uint8_t first {};
    std::uint8_t second {};
    static constexpr auto fields
        = std::tuple { field("first", &record_17::first), field("second", &record_17::second) };
};

// Used as a list element in hand_result rather than through an any_t, although it has a tag of its
// own.
struct highlighted_group {
    STYX_RECORD(highlighted_group, 18)
    std::uint8_t index {};
    tile_vector tiles {};
    static constexpr auto fields
        = std::tuple { field("index", &highlighted_group::index), field("tiles", &highlighted_group::tiles) };
};

// Each list of scoring entries sits beside a stored total, and nothing here recomputes or checks a
// total against its list.
struct hand_result {
    STYX_RECORD(hand_result, 19)
    std::int32_t playerId {};
    std::int32_t handScore {};
    std::int32_t currentScore {};
    std::int32_t unused {};
    // bonusPoints uses the same 32-bit score_entry, while doubles and limitHands use the 16-bit
    // one.
    std::vector<score_entry> points {};
    std::int32_t pointsTotal {};
    std::vector<score_entry16> doubles {};
    std::int32_t doublesTotal {};
    std::vector<score_entry16> limitHands {};
    std::int32_t limitValue {};
    std::vector<score_entry> bonusPoints {};
    std::vector<highlighted_group> highlightedGroups {};
    std::uint8_t scoreType {};
    std::int32_t settlement {};
    // The only 64-bit amount in the record; the scores are 32-bit.
    std::int64_t payment {};
    static constexpr auto fields = std::tuple { field("playerId", &hand_result::playerId),
        field("handScore", &hand_result::handScore), field("currentScore", &hand_result::currentScore),
        field("unused", &hand_result::unused), field("points", &hand_result::points),
        field("pointsTotal", &hand_result::pointsTotal), field("doubles", &hand_result::doubles),
        field("doublesTotal", &hand_result::doublesTotal), field("limitHands", &hand_result::limitHands),
        field("limitValue", &hand_result::limitValue), field("bonusPoints", &hand_result::bonusPoints),
        field("highlightedGroups", &hand_result::highlightedGroups), field("scoreType", &hand_result::scoreType),
        field("settlement", &hand_result::settlement), field("payment", &hand_result::payment) };
};

struct record_20 {
    STYX_RECORD(record_20, 20)
    std::int32_t first {};
    std::int32_t second {};
    std::int32_t third {};
    static constexpr auto fields = std::tuple { field("first", &record_20::first), field("second", &record_20::second),
        field("third", &record_20::third) };
};

// A list element of highscore_list; the score is 64-bit, while the id is 32-bit.
struct highscore_entry {
    STYX_RECORD(highscore_entry, 21)
    std::int32_t playerId {};
    std::string name {};
    std::int64_t score {};
    static constexpr auto fields = std::tuple { field("playerId", &highscore_entry::playerId),
        field("name", &highscore_entry::name), field("score", &highscore_entry::score) };
};

// As with record_5, args holds tagged values, and the record cannot be sent while any of them is
// empty.
struct player_message {
    STYX_RECORD(player_message, 22)
    std::int64_t first {};
    std::int64_t second {};
    std::uint8_t code {};
    std::vector<any_t> args {};
    static constexpr auto fields
        = std::tuple { field("first", &player_message::first), field("second", &player_message::second),
              field("code", &player_message::code), field("args", &player_message::args) };
};

// Element of tournament_ranking_list; payout is 64-bit and both point counts are 32-bit.
struct ranking_entry {
    STYX_RECORD(ranking_entry, 23)
    std::int32_t playerId {};
    std::string name {};
    std::int32_t tablePoints {};
    std::int32_t competitionPoints {};
    std::int64_t payout {};
    std::uint8_t flag {};
    static constexpr auto fields = std::tuple { field("playerId", &ranking_entry::playerId),
        field("name", &ranking_entry::name), field("tablePoints", &ranking_entry::tablePoints),
        field("competitionPoints", &ranking_entry::competitionPoints), field("payout", &ranking_entry::payout),
        field("flag", &ranking_entry::flag) };
};

struct record_24 {
    STYX_RECORD(record_24, 24)
    std::int32_t first {};
    std::int32_t second {};
    std::int32_t third {};
    static constexpr auto fields = std::tuple { field("first", &record_24::first), field("second", &record_24::second),
        field("third", &record_24::third) };
};

struct localized_name_entry {
    STYX_RECORD(localized_name_entry, 25)
    std::string lobbyPath {};
    std::string localizedName {};
    std::uint8_t flag {};
    static constexpr auto fields = std::tuple { field("lobbyPath", &localized_name_entry::lobbyPath),
        field("localizedName", &localized_name_entry::localizedName), field("flag", &localized_name_entry::flag) };
};

// A 32-bit key with a tagged value. read_keyed_any_list also reads it directly as a list, outside
// any any_t.
struct keyed_value {
    STYX_RECORD(keyed_value, 26)
    std::int32_t key {};
    // Starts empty and must hold a record before the keyed_value can be written.
    any_t value {};
    static constexpr auto fields = std::tuple { field("key", &keyed_value::key), field("value", &keyed_value::value) };
};

// Its items are keyed_value records held directly, not as any_t; prize_configuration holds a list
// of these tables.
struct keyed_value_table {
    STYX_RECORD(keyed_value_table, 27)
    std::int32_t first {};
    std::vector<keyed_value> items {};
    std::int32_t last {};
    static constexpr auto fields = std::tuple { field("first", &keyed_value_table::first),
        field("items", &keyed_value_table::items), field("last", &keyed_value_table::last) };
};

struct any_share {
    STYX_RECORD(any_share, 28)
    std::int32_t value {};
    static constexpr auto fields = std::tuple { field("value", &any_share::value) };
};

struct client_error {
    STYX_RECORD(client_error, 29)
    std::string text {};
    static constexpr auto fields = std::tuple { field("text", &client_error::text) };
};

// A record without fields is known by its tag alone, yet an any_t holding one still differs from
// an empty any_t.
struct server_probe {
    STYX_RECORD(server_probe, 30)
    static constexpr auto fields = std::tuple<> {};
};

// Several tiles at once, where tile_from_wall carries one; both carry the fromDeadWall flag.
struct tiles_from_wall {
    STYX_RECORD(tiles_from_wall, 31)
    tile_vector tiles {};
    bool fromDeadWall {};
    static constexpr auto fields
        = std::tuple { field("tiles", &tiles_from_wall::tiles), field("fromDeadWall", &tiles_from_wall::fromDeadWall) };
};

struct tile_from_wall {
    STYX_RECORD(tile_from_wall, 32)
    tile t {};
    bool fromDeadWall {};
    static constexpr auto fields
        = std::tuple { field("t", &tile_from_wall::t), field("fromDeadWall", &tile_from_wall::fromDeadWall) };
};

// Records 33, 43, 44 and 45 share one shape, a list of wire_meld_offer and two 64-bit values; only
// the tag tells them apart.
struct concealed_meld_suggestion {
    STYX_RECORD(concealed_meld_suggestion, 33)
    std::vector<wire_meld_offer> offers {};
    std::int64_t start {};
    std::int64_t end {};
    static constexpr auto fields = std::tuple { field("offers", &concealed_meld_suggestion::offers),
        field("start", &concealed_meld_suggestion::start), field("end", &concealed_meld_suggestion::end) };
};

// A 32-bit player id followed by the same two 64-bit values that the suggestion records end with.
struct player_should_act {
    STYX_RECORD(player_should_act, 34)
    std::int32_t playerId {};
    std::int64_t start {};
    std::int64_t end {};
    static constexpr auto fields = std::tuple { field("playerId", &player_should_act::playerId),
        field("start", &player_should_act::start), field("end", &player_should_act::end) };
};

// condition is one byte; players lists 32-bit ids and may be empty.
struct waiting_for {
    STYX_RECORD(waiting_for, 35)
    std::uint8_t condition {};
    std::int64_t start {};
    std::int64_t end {};
    std::vector<std::int32_t> players {};
    static constexpr auto fields = std::tuple { field("condition", &waiting_for::condition),
        field("start", &waiting_for::start), field("end", &waiting_for::end), field("players", &waiting_for::players) };
};

// No fields; the tag alone is the message, as with server_probe (30) and timeout_occurred (46).
struct waiting_over {
    STYX_RECORD(waiting_over, 36)
    static constexpr auto fields = std::tuple<> {};
};

// Gives only a count, held in a signed byte, never the tiles themselves.
struct hidden_tiles_from_wall {
    STYX_RECORD(hidden_tiles_from_wall, 37)
    std::int8_t count {};
    bool fromDeadWall {};
    std::int32_t playerId {};
    static constexpr auto fields = std::tuple { field("count", &hidden_tiles_from_wall::count),
        field("fromDeadWall", &hidden_tiles_from_wall::fromDeadWall),
        field("playerId", &hidden_tiles_from_wall::playerId) };
};

// The list form of bonus (62): a tile list, then the player id.
struct declare_bonus {
    STYX_RECORD(declare_bonus, 38)
    tile_vector tiles {};
    std::int32_t playerId {};
    static constexpr auto fields
        = std::tuple { field("tiles", &declare_bonus::tiles), field("playerId", &declare_bonus::playerId) };
};

// Held directly as tableState in start_hand and game_data, while also having tag 39 of its own.
struct record_39 {
    STYX_RECORD(record_39, 39)
    std::int32_t firstValue {};
    std::uint8_t prevalentWind {};
    std::uint8_t secondValue {};
    std::uint8_t repeatCounter {};
    static constexpr auto fields
        = std::tuple { field("firstValue", &record_39::firstValue), field("prevalentWind", &record_39::prevalentWind),
              field("secondValue", &record_39::secondValue), field("repeatCounter", &record_39::repeatCounter) };
};

// A 64-bit hand id, then seating, round scores and dora tiles, with a record_39 held directly as
// tableState.
struct start_hand {
    STYX_RECORD(start_hand, 40)
    std::int64_t handId {};
    // A fixed array of four 32-bit entries; the type allows neither more nor fewer.
    std::array<std::int32_t, 4> seating {};
    std::vector<round_score_entry> roundScores {};
    // A signed byte here, while game_data holds deadWallPosition in 16 bits.
    std::int8_t deadWallPosition {};
    tile_vector doraTiles {};
    bool newRound {};
    record_39 tableState {};
    std::uint8_t riichiSticks {};
    static constexpr auto fields
        = std::tuple { field("handId", &start_hand::handId), field("seating", &start_hand::seating),
              field("roundScores", &start_hand::roundScores), field("deadWallPosition", &start_hand::deadWallPosition),
              field("doraTiles", &start_hand::doraTiles), field("newRound", &start_hand::newRound),
              field("tableState", &start_hand::tableState), field("riichiSticks", &start_hand::riichiSticks) };
};

struct hand_end {
    STYX_RECORD(hand_end, 41)
    std::int64_t handId {};
    // A list of hand_result records held directly, each with its own lists of score entries.
    std::vector<hand_result> results {};
    tile_vector doraTiles {};
    tile_vector uraDoraTiles {};
    std::uint8_t endType {};
    bool gameOver {};
    std::uint8_t unused {};
    static constexpr auto fields = std::tuple { field("handId", &hand_end::handId),
        field("results", &hand_end::results), field("doraTiles", &hand_end::doraTiles),
        field("uraDoraTiles", &hand_end::uraDoraTiles), field("endType", &hand_end::endType),
        field("gameOver", &hand_end::gameOver), field("unused", &hand_end::unused) };
};

// Records 42, 52 to 54, 57, 58, 60 and 62 share this tile-and-player shape; only the tag tells
// them apart.
struct tile_discarded {
    STYX_RECORD(tile_discarded, 42)
    tile t {};
    std::int32_t playerId {};
    static constexpr auto fields
        = std::tuple { field("t", &tile_discarded::t), field("playerId", &tile_discarded::playerId) };
};

struct meld_suggestion {
    STYX_RECORD(meld_suggestion, 43)
    std::vector<wire_meld_offer> offers {};
    std::int64_t start {};
    std::int64_t end {};
    static constexpr auto fields = std::tuple { field("offers", &meld_suggestion::offers),
        field("start", &meld_suggestion::start), field("end", &meld_suggestion::end) };
};

struct rob_the_kong_suggestion {
    STYX_RECORD(rob_the_kong_suggestion, 44)
    std::vector<wire_meld_offer> offers {};
    std::int64_t start {};
    std::int64_t end {};
    static constexpr auto fields = std::tuple { field("offers", &rob_the_kong_suggestion::offers),
        field("start", &rob_the_kong_suggestion::start), field("end", &rob_the_kong_suggestion::end) };
};

struct replacement_meld_suggestion {
    STYX_RECORD(replacement_meld_suggestion, 45)
    std::vector<wire_meld_offer> offers {};
    std::int64_t start {};
    std::int64_t end {};
    static constexpr auto fields = std::tuple { field("offers", &replacement_meld_suggestion::offers),
        field("start", &replacement_meld_suggestion::start), field("end", &replacement_meld_suggestion::end) };
};

struct timeout_occurred {
    STYX_RECORD(timeout_occurred, 46)
    static constexpr auto fields = std::tuple<> {};
};

// A hand snapshot: snapshot_player entries, wall counters of 16 bits each, and a record_39 held
// directly.
struct game_data {
    STYX_RECORD(game_data, 47)
    std::int64_t handId {};
    std::vector<snapshot_player> players {};
    std::uint8_t gameState {};
    // A list of 32-bit ids rather than a single id, so it can hold any number of them, none
    // included.
    std::vector<std::int32_t> currentTurn {};
    std::int64_t start {};
    std::int64_t end {};
    std::int32_t snapshotValue {};
    std::int16_t liveTiles {};
    std::int16_t deadWallTiles {};
    std::int16_t deadWallPosition {};
    std::int16_t deadWallTilesDealt {};
    tile_vector doraTiles {};
    record_39 tableState {};
    std::uint8_t riichiSticks {};
    static constexpr auto fields = std::tuple { field("handId", &game_data::handId),
        field("players", &game_data::players), field("gameState", &game_data::gameState),
        field("currentTurn", &game_data::currentTurn), field("start", &game_data::start), field("end", &game_data::end),
        field("snapshotValue", &game_data::snapshotValue), field("liveTiles", &game_data::liveTiles),
        field("deadWallTiles", &game_data::deadWallTiles), field("deadWallPosition", &game_data::deadWallPosition),
        field("deadWallTilesDealt", &game_data::deadWallTilesDealt), field("doraTiles", &game_data::doraTiles),
        field("tableState", &game_data::tableState), field("riichiSticks", &game_data::riichiSticks) };
};

// Carries the tile list itself plus two flags; furiten (49) and active (50) each send one of those
// flags alone.
struct private_player_data {
    STYX_RECORD(private_player_data, 48)
    tile_vector tiles {};
    bool active {};
    bool furiten {};
    static constexpr auto fields = std::tuple { field("tiles", &private_player_data::tiles),
        field("active", &private_player_data::active), field("furiten", &private_player_data::furiten) };
};

// Same shape as active, one bool, told apart only by the tag.
struct furiten {
    STYX_RECORD(furiten, 49)
    bool flag {};
    static constexpr auto fields = std::tuple { field("flag", &furiten::flag) };
};

struct active {
    STYX_RECORD(active, 50)
    bool flag {};
    static constexpr auto fields = std::tuple { field("flag", &active::flag) };
};

struct are_you_ready {
    STYX_RECORD(are_you_ready, 51)
    std::int64_t start {};
    std::int64_t end {};
    static constexpr auto fields
        = std::tuple { field("start", &are_you_ready::start), field("end", &are_you_ready::end) };
};

struct someone_declared_chow {
    STYX_RECORD(someone_declared_chow, 52)
    tile t {};
    std::int32_t playerId {};
    static constexpr auto fields
        = std::tuple { field("t", &someone_declared_chow::t), field("playerId", &someone_declared_chow::playerId) };
};

struct someone_declared_pong {
    STYX_RECORD(someone_declared_pong, 53)
    tile t {};
    std::int32_t playerId {};
    static constexpr auto fields
        = std::tuple { field("t", &someone_declared_pong::t), field("playerId", &someone_declared_pong::playerId) };
};

struct someone_declared_kong {
    STYX_RECORD(someone_declared_kong, 54)
    tile t {};
    std::int32_t playerId {};
    static constexpr auto fields
        = std::tuple { field("t", &someone_declared_kong::t), field("playerId", &someone_declared_kong::playerId) };
};

struct mahjong_declared {
    STYX_RECORD(mahjong_declared, 55)
    std::int32_t playerId {};
    static constexpr auto fields = std::tuple { field("playerId", &mahjong_declared::playerId) };
};

// Carries a table id where its neighbours carry a player id.
struct kan_dora {
    STYX_RECORD(kan_dora, 56)
    std::int32_t tableId {};
    tile t {};
    static constexpr auto fields = std::tuple { field("tableId", &kan_dora::tableId), field("t", &kan_dora::t) };
};

struct chow {
    STYX_RECORD(chow, 57)
    tile t {};
    std::int32_t playerId {};
    static constexpr auto fields = std::tuple { field("t", &chow::t), field("playerId", &chow::playerId) };
};

struct pong {
    STYX_RECORD(pong, 58)
    tile t {};
    std::int32_t playerId {};
    static constexpr auto fields = std::tuple { field("t", &pong::t), field("playerId", &pong::playerId) };
};

// Differs from pong by the visibility byte between the tile and the player.
struct kong {
    STYX_RECORD(kong, 59)
    tile t {};
    std::uint8_t visibility {};
    std::int32_t playerId {};
    static constexpr auto fields = std::tuple { field("t", &kong::t), field("visibility", &kong::visibility),
        field("playerId", &kong::playerId) };
};

struct pong_to_kong {
    STYX_RECORD(pong_to_kong, 60)
    tile t {};
    std::int32_t playerId {};
    static constexpr auto fields
        = std::tuple { field("t", &pong_to_kong::t), field("playerId", &pong_to_kong::playerId) };
};

// Carries a 32-bit score beside the tile and the player, unlike the other tile-and-player records.
struct riichi {
    STYX_RECORD(riichi, 61)
    tile t {};
    std::int32_t playerId {};
    std::int32_t score {};
    static constexpr auto fields
        = std::tuple { field("t", &riichi::t), field("playerId", &riichi::playerId), field("score", &riichi::score) };
};

struct bonus {
    STYX_RECORD(bonus, 62)
    tile t {};
    std::int32_t playerId {};
    static constexpr auto fields = std::tuple { field("t", &bonus::t), field("playerId", &bonus::playerId) };
};

struct pass {
    STYX_RECORD(pass, 63)
    std::int32_t playerId {};
    bool autopass {};
    static constexpr auto fields
        = std::tuple { field("playerId", &pass::playerId), field("autopass", &pass::autopass) };
};

struct reactivate {
    STYX_RECORD(reactivate, 64)
    static constexpr auto fields = std::tuple<> {};
};

// Only the player id, while are_you_ready (51) carries two 64-bit values instead.
struct ready {
    STYX_RECORD(ready, 65)
    std::int32_t playerId {};
    static constexpr auto fields = std::tuple { field("playerId", &ready::playerId) };
};

struct probe_reply {
    STYX_RECORD(probe_reply, 66)
    static constexpr auto fields = std::tuple<> {};
};

// Holds just a tile, with no player id.
struct discard {
    STYX_RECORD(discard, 67)
    tile t {};
    static constexpr auto fields = std::tuple { field("t", &discard::t) };
};

struct mahjong {
    STYX_RECORD(mahjong, 68)
    static constexpr auto fields = std::tuple<> {};
};

// Like mahjong (68) before it and records 70 to 72 after it, this record has no fields, so its tag
// is the whole message.
struct ranking_list_request {
    STYX_RECORD(ranking_list_request, 69)
    static constexpr auto fields = std::tuple<> {};
};

struct leave_tournament_request {
    STYX_RECORD(leave_tournament_request, 70)
    static constexpr auto fields = std::tuple<> {};
};

struct prize_configuration_request {
    STYX_RECORD(prize_configuration_request, 71)
    static constexpr auto fields = std::tuple<> {};
};

struct extended_register_request {
    STYX_RECORD(extended_register_request, 72)
    static constexpr auto fields = std::tuple<> {};
};

struct end_of_tournament_round {
    STYX_RECORD(end_of_tournament_round, 73)
    // The byte as sent: logged and written back as it came; any value but 0 means the last round.
    std::uint8_t lastRound {};
    std::int32_t tableId {};
    // The same round_score_entry type as start_hand::roundScores.
    std::vector<round_score_entry> scores {};
    static constexpr auto fields = std::tuple { field("lastRound", &end_of_tournament_round::lastRound),
        field("tableId", &end_of_tournament_round::tableId), field("scores", &end_of_tournament_round::scores) };
};

struct tournament_ranking_list {
    STYX_RECORD(tournament_ranking_list, 74)
    std::vector<ranking_entry> entries {};
    static constexpr auto fields = std::tuple { field("entries", &tournament_ranking_list::entries) };
};

struct leave_tournament_response {
    STYX_RECORD(leave_tournament_response, 75)
    std::uint8_t status {};
    static constexpr auto fields = std::tuple { field("status", &leave_tournament_response::status) };
};

struct discarded_from_tournament {
    STYX_RECORD(discarded_from_tournament, 76)
    std::int32_t tournamentId {};
    std::uint8_t reason {};
    static constexpr auto fields = std::tuple { field("tournamentId", &discarded_from_tournament::tournamentId),
        field("reason", &discarded_from_tournament::reason) };
};

// A list of keyed_value_table, each with its own keyed_value items, so every item's value is one
// more tagged any_t.
struct prize_configuration {
    STYX_RECORD(prize_configuration, 77)
    std::vector<keyed_value_table> groups {};
    static constexpr auto fields = std::tuple { field("groups", &prize_configuration::groups) };
};

struct extended_register_response {
    STYX_RECORD(extended_register_response, 78)
    std::vector<std::uint8_t> requirements {};
    static constexpr auto fields = std::tuple { field("requirements", &extended_register_response::requirements) };
};

struct account_balance_request {
    STYX_RECORD(account_balance_request, 79)
    static constexpr auto fields = std::tuple<> {};
};

// One string, stored as read; nothing here checks its form.
struct client_uuid {
    STYX_RECORD(client_uuid, 80)
    std::string uuid {};
    static constexpr auto fields = std::tuple { field("uuid", &client_uuid::uuid) };
};

struct change_password_request {
    STYX_RECORD(change_password_request, 81)
    std::string password {};
    static constexpr auto fields = std::tuple { field("password", &change_password_request::password) };
};

// set_screenname_request and query_screenname_request hold the same single string and differ only
// by tag.
struct set_screenname_request {
    STYX_RECORD(set_screenname_request, 82)
    std::string screenName {};
    static constexpr auto fields = std::tuple { field("screenName", &set_screenname_request::screenName) };
};

struct query_screenname_request {
    STYX_RECORD(query_screenname_request, 83)
    std::string screenName {};
    static constexpr auto fields = std::tuple { field("screenName", &query_screenname_request::screenName) };
};

// A screen name with a 32-bit player id and 32-bit userFlags.
struct query_screenname_response {
    STYX_RECORD(query_screenname_response, 84)
    std::string screenName {};
    std::int32_t playerId {};
    std::int32_t userFlags {};
    static constexpr auto fields = std::tuple { field("screenName", &query_screenname_response::screenName),
        field("playerId", &query_screenname_response::playerId),
        field("userFlags", &query_screenname_response::userFlags) };
};

struct highscore_request {
    STYX_RECORD(highscore_request, 85)
    static constexpr auto fields = std::tuple<> {};
};

struct current_time_request {
    STYX_RECORD(current_time_request, 86)
    static constexpr auto fields = std::tuple<> {};
};

struct client_config_request {
    STYX_RECORD(client_config_request, 87)
    static constexpr auto fields = std::tuple<> {};
};

// sub_pages_request and web_page_request share page, partnerId and locale; web_page_request adds a
// subPage string before the locale.
struct sub_pages_request {
    STYX_RECORD(sub_pages_request, 88)
    std::uint8_t page {};
    std::int32_t partnerId {};
    std::string locale {};
    static constexpr auto fields = std::tuple { field("page", &sub_pages_request::page),
        field("partnerId", &sub_pages_request::partnerId), field("locale", &sub_pages_request::locale) };
};

struct web_page_request {
    STYX_RECORD(web_page_request, 89)
    std::uint8_t page {};
    std::int32_t partnerId {};
    std::string subPage {};
    std::string locale {};
    static constexpr auto fields
        = std::tuple { field("page", &web_page_request::page), field("partnerId", &web_page_request::partnerId),
              field("subPage", &web_page_request::subPage), field("locale", &web_page_request::locale) };
};

struct tournaments_lobby_subscribe_request {
    STYX_RECORD(tournaments_lobby_subscribe_request, 90)
    static constexpr auto fields = std::tuple<> {};
};

// excluded lists 32-bit ids, and maximum is one 32-bit count.
struct players_online_request {
    STYX_RECORD(players_online_request, 91)
    std::vector<std::int32_t> excluded {};
    std::int32_t maximum {};
    static constexpr auto fields = std::tuple { field("excluded", &players_online_request::excluded),
        field("maximum", &players_online_request::maximum) };
};

struct register_user_request {
    STYX_RECORD(register_user_request, 92)
    std::int32_t partnerId {};
    std::string affiliateCode {};
    std::string userName {};
    std::string password {};
    std::string email {};
    static constexpr auto fields = std::tuple { field("partnerId", &register_user_request::partnerId),
        field("affiliateCode", &register_user_request::affiliateCode),
        field("userName", &register_user_request::userName), field("password", &register_user_request::password),
        field("email", &register_user_request::email) };
};

// Adjacent to error_response (94), this record carries nothing.
struct ok_response {
    STYX_RECORD(ok_response, 93)
    static constexpr auto fields = std::tuple<> {};
};

// code is one byte, and the args list falls under the same non-empty rule as record_5::values.
struct error_response {
    STYX_RECORD(error_response, 94)
    std::uint8_t code {};
    std::vector<any_t> args {};
    static constexpr auto fields
        = std::tuple { field("code", &error_response::code), field("args", &error_response::args) };
};

struct account_balance {
    STYX_RECORD(account_balance, 95)
    std::int64_t balance {};
    std::int64_t reserved {};
    std::int64_t counter {};
    static constexpr auto fields = std::tuple { field("balance", &account_balance::balance),
        field("reserved", &account_balance::reserved), field("counter", &account_balance::counter) };
};

// A list of highscore_entry, a type that also has tag 21 of its own.
struct highscore_list {
    STYX_RECORD(highscore_list, 96)
    std::vector<highscore_entry> entries {};
    static constexpr auto fields = std::tuple { field("entries", &highscore_list::entries) };
};

struct new_player_registered {
    STYX_RECORD(new_player_registered, 97)
    // The byte as sent, written back as it came; any value but 0 means active.
    std::uint8_t active {};
    static constexpr auto fields = std::tuple { field("active", &new_player_registered::active) };
};

struct current_time {
    STYX_RECORD(current_time, 98)
    std::int64_t millis {};
    static constexpr auto fields = std::tuple { field("millis", &current_time::millis) };
};

struct client_config {
    STYX_RECORD(client_config, 99)
    std::string xmppServer {};
    std::string conferenceService {};
    std::string lobbyRoom {};
    std::string searchService {};
    static constexpr auto fields = std::tuple { field("xmppServer", &client_config::xmppServer),
        field("conferenceService", &client_config::conferenceService), field("lobbyRoom", &client_config::lobbyRoom),
        field("searchService", &client_config::searchService) };
};

struct record_100 {
    STYX_RECORD(record_100, 100)
    std::string first {};
    std::string second {};
    static constexpr auto fields
        = std::tuple { field("first", &record_100::first), field("second", &record_100::second) };
};

// pages is a vector of string pairs, so it keeps the order as read and keeps repeated keys.
struct sub_pages {
    STYX_RECORD(sub_pages, 101)
    std::uint8_t page {};
    std::vector<std::pair<std::string, std::string>> pages {};
    static constexpr auto fields = std::tuple { field("page", &sub_pages::page), field("pages", &sub_pages::pages) };
};

struct web_page {
    STYX_RECORD(web_page, 102)
    std::uint8_t page {};
    std::string url {};
    static constexpr auto fields = std::tuple { field("page", &web_page::page), field("url", &web_page::url) };
};

// A plain list of strings; an empty list is still a valid record.
struct lobby_paths {
    STYX_RECORD(lobby_paths, 103)
    std::vector<std::string> paths {};
    static constexpr auto fields = std::tuple { field("paths", &lobby_paths::paths) };
};

// A list of 32-bit ids, the same element type as players_online_request::excluded.
struct players_online {
    STYX_RECORD(players_online, 104)
    std::vector<std::int32_t> players {};
    static constexpr auto fields = std::tuple { field("players", &players_online::players) };
};

struct coming_events_request {
    STYX_RECORD(coming_events_request, 105)
    static constexpr auto fields = std::tuple<> {};
};

// Element of coming_events; it also has tag 106, so it can stand alone in an any_t.
struct coming_event {
    STYX_RECORD(coming_event, 106)
    std::uint8_t kind {};
    std::int64_t time {};
    static constexpr auto fields
        = std::tuple { field("kind", &coming_event::kind), field("time", &coming_event::time) };
};

// A list of coming_event held directly, not as any_t.
struct coming_events {
    STYX_RECORD(coming_events, 107)
    std::vector<coming_event> events {};
    static constexpr auto fields = std::tuple { field("events", &coming_events::events) };
};

// locale first, then a list of paths; localized_table_names, one tag up, holds the same locale
// with localized_name_entry items.
struct localized_table_names_request {
    STYX_RECORD(localized_table_names_request, 108)
    std::string locale {};
    std::vector<std::string> paths {};
    static constexpr auto fields = std::tuple { field("locale", &localized_table_names_request::locale),
        field("paths", &localized_table_names_request::paths) };
};

// A locale string and a list of localized_name_entry records held directly.
struct localized_table_names {
    STYX_RECORD(localized_table_names, 109)
    std::string locale {};
    std::vector<localized_name_entry> names {};
    static constexpr auto fields
        = std::tuple { field("locale", &localized_table_names::locale), field("names", &localized_table_names::names) };
};

struct lobby_summary_request {
    STYX_RECORD(lobby_summary_request, 110)
    static constexpr auto fields = std::tuple<> {};
};

// latestLogins is a list of 32-bit ids between two 32-bit counts.
struct lobby_summary {
    STYX_RECORD(lobby_summary, 111)
    std::int32_t playersOnline {};
    std::vector<std::int32_t> latestLogins {};
    std::int32_t tablesInPlay {};
    static constexpr auto fields = std::tuple { field("playersOnline", &lobby_summary::playersOnline),
        field("latestLogins", &lobby_summary::latestLogins), field("tablesInPlay", &lobby_summary::tablesInPlay) };
};

struct lobby_structure_request {
    STYX_RECORD(lobby_structure_request, 112)
    static constexpr auto fields = std::tuple<> {};
};

// Holds a vector of itself, which std::vector permits for an incomplete element type since C++17;
// lobby_structure at tag 114 has the same recursive shape.
struct record_113 {
    STYX_RECORD(record_113, 113)
    std::string name {};
    std::uint8_t flag {};
    std::vector<record_113> children {};
    static constexpr auto fields = std::tuple { field("name", &record_113::name), field("flag", &record_113::flag),
        field("children", &record_113::children) };
};

struct lobby_structure {
    STYX_RECORD(lobby_structure, 114)
    std::string name {};
    std::uint8_t flag {};
    // Children are lobby_structure values held directly, each with its own children list.
    std::vector<lobby_structure> children {};
    static constexpr auto fields = std::tuple { field("name", &lobby_structure::name),
        field("flag", &lobby_structure::flag), field("children", &lobby_structure::children) };
};

// Two strings, like record_100; only the tag differs.
struct record_115 {
    STYX_RECORD(record_115, 115)
    std::string first {};
    std::string second {};
    static constexpr auto fields
        = std::tuple { field("first", &record_115::first), field("second", &record_115::second) };
};

// A vector of pairs rather than a map, so order and repeated keys survive a read.
struct system_info_map {
    STYX_RECORD(system_info_map, 116)
    std::vector<std::pair<std::string, std::string>> entries {};
    static constexpr auto fields = std::tuple { field("entries", &system_info_map::entries) };
};

}
