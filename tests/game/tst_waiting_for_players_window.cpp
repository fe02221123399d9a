// The waiting window: the text for the players still missing, hiding when none are, never
// showing itself, its two buttons as a user clicks them with the leave button held off, and
// a new language.
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "game/WaitingForPlayersWindow.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Each test builds its own Table, so every test starts with a fresh waiting window inside a 500 by
// 400 parent that is shown while the waiting window itself stays hidden.
struct Table {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    WaitingForPlayersWindow* waiting = nullptr;

    Table()
    {
        window->resize(500, 400);
        waiting = new WaitingForPlayersWindow(window.get());
        // Hidden explicitly before the parent is shown: Qt shows a child that was never hidden
        // along with its parent, and countWhileHidden and the first steps of counts depend on the
        // window starting hidden.
        waiting->hide();
        window->show();
    }
};

}

class TestWaitingForPlayersWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void counts_data();
    void counts();
    void countWhileHidden();
    void buttons();
    void retranslation();
    void japaneseAndBack();

private:
    TranslationsManager m_translations;
};

void TestWaitingForPlayersWindow::initTestCase()
{
    setupSearchPaths({});
    // The count's text has English plural forms.
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
}

void TestWaitingForPlayersWindow::form()
{
    Table table;
    QCOMPARE(table.waiting->form()->objectName(), QStringLiteral("WaitingForPlayersWidget"));
    QCOMPARE(table.waiting->titleLabel()->text(), QStringLiteral("Waiting for players"));
    QCOMPARE(table.waiting->leaveButton()->text(), QStringLiteral("Leave Table"));
    QCOMPARE(table.waiting->inviteButton()->text(), QStringLiteral("Invite players"));
    QCOMPARE(table.waiting->mainText()->objectName(), QStringLiteral("mainText"));
    // The main text stays empty until a count arrives through onSeatsRemaining.
    QCOMPARE(table.waiting->mainText()->text(), QString());
    // A title bar without its own close button.
    QVERIFY(!table.waiting->closeButton()->isVisibleTo(table.waiting));
}

// Each row gives the counts fed in order, the text expected afterwards, and whether the window
// should still be visible. In "below zero", 2 sets the text, and then -1 hides the window like 0
// does, leaving the text for 2 and making seats() return -1.
void TestWaitingForPlayersWindow::counts_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");

    QTest::addRow("one player") << QList<int> { 1 } << "Waiting for 1 player to join table." << true;
    QTest::addRow("three players") << QList<int> { 3 } << "Waiting for 3 players to join table." << true;
    QTest::addRow("counting down") << QList<int> { 3, 2 } << "Waiting for 2 players to join table." << true;
    // None left: hidden, the last text kept.
    QTest::addRow("the table fills") << QList<int> { 2, 1, 0 } << "Waiting for 1 player to join table." << false;
    QTest::addRow("below zero") << QList<int> { 2, -1 } << "Waiting for 2 players to join table." << false;
}

void TestWaitingForPlayersWindow::counts()
{
    QFETCH(QList<int>, counts);
    QFETCH(QString, text);
    QFETCH(bool, visible);

    Table table;
    // The first count is given before showing so the window has its text when it appears. The loop
    // below then passes every count again, including this first one.
    table.waiting->onSeatsRemaining(counts.first());
    table.waiting->showAndRaise(true);
    // Waiting for exposure makes sure isVisible reports the window as it is on screen before the
    // counts change it.
    QVERIFY(QTest::qWaitForWindowExposed(table.window.get()));
    for (int count : counts)
        table.waiting->onSeatsRemaining(count);
    QCOMPARE(table.waiting->mainText()->text(), text);
    QCOMPARE(table.waiting->isVisible(), visible);
    // seats() holds the last count passed in, even when that count is zero or negative and the
    // text was left alone.
    QCOMPARE(table.waiting->seats(), counts.last());
}

// A count given while the window is hidden updates the text but never shows the window.
void TestWaitingForPlayersWindow::countWhileHidden()
{
    Table table;
    table.waiting->onSeatsRemaining(2);
    QCOMPARE(table.waiting->mainText()->text(), QStringLiteral("Waiting for 2 players to join table."));
    QVERIFY(!table.waiting->isVisible());
}

void TestWaitingForPlayersWindow::buttons()
{
    Table table;
    table.waiting->onSeatsRemaining(1);
    table.waiting->showAndRaise(true);
    QVERIFY(QTest::qWaitForWindowExposed(table.window.get()));
    // The spies are attached only after showing, so they count nothing but the clicks below.
    QSignalSpy leave(table.waiting, &WaitingForPlayersWindow::leaveButtonClicked);
    QSignalSpy invite(table.waiting, &WaitingForPlayersWindow::inviteButtonClicked);

    QVERIFY(mjtest::click(table.waiting->inviteButton()));
    QCOMPARE(invite.count(), 1);
    QCOMPARE(leave.count(), 0);
    QVERIFY(mjtest::click(table.waiting->leaveButton()));
    QCOMPARE(leave.count(), 1);

    // While the leave question is open only the invitation is at hand.
    table.waiting->setLeaveButtonEnabled(false);
    QVERIFY(!table.waiting->leaveButton()->isEnabled());
    // A plain QTest mouse click is used on the disabled button. The count staying at 1 shows a
    // disabled leave button emits no signal.
    QTest::mouseClick(table.waiting->leaveButton(), Qt::LeftButton);
    QCOMPARE(leave.count(), 1);
    QVERIFY(mjtest::click(table.waiting->inviteButton()));
    QCOMPARE(invite.count(), 2);
    table.waiting->setLeaveButtonEnabled(true);
    QVERIFY(mjtest::click(table.waiting->leaveButton()));
    QCOMPARE(leave.count(), 2);
}

void TestWaitingForPlayersWindow::retranslation()
{
    Table table;
    table.waiting->onSeatsRemaining(3);
    table.waiting->showAndRaise(true);
    // The lambda collects the title, leave and invite texts for the "WaitingForPlayersWidget"
    // context. The main text is not in the list.
    mjtest::checkRetranslation("WaitingForPlayersWidget", [&table] {
        return QStringList { table.waiting->titleLabel()->text(), table.waiting->leaveButton()->text(),
            table.waiting->inviteButton()->text() };
    });
    QVERIFY(table.waiting->isVisible());

    // With no count given yet, a language change keeps the window hidden.
    table.waiting->onSeatsRemaining(0);
    // installTranslator posts a LanguageChange event, and sendPostedEvents delivers it before
    // visibility is checked. Without that, the check would run before the window reacts at all.
    mjtest::MarkingTranslator translator("WaitingForPlayersWidget");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCoreApplication::sendPostedEvents();
    QVERIFY(!table.waiting->isVisible());
    // Removing the translator keeps its marked texts out of later tests.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
}

void TestWaitingForPlayersWindow::japaneseAndBack()
{
    Table table;
    table.waiting->onSeatsRemaining(2);
    table.waiting->showAndRaise(true);
    QVERIFY(m_translations.setLanguage(QStringLiteral("ja")));
    // QTRY_COMPARE waits for the language change to reach the window. The other texts are then
    // compared at once, since they change in the same pass. The main text is rebuilt from the
    // stored count of 2.
    QTRY_COMPARE(table.waiting->titleLabel()->text(), QStringLiteral("プレイヤー待ち"));
    QCOMPARE(table.waiting->mainText()->text(), QStringLiteral("あと 2 人のプレイヤーの参加を待っています。"));
    QCOMPARE(table.waiting->leaveButton()->text(), QStringLiteral("テーブルを離れる"));
    QCOMPARE(table.waiting->inviteButton()->text(), QStringLiteral("プレイヤーを招待"));
    // Switching back matters because m_translations is shared by every test in this class, and the
    // later checks expect English texts.
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(table.waiting->titleLabel()->text(), QStringLiteral("Waiting for players"));
    QCOMPARE(table.waiting->mainText()->text(), QStringLiteral("Waiting for 2 players to join table."));
    QCOMPARE(table.waiting->leaveButton()->text(), QStringLiteral("Leave Table"));
    QVERIFY(table.waiting->isVisible());
}

MJ_TEST_MAIN(TestWaitingForPlayersWindow)
#include "tst_waiting_for_players_window.moc"
