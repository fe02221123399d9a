#pragma once

#include <QLoggingCategory>

// The session with the game server: packets, converters, requests and events.
Q_DECLARE_LOGGING_CATEGORY(lcServer)
