// The client session against real servers (Prosody and ejabberd from the distribution), one of
// each started on loopback for the whole program from a configuration made in its temp folder;
// each test function has its own accounts and room on them.

#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/XmppServers.h"

#include "xmpp/IqVCard.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPDataForm.h"
#include "xmpp/XMPPRosterModel.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using mjtest::XmppTestServer;

namespace {

// Shared by every generated account and used as Rig::client's default secret.
// wrongPasswordThenRetry first logs in with a different string, which is refused, and then
// switches to this one.
const QString password = QStringLiteral("secret-1");

// Raw stream text the client logs, kept for checks on what the server sent.
QStringList g_streamLog;
// Holds the handler that was in place before initTestCase installed keepStreamText. Every message
// that keepStreamText does not swallow is passed on to it, and cleanupTestCase installs it again.
QtMessageHandler g_previousHandler = nullptr;

// Debug messages of the "mj.xmpp" category go no further. Those whose text begins with a double
// quote are appended to g_streamLog, and the rest of that category are dropped. Every other
// message is forwarded, so the earlier handler still receives warnings and failures.
void keepStreamText(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg && context.category && qstrcmp(context.category, "mj.xmpp") == 0) {
        if (text.startsWith(QLatin1Char('"')))
            g_streamLog << text;
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// The server of one row and the clients of one test function, whose users alice, bob and
// carol are its own accounts.
struct Rig {
    // The rig holds only a reference, so the XmppTestServer must outlive it. startRig takes the
    // server from m_servers, which runs for the whole program.
    explicit Rig(XmppTestServer& server)
        : server(server)
    {
    }

    // Each call creates another client owned by the rig. The client trusts only ca, logs in as the
    // current test function's account for user, and starts a TLS-required connection. The call
    // returns before the session is up, so callers wait with up(). The pointer stays valid for the
    // rig's lifetime: the vector holds unique_ptrs, so when it grows it moves the pointers, not
    // the clients.
    XMPPClient* client(const mjtest::TestCa& ca, const QString& user, const QString& secret = password)
    {
        clients.push_back(std::make_unique<XMPPClient>());
        XMPPClient* c = clients.back().get();
        c->setCaCertificates({ ca.caCertificate });
        c->setCredentials(mjtest::functionName(user), secret);
        c->connectToHost(server.domain(), server.port(), XMPPClient::TlsRequired);
        return c;
    }

    // A user's bare address.
    XMPPJid jid(const QString& user) const { return XMPPJid(server.domain(), mjtest::functionName(user)); }

    // Generous: on a loaded machine a fresh server is slow to open its first sessions.
    static bool up(XMPPClient* c)
    {
        // qWaitFor keeps the event loop running while it polls, so the connection can progress. It
        // returns false after 30 s without ConnectedState.
        return QTest::qWaitFor([c] { return c->state() == XMPPClient::ConnectedState; }, 30000);
    }

    // The room name also goes through functionName, so each test function gets its own lobby on
    // the server's conference domain.
    XMPPJid room() const { return XMPPJid(server.conferenceDomain(), mjtest::functionName(QStringLiteral("lobby"))); }

    // Enters the lobby room; its creator accepts it as an instant room. A room still locked
    // by its creator is tried again, as the chat-room object does.
    static bool enter(XMPPClient* c, const XMPPJid& room, const QString& nick, bool* created = nullptr)
    {
        // A value of 0 means no answer yet; the retry loop resets it before each join.
        int outcome = 0; // 1 entered, -1 refused
        // The handler captures outcome and created by reference, so it is disconnected before
        // enter() returns. If it stayed connected, a later presence would write into a stack frame
        // that no longer exists.
        auto connection = QObject::connect(c, &XMPPClient::presence, c, [&](const XMPPPresence& p) {
            // Only the presence from room/nick, the client's own occupant, decides the outcome;
            // other occupants' presences are ignored.
            if (p.from().bare() != room || p.from().resource() != nick)
                return;
            // An error presence is a refusal, such as from a room still locked by its creator. The
            // loop below waits 200 ms and joins again.
            if (p.availability() == XMPPPresence::AvailabilityError) {
                outcome = -1;
                return;
            }
            // Only the occupant who created the room gets this status. It accepts the room as an
            // instant room and reports that through created.
            if (p.mucStatusCodes().contains(xmpp::MucStatusRoomCreated)) {
                c->createInstantRoom(room);
                if (created)
                    *created = true;
            }
            // Any non-error presence of its own counts as entered, including the one that carried
            // the creation status.
            outcome = 1;
        });
        // At most six joins are made. Example: the first answer is an error, so outcome is -1;
        // attempt 1 waits 200 ms, resets outcome and joins again; an accepting presence then sets
        // 1 and ends the loop.
        for (int attempt = 0; attempt < 6 && outcome != 1; ++attempt) {
            if (attempt)
                QTest::qWait(200);
            outcome = 0;
            c->joinRoom(room, nick);
            // Ten seconds without any answer stops the retries at once, and enter() returns false;
            // only refusals are retried.
            if (!QTest::qWaitFor([&] { return outcome != 0; }, 10000))
                break;
        }
        QObject::disconnect(connection);
        return outcome == 1;
    }

    XmppTestServer& server;
    // The clients live until the rig is destroyed at the end of the test function.
    std::vector<std::unique_ptr<XMPPClient>> clients;
};

}

// Each test's _data function adds the server rows through servers(), so every test runs once per
// server row. The servers themselves start once in initTestCase and stop in cleanupTestCase.
class TestXmppServers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void connectedBeforeInitialPresence_data() { servers(); }
    void connectedBeforeInitialPresence();
    void wrongPasswordThenRetry_data() { servers(); }
    void wrongPasswordThenRetry();
    void untrustedCa_data() { servers(); }
    void untrustedCa();
    void chatAndRoom_data() { servers(); }
    void chatAndRoom();
    void discoWalkFindsRooms_data() { servers(); }
    void discoWalkFindsRooms();
    void roomHistoryStamps_data() { servers(); }
    void roomHistoryStamps();
    void friendsAndRemoval_data() { servers(); }
    void friendsAndRemoval();
    void avatarUpload_data() { servers(); }
    void avatarUpload();
    void userSearch_data() { servers(); }
    void userSearch();

private:
    // The shared body of every _data function.
    static void servers();
    // The rig of the current row; null (with the test skipped or failed) without its server.
    std::unique_ptr<Rig> startRig();

    // This CA is handed to m_servers.start for the servers' certificates, and it is the only CA
    // the rig's clients trust.
    mjtest::TestCa m_ca;
    // A second, unrelated CA, used only by untrustedCa so that the server certificate fails
    // verification.
    mjtest::TestCa m_otherCa;
    // A unique temporary directory for the server configurations, removed with the test object. It
    // is declared before m_servers, so it is destroyed after the servers.
    QTemporaryDir m_serverDir { QDir::temp().filePath(QStringLiteral("xmpp-server-XXXXXX")) };
    mjtest::SharedXmppServers m_servers;
};

// The CA files go to fixed paths under the system temp folder, and create() reports success with
// an empty string. The configure callback is registered before start(), and the stream-text
// handler is installed only after the servers are running.
void TestXmppServers::initTestCase()
{
    const QString root = QDir::temp().filePath(QStringLiteral("xmpp-servers-ca"));
    QCOMPARE(m_ca.create(root + QStringLiteral("/trusted")), QString());
    QCOMPARE(m_otherCa.create(root + QStringLiteral("/other")), QString());
    QVERIFY(m_serverDir.isValid());
    // Only userSearch's users have screen names, so that its searches find them alone.
    const auto inUserSearch = [](const char* user) { return QStringLiteral("%1.usersearch").arg(QLatin1String(user)); };
    const QMap<QString, QString> names { { inUserSearch("alice"), QStringLiteral("Alice Liddell") },
        { inUserSearch("bob"), QStringLiteral("Bob Cratchit") },
        { inUserSearch("carol"), QStringLiteral("Carol Singer") } };
    // The lambda captures names by value, so it stays valid after this function returns.
    m_servers.setConfigure([names](XmppTestServer& server) { server.enableUserSearch(names); });
    // Creates alice, bob and carol for every test function of this object, all with the shared
    // password.
    m_servers.start(m_serverDir.path(), m_ca,
        mjtest::accountsOfEveryFunction(
            this, { QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol") }, password));
    // The returned handler is kept, both for forwarding and for cleanupTestCase.
    g_previousHandler = qInstallMessageHandler(keepStreamText);
}

void TestXmppServers::cleanupTestCase()
{
    // The handler is restored before the servers stop, so nothing logged after this point reaches
    // keepStreamText.
    qInstallMessageHandler(g_previousHandler);
    m_servers.stop();
}

void TestXmppServers::servers()
{
    mjtest::addXmppServerRows();
}

// ofRow() gives the XmppTestServer of the current data row, or null. The stream log is cleared
// here so each test sees only the text logged during its own run.
std::unique_ptr<Rig> TestXmppServers::startRig()
{
    XmppTestServer* server = m_servers.ofRow();
    if (!server)
        return nullptr;
    g_streamLog.clear();
    return std::make_unique<Rig>(*server);
}

// Checks that connected() comes before the initial presence: the hash Alice sets in her
// connected() handler must be in the first presence Bob receives from her.
void TestXmppServers::connectedBeforeInitialPresence()
{
    auto rig = startRig();
    if (!rig)
        return;
    // Alice's listener of connected() sets her avatar hash without sending anything: only an
    // initial presence sent after it carries the hash.
    XMPPClient* alice = rig->client(m_ca, QStringLiteral("alice"));
    QSignalSpy aliceConnected(alice, &XMPPClient::connected);
    connect(alice, &XMPPClient::connected, alice, [alice] { alice->setPhotoHash(QByteArray::fromHex("a1b2c3")); });
    // Alice answers every authorization request with 1, which lets Bob's subscription below go
    // through with no further steps.
    connect(alice, &XMPPClient::authorizationRequestReceived, alice,
        [alice](const XMPPJid& from) { alice->answerSubscription(from, 1); });
    QVERIFY(Rig::up(alice));
    // Exactly one connected() is emitted per session.
    QCOMPARE(aliceConnected.size(), 1);
    QCOMPARE(alice->jid().bare().toString(), rig->jid(QStringLiteral("alice")).toString());
    // A bound session has a resource, so the client holds a full, server-assigned address.
    QVERIFY(!alice->jid().resource().isEmpty());

    XMPPClient* bob = rig->client(m_ca, QStringLiteral("bob"));
    QSignalSpy bobPresences(bob, &XMPPClient::presence);
    QVERIFY(Rig::up(bob));
    const XMPPJid aliceBare = alice->jid().bare();
    // The list is rebuilt from the spy on every call, so the QTRY loops below see presences as
    // they arrive. Offline presences are left out.
    const auto fromAlice = [&] {
        QList<XMPPPresence> found;
        for (const QList<QVariant>& args : bobPresences) {
            const auto p = args.at(0).value<XMPPPresence>();
            // (Prosody first reports her bare address unavailable, before the approval.)
            if (p.from().bare() == aliceBare && p.availability() != XMPPPresence::Offline)
                found << p;
        }
        return found;
    };
    // Once Alice accepts Bob, the server hands him her current presence.
    bob->subscribe(aliceBare, false);
    QTRY_VERIFY_WITH_TIMEOUT(!fromAlice().isEmpty(), 10000);
    // On failure, the message shows every logged stanza text that mentions presence.
    QVERIFY2(fromAlice().first().photoHash() == QByteArray::fromHex("a1b2c3"),
        qPrintable(g_streamLog.filter(QStringLiteral("presence")).join(QLatin1Char('\n'))));
    QCOMPARE(fromAlice().first().availability(), XMPPPresence::Online);

    // A probe is answered with her presence again.
    const qsizetype before = fromAlice().size();
    // The probe goes out as a raw stanza to her bare address. The answer comes from her full
    // address, which the next check compares with alice->jid().
    bob->write(xmpp::PresenceStanza(aliceBare, xmpp::PresenceProbe, QString()));
    QTRY_VERIFY_WITH_TIMEOUT(fromAlice().size() > before, 10000);
    QCOMPARE(fromAlice().last().from(), alice->jid());
    // Both sessions survived the subscription and the probe.
    QCOMPARE(alice->state(), int(XMPPClient::ConnectedState));
    QCOMPARE(bob->state(), int(XMPPClient::ConnectedState));
}

// A rejected password leaves the client in AuthenticatingState with one RetryAuthentication error.
// Setting the right credentials then completes the login without another connectToHost, with a
// single connected() and no second error.
void TestXmppServers::wrongPasswordThenRetry()
{
    auto rig = startRig();
    if (!rig)
        return;
    XMPPClient* alice = rig->client(m_ca, QStringLiteral("alice"), QStringLiteral("wrong"));
    QSignalSpy errors(alice, &XMPPClient::xmppError);
    QSignalSpy connected(alice, &XMPPClient::connected);
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
    QCOMPARE(errors.first().at(0).toInt(), int(XMPPClient::RetryAuthentication));
    QCOMPARE(errors.first().at(1).toString(), QStringLiteral("retry auth"));
    QCOMPARE(alice->state(), int(XMPPClient::AuthenticatingState));
    alice->setCredentials(mjtest::functionName(QStringLiteral("alice")), password);
    QVERIFY(Rig::up(alice));
    QCOMPARE(connected.size(), 1);
    QCOMPARE(errors.size(), 1);
}

// The client is built directly and trusts only m_otherCa, so the TLS handshake with the server,
// whose certificate comes from m_ca, fails. The client returns to UnconnectedState, the first
// error is SslError, and connected() never fires.
void TestXmppServers::untrustedCa()
{
    auto rig = startRig();
    if (!rig)
        return;
    XMPPClient client;
    QSignalSpy errors(&client, &XMPPClient::xmppError);
    QSignalSpy connected(&client, &XMPPClient::connected);
    client.setCaCertificates({ m_otherCa.caCertificate });
    client.setCredentials(mjtest::functionName(QStringLiteral("alice")), password);
    client.connectToHost(rig->server.domain(), rig->server.port(), XMPPClient::TlsRequired);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), int(XMPPClient::UnconnectedState), 10000);
    QVERIFY(!errors.isEmpty());
    QCOMPARE(errors.first().at(0).toInt(), int(XMPPClient::SslError));
    QCOMPARE(connected.size(), 0);
}

void TestXmppServers::chatAndRoom()
{
    auto rig = startRig();
    if (!rig)
        return;
    XMPPClient* alice = rig->client(m_ca, QStringLiteral("alice"));
    XMPPClient* bob = rig->client(m_ca, QStringLiteral("bob"));
    QSignalSpy bobMessages(bob, &XMPPClient::messageReceived);
    QVERIFY(Rig::up(alice));
    QVERIFY(Rig::up(bob));

    XMPPMessage chat(bob->jid(), XMPPMessage::Chat);
    // The non-ASCII character checks that the body survives the round trip unchanged.
    chat.setBody(QStringLiteral("hello bob 中"));
    alice->sendMessage(chat);
    QTRY_COMPARE_WITH_TIMEOUT(bobMessages.size(), 1, 10000);
    const auto received = bobMessages.first().at(0).value<XMPPMessage>();
    QCOMPARE(received.type(), int(XMPPMessage::Chat));
    QCOMPARE(received.body(), QStringLiteral("hello bob 中"));
    // The sender is Alice's full address.
    QCOMPARE(received.from(), alice->jid());

    bool created = false;
    // Alice enters first, so the room is created and she accepts it as an instant room; created
    // proves that path ran.
    QVERIFY(Rig::enter(alice, rig->room(), QStringLiteral("alice"), &created));
    QVERIFY(created);
    // Bob joins an existing room, so created is not passed.
    QVERIFY(Rig::enter(bob, rig->room(), QStringLiteral("bob")));
    XMPPMessage line(rig->room(), XMPPMessage::GroupChat);
    line.setBody(QStringLiteral("hello room"));
    alice->sendMessage(line);
    // bobMessages already holds the chat message and may hold other room traffic, so the line is
    // found by type and body rather than by index.
    const auto groupLine = [&]() -> std::optional<XMPPMessage> {
        for (const QList<QVariant>& args : bobMessages) {
            const auto m = args.at(0).value<XMPPMessage>();
            if (m.type() == XMPPMessage::GroupChat && m.body() == QLatin1String("hello room"))
                return m;
        }
        return std::nullopt;
    };
    QTRY_VERIFY_WITH_TIMEOUT(groupLine().has_value(), 10000);
    // Group lines come from the occupant address room/nick, here ending in /alice.
    QCOMPARE(groupLine()->from().toString(), rig->room().toString() + QStringLiteral("/alice"));
    QCOMPARE(alice->state(), int(XMPPClient::ConnectedState));
    QCOMPARE(bob->state(), int(XMPPClient::ConnectedState));
}

void TestXmppServers::discoWalkFindsRooms()
{
    auto rig = startRig();
    if (!rig)
        return;
    XMPPClient* alice = rig->client(m_ca, QStringLiteral("alice"));
    QSignalSpy services(alice, &XMPPClient::conferenceJID);
    QSignalSpy rooms(alice, &XMPPClient::conferenceRooms);
    QVERIFY(Rig::up(alice));
    // Entering first creates the room, so there is one to list.
    QVERIFY(Rig::enter(alice, rig->room(), QStringLiteral("alice")));
    alice->discoverConferenceService();
    // discoverConferenceService must emit conferenceJID exactly once; the service it finds is then
    // asked for its rooms.
    QTRY_COMPARE_WITH_TIMEOUT(services.size(), 1, 10000);
    const auto service = services.first().at(0).value<XMPPJid>();
    QCOMPARE(service.toString(), QStringLiteral("conference.localhost"));
    // The room list may follow the instant room's acceptance by a moment.
    QList<XMPPJid> listed;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            if (rooms.isEmpty()) {
                alice->requestConferenceRooms(service);
                QTest::qWait(200);
                if (rooms.isEmpty())
                    return false;
            }
            listed = rooms.takeFirst().at(0).value<QList<XMPPJid>>();
            return listed.contains(rig->room());
        }(),
        10000);
    // The short wait gives a second conferenceJID time to arrive before the count is checked
    // again.
    QTest::qWait(100);
    QCOMPARE(services.size(), 1);
    QCOMPARE(alice->state(), int(XMPPClient::ConnectedState));
}

void TestXmppServers::roomHistoryStamps()
{
    auto rig = startRig();
    if (!rig)
        return;
    XMPPClient* alice = rig->client(m_ca, QStringLiteral("alice"));
    XMPPClient* carol = rig->client(m_ca, QStringLiteral("carol"));
    QSignalSpy carolMessages(carol, &XMPPClient::messageReceived);
    QSignalSpy carolErrors(carol, &XMPPClient::xmppError);
    QVERIFY(Rig::up(alice));
    QVERIFY(Rig::enter(alice, rig->room(), QStringLiteral("alice")));
    // The room's creator sends two lines before Carol joins, so the server has history to replay.
    for (const QString& text : { QStringLiteral("first line"), QStringLiteral("second line") }) {
        XMPPMessage line(rig->room(), XMPPMessage::GroupChat);
        line.setBody(text);
        alice->sendMessage(line);
    }
    // Gives the server time to store both lines before Carol enters.
    QTest::qWait(200);
    // Carol comes later and is given the history, each line with its delay stamp.
    QVERIFY(Rig::up(carol));
    // Cleared after Carol's login, so the log holds only her join and its history.
    g_streamLog.clear();
    QVERIFY(Rig::enter(carol, rig->room(), QStringLiteral("carol")));
    QTRY_VERIFY_WITH_TIMEOUT(carolMessages.size() >= 2, 10000);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Only the first two messages are the history. Each must carry a delay stamp within 120 s of
    // now, on either side.
    for (const QList<QVariant>& args : carolMessages.mid(0, 2)) {
        const auto m = args.at(0).value<XMPPMessage>();
        QVERIFY2(m.hasDelay(), qPrintable(m.body()));
        QVERIFY(qAbs(m.delayStamp().secsTo(now)) < 120);
    }
    // The history arrives in the order it was sent.
    QCOMPARE(carolMessages.at(0).at(0).value<XMPPMessage>().body(), QStringLiteral("first line"));
    // On the ejabberd row only, the raw log must show a stamp with six fraction digits, proving
    // the stamps parsed above arrived in that form. In the pattern, "stamp=." lets the dot match
    // either quote character.
    if (rig->server.kind() == XmppTestServer::Ejabberd) {
        // ejabberd writes six fraction digits, which ended sessions before.
        const QRegularExpression microseconds(
            QStringLiteral("stamp=.\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}Z"));
        QVERIFY2(g_streamLog.join(QString()).contains(microseconds), qPrintable(g_streamLog.join(QLatin1Char('\n'))));
    }
    // After a short wait, Carol must still be connected with no error, so reading the stamps did
    // not end her session.
    QTest::qWait(100);
    QCOMPARE(carol->state(), int(XMPPClient::ConnectedState));
    QCOMPARE(carolErrors.size(), 0);
}

void TestXmppServers::friendsAndRemoval()
{
    auto rig = startRig();
    if (!rig)
        return;
    // A refused roster change would show only as this warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Update roster item error|Request roster error")));
    XMPPClient* alice = rig->client(m_ca, QStringLiteral("alice"));
    XMPPClient* bob = rig->client(m_ca, QStringLiteral("bob"));
    XMPPClient* carol = rig->client(m_ca, QStringLiteral("carol"));
    // The roster models attach before connecting, so they see each roster from the start of its
    // session.
    XMPPRosterModel aliceRoster(alice);
    XMPPRosterModel bobRoster(bob);
    XMPPRosterModel carolRoster(carol);
    QVERIFY(Rig::up(alice));
    QVERIFY(Rig::up(bob));
    QVERIFY(Rig::up(carol));
    // Bob advertises this table string in his presence, and Alice's roster must later show exactly
    // this one table.
    const QString table = QStringLiteral("101/Regular/Beginners/42");
    bob->addTablePresence(table);
    const XMPPJid bobBare = bob->jid().bare();
    // The item is looked up afresh on each call; it is null while Bob is not on that roster.
    const auto itemOf = [&](const XMPPRosterModel& model) { return model.itemForJid(bobBare.toString()); };

    // Alice asks, Bob's roster grants: Bob is her friend, online, at his table.
    alice->subscribe(bobBare, false);
    // Waits until Bob is on Alice's roster with SubscribedTo set and a presence from him.
    QTRY_VERIFY_WITH_TIMEOUT(itemOf(aliceRoster) && (itemOf(aliceRoster)->subscribeFlags & xmpp::SubscribedTo)
            && itemOf(aliceRoster)->bestPresence(),
        10000);
    QCOMPARE(itemOf(aliceRoster)->availability(), XMPPPresence::Online);
    QCOMPARE(itemOf(aliceRoster)->bestPresence()->tables(), QSet<QString> { table });
    // On Bob's side, Alice must appear with SubscribedFrom.
    QTRY_VERIFY_WITH_TIMEOUT(bobRoster.itemForJid(alice->jid().bare().toString())
            && (bobRoster.itemForJid(alice->jid().bare().toString())->subscribeFlags & xmpp::SubscribedFrom),
        10000);

    // Removed from the roster: the server takes the change and the row goes.
    alice->updateRosterItem(bobBare, true, QString(), QString());
    // The server's roster push deletes the row.
    QTRY_VERIFY_WITH_TIMEOUT(itemOf(aliceRoster) == nullptr, 10000);

    // Carol follows Bob, then cancels: he stays on her roster, no longer a friend.
    carol->subscribe(bobBare, false);
    QTRY_VERIFY_WITH_TIMEOUT(itemOf(carolRoster) && (itemOf(carolRoster)->subscribeFlags & xmpp::SubscribedTo), 10000);
    // Passing true cancels the subscription made just before.
    carol->subscribe(bobBare, true);
    // The row must remain while none of the bits in mask 5 are still set.
    QTRY_VERIFY_WITH_TIMEOUT(itemOf(carolRoster) && (itemOf(carolRoster)->subscribeFlags & 5) == 0, 10000);

    // A fresh fetch agrees with what the pushes built.
    QSignalSpy reset(&aliceRoster, &QAbstractItemModel::modelReset);
    alice->requestRoster();
    QTRY_COMPARE_WITH_TIMEOUT(reset.size(), 1, 10000);
    QVERIFY(itemOf(aliceRoster) == nullptr);
    // All three sessions survived the roster changes.
    for (XMPPClient* c : { alice, bob, carol })
        QCOMPARE(c->state(), int(XMPPClient::ConnectedState));
}

void TestXmppServers::avatarUpload()
{
    auto rig = startRig();
    if (!rig)
        return;
    XMPPClient* alice = rig->client(m_ca, QStringLiteral("alice"));
    XMPPClient* bob = rig->client(m_ca, QStringLiteral("bob"));
    XMPPRosterModel aliceRoster(alice);
    XMPPRosterModel bobRoster(bob);
    QSignalSpy uploaded(alice, &XMPPClient::uploadVCardOk);
    QSignalSpy uploadFailed(alice, &XMPPClient::uploadVCardError);
    QSignalSpy bobPresences(bob, &XMPPClient::presence);
    QSignalSpy bobVCards(bob, &XMPPClient::vCardReceived);
    QVERIFY(Rig::up(alice));
    QVERIFY(Rig::up(bob));
    const XMPPJid aliceBare = alice->jid().bare();
    // Bob subscribes to Alice and waits until her presence reaches his roster, so her later
    // presence with the new hash reaches him too.
    bob->subscribe(aliceBare, false);
    QTRY_VERIFY_WITH_TIMEOUT(
        bobRoster.itemForJid(aliceBare.toString()) && bobRoster.itemForJid(aliceBare.toString())->bestPresence(),
        10000);

    // Another client named her; the upload keeps that.
    xmpp::VCardField name;
    name.name = QStringLiteral("FN");
    name.text = QStringLiteral("Alice Liddell");
    // Alice stores a vCard holding only a full name, sent as a raw IQ; uploadVCard below must keep
    // that name.
    alice->write(xmpp::IqVCard(alice->nextId(), std::make_unique<XMPPVCard>(), { name }));

    // A 2x2 picture with one odd pixel, so a lost, shifted or recoloured pixel fails the exact
    // comparison after download.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 10));
    picture.setPixel(0, 1, qRgb(255, 0, 0));
    XMPPVCard vCard;
    vCard.setPhoto(picture);
    alice->uploadVCard(vCard);
    // Waits for either outcome, then requires success.
    QTRY_COMPARE_WITH_TIMEOUT(uploaded.size() + uploadFailed.size(), 1, 10000);
    QCOMPARE(uploaded.size(), 1);
    const QByteArray hash = alice->photoHash();
    // After the upload, the client's photo hash is 20 bytes long.
    QCOMPARE(hash.size(), 20);

    // Bob sees the hash in her presence and downloads a vCard with the same hash.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QList<QVariant>& args : bobPresences) {
                const auto p = args.at(0).value<XMPPPresence>();
                if (p.from().bare() == aliceBare && p.photoHash() == hash)
                    return true;
            }
            return false;
        }(),
        10000);
    // Cleared so the log holds only the vCard download.
    g_streamLog.clear();
    bob->requestVCard(aliceBare);
    QTRY_COMPARE_WITH_TIMEOUT(bobVCards.size(), 1, 10000);
    // vCardReceived carries the address first and the vCard second.
    const auto received = bobVCards.first().at(1).value<XMPPVCard>();
    QCOMPARE(bobVCards.first().at(0).value<XMPPJid>().bare(), aliceBare);
    QCOMPARE(received.photoHash(), hash);
    QCOMPARE(received.photo().convertToFormat(QImage::Format_RGB32), picture);
    const QString downloaded = g_streamLog.join(QString());
    // The earlier name survived the upload, and the text ">Unknown<" must not appear in the
    // download.
    QVERIFY2(downloaded.contains(QLatin1String("Alice Liddell")), qPrintable(downloaded.left(2000)));
    QVERIFY(!downloaded.contains(QLatin1String(">Unknown<")));
    QCOMPARE(alice->state(), int(XMPPClient::ConnectedState));
    QCOMPARE(bob->state(), int(XMPPClient::ConnectedState));
}

// The service's form read, one field filled in and submitted, the matches read back: our own
// Prosody module answers with data forms, ejabberd's vCard directory likewise (it finds the
// users who stored a vCard).
void TestXmppServers::userSearch()
{
    auto rig = startRig();
    if (!rig)
        return;
    XMPPClient* alice = rig->client(m_ca, QStringLiteral("alice"));
    XMPPClient* bob = rig->client(m_ca, QStringLiteral("bob"));
    QVERIFY(Rig::up(alice));
    QVERIFY(Rig::up(bob));
    // The two rows differ in field name, search value and result columns, and prosody selects
    // between them.
    const bool prosody = rig->server.kind() == XmppTestServer::Prosody;
    if (!prosody) {
        // Bob stores a vCard with his nickname, which puts him in the directory.
        xmpp::VCardField nick;
        nick.name = QStringLiteral("NICKNAME");
        nick.text = QStringLiteral("Bobby");
        bob->write(xmpp::IqVCard(bob->nextId(), std::make_unique<XMPPVCard>(), { nick }));
        // The server answers in order: once his own vCard comes back, it is stored.
        QSignalSpy vCards(bob, &XMPPClient::vCardReceived);
        // The spy is set up after the write, so only the answer to this request counts.
        bob->requestVCard(bob->jid().bare());
        QTRY_COMPARE_WITH_TIMEOUT(vCards.size(), 1, 10000);
    }
    const XMPPJid service(rig->server.searchService());
    QSignalSpy forms(alice, &XMPPClient::requestSearchFormResult);
    QSignalSpy reports(alice, &XMPPClient::searchReport);
    QSignalSpy formErrors(alice, &XMPPClient::requestSearchFormError);
    QSignalSpy searchErrors(alice, &XMPPClient::searchError);
    // The second argument is a tag echoed back with the result and checked below.
    alice->requestSearchForm(service, QStringLiteral("FriendSearchWindow"));
    QTRY_COMPARE_WITH_TIMEOUT(forms.size() + formErrors.size(), 1, 10000);
    QCOMPARE(forms.size(), 1);
    QCOMPARE(forms.first().at(1).toString(), QStringLiteral("FriendSearchWindow"));
    auto form = forms.first().at(0).value<XMPPDataForm>();
    QCOMPARE(form.kind(), int(XMPPDataForm::DataForm));
    // The Prosody service asks for "search" and the other service for "nick"; both must be
    // single-line text fields.
    const QString field = prosody ? QStringLiteral("search") : QStringLiteral("nick");
    // On failure, the message lists the field names the form did have.
    QVERIFY2(form.field(field), qPrintable(form.fieldNames().join(QLatin1Char(','))));
    QCOMPARE(form.field(field)->type(), int(XMPPDataForm::TextSingle));

    // On Prosody, "bob" matches Bob's account, whose screen name initTestCase configured; on the
    // other row, the value is his stored nickname.
    form.field(field)->setValue(prosody ? QStringLiteral("bob") : QStringLiteral("Bobby"));
    alice->search(service, form, QStringLiteral("FriendSearchWindow"));
    QTRY_COMPARE_WITH_TIMEOUT(reports.size() + searchErrors.size(), 1, 10000);
    QCOMPARE(reports.size(), 1);
    const auto report = reports.first().at(0).value<XMPPDataReport>();
    QVERIFY2(report.columns().contains(QStringLiteral("jid")), qPrintable(report.columns().join(QLatin1Char(','))));
    // There must be exactly one match, with Bob's bare address.
    QCOMPARE(report.items().size(), 1);
    QCOMPARE(report.items().first().value(QStringLiteral("jid")), rig->jid(QStringLiteral("bob")).toString());
    if (prosody) {
        // Prosody reports exactly two columns, jid then Name, and Name holds Bob's configured
        // screen name.
        QCOMPARE(report.columns(), QStringList({ QStringLiteral("jid"), QStringLiteral("Name") }));
        QCOMPARE(report.labels().value(QStringLiteral("Name")), QStringLiteral("Name"));
        QCOMPARE(report.items().first().value(QStringLiteral("Name")), QStringLiteral("Bob Cratchit"));
    } else {
        QCOMPARE(report.items().first().value(QStringLiteral("nick")), QStringLiteral("Bobby"));
    }

    // No match: an empty table.
    form.field(field)->setValue(QStringLiteral("nobody-like-this"));
    alice->search(service, form, QStringLiteral("second"));
    // Reports plus errors reaching 2 means the second answer arrived. It must be a report tagged
    // "second" with no rows.
    QTRY_COMPARE_WITH_TIMEOUT(reports.size() + searchErrors.size(), 2, 10000);
    QCOMPARE(reports.last().at(1).toString(), QStringLiteral("second"));
    QCOMPARE(reports.last().at(0).value<XMPPDataReport>().items().size(), 0);
}

MJ_TEST_MAIN(TestXmppServers)
#include "tst_xmpp_servers.moc"
