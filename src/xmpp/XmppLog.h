#pragma once

#include <QLoggingCategory>

// The XMPP library: stream elements, parser, writer and the client session.
Q_DECLARE_LOGGING_CATEGORY(lcXmpp)
