// Addresses (limits and splits), presences (availability, room-join errors, ordering) and
// messages (type, language-keyed bodies).

#include "support/TestEnv.h"
#include "xmpp/ElementReaders.h"
#include "xmpp/Exceptions.h"
#include "xmpp/XMPPJid.h"
#include "xmpp/XMPPMessage.h"
#include "xmpp/XMPPPresence.h"

#include <QTest>

#include <stdexcept>

using namespace xmpp;

namespace {

// Gives n copies of 'a', which lets a test build address parts of an exact length.
QString repeat(int n)
{
    return QString(n, QLatin1Char('a'));
}

// Builds a presence from the raw stanza fields, which lets a row set the type text, show and error
// codes directly.
XMPPPresence presence(const QString& type, int show, int errorType = 0, int errorCondition = 0)
{
    PresenceStanza stanza;
    stanza.typeText = type;
    stanza.show = show;
    stanza.errorType = errorType;
    stanza.errorCondition = errorCondition;
    return XMPPPresence(stanza);
}

}

class TestXmppValues : public QObject {
    Q_OBJECT

private slots:
    void jidComposition_data();
    void jidComposition();
    void jidLimits_data();
    void jidLimits();
    void jidSplits_data();
    void jidSplits();
    void bareNeverThrows();
    void availability_data();
    void availability();
    void roomJoinErrors_data();
    void roomJoinErrors();
    void presenceAccessors();
    void applyAvailability_data();
    void applyAvailability();
    void messageTypes_data();
    void messageTypes();
    void messageBodies();
};

void TestXmppValues::jidComposition_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("text");
    // The constructor takes its parts as domain, node, resource. toString puts them in the order
    // node@domain/resource and leaves out any empty part with its separator.
    QTest::addRow("full") << "d"
                          << "n"
                          << "r"
                          << "n@d/r";
    QTest::addRow("domain") << "d"
                            << ""
                            << ""
                            << "d";
    QTest::addRow("domain and resource") << "d"
                                         << ""
                                         << "r"
                                         << "d/r";
    // Separators inside a part are not escaped, so the result can't be split back into the same
    // parts.
    QTest::addRow("separators inside parts are kept") << "d"
                                                      << "a@b"
                                                      << "x/y"
                                                      << "a@b@d/x/y";
}

void TestXmppValues::jidComposition()
{
    QFETCH(QString, domain);
    QFETCH(QString, node);
    QFETCH(QString, resource);
    QFETCH(QString, text);
    QCOMPARE(XMPPJid(domain, node, resource).toString(), text);
}

void TestXmppValues::jidLimits_data()
{
    QTest::addColumn<int>("domain");
    QTest::addColumn<int>("node");
    QTest::addColumn<int>("resource");
    QTest::addColumn<QString>("error");
    // Each part may be up to 1023 characters, and 1024 is rejected. The parts are checked domain
    // first, then node, then resource, so only the first failure is reported.
    QTest::addRow("all at the limit") << 1023 << 1023 << 1023 << "";
    QTest::addRow("domain over") << 1024 << 1 << 1 << "domainId too long";
    QTest::addRow("node over") << 1 << 1024 << 1 << "nodeId too long";
    QTest::addRow("resource over") << 1 << 1 << 1024 << "resourceId too long";
    QTest::addRow("domain tested first") << 1024 << 1024 << 1024 << "domainId too long";
    QTest::addRow("node before resource") << 1 << 1024 << 1024 << "nodeId too long";
}

void TestXmppValues::jidLimits()
{
    QFETCH(int, domain);
    QFETCH(int, node);
    QFETCH(int, resource);
    QFETCH(QString, error);
    // The text is built in wire order, for the two readers below.
    const QString text = repeat(node) + "@" + repeat(domain) + "/" + repeat(resource);
    try {
        // The constructor throws std::invalid_argument, with a message that names the part too
        // long.
        const XMPPJid jid(repeat(domain), repeat(node), repeat(resource));
        // This fails the row if a limit was expected to be exceeded and no exception was thrown.
        QVERIFY2(error.isEmpty(), "no exception");
        QCOMPARE(jid.toString(), text);
    } catch (const std::invalid_argument& e) {
        QCOMPARE(QString::fromLatin1(e.what()), error);
    }
    // Read from the wire an over-long part is a stream error, not an invalid argument.
    try {
        QCOMPARE(parseJid(text).toString(), text);
        QVERIFY(error.isEmpty());
    } catch (const stream_parse_error& e) {
        QCOMPARE(e.code(), int(StreamBadFormat));
        // The stream error wraps both the address text and the same reason the constructor gives.
        QCOMPARE(e.message(), QStringLiteral("invalid JID <%1>: %2").arg(text, error));
    }
    // fromString doesn't throw; an over-long part gives a null address.
    QCOMPARE(XMPPJid::fromString(text).isNull(), !error.isEmpty());
}

void TestXmppValues::jidSplits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("bare");

    // A resource keeps every slash after the first one.
    QTest::addRow("full") << "n@d/r"
                          << "n"
                          << "d"
                          << "r"
                          << "n@d";
    QTest::addRow("resource with slash") << "n@d/r/x"
                                         << "n"
                                         << "d"
                                         << "r/x"
                                         << "n@d";
    // The rows below show that when there is no node, jidNode gives back the whole address text.
    QTest::addRow("domain and resource") << "d/r"
                                         << "d/r"
                                         << "d"
                                         << "r"
                                         << "d";
    // An '@' after the first '/' belongs to the resource, so this address has no node.
    QTest::addRow("slash before at") << "d/r@x"
                                     << "d/r@x"
                                     << "d"
                                     << "r@x"
                                     << "d";
    // The address is split at the first '@', so the domain here is "b@c".
    QTest::addRow("two ats") << "a@b@c/r"
                             << "a"
                             << "b@c"
                             << "r"
                             << "a@b@c";
    QTest::addRow("domain only") << "localhost"
                                 << "localhost"
                                 << "localhost"
                                 << ""
                                 << "localhost";
    QTest::addRow("empty") << ""
                           << ""
                           << ""
                           << ""
                           << "";
}

void TestXmppValues::jidSplits()
{
    QFETCH(QString, text);
    QFETCH(QString, node);
    QFETCH(QString, domain);
    QFETCH(QString, resource);
    QFETCH(QString, bare);
    // The address text, read the way the wire and the search results are read.
    for (const XMPPJid& jid : { parseJid(text), XMPPJid::fromString(text) }) {
        QCOMPARE(jid.toString(), text);
        QCOMPARE(jidNode(jid), node);
        QCOMPARE(jid.domain(), domain);
        QCOMPARE(jid.resource(), resource);
        QCOMPARE(jid.bare().toString(), bare);
    }
}

void TestXmppValues::bareNeverThrows()
{
    // Node and domain within their limits, together longer than one part may be.
    const XMPPJid jid(repeat(1023), repeat(1023), QStringLiteral("r"));
    const XMPPJid bare = jid.bare();
    QCOMPARE(bare.toString().size(), 2047);
    QCOMPARE(bare.domain(), repeat(1023));
    QVERIFY(bare.resource().isEmpty());
    // The bare form of a null address is null. Addresses order and compare by their text, and case
    // matters: "A" differs from "a".
    QVERIFY(XMPPJid().bare().isNull());
    QVERIFY(XMPPJid() == XMPPJid());
    QVERIFY(XMPPJid(QStringLiteral("a")) < XMPPJid(QStringLiteral("b")));
    QVERIFY(XMPPJid(QStringLiteral("A")) != XMPPJid(QStringLiteral("a")));
}

void TestXmppValues::availability_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("show");
    QTest::addColumn<int>("availability");
    // With no type, show values 0 to 4 map to availability 2 to 6. "unavailable" gives 1 whatever
    // the show, and "error" gives 0.
    QTest::addRow("available") << "" << 0 << 2;
    QTest::addRow("away") << "" << 1 << 3;
    QTest::addRow("chat") << "" << 2 << 4;
    QTest::addRow("dnd") << "" << 3 << 5;
    QTest::addRow("xa") << "" << 4 << 6;
    QTest::addRow("unavailable with away") << "unavailable" << 1 << 1;
    QTest::addRow("error with dnd") << "error" << 3 << 0;
    // "subscribe" and an unknown type both count as available and follow the show.
    QTest::addRow("subscribe") << "subscribe" << 0 << 2;
    QTest::addRow("unknown type") << "bogus" << 1 << 3;
}

void TestXmppValues::availability()
{
    QFETCH(QString, type);
    QFETCH(int, show);
    QFETCH(int, availability);
    QCOMPARE(int(presence(type, show).availability()), availability);
}

void TestXmppValues::roomJoinErrors_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("errorType");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("error");
    // mucError is 0 unless the type is "error", even when the error fields are set.
    QTest::addRow("available") << "" << 0 << 0 << 0;
    QTest::addRow("available carrying an error") << "" << int(ErrorAuth) << int(ConditionForbidden) << 0;
    QTest::addRow("banned") << "error" << int(ErrorAuth) << int(ConditionForbidden) << 2;
    QTest::addRow("password") << "error" << int(ErrorAuth) << int(ConditionNotAuthorized) << 3;
    QTest::addRow("members only") << "error" << int(ErrorAuth) << int(ConditionRegistrationRequired) << 4;
    QTest::addRow("nick in use") << "error" << int(ErrorCancel) << int(ConditionConflict) << 5;
    QTest::addRow("room full") << "error" << int(ErrorWait) << int(ConditionServiceUnavailable) << 6;
    QTest::addRow("room locked") << "error" << int(ErrorWait) << int(ConditionRecipientUnavailable) << 7;
    QTest::addRow("room not found") << "error" << int(ErrorCancel) << int(ConditionNotAllowed) << 8;
    // Error combinations that aren't in the table map to 1.
    QTest::addRow("wait resource-constraint") << "error" << int(ErrorWait) << int(ConditionResourceConstraint) << 1;
    QTest::addRow("cancel forbidden") << "error" << int(ErrorCancel) << int(ConditionForbidden) << 1;
    QTest::addRow("modify conflict") << "error" << int(ErrorModify) << int(ConditionConflict) << 1;
}

void TestXmppValues::roomJoinErrors()
{
    QFETCH(QString, type);
    QFETCH(int, errorType);
    QFETCH(int, condition);
    QFETCH(int, error);
    QCOMPARE(int(presence(type, 0, errorType, condition).mucError()), error);
}

void TestXmppValues::presenceAccessors()
{
    PresenceStanza stanza;
    stanza.from = XMPPJid::fromString(QStringLiteral("r@c/n"));
    stanza.statuses.insert(QStringLiteral("UND"), QStringLiteral("plain"));
    stanza.statuses.insert(QStringLiteral("de"), QStringLiteral("deutsch"));
    stanza.hasMucUserData = true;
    // Status codes are translated: 110 becomes 6, 201 becomes 12, and the unknown 999 becomes 0,
    // each staying in its original position.
    stanza.mucUserData.statusCodes = { 110, 999, 201 };
    stanza.mucUserData.nick = QStringLiteral("n");
    stanza.mucUserData.affiliation = AffiliationOwner;
    stanza.mucUserData.role = RoleModerator;
    stanza.mucUserData.itemJid = XMPPJid::fromString(QStringLiteral("7@localhost/x"));
    stanza.tablePaths = { QStringLiteral("101/a/1") };
    const XMPPPresence p(stanza);
    QCOMPARE(p.from().toString(), QStringLiteral("r@c/n"));
    QCOMPARE(p.mucStatusCodes(), (QList<int> { 6, 0, 12 }));
    // statusText reads the "UND" entry, and asking for a language with no entry gives a null
    // string.
    QCOMPARE(p.statusText(), QStringLiteral("plain"));
    QCOMPARE(p.status(QStringLiteral("de")), QStringLiteral("deutsch"));
    QVERIFY(p.status(QStringLiteral("fr")).isNull());
    QVERIFY(p.hasMucUserData());
    QCOMPARE(p.mucItem().nick, QStringLiteral("n"));
    QCOMPARE(p.mucItem().affiliation, int(AffiliationOwner));
    QCOMPARE(p.mucItem().role, int(RoleModerator));
    QCOMPARE(p.mucItem().jid.toString(), QStringLiteral("7@localhost/x"));
    QCOMPARE(p.tables(), QSet<QString> { QStringLiteral("101/a/1") });
    QVERIFY(!p.hasPhotoHash());

    // Setting the hash at all, even to an empty array, makes hasPhotoHash true.
    stanza.photoHash = QByteArray("");
    QVERIFY(XMPPPresence(stanza).hasPhotoHash());

    // Ordering by reachability; equal ranks are not less either way.
    const XMPPPresence online = presence(QString(), ShowNone);
    const XMPPPresence chat = presence(QString(), ShowChat);
    const XMPPPresence dnd = presence(QString(), ShowDnd);
    const XMPPPresence offline = presence(QStringLiteral("unavailable"), ShowNone);
    const XMPPPresence offline2 = presence(QStringLiteral("unavailable"), ShowAway);
    QVERIFY(presenceLessAvailable(chat, online));
    QVERIFY(!presenceLessAvailable(online, chat));
    QVERIFY(presenceLessAvailable(dnd, chat));
    QVERIFY(presenceLessAvailable(offline, dnd));
    QVERIFY(!presenceLessAvailable(offline, offline2));
    QVERIFY(!presenceLessAvailable(offline2, offline));
}

void TestXmppValues::applyAvailability_data()
{
    // This is the reverse of availability: 1 sets "unavailable", and every other value clears the
    // type and sets show from 2 to 6 down to 0 to 4.
    QTest::addColumn<int>("availability");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("show");
    QTest::addRow("error") << 0 << "" << 0;
    QTest::addRow("offline") << 1 << "unavailable" << 0;
    QTest::addRow("online") << 2 << "" << 0;
    QTest::addRow("away") << 3 << "" << 1;
    QTest::addRow("talkative") << 4 << "" << 2;
    QTest::addRow("busy") << 5 << "" << 3;
    QTest::addRow("extended away") << 6 << "" << 4;
    // An availability outside 0 to 6 still clears the type, but leaves the earlier show (dnd) as
    // it was.
    QTest::addRow("outside keeps the show") << 7 << "" << 3;
}

void TestXmppValues::applyAvailability()
{
    QFETCH(int, availability);
    QFETCH(QString, type);
    QFETCH(int, show);
    PresenceStanza stanza;
    // Starting from "probe" and dnd makes each row show what gets overwritten.
    stanza.typeText = QStringLiteral("probe");
    stanza.show = ShowDnd;
    XMPPPresence::applyAvailability(availability, stanza);
    QCOMPARE(stanza.typeText, type);
    QCOMPARE(stanza.show, show);
}

void TestXmppValues::messageTypes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addRow("error") << "error" << 0;
    QTest::addRow("chat") << "chat" << 1;
    QTest::addRow("groupchat") << "groupchat" << 2;
    QTest::addRow("headline") << "headline" << 3;
    QTest::addRow("normal") << "normal" << 4;
    // A missing or unknown type reads as normal (4).
    QTest::addRow("absent") << "" << 4;
    QTest::addRow("unknown") << "shout" << 4;
}

void TestXmppValues::messageTypes()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QCOMPARE(XMPPMessage::typeFromString(text), type);
    MessageStanza stanza;
    stanza.typeText = text;
    // The constructor reads the type the same way typeFromString does.
    QCOMPARE(XMPPMessage(stanza, QStringLiteral("en")).type(), type);
}

void TestXmppValues::messageBodies()
{
    // Received, stream language "en", no xml:lang: "en" and no language both read "UND".
    MessageStanza stanza;
    stanza.bodies.insert(QStringLiteral("UND"), QStringLiteral("hello"));
    stanza.bodies.insert(QStringLiteral("fr"), QStringLiteral("salut"));
    const XMPPMessage received(stanza, QStringLiteral("en"));
    // Because the stream language is "en", asking for "en" finds the "UND" body, and asking for no
    // language does too.
    QCOMPARE(received.body(QStringLiteral("en")), QStringLiteral("hello"));
    QCOMPARE(received.body(), QStringLiteral("hello"));
    QCOMPARE(received.body(QStringLiteral("fr")), QStringLiteral("salut"));
    QVERIFY(received.body(QStringLiteral("de")).isNull());

    // With its own xml:lang, that language is the one stored under "UND".
    stanza.lang = QStringLiteral("de");
    const XMPPMessage german(stanza, QStringLiteral("en"));
    QCOMPARE(german.body(QStringLiteral("de")), QStringLiteral("hello"));
    // Once the message has its own language, "en" no longer maps to the "UND" body.
    QVERIFY(german.body(QStringLiteral("en")).isNull());

    XMPPMessage out(XMPPJid::fromString(QStringLiteral("7@localhost")), XMPPMessage::Chat);
    QCOMPARE(out.stanza().typeText, QStringLiteral("chat"));
    // An outgoing message starts with "UND" as its default language. setBody with no language
    // writes that key, so the later "again" replaces "plain".
    QCOMPARE(out.stanza().defaultLanguage, QStringLiteral("UND"));
    out.setBody(QStringLiteral("plain"));
    out.setBody(QStringLiteral("UND"), QStringLiteral("again"));
    out.setBody(QStringLiteral("fr"), QStringLiteral("fr text"));
    QCOMPARE(out.stanza().bodies.value(QStringLiteral("UND")), QStringLiteral("again"));
    QCOMPARE(out.body(QStringLiteral("fr")), QStringLiteral("fr text"));
    // Type 9 is outside the known types, so the type text is cleared to null.
    out.setType(9);
    QVERIFY(out.stanza().typeText.isNull());
    out.setThread(QStringLiteral("t"));
    QCOMPARE(out.thread(), QStringLiteral("t"));
    out.setFrom(XMPPJid(QStringLiteral("me")));
    QCOMPARE(out.from().toString(), QStringLiteral("me"));
}

MJ_TEST_MAIN_CORE(TestXmppValues)

#include "tst_xmpp_values.moc"
