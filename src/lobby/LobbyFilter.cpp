/*
 * Serves the filter's lobby paths by index for subscription. A row is accepted only when its id
 * role converts to an int found in the id set.
 */
#include "lobby/LobbyFilter.h"

#include "lobby/LobbyCells.h"

#include <QAbstractItemModel>

LobbyFilter::~LobbyFilter() = default;

int TableLobbyFilter::pathCount() const
{
    return int(paths.size());
}

QString TableLobbyFilter::path(int index) const
{
    // QList::value returns an empty string for an out-of-range index.
    return paths.value(index);
}

bool TableLobbyFilter::acceptsRow(const QAbstractItemModel* model, const QModelIndex& index) const
{
    // An empty id set hides every row.
    if (tableIds.isEmpty() || !model)
        return false;
    const QVariant id = model->data(index, LobbyRoles::Id);
    bool ok = false;
    const int tableId = id.toInt(&ok);
    return ok && tableIds.contains(tableId);
}
