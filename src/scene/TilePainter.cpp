#include "scene/TilePainter.h"
