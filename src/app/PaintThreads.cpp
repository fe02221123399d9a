/*
 * Caps Qt's global thread pool at one thread before painting starts.
 */
#include "app/PaintThreads.h"

#include <QThreadPool>

void keepPaintFillsOnOneThread()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}
