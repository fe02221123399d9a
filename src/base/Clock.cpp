/*
 * Supplies the wall and monotonic clocks: a system clock by default, an installed replacement when
 * set, and a replaceable source for server time.
 */
#include "base/Clock.h"

#include <QElapsedTimer>

namespace mj {

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_timer.start(); }
    QDateTime currentDateTimeUtc() const override { return QDateTime::currentDateTimeUtc(); }
    // Counts from the moment the static system clock is first built in instance().
    qint64 monotonicMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

const Clock* g_installed = nullptr;
std::function<QDateTime()> g_serverNow;

}

const Clock& Clock::instance()
{
    static const SystemClock systemClock;
    // The installed clock is not owned and must outlive its installation.
    return g_installed ? *g_installed : systemClock;
}

void Clock::install(const Clock* clock)
{
    g_installed = clock;
}

QDateTime serverNow()
{
    // Falls back to the instance clock's UTC time, which is an installed test clock when one is
    // set.
    return g_serverNow ? g_serverNow() : Clock::instance().currentDateTimeUtc();
}

void setServerNowSource(std::function<QDateTime()> source)
{
    g_serverNow = std::move(source);
}

}
