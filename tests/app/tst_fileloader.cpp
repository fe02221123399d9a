/*
 * Tests FileLoader against a local HTTPS test host, a silent TCP server and temporary local files.
 * Each test sets a URL, attaches spies to started, failed and succeeded, calls load() and waits
 * for one answer. started is checked right after load() returns, while the answer arrives later
 * through the event loop. The authorities are created once in initTestCase. Hosts using m_ca's
 * certificate are trusted, while the self-signed one is refused before any request reaches it.
 */
#include "app/FileLoader.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/TestWebHost.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using mjtest::TestWebHost;

class TestFileLoader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultTimeout();
    void statusAnswers_data();
    void statusAnswers();
    void redirectNotFollowed();
    void stalledAnswerTimesOut();
    void silentHandshakeTimesOut();
    void untrustedCertificateFails();
    void localFiles_data();
    void localFiles();
    void reloadAbandonsEarlierFetch();

private:
    // The spies must exist before load(), because started is counted right after load() returns.
    struct Spies {
        explicit Spies(FileLoader& loader)
            : started(&loader, &FileLoader::started)
            , failed(&loader, &FileLoader::failed)
            , succeeded(&loader, &FileLoader::succeeded)
        {
        }
        // Counts both outcomes, so a test can wait for any answer and then check which one came.
        int answers() const { return int(failed.count() + succeeded.count()); }
        QSignalSpy started;
        QSignalSpy failed;
        QSignalSpy succeeded;
    };

    // m_ca signs the certificate the test hosts serve and is made trusted in initTestCase;
    // m_selfSigned is never trusted.
    mjtest::TestCa m_ca;
    mjtest::TestCa m_selfSigned;
};

void TestFileLoader::initTestCase()
{
    const QDir root(mjtest::isolatedRoot());
    QCOMPARE(m_ca.create(root.filePath(QStringLiteral("ca"))), QString());
    QCOMPARE(m_selfSigned.createSelfSigned(root.filePath(QStringLiteral("selfsigned"))), QString());
    // Each helper returns an empty string on success. Trust is set up only after both authorities
    // exist.
    QCOMPARE(m_ca.trustThroughResources(root.filePath(QStringLiteral("res"))), QString());
}

// Changing the default affects only loaders constructed afterwards, so `before` keeps 20000. The
// default is restored before the comparisons, because a failing QCOMPARE returns early and would
// otherwise leave 1500 set for later tests.
void TestFileLoader::defaultTimeout()
{
    QCOMPARE(FileLoader::defaultTransferTimeout(), 20000);
    FileLoader before;
    QCOMPARE(before.transferTimeout(), 20000);
    FileLoader::setDefaultTransferTimeout(1500);
    FileLoader after;
    FileLoader::setDefaultTransferTimeout(20000);
    QCOMPARE(after.transferTimeout(), 1500);
    QCOMPARE(before.transferTimeout(), 20000);
}

// Only 200 with a body counts as success. 204 "No Content" fails just like 404 and 500.
void TestFileLoader::statusAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<bool>("ok");

    QTest::addRow("200") << 200 << QByteArray("OK") << true;
    QTest::addRow("404") << 404 << QByteArray("Not Found") << false;
    QTest::addRow("500") << 500 << QByteArray("Internal Server Error") << false;
    QTest::addRow("204") << 204 << QByteArray("No Content") << false;
}

void TestFileLoader::statusAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    QFETCH(bool, ok);

    TestWebHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    TestWebHost::Response response;
    response.status = status;
    response.reason = reason;
    response.body = status == 204 ? QByteArray() : QByteArray("<info>body</info>");
    host.setRoute("/client/server_info.xml", response);

    FileLoader loader;
    // The query holds an encoded space, and the host must receive the target byte for byte as
    // given.
    loader.setUrl(host.url(QStringLiteral("/client/server_info.xml?a=1&b=x%20y")));
    Spies spies(loader);
    // A failure is logged at debug level as "failed: <status> <reason>", for example "failed: 404
    // Not Found". ignoreMessage also makes the test fail if that message is missing.
    if (!ok)
        QTest::ignoreMessage(
            QtDebugMsg, QStringLiteral("failed: %1 %2").arg(status).arg(QString::fromLatin1(reason)).toUtf8());
    loader.load();
    QCOMPARE(spies.started.count(), 1);
    // Never answered from inside load().
    QCOMPARE(spies.answers(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(spies.answers(), 1, 10000);
    QCOMPARE(spies.succeeded.count(), ok ? 1 : 0);
    if (ok)
        QCOMPARE(spies.succeeded.at(0).at(0).toByteArray(), QByteArray("<info>body</info>"));
    QCOMPARE(host.requests().size(), 1);
    QCOMPARE(host.requests().at(0).method, QByteArray("GET"));
    QCOMPARE(host.requests().at(0).target, QByteArray("/client/server_info.xml?a=1&b=x%20y"));

    // Exactly one answer per load.
    QTest::qWait(50);
    QCOMPARE(spies.answers(), 1);
    // started also stays at one, so nothing was restarted during the wait.
    QCOMPARE(spies.started.count(), 1);
}

// A 302 counts as a failure, and the Location target is never fetched: the host sees one request,
// for the original path.
void TestFileLoader::redirectNotFollowed()
{
    TestWebHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    host.serve("/moved/server_info.xml", "<info/>");
    host.redirect("/client/server_info.xml", host.url(QStringLiteral("/moved/server_info.xml")).toEncoded());

    FileLoader loader;
    loader.setUrl(host.url(QStringLiteral("/client/server_info.xml")));
    Spies spies(loader);
    QTest::ignoreMessage(QtDebugMsg, "failed: 302 Found");
    loader.load();
    QTRY_COMPARE_WITH_TIMEOUT(spies.answers(), 1, 10000);
    QCOMPARE(spies.failed.count(), 1);
    // Gives a delayed follow-up request time to reach the host before the request count is
    // checked.
    QTest::qWait(100);
    QCOMPARE(host.requests().size(), 1);
    QCOMPARE(host.requests().at(0).target, QByteArray("/client/server_info.xml"));
}

// The host receives the request but never answers. The 300 ms transfer timeout then ends the load
// with failed.
void TestFileLoader::stalledAnswerTimesOut()
{
    TestWebHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    host.setStalled("/client/server_info.xml");

    FileLoader loader;
    loader.setTransferTimeout(300);
    loader.setUrl(host.url(QStringLiteral("/client/server_info.xml")));
    Spies spies(loader);
    loader.load();
    QTRY_COMPARE_WITH_TIMEOUT(spies.answers(), 1, 15000);
    QCOMPARE(spies.failed.count(), 1);
    QCOMPARE(host.requests().size(), 1);
}

// The timeout also covers the TLS handshake. The pending connection shows that the TCP connection
// was made, so the failure comes from the timeout and not from a refused connection.
void TestFileLoader::silentHandshakeTimesOut()
{
    // Accepts the connection but never answers the TLS greeting.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));

    FileLoader loader;
    loader.setTransferTimeout(300);
    loader.setUrl(QUrl(QStringLiteral("https://127.0.0.1:%1/client/server_info.xml").arg(silent.serverPort())));
    Spies spies(loader);
    loader.load();
    QTRY_COMPARE_WITH_TIMEOUT(spies.answers(), 1, 15000);
    QCOMPARE(spies.failed.count(), 1);
    QVERIFY(silent.hasPendingConnections());
}

// With the untrusted certificate the handshake fails, so no HTTP request ever reaches the host.
void TestFileLoader::untrustedCertificateFails()
{
    TestWebHost host(m_selfSigned.serverCertificate, m_selfSigned.serverKey);
    QVERIFY(host.start());
    host.serve("/client/server_info.xml", "<info/>");

    FileLoader loader;
    loader.setUrl(host.url(QStringLiteral("/client/server_info.xml")));
    Spies spies(loader);
    loader.load();
    QTRY_COMPARE_WITH_TIMEOUT(spies.answers(), 1, 10000);
    QCOMPARE(spies.failed.count(), 1);
    QCOMPARE(host.requests().size(), 0);
}

// Local files are read only when the URL came from the command line, whether given as a file URL
// or a bare path. With UrlSource::Remote both forms fail even though the file exists. A missing
// file fails from either source.
void TestFileLoader::localFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asFileUrl");
    QTest::addColumn<FileLoader::UrlSource>("source");
    QTest::addColumn<bool>("ok");

    QTest::addRow("file url from the command line") << "info.xml" << true << FileLoader::UrlSource::CommandLine << true;
    QTest::addRow("bare path from the command line")
        << "info.xml" << false << FileLoader::UrlSource::CommandLine << true;
    QTest::addRow("missing file") << "missing.xml" << true << FileLoader::UrlSource::CommandLine << false;
    QTest::addRow("file url from a downloaded file") << "info.xml" << true << FileLoader::UrlSource::Remote << false;
    QTest::addRow("bare path from a downloaded file") << "info.xml" << false << FileLoader::UrlSource::Remote << false;
}

void TestFileLoader::localFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, asFileUrl);
    QFETCH(FileLoader::UrlSource, source);
    QFETCH(bool, ok);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only info.xml is written, so the "missing.xml" row points at a path that does not exist.
    QFile file(dir.filePath(QStringLiteral("info.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<servers/>\n");
    file.close();

    const QString path = dir.filePath(name);
    FileLoader loader;
    // The bare-path rows pass the path through QUrl without a file scheme.
    loader.setUrl(asFileUrl ? QUrl::fromLocalFile(path) : QUrl(path), source);
    Spies spies(loader);
    loader.load();
    QCOMPARE(spies.started.count(), 1);
    // A local file is also answered only after load() returns, just like a network fetch.
    QCOMPARE(spies.answers(), 0);
    QTRY_COMPARE(spies.answers(), 1);
    QCOMPARE(spies.succeeded.count(), ok ? 1 : 0);
    if (ok)
        QCOMPARE(spies.succeeded.at(0).at(0).toByteArray(), QByteArray("<servers/>\n"));
}

// A second load() while the first fetch is stalled abandons it. Only one answer arrives, from the
// fast URL, even though started fired twice.
void TestFileLoader::reloadAbandonsEarlierFetch()
{
    TestWebHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    host.setStalled("/slow.xml");
    host.serve("/fast.xml", "<fast/>");

    FileLoader loader;
    Spies spies(loader);
    loader.setUrl(host.url(QStringLiteral("/slow.xml")));
    loader.load();
    // Waits until the slow request has reached the host, so the fetch being abandoned is really in
    // flight.
    QTRY_COMPARE_WITH_TIMEOUT(host.requests().size(), 1, 10000);
    loader.setUrl(host.url(QStringLiteral("/fast.xml")));
    loader.load();
    QTRY_COMPARE_WITH_TIMEOUT(spies.answers(), 1, 10000);
    QCOMPARE(spies.succeeded.count(), 1);
    QCOMPARE(spies.succeeded.at(0).at(0).toByteArray(), QByteArray("<fast/>"));
    QTest::qWait(100);
    QCOMPARE(spies.answers(), 1);
    QCOMPARE(spies.started.count(), 2);
}

MJ_TEST_MAIN_CORE(TestFileLoader)
#include "tst_fileloader.moc"
