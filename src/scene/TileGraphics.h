#pragma once

#include "base/Installed.h"
#include "scene/ResizeWorker.h"
#include "scene/TileCache.h"
#include "scene/TileImages.h"
#include "scene/TilePainter.h"
#include "scene/TileRenderer.h"

#include <QObject>
#include <QPixmap>
#include <QStringList>

#include <memory>
#include <vector>

// The chosen tile design and the scale the table is drawn at. Holds two painters: the base set
// (scale 1) and the scaled set (game scale). A scale change shows at once as a quick rescale of
// the base set while one worker renders the sharp set; the last request wins.
//
// Made by the application after its application object and installed for its lifetime; tests
// install their own. GUI thread only.
class TileGraphics : public QObject, public mj::Installed<TileGraphics> {
    Q_OBJECT

public:
    struct Options {
        TileCacheFolders folders = TileCacheFolders::standard();
        // Makes every set. Empty: renderTileImages with the folders above, except that the base
        // set is only read or rendered on the GUI thread and written later by the worker.
        TileRenderFunction render;
        // How the worker writes a base set rendered on the GUI thread (render empty only).
        // Empty: writeTileImages with the folders above.
        TileWriteFunction write;
        // 0: the application's.
        qreal devicePixelRatio = 0;
    };

    explicit TileGraphics(QObject* parent = nullptr);
    explicit TileGraphics(Options options, QObject* parent = nullptr);
    ~TileGraphics() override;

    static constexpr int DesignCount = 5;
    // Every design's highlight sheet.
    static inline const QString HighlightSource = QStringLiteral("resources:/tile-highlights-red.png");
    // No component grows beyond the largest scale the renderer draws.
    static constexpr double MaxScale = TileRenderer::MaxScale;
    // Translated display names, in list order; a design is chosen by its positions.
    static QStringList backgrounds();
    static QStringList foregrounds();
    // The sources of a design; positions outside 0-4 mean 0.
    static TileSources sources(int background, int foreground);

    // Does nothing for the stored pair. Positions outside 0-4 mean 0 (warned).
    void setTileset(int background, int foreground);
    // Each component becomes trunc(c * 32) / 32, at least 1/32 and at most MaxScale; a call with
    // a non-finite component does nothing.
    // Before any design is chosen the scale is only stored.
    void setGameScale(const TileScale& scale);
    void setGameScale(double x, double y, double z) { setGameScale(TileScale { x, y, z }); }
    TileScale gameScale() const { return m_scale; }

    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    // Renders both sets again for another screen. Kept within the renderer's range; a ratio
    // that is not positive and finite is ignored.
    void setDevicePixelRatio(qreal ratio);

    // The pictures of the application's base and scaled sets; null without an instance or
    // before its sets are made.
    static const TileImages* currentBaseImages();
    static const TileImages* currentScaledImages();

    TilePainter& basePainter() { return m_basePainter; }
    TilePainter& scaledPainter() { return m_scaledPainter; }

    // The marker above the own hand's last tile; loaded on first use, gone with this object.
    QPixmap lastTileMarker() const;

    bool isWorkerRunning() const { return m_worker != nullptr; }

signals:
    void tileGraphicsChanged();
    void gameScaleChanged();

public slots:
    void onThreadFinished();
    void onAboutToQuit();

private:
    void startWorker();
    void renderBase();

    Options m_options;
    TileSources m_sources;
    TileScale m_scale;
    qreal m_devicePixelRatio = 1.0;
    bool m_busy = false;
    // Destroyed in reverse: the scaled painter first.
    TilePainter m_basePainter;
    TilePainter m_scaledPainter;
    ResizeWorker* m_worker = nullptr;
    // Base sets the GUI thread rendered itself, for the next worker to write.
    bool m_deferBaseWrites = false;
    std::vector<UnwrittenTileSet> m_unwritten;
    mutable QPixmap m_lastTileMarker;
};
