#pragma once

#include "domain/TournamentInfo.h"

#include <QString>

// Texts the tournament windows share.
namespace TournamentTexts {

// Bet plus fee in 64 bits: two 32-bit amounts may pass the 32-bit range together.
qint64 buyIn(const TournamentInfo& info);
// "-" for 0, else the money text; 64-bit amounts in cents.
QString amountText(qint64 cents);

}
