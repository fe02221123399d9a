/*
 * Defines the lcClient logging category under the name mj.client.
 */
#include "client/ClientLog.h"

Q_LOGGING_CATEGORY(lcClient, "mj.client")
