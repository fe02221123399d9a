#pragma once

#include "base/Clock.h"
#include "ui/MessageBoxes.h"

#include <QList>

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

// Records every message box and answers with a chosen button; restores real boxes when
// it goes out of scope.
class BoxRecorder {
public:
    explicit BoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~BoxRecorder();
    QList<mj::MessageBoxRequest> boxes;
    QMessageBox::StandardButton answer;
};

// Records exit-event-loop requests instead of ending the loop.
class ExitRecorder {
public:
    ExitRecorder();
    ~ExitRecorder();
    QList<int> statuses;
};

}
