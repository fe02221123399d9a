#include "scene/TileCache.h"

#include "scene/SceneLog.h"
#include "scene/TileGraphics.h"
#include "scene/TileRenderer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString FolderName = QStringLiteral("tilesets");

// A source's own file on disk, or the compiled-in resource (":/...") it resolves to through its
// search-path prefix. Anything else comes back unchanged.
QString resolvedSource(const QString& path)
{
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    if (colon <= 1) // "" or ":/..." or a drive letter
        return path;
    const QStringList directories = QDir::searchPaths(path.left(colon));
    if (directories.isEmpty())
        return path;
    const QString rest = path.mid(colon + 1);
    for (const QString& directory : directories) {
        const QString candidate = QDir::cleanPath(directory + QLatin1Char('/') + rest);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return path;
}

// A file that is older than a source found on disk was made from older art. Compiled-in sources
// carry no time; the folder digest covers them.
bool isStale(const QFileInfo& file, const TileSources& sources)
{
    const QDateTime made = file.lastModified();
    for (const QString& source : { sources.background, sources.foreground, sources.highlight }) {
        const QString resolved = resolvedSource(source);
        if (resolved.startsWith(QLatin1Char(':')))
            continue;
        const QFileInfo info(resolved);
        if (info.isFile() && made < info.lastModified())
            return true;
    }
    return false;
}

// The set in a cache file, or nothing when the file is missing, stale, too large, cut short,
// of another version, or holds a set other than the one asked for.
std::unique_ptr<TileImages> readCacheFile(
    const QString& path, const TileSources& sources, const TileScale& scale, qreal ratio)
{
    const QFileInfo info(path);
    if (!info.exists())
        return nullptr;
    if (!info.isFile()) {
        qCWarning(lcScene) << "tile cache: not a regular file:" << path;
        return nullptr;
    }
    if (isStale(info, sources))
        return nullptr;
    // Unbuffered: the pixels are read straight into the set's memory.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qCWarning(lcScene) << "tile cache: cannot read" << path << file.errorString();
        return nullptr;
    }
    TileSetFile::Error error = TileSetFile::Error::None;
    std::unique_ptr<TileImages> images = TileSetFile::read(file, ratio, &error);
    if (!images) {
        qCWarning(lcScene) << "tile cache: discarding" << path << TileSetFile::describe(error);
        return nullptr;
    }
    // A 28-bit name can collide: the set must be exactly the one asked for.
    if (!(images->scale() == scale) || !images->matchesGeometry(sources)) {
        qCWarning(lcScene) << "tile cache: discarding" << path << "(another set or corrupt geometry)";
        return nullptr;
    }
    return images;
}

// Writes through a temporary file renamed into place, so a reader never sees half a set.
bool writeCacheFile(const QString& path, const TileImages& images, QString* error)
{
    // QSaveFile writes through a link to its target; a link here is replaced instead.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path)) {
        *error = QStringLiteral("cannot replace the link %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    const bool written = TileSetFile::write(file, images);
    // A file that would not be read again is not kept.
    if (file.pos() > MaxTileCacheFileSize) {
        *error = QStringLiteral("%1 would be too large to read back").arg(QDir::toNativeSeparators(path));
        file.cancelWriting();
        return false;
    }
    if (!written || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

// Makes path with its missing parents; the ones made here and path itself get permissions.
bool makeFolder(const QString& path, QFileDevice::Permissions permissions, QString* error)
{
    if (!QDir().mkpath(path)) {
        *error = QStringLiteral("cannot create folder %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (permissions && !QFile::setPermissions(path, permissions)) {
        *error = QStringLiteral("cannot set the permissions of %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

constexpr QFileDevice::Permissions PrivateFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

quint32 qt4ByteArrayHash(const QByteArray& bytes)
{
    quint32 h = 0;
    for (const char c : bytes) {
        h = (h << 4) + static_cast<quint8>(c);
        h ^= (h & 0xf0000000u) >> 23;
        h &= 0x0fffffffu;
    }
    return h;
}

}

TileCacheFolders TileCacheFolders::standard()
{
    TileCacheFolders folders;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty())
        folders.userCache = cache + QLatin1Char('/') + FolderName;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
        folders.preRendered << data + QLatin1Char('/') + FolderName;
    return folders;
}

QString TileCacheFolders::standardInstallFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QLatin1Char('/') + FolderName;
}

QString tilesetCacheFileName(const QString& background, const QString& foreground, const TileScale& scale)
{
    // The name must stay what earlier versions wrote: a Qt 4.2 stream, little-endian, hashed
    // with Qt 4's byte-array hash (Qt 6's qHash is another function and seeded).
    static_assert(QDataStream::Qt_4_2 == 8);
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_2);
        stream.setByteOrder(QDataStream::LittleEndian);
        stream << background << foreground << scale.x << scale.y << scale.z;
    }
    return QStringLiteral("tileset_0x%1.dat").arg(qt4ByteArrayHash(bytes), 8, 16, QLatin1Char('0'));
}

QString tileSourcesFolderName(const TileSources& sources, qreal devicePixelRatio)
{
    // Compiled-in art cannot change while the process runs, and hashing it costs about as much
    // as reading a set: such names are kept. Files on disk are hashed every time.
    static QMutex knownMutex;
    static QHash<QString, QString> known;
    QString key;
    for (const QString& source : { sources.background, sources.foreground, sources.highlight }) {
        const QString resolved = resolvedSource(source);
        if (!resolved.startsWith(QLatin1Char(':'))) {
            key.clear();
            break;
        }
        key += resolved + QLatin1Char('\n');
    }
    if (!key.isEmpty()) {
        key += QString::number(devicePixelRatio, 'g', 17);
        const QMutexLocker lock(&knownMutex);
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
    }

    QCryptographicHash digest(QCryptographicHash::Sha256);
    QByteArray header;
    {
        QDataStream stream(&header, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_15);
        stream.setByteOrder(QDataStream::BigEndian);
        stream << qint32(TileRenderer::Version) << double(devicePixelRatio);
    }
    digest.addData(header);
    for (const QString& source : { sources.background, sources.foreground, sources.highlight }) {
        QFile file(source);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // Each part is framed by its length, so bytes cannot move from one source to the next.
        QByteArray frame;
        QDataStream stream(&frame, QIODevice::WriteOnly);
        stream.setByteOrder(QDataStream::BigEndian);
        stream << qint64(file.isOpen() ? bytes.size() : -1);
        digest.addData(frame);
        digest.addData(bytes);
    }
    const QString name = QString::fromLatin1(digest.result().toHex().left(32));
    if (!key.isEmpty()) {
        const QMutexLocker lock(&knownMutex);
        known.insert(key, name);
    }
    return name;
}

std::unique_ptr<TileImages> readTileImages(
    const TileSources& sources, const TileScale& requestedScale, qreal requestedRatio, const TileCacheFolders& folders)
{
    // What the renderer would make, so that the name and the check fit the file.
    const TileScale scale = TileRenderer::sanitizedScale(requestedScale);
    const qreal devicePixelRatio = TileRenderer::sanitizedRatio(requestedRatio);
    const QString relative = tileSourcesFolderName(sources, devicePixelRatio) + QLatin1Char('/')
        + tilesetCacheFileName(sources.background, sources.foreground, scale);
    for (const QString& folder : folders.preRendered) {
        if (auto images = readCacheFile(folder + QLatin1Char('/') + relative, sources, scale, devicePixelRatio))
            return images;
    }
    if (folders.userCache.isEmpty())
        return nullptr;
    return readCacheFile(folders.userCache + QLatin1Char('/') + relative, sources, scale, devicePixelRatio);
}

bool writeTileImages(const TileImages& images, const TileSources& sources, const TileCacheFolders& folders)
{
    // Pre-rendered folders are never written here: a bad file there is shadowed by the user's.
    if (folders.userCache.isEmpty())
        return false;
    const QString subfolder = tileSourcesFolderName(sources, images.devicePixelRatio());
    const QString path = folders.userCache + QLatin1Char('/') + subfolder + QLatin1Char('/')
        + tilesetCacheFileName(sources.background, sources.foreground, images.scale());
    QString error;
    if (!makeFolder(folders.userCache, PrivateFolder, &error)
        || !makeFolder(folders.userCache + QLatin1Char('/') + subfolder, PrivateFolder, &error)
        || !writeCacheFile(path, images, &error)) {
        qCWarning(lcScene) << "tile cache:" << error;
        return false;
    }
    return true;
}

std::unique_ptr<TileImages> renderTileImages(
    const TileSources& sources, const TileScale& scale, qreal devicePixelRatio, const TileCacheFolders& folders)
{
    if (auto images = readTileImages(sources, scale, devicePixelRatio, folders))
        return images;
    auto images = std::make_unique<TileImages>(
        sources, TileRenderer::sanitizedScale(scale), TileRenderer::sanitizedRatio(devicePixelRatio));
    writeTileImages(*images, sources, folders);
    return images;
}

std::unique_ptr<TileImages> renderTileImages(
    const QString& background, const QString& foreground, const TileScale& scale)
{
    return renderTileImages(TileSources { background, foreground, TileGraphics::HighlightSource }, scale, 1.0,
        TileCacheFolders::standard());
}

bool preRenderTilesets(const QString& folder, QString* error)
{
    QString message;
    const bool done = [&] {
        const QString target = folder.isEmpty() ? TileCacheFolders::standardInstallFolder() : folder;
        if (target.isEmpty()) {
            message = QStringLiteral("no writable data folder for the tile sets");
            return false;
        }
        if (!makeFolder(target, {}, &message))
            return false;
        const TileScale unit;
        for (int background = 0; background < TileGraphics::DesignCount; ++background) {
            for (int foreground = 0; foreground < TileGraphics::DesignCount; ++foreground) {
                const TileSources sources = TileGraphics::sources(background, foreground);
                // Rendered afresh: an installed set must not come from a user's cache.
                const TileImages images(sources, unit, 1.0);
                const QString subfolder = target + QLatin1Char('/') + tileSourcesFolderName(sources, 1.0);
                if (!makeFolder(subfolder, {}, &message))
                    return false;
                const QString path
                    = subfolder + QLatin1Char('/') + tilesetCacheFileName(sources.background, sources.foreground, unit);
                if (!writeCacheFile(path, images, &message))
                    return false;
            }
        }
        return true;
    }();
    if (!done) {
        if (error)
            *error = message;
        else
            qCWarning(lcScene) << "install:" << message;
    }
    return done;
}
