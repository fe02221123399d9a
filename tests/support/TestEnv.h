#pragma once

#include <QApplication>
#include <QString>
#include <QtTest/QtTest>

namespace mjtest {

// Gives this test process a private temporary, config and runtime directory and the
// offscreen platform. Must run before the application object exists.
void isolateEnvironment(const char* argv0);

// The private root made by isolateEnvironment().
QString isolatedRoot();

// The built client binary (set by CTest), or an empty string.
QString clientBinary();

// The source tree root (set by CTest), used to find fixtures.
QString sourceDir();

}

// Widgets-capable test main with an isolated environment.
#define MJ_TEST_MAIN(TestObject)                                                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        mjtest::isolateEnvironment(argv[0]);                                                                           \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

// Core-only test main with an isolated environment.
#define MJ_TEST_MAIN_CORE(TestObject)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        mjtest::isolateEnvironment(argv[0]);                                                                           \
        QCoreApplication app(argc, argv);                                                                              \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
