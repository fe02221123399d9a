#pragma once

// A table as recorded in a small JSON file, for the table viewer and the whole-table tests:
//
//   {
//     "ruleset": 3, "seats": 4,            table info (TableInfo::ruleset, capacity seats)
//     "bottomWind": 0, "prevalentWind": 1,
//     "players": [ four entries by seat orientation (bottom, right, top, left); null for an
//                  empty seat:
//       { "tiles": "b1 b2 ...",            the concealed tiles (the bottom seat) or
//         "count": 13,                     their number (the other seats)
//         "drawn": "o5",                   bottom seat: tiles set apart as newly drawn
//         "discards": "Ea c3 ...", "riichiIndex": 4,
//         "melds": [ { "type": "pong", "tile": "Re", "claimSlot": 1,
//                      "claimedOffset": -1, "visibility": 0 } ],
//         "bonus": "f1 s3", "sticks": 1 } ],
//     "wall": { "live": 70, "dead": 14, "deadPos": 4, "dealt": 0, "indicators": "b4 o7" }
//   }
//
// Tiles are written "b1"-"b9" (bamboo), "c1"-"c9" (characters), "o1"-"o9" (circles), "Ea",
// "So", "We", "No", "Gr", "Re", "Wh", "f1"-"f4" (flowers), "s1"-"s4" (seasons), in a string
// separated by blanks or as an array of those names or codes. A player's wind follows from
// the bottom wind and the seat.

#include "domain/TableInfo.h"
#include "domain/Tile.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The wall as the model counts it.
struct RecordedWall {
    qint32 deadWallPosition = 0;
    tile_vector doraTiles;
    qint32 liveTiles = 0;
    qint32 deadWallTiles = 0;
    qint32 deadWallTilesDealt = 0;
};

struct RecordedTable {
    TableInfo info;
    int bottomWind = 0;
    int prevalentWind = 0;
    // By seat orientation; an empty seat has no value.
    std::array<std::optional<PlayerData>, 4> players;
    // Newly drawn tiles of the bottom seat (each is also one of its tiles).
    tile_vector drawn;
    std::array<int, 4> sticks {};
    RecordedWall wall;

    int playerCount() const;
};

// Parses a recorded table; nothing and a message naming the first fault for a file that is not
// one.
std::optional<RecordedTable> parseRecordedTable(const QByteArray& json, QString* error = nullptr);
std::optional<RecordedTable> readRecordedTable(const QString& path, QString* error = nullptr);

// One tile name of the notation above; nothing for an unknown name.
std::optional<tile> tileFromName(const QString& name);
