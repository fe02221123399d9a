/*
 * Enforces per-step time limits on the client's session, with one single-shot timer for each step.
 * Socket state changes and the encrypted signal begin and end the connect and handshake steps; the
 * manager's connected, version and login signals drive the others. Any end of the session stops
 * every timer. When a timer fires, all timers stop and the manager is asked to drop the
 * connection.
 */
#include "server/ConnectionDeadlines.h"

#include "server/ConnectionManager.h"
#include "server/ServerLog.h"

#include <QDebug>

#include <exception>

namespace {

// Indexed by Step, so the names follow the enum's order; they name the timers and fill the expiry
// text.
const char* const stepNames[ConnectionDeadlines::StepCount]
    = { "connection", "TLS handshake", "version answer", "login answer" };

}

ConnectionDeadlines::ConnectionDeadlines(ConnectionManager& manager, Connection& connection)
    : QObject(&manager)
    , m_manager(manager)
{
    for (int i = 0; i < StepCount; ++i) {
        QTimer& timer = m_timers[i];
        timer.setSingleShot(true);
        timer.setObjectName(QString::fromLatin1(stepNames[i]));
        // i is captured by value, so each timer reports its own step.
        connect(&timer, &QTimer::timeout, this, [this, i] { expire(Step(i)); });
    }
    connect(&connection, &QAbstractSocket::stateChanged, this, [this, &manager](QAbstractSocket::SocketState state) {
        switch (state) {
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            // Host lookup and connecting both begin Connect, and begin does not restart a running
            // timer, so a single limit covers lookup through connection.
            begin(Connect);
            break;
        case QAbstractSocket::ConnectedState:
            end(Connect);
            // Only a TLS connection has a handshake step to wait for.
            if (manager.usesSsl())
                begin(Handshake);
            break;
        case QAbstractSocket::UnconnectedState:
            endAll();
            break;
        default:
            break;
        }
    });
    connect(&connection, &QSslSocket::encrypted, this, [this] { end(Handshake); });
    // The platform version leaves as the manager reports the connection.
    connect(&manager, &ConnectionManager::connected, this, [this] { begin(VersionAnswer); });
    connect(&manager, &ConnectionManager::versionCheckComplete, this, [this] { end(VersionAnswer); });
    connect(&manager, &ConnectionManager::loginSuccess, this, [this] { end(LoginAnswer); });
    // A failed login ends the wait just as a successful one does.
    connect(&manager, &ConnectionManager::loginFailed, this, [this] { end(LoginAnswer); });
    // After the session's end nothing is waited for.
    connect(&manager, &ConnectionManager::disconnected, this, &ConnectionDeadlines::endAll);
    connect(&manager, &ConnectionManager::exceptionCaught, this, &ConnectionDeadlines::endAll);
    connect(&manager, &ConnectionManager::forcedLogout, this, &ConnectionDeadlines::endAll);
}

int ConnectionDeadlines::limitOf(Step step) const
{
    switch (step) {
    case Connect:
        return m_limits.connectMs;
    case Handshake:
        return m_limits.handshakeMs;
    case VersionAnswer:
        return m_limits.versionAnswerMs;
    case LoginAnswer:
    // StepCount shares the login limit, which keeps the switch complete.
    case StepCount:
        break;
    }
    return m_limits.loginAnswerMs;
}

void ConnectionDeadlines::begin(Step step)
{
    // A step's limit counts from its first begin and is not extended by later ones.
    if (!m_timers[step].isActive())
        m_timers[step].start(limitOf(step));
}

void ConnectionDeadlines::end(Step step)
{
    m_timers[step].stop();
}

void ConnectionDeadlines::endAll()
{
    for (QTimer& timer : m_timers)
        timer.stop();
}

void ConnectionDeadlines::expire(Step step)
{
    // With the default limits, a stalled handshake gives "TLS handshake within 30000 ms".
    const QString what = QStringLiteral("%1 within %2 ms").arg(QString::fromLatin1(stepNames[step])).arg(limitOf(step));
    // All timers stop before the drop, so no other step expires on the same connection while it is
    // being closed.
    endAll();
    // A timer's slot: whatever the receivers of the report raise ends here.
    try {
        m_manager.dropUnresponsiveConnection(what);
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "cm:giving up the connection failed:" << e.what();
    } catch (...) {
        qCWarning(lcServer) << "cm:giving up the connection failed";
    }
}
