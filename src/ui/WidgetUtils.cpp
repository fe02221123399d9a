#include "ui/WidgetUtils.h"

#include <QApplication>
#include <QMainWindow>

namespace Utils {

QMainWindow* mainWindow()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    }
    return nullptr;
}

}
