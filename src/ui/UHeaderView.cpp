#include "ui/UHeaderView.h"

#include <QEvent>

#include <algorithm>
#include <utility>

UHeaderView::UHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
}

void UHeaderView::setModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : std::exchange(m_modelConnections, {}))
        disconnect(connection);
    QHeaderView::setModel(model);
    forget();
    if (!model)
        return;
    const bool horizontal = orientation() == Qt::Horizontal;
    const auto forgetOn
        = [&](auto signal) { m_modelConnections << connect(model, signal, this, &UHeaderView::forget); };
    forgetOn(horizontal ? &QAbstractItemModel::columnsInserted : &QAbstractItemModel::rowsInserted);
    forgetOn(horizontal ? &QAbstractItemModel::columnsRemoved : &QAbstractItemModel::rowsRemoved);
    forgetOn(horizontal ? &QAbstractItemModel::columnsMoved : &QAbstractItemModel::rowsMoved);
    forgetOn(&QAbstractItemModel::modelReset);
    m_modelConnections << connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation changed) {
        if (changed == orientation())
            forget();
    });
    // A re-sort across the header leaves its sections' titles where they were; a lobby re-sorts
    // its rows many times a second.
    m_modelConnections << connect(model, &QAbstractItemModel::layoutChanged, this,
        [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
            const auto across = orientation() == Qt::Horizontal ? QAbstractItemModel::VerticalSortHint
                                                                : QAbstractItemModel::HorizontalSortHint;
            if (hint != across)
                forget();
        });
}

QSize UHeaderView::sizeHint() const
{
    QList<qint64> now = inputs();
    if (!m_hint.isValid() || now != m_measuredInputs || font() != m_measuredFont) {
        m_hint = measure();
        m_measuredInputs = std::move(now);
        m_measuredFont = font();
    }
    return m_hint;
}

QSize UHeaderView::measure() const
{
    // As the base header measures, without its cache: asked while a model's layout change is
    // told, the base still answers from before it.
    QSize hint(0, 0);
    const int sections = count();
    int first = 0;
    for (int measured = 0; measured < sectionsMeasured && first < sections; ++first) {
        if (isSectionHidden(first))
            continue;
        ++measured;
        hint = hint.expandedTo(sectionSizeFromContents(first));
    }
    for (int last = sections - 1, measured = 0;
         last >= std::max(first, sections - sectionsMeasured) && measured < sectionsMeasured; --last) {
        if (isSectionHidden(last))
            continue;
        ++measured;
        hint = hint.expandedTo(sectionSizeFromContents(last));
    }
    return hint;
}

bool UHeaderView::event(QEvent* event)
{
    // Also a style sheet of the header's or of a widget above it; the style scales its margins
    // for the screen's dots per inch.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ScreenChangeInternal)
        forget();
    return QHeaderView::event(event);
}

QList<qint64> UHeaderView::inputs() const
{
    QList<qint64> inputs { qint64(reinterpret_cast<quintptr>(model())), qint64(reinterpret_cast<quintptr>(style())),
        orientation(), count(), isSortIndicatorShown(), sortIndicatorSection(), sortIndicatorOrder(),
        highlightSections(), textElideMode(), qint64(defaultAlignment()), isEnabled(), layoutDirection(),
        hiddenSectionCount() };
    // Which sections are hidden decides which titles count.
    if (hiddenSectionCount() > 0) {
        for (int section = 0; section < count(); ++section) {
            if (isSectionHidden(section))
                inputs << section;
        }
    }
    return inputs;
}
