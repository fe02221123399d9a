#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

// Counts down to the end of a time span on the server's clock (mj::serverNow()), reporting
// the time left once a second and timeout() once when the end is reached.
class UTimer : public QObject {
    Q_OBJECT
public:
    explicit UTimer(QObject* parent = nullptr);

    // An invalid begin counts from the current server time; an invalid end times out at once.
    void start(const QDateTime& begin, const QDateTime& end);
    // Any span with start() and end() times, such as the server's time windows.
    template <typename Span>
    requires requires(const Span& span)
    {
        QDateTime(span.start());
        QDateTime(span.end());
    }
    void start(const Span& span) { start(QDateTime(span.start()), QDateTime(span.end())); }
    void stop();

    bool isRunning() const { return m_timer.isActive(); }
    qint64 total() const { return m_total; }
    QDateTime end() const { return m_end; }
    int interval() const { return m_interval; }

signals:
    // Both values are clamped to the int range.
    void update(int left_ms, int timeout_ms);
    void timeout();

public slots:
    void intervalTimeout();

private:
    QTimer m_timer { this };
    qint64 m_total = 0;
    int m_interval = 1000;
    QDateTime m_end;
};
