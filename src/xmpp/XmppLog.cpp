/*
 * Defines the logging category for the XMPP code, named "mj.xmpp".
 */
#include "xmpp/XmppLog.h"

Q_LOGGING_CATEGORY(lcXmpp, "mj.xmpp")
