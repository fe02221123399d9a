#pragma once

#include <QLoggingCategory>

// The game table: model, controller, window and their widgets.
Q_DECLARE_LOGGING_CATEGORY(lcGame)
