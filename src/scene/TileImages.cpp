#include "scene/TileImages.h"
