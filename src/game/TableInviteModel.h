#pragma once

#include <QSet>
#include <QStandardItemModel>

#include <map>
#include <vector>

class PlayerDirectory;
class QStandardItem;

// The candidates of the invite dialog: a flat list, one row per player, named through the
// player directory. A player whose name is not known yet gets a row once the name arrives.
class TableInviteModel : public QStandardItemModel {
    Q_OBJECT
public:
    TableInviteModel(PlayerDirectory* players, QObject* parent);
    ~TableInviteModel() override;

    // Flat: no row has children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

    // The ids of all rows, ascending.
    std::vector<qint32> players() const;
    bool isWaitingForName(qint32 playerId) const { return m_waitingForName.contains(playerId); }
    QStandardItem* itemOfPlayer(qint32 playerId) const;
    void clear();

public slots:
    // A new id gets a row once its name is known; a listed one is renamed.
    void addPlayer(qint32 playerId);
    void removePlayer(qint32 playerId);

private:
    void onPlayerNameUpdate(qint32 playerId);

    std::map<qint32, QStandardItem*> m_rows;
    PlayerDirectory* m_players;
    QSet<qint32> m_waitingForName;
};
