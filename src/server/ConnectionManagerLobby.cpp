// Lobby tables, tournaments, the named services: their requests and the packets and
// service messages that answer them.

#include "base/Errors.h"
#include "base/Utils.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionManagerPrivate.h"
#include "server/ConnectionServices.h"
#include "server/Converters.h"
#include "server/InfoConverters.h"
#include "server/LobbyPackets.h"
#include "server/RequestRegistry.h"
#include "server/ServerLog.h"
#include "server/SessionPackets.h"
#include "server/Tags.h"
#include "server/WireRecords.h"

#include "BuildConfig.h"

#include <QDebug>

#include <array>
#include <string>

namespace {

// Converts to UTF-8 bytes for the string fields of wire records. Giving the explicit byte count
// keeps any embedded NUL characters instead of cutting the string at the first one.
std::string toUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Reverses toUtf8 for strings read from records, again using the explicit length rather than
// stopping at a terminator.
QString fromUtf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Decides which channel a web page request uses. query_web_page and queryWebPage both call it, so
// the request and its tracked reply always end up in the same registry.
bool isLocalWebPage(WebPageRequest::enum_t page)
{
    return page == WebPageRequest::FULL_REGISTRATION || page == WebPageRequest::TERMS
        || page == WebPageRequest::RESET_PASSWORD || page == WebPageRequest::ADVERTISEMENT_LOBBY_SIDE;
}

// Class ids stored in filterJoinRequests for each sequence number. The response handlers compare
// against them to tell a join answer from a cancel answer.
constexpr std::int32_t filterJoinClass = styx::filtered_join_packet::class_id;
constexpr std::int32_t cancelFilterJoinClass = styx::cancel_filtered_join_packet::class_id;

}

// Translates a server message code by using it as an index into the table, so the table's order
// must match the codes the server sends. QT_TR_NOOP only marks each text for translation
// extraction, and tr() looks it up when called. For example, code 2 gives "User name already in
// use", while -1 or 12 give the undefined text.
QString ConnectionManager::messageCodeText(int code)
{
    static constexpr std::array<const char*, 12> texts {
        QT_TR_NOOP("Plain string"),
        QT_TR_NOOP("Forbidden"),
        QT_TR_NOOP("User name already in use"),
        QT_TR_NOOP("User name invalid"),
        QT_TR_NOOP("Password invalid"),
        QT_TR_NOOP("Email already in use"),
        QT_TR_NOOP("Email invalid"),
        QT_TR_NOOP("Screen name already taken"),
        QT_TR_NOOP("You have already chosen a screen name"),
        QT_TR_NOOP("Invalid screen name"),
        QT_TR_NOOP("Too long or too short screen name"),
        QT_TR_NOOP("Screen name not found"),
    };
    if (code < 0 || code >= int(texts.size()))
        return Utils::undefinedText();
    return tr(texts[std::size_t(code)]);
}

// Maps a tournament leave status to translated text in the same way as messageCodeText. For
// example, status 2 gives "Tournament finished", and 5 or more gives the undefined text.
QString ConnectionManager::leaveStatusText(int status)
{
    static constexpr std::array<const char*, 5> texts {
        QT_TR_NOOP("Ok"),
        QT_TR_NOOP("Not registered"),
        QT_TR_NOOP("Tournament finished"),
        QT_TR_NOOP("Registration not closed"),
        QT_TR_NOOP("Invalid state"),
    };
    if (status < 0 || status >= int(texts.size()))
        return Utils::undefinedText();
    return tr(texts[std::size_t(status)]);
}

// --- requests ---

int LobbyService::filter_join(int min_players, int type, int speed, int ruleset)
{
    qCInfo(lcServer) << "cm:filter join, min players:" << min_players << "type:" << type << "speed:" << speed
                     << "ruleset:" << ruleset;
    // The number is stored under the filter join class. The response handler takes it back and
    // throws if the class differs, so a cancel's number cannot be settled by a join answer.
    const qint32 seq = d().filterJoinRequests.next(filterJoinClass);
    // The five filter parameters and their numeric arguments are sent exactly as written, in this
    // order, under the root lobby path.
    d().sendRecord(styx::filtered_join_packet { seq, styx::session::gameId, "/",
        {
            styx::make_filter_param("_CAPACITY", 3, min_players),
            styx::make_filter_param("_SEATED", 3, 1),
            styx::make_filter_param("GAME_TYPE", 0, type),
            styx::make_filter_param("SPEED", 0, speed),
            styx::make_filter_param("RULESET", 0, ruleset),
        } });
    // The returned number is the sequence number that the response carries. waitingList and
    // waitingListCancelled report it back, so a caller can match a waiting list entry to this
    // call.
    return seq;
}

void TournamentService::tournaments_lobby_subscribe()
{
    // The returned number is dropped. The answer arrives as a lobby_paths service message, and
    // that handler subscribes to each path listed in it.
    d().sendServiceRecord(styx::service_ids::playerDb, styx::tournaments_lobby_subscribe_request {});
}

void ServerServices::register_user(
    const QString& username, const QString& password, const QString& email, const QString& affiliate_code)
{
    // Goes over the local service channel. Its answer is handled by the local
    // new_player_registered or error_response handler, which checks that the stored class is
    // register_user_request.
    d().sendLocalServiceRecord(styx::register_user_request {
        qint32(build::partnerId), toUtf8(affiliate_code), toUtf8(username), toUtf8(password), toUtf8(email) });
}

void ServerServices::change_password(const QString& password)
{
    // The answer is an ok_response or error_response. Those handlers choose changePasswordOk or
    // changePasswordFailed from the class stored under this request's number.
    d().sendServiceRecord(styx::service_ids::playerDb, styx::change_password_request { toUtf8(password) });
}

void ServerServices::set_screenname(const QString& screenname)
{
    d().sendServiceRecord(styx::service_ids::playerDb, styx::set_screenname_request { toUtf8(screenname) });
}

qint32 ServerServices::query_user_by_screenname(const QString& screenname)
{
    // The returned number keys both the tracked ServiceReply and the queryScreennameOk and
    // queryScreennameFailed signals. It is -1 when the request could not be encoded.
    return d().sendServiceRecord(styx::service_ids::playerDb, styx::query_screenname_request { toUtf8(screenname) });
}

void ServerServices::get_highscore_list(qint32 playerId)
{
    // The server knows whose list to send; the id is not part of the request.
    Q_UNUSED(playerId);
    d().sendServiceRecord(styx::service_ids::highScore, styx::highscore_request {});
}

void ServerServices::query_account_balance()
{
    d().sendServiceRecord(styx::service_ids::backend, styx::account_balance_request {});
}

void ServerServices::log_client_uuid(const std::string& uuid)
{
    // The ok_response to this message is taken from the registry and ignored without any signal.
    d().sendServiceRecord(styx::service_ids::backend, styx::client_uuid { uuid });
}

qint32 ServerServices::query_current_time()
{
    // The returned number comes back in timeFromServer, and it also finishes any reply tracked
    // under it.
    return d().sendServiceRecord(styx::service_ids::serverInfo, styx::current_time_request {});
}

void ServerServices::query_client_config()
{
    d().sendServiceRecord(styx::service_ids::serverInfo, styx::client_config_request {});
}

void LobbyService::query_coming_events()
{
    d().sendServiceRecord(styx::service_ids::serverInfo, styx::coming_events_request {});
}

void LobbyService::query_lobby_summary()
{
    d().sendServiceRecord(styx::service_ids::lobbySummary, styx::lobby_summary_request {});
}

void LobbyService::query_lobby_structure()
{
    d().sendServiceRecord(styx::service_ids::lobbySummary, styx::lobby_structure_request {});
}

void ServerServices::query_sub_pages_available(WebPageRequest::enum_t page, const QString& locale)
{
    std::uint8_t pageCode = 0;
    // fromWebPageRequest throws server_error for a page it cannot map to a wire code. In that case
    // nothing is sent.
    try {
        pageCode = fromWebPageRequest(page);
    } catch (const server_error& e) {
        // A slot must not throw into the signal that called it.
        qCWarning(lcServer) << "cm:sub pages not requested:" << e.what();
        return;
    }
    d().sendServiceRecord(
        styx::service_ids::playerDb, styx::sub_pages_request { pageCode, qint32(build::partnerId), toLatin1(locale) });
}

// Returns -1 both for an unmappable page and for a request that could not be encoded, so -1 means
// nothing was sent.
qint32 ServerServices::query_web_page(WebPageRequest::enum_t page, const QString& locale, const QString& subPageHint)
{
    std::uint8_t pageCode = 0;
    try {
        pageCode = fromWebPageRequest(page);
    } catch (const server_error& e) {
        qCWarning(lcServer) << "cm:web page not requested:" << e.what();
        return -1;
    }
    // The sub-page hint comes before the locale in the record, which is the reverse of the
    // parameter order.
    const styx::web_page_request request { pageCode, qint32(build::partnerId), toLatin1(subPageHint),
        toLatin1(locale) };
    // These pages are served before or without a login.
    if (isLocalWebPage(page))
        return d().sendLocalServiceRecord(request);
    return d().sendServiceRecord(styx::service_ids::playerDb, request);
}

ServiceReply* ServerServices::queryWebPage(
    WebPageRequest::enum_t page, const QString& locale, const QString& subPageHint)
{
    // Must send before tracking, because the tracking key is the number that the send returns.
    const qint32 seq = query_web_page(page, locale, subPageHint);
    // Tracks the reply in the registry that the matching web_page handler searches. The local
    // handler looks in LocalService and the service handler looks in Service.
    return track(isLocalWebPage(page) ? Registry::LocalService : Registry::Service, seq);
}

void LobbyService::query_localized_table_names(const QString& locale, const std::vector<QString>& lobbyPaths)
{
    // Paths are converted in the caller's order. The answer comes as localized_table_names, which
    // carries the locale and the entries.
    styx::localized_table_names_request request { toUtf8(locale), {} };
    request.paths.reserve(lobbyPaths.size());
    for (const QString& path : lobbyPaths)
        request.paths.push_back(toUtf8(path));
    d().sendServiceRecord(styx::service_ids::localization, request);
}

// --- lobby tables ---

void ConnectionManager::Private::on_table_snapshot(const styx::table_snapshot_entry& entry)
{
    // Shared by the single and the list snapshot packets, so every entry goes through the same
    // conversion and raises one tableSnapshotReceived.
    const TableInfo info = tableInfoFromSnapshot(entry);
    qCDebug(lcServer).noquote().nospace()
        << "cm:Got table " << entry.tableId << " name \"" << info.name << "\" on address \"" << info.address
        << "\" cap: " << entry.capacity << " seat: " << entry.seated
        << "\nparams: " << QString::fromStdString(styx::paramListText(entry.params));
    emit q.m_lobby->tableSnapshotReceived(info);
}

void ConnectionManager::Private::on_table_update(const styx::table_update_entry& entry)
{
    qCDebug(lcServer).noquote().nospace() << "cm:Update table " << entry.tableId << " seat: " << entry.seated;
    // Changed and removed parameters are folded into one updates value. The seated count is passed
    // on separately as an int.
    const TableInfoUpdates updates = make_table_info_updates(entry.changed, entry.removed);
    emit q.m_lobby->tableUpdated(entry.tableId, int(entry.seated), updates);
}

void ConnectionManager::Private::on(const styx::table_snapshot_packet& packet)
{
    on_table_snapshot(packet.entry);
}

void ConnectionManager::Private::on(const styx::table_snapshot_list_packet& packet)
{
    // Emits one signal per entry in list order. An empty list emits nothing.
    for (const auto& entry : packet.entries)
        on_table_snapshot(entry);
}

void ConnectionManager::Private::on(const styx::table_update_packet& packet)
{
    on_table_update(packet.entry);
}

void ConnectionManager::Private::on(const styx::table_update_list_packet& packet)
{
    // Each entry becomes its own tableUpdated signal, exactly as a single update packet would.
    for (const auto& entry : packet.entries)
        on_table_update(entry);
}

void ConnectionManager::Private::on(const styx::table_removed_packet& packet)
{
    qCDebug(lcServer) << "cm:table removed:" << packet.tableId;
    emit q.m_lobby->tableRemoved(packet.tableId);
}

void ConnectionManager::Private::on(const styx::filtered_join_response_packet& packet)
{
    // take removes the number, so a repeated response with the same number no longer finds the
    // join class and throws.
    const std::int32_t requestClass = filterJoinRequests.take(packet.sequenceNumber);
    if (requestClass != filterJoinClass)
        throw server_error("received invalid seq no " + std::to_string(packet.sequenceNumber) + " for class "
            + std::to_string(requestClass));
    // Status 3 means seating and 4 means a waiting list entry that keeps its number for a later
    // cancel. Status 1 and every other value both emit filterJoinFailed and differ only in the log
    // line.
    switch (packet.status) {
    case 3:
        qCInfo(lcServer) << "cm:SEATING...";
        emit q.m_lobby->seating();
        break;
    case 4:
        qCInfo(lcServer) << "cm:WAITING_LIST...";
        emit q.m_lobby->waitingList(packet.sequenceNumber);
        break;
    case 1:
        qCWarning(lcServer) << "cm:FAILED!";
        emit q.m_lobby->filterJoinFailed();
        break;
    default:
        qCWarning(lcServer) << "cm:DENIED!";
        emit q.m_lobby->filterJoinFailed();
        break;
    }
}

void ConnectionManager::Private::on(const styx::join_cancel_response_packet& packet)
{
    qCInfo(lcServer).nospace() << "cm:join cancel resp, seq:" << packet.sequenceNumber
                               << " status:" << int(packet.status);
    // The number must have been registered under the cancel class. A join's number or an unknown
    // number throws server_error.
    const std::int32_t requestClass = filterJoinRequests.take(packet.sequenceNumber);
    if (requestClass != cancelFilterJoinClass)
        throw server_error("unexpected sequence number received in filtered join cancel response: "
            + std::to_string(packet.sequenceNumber));
    // Status 0 reports the cancelled number. Any other status reports failure, with a flag that is
    // true only for status 2.
    if (packet.status == 0)
        emit q.m_lobby->waitingListCancelled(packet.sequenceNumber);
    else
        emit q.m_lobby->waitingListCancelFailed(packet.status == 2);
}

void ConnectionManager::Private::on(const styx::filtered_join_table_available_packet& packet)
{
    qCInfo(lcServer) << "cm:filtered join table available";
    // Joins the offered table at once, passing -1 as the second argument to join_table.
    q.join_table(packet.tableId, -1);
}

// --- tournaments ---

void ConnectionManager::Private::on_tournament_snapshot(const styx::tournament_snapshot_entry& entry)
{
    qCDebug(lcServer).noquote() << "cm:tournament_snapshot, mttid:" << entry.tournamentId
                                << "address:" << QString::fromStdString(entry.address)
                                << "params:" << QString::fromStdString(styx::paramListText(entry.params));
    // Shared by the single and list tournament snapshot packets, with one signal per entry.
    emit q.m_tournaments->tournamentSnapshotReceived(tournamentInfoFromSnapshot(entry));
}

void ConnectionManager::Private::on_tournament_update(const styx::tournament_update_entry& entry)
{
    qCDebug(lcServer).noquote() << "cm:tournament_update, mttid:" << entry.tournamentId
                                << "params:" << QString::fromStdString(styx::paramListText(entry.changed));
    // Changed and removed parameters are combined into one updates value per tournament.
    const TournamentInfoUpdates updates = make_tournament_info_updates(entry.changed, entry.removed);
    emit q.m_tournaments->tournamentUpdated(entry.tournamentId, updates);
}

void ConnectionManager::Private::on(const styx::tournament_snapshot_packet& packet)
{
    on_tournament_snapshot(packet.entry);
}

void ConnectionManager::Private::on(const styx::tournament_snapshot_list_packet& packet)
{
    // One tournamentSnapshotReceived per entry, in order.
    for (const auto& entry : packet.entries)
        on_tournament_snapshot(entry);
}

void ConnectionManager::Private::on(const styx::tournament_update_packet& packet)
{
    on_tournament_update(packet.entry);
}

void ConnectionManager::Private::on(const styx::tournament_update_list_packet& packet)
{
    for (const auto& entry : packet.entries)
        on_tournament_update(entry);
}

void ConnectionManager::Private::on(const styx::tournament_removed_packet& packet)
{
    qCDebug(lcServer) << "cm:tournament_removed, mttid:" << packet.tournamentId;
    emit q.m_tournaments->tournamentRemoved(packet.tournamentId);
}

void ConnectionManager::Private::on(const styx::tournament_register_response_packet& packet)
{
    qCInfo(lcServer).nospace() << "cm:MMT register response, mttId:" << packet.tournamentId
                               << " status:" << int(packet.status);
    // Status 0 is success. Any other status goes through toRegisterFailedReason, the same
    // converter that the unregister response uses.
    if (packet.status == 0)
        emit q.m_tournaments->tournamentRegisterSuccess(packet.tournamentId);
    else
        emit q.m_tournaments->tournamentRegisterFailed(packet.tournamentId, toRegisterFailedReason(packet.status));
}

void ConnectionManager::Private::on(const styx::tournament_unregister_response_packet& packet)
{
    qCInfo(lcServer).nospace() << "cm:MTT unregister response, mttId:" << packet.tournamentId
                               << " status:" << int(packet.status);
    if (packet.status == 0)
        emit q.m_tournaments->tournamentUnregisterSuccess(packet.tournamentId);
    else
        emit q.m_tournaments->tournamentUnregisterFailed(packet.tournamentId, toRegisterFailedReason(packet.status));
}

void ConnectionManager::Private::on(const styx::tournament_seated_packet& packet)
{
    qCInfo(lcServer) << "cm:mtt_seated, mttid:" << packet.tournamentId << "tableid:" << packet.tableId
                     << "seat:" << int(packet.seat);
    emit q.m_tournaments->tournamentSeated(packet.tournamentId, packet.tableId);
}

void ConnectionManager::Private::on(const styx::tournament_picked_up_packet& packet)
{
    qCInfo(lcServer) << "cm:mtt_picked_up, mttid:" << packet.tournamentId << "tableid:" << packet.tableId;
    // Any nonzero keepWatching value becomes true.
    emit q.m_tournaments->tournamentPickedUp(packet.tournamentId, packet.tableId, packet.keepWatching != 0);
}

void ConnectionManager::Private::on(const styx::notify_registered_packet& packet)
{
    // Copies the ids into a std::vector<qint32> for the signal, keeping their order.
    emit q.m_tournaments->notifyRegistered(
        std::vector<qint32>(packet.tournamentIds.begin(), packet.tournamentIds.end()));
}

// --- tournament messages ---

void ConnectionManager::Private::onMttMessage(qint32 tournamentId, const styx::end_of_tournament_round& packet)
{
    qCInfo(lcServer) << "cm:end of tournament round,"
                     << "last_round:" << int(packet.lastRound);
    TournamentRoundScores scores;
    scores.reserve(packet.scores.size());
    // Keeps the packet's order. Each entry is copied as the triple of player id, total score and
    // round score.
    for (const auto& s : packet.scores)
        scores.push_back({ s.playerId, s.score, s.roundScore });
    // lastRound is a byte on the wire, and any nonzero value means true.
    emit q.m_tournaments->endOfTournamentRound(tournamentId, packet.tableId, packet.lastRound != 0, scores);
}

void ConnectionManager::Private::onMttMessage(qint32 tournamentId, const styx::tournament_ranking_list& packet)
{
    qCDebug(lcServer) << "cm:tournament ranking list";
    for (const auto& e : packet.entries)
        qCDebug(lcServer) << "cm:  pid:" << e.playerId << "table_points:" << e.tablePoints
                          << "competition_points:" << e.competitionPoints << "payout:" << e.payout;
    emit q.m_tournaments->tournamentRankings(tournamentId, toRankingEntries(packet.entries));
}

void ConnectionManager::Private::onMttMessage(qint32 tournamentId, const styx::leave_tournament_response& packet)
{
    // The text is computed once so that the log line and the failure signal show the same words.
    // Status 0 logs "Ok".
    const QString text = leaveStatusText(packet.status);
    qCInfo(lcServer).noquote().nospace() << "cm:MTT leave response, mttId:" << tournamentId
                                         << " status:" << int(packet.status) << "(" << text << ")";
    if (packet.status == 0)
        emit q.m_tournaments->tournamentLeaveSuccess(tournamentId);
    else
        emit q.m_tournaments->tournamentLeaveFailed(tournamentId, text);
}

void ConnectionManager::Private::onMttMessage(qint32 tournamentId, const styx::prize_configuration& packet)
{
    emit q.m_tournaments->tournamentPrizeConfiguration(tournamentId, toPrizeConfiguration(packet.groups));
}

void ConnectionManager::Private::onMttMessage(qint32 tournamentId, const styx::extended_register_response& packet)
{
    emit q.m_tournaments->tournamentExtendedRegisterResponse(tournamentId, toRequirements(packet.requirements));
}

// --- service messages ---

void ConnectionManager::Private::takeUnlessPushed(qint32 seq)
{
    // Pushed messages carry -1 and were never registered, so the registry is consulted only for
    // real request numbers.
    if (seq != -1)
        serviceRequests.take(seq);
}

void ConnectionManager::Private::onServiceMessage(qint32, const styx::player_message& packet)
{
    // The sequence number is ignored, and the message text comes from the same code table as error
    // responses.
    emit q.m_services->playerMessage(messageCodeText(packet.code));
}

void ConnectionManager::Private::onServiceMessage(qint32, const styx::discarded_from_tournament& packet)
{
    emit q.m_tournaments->playerDiscardedFromTournament(packet.tournamentId, toDiscardedReason(packet.reason));
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::query_screenname_response& packet)
{
    // The number is taken before the class check, so a mismatched answer still leaves the
    // registry.
    const std::int32_t requestClass = serviceRequests.take(seq);
    const QString name = fromUtf8(packet.screenName);
    // The player name is stored even when the class does not match, and only the reply and the
    // signals depend on the class.
    q.setPlayerName(packet.playerId, name);
    if (requestClass == styx::query_screenname_request::class_id) {
        const qint32 userFlags = toUserFlags(packet.userFlags);
        // The tracked reply is finished before the signal is emitted, and it is only present for
        // requests that were tracked.
        if (ServiceReply* reply = q.m_services->takeReply(ServerServices::Registry::Service, seq))
            reply->finish(QVariant::fromValue(ScreennameAnswer { name, packet.playerId, userFlags }));
        emit q.m_services->queryScreennameOk(seq, name, packet.playerId, userFlags);
    } else
        qCWarning(lcServer) << "cm:screen name answer for a request of class" << requestClass;
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::ok_response&)
{
    // The class stored when the request was sent decides the signal. An ok for client_uuid is
    // consumed without any signal.
    const std::int32_t requestClass = serviceRequests.take(seq);
    switch (requestClass) {
    case styx::client_uuid::class_id:
        break;
    case styx::change_password_request::class_id:
        emit q.m_services->changePasswordOk();
        break;
    case styx::set_screenname_request::class_id:
        emit q.m_services->setScreennameOk();
        break;
    default:
        qCWarning(lcServer) << "cm:unhandled ok_response! class:" << requestClass;
        break;
    }
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::error_response& packet)
{
    const std::int32_t requestClass = serviceRequests.take(seq);
    switch (requestClass) {
    case styx::change_password_request::class_id:
        emit q.m_services->changePasswordFailed(messageCodeText(packet.code));
        break;
    case styx::set_screenname_request::class_id:
        // Code 8: the player already has a screen name, so asking again is pointless.
        emit q.m_services->setScreennameFailed(messageCodeText(packet.code), packet.code != 8);
        break;
    case styx::query_screenname_request::class_id:
        // A tracked reply fails with the same text that the signal carries.
        if (ServiceReply* reply = q.m_services->takeReply(ServerServices::Registry::Service, seq))
            reply->fail(messageCodeText(packet.code));
        emit q.m_services->queryScreennameFailed(seq, messageCodeText(packet.code));
        break;
    default:
        qCWarning(lcServer) << "cm:unhandled error_response! class:" << requestClass;
        break;
    }
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::account_balance& packet)
{
    // Balances may also be pushed unasked, so -1 does not touch the registry.
    takeUnlessPushed(seq);
    emit q.m_services->currentAccountBalance(packet.balance, packet.reserved, packet.counter);
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::highscore_list& packet)
{
    // The number is taken unconditionally, as for the other answers that only come in reply to a
    // request.
    serviceRequests.take(seq);
    emit q.m_services->highscoreList(toHighscoreEntries(packet.entries));
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::current_time& packet)
{
    serviceRequests.take(seq);
    // One conversion feeds both the tracked reply and the timeFromServer signal.
    const QDateTime time = toTime(packet.millis);
    if (ServiceReply* reply = q.m_services->takeReply(ServerServices::Registry::Service, seq))
        reply->finish(time);
    emit q.m_services->timeFromServer(seq, time);
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::client_config& packet)
{
    serviceRequests.take(seq);
    emit q.m_services->clientConfig(toClientConfig(packet));
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::sub_pages& packet)
{
    serviceRequests.take(seq);
    // The wire page code is converted back to the enum, so the receiver can tell which page's
    // sub-pages arrived.
    const WebPageRequest::enum_t page = toWebPageRequest(packet.page);
    emit q.m_services->subPagesAvailable(page, toSubPages(packet.pages));
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::web_page& packet)
{
    serviceRequests.take(seq);
    const WebPageRequest::enum_t page = toWebPageRequest(packet.page);
    // The reply is looked up in Service because pages sent over the service channel were tracked
    // there by queryWebPage.
    if (ServiceReply* reply = q.m_services->takeReply(ServerServices::Registry::Service, seq))
        reply->finish(fromUtf8(packet.url));
    emit q.m_services->webPage(page, fromUtf8(packet.url));
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::lobby_paths& packet)
{
    // The answer to the tournaments-lobby subscription; the server may also push it.
    if (seq != -1) {
        // A class mismatch is only logged, and the paths are still subscribed below.
        const std::int32_t requestClass = serviceRequests.take(seq);
        if (requestClass != styx::tournaments_lobby_subscribe_request::class_id)
            qCWarning(lcServer) << "cm:lobby paths answer for a request of class" << requestClass;
    }
    // Every announced path is subscribed with kind 1. For example, three paths send three
    // subscribe packets, and an empty list sends none.
    for (const std::string& path : packet.paths)
        send_lobby_subscribe(1, 102, path);
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::players_online& packet)
{
    takeUnlessPushed(seq);
    const std::vector<qint32> players(packet.players.begin(), packet.players.end());
    // The reply lookup also runs when the message was pushed with -1.
    if (ServiceReply* reply = q.m_services->takeReply(ServerServices::Registry::Service, seq))
        reply->finish(QVariant::fromValue(players));
    emit q.m_services->playersOnline(seq, players);
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::coming_events& packet)
{
    takeUnlessPushed(seq);
    emit q.m_lobby->comingEvents(toComingEvents(packet.events));
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::localized_table_names& packet)
{
    serviceRequests.take(seq);
    std::vector<LocalizedTableName> names;
    names.reserve(packet.names.size());
    for (const auto& entry : packet.names)
        names.push_back({ entry.flag != 0, fromUtf8(entry.lobbyPath), fromUtf8(entry.localizedName) });
    emit q.m_lobby->localizedTableNames(fromUtf8(packet.locale), names);
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::lobby_summary& packet)
{
    // A summary may also be pushed unasked, so the registry is consulted only for real numbers.
    takeUnlessPushed(seq);
    emit q.m_lobby->lobbySummary(toLobbySummary(packet));
}

void ConnectionManager::Private::onServiceMessage(qint32 seq, const styx::lobby_structure& packet)
{
    // A structure answer follows the same rule as the summary: -1 settles no request.
    takeUnlessPushed(seq);
    emit q.m_lobby->lobbyStructure(toLobbyStructure(packet));
}

// --- local service messages ---

void ConnectionManager::Private::onLocalServiceMessage(qint32 seq, const styx::ok_response&)
{
    // No local request is settled by an ok, so each one is taken from the registry and logged with
    // its class.
    const std::int32_t requestClass = localServiceRequests.take(seq);
    qCWarning(lcServer).nospace() << "cm:got ok response (seq " << seq << ") for unhandled class_id " << requestClass;
}

void ConnectionManager::Private::onLocalServiceMessage(qint32 seq, const styx::error_response& packet)
{
    // Only a registration failure is turned into a signal. Errors for any other class are logged.
    const std::int32_t requestClass = localServiceRequests.take(seq);
    if (requestClass == styx::register_user_request::class_id)
        emit q.m_services->registerUserFailed(messageCodeText(packet.code));
    else
        qCWarning(lcServer).nospace() << "cm:got error response (seq " << seq << ") for unhandled class_id "
                                      << requestClass;
}

void ConnectionManager::Private::onLocalServiceMessage(qint32 seq, const styx::new_player_registered& packet)
{
    // Registration success must answer register_user_request. Any other stored class, including an
    // unknown number, throws server_error.
    const std::int32_t requestClass = localServiceRequests.take(seq);
    if (requestClass != styx::register_user_request::class_id)
        throw server_error(
            "server sent new_player_registered for request with class id " + std::to_string(requestClass));
    // A nonzero active byte becomes true.
    emit q.m_services->registerUserOk(packet.active != 0);
}

void ConnectionManager::Private::onLocalServiceMessage(qint32 seq, const styx::web_page& packet)
{
    const std::int32_t requestClass = localServiceRequests.take(seq);
    // The stored class must be web_page_request, or server_error is thrown before any reply or
    // signal.
    if (requestClass != styx::web_page_request::class_id)
        throw server_error("server sent web_page for request with class id " + std::to_string(requestClass));
    const WebPageRequest::enum_t page = toWebPageRequest(packet.page);
    // The reply is looked up in LocalService, matching where queryWebPage tracked pages that
    // isLocalWebPage accepts.
    if (ServiceReply* reply = q.m_services->takeReply(ServerServices::Registry::LocalService, seq))
        reply->finish(fromUtf8(packet.url));
    emit q.m_services->webPage(page, fromUtf8(packet.url));
}
