// The tournament windows against the demo server, wired as the main window wires them: a
// registration from the preview through the registration dialog to Unregister in the preview
// and the upcoming box, and a running tournament's detail dialog with its standings and its
// own tables, kept alive by a pending watch until the server confirms it.

#include "lobby/LobbyController.h"
#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"
#include "support/DemoServerSession.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "tournaments/ComingTournamentsWidget.h"
#include "tournaments/JoinDialog.h"
#include "tournaments/TournamentDetailDialog.h"
#include "tournaments/TournamentPreview.h"
#include "tournaments/TournamentRankingModel.h"
#include "tournaments/TournamentsController.h"
#include "tournaments/TournamentsHost.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "ui/UPushButton.h"

#include "UiFixtures.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// The main window as far as these flows reach it: watches go to the server and their
// answers come back as tableWatched, unless the test holds them.
class FlowHost : public TournamentsHost {
public:
    // The lobby child is named "lobbyWidget" and is the parent under which the tests look up the
    // join and detail dialogs by object name.
    explicit FlowHost(ConnectionManager& cm)
        : m_cm(cm)
    {
        window.resize(1280, 800);
        lobby = new QWidget(&window);
        lobby->setObjectName(QStringLiteral("lobbyWidget"));
        lobby->resize(1280, 800);
        // Each watchSuccessful from the connection becomes tableWatched at once, or it is queued
        // in held while holdAnswers is set. The second test uses that queue to keep a watch
        // unanswered until it emits tableWatched itself.
        QObject::connect(&cm, &ConnectionManager::watchSuccessful, this, [this](qint32 tableId) {
            if (!holdAnswers)
                emit tableWatched(tableId);
            else
                held << tableId;
        });
    }

    QWidget* lobbyWidget() const override { return lobby; }
    // The window member is const here because the method is const, so the cast is needed to hand
    // it out as a parent.
    QWidget* messageBoxParent() const override { return const_cast<QWidget*>(&window); }
    // A fixed balance, whatever the demo server holds for the logged-in user.
    qint64 balance() const override { return 1000000; }
    void onDeposit() override { }
    void offerCompleteRegistration(int) override { }
    // Each requested id is recorded before it goes to the connection, so a test can check the
    // request without waiting on the server.
    void watchTable(qint32 tableId) override
    {
        watched << tableId;
        m_cm.watch_table(tableId);
    }
    void onUserMenuRequested(const QString&, const QPoint&) override { }
    void openUrl(const QString&) override { }

    QWidget window;
    QWidget* lobby = nullptr;
    bool holdAnswers = false;
    QList<qint32> watched;
    QList<qint32> held;

private:
    ConnectionManager& m_cm;
};

// isVisibleTo judges visibility relative to the given widget, so the result does not depend on the
// top-level window being mapped yet. A missing child gives false.
bool shown(const QWidget& widget, const char* name)
{
    const auto* child = widget.findChild<QWidget*>(QLatin1String(name));
    return child && child->isVisibleTo(&widget);
}

// Members are built in declaration order and the order matters: host takes cm, controller takes cm
// and host, and tables binds to the model that lobbyController owns.
struct Flow {
    mjtest::DemoServerSession session;
    ConnectionManager cm { false };
    FlowHost host { cm };
    TournamentsController controller { &cm, &host, nullptr, mjtest::fakePages() };
    // The lobby controller feeds the shared table model from the connection.
    LobbyController lobbyController { &cm };
    TableModel& tables = *lobbyController.tableModel();
    TournamentPreview preview;
    ComingTournamentsWidget coming;

    Flow()
    {
        // The preview and the upcoming box share the controller's lobby model, so one registration
        // flag update reaches both.
        controller.setTableModel(&tables);
        preview.setModel(controller.lobbyModel());
        preview.setController(&controller);
        coming.setModel(controller.lobbyModel());
        coming.setController(&controller);
        // Unregister requests from either widget go straight to the connection, as in the main
        // window.
        QObject::connect(
            &preview, &TournamentPreview::unregisterTournament, &cm, &ConnectionManager::unregister_tournament_request);
        QObject::connect(&coming, &ComingTournamentsWidget::unregisterTournament, &cm,
            &ConnectionManager::unregister_tournament_request);
        host.window.show();
        preview.show();
        coming.show();
    }

    // Returns an empty string on success and a failure text otherwise, so that QCOMPARE against
    // QString() prints the reason. It waits up to 5000 ms until the lobby model lists as many ids
    // as the demo server holds, and reports, for example, "3 of 5 tournaments" on timeout.
    QString start()
    {
        const QString failure = session.logIn(cm);
        if (!failure.isEmpty())
            return failure;
        cm.tournaments_lobby_subscribe();
        const int expected = int(session.server.tournaments().tournaments().size());
        if (!QTest::qWaitFor([&] { return controller.lobbyModel()->tournamentIds().size() == expected; }, 5000))
            return QStringLiteral("%1 of %2 tournaments")
                .arg(controller.lobbyModel()->tournamentIds().size())
                .arg(expected);
        return QString();
    }

    // The first demo tournament in the status that the given test accepts.
    const fakeserver::DemoTournament* find(const std::function<bool(const fakeserver::DemoTournament&)>& wanted)
    {
        // Returns the first match in the server's order, as a pointer into the server's own list
        // that stays valid while the session lives. It returns nullptr when nothing matches.
        for (const fakeserver::DemoTournament& t : session.server.tournaments().tournaments()) {
            if (wanted(t))
                return &t;
        }
        return nullptr;
    }
};

}

class TestTournamentFlows : public QObject {
    Q_OBJECT

private slots:
    void registerFromThePreview();
    void detailDialogOfARunningTournament();
};

void TestTournamentFlows::registerFromThePreview()
{
    Flow f;
    QCOMPARE(f.start(), QString());
    // Taken as a copy before registering, so the lambda tests against the state before the flow
    // starts.
    const std::set<std::int32_t> mine = f.session.server.tournaments().clientTournaments();
    // Status 0, a free seat and no existing registration make a tournament the join button can act
    // on.
    const fakeserver::DemoTournament* open = f.find([&mine](const fakeserver::DemoTournament& t) {
        return t.status == 0 && t.registered < t.maxPlayers && !mine.count(t.id);
    });
    QVERIFY(open);
    const qint32 id = open->id;

    f.preview.onPreviewTournament(id);
    QVERIFY(shown(f.preview, "joinButton"));
    QVERIFY(mjtest::click(f.preview.findChild<UPushButton*>(QStringLiteral("joinButton"))));
    // QPointer turns the dialog's deletion after accepting into a null check.
    QPointer<JoinDialog> dialog = f.host.lobby->findChild<JoinDialog*>(QStringLiteral("joinmtt%1").arg(id));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(mjtest::click(dialog->findChild<UPushButton*>(QStringLiteral("acceptButton"))));
    QTRY_VERIFY(dialog.isNull());

    // The server's success sets the flag: Unregister in the preview and, when listed, the box.
    QTRY_VERIFY_WITH_TIMEOUT(shown(f.preview, "leaveButton"), 5000);
    QVERIFY(!shown(f.preview, "joinButton"));
    // The flag in the widgets is checked against the server's own record of the registration.
    QVERIFY(f.session.server.tournaments().clientTournaments().count(id));
    // The demo's first open tournament closes its registration first of all.
    QVERIFY(f.coming.shownIds().contains(id));
    // Several upcoming-box buttons share this object name. The one kept is the visible button
    // carrying this tournament's id.
    QPointer<UPushButton> boxButton;
    for (auto* button : f.coming.findChildren<UPushButton*>(QStringLiteral("joinLeaveButton"))) {
        if (button->id() == id && button->isVisibleTo(&f.coming))
            boxButton = button;
    }
    QVERIFY(boxButton);
    QCOMPARE(boxButton->text(), QStringLiteral("Unregister"));

    // And back.
    QVERIFY(mjtest::click(f.preview.findChild<UPushButton*>(QStringLiteral("leaveButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(shown(f.preview, "joinButton"), 5000);
    QVERIFY(!f.session.server.tournaments().clientTournaments().count(id));
    // No extra wait is needed here: the join button reappearing already implies that the server
    // answered.
    QCOMPARE(boxButton->text(), QStringLiteral("Register"));
}

void TestTournamentFlows::detailDialogOfARunningTournament()
{
    Flow f;
    QCOMPARE(f.start(), QString());
    const fakeserver::DemoTournament* playing
        = f.find([](const fakeserver::DemoTournament& t) { return t.status == 3; });
    QVERIFY(playing);
    const qint32 id = playing->id;

    // The controller parents the dialog under the lobby widget with the object name "detailmtt"
    // followed by the id.
    f.controller.createTournamentDetailDialog(id);
    QPointer<TournamentDetailDialog> dialog
        = f.host.lobby->findChild<TournamentDetailDialog*>(QStringLiteral("detailmtt%1").arg(id));
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->rankingModel()->rowCount() > 0, 5000);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("playersHeader"))->text(), QStringLiteral("Standings"));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->listedTables().isEmpty(), 5000);
    // With id 7, "101/mtt/7" and "101/mtt/7/2" pass, while "101/mtt/70" fails. The slash check
    // stops another tournament's id prefix from matching.
    const QString own = QStringLiteral("101/mtt/%1").arg(id);
    for (qint32 table : dialog->listedTables()) {
        const QString path = f.tables.tableInfo(table).address;
        QVERIFY2(path == own || path.startsWith(own + QLatin1Char('/')), qPrintable(path));
    }

    // A watch the server has not answered yet keeps the closed dialog, hidden.
    f.host.holdAnswers = true;
    const qint32 table = dialog->listedTables().first();
    UPushButton* watch = nullptr;
    for (auto* button : dialog->findChildren<UPushButton*>(QStringLiteral("watchButton"))) {
        if (button->id() == table)
            watch = button;
    }
    QVERIFY(watch);
    QVERIFY(mjtest::click(watch));
    // The watch reached the host exactly once, for the clicked table.
    QCOMPARE(f.host.watched, QList<qint32> { table });
    dialog->close();
    // The pending watch keeps the dialog alive after close.
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    // The server has answered by now, and the answer sits in held undelivered.
    QTRY_COMPARE_WITH_TIMEOUT(f.host.held, QList<qint32> { table }, 5000);
    // Delivering the held answer by hand is what releases the closed dialog.
    emit f.host.tableWatched(table);
    QTRY_VERIFY(dialog.isNull());
}

MJ_TEST_MAIN(TestTournamentFlows)
#include "tst_tournament_flows.moc"
