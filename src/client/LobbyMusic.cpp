/*
 * Keeps a single switch in a function-local static; play and stop call it only when it is set, and
 * Installation swaps in a new switch, then restores the old one.
 */
#include "client/LobbyMusic.h"

#include <utility>

namespace LobbyMusic {

namespace {

Switch& current()
{
    static Switch musicSwitch;
    return musicSwitch;
}

}

void setSwitch(Switch musicSwitch)
{
    current() = std::move(musicSwitch);
}

void play()
{
    if (current())
        current()(true);
}

void stop()
{
    if (current())
        current()(false);
}

Installation::Installation(Switch musicSwitch)
    : m_previous(std::exchange(current(), std::move(musicSwitch)))
{
}

Installation::~Installation()
{
    current() = std::move(m_previous);
}

}
