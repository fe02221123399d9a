#pragma once

#include <functional>

namespace mj {

// Asks the event loop to end with the status (QCoreApplication::exit unless a test
// installed its own hook).
void exitEventLoop(int status);

// Ends the process abnormally (std::abort unless a test installed its own hook; a hook
// that returns still leads to std::abort).
[[noreturn]] void abortProcess();

void setExitHook(std::function<void(int)> hook);
void setAbortHook(std::function<void()> hook);

}
