#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTest>

#include <optional>
#include <utility>

namespace mjtest {

// The variables isolateEnvironment() points at private directories, and each directory's
// name below the private root.
inline constexpr std::pair<const char*, const char*> privateDirectories[] = {
    { "TMPDIR", "tmp" },
    { "XDG_CONFIG_HOME", "config" },
    { "XDG_RUNTIME_DIR", "runtime" },
    { "XDG_CACHE_HOME", "cache" },
    { "XDG_DATA_HOME", "data" },
};

// Gives this test process a private temporary, config, runtime, cache and data directory
// and the offscreen platform. Must run before the application object exists.
void isolateEnvironment(const char* argv0);

// The private root made by isolateEnvironment().
QString isolatedRoot();

// The test executable's name.
QString testName();

// The value a variable of privateDirectories had before isolateEnvironment() replaced it;
// nothing when it was not set.
std::optional<QString> userValue(const char* variable);

// A loopback port nobody listens on (for a moment).
quint16 freePort();

// The built client binary (set by CTest), or an empty string.
QString clientBinary();

// The source tree root (set by CTest), used to find fixtures.
QString sourceDir();

// Every skip names what this machine lacks, so that a missing tool cannot turn a test green:
// MJ_SKIP_UNAVAILABLE("xvfb-run") skips with this prefix. After the run, exec() writes
// unnamedSkipMark and the skip for every other skip, and CTest fails the test on that line
// (cmake/MjTest.cmake).
inline constexpr char skipPrefix[] = "Cannot run here: ";
inline constexpr char unnamedSkipMark[] = MJ_UNNAMED_SKIP_MARK;
QString unavailable(const QString& what);

// QTest::qExec with the skip check; the test mains call it.
int exec(QObject* test, int argc, char** argv);

}

#define MJ_SKIP_UNAVAILABLE(what) QSKIP(qPrintable(mjtest::unavailable(what)))

namespace mjtest {

// Whether this run is CI's (CI=true, as .ci/run is run). There every package of scripts/deps
// is installed, so a missing one is a broken machine, not a reason to skip.
bool underCi();
// The failure text for a missing tool of the package list under CI.
QString missingUnderCi(const QString& what);

}

// For a tool the package list installs: skips as MJ_SKIP_UNAVAILABLE, but fails under CI, so
// that a broken installation cannot report the test passed.
#define MJ_SKIP_UNINSTALLED(what)                                                                                      \
    do {                                                                                                               \
        const QString mjMissing_ = (what);                                                                             \
        if (mjtest::underCi())                                                                                         \
            QFAIL(qPrintable(mjtest::missingUnderCi(mjMissing_)));                                                     \
        MJ_SKIP_UNAVAILABLE(mjMissing_);                                                                               \
    } while (false)

// Widgets-capable test main with an isolated environment; only tests linking the widget part of
// the support (mj_testsupport) have it, so a headless test cannot pull widgets in by its main.
#ifdef MJ_TEST_WIDGETS
#include <QApplication>
#define MJ_TEST_MAIN(TestObject)                                                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        mjtest::isolateEnvironment(argv[0]);                                                                           \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return mjtest::exec(&tc, argc, argv);                                                                          \
    }
#endif

// Core-only test main with an isolated environment, for tests linking mj_testsupport_core alone.
#define MJ_TEST_MAIN_CORE(TestObject)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        mjtest::isolateEnvironment(argv[0]);                                                                           \
        QCoreApplication app(argc, argv);                                                                              \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return mjtest::exec(&tc, argc, argv);                                                                          \
    }
