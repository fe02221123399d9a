// The vCard and roster extensions and the roster model against a scripted raw peer: what
// goes on the wire, the answers each handler takes, pushes from strangers, hostile photos,
// and the upload that changes only the photo.

#include "ScriptedSession.h"
#include "support/TestEnv.h"

#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPRosterModel.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Renders a solid-colour image of the given size and returns its PNG encoding from memory; these
// exact bytes are what the tests later hash, so an expected photo hash is the SHA-1 of this return
// value.
QByteArray png(int width, int height, QRgb colour)
{
    // The RGB32 format has no alpha channel, so the PNG holds only the fill colour and decodes
    // back to the same pixels.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Wraps the bytes as given in a PHOTO element with a base64 BINVAL, without checking that they are
// an image, so rows can feed bitmap headers, padded data or oversized pictures; the type defaults
// to image/png.
QByteArray photoXml(const QByteArray& data, const QByteArray& type = "image/png")
{
    return "<PHOTO><TYPE>" + type + "</TYPE><BINVAL>" + data.toBase64() + "</BINVAL></PHOTO>";
}

QByteArray sha1(const QByteArray& data)
{
    // Returns the raw digest, not hex, because photoHash() is compared as raw bytes; callers
    // hex-encode it only where it appears in a presence stanza.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

// The id of the last iq the client sent.
QByteArray lastIqId(const ScriptedXmppPeer& peer)
{
    // Returned as bytes so it can be spliced into the scripted answers, which carry a %1
    // placeholder that is replaced with it.
    return peer.lastAttribute("iq", "id").toUtf8();
}

// Something sent after `bytes`, answered once the client has read both: the client's reply
// to the probe shows that everything before it was handled.
bool handled(Session& s, const QByteArray& bytes)
{
    // The probe goes out in the same send as the stanza under test, so the client reads them in
    // that order.
    s.peer.send(bytes + "<presence type='probe' from='localhost'/>");
    // The pattern uses double quotes because that is how the client writes attributes, while
    // scripted peer stanzas use single quotes; a false result, when the reply never comes, is why
    // every caller wraps this in QVERIFY.
    return s.peer.waitFor("<presence><x xmlns=\"vcard-temp:x:update\"");
}

}

// The slots fall into two groups: the roster tests come first, then the vCard download and upload
// tests. Each slot builds its own Session, so no state carries over between test functions or data
// rows.
class TestXmppExtensions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void rosterAskedBeforeInitialPresence();
    void rosterAskedAtOnceWhenUp();
    void rosterAnswers_data();
    void rosterAnswers();
    void pushes_data();
    void pushes();
    void removeFriend();
    void subscriptionGranted();

    void notConnected();
    void download_data();
    void download();
    void downloadLostConnection();
    void upload_data();
    void upload();
    void uploadRefused_data();
    void uploadRefused();
    void answersOnlyFromTheAddressee_data();
    void answersOnlyFromTheAddressee();

private:
    // Created once in initTestCase and passed to every Session, so all sessions share one
    // certificate authority.
    mjtest::TestCa m_ca;
};

void TestXmppExtensions::initTestCase()
{
    // create() reports its problem as a string, and an empty string means success; any other text
    // fails the whole run with that message shown.
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("xmpp-extensions-ca"))), QString());
}

void TestXmppExtensions::rosterAskedBeforeInitialPresence()
{
    Session s(m_ca);
    // The model exists before login, so the roster request has to be part of bringing the session
    // up.
    XMPPRosterModel model(&s.client);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    const QByteArray all = s.peer.received();
    const QByteArray request = "type=\"get\"><query xmlns=\"jabber:iq:roster\"/></iq>";
    QVERIFY(all.contains(request));
    // The request must reach the wire before the initial presence, so the first presences that
    // arrive find rows to land on.
    QVERIFY(all.indexOf(request) < all.indexOf(initialPresence));
    // Exactly one request: having a model and logging in must not ask twice.
    QCOMPARE(all.count(request), 1);

    // The answer fills the model in document order.
    const QRegularExpression requestId(
        QStringLiteral("<iq id=\"([^\"]+)\" type=\"get\"><query xmlns=\"jabber:iq:roster\"/>"));
    // The pattern requires id to come before type in the serialised get; capture group 1 is the id
    // that the answer must echo.
    const QByteArray id = requestId.match(QString::fromUtf8(all)).captured(1).toUtf8();
    QVERIFY(!id.isEmpty());
    // The answer lists zed before amy. Row 0 being zed shows that rows keep the order of the
    // answer and are not sorted by name or address.
    s.peer.send("<iq type='result' id='" + id
        + "'><query xmlns='jabber:iq:roster'><item jid='zed@localhost' subscription='both'/>"
          "<item jid='amy@localhost' subscription='none' ask='subscribe' name='Amy'/></query></iq>");
    // QTRY_COMPARE polls the event loop, because the answer is read and applied asynchronously.
    QTRY_COMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("zed@localhost"));
    // The values 3 for subscription='both' and 4 for 'none' with ask='subscribe' are the mapping
    // these checks pin; changing that mapping breaks both compares.
    QCOMPARE(model.itemAt(model.index(0, 0))->subscribeFlags, 3);
    QCOMPARE(model.itemAt(model.index(1, 0))->subscribeFlags, 4);
    QCOMPARE(model.itemAt(model.index(1, 0))->name, QStringLiteral("Amy"));

    // The contacts' presences that follow reach their rows.
    s.peer.send("<presence from='zed@localhost/home'><show>away</show></presence>");
    // The presence comes from the full address zed@localhost/home but must reach the bare-address
    // row; bestPresence() stays null until it does, so the check polls.
    QTRY_VERIFY(model.itemForJid(QStringLiteral("zed@localhost"))->bestPresence() != nullptr);
    // show=away must come out as the Away availability.
    QCOMPARE(model.itemForJid(QStringLiteral("zed@localhost"))->availability(), XMPPPresence::Away);
}

void TestXmppExtensions::rosterAskedAtOnceWhenUp()
{
    Session s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // Without a model, login alone sends no roster query at all.
    QVERIFY(!s.peer.received().contains("jabber:iq:roster"));
    XMPPRosterModel model(&s.client);
    // Creating a model on a session that is already up triggers the request straight away, without
    // a new login.
    QVERIFY(s.peer.waitFor("type=\"get\"><query xmlns=\"jabber:iq:roster\"/></iq>"));
}

void TestXmppExtensions::rosterAnswers_data()
{
    QTest::addColumn<QByteArray>("answer"); // %1 is the request's id
    QTest::addColumn<int>("resets");
    QTest::addColumn<int>("updates");
    QTest::addColumn<QByteArray>("closedWith"); // empty: the session goes on
    // An empty roster still resets once: the client replaces its roster even when the answer has
    // no items.
    QTest::addRow("zero items") << QByteArray("<iq type='result' id='%1'><query xmlns='jabber:iq:roster'/></iq>") << 1
                                << 0 << QByteArray();
    // The first item's local part is 1030 characters, so that item is dropped, while bob in the
    // same answer still produces one update and the reset still happens.
    QTest::addRow("two items, one unusable") << "<iq type='result' id='%1'><query xmlns='jabber:iq:roster'><item jid='"
            + QByteArray(1030, 'x') + "@localhost'/><item jid='bob@localhost'/></query></iq>"
                                             << 1 << 1 << QByteArray();
    // An error answer changes nothing: no reset, no update, and the session stays connected.
    QTest::addRow("error reply") << QByteArray("<iq type='error' id='%1'><error type='cancel'><service-unavailable "
                                               "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>")
                                 << 0 << 0 << QByteArray();
    // A result that carries no query element closes the stream with undefined-condition, unlike an
    // error answer.
    QTest::addRow("no payload") << QByteArray("<iq type='result' id='%1'/>") << 0 << 0
                                << QByteArray("undefined-condition");
}

void TestXmppExtensions::rosterAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, resets);
    QFETCH(int, updates);
    QFETCH(QByteArray, closedWith);
    Session s(m_ca);
    QSignalSpy reset(&s.client, &XMPPClient::rosterReset);
    QSignalSpy update(&s.client, &XMPPClient::rosterUpdate);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // Called directly because this test has no model to trigger the request.
    s.client.requestRoster();
    QVERIFY(s.peer.waitFor("<query xmlns=\"jabber:iq:roster\"/>"));
    if (closedWith.isEmpty()) {
        // handled() fits only the rows where the session survives; the closing row cannot use it,
        // since no probe reply would ever come.
        QVERIFY(handled(s, QByteArray(answer).replace("%1", lastIqId(s.peer))));
        QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
    } else {
        s.peer.send(QByteArray(answer).replace("%1", lastIqId(s.peer)));
        QVERIFY(s.closedWith(closedWith));
        // The whole error text is compared, code included, so any change to its wording or code
        // breaks this row.
        QCOMPARE(s.lastError(), QStringLiteral("stream_error, code: 19, what: Expected roster query"));
    }
    QCOMPARE(reset.size(), resets);
    QCOMPARE(update.size(), updates);
    // In the mixed row the single update must be bob, which shows that the long address was the
    // item dropped.
    if (updates)
        QCOMPARE(update.first().at(0).value<XMPPJid>().toString(), QStringLiteral("bob@localhost"));
}

void TestXmppExtensions::pushes_data()
{
    QTest::addColumn<QByteArray>("from"); // empty: no attribute
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("reply"); // empty: none
    // The acknowledgement must echo the push's id and carry nothing but id and type, written in
    // that order.
    const QByteArray result = "<iq id=\"push-7\" type=\"result\"/>";
    // Pushes are accepted only with no sender or from the own account, bare or full, or the own
    // domain; every other sender is ignored with no reply.
    QTest::addRow("server, no sender") << QByteArray() << QByteArray("set") << true << result;
    QTest::addRow("own bare address") << QByteArray("alice@localhost") << QByteArray("set") << true << result;
    QTest::addRow("own full address") << QByteArray("alice@localhost/r1") << QByteArray("set") << true << result;
    QTest::addRow("own domain") << QByteArray("localhost") << QByteArray("set") << true << result;
    QTest::addRow("stranger") << QByteArray("mallory@localhost/x") << QByteArray("set") << false << QByteArray();
    QTest::addRow("other server") << QByteArray("evil.example") << QByteArray("set") << false << QByteArray();
    QTest::addRow("look-alike domain") << QByteArray("alice@localhost.evil") << QByteArray("set") << false
                                       << QByteArray();
    // A get pushed from the server is refused with bad-request, while the same get from a stranger
    // gets no reply at all.
    QTest::addRow("get from the server") << QByteArray() << QByteArray("get") << false
                                         << QByteArray(
                                                "<iq id=\"push-7\" type=\"error\"><error type=\"modify\"><bad-request "
                                                "xmlns=\"urn:ietf:params:xml:ns:xmpp-stanzas\"/></error></iq>");
    QTest::addRow("get from a stranger") << QByteArray("mallory@localhost") << QByteArray("get") << false
                                         << QByteArray();
    // An unsolicited result matches no pending request, so it is dropped silently.
    QTest::addRow("result nobody waits for") << QByteArray() << QByteArray("result") << false << QByteArray();
}

void TestXmppExtensions::pushes()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, type);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, reply);
    Session s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    XMPPRosterModel model(&s.client);
    // The push arrives while the model's own request is still unanswered; reset staying 0 shows
    // that pushes only update and never reset.
    QVERIFY(s.peer.waitFor("<query xmlns=\"jabber:iq:roster\"/></iq>"));
    QSignalSpy reset(&s.client, &XMPPClient::rosterReset);
    QSignalSpy update(&s.client, &XMPPClient::rosterUpdate);
    // Only rejected pushes that have a from attribute log the warning, and ignoreMessage also
    // fails the test if that warning never appears.
    if (!from.isEmpty() && !accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignoring a roster push from")));
    // With no sender the from attribute is left out entirely rather than sent empty.
    const QByteArray sender = from.isEmpty() ? QByteArray() : " from='" + from + "'";
    QVERIFY(handled(s,
        "<iq type='" + type + "' id='push-7'" + sender
            + "><query xmlns='jabber:iq:roster'><item jid='bob@localhost' subscription='both'/>"
              "<item jid='carol@localhost' subscription='to'/></query></iq>"));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(update.size(), accepted ? 2 : 0);
    // The model picks up pushed items as rows even though its initial request was never answered.
    QCOMPARE(model.rowCount(), accepted ? 2 : 0);
    if (accepted) {
        QCOMPARE(update.at(0).at(0).value<XMPPJid>().toString(), QStringLiteral("bob@localhost"));
        QCOMPARE(update.at(1).at(0).value<XMPPJid>().toString(), QStringLiteral("carol@localhost"));
    }
    const QByteArray sent = s.peer.received();
    if (reply.isEmpty())
        QVERIFY2(!sent.contains("id=\"push-7\""), sent.right(300).constData());
    else
        QCOMPARE(sent.count(reply), 1);
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

void TestXmppExtensions::removeFriend()
{
    Session s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // The true argument asks for removal, which the stanza expresses as subscription="remove" with
    // no name or group.
    s.client.updateRosterItem(XMPPJid::fromString(QStringLiteral("bob@localhost")), true, QString(), QString());
    QVERIFY(s.peer.waitFor("type=\"set\"><query xmlns=\"jabber:iq:roster\"><item jid=\"bob@localhost\" "
                           "subscription=\"remove\"/></query></iq>"));
    // A failed removal only logs a warning; the session stays connected.
    QTest::ignoreMessage(QtWarningMsg, "Update roster item error");
    QVERIFY(handled(s,
        "<iq type='error' id='" + lastIqId(s.peer)
            + "'><error type='modify'><bad-request xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>"));
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

void TestXmppExtensions::subscriptionGranted()
{
    Session s(m_ca);
    XMPPRosterModel model(&s.client);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // The request comes from a full address, but the approval must go to the bare address.
    s.peer.send("<presence from='bob@localhost/x' type='subscribe'/>");
    QVERIFY(s.peer.waitFor("<presence to=\"bob@localhost\" type=\"subscribed\">"));
    // The request is approved and never refused.
    QVERIFY(!s.peer.received().contains("type=\"unsubscribed\""));
}

void TestXmppExtensions::notConnected()
{
    Session s(m_ca);
    XMPPVCard vCard;
    // requestVCard throws before login with exactly "not connected", and the QFAIL catches a call
    // that returns instead.
    try {
        s.client.requestVCard(XMPPJid::fromString(QStringLiteral("bob@localhost")));
        QFAIL("a download left while not connected");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("not connected"));
    }
    // uploadVCard refuses the same way while not connected.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, s.client.uploadVCard(vCard));
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // Nothing from the refused calls is queued and sent later, once login succeeds.
    QVERIFY(!s.peer.received().contains("vcard-temp\"/>"));
    QVERIFY(!s.peer.received().contains("<vCard"));
}

void TestXmppExtensions::download_data()
{
    QTest::addColumn<QByteArray>("answer"); // %1 is the id
    QTest::addColumn<bool>("received"); // false: vCardReceivedError
    QTest::addColumn<QSize>("photoSize"); // invalid: no photo
    // hashOf holds the bytes whose SHA-1 the received vCard must report; an empty value means the
    // hash must be empty too.
    QTest::addColumn<QByteArray>("hashOf");
    const QByteArray good = png(2, 2, qRgb(1, 2, 3));
    const QByteArray head = "<iq type='result' id='%1' from='bob@localhost'><vCard xmlns='vcard-temp'>";
    QTest::addRow("photo") << head + "<FN>Bob</FN>" + photoXml(good) + "</vCard></iq>" << true << QSize(2, 2) << good;
    // An empty result still counts as a received vCard, one without a photo.
    QTest::addRow("empty result: no photo")
        << QByteArray("<iq type='result' id='%1' from='bob@localhost'/>") << true << QSize() << QByteArray();
    QTest::addRow("empty vCard") << head + "</vCard></iq>" << true << QSize() << QByteArray();
    // A bitmap payload is dropped as a photo, but the vCard itself is still delivered.
    QTest::addRow("hostile: bmp") << head + photoXml(QByteArray("BM") + QByteArray(60, '\1'), "image/bmp")
            + "</vCard></iq>" << true
                                  << QSize() << QByteArray();
    // The valid PNG is padded past maxPhotoBytes, so size alone must be enough to reject the photo
    // even though it starts as a valid image.
    QTest::addRow("hostile: huge binval")
        << head + photoXml(good + QByteArray(XMPPVCard::maxPhotoBytes + 10, 'A')) + "</vCard></iq>" << true << QSize()
        << QByteArray();
    // A PNG twice maxPhotoSide wide is refused even though it decodes fine.
    QTest::addRow("hostile: giant picture")
        << head + photoXml(png(XMPPVCard::maxPhotoSide * 2, 2, qRgb(0, 0, 0))) + "</vCard></iq>" << true << QSize()
        << QByteArray();
    // item-not-found means nothing is stored, so it is treated as an empty vCard rather than an
    // error.
    QTest::addRow("none stored: no photo")
        << QByteArray("<iq type='error' id='%1' from='bob@localhost'><error type='cancel'>"
                      "<item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>")
        << true << QSize() << QByteArray();
    // Any other error, forbidden here, produces vCardReceivedError and no vCard.
    QTest::addRow("error reply") << QByteArray("<iq type='error' id='%1' from='bob@localhost'><error type='auth'>"
                                               "<forbidden xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
                                               "</error></iq>")
                                 << false << QSize() << QByteArray();
}

void TestXmppExtensions::download()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, received);
    QFETCH(QSize, photoSize);
    QFETCH(QByteArray, hashOf);
    Session s(m_ca);
    QSignalSpy vCards(&s.client, &XMPPClient::vCardReceived);
    QSignalSpy failures(&s.client, &XMPPClient::vCardReceivedError);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    const XMPPJid bob = XMPPJid::fromString(QStringLiteral("bob@localhost"));
    s.client.requestVCard(bob);
    // The two waits together pin the attribute order of the request: to, then id, then type.
    QVERIFY(s.peer.waitFor("<iq to=\"bob@localhost\" id=\""));
    QVERIFY(s.peer.waitFor("\" type=\"get\"><vCard xmlns=\"vcard-temp\"/></iq>"));
    if (!received)
        QTest::ignoreMessage(QtWarningMsg, "Download vCard error");
    QVERIFY(handled(s, QByteArray(answer).replace("%1", lastIqId(s.peer))));
    QCOMPARE(vCards.size(), received ? 1 : 0);
    QCOMPARE(failures.size(), received ? 0 : 1);
    if (received) {
        QCOMPARE(vCards.first().at(0).value<XMPPJid>(), bob);
        const auto vCard = vCards.first().at(1).value<XMPPVCard>();
        QCOMPARE(vCard.photo().isNull(), !photoSize.isValid());
        if (photoSize.isValid())
            QCOMPARE(vCard.photo().size(), photoSize);
        // The hash is taken over the PNG bytes as received, so a re-encoded image would give a
        // different value; rows without a photo must leave it empty.
        QCOMPARE(vCard.photoHash(), hashOf.isNull() ? QByteArray() : sha1(hashOf));
    } else {
        QCOMPARE(failures.first().at(0).value<XMPPJid>(), bob);
    }
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
    // None of the rows, including those with odd photos, may record a session error.
    QCOMPARE(s.errors.size(), 0);
}

void TestXmppExtensions::downloadLostConnection()
{
    Session s(m_ca);
    QSignalSpy failures(&s.client, &XMPPClient::vCardReceivedError);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.client.requestVCard(XMPPJid::fromString(QStringLiteral("bob@localhost")));
    // A roster request is left pending as well, so the dropped connection fails two requests at
    // once.
    s.client.requestRoster();
    QVERIFY(s.peer.waitFor("jabber:iq:roster"));
    QTest::ignoreMessage(QtWarningMsg, "Download vCard error");
    QTest::ignoreMessage(QtWarningMsg, "Request roster error");
    s.peer.dropClient();
    // Only the vCard failure emits vCardReceivedError, exactly once, naming the address that was
    // asked.
    QTRY_COMPARE(failures.size(), 1);
    QCOMPARE(failures.first().at(0).value<XMPPJid>().toString(), QStringLiteral("bob@localhost"));
}

void TestXmppExtensions::upload_data()
{
    QTest::addColumn<QByteArray>("stored"); // the answer to the fetch of the own vCard; %1 is the id
    QTest::addColumn<QByteArray>("kept"); // what the upload writes before its photo
    QTest::addColumn<QByteArray>("uploadAnswer");
    QTest::addColumn<QString>("warning");
    const QByteArray old = png(3, 3, qRgb(9, 9, 9));
    // The stored vCard has FN, N, PHOTO and NICKNAME; the upload must keep the other fields in
    // order, drop the old photo and place the new PHOTO after them.
    QTest::addRow("fields kept")
        << "<iq type='result' id='%1'><vCard xmlns='vcard-temp'><FN>Alice Liddell</FN><N><GIVEN>Alice</GIVEN></N>"
            + photoXml(old) + "<NICKNAME>ally</NICKNAME></vCard></iq>"
        << QByteArray("<FN>Alice Liddell</FN><N><GIVEN>Alice</GIVEN></N><NICKNAME>ally</NICKNAME>")
        << QByteArray("<iq type='result' id='%1'/>") << QString();
    // When nothing is stored, whether shown by item-not-found or by an empty result, the upload
    // holds only the photo.
    QTest::addRow("none stored, item-not-found")
        << QByteArray("<iq type='error' id='%1'><error type='cancel'><item-not-found "
                      "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>")
        << QByteArray() << QByteArray("<iq type='result' id='%1'/>") << QString();
    QTest::addRow("none stored, empty result") << QByteArray("<iq type='result' id='%1'/>") << QByteArray()
                                               << QByteArray("<iq type='result' id='%1'/>") << QString();
    // An upload answered with a vCard payload logs a warning, yet upload() still expects
    // uploadVCardOk and the hash update for this row.
    QTest::addRow("answered with a vCard")
        << QByteArray("<iq type='result' id='%1'><vCard xmlns='vcard-temp'/></iq>") << QByteArray()
        << QByteArray("<iq type='result' id='%1'><vCard xmlns='vcard-temp'/></iq>")
        << QStringLiteral("Unexpected stanza type 16 in uploadVCardResult");
}

void TestXmppExtensions::upload()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, uploadAnswer);
    QFETCH(QString, warning);
    Session s(m_ca);
    QSignalSpy ok(&s.client, &XMPPClient::uploadVCardOk);
    QSignalSpy failed(&s.client, &XMPPClient::uploadVCardError);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(200, 10, 10));
    // One differing pixel makes the round trip catch a flipped or resized image, which a solid
    // fill would miss.
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    XMPPVCard vCard;
    vCard.setPhoto(picture);
    s.client.uploadVCard(vCard);
    // The upload starts by fetching the own vCard and must not send the set until that fetch is
    // answered.
    QVERIFY(s.peer.waitFor("type=\"get\"><vCard xmlns=\"vcard-temp\"/></iq>"));
    QVERIFY(!s.peer.received().contains("type=\"set\"><vCard"));
    s.peer.send(QByteArray(stored).replace("%1", lastIqId(s.peer)));
    QVERIFY(s.peer.waitFor("</vCard></iq>"));
    const QByteArray sent = s.peer.received();
    // The set is the last iq the client wrote, so searching from the end skips the earlier get.
    const qsizetype setAt = sent.lastIndexOf("<iq id=");
    const QByteArray set = sent.mid(setAt);
    QVERIFY2(set.contains("type=\"set\"><vCard xmlns=\"vcard-temp\">" + kept + "<PHOTO><TYPE>image/png</TYPE><BINVAL>"),
        set.constData());
    // Exactly one PHOTO is allowed, so the stored photo is replaced and not appended to.
    QCOMPARE(set.count("<PHOTO>"), 1);
    QVERIFY(!set.contains("Unknown"));
    // Adding 8 skips the length of the "<BINVAL>" tag itself.
    const qsizetype from = set.indexOf("<BINVAL>") + 8;
    const QByteArray bytes = QByteArray::fromBase64(set.mid(from, set.indexOf("</BINVAL>") - from));
    // The uploaded bytes must decode to the very pixels given, after converting to the same
    // format.
    QCOMPARE(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32), picture);

    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    s.peer.send(QByteArray(uploadAnswer).replace("%1", lastIqId(s.peer)));
    // The presence that follows announces the hash of the bytes sent.
    QVERIFY(s.peer.waitFor(
        "<presence><x xmlns=\"vcard-temp:x:update\"><photo>" + sha1(bytes).toHex() + "</photo></x></presence>"));
    // photoHash() holds the same digest in raw form.
    QCOMPARE(s.client.photoHash(), sha1(bytes));
    QTRY_COMPARE(ok.size(), 1);
    QCOMPARE(failed.size(), 0);
}

void TestXmppExtensions::uploadRefused_data()
{
    QTest::addColumn<QByteArray>("stored"); // %1 is the id
    QTest::addColumn<QByteArray>("uploadAnswer"); // empty: nothing is uploaded
    QTest::addColumn<QString>("warning");
    const QByteArray forbidden = "<iq type='error' id='%1'><error type='auth'><forbidden "
                                 "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>";
    // If the own vCard cannot be read, no set is sent and the upload fails with its own warning.
    QTest::addRow("own vCard unreadable")
        << forbidden << QByteArray() << QStringLiteral("Upload vCard error: the own vCard could not be read");
    // Here the fetch succeeds with nothing stored, and the set itself is refused.
    QTest::addRow("upload refused") << QByteArray("<iq type='result' id='%1'/>") << forbidden
                                    << QStringLiteral("Upload vCard error");
}

void TestXmppExtensions::uploadRefused()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, uploadAnswer);
    QFETCH(QString, warning);
    Session s(m_ca);
    QSignalSpy ok(&s.client, &XMPPClient::uploadVCardOk);
    QSignalSpy failed(&s.client, &XMPPClient::uploadVCardError);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // A preset hash lets the test show that a failed upload leaves photoHash() unchanged.
    s.client.setPhotoHash(QByteArray::fromHex("0102"));
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    XMPPVCard vCard;
    vCard.setPhoto(picture);
    s.client.uploadVCard(vCard);
    QVERIFY(s.peer.waitFor("type=\"get\"><vCard xmlns=\"vcard-temp\"/></iq>"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    if (uploadAnswer.isEmpty()) {
        // handled() is the only way to know the error was processed, since nothing else is sent in
        // this row.
        QVERIFY(handled(s, QByteArray(stored).replace("%1", lastIqId(s.peer))));
        QVERIFY(!s.peer.received().contains("type=\"set\"><vCard"));
    } else {
        s.peer.send(QByteArray(stored).replace("%1", lastIqId(s.peer)));
        QVERIFY(s.peer.waitFor("</vCard></iq>"));
        QVERIFY(handled(s, QByteArray(uploadAnswer).replace("%1", lastIqId(s.peer))));
    }
    // Both paths end in exactly one uploadVCardError and no uploadVCardOk.
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(ok.size(), 0);
    QCOMPARE(s.client.photoHash(), QByteArray::fromHex("0102"));
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

void TestXmppExtensions::answersOnlyFromTheAddressee_data()
{
    QTest::addColumn<bool>("roster"); // false: bob's vCard
    QTest::addColumn<QByteArray>("forged"); // %1 is the request's id; empty: none
    QTest::addColumn<QByteArray>("realFrom"); // empty: no attribute
    const QByteArray rosterResult = "<iq type='result' id='%1' from='mallory@localhost/x'><query "
                                    "xmlns='jabber:iq:roster'><item jid='mallory@localhost'/></query></iq>";
    const QByteArray error = "<error type='cancel'><item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
                             "</error></iq>";
    // Roster answers count only with no sender, the own bare address or the own domain; a
    // stranger, a look-alike domain and another server are all ignored.
    QTest::addRow("roster: forged result") << true << rosterResult << QByteArray();
    QTest::addRow("roster: forged result, look-alike domain")
        << true << QByteArray(rosterResult).replace("mallory@localhost/x", "alice@localhost.evil") << QByteArray();
    QTest::addRow("roster: forged error")
        << true << "<iq type='error' id='%1' from='evil.example'>" + error << QByteArray();
    QTest::addRow("roster: answer from the own bare address") << true << QByteArray() << QByteArray("alice@localhost");
    QTest::addRow("roster: answer from the own domain") << true << QByteArray() << QByteArray("localhost");
    // A vCard answer must come from bob, the address asked, so results from someone else or from
    // the server with no sender are ignored.
    QTest::addRow("vCard: forged result")
        << false
        << "<iq type='result' id='%1' from='mallory@localhost'><vCard xmlns='vcard-temp'>"
            + photoXml(png(5, 5, qRgb(9, 9, 9))) + "</vCard></iq>"
        << QByteArray("bob@localhost");
    QTest::addRow("vCard: forged result from the server")
        << false << QByteArray("<iq type='result' id='%1'/>") << QByteArray("bob@localhost");
    // An error from bob's full address is ignored too, since the request went to the bare address.
    QTest::addRow("vCard: forged error") << false << "<iq type='error' id='%1' from='bob@localhost/x'>" + error
                                         << QByteArray("bob@localhost");
}

void TestXmppExtensions::answersOnlyFromTheAddressee()
{
    QFETCH(bool, roster);
    QFETCH(QByteArray, forged);
    QFETCH(QByteArray, realFrom);
    Session s(m_ca);
    QSignalSpy reset(&s.client, &XMPPClient::rosterReset);
    QSignalSpy update(&s.client, &XMPPClient::rosterUpdate);
    QSignalSpy vCards(&s.client, &XMPPClient::vCardReceived);
    QSignalSpy failures(&s.client, &XMPPClient::vCardReceivedError);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    const XMPPJid bob = XMPPJid::fromString(QStringLiteral("bob@localhost"));
    if (roster) {
        s.client.requestRoster();
        QVERIFY(s.peer.waitFor("<query xmlns=\"jabber:iq:roster\"/>"));
    } else {
        s.client.requestVCard(bob);
        QVERIFY(s.peer.waitFor("<vCard xmlns=\"vcard-temp\"/></iq>"));
    }
    // Forged stanzas reuse this same id, so their rejection can only come from checking the
    // sender, not from an id mismatch.
    const QByteArray id = lastIqId(s.peer);
    QCOMPARE(id.size(), 32);
    if (!forged.isEmpty()) {
        // The pattern is anchored, so the warning must begin with this text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ignoring an answer from ")));
        QVERIFY(handled(s, QByteArray(forged).replace("%1", id)));
        // A forged answer must fire none of the four signals, neither success nor failure.
        QCOMPARE(reset.size() + update.size() + vCards.size() + failures.size(), 0);
    }
    const QByteArray from = realFrom.isEmpty() ? QByteArray() : " from='" + realFrom + "'";
    const QByteArray real = roster ? "<iq type='result' id='" + id + "'" + from
            + "><query xmlns='jabber:iq:roster'><item jid='bob@localhost' subscription='both'/></query></iq>"
                                   : "<iq type='result' id='" + id + "'" + from + "><vCard xmlns='vcard-temp'>"
            + photoXml(png(2, 2, qRgb(1, 2, 3))) + "</vCard></iq>";
    // The real answer, with the same id, is still taken after the forgery, which shows that the
    // ignored stanza did not use up the pending request.
    QVERIFY(handled(s, real));
    if (roster) {
        QCOMPARE(reset.size(), 1);
        QCOMPARE(update.size(), 1);
        QCOMPARE(update.first().at(0).value<XMPPJid>(), bob);
    } else {
        QCOMPARE(failures.size(), 0);
        QCOMPARE(vCards.size(), 1);
        QCOMPARE(vCards.first().at(0).value<XMPPJid>(), bob);
        QCOMPARE(vCards.first().at(1).value<XMPPVCard>().photo().size(), QSize(2, 2));
    }
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
    // Ignoring forged answers must never count as a session error.
    QCOMPARE(s.errors.size(), 0);
}

MJ_TEST_MAIN(TestXmppExtensions)
#include "tst_xmpp_extensions.moc"
