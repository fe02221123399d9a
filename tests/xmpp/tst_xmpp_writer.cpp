// The stream writer: the header and every element byte for byte, one device write per
// element, the keep-alive space, closing, and writer output read back by the parser.

#include "support/TestEnv.h"
#include "xmpp/StreamParser.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XmppTestUtil.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QTest>

#include <memory>

using namespace xmpp;
using ElementPtr = std::shared_ptr<StreamElement>;
// Registers the shared pointer as a metatype so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(ElementPtr)

namespace {

// Records every write the writer makes, one entry per call.
class RecordingDevice : public QIODevice {
public:
    // Opening write-only at construction lets a writer use the device at once.
    RecordingDevice() { open(QIODevice::WriteOnly); }
    QList<QByteArray> writes;
    // Joins every recorded write in order, for example to feed the whole stream to a parser; the
    // result is empty when nothing was written.
    QByteArray all() const { return writes.isEmpty() ? QByteArray() : QList<QByteArray>(writes).join(); }

protected:
    // The device is never read; -1 reports an error to any caller that tries.
    qint64 readData(char*, qint64) override { return -1; }
    // Each call is stored as its own entry and reports the full size as accepted.
    qint64 writeData(const char* data, qint64 size) override
    {
        writes << QByteArray(data, size);
        return size;
    }
};

// The header expected for a writer addressed to localhost with language en: an XML declaration,
// then the stream start tag with double-quoted attributes.
const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><stream:stream xmlns=\"jabber:client\" "
                          "xmlns:stream=\"http://etherx.jabber.org/streams\" xml:lang=\"en\" to=\"localhost\" "
                          "version=\"1.0\">";

// Shorthand for make_shared with forwarded arguments; the rows wrap the result in ElementPtr.
template <class T, class... Args> std::shared_ptr<T> make(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

XMPPJid jid(const char* text)
{
    return XMPPJid::fromString(QString::fromUtf8(text));
}

}

class TestXmppWriter : public QObject {
    Q_OBJECT

private slots:
    void header();
    void elements_data();
    void elements();
    void oneDeviceWritePerElement();
    void closeWritesTheEndTagOnce();
    void writingWhileClosedThrows();
    void keepAliveAfterSilence();
    void keepAliveRestartsWithEveryElement();
    void charactersXmlCannotCarry();
    void writtenStanzasReadBack_data();
    void writtenStanzasReadBack();
};

// The default keep-alive is 60000 ms. Opening writes the header as exactly one device write.
void TestXmppWriter::header()
{
    RecordingDevice device;
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    QCOMPARE(writer.keepAliveTimeout(), std::chrono::milliseconds(60000));
    writer.open(&device);
    QCOMPARE(device.writes, QList<QByteArray> { ::header });
}

void TestXmppWriter::elements_data()
{
    QTest::addColumn<ElementPtr>("element");
    QTest::addColumn<QByteArray>("expected");

    // A null resource gives a self-closing bind element.
    QTest::addRow("bind without resource")
        << ElementPtr(make<IqBind>("1", QString()))
        << QByteArray("<iq id=\"1\" type=\"set\"><bind xmlns=\"urn:ietf:params:xml:ns:xmpp-bind\"/></iq>");
    QTest::addRow("bind with resource") << ElementPtr(make<IqBind>("1", "desk"))
                                        << QByteArray("<iq id=\"1\" type=\"set\"><bind "
                                                      "xmlns=\"urn:ietf:params:xml:ns:xmpp-bind\"><resource>desk"
                                                      "</resource></bind></iq>");
    QTest::addRow("session") << ElementPtr(make<IqSession>(
        "2")) << QByteArray("<iq id=\"2\" type=\"set\"><session xmlns=\"urn:ietf:params:xml:ns:xmpp-session\"/></iq>");
    // A default presence still carries an empty vcard-temp:x:update element.
    QTest::addRow("default presence") << ElementPtr(make<PresenceStanza>())
                                      << QByteArray("<presence><x xmlns=\"vcard-temp:x:update\"/></presence>");

    // errorType becomes the type attribute of error, and errorCondition becomes a child in the
    // stanzas namespace.
    auto errorReply = make<Iq>("5", XMPPJid(), IqError);
    errorReply->errorType = ErrorWait;
    errorReply->errorCondition = ConditionUnexpectedRequest;
    QTest::addRow("iq error reply") << ElementPtr(errorReply)
                                    << QByteArray(
                                           "<iq id=\"5\" type=\"error\"><error type=\"wait\"><unexpected-request "
                                           "xmlns=\"urn:ietf:params:xml:ns:xmpp-stanzas\"/></error></iq>");

    auto addressed = make<Iq>("9", jid("a@b/c"), IqResult);
    addressed->from = jid("me@b/r");
    addressed->lang = "de";
    // Attributes come out as from, to, id, type, xml:lang, whatever order they were set in.
    QTest::addRow("stanza attributes in order") << ElementPtr(
        addressed) << QByteArray("<iq from=\"me@b/r\" to=\"a@b/c\" id=\"9\" type=\"result\" xml:lang=\"de\"/>");

    auto chat = make<MessageStanza>();
    chat->to = jid("7@localhost");
    chat->typeText = "chat";
    // The characters <, &, > and " are escaped in text. A lone body under "UND" is written without
    // xml:lang.
    chat->bodies.insert("UND", "hi <&> \"you\"");
    QTest::addRow("message with one body")
        << ElementPtr(chat)
        << QByteArray(
               "<message to=\"7@localhost\" type=\"chat\"><body>hi &lt;&amp;&gt; &quot;you&quot;</body></message>");

    auto twoBodies = make<MessageStanza>();
    twoBodies->defaultLanguage = "en";
    twoBodies->bodies.insert("UND", "hello");
    twoBodies->bodies.insert("fr", "salut");
    twoBodies->subjects.insert("UND", "s");
    twoBodies->thread = "t1";
    // With more than one body, the "UND" body takes defaultLanguage ("en") as its xml:lang. A
    // single subject under "UND" stays bare; the subject comes before the bodies and the thread
    // comes last.
    QTest::addRow("message with two bodies")
        << ElementPtr(twoBodies)
        << QByteArray("<message><subject>s</subject><body xml:lang=\"en\">hello</body><body xml:lang=\"fr\">salut"
                      "</body><thread>t1</thread></message>");

    // Once a stanza language is set, the "UND" body takes "de" rather than defaultLanguage, and
    // the stanza itself gets xml:lang.
    auto langBodies = make<MessageStanza>(*twoBodies);
    langBodies->lang = "de";
    langBodies->thread.clear();
    langBodies->subjects.clear();
    QTest::addRow("message with two bodies and a stanza language")
        << ElementPtr(langBodies)
        << QByteArray("<message xml:lang=\"de\"><body xml:lang=\"de\">hello</body><body xml:lang=\"fr\">salut</body>"
                      "</message>");

    auto full = make<PresenceStanza>();
    full->show = ShowDnd;
    full->statuses.insert("UND", "busy");
    full->statuses.insert("de", "");
    full->statuses.insert("fr", "occup\u00e9");
    full->priority = -1;
    full->tablePaths.insert("101/Regular/x/5");
    full->photoHash = QByteArray::fromHex("0aff10");
    // The empty "de" status is not written and the "UND" status has no xml:lang. A negative
    // priority is written as is, and photoHash goes out as lowercase hex.
    QTest::addRow("presence with every field")
        << ElementPtr(full)
        << QByteArray("<presence><show>dnd</show><status>busy</status><status xml:lang=\"fr\">occup\xc3\xa9</status>"
                      "<priority>-1</priority><tables xmlns=\"http://quillorna.net/protocol/tablepresence\"><path>"
                      "101/Regular/x/5</path></tables><x xmlns=\"vcard-temp:x:update\"><photo>0aff10</photo></x>"
                      "</presence>");

    // An empty but non-null hash writes an empty photo element. A null hash, as in the default
    // presence, writes no photo child at all.
    auto noAvatar = make<PresenceStanza>(jid("x@y"), PresenceUnavailable, "4");
    noAvatar->photoHash = QByteArray("");
    QTest::addRow("unavailable presence with empty hash")
        << ElementPtr(noAvatar)
        << QByteArray(
               "<presence to=\"x@y\" id=\"4\" type=\"unavailable\"><x xmlns=\"vcard-temp:x:update\"><photo></photo>"
               "</x></presence>");

    auto room = make<MucPresenceStanza>(jid("lobby@conference.localhost/Ann"), PresenceAvailable, "3");
    room->show = ShowAway;
    room->priority = 5;
    room->photoHash = QByteArray::fromHex("ab");
    // In a room presence, the show and priority that were set are not written. The muc x element
    // comes before the avatar update.
    QTest::addRow("room presence")
        << ElementPtr(room)
        << QByteArray("<presence to=\"lobby@conference.localhost/Ann\" id=\"3\"><x "
                      "xmlns=\"http://jabber.org/protocol/muc\"/><x xmlns=\"vcard-temp:x:update\"><photo>ab</photo>"
                      "</x></presence>");

    QTest::addRow("instant room") << ElementPtr(make<IqInstantRoom>("4", jid("r@conference.localhost")))
                                  << QByteArray(
                                         "<iq to=\"r@conference.localhost\" id=\"4\" type=\"set\"><query "
                                         "xmlns=\"http://jabber.org/protocol/muc#owner\"><x xmlns=\"jabber:x:data\" "
                                         "type=\"submit\"/></query></iq>");
    QTest::addRow("disco info") << ElementPtr(make<IqDiscoInfo>("6", jid("localhost")))
                                << QByteArray("<iq to=\"localhost\" id=\"6\" type=\"get\"><query "
                                              "xmlns=\"http://jabber.org/protocol/disco#info\"/></iq>");
    QTest::addRow("disco items") << ElementPtr(make<IqDiscoItems>("7", jid("localhost")))
                                 << QByteArray("<iq to=\"localhost\" id=\"7\" type=\"get\"><query "
                                               "xmlns=\"http://jabber.org/protocol/disco#items\"/></iq>");
    QTest::addRow("starttls") << ElementPtr(make<TLSStart>())
                              << QByteArray("<starttls xmlns=\"urn:ietf:params:xml:ns:xmpp-tls\"/>");
    // Null data gives a self-closing auth element.
    QTest::addRow("auth without data") << ElementPtr(make<SASLAuth>(
        "PLAIN", QByteArray())) << QByteArray("<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\"/>");
    // The explicit length of 8 keeps the embedded NULs, and all 8 bytes go out base64-encoded as
    // the element text.
    QTest::addRow("auth with data") << ElementPtr(make<SASLAuth>("PLAIN", QByteArray("\0user\0pw", 8)))
                                    << QByteArray("<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" "
                                                  "mechanism=\"PLAIN\">AHVzZXIAcHc=</auth>");
    QTest::addRow("stream error with text")
        << ElementPtr(make<StreamError>(StreamPolicyViolation, "TLS required"))
        << QByteArray("<stream:error><policy-violation xmlns=\"urn:ietf:params:xml:ns:xmpp-streams\"/><text "
                      "xmlns=\"urn:ietf:params:xml:ns:xmpp-streams\">TLS required</text></stream:error>");
    // With empty text, no text element is written; redirectHost becomes the content of
    // see-other-host.
    auto redirect = make<StreamError>(StreamSeeOtherHost, QString());
    redirect->redirectHost = "other.example";
    QTest::addRow("stream error see-other-host")
        << ElementPtr(redirect)
        << QByteArray("<stream:error><see-other-host xmlns=\"urn:ietf:params:xml:ns:xmpp-streams\">other.example"
                      "</see-other-host></stream:error>");
    // For these elements the row expects a single device write with no bytes.
    QTest::addRow("features are not written") << ElementPtr(make<StreamFeatures>()) << QByteArray();
    QTest::addRow("SASL success is not written") << ElementPtr(make<SASLSuccess>()) << QByteArray();
}

void TestXmppWriter::elements()
{
    QFETCH(ElementPtr, element);
    QFETCH(QByteArray, expected);
    RecordingDevice device;
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    writer.open(&device);
    // The header write is dropped, so only the writes made for the element are counted.
    device.writes.clear();
    writer.write(*element);
    QCOMPARE(device.writes.size(), 1);
    QCOMPARE(device.writes.first(), expected);
}

// The 100000-character body still goes out in one device write, for 3 writes in all with the
// header and the session iq. The 32 extra bytes are "<message><body>" (15) plus
// "</body></message>" (17).
void TestXmppWriter::oneDeviceWritePerElement()
{
    RecordingDevice device;
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    writer.open(&device);
    auto message = std::make_unique<MessageStanza>();
    message->bodies.insert("UND", QString(100000, QLatin1Char('x')));
    writer.write(*message);
    writer.write(IqSession("2"));
    QCOMPARE(device.writes.size(), 3);
    QVERIFY(device.writes.at(1).startsWith("<message><body>xxx"));
    QCOMPARE(device.writes.at(1).size(), 100000 + 32);
    QCOMPARE(device.writes.at(2).left(8), QByteArray("<iq id=\""));
}

// Close writes the end tag and leaves the writer closed. A second close adds nothing, so the
// writes stay at header, presence and end tag.
void TestXmppWriter::closeWritesTheEndTagOnce()
{
    RecordingDevice device;
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    writer.open(&device);
    writer.write(PresenceStanza());
    writer.close();
    QVERIFY(!writer.isOpen());
    QCOMPARE(device.writes.last(), QByteArray("</stream:stream>"));
    writer.close();
    QCOMPARE(device.writes.size(), 3);
}

// Writing before open or after close throws runtime_error and writes nothing, so only the header
// and the end tag are recorded.
void TestXmppWriter::writingWhileClosedThrows()
{
    RecordingDevice device;
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    try {
        writer.write(PresenceStanza());
        QFAIL("no exception before open");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("writing requires an open stream"));
    }
    writer.open(&device);
    writer.close();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, writer.write(PresenceStanza()));
    QCOMPARE(device.writes.size(), 2);
}

void TestXmppWriter::keepAliveAfterSilence()
{
    RecordingDevice device;
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    writer.setKeepAliveInterval(std::chrono::milliseconds(150));
    writer.open(&device);
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(device.writes.size(), 2, 5000);
    // 140 rather than 150 leaves room for timer slack.
    QVERIFY(clock.elapsed() >= 140);
    QCOMPARE(device.writes.at(1), QByteArray(" "));
    // It repeats while nothing else goes out, and stops with the stream.
    QTRY_COMPARE_WITH_TIMEOUT(device.writes.size(), 3, 5000);
    QCOMPARE(device.writes.at(2), QByteArray(" "));
    // After close, no further spaces appear within 400 ms, and the end tag stays the last write.
    writer.close();
    const qsizetype afterClose = device.writes.size();
    QTest::qWait(400);
    QCOMPARE(device.writes.size(), afterClose);
    QCOMPARE(device.writes.last(), QByteArray("</stream:stream>"));
}

// Stanzas every 150 ms against a 300 ms interval: each write restarts the timer, so no space goes
// out while stanzas keep coming.
void TestXmppWriter::keepAliveRestartsWithEveryElement()
{
    RecordingDevice device;
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    writer.setKeepAliveInterval(std::chrono::milliseconds(300));
    writer.open(&device);
    QElapsedTimer sinceStanza;
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(150);
        writer.write(PresenceStanza());
        sinceStanza.start();
    }
    // Half the interval after the last stanza: no space yet.
    QTest::qWait(150);
    QVERIFY(!device.writes.contains(QByteArray(" ")));
    QTRY_VERIFY_WITH_TIMEOUT(device.writes.contains(QByteArray(" ")), 5000);
    // The one space arrives about a full interval after the last stanza; 290 allows 10 ms of timer
    // slack.
    QVERIFY(sinceStanza.elapsed() >= 290);
    QCOMPARE(device.writes.count(QByteArray(" ")), 1);
}

void TestXmppWriter::charactersXmlCannotCarry()
{
    // Controls, a lone surrogate and U+FFFF are dropped, a carriage return survives the
    // reader, a pair of surrogates stays: the element stays well formed and reads back.
    MessageStanza message;
    message.id = QStringLiteral("i\u0002d");
    message.bodies.insert("UND",
        QStringLiteral("a\u0001b\r\nc") + QChar(0xD800) + QStringLiteral("d") + QChar(0xFFFF)
            + QStringLiteral("\U0001F004\u000b"));
    RecordingDevice device;
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    writer.open(&device);
    writer.write(message);
    QCOMPARE(device.writes.last(), QByteArray("<message id=\"id\"><body>ab&#13;\ncd\xf0\x9f\x80\x84</body></message>"));
    StreamParser parser;
    parser.addData(device.all());
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    // The cast relies on a message tag parsing into a MessageStanza.
    const auto* read = static_cast<const MessageStanza*>(parser.element());
    QCOMPARE(read->id, QStringLiteral("id"));
    QCOMPARE(read->bodies.value("UND"), QStringLiteral("ab\r\ncd\U0001F004"));
}

void TestXmppWriter::writtenStanzasReadBack_data()
{
    // Reuses every row of elements, so each written form is also checked on reading.
    elements_data();
}

// Each element is written, parsed back, and compared through describe. Before the comparison, the
// fields that do not survive the wire are adjusted in the original.
void TestXmppWriter::writtenStanzasReadBack()
{
    QFETCH(ElementPtr, element);
    QFETCH(QByteArray, expected);
    // What the parser reads (stanzas and negotiation elements alike): the server's own
    // elements are not written by the client.
    if (expected.isEmpty() || element->type() == TypeStreamError || element->type() == TypeIqInstantRoom)
        return;
    RecordingDevice device;
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    writer.open(&device);
    writer.write(*element);
    StreamParser parser;
    parser.addData(device.all());
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    QString original = xmpptest::describe(*element);
    // The default language of a message is not on the wire.
    if (auto* m = dynamic_cast<MessageStanza*>(element.get())) {
        if (m->bodies.size() > 1) {
            m->bodies.insert(m->lang.isEmpty() ? m->defaultLanguage : m->lang, m->bodies.take("UND"));
            if (m->subjects.size() > 1)
                m->subjects.insert(m->defaultLanguage, m->subjects.take("UND"));
        }
        // Both the original and the parsed message then carry "UND" here, so the comparison
        // ignores this field.
        m->defaultLanguage = "UND";
        original = xmpptest::describe(*m);
    }
    if (auto* p = dynamic_cast<PresenceStanza*>(element.get())) {
        // The empty "de" status was never written, so the parsed presence lacks it.
        p->statuses.remove("de");
        // Room presence does not write show or priority, so the parsed values are the defaults:
        // ShowNone and 0.
        if (p->type() == TypeMucPresence) {
            p->show = ShowNone;
            p->priority = 0;
        }
        original = xmpptest::describe(*p);
    }
    QCOMPARE(xmpptest::describe(*parser.element()), original);
}

MJ_TEST_MAIN_CORE(TestXmppWriter)

#include "tst_xmpp_writer.moc"
