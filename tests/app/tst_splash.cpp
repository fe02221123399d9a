#include "app/FontWarmUp.h"
#include "app/Identity.h"
#include "app/MahjongSplash.h"
#include "support/TestEnv.h"
#include "ui/RawImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QResource>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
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
    void cleanup() { setupSearchPaths({}); }
    void pictureFirstLineOnceFontsAreRead();
    void bundlePixelsAreThePicture();
    void ownPictureComesFirst_data();
    void ownPictureComesFirst();
    void ownFolderNamedAsTheBundle();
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

// The pixels made at build time are the bundle's picture, and the splash shows them.
void TestSplash::bundlePixelsAreThePicture()
{
    QFile pixels(QStringLiteral("resources:/splash.px"));
    QVERIFY(pixels.open(QIODevice::ReadOnly));
    const QImage fromPixels = mj::decodeRawImage(pixels.readAll());
    const QImage picture(QStringLiteral("resources:/splash.png"));
    QVERIFY(!picture.isNull());
    QCOMPARE(fromPixels, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Read before the splash shows: the bundle stores them unpacked, to be read where they lie.
    QString bundled;
    for (const QString& folder : QDir::searchPaths(QStringLiteral("resources"))) {
        if (folder.startsWith(QLatin1Char(':'))
            && QFileInfo::exists(QDir(folder).filePath(QStringLiteral("splash.px")))) {
            bundled = QDir(folder).filePath(QStringLiteral("splash.px"));
            break;
        }
    }
    const QResource stored(bundled);
    QVERIFY2(stored.isValid(), qPrintable(bundled));
    QCOMPARE(stored.compressionAlgorithm(), QResource::NoCompression);

    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    MahjongSplash splash;
    QCOMPARE(splash.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), fromPixels);
}

void TestSplash::ownPictureComesFirst_data()
{
    QTest::addColumn<QByteArray>("pixels");
    QTest::addColumn<QString>("warning");
    QTest::addRow("a picture alone") << QByteArray() << QString();
    QTest::addRow("beside an empty pixels file")
        << QByteArray("") << QStringLiteral("splash pixels .* unreadable: the picture is decoded");
    QTest::addRow("beside pixels that are not a picture")
        << QByteArray("MJPX broken") << QStringLiteral("splash pixels .* unreadable: the picture is decoded");
}

// A folder before the bundles with a picture of its own shows that picture, never the
// bundle's pixels; pixels beside it that are not a picture leave its picture shown.
void TestSplash::ownPictureComesFirst()
{
    QFETCH(QByteArray, pixels);
    QFETCH(QString, warning);
    QTemporaryDir own;
    QImage picture(200, 120, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(30, 120, 60));
    QVERIFY(picture.save(own.filePath(QStringLiteral("splash.png"))));
    if (!pixels.isNull()) {
        QFile file(own.filePath(QStringLiteral("splash.px")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(pixels), pixels.size());
    }
    setupSearchPaths({ own.path() });

    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    MahjongSplash splash;
    QCOMPARE(splash.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), picture);
}

// A folder on disk whose path reads as the bundle's own (here relative, "ferrowick/" beside the
// working directory) shows its own picture, not the bundle's pixels of the same name.
void TestSplash::ownFolderNamedAsTheBundle()
{
    QString bundle;
    for (const QString& folder : QDir::searchPaths(QStringLiteral("resources"))) {
        if (folder.startsWith(QLatin1Char(':'))
            && QFileInfo::exists(QDir(folder).filePath(QStringLiteral("splash.px")))) {
            bundle = QDir(folder.mid(1)).dirName();
            break;
        }
    }
    QVERIFY(!bundle.isEmpty());
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath(bundle));
    QImage picture(160, 90, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 40, 90));
    QVERIFY(picture.save(QDir(work.path()).filePath(bundle + QStringLiteral("/splash.png"))));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    setupSearchPaths({ bundle });

    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    MahjongSplash splash;
    QCOMPARE(splash.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), picture);
}

MJ_TEST_MAIN(TestSplash)
#include "tst_splash.moc"
