/*
 * Tests request_handler, which numbers outstanding requests from 1 upward and maps each number to
 * its class until take removes it, and table_request_throttle, which refuses a repeat of one class
 * on one table for three seconds. Each throttle reads time from a fake clock, either the one
 * passed in or the one installed last, and counts only elapsed time, never wall-clock jumps. A
 * ConnectionManager owns three named registries and a throttle, and these are distinct for every
 * manager.
 */
#include "server/ConnectionManager.h"
#include "server/RequestRegistry.h"
#include "support/FakeServices.h"
#include "support/TestEnv.h"

#include <QTest>

#include <stdexcept>

class TestRequestRegistry : public QObject {
    Q_OBJECT

private slots:
    void numbersStartAtOneAndAreNotReused();
    void takeReturnsTheClassOnce();
    void addRefusesARecordedNumber();
    void managerRegistriesHaveTheirNames();
    void throttleUsesTheClockItIsGiven();
    void throttleRefusesWithinThreeSeconds();
    void throttleKeysByTableAndClass();
    void throttleClearFreesTheKey();
    void throttleIgnoresWallClockJumps_data();
    void throttleIgnoresWallClockJumps();
};

void TestRequestRegistry::numbersStartAtOneAndAreNotReused()
{
    // The name given here reappears in error texts, so a failure says which registry it came from.
    request_handler registry("test_requests");
    QCOMPARE(registry.next(116), 1);
    QCOMPARE(registry.next(91), 2);
    QCOMPARE(registry.take(1), 116);
    // A taken number is not handed out again.
    QCOMPARE(registry.next(5), 3);
    QCOMPARE(registry.take(2), 91);
    QCOMPARE(registry.take(3), 5);
    // Once every number is taken the registry is empty; size counts only outstanding entries.
    QCOMPARE(registry.size(), std::size_t(0));
}

void TestRequestRegistry::takeReturnsTheClassOnce()
{
    request_handler registry("service_requests");
    const std::int32_t seq = registry.next(80);
    QVERIFY(registry.contains(seq));
    QCOMPARE(registry.take(seq), 80);
    QVERIFY(!registry.contains(seq));
    // A second take of the same number throws std::runtime_error naming both the number and the
    // registry.
    try {
        registry.take(seq);
        QFAIL("a second take must fail");
    } catch (const std::runtime_error& e) {
        QCOMPARE(std::string(e.what()), std::string("non-existant request with seq 1 (\"service_requests\")"));
    }
}

void TestRequestRegistry::addRefusesARecordedNumber()
{
    request_handler registry("filter_join_requests");
    const std::int32_t seq = registry.next(170);
    try {
        // add records a caller-chosen number with a class and refuses a number still outstanding,
        // even for a different class.
        registry.add(172, seq);
        QFAIL("adding a recorded number must fail");
    } catch (const std::runtime_error& e) {
        QCOMPARE(std::string(e.what()),
            std::string("outstanding request with seq 1 already present (\"filter_join_requests\")"));
    }
    QCOMPARE(registry.take(seq), 170);
    // After take has freed number 1, the same number is accepted again, now for class 172.
    registry.add(172, seq);
    QCOMPARE(registry.take(seq), 172);
}

void TestRequestRegistry::managerRegistriesHaveTheirNames()
{
    ConnectionManager cm(false);
    QCOMPARE(std::string(cm.serviceRequests().name()), std::string("service_requests"));
    QCOMPARE(std::string(cm.localServiceRequests().name()), std::string("local_service_requests"));
    QCOMPARE(std::string(cm.filterJoinRequests().name()), std::string("filter_join_requests"));
    // The accessor returns the same object each time, not a fresh registry.
    QCOMPARE(&cm.serviceRequests(), &cm.serviceRequests());
    // Each manager has registries of its own.
    ConnectionManager other(false);
    QVERIFY(&other.serviceRequests() != &cm.serviceRequests());
    QVERIFY(&other.localServiceRequests() != &cm.localServiceRequests());
    QVERIFY(&other.filterJoinRequests() != &cm.filterJoinRequests());
    QVERIFY(&other.tableRequestThrottle() != &cm.tableRequestThrottle());
}

void TestRequestRegistry::throttleUsesTheClockItIsGiven()
{
    // Each fake clock installs itself; the one made last is the installed clock.
    mjtest::FakeClock given;
    mjtest::FakeClock installed;
    // Passing &given ties this throttle to that clock, so advancing installed by 5000 ms below
    // must not age the request.
    table_request_throttle throttle(&given);
    QVERIFY(throttle.allow(7, 32));
    installed.advance(5000);
    QTest::ignoreMessage(QtWarningMsg, "Request 32 already issued for table 7");
    QVERIFY(!throttle.allow(7, 32));
    // 3000 ms on the given clock is enough, and the warning reports the age in whole seconds.
    given.advance(3000);
    QTest::ignoreMessage(QtWarningMsg, "3 seconds since last request 32 for table 7");
    QVERIFY(throttle.allow(7, 32));

    // A manager's throttle ages by the clock set on the manager.
    ConnectionManager cm(false);
    // setClock on the manager must reach its throttle; 5000 ms on the installed clock still leaves
    // the request refused.
    cm.setClock(&given);
    QVERIFY(cm.tableRequestThrottle().allow(8, 30));
    installed.advance(5000);
    QTest::ignoreMessage(QtWarningMsg, "Request 30 already issued for table 8");
    QVERIFY(!cm.tableRequestThrottle().allow(8, 30));
}

void TestRequestRegistry::throttleRefusesWithinThreeSeconds()
{
    mjtest::FakeClock clock;
    // Without a clock argument the throttle uses the installed one, here the only fake clock.
    table_request_throttle throttle;
    QVERIFY(throttle.allow(7, 32));
    clock.advance(2000);
    QTest::ignoreMessage(QtWarningMsg, "Request 32 already issued for table 7");
    QVERIFY(!throttle.allow(7, 32));
    // 2000 + 1000 = 3000 ms is the first age let through; a warning still notes the repeat.
    clock.advance(1000);
    QTest::ignoreMessage(QtWarningMsg, "3 seconds since last request 32 for table 7");
    QVERIFY(throttle.allow(7, 32));
    // The let-through request is the new reference point.
    clock.advance(2999);
    QTest::ignoreMessage(QtWarningMsg, "Request 32 already issued for table 7");
    // 2999 ms after the second send is one short of the limit, so the repeat is refused.
    QVERIFY(!throttle.allow(7, 32));
}

void TestRequestRegistry::throttleKeysByTableAndClass()
{
    mjtest::FakeClock clock;
    table_request_throttle throttle;
    // The key is the pair of table and class: class 30 on table 7 and class 32 on table 8 are each
    // a first request.
    QVERIFY(throttle.allow(7, 32));
    QVERIFY(throttle.allow(7, 30));
    QVERIFY(throttle.allow(8, 32));
}

void TestRequestRegistry::throttleClearFreesTheKey()
{
    mjtest::FakeClock clock;
    table_request_throttle throttle;
    QVERIFY(throttle.allow(7, 30));
    throttle.clear(7, 30);
    // No age warning: the key is gone.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("seconds since last request")));
    // failOnWarning makes any age warning here fail the test, proving clear removed the record.
    QVERIFY(throttle.allow(7, 30));
    QTest::ignoreMessage(QtWarningMsg, "non-existant table request, table 9 req: 36");
    // Clearing a pair that was never recorded only warns and does not throw.
    throttle.clear(9, 36);
}

void TestRequestRegistry::throttleIgnoresWallClockJumps_data()
{
    QTest::addColumn<qint64>("wallJumpSeconds");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<bool>("allowed");

    // Only the time that really passed counts.
    QTest::addRow("wall clock back a day, one second passed") << qint64(-86400) << qint64(1000) << false;
    // One second after a forward hour's jump, like one after a backward day's, is within three
    // seconds and refused; four seconds passes whatever the wall clock did.
    QTest::addRow("wall clock forward an hour, one second passed") << qint64(3600) << qint64(1000) << false;
    QTest::addRow("wall clock back over midnight, four seconds passed") << qint64(-43200) << qint64(4000) << true;
}

void TestRequestRegistry::throttleIgnoresWallClockJumps()
{
    QFETCH(qint64, wallJumpSeconds);
    QFETCH(qint64, elapsedMs);
    QFETCH(bool, allowed);

    // Starting one second before midnight makes every jump cross a day boundary.
    mjtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59), Qt::UTC));
    table_request_throttle throttle;
    QVERIFY(throttle.allow(3, 34));
    clock.setWallClock(clock.currentDateTimeUtc().addSecs(wallJumpSeconds));
    clock.advance(elapsedMs);
    // The pattern matches either warning, refused or aged, since both end with the table.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("for table 3$")));
    QCOMPARE(throttle.allow(3, 34), allowed);
}

MJ_TEST_MAIN_CORE(TestRequestRegistry)
#include "tst_requestregistry.moc"
