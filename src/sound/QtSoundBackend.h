#pragma once

#include "sound/Sound.h"
#include "sound/WaveFile.h"

#include <QPointer>
#include <QSoundEffect>

#include <optional>

// What QSoundEffect can decode: PCM with 8, 16 or 32 bits and a usable rate and channel count.
bool isPlayableWaveFormat(const WaveFormat& format);

// A sound over QSoundEffect. The effect object belongs to the parent given (the owner window
// or the application), so it may be gone before this sound; then playing does nothing.
class QtSound final : public Sound {
public:
    // A sound that failed to load is loaded again when next played, this many times in a row
    // at most; each attempt loads in the background, so the caller never waits for it.
    static constexpr int MaxReloads = 3;

    QtSound(const QString& filePath, QObject* parent);
    ~QtSound() override;

    void play(bool loop) override;
    void stop() override;

    QSoundEffect* effect() const { return m_effect; }
    // Reloads since the sound was last ready.
    int failedReloads() const { return m_reloads; }

private:
    void start(bool loop);

    QPointer<QSoundEffect> m_effect;
    int m_reloads = 0;
    // Set while a reload runs: whether the play waiting for it loops.
    std::optional<bool> m_pendingLoop;
};

// Plays through Qt Multimedia. Files are checked with our own WAVE reader first, so an
// unplayable file leaves its effect empty at load instead of failing later.
// Without an output device it warns once, and Qt's own warning for each effect is dropped
// while it exists.
class QtSoundBackend final : public SoundBackend {
public:
    QtSoundBackend() = default;
    ~QtSoundBackend() override;
    QtSoundBackend(const QtSoundBackend&) = delete;
    QtSoundBackend& operator=(const QtSoundBackend&) = delete;

    bool initialize(QWidget* owner) override;
    std::unique_ptr<Sound> createSound(const QString& filePath) override;

private:
    QPointer<QObject> m_parent;
    bool m_withoutOutput = false;
};
