#include "tournaments/TournamentTexts.h"

#include "domain/LobbyValues.h"

namespace TournamentTexts {

qint64 buyIn(const TournamentInfo& info)
{
    return qint64(info.cost.bet) + qint64(info.cost.fee);
}

QString amountText(qint64 cents)
{
    // betAmountText(0) is the lobby's dash, so both money texts stay one text.
    return cents == 0 ? betAmountText(0) : formatMoney(cents);
}

}
