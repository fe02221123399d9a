/*
 * Derives the lobby's money figures and texts, plus the seat and rules column texts.
 * ValueColumnType's figure methods compute cent amounts from settlement, ruleset, stake, fee,
 * rake, player count and place bonuses. Its text methods pass those figures to the free money-text
 * helpers at the end of the file, which turn cents into dollar strings and use "-" for zero. Every
 * server-sent seat count passes through clampSeatCount before it reaches a formula or a text.
 * registerLobbyValueTypes makes the three column types known to Qt's meta-type system by name.
 */
#include "domain/LobbyValues.h"

#include "domain/TableInfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>

#include <algorithm>

namespace {

bool hasMoneyRules(int settlement)
{
    // Only settlements 1-5 carry money; 0 and any other value give no buy-in and no pot.
    return settlement >= 1 && settlement <= 5;
}

int afterRake(int gross, int rakePercent)
{
    // The rake is truncated by integer division, so the players keep the remainder. Example: gross
    // 999 at 5% loses 49, leaving 950.
    return gross - gross * rakePercent / 100;
}

QString dashText()
{
    return QCoreApplication::translate("TableValue", "-");
}

}

int clampSeatCount(int count)
{
    // For example, 7 becomes 4 and -1 becomes 0.
    return std::clamp(count, 0, maxTableSeats);
}

// --- ValueColumnType figures ---

void ValueColumnType::setPlaceBonuses(const BonusTable& bonuses)
{
    // Copies the entries one by one, converting each qint32 to int.
    for (std::size_t i = 0; i < placeBonuses.size(); ++i)
        placeBonuses[i] = bonuses[i];
}

void ValueColumnType::setPlaceBonuses(int first, int second, int third, int fourth)
{
    placeBonuses = { first, second, third, fourth };
}

int ValueColumnType::feedingPenalty() const
{
    // Only settlement 1 has this penalty. Example: 4 players at stake 200 give (4-2)*200/2 = 200;
    // one player gives max(1, 2)-2 = 0.
    if (settlement != 1)
        return 0;
    // Below two players there is nobody to feed: no penalty rather than a negative one.
    return (std::max(clampSeatCount(players), 2) - 2) * stake / 2;
}

int ValueColumnType::buyIn() const
{
    return hasMoneyRules(settlement) ? fee + stake : 0;
}

int ValueColumnType::placePenalty() const
{
    // Negates the lowest of the 2nd to 4th place bonuses. For example, {300, 100, -100, -200}
    // gives 200, and all-positive bonuses give a negative penalty.
    return -std::min({ placeBonuses[1], placeBonuses[2], placeBonuses[3] });
}

int ValueColumnType::maxLoss() const
{
    // The fee and stake are always at risk; settlement 1 adds the feeding penalty, settlement 3
    // the worst place penalty, and settlements outside 1-5 risk nothing.
    switch (settlement) {
    case 1:
        return fee + stake + feedingPenalty();
    case 2:
    case 4:
    case 5:
        return fee + stake;
    case 3:
        return fee + stake + placePenalty();
    default:
        return 0;
    }
}

int ValueColumnType::hongKongPot(int stake, int players)
{
    // The stake plus half a stake for each other player, but never less than two stakes. Example:
    // stake 200 with 4 players gives 200+100*3 = 500; with 1 player it gives max(200, 400) = 400.
    return std::max(stake + (stake / 2) * (players - 1), 2 * stake);
}

int ValueColumnType::pot() const
{
    if (!hasMoneyRules(settlement))
        return 0;
    const int seats = clampSeatCount(players);
    // Only settlement 4 at ruleset 5 uses the Hong Kong pot; every other money table pools one
    // stake per seat.
    const int gross = (settlement == 4 && ruleset == 5) ? hongKongPot(stake, seats) : seats * stake;
    return afterRake(gross, rakePercent);
}

int ValueColumnType::maxWin() const
{
    const int seats = clampSeatCount(players);
    int gross = seats * stake;
    // Settlement 3 adds the first-place bonus. Example: stake 100, 4 seats, bonus 500 and rake 10
    // give 900, which becomes 810 after the rake.
    if (settlement == 3)
        gross += placeBonuses[0];
    else if (settlement == 4 && ruleset == 5)
        gross = hongKongPot(stake, seats);
    return afterRake(gross, rakePercent);
}

int ValueColumnType::placeBonus(int place) const
{
    if (place < 0 || place >= int(placeBonuses.size()))
        return 0;
    return placeBonuses[std::size_t(place)];
}

bool ValueColumnType::hasFeedingPenalty() const
{
    // This is false below three players, because the penalty is 0 there.
    return settlement == 1 && feedingPenalty() != 0;
}

// --- ValueColumnType texts ---

QString ValueColumnType::summaryText() const
{
    // A table without money information gets no text at all. The "max win" part is added only when
    // the pot after the rake is non-zero, e.g. "bet: $2 + $0.50 max win: $7.20".
    if (settlement == 0)
        return QString();
    QString text = QCoreApplication::translate("TableValue", "bet: %1").arg(amountPairText(stake, fee));
    if (pot() != 0)
        text
            += QLatin1Char(' ') + QCoreApplication::translate("TableValue", "max win: %1").arg(winAmountText(maxWin()));
    return text;
}

QString ValueColumnType::buyInText() const
{
    // Under money rules buyIn() minus the fee is the stake, so this shows the stake and the fee as
    // a pair.
    return amountPairText(buyIn() - fee, fee);
}

QString ValueColumnType::buyInDetailText() const
{
    // The stake is passed as the bet and the worst loss without the fee as the reserved amount, so
    // the reserve shows only when the two differ.
    return reserveDetailText(buyIn() - fee, maxLoss() - fee, fee);
}

QString ValueColumnType::stakesText() const
{
    // stakesPairText shows the buy-in first and the worst loss second.
    return stakesPairText(maxLoss(), buyIn());
}

QString ValueColumnType::winText() const
{
    return potAndWinText(pot(), maxWin());
}

QString ValueColumnType::feedingPenaltyText() const
{
    return betAmountText(feedingPenalty());
}

QStringList ValueColumnType::placeBonusTexts() const
{
    static const char* const places[] = {
        QT_TRANSLATE_NOOP("TableValue", "1st %1"),
        QT_TRANSLATE_NOOP("TableValue", "2nd %1"),
        QT_TRANSLATE_NOOP("TableValue", "3rd %1"),
        QT_TRANSLATE_NOOP("TableValue", "4th %1"),
    };
    QStringList texts;
    const int seats = clampSeatCount(players);
    // The clamp keeps i below 4, inside both places and placeBonuses.
    for (int i = 0; i < seats; ++i)
        texts << QCoreApplication::translate("TableValue", places[i]).arg(formatMoney(placeBonuses[std::size_t(i)]));
    return texts;
}

// --- TableCapacity ---

bool operator<(const TableCapacity& a, const TableCapacity& b)
{
    if (a.seated != b.seated)
        return a.seated < b.seated;
    if (a.seats != b.seats)
        return a.seats < b.seats;
    // Between equal seat counts, more bots sorts first.
    return a.bots > b.bots;
}

QString TableCapacity::text() const
{
    // arg() fills the lowest-numbered placeholder first, so the seated count takes %L2 and the
    // seat count takes %L3.
    return QCoreApplication::translate("TableCapacity", "%L2 of %L3 players seated")
        .arg(clampSeatCount(seated))
        .arg(clampSeatCount(seats));
}

QSize TableCapacity::sizeHint() const
{
    // 15 pixels per seat with the last gap dropped: 4 seats give 59x14, and 0 seats are held at
    // width 0 rather than -1.
    return QSize(std::max(0, clampSeatCount(seats) * 15 - 1), 14);
}

// --- RulesColumnType ---

QString RulesColumnType::text() const
{
    return TableInfo::rulesetText(ruleset, minDoubles, maxDoubles);
}

// --- debugging and meta types ---

QDebug operator<<(QDebug d, const ValueColumnType& v)
{
    QDebugStateSaver saver(d);
    d.nospace() << "ValueColumnType(settlement " << v.settlement << ", ruleset " << v.ruleset << ", stake " << v.stake
                << ", bonuses " << v.placeBonuses[0] << '/' << v.placeBonuses[1] << '/' << v.placeBonuses[2] << '/'
                << v.placeBonuses[3] << ", fee " << v.fee << ", rake " << v.rakePercent << ", players " << v.players
                << ')';
    return d;
}

QDebug operator<<(QDebug d, const TableCapacity& c)
{
    QDebugStateSaver saver(d);
    d.nospace() << "TableCapacity(" << c.seats << " seats, " << c.seated << " seated, " << c.bots << " bots)";
    return d;
}

QDebug operator<<(QDebug d, const RulesColumnType& r)
{
    QDebugStateSaver saver(d);
    d.nospace() << "RulesColumnType(" << r.ruleset << ", " << r.minDoubles << '-' << r.maxDoubles << ')';
    return d;
}

void registerLobbyValueTypes()
{
    // Registering by name lets string-based meta-type lookups, such as queued connections, find
    // the three types.
    qRegisterMetaType<ValueColumnType>("ValueColumnType");
    qRegisterMetaType<TableCapacity>("TableCapacity");
    qRegisterMetaType<RulesColumnType>("RulesColumnType");
}

// --- money texts ---

namespace {

QString formatSignedAmount(qint64 amount, bool forceCents, const QString& pattern)
{
    QString sign;
    // The sign is split off so the pattern gives "-$5" rather than "$-5".
    if (amount < 0) {
        sign = QStringLiteral("-");
        amount = -amount;
    }
    // Whole dollars drop the cents unless forceCents is set: 500 gives "$5", 550 gives "$5.50",
    // and 500 with forceCents gives "$5.00".
    if (!forceCents && amount % 100 == 0)
        return pattern.arg(sign).arg(amount / 100);
    return pattern.arg(sign).arg(double(amount) / 100.0, 0, 'f', 2);
}

}

QString formatMoney(qint64 amount, bool forceCents)
{
    return formatSignedAmount(amount, forceCents, QStringLiteral("%1$%L2"));
}

QString formatAmount(qint64 amount, bool forceCents)
{
    return formatSignedAmount(amount, forceCents, QStringLiteral("%1%L2"));
}

QString winAmountText(int amount)
{
    // 0 shows as "-"; betAmountText below behaves the same way.
    if (amount == 0)
        return dashText();
    return QStringLiteral("%1").arg(formatMoney(amount));
}

QString betAmountText(int amount)
{
    if (amount == 0)
        return dashText();
    return QStringLiteral("%1").arg(formatMoney(amount));
}

QString formatPercent(qint64 value, int scale)
{
    const qint64 divisor = scale / 100;
    // A scale below 100 leaves nothing to divide by.
    if (divisor == 0)
        return dashText();
    const QString percent = QLocale().percent();
    // Example: scale 10000 gives divisor 100; value 1200 gives "12%" and value 1250 gives
    // "12.50%".
    if (value % divisor == 0)
        return QStringLiteral("%1%2").arg(value / divisor).arg(percent);
    return QStringLiteral("%1%2").arg(double(value) / double(divisor), 0, 'f', 2).arg(percent);
}

QString balanceText(qint64 balance, qint64 reserved)
{
    // A non-positive reserve shows the balance alone.
    if (reserved <= 0)
        return QCoreApplication::translate("MahjongApplication", "%1", "account balance").arg(formatMoney(balance));
    return QCoreApplication::translate("MahjongApplication", "%1 (+%2 reserved)", "account balance and reserved amount")
        .arg(formatMoney(balance), formatMoney(reserved));
}

QString reservedAmountText(int stake, int reserved)
{
    // When nothing beyond the stake is reserved, one amount is shown.
    if (stake == reserved)
        return betAmountText(stake);
    return QCoreApplication::translate("TableValue", "%1 (%2 reserved)")
        .arg(betAmountText(stake), formatMoney(reserved));
}

QString amountPairText(int a, int b)
{
    // A zero b shows a alone, and that is "-" when a is also 0.
    if (b == 0)
        return betAmountText(a);
    if (a == 0)
        return betAmountText(b);
    return QStringLiteral("%1 + %2").arg(formatMoney(a), formatMoney(b));
}

QString reserveDetailText(int stake, int reserved, int fee)
{
    if (fee == 0)
        return reservedAmountText(stake, reserved);
    // Without a separate reserve this reduces to "stake + fee".
    if (stake == reserved)
        return amountPairText(stake, fee);
    return QStringLiteral("%1 (%2) + %3").arg(formatMoney(stake), formatMoney(reserved), formatMoney(fee));
}

QString potAndWinText(int pot, int win)
{
    // Equal pot and win show once; otherwise the text is "pot (win)".
    if (pot == win)
        return winAmountText(pot);
    return QStringLiteral("%1 (%2)").arg(winAmountText(pot), formatMoney(win));
}

QString stakesPairText(int maxLoss, int buyIn)
{
    if (maxLoss == 0 && buyIn == 0)
        return dashText();
    // Example: buy-in 250 and worst loss 450 give "$2.50/4.50", because the second amount has no
    // dollar sign.
    return QCoreApplication::translate("TableValue", "%1/%2").arg(betAmountText(buyIn), formatAmount(maxLoss));
}
