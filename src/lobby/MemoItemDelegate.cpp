/*
 * Keeps one measured size per column and returns it while a cell's size-giving data and style
 * options equal those of the last measurement in that column. Otherwise it measures with the base
 * delegate and overwrites that column's entry.
 */
#include "lobby/MemoItemDelegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

// What the base delegate reads from a cell to measure it.
constexpr int sizingRoles[] = { Qt::SizeHintRole, Qt::DisplayRole, Qt::DecorationRole, Qt::FontRole,
    Qt::TextAlignmentRole, Qt::CheckStateRole };

// Columns remembered; a list wider than this is measured as the base does beyond it.
constexpr int maxColumns = 32;

}

MemoItemDelegate::Key MemoItemDelegate::keyOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Key key;
    key.data.reserve(qsizetype(std::size(sizingRoles)));
    for (const int role : sizingRoles)
        key.data << index.data(role);
    key.rect = option.rect.size();
    key.font = option.font;
    key.locale = option.locale;
    key.decorationSize = option.decorationSize;
    // Three option fields share one int in separate bit ranges: display alignment in the low bits,
    // decoration alignment from bit 16 and decoration position from bit 28.
    key.alignments
        = int(option.displayAlignment) | int(option.decorationAlignment) << 16 | int(option.decorationPosition) << 28;
    key.elide = int(option.textElideMode);
    key.features = int(option.features);
    key.state = int(option.state);
    key.direction = int(option.direction);
    key.widget = option.widget;
    key.style = option.widget ? option.widget->style() : QApplication::style();
    return key;
}

QSize MemoItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int column = index.column();
    // Negative or too-wide columns are measured every time and never stored.
    if (column < 0 || column >= maxColumns)
        return QStyledItemDelegate::sizeHint(option, index);
    if (m_memo.size() <= std::size_t(column))
        m_memo.resize(std::size_t(column) + 1);
    Entry& entry = m_memo[std::size_t(column)];
    Key key = keyOf(option, index);
    // Only one key is kept per column, so two cells alternating in the same column each miss.
    if (entry.valid && entry.key == key)
        return entry.size;
    entry.size = QStyledItemDelegate::sizeHint(option, index);
    entry.key = std::move(key);
    entry.valid = true;
    return entry.size;
}
