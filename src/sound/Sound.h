#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// One playable sound effect.
class Sound {
public:
    virtual ~Sound();
    // Once (restarting from the beginning when still playing) or in an endless loop.
    virtual void play(bool loop) = 0;
    virtual void stop() = 0;
};

// The audio output the effects play through.
class SoundBackend {
public:
    virtual ~SoundBackend();
    // Prepares the output for the owner window (may be null). False leaves every effect silent.
    virtual bool initialize(QWidget* owner) = 0;
    // A sound of the WAVE file at the absolute path, or null when it cannot be played.
    virtual std::unique_ptr<Sound> createSound(const QString& filePath) = 0;
};

using SoundBackendFactory = std::function<std::unique_ptr<SoundBackend>()>;

// Plays nothing; used when no audio output can be had.
class NullSoundBackend final : public SoundBackend {
public:
    bool initialize(QWidget* owner) override;
    std::unique_ptr<Sound> createSound(const QString& filePath) override;
};

// The QSoundEffect backend when an application object exists, else the null one.
std::unique_ptr<SoundBackend> createDefaultSoundBackend();
