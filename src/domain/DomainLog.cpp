/*
 * Defines the lcDomain logging category under the name "mj.server".
 */
#include "domain/DomainLog.h"

Q_LOGGING_CATEGORY(lcDomain, "mj.server")
