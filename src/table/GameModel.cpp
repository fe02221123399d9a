/*
 * Holds the client's view of one table: the players by id with their seats and winds, the wall and
 * dora, the last discard and its claim state, the game state and the own player's state. Server
 * events reach it either as TableEvent variants through apply(), which dispatches by type to an
 * applyEvent overload, or through the on* slots; each one updates the stored state and then emits
 * a signal for the views. A snapshot (onGameData) calls reset() and rebuilds everything, while
 * single events adjust counts step by step and only warn and skip when they name unknown players
 * or tiles. Players who leave during a hand wait in m_delayedRemovals until the game state leaves
 * HandInPlay.
 */
#include "table/GameModel.h"

#include "table/TableLog.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <optional>
#include <variant>

namespace {

// Renders a player through its QDebug operator, for use in warning text.
QString describe(const PlayerData& p)
{
    QString text;
    QDebug(&text) << p;
    return text;
}

QString describe(const tile_vector& tiles)
{
    QString text;
    debugStream(QDebug(&text).nospace(), tile_list_text { tiles });
    return text;
}

// Any raw server game state from 0 to 8 counts as known; isHandState and isScoringState split that
// range into 1 to 6 and 7 to 8.
bool isSnapshotStateKnown(int state)
{
    return state >= 0 && state <= 8;
}

bool isHandState(int state)
{
    return state >= 1 && state <= 6;
}

bool isScoringState(int state)
{
    return state == 7 || state == 8;
}

}

// Gives the giver's seat as seen from the owner: the wind just before the owner's gives 0, two
// before gives 1, three before gives 2, and the owner's own wind gives -1. The double modulo keeps
// a negative difference in range: owner 0 and giver 3 give ((-4) % 4 + 4) % 4 = 0.
int claimSlotOf(int ownerWind, int giverWind)
{
    const int slot = ((ownerWind - giverWind - 1) % 4 + 4) % 4;
    return slot == 3 ? -1 : slot;
}

// Returns the position of the claimed tile within the meld, counted from the meld's tile. For a
// chow this is 0 to 2, so a chow whose meld tile has code 10 and a claimed tile of code 12 gives
// 2. A pong or kong allows only 0, and any other meld type, or a tile outside the meld, gives -1.
int claimedOffsetOf(int meldType, tile claimed, tile meldTile)
{
    const int offset = int(claimed.code) - int(meldTile.code);
    switch (meldType) {
    case CHOW:
        return offset >= 0 && offset <= 2 ? offset : -1;
    case PONG:
    case KONG:
        return offset == 0 ? 0 : -1;
    default:
        return -1;
    }
}

// reset() sets the wall sizes from the ruleset and clears the hand and player state; the
// modelReset it emits reaches no one, because nothing can be connected to the object yet.
GameModel::GameModel(
    qint32 tableId, const TableInfo& tableInfo, qint32 ownPlayerId, const QString& ownName, QObject* parent)
    : QObject(parent)
    , m_tableId(tableId)
    , m_ownPlayerId(ownPlayerId)
    , m_ownName(ownName)
    , m_tableInfo(tableInfo)
    , m_warnings(lcTable)
{
    reset();
}

GameModel::~GameModel() = default;

QString GameModel::playerStateName(int state)
{
    switch (state) {
    case NO_PLAYER_STATE:
        return QStringLiteral("NO_PLAYER_STATE");
    case WATCHING:
        return QStringLiteral("WATCHING");
    case SEAT_OFFERED:
        return QStringLiteral("SEAT_OFFERED");
    case WAITING:
        return QStringLiteral("WAITING");
    case PLAYING:
        return QStringLiteral("PLAYING");
    case SCORING:
        return QStringLiteral("SCORING");
    case KICKED:
        return QStringLiteral("KICKED");
    default:
        return QStringLiteral("<undefined>");
    }
}

// Depends on the player_state_t values, with the in-play states lying between SEAT_OFFERED and
// SCORING.
bool GameModel::isInPlay() const
{
    return m_playerState >= SEAT_OFFERED && m_playerState <= SCORING;
}

const PlayerData* GameModel::findPlayer(qint32 playerId) const
{
    const auto it = m_players.find(playerId);
    return it == m_players.end() ? nullptr : &it->second;
}

bool GameModel::isSeated(qint32 playerId) const
{
    const PlayerData* p = findPlayer(playerId);
    return p && p->isSeated();
}

// A linear scan over the map that returns the first player with that wind, or nullptr when no one
// has it.
const PlayerData* GameModel::playerByWind(int wind) const
{
    for (const auto& [id, p] : m_players) {
        if (p.wind() == wind)
            return &p;
    }
    return nullptr;
}

std::vector<qint32> GameModel::seatedPlayerIds() const
{
    std::vector<qint32> ids;
    for (const auto& [id, p] : m_players) {
        if (p.isSeated())
            ids.push_back(id);
    }
    return ids;
}

// Counts ready players, not seated ones, against the table's seats.
int GameModel::seatsRemaining() const
{
    const auto ready
        = std::count_if(m_players.begin(), m_players.end(), [](const auto& e) { return e.second.isReady(); });
    return m_tableInfo.capacity.seats - int(ready);
}

// The sticks carried on the table plus one for each player whose riichi discard index is set; for
// example, 1 on the table and 2 declarations give 3.
int GameModel::riichiSticks() const
{
    const auto declared = std::count_if(
        m_players.begin(), m_players.end(), [](const auto& e) { return e.second.riichiDiscardIndex() != -1; });
    return m_tableRiichiSticks + int(declared);
}

// The stored actor is reported only while a hand is in play; in any other state the result is -1
// with an empty span.
std::pair<qint32, TimeSpan> GameModel::currentActor() const
{
    if (m_gameState == HandInPlay && m_actingPlayer != -1)
        return { m_actingPlayer, m_actTimeSpan };
    return { -1, TimeSpan() };
}

// Makes the next onGameData snapshot treat itself as the answer to the own join: it adds the own
// player if the snapshot leaves him out, sets his state, and then clears the flag.
void GameModel::setJoined()
{
    m_joined = true;
}

// --- internal steps ---

void GameModel::warn(const QString& text)
{
    m_warnings.warn(text);
}

// The shared lookup for event handlers: an unknown id is warned about under the event's name, and
// the caller then drops the event.
PlayerData* GameModel::knownPlayer(qint32 playerId, const char* what)
{
    const auto it = m_players.find(playerId);
    if (it != m_players.end())
        return &it->second;
    warn(QStringLiteral("%1: unknown player %2 at table %3, dropped")
             .arg(QLatin1String(what))
             .arg(playerId)
             .arg(m_tableId));
    return nullptr;
}

// The own hand is known tile by tile, so its count is derived from the hand; other players have
// only a count.
void GameModel::syncOwnCount(PlayerData& own)
{
    own.setTileCount(qint32(own.tiles().size()));
}

// Works on a copy and writes it back once. A tile missing from the hand is warned about and
// skipped while the others are still removed, and each duplicate in tiles removes one more copy.
void GameModel::removeOwnTiles(PlayerData& own, const tile_vector& tiles, const char* what)
{
    tile_vector hand = own.tiles();
    for (tile t : tiles) {
        const auto it = std::find(hand.begin(), hand.end(), t);
        if (it == hand.end()) {
            warn(QStringLiteral("%1: own hand lacks %2 at table %3, skipped")
                     .arg(QLatin1String(what), QString::fromStdString(t.toString()))
                     .arg(m_tableId));
            continue;
        }
        hand.erase(it);
    }
    own.setTiles(hand);
    syncOwnCount(own);
}

// Clamps at zero instead of going negative, with a warning, when a player gives more tiles than
// were counted for him.
void GameModel::lowerCount(PlayerData& p, int by, const char* what)
{
    const int count = p.tileCount() - by;
    if (count < 0) {
        warn(QStringLiteral("%1: player %2 holds %3 tiles, cannot give %4 at table %5")
                 .arg(QLatin1String(what))
                 .arg(p.id())
                 .arg(p.tileCount())
                 .arg(by)
                 .arg(m_tableId));
        p.setTileCount(0);
        return;
    }
    p.setTileCount(count);
}

// The counters go through std::int32_t locals that wallTilesTaken updates by reference; an unknown
// ruleset leaves them unchanged.
void GameModel::takeFromWall(int count, bool fromDeadWall)
{
    const std::optional<Ruleset> ruleset = rulesetFromInt(m_tableInfo.ruleset);
    if (!ruleset) {
        warn(QStringLiteral("wall: ruleset %1 of table %2 has no wall").arg(m_tableInfo.ruleset).arg(m_tableId));
        return;
    }
    std::int32_t live = m_liveTiles;
    std::int32_t dead = m_deadWallTiles;
    std::int32_t dealt = m_deadWallTilesDealt;
    wallTilesTaken(*ruleset, count, fromDeadWall, live, dead, dealt);
    m_liveTiles = live;
    m_deadWallTiles = dead;
    m_deadWallTilesDealt = dealt;
}

// Clears the hand and player data but keeps m_playerState, m_joined, m_tableInfo and
// m_tournamentInfo, so a snapshot that follows still knows the own state and the join flag.
void GameModel::reset()
{
    // The controller refuses a table without a known ruleset; this only keeps a slot from throwing.
    const std::optional<Ruleset> ruleset = rulesetFromInt(m_tableInfo.ruleset);
    if (ruleset) {
        m_liveTiles = rulesetInfo(*ruleset).liveWallSize();
        m_deadWallTiles = rulesetInfo(*ruleset).deadWallSize();
    } else {
        warn(QStringLiteral("reset: ruleset %1 of table %2 has no wall").arg(m_tableInfo.ruleset).arg(m_tableId));
        m_liveTiles = 0;
        m_deadWallTiles = 0;
    }
    m_doraTiles.clear();
    m_deadWallPosition = 4;
    m_lastDiscarderId = -1;
    m_lastDiscardState = Discarded;
    m_actingPlayer = -1;
    m_actTimeSpan = TimeSpan();
    m_gameState = NothingKnown;
    m_players.clear();
    m_delayedRemovals.clear();
    m_handId = -1;
    m_tableRiichiSticks = 0;
    m_counterSticks = 0;
    emit modelReset();
}

// A new id is inserted, while a known id is overwritten with the new data. If that id was waiting
// for a delayed removal, the removal is cancelled without a warning; any other duplicate is warned
// about.
void GameModel::addPlayer(const PlayerData& player)
{
    const auto it = m_players.find(player.id());
    if (it == m_players.end()) {
        m_players.emplace(player.id(), player);
        return;
    }
    // Back during the hand he left: he stays.
    if (m_delayedRemovals.erase(player.id()) == 0)
        warn(QStringLiteral("addPlayer called for already added player ") + describe(player));
    it->second = player;
}

// An unchanged state emits nothing; every change rechecks joinable, which depends on the player
// state.
void GameModel::setPlayerState(player_state_t state)
{
    if (state == m_playerState)
        return;
    qCDebug(lcTable).noquote() << "changing player state on table" << m_tableId << "from"
                               << playerStateName(m_playerState) << "to" << playerStateName(state);
    m_playerState = state;
    emit playerStateChanged(state);
    updateJoinable();
}

// Emits even when the value is unchanged. Any state other than HandInPlay first removes the
// players who left during the hand, so listeners see the new state with them already gone.
void GameModel::setGameState(int value)
{
    m_gameState = value;
    if (value != HandInPlay)
        flushDelayedRemovals();
    emit gameStateChanged();
    updateJoinable();
}

void GameModel::flushDelayedRemovals()
{
    if (m_delayedRemovals.empty())
        return;
    // Taken first: a listener may look at the set while the players go.
    const std::set<qint32> leaving = std::move(m_delayedRemovals);
    // A moved-from set is valid but unspecified, so it is cleared explicitly before any handler
    // runs.
    m_delayedRemovals.clear();
    for (qint32 id : leaving) {
        const auto it = m_players.find(id);
        if (it == m_players.end())
            continue;
        // Announced like an immediate removal, so that no panel outlives its player.
        if (it->second.isSeated())
            emit playerUnseated(id, m_tableId);
        m_players.erase(id);
        if (m_lastDiscarderId == id)
            m_lastDiscarderId = -1;
        // A kicked player keeps his state; anyone else who left is at no table now.
        if (id == m_ownPlayerId && m_playerState != KICKED)
            setPlayerState(NO_PLAYER_STATE);
        emit playerLeft(id);
    }
    // Emitted once, after all the removals, rather than once for each player.
    emit seatsRemainingChanged(seatsRemaining());
}

void GameModel::setWallState(int live, int dead, int position, int dealt, const tile_vector& dora)
{
    qCDebug(lcTable).noquote() << "dora: set dora tiles -" << describe(dora);
    m_liveTiles = live;
    m_deadWallTiles = dead;
    m_deadWallPosition = position;
    m_deadWallTilesDealt = dealt;
    m_doraTiles = dora;
    emit wallStateChanged();
}

// Joinable needs the own player to be free of the table (no state, watching or kicked), no hand in
// play, a player count different from the seat count, and a game type other than 1.
void GameModel::updateJoinable()
{
    const bool free = m_playerState == NO_PLAYER_STATE || m_playerState == WATCHING || m_playerState == KICKED;
    const bool result = free && m_gameState != HandInPlay && int(m_players.size()) != m_tableInfo.capacity.seats
        && m_tableInfo.gameType != 1;
    if (result == m_joinable)
        return;
    m_joinable = result;
    emit joinableChanged(result);
}

// In a snapshot a meld's claimSlot may hold the giver's player id instead of a slot. A value
// outside -1 to 2 is treated as an id and turned into a relative slot from the winds of the listed
// players, and an id that names the owner or nobody gives -1 with a warning.
meld_tuple_vector GameModel::snapshotMelds(const PlayerData& owner, const std::vector<PlayerData>& listed)
{
    meld_tuple_vector melds = owner.melds();
    for (meld_tuple& m : melds) {
        if (m.claimSlot < -1 || m.claimSlot > 2) {
            const qint32 giverId = m.claimSlot;
            const auto giver = std::find_if(listed.begin(), listed.end(),
                [&](const PlayerData& p) { return p.id() == giverId && p.id() != owner.id(); });
            m.claimSlot = giver == listed.end() ? -1 : claimSlotOf(owner.wind(), giver->wind());
            if (m.claimSlot == -1) {
                warn(QStringLiteral("snapshot: meld of player %1 claims from %2, which is no seat at table %3")
                         .arg(owner.id())
                         .arg(giverId)
                         .arg(m_tableId));
            }
        }
        // A chow offset outside 0 to 2 is reset to -1, but only when the chow has a giver.
        if (m.type == CHOW && m.claimSlot != -1 && (m.claimedOffset < 0 || m.claimedOffset > 2)) {
            warn(QStringLiteral("snapshot: chow of player %1 claims offset %2 at table %3")
                     .arg(owner.id())
                     .arg(int(m.claimedOffset))
                     .arg(m_tableId));
            m.claimedOffset = -1;
        }
    }
    return melds;
}

// --- the connection's events ---

void GameModel::apply(const TableEvent& event)
{
    // std::visit picks the applyEvent overload from the variant's active type, so every
    // alternative needs an overload or the call does not compile.
    std::visit([this](const auto& e) { applyEvent(e); }, event);
}

void GameModel::applyEvent(const table_event::StartHand& e)
{
    onStartHand(e.handId, e.seating, e.roundScores, e.newRound, e.tableState, e.wallState);
}

void GameModel::applyEvent(const table_event::GameData& e)
{
    onGameData(e.handId, e.gameState, e.players, e.tableState, e.wallState);
}

void GameModel::applyEvent(const table_event::PrivateData& e)
{
    onPrivatePlayerData(e.data);
}

void GameModel::applyEvent(const table_event::TileDiscarded& e)
{
    onTileDiscarded(e.playerId, e.t, false);
}

void GameModel::applyEvent(const table_event::RiichiDeclared& e)
{
    // The score is updated without a signal before the discard, so listeners of tileDiscarded
    // already see the new score.
    onScoreUpdate(e.playerId, e.scoreInRound);
    onTileDiscarded(e.playerId, e.t, true);
}

void GameModel::applyEvent(const table_event::TileClaimed& e)
{
    onTileClaimed(e.claimingPlayer);
}

void GameModel::applyEvent(const table_event::HiddenTilesFromWall& e)
{
    onHiddenTilesFromWall(e.playerId, e.count, e.fromDeadWall);
}

void GameModel::applyEvent(const table_event::MeldDeclared& e)
{
    onMeldDeclared(e.playerId, e.m);
}

void GameModel::applyEvent(const table_event::TilesFromWall& e)
{
    onTilesFromWall(e.tiles, e.fromDeadWall);
}

void GameModel::applyEvent(const table_event::MeldSuggestion& e)
{
    // Carries the last discard recorded by onTileDiscarded; after the discard is taken into a
    // meld, or at the start of a hand, the discarder is -1.
    emit meldSuggestion(e.offers, m_lastDiscarderId, m_lastDiscardedTile, e.timeout);
}

void GameModel::applyEvent(const table_event::ConcealedMeldSuggestion& e)
{
    emit concealedMeldSuggestion(e.offers, e.timeout);
}

void GameModel::applyEvent(const table_event::RobTheKongSuggestion& e)
{
    emit robTheKongSuggestion(e.offers, e.timeout);
}

void GameModel::applyEvent(const table_event::ReplacementMeldSuggestion& e)
{
    emit replacementMeldSuggestion(e.offers, e.timeout);
}

void GameModel::applyEvent(const table_event::PlayerShouldAct& e)
{
    onPlayerShouldAct(e.playerId, e.timeout);
}

void GameModel::applyEvent(const table_event::WaitingFor& e)
{
    onWaitingFor(e.condition, e.timeout, e.players);
}

void GameModel::applyEvent(const table_event::WaitingOver&)
{
    onWaitingOver();
}

void GameModel::applyEvent(const table_event::DeclareBonus& e)
{
    onDeclareBonus(e.playerId, e.tiles);
}

void GameModel::applyEvent(const table_event::HandEnd& e)
{
    onHandEnd(e.endHand);
}

void GameModel::applyEvent(const table_event::AreYouReady& e)
{
    onAreYouReady(e.timeout);
}

void GameModel::applyEvent(const table_event::EndOfRound& e)
{
    emit roundEnded(e.scores);
}

void GameModel::applyEvent(const table_event::TimeoutOccurred&)
{
    emit timeoutOccurred();
}

void GameModel::applyEvent(const table_event::MahjongDeclared& e)
{
    // The owner of the table refuses a ruleset the client cannot play; this keeps the claim
    // from showing a picture of none.
    const std::optional<Ruleset> ruleset = rulesetFromInt(m_tableInfo.ruleset);
    if (!ruleset) {
        warn(QStringLiteral("mahjong: ruleset %1 of table %2 is unknown, dropped")
                 .arg(m_tableInfo.ruleset)
                 .arg(m_tableId));
        return;
    }
    emit mahjongClaimed(e.playerId, rulesetInfo(*ruleset).isRiichi() ? 2 : 1);
}

void GameModel::applyEvent(const table_event::PlayerIsReady& e)
{
    onPlayerIsReady(e.playerId);
}

void GameModel::applyEvent(const table_event::MeldClaimed& e)
{
    emit meldClaimed(e.playerId, int(e.m));
}

void GameModel::applyEvent(const table_event::KanDora& e)
{
    onKanDora(e.t);
}

void GameModel::applyEvent(const table_event::Furiten& e)
{
    onFuritenChanged(e.furiten);
}

void GameModel::applyEvent(const table_event::Active& e)
{
    onActiveChanged(e.active);
}

// --- slots ---

void GameModel::onPlayerJoined(PlayerData player)
{
    // A join during a hand is dropped without being queued and without a signal.
    if (m_gameState == HandInPlay) {
        qCDebug(lcTable) << "won't handle player join when in play";
        return;
    }
    addPlayer(player);
    emit playerJoined(player);
}

void GameModel::onPlayerLeft(qint32 playerId)
{
    const auto it = m_players.find(playerId);
    // A player already waiting for removal counts as gone, so a second leave is warned about
    // instead of being queued twice.
    if (it == m_players.end() || m_delayedRemovals.count(playerId) != 0) {
        warn(QStringLiteral("onPlayerLeft() called for non-existing player: %1").arg(playerId));
        return;
    }
    // During a hand the player stays with his seat, melds and data until setGameState leaves
    // HandInPlay and flushDelayedRemovals removes him.
    if (m_gameState == HandInPlay) {
        qCDebug(lcTable) << "player" << playerId << "moved to delayed remove";
        m_delayedRemovals.insert(playerId);
        return;
    }
    const bool seated = it->second.isSeated();
    // Announced before the erase, so listeners can still look the player up.
    if (seated)
        emit playerUnseated(playerId, m_tableId);
    m_players.erase(playerId);
    if (m_lastDiscarderId == playerId)
        m_lastDiscarderId = -1;
    // Unlike the delayed path, this also resets a kicked own player; onPlayerKicked sets KICKED
    // again right after its call.
    if (playerId == m_ownPlayerId)
        setPlayerState(NO_PLAYER_STATE);
    emit playerLeft(playerId);
    emit seatsRemainingChanged(seatsRemaining());
}

void GameModel::onStartHand(qint64 handId, Seating seating, round_score_vector roundScores, bool newRound,
    TableState tableState, WallState wallState)
{
    m_handId = handId;
    m_headPlayerId = tableState.headPlayerId;
    m_prevalentWind = tableState.prevalentWind;
    m_tableRiichiSticks = tableState.riichiSticks;
    m_counterSticks = tableState.repeatCounter;
    m_gameInProgress = true;
    // Nothing of the last hand can be claimed in this one.
    m_lastDiscarderId = -1;
    m_lastDiscardState = Discarded;

    // Every player's data for the hand is cleared before the new seating assigns the winds.
    for (auto& [id, p] : m_players)
        p.resetForHand();
    // A three-seat table leaves one seat without a player.
    for (int w = 0; w < 4; ++w) {
        // seating maps winds 0 to 3 to player ids; an id that is not at the table, as for the
        // empty seat of a three-seat table, is skipped.
        const auto it = m_players.find(seating[w]);
        if (it != m_players.end())
            it->second.setWind(w);
    }
    for (const round_score& s : roundScores) {
        PlayerData* p = knownPlayer(s.playerId, "startHand: round score");
        if (!p)
            continue;
        p->setScore(s.score);
        p->setRoundScore(s.roundScore);
    }

    int live = 0;
    int dead = 0;
    if (const std::optional<Ruleset> ruleset = rulesetFromInt(m_tableInfo.ruleset)) {
        live = rulesetInfo(*ruleset).liveWallSize();
        dead = rulesetInfo(*ruleset).deadWallSize();
    } else {
        warn(QStringLiteral("startHand: ruleset %1 of table %2 has no wall").arg(m_tableInfo.ruleset).arg(m_tableId));
    }
    qCDebug(lcTable).noquote() << "startHand: doras pre setWallState -" << describe(wallState.doraTiles);
    // The wall sizes come from the ruleset and the dealt count restarts at 0; only the dead-wall
    // position and the dora come from the event.
    setWallState(live, dead, wallState.deadWallPosition, 0, wallState.doraTiles);
    qCDebug(lcTable).noquote() << "startHand: doras post setWallState -" << describe(m_doraTiles);

    setGameState(HandInPlay);

    const auto own = m_players.find(m_ownPlayerId);
    // Only a seated own player becomes PLAYING; a watcher keeps his state.
    if (own != m_players.end() && own->second.isSeated()) {
        own->second.setFuriten(false);
        setPlayerState(PLAYING);
    }
    emit startHand(newRound);
}

void GameModel::onScoreUpdate(qint32 playerId, qint32 score_in_round)
{
    if (PlayerData* p = knownPlayer(playerId, "score update"))
        p->setScore(score_in_round);
}

void GameModel::onTileClaimed(qint32 claimedBy)
{
    // With no claimable discard (none yet in this hand, or one already taken into a meld) the
    // claim is ignored without a warning.
    if (m_lastDiscarderId == -1)
        return;
    if (m_lastDiscardState != Discarded) {
        warn(QStringLiteral("claim: the last discard of table %1 was claimed already, dropped").arg(m_tableId));
        return;
    }
    PlayerData* discarder = knownPlayer(m_lastDiscarderId, "claim: discarder");
    if (!discarder)
        return;
    PlayerData* claimer = knownPlayer(claimedBy, "claim: claimer");
    if (!claimer)
        return;
    if (discarder->discards().empty() || discarder->discards().back() != m_lastDiscardedTile) {
        // The pond no longer ends with the discard: leave the pond, the claim still happened.
        warn(QStringLiteral("claim: pond of player %1 does not end with %2 at table %3")
                 .arg(discarder->id())
                 .arg(QString::fromStdString(m_lastDiscardedTile.toString()))
                 .arg(m_tableId));
    } else {
        // Moves the tile out of the discarder's pond; the claimer receives it below.
        discarder->takeLastDiscard();
    }
    // Claimed blocks a second claim of the same tile and makes the next open meld take its giver
    // and claimed tile from this discard.
    m_lastDiscardState = Claimed;
    // The own hand receives the actual tile, while another claimer only gains one in his count.
    if (claimedBy == m_ownPlayerId) {
        tile_vector hand = claimer->tiles();
        hand.push_back(m_lastDiscardedTile);
        claimer->setTiles(hand);
        syncOwnCount(*claimer);
    } else {
        claimer->setTileCount(claimer->tileCount() + 1);
    }
    emit tileClaimed(m_lastDiscarderId, claimedBy);
}

// A riichi discard arrives here after its score update; either kind becomes the new claimable
// discard.
void GameModel::onTileDiscarded(qint32 playerId, tile t, bool riichiDiscard)
{
    PlayerData* p = knownPlayer(playerId, "discard");
    if (!p)
        return;
    m_lastDiscarderId = playerId;
    m_lastDiscardedTile = t;
    m_lastDiscardState = Discarded;
    p->addDiscard(t, riichiDiscard);
    if (playerId == m_ownPlayerId)
        removeOwnTiles(*p, { t }, "discard");
    else
        lowerCount(*p, 1, "discard");
    emit tileDiscarded(playerId, t, riichiDiscard);
}

void GameModel::onHiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall)
{
    // The own player's draws are counted by onTilesFromWall, which knows the tiles, so this path
    // serves only other players and the wall is not reduced twice.
    if (playerId == m_ownPlayerId)
        return;
    // No wall holds more than 144 tiles; a larger count would only overflow the counters.
    if (count < 0 || count > 144) {
        warn(QStringLiteral("draw: player %1 draws %2 tiles at table %3, dropped")
                 .arg(playerId)
                 .arg(count)
                 .arg(m_tableId));
        return;
    }
    PlayerData* p = knownPlayer(playerId, "draw");
    if (!p)
        return;
    // The count was checked above, so the tile count and the wall change by the same number.
    p->setTileCount(p->tileCount() + count);
    takeFromWall(count, fromDeadWall);
    emit hiddenTilesFromWall(playerId, count, fromDeadWall);
}

void GameModel::onMeldDeclared(qint32 playerId, meld_tuple m)
{
    PlayerData* p = knownPlayer(playerId, "meld");
    if (!p)
        return;
    // An open meld declared after a claim is the claimed meld; a concealed meld, or one made with
    // no claim pending, records no giver and no claimed tile.
    const bool fromDiscard = m_lastDiscardState == Claimed && m_lastDiscarderId != -1
        && m.visibility != game_protocol::meld_visibility::CONCEALED;
    if (fromDiscard) {
        const PlayerData* giver = findPlayer(m_lastDiscarderId);
        m.claimSlot = giver ? claimSlotOf(p->wind(), giver->wind()) : -1;
        if (m.claimSlot == -1) {
            warn(QStringLiteral("meld: player %1 claims from player %2, no other seat, at table %3")
                     .arg(playerId)
                     .arg(m_lastDiscarderId)
                     .arg(m_tableId));
        }
        // Claiming a tile and then declaring a pong of that tile gives 0; a chow whose meld tile
        // lies two below the claimed tile gives 2.
        m.claimedOffset = std::int8_t(claimedOffsetOf(m.type, m_lastDiscardedTile, m.t));
        if (m.claimedOffset == -1) {
            warn(QStringLiteral("meld: claimed %1 is not in the meld %2 of player %3 at table %4")
                     .arg(QString::fromStdString(m_lastDiscardedTile.toString()),
                         QString::fromStdString(meldToString(m)))
                     .arg(playerId)
                     .arg(m_tableId));
        }
        // Once taken into a meld, the discard can no longer be claimed and no longer names a giver
        // for a later meld.
        m_lastDiscarderId = -1;
        m_lastDiscardState = TakenIntoMeld;
    } else {
        m.claimSlot = -1;
        m.claimedOffset = -1;
    }

    // An added kong turns the existing pong into a kong instead of adding another meld; a missing
    // pong only warns, and the melds are written back in either case.
    if (m.type == PONG_TO_KONG) {
        meld_tuple_vector melds = p->melds();
        const auto pong = std::find_if(
            melds.begin(), melds.end(), [&](const meld_tuple& e) { return e.type == PONG && e.t == m.t; });
        if (pong == melds.end()) {
            warn(QStringLiteral("meld: player %1 has no pong of %2 to make a kong at table %3")
                     .arg(playerId)
                     .arg(QString::fromStdString(m.t.toString()))
                     .arg(m_tableId));
        } else {
            pong->type = KONG;
        }
        // Also clears the drawn tiles.
        p->setMelds(melds);
    } else {
        p->addMeld(m);
    }

    // The tiles the meld takes from the hand. onTileClaimed has already added a claimed tile to
    // the hand, or to the count, so a claimed pong still removes all three; a pong-to-kong removes
    // only the added tile, and any other meld type removes none.
    tile_vector used;
    int count = 0;
    switch (m.type) {
    case CHOW:
        used = chowTiles(m.t);
        count = 3;
        break;
    case PONG:
        used = pongTiles(m.t);
        count = 3;
        break;
    case PONG_TO_KONG:
        used = { m.t };
        count = 1;
        break;
    case KONG:
        used = kongTiles(m.t);
        count = 4;
        break;
    default:
        break;
    }
    if (playerId == m_ownPlayerId) {
        if (!used.empty())
            removeOwnTiles(*p, used, "meld");
    } else if (count > 0) {
        lowerCount(*p, count, "meld");
    }
    emit meldDeclared(playerId, m);
}

void GameModel::onTilesFromWall(tile_vector tiles, bool fromDeadWall)
{
    PlayerData* own = knownPlayer(m_ownPlayerId, "own draw");
    if (!own)
        return;
    // The drawn tiles join the own hand, the count is derived from the hand, and the wall loses
    // the same number of tiles.
    own->addTiles(tiles);
    syncOwnCount(*own);
    takeFromWall(int(tiles.size()), fromDeadWall);
    emit tilesFromWall(m_ownPlayerId, tiles, fromDeadWall);
}

void GameModel::onDeclareBonus(qint32 playerId, tile_vector tiles)
{
    PlayerData* p = knownPlayer(playerId, "bonus");
    if (!p)
        return;
    if (playerId == m_ownPlayerId)
        removeOwnTiles(*p, tiles, "bonus");
    else
        lowerCount(*p, int(tiles.size()), "bonus");
    // Each bonus tile becomes a BONUS meld of its own, with no giver and no claimed offset.
    for (tile t : tiles)
        p->addMeld(meld_tuple { BONUS, 0, t, -1, std::int8_t(-1) });
    emit bonusDeclared(playerId, tiles);
}

void GameModel::onPlayerShouldAct(qint32 playerId, TimeSpan ts)
{
    // Kept for currentActor(), which reports it only while a hand is in play.
    m_actingPlayer = playerId;
    m_actTimeSpan = ts;
    emit playerShouldAct(playerId, ts);
}

void GameModel::onWaitingFor(WaitCondition::enum_t condition, TimeSpan ts, std::vector<qint32> players)
{
    emit waitingFor(condition, ts, players);
}

void GameModel::onWaitingOver()
{
    emit waitingOver();
}

void GameModel::onPrivatePlayerData(PrivatePlayerData privateData)
{
    PlayerData* own = knownPlayer(m_ownPlayerId, "private data");
    if (!own)
        return;
    // Replaces the whole own hand, so the step-by-step changes made to it before are overwritten
    // by the server's view.
    own->setTiles(privateData.tiles);
    syncOwnCount(*own);
    own->setActive(privateData.active);
    own->setFuriten(privateData.furiten);
    emit privatePlayerData(privateData);
}

void GameModel::onKanDora(tile t)
{
    qCDebug(lcTable) << "dora: add kan dora -" << t;
    // Appended to the dora list of the current hand; reset() and setWallState replace the whole
    // list.
    m_doraTiles.push_back(t);
    emit kanDora(t);
}

void GameModel::onFuritenChanged(bool furiten)
{
    PlayerData* own = knownPlayer(m_ownPlayerId, "furiten");
    if (!own)
        return;
    own->setFuriten(furiten);
    emit furitenChanged(furiten);
}

void GameModel::onActiveChanged(bool active)
{
    PlayerData* own = knownPlayer(m_ownPlayerId, "active");
    if (!own)
        return;
    own->setActive(active);
    emit activeChanged(active);
}

void GameModel::onHandEnd(EndHand endHand)
{
    // A hand end that carries gameOver leaves no game in progress.
    m_gameInProgress = !endHand.gameOver;
    // Results first: a player who left during the hand is still there to take his.
    for (const auto& [id, result] : endHand.scores) {
        PlayerData* p = knownPlayer(id, "hand end: result");
        if (!p)
            continue;
        p->setScore(result.currentScore);
        if (result.scoreType == 2)
            p->setRoundScore(p->roundScore() + 1);
    }
    // A seated own player who left during this hand keeps his current state instead of SCORING;
    // setGameState below then removes him.
    if (isOwnPlayerSeated() && m_delayedRemovals.count(m_ownPlayerId) == 0)
        setPlayerState(SCORING);
    // Leaving HandInPlay here runs the delayed removals after the results above have been stored.
    setGameState(HandEnded);
    emit handEnd(endHand);
}

// setGameState(TournamentRoundEnded) also runs any delayed removals, after the own state has been
// set.
void GameModel::onEndOfTournamentRound(bool lastRound, TournamentRoundScores scores)
{
    if (isOwnPlayerSeated())
        setPlayerState(SCORING);
    setGameState(TournamentRoundEnded);
    emit endOfTournamentRound(lastRound, scores);
}

void GameModel::onTournamentRankings(TournamentRankings rankings)
{
    emit tournamentRankings(rankings);
}

// Replaces the whole table info; joinable depends on its seats and game type, so it is rechecked.
void GameModel::onTableInfo(TableInfo ti)
{
    m_tableInfo = ti;
    emit tableInfoChanged(m_tableInfo);
    updateJoinable();
}

void GameModel::onTableInfoUpdate(int seated, TableInfoUpdates updates)
{
    m_tableInfo.capacity.seated = seated;
    // applyUpdates may throw partway through; the updates before the failing one stay applied, and
    // the signal below still reports the result.
    try {
        m_tableInfo.applyUpdates(updates);
    } catch (const std::exception& e) {
        // The changes before the faulty one stay applied.
        warn(QStringLiteral("table info: update of table %1 stopped: %2")
                 .arg(m_tableId)
                 .arg(QString::fromUtf8(e.what())));
    }
    emit tableInfoChanged(m_tableInfo);
    updateJoinable();
}

void GameModel::onTournamentInfo(TournamentInfo ti)
{
    const int oldStatus = m_tournamentInfo.status;
    m_tournamentInfo = ti;
    emit tournamentInfoChanged(m_tournamentInfo);
    // A watcher sees the round end when the tournament goes from playing to paused or done.
    if (m_playerState == WATCHING && oldStatus == TournamentInfo::Playing
        && (ti.status == TournamentInfo::Paused || ti.status == TournamentInfo::Done)) {
        setGameState(TournamentRoundEnded);
        emit tournamentRoundEnded(m_tableId);
    }
}

void GameModel::onGameData(qint64 handId, server_game_state::enum_t gameState, std::vector<PlayerData> players,
    TableState tableState, WallState wallState)
{
    const int state = gameState;
    // The snapshot replaces everything: reset() clears the players, wall, discard and sticks and
    // emits modelReset, while the table info, tournament info, join flag and player state survive
    // it.
    reset();

    // After the own join the snapshot may not list the own player yet; he is added with only his
    // id and name so that his state can be set below.
    if (m_joined) {
        const bool listed
            = std::any_of(players.begin(), players.end(), [&](const PlayerData& p) { return p.id() == m_ownPlayerId; });
        if (!listed)
            players.emplace_back(m_ownPlayerId, m_ownName);
    }
    const auto isListed = [&](qint32 id) {
        return std::any_of(players.begin(), players.end(), [&](const PlayerData& p) { return p.id() == id; });
    };

    m_handId = handId;
    // An id nobody at the table carries means none.
    m_headPlayerId = isListed(tableState.headPlayerId) ? tableState.headPlayerId : -1;
    m_prevalentWind = tableState.prevalentWind;
    m_tableRiichiSticks = tableState.riichiSticks;
    m_counterSticks = tableState.repeatCounter;

    emit tableInfoChanged(m_tableInfo);
    emit tournamentInfoChanged(m_tournamentInfo);

    // The melds are converted against the full listed set, so a giver who comes later in the list
    // is still found.
    for (const PlayerData& listed : players) {
        PlayerData p = listed;
        p.setMelds(snapshotMelds(listed, players));
        addPlayer(p);
    }

    if (state == server_game_state::INITIAL_STATE) {
        m_gameInProgress = false;
    } else if (isHandState(state)) {
        m_gameInProgress = true;
        // The claimable discard is restored only if the named discarder is at the table with a
        // non-empty pond, and the last tile of that pond is taken as the discard.
        if (tableState.lastDiscarderId != -1) {
            const PlayerData* discarder = findPlayer(tableState.lastDiscarderId);
            if (!discarder) {
                qCDebug(lcTable) << "snapshot: last discarder" << tableState.lastDiscarderId << "is not at the table";
            } else if (discarder->discards().empty()) {
                warn(QStringLiteral("snapshot: last discarder %1 has no discards at table %2")
                         .arg(discarder->id())
                         .arg(m_tableId));
            } else {
                m_lastDiscarderId = discarder->id();
                m_lastDiscardedTile = discarder->discards().back();
                m_lastDiscardState = Discarded;
            }
        }
    } else if (isScoringState(state)) {
        m_gameInProgress = true;
    }

    // Game type 1 seats every player; types 0 and 2 seat ready players before the first hand and
    // every player in any known later state; any other type seats no one here.
    const int gameType = m_tableInfo.gameType;
    std::vector<qint32> toSeat;
    for (const auto& [id, p] : m_players) {
        bool seat = false;
        if (gameType == 1)
            seat = true;
        else if (gameType == 0 || gameType == 2)
            seat = state == server_game_state::INITIAL_STATE ? p.isReady() : isSnapshotStateKnown(state);
        if (seat && !p.isSeated())
            toSeat.push_back(id);
    }
    // Looked up again for each: a listener may change the table while we announce.
    for (qint32 id : toSeat) {
        const auto it = m_players.find(id);
        if (it == m_players.end() || it->second.isSeated())
            continue;
        it->second.setSeated(true);
        emit playerSeated(id, m_tableId, true);
    }

    // A state outside the known ranges leaves NothingKnown, the value set by reset().
    if (state == server_game_state::INITIAL_STATE)
        setGameState(WaitingForFirstHand);
    else if (isHandState(state))
        setGameState(HandInPlay);
    else if (isScoringState(state))
        setGameState(HandEnded);

    // The join flag is used up by the first snapshot; without the flag the own player state stays
    // as it was.
    if (m_joined) {
        m_joined = false;
        if (state == server_game_state::INITIAL_STATE)
            setPlayerState(isOwnPlayerSeated() ? WAITING : SEAT_OFFERED);
        else if (isHandState(state))
            setPlayerState(PLAYING);
        else if (isScoringState(state))
            setPlayerState(SCORING);
    }

    // The snapshot's wall counts and dora replace the ruleset sizes that reset() set.
    setWallState(wallState.liveTiles, wallState.deadWallTiles, wallState.deadWallPosition, wallState.deadWallTilesDealt,
        wallState.doraTiles);
}

void GameModel::onAreYouReady(TimeSpan ts)
{
    // Only a player who was offered a seat or is scoring can be asked; the second argument tells
    // the views whether the state is SEAT_OFFERED.
    if (m_playerState != SEAT_OFFERED && m_playerState != SCORING) {
        warn(QStringLiteral("Got 'are you ready' in state: ") + playerStateName(m_playerState));
        return;
    }
    emit areYouReady(ts, m_playerState == SEAT_OFFERED);
}

void GameModel::onWatching(bool fromLobby)
{
    m_watchingFromLobby = fromLobby;
    setPlayerState(WATCHING);
}

void GameModel::onWatchingFromLobby()
{
    onWatching(true);
}

void GameModel::onPlayerIsReady(qint32 playerId)
{
    PlayerData* p = knownPlayer(playerId, "player is ready");
    if (!p)
        return;
    // Another player's readiness is accepted in any state, but the own player's only in the states
    // where he can be asked.
    if (playerId == m_ownPlayerId && m_playerState != SEAT_OFFERED && m_playerState != SCORING) {
        warn(QStringLiteral("Got 'player is ready' in state: ") + playerStateName(m_playerState));
        return;
    }
    p->setReady(true);
    // Readiness seats a player who is not seated yet; false marks a seating that comes from
    // readiness, while onGameData passes true.
    if (!p->isSeated()) {
        p->setSeated(true);
        emit playerSeated(playerId, m_tableId, false);
    }
    if (playerId == m_ownPlayerId)
        setPlayerState(WAITING);
    emit playerIsReady(playerId);
    emit seatsRemainingChanged(seatsRemaining());
}

void GameModel::onPlayerKicked(kick_reason::enum_t reason)
{
    // The removal, or its deferral during a hand, comes first and KICKED after it, so the state
    // ends as KICKED either way and flushDelayedRemovals keeps it.
    onPlayerLeft(m_ownPlayerId);
    m_kickReason = reason;
    setPlayerState(KICKED);
}

void GameModel::onTableRemoved()
{
    // Leaving HandInPlay here also removes the players still waiting for a delayed removal.
    setGameState(TableRemoved);
}
