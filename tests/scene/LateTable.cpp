/*
 * Builds a recorded table as it looks late in a hand and shows it through showRecordedTable.
 * lateTable fills each seated orientation with discards sized from the wall, gives seat 0 a full
 * concealed hand with a drawn tile, and gives the other seats two melds. Riichi rulesets get a
 * stick per seat; the others get bonus tiles instead.
 */
#include "LateTable.h"

#include "scene/GameTableLayout.h"
#include "tableview/RecordedTable.h"
#include "tableview/ShowRecordedTable.h"

namespace {

// Seats by orientation for a bottom player of East: two players sit East and West, three East,
// South and West.
bool seated(int seats, int orientation)
{
    // For example, with three seats orientations 0, 1 and 2 are filled; with two seats only 0 and
    // 2.
    return seats == 4 || (seats == 3 && orientation != 3) || (seats == 2 && orientation % 2 == 0);
}

RecordedTable lateTable(int ruleset, int seats)
{
    RecordedTable table;
    table.info.ruleset = ruleset;
    table.info.capacity.seats = seats;
    const bool riichi = GameTableLayout::isRiichi(table.info);
    // The wall left after dealing 11 per seat plus one, shared out evenly: a wall of 136 with 4
    // seats gives (136 − 44 − 1) / 4 = 22 discards each.
    const int n = (GameTableLayout::wallSize(table.info) - 11 * seats - 1) / seats;
    for (int o = 0; o < 4; ++o) {
        if (!seated(seats, o))
            continue;
        PlayerData p(o + 1, QStringLiteral("P%1").arg(o));
        p.setWind(o);
        tile_vector discards;
        for (int i = 0; i < n; ++i)
            discards.push_back(tile(std::int8_t((i * 7 + o) % 34)));
        p.setDiscards(discards, riichi ? 7 : -1);
        if (o == 0) {
            p.setTiles({ 0, 1, 2, 3, 4, 5, 10, 11, 12, 20, 21, 22, 30, 30 });
            p.setTileCount(14);
            table.drawn = { 30 };
        } else {
            p.setMelds({ { KONG, 0, tile(std::int8_t(27 + o)), 2, -1 }, { CHOW, 0, tile(std::int8_t(9 + o)), 0, 1 } });
            p.setTileCount(7);
            if (!riichi)
                p.setBonusTiles({ tile(std::int8_t(33 + o)), tile(std::int8_t(37 + o)) });
        }
        table.players[std::size_t(o)] = p;
        table.sticks[std::size_t(o)] = riichi ? 1 : 0;
    }
    table.wall = { 4, { 5 }, 40, 14, 1 };
    // Ruleset 1 replaces the wall set just above with its own values.
    if (ruleset == 1)
        table.wall = { 4, {}, 60, 0, 0 };
    return table;
}

}

void showLateTable(TableItems& items, int ruleset, int seats)
{
    showRecordedTable(items, lateTable(ruleset, seats));
}
