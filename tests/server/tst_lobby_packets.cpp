// Lobby table packets byte for byte: snapshots, updates and removals turned into records
// and change lists, the filtered join and its answers.

#include "domain/TableInfo.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/LobbyPackets.h"
#include "server/RequestRegistry.h"
#include "support/ReceivedMessages.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "support/WireTap.h"
#include "support/WireTestUtil.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

using mjtest::errorText;
using mjtest::received;
using mjtest::wire;

namespace {

// Parameter entries: string key, type byte (01 integer, 00 text), value block.
const char* const gameType2 = "00 09 47 41 4D 45 5F 54 59 50 45  01  00 00 00 04 00 00 00 02";
// The same GAME_TYPE entry with value 3, which a snapshot must reject as outside its table.
const char* const gameType3 = "00 09 47 41 4D 45 5F 54 59 50 45  01  00 00 00 04 00 00 00 03";
const char* const ruleset5 = "00 07 52 55 4C 45 53 45 54  01  00 00 00 04 00 00 00 05";
const char* const speed15000 = "00 05 53 50 45 45 44  01  00 00 00 04 00 00 3A 98";
const char* const speed20000 = "00 05 53 50 45 45 44  01  00 00 00 04 00 00 4E 20";
// SPEED carried with the text type byte. valueOfTheWrongKindIsSkipped expects it to be logged and
// skipped.
const char* const speedAsText = "00 05 53 50 45 45 44  00  00 00 00 06 00 04 66 61 73 74"; // "fast"
// A SETTLEMENT entry. The snapshot tests expect its 2 to arrive as value.settlement 3, while 6 is
// rejected.
const char* const settlement2 = "00 0A 53 45 54 54 4C 45 4D 45 4E 54  01  00 00 00 04 00 00 00 02";
const char* const settlement6 = "00 0A 53 45 54 54 4C 45 4D 45 4E 54  01  00 00 00 04 00 00 00 06";
const char* const bots1 = "00 0E 4E 55 4D 42 45 52 5F 4F 46 5F 42 4F 54 53  01  00 00 00 04 00 00 00 01";
// "[300,100,-100,-300]"
const char* const bonusTable = "00 0B 42 4F 4E 55 53 5F 54 41 42 4C 45  00  00 00 00 15 "
                               "00 13 5B 33 30 30 2C 31 30 30 2C 2D 31 30 30 2C 2D 33 30 30 5D";
// "[1,2,3,4]"
const char* const unbalancedBonusTable
    = "00 0B 42 4F 4E 55 53 5F 54 41 42 4C 45  00  00 00 00 0B 00 09 5B 31 2C 32 2C 33 2C 34 5D";
// "1,2,3,4"
const char* const bareBonusTable = "00 0B 42 4F 4E 55 53 5F 54 41 42 4C 45  00  00 00 00 09 00 07 31 2C 32 2C 33 2C 34";
// These entries feed the "other keys" snapshot row, which expects each one to set its own
// TableInfo field.
const char* const bet100 = "00 03 42 45 54  01  00 00 00 04 00 00 00 64";
const char* const fee10 = "00 03 46 45 45  01  00 00 00 04 00 00 00 0A";
const char* const mttId77 = "00 06 4D 54 54 5F 49 44  01  00 00 00 04 00 00 00 4D";
const char* const aborted1 = "00 07 41 42 4F 52 54 45 44  01  00 00 00 04 00 00 00 01";
const char* const windRounds1 = "00 0B 57 49 4E 44 5F 52 4F 55 4E 44 53  01  00 00 00 04 00 00 00 01";
const char* const minDoubles3 = "00 0B 4D 49 4E 5F 44 4F 55 42 4C 45 53  01  00 00 00 04 00 00 00 03";
const char* const minDoubles4 = "00 0B 4D 49 4E 5F 44 4F 55 42 4C 45 53  01  00 00 00 04 00 00 00 04";
const char* const maxDoubles8 = "00 0B 4D 41 58 5F 44 4F 55 42 4C 45 53  01  00 00 00 04 00 00 00 08";
const char* const maxDoubles10 = "00 0B 4D 41 58 5F 44 4F 55 42 4C 45 53  01  00 00 00 04 00 00 00 0A";
const char* const pcIndex2 = "00 08 50 43 5F 49 4E 44 45 58  01  00 00 00 04 00 00 00 02";
const char* const minScore5 = "00 09 4D 49 4E 5F 53 43 4F 52 45  01  00 00 00 04 00 00 00 05";
const char* const startScore25000 = "00 0B 53 54 41 52 54 5F 53 43 4F 52 45  01  00 00 00 04 00 00 61 A8";
// RAKE arrives as text, and the row expects the record to stay unchanged by it.
const char* const rake5 = "00 04 52 41 4B 45  00  00 00 00 03 00 01 35"; // "5"
const char* const minPlayers2 = "00 0B 4D 49 4E 5F 50 4C 41 59 45 52 53  01  00 00 00 04 00 00 00 02";
// A key the decoder does not read. It must be passed over without changing the record or failing
// the packet.
const char* const unknownKey = "00 05 43 4F 4C 4F 52  01  00 00 00 04 00 00 00 01"; // COLOR
// Keys of removed parameters.
const char* const keyBots = "00 0E 4E 55 4D 42 45 52 5F 4F 46 5F 42 4F 54 53";
// Removal lists carry only keys. The update rows expect each removal to reset its field in its own
// way.
const char* const keyBonus = "00 0B 42 4F 4E 55 53 5F 54 41 42 4C 45";
const char* const keyRuleset = "00 07 52 55 4C 45 53 45 54";
const char* const keySettlement = "00 0A 53 45 54 54 4C 45 4D 45 4E 54";
const char* const keyGameType = "00 09 47 41 4D 45 5F 54 59 50 45";
const char* const keySpeed = "00 05 53 50 45 45 44";

// Builds the record a decoded snapshot entry must equal. Capacity comes from the seat and seated
// counts with 0 as its third value, and value.players mirrors the seat count. Every other field
// keeps TableInfo's defaults, which is what an entry without parameters must produce.
TableInfo table(qint32 id, const QString& address, const QString& name, int seats, int seated)
{
    TableInfo t;
    t.id = id;
    t.address = address;
    t.name = name;
    t.capacity = TableCapacity(seats, seated, 0);
    t.value.players = seats;
    return t;
}

// The record the update tests start from: a Hong Kong full game at table 11.
TableInfo hongKongTable()
{
    // Game type and ruleset are set on both the record and, for ruleset, the value block. This
    // lets the update rows show which copy a removal touches.
    TableInfo t = table(11, QStringLiteral("101/Regular/HongKong"), QStringLiteral("HK"), 4, 2);
    t.gameType = 2;
    t.ruleset = 5;
    t.value.ruleset = 5;
    t.value.settlement = 3;
    t.capacity.bots = 1;
    // The bonus list mirrors the bonusTable entry, and removing BONUS_TABLE must clear it again.
    t.value.setPlaceBonuses({ 300, 100, -100, -300 });
    t.speed = 15000;
    t.minDoubles = 3;
    return t;
}

}

// QCOMPARE prints values through a toString overload. It frees the returned buffer with delete[],
// which is why the text is handed over through qstrdup. The text is whatever TableInfo's QDebug
// stream operator writes.
char* toString(const TableInfo& info)
{
    QString text;
    QDebug(&text) << info;
    return qstrdup(text.toUtf8().constData());
}

using TableList = QList<TableInfo>;
using Edit = std::function<void(TableInfo&)>;

class TestLobbyPackets : public QObject {
    Q_OBJECT

private slots:
    void snapshots_data();
    void snapshots();
    void updatesApplyInOrder_data();
    void updatesApplyInOrder();
    void badServerValuesEndTheSession_data();
    void badServerValuesEndTheSession();
    void valueOfTheWrongKindIsSkipped();
    void tableRemoved();
    void lobbyOverTheScriptedServer();
    void recordsWriteTheSameBytes();
    void filterJoinRequestBytes();
    void filterJoinAnswers_data();
    void filterJoinAnswers();
    void answerForAnotherRequestClass_data();
    void answerForAnotherRequestClass();
    void tableAvailableJoinsIt();
};

// payload is a whole message built from hex groups by wire(). 8F carries one table and 99 a
// counted list. expected lists the TableInfo each tableInfoUpdate signal must carry, in order.
void TestLobbyPackets::snapshots_data()
{
    QTest::addColumn<message_t>("payload");
    QTest::addColumn<TableList>("expected");

    // An entry holds the id, address, name, seat count, seated count and parameter count, here
    // with no parameters.
    QTest::addRow("one table without parameters") << wire(
        { "8F", "00 00 00 07", "00 05 31 30 31 2F 52" /* "101/R" */, "00 02 54 31" /* "T1" */, "00 04", "00 02",
            "00 00 00 00" }) << TableList { table(7, QStringLiteral("101/R"), QStringLiteral("T1"), 4, 2) };

    // The wire entry has no MIN_DOUBLES and only one seated player, so those two fields differ
    // from the starting record. Its SETTLEMENT value 2 still has to yield the record's
    // value.settlement 3.
    TableInfo hongKong = hongKongTable();
    hongKong.minDoubles = -1;
    hongKong.capacity.seated = 1;
    QTest::addRow("list of two tables") << wire({ "99", "00 00 00 02", // two entries
        "00 00 00 07", "00 05 31 30 31 2F 52", "00 02 54 31", "00 04", "00 02", "00 00 00 00", "00 00 00 0B",
        "00 14 31 30 31 2F 52 65 67 75 6C 61 72 2F 48 6F 6E 67 4B 6F 6E 67", "00 02 48 4B", "00 04", "00 01",
        "00 00 00 06", gameType2, ruleset5, speed15000, settlement2, bonusTable,
        bots1 }) << TableList { table(7, QStringLiteral("101/R"), QStringLiteral("T1"), 4, 2), hongKong };

    TableInfo rest = table(9, QStringLiteral("101/R"), QStringLiteral("T1"), 3, 0);
    rest.value.stake = 100;
    rest.value.fee = 10;
    rest.tournamentId = 77;
    rest.aborted = true;
    rest.windRounds = 1;
    // Only the fields whose keys are listed take values. The same record is expected whether or
    // not rake, min players and the unknown key come after them.
    rest.gameType = 2; // east only is a display matter
    rest.minDoubles = 3;
    rest.maxDoubles = 8;
    rest.pcIndex = 2;
    rest.minScore = 5;
    rest.startScore = 25000;
    QTest::addRow("the other keys; rake, min players and unknown keys change nothing") << wire(
        { "8F", "00 00 00 09", "00 05 31 30 31 2F 52", "00 02 54 31", "00 03", "00 00", "00 00 00 0E", bet100, fee10,
            mttId77, aborted1, windRounds1, gameType2, minDoubles3, maxDoubles8, pcIndex2, minScore5, startScore25000,
            rake5, minPlayers2, unknownKey }) << TableList { rest };

    // The two-byte counts are read as signed, so all-ones bytes come out as −1 and −2 rather than
    // large positives.
    QTest::addRow("counts are signed") << wire({ "8F", "00 00 00 07", "00 05 31 30 31 2F 52", "00 02 54 31", "FF FF",
        "FF FE", "00 00 00 00" }) << TableList { table(7, QStringLiteral("101/R"), QStringLiteral("T1"), -1, -2) };
    // A list with zero entries must decode without error and emit no signal.
    QTest::addRow("empty list") << wire({ "99", "00 00 00 00" }) << TableList {};
}

// Feeds one received message straight into the manager without a connection. The test requires
// that no exceptionCaught text was raised and that one signal per table arrives in packet order.
void TestLobbyPackets::snapshots()
{
    QFETCH(message_t, payload);
    QFETCH(TableList, expected);

    ConnectionManager cm(false);
    QSignalSpy tables(&cm, &ConnectionManager::tableInfoUpdate);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.onMessage(received(payload));
    QCOMPARE(errorText(failures), std::string());
    QCOMPARE(tables.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(tables.at(i).at(0).value<TableInfo>(), expected.at(i));
}

// seated lists the seated count each update entry carries. edit turns hongKongTable() into the
// record a receiver must end with after every entry is applied in turn.
void TestLobbyPackets::updatesApplyInOrder_data()
{
    QTest::addColumn<message_t>("payload");
    QTest::addColumn<QList<int>>("seated"); // per update entry
    QTest::addColumn<Edit>("edit"); // from the starting record to the expected one

    // One update for table 11 changes SPEED and MIN_DOUBLES and removes NUMBER_OF_BOTS and
    // BONUS_TABLE. The bot count drops to 0 and the place bonuses are cleared.
    QTest::addRow("changed and removed parameters") << wire(
        { "90", "00 00 00 0B", "00 03", "00 00 00 02", speed20000, minDoubles4, "00 00 00 02", keyBots, keyBonus })
                                                    << QList<int> { 3 } << Edit([](TableInfo& t) {
                                                           t.speed = 20000;
                                                           t.minDoubles = 4;
                                                           t.capacity.bots = 0;
                                                           t.value.clearPlaceBonuses();
                                                       });
    // Removing RULESET resets the record's ruleset to 0 but leaves value.ruleset at 5.
    QTest::addRow("removed ruleset keeps the money block's")
        << wire({ "90", "00 00 00 0B", "00 02", "00 00 00 00", "00 00 00 01", keyRuleset }) << QList<int> { 2 }
        << Edit([](TableInfo& t) { t.ruleset = 0; });
    // Removing SETTLEMENT leaves the record exactly as it was.
    QTest::addRow("removed settlement is not reset")
        << wire({ "90", "00 00 00 0B", "00 02", "00 00 00 00", "00 00 00 01", keySettlement }) << QList<int> { 2 }
        << Edit([](TableInfo&) {});
    // Removing GAME_TYPE sets the game type to −1 and also zeroes value.settlement.
    QTest::addRow("removed game type clears the stake type")
        << wire({ "90", "00 00 00 0B", "00 02", "00 00 00 00", "00 00 00 01", keyGameType }) << QList<int> { 2 }
        << Edit([](TableInfo& t) {
               t.gameType = -1;
               t.value.settlement = 0;
           });
    // The entry both sets SPEED and removes it. Changes are applied before removals, so the speed
    // ends at −1, not 20000.
    QTest::addRow("change first, then reset of the same key")
        << wire({ "90", "00 00 00 0B", "00 02", "00 00 00 01", speed20000, "00 00 00 01", keySpeed })
        << QList<int> { 2 } << Edit([](TableInfo& t) { t.speed = -1; });
    // 9A carries a list of two updates to table 11. The second has no changes or removals, so it
    // only moves the seated count from 4 to 1.
    QTest::addRow("list of updates in order") << wire({ "9A", "00 00 00 02", "00 00 00 0B", "00 04", "00 00 00 01",
        maxDoubles10, "00 00 00 00", "00 00 00 0B", "00 01", "00 00 00 00", "00 00 00 00" })
                                              << QList<int> { 4, 1 } << Edit([](TableInfo& t) { t.maxDoubles = 10; });
}

void TestLobbyPackets::updatesApplyInOrder()
{
    QFETCH(message_t, payload);
    QFETCH(QList<int>, seated);
    QFETCH(Edit, edit);

    ConnectionManager cm(false);
    // tableUpdated comes from the lobby service, not the manager. Its arguments are the table id,
    // the seated count and the TableInfoUpdates.
    QSignalSpy updates(&cm.lobby(), &LobbyService::tableUpdated);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.onMessage(received(payload));
    QCOMPARE(errorText(failures), std::string());
    QCOMPARE(updates.count(), seated.size());

    TableInfo held = hongKongTable();
    TableInfo expected = hongKongTable();
    edit(expected);
    for (int i = 0; i < seated.size(); ++i) {
        QCOMPARE(updates.at(i).at(0).toInt(), 11);
        QCOMPARE(updates.at(i).at(1).toInt(), seated.at(i));
        // What a receiver does with the signal.
        held.applyUpdates(updates.at(i).at(2).value<TableInfoUpdates>());
        // The seated count arrives as a separate argument, so the receiver copies it into the
        // record itself after applying the updates.
        held.capacity.seated = updates.at(i).at(1).toInt();
    }
    // Only the last entry's seated count survives the loop, so that is the one expected.
    expected.capacity.seated = seated.last();
    QCOMPARE(held, expected);
}

// Each row is a message the decoder must refuse. It raises exactly one exceptionCaught with the
// given text and emits no table or update.
void TestLobbyPackets::badServerValuesEndTheSession_data()
{
    QTest::addColumn<message_t>("payload");
    QTest::addColumn<QString>("error"); // empty: any text of the codec

    // The start of an 8F snapshot up to and including the seated count. Each row appends its own
    // parameter count and entry.
    const char* head[] = { "8F", "00 00 00 07", "00 05 31 30 31 2F 52", "00 02 54 31", "00 04", "00 02" };
    QTest::addRow("unbalanced bonus table")
        << wire({ head[0], head[1], head[2], head[3], head[4], head[5], "00 00 00 01", unbalancedBonusTable })
        << QStringLiteral("Unbalanced bonus table from server");
    QTest::addRow("bonus table without brackets")
        << wire({ head[0], head[1], head[2], head[3], head[4], head[5], "00 00 00 01", bareBonusTable })
        << QStringLiteral("Invalid bonus table format");
    QTest::addRow("game type outside its table")
        << wire({ head[0], head[1], head[2], head[3], head[4], head[5], "00 00 00 01", gameType3 })
        << QStringLiteral("illegal game_type value 3");
    // The type byte 7 is neither integer nor text, which ends the session instead of skipping the
    // entry as a wrong-kind value does.
    QTest::addRow("unknown parameter type") << wire({ head[0], head[1], head[2], head[3], head[4], head[5],
        "00 00 00 01", "00 05 53 50 45 45 44  07  00 00 00 04 00 00 3A 98" })
                                            << QStringLiteral("invalid param type received: 7");
    // The message stops after the seat count, so the row checks only that the codec reported some
    // error.
    QTest::addRow("snapshot cut short") << wire({ head[0], head[1], head[2], head[3], head[4] }) << QString();
    // Found while the packet is handled, not later in a receiver applying the list.
    QTest::addRow("settlement outside its table in an update")
        << wire({ "90", "00 00 00 0B", "00 02", "00 00 00 01", settlement6, "00 00 00 00" })
        << QStringLiteral("illegal settlement value 6");
    // The bonus table is checked while the update is decoded too, not only in snapshots.
    QTest::addRow("unbalanced bonus table in an update")
        << wire({ "90", "00 00 00 0B", "00 02", "00 00 00 01", unbalancedBonusTable, "00 00 00 00" })
        << QStringLiteral("Unbalanced bonus table from server");
}

// One failure only: a second exceptionCaught from the same packet would fail the count. Both the
// table and update spies must stay empty.
void TestLobbyPackets::badServerValuesEndTheSession()
{
    QFETCH(message_t, payload);
    QFETCH(QString, error);

    ConnectionManager cm(false);
    QSignalSpy tables(&cm, &ConnectionManager::tableInfoUpdate);
    QSignalSpy updates(&cm.lobby(), &LobbyService::tableUpdated);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.onMessage(received(payload));
    QCOMPARE(failures.count(), 1);
    if (error.isEmpty())
        QVERIFY(!errorText(failures).empty());
    else
        QCOMPARE(QString::fromStdString(errorText(failures)), error);
    QCOMPARE(tables.count(), 0);
    QCOMPARE(updates.count(), 0);
}

// A known key with the wrong value kind is logged as critical and skipped instead of ending the
// session. QTest::ignoreMessage both expects that log line and keeps it from failing the test.
void TestLobbyPackets::valueOfTheWrongKindIsSkipped()
{
    ConnectionManager cm(false);
    QSignalSpy tables(&cm, &ConnectionManager::tableInfoUpdate);
    QTest::ignoreMessage(QtCriticalMsg, "bad param: \"SPEED\" type:1");
    cm.onMessage(received(wire({ "8F", "00 00 00 07", "00 05 31 30 31 2F 52", "00 02 54 31", "00 04", "00 02",
        "00 00 00 02", speedAsText, minDoubles3 })));
    QCOMPARE(tables.count(), 1);
    const auto info = tables.first().at(0).value<TableInfo>();
    // The skipped SPEED keeps its default of −1, while MIN_DOUBLES after it is still read as 3.
    QCOMPARE(info.speed, -1);
    QCOMPARE(info.minDoubles, 3);
}

// A 93 message carries only the removed table's id, and that id, 42 here, is the one argument of
// tableRemoved.
void TestLobbyPackets::tableRemoved()
{
    ConnectionManager cm(false);
    QSignalSpy removed(&cm, &ConnectionManager::tableRemoved);
    cm.onMessage(received(wire({ "93", "00 00 00 2A" })));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(0).toInt(), 42);
}

// Subscription, snapshot, update and removal over a real connection, as the lobby sees them.
void TestLobbyPackets::lobbyOverTheScriptedServer()
{
    // The script has the server answer the 0x91 request frame, matched byte for byte, with three
    // framed messages: a two-table snapshot, an update for table 11, and the removal of table 7.
    fakeserver::ScriptedServer server;
    mjtest::scriptLogin(server, 42);
    server.expect(
        0x91, mjtest::exactly("00 00 00 13 91 00 00 00 00 65 00 07 52 65 67 75 6C 61 72"), [](const message_t&) {
            return std::vector<message_t> {
                mjtest::framed(wire({ "99", "00 00 00 02", "00 00 00 07", "00 05 31 30 31 2F 52", "00 02 54 31",
                    "00 04", "00 02", "00 00 00 00", "00 00 00 0B",
                    "00 14 31 30 31 2F 52 65 67 75 6C 61 72 2F 48 6F 6E 67 4B 6F 6E 67", "00 02 48 4B", "00 04",
                    "00 01", "00 00 00 06", gameType2, ruleset5, speed15000, settlement2, bonusTable, bots1 })),
                mjtest::framed(wire({ "90", "00 00 00 0B", "00 03", "00 00 00 02", speed20000, minDoubles4,
                    "00 00 00 02", keyBots, keyBonus })),
                mjtest::framed(wire({ "93", "00 00 00 07" }))
            };
        });
    // The server then waits for the 0x92 frame for the same address. The handler below sends it
    // only once the removal has arrived.
    server.expect(0x92, mjtest::exactly("00 00 00 13 92 00 00 00 00 65 00 07 52 65 67 75 6C 61 72"));
    server.closeConnection();
    QVERIFY(server.start());

    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy tables(&cm, &ConnectionManager::tableInfoUpdate);
    QSignalSpy updates(&cm.lobby(), &LobbyService::tableUpdated);
    QSignalSpy removed(&cm, &ConnectionManager::tableRemoved);
    // The subscription goes out only after loginSuccess, so the 0x91 frame follows the scripted
    // login.
    connect(
        &cm, &ConnectionManager::loginSuccess, &cm, [&cm] { cm.lobby_table_subscribe(QStringLiteral("101/Regular")); });
    // Unsubscribing on tableRemoved ties the last expected frame to the removal, which is the
    // final message the server sends.
    connect(&cm, &ConnectionManager::tableRemoved, &cm,
        [&cm] { cm.lobby_table_unsubscribe(QStringLiteral("101/Regular")); });
    // logInAndRunScript drives the connection through the script, and its report must be empty.
    QCOMPARE(mjtest::logInAndRunScript(cm, server), QString());
    QCOMPARE(errorText(failures), std::string());

    TableInfo hongKong = hongKongTable();
    hongKong.minDoubles = -1;
    hongKong.capacity.seated = 1;
    QCOMPARE(tables.count(), 2);
    QCOMPARE(tables.at(0).at(0).value<TableInfo>(), table(7, QStringLiteral("101/R"), QStringLiteral("T1"), 4, 2));
    QCOMPARE(tables.at(1).at(0).value<TableInfo>(), hongKong);

    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first().at(0).toInt(), 11);
    QCOMPARE(updates.first().at(1).toInt(), 3);
    // Applying the received update to the received record must give the same result as the
    // in-memory updatesApplyInOrder case for the same bytes.
    TableInfo held = tables.at(1).at(0).value<TableInfo>();
    held.applyUpdates(updates.first().at(2).value<TableInfoUpdates>());
    hongKong.speed = 20000;
    hongKong.minDoubles = 4;
    hongKong.capacity.bots = 0;
    hongKong.value.clearPlaceBonuses();
    QCOMPARE(held, hongKong);

    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(0).toInt(), 7);
}

void TestLobbyPackets::recordsWriteTheSameBytes()
{
    // The scripted server writes these records; they must give the bytes read above.
    const styx::table_snapshot_packet snapshot { { 7, "101/R", "T1", 4, 2, {} } };
    MJ_COMPARE_BYTES(mjtest::payloadOf(styx::encode(snapshot)),
        wire({ "8F", "00 00 00 07", "00 05 31 30 31 2F 52", "00 02 54 31", "00 04", "00 02", "00 00 00 00" }));
    // The update both sets and removes SPEED, like the change-then-reset row. Its encoding must
    // keep the change list ahead of the removal list.
    const styx::table_update_packet update { { 11, 3, { styx::make_int32_param("SPEED", 20000) }, { "SPEED" } } };
    MJ_COMPARE_BYTES(mjtest::payloadOf(styx::encode(update)),
        wire({ "90", "00 00 00 0B", "00 03", "00 00 00 01", speed20000, "00 00 00 01", keySpeed }));
}

// filter_join sends the request and returns its sequence number. The whole frame is rebuilt around
// that number, since it differs between runs.
void TestLobbyPackets::filterJoinRequestBytes()
{
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    const int seq = cm.filter_join(2, 0, 15000, 5);
    // The request stays registered under its sequence number until an answer comes.
    QCOMPARE(cm.filterJoinRequests().contains(seq), true);
    // The number goes on the wire as four bytes, written here as eight hex digits.
    const QByteArray seqHex = QByteArray::number(seq, 16).rightJustified(8, '0');
    const std::string expected = "00 00 00 75 AA" + seqHex.toStdString()
        + "00 00 00 65" // game id 101
          "00 01 2F" // address "/"
          "00 00 00 05" // five filters: entry, then match code
          "00 09 5F 43 41 50 41 43 49 54 59  01  00 00 00 04 00 00 00 02  03" // _CAPACITY
          "00 07 5F 53 45 41 54 45 44  01  00 00 00 04 00 00 00 01  03" // _SEATED
          "00 09 47 41 4D 45 5F 54 59 50 45  01  00 00 00 04 00 00 00 00  00" // GAME_TYPE
          "00 05 53 50 45 45 44  01  00 00 00 04 00 00 3A 98  00" // SPEED
          "00 07 52 55 4C 45 53 45 54  01  00 00 00 04 00 00 00 05  00"; // RULESET
    // waitForTail waits until the written bytes end with the frame. The full comparison then shows
    // nothing else was written before it.
    QVERIFY(tap.waitForTail(mjtest::hex(expected.c_str())));
    MJ_COMPARE_BYTES(tap.bytes(), mjtest::hex(expected.c_str()));
    // Takes the request out of the registry that filter_join left it in.
    cm.filterJoinRequests().take(seq);
}

// requestClass picks the kind of request registered first: 170 for a join, 172 for a cancel.
// answer is the reply split at '|', where the sequence number is spliced in. signal names the one
// signal that must fire, with arguments as listed.
void TestLobbyPackets::filterJoinAnswers_data()
{
    QTest::addColumn<int>("requestClass");
    QTest::addColumn<QString>("answer"); // hex after the sequence number
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariantList>("arguments"); // -2 stands for the sequence number

    QTest::addRow("seating") << 170 << "AB|00 00 00 00 00 00 03"
                             << "seating" << QVariantList {};
    QTest::addRow("waiting list") << 170 << "AB|00 00 00 00 00 00 04"
                                  << "waitingList" << QVariantList { -2 };
    QTest::addRow("failed") << 170 << "AB|00 00 00 00 00 00 01"
                            << "filterJoinFailed" << QVariantList {};
    // Status values other than seating, waiting list and failed all count as a failed join.
    QTest::addRow("status 0 is denied") << 170 << "AB|00 00 00 00 00 00 00"
                                        << "filterJoinFailed" << QVariantList {};
    QTest::addRow("status 2 is denied") << 170 << "AB|00 00 00 00 00 00 02"
                                        << "filterJoinFailed" << QVariantList {};
    QTest::addRow("cancelled") << 172 << "AD|00"
                               << "waitingListCancelled" << QVariantList { -2 };
    // A denied cancel reports true and a failed one false, both through the same signal.
    QTest::addRow("cancel denied") << 172 << "AD|02"
                                   << "waitingListCancelFailed" << QVariantList { true };
    QTest::addRow("cancel failed") << 172 << "AD|01"
                                   << "waitingListCancelFailed" << QVariantList { false };
}

// Registers a request of the row's class, answers it with the row's bytes, and checks that exactly
// the named signal fired once with the expected arguments.
void TestLobbyPackets::filterJoinAnswers()
{
    QFETCH(int, requestClass);
    QFETCH(QString, answer);
    QFETCH(QString, signal);
    QFETCH(QVariantList, arguments);

    ConnectionManager cm(false);
    QSignalSpy seating(&cm, &ConnectionManager::seating);
    QSignalSpy waiting(&cm, &ConnectionManager::waitingList);
    QSignalSpy failed(&cm, &ConnectionManager::filterJoinFailed);
    QSignalSpy cancelled(&cm, &ConnectionManager::waitingListCancelled);
    QSignalSpy cancelFailed(&cm, &ConnectionManager::waitingListCancelFailed);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // Maps each row's signal name to its spy, so the loop can require one emission from the named
    // spy and none from the rest.
    const std::map<QString, QSignalSpy*> spies { { QStringLiteral("seating"), &seating },
        { QStringLiteral("waitingList"), &waiting }, { QStringLiteral("filterJoinFailed"), &failed },
        { QStringLiteral("waitingListCancelled"), &cancelled },
        { QStringLiteral("waitingListCancelFailed"), &cancelFailed } };

    const std::int32_t seq = cm.filterJoinRequests().next(requestClass);
    const QStringList parts = answer.split(QLatin1Char('|'));
    const QString seqHex = QString::number(seq, 16).rightJustified(8, QLatin1Char('0'));
    const QString text = parts.at(0) + seqHex + parts.at(1);
    // A failed join logs "cm:FAILED!" or "cm:DENIED!" as a warning. The pattern accepts either so
    // the log does not fail those rows.
    if (signal == QLatin1String("filterJoinFailed"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:(FAILED|DENIED)!$")));
    cm.onMessage(received(mjtest::hex(text.toLatin1().constData())));

    QCOMPARE(errorText(failures), std::string());
    // Any answer, including a failure, removes the request from the registry.
    QVERIFY(!cm.filterJoinRequests().contains(seq));
    for (const auto& [name, spy] : spies) {
        QCOMPARE(spy->count(), name == signal ? 1 : 0);
        if (name != signal)
            continue;
        const QVariantList actual = spy->first();
        QCOMPARE(actual.size(), arguments.size());
        for (int i = 0; i < arguments.size(); ++i) {
            // −2 in the row stands for the sequence number, which is only known once the request
            // is registered.
            const QVariant want = arguments.at(i) == QVariant(-2) ? QVariant(int(seq)) : arguments.at(i);
            QCOMPARE(actual.at(i), want);
        }
    }
}

// Each row answers a request with a reply of the other kind. error is the text exceptionCaught
// must carry, with the sequence number filled in.
void TestLobbyPackets::answerForAnotherRequestClass_data()
{
    QTest::addColumn<int>("requestClass");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("error"); // %1 stands for the sequence number

    QTest::addRow("join answer to a cancel") << 172 << "AB|00 00 00 00 00 00 03"
                                             << "received invalid seq no %1 for class 172";
    QTest::addRow("cancel answer to a join")
        << 170 << "AD|00"
        << "unexpected sequence number received in filtered join cancel response: %1";
}

// A reply whose class does not match the registered request raises one error naming the sequence
// number. Neither seating nor a cancellation is reported.
void TestLobbyPackets::answerForAnotherRequestClass()
{
    QFETCH(int, requestClass);
    QFETCH(QString, answer);
    QFETCH(QString, error);

    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy seating(&cm, &ConnectionManager::seating);
    QSignalSpy cancelled(&cm, &ConnectionManager::waitingListCancelled);
    const std::int32_t seq = cm.filterJoinRequests().next(requestClass);
    const QStringList parts = answer.split(QLatin1Char('|'));
    const QString text = parts.at(0) + QString::number(seq, 16).rightJustified(8, QLatin1Char('0')) + parts.at(1);
    cm.onMessage(received(mjtest::hex(text.toLatin1().constData())));
    QCOMPARE(QString::fromStdString(errorText(failures)), error.arg(seq));
    QCOMPARE(seating.count(), 0);
    QCOMPARE(cancelled.count(), 0);
}

// An AE message announcing a free table makes the manager send a join for it at once, with no call
// from the test.
void TestLobbyPackets::tableAvailableJoinsIt()
{
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    cm.onMessage(received(wire({ "AE", "00 00 00 05", "00 00 10 92", "01" })));
    // A join for table 4242, any seat, no options.
    const auto join = mjtest::hex("00 00 00 0E 1E 00 00 10 92 FF 00 00 00 00");
    // The join frame must be the only thing written, so the tap is compared whole after the tail
    // is seen.
    QVERIFY(tap.waitForTail(join));
    MJ_COMPARE_BYTES(tap.bytes(), join);
}

MJ_TEST_MAIN_CORE(TestLobbyPackets)
#include "tst_lobby_packets.moc"
