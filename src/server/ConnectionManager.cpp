// The connection's state and failures, and the queue and dispatch of incoming messages.

#include "server/ConnectionManager.h"
#include "server/ConnectionManagerPrivate.h"
#include "server/ConnectionServices.h"

#include "server/RequestRegistry.h"
#include "server/ServerLog.h"
#include "server/SessionPackets.h"

#include <QDebug>
#include <QMetaObject>

#include <exception>
#include <type_traits>

ConnectionManager::Private::Private(ConnectionManager& manager)
    : q(manager)
{
}

ConnectionManager::ConnectionManager(bool useSsl, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(*this))
    , m_connection(new Connection(this))
    , m_deadlines(new ConnectionDeadlines(*this, *m_connection))
    , m_game(new GameService(*this))
    , m_lobby(new LobbyService(*this))
    , m_tournaments(new TournamentService(*this))
    , m_services(new ServerServices(*this))
    , m_useSsl(useSsl)
{
    // For queued receivers and spies of the table event stream.
    qRegisterMetaType<TableEvent>();
    forwardAreaSignals();
    // The frame is taken, not copied.
    connect(m_connection, &Connection::messageReceived, this, [this](message_t& frame) { onFrame(std::move(frame)); });
    connect(m_connection, &QAbstractSocket::stateChanged, this, &ConnectionManager::stateChanged);
    // The socket knows its peer's address and port only once it reports the connection.
    connect(m_connection, &QAbstractSocket::connected, this, [this] {
        if (!m_useSsl)
            onPlainConnected();
    });
    connect(m_connection, &QSslSocket::encrypted, this, &ConnectionManager::onEncrypted);
    connect(m_connection, &QSslSocket::sslErrors, this, &ConnectionManager::onSSLErrors);
    connect(m_connection, &QAbstractSocket::errorOccurred, this, &ConnectionManager::error);
    connect(m_connection, &QAbstractSocket::disconnected, this, &ConnectionManager::onDisconnected);
    connect(m_connection, &Connection::exceptionCaught, this, &ConnectionManager::onConnectionException);
}

ConnectionManager::Private& ConnectionService::d() const
{
    return *m_connection.d;
}

// The area signals that keep their names here: each one forwards its service's, which the
// handlers emit.
void ConnectionManager::forwardAreaSignals()
{
    LobbyService* l = m_lobby;
    connect(l, &LobbyService::tableSnapshotReceived, this, &ConnectionManager::tableInfoUpdate);
    connect(l, &LobbyService::tableRemoved, this, &ConnectionManager::tableRemoved);
    connect(l, &LobbyService::seating, this, &ConnectionManager::seating);
    connect(l, &LobbyService::waitingList, this, &ConnectionManager::waitingList);
    connect(l, &LobbyService::filterJoinFailed, this, &ConnectionManager::filterJoinFailed);
    connect(l, &LobbyService::waitingListCancelled, this, &ConnectionManager::waitingListCancelled);
    connect(l, &LobbyService::waitingListCancelFailed, this, &ConnectionManager::waitingListCancelFailed);
    connect(l, &LobbyService::comingEvents, this, &ConnectionManager::comingEvents);
    connect(l, &LobbyService::localizedTableNames, this, &ConnectionManager::localizedTableNames);
    connect(l, &LobbyService::lobbySummary, this, &ConnectionManager::lobbySummary);
    connect(l, &LobbyService::lobbyStructure, this, &ConnectionManager::lobbyStructure);

    TournamentService* t = m_tournaments;
    connect(t, &TournamentService::tournamentSnapshotReceived, this, &ConnectionManager::tournamentInfoUpdate);
    connect(t, &TournamentService::tournamentRemoved, this, &ConnectionManager::tournamentRemoved);
    connect(t, &TournamentService::tournamentRankings, this, &ConnectionManager::tournamentRankings);
    connect(
        t, &TournamentService::tournamentPrizeConfiguration, this, &ConnectionManager::tournamentPrizeConfiguration);
    connect(t, &TournamentService::tournamentExtendedRegisterResponse, this,
        &ConnectionManager::tournamentExtendedRegisterResponse);
    connect(t, &TournamentService::tournamentRegisterSuccess, this, &ConnectionManager::tournamentRegisterSuccess);
    connect(t, &TournamentService::tournamentRegisterFailed, this, &ConnectionManager::tournamentRegisterFailed);
    connect(t, &TournamentService::tournamentUnregisterSuccess, this, &ConnectionManager::tournamentUnregisterSuccess);
    connect(t, &TournamentService::tournamentUnregisterFailed, this, &ConnectionManager::tournamentUnregisterFailed);
    connect(t, &TournamentService::tournamentLeaveSuccess, this, &ConnectionManager::tournamentLeaveSuccess);
    connect(t, &TournamentService::tournamentLeaveFailed, this, &ConnectionManager::tournamentLeaveFailed);
    connect(t, &TournamentService::tournamentSeated, this, &ConnectionManager::tournamentSeated);
    connect(t, &TournamentService::tournamentPickedUp, this, &ConnectionManager::tournamentPickedUp);
    connect(t, &TournamentService::endOfTournamentRound, this, &ConnectionManager::endOfTournamentRound);
    connect(t, &TournamentService::notifyRegistered, this, &ConnectionManager::notifyRegistered);
    connect(
        t, &TournamentService::playerDiscardedFromTournament, this, &ConnectionManager::playerDiscardedFromTournament);

    ServerServices* s = m_services;
    connect(s, &ServerServices::registerUserOk, this, &ConnectionManager::registerUserOk);
    connect(s, &ServerServices::registerUserFailed, this, &ConnectionManager::registerUserFailed);
    connect(s, &ServerServices::changePasswordOk, this, &ConnectionManager::changePasswordOk);
    connect(s, &ServerServices::changePasswordFailed, this, &ConnectionManager::changePasswordFailed);
    connect(s, &ServerServices::setScreennameOk, this, &ConnectionManager::setScreennameOk);
    connect(s, &ServerServices::setScreennameFailed, this, &ConnectionManager::setScreennameFailed);
    connect(s, &ServerServices::queryScreennameOk, this, &ConnectionManager::queryScreennameOk);
    connect(s, &ServerServices::queryScreennameFailed, this, &ConnectionManager::queryScreennameFailed);
    connect(s, &ServerServices::highscoreList, this, &ConnectionManager::highscoreList);
    connect(s, &ServerServices::timeFromServer, this, &ConnectionManager::timeFromServer);
    connect(s, &ServerServices::clientConfig, this, &ConnectionManager::clientConfig);
    connect(s, &ServerServices::subPagesAvailable, this, &ConnectionManager::subPagesAvailable);
    connect(s, &ServerServices::webPage, this, &ConnectionManager::webPage);
    connect(s, &ServerServices::playersOnline, this, &ConnectionManager::playersOnline);
    connect(s, &ServerServices::currentAccountBalance, this, &ConnectionManager::currentAccountBalance);
    connect(s, &ServerServices::playerMessage, this, &ConnectionManager::playerMessage);
}

ConnectionManager::~ConnectionManager()
{
    // The socket's last signals must not reach a half-destroyed manager.
    m_connection->disconnect(this);
    m_connection->disconnect(m_deadlines);
}

void ConnectionManager::setClock(const mj::Clock* clock)
{
    d->throttle.setClock(clock);
}

void ConnectionManager::setLimits(const ConnectionLimits& limits)
{
    m_deadlines->setLimits(limits);
}

const ConnectionLimits& ConnectionManager::limits() const
{
    return m_deadlines->limits();
}

request_handler& ConnectionManager::serviceRequests()
{
    return d->serviceRequests;
}

request_handler& ConnectionManager::localServiceRequests()
{
    return d->localServiceRequests;
}

request_handler& ConnectionManager::filterJoinRequests()
{
    return d->filterJoinRequests;
}

table_request_throttle& ConnectionManager::tableRequestThrottle()
{
    return d->throttle;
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
    m_loggedOut = false;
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
        // Over TLS the handshake follows and onEncrypted carries on; over plain TCP the
        // socket's connected signal does.
        break;
    case QAbstractSocket::ClosingState:
        qCInfo(lcServer) << "cm:Closing...";
        break;
    default:
        break;
    }
}

void ConnectionManager::onPlainConnected()
{
    qCInfo(lcServer).noquote() << "cm:Connected to"
                               << m_connection->peerAddress().toString() + QLatin1Char(':')
            + QString::number(m_connection->peerPort());
    emit connected();
    platform_version();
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
    // Say what the player can act on: the name, the trust or the date of the certificate.
    QStringList reasons;
    for (const QSslError& e : errors) {
        QString reason;
        switch (e.error()) {
        case QSslError::HostNameMismatch:
            //: %1 is the host name the client connected to
            reason = tr("The server's certificate does not match the host name %1.").arg(m_host);
            break;
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::CertificateRejected:
        case QSslError::InvalidCaCertificate:
            reason = tr("The server's certificate is not trusted.");
            break;
        case QSslError::CertificateExpired:
            reason = tr("The server's certificate has expired.");
            break;
        default:
            break;
        }
        if (!reason.isEmpty() && !reasons.contains(reason))
            reasons << reason;
    }
    reasons.prepend(tr("Unable to establish secure connection to server"));
    emit exceptionCaught(reasons.join(QLatin1Char('\n')).toStdString());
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
        // Ending the program is the window's decision, not this library's.
        emit connectionAbandoned();
    }
}

void ConnectionManager::onDisconnected()
{
    if (!m_disconnectReported)
        emit disconnected();
    m_disconnectReported = true;
}

void ConnectionManager::dropUnresponsiveConnection(const QString& waitedFor)
{
    const bool report = !m_disconnectReported;
    if (report)
        qCWarning(lcServer).noquote() << "cm:no answer from the server:" << waitedFor << "- closing the connection";
    m_disconnectReported = true;
    m_loggedIn = false;
    m_connection->abort();
    if (report)
        emit disconnected();
}

void ConnectionManager::prepareToQuit()
{
    qCInfo(lcServer) << "cm:preparing to quit";
    m_disconnectReported = true;
    if (m_loggedIn && m_connection->state() == QAbstractSocket::ConnectedState) {
        d->sendRecord(styx::quit_packet { 1 });
        m_connection->flush();
        for (int i = 0; i < 10 && m_connection->bytesToWrite() > 0; ++i)
            m_connection->waitForBytesWritten(50);
    }
    // Answers that arrive from now on are not handled, and nothing more is sent: what is
    // pending is over.
    m_loggedOut = true;
    const std::size_t cancelled
        = d->serviceRequests.cancelAll() + d->localServiceRequests.cancelAll() + d->filterJoinRequests.cancelAll();
    if (cancelled > 0)
        qCInfo(lcServer) << "cm:quitting with" << cancelled << "requests unanswered";
    qCInfo(lcServer) << "cm:quitting...";
}

void ConnectionManager::onConnectionException(const std::string& text)
{
    failDispatch(text);
}

bool ConnectionManager::sendFrame(const message_t& frame)
{
    // The session is over (its box is open or the program ends): nothing more goes out.
    if (m_failed || m_loggedOut) {
        qCDebug(lcServer) << "cm:not sent, the session is over; class" << int(frame.size() > 4 ? frame[4] : 0);
        return false;
    }
    m_connection->send(frame);
    // The failure is reported already; what the handler would still do must not follow it.
    if (m_failed && m_dispatching)
        throw DispatchStopped {};
    return !m_failed;
}

void ConnectionManager::reportFailure(const std::string& text)
{
    failDispatch(text);
}

void ConnectionManager::failDispatch(const std::string& text)
{
    // One report only: the program ends after it, and whatever fails meanwhile is part of it.
    if (m_failed)
        return;
    qCWarning(lcServer).noquote() << "cm:connection failed:" << QString::fromStdString(text);
    // A close of the connection meanwhile is part of this report too.
    m_failed = true;
    m_incoming.clear();
    m_disconnectReported = true;
    emit exceptionCaught(text);
}

// The dispatch boundary. Handlers and the receivers of the signals they emit (connected
// directly) run inside it; whatever they throw (a server_error about the server's data, a
// malformed_message, any other failure) ends up here and is reported once, on
// exceptionCaught, and nothing more is handled from this connection. The window shows
// that report as "Error" and ends the program with status 1.
void ConnectionManager::onMessage(std::shared_ptr<message_t> message)
{
    if (message)
        onFrame(std::move(*message));
}

void ConnectionManager::onFrame(message_t frame)
{
    if (m_failed || m_loggedOut)
        return;
    // A handler further up the stack (one running a modal dialog) is draining the queue.
    if (m_dispatching) {
        m_incoming.push_back(std::move(frame));
        return;
    }
    m_dispatching = true;
    // Nothing thrown by a handler may leave this function: it runs inside the socket's
    // signal emission.
    try {
        {
            // The common case, a frame with none waiting, passes no queue.
            message_reader reader(std::move(frame));
            d->dispatch(reader);
        }
        while (!m_incoming.empty() && !m_failed && !m_loggedOut) {
            message_reader reader(std::move(m_incoming.front()));
            m_incoming.pop_front();
            d->dispatch(reader);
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

void ConnectionManager::Private::dispatch(message_reader& reader)
{
    const int classId = reader.class_id();
    const bool handled = styx::visit_class(top_level_records {}, classId, [&]<class R>(std::type_identity<R>) {
        if constexpr (std::is_same_v<R, styx::table_envelope>)
            onTableEnvelope(reader);
        else
            on(styx::read<R>(reader));
    });
    if (!handled)
        qCWarning(lcServer).nospace() << "cm:   Packet " << classId << " was not handled";
}
