#pragma once

#include "base/Installed.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class ConnectionManager;

namespace mj {
class Clock;
}

// The process-wide estimate of the game server's clock (UTC). It asks the server for its
// time once a minute and corrects the estimate only when an answer proves it wrong. While
// it exists it is the source of mj::serverNow(). The program installs its one instance
// (ServerTime::instance(), nullptr when none is installed).
class ServerTime : public QObject, public mj::Installed<ServerTime> {
    Q_OBJECT
public:
    // Sends one server-time query and returns its request id.
    using QuerySender = std::function<qint32()>;

    static constexpr int QueryIntervalMs = 60000;
    static constexpr int AnswerTimeoutMs = 10000;
    // A server that sends nothing at all for this long while a query waits has stopped
    // answering; a late answer alone is no reason to give the connection up.
    static constexpr int SilenceLimitMs = 45000;

    // clock nullptr: the installed mj::Clock.
    explicit ServerTime(const mj::Clock* clock = nullptr, QObject* parent = nullptr);
    ~ServerTime() override;
    ServerTime(const ServerTime&) = delete;
    ServerTime& operator=(const ServerTime&) = delete;

    // Installs as every mj::Installed object does (mj::Installation comes here), then tells
    // the watchers of the clock.
    static ServerTime* install(ServerTime* time);
    // Calls onInstalled with the clock installed now, if any, and with every clock installed
    // later, for as long as context lives: the program installs its clock after the
    // application object has made its windows.
    static void whenInstalled(QObject* context, std::function<void(ServerTime*)> onInstalled);

    // Answers go to onTimeFromServer. A sender sends the first query at once; an empty one
    // stops querying and drops answers still outstanding.
    void setQuerySender(QuerySender sender);

    // Queries over this game connection and takes its answers; the first query leaves at
    // once. An answer that comes after the time-out still counts; only a server that sends
    // no frame at all for the silence limit while a query waits gives that connection up as
    // lost, and once it is closed no query waits. nullptr (or the manager's destruction)
    // cuts every tie to the previous one.
    void setConnectionManager(ConnectionManager* manager);
    ConnectionManager* connectionManager() const { return m_connectionManager; }

    // Shorter cycles for tests; the next query or time-out takes them.
    void setQueryIntervalMs(int ms) { m_nextQueryTimer.setInterval(ms); }
    void setAnswerTimeoutMs(int ms) { m_timeoutTimer.setInterval(ms); }
    void setSilenceLimitMs(int ms) { m_silenceTimer.setInterval(ms); }

    QDateTime currentDateTime() const;
    // Round trip of the last accepted answer in milliseconds; 0 before the first.
    int ping() const { return m_ping; }
    int lastPing() const { return m_ping; }

    bool isQueryPending() const { return m_pendingRequestId.has_value(); }

signals:
    void updatedEstimate();
    void updatedPing();
    // An answer did not come within the time-out; the next query is scheduled first.
    void timeout();
    // The server sent nothing at all for the silence limit while a query waited.
    void serverSilent();

public slots:
    void pingServer();
    void onTimeFromServer(qint32 requestId, const QDateTime& serverTime);
    void onTimeFromServerMs(qint32 requestId, qint64 serverTimeMs);
    void onTimeout();

private:
    const mj::Clock& clock() const;

    const mj::Clock* m_clock;
    ConnectionManager* m_connectionManager = nullptr; // not owned; cleared when destroyed
    QuerySender m_sender;
    std::optional<qint32> m_pendingRequestId;
    // Monotonic, so neither midnight nor a change of the wall clock spoils the round trip.
    qint64 m_sentAtMs = 0;
    QTimer m_timeoutTimer { this };
    QTimer m_nextQueryTimer { this };
    // Runs while a query waits; every frame from the server starts it again.
    QTimer m_silenceTimer { this };
    int m_ping = 0;
    QDateTime m_serverBase;
    QDateTime m_localBase;
    bool m_firstAnswerPending = true;
};
