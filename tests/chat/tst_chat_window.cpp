// Private chat windows: a manager's message opens a shown "Manager chat", an ordinary
// user's opens nothing and drops the conversation, a chat the user
// asked for keeps every answer, and sending outside the session says so.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "chat/ChatOutputWidget.h"
#include "chat/ChatWindow.h"
#include "server/ConnectionManager.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "xmpp/XMPPChat.h"
#include "xmpp/XMPPClient.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The domain of every address the tests build; the user part of an address is the player id
// written out in decimal.
const QString domain = QStringLiteral("chat.test");

// Player pid's chat address: 1002 with resource "desk" gives user "1002" at chat.test on that
// resource, and without a resource it is the bare address.
XMPPJid jidOf(qint32 pid, const QString& resource = QString())
{
    return XMPPJid(domain, QString::number(pid), resource);
}

// A chat message to player 1, the own player in Host, from pid's "desk" resource; a thread is set
// only when one is given.
XMPPMessage incoming(qint32 pid, const QString& body, const QString& thread = QString())
{
    XMPPMessage message(jidOf(1), XMPPMessage::Chat);
    message.setFrom(jidOf(pid, QStringLiteral("desk")));
    message.setBody(body);
    if (!thread.isEmpty())
        message.setThread(thread);
    return message;
}

// One entry per text block of the window's output. An empty first block is dropped, then the next
// block, the date line, is skipped too, so a window holding one message gives one line and a fresh
// window an empty list.
QStringList shownLines(const ChatWindow& window)
{
    QStringList out;
    for (QTextBlock b = window.output()->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    if (!out.isEmpty() && out.first().isEmpty())
        out.removeFirst();
    return out.mid(1); // after the date line
}

// The main window's side of private chats, without a server. The player database knows
// the answers of the game server about 1001 (a manager) and 1002 (an ordinary user).
struct Host {
    // Player 1 is the own player. The last argument of the two screen-name answers is what sets
    // 1001 apart from 1002. The fixed 640 x 480 size gives the centre that the chat windows are
    // checked against.
    Host()
    {
        db.setPlayer(1, QStringLiteral("Me"));
        db.onQueryScreennameOk(-1, QStringLiteral("player-1001"), 1001, 1);
        db.onQueryScreennameOk(-1, QStringLiteral("player-1002"), 1002, 0);
        window.resize(640, 480);
    }

    // Chat windows are children of the main window, so this finds every one the manager made,
    // shown or hidden, until it is deleted.
    QList<ChatWindow*> windows() const { return window.findChildren<ChatWindow*>(); }

    ConnectionManager cm { false };
    FakeXmppAccountLink link;
    PlayerDb db { &cm, &link };
    XMPPClient client;
    QWidget window;
    // Declared last, so the client, database and window it is handed are built before it and
    // outlive it.
    ChatManager manager { &client, &db, &window };
};

}

class TestChatWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void managerMessageShowsWindow();
    void othersMessagesOpenNothing_data();
    void othersMessagesOpenNothing();
    void requestedChatKeepsAnswers();
    void sendingOutsideSession();
};

// The manager icon and the "textimages" prefix in message HTML resolve only through these bundles
// and search paths.
void TestChatWindow::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
    QDir::setSearchPaths(QStringLiteral("textimages"), { QStringLiteral("resources:/text-images") });
}

void TestChatWindow::managerMessageShowsWindow()
{
    Host host;
    host.window.show();
    // The message arrives as if from the XMPP client, and the sender's id is looked up in the
    // player database.
    host.manager.chatManager()->onMessage(incoming(1001, QStringLiteral("Welcome <i>aboard</i>")));
    QCOMPARE(host.windows().size(), 1);
    ChatWindow* window = host.windows().first();
    QVERIFY(window->isVisible());
    QVERIFY(!window->createdLocally());
    QCOMPARE(window->content()->windowTitle(), QStringLiteral("Manager chat"));
    // In the middle of the main window, clear of its logo and tabs in the top-left corner.
    QCOMPARE(window->geometry().center(), host.window.rect().center());
    const QStringList lines = shownLines(*window);
    QCOMPARE(lines.size(), 1);
    // The sender's screen name, an embedded object (the manager icon, by the HTML check below),
    // then the body with its markup shown as literal text; on failure the actual line is printed.
    QVERIFY2(lines.first().endsWith(QStringLiteral("player-1001") + QChar(QChar::ObjectReplacementCharacter)
                 + QStringLiteral(": Welcome <i>aboard</i>")),
        qPrintable(lines.first()));
    QVERIFY(window->output()->toHtml().contains(QStringLiteral("chat-manager-icon.png")));
    QVERIFY(!mjtest::grab(&host.window, QStringLiteral("manager-chat")).isEmpty());
}

void TestChatWindow::othersMessagesOpenNothing_data()
{
    QTest::addColumn<qint32>("sender");
    QTest::addRow("ordinary user") << 1002;
}

void TestChatWindow::othersMessagesOpenNothing()
{
    QFETCH(qint32, sender);
    Host host;
    host.window.show();
    host.manager.chatManager()->onMessage(incoming(sender, QStringLiteral("buy gold")));
    // Right after the message the conversation exists under the full address with its resource;
    // the QPointer turns null once that object is deleted.
    QPointer<XMPPChat> chat = host.manager.chatManager()->chatForJid(jidOf(sender, QStringLiteral("desk")));
    QVERIFY(chat);
    for (ChatWindow* window : host.windows())
        QVERIFY(!window->isVisible());
    // Window and conversation go; the next message starts over.
    QTRY_VERIFY(host.windows().isEmpty());
    QVERIFY(!chat);
    QCOMPARE(host.manager.chatManager()->chatForJid(jidOf(sender)), nullptr);
    // A second message starts over and again leaves no window behind; QTRY_VERIFY polls because
    // the window and chat go later, not inside onMessage.
    host.manager.chatManager()->onMessage(incoming(sender, QStringLiteral("again")));
    QTRY_VERIFY(host.windows().isEmpty());
}

void TestChatWindow::requestedChatKeepsAnswers()
{
    Host host;
    host.window.show();
    // A chat the user asks for is shown at once and created locally, and its chat gets a thread.
    host.manager.reqestChat(jidOf(1002));
    QCOMPARE(host.windows().size(), 1);
    ChatWindow* window = host.windows().first();
    QVERIFY(window->createdLocally());
    QVERIFY(window->isVisible());
    QCOMPARE(window->geometry().center(), host.window.rect().center());
    const QString thread = window->chat()->thread();
    QVERIFY(!thread.isEmpty());

    // The answer carries that thread. Although 1002 is an ordinary user, it is shown in the same
    // window, and no second window opens.
    host.manager.chatManager()->onMessage(incoming(1002, QStringLiteral("hi there"), thread));
    QCOMPARE(host.windows().size(), 1);
    QCOMPARE(shownLines(*window).size(), 1);
    QVERIFY(shownLines(*window).first().endsWith(QStringLiteral("player-1002: hi there")));
    QVERIFY(!window->output()->toHtml().contains(QStringLiteral("chat-manager-icon.png")));
}

void TestChatWindow::sendingOutsideSession()
{
    Host host;
    host.window.show();
    host.manager.reqestChat(jidOf(1002));
    ChatWindow* window = host.windows().first();
    auto* input = window->findChild<QLineEdit*>(QStringLiteral("input"));
    QVERIFY(input);
    // Enter on an empty input adds no line.
    emit input->returnPressed();
    QCOMPARE(shownLines(*window), QStringList());
    input->setText(QStringLiteral("are you there?"));
    emit input->returnPressed();
    // Outside a session nothing is sent: "Not connected" shows in the output and the typed text
    // stays in the input.
    QCOMPARE(shownLines(*window), QStringList({ QStringLiteral("Not connected") }));
    QCOMPARE(input->text(), QStringLiteral("are you there?"));
}

MJ_TEST_MAIN(TestChatWindow)
#include "tst_chat_window.moc"
