/*
 * Turns a wall state (live, dead and dealt counts, dead-wall position, indicator tiles) into a
 * ring of stack kinds, and draws it. WallLayout computes the stacks and the live and dead ends for
 * a square ring of four sides and for a single compact row. CityView holds the state and ruleset
 * and two WallSource objects that tile animations use to take tiles from the live end or the dead
 * end; a take advances the state and lays the wall again. SquareCityView spreads the ring over
 * four WallView sides rotated by the seat wind; CompactCityView shows one row plus the remaining
 * count.
 */
#include "scene/CityView.h"

#include "domain/RulesetInfo.h"
#include "domain/TableInfo.h"
#include "scene/SceneLog.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TileView.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

#include <algorithm>

namespace {

constexpr int SidesPerRing = 4;

// A remainder that is never negative, for example mod(-1, 72) == 71.
int mod(int a, int b)
{
    const int r = a % b;
    return r < 0 ? r + b : r;
}

// One more tile on stack s of the ring; a stack never grows beyond three.
void addWallTile(std::vector<int>& kinds, int s)
{
    // s wraps around the ring; a stack already holding three tiles, or any other kind, stays as it
    // is.
    int& kind = kinds[std::size_t(mod(s, int(kinds.size())))];
    if (kind == TileImages::Empty)
        kind = TileImages::OneTile;
    else if (kind == TileImages::OneTile)
        kind = TileImages::TwoTiles;
    else if (kind == TileImages::TwoTiles)
        kind = TileImages::ThreeTiles;
}

// Lays tiles onto a ring, two a stack, never more than the ring holds: tiles from the first
// one laid on count against one round of the ring, the rest are dropped.
class Ring {
public:
    explicit Ring(std::vector<int>& kinds)
        : m_kinds(kinds)
    {
    }

    // Tile t goes onto stack t / 2, so each pair of tile numbers fills one stack. Laying stops
    // once a tile is a full round (twice the ring's stacks) past the first tile ever laid; for
    // example, with 72 stacks and a first tile of 10, tile 154 clips and ends the call.
    void addTiles(int from, int to)
    {
        for (int t = from; t < to; ++t) {
            if (m_first < 0)
                m_first = t;
            if (t - m_first >= 2 * int(m_kinds.size())) {
                m_clipped = true;
                return;
            }
            addWallTile(m_kinds, t / 2);
        }
    }

    // The last stack a tile could be laid on (unwrapped), or -1 before the first tile.
    int lastStack() const { return m_first < 0 ? -1 : (m_first + 2 * int(m_kinds.size()) - 1) / 2; }
    bool clipped() const { return m_clipped; }

private:
    std::vector<int>& m_kinds;
    int m_first = -1;
    bool m_clipped = false;
};

// Server counts brought into a ring of tiles: 0 .. tiles.
int clampCount(int count, int tiles)
{
    return std::clamp(count, 0, tiles);
}

}

namespace WallLayout {

// Maps a ruleset number to the layout style that square and compact switch on; any number not
// listed gets style 2.
int style(int ruleset)
{
    switch (ruleset) {
    case 0:
        return 1;
    case 2:
    case 3:
    case 4:
        return 0;
    case 5:
        return 3;
    default:
        return 2;
    }
}

// An unknown ruleset gets 18 stacks per side. Otherwise the side is long enough both for the
// ruleset's own count and for the whole wall, four sides of two-tile stacks: (wallSize + 7) / 8
// rounds up, so 136 tiles need 17 stacks.
int stacksPerSide(int ruleset)
{
    const std::optional<Ruleset> known = rulesetFromInt(ruleset);
    if (!known)
        return 18;
    const RulesetInfo& info = rulesetInfo(*known);
    const int wallSize = info.deadWallSize() + info.liveWallSize();
    return std::max(info.wallStacksPerSide(), (wallSize + 7) / 8);
}

WallStacks square(int style, int stacksPerSide, const CityWallState& state)
{
    // At least one stack per side, so S is never zero.
    const int S = SidesPerRing * std::max(stacksPerSide, 1);
    WallStacks result;
    // An empty state draws a full wall of two-tile stacks.
    result.kinds.assign(std::size_t(S), state.isEmpty() ? TileImages::TwoTiles : TileImages::Empty);
    if (state.isEmpty())
        return result;

    // Each count is kept within the tiles a full ring holds.
    const int tiles = 2 * S;
    const int live = clampCount(state.live, tiles);
    const int dead = clampCount(state.dead, tiles);
    const int dealt = clampCount(state.dealt, tiles);
    const int deadPos = mod(state.deadPos, S);
    // B is the stack where dealing has reached; dead-wall position 5 with 52 tiles dealt gives B =
    // 31.
    const int B = deadPos + dealt / 2;
    Ring ring(result.kinds);
    int front = 0;
    int back = B;

    switch (style) {
    case 0: {
        // Dead-wall tiles are laid first, then the indicators from two stacks past the dead-wall
        // position, at most one per stack of the ring, then the live tiles right after the dead
        // ones.
        const int start = 2 * deadPos + dealt;
        ring.addTiles(start, start + dead);
        int k = 0;
        for (const tile t : state.indicators) {
            if (k >= S)
                break;
            result.indicators[mod(deadPos + 2 + k, S)] = t;
            ++k;
        }
        ring.addTiles(start + dead, start + dead + live);
        front = B + (live + 1) / 2 + (dead + 1) / 2;
        break;
    }
    case 1:
    case 3: {
        // m is the number of dead-wall stacks laid two high, half the dead count rounded up less
        // one, never below zero.
        const int m = std::max((dead + 1) / 2 - 1, 0);
        if (dead < 13) {
            ring.addTiles(2 * deadPos + dealt, 2 * deadPos + dealt + dead);
        } else {
            // With 14 dead, m = 6: stacks B .. B+5 get two tiles each, then B+1 and B+4 a third;
            // with 13 only B+4 gets the third.
            ring.addTiles(2 * B, 2 * (B + m));
            // The loose tiles lying on top of the dead wall.
            if (dead == 14)
                addWallTile(result.kinds, B + 1);
            addWallTile(result.kinds, B + 4);
        }
        // One stack stays empty between the dead wall and the live wall.
        const int liveStart = 2 * (B + m) + 2;
        ring.addTiles(liveStart, liveStart + live);
        front = B + (live + 1) / 2 + m;
        // The dead end is the stack with the loose tile that goes next: B+4 with 13 dead, B+1 with
        // 14, B otherwise.
        back = dead == 13 ? B + 4 : dead == 14 ? B + 1 : B;
        break;
    }
    default: {
        const int start = 2 * deadPos + dealt;
        // Only the live wall is drawn; front is the stack of its last tile. Dead-wall position 0,
        // 52 dealt and 70 live give 0 + 123 / 2 - 1 = 60, the stack of tile 121.
        ring.addTiles(start, start + live);
        front = deadPos + (dealt + live + 1) / 2 - 1;
        break;
    }
    }

    if (ring.clipped()) {
        // The live end is the last stack that was laid.
        front = std::min(front, ring.lastStack());
        result.clipped = true;
    }
    // front and back are wrapped into 0 .. S-1 for the views.
    result.front = mod(front, S);
    result.back = mod(back, S);
    return result;
}

WallStacks compact(int style, const CityWallState& state)
{
    constexpr int S = CompactCityView::Stacks;
    constexpr int DeadWallEnd = 14;
    constexpr int ShownLive = 4;
    WallStacks result;
    // Unlike the square layout, the compact row counts as empty only when both live and dead are
    // zero.
    const bool empty = state.live == 0 && state.dead == 0;
    result.kinds.assign(std::size_t(S), empty ? TileImages::TwoTiles : TileImages::Empty);
    if (empty)
        return result;

    const int live = std::max(state.live, 0);
    const int dead = std::max(state.dead, 0);
    // dealt counts only within the dead-wall part of the row, tiles 0 .. 13.
    const int dealt = clampCount(state.dealt, DeadWallEnd);
    Ring ring(result.kinds);
    switch (style) {
    case 0: {
        // The dead wall fills from tile dealt up to tile 14, indicators go on stacks 2 and up, and
        // at most four live tiles follow from stack 7.
        ring.addTiles(dealt, DeadWallEnd);
        int k = 0;
        for (const tile t : state.indicators) {
            if (k + 2 >= S)
                break;
            result.indicators[k + 2] = t;
            ++k;
        }
        ring.addTiles(DeadWallEnd, DeadWallEnd + std::min(live, ShownLive));
        break;
    }
    case 1:
    case 3:
        if (dead < 13) {
            ring.addTiles(0, dead);
        } else {
            // Twelve dead tiles on stacks 0 .. 5, then loose tiles on stacks 1 and 4; stack 6
            // stays empty before the live tiles at stack 7.
            ring.addTiles(0, 12);
            if (dead == 14)
                addWallTile(result.kinds, 1);
            addWallTile(result.kinds, 4);
        }
        ring.addTiles(DeadWallEnd, DeadWallEnd + std::min(live, ShownLive));
        break;
    default:
        // The live tiles from the row's start, at most the row's full two-tile capacity.
        ring.addTiles(0, std::min(live, 2 * S));
        break;
    }
    return result;
}

}

// One end of a city view's wall as a tile animation source.
class CityView::WallSource final : public TileAnimationSource {
public:
    WallSource(CityView& view, bool back)
        : m_view(view)
        , m_back(back)
    {
    }

    using TileAnimationSource::positions;
    using TileAnimationSource::take;

    // n copies of the end's current frame; a negative n gives none.
    TileKeyFrames positions(int n) override
    {
        return TileKeyFrames(std::size_t(std::max(n, 0)), m_view.endFrame(m_back));
    }

    // Applies single takes until n is reached or the state stops changing, that is when the wall
    // has nothing more to give, then lays the wall once.
    void take(int n) override
    {
        // More than any wall holds: a wild count cannot keep the window busy.
        constexpr int MaxTiles = 1024;
        for (int i = 0; i < std::min(n, MaxTiles); ++i) {
            const CityWallState next = m_view.afterTake(m_back);
            if (next == m_view.m_state)
                break;
            m_view.m_state = next;
        }
        m_view.layWall();
    }

private:
    CityView& m_view;
    bool m_back;
};

// Each source keeps a reference to this view; the view owns both, so neither outlives it.
CityView::CityView(QObject* parent)
    : QObject(parent)
    , m_liveSource(std::make_unique<WallSource>(*this, false))
    , m_deadSource(std::make_unique<WallSource>(*this, true))
{
}

CityView::~CityView() = default;

void CityView::warnClipped(const CityWallState& state)
{
    // Only the first clipped state of a view's lifetime is logged; the flag is never cleared.
    if (m_warnedClipped)
        return;
    m_warnedClipped = true;
    qCWarning(lcScene) << "wall: state does not fit the ring, drawing what fits - live" << state.live << "dead"
                       << state.dead << "dead-wall position" << state.deadPos << "dealt" << state.dealt;
}

// Works on a copy, so m_state is untouched; an unknown ruleset is treated as Classic.
CityWallState CityView::afterTake(bool back) const
{
    CityWallState next = m_state;
    const Ruleset ruleset = rulesetFromInt(m_ruleset).value_or(Ruleset::Classic);
    wallTilesTaken(ruleset, 1, back, next.live, next.dead, next.dealt);
    return next;
}

// --- SquareCityView ---

SquareCityView::SquareCityView(QGraphicsScene* scene, QObject* parent)
    : CityView(parent)
    , m_scene(scene)
    , m_inScene(scene != nullptr)
{
    // placeSides lays the wall again, so the end points come from the placed sides.
    buildSides();
    layWall();
    placeSides();
}

// m_inScene records that a scene was given; when m_scene now reads null, the pointers release
// their items instead of deleting them a second time.
SquareCityView::~SquareCityView()
{
    // Items of a scene that is gone were deleted with it.
    if (m_inScene && !m_scene) {
        for (auto& side : m_sides)
            (void)side.release();
    }
}

void SquareCityView::buildSides()
{
    for (int j = 0; j < SidesPerRing; ++j) {
        // The old side is deleted before its replacement is created and added.
        m_sides[std::size_t(j)].reset();
        m_sides[std::size_t(j)] = std::make_unique<WallView>(j, m_stacksPerSide);
        if (m_scene)
            m_scene->addItem(m_sides[std::size_t(j)].get());
    }
}

WallView* SquareCityView::side(int orientation) const
{
    return orientation >= 0 && orientation < SidesPerRing ? m_sides[std::size_t(orientation)].get() : nullptr;
}

void SquareCityView::setGameSettings(const TableInfo& info)
{
    m_ruleset = info.ruleset;
    const int stacks = WallLayout::stacksPerSide(info.ruleset);
    // A new stack count rebuilds the sides; fewer than 18 stacks per side are drawn centred on
    // each edge.
    const bool rebuilt = stacks != m_stacksPerSide;
    if (rebuilt) {
        m_stacksPerSide = stacks;
        m_centred = stacks < 18;
        buildSides();
    }
    const int style = WallLayout::style(info.ruleset);
    // Nothing is laid again when neither the style nor the sides changed.
    if (style == m_style && !rebuilt)
        return;
    m_style = style;
    layWall();
    placeSides();
}

void SquareCityView::setupWall(int wind, int live, int dead, int deadPos, int dealt, const tile_vector& indicators)
{
    m_state = CityWallState { wind, live, dead, deadPos, dealt, indicators };
    layWall();
}

// The other wall fields are kept; only the indicator list grows.
void SquareCityView::addDoraTile(tile t)
{
    tile_vector indicators = m_state.indicators;
    indicators.push_back(t);
    setupWall(m_state.wind, m_state.live, m_state.dead, m_state.deadPos, m_state.dealt, indicators);
}

TileAnimationSource* SquareCityView::wallSource(bool back)
{
    return back ? m_deadSource.get() : m_liveSource.get();
}

void SquareCityView::layWall()
{
    // Side j shows the quarter of the ring starting at stack ((j + wind) % 4) * P, so the seat
    // wind rotates the ring. The end sides reverse that: with P = 17 and wind 1, front stack 40
    // lies in quarter 2 and so on side 1.
    const WallStacks stacks = WallLayout::square(m_style, m_stacksPerSide, m_state);
    if (stacks.clipped)
        warnClipped(m_state);
    const int P = m_stacksPerSide;
    const int wind = ((m_state.wind % SidesPerRing) + SidesPerRing) % SidesPerRing;
    for (int j = 0; j < SidesPerRing; ++j)
        m_sides[std::size_t(j)]->setStacks(((j + wind) % SidesPerRing) * P, stacks.kinds, stacks.indicators);
    m_frontSide = (((stacks.front / P) - wind) % SidesPerRing + SidesPerRing) % SidesPerRing;
    m_backSide = (((stacks.back / P) - wind) % SidesPerRing + SidesPerRing) % SidesPerRing;
    const WallView& front = *m_sides[std::size_t(m_frontSide)];
    const WallView& back = *m_sides[std::size_t(m_backSide)];
    m_frontPoint = front.pos() + front.stackPos(stacks.front % P);
    m_backPoint = back.pos() + back.stackPos(stacks.back % P);
}

TileKeyFrame SquareCityView::endFrame(bool back) const
{
    return back ? TileKeyFrame { m_backPoint, TileImages::OneTile, m_backSide }
                : TileKeyFrame { m_frontPoint, TileImages::OneTile, m_frontSide };
}

void SquareCityView::setPosition(QPoint position)
{
    m_position = position;
    placeSides();
}

// Without centring the sides abut at their corners from the given position; with centring, D and E
// are the full width and height and each side sits in the middle of its edge.
void SquareCityView::placeSides()
{
    const WallView& bottom = *m_sides[BOTTOM];
    const WallView& right = *m_sides[RIGHT];
    const WallView& top = *m_sides[TOP];
    const WallView& left = *m_sides[LEFT];
    const int x = m_position.x();
    const int y = m_position.y();
    if (!m_centred) {
        m_sides[LEFT]->setPos(x, y);
        m_sides[TOP]->setPos(x + left.width(), y);
        m_sides[RIGHT]->setPos(x + top.width(), y + top.height());
        m_sides[BOTTOM]->setPos(x, y + left.height());
    } else {
        const int D = bottom.width() + 2 * right.width();
        const int E = 2 * bottom.height() + right.height();
        m_sides[LEFT]->setPos(x, y + (E - left.height()) / 2);
        m_sides[TOP]->setPos(x + (D - top.width()) / 2, y);
        m_sides[RIGHT]->setPos(x + D - right.width(), y + (E - right.height()) / 2);
        m_sides[BOTTOM]->setPos(x + (D - top.width()) / 2, y + E - bottom.height());
    }
    // The end points follow the sides.
    layWall();
}

void SquareCityView::setLightPosition(QPointF position)
{
    for (const auto& side : m_sides)
        side->setLightPosition(position);
}

void SquareCityView::updateLayout()
{
    for (const auto& side : m_sides)
        side->updateLayout();
    placeSides();
}

// The centred width matches D in placeSides: bottom plus two right sides; height likewise matches
// E.
int SquareCityView::width() const
{
    const int w = m_sides[BOTTOM]->width() + m_sides[RIGHT]->width();
    return m_centred ? w + m_sides[RIGHT]->width() : w;
}

int SquareCityView::height() const
{
    const int h = m_sides[BOTTOM]->height() + m_sides[RIGHT]->height();
    return m_centred ? h + m_sides[BOTTOM]->height() : h;
}

int SquareCityView::depth() const
{
    return m_sides[BOTTOM]->depth();
}

QRectF SquareCityView::rect() const
{
    // The height includes the wall's depth below the stacks.
    return QRectF(0, 0, width(), height() + depth());
}

// The area inside the four sides, moved down by the depth.
QRectF SquareCityView::centreRect() const
{
    const int sideWidth = m_sides[RIGHT]->width();
    const int sideHeight = m_sides[BOTTOM]->height();
    return QRectF(sideWidth, sideHeight + depth(), width() - 2 * sideWidth, height() - 2 * sideHeight - depth());
}

QSizeF SquareCityView::baseSize() const
{
    const WallView& bottom = *m_sides[BOTTOM];
    const WallView& right = *m_sides[RIGHT];
    int w = bottom.baseWidth() + right.baseWidth();
    int h = bottom.baseHeight() + right.baseHeight();
    if (m_centred) {
        w += right.baseWidth();
        h += bottom.baseHeight();
    }
    return QSizeF(w, h + bottom.baseDepth());
}

// --- CompactCityView ---

CompactCityView::CompactCityView(QGraphicsScene* scene, QObject* parent)
    : CityView(parent)
    , m_scene(scene)
    , m_inScene(scene != nullptr)
    , m_wall(std::make_unique<WallView>(BOTTOM, Stacks))
    , m_count(std::make_unique<QGraphicsSimpleTextItem>())
    , m_shadow(std::make_unique<QGraphicsSimpleTextItem>())
{
    // The count in faint white sits above its darker shadow by z value; items join a scene only
    // when one was given.
    QFont font;
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    m_count->setFont(font);
    m_count->setBrush(QColor(255, 255, 255, 80));
    m_count->setPen(Qt::NoPen);
    m_count->setZValue(2);
    m_count->setToolTip(tr("Remaining tiles"));
    m_shadow->setFont(font);
    m_shadow->setBrush(QColor(0, 0, 0, 64));
    m_shadow->setPen(Qt::NoPen);
    m_shadow->setZValue(1);
    if (m_scene) {
        m_scene->addItem(m_count.get());
        m_scene->addItem(m_shadow.get());
        m_scene->addItem(m_wall.get());
    }
    m_wall->setPos(0, 0);
    layWall();
    layoutTexts();
}

CompactCityView::~CompactCityView()
{
    // Items of a scene that is gone were deleted with it.
    if (m_inScene && !m_scene) {
        (void)m_wall.release();
        (void)m_count.release();
        (void)m_shadow.release();
    }
}

void CompactCityView::setGameSettings(const TableInfo& info)
{
    m_ruleset = info.ruleset;
    // The compact row has a fixed stack count, so only the style matters.
    const int style = WallLayout::style(info.ruleset);
    if (style == m_style)
        return;
    m_style = style;
    layWall();
    m_wall->setPos(m_position);
    layoutTexts();
}

// The wind and dead-wall position are ignored; the row always starts at stack 0.
void CompactCityView::setupWall(int, int live, int dead, int, int dealt, const tile_vector& indicators)
{
    m_state = CityWallState { 0, live, dead, 0, dealt, indicators };
    layWall();
}

void CompactCityView::addDoraTile(tile t)
{
    tile_vector indicators = m_state.indicators;
    indicators.push_back(t);
    setupWall(0, m_state.live, m_state.dead, 0, m_state.dealt, indicators);
}

TileAnimationSource* CompactCityView::wallSource(bool back)
{
    return back ? m_deadSource.get() : m_liveSource.get();
}

void CompactCityView::layWall()
{
    const bool empty = m_state.live == 0 && m_state.dead == 0;
    // The count shows the live tiles and is blank for an empty wall.
    const QString text = empty ? QString() : QString::number(m_state.live);
    m_count->setText(text);
    m_shadow->setText(text);
    const WallStacks stacks = WallLayout::compact(m_style, m_state);
    m_wall->setStacks(0, stacks.kinds, stacks.indicators);
    layoutTexts();
}

TileKeyFrame CompactCityView::endFrame(bool back) const
{
    // The dead end is the row's first stack and the live end its last.
    return TileKeyFrame { m_wall->pos() + m_wall->stackPos(back ? 0 : Stacks - 1), TileImages::OneTile, BOTTOM };
}

void CompactCityView::setPosition(QPoint position)
{
    m_position = position;
    m_wall->setPos(position);
    layoutTexts();
}

void CompactCityView::layoutTexts()
{
    const int wh = m_wall->height();
    const int dp = m_wall->depth();
    // The text height after its vertical scale, so a scaled count stays centred over the wall's
    // height plus depth.
    const qreal th = m_count->boundingRect().height() * m_count->transform().m22();
    const QPointF at(m_position.x() + m_wall->width() + dp / 2, m_position.y() + int((wh + dp - th) * 0.5));
    m_count->setPos(at);
    // The shadow is offset by an eighth of the wall height in both directions.
    const int g = int(wh * 0.125);
    m_shadow->setPos(at + QPointF(g, g));
}

void CompactCityView::setLightPosition(QPointF position)
{
    m_wall->setLightPosition(position);
}

void CompactCityView::updateLayout()
{
    m_wall->updateLayout();
    layWall();
    // The text scales with the wall, 1 at a wall height of 24; a wall 48 high gives 2.
    const qreal f = m_wall->height() / 24.0;
    m_count->setTransform(QTransform::fromScale(f, f));
    m_shadow->setTransform(QTransform::fromScale(f, f));
    m_wall->setPos(m_position);
    layoutTexts();
}

int CompactCityView::wallWidth() const
{
    return m_wall->width();
}

QRectF CompactCityView::rect() const
{
    return QRectF(0, 0, m_wall->width(), m_wall->height() + m_wall->depth());
}

QSizeF CompactCityView::baseSize() const
{
    return QSizeF(m_wall->baseWidth(), m_wall->baseHeight() + m_wall->baseDepth());
}
