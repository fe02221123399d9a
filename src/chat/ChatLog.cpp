/*
 * Defines the chat logging category, filtered under the name "mj.chat".
 */
#include "chat/ChatLog.h"

Q_LOGGING_CATEGORY(lcChat, "mj.chat")
