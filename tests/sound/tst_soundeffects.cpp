/*
 * Tests the sound effect table by running it over a fake backend whose sounds write every play,
 * stop and destruction as a line of text into one shared event list. A test builds a temporary
 * directory of effect files and registers it as the "sounds" search path. It then loads a table
 * whose factory makes the recording backend, drives it through play, stop, playForMeld and load,
 * and compares the event list and the looping effect with what each rule predicts. The on/off
 * setting is removed before every test, and the list is shared by pointer so it can outlive the
 * table and still show which sounds were destroyed.
 */
#include "sound/SoundEffects.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace {

// Everything the fake sounds and backend were asked to do, as "play hover once" and so on.
using Events = QStringList;

// Names itself after the file's base name, so the events read as "play pong once" or "stop hover".
// The destructor also writes a line, which lets tests count how many sounds a reload or the
// owner's destruction released.
class RecordingSound final : public Sound {
public:
    RecordingSound(QString name, std::shared_ptr<Events> events)
        : m_name(std::move(name))
        , m_events(std::move(events))
    {
    }
    ~RecordingSound() override { m_events->append(QStringLiteral("destroy ") + m_name); }
    void play(bool loop) override
    {
        m_events->append(
            QStringLiteral("play %1 %2").arg(m_name, loop ? QStringLiteral("loop") : QStringLiteral("once")));
    }
    void stop() override { m_events->append(QStringLiteral("stop ") + m_name); }

private:
    QString m_name;
    // Held through a shared pointer so lines still land here when the sound is destroyed after the
    // fixture that created the list is gone.
    std::shared_ptr<Events> m_events;
};

class RecordingBackend final : public SoundBackend {
public:
    explicit RecordingBackend(std::shared_ptr<Events> events, bool initializes = true)
        : m_events(std::move(events))
        , m_initializes(initializes)
    {
    }
    // Records the owner's object name, or "none" for a null owner, and reports the result chosen
    // at construction, so a test can make initialization fail.
    bool initialize(QWidget* owner) override
    {
        m_events->append(QStringLiteral("initialize ") + (owner ? owner->objectName() : QStringLiteral("none")));
        return m_initializes;
    }
    // A path that is not absolute leaves a "relative path" line, which a test then sees as an
    // extra event. The sound is named by the complete base name, so "/tmp/x/hover.wav" becomes
    // "hover".
    std::unique_ptr<Sound> createSound(const QString& filePath) override
    {
        const QFileInfo file(filePath);
        if (!file.isAbsolute())
            m_events->append(QStringLiteral("relative path ") + filePath);
        return std::make_unique<RecordingSound>(file.completeBaseName(), m_events);
    }

private:
    std::shared_ptr<Events> m_events;
    bool m_initializes;
};

// Index i is the file of effect i, as effectPlaysItsFile checks row by row; there are 14 entries,
// so index 14 is the first one outside the table.
const QStringList fileNames { "hover", "tile_discarded", "joined", "left", "chow", "pong", "kong", "mahjong", "washout",
    "start", "meld_suggestion", "meld_pass_only", "wind_assignment", "lobby_1min" };

// Every effect's stop except one, in table order.
Events stopsExcept(int kept)
{
    // For kept = 13 this yields the 13 stops hover through wind_assignment, which is what an
    // exclusive play is expected to send before its own play.
    Events events;
    for (int i = 0; i < fileNames.size(); ++i) {
        if (i != kept)
            events.append(QStringLiteral("stop ") + fileNames[i]);
    }
    return events;
}

// A sounds directory with the given effect files, set as the only "sounds" search directory.
struct SoundDir {
    QTemporaryDir dir;
    // The bytes are never parsed by the recording backend; only whether a file exists matters.
    // Passing a shorter list leaves the omitted effects without a file.
    explicit SoundDir(const QStringList& names = fileNames)
    {
        for (const QString& name : names) {
            QFile file(dir.filePath(name + ".wav"));
            file.open(QIODevice::WriteOnly);
            file.write("not read by the recording backend");
        }
        // Replaces any earlier "sounds" paths, so lookups see only this directory while the test
        // runs.
        QDir::setSearchPaths(QStringLiteral("sounds"), { dir.path() });
    }
};

// A table loaded over the recording backend; the load's own events are cleared.
struct Fixture {
    SoundDir sounds;
    std::shared_ptr<Events> events = std::make_shared<Events>();
    // Members are built in declaration order, so the sound directory and search path exist before
    // the constructor body calls load, and events is already set when the factory lambda reads it
    // through this.
    SoundEffects effects { [this] { return std::make_unique<RecordingBackend>(events); } };
    Fixture()
    {
        effects.load(nullptr);
        // Clearing after load means each test compares only the events of its own calls.
        events->clear();
    }
};

// Runs "play <index> <flags>" and "stop <index>" steps.
void runSteps(SoundEffects& effects, const QStringList& steps)
{
    // For "play 13 3" this plays effect 13 with flags 3. A missing flag field reads as 0, and any
    // step whose first word is not "play" is treated as a stop.
    for (const QString& step : steps) {
        const QStringList parts = step.split(' ');
        const auto id = SoundEffect(parts.value(1).toInt());
        if (parts[0] == "play")
            effects.play(id, parts.value(2).toInt());
        else
            effects.stop(id);
    }
}

// Turns "no looping effect" into -1 so data rows can state the expected loop as a plain int.
int loopingIndex(const SoundEffects& effects)
{
    const auto looping = effects.loopingEffect();
    return looping ? int(*looping) : -1;
}

}

class TestSoundEffects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void effectPlaysItsFile_data();
    void effectPlaysItsFile();
    void loopAndExclusiveRules_data();
    void loopAndExclusiveRules();
    void settingOffKeepsEverythingSilent();
    void playForMeld_data();
    void playForMeld();
    void loadGivesOwnerAndAbsolutePaths();
    void missingFileIsSilentAndLoggedOnce();
    void missingBackendFallsBackToSilence();
    void failedInitializationLeavesEffectsEmpty();
    void reloadReplacesSoundsAndForgetsLoop();
    void invalidEffectIsIgnored();
    void installedTableGoesWithItsOwner();
};

// A fixed organization and application name make every default-constructed QSettings here address
// the same store.
void TestSoundEffects::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("SoundTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_soundeffects"));
}

void TestSoundEffects::init()
{
    // With the key removed the table plays, as the first tests show, and a value left by
    // settingOffKeepsEverythingSilent cannot leak into the next test.
    QSettings().remove(QLatin1String(SoundEffects::settingKey));
}

void TestSoundEffects::effectPlaysItsFile_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QString>("file");
    for (int i = 0; i < fileNames.size(); ++i)
        QTest::addRow("%s", qPrintable(fileNames[i])) << i << fileNames[i];
}

void TestSoundEffects::effectPlaysItsFile()
{
    QFETCH(int, effect);
    QFETCH(QString, file);
    Fixture f;

    // The name is "sounds:/" plus the file name without extension, e.g. "sounds:/hover".
    QCOMPARE(SoundEffects::effectName(SoundEffect(effect)), "sounds:/" + file);
    f.effects.play(SoundEffect(effect));
    QCOMPARE(*f.events, Events { "play " + file + " once" });
    QCOMPARE(loopingIndex(f.effects), -1);
}

void TestSoundEffects::loopAndExclusiveRules_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Events>("expected");
    QTest::addColumn<int>("looping");

    // As the rows show, flag bit 1 asks for a loop and bit 2 for exclusive play. Effect 13 with
    // flags 3 stops every other effect, then loops.
    QTest::addRow("lobby music stops all others and loops")
        << QStringList {} << QStringList { "play 13 3" } << stopsExcept(13) + Events { "play lobby_1min loop" } << 13;
    QTest::addRow("discard during lobby music leaves it looping")
        << QStringList { "play 13 3" } << QStringList { "play 1 0" } << Events { "play tile_discarded once" } << 13;
    // Playing the effect that is already looping sends nothing, whatever the flags, so even flags
    // 3 stops no other effect here.
    QTest::addRow("looping effect is not restarted")
        << QStringList { "play 13 1" } << QStringList { "play 13 1", "play 13 0", "play 13 3" } << Events {} << 13;
    QTest::addRow("stopped loop starts again") << QStringList { "play 13 1" } << QStringList { "stop 13", "play 13 1" }
                                               << Events { "stop lobby_1min", "play lobby_1min loop" } << 13;
    QTest::addRow("new loop stops the old one")
        << QStringList { "play 2 1" } << QStringList { "play 3 1" } << Events { "stop joined", "play left loop" } << 3;
    // Exclusive without loop (flags 2) stops all other effects, the loop included, and leaves no
    // looping effect.
    QTest::addRow("exclusive once ends the loop") << QStringList { "play 13 1" } << QStringList { "play 5 2" }
                                                  << stopsExcept(5) + Events { "play pong once" } << -1;
    QTest::addRow("exclusive loop takes over the loop") << QStringList { "play 13 1" } << QStringList { "play 9 3" }
                                                        << stopsExcept(9) + Events { "play start loop" } << 9;
    QTest::addRow("stopping another effect keeps the loop")
        << QStringList { "play 13 1" } << QStringList { "stop 4" } << Events { "stop chow" } << 13;
    QTest::addRow("once-only effect may play again") << QStringList {} << QStringList { "play 0 0", "play 0 0" }
                                                     << Events { "play hover once", "play hover once" } << -1;
    // 64 sets neither bit 1 nor bit 2, so kong plays once and nothing else happens.
    QTest::addRow("unknown flag bits are ignored")
        << QStringList {} << QStringList { "play 6 64" } << Events { "play kong once" } << -1;
}

void TestSoundEffects::loopAndExclusiveRules()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, steps);
    QFETCH(Events, expected);
    QFETCH(int, looping);
    Fixture f;
    runSteps(f.effects, setup);
    // Setup events are dropped so only the steps under test are compared.
    f.events->clear();

    runSteps(f.effects, steps);
    QCOMPARE(*f.events, expected);
    QCOMPARE(loopingIndex(f.effects), looping);
}

void TestSoundEffects::settingOffKeepsEverythingSilent()
{
    Fixture f;
    f.effects.play(SoundEffect::LobbyMusic, SoundEffects::Loop);
    f.events->clear();

    // Once the setting is false, plays with loop, exclusive or meld flags produce no event and
    // leave the looping effect unchanged.
    QSettings().setValue(QLatin1String(SoundEffects::settingKey), false);
    f.effects.play(SoundEffect::Pong, SoundEffects::Loop | SoundEffects::Exclusive);
    f.effects.play(SoundEffect::TileDiscarded);
    f.effects.playForMeld(8);
    QCOMPARE(*f.events, Events {});
    QCOMPARE(loopingIndex(f.effects), int(SoundEffect::LobbyMusic));

    // Switching sound off stops the music through stop(), which the setting does not block.
    f.effects.stop(SoundEffect::LobbyMusic);
    QCOMPARE(*f.events, Events { "stop lobby_1min" });
    QCOMPARE(loopingIndex(f.effects), -1);

    QSettings().setValue(QLatin1String(SoundEffects::settingKey), true);
    f.effects.play(SoundEffect::Start);
    // Turning the setting back on lets a one-shot play again straight away.
    QCOMPARE(f.events->last(), "play start once");
}

void TestSoundEffects::playForMeld_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Events>("expected");
    // Meld kinds 1, 2, 8 and 16 each map to one effect. The values 4, 32, the combination 3 and -1
    // play nothing.
    QTest::addRow("chow") << 1 << Events { "play chow once" };
    QTest::addRow("pong") << 2 << Events { "play pong once" };
    QTest::addRow("kong") << 8 << Events { "play kong once" };
    QTest::addRow("mahjong") << 16 << Events { "play mahjong once" };
    QTest::addRow("pong to kong") << 4 << Events {};
    QTest::addRow("pair") << 32 << Events {};
    QTest::addRow("chow and pong bits") << 3 << Events {};
    QTest::addRow("negative") << -1 << Events {};
}

void TestSoundEffects::playForMeld()
{
    QFETCH(int, kind);
    QFETCH(Events, expected);
    Fixture f;
    // ignoreMessage makes the test fail if the warning is not emitted, so the silent rows also
    // check that the invalid kind is reported with its value.
    if (expected.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("invalid meld for sound play: %1").arg(kind)));

    f.effects.playForMeld(kind);
    QCOMPARE(*f.events, expected);
}

void TestSoundEffects::loadGivesOwnerAndAbsolutePaths()
{
    SoundDir sounds;
    auto events = std::make_shared<Events>();
    SoundEffects effects([events] { return std::make_unique<RecordingBackend>(events); });
    QWidget owner;
    owner.setObjectName(QStringLiteral("mainWindow"));

    effects.load(&owner);
    // An event list of exactly one line means createSound logged no "relative path", so every file
    // path handed to the backend was absolute.
    QCOMPARE(events->value(0), "initialize mainWindow");
    QCOMPARE(events->size(), 1);
    for (int i = 0; i < SoundEffects::effectCount; ++i)
        QVERIFY2(effects.hasSound(SoundEffect(i)), qPrintable(fileNames[i]));
}

void TestSoundEffects::missingFileIsSilentAndLoggedOnce()
{
    QStringList present = fileNames;
    present.removeAll(QStringLiteral("kong"));
    SoundDir sounds(present);
    auto events = std::make_shared<Events>();
    SoundEffects effects([events] { return std::make_unique<RecordingBackend>(events); });

    // A message handler must be a plain function pointer, so the lambda cannot capture, and the
    // counter has to be static. It is reset here in case the test runs again.
    static int notFoundLines;
    notFoundLines = 0;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
              if (text.startsWith(QLatin1String("sound file not found")))
                  ++notFoundLines;
              if (text == QLatin1String("sound file not found sounds:/kong"))
                  notFoundLines += 100;
          });
    effects.load(nullptr);
    qInstallMessageHandler(previous);
    // Any not-found line adds 1 and the exact kong line adds another 100, so 101 means exactly one
    // such line and it named kong.
    QCOMPARE(notFoundLines, 101);

    QVERIFY(!effects.hasSound(SoundEffect::Kong));
    QVERIFY(effects.hasSound(SoundEffect::Pong));
    events->clear();
    effects.playForMeld(8);
    effects.play(SoundEffect::Kong, SoundEffects::Loop);
    QCOMPARE(*events, Events {});
    // The loop bookkeeping does not depend on there being a sound.
    QCOMPARE(loopingIndex(effects), int(SoundEffect::Kong));
}

void TestSoundEffects::missingBackendFallsBackToSilence()
{
    SoundDir sounds;
    // A factory that returns no backend leaves every effect without a sound, but play and stop
    // still keep the looping state.
    SoundEffects effects([] { return std::unique_ptr<SoundBackend>(); });
    effects.load(nullptr);
    for (int i = 0; i < SoundEffects::effectCount; ++i)
        QVERIFY(!effects.hasSound(SoundEffect(i)));

    effects.play(SoundEffect::LobbyMusic, SoundEffects::Loop | SoundEffects::Exclusive);
    QCOMPARE(loopingIndex(effects), int(SoundEffect::LobbyMusic));
    effects.stop(SoundEffect::LobbyMusic);
    QCOMPARE(loopingIndex(effects), -1);

    // An empty factory function still lets load and play run, and Hover ends up without a sound.
    SoundEffects noFactory { SoundBackendFactory {} };
    noFactory.load(nullptr);
    noFactory.play(SoundEffect::Hover);
    QVERIFY(!noFactory.hasSound(SoundEffect::Hover));
}

void TestSoundEffects::failedInitializationLeavesEffectsEmpty()
{
    SoundDir sounds;
    auto events = std::make_shared<Events>();
    SoundEffects effects([events] { return std::make_unique<RecordingBackend>(events, false); });
    effects.load(nullptr);
    // Only the initialize line appears, so a failed initialization creates no sounds.
    QCOMPARE(*events, Events { "initialize none" });
    for (int i = 0; i < SoundEffects::effectCount; ++i)
        QVERIFY(!effects.hasSound(SoundEffect(i)));
}

void TestSoundEffects::reloadReplacesSoundsAndForgetsLoop()
{
    Fixture f;
    f.effects.play(SoundEffect::LobbyMusic, SoundEffects::Loop);
    f.events->clear();

    f.effects.load(nullptr);
    // Reloading destroys each old sound once, 14 destroy lines in all with exactly one for the
    // music, and clears the looping effect.
    QCOMPARE(f.events->count(QStringLiteral("destroy lobby_1min")), 1);
    QCOMPARE(f.events->filter(QStringLiteral("destroy ")).size(), SoundEffects::effectCount);
    QCOMPARE(loopingIndex(f.effects), -1);

    // The music of the new sounds can start, which it could not if the old loop were kept.
    f.events->clear();
    f.effects.play(SoundEffect::LobbyMusic, SoundEffects::Loop);
    QCOMPARE(*f.events, Events { "play lobby_1min loop" });
}

void TestSoundEffects::invalidEffectIsIgnored()
{
    Fixture f;
    // 14 is one past the last effect, so play logs this warning and neither call changes the
    // events or the loop.
    QTest::ignoreMessage(QtWarningMsg, "invalid sound effect: 14");
    f.effects.play(SoundEffect(14), SoundEffects::Loop);
    f.effects.stop(SoundEffect(-1));
    QCOMPARE(*f.events, Events {});
    QCOMPARE(loopingIndex(f.effects), -1);
    QVERIFY(!f.effects.hasSound(SoundEffect(14)));
    QCOMPARE(SoundEffects::effectName(SoundEffect(14)), QString());
}

void TestSoundEffects::installedTableGoesWithItsOwner()
{
    QCOMPARE(SoundEffects::instance(), nullptr);
    auto owner = std::make_unique<Fixture>();
    // A copy of the list pointer keeps the events readable after the fixture is destroyed.
    const std::shared_ptr<Events> events = owner->events;
    {
        // Installs the table as the global instance for the scope's lifetime. The test destroys
        // the table before the scope ends and checks that the instance is already null by then.
        const mj::Installation installed(&owner->effects);
        QCOMPARE(SoundEffects::instance(), &owner->effects);
        SoundEffects::instance()->play(SoundEffect::LobbyMusic, SoundEffects::Loop);
        QCOMPARE(*events, Events { "play lobby_1min loop" });

        // Gone with its owner, sounds and all, while still installed: nobody reaches it.
        owner.reset();
        QCOMPARE(SoundEffects::instance(), nullptr);
        QCOMPARE(events->filter(QStringLiteral("destroy ")).size(), SoundEffects::effectCount);
    }
    QCOMPARE(SoundEffects::instance(), nullptr);
}

MJ_TEST_MAIN(TestSoundEffects)
#include "tst_soundeffects.moc"
