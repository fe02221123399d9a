#include "support/TestEnv.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mjtest {

namespace {
std::string g_root;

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
    std::string name = std::filesystem::path(argv0 ? argv0 : "test").filename().string();
    std::string templ = parent + "/mjtest-" + name + "-XXXXXX";
    if (!mkdtemp(templ.data()))
        std::abort();
    g_root = templ;
    const std::string tmp = g_root + "/tmp";
    const std::string config = g_root + "/config";
    const std::string runtime = g_root + "/runtime";
    for (const auto& dir : { tmp, config, runtime })
        ::mkdir(dir.c_str(), 0700);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A modal box nobody answers would hang the test: boxes a test does not intercept are
    // written to the error stream and take their default button.
    ::setenv("QUILLORNA_TEST_BOXES", "stderr", 0);
    std::atexit(removeRoot);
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
