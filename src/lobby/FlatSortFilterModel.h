#pragma once

// A sorting and filtering proxy for flat lists that keeps up with a busy source row by row.

#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>

#include <vector>

// Over a flat source (rows under the root only), the rows filterAcceptsRow() takes, in the order
// lessThan() gives on the sort column; rows that compare equal keep their source order, so the
// order is always that of a full sort.
//
// A changed, added or removed source row costs a search and a move within two arrays: the row
// goes to its place in one layout change with the vertical sort hint (no other row is touched
// and persistent indexes follow), or comes and goes with row signals. Changes to many rows at
// once, sort changes and the source's own layout changes are handled as a whole; rows leaving
// in many separate runs leave in one layout change.
//
// As QSortFilterProxyModel for the parts a list uses: sort(), invalidate(), invalidateFilter(),
// dynamic sorting and filtering (on by default), locale-aware comparison of texts.
class FlatSortFilterModel : public QAbstractProxyModel {
    Q_OBJECT

public:
    // Removals of more separate runs of listed rows than this go as one layout change.
    static constexpr int maxRemovalRuns = 32;

    explicit FlatSortFilterModel(QObject* parent = nullptr);
    ~FlatSortFilterModel() override;

    void setSourceModel(QAbstractItemModel* model) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

    // A column out of range (-1) lists the rows in source order. While sorting is dynamic the
    // same column and order again change nothing.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Off: changed rows keep their place and visibility until invalidate().
    void setDynamicSortFilter(bool enable) { m_dynamic = enable; }
    bool dynamicSortFilter() const { return m_dynamic; }
    // Texts compared as the user's locale orders them, else by code point.
    void setSortLocaleAware(bool on) { m_localeAware = on; }
    bool isSortLocaleAware() const { return m_localeAware; }

    // Filters and sorts every row anew, in one layout change.
    void invalidate();

protected:
    virtual bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const;
    // The display texts or numbers of two source cells of the sort column.
    virtual bool lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const;
    // Filters every row anew: rows leave and come with row signals, the others stay where they are.
    void invalidateFilter();

private:
    // Whether source row a is listed before source row b.
    bool before(int a, int b) const;
    bool sorted() const;
    bool accepts(int sourceRow) const;
    // The place source row r takes among the listed rows.
    int placeOf(int sourceRow) const;
    void renumber(int fromProxyRow, int toProxyRow);

    void rebuild(bool refilter);
    // Everything anew in one layout change; persistent indexes follow their source rows.
    void relayout(bool refilter, QAbstractItemModel::LayoutChangeHint hint);
    // The source rows of these indexes, and the indexes moved to where those rows are listed now.
    std::vector<int> sourceRowsOf(const QModelIndexList& indexes) const;
    void followSourceRows(const QModelIndexList& from, const std::vector<int>& sourceRows);
    void insertRows(std::vector<int> sourceRows);
    void removeProxyRows(std::vector<int> proxyRows);
    void moveRow(int proxyRow);

    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    void onLayoutAboutToBeChanged();
    void onLayoutChanged();
    void onHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void onResetStarting();
    void onResetDone();
    void onSourceDestroyed();

    // The listed source rows in listed order, and each source row's place (-1: not listed).
    std::vector<int> m_proxyToSource;
    std::vector<int> m_sourceToProxy;
    // The source's, as of the last rebuild: a view's layout asks for an index of every row.
    int m_columns = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_dynamic = true;
    bool m_localeAware = false;
    bool m_resetting = false;
    // Across a source layout change: this model's persistent indexes and their source cells.
    QModelIndexList m_layoutFrom;
    QList<QPersistentModelIndex> m_layoutSource;
    QList<QMetaObject::Connection> m_connections;
};
