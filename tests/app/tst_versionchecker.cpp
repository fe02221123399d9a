#include "app/ClientSettings.h"
#include "app/SystemInfo.h"
#include "app/VersionChecker.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/TestWebHost.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using mjtest::TestWebHost;

namespace {

// A client-versions file offering one client to Windows XP.
QByteArray offer(const QByteArray& version, const QByteArray& extra = QByteArray())
{
    return "<versions>\n"
           "  <client id='c1' version='"
        + version + "' url='/client/x/setup.exe' " + extra
        + ">\n"
          "    <description>Better tiles.</description>\n"
          "  </client>\n"
          "  <platform base='windows'><os name='xp' clientid='c1'/></platform>\n"
          "</versions>\n";
}

}

class TestVersionChecker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { setSystemInfoProvider({}); }
    void systemInfoNames();
    void runningVersion();
    void versionText_data();
    void versionText();
    void parseErrors_data();
    void parseErrors();
    void parsedContents();
    void decision_data();
    void decision();
    void rebaseLinks_data();
    void rebaseLinks();
    void unknownPlatformFetchesNothing();
    void overHttps_data();
    void overHttps();
    void remoteAddressNeverReadsLocalFile();

private:
    // Runs one check against a file URL given as if on the command line.
    QList<QVariant> checkFile(const QByteArray& body, const system_info_t& info);

    mjtest::TestCa m_ca;
    QTemporaryDir m_dir;
};

void TestVersionChecker::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(m_ca.create(QDir(mjtest::isolatedRoot()).filePath(QStringLiteral("ca"))), QString());
    QCOMPARE(m_ca.trustThroughResources(QDir(mjtest::isolatedRoot()).filePath(QStringLiteral("res"))), QString());
}

void TestVersionChecker::systemInfoNames()
{
    QCOMPARE(platformName(0), QStringLiteral("unknown"));
    QCOMPARE(platformName(1), QStringLiteral("windows"));
    QCOMPARE(platformName(2), QStringLiteral("mac"));
    QCOMPARE(platformName(3), QStringLiteral("unknown"));
    QCOMPARE(platformName(-1), QStringLiteral("unknown"));

    const QStringList windowsNames { "7", "vista", "xp", "nt", "2000", "2003", "98" };
    for (int v = WIN_7; v <= WIN_98; ++v)
        QCOMPARE(osName(system_info_t::windows(windows_version_t(v))), windowsNames.at(v));
    const QStringList macNames { "10.3", "10.4", "10.5", "10.6" };
    for (int v = MAC_10_3; v <= MAC_10_6; ++v) {
        QCOMPARE(osName(system_info_t::mac(mac_version_t(v))), QStringLiteral("os x"));
        QCOMPARE(osVersionName(system_info_t::mac(mac_version_t(v))), macNames.at(v));
    }
    QCOMPARE(osVersionName(system_info_t::windows(WIN_7)), QString());
    QCOMPARE(osName(system_info_t()), QString());

    // Kernel numbers of the named Windows versions; everything else counts as XP.
    QCOMPARE(windowsVersionFromNumbers(4, 10), WIN_98);
    QCOMPARE(windowsVersionFromNumbers(4, 0), WIN_NT);
    QCOMPARE(windowsVersionFromNumbers(5, 0), WIN_2000);
    QCOMPARE(windowsVersionFromNumbers(5, 1), WIN_XP);
    QCOMPARE(windowsVersionFromNumbers(5, 2), WIN_2003);
    QCOMPARE(windowsVersionFromNumbers(6, 0), WIN_VISTA);
    QCOMPARE(windowsVersionFromNumbers(6, 1), WIN_7);
    QCOMPARE(windowsVersionFromNumbers(10, 0), WIN_XP);
    QCOMPARE(windowsVersionFromNumbers(3, 51), WIN_XP);

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    QCOMPARE(currentSystemInfo(), system_info_t());
#endif
    setSystemInfoProvider([] { return system_info_t::mac(MAC_10_4); });
    QCOMPARE(currentSystemInfo(), system_info_t::mac(MAC_10_4));
}

void TestVersionChecker::runningVersion()
{
    const client_version_t running = runningClientVersion();
    QCOMPARE(running, (client_version_t { 1, 17, 1 }));
    QCOMPARE(parseClientVersion(clientVersion()), std::optional<client_version_t>(running));
}

void TestVersionChecker::versionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");

    QTest::addRow("plain") << "1.17.2" << true << 1 << 17 << 2;
    QTest::addRow("zeros") << "0.0.0" << true << 0 << 0 << 0;
    QTest::addRow("largest") << "65535.65535.65535" << true << 65535 << 65535 << 65535;
    QTest::addRow("leading zeros") << "01.017.001" << true << 1 << 17 << 1;
    QTest::addRow("two parts") << "1.17" << false << 0 << 0 << 0;
    QTest::addRow("four parts") << "1.17.1.0" << false << 0 << 0 << 0;
    QTest::addRow("empty part") << "1..17" << false << 0 << 0 << 0;
    QTest::addRow("trailing dot") << "1.17." << false << 0 << 0 << 0;
    QTest::addRow("letter") << "1.17.x" << false << 0 << 0 << 0;
    QTest::addRow("negative") << "1.-17.1" << false << 0 << 0 << 0;
    QTest::addRow("hexadecimal") << "1.0x11.1" << false << 0 << 0 << 0;
    QTest::addRow("one above 16 bits") << "1.65536.1" << false << 0 << 0 << 0;
    QTest::addRow("wraps to an old version") << "65537.0.0" << false << 0 << 0 << 0;
    QTest::addRow("above 32 bits") << "1.4294967297.1" << false << 0 << 0 << 0;
}

void TestVersionChecker::versionText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);

    const std::optional<client_version_t> version = parseClientVersion(text);
    QCOMPARE(version.has_value(), valid);
    if (valid)
        QCOMPARE(*version, (client_version_t { quint16(major), quint16(minor), quint16(patch) }));
}

void TestVersionChecker::parseErrors_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");

    QTest::addRow("client id missing") << QByteArray("<versions>\n\n  <client version='1.0.0' url='/a'/>\n</versions>")
                                       << "parse error near line 3 : id attribute empty or missing";
    QTest::addRow("client id empty") << QByteArray(
        "<versions>\n  <client id='' version='1.0.0' url='/a'/>\n</versions>")
                                     << "parse error near line 2 : id attribute empty or missing";
    QTest::addRow("duplicate client id") << QByteArray("<versions>\n  <client id='a' version='1.0.0' url='/a'/>\n"
                                                       "  <client id='a' version='1.0.1' url='/b'/>\n</versions>")
                                         << "parse error near line 3 : duplicate client id";
    QTest::addRow("version missing") << QByteArray("<versions>\n  <client id='a' url='/a'/>\n</versions>")
                                     << "parse error near line 2 : version attribute empty or missing";
    QTest::addRow("version empty") << QByteArray("<versions>\n  <client id='a' version='' url='/a'/>\n</versions>")
                                   << "parse error near line 2 : version attribute empty or missing";
    QTest::addRow("version of two parts")
        << QByteArray("<versions>\n  <client id='a' version='1.17' url='/a'/>\n</versions>")
        << "parse error near line 2 : version attribute invalid";
    QTest::addRow("version with empty part")
        << QByteArray("<versions>\n  <client id='a' version='1..17' url='/a'/>\n</versions>")
        << "parse error near line 2 : version attribute invalid";
    QTest::addRow("version with letter") << QByteArray(
        "<versions>\n  <client id='a' version='1.17.x' url='/a'/>\n</versions>")
                                         << "parse error near line 2 : version attribute invalid";
    QTest::addRow("version above 16 bits")
        << QByteArray("<versions>\n  <client id='a' version='1.65554.1' url='/a'/>\n</versions>")
        << "parse error near line 2 : version attribute invalid";
    QTest::addRow("url missing") << QByteArray("<versions>\n  <client id='a' version='1.0.0'/>\n</versions>")
                                 << "parse error near line 2 : url attribute empty or missing";
    QTest::addRow("id checked before version") << QByteArray("<versions>\n  <client version='x'/>\n</versions>")
                                               << "parse error near line 2 : id attribute empty or missing";
    QTest::addRow("version checked before url")
        << QByteArray("<versions>\n  <client id='a' version='1.2'/>\n</versions>")
        << "parse error near line 2 : version attribute invalid";
    QTest::addRow("description names unknown shared text")
        << QByteArray("<versions>\n  <client id='a' version='1.0.0' url='/a'>\n"
                      "    <description clientdescriptionid='later'>x</description>\n  </client>\n"
                      "  <clientdescription id='later'>shared</clientdescription>\n</versions>")
        << "parse error near line 3 : client description id not found";
    QTest::addRow("shared description id missing")
        << QByteArray("<versions>\n  <clientdescription>text</clientdescription>\n</versions>")
        << "parse error near line 2 : id attribute empty or missing";
    QTest::addRow("duplicate shared description id")
        << QByteArray("<versions>\n  <clientdescription id='d'>one</clientdescription>\n"
                      "  <clientdescription id='d'>two</clientdescription>\n</versions>")
        << "parse error near line 3 : duplicate client description id";
    QTest::addRow("platform base missing") << QByteArray("<versions>\n  <platform>\n  </platform>\n</versions>")
                                           << "parse error near line 2 : base attribute empty or missing";
    QTest::addRow("os name missing") << QByteArray(
        "<versions>\n  <client id='a' version='1.0.0' url='/a'/>\n"
        "  <platform base='windows'>\n    <os clientid='a'/>\n  </platform>\n</versions>")
                                     << "parse error near line 4 : name attribute empty or missing";
    QTest::addRow("os clientid missing") << QByteArray(
        "<versions>\n  <client id='a' version='1.0.0' url='/a'/>\n"
        "  <platform base='windows'>\n    <os name='xp' clientid=''/>\n  </platform>\n</versions>")
                                         << "parse error near line 4 : clientId attribute empty or missing";
    QTest::addRow("os names a later client")
        << QByteArray("<versions>\n  <platform base='windows'>\n    <os name='xp' clientid='a'/>\n  </platform>\n"
                      "  <client id='a' version='1.0.0' url='/a'/>\n</versions>")
        << "parse error near line 3 : client id not found";
    QTest::addRow("attribute names are case-sensitive")
        << QByteArray("<versions>\n  <client ID='a' version='1.0.0' url='/a'/>\n</versions>")
        << "parse error near line 2 : id attribute empty or missing";
    QTest::addRow("cut off") << QByteArray("<versions>\n  <client id='a' version='1.0.0' url='/a'>\n    <descr")
                             << "parse error near line 3 : Premature end of document.";
    QTest::addRow("markup inside a description")
        << QByteArray("<versions>\n  <client id='a' version='1.0.0' url='/a'>\n"
                      "    <description>new <b>tiles</b></description>\n  </client>\n</versions>")
        << "parse error near line 3 : Expected character data.";
    QTest::addRow("mismatched tag") << QByteArray("<versions>\n  <platform base='mac'>\n  </client>\n</versions>")
                                    << "parse error near line 3 : Opening and ending tag mismatch.";
}

void TestVersionChecker::parseErrors()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);

    QString caught;
    try {
        parseClientVersions(xml);
    } catch (const parse_error& e) {
        caught = QString::fromStdString(e.what());
    }
    QCOMPARE(caught, message);

    // In a check the error is logged and the check fails.
    QTest::ignoreMessage(QtWarningMsg, message.toUtf8());
    const QList<QVariant> finished = checkFile(xml, system_info_t::windows(WIN_XP));
    QCOMPARE(finished.value(0).value<VersionCheckerResult>(), CheckFailed);
}

void TestVersionChecker::parsedContents()
{
    const client_versions_t versions = parseClientVersions(
        "<anything xmlns:x='urn:x'>\n"
        "  <clientdescription id='common'>Shared. </clientdescription>\n"
        "  <description clientdescriptionid='nowhere'>outside a client: ignored</description>\n"
        "  <os name='xp'/>\n"
        "  <x:client id='a' version='1.18.0' url='/a.exe' required='true'>\n"
        "    <description clientdescriptionid='common'>Own.</description>\n"
        "    <description clientdescriptionid=''><![CDATA[ <b>More</b>]]></description>\n"
        "  </x:client>\n"
        "  <client id='b' version='2.0.0' url='https://dl.example/b.exe' required='True'/>\n"
        "  <platform base='windows'><os name='xp' clientid='a'/><os name='7' clientid='b' version=''/></platform>\n"
        "  <platform base='mac'><os name='os x' clientid='b' version='10.5'/></platform>\n"
        "  <platform base='windows'><os name='xp' clientid='b'/></platform>\n"
        "</anything>\n");

    QCOMPARE(versions.clients.size(), std::size_t(2));
    const client_entry_t& a = versions.clients.at(QStringLiteral("a"));
    QCOMPARE(a.version, (client_version_t { 1, 18, 0 }));
    QCOMPARE(a.url, QStringLiteral("/a.exe"));
    QCOMPARE(a.description, QStringLiteral("Shared. Own. <b>More</b>"));
    QCOMPARE(a.required, true);
    const client_entry_t& b = versions.clients.at(QStringLiteral("b"));
    QCOMPARE(b.description, QString());
    QCOMPARE(b.required, false);

    QCOMPARE(versions.descriptions.size(), std::size_t(1));
    QCOMPARE(versions.platforms.count(QStringLiteral("windows")), std::size_t(3));
    QCOMPARE(versions.platforms.count(QStringLiteral("mac")), std::size_t(1));

    // Under one platform name, entries keep document order across platform elements.
    QStringList windows;
    const auto [begin, end] = versions.platforms.equal_range(QStringLiteral("windows"));
    for (auto it = begin; it != end; ++it)
        windows << it->second.name + QLatin1Char(':') + it->second.clientid;
    QCOMPARE(windows, (QStringList { "xp:a", "7:b", "xp:b" }));

    QCOMPARE(findOsEntry(versions, "windows", "xp", "")->clientid, QStringLiteral("a"));
    QCOMPARE(findOsEntry(versions, "mac", "os x", "10.5")->clientid, QStringLiteral("b"));
    QVERIFY(!findOsEntry(versions, "mac", "os x", "10.4"));
    QVERIFY(!findOsEntry(versions, "windows", "vista", ""));
    QVERIFY(!findOsEntry(versions, "Windows", "xp", ""));
}

QList<QVariant> TestVersionChecker::checkFile(const QByteArray& body, const system_info_t& info)
{
    static int serial = 0;
    QFile file(m_dir.filePath(QStringLiteral("client_versions_%1.xml").arg(++serial)));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(body);
    file.close();

    VersionChecker checker;
    QSignalSpy finished(&checker, &VersionChecker::finished);
    checker.setUrl(QUrl::fromLocalFile(file.fileName()), FileLoader::UrlSource::CommandLine);
    checker.setSystemInfo(info);
    checker.check();
    if (!finished.wait(10000) && finished.isEmpty())
        return {};
    if (finished.count() != 1)
        return {};
    return finished.at(0);
}

void TestVersionChecker::decision_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<system_info_t>("info");
    QTest::addColumn<VersionCheckerResult>("result");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("required");

    const system_info_t xp = system_info_t::windows(WIN_XP);
    const QString setup = QStringLiteral("https://dl.example/setup.exe");

    auto add = [&](const char* name, const QByteArray& version, VersionCheckerResult result) {
        QTest::addRow("%s", name) << "<versions><client id='c' version='" + version
                + "' url='https://dl.example/setup.exe' required='true'><description>Notes</description></client>"
                  "<platform base='windows'><os name='xp' clientid='c'/></platform></versions>"
                                  << xp << result << (result == NewVersionAvailable ? "Notes" : "")
                                  << (result == NewVersionAvailable ? setup : QString())
                                  << (result == NewVersionAvailable);
    };
    add("same version", "1.17.1", NoNewVersion);
    add("newer patch", "1.17.2", NewVersionAvailable);
    add("newer major", "2.0.0", NewVersionAvailable);
    add("newer minor", "1.18.0", NewVersionAvailable);
    add("older minor compared as a number", "1.9.9", NoNewVersion);
    add("older patch", "1.17.0", NoNewVersion);
    add("older major", "0.99.99", NoNewVersion);
    add("version above 16 bits refused", "1.65554.1", CheckFailed);

    QTest::addRow("no platforms") << QByteArray("<versions><client id='c' version='9.0.0' url='/s.exe'/></versions>")
                                  << xp << NoNewVersion << QString() << QString() << false;
    QTest::addRow("other os only") << QByteArray(
        "<versions><client id='c' version='9.0.0' url='/s.exe'/>"
        "<platform base='windows'><os name='7' clientid='c'/></platform>"
        "<platform base='mac'><os name='xp' clientid='c'/></platform></versions>")
                                   << xp << NoNewVersion << QString() << QString() << false;
    QTest::addRow("first matching entry decides")
        << QByteArray("<versions><client id='old' version='1.0.0' url='/old.exe'/>"
                      "<client id='new' version='9.0.0' url='https://dl.example/new.exe'/>"
                      "<platform base='windows'><os name='xp' clientid='old'/><os name='xp' clientid='new'/>"
                      "</platform></versions>")
        << xp << NoNewVersion << QString() << QString() << false;
    QTest::addRow("os version never matches windows")
        << QByteArray("<versions><client id='a' version='3.0.0' url='https://dl.example/a.exe'/>"
                      "<client id='b' version='2.0.0' url='https://dl.example/b.exe'/>"
                      "<platform base='windows'><os name='xp' version='10.5' clientid='a'/>"
                      "<os name='xp' clientid='b'/></platform></versions>")
        << xp << NewVersionAvailable << QString() << "https://dl.example/b.exe" << false;
    QTest::addRow("mac version matches") << QByteArray(
        "<versions><client id='a' version='3.0.0' url='https://dl.example/a.dmg'/>"
        "<client id='b' version='2.0.0' url='https://dl.example/b.dmg'/>"
        "<platform base='mac'><os name='os x' version='10.4' clientid='a'/>"
        "<os name='os x' version='10.5' clientid='b'/></platform></versions>")
                                         << system_info_t::mac(MAC_10_5) << NewVersionAvailable << QString()
                                         << "https://dl.example/b.dmg" << false;
    QTest::addRow("mac entry without version matches every version")
        << QByteArray("<versions><client id='a' version='3.0.0' url='https://dl.example/a.dmg'/>"
                      "<platform base='mac'><os name='os x' clientid='a'/></platform></versions>")
        << system_info_t::mac(MAC_10_3) << NewVersionAvailable << QString() << "https://dl.example/a.dmg" << false;
    QTest::addRow("required True counts as false")
        << QByteArray("<versions><client id='a' version='3.0.0' url='https://dl.example/a.exe' required='True'/>"
                      "<platform base='windows'><os name='xp' clientid='a'/></platform></versions>")
        << xp << NewVersionAvailable << QString() << "https://dl.example/a.exe" << false;
    QTest::addRow("shared and own description")
        << QByteArray("<versions><clientdescription id='s'>Shared text. </clientdescription>"
                      "<client id='a' version='3.0.0' url='https://dl.example/a.exe'>"
                      "<description clientdescriptionid='s'>Own text.</description></client>"
                      "<platform base='windows'><os name='xp' clientid='a'/></platform></versions>")
        << xp << NewVersionAvailable << "Shared text. Own text."
        << "https://dl.example/a.exe" << false;
    QTest::addRow("os outside a platform ignored")
        << QByteArray("<versions><client id='a' version='3.0.0' url='https://dl.example/a.exe'/>"
                      "<os name='xp'/></versions>")
        << xp << NoNewVersion << QString() << QString() << false;
    QTest::addRow("empty body") << QByteArray() << xp << CheckFailed << QString() << QString() << false;
    QTest::addRow("cut off") << offer("9.0.0").left(60) << xp << CheckFailed << QString() << QString() << false;
    QTest::addRow("not xml") << QByteArray("<html><body>Gateway timeout</body>") << xp << CheckFailed << QString()
                             << QString() << false;
}

void TestVersionChecker::decision()
{
    QFETCH(QByteArray, xml);
    QFETCH(system_info_t, info);
    QFETCH(VersionCheckerResult, result);
    QFETCH(QString, description);
    QFETCH(QString, link);
    QFETCH(bool, required);

    const QList<QVariant> finished = checkFile(xml, info);
    QCOMPARE(finished.size(), 4);
    QCOMPARE(finished.at(0).value<VersionCheckerResult>(), result);
    QCOMPARE(finished.at(1).toString(), description);
    QCOMPARE(finished.at(2).toUrl(), QUrl(link));
    QCOMPARE(finished.at(3).toBool(), required);
}

void TestVersionChecker::rebaseLinks_data()
{
    QTest::addColumn<QString>("versionsUrl");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("link");

    QTest::addRow("path with port") << "https://web.example:8443/client/ferrowick/client_versions.xml"
                                    << "/client/x/setup.exe"
                                    << "https://web.example:8443/client/x/setup.exe";
    QTest::addRow("path without port") << "https://web.example/client_versions.xml?os=xp"
                                       << "/client/x/setup.exe"
                                       << "https://web.example/client/x/setup.exe";
    QTest::addRow("user info not carried") << "https://user:secret@web.example/v.xml"
                                           << "/s.exe"
                                           << "https://web.example/s.exe";
    QTest::addRow("plain http") << "http://web.example:81/v.xml"
                                << "/s.exe"
                                << "http://web.example:81/s.exe";
    QTest::addRow("complete url") << "https://web.example:8443/v.xml"
                                  << "https://dl.example/setup.exe"
                                  << "https://dl.example/setup.exe";
    QTest::addRow("complete url with port") << "https://web.example/v.xml"
                                            << "https://dl.example:444/a b.exe"
                                            << "https://dl.example:444/a%20b.exe";
}

void TestVersionChecker::rebaseLinks()
{
    QFETCH(QString, versionsUrl);
    QFETCH(QString, url);
    QFETCH(QString, link);

    QCOMPARE(rebaseDownloadLink(QUrl(versionsUrl), url), QUrl(link));
}

void TestVersionChecker::unknownPlatformFetchesNothing()
{
    TestWebHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    host.serve("/client_versions.xml", offer("9.0.0"));

    VersionChecker checker;
    QSignalSpy started(&checker, &VersionChecker::started);
    QSignalSpy finished(&checker, &VersionChecker::finished);
    checker.setUrl(host.url(QStringLiteral("/client_versions.xml")));
    // The record of the machine running this test is unknown unless injected.
    checker.setSystemInfo(system_info_t());
    QTest::ignoreMessage(QtDebugMsg, "won't look for new client version for unknown platform");
    checker.check();
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<VersionCheckerResult>(), NoNewVersion);
    QTest::qWait(200);
    QCOMPARE(host.requests().size(), 0);
    QCOMPARE(finished.count(), 1);
}

void TestVersionChecker::overHttps_data()
{
    QTest::addColumn<QByteArray>("route");
    QTest::addColumn<VersionCheckerResult>("result");

    QTest::addRow("newer client") << QByteArray("offer") << NewVersionAvailable;
    QTest::addRow("same client") << QByteArray("same") << NoNewVersion;
    QTest::addRow("not found") << QByteArray("missing") << CheckFailed;
    QTest::addRow("redirected") << QByteArray("moved") << CheckFailed;
    QTest::addRow("empty answer") << QByteArray("empty") << CheckFailed;
    QTest::addRow("stalled") << QByteArray("stalled") << CheckFailed;
}

void TestVersionChecker::overHttps()
{
    QFETCH(QByteArray, route);
    QFETCH(VersionCheckerResult, result);

    TestWebHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    host.serve("/offer", offer("1.17.2", "required='true'"));
    host.serve("/same", offer("1.17.1"));
    host.redirect("/moved", host.url(QStringLiteral("/offer")).toEncoded());
    host.serve("/empty", QByteArray());
    host.setStalled("/stalled");

    setSystemInfoProvider([] { return system_info_t::windows(WIN_XP); });
    VersionChecker checker;
    checker.loader().setTransferTimeout(300);
    QSignalSpy started(&checker, &VersionChecker::started);
    QSignalSpy finished(&checker, &VersionChecker::finished);
    checker.setUrl(host.url(QStringLiteral("/") + QString::fromLatin1(route) + QStringLiteral("?os=xp")));
    checker.setSystemInfo(currentSystemInfo());
    checker.check();
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QCOMPARE(finished.at(0).at(0).value<VersionCheckerResult>(), result);
    QCOMPARE(host.requests().size(), 1);
    QCOMPARE(host.requests().at(0).target, "/" + route + "?os=xp");
    if (result == NewVersionAvailable) {
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("Better tiles."));
        QCOMPARE(finished.at(0).at(2).toUrl(), host.url(QStringLiteral("/client/x/setup.exe")));
        QCOMPARE(finished.at(0).at(3).toBool(), true);
    } else {
        QCOMPARE(finished.at(0).at(1).toString(), QString());
        QCOMPARE(finished.at(0).at(2).toUrl(), QUrl());
        QCOMPARE(finished.at(0).at(3).toBool(), false);
    }
}

void TestVersionChecker::remoteAddressNeverReadsLocalFile()
{
    QFile file(m_dir.filePath(QStringLiteral("remote.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(offer("9.0.0"));
    file.close();

    // An address taken from the downloaded server information is remote, whatever its scheme.
    VersionChecker checker;
    QSignalSpy finished(&checker, &VersionChecker::finished);
    checker.setUrl(QUrl::fromLocalFile(file.fileName()));
    checker.setSystemInfo(system_info_t::windows(WIN_XP));
    checker.check();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<VersionCheckerResult>(), CheckFailed);
}

MJ_TEST_MAIN_CORE(TestVersionChecker)
#include "tst_versionchecker.moc"
