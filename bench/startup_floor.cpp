// The floor of the start-up benchmark: the smallest Qt Widgets program that shows one
// window. It prints the time of day in milliseconds once the window is shown and ends.

#include <QApplication>
#include <QTime>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(480, 300);
    window.show();
    std::printf("%d\n", QTime::currentTime().msecsSinceStartOfDay());
    std::fflush(stdout);
    return 0;
}
