/*
 * Stands in for the real table host in scene tests: the public fields at the end hold the table
 * info, scene, view, city view, per-seat hidden hands, wind markers, wind points and player data,
 * and the overrides simply return them. Views it never holds come back as nullptr. Seat-indexed
 * getters check the index with valid and fall back to nullptr, a null QPointF or a shared empty
 * PlayerData. setWindPosition records the point and moves the matching marker, so a test can read
 * both back. Dealt-tile slots own their animations, and refusedSlots counts stores outside the
 * range.
 */
#pragma once

// A table host made of whatever items a test hands it: every item it is not given is none.
// Wind points are stored and move the host's markers, as a window's layout would.

#include "domain/TableInfo.h"
#include "domain/Tile.h"
#include "scene/TableHost.h"
#include "scene/TileAnimation.h"
#include "scene/WindView.h"

#include <QGraphicsScene>

#include <array>
#include <memory>

class FakeTableHost : public TableHost {
public:
    const TableInfo& tableInfo() const override { return info; }
    GameGraphicsScene* scene() const override { return gameScene; }
    QGraphicsView* view() const override { return tableView; }
    QWidget* turnTimer() const override { return nullptr; }
    CityView* cityView() const override { return city; }
    // The given view is not kept: the unique_ptr parameter is destroyed on return, and cityView
    // keeps returning whatever the test put into city.
    void setCityView(std::unique_ptr<CityView>) override { }
    void updateCityView(int) override { }
    HandView* handView() const override { return nullptr; }
    HiddenHandView* hiddenHandView(int orientation) const override
    {
        return valid(orientation) ? hidden[std::size_t(orientation)] : nullptr;
    }
    DiscardView* discardView(int) const override { return nullptr; }
    DeclaredView* declaredView(int) const override { return nullptr; }
    PrevalentWindView* prevalentWindView() const override { return nullptr; }
    WindView* windView(int orientation) const override
    {
        return valid(orientation) ? winds[std::size_t(orientation)] : nullptr;
    }
    PlayerActionView* playerActionView(int) const override { return nullptr; }
    RiichiStickView* riichiStickView(int) const override { return nullptr; }

    // The point is stored even when that seat has no marker, so windPosition still returns it
    // later.
    void setWindPosition(int i, QPointF point) override
    {
        if (!valid(i))
            return;
        points[std::size_t(i)] = point;
        if (WindView* marker = winds[std::size_t(i)])
            marker->setPos(point);
    }
    QPointF windPosition(int i) const override { return valid(i) ? points[std::size_t(i)] : QPointF(); }

    int playerCount() const override { return players; }
    const PlayerData& player(int orientation) const override
    {
        // Built once and shared by every out-of-range call, so a caller always gets a valid
        // reference.
        static const PlayerData none;
        return valid(orientation) ? seats[std::size_t(orientation)] : none;
    }
    int bottomWind() const override { return wind; }

    TileAnimation* dealtTile(int i) const override
    {
        return i >= 0 && i < DealtTileSlots ? dealt[std::size_t(i)].get() : nullptr;
    }
    // Storing into an occupied slot destroys the animation held there; when the index is rejected,
    // the animation passed in is destroyed on return and the refusal is counted.
    void setDealtTile(int i, std::unique_ptr<TileAnimation> tile) override
    {
        if (i >= 0 && i < DealtTileSlots)
            dealt[std::size_t(i)] = std::move(tile);
        else
            ++refusedSlots;
    }

    bool isTableVisible() const override { return visible; }

    // Seat indices run from 0 to SeatCount − 1; every seat-indexed getter and setter goes through
    // this check.
    static bool valid(int i) { return i >= 0 && i < SeatCount; }

    TableInfo info;
    GameGraphicsScene* gameScene = nullptr;
    QGraphicsView* tableView = nullptr;
    CityView* city = nullptr;
    std::array<HiddenHandView*, 4> hidden {};
    std::array<WindView*, 4> winds {};
    std::array<QPointF, 4> points {};
    std::array<PlayerData, 4> seats {};
    std::array<std::unique_ptr<TileAnimation>, DealtTileSlots> dealt;
    // Reported as is by playerCount, independently of which entries in seats are filled.
    int players = 4;
    int wind = 0;
    bool visible = true;
    // Lets a test assert how many setDealtTile calls were turned away.
    int refusedSlots = 0;
};
