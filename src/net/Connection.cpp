#include "net/Connection.h"

#include "net/NetLog.h"

#include <QDebug>
#include <QFile>
#include <QSslConfiguration>

#include <exception>

Connection::Connection(QObject* parent)
    : QSslSocket(parent)
{
    connect(this, &QIODevice::readyRead, this, &Connection::receive);
    connect(this, &QAbstractSocket::stateChanged, this, &Connection::onStateChanged);
}

Connection::~Connection()
{
    // The socket's destructor still reports its last state change; this part of the
    // object is gone by then.
    disconnect(this, nullptr, this, nullptr);
}

void Connection::onStateChanged(QAbstractSocket::SocketState state)
{
    // A new or closed connection must not inherit half a frame (or a broken stream) of
    // the previous one.
    switch (state) {
    case QAbstractSocket::UnconnectedState:
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        m_assembler.reset();
        m_broken = false;
        break;
    default:
        break;
    }
}

void Connection::receive()
{
    // A receiver that runs a nested event loop may bring us back here; the outer call
    // reads what arrived meanwhile once the receiver returns, so the order stays the order
    // of arrival.
    if (m_delivering)
        return;
    do {
        try {
            const QByteArray bytes = readAll();
            if (!m_broken) {
                mj::FrameAssembler::Result result = m_assembler.feed(bytes);
                for (message_t& frame : result.frames) {
                    m_received += frame.size() + 4;
                    m_pending.push_back({ std::move(frame), std::nullopt });
                }
                if (result.failed()) {
                    m_broken = true;
                    m_pending.push_back({ {}, result.error });
                }
            }
            // Once the stream is reported broken, what follows is dropped.
        } catch (const std::exception& e) {
            m_broken = true;
            m_pending.push_back({ {}, QString::fromStdString(e.what()) });
        } catch (...) {
            m_broken = true;
            m_pending.push_back({ {}, QStringLiteral("unknown exception") });
        }
        deliver();
    } while (bytesAvailable() > 0);
}

void Connection::deliver()
{
    m_delivering = true;
    while (m_nextPending < m_pending.size()) {
        // Moved out: a receiver may come back to receive() (which returns at once) or close
        // the socket meanwhile.
        Pending next = std::move(m_pending[m_nextPending++]);
        if (!next.error) {
            emit messageReceived(next.message);
        } else {
            m_nextPending = m_pending.size();
            emit exceptionCaught(next.error->toStdString());
        }
    }
    m_pending.clear();
    m_nextPending = 0;
    m_delivering = false;
}

void Connection::send(const message_t& frame)
{
    const qint64 written = write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
    if (written == -1) {
        emit exceptionCaught("error while writing to socket");
        return;
    }
    m_sent += frame.size();
}

bool Connection::setNoDelay(bool on)
{
    setSocketOption(QAbstractSocket::LowDelayOption, on ? 1 : 0);
    const QVariant value = socketOption(QAbstractSocket::LowDelayOption);
    return value.isValid() && (value.toInt() != 0) == on;
}

QList<QSslCertificate> loadCaCertificates()
{
    const QStringList paths { QStringLiteral("resources:/ca-certs/ca-networksolutions.crt"),
        QStringLiteral("resources:/ca-certs/ca-addtrust.crt"), QStringLiteral("resources:/ca-certs/ca-comodo.crt") };
    QList<QSslCertificate> certificates;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            certificates += QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    }
    if (certificates.isEmpty())
        qCWarning(lcNet) << "no ca certs found in" << paths;
    return certificates;
}

void addDefaultCaCertificates(const QList<QSslCertificate>& certificates)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The default list starts empty, the system's authorities loaded on demand; a list set
    // outright ends that, so the system's go in by name.
    QList<QSslCertificate> authorities = configuration.caCertificates();
    for (const QList<QSslCertificate>& more : { QSslConfiguration::systemCaCertificates(), certificates }) {
        for (const QSslCertificate& certificate : more) {
            if (!authorities.contains(certificate))
                authorities.append(certificate);
        }
    }
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
}
