#pragma once

// Client records of a hand, built from the game packets of one table.

#include "domain/ServerTypes.h"
#include "domain/Tile.h"

#include <QDebug>

#include <array>
#include <map>
#include <vector>

// The player ids by seat wind: [0] east, [1] south, [2] west, [3] north.
struct Seating {
    std::array<qint32, 4> playerIds {};

    qint32 operator[](int wind) const { return playerIds.at(std::size_t(wind)); }
    qint32& operator[](int wind) { return playerIds.at(std::size_t(wind)); }

    friend bool operator==(const Seating&, const Seating&) = default;
};

struct TableState {
    // The player the side bar lists first and counts East from.
    qint32 headPlayerId = 0;
    qint32 prevalentWind = EAST;
    // Not interpreted by the client.
    qint32 secondValue = 0;
    // Who made the last discard, -1 for none; always -1 at the start of a hand.
    qint32 lastDiscarderId = -1;
    // Sticks left on the table from earlier hands.
    qint32 riichiSticks = 0;
    // Counter sticks.
    qint32 repeatCounter = 0;

    friend bool operator==(const TableState&, const TableState&) = default;
};

struct WallState {
    qint32 deadWallPosition = 0;
    tile_vector doraTiles;
    // The three counters are 0 at the start of a hand.
    qint32 liveTiles = 0;
    qint32 deadWallTiles = 0;
    qint32 deadWallTilesDealt = 0;

    friend bool operator==(const WallState&, const WallState&) = default;
};

// The own player's hidden data.
struct PrivatePlayerData {
    tile_vector tiles;
    bool active = false;
    bool furiten = false;

    friend bool operator==(const PrivatePlayerData&, const PrivatePlayerData&) = default;
};

struct EndHand {
    bool gameOver = false;
    // 1-3 a hand won with a declared mahjong, 4-9 washouts.
    int endType = 0;
    // By player id; a later result for the same player replaces an earlier one.
    std::map<qint32, HandScore> scores;
    tile_vector doraTiles;
    tile_vector uraDoraTiles;

    friend bool operator==(const EndHand&, const EndHand&) = default;
};

struct MonetaryRoundScore {
    qint32 playerId = 0;
    int mahjongPoints = 0;
    qint64 roundBalance = 0; // cents

    friend bool operator==(const MonetaryRoundScore&, const MonetaryRoundScore&) = default;
};
using MonetaryRoundScores = std::vector<MonetaryRoundScore>;

QDebug operator<<(QDebug d, const Seating& s);
QDebug operator<<(QDebug d, const TableState& s);
QDebug operator<<(QDebug d, const WallState& s);
QDebug operator<<(QDebug d, const PrivatePlayerData& p);
QDebug operator<<(QDebug d, const HandScore& s);
QDebug operator<<(QDebug d, const EndHand& e);
QDebug operator<<(QDebug d, const TimeSpan& span);
