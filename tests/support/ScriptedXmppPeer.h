#pragma once

#include "support/TestCa.h"

#include <QByteArray>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>

namespace mjtest {

// A raw XMPP server on loopback for the paths a real server will not take: the test says
// what it sends (canned XML) and waits for what the client writes; every byte the client
// sends, decrypted after STARTTLS, is kept. One client connection at a time.
class ScriptedXmppPeer : public QTcpServer {
    Q_OBJECT

public:
    // The certificate is the server certificate of ca (for 127.0.0.1 and localhost).
    explicit ScriptedXmppPeer(const TestCa& ca, QObject* parent = nullptr);
    ~ScriptedXmppPeer() override;

    // Listens on 127.0.0.1 on a port chosen by the system.
    bool start();
    quint16 port() const { return serverPort(); }

    bool waitForClient(int timeoutMs = 5000);
    QSslSocket* socket() const { return m_socket; }
    bool clientConnected() const;

    // Everything received from the client on the current connection.
    const QByteArray& received() const { return m_received; }
    // Waits until needle arrives after the read position, then moves that position past it.
    // Returns false on time-out or when the client went away first.
    bool waitFor(const QByteArray& needle, int timeoutMs = 5000);
    // The bytes after the read position (what waitFor has not consumed yet).
    QByteArray unread() const { return m_received.mid(m_cursor); }
    // The value of attribute name in the last start tag element that arrived ("id" of the
    // last "<iq" for example); empty when there is none.
    QString lastAttribute(const QByteArray& element, const QByteArray& name) const;

    void send(const QByteArray& bytes);
    // Sends bytes in pieces of the given size, each written and flushed on its own and
    // given time to be read before the next.
    void sendInPieces(const QByteArray& bytes, int pieceSize, int pauseMs = 2);
    // Starts TLS on the server side of the connection and waits for the handshake.
    bool startTls(int timeoutMs = 5000);
    // Limits the TLS versions the peer accepts.
    void setTlsProtocol(QSsl::SslProtocol protocol) { m_protocol = protocol; }
    QSsl::SslProtocol negotiatedProtocol() const;
    bool waitForClientGone(int timeoutMs = 5000);
    void dropClient();

    // Canned pieces.
    static QByteArray header(const QByteArray& from = "localhost", const QByteArray& lang = "en");
    static QByteArray features(
        bool starttls, bool tlsRequired, const QList<QByteArray>& mechanisms, bool bind = false, bool session = false);
    static QByteArray proceed() { return "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"; }
    static QByteArray saslSuccess() { return "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>"; }
    static QByteArray saslFailure(const QByteArray& condition);
    static QByteArray bindResult(const QString& id, const QByteArray& jid);

    // The usual way in, step by step: the client's stream header answered with features
    // offering STARTTLS, TLS, a new header with PLAIN, success, a new header with binding
    // (and session when asked), the bind result (and the session result). Each returns
    // false, with the reason in lastProblem(), when the client does not do its part.
    bool acceptStream(const QByteArray& featureXml);
    bool doStartTls();
    bool doAuth(const QByteArray& answer = saslSuccess());
    bool doBind(const QByteArray& jid = "alice@localhost/r1", bool session = true);
    // All of the above.
    bool negotiate(const QByteArray& jid = "alice@localhost/r1", bool session = true);
    const QString& lastProblem() const { return m_problem; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    bool fail(const QString& problem);

    TestCa m_ca;
    QPointer<QSslSocket> m_socket;
    mutable QByteArray m_received;
    qsizetype m_cursor = 0;
    QSsl::SslProtocol m_protocol = QSsl::TlsV1_2OrLater;
    QString m_problem;
};

}
