/*
 * Builds the demo main window for "alice" and takes it through the login form as a user would.
 * logInThroughForm needs the window made first, then waits for the form's version check and for
 * the lobby's tabs, each for at most ten seconds.
 */
#include "MainWindowSession.h"

#include "client/LoginWindow.h"
#include "client/MainWindowSeams.h"
#include "ui/UTabWidget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace mjtest {

std::unique_ptr<MainWindow> makeDemoMainWindow(quint16 port, ChatSeam* chat)
{
    MainWindowSeams seams;
    seams.chat = chat;
    seams.screenSize = QSize(1280, 1024);
    return std::make_unique<MainWindow>(QStringLiteral("127.0.0.1"), port, QStringLiteral("alice"), QString(), false,
        QStringLiteral("web.example"), QMap<int, QString> {}, nullptr, seams);
}

bool logInThroughForm(MainWindow& window, const QString& password)
{
    window.onStartupFinished(true);
    LoginWindow* form = window.form().loginWindow;
    if (!QTest::qWaitFor([&] { return form->isVersionChecked(); }, 10000))
        return false;
    form->passwordEdit()->setText(password);
    form->loginButton()->click();
    // False if the lobby's six tabs do not all show in time.
    return QTest::qWaitFor([&] { return window.form().mainTabs->count() == 6; }, 10000);
}

}
