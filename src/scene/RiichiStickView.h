#pragma once

#include "scene/GraphicsNode.h"

#include <QTransform>

#include <cstdint>
#include <vector>

class QGraphicsSvgItem;
class QSvgRenderer;

// The riichi sticks a seat has put down, one below the other, their right ends at the item's
// position before the seat's turn. Stick items are made on demand and hidden, never deleted,
// when fewer are shown.
class RiichiStickView : public GraphicsNode {
public:
    explicit RiichiStickView(int seat, QGraphicsItem* parent = nullptr);
    ~RiichiStickView() override;

    // Shows n sticks; a negative count shows none.
    void setCount(int n);
    // Does nothing when unchanged. Hides QGraphicsItem::setScale: sticks are drawn
    // trunc(15 x scale) pixels thick.
    void setScale(double scale);

    int seat() const { return m_seat; }
    int count() const { return m_count; }
    double stickScale() const { return m_scale; }
    // Every stick item made so far, shown or not, in order.
    const std::vector<QGraphicsSvgItem*>& sticks() const { return m_sticks; }

    // "resources:/riichi-stick.svg", loaded on first use and kept until exit.
    static QSvgRenderer& renderer();

private:
    void layoutSticks();

    std::int32_t m_seat;
    QTransform m_rotation;
    double m_scale = 1.0;
    // Children of this item: deleted with it.
    std::vector<QGraphicsSvgItem*> m_sticks;
    std::int32_t m_count = 0;
};
