#pragma once

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "domain/TournamentInfo.h"
#include "net/Connection.h"
#include "net/MessageBuffer.h"
#include "server/ConnectionDeadlines.h"
#include "server/TableEvent.h"

#include <QAbstractSocket>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslError>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mj {
class Clock;
}

class request_handler;
class table_request_throttle;
class ConnectionService;
class GameService;
class LobbyService;
class TournamentService;
class ServerServices;

// The client's one link to the game server: opens the connection, reports its state and
// failures, queues incoming messages and dispatches them by class id, and turns the
// program's requests into packets.
//
// Each area has a service object of its own (server/ConnectionServices.h): game(), lobby(),
// tournaments() and services() send that area's requests and announce its answers. The
// area signals and request slots kept here forward to and from them; the table event
// stream is game()'s alone (its sinks, then its tableEvent signal).
//
// Receivers of its signals connect directly: a handler runs inside the dispatch of a
// message, and a server_error a receiver raises ends that dispatch and is reported on
// exceptionCaught.

class ConnectionManager : public QObject {
    Q_OBJECT

public:
    // Asked when the server cannot be reached; true retries, false gives the connection
    // up (connectionAbandoned). The application shows a box; tests answer directly.
    using RetryQuestion = std::function<bool(const QString& text)>;

    explicit ConnectionManager(bool useSsl, QObject* parent = nullptr);
    ~ConnectionManager() override;

    void connectToHost(const QString& host, quint16 port);
    bool usesSsl() const { return m_useSsl; }
    void setDisconnectReported(bool reported) { m_disconnectReported = reported; }
    void setRetryQuestion(RetryQuestion question) { m_retryQuestion = std::move(question); }
    // The clock that ages table requests; nullptr: the installed clock (mj::Clock::instance).
    void setClock(const mj::Clock* clock);
    // How long each step of the session may wait for the server.
    void setLimits(const ConnectionLimits& limits);
    const ConnectionLimits& limits() const;
    // A server that stopped answering: the connection is closed at once and its end reported
    // as the server's own close (disconnected(), once). waitedFor names what was missing.
    void dropUnresponsiveConnection(const QString& waitedFor);

    GameService& game() { return *m_game; }
    LobbyService& lobby() { return *m_lobby; }
    TournamentService& tournaments() { return *m_tournaments; }
    ServerServices& services() { return *m_services; }

    Connection& connection() { return *m_connection; }
    const Connection& connection() const { return *m_connection; }
    qint32 ownPlayerId() const { return m_ownPlayerId; }
    bool isLoggedIn() const { return m_loggedIn; }
    // Messages received but not yet handled (only while a handler runs a nested loop).
    std::size_t queuedMessageCount() const { return m_incoming.size(); }

    // Outstanding requests of this manager, matched with their answers by number.
    request_handler& serviceRequests();
    request_handler& localServiceRequests();
    request_handler& filterJoinRequests();
    table_request_throttle& tableRequestThrottle();

    // Screen names learned from the server. An unknown player is asked for at once and
    // shown as "player-<id>" (placeholder) or a null string meanwhile.
    QString playerName(qint32 playerId, bool placeholder = true);
    void setPlayerName(qint32 playerId, const QString& name);

    // The report sent as the program quits (before prepareToQuit).
    void sendStringMap(const QMap<QString, QString>& map);

    // Envelopes around a finished inner frame.
    bool send_service_envelope(qint32 sequenceNumber, const std::string& serviceId, const message_t& inner);
    bool send_local_service_envelope(qint32 sequenceNumber, const message_t& inner);
    void send_mtt_envelope(qint32 tournamentId, qint32 playerId, const message_t& inner);

    // Takes a number from the local service registry, sends the request and returns the
    // number; -1, with nothing recorded, when the envelope could not be written.
    qint32 sendLocalServiceRequest(std::uint8_t innerClassId, const message_t& inner);

    // The lobby unsubscription with an explicit kind and game id.
    void send_lobby_unsubscribe(std::uint8_t kind, qint32 gameId, const std::string& path);

    // For a receiver of the game signals that meets data it cannot go on with: the same one
    // report as a handler that failed (exceptionCaught, then nothing more is handled from
    // this connection), without throwing through the signal.
    void reportFailure(const std::string& text);

    // Texts of the server's message codes and of the tournament leave answer (context
    // "ConnectionManager"); a code outside the table gives "<undefined>".
    static QString messageCodeText(int code);
    static QString leaveStatusText(int status);

    // --- session ---
public slots:
    void connectToServer();
    void prepareToQuit();

    void platform_version();
    void game_version();
    void login(const QString& user, const QString& password);
    void logout();

    void onMessage(std::shared_ptr<message_t> message);
    // The same for a frame held by value: no allocation on the way to its handler.
    void onFrame(message_t frame);
    void error(QAbstractSocket::SocketError socketError);
    void stateChanged(QAbstractSocket::SocketState state);
    void onDisconnected();
    void onEncrypted();
    void onSSLErrors(const QList<QSslError>& errors);

signals:
    void exceptionCaught(std::string text);
    void connecting();
    void connected();
    void disconnected();
    // The server could not be reached and the retry question was answered no; the
    // program ends (status 1) when the window sees it.
    void connectionAbandoned();

    void versionCheckComplete();
    void loginSuccess(qint32 pid, QString name, QString credentials, bool fullyRegistered);
    void loginFailed(qint32 loginResponseStatus);
    void forcedLogout();
    void systemMessage(qint32 type, qint32 level, QString message);
    void playerNameUpdate(qint32 pid, QString nick);

    // --- requests (table membership) ---
public slots:
    // Join, watch, unwatch and leave are dropped while the same request for the table is
    // younger than three seconds and unanswered.
    void join_table(qint32 tableId, qint8 seat = -1);
    void watch_table(qint32 tableId);
    void unwatch_table(qint32 tableId);
    void leave_table(qint32 tableId);
    void query_table_seated(qint32 tableId);
    void invite_players(qint32 tableId, const std::vector<qint32>& invitees);
    void reactivate_table(qint32 tableId);

signals:
    void watchSuccessful(qint32 tableId);
    void watchFailed(qint32 tableId, QString reason);
    void alreadySeated(qint32 tableId);
    void joinSuccessful(qint32 tableId);
    void joinFailed(qint32 tableId, join_failed_reason::enum_t reason);
    void leaveSuccessful(qint32 tableId);
    void leaveFailed(qint32 tableId, QString reason);
    void unwatchSuccessful(qint32 tableId);
    void unwatchFailed(qint32 tableId);
    void playerJoined(qint32 tableId, PlayerData player);
    void playerLeft(qint32 tableId, qint32 pid);
    void notifyWatching(qint32 tableId);
    void notifySeated(qint32 tableId, qint32 seat, qint32 tournamentId);
    void notifyInvited(qint32 tableId, qint32 playerId, int seat);
    void kickPlayer(qint32 tableId, kick_reason::enum_t reason);
    void seatInfo(qint32 tableId, qint8 seat, qint8 status);
    void tableSeated(qint32 tableId, std::vector<qint32> pids);

    // --- tables and game ---
public slots:
    // Game actions at a table, sent for (table, player): game() sends them.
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

signals:
    // The events of game().tableEvent one signal each, emitted right after it for those who
    // listen to a single kind; every signal carries the table the packet came for.
    void startHand(qint32 tableId, qint64 handId, Seating seating, round_score_vector roundScores, bool newRound,
        TableState tableState, WallState wallState);
    void gameData(qint32 tableId, qint64 handId, server_game_state::enum_t gameState, std::vector<PlayerData> players,
        TableState tableState, WallState wallState);
    void privatePlayerData(qint32 tableId, PrivatePlayerData privateData);
    void tileDiscarded(qint32 tableId, qint32 playerId, tile t);
    void riichiDeclared(qint32 tableId, qint32 playerId, tile t, qint32 score_in_round);
    // Comes before the meldDeclared of a claim, so that the tile leaves the pond first.
    void tileClaimed(qint32 tableId, qint32 clamingPlayer);
    void hiddenTilesFromWall(qint32 tableid, qint32 playerId, qint32 count, bool fromDeadWall);
    void meldDeclared(qint32 tableId, qint32 playerId, meld_tuple m);
    void tilesFromWall(qint32 tableId, tile_vector tiles, bool fromDeadWall);
    void meldSuggestion(qint32 tableId, TimeSpan timeout, meld_offer_vector offers);
    void concealedMeldSuggestion(qint32 tableId, TimeSpan timeout, meld_offer_vector offers);
    void robTheKongSuggestion(qint32 tableId, TimeSpan timeout, meld_offer_vector offers);
    void replacementMeldSuggestion(qint32 tableId, TimeSpan timeout, meld_offer_vector offers);
    void playerShouldAct(qint32 tableId, TimeSpan timeout, qint32 playerId);
    void waitingFor(qint32 tableId, WaitCondition::enum_t condition, TimeSpan timeout, std::vector<qint32> players);
    void waitingOver(qint32 tableId);
    void declareBonus(qint32 tableId, qint32 playerId, tile_vector tiles);
    void handEnd(qint32 tableId, EndHand endHand);
    void areYouReady(qint32 tableId, TimeSpan timeout);
    // Declared for the game table; no packet carries it.
    void endOfRound(qint32 tableId, MonetaryRoundScores scores);
    void timeoutOccured(qint32 tableId);
    void someoneDeclaredMahjong(qint32 tableId, qint32 pid);
    void playerIsReady(qint32 tableId, qint32 pid);
    void someoneDeclaredMeld(qint32 tableId, qint32 pid, meld m, tile t);
    void kanDora(qint32 tableId, tile t);
    void furitenChanged(qint32 tableId, bool furiten);
    void activeChanged(qint32 tableId, bool active);

    // --- lobby ---
public slots:
    // The subscriptions take "<game id>/<path>"; a path of another form, like a request
    // that cannot be written, is logged and nothing is sent.
    void lobby_table_query(const char* path);
    void lobby_table_subscribe(const QString& path);
    void lobby_table_unsubscribe(const QString& path);
    // Return the sequence number that the answers carry.
    int filter_join(const QString& address);
    int filter_join(int min_players, int type, int speed, int ruleset);
    // Logged and dropped while the join itself is still unanswered.
    void cancel_filter_join(int seq);

signals:
    // A table's full record (lobby().tableSnapshotReceived); its updates come as
    // lobby().tableUpdated.
    void tableInfoUpdate(const TableInfo& info);
    void tableRemoved(qint32 tableId);
    void seating();
    void waitingList(int seq);
    void filterJoinFailed();
    void waitingListCancelled(int seq);
    void waitingListCancelFailed(bool denied);

    // --- tournaments ---
public slots:
    void register_tournament_request(qint32 tournamentId);
    void unregister_tournament_request(qint32 tournamentId);
    void leave_tournament(qint32 tournamentId);
    void get_tournament_ranking_list(int tournamentId);
    void query_tournament_prize_configuration(qint32 tournamentId);
    void query_extended_tournament_registration_response(qint32 tournamentId);
    void tournaments_lobby_subscribe();

signals:
    // A tournament's full record (tournaments().tournamentSnapshotReceived); its updates
    // come as tournaments().tournamentUpdated.
    void tournamentInfoUpdate(const TournamentInfo& info);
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

    // --- services ---
public slots:
    // Returns the sequence number that the answer playersOnline carries; -1: no maximum.
    int query_players_online(int maxPlayers = -1, const std::vector<qint32>& exclude = {});
    void register_user(
        const QString& username, const QString& password, const QString& email, const QString& affiliate_code);
    void change_password(const QString& password);
    void set_screenname(const QString& screenname);
    qint32 query_user_by_screenname(const QString& screenname);
    void get_highscore_list(qint32 playerId);
    void query_account_balance();
    void log_client_uuid(const std::string& uuid);
    qint32 query_current_time();
    void query_client_config();
    void query_coming_events();
    void query_lobby_summary();
    void query_lobby_structure();
    void query_sub_pages_available(WebPageRequest::enum_t page, const QString& locale);
    // The request's sequence number; -1 when it could not be written (nothing was sent).
    qint32 query_web_page(WebPageRequest::enum_t page, const QString& locale, const QString& subPageHint);
    void query_localized_table_names(const QString& locale, const std::vector<QString>& lobbyPaths);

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
    void comingEvents(const ComingEvents& events);
    void localizedTableNames(const QString& locale, const std::vector<LocalizedTableName>& tableNames);
    void lobbySummary(const lobby_summary_t& summary);
    void lobbyStructure(const LobbyStructure& structure);
    void playersOnline(int seqId, const std::vector<qint32>& pids);
    void currentAccountBalance(qint64 account_balance, qint64 reserved, qint64 counter);
    void playerMessage(const QString& message);

protected:
    // Count the receivers of each signal: a typed game signal nobody hears is not emitted.
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    // The records, their handlers and the senders (server/ConnectionManagerPrivate.h).
    class Private;
    friend class Private;
    friend class ConnectionService;
    struct DispatchStopped { };

    void forwardAreaSignals();
    void onConnectionException(const std::string& text);
    void failDispatch(const std::string& text);
    // Sends one frame; a write that fails while a message is handled ends that handler too.
    // False when nothing went out.
    bool sendFrame(const message_t& frame);
    void askRetry(const QString& text);
    void onPlainConnected();

    std::unique_ptr<Private> d;
    // Frames that came while one was being handled (a handler running a modal dialog).
    std::deque<message_t> m_incoming;
    Connection* m_connection; // child
    ConnectionDeadlines* m_deadlines; // child
    GameService* m_game; // child
    LobbyService* m_lobby; // child
    TournamentService* m_tournaments; // child
    ServerServices* m_services; // child
    std::map<qint32, QString> m_playerNames;
    std::set<qint32> m_pendingNames; // asked for on this connection, not yet answered
    QString m_host;
    quint16 m_port = 0;
    bool m_disconnectReported = false;
    qint32 m_ownPlayerId = 0;
    bool m_loggedIn = false;
    bool m_useSsl;
    bool m_dispatching = false;
    // Set once a message could not be handled: nothing more is handled from then on.
    bool m_failed = false;
    // Set by a forced logout and by quitting: nothing more is handled from this connection,
    // nor sent on it.
    bool m_loggedOut = false;
    RetryQuestion m_retryQuestion;
};
