#include "support/FakeServices.h"

#include "base/ProcessControl.h"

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

BoxRecorder::BoxRecorder(QMessageBox::StandardButton answer)
    : answer(answer)
{
    mj::setMessageBoxHandler([this](const mj::MessageBoxRequest& request) {
        boxes << request;
        return this->answer;
    });
}

BoxRecorder::~BoxRecorder()
{
    mj::setMessageBoxHandler({});
}

ExitRecorder::ExitRecorder()
{
    mj::setExitHook([this](int status) { statuses << status; });
}

ExitRecorder::~ExitRecorder()
{
    mj::setExitHook({});
}

}
