#include "server/ConnectionManager.h"

#include "base/ProcessControl.h"
#include "server/RequestRegistry.h"
#include "server/ServerLog.h"
#include "server/SessionPackets.h"

#include <QDebug>
#include <QMetaObject>

#include <exception>

ConnectionManager::ConnectionManager(bool useSsl, QObject* parent)
    : QObject(parent)
    , m_connection(new Connection(this))
    , m_useSsl(useSsl)
{
    connect(m_connection, &Connection::messageReceived, this, &ConnectionManager::onMessage);
    connect(m_connection, &QAbstractSocket::stateChanged, this, &ConnectionManager::stateChanged);
    connect(m_connection, &QSslSocket::encrypted, this, &ConnectionManager::onEncrypted);
    connect(m_connection, &QSslSocket::sslErrors, this, &ConnectionManager::onSSLErrors);
    connect(m_connection, &QAbstractSocket::errorOccurred, this, &ConnectionManager::error);
    connect(m_connection, &QAbstractSocket::disconnected, this, &ConnectionManager::onDisconnected);
    connect(m_connection, &Connection::exceptionCaught, this, &ConnectionManager::onConnectionException);
}

ConnectionManager::~ConnectionManager()
{
    // The socket's last signals must not reach a half-destroyed manager.
    m_connection->disconnect(this);
}

void ConnectionManager::connectToHost(const QString& host, quint16 port)
{
    m_host = host;
    m_port = port;
    connectToServer();
}

void ConnectionManager::connectToServer()
{
    // Every connection is reported on its own, and starts logged out.
    m_disconnectReported = false;
    m_loggedIn = false;
    m_pendingNames.clear();
    if (m_useSsl) {
        qCInfo(lcServer) << "cm:using SSL";
        m_connection->connectToHostEncrypted(m_host, m_port, QIODevice::ReadWrite);
    } else {
        m_connection->connectToHost(m_host, m_port, QIODevice::ReadWrite);
    }
}

void ConnectionManager::stateChanged(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::ConnectingState:
        qCInfo(lcServer).noquote() << QStringLiteral("cm:Connecting to %1:%2...").arg(m_host).arg(m_port);
        emit connecting();
        break;
    case QAbstractSocket::ConnectedState:
        if (m_useSsl)
            break; // the handshake follows; onEncrypted carries on
        qCInfo(lcServer).noquote() << "cm:Connected to"
                                   << m_connection->peerName() + QLatin1Char(':')
                + QString::number(m_connection->peerPort());
        emit connected();
        platform_version();
        break;
    case QAbstractSocket::ClosingState:
        qCInfo(lcServer) << "cm:Closing...";
        break;
    default:
        break;
    }
}

void ConnectionManager::onEncrypted()
{
    qCInfo(lcServer).noquote() << "cm:encrypted connection established to"
                               << m_connection->peerName() + QLatin1Char(':')
            + QString::number(m_connection->peerPort());
    // Small requests should leave at once; a socket that refuses the option still works.
    if (!m_connection->setNoDelay(true))
        qCWarning(lcServer) << "cm:could not turn off Nagle's algorithm; going on without";
    platform_version();
    emit connected();
}

void ConnectionManager::onSSLErrors(const QList<QSslError>& errors)
{
    for (const QSslError& e : errors)
        qCWarning(lcServer) << "cm:SSL error:" << int(e.error()) << e.errorString();
    if (m_disconnectReported)
        return;
    // The errors are not ignored, so the handshake fails; the socket's own error and
    // disconnection that follow are part of this one report.
    m_disconnectReported = true;
    emit exceptionCaught(tr("Unable to establish secure connection to server").toStdString());
}

void ConnectionManager::error(QAbstractSocket::SocketError socketError)
{
    switch (socketError) {
    case QAbstractSocket::ConnectionRefusedError:
        qCWarning(lcServer) << "cm:Connection to" << m_port << "on" << m_host << "refused";
        askRetry(tr("Connection to port %1 on host %2 refused, retry?").arg(m_port).arg(m_host));
        break;
    case QAbstractSocket::RemoteHostClosedError:
        m_loggedIn = false;
        if (!m_disconnectReported) {
            m_disconnectReported = true;
            emit disconnected();
        }
        break;
    case QAbstractSocket::HostNotFoundError:
        qCWarning(lcServer) << "cm:Host" << m_host << "not found";
        askRetry(tr("Host %1 not found, retry?").arg(m_host));
        break;
    default:
        if (m_disconnectReported)
            break;
        m_disconnectReported = true;
        qCWarning(lcServer) << "cm:" << m_connection->errorString();
        emit exceptionCaught(tr("Network error").toStdString());
        break;
    }
}

void ConnectionManager::askRetry(const QString& text)
{
    // Nothing else is reported for this attempt.
    m_disconnectReported = true;
    const bool retry = m_retryQuestion && m_retryQuestion(text);
    if (retry) {
        // Not from inside the socket's own error emission.
        QMetaObject::invokeMethod(this, &ConnectionManager::connectToServer, Qt::QueuedConnection);
    } else {
        mj::exitEventLoop(1);
    }
}

void ConnectionManager::onDisconnected()
{
    if (!m_disconnectReported)
        emit disconnected();
    m_disconnectReported = true;
}

void ConnectionManager::prepareToQuit()
{
    qCInfo(lcServer) << "cm:preparing to quit";
    m_disconnectReported = true;
    if (m_loggedIn && m_connection->state() == QAbstractSocket::ConnectedState) {
        sendFrame(styx::encode(styx::quit_packet { 1 }));
        m_connection->flush();
        for (int i = 0; i < 10 && m_connection->bytesToWrite() > 0; ++i)
            m_connection->waitForBytesWritten(50);
    }
    qCInfo(lcServer) << "cm:quitting...";
}

void ConnectionManager::onConnectionException(const std::string& text)
{
    failDispatch(text);
}

void ConnectionManager::sendFrame(const message_t& frame)
{
    m_connection->send(frame);
    // The failure is reported already; what the handler would still do must not follow it.
    if (m_failed && m_dispatching)
        throw DispatchStopped {};
}

void ConnectionManager::failDispatch(const std::string& text)
{
    // One report only: the program ends after it, and whatever fails meanwhile is part of it.
    if (m_failed)
        return;
    // A close of the connection meanwhile is part of this report too.
    m_failed = true;
    m_incoming.clear();
    m_disconnectReported = true;
    emit exceptionCaught(text);
}

void ConnectionManager::onMessage(std::shared_ptr<message_t> message)
{
    if (m_failed || !message)
        return;
    m_incoming.push_back(std::move(message));
    // A handler further up the stack (one running a modal dialog) is draining the queue.
    if (m_dispatching)
        return;
    m_dispatching = true;
    // Nothing thrown by a handler may leave this function: it runs inside the socket's
    // signal emission.
    try {
        while (!m_incoming.empty() && !m_failed) {
            std::shared_ptr<message_t> next = std::move(m_incoming.front());
            m_incoming.pop_front();
            message_reader reader(std::move(*next));
            next.reset();
            dispatch(reader);
        }
        m_dispatching = false;
    } catch (const DispatchStopped&) {
        m_dispatching = false;
    } catch (const std::exception& e) {
        m_dispatching = false;
        failDispatch(e.what());
    } catch (...) {
        m_dispatching = false;
        failDispatch("unknown exception");
    }
}

const std::map<std::uint8_t, ConnectionManager::Handler>& ConnectionManager::dispatchTable()
{
    static const std::map<std::uint8_t, Handler> table = [] {
        std::map<std::uint8_t, Handler> t {
            { 0, &ConnectionManager::handlePlatformVersion },
            { 1, &ConnectionManager::handleGameVersion },
            { 3, &ConnectionManager::handleBadPacket },
            { 4, &ConnectionManager::handleSystemMessage },
            { 7, &ConnectionManager::handlePing },
            { 11, &ConnectionManager::handleLoginResponse },
            { 13, &ConnectionManager::handlePlayerInfo },
            { 14, &ConnectionManager::handleForcedLogout },
            { 17, &ConnectionManager::handlePlayerQueryResponse },
            // --- requests and game events ---
            { 15, &ConnectionManager::handleSeatInfo },
            { 31, &ConnectionManager::handleJoinResponse },
            { 33, &ConnectionManager::handleWatchResponse },
            { 35, &ConnectionManager::handleUnwatchResponse },
            { 37, &ConnectionManager::handleLeaveResponse },
            { 39, &ConnectionManager::handleTableSeatedResponse },
            { 43, &ConnectionManager::handleInvited },
            { 60, &ConnectionManager::handlePlayerJoined },
            { 61, &ConnectionManager::handlePlayerLeft },
            { 62, &ConnectionManager::handleNotifySeated },
            { 63, &ConnectionManager::handleNotifyWatching },
            { 64, &ConnectionManager::handleKicked },
            // --- end of requests and game events ---
            { 100, &ConnectionManager::handleTableEnvelope },
            { 101, &ConnectionManager::handleServiceEnvelope },
            { 103, &ConnectionManager::handleLocalServiceEnvelope },
            { 104, &ConnectionManager::handleMttEnvelope },
        };
        addLobbyHandlers(t); // lobby, tournaments, services
        return t;
    }();
    return table;
}

void ConnectionManager::dispatch(message_reader& reader)
{
    const auto& table = dispatchTable();
    const auto it = table.find(reader.class_id());
    if (it == table.end()) {
        qCWarning(lcServer).nospace() << "cm:   Packet " << int(reader.class_id()) << " was not handled";
        return;
    }
    (this->*(it->second))(reader);
}
