/*
 * Defines the lcServer logging category under the Qt name mj.server.
 */
#include "server/ServerLog.h"

Q_LOGGING_CATEGORY(lcServer, "mj.server")
