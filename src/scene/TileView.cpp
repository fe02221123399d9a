#include "scene/TileView.h"
