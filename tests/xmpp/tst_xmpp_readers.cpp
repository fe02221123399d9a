// The element readers: every failure with its code and message, the stream-level elements,
// the stanzas with their payloads, fields of another user's stanza that are tolerated one
// by one, and the date-time parser.

#include "support/TestEnv.h"
#include "xmpp/ElementReaders.h"
#include "xmpp/Exceptions.h"
#include "xmpp/XmppTestUtil.h"

#include <QTest>

using namespace xmpp;
using xmpptest::readAs;
using xmpptest::readOne;

namespace {

// 1024 characters, over the length limit for each part of a JID. The rows below use it as the
// domain, node and resource.
const QByteArray longDomain(1024, 'd');

}

// Each slot reads literal XML with readOne or readAs and checks the element objects returned. The
// table-driven slots pair with a _data function of the same name.
class TestXmppReaders : public QObject {
    Q_OBJECT

private slots:
    void failures_data();
    void failures();
    void features_data();
    void features();
    void saslElements();
    void saslFailureConditions_data();
    void saslFailureConditions();
    void streamErrors_data();
    void streamErrors();
    void negotiationElements();
    void bindAndSession();
    void messages();
    void delays_data();
    void delays();
    void roomPresence();
    void presenceFields();
    void toleratedPresenceFields_data();
    void toleratedPresenceFields();
    void iqPayloads_data();
    void iqPayloads();
    void stanzaErrors();
    void discoResults();
    void tokenParsersThrow_data();
    void tokenParsersThrow();
    void dateTimes_data();
    void dateTimes();
    void base64_data();
    void base64();
};

void TestXmppReaders::failures_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    // proceed is read only in the TLS namespace. In the SASL namespace it fails with code 21 and
    // its name as the message, like an element in an unknown namespace.
    QTest::addRow("proceed in the SASL namespace")
        << QByteArray("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>") << 21 << "proceed";
    QTest::addRow("unknown namespace") << QByteArray("<thing xmlns='urn:example:other'/>") << 21 << "thing";
    // The first child of a SASL failure is taken as its condition, so a text child placed first
    // fails even with a valid condition after it.
    QTest::addRow("SASL failure with text first")
        << QByteArray("<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><text>no</text><not-authorized/></failure>")
        << 0 << "unknown SASL failure code <text>";
    QTest::addRow("unknown SASL failure")
        << QByteArray("<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><bogus/></failure>") << 0
        << "unknown SASL failure code <bogus>";
    // An unknown stanza name gives code 21 with an empty message, while an unknown namespaced
    // element is named.
    QTest::addRow("unknown stanza name") << QByteArray("<thing/>") << 21 << "";
    // The error type attribute and the error child must agree both ways. Each mismatch gives code
    // 11 with its own message.
    QTest::addRow("error type without error element")
        << QByteArray("<message type='error'/>") << 11 << "error stanza didn't include an error tag";
    // An unknown or missing error type is quoted in the message; a missing one leaves nothing
    // after the final space.
    QTest::addRow("unknown error type") << QByteArray(
        "<iq type='error' id='1'><error type='bogus'><conflict/></error></iq>")
                                        << 0 << "unknown stanza error type bogus";
    QTest::addRow("missing error type") << QByteArray("<iq type='error' id='1'><error><conflict/></error></iq>") << 0
                                        << "unknown stanza error type ";
    // The condition lookup passes over a text child. With no other child the condition name is
    // empty, which gives <>.
    QTest::addRow("unknown error condition")
        << QByteArray("<iq type='error' id='1'><error type='cancel'><bogus/></error></iq>") << 0
        << "unknown stanza error condition <bogus>";
    QTest::addRow("error with text only")
        << QByteArray("<iq type='error' id='1'><error type='cancel'><text>t</text></error></iq>") << 0
        << "unknown stanza error condition <>";
    QTest::addRow("error element in a non-error stanza")
        << QByteArray("<message><error type='cancel'><conflict/></error></message>") << 11
        << "non-error stanza included an error tag";
    // The iq type is required. Missing and unknown types both put the attribute text, possibly
    // empty, in angle brackets.
    QTest::addRow("unknown iq type") << QByteArray("<iq type='bogus' id='1'/>") << 0
                                     << "invalid iq type attribute <bogus>";
    QTest::addRow("missing iq type") << QByteArray("<iq id='1'/>") << 0 << "invalid iq type attribute <>";
    // Each part of a JID has its own limit. The message names the part and quotes the whole JID.
    QTest::addRow("domain too long") << "<message to='" + longDomain + "'/>" << 0
                                     << "invalid JID <" + QString::fromLatin1(longDomain) + ">: domainId too long";
    QTest::addRow("node too long") << "<message from='" + longDomain + "@x'/>" << 0
                                   << "invalid JID <" + QString::fromLatin1(longDomain) + "@x>: nodeId too long";
    QTest::addRow("resource too long") << "<presence from='x/" + longDomain
            + "'/>" << 0 << "invalid JID <x/" + QString::fromLatin1(longDomain) + ">: resourceId too long";
    // JIDs are also checked where they are read from element text or from attributes of nested
    // items, not only in stanza addresses.
    QTest::addRow("bound JID too long")
        << "<iq type='result' id='1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>" + longDomain
            + "</jid></bind></iq>"
        << 0 << "invalid JID <" + QString::fromLatin1(longDomain) + ">: domainId too long";
    QTest::addRow("room item JID too long")
        << "<presence><x xmlns='http://jabber.org/protocol/muc#user'><item jid='" + longDomain + "@x'/></x></presence>"
        << 0 << "invalid JID <" + QString::fromLatin1(longDomain) + "@x>: nodeId too long";
}

void TestXmppReaders::failures()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Each row must throw stream_parse_error, with the code and the full message compared exactly.
    try {
        readOne(xml);
        QFAIL("no exception");
    } catch (const stream_parse_error& e) {
        QCOMPARE(e.code(), code);
        QCOMPARE(e.message(), message);
    }
}

void TestXmppReaders::features_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");

    // The last field lists the SASL mechanisms in document order. The next two rows show which
    // earlier flags change when required, bind and session go, and then starttls.
    QTest::addRow("everything") << QByteArray(
        "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>"
        "<mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>SCRAM-SHA-1</mechanism>"
        "<mechanism>PLAIN</mechanism></mechanisms><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
        "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'><optional/></session></stream:features>")
                                << "1|1|1|1|1|SCRAM-SHA-1,PLAIN";
    QTest::addRow("starttls not required")
        << QByteArray("<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/></stream:features>")
        << "1|1|0|0|0|";
    // An unrelated child adds nothing: only the first flag is set and no mechanism is listed.
    QTest::addRow("neither") << QByteArray("<stream:features><c xmlns='http://jabber.org/protocol/caps'/>"
                                           "</stream:features>")
                             << "1|0|0|0|0|";
    // A mechanism that declares the SASL namespace itself is found below a parent in another
    // namespace. The second mechanism inherits the parent's default namespace, so X is not listed.
    QTest::addRow("mechanisms below a parent in another namespace") << QByteArray(
        "<stream:features><wrap xmlns='urn:example:x'><mechanism "
        "xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>PLAIN</mechanism><mechanism>X</mechanism></wrap>"
        "</stream:features>") << "1|0|0|0|0|PLAIN";
}

void TestXmppReaders::features()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    const auto e = readOne(xml);
    QVERIFY(e);
    QCOMPARE(xmpptest::describe(*e), expected);
}

void TestXmppReaders::saslElements()
{
    // The mechanism comes from the attribute, and an element with no text gives empty data.
    const auto auth = readAs<SASLAuth>("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'/>");
    QVERIFY(auth);
    QCOMPARE(auth->mechanism, QStringLiteral("PLAIN"));
    QVERIFY(auth->data.isEmpty());
    // The text of a challenge or response is base64-decoded into raw bytes.
    const auto challenge = readAs<SASLChallenge>(
        "<challenge xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>cmVhbG09InNvbWV3aGVyZSI=</challenge>");
    QVERIFY(challenge);
    QCOMPARE(challenge->data, QByteArray("realm=\"somewhere\""));
    const auto response = readAs<SASLResponse>("<response xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>AGE=</response>");
    QVERIFY(response);
    // The decoded NUL byte is kept, which is why the expected array gives its length of 2
    // explicitly.
    QCOMPARE(response->data, QByteArray("\0a", 2));
}

void TestXmppReaders::saslFailureConditions_data()
{
    QTest::addColumn<QByteArray>("child");
    QTest::addColumn<int>("condition");
    // A text child after the condition does not hide it.
    QTest::addRow("not-authorized") << QByteArray("<not-authorized/><text>x</text>") << 5;
    QTest::addRow("temporary-auth-failure") << QByteArray("<temporary-auth-failure/>") << 6;
    // aborted maps to the same value, 0, as a failure with no condition at all.
    QTest::addRow("aborted") << QByteArray("<aborted/>") << 0;
    QTest::addRow("invalid-authzid") << QByteArray("<invalid-authzid/>") << 2;
    // No condition at all: not one of the conditions under which credentials are retried.
    QTest::addRow("no condition") << QByteArray() << 0;
}

void TestXmppReaders::saslFailureConditions()
{
    QFETCH(QByteArray, child);
    QFETCH(int, condition);
    // An empty child string gives a failure element with no children, which must still read
    // without error.
    const auto failure
        = readAs<SASLFailure>("<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>" + child + "</failure>");
    QVERIFY(failure);
    QCOMPARE(failure->condition, condition);
}

void TestXmppReaders::streamErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("redirect");

    // Conditions and text are looked up only in this namespace.
    const QByteArray ns = "xmlns='urn:ietf:params:xml:ns:xmpp-streams'";
    // A condition followed by text yields both. The redirect stays empty for any condition other
    // than see-other-host.
    QTest::addRow("conflict with text") << "<conflict " + ns + "/><text " + ns + ">Replaced</text>" << 2 << "Replaced"
                                        << "";
    // For see-other-host, the element's content becomes redirectHost, apart from the text.
    QTest::addRow("see-other-host") << "<see-other-host " + ns + ">other.example</see-other-host><text " + ns
            + ">moved</text>" << 17 << "moved"
                                    << "other.example";
    // An unknown condition, a condition under the stream prefix and no child at all all give
    // condition 19. Text under the stream prefix is not read either.
    QTest::addRow("unknown condition") << "<new-condition " + ns + "/>" << 19 << ""
                                       << "";
    QTest::addRow("condition in the stream namespace is not one")
        << QByteArray("<stream:conflict/><stream:text>x</stream:text>") << 19 << ""
        << "";
    QTest::addRow("no condition") << QByteArray() << 19 << ""
                                  << "";
    // An application-specific element after the condition leaves the condition as it was read.
    QTest::addRow("policy-violation after an application element")
        << "<policy-violation " + ns + "/><app xmlns='urn:example:app'/>" << 13 << ""
        << "";
}

void TestXmppReaders::streamErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(int, condition);
    QFETCH(QString, text);
    QFETCH(QString, redirect);
    // Each row's content goes inside a stream:error element.
    const auto error = readAs<StreamError>("<stream:error>" + content + "</stream:error>");
    QVERIFY(error);
    QCOMPARE(error->condition, condition);
    QCOMPARE(error->text, text);
    QCOMPARE(error->redirectHost, redirect);
}

void TestXmppReaders::negotiationElements()
{
    // The names failure and proceed map by namespace: the TLS forms here are read, while SASL
    // proceed is refused in failures_data and SASL failure reads as SASLFailure.
    const struct {
        const char* xml;
        int type;
    } rows[] = {
        { "<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>", TypeTLSStart },
        { "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>", TypeTLSProceed },
        { "<failure xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>", TypeTLSFailure },
        { "<abort xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>", TypeSASLAbort },
        { "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>ZGF0YQ==</success>", TypeSASLSuccess },
    };
    for (const auto& row : rows) {
        const auto e = readOne(row.xml);
        // QVERIFY2 names the row's XML when reading yields nothing.
        QVERIFY2(e, row.xml);
        QCOMPARE(e->type(), row.type);
    }
}

void TestXmppReaders::bindAndSession()
{
    // Besides the bound JID and the id, typeText keeps the iq type attribute as written.
    const auto bind = readAs<IqBind>("<iq type='result' id='1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                                     "<jid>42@localhost/abc</jid></bind></iq>");
    QVERIFY(bind);
    QCOMPARE(bind->type(), int(TypeIqBind));
    QCOMPARE(bind->jid.toString(), QStringLiteral("42@localhost/abc"));
    QCOMPARE(bind->id, QStringLiteral("1"));
    QCOMPARE(bind->typeText, QStringLiteral("result"));
    // A bind result without a jid child still reads, with a null JID.
    const auto noJid = readAs<IqBind>("<iq type='result' id='1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></iq>");
    QVERIFY(noJid);
    QVERIFY(noJid->jid.isNull());
    // A session payload gives its own element type even with no content.
    const auto session
        = readOne("<iq type='result' id='2'><session xmlns='urn:ietf:params:xml:ns:xmpp-session'/></iq>");
    QCOMPARE(session->type(), int(TypeIqSession));
}

void TestXmppReaders::messages()
{
    // Two bodies without xml:lang, one in fr, and an XHTML-IM body in another namespace. The later
    // unmarked body overwrites the first and the XHTML body is not counted, so two entries remain.
    const auto m = readAs<MessageStanza>(
        "<message from='a@b/c' to='d@e' id='7' type='chat' xml:lang='de'><body>one</body><body xml:lang='fr'>deux"
        "</body><body>three</body><subject>s</subject><thread>t</thread><html xmlns='http://jabber.org/protocol/"
        "xhtml-im'><body>x</body></html></message>");
    QVERIFY(m);
    QCOMPARE(m->bodies.size(), 2);
    QCOMPARE(m->bodies.value("UND"), QStringLiteral("three"));
    QCOMPARE(m->bodies.value("fr"), QStringLiteral("deux"));
    QCOMPARE(m->subjects.value("UND"), QStringLiteral("s"));
    QCOMPARE(m->thread, QStringLiteral("t"));
    // The stanza's xml:lang is kept in lang, but unmarked bodies still go under UND and not under
    // de.
    QCOMPARE(m->lang, QStringLiteral("de"));
    QCOMPARE(m->defaultLanguage, QStringLiteral("UND"));
    QCOMPARE(m->from.toString(), QStringLiteral("a@b/c"));
    // With no delay child, delay stays empty.
    QVERIFY(!m->delay);
}

void TestXmppReaders::delays_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("from");

    // The modern element is used even though the legacy one comes first, and its from attribute is
    // read as well.
    QTest::addRow("modern wins over legacy")
        << QByteArray("<x xmlns='jabber:x:delay' stamp='20200101T00:00:00'/><delay xmlns='urn:xmpp:delay' "
                      "from='room@c' stamp='2021-02-03T04:05:06.789Z'/>")
        << "2021-02-03T04:05:06.789Z"
        << "room@c";
    // The legacy compact form carries no zone; it reads as UTC with .000 milliseconds.
    QTest::addRow("legacy form") << QByteArray("<x xmlns='jabber:x:delay' stamp='20200102T03:04:05'/>")
                                 << "2020-01-02T03:04:05.000Z"
                                 << "";
    // Digits beyond milliseconds are cut: .123456 becomes .123.
    QTest::addRow("microseconds") << QByteArray("<delay xmlns='urn:xmpp:delay' stamp='2024-03-01T10:20:30.123456Z'/>")
                                  << "2024-03-01T10:20:30.123Z"
                                  << "";
    // The offset is subtracted, so 10:20:30 at +02:30 is 07:50:30 UTC.
    QTest::addRow("offset") << QByteArray("<delay xmlns='urn:xmpp:delay' stamp='2024-03-01T10:20:30+02:30'/>")
                            << "2024-03-01T07:50:30.000Z"
                            << "";
    // An unreadable or missing stamp, modern or legacy, leaves the message with no delay.
    QTest::addRow("unreadable stamp means no delay")
        << QByteArray("<delay xmlns='urn:xmpp:delay' stamp='yesterday'/>") << ""
        << "";
    QTest::addRow("missing stamp means no delay") << QByteArray("<delay xmlns='urn:xmpp:delay'/>") << ""
                                                  << "";
    QTest::addRow("unreadable legacy stamp") << QByteArray("<x xmlns='jabber:x:delay' stamp='2020'/>") << ""
                                             << "";
}

void TestXmppReaders::delays()
{
    QFETCH(QByteArray, children);
    QFETCH(QString, stamp);
    QFETCH(QString, from);
    // Another user's message with an unreadable stamp is kept, only without a delay.
    if (stamp.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ignoring delay with unreadable stamp"));
    // The body is read whatever the delay children hold, so a bad stamp drops only the delay.
    const auto m = readAs<MessageStanza>("<message type='groupchat'><body>b</body>" + children + "</message>");
    QVERIFY(m);
    QCOMPARE(m->bodies.value("UND"), QStringLiteral("b"));
    QCOMPARE(m->delay.has_value(), !stamp.isEmpty());
    if (m->delay) {
        // Stamps are converted to UTC, so toString prints the Z form.
        QCOMPARE(m->delay->stamp.timeSpec(), Qt::UTC);
        QCOMPARE(m->delay->stamp.toString(Qt::ISODateWithMs), stamp);
        QCOMPARE(m->delay->from.toString(), from);
    }
}

void TestXmppReaders::roomPresence()
{
    // Full occupant data: affiliation, role, nick, real JID, actor, reason, continue thread and
    // two status codes in order.
    const auto p = readOne("<presence from='lobby@conference.localhost/Ann'><x "
                           "xmlns='http://jabber.org/protocol/muc#user'><item affiliation='member' role='participant' "
                           "nick='Ann' jid='7@localhost/r'><actor jid='1@localhost'/><reason>why</reason><continue "
                           "thread='th'/></item><status code='110'/><status code='210'/></x></presence>");
    QVERIFY(p);
    QCOMPARE(p->type(), int(TypePresence));
    const auto& presence = static_cast<const PresenceStanza&>(*p);
    QVERIFY(presence.hasMucUserData);
    QCOMPARE(presence.mucUserData.affiliation, int(AffiliationMember));
    QCOMPARE(presence.mucUserData.role, int(RoleParticipant));
    QCOMPARE(presence.mucUserData.statusCodes, (QList<int> { 110, 210 }));
    QCOMPARE(presence.mucUserData.nick, QStringLiteral("Ann"));
    QCOMPARE(presence.mucUserData.itemJid.toString(), QStringLiteral("7@localhost/r"));
    QCOMPARE(presence.mucUserData.actor.toString(), QStringLiteral("1@localhost"));
    QCOMPARE(presence.mucUserData.reason, QStringLiteral("why"));
    QCOMPARE(presence.mucUserData.continueThread, QStringLiteral("th"));
    // An actor given by jid leaves actorNick empty.
    QCOMPARE(presence.mucUserData.actorNick, QString());

    // An actor known only by the nick.
    const auto kicked = readAs<PresenceStanza>("<presence from='lobby@conference.localhost/Ann' type='unavailable'><x "
                                               "xmlns='http://jabber.org/protocol/muc#user'><item role='none'><actor "
                                               "nick='Mod Erator'/></item><status code='307'/></x></presence>");
    QVERIFY(kicked);
    // The reverse case: an actor given only by nick leaves the actor JID null.
    QVERIFY(kicked->mucUserData.actor.isNull());
    QCOMPARE(kicked->mucUserData.actorNick, QStringLiteral("Mod Erator"));

    // The MUC "x" anywhere inside makes a room presence, type 22.
    const auto own = readOne("<presence><c><x xmlns='http://jabber.org/protocol/muc'/></c></presence>");
    // The plain MUC namespace with no muc#user data gives a room presence without user data.
    QCOMPARE(own->type(), int(TypeMucPresence));
    QVERIFY(!static_cast<const PresenceStanza&>(*own).hasMucUserData);
}

void TestXmppReaders::presenceFields()
{
    // Three statuses, two of them unmarked; the last unmarked one wins.
    const auto p = readAs<PresenceStanza>(
        "<presence type='unavailable'><show>xa</show><status>a</status><status xml:lang='de'>b</status>"
        "<status>c</status><priority>127</priority><tables xmlns='http://quillorna.net/protocol/tablepresence'>"
        "<path>101/a/1</path><path>101/a/1</path><path>101/b/2</path></tables><x xmlns='vcard-temp:x:update'>"
        "<photo>0aFf</photo></x></presence>");
    QVERIFY(p);
    QCOMPARE(p->presenceType(), int(PresenceUnavailable));
    QCOMPARE(p->show, int(ShowXa));
    QCOMPARE(p->statuses.value("UND"), QStringLiteral("c"));
    QCOMPARE(p->statuses.value("de"), QStringLiteral("b"));
    // 127 is the top of the accepted priority range; toleratedPresenceFields drops 128.
    QCOMPARE(p->priority, 127);
    // Table paths form a set, so the repeated path is stored once.
    QCOMPARE(p->tablePaths, (QSet<QString> { "101/a/1", "101/b/2" }));
    // The photo hash is hex decoded without regard to case, so 0aFf gives the bytes 0x0a and 0xff.
    QCOMPARE(p->photoHash, QByteArray("\x0a\xff"));

    // An empty photo element gives an empty, non-null hash, while a presence with no update
    // element leaves it null, so the two cases can be told apart.
    const auto emptyPhoto = readAs<PresenceStanza>("<presence><x xmlns='vcard-temp:x:update'><photo/></x></presence>");
    QVERIFY(!emptyPhoto->photoHash.isNull());
    QVERIFY(emptyPhoto->photoHash.isEmpty());
    // -128, the bottom of the range, is read as it is. Without show or muc#user data, those fields
    // stay at their defaults.
    const auto noUpdate = readAs<PresenceStanza>("<presence><priority>-128</priority></presence>");
    QVERIFY(noUpdate->photoHash.isNull());
    QCOMPARE(noUpdate->priority, -128);
    QCOMPARE(noUpdate->show, int(ShowNone));
    QVERIFY(!noUpdate->hasMucUserData);
}

void TestXmppReaders::toleratedPresenceFields_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<QString>("field");

    // Each row spoils one field, and the rest of the presence must still read.
    QTest::addRow("empty show") << QByteArray("<show/>") << "show";
    QTest::addRow("unknown show") << QByteArray("<show>sleeping</show>") << "show";
    // A priority outside -128..127, one that is not a number, or an empty one is dropped, leaving
    // 0.
    QTest::addRow("priority 128") << QByteArray("<priority>128</priority>") << "priority";
    QTest::addRow("priority not a number") << QByteArray("<priority>high</priority>") << "priority";
    QTest::addRow("empty priority") << QByteArray("<priority/>") << "priority";
    // A bad status code is dropped and the valid one after it is kept.
    QTest::addRow("bad status code") << QByteArray(
        "<x xmlns='http://jabber.org/protocol/muc#user'><status code='11x'/><status code='110'/></x>")
                                     << "codes";
    // A bad affiliation or role is dropped on its own; the other attribute of the same item still
    // reads.
    QTest::addRow("bad affiliation") << QByteArray(
        "<x xmlns='http://jabber.org/protocol/muc#user'><item affiliation='king' role='moderator'/></x>")
                                     << "affiliation";
    QTest::addRow("bad role") << QByteArray(
        "<x xmlns='http://jabber.org/protocol/muc#user'><item affiliation='owner' role='king'/></x>")
                              << "role";
}

void TestXmppReaders::toleratedPresenceFields()
{
    QFETCH(QByteArray, children);
    QFETCH(QString, field);
    // One room occupant's malformed field is dropped with a warning; the presence reads on.
    if (!children.startsWith("<priority/>"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ignoring invalid "));
    // A status and a show follow the spoiled field to show that reading went on. For the show rows
    // the trailing show is empty as well, so show ends as ShowNone.
    const auto p = readAs<PresenceStanza>("<presence from='r@c/n'>" + children + "<status>still here</status><show>"
        + (field == "show" ? "" : "away") + "</show></presence>");
    QVERIFY(p);
    QCOMPARE(p->statuses.value("UND"), QStringLiteral("still here"));
    if (field == "show")
        QCOMPARE(p->show, int(ShowNone));
    else
        QCOMPARE(p->show, int(ShowAway));
    // No row carries a valid priority, so every one must leave the default 0.
    QCOMPARE(p->priority, 0);
    if (field == "codes")
        QCOMPARE(p->mucUserData.statusCodes, QList<int> { 110 });
    if (field == "affiliation") {
        QCOMPARE(p->mucUserData.affiliation, int(AffiliationNone));
        QCOMPARE(p->mucUserData.role, int(RoleModerator));
    }
    if (field == "role") {
        QCOMPARE(p->mucUserData.affiliation, int(AffiliationOwner));
        QCOMPARE(p->mucUserData.role, int(RoleNone));
    }
}

void TestXmppReaders::iqPayloads_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("type");

    // The iq's type comes from its first child's name and namespace together. With no child it is
    // the plain Iq.
    QTest::addRow("result without child") << QByteArray("<iq type='result' id='1'/>") << int(TypeIq);
    QTest::addRow("disco info") << QByteArray("<iq type='get' id='1'><query "
                                              "xmlns='http://jabber.org/protocol/disco#info'/></iq>")
                                << int(TypeIqDiscoInfo);
    QTest::addRow("disco items") << QByteArray("<iq type='result' id='1'><query "
                                               "xmlns='http://jabber.org/protocol/disco#items'/></iq>")
                                 << int(TypeIqDiscoItems);
    // A known namespace with another element name, or a known name in another namespace, stays a
    // plain Iq.
    QTest::addRow("bind namespace, other name")
        << QByteArray("<iq type='set' id='1'><unbind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></iq>") << int(TypeIq);
    QTest::addRow("room owner query") << QByteArray(
        "<iq type='result' id='1'><query xmlns='http://jabber.org/protocol/muc#owner'/></iq>")
                                      << int(TypeIq);
    QTest::addRow("vCard") << QByteArray("<iq type='result' id='1'><vCard xmlns='vcard-temp'/></iq>")
                           << int(TypeIqVCard);
    QTest::addRow("roster") << QByteArray("<iq type='set' id='1'><query xmlns='jabber:iq:roster'/></iq>")
                            << int(TypeIqRoster);
    QTest::addRow("vCard name, roster namespace")
        << QByteArray("<iq type='result' id='1'><vCard xmlns='jabber:iq:roster'/></iq>") << int(TypeIq);
    QTest::addRow("search") << QByteArray("<iq type='result' id='1'><query xmlns='jabber:iq:search'/></iq>")
                            << int(TypeIqSearch);
    // A jabber:x:data form inside a roster query does not change the type: only the query's
    // namespace counts.
    QTest::addRow("search name, roster namespace") << QByteArray(
        "<iq type='result' id='1'><query xmlns='jabber:iq:roster'><x xmlns='jabber:x:data' "
        "type='submit'/></query></iq>") << int(TypeIqRoster);
    // An error iq that repeats the request payload before its error takes the payload's type. With
    // the error first, it is a plain Iq.
    QTest::addRow("error repeating the request payload")
        << QByteArray("<iq type='error' id='1'><query xmlns='http://jabber.org/protocol/disco#info'/>"
                      "<error type='cancel'><item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>")
        << int(TypeIqDiscoInfo);
    QTest::addRow("error first") << QByteArray("<iq type='error' id='1'><error type='cancel'><item-not-found/></error>"
                                               "<query xmlns='http://jabber.org/protocol/disco#info'/></iq>")
                                 << int(TypeIq);
}

void TestXmppReaders::iqPayloads()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, type);
    const auto e = readOne(xml);
    QVERIFY(e);
    QCOMPARE(e->type(), type);
}

void TestXmppReaders::stanzaErrors()
{
    // The text child before the condition is passed over. The condition's namespace may be given,
    // as here, or left out, as in the stanzas below.
    const auto iq = readAs<Iq>("<iq type='error' id='9' from='c@s'><error type='auth' code='404'><text>why</text>"
                               "<item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>");
    QVERIFY(iq);
    QCOMPARE(iq->errorType, int(ErrorAuth));
    QCOMPARE(iq->errorCondition, int(ConditionItemNotFound));
    const auto presence = readAs<PresenceStanza>(
        "<presence type='error' from='r@c/n'><error type='wait'><recipient-unavailable/></error></presence>");
    QVERIFY(presence);
    QCOMPARE(presence->errorType, int(ErrorWait));
    QCOMPARE(presence->errorCondition, int(ConditionRecipientUnavailable));
    // Each error type word maps to its own value; modify and continue are covered by these two
    // messages.
    const auto first
        = readAs<MessageStanza>("<message type='error'><error type='modify'><bad-request/></error></message>");
    QCOMPARE(first->errorCondition, int(ConditionBadRequest));
    const auto last
        = readAs<MessageStanza>("<message type='error'><error type='continue'><unexpected-request/></error></message>");
    QCOMPARE(last->errorType, int(ErrorContinue));
    QCOMPARE(last->errorCondition, int(ConditionUnexpectedRequest));
}

void TestXmppReaders::discoResults()
{
    // An identity without a name gives a null name, not an empty one, and features keep document
    // order.
    const auto info = readAs<IqDiscoInfo>(
        "<iq type='result' id='1' from='conference.localhost'><query xmlns='http://jabber.org/protocol/disco#info'>"
        "<identity category='conference' name='Rooms' type='text'/><identity category='x'/>"
        "<feature var='http://jabber.org/protocol/muc'/><feature var='jabber:iq:version'/></query></iq>");
    QVERIFY(info);
    QCOMPARE(info->identities.size(), 2);
    QCOMPARE(info->identities.at(0).name, QStringLiteral("Rooms"));
    QVERIFY(info->identities.at(1).name.isNull());
    QCOMPARE(info->features, (QStringList { "http://jabber.org/protocol/muc", "jabber:iq:version" }));
    // An item without a jid gives an empty JID, and its node is read on its own.
    const auto items
        = readAs<IqDiscoItems>("<iq type='result' id='2'><query xmlns='http://jabber.org/protocol/disco#items'><item "
                               "jid='lobby@conference.localhost' name='Lobby'/><item node='n'/></query></iq>");
    QVERIFY(items);
    QCOMPARE(items->items.size(), 2);
    QCOMPARE(items->items.at(0).jid.toString(), QStringLiteral("lobby@conference.localhost"));
    QCOMPARE(items->items.at(0).name, QStringLiteral("Lobby"));
    QVERIFY(items->items.at(1).jid.isEmpty());
    QCOMPARE(items->items.at(1).node, QStringLiteral("n"));
}

void TestXmppReaders::tokenParsersThrow_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addRow("empty show") << "show"
                                << ""
                                << "invalid presence show data";
    // Case matters: Away is refused, although lowercase away reads as ShowAway in
    // toleratedPresenceFields.
    QTest::addRow("bad show") << "show"
                              << "Away"
                              << "invalid presence show data";
    QTest::addRow("bad affiliation") << "affiliation"
                                     << "king"
                                     << "invalid muc affiliation data";
    QTest::addRow("bad role") << "role"
                              << "king"
                              << "invalid muc affiliation data";
}

void TestXmppReaders::tokenParsersThrow()
{
    QFETCH(QString, parser);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // One show element in the client namespace carries the row's text. Only parseShow uses it; the
    // other two parsers take the text directly.
    XmlElement show(QLatin1String(ns::client), QStringLiteral("show"), QStringLiteral("show"));
    show.appendText(text);
    try {
        if (parser == "show")
            parseShow(&show);
        else if (parser == "affiliation")
            parseAffiliation(text);
        else
            parseRole(text);
        QFAIL("no exception");
    } catch (const stream_error& e) {
        // A bad token throws stream_error with the invalid-XML code and a fixed message.
        QCOMPARE(e.code(), int(StreamInvalidXml));
        QCOMPARE(e.message(), message);
    }
    // Absent input is not an error: a null show element gives ShowNone, and a null affiliation
    // gives AffiliationNone.
    QCOMPARE(parseShow(nullptr), int(ShowNone));
    QCOMPARE(parseAffiliation(QString()), int(AffiliationNone));
    QCOMPARE(parseAffiliation("outcast"), int(AffiliationOutcast));
    QCOMPARE(parseRole("none"), int(RoleNone));
    QCOMPARE(parseRole("visitor"), int(RoleVisitor));
}

void TestXmppReaders::dateTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Fractions of one to nine digits are accepted and cut to milliseconds, never rounded:
    // .999999999 gives .999, not the next second.
    QTest::addRow("seconds") << "2024-02-29T23:59:59Z"
                             << "2024-02-29T23:59:59.000Z";
    QTest::addRow("milliseconds") << "2024-02-29T23:59:59.5Z"
                                  << "2024-02-29T23:59:59.500Z";
    QTest::addRow("microseconds") << "1999-12-31T00:00:00.123456Z"
                                  << "1999-12-31T00:00:00.123Z";
    QTest::addRow("nanoseconds") << "1999-12-31T00:00:00.999999999Z"
                                 << "1999-12-31T00:00:00.999Z";
    // 01:00 at +02:00 is 23:00 UTC on the day before, which here falls in the previous year.
    QTest::addRow("positive offset over midnight") << "2024-01-01T01:00:00+02:00"
                                                   << "2023-12-31T23:00:00.000Z";
    // 22:30:00.25 at -05:45 gains 5:45, giving 04:15:00.250 on the next day.
    QTest::addRow("negative offset") << "2024-01-01T22:30:00.25-05:45"
                                     << "2024-01-02T04:15:00.250Z";
    // -00:00 is accepted and read as UTC.
    QTest::addRow("zero offset") << "2024-01-01T00:00:00-00:00"
                                 << "2024-01-01T00:00:00.000Z";
    // From here on each row is refused, giving an invalid QDateTime: no zone, an empty fraction,
    // an offset without a colon or with hour 24, an impossible date or hour, a date alone,
    // non-ASCII digits and the empty string.
    QTest::addRow("no zone") << "2024-01-01T00:00:00"
                             << "";
    QTest::addRow("empty fraction") << "2024-01-01T00:00:00.Z"
                                    << "";
    QTest::addRow("offset without colon") << "2024-01-01T00:00:00+0200"
                                          << "";
    QTest::addRow("offset hour 24") << "2024-01-01T00:00:00+24:00"
                                    << "";
    QTest::addRow("no leap day") << "2023-02-29T00:00:00Z"
                                 << "";
    QTest::addRow("hour 24") << "2024-01-01T24:00:00Z"
                             << "";
    QTest::addRow("date only") << "2024-01-01"
                               << "";
    QTest::addRow("non-ASCII digits") << QString::fromUtf8("\xd9\xa2\x30\x32\x34-01-01T00:00:00Z") << "";
    QTest::addRow("empty") << ""
                           << "";
}

void TestXmppReaders::dateTimes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Validity is the only sign of failure; an empty expected string means the text must be
    // refused.
    const QDateTime dt = parseDateTime(text);
    QCOMPARE(dt.isValid(), !expected.isEmpty());
    if (dt.isValid()) {
        // Every valid result must be in UTC.
        QCOMPARE(dt.timeSpec(), Qt::UTC);
        QCOMPARE(dt.toString(Qt::ISODateWithMs), expected);
    }
}

// The photo and SASL payloads are decoded straight from the text; the result must be what
// QByteArray::fromBase64 makes of the same text, skipped characters and partial groups
// included.
void TestXmppReaders::base64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    // Empty input and input with nothing from the alphabet both give an empty array.
    QTest::addRow("empty") << QString() << QByteArray();
    QTest::addRow("nothing of the alphabet") << QStringLiteral("!! \n") << QByteArray();
    // Padding is optional: a final group of three digits still gives two bytes.
    QTest::addRow("whole groups") << QStringLiteral("TWFueSBoYW5kcw") << QByteArray("Many hands");
    QTest::addRow("padding") << QStringLiteral("TWE=") << QByteArray("Ma");
    QTest::addRow("double padding") << QStringLiteral("TQ==") << QByteArray("M");
    QTest::addRow("no padding") << QStringLiteral("TWE") << QByteArray("Ma");
    // A single leftover digit holds only six bits, too few for a byte, so TWFuT gives just Man.
    QTest::addRow("one digit left over") << QStringLiteral("TWFuT") << QByteArray("Man");
    // Whitespace is skipped wherever it falls: the digits TWFuZA== give Mand.
    QTest::addRow("line breaks and spaces") << QStringLiteral(" TW\r\nFu\tZ A==\n") << QByteArray("Mand");
    // Padding in the middle is skipped and not taken as the end of the data.
    QTest::addRow("padding inside") << QStringLiteral("TW=Fu") << QByteArray("Man");
    // The URL alphabet's - and _ are outside this alphabet and are skipped.
    QTest::addRow("url alphabet skipped") << QStringLiteral("T-W_Fu") << QByteArray("Man");
    // Characters above ASCII are skipped, whether they fit in Latin-1 or not.
    QTest::addRow("latin-1 and wider characters skipped")
        << QStringLiteral("T\u00e9W\u00ffF\u6f22u\u0141") << QByteArray("Man");
    // The alphabet in order covers each of the 64 digit values once.
    QTest::addRow("every digit")
        << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
        << QByteArray::fromHex(
               "00108310518720928b30d38f41149351559761969b71d79f8218a39259a7a29aabb2dbafc31cb3d35db7e39ebbf3dfbf");

    // Long texts are read sixteen digits at a time: a character outside the alphabet at each
    // place of such a run, and the characters just outside each range of digits.
    QByteArray bytes(300, Qt::Uninitialized);
    // The byte values vary with i. For example, i = 8 gives 8 * 37 + 1 = 297, which is stored as
    // 41 after the char conversion.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 37 + (i >> 3));
    // 300 bytes encode to 400 digits with no padding, enough for many sixteen-digit runs.
    const QString plain = QString::fromLatin1(bytes.toBase64());
    QTest::addRow("long") << plain << bytes;
    // The same digits broken into lines of 76 by newlines.
    QTest::addRow("lines of 76")
        << QString::fromLatin1(bytes.toBase64()).replace(QRegularExpression("(.{76})"), "\\1\n") << bytes;
    // Characters just outside the alphabet's ranges, such as @ before A and [ after Z, wider
    // characters whose low byte is a digit, such as U+0141 with low byte 0x41 ('A') and U+FF2F
    // with 0x2F ('/'), and NUL. Each must be skipped, never read as a digit.
    const QString strays[] = { QStringLiteral("\n"), QStringLiteral("="), QStringLiteral("@"), QStringLiteral("["),
        QStringLiteral("`"), QStringLiteral("{"), QStringLiteral("*"), QStringLiteral(","), QStringLiteral("."),
        QStringLiteral(":"), QStringLiteral("\u00c1"), QStringLiteral("\u0141"), QStringLiteral("\u8041"),
        QStringLiteral("\uff2f"), QString(QChar(0)) };
    for (const QString& stray : strays) {
        // Seventeen consecutive offsets from 32 put the stray at every place of a sixteen-digit
        // stretch and one place past it.
        for (int at = 0; at < 17; ++at) {
            QString text = plain;
            text.insert(32 + at, stray);
            // The row name gives the stray's code point and offset, for example U+000A at 5.
            QTest::addRow("U+%04X at %d", stray.front().unicode(), at) << text << bytes;
        }
    }
}

void TestXmppReaders::base64()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    // The decoded bytes must match both the expected value and Qt's decoder on the same text.
    // toLatin1 turns characters outside Latin-1 into '?', which that decoder also skips.
    const QByteArray decoded = decodeBase64(text);
    QCOMPARE(decoded, expected);
    QCOMPARE(decoded, QByteArray::fromBase64(text.toLatin1()));
    // Qt's decoder never gives a null array: a photo of no bytes is not "no photo".
    QVERIFY(!decoded.isNull());
}

MJ_TEST_MAIN_CORE(TestXmppReaders)

#include "tst_xmpp_readers.moc"
