#pragma once

// Value types of lobby table columns and coming events.

#include <QDateTime>
#include <QString>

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

    // The pot after the rake, and the most one player can win; 0 without money rules.
    int pot() const;
    int maxWin() const;
    // The most a seated player can lose; 0 without money rules.
    int maxLoss() const;
    // Stake plus reserved amount; 0 without money rules.
    int buyIn() const;
    bool isFree() const { return maxLoss() == 0; }
    static int hongKongPot(int stake, int players);
    // "bet: ..." and, when there is a pot, "max win: ..." (context "TableValue"); empty
    // for a table without money rules.
    QString summaryText() const;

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
    // By time; at equal times the smaller kind first.
    friend bool operator<(const ComingEvent& a, const ComingEvent& b)
    {
        if (a.time != b.time)
            return a.time < b.time;
        return a.kind < b.kind;
    }
};

// Money texts; amounts in cents, shown as dollars.
QString formatMoney(qint64 amount, bool forceCents = false);
// "-" (context "TableValue") for 0, else the money text.
QString winAmountText(int amount);
QString betAmountText(int amount);
// One amount alone when the other is 0, else "a + b".
QString amountPairText(int a, int b);
