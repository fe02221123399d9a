#pragma once

#include <QLoggingCategory>

// The main window, the table lobby and the widgets around them.
Q_DECLARE_LOGGING_CATEGORY(lcLobby)
