/*
 * Exercises Connection over a real loopback TCP pair: a Peer listens, accepts the one client
 * socket and writes raw bytes into it, and the tests watch what Connection delivers through
 * messageReceived, reports through exceptionCaught and counts in bytesSent and bytesReceived.
 * Frames come from message_writer, so each holds a four-byte length that counts the whole frame,
 * then a class id and its field bytes. Connection hands on only the bytes after the length. The
 * first three tests check how CA certificates are loaded from the "resources" search path and
 * added to Qt's default SSL configuration, which one test restores when it ends.
 */
#include "fakeserver/TestPki.h"
#include "net/Connection.h"
#include "support/Frames.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using mjtest::toBytes;

namespace {

// Builds a whole frame of the given class with `fields` payload bytes 0x40, 0x41 and so on; its
// size is 5 + fields, so frame(4, 4) is 9 bytes and frame(12, 0) is 5.
QByteArray frame(std::uint8_t classId, int fields)
{
    message_writer w(classId);
    for (int i = 0; i < fields; ++i)
        w.write_byte(std::uint8_t(0x40 + i));
    const message_t m = w.finish();
    return QByteArray(reinterpret_cast<const char*>(m.data()), qsizetype(m.size()));
}

// A plain listening socket on the loopback address and the server side of the one
// connection a test makes to it.
struct Peer {
    QTcpServer server;
    QTcpSocket* socket = nullptr;

    bool listen() { return server.listen(QHostAddress::LocalHost); }
    bool accept()
    {
        // Blocks for at most five seconds; false means no client arrived and the caller's QVERIFY
        // fails.
        if (!server.waitForNewConnection(5000))
            return false;
        socket = server.nextPendingConnection();
        return socket != nullptr;
    }
    void write(const QByteArray& bytes)
    {
        // flush pushes the bytes out at once, so each partial write has been sent before the test
        // goes on to wait.
        socket->write(bytes);
        socket->flush();
    }
};

}

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void loadsCaCertificatesInOrder();
    void noCaCertificatesIsLogged();
    void addedAuthoritiesKeepTheSystemOnes();
    void noDelayFailsOnAnUnconnectedSocket();
    void failedWriteIsReported();
    void deliversFramesAndCountsBytes();
    void nestedLoopKeepsArrivalOrder();
    void reconnectionStartsAtAFrameBoundary();
    void malformedFrameStopsDelivery();
};

void TestConnection::loadsCaCertificatesInOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("a")) && root.mkpath(QStringLiteral("b"))
        && root.mkpath(QStringLiteral("res/ca-certs")));
    fakeserver::TestPki first;
    fakeserver::TestPki second;
    // An empty string back means the PKI was made; two separate PKIs give two distinct CA
    // certificates to tell apart in the result.
    QCOMPARE(fakeserver::makeTestPki(root.filePath(QStringLiteral("a")), first), QString());
    QCOMPARE(fakeserver::makeTestPki(root.filePath(QStringLiteral("b")), second), QString());
    // The second file is missing; the third holds the second CA.
    QVERIFY(
        QFile::copy(first.caCertificateFile, root.filePath(QStringLiteral("res/ca-certs/ca-networksolutions.crt"))));
    QVERIFY(QFile::copy(second.caCertificateFile, root.filePath(QStringLiteral("res/ca-certs/ca-comodo.crt"))));
    // loadCaCertificates looks its files up under the "resources" search prefix, so pointing that
    // prefix at res makes it read only the copies made here.
    QDir::setSearchPaths(QStringLiteral("resources"), { root.filePath(QStringLiteral("res")) });

    const QList<QSslCertificate> loaded = loadCaCertificates();
    // The absent file is skipped without failing the load, and the two that are found keep the
    // order in which the loader looks them up.
    QCOMPARE(loaded, (QList<QSslCertificate> { first.caCertificate, second.caCertificate }));
}

void TestConnection::noCaCertificatesIsLogged()
{
    QTemporaryDir dir;
    // An empty directory holds none of the certificate files, so the loader finds nothing at all.
    QDir::setSearchPaths(QStringLiteral("resources"), { dir.path() });
    // The warning names the first file looked for; ignoreMessage both silences it and fails the
    // test if it is never printed.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^no ca certs found in .*ca-networksolutions")));
    QVERIFY(loadCaCertificates().isEmpty());
}

void TestConnection::addedAuthoritiesKeepTheSystemOnes()
{
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    // Without system CAs the test could not tell kept ones from lost ones, so it is skipped.
    if (system.isEmpty())
        MJ_SKIP_UNAVAILABLE("the system's CA certificates (ca-certificates)");
    QTemporaryDir dir;
    fakeserver::TestPki pki;
    QCOMPARE(fakeserver::makeTestPki(dir.path(), pki), QString());
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    // Restores the process-wide default on every exit path, so later tests and sockets don't
    // inherit the test CA.
    auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });

    addDefaultCaCertificates({ pki.caCertificate });
    // Added twice on purpose: the count check below needs the second call to add no duplicate.
    addDefaultCaCertificates({ pki.caCertificate });
    const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
    QCOMPARE(trusted.count(pki.caCertificate), 1);
    for (const QSslCertificate& certificate : system)
        QVERIFY2(trusted.contains(certificate), qPrintable(certificate.subjectDisplayName()));
    // A socket made now starts from that list.
    QSslSocket socket;
    QCOMPARE(socket.sslConfiguration().caCertificates(), trusted);
}

void TestConnection::noDelayFailsOnAnUnconnectedSocket()
{
    Connection connection;
    // With no socket connected, setting the option fails and setNoDelay reports false.
    QVERIFY(!connection.setNoDelay(true));
}

void TestConnection::failedWriteIsReported()
{
    Connection connection;
    QSignalSpy failures(&connection, &Connection::exceptionCaught);
    // Writing to a socket that was never opened makes Qt print this warning; Connection turns the
    // failed write into exactly one exceptionCaught signal carrying a std::string.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("device not open")));
    const QByteArray f = frame(12, 1);
    connection.send(message_t(f.begin(), f.end()));
    QCOMPARE(failures.count(), 1);
    QCOMPARE(failures.first().first().value<std::string>(), std::string("error while writing to socket"));
    // A write that fails adds nothing to the sent count.
    QCOMPARE(connection.bytesSent(), quint64(0));
}

void TestConnection::deliversFramesAndCountsBytes()
{
    Peer peer;
    QVERIFY(peer.listen());
    Connection connection;
    QList<QByteArray> got;
    connect(&connection, &Connection::messageReceived, this, [&](message_t& m) { got << toBytes(m); });
    connection.connectToHost(QHostAddress(QHostAddress::LocalHost), peer.server.serverPort());
    QVERIFY(peer.accept());
    // connectToHost is asynchronous, so the test spins the event loop until the client side sees
    // the connection.
    QTRY_COMPARE(connection.state(), QAbstractSocket::ConnectedState);

    const QByteArray a = frame(4, 4); // 9 bytes
    const QByteArray b = frame(12, 0); // 5 bytes
    // Two bytes, then four: the first chunk ends inside the length and the second ends one field
    // byte after the class id, leaving 6 of the 9 bytes, so nothing may be delivered yet.
    peer.write(a.left(2));
    QTest::qWait(20);
    peer.write(a.mid(2, 4));
    QTest::qWait(20);
    QVERIFY(got.isEmpty());
    // The last three bytes of a and all of b arrive together, so one read must yield both frames
    // in order.
    peer.write(a.mid(6) + b);
    QTRY_COMPARE(got.size(), 2);
    // Each delivered message starts at the class id; the four length bytes are dropped.
    QCOMPARE(got, (QList<QByteArray> { a.mid(4), b.mid(4) }));
    // bytesReceived counts every byte read, length headers included: 9 + 5 = 14.
    QCOMPARE(connection.bytesReceived(), quint64(a.size() + b.size()));

    const QByteArray out = frame(12, 1);
    connection.send(message_t(out.begin(), out.end()));
    // The count rises by the whole 6-byte frame as soon as send returns, before the peer has read
    // anything.
    QCOMPARE(connection.bytesSent(), quint64(6));
    QTRY_COMPARE(peer.socket->bytesAvailable(), qint64(6));
    QCOMPARE(peer.socket->readAll(), out);
}

void TestConnection::nestedLoopKeepsArrivalOrder()
{
    Peer peer;
    QVERIFY(peer.listen());
    Connection connection;
    QStringList events;
    connect(&connection, &Connection::messageReceived, this, [&](message_t& m) {
        // The delivered message begins with the class id, so its first byte tells the frames
        // apart.
        const int classId = m.front();
        events << QStringLiteral("begin %1").arg(classId);
        if (classId == 1) {
            // As a modal dialog would: run the event loop until more data has come in.
            peer.write(frame(2, 0) + frame(3, 0));
            // Frame 1's 5 bytes plus the 10 of frames 2 and 3 make 15; adding the unread bytes to
            // the counted ones reaches that total whether or not Connection has read the new bytes
            // yet.
            QTRY_COMPARE(connection.bytesAvailable() + qint64(connection.bytesReceived()), qint64(15));
        }
        events << QStringLiteral("end %1").arg(classId);
    });
    connection.connectToHost(QHostAddress(QHostAddress::LocalHost), peer.server.serverPort());
    QVERIFY(peer.accept());
    QTRY_COMPARE(connection.state(), QAbstractSocket::ConnectedState);

    peer.write(frame(1, 0));
    // Frames 2 and 3 arrived while frame 1's handler was still running, yet each handler finishes
    // before the next begins: the nested event loop does not deliver frames inside it.
    QTRY_COMPARE(events.size(), 6);
    QCOMPARE(events,
        (QStringList { QStringLiteral("begin 1"), QStringLiteral("end 1"), QStringLiteral("begin 2"),
            QStringLiteral("end 2"), QStringLiteral("begin 3"), QStringLiteral("end 3") }));
}

void TestConnection::reconnectionStartsAtAFrameBoundary()
{
    Peer peer;
    QVERIFY(peer.listen());
    Connection connection;
    QList<QByteArray> got;
    connect(&connection, &Connection::messageReceived, this, [&](message_t& m) { got << toBytes(m); });

    connection.connectToHost(QHostAddress(QHostAddress::LocalHost), peer.server.serverPort());
    QVERIFY(peer.accept());
    QTRY_COMPARE(connection.state(), QAbstractSocket::ConnectedState);
    // frame(4, 20) is 25 bytes; its first 9 hold the length, the class id and four field bytes.
    const QByteArray half = frame(4, 20).left(9);
    peer.write(half);
    // pendingFrameBytes shows the 9 bytes held while the rest of the frame is awaited.
    QTRY_COMPARE(connection.pendingFrameBytes(), std::size_t(9));
    peer.socket->disconnectFromHost();
    QTRY_COMPARE(connection.state(), QAbstractSocket::UnconnectedState);
    // Losing the connection drops the half frame, so those bytes cannot be joined to data from the
    // next connection.
    QCOMPARE(connection.pendingFrameBytes(), std::size_t(0));

    // The same server accepts again, and peer.socket now points at the new server side.
    connection.connectToHost(QHostAddress(QHostAddress::LocalHost), peer.server.serverPort());
    QVERIFY(peer.accept());
    QTRY_COMPARE(connection.state(), QAbstractSocket::ConnectedState);
    const QByteArray whole = frame(13, 3);
    peer.write(whole);
    QTRY_COMPARE(got.size(), 1);
    // A whole, correct delivery shows the stale 9 bytes were not taken as the start of this frame.
    QCOMPARE(got.first(), whole.mid(4));
}

void TestConnection::malformedFrameStopsDelivery()
{
    Peer peer;
    QVERIFY(peer.listen());
    Connection connection;
    QList<QByteArray> got;
    connect(&connection, &Connection::messageReceived, this, [&](message_t& m) { got << toBytes(m); });
    QSignalSpy failures(&connection, &Connection::exceptionCaught);
    connection.connectToHost(QHostAddress(QHostAddress::LocalHost), peer.server.serverPort());
    QVERIFY(peer.accept());
    QTRY_COMPARE(connection.state(), QAbstractSocket::ConnectedState);

    const QByteArray good = frame(4, 1);
    // A 6-byte good frame, then a length of 4, which cannot even hold the class id, then a
    // well-formed frame after the fault.
    peer.write(good + QByteArray::fromHex("00000004") + frame(7, 4));
    QTRY_COMPARE(failures.count(), 1);
    QCOMPARE(failures.first().first().value<std::string>(), std::string("malformed frame: length 4 is below 5"));
    // The frame before the fault still arrives; the one after it does not.
    QCOMPARE(got, QList<QByteArray> { good.mid(4) });
    peer.write(frame(7, 4));
    // After a malformed length Connection delivers nothing more and does not report again, even
    // for a valid frame.
    QTest::qWait(50);
    QCOMPARE(got.size(), 1);
    QCOMPARE(failures.count(), 1);
}

MJ_TEST_MAIN_CORE(TestConnection)
#include "tst_connection.moc"
