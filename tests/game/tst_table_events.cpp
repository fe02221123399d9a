// The one stream of table events, from the bytes to the window: every game record of the
// codec list is read into the table events it stands for, emitted once with its table, and
// applied by the table's model through the router; the offers and announcements among them
// reach a window connected to nothing but its model.

#include "fakeserver/GamePackets.h"
#include "game/TableWindow.h"
#include "net/FrameAssembler.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/GameRecords.h"
#include "server/TableEvent.h"
#include "support/FakeGameServices.h"
#include "support/TestEnv.h"
#include "table/GameModel.h"
#include "table/TableRouter.h"

#include "TableRecords.h"

#include <QByteArrayView>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <set>
#include <type_traits>
#include <variant>

using mjtest::FakeTableWindow;
using mjtest::offer;
using mjtest::someSeconds;

namespace {

constexpr qint32 me = 1000;
constexpr qint32 tableId = 7;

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

// A record of each class with values the connection accepts; the defaults do for most.
template <class R> R sample()
{
    R r {};
    if constexpr (std::is_same_v<R, styx::waiting_for>)
        r.condition = 1;
    if constexpr (requires { r.playerId; })
        r.playerId = 1001;
    return r;
}

// What each record of the codec list stands for: the events it becomes (their names), and the
// window's calls the offers and announcements among them make. A record added to the codec
// list without a row here fails.
struct Expected {
    QStringList events;
    QStringList windowCalls;
    // The record is answered; the answer finds no connection here and fails to go out.
    bool answered = false;
};

const std::map<int, Expected>& expectations()
{
    static const std::map<int, Expected> table {
        { styx::record_15::class_id, {} },
        { styx::client_error::class_id, {} },
        { styx::server_probe::class_id, { {}, {}, true } },
        { styx::pass::class_id, {} },
        { styx::tiles_from_wall::class_id, { { "draw" }, {} } },
        { styx::tile_from_wall::class_id, { { "draw" }, {} } },
        { styx::concealed_meld_suggestion::class_id,
            { { "concealed meld suggestion" }, { "showConcealedMeldSuggestion" } } },
        { styx::player_should_act::class_id, { { "player should act" }, {} } },
        { styx::waiting_for::class_id, { { "waiting for" }, {} } },
        { styx::waiting_over::class_id, { { "waiting over" }, {} } },
        { styx::hidden_tiles_from_wall::class_id, { { "hidden draw" }, {} } },
        { styx::declare_bonus::class_id, { { "bonus" }, {} } },
        { styx::start_hand::class_id, { { "start hand" }, {} } },
        { styx::hand_end::class_id, { { "hand end" }, {} } },
        { styx::tile_discarded::class_id, { { "discard" }, {} } },
        { styx::meld_suggestion::class_id, { { "meld suggestion" }, { "showMeldSuggestion" } } },
        { styx::rob_the_kong_suggestion::class_id, { { "rob the kong suggestion" }, { "showRobTheKongSuggestion" } } },
        { styx::replacement_meld_suggestion::class_id,
            { { "replacement suggestion" }, { "showReplacementMeldSuggestion" } } },
        { styx::timeout_occurred::class_id, { { "time-out" }, { "showTimeout" } } },
        { styx::game_data::class_id, { { "game data" }, {} } },
        { styx::private_player_data::class_id, { { "private player data" }, {} } },
        { styx::furiten::class_id, { { "furiten" }, {} } },
        { styx::active::class_id, { { "active" }, {} } },
        { styx::are_you_ready::class_id, { { "are you ready" }, {} } },
        { styx::someone_declared_chow::class_id, { { "meld claim" }, { "showMeldClaim" } } },
        { styx::someone_declared_pong::class_id, { { "meld claim" }, { "showMeldClaim" } } },
        { styx::someone_declared_kong::class_id, { { "meld claim" }, { "showMeldClaim" } } },
        { styx::mahjong_declared::class_id, { { "mahjong" }, { "showMahjongClaim" } } },
        { styx::kan_dora::class_id, { { "kan dora" }, {} } },
        { styx::chow::class_id, { { "claim", "meld" }, {} } },
        { styx::pong::class_id, { { "claim", "meld" }, {} } },
        { styx::kong::class_id, { { "claim", "meld" }, {} } },
        { styx::pong_to_kong::class_id, { { "meld" }, {} } },
        { styx::riichi::class_id, { { "riichi" }, {} } },
        { styx::ready::class_id, { { "player is ready" }, {} } },
    };
    return table;
}

template <class R> QByteArray framed()
{
    const message_t frame = fakeserver::gamePacket(tableId, sample<R>());
    return QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size()));
}

template <class... Rs> void addRecordRows(styx::type_list<Rs...>)
{
    ((QTest::addRow("%s", Rs::wire_name) << int(Rs::class_id) << framed<Rs>()), ...);
}

// Every event kind of the stream, by name.
template <std::size_t... I> std::set<QString> allEventNames(std::index_sequence<I...>)
{
    return { QString::fromLatin1(std::variant_alternative_t<I, TableEvent>::name)... };
}

// A table as the controller opens one: the router finds its model, and the window, which
// records what it is told, is connected to the model alone.
struct OpenTable {
    ConnectionManager cm { false };
    GameModel model { tableId, tableRecord(), me, QStringLiteral("Me") };
    FakeTableWindow window { tableRecord(), me, nullptr };
    TableRouter router { cm, [this](qint32 id) { return id == tableId ? &model : nullptr; } };

    OpenTable()
    {
        connectModelToWindow(model, window);
        window.setModel(&model);
        for (qint32 id = 1000; id <= 1003; ++id)
            cm.setPlayerName(id, QStringLiteral("p%1").arg(id));
    }

    void receive(const QByteArray& bytes)
    {
        mj::FrameAssembler assembler;
        for (message_t& frame : assembler.feed(QByteArrayView(bytes)).frames)
            cm.onMessage(std::make_shared<message_t>(std::move(frame)));
    }
};

}

class TestTableEvents : public QObject {
    Q_OBJECT

private slots:
    void everyGameRecordReachesTheModel_data();
    void everyGameRecordReachesTheModel();
    void everyEventButTheRoundEndHasARecord();
    void offersAndAnnouncementsReachTheWindowThroughTheModel_data();
    void offersAndAnnouncementsReachTheWindowThroughTheModel();
    void typedSignalFollowsTheStream();
};

void TestTableEvents::everyGameRecordReachesTheModel_data()
{
    QTest::addColumn<int>("classId");
    QTest::addColumn<QByteArray>("bytes");
    addRecordRows(styx::game_records {});
}

void TestTableEvents::everyGameRecordReachesTheModel()
{
    QFETCH(int, classId);
    QFETCH(QByteArray, bytes);
    const auto expected = expectations().find(classId);
    QVERIFY2(expected != expectations().end(), "a game record without its events in this test");

    OpenTable t;
    QSignalSpy events(&t.cm.game(), &GameService::tableEvent);
    QSignalSpy failures(&t.cm, &ConnectionManager::exceptionCaught);
    const qint64 routed = t.router.eventsRouted();
    const qsizetype mark = t.window.names.size();
    t.receive(bytes);

    QCOMPARE(failures.count(), expected->second.answered ? 1 : 0);
    QStringList names;
    for (const QList<QVariant>& args : events) {
        QCOMPARE(args.at(0).value<qint32>(), tableId);
        names << QString::fromLatin1(tableEventName(args.at(1).value<TableEvent>()));
    }
    QCOMPARE(names, expected->second.events);
    // Each event decoded once reached the table's model once.
    QCOMPARE(t.router.eventsRouted() - routed, qint64(names.size()));
    QCOMPARE(t.router.eventsDropped(), 0);
    for (const QString& call : expected->second.windowCalls)
        QVERIFY2(t.window.namesFrom(mark).contains(call), qPrintable(t.window.namesFrom(mark).join(u' ')));
}

// An event no record carries would be written for nothing; the round's money result is
// declared for the table before the server sends it.
void TestTableEvents::everyEventButTheRoundEndHasARecord()
{
    std::set<QString> decoded;
    for (const auto& [classId, expected] : expectations())
        decoded.insert(expected.events.begin(), expected.events.end());
    std::set<QString> all = allEventNames(std::make_index_sequence<std::variant_size_v<TableEvent>> {});
    QCOMPARE(all.size(), std::variant_size_v<TableEvent>);
    all.erase(QString::fromLatin1(table_event::EndOfRound::name));
    QCOMPARE(QStringList(decoded.begin(), decoded.end()), QStringList(all.begin(), all.end()));
}

void TestTableEvents::offersAndAnnouncementsReachTheWindowThroughTheModel_data()
{
    QTest::addColumn<TableEvent>("event");
    QTest::addColumn<QString>("expected");
    const TimeSpan span = someSeconds();
    const meld_offer_vector offers = offer(PONG, tile(3));
    QTest::addRow("meld offer") << TableEvent(table_event::MeldSuggestion { span, offers })
                                << "showMeldSuggestion(1, 1001, 3, true)";
    QTest::addRow("concealed offer") << TableEvent(table_event::ConcealedMeldSuggestion { span, offers })
                                     << "showConcealedMeldSuggestion(1)";
    QTest::addRow("rob the kong offer") << TableEvent(table_event::RobTheKongSuggestion { span, offers })
                                        << "showRobTheKongSuggestion(1)";
    QTest::addRow("replacement offer") << TableEvent(table_event::ReplacementMeldSuggestion { span, offers })
                                       << "showReplacementMeldSuggestion(1)";
    QTest::addRow("end of round") << TableEvent(table_event::EndOfRound { MonetaryRoundScores(3) })
                                  << "showRoundEnd(3)";
    QTest::addRow("time-out") << TableEvent(table_event::TimeoutOccurred {}) << "showTimeout()";
    QTest::addRow("mahjong, riichi table")
        << TableEvent(table_event::MahjongDeclared { 1002 }) << "showMahjongClaim(1002, 2)";
    QTest::addRow("pong claim") << TableEvent(table_event::MeldClaimed { 1003, PONG, tile(3) })
                                << "showMeldClaim(1003, 2)";
    QTest::addRow("kong claim") << TableEvent(table_event::MeldClaimed { 1003, KONG, tile(3) })
                                << "showMeldClaim(1003, 8)";
}

void TestTableEvents::offersAndAnnouncementsReachTheWindowThroughTheModel()
{
    QFETCH(TableEvent, event);
    QFETCH(QString, expected);
    OpenTable t;
    // West's discard, which the meld offer claims.
    t.cm.game().publish(tableId,
        table_event::GameData { 1, server_game_state::TILE_DISCARDED_STATE,
            { PlayerData(me, QStringLiteral("Me")), PlayerData(1001, QStringLiteral("p1001")) }, TableState {},
            WallState {} });
    t.cm.game().publish(tableId, table_event::TileDiscarded { 1001, tile(3) });
    const qsizetype mark = t.window.calls.size();

    t.cm.game().publish(tableId, event);
    QCOMPARE(t.window.calls.mid(mark), QStringList { expected });

    // A window no longer connected to the model hears nothing of the table.
    t.model.disconnect(&t.window);
    t.cm.game().publish(tableId, event);
    QCOMPARE(t.window.calls.mid(mark), QStringList { expected });
}

MJ_TEST_MAIN(TestTableEvents)
void TestTableEvents::typedSignalFollowsTheStream()
{
    OpenTable t;
    QStringList heard;
    QObject context;
    QObject::connect(&t.cm.game(), &GameService::tableEvent, &context, [&](qint32 id, const TableEvent& event) {
        heard << QStringLiteral("stream %1 %2").arg(id).arg(QString::fromLatin1(tableEventName(event)));
    });
    QObject::connect(&t.cm, &ConnectionManager::tileDiscarded, &context,
        [&](qint32 id, qint32 playerId, tile) { heard << QStringLiteral("typed %1 %2").arg(id).arg(playerId); });
    t.receive(framed<styx::tile_discarded>());
    QCOMPARE(heard, QStringList({ QStringLiteral("stream 7 discard"), QStringLiteral("typed 7 1001") }));
}

#include "tst_table_events.moc"
