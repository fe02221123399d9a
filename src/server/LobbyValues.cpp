/*
 * Computes a lobby table's money figures from its stake type, stake, reserve, place bonuses, rake
 * and player count. It also formats amounts in cents as dollar texts. pot, maxWin and buyIn share
 * the money-rules, Hong Kong pot and rake helpers. summaryText combines the formatters with pot
 * and maxWin.
 */
#include "server/LobbyValues.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

bool hasMoneyRules(int settlement)
{
    // Stake types 1 to 5 count as money rules; 0 and any other value do not.
    return settlement >= 1 && settlement <= 5;
}

int afterRake(int gross, int rakePercent)
{
    // The rake truncates in integer division: gross 199 at 5 percent takes 995 / 100 = 9, leaving
    // 190.
    return gross - gross * rakePercent / 100;
}

}

int ValueColumnType::hongKongPot(int stake, int players)
{
    // Each player after the first adds half a stake, with a floor of two stakes. Stake 100 with 4
    // players gives max(250, 200) = 250; with 1 player it gives 200.
    return std::max(stake + (stake / 2) * (players - 1), 2 * stake);
}

int ValueColumnType::pot() const
{
    if (!hasMoneyRules(stakeType))
        return 0;
    const int gross = (stakeType == 4 && subKind == 5) ? hongKongPot(stake, players) : players * stake;
    return afterRake(gross, rakePercent);
}

int ValueColumnType::maxWin() const
{
    int gross = players * stake;
    if (stakeType == 3)
        gross += placeBonuses[0];
    else if (stakeType == 4 && subKind == 5)
        gross = hongKongPot(stake, players);
    return afterRake(gross, rakePercent);
}

int ValueColumnType::maxLoss() const
{
    switch (stakeType) {
    case 1:
        // The multiplication runs before the halving. Stake 100, reserved 20 and 4 players give
        // 100 + 20 + 200 / 2 = 220.
        return stake + reserved + (players - 2) * stake / 2;
    case 2:
    case 4:
    case 5:
        return stake + reserved;
    case 3:
        // The worst places still earn the smallest of their bonuses.
        return stake + reserved - std::min({ placeBonuses[1], placeBonuses[2], placeBonuses[3] });
    default:
        return 0;
    }
}

int ValueColumnType::buyIn() const
{
    return hasMoneyRules(stakeType) ? stake + reserved : 0;
}

QString ValueColumnType::summaryText() const
{
    if (stakeType == 0)
        return QString();
    QString text = QCoreApplication::translate("TableValue", "bet: %1").arg(amountPairText(stake, reserved));
    if (pot() != 0)
        text
            += QLatin1Char(' ') + QCoreApplication::translate("TableValue", "max win: %1").arg(winAmountText(maxWin()));
    return text;
}

QString formatMoney(qint64 amount, bool forceCents)
{
    QString sign;
    if (amount < 0) {
        sign = QStringLiteral("-");
        amount = -amount;
    }
    // Whole dollars drop the cents: 500 gives "$5", 12345 gives "$123.45" and -250 gives "-$2.50".
    // %L groups digits by the locale.
    if (!forceCents && amount % 100 == 0)
        return QStringLiteral("%1$%L2").arg(sign).arg(amount / 100);
    return QStringLiteral("%1$%L2").arg(sign).arg(double(amount) / 100.0, 0, 'f', 2);
}

QString winAmountText(int amount)
{
    if (amount == 0)
        return QCoreApplication::translate("TableValue", "-");
    return formatMoney(amount);
}

QString betAmountText(int amount)
{
    if (amount == 0)
        return QCoreApplication::translate("TableValue", "-");
    return formatMoney(amount);
}

// When both amounts are zero, this falls to betAmountText(0), which yields "-".
QString amountPairText(int a, int b)
{
    if (b == 0)
        return betAmountText(a);
    if (a == 0)
        return betAmountText(b);
    return QStringLiteral("%1 + %2").arg(formatMoney(a), formatMoney(b));
}
