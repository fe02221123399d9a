#pragma once

#include "base/Installed.h"
#include "sound/Sound.h"

#include <QDebug>
#include <QString>

#include <array>
#include <memory>
#include <optional>

// The effects, in table order.
enum class SoundEffect : int {
    Hover,
    TileDiscarded,
    Joined,
    Left,
    Chow,
    Pong,
    Kong,
    Mahjong,
    Washout,
    Start,
    MeldSuggestion,
    MeldPassOnly,
    WindAssignment,
    LobbyMusic,
};

// The client's sound effects: loaded once with the main window as owner, played when the
// "game/sound" setting is on, with at most one effect looping. The program installs its one
// table (SoundEffects::instance(), nullptr when none is installed).
class SoundEffects : public mj::Installed<SoundEffects> {
public:
    enum PlayFlag {
        Loop = 1, // play in a loop; this becomes the looping effect
        Exclusive = 2, // stop every other effect first
    };

    static constexpr int effectCount = 14;
    static constexpr const char* settingKey = "game/sound";

    explicit SoundEffects(SoundBackendFactory factory = createDefaultSoundBackend);
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // Used by the next load().
    void setBackendFactory(SoundBackendFactory factory);

    // Opens the audio output and loads every effect from "sounds:/<name>.wav", replacing
    // what an earlier load gave. A missing or unplayable file leaves that effect silent.
    void load(QWidget* owner);
    void play(SoundEffect id, int flags = 0);
    void stop(SoundEffect id);
    // The claim sound of a meld kind (the meld type's bit values: 1 chow, 2 pong, 8 kong, 16 mahjong).
    void playForMeld(int meldKind);

    std::optional<SoundEffect> loopingEffect() const { return m_looping; }
    bool hasSound(SoundEffect id) const;

    // "sounds:/hover" and so on; the file is this name followed by ".wav".
    static QString effectName(SoundEffect id);

private:
    static bool isValid(SoundEffect id);
    Sound* sound(SoundEffect id) const;

    SoundBackendFactory m_factory;
    // Declared before the sounds, which may depend on it, so it outlives them.
    std::unique_ptr<SoundBackend> m_backend;
    std::array<std::unique_ptr<Sound>, effectCount> m_sounds;
    std::optional<SoundEffect> m_looping;
};

QDebug operator<<(QDebug debug, SoundEffect id);
