/*
 * Runs a script of steps against one client connection at a time, on plain TCP or TLS. The builder
 * methods only append Steps. advance() drives the whole script and runs again when a client
 * becomes ready, when frames arrive, when a client leaves and when a drip ends. It executes steps
 * while a ready client exists and no drip is pending; an Expect step also waits for a queued
 * message. Incoming frames go both to m_received, the log kept for the whole session, and to
 * m_unconsumed, which Expect steps and then the responder drain. A failed Expect stops the script
 * for good.
 */
#include "fakeserver/ScriptedServer.h"

#include <QDebug>
#include <QSslConfiguration>

#include <exception>

namespace fakeserver {

ScriptedServer::ScriptedServer(QObject* parent)
    : QTcpServer(parent)
{
    // Each timeout sends one byte of the current drip.
    connect(&m_dripTimer, &QTimer::timeout, this, &ScriptedServer::dripNext);
}

ScriptedServer::~ScriptedServer()
{
    // Cuts the socket's connections to this object before the socket, a child, is destroyed along
    // with the server, so no handler runs on a server being torn down.
    if (m_client)
        m_client->disconnect(this);
}

// Read only in incomingConnection, so it must be called before the client connects.
void ScriptedServer::useTls(const QSslCertificate& certificate, const QSslKey& key)
{
    m_tls = true;
    m_certificate = certificate;
    m_key = key;
}

bool ScriptedServer::start(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

ScriptedServer& ScriptedServer::expect(std::uint8_t classId, Check check, Reply reply)
{
    m_steps.push_back({ Step::Expect, classId, std::move(check), std::move(reply), {} });
    return *this;
}

ScriptedServer& ScriptedServer::send(message_t frame)
{
    // The frame is copied into bytes when the step is scripted; from then on Send behaves like
    // SendRaw.
    m_steps.push_back(
        { Step::Send, 0, {}, {}, QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())) });
    return *this;
}

ScriptedServer& ScriptedServer::sendRaw(QByteArray bytes)
{
    m_steps.push_back({ Step::SendRaw, 0, {}, {}, std::move(bytes) });
    return *this;
}

ScriptedServer& ScriptedServer::sendPartialAndClose(message_t frame, int bytes)
{
    QByteArray part(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size()));
    // Example: with a 10-byte frame and bytes = 4, the client gets 4 bytes and then the close. A
    // count at or above the size leaves the whole frame.
    part.truncate(bytes);
    m_steps.push_back({ Step::PartialClose, 0, {}, {}, std::move(part) });
    return *this;
}

ScriptedServer& ScriptedServer::closeConnection()
{
    m_steps.push_back({ Step::Close, 0, {}, {}, {} });
    return *this;
}

ScriptedServer& ScriptedServer::drip(QByteArray bytes, int intervalMs)
{
    m_steps.push_back({ Step::Drip, 0, {}, {}, std::move(bytes), intervalMs });
    return *this;
}

// Without a client it stops and clears without advancing. The drip step was already counted when
// it started, so after the last byte advance resumes at the step that follows it.
void ScriptedServer::dripNext()
{
    if (!m_client || m_dripping.isEmpty()) {
        m_dripTimer.stop();
        m_dripping.clear();
        return;
    }
    m_client->write(m_dripping.left(1));
    m_dripping.remove(0, 1);
    if (m_dripping.isEmpty()) {
        m_dripTimer.stop();
        advance();
    }
}

// Matches on the first byte across all connections.
std::vector<message_t> ScriptedServer::receivedOfClass(std::uint8_t classId) const
{
    std::vector<message_t> out;
    for (const Received& r : m_received) {
        if (r.classId() == classId)
            out.push_back(r.message);
    }
    return out;
}

// The socket is a QSslSocket even for plain TCP; encryption starts only when useTls was called. A
// client refused while another is present is not counted.
void ScriptedServer::incomingConnection(qintptr handle)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        fail(QStringLiteral("could not take the connection: %1").arg(socket->errorString()));
        socket->deleteLater();
        return;
    }
    if (m_client) {
        // One client at a time; a second one is a fault of the test.
        fail(QStringLiteral("a second client connected while the first was still there"));
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_connectionCount;
    m_client = socket;
    m_clientReady = false;
    // Without the reset, half a frame left from the previous connection would be glued to the new
    // client's bytes.
    m_assembler.reset();
    m_unconsumed.clear();
    connect(socket, &QIODevice::readyRead, this, &ScriptedServer::onReadyRead);
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { onClientGone(socket); });
    connect(socket, &QSslSocket::sslErrors, this, [](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            qWarning() << "fakeserver: TLS error:" << e.errorString();
    });
    // Emitted before any TLS handshake ends; script steps still wait for onClientReady.
    emit clientConnected(m_connectionCount);
    if (m_tls) {
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        // The server asks the client for no certificate.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        connect(socket, &QSslSocket::encrypted, this, &ScriptedServer::onClientReady);
        socket->startServerEncryption();
    } else {
        onClientReady();
    }
}

void ScriptedServer::onClientReady()
{
    m_clientReady = true;
    advance();
}

void ScriptedServer::dropClient()
{
    // The script goes on with the next client at once; the old socket finishes sending
    // and goes away by itself.
    QSslSocket* socket = m_client;
    const int number = m_connectionCount;
    m_client = nullptr;
    m_clientReady = false;
    m_unconsumed.clear();
    m_dripTimer.stop();
    m_dripping.clear();
    // Cut off so the old socket's later disconnected signal does not reach onClientGone and
    // advance the script a second time; it only deletes the socket.
    socket->disconnect(this);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    emit clientDisconnected(number);
}

void ScriptedServer::onClientGone(QSslSocket* socket)
{
    // Sockets already dropped through dropClient, or refused, are ignored here.
    if (socket != m_client)
        return;
    const int number = m_connectionCount;
    m_client = nullptr;
    m_clientReady = false;
    m_dripTimer.stop();
    m_dripping.clear();
    socket->deleteLater();
    emit clientDisconnected(number);
    // Messages the script has not taken yet stay queued for nobody.
    m_unconsumed.clear();
    advance();
}

void ScriptedServer::onReadyRead()
{
    // Signals from a socket that is no longer the client are dropped.
    auto* socket = qobject_cast<QSslSocket*>(sender());
    if (!socket || socket != m_client)
        return;
    const auto result = m_assembler.feed(socket->readAll());
    for (const message_t& frame : result.frames) {
        m_received.push_back({ m_connectionCount, frame });
        m_unconsumed.push_back(frame);
    }
    // Frames decoded before a stream error are still kept, and the error is recorded without
    // stopping the script.
    if (result.failed())
        fail(QStringLiteral("client sent a broken stream: %1").arg(result.error));
    advance();
}

// Without a client the frame is silently dropped.
void ScriptedServer::write(const message_t& frame)
{
    if (m_client)
        m_client->write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
}

// Only records the text; stopping the script is left to the caller.
void ScriptedServer::fail(const QString& text)
{
    qWarning().noquote() << "fakeserver:" << text;
    m_failures << text;
}

void ScriptedServer::advance()
{
    // A call made while the loop runs, from a signal emitted inside it or from a callback, returns
    // at once; the running loop sees the new state on its next pass.
    if (m_advancing)
        return;
    m_advancing = true;
    while (!m_stopped && m_next < m_steps.size()) {
        if (!m_client || !m_clientReady)
            break; // every step needs a client; wait for the next one
        if (!m_dripping.isEmpty())
            break; // the next step follows the drip's last byte
        Step& step = m_steps[m_next];
        if (step.kind == Step::Expect) {
            if (m_unconsumed.empty())
                break;
            const message_t message = std::move(m_unconsumed.front());
            m_unconsumed.pop_front();
            // An empty message gets -1, which no uint8 class id equals, so it always fails the
            // step. Example: step 3 expecting class 5 and receiving 7 records "step 3: expected
            // class 5, got 7" and stops the script.
            const int classId = message.empty() ? -1 : message.front();
            if (classId != step.classId) {
                fail(QStringLiteral("step %1: expected class %2, got %3").arg(m_next).arg(step.classId).arg(classId));
                m_stopped = true;
                break;
            }
            std::vector<message_t> answers;
            // Exceptions from check or reply, such as a decoding error in expectRecord, fail the
            // step and stop the script.
            try {
                const QString problem = step.check ? step.check(message) : QString();
                if (!problem.isEmpty()) {
                    fail(QStringLiteral("step %1 (class %2): %3").arg(m_next).arg(classId).arg(problem));
                    m_stopped = true;
                    break;
                }
                if (step.reply)
                    answers = step.reply(message);
            } catch (const std::exception& e) {
                fail(
                    QStringLiteral("step %1 (class %2): %3").arg(m_next).arg(classId).arg(QString::fromUtf8(e.what())));
                m_stopped = true;
                break;
            }
            // Answers go out only after the check passed and the reply returned.
            for (const message_t& answer : answers)
                write(answer);
        } else if (step.kind == Step::Send || step.kind == Step::SendRaw) {
            m_client->write(step.bytes);
        } else if (step.kind == Step::Drip) {
            // An empty drip starts no timer, so the loop goes on to the next step at once.
            m_dripping = step.bytes;
            if (!m_dripping.isEmpty())
                m_dripTimer.start(step.intervalMs);
        } else if (step.kind == Step::PartialClose || step.kind == Step::Close) {
            if (step.kind == Step::PartialClose)
                m_client->write(step.bytes);
            // The client is now null, so the next pass breaks until a new connection becomes
            // ready.
            dropClient();
        }
        ++m_next;
        // Emitted when the last step queued so far has run, including a closing step.
        if (m_next == m_steps.size())
            emit scriptFinished();
    }
    // Anything left over goes to the responder once the script has nothing waiting for it.
    if (m_responder && m_client && m_clientReady && m_dripping.isEmpty() && (m_stopped || m_next >= m_steps.size())) {
        while (!m_unconsumed.empty()) {
            const message_t message = std::move(m_unconsumed.front());
            m_unconsumed.pop_front();
            try {
                for (const message_t& answer : m_responder(message))
                    write(answer);
            } catch (const std::exception& e) {
                fail(QStringLiteral("responder: %1").arg(QString::fromUtf8(e.what())));
            }
        }
    }
    m_advancing = false;
}

}
