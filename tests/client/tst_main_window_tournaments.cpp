// The tournaments in the real main window against the demo server: tab 2 lists them, the
// preview and the upcoming box follow a registration, the detail dialog opens under the
// lobby, and the notices about the player's tournaments reach the window. A registered
// player is seated with bots when a round begins and sees each round's results and the final
// ones; registration and a money table's game move the balance the window shows.
#include "account/ServerTime.h"
#include "app/Identity.h"
#include "client/LobbyMusic.h"
#include "client/MainWindow.h"
#include "client/MainWindowTournaments.h"
#include "client/TablePages.h"
#include "domain/LobbyValues.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/DemoTournaments.h"
#include "fakeserver/LargeLobby.h"
#include "game/GameController.h"
#include "game/GameWindow.h"
#include "game/RoundScoreBoard.h"
#include "game/RoundScoreWidget.h"
#include "game/SeatedWindow.h"
#include "game/TableWindow.h"
#include "lobby/ComingEventsModel.h"
#include "lobby/LobbyController.h"
#include "lobby/TableModel.h"
#include "lobby/TableSelector.h"
#include "server/LobbyPackets.h"
#include "server/TablePackets.h"
#include "table/GameModel.h"
#include "tournaments/ComingTournamentsWidget.h"
#include "tournaments/JoinDialog.h"
#include "tournaments/TournamentDetailDialog.h"
#include "tournaments/TournamentPreview.h"
#include "tournaments/TournamentRankingModel.h"
#include "tournaments/TournamentsController.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "tournaments/TournamentsLobbyWindow.h"
#include "ui/MahjongStyle.h"
#include "ui/ModelessMsgBox.h"
#include "ui/UPushButton.h"
#include "ui/UTabWidget.h"

#include "MainWindowSession.h"
#include "support/ClientLook.h"
#include "support/DemoServerSession.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

using fakeserver::DemoServer;
using fakeserver::DemoTournament;
using fakeserver::DemoTournaments;
namespace status = fakeserver::tournament;

namespace {

// A demo server on the test's clock and a window logged in to it as "alice".
struct WindowSession : mjtest::MainWindowSession<NoChat> {
    // The tournaments change only when the test says so.
    explicit WindowSession(const fakeserver::DemoServerOptions& options = mjtest::DemoServerSession::quietOptions())
        : MainWindowSession(options)
    {
        demo.setClock([this] { return nowMs; });
        start();
    }

    // True once the lobby shows and every demo tournament is in the store.
    bool logIn()
    {
        window->resize(1280, 1024);
        if (!MainWindowSession::logIn())
            return false;
        const int expected = int(tournaments().tournaments().size());
        return QTest::qWaitFor([&] { return model().rowCount() == expected && window->accountBalance() > 0; }, 10000);
    }

    DemoTournaments& tournaments() { return demo.tournaments(); }
    TournamentsController& controller() const { return *window->tournamentsController(); }
    TournamentsLobbyModel& model() const { return *controller().lobbyModel(); }
    QWidget* lobbyWidget() const { return window->form().lobbyWidget; }
    TournamentPreview* preview() const { return window->form().tournamentPreview; }

    // An open, paid tournament with room that the player is not in and can pay for.
    qint32 openTournament()
    {
        for (const DemoTournament& t : tournaments().tournaments()) {
            if (t.status == status::Open && t.registered < t.capacity && t.cost() > 0
                && t.cost() <= window->accountBalance() && !tournaments().clientTournaments().count(t.id))
                return t.id;
        }
        return -1;
    }

    // Such a tournament among those the upcoming box shows (free ones too).
    qint32 upcomingOpenTournament()
    {
        for (qint32 id : window->form().comingTournaments->shownIds()) {
            const DemoTournament* t = tournaments().find(id);
            if (t && t->status == status::Open && t->registered < t->capacity && t->cost() <= window->accountBalance()
                && !tournaments().clientTournaments().count(id))
                return id;
        }
        return -1;
    }

    qint32 withStatus(int wanted)
    {
        for (const DemoTournament& t : tournaments().tournaments()) {
            if (t.status == wanted)
                return t.id;
        }
        return -1;
    }

    QList<ModelessMsgBox::MsgBox*> openBoxes() const
    {
        QList<ModelessMsgBox::MsgBox*> open;
        for (ModelessMsgBox::MsgBox* box : window->findChildren<ModelessMsgBox::MsgBox*>()) {
            if (!box->isFinished())
                open << box;
        }
        return open;
    }

    qint64 nowMs = 1709294400000; // 2024-03-01 12:00 UTC
};

// Bots act at once, and a player's turn passes quickly to the safe move: a round plays itself.
fakeserver::DemoServerOptions quickPlay()
{
    fakeserver::DemoServerOptions options = mjtest::DemoServerSession::quietOptions();
    options.botDelayMs = 10;
    options.fillIntervalMs = 20;
    options.actionTimeoutMs = 150;
    return options;
}

// A tournament whose registration is open, starting in two minutes, its rounds one hand
// each at the player's table.
DemoTournament shortTournament(const DemoTournaments& tournaments, int rounds, std::int32_t bet, std::int32_t fee)
{
    DemoTournament t;
    t.id = 480;
    t.name = "Evening Sprint";
    t.status = status::Open;
    t.capacity = 16;
    t.maxPlayers = 16;
    t.registered = 7;
    t.start = tournaments.nowSeconds() + 120;
    t.closeRegister = t.start - 60;
    t.rounds = rounds;
    t.roundSeconds = 300;
    t.breakSeconds = 60;
    t.ruleset = fakeserver::Mcr;
    t.bet = bet;
    t.fee = fee;
    t.additionalPayout = 5000;
    t.prizes = fakeserver::standardPrizes();
    t.singleHandRounds = true;
    return t;
}

// Registers through the registration dialog; true once the lobby shows the player registered.
bool registerThroughDialog(WindowSession& s, qint32 id)
{
    s.controller().createJoinTournamentDialog(id);
    auto* dialog = s.lobbyWidget()->findChild<JoinDialog*>(QStringLiteral("joinmtt%1").arg(id));
    if (!dialog || dialog->joinType() != 0)
        return false;
    dialog->onAcceptClicked();
    return QTest::qWaitFor([&] { return s.model().findTournament(id)->flag; }, 5000);
}

UPushButton* button(QWidget* parent, const char* name)
{
    return parent->findChild<UPushButton*>(QLatin1String(name));
}

// The upcoming box's register/unregister button of a tournament; null when it has no row.
UPushButton* comingButton(const WindowSession& s, qint32 id)
{
    ComingTournamentsWidget* coming = s.window->form().comingTournaments;
    for (UPushButton* b : coming->findChildren<UPushButton*>(QStringLiteral("joinLeaveButton"))) {
        if (b->id() == id)
            return b;
    }
    return nullptr;
}

}

class TestMainWindowTournaments : public QObject {
    Q_OBJECT
private slots:
    void tabListsTheDemoTournaments();
    void registeringFromThePreview();
    void detailDialogUnderTheLobby();
    void abortedTournamentShowsTheBox_data();
    void abortedTournamentShowsTheBox();
    void discardNotices_data();
    void discardNotices();
    void tournamentRoundQuestions_data();
    void tournamentRoundQuestions();
    void registeredPlayerIsSeated_data();
    void registeredPlayerIsSeated();
    void balanceFollowsRegistrationAndPaidGame();
};

void TestMainWindowTournaments::tabListsTheDemoTournaments()
{
    WindowSession s;
    QVERIFY(s.started);
    QVERIFY(s.logIn());

    UTabWidget* tabs = s.window->form().mainTabs;
    TournamentsLobbyWindow* lobby = s.window->tournamentsLobbyWindow();
    QVERIFY(lobby);
    QCOMPARE(tabs->widget(2), lobby);

    std::set<int> statuses;
    for (qint32 id : s.model().tournamentIds())
        statuses.insert(s.model().findTournament(id)->status);
    QVERIFY2(statuses.size() >= 5, qPrintable(QString::number(statuses.size())));

    // The coming events and the game controller read the same store, not the stand-ins.
    const QList<qint32> ids = s.model().tournamentIds();
    QVERIFY(!ids.isEmpty());
    QCOMPARE(s.window->tournamentLobby(), s.model().gameLobby());
    QCOMPARE(s.window->tournamentSchedule(), s.model().scheduleSource());
    QVERIFY(s.window->tournamentLobby()->hasTournament(ids.first()));

    // The side frame shows the preview on this tab and the upcoming box on the start page.
    tabs->setCurrentIndex(2);
    QVERIFY(s.window->form().tournamentPreviewContainer->isVisibleTo(s.window.get()));
    QVERIFY(!s.window->form().comingTournamentsContainer->isVisibleTo(s.window.get()));
    tabs->setCurrentIndex(0);
    QVERIFY(s.window->form().comingTournamentsContainer->isVisibleTo(s.window.get()));
    QVERIFY(!s.window->form().comingTournaments->shownIds().isEmpty());

    // A page asks for a tournament by its persistent id: tab 2, the row, the preview.
    const qint32 open = s.openTournament();
    QVERIFY(open > 0);
    s.window->onDisplayTournament(s.model().findTournament(open)->persistentId);
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(s.preview()->currentTournament(), open);
    QTRY_VERIFY(s.preview()->isCountingDown());

    // A window, not the small offscreen screen, for the picture.
    s.window->setWindowState(Qt::WindowNoState);
    s.window->resize(1280, 860);
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    QTest::qWait(2500); // the columns fit once the additions stop
    QVERIFY(!mjtest::grab(s.window.get(), QStringLiteral("main-window-tournaments")).isEmpty());
}

void TestMainWindowTournaments::registeringFromThePreview()
{
    WindowSession s;
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    const qint32 id = s.upcomingOpenTournament();
    QVERIFY(id > 0);
    QVERIFY(comingButton(s, id));
    QCOMPARE(comingButton(s, id)->text(), QStringLiteral("Register"));
    s.window->onDisplayTournament(s.model().findTournament(id)->persistentId);
    QCOMPARE(s.preview()->currentTournament(), id);

    UPushButton* join = button(s.preview(), "joinButton");
    UPushButton* leave = button(s.preview(), "leaveButton");
    QVERIFY(join && leave);
    QVERIFY(join->isVisibleTo(s.preview()));
    QVERIFY(!leave->isVisibleTo(s.preview()));
    join->click();

    auto* dialog = s.lobbyWidget()->findChild<JoinDialog*>(QStringLiteral("joinmtt%1").arg(id));
    QVERIFY(dialog);
    QCOMPARE(dialog->joinType(), 0);
    dialog->onAcceptClicked();
    QTRY_VERIFY(s.model().findTournament(id)->flag);
    QVERIFY(s.tournaments().clientTournaments().count(id));

    QTRY_VERIFY(leave->isVisibleTo(s.preview()));
    QVERIFY(!join->isVisibleTo(s.preview()));
    QTRY_VERIFY(comingButton(s, id) && comingButton(s, id)->text() == QStringLiteral("Unregister"));
    QVERIFY(s.openBoxes().isEmpty());

    // And back through the preview.
    leave->click();
    QTRY_VERIFY(!s.model().findTournament(id)->flag);
    QVERIFY(!s.tournaments().clientTournaments().count(id));
    QTRY_VERIFY(join->isVisibleTo(s.preview()));
    QTRY_VERIFY(comingButton(s, id) && comingButton(s, id)->text() == QStringLiteral("Register"));
}

void TestMainWindowTournaments::detailDialogUnderTheLobby()
{
    WindowSession s;
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    const qint32 done = s.withStatus(status::Done);
    QVERIFY(done > 0);

    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    TournamentsLobbyWindow* lobby = s.window->tournamentsLobbyWindow();
    emit lobby->tournamentActivated(done);
    auto* dialog = s.lobbyWidget()->findChild<TournamentDetailDialog*>(QStringLiteral("detailmtt%1").arg(done));
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), s.lobbyWidget());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    // A second request raises the same dialog.
    emit lobby->tournamentActivated(done);
    QCOMPARE(s.lobbyWidget()->findChildren<TournamentDetailDialog*>(QStringLiteral("detailmtt%1").arg(done)).size(), 1);
    QTRY_VERIFY(dialog->rankingModel()->rowCount() > 0);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->resize(dialog->sizeHint().expandedTo(QSize(720, 560)));
    QTest::qWait(300);
    QVERIFY(!mjtest::grab(dialog, QStringLiteral("main-window-tournament-detail")).isEmpty());
}

void TestMainWindowTournaments::abortedTournamentShowsTheBox_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addRow("registered") << true;
    QTest::addRow("not registered") << false;
}

void TestMainWindowTournaments::abortedTournamentShowsTheBox()
{
    QFETCH(bool, registered);
    WindowSession s;
    QVERIFY(s.started);
    const qint32 id = s.withStatus(status::Playing);
    QVERIFY(id > 0);
    if (registered) {
        s.tournaments().setClientTournaments({ id });
        s.tournaments().setNotice(DemoTournaments::Notice::BeforeSnapshots);
    }
    QVERIFY(s.logIn());
    QTRY_COMPARE(bool(s.model().findTournament(id)->flag), registered);

    QSignalSpy aborted(&s.controller(), &TournamentsController::playerTournamentAborted);
    QVERIFY(s.tournaments().setStatus(id, status::Aborted));
    QTRY_COMPARE(s.model().findTournament(id)->status, TournamentInfo::Aborted);
    QTest::qWait(100);
    QCOMPARE(aborted.count(), registered ? 1 : 0);
    const QList<ModelessMsgBox::MsgBox*> boxes = s.openBoxes();
    if (!registered) {
        QVERIFY(boxes.isEmpty());
        return;
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Information"));
    QVERIFY(boxes.first()->textLabel()->text().contains(QStringLiteral("tournament %1 ").arg(id)));
}

void TestMainWindowTournaments::discardNotices_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("beforeTheTournament");
    QTest::addColumn<QString>("text"); // %1 the name; empty: no box
    const QString last = QStringLiteral(
        "Unfortunately you were among the last players to register for tournament '%1' and you have been\n "
        "unregistered to make sure every tournament table has exactly four players. Your buy-in and fee will be "
        "repaid.");
    const QString offline = QStringLiteral(
        "You have been unregistered from tournament '%1' because you were offline when the registration closed.");
    QTest::addRow("last to register") << 0 << false << last;
    QTest::addRow("offline") << 1 << false << offline;
    QTest::addRow("other reason") << 2 << false << QString();
    QTest::addRow("before its tournament") << 1 << true << offline;
}

void TestMainWindowTournaments::discardNotices()
{
    QFETCH(int, reason);
    QFETCH(bool, beforeTheTournament);
    QFETCH(QString, text);
    WindowSession s;
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    qint32 id = s.openTournament();
    QVERIFY(id > 0);
    QString name = s.model().findTournament(id)->name;
    if (beforeTheTournament) {
        // A tournament the client does not have yet, named with markup that must stay text.
        DemoTournament t = *s.tournaments().find(id);
        t.id = 9000;
        t.name = "<b>Late</b> cup";
        id = t.id;
        name = QStringLiteral("<b>Late</b> cup");
        s.tournaments().discard(id, std::uint8_t(reason));
        QTest::qWait(200);
        QVERIFY(s.openBoxes().isEmpty());
        s.tournaments().add(t);
        QTRY_VERIFY(s.model().hasTournament(id));
    } else {
        s.tournaments().discard(id, std::uint8_t(reason));
    }
    if (text.isEmpty()) {
        QTest::qWait(200);
        QVERIFY(s.openBoxes().isEmpty());
        return;
    }
    QTRY_COMPARE(s.openBoxes().size(), 1);
    ModelessMsgBox::MsgBox* box = s.openBoxes().first();
    QCOMPARE(box->windowTitle(), QStringLiteral("Information"));
    QCOMPARE(box->textLabel()->text(), text.arg(name));
    QCOMPARE(box->textLabel()->textFormat(), Qt::PlainText);
    // Shown once: a later update of the tournament brings no second box.
    QVERIFY(s.tournaments().setRegistered(id, s.tournaments().find(id)->registered + 1));
    QTest::qWait(200);
    QCOMPARE(s.openBoxes().size(), 1);
}

void TestMainWindowTournaments::tournamentRoundQuestions_data()
{
    // how: 0 the server seats the player for a round, 1 it tells after the login that he
    // still sits there, 2 he asked to rejoin the table he sits at, 3 the table is already
    // the one shown.
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("title"); // %1 the tournament's name; empty: no question
    QTest::addColumn<QString>("text"); // %1 the table id
    QTest::addColumn<bool>("shown");
    const QString newRound = QStringLiteral("New tournament round - %1");
    const QString assigned = QStringLiteral("You have been assigned to tournament table %1. Show now?");
    QTest::addRow("new round, show now") << 0 << true << newRound << assigned << true;
    QTest::addRow("new round, not now") << 0 << false << newRound << assigned << false;
    QTest::addRow("continued round") << 1 << true << QStringLiteral("Continuing tournament round - %1")
                                     << QStringLiteral("You are assigned to tournament table %1. Show now?") << true;
    QTest::addRow("rejoin asked for") << 2 << true << QString() << QString() << true;
    QTest::addRow("already shown") << 3 << true << QString() << QString() << true;
}

void TestMainWindowTournaments::tournamentRoundQuestions()
{
    QFETCH(int, how);
    QFETCH(bool, yes);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    WindowSession s;
    QVERIFY(s.started);
    // A table of a tournament in play; its seats are the bots', so the join is answered here.
    std::optional<fakeserver::DemoTable> table;
    for (const fakeserver::DemoTable& t : s.tournaments().tables()) {
        const DemoTournament* owner = s.tournaments().find(s.tournaments().tournamentOfTable(t.id));
        if (owner && owner->status == status::Playing) {
            table = t;
            break;
        }
    }
    QVERIFY(table);
    const qint32 tableId = table->id;
    const qint32 tournamentId = s.tournaments().tournamentOfTable(tableId);
    DemoServer& demo = s.demo;
    demo.server().setResponder([&demo, how, tableId](const message_t& m) -> std::vector<message_t> {
        if (m.front() == styx::join_packet::class_id && styx::decode<styx::join_packet>(m).tableId == tableId)
            return { styx::encode(styx::join_response_packet { tableId, 0, 0, 0 }) };
        if (how == 2 && m.front() == styx::watch_packet::class_id)
            return { styx::encode(styx::watch_response_packet { tableId, 3 }) };
        return demo.answer(m);
    });
    QVERIFY(s.logIn());
    TableSelector* selector = s.window->form().tableSelector;
    QTRY_VERIFY(s.openBoxes().isEmpty());
    QSignalSpy joined(s.window->gameController(), &GameController::tournamentTableJoined);
    if (how >= 2) {
        // The table in the lobby first, as the tournament's detail dialog brings it.
        TableModel* tables = s.window->lobbyController()->tableModel();
        tables->subscribe(GameController::tournamentLobbyPath(tournamentId));
        QTRY_VERIFY(tables->hasTable(tableId));
        s.window->tablePages().watchTable(tableId);
    }
    if (how == 2) {
        QTRY_COMPARE(s.openBoxes().size(), 1);
        QCOMPARE(s.openBoxes().first()->windowTitle(), QStringLiteral("Rejoin Table"));
        s.openBoxes().first()->buttonBox()->button(QDialogButtonBox::Yes)->click();
    } else if (how == 3) {
        QTRY_COMPARE(selector->currentTable(), tableId);
        demo.server().push(styx::encode(styx::tournament_seated_packet { tournamentId, tableId, 0 }));
    } else if (how == 0) {
        demo.server().push(styx::encode(styx::tournament_seated_packet { tournamentId, tableId, 0 }));
    } else {
        demo.server().push(
            styx::encode(styx::notify_seated_packet { tableId, 0, tournamentId, fakeserver::snapshotOf(*table) }));
    }
    QTRY_COMPARE(demo.server().sent<styx::join_packet>().size(), std::size_t(1));
    // The seat's reason: 0 a new round, 1 a continued one, 2 a rejoin.
    QTRY_COMPARE(joined.count(), 1);
    QCOMPARE(joined.first(), QVariantList({ tournamentId, tableId, how == 3 ? 0 : how }));
    if (title.isEmpty()) {
        QTRY_COMPARE(selector->currentTable(), tableId);
        QTest::qWait(200);
        QVERIFY(s.openBoxes().isEmpty());
        QCOMPARE(selector->currentTable(), tableId);
        return;
    }
    QTRY_COMPARE(s.openBoxes().size(), 1);
    ModelessMsgBox::MsgBox* box = s.openBoxes().first();
    QCOMPARE(box->windowTitle(), title.arg(s.model().findTournament(tournamentId)->name));
    QCOMPARE(box->textLabel()->text(), text.arg(tableId));
    QVERIFY(box->buttonBox()->button(QDialogButtonBox::No));
    // Not before the answer.
    QCOMPARE(selector->currentTable(), -1);
    box->buttonBox()->button(yes ? QDialogButtonBox::Yes : QDialogButtonBox::No)->click();
    if (shown) {
        QTRY_COMPARE(selector->currentTable(), tableId);
        QCOMPARE(
            s.window->form().loggedInStack->currentWidget(), s.window->gameController()->existingTableView(tableId));
    } else {
        QTest::qWait(200);
        QCOMPARE(selector->currentTable(), -1);
        // The table stays open behind its button.
        QVERIFY(s.window->gameController()->hasTable(tableId));
        QVERIFY(selector->hasTable(tableId));
    }
}

void TestMainWindowTournaments::registeredPlayerIsSeated_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addRow("one round") << 1;
    QTest::addRow("two rounds") << 2;
}

// A freeroll the player registered for seats him with three bots when it starts; each round
// ends with its results on the table, the last with the tournament done and its rankings.
void TestMainWindowTournaments::registeredPlayerIsSeated()
{
    QFETCH(int, rounds);
    // Dressed as the client dresses it, for the pictures.
    const mjtest::ClientLook look(QSize(1280, 800));
    QSettings().setValue("game/animations", false);
    WindowSession s(quickPlay());
    QVERIFY(s.started);
    const DemoTournament sprint = shortTournament(s.tournaments(), rounds, 0, 0);
    s.tournaments().add(sprint);
    QVERIFY(s.logIn());
    const qint32 id = sprint.id;
    QVERIFY(registerThroughDialog(s, id));
    const qint32 ownId = s.demo.lastPlayerId();
    TableSelector* selector = s.window->form().tableSelector;
    QSignalSpy roundEnds(&s.window->connectionManager(), &ConnectionManager::endOfTournamentRound);
    std::map<qint32, qint64> points; // half points by player, over the rounds played

    for (int round = 0; round < rounds; ++round) {
        // The clock reaches the round: the tournament plays and the player is asked to his table.
        s.nowMs = sprint.roundStart(round) * 1000;
        s.tournaments().followClock();
        QTRY_COMPARE(s.model().findTournament(id)->status, TournamentInfo::Playing);
        QTRY_COMPARE(s.openBoxes().size(), 1);
        ModelessMsgBox::MsgBox* box = s.openBoxes().first();
        QCOMPARE(box->windowTitle(), QStringLiteral("New tournament round - Evening Sprint"));
        box->buttonBox()->button(QDialogButtonBox::Yes)->click();
        QTRY_VERIFY(selector->currentTable() > 0);
        const qint32 tableId = selector->currentTable();
        QCOMPARE(tableId, s.tournaments().clientTable(id));
        auto* table = qobject_cast<GameWindow*>(s.window->gameController()->existingTableView(tableId));
        QVERIFY(table);
        GameModel* model = table->model();
        QVERIFY(model);
        QTRY_VERIFY(model->isOwnPlayerSeated());
        QCOMPARE(model->tableInfo().tournamentId, id);
        QTRY_VERIFY_WITH_TIMEOUT(model->isHandInPlay(), 10000);
        QCOMPARE(int(s.demo.table(tableId)->botIds().size()), 3);
        if (round == 0) {
            s.window->setWindowState(Qt::WindowNoState);
            s.window->resize(1280, 860);
            s.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
            QTest::qWait(300);
            QVERIFY(!mjtest::grab(s.window.get(), QStringLiteral("tourn-seated-%1").arg(rounds)).isEmpty());
        }

        // The round's results: every seat, the player among them, on the table's board.
        QTRY_COMPARE_WITH_TIMEOUT(roundEnds.count(), round + 1, 60000);
        const QVariantList end = roundEnds.at(round);
        QCOMPARE(end.at(0).toInt(), id);
        QCOMPARE(end.at(1).toInt(), tableId);
        const bool last = round + 1 == rounds;
        QCOMPARE(end.at(2).toBool(), last);
        const auto scores = end.at(3).value<TournamentRoundScores>();
        QCOMPARE(int(scores.size()), 4);
        QVERIFY(std::any_of(scores.begin(), scores.end(), [&](const auto& e) { return e.playerId == ownId; }));
        for (const TournamentRoundScore& e : scores)
            points[e.playerId] += e.result;
        RoundScoreBoard* board = table->roundScoreBoard();
        QTRY_VERIFY(board->isVisible());
        QVERIFY(board->isTournamentBoard());
        QCOMPARE(int(board->rows().size()), 4);
        QVERIFY(board->row(ownId));
        QCOMPARE(model->gameState(), int(GameModel::TournamentRoundEnded));
        if (last) {
            QTRY_COMPARE(s.model().findTournament(id)->status, TournamentInfo::Done);
            // The final rankings reach the board: the player's points are his results, his
            // table-mates' what the standings give them, with the rounds they played elsewhere.
            std::map<qint32, qint64> standing;
            for (const styx::ranking_entry& e : s.tournaments().rankingsOf(*s.tournaments().find(id)))
                standing[e.playerId] = e.tablePoints;
            QCOMPARE(standing[ownId], points[ownId]);
            for (const TournamentRoundScore& e : scores) {
                QVERIFY(standing[e.playerId] >= points[e.playerId]);
                QTRY_COMPARE(board->row(e.playerId)->tournamentPoints(), standing[e.playerId]);
            }
            QVERIFY(!mjtest::grab(s.window.get(), QStringLiteral("tourn-final-%1").arg(rounds)).isEmpty());
        }
        // Closing the board closes the table and shows the tournament.
        auto* close = board->findChild<QPushButton*>(QStringLiteral("closeButton"));
        QVERIFY(close);
        QVERIFY(mjtest::click(close));
        QTRY_VERIFY(!s.window->gameController()->hasTable(tableId));
        QTRY_VERIFY(s.lobbyWidget()->findChild<TournamentDetailDialog*>(QStringLiteral("detailmtt%1").arg(id)));
    }
    QCOMPARE(roundEnds.count(), rounds);

    // The final standings: every registered player once, the player's table-mates of every
    // round among them.
    auto* dialog = s.lobbyWidget()->findChild<TournamentDetailDialog*>(QStringLiteral("detailmtt%1").arg(id));
    const auto* players = dialog->findChild<QTreeView*>(QStringLiteral("playerList"));
    QVERIFY(players);
    const int registered = s.model().findTournament(id)->registered;
    QTRY_COMPARE(players->model()->rowCount(), registered);
    std::set<QString> names;
    std::set<qint32> ids;
    for (int row = 0; row < registered; ++row) {
        names.insert(players->model()->index(row, 1).data().toString());
        ids.insert(players->model()->index(row, 0).data(Qt::UserRole).toInt());
    }
    QCOMPARE(int(names.size()), registered);
    for (const auto& [playerId, won] : points)
        QVERIFY2(ids.count(playerId), qPrintable(QString::number(playerId)));
    QVERIFY(!mjtest::grab(dialog).isEmpty());
}

// The account the window shows follows the server's: a paid registration takes its buy-in and
// fee; a money table holds the reserve the lobby shows while the game runs and settles it when
// the game ends: the fee kept, the stake lost (with the feeding penalty when the player fed the
// winning tile) or the pot won.
void TestMainWindowTournaments::balanceFollowsRegistrationAndPaidGame()
{
    QSettings().setValue("game/windowFullscreen", false);
    QSettings().setValue("game/windowSize", QSize(1280, 800));
    QSettings().setValue("game/animations", false);
    WindowSession s(quickPlay());
    QVERIFY(s.started);
    const DemoTournament sprint = shortTournament(s.tournaments(), 1, 500, 50);
    s.tournaments().add(sprint);
    QVERIFY(s.logIn());
    QLabel* shown = s.window->form().topBarAccountBalanceLabel;
    const qint64 start = s.window->accountBalance();
    QCOMPARE(start, s.demo.lobby().balance());
    QCOMPARE(shown->text(), balanceText(start, 0));

    QVERIFY(registerThroughDialog(s, sprint.id));
    const qint64 registered = start - sprint.cost();
    QTRY_COMPARE(s.window->accountBalance(), registered);
    QCOMPARE(shown->text(), balanceText(registered, 0));

    // "Classic low stakes": one hand a game, a stake of $1, a fee of $0.10 and $1 held for a
    // feeding penalty.
    constexpr qint32 tableId = 2001;
    TableModel* tables = s.window->lobbyController()->tableModel();
    QTRY_VERIFY(tables->hasTable(tableId));
    const ValueColumnType terms = tables->tableInfo(tableId).value;
    const qint64 stake = terms.stake;
    const qint64 held = terms.maxLoss();
    QCOMPARE(stake, 100);
    QCOMPARE(held, 210);
    s.window->tablePages().joinTable(tableId);
    QTRY_COMPARE(s.window->form().tableSelector->currentTable(), tableId);
    QTRY_COMPARE(shown->text(), balanceText(registered - held, held));
    QCOMPARE(s.window->accountBalance(), registered - held);

    auto* table = qobject_cast<GameWindow*>(s.window->gameController()->existingTableView(tableId));
    QVERIFY(table);
    auto* play = table->seatedWindow()->findChild<QPushButton*>(QStringLiteral("playButton"));
    QVERIFY(play);
    QTRY_VERIFY(play->isVisible());
    QVERIFY(mjtest::click(play));
    QTRY_VERIFY_WITH_TIMEOUT(table->model()->isHandInPlay(), 20000);
    // Settled once the game is over: nothing held any more, the fee kept, and the stake lost
    // (with the penalty for feeding the win) or the pot won.
    QTRY_VERIFY_WITH_TIMEOUT(!shown->text().contains(QStringLiteral("reserved")), 90000);
    const qint64 settled = s.window->accountBalance();
    const qint64 lost = registered - terms.fee - stake;
    QVERIFY2(settled == lost || settled == lost - terms.feedingPenalty() || settled == lost + terms.pot(),
        qPrintable(QString::number(settled - registered)));
    QCOMPARE(settled, s.demo.lobby().balance());
    QCOMPARE(shown->text(), balanceText(settled, 0));
}

MJ_TEST_MAIN(TestMainWindowTournaments)
#include "tst_main_window_tournaments.moc"
