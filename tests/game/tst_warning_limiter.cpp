// The rate limit for warnings: a burst per window goes to the log, the rest are counted and
// reported once the next window opens.
#include "table/WarningLimiter.h"

#include "support/TestEnv.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

// The category name must match the string that capture filters on, or nothing is collected.
Q_LOGGING_CATEGORY(lcLimiterTest, "mj.test.limiter")

namespace {

// This is a global because a Qt message handler is a plain function. init empties it before each
// test and each data row.
QStringList captured;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && QByteArray(context.category) == "mj.test.limiter")
        captured << text;
}

}

class TestWarningLimiter : public QObject {
    Q_OBJECT
private slots:
    void init() { captured.clear(); }

    // Columns: the burst size, how many warnings are sent, and how many reach the log. With a
    // burst of 3 and 10 warnings, "slip 0" to "slip 2" are logged and 7 are counted as suppressed.
    void burstThenCount_data()
    {
        QTest::addColumn<int>("burst");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<int>("logged");
        QTest::addRow("below the burst") << 3 << 2 << 2;
        QTest::addRow("exactly the burst") << 3 << 3 << 3;
        QTest::addRow("past the burst") << 3 << 10 << 3;
        QTest::addRow("no burst at all") << 0 << 4 << 0;
    }

    void burstThenCount()
    {
        QFETCH(int, burst);
        QFETCH(int, warnings);
        QFETCH(int, logged);
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        // The hour-long window keeps any second window from opening during the loop, so only the
        // burst decides what is logged.
        WarningLimiter limiter(lcLimiterTest, burst, std::chrono::hours(1));
        for (int i = 0; i < warnings; ++i)
            limiter.warn(QStringLiteral("slip %1").arg(i));
        // The previous handler is restored before the comparisons so that failure messages print
        // normally.
        qInstallMessageHandler(previous);

        QStringList expected;
        for (int i = 0; i < logged; ++i)
            expected << QStringLiteral("slip %1").arg(i);
        QCOMPARE(captured, expected);
        QCOMPARE(limiter.total(), qint64(warnings));
        QCOMPARE(limiter.suppressed(), qint64(warnings - logged));
    }

    void nextWindowReportsWhatWasLeftOut()
    {
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        // With a burst of 1 and a 30 ms window, "first" is logged and "second" and "third" are
        // suppressed. After 60 ms, "fourth" opens a new window: the note for the 2 left out is
        // logged before it, and "fifth" is suppressed, which gives 3 suppressed out of 5.
        WarningLimiter limiter(lcLimiterTest, 1, std::chrono::milliseconds(30));
        limiter.warn(QStringLiteral("first"));
        limiter.warn(QStringLiteral("second"));
        limiter.warn(QStringLiteral("third"));
        QTest::qWait(60);
        limiter.warn(QStringLiteral("fourth"));
        limiter.warn(QStringLiteral("fifth"));
        qInstallMessageHandler(previous);

        QCOMPARE(captured,
            QStringList(
                { QStringLiteral("first"), QStringLiteral("2 similar warnings left out"), QStringLiteral("fourth") }));
        QCOMPARE(limiter.total(), qint64(5));
        QCOMPARE(limiter.suppressed(), qint64(3));
    }
};

MJ_TEST_MAIN_CORE(TestWarningLimiter)
#include "tst_warning_limiter.moc"
