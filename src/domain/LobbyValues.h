#pragma once

// Value types of lobby table columns and coming events, and the client's money texts.

#include <QDateTime>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QDebug;

// The four place bonuses of a table, first to fourth place, in cents.
using BonusTable = std::array<qint32, 4>;

// Counts the server sends unchecked (players, seats, seated, bots) are brought into
// 0-4 before a text or a picture is made from them; the stored value keeps what came.
constexpr int maxTableSeats = 4;
int clampSeatCount(int count);

// A lobby table's money values, in cents.
struct ValueColumnType {
    int settlement = 0; // 0 no money information, 1-5 how the table settles
    int ruleset = 0;
    int stake = 0;
    std::array<int, 4> placeBonuses {};
    int fee = 0;
    int rakePercent = 0;
    int players = 0;

    void setPlaceBonuses(const BonusTable& bonuses);
    void setPlaceBonuses(int first, int second, int third, int fourth);
    void clearPlaceBonuses() { placeBonuses = {}; }

    // Figures in cents.
    int feedingPenalty() const;
    int buyIn() const;
    int maxLoss() const;
    // The pot after the rake, and the most one player can win.
    int pot() const;
    int maxWin() const;
    int placePenalty() const;
    // Place index 0-3; any other index gives 0.
    int placeBonus(int place) const;
    static int hongKongPot(int stake, int players);

    bool isFree() const { return maxLoss() == 0; }
    bool hasPlaceBonus() const { return placeBonuses[0] != 0; }
    bool hasFeedingPenalty() const;

    // Texts, made on demand.
    QString summaryText() const;
    QString buyInText() const;
    QString buyInDetailText() const;
    QString stakesText() const;
    QString winText() const;
    QString feedingPenaltyText() const;
    QStringList placeBonusTexts() const;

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

    // Fewer seated first, then fewer seats, then more bots first.
    friend bool operator<(const TableCapacity& a, const TableCapacity& b);
    // "%L2 of %L3 players seated" (context "TableCapacity").
    QString text() const;
    QSize sizeHint() const;

    friend bool operator==(const TableCapacity&, const TableCapacity&) = default;
};

// The lobby's rules column: ruleset and the table's doubles range.
struct RulesColumnType {
    int ruleset = 0;
    int minDoubles = 0;
    int maxDoubles = 0;

    // The ruleset's display text in the current language.
    QString text() const;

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

QDebug operator<<(QDebug d, const ValueColumnType& v);
QDebug operator<<(QDebug d, const TableCapacity& c);
QDebug operator<<(QDebug d, const RulesColumnType& r);

// Registers the three column types under their own names; safe to call repeatedly.
void registerLobbyValueTypes();

// Money texts; amounts in cents, shown as dollars with the locale's grouping.
QString formatMoney(qint64 amount, bool forceCents = false);
// The same without the dollar sign.
QString formatAmount(qint64 amount, bool forceCents = false);
// "-" (context "TableValue") for 0, else the money text.
QString winAmountText(int amount);
QString betAmountText(int amount);
// value / (scale / 100) with the locale's percent sign; "-" when scale / 100 is 0.
QString formatPercent(qint64 value, int scale);
// The balance, with the reserved part when there is one (context "MahjongApplication").
QString balanceText(qint64 balance, qint64 reserved);

// Compound texts the ValueColumnType texts are built from.
QString reservedAmountText(int stake, int reserved);
// One amount alone when the other is 0, else "a + b".
QString amountPairText(int a, int b);
QString reserveDetailText(int stake, int reserved, int fee);
QString potAndWinText(int pot, int win);
QString stakesPairText(int maxLoss, int buyIn);

Q_DECLARE_METATYPE(ValueColumnType)
Q_DECLARE_METATYPE(TableCapacity)
Q_DECLARE_METATYPE(RulesColumnType)
