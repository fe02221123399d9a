/*
 * Maps the four screen seats to player ids. seatPlayers() puts at seat 0 the own player if seated,
 * else the player with wind 0, then fills seats 1 to 3 with the following winds. If the bottom
 * player has wind 2, seats 1, 2 and 3 get winds 3, 0 and 1. An empty seat holds -1.
 */
#include "game/TableSeats.h"

#include "game/GameLog.h"

TableSeats::TableSeats(qint32 ownPlayerId)
    : m_ownPlayerId(ownPlayerId)
{
}

qint32 TableSeats::playerId(int seat) const
{
    // Out-of-range seats answer -1, like an empty seat.
    return seat >= 0 && seat < Count ? m_ids[std::size_t(seat)] : -1;
}

const PlayerData* TableSeats::player(int seat) const
{
    const qint32 id = playerId(seat);
    return id != -1 && m_model ? m_model->findPlayer(id) : nullptr;
}

int TableSeats::seatOf(qint32 playerId) const
{
    // -1 marks an empty seat, so it is never matched to one.
    if (playerId == -1)
        return -1;
    for (int seat = 0; seat < Count; ++seat) {
        if (m_ids[std::size_t(seat)] == playerId)
            return seat;
    }
    return -1;
}

int TableSeats::eventSeat(qint32 playerId, const char* event) const
{
    const int seat = seatOf(playerId);
    if (seat < 0)
        qCWarning(lcGame) << event << ": unknown player id" << playerId << "- the scene step is skipped";
    return seat;
}

bool TableSeats::isOwnSeatTaken() const
{
    // Only true when seat 0 holds the own player and the own id is known.
    return m_model && playerId(0) == m_ownPlayerId && m_ownPlayerId != -1;
}

int TableSeats::nextWind(int wind)
{
    if (wind < 0 || wind > 3)
        return -1;
    return (wind + 1) % 4;
}

void TableSeats::seatPlayers()
{
    m_ids.fill(-1);
    if (!m_model)
        return;
    const PlayerData* bottom = m_model->isOwnPlayerSeated() ? m_model->ownPlayer() : m_model->playerByWind(0);
    int wind = 0;
    // Without a bottom player the winds start from 0, so seat 1 gets wind 1.
    if (bottom) {
        m_ids[0] = bottom->id();
        wind = bottom->wind();
    }
    for (int seat = 1; seat < Count; ++seat) {
        wind = nextWind(wind);
        if (wind == -1) {
            qCWarning(lcGame) << "invalid wind at seat" << seat;
            break;
        }
        if (const PlayerData* player = m_model->playerByWind(wind))
            m_ids[std::size_t(seat)] = player->id();
    }
}

void TableSeats::unseat(qint32 playerId)
{
    // Clears every seat holding the id, leaving the other seats in place.
    for (qint32& seat : m_ids) {
        if (seat == playerId)
            seat = -1;
    }
}
