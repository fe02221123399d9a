// The game model against the bot engine's truth: the engine plays hands of every ruleset,
// its packets cross a real ConnectionManager on loopback into a GameModel, and after every
// move the model knows exactly what the client may know (own tiles, ponds, melds with their
// claim slots, counts, scores, wall counters, dora, last discard, actor), every tile is
// accounted for after every event, and the model never warns. In mutation mode events are
// lost, doubled, reordered and added for closed tables and unknown players: warnings only,
// and the next snapshot restores the engine's state exactly.
//
// Seeds are fixed here; MJ_GAME_SEED=<n> replays one seed on every row, and
// MJ_GAME_FUZZ_SECONDS=<s> makes timedMutations try fresh seeds for that long.

#include "GameStream.h"

#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QTest>

#include <cstring>
#include <mutex>
#include <random>

using gamestream::RunOptions;
using gamestream::RunResult;
using gamestream::Variant;

Q_DECLARE_METATYPE(Ruleset)
Q_DECLARE_METATYPE(gamestream::Variant)

namespace {

// Warnings of the game and server categories, caught by a message handler for the whole run.
struct Warnings {
    std::mutex lock;
    QStringList game;
    QStringList fatal;
    QtMessageHandler previous = nullptr;
};
Warnings& warnings()
{
    static Warnings w;
    return w;
}

void catchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    Warnings& w = warnings();
    {
        const std::lock_guard guard(w.lock);
        const bool game = context.category && std::strcmp(context.category, "mj.game") == 0;
        if (type == QtCriticalMsg || type == QtFatalMsg)
            w.fatal << text;
        else if (type == QtWarningMsg && game)
            w.game << text;
    }
    if (w.previous)
        w.previous(type, context, text);
}

struct Caught {
    QStringList game;
    QStringList fatal;
};
Caught takeWarnings()
{
    Warnings& w = warnings();
    const std::lock_guard guard(w.lock);
    Caught c { w.game, w.fatal };
    w.game.clear();
    w.fatal.clear();
    return c;
}

std::uint64_t replaySeed(std::uint64_t fixed)
{
    bool ok = false;
    const qulonglong seed = qEnvironmentVariable("MJ_GAME_SEED").toULongLong(&ok);
    return ok ? seed : fixed;
}

const char* variantName(Variant v)
{
    switch (v) {
    case Variant::Watched:
        return "watched";
    case Variant::Joined:
        return "joined";
    case Variant::WatchMidHand:
        return "snapshot mid-hand";
    case Variant::LeaveMidHand:
        return "leave mid-hand";
    }
    return "?";
}

QString replayText(const RunOptions& o)
{
    return QStringLiteral("%1, %2, seed %3 (replay: MJ_GAME_SEED=%3)")
        .arg(TableInfo::rulesetName(toInt(o.ruleset)))
        .arg(QLatin1String(variantName(o.variant)))
        .arg(o.seed);
}

constexpr Ruleset allRulesets[] = { Ruleset::Classic, Ruleset::International, Ruleset::EmaRiichi,
    Ruleset::JapaneseRiichi, Ruleset::KansaiRiichi, Ruleset::HongKong };

}

class TestGameProperty : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { warnings().previous = qInstallMessageHandler(catchWarnings); }
    void cleanupTestCase() { qInstallMessageHandler(warnings().previous); }
    void init() { takeWarnings(); }

    void modelFollowsEngine_data();
    void modelFollowsEngine();
    void mutationsThenSnapshot_data();
    void mutationsThenSnapshot();
    void comparisonSeesFaults();
    void timedMutations();
};

void TestGameProperty::modelFollowsEngine_data()
{
    QTest::addColumn<Ruleset>("ruleset");
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<quint64>("seed");
    quint64 seed = 11;
    for (Ruleset r : allRulesets) {
        for (Variant v : { Variant::Watched, Variant::Joined, Variant::WatchMidHand, Variant::LeaveMidHand }) {
            QTest::addRow("%s, %s", qPrintable(TableInfo::rulesetName(toInt(r))), variantName(v)) << r << v << seed;
            seed += 7;
        }
    }
}

void TestGameProperty::modelFollowsEngine()
{
    QFETCH(Ruleset, ruleset);
    QFETCH(Variant, variant);
    QFETCH(quint64, seed);
    RunOptions o;
    o.ruleset = ruleset;
    o.variant = variant;
    o.seed = replaySeed(seed);
    o.hands = 2;
    const RunResult r = gamestream::runStream(o);
    const Caught caught = takeWarnings();
    const QString where = replayText(o);
    QVERIFY2(r.problems.isEmpty(), qPrintable(where + QStringLiteral(":\n") + r.problems.join(u'\n')));
    QVERIFY2(caught.game.isEmpty(), qPrintable(where + QStringLiteral(": ") + caught.game.join(u'\n')));
    QVERIFY2(caught.fatal.isEmpty(), qPrintable(where + QStringLiteral(": ") + caught.fatal.join(u'\n')));
    // The run really played: hands ended and the model saw each event of them.
    QVERIFY2(r.handsPlayed >= 1, qPrintable(where));
    QVERIFY2(r.eventsSent > 50, qPrintable(where));
}

void TestGameProperty::mutationsThenSnapshot_data()
{
    QTest::addColumn<Ruleset>("ruleset");
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<quint64>("seed");
    quint64 seed = 501;
    for (Ruleset r : allRulesets) {
        for (Variant v : { Variant::Watched, Variant::Joined }) {
            QTest::addRow("%s, %s", qPrintable(TableInfo::rulesetName(toInt(r))), variantName(v)) << r << v << seed;
            seed += 13;
        }
    }
}

void TestGameProperty::mutationsThenSnapshot()
{
    QFETCH(Ruleset, ruleset);
    QFETCH(Variant, variant);
    QFETCH(quint64, seed);
    RunOptions o;
    o.ruleset = ruleset;
    o.variant = variant;
    o.seed = replaySeed(seed);
    o.hands = 1;
    o.mutate = true;
    const RunResult r = gamestream::runStream(o);
    const Caught caught = takeWarnings();
    const QString where = replayText(o);
    // Faults in the stream only warn; every snapshot puts the model back on the engine's state.
    QVERIFY2(r.problems.isEmpty(), qPrintable(where + QStringLiteral(":\n") + r.problems.join(u'\n')));
    QVERIFY2(caught.fatal.isEmpty(), qPrintable(where + QStringLiteral(": ") + caught.fatal.join(u'\n')));
    QVERIFY2(r.mutations > 0, qPrintable(where + QStringLiteral(": %1 events").arg(r.eventsSent)));
    QVERIFY2(r.snapshotsChecked >= 2, qPrintable(where));
    // Events for a closed table and for unknown players were seen and warned about.
    QVERIFY2(!caught.game.isEmpty(), qPrintable(where));
}

void TestGameProperty::comparisonSeesFaults()
{
    // The comparison itself must catch a model that lags behind: a model fed nothing
    // against a table in the middle of a hand.
    mjengine::EngineConfig c;
    c.ruleset = Ruleset::Classic;
    c.botDelayMs = 1;
    for (int s = 0; s < 4; ++s)
        c.seats.push_back({ 2001 + s, "bot", true });
    mjengine::TableEngine engine(c);
    qint64 now = 0;
    for (int i = 0; i < 30; ++i) {
        now = engine.nextDue().value_or(now);
        engine.advance(now);
    }
    GameModel empty(77, TableInfo(), 1000, QStringLiteral("Me"));
    const QStringList faults = gamestream::compareWithTruth(empty, engine.truth(), -1);
    QVERIFY(faults.size() >= 4);
    QVERIFY(faults.join(u'\n').contains(QStringLiteral("live tiles")));
    QVERIFY(faults.join(u'\n').contains(QStringLiteral("is unknown to the model")));
    takeWarnings();
}

void TestGameProperty::timedMutations()
{
    // One fixed run by default; fresh seeds for MJ_GAME_FUZZ_SECONDS when it is set.
    bool timed = false;
    const int seconds = qEnvironmentVariable("MJ_GAME_FUZZ_SECONDS").toInt(&timed);
    std::mt19937_64 pick(timed ? std::random_device {}() : 3);
    QElapsedTimer clock;
    clock.start();
    int runs = 0;
    do {
        RunOptions o;
        o.ruleset = allRulesets[pick() % 6];
        o.variant = pick() % 2 ? Variant::Joined : Variant::WatchMidHand;
        o.seed = timed ? pick() % 1000000000 : replaySeed(977);
        o.hands = 1 + int(pick() % 2);
        o.mutate = pick() % 2 == 0;
        const RunResult r = gamestream::runStream(o);
        const Caught caught = takeWarnings();
        const QString where = replayText(o) + (o.mutate ? QStringLiteral(", mutated") : QString());
        QVERIFY2(r.problems.isEmpty(), qPrintable(where + QStringLiteral(":\n") + r.problems.join(u'\n')));
        QVERIFY2(caught.fatal.isEmpty(), qPrintable(where + QStringLiteral(": ") + caught.fatal.join(u'\n')));
        if (!o.mutate)
            QVERIFY2(caught.game.isEmpty(), qPrintable(where + QStringLiteral(": ") + caught.game.join(u'\n')));
        ++runs;
    } while (timed && clock.elapsed() < qint64(seconds) * 1000);
    qInfo("%d runs", runs);
}

MJ_TEST_MAIN_CORE(TestGameProperty)
#include "tst_game_property.moc"
