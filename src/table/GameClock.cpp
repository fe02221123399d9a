/*
 * Supplies the shared server-time GameClock as a function-local static, created on its first use.
 */
#include "table/GameClock.h"

#include "base/Clock.h"

namespace {

class ServerGameClock final : public GameClock {
public:
    QDateTime now() const override { return mj::serverNow(); }
};

}

const GameClock& GameClock::server()
{
    static const ServerGameClock clock;
    return clock;
}
