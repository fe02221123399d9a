#pragma once

#include "support/FakeClock.h"
#include "ui/MessageBoxes.h"

#include <QList>

namespace mjtest {

// Records every message box and answers with a chosen button; restores real boxes when
// it goes out of scope.
class BoxRecorder {
public:
    explicit BoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~BoxRecorder();
    QList<mj::MessageBoxRequest> boxes;
    QMessageBox::StandardButton answer;
};

// Records exit-event-loop requests instead of ending the loop.
class ExitRecorder {
public:
    ExitRecorder();
    ~ExitRecorder();
    QList<int> statuses;
};

}
