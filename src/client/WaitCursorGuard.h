#pragma once

// The application's wait cursor as one counted guard: each push shows it once, and a pop
// takes back only what this guard pushed, so a refusal or a snapshot that comes without a
// request of ours leaves the cursor alone.
class WaitCursorGuard {
public:
    WaitCursorGuard() = default;
    ~WaitCursorGuard();
    WaitCursorGuard(const WaitCursorGuard&) = delete;
    WaitCursorGuard& operator=(const WaitCursorGuard&) = delete;

    void push();
    // Takes back one push, if any is left.
    void pop();
    int depth() const { return m_depth; }

private:
    int m_depth = 0;
};
