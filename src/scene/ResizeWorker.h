#pragma once

#include "scene/TileCache.h"
#include "scene/TileImages.h"

#include <QThread>

#include <memory>
#include <vector>

// A set made on the GUI thread that is not in the cache yet.
struct UnwrittenTileSet {
    TileSources sources;
    // Shares the shown set's pictures, so the shown set may go meanwhile.
    std::unique_ptr<TileImages> images;
};

// Renders one image set off the GUI thread, after writing the sets handed to it, so that no
// cache write blocks the GUI thread. Everything it needs is moved in when it is made; the result
// is read only after the thread has finished.
class ResizeWorker : public QThread {
    Q_OBJECT

public:
    ResizeWorker(const TileSources& sources, const TileScale& scale, qreal devicePixelRatio, TileRenderFunction render,
        QObject* parent = nullptr);
    // Writes each of unwritten through write before it renders.
    ResizeWorker(const TileSources& sources, const TileScale& scale, qreal devicePixelRatio, TileRenderFunction render,
        std::vector<UnwrittenTileSet> unwritten, TileWriteFunction write, QObject* parent = nullptr);
    ~ResizeWorker() override;

    const TileSources& sources() const { return m_sources; }
    TileScale scale() const { return m_scale; }
    qreal devicePixelRatio() const { return m_devicePixelRatio; }

    // The rendered set once finished; nothing when rendering failed or was already taken.
    std::unique_ptr<TileImages> takeResult() { return std::move(m_result); }

protected:
    void run() override;

private:
    const TileSources m_sources;
    const TileScale m_scale;
    const qreal m_devicePixelRatio;
    const TileRenderFunction m_render;
    std::vector<UnwrittenTileSet> m_unwritten;
    const TileWriteFunction m_write;
    std::unique_ptr<TileImages> m_result;
};
