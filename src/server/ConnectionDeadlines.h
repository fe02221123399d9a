#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>

class Connection;
class ConnectionManager;

// How long the client waits for the server at each step of the session before it gives the
// connection up as lost. Each limit covers the whole step: bytes that trickle in meanwhile
// do not extend it.
struct ConnectionLimits {
    int connectMs = 30000;
    int handshakeMs = 30000;
    // From the connection's start to both version answers.
    int versionAnswerMs = 30000;
    int loginAnswerMs = 30000;
};

// The timers of the steps that wait for the server. It follows the connection's signals on
// its own; only the login, which has no signal of its own, is announced by the manager. A
// step that overruns ends in ConnectionManager::dropUnresponsiveConnection.
class ConnectionDeadlines : public QObject {
    Q_OBJECT
public:
    enum Step { Connect, Handshake, VersionAnswer, LoginAnswer, StepCount };

    ConnectionDeadlines(ConnectionManager& manager, Connection& connection);

    void setLimits(const ConnectionLimits& limits) { m_limits = limits; }
    const ConnectionLimits& limits() const { return m_limits; }

    // Starts the step's timer unless it runs already: a step has one limit, however often
    // it is begun.
    void begin(Step step);
    void end(Step step);
    void endAll();
    bool isWaiting(Step step) const { return m_timers[step].isActive(); }

private:
    int limitOf(Step step) const;
    void expire(Step step);

    ConnectionManager& m_manager;
    ConnectionLimits m_limits;
    std::array<QTimer, StepCount> m_timers;
};
