#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

// Hides the invite candidates that must not be offered: the players seated at the table.
class TableInviteFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TableInviteFilter(QObject* parent);
    ~TableInviteFilter() override;

    void exclude(qint32 playerId);
    void include(qint32 playerId);
    void clearExcluded();
    const QSet<qint32>& excluded() const { return m_excluded; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QSet<qint32> m_excluded;
};
