#pragma once

#include <QLoggingCategory>

// Account services: server time and player data.
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
