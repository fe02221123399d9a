/*
 * Builds WAV images in memory from little-endian helpers and checks what readWaveHeader reports
 * for them: data offset, clipped and declared data sizes, format fields, and the error for each
 * kind of damage. Chunks can be written with an honest or a false size, and RIFF headers likewise,
 * so oversized claims, chunk order, padding and 32-bit wraparound can all be tested. A final test
 * writes one image to disk and reads it back through readWaveFile.
 */
#include "sound/WaveFile.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray chunk(const char* id, const QByteArray& body)
{
    // The header is the 4-byte id plus the body size. An odd body gets a pad byte that the size
    // does not count, so chunk("junk", "abc") takes 12 bytes.
    QByteArray c = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        c.append('\0');
    return c;
}

// A chunk whose header claims a size different from its body.
QByteArray chunkClaiming(const char* id, quint32 size, const QByteArray& body)
{
    // No pad byte is added, so the written size and the actual body may disagree.
    return QByteArray(id, 4) + le32(size) + body;
}

QByteArray formatBody(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    // The block size is channels * bits / 8, e.g. 1 * 16 / 8 = 2, giving 22050 * 2 = 44100 bytes
    // per second. The body is always 16 bytes.
    const quint16 align = quint16(channels * bits / 8);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

QByteArray pcmFormat()
{
    return chunk("fmt ", formatBody(1, 1, 22050, 16));
}

QByteArray riff(const QByteArray& chunks)
{
    // The RIFF size counts the 4-byte "WAVE" tag plus all chunks.
    return "RIFF" + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

QByteArray riffClaiming(quint32 size, const QByteArray& chunks)
{
    return "RIFF" + le32(size) + "WAVE" + chunks;
}

const QByteArray samples(100, '\x11');

}

char* toString(WaveError error)
{
    return qstrdup(waveErrorName(error));
}

class TestWaveFile : public QObject {
    Q_OBJECT

private slots:
    void readsHeader_data();
    void readsHeader();
    void nonPcmKeepsExtraBytes();
    void rejectsDamagedData_data();
    void rejectsDamagedData();
    void readsFromFile();
};

void TestWaveFile::readsHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("dataOffset");
    QTest::addColumn<qint64>("dataSize");
    QTest::addColumn<qint64>("declaredDataSize");

    // 12 bytes of RIFF header, 24 of format chunk and 8 of data header put the samples at 44. A
    // 12-byte LIST chunk shifts them to 64, a padded 3-byte chunk to 56, and data placed first
    // starts at 20.
    QTest::addRow("plain") << riff(pcmFormat() + chunk("data", samples)) << qint64(44) << qint64(100) << qint64(100);
    QTest::addRow("list chunk before format")
        << riff(chunk("LIST", "INFOISFTabcd") + pcmFormat() + chunk("data", samples)) << qint64(64) << qint64(100)
        << qint64(100);
    QTest::addRow("odd chunk is padded") << riff(chunk("junk", "abc") + pcmFormat() + chunk("data", samples))
                                         << qint64(56) << qint64(100) << qint64(100);
    QTest::addRow("data before format") << riff(chunk("data", samples) + pcmFormat()) << qint64(20) << qint64(100)
                                        << qint64(100);
    QTest::addRow("format chunk longer than 16 bytes")
        << riff(chunk("fmt ", formatBody(1, 1, 22050, 16) + QByteArray(4, 'x')) + chunk("data", samples)) << qint64(48)
        << qint64(100) << qint64(100);
    // Only 100 of the 500 claimed bytes exist, so dataSize is clipped to 100 while
    // declaredDataSize keeps 500 and truncated() is true.
    QTest::addRow("data shorter than declared") << riffClaiming(1000, pcmFormat() + chunkClaiming("data", 500, samples))
                                                << qint64(44) << qint64(100) << qint64(500);
    QTest::addRow("huge RIFF size") << riffClaiming(0xFFFFFFFFu, pcmFormat() + chunk("data", samples)) << qint64(44)
                                    << qint64(100) << qint64(100);
    QTest::addRow("huge data size") << riffClaiming(
        0xFFFFFFFFu, pcmFormat() + chunkClaiming("data", 0xFFFFFFFFu, samples))
                                    << qint64(44) << qint64(100) << qint64(0xFFFFFFFFu);
    // A RIFF size of 96 ends the RIFF chunk at byte 104, so data starting at 44 is cut to 60
    // bytes.
    QTest::addRow("data cut by RIFF size") << riffClaiming(4 + 24 + 8 + 60, pcmFormat() + chunk("data", samples))
                                           << qint64(44) << qint64(60) << qint64(100);
}

void TestWaveFile::readsHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, dataOffset);
    QFETCH(qint64, dataSize);
    QFETCH(qint64, declaredDataSize);

    const WaveInfo info = readWaveHeader(bytes);
    QCOMPARE(info.error, WaveError::None);
    QCOMPARE(info.format.formatTag, quint16(1));
    QCOMPARE(info.format.channels, quint16(1));
    QCOMPARE(info.format.samplesPerSecond, quint32(22050));
    QCOMPARE(info.format.bitsPerSample, quint16(16));
    QCOMPARE(info.format.blockAlign, quint16(2));
    // Stays empty even for the 20-byte PCM format chunk, whose 4 trailing bytes are not taken as
    // extra.
    QCOMPARE(info.format.extra, QByteArray());
    QCOMPARE(info.dataOffset, dataOffset);
    QCOMPARE(info.dataSize, dataSize);
    QCOMPARE(info.declaredDataSize, declaredDataSize);
    QCOMPARE(info.truncated(), declaredDataSize > dataSize);
    // The first bytes at dataOffset are sample bytes, not the data chunk header.
    QCOMPARE(bytes.mid(info.dataOffset, 4), samples.left(4));
}

void TestWaveFile::nonPcmKeepsExtraBytes()
{
    const QByteArray extra("\x01\x02\x03\x04\x05\x06", 6);
    // 16 format bytes, a count of 6, then the 6 bytes that must come back as extra.
    const QByteArray adpcm = formatBody(2, 2, 44100, 4) + le16(6) + extra;
    WaveInfo info = readWaveHeader(riff(chunk("fmt ", adpcm) + chunk("data", samples)));
    QCOMPARE(info.error, WaveError::None);
    QCOMPARE(info.format.formatTag, quint16(2));
    QCOMPARE(info.format.channels, quint16(2));
    QCOMPARE(info.format.extra, extra);

    // A 16-byte format chunk of another format simply has no extra bytes.
    info = readWaveHeader(riff(chunk("fmt ", formatBody(3, 1, 8000, 32)) + chunk("data", samples)));
    QCOMPARE(info.error, WaveError::None);
    QCOMPARE(info.format.formatTag, quint16(3));
    QCOMPARE(info.format.extra, QByteArray());
}

void TestWaveFile::rejectsDamagedData_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<WaveError>("error");

    const QByteArray good = riff(pcmFormat() + chunk("data", samples));
    QTest::addRow("empty") << QByteArray() << WaveError::NotRiffWave;
    // 11 bytes stop before "WAVE" is complete.
    QTest::addRow("cut inside RIFF header") << good.left(11) << WaveError::NotRiffWave;
    QTest::addRow("big-endian RIFX") << "RIFX" + good.mid(4) << WaveError::NotRiffWave;
    QTest::addRow("AVI form") << good.left(8) + "AVI " + good.mid(12) << WaveError::NotRiffWave;
    QTest::addRow("header only") << good.left(12) << WaveError::NoFormatChunk;
    QTest::addRow("no format chunk") << riff(chunk("data", samples)) << WaveError::NoFormatChunk;
    QTest::addRow("format chunk named fmtx")
        << riff(chunk("fmtx", formatBody(1, 1, 22050, 16)) + chunk("data", samples)) << WaveError::NoFormatChunk;
    QTest::addRow("format of 14 bytes") << riff(chunk("fmt ", formatBody(1, 1, 22050, 16).left(14))
        + chunk("data", samples)) << WaveError::ShortFormatChunk;
    // 30 bytes hold the 12-byte RIFF header, the 8-byte format header and only 10 of its 16 body
    // bytes.
    QTest::addRow("cut inside format") << good.left(30) << WaveError::TruncatedFormat;
    QTest::addRow("format size beyond the file")
        << riffClaiming(0xFFFFFFFFu, chunkClaiming("fmt ", 0xFFFFFFF0u, formatBody(1, 1, 22050, 16).left(10)))
        << WaveError::TruncatedFormat;
    // The count asks for 40 extra bytes but only 4 follow inside the chunk.
    QTest::addRow("extra count beyond the chunk")
        << riff(chunk("fmt ", formatBody(2, 1, 22050, 4) + le16(40) + QByteArray(4, 'e')) + chunk("data", samples))
        << WaveError::TruncatedFormat;
    QTest::addRow("huge extra count") << riffClaiming(
        0xFFFFFFFFu, chunkClaiming("fmt ", 0xFFFFFFF0u, formatBody(2, 1, 22050, 4) + le16(0xFFFF) + QByteArray(8, 'e')))
                                      << WaveError::TruncatedFormat;
    // The chunk claims 18 bytes but holds 17, so the 2-byte extra count is cut after its first
    // byte.
    QTest::addRow("extra count cut off") << riffClaiming(
        0xFFFFFFFFu, chunkClaiming("fmt ", 18, formatBody(2, 1, 22050, 4) + "\x02"))
                                         << WaveError::TruncatedFormat;
    QTest::addRow("no data chunk") << riff(pcmFormat() + chunk("LIST", "abcd")) << WaveError::NoDataChunk;
    // The RIFF size bounds the walk: a chunk after its end does not belong to the sound.
    QTest::addRow("data chunk after the RIFF chunk")
        << riff(pcmFormat()) + chunk("data", samples) << WaveError::NoDataChunk;
    QTest::addRow("empty data chunk") << riff(pcmFormat() + chunk("data", {})) << WaveError::EmptyData;
    // A data header claiming 100 bytes with none present counts as empty, not as truncated.
    QTest::addRow("data chunk header only")
        << riffClaiming(0xFFFFFFFFu, pcmFormat() + chunkClaiming("data", 100, {})) << WaveError::EmptyData;
    // A chunk size that would wrap a 32-bit offset must not send the walk back to the start.
    QTest::addRow("chunk size wrapping the offset") << riffClaiming(
        0xFFFFFFFFu, pcmFormat() + chunkClaiming("junk", 0xFFFFFFF0u, QByteArray(8, 'j')) + chunk("data", samples))
                                                    << WaveError::NoDataChunk;
}

void TestWaveFile::rejectsDamagedData()
{
    QFETCH(QByteArray, bytes);
    QFETCH(WaveError, error);

    const WaveInfo info = readWaveHeader(bytes);
    QCOMPARE(info.error, error);
    QVERIFY(!info.ok());
}

void TestWaveFile::readsFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("click.wav");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Stereo 16-bit at 44100 Hz uses 4 bytes per frame, 176400 bytes per second, so 88200 data
    // bytes last 0.5 s.
    file.write(riff(chunk("fmt ", formatBody(1, 2, 44100, 16)) + chunk("data", QByteArray(44100 * 4 / 2, '\0'))));
    file.close();

    const WaveInfo info = readWaveFile(path);
    QCOMPARE(info.error, WaveError::None);
    QCOMPARE(info.format.channels, quint16(2));
    QCOMPARE(info.format.averageBytesPerSecond, quint32(176400));
    QCOMPARE(info.durationSeconds(), 0.5);

    // A path that cannot be read gives Unreadable rather than a parse error.
    QCOMPARE(readWaveFile(dir.filePath("missing.wav")).error, WaveError::Unreadable);
}

MJ_TEST_MAIN_CORE(TestWaveFile)
#include "tst_wavefile.moc"
