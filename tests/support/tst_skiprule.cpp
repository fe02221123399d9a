// Skips for the skip rule's own check (tests/support/CMakeLists.txt): one that names
// nothing, and named ones, in a plain function and in a data row.

#include "support/TestEnv.h"

class TestSkipRule : public QObject {
    Q_OBJECT
private slots:
    void bareSkip() { QSKIP("the tool is missing"); }
    void namedSkip() { MJ_SKIP_UNAVAILABLE("a tool"); }
    void namedSkipInARow_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addRow("first row") << false;
        QTest::addRow("second row") << true;
    }
    void namedSkipInARow()
    {
        QFETCH(bool, skip);
        if (skip)
            MJ_SKIP_UNAVAILABLE(QStringLiteral("a second tool"));
        QVERIFY(!skip);
    }
    void prefixIsNamed() { QCOMPARE(mjtest::unavailable("xvfb-run"), QStringLiteral("Cannot run here: xvfb-run")); }
};

MJ_TEST_MAIN_CORE(TestSkipRule)
#include "tst_skiprule.moc"
