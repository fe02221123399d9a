/*
 * Sends every modal message box through one function so that tests can intercept it. A handler
 * installed with setMessageBoxHandler takes precedence; next comes an environment switch that
 * prints the box and answers automatically; and only after both is a real QMessageBox shown. The
 * handler is a single process-wide std::function, so a later install replaces an earlier one.
 */
#include "ui/MessageBoxes.h"

#include <cstdio>

namespace mj {

namespace {

MessageBoxHandler g_handler;

QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    // Returns the lowest set button; for example, Yes|No gives Yes, because Yes has the lower bit.
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    }
    return QMessageBox::NoButton;
}

}

QMessageBox::StandardButton execMessageBox(const MessageBoxRequest& request)
{
    if (g_handler)
        return g_handler(request);
    if (qgetenv("QUILLORNA_TEST_BOXES") == "stderr") {
        const QByteArray line = "box: " + request.title.toUtf8() + ": " + request.text.toUtf8() + "\n";
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
        // With no default set, the lowest button in the mask is taken, and an empty mask gives
        // NoButton.
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : firstButton(request.buttons);
    }
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton criticalBox(QWidget* parent, const QString& title, const QString& text)
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Critical;
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.buttons = QMessageBox::Ok;
    return execMessageBox(request);
}

void setMessageBoxHandler(MessageBoxHandler handler)
{
    g_handler = std::move(handler);
}

}
