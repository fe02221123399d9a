/*
 * Creates the single TableModel as a child of this controller and routes the connection's table
 * traffic into it. Each window from createLobbyWindow shows that same model rather than a copy.
 */
#include "lobby/LobbyController.h"

#include "lobby/LobbyWindow.h"
#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"

LobbyController::LobbyController(ConnectionManager* connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_tableModel(new TableModel(connection, this))
{
    // With no connection the model still exists, but nothing ever feeds it.
    if (!connection)
        return;
    connect(connection, &ConnectionManager::tableInfoUpdate, m_tableModel, &TableModel::addOrUpdateTable);
    connect(&connection->lobby(), &LobbyService::tableUpdated, m_tableModel, &TableModel::updateTableInfo);
    connect(connection, &ConnectionManager::tableRemoved, m_tableModel, &TableModel::onTableRemoved);
    connect(&connection->lobby(), &LobbyService::lobbyStructure, m_tableModel, &TableModel::onLobbyStructure);
}

LobbyController::~LobbyController() = default;

LobbyWindow* LobbyController::createLobbyWindow()
{
    auto* window = new LobbyWindow;
    // Windows only receive the model, so the controller keeps owning it for every window.
    window->setTableModel(m_tableModel);
    return window;
}
