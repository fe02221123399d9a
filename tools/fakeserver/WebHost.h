#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

class QSslSocket;

namespace fakeserver {

// An HTTPS web host on 127.0.0.1 with a tiny HTTP/1.1 responder: one request per
// connection, answered from a table of paths. Unknown paths get 404. The demo server serves
// its pages from one; tests script one path by path.
class WebHost : public QTcpServer {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Never answers; the connection stays open until the host is destroyed.
        bool stall = false;
    };

    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    WebHost(const QSslCertificate& certificate, const QSslKey& key, QObject* parent = nullptr);
    ~WebHost() override;

    // Listens on 127.0.0.1, on a free port for 0.
    bool start(quint16 port = 0);

    // "https://127.0.0.1:<port>" followed by pathAndQuery.
    QUrl url(const QString& pathAndQuery) const;

    // Answers for a path (without query).
    void setRoute(const QByteArray& path, const Response& response);
    void serve(const QByteArray& path, const QByteArray& body, const QByteArray& contentType = "application/xml");
    void setStatus(const QByteArray& path, int status, const QByteArray& reason);
    void redirect(
        const QByteArray& path, const QByteArray& location, int status = 302, const QByteArray& reason = "Found");
    void setStalled(const QByteArray& path);

    QList<Request> requests() const { return m_requests; }
    // TLS handshakes that failed on this host's side (a client that refused the certificate).
    int failedHandshakes() const { return m_failedHandshakes; }

signals:
    void requestReceived(const QByteArray& target);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void readRequest(QSslSocket* socket);

    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QByteArray, Response> m_routes;
    QList<Request> m_requests;
    QHash<QSslSocket*, QByteArray> m_pending;
    int m_failedHandshakes = 0;
};

}
