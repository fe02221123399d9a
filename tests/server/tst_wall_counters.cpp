// The Ruleset enum and the wall counters after tiles are taken.
#include "domain/RulesetInfo.h"
#include "support/TestEnv.h"

#include <QTest>

#include <limits>

// Registers Ruleset with Qt's meta-type system; QTest::addColumn<Ruleset> and QFETCH(Ruleset, ...)
// need this to keep the enum in data rows.
Q_DECLARE_METATYPE(Ruleset)

class TestWallCounters : public QObject {
    Q_OBJECT

private slots:
    // Checks the int mapping in both directions for 0 through 5, the fixed number of each
    // enumerator, the rejection of -1 and 6 on either side of that range, and the riichi flag of
    // two rulesets.
    void rulesetNumbers()
    {
        for (int i = 0; i < 6; ++i) {
            const std::optional<Ruleset> ruleset = rulesetFromInt(i);
            QVERIFY(ruleset);
            QCOMPARE(toInt(*ruleset), i);
            // Compares addresses, not contents: the lookup by enum and the lookup by int must
            // return the very same RulesetInfo object.
            QCOMPARE(&rulesetInfo(*ruleset), &rulesetInfo(i));
        }
        QCOMPARE(toInt(Ruleset::Classic), 0);
        QCOMPARE(toInt(Ruleset::International), 1);
        QCOMPARE(toInt(Ruleset::EmaRiichi), 2);
        QCOMPARE(toInt(Ruleset::JapaneseRiichi), 3);
        QCOMPARE(toInt(Ruleset::KansaiRiichi), 4);
        QCOMPARE(toInt(Ruleset::HongKong), 5);
        QVERIFY(!rulesetFromInt(-1));
        QVERIFY(!rulesetFromInt(6));
        QVERIFY(rulesetInfo(Ruleset::KansaiRiichi).isRiichi());
        QVERIFY(!rulesetInfo(Ruleset::HongKong).isRiichi());
    }

    // Each row gives a ruleset, a tile count, whether the tiles are asked for from the dead wall,
    // and the live, dead and dealt counters before and after the call.
    void wallTilesTaken_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fromDeadWall");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        const int huge = std::numeric_limits<int>::max();

        // From the live wall: live only, whatever the ruleset.
        QTest::addRow("classic live") << Ruleset::Classic << 1 << false << QList { 130, 14, 0 } << QList { 129, 14, 0 };
        // Dealt stays at 2. It grows only for tiles asked for from the dead wall, and the rows
        // below show that this holds even when the live wall supplies them.
        QTest::addRow("kansai live 3") << Ruleset::KansaiRiichi << 3 << false << QList { 94, 14, 2 }
                                       << QList { 91, 14, 2 };
        QTest::addRow("international live 2")
            << Ruleset::International << 2 << false << QList { 144, 0, 0 } << QList { 142, 0, 0 };

        // Classic and Hong Kong: the dead wall is refilled by a pair once it is two short.
        QTest::addRow("classic dead 1") << Ruleset::Classic << 1 << true << QList { 130, 14, 0 }
                                        << QList { 130, 13, 1 };
        // Traced: two tiles leave the dead wall, so 14 becomes 12, two short. A pair then moves
        // over from the live wall, 130 becomes 128, and the dead wall is back at 14, while dealt
        // counts the two tiles.
        QTest::addRow("classic dead 2 refills")
            << Ruleset::Classic << 2 << true << QList { 130, 14, 0 } << QList { 128, 14, 2 };
        // The dead wall starts one short at 13 and drops to 12, but the live wall holds one tile,
        // fewer than the pair a refill needs, so it stays at 1.
        QTest::addRow("classic one live tile, no refill")
            << Ruleset::Classic << 1 << true << QList { 1, 13, 3 } << QList { 1, 12, 4 };
        QTest::addRow("hong kong dead 3")
            << Ruleset::HongKong << 3 << true << QList { 130, 14, 0 } << QList { 128, 13, 3 };

        // International has no dead wall: the live wall gives.
        QTest::addRow("international dead 1")
            << Ruleset::International << 1 << true << QList { 144, 0, 0 } << QList { 143, 0, 1 };
        QTest::addRow("international dead 4")
            << Ruleset::International << 4 << true << QList { 144, 0, 2 } << QList { 140, 0, 6 };

        // Riichi: the live wall while it lasts, then the dead wall.
        QTest::addRow("ema dead 1") << Ruleset::EmaRiichi << 1 << true << QList { 122, 14, 0 } << QList { 121, 14, 1 };
        // The single live tile goes first, 1 to 0, and the other two come from the dead wall, 14
        // to 12; dealt grows by three, 5 to 8.
        QTest::addRow("japanese live runs out")
            << Ruleset::JapaneseRiichi << 3 << true << QList { 1, 14, 5 } << QList { 0, 12, 8 };

        // Nothing taken.
        QTest::addRow("count 0") << Ruleset::Classic << 0 << true << QList { 130, 14, 0 } << QList { 130, 14, 0 };
        // A negative count leaves all three counters as they were, the same as a count of 0.
        QTest::addRow("negative count") << Ruleset::JapaneseRiichi << -2 << true << QList { 50, 14, 1 }
                                        << QList { 50, 14, 1 };

        // A huge count empties the walls and returns at once; dealt stops at the largest count.
        QTest::addRow("huge japanese") << Ruleset::JapaneseRiichi << huge << true << QList { 10, 14, 0 }
                                       << QList { 0, 0, huge };
        // Dealt starts at 7 here, and 7 plus the largest int32 does not fit in an int32, so the
        // expected dealt is the largest int32 itself.
        QTest::addRow("huge classic") << Ruleset::Classic << huge << true << QList { 130, 14, 7 }
                                      << QList { 0, 0, huge };
    }

    void wallTilesTaken()
    {
        QFETCH(Ruleset, ruleset);
        QFETCH(int, count);
        QFETCH(bool, fromDeadWall);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        // Kept in std::int32_t locals because the function updates the three counters through its
        // arguments, and the result is read back from them.
        std::int32_t live = before[0];
        std::int32_t dead = before[1];
        std::int32_t dealt = before[2];
        ::wallTilesTaken(ruleset, count, fromDeadWall, live, dead, dealt);
        QCOMPARE((QList<int> { live, dead, dealt }), after);
    }

    void oneAtATimeEqualsAllAtOnce_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        // rulesetNumbers shows that each of 0 through 5 gives a ruleset, so the optional is
        // dereferenced without a check.
        for (int r = 0; r < 6; ++r)
            QTest::addRow("ruleset %d", r) << *rulesetFromInt(r);
    }

    // The wall sources take one tile per call.
    void oneAtATimeEqualsAllAtOnce()
    {
        QFETCH(Ruleset, ruleset);
        const RulesetInfo& info = rulesetInfo(ruleset);
        std::int32_t live = info.liveWallSize(), dead = info.deadWallSize(), dealt = 0;
        std::int32_t live1 = live, dead1 = dead, dealt1 = dealt;
        ::wallTilesTaken(ruleset, 9, true, live, dead, dealt);
        for (int i = 0; i < 9; ++i)
            ::wallTilesTaken(ruleset, 1, true, live1, dead1, dealt1);
        QCOMPARE(live1, live);
        QCOMPARE(dead1, dead);
        QCOMPARE(dealt1, dealt);
        QCOMPARE(dealt, 9);
        // Every tile leaves the wall: nine fewer in all.
        QCOMPARE(live + dead, info.liveWallSize() + info.deadWallSize() - 9);
    }
};

MJ_TEST_MAIN_CORE(TestWallCounters)
#include "tst_wall_counters.moc"
