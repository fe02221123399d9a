/*
 * Defines the scene logging category lcScene, named mj.scene.
 */
#include "scene/SceneLog.h"

Q_LOGGING_CATEGORY(lcScene, "mj.scene")
