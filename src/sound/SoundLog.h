#pragma once

#include <QLoggingCategory>

// Sound effects and their backends.
Q_DECLARE_LOGGING_CATEGORY(lcSound)
