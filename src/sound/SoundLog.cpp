/*
 * Defines the "mj.sound" logging category used by the sound code.
 */
#include "sound/SoundLog.h"

Q_LOGGING_CATEGORY(lcSound, "mj.sound")
