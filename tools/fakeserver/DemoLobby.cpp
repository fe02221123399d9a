/*
 * Builds the lobby's tables from a fixed list of rows, remembers which lobby paths the client has
 * subscribed to, and answers each received frame by its leading class id. Subscriptions get
 * snapshot lists, and tournament packets go to DemoTournaments. Service and local-service
 * envelopes are opened and answered by the inner message's class id. Frames sent outside an answer
 * go only through the push callback, which setPush also hands to the tournaments; without it, seat
 * changes, balance frames and added tables are not sent. The seat timer drives changeTables, which
 * turns the accumulated change credit into LobbyChurn steps.
 */
#include "fakeserver/DemoLobby.h"

#include "fakeserver/DemoPages.h"

#include "fakeserver/DemoTournaments.h"
#include "fakeserver/LargeLobby.h"

#include "server/LobbyPackets.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"

#include <QDateTime>

#include <algorithm>
#include <set>
#include <utility>

namespace fakeserver {

// Returns the first entry of that name that decodes to a 32-bit integer. An entry of that name
// holding another type is skipped and the search goes on, so a later entry with the same name can
// still supply the value.
std::optional<std::int32_t> intParam(const styx::param_list& params, const std::string& name)
{
    for (const styx::param_entry& p : params) {
        if (p.name != name)
            continue;
        const styx::param_value v = styx::decode_param_value(p);
        if (const auto* i = std::get_if<std::int32_t>(&v))
            return *i;
    }
    return std::nullopt;
}

namespace {

// Each row yields one table: its params come from paramsOf on the row's rules, and its bot count
// from the rules' bots field. The display name is always "Table " plus the id, e.g. "Table 2007",
// while the localized names keep the "{tableId}" placeholder.
std::vector<DemoTable> makeTables()
{
    struct Row {
        std::int32_t id;
        const char* address;
        std::int16_t seats;
        std::int16_t seated;
        TableRules rules;
        const char* english;
        const char* german;
    };
    // The seated counts are starting values only; the churn and setSeated change them later. Rows
    // 1003 and 2005 start full, so the lobby summary first reports 2 tables in play.
    const Row rows[] = {
        // Free practice tables, one per family of rules.
        { 1001, "101/Practice/Classic", 4, 2, { Classic, FullGame, 4, 15000, NoMoney, 0, 0, {}, -1, -1, -1, 2 },
            "Practice Classic {tableId}", "Übung Klassisch {tableId}" },
        { 1002, "101/Practice/MCR", 4, 0, { Mcr, SingleHand, -1, 20000, NoMoney, 0, 0, {}, 8, 88 },
            "Practice MCR {tableId}", "Übung MCR {tableId}" },
        { 1003, "101/Practice/Riichi", 4, 4, { Japanese, FullGame, 1, 15000, NoMoney, 0, 0, {}, -1, -1, 25000, 1 },
            "Practice Riichi {tableId}", "Übung Riichi {tableId}" },
        { 1004, "101/Practice/HongKong", 4, 2, { HongKong, SingleHand, -1, 15000, NoMoney, 0, 0, {}, 3, 8 },
            "Practice Hong Kong {tableId}", "Übung Hongkong {tableId}" },
        // Money tables.
        { 2001, "101/Regular/Classic/Low", 4, 2, { Classic, SingleHand, -1, 15000, Feeding, 100, 10 },
            "Classic low stakes {tableId}", "Klassisch niedrig {tableId}" },
        { 2002, "101/Regular/Classic/High", 4, 3,
            { Classic, FullGame, 2, 20000, PlaceBonus, 1000, 50, "[3000,1000,-1000,-3000]" },
            "Classic high stakes {tableId}", "Klassisch hoch {tableId}" },
        { 2003, "101/Regular/MCR/Standard", 4, 1, { Mcr, FullGame, 4, 20000, WinnerTakesAll, 500, 25, {}, 8, 88 },
            "MCR {tableId}", "MCR {tableId}" },
        { 2004, "101/Regular/EMA/Standard", 4, 0,
            { Ema, FullGame, 2, 15000, PlaceBonus, 200, 10, "[600,200,-200,-600]", -1, -1, 30000 }, "EMA {tableId}",
            "EMA {tableId}" },
        { 2005, "101/Regular/Japanese/Tonpuusen", 4, 4,
            { Japanese, FullGame, 1, 10000, PlaceBonus, 300, 15, "[900,300,-300,-900]", -1, -1, 25000 },
            "East only {tableId}", "Nur Ost {tableId}" },
        { 2006, "101/Regular/Japanese/Hanchan", 4, 2,
            { Japanese, FullGame, 2, 15000, PlaceBonus, 500, 25, "[1500,500,-500,-1500]", -1, -1, 25000 },
            "Half game {tableId}", "Halbes Spiel {tableId}" },
        { 2007, "101/Regular/Kansai/Sanma", 3, 1, { Kansai, FullGame, 1, 10000, WinnerTakesAll, 200, 10 },
            "Three players {tableId}", "Drei Spieler {tableId}" },
        { 2008, "101/Regular/HongKong/Money", 4, 2, { HongKong, FullGame, 1, 15000, ChartMoney, 100, 5, {}, 3, 8 },
            "Hong Kong {tableId}", "Hongkong {tableId}" },
        { 2009, "101/Regular/HongKong/Points", 4, 0, { HongKong, FullGame, 4, 20000, ChartPoints, 200, 10, {}, 3, 10 },
            "Hong Kong points {tableId}", "Hongkong Punkte {tableId}" },
        // Free tables among the regular ones, for the list's "Practice" box.
        { 2010, "101/Regular/Classic/Free", 4, 1, { Classic, SingleHand, -1, 15000, NoMoney, 0, 0, {}, -1, -1, -1, 1 },
            "Classic free {tableId}", "Klassisch frei {tableId}" },
        { 2011, "101/Regular/Japanese/Free", 4, 2,
            { Japanese, FullGame, 1, 10000, NoMoney, 0, 0, {}, -1, -1, 25000, 2 }, "Riichi free {tableId}",
            "Riichi frei {tableId}" },
    };
    std::vector<DemoTable> tables;
    for (const Row& row : rows) {
        DemoTable t;
        t.id = row.id;
        t.address = row.address;
        t.name = "Table " + std::to_string(row.id);
        t.seats = row.seats;
        t.seated = row.seated;
        t.bots = std::int16_t(row.rules.bots);
        t.params = paramsOf(row.rules);
        t.englishName = row.english;
        t.germanName = row.german;
        tables.push_back(std::move(t));
    }
    return tables;
}

// An empty path asks for the whole game.
std::string lobbyPath(std::int32_t gameId, const std::string& path)
{
    return path.empty() ? std::to_string(gameId) : std::to_string(gameId) + "/" + path;
}

// A path covers its own address and anything below it at a "/" boundary: "101/Regular" covers
// "101/Regular/Classic/Low" but not "101/RegularX".
bool covers(const std::string& path, const std::string& address)
{
    return address == path
        || (address.size() > path.size() && address.compare(0, path.size(), path) == 0 && address[path.size()] == '/');
}

// The envelope echoes the request's sequence number and service id so the client can match the
// answer; the other two fields are the same fixed values on every answer.
template <class R> message_t serviceAnswer(std::int32_t seq, const std::string& serviceId, const R& record)
{
    return styx::encode(styx::service_envelope { -1, seq, serviceId, 1, styx::encode(record) });
}

}

// Starts with the hand-made tables and a seats-only churn seeded with 8. The tournament callbacks
// capture this lobby; the lobby owns the tournaments, so they go away together.
DemoLobby::DemoLobby(QObject* parent)
    : QObject(parent)
    , m_tables(makeTables())
    , m_tree(lobbyTreeOf(m_tables, flaggedLobbyNodes()))
    , m_churn(std::make_unique<LobbyChurn>(LobbyChurn::seatsOnly(), 8))
    , m_tournaments(std::make_unique<DemoTournaments>())
{
    connect(&m_seatTimer, &QTimer::timeout, this, &DemoLobby::changeTables);
    // Tournament tables are listed only under paths the client has subscribed to here.
    m_tournaments->setVisible([this](const DemoTable& t) { return subscribed(t); });
    // A payment above the free balance is refused and nothing changes; otherwise the balance drops
    // and the new balance is pushed.
    m_tournaments->setPay([this](std::int64_t cents) {
        if (cents > m_balance)
            return false;
        setBalance(m_balance - cents);
        return true;
    });
    m_tournaments->makeDemo();
}

// Tournament frames use the same channel, so replacing the push later replaces it for both.
void DemoLobby::setPush(Push push)
{
    m_push = std::move(push);
    m_tournaments->setPush(m_push);
}

void DemoLobby::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_tournaments->setClock(m_clock);
}

std::int64_t DemoLobby::nowMs() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

// The counter advances only when a frame goes out, and on each balance request, so the client sees
// one rising sequence across pushes and answers.
void DemoLobby::setBalance(std::int64_t cents)
{
    m_balance = cents;
    if (m_push)
        m_push(balanceFrame(m_balance, ++m_balanceCounter, m_reserved));
}

// Only the free balance is checked; the reserved part is clamped at zero instead. Example: with
// 250000 free and 0 reserved, (-5000, 5000) leaves 245000 and 5000; a following (5000, -8000)
// gives 250000 and 0. Reserved is set first so the pushed frame carries the new value.
bool DemoLobby::moveMoney(std::int64_t balanceDelta, std::int64_t reservedDelta)
{
    if (m_balance + balanceDelta < 0)
        return false;
    m_reserved = std::max<std::int64_t>(m_reserved + reservedDelta, 0);
    setBalance(m_balance + balanceDelta);
    return true;
}

DemoLobby::~DemoLobby() = default;

// Subscriptions and kept ids stay as they are. Tables added earlier through addTable are dropped
// with the old list. The churn is seeded with seed + 1.
void DemoLobby::useLargeLobby(int count, std::uint32_t seed)
{
    m_tables = makeLargeLobby(count, seed);
    m_tree = lobbyTreeOf(m_tables, flaggedLobbyNodes());
    m_churn = std::make_unique<LobbyChurn>(LobbyChurn::live(), seed + 1);
}

// One change per tick; the credit is not reset, so a fraction left over from startChurn still
// counts.
void DemoLobby::startSeatChanges(int intervalMs)
{
    m_changesPerTick = 1;
    m_seatTimer.start(intervalMs);
}

void DemoLobby::startChurn(double changesPerSecond)
{
    // A tick every 50 ms carries its share of the changes; fractions add up over ticks.
    constexpr int tickMs = 50;
    // For example, 10 changes a second gives 0.5 per tick, one change every second tick; 30 gives
    // 1.5, alternately one and two changes. A rate of zero or below stops the timer.
    m_changesPerTick = changesPerSecond * tickMs / 1000.0;
    m_changeCredit = 0;
    if (changesPerSecond > 0)
        m_seatTimer.start(tickMs);
    else
        m_seatTimer.stop();
}

void DemoLobby::stopSeatChanges()
{
    m_seatTimer.stop();
}

// Only the subscriptions and the tournaments' state go; the balance, reserved part, kept tables
// and churn state remain.
void DemoLobby::reset()
{
    m_subscriptions.clear();
    m_tournaments->reset();
}

// "101/Regular/Classic/Low" becomes "/Regular/Classic/Low/".
std::string DemoLobby::serverPath(const std::string& address)
{
    // The localization service leaves out the root "101" and ends paths with "/".
    const std::string root = "101";
    std::string path = address.compare(0, root.size(), root) == 0 ? address.substr(root.size()) : address;
    return path + "/";
}

// The pointers point into m_tables; addTable and useLargeLobby can invalidate them.
std::vector<const DemoTable*> DemoLobby::tablesUnder(const std::string& path) const
{
    std::vector<const DemoTable*> out;
    for (const DemoTable& t : m_tables) {
        if (covers(path, t.address))
            out.push_back(&t);
    }
    return out;
}

std::vector<const DemoTable*> DemoLobby::listedTablesUnder(const std::string& path) const
{
    // The lobby's own tables come first, then the tournament tables.
    std::vector<const DemoTable*> out = tablesUnder(path);
    const std::vector<const DemoTable*> tournament = m_tournaments->tablesUnder(path);
    out.insert(out.end(), tournament.begin(), tournament.end());
    return out;
}

// Unsubscribing erases only the exact path string, so a table stays visible while any other
// subscribed path still covers it.
bool DemoLobby::subscribed(const DemoTable& table) const
{
    return std::any_of(m_subscriptions.begin(), m_subscriptions.end(),
        [&](const std::string& path) { return covers(path, table.address); });
}

// Looks only at the lobby's own tables, not at the tournament tables.
const DemoTable* DemoLobby::table(std::int32_t tableId) const
{
    const auto it = std::find_if(m_tables.begin(), m_tables.end(), [&](const DemoTable& t) { return t.id == tableId; });
    return it == m_tables.end() ? nullptr : &*it;
}

void DemoLobby::addTable(const DemoTable& table)
{
    m_tables.push_back(table);
    // A table outside every subscribed path is added silently; the client sees it when it
    // subscribes to a path that covers it.
    if (m_push && subscribed(table)) {
        LobbyChange change;
        change.kind = LobbyChange::Added;
        change.tableId = table.id;
        change.added = snapshotOf(table);
        m_push(change.frame());
    }
}

bool DemoLobby::setSeated(std::int32_t tableId, std::int16_t seated)
{
    const auto it = std::find_if(m_tables.begin(), m_tables.end(), [&](const DemoTable& t) { return t.id == tableId; });
    if (it == m_tables.end())
        return false;
    // An unchanged count answers true without pushing, so the table sessions can call this on
    // every seat event without sending duplicate frames.
    if (it->seated == seated)
        return true;
    it->seated = seated;
    if (m_push && subscribed(*it)) {
        // Unlike addTable, this leaves the change's kind at its default and sets only the id and
        // the seated count.
        LobbyChange change;
        change.tableId = tableId;
        change.seated = seated;
        m_push(change.frame());
    }
    return true;
}

void DemoLobby::changeTables()
{
    // Without a channel no change is made at all, so the tables do not drift while nobody listens.
    if (!m_push)
        return;
    m_changeCredit += m_changesPerTick;
    // Kept tables are hidden from the churn, because their table sessions set the seats
    // themselves.
    const auto visible = [this](const DemoTable& t) { return subscribed(t) && m_kept.count(t.id) == 0; };
    LobbyChange change;
    // With 0.5 per tick, the first tick leaves the credit at 0.5 and makes no change; the second
    // brings it to 1.0, makes one change and returns it to 0.
    for (; m_changeCredit >= 1; m_changeCredit -= 1) {
        if (!m_churn->step(m_tables, visible, change)) {
            // When the churn finds nothing to change, the credit is dropped so that changes do not
            // come in a burst later.
            m_changeCredit = 0;
            return;
        }
        m_push(change.frame());
    }
}

std::vector<message_t> DemoLobby::answer(const message_t& received)
{
    // The first byte is the class id; an empty frame has none and gets no answer.
    if (received.empty())
        return {};
    switch (received.front()) {
    case styx::lobby_subscribe_packet::class_id: {
        const auto request = styx::decode<styx::lobby_subscribe_packet>(received);
        const std::string path = lobbyPath(request.gameId, request.path);
        // The path is recorded before the list is built, so later changes under it are pushed;
        // subscribing to the same path twice just lists it again.
        m_subscriptions.insert(path);
        styx::table_snapshot_list_packet list;
        for (const DemoTable* t : tablesUnder(path))
            list.entries.push_back({ t->id, t->address, t->name, t->seats, t->seated, t->params });
        for (const DemoTable* t : m_tournaments->tablesUnder(path))
            list.entries.push_back(snapshotOf(*t));
        return { styx::encode(list) };
    }
    case styx::lobby_unsubscribe_packet::class_id: {
        const auto request = styx::decode<styx::lobby_unsubscribe_packet>(received);
        // Only the exact path string is removed.
        m_subscriptions.erase(lobbyPath(request.gameId, request.path));
        return {};
    }
    case styx::filtered_join_packet::class_id: {
        // No table is ever free enough: the request waits until it is cancelled.
        const auto request = styx::decode<styx::filtered_join_packet>(received);
        return { styx::encode(styx::filtered_join_response_packet { request.sequenceNumber, 0, {}, 4 }) };
    }
    case styx::cancel_filtered_join_packet::class_id: {
        const auto request = styx::decode<styx::cancel_filtered_join_packet>(received);
        return { styx::encode(styx::join_cancel_response_packet { request.sequenceNumber, 0 }) };
    }
    // These packets are passed on whole, and the tournaments give the answer.
    case styx::tournament_register_packet::class_id:
    case styx::tournament_unregister_packet::class_id:
    case styx::mtt_envelope::class_id:
        return m_tournaments->answer(received);
    case styx::service_envelope::class_id: {
        const auto envelope = styx::decode<styx::service_envelope>(received);
        return answerService(envelope.sequenceNumber, envelope.serviceId, open_inner_message(envelope.inner));
    }
    case styx::local_service_envelope::class_id: {
        const auto envelope = styx::decode<styx::local_service_envelope>(received);
        return answerLocalService(envelope.sequenceNumber, open_inner_message(envelope.inner));
    }
    default:
        return {};
    }
}

std::vector<message_t> DemoLobby::answerService(std::int32_t seq, const std::string& serviceId, const message_t& inner)
{
    const qint64 now = nowMs();
    // An empty inner message is switched on 0.
    switch (inner.empty() ? 0 : inner.front()) {
    case styx::account_balance_request::class_id:
        // This increments the same counter as the pushed balance frames.
        return { serviceAnswer(seq, serviceId, styx::account_balance { m_balance, m_reserved, ++m_balanceCounter }) };
    case styx::client_uuid::class_id:
    case styx::change_password_request::class_id:
    case styx::set_screenname_request::class_id:
        return { serviceAnswer(seq, serviceId, styx::ok_response {}) };
    case styx::lobby_summary_request::class_id: {
        // Counts the lobby's own tables that are full; tournament tables are left out.
        std::int32_t inPlay = 0;
        for (const DemoTable& t : m_tables)
            inPlay += t.seated == t.seats ? 1 : 0;
        return { serviceAnswer(seq, serviceId, styx::lobby_summary { 57, { 1001, 1002, 1003 }, inPlay }) };
    }
    case styx::localized_table_names_request::class_id: {
        const auto request = styx::decode<styx::localized_table_names_request>(inner);
        // A locale starting with "de", such as "de_DE", gets the German names; every other locale
        // gets English.
        const bool german = request.locale.compare(0, 2, "de") == 0;
        // Clients ask with or without the closing "/"; both name the same node.
        std::set<std::string> asked;
        for (const std::string& p : request.paths)
            asked.insert(!p.empty() && p.back() == '/' ? p : p + "/");
        styx::localized_table_names answer { request.locale, {} };
        std::set<std::string> named;
        for (const DemoTable& t : m_tables) {
            const std::string path = serverPath(t.address);
            // The first table with a given path names it; a later table at the same address adds
            // nothing.
            if (!named.insert(path).second)
                continue;
            // An empty list asks for every name of the language.
            if (!asked.empty() && asked.count(path) == 0)
                continue;
            answer.names.push_back({ path, german ? t.germanName : t.englishName, 0 });
        }
        return { serviceAnswer(seq, serviceId, answer) };
    }
    case styx::current_time_request::class_id:
        return { serviceAnswer(seq, serviceId, styx::current_time { now }) };
    case styx::coming_events_request::class_id: {
        // A maintenance three days ahead, on the hour.
        const qint64 hourMs = 3600 * 1000;
        // Whole hours since the epoch, so at 10:20 the hour is floored to 10:00 and the event
        // lands at 10:00 three days later.
        const qint64 maintenance = (now / hourMs + 72) * hourMs;
        return { serviceAnswer(seq, serviceId, styx::coming_events { { { 0, maintenance } } }) };
    }
    case styx::client_config_request::class_id:
        // Only the chat server comes from setChatServer; the other three addresses are fixed.
        return { serviceAnswer(seq, serviceId,
            styx::client_config {
                m_chatServer, "conference.localhost", "lobby@conference.localhost", "search.localhost" }) };
    case styx::lobby_structure_request::class_id:
        return { serviceAnswer(seq, serviceId, m_tree) };
    case styx::highscore_request::class_id:
        return { serviceAnswer(seq, serviceId,
            styx::highscore_list { { { 1001, "Mei", 98200 }, { 1002, "Jun", 87450 }, { 1003, "Ana", 65010 } } }) };
    case styx::query_screenname_request::class_id: {
        const auto request = styx::decode<styx::query_screenname_request>(inner);
        // An empty name gets an error; any other name is reported with id 1001.
        if (request.screenName.empty())
            return { serviceAnswer(seq, serviceId, styx::error_response { 11, {} }) };
        return { serviceAnswer(seq, serviceId, styx::query_screenname_response { request.screenName, 1001, 0 }) };
    }
    case styx::players_online_request::class_id:
        return { serviceAnswer(seq, serviceId, styx::players_online { { 1001, 1002, 1003 } }) };
    case styx::sub_pages_request::class_id: {
        const auto request = styx::decode<styx::sub_pages_request>(inner);
        // Account sub-pages are listed only for page 1, and only when a web base is set; every
        // other request gets an empty list.
        const bool account = request.page == 1 && !m_webBase.empty();
        return { serviceAnswer(seq, serviceId,
            styx::sub_pages { request.page, account ? demoAccountPages() : decltype(demoAccountPages()) {} }) };
    }
    case styx::web_page_request::class_id: {
        const auto request = styx::decode<styx::web_page_request>(inner);
        return { serviceAnswer(seq, serviceId, styx::web_page { request.page, pageUrl(request) }) };
    }
    case styx::tournaments_lobby_subscribe_request::class_id: {
        // The tournaments come as lobby packets; the answer itself names no lobby paths.
        std::vector<message_t> frames = m_tournaments->subscribe();
        frames.push_back(serviceAnswer(seq, serviceId, styx::lobby_paths {}));
        return frames;
    }
    default:
        // The quit report and anything unknown go unanswered.
        return {};
    }
}

std::string DemoLobby::pageUrl(const styx::web_page_request& request) const
{
    // Without a web base, every page request gets an empty address.
    return m_webBase.empty() ? std::string() : demoPageUrl(m_webBase, request.page, request.subPage);
}

std::vector<message_t> DemoLobby::answerLocalService(std::int32_t seq, const message_t& inner)
{
    switch (inner.empty() ? 0 : inner.front()) {
    case styx::register_user_request::class_id:
        // Every registration is answered with the same new player id, 1.
        return { styx::encode(styx::local_service_envelope { seq, styx::encode(styx::new_player_registered { 1 }) }) };
    case styx::web_page_request::class_id: {
        const auto request = styx::decode<styx::web_page_request>(inner);
        return { styx::encode(
            styx::local_service_envelope { seq, styx::encode(styx::web_page { request.page, pageUrl(request) }) }) };
    }
    default:
        return {};
    }
}

}
