/*
 * Renders the wind markers from one SVG, which is loaded once into a function-local static. Each
 * marker becomes a square pixmap that is rendered into Qt's pixmap cache, keyed by element, scale,
 * key number and device ratio. WindView stacks a blank plate, its wind letter and, while active, a
 * glow, all rotated by the seat and scaled to one shared reference width. PrevalentWindView draws
 * one element, sized to that element's own width. In both views setScale calls
 * prepareGeometryChange, because the side is ceil(62 x scale).
 */
#include "scene/WindView.h"

#include "domain/Tile.h"
#include "scene/SceneLog.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <bit>
#include <cmath>
#include <cstdint>

namespace WindIndicators {

namespace {

struct Drawing {
    QSvgRenderer renderer;
    // The value stays (-1, -1) when none of the three elements exists, and WindView::paint checks
    // for that before drawing.
    QSizeF reference { -1, -1 };

    Drawing()
        : renderer(QStringLiteral("resources:/wind-indicators.svg"))
    {
        if (!renderer.isValid())
            qCWarning(lcScene) << "wind indicators not loaded: resources:/wind-indicators.svg";
        for (const char* id : { "east", "blank", "glow" }) {
            const QString element = QString::fromLatin1(id);
            if (!renderer.elementExists(element))
                continue;
            const QRectF bounds = renderer.boundsOnElement(element);
            reference.setWidth(std::max(reference.width(), bounds.width()));
            reference.setHeight(std::max(reference.height(), bounds.height()));
        }
    }
};

Drawing& drawing()
{
    // A function-local static is built on first use, once, even when called from several threads,
    // and lives until exit.
    static Drawing shared;
    return shared;
}

qreal deviceRatio(const QPainter* painter)
{
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    // A null painter, a painter with no device, or a ratio that is zero, negative or not finite
    // all fall back to 1.
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1.0;
}

}

QSvgRenderer& renderer()
{
    return drawing().renderer;
}

QSizeF referenceSize()
{
    return drawing().reference;
}

int side(double scale)
{
    // Scale 1.5 gives 93 and scale 0.7 gives ceil(43.4) = 44.
    return int(std::ceil(BaseSide * scale));
}

QString cacheKey(const QString& element, double scale, int keyNumber, qreal ratio)
{
    // The scale enters the key as its raw bit pattern, so two distinct doubles never share a key
    // through rounding. The transform is not in the key, so the key number has to tell apart the
    // transforms used with one element.
    QString key = QStringLiteral("detailPainter:%1:%2:%3")
                      .arg(element)
                      .arg(std::bit_cast<std::uint64_t>(scale), 0, 16)
                      .arg(keyNumber);
    if (ratio != 1.0)
        key += QLatin1Char('@') + QString::number(ratio);
    return key;
}

QPixmap picture(const QString& element, double scale, const QTransform& transform, int keyNumber, qreal ratio)
{
    const QString key = cacheKey(element, scale, keyNumber, ratio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    // The image is sized in device pixels: scale 1 at ratio 2 gives 124. A negative size is
    // clamped to 0.
    const int pixels = std::max(0, int(std::ceil(BaseSide * scale * ratio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill is what a missing element, or a zero size, leaves behind.
    image.fill(Qt::transparent);
    QSvgRenderer& svg = renderer();
    if (pixels > 0 && svg.elementExists(element)) {
        const QRectF bounds = svg.boundsOnElement(element);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // These steps apply in reverse to the element: its centre moves to the origin, then
        // transform normalises and rotates it, then it is scaled to the side, centred in the
        // square, and scaled to device pixels.
        painter.scale(ratio, ratio);
        painter.translate(BaseSide / 2.0 * scale, BaseSide / 2.0 * scale);
        painter.scale(BaseSide * scale, BaseSide * scale);
        painter.setTransform(transform, true);
        painter.translate(-bounds.center());
        svg.render(&painter, element, bounds);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // With its ratio set, the pixmap draws at side(scale) logical pixels.
    pixmap.setDevicePixelRatio(ratio);
    // The cache may evict the pixmap later; the next call then renders it again.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

}

using WindIndicators::side;

// ---- seat marker ----

WindView::WindView(int seat, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_seat(seat)
{
    updateToolTip();
}

QString WindView::windElement(int wind)
{
    static const char* const ids[] = { "east", "south", "west", "north" };
    return wind >= 0 && wind < 4 ? QString::fromLatin1(ids[wind]) : QString();
}

int WindView::width() const
{
    return side(m_scale);
}

int WindView::height() const
{
    return side(m_scale);
}

QRectF WindView::boundingRect() const
{
    return { 0, 0, qreal(width()), qreal(height()) };
}

void WindView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QSizeF reference = WindIndicators::referenceSize();
    if (reference.width() <= 0)
        return;
    const qreal ratio = WindIndicators::deviceRatio(painter);
    // The same reference width applies to every layer, so each layer keeps its size relative to
    // the others. The seat's quarter turns (-90 degrees each) differ from seat to seat, which is
    // why the seat is passed as the key number.
    const QTransform transform
        = QTransform::fromScale(1 / reference.width(), 1 / reference.width()).rotate(m_seat * -90.0);
    painter->drawPixmap(0, 0, WindIndicators::picture(QStringLiteral("blank"), m_scale, transform, m_seat, ratio));
    const QString letter = windElement(m_wind);
    // A wind outside 0 to 3 gives no element, so only the plate, and the glow if active, are
    // drawn.
    if (!letter.isEmpty())
        painter->drawPixmap(0, 0, WindIndicators::picture(letter, m_scale, transform, m_seat, ratio));
    if (m_active)
        painter->drawPixmap(0, 0, WindIndicators::picture(QStringLiteral("glow"), m_scale, transform, m_seat, ratio));
}

void WindView::setWind(int wind)
{
    if (wind == m_wind)
        return;
    m_wind = wind;
    updateToolTip();
    update();
}

void WindView::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

void WindView::setScale(double scale)
{
    if (scale == m_scale)
        return;
    // The bounding rect is derived from m_scale, so the scene must record it before m_scale
    // changes.
    prepareGeometryChange();
    m_scale = scale;
    update();
}

void WindView::updateToolTip()
{
    setToolTip(windText(m_wind));
}

// ---- prevalent wind marker ----

PrevalentWindView::PrevalentWindView(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    updateToolTip();
}

QString PrevalentWindView::windElement(int wind)
{
    static const char* const ids[] = { "prevalentEast", "prevalentSouth", "prevalentWest", "prevalentNorth" };
    return wind >= 0 && wind < 4 ? QString::fromLatin1(ids[wind]) : QString();
}

int PrevalentWindView::width() const
{
    return side(m_scale);
}

int PrevalentWindView::height() const
{
    return side(m_scale);
}

QRectF PrevalentWindView::boundingRect() const
{
    return { 0, 0, qreal(width()), qreal(height()) };
}

void PrevalentWindView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QString element = windElement(m_wind);
    QSvgRenderer& svg = WindIndicators::renderer();
    if (element.isEmpty() || !svg.elementExists(element))
        return;
    // Each prevalent marker fills its square's width on its own.
    const qreal width = svg.boundsOnElement(element).width();
    if (width <= 0)
        return;
    const QTransform transform = QTransform::fromScale(1 / width, 1 / width);
    painter->drawPixmap(
        0, 0, WindIndicators::picture(element, m_scale, transform, 0, WindIndicators::deviceRatio(painter)));
}

void PrevalentWindView::setWind(int wind)
{
    if (wind == m_wind)
        return;
    m_wind = wind;
    updateToolTip();
    update();
}

void PrevalentWindView::setScale(double scale)
{
    if (scale == m_scale)
        return;
    prepareGeometryChange();
    m_scale = scale;
    update();
}

void PrevalentWindView::updateToolTip()
{
    setToolTip(prevalentWindText(m_wind));
}
