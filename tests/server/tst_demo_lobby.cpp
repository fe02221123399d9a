// The demo server's lobby against the real ConnectionManager over plain TCP: login, the
// answers that follow it, the lobby snapshots and seats changing over time.

#include "fakeserver/DemoLobby.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/LobbyPackets.h"
#include "server/SessionPackets.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

#include <algorithm>
#include <map>
#include <set>

using fakeserver::DemoLobby;
using fakeserver::ScriptedServer;

namespace {

// Versions and login as the demo server answers them; the rest goes to the lobby.
std::vector<message_t> answer(DemoLobby& lobby, const message_t& m)
{
    if (auto handshake = mjtest::answerHandshake(m))
        return *handshake;
    return lobby.answer(m);
}

QString normalisedPath(const QString& serverPath)
{
    QString path = serverPath;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return QStringLiteral("101/") + path;
}

// The paths the lobby list subscribes: a node's path when the depth is used up or the node is
// flagged, else those of its children one level further down.
QStringList pathsBelow(const LobbyStructure& node, const QString& prefix, int depth)
{
    const QString path = prefix + u'/' + node.name;
    if (depth == 0 || node.flag)
        return { path };
    QStringList paths;
    for (const LobbyStructure& child : node.children)
        paths << pathsBelow(child, path, depth - 1);
    return paths;
}

int flaggedNodes(const LobbyStructure& node)
{
    int n = node.flag ? 1 : 0;
    for (const LobbyStructure& child : node.children)
        n += flaggedNodes(child);
    return n;
}

}

class TestDemoLobby : public QObject {
    Q_OBJECT

private slots:
    void loginThenLobby();
};

void TestDemoLobby::loginThenLobby()
{
    ScriptedServer server;
    DemoLobby lobby;
    server.setResponder([&lobby](const message_t& m) { return answer(lobby, m); });
    lobby.setPush([&server](const message_t& frame) { server.push(frame); });
    QVERIFY(server.start());

    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
    QSignalSpy balances(&cm, &ConnectionManager::currentAccountBalance);
    QSignalSpy summaries(&cm, &ConnectionManager::lobbySummary);
    QSignalSpy names(&cm, &ConnectionManager::localizedTableNames);
    QSignalSpy times(&cm, &ConnectionManager::timeFromServer);
    QSignalSpy events(&cm, &ConnectionManager::comingEvents);
    QSignalSpy configs(&cm, &ConnectionManager::clientConfig);
    QSignalSpy structures(&cm, &ConnectionManager::lobbyStructure);
    QSignalSpy tables(&cm, qOverload<const TableInfo&>(&ConnectionManager::tableInfoUpdate));
    QSignalSpy updates(&cm, qOverload<qint32, int, const TableInfoUpdates&>(&ConnectionManager::tableInfoUpdate));
    QSignalSpy tournaments(&cm, qOverload<const TournamentInfo&>(&ConnectionManager::tournamentInfoUpdate));

    cm.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    QVERIFY(versions.wait(5000));
    cm.login(QStringLiteral("demo"), QStringLiteral("secret"));
    QVERIFY(logins.wait(5000));

    // What the main window asks for after a login, and the two lobby subscriptions.
    cm.log_client_uuid("0123-4567");
    cm.query_account_balance();
    cm.query_lobby_summary();
    cm.query_localized_table_names(QStringLiteral("en"), {});
    const qint32 timeRequest = cm.query_current_time();
    cm.query_coming_events();
    cm.query_client_config();
    cm.tournaments_lobby_subscribe();
    cm.query_lobby_structure();
    cm.lobby_table_subscribe(QStringLiteral("101/Practice"));
    cm.lobby_table_subscribe(QStringLiteral("101/Regular"));
    const int expectedTables = int(lobby.tables().size());
    QVERIFY(QTest::qWaitFor(
        [&] { return tables.count() == expectedTables && tournaments.count() == 2 && structures.count() == 1; }, 5000));
    QCOMPARE(failures.count(), 0);

    QCOMPARE(balances.count(), 1);
    QVERIFY(balances.first().at(0).toLongLong() > 0);
    QCOMPARE(summaries.count(), 1);
    QVERIFY(summaries.first().at(0).value<lobby_summary_t>().playersOnline > 0);
    QCOMPARE(times.count(), 1);
    QCOMPARE(times.first().at(0).toInt(), timeRequest);
    const QDateTime serverTime = times.first().at(1).toDateTime();
    QVERIFY(qAbs(serverTime.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    QCOMPARE(events.count(), 1);
    const auto comingEvents = events.first().at(0).value<ComingEvents>();
    QCOMPARE(int(comingEvents.size()), 1);
    QVERIFY(comingEvents.front().time > serverTime);
    QCOMPARE(configs.count(), 1);
    const auto config = configs.first().at(0).value<ClientConfig>();
    QCOMPARE(ClientConfig::hostFromAddress(config.xmppServer, QStringLiteral("game")), QStringLiteral("127.0.0.1"));
    QCOMPARE(ClientConfig::portFromAddress(config.xmppServer, 1), quint16(5222));
    QVERIFY(config.hasConferenceService() && config.hasLobbyRoom() && config.hasSearchService());
    const auto structure = structures.first().at(0).value<LobbyStructure>();
    QStringList groups;
    for (const LobbyStructure& child : structure.children)
        groups << child.name;
    QCOMPARE(groups, (QStringList { QStringLiteral("Practice"), QStringLiteral("Regular") }));
    // Walked two levels below "Regular", the tree gives paths that cover every regular table
    // and nothing else; one node is flagged.
    const QStringList regularPaths = pathsBelow(structure.children.at(1), QStringLiteral("101"), 2);
    QCOMPARE(flaggedNodes(structure), 1);
    QVERIFY(regularPaths.contains(QStringLiteral("101/Regular/Kansai")));

    // Every table has a localized name and sane values; all six rulesets are there.
    QCOMPARE(names.count(), 1);
    std::set<QString> namedPaths;
    for (const LocalizedTableName& n : names.first().at(1).value<std::vector<LocalizedTableName>>()) {
        QVERIFY(!n.name.isEmpty());
        namedPaths.insert(normalisedPath(n.path));
    }
    std::map<qint32, TableInfo> held;
    std::set<int> rulesets;
    int freeRegular = 0;
    for (const QVariantList& arguments : tables) {
        const auto t = arguments.at(0).value<TableInfo>();
        QVERIFY2(namedPaths.count(t.address) == 1, qPrintable(t.address));
        QVERIFY(t.id > 0);
        QVERIFY(t.capacity.seats == 3 || t.capacity.seats == 4);
        QVERIFY(t.capacity.seated >= 0 && t.capacity.seated <= t.capacity.seats);
        QVERIFY(t.capacity.bots <= t.capacity.seated);
        QVERIFY(t.gameType == 0 || t.gameType == 2);
        QVERIFY(t.speed >= 5000 && t.speed <= 30000);
        QCOMPARE(t.value.players, t.capacity.seats);
        QCOMPARE(t.value.ruleset, t.ruleset);
        // Practice tables and the free ones among the regular tables cost nothing.
        if (t.address.startsWith(QLatin1String("101/Practice/")) || t.address.endsWith(QLatin1String("/Free"))) {
            QCOMPARE(t.value.settlement, 0);
            QCOMPARE(t.value.stake, 0);
        } else {
            QVERIFY(t.address.startsWith(QLatin1String("101/Regular/")));
            QVERIFY(t.value.settlement >= 1 && t.value.settlement <= 5);
            QVERIFY(t.value.stake > 0 && t.value.fee > 0);
            QVERIFY(t.value.maxWin() > 0);
            QVERIFY(!t.valueText().isEmpty());
        }
        if (t.ruleset == 5)
            QVERIFY(t.minDoubles > 0 && t.maxDoubles >= t.minDoubles);
        if (t.address.startsWith(QLatin1String("101/Regular/"))) {
            QVERIFY2(std::any_of(regularPaths.begin(), regularPaths.end(),
                         [&](const QString& p) { return t.address == p || t.address.startsWith(p + u'/'); }),
                qPrintable(t.address));
            freeRegular += t.value.stake == 0 ? 1 : 0;
        }
        rulesets.insert(t.ruleset);
        held[t.id] = t;
    }
    QCOMPARE(int(held.size()), expectedTables);
    QCOMPARE(rulesets, (std::set<int> { 0, 1, 2, 3, 4, 5 }));
    QVERIFY(freeRegular > 0);
    for (const QVariantList& arguments : tournaments) {
        const auto t = arguments.at(0).value<TournamentInfo>();
        QVERIFY(t.isActive());
        QCOMPARE(t.roundsStart.size(), t.numberOfRounds);
        QCOMPARE(t.start, t.roundsStart.first());
        QCOMPARE(t.start.timeSpec(), Qt::UTC);
        QVERIFY(t.prizePool() > 0);
    }

    // Seats are taken and freed over time, one at a time, within the table.
    lobby.startSeatChanges(20);
    QVERIFY(QTest::qWaitFor([&] { return updates.count() >= 10; }, 5000));
    lobby.stopSeatChanges();
    for (const QVariantList& arguments : updates) {
        TableInfo& t = held.at(arguments.at(0).toInt());
        const int seated = arguments.at(1).toInt();
        QCOMPARE(qAbs(seated - t.capacity.seated), 1);
        QVERIFY(seated >= 0 && seated <= t.capacity.seats);
        const TableInfo before = t;
        t.applyUpdates(arguments.at(2).value<TableInfoUpdates>());
        QCOMPARE(t, before);
        t.capacity.seated = seated;
    }
    QCOMPARE(failures.count(), 0);
    QCOMPARE(server.failures(), QStringList());
}

MJ_TEST_MAIN_CORE(TestDemoLobby)
#include "tst_demo_lobby.moc"
