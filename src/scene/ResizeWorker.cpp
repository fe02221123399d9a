#include "scene/ResizeWorker.h"
