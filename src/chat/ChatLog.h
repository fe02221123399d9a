#pragma once

#include <QLoggingCategory>

// Chat, friends and their windows.
Q_DECLARE_LOGGING_CATEGORY(lcChat)
