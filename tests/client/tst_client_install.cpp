// "client --install" renders every tile design at scale 1 into the user's data folder, where
// later starts find them, and says so with its exit status when it cannot.
#include "app/Identity.h"
#include "scene/TileCache.h"
#include "scene/TileGraphics.h"
#include "scene/TileSetFile.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Starts from the shared child environment and overrides only the two XDG folders, so everything
// the install writes lands under the test's temporary folder.
QProcessEnvironment installEnvironment(const QString& data, const QString& cache)
{
    QProcessEnvironment env = mjtest::childEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    return env;
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Walks every subfolder and includes hidden files, so nothing written anywhere below the
    // folder escapes the count.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorted so that comparisons against a list do not depend on directory order.
    files.sort();
    return files;
}

}

class TestClientInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesEveryDesign();
    void unwritableFolder_data();
    void unwritableFolder();
};

void TestClientInstall::initTestCase()
{
    if (mjtest::clientBinary().isEmpty())
        MJ_SKIP_UNAVAILABLE("the client binary (MJ_CLIENT_BINARY)");
    registerResourceBundles();
    setupSearchPaths({});
}

void TestClientInstall::writesEveryDesign()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString data = root.filePath("data");
    const QString cache = root.filePath("cache");
    const mjtest::ChildResult r
        = mjtest::runChild(mjtest::clientBinary(), { "--install" }, 170000, installEnvironment(data, cache));
    QVERIFY(r.finished);
    QCOMPARE(r.exitStatus, QProcess::NormalExit);
    // Standard error becomes the failure message, so a nonzero exit shows the child's own
    // complaint.
    QVERIFY2(r.exitCode == 0, r.err.constData());

    const QStringList files = filesBelow(data);
    // One file per background and foreground pair: with 3 designs that would be 9 files, and
    // nothing else may be written.
    QCOMPARE(files.size(), TileGraphics::DesignCount * TileGraphics::DesignCount);
    // Rendered afresh, not through the user's cache.
    QCOMPARE(filesBelow(cache), QStringList());
    for (int background = 0; background < TileGraphics::DesignCount; ++background) {
        for (int foreground = 0; foreground < TileGraphics::DesignCount; ++foreground) {
            const TileSources sources = TileGraphics::sources(background, foreground);
            // Matching by suffix lets the test ignore the folders above "tilesets"; the folder is
            // named for scale 1.0 and the file for a default TileScale, which is what the install
            // writes.
            const QString tail = "/tilesets/" + tileSourcesFolderName(sources, 1.0) + '/'
                + tilesetCacheFileName(sources.background, sources.foreground, TileScale {});
            const auto found = std::find_if(
                files.begin(), files.end(), [&tail](const QString& file) { return file.endsWith(tail); });
            QVERIFY2(found != files.end(), qPrintable(tail));
            QFile file(*found);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Starting from a non-None value means a read that never sets the error cannot pass
            // the comparison below.
            TileSetFile::Error error = TileSetFile::Error::Short;
            const auto images = TileSetFile::read(file, 1.0, &error);
            QCOMPARE(int(error), int(TileSetFile::Error::None));
            QVERIFY(images);
            // The reader must consume the whole file; leftover bytes would mean the writer and the
            // reader disagree on the layout.
            QCOMPARE(file.pos(), file.size());
            QVERIFY(images->scale() == TileScale {});
            QVERIFY2(images->matchesGeometry(sources), qPrintable(*found));
            QVERIFY(!images->face(0, 0).isNull());
        }
    }
}

void TestClientInstall::unwritableFolder_data()
{
    QTest::addColumn<bool>("readOnly");
    // Two ways to make the folder impossible to create or write: a path below a regular file, and
    // an existing folder without write permission.
    QTest::addRow("data folder below a plain file") << false;
    QTest::addRow("read-only data folder") << true;
}

void TestClientInstall::unwritableFolder()
{
    QFETCH(bool, readOnly);
    // Root ignores permission bits, so for root the read-only folder would be writable and the
    // case proves nothing.
    if (readOnly && ::geteuid() == 0)
        MJ_SKIP_UNAVAILABLE("a user bound by folder permissions (running as root)");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QString data;
    if (readOnly) {
        data = root.filePath("data");
        QVERIFY(QDir().mkpath(data));
        // Owner read and execute without write: the folder can be listed but nothing can be
        // created inside it.
        QVERIFY(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else {
        QFile plain(root.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // The file "plain" now exists, so no folder can be made at "plain/data".
        data = root.filePath("plain/data");
    }
    // Gives write permission back on every exit, failed checks included, so QTemporaryDir can
    // delete the folder; when "data" was never made the call simply fails.
    const auto reopen = qScopeGuard([&] {
        QFile::setPermissions(
            root.filePath("data"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });

    const mjtest::ChildResult r = mjtest::runChild(
        mjtest::clientBinary(), { "--install" }, 60000, installEnvironment(data, root.filePath("cache")));
    QVERIFY(r.finished);
    QCOMPARE(r.exitStatus, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 1);
    // The message must name the exact folder from XDG_DATA_HOME.
    QVERIFY2(r.err.contains("client --install: cannot create folder " + data.toUtf8()), r.err.constData());
    // The filter matches ".dat" anywhere in a path, so any tile file left behind, in the data or
    // the cache folder, fails the test.
    QCOMPARE(filesBelow(root.path()).filter(".dat"), QStringList());
}

MJ_TEST_MAIN(TestClientInstall)
#include "tst_client_install.moc"
