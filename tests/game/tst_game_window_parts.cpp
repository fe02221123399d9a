// The game window's parts without the window: the input controller and the hand presenter over
// a table scene and a model fed by hand, asked through a host that records what it is told.
// A click on a hand tile, a claim panel's choice and a concealed action each end in exactly
// one request for (table, player, tile); the server's answer to a clicked discard leaves the
// pond as the server has it.

#include "TableRecords.h"
#include "game/ConcealedActionDialog.h"
#include "game/GameInputController.h"
#include "game/GameWindowQueue.h"
#include "game/HandPresenter.h"
#include "game/MeldAuction.h"
#include "game/SideBar.h"
#include "game/TableSeats.h"
#include "game/TimerView.h"
#include "scene/DiscardView.h"
#include "scene/HandView.h"
#include "scene/TableItems.h"
#include "support/TestEnv.h"
#include "table/GameModel.h"

#include <QGraphicsView>
#include <QMap>
#include <QTest>

namespace {

constexpr qint32 TableId = mjtest::FixtureTableId;
constexpr qint32 Own = mjtest::FixtureOwnId;
const tile Clicked { std::int8_t(5) };

// The parts a game window would own, with the window's side played by the fixture itself.
struct InputFixture final : GameInputController::Host, HandPresenter::Host {
    QWidget window;
    QGraphicsView* view = new QGraphicsView(&window);
    TimerView* ownTimer = new TimerView(view);
    TimerView* claimTimer = new TimerView(view);
    ConcealedActionDialog* concealed = new ConcealedActionDialog(view);
    SideBar* sideBar = new SideBar(nullptr, nullptr, &window);
    TableItems items { view, ownTimer };
    // Animations off: every step runs as it is queued.
    GameWindowQueue queue { [] { return false; }, [] {} };
    GameModel model { TableId, mjtest::tableOf(), Own, QStringLiteral("me") };
    TableSeats seats { Own };
    HandPresenter hand { HandPresenter::Views { items, *view, *sideBar, *ownTimer, *claimTimer }, queue, seats,
        static_cast<HandPresenter::Host&>(*this) };
    GameInputController input { window, *view, *concealed, items, queue, seats, hand,
        static_cast<GameInputController::Host&>(*this) };

    QMap<QString, bool> settings { { QStringLiteral("game/autoReplaceBonus"), false } };
    // The requests, as "name table player tile".
    QStringList requests;

    // A hand in play with the own player at the bottom holding tiles 1-13; watching, player
    // 14 sits there instead.
    explicit InputFixture(bool seated = true)
    {
        if (seated)
            model.setJoined();
        std::vector<PlayerData> players { mjtest::playerOf(seated ? Own : 14, SOUTH), mjtest::playerOf(11, EAST),
            mjtest::playerOf(12, WEST), mjtest::playerOf(13, NORTH) };
        model.onGameData(1, server_game_state::TILE_DISCARDED_STATE, players, mjtest::tableStateOf(players[0].id()),
            mjtest::wallOf(70, 14));
        if (seated) {
            const tile_vector own = mjtest::tiles({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 });
            model.onPrivatePlayerData(PrivatePlayerData { own, true, false });
            items.handView()->setTiles(own);
        }
        seats.setModel(&model);
        seats.seatPlayers();
        sideBar->setGameModel(&model);
        for (const PlayerData& p : players)
            sideBar->setPlayerData(p);
        record();
    }

    void record()
    {
        auto withTile = [this](const char* name) {
            return [this, name](qint32 table, qint32 player, tile t) {
                requests << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(name)).arg(table).arg(player).arg(t.code);
            };
        };
        QObject::connect(&input, &GameInputController::discardTile, &input, withTile("discardTile"));
        QObject::connect(&input, &GameInputController::callChow, &input, withTile("callChow"));
        QObject::connect(&input, &GameInputController::callPong, &input, withTile("callPong"));
        QObject::connect(&input, &GameInputController::callPongToKong, &input, withTile("callPongToKong"));
        QObject::connect(&input, &GameInputController::callKong, &input, withTile("callKong"));
        QObject::connect(&input, &GameInputController::callRiichi, &input, withTile("callRiichi"));
        QObject::connect(&input, &GameInputController::callBonus, &input, withTile("callBonus"));
        QObject::connect(&input, &GameInputController::callPass, &input, [this](qint32 table, qint32 player, bool a) {
            requests << QStringLiteral("callPass %1 %2 %3").arg(table).arg(player).arg(a ? "auto" : "asked");
        });
        QObject::connect(&input, &GameInputController::callMahjong, &input, [this](qint32 table, qint32 player) {
            requests << QStringLiteral("callMahjong %1 %2").arg(table).arg(player);
        });
    }

    // --- GameInputController::Host and HandPresenter::Host ---
    qint32 tableId() const override { return TableId; }
    bool readBoolSetting(const QString& key, bool fallback) const override { return settings.value(key, fallback); }
    void playSound(SoundEffect) override { }
    void reportActivity(bool, const TimeSpan&) override { }
    void placeMarkers() override { }
    void updateFuritenMarker() override { }
    void hideTimeoutItem() override { }
    void turnTimersCleared() override { }
};

// Two offers of a concealed action, so that the player picks the tile in the hand.
meld_offer_vector twoOffers(meld type)
{
    return { meld_offer { type, Clicked }, meld_offer { type, tile(std::int8_t(9)) } };
}

}

class TestGameWindowParts : public QObject {
    Q_OBJECT

private slots:
    void tileClickRequests_data();
    void tileClickRequests();
    void claimChoiceRequests_data();
    void claimChoiceRequests();
    void passAndWatching();
    void discardAnswer_data();
    void discardAnswer();
};

void TestGameWindowParts::tileClickRequests_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("request");
    // The click moves the tile into the pond at once (a discard), before the server answers.
    QTest::addColumn<bool>("moved");

    QTest::newRow("own turn") << "turn"
                              << "discardTile" << true;
    QTest::newRow("riichi") << "riichi"
                            << "callRiichi" << true;
    QTest::newRow("kong") << "kong"
                          << "callKong" << false;
    QTest::newRow("pong to kong") << "pongToKong"
                                  << "callPongToKong" << false;
    QTest::newRow("bonus") << "bonus"
                           << "callBonus" << false;
    QTest::newRow("not the own turn") << "idle" << QString() << false;
}

void TestGameWindowParts::tileClickRequests()
{
    QFETCH(QString, before);
    QFETCH(QString, request);
    QFETCH(bool, moved);

    InputFixture f;
    if (before == QLatin1String("turn")) {
        f.hand.activateOwnHand(mjtest::someSeconds());
    } else if (before != QLatin1String("idle")) {
        // The concealed action dialog's button, then the tile in the hand.
        static const QMap<QString, std::pair<meld, void (ConcealedActionDialog::*)()>> buttons {
            { QStringLiteral("riichi"), { RIICHI, &ConcealedActionDialog::riichiSelected } },
            { QStringLiteral("kong"), { KONG, &ConcealedActionDialog::kongSelected } },
            { QStringLiteral("pongToKong"), { PONG_TO_KONG, &ConcealedActionDialog::pongToKongSelected } },
            { QStringLiteral("bonus"), { BONUS, &ConcealedActionDialog::replaceFlowerSelected } },
        };
        const auto [type, button] = buttons.value(before);
        f.input.showConcealedMeldSuggestion(twoOffers(type));
        QVERIFY(f.requests.isEmpty());
        emit(f.concealed->*button)();
        QCOMPARE(f.input.pendingConcealedAction(), int(type));
        QVERIFY(f.items.handView()->isHandActive());
    }

    emit f.items.handView()->tileClicked(Clicked, false);

    const QStringList expected = request.isEmpty()
        ? QStringList {}
        : QStringList { QStringLiteral("%1 %2 %3 %4").arg(request).arg(TableId).arg(Own).arg(Clicked.code) };
    QCOMPARE(f.requests, expected);
    QCOMPARE(f.hand.isOwnDiscardPending(), moved);
    QCOMPARE(f.input.pendingConcealedAction(), 0);
    QVERIFY(!f.items.handView()->isHandActive());
}

void TestGameWindowParts::claimChoiceRequests_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("request");

    const QString withTile = QStringLiteral(" %1 %2 %3").arg(TableId).arg(Own).arg(Clicked.code);
    QTest::newRow("chow") << int(CHOW) << "callChow" + withTile;
    QTest::newRow("pong") << int(PONG) << "callPong" + withTile;
    QTest::newRow("kong") << int(KONG) << "callKong" + withTile;
    QTest::newRow("pong to kong") << int(PONG_TO_KONG) << "callPongToKong" + withTile;
    QTest::newRow("bonus") << int(BONUS) << "callBonus" + withTile;
    QTest::newRow("mahjong") << int(MAHJONG) << QStringLiteral("callMahjong %1 %2").arg(TableId).arg(Own);
}

void TestGameWindowParts::claimChoiceRequests()
{
    QFETCH(int, type);
    QFETCH(QString, request);

    InputFixture f;
    const meld_offer offer { meld(type), Clicked };
    f.input.showMeldSuggestion({ offer }, Clicked, mjtest::someSeconds());
    QPointer<MeldAuction> auction = f.input.meldAuction();
    QVERIFY(auction);
    QVERIFY(f.requests.isEmpty());

    emit auction->meldSelected(offer);

    QCOMPARE(f.requests, QStringList { request });
    // The panel is done with: it is released at once and never asks twice.
    QVERIFY(!f.input.meldAuction());
    QVERIFY(!f.hand.isOwnDiscardPending());
}

void TestGameWindowParts::passAndWatching()
{
    {
        InputFixture f;
        f.input.showMeldSuggestion(mjtest::offer(PONG, Clicked), Clicked, mjtest::someSeconds());
        QVERIFY(f.input.meldAuction());
        emit f.input.meldAuction()->passSelected();
        QCOMPARE(f.requests, QStringList { QStringLiteral("callPass %1 %2 asked").arg(TableId).arg(Own) });
    }
    {
        // A watcher's hand is not his: a click and a claim ask for nothing.
        InputFixture f(false);
        QVERIFY(!f.seats.isOwnSeatTaken());
        f.items.handView()->setActive(true);
        emit f.items.handView()->tileClicked(Clicked, false);
        f.input.showMeldSuggestion(mjtest::offer(PONG, Clicked), Clicked, mjtest::someSeconds());
        emit f.input.meldAuction()->meldSelected(meld_offer { PONG, Clicked });
        QCOMPARE(f.requests, QStringList {});
        QVERIFY(!f.hand.isOwnDiscardPending());
    }
}

void TestGameWindowParts::discardAnswer_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("discarded");
    QTest::addColumn<bool>("riichi");
    QTest::addColumn<QList<int>>("pond");
    QTest::addColumn<int>("sideways");

    // The clicked tile already lies in the pond: the answer moves nothing more.
    QTest::newRow("as clicked") << 5 << 5 << false << QList<int> { 5 } << -1;
    QTest::newRow("as clicked, riichi") << 5 << 5 << true << QList<int> { 5 } << 0;
    // The server threw another tile (the time ran out): the clicked one goes back first.
    QTest::newRow("another tile") << 5 << 9 << false << QList<int> { 9 } << -1;
    QTest::newRow("another tile, riichi") << 5 << 9 << true << QList<int> { 9 } << 0;
    QTest::newRow("without a click") << 0 << 9 << false << QList<int> { 9 } << -1;
}

void TestGameWindowParts::discardAnswer()
{
    QFETCH(int, clicked);
    QFETCH(int, discarded);
    QFETCH(bool, riichi);
    QFETCH(QList<int>, pond);
    QFETCH(int, sideways);

    InputFixture f;
    if (clicked != 0) {
        f.hand.activateOwnHand(mjtest::someSeconds());
        emit f.items.handView()->tileClicked(tile(std::int8_t(clicked)), false);
        QVERIFY(f.hand.isOwnDiscardPending());
        QCOMPARE(f.items.discardView(0)->tiles(), mjtest::tiles({ clicked }));
    }

    f.hand.tileDiscarded(Own, tile(std::int8_t(discarded)), riichi);

    QVERIFY(!f.hand.isOwnDiscardPending());
    QList<int> shown;
    for (tile t : f.items.discardView(0)->tiles())
        shown << t.code;
    QCOMPARE(shown, pond);
    QCOMPARE(f.items.discardView(0)->sidewaysIndex(), sideways);
}

MJ_TEST_MAIN(TestGameWindowParts)
#include "tst_game_window_parts.moc"
