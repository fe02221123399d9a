/*
 * Hands back the paint engine's system clip unless the painter clips itself or has no engine.
 */
#include "scene/RepaintedRegion.h"

#include <QPaintEngine>
#include <QPainter>

QRegion repaintedRegion(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && !painter.hasClipping() ? engine->systemClip() : QRegion();
}
