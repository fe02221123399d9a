#pragma once

// Checks of the server's scalar values the lobby records keep. A value the client cannot
// represent raises server_error with a fixed text.

#include "domain/LobbyValues.h"
#include "domain/ServerTypes.h"

#include <cstdint>
#include <string>

int toRuleset(std::int32_t v);
int toGameType(std::int32_t v);
int toSettlement(std::int32_t v);
tournament_status::enum_t toTournamentStatus(std::int32_t v);
BonusTable parseBonusTable(const std::string& text);
