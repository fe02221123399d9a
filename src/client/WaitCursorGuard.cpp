/*
 * Counts the wait cursor per pending wait: push shows it only for a new wait, pop takes it back
 * only for a held one.
 */
#include "client/WaitCursorGuard.h"

#include <QApplication>
#include <QCursor>

WaitCursorGuard::~WaitCursorGuard()
{
    // Each wait still held has one override on the cursor stack, so that many restores leave the
    // application as the guard found it.
    for (std::size_t i = 0; i < m_waits.size(); ++i)
        QApplication::restoreOverrideCursor();
}

void WaitCursorGuard::push(Wait wait)
{
    // insert reports whether the wait is new; a repeated push sets no second cursor.
    if (m_waits.insert(wait).second)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

bool WaitCursorGuard::pop(Wait wait)
{
    if (m_waits.erase(wait) == 0)
        return false;
    QApplication::restoreOverrideCursor();
    return true;
}
