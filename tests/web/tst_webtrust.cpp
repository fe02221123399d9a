// Who may use "client", which certificates the client accepts beyond the engine's own list,
// and which local addresses are served.
#include "support/TestCa.h"
#include "web/CertificateTrust.h"
#include "web/TrustedOrigins.h"
#include "web/WebSchemes.h"
#include "web/WebTestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Data-driven Qt tests: each _data slot adds named rows, and its partner slot fetches one row and
// compares a single call's result with it. initTestCase runs once before all rows and builds the
// three authorities that certificateChains mixes into chains.
class TestWebTrust : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void trustedAddresses_data();
    void trustedAddresses();
    void domainsOfTheHosts_data();
    void domainsOfTheHosts();
    void certificateChains_data();
    void certificateChains();
    void localFileNames_data();
    void localFileNames();

private:
    // Made once: openssl is slow, and the certificates never change.
    QTemporaryDir m_dir;
    // Its authority is made trusted in the default SSL configuration for each certificateChains
    // row; it supplies the "server" and "ca" parts.
    mjtest::TestCa m_known;
    // Never trusted; it supplies the "stranger" and "strangerca" parts.
    mjtest::TestCa m_unknown;
    // Supplies the "self" part, a certificate with no separate authority.
    mjtest::TestCa m_self;
};

void TestWebTrust::initTestCase()
{
    // Each create must return an empty string; otherwise initTestCase fails and QtTest runs none
    // of the other tests.
    QCOMPARE(m_known.create(m_dir.filePath(QStringLiteral("known"))), QString());
    QCOMPARE(m_unknown.create(m_dir.filePath(QStringLiteral("unknown"))), QString());
    QCOMPARE(m_self.createSelfSigned(m_dir.filePath(QStringLiteral("self"))), QString());
}

void TestWebTrust::trustedAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("trusted");
    // Rows come from the shared trustCases list, and each row's name becomes its data tag through
    // "%s".
    for (const mjtest::TrustCase& row : mjtest::trustCases())
        QTest::addRow("%s", row.name) << row.url << row.trusted;
}

void TestWebTrust::trustedAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, trusted);
    // Checked against trustCaseOrigins, the same origins the shared rows were written for.
    QCOMPARE(mjtest::trustCaseOrigins().isTrusted(QUrl(url)), trusted);
}

void TestWebTrust::domainsOfTheHosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QStringList>("hosts");
    QTest::addColumn<QStringList>("domains");
    // The domain drops the first label: "game.ferrowick.example" has the domain
    // "ferrowick.example". A name of two labels, or one whose parent would be short
    // ("game.co.uk"), is its own domain. Scheme, port and path are stripped and the name is
    // lowercased. Addresses and single names give no domain at all.
    QTest::addRow("name with a parent") << "game.ferrowick.example" << QStringList { "game.ferrowick.example" }
                                        << QStringList { "ferrowick.example" };
    QTest::addRow("two labels") << "ferrowick.example" << QStringList { "ferrowick.example" }
                                << QStringList { "ferrowick.example" };
    QTest::addRow("short parent stays with the host")
        << "game.co.uk" << QStringList { "game.co.uk" } << QStringList { "game.co.uk" };
    QTest::addRow("with port and scheme")
        << "https://www.Shop.example:444/x" << QStringList { "www.shop.example" } << QStringList { "shop.example" };
    QTest::addRow("address") << "10.1.2.3:80" << QStringList { "10.1.2.3" } << QStringList {};
    QTest::addRow("ipv6 address") << "[::1]:443" << QStringList { "::1" } << QStringList {};
    QTest::addRow("single name") << "localhost" << QStringList { "localhost" } << QStringList {};
}

void TestWebTrust::domainsOfTheHosts()
{
    QFETCH(QString, host);
    QFETCH(QStringList, hosts);
    QFETCH(QStringList, domains);
    const TrustedOrigins origins = TrustedOrigins::forHosts({ host });
    // In every row, the two local schemes are present whatever host is given.
    QCOMPARE(origins.schemes, (QStringList { "localwww", "resources" }));
    QCOMPARE(origins.hosts, hosts);
    QCOMPARE(origins.domains, domains);
}

void TestWebTrust::certificateChains_data()
{
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("trusted");
    // A chain is a '+'-joined list of names from the parts map, with the leaf first; "server+ca"
    // sends the root along.
    QTest::addRow("server of the client's authority") << "server"
                                                      << "127.0.0.1" << true;
    QTest::addRow("also by name") << "server"
                                  << "localhost" << true;
    QTest::addRow("root sent along") << "server+ca"
                                     << "127.0.0.1" << true;
    QTest::addRow("another host") << "server"
                                  << "www.example.com" << false;
    QTest::addRow("no host") << "server"
                             << "" << false;
    QTest::addRow("authority alone") << "ca"
                                     << "127.0.0.1" << false;
    // SkipEmptyParts turns the empty chain into an empty certificate list.
    QTest::addRow("nothing") << ""
                             << "127.0.0.1" << false;
    QTest::addRow("self-signed") << "self"
                                 << "127.0.0.1" << false;
    QTest::addRow("authority the client does not know") << "stranger"
                                                        << "127.0.0.1" << false;
    QTest::addRow("stranger with its root") << "stranger+strangerca"
                                            << "127.0.0.1" << false;
}

void TestWebTrust::certificateChains()
{
    QFETCH(QString, chain);
    QFETCH(QString, host);
    QFETCH(bool, trusted);
    // trustInDefaultConfiguration changes the process-wide default. Restoring it before QCOMPARE
    // matters because a failed compare returns from the slot, and the change would otherwise leak
    // into later rows.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    m_known.trustInDefaultConfiguration();

    const QMap<QString, QSslCertificate> parts { { "server", m_known.serverCertificate },
        { "ca", m_known.caCertificate }, { "self", m_self.serverCertificate },
        { "stranger", m_unknown.serverCertificate }, { "strangerca", m_unknown.caCertificate } };
    QList<QSslCertificate> certificates;
    // Each name in the rows is a key of parts; an unknown name would add a null certificate from
    // value().
    for (const QString& part : chain.split(QLatin1Char('+'), Qt::SkipEmptyParts))
        certificates << parts.value(part);
    // The result is taken while the known authority is still trusted, before the default is
    // restored.
    const bool result = isChainTrustedByClient(certificates, host);
    QSslConfiguration::setDefaultConfiguration(saved);
    QCOMPARE(result, trusted);
}

void TestWebTrust::localFileNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file");
    // Accepted names keep their scheme (lowercased) and path. Dots, steps up, backslashes, an
    // empty path and schemes other than the two local ones give an empty string.
    QTest::addRow("page") << "localwww:/welcome.html"
                          << "localwww:/welcome.html";
    QTest::addRow("in a folder") << "localwww:/images/logo.png"
                                 << "localwww:/images/logo.png";
    QTest::addRow("resource") << "resources:/safe.png"
                              << "resources:/safe.png";
    QTest::addRow("scheme in capitals") << "LOCALWWW:/welcome.html"
                                        << "localwww:/welcome.html";
    // QUrl reads "welcome.html" here as a host, so the path is empty.
    QTest::addRow("doubled slashes") << "localwww://welcome.html"
                                     << "";
    QTest::addRow("up and out") << "localwww:/../../etc/passwd"
                                << "";
    // Percent-encoded dots, in either case, are refused like plain ones.
    QTest::addRow("encoded step up") << "localwww:/www/%2e%2e/%2E%2E/secret"
                                     << "";
    QTest::addRow("dot part") << "localwww:/./welcome.html"
                              << "";
    QTest::addRow("backslash") << "localwww:/a%5C..%5Cb"
                               << "";
    QTest::addRow("nothing") << "localwww:"
                             << "";
    QTest::addRow("web address") << "https://127.0.0.1/welcome.html"
                                 << "";
    QTest::addRow("file") << "file:///etc/passwd"
                          << "";
}

void TestWebTrust::localFileNames()
{
    QFETCH(QString, url);
    QFETCH(QString, file);
    QCOMPARE(localFileName(QUrl(url)), file);
}

MJ_TEST_MAIN_CORE(TestWebTrust)
#include "tst_webtrust.moc"
