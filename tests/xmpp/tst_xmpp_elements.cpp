// Element type codes, the enumerations' wire numbering, the exceptions' texts, copies of
// messages and presences.

#include "support/TestEnv.h"
#include "xmpp/Exceptions.h"
#include "xmpp/StreamElements.h"
#include "xmpp/XMPPMessage.h"
#include "xmpp/XMPPPresence.h"
#include "xmpp/XmlElement.h"

#include <QTest>

using namespace xmpp;

// Each private slot is one test; a slot ending in _data supplies the rows its namesake reads with
// QFETCH.
class TestXmppElements : public QObject {
    Q_OBJECT

private slots:
    void typeCodes();
    void nameTables_data();
    void nameTables();
    void tablesAreSortedForLookup();
    void presenceTypes_data();
    void presenceTypes();
    void mucStatus_data();
    void mucStatus();
    void exceptionTexts();
    void messageCopyOwnsItsDelay();
    void presenceCopyKeepsItsClass();
    void treeSteps_data();
    void treeSteps();
};

// Pins the numeric type code of each element class; 16, 18 and 21 are not covered here.
void TestXmppElements::typeCodes()
{
    QCOMPARE(StreamError().type(), 0);
    QCOMPARE(StreamFeatures().type(), 1);
    QCOMPARE(TLSStart().type(), 2);
    QCOMPARE(TLSProceed().type(), 3);
    QCOMPARE(TLSFailure().type(), 4);
    QCOMPARE(SASLAuth().type(), 5);
    QCOMPARE(SASLChallenge().type(), 6);
    QCOMPARE(SASLResponse().type(), 7);
    QCOMPARE(SASLAbort().type(), 8);
    QCOMPARE(SASLSuccess().type(), 9);
    QCOMPARE(SASLFailure().type(), 10);
    QCOMPARE(Stanza().type(), 11);
    QCOMPARE(MessageStanza().type(), 12);
    QCOMPARE(PresenceStanza().type(), 13);
    QCOMPARE(Iq().type(), 14);
    QCOMPARE(IqSession("1").type(), 17);
    QCOMPARE(IqDiscoInfo("1", XMPPJid()).type(), 19);
    QCOMPARE(IqDiscoItems("1", XMPPJid()).type(), 20);
    QCOMPARE(IqInstantRoom("1", XMPPJid()).type(), 23);
    // Subclasses answer with their own code, also through the base.
    const IqBind bind("1", QString());
    const StreamElement& asElement = bind;
    QCOMPARE(asElement.type(), 15);
    const MucPresenceStanza room;
    const PresenceStanza& asPresence = room;
    QCOMPARE(asPresence.type(), 22);

    // Defaults set by constructors: undefined condition, "set" with no address for bind, "get" for
    // disco info, the presence type's text, "UND" as a message's default language.
    QCOMPARE(StreamError().condition, int(StreamUndefinedCondition));
    QCOMPARE(bind.typeText, QStringLiteral("set"));
    QVERIFY(bind.to.isNull());
    QCOMPARE(IqDiscoInfo("1", XMPPJid(QStringLiteral("x"))).typeText, QStringLiteral("get"));
    QCOMPARE(
        PresenceStanza(XMPPJid(QStringLiteral("x")), PresenceSubscribe, "3").typeText, QStringLiteral("subscribe"));
    QCOMPARE(MessageStanza().defaultLanguage, QStringLiteral("UND"));
}

// Rows are a table, a code and its expected name; the last code plus one gives a null name, and
// code 0 of presence, show, condition and error type gives an empty one.
void TestXmppElements::nameTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");

    QTest::addRow("iq 0") << "iq" << 0 << "get";
    QTest::addRow("iq 3") << "iq" << 3 << "error";
    QTest::addRow("iq outside") << "iq" << 4 << QString();
    QTest::addRow("presence 0") << "presence" << 0 << "";
    QTest::addRow("presence 5") << "presence" << 5 << "unavailable";
    QTest::addRow("presence 7") << "presence" << 7 << "error";
    QTest::addRow("presence outside") << "presence" << 8 << QString();
    QTest::addRow("show 0") << "show" << 0 << "";
    QTest::addRow("show 3") << "show" << 3 << "dnd";
    QTest::addRow("show 4") << "show" << 4 << "xa";
    QTest::addRow("affiliation 3") << "affiliation" << 3 << "outcast";
    QTest::addRow("role 3") << "role" << 3 << "visitor";
    QTest::addRow("stream 0") << "stream" << 0 << "bad-format";
    QTest::addRow("stream 13") << "stream" << 13 << "policy-violation";
    QTest::addRow("stream 15") << "stream" << 15 << "resource-constraint";
    QTest::addRow("stream 16") << "stream" << 16 << "restricted-xml";
    QTest::addRow("stream 19") << "stream" << 19 << "undefined-condition";
    QTest::addRow("stream 23") << "stream" << 23 << "xml-not-well-formed";
    QTest::addRow("stream outside") << "stream" << 24 << QString();
    QTest::addRow("sasl 5") << "sasl" << 5 << "not-authorized";
    QTest::addRow("sasl 6") << "sasl" << 6 << "temporary-auth-failure";
    QTest::addRow("stanza condition 0") << "condition" << 0 << "";
    QTest::addRow("stanza condition 1") << "condition" << 1 << "bad-request";
    QTest::addRow("stanza condition 7") << "condition" << 7 << "item-not-found";
    QTest::addRow("stanza condition 22") << "condition" << 22 << "unexpected-request";
    QTest::addRow("stanza condition outside") << "condition" << 23 << QString();
    QTest::addRow("error type 0") << "errortype" << 0 << "";
    QTest::addRow("error type 2") << "errortype" << 2 << "continue";
    QTest::addRow("error type 5") << "errortype" << 5 << "wait";
}

// An unmatched table name falls to the error type table, which is what "errortype" rows reach.
void TestXmppElements::nameTables()
{
    QFETCH(QString, table);
    QFETCH(int, code);
    QFETCH(QString, name);
    QString got;
    if (table == "iq")
        got = iqTypeName(code);
    else if (table == "presence")
        got = presenceTypeName(code);
    else if (table == "show")
        got = presenceShowName(code);
    else if (table == "affiliation")
        got = mucAffiliationName(code);
    else if (table == "role")
        got = mucRoleName(code);
    else if (table == "stream")
        got = streamErrorConditionName(code);
    else if (table == "sasl")
        got = saslFailureConditionName(code);
    else if (table == "condition")
        got = stanzaErrorConditionName(code);
    else
        got = stanzaErrorTypeName(code);
    QCOMPARE(got, name);
    // QString comparison treats null and empty as equal, so nullness is checked apart.
    QCOMPARE(got.isNull(), name.isNull());
}

// lookupSorted needs each table in sorted order; each name must be found at its own index.
void TestXmppElements::tablesAreSortedForLookup()
{
    for (const QStringList* table :
        { &streamErrorConditionNames(), &saslFailureConditionNames(), &stanzaErrorConditionNames() }) {
        QStringList sorted = *table;
        sorted.sort();
        QCOMPARE(*table, sorted);
        for (int i = 0; i < table->size(); ++i)
            QCOMPARE(lookupSorted(*table, table->at(i)), i);
        // Names sorting after the last entry and before the first both miss.
        QCOMPARE(lookupSorted(*table, QStringLiteral("zzz")), -1);
        QCOMPARE(lookupSorted(*table, QStringLiteral("a")), -1);
    }
    QCOMPARE(streamErrorConditionNames().size(), 24);
    QCOMPARE(saslFailureConditionNames().size(), 7);
    QCOMPARE(stanzaErrorConditionNames().size(), 22);
}

// An absent type and an unknown text both give 0; matching is case-sensitive, so "Unavailable"
// also gives 0.
void TestXmppElements::presenceTypes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addRow("absent") << QString() << 0;
    QTest::addRow("subscribe") << "subscribe" << 1;
    QTest::addRow("unsubscribed") << "unsubscribed" << 4;
    QTest::addRow("probe") << "probe" << 6;
    QTest::addRow("error") << "error" << 7;
    QTest::addRow("unknown") << "invisible" << 0;
    QTest::addRow("wrong case") << "Unavailable" << 0;
}

void TestXmppElements::presenceTypes()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    // The free function and the stanza's own method must agree.
    QCOMPARE(presenceTypeFromString(text), type);
    PresenceStanza p;
    p.typeText = text;
    QCOMPARE(p.presenceType(), type);
}

// Maps room status numbers to enumeration values; 999, 0 and 105 are unknown and give 0.
void TestXmppElements::mucStatus_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("status");
    const int table[][2] = { { 100, 1 }, { 101, 2 }, { 102, 3 }, { 103, 4 }, { 104, 5 }, { 110, 6 }, { 170, 7 },
        { 171, 8 }, { 172, 9 }, { 173, 10 }, { 174, 11 }, { 201, 12 }, { 210, 13 }, { 301, 14 }, { 303, 15 },
        { 307, 16 }, { 321, 17 }, { 322, 18 }, { 332, 19 }, { 999, 0 }, { 0, 0 }, { 105, 0 } };
    // Each row is named after its status number.
    for (const auto& row : table)
        QTest::addRow("%d", row[0]) << row[0] << row[1];
}

void TestXmppElements::mucStatus()
{
    QFETCH(int, number);
    QFETCH(int, status);
    QCOMPARE(mucStatusFromCode(number), status);
}

// what() builds the exception's name, code and message into one text.
void TestXmppElements::exceptionTexts()
{
    const stream_error streamError(13, QStringLiteral("TLS required"));
    QCOMPARE(QByteArray(streamError.what()), QByteArray("stream_error, code: 13, what: TLS required"));
    QCOMPARE(streamError.code(), 13);
    QCOMPARE(streamError.message(), QStringLiteral("TLS required"));

    const stream_parse_error parseError(13, QStringLiteral("TLS required"));
    QCOMPARE(QByteArray(parseError.what()), QByteArray("stream_parse_error, code: 13, what: TLS required"));
    // Through a base reference the derived text still comes back.
    const stream_error& asStreamError = parseError;
    QCOMPARE(QByteArray(asStreamError.what()), QByteArray("stream_parse_error, code: 13, what: TLS required"));

    // Type and condition print as numbers: wait is 5 and unexpected-request 22, the same codes as
    // the name table rows above.
    const stanza_error iqError(KindIq, ErrorWait, ConditionUnexpectedRequest, QStringLiteral("7"));
    QCOMPARE(QByteArray(iqError.what()), QByteArray("iq_error, type: 5, error: 22, id: 7"));
    QCOMPARE(iqError.id(), QStringLiteral("7"));
    const stanza_error messageError(KindMessage, ErrorCancel, ConditionFeatureNotImplemented, QStringLiteral("m"));
    QCOMPARE(QByteArray(messageError.what()), QByteArray("message_error, type: 1, error: 3, id: m"));
    const stanza_error presenceError(KindPresence, ErrorCancel, ConditionFeatureNotImplemented, QStringLiteral("p"));
    QCOMPARE(QByteArray(presenceError.what()), QByteArray("iq_error, type: 1, error: 3, id: p"));

    // Placeholders inside a message are not filled again.
    const stream_error marks(0, QStringLiteral("%1 %2"));
    QCOMPARE(QByteArray(marks.what()), QByteArray("stream_error, code: 0, what: %1 %2"));

    // Copies keep their text.
    const stream_parse_error copy = parseError;
    // A copy reports the same text as its source.
    QCOMPARE(QByteArray(copy.what()), QByteArray(parseError.what()));
    const Exception base(QStringLiteral("plain"));
    QCOMPARE(QByteArray(base.what()), QByteArray("plain"));
}

// A copied message holds its own delay: a later change to the original's stamp, or freeing the
// original, leaves the copy at 10 seconds with its address.
void TestXmppElements::messageCopyOwnsItsDelay()
{
    auto original = std::make_unique<MessageStanza>();
    original->delay
        = DelayedDeliveryInfo { XMPPJid(QStringLiteral("room")), QDateTime::fromSecsSinceEpoch(10, Qt::UTC) };
    const MessageStanza copy = *original;
    original->delay->stamp = QDateTime::fromSecsSinceEpoch(20, Qt::UTC);
    QCOMPARE(copy.delay->stamp.toSecsSinceEpoch(), 10);
    original.reset();
    QCOMPARE(copy.delay->from.toString(), QStringLiteral("room"));

    // Copies of the message wrapper are independent too: removing the delay from the second leaves
    // the first's, and with no delay the stamp is null.
    const XMPPMessage message(copy, QStringLiteral("en"));
    XMPPMessage second = message;
    second.stanza().delay.reset();
    QVERIFY(message.hasDelay());
    QCOMPARE(message.delayStamp().toSecsSinceEpoch(), 10);
    QVERIFY(!second.hasDelay());
    QVERIFY(second.delayStamp().isNull());
}

// Copying, self-assigning and assigning a presence wrapper keeps the room class (22) and its
// status text.
void TestXmppElements::presenceCopyKeepsItsClass()
{
    MucPresenceStanza room;
    room.statuses.insert(QStringLiteral("UND"), QStringLiteral("here"));
    XMPPPresence presence(room);
    QCOMPARE(presence.stanza().type(), 22);
    XMPPPresence copy = presence;
    QCOMPARE(copy.stanza().type(), 22);
    const XMPPPresence& alias = copy;
    copy = alias;
    QCOMPARE(copy.statusText(), QStringLiteral("here"));
    XMPPPresence plain;
    plain = presence;
    QCOMPARE(plain.stanza().type(), 22);
    // Assignment gives the target its own stanza, not a shared one.
    QVERIFY(&plain.stanza() != &presence.stanza());
}

namespace {

// The local names of `first` and the siblings a step from each reaches, space-separated.
template <typename Step> QString walk(const XmlElement* first, Step step)
{
    QStringList names;
    // Stops when the step returns null.
    for (const XmlElement* e = first; e; e = step(e))
        names.append(e->name());
    return names.join(QLatin1Char(' '));
}

}

void TestXmppElements::treeSteps_data()
{
    // Children in order: a letter is an element of that name, "-" a text node.
    QTest::addColumn<QString>("children");
    QTest::addColumn<QString>("siblings");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("afterTakingLast");

    // Columns: all child elements in order, only those named "b", and all elements after the last
    // element child is taken.
    QTest::newRow("elements only") << "b c b"
                                   << "b c b"
                                   << "b b"
                                   << "b c";
    QTest::newRow("text between") << "- b - c - b -"
                                  << "b c b"
                                  << "b b"
                                  << "b c";
    QTest::newRow("text runs") << "b - - c - - b"
                               << "b c b"
                               << "b b"
                               << "b c";
    QTest::newRow("one element") << "- b -"
                                 << "b"
                                 << "b"
                                 << "";
    // With no elements every walk is empty.
    QTest::newRow("text only") << "- -"
                               << ""
                               << ""
                               << "";
}

void TestXmppElements::treeSteps()
{
    QFETCH(QString, children);
    QFETCH(QString, siblings);
    QFETCH(QString, named);
    QFETCH(QString, afterTakingLast);

    XmlElement root(QStringLiteral("urn:x"), QStringLiteral("a"), QStringLiteral("a"));
    int texts = 0;
    for (const QString& child : children.split(QLatin1Char(' '))) {
        // Text nodes hold "1", "2" and so on in order, so the expected text is easy to build.
        if (child == QLatin1String("-")) {
            root.appendText(QString::number(++texts));
        } else {
            const XmlElement* added
                = root.appendChild(std::make_unique<XmlElement>(QStringLiteral("urn:x"), child, child));
            // The root owns the added element; the returned pointer is a view of it.
            QCOMPARE(added->parent(), &root);
        }
    }

    const auto next = [](const XmlElement* e) { return e->nextSiblingElement(); };
    const auto nextB = [](const XmlElement* e) { return e->nextSiblingElement(u"b"); };
    QCOMPARE(walk(root.firstChildElement(), next), siblings);
    QCOMPARE(walk(root.firstChildElement(u"b"), nextB), named);
    // An empty string splits into one empty item, hence the check for an empty expected list.
    QCOMPARE(root.childElements().size(), siblings.isEmpty() ? 0 : siblings.split(QLatin1Char(' ')).size());
    QCOMPARE(root.childElements(u"b").size(), named.isEmpty() ? 0 : named.split(QLatin1Char(' ')).size());
    // Texts side by side merge; the order is kept.
    QString allText;
    for (int i = 1; i <= texts; ++i)
        allText += QString::number(i);
    QCOMPARE(root.text(), allText);

    // Takes the last element child, skipping trailing text: "- b - c - b -" leaves "b c" and all
    // the text nodes.
    const std::unique_ptr<XmlElement> taken = root.takeLastChild();
    // Null only when no element child exists, as in the "text only" row.
    QCOMPARE(bool(taken), !siblings.isEmpty());
    if (taken) {
        // A taken element is detached: no parent and no sibling reachable.
        QCOMPARE(taken->parent(), nullptr);
        QCOMPARE(taken->nextSiblingElement(), nullptr);
    }
    QCOMPARE(walk(root.firstChildElement(), next), afterTakingLast);
    // Taking an element leaves the text unchanged.
    QCOMPARE(root.text(), allText);
}

MJ_TEST_MAIN_CORE(TestXmppElements)

#include "tst_xmpp_elements.moc"
