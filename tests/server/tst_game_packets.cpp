// Table membership packets and game packets, written byte by byte, fed to the manager and
// compared with the signals they produce; the larger game records field by field; and one
// game over the scripted server.

#include "base/Errors.h"
#include "fakeserver/GamePackets.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/SessionPackets.h"
#include "server/TablePackets.h"
#include "support/Frames.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "support/WireTap.h"
#include "support/WireTestUtil.h"

#include <QSignalSpy>
#include <QTest>

#include <map>

using mjtest::hex;
using Frames = std::vector<message_t>;

namespace {

// A top-level frame: class id and fields as written, with the length in front.
message_t top(const char* classAndFields)
{
    // Puts the length in front of the bytes given, giving a whole frame as the manager reads it at
    // the top level.
    return mjtest::framed(classAndFields);
}

// A game packet for table 7 from player 42: the inner frame (class id and fields as
// written) in a table envelope.
message_t game(const char* classAndFields)
{
    // Every game row therefore expects table 7 in its signals; the inner frame keeps its own
    // length inside the envelope.
    return mjtest::framed(mjtest::enveloped(hex("64 00 00 00 07 00 00 00 2A"), top(classAndFields)));
}

std::shared_ptr<message_t> received(const message_t& frame)
{
    // onMessage takes the frame without its length prefix, held in a shared pointer.
    return std::make_shared<message_t>(mjtest::payloadOf(frame));
}

// The texts of the manager's failure reports, so that a failure shows its reason.
QString failureTexts(const QSignalSpy& spy)
{
    // Joined into one string so that a failed compare against an empty string prints every reason
    // at once.
    QStringList out;
    for (const auto& args : spy)
        out << QString::fromStdString(args.at(0).value<std::string>());
    return out.join(QStringLiteral("; "));
}

QString text(qint64 v)
{
    return QString::number(v);
}
QString text(qint32 v)
{
    return QString::number(v);
}
QString text(bool v)
{
    // Booleans print as words so they stay apart from the numeric fields in event lines.
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(tile t)
{
    // A tile prints as its code alone.
    return QString::number(t.code);
}
QString text(const QString& s)
{
    return s;
}
QString text(const TimeSpan& span)
{
    // A time span prints as its start and end in milliseconds since the epoch, e.g. "1000..3000"
    // for the shared window.
    return QStringLiteral("%1..%2").arg(span.start().toMSecsSinceEpoch()).arg(span.end().toMSecsSinceEpoch());
}
QString text(const meld_offer& o)
{
    // An offer prints as "type:tile", with both as integers.
    return QStringLiteral("%1:%2").arg(int(o.type)).arg(int(o.t.code));
}
QString text(const meld_tuple& m)
{
    // Five fields in order: type, visibility, tile code, claim slot and claimed offset.
    return QStringLiteral("{%1,%2,%3,%4,%5}")
        .arg(int(m.type))
        .arg(m.visibility)
        .arg(int(m.t.code))
        .arg(m.claimSlot)
        .arg(int(m.claimedOffset));
}
QString text(const PlayerData& p)
{
    return QStringLiteral("{%1 %2}").arg(p.id()).arg(p.name());
}
// Lists print as "[a,b]", each element through its own text overload, so nested types work as long
// as their element type has one.
template <class T> QString text(const std::vector<T>& list)
{
    QStringList parts;
    for (const T& v : list)
        parts << text(v);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}
QString text(const PrivatePlayerData& p)
{
    return QStringLiteral("%1 %2 %3").arg(text(p.tiles), text(p.active), text(p.furiten));
}
QString text(const EndHand& e)
{
    QStringList pids;
    // Only the player ids of the scores are printed, in the order the container iterates; scores
    // themselves are checked field by field in handEnd.
    for (const auto& [pid, score] : e.scores)
        pids << QString::number(pid);
    return QStringLiteral("%1 %2 [%3]").arg(text(e.gameOver)).arg(e.endType).arg(pids.join(QLatin1Char(',')));
}
QString text(const TableInfo& t)
{
    // Prints id, name, address and "seated/seats"; the address argument is part of the
    // two-argument arg call.
    return QStringLiteral("{%1 %2 %3 %4/%5}")
        .arg(t.id)
        .arg(t.name, t.address)
        .arg(t.capacity.seated)
        .arg(t.capacity.seats);
}

// Every table and game signal of the manager as one line of text, in emission order.
class EventLog {
public:
    // Each watch call connects one signal to a lambda with that signal's exact parameters;
    // m_context is the receiver, so every connection ends when the log is destroyed. startHand and
    // gameData are connected by hand because Seating, TableState and WallState have no text
    // overload, and only their ids and game state are logged.
    explicit EventLog(ConnectionManager& cm)
        : m_cm(cm)
    {
        watch(&ConnectionManager::watchSuccessful, "watchSuccessful");
        watch(&ConnectionManager::watchFailed, "watchFailed");
        watch(&ConnectionManager::alreadySeated, "alreadySeated");
        watch(&ConnectionManager::joinSuccessful, "joinSuccessful");
        watch(&ConnectionManager::joinFailed, "joinFailed");
        watch(&ConnectionManager::leaveSuccessful, "leaveSuccessful");
        watch(&ConnectionManager::leaveFailed, "leaveFailed");
        watch(&ConnectionManager::unwatchSuccessful, "unwatchSuccessful");
        watch(&ConnectionManager::unwatchFailed, "unwatchFailed");
        watch(&ConnectionManager::playerJoined, "playerJoined");
        watch(&ConnectionManager::playerLeft, "playerLeft");
        watch(&ConnectionManager::notifyWatching, "notifyWatching");
        watch(&ConnectionManager::notifySeated, "notifySeated");
        watch(&ConnectionManager::notifyInvited, "notifyInvited");
        watch(&ConnectionManager::kickPlayer, "kickPlayer");
        watch(&ConnectionManager::seatInfo, "seatInfo");
        watch(&ConnectionManager::tableSeated, "tableSeated");
        watch(&ConnectionManager::playerNameUpdate, "playerNameUpdate");
        watch(&ConnectionManager::tableInfoUpdate, "tableInfoUpdate");

        watch(&ConnectionManager::privatePlayerData, "privatePlayerData");
        watch(&ConnectionManager::tileDiscarded, "tileDiscarded");
        watch(&ConnectionManager::riichiDeclared, "riichiDeclared");
        watch(&ConnectionManager::tileClaimed, "tileClaimed");
        watch(&ConnectionManager::hiddenTilesFromWall, "hiddenTilesFromWall");
        watch(&ConnectionManager::meldDeclared, "meldDeclared");
        watch(&ConnectionManager::tilesFromWall, "tilesFromWall");
        watch(&ConnectionManager::meldSuggestion, "meldSuggestion");
        watch(&ConnectionManager::concealedMeldSuggestion, "concealedMeldSuggestion");
        watch(&ConnectionManager::robTheKongSuggestion, "robTheKongSuggestion");
        watch(&ConnectionManager::replacementMeldSuggestion, "replacementMeldSuggestion");
        watch(&ConnectionManager::playerShouldAct, "playerShouldAct");
        watch(&ConnectionManager::waitingFor, "waitingFor");
        watch(&ConnectionManager::waitingOver, "waitingOver");
        watch(&ConnectionManager::declareBonus, "declareBonus");
        watch(&ConnectionManager::handEnd, "handEnd");
        watch(&ConnectionManager::areYouReady, "areYouReady");
        watch(&ConnectionManager::timeoutOccured, "timeoutOccured");
        watch(&ConnectionManager::someoneDeclaredMahjong, "someoneDeclaredMahjong");
        watch(&ConnectionManager::playerIsReady, "playerIsReady");
        watch(&ConnectionManager::someoneDeclaredMeld, "someoneDeclaredMeld");
        watch(&ConnectionManager::kanDora, "kanDora");
        watch(&ConnectionManager::furitenChanged, "furitenChanged");
        watch(&ConnectionManager::activeChanged, "activeChanged");
        QObject::connect(&m_cm, &ConnectionManager::startHand, &m_context,
            [this](qint32 tableId, qint64 handId, const Seating&, const round_score_vector&, bool, const TableState&,
                const WallState&) { m_events << QStringLiteral("startHand(%1, %2)").arg(tableId).arg(handId); });
        QObject::connect(&m_cm, &ConnectionManager::gameData, &m_context,
            [this](qint32 tableId, qint64 handId, server_game_state::enum_t state, const std::vector<PlayerData>&,
                const TableState&, const WallState&) {
                m_events << QStringLiteral("gameData(%1, %2, %3)").arg(tableId).arg(handId).arg(int(state));
            });
    }

    // Returns a copy, so a caller can keep it while more events are logged.
    QStringList events() const { return m_events; }

private:
    template <class... A> void watch(void (ConnectionManager::*signal)(A...), const char* name)
    {
        // A signal whose argument type has no text overload after convert fails to compile here,
        // which is why every new signal needs a matching overload.
        QObject::connect(&m_cm, signal, &m_context, [this, name](A... args) {
            QStringList parts { text(convert(args))... };
            m_events << QStringLiteral("%1(%2)").arg(QLatin1String(name), parts.join(QStringLiteral(", ")));
        });
    }

    // Enumerations and small integers print as numbers.
    template <class T> static auto convert(const T& v)
    {
        // Enumerations widen to qint64 and integers narrower than qint32 widen to qint32, so
        // exactly one text overload matches; bool is kept apart so it still prints as a word, and
        // every other type is passed through unchanged.
        if constexpr (std::is_enum_v<T>)
            return qint64(v);
        else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) < sizeof(qint32))
            return qint32(v);
        else
            return v;
    }

    // The manager must outlive the log, since the connections use it as sender.
    ConnectionManager& m_cm;
    QObject m_context;
    // One line per emission, appended in the order the signals fire.
    QStringList m_events;
};

const char* const window = "00 00 00 00 00 00 03 E8 00 00 00 00 00 00 0B B8"; // 1000 .. 3000

QByteArray withWindow(const char* format)
{
    // QString::arg replaces the lowest-numbered placeholder, so the format must hold exactly one
    // %1 where the window belongs.
    return QString::fromLatin1(format).arg(QLatin1String(window)).toLatin1();
}

// Stores every argument of one signal emission.
template <class... A> struct Last {
    // Counts emissions and keeps a copy of the last one's arguments; decay_t stores referenced
    // arguments by value, so they stay readable after the emission returns.
    int count = 0;
    std::tuple<std::decay_t<A>...> args;
};

template <class... A> void record(ConnectionManager& cm, void (ConnectionManager::*signal)(A...), Last<A...>& last)
{
    // The manager itself is the receiver, so the connection lasts as long as it does; last is
    // captured by reference and must still exist whenever the signal fires.
    QObject::connect(&cm, signal, &cm, [&last](A... args) {
        ++last.count;
        last.args = std::make_tuple(args...);
    });
}

// The own player's turn: the tile just drawn is discarded at once.
class OwnTurn {
public:
    // Remembers the tiles of the latest draw and, when the own player is asked to act, discards
    // the first of them, so a script can expect that exact discard.
    explicit OwnTurn(ConnectionManager& cm)
    {
        QObject::connect(&cm, &ConnectionManager::tilesFromWall, &m_context,
            [this](qint32, const tile_vector& tiles, bool) { m_drawn = tiles; });
        QObject::connect(&cm, &ConnectionManager::playerShouldAct, &m_context,
            [this, &cm](qint32 tableId, const TimeSpan&, qint32 playerId) {
                // Only the own player's turn triggers a discard, and nothing is sent when no draw
                // has been seen yet; the drawn tiles are not cleared after the discard.
                if (playerId == cm.ownPlayerId() && !m_drawn.empty())
                    cm.discard_tile(tableId, playerId, m_drawn.front());
            });
    }

private:
    QObject m_context;
    // Replaced on every tilesFromWall, so only the most recent draw is ever discarded.
    tile_vector m_drawn;
};

}

class TestGamePackets : public QObject {
    Q_OBJECT

private slots:
    void packets_data();
    void packets();
    void probeIsAnswered();
    void gameData_data();
    void gameData();
    void startHand_data();
    void startHand();
    void handEnd();
    void failedWriteEndsTheHandler();
    void gameOverTheScriptedServer();
    void wholeHandOverTheScriptedServer();
    void endOfRoundCarriesItsScores();
    void demoTableAnswers();
    void sinksTakeEventsBeforeTheSignals();
    void sinksAddedOrRemovedWhileAnEventIsOut();
    void sinkFailureEndsTheDispatch();
};

void TestGamePackets::packets_data()
{
    // Each row gives one frame, the signal lines it must produce in order, a warning that must be
    // logged, and the manager's failure report.
    QTest::addColumn<message_t>("frame");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("warning"); // empty: none
    QTest::addColumn<QString>("error"); // null: none; "*": any text

    // A null string here means no failure may be reported, "*" accepts any one report, and other
    // text must match the report exactly.
    const QString none;
    const QString any = QStringLiteral("*");

    // Table membership (top level).
    QTest::addRow("seat info, name after the seat")
        << top("0F 00 00 00 07 02 01 00 00 00 2A 00 03 42 6F 62 00 00 00 00")
        << QStringList { "seatInfo(7, 2, 1)", "playerNameUpdate(42, Bob)" } << QString() << none;
    // On success the trailing code is ignored, whatever its value.
    QTest::addRow("join accepted, any code")
        << top("1F 00 00 00 07 FF 00 00 00 00 05") << QStringList { "joinSuccessful(7)" } << QString() << none;
    QTest::addRow("join failed, code 2") << top("1F 00 00 00 07 FF 01 00 00 00 02")
                                         << QStringList { "joinFailed(7, 2)" } << QString() << none;
    // Only a watch answer says "already seated"; a join answered with status 3 is refused.
    QTest::addRow("join answered with status 3")
        << top("1F 00 00 00 07 FF 03 00 00 00 02") << QStringList { "joinFailed(7, 2)" } << QString() << none;
    // A failure code of -1 is reported as 0.
    QTest::addRow("join failed, code -1")
        << top("1F 00 00 00 07 FF 01 FF FF FF FF") << QStringList { "joinFailed(7, 0)" } << QString() << none;
    // A failure carrying the code that means allowed is contradictory: no signal goes out and one
    // failure is reported with this text.
    QTest::addRow("join failed with the join-allowed code")
        << top("1F 00 00 00 07 FF 01 00 00 00 00") << QStringList {} << QString()
        << QStringLiteral("received JOIN_ALLOWED when response status was 1");
    QTest::addRow("join failed, unknown code") << top("1F 00 00 00 07 FF 01 00 00 00 0A") << QStringList {} << QString()
                                               << QStringLiteral("Unexpected join failed reason: 10");
    // Watch status 0 succeeds and 3 means already seated; other statuses fail, and an unknown one
    // prints "<undefined>" both in the signal and in the logged warning.
    QTest::addRow("watch accepted") << top("21 00 00 00 07 00") << QStringList { "watchSuccessful(7)" } << QString()
                                    << none;
    QTest::addRow("watch, already seated")
        << top("21 00 00 00 07 03") << QStringList { "alreadySeated(7)" } << QString() << none;
    QTest::addRow("watch denied") << top("21 00 00 00 07 02") << QStringList { "watchFailed(7, Denied)" }
                                  << QStringLiteral("app:watch table Denied") << none;
    QTest::addRow("watch, unknown status") << top("21 00 00 00 07 07") << QStringList { "watchFailed(7, <undefined>)" }
                                           << QStringLiteral("app:watch table <undefined>") << none;
    // Unwatch failures carry no reason, unlike leave failures.
    QTest::addRow("unwatch accepted") << top("23 00 00 00 07 00") << QStringList { "unwatchSuccessful(7)" } << QString()
                                      << none;
    QTest::addRow("unwatch failed") << top("23 00 00 00 07 01") << QStringList { "unwatchFailed(7)" } << QString()
                                    << none;
    QTest::addRow("leave accepted") << top("25 00 00 00 07 00 00 00 00 00") << QStringList { "leaveSuccessful(7)" }
                                    << QString() << none;
    QTest::addRow("leave denied") << top("25 00 00 00 07 02 00 00 00 00") << QStringList { "leaveFailed(7, Denied)" }
                                  << QString() << none;
    QTest::addRow("leave, unknown status")
        << top("25 00 00 00 07 09 00 00 00 00") << QStringList { "leaveFailed(7, <undefined>)" } << QString() << none;
    // Two seated players follow the count; only their ids reach the logged list.
    QTest::addRow("table seated") << top("27 00 00 00 07 00 00 00 00 02"
                                         " 00 00 00 07 00 01 00 00 00 03 00 01 41 00 00 00 00"
                                         " 00 00 00 07 01 01 00 00 00 04 00 01 42 00 00 00 00")
                                  << QStringList { "tableSeated(7, [3,4])" } << QString() << none;
    QTest::addRow("table seated, nobody")
        << top("27 00 00 00 07 00 00 00 00 00") << QStringList { "tableSeated(7, [])" } << QString() << none;
    // A failed seating produces no signal and no failure report, even though a player entry
    // follows.
    QTest::addRow("table seated, failed")
        << top("27 00 00 00 07 01 00 00 00 01 00 00 00 07 00 01 00 00 00 03 00 01 41 00 00 00 00") << QStringList {}
        << QString() << none;
    QTest::addRow("invited") << top("2B 00 00 00 03 00 01 78 00 00 00 07 01")
                             << QStringList { "notifyInvited(7, 3, 1)" } << QString() << none;
    // The name update is emitted before playerJoined, so receivers of playerJoined can already
    // look the name up; the multi-byte name shows the name is read as UTF-8.
    QTest::addRow("player joined, name first")
        << top("3C 00 00 00 07 00 00 00 2A 00 04 5A 6F C3 AB 00")
        << QStringList { QStringLiteral("playerNameUpdate(42, Zoë)"), QStringLiteral("playerJoined(7, {42 Zoë})") }
        << QString() << none;
    QTest::addRow("player left") << top("3D 00 00 00 07 00 00 00 2A") << QStringList { "playerLeft(7, 42)" }
                                 << QString() << none;
    // The table record is announced through tableInfoUpdate before notifySeated refers to it.
    QTest::addRow("notify seated, table first")
        << top("3E 00 00 00 07 02 FF FF FF FF"
               " 00 00 00 07 00 0B 31 30 31 2F 52 65 67 75 6C 61 72 00 01 54 00 04 00 01 00 00 00 00")
        << QStringList { "tableInfoUpdate({7 T 101/Regular 1/4})", "notifySeated(7, 2, -1)" } << QString() << none;
    QTest::addRow("notify watching") << top("3F 00 00 00 07") << QStringList { "notifyWatching(7)" } << QString()
                                     << none;
    QTest::addRow("kicked") << top("40 00 00 00 07 00 03") << QStringList { "kickPlayer(7, 3)" } << QString() << none;
    // An unknown kick reason reports a failure and emits nothing.
    QTest::addRow("kicked, unknown reason")
        << top("40 00 00 00 07 00 07") << QStringList {} << QString() << QStringLiteral("Unexpected kick reason: 7");

    // Game events in the table envelope {7, 42}.
    QTest::addRow("tile discarded, whole frame")
        << hex("00 00 00 1B 64 00 00 00 07 00 00 00 2A 00 00 00 0A 00 00 00 0A 2A 05 00 00 00 03")
        << QStringList { "tileDiscarded(7, 3, 5)" } << QString() << none;
    // Bytes past the fields the packet needs are ignored rather than reported.
    QTest::addRow("tile discarded, extra bytes ignored")
        << game("2A 05 00 00 00 03 FF EE") << QStringList { "tileDiscarded(7, 3, 5)" } << QString() << none;
    // A hidden discard reaches the signal as tile -1.
    QTest::addRow("concealed tile discarded")
        << game("2A FF 00 00 00 03") << QStringList { "tileDiscarded(7, 3, -1)" } << QString() << none;
    QTest::addRow("tiles from wall") << game("1F 00 00 00 02 0C 0D 01")
                                     << QStringList { "tilesFromWall(7, [12,13], true)" } << QString() << none;
    QTest::addRow("no tiles from wall") << game("1F 00 00 00 00 00") << QStringList { "tilesFromWall(7, [], false)" }
                                        << QString() << none;
    QTest::addRow("one tile from the dead wall")
        << game("20 0C 01") << QStringList { "tilesFromWall(7, [12], true)" } << QString() << none;
    QTest::addRow("concealed meld suggestion")
        << game(withWindow("21 00 00 00 02 02 1B 03 05 %1"))
        << QStringList { "concealedMeldSuggestion(7, 1000..3000, [8:27,16:5])" } << QString() << none;
    // The expected list shows how each offered type on the wire, 0 to 7, maps to the meld value in
    // the signal: 1, 2, 8, 16, 4, 32, 128, 64.
    QTest::addRow("every offered meld type")
        << game(withWindow("21 00 00 00 08 00 00 01 01 02 02 03 03 04 04 05 05 06 06 07 07 %1"))
        << QStringList { "concealedMeldSuggestion(7, 1000..3000, [1:0,2:1,8:2,16:3,4:4,32:5,128:6,64:7])" } << QString()
        << none;
    QTest::addRow("meld suggestion without offers")
        << game(withWindow("2B 00 00 00 00 %1")) << QStringList { "meldSuggestion(7, 1000..3000, [])" } << QString()
        << none;
    QTest::addRow("rob the kong suggestion")
        << game(withWindow("2C 00 00 00 01 03 09 %1")) << QStringList { "robTheKongSuggestion(7, 1000..3000, [16:9])" }
        << QString() << none;
    QTest::addRow("replacement meld suggestion")
        << game(withWindow("2D 00 00 00 01 00 03 %1"))
        << QStringList { "replacementMeldSuggestion(7, 1000..3000, [1:3])" } << QString() << none;
    // A type past that table, 8, ends the handling with a failure and no signal.
    QTest::addRow("unknown offered meld type") << game(withWindow("2B 00 00 00 01 08 05 %1")) << QStringList {}
                                               << QString() << QStringLiteral("illegal meld value 8");
    QTest::addRow("player should act") << game(withWindow("22 00 00 00 03 %1"))
                                       << QStringList { "playerShouldAct(7, 1000..3000, 3)" } << QString() << none;
    QTest::addRow("waiting for") << game(withWindow("23 01 %1 00 00 00 02 00 00 00 03 00 00 00 04"))
                                 << QStringList { "waitingFor(7, 1, 1000..3000, [3,4])" } << QString() << none;
    // An unknown wait condition likewise ends the handling without a signal.
    QTest::addRow("waiting for an unknown condition") << game(withWindow("23 02 %1 00 00 00 00")) << QStringList {}
                                                      << QString() << QStringLiteral("illegal wait condition");
    QTest::addRow("waiting over") << game("24") << QStringList { "waitingOver(7)" } << QString() << none;
    // The count is read as signed, so this row gives -1 rather than 255.
    QTest::addRow("hidden tiles, signed count")
        << game("25 FF 00 00 00 00 03") << QStringList { "hiddenTilesFromWall(7, 3, -1, false)" } << QString() << none;
    QTest::addRow("hidden tiles from the dead wall")
        << game("25 02 01 00 00 00 03") << QStringList { "hiddenTilesFromWall(7, 3, 2, true)" } << QString() << none;
    QTest::addRow("declare bonus") << game("26 00 00 00 02 22 27 00 00 00 03")
                                   << QStringList { "declareBonus(7, 3, [34,39])" } << QString() << none;
    QTest::addRow("timeout") << game("2E") << QStringList { "timeoutOccured(7)" } << QString() << none;
    QTest::addRow("private player data") << game("30 00 00 00 03 01 02 03 01 00")
                                         << QStringList { "privatePlayerData(7, [1,2,3] true false)" } << QString()
                                         << none;
    QTest::addRow("furiten") << game("31 01") << QStringList { "furitenChanged(7, true)" } << QString() << none;
    // Any non-zero byte reads as true, not just 1.
    QTest::addRow("active, any non-zero byte")
        << game("32 02") << QStringList { "activeChanged(7, true)" } << QString() << none;
    QTest::addRow("inactive") << game("32 00") << QStringList { "activeChanged(7, false)" } << QString() << none;
    QTest::addRow("are you ready") << game(withWindow("33 %1")) << QStringList { "areYouReady(7, 1000..3000)" }
                                   << QString() << none;
    // The three "someone declared" packets differ only in the meld value passed on: 1 for chow, 2
    // for pong, 8 for kong.
    QTest::addRow("someone declared chow")
        << game("34 03 00 00 00 04") << QStringList { "someoneDeclaredMeld(7, 4, 1, 3)" } << QString() << none;
    QTest::addRow("someone declared pong")
        << game("35 1F 00 00 00 04") << QStringList { "someoneDeclaredMeld(7, 4, 2, 31)" } << QString() << none;
    QTest::addRow("someone declared kong")
        << game("36 1B 00 00 00 04") << QStringList { "someoneDeclaredMeld(7, 4, 8, 27)" } << QString() << none;
    QTest::addRow("mahjong declared") << game("37 00 00 00 04") << QStringList { "someoneDeclaredMahjong(7, 4)" }
                                      << QString() << none;
    // The kan dora signal names the envelope's table, 7, whatever table id the packet itself
    // carries.
    QTest::addRow("kan dora for the envelope's table")
        << game("38 00 00 00 63 16") << QStringList { "kanDora(7, 22)" } << QString() << none;
    // A claimed meld emits tileClaimed before meldDeclared; the claim slot and offset are -1 in
    // both claimed and unclaimed melds.
    QTest::addRow("claimed chow") << game("39 03 00 00 00 04")
                                  << QStringList { "tileClaimed(7, 4)", "meldDeclared(7, 4, {1,0,3,-1,-1})" }
                                  << QString() << none;
    QTest::addRow("claimed pong") << game("3A 1F 00 00 00 04")
                                  << QStringList { "tileClaimed(7, 4)", "meldDeclared(7, 4, {2,0,31,-1,-1})" }
                                  << QString() << none;
    QTest::addRow("claimed kong") << game("3B 1B 00 00 00 00 04")
                                  << QStringList { "tileClaimed(7, 4)", "meldDeclared(7, 4, {8,0,27,-1,-1})" }
                                  << QString() << none;
    // Visibility 1 and 2 emit meldDeclared only, with no claim; visibility 3 is refused.
    QTest::addRow("extended kong, no claim")
        << game("3B 1B 01 00 00 00 04") << QStringList { "meldDeclared(7, 4, {8,1,27,-1,-1})" } << QString() << none;
    QTest::addRow("concealed kong, no claim")
        << game("3B 1B 02 00 00 00 04") << QStringList { "meldDeclared(7, 4, {8,2,27,-1,-1})" } << QString() << none;
    QTest::addRow("kong, visibility 3") << game("3B 1B 03 00 00 00 04") << QStringList {} << QString()
                                        << QStringLiteral("illegal visibility 3");
    QTest::addRow("pong to kong") << game("3C 09 00 00 00 04") << QStringList { "meldDeclared(7, 4, {4,1,9,-1,-1})" }
                                  << QString() << none;
    QTest::addRow("riichi") << game("3D 05 00 00 00 04 00 00 5D C0") << QStringList { "riichiDeclared(7, 4, 5, 24000)" }
                            << QString() << none;
    QTest::addRow("ready") << game("41 00 00 00 04") << QStringList { "playerIsReady(7, 4)" } << QString() << none;
    // The end type read here is 9 and the score list is empty; a type one higher, in the next row,
    // is refused.
    QTest::addRow("hand end, washout") << game(
        "29 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 08 00 00")
                                       << QStringList { "handEnd(7, false 9 [])" } << QString() << none;
    QTest::addRow("hand end, unknown end type")
        << game("29 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 09 00 00") << QStringList {}
        << QString() << QStringLiteral("Unexpected end hand type");

    // Read and dropped.
    QTest::addRow("record 15") << game("0F 00 00 00 01 00 00 00 02 00 00 00 03") << QStringList {} << QString() << none;
    QTest::addRow("pass from the server") << game("3F 00 00 00 04 01") << QStringList {} << QString() << none;
    // The server's error text is logged as a warning and nothing else happens.
    QTest::addRow("client error") << game("1D 00 04 6F 6F 70 73") << QStringList {}
                                  << QStringLiteral("Client error from server: oops") << none;
    // Packets the client only sends, and ids with no handler, log a warning naming the id in
    // decimal.
    QTest::addRow("bonus from the server") << game("3E 22 00 00 00 04") << QStringList {}
                                           << QStringLiteral("cm:   Game packet 62 was not handled") << none;
    QTest::addRow("reactivate from the server")
        << game("40") << QStringList {} << QStringLiteral("cm:   Game packet 64 was not handled") << none;
    QTest::addRow("inner id 0") << game("00") << QStringList {} << QStringLiteral("cm:   Game packet 0 was not handled")
                                << none;
    QTest::addRow("inner id beyond the tags")
        << game("C8 01 02") << QStringList {} << QStringLiteral("cm:   Game packet 200 was not handled") << none;

    // Broken packets end the handling.
    QTest::addRow("tile code out of range")
        << game("2A 2A 00 00 00 03") << QStringList {} << QString() << QStringLiteral("illegal tile code 42");
    // A frame cut short must report exactly one failure; its text is not fixed.
    QTest::addRow("cut short") << game("2A 05 00 00") << QStringList {} << QString() << any;
}

void TestGamePackets::packets()
{
    QFETCH(message_t, frame);
    QFETCH(QStringList, events);
    QFETCH(QString, warning);
    QFETCH(QString, error);

    // The log and the spy are connected before the frame is fed, so every emission of this one
    // onMessage call is caught.
    ConnectionManager cm(false);
    EventLog log(cm);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    cm.onMessage(received(frame));
    QCOMPARE(log.events(), events);
    if (error.isNull()) {
        QCOMPARE(failureTexts(failures), QString());
    } else {
        QCOMPARE(failures.count(), 1);
        // Any single failure passes for "*"; other rows compare the reported text exactly.
        if (error != QLatin1String("*"))
            QCOMPARE(QString::fromStdString(failures.first().at(0).value<std::string>()), error);
    }
}

void TestGamePackets::probeIsAnswered()
{
    ConnectionManager cm(false);
    EventLog log(cm);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    // The server probe produces no signal, only the reply below.
    cm.onMessage(received(hex("00 00 00 16 64 00 00 00 07 00 00 00 2A 00 00 00 05 00 00 00 05 1E")));
    // The reply carries the envelope's two ids unchanged.
    const auto reply = hex("00 00 00 16 64 00 00 00 07 00 00 00 2A 00 00 00 05 00 00 00 05 42");
    QVERIFY(tap.waitForTail(reply));
    // The tap must hold exactly the reply, so nothing else may be written in answer to the probe.
    MJ_COMPARE_BYTES(tap.bytes(), reply);
    QCOMPARE(log.events(), QStringList());
}

void TestGamePackets::gameData_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("turn");
    // -1 means no gameData emission is expected at all.
    QTest::addColumn<int>("emittedState"); // -1: no gameData
    QTest::addColumn<int>("shouldAct"); // player id, 0: none
    QTest::addColumn<QString>("error");

    QTest::addRow("tile discarded") << "04"
                                    << "00 00 00 01 00 00 00 03" << 4 << 0 << QString();
    // In claimed state the current turn must list exactly one player, who is then also told to act
    // with the shared window; two or no players report a failure, yet gameData is still emitted.
    QTest::addRow("tile claimed, one player") << "03"
                                              << "00 00 00 01 00 00 00 04" << 3 << 4 << QString();
    QTest::addRow("tile claimed, two players") << "03"
                                               << "00 00 00 02 00 00 00 03 00 00 00 04" << 3 << 0
                                               << QStringLiteral("in TILE_CLAIMED_STATE and server sent 2 pids");
    QTest::addRow("tile claimed, nobody")
        << "03"
        << "00 00 00 00" << 3 << 0 << QStringLiteral("in TILE_CLAIMED_STATE and server sent 0 pids");
    // State 9 is passed on as 0, while 10 is refused and no gameData goes out.
    QTest::addRow("state 9 reads as 0") << "09"
                                        << "00 00 00 00" << 0 << 0 << QString();
    QTest::addRow("state 10 refused") << "0A"
                                      << "00 00 00 00" << -1 << 0 << QStringLiteral("illegal game state 10");
}

void TestGamePackets::gameData()
{
    QFETCH(QString, state);
    QFETCH(QString, turn);
    QFETCH(int, emittedState);
    QFETCH(int, shouldAct);
    QFETCH(QString, error);

    // The multi-argument arg replaces %1, %2 and %3 in one pass, so the window text is never
    // scanned again for placeholders.
    const QByteArray fields = QStringLiteral(
        "2F 00 00 00 01 00 00 00 02" // hand id
        " 00 00 00 02" // two players:
        " 00 00 00 03 0D 00 00 00 01 01 00 1F 00 00 00 02 01" // 3, 13 tiles, a claimed pong of 31
        " 00 00 00 01 22 00 00 00 02 05 06 00 01 01" // bonus 34, discards 5 6 (riichi on 6), south
        " 00 00 61 A8 00 00 00 01 01 00 00 00 00 00 00 00 00" // 25000, 1 win, ready
        " 00 00 00 04 0E 00 00 00 00 00 00 00 00 00 00 00 00 FF FF 02" // 4, 14 tiles, no riichi, west
        " 00 00 5D C0 00 00 00 00 00 00 00 00 00 00 00 00 00" // 24000, no wins, not ready
        " %1 %2 %3" // state, current turn, time to act
        " 00 00 00 05 00 46 00 0E 00 20 00 01" // snapshot value; live 70, dead wall 14, at 32, 1 dealt
        " 00 00 00 01 09 00 00 00 03 01 00 02 01") // dora 9; table state 3, south, 0, 2 repeats; 1 stick
                                  .arg(state, turn, QLatin1String(window))
                                  .toLatin1();

    ConnectionManager cm(false);
    // Player 3's name is known beforehand and player 4's is not, which is what the name and
    // name-request checks below rely on.
    cm.setPlayerName(3, QStringLiteral("Ann"));
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    Last<qint32, qint64, server_game_state::enum_t, std::vector<PlayerData>, TableState, WallState> data;
    record(cm, &ConnectionManager::gameData, data);
    Last<qint32, TimeSpan, qint32> act;
    record(cm, &ConnectionManager::playerShouldAct, act);

    cm.onMessage(received(game(fields.constData())));

    QCOMPARE(failures.count(), error.isNull() ? 0 : 1);
    if (!error.isNull())
        QCOMPARE(QString::fromStdString(failures.first().at(0).value<std::string>()), error);
    QCOMPARE(act.count, shouldAct ? 1 : 0);
    if (shouldAct) {
        QCOMPARE(std::get<0>(act.args), 7);
        QCOMPARE(std::get<1>(act.args).start().toMSecsSinceEpoch(), qint64(1000));
        QCOMPARE(std::get<1>(act.args).end().toMSecsSinceEpoch(), qint64(3000));
        QCOMPARE(std::get<2>(act.args), shouldAct);
    }
    QCOMPARE(data.count, emittedState < 0 ? 0 : 1);
    if (emittedState < 0)
        return;

    const auto& [tableId, handId, gameState, players, tableState, wallState] = data.args;
    QCOMPARE(tableId, 7);
    // The hand id needs all 64 bits; a 32-bit read would lose the high part.
    QCOMPARE(handId, qint64(0x100000002));
    QCOMPARE(int(gameState), emittedState);
    QCOMPARE(players.size(), std::size_t(2));

    const PlayerData& ann = players[0];
    QCOMPARE(ann.id(), 3);
    QCOMPARE(ann.name(), QStringLiteral("Ann"));
    QCOMPARE(ann.tileCount(), 13);
    // A claimed pong keeps its claim slot and offset from the snapshot, unlike the -1 values of
    // live meld packets.
    QCOMPARE(ann.melds(), (meld_tuple_vector { { PONG, 0, tile(31), 2, 1 } }));
    QCOMPARE(ann.bonusTiles(), (tile_vector { 34 }));
    QCOMPARE(ann.discards(), (tile_vector { 5, 6 }));
    QCOMPARE(ann.riichiDiscardIndex(), 1);
    QCOMPARE(ann.wind(), int(SOUTH));
    QCOMPARE(ann.score(), 25000);
    QCOMPARE(ann.roundScore(), 1);
    QCOMPARE(ann.isReady(), true);

    // An unknown player is named by the placeholder and asked for.
    const PlayerData& other = players[1];
    QCOMPARE(other.id(), 4);
    QCOMPARE(other.name(), QStringLiteral("player-4"));
    QCOMPARE(other.tileCount(), 14);
    QCOMPARE(other.melds(), meld_tuple_vector {});
    QCOMPARE(other.riichiDiscardIndex(), -1);
    QCOMPARE(other.wind(), int(WEST));
    QCOMPARE(other.score(), 24000);
    QCOMPARE(other.isReady(), false);
    // Asking for player 4's name must be the only write the snapshot causes.
    const auto nameRequest = hex("00 00 00 09 10 00 00 00 04");
    QVERIFY(tap.waitForTail(nameRequest));
    MJ_COMPARE_BYTES(tap.bytes(), nameRequest);

    // The table and wall states are compared as whole aggregates, in field order, against the
    // values in the byte comments above.
    QCOMPARE(tableState, (TableState { 3, SOUTH, 0, 5, 1, 2 }));
    QCOMPARE(wallState, (WallState { 32, { 9 }, 70, 14, 1 }));
}

void TestGamePackets::failedWriteEndsTheHandler()
{
    // A snapshot naming an unknown player asks for the name; with no connection that write
    // fails, and after its one report nothing of the snapshot may follow.
    const QByteArray fields = QStringLiteral("2F 00 00 00 01 00 00 00 02"
                                             " 00 00 00 01" // one player, 4, whose name is not known yet
                                             " 00 00 00 04 0E 00 00 00 00 00 00 00 00 00 00 00 00 FF FF 02"
                                             " 00 00 5D C0 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                             " 04 00 00 00 01 00 00 00 04 %1"
                                             " 00 00 00 05 00 46 00 0E 00 20 00 01"
                                             " 00 00 00 01 09 00 00 00 03 01 00 02 01")
                                  .arg(QLatin1String(window))
                                  .toLatin1();
    // No tap is attached, so there is no connection and the name request fails to write.
    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    Last<qint32, qint64, server_game_state::enum_t, std::vector<PlayerData>, TableState, WallState> data;
    record(cm, &ConnectionManager::gameData, data);
    cm.onMessage(received(game(fields.constData())));
    QCOMPARE(failures.count(), 1);
    QCOMPARE(QString::fromStdString(failures.first().at(0).value<std::string>()),
        QStringLiteral("error while writing to socket"));
    // The gameData signal must not go out after the failed write, even though the snapshot was
    // otherwise complete.
    QCOMPARE(data.count, 0);
    // Later messages are not handled, and later failures are not reported again.
    cm.onMessage(received(game(fields.constData())));
    // A failure raised directly on the connection is not reported a second time.
    emit cm.connection().exceptionCaught("another failure");
    QCOMPARE(failures.count(), 1);
    QCOMPARE(data.count, 0);
}

void TestGamePackets::startHand_data()
{
    QTest::addColumn<QString>("wind");
    QTest::addColumn<QString>("error");

    QTest::addRow("south round") << "01" << QString();
    // Wind 4 is past the four winds and ends the handling before startHand is emitted.
    QTest::addRow("no fifth wind") << "04" << QStringLiteral("illegal wind 4");
}

void TestGamePackets::startHand()
{
    QFETCH(QString, wind);
    QFETCH(QString, error);

    const QByteArray fields
        = QStringLiteral("28 00 00 00 01 00 00 00 02" // hand id
                         " 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06" // east, south, west, north
                         " 00 00 00 01 00 00 00 03 00 00 61 A8 00 00 00 01" // one round score: 3, 25000, 1 win
                         " FF 00 00 00 01 09 01" // dead wall at -1, dora 9, a new round
                         " 00 00 00 0B %1 02 03 02") // table state 11, wind, 2, 3 repeats; 2 sticks
              .arg(wind)
              .toLatin1();

    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    Last<qint32, qint64, Seating, round_score_vector, bool, TableState, WallState> hand;
    record(cm, &ConnectionManager::startHand, hand);
    cm.onMessage(received(game(fields.constData())));

    if (!error.isNull()) {
        QCOMPARE(hand.count, 0);
        QCOMPARE(failures.count(), 1);
        QCOMPARE(QString::fromStdString(failures.first().at(0).value<std::string>()), error);
        return;
    }
    QCOMPARE(failureTexts(failures), QString());
    QCOMPARE(hand.count, 1);
    const auto& [tableId, handId, seating, roundScores, newRound, tableState, wallState] = hand.args;
    QCOMPARE(tableId, 7);
    QCOMPARE(handId, qint64(0x100000002));
    // The seating lists the players in wind order, east to north.
    QCOMPARE(seating, (Seating { { 3, 4, 5, 6 } }));
    QCOMPARE(roundScores, (round_score_vector { { 3, 25000, 1 } }));
    QCOMPARE(newRound, true);
    // At the start of a hand there is no snapshot value and the wall counters are 0.
    QCOMPARE(tableState, (TableState { 11, SOUTH, 2, -1, 2, 3 }));
    QCOMPARE(wallState, (WallState { -1, { 9 }, 0, 0, 0 }));
}

void TestGamePackets::handEnd()
{
    // Two of the three results carry player 3, so the later one replaces the earlier and the score
    // map ends with two entries, keyed by player id.
    const char* const fields = "29 00 00 00 00 00 00 00 01" // hand id
                               " 00 00 00 03" // three results:
                               // 3, replaced by the next result
                               " 00 00 00 03 00 00 00 01 00 00 00 01 00 00 00 00"
                               " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                               " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                               // 3: hand score 30, current 500, points pong of simples 4, total 4
                               " 00 00 00 03 00 00 00 1E 00 00 01 F4 00 00 00 07"
                               " 00 00 00 01 08 00 00 00 04 00 00 00 04"
                               // doubles dragon pong -1, total 1; no limit hands; bonus 10
                               " 00 00 00 01 33 FF FF 00 00 00 01 00 00 00 00 00 00 00 00"
                               " 00 00 00 01 00 00 00 00 0A"
                               // one group 31 31 31, the first highlighted; went out; -3; 2^32 + 5 cents
                               " 00 00 00 01 01 00 00 00 03 1F 1F 1F 02 FF FF FF FD 00 00 00 01 00 00 00 05"
                               // 9, unknown to the client: settlement -1, pays 5 cents
                               " 00 00 00 09 00 00 00 00 00 00 00 00 00 00 00 00"
                               " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                               " 00 00 00 00 00 00 00 00 00 FF FF FF FF FF FF FF FF FF FF FF FB"
                               " 00 00 00 01 09 00 00 00 02 0A 0B 00 01 00"; // dora, ura dora, won, game over

    ConnectionManager cm(false);
    cm.setPlayerName(3, QStringLiteral("Ann"));
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    Last<qint32, EndHand> end;
    record(cm, &ConnectionManager::handEnd, end);
    cm.onMessage(received(game(fields)));

    QCOMPARE(failureTexts(failures), QString());
    QCOMPARE(end.count, 1);
    const auto& [tableId, e] = end.args;
    QCOMPARE(tableId, 7);
    QCOMPARE(e.gameOver, true);
    QCOMPARE(e.endType, 1);
    // Dora and ura dora are separate lists and must not be merged.
    QCOMPARE(e.doraTiles, (tile_vector { 9 }));
    QCOMPARE(e.uraDoraTiles, (tile_vector { 10, 11 }));
    QCOMPARE(e.scores.size(), std::size_t(2));

    const HandScore& ann = e.scores.at(3);
    QCOMPARE(ann.playerId, 3);
    QCOMPARE(ann.name, QStringLiteral("Ann"));
    QCOMPARE(ann.scoreType, 2);
    QCOMPARE(ann.handScore, 30);
    QCOMPARE(ann.currentScore, 500);
    QCOMPARE(ann.points, (score_line_list { { "Pong of simples", 4 } }));
    QCOMPARE(ann.pointsTotal, 4);
    QCOMPARE(ann.doubles, (score_line_list { { "Dragon pong", -1 } }));
    QCOMPARE(ann.doublesTotal, 1);
    QCOMPARE(ann.limitHands, score_line_list {});
    QCOMPARE(ann.bonusPoints, (score_line_list { { "Bonus", 10 } }));
    QCOMPARE(ann.settlement, -3);
    // Cents stay 64 bits wide.
    QCOMPARE(ann.payment, qint64(0x100000005));
    QCOMPARE(ann.highlightedGroups, (std::vector<HighlightedTiles> { { { 31, 31, 31 }, 1 } }));

    const HandScore& unknown = e.scores.at(9);
    QCOMPARE(unknown.playerId, 9);
    // A player the client does not know gets the placeholder name, and a name request is written
    // for it.
    QCOMPARE(unknown.name, QStringLiteral("player-9"));
    QCOMPARE(unknown.payment, qint64(-5));
    const auto nameRequest = hex("00 00 00 09 10 00 00 00 09");
    QVERIFY(tap.waitForTail(nameRequest));
    // That request must be the only bytes written while handling the hand end.
    MJ_COMPARE_BYTES(tap.bytes(), nameRequest);
}

void TestGamePackets::gameOverTheScriptedServer()
{
    using fakeserver::gamePacket;
    fakeserver::ScriptedServer server;
    // The script is a queue: login, then a watch of table 7, then a probe reply and a discard of
    // tile 12, then the connection closes; each check returns a null string on a match and a
    // message otherwise.
    mjtest::scriptLogin(server, 42);
    server.expectRecord<styx::watch_packet>(
        [](const styx::watch_packet& p) {
            return p.tableId == 7 ? QString() : QStringLiteral("watch %1").arg(p.tableId);
        },
        [](const styx::watch_packet&) {
            styx::game_data snapshot;
            snapshot.handId = 11;
            snapshot.players.push_back({ 3, 13, {}, {}, { 27 }, -1, 0, 25000, 0, false, 0, 0 });
            snapshot.players.push_back({ 42, 13, {}, {}, {}, -1, 1, 25000, 0, false, 0, 0 });
            snapshot.gameState = 4;
            snapshot.currentTurn = { 3 };
            snapshot.doraTiles = { 9 };
            // The name of player 3 arrives before the snapshot so it can name that player; the
            // probe gets a reply but produces no logged event.
            return Frames { styx::encode(styx::watch_response_packet { 7, 0 }),
                styx::encode(styx::player_info_packet { 3, "Ann", {} }), gamePacket(7, snapshot),
                gamePacket(7, styx::tile_discarded { tile(5), 3 }), gamePacket(7, styx::server_probe {}, 42),
                gamePacket(7, styx::tile_from_wall { tile(12), false }, 42),
                gamePacket(7, styx::player_should_act { 42, 1000, 16000 }) };
        });
    server.expect(styx::table_envelope::class_id, fakeserver::expectGameRequest<styx::probe_reply>(7, 42));
    server.expect(
        styx::table_envelope::class_id, fakeserver::expectGameRequest<styx::discard>(7, 42, [](const styx::discard& d) {
            return d.t == tile(12) ? QString() : QStringLiteral("discarded %1").arg(int(d.t.code));
        }));
    server.closeConnection();
    QVERIFY(server.start());

    ConnectionManager cm(false);
    EventLog log(cm);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // Watching starts only after the login succeeds, since the script expects the watch after its
    // login steps.
    connect(&cm, &ConnectionManager::loginSuccess, &cm, [&cm] { cm.watch_table(7); });
    // OwnTurn answers the final playerShouldAct by discarding the drawn tile 12, the last request
    // the script expects.
    OwnTurn turn(cm);

    // An empty string means every scripted expectation was met in order.
    QCOMPARE(mjtest::logInAndRunScript(cm, server), QString());
    QCOMPARE(failureTexts(failures), QString());
    QCOMPARE(log.events(),
        (QStringList { "playerNameUpdate(42, Me)", "watchSuccessful(7)", "playerNameUpdate(3, Ann)",
            "gameData(7, 11, 4)", "tileDiscarded(7, 3, 5)", "tilesFromWall(7, [12], false)",
            "playerShouldAct(7, 1000..16000, 42)" }));
}

// A watched table's hand from start to the next are-you-ready, every server packet as
// written on the wire, and the client's requests in reply byte for byte.
void TestGamePackets::wholeHandOverTheScriptedServer()
{
    using mjtest::exactly;
    fakeserver::ScriptedServer server;
    mjtest::scriptLogin(server, 42);
    // exactly compares whole frames byte for byte, so any change to how requests are written
    // breaks the script.
    server.expect(0x20, exactly("00 00 00 09 20 00 00 00 07"), [](const message_t&) {
        return Frames { top("21 00 00 00 07 00"), styx::encode(styx::player_info_packet { 3, "Ann", {} }),
            styx::encode(styx::player_info_packet { 4, "Bob", {} }),
            styx::encode(styx::player_info_packet { 5, "Cy", {} }),
            // Hand 12: Ann east, Bob south, Cy west, the own player north; dora 9.
            game("28 00 00 00 00 00 00 00 0C 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 2A 00 00 00 00"
                 " FF 00 00 00 01 09 01 00 00 00 03 00 00 00 00"),
            game("30 00 00 00 03 01 02 03 01 00"), // own tiles
            game("25 01 00 00 00 00 03"), // Ann draws
            game("2A 05 00 00 00 03"), // and discards 5
            game("3A 05 00 00 00 04"), // Bob pongs it
            game("2A 1B 00 00 00 04"), // and discards 27
            game("20 0C 00"), // the own draw
            game(withWindow("22 00 00 00 2A %1")) };
    });
    // The own player discards the tile just drawn.
    server.expect(
        0x64, exactly("00 00 00 17 64 00 00 00 07 00 00 00 2A 00 00 00 06 00 00 00 06 43 0C"), [](const message_t&) {
            // The own discard is echoed back before the following packets, and the kong claim logs
            // tileClaimed before meldDeclared.
            return Frames { game("2A 0C 00 00 00 2A"),
                game("3B 0C 00 00 00 00 05"), // Cy kongs the discard
                game("38 00 00 00 07 16"), // a new dora, 22
                game("25 01 01 00 00 00 05"), // Cy's replacement from the dead wall
                game("3D 1F 00 00 00 05 00 00 5D C0"), // Cy's riichi with 31, 24000 left
                game("37 00 00 00 03"), // Ann goes out
                game("29 00 00 00 00 00 00 00 0C 00 00 00 00 00 00 00 01 16 00 00 00 00 00 00 00"),
                game(withWindow("33 %1")), game("1E") };
        });
    // The ready request sent by the areYouReady handler, followed by the reply to the probe that
    // ends the last batch.
    server.expect(0x64, exactly("00 00 00 1A 64 00 00 00 07 00 00 00 2A 00 00 00 09 00 00 00 09 41 00 00 00 2A"));
    server.expect(0x64, exactly("00 00 00 16 64 00 00 00 07 00 00 00 2A 00 00 00 05 00 00 00 05 42"));
    server.closeConnection();
    QVERIFY(server.start());

    ConnectionManager cm(false);
    EventLog log(cm);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    connect(&cm, &ConnectionManager::loginSuccess, &cm, [&cm] { cm.watch_table(7); });
    OwnTurn turn(cm);
    // Answering areYouReady with ready produces the request the script expects after the hand end.
    connect(&cm, &ConnectionManager::areYouReady, &cm,
        [&cm](qint32 tableId, const TimeSpan&) { cm.ready(tableId, cm.ownPlayerId()); });

    QCOMPARE(mjtest::logInAndRunScript(cm, server), QString());
    QCOMPARE(failureTexts(failures), QString());
    // Name updates come before startHand, and each claim logs tileClaimed before its meldDeclared;
    // the probe at the end adds no event.
    QCOMPARE(log.events(),
        (QStringList { "playerNameUpdate(42, Me)", "watchSuccessful(7)", "playerNameUpdate(3, Ann)",
            "playerNameUpdate(4, Bob)", "playerNameUpdate(5, Cy)", "startHand(7, 12)",
            "privatePlayerData(7, [1,2,3] true false)", "hiddenTilesFromWall(7, 3, 1, false)", "tileDiscarded(7, 3, 5)",
            "tileClaimed(7, 4)", "meldDeclared(7, 4, {2,0,5,-1,-1})", "tileDiscarded(7, 4, 27)",
            "tilesFromWall(7, [12], false)", "playerShouldAct(7, 1000..3000, 42)", "tileDiscarded(7, 42, 12)",
            "tileClaimed(7, 5)", "meldDeclared(7, 5, {8,0,12,-1,-1})", "kanDora(7, 22)",
            "hiddenTilesFromWall(7, 5, 1, true)", "riichiDeclared(7, 5, 31, 24000)", "someoneDeclaredMahjong(7, 3)",
            "handEnd(7, false 1 [])", "areYouReady(7, 1000..3000)" }));
}

// No packet carries it; the game table connects to it, also across threads.
void TestGamePackets::endOfRoundCarriesItsScores()
{
    ConnectionManager cm(false);
    QObject receiver;
    Last<qint32, MonetaryRoundScores> got;
    // A queued connection copies the arguments and delivers them through the event loop, so
    // MonetaryRoundScores must be usable as a queued signal argument.
    QObject::connect(
        &cm, &ConnectionManager::endOfRound, &receiver,
        [&got](qint32 tableId, const MonetaryRoundScores& scores) {
            ++got.count;
            got.args = std::make_tuple(tableId, scores);
        },
        Qt::QueuedConnection);
    // 1 << 40 and the negative amount check that 64-bit values and signs survive the copy.
    const MonetaryRoundScores scores { { 3, 8, qint64(1) << 40 }, { 4, -8, -500 } };
    emit cm.endOfRound(7, scores);
    // QTRY_COMPARE keeps processing events until the queued call has arrived or the timeout
    // passes.
    QTRY_COMPARE(got.count, 1);
    QCOMPARE(std::get<0>(got.args), 7);
    QCOMPARE(std::get<1>(got.args), scores);
}

void TestGamePackets::demoTableAnswers()
{
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    cm.setPlayerName(9001, QStringLiteral("East"));
    cm.setPlayerName(9002, QStringLiteral("South"));
    cm.setPlayerName(9003, QStringLiteral("West"));
    // The log is attached after the names are set, so only events caused by the demo's answers are
    // recorded.
    EventLog log(cm);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // The demo answers messages as the scripted server receives them: without the length.
    const auto ask = [&](const message_t& frame) {
        for (const message_t& answer : fakeserver::demoTableReply(mjtest::payloadOf(frame), 42))
            cm.onMessage(received(answer));
    };

    ask(styx::encode(styx::watch_packet { 1 }));
    QCOMPARE(log.events(), (QStringList { "watchSuccessful(1)", "gameData(1, 1, 4)" }));

    ask(fakeserver::gamePacket(1, styx::discard { tile(12) }, 42));
    // The first two events come from the watch; the discard adds three more.
    const QStringList events = log.events().mid(2);
    QCOMPARE(events.size(), 3);
    QCOMPARE(events.at(0), QStringLiteral("tileDiscarded(1, 42, 12)"));
    QCOMPARE(events.at(1), QStringLiteral("tilesFromWall(1, [12], false)"));
    // The act window is not fixed here, so only the table and player ends of the line are checked.
    QVERIFY2(
        events.at(2).startsWith(QLatin1String("playerShouldAct(1, ")) && events.at(2).endsWith(QLatin1String(", 42)")),
        qPrintable(events.at(2)));
    QCOMPARE(failureTexts(failures), QString());
}

namespace {

// A table event sink that notes what it takes and may act on each event.
struct NotingSink : TableEventSink {
    NotingSink(QString name, QStringList& log)
        : name(std::move(name))
        , log(log)
    {
    }
    // Logs its name, the table and the event's name, then runs onEvent when one is set, so tests
    // can change the sink list or throw from inside a dispatch.
    void takeTableEvent(qint32 tableId, const TableEvent& event) override
    {
        log << QStringLiteral("%1 %2 %3").arg(name).arg(tableId).arg(QLatin1String(tableEventName(event)));
        if (onEvent)
            onEvent();
    }
    QString name;
    QStringList& log;
    std::function<void()> onEvent;
};

message_t discardAt7(qint32 playerId)
{
    // Without the length prefix, as onFrame takes it.
    return mjtest::payloadOf(fakeserver::gamePacket(7, styx::tile_discarded { tile(5), playerId }));
}

}

void TestGamePackets::sinksTakeEventsBeforeTheSignals()
{
    ConnectionManager cm(false);
    QStringList log;
    NotingSink first(QStringLiteral("first"), log);
    NotingSink second(QStringLiteral("second"), log);
    // Sinks are called in the order they were added.
    cm.game().addTableEventSink(&first);
    cm.game().addTableEventSink(&second);
    // Added twice, still called once.
    cm.game().addTableEventSink(&first);
    QObject context;
    const QMetaObject::Connection heard
        = connect(&cm.game(), &GameService::tableEvent, &context, [&](qint32 tableId, const TableEvent& event) {
              log << QStringLiteral("signal %1 %2").arg(tableId).arg(QLatin1String(tableEventName(event)));
          });
    connect(&cm, &ConnectionManager::tileDiscarded, &context, [&](qint32 tableId, qint32 playerId, tile) {
        log << QStringLiteral("typed %1 %2").arg(tableId).arg(playerId);
    });

    // Order for one frame: every sink, then the generic tableEvent signal, then the typed
    // tileDiscarded signal.
    cm.onFrame(discardAt7(3));
    QCOMPARE(log,
        (QStringList { QStringLiteral("first 7 discard"), QStringLiteral("second 7 discard"),
            QStringLiteral("signal 7 discard"), QStringLiteral("typed 7 3") }));

    // Without a receiver of the signal the sinks still take every event.
    log.clear();
    QObject::disconnect(heard);
    cm.game().removeTableEventSink(&first);
    // The typed receiver is still connected yet logs nothing, so publish reaches the sinks but not
    // the typed signal.
    cm.game().publish(7, table_event::TileDiscarded { 4, tile(6) });
    QCOMPARE(log, QStringList { QStringLiteral("second 7 discard") });
    // The sinks live on the stack, so they are removed before they go out of scope and the service
    // holds no pointer to them afterwards.
    cm.game().removeTableEventSink(&second);
}

void TestGamePackets::sinksAddedOrRemovedWhileAnEventIsOut()
{
    ConnectionManager cm(false);
    QStringList log;
    NotingSink first(QStringLiteral("first"), log);
    NotingSink second(QStringLiteral("second"), log);
    NotingSink third(QStringLiteral("third"), log);
    NotingSink late(QStringLiteral("late"), log);
    // The first takes the second away and brings a late one, which hears the next event only;
    // the third takes itself away.
    first.onEvent = [&] {
        cm.game().removeTableEventSink(&second);
        cm.game().addTableEventSink(&late);
    };
    // A sink may remove itself from inside its own call; it still took that event but takes no
    // later ones.
    third.onEvent = [&] { cm.game().removeTableEventSink(&third); };
    for (NotingSink* sink : { &first, &second, &third })
        cm.game().addTableEventSink(sink);

    cm.onFrame(discardAt7(3));
    QCOMPARE(log, (QStringList { QStringLiteral("first 7 discard"), QStringLiteral("third 7 discard") }));
    log.clear();
    cm.onFrame(discardAt7(3));
    // The second event reaches the first sink and the late one only.
    QCOMPARE(log, (QStringList { QStringLiteral("first 7 discard"), QStringLiteral("late 7 discard") }));
    cm.game().removeTableEventSink(&first);
    cm.game().removeTableEventSink(&late);
}

void TestGamePackets::sinkFailureEndsTheDispatch()
{
    ConnectionManager cm(false);
    QStringList log;
    NotingSink refusing(QStringLiteral("refusing"), log);
    // The thrown server_error stops the dispatch at this sink.
    refusing.onEvent = [] { throw server_error("discard of a tile nobody holds"); };
    cm.game().addTableEventSink(&refusing);
    QSignalSpy discards(&cm, &ConnectionManager::tileDiscarded);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);

    cm.onFrame(discardAt7(3));
    // The second frame is fed after the failure, to show it is not handled at all.
    cm.onFrame(discardAt7(4));
    // One report with the refusal's text; the typed signal of the refused event never went out
    // and nothing after it was handled.
    QCOMPARE(failureTexts(failures), QStringLiteral("discard of a tile nobody holds"));
    QCOMPARE(log, QStringList { QStringLiteral("refusing 7 discard") });
    // The typed signal of the refused event never went out, and the second discard reached neither
    // the sink nor the signal.
    QCOMPARE(discards.count(), 0);
    cm.game().removeTableEventSink(&refusing);
}

MJ_TEST_MAIN_CORE(TestGamePackets)
#include "tst_game_packets.moc"
