// The client's requests: table membership, game actions, lobby subscriptions, filtered
// joins and tournament requests. Every slot sends at once and never waits for an answer.

#include "server/ConnectionManager.h"
#include "server/ConnectionManagerPrivate.h"
#include "server/ConnectionServices.h"
#include "server/Converters.h"
#include "server/RequestRegistry.h"
#include "server/ServerLog.h"
#include "server/TablePackets.h"
#include "server/WireRecords.h"

#include <QDebug>

#include <optional>

namespace {

// Parsed lobby subscription target: the game id before the first slash and the rest as Latin-1
// bytes, where an empty path stands for the whole game.
struct LobbyPath {
    qint32 gameId = 0;
    std::string path;
};

// "<game id>/<path>": the path may be empty and may hold further slashes. A bare game id
// stands for the whole game (an empty path). A path of another form is logged and gives none.
std::optional<LobbyPath> splitLobbyPath(const QString& path, const char* operation)
{
    // Only the first slash splits the text: "7/a/b" gives game 7 with path "a/b", and "12/" gives
    // game 12 with an empty path, the same target as a bare "12".
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        bool whole = false;
        // Base 10 only: "7" is read as game 7 with an empty path, while "abc" fails the conversion
        // and is logged as an invalid path.
        const int gameId = path.toInt(&whole, 10);
        if (whole)
            return LobbyPath { gameId, std::string() };
        qCWarning(lcServer).nospace() << "cm:not sent: invalid path in " << operation;
        return std::nullopt;
    }
    bool ok = false;
    // A path that starts with a slash, such as "/x", has an empty game-id part, fails here and
    // sends nothing.
    const int gameId = path.left(slash).toInt(&ok, 10);
    if (!ok) {
        qCWarning(lcServer).nospace() << "cm:not sent: path game-id part not an integer in " << operation;
        return std::nullopt;
    }
    return LobbyPath { gameId, toLatin1(path.mid(slash + 1)) };
}

}

// Encodes the inner game packet and wraps it in a table envelope for the given table and player;
// if encodeOrWarn yields nothing, no envelope goes out.
template <class Inner>
void ConnectionManager::Private::sendGamePacket(qint32 tableId, qint32 playerId, const Inner& packet)
{
    if (const std::optional<message_t> inner = encodeOrWarn(packet))
        send_table_envelope(tableId, playerId, *inner);
}

// Tournament packets always carry the own player id stored at login, so the caller gives no
// player; an encoding failure sends nothing.
template <class Inner> void ConnectionManager::Private::sendTournamentPacket(qint32 tournamentId, const Inner& packet)
{
    if (const std::optional<message_t> inner = encodeOrWarn(packet))
        q.send_mtt_envelope(tournamentId, q.m_ownPlayerId, *inner);
}

// A refused request is dropped without any signal back to the caller, so a slot that returns here
// simply does nothing.
bool ConnectionManager::Private::throttleAllows(qint32 tableId, std::int32_t requestClass)
{
    return throttle.allow(tableId, requestClass);
}

// Table membership requests pass the throttle per table and request kind before anything is sent;
// the seat is forwarded unchanged.
void ConnectionManager::join_table(qint32 tableId, qint8 seat)
{
    if (!d->throttleAllows(tableId, styx::table_request::join))
        return;
    d->sendRecord(styx::join_packet { tableId, seat, {} });
}

void ConnectionManager::watch_table(qint32 tableId)
{
    if (!d->throttleAllows(tableId, styx::table_request::watch))
        return;
    d->sendRecord(styx::watch_packet { tableId });
}

void ConnectionManager::unwatch_table(qint32 tableId)
{
    if (!d->throttleAllows(tableId, styx::table_request::unwatch))
        return;
    d->sendRecord(styx::unwatch_packet { tableId });
}

void ConnectionManager::leave_table(qint32 tableId)
{
    if (!d->throttleAllows(tableId, styx::table_request::leave))
        return;
    d->sendRecord(styx::leave_packet { tableId });
}

// Unlike join, watch, unwatch and leave, the seated query and invites are sent without passing the
// throttle.
void ConnectionManager::query_table_seated(qint32 tableId)
{
    d->sendRecord(styx::table_seated_query_packet { tableId });
}

void ConnectionManager::invite_players(qint32 tableId, const std::vector<qint32>& invitees)
{
    d->sendRecord(styx::invite_packet { tableId, invitees });
}

// Reactivation is addressed with player id -1 rather than a caller-supplied id.
void GameService::reactivate_table(qint32 tableId)
{
    d().sendGamePacket(tableId, -1, styx::reactivate {});
}

void GameService::discard_tile(qint32 tableId, qint32 playerId, tile t)
{
    d().sendGamePacket(tableId, playerId, styx::discard { t });
}

// The player id travels twice: in the table envelope and inside the pass payload.
void GameService::call_pass(qint32 tableId, qint32 playerId, bool autopass)
{
    d().sendGamePacket(tableId, playerId, styx::pass { playerId, autopass });
}

void GameService::call_chow(qint32 tableId, qint32 playerId, tile t)
{
    d().sendGamePacket(tableId, playerId, styx::chow { t, playerId });
}

void GameService::call_pong(qint32 tableId, qint32 playerId, tile t)
{
    d().sendGamePacket(tableId, playerId, styx::pong { t, playerId });
}

void GameService::call_pong_to_kong(qint32 tableId, qint32 playerId, tile t)
{
    d().sendGamePacket(tableId, playerId, styx::pong_to_kong { t, playerId });
}

// The kong payload's middle field is always sent as 0 from here.
void GameService::call_kong(qint32 tableId, qint32 playerId, tile t)
{
    d().sendGamePacket(tableId, playerId, styx::kong { t, 0, playerId });
}

// The riichi payload's last field is always sent as 0 from here.
void GameService::call_riichi(qint32 tableId, qint32 playerId, tile t)
{
    d().sendGamePacket(tableId, playerId, styx::riichi { t, playerId, 0 });
}

void GameService::call_bonus(qint32 tableId, qint32 playerId, tile t)
{
    d().sendGamePacket(tableId, playerId, styx::bonus { t, playerId });
}

void GameService::call_mahjong(qint32 tableId, qint32 playerId)
{
    d().sendGamePacket(tableId, playerId, styx::mahjong {});
}

void GameService::ready(qint32 tableId, qint32 playerId)
{
    d().sendGamePacket(tableId, playerId, styx::ready { playerId });
}

// A null path is sent as an empty string; the game id is the session's fixed one, not taken from
// the path.
void LobbyService::lobby_table_query(const char* path)
{
    d().sendRecord(
        styx::lobby_table_query_packet { styx::session::gameId, path ? std::string(path) : std::string(), 0 });
}

void ConnectionManager::Private::send_lobby_subscribe(std::uint8_t kind, qint32 gameId, const std::string& path)
{
    sendRecord(styx::lobby_subscribe_packet { kind, gameId, path });
}

void ConnectionManager::send_lobby_unsubscribe(std::uint8_t kind, qint32 gameId, const std::string& path)
{
    d->sendRecord(styx::lobby_unsubscribe_packet { kind, gameId, path });
}

// Subscriptions always use kind 0; a path that splitLobbyPath rejects is logged there and nothing
// is sent.
void LobbyService::lobby_table_subscribe(const QString& path)
{
    if (const std::optional<LobbyPath> p = splitLobbyPath(path, "subscribe"))
        d().send_lobby_subscribe(0, p->gameId, p->path);
}

void LobbyService::lobby_table_unsubscribe(const QString& path)
{
    // Unsubscribe goes through the public ConnectionManager method, while subscribe uses the
    // private one, but both send kind 0 with the same split path.
    if (const std::optional<LobbyPath> p = splitLobbyPath(path, "unsubscribe"))
        m_connection.send_lobby_unsubscribe(0, p->gameId, p->path);
}

int LobbyService::filter_join(const QString& address)
{
    qCInfo(lcServer).noquote() << "filter join, adress:" << address;
    // The number comes from the filter-join registry under the packet's class id; it is returned
    // so the caller can later cancel this exact join.
    const qint32 seq = d().filterJoinRequests.next(styx::filtered_join_packet::class_id);
    d().sendRecord(styx::filtered_join_packet { seq, styx::session::gameId, toLatin1(address), {} });
    return seq;
}

void LobbyService::cancel_filter_join(int seq)
{
    // The cancel goes out under the join's own number, which the join holds until its
    // answer arrives: a cancel before that has nothing to cancel yet.
    if (d().filterJoinRequests.contains(seq)) {
        qCWarning(lcServer) << "cm:cancel of filtered join" << seq << "before its answer: not sent";
        return;
    }
    // The cancel is registered under the same number as the join it cancels, so its answer can be
    // matched to it.
    d().filterJoinRequests.add(styx::cancel_filtered_join_packet::class_id, seq);
    d().sendRecord(styx::cancel_filtered_join_packet { seq });
}

// Registration and unregistration go out as plain records, whereas the requests below are wrapped
// in tournament envelopes.
void TournamentService::register_tournament_request(qint32 tournamentId)
{
    d().sendRecord(styx::tournament_register_packet { tournamentId, {} });
}

void TournamentService::unregister_tournament_request(qint32 tournamentId)
{
    d().sendRecord(styx::tournament_unregister_packet { tournamentId });
}

void TournamentService::leave_tournament(qint32 tournamentId)
{
    d().sendTournamentPacket(tournamentId, styx::leave_tournament_request {});
}

void TournamentService::get_tournament_ranking_list(int tournamentId)
{
    d().sendTournamentPacket(tournamentId, styx::ranking_list_request {});
}

void TournamentService::query_tournament_prize_configuration(qint32 tournamentId)
{
    d().sendTournamentPacket(tournamentId, styx::prize_configuration_request {});
}

void TournamentService::query_extended_tournament_registration_response(qint32 tournamentId)
{
    d().sendTournamentPacket(tournamentId, styx::extended_register_request {});
}

// Returns whatever sendServiceRecord returns; ServerServices::track treats a negative value as
// "nothing was sent".
int ServerServices::query_players_online(int maxPlayers, const std::vector<qint32>& exclude)
{
    const styx::players_online_request request { exclude, maxPlayers };
    return d().sendServiceRecord(styx::service_ids::serverInfo, request);
}
