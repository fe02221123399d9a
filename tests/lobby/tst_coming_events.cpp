/*
 * Tests the coming-events feature end to end. A model merges the server's announced events with
 * events derived from registered tournaments, and a view shows one popup at a time, counting down
 * to the earliest event that qualifies. Kinds used here are 0 maintenance, 1 tournament start, 2
 * later round start and 3 round end, where a round end is its start plus its length in seconds.
 * FakeSchedules feeds tournaments and emits the source's signals, and FakeServerTime installs a
 * movable clock as the server time. expire() fires a popup's or the view's named timer at once, so
 * each step runs at a chosen instant without waiting.
 */
#include "account/ServerTime.h"
#include "app/Identity.h"
#include "base/Installed.h"
#include "base/Utils.h"
#include "fakeserver/ScriptedServer.h"
#include "lobby/ComingEventPopup.h"
#include "lobby/ComingEventsModel.h"
#include "lobby/ComingEventsView.h"
#include "lobby/TournamentScheduleSource.h"
#include "net/MessageBuffer.h"
#include "server/ConnectionManager.h"
#include "server/WireRecords.h"
#include "support/FakeServices.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <map>

namespace {

// Every test time falls on this one UTC day, so describe() can leave the date out for it and show
// only the clock time.
QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, 14), QTime(hour, minute, second), Qt::UTC);
}

// "kind hh:mm[:ss]" per event, so that a failed comparison shows the lists.
QStringList describe(const ComingEvents& events)
{
    QStringList out;
    for (const ComingEvent& e : events) {
        // Seconds are shown only when nonzero: at(10, 0, 10) gives "10:00:10", at(10, 0) gives
        // "10:00".
        const QString format = e.time.time().second() ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm");
        // An event on another day gets an "MM-dd " prefix, so an event three days ahead cannot
        // pass for one on the test day.
        const QString day = e.time.date() == at(0, 0).date() ? QString() : e.time.toString(QStringLiteral("MM-dd "));
        out << QStringLiteral("%1 %2%3").arg(e.kind).arg(day, e.time.toString(format));
    }
    return out;
}

// registered goes into flag, which is what the model tests when deciding to follow a tournament;
// the separate registered field is left untouched here.
TournamentInfo tournament(qint32 id, const QList<QDateTime>& starts, const QList<int>& lengths, bool registered = true,
    TournamentInfo::status_t status = TournamentInfo::Open)
{
    TournamentInfo info;
    info.id = id;
    info.flag = registered;
    info.status = status;
    info.roundsStart = starts;
    info.roundsLength = lengths;
    return info;
}

// The tournament lobby as the coming events see it.
class FakeSchedules : public TournamentScheduleSource {
public:
    // A std::map, so tournamentIds() lists ids in ascending order whatever order they were added
    // in.
    std::map<qint32, TournamentInfo> infos;

    QList<qint32> tournamentIds() const override
    {
        QList<qint32> ids;
        for (const auto& entry : infos)
            ids << entry.first;
        return ids;
    }
    TournamentInfo tournamentInfo(qint32 id) const override
    {
        const auto found = infos.find(id);
        // An unknown id yields a default-constructed TournamentInfo rather than failing.
        return found == infos.end() ? TournamentInfo() : found->second;
    }
    void add(const TournamentInfo& info)
    {
        // The map is updated before the signal, so a slot that reads back through tournamentInfo()
        // already sees the new state; update and remove keep the same order.
        infos[info.id] = info;
        emit tournamentAdded(info);
    }
    void update(const TournamentInfo& info)
    {
        infos[info.id] = info;
        emit tournamentUpdated(info);
    }
    void remove(qint32 id)
    {
        infos.erase(id);
        emit tournamentRemoved(id);
    }
};

// The server-time service on a clock the test moves.
struct FakeServerTime {
    // Declared before serverTime, which is built with the clock's address, and installed last;
    // this member order is also the construction order.
    mjtest::FakeClock clock;
    ServerTime serverTime { &clock };
    mj::Installation<ServerTime> installed { &serverTime };

    explicit FakeServerTime(const QDateTime& start)
        : clock(start)
    {
    }
    // Advances by the milliseconds from the clock's current time to the target, so callers give
    // absolute times.
    void advanceTo(const QDateTime& time) { clock.advance(clock.currentDateTimeUtc().msecsTo(time)); }
};

// Runs a timer's work now, as its expiry would, and leaves it running.
void expire(QObject* owner, const char* timerName)
{
    // Looked up by object name, so the production code has to keep these timer names. On failure
    // the QVERIFY returns from this helper only.
    QTimer* timer = owner->findChild<QTimer*>(QLatin1String(timerName));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // Emitting timeout directly runs the connected work without touching the timer, which stays
    // active with its interval unchanged.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

int livePopups(const QWidget& parent)
{
    int count = 0;
    // Retired popups can linger as children until their deferred deletion, so only popups still in
    // service are counted.
    for (const ComingEventPopup* popup : parent.findChildren<ComingEventPopup*>())
        count += popup->isRetired() ? 0 : 1;
    return count;
}

// Builds the text the popup should show: the source string translated in the popup's context, with
// %1 filled from Utils::timeLeftText for the same two times.
QString countdown(const char* text, const QDateTime& now, const QDateTime& time)
{
    return QCoreApplication::translate("ComingEventPopup", text).arg(Utils::timeLeftText(now, time));
}

// Untranslated source strings, passed through translate() in countdown() and used raw in
// popupTexts.
const char* const maintenanceText = "Server will go down for maintenance in %1";
const char* const tournamentText = "You are registered for tournament starting in %1";
const char* const roundStartText = "Next tournament round starts in %1";
const char* const roundEndText = "Current tournament round ends in %1";

}

class TestComingEvents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void serverAnswerThroughConnection();
    void mergeAndOrder_data();
    void mergeAndOrder();
    void onlyRegisteredActiveTournaments_data();
    void onlyRegisteredActiveTournaments();
    void tournamentUpdates_data();
    void tournamentUpdates();
    void tournamentRemoved();
    void fewerLengthsThanStarts();
    void popupSequence();
    void maintenanceDaysAhead();
    void tournamentBeforeMaintenance();
    void emptyListRetiresPopup();
    void popupTexts_data();
    void popupTexts();
    void pastEventExpiresOnce();
    void clicksPassThrough();
    void popupPicture();
};

void TestComingEvents::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
}

// Runs the whole path: login, the model's query over the connection, the server's answer, the
// model's signal, then the view's popup.
void TestComingEvents::serverAnswerThroughConnection()
{
    FakeServerTime time(at(9, 0));
    fakeserver::ScriptedServer server;
    mjtest::scriptLogin(server, 42);
    // The maintenance announcement, in answer to the coming-events query only.
    server.setResponder([](const message_t& received) -> std::vector<message_t> {
        // Only a service envelope whose inner message is a coming-events request gets an answer;
        // any other message gets none from this responder.
        if (received.empty() || received.front() != styx::service_envelope::class_id)
            return {};
        const auto envelope = styx::decode<styx::service_envelope>(received);
        const message_t inner = open_inner_message(envelope.inner);
        if (inner.empty() || inner.front() != styx::coming_events_request::class_id)
            return {};
        // One event of kind 0 at 11:00, sent as milliseconds since the epoch.
        const styx::coming_events answer { { { 0, at(11, 0).toMSecsSinceEpoch() } } };
        // The reply repeats the request's sequence number and service id so the connection can
        // match it to the query.
        return { styx::encode(
            styx::service_envelope { -1, envelope.sequenceNumber, envelope.serviceId, 1, styx::encode(answer) }) };
    });
    QVERIFY(server.start());
    ConnectionManager cm(false);
    QCOMPARE(mjtest::logInAndRunScript(cm, server), QString());

    QWidget parent;
    ComingEventsModel model(&cm, nullptr);
    QSignalSpy changed(&model, &ComingEventsModel::comingEventsChanged);
    auto* view = new ComingEventsView(&model, &parent);
    // Before the server answers, the model holds nothing and the view shows no popup.
    QCOMPARE(view->popup(), nullptr);

    // Waits up to five seconds for the asynchronous answer.
    QVERIFY(changed.wait(5000));
    QCOMPARE(describe(changed.last().at(0).value<ComingEvents>()), QStringList({ "0 11:00" }));
    QCOMPARE(describe(model.comingEvents()), QStringList({ "0 11:00" }));
    QCOMPARE(model.comingEvents().front().time, at(11, 0));
    // Exactly one query is sent during login and model setup.
    QCOMPARE(server.sent<styx::coming_events_request>().size(), std::size_t(1));
    QCOMPARE(server.failures(), QStringList());

    ComingEventPopup* popup = view->popup();
    QVERIFY(popup);
    // At 09:00 the popup counts down the two hours to 11:00.
    QCOMPARE(popup->text(), countdown(maintenanceText, at(9, 0), at(11, 0)));
}

void TestComingEvents::mergeAndOrder_data()
{
    QTest::addColumn<ComingEvents>("serverEvents");
    QTest::addColumn<QList<TournamentInfo>>("tournaments");
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("nothing") << ComingEvents {} << QList<TournamentInfo> {} << QStringList {};
    // Starts at 10:00 and 11:00, 1800 s each: ends at 10:30 and 11:30. The first start is kind 1
    // and the later one kind 2.
    QTest::addRow("rounds of one tournament")
        << ComingEvents {} << QList { tournament(5, { at(10, 0), at(11, 0) }, { 1800, 1800 }) }
        << QStringList { "1 10:00", "3 10:30", "2 11:00", "3 11:30" };
    // At an equal time the server's maintenance sorts before the tournament start.
    QTest::addRow("maintenance before a start at the same moment")
        << ComingEvents { ComingEvent(0, at(10, 0)) } << QList { tournament(5, { at(10, 0) }, { 3600 }) }
        << QStringList { "0 10:00", "1 10:00", "3 11:00" };
    // Tournament 3 ends at 09:00 + 3600 s = 10:00, the same moment tournament 7 starts; the start
    // comes first.
    QTest::addRow("a start before another tournament's end at the same moment")
        << ComingEvents {}
        << QList { tournament(3, { at(9, 0) }, { 3600 }), tournament(7, { at(10, 0), at(10, 20) }, { 600, 600 }) }
        << QStringList { "1 09:00", "1 10:00", "3 10:00", "3 10:10", "2 10:20", "3 10:30" };
    // The server's own list is sorted along with the derived events, not kept in arrival order.
    QTest::addRow("server list out of order")
        << ComingEvents { ComingEvent(0, at(12, 0)), ComingEvent(0, at(8, 0)) }
        << QList { tournament(5, { at(10, 0) }, { 60 }) } << QStringList { "0 08:00", "1 10:00", "3 10:01", "0 12:00" };
    // No deduplication: an identical event from each side gives two entries.
    QTest::addRow("equal events from both sides are both kept")
        << ComingEvents { ComingEvent(1, at(10, 0)) } << QList { tournament(5, { at(10, 0) }, { 60 }) }
        << QStringList { "1 10:00", "1 10:00", "3 10:01" };
    // A length with no start to pair with adds no event.
    QTest::addRow("a schedule without starts adds nothing")
        << ComingEvents { ComingEvent(0, at(9, 0)) } << QList { tournament(5, {}, { 60 }) }
        << QStringList { "0 09:00" };
}

// Checks the merged list once when tournaments are known before the server list arrives, and once
// when they are added after it.
void TestComingEvents::mergeAndOrder()
{
    QFETCH(ComingEvents, serverEvents);
    QFETCH(QList<TournamentInfo>, tournaments);
    QFETCH(QStringList, expected);

    FakeSchedules source;
    // Filled directly, without signals, so the model must read them through tournamentIds() when
    // it is constructed.
    for (const TournamentInfo& info : tournaments)
        source.infos[info.id] = info;
    ComingEventsModel model(nullptr, &source);
    QSignalSpy changed(&model, &ComingEventsModel::comingEventsChanged);
    // A single server list yields exactly one emission, carrying the full merged list, not just
    // the server part.
    model.onComingServerEvents(serverEvents);
    QCOMPARE(describe(model.comingEvents()), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(describe(changed.first().at(0).value<ComingEvents>()), expected);

    // The same list whichever side arrives first.
    FakeSchedules later;
    // Here the server list comes first and each tournament arrives through the add signal.
    ComingEventsModel addedLater(nullptr, &later);
    addedLater.onComingServerEvents(serverEvents);
    for (const TournamentInfo& info : tournaments)
        later.add(info);
    QCOMPARE(describe(addedLater.comingEvents()), expected);
}

void TestComingEvents::onlyRegisteredActiveTournaments_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<TournamentInfo::status_t>("status");
    QTest::addColumn<bool>("followed");

    // Followed only when registered and the status is Open, Playing or Paused; every other status
    // shown here, and not being registered, is ignored.
    QTest::addRow("registered, open") << true << TournamentInfo::Open << true;
    QTest::addRow("registered, playing") << true << TournamentInfo::Playing << true;
    QTest::addRow("registered, paused") << true << TournamentInfo::Paused << true;
    QTest::addRow("not registered, open") << false << TournamentInfo::Open << false;
    QTest::addRow("registered, status unknown") << true << TournamentInfo::Unset << false;
    QTest::addRow("registered, done") << true << TournamentInfo::Done << false;
    QTest::addRow("registered, cancelled") << true << TournamentInfo::Cancelled << false;
    QTest::addRow("registered, aborted") << true << TournamentInfo::Aborted << false;
}

void TestComingEvents::onlyRegisteredActiveTournaments()
{
    QFETCH(bool, registered);
    QFETCH(TournamentInfo::status_t, status);
    QFETCH(bool, followed);
    // One start at 10:00 lasting 600 s: a start at 10:00 and an end at 10:10 when followed.
    const TournamentInfo info = tournament(5, { at(10, 0) }, { 600 }, registered, status);
    const QStringList expected = followed ? QStringList { "1 10:00", "3 10:10" } : QStringList {};

    // Known when the model is made.
    FakeSchedules loaded;
    loaded.infos[info.id] = info;
    // Case of a tournament already in the source when the model is constructed.
    ComingEventsModel atLoad(nullptr, &loaded);
    QCOMPARE(describe(atLoad.comingEvents()), expected);

    // Added afterwards.
    FakeSchedules added;
    ComingEventsModel afterLoad(nullptr, &added);
    QSignalSpy changed(&afterLoad, &ComingEventsModel::comingEventsChanged);
    // Case of a tournament arriving later through the add signal.
    added.add(info);
    QCOMPARE(describe(afterLoad.comingEvents()), expected);
    // Adding a tournament that is not followed changes nothing and so emits nothing.
    QCOMPARE(changed.count(), followed ? 1 : 0);
}

void TestComingEvents::tournamentUpdates_data()
{
    QTest::addColumn<TournamentInfo>("updated");
    QTest::addColumn<int>("emissions");
    QTest::addColumn<QStringList>("expected");

    const QList<QDateTime> starts { at(10, 0), at(11, 0) };
    const QStringList before { "1 10:00", "3 10:30", "2 11:00", "3 11:30" };
    TournamentInfo otherFields = tournament(5, starts, { 1800, 1800 }, true, TournamentInfo::Playing);
    // Only fields outside the schedule change here, plus a status that is still followed, so the
    // derived events stay equal.
    otherFields.registered = 40;
    otherFields.name = QStringLiteral("Spring cup");

    QTest::addRow("unchanged schedule, other fields changed") << otherFields << 0 << before;
    // A third length without a third start produces no event, so nothing changes and nothing is
    // emitted.
    QTest::addRow("only a length beyond the rounds changed")
        << tournament(5, starts, { 1800, 1800, 900 }) << 0 << before;
    QTest::addRow("a start moved") << tournament(5, { at(10, 5), at(11, 0) }, { 1800, 1800 }) << 1
                                   << QStringList { "1 10:05", "3 10:35", "2 11:00", "3 11:30" };
    // The second round's length goes from 1800 to 2700 s: its end moves from 11:30 to 11:45.
    QTest::addRow("a length changed") << tournament(5, starts, { 1800, 2700 }) << 1
                                      << QStringList { "1 10:00", "3 10:30", "2 11:00", "3 11:45" };
    QTest::addRow("a round added") << tournament(5, { at(10, 0), at(11, 0), at(12, 0) }, { 1800, 1800, 600 }) << 1
                                   << QStringList { "1 10:00", "3 10:30", "2 11:00", "3 11:30", "2 12:00", "3 12:10" };
    // Dropping registration, or a Done status, removes all of the tournament's events, which is
    // one emission.
    QTest::addRow("unregistered") << tournament(5, starts, { 1800, 1800 }, false) << 1 << QStringList {};
    QTest::addRow("finished") << tournament(5, starts, { 1800, 1800 }, true, TournamentInfo::Done) << 1
                              << QStringList {};
    // An unfollowed tournament next to a followed one leaves the list untouched.
    QTest::addRow("another tournament, not registered") << tournament(6, { at(9, 0) }, { 60 }, false) << 0 << before;
    // Tournament 6's start at 09:00 and end at 09:01 sort ahead of tournament 5's events.
    QTest::addRow("another tournament, newly registered")
        << tournament(6, { at(9, 0) }, { 60 }) << 1 << QStringList { "1 09:00", "3 09:01" } + before;
}

void TestComingEvents::tournamentUpdates()
{
    QFETCH(TournamentInfo, updated);
    QFETCH(int, emissions);
    QFETCH(QStringList, expected);

    FakeSchedules source;
    // Tournament 5 is in place before construction, so the expected list begins as "before" from
    // the data rows.
    source.infos[5] = tournament(5, { at(10, 0), at(11, 0) }, { 1800, 1800 });
    ComingEventsModel model(nullptr, &source);
    QSignalSpy changed(&model, &ComingEventsModel::comingEventsChanged);
    // The spy starts after construction, so only the update's emissions are counted.
    source.update(updated);
    QCOMPARE(changed.count(), emissions);
    QCOMPARE(describe(model.comingEvents()), expected);
    // When something was emitted, the signal's payload must equal the model's list.
    if (emissions)
        QCOMPARE(describe(changed.last().at(0).value<ComingEvents>()), expected);
}

void TestComingEvents::tournamentRemoved()
{
    FakeSchedules source;
    source.infos[5] = tournament(5, { at(10, 0) }, { 1800 });
    // Tournament 6 is unregistered, so the model never follows it.
    source.infos[6] = tournament(6, { at(9, 0) }, { 600 }, false);
    ComingEventsModel model(nullptr, &source);
    model.onComingServerEvents({ ComingEvent(0, at(12, 0)) });
    QSignalSpy changed(&model, &ComingEventsModel::comingEventsChanged);

    // Never followed: nothing to take away.
    source.remove(6);
    // Removing an unfollowed tournament emits nothing.
    QCOMPARE(changed.count(), 0);

    // Removing the followed tournament leaves only the server's maintenance and emits once.
    source.remove(5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(describe(model.comingEvents()), QStringList({ "0 12:00" }));
    QCOMPARE(describe(changed.first().at(0).value<ComingEvents>()), QStringList({ "0 12:00" }));

    // The server's list is republished as it comes, changed or not.
    model.onComingServerEvents({ ComingEvent(0, at(12, 0)) });
    // Even an identical server list emits again, unlike tournament updates, which emit only on a
    // change of events.
    QCOMPARE(changed.count(), 2);
}

void TestComingEvents::fewerLengthsThanStarts()
{
    FakeSchedules source;
    // Three starts but one length: only the first round gets an end, and rounds two and three get
    // start events only.
    source.infos[4] = tournament(4, { at(10, 0), at(11, 0), at(12, 0) }, { 1800 });
    // Exactly this warning must appear while the model builds its list at construction.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("tournament 4 has 3 round starts but only 1 round lengths"));
    ComingEventsModel model(nullptr, &source);
    QCOMPARE(describe(model.comingEvents()), QStringList({ "1 10:00", "3 10:30", "2 11:00", "2 12:00" }));

    // Once per tournament: neither other rebuilds nor a new, still short schedule repeat it.
    QTest::failOnWarning(QRegularExpression("round lengths"));
    // With failOnWarning active, another warning about round lengths here fails the test; the
    // update still has two lengths for three starts.
    source.add(tournament(6, { at(13, 0) }, { 600 }));
    source.update(tournament(4, { at(10, 0), at(11, 30), at(12, 0) }, { 1800, 900 }));
    QCOMPARE(describe(model.comingEvents()),
        QStringList({ "1 10:00", "3 10:30", "2 11:30", "3 11:45", "2 12:00", "1 13:00", "3 13:10" }));

    // Another tournament short of lengths is reported in its turn.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("tournament 7 has 1 round starts but only 0 round lengths"));
    // No lengths at all: tournament 7 warns once and gets its start event but no end.
    source.add(tournament(7, { at(14, 0) }, {}));
    QCOMPARE(describe(model.comingEvents()).last(), QStringLiteral("1 14:00"));
}

void TestComingEvents::popupSequence()
{
    // Clock at 09:30, with one followed tournament and a maintenance at 13:00.
    FakeServerTime time(at(9, 30));
    FakeSchedules source;
    source.infos[5] = tournament(5, { at(10, 0), at(11, 0) }, { 1800, 1800 });
    ComingEventsModel model(nullptr, &source);
    model.onComingServerEvents({ ComingEvent(0, at(13, 0)) });
    QWidget parent;
    auto* view = new ComingEventsView(&model, &parent);
    // The popup is placed at this point and sized to its size hint.
    view->setPosition(QPoint(12, 40));

    // 09:30: the first start is half an hour away.
    QPointer<ComingEventPopup> start = view->popup();
    QVERIFY(start);
    QCOMPARE(start->event(), ComingEvent(1, at(10, 0)));
    QCOMPARE(start->text(), countdown(tournamentText, at(9, 30), at(10, 0)));
    QVERIFY(start->text().startsWith(QLatin1String("You are registered for tournament starting in ")));
    QCOMPARE(start->geometry(), QRect(QPoint(12, 40), start->sizeHint()));
    QVERIFY(start->isVisibleTo(&parent));
    // The view re-evaluates every 10 s and the popup redraws every second.
    QCOMPARE(view->findChild<QTimer*>(QStringLiteral("evaluateTimer"))->interval(), 10000);
    QCOMPARE(start->findChild<QTimer*>(QStringLiteral("tickTimer"))->interval(), 1000);

    // Counts down each second; a re-evaluation keeps the same popup.
    time.advanceTo(at(9, 55));
    // A tick at 09:55 only updates the countdown; size and position stay as they were.
    expire(start, "tickTimer");
    QCOMPARE(start->text(), countdown(tournamentText, at(9, 55), at(10, 0)));
    QCOMPARE(start->size(), start->sizeHint());
    QCOMPARE(start->pos(), QPoint(12, 40));
    // Re-evaluation with the same best event keeps the existing popup instead of building a new
    // one.
    expire(view, "evaluateTimer");
    QCOMPARE(view->popup(), start.data());
    QCOMPARE(livePopups(parent), 1);

    // 10:00: it expires; the round end gets none and the next round is a full hour away,
    // so the maintenance follows.
    time.advanceTo(at(10, 0));
    // The spy is attached before the tick that reaches 10:00, so the expiry emission is caught.
    QSignalSpy expired(start.data(), &ComingEventPopup::expired);
    expire(start, "tickTimer");
    QCOMPARE(expired.count(), 1);
    QVERIFY(start->isHidden());
    // At 10:00 the round start at 11:00 is 3600 s away and is not chosen, so the 13:00 maintenance
    // is shown.
    QPointer<ComingEventPopup> maintenance = view->popup();
    QVERIFY(maintenance);
    QCOMPARE(maintenance->event(), ComingEvent(0, at(13, 0)));
    QCOMPARE(maintenance->text(), countdown(maintenanceText, at(10, 0), at(13, 0)));
    QCOMPARE(livePopups(parent), 1);
    // The expired popup is deleted later, not at once, so this polls the event loop until it is
    // gone.
    QTRY_VERIFY(start.isNull());

    // Within ten seconds the next round is less than an hour away and comes first.
    time.advanceTo(at(10, 0, 10));
    // At 10:00:10 the round start is 3590 s away, so the next evaluation replaces the maintenance
    // popup.
    expire(view, "evaluateTimer");
    QPointer<ComingEventPopup> round = view->popup();
    QVERIFY(round);
    QCOMPARE(round->event(), ComingEvent(2, at(11, 0)));
    QCOMPARE(round->text(), countdown(roundStartText, at(10, 0, 10), at(11, 0)));
    QCOMPARE(round->pos(), QPoint(12, 40));
    QCOMPARE(livePopups(parent), 1);
    QTRY_VERIFY(maintenance.isNull());

    // 11:00: the maintenance is back.
    time.advanceTo(at(11, 0));
    // At 11:00 the round popup expires. Its end at 11:30 gets no popup here, so the maintenance
    // returns.
    expire(round, "tickTimer");
    QVERIFY(view->popup());
    QCOMPARE(view->popup()->event(), ComingEvent(0, at(13, 0)));
    QTRY_VERIFY(round.isNull());
    QCOMPARE(livePopups(parent), 1);
}

void TestComingEvents::maintenanceDaysAhead()
{
    FakeServerTime time(at(9, 0));
    // No connection and no tournament source: the model works from server lists passed in
    // directly.
    ComingEventsModel model(nullptr, nullptr);
    QWidget parent;
    auto* view = new ComingEventsView(&model, &parent);
    // Three days ahead still gets a popup; there is no upper limit in this case.
    const QDateTime down = at(9, 0).addDays(3);
    model.onComingServerEvents({ ComingEvent(0, down) });

    QPointer<ComingEventPopup> popup = view->popup();
    QVERIFY(popup);
    QCOMPARE(popup->text(), countdown(maintenanceText, at(9, 0), down));

    // 90 s before the event, the tick shows a new countdown and re-evaluation keeps the same
    // popup.
    time.advanceTo(down.addSecs(-90));
    expire(popup, "tickTimer");
    expire(view, "evaluateTimer");
    QCOMPARE(view->popup(), popup.data());
    QCOMPARE(popup->text(), countdown(maintenanceText, down.addSecs(-90), down));
    QVERIFY(popup->text() != countdown(maintenanceText, at(9, 0), down));
}

void TestComingEvents::tournamentBeforeMaintenance()
{
    FakeServerTime time(at(9, 0));
    FakeSchedules source;
    ComingEventsModel model(nullptr, &source);
    QWidget parent;
    auto* view = new ComingEventsView(&model, &parent);
    // At 09:00 the maintenance at 09:30 is the only event and gets the popup.
    model.onComingServerEvents({ ComingEvent(0, at(9, 30)) });
    QCOMPARE(view->popup()->event(), ComingEvent(0, at(9, 30)));

    // Registering puts the earlier start in front at once.
    source.add(tournament(8, { at(9, 20) }, { 3600 }));
    // The add signal alone replaced the popup, without an evaluateTimer expiry; the 09:20 start is
    // earlier than the 09:30 maintenance.
    QPointer<ComingEventPopup> start = view->popup();
    QVERIFY(start);
    QCOMPARE(start->event(), ComingEvent(1, at(9, 20)));
    QCOMPARE(livePopups(parent), 1);

    time.advanceTo(at(9, 20));
    // Expiry at 09:20 hands over to the maintenance with ten minutes left; the tournament's 10:20
    // end gets no popup here.
    expire(start, "tickTimer");
    ComingEventPopup* maintenance = view->popup();
    QVERIFY(maintenance);
    QCOMPARE(maintenance->event(), ComingEvent(0, at(9, 30)));
    QCOMPARE(maintenance->text(), countdown(maintenanceText, at(9, 20), at(9, 30)));
    QCOMPARE(livePopups(parent), 1);
}

void TestComingEvents::emptyListRetiresPopup()
{
    FakeServerTime time(at(9, 0));
    ComingEventsModel model(nullptr, nullptr);
    QWidget parent;
    auto* view = new ComingEventsView(&model, &parent);
    model.onComingServerEvents({ ComingEvent(0, at(10, 0)) });
    QPointer<ComingEventPopup> popup = view->popup();
    QVERIFY(popup);

    // An empty server list empties the model when no tournament is followed.
    model.onComingServerEvents({});
    QVERIFY(model.comingEvents().empty());
    // The view drops its popup at once, and the object itself is deleted later.
    QCOMPARE(view->popup(), nullptr);
    QTRY_VERIFY(popup.isNull());
}

void TestComingEvents::popupTexts_data()
{
    QTest::addColumn<qint32>("kind");
    QTest::addColumn<QString>("text");

    QTest::addRow("maintenance") << 0 << QString::fromLatin1(maintenanceText);
    QTest::addRow("tournament start") << 1 << QString::fromLatin1(tournamentText);
    QTest::addRow("round start") << 2 << QString::fromLatin1(roundStartText);
    QTest::addRow("round end") << 3 << QString::fromLatin1(roundEndText);
    // A kind with no text gets an empty string, both in the popup and from textFor.
    QTest::addRow("unknown kind") << 4 << QString();
}

void TestComingEvents::popupTexts()
{
    QFETCH(qint32, kind);
    QFETCH(QString, text);
    FakeServerTime time(at(9, 0));
    QWidget parent;
    // The popup is built directly with a fixed event at 09:25:30 while the clock reads 09:00.
    auto* popup = new ComingEventPopup(&parent, ComingEvent(kind, at(9, 25, 30)));

    // An empty row text means an empty result, not a filled-in format string.
    const QString expected = text.isEmpty() ? QString() : text.arg(Utils::timeLeftText(at(9, 0), at(9, 25, 30)));
    QCOMPARE(popup->text(), expected);
    // textFor inserts the given time text as it is, markup included.
    QCOMPARE(ComingEventPopup::textFor(kind, QStringLiteral("<b>5 minutes</b>")),
        text.isEmpty() ? QString() : text.arg(QStringLiteral("<b>5 minutes</b>")));
    // Shown as it stands, whatever a translation or a time text holds.
    QCOMPARE(popup->textFormat(), Qt::PlainText);
    // The popup lets mouse events through to the widgets beneath it, as clicksPassThrough checks.
    QVERIFY(popup->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(popup->objectName(), QStringLiteral("comingEventPopup"));
}

void TestComingEvents::pastEventExpiresOnce()
{
    FakeServerTime time(at(9, 0));
    QWidget parent;
    // An event at the current clock time has already expired when the popup is built.
    QPointer<ComingEventPopup> popup = new ComingEventPopup(&parent, ComingEvent(0, at(9, 0)));
    QSignalSpy expired(popup.data(), &ComingEventPopup::expired);
    // Not from the constructor, where nobody can listen yet.
    QCOMPARE(expired.count(), 0);
    // The expiry is emitted after construction, exactly once, and then the popup deletes itself.
    QTRY_VERIFY(popup.isNull());
    QCOMPARE(expired.count(), 1);
}

void TestComingEvents::clicksPassThrough()
{
    FakeServerTime time(at(9, 0));
    ComingEventsModel model(nullptr, nullptr);
    QWidget window;
    // A button covering the whole window lies under the popup.
    window.resize(400, 200);
    auto* button = new QPushButton(QStringLiteral("Lobby"), &window);
    button->setGeometry(0, 0, 400, 200);
    auto* view = new ComingEventsView(&model, &window);
    view->setPosition(QPoint(20, 20));
    model.onComingServerEvents({ ComingEvent(0, at(10, 0)) });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ComingEventPopup* popup = view->popup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());

    QSignalSpy clicked(button, &QPushButton::clicked);
    const QPoint onPopup = popup->geometry().center();
    // childAt skips widgets transparent for mouse events, so the popup's centre resolves to the
    // button.
    QCOMPARE(window.childAt(onPopup), button);
    // The click goes through the window handle at the popup's centre and must reach the button
    // once.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onPopup);
    QCOMPARE(clicked.count(), 1);
}

void TestComingEvents::popupPicture()
{
    FakeServerTime time(at(9, 0));
    ComingEventsModel model(nullptr, nullptr);
    QWidget window;
    // The object name lets the added style rule paint only this window's background.
    window.setObjectName(QStringLiteral("greenFelt"));
    window.resize(480, 140);
    // The application style sheet with one added rule; WA_StyledBackground makes the window
    // actually paint that background.
    window.setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css"))
        + QStringLiteral("QWidget#greenFelt { background-color: #174a2b; }"));
    window.setAttribute(Qt::WA_StyledBackground);
    auto* view = new ComingEventsView(&model, &window);
    view->setPosition(QPoint(16, 16));
    // A maintenance one day and two hours ahead, so the countdown text is long.
    model.onComingServerEvents({ ComingEvent(0, at(9, 0).addDays(1).addSecs(2 * 3600)) });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ComingEventPopup* popup = view->popup();
    QVERIFY(popup);
    // The style sheet sizes the box: the text fits inside, padding included.
    QVERIFY(popup->width() > popup->fontMetrics().horizontalAdvance(popup->text()));
    // Grabs the window image under a name and only checks that something was captured.
    QVERIFY(!mjtest::grab(&window, QStringLiteral("coming-event-popup")).isEmpty());

    // Calls the model's slot directly, since there is no source; the 09:25 start comes before the
    // next-day maintenance.
    model.onTournamentAdded(tournament(3, { at(9, 25) }, { 1800 }));
    QCOMPARE(view->popup()->event(), ComingEvent(1, at(9, 25)));
    QVERIFY(!mjtest::grab(&window, QStringLiteral("coming-event-popup-tournament")).isEmpty());
}

MJ_TEST_MAIN(TestComingEvents)
#include "tst_coming_events.moc"
