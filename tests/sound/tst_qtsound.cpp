#include "sound/QtSoundBackend.h"
#include "sound/SoundEffects.h"
#include "support/TestEnv.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>

// These run the real Qt Multimedia output. The test machine has no audio device, so they
// check that loading, playing, looping and stopping neither hang nor crash and that what
// cannot be played is turned away.

namespace {

// The effect loads on a thread of its own; on a loaded machine (two builds beside the tests)
// a load that fails took longer than the default five seconds to say so.
constexpr int loadTimeoutMs = 30000;

QString generatedSounds()
{
    return qEnvironmentVariable("MJ_BINARY_DIR") + QStringLiteral("/resources/external/sounds/wav");
}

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

QByteArray wave(quint16 tag, quint16 channels, quint16 bits, int dataBytes)
{
    const quint32 rate = 22050;
    const quint16 align = quint16(channels * bits / 8);
    QByteArray fmt = le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    if (tag != 1)
        fmt += le16(0);
    const QByteArray data(dataBytes, '\x20');
    const QByteArray chunks = "fmt " + le32(quint32(fmt.size())) + fmt + "data" + le32(quint32(data.size())) + data;
    return "RIFF" + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A sound of a file that QSoundEffect cannot decode, made without the backend's check.
struct FailedSound {
    QTemporaryDir dir;
    QObject parent;
    QtSound sound { writeFile(dir, "adpcm.wav", wave(2, 1, 4, 400)), &parent };
};

// Collects the warnings and worse given while it exists and passes every message on; puts
// the previous handler back.
struct WarningRecorder {
    static inline WarningRecorder* current = nullptr;
    QStringList warnings;
    QtMessageHandler previous;
    WarningRecorder()
    {
        current = this;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                current->warnings << text;
            current->previous(type, context, text);
        });
    }
    ~WarningRecorder()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
};

}

class TestQtSound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void missingDeviceIsReportedOnce();
    void effectTablePlaysGeneratedFiles();
    void soundOutlivedByOwnerIsInert();
    void backendTurnsAwayUnplayableFiles_data();
    void backendTurnsAwayUnplayableFiles();
    void undecodableSoundStaysSilent();
    void reloadsAreBounded();
    void failedSoundRecoversWhenPlayed();
    void applicationTableEndsWithinApplication();
};

void TestQtSound::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("MJ_BINARY_DIR"))
        MJ_SKIP_UNAVAILABLE("the build directory, which CTest names in MJ_BINARY_DIR");
    QCoreApplication::setOrganizationName(QStringLiteral("SoundTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_qtsound"));
}

void TestQtSound::missingDeviceIsReportedOnce()
{
    // First of the tests: the outputs are listed here for the first time in the process, with
    // whatever the audio service says about them.
    QDir::setSearchPaths(QStringLiteral("sounds"), { generatedSounds() });
    QWidget owner;
    SoundEffects effects;
    QStringList warnings;
    {
        WarningRecorder recorder;
        effects.load(&owner);
        const QList<QSoundEffect*> loaded = owner.findChildren<QSoundEffect*>();
        QCOMPARE(loaded.size(), SoundEffects::effectCount);
        // Qt warns for an effect, if at all, when it has loaded.
        for (QSoundEffect* effect : loaded)
            QTRY_VERIFY(effect->status() == QSoundEffect::Ready);
        warnings = recorder.warnings;
    }
    if (!QMediaDevices::audioOutputs().isEmpty())
        MJ_SKIP_UNAVAILABLE("a machine without an audio output");
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(QStringLiteral("no audio output device: sound effects will not be heard")),
        qPrintable(warnings[0]));
}

void TestQtSound::effectTablePlaysGeneratedFiles()
{
    QDir::setSearchPaths(QStringLiteral("sounds"), { generatedSounds() });
    QWidget owner;
    auto effects = std::make_unique<SoundEffects>();
    effects->load(&owner);
    for (int i = 0; i < SoundEffects::effectCount; ++i)
        QVERIFY2(effects->hasSound(SoundEffect(i)), qPrintable(SoundEffects::effectName(SoundEffect(i))));

    // The effects are QSoundEffects owned by the window, and they finish loading.
    const QList<QSoundEffect*> loaded = owner.findChildren<QSoundEffect*>();
    QCOMPARE(loaded.size(), SoundEffects::effectCount);
    for (QSoundEffect* effect : loaded)
        QTRY_VERIFY(effect->status() == QSoundEffect::Ready);

    effects->play(SoundEffect::LobbyMusic, SoundEffects::Loop | SoundEffects::Exclusive);
    effects->play(SoundEffect::Hover);
    effects->play(SoundEffect::Hover);
    effects->playForMeld(2);
    QTest::qWait(100);
    QCOMPARE(effects->loopingEffect(), std::optional(SoundEffect::LobbyMusic));
    effects->play(SoundEffect::Start, SoundEffects::Exclusive);
    effects->stop(SoundEffect::Start);
    QCOMPARE(effects->loopingEffect(), std::nullopt);
    QTest::qWait(50);
    for (QSoundEffect* effect : loaded)
        QVERIFY(effect->status() != QSoundEffect::Error);

    // Destroying the table takes its effects out of the window.
    effects.reset();
    QCOMPARE(owner.findChildren<QSoundEffect*>().size(), 0);
}

void TestQtSound::soundOutlivedByOwnerIsInert()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "beep.wav", wave(1, 1, 16, 4410));
    QtSoundBackend backend;
    auto owner = std::make_unique<QWidget>();
    QVERIFY(backend.initialize(owner.get()));
    std::unique_ptr<Sound> sound = backend.createSound(path);
    QVERIFY(sound);
    auto* qtSound = static_cast<QtSound*>(sound.get());
    QVERIFY(qtSound->effect());
    sound->play(true);

    owner.reset();
    QCOMPARE(qtSound->effect(), nullptr);
    sound->play(false);
    sound->stop();
    sound.reset();
    // With the owner gone, new sounds cannot be made either.
    QVERIFY(!backend.createSound(path));
}

void TestQtSound::backendTurnsAwayUnplayableFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addRow("16-bit mono") << wave(1, 1, 16, 400) << true;
    QTest::addRow("8-bit stereo") << wave(1, 2, 8, 400) << true;
    QTest::addRow("24-bit") << wave(1, 1, 24, 300) << false;
    QTest::addRow("float") << wave(3, 1, 32, 400) << false;
    QTest::addRow("ADPCM") << wave(2, 1, 4, 400) << false;
    QTest::addRow("no channels") << wave(1, 0, 16, 400) << false;
    QTest::addRow("no samples") << wave(1, 1, 16, 0) << false;
    QTest::addRow("not a wave file") << QByteArray("ID3 this is no wave file at all") << false;
}

void TestQtSound::backendTurnsAwayUnplayableFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "effect.wav", bytes);
    QtSoundBackend backend;
    QVERIFY(backend.initialize(nullptr));

    std::unique_ptr<Sound> sound = backend.createSound(path);
    QCOMPARE(bool(sound), accepted);
}

void TestQtSound::undecodableSoundStaysSilent()
{
    FailedSound f;
    QTRY_COMPARE_WITH_TIMEOUT(f.sound.effect()->status(), QSoundEffect::Error, loadTimeoutMs);

    f.sound.play(false);
    f.sound.play(true);
    QCOMPARE(f.sound.effect()->isPlaying(), false);
    f.sound.stop();
}

void TestQtSound::reloadsAreBounded()
{
    FailedSound f;
    QTRY_COMPARE_WITH_TIMEOUT(f.sound.effect()->status(), QSoundEffect::Error, loadTimeoutMs);
    int loads = 0;
    connect(f.sound.effect(), &QSoundEffect::statusChanged, this, [&loads, &f] {
        if (f.sound.effect()->status() == QSoundEffect::Loading)
            ++loads;
    });

    for (int i = 0; i < 3 * QtSound::MaxReloads; ++i) {
        f.sound.play(i % 2 == 1);
        // Each attempt loads in the background and ends in the same error, silently.
        QTRY_COMPARE_WITH_TIMEOUT(f.sound.effect()->status(), QSoundEffect::Error, loadTimeoutMs);
        QCOMPARE(f.sound.failedReloads(), qMin(i + 1, QtSound::MaxReloads));
        QCOMPARE(f.sound.effect()->isPlaying(), false);
    }
    QCOMPARE(loads, QtSound::MaxReloads);
}

void TestQtSound::failedSoundRecoversWhenPlayed()
{
    FailedSound f;
    QTRY_COMPARE_WITH_TIMEOUT(f.sound.effect()->status(), QSoundEffect::Error, loadTimeoutMs);
    QCOMPARE(f.sound.effect()->loopCount(), 1);

    // The file is replaced by a playable one: the next play loads it again, then plays as
    // it was asked to, in a loop.
    writeFile(f.dir, "adpcm.wav", wave(1, 1, 16, 4410));
    f.sound.play(true);
    QCOMPARE(f.sound.failedReloads(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(f.sound.effect()->status(), QSoundEffect::Ready, loadTimeoutMs);
    QCOMPARE(f.sound.failedReloads(), 0);
    QCOMPARE(f.sound.effect()->loopCount(), int(QSoundEffect::Infinite));
    f.sound.play(false);
    QCOMPARE(f.sound.effect()->loopCount(), 1);
    f.sound.stop();
    QCOMPARE(f.sound.effect()->status(), QSoundEffect::Ready);
}

void TestQtSound::applicationTableEndsWithinApplication()
{
    // The program's table: installed for its life, effects owned by the application, and
    // all gone before the application object, leaving nothing to tear down after it.
    QDir::setSearchPaths(QStringLiteral("sounds"), { generatedSounds() });
    {
        SoundEffects table;
        const mj::Installation installed(&table);
        SoundEffects* effects = SoundEffects::instance();
        QCOMPARE(effects, &table);
        QCOMPARE(SoundEffects::instance(), effects);
        effects->load(nullptr);
        QVERIFY(effects->hasSound(SoundEffect::LobbyMusic));
        QCOMPARE(QCoreApplication::instance()->findChildren<QSoundEffect*>().size(), SoundEffects::effectCount);
        effects->play(SoundEffect::LobbyMusic, SoundEffects::Loop | SoundEffects::Exclusive);
        QTest::qWait(50);
    }
    QCOMPARE(SoundEffects::instance(), nullptr);
    QCOMPARE(QCoreApplication::instance()->findChildren<QSoundEffect*>().size(), 0);
}

MJ_TEST_MAIN(TestQtSound)
#include "tst_qtsound.moc"
