#pragma once

#include "fakeserver/ScriptedServer.h"

#include <optional>

namespace fakeserver {

// Script steps every session starts with: the client's platform and game versions,
// answered with the versions this client speaks.
void acceptVersions(ScriptedServer& server);

// The answer to a server-time query (a current-time request in a service envelope), read
// from this machine's clock moved by offsetMs; nothing for any other frame.
std::optional<message_t> answerTimeQuery(const message_t& received, qint64 offsetMs = 0);

}
