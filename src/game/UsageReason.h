#pragma once

#include <QMetaType>

// Why the main window wanted a table: the controller reports a table it could not open
// with the request that led to it.
enum class UsageReason : int {
    Join = 0,
    Watch = 1,
};

Q_DECLARE_METATYPE(UsageReason)
