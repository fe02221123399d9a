#pragma once

#include <QLoggingCategory>

// Table scene and tile graphics.
Q_DECLARE_LOGGING_CATEGORY(lcScene)
