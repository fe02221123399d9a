#include "scene/ResizeWorker.h"

#include "scene/SceneLog.h"

#include <exception>

ResizeWorker::ResizeWorker(const TileSources& sources, const TileScale& scale, qreal devicePixelRatio,
    TileRenderFunction render, QObject* parent)
    : QThread(parent)
    , m_sources(sources)
    , m_scale(scale)
    , m_devicePixelRatio(devicePixelRatio)
    , m_render(std::move(render))
{
    setObjectName(QStringLiteral("ResizeWorker"));
}

ResizeWorker::~ResizeWorker()
{
    wait();
}

void ResizeWorker::run()
{
    // Nothing may leave a thread's run(): a failure keeps the quick copy on screen.
    try {
        m_result = m_render(m_sources, m_scale, m_devicePixelRatio);
    } catch (const std::exception& e) {
        qCWarning(lcScene) << "tile rendering failed:" << e.what();
    } catch (...) {
        qCWarning(lcScene) << "tile rendering failed";
    }
}
