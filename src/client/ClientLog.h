#pragma once

#include <QLoggingCategory>

// The program's shell: start-up, application object, main window.
Q_DECLARE_LOGGING_CATEGORY(lcClient)
