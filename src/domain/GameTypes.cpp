/*
 * Gives the hand records of GameTypes.h a QDebug text. Each operator creates a QDebugStateSaver
 * and then switches the stream to nospace, so fields print tightly. The saver restores the
 * caller's spacing when it goes out of scope. Each operator returns the stream so calls can be
 * chained. The EndHand operator prints its map of scores through the HandScore operator defined
 * just above it.
 */
#include "domain/GameTypes.h"

#include <QDebugStateSaver>

QDebug operator<<(QDebug d, const Seating& s)
{
    QDebugStateSaver saver(d);
    // Prints the player ids in seat order east, south, west, north through Seating::operator[],
    // whose at() lookup never goes out of range for the indexes 0-3.
    d.nospace() << "Seating{" << s[0] << ", " << s[1] << ", " << s[2] << ", " << s[3] << '}';
    return d;
}

QDebug operator<<(QDebug d, const TableState& s)
{
    QDebugStateSaver saver(d);
    d.nospace() << "TableState{head: " << s.headPlayerId << ", wind: " << s.prevalentWind
                << ", second: " << s.secondValue << ", last discarder: " << s.lastDiscarderId
                << ", riichi sticks: " << s.riichiSticks << ", repeat: " << s.repeatCounter << '}';
    return d;
}

QDebug operator<<(QDebug d, const WallState& s)
{
    QDebugStateSaver saver(d);
    d.nospace() << "WallState{dead wall position: " << s.deadWallPosition << ", dora: " << s.doraTiles
                << ", live: " << s.liveTiles << ", dead wall: " << s.deadWallTiles
                << ", dead wall dealt: " << s.deadWallTilesDealt << '}';
    return d;
}

QDebug operator<<(QDebug d, const PrivatePlayerData& p)
{
    QDebugStateSaver saver(d);
    d.nospace() << "PrivatePlayerData{tiles: " << p.tiles << ", active: " << p.active << ", furiten: " << p.furiten
                << '}';
    return d;
}

QDebug operator<<(QDebug d, const HandScore& s)
{
    QDebugStateSaver saver(d);
    // Prints the three totals slash-separated as points/doubles/limit value.
    d.nospace() << "HandScore{pid: " << s.playerId << ", name: " << s.name << ", type: " << s.scoreType
                << ", points: " << s.points << ", doubles: " << s.doubles << ", limit hands: " << s.limitHands
                << ", bonus: " << s.bonusPoints << ", totals: " << s.pointsTotal << '/' << s.doublesTotal << '/'
                << s.limitValue << ", hand score: " << s.handScore << ", settlement: " << s.settlement
                << ", current: " << s.currentScore << ", payment: " << s.payment
                << ", groups: " << s.highlightedGroups.size() << '}';
    return d;
}

QDebug operator<<(QDebug d, const EndHand& e)
{
    QDebugStateSaver saver(d);
    d.nospace() << "EndHand{game over: " << e.gameOver << ", type: " << e.endType << ", scores: " << e.scores
                << ", dora: " << e.doraTiles << ", ura dora: " << e.uraDoraTiles << '}';
    return d;
}

QDebug operator<<(QDebug d, const TimeSpan& span)
{
    QDebugStateSaver saver(d);
    // Both ends are printed as milliseconds since the epoch, so two spans can be compared by
    // number in a log.
    d.nospace() << "TimeSpan{" << span.start().toMSecsSinceEpoch() << ", " << span.end().toMSecsSinceEpoch() << '}';
    return d;
}
