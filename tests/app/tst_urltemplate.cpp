#include "BuildConfig.h"
#include "app/Identity.h"
#include "app/SystemInfo.h"
#include "app/TranslationsManager.h"
#include "app/UrlTemplate.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestUrlTemplate : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setSystemInfoProvider({}); }
    void expand_data();
    void expand();
    void systemPlaceholders_data();
    void systemPlaceholders();
    void locale();
    void values();
    void buildTagFile();
};

void TestUrlTemplate::expand_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");

    const QString sku = QString::fromLatin1(build::sku);
    const QString partner = QString::number(build::partnerId);
    const QString web = QStringLiteral("web.example");

    QTest::addRow("host and sku") << "https://{host}/client/{sku}/client_versions.xml" << QString() << web
                                  << "https://web.example/client/" + sku + "/client_versions.xml";
    QTest::addRow("partner id in query") << "https://{host}/p?partner={partnerId}&sku={sku}" << QString() << web
                                         << "https://web.example/p?partner=" + partner + "&sku=" + sku;
    QTest::addRow("unknown name stays") << "https://{host}/{nothing}/x" << QString() << web
                                        << "https://web.example/{nothing}/x";
    QTest::addRow("names are case-sensitive") << "https://{HOST}/x" << QString() << web << "https://{HOST}/x";
    QTest::addRow("empty braces stay") << "https://{host}/{}/x" << QString() << web << "https://web.example/{}/x";
    QTest::addRow("blank in braces stays")
        << "https://{host}/{ho st}" << QString() << web << "https://web.example/{ho st}";
    QTest::addRow("nested braces") << "https://{{host}}/x" << QString() << web << "https://{web.example}/x";
    QTest::addRow("adjacent") << "{host}{host}" << QString() << web << "web.exampleweb.example";
    QTest::addRow("value not scanned again") << "https://{host}/x" << QString() << "{sku}"
                                             << "https://{sku}/x";
    QTest::addRow("value in query encoded, not scanned") << "https://{host}/x?h={host}" << QString() << "{sku}"
                                                         << "https://{sku}/x?h=%7Bsku%7D";
    QTest::addRow("query value cannot add parameters") << "https://web/x?h={host}&k=1" << QString() << "a&admin=1 #x"
                                                       << "https://web/x?h=a%26admin%3D1%20%23x&k=1";
    QTest::addRow("empty host") << "https://{host}/x?h={host}" << QString() << QString() << "https:///x?h=";
    QTest::addRow("empty template takes fallback")
        << QString() << "https://{host}/client/server_info.xml" << web << "https://web.example/client/server_info.xml";
    QTest::addRow("template over fallback") << "https://a/{sku}"
                                            << "https://b/" << web << "https://a/" + sku;
    QTest::addRow("both empty") << QString() << QString() << web << QString();
    QTest::addRow("no placeholders") << "https://plain.example/x?y=1" << QString() << web
                                     << "https://plain.example/x?y=1";
}

void TestUrlTemplate::expand()
{
    QFETCH(QString, templ);
    QFETCH(QString, fallback);
    QFETCH(QString, host);
    QFETCH(QString, expected);

    QCOMPARE(expandUrlTemplate(UrlTemplateContext(nullptr, host), templ, fallback), expected);
}

void TestUrlTemplate::systemPlaceholders_data()
{
    QTest::addColumn<system_info_t>("info");
    QTest::addColumn<QString>("expected");

    QTest::addRow("windows 7") << system_info_t::windows(WIN_7) << "/windows/7//?p=windows&o=7&v=";
    QTest::addRow("windows xp") << system_info_t::windows(WIN_XP) << "/windows/xp//?p=windows&o=xp&v=";
    QTest::addRow("mac 10.5") << system_info_t::mac(MAC_10_5) << "/mac/os x/10.5/?p=mac&o=os%20x&v=10.5";
    QTest::addRow("unknown") << system_info_t() << "/unknown///?p=unknown&o=&v=";
}

void TestUrlTemplate::systemPlaceholders()
{
    QFETCH(system_info_t, info);
    QFETCH(QString, expected);

    setSystemInfoProvider([info] { return info; });
    QCOMPARE(expandUrlTemplate({}, QStringLiteral("/{platform}/{os}/{osVersion}/?p={platform}&o={os}&v={osVersion}")),
        expected);
}

void TestUrlTemplate::locale()
{
    setupSearchPaths({});
    TranslationsManager translations;
    const QString templ = QStringLiteral("https://{host}/{locale}/page?lang={locale}");
    // A manager without a language, and no manager at all, give the empty text.
    QCOMPARE(expandUrlTemplate(UrlTemplateContext(&translations, QStringLiteral("w")), templ),
        QStringLiteral("https://w//page?lang="));
    QCOMPARE(expandUrlTemplate(UrlTemplateContext(nullptr, QStringLiteral("w")), templ),
        QStringLiteral("https://w//page?lang="));
    QVERIFY(translations.setLanguage(QStringLiteral("zh_TW")));
    QCOMPARE(expandUrlTemplate(UrlTemplateContext(&translations, QStringLiteral("w")), templ),
        QStringLiteral("https://w/zh_TW/page?lang=zh_TW"));
}

void TestUrlTemplate::values()
{
    const UrlTemplateContext context(nullptr, QString());
    // Known names always have a value, if only an empty one; others have none.
    QVERIFY(!urlTemplateValues(context, QStringLiteral("host")).isNull());
    QVERIFY(!urlTemplateValues(context, QStringLiteral("locale")).isNull());
    QVERIFY(!urlTemplateValues(context, QStringLiteral("tag")).isNull());
    QVERIFY(!urlTemplateValues(context, QStringLiteral("osVersion")).isNull());
    QVERIFY(urlTemplateValues(context, QStringLiteral("Host")).isNull());
    QVERIFY(urlTemplateValues(context, QStringLiteral("version")).isNull());
    QCOMPARE(urlTemplateValues(context, QStringLiteral("partnerId")), QStringLiteral("3"));
    QCOMPARE(urlTemplateValues(context, QStringLiteral("tag")), readBuildTag());
    // This test binary has no "build.tag" beside it.
    QVERIFY(!QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("build.tag"))));
    QCOMPARE(expandUrlTemplate(context, QStringLiteral("x-{tag}-y")), QStringLiteral("x--y"));
}

void TestUrlTemplate::buildTagFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(readBuildTagFile(dir.path()), QString());

    QFile file(dir.filePath(QStringLiteral("build.tag")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("  nightly-2041 \r\nsecond line\n");
    file.close();
    QCOMPARE(readBuildTagFile(dir.path()), QStringLiteral("nightly-2041"));

    // A directory of that name cannot be read as a file.
    QTemporaryDir other;
    QVERIFY(QDir(other.path()).mkdir(QStringLiteral("build.tag")));
    QCOMPARE(readBuildTagFile(other.path()), QString());
}

MJ_TEST_MAIN_CORE(TestUrlTemplate)
#include "tst_urltemplate.moc"
