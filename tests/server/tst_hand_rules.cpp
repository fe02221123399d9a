// Complete hands, waits, dora and the bot tables' settlements.
#include "EngineTiles.h"
#include "fakeserver/engine/Scoring.h"
#include "fakeserver/engine/TableEngine.h"
#include "support/TestEnv.h"

#include <QTest>

#include <numeric>

// Table-driven QtTest checks of the mahjong engine's hand rules. They cover whether a sorted tile
// list is a complete hand with riichi forms off and on, which tiles finish a hand one short, the
// wall's makeup per ruleset, dora from an indicator, and the payments for wins and exhausted
// draws. Each `_data` slot fills rows that its paired slot reads with QFETCH, parses through
// enginetest::tiles, sorts, and compares against mjengine results. Two last slots build WinInfo
// records by hand and check the doubles, points and score that valueHand reports. Registering
// Ruleset as a metatype lets it sit in QTest data columns.
Q_DECLARE_METATYPE(Ruleset)

using enginetest::tiles;

// QtTest runs the private slots in declaration order, and each `foo_data` slot supplies the rows
// its `foo` slot runs once per row.
class TestHandRules : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a hand in text form with the expected result of isCompleteHand with riichi
    // forms off (classic) and on (riichi). The short rows expect 8 or 2 tiles to count as complete
    // when they split into sets and one pair, while 13 tiles never do.
    void completeHand_data()
    {
        QTest::addColumn<QString>("hand");
        QTest::addColumn<bool>("classic");
        QTest::addColumn<bool>("riichi");
        QTest::addRow("four sets and a pair") << "123b 456c 789d EEE RR" << true << true;
        QTest::addRow("pongs only") << "111b 999c GGG NNN 55d" << true << true;
        // 112233b has to be split into two 123b runs, not three pairs, for the hand to close with
        // 55d as its pair.
        QTest::addRow("overlapping chows") << "112233b 456c 789d 55d" << true << true;
        // The fourteen tiles 1,1,1,2,3,4,5,5,6,7,8,9,9,9 of one suit split as 111 234 55 678 999,
        // so the pair sits between the runs.
        QTest::addRow("pair inside runs") << "1112345678999b 5b" << true << true;
        QTest::addRow("after two melds") << "123b 456c 99d" << true << true;
        QTest::addRow("a pair alone") << "RR" << true << true;
        // Seven distinct pairs are a riichi-only form, so the same tiles fail when riichi forms
        // are off.
        QTest::addRow("seven pairs") << "11b 33b 55c 77c 99d EE HH" << false << true;
        // Repeating 11b gives four copies of one tile, and that does not count as two of the seven
        // pairs.
        QTest::addRow("seven pairs need seven kinds") << "11b 11b 55c 77c 99d EE HH" << false << false;
        QTest::addRow("thirteen orphans") << "19b 19c 19d ESWN GRH 1b" << false << true;
        // Dropping H for an extra 9b leaves two pairs among the orphans, which no form accepts.
        QTest::addRow("orphans with two pairs") << "19b 19c 19d ESWN GR 1b 9b" << false << false;
        QTest::addRow("no run across suits") << "89b 1c 456c 789d EEE RR" << false << false;
        // Honours never form runs, so ESW cannot serve as a set.
        QTest::addRow("no run of honours") << "ESW 456c 789d 111b RR" << false << false;
        QTest::addRow("no pair") << "123b 456c 789d EEE RG" << false << false;
        QTest::addRow("thirteen tiles") << "123b 456c 789d EEE R" << false << false;
        // Three bonus tiles are not accepted as a set, so the hand has no fourth set.
        QTest::addRow("a bonus tile") << "123b 456c 789d EE F1 F1 F1" << false << false;
        // Six pairs plus two different singles still make fourteen tiles, which shows the check
        // counts pairs and not just tiles.
        QTest::addRow("one short of seven pairs") << "11b 33b 55c 77c 99d EE H R" << false << false;
    }

    // The hand is sorted before the engine sees it, as in every test here. The second argument
    // turns the riichi-only forms on.
    void completeHand()
    {
        QFETCH(QString, hand);
        QFETCH(bool, classic);
        QFETCH(bool, riichi);
        tile_vector t = tiles(hand);
        std::sort(t.begin(), t.end());
        QCOMPARE(mjengine::isCompleteHand(t, false), classic);
        QCOMPARE(mjengine::isCompleteHand(t, true), riichi);
    }

    // Each row gives a hand one tile short, whether riichi forms count, and the expected waiting
    // tiles as text. An empty waits string means the hand is not ready.
    void waits_data()
    {
        QTest::addColumn<QString>("hand");
        QTest::addColumn<bool>("riichiForms");
        QTest::addColumn<QString>("waits");
        QTest::addRow("two-sided") << "123b 456c 789d EE 45d" << false << "36d";
        QTest::addRow("closed") << "123b 456c 789d EE 46d" << false << "5d";
        QTest::addRow("single") << "123b 456c 789d EEE R" << false << "R";
        QTest::addRow("pair or pair") << "123b 456c 789d EE RR" << false << "E R";
        // Nine gates in one suit is finished by any of its nine numbers, so all nine appear as
        // waits.
        QTest::addRow("nine gates") << "1112345678999b" << false << "123456789b";
        QTest::addRow("seven pairs single") << "11b 33b 55c 77c 99d EE H" << true << "H";
        // The same six-pairs-and-a-single hand has no wait once the seven-pairs form is off.
        QTest::addRow("seven pairs not in classic") << "11b 33b 55c 77c 99d EE H" << false << "";
        // With all thirteen terminals and honours held once, each of the thirteen is a wait.
        QTest::addRow("thirteen-sided") << "19b 19c 19d ESWN GRH" << true << "19b 19c 19d ESWN GRH";
        QTest::addRow("not ready") << "159b 159c 159d ESWN" << false << "";
        // 1111b would need a fifth 1b to be finished, so a tile whose four copies are all in the
        // hand gives no wait.
        QTest::addRow("fourth copy held") << "1111b 456c 789d EEE" << false << "";
    }

    // Only the expected list is sorted here, so the comparison passes only if waitingTiles returns
    // its tiles in sorted order without repeats.
    void waits()
    {
        QFETCH(QString, hand);
        QFETCH(bool, riichiForms);
        QFETCH(QString, waits);
        tile_vector t = tiles(hand);
        std::sort(t.begin(), t.end());
        tile_vector expected = tiles(waits);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(enginetest::text(mjengine::waitingTiles(t, riichiForms)), enginetest::text(expected));
    }

    // size is the full tile count of the ruleset's set, bonus is how many of those are bonus
    // tiles, and seats is the table size.
    void wallTiles_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bonus");
        QTest::addColumn<int>("seats");
        QTest::addRow("classic") << Ruleset::Classic << 144 << 8 << 4;
        QTest::addRow("international") << Ruleset::International << 144 << 8 << 4;
        QTest::addRow("ema riichi") << Ruleset::EmaRiichi << 136 << 0 << 4;
        QTest::addRow("japanese riichi") << Ruleset::JapaneseRiichi << 136 << 0 << 4;
        QTest::addRow("kansai riichi") << Ruleset::KansaiRiichi << 108 << 0 << 3;
        QTest::addRow("hong kong") << Ruleset::HongKong << 144 << 8 << 4;
    }

    // The checks go beyond the totals. Each non-bonus tile kind must appear exactly four times and
    // each bonus tile once, so a set with the right size but wrong copies still fails.
    void wallTiles()
    {
        QFETCH(Ruleset, ruleset);
        QFETCH(int, size);
        QFETCH(int, bonus);
        QFETCH(int, seats);
        const tile_vector all = mjengine::wallTilesOf(ruleset);
        QCOMPARE(int(all.size()), size);
        QCOMPARE(int(std::count_if(all.begin(), all.end(), mjengine::isBonusTile)), bonus);
        QCOMPARE(mjengine::seatCountOf(ruleset), seats);
        // The ruleset's walls hold exactly these tiles.
        const RulesetInfo& info = rulesetInfo(ruleset);
        // The live wall and dead wall from rulesetInfo must together hold every tile the engine
        // builds.
        QCOMPARE(info.liveWallSize() + info.deadWallSize(), size);
        for (tile t : all)
            QVERIFY(std::count(all.begin(), all.end(), t) == (mjengine::isBonusTile(t) ? 1 : 4));
        // The three-seat set drops 2c through 8c: 136 − 7 × 4 = 108, which matches that row's
        // size. The failure message prints the code of the tile found.
        if (ruleset == Ruleset::KansaiRiichi) {
            for (tile t : tiles("2345678c"))
                QVERIFY2(std::count(all.begin(), all.end(), t) == 0, qPrintable(QString::number(t.code)));
        }
    }

    // Each row gives an indicator and the dora it points to. Numbers and honours wrap around at
    // the end of their group.
    void dora_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        QTest::addColumn<QString>("indicator");
        QTest::addColumn<QString>("dora");
        QTest::addRow("next number") << Ruleset::JapaneseRiichi << "4b"
                                     << "5b";
        QTest::addRow("nine wraps to one") << Ruleset::JapaneseRiichi << "9d"
                                           << "1d";
        QTest::addRow("north wraps to east") << Ruleset::JapaneseRiichi << "N"
                                             << "E";
        QTest::addRow("white wraps to green") << Ruleset::EmaRiichi << "H"
                                              << "G";
        // With 2c through 8c removed, the tile after 1c is 9c, and 9c wraps back to 1c.
        QTest::addRow("three seats: one to nine") << Ruleset::KansaiRiichi << "1c"
                                                  << "9c";
        QTest::addRow("three seats: nine to one") << Ruleset::KansaiRiichi << "9c"
                                                  << "1c";
    }

    // Each text column holds one tile, so `front()` takes it, and the codes are compared as ints.
    void dora()
    {
        QFETCH(Ruleset, ruleset);
        QFETCH(QString, indicator);
        QFETCH(QString, dora);
        QCOMPARE(
            int(mjengine::doraFromIndicator(tiles(indicator).front(), ruleset).code), int(tiles(dora).front().code));
    }

    // Each row settles a base value of 2000. A discarder of −1 marks a self-drawn win, and
    // winnerGain is what the winner's seat must receive. For example, the riichi dealer row
    // expects 3000, half as much again as the non-dealer's 2000.
    void winSettlementSumsToZero_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        QTest::addColumn<int>("winner");
        QTest::addColumn<int>("discarder");
        QTest::addColumn<int>("dealer");
        QTest::addColumn<int>("winnerGain");
        QTest::addRow("riichi ron") << Ruleset::JapaneseRiichi << 1 << 2 << 0 << 2000;
        QTest::addRow("riichi dealer ron") << Ruleset::JapaneseRiichi << 0 << 2 << 0 << 3000;
        QTest::addRow("riichi self-drawn") << Ruleset::EmaRiichi << 1 << -1 << 0 << 2100;
        QTest::addRow("three seats self-drawn") << Ruleset::KansaiRiichi << 2 << -1 << 0 << 2000;
        QTest::addRow("classic on a discard") << Ruleset::Classic << 1 << 3 << 0 << 8000;
        QTest::addRow("classic dealer wins") << Ruleset::Classic << 0 << -1 << 0 << 12000;
        QTest::addRow("international discard") << Ruleset::International << 2 << 1 << 0 << 2024;
        // The self-drawn gain is 4000 above the discard row's 2024, as two more seats pay in.
        QTest::addRow("international self-drawn") << Ruleset::International << 2 << -1 << 0 << 6024;
        QTest::addRow("hong kong discard") << Ruleset::HongKong << 3 << 0 << 1 << 8000;
    }

    // Beyond the winner's gain, the test checks rules for every row. The payments sum to zero, no
    // loser ends positive, and in riichi a discarder pays the whole gain alone.
    void winSettlementSumsToZero()
    {
        QFETCH(Ruleset, ruleset);
        QFETCH(int, winner);
        QFETCH(int, discarder);
        QFETCH(int, dealer);
        QFETCH(int, winnerGain);
        const int seats = mjengine::seatCountOf(ruleset);
        // The seat count comes from the ruleset, so three-seat rows get a three-entry result.
        const std::vector<std::int32_t> pay = mjengine::winSettlement(ruleset, 2000, winner, discarder, dealer, seats);
        QCOMPARE(int(pay.size()), seats);
        QCOMPARE(std::accumulate(pay.begin(), pay.end(), 0), 0);
        QCOMPARE(pay[std::size_t(winner)], winnerGain);
        for (int s = 0; s < seats; ++s) {
            if (s != winner)
                QVERIFY2(pay[std::size_t(s)] <= 0, qPrintable(QString::number(s)));
        }
        if (discarder >= 0 && rulesetInfo(ruleset).isRiichi()) {
            // On a discard only the discarder pays.
            QCOMPARE(pay[std::size_t(discarder)], -winnerGain);
        }
    }

    // ready flags each seat that is ready at the draw, and expected is each seat's payment. In
    // riichi the flags move a pot between the two groups: one ready seat takes 1000 from each of
    // three, and three ready seats take 3000 from the one that is not.
    void exhaustedSettlement_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        QTest::addColumn<QList<bool>>("ready");
        QTest::addColumn<QList<int>>("expected");
        QTest::addRow("one ready of four") << Ruleset::JapaneseRiichi << QList<bool> { true, false, false, false }
                                           << QList<int> { 3000, -1000, -1000, -1000 };
        QTest::addRow("two ready of four") << Ruleset::EmaRiichi << QList<bool> { false, true, true, false }
                                           << QList<int> { -1500, 1500, 1500, -1500 };
        QTest::addRow("three ready of four") << Ruleset::JapaneseRiichi << QList<bool> { true, true, false, true }
                                             << QList<int> { 1000, 1000, -3000, 1000 };
        QTest::addRow("all ready") << Ruleset::JapaneseRiichi << QList<bool> { true, true, true, true }
                                   << QList<int> { 0, 0, 0, 0 };
        // With three seats the single ready seat gains 2000, one 1000 from each of the other two.
        QTest::addRow("one ready of three")
            << Ruleset::KansaiRiichi << QList<bool> { false, true, false } << QList<int> { -1000, 2000, -1000 };
        QTest::addRow("classic pays nothing")
            << Ruleset::Classic << QList<bool> { true, false, false, false } << QList<int> { 0, 0, 0, 0 };
    }

    // The QList<bool> from the data table is copied into the std::vector<bool> the engine takes,
    // and the result is turned back into a QList<int> so it can be compared with the row.
    void exhaustedSettlement()
    {
        QFETCH(Ruleset, ruleset);
        QFETCH(QList<bool>, ready);
        QFETCH(QList<int>, expected);
        const std::vector<std::int32_t> pay
            = mjengine::exhaustedSettlement(ruleset, std::vector<bool>(ready.begin(), ready.end()));
        QCOMPARE(QList<int>(pay.begin(), pay.end()), expected);
    }

    void riichiHandValue()
    {
        // Riichi, closed self-drawn, all simples and two dora (indicator 4b, the pair of 5b).
        mjengine::WinInfo win;
        win.ruleset = Ruleset::JapaneseRiichi;
        // The concealed tiles include the winning 6d in 666d, so this hand is the full fourteen.
        win.concealed = tiles("234b 567c 345d 666d 5b 5b");
        std::sort(win.concealed.begin(), win.concealed.end());
        win.winningTile = tiles("6d").front();
        win.selfDrawn = true;
        win.riichi = true;
        win.doraIndicators = tiles("4b");
        // The ura indicator N points to E, which the hand does not hold, so it adds no double.
        win.uraDoraIndicators = tiles("N");
        const mjengine::HandValue v = mjengine::valueHand(win);
        QCOMPARE(v.doublesTotal, 1 + 1 + 1 + 2);
        QCOMPARE(v.handScore, 8000);
        // Without a pattern the hand still counts one.
        win.riichi = false;
        win.selfDrawn = false;
        // 1b, 9d and the EE pair break all simples, and with riichi and self-draw off no listed
        // pattern is left.
        win.concealed = tiles("123b 567c 345d 999d EE");
        win.doraIndicators = tiles("S");
        QCOMPARE(mjengine::valueHand(win).doublesTotal, 1);
        QCOMPARE(mjengine::valueHand(win).handScore, 1000);
    }

    // The meld is an exposed pong of G. The concealed tiles hold the 3c winning tile and the RR
    // dragon pair.
    void classicHandValue()
    {
        // 20 going out + exposed pong of honours 4 + concealed pong of simples 4 + dragon pair 2
        // = 30 points, and 4 for the bonus tile; the dragon pong doubles once: 68.
        mjengine::WinInfo win;
        win.ruleset = Ruleset::Classic;
        win.concealed = tiles("555b 123c 456d RR");
        std::sort(win.concealed.begin(), win.concealed.end());
        win.melds = { meld_tuple { PONG, 0, tiles("G").front(), 1, 0 } };
        win.winningTile = tiles("3c").front();
        win.bonusTiles = tiles("F2");
        win.seatWind = SOUTH;
        const mjengine::HandValue v = mjengine::valueHand(win);
        // pointsTotal leaves out the bonus tile's 4, which reaches only handScore: (30 + 4) × 2 =
        // 68.
        QCOMPARE(v.pointsTotal, 30);
        QCOMPARE(v.doublesTotal, 1);
        QCOMPARE(v.handScore, 68);
    }
};

MJ_TEST_MAIN(TestHandRules)
#include "tst_hand_rules.moc"
