/*
 * Defines the logging category lcUi, named mj.ui, that the header declares.
 */
#include "ui/UiLog.h"

Q_LOGGING_CATEGORY(lcUi, "mj.ui")
