/*
 * Tests parseCommandLine by turning each argument list into a C-style argv and checking the
 * returned CommandLineResult kind and text, along with the fields written into a fresh
 * ClientSettings. Data-driven rows cover host:port parsing, the order-independent precedence of
 * --httphost, the default port switching from 443 to 4123 under --nossl, port range and format
 * errors, and option spellings. Every test parses into a newly constructed ClientSettings, so no
 * value set by one parse carries into another. optionNames compares every field against a
 * default-constructed instance, which shows that each option touches only its own field.
 */
#include "app/ClientSettings.h"

#include "support/TestEnv.h"

#include "BuildConfig.h"

#include <vector>

namespace {

// Builds a NUL-terminated argv from a leading program name plus the given arguments, and returns
// whatever parseCommandLine returns. The settings are filled in place by that call.
CommandLineResult parse(const QStringList& args, ClientSettings& settings)
{
    // storage owns the encoded bytes, so the pointers gathered in the second loop stay valid until
    // parseCommandLine returns. The pointers are collected only after storage has all its entries.
    std::vector<QByteArray> storage;
    // Fills the argv[0] slot, so the parser sees the real arguments from index 1 on. help()
    // expects the usage line to begin with this name.
    storage.push_back("client");
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& s : storage)
        argv.push_back(s.constData());
    // Mirrors the C convention that argv[argc] is null. argc is taken from storage, so the null is
    // not counted. For example, {"--nossl"} gives argc 2 and argv {"client", "--nossl", nullptr}.
    argv.push_back(nullptr);
    return parseCommandLine(int(storage.size()), argv.data(), settings);
}

}

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void validLines_data();
    void validLines();
    void errors_data();
    void errors();
    void help();
    void version();
    void fields();
    void optionNames_data();
    void optionNames();
    void searchPaths();
};

// With no arguments the parse succeeds and every field keeps its default. The port is 443 with TLS
// on, and the server-info URL is a template that still holds the {host} placeholder.
void TestCommandLine::defaults()
{
    ClientSettings s;
    QCOMPARE(parse({}, s).kind, CommandLineResult::Ok);
    QCOMPARE(s.host, QString::fromLatin1(build::defaultGameHost));
    QCOMPARE(s.httpHost, QString::fromLatin1(build::defaultWebHost));
    QCOMPARE(s.port, quint16(443));
    QVERIFY(s.ssl);
    QVERIFY(!s.install);
    // isNull separates "never given" from "given as empty". fields() checks the empty-but-not-null
    // case for language.
    QVERIFY(s.language.isNull());
    QVERIFY(s.minLogLevel.isNull());
    QVERIFY(s.searchPaths.isEmpty());
    QVERIFY(s.pageUrls.isEmpty());
    QCOMPARE(s.serverInfoUrl, QStringLiteral("https://{host}/client/server_info.xml"));
}

// Each row gives the arguments and the host, port, web host and TLS flag expected after parsing. A
// positional host[:port] or --host sets host and port, and the web host follows the host unless
// --httphost is given. The port defaults to 443, or to 4123 with --nossl, unless one is written
// explicitly.
void TestCommandLine::validLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("httpHost");
    QTest::addColumn<bool>("ssl");

    const QString defHost = QString::fromLatin1(build::defaultGameHost);
    const QString defWeb = QString::fromLatin1(build::defaultWebHost);
    QTest::addRow("host and port") << QStringList { "gamehost:8443" } << "gamehost" << 8443 << "gamehost" << true;
    QTest::addRow("host only") << QStringList { "gamehost" } << "gamehost" << 443 << "gamehost" << true;
    QTest::addRow("host option") << QStringList { "--host", "h2:7" } << "h2" << 7 << "h2" << true;
    // --httphost replaces the web host that would otherwise be copied from the positional host,
    // even though it comes after it.
    QTest::addRow("httphost wins") << QStringList { "gamehost:8443", "--httphost", "web" } << "gamehost" << 8443
                                   << "web" << true;
    // Here --httphost comes first and the positional host still does not overwrite it. The web
    // host is therefore settled after all arguments are read, not in argument order.
    QTest::addRow("httphost before host")
        << QStringList { "--httphost=web", "gamehost" } << "gamehost" << 443 << "web" << true;
    // With no host given, --nossl changes only the port to 4123; both hosts stay at their build
    // defaults.
    QTest::addRow("nossl alone") << QStringList { "--nossl" } << defHost << 4123 << defWeb << false;
    QTest::addRow("nossl short") << QStringList { "-n" } << defHost << 4123 << defWeb << false;
    QTest::addRow("nossl explicit port") << QStringList { "--nossl", "gamehost:5000" } << "gamehost" << 5000
                                         << "gamehost" << false;
    QTest::addRow("nossl host without port")
        << QStringList { "gamehost", "-n" } << "gamehost" << 4123 << "gamehost" << false;
    // 0 and 65535 are the bounds of the accepted range. Leading zeros are read as decimal, so
    // "000080" gives 80.
    QTest::addRow("port zero") << QStringList { "h:0" } << "h" << 0 << "h" << true;
    QTest::addRow("port max") << QStringList { "h:65535" } << "h" << 65535 << "h" << true;
    QTest::addRow("port with leading zeros") << QStringList { "h:000080" } << "h" << 80 << "h" << true;
    // -d and --debug are accepted but change none of the four checked fields.
    QTest::addRow("debug accepted") << QStringList { "-d" } << defHost << 443 << defWeb << true;
    QTest::addRow("debug long") << QStringList { "--debug" } << defHost << 443 << defWeb << true;
    // "--nos" is accepted as a prefix of --nossl.
    QTest::addRow("abbreviated nossl") << QStringList { "--nos" } << defHost << 4123 << defWeb << false;
}

// r.text is compared first, so a failing row shows the parser's message rather than only a
// mismatched kind.
void TestCommandLine::validLines()
{
    QFETCH(QStringList, args);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, httpHost);
    QFETCH(bool, ssl);
    ClientSettings s;
    const CommandLineResult r = parse(args, s);
    QCOMPARE(r.text, QString());
    QCOMPARE(r.kind, CommandLineResult::Ok);
    QCOMPARE(s.host, host);
    // The field is quint16 while the data column is int, so the value is widened before QCOMPARE,
    // which needs matching types.
    QCOMPARE(int(s.port), port);
    QCOMPARE(s.httpHost, httpHost);
    QCOMPARE(s.ssl, ssl);
}

// Rows with expected text pin the exact messages for host and port errors. The port is refused
// when it is empty, 65536 or above, non-numeric, or starts with a blank or a sign. An empty
// expected text accepts any nonempty message.
void TestCommandLine::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error"); // empty: any library error text

    QTest::addRow("empty port") << QStringList { "gamehost:" } << "invalid port \"\"";
    QTest::addRow("port too big") << QStringList { "gamehost:65536" } << "invalid port \"65536\"";
    QTest::addRow("port not a number") << QStringList { "gamehost:8x" } << "invalid port \"8x\"";
    // This value is beyond even 32-bit range, and it is still refused with the raw text quoted in
    // the message.
    QTest::addRow("port far too big") << QStringList { "gamehost:99999999999" } << "invalid port \"99999999999\"";
    QTest::addRow("port with blank") << QStringList { "gamehost: 80" } << "invalid port \" 80\"";
    QTest::addRow("signed port") << QStringList { "gamehost:+80" } << "invalid port \"+80\"";
    // More than one colon is refused as a whole host+port specification, not reported as a bad
    // port.
    QTest::addRow("three parts") << QStringList { "a:b:c" } << "invalid host+port specification \"a:b:c\"";
    QTest::addRow("unknown option") << QStringList { "--bogus" } << "";
    // Asking for help does not rescue an unknown option; the result is still Error.
    QTest::addRow("help with unknown option") << QStringList { "--help", "--bogus" } << "";
    QTest::addRow("missing value") << QStringList { "--user" } << "";
    QTest::addRow("two positionals") << QStringList { "a", "b" } << "";
    // An option that takes one value is refused when it is repeated, rather than the last value
    // winning.
    QTest::addRow("option given twice") << QStringList { "-s", "/a", "-s", "/b" } << "";
    // The -m value is compiled as a regular expression, and an unbalanced one produces this
    // message.
    QTest::addRow("bad regexp") << QStringList { "-m", "(unbalanced" } << "Invalid regexp specified";
}

// Every error must carry some text. The exact wording is compared only when the row names one.
void TestCommandLine::errors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    ClientSettings s;
    const CommandLineResult r = parse(args, s);
    QCOMPARE(r.kind, CommandLineResult::Error);
    QVERIFY(!r.text.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(r.text, error);
}

// -h yields Help with a usage text that lists each public option. --debug stays hidden, and not
// even a heading for hidden options may appear.
void TestCommandLine::help()
{
    ClientSettings s;
    const CommandLineResult r = parse({ "-h" }, s);
    QCOMPARE(r.kind, CommandLineResult::Help);
    QVERIFY(r.text.startsWith("usage: client [options] [host:port]"));
    for (const char* name : { "--help", "--host", "--httphost", "--user", "--password", "--lang", "--minloglevel",
             "--searchpath", "--nossl", "--serverinfo", "--welcomepage", "--install" })
        QVERIFY2(r.text.contains(QLatin1String(name)), name);
    // simplified() collapses the wrapping and indentation of the help layout, so the description
    // can be matched as one sentence.
    QVERIFY(r.text.simplified().contains("A ; separated list of directories to search for resources"));
    QVERIFY(!r.text.contains("--debug"));
    QVERIFY(!r.text.contains("Hidden options"));

    // Help is looked at after parsing but before the host and the log level are checked.
    for (const QStringList& args : { QStringList { "--help", "a:b:c" }, QStringList { "-h", "-m", "(x" } }) {
        ClientSettings other;
        // Without -h, both lists would give Error: "a:b:c" from the host check and "(x" from the
        // regexp check, as the errors() rows show.
        QCOMPARE(parse(args, other).kind, CommandLineResult::Help);
    }
}

void TestCommandLine::version()
{
    // Pins the version string, which tst_identity also expects from
    // QCoreApplication::applicationVersion.
    QCOMPARE(clientVersion(), QStringLiteral("1.17.1"));
}

// One parse combines short, attached and long forms of every value-taking option to show that they
// do not disturb one another. -W stores its URL under internalWelcomePageKey, and that is the only
// page entry.
void TestCommandLine::fields()
{
    ClientSettings s;
    const CommandLineResult r = parse({ "-u", "alice", "--password=s3cret", "-l", "ja", "-m", "DEBUG", "-S",
                                          "file:///tmp/info.xml", "-W", "https://x/welcome", "-i" },
        s);
    QCOMPARE(r.kind, CommandLineResult::Ok);
    QCOMPARE(s.user, QStringLiteral("alice"));
    QCOMPARE(s.password, QStringLiteral("s3cret"));
    QCOMPARE(s.language, QStringLiteral("ja"));
    QCOMPARE(s.minLogLevel, QStringLiteral("DEBUG"));
    QCOMPARE(s.serverInfoUrl, QStringLiteral("file:///tmp/info.xml"));
    QCOMPARE(s.pageUrls.size(), 1);
    QCOMPARE(s.pageUrls.value(internalWelcomePageKey), QStringLiteral("https://x/welcome"));
    QVERIFY(s.install);

    ClientSettings empty;
    // An explicitly empty --lang leaves language empty but not null, unlike the null default.
    QCOMPARE(parse({ "--lang", "" }, empty).kind, CommandLineResult::Ok);
    QVERIFY(!empty.language.isNull());
    QVERIFY(empty.language.isEmpty());
}

// Each row gives the arguments, the name of the one field they should change, and that field's
// expected value as text. "install" expects "true", and "nothing" matches no field, so every field
// must stay at its default.
void TestCommandLine::optionNames_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    QTest::addRow("-u") << QStringList { "-u", "bob" } << "user"
                        << "bob";
    // The short option with its value attached directly, without a space.
    QTest::addRow("-u attached") << QStringList { "-ubob" } << "user"
                                 << "bob";
    QTest::addRow("--user") << QStringList { "--user", "bob" } << "user"
                            << "bob";
    QTest::addRow("--user=") << QStringList { "--user=bob" } << "user"
                             << "bob";
    QTest::addRow("-p") << QStringList { "-p", "pw" } << "password"
                        << "pw";
    QTest::addRow("--password") << QStringList { "--password", "pw" } << "password"
                                << "pw";
    QTest::addRow("-l") << QStringList { "-l", "zh_TW" } << "language"
                        << "zh_TW";
    QTest::addRow("--lang") << QStringList { "--lang=ja" } << "language"
                            << "ja";
    QTest::addRow("-m") << QStringList { "-m", "critical" } << "minLogLevel"
                        << "critical";
    QTest::addRow("--minloglevel") << QStringList { "--minloglevel", "Connect|login" } << "minLogLevel"
                                   << "Connect|login";
    // An empty -m value is kept as an empty string rather than dropped. The isNull comparison in
    // optionNames separates it from the null default.
    QTest::addRow("-m empty is a filter") << QStringList { "-m", "" } << "minLogLevel"
                                          << "";
    QTest::addRow("-s") << QStringList { "-s", "/a" } << "searchPaths"
                        << "/a";
    // One argument can hold several directories separated by ';'; here it gives the two entries /a
    // and /b.
    QTest::addRow("--searchpath") << QStringList { "--searchpath", "/a;/b" } << "searchPaths"
                                  << "/a;/b";
    QTest::addRow("-S") << QStringList { "-S", "https://x/i.xml" } << "serverInfoUrl"
                        << "https://x/i.xml";
    QTest::addRow("--serverinfo") << QStringList { "--serverinfo", "https://x/i.xml" } << "serverInfoUrl"
                                  << "https://x/i.xml";
    QTest::addRow("-W") << QStringList { "-W", "https://x/w" } << "welcomePage"
                        << "https://x/w";
    QTest::addRow("--welcomepage") << QStringList { "--welcomepage", "https://x/w" } << "welcomePage"
                                   << "https://x/w";
    QTest::addRow("-i") << QStringList { "-i" } << "install"
                        << "true";
    QTest::addRow("--install") << QStringList { "--install" } << "install"
                               << "true";
    QTest::addRow("--httphost") << QStringList { "--httphost", "web" } << "httpHost"
                                << "web";
    QTest::addRow("-d changes nothing") << QStringList { "-d" } << "nothing"
                                        << "";
}

// Succeeds only if the named field took the value and all other fields still equal a
// default-constructed ClientSettings.
void TestCommandLine::optionNames()
{
    QFETCH(QStringList, args);
    QFETCH(QString, field);
    QFETCH(QString, value);
    ClientSettings s;
    const CommandLineResult r = parse(args, s);
    QCOMPARE(r.text, QString());
    QCOMPARE(r.kind, CommandLineResult::Ok);

    // Every other field keeps its default.
    ClientSettings expected;
    // Maps the field name to the member to overwrite in the expected settings. A name matched by
    // no branch, such as "nothing", leaves expected entirely at its defaults.
    if (field == "user")
        expected.user = value;
    else if (field == "password")
        expected.password = value;
    else if (field == "language")
        expected.language = value;
    else if (field == "minLogLevel")
        expected.minLogLevel = value;
    else if (field == "searchPaths")
        expected.searchPaths = value.split(u';');
    else if (field == "serverInfoUrl")
        expected.serverInfoUrl = value;
    else if (field == "welcomePage")
        expected.pageUrls[internalWelcomePageKey] = value;
    else if (field == "install")
        expected.install = true;
    else if (field == "httpHost")
        expected.httpHost = value;
    QCOMPARE(s.host, expected.host);
    QCOMPARE(s.port, expected.port);
    QCOMPARE(s.httpHost, expected.httpHost);
    QCOMPARE(s.serverInfoUrl, expected.serverInfoUrl);
    QCOMPARE(s.user, expected.user);
    QCOMPARE(s.password, expected.password);
    QCOMPARE(s.language, expected.language);
    // QString equality treats null and empty as equal, so nullness is compared on its own for the
    // fields whose default is null.
    QCOMPARE(s.language.isNull(), expected.language.isNull());
    QCOMPARE(s.ssl, expected.ssl);
    QCOMPARE(s.install, expected.install);
    QCOMPARE(s.searchPaths, expected.searchPaths);
    QCOMPARE(s.pageUrls, expected.pageUrls);
    QCOMPARE(s.minLogLevel, expected.minLogLevel);
    QCOMPARE(s.minLogLevel.isNull(), expected.minLogLevel.isNull());
}

// Empty segments from a leading, doubled or trailing ';' are dropped, so ";C:\a;;D:\b;" yields
// exactly two entries.
void TestCommandLine::searchPaths()
{
    ClientSettings s;
    QCOMPARE(parse({ "-s", ";C:\\a;;D:\\b;" }, s).kind, CommandLineResult::Ok);
    QCOMPARE(s.searchPaths, (QStringList { "C:\\a", "D:\\b" }));
}

MJ_TEST_MAIN_CORE(TestCommandLine)
#include "tst_commandline.moc"
