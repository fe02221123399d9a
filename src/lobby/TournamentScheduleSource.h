#pragma once

#include "domain/TournamentInfo.h"

#include <QList>
#include <QObject>

// The tournaments the lobby knows, as the coming events need them: each record with its
// round schedule and the player's registration (TournamentInfo::flag). The tournament
// lobby serves it; tests fill their own.
class TournamentScheduleSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Ascending.
    virtual QList<qint32> tournamentIds() const = 0;
    // The record of a known id; a default record for any other.
    virtual TournamentInfo tournamentInfo(qint32 id) const = 0;

signals:
    void tournamentAdded(const TournamentInfo& info);
    void tournamentUpdated(const TournamentInfo& info);
    void tournamentRemoved(qint32 id);
};
