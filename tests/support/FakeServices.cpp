/*
 * Each recorder installs its hook on construction and installs an empty one on destruction.
 */
#include "support/FakeServices.h"

#include "base/ProcessControl.h"

namespace mjtest {

BoxRecorder::BoxRecorder(QMessageBox::StandardButton answer)
    : answer(answer)
{
    mj::setMessageBoxHandler([this](const mj::MessageBoxRequest& request) {
        boxes << request;
        // Reads answer at each box, so a test may change it between boxes.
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
