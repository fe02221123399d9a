#include "support/TestEnv.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mjtest {

namespace {
std::string g_root;
std::string g_name;
// The variables isolateEnvironment() replaced, as the user had them.
std::map<std::string, std::optional<std::string>> g_userValues;

void removeRoot()
{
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
    std::string templ = parent + "/mjtest-" + g_name + "-XXXXXX";
    if (!mkdtemp(templ.data()))
        std::abort();
    g_root = templ;
    for (const auto& [variable, dir] : privateDirectories) {
        const char* old = std::getenv(variable);
        g_userValues[variable] = old ? std::optional<std::string>(old) : std::nullopt;
        const std::string path = g_root + "/" + dir;
        ::mkdir(path.c_str(), 0700);
        ::setenv(variable, path.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A modal box nobody answers would hang the test: boxes a test does not intercept are
    // written to the error stream and take their default button.
    ::setenv("QUILLORNA_TEST_BOXES", "stderr", 0);
    std::atexit(removeRoot);
}

QString testName()
{
    return QString::fromStdString(g_name);
}

std::optional<QString> userValue(const char* variable)
{
    const auto it = g_userValues.find(variable);
    if (it == g_userValues.end() || !it->second)
        return std::nullopt;
    return QString::fromStdString(*it->second);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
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
