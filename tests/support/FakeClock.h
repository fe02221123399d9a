#pragma once

#include "base/Clock.h"

#include <QDateTime>

namespace mjtest {

// A clock that moves only when told.
class FakeClock final : public mj::Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    ~FakeClock() override;
    QDateTime currentDateTimeUtc() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonic; }
    void advance(qint64 ms);
    // Moves the wall clock only (as a user or NTP would); monotonic time stays.
    void setWallClock(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
    qint64 m_monotonic = 1000;
};

}
