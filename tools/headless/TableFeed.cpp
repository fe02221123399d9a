#include "headless/TableFeed.h"

#include "game/GameLog.h"
#include "server/ConnectionManager.h"

namespace headless {

TableFeed::TableFeed(
    ConnectionManager& connection, qint32 tableId, const TableInfo& info, const QString& ownName, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_tableId(tableId)
    , m_info(info)
    , m_ownName(ownName)
{
    resetModel();
    connectAll();
}

TableFeed::~TableFeed() = default;

void TableFeed::resetModel()
{
    m_model = std::make_unique<GameModel>(m_tableId, m_info, m_connection.ownPlayerId(), m_ownName);
}

bool TableFeed::mine(qint32 tableId, const char* what)
{
    if (tableId == m_tableId) {
        ++m_routed;
        return true;
    }
    // A discard in flight after a leave must not end anything: the controller drops it too.
    ++m_foreignEvents;
    qCWarning(lcGame) << "Dropped" << what << "for table" << tableId << "which is not open";
    return false;
}

void TableFeed::connectAll()
{
    ConnectionManager* cm = &m_connection;
    connect(cm, &ConnectionManager::watchSuccessful, this, [this](qint32 t) {
        if (mine(t, "watch answer"))
            m_model->onWatching(m_model->playerState() == GameModel::NO_PLAYER_STATE);
    });
    connect(cm, &ConnectionManager::joinSuccessful, this, [this](qint32 t) {
        if (mine(t, "join answer"))
            m_model->setJoined();
    });
    connect(cm, &ConnectionManager::gameData, this,
        [this](qint32 t, qint64 handId, server_game_state::enum_t state, const std::vector<PlayerData>& players,
            const TableState& table, const WallState& wall) {
            if (mine(t, "game data"))
                m_model->onGameData(handId, state, players, table, wall);
        });
    connect(cm, &ConnectionManager::privatePlayerData, this, [this](qint32 t, const PrivatePlayerData& data) {
        if (mine(t, "private data"))
            m_model->onPrivatePlayerData(data);
    });
    connect(cm, &ConnectionManager::playerJoined, this, [this](qint32 t, const PlayerData& player) {
        if (mine(t, "player joined"))
            m_model->onPlayerJoined(player);
    });
    connect(cm, &ConnectionManager::playerLeft, this, [this](qint32 t, qint32 pid) {
        if (mine(t, "player left"))
            m_model->onPlayerLeft(pid);
    });
    connect(cm, &ConnectionManager::startHand, this,
        [this](qint32 t, qint64 handId, const Seating& seating, const round_score_vector& scores, bool newRound,
            const TableState& table, const WallState& wall) {
            if (mine(t, "start of hand"))
                m_model->onStartHand(handId, seating, scores, newRound, table, wall);
        });
    connect(cm, &ConnectionManager::tileDiscarded, this, [this](qint32 t, qint32 pid, tile x) {
        if (mine(t, "discard"))
            m_model->onTileDiscarded(pid, x, false);
    });
    connect(cm, &ConnectionManager::riichiDeclared, this, [this](qint32 t, qint32 pid, tile x, qint32 score) {
        if (!mine(t, "riichi"))
            return;
        m_model->onScoreUpdate(pid, score);
        m_model->onTileDiscarded(pid, x, true);
    });
    connect(cm, &ConnectionManager::tileClaimed, this, [this](qint32 t, qint32 pid) {
        if (mine(t, "claim"))
            m_model->onTileClaimed(pid);
    });
    connect(cm, &ConnectionManager::hiddenTilesFromWall, this, [this](qint32 t, qint32 pid, qint32 count, bool dead) {
        if (mine(t, "hidden draw"))
            m_model->onHiddenTilesFromWall(pid, count, dead);
    });
    connect(cm, &ConnectionManager::meldDeclared, this, [this](qint32 t, qint32 pid, const meld_tuple& m) {
        if (mine(t, "meld"))
            m_model->onMeldDeclared(pid, m);
    });
    connect(cm, &ConnectionManager::tilesFromWall, this, [this](qint32 t, const tile_vector& tiles, bool dead) {
        if (mine(t, "own draw"))
            m_model->onTilesFromWall(tiles, dead);
    });
    connect(cm, &ConnectionManager::kanDora, this, [this](qint32 t, tile x) {
        if (mine(t, "kan dora"))
            m_model->onKanDora(x);
    });
    connect(cm, &ConnectionManager::playerShouldAct, this, [this](qint32 t, const TimeSpan& ts, qint32 pid) {
        if (mine(t, "turn"))
            m_model->onPlayerShouldAct(pid, ts);
    });
    connect(cm, &ConnectionManager::waitingFor, this,
        [this](qint32 t, WaitCondition::enum_t condition, const TimeSpan& ts, const std::vector<qint32>& players) {
            if (mine(t, "waiting"))
                m_model->onWaitingFor(condition, ts, players);
        });
    connect(cm, &ConnectionManager::waitingOver, this, [this](qint32 t) {
        if (mine(t, "waiting over"))
            m_model->onWaitingOver();
    });
    connect(cm, &ConnectionManager::declareBonus, this, [this](qint32 t, qint32 pid, const tile_vector& tiles) {
        if (mine(t, "bonus"))
            m_model->onDeclareBonus(pid, tiles);
    });
    connect(cm, &ConnectionManager::handEnd, this, [this](qint32 t, const EndHand& end) {
        if (mine(t, "hand end"))
            m_model->onHandEnd(end);
    });
    connect(cm, &ConnectionManager::areYouReady, this, [this](qint32 t, const TimeSpan& ts) {
        if (mine(t, "ready question"))
            m_model->onAreYouReady(ts);
    });
    connect(cm, &ConnectionManager::playerIsReady, this, [this](qint32 t, qint32 pid) {
        if (mine(t, "ready"))
            m_model->onPlayerIsReady(pid);
    });
    connect(cm, &ConnectionManager::furitenChanged, this, [this](qint32 t, bool furiten) {
        if (mine(t, "furiten"))
            m_model->onFuritenChanged(furiten);
    });
    connect(cm, &ConnectionManager::activeChanged, this, [this](qint32 t, bool active) {
        if (mine(t, "active flag"))
            m_model->onActiveChanged(active);
    });
    connect(cm, &ConnectionManager::kickPlayer, this, [this](qint32 t, kick_reason::enum_t reason) {
        if (mine(t, "kick"))
            m_model->onPlayerKicked(reason);
    });
    connect(cm, qOverload<qint32, int, const TableInfoUpdates&>(&ConnectionManager::tableInfoUpdate), this,
        [this](qint32 t, int seated, const TableInfoUpdates& updates) {
            // Lobby records of other tables are normal traffic, not game events.
            if (t == m_tableId)
                m_model->onTableInfo(seated, updates);
        });
    connect(cm, qOverload<const TableInfo&>(&ConnectionManager::tableInfoUpdate), this, [this](const TableInfo& ti) {
        if (ti.id == m_tableId)
            m_model->onTableInfo(ti);
    });
}

}
