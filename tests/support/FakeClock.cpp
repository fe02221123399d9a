/*
 * Installs itself as mj::Clock while alive; advance moves wall and monotonic time by the same
 * milliseconds.
 */
#include "support/FakeClock.h"

#include <utility>

namespace mjtest {

FakeClock::FakeClock(QDateTime start)
    : m_now(std::move(start))
{
    mj::Clock::install(this);
}

FakeClock::~FakeClock()
{
    mj::Clock::install(nullptr);
}

void FakeClock::advance(qint64 ms)
{
    m_now = m_now.addMSecs(ms);
    m_monotonic += ms;
}

}
