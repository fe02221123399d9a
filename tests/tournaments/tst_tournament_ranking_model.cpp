/*
 * Checks TournamentRankingModel: shared ranks for tied players, the score text forms, and rows
 * updated in place by player id. It also checks that lists for other tournament ids are ignored.
 * TournamentPlayerFilter's free-text filter and its rank-then-name order are checked through the
 * proxy. The rows helper reads rank, name and score from any model, so the same check serves the
 * model and the filter.
 */
#include "domain/LobbyValues.h"
#include "support/TestEnv.h"
#include "tournaments/TournamentRankingModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Points = QList<QPair<int, int>>;

namespace {

TournamentRankingEntry entry(
    qint32 playerId, const QString& name, qint32 tablePoints, qint32 competitionPoints, qint64 payout = 0)
{
    TournamentRankingEntry e;
    e.playerId = playerId;
    e.name = name;
    e.tablePoints = tablePoints;
    e.competitionPoints = competitionPoints;
    e.payout = payout;
    return e;
}

// "rank name score" per visible row.
QStringList rows(const QAbstractItemModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        out << QStringLiteral("%1 %2 %3")
                   .arg(model.index(row, 0).data().toString(), model.index(row, 1).data().toString(),
                       model.index(row, 2).data().toString());
    }
    return out;
}

}

class TestTournamentRankingModel : public QObject {
    Q_OBJECT
private slots:
    void ranks_data();
    void ranks();
    void scoreForms_data();
    void scoreForms();
    void rowsUpdatedInPlace();
    void otherTournamentIgnored();
    void filterWords_data();
    void filterWords();
    void tiesOrderedByName();
};

// Players tie only when both table and competition points are equal, and the next rank skips the
// places used by the tie. For example, 10/4, 8/3, 8/3, 6/1 gives 1, 2, 2, 4. Equal table points
// with different competition points, as in 5/2 and 5/1, stay apart.
void TestTournamentRankingModel::ranks_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<QList<int>>("expected");
    QTest::addRow("tie in the middle") << Points({ { 10, 4 }, { 8, 3 }, { 8, 3 }, { 6, 1 } })
                                       << QList<int>({ 1, 2, 2, 4 });
    QTest::addRow("tie at the top") << Points({ { 9, 2 }, { 9, 2 }, { 9, 1 } }) << QList<int>({ 1, 1, 3 });
    QTest::addRow("same table, other competition points") << Points({ { 5, 2 }, { 5, 1 } }) << QList<int>({ 1, 2 });
    QTest::addRow("all equal") << Points({ { 0, 0 }, { 0, 0 }, { 0, 0 } }) << QList<int>({ 1, 1, 1 });
    QTest::addRow("empty") << Points() << QList<int>();
}

void TestTournamentRankingModel::ranks()
{
    QFETCH(Points, points);
    QFETCH(QList<int>, expected);
    TournamentRankings list;
    // Distinct ids from 100 and names P0, P1 and so on keep the entries apart. The points come in
    // the given order, already sorted best first.
    for (int i = 0; i < points.size(); ++i)
        list.push_back(entry(100 + i, QStringLiteral("P%1").arg(i), points[i].first, points[i].second));
    QCOMPARE(TournamentRankingModel::ranks(list), expected);

    // The model is built for tournament 5 and fed a list for 5. The Rank column must then show
    // exactly what the static ranks() computes.
    TournamentRankingModel model(5);
    model.onTournamentRankings(5, list);
    QList<int> shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, RankingColumns::Rank).data().toInt();
    QCOMPARE(shown, expected);
}

// Scores show table points halved, then competition points: 5 and 3 give "2.5/3". A third part
// with the payout appears on every row once any entry has a positive payout, so Bo with no payout
// gets formatMoney(0). A negative payout counts as none.
void TestTournamentRankingModel::scoreForms_data()
{
    QTest::addColumn<qint64>("othersPayout");
    QTest::addColumn<QString>("expected");
    QTest::addRow("nobody paid") << 0LL << QStringLiteral("2.5/3");
    QTest::addRow("negative payout is no payout") << -100LL << QStringLiteral("2.5/3");
    QTest::addRow("someone paid") << 1250LL << QStringLiteral("2.5/3/%1").arg(formatMoney(0, false));
}

void TestTournamentRankingModel::scoreForms()
{
    QFETCH(qint64, othersPayout);
    QFETCH(QString, expected);
    TournamentRankingModel model(5);
    model.onTournamentRankings(
        5, { entry(1, QStringLiteral("Ann"), 9, 4, othersPayout), entry(2, QStringLiteral("Bo"), 5, 3) });
    // Row 1 is Bo, since Ann ranks above him. His text checks how someone else's payout changes
    // the form of a row.
    QCOMPARE(model.index(1, RankingColumns::Score).data().toString(), expected);
    QCOMPARE(TournamentRankingModel::scoreText(entry(3, {}, 7, 2, 150), true),
        QStringLiteral("3.5/2/%1").arg(formatMoney(150, false)));
}

// Rows are matched by playerId. The rows that stay keep the same QStandardItem objects, Bo's row
// is removed, and only changed cells emit dataChanged. Ann's score goes 5/4 to 6/4, Cy's rank goes
// 3 to 2 and his name changes, while his score "3/1" stays. That makes three signals.
void TestTournamentRankingModel::rowsUpdatedInPlace()
{
    TournamentRankingModel model(5);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.onTournamentRankings(5,
        { entry(1, QStringLiteral("Ann"), 10, 4), entry(2, QStringLiteral("Bo"), 8, 3),
            entry(3, QStringLiteral("Cy"), 6, 1) });
    QStandardItem* annRank = model.item(0, RankingColumns::Rank);
    QStandardItem* cyName = model.item(2, RankingColumns::Name);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Bo leaves; Ann keeps rank 1 and name; Cy moves up and is renamed.
    model.onTournamentRankings(5, { entry(1, QStringLiteral("Ann"), 12, 4), entry(3, QStringLiteral("Cyd"), 6, 1) });
    QCOMPARE(rows(model), QStringList({ QStringLiteral("1 Ann 6/4"), QStringLiteral("2 Cyd 3/1") }));
    QCOMPARE(model.item(0, RankingColumns::Rank), annRank);
    QCOMPARE(model.item(1, RankingColumns::Name), cyName);
    // Ann: her score; Cy: rank and name (his score text is the same).
    QCOMPARE(changed.count(), 3);

    // entryForIndex maps an index in any column back to that row's entry, and an invalid index
    // gives no value.
    QCOMPARE(model.entryForIndex(model.index(1, RankingColumns::Score))->name, QStringLiteral("Cyd"));
    QVERIFY(!model.entryForIndex(QModelIndex()).has_value());

    // An empty list for the same tournament clears every row.
    model.onTournamentRankings(5, {});
    QCOMPARE(model.rowCount(), 0);
}

void TestTournamentRankingModel::otherTournamentIgnored()
{
    TournamentRankingModel model(5);
    // The model was built for tournament 5, so a list for 6 adds nothing.
    model.onTournamentRankings(6, { entry(1, QStringLiteral("Ann"), 10, 4) });
    QCOMPARE(model.rowCount(), 0);
}

// Each whitespace-separated word must appear, ignoring case, in some column of the row. "ann  3"
// keeps Anna with score "5/3" but drops Joanne, whose "4/2" lacks a 3. Both words have to match,
// and the double space adds no empty word. The visible rows keep the proxy's rank-then-name order.
void TestTournamentRankingModel::filterWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("visible");
    QTest::addRow("none") << QString() << QStringList({ "Anna", "Bo", "Joanne" });
    QTest::addRow("name and score digit") << QStringLiteral("ann  3") << QStringList({ "Anna" });
    QTest::addRow("case ignored") << QStringLiteral("ANN") << QStringList({ "Anna", "Joanne" });
    QTest::addRow("hidden rank column counts") << QStringLiteral("2") << QStringList({ "Bo", "Joanne" });
    QTest::addRow("nothing matches") << QStringLiteral("zed") << QStringList();
}

void TestTournamentRankingModel::filterWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, visible);
    TournamentRankingModel model(5);
    model.onTournamentRankings(5,
        { entry(1, QStringLiteral("Anna"), 10, 3), entry(2, QStringLiteral("Joanne"), 8, 2),
            entry(3, QStringLiteral("Bo"), 8, 2) });
    TournamentPlayerFilter filter;
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    filter.setSourceModel(&model);
    // The filter is applied after the source is set, so filtering must react to setFreeText on a
    // populated model.
    filter.setFreeText(text);
    QStringList names;
    for (int row = 0; row < filter.rowCount(); ++row)
        names << filter.index(row, RankingColumns::Name).data().toString();
    QCOMPARE(names, visible);
}

// The filter sorts by rank and breaks ties by name, so Abe comes before Yan at the shared rank 2.
void TestTournamentRankingModel::tiesOrderedByName()
{
    TournamentRankingModel model(5);
    TournamentPlayerFilter filter;
    filter.setSourceModel(&model);
    model.onTournamentRankings(5,
        { entry(1, QStringLiteral("Zoe"), 10, 3), entry(2, QStringLiteral("Yan"), 8, 2),
            entry(3, QStringLiteral("Abe"), 8, 2) });
    QCOMPARE(rows(filter), QStringList({ "1 Zoe 5/3", "2 Abe 4/2", "2 Yan 4/2" }));
    // A new list reorders the rows that stay.
    model.onTournamentRankings(5,
        { entry(3, QStringLiteral("Abe"), 12, 2), entry(1, QStringLiteral("Zoe"), 10, 3),
            entry(2, QStringLiteral("Yan"), 8, 2) });
    QCOMPARE(rows(filter), QStringList({ "1 Abe 6/2", "2 Zoe 5/3", "3 Yan 4/2" }));
}

MJ_TEST_MAIN(TestTournamentRankingModel)
#include "tst_tournament_ranking_model.moc"
