#pragma once

// A sort-and-filter proxy over the lobby's table model whose rows a LobbyFilter chooses.

#include <QPointer>
#include <QSortFilterProxyModel>

class LobbyFilter;
class TableModel;
struct TableInfo;

// While a filter and a TableModel source are both set, every non-empty path of the filter
// is subscribed at that model on this proxy's behalf (a path listed twice, twice); at
// every other time the proxy holds no subscription. The proxy does not own the filter:
// its owner sets another one (or null) before deleting it.
class LobbyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit LobbyModel(QObject* parent = nullptr);
    ~LobbyModel() override;

    // Takes the new filter's paths before releasing the old one's, so a path both hold
    // stays subscribed and its rows stay. The same filter again changes nothing.
    void setFilter(LobbyFilter* filter);
    LobbyFilter* filter() const { return m_filter; }
    void setSourceModel(QAbstractItemModel* model) override;
    // Over a table model, its cells' flags without mapping the index.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // For filters whose criteria changed without a new filter object.
    void refilter();

    // The table's record from the source TableModel; raises std::runtime_error
    // "Source model not set to table model" without one, and the model's own error for
    // an unknown table.
    const TableInfo& tableInfo(qint32 tableId) const;
    TableModel* tableModel() const;

public slots:
    void tableModelDestroyed(QObject* obj);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // Typed cells by their values, others as the base class orders them.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    static void subscribeAll(const LobbyFilter* filter, TableModel* model);
    static void unsubscribeAll(const LobbyFilter* filter, TableModel* model);

    LobbyFilter* m_filter = nullptr;
    // The source when it is a TableModel; cleared as soon as that model is destroyed, so a
    // model in destruction is never asked to unsubscribe.
    QPointer<TableModel> m_tableModel;
};
