// Table membership packets and the game packets of the table envelope: each game record is
// read, converted once into the table events it stands for and emitted with the table id.

#include "base/Errors.h"
#include "base/Utils.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionManagerPrivate.h"
#include "server/ConnectionServices.h"
#include "server/Converters.h"
#include "server/RequestRegistry.h"
#include "server/ServerLog.h"
#include "server/TablePackets.h"
#include "server/Tags.h"

#include <QDebug>
#include <QMetaMethod>
#include <QStringList>

#include <sstream>
#include <type_traits>
#include <variant>

namespace {

QString statusText(const QStringList& texts, int status)
{
    // Looks up the text by status, with a bounds check. A negative status or one past the list
    // gives Utils::undefinedText(); for example, status 4 against the four watch texts.
    return status >= 0 && status < texts.size() ? texts.at(status) : Utils::undefinedText();
}

QString watchStatusText(int status)
{
    // A function-local static, so tr runs once, on the first call, and the texts stay in the
    // language active at that moment.
    static const QStringList texts { ConnectionManager::tr("OK"), ConnectionManager::tr("Failed"),
        ConnectionManager::tr("Denied"), ConnectionManager::tr("Already Seated") };
    return statusText(texts, status);
}

QString tableLeaveStatusText(int status)
{
    static const QStringList texts { ConnectionManager::tr("OK"), ConnectionManager::tr("Failed"),
        ConnectionManager::tr("Denied") };
    return statusText(texts, status);
}

const char* gameStateName(int state)
{
    // Used only for logging. The bound 7 equals the number of names, and anything outside it logs
    // as "unknown".
    static const char* const names[] = { "INITIAL_STATE", "START_HAND_STATE", "DECLARING_BONUS_TILES_STATE",
        "TILE_CLAIMED_STATE", "TILE_DISCARDED_STATE", "ROBBING_THE_KONG_STATE", "HAND_ENDED_STATE" };
    return state >= 0 && state < 7 ? names[state] : "unknown";
}

QString tileListText(const tile_vector& tiles)
{
    // Renders through the stream printer into a QString; the three helpers serve only the debug
    // logs below.
    std::ostringstream os;
    printTileList(os, tiles);
    return QString::fromStdString(os.str());
}

QString tilesText(const tile_vector& tiles)
{
    std::ostringstream os;
    printTiles(os, tiles);
    return QString::fromStdString(os.str());
}

QString meldsText(const meld_tuple_vector& melds)
{
    std::ostringstream os;
    printMelds(os, melds);
    return QString::fromStdString(os.str());
}

// Index 3 is TILE_CLAIMED_STATE in gameStateName's list. onGamePacket(game_data) compares the raw
// wire state with it to add a PlayerShouldAct.
constexpr std::uint8_t wireTileClaimedState = 3;

}

// --- table membership ---

void ConnectionManager::Private::on(const styx::seat_info_packet& packet)
{
    const styx::seat_entry& e = packet.entry;
    emit q.seatInfo(e.tableId, e.seat, qint8(e.status));
    // The seat's player record is a player information packet of its own.
    const QString name = fromServerText(e.name);
    // Stored in the name registry that hand_end and game_data later read through q.playerName, so
    // seat info must arrive before those packets to give names.
    q.setPlayerName(e.playerId, name);
    qCDebug(lcServer).noquote() << "app:got fb:player_info_packet" + QStringLiteral("\n  pid:        ")
            + QString::number(e.playerId) + QStringLiteral("\n  nick:       ") + name;
}

void ConnectionManager::Private::on(const styx::join_response_packet& r)
{
    qCDebug(lcServer).noquote() << QStringLiteral(
        "app:got fb:join_response_packet\n  tableid: %1\n  seat:    %2\n  status:  "
        "%3\n  code:    %4")
                                       .arg(r.tableId)
                                       .arg(int(r.seat))
                                       .arg(int(r.status))
                                       .arg(r.code);
    // Cleared before any branch, so the pending join for this table is released even when the code
    // below throws.
    throttle.clear(r.tableId, styx::table_request::join);
    if (r.status == 0) {
        emit q.joinSuccessful(r.tableId);
        return;
    }
    // A nonzero status with code 0 is treated as inconsistent: server_error is thrown, and
    // joinFailed is not emitted.
    if (r.code == 0)
        throw server_error("received JOIN_ALLOWED when response status was " + std::to_string(int(r.status)));
    emit q.joinFailed(r.tableId, toJoinFailedReason(r.code));
}

void ConnectionManager::Private::on(const styx::watch_response_packet& r)
{
    qCDebug(lcServer).noquote()
        << QStringLiteral("cm:got fb:watch_response\n  table_id: %1\n  status:  %2").arg(r.tableId).arg(int(r.status));
    throttle.clear(r.tableId, styx::table_request::watch);
    // Status 3 gets its own signal instead of counting as a failure. Every other nonzero status
    // becomes a failure whose reason comes from watchStatusText, with undefined text for unknown
    // values.
    switch (r.status) {
    case 0:
        emit q.watchSuccessful(r.tableId);
        break;
    case 3:
        emit q.alreadySeated(r.tableId);
        break;
    default: {
        const QString reason = watchStatusText(r.status);
        qCWarning(lcServer).noquote() << "app:watch table" << reason;
        emit q.watchFailed(r.tableId, reason);
        break;
    }
    }
}

void ConnectionManager::Private::on(const styx::unwatch_response_packet& r)
{
    throttle.clear(r.tableId, styx::table_request::unwatch);
    // Any nonzero status counts as failure, and unwatchFailed carries no reason.
    if (r.status == 0)
        emit q.unwatchSuccessful(r.tableId);
    else
        emit q.unwatchFailed(r.tableId);
}

void ConnectionManager::Private::on(const styx::leave_response_packet& r)
{
    throttle.clear(r.tableId, styx::table_request::leave);
    if (r.status == 0)
        emit q.leaveSuccessful(r.tableId);
    else
        emit q.leaveFailed(r.tableId, tableLeaveStatusText(r.status));
}

void ConnectionManager::Private::on(const styx::table_seated_response_packet& r)
{
    // A nonzero status emits nothing, so listeners get no tableSeated for it.
    if (r.status != 0)
        return;
    std::vector<qint32> pids;
    // Player ids keep the order of the seat entries in the response.
    pids.reserve(r.seats.size());
    for (const styx::seat_entry& e : r.seats)
        pids.push_back(e.playerId);
    emit q.tableSeated(r.tableId, pids);
}

void ConnectionManager::Private::on(const styx::invited_packet& r)
{
    emit q.notifyInvited(r.tableId, r.playerId, r.seat);
}

void ConnectionManager::Private::on(const styx::player_joined_packet& r)
{
    const PlayerData player(r.playerId, fromServerText(r.name));
    // The name is registered before the signal, so slots that call playerName already see it.
    q.setPlayerName(player.id(), player.name());
    qCDebug(lcServer) << "notify join:" << player.id() << player.name();
    emit q.playerJoined(r.tableId, player);
}

void ConnectionManager::Private::on(const styx::player_left_packet& r)
{
    emit q.playerLeft(r.tableId, r.playerId);
}

void ConnectionManager::Private::on(const styx::notify_seated_packet& r)
{
    // The lobby learns the table first, so that the seat refers to a known table.
    on_table_snapshot(r.table);
    emit q.notifySeated(r.tableId, r.seat, r.tournamentId);
}

void ConnectionManager::Private::on(const styx::notify_watching_packet& r)
{
    emit q.notifyWatching(r.tableId);
}

void ConnectionManager::Private::on(const styx::kicked_packet& r)
{
    qCDebug(lcServer) << "kicked from table:" << r.tableId << " reason:" << r.reason;
    // The wire reason is logged raw and converted with toKickReason only for the signal.
    emit q.kickPlayer(r.tableId, toKickReason(r.reason));
}

// --- game packets ---

namespace {

// The typed signals of one table's event. A typed signal's arguments are copies, made only
// when someone listens to it.
struct TypedSignals {
    ConnectionManager& cm;
    const std::vector<int>& listeners;
    qint32 tableId;

    template <auto Signal, class... Args> void emitIfListened(const Args&... args) const
    {
        // One static per instantiation, so the meta index is looked up once for each signal. The
        // bounds check is needed because listeners only grows up to the highest index ever
        // connected. For example, with index 42 and listeners of size 30 nothing is emitted. The
        // table id is always passed first.
        static const int index = QMetaMethod::fromSignal(Signal).methodIndex();
        if (index >= 0 && std::size_t(index) < listeners.size() && listeners[std::size_t(index)] > 0)
            (cm.*Signal)(tableId, args...);
    }
};

// The typed signal of each event; an event without one does not compile.
void emitTyped(const TypedSignals& typed, const table_event::StartHand& e)
{
    typed.emitIfListened<&ConnectionManager::startHand>(
        e.handId, e.seating, e.roundScores, e.newRound, e.tableState, e.wallState);
}

void emitTyped(const TypedSignals& typed, const table_event::GameData& e)
{
    typed.emitIfListened<&ConnectionManager::gameData>(e.handId, e.gameState, e.players, e.tableState, e.wallState);
}

void emitTyped(const TypedSignals& typed, const table_event::PrivateData& e)
{
    typed.emitIfListened<&ConnectionManager::privatePlayerData>(e.data);
}

void emitTyped(const TypedSignals& typed, const table_event::TileDiscarded& e)
{
    typed.emitIfListened<&ConnectionManager::tileDiscarded>(e.playerId, e.t);
}

void emitTyped(const TypedSignals& typed, const table_event::RiichiDeclared& e)
{
    typed.emitIfListened<&ConnectionManager::riichiDeclared>(e.playerId, e.t, e.scoreInRound);
}

void emitTyped(const TypedSignals& typed, const table_event::TileClaimed& e)
{
    typed.emitIfListened<&ConnectionManager::tileClaimed>(e.claimingPlayer);
}

void emitTyped(const TypedSignals& typed, const table_event::HiddenTilesFromWall& e)
{
    typed.emitIfListened<&ConnectionManager::hiddenTilesFromWall>(e.playerId, e.count, e.fromDeadWall);
}

void emitTyped(const TypedSignals& typed, const table_event::MeldDeclared& e)
{
    typed.emitIfListened<&ConnectionManager::meldDeclared>(e.playerId, e.m);
}

void emitTyped(const TypedSignals& typed, const table_event::TilesFromWall& e)
{
    typed.emitIfListened<&ConnectionManager::tilesFromWall>(e.tiles, e.fromDeadWall);
}

void emitTyped(const TypedSignals& typed, const table_event::MeldSuggestion& e)
{
    typed.emitIfListened<&ConnectionManager::meldSuggestion>(e.timeout, e.offers);
}

void emitTyped(const TypedSignals& typed, const table_event::ConcealedMeldSuggestion& e)
{
    typed.emitIfListened<&ConnectionManager::concealedMeldSuggestion>(e.timeout, e.offers);
}

void emitTyped(const TypedSignals& typed, const table_event::RobTheKongSuggestion& e)
{
    typed.emitIfListened<&ConnectionManager::robTheKongSuggestion>(e.timeout, e.offers);
}

void emitTyped(const TypedSignals& typed, const table_event::ReplacementMeldSuggestion& e)
{
    typed.emitIfListened<&ConnectionManager::replacementMeldSuggestion>(e.timeout, e.offers);
}

void emitTyped(const TypedSignals& typed, const table_event::PlayerShouldAct& e)
{
    typed.emitIfListened<&ConnectionManager::playerShouldAct>(e.timeout, e.playerId);
}

void emitTyped(const TypedSignals& typed, const table_event::WaitingFor& e)
{
    typed.emitIfListened<&ConnectionManager::waitingFor>(e.condition, e.timeout, e.players);
}

void emitTyped(const TypedSignals& typed, const table_event::WaitingOver&)
{
    // Events with no data of their own carry only the table id; timeoutOccured below is the same.
    typed.emitIfListened<&ConnectionManager::waitingOver>();
}

void emitTyped(const TypedSignals& typed, const table_event::DeclareBonus& e)
{
    typed.emitIfListened<&ConnectionManager::declareBonus>(e.playerId, e.tiles);
}

void emitTyped(const TypedSignals& typed, const table_event::HandEnd& e)
{
    typed.emitIfListened<&ConnectionManager::handEnd>(e.endHand);
}

void emitTyped(const TypedSignals& typed, const table_event::AreYouReady& e)
{
    typed.emitIfListened<&ConnectionManager::areYouReady>(e.timeout);
}

void emitTyped(const TypedSignals& typed, const table_event::EndOfRound& e)
{
    typed.emitIfListened<&ConnectionManager::endOfRound>(e.scores);
}

void emitTyped(const TypedSignals& typed, const table_event::TimeoutOccurred&)
{
    typed.emitIfListened<&ConnectionManager::timeoutOccured>();
}

void emitTyped(const TypedSignals& typed, const table_event::MahjongDeclared& e)
{
    typed.emitIfListened<&ConnectionManager::someoneDeclaredMahjong>(e.playerId);
}

void emitTyped(const TypedSignals& typed, const table_event::PlayerIsReady& e)
{
    typed.emitIfListened<&ConnectionManager::playerIsReady>(e.playerId);
}

void emitTyped(const TypedSignals& typed, const table_event::MeldClaimed& e)
{
    typed.emitIfListened<&ConnectionManager::someoneDeclaredMeld>(e.playerId, e.m, e.t);
}

void emitTyped(const TypedSignals& typed, const table_event::KanDora& e)
{
    typed.emitIfListened<&ConnectionManager::kanDora>(e.t);
}

void emitTyped(const TypedSignals& typed, const table_event::Furiten& e)
{
    typed.emitIfListened<&ConnectionManager::furitenChanged>(e.furiten);
}

void emitTyped(const TypedSignals& typed, const table_event::Active& e)
{
    typed.emitIfListened<&ConnectionManager::activeChanged>(e.active);
}

}

// Called by Qt for each connect and kept as a count per signal method index. For example, the
// first connect to index 42 with listeners empty resizes it to 43 zeros and sets entry 42 to 1.
void ConnectionManager::connectNotify(const QMetaMethod& signal)
{
    const int index = signal.methodIndex();
    // A negative index names no real method, so nothing is counted.
    if (index < 0)
        return;
    if (d->listeners.size() <= std::size_t(index))
        d->listeners.resize(std::size_t(index) + 1, 0);
    ++d->listeners[std::size_t(index)];
}

void ConnectionManager::disconnectNotify(const QMetaMethod& signal)
{
    // A wildcard disconnect names no signal: the counts stay, on the safe side.
    const int index = signal.methodIndex();
    // The count never goes below zero, even if disconnects outnumber the connects that were
    // counted.
    if (index >= 0 && std::size_t(index) < d->listeners.size() && d->listeners[std::size_t(index)] > 0)
        --d->listeners[std::size_t(index)];
}

void ConnectionManager::Private::publish(qint32 tableId, TableEvent event)
{
    // m_game gets the event first, and the same event is then used again for the typed signals. A
    // slot on a typed signal therefore runs after m_game has seen the event.
    q.m_game->publish(tableId, event);
    emitTyped(tableId, event);
}

void ConnectionManager::Private::emitTyped(qint32 tableId, const TableEvent& event)
{
    const TypedSignals typed { q, listeners, tableId };
    // The call is qualified with :: because inside this member the unqualified name would find
    // Private::emitTyped and stop, hiding the free overloads. Each event type must have one of
    // those overloads.
    std::visit([&](const auto& e) { ::emitTyped(typed, e); }, event);
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope&, const styx::record_15&)
{
    // Its meaning is not known; read so that nothing is left unchecked.
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope&, const styx::client_error& packet)
{
    qCWarning(lcServer).noquote() << "Client error from server: " + fromServerText(packet.text);
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::server_probe&)
{
    // Answers with an encoded probe_reply, sent back under the table and player ids of the
    // incoming envelope.
    send_table_envelope(envelope.tableId, envelope.playerId, styx::encode(styx::probe_reply {}));
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::tiles_from_wall& packet)
{
    // Wire tiles are converted with toTiles; the fromDeadWall flag passes through as is.
    publish(envelope.tableId, table_event::TilesFromWall { toTiles(packet.tiles), packet.fromDeadWall });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::tile_from_wall& packet)
{
    // One path for draws in the game table: a single tile is a list of one.
    publish(envelope.tableId, table_event::TilesFromWall { tile_vector { packet.t }, packet.fromDeadWall });
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::concealed_meld_suggestion& packet)
{
    publish(envelope.tableId,
        table_event::ConcealedMeldSuggestion { toTimeSpan(packet.start, packet.end), toMeldOffers(packet.offers) });
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::player_should_act& packet)
{
    // toTimeSpan turns the packet's start and end into the act window; the suggestion and ready
    // handlers use the same conversion.
    publish(envelope.tableId, table_event::PlayerShouldAct { toTimeSpan(packet.start, packet.end), packet.playerId });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::waiting_for& packet)
{
    const WaitCondition::enum_t condition = toWaitCondition(packet.condition);
    publish(
        envelope.tableId, table_event::WaitingFor { condition, toTimeSpan(packet.start, packet.end), packet.players });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::waiting_over&)
{
    publish(envelope.tableId, table_event::WaitingOver {});
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::hidden_tiles_from_wall& packet)
{
    publish(envelope.tableId, table_event::HiddenTilesFromWall { packet.playerId, packet.count, packet.fromDeadWall });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::declare_bonus& packet)
{
    publish(envelope.tableId, table_event::DeclareBonus { packet.playerId, toTiles(packet.tiles) });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::start_hand& packet)
{
    qCDebug(lcServer).noquote() << "start_hand: dora tiles from protocol -" << tileListText(packet.doraTiles);
    Seating seating;
    // Exactly four seating entries are copied, by index 0 to 3, from the packet.
    for (int w = 0; w < 4; ++w)
        seating[w] = packet.seating.at(std::size_t(w));
    // The same shape is used for game_data, except that the fourth value is fixed at -1 here and
    // taken from snapshotValue there.
    const TableState tableState { packet.tableState.firstValue, toWind(packet.tableState.prevalentWind),
        packet.tableState.secondValue, -1, packet.riichiSticks, packet.tableState.repeatCounter };
    // At the start of a hand only the dead wall position and dora tiles are known here; the last
    // three wall counts are zero, whereas game_data fills them in.
    const WallState wallState { packet.deadWallPosition, toTiles(packet.doraTiles), 0, 0, 0 };
    qCDebug(lcServer).noquote() << "start_hand: dora tiles before emit -" << tilesText(wallState.doraTiles);
    publish(envelope.tableId,
        table_event::StartHand {
            packet.handId, seating, toRoundScores(packet.roundScores), packet.newRound, tableState, wallState });
    // wallState is const and was copied into the event, so this line shows the local copy, which
    // is the same as before the emit.
    qCDebug(lcServer).noquote() << "start_hand: dora tiles after emit -" << tilesText(wallState.doraTiles);
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::hand_end& packet)
{
    EndHand endHand;
    endHand.gameOver = packet.gameOver;
    endHand.endType = toEndHandType(packet.endType);
    // Scores are keyed by player id. The id and the name are set here, the name from the registry
    // that seat info and join packets fill.
    for (const styx::hand_result& result : packet.results) {
        HandScore score = toHandScore(result);
        score.playerId = result.playerId;
        score.name = q.playerName(result.playerId);
        endHand.scores[result.playerId] = std::move(score);
    }
    // Both dora lists are converted after the scores; the gameOver flag and end type came first,
    // from the packet header.
    endHand.doraTiles = toTiles(packet.doraTiles);
    endHand.uraDoraTiles = toTiles(packet.uraDoraTiles);
    publish(envelope.tableId, table_event::HandEnd { std::move(endHand) });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::tile_discarded& packet)
{
    publish(envelope.tableId, table_event::TileDiscarded { packet.playerId, packet.t });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::meld_suggestion& packet)
{
    publish(envelope.tableId,
        table_event::MeldSuggestion { toTimeSpan(packet.start, packet.end), toMeldOffers(packet.offers) });
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::rob_the_kong_suggestion& packet)
{
    publish(envelope.tableId,
        table_event::RobTheKongSuggestion { toTimeSpan(packet.start, packet.end), toMeldOffers(packet.offers) });
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::replacement_meld_suggestion& packet)
{
    publish(envelope.tableId,
        table_event::ReplacementMeldSuggestion { toTimeSpan(packet.start, packet.end), toMeldOffers(packet.offers) });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::timeout_occurred&)
{
    publish(envelope.tableId, table_event::TimeoutOccurred {});
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::game_data& packet)
{
    // The log text is built on every call, even when the debug category is off, because it is
    // assembled before qCDebug.
    QString log = QStringLiteral("app:got mj:game_data");
    log += QStringLiteral("\n  table_id:      ") + QString::number(envelope.tableId);
    log += QStringLiteral("\n  hand_id:      ") + QString::number(packet.handId);
    log += QStringLiteral("\n  game_state:    ") + QLatin1String(gameStateName(packet.gameState));
    log += QStringLiteral("\n  time_to_act, start:   ") + QString::number(packet.start);
    log += QStringLiteral("\n  time_to_act, end:   ") + QString::number(packet.end);
    log += QStringLiteral("\n  live tiles:    ") + QString::number(packet.liveTiles);
    log += QStringLiteral("\n  dead wall tls: ") + QString::number(packet.deadWallTiles);
    log += QStringLiteral("\n  dead wall pos: ") + QString::number(packet.deadWallPosition);
    log += QStringLiteral("\n  dead wall tiles dealt: ") + QString::number(packet.deadWallTilesDealt);
    log += QStringLiteral("\n  current_turn:  ");
    for (qint32 pid : packet.currentTurn)
        log += QStringLiteral("\n    pid: ") + QString::number(pid);
    log += QStringLiteral("\n  players:       ") + QString::number(packet.players.size());
    qCDebug(lcServer).noquote() << log;

    std::vector<PlayerData> players;
    players.reserve(packet.players.size());
    for (const styx::snapshot_player& p : packet.players) {
        // Starts with an empty name and then takes the registered one. A player never announced by
        // seat info or join gets whatever playerName returns for an unknown id.
        PlayerData player(p.playerId, QString());
        player.setName(q.playerName(p.playerId));
        player.setMelds(toMeldTuples(p.melds));
        player.setBonusTiles(toTiles(p.bonusTiles));
        player.setDiscards(toTiles(p.discards), p.riichiDiscardIndex);
        player.setTileCount(p.tileCount);
        player.setWind(toWind(p.wind));
        player.setScore(p.score);
        player.setRoundScore(p.roundScore);
        player.setReady(p.ready);
        // One debug block per player; the tile count is logged raw, since only counts are known
        // for other hands.
        qCDebug(lcServer).noquote() << QStringLiteral(
            "   pid: %1 name: \"%2\"\n     ready: %3\n     wind: %4\n     tiles: %5"
            "\n     melds: %6\n     bonus: %7\n     roundScore: %8\n     discards: %9")
                                           .arg(p.playerId)
                                           .arg(player.name())
                                           .arg(int(p.ready))
                                           .arg(player.wind())
                                           .arg(int(p.tileCount))
                                           .arg(meldsText(player.melds()), tilesText(player.bonusTiles()))
                                           .arg(p.roundScore)
                                           .arg(tilesText(player.discards()));
        players.push_back(std::move(player));
    }
    const TableState tableState { packet.tableState.firstValue, toWind(packet.tableState.prevalentWind),
        packet.tableState.secondValue, packet.snapshotValue, packet.riichiSticks, packet.tableState.repeatCounter };
    const WallState wallState { packet.deadWallPosition, toTiles(packet.doraTiles), packet.liveTiles,
        packet.deadWallTiles, packet.deadWallTilesDealt };
    const server_game_state::enum_t state = toGameState(packet.gameState);
    publish(
        envelope.tableId, table_event::GameData { packet.handId, state, std::move(players), tableState, wallState });

    // Compared on the raw wire state after GameData has been published. If currentTurn holds
    // anything but one id, the throw comes after the snapshot has already gone out. For example,
    // currentTurn {12} adds a PlayerShouldAct for player 12 with the packet's act window.
    if (packet.gameState == wireTileClaimedState) {
        // The claimer must act; the snapshot names exactly that one player.
        if (packet.currentTurn.size() != 1)
            throw server_error(
                "in TILE_CLAIMED_STATE and server sent " + std::to_string(packet.currentTurn.size()) + " pids");
        publish(envelope.tableId,
            table_event::PlayerShouldAct { toTimeSpan(packet.start, packet.end), packet.currentTurn.front() });
    }
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::private_player_data& packet)
{
    // The hand tiles, active flag and furiten flag arrive together here, while the furiten and
    // active packets below carry one flag each.
    publish(envelope.tableId,
        table_event::PrivateData { PrivatePlayerData { toTiles(packet.tiles), packet.active, packet.furiten } });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::furiten& packet)
{
    publish(envelope.tableId, table_event::Furiten { packet.flag });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::active& packet)
{
    publish(envelope.tableId, table_event::Active { packet.flag });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::are_you_ready& packet)
{
    publish(envelope.tableId, table_event::AreYouReady { toTimeSpan(packet.start, packet.end) });
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::someone_declared_chow& packet)
{
    // The chow, pong and kong announcements differ only in the meld type constant put into
    // MeldClaimed.
    publish(envelope.tableId, table_event::MeldClaimed { packet.playerId, CHOW, packet.t });
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::someone_declared_pong& packet)
{
    publish(envelope.tableId, table_event::MeldClaimed { packet.playerId, PONG, packet.t });
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::someone_declared_kong& packet)
{
    publish(envelope.tableId, table_event::MeldClaimed { packet.playerId, KONG, packet.t });
}

void ConnectionManager::Private::onGamePacket(
    const styx::table_envelope& envelope, const styx::mahjong_declared& packet)
{
    publish(envelope.tableId, table_event::MahjongDeclared { packet.playerId });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::kan_dora& packet)
{
    // The packet's own number is not a reliable table id; the envelope names the table as
    // for every other game packet.
    if (packet.tableId != envelope.tableId)
        qCDebug(lcServer) << "cm:kan_dora for table" << envelope.tableId << "carries" << packet.tableId;
    // Logged only when the two ids differ; the event always uses the envelope's id.
    publish(envelope.tableId, table_event::KanDora { packet.t });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::chow& packet)
{
    // TileClaimed is published before MeldDeclared, so listeners see the claim before the meld.
    // The meld tuple is built in the same shape as in the kong handler, with visibility 0.
    publish(envelope.tableId, table_event::TileClaimed { packet.playerId });
    publish(envelope.tableId, table_event::MeldDeclared { packet.playerId, meld_tuple { CHOW, 0, packet.t, -1, -1 } });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::pong& packet)
{
    publish(envelope.tableId, table_event::TileClaimed { packet.playerId });
    publish(envelope.tableId, table_event::MeldDeclared { packet.playerId, meld_tuple { PONG, 0, packet.t, -1, -1 } });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::kong& packet)
{
    const auto visibility = toMeldVisibility(packet.visibility);
    // Only an EXPOSED kong also publishes TileClaimed; any other visibility publishes just the
    // meld.
    if (visibility == game_protocol::meld_visibility::EXPOSED)
        publish(envelope.tableId, table_event::TileClaimed { packet.playerId });
    publish(envelope.tableId,
        table_event::MeldDeclared { packet.playerId, meld_tuple { KONG, visibility, packet.t, -1, -1 } });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::pong_to_kong& packet)
{
    // No TileClaimed is published here; the meld is marked EXTENDED and typed PONG_TO_KONG.
    publish(envelope.tableId,
        table_event::MeldDeclared {
            packet.playerId, meld_tuple { PONG_TO_KONG, game_protocol::meld_visibility::EXTENDED, packet.t, -1, -1 } });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::riichi& packet)
{
    // The score from the packet is passed on unchanged as the score in the round.
    publish(envelope.tableId, table_event::RiichiDeclared { packet.playerId, packet.t, packet.score });
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope&, const styx::pass&)
{
    // The shape of the client's own pass; from the server it means nothing.
}

void ConnectionManager::Private::onGamePacket(const styx::table_envelope& envelope, const styx::ready& packet)
{
    // Only the player id is forwarded; a player marked ready by this packet is not stored anywhere
    // in this file.
    publish(envelope.tableId, table_event::PlayerIsReady { packet.playerId });
}
