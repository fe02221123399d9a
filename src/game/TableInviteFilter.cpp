/*
 * Filters the invite candidates by player id: exclude, include and clearExcluded edit a set of ids
 * and run the filter again, and filterAcceptsRow hides any row whose item carries an excluded id
 * under Qt::UserRole.
 */
#include "game/TableInviteFilter.h"

#include "game/GameLog.h"
#include "game/TableInviteModel.h"

#include <QStandardItem>

TableInviteFilter::TableInviteFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

TableInviteFilter::~TableInviteFilter() = default;

void TableInviteFilter::exclude(qint32 playerId)
{
    m_excluded.insert(playerId);
    // invalidateFilter makes the proxy ask filterAcceptsRow again for every row, so the view drops
    // or restores the row at once.
    invalidateFilter();
}

void TableInviteFilter::include(qint32 playerId)
{
    // Including an id that was never excluded leaves the set unchanged.
    m_excluded.remove(playerId);
    invalidateFilter();
}

void TableInviteFilter::clearExcluded()
{
    m_excluded.clear();
    invalidateFilter();
}

bool TableInviteFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* model = qobject_cast<const TableInviteModel*>(sourceModel());
    if (!model) {
        qCWarning(lcGame) << "not a TableInviteModel";
        // Any other source model is shown unfiltered.
        return true;
    }
    // itemFromIndex would make an item for an empty cell; child() only reads.
    const QStandardItem* parent
        = sourceParent.isValid() ? model->itemFromIndex(sourceParent) : model->invisibleRootItem();
    const QStandardItem* item = parent ? parent->child(sourceRow, 0) : nullptr;
    if (!item) {
        qCWarning(lcGame) << "no item at index " << model->index(sourceRow, 0, sourceParent);
        // A row without an item is hidden.
        return false;
    }
    return !m_excluded.contains(item->data(Qt::UserRole).toInt());
}
