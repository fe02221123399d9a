// The Start and Game Guide pages' table buttons, pressed with the mouse in the main window's own
// pages (the module's web engine, as the program loads it) against the demo server: each seats
// the player at a table of its rules, and the window shows that table.

#include "account/ServerTime.h"
#include "app/Identity.h"
#include "base/Installed.h"
#include "client/ClientExtras.h"
#include "client/LobbyMusic.h"
#include "client/MainWindow.h"
#include "client/MainWindowSeams.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/TableSession.h"
#include "game/GameController.h"
#include "game/SeatedWindow.h"
#include "game/TableWindow.h"
#include "lobby/LobbyController.h"
#include "lobby/TableModel.h"
#include "lobby/TableSelector.h"
#include "table/GameModel.h"
#include "ui/ModelessMsgBox.h"
#include "ui/UTabWidget.h"

#include "MainWindowSession.h"
#include "support/DemoServerSession.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

// The result of a script in the page, or an invalid value after ten seconds without one.
QVariant runScript(QWebEnginePage* page, const QString& script)
{
    struct State {
        QVariant result;
        bool done = false;
        QEventLoop loop;
    };
    auto state = std::make_shared<State>();
    page->runJavaScript(script, [state](const QVariant& value) {
        state->result = value;
        state->done = true;
        state->loop.quit();
    });
    if (!state->done) {
        QTimer::singleShot(10000, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    return state->result;
}

// A left click on the element in the middle of its box, as the mouse gives it; false when
// the page has no such element.
bool clickElement(QWebEngineView* view, const QString& id)
{
    const QString script
        = QStringLiteral("(function () { const e = document.getElementById('%1');"
                         " if (!e) return ''; e.scrollIntoView({ block: 'center' });"
                         " const r = e.getBoundingClientRect();"
                         " return JSON.stringify({ x: r.left + r.width / 2, y: r.top + r.height / 2 });"
                         " })()")
              .arg(id);
    const QJsonObject at = QJsonDocument::fromJson(runScript(view->page(), script).toString().toUtf8()).object();
    if (at.isEmpty() || !view->focusProxy())
        return false;
    const QPoint point(
        qRound(at.value(QStringLiteral("x")).toDouble()), qRound(at.value(QStringLiteral("y")).toDouble()));
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, point);
    return true;
}

// The main window for "alice" against the demo server, with the module's web pages.
struct PagesSession {
    explicit PagesSession(WebPages* pages)
        : demo(mjtest::DemoServerSession::quietOptions())
    {
        started = demo.start();
        MainWindowSeams seams;
        seams.webPages = pages;
        seams.chat = &chat;
        seams.screenSize = QSize(1280, 1024);
        window = std::make_unique<MainWindow>(QStringLiteral("127.0.0.1"), demo.port(), QStringLiteral("alice"),
            QString(), false, QStringLiteral("web.example"), QMap<int, QString> {}, nullptr, seams);
    }

    ServerTime serverTime;
    const mj::Installation<ServerTime> installedTime { &serverTime };
    LobbyMusic::Installation musicSwitch { [](bool) {} };
    fakeserver::DemoServer demo;
    NoChat chat;
    bool started = false;
    std::unique_ptr<MainWindow> window;
};

QStringList openBoxTitles(const QWidget& window)
{
    QStringList titles;
    for (ModelessMsgBox::MsgBox* box : window.findChildren<ModelessMsgBox::MsgBox*>()) {
        if (!box->isFinished())
            titles << box->windowTitle();
    }
    return titles;
}

}

class TestMainWindowPractice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonSeatsThePlayer_data();
    void buttonSeatsThePlayer();

private:
    std::unique_ptr<ClientExtras> m_extras;
};

void TestMainWindowPractice::initTestCase()
{
    const QString program = qEnvironmentVariable("MJ_CLIENT_BINARY");
    const QString module = QFileInfo(program).absolutePath() + QStringLiteral("/libmj_client_extras.so");
    QVERIFY2(QFileInfo::exists(module), qPrintable(module));
    m_extras = std::make_unique<ClientExtras>(module);
    QVERIFY(m_extras->webPages());
}

void TestMainWindowPractice::buttonSeatsThePlayer_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<QString>("address");
    const struct {
        int tab;
        const char* page;
    } pages[] = { { 0, "welcomePage" }, { 5, "howtoPage" } };
    const struct {
        const char* button;
        int ruleset;
        const char* address;
    } buttons[] = {
        { "practice-riichi", 3, "101/Practice/Riichi" },
        { "practice-international", 1, "101/Practice/MCR" },
        { "practice-classic", 0, "101/Practice/Classic" },
        { "practice-hongkong", 5, "101/Practice/HongKong" },
        { "free-riichi", 3, "101/Regular/Japanese/Free" },
    };
    for (const auto& p : pages) {
        for (const auto& b : buttons)
            QTest::addRow("%s %s", p.page, b.button) << p.tab << p.page << b.button << b.ruleset << b.address;
    }
}

void TestMainWindowPractice::buttonSeatsThePlayer()
{
    QFETCH(int, tab);
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(int, ruleset);
    QFETCH(QString, address);
    PagesSession s(m_extras->webPages());
    QVERIFY(s.started);
    s.window->resize(1280, 960);
    s.window->show();
    QVERIFY(mjtest::logInThroughForm(*s.window, QStringLiteral("secret")));
    // The lobby lists the practice and the regular tables before any button is pressed.
    const TableModel* tables = s.window->lobbyController()->tableModel();
    QTRY_VERIFY_WITH_TIMEOUT(tables->hasTable(1001) && tables->hasTable(2011), 10000);

    s.window->form().mainTabs->setCurrentIndex(tab);
    auto* pageWidget = s.window->findChild<QWidget*>(page);
    QVERIFY(pageWidget);
    auto* view = pageWidget->findChild<QWebEngineView*>();
    QVERIFY(view);
    const QString found = QStringLiteral("!!document.getElementById('%1')").arg(button);
    QTRY_VERIFY_WITH_TIMEOUT(runScript(view->page(), found).toBool(), 30000);
    QVERIFY(clickElement(view, button));

    // Seated: the window shows a table of the button's rules, and the server has him in a seat.
    TableSelector* selector = s.window->form().tableSelector;
    QTRY_VERIFY_WITH_TIMEOUT(selector->currentTable() != -1 || !openBoxTitles(*s.window).isEmpty(), 20000);
    QCOMPARE(openBoxTitles(*s.window).join(QStringLiteral(", ")), QString());
    const qint32 tableId = selector->currentTable();
    const GameModel* model = s.window->gameController()->model(tableId);
    QVERIFY(model);
    QCOMPARE(model->tableInfo().ruleset, ruleset);
    QCOMPARE(model->tableInfo().address, address);
    QCOMPARE(s.window->form().loggedInStack->currentWidget(), s.window->gameController()->existingTableView(tableId));
    const fakeserver::TableSession* session = s.demo.table(tableId);
    QVERIFY(session);
    QVERIFY(session->userSeat() >= 0);
    QCOMPARE(session->seats().at(std::size_t(session->userSeat())).playerId, s.demo.lastPlayerId());

    // The table offers him the game.
    const auto offered = [&] {
        const SeatedWindow* offer = s.window->gameController()->existingTableView(tableId)->findChild<SeatedWindow*>();
        return offer && offer->isVisible();
    };
    QTRY_VERIFY_WITH_TIMEOUT(offered(), 10000);
    if (QTest::currentDataTag() == QLatin1String("welcomePage practice-riichi")) {
        QTest::qWait(300);
        QVERIFY(!mjtest::grab(s.window.get(), QStringLiteral("practice-seat")).isEmpty());
    }
}

// Started as the program starts: the web library comes with the module only, so the process
// holds one copy of it.
int main(int argc, char** argv)
{
    mjtest::isolateEnvironment(argv[0]);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setupSearchPaths({});
    // The English pages, where the program's language choice puts them.
    QDir::setSearchPaths(QStringLiteral("localwww"), { QStringLiteral("resources:/www") });
    TestMainWindowPractice tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return mjtest::exec(&tc, argc, argv);
}

#include "tst_main_window_practice.moc"
