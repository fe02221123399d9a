// The lobby's table model against the real connection and the demo server on loopback:
// subscriptions counted per path and paced, the tables they bring, updates, removals,
// the money count, names and retranslation.

#include "LobbyPeer.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbyFilter.h"
#include "lobby/LobbyModel.h"
#include "lobby/TableModel.h"
#include "server/ConnectionServices.h"
#include "support/TestEnv.h"

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QTranslator>

#include <algorithm>
#include <memory>
#include <set>

using lobbytest::expectedBytes;
using lobbytest::LobbyPeer;

namespace {

// A table-name store: "<name of the path> <id>" once a path has a name.
class FakeNames : public QObject {
    Q_OBJECT

public:
    // Keys are exact table addresses, not path prefixes: a name given for "101/Practice/Classic"
    // reaches only tables whose address is exactly that string.
    QHash<QString, QString> names;
    // Gets the name by exact lookup of the table's address. With "Classic practice" stored and id
    // 1001 it returns "Classic practice 1001"; with no entry it returns an empty string rather
    // than a bare id.
    QString tableName(const TableInfo& info) const
    {
        const QString name = names.value(info.address);
        return name.isEmpty() ? QString() : name + QLatin1Char(' ') + QString::number(info.id);
    }

signals:
    // Nothing here emits this on its own; namesAndRetranslate emits it by hand after changing the
    // hash, to check that the model re-reads names when told.
    void tableNamesUpdated();
};

// Marks every text of the model's and the tables' contexts, as a language change would.
class MarkingTranslator : public QTranslator {
public:
    // Nothing is loaded into this translator, so it reports itself non-empty explicitly and relies
    // only on the translate override below.
    bool isEmpty() const override { return false; }
    // Prefixes "#" to every source text in the two contexts and returns a null string elsewhere,
    // which Qt treats as no translation. For example "Table" in context TableModel becomes
    // "#Table", so a retranslated text is easy to tell from an untranslated one.
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        const QByteArray c(context);
        if (c == "TableModel" || c == "TableInfo")
            return QStringLiteral("#") + QString::fromUtf8(source);
        return QString();
    }
};

// A logged-in client with the lobby controller; the model is checked on every change.
struct Client {
    // Members are built in declaration order, so the connection exists before the controller that
    // takes its address, and the controller exists before the model reference is bound to it.
    ConnectionManager cm { false };
    LobbyController controller { &cm };
    TableModel& model = *controller.tableModel();
    // Fatal mode stops the test at the first inconsistency the tester finds in any signal or
    // answer of the model, for the whole life of the client.
    QAbstractItemModelTester tester { &model, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

// Collects the Id role of column 0 for every row; a set makes the comparison ignore row order.
std::set<qint32> rowIds(const QAbstractItemModel& model)
{
    std::set<qint32> ids;
    for (int r = 0; r < model.rowCount(); ++r)
        ids.insert(model.index(r, 0).data(LobbyRoles::Id).toInt());
    return ids;
}

// The ids the demo lobby lists under a path, used as the expected rows after subscribing to that
// path.
std::set<qint32> demoIdsUnder(const LobbyPeer& peer, const std::string& path)
{
    std::set<qint32> ids;
    for (const fakeserver::DemoTable* t : peer.lobby.listedTablesUnder(path))
        ids.insert(t->id);
    return ids;
}

}

class TestTableModel : public QObject {
    Q_OBJECT

private slots:
    void subscribedTwice();
    void overlappingPaths_data();
    void overlappingPaths();
    void unknownAndMalformedPaths_data();
    void unknownAndMalformedPaths();
    void requestsArePaced();
    void acceptance_data();
    void acceptance();
    void rowsAndRoles();
    void refreshReachesProxies();
    void moneyCount();
    void namesAndRetranslate();
    void countsClampedAndWarnedOnce();
    void lookups();
    void interleavedRowsRemoved_data();
    void interleavedRowsRemoved();
    void controllerFeedsModelOnlyWhenSubscribed();
    void unbalancedAtDestruction_data();
    void unbalancedAtDestruction();
};

void TestTableModel::subscribedTwice()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    const int regular = peer.demoTablesUnder("101/Regular");
    QVERIFY(regular > 0);

    // Subscribing twice to one path is counted, not sent twice: only one "+" request reaches the
    // server.
    client.model.subscribe(QStringLiteral("101/Regular"));
    client.model.subscribe(QStringLiteral("101/Regular"));
    // Rows arrive asynchronously from the loopback server, so the count is polled until it
    // matches.
    QTRY_COMPARE(client.model.rowCount(), regular);
    QTRY_COMPARE(client.model.pendingRequests(), 0);
    QCOMPARE(client.model.subscriptionCount(QStringLiteral("101/Regular")), 2);
    // Requests are recorded by the peer as "+path" or "-path" text in the order they arrived.
    QCOMPARE(peer.requestTexts(), QStringList({ "+101/Regular" }));
    // The wire form carries the game id 101 separately from the rest of the path, "Regular".
    QCOMPARE(peer.requests.first().bytes, expectedBytes(true, 101, "Regular"));

    // The first release only lowers the count; the rows stay.
    client.model.unsubscribe(QStringLiteral("101/Regular"));
    // Even a release that sends nothing goes through the request queue, so the pending count is
    // awaited before checking the subscription count.
    QTRY_COMPARE(client.model.pendingRequests(), 0);
    QCOMPARE(client.model.subscriptionCount(QStringLiteral("101/Regular")), 1);
    QCOMPARE(client.model.rowCount(), regular);

    // The spy is attached only now so it counts removals caused by the last release alone.
    QSignalSpy removed(&client.model, &TableModel::tableRemoved);
    client.model.unsubscribe(QStringLiteral("101/Regular"));
    QTRY_COMPARE(client.model.rowCount(), 0);
    // One tableRemoved per row the path brought.
    QCOMPARE(removed.count(), regular);
    // The release request is paced like any other, so its arrival is awaited.
    QTRY_COMPARE(peer.requests.size(), 2);
    QCOMPARE(peer.requestTexts(), QStringList({ "+101/Regular", "-101/Regular" }));
    QCOMPARE(peer.requests.last().bytes, expectedBytes(false, 101, "Regular"));
    QCOMPARE(client.model.subscribedPaths(), QStringList());
}

void TestTableModel::overlappingPaths_data()
{
    QTest::addColumn<QString>("firstTaken");
    QTest::addColumn<QString>("firstReleased");
    const QString broad = QStringLiteral("101");
    const QString narrow = QStringLiteral("101/mtt/5");
    // Every order of taking and releasing the broad path "101" and the narrow "101/mtt/5", which
    // lies under it.
    QTest::addRow("broad first, broad released first") << broad << broad;
    QTest::addRow("broad first, narrow released first") << broad << narrow;
    QTest::addRow("narrow first, broad released first") << narrow << broad;
    QTest::addRow("narrow first, narrow released first") << narrow << narrow;
}

void TestTableModel::overlappingPaths()
{
    QFETCH(QString, firstTaken);
    QFETCH(QString, firstReleased);
    const QString broad = QStringLiteral("101");
    const QString narrow = QStringLiteral("101/mtt/5");
    // The path not taken first is taken second; the same pairing gives the path released second.
    const QString secondTaken = firstTaken == broad ? narrow : broad;
    const QString secondReleased = firstReleased == broad ? narrow : broad;

    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    client.model.subscribe(firstTaken);
    client.model.subscribe(secondTaken);
    // Both requests go out although one path covers the other.
    QTRY_COMPARE(peer.requests.size(), 2);
    // Each path is the server's to know: both go out, in the order they were taken.
    QCOMPARE(peer.requestTexts(), QStringList({ "+" + firstTaken, "+" + secondTaken }));
    // mid(4) drops the "101/" prefix, so "101/mtt/5" gives "mtt/5" and the broad "101" gives an
    // empty remainder.
    QCOMPARE(peer.requests[0].bytes, expectedBytes(true, 101, firstTaken.mid(4).toStdString()));
    QCOMPARE(client.model.subscriptionCount(broad), 1);
    QCOMPARE(client.model.subscriptionCount(narrow), 1);

    // A tournament table under the narrow path, and the whole demo lobby under the broad one.
    peer.pushTable(peer.tableLike(2001, 7001, "101/mtt/5"));
    // Table 7001 sits under both paths; every demo table sits under the broad one only, so the
    // model holds their union.
    std::set<qint32> all = demoIdsUnder(peer, "101");
    all.insert(7001);
    QTRY_COMPARE(rowIds(client.model), all);

    // Releasing one path sends its "-" request at once, since each path holds a count of one.
    client.model.unsubscribe(firstReleased);
    QTRY_COMPARE(peer.requests.size(), 3);
    QCOMPARE(peer.requests[2].text(), "-" + firstReleased);
    // Rows the remaining path covers stay; the others go.
    const std::set<qint32> left = firstReleased == broad ? std::set<qint32> { 7001 } : all;
    // If the broad path goes first, only 7001 remains under "101/mtt/5"; if the narrow one goes
    // first, the broad path still covers every row, 7001 included.
    QCOMPARE(rowIds(client.model), left);
    // Only the path still held is listed.
    QCOMPARE(client.model.subscribedPaths(), QStringList({ secondReleased }));

    client.model.unsubscribe(secondReleased);
    QTRY_COMPARE(peer.requests.size(), 4);
    QCOMPARE(peer.requests[3].text(), "-" + secondReleased);
    QCOMPARE(peer.requests[3].bytes, expectedBytes(false, 101, secondReleased.mid(4).toStdString()));
    QCOMPARE(client.model.rowCount(), 0);
    QCOMPARE(client.model.subscribedPaths(), QStringList());
}

void TestTableModel::unknownAndMalformedPaths_data()
{
    QTest::addColumn<bool>("subscribe");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("warning");
    // Unsubscribing a path that was never taken warns with the path quoted.
    QTest::addRow("unknown path released") << false << "101/Nowhere"
                                           << "can't unsubscribe \"101/Nowhere\"";
    // The path lies under the subscribed "101/Regular" but was never taken itself, so releasing it
    // is refused all the same.
    QTest::addRow("covered but not taken") << false << "101/Regular/Classic"
                                           << "can't unsubscribe";
    // Subscribe paths must start with a numeric game id followed by a slash; each of these breaks
    // that form and is refused with a warning.
    QTest::addRow("no slash") << true << "Regular"
                              << "malformed lobby path";
    QTest::addRow("game id not a number") << true << "abc/Regular"
                                          << "malformed lobby path";
    QTest::addRow("empty game id") << true << "/Regular"
                                   << "malformed lobby path";
    // An empty path is reported as malformed even on release, not as unknown.
    QTest::addRow("empty") << false << ""
                           << "malformed lobby path";
}

void TestTableModel::unknownAndMalformedPaths()
{
    QFETCH(bool, subscribe);
    QFETCH(QString, path);
    QFETCH(QString, warning);
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    // A valid subscription is in place first, so a bad request lands behind real traffic.
    client.model.subscribe(QStringLiteral("101/Regular"));
    const int regular = peer.demoTablesUnder("101/Regular");
    QTRY_COMPARE(client.model.rowCount(), regular);

    // The warning fragment is escaped so its quotes and slashes are matched literally.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    if (subscribe)
        client.model.subscribe(path);
    else
        client.model.unsubscribe(path);
    // A good request behind it still goes out: nothing is stuck at the queue's front.
    client.model.subscribe(QStringLiteral("101/Practice"));
    // Only the two valid requests reach the server; the bad one is dropped rather than sent or
    // left blocking the queue.
    QTRY_COMPARE(peer.requests.size(), 2);
    QTRY_COMPARE(client.model.pendingRequests(), 0);
    QCOMPARE(peer.requestTexts(), QStringList({ "+101/Regular", "+101/Practice" }));
    // The expected list puts "101/Practice" before "101/Regular", although Regular was taken
    // first.
    QCOMPARE(client.model.subscribedPaths(), QStringList({ "101/Practice", "101/Regular" }));
    QTRY_COMPARE(client.model.rowCount(), regular + peer.demoTablesUnder("101/Practice"));
}

void TestTableModel::requestsArePaced()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    // Read from the peer's clock, the same clock that stamps each request's atMs, so the two can
    // be subtracted.
    const qint64 queued = peer.clock.elapsed();
    client.model.subscribe(QStringLiteral("101/Practice"));
    client.model.subscribe(QStringLiteral("101/Regular"));
    client.model.subscribe(QStringLiteral("101/mtt/5"));
    // Nothing is sent from inside subscribe; requests leave only once the event loop runs.
    QCOMPARE(peer.requests.size(), 0);
    // The three requests are sent in the order they were queued.
    QTRY_COMPARE(peer.requests.size(), 3);
    QCOMPARE(peer.requestTexts(), QStringList({ "+101/Practice", "+101/Regular", "+101/mtt/5" }));
    const auto& r = peer.requests;
    // The first leaves before the interval would have passed; the others at least an
    // interval apart. The upper bounds are loose: a loaded machine only delays.
    QVERIFY2(r[0].atMs - queued < 100, qPrintable(QString::number(r[0].atMs - queued)));
    // Each later request leaves at least 90 ms after the one before and under a second after it.
    for (int i = 1; i < 3; ++i) {
        const qint64 gap = r[i].atMs - r[i - 1].atMs;
        QVERIFY2(gap >= 90 && gap < 1000, qPrintable(QStringLiteral("gap %1: %2 ms").arg(i).arg(gap)));
    }
    // Across three requests the first and last must be at least 190 ms apart.
    QVERIFY2(r[2].atMs - r[0].atMs >= 190, qPrintable(QString::number(r[2].atMs - r[0].atMs)));

    // A request right after the queue ran dry still waits out the interval.
    client.model.unsubscribe(QStringLiteral("101/mtt/5"));
    // The release queued after the queue emptied still keeps at least 90 ms from the previous
    // send.
    QTRY_COMPARE(peer.requests.size(), 4);
    QVERIFY2(r[3].atMs - r[2].atMs >= 90, qPrintable(QString::number(r[3].atMs - r[2].atMs)));
}

void TestTableModel::acceptance_data()
{
    QTest::addColumn<QString>("subscribed");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    // Matching is by whole path segments: "1010/x" begins with the text "101" but is not under the
    // path "101".
    QTest::addRow("1010/x under 101") << "101"
                                      << "1010/x" << false;
    QTest::addRow("101/x under 101") << "101"
                                     << "101/x" << true;
    // "101/RegularX/1" shares the prefix text "101/Regular" but is a sibling, so it is refused.
    QTest::addRow("sibling with a longer name") << "101/Regular"
                                                << "101/RegularX/1" << false;
    // A table whose address equals the subscribed path is accepted, as is any depth below it.
    QTest::addRow("the path itself") << "101/Regular"
                                     << "101/Regular" << true;
    QTest::addRow("deep below") << "101/Regular"
                                << "101/Regular/Classic/Low" << true;
    // A table above the subscribed path is outside it and refused.
    QTest::addRow("above the path") << "101/Regular/Classic"
                                    << "101/Regular" << false;
}

void TestTableModel::acceptance()
{
    QFETCH(QString, subscribed);
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    // The connection's own signal fires whether or not the model accepts the table, so waiting on
    // it works for both outcomes.
    QSignalSpy snapshots(&client.cm, &ConnectionManager::tableInfoUpdate);
    client.model.subscribe(subscribed);
    const int before = peer.demoTablesUnder(subscribed.toStdString());
    QTRY_COMPARE(client.model.rowCount(), before);
    // The snapshots of the initial tables are dropped, so the wait below is for the pushed table
    // only.
    snapshots.clear();
    peer.pushTable(peer.tableLike(2001, 8001, address.toStdString()));
    QVERIFY(snapshots.wait(5000));
    QCOMPARE(client.model.hasTable(8001), accepted);
    // An accepted table adds exactly one row; a refused one adds none.
    QCOMPARE(client.model.rowCount(), before + (accepted ? 1 : 0));

    // An update for a refused table is an update for an unknown table.
    QSignalSpy updates(&client.cm.lobby(), &LobbyService::tableUpdated);
    // An update for a refused table finds no row and warns, just as for a table never seen.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No table with id 8001 to update"));
    peer.pushUpdate(8001, 1);
    // Waits on the lobby service's update signal, which fires before or regardless of the model's
    // handling.
    QVERIFY(updates.wait(5000));
    if (accepted)
        QCOMPARE(client.model.tableInfo(8001).capacity.seated, 1);
}

void TestTableModel::rowsAndRoles()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    client.model.subscribe(QStringLiteral("101/Regular"));
    // Table 2001 is a demo table under "101/Regular".
    QTRY_VERIFY(client.model.hasTable(2001));
    TableModel& m = client.model;
    // Six columns, indexed 0 to 5.
    QCOMPARE(m.columnCount(), 6);
    const int row = m.rowOfTable(2001);
    QVERIFY(row >= 0);
    // A valid parent has no rows below it.
    QCOMPARE(m.rowCount(m.index(row, 0)), 0);
    // The model is a flat list: a row index has neither rows nor columns below it.
    QCOMPARE(m.columnCount(m.index(row, 0)), 0);

    const TableInfo& info = m.tableInfo(2001);
    QCOMPARE(info.address, QStringLiteral("101/Regular/Classic/Low"));
    // Every column carries the table id and the same tooltip; Path and Aborted are served only by
    // column 0, and Value only by columns 1 to 5.
    for (int c = 0; c < 6; ++c) {
        const QModelIndex i = m.index(row, c);
        QCOMPARE(i.data(LobbyRoles::Id).toInt(), 2001);
        QCOMPARE(i.data(Qt::ToolTipRole).toString(), m.tableToolTip(info));
        QCOMPARE(i.data(LobbyRoles::Path).isValid(), c == 0);
        QCOMPARE(i.data(LobbyRoles::Aborted).isValid(), c == 0);
        QCOMPARE(i.data(LobbyRoles::Value).isValid(), c != 0);
        // No cell is editable.
        QVERIFY(!(m.flags(i) & Qt::ItemIsEditable));
    }
    QCOMPARE(m.index(row, 0).data(LobbyRoles::Path).toString(), info.address);
    QCOMPARE(m.index(row, 0).data(LobbyRoles::Aborted).toBool(), false);

    // The rules column holds ruleset and double limits as one value; its display text is that
    // value's text().
    const auto rules = m.index(row, 1).data(LobbyRoles::Value).value<RulesColumnType>();
    QCOMPARE(rules, (RulesColumnType { info.ruleset, info.minDoubles, info.maxDoubles }));
    QCOMPARE(m.index(row, 1).data().toString(), rules.text());
    QCOMPARE(m.index(row, 2).data(LobbyRoles::Value).toInt(), info.effectiveGameType());
    QCOMPARE(m.index(row, 2).data().toString(), TableInfo::gameTypeTitle(info.effectiveGameType()));
    QCOMPARE(m.index(row, 3).data(LobbyRoles::Value).value<TableCapacity>(), info.capacity);
    // The demo table 2001 has two of four seats taken.
    QCOMPARE(m.index(row, 3).data().toString(), QStringLiteral("2/4"));
    QCOMPARE(m.index(row, 4).data(LobbyRoles::Value).value<ValueColumnType>(), info.value);
    QCOMPARE(m.index(row, 4).data().toString(), info.value.stakesText());
    QCOMPARE(m.index(row, 5).data(LobbyRoles::Value).toInt(), info.value.maxWin());
    QCOMPARE(m.index(row, 5).data().toString(), winAmountText(info.value.maxWin()));
    // Without a translator the header keeps its source text.
    QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Players"));

    // The tooltip: name (none yet), seats, rules and game type, bet, then what applies.
    const QStringList lines = m.tableToolTip(info).split(QLatin1Char('\n'));
    // The first tooltip line is the table name, empty here because no names store is set.
    QCOMPARE(lines.value(0), QString());
    QCOMPARE(lines.value(1), info.capacity.text());
    QCOMPARE(lines.value(2),
        TableInfo::rulesetLongText(info.ruleset, info.minDoubles, info.maxDoubles) + " - "
            + TableInfo::gameTypeTitle(info.effectiveGameType()));
    QCOMPARE(lines.value(3), "Bet: " + info.value.buyInDetailText());
    // The max win and feeding penalty lines appear only when the pot is nonzero and when there is
    // a feeding penalty.
    QCOMPARE(lines.contains("Max win: " + winAmountText(info.value.maxWin())), info.value.pot() != 0);
    QCOMPARE(lines.contains("Feeding penalty: " + info.value.feedingPenaltyText()), info.value.hasFeedingPenalty());
}

void TestTableModel::refreshReachesProxies()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    // The filter admits the Regular path and the ids of its demo tables.
    TableLobbyFilter filter;
    const std::set<qint32> regular = demoIdsUnder(peer, "101/Regular");
    filter.paths << QStringLiteral("101/Regular");
    for (qint32 id : regular)
        filter.tableIds.insert(id);
    // The proxy gets its own fatal tester, so errors in forwarding the source model's signals also
    // stop the test.
    LobbyModel proxy;
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&client.model);
    proxy.setFilter(&filter);
    // Sorted by players ascending, the fullest table comes last.
    proxy.sort(TableModel::PlayersColumn, Qt::AscendingOrder);
    // The proxy fills as the subscription brings rows in.
    QTRY_COMPARE(proxy.rowCount(), int(regular.size()));
    // 2004 starts empty; filling it moves it last, the only full table.
    const int last = proxy.rowCount() - 1;
    // Before the update, 2004 is not at the last position.
    QVERIFY(proxy.index(last, 0).data(LobbyRoles::Id).toInt() != 2004);

    // The tooltip read before the change is not the one shown after it.
    const QModelIndex players = client.model.index(client.model.rowOfTable(2004), TableModel::PlayersColumn);
    // The tooltip is recomputed on each read, not cached from before the change.
    QVERIFY(!players.data(Qt::ToolTipRole).toString().contains("4 of 4 players seated"));
    QSignalSpy changed(&client.model, &QAbstractItemModel::dataChanged);
    // Fills all four seats of 2004, which makes it the only full table.
    peer.pushUpdate(2004, 4);
    QTRY_COMPARE(client.model.tableInfo(2004).capacity.seated, 4);
    // One dataChanged for the whole changed row, spanning column 0 to column 5.
    QCOMPARE(changed.count(), 1);
    const int row = client.model.rowOfTable(2004);
    QVERIFY(client.model.index(row, TableModel::PlayersColumn)
                .data(Qt::ToolTipRole)
                .toString()
                .contains("4 of 4 players seated"));
    QCOMPARE(changed.first().at(0).toModelIndex(), client.model.index(row, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), client.model.index(row, 5));
    QCOMPARE(client.model.index(row, TableModel::PlayersColumn).data().toString(), QStringLiteral("4/4"));
    // What the table list sorts and filters the column by.
    QCOMPARE(
        client.model.index(row, TableModel::PlayersColumn).data(LobbyRoles::Value).value<TableCapacity>().seated, 4);
    // The proxy re-sorted on that single signal, moving 2004 to the last row.
    QCOMPARE(proxy.index(last, 0).data(LobbyRoles::Id).toInt(), 2004);

    // With no filter the proxy shows no rows at all.
    proxy.setFilter(nullptr);
    QCOMPARE(proxy.rowCount(), 0);
}

void TestTableModel::moneyCount()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    // Signal name used as declared.
    QSignalSpy money(&client.model, &TableModel::hasMoneraryTablesChanged);
    QSignalSpy added(&client.model, &TableModel::tableAdded);
    client.model.subscribe(QStringLiteral("101/Practice"));
    const int practice = peer.demoTablesUnder("101/Practice");
    // Practice tables are all free: no money tables and no signal.
    QTRY_COMPARE(added.count(), practice);
    QCOMPARE(client.model.moneyTableCount(), 0);
    QCOMPARE(money.count(), 0);

    // Adding Regular tables raises the money count from zero, which signals true once.
    client.model.subscribe(QStringLiteral("101/Regular"));
    const std::set<qint32> regular = demoIdsUnder(peer, "101/Regular");
    QTRY_COMPARE(client.model.rowCount(), practice + int(regular.size()));
    // The demo lobby has free tables under Regular too; they never count.
    std::set<qint32> paying;
    // A table counts as money when its value is not free.
    for (qint32 id : regular) {
        if (!client.model.tableInfo(id).value.isFree())
            paying.insert(id);
    }
    // Checks that 2001 and 2002 pay and that some Regular tables are free, so both kinds are
    // covered.
    QVERIFY(paying.count(2001) && paying.count(2002) && paying.size() < regular.size());
    QCOMPARE(client.model.moneyTableCount(), int(paying.size()));
    QCOMPARE(money.count(), 1);
    QCOMPARE(money.last().at(0).toBool(), true);

    // 2001 becomes free, then every other money table goes.
    peer.pushUpdate(2001, 2, { styx::make_int32_param("BET", 0), styx::make_int32_param("FEE", 0) });
    // A paying table turned free lowers the count by one but stays above zero, so no signal.
    QTRY_COMPARE(client.model.moneyTableCount(), int(paying.size()) - 1);
    QVERIFY(client.model.tableInfo(2001).value.isFree());
    // Attached now so only the removals below are counted.
    QSignalSpy removed(&client.model, &TableModel::tableRemoved);
    // Every paying table except 2001, which is already free, is removed from the server.
    for (qint32 id : paying) {
        if (id != 2001)
            peer.pushRemoved(id);
    }
    QTRY_COMPARE(removed.count(), int(paying.size()) - 1);
    QCOMPARE(client.model.moneyTableCount(), 0);
    // Reaching zero signals a second time, with false.
    QCOMPARE(money.count(), 2);
    QCOMPARE(money.last().at(0).toBool(), false);
    QCOMPARE(client.model.hasTable(2002), false);

    // Back to money, and away with its path.
    peer.pushUpdate(2001, 2, { styx::make_int32_param("BET", 100) });
    // 2001 paying again brings the count from zero to one and signals true.
    QTRY_COMPARE(client.model.moneyTableCount(), 1);
    QCOMPARE(money.count(), 3);
    QCOMPARE(money.last().at(0).toBool(), true);
    // Releasing the path drops its rows, 2001 among them, so the count falls to zero and signals
    // false.
    client.model.unsubscribe(QStringLiteral("101/Regular"));
    QTRY_COMPARE(client.model.rowCount(), practice);
    QCOMPARE(client.model.moneyTableCount(), 0);
    QCOMPARE(money.count(), 4);
    QCOMPARE(money.last().at(0).toBool(), false);

    // A second removal of the same table is only a warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No table to remove with id 2001"));
    // Called directly, bypassing the server, for a table already gone.
    client.model.onTableRemoved(2001);
    QCOMPARE(client.model.rowCount(), practice);
}

void TestTableModel::namesAndRetranslate()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    client.model.subscribe(QStringLiteral("101/Practice"));
    const int practice = peer.demoTablesUnder("101/Practice");
    QTRY_COMPARE(client.model.rowCount(), practice);
    const int row = client.model.rowOfTable(1001);
    // With no names store the name column is empty.
    QCOMPARE(client.model.index(row, 0).data().toString(), QString());

    FakeNames names;
    // Table 1001's address is exactly this path, so it gets a name.
    names.names.insert(QStringLiteral("101/Practice/Classic"), QStringLiteral("Classic practice"));
    QSignalSpy changed(&client.model, &QAbstractItemModel::dataChanged);
    // Setting a store repaints the names with one dataChanged.
    client.model.setLocalizationDb(&names);
    QCOMPARE(client.model.localizationDb(), &names);
    QCOMPARE(client.model.index(row, 0).data().toString(), QStringLiteral("Classic practice 1001"));
    QVERIFY(client.model.index(row, 3).data(Qt::ToolTipRole).toString().startsWith("Classic practice 1001\n"));
    QCOMPARE(changed.count(), 1);
    // The same store again changes nothing.
    client.model.setLocalizationDb(&names);
    // Setting the same store again emits nothing.
    QCOMPARE(changed.count(), 1);

    // New names arrive: every row is told, once.
    names.names.insert(QStringLiteral("101/Practice/Classic"), QStringLiteral("Beginners"));
    // Emitted by hand; the model must be listening to the store's signal.
    emit names.tableNamesUpdated();
    QCOMPARE(changed.count(), 2);
    // The one dataChanged spans the whole model, from row 0, column 0 to the last row, column 5.
    QCOMPARE(changed.last().at(0).toModelIndex(), client.model.index(0, 0));
    QCOMPARE(changed.last().at(1).toModelIndex(), client.model.index(practice - 1, 5));
    QCOMPARE(client.model.index(row, 0).data().toString(), QStringLiteral("Beginners 1001"));

    // A language change: headers and every text of the rows anew.
    MarkingTranslator marking;
    // Installed only for the retranslate call and removed right after it; the texts read later
    // still carry "#", so retranslate holds on to the translated texts.
    QVERIFY(QCoreApplication::installTranslator(&marking));
    QSignalSpy headers(&client.model, &QAbstractItemModel::headerDataChanged);
    // Retranslation emits headerDataChanged once.
    client.model.retranslate();
    QCoreApplication::removeTranslator(&marking);
    QCOMPARE(headers.count(), 1);
    QCOMPARE(client.model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("#Table"));
    QCOMPARE(client.model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("#Max win"));
    // The seat count's format comes from a translated string, giving "#2/4" for two of four.
    QCOMPARE(client.model.index(row, 3).data().toString(), QStringLiteral("#%1/%2").arg(2).arg(4));
    QVERIFY(client.model.index(row, 1).data().toString().startsWith(QLatin1Char('#')));
    QVERIFY(client.model.index(row, 2).data().toString().startsWith(QLatin1Char('#')));
    // The tooltip, name line included, is rebuilt through the translator.
    QVERIFY(client.model.index(row, 5).data(Qt::ToolTipRole).toString().startsWith("#Beginners 1001"));

    // A store that goes away leaves names empty, not dangling.
    {
        // Destroyed at the end of the block while the model still refers to it.
        FakeNames other;
        client.model.setLocalizationDb(&other);
    }
    // Retranslated with no translator installed, the headers return to their source texts.
    client.model.retranslate();
    // After the store is gone, names read as empty.
    QCOMPARE(client.model.index(row, 0).data().toString(), QString());
    QCOMPARE(client.model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Table"));
}

void TestTableModel::countsClampedAndWarnedOnce()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    client.model.subscribe(QStringLiteral("101/Regular"));
    QTRY_VERIFY(client.model.hasTable(2001));

    // A copy of table 2001's entry under a new id and address, with counts far outside four seats.
    styx::table_snapshot_entry odd = peer.tableLike(2001, 8100, "101/Regular/Classic/Odd");
    odd.capacity = 32767;
    odd.seated = 7;
    // The first out-of-range warning for 8100 is expected; any later one fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("table 8100 has counts outside 0-4"));
    QTest::failOnWarning(QRegularExpression("table 8100 has counts"));
    peer.pushTable(odd);
    QTRY_VERIFY(client.model.hasTable(8100));
    const int row = client.model.rowOfTable(8100);
    // Shown text and tooltip are clamped to four of four.
    QCOMPARE(client.model.index(row, TableModel::PlayersColumn).data().toString(), QStringLiteral("4/4"));
    QVERIFY(client.model.index(row, 0).data(Qt::ToolTipRole).toString().contains("4 of 4 players seated"));
    // The stored value keeps what came; only texts and pictures are clamped.
    QCOMPARE(client.model.tableInfo(8100).capacity.seats, 32767);

    // Further changes of the same table warn no more.
    peer.pushUpdate(8100, 9);
    // A later update, also out of range, is stored as sent but must not warn again.
    QTRY_COMPARE(client.model.tableInfo(8100).capacity.seated, 9);
    // Pushing the same entry again must not warn either.
    peer.pushTable(odd);
    peer.pushUpdate(8100, 8);
    QTRY_COMPARE(client.model.tableInfo(8100).capacity.seated, 8);
}

void TestTableModel::lookups()
{
    // A model with no connection: subscriptions only go through its own queue.
    TableModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QCOMPARE(model.hasTable(5), false);
    QCOMPARE(model.isTableFull(5), false);
    QCOMPARE(model.rowOfTable(5), -1);
    // Unknown ids: false, false, -1, and tableInfo throws instead of returning a value.
    try {
        model.tableInfo(5);
        QFAIL("no exception for an unknown table");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("info for table 5 unavailable"));
    }
    // Tables come only for subscribed paths.
    TableInfo info;
    info.id = 5;
    info.address = QStringLiteral("101/Regular/x");
    info.capacity = TableCapacity(4, 4, 0);
    // Ignored: no path is subscribed yet, so the table is outside every path.
    model.addOrUpdateTable(info);
    QCOMPARE(model.rowCount(), 0);
    model.subscribe(QStringLiteral("101/Regular"));
    // The subscription takes effect only when the queue is processed, hence the polling.
    QTRY_COMPARE(model.subscriptionCount(QStringLiteral("101/Regular")), 1);
    model.addOrUpdateTable(info);
    QCOMPARE(model.rowCount(), 1);
    // With this capacity the table reports full; lowering seated to 3 makes it not full.
    QCOMPARE(model.isTableFull(5), true);
    info.capacity.seated = 3;
    // Same id again updates the row in place; the count stays one.
    model.addOrUpdateTable(info);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.isTableFull(5), false);
    model.unsubscribe(QStringLiteral("101/Regular"));
    // Releasing the path removes the table.
    QTRY_COMPARE(model.rowCount(), 0);
}

void TestTableModel::interleavedRowsRemoved_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("removalNotices");
    // Each row gives the number of runs of removed rows and the rowsRemoved signals expected: one
    // per run up to maxRemovalRuns, a single one beyond that.
    QTest::addRow("one run") << 1 << 1;
    QTest::addRow("a few runs, one notice each") << 3 << 3;
    QTest::addRow("as many runs as go one by one") << TableModel::maxRemovalRuns << TableModel::maxRemovalRuns;
    QTest::addRow("more runs, one notice") << TableModel::maxRemovalRuns + 1 << 1;
    QTest::addRow("many runs, one notice") << 4 * TableModel::maxRemovalRuns << 1;
}

void TestTableModel::interleavedRowsRemoved()
{
    QFETCH(int, runs);
    QFETCH(int, removalNotices);
    const QString gone = QStringLiteral("101/Regular/a");
    const QString kept = QStringLiteral("101/Regular/b");
    // Without a connection, processSubscriptions is called by hand below instead of waiting for
    // the paced send.
    TableModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Sorted by id descending, proxy row 0 is the newest row.
    proxy.setSortRole(LobbyRoles::Id);
    proxy.sort(0, Qt::DescendingOrder);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.subscribe(gone);
    model.subscribe(kept);
    // Drains the queue at once.
    while (model.pendingRequests() > 0)
        model.processSubscriptions();

    // Runs of two rows of the dropped path, each followed by one kept row; the first and
    // the last row are kept.
    QList<qint32> goneIds;
    QList<qint32> keptIds;
    // Ids rise with insertion, 1000 upward, so ids follow row order; with runs = 2 the rows are
    // kept 1000, gone 1001 and 1002, kept 1003, gone 1004 and 1005, kept 1006.
    const auto add = [&](const QString& path, QList<qint32>& ids) {
        TableInfo info;
        info.id = 1000 + qint32(goneIds.size() + keptIds.size());
        info.address = path + QStringLiteral("/t");
        model.addOrUpdateTable(info);
        ids << info.id;
    };
    // The first and last rows are kept, so every run of removed rows is closed on both sides.
    add(kept, keptIds);
    for (int run = 0; run < runs; ++run) {
        add(gone, goneIds);
        add(gone, goneIds);
        add(kept, keptIds);
    }
    QCOMPARE(model.rowCount(), int(goneIds.size() + keptIds.size()));
    // Row 3 is the second kept row; row 1 is the first removed one.
    const QPersistentModelIndex secondKept = model.index(3, TableModel::PlayersColumn);
    const QPersistentModelIndex firstGone = model.index(1, 0);
    // Proxy row 0 is the last kept row, the highest id.
    const QPersistentModelIndex lastKeptShown = proxy.index(0, 0);
    QCOMPARE(lastKeptShown.data(LobbyRoles::Id).toInt(), keptIds.last());

    QSignalSpy removalSpy(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy removedSpy(&model, &TableModel::tableRemoved);
    // Releasing the path removes every row under "101/Regular/a" in one go.
    model.unsubscribe(gone);
    while (model.pendingRequests() > 0)
        model.processSubscriptions();

    // How many rowsRemoved signals the removal produced, per the row's expectation.
    QCOMPARE(removalSpy.count(), removalNotices);
    QList<qint32> removed;
    for (const QList<QVariant>& args : removedSpy)
        removed << args.at(0).toInt();
    // tableRemoved order is not checked; sorting compares only the set of ids.
    std::sort(removed.begin(), removed.end());
    QCOMPARE(removed, goneIds);
    // The kept rows in their order, each found by its id.
    QCOMPARE(model.rowCount(), int(keptIds.size()));
    // Kept rows keep their relative order, and each id's row lookup and stored info match its new
    // row.
    for (int r = 0; r < model.rowCount(); ++r) {
        QCOMPARE(model.index(r, 0).data(LobbyRoles::Id).toInt(), keptIds[r]);
        QCOMPARE(model.rowOfTable(keptIds[r]), r);
        QCOMPARE(model.tableInfo(keptIds[r]).id, keptIds[r]);
    }
    for (qint32 id : goneIds) {
        QVERIFY(!model.hasTable(id));
        QCOMPARE(model.rowOfTable(id), -1);
    }
    // The persistent index followed its row from 3 to 1, keeping its column.
    QCOMPARE(secondKept.row(), 1);
    QCOMPARE(secondKept.column(), int(TableModel::PlayersColumn));
    QCOMPARE(secondKept.data(LobbyRoles::Id).toInt(), keptIds[1]);
    // An index into a removed row becomes invalid.
    QVERIFY(!firstGone.isValid());
    QCOMPARE(proxy.rowCount(), int(keptIds.size()));
    QCOMPARE(lastKeptShown.row(), 0);
    QCOMPARE(lastKeptShown.data(LobbyRoles::Id).toInt(), keptIds.last());
    // The proxy still shows every kept row, newest first.
    for (int r = 0; r < proxy.rowCount(); ++r)
        QCOMPARE(proxy.index(r, 0).data(LobbyRoles::Id).toInt(), keptIds[keptIds.size() - 1 - r]);

    model.unsubscribe(kept);
    while (model.pendingRequests() > 0)
        model.processSubscriptions();
    QCOMPARE(model.rowCount(), 0);
}

void TestTableModel::controllerFeedsModelOnlyWhenSubscribed()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    // Counts snapshots the connection receives, whatever the model does with them.
    QSignalSpy snapshots(&client.cm, &ConnectionManager::tableInfoUpdate);
    QSignalSpy structures(&client.model, &TableModel::lobbyStructure);
    // Pushed before any subscription: it reaches the connection but not the model.
    peer.pushTable(peer.tableLike(2001, 2001, "101/Regular/Classic/Low"));
    QVERIFY(snapshots.wait(5000));
    QCOMPARE(client.model.rowCount(), 0);

    // A lobby structure query answers through the lobbyStructure signal with a non-empty tree.
    client.model.queryLobbyStructure();
    QVERIFY(structures.wait(5000));
    const auto tree = structures.first().at(0).value<LobbyStructure>();
    QVERIFY(!tree.children.empty());

    // After subscribing, the model holds the demo Regular tables.
    client.model.subscribe(QStringLiteral("101/Regular"));
    QTRY_COMPARE(client.model.rowCount(), peer.demoTablesUnder("101/Regular"));
    // A server-side removal reaches the model and drops exactly one row.
    peer.pushRemoved(2001);
    QTRY_VERIFY(!client.model.hasTable(2001));
    QCOMPARE(client.model.rowCount(), peer.demoTablesUnder("101/Regular") - 1);
}

void TestTableModel::unbalancedAtDestruction_data()
{
    // Requests as "+path" or "-path": those handled before the model goes, then those still
    // queued when it goes; and the report it leaves (none: nothing at all).
    QTest::addColumn<QStringList>("handled");
    // Each report line is a tab, the path and its remaining count in brackets; the lines expected
    // here are in path order.
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("report");
    QTest::addRow("left subscribed") << QStringList { "+101/Regular", "+101/Regular", "+101/Practice" }
                                     << QStringList {} << QStringList { "\t101/Practice (1)", "\t101/Regular (2)" };
    // Releases still queued balance the subscriptions they follow, so destruction is silent.
    QTest::addRow("released while still queued") << QStringList { "+101/Regular", "+101/Practice" }
                                                 << QStringList { "-101/Practice", "-101/Regular" } << QStringList {};
    QTest::addRow("one of two released while queued")
        << QStringList { "+101/Regular", "+101/Regular" } << QStringList { "-101/Regular" }
        << QStringList { "\t101/Regular (1)" };
    // A subscription not yet processed is still reported.
    QTest::addRow("subscription still queued")
        << QStringList {} << QStringList { "+101/Practice" } << QStringList { "\t101/Practice (1)" };
}

void TestTableModel::unbalancedAtDestruction()
{
    QFETCH(QStringList, handled);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, report);
    // Held by unique_ptr so destruction happens at a chosen point, after the warning expectations
    // are set.
    auto model = std::make_unique<TableModel>(nullptr);
    const auto request = [&](const QString& step) {
        if (step.startsWith(QLatin1Char('+')))
            model->subscribe(step.mid(1));
        else
            model->unsubscribe(step.mid(1));
    };
    for (const QString& step : handled)
        request(step);
    // The first requests are processed by the event loop before continuing.
    QTRY_COMPARE(model->pendingRequests(), 0);
    for (const QString& step : queued)
        request(step);
    // The later requests are still queued, as no event loop has run since.
    QCOMPARE(model->pendingRequests(), int(queued.size()));
    if (report.isEmpty()) {
        // Balanced: any warning at all during destruction fails.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    } else {
        // Unbalanced: the header warning, then one warning per path line.
        QTest::ignoreMessage(QtWarningMsg, "Table subscriptions could be unbalanced");
        for (const QString& line : report)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    }
    // Destruction is where the report, or its absence, is checked.
    model.reset();
}

MJ_TEST_MAIN(TestTableModel)
#include "tst_table_model.moc"
