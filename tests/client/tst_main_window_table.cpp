// A table window inside the main window, against the demo server: a right click on a seat's
// panel in the side bar opens the lobby's player menu, and the ruleset link asks the server
// for the rules page. Both go through the window's own event delivery. Whole games at a
// single-hand table and a full-game table, played through the window to their final score
// boards and beyond.
#include "app/Identity.h"
#include "client/MainWindow.h"
#include "client/TablePages.h"
#include "game/ConcealedActionDialog.h"
#include "game/GameController.h"
#include "game/GameWindow.h"
#include "game/MeldAuction.h"
#include "game/PlayerWidget.h"
#include "game/ScoreBoard.h"
#include "game/SeatedWindow.h"
#include "game/SideBar.h"
#include "game/TimerView.h"
#include "game/WashoutWindow.h"
#include "lobby/LobbyController.h"
#include "lobby/TableModel.h"
#include "lobby/TableSelector.h"
#include "server/WireRecords.h"
#include "table/GameModel.h"
#include "ui/MahjongStyle.h"
#include "ui/UPushButton.h"
#include "xmpp/XMPPJid.h"

#include "MainWindowSession.h"
#include "support/ClientLook.h"
#include "support/DemoServerSession.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// The texts of the menu, "(disabled)" marking the explanations.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    return texts;
}

// The panel of a player other than the own one.
PlayerWidget* otherPanel(const SideBar* bar)
{
    for (PlayerWidget* panel : bar->playerPanels()) {
        if (panel->name() != QLatin1String("alice"))
            return panel;
    }
    return nullptr;
}

// A right click as the platform delivers it: through the window, which turns the press into
// the context menu event of the widget under the pointer.
void rightClick(QWidget* window, QWidget* target)
{
    const QPoint at = target->mapTo(window, target->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
}

// The window with the open popup menu painted where it opens: at the click, or as near as
// the window allows. (The offscreen screen is smaller than the window and moves the real
// popup to fit it.)
QString grabWithMenu(QWidget* window, const QMenu& menu, QPoint at, const QString& name)
{
    QPixmap shot = window->grab();
    const QSize size = menu.size();
    at.setX(std::min(at.x(), window->width() - size.width()));
    at.setY(std::min(at.y(), window->height() - size.height()));
    QPainter painter(&shot);
    const_cast<QMenu&>(menu).render(&painter, at);
    painter.end();
    const QString path = QDir(mjtest::artefactDir()).filePath(name + QStringLiteral(".png"));
    return shot.save(path) ? path : QString();
}

// Plays the own hand as a user would through the window: claims passed, bonus tiles replaced,
// wins declared, the drawn tile discarded with Space.
class WindowPlayer {
public:
    explicit WindowPlayer(GameWindow* window)
        : m_window(window)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start(20);
    }

private:
    void step()
    {
        // Leaving the table deletes the window.
        if (!m_window) {
            m_timer.stop();
            return;
        }
        MeldAuction* auction = m_window->meldAuction();
        if (auction && auction->isVisible()) {
            if (auction->isMahjongOffered() && auction->mahjongButton()->isVisible())
                mjtest::click(auction->mahjongButton());
            else if (auction->passButton()->isVisible())
                mjtest::click(auction->passButton());
            return;
        }
        ConcealedActionDialog* dialog = m_window->concealedActionDialog();
        if (dialog->isVisible()) {
            mjtest::click(
                dialog->replaceBonusButton()->isVisible() ? dialog->replaceBonusButton() : dialog->cancelButton());
            return;
        }
        if (m_window->defaultActionShortcut()->isEnabled())
            QTest::keyClick(m_window, Qt::Key_Space);
    }

    QPointer<GameWindow> m_window;
    QTimer m_timer;
};

// The score board at a hand's end, as the player must find it: the answer button with this
// text, Leave Table shown or not.
QString boardProblems(GameWindow* table, const QString& answer, bool leave)
{
    QStringList problems;
    ScoreBoard* board = table->scoreBoard();
    if (!board->isVisible())
        problems << QStringLiteral("no score board");
    if (!board->readyButton()->isVisible() || board->readyButton()->text() != answer)
        problems << QStringLiteral("ready button \"%1\" %2")
                        .arg(board->readyButton()->text(),
                            board->readyButton()->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    if (board->leaveButton()->isVisible() != leave)
        problems << (leave ? QStringLiteral("no Leave Table") : QStringLiteral("Leave Table before the game's end"));
    if (table->model()->playerState() != GameModel::SCORING)
        problems << QStringLiteral("player state %1").arg(int(table->model()->playerState()));
    return problems.join(QStringLiteral("; "));
}

}

class TestMainWindowTable : public QObject {
    Q_OBJECT
private slots:
    void playerMenuAndRulesLink();
    void gameEndOffersPlayAndLeave_data();
    void gameEndOffersPlayAndLeave();
};

void TestMainWindowTable::playerMenuAndRulesLink()
{
    // Dressed as the client dresses it, for the picture.
    const mjtest::ClientLook look(QSize(1280, 800));

    mjtest::MainWindowSession<mjtest::FakeLinkChat> s(mjtest::DemoServerSession::quietOptions());
    s.start();
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    // The menu's entries come with the chat session.
    s.chat.link.connectSession();
    TableModel* tables = s.window->lobbyController()->tableModel();
    QTRY_VERIFY(tables->hasTable(1001));
    s.window->tablePages().joinTable(1001);
    QTRY_COMPARE(s.window->form().tableSelector->currentTable(), 1001);
    auto* table = qobject_cast<GameWindow*>(s.window->gameController()->existingTableView(1001));
    QVERIFY(table);
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    SideBar* bar = table->sideBar();
    const auto names = [bar] {
        QStringList out;
        for (PlayerWidget* panel : bar->playerPanels())
            out << panel->name();
        return out.join(QLatin1Char(','));
    };
    QTRY_VERIFY2(otherPanel(bar), qPrintable(names()));
    QTRY_VERIFY(otherPanel(bar)->isVisible());

    // Another player's panel: the lobby's menu for him.
    const QMenu& menu = s.window->userMenu();
    QVERIFY(!menu.isVisible());
    rightClick(s.window.get(), otherPanel(bar));
    QTRY_VERIFY(menu.isVisible());
    QCOMPARE(menuTexts(menu), QStringList { QStringLiteral("Add to friends") });
    QVERIFY(menu.actions().first()->data().canConvert<XMPPJid>());
    QTest::qWait(200);
    const QPoint clicked = otherPanel(bar)->mapTo(s.window.get(), otherPanel(bar)->rect().center());
    const QString shot = grabWithMenu(s.window.get(), menu, clicked, QStringLiteral("main-window-table-player-menu"));
    QVERIFY(!shot.isEmpty());
    qInfo().noquote() << "picture:" << shot;
    const_cast<QMenu&>(menu).hide();

    // The ruleset link: the rules page of the table's ruleset is asked for.
    auto* rules = bar->findChild<QLabel*>(QStringLiteral("tableDescription"));
    QVERIFY(rules);
    QTRY_VERIFY(rules->text().contains(QStringLiteral("client://rules/classic")));
    const auto rulesRequests = [&] {
        const auto pages = s.demo.server().sent<styx::web_page_request>();
        return std::count_if(pages.begin(), pages.end(),
            [](const styx::web_page_request& r) { return r.page == WebPageRequest::RULES_CLASSIC; });
    };
    QCOMPARE(rulesRequests(), 0);
    // The link opens the label's text, at its left edge.
    const QRect text = rules->contentsRect();
    QVERIFY(mjtest::click(rules, QPoint(text.left() + 6, text.center().y())));
    QTRY_COMPARE(rulesRequests(), 1);
}

void TestMainWindowTable::gameEndOffersPlayAndLeave_data()
{
    QTest::addColumn<qint32>("tableId");
    QTest::addColumn<int>("handsPerGame");
    // The answer on the board of the game's last hand; the hands before it say "Next hand".
    QTest::addColumn<QString>("lastAnswer");
    QTest::newRow("single hand") << qint32(2010) << 1 << QStringLiteral("Ready");
    // Shortened to two hands; the buy-in is the lobby's.
    QTest::newRow("full game") << qint32(2008) << 2 << QStringLiteral("Play ($1 + $0.05)");
}

// Tables of the demo server played through the window: the game's last hand leaves the score
// board up with its answer and Leave Table until the player answers; a hand before it offers
// only the next hand. The answer starts the next game with the same players; Leave Table
// closes the table's tab and gives the seat back in the lobby.
void TestMainWindowTable::gameEndOffersPlayAndLeave()
{
    QFETCH(qint32, tableId);
    QFETCH(int, handsPerGame);
    QFETCH(QString, lastAnswer);
    QSettings().setValue("game/windowFullscreen", false);
    QSettings().setValue("game/windowSize", QSize(1280, 800));
    QSettings().setValue("game/animations", false);
    fakeserver::DemoServerOptions options = mjtest::DemoServerSession::quietOptions();
    options.fillIntervalMs = 20;
    // A lost turn plays the safe move, should the player above not manage one.
    options.actionTimeoutMs = 3000;
    options.handsPerGame = handsPerGame;
    mjtest::MainWindowSession<mjtest::FakeLinkChat> s(options);
    s.start();
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    TableModel* tables = s.window->lobbyController()->tableModel();
    QTRY_VERIFY(tables->hasTable(tableId));
    const int botsSeated = tables->tableInfo(tableId).capacity.seated;
    QVERIFY(botsSeated > 0);
    if (lastAnswer.startsWith(QLatin1String("Play")))
        QCOMPARE(QStringLiteral("Play (%1)").arg(tables->tableInfo(tableId).value.buyInText()), lastAnswer);
    s.window->tablePages().joinTable(tableId);
    QTRY_COMPARE(s.window->form().tableSelector->currentTable(), tableId);
    auto* table = qobject_cast<GameWindow*>(s.window->gameController()->existingTableView(tableId));
    QVERIFY(table);
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    GameModel* model = table->model();
    QVERIFY(model);

    auto* play = table->seatedWindow()->findChild<QPushButton*>(QStringLiteral("playButton"));
    QVERIFY(play);
    QTRY_VERIFY(play->isVisible());
    QVERIFY(mjtest::click(play));
    WindowPlayer player(table);
    QSignalSpy hands(model, &GameModel::startHand);

    int played = 0;
    for (int game = 1; game <= 2; ++game) {
        for (int hand = 1; hand <= handsPerGame; ++hand) {
            ++played;
            QTRY_VERIFY_WITH_TIMEOUT(model->isHandInPlay(), 20000);
            QCOMPARE(hands.count(), played);
            QCOMPARE(tables->tableInfo(tableId).capacity.seated, 4);
            QTRY_VERIFY_WITH_TIMEOUT(model->gameState() == GameModel::HandEnded, 90000);
            QCOMPARE(hands.count(), played);
            QVERIFY2(!table->washoutWindow()->isVisible(), "this seed's hands end with a win");
            const bool last = hand == handsPerGame;
            const QString answer = last ? lastAnswer : QStringLiteral("Next hand");
            QTRY_COMPARE(boardProblems(table, answer, last), QString());
            if (last) {
                // Well past the bots' pace the board is still there, and nothing else began.
                QTest::qWait(20 * options.botDelayMs);
                QCOMPARE(boardProblems(table, answer, last), QString());
                QCOMPARE(model->gameState(), int(GameModel::HandEnded));
                QVERIFY(table->scoreBoard()->nextRoundTimer()->isVisible());
            }
            if (game == 2 && last) {
                const QString shot = QDir(mjtest::artefactDir())
                                         .filePath(QStringLiteral("main-window-table-final-board-%1.png").arg(tableId));
                QVERIFY(s.window->grab().save(shot));
                qInfo().noquote() << "picture:" << shot;
                break;
            }
            QVERIFY(mjtest::click(table->scoreBoard()->readyButton()));
            QTRY_VERIFY(!table->scoreBoard()->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(hands.count(), played + 1, 20000);
            QCOMPARE(model->playerState(), GameModel::PLAYING);
        }
    }

    QVERIFY(mjtest::click(table->scoreBoard()->leaveButton()));
    QTRY_VERIFY(!s.window->gameController()->hasTable(tableId));
    QVERIFY(s.window->form().tableSelector->currentTable() != tableId);
    QTRY_COMPARE(tables->tableInfo(tableId).capacity.seated, botsSeated);
}

MJ_TEST_MAIN(TestMainWindowTable)
#include "tst_main_window_table.moc"
