/*
 * Defines the lobby logging category that the header declares.
 */
#include "lobby/LobbyLog.h"

Q_LOGGING_CATEGORY(lcLobby, "mj.lobby")
