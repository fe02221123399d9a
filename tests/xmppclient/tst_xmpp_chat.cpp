// Private conversations: thread ids, the routing of incoming messages to conversations, their
// lifetime, and sending over a scripted raw peer.

#include "support/ScriptedXmppPeer.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"

#include "xmpp/XMPPChat.h"
#include "xmpp/XMPPClient.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using mjtest::ScriptedXmppPeer;

namespace {

// This is the first presence the client sends once the session is up. sending waits for it before
// chatting.
const QByteArray initialPresence = "<presence><x xmlns=\"vcard-temp:x:update\"/></presence>";

// "type|from|thread|body"; "$n" as the thread stands for the thread of the n-th chat opened
// locally, an empty body for a message without one.
XMPPMessage incoming(const QString& shape, const QList<XMPPChat*>& local)
{
    // The shape splits at '|' into four fields. at() is called on all four, so every data row
    // writes each field, even when empty.
    const QStringList parts = shape.split(QLatin1Char('|'));
    xmpp::MessageStanza stanza;
    stanza.typeText = parts.at(0);
    stanza.from = XMPPJid::fromString(parts.at(1));
    QString thread = parts.at(2);
    if (thread.startsWith(QLatin1Char('$')))
        thread = local.at(thread.mid(1).toInt())->thread();
    stanza.thread = thread;
    // A body is added only when the field is non-empty, under the no-language key, so an empty
    // field gives a message without text.
    if (!parts.at(3).isEmpty())
        stanza.bodies.insert(QString::fromLatin1(xmpp::noLanguage), parts.at(3));
    return XMPPMessage(stanza, QStringLiteral("en"));
}

}

class TestXmppChat : public QObject {
    Q_OBJECT

private slots:
    // First: no thread id may be made before it.
    void threadIds();
    void initTestCase();

    void routing_data();
    void routing();
    void chatsComeAndGo();
    void windowClosesAtOnce();
    void sending();
    void clientGoesFirst();

private:
    mjtest::TestCa m_ca;
};

// Thread ids look like "{uuid}-n": one braced UUID shared by every id, then a counter. The first
// chat gets 0, the second 1, and a later static makeThreadId call 2.
void TestXmppChat::threadIds()
{
    XMPPClient client;
    XMPPChatManager manager(&client);
    QSignalSpy created(&manager, &XMPPChatManager::chatCreated);
    const XMPPJid peer(QStringLiteral("d"), QStringLiteral("p"));
    XMPPChat* first = manager.createChat(peer);
    XMPPChat* second = manager.createChat(XMPPJid(QStringLiteral("d"), QStringLiteral("q")));
    // Group 1 captures the braced lowercase UUID; group 2 captures the decimal counter after the
    // final dash.
    const QRegularExpression form(
        QStringLiteral("^(\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\})-(\\d+)$"));
    const QRegularExpressionMatch a = form.match(first->thread());
    const QRegularExpressionMatch b = form.match(second->thread());
    QVERIFY2(a.hasMatch(), qPrintable(first->thread()));
    QVERIFY2(b.hasMatch(), qPrintable(second->thread()));
    QCOMPARE(a.captured(2), QStringLiteral("0"));
    QCOMPARE(b.captured(2), QStringLiteral("1"));
    QCOMPARE(a.captured(1), b.captured(1));
    // The next id, made anywhere, follows on.
    QCOMPARE(XMPPChatManager::makeThreadId(), a.captured(1) + QStringLiteral("-2"));
    QCOMPARE(first->jid(), peer);
    QCOMPARE(created.size(), 2);
    QCOMPARE(created.at(0).at(0).value<XMPPChat*>(), first);
    // Locally created chats are announced with createdLocally true.
    QCOMPARE(created.at(0).at(1).toBool(), true);
    QCOMPARE(manager.chatForThread(first->thread()), first);
    QCOMPARE(manager.chatForJid(peer), first);
}

void TestXmppChat::initTestCase()
{
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("xmpp-chat-ca"))), QString());
}

void TestXmppChat::routing_data()
{
    // opened lists the JIDs of chats created before any message arrives, indexed from 0 in that
    // order.
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("messages");
    // Per message: "chat n" (the n-th chat opened locally), "new n" (the n-th chat a message
    // opened) or "dropped".
    QTest::addColumn<QStringList>("delivered");
    // "peer|thread" of each chat a message opened.
    QTest::addColumn<QStringList>("openedByMessages");

    // A thread no chat knows falls back to the chat for the sender's bare address.
    QTest::addRow("unknown thread reaches the bare address")
        << QStringList { "p@d" } << QStringList { "chat|p@d/r|unknown|hi" } << QStringList { "chat 0" }
        << QStringList();
    // With chats for both p@d and p@d/r, the full-address chat takes the message.
    QTest::addRow("full address before bare") << QStringList { "p@d", "p@d/r" } << QStringList { "chat|p@d/r||hi" }
                                              << QStringList { "chat 1" } << QStringList();
    // The thread outranks the address: q@d's thread routes p@d's message to q@d's chat.
    QTest::addRow("thread before address") << QStringList { "p@d", "q@d" } << QStringList { "chat|p@d/r|$1|hi" }
                                           << QStringList { "chat 1" } << QStringList();
    QTest::addRow("reply from another resource by thread")
        << QStringList { "p@d/home" } << QStringList { "chat|p@d/work|$0|re" } << QStringList { "chat 0" }
        << QStringList();
    QTest::addRow("new conversation without thread")
        << QStringList() << QStringList { "chat|p@d/r||hi", "chat|p@d/r||again", "chat|p@d/s||other" }
        << QStringList { "new 0", "new 0", "new 1" } << QStringList { "p@d/r|", "p@d/s|" };
    QTest::addRow("new conversation keeps its thread")
        << QStringList() << QStringList { "chat|p@d/r|t1|hi", "chat|p@d/x|t1|moved" }
        << QStringList { "new 0", "new 0" } << QStringList { "p@d/r|t1" };
    // p@d's chat takes the message by address but does not adopt "t9". A later "t9" message from
    // q@d therefore opens a new chat.
    QTest::addRow("a chat found by address does not learn the thread")
        << QStringList { "p@d" } << QStringList { "chat|p@d/r|t9|a", "chat|q@d/r|t9|b" }
        << QStringList { "chat 0", "new 0" } << QStringList { "q@d/r|t9" };
    // Headline, normal, untyped and error messages open no conversation.
    QTest::addRow("headline, normal and error open nothing")
        << QStringList() << QStringList { "headline|p@d/r||x", "normal|p@d/r||x", "|p@d/r||x", "error|p@d/r||x" }
        << QStringList { "dropped", "dropped", "dropped", "dropped" } << QStringList();
    // Groupchat lines reach only a chat for the room's bare address: not another room, and not a
    // full-address chat.
    QTest::addRow("groupchat only to a bare-address chat")
        << QStringList { "room@c", "p@d/r" }
        << QStringList { "groupchat|room@c/nick||x", "groupchat|other@c/nick||x", "groupchat|p@d/r||x" }
        << QStringList { "chat 0", "dropped", "dropped" } << QStringList();
    // A message without a body, or without a sender, opens nothing.
    QTest::addRow("no text or no sender opens nothing") << QStringList() << QStringList { "chat|p@d/r||", "chat|||x" }
                                                        << QStringList { "dropped", "dropped" } << QStringList();
}

void TestXmppChat::routing()
{
    QFETCH(QStringList, opened);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, delivered);
    QFETCH(QStringList, openedByMessages);
    XMPPClient client;
    XMPPChatManager manager(&client);
    QList<XMPPChat*> local;
    for (const QString& jid : opened)
        local << manager.createChat(XMPPJid::fromString(jid));
    QList<XMPPChat*> remote;
    QStringList got;
    QString last;
    // listen appends the chat's label to last on each message. last is cleared before every
    // message, so afterwards it names the receiving chat, or stays empty for "dropped".
    const auto listen = [&](XMPPChat* chat, const QString& name) {
        connect(chat, &XMPPChat::message, this, [&last, name](const XMPPMessage&) { last += name; });
    };
    for (int i = 0; i < local.size(); ++i)
        listen(local.at(i), QStringLiteral("chat %1").arg(i));
    connect(&manager, &XMPPChatManager::chatCreated, this, [&](XMPPChat* chat, bool createdLocally) {
        QVERIFY(!createdLocally);
        // Announced before the message reaches it.
        QVERIFY(last.isEmpty());
        // remote.size() at announcement time is the index that "new n" refers to.
        listen(chat, QStringLiteral("new %1").arg(remote.size()));
        remote << chat;
    });
    for (const QString& shape : messages) {
        last.clear();
        // onMessage is called directly, with no session, so routing is tested in isolation.
        manager.onMessage(incoming(shape, local));
        got << (last.isEmpty() ? QStringLiteral("dropped") : last);
    }
    QCOMPARE(got, delivered);
    QStringList made;
    for (XMPPChat* chat : remote)
        made << chat->jid().toString() + QLatin1Char('|') + chat->thread();
    QCOMPARE(made, openedByMessages);
}

void TestXmppChat::chatsComeAndGo()
{
    XMPPClient client;
    // The manager lives on the heap so it can be destroyed partway through the test.
    auto manager = std::make_unique<XMPPChatManager>(&client);
    QSignalSpy created(manager.get(), &XMPPChatManager::chatCreated);
    const XMPPJid peer = XMPPJid::fromString(QStringLiteral("p@d/r"));
    const auto message = incoming(QStringLiteral("chat|p@d/r||hi"), {});

    // The first message from p@d/r opens a chat, which is announced once.
    manager->onMessage(message);
    QCOMPARE(created.size(), 1);
    auto* first = created.at(0).at(0).value<XMPPChat*>();
    QCOMPARE(manager->chatForJid(peer), first);
    // The window closes: the next line opens a new conversation.
    QSignalSpy gone(first, &XMPPChat::destroyed);
    // Deleting a chat unregisters it, so the address lookup returns null.
    delete first;
    QCOMPARE(gone.size(), 1);
    QCOMPARE(manager->chatForJid(peer), nullptr);
    manager->onMessage(message);
    QCOMPARE(created.size(), 2);
    // The replacement chat is announced as not created locally.
    QCOMPARE(created.at(1).at(1).toBool(), false);

    // Two chats with one address: the later one answers; deleting the earlier keeps it.
    const XMPPJid bob = XMPPJid::fromString(QStringLiteral("bob@d"));
    XMPPChat* older = manager->createChat(bob);
    XMPPChat* newer = manager->createChat(bob);
    // With two chats for bob@d, the address lookup returns the later one.
    QCOMPARE(manager->chatForJid(bob), newer);
    const QString olderThread = older->thread();
    delete older;
    QCOMPARE(manager->chatForJid(bob), newer);
    // The deleted chat's thread is forgotten, while the newer chat keeps its own.
    QCOMPARE(manager->chatForThread(olderThread), nullptr);
    QCOMPARE(manager->chatForThread(newer->thread()), newer);
    QSignalSpy newerLines(newer, &XMPPChat::message);
    // A thread-less line from another resource of bob@d reaches the newer chat by bare address.
    manager->onMessage(incoming(QStringLiteral("chat|bob@d/x||yo"), {}));
    QCOMPARE(newerLines.size(), 1);

    // The manager takes its chats along, each saying so.
    QSignalSpy newerGone(newer, &XMPPChat::destroyed);
    QPointer<XMPPChat> watched = newer;
    // Destroying the manager deletes the chats it holds. The QPointer turning null and the
    // destroyed signal both show it.
    manager.reset();
    QVERIFY(watched.isNull());
    QCOMPARE(newerGone.size(), 1);
}

void TestXmppChat::windowClosesAtOnce()
{
    // An ordinary user's window for a conversation someone else started deletes itself.
    XMPPClient client;
    XMPPChatManager manager(&client);
    int deliveredAfterClose = 0;
    // The handler deletes the chat inside the chatCreated emission. The triggering message must
    // not reach the deleted chat, and no lookup may still return it.
    connect(&manager, &XMPPChatManager::chatCreated, this, [&](XMPPChat* chat, bool) {
        connect(chat, &XMPPChat::message, this, [&] { ++deliveredAfterClose; });
        delete chat;
    });
    manager.onMessage(incoming(QStringLiteral("chat|p@d/r|t|hi"), {}));
    QCOMPARE(deliveredAfterClose, 0);
    QCOMPARE(manager.chatForJid(XMPPJid::fromString(QStringLiteral("p@d/r"))), nullptr);
    QCOMPARE(manager.chatForThread(QStringLiteral("t")), nullptr);
}

void TestXmppChat::sending()
{
    // The scripted peer plays the server side of the stream, using the test CA's certificates.
    ScriptedXmppPeer peer(m_ca);
    XMPPClient client;
    client.setCaCertificates({ m_ca.caCertificate });
    client.setCredentials(QStringLiteral("alice"), QStringLiteral("secret"));
    XMPPChatManager manager(&client);
    XMPPChat* chat = manager.createChat(XMPPJid::fromString(QStringLiteral("bob@localhost")));
    QSignalSpy lines(chat, &XMPPChat::message);

    // Outside the session: no echo, nothing thrown.
    QVERIFY(!manager.isConnected());
    // Without a session, send returns false and emits no echo.
    QVERIFY(!chat->send(QStringLiteral("too early")));
    QCOMPARE(lines.size(), 0);

    QVERIFY(peer.start());
    client.connectToHost(QStringLiteral("localhost"), peer.port(), XMPPClient::TlsRequired);
    QVERIFY(peer.waitForClient());
    // negotiate runs the whole stream setup; lastProblem explains any failure.
    QVERIFY2(peer.negotiate(), qPrintable(peer.lastProblem()));
    QVERIFY(peer.waitFor(initialPresence));
    QVERIFY(manager.isConnected());
    QCOMPARE(manager.ownJid().toString(), QStringLiteral("alice@localhost/r1"));

    // The echo is emitted within send: exactly one line, with the client's own full JID as sender
    // and the chat's thread.
    QVERIFY(chat->send(QStringLiteral("hi <bob>")));
    QCOMPARE(lines.size(), 1);
    const auto echo = lines.at(0).at(0).value<XMPPMessage>();
    QCOMPARE(echo.body(), QStringLiteral("hi <bob>"));
    QCOMPARE(echo.from().toString(), QStringLiteral("alice@localhost/r1"));
    QCOMPARE(echo.thread(), chat->thread());
    QCOMPARE(echo.type(), int(XMPPMessage::Chat));
    // On the wire, the body is XML-escaped ("<bob>" becomes "&lt;bob&gt;") and followed by the
    // chat's thread.
    QVERIFY(peer.waitFor("<message from=\"alice@localhost/r1\" to=\"bob@localhost\""));
    QVERIFY(peer.waitFor(
        "type=\"chat\"><body>hi &lt;bob&gt;</body><thread>" + chat->thread().toUtf8() + "</thread></message>"));
    // The line refused before the session never went out.
    QVERIFY(!peer.received().contains("too early"));

    // The answer, from a resource, comes back to the chat by its thread.
    peer.send("<message type='chat' from='bob@localhost/phone'><body>hello</body><thread>" + chat->thread().toUtf8()
        + "</thread></message>");
    // The peer's reply arrives asynchronously, so QTRY_COMPARE polls for it.
    QTRY_COMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1).at(0).value<XMPPMessage>().from().toString(), QStringLiteral("bob@localhost/phone"));

    // A window that closes on its own echo still sends the line.
    XMPPChat* shortLived = manager.createChat(XMPPJid::fromString(QStringLiteral("carol@localhost")));
    // The chat deletes itself from its own echo while send is still running. send must still
    // report success, and the line must still reach the peer.
    connect(shortLived, &XMPPChat::message, this, [shortLived] { delete shortLived; });
    QVERIFY(shortLived->send(QStringLiteral("bye carol")));
    QVERIFY(peer.waitFor("to=\"carol@localhost\""));
    QVERIFY(peer.waitFor("<body>bye carol</body>"));
    // The self-deleted chat leaves no entry for carol.
    QCOMPARE(manager.chatForJid(XMPPJid::fromString(QStringLiteral("carol@localhost"))), nullptr);

    // Once the peer drops the connection, send fails again and emits no echo.
    peer.dropClient();
    QTRY_COMPARE(client.state(), int(XMPPClient::UnconnectedState));
    QVERIFY(!chat->send(QStringLiteral("after")));
    QCOMPARE(lines.size(), 2);
}

void TestXmppChat::clientGoesFirst()
{
    // The client is destroyed before the manager and its chat.
    auto client = std::make_unique<XMPPClient>();
    XMPPChatManager manager(client.get());
    XMPPChat* chat = manager.createChat(XMPPJid::fromString(QStringLiteral("p@d")));
    // With the client gone, the manager reports no connection and a null own JID, and send fails
    // without an echo.
    client.reset();
    QVERIFY(!manager.isConnected());
    QVERIFY(manager.ownJid().isNull());
    QSignalSpy lines(chat, &XMPPChat::message);
    QVERIFY(!chat->send(QStringLiteral("x")));
    QCOMPARE(lines.size(), 0);
}

MJ_TEST_MAIN(TestXmppChat)
#include "tst_xmpp_chat.moc"
