#pragma once

#include "scene/TileCache.h"
#include "scene/TileImages.h"

#include <QThread>

#include <memory>

// Renders one image set off the GUI thread. Everything it needs is copied in when it is made;
// the result is read only after the thread has finished.
class ResizeWorker : public QThread {
    Q_OBJECT

public:
    ResizeWorker(const TileSources& sources, const TileScale& scale, qreal devicePixelRatio, TileRenderFunction render,
        QObject* parent = nullptr);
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
    std::unique_ptr<TileImages> m_result;
};
