// The lobby proxy: the subscriptions it holds for its filter at the table model (and so
// at the server), the rows its filter chooses, and a table-set filter.

#include "LobbyPeer.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbyFilter.h"
#include "lobby/LobbyModel.h"
#include "lobby/LobbyTableFilter.h"
#include "lobby/TableModel.h"
#include "support/TestEnv.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>

#include <memory>
#include <set>

using lobbytest::LobbyPeer;

namespace {

// One logged-out client stack: the controller's table model, with a fatal model tester on it so
// that any broken model signal ends the test.
struct Client {
    ConnectionManager cm { false };
    LobbyController controller { &cm };
    // Bound only after the controller is built, because members initialize in declaration order;
    // the tester below in turn needs this reference.
    TableModel& model = *controller.tableModel();
    QAbstractItemModelTester tester { &model, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

// With no ids the filter accepts no row at all, as tableSetFilter shows for an empty tableIds, so
// path-only filters here show nothing.
TableLobbyFilter pathsFilter(const QStringList& paths, const std::set<qint32>& ids = {})
{
    TableLobbyFilter f;
    f.paths = paths;
    for (qint32 id : ids)
        f.tableIds.insert(id);
    return f;
}

// The ids of the tables the demo lobby lists under the path, used as the rows a filter is expected
// to show.
std::set<qint32> idsUnder(const LobbyPeer& peer, const std::string& path)
{
    std::set<qint32> ids;
    for (const fakeserver::DemoTable* t : peer.lobby.listedTablesUnder(path))
        ids.insert(t->id);
    return ids;
}

// Reads LobbyRoles::Id from column 0 of each top-level row; a set, so row order and duplicate ids
// do not affect the comparisons.
std::set<qint32> rowIds(const QAbstractItemModel& model)
{
    std::set<qint32> ids;
    for (int r = 0; r < model.rowCount(); ++r)
        ids.insert(model.index(r, 0).data(LobbyRoles::Id).toInt());
    return ids;
}

}

// Every table named by its id: the window's filter lists no table without a name.
class IdNames : public QObject {
    Q_OBJECT
public:
    // Every id gets its own decimal text as its name, e.g. table 2001 is named "2001".
    QString tableName(const TableInfo& info) const { return QString::number(info.id); }
signals:
    void tableNamesUpdated();
};

// Each test builds its own models, proxy and filter; a filter is passed by pointer and must
// outlive its use by the proxy.
class TestLobbyModel : public QObject {
    Q_OBJECT

private slots:
    void replacingKeepsSharedPaths();
    void sameFilterTwice();
    void sourceAfterFilter();
    void nullFilterReleasesEverything();
    void tableModelDestroyedFirst();
    void tableSetFilter_data();
    void tableSetFilter();
    void missingTableShowsUpLater();
    void tableInfoNeedsTableModel();
    void flagsFollowTheSource_data();
    void flagsFollowTheSource();
};

// Switching from filter a (p, q) to b (q, r) must neither release nor take again the shared path
// q. It must take r before it lets p go, so the server sees "+r" then "-p" and q's rows stay in
// the table model the whole time.
void TestLobbyModel::replacingKeepsSharedPaths()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    const QString p = QStringLiteral("101/Practice");
    const QString q = QStringLiteral("101/Regular/Classic");
    const QString r = QStringLiteral("101/Regular/MCR");
    const std::set<qint32> qIds = idsUnder(peer, q.toStdString());
    std::set<qint32> aIds = idsUnder(peer, p.toStdString());
    // aIds is Practice plus Classic and bIds is MCR plus Classic, so Classic's ids are the rows
    // both filters share.
    aIds.insert(qIds.begin(), qIds.end());
    std::set<qint32> bIds = idsUnder(peer, r.toStdString());
    bIds.insert(qIds.begin(), qIds.end());
    TableLobbyFilter a = pathsFilter({ p, q }, aIds);
    TableLobbyFilter b = pathsFilter({ q, r }, bIds);

    auto proxy = std::make_unique<LobbyModel>();
    QAbstractItemModelTester tester(proxy.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy->setSourceModel(&client.model);
    proxy->setFilter(&a);
    QTRY_COMPARE(rowIds(*proxy), aIds);
    // One subscribe request per path, in the order the filter lists them.
    QCOMPARE(peer.requestTexts(), QStringList({ "+" + p, "+" + q }));

    // No row of the shared path goes away, not even for a moment.
    QList<qint32> gone;
    // Any table the table model drops during the switch is recorded, to check that none of them is
    // under q.
    connect(&client.model, &TableModel::tableRemoved, this, [&gone](qint32 id) { gone << id; });
    proxy->setFilter(&b);
    // Four requests: a's two, then "+r" before "-p".
    QTRY_COMPARE(peer.requests.size(), 4);
    QCOMPARE(peer.requestTexts(), QStringList({ "+" + p, "+" + q, "+" + r, "-" + p }));
    QTRY_COMPARE(rowIds(*proxy), bIds);
    for (qint32 id : gone)
        QVERIFY2(!qIds.count(id), qPrintable(QString::number(id)));
    QTRY_COMPARE(client.model.pendingRequests(), 0);
    // q is still held exactly once after the switch, not zero or two times.
    QCOMPARE(client.model.subscriptionCount(q), 1);

    // Destroying the proxy releases its paths.
    proxy.reset();
    // Two more requests: the proxy's destructor lets go of q and r in that order, and with nothing
    // subscribed the table model empties.
    QTRY_COMPARE(peer.requests.size(), 6);
    QCOMPARE(peer.requestTexts().mid(4), QStringList({ "-" + q, "-" + r }));
    QTRY_COMPARE(client.model.rowCount(), 0);
}

// A path listed twice is subscribed twice, and an empty path is skipped. Setting the same filter a
// second time leaves the count at two, not four. A null filter then releases both holds.
void TestLobbyModel::sameFilterTwice()
{
    TableModel model(nullptr);
    LobbyModel proxy;
    proxy.setSourceModel(&model);
    TableLobbyFilter f = pathsFilter({ QStringLiteral("101/Regular"), QString(), QStringLiteral("101/Regular") });
    proxy.setFilter(&f);
    proxy.setFilter(&f);
    QTRY_COMPARE(model.pendingRequests(), 0);
    // Listed twice, taken twice; the empty entry never.
    QCOMPARE(model.subscriptionCount(QStringLiteral("101/Regular")), 2);
    QCOMPARE(model.subscribedPaths(), QStringList({ "101/Regular" }));
    QCOMPARE(proxy.filter(), &f);
    proxy.setFilter(nullptr);
    QTRY_COMPARE(model.pendingRequests(), 0);
    QCOMPARE(model.subscribedPaths(), QStringList());
}

// Paths follow the source model: none are taken while there is no source, they move to a new table
// model, and a source that is not a TableModel takes none.
void TestLobbyModel::sourceAfterFilter()
{
    TableModel model(nullptr);
    LobbyModel proxy;
    TableLobbyFilter f = pathsFilter({ QStringLiteral("101/Practice") });
    proxy.setFilter(&f);
    // No source yet, so nothing is requested.
    QCOMPARE(model.pendingRequests(), 0);
    proxy.setSourceModel(&model);
    // The request is queued at once by setSourceModel; the subscription count only settles later.
    QCOMPARE(model.pendingRequests(), 1);
    QTRY_COMPARE(model.subscriptionCount(QStringLiteral("101/Practice")), 1);

    // Another table model: the paths move with the source.
    TableModel other(nullptr);
    proxy.setSourceModel(&other);
    QTRY_COMPARE(other.subscriptionCount(QStringLiteral("101/Practice")), 1);
    QTRY_COMPARE(model.subscribedPaths(), QStringList());
    // A source that is no table model takes no paths.
    QStandardItemModel plain;
    proxy.setSourceModel(&plain);
    QTRY_COMPARE(other.subscribedPaths(), QStringList());
    QCOMPARE(proxy.tableModel(), nullptr);
}

// The null filter empties the proxy at once, while the unsubscribe reaches the server only
// afterwards.
void TestLobbyModel::nullFilterReleasesEverything()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    const std::set<qint32> practice = idsUnder(peer, "101/Practice");
    TableLobbyFilter f = pathsFilter({ QStringLiteral("101/Practice") }, practice);
    LobbyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&client.model);
    proxy.setFilter(&f);
    QTRY_COMPARE(rowIds(proxy), practice);
    proxy.setFilter(nullptr);
    QCOMPARE(proxy.rowCount(), 0);
    QTRY_COMPARE(peer.requestTexts(), QStringList({ "+101/Practice", "-101/Practice" }));
    QTRY_COMPARE(client.model.rowCount(), 0);
}

// Deletes the table model under the proxy while it still holds one subscription.
void TestLobbyModel::tableModelDestroyedFirst()
{
    LobbyPeer peer;
    auto client = std::make_unique<Client>();
    QVERIFY(lobbytest::logIn(client->cm, peer));
    TableLobbyFilter f = pathsFilter({ QStringLiteral("101/Practice") }, idsUnder(peer, "101/Practice"));
    LobbyModel proxy;
    proxy.setSourceModel(&client->model);
    proxy.setFilter(&f);
    QTRY_COMPARE(proxy.rowCount(), peer.demoTablesUnder("101/Practice"));

    // The model goes (with a warning for the path it still holds): the proxy is left
    // without a source and sends nothing.
    QTest::ignoreMessage(QtWarningMsg, "Table subscriptions could be unbalanced");
    // The expected warning lists the held path with its count.
    QTest::ignoreMessage(QtWarningMsg, "\t101/Practice (1)");
    delete client->controller.tableModel();
    QCOMPARE(proxy.sourceModel(), nullptr);
    QCOMPARE(proxy.tableModel(), nullptr);
    QCOMPARE(proxy.rowCount(), 0);
    proxy.setFilter(nullptr);
    // The wait leaves time for any late request; only the first subscribe may reach the server,
    // and the server records no failure.
    QTest::qWait(250);
    QCOMPARE(peer.requestTexts(), QStringList({ "+101/Practice" }));
    QCOMPARE(peer.server.failures(), QStringList());
}

// Ids of different QVariant types against the set {5, 9}. For example, the text "5" becomes 5 and
// is shown, "five" is not, 5.0 is shown, and an invalid variant is not.
void TestLobbyModel::tableSetFilter_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<bool>("shown");
    QTest::addRow("int in the set") << QVariant(5) << true;
    QTest::addRow("int not in the set") << QVariant(6) << false;
    QTest::addRow("text of a number") << QVariant(QStringLiteral("5")) << true;
    QTest::addRow("text that is no number") << QVariant(QStringLiteral("five")) << false;
    QTest::addRow("whole double") << QVariant(5.0) << true;
    QTest::addRow("missing") << QVariant() << false;
}

void TestLobbyModel::tableSetFilter()
{
    QFETCH(QVariant, id);
    QFETCH(bool, shown);
    QStandardItemModel source(0, 1);
    auto* item = new QStandardItem(QStringLiteral("table"));
    item->setData(id, LobbyRoles::Id);
    source.appendRow(item);
    TableLobbyFilter f;
    // With an empty tableIds even id 5 is refused.
    QCOMPARE(f.acceptsRow(&source, source.index(0, 0)), false);
    f.tableIds = { 5, 9 };
    QCOMPARE(f.acceptsRow(&source, source.index(0, 0)), shown);

    LobbyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&source);
    // Without a filter the proxy shows no row.
    QCOMPARE(proxy.rowCount(), 0);
    proxy.setFilter(&f);
    QCOMPARE(proxy.rowCount(), shown ? 1 : 0);
    proxy.setFilter(nullptr);
}

// The filter names 9999 before the lobby has such a table. The proxy shows the two that exist,
// then takes 9999 in once the server pushes it at an address below the subscribed path.
void TestLobbyModel::missingTableShowsUpLater()
{
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    TableLobbyFilter f = pathsFilter({ QStringLiteral("101/Regular") }, { 2001, 2003, 9999 });
    LobbyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&client.model);
    proxy.setFilter(&f);
    // The table model holds every table under 101/Regular, while the proxy shows only the listed
    // ids.
    QTRY_COMPARE(client.model.rowCount(), peer.demoTablesUnder("101/Regular"));
    QCOMPARE(rowIds(proxy), (std::set<qint32> { 2001, 2003 }));
    peer.pushTable(peer.tableLike(2002, 9999, "101/Regular/Classic/Late"));
    QTRY_COMPARE(rowIds(proxy), (std::set<qint32> { 2001, 2003, 9999 }));
    QCOMPARE(proxy.tableInfo(9999).address, QStringLiteral("101/Regular/Classic/Late"));
    proxy.setFilter(nullptr);
}

// tableInfo throws std::runtime_error both when the source is not a TableModel and when the table
// model does not know the id.
void TestLobbyModel::tableInfoNeedsTableModel()
{
    LobbyModel proxy;
    QStandardItemModel plain;
    proxy.setSourceModel(&plain);
    try {
        proxy.tableInfo(1);
        QFAIL("no exception without a table model");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Source model not set to table model"));
    }
    TableModel model(nullptr);
    proxy.setSourceModel(&model);
    try {
        proxy.tableInfo(1);
        QFAIL("no exception for an unknown table");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("info for table 1 unavailable"));
    }
}

void TestLobbyModel::flagsFollowTheSource_data()
{
    QTest::addColumn<bool>("overTables");
    QTest::newRow("over the table model") << true;
    QTest::newRow("over another model") << false;
}

// The lobby proxy and the window's filter over it give each cell the flags of its source cell,
// whatever the source.
void TestLobbyModel::flagsFollowTheSource()
{
    QFETCH(bool, overTables);
    LobbyPeer peer;
    Client client;
    QVERIFY(lobbytest::logIn(client.cm, peer));
    IdNames names;
    // Every table then has a name.
    client.model.setLocalizationDb(&names);
    // Another model's rows: one neither selectable nor childless.
    QStandardItemModel plain(3, TableModel::ColumnCount);
    for (int r = 0; r < plain.rowCount(); ++r) {
        for (int c = 0; c < plain.columnCount(); ++c) {
            auto* item = new QStandardItem(QStringLiteral("cell %1.%2").arg(r).arg(c));
            item->setData(r + 1, LobbyRoles::Id);
            if (r == 1)
                item->setFlags(Qt::ItemIsEnabled);
            plain.setItem(r, c, item);
        }
    }
    const std::set<qint32> practice = idsUnder(peer, "101/Practice");
    TableLobbyFilter f
        = overTables ? pathsFilter({ QStringLiteral("101/Practice") }, practice) : pathsFilter({}, { 1, 2, 3 });
    QAbstractItemModel* source = overTables ? static_cast<QAbstractItemModel*>(&client.model) : &plain;
    LobbyModel lobby;
    lobby.setSourceModel(source);
    lobby.setFilter(&f);
    LobbyTableFilter filter;
    // Empty tables too, as the window lists them.
    filter.setEmptyTableMode(LobbyTableFilter::Ignore);
    filter.setSourceModel(&lobby);
    // All Practice tables, or all three plain rows.
    QTRY_COMPARE(filter.rowCount(), overTables ? int(practice.size()) : plain.rowCount());

    bool sawOtherFlags = false;
    for (int r = 0; r < filter.rowCount(); ++r) {
        for (int c = 0; c < filter.columnCount(); ++c) {
            const QModelIndex top = filter.index(r, c);
            const QModelIndex middle = filter.mapToSource(top);
            // Each cell is mapped down both proxy layers, so the flags on each level can be
            // compared with the source cell's.
            const QModelIndex bottom = lobby.mapToSource(middle);
            QVERIFY(bottom.isValid());
            QCOMPARE(lobby.flags(middle), source->flags(bottom));
            QCOMPARE(filter.flags(top), source->flags(bottom));
            // Set once any source cell's flags differ from TableModel::cellFlags.
            sawOtherFlags = sawOtherFlags || source->flags(bottom) != TableModel::cellFlags;
        }
    }
    // The other model's odd row was among them.
    QCOMPARE(sawOtherFlags, !overTables);
    // The invalid root index gets the source's root flags too.
    QCOMPARE(filter.flags(QModelIndex()), source->flags(QModelIndex()));
    lobby.setFilter(nullptr);
}

MJ_TEST_MAIN(TestLobbyModel)
#include "tst_lobby_model.moc"
