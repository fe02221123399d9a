#pragma once

// A loopback peer for request tests: the manager connects to it over plain TCP, and the
// tap keeps every byte the manager writes, frames and lengths included.

#include "server/ConnectionManager.h"

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <cstdint>
#include <vector>

namespace mjtest {

class WireTap {
public:
    WireTap() { m_server.listen(QHostAddress::LocalHost); }

    // Connects the manager and drops the version packet it sends on connecting.
    bool attach(ConnectionManager& cm)
    {
        cm.connectToHost(QStringLiteral("127.0.0.1"), m_server.serverPort());
        if (!QTest::qWaitFor([&] { return m_server.hasPendingConnections(); }, 5000))
            return false;
        m_socket = m_server.nextPendingConnection();
        if (!QTest::qWaitFor([&] { return frameLength() > 0 && m_bytes.size() >= frameLength(); }, 5000))
            return false;
        m_bytes.remove(0, frameLength());
        return true;
    }

    // Everything received so far.
    std::vector<std::uint8_t> bytes()
    {
        readAll();
        return std::vector<std::uint8_t>(m_bytes.begin(), m_bytes.end());
    }

    // Waits until the bytes received end with the given tail.
    bool waitForTail(const std::vector<std::uint8_t>& tail)
    {
        const QByteArray t(reinterpret_cast<const char*>(tail.data()), qsizetype(tail.size()));
        return QTest::qWaitFor(
            [&] {
                readAll();
                return m_bytes.endsWith(t);
            },
            5000);
    }

    void clear()
    {
        readAll();
        m_bytes.clear();
    }

private:
    void readAll()
    {
        if (m_socket)
            m_bytes += m_socket->readAll();
    }

    qsizetype frameLength()
    {
        readAll();
        if (m_bytes.size() < 4)
            return 0;
        const auto b = [&](int i) { return quint32(quint8(m_bytes.at(i))); };
        return qsizetype((b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3));
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_bytes;
};

}
