#pragma once

// The small records a table is fed with by hand, for the tests of the game window, the game
// controller and the table router, and for the game window's benchmark.

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "domain/Tile.h"

#include <initializer_list>

namespace mjtest {

// The table and the own player of a window fed by hand.
constexpr qint32 FixtureTableId = 7;
constexpr qint32 FixtureOwnId = 10;

TableInfo tableOf(int ruleset = 3, int gameType = 2);
PlayerData playerOf(qint32 id, int wind, bool ready = false, qint32 count = 13);
tile_vector tiles(std::initializer_list<int> codes);
WallState wallOf(int live, int dead);
TableState tableStateOf(qint32 head);

// From now to ten seconds on: a time to act that does not run out during a test.
TimeSpan someSeconds();

// One offer of a meld of the given type on t.
meld_offer_vector offer(meld type, tile t);

}
