#pragma once

// What the table layouts and the deal and wind animations reach of the window that owns the
// table: its scene items, its view, the wind points it stores, the players it knows and the
// slots of the dealt tiles. The game window holds a TableItems, which implements it; the table
// viewer and the tests use TableItems on their own.

#include <QPointF>
#include <QRectF>

#include <memory>

class CityView;
class DeclaredView;
class DiscardView;
class GameGraphicsScene;
class HandView;
class HiddenHandView;
class PlayerActionView;
class PlayerData;
class PrevalentWindView;
class QGraphicsView;
class QWidget;
class RiichiStickView;
class TileAnimation;
class WindView;
struct TableInfo;

class TableHost {
public:
    // Seats are indexed by orientation: 0 bottom, 1 right, 2 top, 3 left.
    static constexpr int SeatCount = 4;
    // The longest deal (four players: 13 x 4 + 1 tiles).
    static constexpr int DealtTileSlots = 53;

    virtual ~TableHost() = default;

    virtual const TableInfo& tableInfo() const = 0;

    virtual GameGraphicsScene* scene() const = 0;
    // The view that shows the scene; the layouts read its scene rectangle and map the turn
    // timer's point through it.
    virtual QGraphicsView* view() const = 0;
    // The table's area in scene coordinates, as the view-size step last set it: (0, 0, width,
    // height) of the view. Empty before the view has a size (the view's own scene rectangle
    // cannot say so: set to nothing, it grows with the items). A host that has none places
    // nothing.
    virtual QRectF tableRect() const { return {}; }
    // A child widget over the view; none when the window shows no turn timer.
    virtual QWidget* turnTimer() const = 0;

    // None before a layout made one.
    virtual CityView* cityView() const = 0;
    // Replaces (and deletes) the city view held so far.
    virtual void setCityView(std::unique_ptr<CityView> city) = 0;
    // Pushes the current wall state into the city view; live -1 takes the model's count.
    virtual void updateCityView(int live) = 0;

    virtual HandView* handView() const = 0;
    virtual HiddenHandView* hiddenHandView(int orientation) const = 0;
    virtual DiscardView* discardView(int orientation) const = 0;
    virtual DeclaredView* declaredView(int orientation) const = 0;
    virtual PrevalentWindView* prevalentWindView() const = 0;
    virtual WindView* windView(int orientation) const = 0;
    virtual PlayerActionView* playerActionView(int orientation) const = 0;
    virtual RiichiStickView* riichiStickView(int orientation) const = 0;

    // Stores wind point i and moves wind marker i there; windPosition returns the stored point.
    virtual void setWindPosition(int i, QPointF point) = 0;
    virtual QPointF windPosition(int i) const = 0;

    // The number of players at the table (the deal's player count).
    virtual int playerCount() const = 0;
    // The record of the player at a seat orientation; an empty record for an empty seat.
    virtual const PlayerData& player(int orientation) const = 0;
    // The wind of the player at the bottom seat, 0 when there is none.
    virtual int bottomWind() const = 0;

    // The moving tile in dealt-tile slot i (0..52); none for an empty slot or another index.
    virtual TileAnimation* dealtTile(int i) const = 0;
    // Destroys what slot i holds and keeps tile there. Outside 0..52 the tile is destroyed
    // (warned): a deal never writes past the slots.
    virtual void setDealtTile(int i, std::unique_ptr<TileAnimation> tile) = 0;

    // Sounds of the table play only while it is visible.
    virtual bool isTableVisible() const = 0;
};
