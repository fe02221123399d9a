/*
 * Routes event-loop exit and process abort through optional hooks, falling back to
 * QCoreApplication::exit and std::abort when no hook is set.
 */
#include "base/ProcessControl.h"

#include <QCoreApplication>

#include <cstdlib>

namespace mj {

namespace {
std::function<void(int)> g_exitHook;
std::function<void()> g_abortHook;
}

void exitEventLoop(int status)
{
    if (g_exitHook)
        g_exitHook(status);
    else
        QCoreApplication::exit(status);
}

void abortProcess()
{
    if (g_abortHook)
        g_abortHook();
    // Runs even after a hook returns, so the function never returns, as its [[noreturn]]
    // declaration requires.
    std::abort();
}

void setExitHook(std::function<void(int)> hook)
{
    g_exitHook = std::move(hook);
}

void setAbortHook(std::function<void()> hook)
{
    g_abortHook = std::move(hook);
}

}
