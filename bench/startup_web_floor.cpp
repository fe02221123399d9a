// The second floor of the start-up benchmark: the bare window of startup_floor, plus what the
// client must do before its application object exists, the web engine's scheme registration
// (which loads the web engine) and the shared OpenGL contexts it asks for.

#include "web/WebSchemes.h"

#include <QApplication>
#include <QTime>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    registerWebSchemes();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(480, 300);
    window.show();
    std::printf("%d\n", QTime::currentTime().msecsSinceStartOfDay());
    std::fflush(stdout);
    return 0;
}
