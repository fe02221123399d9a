#pragma once

// One table followed by one GameModel: the connection's game signals for the table go to the
// model's slots, as the game controller routes them, without windows. Used by the headless bot,
// the model's property tests and the stream benchmark, which need a model fed from the real
// connection and nothing else.

#include "game/GameModel.h"
#include "server/TableInfo.h"

#include <QObject>

#include <memory>

class ConnectionManager;

namespace headless {

class TableFeed : public QObject {
    Q_OBJECT

public:
    // Follows `tableId`; the model is made at once with the table record `info`, for the
    // connection's logged-in player under `ownName`.
    TableFeed(ConnectionManager& connection, qint32 tableId, const TableInfo& info, const QString& ownName = {},
        QObject* parent = nullptr);
    ~TableFeed() override;

    GameModel& model() { return *m_model; }
    const GameModel& model() const { return *m_model; }
    qint32 tableId() const { return m_tableId; }
    // Game events for another table (one no longer or never open): warned and dropped.
    int foreignEvents() const { return m_foreignEvents; }
    // Game events routed to the model so far.
    qint64 eventsRouted() const { return m_routed; }

    // A fresh model for the same table, as after leaving and coming back.
    void resetModel();

private:
    void connectAll();
    // True for the followed table; else the event is counted, warned and dropped.
    bool mine(qint32 tableId, const char* what);

    ConnectionManager& m_connection;
    qint32 m_tableId;
    TableInfo m_info;
    QString m_ownName;
    std::unique_ptr<GameModel> m_model;
    int m_foreignEvents = 0;
    qint64 m_routed = 0;
};

}
