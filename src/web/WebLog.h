#pragma once

#include <QLoggingCategory>

// Embedded pages, the browser window, the script object and the URL handler.
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
