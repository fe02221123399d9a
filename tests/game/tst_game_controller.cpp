// The game controller between a real server connection and the real table model: the server's
// table events are the connection's own signals, the requests are the bytes the connection
// writes, and the lobby, tournament lobby, pictures and windows are stand-ins that record.

#include "game/GameController.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/FakeGameServices.h"
#include "support/ReceivedMessages.h"
#include "support/TestEnv.h"
#include "support/WireTap.h"
#include "support/WireTestUtil.h"
#include "table/GameModel.h"

#include "TableRecords.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using mjtest::FakeTableWindow;
using mjtest::offer;
using mjtest::someSeconds;
using mjtest::tiles;
using Call = std::function<void(ConnectionManager&)>;

// Registers Call as a metatype so it can be a QTest data column and be read back with QFETCH in
// windowRequestsReachTheServer.
Q_DECLARE_METATYPE(Call)

namespace {

// Own player id: sent in the login response, returned by the controller's own-player callback, and
// carried in every request the window triggers.
constexpr qint32 me = 1000;
// The table most tests open; warnings about it are expected to name "table 7".
constexpr qint32 tableId = 7;
// Tournament of the tournament tables: tableRecord turns it into the address "101/mtt/50/tables",
// and the lobby subscription for such a table is expected on "101/mtt/50".
constexpr qint32 tournamentId = 50;
// Bytes that settle() and requests() wait for at the end of each tap, right after both connections
// write the query_table_seated(0x7FFFFFFF) request.
const char* const markerHex = "00 00 00 09 26 7F FF FF FF";

// Warnings of the game category, kept while a catcher lives.
QStringList* caught = nullptr;
// Handler that was in place before a WarningCatcher; catchWarnings forwards every message to it,
// so messages still reach the usual output while they are recorded.
QtMessageHandler previousHandler = nullptr;

// Records only warnings of the "mj.game" category, and only while a catcher has set caught; every
// message of any type is still passed on.
void catchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (caught && type == QtWarningMsg && context.category && QByteArray(context.category) == "mj.game")
        caught->append(text);
    previousHandler(type, context, text);
}

// Scope-bound recorder: built after the setup whose warnings should not count, it collects the
// game warnings until it is destroyed and then puts the previous handler back.
struct WarningCatcher {
    QStringList warnings;
    WarningCatcher()
    {
        caught = &warnings;
        previousHandler = qInstallMessageHandler(catchWarnings);
    }
    ~WarningCatcher()
    {
        qInstallMessageHandler(previousHandler);
        caught = nullptr;
    }
    // Number of recorded warnings that contain part as a substring; for example count("which is
    // not open") counts each dropped event once.
    int count(const QString& part) const { return int(warnings.filter(part).size()); }
};

// A lobby record; gameType 1 makes it a tournament table. Example: tableRecord(7, 1, 3, 50) gives
// "Table 7" at "101/mtt/50/tables", while any other gameType gives the address "101/Practice".
// Capacity is four seats.
TableInfo tableRecord(qint32 id, int gameType = 0, int ruleset = 3, qint32 tournament = -1)
{
    TableInfo info;
    info.id = id;
    info.name = QStringLiteral("Table %1").arg(id);
    info.address = gameType == 1 ? QStringLiteral("101/mtt/%1/tables").arg(tournament) : QStringLiteral("101/Practice");
    info.ruleset = ruleset;
    info.capacity = TableCapacity(4, 0, 0);
    info.gameType = gameType;
    info.tournamentId = tournament;
    info.windRounds = 1;
    return info;
}

// Tournament lobby record named "Cup", playing unless another status is given.
TournamentInfo tournamentRecord(qint32 id, TournamentInfo::status_t status = TournamentInfo::Playing)
{
    TournamentInfo info;
    info.id = id;
    info.name = QStringLiteral("Cup");
    info.status = status;
    return info;
}

// A player named "p<id>", e.g. player(1002) is "p1002", the name its HandScore uses later.
PlayerData player(qint32 id, bool ready = false)
{
    PlayerData p(id, QStringLiteral("p%1").arg(id));
    p.setReady(ready);
    return p;
}

// One controller with its real connection, a second connection on which the expected requests
// are made for comparison, and the stand-ins.
struct Fixture {
    // The connection the controller is built on; its writes are what the tests check.
    ConnectionManager cm { false };
    // Records the bytes cm writes; attached in start() before anything is sent.
    mjtest::WireTap tap;
    // Logged in like cm but never given to the controller: the expected calls are made on it, so
    // its bytes are the expected bytes.
    ConnectionManager reference { false };
    mjtest::WireTap referenceTap;
    // Lobby the controller reads table records from; it also records subscriptions and their
    // balance per path.
    mjtest::FakeTableLobby lobby;
    mjtest::FakeTournamentLobby tournaments;
    mjtest::FakePlayerPictures pictures;
    // Builds the table windows; made lists every window built, so a test can tell a reused window
    // from a new one.
    mjtest::FakeWindowFactory windows;
    // Passed to the controller; each window is expected to receive it as its main window.
    QWidget mainWindow;
    // Created in start() once the connections log in. Declared last, so it is destroyed first,
    // before the connections and the other members it points to.
    std::unique_ptr<GameController> gc;

    // Returns false when a tap cannot attach, login does not finish within 5000 ms, or the login
    // traffic cannot be cleared; START turns false into a test failure.
    bool start()
    {
        if (!tap.attach(cm) || !referenceTap.attach(reference))
            return false;
        // Both connections are fed the same login response directly, logging them in as "Me" with
        // the id me.
        for (ConnectionManager* c : { &cm, &reference })
            c->onMessage(mjtest::received(
                mjtest::payloadOf(styx::encode(styx::login_response_packet { "Me", me, 0, 1, "", {} }))));
        gc = std::make_unique<GameController>(&cm, &pictures, &tournaments, &windows, &mainWindow);
        // The controller asks these callbacks for the own id and name; the id is what ends up in
        // ready and call requests.
        gc->setOwnPlayer([id = me] { return id; }, [] { return QStringLiteral("Me"); });
        gc->setTableModel(&lobby);
        // settle() runs only once both are logged in, and discards the bytes written so far, so
        // each test starts from empty taps.
        return QTest::qWaitFor([&] { return cm.isLoggedIn() && reference.isLoggedIn(); }, 5000) && settle().isEmpty();
    }

    // Everything written so far has arrived; both taps are empty afterwards. Returns what went wrong.
    QString settle()
    {
        // Requests arrive in the order written, so once the sentinel's bytes sit at the tail,
        // everything written before it has arrived too.
        for (ConnectionManager* c : { &cm, &reference })
            c->query_table_seated(0x7FFFFFFF);
        // A tail that never appears on either tap is reported as text rather than as false, so
        // callers can QCOMPARE it against an empty string.
        if (!tap.waitForTail(mjtest::hex(markerHex)) || !referenceTap.waitForTail(mjtest::hex(markerHex)))
            return QStringLiteral("the requests did not arrive");
        tap.clear();
        referenceTap.clear();
        return QString();
    }

    // The requests written since the last check, as hex, next to those the calls write.
    std::pair<QString, QString> requests(const std::vector<Call>& calls)
    {
        // The expected requests are made on reference only; cm has already written whatever the
        // controller sent.
        for (const Call& call : calls)
            call(reference);
        // Same sentinel on both, so both byte streams end alike and the comparison covers
        // everything before it.
        for (ConnectionManager* c : { &cm, &reference })
            c->query_table_seated(0x7FFFFFFF);
        // The wait results are not checked here; only the comparison of the two hex strings
        // decides the test.
        tap.waitForTail(mjtest::hex(markerHex));
        referenceTap.waitForTail(mjtest::hex(markerHex));
        std::pair<QString, QString> result { mjtest::hexText(tap.bytes()), mjtest::hexText(referenceTap.bytes()) };
        tap.clear();
        referenceTap.clear();
        return result;
    }

    // Null while the table has no view; the cast relies on the window factory building only
    // FakeTableWindow objects.
    FakeTableWindow* window() const { return static_cast<FakeTableWindow*>(gc->existingTableView(tableId)); }
    GameModel* model() const { return gc->model(tableId); }

    // The table joined and its seat offered (a snapshot before the first hand).
    void joinAndOffer(qint32 id = tableId)
    {
        // Joined first, then a snapshot with hand -1 and state 0 holding two other players, 1001
        // ready; the riichi test shows this leaves the own player offered a seat, waiting for the
        // first hand.
        emit cm.joinSuccessful(id);
        cm.game().publish(id,
            table_event::GameData {
                -1, server_game_state::enum_t(0), { player(1001, true), player(1002) }, TableState {}, WallState {} });
    }
    void watch(qint32 id = tableId)
    {
        // The same snapshot, arriving after a watch instead of a join.
        emit cm.watchSuccessful(id);
        cm.game().publish(id,
            table_event::GameData {
                -1, server_game_state::enum_t(0), { player(1001, true), player(1002) }, TableState {}, WallState {} });
    }
};

// Declares the fixture in the test's own scope; when start() fails, QVERIFY2 returns from the test
// function at once.
#define START(f)                                                                                                       \
    Fixture f;                                                                                                         \
    QVERIFY2(f.start(), "the connections did not start")

// The calls become a vector of Call; with none given, the check is that cm wrote nothing since the
// last check besides the sentinel.
#define COMPARE_REQUESTS(f, ...)                                                                                       \
    do {                                                                                                               \
        const auto [sent, expected] = f.requests({ __VA_ARGS__ });                                                     \
        QCOMPARE(sent, expected);                                                                                      \
    } while (false)

}

// Each private slot is one Qt Test case; a slot ending in _data supplies the rows its namesake
// runs once per row.
class TestGameController : public QObject {
    Q_OBJECT

private slots:
    void riichiHandFromSignals();
    void leaveByTableKind_data();
    void leaveByTableKind();
    void kicks_data();
    void kicks();
    void tableRemoval_data();
    void tableRemoval();
    void tournamentSeating_data();
    void tournamentSeating();
    void secondSeatingIsIgnored();
    void unavailableTables_data();
    void unavailableTables();
    void eventsForClosedTablesAreDropped();
    void leaveFailedKeepsTheTable();
    void unwatchClosesATableWithoutWindow();
    void tournamentMissingFromLobbyOpensWithoutIt();
    void pendingJoinWithoutSeatIsDropped();
    void unknownRulesetEndsTheSession_data();
    void unknownRulesetEndsTheSession();
    void newViewGetsTheOwnHandAgain_data();
    void newViewGetsTheOwnHandAgain();
    void windowRequestsReachTheServer_data();
    void windowRequestsReachTheServer();
    void compactLayoutOnlyOnChange();
    void activeFlagFollowsTheServer();
    void tournamentNewsReachTheirTables();
    void playersOnlineReachTheAskingTableOnly();
    void picturesReachEveryWindow();
};

// A whole Japanese Riichi hand as the server tells it: the player joins, takes the offered
// seat, plays, pongs, extends the pong to a kong, wins on another player's riichi discard and
// leaves. After each step: the model, what the window was fed and the exact requests.
void TestGameController::riichiHandFromSignals()
{
    START(f);
    f.lobby.tables[tableId] = tableRecord(tableId);
    // Spies are attached before the join so the join's own signals are counted.
    QSignalSpy created(f.gc.get(), &GameController::gameModelCreated);
    QSignalSpy joined(f.gc.get(), &GameController::regularTableJoined);
    QSignalSpy active(f.gc.get(), &GameController::tableActiveChanged);
    // Built after start(), so only warnings from this hand count in the final check.
    WarningCatcher warnings;

    // Join.
    emit f.cm.joinSuccessful(tableId);
    // The join alone creates one model and one window, before any table data arrives.
    QCOMPARE(created.count(), 1);
    QCOMPARE(joined.count(), 1);
    QVERIFY(f.window());
    QCOMPARE(f.window()->model, f.model());
    QCOMPARE(f.window()->mainWindow, &f.mainWindow);
    // One subscription to the practice address; leaving must bring its balance back to zero.
    QCOMPARE(f.lobby.subscriptions, QStringList { QStringLiteral("+101/Practice") });
    QVERIFY(f.model()->isJoined());
    // Joining writes no request of its own.
    COMPARE_REQUESTS(f);

    // Seat offer: the snapshot before the first hand, two others there, one of them ready. A
    // cursor someone else set stays: the snapshot is not the controller's to end a wait with.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    f.cm.game().publish(tableId,
        table_event::GameData {
            -1, server_game_state::enum_t(0), { player(1001, true), player(1002) }, TableState {}, WallState {} });
    QCOMPARE(f.model()->playerState(), GameModel::SEAT_OFFERED);
    QCOMPARE(f.model()->gameState(), int(GameModel::WaitingForFirstHand));
    QVERIFY(!f.model()->isOwnPlayerSeated());
    QVERIFY(f.model()->isSeated(1001));
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The snapshot reports the own table as active once.
    QCOMPARE(active.count(), 1);
    QCOMPARE(active.last(), (QList<QVariant> { tableId, true }));
    // The layout is set first, before reset and the rest of the feed.
    QCOMPARE(f.window()->names.first(), QStringLiteral("setCompactLayout"));
    QVERIFY(f.window()->names.contains(QStringLiteral("reset")));
    QVERIFY(f.window()->calls.contains(QStringLiteral("onPlayerSeated(1001, 7, true)")));

    // Ready: the window answers the offer; the server confirms and the others follow.
    qsizetype mark = f.window()->names.size();
    f.cm.game().publish(tableId, table_event::AreYouReady { someSeconds() });
    QCOMPARE(f.window()->calls.mid(mark), QStringList { QStringLiteral("onAreYouReady(true)") });
    emit f.window()->ready(tableId);
    // The ready request carries the own id from the setOwnPlayer callback, although the window
    // only gives the table.
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.ready(tableId, me); });
    emit f.cm.playerJoined(tableId, player(1003));
    // The server's PlayerIsReady for the own id is what moves the player from the offer to WAITING
    // and seated.
    for (qint32 id : { me, 1002, 1003 })
        f.cm.game().publish(tableId, table_event::PlayerIsReady { id });
    QCOMPARE(f.model()->playerState(), GameModel::WAITING);
    QVERIFY(f.model()->isOwnPlayerSeated());

    // Deal: the own thirteen tiles, thirteen hidden ones for each other player, the own draw.
    Seating seating;
    seating.playerIds = { me, 1001, 1002, 1003 };
    // The wall record's tile 21 later shows up as the first of doraTiles.
    f.cm.game().publish(tableId,
        table_event::StartHand {
            1, seating, {}, true, TableState { me, EAST, 0, -1, 0, 0 }, WallState { 4, tiles({ 21 }), 0, 0, 0 } });
    QCOMPARE(f.model()->playerState(), GameModel::PLAYING);
    QCOMPARE(f.model()->gameState(), int(GameModel::HandInPlay));
    QCOMPARE(f.model()->liveTiles(), 122);
    // 13 own tiles, 3 × 13 hidden ones and the own draw make 53, so the live count goes from 122
    // to 69.
    f.cm.game().publish(
        tableId, table_event::TilesFromWall { tiles({ 9, 10, 11, 12, 13, 14, 18, 19, 20, 31, 31, 0, 27 }), false });
    for (qint32 id : { 1001, 1002, 1003 })
        f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { id, 13, false });
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 1 }), false });
    QCOMPARE(f.model()->ownPlayer()->tiles().size(), std::size_t(14));
    QCOMPARE(f.model()->findPlayer(1002)->tileCount(), 13);
    QCOMPARE(f.model()->liveTiles(), 122 - 53);

    // Discard.
    emit f.window()->discardTile(tableId, me, tile(27));
    // The request is checked before the server confirms the discard; the hand changes only on
    // TileDiscarded.
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(27)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(27) });
    // The 14 tiles minus 27 come back in ascending order, so the model keeps the hand sorted.
    QCOMPARE(f.model()->ownPlayer()->tiles(), tiles({ 0, 1, 9, 10, 11, 12, 13, 14, 18, 19, 20, 31, 31 }));
    QCOMPARE(f.model()->ownPlayer()->discards(), tiles({ 27 }));

    // Pong of the next player's white dragon, then a discard.
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(31) });
    mark = f.window()->names.size();
    // Only the offer is fed here; mark lets the next checks see the offer call alone.
    f.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offer(PONG, tile(31)) });
    QCOMPARE(f.window()->calls.mid(mark), QStringList { QStringLiteral("showMeldSuggestion(1, 1001, 31, true)") });
    emit f.window()->callPong(tableId, me, tile(31));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_pong(tableId, me, tile(31)); });
    f.cm.game().publish(tableId, table_event::TileClaimed { me });
    f.cm.game().publish(tableId, table_event::MeldDeclared { me, meld_tuple { PONG, 0, tile(31), -1, -1 } });
    f.cm.game().publish(tableId, table_event::MeldClaimed { me, PONG, tile(31) });
    // mark + 1 skips the showMeldSuggestion entry, leaving the three claim steps in the order
    // published.
    QCOMPARE(f.window()->names.mid(mark + 1),
        (QStringList {
            QStringLiteral("onTileClaimed"), QStringLiteral("onMeldDeclared"), QStringLiteral("showMeldClaim") }));
    QCOMPARE(f.window()->calls.last(), QStringLiteral("showMeldClaim(1000, 2)"));
    QCOMPARE(f.model()->ownPlayer()->melds().size(), std::size_t(1));
    QCOMPARE(f.model()->ownPlayer()->melds()[0].type, PONG);
    // The claimed 31 leaves 1001's discards, which are empty again.
    QCOMPARE(f.model()->findPlayer(1001)->discards(), tile_vector {});
    // Two 31s move from the 13-tile hand into the pong, leaving 11 tiles.
    QCOMPARE(f.model()->ownPlayer()->tiles(), tiles({ 0, 1, 9, 10, 11, 12, 13, 14, 18, 19, 20 }));
    // This request is checked together with nothing else at the COMPARE_REQUESTS below, after the
    // other players' turns.
    emit f.window()->discardTile(tableId, me, tile(0));
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(0) });
    for (qint32 id : { 1002, 1003 }) {
        f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { id, 1, false });
        // id - 997 gives 1002 the discard 5 and 1003 the discard 6.
        f.cm.game().publish(tableId, table_event::TileDiscarded { id, tile(std::int8_t(id - 997)) });
    }
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(0)); });

    // The fourth white dragon: pong to kong, a kan dora and the replacement from the dead wall.
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 31 }), false });
    mark = f.window()->names.size();
    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offer(PONG_TO_KONG, tile(31)) });
    QCOMPARE(f.window()->calls.mid(mark), QStringList { QStringLiteral("showConcealedMeldSuggestion(1)") });
    emit f.window()->callPongToKong(tableId, me, tile(31));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_pong_to_kong(tableId, me, tile(31)); });
    const int liveBefore = f.model()->liveTiles();
    f.cm.game().publish(tableId, table_event::MeldDeclared { me, meld_tuple { PONG_TO_KONG, 0, tile(31), -1, -1 } });
    f.cm.game().publish(tableId, table_event::KanDora { tile(22) });
    // The true flag marks the replacement from the dead wall: the checks below expect one dead
    // wall tile dealt and one live tile fewer.
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 15 }), true });
    QCOMPARE(f.model()->ownPlayer()->melds().size(), std::size_t(1));
    QCOMPARE(f.model()->ownPlayer()->melds()[0].type, KONG);
    QCOMPARE(f.model()->doraTiles(), tiles({ 21, 22 }));
    QCOMPARE(f.model()->deadWallTilesDealt(), 1);
    QCOMPARE(f.model()->liveTiles(), liveBefore - 1);
    QCOMPARE(f.model()->deadWallTiles(), 14);
    // 10 tiles after discarding 0, the drawn 31 moved into the kong, and 15 added: 11 tiles.
    QCOMPARE(f.model()->ownPlayer()->tiles(), tiles({ 1, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20 }));
    QVERIFY(f.window()->calls.contains(QStringLiteral("onKanDora(22)")));
    emit f.window()->discardTile(tableId, me, tile(1));
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(1) });
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(1)); });

    // Riichi of the player opposite; his riichi tile wins the hand.
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(3) });
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1002, 1, false });
    // The riichi discard is 1002's second discard (index 1) after its 5, and the score 24000
    // arrives with the declaration.
    f.cm.game().publish(tableId, table_event::RiichiDeclared { 1002, tile(15), 24000 });
    QCOMPARE(f.model()->findPlayer(1002)->score(), 24000);
    QCOMPARE(f.model()->findPlayer(1002)->riichiDiscardIndex(), 1);
    QCOMPARE(f.model()->riichiSticks(), 1);
    // The riichi tile reaches the window as a discard flagged true.
    QCOMPARE(f.window()->calls.last(), QStringLiteral("onTileDiscarded(1002, 15, true)"));
    f.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offer(MAHJONG, tile(15)) });
    QCOMPARE(f.window()->calls.last(), QStringLiteral("showMeldSuggestion(1, 1002, 15, true)"));
    emit f.window()->callMahjong(tableId, me);
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_mahjong(tableId, me); });
    f.cm.game().publish(tableId, table_event::MahjongDeclared { me });
    QCOMPARE(f.window()->calls.last(), QStringLiteral("showMahjongClaim(1000, 2)"));

    // Hand end: the own win counted, the scores taken.
    EndHand end;
    end.gameOver = true;
    end.endType = 1;
    end.scores[me] = HandScore { me, QStringLiteral("Me"), 2, {}, {}, {}, {}, 0, 0, 0, 8000, 0, 33000, 0, {} };
    end.scores[1002] = HandScore { 1002, QStringLiteral("p1002"), 0, {}, {}, {}, {}, 0, 0, 0, 0, 0, 16000, 0, {} };
    f.cm.game().publish(tableId, table_event::HandEnd { end });
    QCOMPARE(f.model()->playerState(), GameModel::SCORING);
    QCOMPARE(f.model()->gameState(), int(GameModel::HandEnded));
    QCOMPARE(f.model()->ownPlayer()->score(), 33000);
    QCOMPARE(f.model()->ownPlayer()->roundScore(), 1);
    QCOMPARE(f.model()->findPlayer(1002)->score(), 16000);
    QCOMPARE(f.window()->calls.last(), QStringLiteral("onHandEnd(1)"));
    // The hand's end keeps the table open; only the leave below closes it.
    QVERIFY(f.gc->hasTable(tableId));
    // The story is consistent: nothing in it was a slip to warn about.
    QCOMPARE(f.model()->warningCount(), 0);
    QCOMPARE(warnings.warnings, QStringList());

    // Leave: the window asks, the server confirms, model and window go.
    QSignalSpy aboutToGo(f.gc.get(), &GameController::gameModelAboutToBeDestroyed);
    QSignalSpy viewGone(f.gc.get(), &GameController::tableViewDestroyed);
    // QPointer turns null once the window is deleted, which the checks after the deferred deletes
    // rely on.
    QPointer<FakeTableWindow> window = f.window();
    emit window->leave(tableId);
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.leave_table(tableId); });
    // The request alone closes nothing; the table goes only with the server's leaveSuccessful.
    QVERIFY(f.gc->hasTable(tableId));
    emit f.cm.leaveSuccessful(tableId);
    QVERIFY(!f.gc->hasTable(tableId));
    QCOMPARE(aboutToGo.count(), 1);
    QCOMPARE(viewGone.count(), 1);
    // Zero means the subscription made on join was released.
    QCOMPARE(f.lobby.balance(QStringLiteral("101/Practice")), 0);
    // The window is detached and its model cleared before its deletion, which is posted and only
    // runs with the DeferredDelete events sent below.
    QCOMPARE(window->parent(), nullptr);
    QCOMPARE(window->calls.last(), QStringLiteral("setModel(null)"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    // Closing the table writes nothing further.
    COMPARE_REQUESTS(f);
}

namespace {

// Opens table 7 joined or watched, with the table's own kind.
void openTable(Fixture& f, int gameType, bool joined)
{
    // Tournament tables belong to tournament 50, and that tournament is added to the tournament
    // lobby before the table opens.
    f.lobby.tables[tableId] = tableRecord(tableId, gameType, 3, gameType == 1 ? tournamentId : -1);
    if (gameType == 1)
        f.tournaments.add(tournamentRecord(tournamentId));
    if (joined)
        f.joinAndOffer();
    else
        f.watch();
}

}

// before names an event sent before the leave, request the request the leave must write (empty for
// none), and the last two whether table and view survive it.
void TestGameController::leaveByTableKind_data()
{
    QTest::addColumn<int>("gameType");
    QTest::addColumn<bool>("joined");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("tableStays");
    QTest::addColumn<bool>("viewStays");

    QTest::addRow("regular, seated") << 0 << true << ""
                                     << "leave" << true << true;
    QTest::addRow("regular, watching") << 0 << false << ""
                                       << "unwatch" << true << true;
    QTest::addRow("full game, seated, table removed") << 2 << true << "removed"
                                                      << "leave" << true << true;
    // After a tournament round ended, leaving writes nothing and closes table and view.
    QTest::addRow("tournament, seated, round ended") << 1 << true << "round end"
                                                     << "" << false << false;
    // A seated tournament player in play gets no request: the view closes while the table stays.
    QTest::addRow("tournament, seated, in play") << 1 << true << ""
                                                 << "" << true << false;
    QTest::addRow("tournament, watching, round ended") << 1 << false << "round end"
                                                       << "" << false << false;
    QTest::addRow("tournament, watching, table removed") << 1 << false << "removed"
                                                         << "" << false << false;
    QTest::addRow("tournament, watching") << 1 << false << ""
                                          << "unwatch" << true << true;
}

void TestGameController::leaveByTableKind()
{
    QFETCH(int, gameType);
    QFETCH(bool, joined);
    QFETCH(QString, before);
    QFETCH(QString, request);
    QFETCH(bool, tableStays);
    QFETCH(bool, viewStays);

    START(f);
    openTable(f, gameType, joined);
    // Only a join puts the table in play; watching does not.
    QCOMPARE(f.model()->isInPlay(), joined);
    if (before == QLatin1String("round end"))
        emit f.cm.endOfTournamentRound(tournamentId, tableId, false, {});
    else if (before == QLatin1String("removed"))
        emit f.cm.tableRemoved(tableId);
    QVERIFY(f.gc->hasTable(tableId));
    QVERIFY(f.window());
    // Clears the opening's traffic and anything the before-event wrote, so only the leave's
    // requests are compared.
    QCOMPARE(f.settle(), QString());

    emit f.window()->leave(tableId);
    if (request == QLatin1String("leave"))
        COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.leave_table(tableId); });
    else if (request == QLatin1String("unwatch"))
        COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.unwatch_table(tableId); });
    else
        COMPARE_REQUESTS(f);
    QCOMPARE(f.gc->hasTable(tableId), tableStays);
    QCOMPARE(f.gc->existingTableView(tableId) != nullptr, viewStays);
}

void TestGameController::kicks_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("withWindow");

    // Every reason from 0 to 6 with the window open, and two of them with it closed.
    for (int reason = 0; reason <= 6; ++reason)
        QTest::addRow("reason %d, window open", reason) << reason << true;
    QTest::addRow("reason 0, window closed") << 0 << false;
    QTest::addRow("reason 3, window closed") << 3 << false;
}

void TestGameController::kicks()
{
    QFETCH(int, reason);
    QFETCH(bool, withWindow);

    START(f);
    openTable(f, 0, true);
    // onInPlayLeave closes the view while the table stays open.
    if (!withWindow)
        f.gc->onInPlayLeave(tableId);
    QCOMPARE(f.settle(), QString());

    emit f.cm.kickPlayer(tableId, kick_reason::enum_t(reason));
    // Without a window a kick drops the table at once and writes nothing, whatever the reason.
    if (!withWindow) {
        QVERIFY(!f.gc->hasTable(tableId));
        COMPARE_REQUESTS(f);
        return;
    }
    QCOMPARE(f.model()->playerState(), GameModel::KICKED);
    QCOMPARE(int(f.model()->kickReason()), reason);
    // The window hears the new player state.
    QVERIFY(f.window()->calls.contains(QStringLiteral("onPlayerStateChanged(6)")));
    if (reason == 3) {
        // Kept at the table as a watcher: watched again at once, in the same window.
        COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.watch_table(tableId); });
        FakeTableWindow* window = f.window();
        emit f.cm.watchSuccessful(tableId);
        QCOMPARE(f.model()->playerState(), GameModel::WATCHING);
        QCOMPARE(f.window(), window);
        // Still one window ever made: the watch reuses the open one.
        QCOMPARE(f.windows.made.size(), std::size_t(1));
        return;
    }
    // For the other reasons nothing is written, and the table stays until the window confirms the
    // kick.
    COMPARE_REQUESTS(f);
    QVERIFY(f.gc->hasTable(tableId));
    emit f.window()->kickedConfirmed(tableId);
    QVERIFY(!f.gc->hasTable(tableId));
}

void TestGameController::tableRemoval_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("tableStays");
    QTest::addColumn<int>("gameState");

    // gameState is only read when the table stays; -1 marks rows where it goes.
    QTest::addRow("table not open") << "none" << false << -1;
    // Closing the view with onInPlayLeave leaves a table without window, which the removal then
    // drops.
    QTest::addRow("window closed") << "no window" << false << -1;
    QTest::addRow("window open") << "window" << true << 5;
    QTest::addRow("tournament round ended") << "round ended" << true << 4;
}

void TestGameController::tableRemoval()
{
    QFETCH(QString, setup);
    QFETCH(bool, tableStays);
    QFETCH(int, gameState);

    START(f);
    WarningCatcher warnings;
    if (setup == QLatin1String("round ended")) {
        openTable(f, 1, true);
        emit f.cm.endOfTournamentRound(tournamentId, tableId, false, {});
    } else if (setup != QLatin1String("none")) {
        openTable(f, 0, true);
        if (setup == QLatin1String("no window"))
            f.gc->onInPlayLeave(tableId);
    }

    emit f.cm.tableRemoved(tableId);
    QCOMPARE(f.gc->hasTable(tableId), tableStays);
    if (tableStays)
        QCOMPARE(f.model()->gameState(), gameState);
    // With its window open the table waits for the window's confirmation before it goes.
    if (setup == QLatin1String("window")) {
        emit f.window()->tableRemovedConfirmed(tableId);
        QVERIFY(!f.gc->hasTable(tableId));
    }
    // Removal of a table not open raises no warning either.
    QCOMPARE(warnings.warnings, QStringList());
    COMPARE_REQUESTS(f);
}

void TestGameController::tournamentSeating_data()
{
    QTest::addColumn<bool>("tableKnown");
    QTest::addColumn<bool>("tournamentKnown");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("state");

    // state is the seat state expected right after the seating; reason 0 is sent through the
    // connection's signal, any other reason by calling onTournamentSeated with it.
    QTest::addRow("table and tournament known") << true << true << 0 << 2;
    QTest::addRow("table and tournament known, seat of the login") << true << true << 2 << 2;
    QTest::addRow("table known") << true << false << 0 << 1;
    QTest::addRow("neither known") << false << false << 1 << 0;
}

void TestGameController::tournamentSeating()
{
    QFETCH(bool, tableKnown);
    QFETCH(bool, tournamentKnown);
    QFETCH(int, reason);
    QFETCH(int, state);

    START(f);
    const TableInfo record = tableRecord(tableId, 1, 3, tournamentId);
    if (tableKnown)
        f.lobby.tables[tableId] = record;
    if (tournamentKnown)
        f.tournaments.tournaments[tournamentId] = tournamentRecord(tournamentId);
    QSignalSpy joined(f.gc.get(), &GameController::tournamentTableJoined);
    const QString path = QStringLiteral("101/mtt/50");

    // The signal carries no reason; the joined signal checked below shows it arriving as 0.
    if (reason == 0)
        emit f.cm.tournamentSeated(tournamentId, tableId);
    else
        f.gc->onTournamentSeated(tournamentId, tableId, reason);
    QCOMPARE(f.gc->tournamentSeatState(tableId), std::optional(GameController::SeatState(state)));
    // While the seat is pending the tournament path is subscribed once; the join brings it back to
    // zero.
    QCOMPARE(f.lobby.balance(path), 1);
    const Call join = [](ConnectionManager& c) { c.join_table(tableId, -1); };
    // Rows with state 2 expect the join at once; the others expect it only after the missing
    // records arrive.
    if (state == 2) {
        COMPARE_REQUESTS(f, join);
    } else {
        COMPARE_REQUESTS(f);
        if (state == 0) {
            // The lobby record arrives through the subscription; the tournament is still unknown.
            f.lobby.tables[tableId] = record;
            emit f.cm.tableInfoUpdate(record);
            QCOMPARE(f.gc->tournamentSeatState(tableId), std::optional(GameController::SeatWaitsForTournament));
            COMPARE_REQUESTS(f);
        }
        // The pending join is kept per tournament until that tournament reaches the lobby.
        QCOMPARE(f.gc->pendingTournamentJoin(tournamentId), std::optional(tableId));
        // add(), unlike direct assignment into tournaments, makes the tournament lobby announce
        // the record, which releases the join.
        f.tournaments.add(tournamentRecord(tournamentId));
        QCOMPARE(f.gc->tournamentSeatState(tableId), std::optional(GameController::SeatJoinSent));
        QCOMPARE(f.gc->pendingTournamentJoin(tournamentId), std::nullopt);
        COMPARE_REQUESTS(f, join);
    }

    emit f.cm.joinSuccessful(tableId);
    QCOMPARE(joined.count(), 1);
    QCOMPARE(joined.first(), (QList<QVariant> { tournamentId, tableId, reason }));
    // A successful join clears the seat state.
    QCOMPARE(f.gc->tournamentSeatState(tableId), std::nullopt);
    QCOMPARE(f.lobby.balance(path), 0);
    QVERIFY(f.window());
    QCOMPARE(f.model()->tournamentInfo().id, tournamentId);
}

void TestGameController::secondSeatingIsIgnored()
{
    START(f);
    WarningCatcher warnings;
    f.lobby.tables[tableId] = tableRecord(tableId, 1, 3, tournamentId);
    f.tournaments.tournaments[tournamentId] = tournamentRecord(tournamentId);
    emit f.cm.tournamentSeated(tournamentId, tableId);
    // A second seating for the same table, even from another tournament, is refused with a
    // warning: one subscription and one join only.
    emit f.cm.tournamentSeated(tournamentId + 1, tableId);
    QCOMPARE(warnings.warnings,
        QStringList { QStringLiteral("Server tried to seat twice at table 7 (now for tournament 51)") });
    QCOMPARE(f.lobby.subscriptions, QStringList { QStringLiteral("+101/mtt/50") });
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.join_table(tableId, -1); });
}

void TestGameController::unavailableTables_data()
{
    QTest::addColumn<bool>("join");
    QTest::addColumn<bool>("tournamentTable");

    // "table unknown" leaves the lobby without a record; "tournament unknown" has the tournament
    // table's record but no tournament.
    QTest::addRow("watch, table unknown") << false << false;
    QTest::addRow("join, table unknown") << true << false;
    QTest::addRow("watch, tournament unknown") << false << true;
    QTest::addRow("join, tournament unknown") << true << true;
}

void TestGameController::unavailableTables()
{
    QFETCH(bool, join);
    QFETCH(bool, tournamentTable);

    START(f);
    if (tournamentTable)
        f.lobby.tables[tableId] = tableRecord(tableId, 1, 3, tournamentId);
    QSignalSpy unavailable(f.gc.get(), &GameController::tableUnavailableError);
    QSignalSpy created(f.gc.get(), &GameController::gameModelCreated);
    // Both cases are refused before any answer from the server.
    QCOMPARE(f.gc->canJoinTable(tableId), false);

    // A server success for such a table is undone at once: a join by a leave, a watch by an
    // unwatch.
    if (join) {
        emit f.cm.joinSuccessful(tableId);
        COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.leave_table(tableId); });
    } else {
        emit f.cm.watchSuccessful(tableId);
        COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.unwatch_table(tableId); });
    }
    QCOMPARE(unavailable.count(), 1);
    QCOMPARE(unavailable.first().at(0).toInt(), tableId);
    QCOMPARE(unavailable.first().at(1).value<UsageReason>(), join ? UsageReason::Join : UsageReason::Watch);
    QCOMPARE(created.count(), 0);
    QVERIFY(!f.gc->hasTable(tableId));
    QVERIFY(f.windows.made.empty());
    // No subscription is made, so nothing is left to release.
    QCOMPARE(f.lobby.subscriptions, QStringList());
}

// Events still in flight after the table closed (and events for tables never open) are
// dropped with a warning, held back once they come in floods; nothing fails.
void TestGameController::eventsForClosedTablesAreDropped()
{
    START(f);
    openTable(f, 0, true);
    // The table is closed first, so every event below concerns a table that is not open.
    emit f.cm.leaveSuccessful(tableId);
    QVERIFY(!f.gc->hasTable(tableId));
    QSignalSpy failure(&f.cm, &ConnectionManager::exceptionCaught);
    QSignalSpy created(f.gc.get(), &GameController::gameModelCreated);
    // Built after the leave, so only warnings from the dropped events count.
    WarningCatcher warnings;

    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(3) });
    // One warning per dropped event, naming the table.
    QCOMPARE(warnings.count(QStringLiteral("which is not open")), 1);
    QVERIFY(warnings.warnings.first().contains(QStringLiteral("table 7")));
    f.cm.game().publish(tableId,
        table_event::GameData { 1, server_game_state::enum_t(4), { player(1001) }, TableState {}, WallState {} });
    f.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offer(PONG, tile(3)) });
    emit f.cm.kickPlayer(tableId, kick_reason::enum_t(1));
    f.cm.game().publish(99, table_event::HandEnd { EndHand {} });
    f.cm.game().publish(99, table_event::Active { false });
    // Five more events, two of them for table 99 that was never open, bring the count to 6.
    QCOMPARE(warnings.count(QStringLiteral("which is not open")), 6);
    // A flood of 100 more is logged only in part; the check allows any count between 7 and 49.
    for (int i = 0; i < 100; ++i)
        f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(3) });
    const int logged = warnings.count(QStringLiteral("which is not open"));
    QVERIFY2(logged > 6 && logged < 50, qPrintable(QString::number(logged)));

    // Those that concern no open table in the first place stay silent.
    emit f.cm.playerLeft(tableId, 1001);
    emit f.cm.unwatchSuccessful(tableId);
    emit f.cm.tableRemoved(tableId);
    emit f.cm.endOfTournamentRound(tournamentId, tableId, true, {});
    QCOMPARE(warnings.count(QStringLiteral("which is not open")), logged);

    // No dropped event ends the session through exceptionCaught.
    QCOMPARE(failure.count(), 0);
    QCOMPARE(created.count(), 0);
    QVERIFY(!f.gc->hasTable(tableId));
    COMPARE_REQUESTS(f);
}

void TestGameController::leaveFailedKeepsTheTable()
{
    START(f);
    openTable(f, 0, true);
    WarningCatcher warnings;
    emit f.window()->leave(tableId);
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.leave_table(tableId); });

    // The server refuses the leave: table and window stay, and the window is given the server's
    // reason.
    emit f.cm.leaveFailed(tableId, QStringLiteral("The hand is not over"));
    QVERIFY(f.gc->hasTable(tableId));
    QVERIFY(f.window());
    QCOMPARE(f.window()->calls.last(), QStringLiteral("onLeaveFailed(The hand is not over)"));
    QCOMPARE(f.model()->playerState(), GameModel::SEAT_OFFERED);
    // The failure is also logged once as a warning.
    QCOMPARE(warnings.count(QStringLiteral("Leave table failed:")), 1);
}

// A tournament table the player was moved off but keeps watching: its score dialog closes
// the window and asks to unwatch; the answer must take model, entry and subscription along.
void TestGameController::unwatchClosesATableWithoutWindow()
{
    START(f);
    openTable(f, 1, true);
    // Read while the model still exists, for the balance check after it is gone.
    const QString address = f.model()->tableInfo().address;
    // Moved off the table but kept watching: the player has no player state at this table anymore.
    emit f.cm.tournamentPickedUp(tournamentId, tableId, true);
    QVERIFY(f.gc->keepsWatching(tableId));
    QCOMPARE(f.model()->playerState(), GameModel::NO_PLAYER_STATE);
    emit f.cm.endOfTournamentRound(tournamentId, tableId, false, {});
    QCOMPARE(f.model()->gameState(), int(GameModel::TournamentRoundEnded));
    // The round's end writes no request in this state.
    COMPARE_REQUESTS(f);

    // With the window open, the unwatch answer leaves the table for its score dialog.
    emit f.cm.unwatchSuccessful(tableId);
    QVERIFY(f.gc->hasTable(tableId));
    QVERIFY(f.window());

    QSignalSpy closed(f.gc.get(), &GameController::tournamentScoreDialogClosed);
    // The dialog's close is passed on, the unwatch is written and the window closes, while the
    // table waits for the answer.
    emit f.window()->tournamentScoreDialogClosed(tournamentId, tableId, false);
    QCOMPARE(closed.count(), 1);
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.unwatch_table(tableId); });
    QVERIFY(f.gc->hasTable(tableId));
    QCOMPARE(f.window(), nullptr);

    QSignalSpy aboutToGo(f.gc.get(), &GameController::gameModelAboutToBeDestroyed);
    emit f.cm.unwatchSuccessful(tableId);
    QVERIFY(!f.gc->hasTable(tableId));
    QCOMPARE(aboutToGo.count(), 1);
    // The subscription made when the table opened is released with the table.
    QCOMPARE(f.lobby.balance(address), 0);
}

void TestGameController::tournamentMissingFromLobbyOpensWithoutIt()
{
    START(f);
    WarningCatcher warnings;
    f.lobby.tables[tableId] = tableRecord(tableId, 1, 3, tournamentId);
    // Opened directly, with the tournament absent from the tournament lobby: the table opens with
    // tournament id -1 and one warning.
    f.gc->createTable(tableId);
    QVERIFY(f.gc->hasTable(tableId));
    QVERIFY(f.window());
    QCOMPARE(f.model()->tournamentInfo().id, -1);
    QCOMPARE(warnings.count(QStringLiteral("is not in the tournament lobby")), 1);
}

void TestGameController::pendingJoinWithoutSeatIsDropped()
{
    START(f);
    f.lobby.tables[tableId] = tableRecord(tableId, 1, 3, tournamentId);
    // The tournament is unknown, so the join stays pending for tournament 50.
    emit f.cm.tournamentSeated(tournamentId, tableId);
    QCOMPARE(f.gc->pendingTournamentJoin(tournamentId), std::optional(tableId));
    // A failed join for the table drops the pending seat and releases its subscription.
    emit f.cm.joinFailed(tableId, join_failed_reason::enum_t(1));
    QCOMPARE(f.gc->tournamentSeatState(tableId), std::nullopt);
    QCOMPARE(f.lobby.balance(QStringLiteral("101/mtt/50")), 0);

    // The tournament arriving later finds no pending join, so no join is written.
    f.tournaments.add(tournamentRecord(tournamentId));
    COMPARE_REQUESTS(f);
    QCOMPARE(f.gc->tournamentSeatState(tableId), std::nullopt);
    QVERIFY(!f.gc->hasTable(tableId));
}

void TestGameController::unknownRulesetEndsTheSession_data()
{
    // true opens a table with ruleset 9; false opens it with ruleset 3 and then sends a lobby
    // update with -1.
    QTest::addColumn<bool>("whenOpened");

    QTest::addRow("table opened") << true;
    QTest::addRow("lobby record of an open table") << false;
}

// No wire value gives such a ruleset; should one arrive all the same, the session ends the
// way a failed server message ends it.
void TestGameController::unknownRulesetEndsTheSession()
{
    QFETCH(bool, whenOpened);

    START(f);
    QSignalSpy failure(&f.cm, &ConnectionManager::exceptionCaught);
    QSignalSpy created(f.gc.get(), &GameController::gameModelCreated);
    // Ruleset 9 only in the row where the table is opened with the unsupported ruleset.
    TableInfo record = tableRecord(tableId, 0, whenOpened ? 9 : 3);
    f.lobby.tables[tableId] = record;
    emit f.cm.watchSuccessful(tableId);
    if (!whenOpened) {
        QCOMPARE(failure.count(), 0);
        record.ruleset = -1;
        // The update with -1 is what ends the session in this row.
        emit f.cm.tableInfoUpdate(record);
    }
    // In both rows the session ends once, with a message beginning "Ruleset not supported".
    QCOMPARE(failure.count(), 1);
    QVERIFY2(QString::fromStdString(mjtest::errorText(failure)).startsWith(QStringLiteral("Ruleset not supported")),
        mjtest::errorText(failure).c_str());
    if (whenOpened) {
        QCOMPARE(created.count(), 0);
        QVERIFY(!f.gc->hasTable(tableId));
        QVERIFY(f.windows.made.empty());
    } else {
        // The bad update is not applied: the open model keeps ruleset 3.
        QCOMPARE(f.model()->tableInfo().ruleset, 3);
    }
}

void TestGameController::newViewGetsTheOwnHandAgain_data()
{
    QTest::addColumn<bool>("seated");

    QTest::addRow("seated") << true;
    QTest::addRow("watching") << false;
}

void TestGameController::newViewGetsTheOwnHandAgain()
{
    QFETCH(bool, seated);

    START(f);
    openTable(f, 0, seated);
    // Ready and confirmed, so the own player is seated before the hand starts.
    if (seated) {
        f.cm.game().publish(tableId, table_event::AreYouReady { someSeconds() });
        f.cm.game().publish(tableId, table_event::PlayerIsReady { me });
    }
    Seating seating;
    // Three players; -1 fills the fourth seat.
    seating.playerIds = { me, 1001, 1002, -1 };
    f.cm.game().publish(tableId, table_event::StartHand { 1, seating, {}, true, TableState {}, WallState {} });
    if (seated) {
        // The own 13 tiles and an inactive flag, both of which a new view must be told again.
        f.cm.game().publish(
            tableId, table_event::TilesFromWall { tiles({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }), false });
        f.cm.game().publish(tableId, table_event::Active { false });
    }
    QPointer<FakeTableWindow> first = f.window();
    // Closes the view but keeps the table; the old window is then deleted through deferred
    // deletion.
    f.gc->onInPlayLeave(tableId);
    QVERIFY(f.gc->hasTable(tableId));
    QCOMPARE(f.window(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());

    QSignalSpy active(f.gc.get(), &GameController::tableActiveChanged);
    QSignalSpy viewCreated(f.gc.get(), &GameController::tableViewCreated);
    // tableView builds a view when none exists and returns the same one on the next call: one
    // creation only.
    TableWindow* view = f.gc->tableView(tableId);
    QVERIFY(view);
    QCOMPARE(view, f.window());
    QCOMPARE(viewCreated.count(), 1);
    QCOMPARE(f.gc->tableView(tableId), view);
    QCOMPARE(viewCreated.count(), 1);
    if (seated) {
        // The new view gets the own hand once, with its 13 tiles, and the inactive flag is
        // reported again.
        QCOMPARE(f.window()->calls.filter(QStringLiteral("onPrivatePlayerData")),
            QStringList { QStringLiteral("onPrivatePlayerData(13, false, false)") });
        QCOMPARE(active.count(), 1);
        QCOMPARE(active.first(), (QList<QVariant> { tableId, false }));
    } else {
        QCOMPARE(f.window()->countOf(QStringLiteral("onPrivatePlayerData")), 0);
        QCOMPARE(active.count(), 0);
    }
    // A table that was never open gets no view.
    QCOMPARE(f.gc->tableView(99), nullptr);
}

void TestGameController::windowRequestsReachTheServer_data()
{
    using Emit = std::function<void(FakeTableWindow&)>;
    QTest::addColumn<Emit>("emitter");
    QTest::addColumn<Call>("request");

    // One tile shared by the rows that take a tile.
    const tile t(12);
    QTest::addRow("discard") << Emit([=](FakeTableWindow& w) { emit w.discardTile(tableId, me, t); })
                             << Call([=](ConnectionManager& c) { c.discard_tile(tableId, me, t); });
    QTest::addRow("pass") << Emit([](FakeTableWindow& w) { emit w.callPass(tableId, me, true); })
                          << Call([](ConnectionManager& c) { c.call_pass(tableId, me, true); });
    QTest::addRow("chow") << Emit([=](FakeTableWindow& w) { emit w.callChow(tableId, me, t); })
                          << Call([=](ConnectionManager& c) { c.call_chow(tableId, me, t); });
    QTest::addRow("pong") << Emit([=](FakeTableWindow& w) { emit w.callPong(tableId, me, t); })
                          << Call([=](ConnectionManager& c) { c.call_pong(tableId, me, t); });
    QTest::addRow("pong to kong") << Emit([=](FakeTableWindow& w) { emit w.callPongToKong(tableId, me, t); })
                                  << Call([=](ConnectionManager& c) { c.call_pong_to_kong(tableId, me, t); });
    QTest::addRow("kong") << Emit([=](FakeTableWindow& w) { emit w.callKong(tableId, me, t); })
                          << Call([=](ConnectionManager& c) { c.call_kong(tableId, me, t); });
    QTest::addRow("riichi") << Emit([=](FakeTableWindow& w) { emit w.callRiichi(tableId, me, t); })
                            << Call([=](ConnectionManager& c) { c.call_riichi(tableId, me, t); });
    QTest::addRow("bonus") << Emit([](FakeTableWindow& w) { emit w.callBonus(tableId, me, tile(35)); })
                           << Call([](ConnectionManager& c) { c.call_bonus(tableId, me, tile(35)); });
    QTest::addRow("mahjong") << Emit([](FakeTableWindow& w) { emit w.callMahjong(tableId, me); })
                             << Call([](ConnectionManager& c) { c.call_mahjong(tableId, me); });
    QTest::addRow("ready") << Emit([](FakeTableWindow& w) { emit w.ready(tableId); })
                           << Call([](ConnectionManager& c) { c.ready(tableId, me); });
    QTest::addRow("reactivate") << Emit([](FakeTableWindow& w) { emit w.reactivate(tableId); })
                                << Call([](ConnectionManager& c) { c.reactivate_table(tableId); });
    // A join from the window asks for seat -1.
    QTest::addRow("join") << Emit([](FakeTableWindow& w) { emit w.join(tableId); })
                          << Call([](ConnectionManager& c) { c.join_table(tableId, -1); });
    // The request written holds no table id; the window is told the request's number through
    // setPlayersOnlineRequest.
    QTest::addRow("players online") << Emit([](FakeTableWindow& w) {
        emit w.queryPlayersOnline(tableId, 10, { me, 1001 });
    }) << Call([](ConnectionManager& c) {
        c.query_players_online(10, { me, 1001 });
    });
}

void TestGameController::windowRequestsReachTheServer()
{
    using Emit = std::function<void(FakeTableWindow&)>;
    QFETCH(Emit, emitter);
    QFETCH(Call, request);

    START(f);
    // Watching is enough for every one of these requests to be passed on.
    openTable(f, 0, false);
    QCOMPARE(f.settle(), QString());
    // Marks the window's feed so only what the request brings back is compared.
    const qsizetype mark = f.window()->names.size();
    emitter(*f.window());
    COMPARE_REQUESTS(f, request);
    // Only the players online request feeds something back into the window.
    if (QTest::currentDataTag() == QLatin1String("players online")) {
        QCOMPARE(f.window()->namesFrom(mark), QStringList { QStringLiteral("setPlayersOnlineRequest") });
    } else {
        QCOMPARE(f.window()->namesFrom(mark), QStringList());
    }
}

void TestGameController::compactLayoutOnlyOnChange()
{
    START(f);
    openTable(f, 0, false);
    // A new window is told the current layout once.
    QCOMPARE(f.window()->calls.filter(QStringLiteral("setCompactLayout")),
        QStringList { QStringLiteral("setCompactLayout(false)") });
    f.gc->setCompactTableLayout(true);
    // Setting the same layout twice reaches the window only once.
    f.gc->setCompactTableLayout(true);
    QCOMPARE(f.window()->calls.filter(QStringLiteral("setCompactLayout")),
        (QStringList { QStringLiteral("setCompactLayout(false)"), QStringLiteral("setCompactLayout(true)") }));
    // After the view closes, the new view is told only the layout now in effect.
    f.gc->onInPlayLeave(tableId);
    f.gc->tableView(tableId);
    QCOMPARE(f.window()->calls.filter(QStringLiteral("setCompactLayout")),
        QStringList { QStringLiteral("setCompactLayout(true)") });
}

// The table selector shows the own active flag as the controller last saw it.
void TestGameController::activeFlagFollowsTheServer()
{
    START(f);
    f.lobby.tables[tableId] = tableRecord(tableId);
    QSignalSpy active(f.gc.get(), &GameController::tableActiveChanged);
    emit f.cm.joinSuccessful(tableId);
    // The own player ready but inactive in a snapshot of hand 1 with state 4, which the check
    // below expects as PLAYING.
    PlayerData own = player(me, true);
    own.setActive(false);
    f.cm.game().publish(tableId,
        table_event::GameData { 1, server_game_state::enum_t(4), { own, player(1001), player(1002), player(1003) },
            TableState {}, WallState {} });
    QCOMPARE(f.model()->playerState(), GameModel::PLAYING);
    f.cm.game().publish(tableId, table_event::Active { true });
    f.cm.game().publish(tableId, table_event::PrivateData { PrivatePlayerData { tiles({ 1, 2 }), false, true } });
    emit f.cm.playerJoined(tableId, player(1004));
    // Four reports, in order: the snapshot's false, Active's true, then false twice; the last two
    // show that a flag equal to the one before is reported again.
    QCOMPARE(active.count(), 4);
    QCOMPARE(active.at(0), (QList<QVariant> { tableId, false }));
    QCOMPARE(active.at(1), (QList<QVariant> { tableId, true }));
    QCOMPARE(active.at(2), (QList<QVariant> { tableId, false }));
    QCOMPARE(active.at(3), (QList<QVariant> { tableId, false }));
    QVERIFY(f.model()->ownPlayer()->isFuriten());

    // A watcher counts as active.
    f.lobby.tables[8] = tableRecord(8);
    f.watch(8);
    QCOMPARE(active.last(), (QList<QVariant> { 8, true }));
}

// Two tables ask for the players online at once; the answers come in the other order, and
// each reaches the table that asked for it alone.
void TestGameController::playersOnlineReachTheAskingTableOnly()
{
    START(f);
    openTable(f, 0, false);
    f.lobby.tables[8] = tableRecord(8);
    f.watch(8);
    FakeTableWindow* first = f.window();
    FakeTableWindow* second = static_cast<FakeTableWindow*>(f.gc->existingTableView(8));
    QVERIFY(second);
    // Reads the number in parentheses of the window's single setPlayersOnlineRequest call, e.g.
    // "setPlayersOnlineRequest(12)" gives 12; -1 when there is none or more than one.
    const auto requestOf = [](FakeTableWindow* w) {
        const QStringList asked = w->calls.filter(QStringLiteral("setPlayersOnlineRequest"));
        return asked.size() == 1 ? asked.first().section(QLatin1Char('('), 1).chopped(1).toInt() : -1;
    };
    emit first->queryPlayersOnline(tableId, 10, { me });
    emit second->queryPlayersOnline(8, 10, { me });
    const int firstRequest = requestOf(first);
    const int secondRequest = requestOf(second);
    QVERIFY(firstRequest > 0);
    // Each request gets its own number, growing with each request.
    QVERIFY(secondRequest > firstRequest);

    // Builds a server answer with the given sequence number for the "serverinfo" service and feeds
    // it to cm as a received message.
    const auto answer = [&f](qint32 seq, const std::vector<std::int32_t>& players) {
        const styx::service_envelope envelope { -1, seq, "serverinfo", 1,
            styx::encode(styx::players_online { players }) };
        f.cm.onMessage(mjtest::received(mjtest::payloadOf(styx::encode(envelope))));
    };
    // Answers come in the other order; each must still reach the window that asked.
    answer(secondRequest, { 33 });
    answer(firstRequest, { 44, 45, 46 });
    // Three players reach the first table, one the second, each with its own request number.
    QCOMPARE(first->calls.filter(QStringLiteral("onPlayersOnline")),
        QStringList { QStringLiteral("onPlayersOnline(%1, 3)").arg(firstRequest) });
    QCOMPARE(second->calls.filter(QStringLiteral("onPlayersOnline")),
        QStringList { QStringLiteral("onPlayersOnline(%1, 1)").arg(secondRequest) });
}

void TestGameController::tournamentNewsReachTheirTables()
{
    START(f);
    openTable(f, 1, false);
    f.lobby.tables[8] = tableRecord(8);
    f.watch(8);
    // Table 8 is a practice table and must hear nothing of tournament 50.
    FakeTableWindow* other = static_cast<FakeTableWindow*>(f.gc->existingTableView(8));
    const qsizetype otherMark = other->names.size();

    // Rankings for tournament 50 reach table 7 once; those for tournament 51 reach no table.
    emit f.cm.tournamentRankings(tournamentId, TournamentRankings(3));
    emit f.cm.tournamentRankings(tournamentId + 1, TournamentRankings(1));
    QCOMPARE(f.window()->calls.filter(QStringLiteral("onTournamentRankings")),
        QStringList { QStringLiteral("onTournamentRankings(3)") });

    // The round's end while watching: the table asks to be unwatched.
    TournamentInfoUpdates paused { [](TournamentInfo& t) { t.status = TournamentInfo::Paused; } };
    emit f.tournaments.updateTournamentInfo(tournamentId, paused);
    QCOMPARE(f.model()->tournamentInfo().status, TournamentInfo::Paused);
    QCOMPARE(f.model()->gameState(), int(GameModel::TournamentRoundEnded));
    QVERIFY(f.window()->names.contains(QStringLiteral("onTournamentRoundEnded")));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.unwatch_table(tableId); });
    // The practice table is fed nothing by the update.
    QCOMPARE(other->namesFrom(otherMark), QStringList());

    // An update list that cannot be applied is dropped.
    WarningCatcher warnings;
    // An update list with one default-constructed entry: a warning, and the model keeps its
    // status.
    emit f.tournaments.updateTournamentInfo(tournamentId, TournamentInfoUpdates(1));
    QCOMPARE(warnings.count(QStringLiteral("could not be applied")), 1);
    QCOMPARE(f.model()->tournamentInfo().status, TournamentInfo::Paused);
}

void TestGameController::picturesReachEveryWindow()
{
    START(f);
    f.lobby.tables[tableId] = tableRecord(tableId);
    f.lobby.tables[8] = tableRecord(8);
    f.watch(tableId);
    f.watch(8);
    // Table 8's view is closed, so only table 7's window is open when the picture arrives.
    f.gc->onInPlayLeave(8);
    emit f.pictures.playerPictureUpdate(1001);
    // The picture update reaches the open window once.
    QCOMPARE(f.window()->calls.filter(QStringLiteral("setPlayerPicture")),
        QStringList { QStringLiteral("setPlayerPicture(1001, 1001)") });
    // A player added in the window makes the controller ask for that player's picture and hand it
    // over.
    emit f.window()->playerAdded(tableId, 1002);
    QCOMPARE(f.window()->calls.last(), QStringLiteral("setPlayerPicture(1002, 1002)"));
    // Pictures are asked for in the order needed: the update first, then the added player.
    QCOMPARE(f.pictures.asked, (std::vector<qint32> { 1001, 1002 }));
}

MJ_TEST_MAIN(TestGameController)

#include "tst_game_controller.moc"
