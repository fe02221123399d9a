/*
 * Runs on a worker thread. Each handed-over set is passed to the write function and its images
 * dropped, then the render function makes the result that takeResult hands out. Failures in either
 * step are logged and swallowed, so a failed render leaves the result empty.
 */
#include "scene/ResizeWorker.h"

#include "scene/SceneLog.h"

#include <exception>

ResizeWorker::ResizeWorker(const TileSources& sources, const TileScale& scale, qreal devicePixelRatio,
    TileRenderFunction render, QObject* parent)
    : ResizeWorker(sources, scale, devicePixelRatio, std::move(render), {}, {}, parent)
{
}

ResizeWorker::ResizeWorker(const TileSources& sources, const TileScale& scale, qreal devicePixelRatio,
    TileRenderFunction render, std::vector<UnwrittenTileSet> unwritten, TileWriteFunction write, QObject* parent)
    : QThread(parent)
    , m_sources(sources)
    , m_scale(scale)
    , m_devicePixelRatio(devicePixelRatio)
    , m_render(std::move(render))
    , m_unwritten(std::move(unwritten))
    , m_write(std::move(write))
{
    setObjectName(QStringLiteral("ResizeWorker"));
}

ResizeWorker::~ResizeWorker()
{
    // Blocks until run() returns, so deleting a running worker never frees members that run()
    // still uses.
    wait();
}

void ResizeWorker::run()
{
    // First, so that a render of the same set finds it in the cache.
    for (UnwrittenTileSet& set : m_unwritten) {
        try {
            // A missing write function or a set without images is skipped silently.
            if (m_write && set.images)
                m_write(*set.images, set.sources);
        } catch (const std::exception& e) {
            qCWarning(lcScene) << "tile cache write failed:" << e.what();
        } catch (...) {
            qCWarning(lcScene) << "tile cache write failed";
        }
        // Runs whether the write succeeded or threw.
        set.images.reset();
    }
    // Nothing may leave a thread's run(): a failure keeps the quick copy on screen.
    try {
        m_result = m_render(m_sources, m_scale, m_devicePixelRatio);
    } catch (const std::exception& e) {
        qCWarning(lcScene) << "tile rendering failed:" << e.what();
    } catch (...) {
        qCWarning(lcScene) << "tile rendering failed";
    }
}
