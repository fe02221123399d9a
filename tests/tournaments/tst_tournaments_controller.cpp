/*
 * Checks TournamentsController as it runs between a ConnectionManager, which talks to a
 * ScriptedServer, and a FakeHost standing in for the main window. Tests emit the manager's
 * tournament signals directly to play server events. They then check the lobby model, the relayed
 * signals, the message boxes and host calls, and the requests the fake server received. Join and
 * detail dialogs are looked up by object name under the host's lobby widget. Message boxes are
 * looked up under the host window.
 */
#include "UiFixtures.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/LobbyPackets.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "tournaments/JoinDialog.h"
#include "tournaments/TournamentDetailDialog.h"
#include "tournaments/TournamentLobbyFilter.h"
#include "tournaments/TournamentsController.h"
#include "tournaments/TournamentsHost.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "tournaments/TournamentsLobbyWindow.h"
#include "ui/ModelessMsgBox.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using ModelessMsgBox::MsgBox;

namespace {

// The main window as the tournaments see it: a window with a "lobbyWidget" inside, a
// balance, and a log of what it was asked to do.
class FakeHost : public TournamentsHost {
public:
    // The lobby widget is a named child of the window at the same size. Dialogs the controller
    // opens are searched for beneath it.
    FakeHost()
    {
        window.resize(800, 600);
        lobby = new QWidget(&window);
        lobby->setObjectName(QStringLiteral("lobbyWidget"));
        lobby->resize(800, 600);
    }

    // Clearing withLobby makes this return null, which plays a host with nowhere to place a
    // dialog.
    QWidget* lobbyWidget() const override { return withLobby ? lobby : nullptr; }
    // The override is const but must hand out a mutable parent, hence the const_cast. Boxes
    // parented here are what Fixture::boxes() finds.
    QWidget* messageBoxParent() const override { return const_cast<QWidget*>(&window); }
    qint64 balance() const override { return accountBalance; }
    // Each host action is logged as text in the order it came, so tests can compare the whole
    // sequence.
    void onDeposit() override { calls << QStringLiteral("deposit"); }
    void offerCompleteRegistration(int form) override { calls << QStringLiteral("complete registration %1").arg(form); }
    void watchTable(qint32 tableId) override { calls << QStringLiteral("watch %1").arg(tableId); }
    void onUserMenuRequested(const QString& name, const QPoint&) override
    {
        calls << QStringLiteral("user menu %1").arg(name);
    }
    void openUrl(const QString& url) override { calls << QStringLiteral("open %1").arg(url); }

    QWidget window;
    QWidget* lobby = nullptr;
    bool withLobby = true;
    qint64 accountBalance = 0;
    QStringList calls;
};

// An open tournament whose cost adds to 1000 + 100 = 1100, with persistentId 500 + id. joinType
// and the refusal tests rely on these defaults.
TournamentInfo tournament(qint32 id, const QString& name = QStringLiteral("Spring Cup"))
{
    TournamentInfo info;
    info.id = id;
    info.persistentId = 500 + id;
    info.status = TournamentInfo::Open;
    info.name = name;
    info.start = QDateTime(QDate(2026, 12, 20), QTime(18, 0), Qt::UTC);
    info.registered = 2;
    info.maxPlayers = 16;
    info.cost = TournamentCost { 1000, 100 };
    return info;
}

// Members are built in declaration order. The server and the connection manager exist before the
// host and the controller, and the controller is given the manager and the host.
struct Fixture {
    fakeserver::ScriptedServer server;
    ConnectionManager cm { false };
    FakeHost host;
    TournamentsController controller { &cm, &host, nullptr, mjtest::fakePages() };

    Fixture()
    {
        // After the scripted login, the responder answers every request with nothing. Requests
        // still reach the server's records, and tests supply replies by emitting the manager's
        // signals themselves.
        mjtest::scriptLogin(server, 1);
        server.setResponder([](const message_t&) { return std::vector<message_t> {}; });
    }

    // Returns an empty string when the connection starts and logs in, which the tests compare
    // against QString().
    QString start() { return mjtest::startAndLogIn(cm, server); }

    // The tournament requests the server received, in order: "<kind> <id>".
    QStringList requests() const
    {
        QStringList out;
        for (const fakeserver::SentRecord& r : server.sentRecords().all()) {
            const auto* envelope = r.in<styx::mtt_envelope>();
            const qint32 id = envelope ? envelope->tournamentId : 0;
            if (const auto* p = r.get<styx::tournament_register_packet>())
                out << QStringLiteral("register %1").arg(p->tournamentId);
            else if (const auto* p = r.get<styx::tournament_unregister_packet>())
                out << QStringLiteral("unregister %1").arg(p->tournamentId);
            else if (r.get<styx::ranking_list_request>())
                out << QStringLiteral("ranking %1").arg(id);
            else if (r.get<styx::prize_configuration_request>())
                out << QStringLiteral("prize %1").arg(id);
            else if (r.get<styx::extended_register_request>())
                out << QStringLiteral("extended %1").arg(id);
        }
        return out;
    }

    // Waits until the server has seen `count` tournament requests, and a little longer so
    // that an extra one would show.
    QStringList requestsAfter(int count)
    {
        // Short of the count, the comparison after this shows what is missing.
        if (!QTest::qWaitFor([&] { return requests().size() >= count; }, 5000))
            return requests();
        // The extra 50 ms lets an unexpected further request arrive before the list is read. With
        // count 0 this wait is the whole check.
        QTest::qWait(50);
        return requests();
    }

    QList<MsgBox*> boxes() const { return host.window.findChildren<MsgBox*>(); }
};

QString boxText(MsgBox* box)
{
    return box->textLabel()->text();
}

}

Q_DECLARE_METATYPE(TournamentsController::RefusalAction)

class TestTournamentsController : public QObject {
    Q_OBJECT
private slots:
    void reasonTexts_data();
    void reasonTexts();
    void joinType_data();
    void joinType();
    void feedsModelThenRelaysThenAsksRankings();
    void refusals_data();
    void refusals();
    void depositQuestionAnswers_data();
    void depositQuestionAnswers();
    void extendedAnswer_data();
    void extendedAnswer();
    void unregisterFailure();
    void joinDialogOncePerTournament();
    void joinDialogClosedByRemoval();
    void detailDialogOncePerTournament();
    void abortedOnlyWhenRegistered_data();
    void abortedOnlyWhenRegistered();
    void discardClearsFlag();
    void lobbyWindowOnTheStore();
};

// Reasons 0 to 6 each have a text, while 7 and -1 give an empty text and fall back to WarnNamed,
// like reason 0.
void TestTournamentsController::reasonTexts_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TournamentsController::RefusalAction>("action");
    using A = TournamentsController::RefusalAction;
    QTest::addRow("0") << 0 << QStringLiteral("Failed") << A::WarnNamed;
    QTest::addRow("1") << 1 << QStringLiteral("Denied") << A::AskExtendedAnswer;
    QTest::addRow("2") << 2 << QStringLiteral("Insufficient Funds") << A::AskDeposit;
    QTest::addRow("3") << 3 << QStringLiteral("Tournament is full") << A::WarnNamed;
    QTest::addRow("4") << 4 << QStringLiteral("Access Denied") << A::OfferCompleteRegistration;
    QTest::addRow("5") << 5 << QStringLiteral("Already Registered") << A::Nothing;
    QTest::addRow("6") << 6 << QStringLiteral("Tournament is running") << A::WarnNamed;
    QTest::addRow("7") << 7 << QString() << A::WarnNamed;
    QTest::addRow("-1") << -1 << QString() << A::WarnNamed;
}

void TestTournamentsController::reasonTexts()
{
    QFETCH(int, reason);
    QFETCH(QString, text);
    QFETCH(TournamentsController::RefusalAction, action);
    QCOMPARE(TournamentsController::tmntRegisterFailedReasonText(reason), text);
    QCOMPARE(TournamentsController::refusalAction(reason), action);
}

// Type 1 means the balance is below bet plus fee. For example, 1099 against 1100 gives 1, while
// 1100 and 1101 give 0. A free tournament accepts a zero balance but not -1. For 2×10^9 + 2×10^9,
// the balance 3,999,999,999 is short but 4,000,000,000 is enough.
void TestTournamentsController::joinType_data()
{
    QTest::addColumn<int>("bet");
    QTest::addColumn<int>("fee");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<int>("type");
    QTest::addRow("one cent short") << 1000 << 100 << 1099LL << 1;
    QTest::addRow("exactly the cost") << 1000 << 100 << 1100LL << 0;
    QTest::addRow("one cent more") << 1000 << 100 << 1101LL << 0;
    QTest::addRow("free, no money") << 0 << 0 << 0LL << 0;
    QTest::addRow("free, negative balance") << 0 << 0 << -1LL << 1;
    // The sum passes 32 bits; wrapped it would read as negative and let the player in.
    QTest::addRow("cost beyond 32 bits") << 2'000'000'000 << 2'000'000'000 << 3'999'999'999LL << 1;
    QTest::addRow("balance beyond 32 bits") << 2'000'000'000 << 2'000'000'000 << 4'000'000'000LL << 0;
}

void TestTournamentsController::joinType()
{
    QFETCH(int, bet);
    QFETCH(int, fee);
    QFETCH(qint64, balance);
    QFETCH(int, type);
    TournamentInfo info = tournament(1);
    info.cost = TournamentCost { bet, fee };
    QCOMPARE(TournamentsController::joinType(info, balance), type);

    // The dialog opens in that form.
    Fixture f;
    f.host.accountBalance = balance;
    emit f.cm.tournaments().tournamentSnapshotReceived(info);
    f.controller.createJoinTournamentDialog(1);
    auto* dialog = f.host.lobby->findChild<JoinDialog*>(QStringLiteral("joinmtt1"));
    QVERIFY(dialog);
    QCOMPARE(dialog->joinType(), type);
}

void TestTournamentsController::feedsModelThenRelaysThenAsksRankings()
{
    Fixture f;
    QCOMPARE(f.start(), QString());
    QStringList seen;
    // The handler reads the controller's own tournamentInfo while the relay is running. Seeing
    // status 1 (Closed) shows the model was updated before the signal was relayed.
    connect(&f.controller, &TournamentsController::updateTournamentInfo, this,
        [&](qint32 id, const TournamentInfoUpdates&) {
            // The model has the change before the relay.
            seen << QStringLiteral("relay %1 status %2").arg(id).arg(int(f.controller.tournamentInfo(id)->status));
        });

    emit f.cm.tournaments().tournamentSnapshotReceived(tournament(7));
    QVERIFY(f.controller.lobbyModel()->hasTournament(7));
    emit f.cm.tournaments().tournamentUpdated(
        7, TournamentInfoUpdates { [](TournamentInfo& i) { i.status = TournamentInfo::Closed; } });
    QCOMPARE(seen, QStringList({ QStringLiteral("relay 7 status 1") }));
    // An update of a tournament the lobby does not hold is still relayed and asked about.
    emit f.cm.tournaments().tournamentUpdated(8, TournamentInfoUpdates {});
    QCOMPARE(seen.size(), 2);
    // The two events about 7 and the update for the unknown 8 lead to two ranking requests for 7
    // and one for 8. The requests come in event order.
    QCOMPARE(f.requestsAfter(3), QStringList({ "ranking 7", "ranking 7", "ranking 8" }));

    // The registered id arrives before its snapshot and is applied when the snapshot comes, so
    // tournament 9 enters already flagged. Register success sets the flag, unregister and leave
    // clear it, and removal drops the entry.
    emit f.cm.tournaments().notifyRegistered({ 9 });
    emit f.cm.tournaments().tournamentSnapshotReceived(tournament(9));
    QVERIFY(f.controller.tournamentInfo(9)->flag);
    emit f.cm.tournaments().tournamentRegisterSuccess(7);
    QVERIFY(f.controller.tournamentInfo(7)->flag);
    emit f.cm.tournaments().tournamentUnregisterSuccess(7);
    QVERIFY(!f.controller.tournamentInfo(7)->flag);
    emit f.cm.tournaments().tournamentLeaveSuccess(9);
    QVERIFY(!f.controller.tournamentInfo(9)->flag);
    emit f.cm.tournaments().tournamentRemoved(9);
    QVERIFY(!f.controller.tournamentInfo(9).has_value());
}

// Each reason runs with tournament 4 stored and unknown. Warnings that name the tournament (0, 3,
// 6, and 9, which has no text of its own) show nothing when the name is unknown. The deposit
// question appears in both cases. Reason 1 sends an extended-register request for 4, reason 4 asks
// the host for form 2, and reason 5 does nothing.
void TestTournamentsController::refusals_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<QStringList>("requests");
    const QString deposit = QStringLiteral("You don't have enough money on your account to join the tournament.\n"
                                           "Do you want to make a deposit now?");
    for (bool stored : { true, false }) {
        const char* s = stored ? "stored" : "unknown";
        const QString name = QStringLiteral("<b>Cup</b>");
        QTest::addRow("0 %s", s) << 0 << stored
                                 << (stored ? QStringLiteral("Registration for '%1' failed").arg(name) : QString())
                                 << QStringList() << QStringList();
        QTest::addRow("1 %s", s) << 1 << stored << QString() << QStringList() << QStringList({ "extended 4" });
        QTest::addRow("2 %s", s) << 2 << stored << deposit << QStringList() << QStringList();
        QTest::addRow("3 %s", s) << 3 << stored
                                 << (stored ? QStringLiteral("Tournament '%1' is full").arg(name) : QString())
                                 << QStringList() << QStringList();
        QTest::addRow("4 %s", s) << 4 << stored << QString() << QStringList({ "complete registration 2" })
                                 << QStringList();
        QTest::addRow("5 %s", s) << 5 << stored << QString() << QStringList() << QStringList();
        QTest::addRow("6 %s", s) << 6 << stored
                                 << (stored ? QStringLiteral("Tournament '%1' has already started").arg(name)
                                            : QString())
                                 << QStringList() << QStringList();
        QTest::addRow("9 %s", s) << 9 << stored
                                 << (stored ? QStringLiteral("Registration for '%1' failed").arg(name) : QString())
                                 << QStringList() << QStringList();
    }
}

void TestTournamentsController::refusals()
{
    QFETCH(int, reason);
    QFETCH(bool, stored);
    QFETCH(QString, box);
    QFETCH(QStringList, hostCalls);
    QFETCH(QStringList, requests);
    Fixture f;
    QCOMPARE(f.start(), QString());
    if (stored)
        f.controller.lobbyModel()->addOrUpdateTournament(tournament(4, QStringLiteral("<b>Cup</b>")));
    // The reason reaches the controller as tmnt_register_failed_reason::enum_t, cast here from the
    // table's int.
    emit f.cm.tournaments().tournamentRegisterFailed(4, tmnt_register_failed_reason::enum_t(reason));

    const QList<MsgBox*> boxes = f.boxes();
    // A refusal raises at most one box, and none where the expected text is empty.
    QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(boxes.first()->titleLabel()->text(), QStringLiteral("Register for tournament"));
        QCOMPARE(boxText(boxes.first()), box);
        // The server's name is shown as it is, never as markup.
        QCOMPARE(boxes.first()->textLabel()->textFormat(), Qt::PlainText);
    }
    QCOMPARE(f.host.calls, hostCalls);
    // Waits for the expected number of requests plus a little longer, so an extra request would
    // make the lists differ.
    QCOMPARE(f.requestsAfter(int(requests.size())), requests);
}

// A reason-2 refusal asks about a deposit. Only Yes calls the host's onDeposit, and No leaves the
// host untouched.
void TestTournamentsController::depositQuestionAnswers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("calls");
    QTest::addRow("yes") << int(QDialogButtonBox::Yes) << QStringList({ "deposit" });
    QTest::addRow("no") << int(QDialogButtonBox::No) << QStringList();
}

void TestTournamentsController::depositQuestionAnswers()
{
    QFETCH(int, button);
    QFETCH(QStringList, calls);
    Fixture f;
    emit f.cm.tournaments().tournamentRegisterFailed(4, tmnt_register_failed_reason::enum_t(2));
    QCOMPARE(f.boxes().size(), 1);
    MsgBox* box = f.boxes().first();
    // Yes is the default button, so pressing Enter accepts the deposit offer.
    QCOMPARE(box->defaultButton(), box->buttonBox()->button(QDialogButtonBox::Yes));
    // Nothing happens before the answer.
    QVERIFY(f.host.calls.isEmpty());
    box->buttonBox()->button(QDialogButtonBox::StandardButton(button))->click();
    // QTRY waits for the host call, so the answer may be handled after the click returns.
    QTRY_COMPARE(f.host.calls, calls);
}

// The number of requirements picks the form. Zero gives the generic failure text. One gives a
// plain-text Yes/No deposit question. Two give a rich-text list with the name HTML-escaped, as the
// "&lt;i&gt;R&amp;D" expectation shows, and no Yes button. An unknown tournament shows nothing.
// The name mixes markup and "&" to check both text formats.
void TestTournamentsController::extendedAnswer_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("requirements");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::TextFormat>("format");
    QTest::addColumn<bool>("yesNo");
    const QString name = QStringLiteral("<i>R&D</i>");
    QTest::addRow("unknown tournament") << false << 1 << QString() << Qt::PlainText << false;
    QTest::addRow("no requirement") << true << 0 << QStringLiteral("Registration for '%1' failed").arg(name)
                                    << Qt::PlainText << false;
    QTest::addRow("one deposit") << true << 1
                                 << QStringLiteral(
                                        "You have to make at least one real money deposit before playing '%1'.\n"
                                        "Do you want to make a deposit now?")
                                        .arg(name)
                                 << Qt::PlainText << true;
    QTest::addRow("two deposits") << true << 2
                                  << QStringLiteral("To play '&lt;i&gt;R&amp;D&lt;/i&gt;' you have to"
                                                    "<ul style=\"margin-top: 5px;\"><li>deposit money</li>"
                                                    "<li>deposit money</li></ul>")
                                  << Qt::RichText << false;
}

void TestTournamentsController::extendedAnswer()
{
    QFETCH(bool, stored);
    QFETCH(int, requirements);
    QFETCH(QString, text);
    QFETCH(Qt::TextFormat, format);
    QFETCH(bool, yesNo);
    Fixture f;
    if (stored)
        f.controller.lobbyModel()->addOrUpdateTournament(tournament(4, QStringLiteral("<i>R&D</i>")));
    // Built from a count and a requirement kind; every case here uses REAL_MONEY_DEPOSIT only.
    const extended_tournament_register_response ext(
        std::size_t(requirements), tournament_requirement::REAL_MONEY_DEPOSIT);
    emit f.cm.tournaments().tournamentExtendedRegisterResponse(4, ext);

    const QList<MsgBox*> boxes = f.boxes();
    QCOMPARE(boxes.size(), text.isEmpty() ? 0 : 1);
    if (text.isEmpty())
        return;
    MsgBox* box = boxes.first();
    QCOMPARE(boxText(box), text);
    QCOMPARE(box->textLabel()->textFormat(), format);
    QCOMPARE(box->buttonBox()->button(QDialogButtonBox::Yes) != nullptr, yesNo);
    if (yesNo) {
        box->buttonBox()->button(QDialogButtonBox::Yes)->click();
        QTRY_COMPARE(f.host.calls, QStringList({ "deposit" }));
    }
}

// The unregister failure box appears even for 77, an id the model does not hold. The reason text
// follows a fixed first line.
void TestTournamentsController::unregisterFailure()
{
    Fixture f;
    emit f.cm.tournaments().tournamentUnregisterFailed(77, tmnt_register_failed_reason::enum_t(6));
    QCOMPARE(f.boxes().size(), 1);
    QCOMPARE(f.boxes().first()->titleLabel()->text(), QStringLiteral("Unregister from tournament"));
    QCOMPARE(boxText(f.boxes().first()), QStringLiteral("Unregister from tournament failed!\nTournament is running"));
}

// No dialog opens for an id outside the lobby or while lobbyWidget() is null. A second request for
// tournament 3 opens no second dialog, so 3 and 5 leave exactly two. The dialog is visible and
// deletes itself on close, and accepting it sends the register request.
void TestTournamentsController::joinDialogOncePerTournament()
{
    Fixture f;
    QCOMPARE(f.start(), QString());
    f.host.accountBalance = 5000;
    f.controller.lobbyModel()->addOrUpdateTournament(tournament(3));
    f.controller.lobbyModel()->addOrUpdateTournament(tournament(5));

    f.controller.createJoinTournamentDialog(42); // not in the lobby
    f.host.withLobby = false;
    f.controller.createJoinTournamentDialog(3); // no place for it
    QVERIFY(f.host.lobby->findChildren<JoinDialog*>().isEmpty());

    f.host.withLobby = true;
    f.controller.createJoinTournamentDialog(3);
    f.controller.createJoinTournamentDialog(3);
    f.controller.createJoinTournamentDialog(5);
    const auto dialogs = f.host.lobby->findChildren<JoinDialog*>();
    QCOMPARE(dialogs.size(), 2);
    auto* dialog = f.host.lobby->findChild<JoinDialog*>(QStringLiteral("joinmtt3"));
    QVERIFY(dialog);
    QVERIFY(!dialog->isHidden());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));

    dialog->onAcceptClicked();
    QCOMPARE(f.requestsAfter(1), QStringList({ "register 3" }));
}

// Removing the tournament must close its open join dialog. QPointer turns null once the dialog is
// deleted, which may happen later, hence QTRY. No register request may follow.
void TestTournamentsController::joinDialogClosedByRemoval()
{
    Fixture f;
    QCOMPARE(f.start(), QString());
    f.host.accountBalance = 5000;
    f.controller.lobbyModel()->addOrUpdateTournament(tournament(3));
    f.controller.createJoinTournamentDialog(3);
    QPointer<JoinDialog> dialog = f.host.lobby->findChild<JoinDialog*>(QStringLiteral("joinmtt3"));
    QVERIFY(dialog);
    emit f.cm.tournaments().tournamentRemoved(3);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(f.requestsAfter(0), QStringList());
}

// The detail dialog is opened once per known tournament and asks the server for rankings and prize
// configuration as it opens. Its signals go through the controller. Table watching and links reach
// the host, unregistering reaches the server, and registering opens the join dialog.
void TestTournamentsController::detailDialogOncePerTournament()
{
    Fixture f;
    QCOMPARE(f.start(), QString());
    f.controller.lobbyModel()->addOrUpdateTournament(tournament(3));
    f.controller.createTournamentDetailDialog(42);
    f.controller.createTournamentDetailDialog(3);
    f.controller.createTournamentDetailDialog(3);
    QCOMPARE(f.host.lobby->findChildren<TournamentDetailDialog*>().size(), 1);
    auto* dialog = f.host.lobby->findChild<TournamentDetailDialog*>(QStringLiteral("detailmtt3"));
    QVERIFY(dialog);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(f.requestsAfter(2), QStringList({ "ranking 3", "prize 3" }));

    // Its requests reach the main window and the server through the controller.
    emit dialog->watchTable(12);
    emit dialog->launchBrowser(QStringLiteral("https://example.org/rules"));
    emit dialog->unregisterTournament(3);
    QCOMPARE(f.host.calls, QStringList({ "watch 12", "open https://example.org/rules" }));
    QCOMPARE(f.requestsAfter(3), QStringList({ "ranking 3", "prize 3", "unregister 3" }));
    // The balance is set before registerTournament so the join dialog is created with enough
    // funds.
    f.host.accountBalance = 5000;
    emit dialog->registerTournament(3);
    QVERIFY(f.host.lobby->findChild<JoinDialog*>(QStringLiteral("joinmtt3")));
}

// playerTournamentAborted fires only when a registered player's tournament changes to Aborted.
// Cancelled, Closed and unregistered players give no signal.
void TestTournamentsController::abortedOnlyWhenRegistered_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("newStatus");
    QTest::addColumn<int>("expected");
    QTest::addRow("registered, aborted") << true << int(TournamentInfo::Aborted) << 1;
    QTest::addRow("not registered, aborted") << false << int(TournamentInfo::Aborted) << 0;
    QTest::addRow("registered, cancelled") << true << int(TournamentInfo::Cancelled) << 0;
    QTest::addRow("registered, closed") << true << int(TournamentInfo::Closed) << 0;
}

void TestTournamentsController::abortedOnlyWhenRegistered()
{
    QFETCH(bool, registered);
    QFETCH(int, newStatus);
    QFETCH(int, expected);
    Fixture f;
    QSignalSpy aborted(&f.controller, &TournamentsController::playerTournamentAborted);
    emit f.cm.tournaments().tournamentSnapshotReceived(tournament(6));
    if (registered)
        emit f.cm.tournaments().tournamentRegisterSuccess(6);
    const auto status = TournamentInfo::status_t(newStatus);
    emit f.cm.tournaments().tournamentUpdated(
        6, TournamentInfoUpdates { [status](TournamentInfo& i) { i.status = status; } });
    QCOMPARE(aborted.count(), expected);
    if (expected)
        QCOMPARE(aborted.first().first().toInt(), 6);
}

// A discard notice from the connection manager clears the registered flag, just as leaving does.
void TestTournamentsController::discardClearsFlag()
{
    Fixture f;
    emit f.cm.tournaments().tournamentSnapshotReceived(tournament(6));
    emit f.cm.tournaments().tournamentRegisterSuccess(6);
    QVERIFY(f.controller.tournamentInfo(6)->flag);
    emit f.cm.playerDiscardedFromTournament(6, MttDiscardedReason::enum_t(1));
    QVERIFY(!f.controller.tournamentInfo(6)->flag);
}

// The lobby window comes without a parent, so the unique_ptr owns it. Its filter reads the
// controller's model directly, so tournament 4, added after the window was created, appears in the
// filter's rows.
void TestTournamentsController::lobbyWindowOnTheStore()
{
    Fixture f;
    f.controller.lobbyModel()->addOrUpdateTournament(tournament(3));
    const std::unique_ptr<TournamentsLobbyWindow> window(f.controller.createLobbyWindow());
    QVERIFY(window);
    QVERIFY(!window->parent());
    QCOMPARE(window->filter()->sourceModel(), f.controller.lobbyModel());
    // The page comes from the controller's factory, never the web engine in tests.
    QVERIFY(dynamic_cast<mjtest::FakeInfoPage*>(window->infoPage()));
    f.controller.lobbyModel()->addOrUpdateTournament(tournament(4));
    QCOMPARE(window->filter()->rowCount(), 2);
}

MJ_TEST_MAIN(TestTournamentsController)
#include "tst_tournaments_controller.moc"
