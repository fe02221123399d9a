#pragma once

#include <QLoggingCategory>

// Command line, logging, languages, server information, version check and update.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
