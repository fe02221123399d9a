/*
 * Turns tile codes into kinds, numbers, translated display names and English debug names, and
 * builds the tile lists of pongs, kongs and chows. Debug output follows one path: operator<< or
 * debugStream hands a writer to streamed, which runs the std::ostream printers (debugName,
 * printTiles, printMelds and the others) into a string, and debugStream(string) then passes that
 * string to QDebug. PlayerData keeps one player's hand. Every change to its melds or discards ends
 * the run of just-drawn tiles, while addTiles starts a new one.
 */
#include "domain/Tile.h"

#include "base/Errors.h"

#include <QCoreApplication>

#include <algorithm>
#include <sstream>

namespace {

// Wind is 4 and Dragon is 3 even though wind codes come before dragon codes. The values matter for
// another reason: kindDebugNames and the suit names in text() are indexed by kind(), and only
// Bamboo 0, Character 1 and Circle 2 reach those lookups.
enum Kind { Bamboo = 0, Character = 1, Circle = 2, Dragon = 3, Wind = 4, Flower = 5, Season = 6 };

// Uses the same "Mahjong" context as the QT_TRANSLATE_NOOP marks below, so the marked strings are
// found when they are translated.
QString tr(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("Mahjong", text, comment);
}

// kindDebugNames is indexed by kind(). The wind, dragon, season and flower arrays are indexed by
// number() - 1, except in windName, which takes a wind index 0-3 directly.
const char* const kindDebugNames[] = { "BAMBOO", "CHARACTER", "CIRCLE", "DRAGON", "WIND", "FLOWER", "SEASON" };
const char* const windDebugNames[] = { "EAST", "SOUTH", "WEST", "NORTH" };
const char* const dragonDebugNames[] = { "GREEN", "RED", "WHITE" };
const char* const seasonDebugNames[] = { "SPRING", "SUMMER", "AUTUMN", "WINTER" };
const char* const flowerDebugNames[] = { "PLUM BLOSSOM", "ORCHID", "CHRYSANTHEMUM", "BAMBOO" };

// Runs an ostream writer into a string, which lets the ostream printers feed QDebug and
// std::string callers alike.
std::string streamed(const auto& write)
{
    std::ostringstream os;
    write(os);
    return os.str();
}

}

tile tile::fromServer(int code)
{
    if (!isValidCode(code))
        throw server_error("illegal tile code " + std::to_string(code));
    // The cast cannot truncate, because a valid code lies in -1..41.
    return tile(static_cast<std::int8_t>(code));
}

int tile::kind() const
{
    // Concealed -1 and any code above 41 give -1, which falls to the default branch in number(),
    // text() and debugName().
    if (code < 0 || code > last)
        return -1;
    // The upper bounds are tested in ascending order. For example, code 20 passes 8 and 17 and
    // stops at 26, so it is Circle.
    if (code <= 8)
        return Bamboo;
    if (code <= 17)
        return Character;
    if (code <= 26)
        return Circle;
    if (code <= 30)
        return Wind;
    if (code <= 33)
        return Dragon;
    if (code <= 37)
        return Flower;
    return Season;
}

// Each case subtracts one less than the first code of its kind, so every kind counts from 1. For
// example, Character 9 - 8 = 1, and code 20 - 17 = 3 is Circle 3. Winds 27-30 become 1-4, East to
// North.
int tile::number() const
{
    switch (kind()) {
    case Bamboo:
        return code + 1;
    case Character:
        return code - 8;
    case Circle:
        return code - 17;
    case Wind:
        return code - 26;
    case Dragon:
        return code - 30;
    case Flower:
        return code - 33;
    case Season:
        return code - 37;
    default:
        return -1;
    }
}

QString tile::text() const
{
    // This check is needed because kind() of -1 would land in the default branch and return an
    // empty string.
    if (code == concealed)
        return QCoreApplication::translate("Mahjong", "Concealed");
    const int n = number();
    switch (kind()) {
    case Dragon: {
        static const char* const names[] = { QT_TRANSLATE_NOOP("Mahjong", "Green Dragon"),
            QT_TRANSLATE_NOOP("Mahjong", "Red Dragon"), QT_TRANSLATE_NOOP("Mahjong", "White Dragon") };
        // Here n is 1-3, so n - 1 stays inside the three names; code 32 gives n = 2, Red Dragon.
        return tr(names[n - 1]);
    }
    case Wind: {
        static const char* const names[]
            = { QT_TRANSLATE_NOOP("Mahjong", "East Wind"), QT_TRANSLATE_NOOP("Mahjong", "South Wind"),
                  QT_TRANSLATE_NOOP("Mahjong", "West Wind"), QT_TRANSLATE_NOOP("Mahjong", "North Wind") };
        return tr(names[n - 1]);
    }
    case Season: {
        static const char* const names[]
            = { QT_TRANSLATE_NOOP("Mahjong", "Spring"), QT_TRANSLATE_NOOP("Mahjong", "Summer"),
                  QT_TRANSLATE_NOOP("Mahjong", "Autumn"), QT_TRANSLATE_NOOP("Mahjong", "Winter") };
        // %L2 formats the number by the locale. Code 40 gives n = 3, "Autumn 3".
        return QCoreApplication::translate("Mahjong", "%1 %L2", "Season and number, e.g. Winter 2")
            .arg(tr(names[n - 1]))
            .arg(n);
    }
    case Flower: {
        static const char* const names[] = { QT_TRANSLATE_NOOP("Mahjong", "Plum blossom"),
            QT_TRANSLATE_NOOP("Mahjong", "Orchid"), QT_TRANSLATE_NOOP("Mahjong", "Chrysanthemum"), nullptr };
        // The fourth flower shares its English name with the suit but not its translation.
        const QString name = n == 4 ? QCoreApplication::translate("Mahjong", "Bamboo", "flower") : tr(names[n - 1]);
        return QCoreApplication::translate("Mahjong", "%1 %L2", "Flower and number, e.g. Orchid 3").arg(name).arg(n);
    }
    case Bamboo:
    case Character:
    case Circle: {
        static const char* const names[] = { QT_TRANSLATE_NOOP("Mahjong", "Bamboo"),
            QT_TRANSLATE_NOOP("Mahjong", "Character"), QT_TRANSLATE_NOOP("Mahjong", "Circle") };
        // Indexed by kind(), since the three suits are 0-2. Code 5 gives "Bamboo 6".
        return QCoreApplication::translate("Mahjong", "%1 %L2", "Suit and number, e.g. Bamboo 7")
            .arg(tr(names[kind()]))
            .arg(n);
    }
    default:
        // Codes outside the data model have no name to show.
        return QString();
    }
}

// Writes untranslated English names. Code 29 gives number 3, "WEST WIND"; code 5 gives "BAMBOO 6";
// an out-of-range code such as 50 gives "UNKNOWN TILE 50".
void tile::debugName(std::ostream& os, tile t)
{
    if (t.code == concealed) {
        os << "CONCEALED";
        return;
    }
    const int n = t.number();
    switch (t.kind()) {
    case Wind:
        os << windDebugNames[n - 1] << " WIND";
        break;
    case Dragon:
        os << dragonDebugNames[n - 1] << " DRAGON";
        break;
    case Season:
        os << seasonDebugNames[n - 1];
        break;
    case Flower:
        os << flowerDebugNames[n - 1];
        break;
    case Bamboo:
    case Character:
    case Circle:
        os << kindDebugNames[t.kind()] << ' ' << n;
        break;
    default:
        // int() makes the code print as a number, because an int8_t would otherwise be written as
        // a character.
        os << "UNKNOWN TILE " << int(t.code);
        break;
    }
}

std::string tile::toString() const
{
    return streamed([this](std::ostream& os) { debugName(os, *this); });
}

tile_vector pongTiles(tile t)
{
    return tile_vector(3, t);
}

tile_vector kongTiles(tile t)
{
    return tile_vector(4, t);
}

// Takes the next two codes. Code 4, Bamboo 5, gives codes 4, 5 and 6, which are Bamboo 5, 6 and 7.
tile_vector chowTiles(tile t)
{
    return { t, tile(static_cast<std::int8_t>(t.code + 1)), tile(static_cast<std::int8_t>(t.code + 2)) };
}

QString windText(int w)
{
    static const char* const names[] = { QT_TRANSLATE_NOOP("Mahjong", "East"), QT_TRANSLATE_NOOP("Mahjong", "South"),
        QT_TRANSLATE_NOOP("Mahjong", "West"), QT_TRANSLATE_NOOP("Mahjong", "North") };
    // Takes a wind index 0-3, not number(); any other value gives an empty string.
    if (w < 0 || w > 3)
        return QString();
    return tr(names[w]);
}

QString prevalentWindText(int w)
{
    static const char* const names[] = { QT_TRANSLATE_NOOP("Mahjong", "Prevalent wind: East"),
        QT_TRANSLATE_NOOP("Mahjong", "Prevalent wind: South"), QT_TRANSLATE_NOOP("Mahjong", "Prevalent wind: West"),
        QT_TRANSLATE_NOOP("Mahjong", "Prevalent wind: North") };
    if (w < 0 || w > 3)
        return QString();
    return tr(names[w]);
}

std::string windName(int w)
{
    if (w < 0 || w > 3)
        return "<undefined>";
    return windDebugNames[w];
}

std::string orientationName(int o)
{
    static const char* const names[] = { "BOTTOM", "RIGHT", "TOP", "LEFT" };
    if (o < 0 || o > 3)
        return "<undefined>";
    return names[o];
}

std::string meldTypeName(int type)
{
    // Only single bit values match, so a combination such as 3 (CHOW|PONG) prints "UNKNOWN".
    switch (type) {
    case CHOW:
        return "CHOW";
    case PONG:
        return "PONG";
    case PONG_TO_KONG:
        return "PONG TO KONG";
    case KONG:
        return "KONG";
    case MAHJONG:
        return "MAHJONG";
    case PAIR:
        return "PAIR";
    case BONUS:
        return "BONUS";
    case RIICHI:
        return "RIICHI";
    default:
        return "UNKNOWN";
    }
}

std::string webPageRequestName(int page)
{
    static const char* const names[] = { "POST_REGISTRATION", "ACCOUNT", "FULL_REGISTRATION", "INTERNAL_WELCOME",
        "INTERNAL_HOWTO", "SUPPORT", "HELP", "RULES_CLASSIC", "RULES_INTERNATIONAL", "RULES_RIICHI", "TERMS",
        "RESET_PASSWORD", "ADVERTISEMENT_LOBBY_SIDE", "ADVERTISEMENT_OVERLAY" };
    // Only values 0-13 have a name; anything else prints "<undefined>".
    if (page < 0 || page > 13)
        return "<undefined>";
    return names[page];
}

std::string meldToString(const meld_tuple& m)
{
    // A red dragon pong gives "Meld<PONG RED DRAGON concealed:0>"; the visibility is printed as
    // its number.
    return streamed([&](std::ostream& os) {
        os << "Meld<" << meldTypeName(m.type) << ' ';
        tile::debugName(os, m.t);
        os << " concealed:" << m.visibility << '>';
    });
}

void printTiles(std::ostream& os, const tile_vector& tiles)
{
    // Puts commas only between tiles and adds no brackets, for example "BAMBOO 1,BAMBOO 2". An
    // empty list prints nothing.
    bool first = true;
    for (tile t : tiles) {
        if (!first)
            os << ',';
        first = false;
        tile::debugName(os, t);
    }
}

void printTileList(std::ostream& os, const tile_vector& tiles)
{
    os << '[';
    // Writes a comma after every tile, including the last, so two tiles give "[A,B,]" and an empty
    // list gives "[]".
    for (tile t : tiles) {
        tile::debugName(os, t);
        os << ',';
    }
    os << ']';
}

void printMelds(std::ostream& os, const meld_tuple_vector& melds)
{
    os << "Melds<";
    bool first = true;
    for (const auto& m : melds) {
        if (!first)
            os << ',';
        first = false;
        os << meldToString(m);
    }
    os << '>';
}

void printMeldOffer(std::ostream& os, const meld_offer& offer)
{
    os << "MeldOffer<" << meldTypeName(offer.type) << ',';
    tile::debugName(os, offer.t);
    os << '>';
}

void printPlayerData(std::ostream& os, const PlayerData& p)
{
    // A wind outside 0-3 prints "<undefined>".
    os << "PlayerData { id:" << p.id() << " name:\"" << p.name().toStdString() << "\" wind:" << windName(p.wind())
       << " }";
}

QDebug debugStream(QDebug d, const std::string& s)
{
    // Passing a const char* makes QDebug print the text without quotes. Every other overload
    // funnels into this one, so they all print the same way.
    d << s.c_str();
    return d;
}

QDebug debugStream(QDebug d, const meld_tuple_vector& melds)
{
    return debugStream(d, streamed([&](std::ostream& os) { printMelds(os, melds); }));
}

QDebug debugStream(QDebug d, const tile_vector& tiles)
{
    return debugStream(d, streamed([&](std::ostream& os) { printTiles(os, tiles); }));
}

QDebug debugStream(QDebug d, int v)
{
    return debugStream(d, std::to_string(v));
}

QDebug debugStream(QDebug d, char v)
{
    // A one-character string prints as a character rather than as its number.
    return debugStream(d, std::string(1, v));
}

QDebug debugStream(QDebug d, tile_list_text list)
{
    return debugStream(d, streamed([&](std::ostream& os) { printTileList(os, list.tiles); }));
}

QDebug operator<<(QDebug d, tile t)
{
    return debugStream(d, t.toString());
}

QDebug operator<<(QDebug d, const meld_tuple& m)
{
    return debugStream(d, meldToString(m));
}

QDebug operator<<(QDebug d, const meld_offer& o)
{
    return debugStream(d, streamed([&](std::ostream& os) { printMeldOffer(os, o); }));
}

QDebug operator<<(QDebug d, const PlayerData& p)
{
    return debugStream(d, streamed([&](std::ostream& os) { printPlayerData(os, p); }));
}

PlayerData::PlayerData(qint32 id, const QString& name)
    : m_id(id)
    , m_name(name)
{
}

void PlayerData::setMelds(const meld_tuple_vector& melds)
{
    m_melds = melds;
    // A whole new set of melds ends the drawn-tile run, in the same way addMeld and addDiscard do.
    m_drawnTiles.clear();
}

void PlayerData::setDiscards(const tile_vector& discards, int riichiDiscardIndex)
{
    // Unlike addDiscard, this keeps the drawn tiles. The riichi index is taken as given, with -1
    // meaning none.
    m_discards = discards;
    m_riichiDiscardIndex = riichiDiscardIndex;
}

void PlayerData::setTiles(const tile_vector& tiles)
{
    m_tiles = tiles;
    // Sorts by code, so the hand lines up suit by suit, and concealed -1 tiles come first. For
    // example, codes {20,3,31} become {3,20,31}. The drawn tiles are left alone.
    std::sort(m_tiles.begin(), m_tiles.end());
}

void PlayerData::addTiles(const tile_vector& tiles)
{
    m_tiles.insert(m_tiles.end(), tiles.begin(), tiles.end());
    std::sort(m_tiles.begin(), m_tiles.end());
    // The drawn run is replaced by exactly these tiles, in the order given and unsorted, rather
    // than added to.
    m_drawnTiles = tiles;
}

void PlayerData::addDiscard(tile t, bool riichi)
{
    // The tile's future index is the size before the push. With 5 discards already, the riichi
    // tile gets index 5.
    if (riichi)
        m_riichiDiscardIndex = static_cast<qint32>(m_discards.size());
    m_discards.push_back(t);
    m_drawnTiles.clear();
}

void PlayerData::addMeld(const meld_tuple& m)
{
    m_melds.push_back(m);
    m_drawnTiles.clear();
}

tile PlayerData::takeLastDiscard()
{
    // A claim on an empty pond throws instead of reading past the end.
    if (m_discards.empty())
        throw server_error("claim of a discard from player " + std::to_string(m_id) + " who has none");
    const tile t = m_discards.back();
    m_discards.pop_back();
    return t;
}

void PlayerData::resetForHand()
{
    // Only per-hand state is cleared. The id, name, wind, scores and the active, furiten and
    // seated flags carry over into the next hand.
    m_tileCount = 0;
    m_riichiDiscardIndex = -1;
    m_tiles.clear();
    m_melds.clear();
    m_bonusTiles.clear();
    m_discards.clear();
    m_drawnTiles.clear();
    m_ready = false;
}
