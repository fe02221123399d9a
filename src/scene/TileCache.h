#pragma once

#include "scene/TileImages.h"
#include "scene/TileSetFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Makes an image set; must be safe to call on the worker thread.
using TileRenderFunction
    = std::function<std::unique_ptr<TileImages>(const TileSources& sources, const TileScale& scale, qreal ratio)>;
// Stores a set rendered from sources; must be safe to call on the worker thread.
using TileWriteFunction = std::function<void(const TileImages& images, const TileSources& sources)>;

// Where tile image sets are kept on disk. Pre-rendered sets are read only; rendered sets are
// written to the user's cache. Each folder holds one subfolder per source digest (see
// tileSourcesFolderName), and in it one file per design and scale, named by
// tilesetCacheFileName.
struct TileCacheFolders {
    // Written: "tilesets" under the cache location (made 0700).
    QString userCache;
    // Read only, searched in order: "tilesets" under each data location, the user's first.
    QStringList preRendered;

    static TileCacheFolders standard();
    // Where "client --install" writes: "tilesets" under the user's writable data location.
    static QString standardInstallFolder();
};

// A larger cache file is not read: no real set comes near it. Cache files are TileSetFiles.
inline constexpr qint64 MaxTileCacheFileSize = TileSetFile::MaxBytes;

// The 32-bit name of a design at a scale: "tileset_0x" + 8 lower-case hex digits + ".dat".
// Stable across runs, machines and Qt versions.
QString tilesetCacheFileName(const QString& background, const QString& foreground, const TileScale& scale);

// The subfolder for one design at one pixel ratio: a digest of the three sources' bytes, the
// renderer's version and the ratio, so redrawn art or a new renderer never reads old sets.
QString tileSourcesFolderName(const TileSources& sources, qreal devicePixelRatio);

// Reads the set from the pre-rendered folders or the user cache when a usable, intact file is
// there; else renders it and writes it to the user cache (never to a pre-rendered folder). A
// file is usable unless it is older than a source found on disk; it is intact when it is within
// MaxTileCacheFileSize, reads whole, and holds exactly this scale and the geometry the renderer
// computes. Scale and ratio are first brought into the renderer's range. Never fails: a write
// error is logged and the rendered set returned. Callable from any thread.
std::unique_ptr<TileImages> renderTileImages(
    const TileSources& sources, const TileScale& scale, qreal devicePixelRatio, const TileCacheFolders& folders);
// The cache lookup alone: the set renderTileImages would read, or nothing. Any thread.
std::unique_ptr<TileImages> readTileImages(
    const TileSources& sources, const TileScale& scale, qreal devicePixelRatio, const TileCacheFolders& folders);
// The cache write alone: a set rendered from sources, into the user cache (never a pre-rendered
// folder), its folders made as needed. False without a user cache or on a failure (logged).
// Any thread.
bool writeTileImages(const TileImages& images, const TileSources& sources, const TileCacheFolders& folders);
// The same with the standard folders, ratio 1 and the standard highlight sheet.
std::unique_ptr<TileImages> renderTileImages(
    const QString& background, const QString& foreground, const TileScale& scale);

// Renders every design at scale 1 into folder (the standard install folder when empty). On a
// folder or file failure, returns false with a message naming what failed.
bool preRenderTilesets(const QString& folder = {}, QString* error = nullptr);
