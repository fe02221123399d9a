// The game window against a model fed by hand: construction and layout, the scene's set-up and
// background, the seats as the rebuild assigns them (and forgets them), kicks, the removed
// table, a failed leave, the side bar's Leave, the inactive window and the seat offer.

#include "GameWindowFixture.h"
#include "base/Installed.h"
#include "game/GameBackground.h"
#include "game/GameWindow.h"
#include "game/PlayerInactiveWindow.h"
#include "game/PlayerWidget.h"
#include "game/SeatedWindow.h"
#include "game/SideBar.h"
#include "game/TimerView.h"
#include "game/WatchingWindow.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/Object3DView.h"
#include "scene/TableItems.h"
#include "scene/TileAnimation.h"
#include "scene/WindView.h"
#include "support/FakeNameDirectories.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "table/GameClock.h"
#include "table/GameModel.h"
#include "ui/UPushButton.h"

#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Fixture = mjtest::GameWindowFixture;
using mjtest::playerOf;
using mjtest::tableOf;
using mjtest::tableStateOf;
using mjtest::wallOf;

constexpr qint32 TableId = mjtest::FixtureTableId;
constexpr qint32 Own = mjtest::FixtureOwnId;

// A clock that stands still at the moment it was made.
class FrozenClock final : public GameClock {
public:
    QDateTime now() const override { return m_at; }

private:
    const QDateTime m_at = QDateTime::currentDateTimeUtc();
};

// An animation that records how it ran; its time line runs for a minute unless ended.
class ProbeAnimation final : public GameWindowAnimation {
public:
    explicit ProbeAnimation(QStringList* log)
        : GameWindowAnimation(60000)
        , m_log(log)
    {
    }
    void start(bool skip) override
    {
        *m_log << (skip ? QStringLiteral("start skip") : QStringLiteral("start"));
        if (!skip)
            startTimeLine();
    }
    void finish(bool skip) override
    {
        stopTimeLine();
        *m_log << (skip ? QStringLiteral("finish skip") : QStringLiteral("finish"));
    }

private:
    QStringList* m_log;
};

void answer(ModelessMsgBox::MsgBox* box, QDialogButtonBox::StandardButton button)
{
    QVERIFY(box);
    QPushButton* b = box->buttonBox()->button(button);
    QVERIFY(b);
    b->click();
}

}

class TestGameWindow : public QObject {
    Q_OBJECT

private slots:
    void constructionHidesEveryOverlay();
    void layoutSwitchAndCube();
    void backgroundAspectMode_data();
    void backgroundAspectMode();
    void resizeKeepsDialogsInRelativePlace();
    void rebuildSeatsOwnPlayerAtTheBottom_data();
    void rebuildSeatsOwnPlayerAtTheBottom();
    void watcherWithoutEastSeesSeatZeroFree();
    void resetAndUnseatForgetTheSeats();
    void kickTable_data();
    void kickTable();
    void tableRemoval();
    void failedLeave();
    void inactiveWindowFollowsTheOwnRecord();
    void seatOfferCountdownExpires();
    void joinedAndLeftLinesAreEscaped_data();
    void joinedAndLeftLinesAreEscaped();
    void joinedLineWaitsForTheName();
    void sidePanelFollowsTheName();
    void hiddenWindowDoesNotAnimate();
    void unseenTablePausesAndCatchesUp_data();
    void unseenTablePausesAndCatchesUp();
    void unseenWatchedTableIsRebuiltWhenShown_data();
    void unseenWatchedTableIsRebuiltWhenShown();
    void stepsRepaintOnlyWhatMoves_data();
    void stepsRepaintOnlyWhatMoves();
    void threeTablesAtOnce();
    void watcherIsOfferedJoinBetweenGames();
    void sceneSetUp_data();
    void sceneSetUp();
    void leaveButtonFollowsTheOwnState();
    void backgroundFromTheInstalledOne();
};

void TestGameWindow::constructionHidesEveryOverlay()
{
    Fixture f;
    GameWindow& w = *f.window;
    QCOMPARE(w.objectName(), QStringLiteral("GameForm"));
    QCOMPARE(w.tableView()->objectName(), QStringLiteral("GameView"));
    QCOMPARE(w.tableView()->frameShape(), QFrame::NoFrame);
    QCOMPARE(w.tableId(), TableId);
    for (QWidget* overlay : std::initializer_list<QWidget*> { reinterpret_cast<QWidget*>(w.scoreBoard()),
             reinterpret_cast<QWidget*>(w.waitingWindow()), reinterpret_cast<QWidget*>(w.seatedWindow()),
             reinterpret_cast<QWidget*>(w.inactiveWindow()), reinterpret_cast<QWidget*>(w.washoutWindow()),
             reinterpret_cast<QWidget*>(w.roundScoreBoard()), reinterpret_cast<QWidget*>(w.inviteDialog()) })
        QVERIFY(overlay->isHidden());
    QVERIFY(!w.timeoutMarker()->isVisible());
    QVERIFY(!w.furitenMarker()->isVisible());
    QVERIFY(!w.cube()->isVisible());
    QVERIFY(!w.isCubeTimerActive());
    QVERIFY(!w.defaultActionShortcut()->isEnabled());
    QVERIFY(!w.isCompactLayout());
    QVERIFY(!w.isBusy());
    for (int seat = 0; seat < GameWindow::SeatCount; ++seat)
        QCOMPARE(w.seatPlayerId(seat), -1);
}

void TestGameWindow::layoutSwitchAndCube()
{
    Fixture f;
    GameWindow& w = *f.window;
    w.setCompactLayout(true);
    QVERIFY(w.isCompactLayout());
    QVERIFY(w.tableItems()->layout());
    w.setCompactLayout(false);
    QVERIFY(!w.isCompactLayout());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    // Each press shows the cube and switches the layout kind; the cube's timer runs while it shows.
    w.onShowCube();
    QVERIFY(w.cube()->isVisible());
    QVERIFY(w.isCubeTimerActive());
    QVERIFY(w.isCompactLayout());
    w.onShowCube();
    QVERIFY(!w.isCompactLayout());
    QVERIFY(w.cube()->isVisible());
    // The next choice of the controller overrides the toggle.
    w.setCompactLayout(true);
    QVERIFY(w.isCompactLayout());
    mjtest::grab(&w, QStringLiteral("cube"));
}

void TestGameWindow::backgroundAspectMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reads");
    QTest::addRow("stretch") << "stretch"
                             << "stretch";
    QTest::addRow("inscribe") << "inscribe"
                              << "inscribe";
    QTest::addRow("outscribe") << "outscribe"
                               << "outscribe";
    QTest::addRow("unknown") << "tile"
                             << "stretch";
}

void TestGameWindow::backgroundAspectMode()
{
    QFETCH(QString, text);
    QFETCH(QString, reads);
    Fixture f;
    f.window->setProperty("backgroundAspectMode", text);
    QCOMPARE(f.window->property("backgroundAspectMode").toString(), reads);
}

void TestGameWindow::resizeKeepsDialogsInRelativePlace()
{
    Fixture f;
    GameWindow& w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(1024, 768));
    QWidget* seated = reinterpret_cast<QWidget*>(w.seatedWindow());
    seated->resize(200, 100);
    seated->move(412, 334); // centred in 1024 x 768
    w.resize(1224, 868);
    QCOMPARE(seated->pos(), QPoint(412 * (1224 - 200) / (1024 - 200), 334 * (868 - 100) / (768 - 100)));
    // Smaller than the dialog: it stays.
    const QPoint before = seated->pos();
    w.resize(150, 90);
    QCOMPARE(seated->pos(), before);
    QCOMPARE(w.tableView()->width(), std::max(0, 150 - w.sideBar()->width()));
}

void TestGameWindow::rebuildSeatsOwnPlayerAtTheBottom_data()
{
    QTest::addColumn<int>("ownWind");
    QTest::addRow("own player east") << int(EAST);
    QTest::addRow("own player west") << int(WEST);
}

void TestGameWindow::rebuildSeatsOwnPlayerAtTheBottom()
{
    QFETCH(int, ownWind);
    Fixture f;
    f.startHand(true, ownWind);
    GameWindow& w = *f.window;
    QCOMPARE(w.seatPlayerId(0), Own);
    // Seats 1-3 follow the winds after the own wind.
    for (int seat = 1; seat < 4; ++seat) {
        const PlayerData* p = w.seatPlayer(seat);
        QVERIFY(p);
        QCOMPARE(p->wind(), (ownWind + seat) % 4);
        QCOMPARE(w.seatOf(p->id()), seat);
        QCOMPARE(w.tableItems()->hiddenHandView(seat)->tileCount(), 13);
    }
    // The snapshot comes before the own tiles; a rebuild shows the model's hand.
    w.onGameStateChanged();
    QCOMPARE(w.tableItems()->handView()->tiles().size(), std::size_t(13));
    QCOMPARE(w.tableItems()->bottomWind(), ownWind);
}

void TestGameWindow::watcherWithoutEastSeesSeatZeroFree()
{
    Fixture f;
    f.model.onWatching(true);
    // Three players, none at east.
    f.model.onGameData(1, server_game_state::TILE_DISCARDED_STATE,
        { playerOf(11, SOUTH), playerOf(12, WEST), playerOf(13, NORTH) }, tableStateOf(11), wallOf(70, 14));
    GameWindow& w = *f.window;
    QCOMPARE(w.seatPlayerId(0), -1);
    QCOMPARE(w.seatPlayerId(1), 11);
    QCOMPARE(w.seatPlayerId(2), 12);
    QCOMPARE(w.seatPlayerId(3), 13);
    QCOMPARE(w.tableItems()->hiddenHandView(0)->tileCount(), 0);

    // With an east player the watcher's bottom seat is east.
    Fixture g;
    g.model.onWatching(true);
    g.startHand(false, EAST);
    QCOMPARE(g.window->seatPlayerId(0), 14);
    QVERIFY(!g.window->tableItems()->handView()->isVisible());
    QCOMPARE(g.window->tableItems()->hiddenHandView(0)->tileCount(), 13);
}

void TestGameWindow::resetAndUnseatForgetTheSeats()
{
    Fixture f;
    f.startHand(true, EAST);
    GameWindow& w = *f.window;
    QCOMPARE(w.seatPlayerId(2), 12);
    // A player who leaves during the hand stays in the model until it ends, then his record
    // goes: his seat must never reach the dropped record.
    f.model.onPlayerLeft(12);
    QVERIFY(f.model.findPlayer(12));
    QCOMPARE(w.seatPlayer(2), f.model.findPlayer(12));
    f.model.onHandEnd(EndHand {});
    QVERIFY(!f.model.findPlayer(12));
    QVERIFY(!w.seatPlayer(2));
    w.onWallStateChanged();

    f.model.onGameData(2, server_game_state::TILE_DISCARDED_STATE,
        { playerOf(Own, EAST), playerOf(11, SOUTH), playerOf(13, NORTH) }, tableStateOf(Own), wallOf(70, 14));
    QCOMPARE(w.seatPlayerId(2), -1);
    QVERIFY(!w.seatPlayer(2));

    // A reset forgets every seat and empties the table.
    w.reset();
    for (int seat = 0; seat < GameWindow::SeatCount; ++seat) {
        QCOMPARE(w.seatPlayerId(seat), -1);
        QVERIFY(!w.seatPlayer(seat));
        QCOMPARE(w.tableItems()->hiddenHandView(seat)->tileCount(), 0);
    }
    QVERIFY(w.tableItems()->handView()->tiles().empty());

    // Detaching the model leaves no seat either.
    f.startHand(true, EAST);
    QCOMPARE(w.seatPlayerId(0), Own);
    w.setModel(nullptr);
    QCOMPARE(w.seatPlayerId(0), -1);
    QVERIFY(!w.seatPlayer(0));
}

void TestGameWindow::kickTable_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("gameType");
    QTest::addColumn<bool>("tableReset");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("deposits");

    const int ok = QDialogButtonBox::Ok;
    QTest::addRow("0") << 0 << 2 << true << "Kicked"
                       << "You were kicked from the table." << ok << 0;
    QTest::addRow("1") << 1 << 2 << true << "Kicked"
                       << "You were kicked from the table." << ok << 0;
    QTest::addRow("2 yes") << 2 << 2 << true << "Kicked"
                           << "You do not have enough funds to play another hand.\nDo you want to make a deposit now?"
                           << int(QDialogButtonBox::Yes) << 1;
    QTest::addRow("2 no") << 2 << 2 << true << "Kicked"
                          << "You do not have enough funds to play another hand.\nDo you want to make a deposit now?"
                          << int(QDialogButtonBox::No) << 0;
    QTest::addRow("4 tournament") << 4 << 1 << false << "Server error"
                                  << "A server error occured and the tournament will be aborted.\nCheck tournament "
                                     "rules for details regarding the distribution of the prize pool."
                                  << ok << 0;
    QTest::addRow("4 other") << 4 << 2 << false << "Server error"
                             << "A server error occured and the game was aborted.\nYour bet and fee will be repaid."
                             << ok << 0;
    QTest::addRow("5") << 5 << 2 << true << "Kicked"
                       << "You were kicked from the table as the server will be unavailable due to mainenance." << ok
                       << 0;
    QTest::addRow("6") << 6 << 2 << true << "Kicked"
                       << "You were kicked from the table as it will be removed." << ok << 0;
    QTest::addRow("3 watch again") << 3 << 2 << false << ""
                                   << "" << 0 << 0;
}

void TestGameWindow::kickTable()
{
    QFETCH(int, reason);
    QFETCH(int, gameType);
    QFETCH(bool, tableReset);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, button);
    QFETCH(int, deposits);

    Fixture f(tableOf(3, gameType));
    f.startHand(true, EAST);
    GameWindow& w = *f.window;
    QSignalSpy confirmed(&w, &TableWindow::kickedConfirmed);
    QSignalSpy deposit(&w, &TableWindow::depositFunds);
    QCOMPARE(w.seatPlayerId(0), Own);

    f.model.onPlayerKicked(kick_reason::enum_t(reason));
    if (title.isEmpty()) {
        QCOMPARE(w.seatPlayerId(0), Own);
        QVERIFY(!f.box() || f.box()->isHidden() || f.box()->windowTitle().isEmpty());
        return;
    }
    QCOMPARE(w.seatPlayerId(0) == -1, tableReset);
    QCOMPARE(w.tableItems()->hiddenHandView(1)->tileCount() == 0, tableReset);
    ModelessMsgBox::MsgBox* box = f.box();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(box->textLabel()->text(), text);
    QCOMPARE(confirmed.count(), 0);
    answer(box, QDialogButtonBox::StandardButton(button));
    QTRY_COMPARE(confirmed.count(), 1);
    QCOMPARE(confirmed.at(0).at(0).toInt(), TableId);
    QCOMPARE(deposit.count(), deposits);
}

void TestGameWindow::tableRemoval()
{
    Fixture f;
    f.startHand(true, EAST);
    GameWindow& w = *f.window;
    QSignalSpy confirmed(&w, &TableWindow::tableRemovedConfirmed);
    f.model.onTableRemoved();
    ModelessMsgBox::MsgBox* box = f.box();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Table does not exist"));
    QCOMPARE(
        box->textLabel()->text(), QStringLiteral("Table has been removed from server, press Ok to go back to lobby"));
    QVERIFY(!w.isBusy());
    QCOMPARE(confirmed.count(), 0);
    answer(box, QDialogButtonBox::Ok);
    QTRY_COMPARE(confirmed.count(), 1);
    QCOMPARE(confirmed.at(0).at(0).toInt(), TableId);
}

void TestGameWindow::failedLeave()
{
    Fixture f;
    f.startHand(true, EAST);
    GameWindow& w = *f.window;
    w.sideBar()->leaveButton()->setEnabled(false);
    const QString reason = QStringLiteral("<b>Hand in progress</b> & no leaving");
    w.onLeaveFailed(reason);
    ModelessMsgBox::MsgBox* box = f.box();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Leave Table"));
    QCOMPARE(box->textLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(box->textLabel()->text(), reason);
    QVERIFY(w.sideBar()->leaveButton()->isEnabled());
    // Modeless: the table goes on behind it.
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QCOMPARE(w.seatPlayerId(0), Own);
}

void TestGameWindow::inactiveWindowFollowsTheOwnRecord()
{
    Fixture f;
    f.startHand(true, EAST);
    GameWindow& w = *f.window;
    QVERIFY(w.inactiveWindow()->isHidden());
    f.model.onActiveChanged(false);
    QVERIFY(!w.inactiveWindow()->isHidden());
    // Reactivated once: gone again.
    f.model.onActiveChanged(true);
    QVERIFY(w.inactiveWindow()->isHidden());
    // A watcher never sees it.
    Fixture g;
    g.model.onWatching(true);
    g.startHand(false, EAST);
    g.window->onActiveChanged(false);
    QVERIFY(g.window->inactiveWindow()->isHidden());
}

void TestGameWindow::seatOfferCountdownExpires()
{
    Fixture f;
    f.model.setJoined();
    f.model.onGameData(0, server_game_state::INITIAL_STATE, { playerOf(11, EAST, true), playerOf(Own, SOUTH) },
        tableStateOf(11), wallOf(0, 0));
    QCOMPARE(f.model.playerState(), GameModel::SEAT_OFFERED);
    GameWindow& w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    f.model.onAreYouReady(TimeSpan(now, now.addMSecs(300)));
    QVERIFY(w.seatedWindow()->isVisible());
    QSignalSpy expired(w.seatedWindow(), &SeatedWindow::timeout);
    QVERIFY(expired.wait(3000));
    // A new offer restarts the countdown; an offer without an end shows no countdown.
    f.model.onAreYouReady(TimeSpan());
    QVERIFY(w.seatedWindow()->isVisible());
    QVERIFY(!expired.wait(500));
}

void TestGameWindow::joinedAndLeftLinesAreEscaped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("markup") << QStringLiteral("<img src=x>");
    QTest::addRow("ampersand") << QStringLiteral("Tom & Jerry");
}

void TestGameWindow::joinedAndLeftLinesAreEscaped()
{
    QFETCH(QString, name);
    Fixture f;
    f.model.setJoined();
    f.model.onGameData(
        0, server_game_state::INITIAL_STATE, { playerOf(Own, EAST, true) }, tableStateOf(Own), wallOf(0, 0));
    QVERIFY(f.room);
    PlayerData guest(12, name);
    guest.setWind(SOUTH);
    f.model.onPlayerJoined(guest);
    f.window->onPlayerSeated(12, TableId, false);
    // The room takes plain text: the name as typed, escaped by the room alone.
    QVERIFY2(f.room->lines.contains(name + " joined the table"), qPrintable(f.room->lines.join('|')));
    f.window->onPlayerUnseated(12);
    QVERIFY2(f.room->lines.contains(name + " left the table"), qPrintable(f.room->lines.join('|')));
    // Announced in a snapshot: no line.
    f.room->lines.clear();
    f.window->onPlayerSeated(12, TableId, true);
    QVERIFY(f.room->lines.isEmpty());
}

void TestGameWindow::joinedLineWaitsForTheName()
{
    mjtest::FakePlayerDirectory names;
    names.names[11] = QStringLiteral("Mei");
    Fixture f(tableOf(), false, &names);
    f.model.setJoined();
    f.model.onGameData(
        0, server_game_state::INITIAL_STATE, { playerOf(Own, EAST, true) }, tableStateOf(Own), wallOf(0, 0));
    QVERIFY(f.room);
    const auto sitDown = [&](qint32 id, int wind) {
        PlayerData guest(id, QStringLiteral("player-%1").arg(id));
        guest.setWind(wind);
        f.model.onPlayerJoined(guest);
        f.window->onPlayerSeated(id, TableId, false);
    };
    // A known name: the line at once, under that name.
    sitDown(11, SOUTH);
    QCOMPARE(f.room->lines, QStringList { QStringLiteral("Mei joined the table") });
    // Not known yet: the line comes with the name, never with the placeholder.
    sitDown(12, WEST);
    QCOMPARE(f.room->lines.size(), 1);
    names.setName(12, QStringLiteral("Chen <b>"));
    QCOMPARE(f.room->lines.last(), QStringLiteral("Chen <b> joined the table"));
    names.setName(12, QStringLiteral("Chen again"));
    QCOMPARE(f.room->lines.size(), 2);
    // Gone before the name came: only the leaving is told.
    sitDown(13, NORTH);
    f.window->onPlayerUnseated(13);
    names.setName(13, QStringLiteral("Ravi"));
    QCOMPARE(f.room->lines.size(), 3);
    QCOMPARE(f.room->lines.last(), QStringLiteral("player-13 left the table"));
    f.window->onPlayerUnseated(12);
    QCOMPARE(f.room->lines.last(), QStringLiteral("Chen again left the table"));
    QVERIFY(!f.room->lines.join(QLatin1Char(' ')).contains(QStringLiteral("player-12")));
}

void TestGameWindow::sidePanelFollowsTheName()
{
    mjtest::FakePlayerDirectory names;
    Fixture f(tableOf(), false, &names);
    f.model.setJoined();
    f.model.onGameData(
        0, server_game_state::INITIAL_STATE, { playerOf(Own, EAST, true) }, tableStateOf(Own), wallOf(0, 0));
    // A bot sits down before its name is known: the table's record carries the placeholder.
    PlayerData bot(12, QStringLiteral("player-12"));
    bot.setWind(SOUTH);
    f.model.onPlayerJoined(bot);
    f.window->onPlayerSeated(12, TableId, false);
    const auto panelName = [&] {
        PlayerWidget* panel = f.window->sideBar()->playerWidget(12);
        return panel ? panel->name() : QStringLiteral("<no panel>");
    };
    QCOMPARE(panelName(), QStringLiteral("player-12"));
    names.setName(12, QStringLiteral("Dalia"));
    QCOMPARE(panelName(), QStringLiteral("Dalia"));
    // A seat refresh from the game data and the next hand redraw the panel from the table's record.
    f.window->onPlayerSeated(12, TableId, true);
    QCOMPARE(panelName(), QStringLiteral("Dalia"));
    f.window->onStartHand(true);
    QCOMPARE(panelName(), QStringLiteral("Dalia"));
    // The chat's mahjong line names her as the panel does, though the model keeps the placeholder.
    EndHand end;
    end.endType = 1;
    HandScore won;
    won.playerId = 12;
    won.scoreType = 2;
    end.scores[12] = won;
    f.model.onHandEnd(end);
    QVERIFY(f.room && !f.room->lines.isEmpty());
    QVERIFY2(
        f.room->lines.last().contains(QStringLiteral("Dalia declared mahjong!")), qPrintable(f.room->lines.last()));
}

void TestGameWindow::hiddenWindowDoesNotAnimate()
{
    Fixture f(tableOf(), true);
    GameWindow& w = *f.window;
    QStringList log;
    // Hidden: the animation has its effect at once and nothing waits.
    w.enqueueAnimation(std::make_unique<ProbeAnimation>(&log));
    QCOMPARE(log, (QStringList { "start skip", "finish skip" }));
    QVERIFY(!w.isBusy());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    log.clear();
    w.enqueueAnimation(std::make_unique<ProbeAnimation>(&log));
    int stepRan = 0;
    w.enqueueCall([&stepRan] { ++stepRan; });
    QCOMPARE(log, QStringList { "start" });
    QVERIFY(w.isBusy());
    QCOMPARE(stepRan, 0);
    // Hidden again while it waits: the table catches up at once.
    w.hide();
    QVERIFY(!w.isBusy());
    QCOMPARE(log, (QStringList { "start", "finish" }));
    QCOMPARE(stepRan, 1);
}

namespace {

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Whether what a window holds of a shown view is what a fresh drawing of the view gives.
bool showsWhatIsDrawnAfresh(QWidget* viewport)
{
    QWidget* top = viewport->window();
    const QPoint at = viewport->mapTo(top, QPoint(0, 0));
    const QImage shown = top->screen()
                             ->grabWindow(top->winId(), at.x(), at.y(), viewport->width(), viewport->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !shown.isNull() && shown == fresh;
}

// Every item of a window's scene: kind, place, stacking, opacity, size and visibility, sorted.
QStringList sceneState(const GameWindow& w)
{
    QStringList state;
    for (const QGraphicsItem* item : w.tableView()->scene()->items()) {
        const QPointF pos = item->scenePos();
        const QRectF box = item->boundingRect();
        state << QStringLiteral("%1 at %2,%3 z %4 opacity %5 size %6x%7%8")
                     .arg(item->type())
                     .arg(pos.x(), 0, 'f', 1)
                     .arg(pos.y(), 0, 'f', 1)
                     .arg(item->zValue())
                     .arg(item->effectiveOpacity(), 0, 'f', 2)
                     .arg(box.width(), 0, 'f', 1)
                     .arg(box.height(), 0, 'f', 1)
                     .arg(item->isVisible() ? QString() : QStringLiteral(" hidden"));
    }
    state.sort();
    return state;
}

// The items of a window's scene that are shown: what a scene rebuilt from the model must match,
// with no leftovers of steps it never ran.
QStringList shownSceneState(const GameWindow& w)
{
    QStringList state = sceneState(w);
    state.removeIf([](const QString& item) { return item.endsWith(QLatin1String(" hidden")); });
    return state;
}

// What the side bar's panels show, from the top: the turn's highlight, the wind, the score
// and the claim mark.
QStringList sideBarState(const GameWindow& w)
{
    QStringList state { QStringLiteral("active %1").arg(w.sideBar()->activePlayer()) };
    for (const PlayerWidget* panel : w.sideBar()->playerPanels()) {
        state << QStringLiteral("%1%2 %3 %4 %5%6")
                     .arg(panel->name(), panel->highlight() ? QStringLiteral(" highlighted") : QString(),
                         panel->windName(), panel->scoreText(), panel->unitText(),
                         panel->isClaimShown() ? QStringLiteral(" claims ") + panel->claimPictureName() : QString());
    }
    return state;
}

}

void TestGameWindow::unseenTablePausesAndCatchesUp_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::addRow("page behind another") << false;
    QTest::addRow("window minimised") << true;
}

namespace {

// Puts w out of sight: minimised, or on the page of pages behind another.
[[nodiscard]] bool putOutOfSight(GameWindow& w, QStackedWidget& pages, bool minimised)
{
    if (minimised) {
        w.showMinimized();
        return true;
    }
    pages.addWidget(new QWidget);
    pages.addWidget(&w);
    pages.resize(w.size());
    pages.show();
    return QTest::qWaitForWindowExposed(&pages);
}

}

// A table nobody sees animates nothing and draws nothing while its events arrive; shown again,
// its scene is the one a table seen all along ends with.
void TestGameWindow::unseenTablePausesAndCatchesUp()
{
    QFETCH(bool, minimised);
    Fixture seen(tableOf(), true);
    // The pages outlive the unseen window, which leaves them when deleted.
    QStackedWidget pages;
    Fixture unseen(tableOf(), true);
    GameWindow& w = *unseen.window;
    seen.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(seen.window.get()));
    QVERIFY(putOutOfSight(w, pages, minimised));
    seen.startHand(true, SOUTH);
    unseen.startHand(true, SOUTH);
    seen.window->flushActions();
    QCoreApplication::processEvents();
    auto* unseenPaints = new PaintCounter(w.tableView()->viewport());
    auto* seenPaints = new PaintCounter(seen.window->tableView()->viewport());

    // Draws and discards all round, the own ones included.
    const std::function<void(GameModel&)> events[] = {
        [](GameModel& m) { m.onHiddenTilesFromWall(11, 1, false); },
        [](GameModel& m) { m.onTileDiscarded(11, tile(5), false); },
        [](GameModel& m) { m.onTilesFromWall(mjtest::tiles({ 20 }), false); },
        [](GameModel& m) { m.onTileDiscarded(Own, tile(20), false); },
        [](GameModel& m) { m.onHiddenTilesFromWall(12, 1, false); },
        [](GameModel& m) { m.onTileDiscarded(12, tile(7), false); },
        [](GameModel& m) { m.onHiddenTilesFromWall(13, 1, false); },
        [](GameModel& m) { m.onTileDiscarded(13, tile(30), false); },
    };
    bool seenWaited = false;
    for (const auto& event : events) {
        event(seen.model);
        event(unseen.model);
        seenWaited = seenWaited || seen.window->isBusy();
        QVERIFY(!w.isBusy());
        QTest::qWait(20);
    }
    // The seen table did animate and draw meanwhile.
    QVERIFY(seenWaited);
    QTRY_VERIFY(seenPaints->paints > 0);
    QCOMPARE(unseenPaints->paints, 0);

    if (minimised)
        w.showNormal();
    else
        pages.setCurrentIndex(1);
    QVERIFY(!w.isBusy());
    seen.window->flushActions();
    QCOMPARE(w.tableView()->size(), seen.window->tableView()->size());
    // Finished animations leave with their deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(sceneState(w), sceneState(*seen.window));
    QCOMPARE(sideBarState(w), sideBarState(*seen.window));
    QTRY_VERIFY(unseenPaints->paints > 0);
    // Shown, it animates again and leaves nothing stale on screen.
    seen.model.onHiddenTilesFromWall(12, 1, false);
    unseen.model.onHiddenTilesFromWall(12, 1, false);
    QVERIFY(w.isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBusy(), 10000);
    QTest::qWait(50);
    QVERIFY(showsWhatIsDrawnAfresh(w.tableView()->viewport()));
}

using TableEvents = std::vector<std::function<void(GameModel&, const TimeSpan&)>>;

void TestGameWindow::unseenWatchedTableIsRebuiltWhenShown_data()
{
    QTest::addColumn<bool>("minimised");
    // Run in sight first, the table going while their animation still runs.
    QTest::addColumn<TableEvents>("inSight");
    QTest::addColumn<TableEvents>("events");
    // The watcher's table: 11 east at the bottom, 14 south, 12 west, 13 north.
    const TableEvents discard {
        [](GameModel& m, const TimeSpan&) { m.onHiddenTilesFromWall(11, 1, false); },
        [](GameModel& m, const TimeSpan&) { m.onTileDiscarded(11, tile(5), false); },
        [](GameModel& m, const TimeSpan&) { m.onHiddenTilesFromWall(14, 1, false); },
        [](GameModel& m, const TimeSpan& span) { m.onPlayerShouldAct(14, span); },
        [](GameModel& m, const TimeSpan&) { m.onTileDiscarded(14, tile(7), true); },
    };
    TableEvents meld = discard;
    meld.insert(meld.end(),
        {
            [](GameModel& m, const TimeSpan&) { m.onTileClaimed(12); },
            [](GameModel& m, const TimeSpan&) {
                m.onMeldDeclared(12, meld_tuple { PONG, 0, tile(7), -1, -1 });
            },
            [](GameModel& m, const TimeSpan&) { m.onTileDiscarded(12, tile(30), false); },
            [](GameModel& m, const TimeSpan&) { m.onHiddenTilesFromWall(13, 1, false); },
        });
    TableEvents openClaim = discard;
    openClaim.push_back([](GameModel& m, const TimeSpan& span) { m.onWaitingFor(WaitCondition::enum_t(0), span, {}); });
    TableEvents closedClaim = openClaim;
    closedClaim.push_back([](GameModel& m, const TimeSpan&) { m.onWaitingOver(); });
    TableEvents handEnd = discard;
    handEnd.push_back([](GameModel& m, const TimeSpan&) { m.onHandEnd(EndHand { false, 4, {}, {}, {} }); });
    TableEvents dealt = handEnd;
    dealt.insert(dealt.end(),
        {
            [](GameModel& m, const TimeSpan&) {
                Seating seating;
                seating.playerIds = { 14, 12, 13, 11 };
                m.onStartHand(2, seating, {}, false, mjtest::tableStateOf(14), mjtest::wallOf(70, 14));
            },
            [](GameModel& m, const TimeSpan&) {
                for (qint32 id : { 14, 12, 13, 11 })
                    m.onHiddenTilesFromWall(id, 13, false);
            },
        });
    const TableEvents firstTurn {
        [](GameModel& m, const TimeSpan&) { m.onHiddenTilesFromWall(14, 1, false); },
        [](GameModel& m, const TimeSpan&) { m.onTileDiscarded(14, tile(9), false); },
    };
    TableEvents newHand = dealt;
    newHand.insert(newHand.end(), firstTurn.begin(), firstTurn.end());
    const TableEvents none;
    for (const bool minimised : { false, true }) {
        const char* where = minimised ? "minimised" : "behind a page";
        QTest::addRow("discards, %s", where) << minimised << none << discard;
        QTest::addRow("a claimed discard and a meld, %s", where) << minimised << none << meld;
        QTest::addRow("claims awaited on a discard, %s", where) << minimised << none << openClaim;
        QTest::addRow("claims no longer awaited, %s", where) << minimised << none << closedClaim;
        QTest::addRow("the hand's end, %s", where) << minimised << none << handEnd;
        QTest::addRow("a new hand, %s", where) << minimised << none << newHand;
        QTest::addRow("a new hand dealt out of sight, %s", where) << minimised << none << dealt;
        QTest::addRow("a deal seen, gone before it lands, %s", where) << minimised << dealt << none;
        QTest::addRow("a deal seen, then the first turn, %s", where) << minimised << dealt << firstTurn;
    }
}

// A watched table out of sight runs no scene steps: shown again, its scene is rebuilt from the
// model and is the one a table seen all along ends with, drawn the same.
void TestGameWindow::unseenWatchedTableIsRebuiltWhenShown()
{
    QFETCH(bool, minimised);
    QFETCH(TableEvents, inSight);
    QFETCH(TableEvents, events);
    // One frozen clock, so both windows count claims down to the same instant.
    const FrozenClock clock;
    Fixture seen(tableOf(), true, nullptr, &clock);
    QStackedWidget pages;
    Fixture unseen(tableOf(), true, nullptr, &clock);
    GameWindow& w = *unseen.window;
    seen.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(seen.window.get()));
    QVERIFY(putOutOfSight(w, pages, minimised));
    const auto bringIntoSight = [&] {
        if (minimised)
            w.showNormal();
        else
            pages.setCurrentIndex(1);
        return QTest::qWaitForWindowExposed(&w);
    };
    for (Fixture* f : { &seen, &unseen }) {
        f->model.onWatching(true);
        f->startHand(false, SOUTH);
    }
    seen.window->flushActions();
    // One span for both tables, so their countdowns end at the same instant.
    const TimeSpan span = mjtest::someSeconds();
    if (!inSight.empty()) {
        QVERIFY(bringIntoSight());
        for (const auto& event : inSight) {
            event(seen.model, span);
            event(unseen.model, span);
            seen.window->flushActions();
        }
        // Gone with its animation half run.
        QVERIFY(w.isBusy());
        QTest::qWait(200);
        QVERIFY(w.isBusy());
        if (minimised)
            w.showMinimized();
        else
            pages.setCurrentIndex(0);
        QVERIFY(!w.isVisible() || w.window()->isMinimized());
    }
    QCoreApplication::processEvents();
    const auto pondSizes = [&w] {
        QList<qsizetype> sizes;
        for (int seat = 0; seat < GameWindow::SeatCount; ++seat)
            sizes << qsizetype(w.tableItems()->discardView(seat)->tileItems().size());
        return sizes;
    };
    const QList<qsizetype> pondsBefore = pondSizes();

    for (const auto& event : events) {
        event(seen.model, span);
        event(unseen.model, span);
        QVERIFY(!w.isBusy());
        seen.window->flushActions();
    }
    // Out of sight, the scene was left as it was.
    QCOMPARE(pondSizes(), pondsBefore);

    QVERIFY(bringIntoSight());
    seen.window->flushActions();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(w.tableView()->size(), seen.window->tableView()->size());
    QCOMPARE(shownSceneState(w), shownSceneState(*seen.window));
    QCOMPARE(sideBarState(w), sideBarState(*seen.window));
    // The claim timer stands beside the open discard while claims are awaited.
    const auto claimTimer = [](const GameWindow& window) {
        const TimerView* timer = window.claimTimer();
        return timer->isVisible() ? QStringLiteral("at %1,%2 until %3")
                                        .arg(timer->x())
                                        .arg(timer->y())
                                        .arg(timer->endTime().toString(Qt::ISODateWithMs))
                                  : QStringLiteral("hidden");
    };
    QCOMPARE(claimTimer(w), claimTimer(*seen.window));
    // The last discard's mark, which the scene's geometry does not show.
    const auto marks = [](const GameWindow& window) {
        QList<bool> marked;
        for (int seat = 0; seat < GameWindow::SeatCount; ++seat) {
            const std::vector<TileView*> pond = window.tableItems()->discardView(seat)->tileItems();
            marked << (!pond.empty() && pond.back()->isHighlighted());
        }
        return marked;
    };
    QCOMPARE(marks(w), marks(*seen.window));
    const QImage shown = w.tableView()->viewport()->grab().toImage();
    QCOMPARE(shown, seen.window->tableView()->viewport()->grab().toImage());
}

namespace {

// The largest region a widget was asked to paint, as a share of the widget's area.
class PaintedShare final : public QObject {
public:
    explicit PaintedShare(QWidget* widget)
        : QObject(widget)
        , m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    double largest = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            qint64 area = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                area += qint64(r.width()) * r.height();
            const double whole = double(m_widget->width()) * m_widget->height();
            largest = std::max(largest, double(area) / whole);
            ++paints;
        }
        return false;
    }

private:
    QWidget* m_widget;
};

}

void TestGameWindow::stepsRepaintOnlyWhatMoves_data()
{
    QTest::addColumn<std::function<void(GameModel&)>>("event");
    QTest::addRow("another's draw") << std::function<void(GameModel&)>(
        [](GameModel& m) { m.onHiddenTilesFromWall(11, 1, false); });
    QTest::addRow("another's discard") << std::function<void(GameModel&)>(
        [](GameModel& m) { m.onTileDiscarded(11, tile(5), false); });
    QTest::addRow("own draw") << std::function<void(GameModel&)>(
        [](GameModel& m) { m.onTilesFromWall(mjtest::tiles({ 20 }), false); });
}

// An animated step repaints the part of the table it changes, never the whole view, and what
// the window then holds is what a fresh drawing of the table gives.
void TestGameWindow::stepsRepaintOnlyWhatMoves()
{
    QFETCH(std::function<void(GameModel&)>, event);
    Fixture f(tableOf(), true);
    GameWindow& w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    f.startHand(true, SOUTH);
    w.flushActions();
    QTest::qWait(50);
    QWidget* viewport = w.tableView()->viewport();
    auto* share = new PaintedShare(viewport);

    event(f.model);
    QVERIFY(w.isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBusy(), 10000);
    QTest::qWait(50);
    QVERIFY(share->paints > 0);
    QVERIFY2(share->largest < 0.5, qPrintable(QString::number(share->largest)));

    QVERIFY(showsWhatIsDrawnAfresh(viewport));
}

namespace {

// The seats and hidden counts a window shows against its model; empty when they agree.
QStringList seatFaults(const GameWindow& w, const GameModel& m)
{
    QStringList faults;
    const PlayerData* bottom = m.isOwnPlayerSeated() ? m.ownPlayer() : m.playerByWind(EAST);
    if (w.seatPlayerId(0) != (bottom ? bottom->id() : -1))
        faults << QStringLiteral("seat 0: %1").arg(w.seatPlayerId(0));
    for (int seat = 1; seat < GameWindow::SeatCount; ++seat) {
        const PlayerData* p = w.seatPlayer(seat);
        if (!p || !bottom || p->wind() != (bottom->wind() + seat) % 4)
            faults << QStringLiteral("seat %1: %2").arg(seat).arg(w.seatPlayerId(seat));
        else if (w.tableItems()->hiddenHandView(seat)->tileCount() != p->tileCount())
            faults
                << QStringLiteral("seat %1 count %2").arg(seat).arg(w.tableItems()->hiddenHandView(seat)->tileCount());
    }
    return faults;
}

}

void TestGameWindow::threeTablesAtOnce()
{
    // One joined table and two watched ones, their events interleaved; only one is on screen
    // at a time, as pages of the main window.
    Fixture joined(tableOf(), true);
    Fixture watchedA(tableOf(), true);
    Fixture watchedB(tableOf(), true);
    watchedA.model.onWatching(true);
    watchedB.model.onWatching(true);
    joined.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(joined.window.get()));

    joined.startHand(true, WEST);
    watchedA.startHand(false, EAST);
    watchedB.startHand(false, NORTH);
    // The second watched table moves on while it is not shown: a new hand with other seats.
    watchedB.model.onGameData(2, server_game_state::TILE_DISCARDED_STATE,
        { playerOf(21, EAST, false, 12), playerOf(22, SOUTH, false, 11), playerOf(23, WEST), playerOf(24, NORTH) },
        tableStateOf(21), wallOf(60, 14));
    QVERIFY(!watchedB.window->isBusy());
    QVERIFY(!watchedA.window->isBusy());

    for (Fixture* f : { &joined, &watchedA, &watchedB }) {
        // Switching pages: the shown table is current at once.
        for (Fixture* g : { &joined, &watchedA, &watchedB }) {
            if (g != f)
                g->window->hide();
        }
        f->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        QVERIFY(!f->window->isBusy());
        const QStringList faults = seatFaults(*f->window, f->model);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
    QCOMPARE(watchedB.window->seatPlayerId(0), 21);
    QCOMPARE(watchedB.window->tableItems()->hiddenHandView(1)->tileCount(), 11);
    QCOMPARE(joined.window->seatPlayerId(0), Own);

    // One table goes away; the others keep their seats.
    watchedA.model.onTableRemoved();
    QVERIFY(watchedA.box());
    QVERIFY(seatFaults(*joined.window, joined.model).isEmpty());
    QVERIFY(seatFaults(*watchedB.window, watchedB.model).isEmpty());
}

void TestGameWindow::watcherIsOfferedJoinBetweenGames()
{
    Fixture f;
    GameWindow& w = *f.window;
    f.model.onWatching(true);
    // No game in progress: the watching window offers to join.
    f.model.onGameData(0, server_game_state::INITIAL_STATE, { playerOf(11, EAST, true), playerOf(12, SOUTH) },
        tableStateOf(11), wallOf(0, 0));
    QVERIFY(!w.watchingWindow()->isHidden());
    // A game in progress: it goes, and the side bar offers to leave instead.
    f.startHand(false, EAST);
    QVERIFY(w.watchingWindow()->isHidden());
    QVERIFY(!w.sideBar()->leaveButton()->isHidden());
}

void TestGameWindow::sceneSetUp_data()
{
    QTest::addColumn<int>("gameType");
    QTest::addColumn<bool>("roundShown");
    QTest::addRow("full game") << 2 << true;
    QTest::addRow("tournament") << 1 << true;
    QTest::addRow("single hand") << 0 << false;
}

// The round's wind stands in the middle only while a hand of a game of several hands is on the
// table; the top seat's melds lie under everything else.
void TestGameWindow::sceneSetUp()
{
    QFETCH(int, gameType);
    QFETCH(bool, roundShown);
    Fixture f(tableOf(3, gameType));
    TableItems* items = f.window->tableItems();
    for (int seat = 0; seat < GameWindow::SeatCount; ++seat)
        QCOMPARE(items->declaredView(seat)->zValue(), seat == 2 ? -100.0 : 0.0);
    const PrevalentWindView* round = items->prevalentWindView();
    QVERIFY(!round->isVisible());

    f.model.setJoined();
    const std::vector<PlayerData> players { playerOf(Own, EAST, true), playerOf(11, SOUTH, true),
        playerOf(12, WEST, true), playerOf(13, NORTH, true) };
    f.model.onGameData(0, server_game_state::INITIAL_STATE, players, tableStateOf(Own), wallOf(0, 0));
    QCOMPARE(f.model.gameState(), 1);
    QVERIFY(!round->isVisible());

    TableState south = tableStateOf(Own);
    south.prevalentWind = SOUTH;
    f.model.onGameData(1, server_game_state::TILE_DISCARDED_STATE, players, south, wallOf(70, 14));
    QCOMPARE(f.model.gameState(), 2);
    QCOMPARE(round->isVisible(), roundShown);
    QCOMPARE(round->wind(), int(SOUTH));

    // The table emptied for the next game: no round any more.
    f.model.onGameData(2, server_game_state::INITIAL_STATE, players, tableStateOf(Own), wallOf(0, 0));
    QCOMPARE(f.model.gameState(), 1);
    QVERIFY(!round->isVisible());
}

// The side bar's Leave follows the own state: shown in play, hidden while the scores are up,
// shown again once the own player is ready and waits for the next hand.
void TestGameWindow::leaveButtonFollowsTheOwnState()
{
    Fixture f;
    f.startHand(true, EAST);
    GameWindow& w = *f.window;
    UPushButton* leave = w.sideBar()->leaveButton();
    QVERIFY(!leave->isHidden());
    f.model.onHandEnd(EndHand {});
    QCOMPARE(f.model.playerState(), GameModel::SCORING);
    QVERIFY(leave->isHidden());
    w.onReadyButtonClick();
    f.model.onPlayerIsReady(Own);
    QCOMPARE(f.model.playerState(), GameModel::WAITING);
    QCOMPARE(f.model.gameState(), 3);
    QVERIFY(!leave->isHidden());
    QVERIFY(leave->isEnabled());
}

// The table's background is the installed one's rendering; with none installed the scene keeps
// its plain one.
void TestGameWindow::backgroundFromTheInstalledOne()
{
    {
        Fixture bare;
        QCOMPARE(bare.window->tableItems()->scene()->backgroundBrush().style(), Qt::NoBrush);
    }
    QTemporaryDir dir;
    QImage pattern(4, 4, QImage::Format_RGB32);
    pattern.fill(Qt::white);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString patternPath = dir.filePath(QStringLiteral("pattern.png"));
    const QString picturePath = dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(pattern.save(patternPath));
    QVERIFY(picture.save(picturePath));
    GameBackground background(patternPath, picturePath);
    const mj::Installation installed(&background);

    Fixture f;
    GameWindow& w = *f.window;
    const QBrush brush = w.tableItems()->scene()->backgroundBrush();
    QCOMPARE(brush.style(), Qt::TexturePattern);
    QCOMPARE(brush.textureImage().cacheKey(), background.rendered().cacheKey());
    const QSize area(w.width() - w.sideBar()->width(), w.height());
    QCOMPARE(background.size(), area);
}

MJ_TEST_MAIN(TestGameWindow)
#include "tst_game_window.moc"
