/*
 * Provides the abstract sound types' destructors, a backend that accepts any owner and creates no
 * sounds, and the factory that picks the QSoundEffect backend only when an application object
 * exists.
 */
#include "sound/Sound.h"

#include "sound/QtSoundBackend.h"

#include <QCoreApplication>

Sound::~Sound() = default;

SoundBackend::~SoundBackend() = default;

bool NullSoundBackend::initialize(QWidget*)
{
    return true;
}

std::unique_ptr<Sound> NullSoundBackend::createSound(const QString&)
{
    return nullptr;
}

std::unique_ptr<SoundBackend> createDefaultSoundBackend()
{
    // QSoundEffect needs an event loop to load and play.
    if (!QCoreApplication::instance())
        return std::make_unique<NullSoundBackend>();
    return std::make_unique<QtSoundBackend>();
}
