/*
 * Defines the "mj.base" logging category used by the base utilities.
 */
#include "base/BaseLog.h"

Q_LOGGING_CATEGORY(lcBase, "mj.base")
