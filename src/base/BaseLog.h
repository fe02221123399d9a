#pragma once

#include <QLoggingCategory>

// Headless base: clock, process control, text utilities.
Q_DECLARE_LOGGING_CATEGORY(lcBase)
