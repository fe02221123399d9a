#pragma once

#include <QDateTime>

// Where the table's countdowns read the time. Every client counts down against the
// server's clock, so the default is the server-time estimate, never the local clock.
class GameClock {
public:
    virtual ~GameClock() = default;
    // The current time in UTC.
    virtual QDateTime now() const = 0;

    // The server-time estimate (mj::serverNow()), fed by the server-time service while it
    // exists and by the local clock before that.
    static const GameClock& server();
};
