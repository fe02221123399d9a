/*
 * Checks TournamentPrizeStructureModel. shareAmount turns a share in millionths into part of a
 * pot, and the rows come from a prize structure plus a tournament's pot. The position range is
 * stored under a user role, and structureFor picks a structure by registered count. Row tables are
 * compared through the "|"-joined cell texts of each row.
 */
#include "domain/LobbyValues.h"
#include "support/TestEnv.h"
#include "tournaments/TournamentPrizeStructureModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// Tournament 9 with only bet, registered count and extra payout set, and no fee. The expected
// amounts fit a pot of bet times registered plus additionalPayout: pot(1000, 10) gives 50%, 30%
// and 20% as 5000, 3000 and 2000.
TournamentInfo pot(int bet, int registered, int additionalPayout = 0)
{
    TournamentInfo info;
    info.id = 9;
    info.cost = TournamentCost { bet, 0 };
    info.registered = registered;
    info.additionalPayout = additionalPayout;
    return info;
}

// Cells of each row joined by "|".
QStringList cellTexts(const QStandardItemModel& model)
{
    QStringList out;
    // Absent items are skipped, not written as empty. A row with fewer items therefore has fewer
    // "|" separators, as the two-cell and one-cell rows expect.
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            if (const QStandardItem* item = model.item(row, column))
                cells << item->text();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString amount(qint64 cents)
{
    return QStringLiteral("(%1)").arg(formatMoney(cents, true));
}

}

using Structure = prize_structure_t;
Q_DECLARE_METATYPE(prize_structure_t)
Q_DECLARE_METATYPE(TournamentInfo)
Q_DECLARE_METATYPE(tournament_prize_configuration_t)

class TestTournamentPrizeModel : public QObject {
    Q_OBJECT
private slots:
    void shareAmount_data();
    void shareAmount();
    void rows_data();
    void rows();
    void positionValue();
    void structureFor_data();
    void structureFor();
};

// 1,000,000 is the whole pot and results truncate toward zero: 333333 of 1000 gives 333.333, kept
// as 333. For 9,000,000,000,003 the product with 333333 is about 3×10^18, still inside qint64.
// Dividing by 10^6 gives 2,999,997,000,000.999999, kept as 2,999,997,000,000.
void TestTournamentPrizeModel::shareAmount_data()
{
    QTest::addColumn<qint32>("share");
    QTest::addColumn<qint64>("pot");
    QTest::addColumn<qint64>("expected");
    QTest::addRow("29 percent of 100") << 290000 << 100LL << 29LL;
    QTest::addRow("third of 1000 truncated") << 333333 << 1000LL << 333LL;
    QTest::addRow("whole pot") << 1000000 << 123456LL << 123456LL;
    QTest::addRow("half of 10000") << 500000 << 10000LL << 5000LL;
    QTest::addRow("pot beyond 32 bits") << 500000 << 6'000'000'000LL << 3'000'000'000LL;
    QTest::addRow("large pot, odd share") << 333333 << 9'000'000'000'003LL << 2'999'997'000'000LL;
    QTest::addRow("zero pot") << 500000 << 0LL << 0LL;
}

void TestTournamentPrizeModel::shareAmount()
{
    QFETCH(qint32, share);
    QFETCH(qint64, pot);
    QFETCH(qint64, expected);
    QCOMPARE(TournamentPrizeStructureModel::shareAmount(share, pot), expected);
}

void TestTournamentPrizeModel::rows_data()
{
    QTest::addColumn<prize_structure_t>("structure");
    QTest::addColumn<TournamentInfo>("tournament");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("allPotShares");
    const QString p50 = formatPercent(500000, 1000000);
    const QString p30 = formatPercent(300000, 1000000);
    const QString p20 = formatPercent(200000, 1000000);
    const Structure three { { { 1, 1 }, pot_share_t { 500000 } }, { { 2, 2 }, pot_share_t { 300000 } },
        { { 3, 3 }, pot_share_t { 200000 } } };
    QTest::addRow("three places, pot 100.00")
        << three << pot(1000, 10)
        << QStringList(
               { "#1|" + p50 + "|" + amount(5000), "#2|" + p30 + "|" + amount(3000), "#3|" + p20 + "|" + amount(2000) })
        << true;
    // With a zero pot the amount column is left out and each row keeps only position and percent.
    QTest::addRow("no pot, two cells") << three << pot(0, 10) << QStringList({ "#1|" + p50, "#2|" + p30, "#3|" + p20 })
                                       << true;
    QTest::addRow("additional payout only")
        << Structure { { { 4, 10 }, pot_share_t { 290000 } } } << pot(0, 10, 100)
        << QStringList({ "#4 - #10|" + formatPercent(290000, 1000000) + "|" + amount(29) }) << true;
    // A row with no pot_share shows only its position range, and this case's allPotShares is
    // false.
    QTest::addRow("empty value, one cell")
        << Structure { { { 1, 1 }, pot_share_t { 1000000 } }, { { 2, 3 }, std::nullopt } } << pot(100, 2)
        << QStringList({ "#1|" + formatPercent(1000000, 1000000) + "|" + amount(200), "#2 - #3" }) << false;
    QTest::addRow("empty structure") << Structure {} << pot(100, 2) << QStringList() << false;
}

void TestTournamentPrizeModel::rows()
{
    QFETCH(prize_structure_t, structure);
    QFETCH(TournamentInfo, tournament);
    QFETCH(QStringList, expected);
    QFETCH(bool, allPotShares);
    TournamentPrizeStructureModel model;
    // QAbstractItemModelTester checks the model's invariants on every change and reports breaches
    // as test failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A previous structure leaves nothing behind.
    model.onTournamentPrizeStructure({ { { 1, 20 }, pot_share_t { 1 } } }, pot(1, 1));
    model.onTournamentPrizeStructure(structure, tournament);
    QCOMPARE(cellTexts(model), expected);
    // In these cases allPotShares is true when there is at least one row and every row has a
    // pot_share. It is false for the empty structure and for the row without a share.
    QCOMPARE(model.allPotShares(), allPotShares);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            if (const QStandardItem* item = model.item(row, column)) {
                QVERIFY(!item->isEditable());
                QCOMPARE(Qt::Alignment(item->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            }
        }
    }
}

// The Positions cell keeps the range itself as a registered position_range_t under Qt::UserRole +
// 100. Code can read {4, 10} from it without parsing "#4 - #10".
void TestTournamentPrizeModel::positionValue()
{
    TournamentPrizeStructureModel model;
    model.onTournamentPrizeStructure({ { { 4, 10 }, pot_share_t { 1 } } }, pot(0, 0));
    const QVariant value = model.index(0, PrizeColumns::Positions).data(Qt::UserRole + 100);
    QCOMPARE(QByteArray(value.metaType().name()), QByteArray("position_range_t"));
    QCOMPARE(value.value<position_range_t>(), (position_range_t { 4, 10 }));
}

// A configuration maps ranges of registered counts to structures. Bounds are inclusive: 10 falls
// in 2..10 and 11 in 11..50. Counts outside every range fall back to the first structure. Overlaps
// go to the first matching entry, and the inverted range 20..5 never matches. So 10 falls back to
// the first and 30 reaches the third.
void TestTournamentPrizeModel::structureFor_data()
{
    QTest::addColumn<tournament_prize_configuration_t>("configuration");
    QTest::addColumn<int>("registered");
    QTest::addColumn<qint32>("firstShare"); // of the chosen structure; -1 for none
    // Each structure has a single first place whose share value serves as its tag, so firstShare
    // tells which one was chosen.
    const auto structure = [](qint32 share) { return Structure { { { 1, 1 }, pot_share_t { share } } }; };
    const tournament_prize_configuration_t plain { { { 2, 10 }, structure(1) }, { { 11, 50 }, structure(2) } };
    QTest::addRow("empty") << tournament_prize_configuration_t {} << 5 << -1;
    QTest::addRow("first range") << plain << 10 << 1;
    QTest::addRow("second range") << plain << 11 << 2;
    QTest::addRow("below all gives first") << plain << 1 << 1;
    QTest::addRow("above all gives first") << plain << 51 << 1;
    const tournament_prize_configuration_t overlapping { { { 2, 20 }, structure(1) }, { { 10, 30 }, structure(2) } };
    QTest::addRow("overlap, first match wins") << overlapping << 15 << 1;
    QTest::addRow("overlap, only second") << overlapping << 25 << 2;
    const tournament_prize_configuration_t inverted { { { 1, 4 }, structure(1) }, { { 20, 5 }, structure(2) },
        { { 21, 40 }, structure(3) } };
    QTest::addRow("inverted range skipped") << inverted << 10 << 1;
    QTest::addRow("after inverted range") << inverted << 30 << 3;
}

void TestTournamentPrizeModel::structureFor()
{
    QFETCH(tournament_prize_configuration_t, configuration);
    QFETCH(int, registered);
    QFETCH(qint32, firstShare);
    const prize_structure_t* chosen = TournamentPrizeStructureModel::structureFor(configuration, registered);
    if (firstShare < 0) {
        QVERIFY(!chosen);
        return;
    }
    QVERIFY(chosen);
    // The share of the chosen structure's first entry identifies which configuration entry
    // structureFor returned.
    QCOMPARE(chosen->begin()->second->share, firstShare);
}

MJ_TEST_MAIN(TestTournamentPrizeModel)
#include "tst_tournament_prize_model.moc"
