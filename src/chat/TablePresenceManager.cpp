/*
 * Keeps the XMPP client's table presences in step with where the controller's own player sits.
 * Each game model the controller creates is first watched for the own player's seat. A seat adds
 * the table's path to the presence and switches the watch to the own leave. A leave removes the
 * path and switches back, so each model listens to only one of the two signals at a time. A model
 * about to be destroyed has its path removed whenever a client exists.
 */
#include "chat/TablePresenceManager.h"

#include "game/GameController.h"
#include "table/GameModel.h"
#include "xmpp/XMPPClient.h"

TablePresenceManager::TablePresenceManager(GameController* controller, XMPPClient* client)
    : m_controller(controller)
    , m_client(client)
{
    connect(controller, &GameController::gameModelCreated, this, &TablePresenceManager::onGameModelCreated);
    connect(controller, &GameController::gameModelAboutToBeDestroyed, this,
        &TablePresenceManager::onGameModelAboutToBeDestroyed);
}

QString TablePresenceManager::tablePath(const GameModel& model)
{
    // Example: a table at address A with id 7 gives "A/7", the same text for both the add and the
    // remove.
    return model.tableInfo().address + QStringLiteral("/%1").arg(model.tableInfo().id);
}

void TablePresenceManager::listenForSeat(GameModel* model)
{
    // Drops the leave watch before adding the seat watch; UniqueConnection keeps a repeated call
    // from connecting the slot twice.
    disconnect(model, &GameModel::playerUnseated, this, nullptr);
    connect(model, &GameModel::playerSeated, this, &TablePresenceManager::onPlayerSeated, Qt::UniqueConnection);
}

void TablePresenceManager::listenForLeave(GameModel* model)
{
    disconnect(model, &GameModel::playerSeated, this, nullptr);
    connect(model, &GameModel::playerUnseated, this, &TablePresenceManager::onPlayerUnseated, Qt::UniqueConnection);
}

void TablePresenceManager::onGameModelCreated(GameModel* model)
{
    if (model)
        listenForSeat(model);
}

void TablePresenceManager::onGameModelAboutToBeDestroyed(GameModel* model)
{
    // Sent whether or not the user sat there: a removal of an unknown path changes nothing.
    if (model && m_client)
        m_client->removeTablePresence(tablePath(*model));
}

void TablePresenceManager::onPlayerSeated(qint32 playerId)
{
    // sender() is the model whose signal arrived; reports for any other player are ignored.
    auto* model = qobject_cast<GameModel*>(sender());
    if (!model || !m_controller || playerId != m_controller->playerId())
        return;
    if (m_client)
        m_client->addTablePresence(tablePath(*model));
    listenForLeave(model);
}

void TablePresenceManager::onPlayerUnseated(qint32 playerId)
{
    auto* model = qobject_cast<GameModel*>(sender());
    if (!model || !m_controller || playerId != m_controller->playerId())
        return;
    if (m_client)
        m_client->removeTablePresence(tablePath(*model));
    listenForSeat(model);
}
