#include "scene/TileRenderer.h"
