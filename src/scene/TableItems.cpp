/*
 * Builds the table's scene once: the constructor makes the hand, the prevalent wind and each
 * seat's hidden hand, discards, melds, wind marker, claim picture and riichi sticks, and adds them
 * all to the scene. Seat and slot lookups check the index before using it. fitView turns a view
 * size into a scale and has the current layout place the items, so nothing is placed until
 * setCompactLayout has chosen a layout.
 */
#include "scene/TableItems.h"

#include "scene/CityView.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/PlayerActionView.h"
#include "scene/RiichiStickView.h"
#include "scene/SceneLog.h"
#include "scene/TileAnimation.h"
#include "scene/TileGraphics.h"
#include "scene/WindView.h"

#include <QGraphicsView>
#include <QWidget>

#include <algorithm>

namespace {

// The longest row of melds before the layouts set one.
constexpr double DeclaredLength = 420.0;
// Only this seat's melds are lowered under the other items.
constexpr int TopSeat = 2;

}

void TableItems::setUpView(QGraphicsView& view)
{
    view.setFrameShape(QFrame::NoFrame);
    view.setCacheMode(QGraphicsView::CacheNone);
    view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
}

TableItems::TableItems(QGraphicsView* view, QWidget* turnTimer)
    : m_view(view)
    , m_turnTimer(turnTimer)
    , m_scene(std::make_unique<GameGraphicsScene>())
{
    m_hand = std::make_unique<HandView>();
    // Each item is freed by its unique_ptr before the scene, which is declared first and so
    // destroyed last. A deleted item removes itself from its scene, so the scene does not delete
    // it again.
    m_scene->addItem(m_hand.get());
    // The connection ends by itself when either object is deleted.
    QObject::connect(m_hand.get(), &HandView::tileClicked, m_scene.get(), &GameGraphicsScene::onTileClick);

    m_prevalentWind = std::make_unique<PrevalentWindView>();
    m_prevalentWind->setZValue(MarkerZ);
    m_scene->addItem(m_prevalentWind.get());

    for (int i = 0; i < SeatCount; ++i) {
        const auto seat = std::size_t(i);
        m_hiddenHands[seat] = std::make_unique<HiddenHandView>(i);
        m_discards[seat] = std::make_unique<DiscardView>(i);
        m_declared[seat] = std::make_unique<DeclaredView>(i, DeclaredLength);
        // The top seat's melds lie beyond the wall's far side: whatever reaches over them
        // stands nearer the viewer.
        if (i == TopSeat)
            m_declared[seat]->setZValue(TopMeldsZ);
        m_winds[seat] = std::make_unique<WindView>(i);
        m_winds[seat]->setZValue(MarkerZ);
        m_claims[seat] = std::make_unique<PlayerActionView>(i);
        m_claims[seat]->setZValue(ClaimZ);
        // Shown by the window while a claim is announced.
        m_claims[seat]->hide();
        m_sticks[seat] = std::make_unique<RiichiStickView>(i);
        m_sticks[seat]->setZValue(StickZ);
        m_scene->addItem(m_hiddenHands[seat].get());
        m_scene->addItem(m_discards[seat].get());
        m_scene->addItem(m_declared[seat].get());
        m_scene->addItem(m_winds[seat].get());
        m_scene->addItem(m_claims[seat].get());
        m_scene->addItem(m_sticks[seat].get());
    }
    // Runs the default info through the same path, so the claim pictures have a ruleset from the
    // start.
    setTableInfo(m_tableInfo);
    // A null view is allowed: the scene is built all the same, and the methods that use the view
    // check for it.
    if (m_view)
        m_view->setScene(m_scene.get());
}

TableItems::~TableItems()
{
    // The layout first (it only points at the items), then the moving tiles, then the items.
    m_layout.reset();
    resetDealtTiles();
    // Detaches only while the view still shows this scene, leaving alone a view that has moved to
    // another scene.
    if (m_view && m_view->scene() == m_scene.get())
        m_view->setScene(nullptr);
}

void TableItems::setCityView(std::unique_ptr<CityView> city)
{
    m_city = std::move(city);
}

void TableItems::updateCityView(int live)
{
    if (!m_city)
        return;
    // updateCityView(-1) passes the stored live count and updateCityView(30) passes 30; the other
    // counters are always the stored ones.
    m_city->setupWall(bottomWind(), live == -1 ? m_live : live, m_dead, m_deadPos, m_dealt, m_indicators);
}

HiddenHandView* TableItems::hiddenHandView(int orientation) const
{
    // An orientation outside 0..3 gives null instead of indexing the array; the other methods
    // below that take a seat check the same way.
    return validSeat(orientation) ? m_hiddenHands[std::size_t(orientation)].get() : nullptr;
}

DiscardView* TableItems::discardView(int orientation) const
{
    return validSeat(orientation) ? m_discards[std::size_t(orientation)].get() : nullptr;
}

DeclaredView* TableItems::declaredView(int orientation) const
{
    return validSeat(orientation) ? m_declared[std::size_t(orientation)].get() : nullptr;
}

WindView* TableItems::windView(int orientation) const
{
    return validSeat(orientation) ? m_winds[std::size_t(orientation)].get() : nullptr;
}

PlayerActionView* TableItems::playerActionView(int orientation) const
{
    return validSeat(orientation) ? m_claims[std::size_t(orientation)].get() : nullptr;
}

void TableItems::hideClaimMarks()
{
    for (const auto& claim : m_claims)
        claim->hide();
}

RiichiStickView* TableItems::riichiStickView(int orientation) const
{
    return validSeat(orientation) ? m_sticks[std::size_t(orientation)].get() : nullptr;
}

void TableItems::setWindPosition(int i, QPointF point)
{
    if (!validSeat(i))
        return;
    m_windPoints[std::size_t(i)] = point;
    m_winds[std::size_t(i)]->setPos(point);
}

QPointF TableItems::windPosition(int i) const
{
    return validSeat(i) ? m_windPoints[std::size_t(i)] : QPointF();
}

int TableItems::playerCount() const
{
    // Counts seated players, not the highest seat: players at seats 0 and 2 give 2.
    int n = 0;
    for (const auto& p : m_players)
        n += p.has_value() ? 1 : 0;
    return n;
}

const PlayerData& TableItems::player(int orientation) const
{
    // A static empty record, so the returned reference outlives the call for empty or invalid
    // seats.
    static const PlayerData nobody;
    if (!validSeat(orientation) || !m_players[std::size_t(orientation)])
        return nobody;
    return *m_players[std::size_t(orientation)];
}

int TableItems::bottomWind() const
{
    return m_players[0] ? m_players[0]->wind() : 0;
}

TileAnimation* TableItems::dealtTile(int i) const
{
    return i >= 0 && i < DealtTileSlots ? m_dealtTiles[std::size_t(i)].get() : nullptr;
}

void TableItems::setDealtTile(int i, std::unique_ptr<TileAnimation> tile)
{
    // The rejected tile is deleted with the parameter when the function returns.
    if (i < 0 || i >= DealtTileSlots) {
        qCWarning(lcScene) << "table: no dealt-tile slot" << i;
        return;
    }
    m_dealtTiles[std::size_t(i)] = std::move(tile);
}

bool TableItems::isTableVisible() const
{
    // A minimized window's widgets still report visible, so the window state is checked as well.
    return m_view && m_view->isVisible() && !m_view->window()->isMinimized();
}

void TableItems::setTableInfo(const TableInfo& info)
{
    m_tableInfo = info;
    for (auto& claim : m_claims)
        claim->setGameType(rulesetFromInt(info.ruleset).value_or(Ruleset::Classic));
    // setCityView does not pass this info on to a city view set later.
    if (m_city)
        m_city->setGameSettings(m_tableInfo);
}

void TableItems::setPlayer(int orientation, std::optional<PlayerData> player)
{
    if (validSeat(orientation))
        m_players[std::size_t(orientation)] = std::move(player);
}

void TableItems::setWallState(int live, int dead, int deadPos, int dealt, const tile_vector& indicators)
{
    m_live = live;
    m_dead = dead;
    m_deadPos = deadPos;
    m_dealt = dealt;
    m_indicators = indicators;
    // -1 makes the city view take the live count just stored.
    updateCityView(-1);
}

void TableItems::setCompactLayout(bool compact)
{
    std::unique_ptr<GameTableLayout> layout;
    if (compact)
        layout = std::make_unique<GameTableCompactLayout>(*this);
    else
        layout = std::make_unique<GameTableRegularLayout>(*this);
    m_layout = std::move(layout);
    m_compact = compact;
}

void TableItems::fitView(QSize size)
{
    // QSize::isEmpty is true when either side is below 1, so (0, 600) or a negative width clears
    // the table area.
    m_tableRect = size.isEmpty() ? QRectF() : QRectF(0, 0, size.width(), size.height());
    if (!m_view)
        return;
    // Negative sides are clamped to 0; an explicit rectangle also stops the view's scene rectangle
    // from growing with the items.
    m_view->setSceneRect(0, 0, std::max(size.width(), 0), std::max(size.height(), 0));
    // Drops any zoom or rotation so that scene units are view pixels, matching the rectangle just
    // set.
    m_view->resetTransform();
    TileGraphics* graphics = TileGraphics::instance();
    if (!m_layout || !graphics || size.isEmpty())
        return;
    const TileScale s = m_layout->scaleFor(size.width(), size.height());
    // An unusable scale keeps the previous game scale, marker sizes and positions.
    if (!GameTableLayout::usableScale(s))
        return;
    graphics->setGameScale(s);
    for (auto& wind : m_winds)
        wind->setScale(s.y);
    if (m_turnTimer) {
        // Read after the new game scale is set; hand tiles 60 pixels tall give a 40-pixel square
        // (int(40.2)).
        const int side = int(0.67 * m_hand->tileHeight());
        m_turnTimer->resize(side, side);
    }
    m_layout->placeItems();
}

TileAnimationSource* TableItems::liveWallEnd() const
{
    return m_city ? m_city->wallSource(false) : nullptr;
}

void TableItems::hideDealtTiles()
{
    for (auto& slot : m_dealtTiles) {
        if (slot)
            slot->setVisible(false);
    }
}

void TableItems::hideDealtTiles(int orientation)
{
    for (auto& slot : m_dealtTiles) {
        if (slot && slot->endOrientation() == orientation)
            slot->setVisible(false);
    }
}

void TableItems::resetDealtTiles()
{
    // Each reset deletes the animation, so dealtTile gives null for every slot afterwards.
    for (auto& slot : m_dealtTiles)
        slot.reset();
}
