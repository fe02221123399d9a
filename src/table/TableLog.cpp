/*
 * Defines the logging category that the table's router and model log under.
 */
#include "table/TableLog.h"

Q_LOGGING_CATEGORY(lcTable, "mj.game")
