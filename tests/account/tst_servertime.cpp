/*
 * Tests ServerTime, which keeps an estimate of the server's clock by sending time queries and
 * correcting the local clock from each answer. Most tests run on a FakeClock with a FakeServer
 * whose sender only records request ids. They deliver answers by calling onTimeFromServer directly
 * and fire the named timers by hand, so nothing waits in real time. Other tests connect a
 * ConnectionManager to a ScriptedServer, where a TimeServer answers or holds back time queries, to
 * check the query cycle, the answer timeout and the silence limit that closes the connection. The
 * last tests check which object ServerTime::instance reports as installations and owners come and
 * go.
 */
#include "account/ServerTime.h"
#include "base/Clock.h"
#include "fakeserver/ScriptedServer.h"
#include "fakeserver/SessionScript.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"
#include "support/FakeServices.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <limits>
#include <memory>

namespace {

// Fixed UTC start for the fake clock; every expected time below is derived from it with addMSecs,
// so the expectations are exact millisecond values.
const QDateTime noon(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

// Stands in for the game connection: hands out request ids and counts the queries.
struct FakeServer {
    // Pre-incremented before use, so the first query gets id 42; foreignAnswerIgnored answers id
    // 41, which was never handed out.
    qint32 nextId = 41;
    QList<qint32> sent;
    // The returned sender captures this, so the FakeServer must outlive any ServerTime using it;
    // in Querying it is declared before time and so is destroyed after it.
    ServerTime::QuerySender sender()
    {
        return [this] {
            sent << ++nextId;
            return nextId;
        };
    }
};

// Records the estimate and ping signals in order.
struct SignalLog {
    QStringList events;
    // Connects at construction, so only signals emitted after the log exists are recorded;
    // nextQueryAfterAnswer uses this to see just the second answer.
    explicit SignalLog(ServerTime& time)
    {
        QObject::connect(&time, &ServerTime::updatedEstimate, [this] { events << QStringLiteral("estimate"); });
        QObject::connect(&time, &ServerTime::updatedPing, [this] { events << QStringLiteral("ping"); });
        QObject::connect(&time, &ServerTime::timeout, [this] { events << QStringLiteral("timeout"); });
    }
};

// Reaches one of ServerTime's internal timers (timeoutTimer, nextQueryTimer, silenceTimer) by
// object name.
QTimer* timer(ServerTime& time, const char* name)
{
    return time.findChild<QTimer*>(QLatin1String(name));
}

// Delivers a timer's expiry at once instead of waiting out its interval: it checks the timer was
// armed, stops it so the real interval cannot fire it a second time, then emits timeout through
// the meta-object system.
void fire(QTimer* timer)
{
    QVERIFY(timer->isActive());
    timer->stop();
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

// A server-time object on a fake clock that has sent its first query.
struct Querying {
    // Members are built in declaration order, so the fake clock exists before ServerTime is
    // constructed, and log, declared last, can connect to time.
    mjtest::FakeClock clock;
    FakeServer server;
    ServerTime time;
    SignalLog log { time };

    explicit Querying(const QDateTime& start = noon)
        : clock(start)
    {
        // Setting the sender sends the first query at once, so every test built on Querying starts
        // with one id in server.sent and the answer timeout running.
        time.setQuerySender(server.sender());
    }
};

// Answers every server-time query with its own clock moved by the given offset (or, not
// answering, holds the answer back), and counts the queries; versions are agreed first,
// anything else goes unanswered.
struct TimeServer {
    fakeserver::ScriptedServer server;
    // Added to the server's own clock in each answer; queriesOverGameConnection sets an hour so it
    // can see the estimate shift by that much.
    qint64 offsetMs = 0;
    bool answering = true;
    // Counts every time query seen, whether it was answered or held back.
    int queries = 0;
    // Answers kept while answering is false; a test can push one later to deliver a late answer.
    std::vector<message_t> held;

    TimeServer()
    {
        // Version messages are answered so the connection can reach versionCheckComplete.
        fakeserver::acceptVersions(server);
        server.setResponder([this](const message_t& m) -> std::vector<message_t> {
            // Empty for any message that is not a time query; such messages get no reply and are
            // not counted.
            std::optional<message_t> answer = fakeserver::answerTimeQuery(m, offsetMs);
            if (!answer)
                return {};
            ++queries;
            if (!answering) {
                held.push_back(*answer);
                return {};
            }
            return { *answer };
        });
    }
};

}

// Each private slot is a test case, and a slot ending in _data supplies the rows for the slot of
// the same name.
class TestServerTime : public QObject {
    Q_OBJECT

private slots:
    void followsLocalClockBeforeAnswer();
    void answer_data();
    void answer();
    void nextQueryAfterAnswer();
    void foreignAnswerIgnored();
    void unreadableTimeIgnored_data();
    void unreadableTimeIgnored();
    void timeoutSchedulesNextQuery();
    void lateAnswerAccepted();
    void roundTripIsMonotonic_data();
    void roundTripIsMonotonic();
    void noSenderStopsQueries();
    void sourceOfServerNow();
    void queriesOverGameConnection();
    void managerGoneStopsQueries();
    void lateAnswerKeepsTheConnection();
    void silenceClosesTheConnection();
    void silenceLimit_data();
    void silenceLimit();
    void installationLastsItsScope();
    void installedInstanceGoesWithItsOwner();
};

void TestServerTime::followsLocalClockBeforeAnswer()
{
    mjtest::FakeClock clock(noon);
    // No sender is set, so no query goes out: the estimate is just the fake clock read as UTC, and
    // ping and lastPing stay 0.
    ServerTime time;
    QCOMPARE(time.currentDateTime(), noon);
    clock.advance(1234);
    QCOMPARE(time.currentDateTime(), noon.addMSecs(1234));
    QCOMPARE(time.currentDateTime().timeSpec(), Qt::UTC);
    QCOMPARE(time.ping(), 0);
    QCOMPARE(time.lastPing(), 0);
}

void TestServerTime::answer_data()
{
    // The local clock reads 12:00:00.000 + rtt when the answer arrives, and so does the
    // estimate; the server's answer is chosen to put the estimate where each row needs it.
    QTest::addColumn<int>("rtt");
    QTest::addColumn<QDateTime>("serverTime");
    QTest::addColumn<QStringList>("signalsExpected");
    QTest::addColumn<QDateTime>("estimateAfter");
    const QDateTime server = noon;
    // Answer at local noon+400 with server time noon+150 gives the window noon+150 to noon+550;
    // the estimate noon+400 lies inside it, so only ping is emitted and the estimate stays.
    QTest::addRow("inside the window") << 400 << server.addMSecs(150) << QStringList({ "ping" }) << noon.addMSecs(400);
    // Edges count as inside: server noon+400 makes the window noon+400 to noon+800, which starts
    // exactly at the estimate.
    QTest::addRow("at the window's start")
        << 400 << server.addMSecs(400) << QStringList({ "ping" }) << noon.addMSecs(400);
    // Server noon makes the window noon to noon+400, which ends exactly at the estimate.
    QTest::addRow("at the window's end") << 400 << server << QStringList({ "ping" }) << noon.addMSecs(400);
    // The window noon+1400 to noon+1800 lies past the estimate, so it jumps to the server time
    // plus half the round trip, noon+1600, and estimate is emitted before ping.
    QTest::addRow("estimate behind") << 400 << server.addMSecs(1400) << QStringList({ "estimate", "ping" })
                                     << server.addMSecs(1400 + 200);
    // The window noon-1 to noon+399 ends one millisecond short of noon+400, so the estimate is
    // moved back to noon-1+200.
    QTest::addRow("estimate ahead") << 400 << server.addMSecs(-1) << QStringList({ "estimate", "ping" })
                                    << server.addMSecs(-1 + 200);
    // Half of 401 is taken as 200, so the corrected estimate is the server time plus 200.
    QTest::addRow("odd round trip truncates")
        << 401 << server.addMSecs(5000) << QStringList({ "estimate", "ping" }) << server.addMSecs(5000 + 200);
    // With a zero round trip the window is a single instant, and the estimate becomes exactly the
    // answered time a day ahead.
    QTest::addRow("next day") << 0 << server.addDays(1) << QStringList({ "estimate", "ping" }) << server.addDays(1);
}

void TestServerTime::answer()
{
    QFETCH(int, rtt);
    QFETCH(QDateTime, serverTime);
    QFETCH(QStringList, signalsExpected);
    QFETCH(QDateTime, estimateAfter);
    Querying querying;
    // Binding by reference, so the names are the fixture's own members and the log sees signals
    // from this very time.
    auto& [clock, server, time, log] = querying;
    QCOMPARE(server.sent.size(), 1);
    clock.advance(rtt);
    // Answers the one outstanding query, whose id is the last one the FakeServer handed out.
    time.onTimeFromServer(server.sent.last(), serverTime);
    QCOMPARE(log.events, signalsExpected);
    // Both report the fake clock's advance between sending the query and receiving its answer.
    QCOMPARE(time.ping(), rtt);
    QCOMPARE(time.lastPing(), rtt);
    QCOMPARE(time.currentDateTime(), estimateAfter);
    // Afterwards the estimate runs on with the local clock.
    clock.advance(2500);
    QCOMPARE(time.currentDateTime(), estimateAfter.addMSecs(2500));
}

void TestServerTime::nextQueryAfterAnswer()
{
    mjtest::FakeClock clock(noon);
    FakeServer server;
    ServerTime time;
    time.setQuerySender(server.sender());
    QTimer* timeout = timer(time, "timeoutTimer");
    QTimer* next = timer(time, "nextQueryTimer");
    QVERIFY(timeout->isActive());
    // The answer wait is a single-shot 10000 ms timer, and no next query is scheduled while it
    // runs.
    QCOMPARE(timeout->interval(), 10000);
    QVERIFY(timeout->isSingleShot());
    QVERIFY(!next->isActive());

    clock.advance(100);
    // Takes milliseconds since the epoch instead of a QDateTime: rtt 100 and server noon+50 give
    // the window noon+50 to noon+150, which holds the estimate noon+100.
    time.onTimeFromServerMs(server.sent.last(), noon.toMSecsSinceEpoch() + 50);
    // The answer stops the timeout and arms a single-shot 60000 ms pause before the next query,
    // without sending one yet.
    QVERIFY(!timeout->isActive());
    QVERIFY(next->isActive());
    QCOMPARE(next->interval(), 60000);
    QVERIFY(next->isSingleShot());
    QCOMPARE(server.sent.size(), 1);

    // The pause's expiry sends query two and re-arms the answer timeout.
    fire(next);
    QCOMPARE(server.sent.size(), 2);
    QVERIFY(timeout->isActive());

    // The same answer twice counts once.
    clock.advance(30);
    // Made after the first answer so only the second answer's signals are logged.
    SignalLog log(time);
    // Query two left at local noon+100 and is answered at noon+130, so rtt is 30 and the window
    // noon+100 to noon+130 holds the estimate; only ping fires.
    time.onTimeFromServer(server.sent.last(), noon.addMSecs(100));
    // The id is no longer pending after the first call, so this repeat changes nothing.
    time.onTimeFromServer(server.sent.last(), noon.addMSecs(100));
    QCOMPARE(log.events, QStringList({ "ping" }));
    QCOMPARE(time.ping(), 30);
}

void TestServerTime::foreignAnswerIgnored()
{
    Querying querying;
    auto& [clock, server, time, log] = querying;
    clock.advance(200);
    // Id 41 was never sent (the first query is 42), so even an answer an hour ahead leaves the
    // estimate, ping and both timers as they were.
    time.onTimeFromServer(server.sent.last() - 1, noon.addSecs(3600));
    QVERIFY(log.events.isEmpty());
    QCOMPARE(time.ping(), 0);
    QCOMPARE(time.currentDateTime(), noon.addMSecs(200));
    QVERIFY(timer(time, "timeoutTimer")->isActive());
    QVERIFY(!timer(time, "nextQueryTimer")->isActive());
}

void TestServerTime::unreadableTimeIgnored_data()
{
    QTest::addColumn<qint64>("serverMs");
    // Each decodes to a valid date, but near the ends of the range the estimate would soon
    // run past the last date there is.
    QTest::addRow("last millisecond") << std::numeric_limits<qint64>::max();
    QTest::addRow("first millisecond") << std::numeric_limits<qint64>::min();
    QTest::addRow("before 1970") << qint64(-1);
    QTest::addRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

void TestServerTime::unreadableTimeIgnored()
{
    QFETCH(qint64, serverMs);
    Querying querying;
    auto& [clock, server, time, log] = querying;
    clock.advance(200);
    // The id matches, so the query ends and the next one is scheduled, but the time is refused: no
    // signal, ping 0, and the estimate keeps following the local clock.
    time.onTimeFromServerMs(server.sent.last(), serverMs);
    QVERIFY(log.events.isEmpty());
    QCOMPARE(time.ping(), 0);
    QCOMPARE(time.currentDateTime(), noon.addMSecs(200));

    // The cycle goes on, and the next good answer is taken.
    fire(timer(time, "nextQueryTimer"));
    // Query two left at local noon+200 and is answered at noon+300 with noon+30s: the estimate
    // lies before the window noon+30000 to noon+30100, so it becomes noon+30000+50.
    clock.advance(100);
    time.onTimeFromServer(server.sent.last(), noon.addSecs(30));
    QCOMPARE(log.events, QStringList({ "estimate", "ping" }));
    QCOMPARE(time.currentDateTime(), noon.addSecs(30).addMSecs(50));
}

void TestServerTime::timeoutSchedulesNextQuery()
{
    Querying querying;
    auto& [clock, server, time, log] = querying;
    // Advancing the fake clock does not fire the timeout by itself; fire delivers it below.
    clock.advance(10000);
    fire(timer(time, "timeoutTimer"));
    // Only timeout is emitted; the next query is scheduled the usual 60000 ms away and nothing is
    // resent at once.
    QCOMPARE(log.events, QStringList({ "timeout" }));
    QTimer* next = timer(time, "nextQueryTimer");
    QVERIFY(next->isActive());
    QCOMPARE(next->interval(), 60000);
    QCOMPARE(server.sent.size(), 1);

    fire(next);
    QCOMPARE(server.sent.size(), 2);
    clock.advance(250);
    // The clock reads noon+10250 and the window noon+10000 to noon+10250 ends on it, so the answer
    // corrects nothing and only sets ping.
    time.onTimeFromServer(server.sent.last(), noon.addMSecs(10000));
    QCOMPARE(time.ping(), 250);
    QVERIFY(timer(time, "nextQueryTimer")->isActive());
}

void TestServerTime::lateAnswerAccepted()
{
    Querying querying;
    auto& [clock, server, time, log] = querying;
    clock.advance(10000);
    fire(timer(time, "timeoutTimer"));
    clock.advance(5000);
    // An answer to the timed-out query still counts: rtt is 15000 and the estimate noon+15000 lies
    // before the window noon+20000 to noon+35000, so it becomes noon+20000+7500.
    time.onTimeFromServer(server.sent.last(), noon.addMSecs(20000));
    QCOMPARE(time.ping(), 15000);
    QCOMPARE(log.events, QStringList({ "timeout", "estimate", "ping" }));
    QCOMPARE(time.currentDateTime(), noon.addMSecs(20000 + 7500));
    // One cycle only: the pause restarts from the answer.
    QTimer* next = timer(time, "nextQueryTimer");
    fire(next);
    QCOMPARE(server.sent.size(), 2);
    QVERIFY(!next->isActive());
}

void TestServerTime::roundTripIsMonotonic_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("wallAtAnswer");
    // Starts 100 ms before midnight, so the 300 ms round trip ends on the next day.
    const QDateTime beforeMidnight(QDate(2026, 1, 1), QTime(23, 59, 59, 900), Qt::UTC);
    QTest::addRow("across midnight") << beforeMidnight << beforeMidnight.addMSecs(300);
    QTest::addRow("wall clock set back an hour") << noon << noon.addSecs(-3600);
    QTest::addRow("wall clock set forward a day") << noon << noon.addDays(1);
}

void TestServerTime::roundTripIsMonotonic()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, wallAtAnswer);
    Querying querying(start);
    auto& [clock, server, time, log] = querying;
    clock.advance(300);
    // Only the wall reading jumps; the round trip follows the clock's 300 ms advance, which is
    // what ping must show in every row.
    clock.setWallClock(wallAtAnswer);
    // Ahead of the estimate in every row, so the answer corrects it.
    const QDateTime serverTime = start.addMSecs(1000);
    time.onTimeFromServer(server.sent.last(), serverTime);
    QCOMPARE(time.ping(), 300);
    QVERIFY(log.events.contains(QStringLiteral("ping")));
    // Whatever the wall clock did, the estimate lands in the answer's window.
    QCOMPARE(time.currentDateTime(), serverTime.addMSecs(150));
}

void TestServerTime::noSenderStopsQueries()
{
    Querying querying;
    auto& [clock, server, time, log] = querying;
    // An empty sender stops both timers and drops the pending query.
    time.setQuerySender({});
    QVERIFY(!timer(time, "timeoutTimer")->isActive());
    QVERIFY(!timer(time, "nextQueryTimer")->isActive());
    QVERIFY(!time.isQueryPending());

    // An answer to the abandoned query and a stray scheduled query do nothing.
    time.onTimeFromServer(server.sent.last(), noon.addSecs(60));
    // With no sender a requested query sends nothing, so sent keeps only the first id.
    time.pingServer();
    QCOMPARE(server.sent.size(), 1);
    QVERIFY(log.events.isEmpty());
    clock.advance(700);
    QCOMPARE(time.currentDateTime(), noon.addMSecs(700));
}

void TestServerTime::sourceOfServerNow()
{
    mjtest::FakeClock clock(noon);
    {
        FakeServer server;
        // No Installation is made here, yet mj::serverNow follows this object for as long as it
        // lives.
        ServerTime time;
        time.setQuerySender(server.sender());
        clock.advance(100);
        time.onTimeFromServer(server.sent.last(), noon.addSecs(30));
        // rtt 100 and an answer of noon+30s put the estimate at noon+30s+50.
        QCOMPARE(mj::serverNow(), noon.addSecs(30).addMSecs(50));
        clock.advance(1000);
        QCOMPARE(mj::serverNow(), time.currentDateTime());
    }
    // Gone: the local clock stands in again.
    QCOMPARE(mj::serverNow(), clock.currentDateTimeUtc());
}

void TestServerTime::queriesOverGameConnection()
{
    TimeServer peer;
    // One hour, in milliseconds.
    peer.offsetMs = 3600 * 1000;
    QVERIFY(peer.server.start());
    ConnectionManager cm(false);
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    cm.connectToHost(QStringLiteral("127.0.0.1"), peer.server.port());
    // Waits up to 5 s for the version exchange that TimeServer answers.
    QVERIFY(versions.wait(5000));

    ServerTime time;
    QSignalSpy estimates(&time, &ServerTime::updatedEstimate);
    QSignalSpy pings(&time, &ServerTime::updatedPing);
    // Attaching the manager sends the first query at once, so it is pending before the event loop
    // runs.
    time.setConnectionManager(&cm);
    QCOMPARE(time.connectionManager(), &cm);
    QVERIFY(time.isQueryPending());
    QVERIFY(pings.wait(5000));
    QCOMPARE(peer.queries, 1);
    QCOMPARE(estimates.count(), 1);
    QVERIFY(!time.isQueryPending());
    // The server's clock runs an hour ahead, and so does the estimate now.
    const qint64 ahead = QDateTime::currentDateTimeUtc().msecsTo(time.currentDateTime());
    QVERIFY2(qAbs(ahead - peer.offsetMs) < 5000, qPrintable(QString::number(ahead)));

    QTimer* next = timer(time, "nextQueryTimer");
    QVERIFY(next->isActive());
    // Firing the pause sends a second query over the socket.
    fire(next);
    QVERIFY(pings.wait(5000));
    QCOMPARE(peer.queries, 2);

    // Cut off: nothing scheduled, and the old connection's answers no longer count.
    time.setConnectionManager(nullptr);
    QCOMPARE(time.connectionManager(), nullptr);
    QVERIFY(!timer(time, "timeoutTimer")->isActive());
    QVERIFY(!timer(time, "nextQueryTimer")->isActive());
    QSignalSpy answers(&cm, &ConnectionManager::timeFromServer);
    cm.query_current_time();
    QVERIFY(answers.wait(5000));
    QCOMPARE(peer.queries, 3);
    QCOMPARE(pings.count(), 2);
    QCOMPARE(time.connectionManager(), nullptr);
    QCOMPARE(peer.server.failures(), QStringList());
}

// Connected to a server that holds its time answers back; versions agreed.
struct HeldAnswers {
    // Built in declaration order: peer, then cm, then the spy on cm's disconnected signal.
    TimeServer peer;
    ConnectionManager cm { false };
    QSignalSpy closed { &cm, &ConnectionManager::disconnected };

    // Holds answers back before starting, so the first time query is counted but left unanswered;
    // returns false if the server does not start or versions are not agreed within 5 s.
    bool connect()
    {
        peer.answering = false;
        if (!peer.server.start())
            return false;
        QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
        cm.connectToHost(QStringLiteral("127.0.0.1"), peer.server.port());
        return versions.wait(5000);
    }
};

void TestServerTime::lateAnswerKeepsTheConnection()
{
    HeldAnswers line;
    QVERIFY(line.connect());
    ServerTime time;
    QSignalSpy pings(&time, &ServerTime::updatedPing);
    time.setConnectionManager(&line.cm);
    // The query reaches the server through the event loop, so the count is polled.
    QTRY_COMPARE(line.peer.queries, 1);
    // The answer timeout expires while the answer is still held.
    fire(timer(time, "timeoutTimer"));
    // A slow answer is no lost line: the connection stays and the query still waits.
    QCOMPARE(line.closed.count(), 0);
    QCOMPARE(line.cm.connection().state(), QAbstractSocket::ConnectedState);
    QVERIFY(time.isQueryPending());

    // Releases the first held answer to the client.
    line.peer.server.push(line.peer.held.front());
    QVERIFY(pings.wait(5000));
    QVERIFY(!time.isQueryPending());
    // An answer stops the silence timer as well as ending the query.
    QVERIFY(!timer(time, "silenceTimer")->isActive());
    QVERIFY(timer(time, "nextQueryTimer")->isActive());
    QCOMPARE(line.closed.count(), 0);
    QCOMPARE(line.peer.server.failures(), QStringList());
}

void TestServerTime::silenceClosesTheConnection()
{
    HeldAnswers line;
    QVERIFY(line.connect());
    ServerTime time;
    time.setConnectionManager(&line.cm);
    QTRY_COMPARE(line.peer.queries, 1);
    QVERIFY(time.isQueryPending());
    QTimer* silence = timer(time, "silenceTimer");
    // The silence limit is a single-shot 45000 ms timer running while the query waits.
    QCOMPARE(silence->interval(), 45000);
    QVERIFY(silence->isSingleShot());
    fire(silence);
    // The line is given up at once and its end reported once, as the server's close; no query
    // waits on it, and none is scheduled.
    QCOMPARE(line.closed.count(), 1);
    QCOMPARE(line.cm.connection().state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!time.isQueryPending());
    QVERIFY(!timer(time, "timeoutTimer")->isActive());
    QVERIFY(!timer(time, "nextQueryTimer")->isActive());
    QVERIFY(!silence->isActive());
    // Gives any later disconnect report time to arrive; the count must still be one.
    QTest::qWait(100);
    QCOMPARE(line.closed.count(), 1);
    QCOMPARE(line.peer.server.failures(), QStringList());
}

void TestServerTime::silenceLimit_data()
{
    QTest::addColumn<bool>("answering");
    QTest::addColumn<int>("chatterMs");
    QTest::addColumn<bool>("closes");
    QTest::addRow("nothing at all while a query waits") << false << 0 << true;
    // A system message is pushed about every 100 ms for 1500 ms, over twice the 600 ms limit; the
    // line must stay open throughout and close only once the chatter stops.
    QTest::addRow("other messages while a query waits") << false << 1500 << true;
    // Answers come back, so no query is left waiting and the quiet time between them never counts.
    QTest::addRow("silent between answered queries") << true << 0 << false;
}

// Only a server that sends nothing at all while a query waits is given up, and only after the
// limit has passed since its last message.
void TestServerTime::silenceLimit()
{
    QFETCH(bool, answering);
    QFETCH(int, chatterMs);
    QFETCH(bool, closes);
    constexpr int limitMs = 600;
    HeldAnswers line;
    QVERIFY(line.connect());
    line.peer.answering = answering;
    ServerTime time;
    // A short timeout and limit keep the real waits in this test to a few seconds.
    time.setAnswerTimeoutMs(100);
    time.setSilenceLimitMs(limitMs);
    QSignalSpy pings(&time, &ServerTime::updatedPing);
    time.setConnectionManager(&line.cm);
    QTRY_COMPARE(line.peer.queries, 1);

    // A non-time message that counts as the server talking.
    const message_t chatter = styx::encode(styx::system_message_packet { 1, 1, "still here", {} });
    QElapsedTimer talking;
    talking.start();
    while (talking.elapsed() < chatterMs) {
        line.peer.server.push(chatter);
        QTest::qWait(100);
        // Checked after each message: the line stays open for as long as the chatter lasts.
        QCOMPARE(line.closed.count(), 0);
    }
    if (!closes) {
        QTRY_COMPARE(pings.count(), 1);
        // Three limits, 1800 ms, of silence with the query already answered must not close the
        // line.
        QTest::qWait(3 * limitMs);
        QCOMPARE(line.closed.count(), 0);
        QCOMPARE(line.cm.connection().state(), QAbstractSocket::ConnectedState);
        return;
    }
    // Allows the limit plus 5000 ms for the close to arrive.
    QTRY_COMPARE_WITH_TIMEOUT(line.closed.count(), 1, limitMs + 5000);
    QCOMPARE(line.cm.connection().state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!time.isQueryPending());
    QCOMPARE(pings.count(), 0);
    QCOMPARE(line.peer.server.failures(), QStringList());
}

void TestServerTime::managerGoneStopsQueries()
{
    mjtest::FakeClock clock(noon);
    ServerTime time;
    // Held by unique_ptr so the test can destroy it while time still refers to it.
    auto cm = std::make_unique<ConnectionManager>(false);
    time.setConnectionManager(cm.get());
    QVERIFY(timer(time, "timeoutTimer")->isActive());
    // Destroying the manager must clear time's reference and stop its timers, as the checks below
    // show.
    cm.reset();
    QCOMPARE(time.connectionManager(), nullptr);
    QVERIFY(!time.isQueryPending());
    QVERIFY(!timer(time, "timeoutTimer")->isActive());
    QVERIFY(!timer(time, "nextQueryTimer")->isActive());
    // A query request after that sends nothing and leaves no query pending.
    time.pingServer();
    QVERIFY(!time.isQueryPending());
    clock.advance(500);
    QCOMPARE(time.currentDateTime(), noon.addMSecs(500));
}

void TestServerTime::installationLastsItsScope()
{
    QCOMPARE(ServerTime::instance(), nullptr);
    ServerTime outer;
    ServerTime inner;
    {
        // An Installation sets the instance for its scope and restores the previous one when the
        // scope ends, so installations nest.
        const mj::Installation installedOuter(&outer);
        QCOMPARE(ServerTime::instance(), &outer);
        {
            const mj::Installation installedInner(&inner);
            QCOMPARE(ServerTime::instance(), &inner);
        }
        QCOMPARE(ServerTime::instance(), &outer);
    }
    QCOMPARE(ServerTime::instance(), nullptr);
}

void TestServerTime::installedInstanceGoesWithItsOwner()
{
    // The program's instance lives inside the application's life: when its owner goes, no
    // caller reaches the dead object, even with the installation still in scope.
    {
        auto owner = std::make_unique<QObject>();
        auto* time = new ServerTime(nullptr, owner.get());
        const mj::Installation installed(time);
        QCOMPARE(ServerTime::instance(), time);
        owner.reset();
        // instance() is already null although installed is still in scope; its destructor at the
        // block's end must leave it null.
        QCOMPARE(ServerTime::instance(), nullptr);
    }
    QCOMPARE(ServerTime::instance(), nullptr);

    // Another instance that never was installed leaves the installed one alone.
    ServerTime installedTime;
    // install sets the instance directly, with no scope to undo it.
    ServerTime::install(&installedTime);
    // Creates and destroys an instance that was never installed; the installed one must stay.
    delete new ServerTime;
    QCOMPARE(ServerTime::instance(), &installedTime);
    // Installing null clears it again before installedTime goes out of scope.
    ServerTime::install(nullptr);
    QCOMPARE(ServerTime::instance(), nullptr);
}

MJ_TEST_MAIN_CORE(TestServerTime)
#include "tst_servertime.moc"
