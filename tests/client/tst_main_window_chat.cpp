// The main window's chat against the demo game server and a real Prosody: the XMPP session
// starts once after login, the lobby pane joins the configured room and shows a second
// account's line, the friends tab lists a friend who granted the request, the player menu
// offers the friend entries, and without a server the pane says the chat is unavailable.
#include "account/PlayerDb.h"
#include "account/ServerTime.h"
#include "app/Identity.h"
#include "base/Clock.h"
#include "chat/ChatController.h"
#include "chat/ChatOutputWidget.h"
#include "chat/ChatWindow.h"
#include "chat/ConferenceWidget.h"
#include "chat/FriendsWindow.h"
#include "client/LobbyMusic.h"
#include "client/LoginWindow.h"
#include "client/MainWindow.h"
#include "client/XmppChat.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/ScriptedServer.h"
#include "lobby/LobbyController.h"
#include "lobby/TableModel.h"
#include "net/Connection.h"
#include "net/MessageBuffer.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"
#include "server/TablePackets.h"
#include "server/WireRecords.h"
#include "ui/UTabWidget.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPMessage.h"
#include "xmpp/XMPPRosterModel.h"

#include "MainWindowSession.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "support/XmppServers.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>

using fakeserver::DemoServer;

namespace {

const QString password = QStringLiteral("secret");

struct Account {
    std::int32_t id;
    std::string name;
    std::int32_t flags;
};

// The window logs in as alice and gets the demo server's first id.
const std::vector<Account>& accounts()
{
    static const std::vector<Account> all { { 1000, "alice", 0 }, { 1001, "Mei", 1 } };
    return all;
}

// A demo server whose client configuration points at the given XMPP port, and a window
// with a real chat side logging in to it.
struct WindowSession : mjtest::MainWindowSession<XmppChat> {
    WindowSession(const mjtest::TestCa& ca, quint16 xmppPort)
        : MainWindowSession(options())
    {
        // As the program does: the chat side is made first, and the test authority joins
        // the default ones just before the first connection.
        addDefaultCaCertificates({ ca.caCertificate });
        demo.server().setResponder([this, xmppPort](const message_t& m) -> std::vector<message_t> {
            if (m.front() == styx::service_envelope::class_id) {
                const auto envelope = styx::decode<styx::service_envelope>(m);
                const message_t inner = open_inner_message(envelope.inner);
                // The accounts' names; Mei is a manager.
                if (!inner.empty() && inner.front() == styx::query_screenname_request::class_id) {
                    const std::string asked = styx::decode<styx::query_screenname_request>(inner).screenName;
                    for (const Account& a : accounts()) {
                        if (asked == a.name || asked == "player-" + std::to_string(a.id))
                            return { styx::encode(
                                styx::service_envelope { -1, envelope.sequenceNumber, envelope.serviceId, 1,
                                    styx::encode(styx::query_screenname_response { a.name, a.id, a.flags }) }) };
                    }
                    // Nobody else is known.
                    return { styx::encode(styx::service_envelope { -1, envelope.sequenceNumber, envelope.serviceId, 1,
                        styx::encode(styx::error_response { 11, {} }) }) };
                }
                if (!inner.empty() && inner.front() == styx::client_config_request::class_id) {
                    ++configsAsked;
                    const styx::client_config config { "localhost:" + std::to_string(xmppPort), "conference.localhost",
                        "lobby@conference.localhost", "search.localhost" };
                    return { styx::encode(styx::service_envelope {
                        -1, envelope.sequenceNumber, envelope.serviceId, 1, styx::encode(config) }) };
                }
            }
            if (m.front() == styx::player_info_request_packet::class_id) {
                const auto request = styx::decode<styx::player_info_request_packet>(m);
                for (const Account& a : accounts()) {
                    if (request.playerId == a.id)
                        return { styx::encode(styx::player_info_packet { a.id, a.name, {} }) };
                }
            }
            return demo.answer(m);
        });
        start();
    }

    static fakeserver::DemoServerOptions options()
    {
        fakeserver::DemoServerOptions o;
        o.botDelayMs = 50;
        // No credentials text in the login answer: the XMPP password is the one typed at login.
        o.chatCredentials.clear();
        return o;
    }

    // The XMPP server knows the accounts by this password.
    bool logIn() { return MainWindowSession::logIn(password); }

    ~WindowSession() { QSslConfiguration::setDefaultConfiguration(defaultsBefore); }

    const QSslConfiguration defaultsBefore = QSslConfiguration::defaultConfiguration();
    int configsAsked = 0;
};

// A second account in the lobby room, through its own client and pane.
struct Peer {
    Peer(const mjtest::TestCa& ca, quint16 port, qint32 pid, const QString& name)
    {
        db.setPlayer(pid, name);
        // The game server's answer about the window's player, whom this side has no connection to ask.
        db.onQueryScreennameOk(-1, QStringLiteral("alice"), 1000, 0);
        db.onQueryScreennameOk(-1, QStringLiteral("Mei"), 1001, 1);
        controller.conferenceService = QStringLiteral("conference.localhost");
        controller.lobbyRoom = XMPPJid::fromString(QStringLiteral("lobby@conference.localhost"));
        pane.setChatController(&controller);
        client.setCaCertificates({ ca.caCertificate });
        client.setCredentials(QString::number(pid), password);
        client.connectToHost(QStringLiteral("localhost"), port, XMPPClient::TlsRequired);
    }
    ConnectionManager cm { false };
    PlayerDb db { &cm, nullptr };
    XMPPClient client;
    // Grants the window's friendship request.
    XMPPRosterModel roster { &client };
    ChatController controller { &db, &client };
    ConferenceWidget pane { nullptr, 0 };
};

QString lobbyText(MainWindow& window)
{
    ConferenceWidget* pane = window.lobbyChat();
    return pane ? pane->output()->toPlainText() : QString();
}

}

class TestMainWindowChat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lobbyChatAndFriendsThroughProsody();
    void unreachableServerSaysUnavailable();

private:
    mjtest::TestCa m_ca;
};

void TestMainWindowChat::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
    QDir::setSearchPaths(QStringLiteral("textimages"), { QStringLiteral("resources:/text-images") });
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("main-window-chat-ca"))), QString());
}

void TestMainWindowChat::lobbyChatAndFriendsThroughProsody()
{
    if (const QString missing = mjtest::XmppTestServer::missingProgram(mjtest::XmppTestServer::Prosody);
        !missing.isEmpty())
        MJ_SKIP_UNINSTALLED(missing);
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("main-window-chat-XXXXXX")));
    mjtest::XmppTestServer server(mjtest::XmppTestServer::Prosody);
    // The demo server gives the first login the id 1000 and no credentials text, so the
    // window's XMPP password is the one typed at login.
    const QString problem = server.start(
        dir.path(), m_ca, { { QStringLiteral("1000"), password }, { QStringLiteral("1001"), password } });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    WindowSession s(m_ca, server.port());
    QVERIFY(s.started);
    XMPPClient* client = s.chat.xmppClient();
    QSignalSpy connected(client, &XMPPClient::connected);
    QVERIFY(s.logIn());
    QCOMPARE(s.demo.lastPlayerId(), 1000);
    QVERIFY(s.window->lobbyChat());
    QVERIFY(s.window->friendsWindow());
    QTRY_VERIFY_WITH_TIMEOUT(client->state() == XMPPClient::ConnectedState, 30000);
    QCOMPARE(s.chat.startCount(), 1);
    QCOMPARE(client->jid().bare().toString(), QStringLiteral("1000@localhost"));
    QCOMPARE(s.window->friendsWindow()->searchService().toString(), QStringLiteral("search.localhost"));
    QTRY_VERIFY_WITH_TIMEOUT(s.window->lobbyChat()->isJoined(), 15000);
    QCOMPARE(s.window->lobbyChat()->conference().nick(), QStringLiteral("alice"));

    // A second configuration starts nothing new.
    ClientConfig again;
    again.setXmppServer(QStringLiteral("elsewhere.example:5223"));
    emit s.window->connectionManager().clientConfig(again);
    QCOMPARE(s.chat.startCount(), 1);
    QCOMPARE(connected.count(), 1);
    QCOMPARE(client->state(), int(XMPPClient::ConnectedState));

    // A line from another account reaches the lobby pane, and ours reaches it.
    Peer mei(m_ca, server.port(), 1001, QStringLiteral("Mei"));
    QTRY_VERIFY_WITH_TIMEOUT(mei.client.state() == XMPPClient::ConnectedState, 30000);
    mei.pane.joinLobbyRoom();
    QTRY_VERIFY_WITH_TIMEOUT(mei.pane.isJoined(), 15000);
    auto* meiInput = mei.pane.findChild<QLineEdit*>(QStringLiteral("chatInput"));
    meiInput->setText(QStringLiteral("hello <i>lobby</i>"));
    mei.pane.onReturnPressed();
    // Mei is a manager: her name carries the mark, an object character in the plain text.
    const QString mark(QChar::ObjectReplacementCharacter);
    QTRY_VERIFY_WITH_TIMEOUT(
        lobbyText(*s.window).contains(QStringLiteral("Mei") + mark + QStringLiteral(": hello <i>lobby</i>")), 10000);
    QVERIFY(!s.window->lobbyChat()->output()->toHtml().contains(QStringLiteral("<i>lobby")));
    auto* ownInput = s.window->lobbyChat()->findChild<QLineEdit*>(QStringLiteral("chatInput"));
    QVERIFY(ownInput->isEnabled());
    ownInput->setText(QStringLiteral("hi Mei"));
    s.window->lobbyChat()->onReturnPressed();
    QTRY_VERIFY_WITH_TIMEOUT(mei.pane.output()->toPlainText().contains(QStringLiteral("alice: hi Mei")), 10000);
    // The lobby hides joins: Mei's arrival is no line.
    QVERIFY(!lobbyText(*s.window).contains(QStringLiteral("joined the chat")));

    // The texts of the player menu for a name, "(disabled)" marking the explanations.
    const auto menuTexts = [&s](const QString& name) {
        s.window->onUserMenuRequested(name, QPoint(10, 10));
        QStringList texts;
        for (const QAction* action : s.window->userMenu().actions())
            texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        return texts;
    };
    // Asking Mei for friendship from her player menu; her client grants it, and the friends
    // tab lists her.
    FriendsWindow* friends = s.window->friendsWindow();
    QTRY_COMPARE(menuTexts(QStringLiteral("Mei")), QStringList { QStringLiteral("Add to friends") });
    QCOMPARE(
        s.window->userMenu().actions().first()->data().value<XMPPJid>().toString(), QStringLiteral("1001@localhost"));
    s.window->userMenu().actions().first()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(friends->friendList()->model()->rowCount(), 1, 15000);
    const QModelIndex row = friends->friendList()->model()->index(0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!row.data(Qt::DecorationRole).value<QIcon>().isNull(), 10000);
    QVERIFY(!row.data(Qt::ToolTipRole).toString().isEmpty());
    QTRY_COMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("Mei"));
    const XMPPRosterItem* item = s.window->rosterModel()->itemForJid(QStringLiteral("1001@localhost"));
    QVERIFY(item);
    QVERIFY(item->subscribeFlags & 1);
    QTRY_VERIFY_WITH_TIMEOUT(item->bestPresence() != nullptr, 10000);

    // The player menu: oneself, then a friend who plays nowhere.
    QTRY_COMPARE(menuTexts(QStringLiteral("alice")), QStringList { QStringLiteral("This is you (disabled)") });
    QTRY_COMPARE(menuTexts(QStringLiteral("Mei")), QStringList { QStringLiteral("Friend is not playing (disabled)") });

    // The colours the application's style sheet gives the lobby pane.
    s.window->lobbyChat()->setStyleSheet(
        QStringLiteral("ChatOutputWidget { background: #3a2a1c; qproperty-timeColor: #fff4be;"
                       " qproperty-nickColor: #ded4a5; qproperty-chatMessageColor: #e8e8e8; }"));
    friends->friendList()->setCurrentIndex(row);
    s.window->form().mainTabs->setCurrentIndex(4);
    s.window->resize(1280, 800);
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    QTRY_VERIFY(s.window->lobbyChat()->isVisible());
    const QString shot = mjtest::grab(s.window.get(), QStringLiteral("main-window-chat"));
    QVERIFY(!shot.isEmpty());

    // Mei sits at a table the lobby knows: her entry offers to watch it, which asks the server.
    QTRY_VERIFY(s.window->lobbyController()->tableModel()->hasTable(1001));
    mei.client.addTablePresence(QStringLiteral("101/Practice/Classic/1001"));
    QTRY_COMPARE_WITH_TIMEOUT(menuTexts(QStringLiteral("Mei")).size(), 1, 10000);
    QTRY_VERIFY(menuTexts(QStringLiteral("Mei")).first().startsWith(QStringLiteral("Watch table ")));
    QCOMPARE(s.window->userMenu().actions().first()->data().toInt(), 1001);
    s.window->userMenu().actions().first()->trigger();
    QTRY_COMPARE(s.demo.server().sent<styx::watch_packet>().size(), std::size_t(1));
    QCOMPARE(s.demo.server().sent<styx::watch_packet>().front().tableId, 1001);

    // Mei, a manager, writes privately: the window's chat manager opens a shown chat window.
    XMPPMessage note(XMPPJid::fromString(QStringLiteral("1000@localhost")), XMPPMessage::Chat);
    note.setThread(QStringLiteral("welcome-1"));
    note.setBody(QStringLiteral("welcome, alice"));
    mei.client.sendMessage(note);
    QTRY_COMPARE_WITH_TIMEOUT(s.window->findChildren<ChatWindow*>().size(), 1, 10000);
    ChatWindow* managerChat = s.window->findChildren<ChatWindow*>().first();
    QTRY_VERIFY(managerChat->isVisible());
    QTRY_VERIFY(managerChat->output()->toPlainText().contains(QStringLiteral("welcome, alice")));

    // Mei goes: her entry says so.
    mei.client.disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(
        menuTexts(QStringLiteral("Mei")), QStringList { QStringLiteral("Friend is offline (disabled)") }, 10000);
}

void TestMainWindowChat::unreachableServerSaysUnavailable()
{
    // A port nobody listens on: the session fails at once and the lobby pane says so.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 deadPort = probe.serverPort();
    probe.close();
    WindowSession s(m_ca, deadPort);
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    QTRY_COMPARE(s.chat.startCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(lobbyText(*s.window).contains(QStringLiteral("Chat is not available")), 15000);
    QCOMPARE(lobbyText(*s.window).count(QStringLiteral("Chat is not available")), 1);
    QVERIFY(!s.window->lobbyChat()->isJoined());
    // The rest of the window goes on: the friends tab is there and empty.
    QCOMPARE(s.window->friendsWindow()->friendList()->model()->rowCount(), 0);
}

MJ_TEST_MAIN(TestMainWindowChat)
#include "tst_main_window_chat.moc"
