/*
 * Defines the lcGame logging category declared in GameLog.h, under the name "mj.game".
 */
#include "game/GameLog.h"

Q_LOGGING_CATEGORY(lcGame, "mj.game")
