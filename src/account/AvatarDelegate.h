#pragma once

#include <QItemDelegate>

// Paints an Avatar centred in its cell, with its selection overlay when the cell is selected;
// other items are painted as usual.
class AvatarDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit AvatarDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The picture with a 2-pixel margin all round.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
