#pragma once

// A tile graphics manager installed for one test function, its base and scaled sets rendered
// from the tile art that TileArtFixture.h writes (flat colours, distinct sizes per pose), and a
// sound table over a recording backend, so hover sounds can be counted.

#include "RecordingSound.h"
#include "TileArtFixture.h"
#include "base/Installed.h"
#include "scene/TableSound.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "sound/SoundEffects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>

namespace handfixture {

using soundfixture::RecordingBackend;

struct Graphics {
    tileart::Art art;
    std::unique_ptr<TileGraphics> graphics;
    std::unique_ptr<mj::Installation<TileGraphics>> installation;
    std::shared_ptr<QStringList> played = std::make_shared<QStringList>();
    std::unique_ptr<SoundEffects> sounds;
    std::unique_ptr<mj::Installation<SoundEffects>> soundInstallation;
    TableSound::Installation player { TableSound::playThroughSoundEffects };

    // The scaled set at scale, the base set at 1.
    explicit Graphics(const TileScale& scale = { 1.0, 1.0, 1.0 })
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/hand-art");
        art = tileart::make(folder);
        const TileSources sources = art.sources(true, true);
        TileGraphics::Options options;
        options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = 1;
        options.render = [sources](const TileSources&, const TileScale& s, qreal ratio) {
            return std::make_unique<TileImages>(sources, s, ratio);
        };
        graphics = std::make_unique<TileGraphics>(options);
        installation = std::make_unique<mj::Installation<TileGraphics>>(graphics.get());
        graphics->basePainter().setImages(std::make_unique<TileImages>(sources, TileScale { 1.0, 1.0, 1.0 }));
        graphics->scaledPainter().setImages(std::make_unique<TileImages>(sources, scale));

        // Every effect file exists, so the recording backend makes a sound for each.
        const QString soundFolder = QDir::tempPath() + QStringLiteral("/hand-sounds");
        QDir().mkpath(soundFolder);
        for (int i = 0; i < SoundEffects::effectCount; ++i) {
            const QString name = SoundEffects::effectName(SoundEffect(i)).section(QLatin1Char('/'), -1);
            QFile file(soundFolder + QLatin1Char('/') + name + QStringLiteral(".wav"));
            if (file.open(QIODevice::WriteOnly))
                file.write("not read by the recording backend");
        }
        QDir::setSearchPaths(QStringLiteral("sounds"), { soundFolder });
        sounds = std::make_unique<SoundEffects>([p = played] { return std::make_unique<RecordingBackend>(p); });
        sounds->load(nullptr);
        soundInstallation = std::make_unique<mj::Installation<SoundEffects>>(sounds.get());
    }

    ~Graphics()
    {
        soundInstallation.reset();
        installation.reset();
    }

    const TileImages& scaled() const { return *graphics->scaledPainter().images(); }
    const TileImages& base() const { return *graphics->basePainter().images(); }
};

}
