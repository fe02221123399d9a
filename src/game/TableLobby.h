#pragma once

#include "domain/TableInfo.h"

#include <QString>

// What the game controller needs of the lobby's table store: the lobby record of a table
// and the subscriptions that keep records of open tables (and of tournament tables the
// player is about to be seated at) arriving. The lobby's TableModel implements it.
class TableLobby {
public:
    virtual ~TableLobby() = default;

    virtual bool hasTable(qint32 tableId) const = 0;
    // Only for a table hasTable() knows.
    virtual const TableInfo& tableInfo(qint32 tableId) const = 0;
    // Counted per path: every subscribe is paired with one unsubscribe of the same path.
    virtual void subscribe(const QString& path) = 0;
    virtual void unsubscribe(const QString& path) = 0;
};
