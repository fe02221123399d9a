#pragma once

#include <QRegion>

class QPainter;

// What a view repaints, in device pixels: the clip its paint engine was given, as many small
// rectangles as changed. Empty when the painter clips by a clip of its own, or paints where no
// view asked.
QRegion repaintedRegion(const QPainter& painter);
