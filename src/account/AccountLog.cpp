/*
 * Defines the account logging category, filtered under the name mj.account.
 */
#include "account/AccountLog.h"

Q_LOGGING_CATEGORY(lcAccount, "mj.account")
