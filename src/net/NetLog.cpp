/*
 * Defines the logging category used by the network code.
 */
#include "net/NetLog.h"

Q_LOGGING_CATEGORY(lcNet, "mj.net")
