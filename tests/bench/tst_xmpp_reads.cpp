// The socket reads of the XMPP parse benchmark: plain reads cover each document in 4 KiB
// pieces; the peer's reads end where the server's elements end, as QXmlStreamReader finds
// them, and only an element larger than a read is cut inside.

#include "XmppReads.h"
#include "support/TestEnv.h"

#include <QByteArray>
#include <QTest>
#include <QXmlStreamReader>

#include <set>
#include <string_view>

namespace {

const QByteArray header = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                          "xmlns:stream='http://etherx.jabber.org/streams' from='localhost'>";

QByteArray presence(int n)
{
    return "<presence from='p" + QByteArray::number(n) + "@localhost/r'><status>at table " + QByteArray::number(n)
        + "</status><x xmlns='vcard-temp:x:update'><photo>ab12</photo></x><c node='http://x/'/></presence>";
}

QByteArray vcard(int textBytes)
{
    return "<iq type='result' id='v'><vCard xmlns='vcard-temp'><PHOTO><BINVAL>" + QByteArray(textBytes, 'Q')
        + "</BINVAL></PHOTO></vCard></iq>";
}

// Offsets after the stream header and after each element at the stream level, by Qt's reader
// (the fixtures are ASCII, so its character offsets are byte offsets).
std::set<std::size_t> referenceEnds(const QByteArray& document)
{
    std::set<std::size_t> ends;
    QXmlStreamReader reader(document);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && depth++ == 0)
            ends.insert(std::size_t(reader.characterOffset()));
        else if (token == QXmlStreamReader::EndElement && --depth <= 1)
            ends.insert(std::size_t(reader.characterOffset()));
    }
    return ends;
}

std::string_view view(const QByteArray& bytes)
{
    return { bytes.constData(), std::size_t(bytes.size()) };
}

}

class TestXmppReads : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");

        QByteArray small;
        for (int i = 0; i < 200; ++i)
            small += presence(i);
        const QByteArray negotiation = header
            + "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/></stream:features>"
            + "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>";
        QTest::addRow("small stanzas, one document") << header + small + "</stream:stream>" << QByteArray();
        QTest::addRow("restarted stream") << negotiation << header + small + " \n " + presence(7) + "</stream:stream>";
        QTest::addRow("element larger than a read")
            << negotiation << header + presence(1) + vcard(3 * 4096 + 17) + presence(2) + "</stream:stream>";
        QTest::addRow("element of exactly one read")
            << negotiation << header + vcard(4096 - int(vcard(0).size())) + presence(3) + "</stream:stream>";
        QTest::addRow("stream still open") << header + small + presence(201).left(40) << QByteArray();
    }

    void reads()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        const QByteArray bytes = first + second;
        QCOMPARE(xmppreads::restartOffset(view(bytes)), std::size_t(second.isEmpty() ? bytes.size() : first.size()));

        for (const bool aligned : { false, true }) {
            const auto documents = xmppreads::documents(view(bytes), aligned);
            QCOMPARE(documents.size(), std::size_t(second.isEmpty() ? 1 : 2));
            std::size_t at = 0;
            for (std::size_t d = 0; d < documents.size(); ++d) {
                const QByteArray& document = d == 0 ? first : second;
                const std::size_t begin = at;
                const std::set<std::size_t> ends = referenceEnds(document);
                for (const auto& [offset, size] : documents[d]) {
                    QCOMPARE(offset, at);
                    QVERIFY(size > 0);
                    QVERIFY(size <= xmppreads::readSize);
                    at += size;
                    const std::size_t end = at - begin;
                    if (!aligned) {
                        QVERIFY(size == xmppreads::readSize || at == begin + std::size_t(document.size()));
                    } else if (ends.contains(end)) {
                        // As many whole elements as fit: the next element end lies beyond a read.
                        const auto next = ends.upper_bound(end);
                        QVERIFY2(next == ends.end() || *next > end - size + xmppreads::readSize,
                            qPrintable(QStringLiteral("read ending at %1 could hold up to %2").arg(end).arg(*next)));
                    } else if (end != std::size_t(document.size())) {
                        // Cut inside an element: only when no element ends within a read from here.
                        QCOMPARE(size, xmppreads::readSize);
                        const auto next = ends.upper_bound(end - size);
                        QVERIFY2(next == ends.end() || *next > end, qPrintable(QString::number(end)));
                    }
                }
                QCOMPARE(at, begin + std::size_t(document.size()));
            }
        }
    }
};

MJ_TEST_MAIN(TestXmppReads)
#include "tst_xmpp_reads.moc"
