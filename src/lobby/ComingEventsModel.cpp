/*
 * Keeps three lists of coming events: the server's announcements as received, events made from the
 * schedules of followed tournaments, and their merge. Server events arrive through
 * onComingServerEvents; tournament adds, updates and removals edit m_schedules, which
 * rebuildTournamentEvents turns into start and end events. Both paths sort their own list and end
 * in merge, which combines the two sorted lists and emits the result. Because the constructor
 * loads schedules, comingEventsChanged fires once before any receiver can have connected.
 */
#include "lobby/ComingEventsModel.h"

#include "lobby/LobbyLog.h"
#include "lobby/TournamentScheduleSource.h"
#include "server/ConnectionManager.h"

#include <algorithm>
#include <iterator>

ComingEventsModel::ComingEventsModel(
    ConnectionManager* connection, TournamentScheduleSource* tournaments, QObject* parent)
    : QObject(parent)
    , m_tournaments(tournaments)
{
    if (connection) {
        connect(connection, &ConnectionManager::comingEvents, this, &ComingEventsModel::onComingServerEvents);
        // Connected first so that the answer to this query is received.
        connection->query_coming_events();
    }
    if (tournaments) {
        connect(tournaments, &TournamentScheduleSource::tournamentAdded, this, &ComingEventsModel::onTournamentAdded);
        connect(
            tournaments, &TournamentScheduleSource::tournamentUpdated, this, &ComingEventsModel::onTournamentUpdated);
        connect(
            tournaments, &TournamentScheduleSource::tournamentRemoved, this, &ComingEventsModel::onTournamentRemoved);
        // A source that goes first leaves its schedules behind; they still count.
        connect(tournaments, &QObject::destroyed, this, [this] { m_tournaments = nullptr; });
    }
    loadSchedules();
}

bool ComingEventsModel::isFollowed(const TournamentInfo& info)
{
    // Only a tournament with its flag set that is also active counts.
    return info.flag && info.isActive();
}

ComingEventsModel::Schedule ComingEventsModel::scheduleOf(const TournamentInfo& info)
{
    // Lengths are cut to the number of starts: 3 starts with 5 lengths keep 3; 3 starts with 2
    // lengths keep 2, and the third round gets no end.
    Schedule schedule { info.roundsStart, info.roundsLength.mid(0, info.roundsStart.size()) };
    // Warns once per tournament id; the set is never cleared, so a tournament removed and added
    // again is not reported twice.
    if (schedule.lengths.size() < schedule.starts.size() && !m_reportedShortSchedules.contains(info.id)) {
        m_reportedShortSchedules.insert(info.id);
        qCWarning(lcLobby) << "tournament" << info.id << "has" << schedule.starts.size() << "round starts but only"
                           << schedule.lengths.size() << "round lengths; rounds without a length get no end";
    }
    return schedule;
}

void ComingEventsModel::loadSchedules()
{
    // Starts from nothing, so only tournaments the source holds now are kept.
    m_schedules.clear();
    if (m_tournaments) {
        for (const qint32 id : m_tournaments->tournamentIds()) {
            const TournamentInfo info = m_tournaments->tournamentInfo(id);
            // The same test as for a tournament added later: a schedule alone does not
            // make the player a participant.
            if (isFollowed(info))
                m_schedules[info.id] = scheduleOf(info);
        }
    }
    rebuildTournamentEvents();
}

void ComingEventsModel::onComingServerEvents(const ComingEvents& comingEvents)
{
    m_serverEvents = comingEvents;
    // Sorted by ComingEvent's own ordering, the same one std::merge relies on; stable, so equal
    // events keep the server's order.
    std::stable_sort(m_serverEvents.begin(), m_serverEvents.end());
    merge();
}

void ComingEventsModel::onTournamentAdded(const TournamentInfo& info)
{
    if (!isFollowed(info))
        return;
    m_schedules[info.id] = scheduleOf(info);
    rebuildTournamentEvents();
}

void ComingEventsModel::onTournamentUpdated(const TournamentInfo& info)
{
    if (!isFollowed(info)) {
        // A tournament that stops being followed is dropped as if it had been removed.
        onTournamentRemoved(info.id);
        return;
    }
    Schedule schedule = scheduleOf(info);
    const auto found = m_schedules.find(info.id);
    // An unchanged schedule causes no rebuild and no signal.
    if (found != m_schedules.end() && found->second == schedule)
        return;
    m_schedules[info.id] = std::move(schedule);
    rebuildTournamentEvents();
}

void ComingEventsModel::onTournamentRemoved(qint32 tournamentInt)
{
    // An unknown id erases nothing, and nothing is emitted.
    if (m_schedules.erase(tournamentInt) == 0)
        return;
    rebuildTournamentEvents();
}

void ComingEventsModel::rebuildTournamentEvents()
{
    m_tournamentEvents.clear();
    for (const auto& [id, schedule] : m_schedules) {
        for (qsizetype round = 0; round < schedule.starts.size(); ++round) {
            const QDateTime& start = schedule.starts.at(round);
            // The first round is the tournament's start, every later one a round start. Starts at
            // 10:00 and 12:00 with lengths 3600 and 1800 give TournamentStart 10:00, RoundEnd
            // 11:00, RoundStart 12:00 and RoundEnd 12:30.
            m_tournamentEvents.emplace_back(round == 0 ? TournamentStart : RoundStart, start);
            if (round < schedule.lengths.size())
                m_tournamentEvents.emplace_back(RoundEnd, start.addSecs(schedule.lengths.at(round)));
        }
    }
    // Events of different tournaments interleave in time, and merge needs this list sorted.
    std::stable_sort(m_tournamentEvents.begin(), m_tournamentEvents.end());
    merge();
}

void ComingEventsModel::merge()
{
    ComingEvents merged;
    merged.reserve(m_serverEvents.size() + m_tournamentEvents.size());
    // std::merge takes from the first range at equal keys: the server's event goes first.
    std::merge(m_serverEvents.begin(), m_serverEvents.end(), m_tournamentEvents.begin(), m_tournamentEvents.end(),
        std::back_inserter(merged));
    m_merged = std::move(merged);
    // A copy: a receiver may feed the model again while later receivers still read.
    const ComingEvents events = m_merged;
    emit comingEventsChanged(events);
}
