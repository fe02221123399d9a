/*
 * Draws one marker per seat at a 15-pixel pitch, starting at a right edge derived from the
 * alignment and stepping left.
 */
#include "lobby/TableCapacityPainter.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRect>

#include <array>
#include <cstddef>

namespace {

// Free seat, seat taken by a bot, seat taken by a player.
const std::array<QPixmap, 3>& capacityPixmaps()
{
    static const std::array<QPixmap, 3> pixmaps { QPixmap(QStringLiteral("resources:/cap-empty.png")),
        QPixmap(QStringLiteral("resources:/cap-human.png")), QPixmap(QStringLiteral("resources:/cap-human.png")) };
    return pixmaps;
}

}

void paintTableCapacity(
    QPainter* painter, const TableCapacity& capacity, const QRect& rect, const QPalette&, Qt::Alignment alignment)
{
    if (!painter)
        return;
    const int seatCount = clampSeatCount(capacity.seats);
    const int seatedCount = clampSeatCount(capacity.seated);
    const int botCount = clampSeatCount(capacity.bots);
    const int left = rect.left();
    const int right = rect.right();
    // Right alignment is the default. For AlignLeft, 4 seats with left 0 give 59 and markers at
    // 45, 30, 15 and 0. AlignHCenter puts the end halfway, centring the run in the rect.
    int rightEnd = right + 1;
    if (alignment & Qt::AlignLeft)
        rightEnd = left + seatCount * 15 - 1;
    else if (alignment & Qt::AlignHCenter)
        rightEnd = left + (seatCount * 15 + right - left) / 2;
    int top = rect.top();
    if (alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.bottom() - rect.top() + 1) / 2 - 7;
    else if (alignment & Qt::AlignBottom)
        top = rect.bottom() - 13;

    const auto& pixmaps = capacityPixmaps();
    for (int i = 0; i < seatCount; ++i) {
        // The first botCount markers, drawn rightmost, use the bot kind, the rest up to
        // seatedCount the player kind, and the remainder the free kind.
        std::size_t kind = 2;
        if (i >= seatedCount)
            kind = 0;
        else if (i < botCount)
            kind = 1;
        painter->drawPixmap(rightEnd - 14 - 15 * i, top, pixmaps[kind]);
    }
}
