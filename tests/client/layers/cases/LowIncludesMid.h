#pragma once

// The middle folder's header that no target lists, from below without a link.
#include "mid/Unlisted.h"
