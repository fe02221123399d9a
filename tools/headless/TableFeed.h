#pragma once

// One table followed by one GameModel without windows: the connection's table events reach
// the model through the client's own table router, as they reach an open table of the game
// controller. The table is open from the start and stays open; a fresh model stands for
// leaving and coming back. Used by the headless bot, the model's property tests and the
// stream benchmarks.

#include "domain/TableInfo.h"
#include "table/GameModel.h"
#include "table/TableRouter.h"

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
    // Table events for another table (one no longer or never open): warned and dropped.
    qint64 foreignEvents() const { return m_router.eventsDropped(); }
    // Table events routed to the model so far.
    qint64 eventsRouted() const { return m_router.eventsRouted(); }

    // A fresh model for the same table, as after leaving and coming back.
    void resetModel();

private:
    ConnectionManager& m_connection;
    qint32 m_tableId;
    TableInfo m_info;
    QString m_ownName;
    std::unique_ptr<GameModel> m_model;
    TableRouter m_router;
};

}
