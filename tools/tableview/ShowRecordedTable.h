#pragma once

#include <QImage>
#include <QSize>

#include <chrono>

class TableItems;
struct RecordedTable;

// Shows a recorded table on the items: table info, players, winds, hands, ponds, melds, bonus
// tiles, riichi sticks and the wall. Wind markers of empty seats are hidden.
void showRecordedTable(TableItems& items, const RecordedTable& table);

// Waits (running the event loop) until the installed tile graphics have no resize running; false
// when it still runs after the timeout or nothing is installed.
bool waitForTileGraphics(std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The scene of the items drawn into an image of size x ratio pixels (its device pixel ratio set),
// background and shadows included.
QImage renderScene(const TableItems& items, QSize size, qreal ratio);

// A recorded table laid out by the compact or the regular layout in a view of this size and
// drawn at the pixel ratio; the installed tile graphics are set to that ratio first. A null image
// when nothing is installed or its images do not settle.
QImage renderRecordedTable(const RecordedTable& table, QSize size, bool compact, qreal ratio);

// The felt of the viewer's table.
QColor tableColour();
