/*
 * Drives UTimer with a server time the test controls and checks the update and timeout signals it
 * sends, in order. ServerClock installs a time source through mj::setServerNowSource for its
 * lifetime, Span gives start() and end() the way the server's record does, and Ticks logs every
 * signal. Most tests move the clock and then call intervalTimeout() directly instead of waiting
 * for the one-second tick timer; one test fires that timer's timeout signal instead. The last two
 * tests use FakeClock and ServerTime in place of ServerClock, so time comes from the installed
 * clock and from the measured server offset.
 */
#include "account/ServerTime.h"
#include "base/Clock.h"
#include "domain/ServerTypes.h"
#include "support/FakeServices.h"
#include "support/TestEnv.h"
#include "ui/UTimer.h"

namespace {

// A stand-in for the server's time window record.
struct Span {
    // An invalid from means no start was given; the timer then counts the total from now.
    QDateTime from;
    QDateTime to;
    QDateTime start() const { return from; }
    QDateTime end() const { return to; }
};

// Server time under the test's control; restores the default source when done.
struct ServerClock {
    // Five seconds before midnight, so a ten-second span crosses into the next day.
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 55), Qt::UTC);
    ServerClock()
    {
        // The lambda captures this, so each test declares the clock before the timer and it is
        // destroyed after it.
        mj::setServerNowSource([this] { return now; });
    }
    // An empty function clears the source, which usesInstalledServerTime relies on to read the
    // installed clock.
    ~ServerClock() { mj::setServerNowSource({}); }
    // A negative step moves the clock back, as followsServerTimeJump does.
    void advance(qint64 ms) { now = now.addMSecs(ms); }
};

struct Ticks {
    // Pairs of milliseconds left and total span, in the order emitted.
    QList<QPair<int, int>> updates;
    int timeouts = 0;
    // Every signal in order: "u left/total" or "timeout".
    QStringList log;

    explicit Ticks(UTimer& timer)
    {
        QObject::connect(&timer, &UTimer::update, [this](int left, int total) {
            updates << qMakePair(left, total);
            log << QStringLiteral("u %1/%2").arg(left).arg(total);
        });
        QObject::connect(&timer, &UTimer::timeout, [this] {
            ++timeouts;
            log << QStringLiteral("timeout");
        });
    }
};

// Finds the tick timer among the UTimer's children by type.
QTimer* tickTimer(UTimer& timer)
{
    return timer.findChild<QTimer*>();
}

}

class TestUTimer : public QObject {
    Q_OBJECT

private slots:
    void spanWithoutEnd();
    void countsDownOnServerTime_data();
    void countsDownOnServerTime();
    void stopsExactlyOnceAtEnd_data();
    void stopsExactlyOnceAtEnd();
    void spanNotRunning_data();
    void spanNotRunning();
    void followsServerTimeJump();
    void stopAndRestart();
    void tickTimerDrivesTicks();
    void usesInstalledServerTime();
    void followsServerTimeCorrection();
};

void TestUTimer::spanWithoutEnd()
{
    ServerClock server;
    UTimer timer;
    Ticks ticks(timer);
    // An invalid end: one update of 0/0 and a timeout at once, and the timer never runs.
    timer.start(Span { server.now, QDateTime() });
    QCOMPARE(ticks.log, QStringList({ "u 0/0", "timeout" }));
    QVERIFY(!timer.isRunning());
    QVERIFY(!timer.end().isValid());
    // Time moving on afterwards must not restart the tick timer.
    server.advance(5000);
    QVERIFY(!tickTimer(timer)->isActive());
}

void TestUTimer::countsDownOnServerTime_data()
{
    QTest::addColumn<bool>("withStart");
    QTest::addRow("from now") << false;
    QTest::addRow("from the span's start") << true;
}

void TestUTimer::countsDownOnServerTime()
{
    QFETCH(bool, withStart);
    ServerClock server;
    UTimer timer;
    Ticks ticks(timer);
    // A start given 2 s ago makes the total 12 s, the time left 10 s.
    const QDateTime start = withStart ? server.now.addMSecs(-2000) : QDateTime();
    const qint64 total = withStart ? 12000 : 10000;
    // The end is 10 s after now, so without a start the total is 10000 ms.
    timer.start(Span { start, server.now.addMSecs(10000) });
    QVERIFY(timer.isRunning());
    QCOMPARE(timer.total(), total);
    QCOMPARE(tickTimer(timer)->interval(), 1000);
    QVERIFY(!tickTimer(timer)->isSingleShot());
    // Starting emits one update right away, before any tick.
    QCOMPARE(ticks.updates, (QList<QPair<int, int>>({ { 10000, int(total) } })));

    // Across midnight: the server clock starts at 23:59:55.
    for (int i = 1; i <= 9; ++i) {
        server.advance(1000);
        timer.intervalTimeout();
        QCOMPARE(ticks.updates.last(), qMakePair(10000 - 1000 * i, int(total)));
        QVERIFY(timer.isRunning());
    }
    QCOMPARE(ticks.timeouts, 0);
}

void TestUTimer::stopsExactlyOnceAtEnd_data()
{
    QTest::addColumn<int>("lastStep");
    QTest::addRow("tick at the exact end") << 1000;
    // 1300 ms overshoots the end by 300 ms; the time left is still reported as 0, not as a
    // negative value.
    QTest::addRow("tick after the end") << 1300;
}

void TestUTimer::stopsExactlyOnceAtEnd()
{
    QFETCH(int, lastStep);
    ServerClock server;
    UTimer timer;
    Ticks ticks(timer);
    timer.start(Span { QDateTime(), server.now.addMSecs(2000) });
    server.advance(1000);
    timer.intervalTimeout();
    QCOMPARE(ticks.updates.last(), qMakePair(1000, 2000));
    // Cleared so the log holds only what the final tick sends.
    ticks.log.clear();

    server.advance(lastStep);
    timer.intervalTimeout();
    // The update to zero comes before the timeout, and the timeout comes once.
    QCOMPARE(ticks.log, QStringList({ "u 0/2000", "timeout" }));
    QVERIFY(!timer.isRunning());
    QVERIFY(!tickTimer(timer)->isActive());
    QVERIFY(!timer.end().isValid());
    // Ending on time keeps the total at 2000, unlike stop(), which resets it to 0.
    QCOMPARE(timer.total(), 2000);
}

void TestUTimer::spanNotRunning_data()
{
    QTest::addColumn<int>("startOffset");
    QTest::addColumn<int>("endOffset");
    QTest::addColumn<QStringList>("expected");
    // A start at or after the end gives a total of 0 yet still reports 5000 left, with no timeout
    // and no running.
    QTest::addRow("start equals end, in the future") << 5000 << 5000 << QStringList({ "u 5000/0" });
    QTest::addRow("start after end, in the future") << 8000 << 5000 << QStringList({ "u 5000/0" });
    // Total is end minus start, -1000 - (-5000) = 4000, and nothing is left, so the timeout comes
    // at once.
    QTest::addRow("end passed") << -5000 << -1000 << QStringList({ "u 0/4000", "timeout" });
    // Counting from now, the total would be -1 ms and is reported as 0.
    QTest::addRow("no start, end passed") << 0 << -1 << QStringList({ "u 0/0", "timeout" });
}

void TestUTimer::spanNotRunning()
{
    QFETCH(int, startOffset);
    QFETCH(int, endOffset);
    QFETCH(QStringList, expected);
    ServerClock server;
    UTimer timer;
    Ticks ticks(timer);
    // Offset 0 stands for no start, so a start exactly at now can't be expressed here.
    const QDateTime start = startOffset == 0 ? QDateTime() : server.now.addMSecs(startOffset);
    timer.start(Span { start, server.now.addMSecs(endOffset) });
    QCOMPARE(ticks.log, expected);
    QVERIFY(!timer.isRunning());
    QVERIFY(!tickTimer(timer)->isActive());
}

void TestUTimer::followsServerTimeJump()
{
    ServerClock server;
    UTimer timer;
    Ticks ticks(timer);
    timer.start(Span { QDateTime(), server.now.addMSecs(10000) });
    // Five seconds on, 5000 of 10000 ms are left.
    server.advance(1000 + 4000);
    timer.intervalTimeout();
    QCOMPARE(ticks.updates.last(), qMakePair(5000, 10000));
    // Moving the server clock back 3 s gives 3 s back, so the time left follows the clock in both
    // directions.
    server.advance(-3000);
    timer.intervalTimeout();
    QCOMPARE(ticks.updates.last(), qMakePair(8000, 10000));
    QCOMPARE(ticks.timeouts, 0);
}

void TestUTimer::stopAndRestart()
{
    ServerClock server;
    UTimer timer;
    Ticks ticks(timer);
    timer.start(Span { QDateTime(), server.now.addMSecs(3000) });
    // Stopping sends no timeout; timeouts is still 0 at the end of the test.
    timer.stop();
    QVERIFY(!timer.isRunning());
    QCOMPARE(timer.total(), 0);
    QVERIFY(!timer.end().isValid());

    // Restarting while running replaces the span.
    timer.start(Span { QDateTime(), server.now.addMSecs(3000) });
    // The second start replaces the 3000 ms span; its total and first update show 7000.
    timer.start(Span { QDateTime(), server.now.addMSecs(7000) });
    QVERIFY(timer.isRunning());
    QCOMPARE(timer.total(), 7000);
    QCOMPARE(ticks.updates.last(), qMakePair(7000, 7000));
    QCOMPARE(ticks.timeouts, 0);
}

void TestUTimer::tickTimerDrivesTicks()
{
    ServerClock server;
    UTimer timer;
    Ticks ticks(timer);
    timer.start(Span { QDateTime(), server.now.addMSecs(1500) });
    server.advance(1500);
    // What the tick timer's expiry does, without waiting a second.
    QVERIFY(QMetaObject::invokeMethod(tickTimer(timer), "timeout"));
    // The start's own update comes first, then the tick's update to zero and the timeout.
    QCOMPARE(ticks.log, QStringList({ "u 1500/1500", "u 0/1500", "timeout" }));
    QVERIFY(!timer.isRunning());
}

void TestUTimer::usesInstalledServerTime()
{
    // Without a server-time source the installed clock stands in.
    mjtest::FakeClock clock(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    UTimer timer;
    Ticks ticks(timer);
    // Ends 3 s after the clock's noon; 1200 ms later 1800 ms are left.
    timer.start(Span { QDateTime(), clock.currentDateTimeUtc().addMSecs(3000) });
    clock.advance(1200);
    timer.intervalTimeout();
    QCOMPARE(ticks.updates.last(), qMakePair(1800, 3000));
}

void TestUTimer::followsServerTimeCorrection()
{
    const QDateTime noon(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    mjtest::FakeClock clock(noon);
    ServerTime serverTime;
    qint32 lastQuery = 0;
    // Each query gets the next id; the reply below passes the same id back.
    serverTime.setQuerySender([&lastQuery] { return ++lastQuery; });
    UTimer timer;
    Ticks ticks(timer);
    // The server's own record of a time to act.
    timer.start(TimeSpan(QDateTime(), noon.addMSecs(10000)));
    QCOMPARE(ticks.log, QStringList({ "u 10000/10000" }));

    // The answer comes after a 1 s round trip and shows the server 4.5 s ahead of us.
    clock.advance(1000);
    // The local clock reads noon + 1 s; the reply says noon + 5 s, and half the 1 s round trip is
    // added, so server time is noon + 5.5 s.
    serverTime.onTimeFromServer(lastQuery, noon.addMSecs(5000));
    QCOMPARE(serverTime.currentDateTime(), noon.addMSecs(5500));
    // The time left is 10000 - 5500 = 4500 ms.
    timer.intervalTimeout();
    QCOMPARE(ticks.log.last(), QStringLiteral("u 4500/10000"));

    // The local clock moves 4.5 s, bringing server time to noon + 10 s, the end of the span.
    clock.advance(4500);
    timer.intervalTimeout();
    // Skips the start's update and the 4500 update, leaving only the last tick's signals.
    QCOMPARE(ticks.log.mid(2), QStringList({ "u 0/10000", "timeout" }));
    QVERIFY(!timer.isRunning());
}

MJ_TEST_MAIN(TestUTimer)
#include "tst_utimer.moc"
