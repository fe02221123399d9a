/*
 * Builds the small records that tests feed a table by hand: a table with a fixed id and a markup
 * name, players named after their id, tile lists from codes, wall and table states, a ten-second
 * time span and a one-offer vector. Each call returns fresh values and shares no state.
 */
#include "TableRecords.h"

#include <QDateTime>

namespace mjtest {

TableInfo tableOf(int ruleset, int gameType)
{
    TableInfo t;
    t.id = FixtureTableId;
    t.name = QStringLiteral("Table <b>seven</b>");
    t.ruleset = ruleset;
    t.gameType = gameType;
    t.capacity = TableCapacity(4, 0, 0);
    return t;
}

PlayerData playerOf(qint32 id, int wind, bool ready, qint32 count)
{
    // The name follows the id, so player 11 is called p11.
    PlayerData p(id, QStringLiteral("p%1").arg(id));
    p.setWind(wind);
    p.setReady(ready);
    p.setTileCount(count);
    return p;
}

tile_vector tiles(std::initializer_list<int> codes)
{
    tile_vector out;
    for (int c : codes)
        out.push_back(tile(std::int8_t(c)));
    return out;
}

WallState wallOf(int live, int dead)
{
    return WallState { 4, {}, live, dead, 0 };
}

TableState tableStateOf(qint32 head)
{
    return TableState { head, EAST, 0, -1, 0, 0 };
}

TimeSpan someSeconds()
{
    // Both ends come from one reading of the clock, so the span is exactly ten seconds.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return TimeSpan(now, now.addSecs(10));
}

meld_offer_vector offer(meld type, tile t)
{
    return { meld_offer { type, t } };
}

}
