#pragma once

#include <QMainWindow>

// Stand-in main window until the start-up sequence and the lobby exist: it shows what the
// running build does and what it does not yet.
class PlaceholderWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PlaceholderWindow(QWidget* parent = nullptr);
};

