// Tile set cache files: their names, the folders they live in, and what happens to a file that
// is cut, of another version, of another set, too large or older than its art. Every case goes
// through the real file path with folders of the test's own.
#include "app/Identity.h"
#include "scene/TileCache.h"
#include "scene/TileGraphics.h"
#include "scene/TileRenderer.h"
#include "scene/TileSetFile.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <unistd.h>

namespace {

// Both sources bitmaps: quick to render.
TileSources bitmapDesign()
{
    return TileGraphics::sources(0, 3);
}

QString cachePath(const QString& folder, const TileSources& sources, const TileScale& scale, qreal ratio = 1.0)
{
    // The ratio goes only into the folder name and the file name takes only the two sheets and the
    // scale, so the same set at ratio 2 lands in a sibling folder under the same file name, as the
    // last step of renderedSetIsCachedAndReadBack relies on.
    return folder + '/' + tileSourcesFolderName(sources, ratio) + '/'
        + tilesetCacheFileName(sources.background, sources.foreground, scale);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, just like an empty file, so callers that need
    // content check isEmpty themselves.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so a planted file can sit in a sources folder that the cache
    // has not created yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate keeps no tail of an earlier, longer file. Success needs every byte written, and
    // writing nothing counts as success, which is how an empty source file is made in
    // folderNameFollowsTheSourcesAndTheRatio.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // setFileTime works only on an open file, so this opens it for reading and writing; a file
    // that cannot be opened that way reports false and keeps its time.
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

QDateTime modified(const QString& path)
{
    // The result is in local time, and QDateTime compares instants across time specs, so it
    // compares equal to the UTC times the tests set.
    return QFileInfo(path).lastModified();
}

// The set in a file, read the way the client reads it; nothing when it is not a whole, correct set.
std::unique_ptr<TileImages> loadFile(const QString& path, const TileSources& sources)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // Ratio 1 is fixed here, so only files written at ratio 1 can pass.
    auto images = TileSetFile::read(file, 1.0);
    // A file the reader accepts can still fail matchesGeometry when its sizes do not fit these
    // sources; either way the caller gets null.
    if (!images || !images->matchesGeometry(sources))
        return nullptr;
    return images;
}

// Everything below a folder: each entry's kind, permissions, time and content digest.
QStringList snapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Permissions in hex and times to the millisecond, so a chmod or a touch with no content
        // change still shows.
        QString entry = path + ' ' + QString::number(int(info.permissions()), 16) + ' '
            + info.lastModified().toString(Qt::ISODateWithMs);
        if (info.isFile()) {
            QFile file(path);
            QCryptographicHash digest(QCryptographicHash::Sha256);
            // A file that cannot be opened still gets an entry, with the digest of no data.
            if (file.open(QIODevice::ReadOnly))
                digest.addData(&file);
            entry += ' ' + QString::number(info.size()) + ' ' + digest.result().toHex();
        }
        entries << entry;
    }
    // Sorted, because QDirIterator promises no order; two equal lists mean nothing was added,
    // removed, rewritten, touched or chmodded.
    entries.sort();
    return entries;
}

// Read and enter for everyone and write for no one: with this on a folder, no file in it can be
// created, removed or renamed.
constexpr QFileDevice::Permissions ReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
// Owner write added back, so QTemporaryDir can delete the tree when the test ends.
constexpr QFileDevice::Permissions OpenFolder = ReadOnlyFolder | QFileDevice::WriteOwner;

// Equal sizes, places, shadows and picture sizes.
void compareGeometry(const TileImages& actual, const TileImages& expected)
{
    // A failing QCOMPARE returns only from this helper, not from the test that called it; callers
    // check QTest::currentTestFailed before going on. Pictures are compared by size only; pixels
    // are compared elsewhere.
    QCOMPARE(actual.scale(), expected.scale());
    for (int o = 0; o < TileImages::Orientations; ++o) {
        for (int k = 0; k < TileImages::Kinds; ++k) {
            QCOMPARE(actual.tileSize(o, k), expected.tileSize(o, k));
            QCOMPARE(actual.imageRect(o, k), expected.imageRect(o, k));
            QCOMPARE(actual.shadow(o, k), expected.shadow(o, k));
            QCOMPARE(actual.background(o, k).size(), expected.background(o, k).size());
        }
        for (int t = 0; t < TileImages::Tiles; ++t)
            QCOMPARE(actual.face(o, t).size(), expected.face(o, t).size());
        QCOMPARE(actual.highlight(o).size(), expected.highlight(o).size());
    }
    for (int t = 0; t < TileImages::Tiles; ++t)
        QCOMPARE(actual.handFace(t).size(), expected.handFace(t).size());
    QCOMPARE(actual.hand(false).size(), expected.hand(false).size());
    QCOMPARE(actual.hand(true).size(), expected.hand(true).size());
}

// Each value names one way corrupted() changes a valid file. PaddedToTheCap and OverTheCap leave
// the bytes as they are; badFiles then stretches the written file to the size cap or one byte past
// it.
enum Corruption {
    Intact,
    Empty,
    CutAt4,
    CutAt20,
    CutInPicture,
    LastByteMissing,
    Version0,
    Version2,
    OtherScale,
    WrongSizedPicture,
    OldFormat,
    PaddedToTheCap,
    OverTheCap,
};

// The file with a value of the writer's byte order put at offset.
template <typename T> QByteArray patched(QByteArray bytes, qint64 offset, T value)
{
    // Writes sizeof(T) bytes in host order, so T sets the width: an unsuffixed double such as 1.01
    // writes 8 bytes. Offset plus that width must lie inside bytes. Taking bytes by value leaves
    // the caller's array unchanged.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

template <typename T> T valueAt(const QByteArray& bytes, qint64 offset)
{
    T value;
    // memcpy rather than a cast, because the offset need not be aligned for T.
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// Where the header fields and the first picture's entry are (see TileSetFile.h).
constexpr qint64 VersionAt = 12;
// The scale runs from 16 to RatioAt at 40, room for three 8-byte doubles, so ScaleAt + 8 reaches
// the second component.
constexpr qint64 ScaleAt = 16;
constexpr qint64 RatioAt = 40;
constexpr qint64 CountAt = 48;
constexpr qint64 FormatAt = 52;
// The length field is read and written as a quint64, eight bytes from 56.
constexpr qint64 LengthAt = 56;
// An entry holds width at +0, height at +4, bytes per line at +8 and format at +12, as the sized
// lambda in readChecks_data patches them.
constexpr qint64 EntrySize = TileSetFile::PictureEntryBytes;
constexpr qint64 FirstEntry = TileSetFile::PicturesOffset;

// A set in the stream format earlier versions kept in the cache.
QByteArray oldFormat(const TileSources& sources, const TileScale& scale)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_6);
    // Fixed stream version and byte order, so these bytes do not depend on the Qt the test runs
    // on.
    stream.setByteOrder(QDataStream::BigEndian);
    // The bytes start with whatever QDataStream writes for TileImages, not with the new header, so
    // the reader refuses them as WrongMagic.
    stream << TileImages(sources, scale, 1.0);
    return bytes;
}

QByteArray corrupted(const QByteArray& valid, Corruption corruption)
{
    QByteArray bytes = valid;
    switch (corruption) {
    case Empty:
        return {};
    case CutAt4:
        // Four bytes is less than any whole header field beyond the first, and twenty ends inside
        // the scale, so both fail before a picture is reached.
        return bytes.left(4);
    case CutAt20:
        return bytes.left(20);
    case CutInPicture:
        // Halfway between the start of the pixels and the end, so the header and picture table are
        // whole and only pixel data is missing. With PixelsOffset P and size S the cut falls at (P
        // + S) / 2.
        return bytes.left((TileSetFile::PixelsOffset + bytes.size()) / 2);
    case LastByteMissing:
        bytes.chop(1);
        return bytes;
    case Version0:
    case Version2:
        // Both 0 and 2 must be refused.
        return patched<quint32>(bytes, VersionAt, corruption == Version0 ? 0 : 2);
    case OtherScale:
        // Close enough to 1 that every size stays the same: only the scale itself tells.
        return patched(bytes, ScaleAt, 1.01);
    case WrongSizedPicture: {
        // The first picture on its side: as many pixels, another shape.
        const auto width = valueAt<quint32>(bytes, FirstEntry);
        const auto height = valueAt<quint32>(bytes, FirstEntry + 4);
        bytes = patched(bytes, FirstEntry, height);
        bytes = patched(bytes, FirstEntry + 4, width);
        // Width and height swap, and bytes per line becomes the new width times 4, so the picture
        // keeps its byte count and the file its length. 40 by 60 at 160 bytes per line becomes 60
        // by 40 at 240: only the shape disagrees with the layout.
        return patched<quint32>(bytes, FirstEntry + 8, height * 4);
    }
    case OldFormat:
        // Ignores valid and builds a whole file in the old format for the same design and default
        // scale.
        return oldFormat(bitmapDesign(), TileScale {});
    case Intact:
    case PaddedToTheCap:
    case OverTheCap:
        return bytes;
    }
    // Only reached for an int outside the enum.
    return bytes;
}

}

char* toString(const TileScale& s)
{
    // QTest prints this when a QCOMPARE of two TileScale values fails, and frees it with delete[],
    // which matches qstrdup.
    return qstrdup(QStringLiteral("TileScale(%1, %2, %3)").arg(s.x).arg(s.y).arg(s.z).toUtf8().constData());
}

// Each slot builds its folders inside a QTemporaryDir of its own, and init resets the search path,
// so no slot sees another's files.
class TestTileCache : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void goldenNames_data();
    void goldenNames();
    void namesTellScalesApart();
    void folderNameFollowsTheSourcesAndTheRatio();

    void renderedSetIsCachedAndReadBack();
    void badFiles_data();
    void badFiles();
    void readChecks_data();
    void readChecks();
    void preRenderedSetIsReadWithoutWriting();
    void staleFiles_data();
    void staleFiles();
    void plantedLinkIsReplacedNotFollowed();

    void standardFolders();
    void preRenderReportsAnUnwritableFolder();
};

void TestTileCache::initTestCase()
{
    // QtTest calls this once, before the first slot.
    registerResourceBundles();
}

void TestTileCache::init()
{
    // QtTest calls init before each slot and each data row, so a search path a test points at its
    // own art folder does not reach the next row.
    setupSearchPaths({});
}

void TestTileCache::goldenNames_data()
{
    // These rows pin names already in use; a change in how names are derived would orphan every
    // cache file on disk and show up here.
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<TileScale>("scale");
    QTest::addColumn<QString>("name");
    QTest::addRow("first design at 1") << "resources:/tiles-blank-default.png"
                                       << "resources:/tiles-fg.svg" << TileScale { 1.0, 1.0, 1.0 }
                                       << "tileset_0x05e64bdf.dat";
    QTest::addRow("first design at 1.5") << "resources:/tiles-blank-default.png"
                                         << "resources:/tiles-fg.svg" << TileScale { 1.5, 1.5, 1.5 }
                                         << "tileset_0x07e74b5f.dat";
    QTest::addRow("last design at 1") << "resources:/tiles-blank-darkwood.svg"
                                      << "resources:/tiles-fg-simple.svg" << TileScale { 1.0, 1.0, 1.0 }
                                      << "tileset_0x00a9319f.dat";
    QTest::addRow("three components") << "resources:/tiles-blank-green.svg"
                                      << "resources:/tiles-fg.png" << TileScale { 0.71875, 1.25, 2.03125 }
                                      << "tileset_0x08d77000.dat";
    // Empty and null strings get different names, so the name does not treat them as one.
    QTest::addRow("empty strings") << QStringLiteral("") << QStringLiteral("") << TileScale {}
                                   << "tileset_0x0ce2715f.dat";
    QTest::addRow("null strings") << QString() << QString() << TileScale {} << "tileset_0x0b1f905f.dat";
    // Text outside Latin-1 in a source path must still give a stable name.
    QTest::addRow("beyond Latin-1") << QStringLiteral("tiles \u00e9\u4e2d") << "x" << TileScale { 0.03125, 16.0, 1.0 }
                                    << "tileset_0x091f135f.dat";
}

void TestTileCache::goldenNames()
{
    QFETCH(QString, background);
    QFETCH(QString, foreground);
    QFETCH(TileScale, scale);
    QFETCH(QString, name);
    QCOMPARE(tilesetCacheFileName(background, foreground, scale), name);
}

void TestTileCache::namesTellScalesApart()
{
    // Another design than bitmapDesign, so the check does not hang on one pair of sheets.
    const TileSources design = TileGraphics::sources(1, 2);
    const QString unit = tilesetCacheFileName(design.background, design.foreground, TileScale {});
    QCOMPARE(tilesetCacheFileName(design.background, design.foreground, TileScale {}), unit);
    // Each of the first three moves one component by 1/32 (1.03125 = 1 + 1/32), and the fourth
    // scales all three.
    const TileScale others[] = { { 1.03125, 1, 1 }, { 1, 1.03125, 1 }, { 1, 1, 1.03125 }, { 2, 2, 2 } };
    QSet<QString> names { unit };
    for (const TileScale& scale : others)
        names << tilesetCacheFileName(design.background, design.foreground, scale);
    // Five distinct names from five scales means no two collide, not even steps of 1/32.
    QCOMPARE(names.size(), 5);
    // Swapping the sheets changes the name, so the two inputs are kept in order.
    QVERIFY(tilesetCacheFileName(design.foreground, design.background, TileScale {}) != unit);
}

void TestTileCache::folderNameFollowsTheSourcesAndTheRatio()
{
    const TileSources design = bitmapDesign();
    const QString name = tileSourcesFolderName(design, 1.0);
    QCOMPARE(tileSourcesFolderName(design, 1.0), name);
    // 32 lowercase hex digits, so the name is safe in any path and has a fixed length.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(name).hasMatch(), qPrintable(name));
    // The ratio changes the folder but not the file name, as cachePath shows.
    QVERIFY(tileSourcesFolderName(design, 2.0) != name);
    QVERIFY(tileSourcesFolderName(TileGraphics::sources(0, 4), 1.0) != name);

    // The bytes count, not where they come from: the same art on disk is the same folder.
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    const QByteArray foreground = readFile(design.foreground);
    QVERIFY(!foreground.isEmpty());
    QVERIFY(writeFile(disk.filePath("tiles-fg.png"), foreground));
    // The disk folder now comes first on the search path, so the same source name resolves to the
    // copy.
    setupSearchPaths({ disk.path() });
    QCOMPARE(tileSourcesFolderName(design, 1.0), name);
    // Redrawn art is another folder.
    QByteArray redrawn = foreground;
    // Flipping the lowest bit of the middle byte is the smallest change; it must still give a new
    // folder.
    redrawn[redrawn.size() / 2] = char(redrawn[redrawn.size() / 2] ^ 1);
    QVERIFY(writeFile(disk.filePath("tiles-fg.png"), redrawn));
    QVERIFY(tileSourcesFolderName(design, 1.0) != name);
    // A missing source is not an empty one.
    QVERIFY(writeFile(disk.filePath("tiles-fg.png"), {}));
    const QString empty = tileSourcesFolderName(design, 1.0);
    // The empty copy is removed before the search path is reset, so the missing name cannot fall
    // back to it.
    QVERIFY(QFile::remove(disk.filePath("tiles-fg.png")));
    setupSearchPaths({});
    TileSources missing = design;
    missing.foreground = QStringLiteral("resources:/no-such-art.png");
    // A name that resolves to no file must not hash like an empty file.
    QVERIFY(tileSourcesFolderName(missing, 1.0) != empty);
}

void TestTileCache::renderedSetIsCachedAndReadBack()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const TileSources design = bitmapDesign();
    const TileScale scale { 1.5, 1.25, 1.0 };
    const TileCacheFolders folders { root.filePath("user"), { root.filePath("pre") } };
    // The user cache folder does not exist yet; the renderer makes it.
    const auto rendered = renderTileImages(design, scale, 1.0, folders);
    QVERIFY(rendered);
    QCOMPARE(rendered->scale(), scale);
    QVERIFY(rendered->matchesGeometry(design));
    // Rendering never writes to a pre-rendered folder, so that folder is never created.
    QVERIFY(!QFileInfo::exists(root.filePath("pre")));

    const QString file = cachePath(folders.userCache, design, scale);
    QCOMPARE(QFileInfo(file).dir().dirName(), tileSourcesFolderName(design, 1.0));
    const auto stored = loadFile(file, design);
    QVERIFY(stored);
    compareGeometry(*stored, *rendered);
    QCOMPARE(stored->face(0, 5), rendered->face(0, 5));
    // In QFileDevice, 0x0077 covers the group and other bits, so both the user cache and its
    // sources folder must be closed to anyone but the owner.
    QCOMPARE(QFile::permissions(folders.userCache) & 0x0077, QFileDevice::Permissions());
    QCOMPARE(QFile::permissions(QFileInfo(file).absolutePath()) & 0x0077, QFileDevice::Permissions());

    // The second time the file is read, not rendered and written again.
    const QDateTime past(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    // A time in the past marks the file: if the second call rewrote it, the time would move.
    QVERIFY(setModified(file, past));
    const auto again = renderTileImages(design, scale, 1.0, folders);
    QVERIFY(again);
    compareGeometry(*again, *rendered);
    QCOMPARE(modified(file), past);

    // Another ratio is another folder with its own file.
    const auto sharp = renderTileImages(design, scale, 2.0, folders);
    // The set is built at ratio 2, not taken from the ratio 1 file.
    QCOMPARE(sharp->devicePixelRatio(), 2.0);
    QVERIFY(QFileInfo::exists(cachePath(folders.userCache, design, scale, 2.0)));
    // Writing the ratio 2 file leaves the ratio 1 file untouched.
    QCOMPARE(modified(file), past);
}

void TestTileCache::badFiles_data()
{
    QTest::addColumn<int>("corruption");
    QTest::addColumn<bool>("preRendered");
    QTest::addColumn<bool>("usable");
    const std::pair<const char*, Corruption> rows[] = {
        { "intact", Intact },
        { "empty", Empty },
        { "cut at 4", CutAt4 },
        { "cut at 20", CutAt20 },
        { "cut in a picture", CutInPicture },
        { "last byte missing", LastByteMissing },
        { "version 0", Version0 },
        { "version 2", Version2 },
        { "another scale", OtherScale },
        { "a wrong-sized picture", WrongSizedPicture },
        { "the old format", OldFormat },
        { "padded to the cap", PaddedToTheCap },
        { "over the cap", OverTheCap },
    };
    // Each corruption gets one row planted in the pre-rendered folder and one in the user cache;
    // only an intact file and one stretched to exactly the cap are usable.
    for (const auto& [name, corruption] : rows) {
        const bool usable = corruption == Intact || corruption == PaddedToTheCap;
        QTest::addRow("%s, pre-rendered", name) << int(corruption) << true << usable;
        QTest::addRow("%s, user cache", name) << int(corruption) << false << usable;
    }
}

void TestTileCache::badFiles()
{
    QFETCH(int, corruption);
    QFETCH(bool, preRendered);
    QFETCH(bool, usable);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const TileSources design = bitmapDesign();
    const TileScale scale;

    // A good file, made the client's way.
    const QString seed = root.filePath("seed");
    // The seed is rendered into a folder of its own, so the valid bytes are exactly what the
    // client writes.
    QVERIFY(renderTileImages(design, scale, 1.0, TileCacheFolders { seed, {} }));
    const QByteArray valid = readFile(cachePath(seed, design, scale));
    // A guard: on a tiny file the cuts at 4 and 20 bytes would not be cuts into a real set.
    QVERIFY(valid.size() > 1000);

    const TileCacheFolders folders { root.filePath("user"), { root.filePath("pre") } };
    const QString planted = cachePath(preRendered ? folders.preRendered.first() : folders.userCache, design, scale);
    QVERIFY(writeFile(planted, corrupted(valid, Corruption(corruption))));
    if (corruption == PaddedToTheCap || corruption == OverTheCap) {
        // Sparse: the size counts, not the disk it takes.
        QVERIFY(QFile::resize(planted, MaxTileCacheFileSize + (corruption == OverTheCap ? 1 : 0)));
    }
    const QDateTime past(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    QVERIFY(setModified(planted, past));
    const QString plantedFolder = QFileInfo(planted).absolutePath();
    // Made before the chmods, so write access comes back on every exit, even when a QVERIFY
    // returns early; without it QTemporaryDir could not delete the tree.
    const auto reopen = qScopeGuard([&] {
        QFile::setPermissions(plantedFolder, OpenFolder);
        QFile::setPermissions(folders.preRendered.first(), OpenFolder);
    });
    QStringList before;
    if (preRendered) {
        // Both the sources folder and the pre-rendered root are made read-only, so any attempt to
        // repair or remove the planted file there would fail.
        QVERIFY(QFile::setPermissions(plantedFolder, ReadOnlyFolder));
        QVERIFY(QFile::setPermissions(folders.preRendered.first(), ReadOnlyFolder));
        before = snapshot(folders.preRendered.first());
    }

    const auto images = renderTileImages(design, scale, 1.0, folders);
    QVERIFY(images);
    QCOMPARE(images->scale(), scale);
    QVERIFY(images->matchesGeometry(design));
    const TileImages reference(design, scale, 1.0);
    // Whatever was planted, the set handed back must match one built directly from the sources.
    compareGeometry(*images, reference);
    // compareGeometry's failures return only from the helper; stop here rather than check the
    // cache after a bad set.
    if (QTest::currentTestFailed())
        return;

    const QString user = cachePath(folders.userCache, design, scale);
    if (preRendered) {
        QCOMPARE(snapshot(folders.preRendered.first()), before);
        if (usable) {
            // A usable pre-rendered file serves as it is, so no user file is written.
            QVERIFY(!QFileInfo::exists(user));
        } else {
            // An unusable pre-rendered file is left alone and a good copy goes into the user
            // cache.
            QVERIFY(loadFile(user, design));
        }
    } else if (usable) {
        // A usable user file is read, not written, so its time stays in the past.
        QCOMPARE(modified(user), past);
    } else {
        QVERIFY(modified(user) != past);
        // The replacement has the size of the freshly rendered seed, which shows the file was
        // rewritten whole and not patched.
        QCOMPARE(QFileInfo(user).size(), valid.size());
        QVERIFY(loadFile(user, design));
    }
}

void TestTileCache::readChecks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("resizeTo");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("error");
    using Error = TileSetFile::Error;
    const TileSources design = bitmapDesign();
    const auto written = [&design](qreal ratio) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Any write failure gives an empty array, which the size check below turns into a failed
        // data row.
        return TileSetFile::write(buffer, TileImages(design, TileScale {}, ratio)) ? buffer.data() : QByteArray();
    };
    const QByteArray valid = written(1.0);
    QVERIFY(valid.size() > TileSetFile::PixelsOffset);
    const auto row = [](const char* name, const QByteArray& bytes, Error error, qreal ratio = 1.0) {
        // A resizeTo of -1 leaves the file as written.
        QTest::newRow(name) << bytes << qint64(-1) << ratio << int(error);
    };
    // The first body picture (bottom, face up) and the one pose that has none (the own hand's).
    const quint32 width = valueAt<quint32>(valid, FirstEntry);
    // The fourth entry: its width must be 0, as the QCOMPARE below confirms, since that pose has
    // no body picture.
    const qint64 noBody = FirstEntry + 3 * EntrySize;
    QCOMPARE(valueAt<quint32>(valid, noBody), 0u);
    const TileLayout svg = TileRenderer::layout(true, TileScale {});
    const TileLayout bitmap = TileRenderer::layout(false, TileScale {});
    // The wider of the first body in the svg and the bitmap layouts, so one pixel more exceeds
    // what either layout can produce.
    const quint32 capWidth = quint32(std::max(svg.bodies[0][0].width(), bitmap.bodies[0][0].width()));
    const auto sized = [&valid](qint64 entry, quint32 w, quint32 h, quint32 bytesPerLine) {
        QByteArray bytes = patched(valid, entry, w);
        bytes = patched(bytes, entry + 4, h);
        bytes = patched(bytes, entry + 8, bytesPerLine);
        // Format is always set to the valid one, so only the size fields can break the rule.
        return patched<quint32>(bytes, entry + 12, QImage::Format_ARGB32_Premultiplied);
    };

    row("intact", valid, Error::None);
    row("intact at ratio 2", written(2.0), Error::None, 2.0);
    // Trailing bytes are accepted: the recorded length, not the file's end, marks where the set
    // stops.
    row("bytes after its length", valid + QByteArray(1000, 'x'), Error::None);
    QTest::newRow("padded to the cap") << valid << MaxTileCacheFileSize << 1.0 << int(Error::None);
    // Only the file size goes over the cap here; the content is intact.
    QTest::newRow("over the cap") << valid << MaxTileCacheFileSize + 1 << 1.0 << int(Error::TooLarge);
    row("empty", {}, Error::Short);
    row("cut in the header", valid.left(40), Error::Short);
    row("cut in the picture table", valid.left(FirstEntry + 100), Error::Short);
    row("cut in the pixels", valid.left(valid.size() / 2), Error::Short);
    row("last byte missing", valid.left(valid.size() - 1), Error::Short);
    row("wrong magic", patched(valid, 0, 'm'), Error::WrongMagic);
    // The magic field is changed while the rest stays intact, so the failure is WrongMagic and not
    // a later check.
    row("the other byte order", patched<quint32>(valid, 8, 0x04030201), Error::WrongMagic);
    row("the old format", oldFormat(design, TileScale {}), Error::WrongMagic);
    row("version 0", patched<quint32>(valid, VersionAt, 0), Error::WrongVersion);
    row("version 2", patched<quint32>(valid, VersionAt, 2), Error::WrongVersion);
    // NaN in the second scale component, which a plain range check on doubles would let pass.
    row("scale not a number", patched(valid, ScaleAt + 8, std::nan("")), Error::BadHeader);
    row("scale beyond the largest", patched(valid, ScaleAt, 1000.0), Error::BadHeader);
    row("another ratio", patched(valid, RatioAt, 2.0), Error::BadHeader);
    // One entry fewer in the table than the set must have.
    row("one picture less", patched<quint32>(valid, CountAt, TileSetFile::Pictures - 1), Error::BadHeader);
    row("another format", patched<quint32>(valid, FormatAt, QImage::Format_RGB32), Error::BadHeader);
    row("hostile huge picture", sized(FirstEntry, 65536, 65536, 65536 * 4), Error::BadPicture);
    // Near the 32-bit top; width times height needs 64 bits, and the reader must refuse the
    // picture rather than allocate or wrap around.
    row("largest numbers", sized(FirstEntry, 0xffffffffu, 0xffffffffu, 0xfffffffcu), Error::BadPicture);
    row("one pixel wider than the cap", sized(FirstEntry, capWidth + 1, 1, (capWidth + 1) * 4), Error::BadPicture);
    row("no height", sized(FirstEntry, width, 0, width * 4), Error::BadPicture);
    // A 1 by 1 picture in the entry that must stay empty.
    row("a picture where none belongs", sized(noBody, 1, 1, 4), Error::BadPicture);
    // Four extra bytes per line: the reader takes only tightly packed lines.
    row("padded lines", patched<quint32>(valid, FirstEntry + 8, width * 4 + 4), Error::BadPicture);
    row("a picture of another format", patched<quint32>(valid, FirstEntry + 12, QImage::Format_RGB32),
        Error::BadPicture);
    row("length one more",
        patched<quint64>(valid, LengthAt, valueAt<quint64>(valid, LengthAt) + 1) + QByteArray(64, 'x'),
        Error::SizeMismatch);
    row("length within the file, one picture short", patched<quint64>(valid, LengthAt, valid.size() - 64),
        Error::SizeMismatch);
}

// Each check of the reader on its own: a file that breaks one rule fails on that rule, and an
// intact one gives the pixels it was written with.
void TestTileCache::readChecks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, resizeTo);
    QFETCH(qreal, ratio);
    QFETCH(int, error);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString path = root.filePath("set");
    QVERIFY(writeFile(path, bytes));
    if (resizeTo >= 0)
        QVERIFY(QFile::resize(path, resizeTo));
    QFile file(path);
    // Unbuffered, so the reader's own reads and seeks are what reach the file.
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    // Preset to Short, so a None result can only come from the reader setting it.
    TileSetFile::Error why = TileSetFile::Error::Short;
    const auto images = TileSetFile::read(file, ratio, &why);
    QCOMPARE(int(why), error);
    // A set comes back exactly when there is no error.
    QCOMPARE(bool(images), why == TileSetFile::Error::None);
    if (!images)
        return;
    const TileSources design = bitmapDesign();
    QVERIFY(images->matchesGeometry(design));
    const TileImages reference(design, TileScale {}, ratio);
    compareGeometry(*images, reference);
    QCOMPARE(images->devicePixelRatio(), ratio);
    // The ratio must reach each picture, not just the set.
    QCOMPARE(images->face(2, 7).devicePixelRatio(), ratio);
    // Pixels, not just sizes: a face, a background and the own hand are compared to a set built
    // directly.
    QCOMPARE(images->face(2, 7), reference.face(2, 7));
    QCOMPARE(images->background(1, 6), reference.background(1, 6));
    QCOMPARE(images->hand(true), reference.hand(true));
}

void TestTileCache::preRenderedSetIsReadWithoutWriting()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const TileSources design = bitmapDesign();
    const TileScale scale { 1.25, 1.25, 1.25 };
    // Sets in the second folder serve when the first has none; the user's own file is not needed.
    const TileCacheFolders folders { root.filePath("user"), { root.filePath("pre1"), root.filePath("pre2") } };
    // pre2 is seeded by rendering with it as the user cache; pre1 stays missing.
    QVERIFY(renderTileImages(design, scale, 1.0, TileCacheFolders { root.filePath("pre2"), {} }));
    const QStringList before = snapshot(root.path());
    const auto images = renderTileImages(design, scale, 1.0, folders);
    QVERIFY(images);
    QCOMPARE(images->scale(), scale);
    // The whole root is compared, so neither pre folder, nor a new one anywhere, may change.
    QCOMPARE(snapshot(root.path()), before);
    // A pre-rendered hit does not create the user cache folder at all.
    QVERIFY(!QFileInfo::exists(root.filePath("user")));
}

void TestTileCache::staleFiles_data()
{
    QTest::addColumn<QString>("newerSource");
    QTest::addColumn<bool>("preRendered");
    // The cache's time in hours after the art; the newer source is one hour after the rest.
    QTest::addColumn<int>("cacheHoursAfterSources");
    QTest::addColumn<bool>("usable");
    QTest::addRow("background newer, user cache") << "background" << false << 0 << false;
    QTest::addRow("foreground newer, user cache") << "foreground" << false << 0 << false;
    QTest::addRow("highlight newer, user cache") << "highlight" << false << 0 << false;
    QTest::addRow("foreground newer, pre-rendered") << "foreground" << true << 0 << false;
    // No role matches an empty source name, so all art has the same time as the cache: equal
    // counts as fresh.
    QTest::addRow("same time, user cache") << QString() << false << 0 << true;
    // The foreground is one hour newer than the rest, but the cache is two hours after, so it is
    // newer than all the art.
    QTest::addRow("cache newer, pre-rendered") << "foreground" << true << 2 << true;
}

void TestTileCache::staleFiles()
{
    QFETCH(QString, newerSource);
    QFETCH(bool, preRendered);
    QFETCH(int, cacheHoursAfterSources);
    QFETCH(bool, usable);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const TileSources design = bitmapDesign();
    const TileScale scale;

    // The design's art as files on disk, found first through the resource search path.
    const QString disk = root.filePath("art");
    const QDateTime drawn(QDate(2020, 6, 1), QTime(12, 0), Qt::UTC);
    const std::pair<QString, QString> sources[] = { { "background", design.background },
        { "foreground", design.foreground }, { "highlight", design.highlight } };
    for (const auto& [role, source] : sources) {
        // Everything after the first '/' is kept, so "resources:/tiles-fg.png" is copied to
        // art/tiles-fg.png.
        const QString copy = disk + '/' + source.mid(source.indexOf('/') + 1);
        QVERIFY(writeFile(copy, readFile(source)));
        QVERIFY(setModified(copy, role == newerSource ? drawn.addSecs(3600) : drawn));
    }
    // Set before the seed is rendered, so the seed is made from the copies; their bytes are the
    // same, so the folder name is too.
    setupSearchPaths({ disk });

    const QString seed = root.filePath("seed");
    QVERIFY(renderTileImages(design, scale, 1.0, TileCacheFolders { seed, {} }));
    const TileCacheFolders folders { root.filePath("user"), { root.filePath("pre") } };
    const QString planted = cachePath(preRendered ? folders.preRendered.first() : folders.userCache, design, scale);
    QVERIFY(writeFile(planted, readFile(cachePath(seed, design, scale))));
    const QDateTime made = drawn.addSecs(3600 * cacheHoursAfterSources);
    QVERIFY(setModified(planted, made));
    // The pre folder is compared in both cases: a stale pre-rendered file is never rewritten in
    // place, and one planted in the user cache must not cause writes there.
    const QStringList before = snapshot(folders.preRendered.first());

    const auto images = renderTileImages(design, scale, 1.0, folders);
    QVERIFY(images);
    QVERIFY(images->matchesGeometry(design));
    const QString user = cachePath(folders.userCache, design, scale);
    QCOMPARE(snapshot(folders.preRendered.first()), before);
    if (preRendered) {
        // Pre-rendered: a user file appears exactly when the planted one was stale.
        QCOMPARE(QFileInfo::exists(user), !usable);
    } else {
        // User cache: the time stays exactly when the file was fresh enough to read.
        QCOMPARE(modified(user) == made, usable);
    }
    if (!usable) {
        QVERIFY(loadFile(user, design));
        // The fresh file is newer than the art and serves the next time.
        QVERIFY(modified(user) >= drawn.addSecs(3600));
    }
}

void TestTileCache::plantedLinkIsReplacedNotFollowed()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const TileSources design = bitmapDesign();
    const TileScale scale;
    const QString victim = root.filePath("victim.txt");
    // A file outside the cache that a write through the link would overwrite.
    QVERIFY(writeFile(victim, "keep me"));
    const TileCacheFolders folders { root.filePath("user"), {} };
    const QString file = cachePath(folders.userCache, design, scale);
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    // The cache path itself is a symbolic link to that file.
    QVERIFY(QFile::link(victim, file));

    QVERIFY(renderTileImages(design, scale, 1.0, folders));
    // The renderer writes the set without following the link, so the target keeps its content.
    QCOMPARE(readFile(victim), QByteArray("keep me"));
    // The link is replaced by a regular file holding a readable set.
    QVERIFY(!QFileInfo(file).isSymLink());
    QVERIFY(loadFile(file, design));
}

void TestTileCache::standardFolders()
{
    const TileCacheFolders folders = TileCacheFolders::standard();
    // The user cache lies under XDG_CACHE_HOME, and there is one pre-rendered folder for each
    // AppDataLocation entry, the first under XDG_DATA_HOME.
    QVERIFY2(folders.userCache.startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + '/'), qPrintable(folders.userCache));
    QVERIFY(folders.userCache.endsWith("/tilesets"));
    QCOMPARE(folders.preRendered.size(), QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).size());
    QVERIFY2(folders.preRendered.first().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + '/'),
        qPrintable(folders.preRendered.first()));
    for (const QString& folder : folders.preRendered)
        QVERIFY2(folder.endsWith("/tilesets"), qPrintable(folder));
    QCOMPARE(TileCacheFolders::standardInstallFolder(), folders.preRendered.first());

    // The short form uses these folders, ratio 1 and the design's own highlight sheet.
    const TileSources design = bitmapDesign();
    // The short form takes only the two sheets and a scale.
    const auto images = renderTileImages(design.background, design.foreground, TileScale {});
    QVERIFY(images);
    QVERIFY(images->matchesGeometry(design));
    QVERIFY(loadFile(cachePath(folders.userCache, design, TileScale {}), design));
    // The mask 0x7077 covers owner, group and other bits in QFileDevice, so the folder must be
    // exactly owner read, write and enter.
    QCOMPARE(QFile::permissions(folders.userCache) & 0x7077,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The short form writes only to the user cache, so the install folder is not created.
    QVERIFY(!QFileInfo::exists(folders.preRendered.first()));
}

void TestTileCache::preRenderReportsAnUnwritableFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(writeFile(root.filePath("plain-file"), "not a folder"));
    // A folder under a plain file, which can never be created.
    const QString folder = root.filePath("plain-file/tilesets");
    QString error;
    // preRenderTilesets returns false and the error names the folder it could not make.
    QVERIFY(!preRenderTilesets(folder, &error));
    QVERIFY2(error.contains(folder), qPrintable(error));
    QVERIFY(!QFileInfo::exists(folder));
}

MJ_TEST_MAIN(TestTileCache)
#include "tst_tile_cache.moc"
