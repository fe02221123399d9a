#pragma once

#include <QDateTime>

#include <functional>

namespace mj {

// Wall and monotonic time, replaceable by tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime currentDateTimeUtc() const = 0;
    // Milliseconds from an arbitrary fixed point; never goes back.
    virtual qint64 monotonicMs() const = 0;

    // The installed clock, or the system clock when none is installed.
    static const Clock& instance();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void install(const Clock* clock);
};

// The current server time in UTC. The server-time service installs its source once it
// exists; until then the local clock stands in.
QDateTime serverNow();
void setServerNowSource(std::function<QDateTime()> source);

}
