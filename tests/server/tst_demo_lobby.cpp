// The demo server's lobby against the real ConnectionManager over plain TCP: login, the
// answers that follow it, the lobby snapshots and seats changing over time.

#include "domain/TableInfo.h"
#include "fakeserver/DemoLobby.h"
#include "fakeserver/DemoTournaments.h"
#include "fakeserver/LargeLobby.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/LobbyPackets.h"
#include "server/SessionPackets.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "support/WireTestUtil.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>

using fakeserver::DemoLobby;
using fakeserver::ScriptedServer;

namespace {

// Versions and login as the demo server answers them; the rest goes to the lobby.
std::vector<message_t> answer(DemoLobby& lobby, const message_t& m)
{
    // Version and login exchanges get the handshake helper's answers, and everything else goes to
    // the demo lobby.
    if (auto handshake = mjtest::answerHandshake(m))
        return *handshake;
    return lobby.answer(m);
}

// Drops one trailing and one leading slash and prefixes "101/", so "/Regular/Classic/High/"
// becomes "101/Regular/Classic/High", the form the table addresses use.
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
    // Each level appends "/" and the node's name. Called on "Regular" with prefix "101" and depth
    // 2, it stops at any flagged node or else after two levels, giving paths such as
    // "101/Regular/Kansai".
    const QString path = prefix + u'/' + node.name;
    if (depth == 0 || node.flag)
        return { path };
    QStringList paths;
    for (const LobbyStructure& child : node.children)
        paths << pathsBelow(child, path, depth - 1);
    return paths;
}

// The lobby's answer to a table-names request, as "path=name" in the order sent.
QStringList askNames(DemoLobby& lobby, const std::string& locale, const std::vector<std::string>& paths)
{
    // The request goes through the lobby directly, without a connection, and is wrapped in a
    // service envelope with sequence number 41.
    const message_t inner = styx::encode(styx::localized_table_names_request { locale, paths });
    const auto answers
        = lobby.answer(mjtest::payloadOf(styx::encode(styx::service_envelope { -1, 41, "names", 1, inner })));
    // Wrong answer counts and wrong sequence numbers come back as a one-line list, so the caller's
    // QCOMPARE shows what went wrong instead of failing on a decode.
    if (answers.size() != 1)
        return { QStringLiteral("%1 answers").arg(answers.size()) };
    const auto envelope = styx::decode<styx::service_envelope>(mjtest::payloadOf(answers.front()));
    if (envelope.sequenceNumber != 41)
        return { QStringLiteral("answer to request %1").arg(envelope.sequenceNumber) };
    const auto names = styx::decode<styx::localized_table_names>(open_inner_message(envelope.inner));
    QStringList texts;
    for (const styx::localized_name_entry& n : names.names)
        texts << QString::fromStdString(n.lobbyPath + "=" + n.localizedName);
    return texts;
}

// The returned pointer points into params and is valid only while that list lives. nullptr means
// no entry of that name.
const styx::param_entry* param(const styx::param_list& params, const char* name)
{
    const auto it
        = std::find_if(params.begin(), params.end(), [&](const styx::param_entry& p) { return p.name == name; });
    return it == params.end() ? nullptr : &*it;
}

// Lists are compared through their text form, so two lists are equal when they print the same.
bool sameParams(const styx::param_list& a, const styx::param_list& b)
{
    return styx::paramListText(a) == styx::paramListText(b);
}

// Counts flagged nodes in the whole tree, the root included.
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
    void namesByPath_data();
    void namesByPath();
    void scoreFloor_data();
    void scoreFloor();
    void largeLobby_data();
    void largeLobby();
    void churn_data();
    void churn();
    void namesDifferEarly_data();
    void namesDifferEarly();
};

// Runs a real ConnectionManager against the scripted server. The lobby's answers come back through
// the responder, and setPush lets the lobby send frames on its own, which the seat changes below
// need.
void TestDemoLobby::loginThenLobby()
{
    ScriptedServer server;
    DemoLobby lobby;
    server.setResponder([&lobby](const message_t& m) { return answer(lobby, m); });
    lobby.setPush([&server](const message_t& frame) { server.push(frame); });
    QVERIFY(server.start());

    ConnectionManager cm(false);
    // Every spy exists before connectToHost, so no signal emitted during the exchange is missed.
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
    QSignalSpy tables(&cm, &ConnectionManager::tableInfoUpdate);
    QSignalSpy updates(&cm.lobby(), &LobbyService::tableUpdated);
    QSignalSpy tournaments(&cm, &ConnectionManager::tournamentInfoUpdate);

    // Each step waits for its signal before the next begins: the version check before login, and
    // login before any query.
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
    const int expectedTournaments = int(lobby.tournaments().tournaments().size());
    // The wait ends when one table update per lobby table, one info per tournament and the
    // structure have arrived. The other answers are counted after that point.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return tables.count() == expectedTables && tournaments.count() == expectedTournaments
                && structures.count() == 1;
        },
        5000));
    QCOMPARE(failures.count(), 0);

    QCOMPARE(balances.count(), 1);
    QVERIFY(balances.first().at(0).toLongLong() > 0);
    QCOMPARE(summaries.count(), 1);
    QVERIFY(summaries.first().at(0).value<lobby_summary_t>().playersOnline > 0);
    QCOMPARE(times.count(), 1);
    QCOMPARE(times.first().at(0).toInt(), timeRequest);
    const QDateTime serverTime = times.first().at(1).toDateTime();
    // The server's time must be within a minute of the local UTC clock, and the one coming event
    // must lie after it.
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
    // The second signal argument carries the names. Each path is normalised to the table address
    // form so the table loop can look it up.
    for (const LocalizedTableName& n : names.first().at(1).value<std::vector<LocalizedTableName>>()) {
        QVERIFY(!n.name.isEmpty());
        namedPaths.insert(normalisedPath(n.path));
    }
    std::map<qint32, TableInfo> held;
    std::set<int> rulesets;
    int freeRegular = 0;
    for (const QVariantList& arguments : tables) {
        const auto t = arguments.at(0).value<TableInfo>();
        // Each table's address must match exactly one named path.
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
        // Regular tables must sit under a subscribed path, either equal to it or below it.
        if (t.address.startsWith(QLatin1String("101/Regular/"))) {
            QVERIFY2(std::any_of(regularPaths.begin(), regularPaths.end(),
                         [&](const QString& p) { return t.address == p || t.address.startsWith(p + u'/'); }),
                qPrintable(t.address));
            freeRegular += t.value.stake == 0 ? 1 : 0;
        }
        rulesets.insert(t.ruleset);
        // Tables are kept by id so the seat updates below can be checked against each table's last
        // seat count.
        held[t.id] = t;
    }
    QCOMPARE(int(held.size()), expectedTables);
    QCOMPARE(rulesets, (std::set<int> { 0, 1, 2, 3, 4, 5 }));
    QVERIFY(freeRegular > 0);
    for (const QVariantList& arguments : tournaments) {
        const auto t = arguments.at(0).value<TournamentInfo>();
        // Every status is served, finished ones too (tst_demo_tournaments checks them).
        QVERIFY(t.status >= TournamentInfo::Open && t.status <= TournamentInfo::Aborted);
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
        // held.at throws for an id the test never saw. Each update must move the seat count by
        // exactly one and stay within the table.
        TableInfo& t = held.at(arguments.at(0).toInt());
        const int seated = arguments.at(1).toInt();
        QCOMPARE(qAbs(seated - t.capacity.seated), 1);
        QVERIFY(seated >= 0 && seated <= t.capacity.seats);
        const TableInfo before = t;
        // The updates that come with a seat change must leave the table as it was. Only then is
        // the new seat count stored for the next update.
        t.applyUpdates(arguments.at(2).value<TableInfoUpdates>());
        QCOMPARE(t, before);
        t.capacity.seated = seated;
    }
    QCOMPARE(failures.count(), 0);
    QCOMPARE(server.failures(), QStringList());
}

// Names come back with a closing slash whether or not the request had one. A path that only has
// named children below it, or no tables at all, gets no name.
void TestDemoLobby::namesByPath_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("expected");

    const QString high = QStringLiteral("/Regular/Classic/High/=Classic high stakes {tableId}");
    QTest::addRow("closing slash") << "en" << QStringList { "/Regular/Classic/High/" } << QStringList { high };
    QTest::addRow("no closing slash") << "en" << QStringList { "/Regular/Classic/High" } << QStringList { high };
    QTest::addRow("both forms, one name each") << "en" << QStringList { "/Practice/MCR", "/Regular/Classic/High/" }
                                               << QStringList { "/Practice/MCR/=Practice MCR {tableId}", high };
    QTest::addRow("german, no closing slash") << "de" << QStringList { "/Regular/Classic/High" }
                                              << QStringList { "/Regular/Classic/High/=Klassisch hoch {tableId}" };
    QTest::addRow("a parent of named paths") << "en" << QStringList { "/Regular/Classic" } << QStringList {};
    QTest::addRow("unknown path") << "en" << QStringList { "/Regular/Nowhere" } << QStringList {};
}

void TestDemoLobby::namesByPath()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, expected);

    DemoLobby lobby;
    std::vector<std::string> asked;
    for (const QString& p : paths)
        asked.push_back(p.toStdString());
    QCOMPARE(askNames(lobby, locale.toStdString(), asked), expected);
    // An empty list still asks for every name, one per path.
    QCOMPARE(askNames(lobby, locale.toStdString(), {}).size(), qsizetype(lobby.tables().size()));
}

void TestDemoLobby::scoreFloor_data()
{
    QTest::addColumn<bool>("large");
    QTest::addRow("demo tables") << false;
    QTest::addRow("large lobby") << true;
}

// The large lobby is checked along with the demo tables, so both table sources must give every
// settling table a floor.
void TestDemoLobby::scoreFloor()
{
    // Tables that settle by place bonus or by points end at a score floor, which the
    // client shows beside the maximum loss; a table without one would read "-1 point".
    QFETCH(bool, large);
    DemoLobby lobby;
    if (large)
        lobby.useLargeLobby(400, 7);
    int floored = 0;
    int withBonuses = 0;
    for (const fakeserver::DemoTable& t : lobby.tables()) {
        const styx::param_entry* settlement = param(t.params, "SETTLEMENT");
        QVERIFY2(settlement, t.address.c_str());
        const int code = styx::intOf(styx::decode_param_value(*settlement));
        const styx::param_entry* minScore = param(t.params, "MIN_SCORE");
        const bool wanted = code == fakeserver::PlaceBonus || code == fakeserver::ChartPoints;
        QVERIFY2(!wanted || minScore, qPrintable(QStringLiteral("%1 %2").arg(t.id).arg(t.address.c_str())));
        if (minScore) {
            TableInfo info;
            // MIN_SCORE must decode through TableInfo::setParam to a floor of 0.
            info.setParam(minScore->name, styx::decode_param_value(*minScore));
            QCOMPARE(info.minScore, 0);
            ++floored;
        }
        // The bonuses of the four places, from the table's bet.
        if (code == fakeserver::PlaceBonus && large) {
            const styx::param_entry* bonuses = param(t.params, "BONUS_TABLE");
            const styx::param_entry* bet = param(t.params, "BET");
            QVERIFY(bonuses && bet);
            const int b = styx::intOf(styx::decode_param_value(*bet));
            // The four place bonuses are 3b, b, -b and -3b, so they always sum to zero as
            // parseBonusTable requires.
            QCOMPARE(QString::fromStdString(styx::textOf(styx::decode_param_value(*bonuses))),
                QStringLiteral("[%1,%2,%3,%4]").arg(3 * b).arg(b).arg(-b).arg(-3 * b));
            ++withBonuses;
        }
    }
    QVERIFY(floored > 0);
    QVERIFY(!large || withBonuses > 0);
    if (!large) {
        // Two particular demo tables must carry MIN_SCORE whatever their settlement code is.
        for (std::int32_t id : { 2002, 2009 }) {
            const auto it = std::find_if(lobby.tables().begin(), lobby.tables().end(),
                [id](const fakeserver::DemoTable& t) { return t.id == id; });
            QVERIFY(it != lobby.tables().end());
            QVERIFY2(param(it->params, "MIN_SCORE"), qPrintable(QString::number(id)));
        }
    }
}

void TestDemoLobby::largeLobby_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<uint>("seed");
    QTest::addRow("2000 tables, seed 1") << 2000 << 1u;
    QTest::addRow("2000 tables, seed 99") << 2000 << 99u;
    QTest::addRow("one table") << 1 << 5u;
    QTest::addRow("none") << 0 << 5u;
}

// The third argument of makeLargeLobby sets the first id, so table i gets id 500 + i. The test
// builds the lobby twice to check that it is reproducible.
void TestDemoLobby::largeLobby()
{
    QFETCH(int, count);
    QFETCH(uint, seed);
    const auto tables = fakeserver::makeLargeLobby(count, seed, 500);
    QCOMPARE(int(tables.size()), count);
    // The same seed makes the same lobby, so the demo and the benchmark see one lobby.
    const auto again = fakeserver::makeLargeLobby(count, seed, 500);
    for (std::size_t i = 0; i < tables.size(); ++i)
        QVERIFY(tables[i].address == again[i].address && sameParams(tables[i].params, again[i].params)
            && tables[i].seated == again[i].seated);

    std::set<int> rulesets;
    std::set<std::string> levels;
    int practice = 0;
    int free = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const fakeserver::DemoTable& t = tables[i];
        QCOMPARE(t.id, std::int32_t(500 + i));
        TableInfo info;
        for (const styx::param_entry& p : t.params)
            info.setParam(p.name, styx::decode_param_value(p));
        QVERIFY(t.seats == 3 || t.seats == 4);
        QVERIFY2(t.bots <= t.seated && t.seated <= t.seats, qPrintable(QString::number(t.id)));
        QVERIFY(t.englishName.find("{tableId}") != std::string::npos);
        const QString address = QString::fromStdString(t.address);
        const QStringList parts = address.split(u'/');
        // Practice addresses have three parts, "101/Practice/<room>", with no settlement. All the
        // other tables must have five parts, matching the pattern in the comment below.
        if (parts.value(1) == QLatin1String("Practice")) {
            QCOMPARE(parts.size(), 3);
            QCOMPARE(info.value.settlement, 0);
            ++practice;
        } else {
            // "101/Regular/<ruleset>/<level>/<room>"
            QCOMPARE(parts.size(), 5);
            QCOMPARE(parts.at(1), QStringLiteral("Regular"));
            levels.insert(parts.at(3).toStdString());
            const bool isFree = parts.at(3) == QLatin1String("Free");
            QCOMPARE(info.value.stake == 0, isFree);
            QCOMPARE(info.value.settlement == 0, isFree);
            free += isFree ? 1 : 0;
        }
        rulesets.insert(info.ruleset);
    }
    // The ratio checks only make sense for big lobbies. With 2000 tables, practice must fall
    // between 100 and 400, and free tables between 40 and 200.
    if (count < 1000)
        return;
    // Every ruleset and level; about one in ten practice tables, one in twenty free ones.
    QCOMPARE(rulesets, (std::set<int> { 0, 1, 2, 3, 4, 5 }));
    QCOMPARE(levels, (std::set<std::string> { "Free", "High", "Low", "Medium" }));
    QVERIFY2(practice > count / 20 && practice < count / 5, qPrintable(QString::number(practice)));
    QVERIFY2(free > count / 50 && free < count / 10, qPrintable(QString::number(free)));
    // Another seed, another lobby.
    const auto other = fakeserver::makeLargeLobby(count, seed + 1, 500);
    int differing = 0;
    for (std::size_t i = 0; i < tables.size(); ++i)
        differing += sameParams(tables[i].params, other[i].params) && tables[i].address == other[i].address ? 0 : 1;
    // A different seed must change more than half of the tables, by address or by parameters.
    QVERIFY(differing > count / 2);
}

void TestDemoLobby::churn_data()
{
    QTest::addColumn<QString>("visiblePrefix");
    QTest::addRow("every table") << "101/";
    QTest::addRow("practice only") << "101/Practice/";
}

// churn.step changes tables in place and reports each change. The test applies every change to its
// own copy seen, then checks that the copy matches tables after 3000 steps.
void TestDemoLobby::churn()
{
    // A client's copy, kept from the announced changes alone, stays equal to the lobby.
    QFETCH(QString, visiblePrefix);
    const std::string prefix = visiblePrefix.toStdString();
    auto tables = fakeserver::makeLargeLobby(400, 3);
    std::map<std::int32_t, fakeserver::DemoTable> seen;
    for (const fakeserver::DemoTable& t : tables)
        seen[t.id] = t;
    fakeserver::LobbyChurn churn(fakeserver::LobbyChurn::live(), 11);
    // A table counts as visible when its address starts with the prefix. Every reported change
    // must concern a visible table.
    const auto visible = [&](const fakeserver::DemoTable& t) { return t.address.rfind(prefix, 0) == 0; };
    std::map<fakeserver::LobbyChange::Kind, int> kinds;
    for (int step = 0; step < 3000; ++step) {
        fakeserver::LobbyChange change;
        QVERIFY(churn.step(tables, visible, change));
        ++kinds[change.kind];
        switch (change.kind) {
        case fakeserver::LobbyChange::Seats: {
            fakeserver::DemoTable& t = seen.at(change.tableId);
            QVERIFY(visible(t));
            // A seat change moves by one and never goes below the bots or above the seats.
            QCOMPARE(qAbs(change.seated - t.seated), 1);
            QVERIFY(change.seated >= t.bots && change.seated <= t.seats);
            t.seated = change.seated;
            break;
        }
        case fakeserver::LobbyChange::Params: {
            fakeserver::DemoTable& t = seen.at(change.tableId);
            QVERIFY(visible(t));
            QCOMPARE(change.changed.size(), std::size_t(1));
            const std::string& key = change.changed.front().name;
            // A parameter change replaces exactly one entry, and only SPEED or FEE, in place.
            QVERIFY2(key == "SPEED" || key == "FEE", key.c_str());
            const auto it = std::find_if(
                t.params.begin(), t.params.end(), [&](const styx::param_entry& p) { return p.name == key; });
            QVERIFY(it != t.params.end());
            *it = change.changed.front();
            break;
        }
        case fakeserver::LobbyChange::Removed:
            QVERIFY(visible(seen.at(change.tableId)));
            seen.erase(change.tableId);
            break;
        case fakeserver::LobbyChange::Added: {
            // An added table must have a new id. Its seated count is copied into bots because that
            // count is all the announcement gives.
            QVERIFY(seen.count(change.tableId) == 0);
            fakeserver::DemoTable t;
            t.id = change.added.tableId;
            t.address = change.added.address;
            t.seats = change.added.capacity;
            t.seated = change.added.seated;
            t.params = change.added.params;
            QVERIFY(visible(t));
            t.bots = t.seated;
            seen[t.id] = t;
            break;
        }
        }
    }
    // All four kinds of change happened.
    QCOMPARE(int(kinds.size()), 4);
    QCOMPARE(seen.size(), tables.size());
    for (const fakeserver::DemoTable& t : tables) {
        const auto it = seen.find(t.id);
        QVERIFY(it != seen.end());
        QCOMPARE(it->second.address, t.address);
        QCOMPARE(it->second.seated, t.seated);
        QVERIFY(sameParams(it->second.params, t.params));
    }
    // Nothing visible: no change.
    fakeserver::LobbyChange change;
    // When no table is visible, step returns false instead of reporting a change.
    QVERIFY(!churn.step(
        tables, [](const fakeserver::DemoTable&) { return false; }, change));
}

void TestDemoLobby::namesDifferEarly_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<bool>("german");
    QTest::addRow("2000 tables, English") << 2000 << 1u << false;
    QTest::addRow("2000 tables, German") << 2000 << 1u << true;
    QTest::addRow("10000 tables, seed 7, English") << 10000 << 7u << false;
}

// The check looks at the first 16 characters of each name, after {tableId} is replaced with the
// table's own id. Two tables with the same first 16 characters fail the test, and the message
// names both ids.
void TestDemoLobby::namesDifferEarly()
{
    // The list shortens long names; two tables must not look alike in what it leaves.
    QFETCH(int, count);
    QFETCH(uint, seed);
    QFETCH(bool, german);
    constexpr int shown = 16;
    const auto tables = fakeserver::makeLargeLobby(count, seed);
    // One name per lobby path, the first table's, as the server answers the client.
    std::map<std::string, QString> byPath;
    // emplace keeps the first entry for each path and does not overwrite it, so every table on a
    // path shares the first table's name template.
    for (const fakeserver::DemoTable& t : tables)
        byPath.emplace(DemoLobby::serverPath(t.address), QString::fromStdString(german ? t.germanName : t.englishName));
    std::map<QString, std::int32_t> seen;
    for (const fakeserver::DemoTable& t : tables) {
        QString name = byPath.at(DemoLobby::serverPath(t.address));
        name.replace(QStringLiteral("{tableId}"), QString::number(t.id));
        // When the key is already present, fresh is false and it points to the earlier table,
        // whose id goes into the message.
        const auto [it, fresh] = seen.emplace(name.left(shown), t.id);
        QVERIFY2(
            fresh, qPrintable(QStringLiteral("%1 and %2 both begin \"%3\"").arg(it->second).arg(t.id).arg(it->first)));
    }
}

MJ_TEST_MAIN_CORE(TestDemoLobby)
#include "tst_demo_lobby.moc"
