/*
 * Keeps two arrays in step for a flat sorting and filtering proxy: m_proxyToSource lists the
 * accepted source rows in display order, and m_sourceToProxy gives each source row its proxy row
 * or -1. Each source signal becomes the smallest matching change to these arrays. Row inserts and
 * removals become row signals in runs, and a data change may move a single row in one layout
 * change. Source layout changes and moves re-filter and re-sort everything, while column changes
 * and resets rebuild both arrays inside a reset. before() breaks ties by source row, so placeOf()
 * can binary-search the listed rows and every insertion lands where a full sort would put it.
 * m_resetting makes the row, data and layout handlers step aside while a reset is open.
 */
#include "lobby/FlatSortFilterModel.h"

#include <QVariant>

#include <algorithm>
#include <functional>

namespace {

// Texts by the locale or by code point, other values by their own order; an empty value sorts
// after everything.
bool variantLess(const QVariant& left, const QVariant& right, bool localeAware)
{
    // Left is checked first, so two invalid values are equal and neither is less.
    if (!left.isValid())
        return false;
    if (!right.isValid())
        return true;
    // A text on either side sends both values through toString(), so a number meeting a text
    // compares as text: by code point, 10 against "9" compares "10" with "9" and is less.
    const bool texts = left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString;
    if (!texts) {
        const QPartialOrdering order = QVariant::compare(left, right);
        if (order == QPartialOrdering::Less)
            return true;
        // Unordered, for values QVariant cannot compare with each other, falls through to the text
        // comparison below.
        if (order == QPartialOrdering::Greater || order == QPartialOrdering::Equivalent)
            return false;
    }
    const QString l = left.toString();
    const QString r = right.toString();
    return localeAware ? QString::localeAwareCompare(l, r) < 0 : l < r;
}

}

FlatSortFilterModel::FlatSortFilterModel(QObject* parent)
    : QAbstractProxyModel(parent)
{
}

FlatSortFilterModel::~FlatSortFilterModel()
{
    // Only the connections made to the source in setSourceModel() are cut, so a source that
    // outlives this proxy stops calling into it.
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
}

void FlatSortFilterModel::setSourceModel(QAbstractItemModel* model)
{
    // The reset is opened and m_resetting set before the connections change, so the handlers skip
    // anything either source sends until rebuild() has read the new one.
    beginResetModel();
    m_resetting = true;
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        using M = QAbstractItemModel;
        using F = FlatSortFilterModel;
        // Row moves are handled like the source's layout changes, and every column change like a
        // reset: both rebuild the arrays from the source rather than shifting them.
        m_connections = {
            connect(model, &M::dataChanged, this, &F::onDataChanged),
            connect(model, &M::headerDataChanged, this, &F::onHeaderDataChanged),
            connect(model, &M::rowsInserted, this, &F::onRowsInserted),
            connect(model, &M::rowsAboutToBeRemoved, this, &F::onRowsAboutToBeRemoved),
            connect(model, &M::rowsRemoved, this, &F::onRowsRemoved),
            connect(model, &M::layoutAboutToBeChanged, this, &F::onLayoutAboutToBeChanged),
            connect(model, &M::layoutChanged, this, &F::onLayoutChanged),
            connect(model, &M::rowsAboutToBeMoved, this, &F::onLayoutAboutToBeChanged),
            connect(model, &M::rowsMoved, this, &F::onLayoutChanged),
            connect(model, &M::modelAboutToBeReset, this, &F::onResetStarting),
            connect(model, &M::modelReset, this, &F::onResetDone),
            connect(model, &M::columnsAboutToBeInserted, this, &F::onResetStarting),
            connect(model, &M::columnsInserted, this, &F::onResetDone),
            connect(model, &M::columnsAboutToBeRemoved, this, &F::onResetStarting),
            connect(model, &M::columnsRemoved, this, &F::onResetDone),
            connect(model, &M::columnsAboutToBeMoved, this, &F::onResetStarting),
            connect(model, &M::columnsMoved, this, &F::onResetDone),
            connect(model, &QObject::destroyed, this, &F::onSourceDestroyed),
        };
    }
    // Refilters and sorts with the new source's row and column counts; with no source, both arrays
    // end up empty and m_columns is 0.
    rebuild(true);
    m_resetting = false;
    endResetModel();
}

QModelIndex FlatSortFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only top-level cells within the listed rows and the column count of the last rebuild get an
    // index; row and column alone find the source cell through m_proxyToSource.
    if (parent.isValid() || row < 0 || column < 0 || row >= int(m_proxyToSource.size()) || column >= m_columns)
        return {};
    return createIndex(row, column);
}

QModelIndex FlatSortFilterModel::parent(const QModelIndex&) const
{
    return {};
}

QModelIndex FlatSortFilterModel::sibling(int row, int column, const QModelIndex& index) const
{
    return index.isValid() ? this->index(row, column) : QModelIndex();
}

int FlatSortFilterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_proxyToSource.size());
}

int FlatSortFilterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

bool FlatSortFilterModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QVariant FlatSortFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return {};
    // Horizontal sections are source columns and pass straight through; vertical sections are
    // proxy rows and get the header of the source row listed there.
    if (orientation == Qt::Horizontal)
        return source->headerData(section, orientation, role);
    // A vertical section past the listed rows gets the base class's default rather than reading
    // past m_proxyToSource.
    if (section < 0 || section >= rowCount())
        return QAbstractItemModel::headerData(section, orientation, role);
    return source->headerData(m_proxyToSource[std::size_t(section)], orientation, role);
}

QModelIndex FlatSortFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this || proxyIndex.row() >= rowCount())
        return {};
    return sourceModel()->index(m_proxyToSource[std::size_t(proxyIndex.row())], proxyIndex.column());
}

QModelIndex FlatSortFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    // Only top-level source cells within the rows known here map; a row that is filtered out (-1)
    // maps to an invalid index.
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel() || sourceIndex.parent().isValid()
        || std::size_t(sourceIndex.row()) >= m_sourceToProxy.size())
        return {};
    const int row = m_sourceToProxy[std::size_t(sourceIndex.row())];
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

void FlatSortFilterModel::sort(int column, Qt::SortOrder order)
{
    // A kept order keeps itself: the header and the view may both ask.
    if (m_dynamic && column == m_sortColumn && order == m_sortOrder)
        return;
    // A sort never refilters: the listed rows stay and only their order is rebuilt, in a layout
    // change whose persistent indexes follow their source rows.
    m_sortColumn = column;
    m_sortOrder = order;
    relayout(false, QAbstractItemModel::VerticalSortHint);
}

void FlatSortFilterModel::invalidate()
{
    // Unlike sort(), this also refilters every source row, but still as one layout change rather
    // than as row signals.
    relayout(true, QAbstractItemModel::NoLayoutChangeHint);
}

void FlatSortFilterModel::invalidateFilter()
{
    // Each row is checked against its listing before any change: leaving rows are collected by
    // proxy row and coming rows by source row, as removeProxyRows() and insertRows() take them.
    std::vector<int> leaving;
    std::vector<int> coming;
    for (int r = 0; r < int(m_sourceToProxy.size()); ++r) {
        const int listedAt = m_sourceToProxy[std::size_t(r)];
        const bool accepted = accepts(r);
        if (listedAt >= 0 && !accepted)
            leaving.push_back(listedAt);
        else if (listedAt < 0 && accepted)
            coming.push_back(r);
    }
    // Removals go first, so insertRows() searches an array holding only rows that are still
    // accepted; listed rows that stay keep their relative order.
    removeProxyRows(std::move(leaving));
    insertRows(std::move(coming));
}

bool FlatSortFilterModel::filterAcceptsRow(int, const QModelIndex&) const
{
    return true;
}

bool FlatSortFilterModel::lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const
{
    // Compares the display role of both cells through variantLess(); every ordering step here goes
    // through this, so an override changes all of them.
    return variantLess(sourceLeft.data(), sourceRight.data(), m_localeAware);
}

bool FlatSortFilterModel::sorted() const
{
    // A column out of range means unsorted: this covers the default -1, or a column at or past the
    // count of the last rebuild. Every order test then falls back to source row order.
    return m_sortColumn >= 0 && m_sortColumn < m_columns;
}

bool FlatSortFilterModel::before(int a, int b) const
{
    if (!sorted() || a == b)
        return a < b;
    // Value first, then source order, at one comparison: the earlier source row goes first unless
    // the later one's value comes strictly first.
    const QAbstractItemModel* source = sourceModel();
    const QModelIndex left = source->index(a, m_sortColumn);
    const QModelIndex right = source->index(b, m_sortColumn);
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // Example, ascending: rows 2 and 7 both worth 5 give before(2, 7) true and before(7, 2) false,
    // so no two rows are each before the other. If row 7 is worth 3, before(7, 2) is true.
    // Descending swaps the operands of lessThan().
    if (a < b)
        return !(ascending ? lessThan(right, left) : lessThan(left, right));
    return ascending ? lessThan(left, right) : lessThan(right, left);
}

bool FlatSortFilterModel::accepts(int sourceRow) const
{
    return filterAcceptsRow(sourceRow, QModelIndex());
}

int FlatSortFilterModel::placeOf(int sourceRow) const
{
    // A binary search, valid only while m_proxyToSource is in before() order; it returns the first
    // place whose row is not before sourceRow. Example: listed values 1, 5, 9 and a row worth 5
    // from a later source row than the listed 5 give 2, after the equal one.
    const auto at = std::lower_bound(m_proxyToSource.begin(), m_proxyToSource.end(), sourceRow,
        [this](int listed, int row) { return before(listed, row); });
    return int(at - m_proxyToSource.begin());
}

void FlatSortFilterModel::renumber(int fromProxyRow, int toProxyRow)
{
    // Must run after m_proxyToSource changes; callers pass the range whose places shifted, up to
    // rowCount() after an insert or a removal.
    for (int p = fromProxyRow; p < toProxyRow; ++p)
        m_sourceToProxy[std::size_t(m_proxyToSource[std::size_t(p)])] = p;
}

void FlatSortFilterModel::rebuild(bool refilter)
{
    const QAbstractItemModel* source = sourceModel();
    const int rows = source ? source->rowCount() : 0;
    // m_columns is updated before anything is sorted, because sorted() checks the sort column
    // against it.
    m_columns = source ? source->columnCount() : 0;
    // Without refilter, the listed set is kept while the source row count still matches and is
    // only reordered; a changed count forces a full refilter, since the stored rows may no longer
    // exist.
    if (refilter || int(m_sourceToProxy.size()) != rows) {
        m_proxyToSource.clear();
        for (int r = 0; r < rows; ++r) {
            if (accepts(r))
                m_proxyToSource.push_back(r);
        }
    }
    // In source order, then a stable sort by value alone: equal rows stay in source order, as
    // before() has them, at one comparison per step.
    std::sort(m_proxyToSource.begin(), m_proxyToSource.end());
    if (sorted()) {
        const QModelIndex root;
        std::stable_sort(m_proxyToSource.begin(), m_proxyToSource.end(), [this, source, &root](int a, int b) {
            const QModelIndex left = source->index(a, m_sortColumn, root);
            const QModelIndex right = source->index(b, m_sortColumn, root);
            return m_sortOrder == Qt::AscendingOrder ? lessThan(left, right) : lessThan(right, left);
        });
    }
    // Every source row starts as unlisted, and renumber() then marks the listed ones, so filtered
    // rows read -1.
    m_sourceToProxy.assign(std::size_t(rows), -1);
    renumber(0, rowCount());
}

std::vector<int> FlatSortFilterModel::sourceRowsOf(const QModelIndexList& indexes) const
{
    std::vector<int> rows;
    rows.reserve(std::size_t(indexes.size()));
    for (const QModelIndex& i : indexes)
        rows.push_back(i.row() < rowCount() ? m_proxyToSource[std::size_t(i.row())] : -1);
    return rows;
}

void FlatSortFilterModel::followSourceRows(const QModelIndexList& from, const std::vector<int>& sourceRows)
{
    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i) {
        const int s = sourceRows[std::size_t(i)];
        // A source row that is out of range or no longer listed leaves its persistent index
        // invalid; the others keep their column and move to the row where their source row is
        // listed now.
        const int p = s >= 0 && std::size_t(s) < m_sourceToProxy.size() ? m_sourceToProxy[std::size_t(s)] : -1;
        to.append(p >= 0 ? index(p, from[i].column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
}

void FlatSortFilterModel::relayout(bool refilter, QAbstractItemModel::LayoutChangeHint hint)
{
    emit layoutAboutToBeChanged({}, hint);
    // Persistent indexes are read between the two layout signals, while they still point at the
    // old rows, and turned into source rows before rebuild() changes the arrays.
    const QModelIndexList from = persistentIndexList();
    const std::vector<int> sourceRows = sourceRowsOf(from);
    rebuild(refilter);
    followSourceRows(from, sourceRows);
    emit layoutChanged({}, hint);
}

void FlatSortFilterModel::insertRows(std::vector<int> sourceRows)
{
    if (sourceRows.empty())
        return;
    // Sorting into before() order puts the rows that share a gap next to each other, and keeps the
    // listed array in order after each batch.
    std::sort(sourceRows.begin(), sourceRows.end(), [this](int a, int b) { return before(a, b); });
    // Rows that fall into the same gap between listed rows come in one notice.
    for (std::size_t i = 0; i < sourceRows.size();) {
        const int at = placeOf(sourceRows[i]);
        std::size_t end = i + 1;
        // A row joins the batch while it still falls before the listed row at the gap, or when the
        // gap is the end of the list. Example: listed values 1, 5, 9 and incoming 2, 3, 7 give one
        // insertion at proxy rows 1 to 2, then 7 at row 4.
        while (end < sourceRows.size()
            && (std::size_t(at) == m_proxyToSource.size() || before(sourceRows[end], m_proxyToSource[std::size_t(at)])))
            ++end;
        const int count = int(end - i);
        // The arrays change between begin and end, as the model rules require; renumber() fixes
        // the places of the inserted rows and of every row pushed down.
        beginInsertRows(QModelIndex(), at, at + count - 1);
        m_proxyToSource.insert(
            m_proxyToSource.begin() + at, sourceRows.begin() + qsizetype(i), sourceRows.begin() + qsizetype(end));
        renumber(at, rowCount());
        endInsertRows();
        i = end;
    }
}

void FlatSortFilterModel::removeProxyRows(std::vector<int> proxyRows)
{
    if (proxyRows.empty())
        return;
    // Descending order lets each run be removed without shifting the proxy rows of the runs still
    // to come. Example: 9, 8, 7, 3, 1 make three runs: 7 to 9, then 3, then 1.
    std::sort(proxyRows.begin(), proxyRows.end(), std::greater<int>());
    int runs = 1;
    for (std::size_t i = 1; i < proxyRows.size(); ++i)
        runs += proxyRows[i] == proxyRows[i - 1] - 1 ? 0 : 1;
    if (runs > maxRemovalRuns) {
        // Every removal notice costs each view a pass over its rows: many scattered rows leave
        // in one layout change, and their persistent indexes become invalid.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
        const QModelIndexList from = persistentIndexList();
        const std::vector<int> sourceRows = sourceRowsOf(from);
        // The old source rows were already read by sourceRowsOf(); marking the leaving rows -1
        // lets erase_if drop them in one pass, and leaves their persistent indexes invalid in
        // followSourceRows().
        for (const int p : proxyRows)
            m_sourceToProxy[std::size_t(m_proxyToSource[std::size_t(p)])] = -1;
        std::erase_if(m_proxyToSource, [this](int s) { return m_sourceToProxy[std::size_t(s)] < 0; });
        renumber(0, rowCount());
        followSourceRows(from, sourceRows);
        emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
        return;
    }
    // From the last run up, so the rows above keep their numbers.
    for (std::size_t i = 0; i < proxyRows.size();) {
        std::size_t end = i + 1;
        while (end < proxyRows.size() && proxyRows[end] == proxyRows[end - 1] - 1)
            ++end;
        // proxyRows runs from high to low, so a run's first element is its last proxy row and the
        // element before end is its first.
        const int last = proxyRows[i];
        const int first = proxyRows[end - 1];
        beginRemoveRows(QModelIndex(), first, last);
        for (int p = first; p <= last; ++p)
            m_sourceToProxy[std::size_t(m_proxyToSource[std::size_t(p)])] = -1;
        m_proxyToSource.erase(m_proxyToSource.begin() + first, m_proxyToSource.begin() + last + 1);
        renumber(first, rowCount());
        endRemoveRows();
        i = end;
    }
}

void FlatSortFilterModel::moveRow(int from)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const int sourceRow = m_proxyToSource[std::size_t(from)];
    // The row is taken out before placeOf(), so the search runs over a list that is in order
    // without it. Only the places between the old and new rows change.
    m_proxyToSource.erase(m_proxyToSource.begin() + from);
    const int to = placeOf(sourceRow);
    m_proxyToSource.insert(m_proxyToSource.begin() + to, sourceRow);
    renumber(std::min(from, to), std::max(from, to) + 1);
    // Only the rows between the two places shift, by one.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    QModelIndexList movedTo;
    for (const QModelIndex& i : persistent) {
        const int row = i.row();
        // Example: a move from 1 to 3 sends row 1 to 3 and rows 2 and 3 up to 1 and 2. The
        // persistent indexes still hold their old rows here, until changePersistentIndexList()
        // moves them.
        int now = row;
        if (row == from)
            now = to;
        else if (from < to && row > from && row <= to)
            now = row - 1;
        else if (to < from && row >= to && row < from)
            now = row + 1;
        if (now != row) {
            moved.append(i);
            movedTo.append(index(now, i.column()));
        }
    }
    changePersistentIndexList(moved, movedTo);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FlatSortFilterModel::onDataChanged(
    const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // While a reset is open, the rebuild at its end picks the change up; changes to child cells
    // cannot concern a flat list.
    if (m_resetting || !topLeft.isValid() || !bottomRight.isValid() || topLeft.parent().isValid())
        return;
    const int first = std::max(topLeft.row(), 0);
    // The range is clamped to the source rows known here, so it never reads past m_sourceToProxy.
    const int last = std::min(bottomRight.row(), int(m_sourceToProxy.size()) - 1);
    std::vector<int> leaving;
    std::vector<int> coming;
    std::vector<int> changed;
    for (int r = first; r <= last; ++r) {
        const int listedAt = m_sourceToProxy[std::size_t(r)];
        // Without dynamic sorting and filtering, listed rows only pass on dataChanged, and
        // unlisted rows stay hidden until invalidate().
        if (!m_dynamic) {
            if (listedAt >= 0)
                changed.push_back(r);
            continue;
        }
        const bool accepted = accepts(r);
        if (listedAt >= 0 && !accepted)
            leaving.push_back(listedAt);
        else if (listedAt < 0 && accepted)
            coming.push_back(r);
        else if (accepted)
            changed.push_back(r);
    }
    // Leaving rows go first, so the proxy places of changed rows read below are already final.
    removeProxyRows(std::move(leaving));

    // Only a change covering the sort column can put a row out of order; a change in other columns
    // leaves every row in place.
    if (m_dynamic && !changed.empty() && sorted() && m_sortColumn >= topLeft.column()
        && m_sortColumn <= bottomRight.column()) {
        // In order as a whole when every changed row is in order with its neighbours.
        std::vector<int> misplaced;
        for (const int r : changed) {
            const int p = m_sourceToProxy[std::size_t(r)];
            // A changed row is out of place if the row above it should follow it, or the row below
            // it should precede it.
            if ((p > 0 && before(r, m_proxyToSource[std::size_t(p - 1)]))
                || (p + 1 < rowCount() && before(m_proxyToSource[std::size_t(p + 1)], r)))
                misplaced.push_back(p);
        }
        // A single row can move alone. With several changed rows, placeOf() would search a list
        // whose other rows are not in order, so the order is rebuilt as a whole without
        // refiltering.
        if (!misplaced.empty() && changed.size() == 1)
            moveRow(misplaced.front());
        else if (!misplaced.empty())
            relayout(false, QAbstractItemModel::VerticalSortHint);
    }

    if (!changed.empty()) {
        // Places are read after any move, so the notice covers where the changed rows are now:
        // from the lowest to the highest, including unchanged rows between them, over the changed
        // columns.
        int low = rowCount();
        int high = -1;
        for (const int r : changed) {
            const int p = m_sourceToProxy[std::size_t(r)];
            low = std::min(low, p);
            high = std::max(high, p);
        }
        emit dataChanged(index(low, topLeft.column()), index(high, bottomRight.column()), roles);
    }
    // New rows come in only after dataChanged, so the proxy rows just sent are still valid when
    // views handle them.
    insertRows(std::move(coming));
}

void FlatSortFilterModel::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid() || m_resetting)
        return;
    const int count = last - first + 1;
    // A source that appends (as the table model does) moves no listed row.
    const bool appended = std::size_t(first) == m_sourceToProxy.size();
    // New source rows start unlisted, and listed source rows at or after first rise by count, e.g.
    // inserting 2 rows at 3 turns a listed 5 into 7; their proxy places stay the same.
    m_sourceToProxy.insert(m_sourceToProxy.begin() + first, std::size_t(count), -1);
    if (!appended) {
        for (int& s : m_proxyToSource) {
            if (s >= first)
                s += count;
        }
    }
    std::vector<int> coming;
    // Only accepted new rows go in, with row signals at their sorted places; this runs even when
    // dynamic filtering is off.
    for (int r = first; r <= last; ++r) {
        if (accepts(r))
            coming.push_back(r);
    }
    insertRows(std::move(coming));
}

void FlatSortFilterModel::onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid() || m_resetting)
        return;
    std::vector<int> leaving;
    // This runs before the source drops the rows, while their numbers still match m_sourceToProxy,
    // so listed rows leave with row signals here and onRowsRemoved() only renumbers.
    for (int r = first; r <= last && std::size_t(r) < m_sourceToProxy.size(); ++r) {
        if (const int p = m_sourceToProxy[std::size_t(r)]; p >= 0)
            leaving.push_back(p);
    }
    removeProxyRows(std::move(leaving));
}

void FlatSortFilterModel::onRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid() || m_resetting)
        return;
    const int count = last - first + 1;
    // The removed rows were unlisted just before, so no listed source row lies in the range; later
    // ones move up by count, e.g. removing 3 to 4 turns a listed 7 into 5.
    m_sourceToProxy.erase(m_sourceToProxy.begin() + first, m_sourceToProxy.begin() + last + 1);
    for (int& s : m_proxyToSource) {
        if (s > last)
            s -= count;
    }
}

void FlatSortFilterModel::onLayoutAboutToBeChanged()
{
    if (m_resetting)
        return;
    // Each persistent index is recorded with its source cell, held as a source persistent index
    // that the source itself moves during its change; the source's row moves also come here.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    m_layoutFrom = persistentIndexList();
    m_layoutSource.clear();
    m_layoutSource.reserve(m_layoutFrom.size());
    for (const QModelIndex& i : std::as_const(m_layoutFrom))
        m_layoutSource.append(QPersistentModelIndex(mapToSource(i)));
}

void FlatSortFilterModel::onLayoutChanged()
{
    if (m_resetting)
        return;
    // Refilters and sorts everything, then puts each recorded index where its source cell is
    // listed now; cells that are filtered out or gone map to invalid indexes.
    rebuild(true);
    QModelIndexList to;
    to.reserve(m_layoutSource.size());
    for (const QPersistentModelIndex& s : std::as_const(m_layoutSource))
        to.append(mapFromSource(s));
    changePersistentIndexList(m_layoutFrom, to);
    m_layoutFrom.clear();
    m_layoutSource.clear();
    emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
}

void FlatSortFilterModel::onHeaderDataChanged(Qt::Orientation orientation, int first, int last)
{
    // Vertical headers follow proxy rows, which differ from source rows, so only column headers
    // are forwarded.
    if (orientation == Qt::Horizontal)
        emit headerDataChanged(orientation, first, last);
}

void FlatSortFilterModel::onResetStarting()
{
    // A start while a reset is already open, including the one in setSourceModel(), opens no
    // second reset.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void FlatSortFilterModel::onResetDone()
{
    // An end with no open reset is ignored, so views always see begin and end in pairs.
    if (!m_resetting)
        return;
    rebuild(true);
    m_resetting = false;
    endResetModel();
}

void FlatSortFilterModel::onSourceDestroyed()
{
    // The arrays are emptied and m_columns set to 0, so no index refers to rows of the destroyed
    // source.
    beginResetModel();
    m_connections.clear();
    m_proxyToSource.clear();
    m_sourceToProxy.clear();
    m_columns = 0;
    endResetModel();
}
