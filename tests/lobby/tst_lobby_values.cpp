// Money, seat and rules values of a lobby table: figures, texts in a pinned locale, the
// seat order and the seat markers, and the clamping of counts the server leaves unchecked.

#include "domain/LobbyValues.h"
#include "domain/TableInfo.h"
#include "lobby/TableCapacityPainter.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>

namespace {

// Builds a value from positional fields. Amounts are in cents, as the text rows show: a stake of
// 100 reads "$1". rake defaults to 0. The bonuses list is applied only when it has exactly four
// entries; an empty list, or one of any other size, leaves placeBonuses as ValueColumnType starts
// them, which the text rows expect to read "$0".
ValueColumnType moneyValue(
    int settlement, int ruleset, int stake, int fee, int players, QList<int> bonuses = {}, int rake = 0)
{
    ValueColumnType v;
    v.settlement = settlement;
    v.ruleset = ruleset;
    v.stake = stake;
    v.fee = fee;
    v.players = players;
    v.rakePercent = rake;
    if (bonuses.size() == 4)
        v.setPlaceBonuses(bonuses[0], bonuses[1], bonuses[2], bonuses[3]);
    return v;
}

// Sets the default locale for one test and puts the old one back.
struct PinnedLocale {
    // Members are built before the constructor body runs, so old is built first and captures the
    // default locale in force before setDefault replaces it. The destructor restores that locale
    // when the test's scope ends, so a later test never inherits en_US or de_DE.
    QLocale old;
    explicit PinnedLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~PinnedLocale() { QLocale::setDefault(old); }
};

// Pure red and pure blue, so each sampled marker pixel can be compared exactly and a free seat is
// never mistaken for a taken one.
const QColor emptyColour(255, 0, 0);
const QColor humanColour(0, 0, 255);

}

class TestLobbyValues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void figures_data();
    void figures();
    void texts_data();
    void texts();
    void money_data();
    void money();
    void percent_data();
    void percent();
    void balance_data();
    void balance();
    void compoundTexts_data();
    void compoundTexts();
    void capacityOrder_data();
    void capacityOrder();
    void capacityTextAndSize_data();
    void capacityTextAndSize();
    void capacityPaint_data();
    void capacityPaint();
    void rulesText();
    void metaTypes();

private:
    // The directory is a member, so it lives for the whole test case: the marker files written in
    // initTestCase stay on disk while capacityPaint and the size checks find them.
    QTemporaryDir m_art;
};

void TestLobbyValues::initTestCase()
{
    // Seat markers of our own, told apart by colour: a free seat red, a taken one blue.
    QVERIFY(m_art.isValid());
    // The free marker is 13 px wide and the taken one 14 px; both are 14 px high, which is the
    // height every size hint expects. The pixels capacityPaint samples, (x, top) and (x+6, top+7),
    // fall inside either size.
    QImage empty(13, 14, QImage::Format_ARGB32);
    empty.fill(emptyColour);
    QVERIFY(empty.save(m_art.filePath(QStringLiteral("cap-empty.png"))));
    QImage human(14, 14, QImage::Format_ARGB32);
    human.fill(humanColour);
    QVERIFY(human.save(m_art.filePath(QStringLiteral("cap-human.png"))));
    // After this, a path under the "resources:" prefix is looked up in the temporary directory, so
    // the painter gets these markers instead of any installed art.
    QDir::setSearchPaths(QStringLiteral("resources"), { m_art.path() });
}

void TestLobbyValues::figures_data()
{
    QTest::addColumn<ValueColumnType>("value");
    QTest::addColumn<int>("feedingPenalty");
    QTest::addColumn<int>("buyIn");
    QTest::addColumn<int>("maxLoss");
    QTest::addColumn<int>("pot");
    QTest::addColumn<int>("maxWin");
    QTest::addColumn<int>("placePenalty");
    QTest::addColumn<bool>("isFree");

    QTest::addRow("free table") << moneyValue(0, 0, 0, 0, 4) << 0 << 0 << 0 << 0 << 0 << 0 << true;
    // Stake 100, fee 10: buyIn is 110 (stake plus fee), and maxLoss is 210 (buyIn plus the feeding
    // penalty of 100). Four stakes make a pot of 400.
    QTest::addRow("feeding, 4 players") << moneyValue(1, 0, 100, 10, 4) << 100 << 110 << 210 << 400 << 400 << 0
                                        << false;
    // Three players halve the penalty to 50, so maxLoss is 100 + 50 = 150 and the pot is 3 × 100 =
    // 300.
    QTest::addRow("feeding, 3 players") << moneyValue(1, 0, 100, 0, 3) << 50 << 100 << 150 << 300 << 300 << 0 << false;
    // maxLoss is 110 minus the worst bonus, 110 − (−300) = 410. maxWin is the pot plus the best
    // bonus, 400 + 300 = 700, and placePenalty is the worst bonus's size, 300.
    QTest::addRow("place bonuses") << moneyValue(3, 0, 100, 10, 4, { 300, 100, -100, -300 }) << 0 << 110 << 410 << 400
                                   << 700 << 300 << false;
    // With ruleset 5 the chart caps the win below the 400 of four stakes: 250 for four players,
    // 200 for two. The row after it, with ruleset 0, keeps the full pot.
    QTest::addRow("hong kong chart, 4 players")
        << moneyValue(4, 5, 100, 0, 4) << 0 << 100 << 100 << 250 << 250 << 0 << false;
    QTest::addRow("hong kong chart, 2 players")
        << moneyValue(4, 5, 100, 0, 2) << 0 << 100 << 100 << 200 << 200 << 0 << false;
    QTest::addRow("chart without hong kong")
        << moneyValue(4, 0, 100, 0, 4) << 0 << 100 << 100 << 400 << 400 << 0 << false;
    // Four stakes of 1000 make 4000; a 5% rake of 200 leaves a pot of 3800. The fee of 50 shows up
    // only in buyIn, 1050.
    QTest::addRow("rake") << moneyValue(2, 0, 1000, 50, 4, {}, 5) << 0 << 1050 << 1050 << 3800 << 3800 << 0 << false;
    // Without settlement the win is still the players' stakes; nothing is at risk.
    QTest::addRow("no settlement, stake") << moneyValue(0, 0, 100, 10, 4) << 0 << 0 << 0 << 0 << 400 << 0 << true;
    // An unknown settlement code is expected to act as no settlement: free, nothing at risk, and
    // only maxWin keeps the four stakes of 100.
    QTest::addRow("unknown settlement 6") << moneyValue(6, 0, 100, 10, 4) << 0 << 0 << 0 << 0 << 400 << 0 << true;
    // Counts outside 0-4 are clamped before any figure is made.
    QTest::addRow("feeding, 1 player: no negative penalty")
        << moneyValue(1, 0, 100, 10, 1) << 0 << 110 << 110 << 100 << 100 << 0 << false;
    QTest::addRow("feeding, 0 players") << moneyValue(1, 0, 100, 0, 0) << 0 << 100 << 100 << 0 << 0 << 0 << false;
    // Clamped to 4, this row gives the same figures as four players: penalty 100, pot 400.
    QTest::addRow("32767 players count as 4")
        << moneyValue(1, 0, 100, 0, 32767) << 100 << 100 << 200 << 400 << 400 << 0 << false;
    // Clamped to 0, nobody stakes, so pot and maxWin are both 0, while buyIn still shows the stake
    // of 100.
    QTest::addRow("negative players count as 0")
        << moneyValue(2, 0, 100, 0, -3) << 0 << 100 << 100 << 0 << 0 << 0 << false;
}

void TestLobbyValues::figures()
{
    QFETCH(ValueColumnType, value);
    QFETCH(int, feedingPenalty);
    QFETCH(int, buyIn);
    QFETCH(int, maxLoss);
    QFETCH(int, pot);
    QFETCH(int, maxWin);
    QFETCH(int, placePenalty);
    QFETCH(bool, isFree);
    QCOMPARE(value.feedingPenalty(), feedingPenalty);
    QCOMPARE(value.buyIn(), buyIn);
    QCOMPARE(value.maxLoss(), maxLoss);
    QCOMPARE(value.pot(), pot);
    QCOMPARE(value.maxWin(), maxWin);
    QCOMPARE(value.placePenalty(), placePenalty);
    QCOMPARE(value.isFree(), isFree);
    // Derived rather than taken from the table: only settlement 1 with a non-zero penalty counts,
    // so the one-player feeding row, with penalty 0, expects false.
    QCOMPARE(value.hasFeedingPenalty(), value.settlement == 1 && feedingPenalty != 0);
    // Places −1 and 4 lie just outside the four bonuses on either side; placeBonus must answer 0
    // for them rather than read outside the array.
    for (int place = -1; place <= 4; ++place) {
        const int expected = place >= 0 && place < 4 ? value.placeBonuses[std::size_t(place)] : 0;
        QCOMPARE(value.placeBonus(place), expected);
    }
}

void TestLobbyValues::texts_data()
{
    QTest::addColumn<ValueColumnType>("value");
    QTest::addColumn<QString>("stakes");
    QTest::addColumn<QString>("buyInDetail");
    QTest::addColumn<QString>("buyIn");
    QTest::addColumn<QString>("win");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("feeding");
    QTest::addColumn<QStringList>("placeBonuses");

    QTest::addRow("free table") << moneyValue(0, 0, 0, 0, 4) << "-"
                                << "-"
                                << "-"
                                << "-"
                                << ""
                                << "-" << QStringList { "1st $0", "2nd $0", "3rd $0", "4th $0" };
    // The stakes text is buyIn/maxLoss: 110 and 210 cents give "$1.10/2.10". The detail shows the
    // 200 held beyond the stake in parentheses, then the fee.
    QTest::addRow("feeding") << moneyValue(1, 0, 100, 10, 4) << "$1.10/2.10"
                             << "$1 ($2) + $0.10"
                             << "$1 + $0.10"
                             << "$4"
                             << "bet: $1 + $0.10 max win: $4"
                             << "$1" << QStringList { "1st $0", "2nd $0", "3rd $0", "4th $0" };
    // The worst bonus is −300, so maxLoss is 100 + 300 = 400 and the stakes read "$1/4". The win
    // shows the pot of $4 with maxWin, $7, in parentheses.
    QTest::addRow("place bonuses, no fee") << moneyValue(3, 0, 100, 0, 4, { 300, 100, -100, -300 }) << "$1/4"
                                           << "$1 ($4 reserved)"
                                           << "$1"
                                           << "$4 ($7)"
                                           << "bet: $1 max win: $7"
                                           << "-" << QStringList { "1st $3", "2nd $1", "3rd -$1", "4th -$3" };
    QTest::addRow("nothing beyond the stake") << moneyValue(2, 0, 100, 10, 4) << "$1.10/1.10"
                                              << "$1 + $0.10"
                                              << "$1 + $0.10"
                                              << "$4"
                                              << "bet: $1 + $0.10 max win: $4"
                                              << "-" << QStringList { "1st $0", "2nd $0", "3rd $0", "4th $0" };
    QTest::addRow("thousands") << moneyValue(2, 0, 150000, 0, 3) << "$1,500/1,500"
                               << "$1,500"
                               << "$1,500"
                               << "$4,500"
                               << "bet: $1,500 max win: $4,500"
                               << "-" << QStringList { "1st $0", "2nd $0", "3rd $0" };
    // The rake takes 5% of 4000, leaving 3800 cents, shown as "$38" in both the win and the
    // summary.
    QTest::addRow("raked pot") << moneyValue(2, 0, 1000, 0, 4, {}, 5) << "$10/10"
                               << "$10"
                               << "$10"
                               << "$38"
                               << "bet: $10 max win: $38"
                               << "-" << QStringList { "1st $0", "2nd $0", "3rd $0", "4th $0" };
    // Five or more players never read past the four bonuses.
    QTest::addRow("32767 players: four places")
        << moneyValue(3, 0, 100, 0, 32767, { 4, 3, 2, 1 }) << "$1/0.99"
        << "$1 ($0.99 reserved)"
        << "$1"
        << "$4 ($4.04)"
        << "bet: $1 max win: $4.04"
        << "-" << QStringList { "1st $0.04", "2nd $0.03", "3rd $0.02", "4th $0.01" };
    // With no players there is no pot: the win reads "-", the summary drops its "max win" part,
    // and no place texts are listed.
    QTest::addRow("no players: no places") << moneyValue(2, 0, 100, 0, 0) << "$1/1"
                                           << "$1"
                                           << "$1"
                                           << "-"
                                           << "bet: $1"
                                           << "-" << QStringList {};
}

void TestLobbyValues::texts()
{
    QFETCH(ValueColumnType, value);
    QFETCH(QString, stakes);
    QFETCH(QString, buyInDetail);
    QFETCH(QString, buyIn);
    QFETCH(QString, win);
    QFETCH(QString, summary);
    QFETCH(QString, feeding);
    QFETCH(QStringList, placeBonuses);
    // Pinned so that the "," grouping and "." decimal point in the expected strings hold on any
    // machine.
    PinnedLocale english(QStringLiteral("en_US"));
    QCOMPARE(value.stakesText(), stakes);
    QCOMPARE(value.buyInDetailText(), buyInDetail);
    QCOMPARE(value.buyInText(), buyIn);
    QCOMPARE(value.winText(), win);
    QCOMPARE(value.summaryText(), summary);
    QCOMPARE(value.feedingPenaltyText(), feeding);
    QCOMPARE(value.placeBonusTexts(), placeBonuses);
}

void TestLobbyValues::money_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<bool>("forceCents");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("amountText");

    // Whole dollars drop the cents: 1500 cents read "$15". forceCents keeps them, giving "$15.00".
    QTest::addRow("whole dollars") << "en_US" << qint64(1500) << false << "$15"
                                   << "15";
    QTest::addRow("cents") << "en_US" << qint64(1550) << false << "$15.50"
                           << "15.50";
    QTest::addRow("negative cents") << "en_US" << qint64(-5) << false << "-$0.05"
                                    << "-0.05";
    QTest::addRow("zero") << "en_US" << qint64(0) << false << "$0"
                          << "0";
    QTest::addRow("forced cents") << "en_US" << qint64(1500) << true << "$15.00"
                                  << "15.00";
    QTest::addRow("grouping") << "en_US" << qint64(123456) << false << "$1,234.56"
                              << "1,234.56";
    // 500000000000 cents does not fit 32 bits; the expected "$5,000,000,000" shows it is formatted
    // without truncation.
    QTest::addRow("beyond 32 bits") << "en_US" << qint64(500000000000) << false << "$5,000,000,000"
                                    << "5,000,000,000";
    QTest::addRow("negative thousands") << "en_US" << qint64(-150000) << false << "-$1,500"
                                        << "-1,500";
    // de_DE swaps the separators to "." for grouping and "," for decimals, but the dollar sign
    // stays in front.
    QTest::addRow("german grouping") << "de_DE" << qint64(123456) << false << "$1.234,56"
                                     << "1.234,56";
    QTest::addRow("german whole") << "de_DE" << qint64(100000000) << false << "$1.000.000"
                                  << "1.000.000";
}

void TestLobbyValues::money()
{
    QFETCH(QString, locale);
    QFETCH(qint64, amount);
    QFETCH(bool, forceCents);
    QFETCH(QString, money);
    QFETCH(QString, amountText);
    PinnedLocale pinned(locale);
    QCOMPARE(formatMoney(amount, forceCents), money);
    QCOMPARE(formatAmount(amount, forceCents), amountText);
    // winAmountText and betAmountText take an int, so they are checked only for amounts that
    // survive the round trip to int, and without forced cents. For example, 500000000000 is
    // skipped. Zero is expected as "-" there, unlike "$0" from formatMoney.
    if (!forceCents && amount == qint64(int(amount))) {
        const QString expected = amount == 0 ? QStringLiteral("-") : money;
        QCOMPARE(winAmountText(int(amount)), expected);
        QCOMPARE(betAmountText(int(amount)), expected);
    }
}

void TestLobbyValues::percent_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("text");

    // The value is a share of scale: 250000 of 1000000 is 25%. A whole percent drops its decimals,
    // while 125000 keeps two and reads "12.50%".
    QTest::addRow("quarter share") << "en_US" << qint64(250000) << 1000000 << "25%";
    QTest::addRow("eighth share") << "en_US" << qint64(125000) << 1000000 << "12.50%";
    QTest::addRow("scale 100") << "en_US" << qint64(7) << 100 << "7%";
    QTest::addRow("whole share") << "en_US" << qint64(1000000) << 1000000 << "100%";
    // Even under de_DE the percent keeps a "." and no grouping, so this text does not follow the
    // locale.
    QTest::addRow("german: no grouping, dot") << "de_DE" << qint64(125000) << 1000000 << "12.50%";
    // Below 100 the divisor would be 0.
    QTest::addRow("scale 99") << "en_US" << qint64(5) << 99 << "-";
    // A zero or negative scale falls under the same rule as 99 and gives "-".
    QTest::addRow("scale 0") << "en_US" << qint64(5) << 0 << "-";
    QTest::addRow("negative scale") << "en_US" << qint64(5) << -50 << "-";
}

void TestLobbyValues::percent()
{
    QFETCH(QString, locale);
    QFETCH(qint64, value);
    QFETCH(int, scale);
    QFETCH(QString, text);
    PinnedLocale pinned(locale);
    QCOMPARE(formatPercent(value, scale), text);
}

void TestLobbyValues::balance_data()
{
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<qint64>("reserved");
    QTest::addColumn<QString>("text");
    QTest::addRow("nothing reserved") << qint64(1000) << qint64(0) << "$10";
    // A positive reserve is appended as "(+$2.50 reserved)". A zero or negative reserve adds
    // nothing, as the next row shows.
    QTest::addRow("reserved") << qint64(1000) << qint64(250) << "$10 (+$2.50 reserved)";
    QTest::addRow("negative reserve ignored") << qint64(1000) << qint64(-5) << "$10";
    QTest::addRow("negative balance") << qint64(-150) << qint64(0) << "-$1.50";
    // 12345678901 cents is beyond 32 bits and reads "$123,456,789.01"; the reserve of 100 reads
    // "$1".
    QTest::addRow("large") << qint64(12345678901) << qint64(100) << "$123,456,789.01 (+$1 reserved)";
}

void TestLobbyValues::balance()
{
    QFETCH(qint64, balance);
    QFETCH(qint64, reserved);
    QFETCH(QString, text);
    PinnedLocale english(QStringLiteral("en_US"));
    QCOMPARE(balanceText(balance, reserved), text);
}

void TestLobbyValues::compoundTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The texts are built here, in the data function, so the locale must be pinned here;
    // compoundTexts only compares the finished strings.
    PinnedLocale english(QStringLiteral("en_US"));
    // A reserve equal to the stake is not repeated. A larger one follows in parentheses, and a
    // zero stake shows "-" before it.
    QTest::addRow("reserved equal") << reservedAmountText(100, 100) << "$1";
    QTest::addRow("reserved more") << reservedAmountText(100, 300) << "$1 ($3 reserved)";
    QTest::addRow("reserved, no stake") << reservedAmountText(0, 300) << "- ($3 reserved)";
    QTest::addRow("pair, second 0") << amountPairText(250, 0) << "$2.50";
    QTest::addRow("pair, first 0") << amountPairText(0, 10) << "$0.10";
    QTest::addRow("pair") << amountPairText(100, 10) << "$1 + $0.10";
    QTest::addRow("detail, no fee") << reserveDetailText(100, 300, 0) << "$1 ($3 reserved)";
    // When the reserve equals the stake, the parenthesised part is dropped and only "stake + fee"
    // remains.
    QTest::addRow("detail, stake is reserve") << reserveDetailText(100, 100, 10) << "$1 + $0.10";
    QTest::addRow("detail") << reserveDetailText(100, 200, 10) << "$1 ($2) + $0.10";
    QTest::addRow("pot is win") << potAndWinText(400, 400) << "$4";
    QTest::addRow("pot and win") << potAndWinText(400, 700) << "$4 ($7)";
    QTest::addRow("no pot, a win") << potAndWinText(0, 400) << "- ($4)";
    QTest::addRow("stakes, nothing") << stakesPairText(0, 0) << "-";
    // The smaller amount comes first whatever the argument order: (210, 110) reads "$1.10/2.10".
    QTest::addRow("stakes") << stakesPairText(210, 110) << "$1.10/2.10";
}

void TestLobbyValues::compoundTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestLobbyValues::capacityOrder_data()
{
    QTest::addColumn<TableCapacity>("a");
    QTest::addColumn<TableCapacity>("b");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("bFirst");
    // TableCapacity takes seats, seated and bots, as the paint rows name them. With seats and
    // seated equal, the table with one bot more sorts first.
    QTest::addRow("more bots first") << TableCapacity(4, 2, 0) << TableCapacity(4, 2, 1) << false << true;
    // The seated count is compared before the seat count: 2 seated sorts before 3 even though that
    // table has 8 seats against 4.
    QTest::addRow("seated before seats") << TableCapacity(4, 3, 0) << TableCapacity(8, 2, 0) << false << true;
    QTest::addRow("fewer seats first") << TableCapacity(3, 2, 2) << TableCapacity(4, 2, 0) << true << false;
    QTest::addRow("equal") << TableCapacity(4, 2, 1) << TableCapacity(4, 2, 1) << false << false;
}

void TestLobbyValues::capacityOrder()
{
    QFETCH(TableCapacity, a);
    QFETCH(TableCapacity, b);
    QFETCH(bool, aFirst);
    QFETCH(bool, bFirst);
    // Both directions are checked, so the order is strict: equal capacities must give false both
    // ways.
    QCOMPARE(a < b, aFirst);
    QCOMPARE(b < a, bFirst);
}

void TestLobbyValues::capacityTextAndSize_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<TableCapacity>("capacity");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    // Each marker is 14 px wide on a 15 px pitch, so four markers take 3 × 15 + 14 = 59 px and
    // three take 44. With no seats the width is 0 while the height stays 14.
    QTest::addRow("two of four") << "en_US" << TableCapacity(4, 2, 0) << "2 of 4 players seated" << QSize(59, 14);
    QTest::addRow("three seats") << "en_US" << TableCapacity(3, 0, 0) << "0 of 3 players seated" << QSize(44, 14);
    QTest::addRow("no seats") << "en_US" << TableCapacity(0, 0, 0) << "0 of 0 players seated" << QSize(0, 14);
    // Seats clamp to 4, and seated clamps to the seats, so 5 of 32767 reads "4 of 4".
    QTest::addRow("32767 seats, 5 seated clamp")
        << "en_US" << TableCapacity(32767, 5, 0) << "4 of 4 players seated" << QSize(59, 14);
    // Under de_DE a negative seated count clamps to 0, and the text is still expected in English.
    QTest::addRow("negative seated clamps")
        << "de_DE" << TableCapacity(4, -2, 0) << "0 of 4 players seated" << QSize(59, 14);
}

void TestLobbyValues::capacityTextAndSize()
{
    QFETCH(QString, locale);
    QFETCH(TableCapacity, capacity);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    PinnedLocale pinned(locale);
    QCOMPARE(capacity.text(), text);
    QCOMPARE(capacity.sizeHint(), size);
}

void TestLobbyValues::capacityPaint_data()
{
    QTest::addColumn<TableCapacity>("capacity");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("rightEnd");
    QTest::addColumn<int>("top");
    // From the right: one letter per marker, e (free) or h (bot or player).
    QTest::addColumn<QString>("markers");
    const QRect rect(0, 0, 100, 20);
    const int left = int(Qt::AlignLeft | Qt::AlignTop);
    // Taken seats fill from the right: i = 0 is the rightmost marker. Left-aligned, four markers
    // end at x 59.
    QTest::addRow("4 seats, 3 seated, 1 bot") << TableCapacity(4, 3, 1) << left << 59 << 0 << "hhhe";
    // Right and bottom alignment put the row's right end at 100 and its top at 20 − 14 = 6.
    QTest::addRow("right and bottom") << TableCapacity(4, 1, 0) << int(Qt::AlignRight | Qt::AlignBottom) << 100 << 6
                                      << "heee";
    // Three markers are 44 px wide: centred in 100 they start at 28 and end at 72, and (20 − 14) /
    // 2 gives a top of 3.
    QTest::addRow("centred") << TableCapacity(3, 3, 3) << int(Qt::AlignHCenter | Qt::AlignVCenter) << 72 << 3 << "hhh";
    QTest::addRow("32767 seats paint four") << TableCapacity(32767, 2, 0) << left << 59 << 0 << "hhee";
    // Nine seated on two seats paint just two taken markers, ending at 15 + 14 = 29.
    QTest::addRow("seated beyond seats") << TableCapacity(2, 9, 0) << left << 29 << 0 << "hh";
}

void TestLobbyValues::capacityPaint()
{
    QFETCH(TableCapacity, capacity);
    QFETCH(int, alignment);
    QFETCH(int, rightEnd);
    QFETCH(int, top);
    QFETCH(QString, markers);
    // Filled transparent, so any pixel the painter leaves untouched reads alpha 0 in the checks
    // below.
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter is scoped so it finishes before the pixels are read.
        QPainter painter(&image);
        paintTableCapacity(&painter, capacity, QRect(0, 0, 100, 20), QPalette(), Qt::Alignment(alignment));
    }
    for (int i = 0; i < markers.size(); ++i) {
        // x is the left edge of marker i, counting leftward from rightEnd on the 15 px pitch.
        const int x = rightEnd - 14 - 15 * i;
        const QColor expected = markers.at(i) == QLatin1Char('e') ? emptyColour : humanColour;
        // Samples the marker's centre (x + 6, top + 7) and its top-left corner (x, top).
        QCOMPARE(image.pixelColor(x + 6, top + 7), expected);
        QCOMPARE(image.pixelColor(x, top), expected);
    }
    // Nothing left of the last marker and nothing above the row.
    const int leftmost = rightEnd - 14 - 15 * (int(markers.size()) - 1);
    for (int x = 0; x < leftmost; ++x)
        QCOMPARE(image.pixelColor(x, top + 7).alpha(), 0);
    // A row above the markers exists only when top > 0. The check samples the middle column of the
    // rightmost marker there.
    if (top > 0)
        QCOMPARE(image.pixelColor(rightEnd - 7, top - 1).alpha(), 0);
}

void TestLobbyValues::rulesText()
{
    // For ruleset 5 the column text matches TableInfo's three-argument text and contains the
    // ruleset's name. For ruleset 2 it is the name alone.
    QCOMPARE((RulesColumnType { 5, 3, 8 }).text(), TableInfo::rulesetText(5, 3, 8));
    QVERIFY((RulesColumnType { 5, 3, 8 }).text().contains(TableInfo::rulesetName(5)));
    QCOMPARE((RulesColumnType { 2, 3, 8 }).text(), TableInfo::rulesetName(2));
}

void TestLobbyValues::metaTypes()
{
    // Registration comes first, so fromName can find each type by its string name.
    registerLobbyValueTypes();
    QCOMPARE(QMetaType::fromName("ValueColumnType"), QMetaType::fromType<ValueColumnType>());
    QCOMPARE(QMetaType::fromName("TableCapacity"), QMetaType::fromType<TableCapacity>());
    QCOMPARE(QMetaType::fromName("RulesColumnType"), QMetaType::fromType<RulesColumnType>());
    const ValueColumnType value = moneyValue(3, 0, 100, 10, 4, { 300, 100, -100, -300 });
    // A round trip through QVariant keeps the value equal, place bonuses included.
    QCOMPARE(QVariant::fromValue(value).value<ValueColumnType>(), value);
    QCOMPARE(QVariant::fromValue(TableCapacity(4, 3, 1)).value<TableCapacity>(), TableCapacity(4, 3, 1));
}

MJ_TEST_MAIN(TestLobbyValues)
#include "tst_lobby_values.moc"
