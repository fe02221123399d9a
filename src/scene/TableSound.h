#pragma once

#include "sound/SoundEffects.h"

#include <functional>

// The table's sound effects. The sound table lives in the module that brings the audio
// libraries, and this library must not pull them into the program, so items play through a
// player that whoever owns the sound table installs. Nothing plays until one is installed.
// GUI thread only.
namespace TableSound {

using Player = std::function<void(SoundEffect)>;

// An empty player silences the table.
void setPlayer(Player player);
void play(SoundEffect effect);

// The player over the installed SoundEffects, for the module or a test that links the sound
// library.
inline void playThroughSoundEffects(SoundEffect effect)
{
    if (SoundEffects* effects = SoundEffects::instance())
        effects->play(effect);
}

// Installs a player for a scope and puts the previous one back.
class Installation {
public:
    explicit Installation(Player player);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    Player m_previous;
};

}
