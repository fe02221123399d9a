// The game window playing hands: the server's events are a real connection's own signals, the
// real controller and model feed a real window, and the user's gestures (tile clicks, Space,
// the claim panel's buttons, the concealed action dialog, Ready, Leave) go through Qt's event
// delivery. After every event the scene must show what the model holds, and the connection
// must have written exactly the requests a second connection writes for the expected calls.

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Utils.h"
#include "game/ConcealedActionDialog.h"
#include "game/GameBackground.h"
#include "game/GameController.h"
#include "game/GameWindow.h"
#include "game/MeldAuction.h"
#include "game/MeldChoice.h"
#include "game/PlayerWidget.h"
#include "game/ScoreBoard.h"
#include "game/SeatedWindow.h"
#include "game/SideBar.h"
#include "game/SystemLinesChatRoom.h"
#include "game/TableChatRoom.h"
#include "game/TableInviteDialog.h"
#include "game/TimerView.h"
#include "game/WaitingForPlayersWindow.h"
#include "game/WashoutWindow.h"
#include "game/WatchingWindow.h"
#include "scene/CityView.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/TableItems.h"
#include "scene/TileAnimation.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/FakeGameServices.h"
#include "support/ReceivedMessages.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "support/WireTap.h"
#include "support/WireTestUtil.h"
#include "table/GameModel.h"
#include "ui/UPushButton.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using Call = std::function<void(ConnectionManager&)>;

namespace {

constexpr qint32 me = 1000;
constexpr qint32 tableId = 7;
const char* const markerHex = "00 00 00 09 26 7F FF FF FF";

tile_vector tiles(std::initializer_list<int> codes)
{
    tile_vector v;
    for (int c : codes)
        v.push_back(tile(std::int8_t(c)));
    return v;
}

tile_vector sorted(tile_vector v)
{
    std::sort(v.begin(), v.end());
    return v;
}

QString codes(const tile_vector& v)
{
    QStringList list;
    for (tile t : v)
        list << QString::number(t.code);
    return list.join(u',');
}

meld_offer_vector offers(std::initializer_list<std::pair<meld, int>> list)
{
    meld_offer_vector v;
    for (const auto& [type, code] : list)
        v.push_back(meld_offer { type, tile(std::int8_t(code)) });
    return v;
}

TimeSpan someSeconds()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return TimeSpan(now, now.addSecs(30));
}

TableInfo tableRecord(int ruleset, int gameType)
{
    TableInfo info;
    info.id = tableId;
    info.name = QStringLiteral("Table %1").arg(tableId);
    info.address = QStringLiteral("101/Practice");
    info.ruleset = ruleset;
    info.capacity = TableCapacity(4, 0, 0);
    info.gameType = gameType;
    info.windRounds = 1;
    return info;
}

PlayerData player(qint32 id, bool ready = false)
{
    PlayerData p(id, QStringLiteral("p%1").arg(id));
    p.setReady(ready);
    return p;
}

HandScore score(qint32 id, int type, int settlement = 0, int current = 25000)
{
    HandScore s;
    s.playerId = id;
    s.name = id == me ? QStringLiteral("Me") : QStringLiteral("p%1").arg(id);
    s.scoreType = type;
    s.settlement = settlement;
    s.currentScore = current;
    return s;
}

// The tiles the scene shows for the non-bonus melds of a seat, and its bonus tiles.
QString sceneMelds(DeclaredView* view, tile_vector& bonus)
{
    QStringList melds;
    for (int i = 0; i < view->meldCount(); ++i) {
        const MeldView* m = view->meld(i);
        if (m->type() == BONUS) {
            const tile_vector t = m->tiles();
            bonus.insert(bonus.end(), t.begin(), t.end());
            continue;
        }
        melds << QStringLiteral("%1@%2").arg(codes(sorted(m->tiles()))).arg(m->claimSlot());
    }
    return melds.join(u' ');
}

QString modelMelds(const PlayerData& p, tile_vector& bonus)
{
    QStringList melds;
    for (const meld_tuple& m : p.melds()) {
        if (m.type == BONUS) {
            bonus.push_back(m.t);
            continue;
        }
        tile_vector t;
        switch (m.type) {
        case CHOW:
            t = chowTiles(m.t);
            break;
        case PONG:
            t = pongTiles(m.t);
            break;
        default:
            t = kongTiles(m.t);
            break;
        }
        // A concealed kong shows its own faces in the scene only at the ends; compare the codes.
        melds << QStringLiteral("%1@%2").arg(codes(sorted(t))).arg(m.claimSlot);
    }
    bonus.insert(bonus.end(), p.bonusTiles().begin(), p.bonusTiles().end());
    return melds.join(u' ');
}

// What differs between the scene and the model, seat by seat; empty when they agree.
QStringList sceneAgainstModel(GameWindow& window, const GameModel& model)
{
    QStringList faults;
    TableItems* items = window.tableItems();
    for (int seat = 0; seat < 4; ++seat) {
        const PlayerData* p = window.seatPlayer(seat);
        if (!p)
            continue;
        const QString who = QStringLiteral("seat %1 (%2): ").arg(seat).arg(p->id());
        if (p->id() == model.ownPlayerId()) {
            const QString shown = codes(sorted(items->handView()->tiles()));
            const QString held = codes(sorted(p->tiles()));
            if (shown != held)
                faults << who + QStringLiteral("hand %1, model %2").arg(shown, held);
        } else if (items->hiddenHandView(seat)->tileCount() != p->tileCount()) {
            faults << who
                    + QStringLiteral("hidden %1, model %2")
                          .arg(items->hiddenHandView(seat)->tileCount())
                          .arg(p->tileCount());
        }
        DiscardView* pond = items->discardView(seat);
        if (codes(pond->tiles()) != codes(p->discards()))
            faults << who + QStringLiteral("pond %1, model %2").arg(codes(pond->tiles()), codes(p->discards()));
        if (pond->sidewaysIndex() != p->riichiDiscardIndex())
            faults << who
                    + QStringLiteral("sideways %1, model %2").arg(pond->sidewaysIndex()).arg(p->riichiDiscardIndex());
        tile_vector sceneBonus;
        tile_vector modelBonus;
        const QString shownMelds = sceneMelds(items->declaredView(seat), sceneBonus);
        const QString heldMelds = modelMelds(*p, modelBonus);
        if (shownMelds != heldMelds)
            faults << who + QStringLiteral("melds %1, model %2").arg(shownMelds, heldMelds);
        if (codes(sorted(sceneBonus)) != codes(sorted(modelBonus)))
            faults << who + QStringLiteral("bonus %1, model %2").arg(codes(sceneBonus), codes(modelBonus));
    }
    return faults;
}

// The table window's sounds and chat lines, kept for the checks.
struct Recorder {
    QList<SoundEffect> sounds;
};

// One controller with its real connection and real windows, a second connection on which
// the expected requests are made for comparison, and the stand-ins of the lobby.
struct Fixture {
    ConnectionManager cm { false };
    mjtest::WireTap tap;
    ConnectionManager reference { false };
    mjtest::WireTap referenceTap;
    mjtest::FakeTableLobby lobby;
    mjtest::FakeTournamentLobby tournaments;
    mjtest::FakePlayerPictures pictures;
    QSettings settings { QDir::tempPath() + QStringLiteral("/game.ini"), QSettings::IniFormat };
    Recorder recorder;
    std::unique_ptr<GameWindowFactory> windows;
    QWidget mainWindow;
    std::unique_ptr<GameController> gc;
    bool animations = false;

    bool start(bool withAnimations, int ruleset = 3, int gameType = 2)
    {
        animations = withAnimations;
        settings.clear();
        settings.setValue(QStringLiteral("game/animations"), animations);
        GameWindowContext context;
        context.settings = &settings;
        context.sound = [this](SoundEffect e) { recorder.sounds << e; };
        windows = std::make_unique<GameWindowFactory>(context);
        if (!tap.attach(cm) || !referenceTap.attach(reference))
            return false;
        for (ConnectionManager* c : { &cm, &reference })
            c->onMessage(mjtest::received(
                mjtest::payloadOf(styx::encode(styx::login_response_packet { "Me", me, 0, 1, "", {} }))));
        gc = std::make_unique<GameController>(&cm, &pictures, &tournaments, windows.get(), &mainWindow);
        gc->setOwnPlayer([id = me] { return id; }, [] { return QStringLiteral("Me"); });
        gc->setTableModel(&lobby);
        lobby.tables[tableId] = tableRecord(ruleset, gameType);
        return QTest::qWaitFor([&] { return cm.isLoggedIn() && reference.isLoggedIn(); }, 5000)
            && requests({}).first == requests({}).second;
    }

    // The requests written since the last check, as hex, next to those the calls write.
    std::pair<QString, QString> requests(const std::vector<Call>& calls)
    {
        for (const Call& call : calls)
            call(reference);
        for (ConnectionManager* c : { &cm, &reference })
            c->query_table_seated(0x7FFFFFFF);
        tap.waitForTail(mjtest::hex(markerHex));
        referenceTap.waitForTail(mjtest::hex(markerHex));
        std::pair<QString, QString> result { mjtest::hexText(tap.bytes()), mjtest::hexText(referenceTap.bytes()) };
        tap.clear();
        referenceTap.clear();
        return result;
    }

    GameWindow* window() const { return static_cast<GameWindow*>(gc->existingTableView(tableId)); }
    GameModel* model() const { return gc->model(tableId); }

    // Waits until the window's queue has played everything (at once without animations).
    bool settle()
    {
        GameWindow* w = window();
        return w && QTest::qWaitFor([w] { return !w->isBusy(); }, 10000);
    }

    // The table joined, the seat offered, the window shown and active.
    bool joinAndShow()
    {
        emit cm.joinSuccessful(tableId);
        cm.game().publish(tableId,
            table_event::GameData { -1, server_game_state::enum_t(0), { player(1001, true), player(1002, true) },
                TableState {}, WallState {} });
        GameWindow* w = window();
        if (!w)
            return false;
        w->resize(1024, 768);
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    // Joined and shown as above; then the fourth player comes ready and the own player is ready.
    bool joinAllReady(const QString& name1003 = QStringLiteral("p1003"))
    {
        if (!joinAndShow())
            return false;
        PlayerData fourth(1003, name1003);
        fourth.setReady(true);
        emit cm.playerJoined(tableId, fourth);
        cm.game().publish(tableId, table_event::PlayerIsReady { me });
        return true;
    }

    // Every player ready; the hand dealt with the own thirteen tiles and the others' counts.
    void deal(const tile_vector& own, bool newRound, qint64 handId)
    {
        Seating seating;
        seating.playerIds = { me, 1001, 1002, 1003 };
        cm.game().publish(tableId,
            table_event::StartHand { handId, seating, {}, newRound, TableState { me, EAST, 0, -1, 0, 0 },
                WallState { 4, tiles({ 21 }), 0, 0, 0 } });
        cm.game().publish(tableId, table_event::TilesFromWall { own, false });
        for (qint32 id : { 1001, 1002, 1003 })
            cm.game().publish(tableId, table_event::HiddenTilesFromWall { id, 13, false });
    }
};

#define START(f, ...)                                                                                                  \
    Fixture f;                                                                                                         \
    QVERIFY2(f.start(__VA_ARGS__), "the connections did not start")

#define COMPARE_REQUESTS(f, ...)                                                                                       \
    do {                                                                                                               \
        const auto [sent, expected] = f.requests({ __VA_ARGS__ });                                                     \
        QCOMPARE(sent, expected);                                                                                      \
    } while (false)

// The scene equals the model once the queue has played.
#define CHECK_SCENE(f, step)                                                                                           \
    do {                                                                                                               \
        QVERIFY2(f.settle(), "the queue did not finish");                                                              \
        const QStringList faults = sceneAgainstModel(*f.window(), *f.model());                                         \
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral(step ": ") + faults.join(QStringLiteral("; "))));         \
    } while (false)

// The centre of the hand tile showing t, in the viewport's coordinates.
std::optional<QPoint> handTilePoint(GameWindow& window, tile t)
{
    HandView* hand = window.tableItems()->handView();
    for (int i = 0; i < hand->slotCount(); ++i) {
        HandTile* item = hand->slot(i);
        if (tile(item->tile()) == t)
            return window.tableView()->mapFromScene(item->sceneBoundingRect().center());
    }
    return std::nullopt;
}

bool clickHandTile(GameWindow& window, tile t)
{
    const std::optional<QPoint> at = handTilePoint(window, t);
    if (!at)
        return false;
    QTest::mouseClick(window.tableView()->viewport(), Qt::LeftButton, {}, *at);
    return true;
}

// The rows of a test that runs with the animations off and on.
void animationsOffAndOn()
{
    QTest::addColumn<bool>("animations");
    QTest::addRow("animations off") << false;
    QTest::addRow("animations on") << true;
}

// A picture of the window once the tiles for its scale are drawn.
void grabTable(GameWindow* window, const QString& name)
{
    TileGraphics* graphics = TileGraphics::instance();
    QVERIFY(!graphics || QTest::qWaitFor([graphics] { return !graphics->isWorkerRunning(); }, 10000));
    QTest::qWait(50);
    QVERIFY(!mjtest::grab(window, name).isEmpty());
}

// The button of a form showing this text.
QPushButton* buttonWithText(QWidget* form, const QString& text)
{
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The panel row's button for an offer type.
UPushButton* choiceButton(MeldAuction* panel, meld type)
{
    for (MeldChoice* row : panel->choices()) {
        if (row->offer().type == type)
            return row->button();
    }
    return nullptr;
}

}

class TestGameWindowPlay : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TileGraphics> m_graphics;
    std::unique_ptr<mj::Installation<TileGraphics>> m_installation;
    // The felt behind the tables, as the program installs it.
    std::unique_ptr<GameBackground> m_background;
    std::unique_ptr<TranslationsManager> m_translations;

private slots:
    void initTestCase()
    {
        registerResourceBundles();
        setupSearchPaths({});
        m_translations = std::make_unique<TranslationsManager>();
        QVERIFY(m_translations->setLanguage(QStringLiteral("en")));
        TileGraphics::Options options;
        options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = 1.0;
        m_graphics = std::make_unique<TileGraphics>(options);
        m_installation = std::make_unique<mj::Installation<TileGraphics>>(m_graphics.get());
        m_graphics->basePainter().setImages(
            std::make_unique<TileImages>(TileGraphics::sources(0, 0), TileScale {}, 1.0));
        // The scaled set the table draws with is rendered for each game scale.
        m_graphics->setTileset(0, 0);
        // The pictures show the window as the application styles it.
        qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
        m_background = std::make_unique<GameBackground>();
        GameBackground::install(m_background.get());
    }

    void cleanupTestCase()
    {
        m_background.reset();
        qApp->setStyleSheet(QString());
        m_installation.reset();
        m_graphics.reset();
        m_translations.reset();
    }

    void riichiGame_data();
    void riichiGame();
    void classicBonusAndWashout_data();
    void classicBonusAndWashout();
    void ownDiscardConfirmation_data();
    void ownDiscardConfirmation();
    void othersBonusBeforeTheFirstDraw_data();
    void othersBonusBeforeTheFirstDraw();
    void riichiConcealedKong_data();
    void riichiConcealedKong();
    void waitingForAPlayer_data();
    void waitingForAPlayer();
    void kongChoiceAmongTwo();
    void timeoutMarker();
    void tableClickAfterActivation();
    void riichiAutoDiscardNeedsOneDrawnTile();
    void claimTimerNeedsADiscard();
    void eventsOfSeatlessPlayersAreSkipped();
    void namesAreTextInChatLines();
    void leaveQuestion();
    void passAndRobTheKong();
    void replacementPanel();
    void joinAndReactivate();
    void invitePlayers();
    void scoreBoardOrWashout_data();
    void scoreBoardOrWashout();
    void soundsOnlyWhileVisible();
    void nobodyToAct();
};

void TestGameWindowPlay::riichiGame_data()
{
    animationsOffAndOn();
}

// A Japanese Riichi game to its end: a chow, a pong, a concealed kong, a pong extended to a
// kong, riichi with its automatic discard, a win on a discard; a self-drawn win; a draw with
// ready hands.
void TestGameWindowPlay::riichiGame()
{
    QFETCH(bool, animations);
    START(f, animations);
    QVERIFY(f.joinAndShow());
    GameWindow* w = f.window();
    QVERIFY(w);
    COMPARE_REQUESTS(f);

    // Ready for the offered seat.
    f.cm.game().publish(tableId, table_event::AreYouReady { someSeconds() });
    QVERIFY(w->seatedWindow()->isVisible());
    QVERIFY(mjtest::click(buttonWithText(w->seatedWindow(), QStringLiteral("Play"))));
    QVERIFY(!w->seatedWindow()->isVisible());
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.ready(tableId, me); });
    emit f.cm.playerJoined(tableId, player(1003));
    for (qint32 id : { me, 1003 })
        f.cm.game().publish(tableId, table_event::PlayerIsReady { id });

    // The deal; the first draw sets the table up.
    f.deal(tiles({ 0, 1, 9, 9, 9, 9, 18, 18, 27, 31, 32, 33, 20 }), true, 1);
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 28 }), false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    CHECK_SCENE(f, "deal");
    // The first draw of a hand only sets the table up: Space stays off.
    QVERIFY(!w->defaultActionShortcut()->isEnabled());
    QTest::keyClick(w, Qt::Key_Space);
    COMPARE_REQUESTS(f);
    QVERIFY(clickHandTile(*w, tile(28)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(28)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(28) });
    CHECK_SCENE(f, "own discard");

    // The others play; the player before the own one gives a chow.
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), 1001 });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(29) });
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1002, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1002, tile(30) });
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1003, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1003, tile(2) });
    CHECK_SCENE(f, "others' discards");
    f.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offers({ { CHOW, 0 } }) });
    QVERIFY(w->meldAuction());
    QVERIFY(w->meldAuction()->isVisible());
    QCOMPARE(w->meldAuction()->mode(), int(MeldAuction::ClaimDiscard));
    if (!animations)
        grabTable(w, QStringLiteral("claim-panel"));
    UPushButton* chow = choiceButton(w->meldAuction(), CHOW);
    QVERIFY(chow);
    QVERIFY(mjtest::click(chow));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_chow(tableId, me, tile(0)); });
    f.cm.game().publish(tableId, table_event::TileClaimed { me });
    f.cm.game().publish(tableId, table_event::MeldDeclared { me, meld_tuple { CHOW, 0, tile(0), 0, 2 } });
    f.cm.game().publish(tableId, table_event::MeldClaimed { me, CHOW, tile(0) });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    CHECK_SCENE(f, "chow");
    // After a claim there is no drawn tile: Space does nothing.
    QTest::keyClick(w, Qt::Key_Space);
    QVERIFY(clickHandTile(*w, tile(27)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(27)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(27) });
    CHECK_SCENE(f, "discard after chow");

    // A pong of the next player's discard.
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(18) });
    f.cm.game().publish(tableId, table_event::WaitingFor { WaitCondition::enum_t(0), someSeconds(), {} });
    QVERIFY2(f.settle(), "claim timer");
    QVERIFY(w->claimTimer()->isVisible());
    f.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offers({ { PONG, 18 } }) });
    QVERIFY(mjtest::click(choiceButton(w->meldAuction(), PONG)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_pong(tableId, me, tile(18)); });
    f.cm.game().publish(tableId, table_event::WaitingOver {});
    f.cm.game().publish(tableId, table_event::TileClaimed { me });
    f.cm.game().publish(tableId, table_event::MeldDeclared { me, meld_tuple { PONG, 0, tile(18), 2, 0 } });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    CHECK_SCENE(f, "pong");
    QVERIFY(!w->claimTimer()->isVisible());
    QVERIFY(clickHandTile(*w, tile(20)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(20)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(20) });

    // Another player's pong.
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1002, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1002, tile(25) });
    f.cm.game().publish(tableId, table_event::TileClaimed { 1003 });
    f.cm.game().publish(tableId, table_event::MeldDeclared { 1003, meld_tuple { PONG, 0, tile(25), 0, 0 } });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1003, tile(26) });
    CHECK_SCENE(f, "another's pong");

    // A concealed kong: one offer sends at once; a kan dora and a tile from the dead wall.
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 10 }), false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { KONG, 9 } }) });
    QVERIFY(w->concealedActionDialog()->isVisible());
    QVERIFY(mjtest::click(w->concealedActionDialog()->kongButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_kong(tableId, me, tile(9)); });
    f.cm.game().publish(tableId, table_event::MeldDeclared { me, meld_tuple { KONG, 2, tile(9), -1, -1 } });
    f.cm.game().publish(tableId, table_event::KanDora { tile(22) });
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 18 }), true });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    CHECK_SCENE(f, "concealed kong");

    // The pong extended to a kong with the tile from the dead wall.
    f.cm.game().publish(
        tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { PONG_TO_KONG, 18 } }) });
    QVERIFY(mjtest::click(w->concealedActionDialog()->pongToKongButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_pong_to_kong(tableId, me, tile(18)); });
    f.cm.game().publish(tableId, table_event::MeldDeclared { me, meld_tuple { PONG_TO_KONG, 0, tile(18), -1, -1 } });
    f.cm.game().publish(tableId, table_event::KanDora { tile(23) });
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 11 }), true });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    CHECK_SCENE(f, "pong to kong");

    // Riichi with two possible discards: the click on one sends it; the server's riichi discard
    // only turns it.
    f.cm.game().publish(
        tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { RIICHI, 10 }, { RIICHI, 11 } }) });
    QVERIFY(mjtest::click(w->concealedActionDialog()->riichiButton()));
    COMPARE_REQUESTS(f);
    QCOMPARE(w->tableItems()->handView()->selectableTiles(), tiles({ 10, 11 }));
    QVERIFY(clickHandTile(*w, tile(10)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_riichi(tableId, me, tile(10)); });
    QVERIFY(f.settle());
    QCOMPARE(w->tableItems()->discardView(0)->tiles().back(), tile(10));
    f.cm.game().publish(tableId, table_event::RiichiDeclared { me, tile(10), 24000 });
    CHECK_SCENE(f, "riichi");

    // The others; in riichi the drawn tile goes by itself.
    for (qint32 id : { 1001, 1002, 1003 }) {
        f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { id, 1, false });
        f.cm.game().publish(tableId, table_event::TileDiscarded { id, tile(std::int8_t(id - 989)) });
    }
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 15 }), false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), {} });
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(15)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(15) });
    CHECK_SCENE(f, "riichi auto discard");

    // Ron on the next player's discard.
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(11) });
    f.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offers({ { MAHJONG, 11 } }) });
    QVERIFY(w->meldAuction()->isMahjongOffered());
    QVERIFY(mjtest::click(w->meldAuction()->mahjongButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_mahjong(tableId, me); });
    f.cm.game().publish(tableId, table_event::MahjongDeclared { me });
    EndHand ron;
    ron.endType = 1;
    ron.scores[me] = score(me, 2, 8000, 33000);
    ron.scores[me].highlightedGroups = { { tiles({ 0, 1, 2 }), 0 }, { tiles({ 9, 9, 9, 9 }), 0 },
        { tiles({ 18, 18, 18, 18 }), 0 }, { tiles({ 31, 32, 33 }), 0 }, { tiles({ 11, 11 }), 2 } };
    ron.scores[me].points = { { QStringLiteral("Riichi"), 1 }, { QStringLiteral("Dora"), 2 } };
    ron.doraTiles = tiles({ 21, 22, 23 });
    ron.scores[1001] = score(1001, 0, -8000, 17000);
    f.cm.game().publish(tableId, table_event::HandEnd { ron });
    QVERIFY(f.settle());
    QVERIFY(w->scoreBoard()->isVisible());
    QVERIFY(!w->washoutWindow()->isVisible());
    if (!animations)
        grabTable(w, QStringLiteral("game-score-board"));
    QVERIFY(mjtest::click(w->scoreBoard()->readyButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.ready(tableId, me); });
    QVERIFY(!w->scoreBoard()->isVisible());

    // A self-drawn win.
    f.deal(tiles({ 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4 }), false, 2);
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 4 }), false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { MAHJONG, 4 } }) });
    CHECK_SCENE(f, "second deal");
    QVERIFY(w->meldAuction());
    QCOMPARE(w->meldAuction()->mode(), int(MeldAuction::SelfDrawnWin));
    // Only mahjong offered: no empty button frame over the hand.
    QVERIFY(!w->concealedActionDialog()->isVisible());
    QVERIFY(mjtest::click(w->meldAuction()->mahjongButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_mahjong(tableId, me); });
    f.cm.game().publish(tableId, table_event::MahjongDeclared { me });
    EndHand tsumo;
    tsumo.endType = 2;
    tsumo.scores[me] = score(me, 2, 12000, 45000);
    f.cm.game().publish(tableId, table_event::HandEnd { tsumo });
    QVERIFY(f.settle());
    QVERIFY(w->scoreBoard()->isVisible());
    QVERIFY(mjtest::click(w->scoreBoard()->readyButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.ready(tableId, me); });

    // A draw with ready hands ends the game: a full riichi game shows the scores.
    f.deal(tiles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }), false, 3);
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 13 }), false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    QVERIFY(clickHandTile(*w, tile(13)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(13)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(13) });
    for (qint32 id : { 1001, 1002, 1003 }) {
        f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { id, 1, false });
        f.cm.game().publish(tableId, table_event::TileDiscarded { id, tile(std::int8_t(id - 970)) });
    }
    // A later draw: Space discards the fresh tile.
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 14 }), false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    QVERIFY(w->defaultActionShortcut()->isEnabled());
    QTest::keyClick(w, Qt::Key_Space);
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(14)); });
    QVERIFY(!w->defaultActionShortcut()->isEnabled());
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(14) });
    CHECK_SCENE(f, "third hand");
    EndHand draw;
    draw.gameOver = true;
    draw.endType = 4;
    draw.scores[me] = score(me, 1);
    draw.scores[1002] = score(1002, 1);
    draw.scores[1001] = score(1001, 0);
    f.cm.game().publish(tableId, table_event::HandEnd { draw });
    QVERIFY(f.settle());
    QVERIFY(w->scoreBoard()->isVisible());
    QVERIFY(!w->washoutWindow()->isVisible());
    QCOMPARE(f.model()->warningCount(), 0);
    COMPARE_REQUESTS(f);
    for (SoundEffect e : { SoundEffect::Start, SoundEffect::TileDiscarded, SoundEffect::MeldSuggestion,
             SoundEffect::Chow, SoundEffect::Pong, SoundEffect::Kong, SoundEffect::Mahjong })
        QVERIFY2(f.recorder.sounds.contains(e), qPrintable(QString::number(int(e))));
}

namespace {

// Seated at a running hand: dealt, the own draw in hand and the own turn.
bool startHand(Fixture& f, const tile_vector& own, tile drawn, const QString& name1003 = QStringLiteral("p1003"))
{
    if (!f.joinAllReady(name1003))
        return false;
    f.deal(own, true, 1);
    f.cm.game().publish(tableId, table_event::TilesFromWall { tile_vector { drawn }, false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    return f.settle() && f.requests({}).first == f.requests({}).second;
}

const tile_vector someHand = tiles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 });

}

void TestGameWindowPlay::classicBonusAndWashout_data()
{
    animationsOffAndOn();
}

// A Classic table: bonus tiles replaced by themselves with the setting on, through the
// concealed action dialog or the replacement panel with it off; a washout ends the game.
void TestGameWindowPlay::classicBonusAndWashout()
{
    QFETCH(bool, animations);
    START(f, animations, 0, 2);
    QVERIFY(f.joinAllReady());
    GameWindow* w = f.window();
    COMPARE_REQUESTS(f);

    // The deal holds a flower: replaced at once.
    f.deal(tiles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 34 }), true, 1);
    f.cm.game().publish(tableId, table_event::ReplacementMeldSuggestion { someSeconds(), offers({ { BONUS, 34 } }) });
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_bonus(tableId, me, tile(34)); });
    QVERIFY(!w->meldAuction());
    f.cm.game().publish(tableId, table_event::DeclareBonus { me, tiles({ 34 }) });
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 12 }), true });
    // Nothing more to replace: an automatic pass.
    f.cm.game().publish(tableId, table_event::ReplacementMeldSuggestion { someSeconds(), {} });
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_pass(tableId, me, true); });
    f.cm.game().publish(tableId, table_event::DeclareBonus { 1001, tiles({ 36 }) });
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, true });
    CHECK_SCENE(f, "bonus at the deal");

    // A flower drawn in the own turn, replaced at once.
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 35 }), false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { BONUS, 35 } }) });
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_bonus(tableId, me, tile(35)); });
    QVERIFY(!w->concealedActionDialog()->isVisible());
    f.cm.game().publish(tableId, table_event::DeclareBonus { me, tiles({ 35 }) });
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 13 }), true });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    CHECK_SCENE(f, "bonus in the turn");
    QTest::keyClick(w, Qt::Key_Space);
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(13)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(13) });

    // With the setting off the player replaces it through the dialog.
    f.settings.setValue(QStringLiteral("game/autoReplaceBonus"), false);
    for (qint32 id : { 1001, 1002, 1003 }) {
        f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { id, 1, false });
        f.cm.game().publish(tableId, table_event::TileDiscarded { id, tile(std::int8_t(id - 980)) });
    }
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 37 }), false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { BONUS, 37 } }) });
    COMPARE_REQUESTS(f);
    QVERIFY(w->concealedActionDialog()->isVisible());
    QVERIFY(mjtest::click(w->concealedActionDialog()->replaceBonusButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_bonus(tableId, me, tile(37)); });
    f.cm.game().publish(tableId, table_event::DeclareBonus { me, tiles({ 37 }) });
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 14 }), true });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    CHECK_SCENE(f, "bonus through the dialog");
    QVERIFY(clickHandTile(*w, tile(14)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(14)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(14) });
    CHECK_SCENE(f, "discard after the bonus");

    // A washout with nobody paid ends the game in the washout window.
    EndHand washout;
    washout.gameOver = true;
    washout.endType = 5;
    washout.scores[me] = score(me, 0);
    washout.scores[1001] = score(1001, 0);
    f.cm.game().publish(tableId, table_event::HandEnd { washout });
    QVERIFY(f.settle());
    QVERIFY(w->washoutWindow()->isVisible());
    QVERIFY(!w->scoreBoard()->isVisible());
    QCOMPARE(w->washoutWindow()->reason(), 5);
    if (!animations)
        grabTable(w, QStringLiteral("washout"));
    QCOMPARE(f.model()->warningCount(), 0);
    COMPARE_REQUESTS(f);
}

void TestGameWindowPlay::ownDiscardConfirmation_data()
{
    QTest::addColumn<bool>("animations");
    QTest::addColumn<bool>("riichi");
    QTest::addColumn<int>("confirmed");
    QTest::addRow("same tile") << false << false << 5;
    QTest::addRow("same tile, animated") << true << false << 5;
    QTest::addRow("riichi discard") << false << true << 5;
    QTest::addRow("riichi discard, animated") << true << true << 5;
    QTest::addRow("other tile") << false << false << 7;
    QTest::addRow("other tile, animated") << true << false << 7;
}

// The click moves the own discard at once; the server's confirmation changes nothing for the
// same tile, turns a riichi discard, and swaps another tile back.
void TestGameWindowPlay::ownDiscardConfirmation()
{
    QFETCH(bool, animations);
    QFETCH(bool, riichi);
    QFETCH(int, confirmed);
    START(f, animations);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    if (riichi) {
        f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { RIICHI, 5 } }) });
        QVERIFY(mjtest::click(w->concealedActionDialog()->riichiButton()));
        COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_riichi(tableId, me, tile(5)); });
    } else {
        QVERIFY(clickHandTile(*w, tile(5)));
        COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(5)); });
    }
    QVERIFY(f.settle());
    DiscardView* pond = w->tableItems()->discardView(0);
    QCOMPARE(pond->tiles(), tiles({ 5 }));
    // The item the click moved, marked so that a tile put there anew tells itself apart.
    constexpr int movedByTheClick = 0x4D4A;
    pond->tileItems().back()->setData(movedByTheClick, true);
    const QPointF placed = pond->tileItems().back()->scenePos();
    if (riichi)
        f.cm.game().publish(tableId, table_event::RiichiDeclared { me, tile(std::int8_t(confirmed)), 24000 });
    else
        f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(std::int8_t(confirmed)) });
    if (confirmed == 5) {
        // The same tile: nothing flies back to the hand and out again; a riichi discard is
        // only laid sideways, as a new item.
        QVERIFY(!w->isBusy());
        if (!riichi) {
            QVERIFY(pond->tileItems().back()->data(movedByTheClick).toBool());
            QCOMPARE(pond->tileItems().back()->scenePos(), placed);
        }
    }
    CHECK_SCENE(f, "confirmed");
    QCOMPARE(pond->count(), 1);
    if (!riichi)
        QCOMPARE(pond->tileItems().back()->data(movedByTheClick).toBool(), confirmed == 5);
}

void TestGameWindowPlay::othersBonusBeforeTheFirstDraw_data()
{
    animationsOffAndOn();
}

// Another player's bonus tile is the first event after the deal: the dealt hands are on the
// table for it, in place of the deal's moving tiles.
void TestGameWindowPlay::othersBonusBeforeTheFirstDraw()
{
    QFETCH(bool, animations);
    START(f, animations, 0, 2);
    QVERIFY(f.joinAllReady());
    GameWindow* w = f.window();
    COMPARE_REQUESTS(f);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("hidden hand")));

    f.deal(someHand, true, 1);
    CHECK_SCENE(f, "dealt");
    f.cm.game().publish(tableId, table_event::DeclareBonus { 1001, tiles({ 36 }) });
    CHECK_SCENE(f, "another's bonus first");
    TableItems* items = w->tableItems();
    for (int i = 0; i < TableHost::DealtTileSlots; ++i) {
        const TileAnimation* dealt = items->dealtTile(i);
        QVERIFY2(!dealt || !dealt->item() || !dealt->item()->isVisible(), qPrintable(QString::number(i)));
    }
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, true });
    CHECK_SCENE(f, "its replacement");
    QCOMPARE(f.model()->warningCount(), 0);
    COMPARE_REQUESTS(f);
}

void TestGameWindowPlay::riichiConcealedKong_data()
{
    animationsOffAndOn();
}

// In riichi only the drawn tile may be picked; a concealed kong of it is declared from the
// suggestion, and after the kong, its kan dora and the replacement from the dead wall, the
// replacement goes by itself.
void TestGameWindowPlay::riichiConcealedKong()
{
    QFETCH(bool, animations);
    START(f, animations);
    QVERIFY(startHand(f, tiles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 30 }), tile(31)));
    GameWindow* w = f.window();
    HandView* hand = w->tableItems()->handView();

    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { RIICHI, 31 } }) });
    QVERIFY(mjtest::click(w->concealedActionDialog()->riichiButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_riichi(tableId, me, tile(31)); });
    f.cm.game().publish(tableId, table_event::RiichiDeclared { me, tile(31), 24000 });
    for (qint32 id : { 1001, 1002, 1003 }) {
        f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { id, 1, false });
        f.cm.game().publish(tableId, table_event::TileDiscarded { id, tile(std::int8_t(id - 980)) });
    }
    CHECK_SCENE(f, "riichi");

    // The fourth 9: a click on any other tile sends nothing.
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 9 }), false });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    QVERIFY(hand->isHandActive());
    QCOMPARE(hand->selectableTiles(), tiles({ 9 }));
    QVERIFY(clickHandTile(*w, tile(0)));
    COMPARE_REQUESTS(f);

    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { KONG, 9 } }) });
    QVERIFY(w->concealedActionDialog()->isVisible());
    QVERIFY(mjtest::click(w->concealedActionDialog()->kongButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_kong(tableId, me, tile(9)); });
    f.cm.game().publish(tableId, table_event::MeldDeclared { me, meld_tuple { KONG, 2, tile(9), -1, -1 } });
    f.cm.game().publish(tableId, table_event::KanDora { tile(24) });
    f.cm.game().publish(tableId, table_event::TilesFromWall { tiles({ 27 }), true });
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { someSeconds(), me });
    QCOMPARE(hand->selectableTiles(), tiles({ 27 }));
    CHECK_SCENE(f, "kong in riichi");
    const PlayerData* own = f.model()->ownPlayer();
    QCOMPARE(own->riichiDiscardIndex(), 0);
    QCOMPARE(own->drawnTiles(), tiles({ 27 }));
    QCOMPARE(f.model()->doraTiles(), tiles({ 21, 24 }));
    const CityWallState& wall = w->tableItems()->cityView()->wallState();
    QCOMPARE(wall.indicators, f.model()->doraTiles());
    QCOMPARE(QList<int>({ wall.live, wall.dead, wall.dealt }),
        QList<int>({ f.model()->liveTiles(), f.model()->deadWallTiles(), f.model()->deadWallTilesDealt() }));

    // No win on it: the replacement goes at once.
    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), {} });
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(27)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(27) });
    CHECK_SCENE(f, "replacement discarded");
    QCOMPARE(w->tableItems()->discardView(0)->tiles(), tiles({ 31, 27 }));
    QCOMPARE(f.model()->warningCount(), 0);
}

void TestGameWindowPlay::waitingForAPlayer_data()
{
    QTest::addColumn<QList<int>>("players");
    QTest::addColumn<int>("timed");
    QTest::addRow("another player") << QList<int> { 1002 } << 1002;
    QTest::addRow("another player first of two") << QList<int> { 1003, me } << 1003;
    QTest::addRow("own player first") << QList<int> { me, 1002 } << -1;
}

// Waiting for a player: the first one listed gets his turn timer on the side bar, unless it
// is the own player; the end of the wait stops it.
void TestGameWindowPlay::waitingForAPlayer()
{
    QFETCH(QList<int>, players);
    QFETCH(int, timed);
    START(f, false);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    QVERIFY(clickHandTile(*w, tile(20)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(20)); });
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(20) });

    const auto timerEnds = [w] {
        QList<QDateTime> ends;
        for (qint32 id : { me, 1001, 1002, 1003 }) {
            PlayerWidget* panel = w->sideBar()->playerWidget(id);
            ends << (panel ? panel->timerView()->endTime() : QDateTime::currentDateTimeUtc());
        }
        return ends;
    };
    QCOMPARE(timerEnds(), QList<QDateTime>(4));
    const TimeSpan span = someSeconds();
    f.cm.game().publish(tableId,
        table_event::WaitingFor {
            WaitCondition::enum_t(1), span, std::vector<qint32>(players.begin(), players.end()) });
    QList<QDateTime> expected(4);
    if (timed != -1)
        expected[timed - 1000] = span.end();
    QCOMPARE(timerEnds(), expected);
    f.cm.game().publish(tableId, table_event::WaitingOver {});
    QCOMPARE(timerEnds(), QList<QDateTime>(4));
    COMPARE_REQUESTS(f);
    QCOMPARE(f.model()->warningCount(), 0);
}

// Two kongs offered: both tiles become selectable and the click on one sends it.
void TestGameWindowPlay::kongChoiceAmongTwo()
{
    START(f, false);
    QVERIFY(startHand(f, tiles({ 0, 0, 0, 0, 9, 9, 9, 9, 18, 19, 20, 21, 22 }), tile(23)));
    GameWindow* w = f.window();
    f.cm.game().publish(
        tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { KONG, 0 }, { KONG, 9 } }) });
    QVERIFY(mjtest::click(w->concealedActionDialog()->kongButton()));
    COMPARE_REQUESTS(f);
    QCOMPARE(sorted(w->tableItems()->handView()->selectableTiles()), tiles({ 0, 9 }));
    QVERIFY(w->concealedActionDialog()->cancelButton()->isVisible());
    // A tile that is no choice cannot be picked.
    QVERIFY(clickHandTile(*w, tile(18)));
    COMPARE_REQUESTS(f);
    QVERIFY(clickHandTile(*w, tile(9)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_kong(tableId, me, tile(9)); });
    QVERIFY(!w->concealedActionDialog()->isVisible());
}

// A time-out shows its marker for two seconds over the furiten marker, and takes the panel away.
void TestGameWindowPlay::timeoutMarker()
{
    START(f, false);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    f.cm.game().publish(tableId, table_event::Furiten { true });
    QVERIFY(w->furitenMarker()->isVisible());
    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), offers({ { RIICHI, 5 } }) });
    QVERIFY(w->concealedActionDialog()->isVisible());
    f.cm.game().publish(tableId, table_event::TimeoutOccurred {});
    QVERIFY(w->timeoutMarker()->isVisible());
    QVERIFY(!w->furitenMarker()->isVisible());
    QVERIFY(!w->concealedActionDialog()->isVisible());
    QVERIFY(!w->tableItems()->handView()->isHandActive());
    QTest::qWait(1500);
    QVERIFY(w->timeoutMarker()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!w->timeoutMarker()->isVisible(), 2000);
    QVERIFY(w->furitenMarker()->isVisible());
}

// With table clicks on, a click on the table discards the drawn tile, but not the click that
// activated the window.
void TestGameWindowPlay::tableClickAfterActivation()
{
    START(f, false);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    const QPoint table(20, 20);
    QVERIFY(!w->tableView()->itemAt(table));
    QTest::mouseClick(w->tableView()->viewport(), Qt::LeftButton, {}, table);
    COMPARE_REQUESTS(f);

    f.settings.setValue(QStringLiteral("game/tableClickDiscardTile"), true);
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &activation);
    QTest::mouseClick(w->tableView()->viewport(), Qt::LeftButton, {}, table);
    COMPARE_REQUESTS(f);
    QTest::qWait(260);
    QTest::mouseClick(w->tableView()->viewport(), Qt::LeftButton, {}, table);
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(20)); });
}

// In riichi an empty concealed offer discards the drawn tile only when exactly one is held.
void TestGameWindowPlay::riichiAutoDiscardNeedsOneDrawnTile()
{
    START(f, false);
    QVERIFY(startHand(f, tiles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 12 }), tile(20)));
    GameWindow* w = f.window();
    QVERIFY(clickHandTile(*w, tile(0)));
    f.cm.game().publish(tableId, table_event::RiichiDeclared { me, tile(0), 24000 });
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(0)); });
    QCOMPARE(f.model()->ownPlayer()->riichiDiscardIndex(), 0);
    // The next player's discard claimed: no drawn tile in hand.
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(12) });
    f.cm.game().publish(tableId, table_event::TileClaimed { me });
    f.cm.game().publish(tableId, table_event::MeldDeclared { me, meld_tuple { PONG, 0, tile(12), 2, 0 } });
    QVERIFY(f.model()->ownPlayer()->drawnTiles().empty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("riichi: no single drawn tile")));
    f.cm.game().publish(tableId, table_event::ConcealedMeldSuggestion { someSeconds(), {} });
    COMPARE_REQUESTS(f);
    // The panel's Close in riichi does the same.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("riichi: no single drawn tile")));
    w->input()->onCloseMeldAuction();
    COMPARE_REQUESTS(f);
}

// The claim timer stands beside the last discard; after a meld took it there is none.
void TestGameWindowPlay::claimTimerNeedsADiscard()
{
    START(f, false);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    QVERIFY(clickHandTile(*w, tile(20)));
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(20) });
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(30) });
    f.cm.game().publish(tableId, table_event::TileClaimed { 1002 });
    f.cm.game().publish(tableId, table_event::MeldDeclared { 1002, meld_tuple { PONG, 0, tile(30), 0, 0 } });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("claim timer without a last discard")));
    f.cm.game().publish(tableId, table_event::WaitingFor { WaitCondition::enum_t(0), someSeconds(), {} });
    QVERIFY(f.settle());
    QVERIFY(!w->claimTimer()->isVisible());
    // Condition 1 with nobody listed is ignored.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the list is empty")));
    w->onWaitingFor(WaitCondition::enum_t(1), someSeconds(), {});
    CHECK_SCENE(f, "after the meld");
}

// An event naming a player without a seat leaves the scene as it is.
void TestGameWindowPlay::eventsOfSeatlessPlayersAreSkipped()
{
    START(f, false);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    const QRegularExpression unknown(QStringLiteral("unknown player id 4242"));
    QTest::ignoreMessage(QtWarningMsg, unknown);
    w->onTileDiscarded(4242, tile(3), false);
    QTest::ignoreMessage(QtWarningMsg, unknown);
    w->onMeldDeclared(4242, meld_tuple { PONG, 0, tile(3), 0, 0 });
    QTest::ignoreMessage(QtWarningMsg, unknown);
    w->onHiddenTilesFromWall(4242, 1, false);
    QTest::ignoreMessage(QtWarningMsg, unknown);
    w->onBonusDeclared(4242, tiles({ 34 }));
    QVERIFY(f.settle());
    CHECK_SCENE(f, "untouched");
    for (int seat = 0; seat < 4; ++seat)
        QCOMPARE(w->tableItems()->discardView(seat)->count(), 0);
}

// Players' names are text: a winner's name never turns into markup in the chat line.
void TestGameWindowPlay::namesAreTextInChatLines()
{
    START(f, false);
    QVERIFY(startHand(f, someHand, tile(20), QStringLiteral("<b>x</b>")));
    GameWindow* w = f.window();
    auto* room = qobject_cast<SystemLinesChatRoom*>(w->sideBar()->chatRoom());
    QVERIFY(room);
    EndHand end;
    end.endType = 1;
    end.scores[1003] = score(1003, 2, 8000);
    f.cm.game().publish(tableId, table_event::HandEnd { end });
    QVERIFY(!room->lines().isEmpty());
    QVERIFY2(room->lines().last().contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt; declared mahjong!")),
        qPrintable(room->lines().last()));
}

// Leaving mid-hand asks once, without blocking, naming the table as plain text; Yes leaves.
void TestGameWindowPlay::leaveQuestion()
{
    START(f, false);
    f.lobby.tables[tableId].name = QStringLiteral("<i>Table</i>");
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    QVERIFY(mjtest::click(w->sideBar()->leaveButton()));
    QPointer<QMessageBox> box = w->leaveQuestion();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QVERIFY2(box->text().contains(QStringLiteral("<i>Table</i>")), qPrintable(box->text()));
    QVERIFY(!w->sideBar()->leaveButton()->isEnabled());
    COMPARE_REQUESTS(f);
    // Another click while it is open asks nothing more.
    w->onLeaveButtonClick();
    QCOMPARE(w->leaveQuestion(), box.data());
    QVERIFY(mjtest::click(box->button(QMessageBox::Yes)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.leave_table(tableId); });
    QVERIFY(w->sideBar()->leaveButton()->isEnabled());
    QVERIFY(!w->leaveQuestion());
}

// The claim panel's Pass answers the offer; a kong may be robbed from the panel in its own mode.
void TestGameWindowPlay::passAndRobTheKong()
{
    START(f, false);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    QVERIFY(clickHandTile(*w, tile(20)));
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(20) });
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(3) });
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(20)); });
    f.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offers({ { CHOW, 2 }, { CHOW, 3 } }) });
    QPointer<MeldAuction> panel = w->meldAuction();
    QVERIFY(panel);
    QCOMPARE(panel->choices().size(), 2);
    QVERIFY(mjtest::click(panel->passButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_pass(tableId, me, false); });
    QVERIFY(!w->meldAuction());
    QTRY_VERIFY(panel.isNull());

    // Another player extends a pong; the own player may rob the kong.
    f.cm.game().publish(tableId, table_event::RobTheKongSuggestion { someSeconds(), offers({ { MAHJONG, 3 } }) });
    QVERIFY(w->meldAuction());
    QCOMPARE(w->meldAuction()->mode(), int(MeldAuction::RobKong));
    QVERIFY(w->meldAuction()->isPassAllowed());
    QVERIFY(mjtest::click(w->meldAuction()->mahjongButton()));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_mahjong(tableId, me); });
    // Nothing offered: no panel.
    f.cm.game().publish(tableId, table_event::RobTheKongSuggestion { someSeconds(), {} });
    QVERIFY(!w->meldAuction());
}

// Without automatic replacement the replacement phase asks in its own panel mode; with two
// flowers the click on one replaces it.
void TestGameWindowPlay::replacementPanel()
{
    START(f, false, 0, 2);
    f.settings.setValue(QStringLiteral("game/autoReplaceBonus"), false);
    QVERIFY(f.joinAllReady());
    GameWindow* w = f.window();
    f.deal(tiles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 34, 38 }), true, 1);
    COMPARE_REQUESTS(f);
    f.cm.game().publish(
        tableId, table_event::ReplacementMeldSuggestion { someSeconds(), offers({ { BONUS, 34 }, { BONUS, 38 } }) });
    QVERIFY(w->meldAuction());
    QVERIFY(w->meldAuction()->isVisible());
    QCOMPARE(w->meldAuction()->mode(), int(MeldAuction::ReplaceTiles));
    QCOMPARE(w->input()->pendingConcealedAction(), int(BONUS));
    QCOMPARE(sorted(w->tableItems()->handView()->selectableTiles()), tiles({ 34, 38 }));
    COMPARE_REQUESTS(f);
    QVERIFY(clickHandTile(*w, tile(38)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.call_bonus(tableId, me, tile(38)); });
    QCOMPARE(w->input()->pendingConcealedAction(), 0);
    // The bonus tile does not fly to the discards.
    QVERIFY(f.settle());
    QCOMPARE(w->tableItems()->discardView(0)->count(), 0);
    QVERIFY(!w->hand()->isOwnDiscardPending());
}

// Join from the watching window, reactivate from the inactive window.
void TestGameWindowPlay::joinAndReactivate()
{
    START(f, false);
    emit f.cm.watchSuccessful(tableId);
    f.cm.game().publish(tableId,
        table_event::GameData {
            -1, server_game_state::enum_t(0), { player(1001, true), player(1002) }, TableState {}, WallState {} });
    GameWindow* w = f.window();
    QVERIFY(w);
    w->resize(1024, 768);
    w->show();
    COMPARE_REQUESTS(f);
    w->watchingWindow()->showAndRaise(true);
    QVERIFY(mjtest::click(buttonWithText(w->watchingWindow(), QStringLiteral("Join"))));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.join_table(tableId, -1); });
    QVERIFY(!w->watchingWindow()->isVisible());
    w->onReactivateButtonClicked();
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.reactivate_table(tableId); });
    // Ready while only watching sends nothing.
    w->onReadyButtonClick();
    COMPARE_REQUESTS(f);
}

// The waiting window's invite button asks the server for players online and shows the dialog;
// only the answer to the latest request fills it.
void TestGameWindowPlay::invitePlayers()
{
    START(f, false);
    QVERIFY(f.joinAndShow());
    GameWindow* w = f.window();
    COMPARE_REQUESTS(f);
    QSignalSpy asked(w, &TableWindow::queryPlayersOnline);
    w->waitingWindow()->showAndRaise(true);
    QVERIFY(mjtest::click(w->waitingWindow()->inviteButton()));
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().at(0).value<qint32>(), tableId);
    QCOMPARE(asked.first().at(1).toInt(), 10);
    const auto exclude = asked.first().at(2).value<std::vector<qint32>>();
    COMPARE_REQUESTS(f, [exclude](ConnectionManager& c) { c.query_players_online(10, exclude); });
    QVERIFY(w->inviteDialog()->isVisible());
    // A second click while the dialog is up asks nothing more.
    QVERIFY(mjtest::click(w->waitingWindow()->inviteButton()));
    QCOMPARE(asked.count(), 1);
    COMPARE_REQUESTS(f);
}

void TestGameWindowPlay::scoreBoardOrWashout_data()
{
    QTest::addColumn<int>("gameType");
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<int>("endType");
    QTest::addColumn<int>("settlement");
    QTest::addColumn<int>("payment");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("board");

    QTest::addRow("single hand, won") << 0 << 3 << 1 << 0 << 0 << 2 << true;
    QTest::addRow("single hand, washout with settlement") << 0 << 3 << 4 << 1000 << 0 << 1 << false;
    QTest::addRow("full game, classic washout") << 2 << 0 << 5 << 0 << 0 << 0 << false;
    QTest::addRow("full game, washout with settlement") << 2 << 0 << 5 << 500 << 0 << 0 << true;
    QTest::addRow("full game, washout with payment") << 2 << 0 << 5 << 0 << 100 << 0 << true;
    QTest::addRow("full game, riichi draw, ready hand") << 2 << 3 << 4 << 0 << 0 << 1 << true;
    QTest::addRow("full game, classic draw, ready hand") << 2 << 0 << 4 << 0 << 0 << 1 << false;
    QTest::addRow("full game, riichi washout, nobody ready") << 2 << 3 << 6 << 0 << 0 << 0 << false;
}

// The end of a hand shows the score board or the washout window by the table's kind.
void TestGameWindowPlay::scoreBoardOrWashout()
{
    QFETCH(int, gameType);
    QFETCH(int, ruleset);
    QFETCH(int, endType);
    QFETCH(int, settlement);
    QFETCH(int, payment);
    QFETCH(int, result);
    QFETCH(bool, board);
    START(f, false, ruleset, gameType);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    EndHand end;
    end.endType = endType;
    end.scores[me] = score(me, 0);
    end.scores[1001] = score(1001, result, settlement);
    end.scores[1001].payment = payment;
    f.cm.game().publish(tableId, table_event::HandEnd { end });
    QCOMPARE(w->scoreBoard()->isVisible(), board);
    QCOMPARE(w->washoutWindow()->isVisible(), !board);
    if (!board)
        QCOMPARE(w->washoutWindow()->reason(), endType);
}

// The table sounds while it is shown, and is silent while hidden.
void TestGameWindowPlay::soundsOnlyWhileVisible()
{
    START(f, false);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    QVERIFY(clickHandTile(*w, tile(20)));
    f.cm.game().publish(tableId, table_event::TileDiscarded { me, tile(20) });
    QVERIFY(f.recorder.sounds.contains(SoundEffect::TileDiscarded));
    w->hide();
    f.recorder.sounds.clear();
    f.cm.game().publish(tableId, table_event::HiddenTilesFromWall { 1001, 1, false });
    f.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(3) });
    f.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offers({ { PONG, 3 } }) });
    QCOMPARE(f.recorder.sounds, QList<SoundEffect> {});
    w->show();
    f.cm.game().publish(tableId, table_event::MeldSuggestion { someSeconds(), offers({ { PONG, 3 } }) });
    QCOMPARE(f.recorder.sounds, QList<SoundEffect> { SoundEffect::MeldSuggestion });
}

// Nobody to act: the timers and turn markers are cleared, nothing else changes.
void TestGameWindowPlay::nobodyToAct()
{
    START(f, false);
    QVERIFY(startHand(f, someHand, tile(20)));
    GameWindow* w = f.window();
    QVERIFY(w->tableItems()->handView()->isHandActive());
    QSignalSpy cleared(w, &TableWindow::clearTimeout);
    f.cm.game().publish(tableId, table_event::PlayerShouldAct { TimeSpan(), -1 });
    QCOMPARE(cleared.count(), 1);
    QVERIFY(w->tableItems()->handView()->isHandActive());
    QVERIFY(clickHandTile(*w, tile(20)));
    COMPARE_REQUESTS(f, [](ConnectionManager& c) { c.discard_tile(tableId, me, tile(20)); });
}

MJ_TEST_MAIN(TestGameWindowPlay)

#include "tst_game_window_play.moc"
