// The incremental stream parser: its results, the header checks, chunking equivalence down
// to single bytes and split UTF-8 characters, reset, and hostile input refused with the
// right stream error before more of it is taken in.

#include "support/TestEnv.h"
#include "xmpp/Exceptions.h"
#include "xmpp/IqVCard.h"
#include "xmpp/StreamParser.h"
#include "xmpp/XmppTestUtil.h"

#include <QRandomGenerator>
#include <QTest>

using xmpp::StreamParser;
using xmpptest::Outcome;
using xmpptest::parseChunks;
using xmpptest::serverHeader;

namespace {

// Stream features offering STARTTLS as required and the PLAIN mechanism. The representative stream
// puts them right after the header, and headerAndFeaturesInOneChunk sends them in the same chunk
// as the header.
const QByteArray features = "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>"
                            "<mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism>"
                            "</mechanisms></stream:features>";

// A stream with what a busy session carries: multi-byte characters of two, three and four
// bytes in text and attributes, character and entity references, CDATA, keep-alive
// spaces, nested payloads, a room presence and the closing tag.
QByteArray representativeStream()
{
    // The six elements come out in this order: the features, the room message, the room presence,
    // the disco items result, the bind result and the joining presence. chunkingChangesNothing
    // reads them by index 1, 2 and 5. The spaces, CR, LF and tab between them must be dropped
    // without a sound, never reported as text at stream level.
    return serverHeader() + features + " \n "
        + "<message from='lobby@conference.localhost/Ann' to='42@localhost/r' type='groupchat' id='m1'>"
          "<body>Gr\xc3\xbc\xc3\x9f"
          "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x80\x84 &amp; &lt;tiles&gt; &#x263A; &#9731;</body>"
          "<body xml:lang='de'>  <![CDATA[<b>roh</b>]]>  </body><subject>  </subject>"
          "<delay xmlns='urn:xmpp:delay' from='conference.localhost' stamp='2024-03-01T10:20:30.123456Z'/>"
          "<thread>t-\xe2\x82\xac</thread></message>"
        + " "
        + "<presence from='lobby@conference.localhost/B\xc3\xa9"
          "a' to='42@localhost/r'>"
          "<show>away</show><status>brb</status><status xml:lang='fr'>\xc3\xa0 tout</status><priority>-5</priority>"
          "<x xmlns='http://jabber.org/protocol/muc#user'><item affiliation='member' role='participant' "
          "jid='7@localhost/x' nick='B\xc3\xa9"
          "a'><actor jid='1@localhost'/><reason>r</reason></item>"
          "<status code='110'/><status code='210'/></x>"
          "<tables xmlns='http://quillorna.net/protocol/tablepresence'><path>101/Regular/a/5</path>"
          "<path>101/Regular/a/5</path></tables>"
          "<x xmlns='vcard-temp:x:update'><photo>0aFF</photo></x></presence>"
        + "<iq type='result' id='3' from='localhost'><query xmlns='http://jabber.org/protocol/disco#items'>"
          "<item jid='conference.localhost' name='Rooms'/><item jid='lobby@conference.localhost'/></query></iq>"
        + "\r\n\t"
        + "<iq type='result' id='1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>42@localhost/abc</jid>"
          "</bind></iq>"
        + "<presence from='x@localhost'><x xmlns='http://jabber.org/protocol/muc'/></presence>" + "</stream:stream>";
}

// Splits bytes at non-decreasing offsets into cuts.size() + 1 pieces. For example, "abcdef" with
// cuts {2, 4} gives "ab", "cd" and "ef". A cut of 0, or a cut equal to the one before it, gives an
// empty piece, and a cut at bytes.size() leaves an empty last piece, so callers also feed empty
// chunks.
QList<QByteArray> pieces(const QByteArray& bytes, const QList<qsizetype>& cuts)
{
    QList<QByteArray> out;
    qsizetype at = 0;
    for (qsizetype cut : cuts) {
        out << bytes.mid(at, cut - at);
        at = cut;
    }
    out << bytes.mid(at);
    return out;
}

// One chunk per byte, the finest split parseChunks can get. Every multi-byte UTF-8 character,
// reference and markup delimiter then arrives spread over several chunks.
QList<QByteArray> singleBytes(const QByteArray& bytes)
{
    QList<QByteArray> out;
    for (char c : bytes)
        out << QByteArray(1, c);
    return out;
}

// The code and message of what parsing `bytes` after a header throws, in one piece.
std::pair<int, QString> failure(const QByteArray& bytes, bool withHeader = true)
{
    // addData only queues bytes. The reading, and with it any throw, happens inside parse, which
    // the loop below calls again until it reports anything other than a ready element.
    StreamParser parser;
    if (withHeader)
        parser.addData(serverHeader());
    parser.addData(bytes);
    try {
        while (parser.parse() == StreamParser::ElementReady) { }
    } catch (const xmpp::stream_error& e) {
        return { e.code(), e.message() };
    }
    // Reached when parsing stops without a throw, either for want of more data or at the end of
    // the stream. The -1 and the null message mark that no exception came.
    return { -1, QString() };
}

// Builds a stanza exactly depth elements deep, with message and x as the first two levels and <a>
// pairs for the rest. For example, nested(4) gives <message><x ...><a><a></a></a></x></message>.
// depth must be at least 2, because QByteArray::repeated gives an empty array for a count below 1.
QByteArray nested(int depth)
{
    return QByteArray("<message><x xmlns='urn:example:deep'>").repeated(1) + QByteArray("<a>").repeated(depth - 2)
        + QByteArray("</a>").repeated(depth - 2) + "</x></message>";
}

}

// Each slot builds its own StreamParser and feeds it by hand or through parseChunks, so slots
// share no parser state. The slots with a _data companion run once per row.
class TestXmppParser : public QObject {
    Q_OBJECT

private slots:
    void results();
    void headerAndFeaturesInOneChunk();
    void twoStanzasAndHalfAThird();
    void stanzaSplitAtEveryByteCompletesOnItsLastByte();
    void streamHeaderFields();
    void headerFailures_data();
    void headerFailures();
    void chunkingChangesNothing();
    void resetDropsBufferedBytes();
    void failureIsSticky();
    void hostileInput_data();
    void hostileInput();
    void dtdSplitBetweenChunksIsRefused();
    void cdataEndInContentIsRefusedHoweverCut();
    void entitiesAreNeverExpanded();
    void oversizedElementRefusedBeforeItIsBuffered();
    void whitespaceBetweenStanzasStaysLegal();
    void depthLimitIsExact();
    void manyDistinctNamesKeepTheirOwn();
};

void TestXmppParser::results()
{
    // A parser that has been given nothing asks for more instead of failing.
    StreamParser parser;
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    // The header is taken in but never delivered as an element, so parse still asks for more and
    // element() stays null.
    parser.addData(serverHeader());
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    QVERIFY(!parser.element());
    parser.addData("<presence/>");
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    QCOMPARE(parser.element()->type(), int(xmpp::TypePresence));
    // Each parse call delivers at most one element. Once the buffer is drained, the result goes
    // back to NeedMoreData.
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    // A keep-alive space between stanzas yields neither an element nor an error.
    parser.addData(" ");
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    parser.addData("</stream:stream>");
    // After the closing tag the result stays EndOfStream on every further call.
    QCOMPARE(parser.parse(), int(StreamParser::EndOfStream));
    QCOMPARE(parser.parse(), int(StreamParser::EndOfStream));
}

void TestXmppParser::headerAndFeaturesInOneChunk()
{
    StreamParser parser;
    // One parse gets past the header and returns the features, with no separate call needed for
    // the header.
    parser.addData(serverHeader() + features);
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    QCOMPARE(parser.element()->type(), int(xmpp::TypeStreamFeatures));
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
}

void TestXmppParser::twoStanzasAndHalfAThird()
{
    StreamParser parser;
    parser.addData(serverHeader());
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    // Two complete messages and the start of a third arrive together, and the third is cut inside
    // its body tag name.
    parser.addData("<message id='a'><body>1</body></message><message id='b'/><message id='c'><bo");
    // Ready elements come out one per call in document order, while the incomplete third stays
    // buffered.
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    QCOMPARE(static_cast<xmpp::Stanza*>(parser.element())->id, QStringLiteral("a"));
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    QCOMPARE(static_cast<xmpp::Stanza*>(parser.element())->id, QStringLiteral("b"));
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    // The rest of the tag completes the third message. Its body has no xml:lang, so it is stored
    // under the key UND.
    parser.addData("dy>3</body></message>");
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    QCOMPARE(static_cast<xmpp::Stanza*>(parser.element())->id, QStringLiteral("c"));
    QCOMPARE(static_cast<xmpp::MessageStanza*>(parser.element())->bodies.value("UND"), QStringLiteral("3"));
}

void TestXmppParser::stanzaSplitAtEveryByteCompletesOnItsLastByte()
{
    // Holds a two-byte character in an attribute and a three-byte and a four-byte character in
    // text, so some of the cuts fall inside multi-byte sequences.
    const QByteArray stanza = "<message to='a@b' id='x\xc3\xa9'><body>\xe6\x97\xa5\xf0\x9f\x80\x84</body></message>";
    // Cuts run from 1 to size - 1, so both halves are non-empty. The first half alone never
    // completes the element, because at least the final '>' is still missing, and the second half
    // always does.
    for (qsizetype cut = 1; cut < stanza.size(); ++cut) {
        StreamParser parser;
        parser.addData(serverHeader());
        parser.addData(stanza.left(cut));
        QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
        parser.addData(stanza.mid(cut));
        QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
        const auto* m = static_cast<const xmpp::MessageStanza*>(parser.element());
        // A character cut between chunks comes out whole, so a partial sequence is held over and
        // not decoded on its own.
        QCOMPARE(m->id, QStringLiteral("x\u00e9"));
        QCOMPARE(m->bodies.value("UND"), QStringLiteral("\u65e5\U0001F004"));
    }
}

void TestXmppParser::streamHeaderFields()
{
    StreamParser parser;
    // The language passed to serverHeader is exposed by streamLanguage once the header is parsed,
    // before any element arrives.
    parser.addData(serverHeader("de"));
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    QCOMPARE(parser.streamLanguage(), QStringLiteral("de"));
    QCOMPARE(parser.streamFrom(), XMPPJid(QStringLiteral("localhost")));
    // reset clears the header fields as well as the buffer: the language goes back to empty and
    // the sender to a null JID.
    parser.reset();
    QCOMPARE(parser.streamLanguage(), QString());
    QVERIFY(parser.streamFrom().isNull());
}

void TestXmppParser::headerFailures_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    // The two namespace declarations a valid header needs. The rows below leave out or change one
    // piece at a time.
    const QByteArray ns = "xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'";
    // Without a version attribute, the message ends after the colon with an empty value.
    QTest::addRow("no version") << "<stream:stream " + ns + ">" << 22 << "unsupported version: ";
    QTest::addRow("version 1.1") << "<stream:stream " + ns + " version='1.1'>" << 22 << "unsupported version: 1.1";
    // A stream element in the client namespace and a stream-namespace element with another local
    // name are both refused by name. The message shows the qualified name as written.
    QTest::addRow("stream in jabber:client")
        << QByteArray("<stream xmlns='jabber:client' version='1.0'>") << 0 << "invalid stream start tag: stream";
    QTest::addRow("other name in the stream namespace")
        << "<stream:features " + ns + " version='1.0'>" << 0 << "invalid stream start tag: stream:features";
    // These syntax faults are worded by Qt's reader, so only code 23 is fixed here. headerFailures
    // then checks just that some message is present.
    QTest::addRow("unquoted attribute") << "<stream:stream " + ns + " version=1.0>" << 23 << "";
    QTest::addRow("undeclared prefix") << QByteArray("<stream:stream version='1.0'>") << 23 << "";
    // A 1024-character sender domain is over the JID limit. The message quotes the whole JID in
    // angle brackets.
    const QByteArray longFrom = QByteArray(1024, 'd');
    QTest::addRow("from too long") << "<stream:stream " + ns + " version='1.0' from='" + longFrom + "'>" << 0
                                   << "invalid JID <" + QString::fromLatin1(longFrom) + ">: domainId too long";
}

void TestXmppParser::headerFailures()
{
    QFETCH(QByteArray, header);
    QFETCH(int, code);
    QFETCH(QString, message);
    StreamParser parser;
    parser.addData(header);
    try {
        // The header alone must make the first parse call throw; getting any result back fails the
        // row.
        parser.parse();
        QFAIL("no exception");
    } catch (const xmpp::stream_parse_error& e) {
        QCOMPARE(e.code(), code);
        // Qt's reader words the faults of well-formedness.
        if (code != 23)
            QCOMPARE(e.message(), message);
        else
            QVERIFY(!e.message().isEmpty());
    }
}

void TestXmppParser::chunkingChangesNothing()
{
    const QByteArray stream = representativeStream();
    // The whole stream read as one chunk is the reference. Every split below must match it, both
    // in the six elements and in the final result.
    const Outcome whole = parseChunks(QList<QByteArray> { stream });
    QCOMPARE(whole.last, QStringLiteral("end"));
    QCOMPARE(whole.elements.size(), 6);
    // A few fields of the whole read, so that the comparisons below compare something right.
    QVERIFY2(whole.elements.at(1).contains(QString::fromUtf8("{UND=Gr\xc3\xbc\xc3\x9f"
                                                             "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x80\x84 & <tiles> "
                                                             "\xe2\x98\xba \xe2\x98\x83,de=  <b>roh</b>  }")),
        qPrintable(whole.elements.at(1)));
    // The delay stamp with six fraction digits comes out cut to milliseconds: .123456 becomes
    // .123.
    QVERIFY2(
        whole.elements.at(1).contains(QStringLiteral("2024-03-01T10:20:30.123Z")), qPrintable(whole.elements.at(1)));
    // In the room presence the two status codes appear joined, the table path sent twice appears
    // once, and the photo hash given as 0aFF comes out in lowercase hex.
    QVERIFY2(whole.elements.at(2).contains(QStringLiteral("|110,210|101/Regular/a/5|0aff")),
        qPrintable(whole.elements.at(2)));
    // The last presence starts with type 22, so a MUC x element makes a room presence here too.
    QVERIFY(whole.elements.at(5).startsWith(QStringLiteral("22|")));

    // Every single cut, including 0 and stream.size(), which give an empty first or last chunk.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        const Outcome split = parseChunks(pieces(stream, { cut }));
        if (!(split == whole))
            QFAIL(qPrintable(QStringLiteral("split at %1: %2").arg(cut).arg(split.elements.join("\n") + split.last)));
    }
    // Single bytes split every multi-byte character, reference and CDATA marker of the stream.
    QCOMPARE(parseChunks(singleBytes(stream)), whole);

    // A fixed seed keeps the 200 random splits the same on every run, so a failing split can be
    // reproduced.
    QRandomGenerator random(21);
    // Each round cuts at steps of 1 to 39 bytes, since bounded excludes its upper end, and starts
    // at least one byte in.
    for (int round = 0; round < 200; ++round) {
        QList<qsizetype> cuts;
        for (qsizetype at = random.bounded(1, 40); at < stream.size(); at += random.bounded(1, 40))
            cuts << at;
        QCOMPARE(parseChunks(pieces(stream, cuts)), whole);
    }
}

void TestXmppParser::resetDropsBufferedBytes()
{
    StreamParser parser;
    // The second message is in the buffer but not yet read when reset runs.
    parser.addData(serverHeader() + "<message id='old'/><message id='stale'/>");
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    // reset drops both the current element and the undelivered 'stale' message, so the next
    // element is the one after the new header.
    parser.reset();
    QVERIFY(!parser.element());
    parser.addData(serverHeader() + "<presence id='new'/>");
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    QCOMPARE(static_cast<xmpp::Stanza*>(parser.element())->id, QStringLiteral("new"));
    // Nothing of the old buffer survives: after 'new', the parser asks for more.
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));

    // After a reset the next start tag must be a stream header again.
    parser.reset();
    // Without a fresh header, the first start tag is taken as a bad stream start and refused.
    parser.addData("<presence/>");
    QVERIFY_THROWS_EXCEPTION(xmpp::stream_parse_error, parser.parse());
}

void TestXmppParser::failureIsSticky()
{
    StreamParser parser;
    // The mismatched end tag makes the parser fail.
    parser.addData(serverHeader() + "<message></presence>");
    QVERIFY_THROWS_EXCEPTION(xmpp::stream_parse_error, parser.parse());
    // Valid data added after the failure is never read: parse throws again and does not resume.
    parser.addData("<message/>");
    QVERIFY_THROWS_EXCEPTION(xmpp::stream_parse_error, parser.parse());
    // Only reset clears the failure. With a new header, the same parser object reads normally
    // again.
    parser.reset();
    parser.addData(serverHeader() + "<message/>");
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
}

void TestXmppParser::hostileInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("afterHeader");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("messagePart");

    // Two entity definitions, the second using the first ten times, placed before the header. The
    // row expects code 16 and a message mentioning the DTD. mid(21) drops the first 21 bytes of
    // the server header, the same length as the declaration this row writes itself.
    const QByteArray laughs = "<?xml version='1.0'?><!DOCTYPE lolz [<!ENTITY lol 'lol'>"
                              "<!ENTITY lol2 '&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;'>]>"
        + serverHeader().mid(21) + "<message><body>&lol2;</body></message>";
    QTest::addRow("DTD before the header") << laughs << false << 16 << "DTD";
    // Declarations after the header are refused with the same code as those before it.
    QTest::addRow("entity declaration inside the stream")
        << QByteArray("<!ENTITY x 'y'><message/>") << true << 16 << "DTD";
    QTest::addRow("DTD inside the stream") << QByteArray("<!DOCTYPE x><message/>") << true << 16 << "DTD";
    // Without a DTD, any entity beyond the predefined ones is a well-formedness fault from the
    // reader, in text and in attribute values alike.
    QTest::addRow("undeclared entity in text")
        << QByteArray("<message><body>&foo;</body></message>") << true << 23 << "";
    QTest::addRow("undeclared entity in an attribute") << QByteArray("<message id='&foo;'/>") << true << 23 << "";
    // A byte that starts no sequence, an overlong form, an encoded surrogate and a sequence cut
    // short by the next ASCII byte all end in the reader's encoding fault.
    QTest::addRow("byte that starts no UTF-8 sequence")
        << QByteArray("<message><body>a\xff</body></message>") << true << 23 << "incorrectly encoded";
    QTest::addRow("overlong UTF-8") << QByteArray("<message><body>\xc0\xaf</body></message>") << true << 23
                                    << "incorrectly encoded";
    QTest::addRow("UTF-8 surrogate") << QByteArray("<message id='\xed\xa0\x80'/>") << true << 23
                                     << "incorrectly encoded";
    QTest::addRow("cut UTF-8 sequence") << QByteArray("<message><body>\xe6\x97</body></message>") << true << 23
                                        << "incorrectly encoded";
    // A declaration naming another encoding is refused with code 20, and the message names that
    // encoding.
    QTest::addRow("other encoding declared")
        << "<?xml version='1.0' encoding='ISO-8859-1'?>" + serverHeader().mid(21) << false << 20 << "ISO-8859-1";
    QTest::addRow("mismatched end tag") << QByteArray("<message></presence>") << true << 23 << "";
    // Non-whitespace text between stanzas is refused. When a complete stanza precedes it, that
    // stanza may be delivered before the fault.
    QTest::addRow("text at stream level") << QByteArray("hello<message/>") << true << 15 << "text at stream level";
    QTest::addRow("text after a stanza") << QByteArray("<message/> x <message/>") << true << 15
                                         << "text at stream level";
    // One level past maxDepth. depthLimitIsExact checks that maxDepth itself still passes.
    QTest::addRow("nesting too deep") << nested(StreamParser::maxDepth + 1) << true << 15 << "nested";
    // 100000 bytes over the cap in text, in a single attribute value, or spread over 200000
    // children of 8 bytes each. The last row expects the cap to apply to the whole element and not
    // to each text node.
    QTest::addRow("element over the cap")
        << "<message><body>" + QByteArray(StreamParser::maxElementBytes + 100000, 'a') + "</body></message>" << true
        << 15 << "too large";
    QTest::addRow("attribute over the cap") << "<message id='" + QByteArray(StreamParser::maxElementBytes + 100000, 'a')
            + "'/>" << true << 15 << "too large";
    QTest::addRow("many children over the cap")
        << "<message>" + QByteArray("<b>x</b>").repeated(200000) + "</message>" << true << 15 << "too large";
}

void TestXmppParser::hostileInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, afterHeader);
    QFETCH(int, code);
    QFETCH(QString, messagePart);
    StreamParser parser;
    if (afterHeader)
        parser.addData(serverHeader());
    parser.addData(bytes);
    // Counts the elements delivered before the fault.
    int elements = 0;
    try {
        // Every row must end in a stream error. Running out of data without one fails the row.
        while (parser.parse() == StreamParser::ElementReady)
            ++elements;
        QFAIL("no exception");
    } catch (const xmpp::stream_error& e) {
        QCOMPARE(e.code(), code);
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
    // Nothing of the offending element was delivered.
    QVERIFY(elements <= 1);
    // When nothing was delivered, the current element stays null, so no part of the refused input
    // can be read from the parser.
    if (elements == 0)
        QVERIFY(!parser.element());
}

void TestXmppParser::dtdSplitBetweenChunksIsRefused()
{
    // Cuts from 1 to 39 fall inside the 21-byte declaration and into the DOCTYPE that starts at
    // byte 21, so the DTD must be found even when its start is split.
    const QByteArray bytes = "<?xml version='1.0'?><!DOCTYPE stream:stream>" + serverHeader().mid(21);
    for (qsizetype cut = 1; cut < 40; ++cut) {
        // Each run must end in error 16, whichever chunk the declaration starts in.
        const Outcome out = parseChunks(pieces(bytes, { cut }));
        QVERIFY2(out.last.startsWith(QStringLiteral("error 16")), qPrintable(out.last));
    }
    // What comes before a declaration is read first, however the bytes are cut: a stanza is
    // delivered, a fault is reported as itself.
    const QByteArray afterStanza = serverHeader() + "<message/><!ENTITY x 'y'>";
    // Here a mismatched end tag comes before the DOCTYPE, so the reader's code 23 must be reported
    // and not the DTD's 16.
    const QByteArray afterFault = serverHeader() + "<message></presence><!DOCTYPE x>";
    for (qsizetype cut = 1; cut < afterStanza.size(); ++cut) {
        const Outcome out = parseChunks(pieces(afterStanza, { cut }));
        // The message before the entity declaration is delivered in every split, and the
        // declaration then fails with 16.
        QCOMPARE(out.elements.size(), 1);
        QVERIFY2(out.last.startsWith(QStringLiteral("error 16")), qPrintable(out.last));
    }
    // A broken UTF-8 sequence likewise, wherever the bytes are cut.
    const QByteArray brokenAfterStanza = serverHeader()
        + "<message/><message><body>\xe6\x97"
          "a</body></message>";
    // The first message is delivered, and the broken sequence, followed here by an ASCII byte,
    // gives the same exact message whether or not it is cut from what follows it.
    for (qsizetype cut = 1; cut < brokenAfterStanza.size(); ++cut) {
        const Outcome out = parseChunks(pieces(brokenAfterStanza, { cut }));
        QCOMPARE(out.elements.size(), 1);
        QCOMPARE(out.last, QStringLiteral("error 23: Encountered incorrectly encoded content."));
    }
    // For afterFault, every cut must report the end-tag fault and not the DOCTYPE behind it.
    for (qsizetype cut = 1; cut < afterFault.size(); ++cut) {
        const Outcome out = parseChunks(pieces(afterFault, { cut }));
        QVERIFY2(out.last.startsWith(QStringLiteral("error 23")), qPrintable(out.last));
    }
}

void TestXmppParser::cdataEndInContentIsRefusedHoweverCut()
{
    // Qt's reader alone lets "]]>" in content through when it is cut after one or two of
    // its brackets; a real CDATA end may be cut anywhere.
    const QByteArray refused = serverHeader() + "<message><body>a]]]>b</body></message>";
    // The CDATA section holds q]] and closes at the first ]]>, so the body is q]]. The trailing
    // message shows that reading goes on past it.
    const QByteArray accepted = serverHeader() + "<message><body><![CDATA[q]]]]></body></message><message/>";
    // Cuts start after the header, so only stanza bytes are split.
    const qsizetype from = serverHeader().size();
    // Every pair of cuts with first <= second gives three pieces, and the middle one is empty when
    // the two cuts are equal. For n stanza bytes that is about n²/2 parses.
    for (qsizetype first = from; first < refused.size(); ++first) {
        for (qsizetype second = first; second < refused.size(); ++second) {
            const Outcome out = parseChunks(pieces(refused, { first, second }));
            // Nothing of the refused message may be delivered before the fault.
            QVERIFY2(out.elements.isEmpty(), qPrintable(QStringLiteral("cut at %1 and %2").arg(first).arg(second)));
            // The fault text is fixed, however the three characters of ]]> are spread over the
            // chunks.
            QCOMPARE(out.last, QStringLiteral("error 23: Sequence ']]>' not allowed in content."));
        }
    }
    for (qsizetype first = from; first < accepted.size(); ++first) {
        // Both messages must come out for every pair of cuts, including cuts inside the CDATA
        // start and end markers.
        for (qsizetype second = first; second < accepted.size(); ++second) {
            const Outcome out = parseChunks(pieces(accepted, { first, second }));
            QVERIFY2(
                out.elements.size() == 2, qPrintable(QStringLiteral("%1 %2: %3").arg(first).arg(second).arg(out.last)));
            QVERIFY2(out.elements.first().contains(QStringLiteral("{UND=q]]}")), qPrintable(out.elements.first()));
        }
    }
    // Brackets at the end of what has arrived are held back, and a whole CDATA end is not.
    StreamParser parser;
    // The data ends right after a complete CDATA end. The body is still open, so parse asks for
    // more, and the rest then completes the message.
    parser.addData(serverHeader() + "<message><body><![CDATA[x]]>");
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    parser.addData("</body></message>");
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
}

void TestXmppParser::entitiesAreNeverExpanded()
{
    // The internal subset comes after many bytes, in a separate read: still refused, and
    // the message after it never arrives.
    StreamParser parser;
    // The declaration on its own is accepted; only the DOCTYPE arriving in a later chunk is
    // refused.
    parser.addData("<?xml version='1.0'?>");
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    parser.addData("<!DOCTYPE s [<!ENTITY a 'AAAA'>]>");
    // The internal subset throws as soon as it is parsed.
    QVERIFY_THROWS_EXCEPTION(xmpp::stream_error, parser.parse());
    parser.addData(serverHeader().mid(21) + "<message><body>&a;</body></message>");
    // The message using the entity arrives after the failure, so it is never read and the entity
    // never expanded.
    QVERIFY_THROWS_EXCEPTION(xmpp::stream_error, parser.parse());
    QVERIFY(!parser.element());
}

void TestXmppParser::oversizedElementRefusedBeforeItIsBuffered()
{
    // Fed like a socket would, 4 KiB at a time: the refusal comes within a slice of the cap,
    // not when the element would end.
    StreamParser parser;
    // The body is already open before the first slice, so every slice adds to the same element.
    parser.addData(serverHeader() + "<message><body>");
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    const QByteArray chunk(4096, 'a');
    qsizetype fed = 0;
    try {
        // Bounding the loop at eight caps makes a missing refusal end in a test failure instead of
        // an endless run.
        for (; fed < 8 * StreamParser::maxElementBytes; fed += chunk.size()) {
            parser.addData(chunk);
            QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
        }
        QFAIL("no exception");
    } catch (const xmpp::stream_error& e) {
        QCOMPARE(e.code(), int(xmpp::StreamResourceConstraint));
    }
    // fed counts the slices taken before the one that threw. These two checks bound the refusal
    // point to within 64 KiB, sixteen slices, on either side of the cap.
    QVERIFY2(fed > StreamParser::maxElementBytes - 64 * 1024, qPrintable(QString::number(fed)));
    QVERIFY2(fed < StreamParser::maxElementBytes + 64 * 1024, qPrintable(QString::number(fed)));
}

void TestXmppParser::whitespaceBetweenStanzasStaysLegal()
{
    // Keep-alive spaces for a long time, and a burst of a quarter of the cap: no element,
    // no error, and the stanza after them still reads.
    StreamParser parser;
    // The header comes first, so all whitespace below counts as lying between stanzas.
    parser.addData(serverHeader());
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    // 500 messages and 500 single spaces alternate. Each message comes out on the first call after
    // it is added, and the second call asks for more.
    for (int i = 0; i < 1000; ++i) {
        parser.addData(i % 2 ? " " : "<message/> ");
        // For odd i only a space is added, which delivers nothing.
        QCOMPARE(parser.parse(), int(i % 2 ? StreamParser::NeedMoreData : StreamParser::ElementReady));
        QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    }
    // A quarter of the cap in whitespace after a message stays under the bound, so the message is
    // delivered and no error follows.
    parser.addData("<message/>" + QByteArray(StreamParser::maxElementBytes / 4, ' ') + "\n");
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    QCOMPARE(parser.parse(), int(StreamParser::NeedMoreData));
    parser.addData("<message id='after'><body>   </body></message>");
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    const auto* m = static_cast<const xmpp::MessageStanza*>(parser.element());
    QCOMPARE(m->id, QStringLiteral("after"));
    // A body of spaces only reads as empty.
    QCOMPARE(m->bodies.value("UND"), QString());
    // The key is present even though its value is empty, so a body of spaces is not the same as no
    // body.
    QVERIFY(m->bodies.contains("UND"));

    // The reader holds a run of whitespace until the next tag, so a run larger than an
    // element is bounded like one.
    parser.addData(QByteArray(StreamParser::maxElementBytes * 2, ' ') + "<message/>");
    // Twice the cap in spaces before a tag goes over the bound and fails with the same
    // resource-constraint code as an oversized element.
    try {
        parser.parse();
        QFAIL("no exception");
    } catch (const xmpp::stream_error& e) {
        QCOMPARE(e.code(), int(xmpp::StreamResourceConstraint));
    }
}

void TestXmppParser::depthLimitIsExact()
{
    StreamParser parser;
    // Exactly maxDepth levels, counting message and x, are accepted.
    parser.addData(serverHeader() + nested(StreamParser::maxDepth));
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    // One more level fails. failure() adds the header itself.
    const std::pair<int, QString> deeper = failure(nested(StreamParser::maxDepth + 1));
    QCOMPARE(deeper.first, int(xmpp::StreamResourceConstraint));
}

// Names and namespaces are shared through a bounded table: past its bound, and for names too
// long for it, each element and attribute must still keep its own.
void TestXmppParser::manyDistinctNamesKeepTheirOwn()
{
    // Each field i carries i in its name, namespace, attribute name and values, so any mix-up
    // between fields shows up as a wrong number.
    constexpr int count = 1500;
    // i = 3 gives 70 L characters followed by 3, and i = 4 gives F4.
    const auto fieldName = [](int i) {
        // Every third name is too long for the table.
        return (i % 3 == 0 ? QString(70, QLatin1Char('L')) : QStringLiteral("F")) + QString::number(i);
    };
    QByteArray fields;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray name = fieldName(i).toLatin1();
        fields += "<" + name + " xmlns='urn:f" + n + "' a" + n + "='v" + n + "' xml:lang='l" + n + "'>t" + n + "</"
            + name + ">";
    }
    // All 1500 fields sit in one vCard result, so every name and namespace is taken in within a
    // single element.
    const QByteArray iq = "<iq type='result' id='v'><vCard xmlns='vcard-temp'>" + fields + "</vCard></iq>";
    StreamParser parser;
    parser.addData(serverHeader());
    // Twice through one parser: the second time the table is full of the first's names.
    for (int round = 0; round < 2; ++round) {
        parser.addData(iq);
        QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
        // dynamic_cast turns a wrong element type into a null pointer, which the next check
        // catches, instead of a bad cast.
        const auto* vCard = dynamic_cast<const xmpp::IqVCard*>(parser.element());
        QVERIFY(vCard);
        QCOMPARE(int(vCard->fields().size()), count);
        for (int i = 0; i < count; ++i) {
            const xmpp::VCardField& field = vCard->fields()[std::size_t(i)];
            const QString n = QString::number(i);
            QCOMPARE(field.name, fieldName(i));
            QCOMPARE(field.namespaceUri, QStringLiteral("urn:f") + n);
            // Attributes keep document order, and xml:lang stays an ordinary attribute under its
            // prefixed name.
            QCOMPARE(field.attributes.size(), 2);
            QCOMPARE(field.attributes[0].first, QStringLiteral("a") + n);
            QCOMPARE(field.attributes[0].second, QStringLiteral("v") + n);
            QCOMPARE(field.attributes[1].first, QStringLiteral("xml:lang"));
            QCOMPARE(field.attributes[1].second, QStringLiteral("l") + n);
            QCOMPARE(field.text, QStringLiteral("t") + n);
        }
    }
}

MJ_TEST_MAIN_CORE(TestXmppParser)

#include "tst_xmpp_parser.moc"
