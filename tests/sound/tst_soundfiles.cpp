/*
 * Checks the effect files shipped in the build directory named by MJ_BINARY_DIR, and initTestCase
 * skips when that variable is unset. For each effect the file is parsed with readWaveHeader and
 * must be 16-bit mono PCM at 22050 Hz with a duration in range, a peak that is loud but not
 * clipped, and, except for the lobby music, a near-silent last sample. The music gets an extra
 * seam check at its loop point, and the generator program named by MJ_SOUNDGEN must reproduce
 * every file byte for byte.
 */
#include "sound/SoundEffects.h"
#include "sound/WaveFile.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdlib>

namespace {

QString soundDir()
{
    return qEnvironmentVariable("MJ_BINARY_DIR") + QStringLiteral("/resources/external/sounds/wav");
}

// "sounds:/hover" -> "hover.wav"
QString fileOf(SoundEffect id)
{
    // Takes the text after the last slash of the effect name, so "sounds:/lobby_1min" gives
    // "lobby_1min.wav".
    return SoundEffects::effectName(id).section('/', -1) + QStringLiteral(".wav");
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unopenable file yields an empty array, which the playable-file test reports together with
    // the directory it searched.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<qint16> samplesOf(const QByteArray& bytes, const WaveInfo& info)
{
    QList<qint16> samples;
    const QByteArray data = bytes.mid(info.dataOffset, info.dataSize);
    // Reads little-endian 16-bit pairs from the data region; an odd trailing byte is dropped by
    // the i + 1 bound.
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        samples.append(qFromLittleEndian<qint16>(data.constData() + i));
    return samples;
}

// "name sha1" of a file, so a mismatch names the file.
QString fingerprint(const QString& name, const QString& path)
{
    return name + ' ' + QString::fromLatin1(QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha1).toHex());
}

// Converting to int before abs lets -32768 give 32768 instead of overflowing qint16.
int peak(const QList<qint16>& samples)
{
    int max = 0;
    for (qint16 s : samples)
        max = std::max(max, std::abs(int(s)));
    return max;
}

}

// QCOMPARE prints WaveError values through this overload. QtTest frees the returned string with
// delete[], which matches qstrdup's allocation.
char* toString(WaveError error)
{
    return qstrdup(waveErrorName(error));
}

class TestSoundFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyEffectFileIsPlayablePcm_data();
    void everyEffectFileIsPlayablePcm();
    void lobbyMusicLoopsWithoutSeam();
    void generatorIsDeterministic();
};

void TestSoundFiles::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("MJ_BINARY_DIR"))
        MJ_SKIP_UNAVAILABLE("the build directory, which CTest names in MJ_BINARY_DIR");
}

void TestSoundFiles::everyEffectFileIsPlayablePcm_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<double>("maxSeconds");
    for (int i = 0; i < SoundEffects::effectCount; ++i) {
        const auto id = SoundEffect(i);
        // Limits are in seconds: 0.03 to 3 for one-shot effects, 55 to 65 for the lobby music.
        double min = 0.03, max = 3.0;
        if (id == SoundEffect::Hover)
            max = 0.15; // it plays on every hover
        if (id == SoundEffect::LobbyMusic)
            min = 55, max = 65;
        QTest::addRow("%s", qPrintable(fileOf(id))) << i << min << max;
    }
}

void TestSoundFiles::everyEffectFileIsPlayablePcm()
{
    QFETCH(int, effect);
    QFETCH(double, minSeconds);
    QFETCH(double, maxSeconds);
    const QByteArray bytes = readAll(soundDir() + '/' + fileOf(SoundEffect(effect)));
    QVERIFY2(!bytes.isEmpty(), qPrintable(soundDir()));

    const WaveInfo info = readWaveHeader(bytes);
    QCOMPARE(info.error, WaveError::None);
    QCOMPARE(info.format.formatTag, WaveFormat::Pcm);
    QCOMPARE(info.format.bitsPerSample, quint16(16));
    QCOMPARE(info.format.channels, quint16(1));
    QCOMPARE(info.format.samplesPerSecond, quint32(22050));
    // 44100 is 22050 samples per second times 2 bytes per mono 16-bit sample.
    QCOMPARE(info.format.averageBytesPerSecond, quint32(44100));
    QVERIFY(!info.truncated());
    // The data must run exactly to the end of the file, with no trailing chunk or bytes.
    QCOMPARE(info.dataOffset + info.dataSize, qint64(bytes.size()));
    QVERIFY2(info.durationSeconds() >= minSeconds && info.durationSeconds() <= maxSeconds,
        qPrintable(QString::number(info.durationSeconds())));

    // Audible but not clipped.
    const QList<qint16> samples = samplesOf(bytes, info);
    const int loudest = peak(samples);
    QVERIFY2(loudest > 8000 && loudest < 32000, qPrintable(QString::number(loudest)));
    // One-shot effects fade out instead of stopping with a click.
    if (SoundEffect(effect) != SoundEffect::LobbyMusic)
        QVERIFY2(std::abs(int(samples.last())) < 200, qPrintable(QString::number(samples.last())));
}

void TestSoundFiles::lobbyMusicLoopsWithoutSeam()
{
    const QByteArray bytes = readAll(soundDir() + '/' + fileOf(SoundEffect::LobbyMusic));
    const WaveInfo info = readWaveHeader(bytes);
    QCOMPARE(info.error, WaveError::None);
    const QList<qint16> samples = samplesOf(bytes, info);

    // The step from the last sample back to the first is no larger than steps inside the tune.
    int largestStep = 0;
    for (qsizetype i = 1; i < samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    const int seam = std::abs(samples.first() - samples.last());
    QVERIFY2(seam <= largestStep && seam < 1500, qPrintable(QStringLiteral("%1 / %2").arg(seam).arg(largestStep)));
    // Music is still sounding across the loop point rather than fading to silence.
    QVERIFY(peak(samples.mid(samples.size() - 2205)) > 1000);
    QVERIFY(peak(samples.mid(0, 2205)) > 1000);
}

void TestSoundFiles::generatorIsDeterministic()
{
    const QString generator = qEnvironmentVariable("MJ_SOUNDGEN");
    QVERIFY(QFile::exists(generator));
    QTemporaryDir dir;
    QProcess process;
    process.start(generator, { dir.path() });
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);

    // Counting every .wav file against the effect count also catches files the generator writes
    // beyond the table.
    const QStringList made = QDir(dir.path()).entryList({ "*.wav" }, QDir::Files, QDir::Name);
    QCOMPARE(made.size(), SoundEffects::effectCount);
    for (int i = 0; i < SoundEffects::effectCount; ++i) {
        const QString name = fileOf(SoundEffect(i));
        QCOMPARE(fingerprint(name, dir.filePath(name)), fingerprint(name, soundDir() + '/' + name));
    }

    // Without an output directory it refuses instead of writing somewhere.
    process.start(generator, {});
    QVERIFY(process.waitForFinished(60000));
    // Exit code 2 is the expected refusal when no output directory is given.
    QCOMPARE(process.exitCode(), 2);
}

MJ_TEST_MAIN_CORE(TestSoundFiles)
#include "tst_soundfiles.moc"
