/*
 * Answers every client message for a complete game server in one process: version exchange,
 * logins, player names, quick joins, table requests and the lobby's questions, and keeps a table
 * session with bots behind tables. `answer` is the single entry point that `ScriptedServer` calls
 * for each received message; it handles session and table packets here and passes everything else
 * to `DemoLobby`. Sessions live in `m_tables`, keyed by table id. Sessions report seat counts,
 * money and played hands back into the lobby and into a hand-history page that `WebHost` serves
 * once `startPages` succeeds. Table requests act for the most recent login, so the code assumes
 * one client at a time.
 */
#include "fakeserver/DemoServer.h"

#include "fakeserver/DemoPages.h"
#include "fakeserver/GamePackets.h"
#include "fakeserver/QuickJoin.h"

#include "server/LobbyPackets.h"
#include "server/SessionPackets.h"
#include "server/TablePackets.h"
#include "server/WireRecords.h"

#include <QString>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace fakeserver {

namespace {

// Statuses of the filtered join response.
constexpr std::uint8_t joinSeating = 3;
// The two join statuses are sent as they stand, one for a table found and one for the request put
// on the waiting list.
constexpr std::uint8_t joinWaitingList = 4;

// The lobby's regulars who chat; their ids stay clear of the ids logins receive.
constexpr std::int32_t managerId = 901;
// The ids stay below 1000, where `m_nextPlayerId` starts, so a login never collides with a
// regular.
constexpr std::int32_t regularId = 902;

// The name PlayerDb asks for when it knows only a player id.
std::optional<std::int32_t> idOfPlaceholder(const std::string& name)
{
    // A name counts only if it is longer than the prefix and the rest parses as an integer.
    // "player-902" gives 902; "player-" and "player-abc" give nothing.
    const std::string prefix = "player-";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    bool ok = false;
    const int id = QString::fromStdString(name.substr(prefix.size())).toInt(&ok);
    return ok ? std::optional<std::int32_t>(id) : std::nullopt;
}

// The rulesets by their server codes, as the history page names them.
std::string rulesetName(int ruleset)
{
    static const char* const names[] { "Classic", "MCR", "EMA Riichi", "Japanese Riichi", "Kansai Riichi",
        "Hong Kong" };
    // Any code outside the table, negative or past the last name, is shown as "Unknown".
    return ruleset >= 0 && ruleset < int(std::size(names)) ? names[ruleset] : "Unknown";
}

std::string resultText(const TableSession::PlayedHand& hand)
{
    // `Lost` keeps this default, so the switch needs no text of its own for it.
    const char* outcome = "Lost";
    switch (hand.outcome) {
    case TableSession::PlayedHand::Won:
        outcome = "Won";
        break;
    case TableSession::PlayedHand::Fed:
        outcome = "Lost, fed the winning tile";
        break;
    case TableSession::PlayedHand::Lost:
        break;
    case TableSession::PlayedHand::Washout:
        outcome = "Washout";
        break;
    }
    // A positive score gets an explicit plus sign: 8 reads "+8", while -8 and 0 keep `to_string`'s
    // own form.
    const std::string points = (hand.points > 0 ? "+" : "") + std::to_string(hand.points);
    return std::string(outcome) + " (" + points + " points)";
}

std::string utf8FromLatin1(const std::string& latin1)
{
    // Login names arrive as Latin-1 bytes and are stored and sent on as UTF-8.
    return QString::fromLatin1(latin1.data(), qsizetype(latin1.size())).toUtf8().toStdString();
}

}

DemoServer::DemoServer(const DemoServerOptions& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
    // The large lobby is set up before any session is made, because the loop below reads
    // `m_lobby.tables()`, which this call affects.
    if (options.largeLobbyTables > 0)
        m_lobby.useLargeLobby(options.largeLobbyTables, options.seed);
    // Lobby frames and session frames both go out unprompted through the same server push.
    m_lobby.setPush([this](const message_t& frame) { m_server.push(frame); });

    if (options.largeLobbyTables == 0) {
        // Seats of the hand-made tables are real: their counts come from the sessions.
        for (const DemoTable& t : m_lobby.tables())
            addSession(t);
    }
    // Bots play at the tables of the running tournaments whenever the client watches.
    for (const DemoTable& t : m_lobby.tournaments().tables())
        addSession(t);
    // Tournament tables that appear later get a session too; the check skips ids that already have
    // one, because `addSession` would replace that session.
    m_lobby.tournaments().setTableAdded([this](const DemoTable& t) {
        if (!table(t.id))
            addSession(t);
    });

    connect(&m_server, &ScriptedServer::clientConnected, this, [this] {
        // Each new client starts from a freshly reset lobby, with seat churn only for the large
        // lobby and tournament changes on their timer.
        m_lobby.reset();
        if (m_options.largeLobbyTables > 0)
            m_lobby.startChurn(m_options.churnPerSecond);
        m_lobby.tournaments().startChanges(m_options.tournamentIntervalMs);
    });
    connect(&m_server, &ScriptedServer::clientDisconnected, this, [this] {
        m_lobby.stopSeatChanges();
        m_lobby.tournaments().stopChanges();
        // Every session learns the client is gone, so it does not keep waiting for the client's
        // actions.
        for (auto& [id, session] : m_tables)
            session->clientGone();
    });
    m_server.setResponder([this](const message_t& m) { return answer(m); });
}

DemoServer::~DemoServer() = default;

void DemoServer::addSession(const DemoTable& t)
{
    // Every session shares the server's seed, bot timing, action timeout and hand limit.
    const TableSessionOptions sessionOptions { m_options.seed, m_options.botDelayMs, m_options.fillIntervalMs,
        m_options.actionTimeoutMs, m_options.handsPerGame };
    auto session = std::make_unique<TableSession>(t, sessionOptions, this);
    session->setPush([this](const message_t& frame) { m_server.push(frame); });
    session->setSeatsChanged([this](std::int32_t tableId, std::int16_t seated) { m_lobby.setSeated(tableId, seated); });
    session->setMoney(
        [this](std::int64_t balance, std::int64_t reserved) { return m_lobby.moveMoney(balance, reserved); });
    session->setHandPlayed([this](const TableSession::PlayedHand& hand) { recordHand(hand); });
    DemoTournaments& tournaments = m_lobby.tournaments();
    // Only tables that belong to a tournament play single-hand rounds and report final scores back
    // to the tournaments as seat results.
    if (const DemoTournament* owner = tournaments.find(tournaments.tournamentOfTable(t.id))) {
        session->setSingleHandGames(owner->singleHandRounds);
        session->setGameEnded([this](std::int32_t tableId, const std::vector<TableSession::FinalScore>& scores) {
            std::vector<DemoTournaments::SeatResult> results;
            for (const TableSession::FinalScore& s : scores)
                results.push_back({ s.playerId, s.name, s.score });
            m_lobby.tournaments().roundPlayed(tableId, results);
        });
    }
    // The lobby's seat count is taken from the session, which may differ from what the table
    // listed.
    m_lobby.setSeated(t.id, session->seatedCount());
    // Map assignment replaces any session already held under this id.
    m_tables[t.id] = std::move(session);
}

void DemoServer::recordHand(const TableSession::PlayedHand& hand)
{
    // Recent hands only: a demo left running all day keeps a page of readable length.
    constexpr std::size_t kept = 50;
    // The newest hand goes first; once there are more than 50, the oldest are cut. For example,
    // the 51st hand pushes out the first one recorded.
    m_handHistory.insert(m_handHistory.begin(), hand);
    if (m_handHistory.size() > kept)
        m_handHistory.resize(kept);
    serveHandHistory();
}

void DemoServer::serveHandHistory()
{
    // Before `startPages` there is no host, so hands are only collected; `startPages` serves them
    // once the host exists.
    if (!m_pages)
        return;
    std::vector<HandHistoryRow> rows;
    for (const TableSession::PlayedHand& h : m_handHistory)
        rows.push_back({ h.tableName, rulesetName(h.ruleset), resultText(h) });
    fakeserver::serveHandHistory(*m_pages, rows);
}

void DemoServer::setClock(DemoLobby::Clock clock)
{
    m_lobby.setClock(std::move(clock));
    // The tournaments are rebuilt after the clock changes, so their times are measured from the
    // new clock.
    m_lobby.tournaments().makeDemo();
}

void DemoServer::setWatchAnswered(std::int32_t tableId, bool answered)
{
    // Turning answering off only marks the table; watch requests that arrive meanwhile are
    // collected in `answerTable`.
    if (!answered) {
        m_unansweredWatches.insert(tableId);
        return;
    }
    m_unansweredWatches.erase(tableId);
    // The answer is pushed only if a watch really was held; otherwise turning answering back on
    // stays silent.
    if (m_heldWatches.erase(tableId) == 0)
        return;
    for (const message_t& frame : watchAnswer(tableId))
        m_server.push(frame);
}

std::vector<message_t> DemoServer::watchAnswer(std::int32_t tableId)
{
    // `sessionFor` is used here, so watching a large-lobby table creates its session. A table
    // without one gets a bare watch response with the id.
    if (TableSession* t = sessionFor(tableId))
        return t->watch(lastPlayerId());
    return { styx::encode(styx::watch_response_packet { tableId, 1 }) };
}

bool DemoServer::start(quint16 port)
{
    return m_server.start(port);
}

bool DemoServer::startPages(const QSslCertificate& certificate, const QSslKey& key, quint16 port)
{
    // Pages are registered before the host starts, and the host is kept only if it starts
    // listening.
    auto pages = std::make_unique<WebHost>(certificate, key);
    serveDemoPages(*pages);
    if (!pages->start(port))
        return false;
    m_pages = std::move(pages);
    serveHandHistory();
    // The base uses the port actually bound, which matters when port 0 let the system pick one.
    m_lobby.setWebBase("https://127.0.0.1:" + std::to_string(m_pages->serverPort()));
    return true;
}

TableSession* DemoServer::table(std::int32_t tableId)
{
    const auto it = m_tables.find(tableId);
    // Lookup only: unlike `sessionFor`, this never creates a session.
    return it == m_tables.end() ? nullptr : it->second.get();
}

TableSession* DemoServer::sessionFor(std::int32_t tableId)
{
    if (TableSession* session = table(tableId))
        return session;
    // The generated tables have no session until someone looks at one: ten thousand idle
    // engines would be a waste.
    const DemoTable* t = m_options.largeLobbyTables > 0 ? m_lobby.table(tableId) : nullptr;
    if (!t)
        return nullptr;
    // The lobby is told to keep the table before the session is made, and `table` then returns the
    // new session.
    m_lobby.keep(tableId);
    addSession(*t);
    return table(tableId);
}

std::vector<std::int32_t> DemoServer::botsOnline() const
{
    std::vector<std::int32_t> ids;
    // The map orders by id, so bots come table by table in ascending id order.
    for (const auto& [id, session] : m_tables) {
        for (std::int32_t bot : session->botIds())
            ids.push_back(bot);
    }
    return ids;
}

std::vector<DemoChatPlayer> DemoServer::chatPlayers() const
{
    // The manager and the regular are always listed first with empty table paths.
    std::vector<DemoChatPlayer> players { { managerId, "Mei", true, {} }, { regularId, "Jun", false, {} } };
    for (const DemoTable& t : m_lobby.tables()) {
        const auto it = m_tables.find(t.id);
        // Only a table with a session, an address containing "/Regular/" and at least one bot adds
        // a player. The path is the address plus "/" plus the id: "…/Regular/x" with id 12 gives
        // "…/Regular/x/12". The loop stops at the first such table.
        if (it == m_tables.end() || t.address.find("/Regular/") == std::string::npos)
            continue;
        const std::vector<std::int32_t> bots = it->second->botIds();
        if (bots.empty())
            continue;
        players.push_back(
            { bots.front(), it->second->playerName(bots.front()), false, t.address + "/" + std::to_string(t.id) });
        break;
    }
    return players;
}

std::optional<message_t> DemoServer::answerScreennameQuery(const message_t& m) const
{
    const auto envelope = styx::decode<styx::service_envelope>(m);
    const message_t inner = open_inner_message(envelope.inner);
    // Anything other than a screen-name query returns nothing, so `answer` goes on to its other
    // handling of the envelope.
    if (inner.empty() || inner.front() != styx::query_screenname_request::class_id)
        return std::nullopt;
    const auto request = styx::decode<styx::query_screenname_request>(inner);
    const std::vector<DemoChatPlayer> players = chatPlayers();
    std::optional<styx::query_screenname_response> found;
    const std::optional<std::int32_t> asked = idOfPlaceholder(request.screenName);
    for (const DemoChatPlayer& p : players) {
        // A chat player matches by placeholder id or by exact name; with several matches, the last
        // one wins.
        if ((asked && *asked == p.playerId) || request.screenName == p.name)
            found = styx::query_screenname_response { p.name, p.playerId, p.manager ? 1 : 0 };
    }
    // A placeholder for an id that no chat player has is still answered, because `nameOf` always
    // produces a name.
    if (!found && asked) {
        const std::string name = nameOf(*asked);
        found = styx::query_screenname_response { name, *asked, 0 };
    }
    // A logged-in client is found only by exact name, never by placeholder.
    if (!found) {
        for (const auto& [id, name] : m_logins) {
            if (name == request.screenName)
                found = styx::query_screenname_response { name, id, 0 };
        }
    }
    // An unknown name gets no answer here, and `answer` falls back to the lobby.
    if (!found)
        return std::nullopt;
    return styx::encode(
        styx::service_envelope { -1, envelope.sequenceNumber, envelope.serviceId, 1, styx::encode(*found) });
}

// Names are looked up in a fixed order: chat players, then logins, then each session in ascending
// table id order.
std::string DemoServer::nameOf(std::int32_t playerId) const
{
    for (const DemoChatPlayer& p : chatPlayers()) {
        if (p.playerId == playerId)
            return p.name;
    }
    if (const auto it = m_logins.find(playerId); it != m_logins.end())
        return it->second;
    for (const auto& [id, session] : m_tables) {
        std::string name = session->playerName(playerId);
        if (!name.empty())
            return name;
    }
    // Unknown ids still get a name: 1234 becomes "demo-1234".
    return "demo-" + std::to_string(playerId);
}

std::vector<message_t> DemoServer::answer(const message_t& m)
{
    // The log sees every message, including ones that go on to get no answer.
    if (m_log)
        m_log(m);
    // An empty message gets class 0 and, unless 0 is a handled class, goes to the lobby.
    const std::uint8_t classId = m.empty() ? 0 : m.front();
    switch (classId) {
    case styx::platform_version_packet::class_id: {
        // The client's packet is echoed back with this server's version filled in.
        auto p = styx::decode<styx::platform_version_packet>(m);
        p.version = styx::session::platformProtocolVersion;
        return { styx::encode(p) };
    }
    case styx::game_version_packet::class_id: {
        auto p = styx::decode<styx::game_version_packet>(m);
        p.version = styx::session::gameProtocolVersion;
        return { styx::encode(p) };
    }
    case styx::login_packet::class_id: {
        const auto login = styx::decode<styx::login_packet>(m);
        const std::string name = utf8FromLatin1(login.user);
        // Every login is accepted and gets a fresh id: the first gets 1000, the next 1001, and
        // `lastPlayerId` follows.
        const std::int32_t id = m_nextPlayerId++;
        m_logins[id] = name;
        m_lobby.tournaments().setClient(id, name);
        emit playerLoggedIn(id);
        const std::string& credentials = m_options.chatCredentials;
        return { styx::encode(styx::login_response_packet { name, id, styx::session::loginOk, 1, {},
            std::vector<std::uint8_t>(credentials.begin(), credentials.end()) }) };
    }
    case styx::player_info_request_packet::class_id: {
        const auto request = styx::decode<styx::player_info_request_packet>(m);
        return { styx::encode(styx::player_info_packet { request.playerId, nameOf(request.playerId), {} }) };
    }
    case styx::quit_packet::class_id:
        // The close is deferred to the event loop, so the responder returns before the connection
        // goes.
        QTimer::singleShot(0, &m_server, &ScriptedServer::closeClient);
        return {};
    case styx::service_envelope::class_id: {
        // Players online are the bots at the tables; the rest is the lobby's.
        if (std::optional<message_t> named = answerScreennameQuery(m))
            return { *named };
        const auto envelope = styx::decode<styx::service_envelope>(m);
        const message_t inner = open_inner_message(envelope.inner);
        // Players online are answered here only while some session exists; otherwise the lobby
        // answers.
        if (!m_tables.empty() && !inner.empty() && inner.front() == styx::players_online_request::class_id) {
            const auto request = styx::decode<styx::players_online_request>(inner);
            std::vector<std::int32_t> ids;
            for (std::int32_t id : botsOnline()) {
                // A negative maximum means no limit. Excluded bots do not count toward it: with
                // maximum 2, bots 5, 6 and 7, and 5 excluded, the answer is 6 and 7.
                if (request.maximum >= 0 && std::int32_t(ids.size()) >= request.maximum)
                    break;
                if (std::find(request.excluded.begin(), request.excluded.end(), id) == request.excluded.end())
                    ids.push_back(id);
            }
            return { styx::encode(styx::service_envelope {
                -1, envelope.sequenceNumber, envelope.serviceId, 1, styx::encode(styx::players_online { ids }) }) };
        }
        return m_lobby.answer(m);
    }
    case styx::filtered_join_packet::class_id:
        return answerFilteredJoin(m);
    case styx::watch_packet::class_id:
    case styx::unwatch_packet::class_id:
    case styx::join_packet::class_id:
    case styx::leave_packet::class_id:
    case styx::table_seated_query_packet::class_id:
    case styx::table_envelope::class_id:
        return answerTable(m);
    default:
        return m_lobby.answer(m);
    }
}

std::vector<message_t> DemoServer::answerTable(const message_t& m)
{
    // Every table request acts for the most recent login.
    const std::int32_t player = lastPlayerId();
    switch (m.front()) {
    case styx::watch_packet::class_id: {
        const auto p = styx::decode<styx::watch_packet>(m);
        // A watch on a table whose answering is turned off is remembered, and `setWatchAnswered`
        // sends the answer later.
        if (m_unansweredWatches.count(p.tableId)) {
            m_heldWatches.insert(p.tableId);
            return {};
        }
        return watchAnswer(p.tableId);
    }
    case styx::unwatch_packet::class_id: {
        const auto p = styx::decode<styx::unwatch_packet>(m);
        // Unwatch and leave never create a session; a table without one just gets the bare
        // response.
        if (TableSession* t = table(p.tableId))
            return t->unwatch(player);
        return { styx::encode(styx::unwatch_response_packet { p.tableId, 1 }) };
    }
    case styx::join_packet::class_id: {
        const auto p = styx::decode<styx::join_packet>(m);
        // Joining, like the seated query, creates a large-lobby session on demand. If no session
        // can be found or made, the response carries seat -1.
        if (TableSession* t = sessionFor(p.tableId))
            return t->join(player, nameOf(player), p.seat);
        return { styx::encode(styx::join_response_packet { p.tableId, -1, 1, 1 }) };
    }
    case styx::leave_packet::class_id: {
        const auto p = styx::decode<styx::leave_packet>(m);
        if (TableSession* t = table(p.tableId))
            return t->leave(player);
        return { styx::encode(styx::leave_response_packet { p.tableId, 1, 0 }) };
    }
    case styx::table_seated_query_packet::class_id: {
        const auto p = styx::decode<styx::table_seated_query_packet>(m);
        if (TableSession* t = sessionFor(p.tableId))
            return t->seatedPlayers();
        return { styx::encode(styx::table_seated_response_packet { p.tableId, 1, {} }) };
    }
    case styx::table_envelope::class_id: {
        const auto envelope = styx::decode<styx::table_envelope>(m);
        TableSession* t = table(envelope.tableId);
        // Game traffic for a table without a session gets no answer at all.
        if (!t)
            return {};
        // Requests for the table as a whole (reactivate) carry no player id.
        return t->gameRequest(envelope.playerId < 0 ? player : envelope.playerId, open_inner_message(envelope.inner));
    }
    default:
        return {};
    }
}

std::vector<message_t> DemoServer::answerFilteredJoin(const message_t& m)
{
    const auto request = styx::decode<styx::filtered_join_packet>(m);
    // The wish comes from the request's lobby address and filters; `fits` decides which lobby
    // tables match it.
    const QuickJoinWish wish = quickJoinWish(request.address, request.filters);
    std::optional<DemoTable> kind;
    std::int32_t chosen = 0;
    for (const DemoTable& t : m_lobby.tables()) {
        if (!fits(wish, t))
            continue;
        if (!kind)
            kind = t;
        // The lobby's count first: a generated table gets its session only when it is taken.
        if (t.seated >= t.seats)
            continue;
        // Only a table whose session agrees to seat the client is chosen.
        if (TableSession* session = sessionFor(t.id); session && session->seatsClient()) {
            chosen = t.id;
            break;
        }
    }
    if (chosen == 0 && kind) {
        DemoTable opened = *kind;
        // Ids from 3001 upward are skipped while the lobby or a session already uses them.
        while (m_lobby.table(m_nextOpenedTableId) || table(m_nextOpenedTableId))
            ++m_nextOpenedTableId;
        opened.id = m_nextOpenedTableId++;
        opened.name = "Table " + std::to_string(opened.id);
        // Its own bots, and a seat left for the client.
        opened.seated = std::min<std::int16_t>(opened.bots, std::int16_t(opened.seats - 1));
        // Listed before the client hears of it: he joins only tables his lobby knows.
        m_lobby.addTable(opened);
        // The new table is kept in the lobby like a used large-lobby table, and it gets its
        // session at once.
        m_lobby.keep(opened.id);
        addSession(opened);
        chosen = opened.id;
    }
    // A zero id here means no lobby table fitted the wish at all, so there was nothing to copy.
    if (chosen == 0) {
        // No table of the kind at all: the request waits on the list.
        return { styx::encode(styx::filtered_join_response_packet { request.sequenceNumber, 0, {}, joinWaitingList }) };
    }
    // The client then asks to join the table, as for any other.
    return { styx::encode(styx::filtered_join_response_packet { request.sequenceNumber, 0, {}, joinSeating }),
        styx::encode(styx::filtered_join_table_available_packet { request.sequenceNumber, chosen, 0 }) };
}

}
