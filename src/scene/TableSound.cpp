/*
 * Holds one shared player in a function-local static; play calls it only when it is non-empty, and
 * Installation swaps one in and restores the old one when destroyed.
 */
#include "scene/TableSound.h"

#include <utility>

namespace TableSound {

namespace {

Player& current()
{
    static Player player;
    return player;
}

}

void setPlayer(Player player)
{
    current() = std::move(player);
}

void play(SoundEffect effect)
{
    if (current())
        current()(effect);
}

Installation::Installation(Player player)
    : m_previous(std::exchange(current(), std::move(player)))
{
}

Installation::~Installation()
{
    current() = std::move(m_previous);
}

}
