/*
 * Turns a parsed recorded table into scene state and, for the picture mode, into an image.
 * showRecordedTable copies each part of the table onto a TableItems, seat by seat, and is called
 * again whenever a viewer restores its table, so it clears what it then adds. renderRecordedTable
 * builds a throwaway view and items, and its order matters: it sets the tile pixel ratio, shows
 * the table, fits the view, then waitForTileGraphics lets the shared TileGraphics worker finish.
 * Only then does it place the items again and paint them through renderScene.
 */
#include "ShowRecordedTable.h"

#include "RecordedTable.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/RiichiStickView.h"
#include "scene/TableItems.h"
#include "scene/TileGraphics.h"
#include "scene/WindView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGraphicsView>
#include <QPainter>

void showRecordedTable(TableItems& items, const RecordedTable& table)
{
    items.setTableInfo(table.info);
    items.prevalentWindView()->setWind(table.prevalentWind);
    for (int seat = 0; seat < TableItems::SeatCount; ++seat) {
        const auto& player = table.players[std::size_t(seat)];
        items.setPlayer(seat, player);
        WindView* wind = items.windView(seat);
        // Winds count on from the bottom seat, so bottomWind 3 gives seat 2 the wind (3 + 2) % 4 =
        // 1.
        wind->setWind((table.bottomWind + seat) % 4);
        wind->setVisible(player.has_value());

        DiscardView* pond = items.discardView(seat);
        DeclaredView* declared = items.declaredView(seat);
        // Melds and bonus tiles are only added below, so clearing first for every seat keeps a
        // repeated call from stacking them, and leaves an empty seat with none.
        declared->clear();
        items.riichiStickView(seat)->setCount(table.sticks[std::size_t(seat)]);
        if (!player) {
            pond->clear();
            items.hiddenHandView(seat)->setTileCount(0);
            continue;
        }
        pond->setTiles(player->discards(), player->riichiDiscardIndex());
        for (const meld_tuple& m : player->melds())
            declared->addMeld(m.type, m.t, m.claimSlot, m.claimedOffset, m.visibility, 0);
        for (const tile t : player->bonusTiles())
            declared->addBonusTile(t);
        // Only seat 0 shows its tiles face up; its hidden-hand count is zeroed so the two hand
        // views never both draw it.
        if (seat == 0) {
            items.hiddenHandView(0)->setTileCount(0);
            HandView* hand = items.handView();
            hand->setTiles(player->tiles());
            hand->clearHighlights();
            // Each newly drawn tile is also in player->tiles(), so it is highlighted within the
            // hand rather than added to it.
            for (const tile t : table.drawn)
                hand->highlightTile(t);
            hand->setActive(true);
        } else {
            items.hiddenHandView(seat)->setTileCount(player->tileCount());
        }
    }
    items.setWallState(table.wall.liveTiles, table.wall.deadWallTiles, table.wall.deadWallPosition,
        table.wall.deadWallTilesDealt, table.wall.doraTiles);
}

// Returns false at once when no graphics are installed, or when the deadline passes.
bool waitForTileGraphics(std::chrono::milliseconds timeout)
{
    TileGraphics* graphics = TileGraphics::instance();
    if (!graphics)
        return false;
    QDeadlineTimer deadline(timeout);
    while (graphics->isWorkerRunning()) {
        if (deadline.hasExpired())
            return false;
        // Each pass runs events for at most 20 ms, so the deadline is checked often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The finished worker's result is handed over by a queued call.
    QCoreApplication::processEvents();
    return !graphics->isWorkerRunning();
}

QImage renderScene(const TableItems& items, QSize size, qreal ratio)
{
    // The image has physical pixels, for example 1280x800 at ratio 2 gives 2560x1600. The pixel
    // ratio set next lets the painter work in the logical 1280x800.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    // Source and target are the same logical rectangle from the origin, so scene coordinates map
    // one to one.
    items.scene()->render(&painter, area, area);
    // The painter is ended so it releases the image before the image is returned.
    painter.end();
    return image;
}

QImage renderRecordedTable(const RecordedTable& table, QSize size, bool compact, qreal ratio)
{
    TileGraphics* graphics = TileGraphics::instance();
    if (!graphics)
        return {};
    // The ratio is set before the items are created, so their tile images are made at it.
    graphics->setDevicePixelRatio(ratio);
    QGraphicsView view;
    view.resize(size);
    TableItems items(&view);
    items.scene()->setBackgroundBrush(tableColour());
    items.setCompactLayout(compact);
    showRecordedTable(items, table);
    items.fitView(size);
    // Waits up to the default 60 seconds; on timeout the caller gets a null image.
    if (!waitForTileGraphics())
        return {};
    // The sharp set has the quick copy's sizes, but its items were laid out on the copy.
    if (GameTableLayout* layout = items.layout())
        layout->placeItems();
    return renderScene(items, size, ratio);
}

QColor tableColour()
{
    return QColor(0x1e, 0x5a, 0x3c);
}
