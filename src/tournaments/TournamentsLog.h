#pragma once

#include <QLoggingCategory>

// The tournament store, its lobby list, dialogs and controller.
Q_DECLARE_LOGGING_CATEGORY(lcTournaments)
