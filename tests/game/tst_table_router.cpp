// The client's table wiring, which the game controller, the headless bot and the model's
// stream tests share: the router takes every table event of the connection to the model of the
// open table it names and drops, with a warning, those for a table that is not open; the
// model's connections to the window feed every slot through which the window follows its
// model, the offers and announcements among them.

#include "game/TableWindow.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "support/FakeGameServices.h"
#include "support/TestEnv.h"
#include "table/GameModel.h"
#include "table/TableRouter.h"

#include "TableRecords.h"

#include <QMetaMethod>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

using mjtest::FakeTableWindow;
using mjtest::offer;
using mjtest::playerOf;
using mjtest::someSeconds;
using mjtest::tiles;

namespace {

// The local player's id. Events that name no player still show it in the expected calls, as the
// 1000 in "onTileClaimed(1001, 1000)" and in "onTilesFromWall(1000, 1, true)".
constexpr qint32 me = 1000;
// The only id the router's lookup resolves to a model. Events published for table 8 in
// eventsForOtherTablesAreDropped find no model and are dropped.
constexpr qint32 tableId = 7;

using CmEmit = std::function<void(ConnectionManager&)>;
using ModelEmit = std::function<void(GameModel&)>;

// The one record given to the model, the window and the lobby rows. Its id must equal tableId,
// which the two table record rows read back as "onTableInfo(7)".
TableInfo tableRecord()
{
    TableInfo info;
    info.id = tableId;
    info.name = QStringLiteral("Table 7");
    info.ruleset = 3;
    info.capacity = TableCapacity(4, 4, 0);
    info.gameType = 0;
    return info;
}

// A hand end whose end type the window records, so the "hand end" row expects "onHandEnd(1)".
EndHand handWon()
{
    EndHand end;
    end.endType = 1;
    return end;
}

// A table open as the controller opens one: the router finds its model, and the window follows
// the model through the client's own connections. The
// model's announcements of players who come, which no window slot takes, are kept among the
// window's calls.
struct OpenTable {
    // Members initialise in declaration order and are destroyed in reverse. The router is built
    // last from cm and a lookup into model, so it goes first and never outlives the connection or
    // the model here.
    ConnectionManager cm { false };
    GameModel model { tableId, tableRecord(), me, QStringLiteral("Me") };
    FakeTableWindow window { tableRecord(), me, nullptr };
    // The lookup returns the model only for tableId. The null it gives for any other id is what
    // makes the router drop an event with a warning.
    TableRouter router { cm, [this](qint32 id) { return id == tableId ? &model : nullptr; } };

    OpenTable()
    {
        connectModelToWindow(model, window);
        window.setModel(&model);
        // The receiver and context here is the model, not the window. This record therefore ends
        // with the model and survives the model.disconnect(&window) in
        // eventsForOtherTablesAreDropped.
        QObject::connect(&model, &GameModel::playerJoined, &model,
            [this](const PlayerData& p) { window.calls << QStringLiteral("playerJoined(%1)").arg(p.id()); });
    }

    // A hand in play, seated at South; West has just discarded tile 3.
    void inHand()
    {
        // inHand is the state every row of tableEventsReachTheTable starts from. Later rows lean
        // on it: "claim" and "meld offer" get discarder 1001 and tile 3 from West's discard here,
        // not from their own events.
        model.setJoined();
        cm.game().publish(tableId,
            table_event::GameData { 1, server_game_state::TILE_DISCARDED_STATE,
                { playerOf(me, SOUTH), playerOf(1001, WEST), playerOf(1002, NORTH), playerOf(1003, EAST) },
                TableState { 1003, EAST, 0, -1, 0, 0 }, WallState { 4, tiles({ 21 }), 70, 14, 0 } });
        // The own hand of thirteen tiles holds two of tile 3, the tile West discards below.
        cm.game().publish(tableId,
            table_event::PrivateData {
                PrivatePlayerData { tiles({ 3, 3, 5, 6, 7, 9, 10, 11, 18, 19, 20, 27, 27 }), true, false } });
        // West draws one hidden tile and then discards tile 3. eventsForOtherTablesAreDropped
        // later checks that West's discards are still just this tile.
        cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
        cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(3) });
    }
};

// One emission of each model change the window follows, and the window slot it must reach.
struct ModelChange {
    // The name of the TableWindow slot as its meta-object lists it. It is compared with the
    // window's recorded names and with the slots everyModelSlotOfTheWindowIsFed finds.
    const char* slot;
    // Emits one model signal directly, with no router or connection manager involved.
    ModelEmit emitter;
};

// Built once as a function-local static. The same list supplies each data row of
// modelChangesReachTheWindow and the sweep of everyModelSlotOfTheWindowIsFed, so a new window slot
// needs an entry here or the sweep's comparison fails.
const std::vector<ModelChange>& modelChanges()
{
    static const std::vector<ModelChange> changes {
        { "reset", [](GameModel& m) { emit m.modelReset(); } },
        { "onTableInfo", [](GameModel& m) { emit m.tableInfoChanged(tableRecord()); } },
        { "onTournamentInfo", [](GameModel& m) { emit m.tournamentInfoChanged(TournamentInfo()); } },
        { "onPlayerShouldAct", [](GameModel& m) { emit m.playerShouldAct(1001, TimeSpan()); } },
        { "onWaitingFor", [](GameModel& m) { emit m.waitingFor(WaitCondition::enum_t(1), TimeSpan(), { 1001 }); } },
        { "onWaitingOver", [](GameModel& m) { emit m.waitingOver(); } },
        { "onPrivatePlayerData", [](GameModel& m) { emit m.privatePlayerData(PrivatePlayerData()); } },
        { "onTilesFromWall", [](GameModel& m) { emit m.tilesFromWall(me, tiles({ 1 }), false); } },
        { "onKanDora", [](GameModel& m) { emit m.kanDora(tile(22)); } },
        { "onHiddenTilesFromWall", [](GameModel& m) { emit m.hiddenTilesFromWall(1001, 1, false); } },
        { "onTileDiscarded", [](GameModel& m) { emit m.tileDiscarded(1001, tile(3), false); } },
        { "onTileClaimed", [](GameModel& m) { emit m.tileClaimed(1001, me); } },
        { "onPlayerSeated", [](GameModel& m) { emit m.playerSeated(1001, tableId, true); } },
        { "onPlayerUnseated", [](GameModel& m) { emit m.playerUnseated(1001, tableId); } },
        { "onMeldDeclared",
            [](GameModel& m) {
                emit m.meldDeclared(me, meld_tuple { PONG, 0, tile(3), 0, 0 });
            } },
        { "onBonusDeclared", [](GameModel& m) { emit m.bonusDeclared(1001, tiles({ 35 })); } },
        { "onGameStateChanged", [](GameModel& m) { emit m.gameStateChanged(); } },
        { "onStartHand", [](GameModel& m) { emit m.startHand(true); } },
        { "onHandEnd", [](GameModel& m) { emit m.handEnd(handWon()); } },
        { "onEndOfTournamentRound", [](GameModel& m) { emit m.endOfTournamentRound(true, {}); } },
        { "onTournamentRankings", [](GameModel& m) { emit m.tournamentRankings({}); } },
        { "onTournamentRoundEnded", [](GameModel& m) { emit m.tournamentRoundEnded(tableId); } },
        { "onFuritenChanged", [](GameModel& m) { emit m.furitenChanged(true); } },
        { "onActiveChanged", [](GameModel& m) { emit m.activeChanged(false); } },
        { "onAreYouReady", [](GameModel& m) { emit m.areYouReady(TimeSpan(), true); } },
        { "onPlayerIsReady", [](GameModel& m) { emit m.playerIsReady(1001); } },
        { "onPlayerStateChanged", [](GameModel& m) { emit m.playerStateChanged(GameModel::PLAYING); } },
        { "onWallStateChanged", [](GameModel& m) { emit m.wallStateChanged(); } },
        { "showMeldSuggestion",
            [](GameModel& m) { emit m.meldSuggestion(offer(PONG, tile(3)), 1001, tile(3), someSeconds()); } },
        { "showConcealedMeldSuggestion",
            [](GameModel& m) { emit m.concealedMeldSuggestion(offer(KONG, tile(27)), someSeconds()); } },
        { "showRobTheKongSuggestion",
            [](GameModel& m) { emit m.robTheKongSuggestion(offer(MAHJONG, tile(4)), someSeconds()); } },
        { "showReplacementMeldSuggestion",
            [](GameModel& m) { emit m.replacementMeldSuggestion(offer(KONG, tile(27)), someSeconds()); } },
        { "showRoundEnd", [](GameModel& m) { emit m.roundEnded(MonetaryRoundScores(3)); } },
        { "showTimeout", [](GameModel& m) { emit m.timeoutOccurred(); } },
        { "showMahjongClaim", [](GameModel& m) { emit m.mahjongClaimed(1001, 2); } },
        { "showMeldClaim", [](GameModel& m) { emit m.meldClaimed(1002, PONG); } },
    };
    return changes;
}

}

// Lets the std::function aliases serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(CmEmit)
Q_DECLARE_METATYPE(ModelEmit)

class TestTableRouter : public QObject {
    Q_OBJECT

private slots:
    void modelChangesReachTheWindow_data();
    void modelChangesReachTheWindow();
    void everyModelSlotOfTheWindowIsFed();
    void tableEventsReachTheTable_data();
    void tableEventsReachTheTable();
    void eventsForOtherTablesAreDropped();
    void routerGoneOrOutlivingItsConnection();
};

// One row per entry, named after its slot, so a failing row names the slot that was not reached.
void TestTableRouter::modelChangesReachTheWindow_data()
{
    QTest::addColumn<ModelEmit>("emitter");
    QTest::addColumn<QString>("slot");
    for (const ModelChange& c : modelChanges())
        QTest::addRow("%s", c.slot) << c.emitter << QString::fromLatin1(c.slot);
}

// The model and window are joined only by connectModelToWindow, with no router. Comparing with a
// one-name list fails when the signal reaches no slot, the wrong slot, or more than one slot.
void TestTableRouter::modelChangesReachTheWindow()
{
    QFETCH(ModelEmit, emitter);
    QFETCH(QString, slot);
    GameModel model(tableId, tableRecord(), me, QStringLiteral("Me"));
    FakeTableWindow window(tableRecord(), me, nullptr);
    connectModelToWindow(model, window);
    emitter(model);
    QCOMPARE(window.names, QStringList { slot });
}

// A slot the window gains for a new change of the model must be fed as well.
void TestTableRouter::everyModelSlotOfTheWindowIsFed()
{
    // Fed by the controller, not by the model.
    const std::set<QString> notFromTheModel { QStringLiteral("onJoinFailed"), QStringLiteral("onLeaveFailed"),
        QStringLiteral("onPlayersOnline") };
    // Collects the slots TableWindow declares itself. Starting at methodOffset skips those
    // inherited from QWidget and QObject, and the set merges overloads that share a name.
    std::set<QString> following;
    const QMetaObject& meta = TableWindow::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() == QMetaMethod::Slot && !notFromTheModel.count(name))
            following.insert(name);
    }
    // A floor on the scan, so a meta-object read that finds nothing cannot pass by comparing two
    // empty lists.
    QVERIFY(following.size() >= 28);

    GameModel model(tableId, tableRecord(), me, QStringLiteral("Me"));
    FakeTableWindow window(tableRecord(), me, nullptr);
    connectModelToWindow(model, window);
    for (const ModelChange& c : modelChanges())
        c.emitter(model);
    // Both sides are sorted sets, so the comparison ignores order and repeats. It fails both ways:
    // on a slot no change reaches, and on a change that lands on a slot outside the list, such as
    // the controller's.
    const std::set<QString> fed(window.names.begin(), window.names.end());
    QCOMPARE(QStringList(fed.begin(), fed.end()), QStringList(following.begin(), following.end()));
}

void TestTableRouter::tableEventsReachTheTable_data()
{
    // Each row acts on the connection manager and names one call the window must record. Every row
    // runs on the hand that inHand sets up.
    QTest::addColumn<CmEmit>("emitter");
    QTest::addColumn<QString>("expected");

    // The hand's events, to the model, which the window follows.
    QTest::addRow("game data") << CmEmit([](ConnectionManager& c) {
        // A fresh game record makes the model reset, which the window records as "reset()".
        c.game().publish(tableId,
            table_event::GameData { 2, server_game_state::TILE_DISCARDED_STATE,
                { playerOf(me, SOUTH), playerOf(1001, WEST) }, TableState {}, WallState {} });
    }) << "reset()";
    QTest::addRow("private data") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::PrivateData { PrivatePlayerData { tiles({ 1, 2 }), false, true } });
    }) << "onPrivatePlayerData(2, false, true)";
    QTest::addRow("player joined") << CmEmit([](ConnectionManager& c) {
        // The hand is ended first, so this join and the leave in the next row arrive between
        // hands. The join shows up as the model's playerJoined record that OpenTable adds, since
        // no window slot takes it.
        c.game().publish(tableId, table_event::HandEnd { handWon() });
        emit c.playerJoined(tableId, PlayerData(1005, QStringLiteral("p1005")));
    }) << "playerJoined(1005)";
    QTest::addRow("player left") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::HandEnd { handWon() });
        // The connection's playerLeft reaches the window as an unseating of that player.
        emit c.playerLeft(tableId, 1001);
    }) << "onPlayerUnseated(1001)";
    QTest::addRow("start of hand") << CmEmit([](ConnectionManager& c) {
        Seating seating;
        seating.playerIds = { me, 1001, 1002, 1003 };
        c.game().publish(tableId, table_event::StartHand { 2, seating, {}, true, TableState {}, WallState {} });
    }) << "onStartHand(true)";
    QTest::addRow("discard") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::TileDiscarded { 1002, tile(5) });
    }) << "onTileDiscarded(1002, 5, false)";
    QTest::addRow("riichi") << CmEmit([](ConnectionManager& c) {
        // A riichi reaches the same slot as a discard, with its flag true where the plain discard
        // above has false.
        c.game().publish(tableId, table_event::RiichiDeclared { 1002, tile(15), 24000 });
    }) << "onTileDiscarded(1002, 15, true)";
    QTest::addRow("claim") << CmEmit([](ConnectionManager& c) {
        // The event names only the claimer. The model supplies the discarder, 1001, from West's
        // discard in inHand.
        c.game().publish(tableId, table_event::TileClaimed { me });
    }) << "onTileClaimed(1001, 1000)";
    QTest::addRow("hidden draw") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::HiddenTilesFromWall { 1002, 1, false });
    }) << "onHiddenTilesFromWall(1002, 1, false)";
    QTest::addRow("meld") << CmEmit([](ConnectionManager& c) {
        // The claim comes first, so the meld follows a claim of West's tile 3.
        c.game().publish(tableId, table_event::TileClaimed { me });
        c.game().publish(tableId, table_event::MeldDeclared { me, meld_tuple { PONG, 0, tile(3), -1, -1 } });
    }) << "onMeldDeclared(1000, 2, 3, 2, 0)";
    QTest::addRow("own draw") << CmEmit([](ConnectionManager& c) {
        // The draw event names no player; the expected 1000 is me, filled in by the model.
        c.game().publish(tableId, table_event::TilesFromWall { tiles({ 1 }), true });
    }) << "onTilesFromWall(1000, 1, true)";
    QTest::addRow("turn") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), 1002 });
    }) << "onPlayerShouldAct(1002)";
    QTest::addRow("waiting") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::WaitingFor { WaitCondition::enum_t(1), someSeconds(), { 1002 } });
    }) << "onWaitingFor(1, 1)";
    QTest::addRow("waiting over") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::WaitingOver {});
    }) << "onWaitingOver()";
    QTest::addRow("bonus") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::DeclareBonus { 1002, tiles({ 35 }) });
    }) << "onBonusDeclared(1002, 1)";
    QTest::addRow("hand end") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::HandEnd { handWon() });
    }) << "onHandEnd(1)";
    QTest::addRow("are you ready") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::HandEnd { handWon() });
        c.game().publish(tableId, table_event::AreYouReady { someSeconds() });
    }) << "onAreYouReady(false)";
    QTest::addRow("player is ready") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::PlayerIsReady { 1001 });
    }) << "onPlayerIsReady(1001)";
    QTest::addRow("kan dora") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::KanDora { tile(22) });
    }) << "onKanDora(22)";
    QTest::addRow("furiten") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::Furiten { true });
    }) << "onFuritenChanged(true)";
    QTest::addRow("active") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::Active { false });
    }) << "onActiveChanged(false)";

    // The offers and announcements, through the model to the window.
    QTest::addRow("meld offer") << CmEmit([](ConnectionManager& c) {
        // The event carries no discarder. The 1001 and tile 3 in the expected call come from the
        // model's record of West's discard.
        c.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offer(PONG, tile(3)) });
    }) << "showMeldSuggestion(1, 1001, 3, true)";
    QTest::addRow("concealed offer") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offer(KONG, tile(27)) });
    }) << "showConcealedMeldSuggestion(1)";
    QTest::addRow("rob the kong offer") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::RobTheKongSuggestion { someSeconds(), offer(MAHJONG, tile(4)) });
    }) << "showRobTheKongSuggestion(1)";
    QTest::addRow("replacement offer") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::ReplacementMeldSuggestion { someSeconds(), offer(KONG, tile(27)) });
    }) << "showReplacementMeldSuggestion(1)";
    QTest::addRow("end of round") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::EndOfRound { MonetaryRoundScores(3) });
    }) << "showRoundEnd(3)";
    QTest::addRow("time-out") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::TimeoutOccurred {});
    }) << "showTimeout()";
    QTest::addRow("mahjong") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::MahjongDeclared { 1001 });
    }) << "showMahjongClaim(1001, 2)";
    QTest::addRow("meld claim") << CmEmit([](ConnectionManager& c) {
        c.game().publish(tableId, table_event::MeldClaimed { 1002, PONG, tile(3) });
    }) << "showMeldClaim(1002, 2)";

    // The lobby's records of the table, to the model.
    QTest::addRow("table record") << CmEmit([](ConnectionManager& c) { emit c.tableInfoUpdate(tableRecord()); })
                                  << "onTableInfo(7)";
    // Lobby traffic rather than game events. Both the connection's full record above and the
    // lobby's update with no changes reach the window as the record of table 7.
    QTest::addRow("table record update") << CmEmit([](ConnectionManager& c) {
        emit c.lobby().tableUpdated(tableId, 3, TableInfoUpdates {});
    }) << "onTableInfo(7)";
}

void TestTableRouter::tableEventsReachTheTable()
{
    QFETCH(CmEmit, emitter);
    QFETCH(QString, expected);
    // A fresh table for each row, taken into a hand first so the row's event meets a game in play.
    OpenTable t;
    t.inHand();
    // Slicing from this mark skips the calls inHand made. The check uses contains rather than
    // equality because one event may yield several calls, and the failure message lists what did
    // arrive.
    const qsizetype mark = t.window.calls.size();
    const qint64 routed = t.router.eventsRouted();
    emitter(t.cm);
    QVERIFY2(t.window.calls.mid(mark).contains(expected), qPrintable(t.window.calls.mid(mark).join(u'\n')));
    // The router must count at least one more event as routed and none as dropped.
    QVERIFY(t.router.eventsRouted() > routed);
    QCOMPARE(t.router.eventsDropped(), 0);
    // The story is one the model takes without a slip.
    QCOMPARE(t.model.warningCount(), 0);
}

void TestTableRouter::eventsForOtherTablesAreDropped()
{
    OpenTable t;
    t.inHand();
    const QStringList before = t.window.calls;
    const qint64 routed = t.router.eventsRouted();

    // Each ignoreMessage names the exact warning the next publish must produce. QTest fails when
    // an ignored message never arrives, so each drop is checked for its wording as well as its
    // count.
    QTest::ignoreMessage(QtWarningMsg, "discard for table 8, which is not open: dropped");
    t.cm.game().publish(8, table_event::TileDiscarded { 1001, tile(4) });
    QTest::ignoreMessage(QtWarningMsg, "meld suggestion for table 8, which is not open: dropped");
    t.cm.game().publish(8, table_event::MeldSuggestion { someSeconds(), offer(PONG, tile(4)) });
    QTest::ignoreMessage(QtWarningMsg, "time-out for table 8, which is not open: dropped");
    t.cm.game().publish(8, table_event::TimeoutOccurred {});
    QTest::ignoreMessage(QtWarningMsg, "hand end for table 8, which is not open: dropped");
    t.cm.game().publish(8, table_event::HandEnd { handWon() });
    // One drop per publish for the table that is not open.
    QCOMPARE(t.router.eventsDropped(), 4);
    // Records of the lobby's other tables and the leaves of their players are normal traffic.
    TableInfo other = tableRecord();
    other.id = 8;
    // A lobby record and a leave for table 8 count neither as dropped nor as routed, and they add
    // no window calls.
    emit t.cm.tableInfoUpdate(other);
    emit t.cm.playerLeft(8, 1001);
    QCOMPARE(t.router.eventsDropped(), 4);
    QCOMPARE(t.router.eventsRouted(), routed);
    QCOMPARE(t.window.calls, before);
    // The dropped discard of tile 4 never reached the open model: West's discards still hold only
    // the tile 3 from inHand.
    QCOMPARE(t.model.findPlayer(1001)->discards(), tiles({ 3 }));

    // An open table without a window (a table followed headless): its offers go nowhere, and
    // that is no fault.
    t.model.disconnect(&t.window);
    // disconnect(&window) above removed every connection from the model's signals to the window;
    // the playerJoined record, received by the model, stays. These three events still count as
    // routed, not dropped, and add no window calls.
    t.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offer(PONG, tile(3)) });
    t.cm.game().publish(tableId, table_event::TimeoutOccurred {});
    t.cm.game().publish(tableId, table_event::MahjongDeclared { 1001 });
    QCOMPARE(t.router.eventsDropped(), 4);
    // Routed rises by exactly three, one per publish.
    QCOMPARE(t.router.eventsRouted(), routed + 3);
    QCOMPARE(t.window.calls, before);
}

void TestTableRouter::routerGoneOrOutlivingItsConnection()
{
    // Held in a unique_ptr so the test can destroy the connection while the router still lives.
    auto cm = std::make_unique<ConnectionManager>(false);
    GameModel model(tableId, tableRecord(), me, QStringLiteral("Me"));
    // Captured by reference, so both routers resolve table 7 to the same model.
    const auto lookup = [&model](qint32 id) { return id == tableId ? &model : nullptr; };
    {
        // A router that is gone takes nothing more.
        TableRouter gone(*cm, lookup);
    }
    // Built after the first router was destroyed at the end of its scope. The publish below must
    // reach only this router, which counts it once.
    TableRouter router(*cm, lookup);
    cm->game().publish(tableId, table_event::TimeoutOccurred {});
    QCOMPARE(router.eventsRouted(), 1);
    // The connection goes first, as it may at the end of the program.
    cm.reset();
    // The reset leaves the count as it was. The router is destroyed at the end of the function,
    // after its connection, and must cope with having none.
    QCOMPARE(router.eventsRouted(), 1);
}

MJ_TEST_MAIN(TestTableRouter)
#include "tst_table_router.moc"
