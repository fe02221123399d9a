#pragma once

// The areas of the session with the game server, each an object of its own reached from
// the ConnectionManager (game(), lobby(), tournaments(), services()). The manager keeps the
// connection, the login and the dispatch; a service sends its area's requests through it
// and announces its area's answers and pushes.

#include "server/ConnectionManager.h"
#include "server/ServiceReply.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <map>
#include <utility>
#include <vector>

class ConnectionService : public QObject {
    Q_OBJECT
public:
    ConnectionManager& connection() const { return m_connection; }

protected:
    explicit ConnectionService(ConnectionManager& connection);
    ConnectionManager::Private& d() const;

    ConnectionManager& m_connection;
};

// Takes every game event of a connection, called where the event is decoded: one call per
// frame, so no signal on the way.
class TableEventSink {
public:
    virtual void takeTableEvent(qint32 tableId, const TableEvent& event) = 0;

protected:
    ~TableEventSink() = default;
};

// The game at the tables: the stream of table events and the requests a player sends
// inside a table envelope.
class GameService : public ConnectionService {
    Q_OBJECT
public:
    explicit GameService(ConnectionManager& connection);

    // The sinks take the events in the order they were added, before tableEvent. A sink is
    // removed before it goes; adding or removing one while an event is out is safe.
    void addTableEventSink(TableEventSink* sink);
    void removeTableEventSink(TableEventSink* sink);
    // One decoded event out: to the sinks, then on tableEvent where it is connected. A sink's
    // failure (a server_error about the server's data) leaves through here to the dispatch.
    void publish(qint32 tableId, const TableEvent& event);

    // Game actions at a table, sent for (table, player).
    void discard_tile(qint32 tableId, qint32 playerId, tile t);
    void call_pass(qint32 tableId, qint32 playerId, bool autopass = false);
    void call_chow(qint32 tableId, qint32 playerId, tile t);
    void call_pong(qint32 tableId, qint32 playerId, tile t);
    void call_pong_to_kong(qint32 tableId, qint32 playerId, tile t);
    void call_kong(qint32 tableId, qint32 playerId, tile t);
    void call_riichi(qint32 tableId, qint32 playerId, tile t);
    void call_bonus(qint32 tableId, qint32 playerId, tile t);
    void call_mahjong(qint32 tableId, qint32 playerId);
    void ready(qint32 tableId, qint32 playerId);
    // Sent for no player.
    void reactivate_table(qint32 tableId);

signals:
    // Every game event of a table, decoded once, after the sinks took it (a table's router is
    // one). The manager's typed signals of the same event follow it.
    void tableEvent(qint32 tableId, const TableEvent& event);

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    std::vector<TableEventSink*> m_sinks;
    // Publications under way: sinks removed meanwhile are nulled, and erased after.
    int m_publishing = 0;
    bool m_sinksRemoved = false;
    // Receivers of tableEvent; asking Qt for every event costs more than the emission.
    int m_tableEventReceivers = 0;
};

// Lobby tables: snapshots, updates and removals of the subscribed lobby paths, the
// filtered join, the lobby summary and structure, coming events and table names.
class LobbyService : public ConnectionService {
    Q_OBJECT
public:
    explicit LobbyService(ConnectionManager& connection);

    void lobby_table_query(const char* path);
    // The subscriptions take "<game id>/<path>"; a path of another form, like a request
    // that cannot be written, is logged and nothing is sent.
    void lobby_table_subscribe(const QString& path);
    void lobby_table_unsubscribe(const QString& path);
    // Return the sequence number that the answers carry.
    int filter_join(const QString& address);
    int filter_join(int min_players, int type, int speed, int ruleset);
    // Logged and dropped while the join itself is still unanswered.
    void cancel_filter_join(int seq);
    void query_coming_events();
    void query_lobby_summary();
    void query_lobby_structure();
    void query_localized_table_names(const QString& locale, const std::vector<QString>& lobbyPaths);

signals:
    // A table's full record, once per snapshot entry.
    void tableSnapshotReceived(const TableInfo& info);
    // The new seated count and the changes of one table, once per update entry.
    void tableUpdated(qint32 tableId, int seated, const TableInfoUpdates& updates);
    void tableRemoved(qint32 tableId);
    void seating();
    void waitingList(int seq);
    void filterJoinFailed();
    void waitingListCancelled(int seq);
    void waitingListCancelFailed(bool denied);
    void comingEvents(const ComingEvents& events);
    void localizedTableNames(const QString& locale, const std::vector<LocalizedTableName>& tableNames);
    void lobbySummary(const lobby_summary_t& summary);
    void lobbyStructure(const LobbyStructure& structure);
};

// Tournaments: their lobby records, registration, and the messages of one tournament.
class TournamentService : public ConnectionService {
    Q_OBJECT
public:
    explicit TournamentService(ConnectionManager& connection);

    void register_tournament_request(qint32 tournamentId);
    void unregister_tournament_request(qint32 tournamentId);
    void leave_tournament(qint32 tournamentId);
    void get_tournament_ranking_list(int tournamentId);
    void query_tournament_prize_configuration(qint32 tournamentId);
    void query_extended_tournament_registration_response(qint32 tournamentId);
    void tournaments_lobby_subscribe();

signals:
    // A tournament's full record, once per snapshot entry.
    void tournamentSnapshotReceived(const TournamentInfo& info);
    // The changes of one tournament, once per update entry.
    void tournamentUpdated(qint32 tournamentId, const TournamentInfoUpdates& updates);
    void tournamentRemoved(qint32 tournamentId);

    void tournamentRankings(qint32 tournamentId, const TournamentRankings& list);
    void tournamentPrizeConfiguration(qint32 tournamentId, const tournament_prize_configuration_t& configuration);
    void tournamentExtendedRegisterResponse(qint32 tournamentId, const extended_tournament_register_response& ext);
    void tournamentRegisterSuccess(qint32 tournamentId);
    void tournamentRegisterFailed(qint32 tournamentId, tmnt_register_failed_reason::enum_t reason);
    void tournamentUnregisterSuccess(qint32 tournamentId);
    void tournamentUnregisterFailed(qint32 tournamentId, tmnt_register_failed_reason::enum_t reason);
    void tournamentLeaveSuccess(qint32 tournamentId);
    void tournamentLeaveFailed(qint32 tournamentId, const QString& reason);
    void tournamentSeated(qint32 tournamentId, qint32 tableId);
    void tournamentPickedUp(qint32 tournamentId, qint32 tableId, bool keepWatching);
    void endOfTournamentRound(qint32 tournamentId, qint32 tableId, bool lastRound, const TournamentRoundScores& scores);
    void notifyRegistered(const std::vector<qint32>& tournamentIds);
    void playerDiscardedFromTournament(qint32 tournamentId, MttDiscardedReason::enum_t reason);
};

// The named services: account, web pages, balance, high scores, server time, client
// configuration, screen names and players online.
class ServerServices : public ConnectionService {
    Q_OBJECT
public:
    explicit ServerServices(ConnectionManager& connection);

    // Requests whose answer goes to the one who asked: the reply finishes with the value
    // named, or fails (at once, queued, when the request could not be sent).
    // finished: std::vector<qint32>, the players online; maxPlayers -1: no maximum.
    ServiceReply* queryPlayersOnline(int maxPlayers = -1, const std::vector<qint32>& exclude = {});
    // finished: ScreennameAnswer; failed: the server's reason.
    ServiceReply* queryUserByScreenname(const QString& screenname);
    // finished: QDateTime, the server's clock.
    ServiceReply* queryCurrentTime();
    // finished: QString, the page's address.
    ServiceReply* queryWebPage(WebPageRequest::enum_t page, const QString& locale, const QString& subPageHint);

    // The same requests by sequence number (-1: not sent); the answers come as the signals.
    int query_players_online(int maxPlayers = -1, const std::vector<qint32>& exclude = {});
    qint32 query_user_by_screenname(const QString& screenname);
    qint32 query_current_time();
    qint32 query_web_page(WebPageRequest::enum_t page, const QString& locale, const QString& subPageHint);

    void register_user(
        const QString& username, const QString& password, const QString& email, const QString& affiliate_code);
    void change_password(const QString& password);
    void set_screenname(const QString& screenname);
    void get_highscore_list(qint32 playerId);
    void query_account_balance();
    void log_client_uuid(const std::string& uuid);
    void query_client_config();
    void query_sub_pages_available(WebPageRequest::enum_t page, const QString& locale);

    // For the handlers of the answers: the reply waiting for a request, taken once
    // (nullptr when nobody waits).
    enum class Registry { Service, LocalService };
    ServiceReply* takeReply(Registry registry, qint32 seq);

signals:
    void registerUserOk(bool active);
    void registerUserFailed(const QString& reason);
    void changePasswordOk();
    void changePasswordFailed(const QString& reason);
    void setScreennameOk();
    void setScreennameFailed(const QString& reason, bool needsScreenname);
    void queryScreennameOk(qint32 requestId, const QString& screenname, qint32 pid, qint32 userFlags);
    void queryScreennameFailed(qint32 requestId, const QString& reason);
    void highscoreList(const HighscoreList& list);
    void timeFromServer(qint32 requestId, const QDateTime& serverTime);
    void clientConfig(const ClientConfig& config);
    void subPagesAvailable(WebPageRequest::enum_t request, const QList<QPair<QString, QString>>& sub_page_hints);
    void webPage(WebPageRequest::enum_t request, const QString& url);
    void playersOnline(int seqId, const std::vector<qint32>& pids);
    void currentAccountBalance(qint64 account_balance, qint64 reserved, qint64 counter);
    void playerMessage(const QString& message);

private:
    ServiceReply* track(Registry registry, qint32 seq);

    std::map<std::pair<Registry, qint32>, QPointer<ServiceReply>> m_replies;
};
