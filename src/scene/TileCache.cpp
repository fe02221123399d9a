#include "scene/TileCache.h"
