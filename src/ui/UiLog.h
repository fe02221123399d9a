#pragma once

#include <QLoggingCategory>

// Shared widgets, boxes and the application style.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
