/*
 * Tests the one application object built in main: its texts for fatal exceptions, its transparent
 * window palette, the style sheet made of the default file followed by a custom one, and its debug
 * dialog's hover path, ping label and graph. It also checks that the global thread pool is held to
 * one thread. Every test shares that application and its debug dialog, so a test that changes
 * search paths sets them back before it ends.
 */
#include "account/ServerTime.h"
#include "app/Identity.h"
#include "base/Errors.h"
#include "client/DebugDialog.h"
#include "client/MahjongApplication.h"

#include "support/FakeClock.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QThreadPool>

#include <stdexcept>

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void fatalTexts_data();
    void fatalTexts();
    void transparentWindowPalette();
    void styleSheetIsDefaultThenCustom();
    void hoverPathShowsDeepestWidget();
    void uiPathEntries();
    void debugDialogShowsPingOfTheProgramsClock();
    void paintFillsStayOnOnePoolThread();
};

void TestApplication::fatalTexts_data()
{
    // Each kind is a case of the switch in fatalTexts. A server error's message follows "Refused
    // with message:", runtime and logic errors share one heading, an int gets only that heading,
    // and an internal error shows no detail.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::addRow("server error") << 0 << "Invalid server data.\nRefused with message: bad tile";
    QTest::addRow("internal error") << 1 << "Internal error";
    QTest::addRow("runtime error") << 2 << "Unhandled Runtime Error.\nError text: boom";
    QTest::addRow("logic error") << 3 << "Unhandled Runtime Error.\nError text: oops";
    QTest::addRow("integer") << 4 << "Unhandled Runtime Error.";
}

void TestApplication::fatalTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    QString text;
    try {
        switch (kind) {
        case 0:
            throw server_error("bad tile");
        case 1:
            throw internal_error("details");
        case 2:
            throw std::runtime_error("boom");
        case 3:
            throw std::logic_error("oops");
        default:
            throw 42;
        }
    } catch (...) {
        // Called inside the catch, where the current exception is the one just thrown.
        text = MahjongApplication::fatalTextForCurrentException();
    }
    QCOMPARE(text, expected);
}

void TestApplication::transparentWindowPalette()
{
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        QCOMPARE(QApplication::palette().color(group, QPalette::Window), QColor(128, 128, 128, 0));
}

void TestApplication::styleSheetIsDefaultThenCustom()
{
    auto* app = qobject_cast<MahjongApplication*>(qApp);
    const QString dir = mjtest::isolatedRoot() + "/skin";
    QDir().mkpath(dir);
    QFile custom(dir + "/customui.css");
    QVERIFY(custom.open(QIODevice::WriteOnly));
    custom.write("QLabel { color: red; }");
    custom.close();
    // With the custom folder searched, loadStyleSheet puts customui.css straight after the
    // built-in default, with nothing between them.
    setupSearchPaths({ dir });
    app->loadStyleSheet();
    QFile standard(":/default/defaultui.css");
    QVERIFY(standard.open(QIODevice::ReadOnly));
    QCOMPARE(app->styleSheet(), QString::fromUtf8(standard.readAll()) + "QLabel { color: red; }");

    // An edit shows after a reload (the debug dialog's button).
    QVERIFY(custom.open(QIODevice::WriteOnly));
    custom.write("QLabel { color: blue; }");
    custom.close();
    QPushButton* reload = app->debugDialog()->findChild<QPushButton*>("reloadCss");
    QVERIFY(reload);
    // The reload rereads the file; only the new ending is checked.
    reload->click();
    QVERIFY(app->styleSheet().endsWith("QLabel { color: blue; }"));
    // Back to the default sheet alone for the tests that follow.
    setupSearchPaths({});
    app->loadStyleSheet();
}

void TestApplication::hoverPathShowsDeepestWidget()
{
    auto* app = qobject_cast<MahjongApplication*>(qApp);
    QVERIFY(app->debugDialog());
    // The offscreen pointer starts on the debug dialog, shown at the origin: let its enter
    // arrive, then leave it as the pointer would, so that only the widgets below are hovered.
    QCoreApplication::processEvents();
    QEvent leaveDialog(QEvent::Leave);
    QCoreApplication::sendEvent(app->debugDialog(), &leaveDialog);
    QWidget top;
    top.setObjectName("MainView");
    auto* panel = new QFrame(&top);
    panel->setObjectName("panel");
    auto* button = new QPushButton(panel);
    // Enter events go from the top down, as a pointer moving inward would send them.
    for (QWidget* w : { static_cast<QWidget*>(&top), static_cast<QWidget*>(panel), static_cast<QWidget*>(button) }) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w, &enter);
    }
    // Each entry is the class name, plus "#" and the object name where one is set, joined by " >
    // "; QTRY because the dialog updates later.
    QTRY_COMPARE(app->debugDialog()->cssPath(), QStringLiteral("QWidget#MainView > QFrame#panel > QPushButton"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    // After the button is left, the panel is the deepest hovered widget.
    QTRY_COMPARE(app->debugDialog()->cssPath(), QStringLiteral("QWidget#MainView > QFrame#panel"));
}

void TestApplication::uiPathEntries()
{
    // A null widget gives an empty path, and a widget with no object name shows only its class
    // name.
    QCOMPARE(widgetUiPath(nullptr), QStringList());
    QWidget top;
    auto* frame = new QFrame(&top);
    auto* button = new QPushButton(frame);
    button->setObjectName("ok");
    QCOMPARE(widgetUiPath(frame), (QStringList { "QWidget", "QFrame" }));
    QCOMPARE(widgetUiPath(button), (QStringList { "QWidget", "QFrame", "QPushButton#ok" }));
}

// The program makes its application object (and with it the debug dialog) first and installs
// its clock after it; the dialog still shows that clock's round trips.
void TestApplication::debugDialogShowsPingOfTheProgramsClock()
{
    auto* app = qobject_cast<MahjongApplication*>(qApp);
    QVERIFY(app->debugDialog());
    // When the test starts, no clock is installed, although the dialog already exists.
    QCOMPARE(ServerTime::instance(), nullptr);
    mjtest::FakeClock clock;
    ServerTime serverTime;
    // Installed for this scope only.
    const mj::Installation installedServerTime(&serverTime);
    qint32 nextId = 0;
    // Each query gets the next id, starting at 1.
    serverTime.setQuerySender([&nextId] { return ++nextId; });
    clock.advance(250);
    // The answer to the latest query arrives after the fake clock has moved 250 ms, so the round
    // trip is 250; with one sample, min, max and mean are all 250.
    serverTime.onTimeFromServer(nextId, clock.currentDateTimeUtc());
    const auto* ping = app->debugDialog()->findChild<QLabel*>(QStringLiteral("ping"));
    QVERIFY(ping);
    QCOMPARE(ping->text(), QStringLiteral("250ms (min 250, max 250, mean 250)"));
    const auto* graph = app->debugDialog()->findChild<GraphWidget*>(QStringLiteral("pingGraph"));
    QVERIFY(graph);
    QCOMPARE(graph->samples(), std::vector<int> { 250 });
}

// Qt's raster engine splits large fills across the global pool; the application keeps that to
// one thread from its start, before any window paints.
void TestApplication::paintFillsStayOnOnePoolThread()
{
    QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), 1);
}

int main(int argc, char** argv)
{
    mjtest::isolateEnvironment(argv[0]);
    // The application gets its own arguments, the name and --debug, while the test's arguments go
    // to mjtest::exec.
    int appArgc = 2;
    char name[] = "client";
    char debug[] = "--debug";
    char* appArgv[] = { name, debug, nullptr };
    setApplicationIdentity();
    // Made once before any test runs, so every test shares this qApp and its debug dialog.
    MahjongApplication app(appArgc, appArgv);
    registerResourceBundles();
    setupSearchPaths({});
    TestApplication tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return mjtest::exec(&tc, argc, argv);
}

#include "tst_application.moc"
