#pragma once

#include "fakeserver/SentRecords.h"
#include "net/FrameAssembler.h"
#include "net/MessageBuffer.h"
#include "net/Record.h"

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace fakeserver {

// A game server that plays a script against one client at a time: it waits for the
// client's requests (checking their fields), answers them, pushes packets of its own and
// closes the connection cleanly or in the middle of a frame. Every message received is
// recorded. Speaks TLS when given a certificate, plain TCP otherwise.
class ScriptedServer : public QTcpServer {
    Q_OBJECT

public:
    // Checks a received message; an empty text means it passed. A decoding error thrown
    // here counts as a failed check.
    using Check = std::function<QString(const message_t& received)>;
    // Frames to send in answer to a received message.
    using Reply = std::function<std::vector<message_t>(const message_t& received)>;

    explicit ScriptedServer(QObject* parent = nullptr);
    ~ScriptedServer() override;

    void useTls(const QSslCertificate& certificate, const QSslKey& key);
    // Listens on the loopback address; port 0 picks a free one.
    bool start(quint16 port = 0);
    quint16 port() const { return serverPort(); }

    // Script steps, run in order. A step that needs a client waits for the next connection
    // once the previous one was closed.
    ScriptedServer& expect(std::uint8_t classId, Check check = {}, Reply reply = {});
    template <class R>
    ScriptedServer& expectRecord(
        std::function<QString(const R&)> check = {}, std::function<std::vector<message_t>(const R&)> reply = {});
    ScriptedServer& send(message_t frame);
    template <class R> ScriptedServer& sendRecord(const R& record) { return send(styx::encode(record)); }
    ScriptedServer& sendRaw(QByteArray bytes);
    // Sends the first `bytes` bytes of the frame, then closes the connection.
    ScriptedServer& sendPartialAndClose(message_t frame, int bytes);
    ScriptedServer& closeConnection();
    // Sends the bytes one at a time, one every intervalMs, as a server on its last legs; the
    // script goes on after the last byte.
    ScriptedServer& drip(QByteArray bytes, int intervalMs);

    // Answers messages that arrive while no step waits for them (demo mode). Without a
    // responder such messages wait for the next expect step.
    void setResponder(Reply responder) { m_responder = std::move(responder); }

    // Sends a frame to the present client at once, outside the script (demo mode).
    void push(const message_t& frame) { write(frame); }

    // Closes the present client's connection, if any.
    void closeClient()
    {
        if (m_client)
            dropClient();
    }

    bool scriptDone() const { return m_next >= m_steps.size(); }
    // Script failures: an unexpected class, a failed check, a lost client.
    QStringList failures() const { return m_failures; }
    const std::vector<Received>& received() const { return m_received; }
    std::vector<message_t> receivedOfClass(std::uint8_t classId) const;
    // What the client sent, as records.
    SentRecords sentRecords() const { return SentRecords(m_received); }
    // The records of type R the client sent, in order (inner records from any envelope).
    template <class R> std::vector<R> sent() const { return sentRecords().of<R>(); }
    int connectionCount() const { return m_connectionCount; }
    bool hasClient() const { return !m_client.isNull(); }

signals:
    void scriptFinished();
    void clientConnected(int connection);
    void clientDisconnected(int connection);

protected:
    void incomingConnection(qintptr handle) override;

private:
    struct Step {
        enum Kind { Expect, Send, SendRaw, PartialClose, Close, Drip } kind;
        std::uint8_t classId = 0;
        Check check;
        Reply reply;
        QByteArray bytes;
        int intervalMs = 0;
    };

    void onReadyRead();
    void onClientReady();
    void onClientGone(QSslSocket* socket);
    void dropClient();
    void advance();
    void fail(const QString& text);
    void write(const message_t& frame);
    void dripNext();

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_stopped = false;
    bool m_advancing = false;
    Reply m_responder;
    bool m_tls = false;
    QSslCertificate m_certificate;
    QSslKey m_key;

    QPointer<QSslSocket> m_client;
    bool m_clientReady = false;
    int m_connectionCount = 0;
    mj::FrameAssembler m_assembler;
    std::deque<message_t> m_unconsumed;
    std::vector<Received> m_received;
    QStringList m_failures;
    QTimer m_dripTimer;
    QByteArray m_dripping; // the bytes of a drip still to send
};

template <class R>
ScriptedServer& ScriptedServer::expectRecord(
    std::function<QString(const R&)> check, std::function<std::vector<message_t>(const R&)> reply)
{
    Check c = [check](const message_t& m) {
        const R record = styx::decode<R>(m);
        return check ? check(record) : QString();
    };
    Reply r;
    if (reply)
        r = [reply](const message_t& m) { return reply(styx::decode<R>(m)); };
    return expect(R::class_id, std::move(c), std::move(r));
}

}
