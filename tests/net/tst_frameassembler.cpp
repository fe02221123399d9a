/*
 * Drives FrameAssembler directly, with no socket: feed takes any chunk of a byte stream and
 * returns the whole frames it completes, each as its bytes after the four-byte length. Once the
 * stream breaks, each result also carries an error text. The assembler keeps the unfinished part
 * between calls, and pendingBytes shows its size. After a bad length it stays failed until reset,
 * which clears both the partial frame and the failure. Lengths count the whole frame, so 5 (length
 * plus class id) is the least, and FrameAssembler::maxFrameLength, 16777216, the most.
 */
#include "net/FrameAssembler.h"
#include "support/Frames.h"
#include "support/TestEnv.h"

#include <QTest>

using mj::FrameAssembler;
using mjtest::lengthHeader;
using mjtest::toBytes;

namespace {

// A finished frame of the given class carrying `fields` bytes of payload after the class id.
QByteArray frame(std::uint8_t classId, int fields)
{
    message_writer w(classId);
    for (int i = 0; i < fields; ++i)
        w.write_byte(std::uint8_t(i + 1));
    const message_t m = w.finish();
    return QByteArray(reinterpret_cast<const char*>(m.data()), qsizetype(m.size()));
}

// What the assembler should hand on for a frame: its bytes after the length.
QByteArray body(const QByteArray& f)
{
    return f.mid(4);
}

}

class TestFrameAssembler : public QObject {
    Q_OBJECT

private slots:
    void cutsFramesFromAnyChunking_data();
    void cutsFramesFromAnyChunking();
    void refusesBadLengths_data();
    void refusesBadLengths();
    void oversizedFrameRefusedOnItsHeader();
    void framesBeforeAFaultAreDelivered();
    void resetDropsHalfAFrameAndAFailure();
};

void TestFrameAssembler::cutsFramesFromAnyChunking_data()
{
    QTest::addColumn<QList<QByteArray>>("frames");
    // Sizes of the chunks the stream arrives in; the last size repeats until the end.
    QTest::addColumn<QList<int>>("chunks");

    const QByteArray small = frame(7, 4);
    const QByteArray minimal = frame(12, 0);
    // 70005 bytes, so any of the chunk sizes below splits it many times, and its length does not
    // fit in the low two header bytes.
    const QByteArray big = frame(101, 70000);

    QTest::addRow("one frame in one chunk") << QList<QByteArray> { small } << QList<int> { 1000 };
    QTest::addRow("byte by byte") << QList<QByteArray> { small, minimal } << QList<int> { 1 };
    QTest::addRow("length split two and two") << QList<QByteArray> { small } << QList<int> { 2, 2, 100 };
    QTest::addRow("length split three and one, payload split")
        << QList<QByteArray> { small } << QList<int> { 3, 1, 2, 100 };
    QTest::addRow("two frames in one chunk") << QList<QByteArray> { small, minimal } << QList<int> { 1000 };
    // small is 9 bytes, so the first chunk of 14 holds it plus the next frame's length and class
    // id; the rest comes in the second chunk.
    QTest::addRow("frame and half the next") << QList<QByteArray> { small, small } << QList<int> { 9 + 5, 100 };
    QTest::addRow("minimum length frame alone") << QList<QByteArray> { minimal } << QList<int> { 5 };
    // With 4093-byte chunks the cuts fall inside the big frame's payload, never on any of the
    // three frame boundaries.
    QTest::addRow("big frame in odd chunks") << QList<QByteArray> { minimal, big, small } << QList<int> { 4093 };
}

void TestFrameAssembler::cutsFramesFromAnyChunking()
{
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<int>, chunks);

    QByteArray stream;
    for (const QByteArray& f : frames)
        stream += f;

    FrameAssembler assembler;
    QList<QByteArray> got;
    qsizetype at = 0;
    int chunkIndex = 0;
    while (at < stream.size()) {
        // Past the end of the list the last size repeats; mid() shortens the final chunk to
        // whatever is left, and `at` may then pass the stream's size, which ends the loop.
        const int size = chunks.at(std::min<int>(chunkIndex++, int(chunks.size()) - 1));
        const auto result = assembler.feed(stream.mid(at, size));
        // No chunking may make a valid stream look broken.
        QVERIFY2(!result.failed(), qPrintable(result.error));
        for (const message_t& m : result.frames)
            got << toBytes(m);
        at += size;
    }

    QList<QByteArray> expected;
    for (const QByteArray& f : frames)
        expected << body(f);
    QCOMPARE(got, expected);
    // Nothing is left half-assembled once the whole stream has been fed.
    QCOMPARE(assembler.pendingBytes(), std::size_t(0));
}

void TestFrameAssembler::refusesBadLengths_data()
{
    QTest::addColumn<quint32>("length");
    QTest::addColumn<QString>("error");

    QTest::addRow("zero") << 0u << QStringLiteral("malformed frame: length 0 is below 5");
    QTest::addRow("three") << 3u << QStringLiteral("malformed frame: length 3 is below 5");
    QTest::addRow("four, no class id") << 4u << QStringLiteral("malformed frame: length 4 is below 5");
    // maxFrameLength is 16777216, so one more is the smallest length refused as too long.
    QTest::addRow("one above the cap") << FrameAssembler::maxFrameLength + 1
                                       << QStringLiteral("malformed frame: length 16777217 exceeds 16777216");
    // Read as unsigned: the text shows 4294967280, not a negative number, and the frame is refused
    // for its size.
    QTest::addRow("negative as signed") << 0xfffffff0u
                                        << QStringLiteral("malformed frame: length 4294967280 exceeds 16777216");
}

void TestFrameAssembler::refusesBadLengths()
{
    QFETCH(quint32, length);
    QFETCH(QString, error);

    FrameAssembler assembler;
    // Eight extra bytes show that the length alone is refused, even when enough bytes follow for a
    // short frame.
    const auto result = assembler.feed(lengthHeader(length) + QByteArray(8, 'x'));
    QVERIFY(result.frames.empty());
    QCOMPARE(result.error, error);
    QVERIFY(assembler.failed());
    // A broken stream stays broken: nothing after the fault is taken for a frame.
    const auto later = assembler.feed(frame(7, 1));
    QVERIFY(later.frames.empty());
    // Every later feed returns the first error again, so a caller that looks only at the latest
    // result still sees the failure.
    QCOMPARE(later.error, error);
}

void TestFrameAssembler::oversizedFrameRefusedOnItsHeader()
{
    FrameAssembler assembler;
    // Exactly the cap is accepted and waits for its payload.
    QVERIFY(!assembler.feed(lengthHeader(FrameAssembler::maxFrameLength)).failed());
    // Only the four length bytes are held; 16777212 more bytes are still awaited.
    QCOMPARE(assembler.pendingBytes(), std::size_t(4));

    FrameAssembler refused;
    const auto first = refused.feed(lengthHeader(FrameAssembler::maxFrameLength + 1).left(3));
    // Three length bytes cannot yet show the size, so nothing is refused.
    QVERIFY(!first.failed());
    // The fourth length byte alone decides; no payload is kept.
    const auto second = refused.feed(lengthHeader(FrameAssembler::maxFrameLength + 1).right(1));
    QVERIFY(second.failed());
    // A refused frame leaves nothing pending.
    QCOMPARE(refused.pendingBytes(), std::size_t(0));
}

void TestFrameAssembler::framesBeforeAFaultAreDelivered()
{
    FrameAssembler assembler;
    const QByteArray good = frame(4, 3);
    // A length of 2 follows the good frame, so the trailing frame(7, 1) is never reached.
    const auto result = assembler.feed(good + lengthHeader(2) + frame(7, 1));
    QCOMPARE(result.frames.size(), std::size_t(1));
    QCOMPARE(toBytes(result.frames.front()), body(good));
    // One result carries both the frame completed before the fault and the error.
    QCOMPARE(result.error, QStringLiteral("malformed frame: length 2 is below 5"));
}

void TestFrameAssembler::resetDropsHalfAFrameAndAFailure()
{
    FrameAssembler assembler;
    const QByteArray f = frame(4, 10);
    // f is 15 bytes; the 7 fed hold the length, the class id and two field bytes.
    QVERIFY(assembler.feed(f.left(7)).frames.empty());
    QCOMPARE(assembler.pendingBytes(), std::size_t(7));
    // Without reset the next frame's bytes would be taken as the rest of f.
    assembler.reset();
    QCOMPARE(assembler.pendingBytes(), std::size_t(0));

    const QByteArray next = frame(13, 2);
    auto result = assembler.feed(next);
    QCOMPARE(result.frames.size(), std::size_t(1));
    QCOMPARE(toBytes(result.frames.front()), body(next));

    // A length of 1 fails at once; the reset below clears that failure too, so a valid frame is
    // accepted again.
    QVERIFY(assembler.feed(lengthHeader(1)).failed());
    assembler.reset();
    result = assembler.feed(next);
    QVERIFY(!result.failed());
    QCOMPARE(result.frames.size(), std::size_t(1));
}

MJ_TEST_MAIN_CORE(TestFrameAssembler)
#include "tst_frameassembler.moc"
