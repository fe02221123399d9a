#pragma once

// The owner of the table lobby's data side: the one TableModel, fed from the connection.

#include <QObject>

class ConnectionManager;
class LobbyWindow;
class TableModel;

class LobbyController : public QObject {
    Q_OBJECT

public:
    LobbyController(ConnectionManager* connection, QObject* parent = nullptr);
    ~LobbyController() override;

    TableModel* tableModel() const { return m_tableModel; }
    // A new window without parent on the model; the caller owns it.
    LobbyWindow* createLobbyWindow();

private:
    ConnectionManager* m_connection = nullptr;
    TableModel* m_tableModel = nullptr;
};
