// Game windows on bot tables: the bot engine plays into a real connection on loopback, the
// model follows it and a real window follows the model through the controller's own
// connections. After every snapshot, and after every move whenever the window's queue has
// caught up, the window must show what the model holds (seats, hidden counts, ponds, sticks,
// winds); with the mutation streams (events lost, doubled, reordered, foreign) the window must
// survive and agree again after the next snapshot. Runs with animations off and on.

#include "GameStream.h"
#include "GameWindowFixture.h"
#include "game/GameWindow.h"
#include "scene/DiscardView.h"
#include "scene/HiddenHandView.h"
#include "scene/RiichiStickView.h"
#include "scene/TableItems.h"
#include "scene/WindView.h"
#include "support/TestEnv.h"
#include "table/GameModel.h"

#include <QSettings>
#include <QTest>

using gamestream::RunOptions;
using gamestream::RunResult;
using gamestream::Variant;

Q_DECLARE_METATYPE(Ruleset)
Q_DECLARE_METATYPE(gamestream::Variant)

namespace {

constexpr qint32 OwnId = 1000;

QString codes(const tile_vector& v)
{
    QStringList out;
    for (tile t : v)
        out << QString::number(t.code);
    return out.join(u' ');
}

// What the window shows that differs from the model; empty when they agree. Only while a hand
// is in play (between hands the table keeps the last hand on show).
QStringList compareWindow(const GameWindow& w, const GameModel& m)
{
    QStringList faults;
    if (!m.isHandInPlay())
        return faults;
    const bool seated = m.isOwnPlayerSeated();
    const PlayerData* bottom = seated ? m.ownPlayer() : m.playerByWind(0);
    if (w.seatPlayerId(0) != (bottom ? bottom->id() : -1))
        faults << QStringLiteral("seat 0 holds %1, not %2").arg(w.seatPlayerId(0)).arg(bottom ? bottom->id() : -1);
    const std::vector<qint32> seatedIds = m.seatedPlayerIds();
    for (int seat = 0; seat < GameWindow::SeatCount; ++seat) {
        const qint32 id = w.seatPlayerId(seat);
        const PlayerData* p = w.seatPlayer(seat);
        TableItems* items = w.tableItems();
        if (id != -1 && !p)
            faults << QStringLiteral("seat %1 names %2, whom the model does not know").arg(seat).arg(id);
        if (!p) {
            if (items->hiddenHandView(seat)->tileCount() != 0)
                faults << QStringLiteral("free seat %1 shows hidden tiles").arg(seat);
            continue;
        }
        if (seat > 0 && bottom && p->wind() != (bottom->wind() + seat) % 4)
            faults << QStringLiteral("seat %1 holds wind %2 after bottom wind %3")
                          .arg(seat)
                          .arg(p->wind())
                          .arg(bottom->wind());
        if ((seat > 0 || !seated) && items->hiddenHandView(seat)->tileCount() != p->tileCount())
            faults << QStringLiteral("seat %1 shows %2 hidden tiles, the model %3")
                          .arg(seat)
                          .arg(items->hiddenHandView(seat)->tileCount())
                          .arg(p->tileCount());
        if (codes(items->discardView(seat)->tiles()) != codes(p->discards()))
            faults << QStringLiteral("seat %1 pond [%2], the model [%3]")
                          .arg(seat)
                          .arg(codes(items->discardView(seat)->tiles()), codes(p->discards()));
        if (items->riichiStickView(seat)->isVisible() && p->riichiDiscardIndex() == -1
            && items->riichiStickView(seat)->count() > 0)
            faults << QStringLiteral("seat %1 shows a riichi stick without riichi").arg(seat);
    }
    // Every seated player has a seat.
    for (qint32 id : seatedIds) {
        if (w.seatOf(id) == -1)
            faults << QStringLiteral("seated player %1 has no seat").arg(id);
    }
    return faults;
}

// One window over whichever model the stream makes.
struct Attached {
    QSettings settings { QStringLiteral("mj-test"), QStringLiteral("game-window-stream") };
    const bool animations;
    std::unique_ptr<GameWindow> window;
    int windowsMade = 0;
    // Comparisons made while a hand was in play: after snapshots, and after moves.
    int compared = 0;
    int movesCompared = 0;

    explicit Attached(bool animations)
        : animations(animations)
    {
    }

    void attach(GameModel& m)
    {
        // Leaving and coming back makes a new model, and the controller a new window.
        window = mjtest::makeAttachedWindow(m, OwnId, mjtest::quietContext(settings, animations), QSize(1024, 768));
        ++windowsMade;
        // Only a table on screen animates.
        if (animations)
            window->show();
    }

    void hook(RunOptions& o)
    {
        o.onModel = [this](GameModel& m) { attach(m); };
        o.afterSnapshot = [this](const GameModel& m) {
            if (!window)
                return QStringList { QStringLiteral("no window") };
            // The window catches up with its queue before it is compared.
            window->flushActions();
            if (m.isHandInPlay())
                ++compared;
            return compareWindow(*window, m);
        };
        // Between snapshots the window follows the model's events alone: the same agreement
        // once its queue has caught up (it is left to catch up at its own pace).
        o.afterMove = [this](const GameModel& m) {
            if (!window || window->isBusy() || !m.isHandInPlay())
                return QStringList();
            ++movesCompared;
            return compareWindow(*window, m);
        };
    }
};

QString where(const RunOptions& o, bool animations)
{
    return QStringLiteral("ruleset %1, variant %2, seed %3, animations %4")
        .arg(toInt(o.ruleset))
        .arg(int(o.variant))
        .arg(o.seed)
        .arg(animations ? "on" : "off");
}

}

class TestGameWindowStream : public QObject {
    Q_OBJECT

private slots:
    void watchFullBotTable_data();
    void watchFullBotTable();
    void comparisonSeesFaults();
    void mutationStreamsWithWindows_data();
    void mutationStreamsWithWindows();
};

void TestGameWindowStream::watchFullBotTable_data()
{
    QTest::addColumn<bool>("animations");
    QTest::addRow("animations off") << false;
    QTest::addRow("animations on") << true;
}

void TestGameWindowStream::watchFullBotTable()
{
    QFETCH(bool, animations);
    Attached a(animations);
    RunOptions o;
    o.ruleset = Ruleset::JapaneseRiichi;
    o.variant = Variant::WatchMidHand;
    o.seed = 5;
    o.hands = 2;
    a.hook(o);
    const RunResult r = gamestream::runStream(o);
    QVERIFY2(r.problems.isEmpty(), qPrintable(where(o, animations) + QStringLiteral(":\n") + r.problems.join(u'\n')));
    QVERIFY(r.snapshotsChecked >= 1);
    QVERIFY(a.window);
    QCOMPARE(a.windowsMade, 1);
    QVERIFY(r.eventsSent > 0);
    // The first look was a snapshot in the middle of a hand: the window was rebuilt from it.
    QVERIFY(a.compared >= 1);
    // Without animations the window never lags: it was held against the model after the moves
    // between snapshots as well.
    if (!animations)
        QVERIFY2(a.movesCompared > 50, qPrintable(QString::number(a.movesCompared)));
    // The stream's model is gone with the run: the window outlives it and its seats name no
    // record.
    QVERIFY(!a.window->model());
    for (int seat = 0; seat < GameWindow::SeatCount; ++seat)
        QVERIFY(!a.window->seatPlayer(seat));
}

void TestGameWindowStream::comparisonSeesFaults()
{
    // A window that lost its seats against a model in the middle of a hand.
    Attached a(false);
    RunOptions o;
    o.ruleset = Ruleset::JapaneseRiichi;
    o.variant = Variant::WatchMidHand;
    o.seed = 5;
    o.hands = 1;
    a.hook(o);
    QStringList faults;
    o.afterSnapshot = [&](const GameModel& m) {
        if (m.isHandInPlay() && faults.isEmpty()) {
            a.window->reset();
            faults = compareWindow(*a.window, m);
        }
        return QStringList();
    };
    gamestream::runStream(o);
    QVERIFY(faults.size() >= 4);
    QVERIFY(faults.join(u'\n').contains(QStringLiteral("seat 0 holds -1")));
    QVERIFY(faults.join(u'\n').contains(QStringLiteral("has no seat")));
}

void TestGameWindowStream::mutationStreamsWithWindows_data()
{
    QTest::addColumn<Ruleset>("ruleset");
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<bool>("animations");
    QTest::addRow("riichi watched") << Ruleset::JapaneseRiichi << Variant::Watched << quint64(11) << false;
    QTest::addRow("riichi mid-hand, animated")
        << Ruleset::JapaneseRiichi << Variant::WatchMidHand << quint64(12) << true;
    QTest::addRow("classic joined") << Ruleset::Classic << Variant::Joined << quint64(13) << false;
    QTest::addRow("classic leave mid-hand, animated")
        << Ruleset::Classic << Variant::LeaveMidHand << quint64(14) << true;
}

void TestGameWindowStream::mutationStreamsWithWindows()
{
    QFETCH(Ruleset, ruleset);
    QFETCH(Variant, variant);
    QFETCH(quint64, seed);
    QFETCH(bool, animations);
    Attached a(animations);
    RunOptions o;
    o.ruleset = ruleset;
    o.variant = variant;
    o.seed = seed;
    o.hands = 1;
    o.mutate = true;
    a.hook(o);
    const RunResult r = gamestream::runStream(o);
    QVERIFY2(r.problems.isEmpty(), qPrintable(where(o, animations) + QStringLiteral(":\n") + r.problems.join(u'\n')));
    QVERIFY2(r.snapshotsChecked >= 2, qPrintable(where(o, animations)));
    QVERIFY(a.window);
}

MJ_TEST_MAIN(TestGameWindowStream)
#include "tst_game_window_stream.moc"
