#pragma once

// A styled item delegate that remembers the last size it measured in each column.

#include <QFont>
#include <QList>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QVariant>

#include <vector>

class QStyle;

// A tree view with uniform row heights measures the cells of its first row at every layout of
// its items, and a busy list lays out its items whenever a row comes or goes: the same cells
// shaped again and again. This delegate measures as its base does and answers a cell whose
// size-giving data and options are those of the last cell measured in its column from memory.
// forget() drops what it remembers; the view calls it when its style, font or locale change.
class MemoItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void forget() { m_memo.clear(); }

private:
    struct Key {
        QList<QVariant> data;
        QSize rect;
        QFont font;
        QLocale locale;
        QSize decorationSize;
        int alignments = 0;
        int elide = 0;
        int features = 0;
        int state = 0;
        int direction = 0;
        const QWidget* widget = nullptr;
        const QStyle* style = nullptr;
        bool operator==(const Key& other) const = default;
    };
    struct Entry {
        Key key;
        QSize size;
        bool valid = false;
    };
    static Key keyOf(const QStyleOptionViewItem& option, const QModelIndex& index);

    mutable std::vector<Entry> m_memo;
};
