#pragma once

// The client's store of every tournament the server announced, and the tournament
// lobby's item model: one row of eight cells per tournament.

#include "domain/TournamentInfo.h"

#include <QList>
#include <QStandardItemModel>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class TournamentLobby;
class TournamentScheduleSource;

namespace TournamentColumns {
enum : int {
    Registered = 0, // check icon; the flag under LobbyRoles::Registered
    Start = 1, // QDateTime
    Status = 2, // int, TournamentInfo::status_t
    Name = 3, // plain text
    Rules = 4, // RulesColumnType
    Players = 5, // TournamentRegisteredInfo
    BuyIn = 6, // qint64 cents, bet + fee
    Pot = 7, // qint64 cents, TournamentInfo::prizePool()
    Count = 8,
};
}

class TournamentsLobbyModel : public QStandardItemModel {
    Q_OBJECT
public:
    explicit TournamentsLobbyModel(QObject* parent = nullptr);
    ~TournamentsLobbyModel() override;

    bool hasTournament(qint32 id) const;
    // A copy of the stored record; nothing for an id that is not (or no longer) stored,
    // which callers reach in races with tournamentRemoved.
    std::optional<TournamentInfo> tournamentInfo(qint32 id) const;
    // The stored record itself, valid until the next change to the model; null when absent.
    const TournamentInfo* findTournament(qint32 id) const;
    // Whether the id was in the server's last list of the player's tournaments.
    bool isRegistered(qint32 id) const;
    // Ascending.
    QList<qint32> tournamentIds() const;
    // The lowest stored id with this persistent id; -1 if none.
    qint32 tournamentIdForPersistentId(qint32 persistentId) const;
    // Column 0 of the tournament's row; invalid when not stored.
    QModelIndex indexOf(qint32 id) const;
    // Header labels and tooltips in the current language.
    void retranslate();

    // The same store through the interfaces the coming events and the game controller use.
    TournamentScheduleSource* scheduleSource() const;
    TournamentLobby* gameLobby() const;

    // 64-bit money: bet + fee of 32-bit server values overflows int.
    static qint64 buyIn(const TournamentInfo& info);

public slots:
    void addOrUpdateTournament(const TournamentInfo& info);
    void updateTournamentInfo(qint32 tournamentId, const TournamentInfoUpdates& updates);
    void onRegisteredNotification(const std::vector<qint32>& tournamentIds);
    void onTournamentRemoved(qint32 tournamentId);
    void onTournamentRegisterSuccess(qint32 tournamentId);
    // Also receives the server's discard of the player from a tournament.
    void onTournamentUnregisterSuccess(qint32 tournamentId);
    void onTournamentLeaveSuccess(qint32 tournamentId);

signals:
    void tournamentAdded(const TournamentInfo& info);
    // Any change to a stored tournament, with the record after it.
    void tournamentUpdated(const TournamentInfo& info);
    // After the row and the record are gone.
    void tournamentRemoved(qint32 tournamentId);
    // After tournamentUpdated, only from a status that was set.
    void tournamentStatusChanged(
        qint32 tournamentId, TournamentInfo::status_t oldStatus, TournamentInfo::status_t newStatus);
    // The changes just applied to a stored tournament, after tournamentUpdated.
    void updatesApplied(qint32 tournamentId, const TournamentInfoUpdates& updates);

private:
    struct Entry {
        TournamentInfo info;
        QList<QStandardItem*> cells; // owned by the model once the row is appended
    };

    QList<QStandardItem*> makeCells(const TournamentInfo& info) const;
    void setRegistered(qint32 id, bool registered, const char* missingWarning);
    void updateRow(Entry& entry);
    void setHeaders();

    std::vector<qint32> m_registeredIds;
    std::map<qint32, Entry> m_tournaments;
    TournamentScheduleSource* m_scheduleSource; // child
    std::unique_ptr<TournamentLobby> m_gameLobby;
};
