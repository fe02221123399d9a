// The demo server's answer to a quick join (the pages' Practice and free-table buttons, a join
// by criteria) against the real ConnectionManager over plain TCP: the player is seated at a
// table of the kind asked for, one with a free seat or one opened for him and listed to him
// first, and a kind the demo has no table of puts the request on the waiting list.

#include "domain/TableInfo.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/TableSession.h"
#include "server/ConnectionManager.h"
#include "support/DemoServerSession.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The client's side: the tables its lobby subscriptions listed and what happened, in order.
class Client : public QObject {
public:
    ConnectionManager cm { false };
    std::map<qint32, TableInfo> tables;
    QStringList events;
    QSignalSpy seating { &cm, &ConnectionManager::seating };
    QSignalSpy waiting { &cm, &ConnectionManager::waitingList };
    QSignalSpy joined { &cm, &ConnectionManager::joinSuccessful };
    QSignalSpy failures { &cm, &ConnectionManager::exceptionCaught };

    Client()
    {
        connect(&cm, &ConnectionManager::tableInfoUpdate, this, [this](const TableInfo& info) {
            if (!tables.count(info.id))
                events << QStringLiteral("listed %1").arg(info.id);
            tables[info.id] = info;
        });
        connect(&cm, &ConnectionManager::joinSuccessful, this,
            [this](qint32 tableId) { events << QStringLiteral("joined %1").arg(tableId); });
    }

    // Logged in, with the practice and regular tables listed as the main window lists them
    // (listed: the addresses of some, lobby root first).
    QString start(mjtest::DemoServerSession& demo,
        const QStringList& listed = { QStringLiteral("101/Practice/Classic"), QStringLiteral("101/Regular/Japanese") })
    {
        if (QString problem = demo.logIn(cm); !problem.isEmpty())
            return problem;
        cm.lobby_table_subscribe(QStringLiteral("101/Practice"));
        cm.lobby_table_subscribe(QStringLiteral("101/Regular"));
        const auto isListed = [this](const QString& address) {
            return std::any_of(
                tables.begin(), tables.end(), [&](const auto& t) { return t.second.address.startsWith(address); });
        };
        if (!QTest::qWaitFor([&] { return std::all_of(listed.begin(), listed.end(), isListed); }, 5000))
            return QStringLiteral("the lobby's tables were not listed");
        return QString();
    }

    // The one table joined; 0 when there is not exactly one.
    qint32 joinedTable() const { return joined.count() == 1 ? joined.at(0).at(0).value<qint32>() : 0; }
};

// Whether the demo's session of the table holds the logged-in player.
bool seatedAt(fakeserver::DemoServer& demo, qint32 tableId)
{
    const fakeserver::TableSession* session = demo.table(tableId);
    if (!session || session->userSeat() < 0)
        return false;
    return session->seats().at(std::size_t(session->userSeat())).playerId == demo.lastPlayerId();
}

}

class TestDemoQuickJoin : public QObject {
    Q_OBJECT

private slots:
    void seatsAtATableOfTheKind_data();
    void seatsAtATableOfTheKind();
    void tableHeTakesIsNotOfferedAgain();
    void kindWithoutTablesWaits();
    void generatedLobbySeatsToo();
};

void TestDemoQuickJoin::seatsAtATableOfTheKind_data()
{
    QTest::addColumn<QString>("address"); // empty: the join by criteria
    QTest::addColumn<qint32>("table"); // 0: a table opened for him
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<QString>("lobbyAddress");
    QTest::addRow("practice classic") << "/Practice/Classic/4/" << 1001 << 0 << "101/Practice/Classic";
    QTest::addRow("practice international") << "/Practice/International/4/" << 1002 << 1 << "101/Practice/MCR";
    // Its four seats are the bots'.
    QTest::addRow("practice riichi, all seats taken") << "/Practice/Riichi/4/" << 0 << 3 << "101/Practice/Riichi";
    QTest::addRow("practice hong kong") << "/Practice/HongKong/4/" << 1004 << 5 << "101/Practice/HongKong";
    // No table is "Express" here: a free Riichi table of any speed.
    QTest::addRow("free riichi") << "/Regular/ForFun/Riichi/Express/4/" << 2011 << 3 << "101/Regular/Japanese/Free";
    QTest::addRow("lobby path") << "101/Practice/Classic" << 1001 << 0 << "101/Practice/Classic";
    // Four players, full games, 15 s to act, Hong Kong rules: the first such table with a seat.
    QTest::addRow("criteria") << "" << 2008 << 5 << "101/Regular/HongKong/Money";
}

void TestDemoQuickJoin::seatsAtATableOfTheKind()
{
    QFETCH(QString, address);
    QFETCH(qint32, table);
    QFETCH(int, ruleset);
    QFETCH(QString, lobbyAddress);
    mjtest::DemoServerSession demo;
    std::set<qint32> before;
    for (const fakeserver::DemoTable& t : demo.server.lobby().tables())
        before.insert(t.id);
    Client c;
    QCOMPARE(c.start(demo), QString());

    if (address.isEmpty())
        c.cm.filter_join(4, 2, 15000, 5);
    else
        c.cm.filter_join(address);
    QTRY_COMPARE(c.joined.count(), 1);
    QCOMPARE(c.seating.count(), 1);
    QCOMPARE(c.waiting.count(), 0);
    const qint32 id = c.joinedTable();
    if (table != 0) {
        QCOMPARE(id, table);
    } else {
        QVERIFY2(!before.count(id), qPrintable(QString::number(id)));
        QVERIFY(demo.server.lobby().table(id));
        // Listed before the join's answer, so the client's lobby knows the table it joins.
        const qsizetype listed = c.events.indexOf(QStringLiteral("listed %1").arg(id));
        const qsizetype joined = c.events.indexOf(QStringLiteral("joined %1").arg(id));
        QVERIFY2(listed >= 0 && listed < joined, qPrintable(c.events.join(QStringLiteral(", "))));
    }
    QVERIFY(c.tables.count(id));
    QCOMPARE(c.tables.at(id).ruleset, ruleset);
    QCOMPARE(c.tables.at(id).address, lobbyAddress);
    QVERIFY(seatedAt(demo.server, id));
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoQuickJoin::tableHeTakesIsNotOfferedAgain()
{
    mjtest::DemoServerSession demo;
    Client c;
    QCOMPARE(c.start(demo), QString());
    c.cm.filter_join(QStringLiteral("/Practice/Classic/4/"));
    QTRY_COMPARE(c.joined.count(), 1);
    const qint32 first = c.joinedTable();
    QCOMPARE(first, 1001);
    // A seat is still free there, but he sits there already: another classic practice table opens.
    QVERIFY(demo.server.table(first)->seatedCount() < 4);
    c.cm.filter_join(QStringLiteral("/Practice/Classic/4/"));
    QTRY_COMPARE(c.joined.count(), 2);
    const qint32 second = c.joined.at(1).at(0).value<qint32>();
    QVERIFY(second != first);
    QCOMPARE(c.tables.at(second).ruleset, 0);
    QCOMPARE(c.tables.at(second).address, QStringLiteral("101/Practice/Classic"));
    QVERIFY(seatedAt(demo.server, first));
    QVERIFY(seatedAt(demo.server, second));
    QCOMPARE(c.failures.count(), 0);
}

void TestDemoQuickJoin::kindWithoutTablesWaits()
{
    mjtest::DemoServerSession demo;
    const std::size_t tables = demo.server.lobby().tables().size();
    Client c;
    QCOMPARE(c.start(demo), QString());
    // No practice table plays the three-player rules.
    const int seq = c.cm.filter_join(QStringLiteral("/Practice/Sanma/3/"));
    QTRY_COMPARE(c.waiting.count(), 1);
    QCOMPARE(c.waiting.at(0).at(0).toInt(), seq);
    QSignalSpy cancelled(&c.cm, &ConnectionManager::waitingListCancelled);
    c.cm.cancel_filter_join(seq);
    QTRY_COMPARE(cancelled.count(), 1);
    QCOMPARE(c.seating.count(), 0);
    QCOMPARE(c.joined.count(), 0);
    QCOMPARE(demo.server.lobby().tables().size(), tables);
    QCOMPARE(c.failures.count(), 0);
}

// The large generated lobby has its practice and free tables under other addresses; a table
// taken there gets its session then.
void TestDemoQuickJoin::generatedLobbySeatsToo()
{
    fakeserver::DemoServerOptions options = mjtest::DemoServerSession::quietOptions();
    options.largeLobbyTables = 400;
    mjtest::DemoServerSession demo(options);
    Client c;
    QCOMPARE(c.start(demo, { QStringLiteral("101/Practice/Riichi"), QStringLiteral("101/Regular/Japanese/Free/") }),
        QString());
    c.cm.filter_join(QStringLiteral("/Regular/ForFun/Riichi/Express/4/"));
    QTRY_COMPARE(c.joined.count(), 1);
    const qint32 id = c.joinedTable();
    QVERIFY(c.tables.count(id));
    QCOMPARE(c.tables.at(id).ruleset, 3);
    QVERIFY2(c.tables.at(id).address.startsWith(QStringLiteral("101/Regular/Japanese/Free/")),
        qPrintable(c.tables.at(id).address));
    QVERIFY(seatedAt(demo.server, id));
    QCOMPARE(c.failures.count(), 0);
}

MJ_TEST_MAIN_CORE(TestDemoQuickJoin)

#include "tst_demo_quick_join.moc"
