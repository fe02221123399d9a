/*
 * Builds a main window whose only content is a centred, word-wrapped label saying what the running
 * build does, titled with mainWindowTitle() and sized 1024x700.
 */
#include "app/PlaceholderWindow.h"

#include "app/ScaffoldMainWindow.h"

#include "BuildConfig.h"

#include <QLabel>

PlaceholderWindow::PlaceholderWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // ScaffoldMainWindow sets the same object name, so a lookup by "MainView" finds whichever of
    // the two windows exists.
    setObjectName(QStringLiteral("MainView"));
    setWindowTitle(mainWindowTitle());
    auto* label = new QLabel(tr("This build starts, logs, styles itself and holds the single-instance lock.\n"
                                "The start-up sequence, the game connection and the lobby are not built yet."),
        this);
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setCentralWidget(label);
    resize(1024, 700);
}
