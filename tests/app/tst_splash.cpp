#include "app/FontWarmUp.h"
#include "app/Identity.h"
#include "app/MahjongSplash.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QPixmap>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

namespace {

// The status band, where the splash's line is drawn, of a picture of the splash.
QImage statusBand(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGB32).copy(0, picture.height() - 48, picture.width(), 48);
}

// The band as the splash paints it now.
QImage paintedBand(MahjongSplash& splash)
{
    return statusBand(splash.grab().toImage());
}

// The band as it is on screen: what the splash last painted there.
QImage shownBand(MahjongSplash& splash)
{
    return statusBand(splash.screen()->grabWindow(splash.winId()).toImage());
}

}

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setupSearchPaths({}); }
    void pictureFirstLineOnceFontsAreRead();
};

// While the fonts are being read the splash shows its picture alone, so it never waits for
// them; the line follows, unasked, once they are read.
void TestSplash::pictureFirstLineOnceFontsAreRead()
{
    const QString line = QStringLiteral("Initializing...");
    QImage withLine;
    QImage withoutLine;
    {
        MahjongSplash reference;
        withoutLine = paintedBand(reference);
        reference.setMessage(line);
        withLine = paintedBand(reference);
    }
    QVERIFY(withLine != withoutLine);

    QSemaphore fontsRead;
    FontWarmUp warmUp([&fontsRead] { fontsRead.acquire(); });
    // A failed check must not leave the worker, which the warm-up joins, waiting.
    const auto releaseOnExit = qScopeGuard([&fontsRead] { fontsRead.release(); });
    QCOMPARE(FontWarmUp::running(), &warmUp);
    MahjongSplash splash;
    splash.setMessage(line);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QCOMPARE(shownBand(splash), withoutLine);
    QCOMPARE(splash.messageText(), line);

    QSignalSpy done(&warmUp, &FontWarmUp::done);
    fontsRead.release();
    QVERIFY(done.wait());
    QVERIFY(warmUp.isDone());
    QCOMPARE(FontWarmUp::running(), nullptr);
    QTRY_COMPARE(shownBand(splash), withLine);
}

MJ_TEST_MAIN(TestSplash)
#include "tst_splash.moc"
