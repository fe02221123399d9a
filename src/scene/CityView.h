#pragma once

#include "domain/Tile.h"
#include "scene/TileAnimation.h"
#include "scene/WallView.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QGraphicsScene;
class QGraphicsSimpleTextItem;
struct TableInfo;

// The wall state the game window passes from its model.
struct CityWallState {
    std::int32_t wind = 0;
    std::int32_t live = 0;
    std::int32_t dead = 0;
    std::int32_t deadPos = 0;
    std::int32_t dealt = 0;
    tile_vector indicators;

    // All zero: no wall state, the wall is drawn full.
    bool isEmpty() const { return live == 0 && dead == 0 && deadPos == 0; }

    friend bool operator==(const CityWallState&, const CityWallState&) = default;
};

// How a ring of stacks looks for one wall state.
struct WallStacks {
    std::vector<int> kinds;
    WallIndicators indicators;
    // Ring stacks of the live end and of the dead-wall end.
    int front = 0;
    int back = 0;
    // The state needed more tiles than the ring holds; only what fits was laid.
    bool clipped = false;
};

namespace WallLayout {

// Wall styles: 0 riichi (indicators on the dead wall), 1 Classic, 2 no dead wall (International
// and unknown rulesets), 3 Hong Kong.
int style(int ruleset);
// Stacks per side for a ruleset: enough that the whole wall never goes round the ring twice.
// 18 for a ruleset outside 0-5.
int stacksPerSide(int ruleset);
// The ring of 4 x stacksPerSide stacks. Counts are clamped to the ring and the dead wall's
// position taken mod the ring, so server values never index outside it.
WallStacks square(int style, int stacksPerSide, const CityWallState& state);
// The nine stacks around the compact wall's dead-wall end.
WallStacks compact(int style, const CityWallState& state);

}

// The wall in the middle of the table. Offers the live end (false) and the dead-wall end (true)
// as tile animation sources; taking tiles from them updates the drawn wall at once.
class CityView : public QObject {
    Q_OBJECT

public:
    explicit CityView(QObject* parent = nullptr);
    ~CityView() override;

    virtual void setGameSettings(const TableInfo& info) = 0;
    virtual void setupWall(int wind, int live, int dead, int deadPos, int dealt, const tile_vector& indicators) = 0;
    virtual void addDoraTile(tile t) = 0;
    virtual TileAnimationSource* wallSource(bool back) = 0;

    virtual void setPosition(QPoint position) = 0;
    virtual void setLightPosition(QPointF position) = 0;
    virtual void updateLayout() = 0;
    virtual QRectF rect() const = 0;
    virtual QSizeF baseSize() const = 0;

    const CityWallState& wallState() const { return m_state; }
    int ruleset() const { return m_ruleset; }
    int style() const { return m_style; }

protected:
    class WallSource;

    // Where tiles leave an end: the key frame of the next tile.
    virtual TileKeyFrame endFrame(bool back) const = 0;
    // Lays the wall out again for the stored state.
    virtual void layWall() = 0;
    // Warns the first time a wall state does not fit.
    void warnClipped(const CityWallState& state);
    // Counters after one tile taken from an end, by the ruleset's wall rules.
    CityWallState afterTake(bool back) const;

    std::int32_t m_ruleset = 0;
    std::int32_t m_style = 2;
    CityWallState m_state;

    std::unique_ptr<TileAnimationSource> m_liveSource;
    std::unique_ptr<TileAnimationSource> m_deadSource;

private:
    bool m_warnedClipped = false;
};

// The four-sided wall of the regular layout.
class SquareCityView final : public CityView {
    Q_OBJECT

public:
    explicit SquareCityView(QGraphicsScene* scene, QObject* parent = nullptr);
    ~SquareCityView() override;

    void setGameSettings(const TableInfo& info) override;
    void setupWall(int wind, int live, int dead, int deadPos, int dealt, const tile_vector& indicators) override;
    void addDoraTile(tile t) override;
    TileAnimationSource* wallSource(bool back) override;

    void setPosition(QPoint position) override;
    void setLightPosition(QPointF position) override;
    void updateLayout() override;
    QRectF rect() const override;
    QSizeF baseSize() const override;

    int width() const;
    int height() const;
    int depth() const;
    QRectF centreRect() const;

    int stacksPerSide() const { return m_stacksPerSide; }
    bool isCentred() const { return m_centred; }
    WallView* side(int orientation) const;
    int frontSide() const { return m_frontSide; }
    QPointF frontPoint() const { return m_frontPoint; }
    int backSide() const { return m_backSide; }
    QPointF backPoint() const { return m_backPoint; }

protected:
    TileKeyFrame endFrame(bool back) const override;
    void layWall() override;

private:
    void buildSides();
    void placeSides();

    QPointer<QGraphicsScene> m_scene;
    bool m_inScene;
    std::array<std::unique_ptr<WallView>, 4> m_sides;
    std::int32_t m_stacksPerSide = 18;
    // Sides shorter than 18 stacks are centred on each other.
    bool m_centred = false;
    QPoint m_position;
    std::int32_t m_frontSide = 0;
    QPointF m_frontPoint;
    QPointF m_backPoint;
    std::int32_t m_backSide = 0;
};

// The short wall of the compact layout: the nine stacks around the dead-wall end and the count
// of tiles left.
class CompactCityView final : public CityView {
    Q_OBJECT

public:
    static constexpr int Stacks = 9;

    explicit CompactCityView(QGraphicsScene* scene, QObject* parent = nullptr);
    ~CompactCityView() override;

    void setGameSettings(const TableInfo& info) override;
    void setupWall(int wind, int live, int dead, int deadPos, int dealt, const tile_vector& indicators) override;
    void addDoraTile(tile t) override;
    TileAnimationSource* wallSource(bool back) override;

    void setPosition(QPoint position) override;
    void setLightPosition(QPointF position) override;
    void updateLayout() override;
    QRectF rect() const override;
    QSizeF baseSize() const override;

    int wallWidth() const;
    WallView* wall() const { return m_wall.get(); }
    QGraphicsSimpleTextItem* countText() const { return m_count.get(); }
    QGraphicsSimpleTextItem* shadowText() const { return m_shadow.get(); }

protected:
    TileKeyFrame endFrame(bool back) const override;
    void layWall() override;

private:
    void layoutTexts();

    QPointer<QGraphicsScene> m_scene;
    bool m_inScene;
    std::unique_ptr<WallView> m_wall;
    std::unique_ptr<QGraphicsSimpleTextItem> m_count;
    std::unique_ptr<QGraphicsSimpleTextItem> m_shadow;
    QPoint m_position;
};
