#include "client/WaitCursorGuard.h"

#include <QApplication>
#include <QCursor>

WaitCursorGuard::~WaitCursorGuard()
{
    while (m_depth > 0)
        pop();
}

void WaitCursorGuard::push()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++m_depth;
}

void WaitCursorGuard::pop()
{
    if (m_depth == 0)
        return;
    --m_depth;
    QApplication::restoreOverrideCursor();
}
