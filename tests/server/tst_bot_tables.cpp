// The demo server's bot tables against the real ConnectionManager over plain TCP: watching a
// table of bots in the middle of a hand, sitting down at a free seat (seat offer, ready, bots
// filling the table, the deal, a discard), time-outs and reactivation, leaving, the lobby's
// seat counts, the players online and the buy-in a money table holds. Bots act at once;
// every tile is accounted for after every event.

#include "domain/RulesetInfo.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/TestPki.h"
#include "fakeserver/engine/TableEngine.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

using fakeserver::DemoServer;
using fakeserver::DemoServerOptions;

namespace {

// What the client can count of one table from the game signals: tiles in hands, melds,
// ponds and bonus sets, and the wall counters. Together they make up the whole wall while
// a hand is in play.
struct TileLedger {
    struct Player {
        int held = 0;
        int melded = 0;
        int pond = 0;
        int bonus = 0;
    };

    qint32 tableId = 0;
    qint32 ownId = 0;
    Ruleset ruleset = Ruleset::JapaneseRiichi;
    std::map<qint32, Player> players;
    qint32 live = 0;
    qint32 dead = 0;
    qint32 dealt = 0;
    qint32 lastDiscarder = -1;
    bool inHand = false;
    int snapshots = 0;
    int handsStarted = 0;
    int handsEnded = 0;
    int discards = 0;
    tile_vector ownTiles;
    std::optional<tile> lastDrawn;
    QStringList problems;

    int wallSize() const { return rulesetInfo(ruleset).liveWallSize() + rulesetInfo(ruleset).deadWallSize(); }

    void check(const QString& after)
    {
        if (!inHand)
            return;
        int total = live + dead;
        for (const auto& [id, p] : players) {
            total += p.held + p.melded + p.pond + p.bonus;
            if (p.held < 0 || p.held > 14 || p.pond < 0)
                problems << QStringLiteral("after %1: player %2 holds %3, pond %4")
                                .arg(after)
                                .arg(id)
                                .arg(p.held)
                                .arg(p.pond);
        }
        if (total != wallSize())
            problems
                << QStringLiteral("after %1: %2 tiles counted, the wall has %3").arg(after).arg(total).arg(wallSize());
    }

    static int tilesOf(const meld_tuple& m) { return m.type == KONG ? 4 : (m.type == CHOW || m.type == PONG) ? 3 : 0; }

    // Follows one table of the connection, as the player `own` sees it.
    void follow(ConnectionManager& cm, QObject* context, qint32 table, qint32 own, Ruleset rules)
    {
        tableId = table;
        ownId = own;
        ruleset = rules;
        connect(cm, context);
    }

    void connect(ConnectionManager& cm, QObject* context)
    {
        const auto mine = [this](qint32 table) { return table == tableId; };
        QObject::connect(&cm, &ConnectionManager::gameData, context,
            [=, this](qint32 t, qint64, server_game_state::enum_t state, const std::vector<PlayerData>& list,
                const TableState&, const WallState& wall) {
                if (!mine(t))
                    return;
                ++snapshots;
                players.clear();
                for (const PlayerData& p : list) {
                    Player& q = players[p.id()];
                    q.held = p.tileCount();
                    q.pond = int(p.discards().size());
                    q.bonus = int(p.bonusTiles().size());
                    for (const meld_tuple& m : p.melds())
                        q.melded += tilesOf(m);
                }
                live = wall.liveTiles;
                dead = wall.deadWallTiles;
                dealt = wall.deadWallTilesDealt;
                inHand = state >= 1 && state <= 5;
                check(QStringLiteral("game data"));
            });
        QObject::connect(&cm, &ConnectionManager::startHand, context,
            [=, this](qint32 t, qint64, const Seating& seating, const round_score_vector&, bool, const TableState&,
                const WallState&) {
                if (!mine(t))
                    return;
                ++handsStarted;
                for (auto& [id, p] : players)
                    p = {};
                for (qint32 id : seating.playerIds) {
                    if (id != 0)
                        players[id];
                }
                ownTiles.clear();
                live = rulesetInfo(ruleset).liveWallSize();
                dead = rulesetInfo(ruleset).deadWallSize();
                dealt = 0;
                lastDiscarder = -1;
                inHand = true;
                check(QStringLiteral("start hand"));
            });
        QObject::connect(&cm, &ConnectionManager::hiddenTilesFromWall, context,
            [=, this](qint32 t, qint32 pid, qint32 count, bool fromDead) {
                if (!mine(t))
                    return;
                if (pid == ownId)
                    problems << QStringLiteral("hidden tiles for the own player");
                players[pid].held += count;
                wallTilesTaken(ruleset, count, fromDead, live, dead, dealt);
                check(QStringLiteral("hidden draw of %1").arg(pid));
            });
        QObject::connect(&cm, &ConnectionManager::tilesFromWall, context,
            [=, this](qint32 t, const tile_vector& tiles, bool fromDead) {
                if (!mine(t))
                    return;
                players[ownId].held += int(tiles.size());
                ownTiles.insert(ownTiles.end(), tiles.begin(), tiles.end());
                lastDrawn = tiles.back();
                wallTilesTaken(ruleset, int(tiles.size()), fromDead, live, dead, dealt);
                check(QStringLiteral("own draw"));
            });
        const auto discarded = [=, this](qint32 t, qint32 pid, tile x) {
            if (!mine(t))
                return;
            ++discards;
            players[pid].held -= 1;
            players[pid].pond += 1;
            lastDiscarder = pid;
            if (pid == ownId) {
                const auto it = std::find(ownTiles.begin(), ownTiles.end(), x);
                if (it == ownTiles.end())
                    problems << QStringLiteral("own discard of a tile not held");
                else
                    ownTiles.erase(it);
            }
            check(QStringLiteral("discard of %1").arg(pid));
        };
        QObject::connect(&cm, &ConnectionManager::tileDiscarded, context, discarded);
        QObject::connect(&cm, &ConnectionManager::riichiDeclared, context,
            [discarded](qint32 t, qint32 pid, tile x, qint32) { discarded(t, pid, x); });
        QObject::connect(&cm, &ConnectionManager::tileClaimed, context, [=, this](qint32 t, qint32 pid) {
            if (!mine(t))
                return;
            if (lastDiscarder < 0) {
                problems << QStringLiteral("a claim without a discard");
                return;
            }
            players[lastDiscarder].pond -= 1;
            players[pid].held += 1;
            lastDiscarder = -1;
            check(QStringLiteral("claim by %1").arg(pid));
        });
        QObject::connect(&cm, &ConnectionManager::meldDeclared, context, [=, this](qint32 t, qint32 pid, meld_tuple m) {
            if (!mine(t))
                return;
            const int n = m.type == PONG_TO_KONG ? 1 : tilesOf(m);
            players[pid].held -= n;
            players[pid].melded += n;
            if (pid == ownId) {
                // The own hand gives up the meld's tiles (a claimed tile joined it first).
                tile_vector used = m.type == CHOW ? chowTiles(m.t)
                    : m.type == PONG              ? pongTiles(m.t)
                    : m.type == KONG              ? kongTiles(m.t)
                                                  : tile_vector { m.t };
                for (tile x : used) {
                    const auto it = std::find(ownTiles.begin(), ownTiles.end(), x);
                    if (it != ownTiles.end())
                        ownTiles.erase(it);
                }
            }
            check(QStringLiteral("meld of %1").arg(pid));
        });
        QObject::connect(&cm, &ConnectionManager::tileClaimed, context, [=, this](qint32 t, qint32 pid) {
            // The claimed tile is in the own hand until the meld takes it.
            if (mine(t) && pid == ownId && lastDiscardTile)
                ownTiles.push_back(*lastDiscardTile);
        });
        QObject::connect(&cm, &ConnectionManager::tileDiscarded, context, [=, this](qint32 t, qint32, tile x) {
            lastDiscardTile = mine(t) ? std::optional<tile>(x) : lastDiscardTile;
        });
        QObject::connect(
            &cm, &ConnectionManager::declareBonus, context, [=, this](qint32 t, qint32 pid, const tile_vector& tiles) {
                if (!mine(t))
                    return;
                players[pid].held -= int(tiles.size());
                players[pid].bonus += int(tiles.size());
                if (pid == ownId) {
                    for (tile x : tiles) {
                        const auto it = std::find(ownTiles.begin(), ownTiles.end(), x);
                        if (it != ownTiles.end())
                            ownTiles.erase(it);
                    }
                }
                check(QStringLiteral("bonus of %1").arg(pid));
            });
        QObject::connect(
            &cm, &ConnectionManager::privatePlayerData, context, [=, this](qint32 t, const PrivatePlayerData& data) {
                if (mine(t) && inHand)
                    ownTiles = data.tiles;
            });
        QObject::connect(&cm, &ConnectionManager::handEnd, context, [=, this](qint32 t, const EndHand&) {
            if (!mine(t))
                return;
            check(QStringLiteral("hand end"));
            ++handsEnded;
            inHand = false;
        });
    }

    std::optional<tile> lastDiscardTile;
};

QString failureTexts(const QSignalSpy& spy)
{
    QStringList texts;
    for (const QVariantList& args : spy)
        texts << QString::fromStdString(args.at(0).value<std::string>());
    return texts.join(QStringLiteral("; "));
}

// A logged-in client of an in-process demo server.
struct Client {
    DemoServer server;
    ConnectionManager cm { false };
    QSignalSpy failures { &cm, &ConnectionManager::exceptionCaught };

    explicit Client(const DemoServerOptions& options)
        : server(options)
    {
    }

    bool logIn()
    {
        if (!server.start())
            return false;
        QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
        cm.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        if (!versions.wait(5000))
            return false;
        cm.login(QStringLiteral("Me"), QStringLiteral("secret"));
        return QTest::qWaitFor([&] { return cm.isLoggedIn(); }, 5000);
    }
};

// The ponds of a watched table's first snapshot, "<player id>:<tile codes>" per player.
QStringList pondsWhenWatched(ConnectionManager& cm, qint32 tableId)
{
    QSignalSpy data(&cm, &ConnectionManager::gameData);
    cm.watch_table(tableId);
    if (!data.wait(5000))
        return { QStringLiteral("no snapshot") };
    QStringList ponds;
    for (const PlayerData& p : data.first().at(3).value<std::vector<PlayerData>>()) {
        QStringList tiles;
        for (tile t : p.discards())
            tiles << QString::number(t.code);
        ponds << QStringLiteral("%1:%2").arg(p.id()).arg(tiles.join(u','));
    }
    return ponds;
}

DemoServerOptions fastOptions(std::uint32_t seed = 7)
{
    DemoServerOptions o;
    o.seed = seed;
    o.botDelayMs = 0;
    o.fillIntervalMs = 20;
    return o;
}

// The own seat played like a plain bot: bonus tiles aside, wins taken, claims passed, the
// drawn tile discarded; ready whenever asked, or never (the test says when).
struct PlainPlayer {
    bool wins = false; // a win was declared this hand
    bool ownTurn = false;
    QTimer timer;

    PlainPlayer(ConnectionManager& cm, const TileLedger& ledger, QObject* context, qint32 tableId, bool answersReady)
    {
        const qint32 own = cm.ownPlayerId();
        const auto hasOffer = [](const meld_offer_vector& offers, meld type) {
            return std::find_if(offers.begin(), offers.end(), [type](const meld_offer& o) { return o.type == type; })
                != offers.end();
        };
        if (answersReady)
            QObject::connect(
                &cm, &ConnectionManager::areYouReady, context, [=, &cm](qint32 t, TimeSpan) { cm.ready(t, own); });
        QObject::connect(&cm, &ConnectionManager::meldSuggestion, context,
            [=, &cm](qint32 t, TimeSpan, const meld_offer_vector& offers) {
                if (hasOffer(offers, MAHJONG))
                    cm.call_mahjong(t, own);
                else
                    cm.call_pass(t, own);
            });
        QObject::connect(&cm, &ConnectionManager::robTheKongSuggestion, context,
            [=, &cm](qint32 t, TimeSpan, const meld_offer_vector& offers) {
                if (hasOffer(offers, MAHJONG))
                    cm.call_mahjong(t, own);
                else
                    cm.call_pass(t, own);
            });
        QObject::connect(&cm, &ConnectionManager::concealedMeldSuggestion, context,
            [=, &cm, this](qint32 t, TimeSpan, const meld_offer_vector& offers) {
                if (hasOffer(offers, MAHJONG)) {
                    wins = true;
                    cm.call_mahjong(t, own);
                }
            });
        QObject::connect(&cm, &ConnectionManager::replacementMeldSuggestion, context,
            [=, &cm](qint32 t, TimeSpan, const meld_offer_vector& offers) {
                const auto bonus
                    = std::find_if(offers.begin(), offers.end(), [](const meld_offer& o) { return o.type == BONUS; });
                if (bonus != offers.end())
                    cm.call_bonus(t, own, bonus->t);
            });
        // The own turn is played once the events of the moment are in: a draw and its prompts.
        QObject::connect(&cm, &ConnectionManager::playerShouldAct, context,
            [=, this](qint32 t, TimeSpan, qint32 pid) { ownTurn = t == tableId && pid == own; });
        QObject::connect(
            &cm, &ConnectionManager::tileDiscarded, context, [this](qint32, qint32, tile) { ownTurn = false; });
        QObject::connect(
            &cm, &ConnectionManager::handEnd, context, [this](qint32, const EndHand&) { ownTurn = false; });
        QObject::connect(&cm, &ConnectionManager::startHand, context,
            [this](qint32, qint64, const Seating&, const round_score_vector&, bool, const TableState&,
                const WallState&) { wins = false; });
        QObject::connect(&timer, &QTimer::timeout, context, [=, &cm, &ledger, this] {
            if (!ownTurn || wins || std::any_of(ledger.ownTiles.begin(), ledger.ownTiles.end(), mjengine::isBonusTile))
                return;
            const bool drawnHeld = ledger.lastDrawn
                && std::find(ledger.ownTiles.begin(), ledger.ownTiles.end(), *ledger.lastDrawn)
                    != ledger.ownTiles.end();
            if (ledger.ownTiles.empty())
                return;
            ownTurn = false;
            cm.discard_tile(tableId, own, drawnHeld ? *ledger.lastDrawn : ledger.ownTiles.back());
        });
        timer.start(5);
    }
};

// The text of a demo page, fetched over https from a host whose certificate authority is ca.
QString fetchPage(const QUrl& url, const QSslCertificate& ca)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({ ca });
    request.setSslConfiguration(tls);
    QNetworkReply* reply = network.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(5000))
        return QStringLiteral("no answer");
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    return QString::fromUtf8(reply->readAll());
}

}

class TestBotTables : public QObject {
    Q_OBJECT

private slots:
    void watchedMidHand_data();
    void watchedMidHand();
    void watchedGameToGame();
    void twoTablesAtOnce();
    void refusals();
    void generatedTables_data();
    void generatedTables();
    void sameSeedSameDeal();
    void joinFillPlayLeave_data();
    void joinFillPlayLeave();
    void handAfterHand_data();
    void handAfterHand();
    void timeOutsThenInactive();
    void playersOnlineAreBots();
    void demoBinaryOptions_data();
    void demoBinaryOptions();
    void moneyTableHoldsTheBuyIn_data();
    void moneyTableHoldsTheBuyIn();
    void moneyTableSettlesTheHand_data();
    void moneyTableSettlesTheHand();
};

void TestBotTables::watchedMidHand_data()
{
    QTest::addColumn<qint32>("tableId");
    QTest::addColumn<int>("ruleset");
    QTest::addRow("practice riichi") << 1003 << 3;
    QTest::addRow("east only") << 2005 << 3;
}

void TestBotTables::watchedMidHand()
{
    QFETCH(qint32, tableId);
    QFETCH(int, ruleset);
    Client c(fastOptions());
    QVERIFY(c.logIn());
    QObject context;
    TileLedger ledger;
    ledger.follow(c.cm, &context, tableId, c.cm.ownPlayerId(), Ruleset(ruleset));
    QSignalSpy watched(&c.cm, &ConnectionManager::watchSuccessful);
    QSignalSpy data(&c.cm, &ConnectionManager::gameData);

    c.cm.watch_table(tableId);
    QVERIFY(watched.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(data.count(), 1, 5000);
    // The snapshot is of a hand in play at a full table, with tiles already discarded.
    const auto state = data.first().at(2).value<server_game_state::enum_t>();
    QVERIFY2(state >= 1 && state <= 5, qPrintable(QString::number(state)));
    const auto players = data.first().at(3).value<std::vector<PlayerData>>();
    QCOMPARE(int(players.size()), 4);
    int ponds = 0;
    for (const PlayerData& p : players)
        ponds += int(p.discards().size());
    QVERIFY(ponds > 0);

    // The hand goes on live to its end and the next one begins; the tiles add up throughout.
    QVERIFY(QTest::qWaitFor([&] { return ledger.handsStarted >= 1 && ledger.discards > 4; }, 20000));
    QCOMPARE(ledger.handsEnded >= 1, true);
    QCOMPARE(ledger.problems.join(QStringLiteral("\n")), QString());
    QCOMPARE(failureTexts(c.failures), QString());

    // After the unwatch nothing more comes for the table.
    QSignalSpy unwatched(&c.cm, &ConnectionManager::unwatchSuccessful);
    c.cm.unwatch_table(tableId);
    QVERIFY(unwatched.wait(5000));
    const int discardsThen = ledger.discards;
    QTest::qWait(200);
    QCOMPARE(ledger.discards, discardsThen);
    QVERIFY(!c.server.table(tableId)->engine());
}

// A watched table of bots plays one game after another: after the last hand's end the bots get
// ready and the next game's first hand starts, with no snapshot that would take the last
// hand's results off the watcher's table.
void TestBotTables::watchedGameToGame()
{
    constexpr qint32 tableId = 2005; // east only, four bots
    Client c(fastOptions());
    QVERIFY(c.logIn());
    QObject context;
    TileLedger ledger;
    ledger.follow(c.cm, &context, tableId, c.cm.ownPlayerId(), Ruleset::JapaneseRiichi);
    int gameOvers = 0;
    int readyAfterGame = 0;
    int startsAfterGame = 0;
    QObject::connect(&c.cm, &ConnectionManager::handEnd, &context, [&](qint32 t, const EndHand& end) {
        if (t == tableId && end.gameOver && ++gameOvers == 1) {
            readyAfterGame = 0;
            startsAfterGame = 0;
        }
    });
    QObject::connect(&c.cm, &ConnectionManager::playerIsReady, &context, [&](qint32 t, qint32) {
        if (t == tableId && gameOvers == 1 && startsAfterGame == 0)
            ++readyAfterGame;
    });
    QObject::connect(&c.cm, &ConnectionManager::startHand, &context,
        [&](qint32 t, qint64, const Seating&, const round_score_vector&, bool, const TableState&, const WallState&) {
            if (t == tableId && gameOvers == 1)
                ++startsAfterGame;
        });

    c.cm.watch_table(tableId);
    QVERIFY2(QTest::qWaitFor([&] { return startsAfterGame >= 1; }, 30000),
        qPrintable(QStringLiteral("%1 games over, %2 hands ended").arg(gameOvers).arg(ledger.handsEnded)));
    QCOMPARE(ledger.snapshots, 1);
    QCOMPARE(readyAfterGame, 4);
    QCOMPARE(ledger.problems.join(QStringLiteral("\n")), QString());
    QCOMPARE(failureTexts(c.failures), QString());
}

void TestBotTables::twoTablesAtOnce()
{
    // Each table plays on its own; the events of one never count at the other.
    Client c(fastOptions());
    QVERIFY(c.logIn());
    QObject context;
    TileLedger first;
    first.follow(c.cm, &context, 1003, c.cm.ownPlayerId(), Ruleset::JapaneseRiichi);
    TileLedger second = first;
    second.tableId = 2005;
    second.connect(c.cm, &context);
    c.cm.watch_table(1003);
    c.cm.watch_table(2005);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return first.handsEnded >= 1 && second.handsEnded >= 1 && first.snapshots == 1 && second.snapshots == 1;
        },
        20000));
    QCOMPARE(first.problems.join(QStringLiteral("\n")), QString());
    QCOMPARE(second.problems.join(QStringLiteral("\n")), QString());
    QCOMPARE(failureTexts(c.failures), QString());
}

void TestBotTables::refusals()
{
    Client c(fastOptions());
    QVERIFY(c.logIn());
    QSignalSpy joinFailed(&c.cm, &ConnectionManager::joinFailed);
    QSignalSpy watchFailed(&c.cm, &ConnectionManager::watchFailed);
    QSignalSpy alreadySeated(&c.cm, &ConnectionManager::alreadySeated);
    QSignalSpy leaveFailed(&c.cm, &ConnectionManager::leaveFailed);
    QSignalSpy joined(&c.cm, &ConnectionManager::joinSuccessful);
    // A full table: "Table Full".
    c.cm.join_table(1003);
    QVERIFY(joinFailed.wait(5000));
    QCOMPARE(joinFailed.first().at(1).toInt(), 2);
    // No such table.
    c.cm.watch_table(4242);
    QVERIFY(watchFailed.wait(5000));
    // Leaving a table one does not sit at.
    c.cm.leave_table(1001);
    QVERIFY(leaveFailed.wait(5000));
    // Watching the table one sits at.
    c.cm.join_table(1001);
    QVERIFY(joined.wait(5000));
    c.cm.watch_table(1001);
    QVERIFY(alreadySeated.wait(5000));
    QCOMPARE(c.server.table(1003)->seatedCount(), 4);
    QCOMPARE(failureTexts(c.failures), QString());
}

void TestBotTables::generatedTables_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<int>("seated");
    QTest::addRow("four of four") << 4 << 4;
    QTest::addRow("two of four") << 4 << 2;
    QTest::addRow("three of three") << 3 << 3;
}

void TestBotTables::generatedTables()
{
    // A table of the large lobby has the players the lobby lists and can be watched, like a
    // hand-made one.
    QFETCH(int, seats);
    QFETCH(int, seated);
    DemoServerOptions options = fastOptions();
    options.largeLobbyTables = 400;
    Client c(options);
    QVERIFY(c.logIn());
    const auto& tables = c.server.lobby().tables();
    const auto it = std::find_if(tables.begin(), tables.end(),
        [&](const fakeserver::DemoTable& t) { return t.seats == seats && t.seated == seated; });
    QVERIFY(it != tables.end());
    const qint32 tableId = it->id;

    // The preview's question: who sits there.
    QSignalSpy seatedAnswer(&c.cm, &ConnectionManager::tableSeated);
    c.cm.query_table_seated(tableId);
    QVERIFY(seatedAnswer.wait(5000));
    QCOMPARE(seatedAnswer.first().at(0).toInt(), tableId);
    const auto pids = seatedAnswer.first().at(1).value<std::vector<qint32>>();
    QCOMPARE(int(std::set<qint32>(pids.begin(), pids.end()).size()), seated);
    QVERIFY(std::find(pids.begin(), pids.end(), 0) == pids.end());
    QCOMPARE(int(c.server.lobby().table(tableId)->seated), seated);

    QSignalSpy watched(&c.cm, &ConnectionManager::watchSuccessful);
    QSignalSpy watchFailed(&c.cm, &ConnectionManager::watchFailed);
    QSignalSpy data(&c.cm, &ConnectionManager::gameData);
    c.cm.watch_table(tableId);
    QVERIFY(watched.wait(5000));
    QCOMPARE(watchFailed.count(), 0);
    if (seated == seats) {
        // A full table of bots plays while watched: the snapshot shows them at a hand.
        QTRY_COMPARE_WITH_TIMEOUT(data.count(), 1, 5000);
        std::vector<qint32> shown;
        for (const PlayerData& p : data.first().at(3).value<std::vector<PlayerData>>())
            shown.push_back(p.id());
        std::sort(shown.begin(), shown.end());
        std::vector<qint32> expected = pids;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(shown, expected);
    }
    QCOMPARE(failureTexts(c.failures), QString());
}

void TestBotTables::sameSeedSameDeal()
{
    // Two servers with the same seed show the same table the same way; another seed differs.
    const auto firstSnapshot = [](std::uint32_t seed) {
        Client c(fastOptions(seed));
        if (!c.logIn())
            return QStringList { QStringLiteral("no login") };
        return pondsWhenWatched(c.cm, 1003);
    };
    const QStringList a = firstSnapshot(11);
    QCOMPARE(a.size(), 4);
    QCOMPARE(firstSnapshot(11), a);
    QVERIFY(firstSnapshot(12) != a);
}

void TestBotTables::joinFillPlayLeave_data()
{
    QTest::addColumn<qint32>("tableId");
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<QString>("lobbyPath");
    QTest::addRow("classic, two bots") << 1001 << 0 << QStringLiteral("101/Practice");
    QTest::addRow("riichi, two bots") << 2011 << 3 << QStringLiteral("101/Regular/Japanese");
    QTest::addRow("three seats, one bot") << 2007 << 4 << QStringLiteral("101/Regular/Kansai");
}

void TestBotTables::joinFillPlayLeave()
{
    QFETCH(qint32, tableId);
    QFETCH(int, ruleset);
    QFETCH(QString, lobbyPath);
    Client c(fastOptions());
    QVERIFY(c.logIn());
    const qint32 own = c.cm.ownPlayerId();
    QObject context;
    TileLedger ledger;
    ledger.follow(c.cm, &context, tableId, own, Ruleset(ruleset));

    QSignalSpy tables(&c.cm, &ConnectionManager::tableInfoUpdate);
    QSignalSpy seatCounts(&c.cm.lobby(), &LobbyService::tableUpdated);
    c.cm.lobby_table_subscribe(lobbyPath);
    QVERIFY(QTest::qWaitFor([&] { return tables.count() > 0; }, 5000));
    const auto listed = std::find_if(
        tables.begin(), tables.end(), [&](const QVariantList& a) { return a.at(0).value<TableInfo>().id == tableId; });
    QVERIFY(listed != tables.end());
    const TableCapacity before = listed->at(0).value<TableInfo>().capacity;
    QVERIFY(before.seated < before.seats);
    const auto seatedNow = [&] {
        int n = before.seated;
        for (const QVariantList& a : seatCounts) {
            if (a.at(0).toInt() == tableId)
                n = a.at(1).toInt();
        }
        return n;
    };

    // Join: the seat is offered with a snapshot of the waiting table and a ready question.
    QSignalSpy joined(&c.cm, &ConnectionManager::joinSuccessful);
    QSignalSpy seatInfo(&c.cm, &ConnectionManager::seatInfo);
    QSignalSpy data(&c.cm, &ConnectionManager::gameData);
    QSignalSpy askedReady(&c.cm, &ConnectionManager::areYouReady);
    c.cm.join_table(tableId);
    QVERIFY(joined.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(askedReady.count(), 1, 5000);
    QCOMPARE(seatInfo.count(), 1);
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.first().at(2).value<server_game_state::enum_t>(), server_game_state::INITIAL_STATE);
    QTRY_COMPARE_WITH_TIMEOUT(seatedNow(), before.seated + 1, 5000);

    // Play: the own ready comes back, bots fill the free seats one by one, the hand is dealt.
    QSignalSpy readies(&c.cm, &ConnectionManager::playerIsReady);
    QSignalSpy joins(&c.cm, &ConnectionManager::playerJoined);
    QSignalSpy shouldAct(&c.cm, &ConnectionManager::playerShouldAct);
    c.cm.ready(tableId, own);
    QVERIFY(QTest::qWaitFor([&] { return ledger.handsStarted == 1; }, 5000));
    QCOMPARE(joins.count(), before.seats - before.seated - 1);
    QVERIFY(std::any_of(readies.begin(), readies.end(), [&](const QVariantList& a) { return a.at(1).toInt() == own; }));
    QTRY_COMPARE_WITH_TIMEOUT(seatedNow(), int(before.seats), 5000);

    // The own turn comes: bonus tiles offered are put aside one by one, claims offered are
    // passed, and once the hand holds no bonus tile the drawn tile is discarded.
    QObject::connect(&c.cm, &ConnectionManager::meldSuggestion, &context,
        [&](qint32 t, TimeSpan, const meld_offer_vector&) { c.cm.call_pass(t, own); });
    QObject::connect(&c.cm, &ConnectionManager::replacementMeldSuggestion, &context,
        [&](qint32 t, TimeSpan, const meld_offer_vector& offers) {
            const auto bonus
                = std::find_if(offers.begin(), offers.end(), [](const meld_offer& o) { return o.type == BONUS; });
            if (bonus != offers.end())
                c.cm.call_bonus(t, own, bonus->t);
        });
    const auto holdsBonus
        = [&] { return std::any_of(ledger.ownTiles.begin(), ledger.ownTiles.end(), mjengine::isBonusTile); };
    QVERIFY(QTest::qWaitFor(
        [&] {
            const bool ownTurn = std::any_of(
                shouldAct.begin(), shouldAct.end(), [&](const QVariantList& a) { return a.at(2).toInt() == own; });
            return (ownTurn && !holdsBonus()) || ledger.handsEnded > 0;
        },
        10000));
    if (ledger.handsEnded == 0) {
        QVERIFY(!ledger.ownTiles.empty());
        const bool drawnHeld = ledger.lastDrawn
            && std::find(ledger.ownTiles.begin(), ledger.ownTiles.end(), *ledger.lastDrawn) != ledger.ownTiles.end();
        const tile t = drawnHeld ? *ledger.lastDrawn : ledger.ownTiles.back();
        QSignalSpy discarded(&c.cm, &ConnectionManager::tileDiscarded);
        c.cm.discard_tile(tableId, own, t);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::any_of(discarded.begin(), discarded.end(),
                    [&](const QVariantList& a) { return a.at(1).toInt() == own && a.at(2).value<tile>() == t; });
            },
            5000));
    }
    QCOMPARE(ledger.problems.join(QStringLiteral("\n")), QString());

    // Leave: the bots that came go with the player; the lobby shows the table as before.
    QSignalSpy left(&c.cm, &ConnectionManager::leaveSuccessful);
    c.cm.leave_table(tableId);
    QVERIFY(left.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(seatedNow(), int(before.seated), 5000);
    QCOMPARE(c.server.table(tableId)->seatedCount(), before.seated);
    QCOMPARE(failureTexts(c.failures), QString());
}

void TestBotTables::handAfterHand_data()
{
    QTest::addColumn<qint32>("tableId");
    QTest::addColumn<int>("ruleset");
    QTest::addRow("classic") << 1001 << 0;
    QTest::addRow("international") << 1002 << 1;
    QTest::addRow("ema riichi") << 2004 << 2;
    QTest::addRow("japanese riichi") << 2011 << 3;
    QTest::addRow("kansai riichi") << 2007 << 4;
    QTest::addRow("hong kong") << 1004 << 5;
}

// The player sits down and plays like a plain bot: bonus tiles aside, wins taken, claims
// passed, the drawn tile discarded, ready after every hand. Hands follow one another (new
// games after single hands) without a warning, every tile accounted for, and each result's
// new score is the score of the hand's start plus its settlement.
void TestBotTables::handAfterHand()
{
    QFETCH(qint32, tableId);
    QFETCH(int, ruleset);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Client c(fastOptions(3));
    QVERIFY(c.logIn());
    const qint32 own = c.cm.ownPlayerId();
    QObject context;
    TileLedger ledger;
    ledger.follow(c.cm, &context, tableId, own, Ruleset(ruleset));
    PlainPlayer player(c.cm, ledger, &context, tableId, true);

    std::map<qint32, qint32> startScores;
    QStringList scoreProblems;
    QObject::connect(&c.cm, &ConnectionManager::startHand, &context,
        [&](qint32, qint64, const Seating&, const round_score_vector& scores, bool, const TableState&,
            const WallState&) {
            startScores.clear();
            for (const auto& s : scores)
                startScores[s.playerId] = s.score;
        });
    QObject::connect(&c.cm, &ConnectionManager::handEnd, &context, [&](qint32, const EndHand& end) {
        qint64 sum = 0;
        for (const auto& [id, score] : end.scores) {
            sum += score.settlement;
            if (!startScores.count(id))
                scoreProblems << QStringLiteral("result for %1, who did not start the hand").arg(id);
            else if (score.currentScore != startScores[id] + score.settlement)
                scoreProblems << QStringLiteral("player %1: %2 + %3 gives %4")
                                     .arg(id)
                                     .arg(startScores[id])
                                     .arg(score.settlement)
                                     .arg(score.currentScore);
        }
        if (!rulesetInfo(Ruleset(ruleset)).isRiichi() && sum != 0)
            scoreProblems << QStringLiteral("settlements sum to %1").arg(sum);
    });

    c.cm.join_table(tableId);
    constexpr int hands = 3;
    QVERIFY2(QTest::qWaitFor([&] { return ledger.handsStarted > hands; }, 60000),
        qPrintable(QStringLiteral("%1 hands started, %2 ended").arg(ledger.handsStarted).arg(ledger.handsEnded)));
    QVERIFY(ledger.handsEnded >= hands);
    // The join's snapshot only: the next game after a single hand comes without one, which
    // would take the last hand's board off the player's table.
    QCOMPARE(ledger.snapshots, 1);
    QCOMPARE(ledger.problems.join(QStringLiteral("\n")), QString());
    QCOMPARE(scoreProblems.join(QStringLiteral("\n")), QString());
    QCOMPARE(failureTexts(c.failures), QString());
}

void TestBotTables::timeOutsThenInactive()
{
    DemoServerOptions options = fastOptions();
    options.actionTimeoutMs = 150;
    Client c(options);
    QVERIFY(c.logIn());
    const qint32 own = c.cm.ownPlayerId();
    const qint32 tableId = 1001;
    QObject context;
    TileLedger ledger;
    ledger.follow(c.cm, &context, tableId, own, Ruleset::Classic);
    QSignalSpy timeouts(&c.cm, &ConnectionManager::timeoutOccured);
    QSignalSpy active(&c.cm, &ConnectionManager::activeChanged);
    QSignalSpy askedReady(&c.cm, &ConnectionManager::areYouReady);

    c.cm.join_table(tableId);
    QVERIFY(askedReady.wait(5000));
    c.cm.ready(tableId, own);
    // The player does nothing: the first time-out is announced and play goes on for him; the
    // second makes him inactive.
    QVERIFY(QTest::qWaitFor([&] { return active.count() > 0; }, 10000));
    QCOMPARE(timeouts.count(), 2);
    QCOMPARE(active.first().at(1).toBool(), false);
    QVERIFY(ledger.discards > 0);
    // Inactive, he is played at once: no more time-outs, the game goes on.
    const int discardsThen = ledger.discards;
    QVERIFY(QTest::qWaitFor([&] { return ledger.discards > discardsThen + 4 || ledger.handsEnded > 0; }, 10000));
    QCOMPARE(timeouts.count(), 2);

    c.cm.reactivate_table(tableId);
    QTRY_COMPARE_WITH_TIMEOUT(active.count(), 2, 5000);
    QCOMPARE(active.at(1).at(1).toBool(), true);
    QCOMPARE(ledger.problems.join(QStringLiteral("\n")), QString());
    QCOMPARE(failureTexts(c.failures), QString());
}

void TestBotTables::playersOnlineAreBots()
{
    Client c(fastOptions());
    QVERIFY(c.logIn());
    QSignalSpy online(&c.cm, &ConnectionManager::playersOnline);
    QSignalSpy seated(&c.cm, &ConnectionManager::tableSeated);
    const int all = c.cm.query_players_online();
    c.cm.query_table_seated(1003);
    QTRY_VERIFY_WITH_TIMEOUT(online.count() == 1 && seated.count() == 1, 5000);
    QCOMPARE(online.first().at(0).toInt(), all);
    const auto ids = online.first().at(1).value<std::vector<qint32>>();
    const std::vector<qint32> expected = c.server.botsOnline();
    QCOMPARE(ids, expected);
    // The seats of a full table are bots, all of them online.
    const auto atTable = seated.first().at(1).value<std::vector<qint32>>();
    QCOMPARE(int(atTable.size()), 4);
    for (qint32 id : atTable)
        QVERIFY(std::find(ids.begin(), ids.end(), id) != ids.end());

    // A maximum and an exclusion list are kept.
    const int limited = c.cm.query_players_online(2, { expected.front() });
    QTRY_COMPARE_WITH_TIMEOUT(online.count(), 2, 5000);
    QCOMPARE(online.at(1).at(0).toInt(), limited);
    QCOMPARE(online.at(1).at(1).value<std::vector<qint32>>(), (std::vector<qint32> { expected.at(1), expected.at(2) }));
    QCOMPARE(failureTexts(c.failures), QString());
}

void TestBotTables::demoBinaryOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("traced");
    QTest::addRow("negative delay") << QStringList { "--bot-delay", "-5" } << 2 << false;
    QTest::addRow("delay not a number") << QStringList { "--bot-delay", "soon" } << 2 << false;
    QTest::addRow("seed not a number") << QStringList { "--seed", "x" } << 2 << false;
    QTest::addRow("seed and delay") << QStringList { "--seed", "11", "--bot-delay", "0" } << 0 << false;
    QTest::addRow("traced") << QStringList { "--seed", "11", "--bot-delay", "0", "--trace" } << 0 << true;
}

void TestBotTables::demoBinaryOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, traced);
    const QString binary = qEnvironmentVariable("MJ_DEMO_SERVER");
    if (binary.isEmpty() || !QFileInfo::exists(binary))
        MJ_SKIP_UNAVAILABLE("the mj_fakeserver_demo binary");
    QProcess demo;
    demo.setProgram(binary);
    demo.setArguments(QStringList { "--nossl", "--port", "0" } + arguments);
    demo.start();
    QVERIFY(demo.waitForStarted(5000));
    if (exitCode != 0) {
        QVERIFY(demo.waitForFinished(5000));
        QCOMPARE(demo.exitCode(), exitCode);
        return;
    }
    // The server says where it listens; the seed given reaches the deals.
    quint16 port = 0;
    QVERIFY(QTest::qWaitFor(
        [&] {
            demo.waitForReadyRead(50);
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("listening on 127.0.0.1:(\\d+)"))
                                                  .match(QString::fromUtf8(demo.peek(1 << 16)));
            port = m.hasMatch() ? quint16(m.captured(1).toUInt()) : 0;
            return port != 0;
        },
        5000));
    ConnectionManager cm(false);
    QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
    cm.connectToHost(QStringLiteral("127.0.0.1"), port);
    QVERIFY(versions.wait(5000));
    cm.login(QStringLiteral("Me"), QStringLiteral("secret"));
    QVERIFY(QTest::qWaitFor([&] { return cm.isLoggedIn(); }, 5000));
    const QStringList fromBinary = pondsWhenWatched(cm, 1003);
    // Quiet unless asked: a line for every message would bury the client's own lines.
    demo.waitForReadyRead(200);
    const QString output = QString::fromUtf8(demo.readAll());
    QCOMPARE(output.contains(QStringLiteral("received class")), traced);
    demo.kill();
    demo.waitForFinished(5000);
    Client c(fastOptions(11));
    QVERIFY(c.logIn());
    QCOMPARE(fromBinary, pondsWhenWatched(c.cm, 1003));
}

void TestBotTables::moneyTableHoldsTheBuyIn_data()
{
    // when: 0 leaves before the deal, 1 leaves with a hand in play.
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<int>("when");
    QTest::addColumn<bool>("seated");
    QTest::addColumn<qint64>("after"); // the balance once he left
    // "Classic low stakes": a stake of $1, a fee of $0.10 and $1 held for a feeding penalty.
    QTest::addRow("left before the deal") << qint64(250000) << 0 << true << qint64(250000);
    QTest::addRow("left in play") << qint64(250000) << 1 << true << qint64(250000 - 110);
    QTest::addRow("cannot pay") << qint64(209) << 0 << false << qint64(209);
    QTest::addRow("pays it exactly") << qint64(210) << 0 << true << qint64(210);
}

// The reserve of a money table is held as the reserved part of the account from the join
// and comes back when the player leaves; once a hand began, his stake stays in the pot and
// the fee with the house.
void TestBotTables::moneyTableHoldsTheBuyIn()
{
    QFETCH(qint64, balance);
    QFETCH(int, when);
    QFETCH(bool, seated);
    QFETCH(qint64, after);
    constexpr qint32 tableId = 2001;
    Client c(fastOptions());
    QVERIFY(c.logIn());
    QSignalSpy reports(&c.cm, &ConnectionManager::currentAccountBalance);
    c.server.lobby().setBalance(balance);
    const auto lastReport = [&] {
        const QVariantList& a = reports.last();
        return std::pair { a.at(0).toLongLong(), a.at(1).toLongLong() };
    };
    QTRY_VERIFY(!reports.isEmpty() && lastReport() == std::pair(balance, qint64(0)));
    const int botsBefore = c.server.table(tableId)->seatedCount();

    QSignalSpy joined(&c.cm, &ConnectionManager::joinSuccessful);
    QSignalSpy joinFailed(&c.cm, &ConnectionManager::joinFailed);
    c.cm.join_table(tableId);
    if (!seated) {
        QVERIFY(joinFailed.wait(5000));
        QCOMPARE(joined.count(), 0);
        QCOMPARE(int(c.server.table(tableId)->seatedCount()), botsBefore);
        QTest::qWait(100);
        QCOMPARE(lastReport(), std::pair(balance, qint64(0)));
        QCOMPARE(c.server.lobby().balance(), after);
        return;
    }
    QVERIFY(joined.wait(5000));
    QTRY_COMPARE(lastReport(), std::pair(balance - 210, qint64(210)));
    if (when == 1) {
        QSignalSpy hands(&c.cm, &ConnectionManager::startHand);
        c.cm.ready(tableId, c.cm.ownPlayerId());
        QVERIFY(hands.wait(10000));
    }
    QSignalSpy left(&c.cm, &ConnectionManager::leaveSuccessful);
    c.cm.leave_table(tableId);
    QVERIFY(left.wait(5000));
    QTRY_COMPARE(lastReport(), std::pair(after, qint64(0)));
    QCOMPARE(c.server.lobby().balance(), after);
    QCOMPARE(c.server.lobby().reserved(), 0);
    QCOMPARE(failureTexts(c.failures), QString());
}

void TestBotTables::moneyTableSettlesTheHand_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<QString>("outcome"); // of the own hand: won, fed or lost
    QTest::addColumn<QString>("listed"); // its result on the hand history page
    QTest::addRow("fed the winning tile") << 3u << "fed"
                                          << "Lost, fed the winning tile (";
    QTest::addRow("lost on another's discard") << 4u << "lost"
                                               << "Lost (";
    QTest::addRow("lost to a self-drawn win") << 1u << "lost"
                                              << "Lost (";
}

// A hand of "Classic low stakes" played to its end over the connection. From the join the
// account holds the reserve the lobby shows; the winner takes the pot, the fee stays with the
// house, and the player who fed the winning tile pays the feeding penalty. The hand history
// page lists the hand.
void TestBotTables::moneyTableSettlesTheHand()
{
    QFETCH(uint, seed);
    QFETCH(QString, outcome);
    QFETCH(QString, listed);
    constexpr qint32 tableId = 2001;
    constexpr qint64 start = 250000;
    QTemporaryDir dir;
    fakeserver::TestPki pki;
    QCOMPARE(fakeserver::makeTestPki(dir.filePath(QStringLiteral("pki")), pki), QString());
    Client c(fastOptions(seed));
    QVERIFY(c.server.startPages(pki.serverCertificate, pki.serverKey));
    QVERIFY(c.logIn());
    const qint32 own = c.cm.ownPlayerId();
    const QUrl history = c.server.pages()->url(QStringLiteral("/account/history.html"));
    QVERIFY(fetchPage(history, pki.caCertificate).contains(QStringLiteral("No hands recorded yet.")));

    // The table's terms, as the lobby reads them.
    QSignalSpy tables(&c.cm, &ConnectionManager::tableInfoUpdate);
    c.cm.lobby_table_subscribe(QStringLiteral("101/Regular/Classic"));
    std::optional<ValueColumnType> terms;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const QVariantList& a : tables) {
                if (a.at(0).value<TableInfo>().id == tableId)
                    terms = a.at(0).value<TableInfo>().value;
            }
            return terms.has_value();
        },
        5000));
    QCOMPARE(terms->maxLoss(), 210);

    // The account as the balance answers give it.
    QSignalSpy reports(&c.cm, &ConnectionManager::currentAccountBalance);
    const auto account = [&] {
        const int before = reports.count();
        c.cm.query_account_balance();
        if (!QTest::qWaitFor([&] { return reports.count() > before; }, 5000))
            return std::pair<qint64, qint64>(-1, -1);
        return std::pair(reports.last().at(0).toLongLong(), reports.last().at(1).toLongLong());
    };
    QCOMPARE(account(), std::pair(start, qint64(0)));

    QObject context;
    TileLedger ledger;
    ledger.follow(c.cm, &context, tableId, own, Ruleset::Classic);
    PlainPlayer player(c.cm, ledger, &context, tableId, false);
    // Who gave the winning tile: the last discard with no draw after it.
    qint32 lastDiscarder = -1;
    const auto discarded = [&](qint32 t, qint32 pid) { lastDiscarder = t == tableId ? pid : lastDiscarder; };
    QObject::connect(
        &c.cm, &ConnectionManager::tileDiscarded, &context, [&](qint32 t, qint32 pid, tile) { discarded(t, pid); });
    QObject::connect(&c.cm, &ConnectionManager::tilesFromWall, &context,
        [&](qint32, const tile_vector&, bool) { lastDiscarder = -1; });
    QObject::connect(&c.cm, &ConnectionManager::hiddenTilesFromWall, &context,
        [&](qint32, qint32, qint32, bool) { lastDiscarder = -1; });
    QSignalSpy ends(&c.cm, &ConnectionManager::handEnd);

    // Seated, and the seat offer not yet answered: the reserve is held.
    QSignalSpy askedReady(&c.cm, &ConnectionManager::areYouReady);
    c.cm.join_table(tableId);
    QVERIFY(askedReady.wait(5000));
    QCOMPARE(account(), std::pair(start - terms->maxLoss(), qint64(terms->maxLoss())));
    c.cm.ready(tableId, own);

    QVERIFY(ends.wait(30000));
    const EndHand end = ends.first().at(1).value<EndHand>();
    const qint32 feeder = lastDiscarder;
    QVERIFY(end.endType >= 1 && end.endType <= 3);
    QVERIFY(end.scores.count(own));
    const bool won = end.scores.at(own).scoreType == 2;
    const bool fed = !won && feeder == own;
    QCOMPARE(won ? QStringLiteral("won") : fed ? QStringLiteral("fed") : QStringLiteral("lost"), outcome);
    // Classic scores no ready hand: besides the winner every column, the feeder's too, is a
    // losing hand.
    int winners = 0;
    for (const auto& [id, score] : end.scores) {
        winners += score.scoreType == 2 ? 1 : 0;
        if (score.scoreType != 2)
            QCOMPARE(score.scoreType, 0);
    }
    QCOMPARE(winners, 1);

    // The game was one hand: once it is settled nothing is held any more.
    QTRY_COMPARE(reports.last().at(1).toLongLong(), qint64(0));
    const qint64 expected
        = start - terms->fee - terms->stake + (won ? terms->pot() : 0) - (fed ? terms->feedingPenalty() : 0);
    QCOMPARE(account(), std::pair(expected, qint64(0)));
    QCOMPARE(c.server.lobby().balance(), expected);

    // The page lists the hand, and only it: table, ruleset and result.
    QStringList rows;
    const QRegularExpression row(QStringLiteral("<tr><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td></tr>"));
    for (const QRegularExpressionMatch& m : row.globalMatch(fetchPage(history, pki.caCertificate)))
        rows << m.captured(1) + " | " + m.captured(2) + " | " + m.captured(3).left(listed.size());
    QCOMPARE(rows, QStringList { "Classic low stakes 2001 | Classic | " + listed });
    QCOMPARE(ledger.problems.join(QStringLiteral("\n")), QString());
    QCOMPARE(failureTexts(c.failures), QString());
}

MJ_TEST_MAIN_CORE(TestBotTables)
#include "tst_bot_tables.moc"
