/*
 * Defines the tournaments logging category under the name mj.tournaments.
 */
#include "tournaments/TournamentsLog.h"

Q_LOGGING_CATEGORY(lcTournaments, "mj.tournaments")
