// The demo server's tournaments against the real ConnectionManager over plain TCP: what
// the tournament signals deliver for the demo lobby, registration and its refusals, the
// extended answer, rankings and prizes, changes over time by the server's clock, and the
// tables of running tournaments.

#include "domain/TableInfo.h"
#include "domain/TournamentInfo.h"
#include "fakeserver/DemoLobby.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/DemoTournaments.h"
#include "fakeserver/LargeLobby.h"
#include "fakeserver/ScriptedServer.h"
#include "fakeserver/TableSession.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/Tags.h"
#include "support/DemoServerSession.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <set>

using fakeserver::DemoLobby;
using fakeserver::DemoTournament;
using fakeserver::DemoTournaments;
using fakeserver::ScriptedServer;
namespace status = fakeserver::tournament;

namespace {

// 2024-03-01 12:00:00 UTC.
constexpr qint64 noonMs = 1709294400000;

// The client's side of one session: the manager, the tournaments as its signals built them
// (snapshots, then updates applied in order) and every tournament event in order.
class Client : public QObject {
public:
    // Declared first because members are built in declaration order and every spy and connection
    // below takes the address of this manager, so it must exist before they do.
    ConnectionManager cm { false };
    // Keyed by tournament id; a snapshot replaces the entry whole, an update edits it in place,
    // and a removal erases it, so the map mirrors the lobby as the signals described it.
    std::map<qint32, TournamentInfo> tournaments;
    // Only tables currently listed: tableRemoved erases the entry, so tests can poll size() to see
    // tables arrive and go.
    std::map<qint32, TableInfo> tables;
    // One line per signal, in arrival order; tests match these exact strings with contains,
    // indexOf, count and filter, so changing a wording here changes what every test looks for.
    QStringList events;
    // Holds only the latest list per tournament; a repeated answer replaces the entry without
    // changing the map's size, which is why roundTrip counts the logged lines instead.
    std::map<qint32, TournamentRankings> rankings;
    std::map<qint32, tournament_prize_configuration_t> prizes;
    // Every test ends by expecting this spy to be empty, so any exceptionCaught during a session
    // fails the test.
    QSignalSpy failures { &cm, &ConnectionManager::exceptionCaught };

    // The connections use this object as context, so they are dropped when the client is
    // destroyed; they are made before any traffic, so no signal of the session is missed.
    Client()
    {
        // A snapshot overwrites the record wholesale, so updates applied to the same id earlier
        // give way to the full state just received.
        connect(&cm, &ConnectionManager::tournamentInfoUpdate, this, [this](const TournamentInfo& t) {
            tournaments[t.id] = t;
            events << QStringLiteral("snapshot %1").arg(t.id);
        });
        // Updates come from the TournamentService behind cm.tournaments(), not from the manager
        // itself; operator[] creates a default record when no snapshot for the id has arrived yet,
        // and applyUpdates then works on that.
        connect(&cm.tournaments(), &TournamentService::tournamentUpdated, this,
            [this](qint32 id, const TournamentInfoUpdates& updates) {
                tournaments[id].applyUpdates(updates);
                events << QStringLiteral("update %1").arg(id);
            });
        // Erasing an id that is not held does nothing, but the removal is still logged, so tests
        // see every tournamentRemoved signal.
        connect(&cm, &ConnectionManager::tournamentRemoved, this, [this](qint32 id) {
            tournaments.erase(id);
            events << QStringLiteral("removed %1").arg(id);
        });
        // Ids are joined with commas and no spaces: an empty list logs "registered []" and ids 303
        // and 305 log "registered [303,305]", the exact strings the tests wait for.
        connect(&cm, &ConnectionManager::notifyRegistered, this, [this](const std::vector<qint32>& ids) {
            QStringList texts;
            for (qint32 id : ids)
                texts << QString::number(id);
            events << QStringLiteral("registered [%1]").arg(texts.join(u','));
        });
        connect(&cm, &ConnectionManager::tournamentRegisterSuccess, this,
            [this](qint32 id) { events << QStringLiteral("register ok %1").arg(id); });
        // The reason is logged as its integer, so registration_data's reason column is compared as
        // a number, e.g. "register failed 303 reason 2".
        connect(&cm, &ConnectionManager::tournamentRegisterFailed, this,
            [this](qint32 id, tmnt_register_failed_reason::enum_t reason) {
                events << QStringLiteral("register failed %1 reason %2").arg(id).arg(int(reason));
            });
        connect(&cm, &ConnectionManager::tournamentUnregisterSuccess, this,
            [this](qint32 id) { events << QStringLiteral("unregister ok %1").arg(id); });
        connect(&cm, &ConnectionManager::tournamentUnregisterFailed, this,
            [this](qint32 id, tmnt_register_failed_reason::enum_t reason) {
                events << QStringLiteral("unregister failed %1 reason %2").arg(id).arg(int(reason));
            });
        connect(&cm, &ConnectionManager::tournamentLeaveSuccess, this,
            [this](qint32 id) { events << QStringLiteral("leave ok %1").arg(id); });
        // Leave failures carry text rather than an enum, logged after a colon, as in "leave failed
        // 303: Not registered".
        connect(&cm, &ConnectionManager::tournamentLeaveFailed, this, [this](qint32 id, const QString& reason) {
            events << QStringLiteral("leave failed %1: %2").arg(id).arg(reason);
        });
        // Each requirement becomes its integer; an empty answer logs "requirements 303 []", so an
        // answer with nothing in it is still visible as an event.
        connect(&cm, &ConnectionManager::tournamentExtendedRegisterResponse, this,
            [this](qint32 id, const extended_tournament_register_response& ext) {
                QStringList texts;
                for (auto r : ext)
                    texts << QString::number(int(r));
                events << QStringLiteral("requirements %1 [%2]").arg(id).arg(texts.join(u','));
            });
        // Each answer is logged as well as stored, so roundTrip can tell a new answer from an
        // earlier one for the same tournament.
        connect(&cm, &ConnectionManager::tournamentRankings, this, [this](qint32 id, const TournamentRankings& list) {
            rankings[id] = list;
            events << QStringLiteral("rankings %1").arg(id);
        });
        connect(&cm, &ConnectionManager::tournamentPrizeConfiguration, this,
            [this](qint32 id, const tournament_prize_configuration_t& configuration) {
                prizes[id] = configuration;
                events << QStringLiteral("prizes %1").arg(id);
            });
        connect(&cm, &ConnectionManager::playerDiscardedFromTournament, this,
            [this](qint32 id, MttDiscardedReason::enum_t reason) {
                events << QStringLiteral("discarded %1 reason %2").arg(id).arg(int(reason));
            });
        // A repeated listing of a table already held also logs "table N"; the map keeps only the
        // latest TableInfo.
        connect(&cm, &ConnectionManager::tableInfoUpdate, this, [this](const TableInfo& t) {
            tables[t.id] = t;
            events << QStringLiteral("table %1").arg(t.id);
        });
        connect(&cm, &ConnectionManager::tableRemoved, this, [this](qint32 id) {
            tables.erase(id);
            events << QStringLiteral("table removed %1").arg(id);
        });
        // The "seated T at X" lines are what roundsAndBreaksByTheClock collects with the prefix
        // "seated ".
        connect(&cm, &ConnectionManager::tournamentSeated, this,
            [this](qint32 id, qint32 tableId) { events << QStringLiteral("seated %1 at %2").arg(id).arg(tableId); });
    }

    // Searches the whole history, so an event that arrived before the call counts too.
    bool saw(const QString& event) const { return events.contains(event); }
    // Waits until the event has arrived.
    bool waitFor(const QString& event, int ms = 5000)
    {
        // qWaitFor runs the event loop while polling, which lets the socket deliver frames; it
        // returns false when the time runs out.
        return QTest::qWaitFor([&] { return saw(event); }, ms);
    }
    // Waits for the answer to a ranking request sent now: everything the server sent before
    // it has been read by then.
    bool roundTrip(qint32 tournamentId)
    {
        // The count is taken before the request so that an earlier answer for the same tournament
        // is not mistaken for this one; the wait succeeds only once one more "rankings N" line has
        // arrived.
        const qsizetype before = events.count(QStringLiteral("rankings %1").arg(tournamentId));
        cm.get_tournament_ranking_list(tournamentId);
        return QTest::qWaitFor(
            [&] { return events.count(QStringLiteral("rankings %1").arg(tournamentId)) > before; }, 5000);
    }
    // Used with a mark taken from events.size() to look only at what came after it; a mark equal
    // to the size yields an empty list.
    QStringList eventsFrom(qsizetype first) const { return events.mid(first); }
};

// The demo lobby on a scripted server, its clock in the test's hands.
struct Session {
    // The time the DemoLobby reads through setClock, in milliseconds; tests set it from a
    // tournament's times in seconds multiplied by 1000 and then call followClock or step.
    qint64 nowMs = noonMs;
    // Members are destroyed in reverse order of declaration, so the client goes first, then the
    // lobby, then the server.
    ScriptedServer server;
    DemoLobby lobby;
    Client client;

    // The clock is handed to the lobby before makeDemo builds the demo tournaments, and the
    // client's identity is set before the responder is installed and the server started.
    Session()
    {
        lobby.setClock([this] { return nowMs; });
        tournaments().makeDemo();
        // The handshake logs in player 1000 as "demo".
        tournaments().setClient(1000, "demo");
        // Each incoming message goes to the handshake helper first; only messages it does not
        // answer reach the lobby.
        server.setResponder([this](const message_t& m) {
            if (auto handshake = mjtest::answerHandshake(m))
                return *handshake;
            return lobby.answer(m);
        });
        // Lets the lobby send frames on its own, such as updates, removals and table listings,
        // through the scripted server to the connected client.
        lobby.setPush([this](const message_t& frame) { server.push(frame); });
    }

    DemoTournaments& tournaments() { return lobby.tournaments(); }
    // Dereferences find without a check, so it is only for ids the demo is known to hold.
    const DemoTournament& demo(qint32 id) { return *tournaments().find(id); }

    // Returns an empty string on success and otherwise names the first step that did not happen,
    // so tests compare the result with QString() and a failure message says where the session
    // stopped.
    QString logIn()
    {
        if (!server.start())
            return QStringLiteral("server did not start");
        // The spies exist before connectToHost, so a signal emitted right after connecting is
        // still recorded; login is sent only after the version check has completed.
        QSignalSpy versions(&client.cm, &ConnectionManager::versionCheckComplete);
        QSignalSpy logins(&client.cm, &ConnectionManager::loginSuccess);
        client.cm.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        if (!versions.wait(5000))
            return QStringLiteral("no version check");
        client.cm.login(QStringLiteral("demo"), QStringLiteral("secret"));
        if (!logins.wait(5000))
            return QStringLiteral("no login");
        return QString();
    }

    // Logs in and subscribes the tournament lobby; returns once every snapshot is in.
    QString subscribe()
    {
        // Logging in comes first because the subscription needs a logged-in session.
        const QString failure = logIn();
        if (!failure.isEmpty())
            return failure;
        client.cm.tournaments_lobby_subscribe();
        // The expected count is read from the server's list at this moment; the wait ends when the
        // client holds that many distinct ids.
        const std::size_t expected = tournaments().tournaments().size();
        if (!QTest::qWaitFor([&] { return client.tournaments.size() == expected; }, 5000))
            return QStringLiteral("%1 of %2 snapshots").arg(client.tournaments.size()).arg(expected);
        return QString();
    }
};

// Sorts a tournament into four buy-in levels by bet plus fee: 0 is level 0, 1 to 1099 level 1,
// 1100 to 5099 level 2, more level 3; a bet of 1000 and a fee of 100 give 1100, level 2.
int buyInLevel(const TournamentInfo& t)
{
    // Widened to qint64 before adding, so the sum of two large values cannot overflow.
    const qint64 cost = qint64(t.cost.bet) + t.cost.fee;
    if (cost == 0)
        return 0;
    return cost < 1100 ? 1 : cost < 5100 ? 2 : 3;
}

// Builds a server-side ranking entry in the aggregate's field order; the flag travels as a byte, 1
// or 0.
styx::ranking_entry entry(qint32 id, const char* name, qint32 tablePoints, qint32 competitionPoints,
    std::int64_t payout = 0, bool flag = false)
{
    return { id, name, tablePoints, competitionPoints, payout, std::uint8_t(flag ? 1 : 0) };
}

// Converts server entries into what the client should report, so whole lists can be compared: the
// name goes through fromStdString, the byte flag becomes a bool and the payout moves to the end of
// the client's entry.
TournamentRankings expectedRankings(const std::vector<styx::ranking_entry>& entries)
{
    TournamentRankings out;
    for (const auto& e : entries)
        out.push_back(
            { e.playerId, QString::fromStdString(e.name), e.tablePoints, e.competitionPoints, e.flag != 0, e.payout });
    return out;
}

// The open upper end of the last prize group, as the expected configurations write it.
constexpr qint32 maxInt = std::numeric_limits<qint32>::max();

// A moment of a tournament's course by the server's clock, and what the client holds then.
struct ClockStop {
    // Seconds relative to the tournament's start; negative values are before it, as the seating
    // stop at -60 shows.
    qint64 second; // from the start
    int status;
    // The current round the client should hold; -1 before any round has begun.
    int round;
    int seatings; // rounds the client has been seated for
    int roundsPlayed; // rounds the standings count
};
using ClockStops = std::vector<ClockStop>;

}

// Needed so that ClockStops can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ClockStops)

class TestDemoTournaments : public QObject {
    Q_OBJECT

private slots:
    void demoServesEveryState();
    void rankingsAndPrizesOfTheDemo();
    // Each _data slot supplies rows to the slot of the same name without the suffix, which runs
    // once per row.
    void registration_data();
    void registration();
    void extendedAnswer_data();
    void extendedAnswer();
    void unregisterAndLeave();
    void registeredNotice_data();
    void registeredNotice();
    void clockMovesTheStatuses();
    void roundsAndBreaksByTheClock_data();
    void roundsAndBreaksByTheClock();
    void registeredCountsChange();
    void quickTournamentsKeepComing();
    void scriptedStatus_data();
    void scriptedStatus();
    void shortRoundLists();
    void scriptedRankingsAndPrizes();
    void removalDiscardAndBalance();
    void tablesOfOtherTournaments();
    void tablesCanBeWatched();
    void playedRoundsKeepThePlayers_data();
    void playedRoundsKeepThePlayers();
};

// Checks the demo lobby as a whole after subscribing: each snapshot's internal consistency, that
// together the tournaments cover every status, buy-in level and ruleset, and that a playing
// tournament lists four full tables.
void TestDemoTournaments::demoServesEveryState()
{
    Session s;
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    // The player's own tournaments follow the snapshots (none yet).
    QVERIFY(c.waitFor(QStringLiteral("registered []")));
    // Being the last event shows the notice came after all the snapshots, with nothing following
    // it.
    QCOMPARE(c.events.last(), QStringLiteral("registered []"));

    // In UTC, like the QDateTime fields of the snapshots it is compared with.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(s.nowMs, Qt::UTC);
    std::set<int> statuses;
    std::set<int> levels;
    std::set<int> rulesets;
    std::set<qint32> persistentIds;
    int full = 0;
    int closingSoon = 0;
    for (const auto& [id, t] : c.tournaments) {
        QCOMPARE(t.id, id);
        QVERIFY(!t.name.isEmpty());
        QVERIFY(t.infoUrl.isValid() && !t.infoUrl.isEmpty());
        // The start-time and length lists hold one entry per round, and the first round begins at
        // the tournament's start.
        QCOMPARE(t.roundsStart.size(), t.numberOfRounds);
        QCOMPARE(t.roundsLength.size(), t.numberOfRounds);
        QCOMPARE(t.start, t.roundsStart.first());
        QVERIFY(t.closeRegister <= t.start);
        QVERIFY(t.registered >= 0 && t.registered <= t.capacity);
        QVERIFY(t.prizePool() > 0);
        statuses.insert(t.status);
        levels.insert(buyInLevel(t));
        rulesets.insert(t.ruleset);
        persistentIds.insert(t.persistentId);
        if (t.status == TournamentInfo::Open) {
            QVERIFY(t.closeRegister > now);
            // Exactly one open tournament is full, which registration's "full" row relies on.
            full += t.registered == t.capacity ? 1 : 0;
            // Counts open tournaments whose registration closes within ten minutes, measured from
            // the session's clock.
            closingSoon += now.secsTo(t.closeRegister) <= 600 ? 1 : 0;
        }
        if (t.status == TournamentInfo::Playing) {
            // Mid-round: the current round began and has not ended.
            QVERIFY(t.currentRound >= 0 && t.currentRound < t.numberOfRounds);
            const QDateTime roundStart = t.roundsStart.at(t.currentRound);
            QVERIFY(roundStart <= now);
            QVERIFY(now < roundStart.addSecs(t.roundsLength.at(t.currentRound)));
        }
        if (t.status == TournamentInfo::Paused) {
            // Between rounds: the current round is over and the next has not begun.
            QVERIFY(t.currentRound >= 0 && t.currentRound + 1 < t.numberOfRounds);
            QVERIFY(t.roundsStart.at(t.currentRound).addSecs(t.roundsLength.at(t.currentRound)) <= now);
            QVERIFY(now < t.roundsStart.at(t.currentRound + 1));
        }
    }
    // Every status from 0 to 7 has at least one demo tournament.
    QCOMPARE(statuses, (std::set<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    QCOMPARE(levels, (std::set<int> { 0, 1, 2, 3 }));
    QCOMPARE(rulesets, (std::set<int> { 0, 1, 2, 3, 4, 5 }));
    // A set the size of the map means no two tournaments share a persistent id.
    QCOMPARE(persistentIds.size(), c.tournaments.size());
    QCOMPARE(full, 1);
    QVERIFY(closingSoon >= 1);

    // The playing tournament's tables lie under its own path; an open one has none.
    c.cm.lobby_table_subscribe(QStringLiteral("101/mtt/303"));
    c.cm.lobby_table_subscribe(QStringLiteral("101/mtt/302"));
    QVERIFY(QTest::qWaitFor([&] { return c.tables.size() == 4; }, 5000));
    QVERIFY(c.roundTrip(302));
    QCOMPARE(c.tables.size(), std::size_t(4));
    for (const auto& [id, t] : c.tables) {
        QCOMPARE(t.address, QStringLiteral("101/mtt/302"));
        QCOMPARE(t.gameType, 1);
        QCOMPARE(t.capacity.seated, t.capacity.seats);
    }
    QCOMPARE(c.failures.count(), 0);
    QCOMPARE(s.server.failures(), QStringList());
}

void TestDemoTournaments::rankingsAndPrizesOfTheDemo()
{
    Session s;
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    // Both requests go out for every tournament at once; the wait then needs an answer of each
    // kind for every id.
    for (const auto& [id, t] : c.tournaments) {
        c.cm.get_tournament_ranking_list(id);
        c.cm.query_tournament_prize_configuration(id);
    }
    QVERIFY(QTest::qWaitFor(
        [&] { return c.rankings.size() == c.tournaments.size() && c.prizes.size() == c.tournaments.size(); }, 5000));

    // Three groups by number of players, 2 to 7, 8 to 15 and 16 upwards, each with place ranges
    // and shares of the pot in millionths: 700000 is 70 percent, and each group's shares add up to
    // 1000000.
    const tournament_prize_configuration_t standard {
        { { 2, 7 }, { { { 1, 1 }, pot_share_t { 700000 } }, { { 2, 2 }, pot_share_t { 300000 } } } },
        { { 8, 15 },
            { { { 1, 1 }, pot_share_t { 500000 } }, { { 2, 2 }, pot_share_t { 300000 } },
                { { 3, 3 }, pot_share_t { 200000 } } } },
        { { 16, maxInt },
            { { { 1, 1 }, pot_share_t { 400000 } }, { { 2, 2 }, pot_share_t { 250000 } },
                { { 3, 3 }, pot_share_t { 150000 } }, { { 4, 7 }, pot_share_t { 50000 } } } },
    };
    bool sawTie = false;
    for (const auto& [id, t] : c.tournaments) {
        QCOMPARE(c.prizes.at(id), standard);
        const TournamentRankings& list = c.rankings.at(id);
        // One entry per registered player, no more and no fewer.
        QCOMPARE(int(list.size()), t.registered);
        std::set<qint32> players;
        qint64 paid = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const TournamentRankingEntry& e = list[i];
            players.insert(e.playerId);
            QVERIFY(!e.name.isEmpty());
            if (i > 0) {
                // The server's rank order: never more points than the one before.
                QVERIFY(e.tablePoints <= list[i - 1].tablePoints);
                // Ties at zero are left out because open and closed tournaments list everyone at
                // 0.
                sawTie |= e.tablePoints > 0 && e.tablePoints == list[i - 1].tablePoints;
            }
            if (t.status == TournamentInfo::Open || t.status == TournamentInfo::Closed)
                QCOMPARE(e.tablePoints, 0);
            // Nobody has more than a table's first place, 4 points and 3 competition points,
            // in every round.
            QVERIFY2(e.tablePoints <= 8 * t.numberOfRounds && e.competitionPoints <= 3 * t.numberOfRounds,
                qPrintable(QStringLiteral("%1 of %2: %3 half points, %4 competition points in %5 rounds")
                               .arg(e.name)
                               .arg(t.name)
                               .arg(e.tablePoints)
                               .arg(e.competitionPoints)
                               .arg(t.numberOfRounds)));
            // Payouts appear only once a tournament is done.
            if (t.status != TournamentInfo::Done)
                QCOMPARE(e.payout, qint64(0));
            paid += e.payout;
        }
        QCOMPARE(players.size(), list.size());
        if (t.status == TournamentInfo::Done) {
            // 24 players: the group from 16 pays seven places, 40/25/15 and 5 each for
            // places 4 to 7, in whole cents; players on equal points split their places' prizes.
            QCOMPARE(t.registered, 24);
            const qint64 pot = t.prizePool();
            // The eighth entry is 0 so that a tie reaching past place 7 adds nothing for the
            // places beyond it; the loop stops once the first place of a group reaches the end of
            // this list.
            const std::vector<qint64> shares { 400000, 250000, 150000, 50000, 50000, 50000, 50000, 0 };
            for (std::size_t first = 0; first < shares.size();) {
                // A group is the run of players equal on both kinds of points; it may extend past
                // the paid places.
                std::size_t end = first + 1;
                while (end < list.size() && list[end].tablePoints == list[first].tablePoints
                    && list[end].competitionPoints == list[first].competitionPoints)
                    ++end;
                // The group's places pool their shares: if places 2 and 3 tie, the share is 250000
                // plus 150000, and with a pot of 100000 each gets 400000 * 100000 / 1000000 / 2 =
                // 20000.
                qint64 share = 0;
                for (std::size_t i = first; i < end && i < shares.size(); ++i)
                    share += shares[i];
                for (std::size_t i = first; i < end; ++i)
                    QCOMPARE(list[i].payout, share * pot / 1000000 / qint64(end - first));
                first = end;
            }
            // Truncation can leave a little of the pot unpaid, so the total is only bounded by it.
            QVERIFY(paid > 0 && paid <= pot);
        }
        // In a break the round just played counts.
        if (t.status == TournamentInfo::Playing || t.status == TournamentInfo::Paused)
            QVERIFY(list.front().tablePoints > 0);
    }
    QVERIFY(sawTie);
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::registration_data()
{
    QTest::addColumn<qint32>("tournamentId");
    // Added to the tournament's cost to give the starting balance: -1 is one cent too little, 0
    // exactly enough.
    QTest::addColumn<qint64>("balanceAboveCost");
    QTest::addColumn<int>("forcedStatus"); // -1: what the state gives
    QTest::addColumn<bool>("twice");
    QTest::addColumn<int>("reason"); // -1: success

    QTest::addRow("paid, balance at cost") << 303 << qint64(0) << -1 << false << -1;
    QTest::addRow("paid, one cent more") << 303 << qint64(1) << -1 << false << -1;
    QTest::addRow("paid, one cent short") << 303 << qint64(-1) << -1 << false << 2;
    QTest::addRow("free, empty account") << 301 << qint64(0) << -1 << false << -1;
    QTest::addRow("full") << 304 << qint64(100) << -1 << false << 3;
    QTest::addRow("playing") << 302 << qint64(100) << -1 << false << 6;
    QTest::addRow("seating") << 306 << qint64(100) << -1 << false << 6;
    QTest::addRow("paused") << 307 << qint64(100) << -1 << false << 6;
    QTest::addRow("closed") << 305 << qint64(100) << -1 << false << 0;
    QTest::addRow("done") << 308 << qint64(100) << -1 << false << 0;
    QTest::addRow("already registered") << 303 << qint64(100000) << -1 << true << 5;
    QTest::addRow("unknown tournament") << 999 << qint64(100) << -1 << false << 0;
    // Forced answers 1 to 7 are expected to arrive as reasons 0 to 6: forced 3 gives reason 2.
    for (int forced = 1; forced <= 7; ++forced)
        QTest::addRow("scripted failure %d", forced) << 303 << qint64(100) << forced << false << forced - 1;
}

void TestDemoTournaments::registration()
{
    QFETCH(qint32, tournamentId);
    QFETCH(qint64, balanceAboveCost);
    QFETCH(int, forcedStatus);
    QFETCH(bool, twice);
    QFETCH(int, reason);

    Session s;
    // Null for the unknown tournament 999, which then costs 0 and starts with no one registered.
    const DemoTournament* demo = s.tournaments().find(tournamentId);
    const qint64 cost = demo ? demo->cost() : 0;
    // Set before logging in, so the balance is in place before any request reaches the lobby.
    s.lobby.setBalance(cost + balanceAboveCost);
    if (forcedStatus >= 0)
        QVERIFY(s.tournaments().setRegisterAnswer(tournamentId, std::uint8_t(forcedStatus)));
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    // Created after the subscription, so only balance signals caused by the registration are
    // recorded.
    QSignalSpy balances(&c.cm, &ConnectionManager::currentAccountBalance);
    const int registeredBefore = demo ? demo->registered : 0;

    c.cm.register_tournament_request(tournamentId);
    // The second request is sent only after the first has succeeded, so it meets an existing
    // registration and the answer waited for below is the refusal.
    if (twice) {
        QVERIFY(c.waitFor(QStringLiteral("register ok %1").arg(tournamentId)));
        c.cm.register_tournament_request(tournamentId);
    }
    const QString answer = reason < 0 ? QStringLiteral("register ok %1").arg(tournamentId)
                                      : QStringLiteral("register failed %1 reason %2").arg(tournamentId).arg(reason);
    QVERIFY2(c.waitFor(answer), qPrintable(c.events.join(u'\n')));
    // The round trip makes sure the tournament's update, if any, has been read before the checks.
    QVERIFY(c.roundTrip(tournamentId));

    // In the twice case the first registration went through, so the client is registered even
    // though the answer waited for was a refusal.
    const bool registered = reason < 0 || twice;
    QCOMPARE(s.tournaments().clientTournaments().count(tournamentId), std::size_t(registered ? 1 : 0));
    if (reason < 0) {
        // The seat is paid for and counted: the balance and the tournament's update follow.
        QCOMPARE(s.lobby.balance(), balanceAboveCost);
        QCOMPARE(c.tournaments.at(tournamentId).registered, registeredBefore + 1);
        // A free tournament leaves the account alone.
        QCOMPARE(balances.isEmpty(), cost == 0);
        if (cost > 0)
            QCOMPARE(balances.last().at(0).toLongLong(), balanceAboveCost);
        QVERIFY(c.events.indexOf(QStringLiteral("update %1").arg(tournamentId)) > c.events.indexOf(answer));
    } else if (!twice) {
        QCOMPARE(s.lobby.balance(), cost + balanceAboveCost);
        QVERIFY(!c.saw(QStringLiteral("update %1").arg(tournamentId)));
        if (demo)
            QCOMPARE(c.tournaments.at(tournamentId).registered, registeredBefore);
    }
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::extendedAnswer_data()
{
    QTest::addColumn<std::vector<std::uint8_t>>("requirements");
    QTest::addColumn<QString>("expected");

    QTest::addRow("none") << std::vector<std::uint8_t> {} << QStringLiteral("requirements 303 []");
    QTest::addRow("one deposit") << std::vector<std::uint8_t> { 0 } << QStringLiteral("requirements 303 [0]");
    QTest::addRow("two deposits") << std::vector<std::uint8_t> { 0, 0 } << QStringLiteral("requirements 303 [0,0]");
}

void TestDemoTournaments::extendedAnswer()
{
    QFETCH(std::vector<std::uint8_t>, requirements);
    QFETCH(QString, expected);

    Session s;
    // Without requirements the refusal is forced directly, which makes the extended answer empty;
    // with requirements they cause the refusal themselves, and both paths yield reason 1.
    if (requirements.empty())
        QVERIFY(s.tournaments().setRegisterAnswer(303, fakeserver::RegisterDenied));
    else
        QVERIFY(s.tournaments().setRequirements(303, requirements));
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    // Requirements refuse the registration as denied; the extended answer tells why.
    c.cm.register_tournament_request(303);
    QVERIFY(c.waitFor(QStringLiteral("register failed 303 reason 1")));
    c.cm.query_extended_tournament_registration_response(303);
    QVERIFY2(c.waitFor(expected), qPrintable(c.events.join(u'\n')));
    // Exactly one extended answer arrives for the one query.
    QCOMPARE(c.events.filter(QStringLiteral("requirements")).size(), 1);
    QVERIFY(s.tournaments().clientTournaments().empty());
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::unregisterAndLeave()
{
    Session s;
    s.lobby.setBalance(5000);
    // The client starts registered in 302 only, which the unregister and leave steps below depend
    // on.
    s.tournaments().setClientTournaments({ 302 });
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    const qint64 cost = s.demo(303).cost();

    c.cm.register_tournament_request(303);
    QVERIFY(c.waitFor(QStringLiteral("register ok 303")));
    QCOMPARE(s.lobby.balance(), 5000 - cost);
    const int registered = s.demo(303).registered;
    c.cm.unregister_tournament_request(303);
    QVERIFY(c.waitFor(QStringLiteral("unregister ok 303")));
    QVERIFY(c.roundTrip(303));
    // The money comes back and the count goes down.
    QCOMPARE(s.lobby.balance(), qint64(5000));
    QCOMPARE(c.tournaments.at(303).registered, registered - 1);

    // Unregistering a second time is refused; 302 is running and refuses with a different reason.
    c.cm.unregister_tournament_request(303);
    QVERIFY(c.waitFor(QStringLiteral("unregister failed 303 reason 0")));
    c.cm.unregister_tournament_request(302);
    QVERIFY(c.waitFor(QStringLiteral("unregister failed 302 reason 6")));
    // The client is not registered in 301 at this point, so the scripted answer is what produces
    // reason 4 instead of the reason 0 seen above.
    QVERIFY(s.tournaments().setUnregisterAnswer(301, fakeserver::RegisterAccessDenied));
    c.cm.unregister_tournament_request(301);
    QVERIFY(c.waitFor(QStringLiteral("unregister failed 301 reason 4")));

    // Leaving: only a running tournament one is registered in.
    c.cm.leave_tournament(303);
    QVERIFY(c.waitFor(QStringLiteral("leave failed 303: Not registered")));
    c.cm.register_tournament_request(301);
    QVERIFY(c.waitFor(QStringLiteral("register ok 301")));
    c.cm.leave_tournament(301);
    QVERIFY(c.waitFor(QStringLiteral("leave failed 301: Registration not closed")));
    c.cm.leave_tournament(302);
    QVERIFY(c.waitFor(QStringLiteral("leave ok 302")));
    // 302 was left and 303 unregistered, so 301 is all that remains.
    QCOMPARE(s.tournaments().clientTournaments(), (std::set<std::int32_t> { 301 }));
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::registeredNotice_data()
{
    QTest::addColumn<int>("notice");
    // The notice mode is carried as an int and cast back to the enum in the test.
    QTest::addRow("before the snapshots") << int(DemoTournaments::Notice::BeforeSnapshots);
    QTest::addRow("after the snapshots") << int(DemoTournaments::Notice::AfterSnapshots);
    QTest::addRow("none") << int(DemoTournaments::Notice::None);
}

void TestDemoTournaments::registeredNotice()
{
    QFETCH(int, notice);

    Session s;
    s.tournaments().setClientTournaments({ 303, 305 });
    s.tournaments().setNotice(DemoTournaments::Notice(notice));
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    // The round trip makes sure every push sent with the subscription has been read.
    QVERIFY(c.roundTrip(303));
    const QString list = QStringLiteral("registered [303,305]");
    QCOMPARE(c.events.count(list), notice == int(DemoTournaments::Notice::None) ? 0 : 1);
    const qsizetype at = c.events.indexOf(list);
    // Taken as the first and last demo snapshots; indexOf gives -1 when a line is absent, so the
    // check on order also checks both are present.
    const qsizetype firstSnapshot = c.events.indexOf(QStringLiteral("snapshot 301"));
    const qsizetype lastSnapshot = c.events.indexOf(QStringLiteral("snapshot 311"));
    QVERIFY(firstSnapshot >= 0 && lastSnapshot > firstSnapshot);
    // With no notice neither branch runs, since the list was never sent.
    if (notice == int(DemoTournaments::Notice::BeforeSnapshots))
        QVERIFY(at < firstSnapshot);
    if (notice == int(DemoTournaments::Notice::AfterSnapshots))
        QVERIFY(at > lastSnapshot);

    // The list can be sent at any time, also later in the session.
    s.tournaments().setClientTournaments({ 311 });
    s.tournaments().notifyRegistered();
    QVERIFY(c.waitFor(QStringLiteral("registered [311]")));
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::clockMovesTheStatuses()
{
    Session s;
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    // Subscribed before any tables exist, so the tables announced at seating reach the client.
    c.cm.lobby_table_subscribe(QStringLiteral("101/mtt/301"));
    const DemoTournament quick = s.demo(301);
    const auto statusOf = [&] { return int(c.tournaments.at(301).status); };

    // The server's time is the test's.
    QSignalSpy times(&c.cm, &ConnectionManager::timeFromServer);
    c.cm.query_current_time();
    QVERIFY(times.wait(5000));
    // The second argument of timeFromServer carries the server time, which equals the session
    // clock.
    QCOMPARE(times.last().at(1).toDateTime(), QDateTime::fromMSecsSinceEpoch(s.nowMs, Qt::UTC));

    // closeRegister is in seconds: one second before it the tournament is still open, and at the
    // exact second it closes.
    s.nowMs = (quick.closeRegister - 1) * 1000;
    s.tournaments().followClock();
    QVERIFY(c.roundTrip(301));
    QCOMPARE(statusOf(), int(TournamentInfo::Open));

    s.nowMs = quick.closeRegister * 1000;
    s.tournaments().followClock();
    QVERIFY(c.roundTrip(301));
    QCOMPARE(statusOf(), int(TournamentInfo::Closed));
    QVERIFY(c.tables.empty());

    // Seating a minute before the start brings the tables.
    s.nowMs = (quick.start - 60) * 1000;
    s.tournaments().followClock();
    QVERIFY(QTest::qWaitFor([&] { return c.tables.size() == 2; }, 5000));
    QCOMPARE(statusOf(), int(TournamentInfo::Seating));
    for (const auto& [id, t] : c.tables)
        QCOMPARE(t.address, QStringLiteral("101/mtt/301"));

    s.nowMs = quick.start * 1000;
    s.tournaments().followClock();
    QVERIFY(c.roundTrip(301));
    QCOMPARE(statusOf(), int(TournamentInfo::Playing));
    QCOMPARE(c.tournaments.at(301).currentRound, 0);

    // Reaching round 1's start moves the current round without leaving Playing.
    s.nowMs = quick.roundStart(1) * 1000;
    s.tournaments().followClock();
    QVERIFY(c.roundTrip(301));
    QCOMPARE(c.tournaments.at(301).currentRound, 1);
    QCOMPARE(statusOf(), int(TournamentInfo::Playing));

    // The end takes the tables away.
    s.nowMs = quick.end() * 1000;
    s.tournaments().followClock();
    QVERIFY(QTest::qWaitFor([&] { return c.tables.empty(); }, 5000));
    QVERIFY(c.roundTrip(301));
    QCOMPARE(statusOf(), int(TournamentInfo::Done));
    // Both tables were removed, each announced once.
    QCOMPARE(c.events.filter(QStringLiteral("table removed")).size(), 2);

    // The client's record follows the server's exactly.
    for (const DemoTournament& d : s.tournaments().tournaments()) {
        const TournamentInfo& t = c.tournaments.at(d.id);
        QCOMPARE(int(t.status), d.status);
        QCOMPARE(t.registered, d.registered);
        QCOMPARE(t.currentRound, d.currentRound);
    }
    c.cm.query_current_time();
    QVERIFY(times.wait(5000));
    QCOMPARE(times.last().at(1).toDateTime(), QDateTime::fromMSecsSinceEpoch(s.nowMs, Qt::UTC));
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::roundsAndBreaksByTheClock_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<ClockStops>("stops");
    // Rounds of ten minutes and breaks of five: round 0 is [0, 600), its break [600, 900),
    // round 1 [900, 1500), and so on.
    const ClockStop seating { -60, status::Seating, -1, 0, 0 };
    const ClockStop firstRound { 0, status::Playing, 0, 1, 0 };
    const ClockStop firstBreak { 600, status::Paused, 0, 1, 1 };
    const ClockStop secondRound { 900, status::Playing, 1, 2, 1 };
    QTest::addRow("two rounds, every change")
        << 2
        << ClockStops { seating, firstRound, { 599, status::Playing, 0, 1, 0 }, firstBreak,
               { 899, status::Paused, 0, 1, 1 }, secondRound, { 1499, status::Playing, 1, 2, 1 },
               { 1500, status::Done, 1, 2, 2 } };
    // The clock jumps from round 0 straight to round 1, which still seats the client for round 1.
    QTest::addRow("two rounds, the clock skips the break")
        << 2 << ClockStops { seating, firstRound, secondRound, { 1500, status::Done, 1, 2, 2 } };
    // The clock jumps from the break past the end: round 1 is counted in the standings though the
    // client was never seated for it, so one seating and two rounds played.
    QTest::addRow("two rounds, from the break past the end")
        << 2 << ClockStops { seating, firstRound, firstBreak, { 3000, status::Done, 1, 1, 2 } };
    // With three rounds, round 2 starts at 2 * (600 + 300) = 1800 and ends at 2400, and the break
    // after round 1 runs from 1500.
    QTest::addRow("three rounds") << 3
                                  << ClockStops { seating, firstRound, firstBreak, secondRound,
                                         { 1500, status::Paused, 1, 2, 2 }, { 1800, status::Playing, 2, 3, 2 },
                                         { 2400, status::Done, 2, 3, 3 } };
}

// Between rounds the tournament pauses at the round just played; the next round plays on and
// seats the client anew when it starts, not when the break begins.
void TestDemoTournaments::roundsAndBreaksByTheClock()
{
    QFETCH(int, rounds);
    QFETCH(ClockStops, stops);
    Session s;
    DemoTournament sprint;
    sprint.id = 402;
    sprint.name = "Quick Start Freeroll 402";
    sprint.registered = 8;
    sprint.capacity = 32;
    sprint.maxPlayers = 32;
    // Starts five minutes after the demo's current time, and registration closes two minutes
    // before that.
    sprint.start = s.tournaments().nowSeconds() + 300;
    sprint.closeRegister = sprint.start - 120;
    sprint.rounds = rounds;
    sprint.roundSeconds = 600;
    sprint.breakSeconds = 300;
    sprint.prizes = fakeserver::standardPrizes();
    s.tournaments().add(sprint);
    s.tournaments().setClientTournaments({ sprint.id });
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    // Subscribed before play, so the tables of each seating reach the client.
    c.cm.lobby_table_subscribe(QString::fromStdString(sprint.address()));
    // The leader of the generated standings gains a table's first place a round: 8 half points.
    constexpr qint32 leaderPerRound = 8;
    // Table ids follow this rule here: tournament 402 seats the client at 40250 in round 0 and
    // 40251 in round 1.
    const auto tableOf = [&sprint](int round) { return sprint.id * 100 + 50 + round; };
    // One line for what the client holds at a stop, so that a difference names the stop.
    const auto line = [](qint64 second, int status, int round, const QStringList& seated, const QStringList& tables,
                          qint32 leader) {
        return QStringLiteral("second %1: status %2, round %3, seated [%4], tables [%5], leader %6")
            .arg(second)
            .arg(status)
            .arg(round)
            .arg(seated.join(u','), tables.join(u','))
            .arg(leader);
    };

    for (const ClockStop& stop : stops) {
        // Stop seconds are added to the start in seconds, then turned into milliseconds.
        s.nowMs = (sprint.start + stop.second) * 1000;
        s.tournaments().followClock();
        QVERIFY(c.roundTrip(sprint.id));
        const TournamentInfo& t = c.tournaments.at(sprint.id);
        QStringList listed;
        for (const auto& [id, table] : c.tables)
            listed << QString::number(id);
        // The filter gathers every seating line so far; the leader is read from the rankings that
        // roundTrip has just fetched.
        const QString held = line(stop.second, t.status, t.currentRound, c.events.filter(QStringLiteral("seated ")),
            listed, c.rankings.at(sprint.id).front().tablePoints);

        // The tables he sat at stay listed until the end, breaks included.
        QStringList seatings;
        QStringList tables;
        for (int round = 0; round < stop.seatings; ++round) {
            seatings << QStringLiteral("seated %1 at %2").arg(sprint.id).arg(tableOf(round));
            // Once the tournament is done no tables are expected, though the seatings stay in the
            // event log.
            if (stop.status != status::Done)
                tables << QString::number(tableOf(round));
        }
        const QString expected
            = line(stop.second, stop.status, stop.round, seatings, tables, stop.roundsPlayed * leaderPerRound);
        QCOMPARE(held, expected);
        // What the demo holds is what it told.
        QCOMPARE(s.demo(sprint.id).status, stop.status);
        QCOMPARE(s.demo(sprint.id).currentRound, stop.round);
    }
    QCOMPARE(c.failures.count(), 0);
    QCOMPARE(s.server.failures(), QStringList());
}

// Twenty steps with the clock still should move open tournaments' counts only, each step announced
// by one update.
void TestDemoTournaments::registeredCountsChange()
{
    Session s;
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    std::map<qint32, int> before;
    for (const auto& [id, t] : c.tournaments)
        before[id] = t.registered;

    // The clock stands still: every step changes one open tournament's count by one.
    for (int i = 0; i < 20; ++i)
        s.tournaments().step();
    QVERIFY(c.roundTrip(301));
    int changes = 0;
    for (const auto& [id, t] : c.tournaments) {
        const DemoTournament& d = s.demo(id);
        QCOMPARE(t.registered, d.registered);
        QCOMPARE(int(t.status), d.status);
        if (t.registered == before.at(id))
            continue;
        ++changes;
        QCOMPARE(int(t.status), int(TournamentInfo::Open));
        // A changed count stays inside 0 and the capacity.
        QVERIFY(t.registered < t.capacity);
        QVERIFY(t.registered >= 0);
    }
    QVERIFY(changes >= 1);
    // The full tournament stays full.
    QCOMPARE(c.tournaments.at(304).registered, c.tournaments.at(304).capacity);
    // filter matches on the substring, and only update lines contain it, so this is one update per
    // step.
    QCOMPARE(c.events.filter(QStringLiteral("update")).size(), 20);
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::quickTournamentsKeepComing()
{
    Session s;
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    const std::size_t before = c.tournaments.size();
    // While a registration closes within minutes, nothing is added.
    s.tournaments().step();
    QVERIFY(c.roundTrip(301));
    QCOMPARE(c.tournaments.size(), before);

    // Once it closed, the next step opens a new one whose countdown runs.
    s.nowMs = (s.demo(301).closeRegister + 1) * 1000;
    s.tournaments().step();
    QVERIFY(QTest::qWaitFor([&] { return c.tournaments.size() == before + 1; }, 5000));
    QVERIFY(c.roundTrip(301));
    QCOMPARE(int(c.tournaments.at(301).status), int(TournamentInfo::Closed));
    // The map is ordered by id and the demo's own ids end at 311, so the first id above that is
    // the new tournament.
    const auto added
        = std::find_if(c.tournaments.begin(), c.tournaments.end(), [](const auto& held) { return held.first > 311; });
    QVERIFY(added != c.tournaments.end());
    const TournamentInfo& quick = added->second;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(s.nowMs, Qt::UTC);
    QCOMPARE(int(quick.status), int(TournamentInfo::Open));
    QVERIFY(quick.closeRegister > now);
    // Its countdown closes registration within ten minutes; it is free and has no tables yet.
    QVERIFY(now.secsTo(quick.closeRegister) <= 600);
    QCOMPARE(quick.cost, (TournamentCost { 0, 0 }));
    QVERIFY(quick.prizePool() > 0);
    QCOMPARE(s.tournaments().tablesUnder("101/mtt/" + std::to_string(quick.id)).size(), std::size_t(0));
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::scriptedStatus_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Every target status from Open to Aborted, each reached from Open, or from Closed when the
    // target is Open itself, so the status always changes.
    for (int to = status::Open; to <= status::Aborted; ++to) {
        const int from = to == status::Open ? status::Closed : status::Open;
        QTest::addRow(
            "%s to %s", qPrintable(TournamentInfo::statusName(from)), qPrintable(TournamentInfo::statusName(to)))
            << from << to;
    }
    // Transitions between running states and from one, which the loop does not cover.
    QTest::addRow("Playing to Paused") << int(status::Playing) << int(status::Paused);
    QTest::addRow("Paused to Playing") << int(status::Paused) << int(status::Playing);
    QTest::addRow("Playing to Aborted") << int(status::Playing) << int(status::Aborted);
}

void TestDemoTournaments::scriptedStatus()
{
    QFETCH(int, from);
    QFETCH(int, to);

    Session s;
    // Before the subscription nothing is announced.
    QVERIFY(s.tournaments().setStatus(305, from));
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    QCOMPARE(int(c.tournaments.at(305).status), from);
    c.cm.lobby_table_subscribe(QStringLiteral("101/mtt/305"));
    // Seating through Paused are the running statuses, which list four tables at 305.
    const bool ranBefore = from >= status::Seating && from <= status::Paused;
    const bool runs = to >= status::Seating && to <= status::Paused;
    QVERIFY(QTest::qWaitFor([&] { return c.tables.size() == (ranBefore ? 4u : 0u); }, 5000));

    QVERIFY(s.tournaments().setStatus(305, to));
    QVERIFY(c.waitFor(QStringLiteral("update 305")));
    // The table count follows the new status: tables appear when it starts running and vanish when
    // it stops.
    QVERIFY(QTest::qWaitFor([&] { return c.tables.size() == (runs ? 4u : 0u); }, 5000));
    QVERIFY(c.roundTrip(305));
    QCOMPARE(int(c.tournaments.at(305).status), to);
    QCOMPARE(c.tables.size(), std::size_t(runs ? 4 : 0));
    // A single change produces a single update.
    QCOMPARE(c.events.filter(QStringLiteral("update 305")).size(), 1);
    // An unknown id is refused.
    QVERIFY(!s.tournaments().setStatus(999, to));
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::shortRoundLists()
{
    Session s;
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    // Three rounds announced, fewer start times and lengths sent: the client gets the lists
    // as they are.
    QVERIFY(s.tournaments().change(302, [](DemoTournament& t) {
        // One start time and an empty length parameter reach the client as one start and a single
        // zero length, while the round count and the current round keep their values.
        t.overrides = { styx::make_string_param("ROUNDS_START", std::to_string(t.start)),
            styx::make_string_param("ROUNDS_LENGTH", "") };
    }));
    QVERIFY(c.waitFor(QStringLiteral("update 302")));
    QVERIFY(c.roundTrip(302));
    const TournamentInfo& t = c.tournaments.at(302);
    QCOMPARE(t.numberOfRounds, 3);
    QCOMPARE(t.roundsStart.size(), 1);
    QCOMPARE(t.roundsLength, (QList<int> { 0 }));
    QCOMPARE(t.currentRound, 1);
    // Cleared, the full lists come back.
    QVERIFY(s.tournaments().change(302, [](DemoTournament& d) { d.overrides.clear(); }));
    QVERIFY(c.roundTrip(302));
    QCOMPARE(c.tournaments.at(302).roundsStart.size(), 3);
    QCOMPARE(c.tournaments.at(302).roundsLength, (QList<int> { 1200, 1200, 1200 }));
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::scriptedRankingsAndPrizes()
{
    Session s;
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;

    // Ties on both kinds of points, a payout, and a player who left (flagged).
    const std::vector<styx::ranking_entry> first { entry(11, "Ann", 20, 4, 1500), entry(12, "Bob", 15, 3),
        entry(13, "Cy", 15, 3), entry(14, "Dee", 5, 1, 0, true) };
    QVERIFY(s.tournaments().setRankings(302, first));
    QVERIFY(c.roundTrip(302));
    QCOMPARE(c.rankings.at(302), expectedRankings(first));
    // The next list leaves a player out: he is gone from the standings.
    const std::vector<styx::ranking_entry> second { entry(12, "Bob", 25, 5), entry(11, "Ann", 20, 4),
        entry(13, "Cy", 15, 3) };
    QVERIFY(s.tournaments().setRankings(302, second));
    QVERIFY(c.roundTrip(302));
    QCOMPARE(c.rankings.at(302), expectedRankings(second));
    // Without a script the list comes from the state again.
    QVERIFY(s.tournaments().setRankings(302, std::nullopt));
    QVERIFY(c.roundTrip(302));
    QCOMPARE(int(c.rankings.at(302).size()), s.demo(302).registered);

    // Groups out of order: ranges that overlap, one inverted; a prize that is no share.
    styx::keyed_value_table trophy { 10, {}, 1 };
    trophy.items.push_back({ 1, styx::any_t(styx::any_string { "trophy" }) });
    // Sent in the order 2, 10, 5; the expected ranges show each group ending one below the lower
    // bound of the next one sent, so 2 gives 2 to 9, 10 gives the inverted 10 to 4, and the last
    // runs to maxInt.
    QVERIFY(s.tournaments().setPrizes(303,
        { fakeserver::prizeGroup(2, { { 1, 1000000 } }, 1), trophy,
            fakeserver::prizeGroup(5, { { 1, 600000 }, { 2, 400000 } }, 2) }));
    c.cm.query_tournament_prize_configuration(303);
    QVERIFY(c.waitFor(QStringLiteral("prizes 303")));
    const tournament_prize_configuration_t overlapping {
        { { 2, 9 }, { { { 1, 1 }, pot_share_t { 1000000 } } } },
        { { 5, maxInt }, { { { 1, 1 }, pot_share_t { 600000 } }, { { 2, 2 }, pot_share_t { 400000 } } } },
        { { 10, 4 }, { { { 1, 1 }, std::nullopt } } },
    };
    QCOMPARE(c.prizes.at(303), overlapping);
    // An unknown tournament still gets answers: nobody in it, no prizes.
    c.cm.query_tournament_prize_configuration(999);
    // The ranking request sent by roundTrip also answers for 999, so both maps get an empty entry.
    QVERIFY(c.roundTrip(999));
    QVERIFY(c.rankings.at(999).empty());
    QVERIFY(c.prizes.at(999).empty());
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::removalDiscardAndBalance()
{
    Session s;
    s.tournaments().setClientTournaments({ 302, 303 });
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    c.cm.lobby_table_subscribe(QStringLiteral("101/mtt/302"));
    QVERIFY(QTest::qWaitFor([&] { return c.tables.size() == 4; }, 5000));

    // A removed tournament takes its tables along, and its registration.
    const qsizetype mark = c.events.size();
    QVERIFY(s.tournaments().remove(302));
    QVERIFY(c.waitFor(QStringLiteral("removed 302")));
    QVERIFY(c.tables.empty());
    QCOMPARE(c.eventsFrom(mark).filter(QStringLiteral("table removed")).size(), 4);
    // The tournament's removal arrives after all four of its table removals.
    QCOMPARE(c.eventsFrom(mark).last(), QStringLiteral("removed 302"));
    QCOMPARE(c.tournaments.count(302), std::size_t(0));
    // A second removal of the same id is refused.
    QVERIFY(!s.tournaments().remove(302));
    QCOMPARE(s.tournaments().clientTournaments(), (std::set<std::int32_t> { 303 }));

    // Discarding the client from 303 also drops it from the registered set.
    s.tournaments().discard(303, 1);
    QVERIFY(c.waitFor(QStringLiteral("discarded 303 reason 1")));
    QVERIFY(s.tournaments().clientTournaments().empty());

    // A tournament added later comes as a snapshot of its own.
    DemoTournament extra = s.demo(301);
    extra.id = 320;
    extra.name = "Late Addition";
    s.tournaments().add(extra);
    QVERIFY(c.waitFor(QStringLiteral("snapshot 320")));
    QCOMPARE(c.tournaments.at(320).name, QStringLiteral("Late Addition"));

    QSignalSpy balances(&c.cm, &ConnectionManager::currentAccountBalance);
    // Setting the balance on the lobby pushes it to the client without any request.
    s.lobby.setBalance(1234);
    QVERIFY(balances.wait(5000));
    QCOMPARE(balances.last().at(0).toLongLong(), qint64(1234));
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::tablesOfOtherTournaments()
{
    Session s;
    // A table of tournament 3020 (its path starts like 302's) and one of 302 listed
    // elsewhere.
    fakeserver::DemoTable other;
    other.id = 302001;
    other.address = "101/mtt/3020";
    other.name = "Table 302001";
    // Parameters built through paramsOf, the demo's own helper.
    other.params = fakeserver::paramsOf({ fakeserver::Classic, 1, 1, 10000, fakeserver::NoMoney });
    s.tournaments().addTable(302, other);
    QCOMPARE(s.subscribe(), QString());
    Client& c = s.client;
    c.cm.lobby_table_subscribe(QStringLiteral("101/mtt/302"));
    // The round trip after the four tables shows that 302001 never arrived, even though its path
    // begins with 302's.
    QVERIFY(QTest::qWaitFor([&] { return c.tables.size() == 4; }, 5000));
    QVERIFY(c.roundTrip(302));
    QCOMPARE(c.tables.count(302001), std::size_t(0));
    c.cm.lobby_table_subscribe(QStringLiteral("101/mtt/3020"));
    QVERIFY(c.waitFor(QStringLiteral("table 302001")));
    QCOMPARE(c.tables.at(302001).address, QStringLiteral("101/mtt/3020"));
    // The table belongs to 302 because it was added under 302, whatever address it is listed at.
    QCOMPARE(s.tournaments().tournamentOfTable(302001), 302);
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoTournaments::tablesCanBeWatched()
{
    mjtest::DemoServerSession session;
    fakeserver::DemoServer& demo = session.server;
    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy watched(&cm, &ConnectionManager::watchSuccessful);
    QSignalSpy refused(&cm, &ConnectionManager::watchFailed);
    QCOMPARE(session.logIn(cm, QStringLiteral("watcher")), QString());

    // Every table of a running demo tournament has bots behind it, also of one added later.
    const qint32 quickTable = 401 * 100 + 1;
    QCOMPARE(demo.table(quickTable), nullptr);
    session.nowMs = (demo.tournaments().find(301)->closeRegister + 1) * 1000;
    demo.tournaments().step();
    QVERIFY(demo.table(quickTable) != nullptr);
    for (const fakeserver::DemoTable& t : demo.tournaments().tables())
        QVERIFY(demo.table(t.id) != nullptr);

    // Requests for 30202 are held; both watches are sent, and only 30201's answer arrives.
    demo.setWatchAnswered(30202, false);
    cm.watch_table(30202);
    cm.watch_table(30201);
    QVERIFY(watched.wait(5000));
    QCOMPARE(watched.first().at(0).toInt(), 30201);
    QVERIFY(demo.table(30201)->isUserWatching());
    // The held watch stays unanswered.
    QTest::qWait(300);
    QCOMPARE(watched.count(), 1);
    QCOMPARE(refused.count(), 0);
    QVERIFY(!demo.table(30202)->isUserWatching());
    // Released, the held request is answered at once; later ones go through.
    demo.setWatchAnswered(30202, true);
    QVERIFY(watched.wait(5000));
    QCOMPARE(watched.last().at(0).toInt(), 30202);
    QVERIFY(demo.table(30202)->isUserWatching());
    cm.watch_table(30203);
    QVERIFY(watched.wait(5000));
    QCOMPARE(watched.last().at(0).toInt(), 30203);
    QCOMPARE(watched.count(), 3);
    QCOMPARE(failures.count(), 0);
    QCOMPARE(demo.server().failures(), QStringList());
}

void TestDemoTournaments::playedRoundsKeepThePlayers_data()
{
    QTest::addColumn<int>("registered");
    QTest::addColumn<int>("rounds");
    QTest::addRow("five players, two rounds") << 5 << 2;
    QTest::addRow("five players, three rounds") << 5 << 3;
    QTest::addRow("twelve players, two rounds") << 12 << 2;
}

// The bots at the client's tournament tables are players of the tournament: each round seats
// some of them with him again, and the final standings list every registered player once,
// his table-mates with the place points they won at his tables and what they won elsewhere.
void TestDemoTournaments::playedRoundsKeepThePlayers()
{
    QFETCH(int, registered);
    QFETCH(int, rounds);
    mjtest::DemoServerSession session;
    fakeserver::DemoServer& demo = session.server;
    DemoTournaments& tournaments = demo.tournaments();
    ConnectionManager cm(false);
    QCOMPARE(session.logIn(cm), QString());
    // The demo's id of the player just logged in, compared against seats and standings.
    const qint32 ownId = demo.lastPlayerId();

    DemoTournament freeroll;
    freeroll.id = 402;
    freeroll.name = "Quick Start Freeroll 402";
    freeroll.registered = registered;
    freeroll.capacity = 32;
    freeroll.maxPlayers = 32;
    freeroll.start = tournaments.nowSeconds() + 300;
    freeroll.closeRegister = freeroll.start - 120;
    freeroll.rounds = rounds;
    freeroll.roundSeconds = 600;
    freeroll.breakSeconds = 600;
    freeroll.ruleset = fakeserver::Mcr;
    freeroll.additionalPayout = 2000;
    freeroll.prizes = fakeserver::standardPrizes();
    tournaments.add(freeroll);
    tournaments.setClientTournaments({ freeroll.id });
    QSignalSpy lists(&cm, &ConnectionManager::tournamentRankings);
    cm.tournaments_lobby_subscribe();
    // Waits until the lobby has the subscription before the clock starts moving.
    QTRY_VERIFY(tournaments.subscribed());

    // What each player's generated list gives him for one round, before any round is played.
    DemoTournament oneRound = *tournaments.find(freeroll.id);
    oneRound.status = status::Done;
    oneRound.currentRound = 0;
    std::map<qint32, std::int32_t> perRound;
    for (const styx::ranking_entry& e : tournaments.rankingsOf(oneRound))
        perRound[e.playerId] = e.tablePoints;

    // Place points in half points by final score, as the demo gives them: 4, 2, 1 and 0.
    const std::int32_t placePoints[] = { 8, 4, 2, 0 };
    std::map<qint32, std::int32_t> won;
    std::map<qint32, int> roundsWithHim;
    for (int round = 0; round < rounds; ++round) {
        // Moving to each round's start seats the client at the round's table.
        session.nowMs = freeroll.roundStart(round) * 1000;
        tournaments.followClock();
        const std::int32_t tableId = tournaments.clientTable(freeroll.id);
        QVERIFY(tableId > 0);
        const fakeserver::TableSession* table = demo.table(tableId);
        QVERIFY(table);
        // The client wins; the bots follow in seat order.
        std::vector<DemoTournaments::SeatResult> seats { { ownId, "demo", 500 } };
        for (std::int32_t bot : table->botIds())
            seats.push_back({ bot, table->playerName(bot), 400 - 100 * int(seats.size()) });
        QCOMPARE(int(seats.size()), 4);
        for (std::size_t place = 0; place < seats.size(); ++place) {
            won[seats[place].playerId] += placePoints[place];
            ++roundsWithHim[seats[place].playerId];
        }
        // Reporting the round credits the place points to the four players at the table.
        tournaments.roundPlayed(tableId, seats);
    }
    QCOMPARE(tournaments.find(freeroll.id)->status, int(status::Done));

    // The standings as the client receives them.
    QTRY_VERIFY(lists.count() >= rounds);
    const auto standings = lists.last().at(1).value<TournamentRankings>();
    QCOMPARE(lists.last().at(0).toInt(), freeroll.id);
    QCOMPARE(int(standings.size()), registered);
    std::set<qint32> ids;
    std::set<QString> names;
    for (const TournamentRankingEntry& e : standings) {
        ids.insert(e.playerId);
        names.insert(e.name);
    }
    QCOMPARE(ids.size(), standings.size());
    QCOMPARE(names.size(), standings.size());
    // His table-mates keep what they won in the rounds they played at other tables.
    for (const auto& [playerId, points] : won) {
        const auto it = std::find_if(standings.begin(), standings.end(),
            [playerId = playerId](const TournamentRankingEntry& e) { return e.playerId == playerId; });
        QVERIFY2(it != standings.end(), qPrintable(QString::number(playerId)));
        // A bot keeps its generated points for the rounds it played elsewhere: 3 rounds, 1 with
        // the client and 4 half points a round give 8 more; the client has no other table.
        const std::int32_t elsewhere = playerId == ownId ? 0 : perRound[playerId] * (rounds - roundsWithHim[playerId]);
        QCOMPARE(it->tablePoints, points + elsewhere);
    }
    // In rank order.
    for (std::size_t i = 1; i < standings.size(); ++i)
        QVERIFY(standings[i].tablePoints <= standings[i - 1].tablePoints);
}

MJ_TEST_MAIN_CORE(TestDemoTournaments)

#include "tst_demo_tournaments.moc"
