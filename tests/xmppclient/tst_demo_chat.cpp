// The demo's chat side against a real Prosody: the demo accounts, run by the demo server
// through our own XMPP client, as a newcomer who has just logged in to the demo game server
// meets them: lobby lines, roster entries, the seated one's table and the manager's greeting.
// Also the game server's part: the login answer's credentials and the screen-name answers
// that mark the manager.

#include "fakeserver/DemoChat.h"
#include "fakeserver/DemoServer.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/WireTestUtil.h"
#include "support/XmppServers.h"

#include "xmpp/XMPPChat.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPConference.h"
#include "xmpp/XMPPRosterModel.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using fakeserver::DemoChat;
using fakeserver::DemoChatPlayer;
using fakeserver::DemoServer;
using mjtest::XmppTestServer;

namespace {

fakeserver::DemoServerOptions demoOptions()
{
    fakeserver::DemoServerOptions options;
    // The password holds a non-ASCII letter. The login answer carries it as raw bytes, and the
    // XMPP side receives it through QString::fromStdString, so both paths must carry it intact.
    options.chatCredentials = "pässword-7";
    return options;
}

// The login answer of the demo server to a login as user.
styx::login_response_packet logIn(DemoServer& demo, const std::string& user)
{
    // A login packet for the user, with a fixed password string, is encoded and reduced to its
    // payload before the server answers it. The answers come back as a list of wire messages, each
    // of which must be reduced to its payload again before decoding.
    const auto answers = demo.answer(mjtest::payloadOf(styx::encode(styx::login_packet { user, "anything", 0, {} })));
    // Anything other than exactly one answer yields a default-constructed response. The callers'
    // comparisons against it then fail.
    if (answers.size() != 1)
        return {};
    return styx::decode<styx::login_response_packet>(mjtest::payloadOf(answers.front()));
}

// The demo server's answer to a screen-name query, or a response with player id 0.
styx::query_screenname_response queryName(DemoServer& demo, const std::string& name)
{
    // A screen-name query travels inside a service envelope. The inner request is encoded first,
    // then wrapped with sequence number 7 and the service name "users".
    const message_t inner = styx::encode(styx::query_screenname_request { name });
    const auto answers
        = demo.answer(mjtest::payloadOf(styx::encode(styx::service_envelope { -1, 7, "users", 1, inner })));
    if (answers.size() != 1)
        return {};
    const auto envelope = styx::decode<styx::service_envelope>(mjtest::payloadOf(answers.front()));
    // The reply must echo sequence number 7. Otherwise it does not answer this request, and a
    // default response, with player id 0, is returned.
    if (envelope.sequenceNumber != 7)
        return {};
    // open_inner_message unwraps the envelope's payload. Its first byte is checked against the
    // response's class id before decoding, so a different kind of message gives the default
    // response instead of being decoded as a screen-name answer.
    const message_t answer = open_inner_message(envelope.inner);
    if (answer.empty() || answer.front() != styx::query_screenname_response::class_id)
        return {};
    return styx::decode<styx::query_screenname_response>(answer);
}

// The seated account is recognised only by a non-empty table path. The first such account is
// returned, or null when no account has one.
const DemoChatPlayer* seatedPlayer(const std::vector<DemoChatPlayer>& players)
{
    const auto it = std::find_if(players.begin(), players.end(), [](const auto& p) { return !p.tablePath.empty(); });
    return it == players.end() ? nullptr : &*it;
}

}

// The answer checks need only a DemoServer in memory. newcomerMeetsTheDemoAccounts and
// managerAnswersPrivateLines also start Prosody, and are skipped when it is not installed.
class TestDemoChat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void chatAccounts();
    void loginAnswerCarriesTheChatPassword();
    void screenNameAnswers_data();
    void screenNameAnswers();
    void clientConfigNamesTheChatServer();
    void newcomerMeetsTheDemoAccounts_data();
    void newcomerMeetsTheDemoAccounts();
    void managerReplies_data();
    void managerReplies();
    void managerAnswersPrivateLines_data();
    void managerAnswersPrivateLines();

private:
    // One CA serves the whole run and is created in initTestCase. Every Prosody instance and every
    // client below trusts its certificate.
    mjtest::TestCa m_ca;
};

void TestDemoChat::initTestCase()
{
    // create returns an empty string on success, otherwise a description of the failure, which
    // QCOMPARE then prints.
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("demo-chat-ca"))), QString());
}

void TestDemoChat::chatAccounts()
{
    DemoServer demo(demoOptions());
    const std::vector<DemoChatPlayer> players = demo.chatPlayers();
    // Exactly three demo accounts exist, and exactly one of them is flagged as manager.
    QCOMPARE(int(players.size()), 3);
    QCOMPARE(std::count_if(players.begin(), players.end(), [](const auto& p) { return p.manager; }), 1);
    // The seated one is a bot of a demo table, and its path names that table.
    const DemoChatPlayer* seated = seatedPlayer(players);
    QVERIFY(seated);
    // The table id is the path's last component. For a path "x/12", rfind('/') finds the slash and
    // stoi reads "12".
    const std::int32_t tableId = std::stoi(seated->tablePath.substr(seated->tablePath.rfind('/') + 1));
    QVERIFY(demo.table(tableId));
    // The seated account's player id must hold a seat at that table, under the same name the chat
    // uses.
    QCOMPARE(demo.table(tableId)->playerName(seated->playerId), seated->name);
    const auto table = std::find_if(demo.lobby().tables().begin(), demo.lobby().tables().end(),
        [tableId](const auto& t) { return t.id == tableId; });
    // The path is the lobby's address for that table joined to its id with a slash.
    QCOMPARE(seated->tablePath, table->address + "/" + std::to_string(tableId));
    // Their ids are not ones a login receives.
    const std::int32_t firstLogin = logIn(demo, "someone").playerId;
    for (const DemoChatPlayer& p : players)
        QVERIFY(p.playerId < firstLogin || p.playerId > firstLogin + 100);
}

void TestDemoChat::loginAnswerCarriesTheChatPassword()
{
    DemoServer demo(demoOptions());
    std::vector<std::int32_t> announced;
    // Records every id the server announces through playerLoggedIn. The lambda captures by
    // reference and lives only as long as demo and this function.
    connect(&demo, &DemoServer::playerLoggedIn, this, [&](std::int32_t id) { announced.push_back(id); });
    const styx::login_response_packet answer = logIn(demo, "Newcomer");
    const std::string expected = demoOptions().chatCredentials;
    // credentials is a byte range. Building a std::string from it compares the password byte for
    // byte.
    QCOMPARE(std::string(answer.credentials.begin(), answer.credentials.end()), expected);
    QCOMPARE(answer.screenName, std::string("Newcomer"));
    // A single announcement is expected, carrying the same player id as the answer.
    QCOMPARE(announced, std::vector<std::int32_t> { answer.playerId });
}

void TestDemoChat::screenNameAnswers_data()
{
    // asked is the name sent in the query; flags is the expected userFlags, 1 for the manager and
    // 0 otherwise.
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("flags");
    // The placeholders stand for an account's id (after "player-") or its name; the test
    // fills them in from the accounts.
    QTest::addRow("manager by id") << QStringLiteral("player-%manager") << 1;
    QTest::addRow("manager by name") << QStringLiteral("%manager") << 1;
    QTest::addRow("regular by id") << QStringLiteral("player-%regular") << 0;
    QTest::addRow("seated by name") << QStringLiteral("%seated") << 0;
    QTest::addRow("seated by id") << QStringLiteral("player-%seated") << 0;
    // The logged-in newcomer is answered by id too, though he is no demo account.
    QTest::addRow("logged-in player by id") << QStringLiteral("player-%login") << 0;
}

void TestDemoChat::screenNameAnswers()
{
    QFETCH(QString, asked);
    QFETCH(int, flags);
    DemoServer demo(demoOptions());
    // Logging in first creates the player that "%login" stands for.
    const styx::login_response_packet login = logIn(demo, "Newcomer");
    const std::vector<DemoChatPlayer> players = demo.chatPlayers();
    const auto manager = std::find_if(players.begin(), players.end(), [](const auto& p) { return p.manager; });
    const auto regular
        = std::find_if(players.begin(), players.end(), [](const auto& p) { return !p.manager && p.tablePath.empty(); });
    const DemoChatPlayer* seated = seatedPlayer(players);
    QVERIFY(manager != players.end() && regular != players.end() && seated);
    // The newcomer is wrapped as a DemoChatPlayer, not a manager and without a table, so he can be
    // substituted and compared like the demo accounts.
    const DemoChatPlayer loggedIn { login.playerId, login.screenName, false, {} };

    // Each placeholder key is paired with the account whose id or name replaces it.
    const std::pair<QString, const DemoChatPlayer*> keys[]
        = { { QStringLiteral("%manager"), &*manager }, { QStringLiteral("%regular"), &*regular },
              { QStringLiteral("%seated"), seated }, { QStringLiteral("%login"), &loggedIn } };
    const DemoChatPlayer* expected = nullptr;
    // Each row ends in one placeholder. The matching key becomes the account's id when the row
    // starts with "player-", and its name otherwise; "player-%seated", with a seated id of 5,
    // becomes "player-5". The match also sets the account whose id and name the answer must carry.
    for (const auto& [key, player] : keys) {
        if (asked.endsWith(key)) {
            expected = player;
            asked.replace(key,
                asked.startsWith(QLatin1String("player-")) ? QString::number(player->playerId)
                                                           : QString::fromStdString(player->name));
        }
    }
    // No matching key means the data row itself is malformed.
    QVERIFY(expected);
    const styx::query_screenname_response answer = queryName(demo, asked.toStdString());
    QCOMPARE(answer.playerId, expected->playerId);
    QCOMPARE(answer.screenName, expected->name);
    QCOMPARE(answer.userFlags, flags);
}

void TestDemoChat::clientConfigNamesTheChatServer()
{
    DemoServer demo(demoOptions());
    // The address set on the lobby is what the config answer must report as xmppServer.
    demo.lobby().setChatServer("localhost:15222");
    const message_t inner = styx::encode(styx::client_config_request {});
    // The config request is wrapped like the screen-name query, but with sequence number 3 and the
    // service name "config".
    const auto answers
        = demo.answer(mjtest::payloadOf(styx::encode(styx::service_envelope { -1, 3, "config", 1, inner })));
    QCOMPARE(int(answers.size()), 1);
    const auto envelope = styx::decode<styx::service_envelope>(mjtest::payloadOf(answers.front()));
    const auto config = styx::decode<styx::client_config>(open_inner_message(envelope.inner));
    QCOMPARE(config.xmppServer, std::string("localhost:15222"));
    // The conference service, lobby room and search service are all expected under the domain
    // localhost.
    QCOMPARE(config.conferenceService, std::string("conference.localhost"));
    QCOMPARE(config.lobbyRoom, std::string("lobby@conference.localhost"));
    QCOMPARE(config.searchService, std::string("search.localhost"));
}

void TestDemoChat::newcomerMeetsTheDemoAccounts_data()
{
    // seeded tells whether Prosody starts with the demo accounts already on the newcomer's roster.
    QTest::addColumn<bool>("seeded");
    // The demo's start script makes the logins and the demo accounts friends before the
    // server starts; without that, the accounts' subscriptions alone bring them in.
    QTest::addRow("seeded rosters") << true;
    QTest::addRow("subscriptions only") << false;
}

void TestDemoChat::newcomerMeetsTheDemoAccounts()
{
    QFETCH(bool, seeded);
    // missingProgram returns the name of what is not installed; an empty result lets the test run.
    if (const QString missing = XmppTestServer::missingProgram(XmppTestServer::Prosody); !missing.isEmpty())
        MJ_SKIP_UNINSTALLED(missing);
    DemoServer demo(demoOptions());
    const std::vector<DemoChatPlayer> players = demo.chatPlayers();
    const QString password = QString::fromStdString(demoOptions().chatCredentials);
    // The newcomer's login comes first: its player id names his chat account.
    const std::int32_t newcomerId = logIn(demo, "Newcomer").playerId;
    // Prosody gets the newcomer's account plus one per demo account. Each is named by its player
    // id, and all share the chat password.
    QList<mjtest::XmppAccount> accounts { { QString::number(newcomerId), password } };
    std::vector<fakeserver::DemoChatAccount> chatAccounts;
    for (const DemoChatPlayer& p : players) {
        accounts.append({ QString::number(p.playerId), password });
        // DemoChat receives each account's id, name, manager flag and table path as Qt strings.
        chatAccounts.push_back(
            { p.playerId, QString::fromStdString(p.name), p.manager, QString::fromStdString(p.tablePath) });
    }
    // The X's are replaced by a unique suffix. The directory, holding Prosody's data, is removed
    // when dir goes out of scope.
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("demo-chat-XXXXXX")));
    XmppTestServer server(XmppTestServer::Prosody);
    if (seeded) {
        QMap<QString, QString> contacts;
        for (const DemoChatPlayer& p : players)
            contacts.insert(QString::number(p.playerId), QString::fromStdString(p.name));
        // The newcomer's roster is seeded with every demo account, keyed by id, with the account
        // name as the contact name. That name is checked later through item->name.
        server.seedRosters({ QString::number(newcomerId) }, contacts);
    }
    // start returns an empty string on success, else the problem, which QVERIFY2 prints.
    const QString problem = server.start(dir.path(), m_ca, accounts);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    fakeserver::DemoChatOptions options;
    options.host = server.domain();
    options.port = server.port();
    options.password = password;
    options.caCertificates = { m_ca.caCertificate };
    // A 200 ms interval makes the demo accounts speak often enough for the 15 s waits on lobby
    // lines below.
    options.talkIntervalMs = 200;
    DemoChat chat(options, chatAccounts);
    chat.start();
    // DemoChat works asynchronously. The accounts are ready once every one of them has joined its
    // room, as roomsJoined counts.
    QVERIFY(QTest::qWaitFor([&] { return chat.roomsJoined() == int(players.size()); }, 30000));
    // As after his login to the game server: welcomed before his chat session is up.
    chat.welcome(newcomerId);

    XMPPClient client;
    client.setCaCertificates({ m_ca.caCertificate });
    client.setCredentials(QString::number(newcomerId), password);
    // The roster model and chat manager attach before the client connects, so they see the session
    // from its start.
    XMPPRosterModel roster(&client);
    XMPPChatManager chats(&client);
    QList<XMPPChat*> opened;
    QStringList privateLines;
    // Only conversations opened by incoming messages are collected. The newcomer opens none of his
    // own here, so opened counts the conversations the demo started with him.
    connect(&chats, &XMPPChatManager::chatCreated, this, [&](XMPPChat* c, bool createdLocally) {
        if (createdLocally)
            return;
        opened << c;
        // Each private line is recorded as "<sender bare JID> <body>", the shape the greeting is
        // compared in.
        connect(c, &XMPPChat::message, this,
            [&](const XMPPMessage& m) { privateLines << m.from().bare().toString() + QLatin1Char(' ') + m.body(); });
    });
    XMPPConference room;
    room.setClient(&client);
    // The lobby is the room "lobby" on the server's conference domain.
    room.setRoom(XMPPJid(server.conferenceDomain(), QStringLiteral("lobby")));
    QStringList lobbyLines;
    connect(&room, &XMPPConference::message, this,
        [&](const XMPPMessage& m) { lobbyLines << m.from().resource() + QStringLiteral(": ") + m.body(); });
    client.connectToHost(server.domain(), server.port(), XMPPClient::TlsRequired);
    QVERIFY(QTest::qWaitFor([&] { return client.state() == XMPPClient::ConnectedState; }, 30000));
    // The room is joined only once the client is connected, under the nick "Newcomer".
    room.join(QStringLiteral("Newcomer"));
    QVERIFY(QTest::qWaitFor([&] { return room.isJoined(); }, 15000));

    // Lines of every demo account reach the lobby, each one of the demo's own.
    for (const DemoChatPlayer& p : players) {
        const QString nick = QString::fromStdString(p.name);
        // The test waits up to 15 s for each account's first line. On timeout, the message lists
        // every line heard so far.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return std::any_of(lobbyLines.cbegin(), lobbyLines.cend(),
                             [&](const QString& l) { return l.startsWith(nick + QStringLiteral(": ")); });
                     },
                     15000),
            qPrintable(nick + QStringLiteral(" said nothing; heard: ") + lobbyLines.join(QStringLiteral(" | "))));
    }
    // section(": ", 1) keeps everything after the first separator. That text must be one of the
    // lines DemoChat::lobbyLines lists.
    const QStringList said = DemoChat::lobbyLines();
    for (const QString& line : std::as_const(lobbyLines))
        QVERIFY2(said.contains(line.section(QStringLiteral(": "), 1)), qPrintable(line));

    // Every demo account subscribed to him, so each is on his roster; seeded, each is a
    // friend whose presence he sees without asking, under the account's name.
    for (const DemoChatPlayer& p : players) {
        // A demo account's bare JID is its player id at localhost.
        const QString jid = QStringLiteral("%1@localhost").arg(p.playerId);
        QVERIFY2(QTest::qWaitFor([&] { return roster.itemForJid(jid) != nullptr; }, 15000), qPrintable(jid));
        if (!seeded)
            continue;
        // Only seeded rosters are expected to show presence unasked. Without seeding, only the
        // roster entry itself is required.
        QVERIFY2(
            QTest::qWaitFor([&] { return roster.itemForJid(jid)->bestPresence() != nullptr; }, 15000), qPrintable(jid));
        const XMPPRosterItem* item = roster.itemForJid(jid);
        // When seeded, the subscription must run both ways.
        QCOMPARE(item->subscribeFlags, int(xmpp::SubscribedTo | xmpp::SubscribedFrom));
        QCOMPARE(item->name, QString::fromStdString(p.name));
    }

    // The manager greets him privately, once.
    const auto manager = std::find_if(players.begin(), players.end(), [](const auto& p) { return p.manager; });
    // The expected greeting, in the same "<bare JID> <text>" shape as the recorded lines.
    const QString greeting = QStringLiteral("%1@localhost %2").arg(manager->playerId).arg(DemoChat::greeting());
    QVERIFY(QTest::qWaitFor([&] { return !privateLines.isEmpty(); }, 15000));
    // Exactly one private line arrives, and it is the greeting.
    QCOMPARE(privateLines, QStringList { greeting });
    // The greeting opened the only conversation started from the other side.
    QCOMPARE(opened.size(), 1);

    // He follows the seated one (seeded, he already does); the request is granted and its
    // presence names the table.
    const DemoChatPlayer* seated = seatedPlayer(players);
    QVERIFY(seated);
    const QString seatedJid = QStringLiteral("%1@localhost").arg(seated->playerId);
    // Without seeding, he asks to follow the seated account; the false argument is passed to
    // subscribe as shown.
    if (!seeded)
        client.subscribe(XMPPJid(server.domain(), QString::number(seated->playerId)), false);
    const QString path = QString::fromStdString(seated->tablePath);
    // The seated account's best presence must list its table path. On timeout, the last 3000
    // characters of the Prosody log are shown.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const XMPPRosterItem* item = roster.itemForJid(seatedJid);
                     return item && item->bestPresence() && item->bestPresence()->tables().contains(path);
                 },
                 15000),
        qPrintable(server.log().right(3000)));
    // The granted request shows up as a subscription to the seated account.
    QVERIFY(roster.itemForJid(seatedJid)->subscribeFlags & xmpp::SubscribedTo);
    // Nothing more from the manager after a second welcome.
    chat.welcome(newcomerId);
    // Half a second leaves room for a repeated greeting to arrive; the count must still be one.
    QTest::qWait(500);
    QCOMPARE(privateLines.size(), 1);
}

void TestDemoChat::managerReplies_data()
{
    // line is passed to managerReply; pointsTo is a fragment its answer must contain.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("pointsTo"); // a part of the answer
    QTest::addRow("practice") << "Where can I practise?"
                              << "Practice button on the Start page";
    QTest::addRow("a seat") << "how do I join a table"
                            << "The Play tab lists every table";
    QTest::addRow("tournament before playing") << "Can I play in a tournament tonight?"
                                               << "The Tournaments tab";
    QTest::addRow("rules") << "Where are the RULES?"
                           << "The Game Guide tab";
    QTest::addRow("money") << "how much money do I have"
                           << "demo dollars";
    // A word inside another word is no topic: "this" is no "hi", "display" no "play".
    QTest::addRow("anything else") << "hello, is this display right?"
                                   << "Ask me about the tables in the Play tab";
    // An empty line also gets the general answer.
    QTest::addRow("empty") << ""
                           << "Ask me about";
}

void TestDemoChat::managerReplies()
{
    QFETCH(QString, line);
    QFETCH(QString, pointsTo);
    // managerReply is static, so the replies are checked without any chat server.
    const QString reply = DemoChat::managerReply(line);
    QVERIFY2(reply.contains(pointsTo), qPrintable(reply));
}

void TestDemoChat::managerAnswersPrivateLines_data()
{
    // greeted tells whether the manager's greeting opens the conversation.
    QTest::addColumn<bool>("greeted");
    // He answers her greeting in its conversation, or writes to her first.
    QTest::addRow("answering her greeting") << true;
    QTest::addRow("writing first") << false;
}

void TestDemoChat::managerAnswersPrivateLines()
{
    QFETCH(bool, greeted);
    if (const QString missing = XmppTestServer::missingProgram(XmppTestServer::Prosody); !missing.isEmpty())
        MJ_SKIP_UNINSTALLED(missing);
    DemoServer demo(demoOptions());
    const QString password = QString::fromStdString(demoOptions().chatCredentials);
    const std::int32_t newcomerId = logIn(demo, "Newcomer").playerId;
    const std::vector<DemoChatPlayer> players = demo.chatPlayers();
    const auto manager = std::find_if(players.begin(), players.end(), [](const auto& p) { return p.manager; });
    QVERIFY(manager != players.end());
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("demo-chat-XXXXXX")));
    XmppTestServer server(XmppTestServer::Prosody);
    // Prosody gets only two accounts: the newcomer's and the manager's.
    const QString problem = server.start(dir.path(), m_ca,
        { { QString::number(newcomerId), password }, { QString::number(manager->playerId), password } });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    fakeserver::DemoChatOptions options;
    options.host = server.domain();
    options.port = server.port();
    options.password = password;
    options.caCertificates = { m_ca.caCertificate };
    // The DemoChat runs just the manager, flagged as manager and with no table path.
    DemoChat chat(options, { { manager->playerId, QString::fromStdString(manager->name), true, {} } });
    chat.start();
    QVERIFY(QTest::qWaitFor([&] { return chat.roomsJoined() == 1; }, 30000));
    // The welcome is sent before the newcomer connects. The test waits for the greeting once his
    // session is up.
    if (greeted)
        chat.welcome(newcomerId);

    XMPPClient client;
    client.setCaCertificates({ m_ca.caCertificate });
    client.setCredentials(QString::number(newcomerId), password);
    XMPPChatManager chats(&client);
    const XMPPJid managerJid(server.domain(), QString::number(manager->playerId));
    // Every line of the conversations with her, "<from> <text>", his own ones too.
    QStringList lines;
    QList<XMPPChat*> conversations;
    // Conversations of either origin are collected, so the one he opens himself when not greeted
    // is counted too.
    connect(&chats, &XMPPChatManager::chatCreated, this, [&](XMPPChat* c, bool) {
        conversations << c;
        connect(c, &XMPPChat::message, this,
            [&](const XMPPMessage& m) { lines << m.from().bare().toString() + QLatin1Char(' ') + m.body(); });
    });
    // He grants her subscription, and she sees him online.
    connect(&client, &XMPPClient::authorizationRequestReceived, this,
        [&](const XMPPJid& from) { client.answerSubscription(from.bare(), 1); });
    // The client connects only after every handler is in place, so a subscription request or
    // greeting arriving early is not missed.
    client.connectToHost(server.domain(), server.port(), XMPPClient::TlsRequired);
    QVERIFY(QTest::qWaitFor([&] { return client.state() == XMPPClient::ConnectedState; }, 30000));

    // These prefixes build the expected lines from her and from him, in the "<bare JID> <text>"
    // shape.
    const QString her = managerJid.toString() + QLatin1Char(' ');
    const QString own = QStringLiteral("%1@localhost ").arg(newcomerId);
    QStringList expected;
    XMPPChat* conversation = nullptr;
    if (greeted) {
        QVERIFY2(QTest::qWaitFor([&] { return !lines.isEmpty(); }, 15000), qPrintable(server.log().right(3000)));
        expected << her + DemoChat::greeting();
        QCOMPARE(lines, expected);
        // His questions go into the greeting's conversation, and with it its thread.
        conversation = conversations.value(0);
    } else {
        // Without a greeting, he opens the conversation himself.
        conversation = chats.createChat(managerJid);
    }
    QVERIFY(conversation);
    const QString questions[]
        = { QStringLiteral("Where can I practise?"), QStringLiteral("Are there tournaments tonight?") };
    for (const QString& question : questions) {
        // send returns true for a sent line. His own echo lands in lines before her answer.
        QVERIFY(conversation->send(question));
        // Each question adds his echo and her reply, computed by managerReply so the test does not
        // depend on the reply's wording.
        expected << own + question << her + DemoChat::managerReply(question);
        // The test waits until both new lines are in. It then compares the whole list, so order
        // and count are both checked.
        QVERIFY2(QTest::qWaitFor([&] { return lines.size() >= expected.size(); }, 15000),
            qPrintable(lines.join(QStringLiteral(" | "))));
        QCOMPARE(lines, expected);
    }
    // One answer a line: she does not answer her own.
    QTest::qWait(500);
    // After the pause nothing new has arrived: her answers draw no further replies.
    QCOMPARE(lines, expected);
    // A single conversation carries the whole exchange, whichever side opened it.
    QCOMPARE(conversations.size(), 1);
}

MJ_TEST_MAIN(TestDemoChat)

#include "tst_demo_chat.moc"
