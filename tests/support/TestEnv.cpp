/*
 * Puts each test process in a private temporary root and runs Qt Test with a check on skips.
 * isolateEnvironment creates the root, records the user's values of the privateDirectories
 * variables for userValue, points those variables at subdirectories and arranges removal of the
 * root at exit. exec then runs the test object with text output plus an XML log inside that root,
 * reads the log back and prints a marked line for every skip whose message lacks skipPrefix. exec
 * therefore depends on isolateEnvironment having run first.
 */
#include "support/TestEnv.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mjtest {

namespace {
// g_root stays empty until isolateEnvironment runs; in that case removeRoot does nothing.
std::string g_root;
std::string g_name;
// The variables isolateEnvironment() replaced, as the user had them.
std::map<std::string, std::optional<std::string>> g_userValues;

void removeRoot()
{
    // Setting MJ_KEEP_TESTDIR keeps the directory for inspection. The error_code overload keeps a
    // failed removal at exit from throwing.
    if (!g_root.empty() && !std::getenv("MJ_KEEP_TESTDIR")) {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    }
}
}

void isolateEnvironment(const char* argv0)
{
    const char* base = std::getenv("TMPDIR");
    std::string parent = (base && *base) ? base : "/tmp";
    g_name = std::filesystem::path(argv0 ? argv0 : "test").filename().string();
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, for example giving
    // /tmp/mjtest-foo-ab12Cd, so g_root receives the real name.
    std::string templ = parent + "/mjtest-" + g_name + "-XXXXXX";
    if (!mkdtemp(templ.data()))
        std::abort();
    g_root = templ;
    // TMPDIR was read above before this loop overwrites it, so the root sits in the user's
    // temporary directory while later temporary files go to root/tmp.
    for (const auto& [variable, dir] : privateDirectories) {
        const char* old = std::getenv(variable);
        // nullopt records a variable that was unset, which differs from one set to an empty value.
        g_userValues[variable] = old ? std::optional<std::string>(old) : std::nullopt;
        const std::string path = g_root + "/" + dir;
        ::mkdir(path.c_str(), 0700);
        ::setenv(variable, path.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A modal box nobody answers would hang the test: boxes a test does not intercept are
    // written to the error stream and take their default button.
    ::setenv("QUILLORNA_TEST_BOXES", "stderr", 0);
    // removeRoot runs after main returns, when the application object is already gone.
    std::atexit(removeRoot);
}

QString testName()
{
    return QString::fromStdString(g_name);
}

std::optional<QString> userValue(const char* variable)
{
    // Both variables outside privateDirectories and variables that were unset give nothing.
    const auto it = g_userValues.find(variable);
    if (it == g_userValues.end() || !it->second)
        return std::nullopt;
    return QString::fromStdString(*it->second);
}

quint16 freePort()
{
    // The port is free only while probe listens; after the probe is destroyed, any process may
    // take it. A failed listen gives port 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QString unavailable(const QString& what)
{
    return QString::fromLatin1(skipPrefix) + what;
}

bool underCi()
{
    // Only the value true counts, in any case; CI=1 does not.
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString missingUnderCi(const QString& what)
{
    return QStringLiteral("Missing under CI, where scripts/deps installs it: %1").arg(what);
}

namespace {

// Options that choose Qt Test's output themselves, or ask for no run.
bool choosesOutput(const QStringList& args)
{
    // With any of these options the caller decides the output or asks for no run, so exec passes
    // the arguments through and no skip check happens.
    static const QStringList options { "-o", "-txt", "-csv", "-xml", "-lightxml", "-junitxml", "-xunitxml", "-teamcity",
        "-tap", "-functions", "-datatags", "-help", "--help", "-h" };
    return std::any_of(args.begin(), args.end(), [](const QString& a) { return options.contains(a); });
}

// "function(tag): message" of every skip in a Qt Test XML log that lacks the prefix.
QStringList unnamedSkips(const QString& logFile)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("the test log %1 was not written").arg(logFile) };
    QStringList found;
    QXmlStreamReader xml(&file);
    QString function;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The current function's name is remembered so that the Incident elements after it are
        // attributed to it.
        if (xml.name() == QLatin1String("TestFunction"))
            function = xml.attributes().value("name").toString();
        if (xml.name() != QLatin1String("Incident") || xml.attributes().value("type") != QLatin1String("skip"))
            continue;
        QString tag;
        QString message;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("DataTag"))
                tag = xml.readElementText();
            else if (xml.name() == QLatin1String("Description"))
                message = xml.readElementText();
            else
                xml.skipCurrentElement();
        }
        // Example: "Cannot run here: xvfb-run" is accepted, while a skip in function f without a
        // tag and with the message "not ready" is listed as f(): not ready.
        if (!message.startsWith(QLatin1String(skipPrefix)))
            found << QStringLiteral("%1(%2): %3").arg(function, tag, message);
    }
    return found;
}

}

int exec(QObject* test, int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (choosesOutput(args))
        return QTest::qExec(test, args);
    // The usual output, and a log to read the skips from.
    const QString log = isolatedRoot() + QStringLiteral("/qtest-log.xml");
    // Two -o options make one run write text to stdout and XML to the log file.
    args << "-o"
         << "-,txt"
         << "-o" << log + QStringLiteral(",xml");
    const int result = QTest::qExec(test, args);
    // The marked lines follow Qt Test's own output; the exit code is qExec's, and the failure
    // comes from CTest matching the mark.
    for (const QString& skip : unnamedSkips(log))
        std::printf("FAIL!  : %s: %s\n", unnamedSkipMark, qPrintable(skip));
    std::fflush(stdout);
    return result;
}

QString isolatedRoot()
{
    return QString::fromStdString(g_root);
}

QString clientBinary()
{
    return qEnvironmentVariable("MJ_CLIENT_BINARY");
}

QString sourceDir()
{
    return qEnvironmentVariable("MJ_SOURCE_DIR");
}

}
