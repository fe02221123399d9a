#include "scene/TilePainter.h"

#include "scene/RepaintedRegion.h"
#include "scene/SceneLog.h"
#include "scene/TileImages.h"

#include <QPainter>

#include <atomic>
#include <vector>

namespace {

constexpr int FaceUp = 0;
constexpr int FaceDown = 1;
constexpr int Turned = 2;
constexpr int Hand = 3;
constexpr int Hidden = 4;
constexpr int WallSingle = 5;
constexpr int Dora = 9;
constexpr int NoTile = -1;

// A code from a meld or a wall computed one past the end must not index the 42-entry tables;
// it is shown face down, and said once so a log is not flooded at every repaint.
int checkedTile(int tile)
{
    if (tile >= NoTile && tile < TileImages::Tiles)
        return tile;
    static std::atomic<bool> warned { false };
    if (!warned.exchange(true))
        qCWarning(lcScene) << "tile code" << tile << "out of range; drawn face down";
    return NoTile;
}

// Pictures carry their device pixel ratio, so drawing at a point lays them out at logical size.
// Where that draws each of a picture's pixels onto one device pixel, Qt's raster engine can copy
// the rows itself; otherwise it draws span by span and hands every picture of 96 device rows or
// more to its thread pool, which costs more than the drawing. It copies only with smooth
// transforms off, which changes nothing when nothing is scaled (Qt puts such a picture on whole
// device pixels either way), and only under a clip of one rectangle. A view repaints what
// changed as a region of many rectangles, so the picture is drawn once under each rectangle
// it reaches.
void draw(QPainter* painter, QPoint p, const QImage& picture)
{
    if (picture.isNull())
        return;
    const QTransform toDevice = painter->deviceTransform();
    const qreal ratio = picture.devicePixelRatio();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != ratio || toDevice.m22() != ratio) {
        painter->drawImage(p, picture);
        return;
    }
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRegion exposed = repaintedRegion(*painter);
    if (exposed.rectCount() < 2) {
        painter->drawImage(p, picture);
    } else {
        // Whole device pixels around the picture, however Qt rounds its corner.
        const QRect target = toDevice.mapRect(QRectF(p, picture.deviceIndependentSize())).toAlignedRect();
        const QTransform fromDevice = toDevice.inverted();
        for (const QRect& rect : exposed) {
            const QRect part = rect & target;
            if (part.isEmpty())
                continue;
            painter->setClipRect(fromDevice.mapRect(QRectF(part)));
            painter->drawImage(p, picture);
        }
        painter->setClipping(false);
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}

TilePainter::~TilePainter()
{
    m_listeners.clear();
}

void TilePainter::setImages(TileImages* images)
{
    if (images && images == m_images.get())
        return;
    std::unique_ptr<TileImages> incoming(images);
    // A listener may remove itself while told; visit a snapshot and skip the ones gone since.
    const std::vector<Listner*> before(m_listeners.begin(), m_listeners.end());
    for (Listner* listener : before) {
        if (m_listeners.contains(listener))
            listener->beforeImagesChange(this);
    }
    m_images = std::move(incoming);
    const std::vector<Listner*> after(m_listeners.begin(), m_listeners.end());
    for (Listner* listener : after) {
        if (m_listeners.contains(listener))
            listener->afterImagesChange(this);
    }
}

void TilePainter::addListener(Listner* listener)
{
    if (listener)
        m_listeners.insert(listener);
}

void TilePainter::removeListener(Listner* listener)
{
    m_listeners.erase(listener);
}

QPoint TilePainter::placed(QPoint p, int orientation, int kind) const
{
    const QRectF place = m_images->imageRect(orientation, kind);
    return p + QPoint(static_cast<int>(place.x()), static_cast<int>(place.y()));
}

void TilePainter::drawTile(QPainter* painter, QPoint p, int tile, int orientation, bool highlighted) const
{
    if (!m_images)
        return;
    tile = checkedTile(tile);
    if (tile == NoTile) {
        drawFaceDown(painter, p, orientation);
        if (highlighted)
            draw(painter, p, m_images->highlight(orientation));
        return;
    }
    const QPoint at = placed(p, orientation, FaceUp);
    draw(painter, at, m_images->background(orientation, FaceUp));
    draw(painter, at, m_images->face(orientation, tile));
    if (highlighted)
        draw(painter, at, m_images->highlight(orientation));
}

void TilePainter::drawFaceDown(QPainter* painter, QPoint p, int orientation) const
{
    if (!m_images)
        return;
    draw(painter, placed(p, orientation, FaceDown), m_images->background(orientation, FaceDown));
}

void TilePainter::drawTurned(QPainter* painter, QPoint p, int tile, int orientation) const
{
    if (!m_images)
        return;
    tile = checkedTile(tile);
    const QPoint at = placed(p, orientation, Turned);
    draw(painter, at, m_images->background(orientation, Turned));
    if (tile != NoTile)
        draw(painter, at, m_images->face((orientation + 1) % TileImages::Orientations, tile));
}

void TilePainter::drawHidden(QPainter* painter, QPoint p, int orientation) const
{
    if (!m_images)
        return;
    draw(painter, p, m_images->background(orientation, Hidden));
}

void TilePainter::drawHand(QPainter* painter, QPoint p, int tile, bool highlighted, bool enabled) const
{
    if (!m_images)
        return;
    tile = checkedTile(tile);
    draw(painter, p, m_images->hand(highlighted));
    if (tile != NoTile) {
        const int depth = m_images->tileSize(0, Hand).depth;
        draw(painter, p + QPoint(0, depth > 0 ? depth : 0), m_images->handFace(tile));
    }
    if (!enabled)
        draw(painter, p, m_images->handShade());
}

void TilePainter::drawWall(QPainter* painter, QPoint p, int orientation, int stack) const
{
    if (!m_images || stack < 0 || stack > 2)
        return;
    draw(painter, p, m_images->background(orientation, WallSingle + stack));
}

void TilePainter::drawDora(QPainter* painter, QPoint p, int tile, int orientation) const
{
    if (!m_images || tile == NoTile)
        return;
    // A bad code keeps the stack in the wall, its top tile without a face.
    tile = checkedTile(tile);
    draw(painter, p, m_images->background(orientation, Dora));
    if (tile != NoTile)
        draw(painter, p, m_images->doraFace(orientation, tile));
}
