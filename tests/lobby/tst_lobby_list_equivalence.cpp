// The lobby list kept up to date change by change ends where a plain model re-filtered and
// re-sorted in full after every change ends: the same rows in the same order.

#include "LobbySubjects.h"
#include "support/TestEnv.h"

#include <QAbstractItemModelTester>
#include <QTest>

class TestLobbyListEquivalence : public QObject {
    Q_OBJECT

private slots:
    void sameRowsAfterAStream_data();
    void sameRowsAfterAStream();
};

void TestLobbyListEquivalence::sameRowsAfterAStream_data()
{
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("changes");
    QTest::addColumn<std::uint32_t>("seed");
    QTest::addRow("300 tables, 400 changes") << 300 << 400 << 5u;
    QTest::addRow("a few tables, many closed and opened") << 12 << 200 << 9u;
}

void TestLobbyListEquivalence::sameRowsAfterAStream()
{
    QFETCH(int, tables);
    QFETCH(int, changes);
    QFETCH(std::uint32_t, seed);
    const auto lobby = fakeserver::makeLargeLobby(tables, seed);
    const QStringList paths = lobbybench::windowPaths(lobby);
    lobbybench::Ours ours(paths);
    lobbybench::Naive naive(paths);
    QAbstractItemModelTester oursTester(&ours.tableFilter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto infos = lobbybench::infosOf(lobby);
    const auto names = lobbybench::namesOf(lobby);
    ours.ingest(infos, names);
    naive.ingest(infos, names);
    QString why;
    QVERIFY2(lobbybench::sameList(ours, naive, &why), qPrintable(why));
    // Practice tables are held but not listed.
    QVERIFY(ours.tableFilter.rowCount() < ours.model.rowCount());

    int kinds[4] = {};
    for (const auto& change : lobbybench::changesOf(lobby, changes)) {
        ++kinds[change.kind];
        ours.apply(change);
        naive.apply(change);
    }
    // The stream held every kind of change.
    for (int n : kinds)
        QVERIFY(n > 0);
    QVERIFY2(lobbybench::sameList(ours, naive, &why), qPrintable(why));
    QVERIFY(ours.tableFilter.rowCount() > 0);

    // A wrong row would show: the first listed table is one of the most seated ones.
    const QModelIndex top = ours.tableFilter.index(0, TableModel::PlayersColumn);
    const auto topCapacity = top.data(LobbyRoles::Value).value<TableCapacity>();
    for (int r = 1; r < ours.tableFilter.rowCount(); ++r)
        QVERIFY(
            ours.tableFilter.index(r, TableModel::PlayersColumn).data(LobbyRoles::Value).value<TableCapacity>().seated
            <= topCapacity.seated);
}

MJ_TEST_MAIN(TestLobbyListEquivalence)
#include "tst_lobby_list_equivalence.moc"
