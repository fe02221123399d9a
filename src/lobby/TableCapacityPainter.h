#pragma once

// The lobby's picture of a table's seats; the value itself knows only its data.

#include "domain/LobbyValues.h"

#include <Qt>

class QPainter;
class QPalette;
class QRect;

// One marker per seat, right to left; see the source for the placement.
void paintTableCapacity(QPainter* painter, const TableCapacity& capacity, const QRect& rect, const QPalette& palette,
    Qt::Alignment alignment);
