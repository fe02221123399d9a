#include "game/TableInviteModel.h"

#include "game/GameLog.h"
#include "game/PlayerDirectory.h"

#include <QStandardItem>

TableInviteModel::TableInviteModel(PlayerDirectory* players, QObject* parent)
    : QStandardItemModel(parent)
    , m_players(players)
{
    if (m_players)
        m_players->connectNameUpdates(this, [this](qint32 playerId, const QString&) { onPlayerNameUpdate(playerId); });
}

TableInviteModel::~TableInviteModel() = default;

int TableInviteModel::rowCount(const QModelIndex& parent) const
{
    // The rows as the base model holds them: the map changes around the insert and remove
    // notifications, so it cannot answer while they run.
    return parent.isValid() ? 0 : QStandardItemModel::rowCount(parent);
}

std::vector<qint32> TableInviteModel::players() const
{
    std::vector<qint32> ids;
    ids.reserve(m_rows.size());
    for (const auto& row : m_rows)
        ids.push_back(row.first);
    return ids;
}

QStandardItem* TableInviteModel::itemOfPlayer(qint32 playerId) const
{
    const auto it = m_rows.find(playerId);
    return it == m_rows.end() ? nullptr : it->second;
}

void TableInviteModel::clear()
{
    removeRows(0, rowCount());
    m_rows.clear();
    m_waitingForName.clear();
}

void TableInviteModel::addPlayer(qint32 playerId)
{
    if (!m_players)
        return;
    const auto it = m_rows.find(playerId);
    if (it != m_rows.end()) {
        // Setting the text announces the item as changed.
        it->second->setText(m_players->screenname(playerId, true));
        return;
    }
    // Without a name the directory asks the server; the row waits for the answer.
    const QString name = m_players->screenname(playerId, false);
    if (name.isNull()) {
        m_waitingForName.insert(playerId);
        return;
    }
    auto* item = new QStandardItem(name);
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignLeft);
    item->setToolTip(QString());
    item->setData(playerId, Qt::UserRole);
    m_rows.emplace(playerId, item);
    appendRow(item);
}

void TableInviteModel::removePlayer(qint32 playerId)
{
    const auto it = m_rows.find(playerId);
    if (it == m_rows.end())
        return;
    const QModelIndex index = indexFromItem(it->second);
    m_rows.erase(it);
    if (index.isValid())
        removeRow(index.row(), index.parent());
    else
        qCWarning(lcGame) << "invalid index returned";
}

void TableInviteModel::onPlayerNameUpdate(qint32 playerId)
{
    if (m_rows.count(playerId) == 0 && !m_waitingForName.contains(playerId))
        return;
    m_waitingForName.remove(playerId);
    addPlayer(playerId);
}
