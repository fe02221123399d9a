/*
 * Runs one XMPP client session over an SSL-capable socket and offers it to the rest of the program
 * as Qt signals and request methods. Socket and timer signals arrive queued in guarded slots.
 * readStream feeds the received bytes to the parser and hands each element to handleElement, which
 * steps m_state through negotiation (features, STARTTLS, SASL PLAIN, resource bind, optional
 * session) until finish reaches ConnectedState; after that, route dispatches stanzas. Outgoing
 * elements go through write, which needs the writer that openStream creates on each new stream.
 * Requests that expect an iq answer park a callback in m_pending under a random id; route calls it
 * when the matching answer arrives, and socketDisconnected calls every one still waiting with
 * null.
 */
#include "xmpp/XMPPClient.h"

#include "xmpp/Exceptions.h"
#include "xmpp/XmppLog.h"

#include <QRandomGenerator>
#include <QSslConfiguration>

#include <stdexcept>

namespace {

// Lists the element types the parser delivers as iq stanzas. route and handleElement cast to
// xmpp::Iq only after this test, so an iq type left out here is never matched against pending
// requests.
bool isIq(int type)
{
    switch (type) {
    case xmpp::TypeIq:
    case xmpp::TypeIqBind:
    case xmpp::TypeIqVCard:
    case xmpp::TypeIqSession:
    case xmpp::TypeIqRoster:
    case xmpp::TypeIqDiscoInfo:
    case xmpp::TypeIqDiscoItems:
    case xmpp::TypeIqSearch:
    case xmpp::TypeIqInstantRoom:
        return true;
    default:
        return false;
    }
}

bool isPresence(int type)
{
    return type == xmpp::TypePresence || type == xmpp::TypeMucPresence;
}

// Anything outside the three stanza kinds is a stream-level element (features, TLS, SASL, stream
// error). answerStanzaError never casts such an element to Stanza, and route ends the stream on
// one.
bool isStanza(int type)
{
    return type == xmpp::TypeMessage || isPresence(type) || isIq(type);
}

// An answer: nobody replies to these, not even with an error.
bool isAnswer(const xmpp::Stanza& stanza)
{
    // An error type set by the parser counts as an answer even without a type attribute. route
    // uses this test both to match pending requests and to drop stray answers.
    return stanza.typeText == QLatin1String("result") || stanza.typeText == QLatin1String("error")
        || stanza.errorType != xmpp::ErrorTypeNone;
}

// Used only while the connection ends. Each waiting callback gets null; an exception is logged and
// dropped so the remaining callbacks still get their call.
void callQuietly(const XMPPClient::IqCallback& callback, const xmpp::Iq* answer)
{
    try {
        callback(answer);
    } catch (const std::exception& e) {
        qCWarning(lcXmpp) << "request handler failed at the end of the connection:" << e.what();
    } catch (...) {
        qCWarning(lcXmpp) << "request handler failed at the end of the connection";
    }
}

// Runs the body of a slot the socket or a timer calls: nothing thrown below it gets out.
// A failure there ends the session.
template <typename Body> void guarded(XMPPClient& client, Body&& body) noexcept
{
    QString text;
    try {
        body();
        return;
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("unknown exception");
    }
    qCWarning(lcXmpp).noquote() << "Xmpp client error:" << text;
    // disconnect may write a closing tag and fail again; this second catch keeps the noexcept
    // function from terminating the program.
    try {
        client.disconnect();
    } catch (...) {
        qCWarning(lcXmpp) << "closing after a failure failed too";
    }
}

}

// Sets a TLS floor, registers the types that cross queued connections, forwards the extension
// members' signals and wires the socket and the negotiation timer.
XMPPClient::XMPPClient(QObject* parent)
    : QObject(parent)
{
    // TLS 1.2 or later only; the CA list is the default configuration's until a caller
    // sets its own.
    QSslConfiguration configuration = m_socket.sslConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    m_socket.setSslConfiguration(configuration);
    qRegisterMetaType<QAbstractSocket::SocketError>();
    qRegisterMetaType<XMPPClient::XMPPError>();
    qRegisterMetaType<XMPPMessage>();
    qRegisterMetaType<XMPPPresence>();
    qRegisterMetaType<XMPPJid>();
    qRegisterMetaType<QList<XMPPJid>>();
    qRegisterMetaType<XMPPVCard>();

    connect(&m_vCard, &xmpp::ClientVCard::vCardReceived, this, &XMPPClient::vCardReceived);
    connect(&m_vCard, &xmpp::ClientVCard::vCardReceivedError, this, &XMPPClient::vCardReceivedError);
    connect(&m_vCard, &xmpp::ClientVCard::uploadVCardOk, this, &XMPPClient::uploadVCardOk);
    connect(&m_vCard, &xmpp::ClientVCard::uploadVCardError, this, &XMPPClient::uploadVCardError);
    connect(&m_roster, &xmpp::ClientRoster::rosterReset, this, &XMPPClient::rosterReset);
    connect(&m_roster, &xmpp::ClientRoster::rosterUpdate, this, &XMPPClient::rosterUpdate);
    connect(&m_search, &xmpp::ClientSearch::requestSearchFormResult, this, &XMPPClient::requestSearchFormResult);
    connect(&m_search, &xmpp::ClientSearch::requestSearchFormError, this, &XMPPClient::requestSearchFormError);
    connect(&m_search, &xmpp::ClientSearch::searchReport, this, &XMPPClient::searchReport);
    connect(&m_search, &xmpp::ClientSearch::searchError, this, &XMPPClient::searchError);

    // Socket slots are queued, so a socket signal emitted inside one of this object's calls
    // (abort, write) runs only after that call returns.
    connect(&m_socket, &QAbstractSocket::connected, this, &XMPPClient::socketConnected, Qt::QueuedConnection);
    connect(&m_socket, &QIODevice::readyRead, this, &XMPPClient::socketReadyRead, Qt::QueuedConnection);
    connect(&m_socket, &QAbstractSocket::disconnected, this, &XMPPClient::socketDisconnected, Qt::QueuedConnection);
    connect(&m_socket, &QAbstractSocket::errorOccurred, this, &XMPPClient::onSocketError, Qt::QueuedConnection);
    connect(&m_socket, &QSslSocket::encrypted, this, &XMPPClient::socketEncrypted, Qt::QueuedConnection);
    // sslErrors stays direct because QSslSocket only honours ignoreSslErrors() made while the
    // signal is being emitted; a queued slot would run after the handshake had already failed.
    connect(&m_socket, &QSslSocket::sslErrors, this, &XMPPClient::socketSslErrors, Qt::DirectConnection);

    // One single-shot timer bounds the whole negotiation, not each step. connectToHost starts it;
    // finish, disconnect and the disconnect and error handlers stop it.
    m_negotiationTimer.setSingleShot(true);
    m_negotiationTimer.setInterval(defaultNegotiationTimeout);
    connect(&m_negotiationTimer, &QTimer::timeout, this, &XMPPClient::onNegotiationTimeout);
}

XMPPClient::~XMPPClient()
{
    // Pending callbacks are dropped without a call and nothing more is emitted.
    QObject::disconnect(&m_socket, nullptr, this, nullptr);
    m_pending.clear();
    m_writer.reset();
    m_socket.abort();
}

// Replaces only the CA list and keeps the TLS 1.2 floor set in the constructor. Call it before
// connectToHost so the handshake uses it.
void XMPPClient::setCaCertificates(const QList<QSslCertificate>& certificates)
{
    QSslConfiguration configuration = m_socket.sslConfiguration();
    configuration.setCaCertificates(certificates);
    m_socket.setSslConfiguration(configuration);
}

// Bounds the time from connectToHost until finish reaches ConnectedState.
void XMPPClient::setNegotiationTimeout(std::chrono::milliseconds timeout)
{
    m_negotiationTimer.setInterval(timeout);
}

// Accepted only in UnconnectedState; while a session is running or closing, a call is logged and
// ignored. It clears all per-session negotiation state (TLS flag, bound JID, bind and session
// ids), while credentials, presence fields and table paths carry over. A policy value other than
// the three handled in featuresStep never starts TLS and does not refuse a server that requires
// it.
void XMPPClient::connectToHost(const QString& host, quint16 port, int policy)
{
    if (m_state != UnconnectedState) {
        qCDebug(lcXmpp).noquote() << "Ignoring connectToHost call. UnconnectedState != " + QString::number(m_state);
        return;
    }
    m_state = ConnectingState;
    m_host = host;
    m_port = port;
    m_policy = policy;
    m_tlsEstablished = false;
    m_jid = XMPPJid();
    m_bindId.clear();
    m_sessionId.clear();
    // Started before the socket connects, so host lookup and TCP connect count against the
    // timeout.
    m_negotiationTimer.start();
    m_socket.connectToHost(host, port, QIODevice::ReadWrite);
}

// If negotiation waits in AuthenticatingState, for example after a RetryAuthentication error, the
// new credentials go out at once as a fresh PLAIN attempt. In any other state they are only stored
// for the features step.
void XMPPClient::setCredentials(const QString& user, const QString& password)
{
    m_user = user;
    m_password = password;
    if (m_state == AuthenticatingState)
        authenticate();
}

// Works in two stages. In the states that follow the opening of a stream, it first closes that
// stream; then any state from ConnectingState to ConnectedState moves to DisconnectingState and
// the socket is closed. In UnconnectedState and DisconnectingState it changes nothing, so repeated
// calls are absorbed. The range test relies on the numeric order of the state values.
void XMPPClient::disconnect()
{
    if (m_state == AuthenticatingState || m_state == BindingState || m_state == ConnectedState) {
        if (m_writer) {
            try {
                m_writer->close();
            } catch (const std::exception& e) {
                qCWarning(lcXmpp) << "closing the stream failed:" << e.what();
            }
        }
    }
    if (m_state >= ConnectingState && m_state <= ConnectedState) {
        m_state = DisconnectingState;
        m_negotiationTimer.stop();
        closeConnection();
    }
}

void XMPPClient::closeConnection()
{
    if (m_socket.state() == QAbstractSocket::ConnectedState) {
        // disconnectFromHost sends any pending writes first; socketDisconnected then arrives
        // through the queued disconnected signal.
        m_socket.disconnectFromHost();
        return;
    }
    // Still looking up or connecting: no disconnected() will come, so end here.
    m_socket.abort();
    // Queued rather than called directly, so the caller (often readStream's loop) finishes before
    // pending callbacks run and disconnected() is emitted.
    QMetaObject::invokeMethod(this, &XMPPClient::socketDisconnected, Qt::QueuedConnection);
}

// Before a stream exists and once closing has begun, elements are dropped with a log line and no
// error. Most request methods rely on this instead of checking the state themselves. A writer
// exception emits SessionError and closes the session.
void XMPPClient::write(const xmpp::StreamElement& element)
{
    if (m_state == UnconnectedState || m_state == DisconnectingState || !m_writer) {
        qCDebug(lcXmpp).noquote() << "can't write in state " + QString::number(m_state);
        return;
    }
    try {
        m_writer->write(element);
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("write failed with message: %1").arg(QString::fromLocal8Bit(e.what()));
        qCCritical(lcXmpp).noquote() << text;
        emit xmppError(SessionError, text);
        disconnect();
    }
}

// Called once per new stream in a session: at TCP connect, after TLS is up and after SASL success.
// Each call writes a fresh stream header addressed to the peer name and resets the parser, so the
// server's new stream is parsed from a clean state.
void XMPPClient::openStream()
{
    m_writer.reset();
    m_writer = std::make_unique<xmpp::StreamWriter>(XMPPJid(m_socket.peerName()), QStringLiteral("en"));
    m_writer->open(&m_socket);
    // readStream has already taken the current element out of the parser, so this reset does not
    // destroy an element that is still being handled.
    m_parser.reset();
}

void XMPPClient::socketConnected()
{
    guarded(*this, [&] {
        // A connect that completes after disconnect() was called opens no stream.
        if (m_state != ConnectingState)
            return;
        openStream();
        qCDebug(lcXmpp) << "Socket connected to host" << m_socket.peerName() << " on port" << m_socket.peerPort();
    });
}

void XMPPClient::socketEncrypted()
{
    guarded(*this, [&] {
        qCDebug(lcXmpp) << "Socket Encrypted!!";
        // Set whatever the state is; featuresStep reads it, so the features sent on the encrypted
        // stream do not trigger STARTTLS a second time.
        m_tlsEstablished = true;
        if (m_state == TlsStartState)
            openStream();
    });
}

void XMPPClient::socketSslErrors(const QList<QSslError>& errors)
{
    guarded(*this, [&] {
        QStringList texts;
        for (const QSslError& error : errors)
            texts << error.errorString();
        qCWarning(lcXmpp) << "Xmpp client error:" << texts;
        emit xmppError(SslError, texts.join(QLatin1Char('\n')));
    });
}

void XMPPClient::socketReadyRead()
{
    // A receiver running a nested event loop brings us back here; the outer call reads what
    // arrived meanwhile once it regains control.
    if (m_reading)
        return;
    m_reading = true;
    guarded(*this, [&] {
        // Handlers can run nested event loops while m_reading blocks re-entry, so bytes may arrive
        // during a pass; the loop reads them until the buffer is empty or the session is closing.
        do {
            readStream();
        } while (m_socket.bytesAvailable() > 0 && m_state != UnconnectedState && m_state != DisconnectingState);
    });
    m_reading = false;
}

// Reads everything available, then parses as many complete elements as the buffer holds. A stanza
// error gets an error reply and parsing goes on; a stream error or any other exception sends a
// stream error and ends the session. The state is checked before each parse because a handler may
// have called disconnect().
void XMPPClient::readStream()
{
    qCDebug(lcXmpp) << "readyRead";
    // Read even in closing states so the socket buffer drains and the loop in socketReadyRead
    // ends.
    const QByteArray bytes = m_socket.readAll();
    if (m_state == UnconnectedState || m_state == DisconnectingState)
        return; // the session is over; what follows is not read
    qCDebug(lcXmpp).noquote() << '"' + QString::fromUtf8(bytes) + '"';
    m_parser.addData(bytes);
    std::unique_ptr<xmpp::StreamElement> element;
    try {
        for (;;) {
            if (m_state == UnconnectedState || m_state == DisconnectingState)
                return;
            int result = 0;
            try {
                result = m_parser.parse();
            } catch (const xmpp::stanza_error& e) {
                // A reader refused the stanza: answer it and read on.
                answerStanzaError(e, nullptr);
                continue;
            }
            if (result == xmpp::StreamParser::NeedMoreData) {
                qCDebug(lcXmpp) << "NeedMoreData";
                return;
            }
            if (result == xmpp::StreamParser::EndOfStream) {
                qCDebug(lcXmpp) << "EndOfStream";
                disconnect();
                return;
            }
            // Owned here: a handler may reset the parser (a new stream after SASL success).
            element = m_parser.takeElement();
            // A null element leaves nothing to handle; parsing moves on to the next element.
            if (!element)
                continue;
            try {
                handleElement(*element);
            } catch (const xmpp::stanza_error& e) {
                // Passing the element lets the reply go back to its sender and prevents replies to
                // answers.
                answerStanzaError(e, element.get());
            }
            element.reset();
        }
    } catch (const xmpp::stream_error& e) {
        failStream(e.code(), e.message(), QString::fromLocal8Bit(e.what()));
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        failStream(xmpp::StreamUndefinedCondition, text, text);
    } catch (...) {
        const QString text = QStringLiteral("unknown exception");
        failStream(xmpp::StreamUndefinedCondition, text, text);
    }
}

// The stream error is written while the writer still exists, then disconnect closes the stream,
// and only then do listeners hear of it, with the state already DisconnectingState. message goes
// to the server; fullText is what is logged and emitted.
void XMPPClient::failStream(int condition, const QString& message, const QString& fullText)
{
    qCDebug(lcXmpp).noquote() << fullText;
    write(xmpp::StreamError(condition, message));
    disconnect();
    qCWarning(lcXmpp).noquote() << "Xmpp client error:" << fullText;
    emit xmppError(SessionError, fullText);
}

// Builds an error stanza of the kind the exception names and echoes the refused stanza's id, type
// and condition. When the parser refused the stanza itself, offending is null: the reply carries
// no to and so goes to the server.
void XMPPClient::answerStanzaError(const xmpp::stanza_error& error, const xmpp::StreamElement* offending)
{
    qCDebug(lcXmpp) << error.what();
    const auto* stanza
        = offending && isStanza(offending->type()) ? static_cast<const xmpp::Stanza*>(offending) : nullptr;
    // Answering an answer would start a ping-pong of errors.
    if (stanza && isAnswer(*stanza)) {
        qCDebug(lcXmpp) << "not answering a result or an error with id" << stanza->id;
        return;
    }
    // Iq and any other kind value get an iq error.
    std::unique_ptr<xmpp::Stanza> reply;
    switch (error.kind()) {
    case xmpp::KindMessage:
        reply = std::make_unique<xmpp::MessageStanza>();
        break;
    case xmpp::KindPresence:
        reply = std::make_unique<xmpp::PresenceStanza>();
        break;
    default:
        reply = std::make_unique<xmpp::Iq>();
        break;
    }
    reply->id = error.id();
    reply->typeText = QStringLiteral("error");
    reply->errorType = error.type();
    reply->errorCondition = error.condition();
    // Back to the sender; without one the reply goes to the server, which asked.
    if (stanza)
        reply->to = stanza->from;
    write(*reply);
}

// Before ConnectedState, only negotiation elements that fit the current state are accepted.
// Anything out of place, such as SASL success while in TlsStartState or a message during binding,
// falls through to a not-authorized stream error. Once connected, every element goes to route.
void XMPPClient::handleElement(const xmpp::StreamElement& element)
{
    if (m_state == ConnectedState) {
        route(element);
        return;
    }
    switch (element.type()) {
    case xmpp::TypeStreamFeatures:
        featuresStep(static_cast<const xmpp::StreamFeatures&>(element));
        return;
    case xmpp::TypeTLSProceed:
        qCDebug(lcXmpp) << "Proceed with TLS received";
        if (m_state != TlsStartState)
            break;
        // When the handshake succeeds, socketEncrypted opens the new stream, and the server's next
        // features arrive on it.
        m_socket.startClientEncryption();
        return;
    case xmpp::TypeTLSFailure:
        qCDebug(lcXmpp) << "TLS Failure received";
        disconnect();
        return;
    case xmpp::TypeSASLAbort:
        qCDebug(lcXmpp) << "SASL Authentication aborted";
        disconnect();
        return;
    case xmpp::TypeSASLSuccess:
        qCDebug(lcXmpp) << "SASL Authentication success";
        if (m_state != AuthenticatingState)
            break;
        // The state stays AuthenticatingState, so the features on the new stream reach the bind
        // branch of featuresStep.
        openStream();
        return;
    case xmpp::TypeSASLFailure:
        qCDebug(lcXmpp) << "SASL Authentication failure";
        if (m_state != AuthenticatingState)
            break;
        saslFailureStep(static_cast<const xmpp::SASLFailure&>(element));
        return;
    default:
        break;
    }
    // Example: the bind answer parsed as IqBind goes to bindStep by its type; the session answer
    // <iq type='result' id=m_sessionId/> parses as a plain iq and is matched by its id instead.
    if (m_state == BindingState && isIq(element.type())) {
        const auto& iq = static_cast<const xmpp::Iq&>(element);
        // Servers answer the session request with an empty result, which reads as a plain
        // iq: the request's id tells it apart.
        if (element.type() == xmpp::TypeIqBind || (!m_bindId.isEmpty() && iq.id == m_bindId)) {
            bindStep(iq);
            return;
        }
        if (element.type() == xmpp::TypeIqSession || (!m_sessionId.isEmpty() && iq.id == m_sessionId)) {
            sessionStep(iq);
            return;
        }
    }
    throw xmpp::stream_error(xmpp::StreamNotAuthorized, QString());
}

// Called for every features element. It first applies the TLS policy, then acts on the state: the
// first features (ConnectingState) or those after TLS (TlsStartState) lead to PLAIN
// authentication, and those after SASL (AuthenticatingState) lead to resource binding. Features
// arriving in BindingState or later are ignored.
void XMPPClient::featuresStep(const xmpp::StreamFeatures& features)
{
    qCDebug(lcXmpp) << "Features received";
    qCDebug(lcXmpp) << "TLS offered" << features.tlsOffered << "TLS required" << features.tlsRequired;
    for (const QString& mechanism : features.mechanisms)
        qCDebug(lcXmpp) << mechanism;

    // Once TLS is up the policy is not checked again, so the features on the encrypted stream go
    // straight to authentication.
    if (!m_tlsEstablished) {
        bool startTls = false;
        switch (m_policy) {
        case TlsRequired:
            if (!features.tlsOffered)
                throw xmpp::stream_error(xmpp::StreamPolicyViolation, QStringLiteral("TLS required"));
            startTls = true;
            break;
        case TlsIfOffered:
            startTls = features.tlsOffered;
            break;
        case TlsNever:
            if (features.tlsRequired)
                throw xmpp::stream_error(xmpp::StreamPolicyViolation, QStringLiteral("won't use TLS"));
            break;
        default:
            break;
        }
        if (startTls) {
            m_state = TlsStartState;
            write(xmpp::TLSStart());
            return;
        }
    }

    // With TlsNever, or TlsIfOffered when the server offers no TLS, the state is still
    // ConnectingState here, and authentication runs over the plain stream.
    switch (m_state) {
    case ConnectingState:
    case TlsStartState:
        // PLAIN is the only mechanism this client sends, so a server without it is refused with a
        // policy-violation.
        if (!features.mechanisms.contains(QStringLiteral("PLAIN")))
            throw xmpp::stream_error(xmpp::StreamPolicyViolation, QStringLiteral("PLAIN auth required"));
        m_state = AuthenticatingState;
        authenticate();
        return;
    case AuthenticatingState: {
        if (!features.bindingOffered)
            throw xmpp::stream_error(xmpp::StreamPolicyViolation, QStringLiteral("bind feature required"));
        m_state = BindingState;
        // Stored now because bindStep runs later, when these features are no longer at hand.
        m_sessionOffered = features.sessionOffered;
        m_bindId = nextId();
        write(xmpp::IqBind(m_bindId, m_resource));
        return;
    }
    default:
        return;
    }
}

// The PLAIN message is an empty authorization id, a NUL, the user, a NUL and the password, encoded
// as UTF-8. For example, user "a" with password "b" gives the four bytes 00 61 00 62.
void XMPPClient::authenticate()
{
    if (!m_tlsEstablished)
        qCWarning(lcXmpp) << "Sending PLAIN credentials unencrypted: the server offers no TLS";
    const QByteArray message = (QString() + QChar(0) + m_user + QChar(0) + m_password).toUtf8();
    write(xmpp::SASLAuth(QStringLiteral("PLAIN"), message));
}

// Three conditions count as bad credentials: the state stays AuthenticatingState and the socket
// stays open, so a later setCredentials retries. The negotiation timer keeps running, so that
// retry must come before it fires. Every other condition ends the session.
void XMPPClient::saslFailureStep(const xmpp::SASLFailure& failure)
{
    switch (failure.condition) {
    case xmpp::SaslInvalidAuthzid:
    case xmpp::SaslNotAuthorized:
    case xmpp::SaslTemporaryAuthFailure:
        qCWarning(lcXmpp) << "Xmpp client error:"
                          << "retry auth";
        emit xmppError(RetryAuthentication, QStringLiteral("retry auth"));
        return;
    default:
        qCWarning(lcXmpp) << "Xmpp client error:"
                          << "PLAIN auth failed";
        emit xmppError(SessionError, QStringLiteral("PLAIN auth failed"));
        disconnect();
        return;
    }
}

// An error answer to the bind request ends the stream. A request carrying the bind id gets an
// unexpected-request error, and negotiation goes on waiting. A plain result with the bind id
// carries no JID and also fails. The bound full JID becomes m_jid, which isFromOwnAccount later
// compares against.
void XMPPClient::bindStep(const xmpp::Iq& result)
{
    if (result.errorType != xmpp::ErrorTypeNone || result.typeText == QLatin1String("error"))
        throw xmpp::stream_error(xmpp::StreamUndefinedCondition, QStringLiteral("bind failed"));
    if (result.typeText != QLatin1String("result"))
        throw xmpp::stanza_error(xmpp::KindIq, xmpp::ErrorWait, xmpp::ConditionUnexpectedRequest, result.id);
    const XMPPJid bound = result.type() == xmpp::TypeIqBind ? static_cast<const xmpp::IqBind&>(result).jid : XMPPJid();
    // Without the address the server chose nothing can be addressed to us.
    if (bound.isEmpty())
        throw xmpp::stream_error(xmpp::StreamUndefinedCondition, QStringLiteral("bind failed"));
    m_jid = bound;
    m_bindId.clear();
    // Without a session offer in the features, binding alone completes negotiation.
    if (m_sessionOffered) {
        m_sessionId = nextId();
        write(xmpp::IqSession(m_sessionId));
    } else {
        finish();
    }
}

// Same checks as bindStep: an error ends the stream, a request with the session id gets an error
// reply, and a result completes negotiation.
void XMPPClient::sessionStep(const xmpp::Iq& result)
{
    if (result.errorType != xmpp::ErrorTypeNone || result.typeText == QLatin1String("error"))
        throw xmpp::stream_error(xmpp::StreamUndefinedCondition, QStringLiteral("session failed"));
    if (result.typeText != QLatin1String("result"))
        throw xmpp::stanza_error(xmpp::KindIq, xmpp::ErrorWait, xmpp::ConditionUnexpectedRequest, result.id);
    m_sessionId.clear();
    finish();
}

void XMPPClient::finish()
{
    // Guarded so connected() is emitted only once per session.
    if (m_state != ConnectedState) {
        m_state = ConnectedState;
        m_negotiationTimer.stop();
        emit connected();
    }
    // Listeners of connected() have sent their first requests; the presence follows them.
    if (m_state == ConnectedState)
        sendPresence();
}

// Ignored once the session is connected, closing or gone; this relies on DisconnectingState
// ordering after ConnectedState. For example, if the server never answers the bind request, it
// fires in BindingState and reports that state's number.
void XMPPClient::onNegotiationTimeout()
{
    guarded(*this, [&] {
        if (m_state == UnconnectedState || m_state >= ConnectedState)
            return;
        const QString text = QStringLiteral("negotiation timed out in state %1").arg(m_state);
        qCWarning(lcXmpp).noquote() << "Xmpp client error:" << text;
        emit xmppError(SessionError, text);
        disconnect();
    });
}

// Final teardown for every ending. The pending map is swapped out first, so callbacks that throw
// or send new requests cannot disturb the iteration; each waiting requester then gets null.
// disconnected() is emitted only when the previous state was ConnectedState or DisconnectingState,
// so a drop during negotiation without disconnect() emits nothing.
void XMPPClient::socketDisconnected()
{
    guarded(*this, [&] {
        QMap<QString, PendingIq> pending;
        pending.swap(m_pending);
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            callQuietly(it.value().callback, nullptr);
        m_writer.reset();
        m_negotiationTimer.stop();
        const int previous = m_state;
        if (m_state != UnconnectedState) {
            m_state = UnconnectedState;
            if (previous == ConnectedState || previous == DisconnectingState)
                emit disconnected();
        }
        qCDebug(lcXmpp) << "Connection lost to host" << m_socket.peerName();
    });
}

void XMPPClient::onSocketError(QAbstractSocket::SocketError se)
{
    guarded(*this, [&] {
        // When the error leaves the socket unconnected, as a refused connection or failed host
        // lookup does without emitting disconnected(), the session state is reset here. Pending
        // callbacks are left for socketDisconnected.
        if (m_socket.state() == QAbstractSocket::UnconnectedState && m_state != UnconnectedState) {
            const int previous = m_state;
            m_state = UnconnectedState;
            m_negotiationTimer.stop();
            if (previous == ConnectedState || previous == DisconnectingState)
                emit disconnected();
        }
        emit socketError(se);
        qCDebug(lcXmpp) << "Socket error " << se;
    });
}

// --- requests ---

QString XMPPClient::nextId()
{
    // 128 bits from the system generator, hex-encoded to 32 lowercase characters, so two requests
    // in one session practically never share an id.
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bits), sizeof bits).toHex());
}

// Only records the callback; each caller writes its own request just before. No answer can be
// handled between the two steps, because reading happens in a later queued slot. A duplicate id
// replaces the earlier entry.
void XMPPClient::sendIq(const QString& id, const XMPPJid& to, IqCallback callback)
{
    m_pending.insert(id, PendingIq { to, std::move(callback) });
}

// An empty from means the server speaking for the account. Example: with m_jid user@host/res,
// user@host/other and host are accepted, while other@host is not.
bool XMPPClient::isFromOwnAccount(const XMPPJid& from) const
{
    if (from.isEmpty())
        return true;
    return from.bare() == m_jid.bare() || from == XMPPJid(m_jid.domain());
}

// Requests sent to nobody, to the own bare JID or to the own server accept any answer the own
// account could give; any other request needs an answer from exactly the JID it was sent to.
// Example: a request to conference.host answered from host is refused.
bool XMPPClient::isFromAddressee(const XMPPJid& to, const XMPPJid& from) const
{
    if (to.isEmpty() || to == m_jid.bare() || to == XMPPJid(m_jid.domain()))
        return isFromOwnAccount(from);
    return from == to;
}

// Builds the whole presence from the stored fields each time, so every update resends
// availability, status, table paths and photo hash together.
void XMPPClient::sendPresence()
{
    xmpp::PresenceStanza stanza;
    XMPPPresence::applyAvailability(m_availability, stanza);
    if (!m_status.isEmpty())
        stanza.statuses.insert(QString::fromLatin1(xmpp::noLanguage), m_status);
    stanza.tablePaths = m_tablePaths;
    stanza.photoHash = m_photoHash;
    write(stanza);
}

void XMPPClient::updatePhotoHash(const QByteArray& hash)
{
    // Always stored; sent at once only when connected, and otherwise carried by the first presence
    // that finish sends.
    m_photoHash = hash;
    if (m_state == ConnectedState)
        sendPresence();
}

void XMPPClient::addTablePresence(const QString& path)
{
    m_tablePaths.insert(path);
    if (m_state == ConnectedState)
        sendPresence();
}

void XMPPClient::removeTablePresence(const QString& path)
{
    // Only a path that was actually in the set triggers a resend.
    if (m_tablePaths.remove(path) && m_state == ConnectedState)
        sendPresence();
}

void XMPPClient::subscribe(const XMPPJid& jid, bool cancel)
{
    write(xmpp::PresenceStanza(jid, cancel ? xmpp::PresenceUnsubscribe : xmpp::PresenceSubscribe, QString()));
}

// An answer of 1 grants the subscription; any other value denies it.
void XMPPClient::answerSubscription(const XMPPJid& jid, int answer)
{
    write(xmpp::PresenceStanza(jid, answer == 1 ? xmpp::PresenceSubscribed : xmpp::PresenceUnsubscribed, QString()));
}

// Unlike write, this throws when not connected. Each message gets a fresh id. A default language
// of noLanguage is replaced by the stream language, and a lang equal to the default is cleared;
// for example, lang "en" with default "en" is sent without lang.
void XMPPClient::sendMessage(const XMPPMessage& message)
{
    if (m_state != ConnectedState)
        throw std::runtime_error("not connected");
    xmpp::MessageStanza stanza = message.stanza();
    stanza.id = nextId();
    if (stanza.defaultLanguage == QLatin1String(xmpp::noLanguage))
        stanza.defaultLanguage = streamLanguage();
    if (stanza.lang == stanza.defaultLanguage)
        stanza.lang.clear();
    write(stanza);
}

namespace {

// The room must be a bare JID: any '/' in it throws. The occupant JID takes the room's node and
// domain, with the nick as the resource.
XMPPJid occupantJid(const XMPPJid& room, const QString& nick)
{
    if (room.toString().contains(QLatin1Char('/')))
        throw std::runtime_error("not a room JID (had resource part)");
    return XMPPJid(room.domain(), jidNode(room), nick);
}

}

void XMPPClient::joinRoom(const XMPPJid& room, const QString& nick)
{
    // No pending entry is made; the room's reply arrives as presence through routePresence.
    xmpp::MucPresenceStanza stanza(occupantJid(room, nick), xmpp::PresenceAvailable, nextId());
    stanza.photoHash = m_photoHash;
    write(stanza);
}

void XMPPClient::leaveRoom(const XMPPJid& room, const QString& nick)
{
    xmpp::MucPresenceStanza stanza(occupantJid(room, nick), xmpp::PresenceUnavailable, nextId());
    write(stanza);
}

// Registered with an empty callback, so the room's answer is matched and consumed here instead of
// reaching route's dropped-answer path; the null at disconnect is ignored too.
void XMPPClient::createInstantRoom(const XMPPJid& room)
{
    const QString id = nextId();
    write(xmpp::IqInstantRoom(id, room));
    sendIq(id, room, [](const xmpp::Iq*) {});
}

// --- service discovery ---

void XMPPClient::discoverConferenceService()
{
    if (m_state != ConnectedState)
        throw std::runtime_error("not connected");
    m_discoInfoAsked.clear();
    m_discoItemsAsked.clear();
    m_discoRequests = 0;
    discoInfoStep(serverJid(), 0);
}

// A single info request outside the bounded search: it is not counted and not marked as asked, but
// its answer enters onDiscoInfoResult at depth 0, so a non-MUC answer continues into the bounded
// search.
void XMPPClient::requestDiscoInfo(const XMPPJid& jid)
{
    const QString id = nextId();
    write(xmpp::IqDiscoInfo(id, jid));
    sendIq(id, jid, [this, jid](const xmpp::Iq* answer) { onDiscoInfoResult(answer, jid, 0); });
}

void XMPPClient::discoInfoStep(const XMPPJid& jid, int depth)
{
    // Each entity is asked each question once per search. The counter caps requests across all
    // branches, and depth counts item hops, starting at 0 for the server.
    if (depth > maxDiscoDepth || m_discoRequests >= maxDiscoRequests || m_discoInfoAsked.contains(jid))
        return;
    m_discoInfoAsked.insert(jid);
    ++m_discoRequests;
    const QString id = nextId();
    write(xmpp::IqDiscoInfo(id, jid));
    sendIq(id, jid, [this, jid, depth](const xmpp::Iq* answer) { onDiscoInfoResult(answer, jid, depth); });
}

void XMPPClient::discoItemsStep(const XMPPJid& jid, int depth)
{
    if (depth > maxDiscoDepth || m_discoRequests >= maxDiscoRequests || m_discoItemsAsked.contains(jid))
        return;
    m_discoItemsAsked.insert(jid);
    ++m_discoRequests;
    const QString id = nextId();
    write(xmpp::IqDiscoItems(id, jid));
    sendIq(id, jid, [this, jid, depth](const xmpp::Iq* answer) { onDiscoItemsResult(answer, jid, depth); });
}

void XMPPClient::onDiscoInfoResult(const xmpp::Iq* answer, const XMPPJid& asked, int depth)
{
    // Null means the connection ended before an answer came.
    if (!answer)
        return;
    // An entity that cannot answer is a dead end of the search, not a broken stream.
    if (isAnswer(*answer) && answer->typeText != QLatin1String("result")) {
        qCDebug(lcXmpp) << "disco#info refused by" << asked;
        return;
    }
    // A result of the wrong type throws out of the callback through route into readStream, which
    // ends the stream.
    if (answer->type() != xmpp::TypeIqDiscoInfo)
        throw xmpp::stream_error(xmpp::StreamUndefinedCondition, QStringLiteral("expected disco info"));
    const auto& info = static_cast<const xmpp::IqDiscoInfo&>(*answer);
    // The answering entity takes precedence over the asked one; an empty from means the asked
    // entity answered.
    const XMPPJid entity = answer->from.isEmpty() ? asked : answer->from;
    if (info.features.contains(QLatin1String(xmpp::ns::muc))) {
        emit conferenceJID(entity);
        return;
    }
    discoItemsStep(entity, depth);
}

void XMPPClient::onDiscoItemsResult(const xmpp::Iq* answer, const XMPPJid& asked, int depth)
{
    if (!answer)
        return;
    if (isAnswer(*answer) && answer->typeText != QLatin1String("result")) {
        qCDebug(lcXmpp) << "disco#items refused by" << asked;
        return;
    }
    if (answer->type() != xmpp::TypeIqDiscoItems)
        throw xmpp::stream_error(xmpp::StreamUndefinedCondition, QStringLiteral("expected disco items"));
    const XMPPJid entity = answer->from.isEmpty() ? asked : answer->from;
    // Marks the answering entity as well, so it is not listed again when it differs from the one
    // asked.
    m_discoItemsAsked.insert(entity);
    for (const xmpp::DiscoItem& item : static_cast<const xmpp::IqDiscoItems&>(*answer).items) {
        // An item naming the listed entity itself is skipped, which keeps the search from looping
        // on it.
        if (item.jid != entity)
            discoInfoStep(item.jid, depth + 1);
    }
}

// Every item of the service's disco#items list is reported as a room.
void XMPPClient::requestConferenceRooms(const XMPPJid& service)
{
    if (m_state != ConnectedState)
        throw std::runtime_error("not connected");
    const QString id = nextId();
    write(xmpp::IqDiscoItems(id, service));
    sendIq(id, service, [this](const xmpp::Iq* answer) { onConferenceRoomsResult(answer); });
}

void XMPPClient::onConferenceRoomsResult(const xmpp::Iq* answer)
{
    if (!answer)
        return;
    if (isAnswer(*answer) && answer->typeText != QLatin1String("result")) {
        qCWarning(lcXmpp) << "the chat-room service refused to list its rooms";
        return;
    }
    if (answer->type() != xmpp::TypeIqDiscoItems)
        throw xmpp::stream_error(xmpp::StreamUndefinedCondition, QStringLiteral("expected disco items"));
    QList<XMPPJid> rooms;
    for (const xmpp::DiscoItem& item : static_cast<const xmpp::IqDiscoItems&>(*answer).items)
        rooms << item.jid;
    emit conferenceRooms(rooms);
}

// --- the extensions ---

void XMPPClient::requestVCard(const XMPPJid& jid)
{
    // The vCard, roster and search members send their own requests; their results reach listeners
    // through the signals the constructor forwards.
    m_vCard.requestVCard(jid);
}

void XMPPClient::uploadVCard(const XMPPVCard& vCard)
{
    m_vCard.uploadVCard(vCard);
}

void XMPPClient::requestRoster()
{
    m_roster.requestRoster();
}

void XMPPClient::updateRosterItem(const XMPPJid& jid, bool remove, const QString& name, const QString& group)
{
    m_roster.updateRosterItem(jid, remove, name, group);
}

void XMPPClient::requestSearchForm(const XMPPJid& service, const QString& requestTag)
{
    m_search.requestSearchForm(service, requestTag);
}

void XMPPClient::search(const XMPPJid& service, const XMPPDataForm& form, const QString& requestTag)
{
    m_search.search(service, form, requestTag);
}

// --- routing ---

void XMPPClient::route(const xmpp::StreamElement& element)
{
    const int type = element.type();
    if (isIq(type)) {
        const auto& iq = static_cast<const xmpp::Iq&>(element);
        if (isAnswer(iq)) {
            const auto found = m_pending.find(iq.id);
            if (found != m_pending.end()) {
                // Someone else answering in the addressee's place is not the answer; the
                // real one may still come.
                if (!isFromAddressee(found.value().to, iq.from)) {
                    qCWarning(lcXmpp) << "ignoring an answer from" << iq.from << "to a request sent to"
                                      << found.value().to;
                    return;
                }
                // Removed before the call: the callback runs once even when it throws.
                const IqCallback callback = found.value().callback;
                m_pending.erase(found);
                // An exception from the callback goes up to readStream. A stanza error is not
                // answered there because this element is an answer; a stream error ends the
                // session.
                callback(&iq);
                return;
            }
        }
    }
    // A roster request that is not an answer is a roster push, handled by the roster member.
    if (type == xmpp::TypeIqRoster && !isAnswer(static_cast<const xmpp::Stanza&>(element))) {
        m_roster.handlePush(static_cast<const xmpp::IqRoster&>(element));
        return;
    }
    switch (type) {
    case xmpp::TypeStreamError: {
        const QString text = static_cast<const xmpp::StreamError&>(element).text;
        qCWarning(lcXmpp) << "Xmpp client error:" << text;
        emit xmppError(SessionError, text);
        disconnect();
        return;
    }
    case xmpp::TypeMessage: {
        const auto& stanza = static_cast<const xmpp::MessageStanza&>(element);
        // Error messages are dropped and never reach listeners.
        if (stanza.errorType != xmpp::ErrorTypeNone)
            return;
        emit messageReceived(XMPPMessage(stanza, streamLanguage()));
        return;
    }
    case xmpp::TypePresence:
    case xmpp::TypeMucPresence:
        routePresence(static_cast<const xmpp::PresenceStanza&>(element));
        return;
    default:
        break;
    }
    if (!isStanza(type))
        throw xmpp::stream_error(
            xmpp::StreamUndefinedCondition, QStringLiteral("unexpected non-stanza stream element"));
    const auto& stanza = static_cast<const xmpp::Stanza&>(element);
    if (isAnswer(stanza)) {
        qCDebug(lcXmpp) << "dropping an answer nobody waits for, id" << stanza.id;
        return;
    }
    // For example, an incoming disco#info get from a contact ends here; readStream's catch sends
    // back a cancel/feature-not-implemented iq error with the same id.
    throw xmpp::stanza_error(xmpp::KindIq, xmpp::ErrorCancel, xmpp::ConditionFeatureNotImplemented, stanza.id);
}

// Available, unavailable and error presences reach listeners as XMPPPresence, a subscribe request
// is emitted for answerSubscription, a probe is answered with the current presence, and the other
// subscription changes are only logged.
void XMPPClient::routePresence(const xmpp::PresenceStanza& stanza)
{
    switch (stanza.presenceType()) {
    case xmpp::PresenceAvailable:
    case xmpp::PresenceUnavailable:
        emit presence(XMPPPresence(stanza));
        qCDebug(lcXmpp) << "Presence";
        return;
    case xmpp::PresenceSubscribe:
        emit authorizationRequestReceived(stanza.from);
        qCDebug(lcXmpp) << "Subscribe" << stanza.from;
        return;
    case xmpp::PresenceSubscribed:
        qCDebug(lcXmpp) << "Subscribed" << stanza.from;
        return;
    case xmpp::PresenceUnsubscribe:
        qCDebug(lcXmpp) << "Unsubscribe" << stanza.from;
        return;
    case xmpp::PresenceUnsubscribed:
        qCDebug(lcXmpp) << "Unsubscribed" << stanza.from;
        return;
    case xmpp::PresenceProbe:
        sendPresence();
        qCDebug(lcXmpp) << "Presence probe";
        return;
    case xmpp::PresenceError:
        qCDebug(lcXmpp) << "Presence error";
        emit presence(XMPPPresence(stanza));
        return;
    default:
        return;
    }
}
