#pragma once

// Value types of lobby table columns and coming events.

#include <QDateTime>

#include <array>
#include <cstdint>

// The four place bonuses of a table, first to fourth place, in cents.
using BonusTable = std::array<qint32, 4>;

// A lobby table's money values, in cents.
struct ValueColumnType {
    int stakeType = 0;
    int subKind = 0;
    int stake = 0;
    std::array<int, 4> placeBonuses {};
    int reserved = 0;
    int rakePercent = 0;
    int players = 0;

    void setPlaceBonuses(const BonusTable& bonuses)
    {
        for (std::size_t i = 0; i < placeBonuses.size(); ++i)
            placeBonuses[i] = bonuses[i];
    }
    void clearPlaceBonuses() { placeBonuses = {}; }

    friend bool operator==(const ValueColumnType&, const ValueColumnType&) = default;
};

// A lobby table's seats.
struct TableCapacity {
    int seats = 0;
    int seated = 0;
    int bots = 0;

    TableCapacity() = default;
    TableCapacity(int seatCount, int seatedCount, int botCount)
        : seats(seatCount)
        , seated(seatedCount)
        , bots(botCount)
    {
    }
    void setSeats(int n) { seats = n; }

    friend bool operator==(const TableCapacity&, const TableCapacity&) = default;
};

// The lobby's rules column: ruleset, minimum and maximum fan.
struct RulesColumnType {
    int ruleset = 0;
    int minFan = 0;
    int maxFan = 0;

    friend bool operator==(const RulesColumnType&, const RulesColumnType&) = default;
};

struct ComingEvent {
    qint32 kind = 0;
    QDateTime time;

    ComingEvent() = default;
    ComingEvent(qint32 eventKind, const QDateTime& eventTime)
        : kind(eventKind)
        , time(eventTime)
    {
    }

    friend bool operator==(const ComingEvent&, const ComingEvent&) = default;
};
