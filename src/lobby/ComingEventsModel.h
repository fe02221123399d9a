#pragma once

#include "domain/LobbyValues.h"
#include "domain/ServerTypes.h"
#include "domain/TournamentInfo.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>

#include <map>

class ConnectionManager;
class TournamentScheduleSource;

// One time-ordered list of what is about to happen: the server's maintenance
// announcements merged with the rounds of the tournaments the player is registered in.
class ComingEventsModel : public QObject {
    Q_OBJECT
public:
    enum Kind : qint32 {
        Maintenance = 0,
        TournamentStart = 1,
        RoundStart = 2,
        RoundEnd = 3,
    };

    // Either pointer may be null: that source then contributes nothing. Asks the server
    // for its announcements and loads the schedules the source holds now.
    ComingEventsModel(ConnectionManager* connection, TournamentScheduleSource* tournaments, QObject* parent = nullptr);

    const ComingEvents& comingEvents() const { return m_merged; }

signals:
    // The merged list after every rebuild, changed or not.
    void comingEventsChanged(const ComingEvents& events);

public slots:
    void onComingServerEvents(const ComingEvents& comingEvents);
    void onTournamentAdded(const TournamentInfo& info);
    void onTournamentUpdated(const TournamentInfo& info);
    void onTournamentRemoved(qint32 tournamentInt);

private:
    struct Schedule {
        QList<QDateTime> starts;
        // Never longer than starts; shorter when the server sent too few lengths.
        QList<int> lengths;

        friend bool operator==(const Schedule&, const Schedule&) = default;
    };

    static bool isFollowed(const TournamentInfo& info);
    Schedule scheduleOf(const TournamentInfo& info);
    void loadSchedules();
    void rebuildTournamentEvents();
    void merge();

    TournamentScheduleSource* m_tournaments; // not owned
    ComingEvents m_serverEvents;
    ComingEvents m_tournamentEvents;
    ComingEvents m_merged;
    std::map<qint32, Schedule> m_schedules;
    // Tournaments whose missing round lengths were reported already.
    QSet<qint32> m_reportedShortSchedules;
};
