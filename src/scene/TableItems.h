#pragma once

#include "domain/TableInfo.h"
#include "domain/Tile.h"
#include "scene/TableHost.h"

#include <QPointF>
#include <QSize>

#include <array>
#include <memory>
#include <optional>

class GameTableLayout;
class TileAnimationSource;
struct TileScale;

// The table's scene and every item on it, made once and kept for the table's life, with the
// state the layouts and the deal read: the table info, the players by seat, the wall state, the
// wind points and the dealt tiles. The game window owns one; the table viewer and the tests use
// it alone. The view is the caller's: it is given the scene here and must outlive this object's
// use of it.
//
// Stacking on the table (z-values): the groups of tiles lie at 0 and stack their own tiles; the
// wall sides set their own; wind markers and claim pictures stand at 100 over the tiles, riichi
// sticks at -1 under them, the top seat's melds at -100 under everything, and the moving tiles
// of animations fly at 200 and above.
class TableItems final : public TableHost {
public:
    static constexpr double MarkerZ = 100;
    static constexpr double ClaimZ = 100;
    static constexpr double StickZ = -1;
    static constexpr double TopMeldsZ = -100;

    explicit TableItems(QGraphicsView* view, QWidget* turnTimer = nullptr);
    ~TableItems() override;

    // How a table's view draws: no frame or scroll bars, smooth pictures, and only the
    // changed parts of the scene repainted.
    static void setUpView(QGraphicsView& view);

    TableItems(const TableItems&) = delete;
    TableItems& operator=(const TableItems&) = delete;

    // --- TableHost ---
    const TableInfo& tableInfo() const override { return m_tableInfo; }
    GameGraphicsScene* scene() const override { return m_scene.get(); }
    QGraphicsView* view() const override { return m_view; }
    QRectF tableRect() const override { return m_tableRect; }
    QWidget* turnTimer() const override { return m_turnTimer; }
    CityView* cityView() const override { return m_city.get(); }
    void setCityView(std::unique_ptr<CityView> city) override;
    void updateCityView(int live) override;
    HandView* handView() const override { return m_hand.get(); }
    HiddenHandView* hiddenHandView(int orientation) const override;
    DiscardView* discardView(int orientation) const override;
    DeclaredView* declaredView(int orientation) const override;
    PrevalentWindView* prevalentWindView() const override { return m_prevalentWind.get(); }
    WindView* windView(int orientation) const override;
    PlayerActionView* playerActionView(int orientation) const override;
    // Hides every seat's claim mark.
    void hideClaimMarks();
    RiichiStickView* riichiStickView(int orientation) const override;
    void setWindPosition(int i, QPointF point) override;
    QPointF windPosition(int i) const override;
    int playerCount() const override;
    const PlayerData& player(int orientation) const override;
    int bottomWind() const override;
    TileAnimation* dealtTile(int i) const override;
    void setDealtTile(int i, std::unique_ptr<TileAnimation> tile) override;
    bool isTableVisible() const override;

    // --- the table's state ---
    // Gives the city view and the claim pictures the ruleset.
    void setTableInfo(const TableInfo& info);
    // The player at a seat orientation; none for an empty seat. The players seated make the
    // player count.
    void setPlayer(int orientation, std::optional<PlayerData> player);
    // The model's wall counters and indicators, stored and pushed into the city view.
    void setWallState(int live, int dead, int deadPos, int dealt, const tile_vector& indicators);

    // --- the layout ---
    // Builds the compact or the regular layout (the new one before the old is deleted); the
    // caller then sizes the view (fitView).
    void setCompactLayout(bool compact);
    bool isCompactLayout() const { return m_compact; }
    GameTableLayout* layout() const { return m_layout.get(); }
    // The view-size step: the table's area and the view's scene rectangle become (0, 0, size),
    // the view's transformation is reset, the game scale and the wind markers' scale follow the layout, the turn timer
    // becomes a square of 0.67 hand tiles, and the items are placed. An empty size places nothing.
    void fitView(QSize size);

    // The wall's live end, where the deal and draws take their tiles; none without a city view.
    TileAnimationSource* liveWallEnd() const;

    // --- the dealt tiles ---
    // Hides every dealt tile (the first tiles after the deal were drawn).
    void hideDealtTiles();
    // Hides the dealt tiles that went to one seat (its hand shows them now).
    void hideDealtTiles(int orientation);
    // Deletes them, as between hands.
    void resetDealtTiles();

private:
    static bool validSeat(int orientation) { return orientation >= 0 && orientation < SeatCount; }

    QGraphicsView* m_view;
    QWidget* m_turnTimer;
    // Deleted last: every item below lives in it.
    std::unique_ptr<GameGraphicsScene> m_scene;
    std::unique_ptr<CityView> m_city;
    std::unique_ptr<HandView> m_hand;
    std::array<std::unique_ptr<HiddenHandView>, SeatCount> m_hiddenHands;
    std::array<std::unique_ptr<DiscardView>, SeatCount> m_discards;
    std::array<std::unique_ptr<DeclaredView>, SeatCount> m_declared;
    std::unique_ptr<PrevalentWindView> m_prevalentWind;
    std::array<std::unique_ptr<WindView>, SeatCount> m_winds;
    std::array<std::unique_ptr<PlayerActionView>, SeatCount> m_claims;
    std::array<std::unique_ptr<RiichiStickView>, SeatCount> m_sticks;
    std::array<QPointF, SeatCount> m_windPoints {};
    QRectF m_tableRect;
    std::array<std::unique_ptr<TileAnimation>, DealtTileSlots> m_dealtTiles;
    std::unique_ptr<GameTableLayout> m_layout;
    bool m_compact = false;

    TableInfo m_tableInfo;
    std::array<std::optional<PlayerData>, SeatCount> m_players;
    // The wall as the model counts it.
    int m_live = 0;
    int m_dead = 0;
    int m_deadPos = 0;
    int m_dealt = 0;
    tile_vector m_indicators;
};
