#pragma once

#include <QLoggingCategory>

// Frames and the socket connection to the game server.
Q_DECLARE_LOGGING_CATEGORY(lcNet)
