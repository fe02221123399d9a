#pragma once

// Qt's raster engine splits every fill of 96 spans or more into tasks of 64 spans on the global
// thread pool, wakes a pool thread for each and waits for all of them. A table's repaint is
// many such fills of a few hundred spans, and waking a thread costs more than the fill it
// takes, most of all on a virtual machine. The client runs nothing of its own on that pool, so
// one thread keeps each large fill to one hand-off. Called before the first paint.
void keepPaintFillsOnOneThread();
