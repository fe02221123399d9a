// Lobby tables, tournaments, the named services: their requests and the packets and
// service messages that answer them.

#include "base/Errors.h"
#include "base/Utils.h"
#include "server/ConnectionManager.h"
#include "server/Converters.h"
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

std::string toUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QString fromUtf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

bool isLocalWebPage(WebPageRequest::enum_t page)
{
    return page == WebPageRequest::FULL_REGISTRATION || page == WebPageRequest::TERMS
        || page == WebPageRequest::RESET_PASSWORD || page == WebPageRequest::ADVERTISEMENT_LOBBY_SIDE;
}

constexpr std::int32_t filterJoinClass = styx::filtered_join_packet::class_id;
constexpr std::int32_t cancelFilterJoinClass = styx::cancel_filtered_join_packet::class_id;

}

void ConnectionManager::addLobbyHandlers(std::map<std::uint8_t, Handler>& table)
{
    table.insert({
        { 143, &ConnectionManager::handleTableSnapshot },
        { 144, &ConnectionManager::handleTableUpdate },
        { 147, &ConnectionManager::handleTableRemoved },
        { 148, &ConnectionManager::handleTournamentSnapshot },
        { 149, &ConnectionManager::handleTournamentUpdate },
        { 150, &ConnectionManager::handleTournamentRemoved },
        { 153, &ConnectionManager::handleTableSnapshotList },
        { 154, &ConnectionManager::handleTableUpdateList },
        { 155, &ConnectionManager::handleTournamentSnapshotList },
        { 156, &ConnectionManager::handleTournamentUpdateList },
        { 171, &ConnectionManager::on_filtered_join_response },
        { 173, &ConnectionManager::on_join_cancel_response },
        { 174, &ConnectionManager::on_filtered_join_table_available },
        { 206, &ConnectionManager::on_tournament_register_response },
        { 208, &ConnectionManager::on_tournament_unregister_response },
        { 209, &ConnectionManager::on_tournament_seated },
        { 210, &ConnectionManager::on_tournament_picked_up },
        { 211, &ConnectionManager::on_notify_registered },
    });
}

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

template <class Request> qint32 ConnectionManager::sendServiceRecord(const char* serviceId, const Request& request)
{
    const std::optional<message_t> inner = encodeOrWarn(request);
    return inner ? sendServiceRequest(serviceId, Request::class_id, *inner) : -1;
}

template <class Request> qint32 ConnectionManager::sendLocalServiceRecord(const Request& request)
{
    const std::optional<message_t> inner = encodeOrWarn(request);
    return inner ? sendLocalServiceRequest(Request::class_id, *inner) : -1;
}

int ConnectionManager::filter_join(int min_players, int type, int speed, int ruleset)
{
    qCInfo(lcServer) << "cm:filter join, min players:" << min_players << "type:" << type << "speed:" << speed
                     << "ruleset:" << ruleset;
    const qint32 seq = filterJoinRequests().next(filterJoinClass);
    sendRecord(styx::filtered_join_packet { seq, styx::session::gameId, "/",
        {
            styx::make_filter_param("_CAPACITY", 3, min_players),
            styx::make_filter_param("_SEATED", 3, 1),
            styx::make_filter_param("GAME_TYPE", 0, type),
            styx::make_filter_param("SPEED", 0, speed),
            styx::make_filter_param("RULESET", 0, ruleset),
        } });
    return seq;
}

void ConnectionManager::tournaments_lobby_subscribe()
{
    sendServiceRecord(styx::service_ids::playerDb, styx::tournaments_lobby_subscribe_request {});
}

void ConnectionManager::register_user(
    const QString& username, const QString& password, const QString& email, const QString& affiliate_code)
{
    sendLocalServiceRecord(styx::register_user_request {
        qint32(build::partnerId), toUtf8(affiliate_code), toUtf8(username), toUtf8(password), toUtf8(email) });
}

void ConnectionManager::change_password(const QString& password)
{
    sendServiceRecord(styx::service_ids::playerDb, styx::change_password_request { toUtf8(password) });
}

void ConnectionManager::set_screenname(const QString& screenname)
{
    sendServiceRecord(styx::service_ids::playerDb, styx::set_screenname_request { toUtf8(screenname) });
}

qint32 ConnectionManager::query_user_by_screenname(const QString& screenname)
{
    return sendServiceRecord(styx::service_ids::playerDb, styx::query_screenname_request { toUtf8(screenname) });
}

void ConnectionManager::get_highscore_list(qint32 playerId)
{
    // The server knows whose list to send; the id is not part of the request.
    Q_UNUSED(playerId);
    sendServiceRecord(styx::service_ids::highScore, styx::highscore_request {});
}

void ConnectionManager::query_account_balance()
{
    sendServiceRecord(styx::service_ids::backend, styx::account_balance_request {});
}

void ConnectionManager::log_client_uuid(const std::string& uuid)
{
    sendServiceRecord(styx::service_ids::backend, styx::client_uuid { uuid });
}

qint32 ConnectionManager::query_current_time()
{
    return sendServiceRecord(styx::service_ids::serverInfo, styx::current_time_request {});
}

void ConnectionManager::query_client_config()
{
    sendServiceRecord(styx::service_ids::serverInfo, styx::client_config_request {});
}

void ConnectionManager::query_coming_events()
{
    sendServiceRecord(styx::service_ids::serverInfo, styx::coming_events_request {});
}

void ConnectionManager::query_lobby_summary()
{
    sendServiceRecord(styx::service_ids::lobbySummary, styx::lobby_summary_request {});
}

void ConnectionManager::query_lobby_structure()
{
    sendServiceRecord(styx::service_ids::lobbySummary, styx::lobby_structure_request {});
}

void ConnectionManager::query_sub_pages_available(WebPageRequest::enum_t page, const QString& locale)
{
    std::uint8_t pageCode = 0;
    try {
        pageCode = fromWebPageRequest(page);
    } catch (const server_error& e) {
        // A slot must not throw into the signal that called it.
        qCWarning(lcServer) << "cm:sub pages not requested:" << e.what();
        return;
    }
    sendServiceRecord(
        styx::service_ids::playerDb, styx::sub_pages_request { pageCode, qint32(build::partnerId), toLatin1(locale) });
}

qint32 ConnectionManager::query_web_page(WebPageRequest::enum_t page, const QString& locale, const QString& subPageHint)
{
    std::uint8_t pageCode = 0;
    try {
        pageCode = fromWebPageRequest(page);
    } catch (const server_error& e) {
        qCWarning(lcServer) << "cm:web page not requested:" << e.what();
        return -1;
    }
    const styx::web_page_request request { pageCode, qint32(build::partnerId), toLatin1(subPageHint),
        toLatin1(locale) };
    // These pages are served before or without a login.
    if (isLocalWebPage(page))
        return sendLocalServiceRecord(request);
    return sendServiceRecord(styx::service_ids::playerDb, request);
}

void ConnectionManager::query_localized_table_names(const QString& locale, const std::vector<QString>& lobbyPaths)
{
    styx::localized_table_names_request request { toUtf8(locale), {} };
    request.paths.reserve(lobbyPaths.size());
    for (const QString& path : lobbyPaths)
        request.paths.push_back(toUtf8(path));
    sendServiceRecord(styx::service_ids::localization, request);
}

// --- lobby tables ---

void ConnectionManager::on_table_snapshot(const styx::table_snapshot_entry& entry)
{
    const TableInfo info = tableInfoFromSnapshot(entry);
    qCDebug(lcServer).noquote().nospace()
        << "cm:Got table " << entry.tableId << " name \"" << info.name << "\" on address \"" << info.address
        << "\" cap: " << entry.capacity << " seat: " << entry.seated
        << "\nparams: " << QString::fromStdString(styx::paramListText(entry.params));
    emit tableInfoUpdate(info);
}

void ConnectionManager::on_table_update(const styx::table_update_entry& entry)
{
    qCDebug(lcServer).noquote().nospace() << "cm:Update table " << entry.tableId << " seat: " << entry.seated;
    const TableInfoUpdates updates = make_table_info_updates(entry.changed, entry.removed);
    emit tableInfoUpdate(entry.tableId, int(entry.seated), updates);
}

void ConnectionManager::handleTableSnapshot(message_reader& reader)
{
    on_table_snapshot(styx::read<styx::table_snapshot_packet>(reader).entry);
}

void ConnectionManager::handleTableSnapshotList(message_reader& reader)
{
    for (const auto& entry : styx::read<styx::table_snapshot_list_packet>(reader).entries)
        on_table_snapshot(entry);
}

void ConnectionManager::handleTableUpdate(message_reader& reader)
{
    on_table_update(styx::read<styx::table_update_packet>(reader).entry);
}

void ConnectionManager::handleTableUpdateList(message_reader& reader)
{
    for (const auto& entry : styx::read<styx::table_update_list_packet>(reader).entries)
        on_table_update(entry);
}

void ConnectionManager::handleTableRemoved(message_reader& reader)
{
    const auto packet = styx::read<styx::table_removed_packet>(reader);
    qCDebug(lcServer) << "cm:table removed:" << packet.tableId;
    emit tableRemoved(packet.tableId);
}

void ConnectionManager::on_filtered_join_response(message_reader& reader)
{
    const auto packet = styx::read<styx::filtered_join_response_packet>(reader);
    const std::int32_t requestClass = filterJoinRequests().take(packet.sequenceNumber);
    if (requestClass != filterJoinClass)
        throw server_error("received invalid seq no " + std::to_string(packet.sequenceNumber) + " for class "
            + std::to_string(requestClass));
    switch (packet.status) {
    case 3:
        qCInfo(lcServer) << "cm:SEATING...";
        emit seating();
        break;
    case 4:
        qCInfo(lcServer) << "cm:WAITING_LIST...";
        emit waitingList(packet.sequenceNumber);
        break;
    case 1:
        qCWarning(lcServer) << "cm:FAILED!";
        emit filterJoinFailed();
        break;
    default:
        qCWarning(lcServer) << "cm:DENIED!";
        emit filterJoinFailed();
        break;
    }
}

void ConnectionManager::on_join_cancel_response(message_reader& reader)
{
    const auto packet = styx::read<styx::join_cancel_response_packet>(reader);
    qCInfo(lcServer).nospace() << "cm:join cancel resp, seq:" << packet.sequenceNumber
                               << " status:" << int(packet.status);
    const std::int32_t requestClass = filterJoinRequests().take(packet.sequenceNumber);
    if (requestClass != cancelFilterJoinClass)
        throw server_error("unexpected sequence number received in filtered join cancel response: "
            + std::to_string(packet.sequenceNumber));
    if (packet.status == 0)
        emit waitingListCancelled(packet.sequenceNumber);
    else
        emit waitingListCancelFailed(packet.status == 2);
}

void ConnectionManager::on_filtered_join_table_available(message_reader& reader)
{
    const auto packet = styx::read<styx::filtered_join_table_available_packet>(reader);
    qCInfo(lcServer) << "cm:filtered join table available";
    join_table(packet.tableId, -1);
}

// --- tournaments ---

void ConnectionManager::on_tournament_snapshot(const styx::tournament_snapshot_entry& entry)
{
    qCDebug(lcServer).noquote() << "cm:tournament_snapshot, mttid:" << entry.tournamentId
                                << "address:" << QString::fromStdString(entry.address)
                                << "params:" << QString::fromStdString(styx::paramListText(entry.params));
    emit tournamentInfoUpdate(tournamentInfoFromSnapshot(entry));
}

void ConnectionManager::on_tournament_update(const styx::tournament_update_entry& entry)
{
    qCDebug(lcServer).noquote() << "cm:tournament_update, mttid:" << entry.tournamentId
                                << "params:" << QString::fromStdString(styx::paramListText(entry.changed));
    const TournamentInfoUpdates updates = make_tournament_info_updates(entry.changed, entry.removed);
    emit tournamentInfoUpdate(entry.tournamentId, updates);
}

void ConnectionManager::handleTournamentSnapshot(message_reader& reader)
{
    on_tournament_snapshot(styx::read<styx::tournament_snapshot_packet>(reader).entry);
}

void ConnectionManager::handleTournamentSnapshotList(message_reader& reader)
{
    for (const auto& entry : styx::read<styx::tournament_snapshot_list_packet>(reader).entries)
        on_tournament_snapshot(entry);
}

void ConnectionManager::handleTournamentUpdate(message_reader& reader)
{
    on_tournament_update(styx::read<styx::tournament_update_packet>(reader).entry);
}

void ConnectionManager::handleTournamentUpdateList(message_reader& reader)
{
    for (const auto& entry : styx::read<styx::tournament_update_list_packet>(reader).entries)
        on_tournament_update(entry);
}

void ConnectionManager::handleTournamentRemoved(message_reader& reader)
{
    const auto packet = styx::read<styx::tournament_removed_packet>(reader);
    qCDebug(lcServer) << "cm:tournament_removed, mttid:" << packet.tournamentId;
    emit tournamentRemoved(packet.tournamentId);
}

void ConnectionManager::on_tournament_register_response(message_reader& reader)
{
    const auto packet = styx::read<styx::tournament_register_response_packet>(reader);
    qCInfo(lcServer).nospace() << "cm:MMT register response, mttId:" << packet.tournamentId
                               << " status:" << int(packet.status);
    if (packet.status == 0)
        emit tournamentRegisterSuccess(packet.tournamentId);
    else
        emit tournamentRegisterFailed(packet.tournamentId, toRegisterFailedReason(packet.status));
}

void ConnectionManager::on_tournament_unregister_response(message_reader& reader)
{
    const auto packet = styx::read<styx::tournament_unregister_response_packet>(reader);
    qCInfo(lcServer).nospace() << "cm:MTT unregister response, mttId:" << packet.tournamentId
                               << " status:" << int(packet.status);
    if (packet.status == 0)
        emit tournamentUnregisterSuccess(packet.tournamentId);
    else
        emit tournamentUnregisterFailed(packet.tournamentId, toRegisterFailedReason(packet.status));
}

void ConnectionManager::on_tournament_seated(message_reader& reader)
{
    const auto packet = styx::read<styx::tournament_seated_packet>(reader);
    qCInfo(lcServer) << "cm:mtt_seated, mttid:" << packet.tournamentId << "tableid:" << packet.tableId
                     << "seat:" << int(packet.seat);
    emit tournamentSeated(packet.tournamentId, packet.tableId);
}

void ConnectionManager::on_tournament_picked_up(message_reader& reader)
{
    const auto packet = styx::read<styx::tournament_picked_up_packet>(reader);
    qCInfo(lcServer) << "cm:mtt_picked_up, mttid:" << packet.tournamentId << "tableid:" << packet.tableId;
    emit tournamentPickedUp(packet.tournamentId, packet.tableId, packet.keepWatching != 0);
}

void ConnectionManager::on_notify_registered(message_reader& reader)
{
    const auto packet = styx::read<styx::notify_registered_packet>(reader);
    emit notifyRegistered(std::vector<qint32>(packet.tournamentIds.begin(), packet.tournamentIds.end()));
}

void ConnectionManager::on_mtt_message(qint32 tournamentId, message_reader& inner)
{
    switch (inner.class_id()) {
    case styx::end_of_tournament_round::class_id: {
        const auto packet = styx::read<styx::end_of_tournament_round>(inner);
        qCInfo(lcServer) << "cm:end of tournament round,"
                         << "last_round:" << packet.lastRound;
        TournamentRoundScores scores;
        scores.reserve(packet.scores.size());
        for (const auto& s : packet.scores)
            scores.push_back({ s.playerId, s.score, s.roundScore });
        emit endOfTournamentRound(tournamentId, packet.tableId, packet.lastRound, scores);
        break;
    }
    case styx::tournament_ranking_list::class_id: {
        const auto packet = styx::read<styx::tournament_ranking_list>(inner);
        qCDebug(lcServer) << "cm:tournament ranking list";
        for (const auto& e : packet.entries)
            qCDebug(lcServer) << "cm:  pid:" << e.playerId << "table_points:" << e.tablePoints
                              << "competition_points:" << e.competitionPoints << "payout:" << e.payout;
        emit tournamentRankings(tournamentId, toRankingEntries(packet.entries));
        break;
    }
    case styx::leave_tournament_response::class_id: {
        const auto packet = styx::read<styx::leave_tournament_response>(inner);
        const QString text = leaveStatusText(packet.status);
        qCInfo(lcServer).noquote().nospace() << "cm:MTT leave response, mttId:" << tournamentId
                                             << " status:" << int(packet.status) << "(" << text << ")";
        if (packet.status == 0)
            emit tournamentLeaveSuccess(tournamentId);
        else
            emit tournamentLeaveFailed(tournamentId, text);
        break;
    }
    case styx::prize_configuration::class_id: {
        const auto packet = styx::read<styx::prize_configuration>(inner);
        emit tournamentPrizeConfiguration(tournamentId, toPrizeConfiguration(packet.groups));
        break;
    }
    case styx::extended_register_response::class_id: {
        const auto packet = styx::read<styx::extended_register_response>(inner);
        emit tournamentExtendedRegisterResponse(tournamentId, toRequirements(packet.requirements));
        break;
    }
    default:
        qCWarning(lcServer).nospace() << "cm:   MTT packet mttid: " << tournamentId << " cls: " << int(inner.class_id())
                                      << " was not handled";
        break;
    }
}

// --- service messages ---

void ConnectionManager::on_service_message(qint32 seq, message_reader& inner)
{
    request_handler& registry = serviceRequests();
    // Messages the server may also push unasked carry -1 and settle no request.
    const auto takeUnlessPushed = [&registry, seq] {
        if (seq != -1)
            registry.take(seq);
    };
    switch (inner.class_id()) {
    case styx::player_message::class_id: {
        const auto packet = styx::read<styx::player_message>(inner);
        emit playerMessage(messageCodeText(packet.code));
        break;
    }
    case styx::discarded_from_tournament::class_id: {
        const auto packet = styx::read<styx::discarded_from_tournament>(inner);
        emit playerDiscardedFromTournament(packet.tournamentId, toDiscardedReason(packet.reason));
        break;
    }
    case styx::query_screenname_response::class_id: {
        const auto packet = styx::read<styx::query_screenname_response>(inner);
        const std::int32_t requestClass = registry.take(seq);
        const QString name = fromUtf8(packet.screenName);
        setPlayerName(packet.playerId, name);
        if (requestClass == styx::query_screenname_request::class_id)
            emit queryScreennameOk(seq, name, packet.playerId, toUserFlags(packet.userFlags));
        else
            qCWarning(lcServer) << "cm:screen name answer for a request of class" << requestClass;
        break;
    }
    case styx::ok_response::class_id:
        styx::read<styx::ok_response>(inner);
        on_service_ok(seq);
        break;
    case styx::error_response::class_id:
        on_service_error(seq, inner);
        break;
    case styx::account_balance::class_id: {
        const auto packet = styx::read<styx::account_balance>(inner);
        takeUnlessPushed();
        emit currentAccountBalance(packet.balance, packet.reserved, packet.counter);
        break;
    }
    case styx::highscore_list::class_id: {
        const auto packet = styx::read<styx::highscore_list>(inner);
        registry.take(seq);
        emit highscoreList(toHighscoreEntries(packet.entries));
        break;
    }
    case styx::current_time::class_id: {
        const auto packet = styx::read<styx::current_time>(inner);
        registry.take(seq);
        emit timeFromServer(seq, toTime(packet.millis));
        break;
    }
    case styx::client_config::class_id: {
        const auto packet = styx::read<styx::client_config>(inner);
        registry.take(seq);
        emit clientConfig(toClientConfig(packet));
        break;
    }
    case styx::sub_pages::class_id: {
        const auto packet = styx::read<styx::sub_pages>(inner);
        registry.take(seq);
        const WebPageRequest::enum_t page = toWebPageRequest(packet.page);
        emit subPagesAvailable(page, toSubPages(packet.pages));
        break;
    }
    case styx::web_page::class_id: {
        const auto packet = styx::read<styx::web_page>(inner);
        registry.take(seq);
        const WebPageRequest::enum_t page = toWebPageRequest(packet.page);
        emit webPage(page, fromUtf8(packet.url));
        break;
    }
    case styx::lobby_paths::class_id: {
        const auto packet = styx::read<styx::lobby_paths>(inner);
        // The answer to the tournaments-lobby subscription; the server may also push it.
        if (seq != -1) {
            const std::int32_t requestClass = registry.take(seq);
            if (requestClass != styx::tournaments_lobby_subscribe_request::class_id)
                qCWarning(lcServer) << "cm:lobby paths answer for a request of class" << requestClass;
        }
        for (const std::string& path : packet.paths)
            send_lobby_subscribe(1, 102, path);
        break;
    }
    case styx::players_online::class_id: {
        const auto packet = styx::read<styx::players_online>(inner);
        takeUnlessPushed();
        emit playersOnline(seq, std::vector<qint32>(packet.players.begin(), packet.players.end()));
        break;
    }
    case styx::coming_events::class_id: {
        const auto packet = styx::read<styx::coming_events>(inner);
        takeUnlessPushed();
        emit comingEvents(toComingEvents(packet.events));
        break;
    }
    case styx::localized_table_names::class_id: {
        const auto packet = styx::read<styx::localized_table_names>(inner);
        registry.take(seq);
        std::vector<LocalizedTableName> names;
        names.reserve(packet.names.size());
        for (const auto& entry : packet.names)
            names.push_back({ entry.flag != 0, fromUtf8(entry.lobbyPath), fromUtf8(entry.localizedName) });
        emit localizedTableNames(fromUtf8(packet.locale), names);
        break;
    }
    case styx::lobby_summary::class_id: {
        const auto packet = styx::read<styx::lobby_summary>(inner);
        takeUnlessPushed();
        emit lobbySummary(toLobbySummary(packet));
        break;
    }
    case styx::lobby_structure::class_id: {
        const auto packet = styx::read<styx::lobby_structure>(inner);
        takeUnlessPushed();
        emit lobbyStructure(toLobbyStructure(packet));
        break;
    }
    default:
        // An answer nobody handles still settles its request.
        takeUnlessPushed();
        qCWarning(lcServer).nospace() << "cm:   Service packet " << int(inner.class_id()) << " was not handled";
        break;
    }
}

void ConnectionManager::on_service_ok(qint32 seq)
{
    const std::int32_t requestClass = serviceRequests().take(seq);
    switch (requestClass) {
    case styx::client_uuid::class_id:
        break;
    case styx::change_password_request::class_id:
        emit changePasswordOk();
        break;
    case styx::set_screenname_request::class_id:
        emit setScreennameOk();
        break;
    default:
        qCWarning(lcServer) << "cm:unhandled ok_response! class:" << requestClass;
        break;
    }
}

void ConnectionManager::on_service_error(qint32 seq, message_reader& inner)
{
    const auto packet = styx::read<styx::error_response>(inner);
    const std::int32_t requestClass = serviceRequests().take(seq);
    switch (requestClass) {
    case styx::change_password_request::class_id:
        emit changePasswordFailed(messageCodeText(packet.code));
        break;
    case styx::set_screenname_request::class_id:
        // Code 8: the player already has a screen name, so asking again is pointless.
        emit setScreennameFailed(messageCodeText(packet.code), packet.code != 8);
        break;
    case styx::query_screenname_request::class_id:
        emit queryScreennameFailed(seq, messageCodeText(packet.code));
        break;
    default:
        qCWarning(lcServer) << "cm:unhandled error_response! class:" << requestClass;
        break;
    }
}

void ConnectionManager::on_local_service_message(qint32 seq, message_reader& inner)
{
    request_handler& registry = localServiceRequests();
    switch (inner.class_id()) {
    case styx::ok_response::class_id: {
        styx::read<styx::ok_response>(inner);
        const std::int32_t requestClass = registry.take(seq);
        qCWarning(lcServer).nospace() << "cm:got ok response (seq " << seq << ") for unhandled class_id "
                                      << requestClass;
        break;
    }
    case styx::error_response::class_id: {
        const auto packet = styx::read<styx::error_response>(inner);
        const std::int32_t requestClass = registry.take(seq);
        if (requestClass == styx::register_user_request::class_id)
            emit registerUserFailed(messageCodeText(packet.code));
        else
            qCWarning(lcServer).nospace()
                << "cm:got error response (seq " << seq << ") for unhandled class_id " << requestClass;
        break;
    }
    case styx::new_player_registered::class_id: {
        const auto packet = styx::read<styx::new_player_registered>(inner);
        const std::int32_t requestClass = registry.take(seq);
        if (requestClass != styx::register_user_request::class_id)
            throw server_error(
                "server sent new_player_registered for request with class id " + std::to_string(requestClass));
        emit registerUserOk(packet.active);
        break;
    }
    case styx::web_page::class_id: {
        const auto packet = styx::read<styx::web_page>(inner);
        const std::int32_t requestClass = registry.take(seq);
        if (requestClass != styx::web_page_request::class_id)
            throw server_error("server sent web_page for request with class id " + std::to_string(requestClass));
        const WebPageRequest::enum_t page = toWebPageRequest(packet.page);
        emit webPage(page, fromUtf8(packet.url));
        break;
    }
    default:
        qCWarning(lcServer).nospace() << "cm:   Local service packet " << int(inner.class_id()) << " was not handled";
        break;
    }
}
