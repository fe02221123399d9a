#pragma once

// The table events of a server connection, each taken to the model of the open table it
// names: the connection's one stream of decoded game events, the players who come and go, and
// the lobby's records of the table. The model tells its window what changed; nothing goes
// around it. The game controller routes its tables through it; whatever follows a table
// without the controller (the headless bot, the model's tests) routes through it too, so that
// it follows the table as the client does. Opening and closing a table (the answers to watch,
// join and leave, kicks, removals) and the tournaments' news stay with the owner of the tables.

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "domain/Tile.h"
#include "server/ConnectionServices.h"
#include "server/TableEvent.h"
#include "table/WarningLimiter.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class ConnectionManager;
class GameModel;

class TableRouter : public QObject, private TableEventSink {
    Q_OBJECT

public:
    // The model of a table, asked anew for every event; null: the table is not open.
    using Lookup = std::function<GameModel*(qint32 tableId)>;

    // Connects to the connection's table events at once: whoever connects to the same signals
    // later sees the model already changed.
    TableRouter(ConnectionManager& connection, Lookup tables, QObject* parent = nullptr);
    ~TableRouter() override;

    // An event for a table that is not open: logged (held back when they come in floods, as
    // they do after a leave), counted and dropped.
    void dropped(qint32 tableId, const char* event);
    // A ruleset outside those the client knows cannot be shown: the last-resort report, which
    // ends the program. False then.
    bool checkRuleset(const TableInfo& info, qint32 tableId);

    // Events that reached an open table, and those dropped for a table that was not.
    qint64 eventsRouted() const { return m_routed; }
    qint64 eventsDropped() const { return m_dropped; }

signals:
    // The own player's active flag at a table as the router last saw it.
    void tableActiveChanged(qint32 tableId, bool active);
    // A snapshot has reached the table's model.
    void gameDataRouted(qint32 tableId);
    // The end of a hand has reached the table's model.
    void handEndRouted(qint32 tableId);

private:
    // The model of an open table, else null; find() drops silently, open() as dropped().
    GameModel* find(qint32 tableId);
    GameModel* open(qint32 tableId, const char* event);
    void emitActiveFromModel(qint32 tableId, const GameModel& model);

    // The game service calls it for every event, once per frame.
    void takeTableEvent(qint32 tableId, const TableEvent& event) override;
    void onPlayerJoined(qint32 tableId, const PlayerData& player);
    void onPlayerLeft(qint32 tableId, qint32 playerId);
    void onTableInfo(const TableInfo& info);
    void onTableInfoUpdate(qint32 tableId, int seated, const TableInfoUpdates& updates);

    ConnectionManager& m_connection;
    // Gone with the connection, which may go first.
    QPointer<GameService> m_game;
    Lookup m_tables;
    WarningLimiter m_closedTableWarnings;
    qint64 m_routed = 0;
    qint64 m_dropped = 0;
};
