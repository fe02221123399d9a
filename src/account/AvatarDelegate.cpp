/*
 * Paints model items whose display data holds an Avatar, and sizes them from the picture. Both
 * paint and sizeHint use avatarOf to choose between this drawing and the base delegate's.
 */
#include "account/AvatarDelegate.h"

#include "account/Avatar.h"

#include <QPainter>

#include <optional>

namespace {

std::optional<Avatar> avatarOf(const QModelIndex& index)
{
    const QVariant data = index.data(Qt::DisplayRole);
    // Only a value of exactly type Avatar counts; anything else, including an empty QVariant, goes
    // to the base delegate.
    if (data.metaType() != QMetaType::fromType<Avatar>())
        return std::nullopt;
    return data.value<Avatar>();
}

}

AvatarDelegate::AvatarDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

void AvatarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::optional<Avatar> avatar = avatarOf(index);
    if (!avatar) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect& cell = option.rect;
    // Centres by halves: a 64-wide picture in a 100-wide cell whose left edge is at 0 starts at x
    // = 0 + 50 - 32 = 18.
    const QPoint topLeft(cell.left() + cell.width() / 2 - avatar->image.width() / 2,
        cell.top() + cell.height() / 2 - avatar->image.height() / 2);
    painter->drawImage(topLeft, avatar->image);
    if (option.state.testFlag(QStyle::State_Selected))
        painter->drawPixmap(topLeft, avatar->selectionOverlay);
}

QSize AvatarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::optional<Avatar> avatar = avatarOf(index);
    if (!avatar)
        return QItemDelegate::sizeHint(option, index);
    return avatar->image.size() + QSize(4, 4);
}
