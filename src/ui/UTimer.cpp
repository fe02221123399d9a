/*
 * Counts down to a QDateTime end on the server clock with a repeating QTimer. start() measures the
 * total span and starts the timer only for a span above zero; in every case it reports once
 * straight away. Each tick computes the time left and stops the timer once the end is reached. It
 * emits update, and timeout when nothing is left.
 */
#include "ui/UTimer.h"

#include "base/Clock.h"

#include <algorithm>
#include <limits>

namespace {

qint64 msecsBetween(const QDateTime& from, const QDateTime& to)
{
    // Both times are converted to UTC so that differing time zones do not shift the difference.
    return from.toUTC().msecsTo(to.toUTC());
}

int toInt(qint64 ms)
{
    return static_cast<int>(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max()));
}

}

UTimer::UTimer(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &UTimer::intervalTimeout);
}

void UTimer::start(const QDateTime& begin, const QDateTime& end)
{
    stop();
    m_end = end;
    if (!m_end.isValid()) {
        m_total = 0;
        intervalTimeout();
        return;
    }
    const QDateTime from = begin.isValid() ? begin : mj::serverNow();
    // A begin at or after the end gives a total of 0 and the timer is not started, so only the
    // single report below follows.
    m_total = qMax<qint64>(0, msecsBetween(from, m_end));
    if (m_total != 0) {
        m_timer.setInterval(m_interval);
        m_timer.start();
    }
    intervalTimeout();
}

void UTimer::stop()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    m_total = 0;
    m_end = QDateTime();
}

void UTimer::intervalTimeout()
{
    const QDateTime now = mj::serverNow();
    const qint64 left = m_end.isValid() ? qMax<qint64>(0, msecsBetween(now, m_end)) : 0;
    // Stop at the end itself, not a tick later, so timeout() comes once.
    if ((m_timer.isActive() && m_end <= now) || !m_end.isValid()) {
        m_timer.stop();
        m_end = QDateTime();
    }
    emit update(toInt(left), toInt(m_total));
    if (left == 0)
        emit timeout();
}
