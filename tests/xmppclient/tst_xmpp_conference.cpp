// The chat-room object against a scripted raw peer: the room's presences turned into events,
// the retries of a locked room, the room's messages, entering, leaving and sending.

#include "support/ScriptedXmppPeer.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"

#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPConference.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using mjtest::ScriptedXmppPeer;

namespace {

const QByteArray initialPresence = "<presence><x xmlns=\"vcard-temp:x:update\"/></presence>";
// The room's bare JID as text. It matches the XMPPJid that RoomSession sets (node lobby, domain
// conference.localhost), and it is used both to build incoming stanzas and to search what the
// client sent.
const QByteArray roomText = "lobby@conference.localhost";
const QByteArray mucUser = "http://jabber.org/protocol/muc#user";

// A negotiated session and a room object on it.
struct RoomSession {
    // The CA certificate and credentials are set before up() connects. record() runs here, before
    // any join, so no room signal can fire unrecorded.
    explicit RoomSession(const mjtest::TestCa& ca)
        : peer(ca)
    {
        client.setCaCertificates({ ca.caCertificate });
        client.setCredentials(QStringLiteral("alice"), QStringLiteral("secret"));
        room.setClient(&client);
        room.setRoom(XMPPJid(QStringLiteral("conference.localhost"), QStringLiteral("lobby")));
        record();
    }

    // Runs the session in order: listen, connect with TLS required, then STARTTLS, authentication
    // and binding to jid. It then waits up to 5000 ms for the connected state and for the client's
    // first presence. Because the steps are chained with &&, the first failing step skips the rest
    // and returns false, and callers print peer.lastProblem().
    bool up(const QByteArray& jid = "alice@localhost/r1")
    {
        if (!peer.start())
            return false;
        client.connectToHost(QStringLiteral("localhost"), peer.port(), XMPPClient::TlsRequired);
        return peer.waitForClient() && peer.doStartTls() && peer.doAuth() && peer.doBind(jid)
            && QTest::qWaitFor([this] { return client.state() == XMPPClient::ConnectedState; }, 5000)
            && peer.waitFor(initialPresence);
    }

    // The room's events as text, in order.
    void record()
    {
        // Each handler appends one line to events. The room is the context object, so the
        // connections end with the room.
        QObject::connect(&room, &XMPPConference::presence, &room, [this](const XMPPPresence& p) {
            events << QStringLiteral("presence %1 %2").arg(p.from().resource()).arg(p.availability());
        });
        // The error_t value is printed as a number, so rows expect text such as "userError 5" and
        // "userError 7".
        QObject::connect(&room, &XMPPConference::userError, &room, [this](XMPPConference* r, XMPPPresence::error_t e) {
            events << same(r) + QStringLiteral("userError %1").arg(e);
        });
        QObject::connect(&room, &XMPPConference::userJoined, &room,
            [this](XMPPConference* r) { events << same(r) + QStringLiteral("userJoined"); });
        QObject::connect(&room, &XMPPConference::userLeft, &room,
            [this](XMPPConference* r) { events << same(r) + QStringLiteral("userLeft"); });
        QObject::connect(
            &room, &XMPPConference::userKicked, &room, [this](XMPPConference* r, const XMPPJid& a, const QString& why) {
                events << same(r) + QStringLiteral("userKicked %1 %2").arg(a.toString(), why);
            });
        QObject::connect(
            &room, &XMPPConference::userBanned, &room, [this](XMPPConference* r, const XMPPJid& a, const QString& why) {
                events << same(r) + QStringLiteral("userBanned %1 %2").arg(a.toString(), why);
            });
        QObject::connect(
            &room, &XMPPConference::participantJoined, &room, [this](XMPPConference* r, const QString& nick) {
                events << same(r) + QStringLiteral("participantJoined ") + nick;
            });
        QObject::connect(
            &room, &XMPPConference::participantLeft, &room, [this](XMPPConference* r, const QString& nick) {
                events << same(r) + QStringLiteral("participantLeft ") + nick;
            });
        QObject::connect(&room, &XMPPConference::participantKicked, &room,
            [this](XMPPConference* r, const QString& nick, const XMPPJid& a, const QString& why) {
                events << same(r) + QStringLiteral("participantKicked %1 %2 %3").arg(nick, a.toString(), why);
            });
        QObject::connect(&room, &XMPPConference::participantBanned, &room,
            [this](XMPPConference* r, const QString& nick, const XMPPJid& a, const QString& why) {
                events << same(r) + QStringLiteral("participantBanned %1 %2 %3").arg(nick, a.toString(), why);
            });
    }

    // Marks an event that names some other room object.
    QString same(XMPPConference* r) const { return r == &room ? QString() : QStringLiteral("(other room) "); }

    int joinPresences() const { return int(peer.received().count("<presence to=\"" + roomText + "/")) - leaves(); }
    int leaves() const
    {
        // Matches the client's own serialisation, in double quotes, of an unavailable presence
        // that carries the muc element; that is the form a leave takes.
        return int(peer.received().count("type=\"unavailable\"><x xmlns=\"http://jabber.org/protocol/muc\"/>"));
    }

    // Members are destroyed in reverse order, so room goes before client and client before peer.
    ScriptedXmppPeer peer;
    XMPPClient client;
    XMPPConference room;
    QStringList events;
};

QByteArray occupant(const QByteArray& nick, const QByteArray& type, const QByteArray& x)
{
    const QByteArray typeAttr = type.isEmpty() ? QByteArray() : " type='" + type + "'";
    return "<presence from='" + roomText + "/" + nick + "'" + typeAttr + ">" + x + "</presence>";
}

// Example: userX("<item role='none'/>", {307, 110}) gives the muc#user x element holding the item,
// then `<status code='307'/><status code='110'/>`.
QByteArray userX(const QByteArray& item, const QList<int>& codes)
{
    QByteArray x = "<x xmlns='" + mucUser + "'>" + item;
    for (int code : codes)
        x += "<status code='" + QByteArray::number(code) + "'/>";
    return x + "</x>";
}

// The answer of a room its creator has not opened yet: recipient-unavailable (wait), or
// item-not-found (cancel) as Prosody says it.
QByteArray lockedAnswer(bool itemNotFound = false)
{
    // Both forms come from the own nick Alice, and both are expected to trigger the same retry
    // path.
    const QByteArray error = itemNotFound
        ? "<error type='cancel'><item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
        : "<error type='wait'><recipient-unavailable xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>";
    return "<presence from='" + roomText + "/Alice' type='error'><x xmlns='http://jabber.org/protocol/muc'/>" + error
        + "</error></presence>";
}

}

// Each test builds its own RoomSession, so every case gets a fresh peer, client and room; only
// m_ca is shared.
class TestXmppConference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void presenceEvents_data();
    void presenceEvents();
    void lockedRoomGivesUp_data();
    void lockedRoomGivesUp();
    void lockedThenEntered_data();
    void lockedThenEntered();
    void occupantsAndOwnChanges();
    void roomMessages();
    void misuseIsRefused();
    void nickFallsBackOnPlayerId();
    void sendOnlyInSession();
    void leaveAndDisconnect();
    void deletedOnKick();
    void clientGoesFirst();

private:
    mjtest::TestCa m_ca;
};

void TestXmppConference::initTestCase()
{
    // create() returns an empty string on success; on failure QCOMPARE shows the problem text.
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("xmpp-conference-ca"))), QString());
}

void TestXmppConference::presenceEvents_data()
{
    // stanzas is sent after the join; expected is the recorded event list; joinedAfter is
    // isJoined() at the end; instantRoom says whether an owner configuration submit must follow.
    QTest::addColumn<QByteArray>("stanzas");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("joinedAfter");
    QTest::addColumn<bool>("instantRoom");

    // The own entry, marked by code 110, that most rows start with.
    const QByteArray entered = occupant("Alice", {}, userX("<item affiliation='member' role='participant'/>", { 110 }));
    // Kick and ban rows report the actor and reason from this item, for example "userKicked a@d
    // rude".
    const QByteArray kicked = "<item affiliation='none' role='none'><actor jid='a@d'/><reason>rude</reason></item>";

    // One stanza comes from a different room node and one from a different service domain; neither
    // is this room, so no event and no join.
    QTest::addRow("another room is ignored")
        << QByteArray("<presence from='other@conference.localhost/Alice'/><presence from='lobby@elsewhere/Bob'/>")
        << QStringList() << false << false;
    QTest::addRow("own entry") << entered << QStringList { "userJoined" } << true << false;
    // Entry with codes 201 and 110; the room object must then submit an empty configuration form
    // to the bare room JID.
    QTest::addRow("own entry creates the room")
        << occupant("Alice", {}, userX("<item affiliation='owner' role='moderator'/>", { 201, 110 }))
        << QStringList { "userJoined" } << true << true;
    // The room gives the user another nick (alice_2) with code 110; userJoined still fires even
    // though the nick differs from the requested Alice.
    QTest::addRow("nick assigned by the room")
        << occupant("alice_2", {}, userX("<item affiliation='none' role='participant'/>", { 110, 210 }))
        << QStringList { "userJoined" } << true << false;
    // The away presence of an occupant already present gives a presence event (availability 3),
    // and the later plain available presence gives participantJoined again.
    QTest::addRow("occupant away and back")
        << entered + occupant("Bob", {}, {}) + occupant("Bob", {}, "<show>away</show>") + occupant("Bob", {}, {})
        << QStringList { "userJoined", "participantJoined Bob", "presence Bob 3", "participantJoined Bob" } << true
        << false;
    // With codes 307 and 110, the kick event comes before userLeft, and the room ends unjoined.
    QTest::addRow("own kick") << entered + occupant("Alice", "unavailable", userX(kicked, { 307, 110 }))
                              << QStringList { "userJoined", "userKicked a@d rude", "userLeft" } << false << false;
    // An actor given only as a nick is reported as the room JID with that nick as resource.
    QTest::addRow("own kick by a nick") << entered
            + occupant("Alice", "unavailable",
                userX("<item role='none'><actor nick='Mod'/><reason>off topic</reason></item>", { 307, 110 }))
                                        << QStringList { "userJoined", "userKicked " + roomText + "/Mod off topic",
                                               "userLeft" }
                                        << false << false;
    // Code 301 with no 110: it still counts as the own ban, since the presence comes from the
    // joined nick Alice.
    QTest::addRow("own ban") << entered + occupant("Alice", "unavailable", userX(kicked, { 301 }))
                             << QStringList { "userJoined", "userBanned a@d rude", "userLeft" } << false << false;
    // Another occupant's kick leaves the own user joined; participantKicked precedes
    // participantLeft.
    QTest::addRow("occupant kicked") << entered + occupant("Bob", {}, {})
            + occupant("Bob", "unavailable", userX(kicked, { 307 }))
                                     << QStringList { "userJoined", "participantJoined Bob",
                                            "participantKicked Bob a@d rude", "participantLeft Bob" }
                                     << true << false;
    // A ban of an occupant never seen before still gives both events.
    QTest::addRow("occupant banned") << entered + occupant("Bob", "unavailable", userX(kicked, { 301 }))
                                     << QStringList { "userJoined", "participantBanned Bob a@d rude",
                                            "participantLeft Bob" }
                                     << true << false;
    QTest::addRow("occupant leaves plainly") << entered + occupant("Bob", "unavailable", {})
                                             << QStringList { "userJoined", "participantLeft Bob" } << true << false;
    // Nick comparisons are exact.
    QTest::addRow("nick differing in case is another occupant")
        << occupant("alice", {}, {}) << QStringList { "participantJoined alice" } << false << false;
    // A nick conflict error from the own occupant JID gives userError 5 and no join.
    QTest::addRow("nick in use") << QByteArray("<presence from='" + roomText
        + "/Alice' type='error'><error type='cancel'><conflict xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
          "</error></presence>") << QStringList { "userError 5" }
                                 << false << false;
    // Presences from the bare room JID, available or unavailable, produce no occupant events.
    QTest::addRow("the room's own address is no occupant") << QByteArray("<presence from='" + roomText
        + "'><c xmlns='http://jabber.org/protocol/caps' ver='x'/></presence>"
          "<presence from='"
        + roomText + "' type='unavailable'/>") << QStringList()
                                                           << false << false;
    // A forbidden error on entry gives userError 2.
    QTest::addRow("banned before entry") << QByteArray("<presence from='" + roomText
        + "/Alice' type='error'><error type='auth'><forbidden xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
          "</error></presence>") << QStringList { "userError 2" }
                                         << false << false;
}

// Joins as Alice, feeds the row's stanzas, then compares events, joined state, owner configuration
// and the number of join presences.
void TestXmppConference::presenceEvents()
{
    QFETCH(QByteArray, stanzas);
    QFETCH(QStringList, expected);
    QFETCH(bool, joinedAfter);
    QFETCH(bool, instantRoom);
    RoomSession s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.room.join(QStringLiteral("Alice"));
    // Waiting for the join presence ensures the row's stanzas answer a join already sent.
    QVERIFY(s.peer.waitFor("<presence to=\"" + roomText + "/Alice\""));
    QSignalSpy messages(&s.client, &XMPPClient::messageReceived);
    // The trailing chat message yields a client signal to wait on. The checks after it treat the
    // presences sent ahead of it as handled.
    s.peer.send(stanzas + "<message from='bob@localhost/x' type='chat'><body>end</body></message>");
    QVERIFY(messages.wait());
    QCOMPARE(s.events, expected);
    QCOMPARE(s.room.isJoined(), joinedAfter);
    // No row, errors included, leaves a retry scheduled.
    QVERIFY(!s.room.isRetryPending());
    if (instantRoom) {
        // Instant room: an iq to the bare room carrying a muc#owner query with an empty
        // jabber:x:data submit form.
        QVERIFY(s.peer.waitFor("<iq to=\"" + roomText + "\""));
        QVERIFY(s.peer.waitFor("<query xmlns=\"http://jabber.org/protocol/muc#owner\"><x xmlns=\"jabber:x:data\" "
                               "type=\"submit\"/></query>"));
    }
    // The short wait lets a stray owner query arrive, so the check below can show non-instant rows
    // send none.
    QTest::qWait(50);
    QCOMPARE(s.peer.received().contains("muc#owner"), instantRoom);
    // Exactly one join presence: no row causes a retry, and none makes the client send a leave.
    QCOMPARE(s.joinPresences(), 1);
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

void TestXmppConference::lockedRoomGivesUp_data()
{
    QTest::addColumn<bool>("itemNotFound");
    QTest::addRow("recipient unavailable") << false;
    QTest::addRow("item not found") << true;
}

// Answers six consecutive join attempts with the locked-room error. It checks the spacing between
// tries, the counter, and that after the sixth refusal only userError 7 is reported.
void TestXmppConference::lockedRoomGivesUp()
{
    QFETCH(bool, itemNotFound);
    RoomSession s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.room.join(QStringLiteral("Alice"));
    QElapsedTimer sinceAnswer;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        // Each retry must arrive within 3000 ms of the previous answer.
        QVERIFY2(s.peer.waitFor("<presence to=\"" + roomText + "/Alice\"", 3000), qPrintable(QString::number(attempt)));
        if (attempt > 1)
            QVERIFY2(sinceAnswer.elapsed() >= 900, qPrintable(QString::number(sinceAnswer.elapsed())));
        // tries() counts attempts already refused: 0 on the first, 5 on the sixth.
        QCOMPARE(s.room.tries(), attempt - 1);
        QVERIFY(s.events.isEmpty());
        s.peer.send(lockedAnswer(itemNotFound));
        sinceAnswer.start();
        // After answers one to five a retry is pending; after the sixth, the error event appears
        // instead.
        QTRY_VERIFY(s.room.isRetryPending() || !s.events.isEmpty());
    }
    QCOMPARE(s.events, QStringList { "userError 7" });
    QVERIFY(!s.room.isRetryPending());
    // No seventh attempt follows.
    QTest::qWait(1300);
    QCOMPARE(s.joinPresences(), 6);
    QCOMPARE(s.events.size(), 1);
    QVERIFY(!s.room.isJoined());
}

void TestXmppConference::lockedThenEntered_data()
{
    // Reuses the same two error forms.
    lockedRoomGivesUp_data();
}

// Refuses two attempts, then answers the third with the own entry.
void TestXmppConference::lockedThenEntered()
{
    QFETCH(bool, itemNotFound);
    RoomSession s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.room.join(QStringLiteral("Alice"));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QVERIFY(s.peer.waitFor("<presence to=\"" + roomText + "/Alice\"", 3000));
        if (attempt < 3)
            s.peer.send(lockedAnswer(itemNotFound));
    }
    s.peer.send(occupant("Alice", {}, userX("<item affiliation='none' role='participant'/>", { 110 })));
    QTRY_COMPARE(s.events, QStringList { "userJoined" });
    QVERIFY(s.room.isJoined());
    QVERIFY(!s.room.isRetryPending());
    // The refused attempts stay counted after entry: 2.
    QCOMPARE(s.room.tries(), 2);
    // Waits past the retry gap to show that entry cancelled any further attempt: 3 join presences
    // in total.
    QTest::qWait(1200);
    QCOMPARE(s.joinPresences(), 3);
    QCOMPARE(s.events, QStringList { "userJoined" });

    // A new join starts the count again.
    s.room.leave();
    // tries() is 0 right after join(), before any answer.
    s.room.join(QStringLiteral("Alice"));
    QCOMPARE(s.room.tries(), 0);
}

// Tracks occupants by nick, excluding the own user, through own role changes and a rename by the
// room.
void TestXmppConference::occupantsAndOwnChanges()
{
    RoomSession s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.room.join(QStringLiteral("Alice"));
    // Bob and Carol arrive before the own entry and are still recorded. Carol's first presence is
    // away, so she gets a presence event (3) rather than participantJoined.
    s.peer.send(occupant("Bob", {}, {}) + occupant("Carol", {}, "<show>away</show>")
        + occupant("Alice", {}, userX("<item role='visitor'/>", { 110 })));
    // A visitor role is enough to count as joined.
    QTRY_VERIFY(s.room.isJoined());
    QCOMPARE(s.room.occupants().keys(), (QStringList { "Bob", "Carol" }));
    // Shows that availability 3, seen in events, is XMPPPresence::Away.
    QCOMPARE(s.room.occupants().value(QStringLiteral("Carol")).availability(), XMPPPresence::Away);
    // A moderator gives the own user voice: the room repeats the own presence.
    s.peer.send(
        occupant("Alice", {}, userX("<item role='participant'/>", { 110 })) + occupant("Bob", "unavailable", {}));
    // The repeated own presence for the new role gives no second userJoined.
    QTRY_COMPARE(s.room.occupants().keys(), QStringList { "Carol" });
    // The room renames the own occupant.
    s.peer.send(occupant("Alice", "unavailable", userX("<item nick='Alice (2)' role='participant'/>", { 303, 110 }))
        + occupant("Alice (2)", {}, userX("<item role='participant'/>", { 110 })) + occupant("Dave", {}, {}));
    // The unavailable own presence with code 303 is a rename, not a leave: no userLeft is emitted,
    // and nick() takes the new name.
    QTRY_COMPARE(s.room.occupants().keys(), (QStringList { "Carol", "Dave" }));
    QCOMPARE(s.events,
        (QStringList { "participantJoined Bob", "presence Carol 3", "userJoined", "participantLeft Bob",
            "participantJoined Dave" }));
    QVERIFY(s.room.isJoined());
    QCOMPARE(s.room.nick(), QStringLiteral("Alice (2)"));
    s.room.leave();
    // The leave goes to the renamed occupant JID.
    QVERIFY(s.peer.waitFor("<presence to=\"" + roomText + "/Alice (2)\" id=\""));
    // Occupants are cleared by leave() itself, without waiting for the room's answer.
    QVERIFY(s.room.occupants().isEmpty());
}

// Of five messages the client sees, the room signal takes only groupchat messages from an occupant
// of this room. The bare-room notice, the private chat and the other room's message are left out.
void TestXmppConference::roomMessages()
{
    RoomSession s(m_ca);
    // Spies are attached before up() so nothing sent early is missed.
    QSignalSpy lines(&s.room, &XMPPConference::message);
    QSignalSpy all(&s.client, &XMPPClient::messageReceived);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.peer.send("<message from='" + roomText
        + "' type='groupchat'><subject>topic</subject><body>room notice</body></message>"
          "<message from='"
        + roomText
        + "/Bob' type='groupchat'><body>from bob</body>"
          "<delay xmlns='urn:xmpp:delay' stamp='2026-01-02T03:04:05Z'/></message>"
          "<message from='"
        + roomText
        + "/Bob' type='chat'><body>private in room</body></message>"
          "<message from='other@conference.localhost/Bob' type='groupchat'><body>other room</body></message>"
          "<message from='"
        + roomText + "/Carol' type='groupchat'><body>from carol</body></message>");
    QTRY_COMPARE(all.size(), 5);
    QCOMPARE(lines.size(), 2);
    const auto bob = lines.at(0).at(0).value<XMPPMessage>();
    QCOMPARE(bob.body(), QStringLiteral("from bob"));
    QCOMPARE(bob.from().resource(), QStringLiteral("Bob"));
    // The delay element is parsed into a UTC stamp.
    QVERIFY(bob.hasDelay());
    QCOMPARE(bob.delayStamp(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    QCOMPARE(lines.at(1).at(0).value<XMPPMessage>().body(), QStringLiteral("from carol"));
}

void TestXmppConference::misuseIsRefused()
{
    // Returns the std::runtime_error text, or an empty string when the step throws nothing.
    const auto message = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::runtime_error& e) {
            return QString::fromLatin1(e.what());
        }
        return QString();
    };
    XMPPConference bare;
    QCOMPARE(message([&] { bare.join(QStringLiteral("n")); }), QStringLiteral("xmpp client not set"));
    QCOMPARE(message([&] { bare.leave(); }), QStringLiteral("xmpp client not set"));
    // sendMessage without a client returns false instead of throwing; it runs outside the catching
    // lambda.
    QVERIFY(!bare.sendMessage(QStringLiteral("x")));
    XMPPClient client;
    bare.setClient(&client);
    QCOMPARE(message([&] { bare.join(QStringLiteral("n")); }), QStringLiteral("room jid is null"));
    // A JID with a resource is refused as a room.
    bare.setRoom(XMPPJid(QStringLiteral("s"), QStringLiteral("r"), QStringLiteral("x")));
    QCOMPARE(message([&] { bare.join(QStringLiteral("n")); }), QStringLiteral("not a room JID (had resource part)"));

    RoomSession s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.room.join(QStringLiteral("Alice"));
    s.peer.send(occupant("Alice", {}, userX("<item role='participant'/>", { 110 })));
    QTRY_VERIFY(s.room.isJoined());
    const XMPPJid other(QStringLiteral("conference.localhost"), QStringLiteral("other"));
    // Changing room while joined throws and keeps the old room.
    QCOMPARE(message([&] { s.room.setRoom(other); }), QStringLiteral("user joined to a room"));
    QCOMPARE(s.room.room().toString(), QString::fromLatin1(roomText));
    // An own unavailable presence with no kick or ban code ends the joined state.
    s.peer.send(occupant("Alice", "unavailable", userX("<item role='none'/>", { 110 })));
    QTRY_VERIFY(!s.room.isJoined());
    QCOMPARE(message([&] { s.room.setRoom(other); }), QString());
    QCOMPARE(s.room.room(), other);
}

// With an empty nick, join uses the node of the bound JID: 123 from 123@localhost/x.
void TestXmppConference::nickFallsBackOnPlayerId()
{
    RoomSession s(m_ca);
    QVERIFY2(s.up("123@localhost/x"), qPrintable(s.peer.lastProblem()));
    s.room.join(QString());
    QVERIFY(s.peer.waitFor("<presence to=\"" + roomText + "/123\""));
    QCOMPARE(s.room.nick(), QStringLiteral("123"));
    // A second join with a nick sends a new presence and replaces nick().
    s.room.join(QStringLiteral("Screen Name"));
    QVERIFY(s.peer.waitFor("<presence to=\"" + roomText + "/Screen Name\""));
    QCOMPARE(s.room.nick(), QStringLiteral("Screen Name"));
}

void TestXmppConference::sendOnlyInSession()
{
    RoomSession s(m_ca);
    // Before the session: refused quietly, nothing thrown.
    QVERIFY(!s.room.sendMessage(QStringLiteral("early")));
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // The body's markup characters must go out escaped, as the check below shows.
    QVERIFY(s.room.sendMessage(QStringLiteral("a <b> & c")));
    // The message is sent from the full bound JID to the bare room JID.
    QVERIFY(s.peer.waitFor("<message from=\"alice@localhost/r1\" to=\"" + roomText + "\""));
    QVERIFY(s.peer.waitFor("type=\"groupchat\"><body>a &lt;b&gt; &amp; c</body></message>"));
    // A message refused before the session is not queued and sent later.
    QVERIFY(!s.peer.received().contains("early"));

    s.client.disconnect();
    QTRY_COMPARE(s.client.state(), int(XMPPClient::UnconnectedState));
    // After the session ends, sending is refused again.
    QVERIFY(!s.room.sendMessage(QStringLiteral("late")));
}

void TestXmppConference::leaveAndDisconnect()
{
    RoomSession s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // Not joined: nothing to leave.
    s.room.leave();
    s.room.join(QStringLiteral("Alice"));
    QVERIFY(s.peer.waitFor("<presence to=\"" + roomText + "/Alice\""));
    // Leaving while a retry waits ends the attempt.
    s.peer.send(lockedAnswer());
    QTRY_VERIFY(s.room.isRetryPending());
    // Leaving while a retry waits cancels it and sends no unavailable presence: one join and zero
    // leaves after the 1200 ms wait.
    s.room.leave();
    QVERIFY(!s.room.isRetryPending());
    QTest::qWait(1200);
    QCOMPARE(s.joinPresences(), 1);
    QCOMPARE(s.leaves(), 0);

    s.room.join(QStringLiteral("Alice"));
    s.peer.send(occupant("Alice", {}, userX("<item role='participant'/>", { 110 })));
    QTRY_VERIFY(s.room.isJoined());
    s.room.leave();
    QVERIFY(s.peer.waitFor("type=\"unavailable\"><x xmlns=\"http://jabber.org/protocol/muc\"/>"));
    QCOMPARE(s.leaves(), 1);
    // The leave presence carries an id equal to the last presence id the peer read.
    QVERIFY(s.peer.received().contains("<presence to=\"" + roomText + "/Alice\" id=\""
        + s.peer.lastAttribute("presence", "id").toUtf8() + "\" type=\"unavailable\""));
    QVERIFY(!s.room.isJoined());

    s.room.join(QStringLiteral("Alice"));
    s.peer.send(occupant("Alice", {}, userX("<item role='participant'/>", { 110 })));
    QTRY_VERIFY(s.room.isJoined());
    // When the connection drops, the room reports unjoined, and no userLeft reaches events.
    s.peer.dropClient();
    QTRY_COMPARE(s.client.state(), int(XMPPClient::UnconnectedState));
    QVERIFY(!s.room.isJoined());
    QCOMPARE(s.events, (QStringList { "userJoined", "userJoined" }));
}

// A kick handler deletes the room during the signal. The room must then emit no userLeft, and the
// client must stay connected.
void TestXmppConference::deletedOnKick()
{
    RoomSession s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    auto* room = new XMPPConference;
    room->setClient(&s.client);
    room->setRoom(XMPPJid(QStringLiteral("conference.localhost"), QStringLiteral("table-7")));
    QPointer<XMPPConference> watched = room;
    int left = 0;
    connect(room, &XMPPConference::userLeft, this, [&] { ++left; });
    // The QPointer below becomes null once this delete runs.
    connect(room, &XMPPConference::userKicked, this, [room] { delete room; });
    room->join(QStringLiteral("Alice"));
    // Two client presence signals mark both stanzas as read.
    QSignalSpy presences(&s.client, &XMPPClient::presence);
    s.peer.send("<presence from='table-7@conference.localhost/Alice'><x xmlns='" + mucUser
        + "'><item role='participant'/><status code='110'/></x></presence>"
          "<presence from='table-7@conference.localhost/Alice' type='unavailable'><x xmlns='"
        + mucUser + "'><item role='none'/><status code='307'/><status code='110'/></x></presence>");
    QTRY_COMPARE(presences.size(), 2);
    QVERIFY(watched.isNull());
    QCOMPARE(left, 0);
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

// A room whose client is destroyed first drops the client and refuses further use.
void TestXmppConference::clientGoesFirst()
{
    RoomSession s(m_ca);
    auto client = std::make_unique<XMPPClient>();
    XMPPConference room;
    room.setClient(client.get());
    room.setRoom(XMPPJid(QStringLiteral("conference.localhost"), QStringLiteral("lobby")));
    client.reset();
    QVERIFY(!room.client());
    QVERIFY(!room.isJoined());
    QVERIFY(!room.sendMessage(QStringLiteral("x")));

    // A room object going away while joined leaves the room.
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // A second room object on table-42 shares the session with s.room.
    auto owned = std::make_unique<XMPPConference>();
    owned->setClient(&s.client);
    owned->setRoom(XMPPJid(QStringLiteral("conference.localhost"), QStringLiteral("table-42")));
    owned->join(QStringLiteral("Alice"));
    s.peer.send("<presence from='table-42@conference.localhost/Alice'><x xmlns='" + mucUser
        + "'><item role='participant'/><status code='110'/></x></presence>");
    QTRY_VERIFY(owned->isJoined());
    // Destroying a joined room object sends an unavailable presence to its occupant JID.
    owned.reset();
    QVERIFY(s.peer.waitFor("<presence to=\"table-42@conference.localhost/Alice\" id=\""));
    QVERIFY(s.peer.waitFor("type=\"unavailable\""));
    // The session's room object ignored the other room throughout.
    QVERIFY(s.events.isEmpty());
}

MJ_TEST_MAIN(TestXmppConference)
#include "tst_xmpp_conference.moc"
