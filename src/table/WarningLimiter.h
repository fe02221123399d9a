#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>

#include <chrono>

// Rate limit for warnings that a misbehaving server could repeat for every event: the first
// `burst` warnings of a window are logged, the rest are only counted, and the first warning of
// the next window says how many were left out. Every warning counts in total(), logged or not.
class WarningLimiter {
public:
    using Category = const QLoggingCategory& (*)();

    explicit WarningLimiter(
        Category category, int burst = 20, std::chrono::milliseconds window = std::chrono::seconds(10));

    // Logs `text` as a warning of the category unless this window's burst is spent.
    void warn(const QString& text);

    // Warnings seen so far, logged or not.
    qint64 total() const { return m_total; }
    // Warnings left out of the log so far.
    qint64 suppressed() const { return m_suppressedTotal; }

private:
    Category m_category;
    int m_burst;
    std::chrono::milliseconds m_window;
    QElapsedTimer m_windowStart;
    int m_inWindow = 0;
    qint64 m_pending = 0; // left out in the current window, not yet reported
    qint64 m_total = 0;
    qint64 m_suppressedTotal = 0;
};
