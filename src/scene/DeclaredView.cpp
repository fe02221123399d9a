/*
 * Lays out the melds a seat has declared. MeldView builds one meld's tile items by stepping a
 * cursor along the seat's row direction, starting one row depth across it, so its extent runs from
 * the origin to the cursor. DeclaredView owns the melds in a list that keeps bonus groups at its
 * end. It places them one after another with half-tile gaps and wraps to a new row when a row
 * would pass the maximum length. It also serves as a tile animation source whose key frames start
 * where the next meld would go.
 */
#include "scene/DeclaredView.h"

#include "scene/SceneLog.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TileView.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// Tile image kinds for upright, face-down and turned tiles, as passed to TileView and to the size
// lookup.
constexpr int FaceUp = 0;
constexpr int FaceDown = 1;
constexpr int Turned = 2;

TilePainter* scaledPainter()
{
    TileGraphics* graphics = TileGraphics::instance();
    return graphics ? &graphics->scaledPainter() : nullptr;
}

TileSize sizeOf(const TilePainter* painter, int orientation, int kind)
{
    const TileImages* images = painter ? painter->images() : nullptr;
    // With no painter or no images every size is 0, so layouts collapse to the origin.
    return images ? images->tileSize(orientation, kind) : TileSize { 0, 0, 0 };
}

bool across(int orientation)
{
    return orientation == BOTTOM || orientation == TOP;
}

// Positions of the chow's tiles, as offsets from its first tile, by claimed offset and claim
// slot: the claimed tile lands at the slot, the other two keep ascending order.
constexpr int ChowOrder[3][3][3] = {
    { { 0, 1, 2 }, { 1, 0, 2 }, { 1, 2, 0 } },
    { { 1, 0, 2 }, { 0, 1, 2 }, { 0, 2, 1 } },
    { { 2, 0, 1 }, { 0, 2, 1 }, { 0, 1, 2 } },
};

// Depth of a meld row across its run: the larger of one upright tile and two turned tiles side by
// side, which an extended kong stacks. It is measured with the unscaled base painter. It is 0 for
// the axis the seat does not use, so meldRowHeight of a side seat is 0.
int rowDepth(int orientation, bool forAcross)
{
    if (across(orientation) != forAcross)
        return 0;
    TileGraphics* graphics = TileGraphics::instance();
    const TilePainter* base = graphics ? &graphics->basePainter() : nullptr;
    const TileSize upright = sizeOf(base, orientation, FaceUp);
    const TileSize turned = sizeOf(base, orientation, Turned);
    return forAcross ? std::max(upright.height, 2 * turned.height) : std::max(upright.width, 2 * turned.width);
}

}

int meldRowHeight(int orientation)
{
    return rowDepth(orientation, true);
}

int meldRowWidth(int orientation)
{
    return rowDepth(orientation, false);
}

// --- MeldView ---

MeldView::MeldView(
    int orientation, int type, tile first, int claimSlot, int claimedOffset, int visibility, QGraphicsItem* parent)
    : GraphicsNode(parent)
    , m_painter(scaledPainter())
    , m_orientation(orientation)
    , m_type(type)
    , m_visibility(visibility)
    , m_claimSlot(claimSlot)
    , m_claimedOffset(claimedOffset)
{
    // A claim slot of -1 means no claimed tile; a chow's claimed offset must also name one of its
    // three tiles.
    const bool badSlot = claimSlot < -1 || claimSlot > 2;
    const bool badOffset = type == CHOW && claimSlot != -1 && (claimedOffset < 0 || claimedOffset > 2);
    if (badSlot || badOffset) {
        qCWarning(lcScene) << "meld: claim slot" << claimSlot << "claimed offset" << claimedOffset
                           << "out of range - drawn unclaimed";
        m_claimSlot = -1;
        m_claimedOffset = -1;
    }
    const int s = m_claimSlot;
    const int v = visibility;
    const int a = first.code;
    const auto code = [](int c) { return tile(std::int8_t(c)); };
    // The cursor must start at the row depth before the first addTile places a tile.
    resetCursor();
    switch (type) {
    case CHOW:
        if (s == -1) {
            for (int i = 0; i < 3; ++i)
                addTile(code(a + i), false, false);
        } else {
            for (int j = 0; j < 3; ++j)
                addTile(code(a + ChowOrder[m_claimedOffset][s][j]), false, s == j);
        }
        break;
    case PONG:
        // Visibility 1 turns only the last tile face down and 2 turns all three; a claim slot's
        // tile is still drawn turned, because addTile prefers turned.
        addTile(first, v == 2, s == 0);
        addTile(first, v == 2, s == 1);
        addTile(first, v == 1 || v == 2, s == 2);
        break;
    case PONG_TO_KONG:
        // Two neighbouring tiles are turned, the claim slot's and the next one, so
        // layoutExtendedKong can stack them: slot 1 turns tiles 1 and 2.
        addTile(first, false, s == 0);
        addTile(first, false, s == 0 || s == 1);
        addTile(first, false, s == 1 || s == 2);
        addTile(first, false, s == 2);
        layoutExtendedKong();
        break;
    case KONG:
        // Visibility 1 turns the two end tiles face down, and 2 turns all four.
        addTile(first, v == 1 || v == 2, s == 0);
        addTile(first, v == 2, s == 1);
        addTile(first, v == 2, false);
        addTile(first, v == 1 || v == 2, s == 2);
        break;
    case PAIR:
        addTile(first, false, s == 0);
        addTile(first, false, s == 1);
        break;
    case BONUS:
    case RIICHI:
        addTile(first, false, false);
        break;
    default:
        throw std::runtime_error("can't create view for unhandled meld-type");
    }
}

MeldView::MeldView(int orientation, int type, const tile_vector& tiles, QGraphicsItem* parent)
    : GraphicsNode(parent)
    , m_painter(scaledPainter())
    , m_orientation(orientation)
    , m_type(type)
{
    resetCursor();
    // Every tile is upright and unclaimed, in the list's order.
    for (const tile t : tiles)
        addTile(t, false, false);
}

MeldView::~MeldView() = default;

TileView* MeldView::tileItem(int i) const
{
    return i >= 0 && i < tileCount() ? m_tiles[std::size_t(i)].get() : nullptr;
}

void MeldView::addTile(tile t, bool faceDown, bool turned)
{
    const int kind = turned ? Turned : faceDown ? FaceDown : FaceUp;
    auto item = std::make_unique<TileView>(m_orientation, kind, t.code);
    item->setPainter(m_painter);
    item->setParentItem(this);
    const int index = tileCount();
    // Right-seat tiles run up the screen, so z falls with index and each lower tile draws over the
    // one above it.
    item->setZValue(m_orientation == RIGHT ? -index : index);
    item->setPos(tilePos(*item, true));
    m_tiles.push_back(std::move(item));
}

void MeldView::resetCursor()
{
    // The coordinate across the run starts at the row depth. Bottom and right tiles are set back
    // from it so their far edges line up, and extent uses it as the meld's depth.
    const TileSize upright = sizeOf(m_painter, m_orientation, FaceUp);
    const TileSize turned = sizeOf(m_painter, m_orientation, Turned);
    if (across(m_orientation))
        m_cursor = QPoint(0, std::max(upright.height, 2 * turned.height));
    else
        m_cursor = QPoint(std::max(upright.width, 2 * turned.width), 0);
}

QPointF MeldView::tilePos(const TileView& item, bool advance)
{
    // The size depends on the kind, so a turned tile advances the cursor by its own width or
    // height.
    const TileSize size = sizeOf(m_painter, m_orientation, item.kind());
    const int tw = size.width;
    const int th = size.height;
    const int cx = m_cursor.x();
    const int cy = m_cursor.y();
    QPointF p;
    switch (m_orientation) {
    case BOTTOM:
        p = QPointF(cx, cy - th);
        if (advance)
            m_cursor.rx() += tw;
        break;
    case RIGHT:
        // The right seat's run climbs, so y is negated; the top seat's run goes leftward with x
        // negated; the default case is the left seat, running down.
        p = QPointF(cx - tw, -(cy + th));
        if (advance)
            m_cursor.ry() += th;
        break;
    case TOP:
        p = QPointF(-(cx + tw), 0);
        if (advance)
            m_cursor.rx() += tw;
        break;
    default:
        p = QPointF(0, cy);
        if (advance)
            m_cursor.ry() += th;
        break;
    }
    return p;
}

void MeldView::layoutExtendedKong()
{
    resetCursor();
    qreal down = 0;
    for (int i = 0; i < tileCount(); ++i) {
        TileView& item = *m_tiles[std::size_t(i)];
        const TileSize size = sizeOf(m_painter, m_orientation, item.kind());
        // The claimed tile is placed without advancing the cursor, so the next tile takes the same
        // place along the run and the two form a stack.
        if (i == m_claimSlot) {
            // The claimed tile moves one tile nearer the table centre; the added tile takes its
            // regular place beside it.
            QPointF p = tilePos(item, false);
            switch (m_orientation) {
            case BOTTOM:
                p.ry() -= size.height;
                break;
            case RIGHT:
                p.rx() -= size.width;
                break;
            case LEFT:
                p.rx() += size.width;
                break;
            default:
                // The top seat keeps it and moves the added tile down instead.
                if (i + 1 < tileCount())
                    down = sizeOf(m_painter, m_orientation, m_tiles[std::size_t(i + 1)]->kind()).height;
                break;
            }
            item.setPos(p);
            continue;
        }
        item.setPos(tilePos(item, true) + QPointF(0, down));
        down = 0;
    }
}

void MeldView::updateLayout()
{
    if (m_type == PONG_TO_KONG) {
        layoutExtendedKong();
        return;
    }
    resetCursor();
    // Positions are rebuilt from a reset cursor, which also rebuilds extent.
    for (const auto& item : m_tiles)
        item->setPos(tilePos(*item, true));
}

void MeldView::setTilePainter(TilePainter* painter)
{
    m_painter = painter;
    for (const auto& item : m_tiles)
        item->setPainter(painter);
    // Tile sizes come from the painter, so a new painter needs a new layout.
    updateLayout();
}

bool MeldView::highlightTile(tile t)
{
    for (const auto& item : m_tiles) {
        // Only a tile not yet highlighted counts, so calling again with the same tile marks the
        // next duplicate; returns false when none is left.
        if (item->tile() == t.code && !item->isHighlighted()) {
            item->setHighlighted(true);
            return true;
        }
    }
    return false;
}

void MeldView::updateToolTips()
{
    for (const auto& item : m_tiles)
        item->updateToolTip();
}

tile_vector MeldView::tiles() const
{
    tile_vector result;
    result.reserve(m_tiles.size());
    for (const auto& item : m_tiles)
        result.push_back(tile(item->tile()));
    return result;
}

// After layout the cursor is the far corner, and QRect corners are inclusive, hence the -1. Bottom
// example: cursor (90, 40) gives x 0..89 and y 0..39, a 90 × 40 extent; the other seats mirror it
// into negative coordinates.
QRect MeldView::extent() const
{
    const int cx = m_cursor.x();
    const int cy = m_cursor.y();
    switch (m_orientation) {
    case BOTTOM:
        return QRect(QPoint(0, 0), QPoint(cx - 1, cy - 1));
    case RIGHT:
        return QRect(QPoint(0, -cy), QPoint(cx - 1, -1));
    case TOP:
        return QRect(QPoint(-cx, -cy), QPoint(-1, -1));
    default:
        return QRect(QPoint(-cx, 0), QPoint(-1, cy - 1));
    }
}

// --- DeclaredView ---

DeclaredView::DeclaredView(int orientation, qreal maxLength, QGraphicsItem* parent)
    : ShadowedGroup(parent)
    , m_painter(scaledPainter())
    , m_orientation(orientation)
    , m_maxLength(maxLength)
{
}

DeclaredView::~DeclaredView() = default;

MeldView* DeclaredView::meld(int i) const
{
    return i >= 0 && i < meldCount() ? m_melds[std::size_t(i)].get() : nullptr;
}

DeclaredView::Melds::iterator DeclaredView::firstBonusGroup()
{
    // Returns end when there is no bonus group; other melds are inserted before it, so bonus
    // groups stay last.
    return std::find_if(m_melds.begin(), m_melds.end(), [](const auto& m) { return m->type() == BONUS; });
}

MeldView* DeclaredView::insertMeld(std::unique_ptr<MeldView> meld, Melds::iterator position, bool replace)
{
    // The painter is set before the meld joins this group, so it is laid out with this view's
    // sizes.
    meld->setTilePainter(m_painter);
    meld->setParentItem(this);
    MeldView* added = meld.get();
    if (replace) {
        // Replacing keeps the meld's place in the order; the old meld leaves the scene here and is
        // destroyed when old goes out of scope.
        std::unique_ptr<MeldView> old = std::exchange(*position, std::move(meld));
        removeMeld(*old);
    } else {
        m_melds.insert(position, std::move(meld));
    }
    return added;
}

void DeclaredView::removeMeld(MeldView& meld)
{
    if (QGraphicsScene* scene = meld.scene()) {
        // The area of the meld and its tiles is repainted before the item leaves the scene. A meld
        // not in a scene is left as it is, and the list is not touched here.
        scene->update(meld.sceneBoundingRect() | meld.mapRectToScene(meld.childrenBoundingRect()));
        scene->removeItem(&meld);
    }
}

void DeclaredView::addMeld(int type, tile t, int claimSlot, int claimedOffset, int visibility, int highlight)
{
    MeldView* added = nullptr;
    switch (type) {
    case CHOW:
    case PONG:
    case KONG:
    case PAIR:
        added = insertMeld(std::make_unique<MeldView>(m_orientation, type, t, claimSlot, claimedOffset, visibility),
            firstBonusGroup(), false);
        break;
    case PONG_TO_KONG: {
        const auto end = firstBonusGroup();
        // Only a pong of the same tile that stands before the bonus groups is extended.
        const auto pong = std::find_if(m_melds.begin(), end,
            [t](const auto& m) { return m->type() == PONG && m->tileCount() > 0 && m->tileItem(0)->tile() == t.code; });
        if (pong != end) {
            // The kong keeps the pong's claim.
            const MeldView& old = **pong;
            // The passed claim slot, offset and visibility are ignored in favour of the pong's.
            added = insertMeld(std::make_unique<MeldView>(
                                   m_orientation, type, t, old.claimSlot(), old.claimedOffset(), old.visibility()),
                pong, true);
        } else {
            added = insertMeld(
                std::make_unique<MeldView>(m_orientation, type, t, claimSlot, claimedOffset, visibility), end, false);
        }
        break;
    }
    case BONUS: {
        // Bonus tiles are grouped by tile kind. A matching group is rebuilt, sorted with the new
        // tile, and replaces the old one in place; otherwise a new group goes at the end of the
        // list.
        const auto group = std::find_if(m_melds.begin(), m_melds.end(), [t](const auto& m) {
            return m->type() == BONUS && m->tileCount() > 0 && tile(m->tileItem(0)->tile()).kind() == t.kind();
        });
        tile_vector tiles = group != m_melds.end() ? (*group)->tiles() : tile_vector {};
        tiles.push_back(t);
        std::sort(tiles.begin(), tiles.end());
        auto view = std::make_unique<MeldView>(m_orientation, BONUS, tiles);
        if (group != m_melds.end())
            added = insertMeld(std::move(view), group, true);
        else
            added = insertMeld(std::move(view), m_melds.end(), false);
        break;
    }
    default:
        qCDebug(lcScene) << "declared melds: type" << type << "not shown";
        return;
    }
    if (highlight > 0)
        added->highlightTile(type == CHOW ? tile(std::int8_t(t.code + 3 - highlight)) : t);
    placeMelds();
}

void DeclaredView::addTiles(const tile_vector& tiles, int highlight)
{
    MeldView* added = insertMeld(std::make_unique<MeldView>(m_orientation, MAHJONG, tiles), firstBonusGroup(), false);
    // highlight is 1-based, so 0 or less marks nothing.
    if (highlight > 0) {
        if (TileView* item = added->tileItem(highlight - 1))
            item->setHighlighted(true);
        else
            qCWarning(lcScene) << "declared melds: no tile" << highlight << "in a group of" << tiles.size();
    }
    placeMelds();
}

void DeclaredView::addTile(tile t)
{
    addTiles({ t }, -1);
}

void DeclaredView::addBonusTile(tile t)
{
    addMeld(BONUS, t, -1, -1, 0, 0);
}

void DeclaredView::clear()
{
    for (const auto& meld : m_melds)
        removeMeld(*meld);
    // The items already left the scene above; clearing the list then destroys them.
    m_melds.clear();
    updateGeometry();
}

void DeclaredView::updateLayout()
{
    for (const auto& meld : m_melds)
        meld->updateLayout();
    placeMelds();
}

void DeclaredView::setTilePainter(TilePainter* painter)
{
    m_painter = painter;
    for (const auto& meld : m_melds)
        meld->setTilePainter(painter);
    updateLayout();
}

void DeclaredView::setMaxLength(qreal length)
{
    m_maxLength = length;
    updateLayout();
}

void DeclaredView::updateToolTips()
{
    for (const auto& meld : m_melds)
        meld->updateToolTips();
}

void DeclaredView::placeMelds()
{
    // Gaps between melds are half an upright tile, in width or in height depending on the seat.
    const TileSize size = sizeOf(m_painter, m_orientation, FaceUp);
    const int w = size.width;
    const int h = size.height;
    qreal x = 0;
    qreal y = 0;
    qreal q = 0;
    // Top and left rows grow into negative coordinates, so the start moves back by the first
    // meld's depth.
    if (!m_melds.empty()) {
        const QRect first = m_melds.front()->extent();
        if (m_orientation == TOP)
            y -= first.height();
        else if (m_orientation == LEFT)
            x -= first.width();
    }
    for (const auto& meld : m_melds) {
        const QRectF e(meld->extent());
        if (across(m_orientation)) {
            // Wraps when this meld would pass the maximum length. The next row is offset by q, the
            // deepest meld of the row so far plus a half-tile gap, which is negative for the top
            // and left seats. A meld longer than the limit at the start of a row stays put, since
            // q is then 0.
            if (std::abs(int(x)) + e.width() > m_maxLength) {
                x = 0;
                y += q;
                q = 0;
            }
        } else if (std::abs(int(y)) + e.height() > m_maxLength) {
            y = 0;
            x += q;
            q = 0;
        }
        switch (m_orientation) {
        case BOTTOM:
            // Shifts by the extent's offset so its near edge sits at the running position. Bottom
            // example: extent x 0, width 90, tile width 30 put the meld at 0 and the next one at
            // 90 + 15 = 105.
            x -= e.x();
            break;
        case RIGHT:
            y -= e.height() + e.y();
            break;
        case TOP:
            x -= e.width() + e.x();
            break;
        default:
            y -= e.y();
            break;
        }
        meld->setPos(x, y);
        // Z follows y, so melds in lower rows draw over the rows above.
        meld->setZValue(y);
        switch (m_orientation) {
        case BOTTOM:
            x += e.width() + e.x() + w / 2;
            q = std::max(q, e.height() + w / 2);
            break;
        case RIGHT:
            y += e.y() - h / 2;
            q = std::max(q, e.width() + h / 2);
            break;
        case TOP:
            x += e.x() - w / 2;
            q = std::min(q, -e.height() - w / 2);
            break;
        default:
            // Half the width, as the other seats' gaps, not half the height.
            y += e.y() + e.height() + w / 2;
            q = std::min(q, -e.width() - h / 2);
            break;
        }
    }
    updateGeometry();
}

QPointF DeclaredView::nextMeldPos() const
{
    const TileSize size = sizeOf(m_painter, m_orientation, FaceUp);
    const int w = size.width;
    const int h = size.height;
    TileGraphics* graphics = TileGraphics::instance();
    const TileImages* scaled = graphics ? graphics->scaledPainter().images() : nullptr;
    // Row depths come from the base painter, so they are scaled here by the scaled images'
    // vertical factor, or by 1 when there are none.
    const double s = scaled ? scaled->scale().y : 1.0;
    const int v = int(meldRowHeight(m_orientation) * s);
    const int u = int(meldRowWidth(m_orientation) * s);
    const QRectF children = childrenBoundingRect();
    QRectF e;
    if (children.isEmpty()) {
        if (m_orientation == TOP)
            e.setY(-v);
        else if (m_orientation == LEFT)
            e.setX(-u);
        // An empty row keeps its origin: only the corner moved.
        e.setSize(QSizeF(0, 0));
    } else {
        // The bounds always include the origin, so a row that grew only to one side still measures
        // from it.
        e = QRectF(QPointF(std::min(children.left(), 0.0), std::min(children.top(), 0.0)),
            QPointF(std::max(children.right(), 0.0), std::max(children.bottom(), 0.0)));
    }
    const QPointF corner = scenePos() + e.topLeft();
    const qreal X = corner.x();
    const qreal Y = corner.y();
    switch (m_orientation) {
    case BOTTOM:
        // Each seat gets the spot just past its melds along the run. For the bottom seat that is
        // half a tile width right of them, with the tile's bottom on the first row's depth line.
        return { X + e.width() + w / 2, Y + v - h };
    case RIGHT:
        return { X + u - w, Y - h - h / 2 };
    case TOP:
        return { X - w - w / 2, Y };
    default:
        return { X, Y + e.height() + h / 2 };
    }
}

TileKeyFrames DeclaredView::positions(int n)
{
    const TileSize size = sizeOf(m_painter, m_orientation, FaceUp);
    QPointF step;
    switch (m_orientation) {
    case BOTTOM:
        step = QPointF(size.width, 0);
        break;
    case RIGHT:
        step = QPointF(0, -size.height);
        break;
    case TOP:
        step = QPointF(-size.width, 0);
        break;
    default:
        step = QPointF(0, size.height);
        break;
    }
    TileKeyFrames frames;
    const QPointF start = nextMeldPos();
    // Frames step by one upright tile along the run; n of 0 or less gives none.
    for (int i = 0; i < n; ++i)
        frames.push_back(TileKeyFrame { start + i * step, FaceUp, m_orientation });
    return frames;
}

void DeclaredView::put(int)
{
    // The game window adds the meld itself once the tiles have arrived.
}
