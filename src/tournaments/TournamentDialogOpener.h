#pragma once

#include <QtGlobal>

// What the preview and the upcoming box ask of the tournaments controller: the dialogs of a
// tournament. The controller implements it; tests give their own.
class TournamentDialogOpener {
public:
    virtual ~TournamentDialogOpener() = default;

    virtual void createJoinTournamentDialog(qint32 tournamentId) = 0;
    virtual void createTournamentDetailDialog(qint32 tournamentId) = 0;
};
