#pragma once

class QMainWindow;

namespace Utils {

// The first top-level main window of the application, or nullptr.
QMainWindow* mainWindow();

}
