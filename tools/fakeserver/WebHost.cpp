/*
 * Answers HTTPS requests from a table of scripted routes. Every accepted socket gets the host's
 * certificate and key and starts a server-side handshake. Its bytes collect in m_pending until the
 * blank line that ends the headers. readRequest then parses the request line and headers, records
 * the Request and emits requestReceived. Finally it writes the route's response and closes the
 * connection. Each route setter builds a fresh Response, and a stalled route leaves its socket
 * open without an answer.
 */
#include "fakeserver/WebHost.h"

#include <QHostAddress>
#include <QSslSocket>

namespace fakeserver {

WebHost::WebHost(const QSslCertificate& certificate, const QSslKey& key, QObject* parent)
    : QTcpServer(parent)
    , m_certificate(certificate)
    , m_key(key)
{
}

WebHost::~WebHost()
{
    // Sockets are children; they must not call back into a half-destroyed host.
    for (QSslSocket* socket : findChildren<QSslSocket*>())
        socket->disconnect(this);
}

bool WebHost::start(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

QUrl WebHost::url(const QString& pathAndQuery) const
{
    // Before start succeeds, serverPort() is 0, and that 0 goes into the URL. After start,
    // url("/a?b=1") gives the listening port followed by /a?b=1.
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(pathAndQuery));
}

void WebHost::setRoute(const QByteArray& path, const Response& response)
{
    // insert replaces any route already set for the same path, so the last setter called for a
    // path wins.
    m_routes.insert(path, response);
}

void WebHost::serve(const QByteArray& path, const QByteArray& body, const QByteArray& contentType)
{
    Response response;
    response.body = body;
    response.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    setRoute(path, response);
}

void WebHost::setStatus(const QByteArray& path, int status, const QByteArray& reason)
{
    Response response;
    response.status = status;
    response.reason = reason;
    // The body wraps the reason text in a minimal HTML page.
    response.body = "<html><body>" + reason + "</body></html>";
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
    setRoute(path, response);
}

void WebHost::redirect(const QByteArray& path, const QByteArray& location, int status, const QByteArray& reason)
{
    Response response;
    response.status = status;
    response.reason = reason;
    // No body is set, so the client gets an empty body along with the Location header.
    response.headers.append(qMakePair(QByteArray("Location"), location));
    setRoute(path, response);
}

void WebHost::setStalled(const QByteArray& path)
{
    Response response;
    response.stall = true;
    setRoute(path, response);
}

// Sockets are created as children of the host, which is how the destructor finds them. A
// descriptor that cannot be adopted is dropped at once.
void WebHost::incomingConnection(qintptr socketDescriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readRequest(socket); });
    // Only errors raised before encryption completes are counted, so a failure after a finished
    // handshake is not tallied.
    connect(socket, &QSslSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        if (!socket->isEncrypted())
            ++m_failedHandshakes;
    });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        // Dropping the pending bytes here keeps m_pending from holding a pointer to a socket that
        // is about to be deleted.
        m_pending.remove(socket);
        socket->deleteLater();
    });
    socket->startServerEncryption();
}

void WebHost::readRequest(QSslSocket* socket)
{
    // Bytes accumulate across readyRead signals until the header terminator arrives. A request
    // body is never read.
    QByteArray& received = m_pending[socket];
    received += socket->readAll();
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    // Splitting on '\n' and then trimming each line also strips the '\r' of CRLF line endings.
    // Header lines with no colon after their first character are skipped.
    const QList<QByteArray> lines = received.left(headerEnd).split('\n');
    // The buffer is removed once the headers are complete, so any later bytes on the same socket
    // start a new buffer.
    m_pending.remove(socket);
    Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    m_requests.append(request);
    emit requestReceived(request.target);

    // Routing ignores the query, so "/page?x=1" looks up "/page".
    const qsizetype query = request.target.indexOf('?');
    const QByteArray path = query < 0 ? request.target : request.target.left(query);
    Response response;
    if (m_routes.contains(path)) {
        response = m_routes.value(path);
    } else {
        response.status = 404;
        response.reason = "Not Found";
        response.body = "not found";
    }
    // A stalled route still records the request and emits the signal, but nothing is written and
    // the socket is never closed.
    if (response.stall)
        return;

    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto& [name, value] : response.headers)
        answer += name + ": " + value + "\r\n";
    // Content-Length is always computed from the body and appended after the route's own headers.
    answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    answer += response.body;
    socket->write(answer);
    // Together with the Connection: close header, this disconnect limits each connection to one
    // request.
    socket->disconnectFromHost();
}

}
