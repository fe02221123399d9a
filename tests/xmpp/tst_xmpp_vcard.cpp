// vCard avatars: photos read from hostile vCards (formats, limits, the first usable one),
// the hash of the bytes read, and the upload payload that keeps every other field and
// encodes the photo once.

#include "support/TestEnv.h"
#include "xmpp/IqVCard.h"
#include "xmpp/Sha1.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XmppTestUtil.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

using namespace xmpp;

namespace {

// Encodes an image into bytes held in memory, in the named Qt image format, so rows carry real
// file bytes and not QImage objects.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Neighbouring pixels always differ in colour, so a wrong or partial decode changes pixels and a
// comparison with the source image catches it. For example, (0,0) has x+y = 0 and is blue, while
// (1,0) has x+y = 1 and is red.
QImage checker(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(200, 30, 30) : qRgb(20, 20, 220));
    return image;
}

// A one-bit image of a single colour keeps the encoded PNG small even when one side is very large.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.fill(0);
    return image;
}

// The smallest GIF: one transparent pixel (Qt writes no GIF of its own).
const QByteArray gif1x1
    = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c000000000100010000"
                          "02024401003b");

// A null type or null data leaves out TYPE or BINVAL entirely, while an empty but non-null array
// still writes an empty element. Callers pass raw bytes; the base64 encoding happens here.
QByteArray photo(const QByteArray& type, const QByteArray& data)
{
    QByteArray xml = "<PHOTO>";
    if (!type.isNull())
        xml += "<TYPE>" + type + "</TYPE>";
    if (!data.isNull())
        xml += "<BINVAL>" + data.toBase64() + "</BINVAL>";
    return xml + "</PHOTO>";
}

// Wraps the given vCard children in a result iq from bob@localhost in the vcard-temp namespace,
// then parses it with the test helper.
std::unique_ptr<IqVCard> readVCard(const QByteArray& content)
{
    return xmpptest::readAs<IqVCard>(
        "<iq type='result' id='7' from='bob@localhost'><vCard xmlns='vcard-temp'>" + content + "</vCard></iq>");
}

// Qt's own SHA-1, used as the expected value for the hashes that the vCard code computes.
QByteArray sha1(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

}

class TestXmppVCard : public QObject {
    Q_OBJECT

private slots:
    void readPhoto_data();
    void readPhoto();
    void photoDataLimits_data();
    void photoDataLimits();
    void uploadKeepsOtherFields();
    void uploadWithoutPhoto();
    void requestPayload();
    void photoDigest_data();
    void photoDigest();
};

// Each row pairs the vCard children with the decoded photo size and the exact bytes whose SHA-1
// the reader must report. The three sizes differ (PNG 2x3, JPEG 8x8, BMP 2x2), so the size shows
// which photo was taken.
void TestXmppVCard::readPhoto_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size"); // invalid: no photo
    QTest::addColumn<QByteArray>("hashedBytes"); // null: null hash

    const QByteArray png = encoded(checker(2, 3), "PNG");
    const QByteArray jpeg = encoded(checker(8, 8), "JPEG");
    const QByteArray bmp = encoded(checker(2, 2), "BMP");
    QTest::addRow("png") << photo("image/png", png) << QSize(2, 3) << png;
    QTest::addRow("jpeg named jpeg") << photo("image/jpeg", jpeg) << QSize(8, 8) << jpeg;
    // The TYPE says PNG but the bytes are JPEG, and the photo still decodes at 8x8, so the
    // declared type does not choose the decoder.
    QTest::addRow("jpeg named png: the bytes decide") << photo("image/png", jpeg) << QSize(8, 8) << jpeg;
    QTest::addRow("gif") << photo("image/gif", gif1x1) << QSize(1, 1) << gif1x1;
    // A newline and a space are inserted at offset 20 of the base64 text. The reader must skip
    // whitespace inside BINVAL, and the hash still covers the decoded PNG bytes.
    QTest::addRow("with line breaks") << "<PHOTO><TYPE>image/png</TYPE><BINVAL>" + png.toBase64().insert(20, "\n ")
            + "</BINVAL></PHOTO>" << QSize(2, 3)
                                      << png;
    // BMP and SVG are well-formed images, yet they are refused; a refused photo also leaves the
    // hash null.
    QTest::addRow("bmp refused") << photo("image/bmp", bmp) << QSize() << QByteArray();
    QTest::addRow("svg refused") << photo("image/svg+xml", "<svg xmlns='http://www.w3.org/2000/svg'/>") << QSize()
                                 << QByteArray();
    // Half a PNG fails to decode, so no photo is stored and no hash is set.
    QTest::addRow("truncated png") << photo("image/png", png.left(png.size() / 2)) << QSize() << QByteArray();
    // A photo needs both TYPE and BINVAL; either one alone yields nothing.
    QTest::addRow("type without binval") << photo("image/png", QByteArray()) << QSize() << QByteArray();
    QTest::addRow("binval without type") << photo(QByteArray(), png) << QSize() << QByteArray();
    // With several PHOTO elements, the first one that decodes wins. An undecodable one is skipped
    // rather than ending the search, and later ones are ignored once a photo is taken.
    QTest::addRow("first undecodable, second taken")
        << photo("image/png", "not a picture") + photo("image/jpeg", jpeg) << QSize(8, 8) << jpeg;
    QTest::addRow("first taken, second ignored")
        << photo("image/png", png) + photo("image/jpeg", jpeg) << QSize(2, 3) << png;
    // One pixel wider than maxPhotoSide is refused, whatever the byte count.
    QTest::addRow("too wide") << photo("image/png", encoded(blank(XMPPVCard::maxPhotoSide + 1, 4), "PNG")) << QSize()
                              << QByteArray();
    // Appending maxPhotoBytes zero bytes to a valid PNG pushes the total over the limit by
    // png.size() bytes, and the photo is refused even though the PNG at the front would decode.
    QTest::addRow("too many bytes") << photo("image/png", png + QByteArray(XMPPVCard::maxPhotoBytes, '\0')) << QSize()
                                    << QByteArray();
    QTest::addRow("no photo at all") << QByteArray("<FN>Bob</FN><N/>") << QSize() << QByteArray();
    // A PHOTO outside vcard-temp is not treated as the vCard photo.
    QTest::addRow("photo in another namespace")
        << "<PHOTO xmlns='urn:other'><TYPE>image/png</TYPE><BINVAL>" + png.toBase64() + "</BINVAL></PHOTO>" << QSize()
        << QByteArray();
}

// The iq and the vCard it holds must agree on the photo and the hash. The hash is taken over the
// decoded BINVAL bytes, not the base64 text or a re-encoded image, and photoData returns exactly
// those bytes.
void TestXmppVCard::readPhoto()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    QFETCH(QByteArray, hashedBytes);
    const auto iq = readVCard(content);
    QVERIFY(iq);
    QCOMPARE(iq->type(), int(TypeIqVCard));
    QCOMPARE(iq->from.toString(), QStringLiteral("bob@localhost"));
    QVERIFY(iq->vCard());
    QCOMPARE(iq->photo().isNull(), !size.isValid());
    QCOMPARE(iq->vCard()->photo().isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(iq->vCard()->photo().size(), size);
    if (hashedBytes.isNull()) {
        QVERIFY(iq->vCard()->photoHash().isNull());
        QVERIFY(iq->photoHash().isNull());
    } else {
        QCOMPARE(iq->vCard()->photoHash(), sha1(hashedBytes));
        QCOMPARE(iq->photoHash(), sha1(hashedBytes));
        QCOMPARE(iq->photoData(), hashedBytes);
    }
}

void TestXmppVCard::photoDataLimits_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("decoded");
    const QByteArray png = encoded(checker(4, 4), "PNG");
    QTest::addRow("png, no format named") << png << QByteArray() << true;
    QTest::addRow("png named png") << png << QByteArray("PNG") << true;
    QTest::addRow("png named jpeg") << png << QByteArray("jpeg") << false;
    // A side of exactly maxPhotoSide is accepted and one more is refused, so the limit is
    // inclusive.
    QTest::addRow("largest side") << encoded(blank(XMPPVCard::maxPhotoSide, 1), "PNG") << QByteArray() << true;
    QTest::addRow("too tall") << encoded(blank(1, XMPPVCard::maxPhotoSide + 1), "PNG") << QByteArray() << false;
    QTest::addRow("empty") << QByteArray() << QByteArray() << false;
}

// A photo is set first, so the null check after a failed setPhotoData shows that a refusal clears
// the earlier photo instead of keeping it.
void TestXmppVCard::photoDataLimits()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, format);
    QFETCH(bool, decoded);
    XMPPVCard vCard;
    vCard.setPhoto(checker(1, 1));
    // An empty format becomes nullptr and lets the bytes pick the decoder. A named format must
    // match the bytes, so PNG named "jpeg" fails.
    QCOMPARE(vCard.setPhotoData(data, format.isEmpty() ? nullptr : format.constData()), decoded);
    QCOMPARE(vCard.photo().isNull(), !decoded);
}

void TestXmppVCard::uploadKeepsOtherFields()
{
    // The stored vCard, as another client left it.
    const QByteArray oldPng = encoded(checker(3, 3), "PNG");
    // The stored vCard holds an escaped ampersand, nested N children, an xml:lang attribute, a
    // PHOTO and an element in a foreign namespace.
    const auto stored = readVCard("<FN>Alice &amp; Co</FN><N><FAMILY>Liddell</FAMILY><GIVEN>Alice</GIVEN></N>"
                                  "<NICKNAME xml:lang='en'>ally</NICKNAME>"
        + photo("image/png", oldPng) + "<X-OTHER xmlns='urn:other'>kept</X-OTHER>");
    QVERIFY(stored);
    // Four fields are kept: the PHOTO is not among them, so it cannot be sent twice.
    QCOMPARE(stored->fields().size(), size_t(4));

    const QImage picture = checker(2, 2);
    auto vCard = std::make_unique<XMPPVCard>();
    vCard->setPhoto(picture);
    // The upload combines the new vCard with the stored fields. The kept fields are written in
    // their stored order, still escaped, and the single new PHOTO follows them.
    IqVCard upload(QStringLiteral("9"), std::move(vCard), stored->fields());
    const QByteArray xml = xmpptest::writtenIq(upload);
    QVERIFY2(xml.startsWith("<iq id=\"9\" type=\"set\"><vCard xmlns=\"vcard-temp\"><FN>Alice &amp; Co</FN>"
                            "<N><FAMILY>Liddell</FAMILY><GIVEN>Alice</GIVEN></N>"
                            "<NICKNAME xml:lang=\"en\">ally</NICKNAME><X-OTHER xmlns=\"urn:other\">kept</X-OTHER>"
                            "<PHOTO><TYPE>image/png</TYPE><BINVAL>"),
        xml.constData());
    QVERIFY(xml.endsWith("</BINVAL></PHOTO></vCard></iq>"));
    QCOMPARE(xml.count("<PHOTO>"), 1);
    QVERIFY(!xml.contains("Unknown"));

    // The bytes sent are those hashed, and they are the picture.
    const qsizetype from = xml.indexOf("<BINVAL>") + 8;
    const QByteArray sent = QByteArray::fromBase64(xml.mid(from, xml.indexOf("</BINVAL>") - from));
    QCOMPARE(upload.photoHash(), sha1(sent));
    QCOMPARE(upload.photoData(), sent);
    // PNG is lossless, so after conversion to the checker's RGB32 format the decoded picture must
    // equal the source pixel for pixel.
    QCOMPARE(QImage::fromData(sent, "PNG").convertToFormat(QImage::Format_RGB32), picture);
    QVERIFY(sha1(sent) != sha1(oldPng));
    // Writing again sends the same bytes: nothing is encoded a second time.
    const QByteArray again = xmpptest::writtenIq(upload);
    QCOMPARE(again, xml);

    // Read back, the upload carries the new photo and the same fields.
    const auto back = xmpptest::readAs<IqVCard>(xml);
    QVERIFY(back);
    QCOMPARE(back->photoHash(), upload.photoHash());
    QCOMPARE(back->fields().size(), size_t(4));
    // A copy of the parsed vCard with the parsed fields must reproduce everything before PHOTO;
    // only that prefix is compared.
    QCOMPARE(
        xmpptest::writtenIq(IqVCard(QStringLiteral("9"), std::make_unique<XMPPVCard>(*back->vCard()), back->fields()))
            .left(xml.indexOf("<PHOTO>")),
        xml.left(xml.indexOf("<PHOTO>")));
}

// With no photo and no fields, the vCard element is self-closing and the hash stays null.
void TestXmppVCard::uploadWithoutPhoto()
{
    IqVCard upload(QStringLiteral("3"), std::make_unique<XMPPVCard>());
    QCOMPARE(xmpptest::writtenIq(upload), QByteArray("<iq id=\"3\" type=\"set\"><vCard xmlns=\"vcard-temp\"/></iq>"));
    QVERIFY(upload.photoHash().isNull());
}

// A get request writes a to attribute only for a non-empty JID, and carries no vCard, photo or
// hash.
void TestXmppVCard::requestPayload()
{
    QCOMPARE(xmpptest::writtenIq(IqVCard(QStringLiteral("4"), XMPPJid::fromString(QStringLiteral("12@localhost")))),
        QByteArray("<iq to=\"12@localhost\" id=\"4\" type=\"get\"><vCard xmlns=\"vcard-temp\"/></iq>"));
    QCOMPARE(xmpptest::writtenIq(IqVCard(QStringLiteral("5"), XMPPJid())),
        QByteArray("<iq id=\"5\" type=\"get\"><vCard xmlns=\"vcard-temp\"/></iq>"));
    IqVCard request(QStringLiteral("6"), XMPPJid());
    QVERIFY(request.vCard() == nullptr);
    QVERIFY(request.photo().isNull());
    QVERIFY(request.photoHash().isNull());
}

void TestXmppVCard::photoDigest_data()
{
    // Lengths around the 64-byte blocks and the 56 bytes after which the length needs a
    // block of its own.
    QTest::addColumn<int>("length");
    for (int length : { 0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 12345 })
        QTest::addRow("%d bytes", length) << length;
}

void TestXmppVCard::photoDigest()
{
    QFETCH(int, length);
    // The fill is deterministic and varies with position: i = 1 gives (131 + 7) ^ 0 = 138. The i
    // >> 8 term changes the pattern past 256 bytes.
    QByteArray data(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        data[i] = char((i * 131 + 7) ^ (i >> 8));
    // The project's own SHA-1 must match Qt's at every length near the block edges.
    QCOMPARE(xmpp::sha1(data).toHex(), QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    // A known digest, so that both cannot be wrong the same way.
    QCOMPARE(xmpp::sha1("abc").toHex(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

MJ_TEST_MAIN(TestXmppVCard)
#include "tst_xmpp_vcard.moc"
