// The controller, its dialogs and the store against the demo server's tournaments over a
// real connection: registration and back, every refusal, the extended answer, a removal
// while the registration dialog is open, and an aborted tournament.

#include "UiFixtures.h"
#include "fakeserver/DemoLobby.h"
#include "fakeserver/DemoTournaments.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/LobbyPackets.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "tournaments/JoinDialog.h"
#include "tournaments/TournamentsController.h"
#include "tournaments/TournamentsHost.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "ui/ModelessMsgBox.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using fakeserver::DemoTournament;
using fakeserver::DemoTournaments;
using ModelessMsgBox::MsgBox;

namespace {

// Implements the host interface around a fixed window and lobby widget. It records deposit,
// complete-registration and watch requests as text in calls and reports a fixed large balance, so
// a balance check does not block the paid tournaments the tests pick.
class Host : public TournamentsHost {
public:
    // lobby is a child of window, so Qt deletes it with the window. Join dialogs are looked up
    // under lobby, and message boxes anywhere under window.
    Host()
    {
        lobby = new QWidget(&window);
        lobby->setObjectName(QStringLiteral("lobbyWidget"));
        window.resize(900, 700);
        lobby->resize(900, 700);
    }
    QWidget* lobbyWidget() const override { return lobby; }
    // The const_cast is needed because the method is const but hands out a non-const pointer to
    // the member window.
    QWidget* messageBoxParent() const override { return const_cast<QWidget*>(&window); }
    qint64 balance() const override { return 10'000'000; }
    void onDeposit() override { calls << QStringLiteral("deposit"); }
    void offerCompleteRegistration(int form) override { calls << QStringLiteral("complete registration %1").arg(form); }
    void watchTable(qint32 tableId) override { calls << QStringLiteral("watch %1").arg(tableId); }
    void onUserMenuRequested(const QString&, const QPoint&) override { }
    void openUrl(const QString&) override { }

    QWidget window;
    QWidget* lobby = nullptr;
    // The refusals test compares this list with each data row's calls column, so the text formats
    // here must match strings such as "complete registration 2".
    QStringList calls;
};

// Members are built in declaration order, so server, demo, cm and host exist before controller
// receives pointers to cm and host. On destruction, controller goes first.
struct Session {
    // A fixed clock given to the demo lobby through setClock, so time-based answers are the same
    // on every run.
    qint64 nowMs = 1709294400000; // 2024-03-01 12:00 UTC
    fakeserver::ScriptedServer server;
    fakeserver::DemoLobby demo;
    ConnectionManager cm { false };
    Host host;
    TournamentsController controller { &cm, &host, nullptr, mjtest::fakePages() };

    // The responder first answers the connection handshake and hands every other message to the
    // demo lobby. The demo's pushes go out through the server to the client. The client is set up
    // under the same user name that start() logs in with.
    Session()
    {
        demo.setClock([this] { return nowMs; });
        tournaments().makeDemo();
        tournaments().setClient(1000, "demo");
        server.setResponder([this](const message_t& m) {
            if (auto handshake = mjtest::answerHandshake(m))
                return *handshake;
            return demo.answer(m);
        });
        demo.setPush([this](const message_t& frame) { server.push(frame); });
    }

    DemoTournaments& tournaments() { return demo.tournaments(); }
    TournamentsLobbyModel& model() { return *controller.lobbyModel(); }

    // Logs in and subscribes; returns once every tournament is in the store.
    QString start()
    {
        // Each step returns a text naming the step that stalled, and an empty string on success,
        // so callers can QCOMPARE the result with QString().
        if (!server.start())
            return QStringLiteral("server did not start");
        // The spies are created before connecting so that a signal emitted early is not missed.
        QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
        QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
        cm.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        if (!versions.wait(5000))
            return QStringLiteral("no version check");
        cm.login(QStringLiteral("demo"), QStringLiteral("secret"));
        // The count is checked first because the login signal may already have arrived during the
        // version wait; wait() only catches later emissions.
        if (!logins.count() && !logins.wait(5000))
            return QStringLiteral("no login");
        cm.tournaments_lobby_subscribe();
        // Waiting until the model holds as many rows as the demo store means every initial
        // snapshot has arrived before a test begins.
        const int expected = int(tournaments().tournaments().size());
        if (!QTest::qWaitFor([&] { return model().rowCount() == expected; }, 5000))
            return QStringLiteral("%1 of %2 tournaments").arg(model().rowCount()).arg(expected);
        return QString();
    }

    // An open, paid tournament with room that the player is not in.
    qint32 openTournament()
    {
        // Takes the first match in the demo store's order. The result is -1 when none qualifies,
        // which the tests reject with id > 0.
        for (const DemoTournament& t : tournaments().tournaments()) {
            if (t.status == fakeserver::tournament::Open && t.registered < t.capacity && t.cost() > 0
                && !tournaments().clientTournaments().count(t.id))
                return t.id;
        }
        return -1;
    }

    // Finds the dialog by the object name "joinmtt" plus the id, and returns null once it is
    // closed or was never opened.
    JoinDialog* joinDialog(qint32 id) const
    {
        return host.lobby->findChild<JoinDialog*>(QStringLiteral("joinmtt%1").arg(id));
    }

    QList<MsgBox*> boxes() const { return host.window.findChildren<MsgBox*>(); }
};

}

class TestTournamentsEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void registerAndUnregister();
    void refusals_data();
    void refusals();
    void removedWhileRegistrationDialogOpen();
    void abortedWhileRegistered();
};

// Covers the full path: accepting the dialog registers on the demo server and sets the model's
// flag with no message box. A later change to the registered count must leave the flag set, and
// unregistering clears it in both the model and the demo store.
void TestTournamentsEndToEnd::registerAndUnregister()
{
    Session s;
    QCOMPARE(s.start(), QString());
    const qint32 id = s.openTournament();
    QVERIFY(id > 0);
    QVERIFY(!s.model().findTournament(id)->flag);

    s.controller.createJoinTournamentDialog(id);
    JoinDialog* dialog = s.joinDialog(id);
    QVERIFY(dialog);
    QCOMPARE(dialog->joinType(), 0);
    dialog->onAcceptClicked();
    // The answer arrives asynchronously, so QTRY_VERIFY polls until the flag is set.
    QTRY_VERIFY(s.model().findTournament(id)->flag);
    QVERIFY(s.tournaments().clientTournaments().count(id));
    QVERIFY(s.boxes().isEmpty());

    // Later snapshots and updates keep the flag.
    QVERIFY(s.tournaments().setRegistered(id, s.tournaments().find(id)->registered + 1));
    QTRY_COMPARE(s.model().findTournament(id)->registered, s.tournaments().find(id)->registered);
    QVERIFY(s.model().findTournament(id)->flag);

    s.controller.onTournamentUnregister(id);
    QTRY_VERIFY(!s.model().findTournament(id)->flag);
    QVERIFY(!s.tournaments().clientTournaments().count(id));
}

// Each row sets the demo's register answer, and for the extended answer a number of requirement
// entries. It gives the expected box text, with %1 standing for the tournament name, and the
// expected host calls. Access denied shows no box but asks the host to complete registration form
// 2. Already registered shows nothing at all.
void TestTournamentsEndToEnd::refusals_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("requirements"); // for the extended answer; -1 none asked
    QTest::addColumn<QString>("box"); // %1 the tournament's name; empty for no box
    QTest::addColumn<QStringList>("calls");
    using namespace fakeserver;
    QTest::addRow("failed") << int(RegisterFailed) << -1 << QStringLiteral("Registration for '%1' failed")
                            << QStringList();
    QTest::addRow("denied, nothing listed")
        << int(RegisterDenied) << 0 << QStringLiteral("Registration for '%1' failed") << QStringList();
    QTest::addRow("denied, one deposit")
        << int(RegisterDenied) << 1
        << QStringLiteral("You have to make at least one real money deposit before playing '%1'.\n"
                          "Do you want to make a deposit now?")
        << QStringList();
    // Both requirement entries are zero bytes, so the list shows the same item twice.
    QTest::addRow("denied, two deposits")
        << int(RegisterDenied) << 2
        << QStringLiteral("To play '%1' you have to<ul style=\"margin-top: 5px;\"><li>deposit money</li>"
                          "<li>deposit money</li></ul>")
        << QStringList();
    QTest::addRow("no funds") << int(RegisterNoFunds) << -1
                              << QStringLiteral("You don't have enough money on your account to join the "
                                                "tournament.\nDo you want to make a deposit now?")
                              << QStringList();
    QTest::addRow("full") << int(RegisterFull) << -1 << QStringLiteral("Tournament '%1' is full") << QStringList();
    QTest::addRow("access denied") << int(RegisterAccessDenied) << -1 << QString()
                                   << QStringList({ "complete registration 2" });
    QTest::addRow("already registered") << int(RegisterAlready) << -1 << QString() << QStringList();
    QTest::addRow("running") << int(RegisterRunning) << -1 << QStringLiteral("Tournament '%1' has already started")
                             << QStringList();
}

// The demo is armed with one refusal before registering. The failed signal must come in every row,
// and the extended answer only when requirements were set. Afterwards the test checks the single
// message box text, the host calls, and that the row stays unregistered.
void TestTournamentsEndToEnd::refusals()
{
    QFETCH(int, answer);
    QFETCH(int, requirements);
    QFETCH(QString, box);
    QFETCH(QStringList, calls);
    Session s;
    QCOMPARE(s.start(), QString());
    const qint32 id = s.openTournament();
    QVERIFY(id > 0);
    // The answer is kept as int in the data column and narrowed here to the byte the demo store
    // takes.
    QVERIFY(s.tournaments().setRegisterAnswer(id, std::uint8_t(answer)));
    if (requirements >= 0)
        QVERIFY(s.tournaments().setRequirements(id, std::vector<std::uint8_t>(std::size_t(requirements), 0)));

    QSignalSpy failed(&s.cm, &ConnectionManager::tournamentRegisterFailed);
    QSignalSpy extended(&s.cm, &ConnectionManager::tournamentExtendedRegisterResponse);
    s.controller.onTournamentRegister(id);
    QVERIFY(failed.wait(5000));
    if (requirements >= 0)
        QVERIFY(extended.count() || extended.wait(5000));
    else
        QTest::qWait(100); // nothing more comes
    QCOMPARE(extended.count(), requirements >= 0 ? 1 : 0);

    const QList<MsgBox*> boxes = s.boxes();
    QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(boxes.first()->textLabel()->text(), box.arg(s.model().findTournament(id)->name));
    QCOMPARE(s.host.calls, calls);
    QVERIFY(!s.model().findTournament(id)->flag);
}

// Removing the tournament in the demo store pushes the removal to the client. The open dialog must
// then be deleted and the row dropped, and no register packet may have reached the server. A later
// request to open the dialog must find no tournament and open nothing.
void TestTournamentsEndToEnd::removedWhileRegistrationDialogOpen()
{
    Session s;
    QCOMPARE(s.start(), QString());
    const qint32 id = s.openTournament();
    QVERIFY(id > 0);
    s.controller.createJoinTournamentDialog(id);
    // QPointer becomes null when the dialog is deleted, whereas a raw pointer would be left
    // dangling.
    QPointer<JoinDialog> dialog = s.joinDialog(id);
    QVERIFY(dialog);
    QVERIFY(s.tournaments().remove(id));
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(!s.model().hasTournament(id));
    // Gives a late register packet time to reach the server before the sent list is checked.
    QTest::qWait(100);
    QVERIFY(s.server.sent<styx::tournament_register_packet>().empty());
    // A late request for it opens nothing.
    s.controller.createJoinTournamentDialog(id);
    QVERIFY(!s.joinDialog(id));
}

// The registration is set in the demo store before logging in, and the notice is sent before the
// snapshots. Then both tournaments are aborted, but only the registered one may emit
// playerTournamentAborted.
void TestTournamentsEndToEnd::abortedWhileRegistered()
{
    Session s;
    // openTournament reads only the demo store, which the Session constructor has already filled,
    // so it works before any connection.
    const qint32 registeredId = s.openTournament();
    QVERIFY(registeredId > 0);
    s.tournaments().setClientTournaments({ registeredId });
    s.tournaments().setNotice(DemoTournaments::Notice::BeforeSnapshots);
    QCOMPARE(s.start(), QString());
    QVERIFY(s.model().findTournament(registeredId)->flag);
    // registeredId is now in the client's tournaments, so openTournament skips it and returns a
    // different open tournament.
    const qint32 otherId = s.openTournament();
    QVERIFY(otherId > 0 && otherId != registeredId);

    QSignalSpy aborted(&s.controller, &TournamentsController::playerTournamentAborted);
    // The unregistered tournament is aborted first, so a wrong signal for it would arrive before
    // the right one and show up as the first entry.
    QVERIFY(s.tournaments().setStatus(otherId, fakeserver::tournament::Aborted));
    QVERIFY(s.tournaments().setStatus(registeredId, fakeserver::tournament::Aborted));
    QVERIFY(aborted.wait(5000));
    // Waits after the first signal so that any second emission would be counted.
    QTest::qWait(100);
    QCOMPARE(aborted.count(), 1);
    QCOMPARE(aborted.first().first().toInt(), registeredId);
}

MJ_TEST_MAIN(TestTournamentsEndToEnd)
#include "tst_tournaments_end_to_end.moc"
