#pragma once

// How a lobby view chooses its rows and the lobby paths it keeps subscribed.

#include <QList>
#include <QSet>
#include <QString>

class QAbstractItemModel;
class QModelIndex;

class LobbyFilter {
public:
    virtual ~LobbyFilter();
    // The lobby paths whose tables the view needs; empty entries are skipped.
    virtual int pathCount() const = 0;
    virtual QString path(int index) const = 0;
    // Whether the row of index (column 0 of the table model) is shown.
    virtual bool acceptsRow(const QAbstractItemModel* model, const QModelIndex& index) const = 0;
};

// A fixed set of tables by id. The paths only make the table model receive the tables;
// they play no part in accepting rows. The owner fills both members directly.
class TableLobbyFilter : public LobbyFilter {
public:
    QList<QString> paths;
    QSet<int> tableIds;

    int pathCount() const override;
    QString path(int index) const override;
    bool acceptsRow(const QAbstractItemModel* model, const QModelIndex& index) const override;
};
