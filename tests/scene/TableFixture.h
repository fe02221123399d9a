#pragma once

// What a whole-table test needs around its TableItems: a tile graphics manager on the bundled
// art (its cache in the test's own folder) and a silent sound table, both installed.

#include "app/Identity.h"
#include "base/Installed.h"
#include "scene/TileCache.h"
#include "scene/TileGraphics.h"
#include "sound/Sound.h"
#include "sound/SoundEffects.h"

#include <QDir>

#include <memory>

namespace tablefixture {

class BundledTable {
public:
    // sharp: the worker renders each scale (as in the client); otherwise scaled sets stay the
    // quick copies of the base set, which have the same geometry and cost no rendering.
    explicit BundledTable(bool sharp, qreal ratio = 1.0)
        : m_sounds([] { return std::make_unique<NullSoundBackend>(); })
        , m_installedSounds(&m_sounds)
    {
        TileGraphics::Options options;
        options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = ratio;
        const TileCacheFolders folders = options.folders;
        options.render = [folders, sharp](const TileSources& sources, const TileScale& scale, qreal r) {
            if (!sharp && !(scale == TileScale {}))
                return std::unique_ptr<TileImages>();
            return renderTileImages(sources, scale, r, folders);
        };
        m_graphics = std::make_unique<TileGraphics>(options);
        m_installedGraphics = std::make_unique<mj::Installation<TileGraphics>>(m_graphics.get());
        m_graphics->setTileset(0, 0);
    }

    ~BundledTable()
    {
        m_graphics->onAboutToQuit();
        m_installedGraphics.reset();
    }

    TileGraphics& graphics() { return *m_graphics; }

private:
    SoundEffects m_sounds;
    mj::Installation<SoundEffects> m_installedSounds;
    std::unique_ptr<TileGraphics> m_graphics;
    std::unique_ptr<mj::Installation<TileGraphics>> m_installedGraphics;
};

}
