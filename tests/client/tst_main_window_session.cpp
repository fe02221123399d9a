// The main window's whole session against the demo game server on loopback: login, the
// requests after it, the lobby, tables joined and watched, refusals, questions and every way
// the session ends. The wait cursor is balanced after every row.
#include "account/ServerTime.h"
#include "account/SetScreennameDialog.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Clock.h"
#include "client/LobbyMusic.h"
#include "client/MainView.h"
#include "client/MainWindow.h"
#include "client/Session.h"
#include "client/TableInvitations.h"
#include "client/TablePages.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/GamePackets.h"
#include "fakeserver/ScriptedServer.h"
#include "fakeserver/SessionScript.h"
#include "fakeserver/TableSession.h"
#include "fakeserver/TestPki.h"
#include "fakeserver/engine/TableEngine.h"
#include "game/GameBackground.h"
#include "game/GameController.h"
#include "game/TableWindow.h"
#include "lobby/ComingEventPopup.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbyWindow.h"
#include "lobby/TableInvitationDialog.h"
#include "lobby/TableModel.h"
#include "lobby/TableSelector.h"
#include "server/LobbyPackets.h"
#include "server/RequestRegistry.h"
#include "server/SessionPackets.h"
#include "server/TablePackets.h"
#include "server/WireRecords.h"
#include "table/GameModel.h"
#include "ui/MahjongStyle.h"
#include "ui/ModelessMsgBox.h"
#include "ui/UTabWidget.h"

#include "support/ClientLook.h"
#include "support/FakeServices.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <set>

using fakeserver::DemoServer;
using fakeserver::ScriptedServer;
using mjtest::freePort;
using Frames = std::vector<message_t>;

namespace {

// Records the XMPP starts instead of connecting.
class RecordingChat final : public ChatSeam {
public:
    // The window gets an offline account link owned by this seam, so the code that wants an
    // account link always has one, even though no chat connection is ever opened.
    XmppAccountLink* accountLink() override { return &link; }
    // Each call appends a copy of the start it was given. Tests read `starts.size()` to count
    // starts and `front()` for the first start's host, port, user, password and TLS policy.
    void startXmpp(const XmppStart& start) override { starts.push_back(start); }
    OfflineXmppLink link;
    std::vector<XmppStart> starts;
};

// The open modeless boxes of the window, oldest first.
QList<ModelessMsgBox::MsgBox*> openBoxes(const QWidget& window)
{
    // `findChildren` also returns boxes that have been answered but still exist as children of the
    // window. `isFinished` is what separates those from the boxes that are still open, so an
    // answered box is never counted.
    QList<ModelessMsgBox::MsgBox*> open;
    for (ModelessMsgBox::MsgBox* box : window.findChildren<ModelessMsgBox::MsgBox*>()) {
        if (!box->isFinished())
            open << box;
    }
    // An empty list means no box is open; tests compare its size with 0 or 1 before taking
    // `front()`.
    return open;
}

// Lets the checks name a box by its title and keep the text for a separate comparison.
QString titleOf(const ModelessMsgBox::MsgBox* box)
{
    return box->windowTitle();
}

// The box must offer a button of that kind, because the pointer from `button()` is clicked at
// once. The click goes through the button as a player's would, so the box's normal answer path
// runs.
void answer(ModelessMsgBox::MsgBox* box, QDialogButtonBox::StandardButton button)
{
    box->buttonBox()->button(button)->click();
}

// How many override cursors the application shows: counted by taking each back until none is
// left, then setting as many again (the client's are all the wait cursor).
int overrideCursorDepth()
{
    // Qt shows only the top override cursor and gives no count of the stack. The depth is
    // therefore found by popping cursors until `overrideCursor()` returns null.
    int depth = 0;
    while (QGuiApplication::overrideCursor()) {
        // Each restore removes one level, so the loop runs exactly as many times as there are
        // levels. With two cursors pushed, it runs twice and `depth` ends at 2.
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    // Pushes the same number of wait cursors back, so measuring leaves the stack as deep as it
    // was. Any other cursor shape is replaced by the wait cursor, which matches what the client
    // pushes.
    for (int i = 0; i < depth; ++i)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Tests read this value as Qt's own count, next to the window's `waitCursor().depth()`, which
    // is the client's bookkeeping.
    return depth;
}

// A demo server and a window logged in to it as "alice".
struct WindowSession {
    // chatCredentials: the credentials text of the login answer (none: the XMPP password is the
    // login password).
    explicit WindowSession(bool tls = false, QString user = QStringLiteral("alice"), std::string chatCredentials = {})
        : demo(DemoServerOptions(std::move(chatCredentials)))
    {
        // The CA is created in the temporary directory first. Only when that succeeds is it
        // trusted and the server switched to TLS; otherwise `pkiError` holds the reason, and
        // `loginBringsTheLobby` checks it before relying on TLS.
        if (tls) {
            pkiError = ca.create(pkiDir.path());
            if (pkiError.isEmpty()) {
                // Trusting the CA in Qt's default SSL configuration lets the client's sockets,
                // built with default settings, accept the server certificate the CA signed.
                ca.trustInDefaultConfiguration();
                demo.server().useTls(ca.serverCertificate, ca.serverKey);
            }
        }
        // The server starts before the window is built, so `demo.port()` passed to the constructor
        // is already the listening port. `started` keeps the outcome for each test to check.
        started = demo.start();
        // The seams point the window at the recording chat and fix the screen at 1280 x 1024, so
        // the layout does not depend on the display of the machine running the tests.
        MainWindowSeams seams;
        seams.chat = &chat;
        seams.screenSize = QSize(1280, 1024);
        // The password argument is empty, so `logIn` must type one into the form. The `tls` flag
        // matches the mode chosen for the server above, so the client and the server agree on
        // encryption.
        window = std::make_unique<MainWindow>(QStringLiteral("127.0.0.1"), demo.port(), user, QString(), tls,
            QStringLiteral("web.example"), QMap<int, QString> {}, nullptr, seams);
    }

    // Builds the demo's options before `demo` is constructed in the initialiser list. It is
    // static, so it touches no member that is not built yet.
    static fakeserver::DemoServerOptions DemoServerOptions(std::string chatCredentials)
    {
        fakeserver::DemoServerOptions options;
        // Bots act after 50 ms, so tests that wait for a hand in play, such as the watched tables
        // in `invitations`, finish well inside their timeouts.
        options.botDelayMs = 50;
        // An empty text leaves the demo's login answer without chat credentials.
        // `loginBringsTheLobby` then expects the XMPP password to be the login password.
        options.chatCredentials = std::move(chatCredentials);
        return options;
    }

    // Starts, types the password and logs in; true once the lobby shows.
    bool logIn(const QString& password = QStringLiteral("secret"))
    {
        // `onStartupFinished(true)` is what starts the connection. The form takes a login only
        // after the version exchange, so the check waits for that first, for up to 10 s.
        window->onStartupFinished(true);
        LoginWindow* form = window->form().loginWindow;
        if (!QTest::qWaitFor([&] { return form->isVersionChecked(); }, 10000))
            return false;
        // Typing alone does not submit. The button is checked first, so a form that still refuses
        // the login makes `logIn` return false instead of clicking a disabled button.
        form->passwordEdit()->setText(password);
        if (!form->loginButton()->isEnabled())
            return false;
        form->loginButton()->click();
        // Six main tabs is the sign the lobby has been built. Before login the tab widget has
        // none, as `screenNameReconnects` checks while the screen-name dialog is up.
        return QTest::qWaitFor([&] { return window->form().mainTabs->count() == 6; }, 10000);
    }

    bool cursorBalanced() const
    {
        // Balanced means both the window's own counter and Qt's cursor stack are empty. Checking
        // both catches a cursor pushed without being counted, and a count whose cursor was never
        // pushed.
        return window->waitCursor().depth() == 0 && QApplication::overrideCursor() == nullptr;
    }

    // Members are destroyed in reverse order. `window`, declared last, goes first, so the server
    // clock is still installed while the window is torn down.
    ServerTime serverTime;
    const mj::Installation<ServerTime> installedTime { &serverTime };
    // The temporary directory and the CA come before `demo`, so the certificate files exist when
    // the server loads them and outlive it. The directory is removed with the session.
    QTemporaryDir pkiDir;
    mjtest::TestCa ca;
    QString pkiError;
    // Built from the static options above; it listens only once `start()` is called in the
    // constructor body.
    DemoServer demo;
    bool started = false;
    // Declared before `window`, so the pointer in the seams stays valid for the window's whole
    // life.
    RecordingChat chat;
    // One entry per music switch request, in order. Tests read the last one: true once the lobby
    // shows, false once a table page is shown.
    QList<bool> music;
    // The lambda captures `this`, so the installation is tied to this object's address. A
    // `WindowSession` must stay where it was built.
    LobbyMusic::Installation musicSwitch { [this](bool play) { music << play; } };
    // Created in the constructor body once the server is listening. Some tests replace it with a
    // window of other seams before starting it.
    std::unique_ptr<MainWindow> window;
};

// Answers the login with the given status and code.
void answerLogin(ScriptedServer& server, std::uint8_t status, std::int32_t code)
{
    // The empty first argument accepts any login packet. The answer names the player Alice with id
    // 42 and carries the caller's status and code unchanged.
    server.expectRecord<styx::login_packet>({}, [status, code](const styx::login_packet&) {
        return Frames { styx::encode(styx::login_response_packet { "Alice", 42, status, code, "", {} }) };
    });
}

// Seams for tests that build their own `MainWindow` against a `ScriptedServer`. Only the screen
// size is set; every other seam keeps its default-constructed value.
MainWindowSeams bigScreen()
{
    MainWindowSeams seams;
    seams.screenSize = QSize(1280, 1024);
    return seams;
}

// The name of the post-login request a record is, or empty.
QString requestName(const fakeserver::SentRecord& r)
{
    // Each record is tested against the post-login request types in turn, and the first match
    // gives the label. Any other traffic returns an empty string, which the caller skips.
    if (r.get<styx::sub_pages_request>())
        return QStringLiteral("account pages");
    if (r.get<styx::client_uuid>())
        return QStringLiteral("machine");
    if (r.get<styx::account_balance_request>())
        return QStringLiteral("balance");
    if (r.get<styx::lobby_summary_request>())
        return QStringLiteral("summary");
    if (r.get<styx::localized_table_names_request>())
        return QStringLiteral("names");
    if (r.get<styx::current_time_request>())
        return QStringLiteral("time");
    if (r.get<styx::coming_events_request>())
        return QStringLiteral("events");
    if (r.get<styx::client_config_request>())
        return QStringLiteral("config");
    if (r.get<styx::tournaments_lobby_subscribe_request>())
        return QStringLiteral("tournaments");
    // An empty result keeps records such as lobby subscriptions out of the order that
    // `loginBringsTheLobby` compares.
    return QString();
}

}

// Each private slot is a QtTest case. A slot with a `_data` partner runs once for each row that
// partner adds, and reads the row with `QFETCH`.
class TestMainWindowSession : public QObject {
    Q_OBJECT
private slots:
    void loginBringsTheLobby_data();
    void loginBringsTheLobby();
    void loginRefusals_data();
    void loginRefusals();
    void screenNameReconnects_data();
    void screenNameReconnects();
    void reconnectAsAnotherPlayer_data();
    void reconnectAsAnotherPlayer();
    void joinOpensTheTablePage();
    void joinRefusals_data();
    void joinRefusals();
    void quickJoinLeavesTheWaitingList();
    void quickJoinAnswers_data();
    void quickJoinAnswers();
    void waitCursorEndsOnlyWithItsAnswer();
    void watchAnswers_data();
    void watchAnswers();
    void rejoinQuestionsAtFirstSnapshot();
    void invitations();
    void languageChangeAsksForPagesAgain();
    void sessionEnds_data();
    void sessionEnds();
    void quitReportBeforeQuitPacket();
    void quitYesEndsTheProgram();
    void quitLeavesNothingBehind_data();
    void quitLeavesNothingBehind();
    void registrationSendsTrimmedEmail();
    void loginFromCommandLine();
    void loginStartsServerTime();
    void sessionEndsBeforeLobby_data();
    void sessionEndsBeforeLobby();
    void refusedAsksToRetryLanguages_data();
    void refusedAsksToRetryLanguages();
    void connectionStarterIsPerWindow();
    void silentServerEndsTheSession_data();
    void silentServerEndsTheSession();
    void screenshots();
    void noticeClearsLogoAndTabs();
    void everyTabWholeAtTheSmallestWindow();
};

void TestMainWindowSession::loginBringsTheLobby_data()
{
    // Two rows: plain TCP with no chat credentials, and TLS with credentials. Between them, both
    // the password fallback and the credential path reach the XMPP start.
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("credentials"); // of the login answer
    QTest::addRow("plain TCP, no credentials") << false << QString();
    QTest::addRow("TLS with the test CA, credentials") << true << QStringLiteral("chat-secret");
}

void TestMainWindowSession::loginBringsTheLobby()
{
    QFETCH(bool, tls);
    QFETCH(QString, credentials);
    WindowSession s(tls, QStringLiteral("alice"), credentials.toStdString());
    // The TLS row depends on the CA having been built. An error here is reported as itself,
    // instead of showing up later as a login that never finishes.
    QCOMPARE(s.pkiError, QString());
    QVERIFY(s.started);
    DemoServer& demo = s.demo;
    // Started before login, so each subscription time is measured from a common origin. Only the
    // differences between times are checked.
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> times;
    // The wrapper stamps each lobby subscription and forwards every message to `demo.answer`
    // unchanged. The session runs exactly as usual while its pace is measured.
    demo.server().setResponder([&](const message_t& m) {
        if (m.front() == styx::lobby_subscribe_packet::class_id)
            times.push_back(clock.elapsed());
        return demo.answer(m);
    });
    LoginWindow* form = s.window->form().loginWindow;
    // Before any login, the central stack shows the login page.
    QCOMPARE(s.window->form().centralWidget->currentWidget(), s.window->form().loginWidget);
    // Usable only once the versions are agreed.
    form->passwordEdit()->setText("secret");
    // A password is present, yet the button stays disabled. `onStartupFinished` has not run, so no
    // version check has happened.
    QVERIFY(!form->loginButton()->isEnabled());
    QVERIFY(!form->isVersionChecked());
    // The user name given to the constructor is already in the form.
    QCOMPARE(form->loginEdit()->text(), QStringLiteral("alice"));
    QVERIFY(s.logIn());
    QCOMPARE(s.window->form().centralWidget->currentWidget(), s.window->form().loggedInWidget);
    // The successful login stores the user name in the settings for the next start.
    QCOMPARE(QSettings().value("login/userName").toString(), QStringLiteral("alice"));

    // The requests after the login, in order.
    QTRY_VERIFY(!s.demo.server().sent<styx::tournaments_lobby_subscribe_request>().empty());
    // Records are scanned in send order, and each name keeps only its first position. A repeated
    // request, such as a later balance query, does not disturb the order being checked.
    QStringList order;
    for (const fakeserver::SentRecord& r : s.demo.server().sentRecords().all()) {
        const QString name = requestName(r);
        if (!name.isEmpty() && !order.contains(name))
            order << name;
    }
    QCOMPARE(order,
        QStringList(
            { "account pages", "machine", "balance", "summary", "names", "time", "events", "config", "tournaments" }));

    // The answers.
    QTRY_COMPARE(s.window->form().accountBalanceLabel->text(), QStringLiteral("You have $2,500"));
    // The balance appears in two places: with a sentence in the account area, and as the bare
    // amount in the top bar.
    QCOMPARE(s.window->form().topBarAccountBalanceLabel->text(), QStringLiteral("$2,500"));
    QCOMPARE(s.window->form().loggedInAsLabel->text(), QStringLiteral("alice"));
    QTRY_COMPARE(s.chat.starts.size(), std::size_t(1));
    // `starts` holds one entry, checked just above, so `front()` is that start.
    const XmppStart& start = s.chat.starts.front();
    QCOMPARE(start.host, QStringLiteral("127.0.0.1"));
    QCOMPARE(start.port, quint16(5222));
    QCOMPARE(start.searchService, QStringLiteral("search.localhost"));
    // The XMPP user is the numeric player id the demo assigned, not the login name.
    QCOMPARE(start.user, QString::number(s.demo.lastPlayerId()));
    // The credentials of the login answer, else the login password.
    QCOMPARE(start.password, credentials.isEmpty() ? QStringLiteral("secret") : credentials);
    // The TLS policy follows the game connection: 0 for the TLS row, 1 for plain TCP.
    QCOMPARE(start.tlsPolicy, tls ? 0 : 1);
    // A second configuration is stored, with no second start.
    ClientConfig again;
    again.setXmppServer(QStringLiteral("chat.example:5223"));
    emit s.window->connectionManager().clientConfig(again);
    QCOMPARE(s.chat.starts.size(), std::size_t(1));

    // The lobby tree, its subscriptions paced apart, then the rows.
    QTRY_VERIFY(s.window->lobbyWindow()->tableView()->model()->rowCount() > 0);
    // The practice path goes out at once with the lobby; the tree's paths then queue up and
    // leave 100 ms apart. A loaded machine may delay one arrival and bunch it with the next,
    // so the pace is checked over the queued run (a coarse timer may fire 5% early).
    QTRY_VERIFY(times.size() >= 3);
    // Half a second more lets later queued subscriptions arrive, so the span covers the whole run
    // rather than its first part.
    QTest::qWait(500);
    // `times[0]` is the practice path sent at once, so the span runs from the first queued
    // subscription to the last. It covers `size - 2` gaps of about 100 ms each.
    const qint64 span = times.back() - times[1];
    // Each gap must average at least 95 ms, which is 100 ms less the 5% a coarse timer may lose.
    // With five subscriptions there are three gaps, so the span must be at least 285 ms.
    QVERIFY2(span >= qint64(times.size() - 2) * 95,
        qPrintable(QStringLiteral("%1 ms for %2 subscriptions").arg(span).arg(times.size())));
    // Both cursor counts are empty once the login's own requests have been answered.
    QTRY_VERIFY(s.cursorBalanced());
    QVERIFY(!s.music.isEmpty());
    // The last music request asks the lobby music to play.
    QCOMPARE(s.music.last(), true);
}

void TestMainWindowSession::loginRefusals_data()
{
    // Each row pairs a login failure code with the exact box text. An empty text marks the row
    // where no box is expected.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // The only row that expects no box: the form handles this refusal by itself.
    QTest::addRow("wrong password") << 2 << "";
    QTest::addRow("disallowed") << 3 << "You are not allowed to login, please contact support.";
    QTest::addRow("server error") << 4 << "Server error!";
    QTest::addRow("not verified") << 5
                                  << "You need to verify your email first! Please check your inbox for verification "
                                     "email. Contact support if problem persists.";
    QTest::addRow("self excluded") << 6
                                   << "You have excluded yourself from playing. Contact support if this is incorrect.";
    QTest::addRow("temporarily denied")
        << 7
        << "You have made 6 wrong login attempts. For security reasons your account will be inactive for 10 "
           "minutes.\nIf you do not remember your password please reset your password and wait for 10 minutes. If "
           "you still have problems please contact support.";
    QTest::addRow("blacklisted") << 8 << "Your IP address is blacklisted, please contact support.";
    // Codes outside the named rows, 0, 1 and 9 among them, all fall back to the same generic text.
    QTest::addRow("unknown 0") << 0 << "Unknown login failure!";
    QTest::addRow("unknown 1") << 1 << "Unknown login failure!";
    QTest::addRow("unknown 9") << 9 << "Unknown login failure!";
}

void TestMainWindowSession::loginRefusals()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    // Derived from the row: an empty `text` means the window must not open a box.
    const bool boxShown = !text.isEmpty();
    WindowSession s;
    DemoServer& demo = s.demo;
    // Every login is refused with `loginFailed` and the row's code. Every other message, the
    // version exchange included, gets the demo's normal answer.
    demo.server().setResponder([&demo, code](const message_t& m) {
        if (m.front() == styx::login_packet::class_id)
            return Frames { styx::encode(
                styx::login_response_packet { "", 0, styx::session::loginFailed, code, "", {} }) };
        return demo.answer(m);
    });
    // Started by hand rather than with `logIn`, which would wait for the six lobby tabs that never
    // appear.
    s.window->onStartupFinished(true);
    LoginWindow* form = s.window->form().loginWindow;
    QTRY_VERIFY(form->isVersionChecked());
    form->passwordEdit()->setText("wrong");
    form->loginButton()->click();
    // The click takes the wait cursor at once, before any answer. `cursorBalanced` then shows that
    // the refusal gave it back.
    QCOMPARE(s.window->waitCursor().depth(), 1);
    QTRY_VERIFY(s.cursorBalanced());
    // Exactly one box for the rows with text, and none for the wrong-password row.
    QCOMPARE(openBoxes(*s.window).size(), boxShown ? 1 : 0);
    if (boxShown) {
        QCOMPARE(titleOf(openBoxes(*s.window).front()), QStringLiteral("Login failed"));
        QCOMPARE(openBoxes(*s.window).front()->textLabel()->text(), text);
        // A refusal with a box does not shake the form; shaking is kept for the wrong-password
        // row.
        QVERIFY(!form->isShaking());
    } else {
        // Wrong name or password: the form shakes and forgets the password, without a box.
        QCOMPARE(form->passwordEdit()->text(), QString());
        QVERIFY(form->isShaking());
    }
    // Still on the login page.
    QCOMPARE(s.window->form().centralWidget->currentWidget(), s.window->form().loginWidget);
}

void TestMainWindowSession::screenNameReconnects_data()
{
    // `serverCloses` false makes the server ignore the quit. The client must then close the line
    // itself, after `logoutCloseTimeoutMs`.
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<bool>("serverCloses");
    QTest::addColumn<bool>("refused");
    QTest::addRow("capitals, server closes") << "Player-12" << true << false;
    QTest::addRow("lower case, server closes") << "player-7" << true << false;
    QTest::addRow("mixed case, server keeps the line") << "PLAYER-x" << false << false;
    // The same first name as the first row, but the session is told setting a name failed, instead
    // of being given one.
    QTest::addRow("refused without a new name") << "Player-12" << true << true;
}

void TestMainWindowSession::screenNameReconnects()
{
    QFETCH(QString, firstName);
    QFETCH(bool, serverCloses);
    QFETCH(bool, refused);
    WindowSession s;
    DemoServer& demo = s.demo;
    // Counts login answers. The first answer carries the row's name, and every later one carries
    // Alice.
    int logins = 0;
    std::vector<styx::login_packet> loginPackets;
    // Every login packet is kept, so the second login's user and password can be checked.
    demo.server().setResponder([&](const message_t& m) {
        if (m.front() == styx::login_packet::class_id) {
            loginPackets.push_back(styx::decode<styx::login_packet>(m));
            // The pre-increment makes the first login see 1; every later login sees a larger
            // number and gets Alice.
            const std::string name = ++logins == 1 ? firstName.toStdString() : "Alice";
            return Frames { styx::encode(styx::login_response_packet { name, 77, styx::session::loginOk, 1, "", {} }) };
        }
        // With `serverCloses` false, the quit gets no answer and the server keeps the connection
        // open.
        if (m.front() == styx::quit_packet::class_id && !serverCloses)
            return Frames {};
        // Everything else, the version exchange included, gets the demo's normal answer.
        return demo.answer(m);
    });
    // Restarted at each disconnect, so when the second connection arrives it holds the time since
    // the first line closed.
    QElapsedTimer sinceClose;
    connect(&demo.server(), &ScriptedServer::clientDisconnected, this, [&] { sinceClose.start(); });
    qint64 reconnectAfter = -1;
    // Connection numbers count up from 1 per server. Number 2 is the reconnect after the first
    // session ends.
    connect(&demo.server(), &ScriptedServer::clientConnected, this, [&](int connection) {
        if (connection == 2)
            reconnectAfter = sinceClose.elapsed();
    });
    // A new window replaces the session's window, with a stored password, so the second login can
    // reuse it without the form.
    MainWindowSeams seams;
    seams.screenSize = QSize(1280, 1024);
    // Half a second bounds how long the window waits for the server to close the line after its
    // quit. The row where the server keeps the line depends on it.
    seams.logoutCloseTimeoutMs = 500;
    s.window = std::make_unique<MainWindow>(QStringLiteral("127.0.0.1"), demo.port(), QStringLiteral("alice"),
        QStringLiteral("pw"), false, QString(), QMap<int, QString> {}, nullptr, seams);
    // The password came with the constructor, so starting is enough for the first login to go out.
    s.window->onStartupFinished(true);

    // Found once the first login's answer has been handled.
    SetScreennameDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = s.window->findChild<SetScreennameDialog*>()) != nullptr);
    // The cursor is already back while the dialog waits for the player.
    QTRY_VERIFY(s.cursorBalanced());
    // Nothing of the lobby yet.
    QCOMPARE(s.window->form().mainTabs->count(), 0);
    // The lobby's requests wait for the second session; none has gone out in the first.
    QCOMPARE(demo.server().sent<styx::client_config_request>().size(), std::size_t(0));
    if (refused) {
        // No new name needed, yet none set: the box, then the session starts again.
        s.window->session().onSetScreennameFailed(QStringLiteral("Try <b>later</b>"), false);
        QCOMPARE(openBoxes(*s.window).size(), 1);
        QCOMPARE(titleOf(openBoxes(*s.window).front()), QStringLiteral("Failed"));
        // The server's reason shows as it was sent, markup and all.
        QCOMPARE(openBoxes(*s.window).front()->textLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(openBoxes(*s.window).front()->textLabel()->text(), QStringLiteral("Try <b>later</b>"));
    } else {
        emit dialog->setScreenname(QStringLiteral("Alice"));
    }
    // The 15 s allow for the close wait, the reconnect delay and the second login.
    QTRY_COMPARE_WITH_TIMEOUT(s.window->form().mainTabs->count(), 6, 15000);
    // Exactly one reconnect: the first connection and the second.
    QCOMPARE(demo.server().connectionCount(), 2);
    QCOMPARE(logins, 2);
    // The reconnect state value the session reaches once the second session is up.
    QCOMPARE(s.window->session().reconnectState(), 3);
    // When the server closes the line, the reconnect comes at least 950 ms after the close and
    // within 3 s.
    if (serverCloses)
        QVERIFY2(reconnectAfter >= 950 && reconnectAfter < 3000, qPrintable(QString::number(reconnectAfter)));
    // The second login with the stored name and password.
    QCOMPARE(QString::fromStdString(loginPackets.at(1).user), QStringLiteral("alice"));
    QCOMPARE(QString::fromStdString(loginPackets.at(1).password), QStringLiteral("pw"));
    QCOMPARE(s.window->form().loggedInAsLabel->text(), QStringLiteral("Alice"));
    QTRY_VERIFY(s.cursorBalanced());
    // 1.2 s longer without a third connection shows that the reconnect happens once.
    QTest::qWait(1200);
    QCOMPARE(demo.server().connectionCount(), 2);
}

void TestMainWindowSession::reconnectAsAnotherPlayer_data()
{
    // Each row lists every player id the session reports, in order.
    QTest::addColumn<qint32>("secondId");
    QTest::addColumn<QList<qint32>>("idChanges");
    // The second login keeps id 77, so only the first change is reported.
    QTest::addRow("same player, new name") << 77 << QList<qint32> { 77 };
    QTest::addRow("another player") << 78 << QList<qint32> { 77, 78 };
}

// The session writes the own id and name; every part reads them from it, so after the second
// login none is left with the first.
void TestMainWindowSession::reconnectAsAnotherPlayer()
{
    QFETCH(qint32, secondId);
    QFETCH(QList<qint32>, idChanges);
    WindowSession s;
    DemoServer& demo = s.demo;
    int logins = 0;
    // The first login answers as player-77 with id 77; the second answers as Alice with the row's
    // id.
    demo.server().setResponder([&](const message_t& m) {
        if (m.front() == styx::login_packet::class_id) {
            const bool first = ++logins == 1;
            const styx::login_response_packet answer { first ? "player-77" : "Alice", first ? 77 : secondId,
                styx::session::loginOk, 1, "", {} };
            return Frames { styx::encode(answer) };
        }
        return demo.answer(m);
    });
    MainWindowSeams seams;
    seams.screenSize = QSize(1280, 1024);
    s.window = std::make_unique<MainWindow>(QStringLiteral("127.0.0.1"), demo.port(), QStringLiteral("alice"),
        QStringLiteral("pw"), false, QString(), QMap<int, QString> {}, nullptr, seams);
    // The spy exists before the window starts, so the first id change is caught too.
    QSignalSpy idSpy(&s.window->session(), &Session::playerIdChanged);
    s.window->onStartupFinished(true);

    SetScreennameDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = s.window->findChild<SetScreennameDialog*>()) != nullptr);
    // Both the session and the game controller hold the first id while the dialog waits.
    QCOMPARE(s.window->session().playerId(), 77);
    QCOMPARE(s.window->gameController()->playerId(), 77);
    emit dialog->setScreenname(QStringLiteral("Alice"));
    QTRY_COMPARE_WITH_TIMEOUT(s.window->form().mainTabs->count(), 6, 15000);
    QCOMPARE(logins, 2);

    QList<qint32> changes;
    // Each emission's first argument is the new id. The values are collected in order and compared
    // with the row's list.
    for (const QList<QVariant>& args : idSpy)
        changes << args.at(0).toInt();
    QCOMPARE(changes, idChanges);
    // After the second login, each part reports the second id and the name Alice.
    QCOMPARE(s.window->session().playerId(), secondId);
    QCOMPARE(s.window->session().playerName(), QStringLiteral("Alice"));
    QCOMPARE(s.window->gameController()->playerId(), secondId);
    QCOMPARE(s.window->gameController()->playerName(), QStringLiteral("Alice"));
    QCOMPARE(s.window->playerDb()->ownPlayerId(), secondId);
    QCOMPARE(s.window->connectionManager().ownPlayerId(), secondId);
    QCOMPARE(s.window->form().loggedInAsLabel->text(), QStringLiteral("Alice"));
    // A table opened now is the new player's.
    TableModel* tables = s.window->lobbyController()->tableModel();
    QTRY_VERIFY(tables->hasTable(1001));
    // Joins straight through the table pages, without the lobby view.
    s.window->tablePages().joinTable(1001);
    QTRY_VERIFY(s.window->gameController()->model(1001) != nullptr);
    // The table's model was made after the second login, so it carries the current id and name.
    QCOMPARE(s.window->gameController()->model(1001)->ownPlayerId(), secondId);
    QCOMPARE(s.window->gameController()->model(1001)->ownName(), QStringLiteral("Alice"));
}

void TestMainWindowSession::joinOpensTheTablePage()
{
    WindowSession s;
    QVERIFY(s.logIn());
    TableModel* tables = s.window->lobbyController()->tableModel();
    QTRY_VERIFY(tables->hasTable(1001));
    s.window->tablePages().joinTable(1001);
    // The join takes the wait cursor at once, before the server answers.
    QCOMPARE(s.window->waitCursor().depth(), 1);
    QTRY_VERIFY(s.window->gameController()->hasTable(1001));
    QTRY_VERIFY(s.window->form().tableSelector->hasTable(1001));
    QTRY_COMPARE(s.window->form().tableSelector->currentTable(), 1001);
    QCOMPARE(s.window->form().loggedInStack->currentWidget(), s.window->gameController()->existingTableView(1001));
    // Exactly one join went to the server.
    QCOMPARE(s.demo.server().sent<styx::join_packet>().size(), std::size_t(1));
    QTRY_VERIFY(s.cursorBalanced());
    // Showing the table page asks the music to stop.
    QCOMPARE(s.music.last(), false);
    // Asked again, it only switches: no request, no cursor.
    s.window->tablePages().onTableClicked(-1);
    QCOMPARE(s.window->form().loggedInStack->currentWidget(), s.window->form().lobbyWidget);
    // The table is already open, so asking again only switches to it.
    s.window->tablePages().joinTable(1001);
    QCOMPARE(s.window->waitCursor().depth(), 0);
    QCOMPARE(s.window->form().tableSelector->currentTable(), 1001);
    // 100 ms gives a second join packet time to reach the server, if one had been sent.
    QTest::qWait(100);
    QCOMPARE(s.demo.server().sent<styx::join_packet>().size(), std::size_t(1));
    // A full table from the lobby is watched.
    QTRY_VERIFY(tables->hasTable(1003));
    // 1003 is full in the demo's lobby. `joinTable` therefore sends a watch, and the join count
    // stays at one.
    QVERIFY(tables->isTableFull(1003));
    s.window->tablePages().joinTable(1003);
    QTRY_COMPARE(s.demo.server().sent<styx::watch_packet>().size(), std::size_t(1));
    QCOMPARE(s.demo.server().sent<styx::join_packet>().size(), std::size_t(1));
    // The watch's answer takes its cursor back as well.
    QTRY_VERIFY(s.cursorBalanced());
}

void TestMainWindowSession::joinRefusals_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // True when the box asks a question and offers Yes.
    QTest::addColumn<bool>("question");
    QTest::addRow("not allowed") << -1 << "Join Failed"
                                 << "Not allowed to join table" << false;
    QTest::addRow("full") << 2 << "Join Failed"
                          << "Table Full" << false;
    QTest::addRow("deposit") << 4 << "Join Failed"
                             << "You don't have enough money on your account to join the table.\nDo you want to make a "
                                "deposit now?"
                             << true;
    QTest::addRow("registration") << 7 << "Join Failed"
                                  << "You are not fully registered and therefore not allowed to play for money.\nDo "
                                     "you want to complete your registration now?"
                                  << true;
    // A code outside the sequence of the other rows, with its own text.
    QTest::addRow("removed soon") << 9 << "Join Failed"
                                  << "You are not allowed to play, the table will soon be removed." << false;
}

void TestMainWindowSession::joinRefusals()
{
    QFETCH(int, code);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, question);
    WindowSession s;
    DemoServer& demo = s.demo;
    // Every join is refused with the row's code in the answer's last field. Everything else gets
    // the demo's normal answer.
    demo.server().setResponder([&demo, code](const message_t& m) {
        if (m.front() == styx::join_packet::class_id) {
            // The answer carries the requested table id back.
            const auto p = styx::decode<styx::join_packet>(m);
            return Frames { styx::encode(styx::join_response_packet { p.tableId, -1, 1, code }) };
        }
        return demo.answer(m);
    });
    QVERIFY(s.logIn());
    // The lobby must list table 1001 before the join. The wait for no open box keeps login
    // messages out of the count.
    QTRY_VERIFY(s.window->lobbyController()->tableModel()->hasTable(1001));
    QTRY_VERIFY(openBoxes(*s.window).isEmpty());
    s.window->tablePages().joinTable(1001);
    // One refusal, one box.
    QTRY_COMPARE(openBoxes(*s.window).size(), 1);
    ModelessMsgBox::MsgBox* box = openBoxes(*s.window).front();
    QCOMPARE(titleOf(box), title);
    QCOMPARE(box->textLabel()->text(), text);
    // A Yes button exists exactly on the question rows.
    QCOMPARE(box->buttonBox()->button(QDialogButtonBox::Yes) != nullptr, question);
    // The refusal gave the cursor back by the time its box shows.
    QVERIFY(s.cursorBalanced());
    // The refused table has no game model.
    QVERIFY(!s.window->gameController()->hasTable(1001));
    if (question) {
        // Yes opens the account page with the completion hint.
        const std::size_t before = demo.server().sent<styx::web_page_request>().size();
        answer(box, QDialogButtonBox::Yes);
        QTRY_COMPARE(demo.server().sent<styx::web_page_request>().size(), before + 1);
        // The page asked for is the account page.
        QCOMPARE(int(demo.server().sent<styx::web_page_request>().back().page), int(WebPageRequest::ACCOUNT));
    }
}

// A page's quick join: the server puts the request on its waiting list, and the window takes
// it off again at once and says so.
void TestMainWindowSession::quickJoinLeavesTheWaitingList()
{
    WindowSession s;
    DemoServer& demo = s.demo;
    // Every filtered join gets an answer with status 4, echoing the request's sequence number so
    // the client can match the answer to its request.
    demo.server().setResponder([&demo](const message_t& m) {
        if (m.front() == styx::filtered_join_packet::class_id) {
            const auto p = styx::decode<styx::filtered_join_packet>(m);
            return Frames { styx::encode(styx::filtered_join_response_packet { p.sequenceNumber, 0, {}, 4 }) };
        }
        return demo.answer(m);
    });
    QVERIFY(s.logIn());
    QTRY_VERIFY(s.cursorBalanced());
    QTRY_VERIFY(openBoxes(*s.window).isEmpty());
    // The cursor as the window leaves it after the waiting list (the window's slot runs first).
    int depthAfterWaitingList = -1;
    connect(&s.window->connectionManager(), &ConnectionManager::waitingList, this,
        [&] { depthAfterWaitingList = s.window->waitCursor().depth(); });
    // Quick join by address, as a page's button sends it.
    s.window->tablePages().onQuickJoinTable(QStringLiteral("101/Practice/Classic"));
    // Like a join, the quick join takes the cursor at once.
    QCOMPARE(s.window->waitCursor().depth(), 1);
    QTRY_COMPARE(s.demo.server().sent<styx::filtered_join_packet>().size(), std::size_t(1));
    const styx::filtered_join_packet join = s.demo.server().sent<styx::filtered_join_packet>().front();
    // The address reaches the server as given, with no filters.
    QCOMPARE(join.address, std::string("101/Practice/Classic"));
    QVERIFY(join.filters.empty());
    // The cancel goes out under the request's own number.
    QTRY_COMPARE(s.demo.server().sent<styx::cancel_filtered_join_packet>().size(), std::size_t(1));
    QCOMPARE(s.demo.server().sent<styx::cancel_filtered_join_packet>().front().sequenceNumber, join.sequenceNumber);
    // The waiting-list answer ends in a box telling the player the join failed.
    QTRY_COMPARE(openBoxes(*s.window).size(), 1);
    // The answer took the cursor back.
    QCOMPARE(depthAfterWaitingList, 0);
    QTRY_VERIFY(s.cursorBalanced());
    ModelessMsgBox::MsgBox* box = openBoxes(*s.window).front();
    QCOMPARE(titleOf(box), QStringLiteral("Join game failed!"));
    QCOMPARE(box->textLabel()->text(),
        QStringLiteral(
            "Failed to join game.\nPlease try again in a little while.\nIf problem persists please contact support"));
    // The box only informs; it offers Ok.
    QVERIFY(box->buttonBox()->button(QDialogButtonBox::Ok));
    // Nothing was joined.
    QTest::qWait(200);
    // No join went out, and no table is shown.
    QCOMPARE(s.demo.server().sent<styx::join_packet>().size(), std::size_t(0));
    QCOMPARE(s.window->form().tableSelector->currentTable(), -1);
}

void TestMainWindowSession::quickJoinAnswers_data()
{
    // The status put in the server's answer to the quick join, and whether the player should end
    // up at a table.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("seated");
    QTest::addRow("failed") << 1 << false;
    QTest::addRow("denied") << 2 << false;
    QTest::addRow("refused without a word") << 0 << false;
    // Status 3 comes with a table-available notice for table 1001, and the window then joins it.
    QTest::addRow("seated at a table") << 3 << true;
}

// The server's other answers to a quick join: a refusal says so and takes the cursor back; a
// seat is joined and its answer takes the cursor back.
void TestMainWindowSession::quickJoinAnswers()
{
    QFETCH(int, status);
    QFETCH(bool, seated);
    WindowSession s;
    DemoServer& demo = s.demo;
    // Filtered joins get an answer with the row's status and the request's sequence number. Every
    // other message gets the demo's normal answer.
    demo.server().setResponder([&demo, status](const message_t& m) {
        if (m.front() != styx::filtered_join_packet::class_id)
            return demo.answer(m);
        const auto join = styx::decode<styx::filtered_join_packet>(m);
        Frames answers { styx::encode(
            styx::filtered_join_response_packet { join.sequenceNumber, 0, {}, std::uint8_t(status) }) };
        // Only the seated row adds the notice naming table 1001.
        if (status == 3)
            answers.push_back(styx::encode(styx::filtered_join_table_available_packet { 0, 1001, 0 }));
        return answers;
    });
    QVERIFY(s.logIn());
    QTRY_VERIFY(s.window->lobbyController()->tableModel()->hasTable(1001));
    QTRY_VERIFY(s.cursorBalanced());
    QTRY_VERIFY(openBoxes(*s.window).isEmpty());
    s.window->tablePages().onQuickJoinTable(QStringLiteral("101/Practice/Classic"));
    // Counted on Qt's cursor stack itself: one wait cursor is really shown, not only counted.
    QCOMPARE(overrideCursorDepth(), 1);
    QTRY_COMPARE(s.demo.server().sent<styx::filtered_join_packet>().size(), std::size_t(1));
    // The window joins the offered table with a join packet of its own and then shows it.
    if (seated) {
        QTRY_VERIFY(s.window->gameController()->hasTable(1001));
        QTRY_COMPARE(s.window->form().tableSelector->currentTable(), 1001);
        QCOMPARE(s.demo.server().sent<styx::join_packet>().size(), std::size_t(1));
    } else {
        // Every refusal, status 0 included, opens the same failure box.
        QTRY_COMPARE(openBoxes(*s.window).size(), 1);
        ModelessMsgBox::MsgBox* box = openBoxes(*s.window).front();
        QCOMPARE(titleOf(box), QStringLiteral("Join game failed!"));
        QCOMPARE(box->textLabel()->text(),
            QStringLiteral("Failed to join game.\nPlease try again in a little while.\nIf problem persists please "
                           "contact support"));
        QVERIFY(box->buttonBox()->button(QDialogButtonBox::Ok));
    }
    QTRY_VERIFY(s.cursorBalanced());
    // Qt's stack is empty too, not only the window's counter.
    QCOMPARE(overrideCursorDepth(), 0);
    // The answer ended the request: nothing to cancel, nothing else joined.
    QTest::qWait(200);
    // Answered requests are never cancelled afterwards.
    QCOMPARE(s.demo.server().sent<styx::cancel_filtered_join_packet>().size(), std::size_t(0));
    QCOMPARE(s.demo.server().sent<styx::join_packet>().size(), std::size_t(seated ? 1 : 0));
    // The refusal box stays open until the player closes it.
    QCOMPARE(openBoxes(*s.window).size(), seated ? 0 : 1);
}

// Each request holds the wait cursor once until an answer of its own: a snapshot of a table
// already open, another table's answer and the lobby shown again leave a waiting watch alone.
void TestMainWindowSession::waitCursorEndsOnlyWithItsAnswer()
{
    WindowSession s;
    QVERIFY(s.logIn());
    TableModel* tables = s.window->lobbyController()->tableModel();
    // The joined, the waiting and the other watched table must all be in the lobby first.
    QTRY_VERIFY(tables->hasTable(1001) && tables->hasTable(1003) && tables->hasTable(2005));
    QTRY_VERIFY(s.cursorBalanced());
    // A reference, so the later reads see the live depth.
    const WaitCursorGuard& cursor = s.window->waitCursor();
    ConnectionManager& connection = s.window->connectionManager();

    // A join: one cursor, taken back by its answer.
    s.window->tablePages().joinTable(1001);
    // The join's cursor is the only one on Qt's stack.
    QCOMPARE(overrideCursorDepth(), 1);
    QTRY_VERIFY(s.window->gameController()->hasTable(1001));
    QTRY_VERIFY(s.cursorBalanced());

    // A watch the server keeps waiting; asked for twice, it still shows one cursor.
    s.demo.setWatchAnswered(1003, false);
    // Two calls for the same table still send one packet and keep one cursor: the second request
    // joins the first.
    s.window->tablePages().watchTable(1003);
    s.window->tablePages().watchTable(1003);
    QTRY_COMPARE(s.demo.server().sent<styx::watch_packet>().size(), std::size_t(1));
    QCOMPARE(overrideCursorDepth(), 1);
    QCOMPARE(cursor.depth(), 1);

    // A fresh snapshot of the open table.
    QSignalSpy snapshots(&connection, &ConnectionManager::gameData);
    const fakeserver::TableSession* open = s.demo.table(1001);
    QVERIFY(open && open->engine());
    // A snapshot built by the table's engine for the player's seat, at the current time, as if the
    // server had sent a new one for the open table.
    s.demo.server().push(
        fakeserver::gamePacket(1001, open->engine()->snapshot(open->userSeat(), QDateTime::currentMSecsSinceEpoch())));
    QTRY_COMPARE(snapshots.count(), 1);
    // The snapshot was for 1001. It leaves the watch of 1003 waiting and its cursor up.
    QCOMPARE(snapshots.at(0).at(0).toInt(), 1001);
    QCOMPARE(overrideCursorDepth(), 1);
    QCOMPARE(cursor.depth(), 1);

    // Another table watched and answered meanwhile, with its snapshot.
    s.window->tablePages().watchTable(2005);
    // A second request stacks a second cursor, so Qt's depth is now 2.
    QCOMPARE(overrideCursorDepth(), 2);
    QTRY_VERIFY(s.window->gameController()->hasTable(2005));
    // That table's answer takes back only its own cursor; the waiting watch keeps the other.
    QTRY_COMPARE(cursor.depth(), 1);
    QCOMPARE(overrideCursorDepth(), 1);

    // Back to the lobby: the watch still waits.
    s.window->tablePages().onTableClicked(-1);
    // The lobby page is shown again.
    QCOMPARE(s.window->form().loggedInStack->currentWidget(), s.window->form().lobbyWidget);
    QCOMPARE(overrideCursorDepth(), 1);
    QCOMPARE(cursor.depth(), 1);

    // Its own answer ends it.
    s.demo.setWatchAnswered(1003, true);
    // Once the watch is answered, the table opens and the last cursor comes off.
    QTRY_VERIFY(s.window->gameController()->hasTable(1003));
    QTRY_VERIFY(s.cursorBalanced());
    QCOMPARE(overrideCursorDepth(), 0);
}

void TestMainWindowSession::watchAnswers_data()
{
    // A status of 0 means the server accepts the watch. `title` is the box expected for the other
    // statuses, and `serverWord` is the word the refusal text quotes.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("serverWord");
    // No box and no server word: the table is simply shown.
    QTest::addRow("watched") << 0 << ""
                             << "";
    // This status asks whether to rejoin instead; its box names no server word.
    QTest::addRow("already seated") << 3 << "Rejoin Table"
                                    << "";
    QTest::addRow("refused") << 1 << "Watch Failed"
                             << "Failed";
    QTest::addRow("denied") << 2 << "Watch Failed"
                            << "Denied";
}

void TestMainWindowSession::watchAnswers()
{
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QString, serverWord);
    WindowSession s;
    DemoServer& demo = s.demo;
    // Non-zero rows answer every watch with that status. Status 0 leaves the watch to the demo's
    // normal answer.
    demo.server().setResponder([&demo, status](const message_t& m) {
        if (m.front() == styx::watch_packet::class_id && status != 0) {
            const auto p = styx::decode<styx::watch_packet>(m);
            return Frames { styx::encode(styx::watch_response_packet { p.tableId, std::uint8_t(status) }) };
        }
        return demo.answer(m);
    });
    QVERIFY(s.logIn());
    QTRY_VERIFY(s.window->lobbyController()->tableModel()->hasTable(1003));
    QTRY_VERIFY(openBoxes(*s.window).isEmpty());
    // Counts the window's signal that a table is now watched.
    QSignalSpy watched(s.window.get(), &MainWindow::tableWatched);
    s.window->tablePages().watchTable(1003);
    // The watch takes the cursor at once, whatever the answer.
    QCOMPARE(s.window->waitCursor().depth(), 1);
    if (status == 0) {
        QTRY_COMPARE(s.window->form().tableSelector->currentTable(), 1003);
        QCOMPARE(watched.count(), 1);
    } else {
        QTRY_COMPARE(openBoxes(*s.window).size(), 1);
        QCOMPARE(titleOf(openBoxes(*s.window).front()), title);
    }
    if (!serverWord.isEmpty()) {
        // A refusal names the table and the server's word, and says what the player can do.
        const QString text = openBoxes(*s.window).front()->textLabel()->text();
        // The table's name in the refusal is the lobby's English name, with the `{tableId}`
        // placeholder replaced by the table id.
        const QString name = QString::fromStdString(s.demo.lobby().table(1003)->englishName)
                                 .replace(QStringLiteral("{tableId}"), QStringLiteral("1003"));
        QCOMPARE(text,
            QStringLiteral(
                "Table %1 cannot be watched now (the server answered: %2).\nIt may have closed or be starting "
                "over. Choose another table in the lobby, or try again in a little while.")
                .arg(name, serverWord));
    }
    // The mended fault: a refused watch takes its cursor back too.
    QTRY_VERIFY(s.cursorBalanced());
    // The rejoin row's box offers Yes. It is answered after the table has been removed from the
    // lobby's model.
    if (status == 3) {
        // Yes for a table that has left the lobby meanwhile: reported, nothing sent, no crash.
        s.window->lobbyController()->tableModel()->onTableRemoved(1003);
        answer(openBoxes(*s.window).front(), QDialogButtonBox::Yes);
        // The answer to Yes closes the question and opens one new box.
        QTRY_COMPARE(openBoxes(*s.window).size(), 1);
        QCOMPARE(openBoxes(*s.window).front()->textLabel()->text(), QStringLiteral("Table not accessible."));
        QCOMPARE(s.demo.server().sent<styx::join_packet>().size(), std::size_t(0));
    }
}

void TestMainWindowSession::rejoinQuestionsAtFirstSnapshot()
{
    WindowSession s;
    DemoServer& demo = s.demo;
    bool sentNotices = false;
    // Wraps the demo: every answer is kept, and the first login answer gets two notices appended,
    // one seated at 1001 and one watching 1004. `sentNotices` keeps later logins from adding them
    // again.
    demo.server().setResponder([&](const message_t& m) {
        Frames answers = demo.answer(m);
        if (m.front() == styx::login_packet::class_id && !sentNotices) {
            sentNotices = true;
            answers.push_back(styx::encode(styx::notify_seated_packet { 1001, 1, -1, {} }));
            answers.push_back(styx::encode(styx::notify_watching_packet { 1004 }));
        }
        return answers;
    });
    QVERIFY(s.logIn());
    // Both tables must be in the lobby before their names can be shown.
    QTRY_VERIFY(s.window->lobbyController()->tableModel()->hasTable(1004));
    // One question per notice, asked at each table's first snapshot.
    QTRY_COMPARE(openBoxes(*s.window).size(), 2);
    QStringList titles;
    for (ModelessMsgBox::MsgBox* box : openBoxes(*s.window))
        titles << titleOf(box) + ": " + box->textLabel()->text();
    // Sorted, so the comparison does not depend on which question opened first.
    titles.sort();
    QCOMPARE(titles,
        QStringList({ "Rejoin Table: Do you want to rejoin table Practice Classic 1001?",
            "Watch Table: Do you want to continue watching table Practice Hong Kong 1004?" }));
    // Later snapshots ask nothing more.
    QTest::qWait(300);
    // After 300 ms of further snapshots, still only the two questions.
    QCOMPARE(openBoxes(*s.window).size(), 2);
    QVERIFY(s.cursorBalanced());
}

void TestMainWindowSession::invitations()
{
    // Invitation times are measured with the fake clock. The scope guard uninstalls it however the
    // test ends, including an early return from a failed check.
    mjtest::FakeClock clock;
    mj::Clock::install(&clock);
    auto restore = qScopeGuard([] { mj::Clock::install(nullptr); });
    // A handler that does nothing, so new invitation dialogs make no attempt to draw attention
    // while the tests run.
    TableInvitationDialog::setAttentionHandler([](QWidget*, int) {});
    WindowSession s;
    QVERIFY(s.logIn());
    QTRY_VERIFY(s.window->lobbyController()->tableModel()->hasTable(1001));
    // Counts invitation dialogs that are children of the window.
    auto dialogs = [&] { return s.window->findChildren<TableInvitationDialog*>().size(); };
    // An invitation from player 501 to table 1001, pushed by the server as it would arrive.
    s.demo.server().push(styx::encode(styx::invited_packet { 501, "", 1001, 2 }));
    QTRY_COMPARE(dialogs(), 1);
    // The same inviter 600 s later: dropped; 601 s: shown. Another inviter is counted apart.
    clock.advance(600 * 1000);
    // Calls the handler directly, with table and inviter, at the times set on the fake clock.
    s.window->invitations().onInvited(1001, 501);
    QCOMPARE(dialogs(), 1);
    s.window->invitations().onInvited(1001, 502);
    QCOMPARE(dialogs(), 2);
    // 501's first invitation is now 601 s old; 502's invitation at 600 s does not change that.
    clock.advance(1000);
    s.window->invitations().onInvited(1001, 501);
    QCOMPARE(dialogs(), 3);
    // An unknown table, and the setting off.
    s.window->invitations().onInvited(9999, 503);
    QCOMPARE(dialogs(), 3);
    QSettings().setValue("game/showtableinvites", false);
    s.window->invitations().onInvited(1001, 504);
    QCOMPARE(dialogs(), 3);
    // The setting is put back, so the later invitations in this test can show.
    QSettings().setValue("game/showtableinvites", true);
    // At the lobby the player is never busy.
    QVERIFY(!s.window->tablePages().isBusyAtActiveTable());
    // Watching a hand in play at the shown table: busy at a regular table, so nobody's
    // invitation shows; a practice table never makes him busy; back at the lobby, it
    // shows again.
    TableModel* tables = s.window->lobbyController()->tableModel();
    // Waits for the table to be listed and full, then calls `joinTable`, which watches a full
    // table. It then waits until that table is shown and its model has a game in progress. Either
    // wait timing out returns false for the check to report.
    const auto watchInPlay = [&](qint32 tableId) {
        if (!QTest::qWaitFor([&] { return tables->hasTable(tableId) && tables->isTableFull(tableId); }, 10000))
            return false;
        s.window->tablePages().joinTable(tableId);
        return QTest::qWaitFor(
            [&] {
                const GameModel* model = s.window->gameController()->model(tableId);
                return s.window->form().tableSelector->currentTable() == tableId && model && model->isGameInProgress();
            },
            15000);
    };
    QVERIFY(watchInPlay(1003));
    // Watching the game in progress at 1003 does not make the player busy.
    QVERIFY(!s.window->tablePages().isBusyAtActiveTable());
    // An hour passes before the next invitation, so no earlier invitation is recent.
    clock.advance(3600 * 1000);
    // A new inviter, shown while the player watches 1003.
    s.window->invitations().onInvited(1001, 505);
    QCOMPARE(dialogs(), 4);
    QVERIFY(watchInPlay(2005));
    // Watching 2005 makes the player busy, so 506's invitation is dropped.
    QVERIFY(s.window->tablePages().isBusyAtActiveTable());
    s.window->invitations().onInvited(1001, 506);
    QCOMPARE(dialogs(), 4);
    // `-1` shows the lobby, where the player is never busy.
    s.window->tablePages().onTableClicked(-1);
    QVERIFY(!s.window->tablePages().isBusyAtActiveTable());
    // The same inviter is shown once the player is back at the lobby.
    s.window->invitations().onInvited(1001, 506);
    QCOMPARE(dialogs(), 5);
}

void TestMainWindowSession::languageChangeAsksForPagesAgain()
{
    WindowSession s;
    QVERIFY(s.logIn());
    // Each call returns the page requests received so far, in order.
    const auto pages = [&] { return s.demo.server().sent<styx::web_page_request>(); };
    const auto accountPages = [&] { return s.demo.server().sent<styx::sub_pages_request>(); };
    // The login's own requests first; then nothing more comes by itself.
    QTRY_VERIFY(!pages().empty() && !accountPages().empty());
    // The wait lets the login's own requests finish. `before` is taken only after it.
    QTest::qWait(300);
    const std::vector<styx::web_page_request> before = pages();
    const std::size_t accountBefore = accountPages().size();
    // 200 ms more with no new page request shows that none comes by itself.
    QTest::qWait(200);
    QCOMPARE(pages().size(), before.size());

    QEvent change(QEvent::LanguageChange);
    // Sent synchronously to the window, as a change of language would deliver it.
    QCoreApplication::sendEvent(s.window.get(), &change);
    // The welcome and how-to pages and the lobby's side advertisement, and the account pages.
    QTRY_COMPARE(pages().size(), before.size() + 3);
    QCOMPARE(accountPages().size(), accountBefore + 1);
    // The three requests after the change are gathered into a set, so duplicates would show up as
    // a smaller size.
    std::set<int> asked;
    for (std::size_t i = before.size(); i < before.size() + 3; ++i)
        asked.insert(pages()[i].page);
    QCOMPARE(int(asked.size()), 3);
    // Each page asked for again was also asked for at login.
    for (int page : asked) {
        QVERIFY2(std::any_of(before.begin(), before.end(), [page](const auto& r) { return r.page == page; }),
            qPrintable(QString::number(page)));
    }
}

void TestMainWindowSession::sessionEnds_data()
{
    // 0 closes the connection from the server, 1 pushes a forced logout, and 2 sends the row's raw
    // bytes.
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Each row gives the expected box title and text, the raw frame for the rows that send one,
    // and the warning that end leaves, if any.
    QTest::addColumn<QByteArray>("frame"); // sent by the server, when not empty
    QTest::addColumn<QString>("log"); // the warning the end leaves, when not empty
    QTest::addRow("server closes") << 0 << "Error"
                                   << "The server closed the connection" << QByteArray() << QString();
    QTest::addRow("forced logout") << 1 << "Forced logout"
                                   << "You were forcefully logged out!" << QByteArray() << QString();
    // The frame's length field is below the smallest frame the client accepts.
    QTest::addRow("malformed frame") << 2 << "Error"
                                     << "malformed frame: length 3 is below 5" << QByteArray::fromHex("00000003616263")
                                     << "cm:connection failed: malformed frame: length 3 is below 5";
    // The frame's length field is far beyond the cap the client enforces.
    QTest::addRow("length beyond the cap")
        << 2 << "Error"
        << "malformed frame: length 4294967295 exceeds 16777216" << QByteArray::fromHex("ffffffff0b")
        << "cm:connection failed: malformed frame: length 4294967295 exceeds 16777216";
}

void TestMainWindowSession::sessionEnds()
{
    QFETCH(int, how);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QByteArray, frame);
    QFETCH(QString, log);
    // The recorders collect the boxes and exit statuses the session's end produces, so each row
    // can count them.
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    WindowSession s;
    QVERIFY(s.logIn());
    // The expected warning is declared before it is logged, so QtTest does not report it as
    // unexpected.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(log));
    // A reference, so `bytesSent()` reads the live count at each use.
    const Connection& connection = s.window->connectionManager().connection();
    quint64 sentAtEnd = 0;
    // Remembers how many bytes had gone out at the moment the manager reported the end.
    const auto ended = [&] { sentAtEnd = connection.bytesSent(); };
    // The end is caught by both signals: an exception for the close and the bad frames, and the
    // forced logout.
    connect(&s.window->connectionManager(), &ConnectionManager::exceptionCaught, this, ended);
    connect(&s.window->connectionManager(), &ConnectionManager::forcedLogout, this, ended);
    if (how == 0)
        s.demo.server().closeClient();
    else if (how == 1)
        s.demo.server().push(styx::encode(styx::forced_logout_packet { 0, "bye" }));
    else
        s.demo.server().sendRaw(frame);
    // The session ends the program with status 1.
    QTRY_COMPARE(exits.statuses, QList<int> { 1 });
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, title);
    // Every end shows a critical box with the row's title and text.
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].text, text);
    // The lobby's paced requests go on and find the connection gone: still one box.
    QTest::qWait(500);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(exits.statuses, QList<int> { 1 });
    // A forced logout also hides the central widget.
    if (how == 1)
        QVERIFY(s.window->form().centralWidget->isHidden());
    // The close row skips the quit check below.
    if (how == 0)
        return;
    // What the program does as its loop ends (the quit report and the quit) goes nowhere
    // once the session is over.
    const std::size_t receivedAtEnd = s.demo.server().received().size();
    // Runs what the program runs as its loop ends.
    s.window->onAboutToQuit();
    QTest::qWait(300);
    // Neither the client's byte count nor the server's message count changed after the end.
    QCOMPARE(connection.bytesSent(), sentAtEnd);
    QCOMPARE(s.demo.server().received().size(), receivedAtEnd);
}

void TestMainWindowSession::quitReportBeforeQuitPacket()
{
    WindowSession s;
    QVERIFY(s.logIn());
    // Stored before the quit, so the report can carry it.
    QSettings().setValue("game/sound", false);
    // The quit question opens, and the button stays disabled while it is asked.
    s.window->on_quitButton_clicked();
    QCOMPARE(openBoxes(*s.window).size(), 1);
    QVERIFY(!s.window->form().quitButton->isEnabled());
    // One question at a time; closing asks the same one.
    s.window->on_quitButton_clicked();
    s.window->close();
    QCOMPARE(openBoxes(*s.window).size(), 1);
    QVERIFY(s.window->isVisible());
    // Answering No re-enables the button.
    answer(openBoxes(*s.window).front(), QDialogButtonBox::No);
    QTRY_VERIFY(s.window->form().quitButton->isEnabled());

    // The program's end sends the system report and the quit packet.
    s.window->onAboutToQuit();
    QTRY_COMPARE(s.demo.server().sent<styx::quit_packet>().size(), std::size_t(1));
    const auto all = s.demo.server().sentRecords().all();
    int reportAt = -1;
    int quitAt = -1;
    // Each loop keeps the last index of its record, so the check compares the positions where the
    // report and the quit were sent.
    for (int i = 0; i < int(all.size()); ++i) {
        if (all[i].get<styx::system_info_map>())
            reportAt = i;
        if (all[i].get<styx::quit_packet>())
            quitAt = i;
    }
    QVERIFY(reportAt >= 0);
    // The report went out before the quit.
    QVERIFY(reportAt < quitAt);
    // The stored setting is reported with the system facts.
    const auto& pairs = all[reportAt].get<styx::system_info_map>()->entries;
    // True when the report has this exact key and value pair.
    const auto has = [&](const std::string& key, const std::string& value) {
        return std::find(pairs.begin(), pairs.end(), std::make_pair(key, value)) != pairs.end();
    };
    QVERIFY(has("game/sound", "false"));
    // The report also names the platform, whatever its value.
    QVERIFY(std::any_of(pairs.begin(), pairs.end(), [](const auto& p) { return p.first == "system/platform"; }));
}

void TestMainWindowSession::quitYesEndsTheProgram()
{
    mjtest::BoxRecorder boxes;
    WindowSession s;
    QVERIFY(s.logIn());
    s.window->on_quitButton_clicked();
    QCOMPARE(openBoxes(*s.window).size(), 1);
    // Yes ends the program's event loop with status 0 (a guard ends it with 7 should
    // nothing else), and the quit reaches the server once, without an error box.
    QTimer::singleShot(0, s.window.get(), [&] { answer(openBoxes(*s.window).front(), QDialogButtonBox::Yes); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(7); });
    // Yes has to end this loop with status 0; the guard's 7 would fail the comparison.
    QCOMPARE(QCoreApplication::exec(), 0);
    // The quit still reaches the server after the loop has ended.
    QTRY_COMPARE(s.demo.server().sent<styx::quit_packet>().size(), std::size_t(1));
    // No box was shown.
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestMainWindowSession::quitLeavesNothingBehind_data()
{
    // Whether a table is also watched when the program quits.
    QTest::addColumn<bool>("watch");
    QTest::addRow("lobby") << false;
    QTest::addRow("watching a table") << true;
}

// A normal quit answers or cancels what is pending and ends every lobby subscription: the
// reports of unanswered requests and unbalanced subscriptions stay silent.
void TestMainWindowSession::quitLeavesNothingBehind()
{
    QFETCH(bool, watch);
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    WindowSession s;
    QVERIFY(s.logIn());
    TableModel* tables = s.window->lobbyController()->tableModel();
    QTRY_VERIFY(tables->hasTable(1003));
    if (watch) {
        s.window->tablePages().watchTable(1003);
        // The watch was answered, and its table is shown.
        QTRY_COMPARE(s.window->form().tableSelector->currentTable(), 1003);
    }
    // Nothing is pending before the quit, so only the two requests below are left unanswered.
    QTRY_COMPARE(tables->pendingRequests(), 0);
    // At least one lobby subscription is open for the quit to end.
    QVERIFY(!tables->subscribedPaths().isEmpty());
    // Requests still on their way when the program quits.
    s.window->connectionManager().query_account_balance();
    s.window->connectionManager().query_lobby_summary();
    // Any warning matching these words fails the test for the rest of this function, the window's
    // destruction included.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("unbalanced|unconsumed")));
    s.window->onAboutToQuit();
    // The quit clears the pending requests at once.
    QCOMPARE(s.window->connectionManager().serviceRequests().size(), std::size_t(0));
    // Their answers may still come: they are not handled, and end nothing.
    QTRY_VERIFY(!s.demo.server().hasClient());
    QTest::qWait(100);
    // The late answers open no box and end nothing.
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
    // The window is destroyed here, inside the test function, so warnings from its destructor are
    // still covered by `failOnWarning`.
    s.window.reset();
}

void TestMainWindowSession::registrationSendsTrimmedEmail()
{
    WindowSession s;
    s.window->onStartupFinished(true);
    QTRY_VERIFY(s.window->form().loginWindow->isVersionChecked());
    // Spaces and a tab around the address.
    s.window->onCreateUserInfo("bob", "pw", "  bob@example.com \t");
    QTRY_COMPARE(s.demo.server().sent<styx::register_user_request>().size(), std::size_t(1));
    // The address reaches the server without the surrounding whitespace.
    QCOMPARE(s.demo.server().sent<styx::register_user_request>().front().email, std::string("bob@example.com"));
}

void TestMainWindowSession::loginFromCommandLine()
{
    ScriptedServer server;
    // The server script first accepts the version exchange.
    fakeserver::acceptVersions(server);
    // The login's check returns an empty string for a match and a message otherwise. The server
    // reports that message when the credentials differ.
    server.expectRecord<styx::login_packet>(
        [](const styx::login_packet& p) {
            return p.user == "alice" && p.password == "secret" ? QString() : QStringLiteral("wrong credentials");
        },
        [](const styx::login_packet&) {
            return Frames { styx::encode(
                styx::login_response_packet { "Alice", 42, styx::session::loginOk, 1, "", {} }) };
        });
    QVERIFY(server.start());
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    // Password given as on the command line: the login goes out without the form.
    MainWindow window("127.0.0.1", server.port(), "alice", "secret", false, "web", {}, nullptr, bigScreen());
    window.onStartupFinished(true);
    QTRY_COMPARE(window.form().loggedInAsLabel->text(), QStringLiteral("Alice"));
    // Every expected record arrived.
    QVERIFY(server.scriptDone());
    QCOMPARE(QSettings().value("login/userName").toString(), QStringLiteral("alice"));
    // No box and no exit.
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
}

void TestMainWindowSession::loginStartsServerTime()
{
    ScriptedServer server;
    fakeserver::acceptVersions(server);
    answerLogin(server, styx::session::loginOk, 0);
    int queries = 0;
    // Time queries are answered with a server clock 90 minutes ahead; other messages get no
    // answer. `queries` counts the answers.
    server.setResponder([&queries](const message_t& m) {
        std::optional<message_t> answer = fakeserver::answerTimeQuery(m, 90 * 60 * 1000);
        queries += answer ? 1 : 0;
        return answer ? Frames { *answer } : Frames {};
    });
    QVERIFY(server.start());
    ServerTime serverTime;
    // The clock is installed for the rest of the test, including after the window below is
    // destroyed.
    const mj::Installation installed(&serverTime);
    // One ping update is expected for each answered time query.
    QSignalSpy pings(&serverTime, &ServerTime::updatedPing);
    {
        MainWindow window("127.0.0.1", server.port(), "alice", "secret", false, "web", {}, nullptr, bigScreen());
        window.onStartupFinished(true);
        QTRY_COMPARE(window.form().loggedInAsLabel->text(), QStringLiteral("Alice"));
        // The clock uses this window's connection manager.
        QCOMPARE(serverTime.connectionManager(), &window.connectionManager());
        // The answer may have come while the login was awaited.
        QTRY_COMPARE_WITH_TIMEOUT(pings.count(), 1, 5000);
        // Exactly one time query was answered while the window was alive.
        QCOMPARE(queries, 1);
        // The server's clock is an hour and a half ahead, and so is the estimate.
        const qint64 ahead = QDateTime::currentDateTimeUtc().msecsTo(serverTime.currentDateTime());
        // The estimate is within 5 s of 5,400,000 ms ahead.
        QVERIFY2(qAbs(ahead - 90 * 60 * 1000) < 5000, qPrintable(QString::number(ahead)));
    }
    // The window's connection is gone with it; the clock no longer asks.
    QCOMPARE(serverTime.connectionManager(), nullptr);
    QVERIFY(!serverTime.isQueryPending());
    // The script reports no failures.
    QCOMPARE(server.failures(), QStringList());
}

void TestMainWindowSession::sessionEndsBeforeLobby_data()
{
    // 0 to 4 are plain TCP ends before the lobby. 5 is TLS with a certificate the client does not
    // trust, and 6 is a TLS connection to a peer that answers in plain text.
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addRow("server closes") << 0 << "Error"
                                   << "The server closed the connection";
    QTest::addRow("forced logout") << 1 << "Forced logout"
                                   << "You were forcefully logged out!";
    // An empty text: the test only checks that the box says something.
    QTest::addRow("version mismatch") << 2 << "Error"
                                      << "";
    QTest::addRow("close in the middle of a frame") << 3 << "Error"
                                                    << "The server closed the connection";
    QTest::addRow("malformed frame") << 4 << "Error"
                                     << "malformed frame: length 3 is below 5";
    QTest::addRow("untrusted certificate") << 5 << "Error"
                                           << "Unable to establish secure connection to server\n"
                                              "The server's certificate is not trusted.";
    QTest::addRow("peer without TLS") << 6 << "Error"
                                      << "Network error";
}

void TestMainWindowSession::sessionEndsBeforeLobby()
{
    QFETCH(int, how);
    QFETCH(QString, title);
    QFETCH(QString, text);
    ScriptedServer server;
    // A peer that answers the TLS handshake with plain text and keeps the line open.
    QTcpServer plainPeer;
    connect(&plainPeer, &QTcpServer::newConnection, this,
        [&] { plainPeer.nextPendingConnection()->write("HTTP/1.1 400 Bad Request\r\n\r\n"); });
    QTemporaryDir pkiDir;
    // Rows 5 and 6 connect with TLS.
    const bool tls = how >= 5;
    if (how == 5) {
        // Self-signed and not trusted, so the client refuses the server's certificate.
        fakeserver::TestPki pki;
        QCOMPARE(fakeserver::makeSelfSignedPki(pkiDir.path(), pki), QString());
        server.useTls(pki.serverCertificate, pki.serverKey);
        fakeserver::acceptVersions(server);
    } else if (how == 2) {
        // Echoes the game and partner ids with a last field of 1, for the version mismatch.
        server.expectRecord<styx::platform_version_packet>({}, [](const styx::platform_version_packet& p) {
            return Frames { styx::encode(styx::platform_version_packet { p.gameId, p.partnerId, 1 }) };
        });
    } else if (how != 6) {
        fakeserver::acceptVersions(server);
        answerLogin(server, styx::session::loginOk, 0);
        if (how == 0)
            server.closeConnection();
        else if (how == 1)
            server.sendRecord(styx::forced_logout_packet { 0, "bye" });
        else if (how == 3)
            server.sendPartialAndClose(styx::encode(styx::system_message_packet { 1, 1, "cut", {} }), 9);
        else
            server.sendRaw(QByteArray::fromHex("00000003616263"));
    }
    quint16 port = 0;
    // Row 6 connects to the plain-text peer; every other row connects to the scripted server.
    if (how == 6) {
        QVERIFY(plainPeer.listen(QHostAddress::LocalHost));
        port = plainPeer.serverPort();
    } else {
        QVERIFY(server.start());
        port = server.port();
    }
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    MainWindow window("127.0.0.1", port, "alice", "secret", tls, "web", {}, nullptr, bigScreen());
    window.onStartupFinished(true);
    // Every row ends with status 1.
    QTRY_COMPARE(exits.statuses, QList<int> { 1 });
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, title);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    // Rows with text compare it exactly; the version-mismatch row only needs some text.
    if (!text.isEmpty())
        QCOMPARE(boxes.boxes[0].text, text);
    else
        QVERIFY(!boxes.boxes[0].text.isEmpty());
    // One end, one box: the close that follows a failure is not reported again.
    QTest::qWait(100);
    // After 100 ms more, still one box.
    QCOMPARE(boxes.boxes.size(), 1);
}

void TestMainWindowSession::refusedAsksToRetryLanguages_data()
{
    QTest::addColumn<QString>("language");
    // False runs the connection manager alone, with its own retry question.
    QTest::addColumn<bool>("withWindow");
    QTest::addRow("English") << "en" << true;
    QTest::addRow("Japanese") << "ja" << true;
    // The connection manager reports the "no"; only the window ends the program.
    QTest::addRow("manager without a window") << "en" << false;
}

void TestMainWindowSession::refusedAsksToRetryLanguages()
{
    QFETCH(QString, language);
    QFETCH(bool, withWindow);
    // Loads the resources and search paths the translations need before choosing the language.
    registerResourceBundles();
    setupSearchPaths({});
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(language));
    // Every box is answered with Abort, the "no" to retrying.
    mjtest::BoxRecorder boxes(QMessageBox::Abort);
    mjtest::ExitRecorder exits;
    if (!withWindow) {
        // `cm` is built without a window, and its retry question is answered with false.
        ConnectionManager cm(false);
        QStringList questions;
        cm.setRetryQuestion([&questions](const QString& text) {
            questions << text;
            return false;
        });
        QSignalSpy abandoned(&cm, &ConnectionManager::connectionAbandoned);
        // Nothing listens on a free port, so the connection is refused.
        cm.connectToHost(QStringLiteral("127.0.0.1"), freePort());
        // Answering false abandons the connection once.
        QTRY_COMPARE(abandoned.count(), 1);
        QCOMPARE(questions.size(), 1);
        // The question's text mentions the refusal.
        QVERIFY(questions[0].contains("refused"));
        QTest::qWait(100);
        // Without a window, nothing ends the program and no box opens.
        QCOMPARE(exits.statuses, QList<int> {});
        QCOMPARE(boxes.boxes.size(), 0);
        return;
    }
    // The window, on the same free port, asks through a box.
    MainWindow window("127.0.0.1", freePort(), "alice", "secret", false, "web", {}, nullptr, bigScreen());
    window.onStartupFinished(true);
    // Abort ends the program with status 1.
    QTRY_COMPARE(exits.statuses, QList<int> { 1 });
    QCOMPARE(boxes.boxes.size(), 1);
    // The box offers Retry and Abort.
    QCOMPARE(boxes.boxes[0].buttons, QMessageBox::Retry | QMessageBox::Abort);
    QVERIFY(!boxes.boxes[0].text.isEmpty());
    // The retry box's title stays untranslated in every language.
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Error"));
    // The English text mentions the refusal; translated texts are not checked for the word.
    if (language == "en")
        QVERIFY(boxes.boxes[0].text.contains("refused"));
}

void TestMainWindowSession::connectionStarterIsPerWindow()
{
    ScriptedServer server;
    fakeserver::acceptVersions(server);
    answerLogin(server, styx::session::loginOk, 0);
    QVERIFY(server.start());
    QStringList starts;
    ConnectionManager* given = nullptr;
    MainWindowSeams recordingSeams = bigScreen();
    // The seam records the manager and the host and port it was handed, and opens no connection.
    recordingSeams.connectionStarter = [&](ConnectionManager& connection, const QString& host, quint16 port) {
        given = &connection;
        starts << QStringLiteral("%1:%2").arg(host).arg(port);
    };
    MainWindow recording("127.0.0.1", server.port(), "alice", "secret", false, "web", {}, nullptr, recordingSeams);
    MainWindow plain("127.0.0.1", server.port(), "alice", "secret", false, "web", {}, nullptr, bigScreen());

    recording.onStartupFinished(true);
    // Starting the recording window called the starter once, with the window's host and port.
    QCOMPARE(starts, QStringList { QStringLiteral("127.0.0.1:%1").arg(server.port()) });
    // The manager given is the recording window's own.
    QCOMPARE(given, &recording.connectionManager());
    // The other window keeps the default and opens its connection itself.
    plain.onStartupFinished(true);
    QTRY_COMPARE(plain.form().loggedInAsLabel->text(), QStringLiteral("Alice"));
    // Still one recorded start: the plain window opened its own connection.
    QCOMPARE(starts.size(), 1);
    // Only the plain window reached the server.
    QCOMPARE(server.connectionCount(), 1);
    // The recording window's connection never opened.
    QCOMPARE(recording.connectionManager().connection().state(), QAbstractSocket::UnconnectedState);
}

void TestMainWindowSession::silentServerEndsTheSession_data()
{
    // `how` picks the step that goes silent; `lobbyFirst` rows wait for the login to finish first.
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("lobbyFirst");
    QTest::addRow("drips before the version answers") << 0 << false;
    QTest::addRow("drips the login answer") << 1 << false;
    QTest::addRow("drips after the login") << 2 << true;
    QTest::addRow("stops answering time queries") << 3 << true;
    // The connection is taken, but the TLS handshake is never answered.
    QTest::addRow("takes the connection, never answers TLS") << 4 << false;
    // The connection attempt is never accepted.
    QTest::addRow("never takes the connection") << 5 << false;
}

// A server that goes silent, or trickles a byte now and then, ends the session as a closed
// connection once the step it leaves waiting has had its time: one "Error" box, status 1.
void TestMainWindowSession::silentServerEndsTheSession()
{
    QFETCH(int, how);
    QFETCH(bool, lobbyFirst);
    // The short limit for the step under test, and a long one for every other step.
    constexpr int limitMs = 2000;
    constexpr int longMs = 60000;
    // A frame that takes forty seconds to trickle in at a byte every 100 ms.
    const message_t endless = styx::encode(styx::system_message_packet { 1, 1, std::string(400, 'x'), {} });
    // The encoded frame's bytes, dripped out one at a time.
    const QByteArray trickle(reinterpret_cast<const char*>(endless.data()), qsizetype(endless.size()));

    ScriptedServer server;
    // Row 0 drips after the version packet, row 1 after the login, and row 2 after the login
    // answer. Row 3 answers the login and relies on the time queries going unanswered.
    if (how == 0) {
        server.expectRecord<styx::platform_version_packet>();
        server.drip(trickle, 100);
    } else if (how == 1) {
        fakeserver::acceptVersions(server);
        server.expectRecord<styx::login_packet>();
        server.drip(trickle, 100);
    } else if (how == 2) {
        fakeserver::acceptVersions(server);
        answerLogin(server, styx::session::loginOk, 0);
        server.drip(trickle, 100);
    } else if (how == 3) {
        fakeserver::acceptVersions(server);
        answerLogin(server, styx::session::loginOk, 0);
    }
    // Only the first time query is answered; the lobby's other requests never are.
    int timeAnswers = 0;
    // The first time query is answered; every later message gets nothing.
    server.setResponder([&timeAnswers](const message_t& m) {
        std::optional<message_t> answer = timeAnswers == 0 ? fakeserver::answerTimeQuery(m) : std::nullopt;
        timeAnswers += answer ? 1 : 0;
        return answer ? Frames { *answer } : Frames {};
    });
    // Takes the connection and says nothing, not even its part of the TLS handshake.
    QTcpServer mute;
    // The taken socket stays a child of the listener, so the connection stays open and silent.
    connect(&mute, &QTcpServer::newConnection, this, [&mute] { mute.nextPendingConnection(); });
    // A listener whose queue is full: the system drops the client's connection attempts.
    QTcpServer full;
    QTcpSocket filler;
    quint16 port = 0;
    if (how == 4) {
        QVERIFY(mute.listen(QHostAddress::LocalHost));
        port = mute.serverPort();
    } else if (how == 5) {
        // No backlog, accepting paused, and `filler` holding the one slot. The client's attempt
        // then stays in the connecting state.
        full.setListenBacklogSize(0);
        QVERIFY(full.listen(QHostAddress::LocalHost));
        full.pauseAccepting();
        filler.connectToHost(QHostAddress::LocalHost, full.serverPort());
        QVERIFY(filler.waitForConnected(5000));
        port = full.serverPort();
    } else {
        QVERIFY(server.start());
        port = server.port();
    }

    // Only the step under test has a short limit.
    MainWindowSeams seams = bigScreen();
    // Each of the four connection limits is short only for the row it targets: the first for row
    // 5, the second for row 4, the third for row 0 and the fourth for row 1.
    seams.connectionLimits = { how == 5 ? limitMs : longMs, how == 4 ? limitMs : longMs, how == 0 ? limitMs : longMs,
        how == 1 ? limitMs : longMs };
    ServerTime serverTime;
    const mj::Installation installed(&serverTime);
    // The clock asks every 300 ms. Its answer timeout and silence limit are short only for rows 2
    // and 3.
    serverTime.setQueryIntervalMs(300);
    serverTime.setAnswerTimeoutMs(how == 2 || how == 3 ? limitMs : longMs);
    serverTime.setSilenceLimitMs(how == 2 || how == 3 ? limitMs : longMs);
    // Counts the clock's updates, so row 3 can wait for its one answered query.
    QSignalSpy pings(&serverTime, &ServerTime::updatedPing);
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    // Only row 4 connects with TLS, which gives the mute peer a handshake to ignore.
    MainWindow window("127.0.0.1", port, "alice", "secret", how == 4, "web", {}, nullptr, seams);
    window.onStartupFinished(true);
    // Rows 2 and 3 wait for the login to complete first.
    if (lobbyFirst)
        QTRY_COMPARE(window.form().loggedInAsLabel->text(), QStringLiteral("Alice"));
    // Row 3 waits for the one answered query before going silent.
    if (how == 3)
        QTRY_COMPARE(pings.count(), 1);
    // Alive while the step still has time.
    QTest::qWait(limitMs / 2);
    QCOMPARE(exits.statuses, QList<int> {});
    QCOMPARE(boxes.boxes.size(), 0);
    if (how >= 4) {
        const Connection& line = window.connectionManager().connection();
        // Row 4 is connected but not encrypted; row 5 is still connecting.
        QCOMPARE(line.state(), how == 4 ? QAbstractSocket::ConnectedState : QAbstractSocket::ConnectingState);
        QVERIFY(!line.isEncrypted());
    }

    // The limit plus 5 s slack for the close and the box.
    QTRY_COMPARE_WITH_TIMEOUT(exits.statuses, QList<int> { 1 }, limitMs + 5000);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("The server closed the connection"));
    // The line is closed, and the session is not logged in.
    QCOMPARE(window.connectionManager().connection().state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!window.connectionManager().isLoggedIn());
    // Row 0 never got past the version check.
    if (how == 0)
        QVERIFY(!window.form().loginWindow->isVersionChecked());
    // Row 1 never showed a name.
    if (how == 1)
        QVERIFY(window.form().loggedInAsLabel->text().isEmpty());
    // The clock asks no more on the closed line, and the end is not reported twice.
    QVERIFY(!serverTime.isQueryPending());
    // A further limit's worth of time brings no second box.
    QTest::qWait(limitMs);
    QCOMPARE(boxes.boxes.size(), 1);
    // The script reports no failures.
    QCOMPARE(server.failures(), QStringList());
}

void TestMainWindowSession::screenshots()
{
    // Dressed as the client dresses it.
    const mjtest::ClientLook look(QSize(1280, 800));
    GameBackground felt;
    // The felt background installed for the table screenshot.
    const mj::Installation installedFelt(&felt);
    // Stored before the window is built, so the lobby opens on that tab.
    QSettings().setValue("game/lobbyTab", 1);
    WindowSession s;
    QVERIFY(s.logIn());
    TableModel* tables = s.window->lobbyController()->tableModel();
    QTRY_VERIFY(tables->hasTable(1001));
    QTRY_VERIFY(s.window->lobbyWindow()->tableView()->model()->rowCount() > 0);
    // Selecting a row puts a highlighted table in the lobby screenshot.
    emit s.window->lobbyWindow()->tableSelected(1001);
    // 300 ms lets the window repaint before the grab.
    QTest::qWait(300);
    // Each grab must produce a non-empty image.
    QVERIFY(!mjtest::grab(s.window.get(), QStringLiteral("main-window-lobby")).isEmpty());
    // The second shot is the joined table's page.
    s.window->tablePages().joinTable(1001);
    QTRY_COMPARE(s.window->form().tableSelector->currentTable(), 1001);
    QTest::qWait(300);
    QVERIFY(!mjtest::grab(s.window.get(), QStringLiteral("main-window-table")).isEmpty());
}

// The coming-event notice under the top bar (the demo announces a maintenance) covers neither
// the logo nor the tabs, at the smallest window the client supports.
void TestMainWindowSession::noticeClearsLogoAndTabs()
{
    // The client's look at the smallest supported window.
    const mjtest::ClientLook look(QSize(1024, 768));
    WindowSession s;
    QVERIFY(s.logIn());
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    // The window takes exactly that size.
    QCOMPARE(s.window->size(), QSize(1024, 768));
    ComingEventPopup* notice = nullptr;
    // Waits until the notice exists and shows.
    QTRY_VERIFY((notice = s.window->findChild<ComingEventPopup*>()) && notice->isVisible());
    QWidget* parent = notice->parentWidget();
    // Maps a widget's origin into the notice's parent, so its rectangle compares with the notice's
    // geometry in one coordinate system.
    const auto inParent = [&](QWidget* w) { return QRect(w->mapTo(parent, QPoint(0, 0)), w->size()); };
    QLabel* logo = s.window->form().logo;
    // The logo has a pixmap, so its rectangle has a real area to test against.
    QVERIFY(!logo->pixmap().isNull());
    QVERIFY2(!notice->geometry().intersects(inParent(logo)),
        qPrintable(QStringLiteral("%1 over the logo").arg(notice->geometry().left())));
    QVERIFY(!notice->geometry().intersects(inParent(s.window->form().mainTabs->tabBar())));
    // Still under the top bar.
    QCOMPARE(notice->geometry().top(), inParent(s.window->form().topBar).bottom());
}

// At 1024 x 768, the smallest window the client supports, the six tabs stand side by side
// whole: no scroll arrows, no tab cut at the edge.
void TestMainWindowSession::everyTabWholeAtTheSmallestWindow()
{
    // The client's look at the smallest supported window.
    const mjtest::ClientLook look(QSize(1024, 768));
    WindowSession s;
    QVERIFY(s.logIn());
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    // The window takes exactly that size.
    QCOMPARE(s.window->size(), QSize(1024, 768));
    QTabBar* tabs = s.window->form().mainTabs->tabBar();
    QCOMPARE(tabs->count(), 6);
    // A size hint no wider than the bar means the bar needs no scroll arrows. It is retried while
    // the layout settles.
    QTRY_VERIFY2(tabs->sizeHint().width() <= tabs->width(),
        qPrintable(QStringLiteral("%1 px of tabs in %2").arg(tabs->sizeHint().width()).arg(tabs->width())));
    // Each tab's right edge lies inside the bar; a failure names the tab.
    for (int i = 0; i < tabs->count(); ++i)
        QVERIFY2(tabs->tabRect(i).right() < tabs->width(), qPrintable(tabs->tabText(i)));
}

MJ_TEST_MAIN(TestMainWindowSession)
#include "tst_main_window_session.moc"
