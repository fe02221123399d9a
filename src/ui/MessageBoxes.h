#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace mj {

struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using MessageBoxHandler = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Shows a modal box and returns the pressed button. Tests replace the box with a
// handler; a child process started with QUILLORNA_TEST_BOXES=stderr writes the box to
// the error stream as "box: <title>: <text>" and takes the default (or first) button.
QMessageBox::StandardButton execMessageBox(const MessageBoxRequest& request);

QMessageBox::StandardButton criticalBox(QWidget* parent, const QString& title, const QString& text);

// Installs a handler; an empty one restores real boxes.
void setMessageBoxHandler(MessageBoxHandler handler);

}
