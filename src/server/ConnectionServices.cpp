// The service objects of the connection, their replies, and the request slots that
// ConnectionManager keeps and forwards to them. Their requests are written with the other
// requests (ConnectionManagerRequests.cpp, ConnectionManagerLobby.cpp).

#include "server/ConnectionServices.h"

#include "server/ConnectionManagerPrivate.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaObject>

#include <algorithm>

// Each service is a QObject child of the connection, so Qt deletes it with the ConnectionManager
// it refers to.
ConnectionService::ConnectionService(ConnectionManager& connection)
    : QObject(&connection)
    , m_connection(connection)
{
}

GameService::GameService(ConnectionManager& connection)
    : ConnectionService(connection)
{
}

void GameService::addTableEventSink(TableEventSink* sink)
{
    // Null and already registered sinks are ignored, so a sink receives each event only once.
    if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.push_back(sink);
}

void GameService::removeTableEventSink(TableEventSink* sink)
{
    const auto at = std::find(m_sinks.begin(), m_sinks.end(), sink);
    if (at == m_sinks.end())
        return;
    // During publishing, the slot is nulled instead of erased so the indices in the running loop
    // stay valid; the guard in publish compacts the list afterwards.
    if (m_publishing > 0) {
        *at = nullptr;
        m_sinksRemoved = true;
    } else {
        m_sinks.erase(at);
    }
}

void GameService::publish(qint32 tableId, const TableEvent& event)
{
    // Counts nested publish calls; only the outermost one, on leaving, erases nulled slots, and
    // that also happens when a sink throws.
    struct Publishing {
        GameService& service;
        explicit Publishing(GameService& s)
            : service(s)
        {
            ++service.m_publishing;
        }
        ~Publishing()
        {
            if (--service.m_publishing == 0 && service.m_sinksRemoved) {
                service.m_sinksRemoved = false;
                std::erase(service.m_sinks, nullptr);
            }
        }
    } publishing(*this);
    // By index: a sink may add another meanwhile; it takes the events after this one.
    const std::size_t count = m_sinks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Slots nulled by removal during this loop are skipped.
        if (TableEventSink* sink = m_sinks[i])
            sink->takeTableEvent(tableId, event);
    }
    // The signal is emitted only while connectNotify has counted at least one receiver.
    if (m_tableEventReceivers > 0)
        emit tableEvent(tableId, event);
}

// Counts connections to tableEvent so publish can skip emitting when nobody listens.
void GameService::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&GameService::tableEvent))
        ++m_tableEventReceivers;
}

void GameService::disconnectNotify(const QMetaMethod& signal)
{
    // A wildcard disconnect names no signal: the count stays, on the safe side.
    if (signal == QMetaMethod::fromSignal(&GameService::tableEvent) && m_tableEventReceivers > 0)
        --m_tableEventReceivers;
}

LobbyService::LobbyService(ConnectionManager& connection)
    : ConnectionService(connection)
{
}

TournamentService::TournamentService(ConnectionManager& connection)
    : ConnectionService(connection)
{
}

ServerServices::ServerServices(ConnectionManager& connection)
    : ConnectionService(connection)
{
}

// Wraps a request number in a reply object owned by this service; a negative number means the
// request never went out.
ServiceReply* ServerServices::track(Registry registry, qint32 seq)
{
    auto* reply = new ServiceReply(seq, this);
    if (seq < 0) {
        // Nothing was sent, so no answer comes; the asker connects first.
        QMetaObject::invokeMethod(
            reply,
            [reply] {
                reply->fail(QCoreApplication::translate("ConnectionManager", "The request could not be sent."));
            },
            Qt::QueuedConnection);
        return reply;
    }
    // Tracked by registry and number; a later request with the same pair replaces the earlier
    // entry in the map.
    m_replies[{ registry, seq }] = reply;
    return reply;
}

ServiceReply* ServerServices::takeReply(Registry registry, qint32 seq)
{
    // Unknown pairs give null; a found reply is removed, so each answer is handed out only once.
    const auto it = m_replies.find({ registry, seq });
    if (it == m_replies.end())
        return nullptr;
    ServiceReply* reply = it->second.data();
    m_replies.erase(it);
    return reply;
}

ServiceReply* ServerServices::queryPlayersOnline(int maxPlayers, const std::vector<qint32>& exclude)
{
    // Each query sends through the ConnectionManager request method and wraps the returned number
    // with track.
    return track(Registry::Service, query_players_online(maxPlayers, exclude));
}

ServiceReply* ServerServices::queryUserByScreenname(const QString& screenname)
{
    return track(Registry::Service, query_user_by_screenname(screenname));
}

ServiceReply* ServerServices::queryCurrentTime()
{
    return track(Registry::Service, query_current_time());
}

// --- the request slots ConnectionManager keeps ---

void ConnectionManager::discard_tile(qint32 tableId, qint32 playerId, tile t)
{
    // ConnectionManager keeps these slots and forwards each one unchanged: game actions to m_game,
    // lobby requests to m_lobby, tournament requests to m_tournaments and service requests to
    // m_services.
    m_game->discard_tile(tableId, playerId, t);
}

void ConnectionManager::call_pass(qint32 tableId, qint32 playerId, bool autopass)
{
    m_game->call_pass(tableId, playerId, autopass);
}

void ConnectionManager::call_chow(qint32 tableId, qint32 playerId, tile t)
{
    m_game->call_chow(tableId, playerId, t);
}

void ConnectionManager::call_pong(qint32 tableId, qint32 playerId, tile t)
{
    m_game->call_pong(tableId, playerId, t);
}

void ConnectionManager::call_pong_to_kong(qint32 tableId, qint32 playerId, tile t)
{
    m_game->call_pong_to_kong(tableId, playerId, t);
}

void ConnectionManager::call_kong(qint32 tableId, qint32 playerId, tile t)
{
    m_game->call_kong(tableId, playerId, t);
}

void ConnectionManager::call_riichi(qint32 tableId, qint32 playerId, tile t)
{
    m_game->call_riichi(tableId, playerId, t);
}

void ConnectionManager::call_bonus(qint32 tableId, qint32 playerId, tile t)
{
    m_game->call_bonus(tableId, playerId, t);
}

void ConnectionManager::call_mahjong(qint32 tableId, qint32 playerId)
{
    m_game->call_mahjong(tableId, playerId);
}

void ConnectionManager::ready(qint32 tableId, qint32 playerId)
{
    m_game->ready(tableId, playerId);
}

void ConnectionManager::reactivate_table(qint32 tableId)
{
    m_game->reactivate_table(tableId);
}

void ConnectionManager::lobby_table_query(const char* path)
{
    m_lobby->lobby_table_query(path);
}

void ConnectionManager::lobby_table_subscribe(const QString& path)
{
    m_lobby->lobby_table_subscribe(path);
}

void ConnectionManager::lobby_table_unsubscribe(const QString& path)
{
    m_lobby->lobby_table_unsubscribe(path);
}

int ConnectionManager::filter_join(const QString& address)
{
    // The filter-join number from the lobby service is passed back so the caller can later cancel
    // that join.
    return m_lobby->filter_join(address);
}

int ConnectionManager::filter_join(int min_players, int type, int speed, int ruleset)
{
    return m_lobby->filter_join(min_players, type, speed, ruleset);
}

void ConnectionManager::cancel_filter_join(int seq)
{
    m_lobby->cancel_filter_join(seq);
}

void ConnectionManager::query_coming_events()
{
    m_lobby->query_coming_events();
}

void ConnectionManager::query_lobby_summary()
{
    m_lobby->query_lobby_summary();
}

void ConnectionManager::query_lobby_structure()
{
    m_lobby->query_lobby_structure();
}

void ConnectionManager::query_localized_table_names(const QString& locale, const std::vector<QString>& lobbyPaths)
{
    m_lobby->query_localized_table_names(locale, lobbyPaths);
}

void ConnectionManager::register_tournament_request(qint32 tournamentId)
{
    m_tournaments->register_tournament_request(tournamentId);
}

void ConnectionManager::unregister_tournament_request(qint32 tournamentId)
{
    m_tournaments->unregister_tournament_request(tournamentId);
}

void ConnectionManager::leave_tournament(qint32 tournamentId)
{
    m_tournaments->leave_tournament(tournamentId);
}

void ConnectionManager::get_tournament_ranking_list(int tournamentId)
{
    m_tournaments->get_tournament_ranking_list(tournamentId);
}

void ConnectionManager::query_tournament_prize_configuration(qint32 tournamentId)
{
    m_tournaments->query_tournament_prize_configuration(tournamentId);
}

void ConnectionManager::query_extended_tournament_registration_response(qint32 tournamentId)
{
    m_tournaments->query_extended_tournament_registration_response(tournamentId);
}

void ConnectionManager::tournaments_lobby_subscribe()
{
    m_tournaments->tournaments_lobby_subscribe();
}

int ConnectionManager::query_players_online(int maxPlayers, const std::vector<qint32>& exclude)
{
    // Returns the raw request number; ServerServices::queryPlayersOnline is the variant that wraps
    // it in a tracked reply.
    return m_services->query_players_online(maxPlayers, exclude);
}

void ConnectionManager::register_user(
    const QString& username, const QString& password, const QString& email, const QString& affiliate_code)
{
    m_services->register_user(username, password, email, affiliate_code);
}

void ConnectionManager::change_password(const QString& password)
{
    m_services->change_password(password);
}

void ConnectionManager::set_screenname(const QString& screenname)
{
    m_services->set_screenname(screenname);
}

qint32 ConnectionManager::query_user_by_screenname(const QString& screenname)
{
    // Returns the request number untracked; queryUserByScreenname wraps the same call in a reply.
    return m_services->query_user_by_screenname(screenname);
}

void ConnectionManager::get_highscore_list(qint32 playerId)
{
    m_services->get_highscore_list(playerId);
}

void ConnectionManager::query_account_balance()
{
    m_services->query_account_balance();
}

void ConnectionManager::log_client_uuid(const std::string& uuid)
{
    m_services->log_client_uuid(uuid);
}

qint32 ConnectionManager::query_current_time()
{
    // Returns the request number untracked; queryCurrentTime wraps the same call in a reply.
    return m_services->query_current_time();
}

void ConnectionManager::query_client_config()
{
    m_services->query_client_config();
}

void ConnectionManager::query_sub_pages_available(WebPageRequest::enum_t page, const QString& locale)
{
    m_services->query_sub_pages_available(page, locale);
}

qint32 ConnectionManager::query_web_page(WebPageRequest::enum_t page, const QString& locale, const QString& subPageHint)
{
    // Returns the service's request number to the caller unchanged.
    return m_services->query_web_page(page, locale, subPageHint);
}
