/*
 * Logs warnings up to a burst per window; a window opens with the first warning after the previous
 * one expired.
 */
#include "table/WarningLimiter.h"

WarningLimiter::WarningLimiter(Category category, int burst, std::chrono::milliseconds window)
    : m_category(category)
    , m_burst(burst)
    , m_window(window)
{
}

void WarningLimiter::warn(const QString& text)
{
    ++m_total;
    // Example with burst 20: warnings 21 to 25 of a window are only counted, and the next warning
    // after it first logs the 5 left out.
    if (!m_windowStart.isValid() || m_windowStart.elapsed() >= m_window.count()) {
        if (m_pending > 0)
            qCWarning(m_category).noquote() << m_pending << "similar warnings left out";
        m_windowStart.start();
        m_inWindow = 0;
        m_pending = 0;
    }
    if (m_inWindow >= m_burst) {
        ++m_pending;
        ++m_suppressedTotal;
        return;
    }
    ++m_inWindow;
    qCWarning(m_category).noquote() << text;
}
