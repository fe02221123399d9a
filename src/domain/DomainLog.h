#pragma once

#include <QLoggingCategory>

// The client's records of tables, tournaments and hands. Logs under the server's category
// name, as these records did when the session library held them.
Q_DECLARE_LOGGING_CATEGORY(lcDomain)
