// libFuzzer entry: arbitrary bytes as a server stream, arriving in arbitrary chunks.
// Input: one byte f (f % 16 chunk sizes follow; bit 4 puts a server stream header first),
// the sizes (one byte each, 0 is an empty read), then the stream; the sizes repeat until
// the stream is used up. Whatever the chunking, the parser must deliver exactly what one
// read of the whole stream delivers, throw nothing but stream errors and refused stanzas, stay
// failed after a failure and read the same again after a reset.

#include "net/FuzzCheck.h"
#include "xmpp/XmppTestUtil.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using xmpptest::Outcome;
using xmpptest::parseChunks;

namespace {

// Qt's reader words some faults by where its input stopped; the code is what goes back to
// the server, and must not depend on the chunking.
QString comparable(const QString& last)
{
    return last.startsWith(QStringLiteral("error 23:")) ? QStringLiteral("error 23") : last;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool header = data[0] & 0x10;
    std::size_t sizeCount = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::uint8_t* sizes = data + 1;
    if (std::all_of(sizes, sizes + sizeCount, [](std::uint8_t s) { return s == 0; }))
        sizeCount = 0;
    QByteArray stream = header ? xmpptest::serverHeader() : QByteArray();
    stream.append(reinterpret_cast<const char*>(data + 1 + sizeCount), qsizetype(size - 1 - sizeCount));

    const Outcome whole = parseChunks(QList<QByteArray> { stream });

    QList<QByteArray> chunks;
    qsizetype at = 0;
    for (std::size_t call = 0; at < stream.size(); ++call) {
        const qsizetype chunk = sizeCount ? qsizetype(sizes[call % sizeCount]) : stream.size();
        chunks << stream.mid(at, chunk);
        at += chunk;
    }
    if (chunks.isEmpty())
        chunks << QByteArray();
    const Outcome chunked = parseChunks(chunks);
    MJ_FUZZ_CHECK(chunked.elements == whole.elements);
    MJ_FUZZ_CHECK(comparable(chunked.last) == comparable(whole.last));

    // A failure sticks; a reset starts a clean document that reads the same.
    xmpp::StreamParser parser;
    parser.addData(stream);
    bool failed = false;
    try {
        while (xmpptest::parseReadingOn(parser) == xmpp::StreamParser::ElementReady) { }
    } catch (const xmpp::stream_error&) {
        failed = true;
    }
    MJ_FUZZ_CHECK(failed == whole.last.startsWith(QStringLiteral("error")));
    if (failed) {
        bool again = false;
        try {
            parser.parse();
        } catch (const xmpp::stream_error&) {
            again = true;
        }
        MJ_FUZZ_CHECK(again);
    }
    parser.reset();
    MJ_FUZZ_CHECK(!parser.element());
    Outcome afterReset;
    parser.addData(stream);
    try {
        for (;;) {
            const int r = xmpptest::parseReadingOn(parser, &afterReset.elements);
            if (r != xmpp::StreamParser::ElementReady) {
                afterReset.last = r == xmpp::StreamParser::EndOfStream ? QStringLiteral("end") : QStringLiteral("more");
                break;
            }
            afterReset.elements << xmpptest::describe(*parser.element());
        }
    } catch (const xmpp::stream_error& e) {
        afterReset.last = QStringLiteral("error %1: %2").arg(e.code()).arg(e.message());
    }
    MJ_FUZZ_CHECK(afterReset == whole);
    return 0;
}
