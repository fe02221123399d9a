#include "lobby/LobbyModel.h"

#include "lobby/LobbyCells.h"
#include "lobby/LobbyFilter.h"
#include "lobby/TableModel.h"

#include <stdexcept>

LobbyModel::LobbyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    setSortLocaleAware(true);
}

LobbyModel::~LobbyModel()
{
    unsubscribeAll(m_filter, m_tableModel);
}

void LobbyModel::subscribeAll(const LobbyFilter* filter, TableModel* model)
{
    if (!filter || !model)
        return;
    for (int i = 0; i < filter->pathCount(); ++i) {
        const QString path = filter->path(i);
        if (!path.isEmpty())
            model->subscribe(path);
    }
}

void LobbyModel::unsubscribeAll(const LobbyFilter* filter, TableModel* model)
{
    if (!filter || !model)
        return;
    for (int i = 0; i < filter->pathCount(); ++i) {
        const QString path = filter->path(i);
        if (!path.isEmpty())
            model->unsubscribe(path);
    }
}

void LobbyModel::setFilter(LobbyFilter* filter)
{
    if (filter == m_filter)
        return;
    // New paths first: a path both filters hold never drops to 0, so the server keeps
    // sending its tables and the rows stay.
    subscribeAll(filter, m_tableModel);
    LobbyFilter* old = m_filter;
    m_filter = filter;
    unsubscribeAll(old, m_tableModel);
    invalidateFilter();
}

Qt::ItemFlags LobbyModel::flags(const QModelIndex& index) const
{
    // A tree view asks every row for its flags at each layout, which a row coming or going
    // causes; through two proxies that cost more than the rest of the layout.
    if (m_tableModel && index.isValid() && index.model() == this)
        return TableModel::cellFlags;
    return QSortFilterProxyModel::flags(index);
}

void LobbyModel::setSourceModel(QAbstractItemModel* model)
{
    if (model == sourceModel())
        return;
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, &QObject::destroyed, this, &LobbyModel::tableModelDestroyed);
    auto* tables = qobject_cast<TableModel*>(model);
    subscribeAll(m_filter, tables);
    unsubscribeAll(m_filter, m_tableModel);
    m_tableModel = tables;
    QSortFilterProxyModel::setSourceModel(model);
    if (model)
        connect(model, &QObject::destroyed, this, &LobbyModel::tableModelDestroyed);
}

void LobbyModel::refilter()
{
    invalidateFilter();
}

const TableInfo& LobbyModel::tableInfo(qint32 tableId) const
{
    if (!m_tableModel)
        throw std::runtime_error("Source model not set to table model");
    return m_tableModel->tableInfo(tableId);
}

TableModel* LobbyModel::tableModel() const
{
    return m_tableModel;
}

void LobbyModel::tableModelDestroyed(QObject* obj)
{
    // The base class has already let go of the dying model; the guarded pointer is null,
    // so nothing is sent for it.
    if (obj == sourceModel() || !m_tableModel)
        setSourceModel(nullptr);
}

bool LobbyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!m_filter)
        return false;
    const QAbstractItemModel* source = sourceModel();
    return m_filter->acceptsRow(source, source->index(sourceRow, 0, sourceParent));
}

bool LobbyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(LobbyRoles::Value);
    const QVariant b = right.data(LobbyRoles::Value);
    if (a.isValid() && b.isValid())
        return lessThanColumnValue(a, b);
    return QSortFilterProxyModel::lessThan(left, right);
}
