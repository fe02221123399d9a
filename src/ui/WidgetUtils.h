#pragma once

class QMainWindow;
class QWidget;

namespace Utils {

// The first top-level main window of the application, or nullptr.
QMainWindow* mainWindow();

// Out of sight in a window that shows: a page behind another, or a hidden part of a window.
bool isBehindAnotherPage(const QWidget& widget);

}
