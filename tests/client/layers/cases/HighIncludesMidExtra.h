#pragma once

// The middle folder's second target's header; mj_high links only mj_mid.
#include "mid/MidExtra.h"
