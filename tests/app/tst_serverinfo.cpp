/*
 * Checks how ServerInfo reads server-info XML and how it loads it over HTTPS, from a command-line
 * file and after a failed fetch. The parse cases hand bytes straight to fileSucceeded and read
 * back the down state, the game server host and port, and the version-check URL template. The load
 * cases go through setUrl and load against a TestWebHost, whose certificate comes from the test CA
 * built in initTestCase. The first argument of loadFinished is an error flag, and the spies read
 * it back.
 */
#include "BuildConfig.h"
#include "app/Identity.h"
#include "app/ServerInfo.h"
#include "app/TranslationsManager.h"
#include "app/UrlTemplate.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/TestWebHost.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using mjtest::TestWebHost;

namespace {

// Replaces each @SKU@ marker with this build's sku, so a row can target the running build without
// hard-coding its value; replace edits the by-value copy and returns it.
QByteArray withSku(QByteArray xml)
{
    return xml.replace("@SKU@", build::sku);
}

}

class TestServerInfo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void downMessages_data();
    void downMessages();
    void versionCheckUrlExpands();
    void loadOverHttps();
    void failedLoadKeepsEarlierValues();
    void loadFromCommandLineFile();

private:
    // Test CA shared by both HTTPS cases, created once in initTestCase.
    mjtest::TestCa m_ca;
};

void TestServerInfo::initTestCase()
{
    // An empty QString from create and trustThroughResources means success. The CA lives under the
    // isolated root and is made trusted through the res folder, so the later loads accept
    // TestWebHost's certificate.
    QCOMPARE(m_ca.create(QDir(mjtest::isolatedRoot()).filePath(QStringLiteral("ca"))), QString());
    QCOMPARE(m_ca.trustThroughResources(QDir(mjtest::isolatedRoot()).filePath(QStringLiteral("res"))), QString());
}

void TestServerInfo::parse_data()
{
    // error is the flag loadFinished should carry. downState 0 means up. A null host with port -1
    // means no game server was taken, and a null versionCheck means no template.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("downState");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("versionCheck");

    // A null QString, so a row can say "no value" as distinct from an empty one; parse also checks
    // isNull.
    const QString none;
    // An unknown root element is not an error; it just yields nothing.
    QTest::addRow("empty root") << QByteArray("<whatever/>") << false << 0 << none << -1 << none;
    // Mismatched tags give an error and leave every value at its default.
    QTest::addRow("malformed") << QByteArray("<info><servers><game-server address='a:1'/></info>") << true << 0 << none
                               << -1 << none;
    QTest::addRow("not xml") << QByteArray("HTTP/1.1 200 OK") << true << 0 << none << -1 << none;

    // When down is true, downState takes the numeric message, so 7 passes through unchanged.
    QTest::addRow("down for maintenance")
        << QByteArray("<info><downtime><server-down down='true' message='1'/></downtime></info>") << false << 1 << none
        << -1 << none;
    QTest::addRow("down for unknown reasons")
        << QByteArray("<info><downtime><server-down down='true' message='7'/></downtime></info>") << false << 7 << none
        << -1 << none;
    // With no attributes, down counts as true but message is 0, so downState stays 0 and isDown is
    // false.
    QTest::addRow("down defaults to true, message to 0")
        << QByteArray("<info><downtime><server-down/></downtime></info>") << false << 0 << none << -1 << none;
    QTest::addRow("down message defaulted to true")
        << QByteArray("<info><downtime><server-down message='1'/></downtime></info>") << false << 1 << none << -1
        << none;
    QTest::addRow("down false") << QByteArray(
        "<info><downtime><server-down down='false' message='1'/></downtime></info>")
                                << false << 0 << none << -1 << none;
    // Only the lowercase "true" counts; "TRUE" leaves the server up.
    QTest::addRow("down in capitals") << QByteArray(
        "<info><downtime><server-down down='TRUE' message='1'/></downtime></info>")
                                      << false << 0 << none << -1 << none;
    // A message that isn't a number reads as 0, which means up.
    QTest::addRow("message not a number")
        << QByteArray("<info><downtime><server-down down='true' message='soon'/></downtime></info>") << false << 0
        << none << -1 << none;
    QTest::addRow("downtime without server-down")
        << QByteArray("<info><downtime/></info>") << false << 0 << none << -1 << none;
    // server-down is only honoured inside downtime.
    QTest::addRow("server-down outside downtime")
        << QByteArray("<info><server-down down='true' message='1'/></info>") << false << 0 << none << -1 << none;
    // A downtime block tagged with another sku is skipped entirely.
    QTest::addRow("downtime for another build") << QByteArray("<info><downtime sku='someoneelse'><server-down "
                                                              "message='1'/></downtime></info>")
                                                << false << 0 << none << -1 << none;
    // Within one downtime, the server-down tagged with this build's sku beats an untagged one that
    // says up, giving down with message 1.
    QTest::addRow("server-down for this build") << withSku("<info><downtime><server-down down='false'/>"
                                                           "<server-down sku='@SKU@' message='1'/></downtime></info>")
                                                << false << 1 << none << -1 << none;

    // The address splits at the colon into host and port.
    QTest::addRow("game server with port") << QByteArray("<info><servers><game-server address='gamehost:4000'/>"
                                                         "</servers></info>")
                                           << false << 0 << QStringLiteral("gamehost") << 4000 << none;
    // With no port the host is still taken and the port stays -1.
    QTest::addRow("game server without port") << QByteArray("<info><servers><game-server address='gamehost'/>"
                                                            "</servers></info>")
                                              << false << 0 << QStringLiteral("gamehost") << -1 << none;
    QTest::addRow("game server without address")
        << QByteArray("<info><servers><game-server/></servers></info>") << false << 0 << none << -1 << none;
    QTest::addRow("game server with empty address")
        << QByteArray("<info><servers><game-server address=''/></servers></info>") << false << 0 << none << -1 << none;
    // 70000 is above 65535, so the whole entry is dropped, host included.
    QTest::addRow("game server port out of range")
        << QByteArray("<info><servers><game-server address='gamehost:70000'/></servers></info>") << false << 0 << none
        << -1 << none;

    QTest::addRow("servers of another build only")
        << QByteArray("<info><servers sku='someoneelse'><game-server address='other:1'/></servers></info>") << false
        << 0 << none << -1 << none;
    // An untagged block is used over another build's block, even though the other build's block
    // comes first.
    QTest::addRow("common servers over another build's")
        << QByteArray("<info><servers sku='someoneelse'><game-server address='other:1'/></servers>"
                      "<servers><game-server address='common:2'/></servers></info>")
        << false << 0 << QStringLiteral("common") << 2 << none;
    // A block tagged with this build's sku wins even when it comes last; order only decides among
    // untagged blocks, as the next row shows.
    QTest::addRow("own servers win wherever they stand")
        << withSku("<info><servers sku='someoneelse'><game-server address='other:1'/></servers>"
                   "<servers><game-server address='common:2'/></servers>"
                   "<servers sku='@SKU@'><game-server address='own:3'/></servers></info>")
        << false << 0 << QStringLiteral("own") << 3 << none;
    QTest::addRow("first common servers") << QByteArray("<info><servers><game-server address='first:1'/></servers>"
                                                        "<servers><game-server address='second:2'/></servers></info>")
                                          << false << 0 << QStringLiteral("first") << 1 << none;
    // The same sku preference applies to single game-server elements inside one block.
    QTest::addRow("game-server chosen by sku too")
        << withSku("<info><servers><game-server sku='someoneelse' address='other:1'/>"
                   "<game-server address='common:2'/><game-server sku='@SKU@' address='own:3'/></servers></info>")
        << false << 0 << QStringLiteral("own") << 3 << none;
    // Only servers elements that are direct children of the root are read.
    QTest::addRow("servers not under the root")
        << QByteArray("<info><x><servers><game-server address='deep:1'/></servers></x></info>") << false << 0 << none
        << -1 << none;

    // Parameters are appended after the url's own query, in order. A ref becomes a {name}
    // placeholder. A value is percent-encoded, so "x&y=z {host}" becomes x%26y%3Dz%20%7Bhost%7D
    // and cannot split the query or act as a placeholder. A param with no name is skipped, and a
    // name with neither ref nor value adds a bare key.
    QTest::addRow("version check with parameters")
        << QByteArray("<info><servers><version-check url='https://{host}/client/versions.xml?a=1'>"
                      "<param name='b' ref='locale'/><param name='c' value='x&amp;y=z {host}'/>"
                      "<param value='skipped'/><param name='d'/></version-check></servers></info>")
        << false << 0 << none << -1
        << QStringLiteral("https://{host}/client/versions.xml?a=1&b={locale}&c=x%26y%3Dz%20%7Bhost%7D&d");
    // With no query in the url, the first parameter starts one with "?".
    QTest::addRow("version check without query")
        << QByteArray("<info><servers><version-check url='https://web/v.xml'><param name='p' ref='platform'/>"
                      "</version-check></servers></info>")
        << false << 0 << none << -1 << QStringLiteral("https://web/v.xml?p={platform}");
    QTest::addRow("version check without parameters")
        << QByteArray("<info><servers><version-check url='https://web/v.xml?k=v'/></servers></info>") << false << 0
        << none << -1 << QStringLiteral("https://web/v.xml?k=v");
    // Without a url, no template is made, whatever the parameters say.
    QTest::addRow("version check without url")
        << QByteArray("<info><servers><version-check><param name='a' value='1'/></version-check></servers></info>")
        << false << 0 << none << -1 << none;
    QTest::addRow("everything") << QByteArray(
        "<info><downtime><server-down down='false'/></downtime><servers>"
        "<version-check url='https://web/v.xml'/><game-server address='g:5'/></servers></info>")
                                << false << 0 << QStringLiteral("g") << 5 << QStringLiteral("https://web/v.xml");
}

void TestServerInfo::parse()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, error);
    QFETCH(int, downState);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, versionCheck);

    ServerInfo info;
    QSignalSpy finished(&info, &ServerInfo::loadFinished);
    // Calling fileSucceeded directly emits loadFinished synchronously, exactly once, before it
    // returns.
    info.fileSucceeded(xml);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), error);
    QCOMPARE(info.downState(), downState);
    QCOMPARE(info.isDown(), downState != 0);
    QCOMPARE(info.gameServerHost(), host);
    // QCOMPARE treats null and empty QStrings as equal, so nullness is compared on its own.
    QCOMPARE(info.gameServerHost().isNull(), host.isNull());
    QCOMPARE(info.gameServerPort(), port);
    // A game server URL is only checked when a host was taken, and it uses the styx scheme.
    if (!host.isNull())
        QCOMPARE(info.gameServerUrl().scheme(), QStringLiteral("styx"));
    QCOMPARE(info.versionCheckUrlTemplate(), versionCheck);
}

void TestServerInfo::downMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");

    // 0 means up and gives no text, 1 means maintenance, and any other value, negative included,
    // means unknown reasons.
    QTest::addRow("up") << QByteArray("0") << QString();
    QTest::addRow("maintenance") << QByteArray("1") << QStringLiteral("Server is down for maintenance");
    QTest::addRow("two") << QByteArray("2") << QStringLiteral("Server is down for unknown reasons");
    QTest::addRow("negative") << QByteArray("-1") << QStringLiteral("Server is down for unknown reasons");
}

void TestServerInfo::downMessages()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, text);

    ServerInfo info;
    // The message is spliced into the attribute, and down defaults to true.
    info.fileSucceeded("<info><downtime><server-down message='" + message + "'/></downtime></info>");
    QCOMPARE(info.downMessage(), text);
}

void TestServerInfo::versionCheckUrlExpands()
{
    // Resets the search paths so the bundled translations are found for "ja".
    setupSearchPaths({});
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("ja")));

    ServerInfo info;
    info.fileSucceeded("<info><servers><version-check url='https://{host}/client/versions.xml?a=1'>"
                       "<param name='b' ref='locale'/></version-check></servers></info>");
    const QUrl url(expandUrlTemplate(
        UrlTemplateContext(&translations, QStringLiteral("web.example")), info.versionCheckUrlTemplate()));
    QVERIFY(url.isValid());
    QCOMPARE(url.host(), QStringLiteral("web.example"));
    QCOMPARE(url.path(), QStringLiteral("/client/versions.xml"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems(), (QList<QPair<QString, QString>> { { "a", "1" }, { "b", "ja" } }));
}

void TestServerInfo::loadOverHttps()
{
    TestWebHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    host.serve("/client/server_info.xml",
        "<?xml version='1.0'?>\n<server-info>\n"
        "  <downtime><server-down down='true' message='1'/></downtime>\n"
        "  <servers><game-server address='game.example:4123'/>\n"
        "    <version-check url='https://{host}/client/{sku}/client_versions.xml'/></servers>\n"
        "</server-info>\n");

    ServerInfo info;
    QSignalSpy started(&info, &ServerInfo::loadStarted);
    QSignalSpy finished(&info, &ServerInfo::loadFinished);
    // The root here is server-info rather than info; the parse rows show that the root's name is
    // not checked.
    info.setUrl(host.url(QStringLiteral("/client/server_info.xml")));
    info.load();
    QCOMPARE(started.count(), 1);
    // load emits loadStarted at once, but loadFinished only later from the event loop; QTRY waits
    // up to 10 seconds for it.
    QCOMPARE(finished.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(info.downMessage(), QStringLiteral("Server is down for maintenance"));
    QCOMPARE(info.gameServerHost(), QStringLiteral("game.example"));
    QCOMPARE(info.gameServerPort(), 4123);
    QCOMPARE(info.versionCheckUrlTemplate(), QStringLiteral("https://{host}/client/{sku}/client_versions.xml"));
}

void TestServerInfo::failedLoadKeepsEarlierValues()
{
    TestWebHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    host.serve("/info.xml",
        "<info><downtime><server-down message='1'/></downtime><servers><game-server address='g:7'/></servers></info>");
    // The second path answers 404 so that the second load fails.
    host.setStatus("/gone.xml", 404, "Not Found");

    ServerInfo info;
    QSignalSpy finished(&info, &ServerInfo::loadFinished);
    info.setUrl(host.url(QStringLiteral("/info.xml")));
    info.load();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QVERIFY(info.isDown());

    info.setUrl(host.url(QStringLiteral("/gone.xml")));
    // The failed fetch logs this debug line, and it must be expected or the test reports it.
    QTest::ignoreMessage(QtDebugMsg, "failed: 404 Not Found");
    info.load();
    // The down state is cleared as soon as load starts, before the failure arrives, while the host
    // and port from the earlier load survive it.
    QVERIFY(!info.isDown());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    QCOMPARE(finished.at(1).at(0).toBool(), true);
    QVERIFY(!info.isDown());
    QCOMPARE(info.gameServerHost(), QStringLiteral("g"));
    QCOMPARE(info.gameServerPort(), 7);
}

void TestServerInfo::loadFromCommandLineFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("server_info.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<info><servers><game-server address='local.example:9'/></servers></info>");
    file.close();

    ServerInfo info;
    QSignalSpy finished(&info, &ServerInfo::loadFinished);
    // A file URL is only read when its source is the command line.
    info.setUrl(QUrl::fromLocalFile(file.fileName()), FileLoader::UrlSource::CommandLine);
    info.load();
    // Even a local file finishes asynchronously, never inside load.
    QCOMPARE(finished.count(), 0);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(info.gameServerHost(), QStringLiteral("local.example"));

    // The same file named as a remote address is not read.
    ServerInfo remote;
    QSignalSpy remoteFinished(&remote, &ServerInfo::loadFinished);
    // With the default source, the same file URL finishes with an error and leaves the host null.
    remote.setUrl(QUrl::fromLocalFile(file.fileName()));
    remote.load();
    QTRY_COMPARE(remoteFinished.count(), 1);
    QCOMPARE(remoteFinished.at(0).at(0).toBool(), true);
    QVERIFY(remote.gameServerHost().isNull());
}

MJ_TEST_MAIN_CORE(TestServerInfo)
#include "tst_serverinfo.moc"
