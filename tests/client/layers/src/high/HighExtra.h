#pragma once

#include "high/High.h"
#include "mid/MidExtra.h"
