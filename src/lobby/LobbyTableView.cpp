#include "lobby/LobbyTableView.h"

#include "lobby/MemoItemDelegate.h"

#include "ui/UHeaderView.h"
#include "ui/UScrollBar.h"

#include <QAccessible>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>

#include <utility>

namespace {

// The roles a styled item delegate paints a cell from.
constexpr int paintedRoles[] = { Qt::DisplayRole, Qt::DecorationRole, Qt::FontRole, Qt::TextAlignmentRole,
    Qt::BackgroundRole, Qt::ForegroundRole, Qt::CheckStateRole };

}

LobbyTableView::LobbyTableView(QWidget* parent)
    : QTreeView(parent)
{
    // Rows coming and going change the range by a row: the bar repaints only when it moves.
    setVerticalScrollBar(new UScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new UScrollBar(Qt::Horizontal, this));
    // Every layout asks the header for its size: it measures its titles only when they changed.
    // Set up as the tree's own header is.
    auto* columns = new UHeaderView(Qt::Horizontal, this);
    columns->setSectionsMovable(true);
    columns->setStretchLastSection(true);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHeader(columns);
    // Every layout measures the first row's cells again: the same cells come from memory.
    m_cells = new MemoItemDelegate(this);
    setItemDelegate(m_cells);
    m_frame.setSingleShot(true);
    m_frame.setInterval(frameInterval);
    connect(&m_frame, &QTimer::timeout, this, &LobbyTableView::updateChangedRows);
}

void LobbyTableView::setModel(QAbstractItemModel* model)
{
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    m_shown.clear();
    QTreeView::setModel(model);
    if (!model)
        return;
    // After the base view's own handlers: they schedule the layout these flag.
    const auto moved = [this] {
        m_rowsMoved = true;
        m_sortOnly = false;
        modelChanged();
    };
    connect(model, &QAbstractItemModel::layoutChanged, this,
        [this](const QList<QPersistentModelIndex>& parents, QAbstractItemModel::LayoutChangeHint hint) {
            // A sort proxy re-sorting one changed row says so; the first of a burst decides.
            const bool sortOnly = hint == QAbstractItemModel::VerticalSortHint && parents.size() <= 1
                && (parents.isEmpty() || parents.front() == QPersistentModelIndex(rootIndex()));
            if (!m_rowsMoved)
                m_sortOnly = sortOnly;
            else
                m_sortOnly = m_sortOnly && sortOnly;
            m_rowsMoved = true;
            modelChanged();
        });
    connect(model, &QAbstractItemModel::rowsInserted, this, moved);
    connect(model, &QAbstractItemModel::rowsRemoved, this, moved);
    connect(model, &QAbstractItemModel::rowsMoved, this, moved);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_shown.clear(); });
}

bool LobbyTableView::layoutStillFits() const
{
    const QAbstractItemModel* source = model();
    if (!source || rootIndex().isValid() || source->rowCount() != m_laidOutRows || m_laidOutRows == 0)
        return false;
    // The first row's index carries the parent's id every row of a flat list shares: the same
    // id means the laid-out indexes still point at rows of this model.
    const QModelIndex first = source->index(0, 0);
    return first.internalId() == m_laidOutId && (source->flags(first) & Qt::ItemNeverHasChildren);
}

void LobbyTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Assistive tools hear of every change; the base view also repaints then.
    if (QAccessible::isActive()) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        m_shown.clear();
        return;
    }
    // Rows change in place: a change to rows off screen shows nowhere. The shown rows' indexes
    // follow moves, so their rows are the rows they are at now; after a scroll or a resize
    // they are not what is shown.
    if (!m_shown.isEmpty() && topLeft.parent() == rootIndex() && geometry() == m_shownGeometry) {
        const int first = m_shown.front().index.row();
        const int last = m_shown.back().index.row();
        if (bottomRight.row() < std::min(first, last) || topLeft.row() > std::max(first, last))
            return;
    }
    m_shownChanged = true;
    modelChanged();
}

void LobbyTableView::doItemsLayout()
{
    const bool sortOnly = std::exchange(m_sortOnly, false);
    if (!std::exchange(m_rowsMoved, false) || m_shown.isEmpty() || !isVisible()) {
        layOut();
        m_shown.clear();
        return;
    }
    // Rows of a flat list only re-sorted: every laid-out item is still there with its height,
    // and each shows what its row holds now. Laying out thousands of items again for that is
    // most of what a busy lobby costs; the frame repaints the rows that look different.
    if (sortOnly && layoutStillFits()) {
        modelChanged();
        return;
    }
    // The base view repaints its whole viewport and the header's after a layout; the next frame
    // repaints the rows that look different instead, and the header only when its sections
    // moved. Not setUpdatesEnabled(): turned back on, it repaints.
    QWidget* ports[] = { viewport(), header()->viewport() };
    bool wasDisabled[std::size(ports)];
    for (std::size_t i = 0; i < std::size(ports); ++i) {
        wasDisabled[i] = ports[i]->testAttribute(Qt::WA_UpdatesDisabled);
        ports[i]->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    const QList<int> before = geometry();
    layOut();
    // Read while still quiet: the header lays its sections out again when asked where they are
    // after a layout, and repaints itself whole for it.
    const bool sectionsMoved = geometry() != before;
    for (std::size_t i = 0; i < std::size(ports); ++i)
        ports[i]->setAttribute(Qt::WA_UpdatesDisabled, wasDisabled[i]);
    if (sectionsMoved)
        header()->viewport()->update();
    modelChanged();
}

void LobbyTableView::updateGeometries()
{
    placeBarsQuietly([this] { QTreeView::updateGeometries(); });
}

bool LobbyTableView::event(QEvent* event)
{
    // A new range of a bar comes back queued to place the bars again.
    if (event->type() == QEvent::MetaCall) {
        bool handled = false;
        placeBarsQuietly([&] { handled = QTreeView::event(event); });
        return handled;
    }
    return QTreeView::event(event);
}

void LobbyTableView::changeEvent(QEvent* event)
{
    // A style sheet's rules may change under the same style object.
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LocaleChange:
        m_cells->forget();
        break;
    default:
        break;
    }
    QTreeView::changeEvent(event);
}

void LobbyTableView::placeBarsQuietly(const std::function<void()>& place)
{
    // The base view places the scroll bars again at every layout and every new range, and
    // raises each above its siblings; with both bars shown every raise moves one above the
    // other, which repaints it and whatever shows through it, up to the window. Only a bar that
    // moved, came or went needs that. Not setUpdatesEnabled(): turned back on, it repaints.
    struct Bar {
        QWidget* box = nullptr;
        QRect geometry;
        bool visible = false;
        bool wasDisabled = false;
    };
    Bar bars[2];
    bars[0].box = verticalScrollBar()->parentWidget();
    bars[1].box = horizontalScrollBar()->parentWidget();
    for (Bar& bar : bars) {
        if (bar.box == this)
            bar.box = nullptr;
        if (!bar.box)
            continue;
        bar.geometry = bar.box->geometry();
        bar.visible = bar.box->isVisible();
        bar.wasDisabled = bar.box->testAttribute(Qt::WA_UpdatesDisabled);
        bar.box->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    place();
    for (const Bar& bar : bars) {
        if (!bar.box)
            continue;
        bar.box->setAttribute(Qt::WA_UpdatesDisabled, bar.wasDisabled);
        if (bar.box->geometry() == bar.geometry && bar.box->isVisible() == bar.visible)
            continue;
        if (bar.visible)
            update(bar.geometry);
        bar.box->update();
    }
}

void LobbyTableView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The whole viewport painted: what it shows now is what the next frame compares with. Not
    // while a frame is due: this paint may go into an image (a grab) instead of the screen,
    // and the frame would then find the changes it is due for already shown. Skipped, the
    // frame compares with what was shown before, and at worst repaints rows already painted.
    if (!m_frame.isActive() && QRegion(viewport()->rect()).subtracted(event->region()).isEmpty())
        noteShown(shownRows(), geometry());
}

void LobbyTableView::noteShown(QList<ShownRow> rows, QList<int> geometry)
{
    m_shown = std::move(rows);
    m_shownGeometry = std::move(geometry);
    m_shownChanged = false;
    m_shownFirstRow = m_shown.isEmpty() ? -1 : m_shown.front().index.row();
    m_shownFilled = !m_shown.isEmpty() && visualRect(m_shown.back().index).bottom() + 1 >= viewport()->height();
}

bool LobbyTableView::shownRowsInPlace() const
{
    // The same rows in the same places of a viewport they filled: rows that came or went
    // elsewhere did not move them, and no row from below showed in a gap.
    if (m_shownChanged || m_shown.isEmpty() || !m_shownFilled || m_shown.front().index.row() != m_shownFirstRow)
        return false;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const QPersistentModelIndex& index = m_shown[i].index;
        if (!index.isValid() || index.row() != m_shownFirstRow + i || index.parent() != rootIndex())
            return false;
    }
    return true;
}

void LobbyTableView::layOut()
{
    QTreeView::doItemsLayout();
    if (const QAbstractItemModel* source = model()) {
        m_laidOutRows = source->rowCount(rootIndex());
        m_laidOutId = m_laidOutRows > 0 ? source->index(0, 0, rootIndex()).internalId() : 0;
    }
}

void LobbyTableView::modelChanged()
{
    if (!isVisible()) {
        m_shown.clear();
        return;
    }
    if (!m_frame.isActive())
        m_frame.start();
}

QList<int> LobbyTableView::geometry() const
{
    // Read at every change and every frame of a busy lobby. A new font or style repaints the
    // whole viewport, which notes what it shows afresh.
    const QHeaderView* columns = header();
    QList<int> g;
    g.reserve(7 + 3 * columns->count());
    g << viewport()->width() << viewport()->height() << verticalScrollBar()->value() << horizontalScrollBar()->value()
      << columns->offset() << columns->count() << (isRightToLeft() ? 1 : 0);
    for (int c = 0; c < columns->count(); ++c)
        g << columns->sectionViewportPosition(c) << columns->sectionSize(c) << (columns->isSectionHidden(c) ? 1 : 0);
    return g;
}

QList<LobbyTableView::ShownRow> LobbyTableView::shownRows() const
{
    QList<ShownRow> rows;
    const QAbstractItemModel* source = model();
    if (!source)
        return rows;
    const int height = viewport()->height();
    const int columns = source->columnCount(rootIndex());
    for (QModelIndex index = indexAt(QPoint(0, 0)); index.isValid(); index = indexBelow(index)) {
        const QRect rect = visualRect(index);
        if (rect.top() >= height)
            break;
        ShownRow row;
        row.index = index.siblingAtColumn(0);
        row.looks.reserve(columns * int(std::size(paintedRoles)) + 1);
        row.looks << rect.top();
        for (int c = 0; c < columns; ++c) {
            const QModelIndex cell = index.siblingAtColumn(c);
            for (const int role : paintedRoles)
                row.looks << cell.data(role);
        }
        rows << row;
    }
    return rows;
}

void LobbyTableView::updateChangedRows()
{
    m_frame.stop();
    if (!isVisible()) {
        m_shown.clear();
        return;
    }
    QList<int> nowGeometry = geometry();
    if (nowGeometry == m_shownGeometry && shownRowsInPlace())
        return;
    QList<ShownRow> now = shownRows();
    QWidget* port = viewport();
    if (m_shown.isEmpty() || nowGeometry != m_shownGeometry) {
        port->update();
    } else {
        const int width = port->width();
        const int last = int(std::max(now.size(), m_shown.size()));
        for (int i = 0; i < last; ++i) {
            if (i < now.size() && i < m_shown.size() && now[i] == m_shown[i])
                continue;
            if (i >= now.size()) {
                // Rows gone from the end: the rest of the viewport is empty now.
                const int top = now.isEmpty() ? 0 : visualRect(now.back().index).bottom() + 1;
                port->update(QRect(0, top, width, port->height() - top));
                break;
            }
            const QRect rect = visualRect(now[i].index);
            port->update(QRect(0, rect.top(), width, rect.height()));
        }
    }
    noteShown(std::move(now), std::move(nowGeometry));
}
