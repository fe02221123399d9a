/*
 * Defines the "mj.web" category that the web code logs to as lcWeb.
 */
#include "web/WebLog.h"

Q_LOGGING_CATEGORY(lcWeb, "mj.web")
