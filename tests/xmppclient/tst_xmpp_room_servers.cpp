// Chat rooms and private conversations against real servers (Prosody and ejabberd from the
// distribution), one of each started on loopback for the whole program; each test function has
// its own accounts, named by player id, and its own room, in which the nicks are screen names.

#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/XmppServers.h"

#include "xmpp/XMPPChat.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPConference.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using mjtest::XmppTestServer;

namespace {

const QString password = QStringLiteral("secret-1");

// One user: a session and its lobby room object, with the room's events as text.
struct User {
    User(const mjtest::TestCa& ca, const XmppTestServer& server, const QString& playerId)
    {
        client.setCaCertificates({ ca.caCertificate });
        // The account name comes from mjtest::functionName with the player id, the same ids
        // initTestCase passes to accountsOfEveryFunction, so each test function logs in to
        // accounts of its own.
        client.setCredentials(mjtest::functionName(playerId), password);
        room.setClient(&client);
        room.setRoom(XMPPJid(server.conferenceDomain(), mjtest::functionName(QStringLiteral("lobby"))));
        // Each room signal is stored as its name followed by its text arguments, so tests compare
        // plain strings such as "participantJoined Bob" or "userKicked too loud".
        QObject::connect(&room, &XMPPConference::userJoined, &room, [this] { events << QStringLiteral("userJoined"); });
        QObject::connect(&room, &XMPPConference::userLeft, &room, [this] { events << QStringLiteral("userLeft"); });
        QObject::connect(&room, &XMPPConference::userError, &room,
            [this](XMPPConference*, XMPPPresence::error_t e) { events << QStringLiteral("userError %1").arg(e); });
        QObject::connect(
            &room, &XMPPConference::userKicked, &room, [this](XMPPConference*, const XMPPJid& by, const QString& why) {
                // The kicker's address is kept apart from the text because the kick test checks
                // who removed the user.
                actor = by;
                events << QStringLiteral("userKicked ") + why;
            });
        QObject::connect(&room, &XMPPConference::participantJoined, &room,
            [this](XMPPConference*, const QString& nick) { events << QStringLiteral("participantJoined ") + nick; });
        QObject::connect(&room, &XMPPConference::participantLeft, &room,
            [this](XMPPConference*, const QString& nick) { events << QStringLiteral("participantLeft ") + nick; });
        QObject::connect(&room, &XMPPConference::participantKicked, &room,
            [this](XMPPConference*, const QString& nick, const XMPPJid&, const QString& why) {
                events << QStringLiteral("participantKicked %1 %2").arg(nick, why);
            });
        // Messages are kept whole so tests can read the sender and delay stamp; bodies() gives
        // only their text.
        QObject::connect(&room, &XMPPConference::message, &room, [this](const XMPPMessage& m) { lines << m; });
        // The connection starts here and construction does not wait for it, so up() must return
        // true before enter() is called.
        client.connectToHost(server.domain(), server.port(), XMPPClient::TlsRequired);
    }

    // Generous: on a loaded machine a fresh server is slow to open its first sessions.
    bool up()
    {
        // Runs the event loop for up to 30 s and returns false if the session never reached
        // ConnectedState.
        return QTest::qWaitFor([this] { return client.state() == XMPPClient::ConnectedState; }, 30000);
    }

    // Sends the join and waits up to 15 s for either membership or any recorded userError. It
    // returns true only when joined. A refusal adds "userError N", which ends the wait early and
    // yields false. An older userError still in events also ends the wait at once.
    bool enter(const QString& nick)
    {
        room.join(nick);
        const auto refused = [this] {
            return std::any_of(events.cbegin(), events.cend(),
                [](const QString& e) { return e.startsWith(QLatin1String("userError")); });
        };
        return QTest::qWaitFor([&] { return room.isJoined() || refused(); }, 15000) && room.isJoined();
    }

    // Message texts in the order the room delivered them.
    QStringList bodies() const
    {
        QStringList texts;
        for (const XMPPMessage& m : lines)
            texts << m.body();
        return texts;
    }

    XMPPClient client;
    XMPPConference room;
    QStringList events;
    QList<XMPPMessage> lines;
    XMPPJid actor;
};

}

// Each test function runs once per server row. The CA, the temporary directory and the servers
// live as long as the fixture and are shared by all rows.
class TestXmppRoomServers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void roomChatBothWays_data() { servers(); }
    void roomChatBothWays();
    void kickByModerator_data() { servers(); }
    void kickByModerator();
    void lateJoinerGetsHistory_data() { servers(); }
    void lateJoinerGetsHistory();
    void privateChat_data() { servers(); }
    void privateChat();

private:
    // Adds one data row per server through mjtest::addXmppServerRows.
    static void servers();
    // The server of the current row; null (with the test skipped or failed) without it.
    XmppTestServer* startServer() { return m_servers.ofRow(); }

    mjtest::TestCa m_ca;
    // Holds the servers' files; QTemporaryDir removes it when the fixture is destroyed.
    QTemporaryDir m_dir { QDir::temp().filePath(QStringLiteral("xmpp-room-XXXXXX")) };
    mjtest::SharedXmppServers m_servers;
};

void TestXmppRoomServers::initTestCase()
{
    // create returns an empty string on success, so any failure text is shown by QCOMPARE.
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("xmpp-room-servers-ca"))), QString());
    QVERIFY(m_dir.isValid());
    // Starts the servers with the test CA and with accounts for player ids 1001 to 1003, all using
    // the shared password that User logs in with.
    m_servers.start(m_dir.path(), m_ca,
        mjtest::accountsOfEveryFunction(
            this, { QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003") }, password));
}

void TestXmppRoomServers::cleanupTestCase()
{
    // Stops the shared servers after the last test function.
    m_servers.stop();
}

void TestXmppRoomServers::servers()
{
    mjtest::addXmppServerRows();
}

void TestXmppRoomServers::roomChatBothWays()
{
    // A null server means the row was already skipped or failed, so the test simply returns.
    XmppTestServer* server = startServer();
    if (!server)
        return;
    User alice(m_ca, *server, QStringLiteral("1001"));
    User bob(m_ca, *server, QStringLiteral("1002"));
    QVERIFY(alice.up());
    QVERIFY(bob.up());
    // Alice's entry creates the room; the room object opens it as an instant room.
    QVERIFY2(alice.enter(QStringLiteral("Alice Lee")), qPrintable(alice.events.join(QLatin1Char(','))));
    QVERIFY2(bob.enter(QStringLiteral("Bob")), qPrintable(bob.events.join(QLatin1Char(','))));
    // Alice learns of Bob asynchronously and is polled. Bob's counts are checked at once because
    // the room sends existing occupants before the user's own presence, which completes his join.
    QTRY_VERIFY_WITH_TIMEOUT(alice.events.contains(QStringLiteral("participantJoined Bob")), 10000);
    QCOMPARE(bob.events.count(QStringLiteral("participantJoined Alice Lee")), 1);
    QCOMPARE(bob.events.count(QStringLiteral("userJoined")), 1);

    // Markup and a non-ASCII character check that bodies survive XML escaping and UTF-8 unchanged
    // in both directions.
    QVERIFY(alice.room.sendMessage(QStringLiteral("hello <b>Bob</b>")));
    QTRY_VERIFY_WITH_TIMEOUT(bob.bodies().contains(QStringLiteral("hello <b>Bob</b>")), 10000);
    QVERIFY(bob.room.sendMessage(QStringLiteral("hi Alice 中")));
    QTRY_VERIFY_WITH_TIMEOUT(alice.bodies().contains(QStringLiteral("hi Alice 中")), 10000);
    // Each line comes back to its sender from the room, under the sender's nick.
    QTRY_VERIFY_WITH_TIMEOUT(alice.bodies().contains(QStringLiteral("hello <b>Bob</b>")), 10000);
    // Every line, echo or not, comes from the room address with the nick as resource: lines
    // starting with "hello" from Alice Lee, the rest from Bob.
    for (const XMPPMessage& m : alice.lines) {
        const QString expected
            = m.body().startsWith(QLatin1String("hello")) ? QStringLiteral("Alice Lee") : QStringLiteral("Bob");
        QCOMPARE(m.from().resource(), expected);
        QCOMPARE(m.from().bare(), alice.room.room());
    }

    // Leaving the room must not end either session, which the last two checks confirm.
    bob.room.leave();
    QTRY_VERIFY_WITH_TIMEOUT(alice.events.contains(QStringLiteral("participantLeft Bob")), 10000);
    QVERIFY(!bob.room.isJoined());
    QCOMPARE(alice.client.state(), int(XMPPClient::ConnectedState));
    QCOMPARE(bob.client.state(), int(XMPPClient::ConnectedState));
}

void TestXmppRoomServers::kickByModerator()
{
    XmppTestServer* server = startServer();
    if (!server)
        return;
    User alice(m_ca, *server, QStringLiteral("1001"));
    User bob(m_ca, *server, QStringLiteral("1002"));
    QVERIFY(alice.up());
    QVERIFY(bob.up());
    QVERIFY2(alice.enter(QStringLiteral("Alice")), qPrintable(alice.events.join(QLatin1Char(','))));
    QVERIFY2(bob.enter(QStringLiteral("Bob")), qPrintable(bob.events.join(QLatin1Char(','))));
    QTRY_VERIFY_WITH_TIMEOUT(alice.events.contains(QStringLiteral("participantJoined Bob")), 10000);
    // Cleared so that the exact lists compared below hold only what the kick produced.
    alice.events.clear();
    bob.events.clear();

    // The room's creator is its owner and a moderator: her raw admin request removes Bob.
    bool answered = false;
    bool refused = false;
    const XMPPJid room = alice.room.room();
    // The callback for id kick-1 is registered before the raw request is written, so the answer
    // finds it. answered becomes true on any non-null answer, and refused on one with an error
    // type.
    alice.client.sendIq(QStringLiteral("kick-1"), room, [&](const xmpp::Iq* answer) {
        answered = answer != nullptr;
        refused = answer && answer->errorType != xmpp::ErrorTypeNone;
    });
    // An admin item with role none for nick Bob asks the room to remove him. The reason text
    // reappears in Bob's userKicked and Alice's participantKicked events.
    const QByteArray kick = "<iq type='set' to='" + room.toString().toUtf8()
        + "' id='kick-1'><query xmlns='http://jabber.org/protocol/muc#admin'>"
          "<item nick='Bob' role='none'><reason>too loud</reason></item></query></iq>";
    // Written straight to the socket because socket() is only exposed as const. The comparison
    // checks that the whole request was queued.
    QCOMPARE(const_cast<QSslSocket&>(alice.client.socket()).write(kick), qint64(kick.size()));
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QVERIFY(!refused);
    // Order matters: Bob sees the kick and then leaves. Alice sees the kick of Bob and then his
    // departure.
    QTRY_COMPARE_WITH_TIMEOUT(bob.events, (QStringList { "userKicked too loud", "userLeft" }), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(
        alice.events, (QStringList { "participantKicked Bob too loud", "participantLeft Bob" }), 10000);
    QVERIFY(!bob.room.isJoined());
    QVERIFY(alice.room.isJoined());
    // Named by her address, or by her nick in the room.
    QVERIFY2(bob.actor.bare() == alice.client.jid().bare()
            || bob.actor.toString() == room.toString() + QStringLiteral("/Alice"),
        qPrintable(bob.actor.toString()));
    // Bob may come back.
    bob.events.clear();
    // A kick only removes the occupant, so Bob re-enters under the same nick.
    QVERIFY(bob.enter(QStringLiteral("Bob")));
    QCOMPARE(alice.client.state(), int(XMPPClient::ConnectedState));
    QCOMPARE(bob.client.state(), int(XMPPClient::ConnectedState));
}

void TestXmppRoomServers::lateJoinerGetsHistory()
{
    XmppTestServer* server = startServer();
    if (!server)
        return;
    User alice(m_ca, *server, QStringLiteral("1001"));
    QVERIFY(alice.up());
    QVERIFY(alice.enter(QStringLiteral("Alice")));
    const QStringList said { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") };
    for (const QString& text : said) {
        QVERIFY(alice.room.sendMessage(text));
        // A short pause between sends. Their order is checked on Alice's side by the equality
        // below and on Carol's side by the delay stamps.
        QTest::qWait(20);
    }
    // Alice's own echoes come back in send order, equal to said.
    QTRY_COMPARE_WITH_TIMEOUT(alice.bodies(), said, 10000);

    User carol(m_ca, *server, QStringLiteral("1003"));
    QVERIFY(carol.up());
    QVERIFY(carol.enter(QStringLiteral("Carol")));
    // Carol, joining later, receives the three lines as room history in the same order.
    QTRY_COMPARE_WITH_TIMEOUT(carol.bodies(), said, 10000);
    QDateTime previous;
    for (const XMPPMessage& m : carol.lines) {
        // Each history line must carry a valid delay stamp within 120 s of now in either
        // direction, not earlier than the previous one, and sent under Alice's nick.
        QVERIFY2(m.hasDelay(), qPrintable(m.body()));
        QVERIFY(m.delayStamp().isValid());
        QVERIFY(qAbs(m.delayStamp().secsTo(QDateTime::currentDateTimeUtc())) < 120);
        if (previous.isValid())
            QVERIFY2(previous <= m.delayStamp(), qPrintable(m.body()));
        previous = m.delayStamp();
        QCOMPARE(m.from().resource(), QStringLiteral("Alice"));
    }
    // A line said now is no history.
    QVERIFY(alice.room.sendMessage(QStringLiteral("now")));
    // The fourth line arrives live after joining, so it carries no delay.
    QTRY_COMPARE_WITH_TIMEOUT(carol.lines.size(), 4, 10000);
    QVERIFY(!carol.lines.last().hasDelay());
}

void TestXmppRoomServers::privateChat()
{
    XmppTestServer* server = startServer();
    if (!server)
        return;
    User alice(m_ca, *server, QStringLiteral("1001"));
    User bob(m_ca, *server, QStringLiteral("1002"));
    // Managers and spies are created before connecting so that Bob's first incoming chat and his
    // early presences are not missed.
    XMPPChatManager aliceChats(&alice.client);
    XMPPChatManager bobChats(&bob.client);
    QSignalSpy bobCreated(&bobChats, &XMPPChatManager::chatCreated);
    QSignalSpy bobPresences(&bob.client, &XMPPClient::presence);
    QVERIFY(alice.up());
    QVERIFY(bob.up());
    // A line to a bare address goes only to resources the server has seen available; it sends
    // Bob's own presence back to him once it has.
    const auto bobAvailable = [&] {
        return std::any_of(bobPresences.cbegin(), bobPresences.cend(), [&](const QList<QVariant>& args) {
            const auto p = args.at(0).value<XMPPPresence>();
            return p.from() == bob.client.jid() && p.availability() != XMPPPresence::Offline;
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(bobAvailable(), 10000);

    // Alice addresses Bob's bare address. send shows the line locally at once, so aliceLines is 1
    // without waiting.
    XMPPChat* toBob = aliceChats.createChat(bob.client.jid().bare());
    QSignalSpy aliceLines(toBob, &XMPPChat::message);
    QVERIFY(toBob->send(QStringLiteral("hi bob")));
    QCOMPARE(aliceLines.size(), 1);
    // Bob's manager opens one chat on the first incoming line; the signal's second argument is
    // false here.
    QTRY_COMPARE_WITH_TIMEOUT(bobCreated.size(), 1, 10000);
    auto* fromAlice = bobCreated.at(0).at(0).value<XMPPChat*>();
    QCOMPARE(bobCreated.at(0).at(1).toBool(), false);
    // Bob's chat is bound to Alice's full address and reuses the thread id Alice's chat sent.
    QCOMPARE(fromAlice->jid(), alice.client.jid());
    QCOMPARE(fromAlice->thread(), toBob->thread());

    QSignalSpy bobLines(fromAlice, &XMPPChat::message);
    QVERIFY(fromAlice->send(QStringLiteral("hello alice")));
    QTRY_COMPARE_WITH_TIMEOUT(aliceLines.size(), 2, 10000);
    // Bob's reply reaches Alice's existing chat from his full address in the same thread, without
    // opening another chat.
    const auto reply = aliceLines.at(1).at(0).value<XMPPMessage>();
    QCOMPARE(reply.body(), QStringLiteral("hello alice"));
    QCOMPARE(reply.from(), bob.client.jid());
    QCOMPARE(reply.thread(), toBob->thread());
    // Bob's own line was shown at once; nothing more opened on either side.
    QCOMPARE(bobLines.size(), 1);
    QCOMPARE(bobCreated.size(), 1);

    // Once the session is gone, a line is refused without an echo.
    alice.client.disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(alice.client.state(), int(XMPPClient::UnconnectedState), 10000);
    // With no connection send returns false, and no local echo is added, so Alice's count stays 2.
    QVERIFY(!toBob->send(QStringLiteral("lost")));
    QCOMPARE(aliceLines.size(), 2);
}

MJ_TEST_MAIN(TestXmppRoomServers)
#include "tst_xmpp_room_servers.moc"
