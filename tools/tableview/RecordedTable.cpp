#include "RecordedTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace {

struct Fault {
    QString message;
};

const QStringList honourNames = { "Ea", "So", "We", "No", "Gr", "Re", "Wh" };

const std::pair<const char*, int> meldTypes[] = {
    { "chow", CHOW },
    { "pong", PONG },
    { "extendedKong", PONG_TO_KONG },
    { "kong", KONG },
    { "pair", PAIR },
};

int integer(const QJsonObject& o, const char* key, int fallback, int low, int high)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isDouble() || v.toDouble() != double(v.toInt()))
        throw Fault { QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key)) };
    const int n = v.toInt();
    if (n < low || n > high)
        throw Fault { QStringLiteral("\"%1\" %2 is outside %3..%4").arg(QLatin1String(key)).arg(n).arg(low).arg(high) };
    return n;
}

tile tileOf(const QJsonValue& v)
{
    if (v.isDouble()) {
        const int code = v.toInt();
        if (v.toDouble() != double(code) || code < 0 || code > tile::last)
            throw Fault { QStringLiteral("tile code %1 is outside 0..41").arg(v.toDouble()) };
        return tile(std::int8_t(code));
    }
    const auto t = tileFromName(v.toString());
    if (!t)
        throw Fault { QStringLiteral("unknown tile \"%1\"").arg(v.toString()) };
    return *t;
}

tile_vector tiles(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    tile_vector list;
    if (v.isString()) {
        for (const QString& name : v.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            list.push_back(tileOf(name));
    } else if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            list.push_back(tileOf(item));
    } else if (!v.isUndefined() && !v.isNull()) {
        throw Fault { QStringLiteral("\"%1\" is not a tile list").arg(QLatin1String(key)) };
    }
    return list;
}

meld_tuple meldOf(const QJsonValue& v)
{
    if (!v.isObject())
        throw Fault { QStringLiteral("a meld is not an object") };
    const QJsonObject o = v.toObject();
    meld_tuple m;
    const QString type = o.value(QLatin1String("type")).toString();
    const auto it = std::find_if(std::begin(meldTypes), std::end(meldTypes),
        [&](const auto& entry) { return type == QLatin1String(entry.first); });
    if (it == std::end(meldTypes))
        throw Fault { QStringLiteral("unknown meld type \"%1\"").arg(type) };
    m.type = meld(it->second);
    m.t = tileOf(o.value(QLatin1String("tile")));
    m.claimSlot = integer(o, "claimSlot", -1, -1, 7);
    m.claimedOffset = std::int8_t(integer(o, "claimedOffset", -1, -1, 2));
    m.visibility = integer(o, "visibility", 0, 0, 2);
    return m;
}

RecordedTable parse(const QJsonObject& root)
{
    RecordedTable table;
    table.info.ruleset = integer(root, "ruleset", 0, 0, 5);
    table.info.capacity.seats = integer(root, "seats", 4, 2, 4);
    table.bottomWind = integer(root, "bottomWind", 0, 0, 3);
    table.prevalentWind = integer(root, "prevalentWind", 0, 0, 3);

    const QJsonArray players = root.value(QLatin1String("players")).toArray();
    if (players.size() != 4)
        throw Fault { QStringLiteral("\"players\" must list four seats") };
    for (int seat = 0; seat < 4; ++seat) {
        const QJsonValue entry = players.at(seat);
        if (entry.isNull())
            continue;
        if (!entry.isObject())
            throw Fault { QStringLiteral("seat %1 is neither a player nor null").arg(seat) };
        const QJsonObject o = entry.toObject();
        PlayerData player(seat + 1, QStringLiteral("Player %1").arg(seat + 1));
        player.setWind((table.bottomWind + seat) % 4);
        player.setSeated(true);
        const tile_vector hand = tiles(o, "tiles");
        player.setTiles(hand);
        player.setTileCount(integer(o, "count", int(hand.size()), 0, 14));
        if (!hand.empty() && player.tileCount() != int(hand.size()))
            throw Fault { QStringLiteral("seat %1 gives both tiles and another count").arg(seat) };
        if (seat == 0) {
            table.drawn = tiles(o, "drawn");
            for (const tile t : table.drawn) {
                if (std::count(table.drawn.begin(), table.drawn.end(), t) > std::count(hand.begin(), hand.end(), t))
                    throw Fault { QStringLiteral("a drawn tile is not in the hand") };
            }
        }
        const tile_vector discards = tiles(o, "discards");
        player.setDiscards(discards, integer(o, "riichiIndex", -1, -1, int(discards.size()) - 1));
        meld_tuple_vector melds;
        for (const QJsonValue& m : o.value(QLatin1String("melds")).toArray())
            melds.push_back(meldOf(m));
        player.setMelds(melds);
        player.setBonusTiles(tiles(o, "bonus"));
        table.sticks[std::size_t(seat)] = integer(o, "sticks", 0, 0, 10);
        table.players[std::size_t(seat)] = player;
    }
    if (table.playerCount() != table.info.capacity.seats)
        throw Fault {
            QStringLiteral("%1 players at a table of %2 seats").arg(table.playerCount()).arg(table.info.capacity.seats)
        };

    const QJsonObject wall = root.value(QLatin1String("wall")).toObject();
    table.wall.liveTiles = integer(wall, "live", 0, 0, 144);
    table.wall.deadWallTiles = integer(wall, "dead", 0, 0, 14);
    table.wall.deadWallPosition = integer(wall, "deadPos", 0, 0, 71);
    table.wall.deadWallTilesDealt = integer(wall, "dealt", 0, 0, 14);
    table.wall.doraTiles = tiles(wall, "indicators");
    return table;
}

}

int RecordedTable::playerCount() const
{
    return int(std::count_if(players.begin(), players.end(), [](const auto& p) { return p.has_value(); }));
}

std::optional<tile> tileFromName(const QString& name)
{
    const int honour = int(honourNames.indexOf(name));
    if (honour >= 0)
        return tile(std::int8_t(27 + honour));
    if (name.size() != 2 || !name.at(1).isDigit())
        return std::nullopt;
    const int n = name.at(1).digitValue();
    const QChar suit = name.at(0);
    if (n >= 1 && n <= 9) {
        if (suit == QLatin1Char('b'))
            return tile(std::int8_t(n - 1));
        if (suit == QLatin1Char('c'))
            return tile(std::int8_t(9 + n - 1));
        if (suit == QLatin1Char('o'))
            return tile(std::int8_t(18 + n - 1));
    }
    if (n >= 1 && n <= 4) {
        if (suit == QLatin1Char('f'))
            return tile(std::int8_t(34 + n - 1));
        if (suit == QLatin1Char('s'))
            return tile(std::int8_t(38 + n - 1));
    }
    return std::nullopt;
}

std::optional<RecordedTable> parseRecordedTable(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    try {
        return parse(document.object());
    } catch (const Fault& fault) {
        if (error)
            *error = fault.message;
        return std::nullopt;
    }
}

std::optional<RecordedTable> readRecordedTable(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    const auto table = parseRecordedTable(file.read(1 << 20), error);
    if (!table && error)
        *error = path + QStringLiteral(": ") + *error;
    return table;
}
