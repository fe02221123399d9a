#pragma once

// Who sits where at a table as its window shows it: the player ids by seat (0 bottom, 1 right,
// 2 top, 3 left), -1 for a free seat, beside the table's model. The records are looked up in
// the model at use, so a player who left or a reset model never leaves a stale record behind.

#include "table/GameModel.h"

#include <QPointer>

#include <array>

class TableSeats {
public:
    static constexpr int Count = 4;

    explicit TableSeats(qint32 ownPlayerId);

    GameModel* model() const { return m_model; }
    void setModel(GameModel* model) { m_model = model; }
    qint32 ownPlayerId() const { return m_ownPlayerId; }

    // The player id at a seat, -1 for a free seat.
    qint32 playerId(int seat) const;
    // The model's record of the player at a seat; null for a free seat or without a model.
    const PlayerData* player(int seat) const;
    // The seat of a player id, -1 when no seat holds it.
    int seatOf(qint32 playerId) const;
    // As seatOf, with a warning when no seat holds him: the event's scene steps are skipped.
    int eventSeat(qint32 playerId, const char* event) const;
    // The own player holds seat 0 at a table with a model.
    bool isOwnSeatTaken() const;

    // Seats the model's players: the own player at the bottom, or east when watching.
    void seatPlayers();
    void clear() { m_ids.fill(-1); }
    // The seat is free from now on.
    void unseat(qint32 playerId);

    // The wind after a wind; -1 for a wind outside 0-3.
    static int nextWind(int wind);

private:
    QPointer<GameModel> m_model;
    qint32 m_ownPlayerId;
    std::array<qint32, Count> m_ids { -1, -1, -1, -1 };
};
