// The floors of the start-up benchmark: the smallest Qt Widgets program that shows one
// window, and (with MJ_WEB_FLOOR) the same window after the web engine's scheme registration,
// which loads the web engine. Each prints the time of day in milliseconds once the window is
// shown and ends.

#ifdef MJ_WEB_FLOOR
#include "web/WebSchemes.h"
#endif

#include <QApplication>
#include <QTime>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
#ifdef MJ_WEB_FLOOR
    registerWebSchemes();
#endif
    QApplication app(argc, argv);
    QWidget window;
    window.resize(480, 300);
    window.show();
    std::printf("%d\n", QTime::currentTime().msecsSinceStartOfDay());
    std::fflush(stdout);
    return 0;
}
