// Skips for the skip rule's own check (tests/support/CMakeLists.txt): one that names
// nothing, and named ones, in a plain function and in a data row; and the rows of the real
// XMPP servers, which under CI fail rather than skip when a server is missing.

#include "support/TestEnv.h"
#include "support/XmppServers.h"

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
    // The CTest cases run this without the servers' programs on PATH.
    void xmppServerRow_data() { mjtest::addXmppServerRows(); }
    void xmppServerRow()
    {
        const auto kind = mjtest::xmppServerOfRow();
        if (!kind)
            return;
        QCOMPARE(mjtest::XmppTestServer::missingProgram(*kind), QString());
    }
    void prefixIsNamed() { QCOMPARE(mjtest::unavailable("xvfb-run"), QStringLiteral("Cannot run here: xvfb-run")); }
};

MJ_TEST_MAIN_CORE(TestSkipRule)
#include "tst_skiprule.moc"
