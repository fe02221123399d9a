/*
 * Plays the server side of an XMPP exchange over loopback for tests. incomingConnection wraps each
 * new connection in a QSslSocket that carries the test CA's server certificate, and it gathers
 * every byte the client writes into m_received. waitFor scans that buffer from a cursor and moves
 * the cursor forward, so each expected piece is matched only once. The static builders produce the
 * server's XML. acceptStream, doStartTls, doAuth and doBind chain these waits and sends into the
 * usual negotiation, and negotiate runs them in that order, stopping at the first failure with its
 * reason in m_problem.
 */
#include "support/ScriptedXmppPeer.h"

#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTest>

namespace mjtest {

ScriptedXmppPeer::ScriptedXmppPeer(const TestCa& ca, QObject* parent)
    : QTcpServer(parent)
    , m_ca(ca)
{
}

ScriptedXmppPeer::~ScriptedXmppPeer()
{
    // Aborting drops the connection at once instead of waiting for a graceful close; m_socket is a
    // QPointer, so it is already null if the socket object was deleted.
    if (m_socket)
        m_socket->abort();
}

bool ScriptedXmppPeer::start()
{
    // Port 0 lets the system pick a free port, which port() then reports.
    return listen(QHostAddress(QHostAddress::LocalHost), 0);
}

void ScriptedXmppPeer::incomingConnection(qintptr descriptor)
{
    // Only one client is served: an earlier socket is aborted and deleted later, because deleting
    // it now could destroy it while one of its own signals is still being handled.
    if (m_socket) {
        m_socket->abort();
        m_socket->deleteLater();
    }
    auto* socket = new QSslSocket(this);
    // If the descriptor cannot be adopted, the new connection is dropped and the buffer keeps
    // whatever the previous connection left.
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    QSslConfiguration configuration = socket->sslConfiguration();
    configuration.setLocalCertificate(m_ca.serverCertificate);
    configuration.setPrivateKey(m_ca.serverKey);
    configuration.setProtocol(m_protocol);
    // With VerifyNone on the server side, the peer never asks the client for a certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(configuration);
    // The buffer and cursor restart for each connection, so waitFor cannot match bytes from an
    // earlier client.
    m_received.clear();
    m_cursor = 0;
    connect(socket, &QIODevice::readyRead, this, [this, socket] {
        // The identity check stops a replaced socket that still emits readyRead from appending
        // stale bytes to the new connection's buffer.
        if (socket == m_socket)
            m_received += socket->readAll();
    });
    // What arrived just before the client went away is kept too.
    connect(socket, &QAbstractSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        if (socket == m_socket && state != QAbstractSocket::ConnectedState)
            m_received += socket->readAll();
    });
    m_socket = socket;
}

bool ScriptedXmppPeer::clientConnected() const
{
    // Although const, this drains the socket into the mutable buffer, so every poll in waitFor,
    // startTls and waitForClientGone also collects data, including the last bytes of a socket that
    // is closing.
    if (!m_socket)
        return false;
    // Keep what the client wrote before it closed.
    m_received += m_socket->readAll();
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool ScriptedXmppPeer::waitForClient(int timeoutMs)
{
    return QTest::qWaitFor([this] { return clientConnected(); }, timeoutMs);
}

bool ScriptedXmppPeer::waitFor(const QByteArray& needle, int timeoutMs)
{
    qsizetype found = -1;
    // qWaitFor processes events between polls and stops early once the needle is found or the
    // client is gone; its result is ignored because the search after it decides.
    const bool settled = QTest::qWaitFor(
        [&] {
            found = m_received.indexOf(needle, m_cursor);
            return found >= 0 || !clientConnected();
        },
        timeoutMs);
    Q_UNUSED(settled)
    // The client may have sent the needle just before it went away.
    found = m_received.indexOf(needle, m_cursor);
    if (found < 0)
        return false;
    // Example: with "<a><b>" received and the cursor at 0, waitFor("<b") finds index 3 and sets
    // the cursor to 5, so a second waitFor("<b") needs a new occurrence.
    m_cursor = found + needle.size();
    return true;
}

QString ScriptedXmppPeer::lastAttribute(const QByteArray& element, const QByteArray& name) const
{
    // This searches the whole buffer, not just the unread part, so the tag may be one that waitFor
    // has already consumed.
    const qsizetype start = m_received.lastIndexOf("<" + element);
    if (start < 0)
        return {};
    // If the tag has not ended yet, everything to the end of the buffer is examined.
    const qsizetype end = m_received.indexOf('>', start);
    const QString tag = QString::fromUtf8(m_received.mid(start, end < 0 ? -1 : end - start));
    // The name must follow whitespace, either quote kind is accepted, and \1 requires the same
    // kind to close it. Example: in <iq type='set' id="b1" the name id yields b1.
    const QRegularExpression pattern(
        QStringLiteral("\\s%1=(['\"])(.*?)\\1").arg(QRegularExpression::escape(QString::fromUtf8(name))));
    const QRegularExpressionMatch match = pattern.match(tag);
    return match.hasMatch() ? match.captured(2) : QString();
}

void ScriptedXmppPeer::send(const QByteArray& bytes)
{
    if (!m_socket)
        return;
    // flush writes what it can without blocking, so the bytes leave before control returns to the
    // caller.
    m_socket->write(bytes);
    m_socket->flush();
}

void ScriptedXmppPeer::sendInPieces(const QByteArray& bytes, int pieceSize, int pauseMs)
{
    // Example: 10 bytes in pieces of 4 go out as 4, 4 and 2, with a pause after each; the loop
    // stops early if the socket goes away.
    for (qsizetype at = 0; at < bytes.size() && m_socket; at += pieceSize) {
        send(bytes.mid(at, pieceSize));
        QTest::qWait(pauseMs);
    }
}

bool ScriptedXmppPeer::startTls(int timeoutMs)
{
    if (!m_socket)
        return fail(QStringLiteral("no client"));
    // The caller sends proceed before this, so the handshake starts right after the client has
    // read it. The wait ends on success, on loss of the socket or on disconnection, and the two
    // checks after it tell a time-out apart from a failed handshake.
    m_socket->startServerEncryption();
    if (!QTest::qWaitFor([this] { return !m_socket || m_socket->isEncrypted() || !clientConnected(); }, timeoutMs))
        return fail(QStringLiteral("TLS handshake timed out"));
    if (!m_socket || !m_socket->isEncrypted())
        return fail(QStringLiteral("TLS handshake failed"));
    return true;
}

QSsl::SslProtocol ScriptedXmppPeer::negotiatedProtocol() const
{
    return m_socket ? m_socket->sessionProtocol() : QSsl::UnknownProtocol;
}

bool ScriptedXmppPeer::waitForClientGone(int timeoutMs)
{
    return QTest::qWaitFor([this] { return !clientConnected(); }, timeoutMs);
}

void ScriptedXmppPeer::dropClient()
{
    if (m_socket)
        m_socket->abort();
}

QByteArray ScriptedXmppPeer::header(const QByteArray& from, const QByteArray& lang)
{
    // The stream id is always s1, and from and lang are inserted exactly as given.
    return "<?xml version='1.0'?><stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
           "id='s1' from='"
        + from + "' version='1.0' xml:lang='" + lang + "'>";
}

QByteArray ScriptedXmppPeer::features(
    bool starttls, bool tlsRequired, const QList<QByteArray>& mechanisms, bool bind, bool session)
{
    // The parts keep a fixed order: starttls, mechanisms, bind, session. Example: features(true,
    // true, {"PLAIN"}) gives starttls with required, then one mechanism.
    QByteArray xml = "<stream:features>";
    if (starttls) {
        xml += "<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'>";
        if (tlsRequired)
            xml += "<required/>";
        xml += "</starttls>";
    }
    // An empty list leaves out the mechanisms element entirely rather than sending it empty.
    if (!mechanisms.isEmpty()) {
        xml += "<mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>";
        for (const QByteArray& mechanism : mechanisms)
            xml += "<mechanism>" + mechanism + "</mechanism>";
        xml += "</mechanisms>";
    }
    if (bind)
        xml += "<bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>";
    if (session)
        xml += "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'><optional/></session>";
    return xml + "</stream:features>";
}

QByteArray ScriptedXmppPeer::saslFailure(const QByteArray& condition)
{
    // The condition becomes an empty element name, so "not-authorized" gives <not-authorized/>.
    return "<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><" + condition + "/></failure>";
}

QByteArray ScriptedXmppPeer::bindResult(const QString& id, const QByteArray& jid)
{
    // The id echoes the client's request id, so the client can pair this result with its bind
    // request.
    return "<iq type='result' id='" + id.toUtf8() + "'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>" + jid
        + "</jid></bind></iq>";
}

bool ScriptedXmppPeer::fail(const QString& problem)
{
    // Only the latest problem is kept; each failing step overwrites the one before.
    m_problem = problem;
    return false;
}

bool ScriptedXmppPeer::acceptStream(const QByteArray& featureXml)
{
    // The start of the header and its closing '>' are awaited separately because the header may
    // arrive in pieces; the second search starts after the first match, so it finds the header's
    // own end.
    if (!waitFor("<stream:stream"))
        return fail(
            QStringLiteral("no stream header from the client; received: %1").arg(QString::fromUtf8(m_received)));
    if (!waitFor(">"))
        return fail(QStringLiteral("the client's stream header did not end"));
    send(header() + featureXml);
    return true;
}

bool ScriptedXmppPeer::doStartTls()
{
    // TLS is required and only PLAIN is offered. The decrypted bytes after the handshake join the
    // same buffer, so the next acceptStream has to see a fresh stream header beyond the cursor.
    if (!acceptStream(features(true, true, { "PLAIN" })))
        return false;
    if (!waitFor("<starttls"))
        return fail(QStringLiteral("no starttls; received: %1").arg(QString::fromUtf8(unread())));
    send(proceed());
    return startTls();
}

bool ScriptedXmppPeer::doAuth(const QByteArray& answer)
{
    // The peer waits for </auth> so that the whole element, credentials included, has arrived
    // before it answers with success or a failure from saslFailure.
    if (!acceptStream(features(false, false, { "SCRAM-SHA-1", "PLAIN" })))
        return false;
    if (!waitFor("<auth"))
        return fail(QStringLiteral("no auth; received: %1").arg(QString::fromUtf8(unread())));
    if (!waitFor("</auth>"))
        return fail(QStringLiteral("the auth element did not end"));
    send(answer);
    return true;
}

bool ScriptedXmppPeer::doBind(const QByteArray& jid, bool session)
{
    if (!acceptStream(features(false, false, {}, true, session)))
        return false;
    if (!waitFor("<bind"))
        return fail(QStringLiteral("no bind request; received: %1").arg(QString::fromUtf8(unread())));
    // The result takes the id of the most recent <iq start tag received.
    send(bindResult(lastAttribute("iq", "id"), jid));
    if (!session)
        return true;
    if (!waitFor("<session"))
        return fail(QStringLiteral("no session request; received: %1").arg(QString::fromUtf8(unread())));
    send("<iq type='result' id='" + lastAttribute("iq", "id").toUtf8() + "'/>");
    return true;
}

bool ScriptedXmppPeer::negotiate(const QByteArray& jid, bool session)
{
    // Steps run only while the previous one succeeded; a client that never connects returns false
    // without setting lastProblem().
    return waitForClient() && doStartTls() && doAuth() && doBind(jid, session);
}

}
