#pragma once

#include <QtGlobal>

#include <compare>
#include <set>

// The application's wait cursor, held for what the client waits on: the login, a join or a
// watch of one table, a quick join. Each wait shows it once however often it is asked for,
// and its end takes back exactly that push, so an answer that ends no wait of ours, or one
// already ended, leaves the cursor alone, whoever else set one.
class WaitCursorGuard {
public:
    enum class Reason { Login, Table, QuickJoin };
    struct Wait {
        Reason reason = Reason::Login;
        // Only for Table.
        qint32 tableId = 0;
        auto operator<=>(const Wait&) const = default;
    };
    static constexpr Wait login() { return { Reason::Login, 0 }; }
    static constexpr Wait table(qint32 tableId) { return { Reason::Table, tableId }; }
    static constexpr Wait quickJoin() { return { Reason::QuickJoin, 0 }; }

    WaitCursorGuard() = default;
    ~WaitCursorGuard();
    WaitCursorGuard(const WaitCursorGuard&) = delete;
    WaitCursorGuard& operator=(const WaitCursorGuard&) = delete;

    // Shows the cursor for wait, unless that wait already has it.
    void push(Wait wait);
    // Ends wait; false, with nothing taken back, when it was not waiting.
    bool pop(Wait wait);
    // The pushes of this guard still shown.
    int depth() const { return int(m_waits.size()); }

private:
    std::set<Wait> m_waits;
};
