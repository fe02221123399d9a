#include "lobby/LobbyController.h"

#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"

// The window comes with its own branch of work; until it is there, the controller is
// built without it and hands out no window.
#if __has_include("lobby/LobbyWindow.h")
#include "lobby/LobbyWindow.h"
#define MJ_HAVE_LOBBY_WINDOW 1
#endif

LobbyController::LobbyController(ConnectionManager* connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_tableModel(new TableModel(connection, this))
{
    if (!connection)
        return;
    connect(connection, qOverload<const TableInfo&>(&ConnectionManager::tableInfoUpdate), m_tableModel,
        &TableModel::addOrUpdateTable);
    connect(connection, qOverload<qint32, int, const TableInfoUpdates&>(&ConnectionManager::tableInfoUpdate),
        m_tableModel, &TableModel::updateTableInfo);
    connect(connection, &ConnectionManager::tableRemoved, m_tableModel, &TableModel::onTableRemoved);
    connect(connection, &ConnectionManager::lobbyStructure, m_tableModel, &TableModel::onLobbyStructure);
}

LobbyController::~LobbyController() = default;

LobbyWindow* LobbyController::createLobbyWindow()
{
#ifdef MJ_HAVE_LOBBY_WINDOW
    auto* window = new LobbyWindow;
    window->setTableModel(m_tableModel);
    return window;
#else
    return nullptr;
#endif
}
