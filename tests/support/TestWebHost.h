#pragma once

#include "fakeserver/WebHost.h"

namespace mjtest {

// The demo server's HTTPS responder, scripted path by path.
using TestWebHost = fakeserver::WebHost;

}
