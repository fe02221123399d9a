/*
 * Shows a seat's riichi sticks as SVG items that all draw from one shared renderer. setCount adds
 * items as needed and sets which ones show. Both it and setScale then call layoutSticks, which
 * sizes each stick from the element's bounds and places it in the seat's rotated frame.
 */
#include "scene/RiichiStickView.h"

#include "scene/SceneLog.h"

#include <QGraphicsSvgItem>
#include <QSvgRenderer>

#include <algorithm>

namespace {

const QString StickElement = QStringLiteral("stick");

}

QSvgRenderer& RiichiStickView::renderer()
{
    // Static locals: loading and the one warning happen on the first call only.
    static QSvgRenderer shared(QStringLiteral("resources:/riichi-stick.svg"));
    static const bool loaded = [] {
        if (!shared.isValid())
            qCWarning(lcScene) << "riichi stick not loaded: resources:/riichi-stick.svg";
        return shared.isValid();
    }();
    Q_UNUSED(loaded);
    return shared;
}

// Seat 1 turns by -90 degrees, seat 2 by -180 and seat 3 by -270.
RiichiStickView::RiichiStickView(int seat, QGraphicsItem* parent)
    : GraphicsNode(parent)
    , m_seat(seat)
    , m_rotation(QTransform().rotate(seat * -90.0))
{
}

RiichiStickView::~RiichiStickView() = default;

void RiichiStickView::setCount(int n)
{
    n = std::max(n, 0);
    while (int(m_sticks.size()) < n) {
        auto* stick = new QGraphicsSvgItem(this);
        stick->setSharedRenderer(&renderer());
        stick->setElementId(StickElement);
        stick->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        m_sticks.push_back(stick);
    }
    m_count = n;
    for (int i = 0; i < int(m_sticks.size()); ++i)
        m_sticks[std::size_t(i)]->setVisible(i < n);
    layoutSticks();
}

void RiichiStickView::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    layoutSticks();
}

void RiichiStickView::layoutSticks()
{
    QSvgRenderer& svg = renderer();
    if (m_sticks.empty() || !svg.elementExists(StickElement))
        return;
    const QRectF element = svg.boundsOnElement(StickElement);
    if (element.height() <= 0)
        return;
    const int b = int(15 * m_scale);
    // For scale 1.0 and a stick element 100 by 20: b = 15, d = int(15 x 100 / 20) = 75 and factor
    // = 0.75, so stick i starts at (-75, 15i) before the seat's rotation.
    const int d = int(b * element.width() / element.height());
    const qreal factor = b / element.height();
    for (std::size_t i = 0; i < m_sticks.size(); ++i) {
        QGraphicsSvgItem* stick = m_sticks[i];
        stick->setTransform(QTransform::fromScale(factor, factor) * m_rotation);
        stick->setPos(m_rotation.map(QPointF(-d, qreal(i) * b)));
    }
}
