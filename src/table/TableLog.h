#pragma once

#include <QLoggingCategory>

// The table's model and its router. Logged under the game table's name, as before they had
// a library of their own.
Q_DECLARE_LOGGING_CATEGORY(lcTable)
