#pragma once

#include "domain/TournamentInfo.h"

#include <QMetaObject>

#include <functional>

class QObject;

// What the game controller needs of the tournament lobby: whether a tournament is known,
// its record, and word of tournaments appearing and changing. The tournaments' lobby
// model implements it.
class TournamentLobby {
public:
    virtual ~TournamentLobby() = default;

    virtual bool hasTournament(qint32 tournamentId) const = 0;
    // Only for a tournament hasTournament() knows.
    virtual const TournamentInfo& tournamentInfo(qint32 tournamentId) const = 0;

    // The callbacks run as long as context lives.
    virtual QMetaObject::Connection connectTournamentAdded(
        QObject* context, std::function<void(const TournamentInfo&)> onAdded)
        = 0;
    virtual QMetaObject::Connection connectTournamentUpdates(
        QObject* context, std::function<void(qint32 tournamentId, const TournamentInfoUpdates&)> onUpdate)
        = 0;
};
