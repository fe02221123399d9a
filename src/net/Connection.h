#pragma once

#include "net/FrameAssembler.h"
#include "net/MessageBuffer.h"

#include <QList>
#include <QSslCertificate>
#include <QSslSocket>

#include <optional>
#include <string>
#include <vector>

// The game-server socket: cuts the incoming stream into messages and writes finished
// frames. Knows nothing of the protocol beyond the frame length.
class Connection : public QSslSocket {
    Q_OBJECT

public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // Writes one finished frame. Never throws; a failed write is reported through
    // exceptionCaught.
    void send(const message_t& frame);

    // Turns Nagle's algorithm off (or on). Returns false when the option did not take.
    bool setNoDelay(bool on);

    quint64 bytesReceived() const { return m_received; }
    quint64 bytesSent() const { return m_sent; }
    // Bytes of a frame that has begun to arrive but is not complete.
    std::size_t pendingFrameBytes() const { return m_assembler.pendingBytes(); }

signals:
    // One received message: class id and fields. Emitted in arrival order, one at a time;
    // a receiver may take the bytes (move them out), which no later receiver then sees.
    void messageReceived(message_t& message);
    // A failure of the stream or of a write; nothing more is delivered from this stream.
    void exceptionCaught(std::string text);

private slots:
    void receive();

private:
    struct Pending {
        message_t message;
        // Set for a failure, which ends the stream.
        std::optional<QString> error;
    };

    void onStateChanged(QAbstractSocket::SocketState state);
    void deliver();

    mj::FrameAssembler m_assembler;
    // Kept with its room between reads: no allocation per frame on the way out.
    std::vector<Pending> m_pending;
    std::size_t m_nextPending = 0;
    bool m_delivering = false;
    bool m_broken = false;
    quint64 m_received = 0;
    quint64 m_sent = 0;
};

// The CA certificates shipped with the client, from the three fixed resource files.
QList<QSslCertificate> loadCaCertificates();

// Adds certificates to the CA list of the default TLS configuration, so that every later
// connection trusts them besides the system's authorities.
void addDefaultCaCertificates(const QList<QSslCertificate>& certificates);
