// What a seat at a money table can cost: the buy-in shown in invitations and the most a
// player can lose, which decides whether a table counts as free.

#include "domain/LobbyValues.h"
#include "support/TestEnv.h"

#include <QTest>

class TestTableMoney : public QObject {
    Q_OBJECT

private slots:
    void costs_data();
    void costs();
};

void TestTableMoney::costs_data()
{
    QTest::addColumn<int>("stakeType");
    QTest::addColumn<int>("stake");
    QTest::addColumn<int>("reserved");
    QTest::addColumn<int>("players");
    QTest::addColumn<QList<int>>("bonuses");
    QTest::addColumn<int>("maxLoss");
    QTest::addColumn<int>("buyIn");
    QTest::addColumn<bool>("free");

    const QList<int> noBonus { 0, 0, 0, 0 };
    QTest::addRow("no money rules") << 0 << 1000 << 500 << 4 << noBonus << 0 << 0 << true;
    QTest::addRow("type outside the money rules") << 6 << 1000 << 500 << 4 << noBonus << 0 << 0 << true;
    // Half a stake for every player beyond the second.
    QTest::addRow("shared losses, four players") << 1 << 1000 << 500 << 4 << noBonus << 2500 << 1500 << false;
    QTest::addRow("shared losses, two players") << 1 << 1000 << 0 << 2 << noBonus << 1000 << 1000 << false;
    QTest::addRow("stake and fee") << 2 << 1000 << 500 << 4 << noBonus << 1500 << 1500 << false;
    QTest::addRow("fee only") << 4 << 0 << 250 << 4 << noBonus << 250 << 250 << false;
    QTest::addRow("hong kong stake") << 5 << 800 << 0 << 4 << noBonus << 800 << 800 << false;
    QTest::addRow("nothing at stake") << 2 << 0 << 0 << 4 << noBonus << 0 << 0 << true;
    // The first place's bonus never lowers a loss; the smallest of the others does.
    QTest::addRow("place bonuses") << 3 << 1000 << 200 << 4 << QList<int> { 5000, 700, 300, 400 } << 900 << 1200
                                   << false;
    QTest::addRow("bonuses cover the stake")
        << 3 << 1000 << 0 << 4 << QList<int> { 0, 1000, 1000, 1000 } << 0 << 1000 << true;
}

void TestTableMoney::costs()
{
    QFETCH(int, stakeType);
    QFETCH(int, stake);
    QFETCH(int, reserved);
    QFETCH(int, players);
    QFETCH(QList<int>, bonuses);
    QFETCH(int, maxLoss);
    QFETCH(int, buyIn);
    QFETCH(bool, free);

    ValueColumnType value;
    value.settlement = stakeType;
    value.stake = stake;
    value.fee = reserved;
    value.players = players;
    value.setPlaceBonuses({ bonuses[0], bonuses[1], bonuses[2], bonuses[3] });
    QCOMPARE(value.maxLoss(), maxLoss);
    QCOMPARE(value.buyIn(), buyIn);
    QCOMPARE(value.isFree(), free);
}

MJ_TEST_MAIN_CORE(TestTableMoney)
#include "tst_table_money.moc"
