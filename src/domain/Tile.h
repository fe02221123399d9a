/*
 * Declares the one-byte tile value, the wind, orientation and meld enums, the meld records, the
 * tile-printing helpers and PlayerData, one player's record at a table. A tile compares and sorts
 * by its code alone, so sorted hands group bamboo, character, circle, winds, dragons, flowers and
 * seasons in that order, with concealed tiles first. The name and print functions are defined in
 * Tile.cpp and index their name tables by these enum values.
 */
#pragma once

#include <QDebug>
#include <QString>

#include <compare>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One tile by its code: 0-8 bamboo, 9-17 character, 18-26 circle, 27-30 winds,
// 31-33 dragons, 34-37 flowers, 38-41 seasons; -1 is a concealed tile.
struct tile {
    // Concealed is also the value a default tile starts with.
    static constexpr int concealed = -1;
    static constexpr int last = 41;

    std::int8_t code = concealed;

    constexpr tile() = default;
    // This implicit conversion checks nothing, unlike fromServer, so any int8_t becomes a tile.
    constexpr tile(std::int8_t c)
        : code(c)
    {
    }

    // A code sent by the server; anything outside -1..41 raises server_error.
    static tile fromServer(int code);
    // Accepts the concealed -1 as well as the 42 real codes 0-41.
    static constexpr bool isValidCode(int code) { return code >= concealed && code <= last; }

    int kind() const;
    int number() const;
    QString text() const;
    std::string toString() const;
    static void debugName(std::ostream& os, tile t);

    friend constexpr bool operator==(tile a, tile b) { return a.code == b.code; }
    // Ordering by code puts concealed -1 before every real tile; setTiles relies on this when it
    // sorts.
    friend constexpr auto operator<=>(tile a, tile b) { return a.code <=> b.code; }
};
// Stops the build if a member is ever added, keeping each tile one byte in a tile_vector.
static_assert(sizeof(tile) == 1);

using tile_vector = std::vector<tile>;

// The values 0-3 index windText, prevalentWindText and windName.
enum wind : int { EAST = 0, SOUTH = 1, WEST = 2, NORTH = 3 };
enum orientation : int { BOTTOM = 0, RIGHT = 1, TOP = 2, LEFT = 3 };

// Meld types are bit values.
enum meld : std::int32_t {
    // Each type is a single bit, and meldTypeName names only single bits.
    CHOW = 1,
    PONG = 2,
    PONG_TO_KONG = 4,
    KONG = 8,
    MAHJONG = 16,
    PAIR = 32,
    BONUS = 64,
    RIICHI = 128,
};

namespace game_protocol::meld_visibility {
enum enum_t : std::int32_t { EXPOSED = 0, EXTENDED = 1, CONCEALED = 2 };
}

struct meld_tuple {
    meld type = CHOW;
    // A plain number compared against meld_visibility; meldToString prints it after "concealed:".
    std::int32_t visibility = 0;
    tile t;
    std::int32_t claimSlot = -1;
    std::int8_t claimedOffset = -1;

    friend bool operator==(const meld_tuple&, const meld_tuple&) = default;
};
using meld_tuple_vector = std::vector<meld_tuple>;

struct meld_offer {
    meld type = CHOW;
    tile t;

    friend bool operator==(const meld_offer&, const meld_offer&) = default;
};
using meld_offer_vector = std::vector<meld_offer>;

tile_vector pongTiles(tile t);
tile_vector kongTiles(tile t);
tile_vector chowTiles(tile t);

QString windText(int w);
QString prevalentWindText(int w);
std::string windName(int w);
std::string orientationName(int o);
std::string meldTypeName(int type);
std::string webPageRequestName(int page);

std::string meldToString(const meld_tuple& m);
void printTiles(std::ostream& os, const tile_vector& tiles);
void printTileList(std::ostream& os, const tile_vector& tiles);
void printMelds(std::ostream& os, const meld_tuple_vector& melds);
void printMeldOffer(std::ostream& os, const meld_offer& offer);

class PlayerData;
void printPlayerData(std::ostream& os, const PlayerData& p);

// The bracketed list form, "[A,B,]", for one log item.
struct tile_list_text {
    // This holds a reference to the vector, so it must not outlive that vector; build it inside
    // the log expression that uses it.
    const tile_vector& tiles;
};

QDebug debugStream(QDebug d, const std::string& s);
QDebug debugStream(QDebug d, const meld_tuple_vector& melds);
QDebug debugStream(QDebug d, const tile_vector& tiles);
QDebug debugStream(QDebug d, int v);
QDebug debugStream(QDebug d, char v);
QDebug debugStream(QDebug d, tile_list_text list);

QDebug operator<<(QDebug d, tile t);
QDebug operator<<(QDebug d, const meld_tuple& m);
QDebug operator<<(QDebug d, const meld_offer& o);

// One player at a table as the client knows it.
class PlayerData {
public:
    PlayerData() = default;
    PlayerData(qint32 id, const QString& name);

    qint32 id() const { return m_id; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    qint32 tileCount() const { return m_tileCount; }
    int wind() const { return m_wind; }
    const meld_tuple_vector& melds() const { return m_melds; }
    const tile_vector& bonusTiles() const { return m_bonusTiles; }
    const tile_vector& discards() const { return m_discards; }
    const tile_vector& tiles() const { return m_tiles; }
    const tile_vector& drawnTiles() const { return m_drawnTiles; }
    qint32 riichiDiscardIndex() const { return m_riichiDiscardIndex; }
    qint32 score() const { return m_score; }
    qint32 roundScore() const { return m_roundScore; }
    bool isReady() const { return m_ready; }
    bool isActive() const { return m_active; }
    bool isFuriten() const { return m_furiten; }
    bool isSeated() const { return m_seated; }

    void setWind(int w) { m_wind = w; }
    void setTileCount(qint32 n) { m_tileCount = n; }
    void setScore(qint32 s) { m_score = s; }
    void setRoundScore(qint32 s) { m_roundScore = s; }
    void setReady(bool r) { m_ready = r; }
    void setActive(bool a) { m_active = a; }
    void setFuriten(bool f) { m_furiten = f; }
    void setSeated(bool s) { m_seated = s; }
    void setBonusTiles(const tile_vector& tiles) { m_bonusTiles = tiles; }

    void setMelds(const meld_tuple_vector& melds);
    void setDiscards(const tile_vector& discards, int riichiDiscardIndex);
    void setTiles(const tile_vector& tiles);
    void addTiles(const tile_vector& tiles);
    void addDiscard(tile t, bool riichi);
    void addMeld(const meld_tuple& m);
    // The discard a claim takes away; an empty pond raises server_error.
    tile takeLastDiscard();
    void resetForHand();

    // Compares every field, including the drawn tiles and the flags.
    friend bool operator==(const PlayerData&, const PlayerData&) = default;

private:
    qint32 m_id = 0;
    qint32 m_tileCount = 0;
    int m_wind = 0;
    QString m_name;
    meld_tuple_vector m_melds;
    tile_vector m_bonusTiles;
    tile_vector m_discards;
    tile_vector m_tiles;
    // The tiles that the last addTiles call added. It is cleared by setMelds, addMeld, addDiscard
    // and resetForHand.
    tile_vector m_drawnTiles;
    // Holds -1 while no riichi discard has been made; otherwise it is the index of that discard in
    // m_discards.
    qint32 m_riichiDiscardIndex = -1;
    qint32 m_score = 0;
    qint32 m_roundScore = 0;
    bool m_ready = false;
    // This starts true and is not cleared by resetForHand.
    bool m_active = true;
    bool m_furiten = false;
    bool m_seated = false;
};

QDebug operator<<(QDebug d, const PlayerData& p);
