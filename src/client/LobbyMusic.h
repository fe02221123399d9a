#pragma once

#include <functional>

// The looping lobby music, switched on and off by the preferences. The sound table lives in the
// module that brings the audio libraries, which this library must not pull into the program, so
// the music is switched through a function that the owner of the sound table installs. Nothing
// plays until one is installed. GUI thread only.
namespace LobbyMusic {

// Called with true to play the music in a loop, false to stop it.
using Switch = std::function<void(bool play)>;

// An empty switch silences the music.
void setSwitch(Switch musicSwitch);
void play();
void stop();

// Installs a switch for a scope and puts the previous one back.
class Installation {
public:
    explicit Installation(Switch musicSwitch);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    Switch m_previous;
};

}
