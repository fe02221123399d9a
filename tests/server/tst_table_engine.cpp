// The bot tables' engine: walls after the deal, claims and their priority, furiten,
// time-outs, whole games of bots per ruleset and their invariants, and determinism.
#include "EngineTiles.h"
#include "fakeserver/GamePackets.h"
#include "fakeserver/engine/TableEngine.h"
#include "server/ConnectionManager.h"
#include "support/TestEnv.h"
#include "support/WireTestUtil.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <numeric>

// Registering these types lets them serve as QTest data columns read with QFETCH.
Q_DECLARE_METATYPE(Ruleset)
Q_DECLARE_METATYPE(mjengine::ActionKind)

using namespace mjengine;
using enginetest::tiles;

namespace {

// Builds table 7 with player ids 101 upward, so seat 0 is 101 and seat 3 is 104, which the tests
// rely on. Seats from `people` on get true as the third field; with people 0 every seat has it,
// and the time-out test's three ready bots come from people 1.
EngineConfig tableConfig(Ruleset ruleset, std::uint64_t seed, qint64 botDelay, int people = 0)
{
    EngineConfig c;
    c.tableId = 7;
    c.ruleset = ruleset;
    c.seed = seed;
    c.botDelayMs = botDelay;
    for (int s = 0; s < seatCountOf(ruleset); ++s)
        c.seats.push_back({ 101 + s, "seat" + std::to_string(s), s >= people });
    return c;
}

// Returns a pointer to the packet when the event carries an R, and null otherwise.
template <class R> const R* packetOf(const EngineEvent& e)
{
    return e.packet.get_if<R>();
}

// A packet that carries a seat's own tiles or prompts goes to that seat alone.
bool isPrivatePacket(int tag)
{
    switch (tag) {
    case styx::tiles_from_wall::class_id:
    case styx::tile_from_wall::class_id:
    case styx::private_player_data::class_id:
    case styx::concealed_meld_suggestion::class_id:
    case styx::meld_suggestion::class_id:
    case styx::rob_the_kong_suggestion::class_id:
    case styx::replacement_meld_suggestion::class_id:
    case styx::are_you_ready::class_id:
    case styx::furiten::class_id:
    case styx::active::class_id:
    case styx::timeout_occurred::class_id:
        return true;
    default:
        return false;
    }
}

// Returns an empty string when the event went to the right audience, and a description otherwise.
// Private packets go to one seat. A hidden draw goes to Others, with the seat field naming the
// drawer. Everything else goes to All.
QString audienceFault(const TableEngine& engine, const EngineEvent& e)
{
    const int tag = e.packet.tag();
    if (isPrivatePacket(tag))
        return e.to.kind == Audience::Seat ? QString() : QStringLiteral("private packet %1 not for one seat").arg(tag);
    if (const auto* hidden = packetOf<styx::hidden_tiles_from_wall>(e)) {
        if (e.to.kind != Audience::Others || engine.seatOfPlayer(hidden->playerId) != e.to.seat)
            return QStringLiteral("hidden draw of %1 not for the others").arg(hidden->playerId);
        return {};
    }
    return e.to.kind == Audience::All ? QString() : QStringLiteral("public packet %1 not for all").arg(tag);
}

// The four hands of a prepared riichi deal, the dealer's draw, then the rest of the tiles.
tile_vector preparedWall(Ruleset ruleset, const QStringList& hands, const QString& draws)
{
    // Deal order: the hands in seat order, then the listed draws, then every remaining tile of the
    // ruleset's full wall.
    tile_vector wall;
    for (const QString& h : hands)
        for (tile t : tiles(h))
            wall.push_back(t);
    for (tile t : tiles(draws))
        wall.push_back(t);
    tile_vector rest = wallTilesOf(ruleset);
    // Each tile already placed is removed once from the full set, so the wall keeps the ruleset's
    // size and tile counts.
    for (tile t : wall)
        rest.erase(std::find(rest.begin(), rest.end(), t));
    wall.insert(wall.end(), rest.begin(), rest.end());
    return wall;
}

// Dealer (seat 0) holds a 5b; seat 1 may chow it (34b), seat 2 pong it (55b), seat 3 wins on
// it or on 8b (67b); seat 1 also holds an 8b.
const QStringList claimHands { "5b 19d ESWN GRH 28d 6d", "34b 19b ESWN GRH 8b 3d", "55b 19b ESWN GRH 4d 9c",
    "123c 456c 789c 11d 67b" };

// Japanese riichi, seed 1, no bot delay and four non-bot seats, dealt from the claim hands with E
// as the dealer's draw. Once all four seats answer Ready at time 0, seat 0 holds 14 tiles and must
// discard.
std::unique_ptr<TableEngine> preparedTable()
{
    EngineConfig c = tableConfig(Ruleset::JapaneseRiichi, 1, 0, 4);
    c.presetWall = preparedWall(c.ruleset, claimHands, "E");
    auto engine = std::make_unique<TableEngine>(c);
    for (int s = 0; s < 4; ++s)
        engine->act(s, { ActionKind::Ready, tile() }, 0);
    return engine;
}

// Collects the meld offers from the seat's pending prompts, mapping wire types 0, 1 and 2 to CHOW,
// PONG and KONG and any other value to MAHJONG. An empty result means the seat was offered no
// claim.
meld_offer_vector offersOf(const TableEngine& engine, int seat)
{
    meld_offer_vector out;
    for (const EngineEvent& e : engine.pendingPrompts(seat, 0)) {
        if (const auto* s = packetOf<styx::meld_suggestion>(e))
            for (const auto& o : s->offers)
                out.push_back({ o.type == 0 ? CHOW : o.type == 1 ? PONG : o.type == 2 ? KONG : MAHJONG, o.t });
    }
    return out;
}

// Renders offers as "type:code" pairs, so comparisons print readably when they fail.
QString offerText(const meld_offer_vector& offers)
{
    QStringList parts;
    for (const meld_offer& o : offers)
        parts << QStringLiteral("%1:%2").arg(int(o.type)).arg(int(o.t.code));
    return parts.join(QLatin1Char(' '));
}

int countTag(const EngineEvents& events, int tag)
{
    return int(
        std::count_if(events.begin(), events.end(), [tag](const EngineEvent& e) { return e.packet.tag() == tag; }));
}

}

class TestTableEngine : public QObject {
    Q_OBJECT

private slots:
    // Per ruleset: the full wall size, the tiles left in the dead wall after the deal, and the
    // number of dora indicators shown.
    void wallAfterDeal_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        QTest::addColumn<int>("wallSize");
        QTest::addColumn<int>("deadWall");
        QTest::addColumn<int>("dora");
        QTest::addRow("classic") << Ruleset::Classic << 144 << 14 << 0;
        QTest::addRow("international") << Ruleset::International << 144 << 0 << 0;
        QTest::addRow("ema riichi") << Ruleset::EmaRiichi << 136 << 14 << 1;
        QTest::addRow("japanese riichi") << Ruleset::JapaneseRiichi << 136 << 14 << 1;
        QTest::addRow("kansai riichi") << Ruleset::KansaiRiichi << 108 << 14 << 1;
        QTest::addRow("hong kong") << Ruleset::HongKong << 144 << 14 << 0;
    }

    // The live wall is the full wall minus the dead wall, 13 tiles per seat and the dealer's extra
    // draw. For Japanese riichi with four seats: 136 - 14 - 52 - 1 = 69.
    void wallAfterDeal()
    {
        QFETCH(Ruleset, ruleset);
        QFETCH(int, wallSize);
        QFETCH(int, deadWall);
        QFETCH(int, dora);
        // Bots become ready at 1000 and act next at 2000: the hand is dealt, nobody moved yet.
        TableEngine engine(tableConfig(ruleset, 3, 1000));
        // Before the delay has passed, the engine must produce nothing.
        QVERIFY(engine.advance(999).empty());
        const EngineEvents events = engine.advance(1000);
        const EngineTruth t = engine.truth();
        const int seats = seatCountOf(ruleset);
        QCOMPARE(t.phase, Phase::Turn);
        QCOMPARE(t.wallSize, wallSize);
        QCOMPARE(t.deadWallTiles, deadWall);
        QCOMPARE(t.liveTiles, wallSize - deadWall - 13 * seats - 1);
        QCOMPARE(int(t.liveWall.size()), t.liveTiles);
        QCOMPARE(int(t.deadWall.size()), deadWall);
        QCOMPARE(int(t.doraIndicators.size()), dora);
        QCOMPARE(t.actorSeat, t.dealerSeat);
        for (int s = 0; s < seats; ++s)
            QCOMPARE(int(t.seats[std::size_t(s)].hand.size()), s == t.dealerSeat ? 14 : 13);
        QCOMPARE(engine.checkInvariants(), std::string());
        // Everybody saw the hand start and every seat's deal; each seat its own tiles only.
        QCOMPARE(countTag(events, styx::start_hand::class_id), 1);
        QCOMPARE(countTag(events, styx::tiles_from_wall::class_id), seats);
        QCOMPARE(countTag(events, styx::hidden_tiles_from_wall::class_id), seats + 1);
        for (const EngineEvent& e : events) {
            QCOMPARE(audienceFault(engine, e), QString());
            // Every tile of a seat's own deal must be in the hand of the seat it was sent to.
            if (const auto* own = packetOf<styx::tiles_from_wall>(e)) {
                tile_vector hand = t.seats[std::size_t(e.to.seat)].hand;
                for (tile x : own->tiles)
                    QVERIFY(std::find(hand.begin(), hand.end(), x) != hand.end());
            }
        }
    }

    // Each row gives the answers of seats 1 to 3 to the dealer's 5b, whether they answer starting
    // from seat 3, and the expected claimer and meld. The same result in both orders shows that
    // priority does not depend on who answers first.
    void claimPriority_data()
    {
        QTest::addColumn<ActionKind>("seat1");
        QTest::addColumn<ActionKind>("seat2");
        QTest::addColumn<ActionKind>("seat3");
        QTest::addColumn<bool>("lastSeatFirst");
        QTest::addColumn<int>("claimer"); // -1 nobody: seat 1 draws
        QTest::addColumn<int>("meldType");
        const auto P = ActionKind::Pass;
        QTest::addRow("mahjong beats pong and chow")
            << ActionKind::Chow << ActionKind::Pong << ActionKind::Mahjong << false << 3 << int(MAHJONG);
        QTest::addRow("mahjong answered first")
            << ActionKind::Chow << ActionKind::Pong << ActionKind::Mahjong << true << 3 << int(MAHJONG);
        QTest::addRow("pong beats chow") << ActionKind::Chow << ActionKind::Pong << P << false << 2 << int(PONG);
        QTest::addRow("pong beats chow, answered first")
            << ActionKind::Chow << ActionKind::Pong << P << true << 2 << int(PONG);
        QTest::addRow("chow alone") << ActionKind::Chow << P << P << false << 1 << int(CHOW);
        QTest::addRow("everybody passes") << P << P << P << false << -1 << 0;
    }

    void claimPriority()
    {
        QFETCH(ActionKind, seat1);
        QFETCH(ActionKind, seat2);
        QFETCH(ActionKind, seat3);
        QFETCH(bool, lastSeatFirst);
        QFETCH(int, claimer);
        QFETCH(int, meldType);
        auto engine = preparedTable();
        QCOMPARE(engine->truth().actorSeat, 0);
        // The 5b in the dealer's hand, and the tile every claim below targets.
        const tile five = tiles("5b").front();
        QVERIFY(engine->act(0, { ActionKind::Discard, five }, 0).accepted);
        QCOMPARE(engine->phase(), Phase::ClaimWindow);
        // Chow only for the left neighbour, pong with a pair, mahjong with a ready hand.
        QCOMPARE(offerText(offersOf(*engine, 1)), offerText({ { CHOW, tiles("3b").front() } }));
        QCOMPARE(offerText(offersOf(*engine, 2)), offerText({ { PONG, five } }));
        QCOMPARE(offerText(offersOf(*engine, 3)), offerText({ { MAHJONG, five } }));
        // What was not offered is refused.
        QVERIFY(!engine->act(1, { ActionKind::Pong, five }, 0).accepted);
        QVERIFY(!engine->act(3, { ActionKind::Chow, tiles("3b").front() }, 0).accepted);

        const std::vector<std::pair<int, ActionKind>> answers { { 1, seat1 }, { 2, seat2 }, { 3, seat3 } };
        EngineEvents events;
        // Chow answers name the 3b as in the offer; every other answer names the 5b.
        auto answer = [&](int seat, ActionKind kind) {
            const tile t = kind == ActionKind::Chow ? tiles("3b").front() : five;
            ActionResult r = engine->act(seat, { kind, t }, 0);
            QVERIFY2(r.accepted, r.refusal.c_str());
            events.insert(events.end(), r.events.begin(), r.events.end());
        };
        if (lastSeatFirst) {
            for (auto it = answers.rbegin(); it != answers.rend(); ++it)
                answer(it->first, it->second);
        } else {
            for (const auto& [seat, kind] : answers)
                answer(seat, kind);
        }
        QCOMPARE(engine->checkInvariants(), std::string());
        const EngineTruth t = engine->truth();
        // When everybody passes, seat 1 draws to 14 tiles and the 5b stays in the dealer's pond.
        if (claimer < 0) {
            QCOMPARE(t.actorSeat, 1);
            QCOMPARE(int(t.seats[1].hand.size()), 14);
            QCOMPARE(enginetest::text(t.seats[0].discards), enginetest::text({ five }));
            return;
        }
        // A win on the discard ends the hand. Only player 104, the winner in seat 3, has score
        // type 2, and the settlements sum to zero.
        if (meldType == MAHJONG) {
            QCOMPARE(t.phase, Phase::Scoring);
            const auto end = std::find_if(events.begin(), events.end(),
                [](const EngineEvent& e) { return e.packet.tag() == styx::hand_end::class_id; });
            QVERIFY(end != events.end());
            const auto& results = end->packet.get<styx::hand_end>().results;
            // The discarder waits on nothing: a losing hand like the others.
            for (const styx::hand_result& r : results)
                QCOMPARE(int(r.scoreType), r.playerId == 104 ? 2 : 0);
            QCOMPARE(std::accumulate(results.begin(), results.end(), 0,
                         [](int sum, const styx::hand_result& r) { return sum + r.settlement; }),
                0);
            return;
        }
        // The claimer owns the meld with its claim slot and offset and must discard.
        QCOMPARE(t.actorSeat, claimer);
        // The claimed tile leaves the dealer's pond.
        QVERIFY(t.seats[0].discards.empty());
        const meld_tuple& m = t.seats[std::size_t(claimer)].melds.at(0);
        QCOMPARE(int(m.type), meldType);
        // With the dealer at seat 0 the slot is 0 for seat 1's chow and 1 for seat 2's pong.
        QCOMPARE(m.claimSlot, claimer - 1); // the dealer sits east
        // The chow holds 3-4-5 with the claimed 5b third, at offset 2. A pong has its claimed tile
        // at offset 0.
        QCOMPARE(int(m.claimedOffset), meldType == CHOW ? 2 : 0);
        // 13 tiles minus the two that join the claimed tile leaves 11, and one more must be
        // discarded.
        QCOMPARE(int(t.seats[std::size_t(claimer)].hand.size()), 11);
        // The announcement comes before the claim itself.
        const int announce
            = meldType == CHOW ? styx::someone_declared_chow::class_id : styx::someone_declared_pong::class_id;
        const int claim = meldType == CHOW ? styx::chow::class_id : styx::pong::class_id;
        QCOMPARE(events.at(events.size() - 3).packet.tag(), announce);
        QCOMPARE(events.at(events.size() - 2).packet.tag(), claim);
        QCOMPARE(events.back().packet.tag(), int(styx::player_should_act::class_id));
    }

    void resultsOfAWinOnADiscard_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        QTest::addColumn<QString>("dealer"); // 13 tiles and the draw; the 5b is thrown
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("results"); // seats 0 to 3
        const QString notReady = QStringLiteral("34b 19b ESWN GRH 8b 3d");
        const QString readyOn2b = QStringLiteral("123c 456c 789c 22d 13b");
        const QString dealerNotReady = QStringLiteral("5b 19d ESWN GRH 28d 6d|E");
        // After throwing the 5b the dealer keeps 2b and the drawn 3b, so the hand waits on a tile.
        const QString dealerReady = QStringLiteral("5b 123d 456d 789d 11c 2b|3b");
        QTest::addRow("riichi, nobody else ready")
            << Ruleset::JapaneseRiichi << dealerNotReady << notReady << "0 0 0 2";
        QTest::addRow("riichi, a bystander ready")
            << Ruleset::JapaneseRiichi << dealerNotReady << readyOn2b << "0 1 0 2";
        QTest::addRow("riichi, the discarder ready") << Ruleset::JapaneseRiichi << dealerReady << notReady << "1 0 0 2";
        QTest::addRow("classic scores no ready hand") << Ruleset::Classic << dealerReady << readyOn2b << "0 0 0 2";
    }

    // Seat 3 wins on the dealer's 5b. Besides the winner only a hand that waits on a tile is
    // a ready hand, and only where the rules score one; the dealer fed the win.
    void resultsOfAWinOnADiscard()
    {
        QFETCH(Ruleset, ruleset);
        QFETCH(QString, dealer);
        QFETCH(QString, second);
        QFETCH(QString, results);
        // Seed 1 and four non-bot seats. Only seats 0 and 1 change between rows, while seats 2 and
        // 3 keep the pong pair and the 67b wait.
        EngineConfig c = tableConfig(ruleset, 1, 0, 4);
        const QStringList dealt = dealer.split(QLatin1Char('|'));
        c.presetWall = preparedWall(
            c.ruleset, { dealt[0], second, QStringLiteral("55b 19b ESWN GRH 4d 9c"), claimHands[3] }, dealt[1]);
        TableEngine engine(c);
        for (int s = 0; s < 4; ++s)
            QVERIFY(engine.act(s, { ActionKind::Ready, tile() }, 0).accepted);
        const tile five = tiles("5b").front();
        QVERIFY(engine.act(0, { ActionKind::Discard, five }, 0).accepted);
        EngineEvents events;
        // Only seats that were offered something have to answer. Seat 3 always declares the win,
        // and the others pass.
        for (int s = 1; s < 4; ++s) {
            if (s != 3 && offersOf(engine, s).empty())
                continue;
            const ActionResult r = engine.act(s, { s == 3 ? ActionKind::Mahjong : ActionKind::Pass, tile() }, 0);
            QVERIFY2(r.accepted, r.refusal.c_str());
            events.insert(events.end(), r.events.begin(), r.events.end());
        }
        const auto end = std::find_if(events.begin(), events.end(),
            [](const EngineEvent& e) { return e.packet.tag() == styx::hand_end::class_id; });
        QVERIFY(end != events.end());
        const auto& ended = end->packet.get<styx::hand_end>().results;
        QStringList got;
        for (const styx::hand_result& r : ended)
            got << QString::number(r.scoreType);
        QCOMPARE(got.join(QLatin1Char(' ')), results);
        // A ready hand shows its tiles; a losing one shows none.
        const EngineTruth truth = engine.truth();
        for (const styx::hand_result& r : ended) {
            // Score type 2 marks the winner, whose shown tiles are not checked here.
            if (r.scoreType == 2)
                continue;
            const SeatTruth& st = truth.seats.at(std::size_t(engine.seatOfPlayer(r.playerId)));
            QCOMPARE(int(r.highlightedGroups.size()), r.scoreType == 1 ? 1 : 0);
            if (r.scoreType == 1)
                QCOMPARE(enginetest::text(r.highlightedGroups.front().tiles), enginetest::text(st.hand));
        }
        std::vector<int> feeds;
        for (const SeatTruth& st : truth.seats)
            feeds.push_back(st.feeds);
        // Only the dealer, who threw the winning 5b, is counted as its feeder.
        QCOMPARE(feeds, (std::vector<int> { 1, 0, 0, 0 }));
    }

    void furitenAfterPassingAWin()
    {
        auto engine = preparedTable();
        QVERIFY(engine->act(0, { ActionKind::Discard, tiles("5b").front() }, 0).accepted);
        QVERIFY(engine->act(1, { ActionKind::Pass, tile() }, 0).accepted);
        QVERIFY(engine->act(2, { ActionKind::Pass, tile() }, 0).accepted);
        // Seat 3 lets its winning 5b go, which puts it in furiten.
        const ActionResult passed = engine->act(3, { ActionKind::Pass, tile() }, 0);
        QVERIFY(passed.accepted);
        // Only the furiten player learns it.
        const auto flag = std::find_if(passed.events.begin(), passed.events.end(),
            [](const EngineEvent& e) { return e.packet.tag() == styx::furiten::class_id; });
        QVERIFY(flag != passed.events.end());
        QCOMPARE(flag->to, Audience::only(3));
        QVERIFY(flag->packet.get<styx::furiten>().flag);
        QVERIFY(engine->truth().seats[3].furiten);
        QVERIFY(engine->privateData(3).furiten);

        // Seat 1 drew and lets the other winning tile go: furiten gets seat 3 no offer.
        QCOMPARE(engine->truth().actorSeat, 1);
        // The 8b is seat 3's other winning tile. Because of furiten it is offered nothing.
        QVERIFY(engine->act(1, { ActionKind::Discard, tiles("8b").front() }, 0).accepted);
        QCOMPARE(engine->truth().actorSeat, 2);
        QVERIFY(offersOf(*engine, 3).empty());

        // Seat 3's own turn ends the furiten: it throws its draw and still waits on 5b and 8b,
        // neither of which it discarded.
        const ActionResult byTwo = engine->act(2, { ActionKind::Discard, tiles("N").front() }, 0);
        QVERIFY(byTwo.accepted);
        for (int s = 0; s < 4; ++s)
            if (!offersOf(*engine, s).empty())
                QVERIFY(engine->act(s, { ActionKind::Pass, tile() }, 0).accepted);
        QCOMPARE(engine->truth().actorSeat, 3);
        tile drawn;
        // The draw sent with seat 2's result is seat 3's tile. Throwing it back leaves seat 3's
        // wait unchanged.
        for (const EngineEvent& e : byTwo.events)
            if (const auto* d = packetOf<styx::tile_from_wall>(e))
                drawn = d->t;
        const ActionResult thrown = engine->act(3, { ActionKind::Discard, drawn }, 0);
        QVERIFY2(thrown.accepted, thrown.refusal.c_str());
        QCOMPARE(enginetest::text(waitingTiles(engine->truth().seats[3].hand, true)), enginetest::text(tiles("5b 8b")));
        QVERIFY(!engine->truth().seats[3].furiten);
        // Furiten is lifted by a furiten packet with false, sent to seat 3 alone.
        QVERIFY(std::any_of(thrown.events.begin(), thrown.events.end(), [](const EngineEvent& e) {
            return e.to == Audience::only(3) && e.packet.tag() == styx::furiten::class_id
                && !e.packet.get<styx::furiten>().flag;
        }));
        QCOMPARE(engine->checkInvariants(), std::string());
    }

    void furitenOnOwnDiscard()
    {
        // Seat 3 is ready on 4b and 7b, draws the 7b, declines the win and throws it: a
        // wait among its own discards bars it from winning on the 4b seat 0 throws next.
        EngineConfig c = tableConfig(Ruleset::JapaneseRiichi, 1, 0, 4);
        // The draws go E to seat 0, S to seat 1, W to seat 2, 7b to seat 3 and 4b back to seat 0.
        // Each of the first three seats throws what it drew, and seat 3's 56b waits on 4b and 7b.
        c.presetWall = preparedWall(c.ruleset,
            { "5b 19d ESWN GRH 28d 6d", "34b 19b ESWN GRH 8b 3d", "55b 19b ESWN GRH 4d 9c", "123c 456c 789c 11d 56b" },
            "E S W 7b 4b");
        TableEngine engine(c);
        for (int s = 0; s < 4; ++s)
            QVERIFY(engine.act(s, { ActionKind::Ready, tile() }, 0).accepted);
        auto passOthers = [&engine]() {
            for (int s = 0; s < 4; ++s)
                if (!offersOf(engine, s).empty())
                    QVERIFY(engine.act(s, { ActionKind::Pass, tile() }, 0).accepted);
        };
        const char* throws[] = { "E", "S", "W" };
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(engine.truth().actorSeat, s);
            QVERIFY(engine.act(s, { ActionKind::Discard, tiles(throws[s]).front() }, 0).accepted);
            passOthers();
        }
        QCOMPARE(engine.truth().actorSeat, 3);
        QVERIFY(!engine.truth().seats[3].furiten);
        // Discarding one of its own winning tiles makes seat 3 furiten at once.
        const ActionResult thrown = engine.act(3, { ActionKind::Discard, tiles("7b").front() }, 0);
        QVERIFY(thrown.accepted);
        QVERIFY(engine.truth().seats[3].furiten);
        passOthers();
        QCOMPARE(engine.truth().actorSeat, 0);
        // Seat 0 throws the 4b it just drew, and seat 3 gets no offer for it.
        QVERIFY(engine.act(0, { ActionKind::Discard, tiles("4b").front() }, 0).accepted);
        QVERIFY(offersOf(engine, 3).empty());
        QCOMPARE(engine.checkInvariants(), std::string());
    }

    void extendedPongMayBeRobbed_data()
    {
        QTest::addColumn<bool>("rob");
        QTest::addRow("robbed") << true;
        QTest::addRow("not robbed") << false;
    }

    // Seat 1 pongs seat 0's 5b and later draws the fourth; seat 3 waits on 5b and 8b.
    void extendedPongMayBeRobbed()
    {
        QFETCH(bool, rob);
        EngineConfig c = tableConfig(Ruleset::JapaneseRiichi, 1, 0, 4);
        // The draws are E for seat 0, then after the pong N for seat 2, W for seat 3, S for seat 0
        // and the fourth 5b for seat 1. These match the discards 9c, N, W and S below.
        c.presetWall = preparedWall(c.ruleset,
            { "5b 19d ESWN GRH 28d 6d", "55b 19b ESWN GRH 3d 9c", "34b 19b ESWN GRH 4d 8c", "123c 456c 789c 11d 67b" },
            "E N W S 5b");
        TableEngine engine(c);
        for (int s = 0; s < 4; ++s)
            QVERIFY(engine.act(s, { ActionKind::Ready, tile() }, 0).accepted);
        const tile five = tiles("5b").front();
        auto passOthers = [&engine]() {
            for (int s = 0; s < 4; ++s)
                if (!offersOf(engine, s).empty())
                    QVERIFY(engine.act(s, { ActionKind::Pass, tile() }, 0).accepted);
        };
        QVERIFY(engine.act(0, { ActionKind::Discard, five }, 0).accepted);
        // Seat 3 was also offered a win on this 5b. passOthers makes it pass, which sets furiten
        // until seat 3's own discard clears it.
        QVERIFY(engine.act(1, { ActionKind::Pong, five }, 0).accepted);
        passOthers();
        QCOMPARE(engine.truth().actorSeat, 1);
        const char* throws[] = { "9c", "N", "W", "S" };
        for (int i = 0; i < 4; ++i) {
            const int seat = (1 + i) % 4;
            QCOMPARE(engine.truth().actorSeat, seat);
            QVERIFY(engine.act(seat, { ActionKind::Discard, tiles(throws[i]).front() }, 0).accepted);
            passOthers();
        }
        QCOMPARE(engine.truth().actorSeat, 1);
        QVERIFY(!engine.truth().seats[3].furiten);
        const EngineTruth before = engine.truth();
        const ActionResult extended = engine.act(1, { ActionKind::PongToKong, five }, 0);
        QVERIFY2(extended.accepted, extended.refusal.c_str());
        // The kong is announced and waits for the robber; the pong is still a pong.
        QCOMPARE(engine.phase(), Phase::RobWindow);
        // Two events: the kong announcement, then a rob offer sent to seat 3 alone.
        QCOMPARE(extended.events.size(), std::size_t(2));
        QCOMPARE(extended.events[0].packet.get<styx::someone_declared_kong>().playerId, 102);
        QCOMPARE(extended.events[1].to, Audience::only(3));
        QCOMPARE(int(extended.events[1].packet.get<styx::rob_the_kong_suggestion>().offers.size()), 1);
        QCOMPARE(engine.snapshot(-1, 0).gameState, std::uint8_t(5));
        QCOMPARE(int(engine.truth().seats[1].melds.at(0).type), int(PONG));

        const ActionResult answer = engine.act(3, { rob ? ActionKind::Mahjong : ActionKind::Pass, tile() }, 0);
        QVERIFY(answer.accepted);
        QCOMPARE(engine.checkInvariants(), std::string());
        const EngineTruth after = engine.truth();
        // Robbing ends the hand. The results are in seat order here, and seat 1 pays exactly what
        // seat 3 gains.
        if (rob) {
            QCOMPARE(after.phase, Phase::Scoring);
            QCOMPARE(answer.events.front().packet.get<styx::mahjong_declared>().playerId, 104);
            const auto& end = answer.events.at(1).packet.get<styx::hand_end>();
            QCOMPARE(int(end.endType), 2);
            QVERIFY(end.results.at(1).settlement < 0);
            QCOMPARE(end.results.at(1).settlement + end.results.at(3).settlement, 0);
            return;
        }
        // Not robbed: the kong stands, a dora indicator turns and the dead wall replaces the tile.
        const meld_tuple& kong = after.seats[1].melds.at(0);
        QCOMPARE(int(kong.type), int(KONG));
        QCOMPARE(kong.claimSlot, 0);
        QCOMPARE(int(after.doraIndicators.size()), 2);
        // One replacement came out of the dead wall, yet it still holds 14 tiles and the live wall
        // is one shorter, so the dead wall was topped up from the live wall.
        QCOMPARE(after.deadWallTilesDealt, 1);
        QCOMPARE(after.deadWallTiles, 14);
        QCOMPARE(after.liveTiles, before.liveTiles - 1);
        QCOMPARE(after.actorSeat, 1);
        // Passing the robbable 5b puts seat 3 back into furiten.
        QVERIFY(after.seats[3].furiten);
        QStringList tags;
        for (const EngineEvent& e : answer.events)
            tags << QString::number(e.packet.tag());
        // Pins the exact order of packet tags. Index 2 carries the new dora indicator and index 3
        // the replacement draw, sent to seat 1 alone.
        QCOMPARE(tags.join(QLatin1Char(' ')), QStringLiteral("49 60 56 32 37 34"));
        QCOMPARE(answer.events[2].packet.get<styx::kan_dora>().t, after.doraIndicators[1]);
        QVERIFY(answer.events[3].packet.get<styx::tile_from_wall>().fromDeadWall);
        QCOMPARE(answer.events[3].to, Audience::only(1));
    }

    void snapshotFollowsTheTable()
    {
        auto engine = preparedTable();
        styx::game_data g = engine->snapshot(-1, 0);
        QCOMPARE(int(g.players.size()), 4);
        QCOMPARE(int(g.players[0].tileCount), 14);
        QCOMPARE(g.currentTurn, std::vector<std::int32_t> { 101 });
        // 14 tiles in the dead wall plus 53 dealt, that is 13 per seat and the dealer's draw,
        // leaves 136 - 14 - 53 = 69.
        QCOMPARE(int(g.liveTiles), 136 - 14 - 53);
        QCOMPARE(int(g.deadWallTiles), 14);
        QCOMPARE(int(g.doraTiles.size()), 1);
        QCOMPARE(g.snapshotValue, -1);
        QVERIFY(engine->act(0, { ActionKind::Discard, tiles("5b").front() }, 0).accepted);
        g = engine->snapshot(-1, 0);
        QCOMPARE(int(g.gameState), 4);
        QCOMPARE(g.snapshotValue, 101); // the last discarder, his discard still in the pond
        // While the discard can be claimed, all three other players are listed as able to act.
        QCOMPARE(g.currentTurn, (std::vector<std::int32_t> { 102, 103, 104 }));
        QCOMPARE(int(g.players[0].discards.size()), 1);
        QVERIFY(engine->act(1, { ActionKind::Pass, tile() }, 0).accepted);
        QVERIFY(engine->act(2, { ActionKind::Pong, tiles("5b").front() }, 0).accepted);
        QVERIFY(engine->act(3, { ActionKind::Pass, tile() }, 0).accepted);
        g = engine->snapshot(-1, 0);
        QCOMPARE(int(g.gameState), 3); // claimed: the claimer alone must act
        QCOMPARE(g.currentTurn, std::vector<std::int32_t> { 103 });
        QCOMPARE(g.snapshotValue, -1);
        QVERIFY(g.players[0].discards.empty());
        QCOMPARE(int(g.players[2].tileCount), 11);
        QCOMPARE(int(g.players[2].melds.size()), 1);
        QCOMPARE(int(g.players[2].melds[0].type), 1); // pong on the wire
        // Seat 2's claim from the dealer carries slot 1, as in claimPriority.
        QCOMPARE(g.players[2].melds[0].claimSlot, 1);
        // Private data carries the own tiles; the snapshot only counts them.
        QCOMPARE(enginetest::text(engine->privateData(2).tiles), enginetest::text(engine->truth().seats[2].hand));
    }

    void timeOutsMakeASeatInactive()
    {
        // Seat 0 is the only non-bot. The bots act after 10 ms, and turns and claims time out
        // after 100 ms.
        EngineConfig c = tableConfig(Ruleset::JapaneseRiichi, 5, 10, 1);
        c.turnTimeMs = 100;
        c.claimTimeMs = 100;
        TableEngine engine(c);
        // The seat offer shows the usual time to answer but waits without a deadline; the
        // bots are ready.
        const EngineEvents offer = engine.pendingPrompts(0, 0);
        QCOMPARE(offer.size(), std::size_t(1));
        QCOMPARE(offer[0].to, Audience::only(0));
        const auto& ask = offer[0].packet.get<styx::are_you_ready>();
        QCOMPARE(ask.end - ask.start, c.readyTimeMs);
        // Even 100 s later only the three bots are ready, and the table keeps waiting for seat 0.
        QCOMPARE(countTag(engine.advance(100000), styx::ready::class_id), 3);
        QCOMPARE(engine.truth().phase, Phase::WaitingForPlayers);
        QVERIFY(engine.act(0, { ActionKind::Ready, tile() }, 100000).accepted);
        QCOMPARE(engine.truth().actorSeat, 0);

        int timeouts = 0;
        bool inactive = false;
        qint64 now = 100000;
        // Steps of 10 ms, at most 2000 of them (20 s), until seat 0 is told it is inactive. Every
        // packet along the way must reach the right audience.
        for (int step = 0; step < 2000 && !inactive; ++step) {
            now += 10;
            for (const EngineEvent& e : engine.advance(now)) {
                QCOMPARE(audienceFault(engine, e), QString());
                if (e.packet.tag() == styx::timeout_occurred::class_id) {
                    QCOMPARE(e.to, Audience::only(0));
                    ++timeouts;
                }
                if (const auto* a = packetOf<styx::active>(e)) {
                    QCOMPARE(e.to, Audience::only(0));
                    QVERIFY(!a->flag);
                    inactive = true;
                }
            }
            QCOMPARE(engine.checkInvariants(), std::string());
        }
        QVERIFY(inactive);
        // Two time-outs come before the seat goes inactive.
        QCOMPARE(timeouts, 2);
        QVERIFY(!engine.truth().seats[0].active);
        // An inactive seat plays on without further time-outs.
        for (int step = 0; step < 300 && !engine.isGameOver(); ++step) {
            now += 10;
            QCOMPARE(countTag(engine.advance(now), styx::timeout_occurred::class_id), 0);
        }
        QVERIFY(!engine.truth().seats[0].active);
        // Reactivation answers with one active packet set to true and clears the count of
        // time-outs in a row. A second request fails because the seat is already active.
        const ActionResult back = engine.act(0, { ActionKind::Reactivate, tile() }, now);
        QVERIFY(back.accepted);
        QCOMPARE(back.events.size(), std::size_t(1));
        QVERIFY(back.events.front().packet.get<styx::active>().flag);
        QVERIFY(engine.truth().seats[0].active);
        QCOMPARE(engine.truth().seats[0].timeoutsInRow, 0);
        QVERIFY(!engine.act(0, { ActionKind::Reactivate, tile() }, now).accepted);
    }

    void botGame_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        QTest::addColumn<quint64>("seed");
        const std::pair<const char*, Ruleset> rulesets[]
            = { { "classic", Ruleset::Classic }, { "international", Ruleset::International },
                  { "ema", Ruleset::EmaRiichi }, { "japanese", Ruleset::JapaneseRiichi },
                  { "kansai", Ruleset::KansaiRiichi }, { "hong kong", Ruleset::HongKong } };
        // Six rulesets times three seeds gives 18 rows.
        for (const auto& [name, ruleset] : rulesets)
            for (quint64 seed : { 1u, 42u, 2024u })
                QTest::addRow("%s, seed %llu", name, seed) << ruleset << seed;
    }

    // One wind round of bots, one decision per step: after every step the tiles add up to
    // the wall and the counters match the walls; at every hand end the settlements add up,
    // the new scores are the old ones plus the settlement, a ready hand is a hand that waits
    // (riichi rules only), and the player who gave the winning tile is counted as its feeder.
    void botGame()
    {
        QFETCH(Ruleset, ruleset);
        QFETCH(quint64, seed);
        // With a bot delay of 1 and the clock advanced by 1 per step, each step brings at most the
        // next due decision.
        TableEngine engine(tableConfig(ruleset, seed, 1));
        const bool riichi = rulesetInfo(ruleset).isRiichi();
        std::map<std::int32_t, std::int32_t> handStartScore;
        std::map<std::int32_t, std::int32_t> feeds;
        int sticksAtStart = 0;
        int hands = 0;
        int deadDraws = 0;
        int readyHands = 0;
        std::int32_t lastDiscarder = -1;
        std::int32_t lastGiver = -1; // of the last discard or extended kong
        qint64 now = 0;
        EngineTruth before = engine.truth();
        // Capped at 200000 steps, so a game that never ends fails the isGameOver check instead of
        // hanging.
        for (int step = 0; step < 200000 && !engine.isGameOver(); ++step) {
            const EngineEvents events = engine.advance(++now);
            const EngineTruth after = engine.truth();
            const std::string broken = engine.checkInvariants();
            QVERIFY2(broken.empty(), broken.c_str());
            for (const EngineEvent& e : events) {
                QCOMPARE(audienceFault(engine, e), QString());
                // Nobody claims his own discard.
                if (const auto* d = packetOf<styx::tile_discarded>(e))
                    lastDiscarder = lastGiver = d->playerId;
                if (const auto* r = packetOf<styx::riichi>(e))
                    lastDiscarder = lastGiver = r->playerId;
                // An extended kong gives its tile to a robber. It sets only the giver, because no
                // pong or chow can be made on it.
                if (const auto* k = packetOf<styx::someone_declared_kong>(e))
                    lastGiver = k->playerId;
                if (const auto* p = packetOf<styx::pong>(e))
                    QVERIFY(p->playerId != lastDiscarder);
                if (const auto* c = packetOf<styx::chow>(e))
                    QVERIFY(c->playerId != lastDiscarder);
                // Scores and table sticks at the hand's start are the base for the settlement
                // checks at its end.
                if (const auto* sh = packetOf<styx::start_hand>(e)) {
                    for (const auto& rs : sh->roundScores)
                        handStartScore[rs.playerId] = rs.score;
                    sticksAtStart = sh->riichiSticks;
                }
                if (const auto* he = packetOf<styx::hand_end>(e)) {
                    ++hands;
                    int sum = 0;
                    for (const styx::hand_result& r : he->results) {
                        QCOMPARE(r.currentScore, handStartScore.at(r.playerId) + r.settlement);
                        const int seat = engine.seatOfPlayer(r.playerId);
                        QCOMPARE(r.currentScore, after.seats.at(std::size_t(seat)).score);
                        sum += r.settlement;
                        const tile_vector& hand = after.seats.at(std::size_t(seat)).hand;
                        // A hand waits only when it is one tile short of a complete shape (13, 10,
                        // 7, 4 or 1 tiles) and has at least one winning tile.
                        const bool waits = hand.size() % 3 == 1 && !waitingTiles(hand, riichi).empty();
                        QCOMPARE(r.scoreType == 1, riichi && r.scoreType != 2 && waits);
                        readyHands += r.scoreType == 1 ? 1 : 0;
                    }
                    // Ends of type 1 and 2 credit the player who gave the last tile.
                    if (he->endType == 1 || he->endType == 2)
                        ++feeds[lastGiver];
                    // Payments sum to 0; riichi sticks only move between the table and players.
                    QCOMPARE(sum, 1000 * (sticksAtStart - after.tableRiichiSticks));
                }
            }
            // Classic and Hong Kong refill the dead wall with a stack once two are gone.
            if (after.handId == before.handId && after.deadWallTilesDealt == before.deadWallTilesDealt + 1) {
                ++deadDraws;
                if (ruleset == Ruleset::Classic || ruleset == Ruleset::HongKong) {
                    if (before.liveTiles > 1 && after.deadWallTilesDealt % 2 == 0) {
                        QCOMPARE(after.deadWallTiles, 14);
                        QCOMPARE(after.liveTiles, before.liveTiles - 2);
                    } else if (before.liveTiles > 1) {
                        // On the odd draw the dead wall stays one short and the live wall is
                        // untouched. On the even one, two live tiles refill it to 14.
                        QCOMPARE(after.deadWallTiles, 13);
                        QCOMPARE(after.liveTiles, before.liveTiles);
                    }
                } else if (ruleset == Ruleset::International) {
                    // This ruleset keeps no dead wall, so its replacements come off the live wall.
                    QCOMPARE(after.deadWallTiles, 0);
                    QCOMPARE(after.liveTiles, before.liveTiles - 1);
                } else if (before.liveTiles > 0) {
                    // In the riichi rulesets each replacement is topped up at once, so the dead
                    // wall stays at 14 and the live wall shrinks by one.
                    QCOMPARE(after.deadWallTiles, 14);
                    QCOMPARE(after.liveTiles, before.liveTiles - 1);
                }
            }
            before = after;
        }
        QVERIFY(engine.isGameOver());
        // At least one hand per seat.
        QVERIFY2(hands >= seatCountOf(ruleset), qPrintable(QString::number(hands)));
        for (const SeatTruth& st : engine.truth().seats)
            QCOMPARE(st.feeds, feeds[st.playerId]);
        if (!riichi)
            QCOMPARE(readyHands, 0);
        if (!rulesetInfo(ruleset).isRiichi())
            QVERIFY(deadDraws > 0); // bonus tiles are replaced from the dead wall
    }

    void clientReadsEveryPacket_data()
    {
        QTest::addColumn<Ruleset>("ruleset");
        for (int r = 0; r < 6; ++r)
            QTest::addRow("%s", qPrintable(TableInfo::rulesetName(r))) << *rulesetFromInt(r);
    }

    // Every packet of a whole bot game, framed as the server sends it, is read by the
    // client's connection without a failure or a warning.
    void clientReadsEveryPacket()
    {
        QFETCH(Ruleset, ruleset);
        // Any warning printed while the packets are read fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // No socket is used; each packet goes straight to onMessage.
        ConnectionManager cm(false);
        for (int s = 0; s < seatCountOf(ruleset); ++s)
            cm.setPlayerName(101 + s, QStringLiteral("seat%1").arg(s));
        QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
        QSignalSpy ends(&cm, &ConnectionManager::handEnd);
        QSignalSpy draws(&cm, &ConnectionManager::tilesFromWall);
        // With a bot delay of 0, a single advance(0) plays the whole game.
        TableEngine engine(tableConfig(ruleset, 11, 0));
        const EngineEvents events = engine.advance(0);
        QVERIFY(engine.isGameOver());
        for (const EngineEvent& e : events) {
            // Each packet is wrapped for table 7, the id tableConfig assigns, and its payload is
            // handed to onMessage as one incoming message.
            cm.onMessage(std::make_shared<message_t>(mjtest::payloadOf(fakeserver::gamePacket(7, e.packet))));
            QVERIFY2(failures.isEmpty(), qPrintable(QString::number(e.packet.tag())));
        }
        QCOMPARE(ends.count(), countTag(events, styx::hand_end::class_id));
        // A multi-tile deal and a single draw each produce one tilesFromWall.
        QCOMPARE(draws.count(),
            countTag(events, styx::tiles_from_wall::class_id) + countTag(events, styx::tile_from_wall::class_id));
        QVERIFY(ends.last().at(1).value<EndHand>().gameOver);
    }

    void gameLength_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<int>("windRounds");
        QTest::addColumn<int>("rounds"); // wind rounds started
        // Game type 0 plays a single hand. Game type 2 plays the given number of wind rounds.
        QTest::addRow("single hand") << 0 << 1 << 1;
        QTest::addRow("east round") << 2 << 1 << 1;
        QTest::addRow("east and south") << 2 << 2 << 2;
    }

    // The game ends after one hand or after its wind rounds; only the last hand says so.
    void gameLength()
    {
        QFETCH(int, gameType);
        QFETCH(int, windRounds);
        QFETCH(int, rounds);
        EngineConfig c = tableConfig(Ruleset::Classic, 8, 0);
        c.gameType = gameType;
        c.windRounds = windRounds;
        TableEngine engine(c);
        const EngineEvents events = engine.advance(0);
        QVERIFY(engine.isGameOver());
        std::vector<bool> over;
        int newRounds = 0;
        for (const EngineEvent& e : events) {
            if (const auto* he = packetOf<styx::hand_end>(e))
                over.push_back(he->gameOver);
            if (const auto* sh = packetOf<styx::start_hand>(e))
                newRounds += sh->newRound ? 1 : 0;
        }
        QVERIFY(!over.empty());
        QVERIFY(over.back());
        // Exactly one hand end says the game is over, and it is the last one.
        QCOMPARE(int(std::count(over.begin(), over.end(), true)), 1);
        if (gameType == 0) {
            QCOMPARE(int(over.size()), 1);
            return;
        }
        // Classic seats four players, so each wind round has at least four hands.
        QVERIFY(int(over.size()) >= 4 * windRounds);
        QCOMPARE(newRounds, rounds);
        QCOMPARE(engine.truth().prevalentWind, windRounds);
        // Nothing moves after the game.
        QVERIFY(!engine.nextDue());
        QVERIFY(engine.advance(1000000).empty());
        QVERIFY(!engine.act(0, { ActionKind::Ready, tile() }, 1000000).accepted);
    }

    void sameSeedSameGame()
    {
        // Bot delay 0 plays the whole game in one advance. The result is its events and the final
        // state.
        auto play = [](std::uint64_t seed) {
            TableEngine engine(tableConfig(Ruleset::Classic, seed, 0));
            EngineEvents all = engine.advance(0);
            return std::make_pair(all, engine.truth());
        };
        const auto [first, firstTruth] = play(99);
        const auto [second, secondTruth] = play(99);
        // Guards against a trivially equal pair of empty or near-empty games.
        QVERIFY(first.size() > 100);
        QCOMPARE(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            QCOMPARE(first[i].to, second[i].to);
            // Every event must match in audience and packet, in order. A difference reports its
            // index.
            QVERIFY2(first[i].packet == second[i].packet, qPrintable(QString::number(i)));
        }
        QCOMPARE(firstTruth.seats[0].score, secondTruth.seats[0].score);
        // Another seed deals another first hand.
        const auto [other, otherTruth] = play(100);
        // The tiles of the first private deal.
        const auto firstDeal = [](const EngineEvents& events) {
            return std::find_if(events.begin(), events.end(),
                [](const EngineEvent& e) { return e.packet.tag() == styx::tiles_from_wall::class_id; })
                ->packet.get<styx::tiles_from_wall>()
                .tiles;
        };
        QVERIFY(firstDeal(first) != firstDeal(other));
    }
};

MJ_TEST_MAIN(TestTableEngine)
#include "tst_table_engine.moc"
