#pragma once

#include "fakeserver/ScriptedServer.h"

namespace fakeserver {

// Script steps every session starts with: the client's platform and game versions,
// answered with the versions this client speaks.
void acceptVersions(ScriptedServer& server);

}
