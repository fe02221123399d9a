#include "headless/TableFeed.h"

#include "server/ConnectionManager.h"

namespace headless {

TableFeed::TableFeed(
    ConnectionManager& connection, qint32 tableId, const TableInfo& info, const QString& ownName, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_tableId(tableId)
    , m_info(info)
    , m_ownName(ownName)
    , m_model(std::make_unique<GameModel>(tableId, info, connection.ownPlayerId(), ownName))
    , m_router(connection, [this](qint32 id) { return id == m_tableId ? m_model.get() : nullptr; })
{
    // What the controller does to the model of a table it opens or keeps open; the offers and
    // announcements are the model's signals for whoever plays.
    connect(&connection, &ConnectionManager::watchSuccessful, this, [this](qint32 id) {
        if (id == m_tableId)
            m_model->onWatching(m_model->playerState() == GameModel::NO_PLAYER_STATE);
    });
    connect(&connection, &ConnectionManager::joinSuccessful, this, [this](qint32 id) {
        if (id == m_tableId)
            m_model->setJoined();
    });
    connect(&connection, &ConnectionManager::kickPlayer, this, [this](qint32 id, kick_reason::enum_t reason) {
        if (id == m_tableId)
            m_model->onPlayerKicked(reason);
    });
}

TableFeed::~TableFeed() = default;

void TableFeed::resetModel()
{
    m_model = std::make_unique<GameModel>(m_tableId, m_info, m_connection.ownPlayerId(), m_ownName);
}

}
