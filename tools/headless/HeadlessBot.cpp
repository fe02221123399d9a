/*
 * Drives one bot client through a whole run over a ConnectionManager and, once a table is found, a
 * TableFeed whose GameModel carries the table's packets. Control is a chain of signal handlers:
 * start connects, the version check triggers login, login subscribes two lobby lists, the first
 * fitting table is joined, and the model's prompts lead to ready, claim, win or discard calls.
 * onHandEnd counts hands and asks to leave once the target is reached, and the leave answer ends
 * the run. Every error path and the deadline go through fail, and fail and finish share m_done, so
 * finished is emitted at most once.
 */
#include "headless/HeadlessBot.h"

#include "domain/RulesetInfo.h"
#include "fakeserver/engine/TableEngine.h"
#include "server/ConnectionServices.h"

#include <algorithm>

namespace headless {

// Only wires signals and starts no network activity; start() begins the run. Any login name is
// answered with the fixed password "secret".
HeadlessBot::HeadlessBot(const BotOptions& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
    // A single deadline bounds the whole run, not one step; fail and finish stop it.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("not done after %1 ms (%2 hands played)").arg(m_options.timeoutMs).arg(m_hands));
    });
    connect(&m_cm, &ConnectionManager::versionCheckComplete, this,
        [this] { m_cm.login(m_options.user, QStringLiteral("secret")); });
    connect(&m_cm, &ConnectionManager::loginSuccess, this, &HeadlessBot::onLoggedIn);
    connect(&m_cm, &ConnectionManager::loginFailed, this,
        [this](qint32 status) { fail(QStringLiteral("login failed (%1)").arg(status)); });
    connect(&m_cm, &ConnectionManager::exceptionCaught, this,
        [this](const std::string& text) { fail(QStringLiteral("connection: ") + QString::fromStdString(text)); });
    // A disconnect after the run is over is expected and ignored.
    connect(&m_cm, &ConnectionManager::disconnected, this, [this] {
        if (!m_done)
            fail(QStringLiteral("disconnected"));
    });
    connect(&m_cm, &ConnectionManager::tableInfoUpdate, this, &HeadlessBot::onTable);
    connect(&m_cm, &ConnectionManager::joinFailed, this, [this](qint32 table, join_failed_reason::enum_t reason) {
        fail(QStringLiteral("join of table %1 failed (%2)").arg(table).arg(int(reason)));
    });
    // Leave answers for other tables, or ones arriving before onHandEnd asked to leave, do not end
    // the run.
    connect(&m_cm, &ConnectionManager::leaveSuccessful, this, [this](qint32 table) {
        if (table == m_tableId && m_leaving)
            finish();
    });
}

HeadlessBot::~HeadlessBot() = default;

void HeadlessBot::start()
{
    // The deadline starts before connecting, so it also covers the version exchange and login.
    m_deadline.start(m_options.timeoutMs);
    m_cm.connectToHost(m_options.host, m_options.port);
}

void HeadlessBot::onLoggedIn()
{
    // Both lists feed tableInfoUpdate, so onTable may pick a table from either.
    m_cm.lobby_table_subscribe(m_options.lobbyPath + QStringLiteral("/Practice"));
    m_cm.lobby_table_subscribe(m_options.lobbyPath + QStringLiteral("/Regular"));
}

void HeadlessBot::onTable(const TableInfo& info)
{
    // Only the first fitting table is taken: once m_feed exists every later update is ignored,
    // even for the joined table. For example, 3 of 4 seats taken passes, while 4 of 4 is skipped.
    if (m_feed || info.ruleset != m_options.ruleset || info.capacity.seated >= info.capacity.seats)
        return;
    m_tableId = info.id;
    // The feed is built before the join request, so its model is in place when the table's packets
    // arrive.
    m_feed = std::make_unique<TableFeed>(m_cm, info.id, info, m_options.user);
    GameModel& model = m_feed->model();
    connect(&model, &GameModel::playerShouldAct, this, [this](qint32 pid, const TimeSpan&) {
        // playerShouldAct fires for every seat's turn; only the own player id acts.
        if (pid == m_cm.ownPlayerId())
            onOwnTurn();
    });
    connect(&model, &GameModel::handEnd, this, &HeadlessBot::onHandEnd);
    // The offers and announcements come from the model, as they come to a table's window.
    connect(&model, &GameModel::timeoutOccurred, this,
        [this] { fail(QStringLiteral("the bot was too slow: time-out at table %1").arg(m_tableId)); });
    // The server asks for ready at the seat offer and after every hand.
    connect(&model, &GameModel::areYouReady, this, [this] {
        // Once leaving, ready is not answered, so no further hand is started for this seat.
        if (!m_leaving)
            m_cm.game().ready(m_tableId, m_cm.ownPlayerId());
    });
    connect(
        &model, &GameModel::meldSuggestion, this, [this](const meld_offer_vector& offers) { onOffers(offers, true); });
    connect(&model, &GameModel::robTheKongSuggestion, this,
        [this](const meld_offer_vector& offers) { onOffers(offers, true); });
    // Concealed offers come with the own turn, which is played on playerShouldAct anyway.
    connect(&model, &GameModel::replacementMeldSuggestion, this,
        [this](const meld_offer_vector& offers) { onOffers(offers, false); });
    // A refused join reaches fail through joinFailed.
    m_cm.join_table(info.id);
}

void HeadlessBot::onOwnTurn()
{
    // After the leave request the bot stops playing and lets the server handle the seat.
    if (m_leaving)
        return;
    const PlayerData* own = m_feed->model().ownPlayer();
    if (!own || own->tiles().empty()) {
        fail(QStringLiteral("own turn without tiles"));
        return;
    }
    const tile_vector& tiles = own->tiles();
    const bool riichi = rulesetInfo(Ruleset(m_options.ruleset)).isRiichi();
    // Riichi rulesets also accept seven pairs and thirteen orphans; the check uses the concealed
    // tiles the model holds for the own player.
    if (mjengine::isCompleteHand(tiles, riichi)) {
        m_cm.game().call_mahjong(m_tableId, m_cm.ownPlayerId());
        return;
    }
    // Only the first bonus tile in hand order is put aside per call; the turn's other choices wait
    // until the next prompt.
    const auto bonus = std::find_if(tiles.begin(), tiles.end(), [](tile t) { return mjengine::isBonusTile(t); });
    if (bonus != tiles.end()) {
        m_cm.game().call_bonus(m_tableId, m_cm.ownPlayerId(), *bonus);
        return;
    }
    // The drawn tile goes; after a claim, the last tile of the hand.
    const tile_vector& drawn = own->drawnTiles();
    tile pick = tiles.back();
    // The drawn tile is used only while it is still in the hand; after a claim the last drawn tile
    // may already be gone, so the hand's last tile is discarded instead.
    if (!drawn.empty() && std::find(tiles.begin(), tiles.end(), drawn.back()) != tiles.end())
        pick = drawn.back();
    m_cm.game().discard_tile(m_tableId, m_cm.ownPlayerId(), pick);
}

void HeadlessBot::onOffers(const meld_offer_vector& offers, bool passOtherwise)
{
    if (m_leaving)
        return;
    // A win offer beats every other offer; chows, pongs and kongs are never taken.
    const auto win = std::find_if(offers.begin(), offers.end(), [](const meld_offer& o) { return o.type == MAHJONG; });
    if (win != offers.end())
        m_cm.game().call_mahjong(m_tableId, m_cm.ownPlayerId());
    else if (passOtherwise)
        m_cm.game().call_pass(m_tableId, m_cm.ownPlayerId());
}

void HeadlessBot::onHandEnd()
{
    ++m_hands;
    // Every hand end counts, including those before the first own turn. With hands = 10, the leave
    // is requested on the tenth handEnd, and m_leaving stops any repeat.
    if (m_hands >= m_options.hands && !m_leaving) {
        m_leaving = true;
        m_cm.leave_table(m_tableId);
    }
}

void HeadlessBot::fail(const QString& text)
{
    // Only the first failure is recorded; later ones after the run ended are dropped.
    if (m_done)
        return;
    m_failures << text;
    m_done = true;
    m_deadline.stop();
    emit finished(false);
}

void HeadlessBot::finish()
{
    if (m_done)
        return;
    m_done = true;
    m_deadline.stop();
    // Reached only from the leave answer, and only if no fail came first.
    emit finished(m_failures.isEmpty());
}

}
