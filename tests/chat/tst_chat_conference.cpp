// The chat-room pane: every notice and refusal text and what hides it, the input's rules,
// sending outside the session, and room chat both ways through Prosody with the sender's
// kind read from the player database.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "base/Utils.h"
#include "chat/ChatController.h"
#include "chat/ChatOutputWidget.h"
#include "chat/ConferenceWidget.h"
#include "chat/XMPPClientAccountLink.h"
#include "server/ConnectionManager.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "support/XmppServers.h"
#include "table/GameClock.h"
#include "xmpp/StreamElements.h"
#include "xmpp/XMPPClient.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace {

// A clock stopped at one fixed UTC moment, so the date line and every time stamp the pane shows
// are the same on each run. The tests read `time` directly to build delayed stamps relative to
// "now".
class FixedClock final : public GameClock {
public:
    QDateTime now() const override { return time; }
    QDateTime time = QDateTime(QDate(2026, 5, 4), QTime(18, 0), Qt::UTC);
};

// Returns only the pane's notice and chat lines. It reads each text block of the output document,
// drops the empty first block left by appending to an empty document, then drops the date line
// that follows. Example: blocks ["", date, "Ann joined the chat"] give ["Ann joined the chat"]. An
// untouched document has one empty block, which gives an empty list.
QStringList shownLines(const ConferenceWidget& widget)
{
    QStringList out;
    for (QTextBlock b = widget.output()->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    // Appending to an empty document fills its first block; then comes the date line.
    if (!out.isEmpty() && out.first().isEmpty())
        out.removeFirst();
    return out.mid(1);
}

// The eight room signals that notices() can fire. The Own events concern the pane's own user and
// the Other events concern another occupant. Rows store them as int and the switch casts them
// back.
enum Event { OwnJoin, OwnLeave, OwnKick, OwnBan, OtherJoin, OtherLeave, OtherKick, OtherBan };

// A pane over a session that never connects.
struct Pane {
    // `hidden` goes to the widget as its second argument. The notice rows show its effect: 1 hides
    // own join, 4 hides own kick and ban, 2 hides others' joins, 8 hides others' kicks, and 11
    // hides others' join, leave and ban but not own kick.
    Pane(int hidden = 0)
        : widget(nullptr, hidden)
    {
        link.serverDomain = QStringLiteral("localhost");
        // The own name holds `&`, `<` and `>`, so every notice that names the user also checks
        // escaping. The text must show it literally, and the HTML must never contain `<you>`.
        db.setPlayer(7, QStringLiteral("Me & <you>"));
        // Both the controller and the clock are set before any test fires a signal. That way
        // notices go through the controller, and stamps come from the fixed clock.
        widget.setChatController(&controller);
        widget.setClock(&clock);
    }

    // Members are built in declaration order. `db` takes `cm` and `link`, and `controller` takes
    // `db` and `client`, so each must stay declared below what it points to. They are destroyed in
    // reverse order, with the widget going first.
    ConnectionManager cm { false };
    FakeXmppAccountLink link;
    PlayerDb db { &cm, &link };
    XMPPClient client;
    ChatController controller { &db, &client };
    FixedClock clock;
    ConferenceWidget widget;
};

}

class TestChatConference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void notices_data();
    void notices();
    void errorTexts_data();
    void errorTexts();
    void errorByRoomKind();
    void historyInStampOrder();
    void managerMarkNeedsRealAddress_data();
    void managerMarkNeedsRealAddress();
    void ownJoinEnablesInputWhenHidden();
    void inputRules();
    void roomChatThroughProsody_data();
    void roomChatThroughProsody();

private:
    mjtest::TestCa m_ca;
};

// The `textimages` search path lets the manager mark's image resolve from the bundled resources.
// The CA is made once in the temp directory for the Prosody tests, and `create` returns an empty
// string on success.
void TestChatConference::initTestCase()
{
    // The manager mark's picture.
    registerResourceBundles();
    setupSearchPaths({});
    QDir::setSearchPaths(QStringLiteral("textimages"), { QStringLiteral("resources:/text-images") });
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("chat-conference-ca"))), QString());
}

// Each row gives an event, a hidden value, an actor address, a reason and the single expected
// line. A null expected means no line at all. The actor, nick and reasons carry tags and
// `%1`/`%2`, so they prove these are inserted as plain text, not as markup or argument
// placeholders.
void TestChatConference::notices_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QString>("actor");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("expected");
    const QString actor = QStringLiteral("lobby@conference.localhost/Boss <b>");
    const QString own = QStringLiteral("Me & <you>");
    QTest::addRow("own join") << int(OwnJoin) << 0 << QString() << QString()
                              << own + QStringLiteral(" joined the chat");
    QTest::addRow("own leave") << int(OwnLeave) << 0 << QString() << QString()
                               << own + QStringLiteral(" left the chat");
    QTest::addRow("own join hidden") << int(OwnJoin) << 1 << QString() << QString() << QString();
    QTest::addRow("kicked") << int(OwnKick) << 0 << QString() << QString()
                            << own + QStringLiteral(" has been kicked from the chat");
    QTest::addRow("kicked reason") << int(OwnKick) << 0 << QString() << QStringLiteral("spam %1")
                                   << own + QStringLiteral(" has been kicked from the chat due to spam %1");
    QTest::addRow("kicked by") << int(OwnKick) << 0 << actor << QString()
                               << own + QStringLiteral(" has been kicked from the chat by ") + actor;
    QTest::addRow("kicked by reason") << int(OwnKick) << 0 << actor << QStringLiteral("<i>rude</i>")
                                      << own + QStringLiteral(" has been kicked from the chat by ") + actor
            + QStringLiteral(" due to <i>rude</i>");
    QTest::addRow("banned") << int(OwnBan) << 0 << QString() << QString()
                            << own + QStringLiteral(" has been banned from the chat");
    QTest::addRow("banned reason") << int(OwnBan) << 0 << QString() << QStringLiteral("cheat")
                                   << own + QStringLiteral(" has been banned from the chat due to cheat");
    QTest::addRow("banned by") << int(OwnBan) << 0 << actor << QString()
                               << own + QStringLiteral(" has been banned from the chat by ") + actor;
    QTest::addRow("banned by reason") << int(OwnBan) << 0 << actor << QStringLiteral("x")
                                      << own + QStringLiteral(" has been banned from the chat by ") + actor
            + QStringLiteral(" due to x");
    // The value 11 hides other occupants' notices but still lets the user see their own kick,
    // whereas 4 hides it.
    QTest::addRow("own kick shown with 11")
        << int(OwnKick) << 11 << QString() << QString() << own + QStringLiteral(" has been kicked from the chat");
    QTest::addRow("own kick hidden") << int(OwnKick) << 4 << QString() << QString() << QString();
    QTest::addRow("own ban hidden") << int(OwnBan) << 4 << actor << QString() << QString();
    const QString nick = QStringLiteral("<b>Eve</b> %2");
    QTest::addRow("other join") << int(OtherJoin) << 0 << QString() << QString()
                                << nick + QStringLiteral(" joined the chat");
    QTest::addRow("other leave") << int(OtherLeave) << 0 << QString() << QString()
                                 << nick + QStringLiteral(" left the chat");
    QTest::addRow("other join hidden") << int(OtherJoin) << 2 << QString() << QString() << QString();
    QTest::addRow("other leave hidden 11") << int(OtherLeave) << 11 << QString() << QString() << QString();
    // For another occupant's kick or ban, the actor and reason are given but never shown: only the
    // nick and the action appear.
    QTest::addRow("other kick, no actor shown") << int(OtherKick) << 0 << actor << QStringLiteral("why")
                                                << nick + QStringLiteral(" has been kicked from the chat");
    QTest::addRow("other ban, no actor shown") << int(OtherBan) << 0 << actor << QStringLiteral("why")
                                               << nick + QStringLiteral(" has been banned from the chat");
    QTest::addRow("other kick hidden") << int(OtherKick) << 8 << QString() << QString() << QString();
    QTest::addRow("other ban hidden 11") << int(OtherBan) << 11 << QString() << QString() << QString();
}

// Outside a session, `join` sends nothing but records the nick, so Own events are reported under
// "Me & <you>". A null actor becomes an empty JID, which the expected rows treat as "no by".
void TestChatConference::notices()
{
    QFETCH(int, event);
    QFETCH(int, hidden);
    QFETCH(QString, actor);
    QFETCH(QString, reason);
    QFETCH(QString, expected);
    Pane pane(hidden);
    XMPPConference& room = pane.widget.conference();
    // The own nick is the one of the room's last join (outside a session nothing is sent).
    room.setRoom(XMPPJid(QStringLiteral("conference.localhost"), QStringLiteral("lobby")));
    room.join(QStringLiteral("Me & <you>"));
    const XMPPJid by = actor.isNull() ? XMPPJid() : XMPPJid::fromString(actor);
    const QString nick = QStringLiteral("<b>Eve</b> %2");
    switch (Event(event)) {
    case OwnJoin:
        emit room.userJoined(&room);
        break;
    case OwnLeave:
        emit room.userLeft(&room);
        break;
    case OwnKick:
        emit room.userKicked(&room, by, reason);
        break;
    case OwnBan:
        emit room.userBanned(&room, by, reason);
        break;
    case OtherJoin:
        emit room.participantJoined(&room, nick);
        break;
    case OtherLeave:
        emit room.participantLeft(&room, nick);
        break;
    case OtherKick:
        emit room.participantKicked(&room, nick, by, reason);
        break;
    case OtherBan:
        emit room.participantBanned(&room, nick, by, reason);
        break;
    }
    // This shows either nothing or exactly the expected line, with no other notice added.
    QCOMPARE(shownLines(pane.widget), expected.isNull() ? QStringList() : QStringList({ expected }));
    // The `<b>` check applies only when a line is shown. The expected texts contain `<b>` as
    // visible text, so the HTML must hold it escaped.
    if (!expected.isNull())
        QVERIFY(!pane.widget.output()->toHtml().contains(QStringLiteral("<b>")));
    QVERIFY(!pane.widget.output()->toHtml().contains(QStringLiteral("<you>")));
}

// The generic list is indexed by error code. errorTexts casts each index to `error_t`, so the list
// order must follow that enum's values. Only RoomNotFound depends on the room kind: the lobby and
// table kinds get their own texts, while NoRoom keeps the generic one.
void TestChatConference::errorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    const QStringList generic = { QStringLiteral("No error"), QStringLiteral("Undefined error"),
        QStringLiteral("You've been banned from this room"), QStringLiteral("The room is password protected"),
        QStringLiteral("This is a members only room"), QStringLiteral("Your nickname is already in use in this room"),
        QStringLiteral("The room is full"), QStringLiteral("The room is locked"),
        QStringLiteral("The room doesn't exist") };
    for (int error = 0; error < generic.size(); ++error) {
        for (int kind :
            { int(ConferenceWidget::NoRoom), int(ConferenceWidget::LobbyRoom), int(ConferenceWidget::TableRoom) }) {
            QString text = generic.at(error);
            if (error == XMPPPresence::RoomNotFound && kind == ConferenceWidget::LobbyRoom)
                text = QStringLiteral("Lobby chat unavailable");
            if (error == XMPPPresence::RoomNotFound && kind == ConferenceWidget::TableRoom)
                text = QStringLiteral("Table chat only available to players");
            QTest::addRow("error %d kind %d", error, kind) << error << kind << text;
        }
    }
    // A code past the known ones yields a null string rather than a fallback text.
    QTest::addRow("out of range") << 42 << int(ConferenceWidget::TableRoom) << QString();
}

void TestChatConference::errorTexts()
{
    QFETCH(int, error);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    QCOMPARE(ConferenceWidget::errorText(XMPPPresence::error_t(error), ConferenceWidget::RoomKind(kind)), expected);
}

// With hidden 11, refusals are still shown. `joinTableRoom(42)` builds "table-42@" plus the
// conference service, and records the kind even though no session sends the join. Each
// RoomNotFound is worded by the kind current when it arrives. The table text appears first, then
// the lobby text after the switch.
void TestChatConference::errorByRoomKind()
{
    Pane pane(11);
    // Outside the session nothing is sent, but the kind is kept for the refusal.
    pane.controller.conferenceService = QStringLiteral("conference.localhost");
    pane.widget.joinTableRoom(42);
    QCOMPARE(pane.widget.roomKind(), ConferenceWidget::TableRoom);
    QCOMPARE(pane.widget.conference().room().toString(), QStringLiteral("table-42@conference.localhost"));
    QVERIFY(!pane.widget.isJoined());
    emit pane.widget.conference().userError(&pane.widget.conference(), XMPPPresence::RoomNotFound);
    pane.controller.lobbyRoom = XMPPJid(QStringLiteral("conference.localhost"), QStringLiteral("lobby"));
    pane.widget.joinLobbyRoom();
    QCOMPARE(pane.widget.roomKind(), ConferenceWidget::LobbyRoom);
    emit pane.widget.conference().userError(&pane.widget.conference(), XMPPPresence::RoomNotFound);
    QCOMPARE(shownLines(pane.widget),
        QStringList(
            { QStringLiteral("Table chat only available to players"), QStringLiteral("Lobby chat unavailable") }));
}

void TestChatConference::historyInStampOrder()
{
    Pane pane;
    // Tell the database the pid and manager flag of each name. Boss, with flag 1, is the manager,
    // as in managerMarkNeedsRealAddress.
    pane.db.onQueryScreennameOk(-1, QStringLiteral("Ann"), 10, 0);
    pane.db.onQueryScreennameOk(-1, QStringLiteral("Boss"), 11, 1);
    // Builds a groupchat message from the lobby occupant `nick`. It attaches a delayed-delivery
    // stamp only when `stamp` is valid, so an invalid stamp makes a live line.
    const auto line = [](const QString& nick, const QString& body, const QDateTime& stamp) {
        xmpp::MessageStanza stanza;
        stanza.from = XMPPJid(QStringLiteral("conference.localhost"), QStringLiteral("lobby"), nick);
        stanza.typeText = QStringLiteral("groupchat");
        stanza.bodies.insert(QStringLiteral("UND"), body);
        if (stamp.isValid())
            stanza.delay = xmpp::DelayedDeliveryInfo { XMPPJid(), stamp };
        return XMPPMessage(stanza, QStringLiteral("UND"));
    };
    XMPPConference& room = pane.widget.conference();
    const QDateTime now = pane.clock.time;
    emit room.message(line(QStringLiteral("Ann"), QStringLiteral("live"), QDateTime()));
    emit room.message(line(QStringLiteral("Boss"), QStringLiteral("second"), now.addSecs(-600)));
    emit room.message(line(QStringLiteral("Ann"), QStringLiteral("first"), now.addSecs(-1200)));
    // The output rebuilds its lines after an insertion out of order. Reading before that finishes
    // would see arrival order.
    QTRY_VERIFY_WITH_TIMEOUT(!pane.widget.output()->isRepopulatePending(), 2000);
    const QStringList lines = shownLines(pane.widget);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).endsWith(QStringLiteral("Ann: first")), qPrintable(lines.join(QLatin1Char('|'))));
    QVERIFY(lines.at(1).endsWith(QStringLiteral(": second")));
    QVERIFY(lines.at(2).endsWith(QStringLiteral("Ann: live")));
    // A history line shows its own stamp, not the time it was received.
    QVERIFY(lines.at(1).contains(Utils::formatTime(now.addSecs(-600))));
}

void TestChatConference::managerMarkNeedsRealAddress_data()
{
    // The occupant's presence under the nick: "none" for no presence, empty for one without
    // the real address (what a semi-anonymous room sends to non-moderators).
    QTest::addColumn<QString>("nick");
    // `history` sends the line with a delay stamp, and `mark` is whether the manager mark must
    // appear. Only a live line from an occupant whose real address is 11 at localhost gets the
    // mark. The domain is compared without case, per the "LocalHost" row.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("mark");
    QTest::addRow("manager, the room gives her address") << "Boss"
                                                         << "11@localhost/pc" << false << true;
    QTest::addRow("address in other case") << "Boss"
                                           << "11@LocalHost/pc" << false << true;
    QTest::addRow("impostor under the manager's name") << "Boss"
                                                       << "30@localhost/x" << false << false;
    QTest::addRow("manager's id on another server") << "Boss"
                                                    << "11@evil.example/x" << false << false;
    QTest::addRow("room hides the address") << "Boss"
                                            << "" << false << false;
    QTest::addRow("nobody holds the nick") << "Boss"
                                           << "none" << false << false;
    QTest::addRow("history under a present manager's nick") << "Boss"
                                                            << "11@localhost/pc" << true << false;
    QTest::addRow("ordinary user, genuine") << "Ann"
                                            << "10@localhost/pc" << false << false;
}

// The row's presence, when there is one, is fed straight to `onPresence` as a participant with the
// row's real address. The line is then delivered through `onMessage`. No server is involved; only
// the occupant table and the database decide the mark.
void TestChatConference::managerMarkNeedsRealAddress()
{
    QFETCH(QString, nick);
    QFETCH(QString, address);
    QFETCH(bool, history);
    QFETCH(bool, mark);
    // The occupant's arrival is no line, as in the lobby.
    Pane pane(11);
    // The game server's answers: Boss (11) is a manager, Ann (10) is not.
    pane.db.onQueryScreennameOk(-1, QStringLiteral("Ann"), 10, 0);
    pane.db.onQueryScreennameOk(-1, QStringLiteral("Boss"), 11, 1);
    XMPPConference& room = pane.widget.conference();
    const XMPPJid lobby(QStringLiteral("conference.localhost"), QStringLiteral("lobby"));
    room.setRoom(lobby);
    if (address != QLatin1String("none")) {
        xmpp::PresenceStanza presence;
        presence.from = XMPPJid(lobby.domain(), QStringLiteral("lobby"), nick);
        presence.hasMucUserData = true;
        presence.mucUserData.role = xmpp::RoleParticipant;
        presence.mucUserData.itemJid = XMPPJid::fromString(address);
        room.onPresence(XMPPPresence(presence));
        QVERIFY(room.occupants().contains(nick));
    }
    xmpp::MessageStanza line;
    line.from = XMPPJid(lobby.domain(), QStringLiteral("lobby"), nick);
    line.typeText = QStringLiteral("groupchat");
    line.bodies.insert(QStringLiteral("UND"), QStringLiteral("hello"));
    if (history)
        line.delay = xmpp::DelayedDeliveryInfo { XMPPJid(), pane.clock.time.addSecs(-60) };
    room.onMessage(XMPPMessage(line, QStringLiteral("UND")));

    QTRY_VERIFY(!pane.widget.output()->isRepopulatePending());
    const QString html = pane.widget.output()->toHtml();
    // The mark is an image, so in plain text it shows as one object replacement character right
    // after the nick.
    const QString name = mark ? nick + QChar(QChar::ObjectReplacementCharacter) : nick;
    const QStringList lines = shownLines(pane.widget);
    QVERIFY2(lines.value(0).endsWith(name + QStringLiteral(": hello")), qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(html.contains(QStringLiteral("chat-manager-icon.png")), mark);
    // A marked line links the nick with the manager scheme instead of the user scheme; the two are
    // checked as exact opposites.
    QCOMPARE(html.contains(QStringLiteral("manager:///") + nick), mark);
    // Unproved, the line is still the player's, with the player's menu.
    QCOMPARE(html.contains(QStringLiteral("user:///") + nick), !mark);
}

// Even with hidden 11, the own join must enable the input and the own leave must disable it. The
// hidden value only suppresses the notice lines; another occupant's join adds nothing.
void TestChatConference::ownJoinEnablesInputWhenHidden()
{
    Pane pane(11);
    auto* input = pane.widget.findChild<QLineEdit*>(QStringLiteral("chatInput"));
    QVERIFY(input);
    QVERIFY(!input->isEnabled());
    emit pane.widget.conference().userJoined(&pane.widget.conference());
    QVERIFY(input->isEnabled());
    emit pane.widget.conference().participantJoined(&pane.widget.conference(), QStringLiteral("x"));
    QCOMPARE(shownLines(pane.widget), QStringList());
    emit pane.widget.conference().userLeft(&pane.widget.conference());
    QVERIFY(!input->isEnabled());
}

// The widget is shown, so typing and clicking go through real events. `userJoined` is emitted
// without a real join, which enables the input while `isJoined` stays false.
void TestChatConference::inputRules()
{
    Pane pane;
    auto* input = pane.widget.findChild<QLineEdit*>(QStringLiteral("chatInput"));
    auto* send = pane.widget.findChild<QPushButton*>(QStringLiteral("send"));
    QVERIFY(input && send);
    QCOMPARE(send->text(), QStringLiteral("Send"));
    pane.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane.widget));
    emit pane.widget.conference().userJoined(&pane.widget.conference());
    // 130 characters are typed, and the field keeps exactly `maxInputLength` of them, so that
    // limit must stay below 130 for this to test anything.
    QVERIFY(mjtest::type(input, QString(130, QLatin1Char('x'))));
    QCOMPARE(input->text().size(), ConferenceWidget::maxInputLength);
    // Not in the room (the conference never joined): the button keeps the text.
    QVERIFY(mjtest::click(send));
    QCOMPARE(input->text().size(), ConferenceWidget::maxInputLength);
}

void TestChatConference::roomChatThroughProsody_data()
{
    // Whether the room shows real addresses to everybody; by default only its moderators
    // (here Boss, who makes the room) see them.
    QTest::addColumn<bool>("publicJids");
    QTest::addRow("non-anonymous room") << true;
    QTest::addRow("semi-anonymous room") << false;
}

// Three accounts are used. Boss (1001) joins first, so he creates the lobby room and is its
// moderator, and Ann (1002) joins after. Eve (1003) later takes Boss's name. Each client gets up
// to 30 s to connect and each join up to 15 s.
void TestChatConference::roomChatThroughProsody()
{
    QFETCH(bool, publicJids);
    if (const QString missing = mjtest::XmppTestServer::missingProgram(mjtest::XmppTestServer::Prosody);
        !missing.isEmpty())
        MJ_SKIP_UNINSTALLED(missing);
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("chat-conference-XXXXXX")));
    mjtest::XmppTestServer server(mjtest::XmppTestServer::Prosody);
    if (publicJids)
        server.showRealJidsInRooms();
    const QString password = QStringLiteral("pw-1");
    const QString problem = server.start(dir.path(), m_ca,
        { { QStringLiteral("1001"), password }, { QStringLiteral("1002"), password },
            { QStringLiteral("1003"), password } });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // One player's real session, built like Pane but with a connecting client. The member order
    // again puts every object after what it points to.
    struct Side {
        Side(const mjtest::TestCa& ca, const mjtest::XmppTestServer& server, qint32 pid, const QString& name,
            const QString& password)
        {
            db.setPlayer(pid, name);
            controller.conferenceService = server.conferenceDomain();
            controller.lobbyRoom = XMPPJid(server.conferenceDomain(), QStringLiteral("lobby"));
            widget.setChatController(&controller);
            client.setCaCertificates({ ca.caCertificate });
            client.setCredentials(QString::number(pid), password);
            client.connectToHost(server.domain(), server.port(), XMPPClient::TlsRequired);
        }
        ConnectionManager cm { false };
        XMPPClient client;
        XMPPClientAccountLink link { &client };
        PlayerDb db { &cm, &link };
        ChatController controller { &db, &client };
        ConferenceWidget widget { nullptr, 0 };
    };
    Side boss(m_ca, server, 1001, QStringLiteral("Boss"), password);
    Side ann(m_ca, server, 1002, QStringLiteral("Ann"), password);
    // The game server's answers about both names: Boss is a manager.
    for (Side* side : { &boss, &ann }) {
        side->db.onQueryScreennameOk(-1, QStringLiteral("Boss"), 1001, 1);
        side->db.onQueryScreennameOk(-1, QStringLiteral("Ann"), 1002, 0);
    }
    for (Side* side : { &boss, &ann })
        QVERIFY(QTest::qWaitFor([side] { return side->client.state() == XMPPClient::ConnectedState; }, 30000));
    boss.widget.joinLobbyRoom();
    QTRY_VERIFY_WITH_TIMEOUT(boss.widget.isJoined(), 15000);
    ann.widget.joinLobbyRoom();
    QTRY_VERIFY_WITH_TIMEOUT(ann.widget.isJoined(), 15000);
    // Wait until Boss sees Ann arrive, so both are in the room before anyone sends.
    QTRY_COMPARE_WITH_TIMEOUT(shownLines(boss.widget).contains(QStringLiteral("Ann joined the chat")), true, 10000);

    auto* bossInput = boss.widget.findChild<QLineEdit*>(QStringLiteral("chatInput"));
    auto* annInput = ann.widget.findChild<QLineEdit*>(QStringLiteral("chatInput"));
    QVERIFY(bossInput->isEnabled() && annInput->isEnabled());
    bossInput->setText(QStringLiteral("welcome <b>all</b>"));
    // Boss sends by calling the slot directly; Ann sends by emitting `returnPressed`, which covers
    // the signal connection as well. A sent line clears the input.
    boss.widget.onReturnPressed();
    QVERIFY(bossInput->text().isEmpty());
    annInput->setText(QStringLiteral("thanks %1"));
    emit annInput->returnPressed();

    // The manager mark is an image, an object character in the plain text.
    const QChar objectMark(QChar::ObjectReplacementCharacter);
    for (Side* side : { &boss, &ann }) {
        // Boss knows his own address; Ann learns it only where the room shows it.
        const bool marked = side == &boss || publicJids;
        QTRY_VERIFY_WITH_TIMEOUT(
            side->widget.output()->toPlainText().contains(QStringLiteral("Ann: thanks %1")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            side->widget.output()->toPlainText().contains(QStringLiteral("Boss")
                + (marked ? QString(objectMark) : QString()) + QStringLiteral(": welcome <b>all</b>")),
            10000);
        const QString html = side->widget.output()->toHtml();
        // Only the manager's line carries the mark; the peer's tags stay text.
        QCOMPARE(html.count(QStringLiteral("chat-manager-icon.png")), marked ? 1 : 0);
        QCOMPARE(html.contains(QStringLiteral("manager:///Boss")), marked);
        QVERIFY(html.contains(QStringLiteral("user:///Ann")));
        QVERIFY(!html.contains(QStringLiteral("<b>all")));
    }
    // These qproperty entries set the output's colours through the style sheet. The grab must
    // produce a non-empty image of the styled pane.
    boss.widget.setStyleSheet(
        QStringLiteral("ConferenceWidget { background: #3a2a1c; }"
                       " ChatOutputWidget { background: transparent; qproperty-timeColor: #fff4be;"
                       " qproperty-nickColor: #ded4a5; qproperty-chatMessageColor: #e8e8e8; }"));
    boss.widget.resize(480, 260);
    boss.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&boss.widget));
    QVERIFY(!mjtest::grab(&boss.widget, QStringLiteral("room-chat")).isEmpty());

    boss.widget.leaveRoom();
    QTRY_VERIFY_WITH_TIMEOUT(!boss.widget.isJoined(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(shownLines(ann.widget).contains(QStringLiteral("Boss left the chat")), 10000);

    // Another player takes the manager's name once it is free: no mark, whatever the room.
    Side eve(m_ca, server, 1003, QStringLiteral("Boss"), password);
    QVERIFY(QTest::qWaitFor([&eve] { return eve.client.state() == XMPPClient::ConnectedState; }, 30000));
    eve.widget.joinLobbyRoom();
    QTRY_VERIFY_WITH_TIMEOUT(eve.widget.isJoined(), 15000);
    QCOMPARE(eve.widget.conference().nick(), QStringLiteral("Boss"));
    eve.widget.findChild<QLineEdit*>(QStringLiteral("chatInput"))->setText(QStringLiteral("I am the boss"));
    eve.widget.onReturnPressed();
    QTRY_VERIFY_WITH_TIMEOUT(ann.widget.output()->toPlainText().contains(QStringLiteral("Boss: I am the boss")), 10000);
    QCOMPARE(ann.widget.output()->toHtml().count(QStringLiteral("chat-manager-icon.png")), publicJids ? 1 : 0);
    // Eve's line links the nick Boss with the user scheme.
    QVERIFY(ann.widget.output()->toHtml().contains(QStringLiteral("user:///Boss")));

    // The session is closing while the room still counts as joined: the line cannot go out,
    // the pane says so instead of failing, and the text stays for another try.
    ann.client.disconnect();
    QVERIFY(ann.widget.isJoined());
    annInput->setText(QStringLiteral("anyone?"));
    ann.widget.onReturnPressed();
    QCOMPARE(shownLines(ann.widget).last(), QStringLiteral("Not connected"));
    QCOMPARE(annInput->text(), QStringLiteral("anyone?"));
    QTRY_VERIFY_WITH_TIMEOUT(!ann.widget.isJoined(), 10000);
}

MJ_TEST_MAIN(TestChatConference)
#include "tst_chat_conference.moc"
