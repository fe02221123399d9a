/*
 * Deals the opening hand as a timed animation. start builds one moving tile per dealt tile, each
 * taken from the wall source's next position and aimed at the next free place in the receiving
 * seat's hidden hand, then runs the shared time line. A fixed per-player-count table says which
 * wind gets each tile. finish stops the line and snaps this deal's tiles to their ends, and only
 * touches host slots that still run on this animation's time line.
 */
#include "scene/DealStartHandAnimation.h"

#include "scene/CityView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HiddenHandView.h"
#include "scene/SceneLog.h"
#include "scene/TableHost.h"

#include <exception>

namespace {

using Order = std::array<std::int8_t, DealStartHandAnimation::MaxTiles>;

// Three passes of four tiles to each wind in turn, then one each, then one more for East;
// entries past the last dealt tile are 0.
constexpr Order dealOrder(std::initializer_list<int> winds)
{
    Order order {};
    int i = 0;
    for (int pass = 0; pass < 3; ++pass)
        for (const int w : winds)
            for (int k = 0; k < 4; ++k)
                order[std::size_t(i++)] = std::int8_t(w);
    for (const int w : winds)
        order[std::size_t(i++)] = std::int8_t(w);
    // Index i is now one past the single tiles, and setting it to 0 gives East the extra tile. For
    // four winds this is entry 52, the last of MaxTiles; for two winds it is entry 26, which
    // tileCount(2) = 27 still covers.
    order[std::size_t(i)] = 0;
    return order;
}

// Indexed by players - 2.
constexpr std::array<Order, 3> dealOrders {
    dealOrder({ 0, 2 }),
    dealOrder({ 0, 1, 2 }),
    dealOrder({ 0, 1, 2, 3 }),
};

// Keeps the result in 0..3 even for negative v: mod4(-2) is 2, where -2 % 4 alone gives -2.
int mod4(int v)
{
    return ((v % 4) + 4) % 4;
}

}

int DealStartHandAnimation::tileCount(int players)
{
    return players >= MinPlayers && players <= MaxPlayers ? 13 * players + 1 : 0;
}

int DealStartHandAnimation::dealWind(int players, int i)
{
    if (players < MinPlayers || players > MaxPlayers || i < 0 || i >= MaxTiles)
        return 0;
    return dealOrders[std::size_t(players - MinPlayers)][std::size_t(i)];
}

qreal DealStartHandAnimation::startTime(int i)
{
    // Four consecutive indices share a start. Tile 5 starts at 4 × 0.667 / 53 ≈ 0.050, and the
    // last tile, 52, starts at ≈ 0.654, so with the 0.333 flight it lands before 1.
    return (i - i % 4) * 0.667 / MaxTiles;
}

qreal DealStartHandAnimation::endTime(int i)
{
    return startTime(i) + 0.333;
}

DealStartHandAnimation::DealStartHandAnimation(TableHost* host, QObject* parent)
    : DealStartHandAnimation(host, nullptr, parent)
{
}

DealStartHandAnimation::DealStartHandAnimation(TableHost* host, TileAnimationSource* wall, QObject* parent)
    : GameWindowAnimation(Duration, parent)
    , m_host(host)
    , m_wall(wall)
{
    // Seat and player count are read once here; later changes at the host do not reach this
    // animation.
    if (m_host) {
        m_bottomWind = m_host->bottomWind();
        m_players = m_host->playerCount();
    }
}

DealStartHandAnimation::~DealStartHandAnimation() = default;

TileAnimationSource* DealStartHandAnimation::wallSource() const
{
    if (m_wall)
        return m_wall;
    CityView* city = m_host ? m_host->cityView() : nullptr;
    return city ? city->wallSource(false) : nullptr;
}

void DealStartHandAnimation::start(bool skip)
{
    if (skip)
        return;
    if (tileCount(m_players) == 0) {
        // The deal table and the host's slots hold deals of 2 to 4 players only.
        qCWarning(lcScene) << "deal: no deal for" << m_players << "players";
        return;
    }
    // A throw mid-deal keeps the tiles already set up, and m_dealtCount counts them, so the time
    // line still runs for them.
    try {
        deal();
    } catch (const std::exception& e) {
        qCWarning(lcScene) << "deal stopped:" << e.what();
    }
    if (m_dealtCount > 0)
        startTimeLine();
}

void DealStartHandAnimation::deal()
{
    TileAnimationSource* wall = wallSource();
    QGraphicsScene* scene = m_host ? m_host->scene() : nullptr;
    if (!wall || !scene) {
        qCWarning(lcScene) << "deal: no wall or no scene to deal in";
        return;
    }
    m_dealtCount = 0;
    std::array<int, 4> dealtTo {};
    const int n = tileCount(m_players);
    for (int i = 0; i < n; ++i) {
        // Seat relative to the bottom player: with the bottom seat West (2), a tile for East (0)
        // goes to seat mod4(0 - 2) = 2.
        const int o = mod4(dealWind(m_players, i) - m_bottomWind);
        HiddenHandView* hand = m_host->hiddenHandView(o);
        // The wall's next tile place; it only moves on at take(1) below, after this tile is set
        // up.
        const TileKeyFrames from = wall->positions(1);
        if (from.empty() || !hand) {
            qCWarning(lcScene) << "deal: stopped at tile" << i << (hand ? "with no wall place" : "with no hand");
            return;
        }
        const TileKeyFrame& k = from.front();
        const qreal t0 = startTime(i);
        const qreal t1 = endTime(i);

        // An earlier deal's tile in this slot goes before the new one comes.
        m_host->setDealtTile(i, nullptr);
        auto tile = std::make_unique<TileAnimation>(scene, timeLine(), TileKind, k.orientation, o, t0, t1);
        TileAnimation* moving = tile.get();
        m_host->setDealtTile(i, std::move(tile));
        if (m_host->dealtTile(i) != moving) {
            qCWarning(lcScene) << "deal: the table has no slot" << i;
            return;
        }
        ++m_dealtCount;

        // The per-seat count picks the next free hand place f for that seat.
        const int f = dealtTo[std::size_t(o)];
        const int r = TileAnimationSizes::extent(TileKind, o);
        // Scales are relative to the moving tile's own image at the target seat; a missing size
        // gives 1 instead of dividing by zero.
        const auto scaleTo = [r](int extent) { return r > 0 && extent > 0 ? qreal(extent) / r : qreal(1); };
        moving->setStartPos(k.position);
        moving->setStartScale(scaleTo(TileAnimationSizes::extent(TileKind, k.orientation)));
        moving->setEndPos(hand->tileScenePos(f));
        moving->setEndScale(scaleTo(TileAnimationSizes::extent(4, hand->orientation())));
        // Z starts at the wall place's depth, goes above everything mid-flight with later tiles on
        // top, and ends at the hand place's own depth.
        moving->setZValue(k.position.y());
        moving->setMiddleZValue(i + 1000);
        moving->setEndZValue(hand->tileZValue(f));
        moving->setVisible(true);

        wall->take(1);
        ++dealtTo[std::size_t(o)];
    }
}

void DealStartHandAnimation::finish(bool)
{
    stopTimeLine();
    if (!m_host)
        return;
    // Cut short or not, the tiles land where the deal sends them. A slot that a later deal
    // took over runs on that deal's time line and is left alone.
    for (int i = 0; i < m_dealtCount; ++i) {
        TileAnimation* tile = m_host->dealtTile(i);
        if (tile && tile->timeLine() == timeLine())
            tile->jumpToEnd();
    }
}
