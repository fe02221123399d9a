// The per-table game model fed event by event: what it keeps after each slot, the order of
// the signals it emits where listeners depend on it, and the server slips it survives with a
// warning instead of an exception.
#include "table/GameModel.h"

#include "support/TestEnv.h"

#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>

namespace {

// Table id handed to every model and every TableInfo here; it comes back as the table argument of
// signals, which is why recorded texts read "playerSeated(10,7,1)" or "tournamentRoundEnded(7)".
constexpr qint32 TableId = 7;
// Id of the own player given to each model's constructor; recorded signal texts show it as 10, and
// in sorted id lists it comes before players 11 to 13.
constexpr qint32 Own = 10;

// Builds the table a model starts from: the ruleset picks the starting wall sizes checked in
// constructionStartsEmpty, the game type decides whom a snapshot seats and whether the table can
// be joined (1 is used for the tournament rows), and `seats` sets the capacity, which joinable
// lowers to 2 to make a table full.
TableInfo tableOf(int ruleset = 3, int gameType = 0, int seats = 4)
{
    TableInfo t;
    t.id = TableId;
    t.ruleset = ruleset;
    t.gameType = gameType;
    t.capacity = TableCapacity(seats, 0, 0);
    return t;
}

// Turns plain codes into tiles in the given order; each code is cast to std::int8_t, so only codes
// in that range keep their value.
tile_vector tiles(std::initializer_list<int> codes)
{
    tile_vector out;
    for (int c : codes)
        out.push_back(tile(std::int8_t(c)));
    return out;
}

// Inverse of tiles(), so a failing QCOMPARE prints a readable list of codes instead of tile
// values.
QList<int> codes(const tile_vector& v)
{
    QList<int> out;
    for (tile t : v)
        out << t.code;
    return out;
}

// A player record as a snapshot or a join carries it: named "p<id>", with a wind, a ready flag and
// a hidden tile count defaulting to 13, the count the claim and draw tests start from. The ready
// flag decides who a snapshot seats before the first hand (snapshotStates).
PlayerData playerOf(qint32 id, int wind, bool ready = false, qint32 count = 13)
{
    PlayerData p(id, QStringLiteral("p%1").arg(id));
    p.setWind(wind);
    p.setReady(ready);
    p.setTileCount(count);
    return p;
}

// Flattens a meld into "type/visibility/tile/slot/offset" so whole melds compare as one string and
// fit into recorded signal text; the offset is widened to int so that -1 prints as -1.
QString meldText(const meld_tuple& m)
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(int(m.type))
        .arg(m.visibility)
        .arg(int(m.t.code))
        .arg(m.claimSlot)
        .arg(int(m.claimedOffset));
}

// Every signal of a model, in the order it came, as "name(arguments)".
struct Recorder {
    // Texts recorded since the last take(), oldest first.
    QStringList events;

    // Every connection uses the model as its context object, so the connections end with the
    // model; the lambdas hold `this`, so a Recorder has to be alive whenever the model emits.
    // Signals not connected here, such as the suggestion and claim signals named in
    // interfaceOrder, are not recorded.
    explicit Recorder(GameModel& m)
    {
        QObject::connect(&m, &GameModel::modelReset, &m, [this] { events << "modelReset"; });
        // The state is read from the model when the signal arrives, so the text shows the new
        // number, e.g. "gameStateChanged:2" right after a hand starts.
        QObject::connect(&m, &GameModel::gameStateChanged, &m,
            [this, &m] { events << QStringLiteral("gameStateChanged:%1").arg(m.gameState()); });
        QObject::connect(&m, &GameModel::playerJoined, &m,
            [this](const PlayerData& p) { events << QStringLiteral("playerJoined(%1)").arg(p.id()); });
        QObject::connect(
            &m, &GameModel::playerLeft, &m, [this](qint32 id) { events << QStringLiteral("playerLeft(%1)").arg(id); });
        QObject::connect(&m, &GameModel::startHand, &m,
            [this](bool newRound) { events << QStringLiteral("startHand(%1)").arg(newRound); });
        QObject::connect(&m, &GameModel::tileClaimed, &m,
            [this](qint32 from, qint32 by) { events << QStringLiteral("tileClaimed(%1,%2)").arg(from).arg(by); });
        QObject::connect(&m, &GameModel::tileDiscarded, &m, [this](qint32 id, tile t, bool riichi) {
            events << QStringLiteral("tileDiscarded(%1,%2,%3)").arg(id).arg(int(t.code)).arg(riichi);
        });
        // Only the count and the dead-wall flag are kept; bools print as 0 or 1 through
        // QString::arg, as in "hiddenTilesFromWall(11,1,1)".
        QObject::connect(&m, &GameModel::hiddenTilesFromWall, &m, [this](qint32 id, qint32 n, bool dead) {
            events << QStringLiteral("hiddenTilesFromWall(%1,%2,%3)").arg(id).arg(n).arg(dead);
        });
        QObject::connect(&m, &GameModel::meldDeclared, &m, [this](qint32 id, const meld_tuple& meld) {
            events << QStringLiteral("meldDeclared(%1,%2)").arg(id).arg(meldText(meld));
        });
        // Only the number of tiles is kept, so "tilesFromWall(10,2,0)" does not say which tiles
        // came; simpleSlots checks those through the model.
        QObject::connect(&m, &GameModel::tilesFromWall, &m, [this](qint32 id, const tile_vector& t, bool dead) {
            events << QStringLiteral("tilesFromWall(%1,%2,%3)").arg(id).arg(t.size()).arg(dead);
        });
        QObject::connect(&m, &GameModel::bonusDeclared, &m, [this](qint32 id, const tile_vector& t) {
            events << QStringLiteral("bonusDeclared(%1,%2)").arg(id).arg(t.size());
        });
        // The time span is dropped, so timing never enters a comparison; waitingFor likewise
        // records only how many ids it names.
        QObject::connect(&m, &GameModel::playerShouldAct, &m,
            [this](qint32 id, const TimeSpan&) { events << QStringLiteral("playerShouldAct(%1)").arg(id); });
        QObject::connect(&m, &GameModel::waitingFor, &m,
            [this](WaitCondition::enum_t, const TimeSpan&, const std::vector<qint32>& ids) {
                events << QStringLiteral("waitingFor(%1)").arg(ids.size());
            });
        QObject::connect(&m, &GameModel::waitingOver, &m, [this] { events << "waitingOver"; });
        // Records the size of the private hand only.
        QObject::connect(&m, &GameModel::privatePlayerData, &m, [this](const PrivatePlayerData& d) {
            events << QStringLiteral("privatePlayerData(%1)").arg(d.tiles.size());
        });
        QObject::connect(
            &m, &GameModel::kanDora, &m, [this](tile t) { events << QStringLiteral("kanDora(%1)").arg(int(t.code)); });
        QObject::connect(&m, &GameModel::furitenChanged, &m,
            [this](bool f) { events << QStringLiteral("furitenChanged(%1)").arg(f); });
        QObject::connect(&m, &GameModel::activeChanged, &m,
            [this](bool a) { events << QStringLiteral("activeChanged(%1)").arg(a); });
        QObject::connect(&m, &GameModel::tableInfoChanged, &m, [this] { events << "tableInfoChanged"; });
        QObject::connect(&m, &GameModel::tournamentInfoChanged, &m, [this] { events << "tournamentInfoChanged"; });
        QObject::connect(&m, &GameModel::handEnd, &m, [this] { events << "handEnd"; });
        QObject::connect(&m, &GameModel::endOfTournamentRound, &m,
            [this](bool last) { events << QStringLiteral("endOfTournamentRound(%1)").arg(last); });
        QObject::connect(&m, &GameModel::tournamentRankings, &m, [this] { events << "tournamentRankings"; });
        QObject::connect(&m, &GameModel::tournamentRoundEnded, &m,
            [this](qint32 id) { events << QStringLiteral("tournamentRoundEnded(%1)").arg(id); });
        QObject::connect(&m, &GameModel::areYouReady, &m,
            [this](const TimeSpan&, bool seated) { events << QStringLiteral("areYouReady(%1)").arg(seated); });
        QObject::connect(&m, &GameModel::playerIsReady, &m,
            [this](qint32 id) { events << QStringLiteral("playerIsReady(%1)").arg(id); });
        // Player states are recorded by name through playerStateName, so lists read
        // "playerStateChanged:PLAYING".
        QObject::connect(&m, &GameModel::playerStateChanged, &m, [this](GameModel::player_state_t s) {
            events << QStringLiteral("playerStateChanged:%1").arg(GameModel::playerStateName(s));
        });
        QObject::connect(&m, &GameModel::wallStateChanged, &m, [this] { events << "wallStateChanged"; });
        QObject::connect(&m, &GameModel::seatsRemainingChanged, &m,
            [this](int n) { events << QStringLiteral("seatsRemainingChanged(%1)").arg(n); });
        QObject::connect(&m, &GameModel::joinableChanged, &m,
            [this](bool j) { events << QStringLiteral("joinableChanged(%1)").arg(j); });
        QObject::connect(&m, &GameModel::playerSeated, &m, [this](qint32 id, qint32 table, bool fromData) {
            events << QStringLiteral("playerSeated(%1,%2,%3)").arg(id).arg(table).arg(fromData);
        });
        QObject::connect(&m, &GameModel::playerUnseated, &m,
            [this](qint32 id, qint32 table) { events << QStringLiteral("playerUnseated(%1,%2)").arg(id).arg(table); });
    }

    // Hands back everything recorded and starts a fresh list, so each comparison covers only the
    // signals since the previous take(); tests call it and drop the result to skip signals they do
    // not check.
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
};

// WallState fields in order: dead-wall position, dora tiles, live tiles, dead-wall tiles, tiles
// dealt from the dead wall, as snapshotIsAFullRestore reads them back; position 4 matches what a
// new model reports.
WallState wallOf(int live, int dead, int dealt = 0, const tile_vector& dora = {})
{
    return WallState { 4, dora, live, dead, dealt };
}

// TableState fields in order: head player, prevalent wind (east here), a third field left at 0,
// last discarder, riichi sticks, counter sticks, as handStartResetsTheHand reads them back.
TableState tableStateOf(qint32 head = Own, qint32 lastDiscarder = -1)
{
    return TableState { head, EAST, 0, lastDiscarder, 0, 0 };
}

// A hand in play, the own player seated at east with `hand`; players 11-13 at south, west
// and north with 13 hidden tiles each.
void startPlaying(GameModel& m, const tile_vector& hand, int live = 70, int dead = 14)
{
    // Joining first makes the snapshot that follows add the own player and put him in PLAYING for
    // this state; without it he stays a watcher.
    m.setJoined();
    // Each listed player starts with 13 hidden tiles from playerOf; the own count is then replaced
    // by the private hand that follows.
    m.onGameData(1, server_game_state::TILE_DISCARDED_STATE,
        { playerOf(Own, EAST), playerOf(11, SOUTH), playerOf(12, WEST), playerOf(13, NORTH) }, tableStateOf(),
        wallOf(live, dead));
    // Private data carries the own hand, then the active and furiten flags (simpleSlots sends
    // false, true and reads back inactive and furiten); it sets the own tile count to the hand's
    // size, so later counts start from the hand, e.g. 8 in ownHandAndCountsFollowMelds.
    m.onPrivatePlayerData(PrivatePlayerData { hand, true, false });
}

// Expects one warning matching `pattern`.
void expectWarning(const char* pattern)
{
    // Each call allows exactly one matching warning and must come before the slot that warns; with
    // failOnWarning in init, an unannounced warning fails the test, and so does an announced one
    // that never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString::fromLatin1(pattern)));
}

}

// Each private slot is a test function; one with a _data sibling runs once for every row the
// sibling adds.
class TestGameModel : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function; together with ignoreMessage, directly or through
    // expectWarning, this leaves only the warnings a test announces.
    void init()
    {
        // Every warning a test does not announce is a failure.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void constructionStartsEmpty_data();
    void constructionStartsEmpty();
    void wallCounters_data();
    void wallCounters();
    void handStartResetsTheHand();
    void claimSlotOf_data();
    void claimSlotOf();
    void claimedOffsetOf_data();
    void claimedOffsetOf();
    void claimFillsSlotAndOffset_data();
    void claimFillsSlotAndOffset();
    void ownHandAndCountsFollowMelds_data();
    void ownHandAndCountsFollowMelds();
    void pongToKong_data();
    void pongToKong();
    void bonusTiles();
    void claimWithoutDiscardChangesNothing();
    void snapshotStates_data();
    void snapshotStates();
    void snapshotLastDiscard_data();
    void snapshotLastDiscard();
    void snapshotMeldSlots_data();
    void snapshotMeldSlots();
    void snapshotIsAFullRestore();
    void delayedLeave();
    void handEndAppliesResultsBeforeRemovals();
    void immediateLeaveAndKick();
    void seatedPlayerLifecycle();
    void stateWarnings_data();
    void stateWarnings();
    void joinable_data();
    void joinable();
    void sticksSeatsAndActor();
    void tournamentRoundEndWhileWatching_data();
    void tournamentRoundEndWhileWatching();
    void unknownPlayersAreDropped_data();
    void unknownPlayersAreDropped();
    void ownHandLackingATile();
    void tableInfoUpdates();
    void interfaceOrder();
    void simpleSlots_data();
    void simpleSlots();
    void playerJoinedOutsideAHand();
    void joinedSnapshotListingOwnAsReady();
    void drawCountsOutOfRange_data();
    void drawCountsOutOfRange();
};

// One row per ruleset number with the wall a new model must show: International has no dead wall,
// the others start with 14 dead tiles and a live wall of 130, 122 or 94.
void TestGameModel::constructionStartsEmpty_data()
{
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("dead");
    QTest::addRow("Classic") << 0 << 130 << 14;
    QTest::addRow("International") << 1 << 144 << 0;
    QTest::addRow("EMA Riichi") << 2 << 122 << 14;
    QTest::addRow("Japanese Riichi") << 3 << 122 << 14;
    QTest::addRow("Kansai Riichi") << 4 << 94 << 14;
    QTest::addRow("Hong Kong") << 5 << 130 << 14;
}

void TestGameModel::constructionStartsEmpty()
{
    QFETCH(int, ruleset);
    QFETCH(int, live);
    QFETCH(int, dead);
    // A model without any event yet: every id is -1, there are no players, nothing is joined and
    // the wall counters come from the ruleset alone.
    GameModel m(TableId, tableOf(ruleset), Own, QStringLiteral("me"));
    QCOMPARE(m.tableId(), TableId);
    QCOMPARE(m.ownPlayerId(), Own);
    QCOMPARE(m.ownName(), QStringLiteral("me"));
    QCOMPARE(m.liveTiles(), live);
    QCOMPARE(m.deadWallTiles(), dead);
    // Position 4 and nothing dealt hold before any WallState arrives; wallOf() sends the same
    // position.
    QCOMPARE(m.deadWallPosition(), 4);
    QCOMPARE(m.deadWallTilesDealt(), 0);
    QCOMPARE(m.gameState(), int(GameModel::NothingKnown));
    QCOMPARE(m.playerState(), GameModel::NO_PLAYER_STATE);
    QCOMPARE(m.headPlayerId(), -1);
    QCOMPARE(m.handId(), qint64(-1));
    QCOMPARE(m.lastDiscarderId(), -1);
    // With no discard recorded the tile reads as code 0, alongside lastDiscarderId -1.
    QCOMPARE(int(m.lastDiscardedTile().code), 0);
    QVERIFY(m.players().empty());
    QVERIFY(!m.isJoinable());
    QVERIFY(!m.isJoined());
    QCOMPARE(m.currentActor().first, -1);
    // No event has reached the model, so no slip has been counted.
    QCOMPARE(m.warningCount(), qint64(0));
}

// Each step: a draw of `count` tiles by the own player (own) or another, from the live or the
// dead wall; then the three counters.
struct Draw {
    // True: the own player draws `count` copies of tile 5 through onTilesFromWall; false: player
    // 11 draws hidden tiles through onHiddenTilesFromWall.
    bool own;
    int count;
    // Whether the draw is a replacement from the dead wall; how that moves the counters depends on
    // the ruleset.
    bool fromDead;
    // Expected live tiles after this step.
    int live;
    // Expected dead-wall tiles after this step.
    int dead;
    // Expected tiles dealt from the dead wall so far; every dead-wall draw adds its count, even
    // under rulesets where the tile comes off the live count.
    int dealt;
};
using Draws = QList<Draw>;
// Registers the list with Qt's meta-type system so addColumn<Draws> and QFETCH can carry it.
Q_DECLARE_METATYPE(Draws)

void TestGameModel::wallCounters_data()
{
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("dead");
    QTest::addColumn<Draws>("draws");
    // Plain draws lower only the live wall by their count, 70 - 1 - 1 - 13 = 55, while the dead
    // wall stays 14.
    QTest::addRow("live wall draws") << 3 << 70 << 14
                                     << Draws { { false, 1, false, 69, 14, 0 }, { true, 1, false, 68, 14, 0 },
                                            { false, 13, false, 55, 14, 0 } };
    // Classic keeps the dead wall at 13 or 14: a replacement takes one dead tile, and when that
    // leaves 12, two live tiles refill it to 14. From 100/14: 100/13, then 12 refilled to 14 with
    // live 98, then 98/13, then 96/14; dealt 1 to 4.
    QTest::addRow("Classic refill 14-13-12-14") << 0 << 100 << 14
                                                << Draws { { false, 1, true, 100, 13, 1 }, { true, 1, true, 98, 14, 2 },
                                                       { false, 1, true, 98, 13, 3 }, { false, 1, true, 96, 14, 4 } };
    // Ruleset 5 follows the Classic pattern; both draws are the own player's, from 60/14 to 60/13
    // and then 58/14.
    QTest::addRow("Hong Kong refills as Classic")
        << 5 << 60 << 14 << Draws { { true, 1, true, 60, 13, 1 }, { true, 1, true, 58, 14, 2 } };
    // With one live tile the refill of two does not happen: from 1/13 the dead wall falls to 12
    // and then 11 while live stays 1.
    QTest::addRow("Classic refill never takes the live wall below 0")
        << 0 << 1 << 13 << Draws { { false, 1, true, 1, 12, 1 }, { false, 1, true, 1, 11, 2 } };
    // Two live tiles are enough for one refill: 13 falls to 12 and is refilled to 14 with live 0,
    // then 13 on the next draw.
    QTest::addRow("Classic refill from the last two live tiles")
        << 0 << 2 << 13 << Draws { { false, 1, true, 0, 14, 1 }, { false, 1, true, 0, 13, 2 } };
    // With no dead wall each replacement takes a live tile, 50 to 49 to 48, while dealt still
    // counts 1 and 2.
    QTest::addRow("International replacements come from the live wall")
        << 1 << 50 << 0 << Draws { { false, 1, true, 49, 0, 1 }, { true, 1, true, 48, 0, 2 } };
    // Ruleset 2 takes replacements off the live count and keeps the dead wall at 14: 3 - 1 = 2,
    // then 2 - 2 = 0, dealt 1 + 2 = 3.
    QTest::addRow("riichi replacements lower the live wall")
        << 2 << 3 << 14 << Draws { { false, 1, true, 2, 14, 1 }, { true, 2, true, 0, 14, 3 } };
    // Once live is at 0 (1 - 1), the next replacement lowers the dead wall instead, 14 to 13.
    QTest::addRow("riichi replacements from the dead wall once the live wall is empty")
        << 4 << 1 << 14 << Draws { { false, 1, true, 0, 14, 1 }, { false, 1, true, 0, 13, 2 } };
}

void TestGameModel::wallCounters()
{
    QFETCH(int, ruleset);
    QFETCH(int, live);
    QFETCH(int, dead);
    QFETCH(Draws, draws);
    GameModel m(TableId, tableOf(ruleset), Own, QStringLiteral("me"));
    // The hand does not matter here; the walls come from the row.
    startPlaying(m, tiles({ 1, 2, 3 }), live, dead);
    QCOMPARE(m.liveTiles(), live);
    QCOMPARE(m.deadWallTiles(), dead);
    for (int i = 0; i < draws.size(); ++i) {
        const Draw& d = draws.at(i);
        if (d.own)
            m.onTilesFromWall(tile_vector(std::size_t(d.count), tile(5)), d.fromDead);
        else
            m.onHiddenTilesFromWall(11, d.count, d.fromDead);
        // The step index is compared along with the counters so a failure message shows which step
        // diverged.
        QCOMPARE(QList<int>({ i, m.liveTiles(), m.deadWallTiles(), m.deadWallTilesDealt() }),
            QList<int>({ i, d.live, d.dead, d.dealt }));
    }
    // No step, not even one that cannot refill, is a slip the model warns about.
    QCOMPARE(m.warningCount(), qint64(0));
}

void TestGameModel::handStartResetsTheHand()
{
    GameModel m(TableId, tableOf(0), Own, QStringLiteral("me"));
    startPlaying(m, tiles({ 1, 2, 3, 4 }));
    // Leaves traces of a hand in each area a new hand must clear: an own riichi discard, furiten,
    // a dead-wall draw by 11, an acting player and the hand end.
    m.onTileDiscarded(Own, tile(1), true);
    m.onFuritenChanged(true);
    m.onHiddenTilesFromWall(11, 1, true);
    m.onPlayerShouldAct(12, TimeSpan());
    m.onHandEnd(EndHand {});
    // After the hand end the own player is scoring, the state onStartHand has to leave.
    QCOMPARE(m.playerState(), GameModel::SCORING);

    Recorder rec(m);
    Seating seating;
    seating.playerIds = { 12, 13, Own, 99 }; // 99 is nobody: skipped
    // Each entry is {player, score, round score}, read back as score() and roundScore().
    const round_score_vector scores { { 11, 300, 2 }, { Own, 150, 1 } };
    // Hand id 5, a new round (recorded as startHand(1)), head 12, prevalent south, 3 riichi and 2
    // counter sticks; the wall event says 0/0 but carries dora 9.
    m.onStartHand(5, seating, scores, true, TableState { 12, SOUTH, 0, -1, 3, 2 }, wallOf(0, 0, 0, tiles({ 9 })));

    // The wall goes out first, then the game state, then the own player state, and startHand last,
    // so a startHand listener sees the whole new hand.
    QCOMPARE(rec.take(),
        QStringList({ "wallStateChanged", "gameStateChanged:2", "playerStateChanged:PLAYING", "startHand(1)" }));
    QCOMPARE(m.handId(), qint64(5));
    QCOMPARE(m.headPlayerId(), 12);
    QCOMPARE(m.prevalentWind(), int(SOUTH));
    QCOMPARE(m.tableRiichiSticks(), 3);
    QCOMPARE(m.counterSticks(), 2);
    // riichiSticks adds one stick per player with a riichi discard to the table's sticks; the
    // reset cleared the own riichi discard, so the total is the table's 3 (compare 2 + 2 in
    // sticksSeatsAndActor).
    QCOMPARE(m.riichiSticks(), 3);
    QVERIFY(m.isGameInProgress());
    // Walls of the ruleset, whatever the event says; the dora from the event.
    QCOMPARE(m.liveTiles(), 130);
    QCOMPARE(m.deadWallTiles(), 14);
    QCOMPARE(m.deadWallTilesDealt(), 0);
    QCOMPARE(codes(m.doraTiles()), QList<int>({ 9 }));
    // The last discard of the old hand is forgotten.
    QCOMPARE(m.lastDiscarderId(), -1);

    const PlayerData* own = m.ownPlayer();
    QVERIFY(own);
    QCOMPARE(own->wind(), int(WEST));
    // The own hand is emptied; onPrivatePlayerData fills it.
    QVERIFY(own->tiles().empty());
    QVERIFY(own->discards().empty());
    QCOMPARE(own->riichiDiscardIndex(), -1);
    QVERIFY(!own->isFuriten());
    // Readiness does not carry into the hand, but the seat does.
    QVERIFY(!own->isReady());
    QVERIFY(own->isSeated());
    QCOMPARE(own->score(), 150);
    QCOMPARE(own->roundScore(), 1);
    QCOMPARE(m.findPlayer(11)->score(), 300);
    QCOMPARE(m.findPlayer(11)->roundScore(), 2);
    // 11 has no place in the seating, yet his hidden tiles are cleared and his score set like
    // everyone's.
    QCOMPARE(m.findPlayer(11)->tileCount(), 0);
    // Winds: east 12, south 13, west own; 11 keeps his old one.
    QCOMPARE(m.findPlayer(12)->wind(), int(EAST));
    QCOMPARE(m.findPlayer(13)->wind(), int(SOUTH));
    QCOMPARE(m.playerByWind(EAST)->id(), 12);
    // The free-seat count is back at four once the hand starts, as in seatedPlayerLifecycle.
    QCOMPARE(m.seatsRemaining(), 4);
    QCOMPARE(m.warningCount(), qint64(0));
}

void TestGameModel::claimSlotOf_data()
{
    // Winds as numbers 0 to 3, east to north, as the row names give them.
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("giver");
    QTest::addColumn<int>("slot");
    // The rows fit slot = (owner - giver + 3) mod 4: 0 is the player before, 1 opposite, 2 after,
    // and a claim from oneself gives -1. North from east: (3 - 0 + 3) mod 4 = 2.
    QTest::addRow("east from north, the player before") << 0 << 3 << 0;
    QTest::addRow("east from west, opposite") << 0 << 2 << 1;
    QTest::addRow("east from south, the player after") << 0 << 1 << 2;
    QTest::addRow("east from east, himself") << 0 << 0 << -1;
    QTest::addRow("south from east") << 1 << 0 << 0;
    QTest::addRow("north from west") << 3 << 2 << 0;
    QTest::addRow("north from east") << 3 << 0 << 2;
    QTest::addRow("west from east") << 2 << 0 << 1;
    QTest::addRow("west from west") << 2 << 2 << -1;
}

void TestGameModel::claimSlotOf()
{
    QFETCH(int, owner);
    QFETCH(int, giver);
    QFETCH(int, slot);
    // The free function, not a model member, hence the global scope.
    QCOMPARE(::claimSlotOf(owner, giver), slot);
}

void TestGameModel::claimedOffsetOf_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("claimed");
    QTest::addColumn<int>("meldTile");
    QTest::addColumn<int>("offset");
    // For a chow the offset is the claimed code minus the meld's first code when that is 0, 1 or
    // 2, e.g. 5 - 3 = 2; pong and kong give 0 when the tiles match; everything else is -1.
    QTest::addRow("chow, first tile") << int(CHOW) << 3 << 3 << 0;
    QTest::addRow("chow, middle tile") << int(CHOW) << 4 << 3 << 1;
    QTest::addRow("chow, last tile") << int(CHOW) << 5 << 3 << 2;
    QTest::addRow("chow, past the end") << int(CHOW) << 6 << 3 << -1;
    QTest::addRow("chow, before the start") << int(CHOW) << 2 << 3 << -1;
    QTest::addRow("pong") << int(PONG) << 30 << 30 << 0;
    QTest::addRow("pong of another tile") << int(PONG) << 31 << 30 << -1;
    QTest::addRow("kong") << int(KONG) << 8 << 8 << 0;
    QTest::addRow("bonus is never claimed") << int(BONUS) << 34 << 34 << -1;
}

void TestGameModel::claimedOffsetOf()
{
    QFETCH(int, type);
    QFETCH(int, claimed);
    QFETCH(int, meldTile);
    QFETCH(int, offset);
    // Codes go through std::int8_t as in tiles().
    QCOMPARE(::claimedOffsetOf(type, tile(std::int8_t(claimed)), tile(std::int8_t(meldTile))), offset);
}

void TestGameModel::claimFillsSlotAndOffset_data()
{
    QTest::addColumn<qint32>("discarder");
    QTest::addColumn<qint32>("claimer");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("discard");
    QTest::addColumn<int>("meldTile");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("offset");
    // An empty warning means the row expects none and a warning count of 0; otherwise exactly one.
    QTest::addColumn<QString>("warning");
    // Winds: own east, 11 south, 12 west, 13 north.
    QTest::addRow("chow from the left") << qint32(13) << Own << int(CHOW) << 4 << 3 << 0 << 1 << QString();
    // Own east, 12 west: (0 - 2 + 3) mod 4 = 1, opposite.
    QTest::addRow("pong from opposite") << qint32(12) << Own << int(PONG) << 20 << 20 << 1 << 0 << QString();
    // 11 south gives (0 - 1 + 3) mod 4 = 2, the player after.
    QTest::addRow("kong from the right") << qint32(11) << Own << int(KONG) << 20 << 20 << 2 << 0 << QString();
    // The own player (east) discards and 12 (west) pongs: (2 - 0 + 3) mod 4 = 1.
    QTest::addRow("another player's pong") << Own << qint32(12) << int(PONG) << 22 << 22 << 1 << 0 << QString();
    // Claimed 7 against a chow from 3 lies 4 past the start: the slot is still filled, the offset
    // becomes -1 and the model warns.
    QTest::addRow("chow outside the meld")
        << qint32(13) << Own << int(CHOW) << 7 << 3 << 0 << -1 << QStringLiteral("meld: claimed .* is not in the meld");
    // 12 claims his own discard; no seat lies between, so the slot stays -1 with a warning while
    // the pong offset is still 0.
    QTest::addRow("claim from the own seat")
        << qint32(12) << qint32(12) << int(PONG) << 22 << 22 << -1 << 0 << QStringLiteral("claims from player 12");
}

void TestGameModel::claimFillsSlotAndOffset()
{
    QFETCH(qint32, discarder);
    QFETCH(qint32, claimer);
    QFETCH(int, type);
    QFETCH(int, discard);
    QFETCH(int, meldTile);
    QFETCH(int, slot);
    QFETCH(int, offset);
    QFETCH(QString, warning);
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    // The hand holds what every own meld in the rows needs, so no "own hand lacks" warning mixes
    // in.
    startPlaying(m, tiles({ 3, 4, 5, 6, 20, 20, 20, 22, 22, 7 }));
    // The discard comes before the Recorder, so only the claim and the meld are recorded.
    m.onTileDiscarded(discarder, tile(std::int8_t(discard)), false);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    Recorder rec(m);
    m.onTileClaimed(claimer);
    // The meld arrives with slot and offset unknown (-1); the model fills both from the claimed
    // discard and the seats, and meldDeclared already carries the filled values.
    m.onMeldDeclared(claimer, meld_tuple { meld(type), 0, tile(std::int8_t(meldTile)), -1, -1 });

    const meld_tuple expected { meld(type), 0, tile(std::int8_t(meldTile)), slot, std::int8_t(offset) };
    QCOMPARE(rec.take(),
        QStringList({ QStringLiteral("tileClaimed(%1,%2)").arg(discarder).arg(claimer),
            QStringLiteral("meldDeclared(%1,%2)").arg(claimer).arg(meldText(expected)) }));
    QCOMPARE(m.findPlayer(claimer)->melds().size(), std::size_t(1));
    QCOMPARE(meldText(m.findPlayer(claimer)->melds().front()), meldText(expected));
    // The claim takes the discard off the discarder's list and clears the last discard, marking it
    // TakenIntoMeld.
    QVERIFY(m.findPlayer(discarder)->discards().empty());
    QCOMPARE(m.lastDiscarderId(), -1);
    QCOMPARE(m.lastDiscardState(), int(GameModel::TakenIntoMeld));
    QCOMPARE(m.warningCount(), qint64(warning.isEmpty() ? 0 : 1));
}

void TestGameModel::ownHandAndCountsFollowMelds_data()
{
    QTest::addColumn<qint32>("claimer");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("visibility");
    QTest::addColumn<int>("discard"); // -1: a meld of the player's own tiles
    QTest::addColumn<int>("meldTile");
    QTest::addColumn<QList<int>>("ownAfter");
    // The own player starts with 8: a claim adds the discard and the meld takes its tiles, chow
    // and pong 8 + 1 - 3 = 6, exposed kong 8 + 1 - 4 = 5, concealed kong 8 + 1 drawn - 4 = 5; for
    // 11 the same on 13 gives 11 and 10.
    QTest::addColumn<int>("countAfter");
    // Own hand before: 3 4 5 20 20 20 28 28; the others hold 13; player 13 (north) discards.
    QTest::addRow("own chow of a discard")
        << Own << int(CHOW) << 0 << 5 << 3 << QList<int>({ 5, 20, 20, 20, 28, 28 }) << 6;
    // The three 28s leave, the claimed one included.
    QTest::addRow("own pong of a discard")
        << Own << int(PONG) << 0 << 28 << 28 << QList<int>({ 3, 4, 5, 20, 20, 20 }) << 6;
    QTest::addRow("own exposed kong of a discard")
        << Own << int(KONG) << 0 << 20 << 20 << QList<int>({ 3, 4, 5, 28, 28 }) << 5;
    // Visibility 2 with no discard: the fourth 20 comes as a draw.
    QTest::addRow("own concealed kong after a draw")
        << Own << int(KONG) << 2 << -1 << 20 << QList<int>({ 3, 4, 5, 28, 28 }) << 5;
    // Hands of others are not known, so ownAfter is empty and only the count is checked.
    QTest::addRow("other's chow of a discard") << qint32(11) << int(CHOW) << 0 << 5 << 3 << QList<int>() << 11;
    QTest::addRow("other's pong of a discard") << qint32(11) << int(PONG) << 0 << 28 << 28 << QList<int>() << 11;
    QTest::addRow("other's exposed kong") << qint32(11) << int(KONG) << 0 << 20 << 20 << QList<int>() << 10;
    QTest::addRow("other's concealed kong after a draw")
        << qint32(11) << int(KONG) << 2 << -1 << 20 << QList<int>() << 10;
}

void TestGameModel::ownHandAndCountsFollowMelds()
{
    QFETCH(qint32, claimer);
    QFETCH(int, type);
    QFETCH(int, visibility);
    QFETCH(int, discard);
    QFETCH(int, meldTile);
    QFETCH(QList<int>, ownAfter);
    QFETCH(int, countAfter);
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    // The hand arrives unsorted, 28 first and last; the ownAfter lists come back in ascending code
    // order, so the own hand is kept sorted.
    startPlaying(m, tiles({ 28, 3, 4, 5, 20, 20, 20, 28 }));
    // Rows without a discard declare a concealed meld after a draw instead of a claim.
    const bool claimed = discard != -1;
    if (claimed) {
        m.onTileDiscarded(13, tile(std::int8_t(discard)), false);
        m.onTileClaimed(claimer);
    } else if (claimer == Own) {
        // The own player draws the fourth 20 his concealed kong needs.
        m.onTilesFromWall(tiles({ 20 }), false);
    } else {
        // Another player's draw is hidden: only his count rises, 13 to 14.
        m.onHiddenTilesFromWall(claimer, 1, false);
    }
    // Slot and offset are left at -1; this test checks hands and counts only.
    m.onMeldDeclared(claimer, meld_tuple { meld(type), visibility, tile(std::int8_t(meldTile)), -1, -1 });

    const PlayerData* p = m.findPlayer(claimer);
    // The meld empties the list of freshly drawn tiles, claimed or drawn alike.
    QVERIFY(p->drawnTiles().empty());
    if (claimer == Own)
        QCOMPARE(codes(p->tiles()), ownAfter);
    QCOMPARE(p->tileCount(), countAfter);
    // Discarding lowered 13's count to 12; with no discard he keeps 13.
    QCOMPARE(m.findPlayer(13)->tileCount(), claimed ? 12 : 13);
    QCOMPARE(m.warningCount(), qint64(0));
}

void TestGameModel::pongToKong_data()
{
    QTest::addColumn<qint32>("player");
    QTest::addColumn<bool>("hasPong");
    QTest::addRow("own pong becomes a kong") << Own << true;
    QTest::addRow("other's pong becomes a kong") << qint32(11) << true;
    QTest::addRow("own kong without a pong") << Own << false;
    QTest::addRow("other's kong without a pong") << qint32(11) << false;
}

void TestGameModel::pongToKong()
{
    QFETCH(qint32, player);
    QFETCH(bool, hasPong);
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    // Own hand 0 1 2 9 9: with a claimed 9 it makes the pong, and 0 1 2 make the chow declared
    // next.
    startPlaying(m, tiles({ 0, 1, 2, 9, 9 }));
    // 12 (west) discards 9 or 30; the player pongs it, then draws the fourth.
    const int t = hasPong ? 9 : 30;
    // Only the hasPong rows claim 12's discard and declare the pong, which becomes the player's
    // first meld.
    if (hasPong) {
        m.onTileDiscarded(12, tile(9), false);
        m.onTileClaimed(player);
        m.onMeldDeclared(player, meld_tuple { PONG, 0, tile(9), -1, -1 });
    }
    // A chow declared after the pong shows that the kong replaces the pong in place instead of
    // being appended.
    m.onMeldDeclared(player, meld_tuple { CHOW, 0, tile(0), -1, -1 });
    // The fourth tile arrives as a draw: visible for the own player, hidden for 11.
    if (player == Own)
        m.onTilesFromWall(tiles({ t }), false);
    else
        m.onHiddenTilesFromWall(player, 1, false);
    // Taken after the draw, so the checks below see only what the upgrade changes.
    const std::size_t meldsBefore = m.findPlayer(player)->melds().size();
    const qint32 countBefore = m.findPlayer(player)->tileCount();

    // Without a pong the model warns and makes no kong, yet the drawn tile still leaves the hand
    // and the count drops by one.
    if (!hasPong)
        expectWarning("has no pong of .* to make a kong");
    Recorder rec(m);
    m.onMeldDeclared(player, meld_tuple { PONG_TO_KONG, 1, tile(std::int8_t(t)), -1, -1 });

    const PlayerData* p = m.findPlayer(player);
    // Upgrading never adds a meld; the pong is changed where it stands.
    QCOMPARE(p->melds().size(), meldsBefore);
    QVERIFY(p->drawnTiles().empty());
    QCOMPARE(p->tileCount(), countBefore - 1);
    if (hasPong) {
        // The pong keeps its place and the seat it was claimed from (12, west).
        const meld_tuple& kong = p->melds().front();
        QCOMPARE(int(kong.type), int(KONG));
        QCOMPARE(int(kong.t.code), 9);
        // The slot is recomputed from the player's wind and west, the seat the pong came from: 1
        // for the own player at east.
        QCOMPARE(kong.claimSlot, ::claimSlotOf(p->wind(), WEST));
        QCOMPARE(int(p->melds().back().type), int(CHOW));
    } else {
        QVERIFY(std::none_of(p->melds().begin(), p->melds().end(), [](const meld_tuple& e) { return e.type == KONG; }));
    }
    // No copy of the kong tile remains in the own hand, the drawn one included.
    if (player == Own)
        QCOMPARE(std::count(p->tiles().begin(), p->tiles().end(), tile(std::int8_t(t))), std::ptrdiff_t(0));
    // Exactly one signal for the upgrade.
    QCOMPARE(rec.take().size(), 1);
    QCOMPARE(m.warningCount(), qint64(hasPong ? 0 : 1));
}

void TestGameModel::bonusTiles()
{
    GameModel m(TableId, tableOf(0), Own, QStringLiteral("me"));
    // Ruleset 0; the own hand holds the two tiles declared below plus 1 and 5.
    startPlaying(m, tiles({ 1, 34, 39, 5 }));
    Recorder rec(m);
    // The own declaration removes the tiles from the hand; the other player's lowers only his
    // count, 13 to 12.
    m.onDeclareBonus(Own, tiles({ 34, 39 }));
    m.onDeclareBonus(11, tiles({ 35 }));

    QCOMPARE(rec.take(), QStringList({ "bonusDeclared(10,2)", "bonusDeclared(11,1)" }));
    const PlayerData* own = m.ownPlayer();
    QCOMPARE(codes(own->tiles()), QList<int>({ 1, 5 }));
    QCOMPARE(own->tileCount(), 2);
    // Each declared tile becomes its own BONUS meld, in declaration order, 34 then 39.
    QCOMPARE(own->melds().size(), std::size_t(2));
    for (const meld_tuple& b : own->melds()) {
        QCOMPARE(int(b.type), int(BONUS));
        QCOMPARE(b.visibility, 0);
        QCOMPARE(b.claimSlot, -1);
        // The offset is -1 as a signed byte, read here as its unsigned value 255.
        QCOMPARE(quint8(b.claimedOffset), quint8(255));
    }
    QCOMPARE(int(own->melds().at(1).t.code), 39);
    QCOMPARE(m.findPlayer(11)->tileCount(), 12);
    // The record's own list of bonus tiles is the snapshot's.
    QVERIFY(own->bonusTiles().empty());
}

void TestGameModel::claimWithoutDiscardChangesNothing()
{
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    startPlaying(m, tiles({ 1, 2 }));
    Recorder rec(m);
    // No discard yet: the claim is ignored without a signal or warning, and 11 keeps 13 tiles.
    m.onTileClaimed(11);
    QVERIFY(rec.take().isEmpty());
    QCOMPARE(m.findPlayer(11)->tileCount(), 13);

    // A second claim of the same discard (a repeated event) takes no second tile.
    m.onTileDiscarded(12, tile(5), false);
    // Two discards by 12; the claim takes the last one, 6, and leaves 5 in his list.
    m.onTileDiscarded(12, tile(6), false);
    m.onTileClaimed(11);
    // Announced only after 11's claim, which must not warn.
    expectWarning("was claimed already");
    m.onTileClaimed(13);
    QCOMPARE(codes(m.findPlayer(12)->discards()), QList<int>({ 5 }));
    // 11 gains the claimed tile, 13 + 1 = 14; 13's refused claim gives him nothing.
    QCOMPARE(m.findPlayer(11)->tileCount(), 14);
    QCOMPARE(m.findPlayer(13)->tileCount(), 13);
    QCOMPARE(rec.take(), QStringList({ "tileDiscarded(12,5,0)", "tileDiscarded(12,6,0)", "tileClaimed(12,11)" }));
}

void TestGameModel::snapshotStates_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("gameType");
    QTest::addColumn<bool>("joined");
    QTest::addColumn<int>("gameState");
    QTest::addColumn<bool>("inProgress");
    QTest::addColumn<QList<int>>("seated");
    QTest::addColumn<int>("playerState");

    // The snapshot lists 11 (ready) and 12 (not ready); a join adds the own player (10).
    const int gameStates[9] = { 1, 2, 2, 2, 2, 2, 2, 3, 3 };
    // Indexed by snapshot state 0 to 8 like the array above: a joined player is offered a seat at
    // 0, plays at 1 to 6 and scores at 7 and 8.
    const int joinedStates[9] = { GameModel::SEAT_OFFERED, GameModel::PLAYING, GameModel::PLAYING, GameModel::PLAYING,
        GameModel::PLAYING, GameModel::PLAYING, GameModel::PLAYING, GameModel::SCORING, GameModel::SCORING };
    // Every snapshot state 0 to 8 with each of four game types, joined or watching, gives one row,
    // 9 x 4 x 2 = 72 in all.
    for (int state = 0; state <= 8; ++state) {
        for (int gameType : { 0, 1, 2, -1 }) {
            for (bool joined : { false, true }) {
                QList<int> all { 11, 12 };
                // Prepending keeps the list in ascending id order, 10 before 11, as
                // seatedPlayerIds returns it.
                if (joined)
                    all.prepend(Own);
                QList<int> seated;
                // Game type 1 seats everyone listed at once; types 0 and 2 seat only the ready 11
                // at state 0 and everyone later; -1 seats nobody.
                if (gameType == 1)
                    seated = all;
                else if (gameType == 0 || gameType == 2)
                    seated = state == 0 ? QList<int> { 11 } : all;
                // A watcher stays WATCHING whatever the snapshot says.
                int playerState = GameModel::WATCHING;
                if (joined) {
                    playerState = joinedStates[state];
                    // In a tournament the own player is seated at once, so he waits.
                    if (state == 0 && gameType == 1)
                        playerState = GameModel::WAITING;
                }
                QTest::addRow("state %d, game type %d, %s", state, gameType, joined ? "joined" : "watching")
                    << state << gameType << joined << gameStates[state] << (state != 0) << seated << playerState;
            }
        }
    }
    // A state past the range yields game state 0, no game in progress, nobody seated and WATCHING
    // even after a join.
    QTest::addRow("state 9 is no state") << 9 << 0 << true << 0 << false << QList<int>() << int(GameModel::WATCHING);
}

void TestGameModel::snapshotStates()
{
    QFETCH(int, state);
    QFETCH(int, gameType);
    QFETCH(bool, joined);
    QFETCH(int, gameState);
    QFETCH(bool, inProgress);
    QFETCH(QList<int>, seated);
    QFETCH(int, playerState);
    GameModel m(TableId, tableOf(3, gameType), Own, QStringLiteral("me"));
    // Marks the model as watching before the snapshot; joined rows then call setJoined on top.
    m.onWatching(false);
    if (joined)
        m.setJoined();
    // Attached before the snapshot, so it holds every seat the snapshot announces.
    QSignalSpy seatedSpy(&m, &GameModel::playerSeated);
    m.onGameData(3, server_game_state::enum_t(state), { playerOf(12, SOUTH), playerOf(11, EAST, true) },
        tableStateOf(11), wallOf(60, 14));

    QCOMPARE(m.gameState(), gameState);
    QCOMPARE(m.isGameInProgress(), inProgress);
    const std::vector<qint32> seatedIds = m.seatedPlayerIds();
    // Seated ids come back in ascending order.
    QCOMPARE(QList<int>(seatedIds.begin(), seatedIds.end()), seated);
    QList<int> announced;
    for (const auto& args : seatedSpy) {
        QCOMPARE(args.at(1).toInt(), TableId);
        // Seats taken from snapshot data carry the table id and true as third argument; a seat
        // from a later ready carries false (seatedPlayerLifecycle).
        QCOMPARE(args.at(2).toBool(), true);
        announced << args.at(0).toInt();
    }
    // Exactly the seated players are announced, once each, in the same order.
    QCOMPARE(announced, seated);
    QCOMPARE(int(m.playerState()), playerState);
    // A joined model adds its own record to the two listed players.
    QCOMPARE(m.players().size(), std::size_t(joined ? 3 : 2));
    // The joined mark is used up by the snapshot that follows it.
    QVERIFY(!m.isJoined());
    QCOMPARE(m.handId(), qint64(3));
    QCOMPARE(m.headPlayerId(), 11);
    QCOMPARE(m.liveTiles(), 60);
}

void TestGameModel::snapshotLastDiscard_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<qint32>("lastDiscarder");
    QTest::addColumn<qint32>("expectedDiscarder");
    QTest::addColumn<int>("expectedTile");
    QTest::addColumn<bool>("warns");
    // 11 discarded 3 then 7; 12 discarded nothing.
    QTest::addRow("none") << 4 << qint32(-1) << qint32(-1) << 0 << false;
    // 11's discards are 3 then 7, so the last one is 7.
    QTest::addRow("his last discard") << 4 << qint32(11) << qint32(11) << 7 << false;
    // A named discarder with an empty list is warned about and treated as no last discard.
    QTest::addRow("a discarder without discards") << 4 << qint32(12) << qint32(-1) << 0 << true;
    // An id not at the table is dropped without a warning.
    QTest::addRow("nobody at the table") << 4 << qint32(99) << qint32(-1) << 0 << false;
    // Before the first hand and after it, as the rows are named, no last discard is taken from the
    // snapshot.
    QTest::addRow("before the first hand") << 0 << qint32(11) << qint32(-1) << 0 << false;
    QTest::addRow("after the hand") << 7 << qint32(11) << qint32(-1) << 0 << false;
}

void TestGameModel::snapshotLastDiscard()
{
    QFETCH(int, state);
    QFETCH(qint32, lastDiscarder);
    QFETCH(qint32, expectedDiscarder);
    QFETCH(int, expectedTile);
    QFETCH(bool, warns);
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    PlayerData p11 = playerOf(11, EAST);
    // Discards 3 and 7 with riichi index -1, the value a player without a riichi discard has after
    // a reset.
    p11.setDiscards(tiles({ 3, 7 }), -1);
    if (warns)
        expectWarning("last discarder 12 has no discards");
    m.onGameData(3, server_game_state::enum_t(state), { p11, playerOf(12, SOUTH) }, tableStateOf(11, lastDiscarder),
        wallOf(60, 14));
    QCOMPARE(m.lastDiscarderId(), expectedDiscarder);
    QCOMPARE(int(m.lastDiscardedTile().code), expectedTile);
    QCOMPARE(m.warningCount(), qint64(warns ? 1 : 0));

    // A claim now takes the recorded discard, or nothing at all.
    m.onTileClaimed(12);
    // Only when 11's discard was recorded does the claim take it, leaving one of his two.
    QCOMPARE(m.findPlayer(11)->discards().size(), std::size_t(expectedDiscarder == 11 ? 1 : 2));
}

void TestGameModel::snapshotMeldSlots_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expectedSlot");
    QTest::addColumn<int>("expectedOffset");
    QTest::addColumn<bool>("warns");
    // The meld's owner is 12 (west); 11 east, 13 south, 33 north are listed.
    QTest::addRow("no claim") << -1 << 0 << int(PONG) << -1 << 0 << false;
    // Slots 0 to 2 are taken as slots and kept.
    QTest::addRow("slot 0 kept") << 0 << 1 << int(CHOW) << 0 << 1 << false;
    QTest::addRow("slot 2 kept") << 2 << 0 << int(PONG) << 2 << 0 << false;
    // Other values are read as player ids and turned into slots from the winds: the owner sits
    // west (2), 13 south (1), so (2 - 1 + 3) mod 4 = 0; 11 east gives 1; 33 north gives 2.
    QTest::addRow("id of the player before") << 13 << 2 << int(CHOW) << 0 << 2 << false;
    QTest::addRow("id of the player opposite") << 11 << 0 << int(PONG) << 1 << 0 << false;
    QTest::addRow("id of the player after") << 33 << 0 << int(KONG) << 2 << 0 << false;
    // The owner's own id, an unknown id and slot 3 all leave the slot at -1 with one warning.
    QTest::addRow("the owner's own id") << 12 << 0 << int(PONG) << -1 << 0 << true;
    QTest::addRow("an id nobody has") << 99 << 0 << int(PONG) << -1 << 0 << true;
    QTest::addRow("slot 3") << 3 << 0 << int(PONG) << -1 << 0 << true;
    // A chow offset outside 0 to 2 becomes -1 with a warning while the slot is still kept or
    // converted; 13 still gives 0.
    QTest::addRow("chow offset past the meld") << 0 << 3 << int(CHOW) << 0 << -1 << true;
    QTest::addRow("negative chow offset") << 13 << -2 << int(CHOW) << 0 << -1 << true;
}

void TestGameModel::snapshotMeldSlots()
{
    QFETCH(int, slot);
    QFETCH(int, offset);
    QFETCH(int, type);
    QFETCH(int, expectedSlot);
    QFETCH(int, expectedOffset);
    QFETCH(bool, warns);
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    PlayerData owner = playerOf(12, WEST);
    // The meld tile matters for chows only; the offset under test is given directly.
    owner.setMelds({ meld_tuple { meld(type), 0, tile(4), slot, std::int8_t(offset) } });
    if (warns)
        expectWarning("snapshot: (meld|chow) of player 12");
    m.onGameData(3, server_game_state::TILE_DISCARDED_STATE,
        { playerOf(11, EAST), owner, playerOf(13, SOUTH), playerOf(33, NORTH) }, tableStateOf(11), wallOf(60, 14));
    const meld_tuple& kept = m.findPlayer(12)->melds().at(0);
    QCOMPARE(kept.claimSlot, expectedSlot);
    QCOMPARE(int(kept.claimedOffset), expectedOffset);
    // The meld type survives every correction.
    QCOMPARE(int(kept.type), type);
    QCOMPARE(m.warningCount(), qint64(warns ? 1 : 0));
}

void TestGameModel::snapshotIsAFullRestore()
{
    GameModel m(TableId, tableOf(0, 0), Own, QStringLiteral("me"));
    startPlaying(m, tiles({ 1, 2, 3 }));
    // State the snapshot must overwrite or clear: a kan dora, an acting player with a deadline,
    // 11's riichi discard and 13's delayed leave.
    m.onKanDora(tile(5));
    m.onPlayerShouldAct(11, TimeSpan(QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc().addSecs(5)));
    m.onTileDiscarded(11, tile(4), true);
    m.onPlayerLeft(13);
    QCOMPARE(m.delayedRemovals().size(), std::size_t(1));
    QCOMPARE(m.currentActor().first, 11);

    // Not the first snapshot after a join: the player state stays.
    Recorder rec(m);
    // 11 now ready, south, with 5 hidden tiles, a riichi discard of 8 at index 0 and score 1200;
    // 12 and 13 are not listed.
    PlayerData p11 = playerOf(11, SOUTH, true, 5);
    p11.setDiscards(tiles({ 8 }), 0);
    p11.setScore(1200);
    // Head 11, prevalent west, 2 riichi and 1 counter stick; wall position 6, dora 20 and 21, 40
    // live, 12 dead, 3 dealt.
    m.onGameData(9, server_game_state::TILE_DISCARDED_STATE, { p11, playerOf(Own, EAST, false, 14) },
        TableState { 11, WEST, 0, 11, 2, 1 }, WallState { 6, tiles({ 20, 21 }), 40, 12, 3 });

    // The reset comes first, then table and tournament info, the seats in ascending id order, the
    // game state and the wall last.
    QCOMPARE(rec.take(),
        QStringList({ "modelReset", "tableInfoChanged", "tournamentInfoChanged", "playerSeated(10,7,1)",
            "playerSeated(11,7,1)", "gameStateChanged:2", "wallStateChanged" }));
    QCOMPARE(m.players().size(), std::size_t(2));
    // Players missing from the snapshot are gone at once, and 13's delayed removal goes with him.
    QVERIFY(m.delayedRemovals().empty());
    QCOMPARE(m.handId(), qint64(9));
    QCOMPARE(m.headPlayerId(), 11);
    QCOMPARE(m.prevalentWind(), int(WEST));
    // Two table sticks plus 11's riichi discard.
    QCOMPARE(m.riichiSticks(), 2 + 1);
    QCOMPARE(m.counterSticks(), 1);
    QCOMPARE(m.liveTiles(), 40);
    QCOMPARE(m.deadWallTiles(), 12);
    QCOMPARE(m.deadWallPosition(), 6);
    QCOMPARE(m.deadWallTilesDealt(), 3);
    QCOMPARE(codes(m.doraTiles()), QList<int>({ 20, 21 }));
    // The last discard is rebuilt from the snapshot: 11 and the end of his list, 8.
    QCOMPARE(m.lastDiscarderId(), 11);
    QCOMPARE(int(m.lastDiscardedTile().code), 8);
    // The acting player is not restored.
    QCOMPARE(m.currentActor().first, -1);
    QCOMPARE(m.findPlayer(11)->score(), 1200);
    QCOMPARE(m.findPlayer(11)->tileCount(), 5);
    // The own state is left as it was, since this snapshot does not follow a join.
    QCOMPARE(m.playerState(), GameModel::PLAYING);
}

void TestGameModel::delayedLeave()
{
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    startPlaying(m, tiles({ 1, 2 }));
    // 12's discard must stay visible while he is on his way out.
    m.onTileDiscarded(12, tile(4), false);
    Recorder rec(m);
    // A leave during a hand emits nothing and keeps the record with its discards; only the id is
    // noted for later removal.
    m.onPlayerLeft(12);
    QVERIFY(rec.take().isEmpty());
    QVERIFY(m.findPlayer(12));
    QCOMPARE(codes(m.findPlayer(12)->discards()), QList<int>({ 4 }));
    QCOMPARE(m.delayedRemovals(), std::set<qint32>({ 12 }));

    // A second leave of the same id is treated as a leave of a player who no longer exists, though
    // his record is still there.
    expectWarning("onPlayerLeft\\(\\) called for non-existing player: 12");
    m.onPlayerLeft(12);
    QVERIFY(rec.take().isEmpty());

    // A join during the hand is left to the next snapshot.
    m.onPlayerJoined(playerOf(44, NORTH));
    // A join during a hand is not recorded.
    QVERIFY(!m.findPlayer(44));

    // Leaving and coming back inside the hand keeps him.
    m.onPlayerLeft(13);
    // The snapshot lists 13 again, which cancels his delayed removal.
    m.onGameData(1, server_game_state::TILE_DISCARDED_STATE,
        { playerOf(Own, EAST), playerOf(11, SOUTH), playerOf(12, WEST), playerOf(13, NORTH) }, tableStateOf(),
        wallOf(50, 14));
    QVERIFY(m.delayedRemovals().empty());
    // Drops the snapshot's signals.
    rec.take();

    m.onPlayerLeft(11);
    // Removing the table applies 11's delayed removal: unseat, leave, the seat count, then the
    // final game state.
    m.onTableRemoved();
    QCOMPARE(rec.take(),
        QStringList({ "playerUnseated(11,7)", "playerLeft(11)", "seatsRemainingChanged(4)", "gameStateChanged:5" }));
    QVERIFY(!m.findPlayer(11));
    // Only the double leave warned.
    QCOMPARE(m.warningCount(), qint64(1));
}

void TestGameModel::handEndAppliesResultsBeforeRemovals()
{
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    startPlaying(m, tiles({ 1, 2 }));
    m.onTileDiscarded(11, tile(3), false);
    // Both leave during the hand; 11 has just discarded.
    m.onPlayerLeft(11);
    m.onPlayerLeft(12);

    EndHand end;
    end.gameOver = true;
    // The thirteenth field, 2500 here, is the score the model stores, as score() shows.
    end.scores[11] = HandScore { 11, {}, 2, {}, {}, {}, {}, 0, 0, 0, 0, 0, 2500, 0, {} };
    end.scores[Own] = HandScore { Own, {}, 0, {}, {}, {}, {}, 0, 0, 0, 0, 0, -1000, 0, {} };
    // 77 is not at the table: warned about and skipped.
    end.scores[77] = HandScore { 77, {}, 2, {}, {}, {}, {}, 0, 0, 0, 0, 0, 9999, 0, {} };
    // The leaver's result is in his record when his panel goes.
    std::optional<qint32> leaverScoreSeen;
    // Runs while the unseat is delivered and captures 11's score if his record still exists then.
    connect(&m, &GameModel::playerUnseated, this, [&](qint32 id) {
        if (id == 11 && m.findPlayer(11))
            leaverScoreSeen = m.findPlayer(11)->score();
    });
    Recorder rec(m);
    expectWarning("hand end: result: unknown player 77");
    m.onHandEnd(end);

    // Scoring starts, the delayed leavers go one by one (unseat before leave), the seats are
    // counted once, the game state changes and handEnd comes last.
    QCOMPARE(rec.take(),
        QStringList({ "playerStateChanged:SCORING", "playerUnseated(11,7)", "playerLeft(11)", "playerUnseated(12,7)",
            "playerLeft(12)", "seatsRemainingChanged(4)", "gameStateChanged:3", "handEnd" }));
    // 11's record still existed at his unseat and already held his result.
    QCOMPARE(leaverScoreSeen, std::optional<qint32>(2500));
    QVERIFY(!m.findPlayer(11));
    QVERIFY(!m.findPlayer(12));
    QVERIFY(m.delayedRemovals().empty());
    QCOMPARE(m.ownPlayer()->score(), -1000);
    QCOMPARE(m.ownPlayer()->roundScore(), 0);
    QVERIFY(!m.isGameInProgress());
    QCOMPARE(m.warningCount(), qint64(1));
    // The hand end forgets the last discard.
    QCOMPARE(m.lastDiscarderId(), -1);
}

void TestGameModel::immediateLeaveAndKick()
{
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    m.setJoined();
    // A snapshot before any hand: 11 ready, 12 not; the joined own player is offered a seat.
    m.onGameData(0, server_game_state::INITIAL_STATE, { playerOf(11, EAST, true), playerOf(12, SOUTH) },
        tableStateOf(11), wallOf(0, 0));
    QCOMPARE(m.playerState(), GameModel::SEAT_OFFERED);
    // His ready takes the seat and puts him in WAITING.
    m.onPlayerIsReady(Own);
    QCOMPARE(m.playerState(), GameModel::WAITING);

    Recorder rec(m);
    m.onPlayerLeft(12); // not seated: no unseat
    // Outside a hand a leave is applied at once; seats drop to 4 - 2 seated (11 and own) = 2.
    QCOMPARE(rec.take(), QStringList({ "playerLeft(12)", "seatsRemainingChanged(2)" }));

    // Kicked outside a hand: unseated, state cleared, the table joinable again, the record
    // removed, and KICKED set last.
    m.onPlayerKicked(kick_reason::enum_t(3));
    QCOMPARE(rec.take(),
        QStringList({ "playerUnseated(10,7)", "playerStateChanged:NO_PLAYER_STATE", "joinableChanged(1)",
            "playerLeft(10)", "seatsRemainingChanged(3)", "playerStateChanged:KICKED" }));
    // The reason comes back as given.
    QCOMPARE(int(m.kickReason()), 3);
    QVERIFY(!m.ownPlayer());
    QVERIFY(m.isJoinable());

    // Kicked during a hand: the record stays until the hand ends, the state does not go back.
    GameModel h(TableId, tableOf(), Own, QStringLiteral("me"));
    // During a hand the state turns KICKED at once but the record stays until onHandEnd, which
    // leaves KICKED in place.
    startPlaying(h, tiles({ 1 }));
    h.onPlayerKicked(kick_reason::enum_t(1));
    QCOMPARE(h.playerState(), GameModel::KICKED);
    QVERIFY(h.ownPlayer());
    h.onHandEnd(EndHand {});
    QVERIFY(!h.ownPlayer());
    QCOMPARE(h.playerState(), GameModel::KICKED);
}

void TestGameModel::seatedPlayerLifecycle()
{
    // Game type 2.
    GameModel m(TableId, tableOf(3, 2), Own, QStringLiteral("me"));
    Recorder rec(m);
    m.setJoined();
    // Only 11 is ready, so only he is seated; the joined own player is offered a seat.
    m.onGameData(0, server_game_state::INITIAL_STATE, { playerOf(11, EAST, true) }, tableStateOf(11), wallOf(0, 0));
    // Joinable is announced true before the own state changes and false right after the seat is
    // offered.
    QCOMPARE(rec.take(),
        QStringList(
            { "modelReset", "tableInfoChanged", "tournamentInfoChanged", "playerSeated(11,7,1)", "gameStateChanged:1",
                "joinableChanged(1)", "playerStateChanged:SEAT_OFFERED", "joinableChanged(0)", "wallStateChanged" }));
    QVERIFY(!m.isOwnPlayerSeated());
    // Four seats minus 11's.
    QCOMPARE(m.seatsRemaining(), 3);

    m.onAreYouReady(TimeSpan());
    m.onPlayerIsReady(Own);
    m.onPlayerIsReady(11);
    // The own ready seats him (false: not from snapshot data), then WAITING, the ready signal and
    // the count; 11's repeated ready still announces the unchanged count 2.
    QCOMPARE(rec.take(),
        QStringList({ "areYouReady(1)", "playerSeated(10,7,0)", "playerStateChanged:WAITING", "playerIsReady(10)",
            "seatsRemainingChanged(2)", "playerIsReady(11)", "seatsRemainingChanged(2)" }));

    m.onPlayerJoined(playerOf(12, WEST));
    m.onPlayerJoined(playerOf(13, NORTH));
    m.onPlayerIsReady(12);
    m.onPlayerIsReady(13);
    // All four seated.
    QCOMPARE(m.seatsRemaining(), 0);
    rec.take();

    Seating seating;
    seating.playerIds = { 11, Own, 12, 13 };
    // An empty score list changes no score.
    m.onStartHand(1, seating, {}, true, tableStateOf(11), wallOf(0, 0));
    QCOMPARE(m.playerState(), GameModel::PLAYING);
    QCOMPARE(m.seatsRemaining(), 4);
    QVERIFY(m.isHandInPlay());
    // Seated ids come back ascending, not in seating order.
    QCOMPARE(m.seatedPlayerIds(), std::vector<qint32>({ Own, 11, 12, 13 }));
    rec.take();

    m.onHandEnd(EndHand {});
    m.onAreYouReady(TimeSpan());
    m.onPlayerIsReady(Own);
    // After the hand only the own player has confirmed again, so three seats remain free.
    QCOMPARE(rec.take(),
        QStringList({ "playerStateChanged:SCORING", "gameStateChanged:3", "handEnd", "areYouReady(0)",
            "playerStateChanged:WAITING", "playerIsReady(10)", "seatsRemainingChanged(3)" }));

    // The same state again is no change.
    m.onWatching(true);
    m.onWatchingFromLobby();
    QCOMPARE(rec.take(), QStringList({ "playerStateChanged:WATCHING" }));
    QVERIFY(m.isWatchingFromLobby());
}

void TestGameModel::stateWarnings_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("areYouReady");
    QTest::addColumn<QString>("warning");
    QTest::addRow("are you ready while waiting")
        << int(GameModel::WAITING) << true << QStringLiteral("Got 'are you ready' in state: WAITING");
    QTest::addRow("are you ready while playing")
        << int(GameModel::PLAYING) << true << QStringLiteral("Got 'are you ready' in state: PLAYING");
    QTest::addRow("own ready while playing")
        << int(GameModel::PLAYING) << false << QStringLiteral("Got 'player is ready' in state: PLAYING");
    QTest::addRow("own ready while watching")
        << int(GameModel::WATCHING) << false << QStringLiteral("Got 'player is ready' in state: WATCHING");
}

void TestGameModel::stateWarnings()
{
    QFETCH(int, state);
    QFETCH(bool, areYouReady);
    QFETCH(QString, warning);
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    // A watcher: the snapshot lists him but leaves his state WATCHING.
    if (state == GameModel::WATCHING) {
        m.onWatching(true);
        m.onGameData(0, server_game_state::INITIAL_STATE, { playerOf(Own, EAST) }, tableStateOf(), wallOf(0, 0));
    } else {
        startPlaying(m, tiles({ 1 }));
        // A hand end and a new ready put the own player in WAITING.
        if (state == GameModel::WAITING) {
            m.onHandEnd(EndHand {});
            m.onPlayerIsReady(Own);
        }
    }
    QCOMPARE(int(m.playerState()), state);
    Recorder rec(m);
    // Matched as the exact text, not as a pattern.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    if (areYouReady)
        m.onAreYouReady(TimeSpan());
    else
        m.onPlayerIsReady(Own);
    // The event out of place emits nothing and changes no state.
    QVERIFY(rec.take().isEmpty());
    QCOMPARE(int(m.playerState()), state);
    // A number that is not a player state maps to "<undefined>".
    QCOMPARE(GameModel::playerStateName(7), QStringLiteral("<undefined>"));
}

void TestGameModel::joinable_data()
{
    QTest::addColumn<int>("gameType");
    QTest::addColumn<int>("seats");
    QTest::addColumn<bool>("watch");
    QTest::addColumn<int>("snapshotState");
    QTest::addColumn<bool>("joinable");
    // The snapshot lists two players.
    QTest::addRow("watching a table with a free seat") << 0 << 4 << true << 0 << true;
    // The two seated players fill a two-seat table.
    QTest::addRow("watching a full table") << 0 << 2 << true << 0 << false;
    QTest::addRow("watching a hand in play") << 0 << 4 << true << 4 << false;
    QTest::addRow("watching after the hand") << 2 << 4 << true << 7 << true;
    QTest::addRow("a tournament table") << 1 << 4 << true << 0 << false;
    QTest::addRow("seated already") << 0 << 4 << false << 0 << false;
}

void TestGameModel::joinable()
{
    QFETCH(int, gameType);
    QFETCH(int, seats);
    QFETCH(bool, watch);
    QFETCH(int, snapshotState);
    QFETCH(bool, joinable);
    GameModel m(TableId, tableOf(3, gameType, seats), Own, QStringLiteral("me"));
    QSignalSpy spy(&m, &GameModel::joinableChanged);
    // Only a watcher may join; a joined model is never joinable.
    if (watch)
        m.onWatching(true);
    else
        m.setJoined();
    // Both listed players are ready, so both are seated where the game type seats ready players.
    m.onGameData(1, server_game_state::enum_t(snapshotState), { playerOf(11, EAST, true), playerOf(12, SOUTH, true) },
        tableStateOf(11), wallOf(0, 0));
    QCOMPARE(m.isJoinable(), joinable);
    // The last value announced (none: the initial false) is the value.
    QCOMPARE(spy.isEmpty() ? false : spy.last().at(0).toBool(), joinable);
}

void TestGameModel::sticksSeatsAndActor()
{
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    // No join: the model watches with no own record.
    m.onGameData(4, server_game_state::TILE_DISCARDED_STATE,
        { playerOf(11, EAST, true), playerOf(12, SOUTH, true), playerOf(13, WEST) }, TableState { 11, 0, 0, -1, 2, 0 },
        wallOf(50, 14));
    // Two ready players of four seats.
    QCOMPARE(m.seatsRemaining(), 2);
    QCOMPARE(m.riichiSticks(), 2);
    m.onTileDiscarded(11, tile(3), true);
    m.onTileDiscarded(12, tile(4), false);
    m.onTileDiscarded(13, tile(5), true);
    // Table 2 plus the riichi discards of 11 and 13.
    QCOMPARE(m.riichiSticks(), 4);
    // 13's riichi tile is his first discard, index 0.
    QCOMPARE(m.findPlayer(13)->riichiDiscardIndex(), 0);

    QCOMPARE(m.currentActor().first, -1);
    const TimeSpan span(QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc().addSecs(8));
    m.onPlayerShouldAct(12, span);
    // The actor is stored with his time span.
    QCOMPARE(m.currentActor(), std::make_pair(qint32(12), span));
    m.onHandEnd(EndHand {});
    // Only while a hand is in play.
    QCOMPARE(m.currentActor().first, -1);
    // actingPlayer keeps the last actor after the hand, unlike currentActor.
    QCOMPARE(m.actingPlayer(), 12);
}

void TestGameModel::tournamentRoundEndWhileWatching_data()
{
    QTest::addColumn<bool>("watching");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("ends");
    QTest::addRow("playing to paused") << true << int(TournamentInfo::Playing) << int(TournamentInfo::Paused) << true;
    QTest::addRow("playing to done") << true << int(TournamentInfo::Playing) << int(TournamentInfo::Done) << true;
    QTest::addRow("seating to paused") << true << int(TournamentInfo::Seating) << int(TournamentInfo::Paused) << false;
    QTest::addRow("playing to playing") << true << int(TournamentInfo::Playing) << int(TournamentInfo::Playing)
                                        << false;
    QTest::addRow("a player, not a watcher")
        << false << int(TournamentInfo::Playing) << int(TournamentInfo::Done) << false;
}

void TestGameModel::tournamentRoundEndWhileWatching()
{
    QFETCH(bool, watching);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, ends);
    // Tournament game type.
    GameModel m(TableId, tableOf(3, 1), Own, QStringLiteral("me"));
    if (watching)
        m.onWatching(false);
    TournamentInfo info;
    info.status = TournamentInfo::status_t(from);
    // The first info sets the starting status; only the change to `to` is recorded.
    m.onTournamentInfo(info);
    Recorder rec(m);
    info.status = TournamentInfo::status_t(to);
    m.onTournamentInfo(info);
    QStringList expected { "tournamentInfoChanged" };
    // Only a watcher moving from Playing to Paused or Done ends the round: the game state changes
    // and tournamentRoundEnded carries the table id.
    if (ends)
        expected << "gameStateChanged:4"
                 << "tournamentRoundEnded(7)";
    QCOMPARE(rec.take(), expected);
    QCOMPARE(int(m.tournamentInfo().status), to);

    // An explicit end of round gives the game state change and the signal with its flag in every
    // row, watching or not.
    m.onEndOfTournamentRound(true, {});
    QCOMPARE(rec.take(), QStringList({ "gameStateChanged:4", "endOfTournamentRound(1)" }));
}

void TestGameModel::unknownPlayersAreDropped_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("warning");
    QTest::addRow("discard") << "discard"
                             << "discard: unknown player 99";
    QTest::addRow("hidden draw") << "draw"
                                 << "draw: unknown player 99";
    QTest::addRow("meld") << "meld"
                          << "meld: unknown player 99";
    QTest::addRow("claim") << "claim"
                           << "claim: claimer: unknown player 99";
    QTest::addRow("bonus") << "bonus"
                           << "bonus: unknown player 99";
    QTest::addRow("ready") << "ready"
                           << "player is ready: unknown player 99";
    QTest::addRow("score") << "score"
                           << "score update: unknown player 99";
    QTest::addRow("leave") << "leave"
                           << "onPlayerLeft\\(\\) called for non-existing player: 99";
}

void TestGameModel::unknownPlayersAreDropped()
{
    QFETCH(QString, event);
    QFETCH(QString, warning);
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    startPlaying(m, tiles({ 1, 2 }));
    m.onTileDiscarded(11, tile(4), false);
    // A copy of the whole player map, so any change by the dropped event shows.
    const std::map<qint32, PlayerData> before = m.players();
    const int live = m.liveTiles();
    Recorder rec(m);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    // Each event names player 99, who is not at the table.
    if (event == "discard")
        m.onTileDiscarded(99, tile(1), false);
    else if (event == "draw")
        m.onHiddenTilesFromWall(99, 1, false);
    else if (event == "meld")
        m.onMeldDeclared(99, meld_tuple { PONG, 0, tile(4), -1, -1 });
    else if (event == "claim")
        m.onTileClaimed(99);
    else if (event == "bonus")
        m.onDeclareBonus(99, tiles({ 34 }));
    else if (event == "ready")
        m.onPlayerIsReady(99);
    else if (event == "score")
        m.onScoreUpdate(99, 100);
    else
        m.onPlayerLeft(99);
    // Dropped whole: no signal, no record or wall changed, exactly one warning.
    QVERIFY(rec.take().isEmpty());
    QVERIFY(m.players() == before);
    QCOMPARE(m.liveTiles(), live);
    QCOMPARE(m.warningCount(), qint64(1));
    // The last discard survives a claim by nobody.
    QCOMPARE(m.lastDiscarderId(), 11);
}

void TestGameModel::ownHandLackingATile()
{
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    startPlaying(m, tiles({ 1, 2, 3, 3 }));
    Recorder rec(m);
    expectWarning("discard: own hand lacks");
    // Discarding a tile the own hand lacks: warned, the hand stays, yet the discard is recorded
    // and announced.
    m.onTileDiscarded(Own, tile(9), false);
    QCOMPARE(codes(m.ownPlayer()->tiles()), QList<int>({ 1, 2, 3, 3 }));
    QCOMPARE(codes(m.ownPlayer()->discards()), QList<int>({ 9 }));
    QCOMPARE(rec.take(), QStringList({ "tileDiscarded(10,9,0)" }));

    // A pong of 3 from a hand with two 3s and the claimed one: all three go.
    m.onTileDiscarded(11, tile(3), false);
    // The claim puts the discard in the own hand before the meld takes three 3s out.
    m.onTileClaimed(Own);
    QCOMPARE(codes(m.ownPlayer()->tiles()), QList<int>({ 1, 2, 3, 3, 3 }));
    m.onMeldDeclared(Own, meld_tuple { PONG, 0, tile(3), -1, -1 });
    QCOMPARE(codes(m.ownPlayer()->tiles()), QList<int>({ 1, 2 }));

    // A kong of 1 from a hand with a single 1: that one goes, three are missing.
    for (int i = 0; i < 3; ++i)
        expectWarning("meld: own hand lacks");
    // A concealed kong of 1 with one 1 in hand: that one goes, and each of the three lacking tiles
    // warns on its own.
    m.onMeldDeclared(Own, meld_tuple { KONG, 2, tile(1), -1, -1 });
    QCOMPARE(codes(m.ownPlayer()->tiles()), QList<int>({ 2 }));
    QCOMPARE(m.ownPlayer()->tileCount(), 1);
    // One discard warning plus three meld warnings.
    QCOMPARE(m.warningCount(), qint64(4));
}

void TestGameModel::tableInfoUpdates()
{
    GameModel m(TableId, tableOf(3, 0, 4), Own, QStringLiteral("me"));
    m.onWatching(true);
    Recorder rec(m);
    TableInfoUpdates updates;
    // Changes apply in order: speed becomes 5000, the empty entry stops the list with a warning,
    // so speed never becomes 9.
    updates.push_back([](TableInfo& t) { t.speed = 5000; });
    updates.push_back({}); // an empty change stops the list
    updates.push_back([](TableInfo& t) { t.speed = 9; });
    expectWarning("table info: update of table 7 stopped");
    m.onTableInfoUpdate(3, updates);
    // After the update capacity.seated reads 3, the number passed first to onTableInfoUpdate.
    QCOMPARE(m.tableInfo().capacity.seated, 3);
    QCOMPARE(m.tableInfo().speed, 5000);
    // One tableInfoChanged for the whole list.
    QCOMPARE(rec.take(), QStringList({ "tableInfoChanged" }));
    QVERIFY(m.isJoinable());

    TableInfo full = tableOf(3, 1, 4);
    // A tournament game type makes the table unjoinable, announced after tableInfoChanged.
    m.onTableInfo(full);
    QCOMPARE(m.tableInfo().gameType, 1);
    QCOMPARE(rec.take(), QStringList({ "tableInfoChanged", "joinableChanged(0)" }));
}

void TestGameModel::interfaceOrder()
{
    // Listeners and the controller's wiring rely on these names and this order.
    const QStringList signalNames { "modelReset", "gameStateChanged", "playerJoined", "playerLeft", "startHand",
        "tileClaimed", "tileDiscarded", "hiddenTilesFromWall", "meldDeclared", "tilesFromWall", "bonusDeclared",
        "playerShouldAct", "waitingFor", "waitingOver", "privatePlayerData", "kanDora", "furitenChanged",
        "activeChanged", "tableInfoChanged", "tournamentInfoChanged", "handEnd", "endOfTournamentRound",
        "tournamentRankings", "tournamentRoundEnded", "areYouReady", "playerIsReady", "playerStateChanged",
        "wallStateChanged", "seatsRemainingChanged", "joinableChanged", "playerSeated", "playerUnseated",
        "meldSuggestion", "concealedMeldSuggestion", "robTheKongSuggestion", "replacementMeldSuggestion", "roundEnded",
        "timeoutOccurred", "mahjongClaimed", "meldClaimed" };
    const QStringList slotNames { "onPlayerJoined", "onPlayerLeft", "onStartHand", "onScoreUpdate", "onTileClaimed",
        "onTileDiscarded", "onHiddenTilesFromWall", "onMeldDeclared", "onTilesFromWall", "onDeclareBonus",
        "onPlayerShouldAct", "onWaitingFor", "onWaitingOver", "onPrivatePlayerData", "onKanDora", "onFuritenChanged",
        "onActiveChanged", "onHandEnd", "onEndOfTournamentRound", "onTournamentRankings", "onTableInfo",
        "onTableInfoUpdate", "onTournamentInfo", "onGameData", "onAreYouReady", "onWatching", "onWatchingFromLobby",
        "onPlayerIsReady", "onPlayerKicked", "onTableRemoved" };
    // Starting at methodOffset skips the methods QObject declares, so only GameModel's are listed,
    // in declaration order.
    const QMetaObject& meta = GameModel::staticMetaObject;
    QStringList signalsFound;
    QStringList slotsFound;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // Public slots only; other slots are not part of the checked interface.
        if (method.methodType() == QMetaMethod::Signal)
            signalsFound << QString::fromLatin1(method.name());
        else if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
            slotsFound << QString::fromLatin1(method.name());
    }
    QCOMPARE(signalsFound, signalNames);
    QCOMPARE(slotsFound, slotNames);
}

void TestGameModel::simpleSlots_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("signalsEmitted");
    QTest::addRow("waiting for") << "waitingFor" << QStringList({ "waitingFor(2)" });
    QTest::addRow("waiting over") << "waitingOver" << QStringList({ "waitingOver" });
    QTest::addRow("kan dora") << "kanDora" << QStringList({ "kanDora(21)" });
    QTest::addRow("furiten") << "furiten" << QStringList({ "furitenChanged(1)" });
    QTest::addRow("active") << "active" << QStringList({ "activeChanged(0)" });
    QTest::addRow("private data") << "private" << QStringList({ "privatePlayerData(3)" });
    QTest::addRow("rankings") << "rankings" << QStringList({ "tournamentRankings" });
    QTest::addRow("score update") << "score" << QStringList();
    QTest::addRow("player should act") << "act" << QStringList({ "playerShouldAct(12)" });
    QTest::addRow("hidden draw for the own id") << "ownHidden" << QStringList();
    QTest::addRow("own draw") << "ownDraw" << QStringList({ "tilesFromWall(10,2,0)" });
    QTest::addRow("other's draw") << "hidden" << QStringList({ "hiddenTilesFromWall(11,1,1)" });
}

void TestGameModel::simpleSlots()
{
    QFETCH(QString, event);
    QFETCH(QStringList, signalsEmitted);
    GameModel m(TableId, tableOf(0), Own, QStringLiteral("me"));
    // 80 live and 14 dead so every wall change shows; own hand 7 and 1.
    startPlaying(m, tiles({ 7, 1 }), 80, 14);
    // A copy of the own record, compared whole after events that must not touch it.
    const PlayerData ownBefore = *m.ownPlayer();
    Recorder rec(m);
    // A hidden draw for the own id gives no signal, no change and no warning; own draws come
    // through onTilesFromWall.
    if (event == "waitingFor")
        m.onWaitingFor(WaitCondition::enum_t(1), TimeSpan(), { 11, 12 });
    else if (event == "waitingOver")
        m.onWaitingOver();
    else if (event == "kanDora")
        m.onKanDora(tile(21));
    else if (event == "furiten")
        m.onFuritenChanged(true);
    else if (event == "active")
        m.onActiveChanged(false);
    else if (event == "private")
        m.onPrivatePlayerData(PrivatePlayerData { tiles({ 30, 2, 9 }), false, true });
    else if (event == "rankings")
        m.onTournamentRankings({});
    else if (event == "score")
        m.onScoreUpdate(12, 25000);
    else if (event == "act")
        m.onPlayerShouldAct(12, TimeSpan());
    else if (event == "ownHidden")
        m.onHiddenTilesFromWall(Own, 3, true);
    else if (event == "ownDraw")
        m.onTilesFromWall(tiles({ 40, 0 }), false);
    else
        m.onHiddenTilesFromWall(11, 1, true);
    QCOMPARE(rec.take(), signalsEmitted);

    const PlayerData& own = *m.ownPlayer();
    QCOMPARE(codes(m.doraTiles()), event == "kanDora" ? QList<int>({ 21 }) : QList<int>());
    // Furiten is set by onFuritenChanged or private data; active is cleared by
    // onActiveChanged(false) or private data.
    QCOMPARE(own.isFuriten(), event == "furiten" || event == "private");
    QCOMPARE(own.isActive(), event != "active" && event != "private");
    // A score update changes the score without any signal.
    QCOMPARE(m.findPlayer(12)->score(), event == "score" ? 25000 : 0);
    QCOMPARE(m.actingPlayer(), event == "act" ? 12 : -1);
    // Only 11's hidden draw raises his count, 13 to 14.
    QCOMPARE(m.findPlayer(11)->tileCount(), event == "hidden" ? 14 : 13);
    if (event == "private") {
        // The private hand replaces the own hand, sorted, and sets the count to 3.
        QCOMPARE(codes(own.tiles()), QList<int>({ 2, 9, 30 }));
        QCOMPARE(own.tileCount(), 3);
    } else if (event == "ownDraw") {
        QCOMPARE(codes(own.tiles()), QList<int>({ 0, 1, 7, 40 }));
        // Drawn tiles keep arrival order, 40 then 0, while the hand is sorted.
        QCOMPARE(codes(own.drawnTiles()), QList<int>({ 40, 0 }));
        QCOMPARE(own.tileCount(), 4);
    } else if (event != "furiten" && event != "active") {
        // Every other event leaves the own record equal to the copy.
        QVERIFY(own == ownBefore);
    }
    QCOMPARE(m.liveTiles(), event == "ownDraw" ? 78 : 80);
    // 11's draw from the dead wall under ruleset 0: 14 to 13 with no refill, which starts only at
    // 12; dealt 1.
    QCOMPARE(m.deadWallTiles(), event == "hidden" ? 13 : 14);
    QCOMPARE(m.deadWallTilesDealt(), event == "hidden" ? 1 : 0);
}

void TestGameModel::playerJoinedOutsideAHand()
{
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    // A watcher outside any hand.
    m.onWatching(true);
    m.onGameData(0, server_game_state::INITIAL_STATE, { playerOf(11, EAST, true) }, tableStateOf(11), wallOf(0, 0));
    Recorder rec(m);
    m.onPlayerJoined(playerOf(12, SOUTH));
    QCOMPARE(rec.take(), QStringList({ "playerJoined(12)" }));
    // A joiner is not seated until he is ready.
    QVERIFY(!m.isSeated(12));

    // The same player again replaces his record, with a warning.
    expectWarning("addPlayer called for already added player");
    // Replaces the record and announces the join again; the map still holds two players.
    m.onPlayerJoined(playerOf(12, WEST));
    QCOMPARE(rec.take(), QStringList({ "playerJoined(12)" }));
    QCOMPARE(m.findPlayer(12)->wind(), int(WEST));
    QCOMPARE(m.players().size(), std::size_t(2));
}

void TestGameModel::joinedSnapshotListingOwnAsReady()
{
    GameModel m(TableId, tableOf(3, 0), Own, QStringLiteral("me"));
    m.setJoined();
    QSignalSpy seated(&m, &GameModel::playerSeated);
    // Own listed ready and south; 11 listed not ready.
    m.onGameData(0, server_game_state::INITIAL_STATE, { playerOf(Own, SOUTH, true), playerOf(11, EAST) },
        tableStateOf(11), wallOf(0, 0));
    // Listed ready, the own player skips SEAT_OFFERED and waits in his seat.
    QCOMPARE(m.playerState(), GameModel::WAITING);
    QVERIFY(m.isOwnPlayerSeated());
    QVERIFY(!m.isSeated(11));
    // Only the own player is announced seated.
    QCOMPARE(seated.size(), 1);
    QCOMPARE(seated.at(0).at(0).toInt(), Own);
    QCOMPARE(m.seatsRemaining(), 3);
}

void TestGameModel::drawCountsOutOfRange_data()
{
    QTest::addColumn<int>("count");
    // Each count lies outside what a draw may be; 145 is one more than the largest wall, the 144
    // of International.
    QTest::addRow("negative") << -1;
    QTest::addRow("more than any wall") << 145;
    QTest::addRow("the largest count") << int(std::numeric_limits<qint32>::max());
}

void TestGameModel::drawCountsOutOfRange()
{
    QFETCH(int, count);
    GameModel m(TableId, tableOf(), Own, QStringLiteral("me"));
    startPlaying(m, tiles({ 1 }), 60, 14);
    Recorder rec(m);
    expectWarning("draw: player 11 draws");
    // Warned and ignored: no signal, count and wall unchanged.
    m.onHiddenTilesFromWall(11, count, false);
    QVERIFY(rec.take().isEmpty());
    QCOMPARE(m.findPlayer(11)->tileCount(), 13);
    QCOMPARE(m.liveTiles(), 60);
}

MJ_TEST_MAIN_CORE(TestGameModel)
#include "tst_game_model.moc"
