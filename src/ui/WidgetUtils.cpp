/*
 * Finds widgets through their windows: the first QMainWindow among the top-level widgets, and
 * whether a widget is hidden inside its visible window.
 */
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

bool isBehindAnotherPage(const QWidget& widget)
{
    const QWidget* top = widget.window();
    return top != &widget && top->isVisible() && !widget.isVisible();
}

}
