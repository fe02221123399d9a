#include "scene/TileGraphics.h"
