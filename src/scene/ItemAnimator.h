#pragma once

#include <QMetaObject>
#include <QPointF>
#include <QTransform>

#include <map>

class QGraphicsItem;
class QTimeLine;

// Key frames for one graphics item, driven by a time line: position, rotation (degrees), scale
// and translation, each a map from step (0-1) to value. Between two keys a value runs linearly;
// before the first key it holds the first value, after the last the last value. A step sets
// the item's position (when position keys exist) and its transform: rotate, then scale, then
// translate, so rotation and scaling act about the item's position.
//
// Follows the time line's current value (eased). Neither item nor time line is owned.
class ItemAnimator {
public:
    ItemAnimator();
    virtual ~ItemAnimator();

    ItemAnimator(const ItemAnimator&) = delete;
    ItemAnimator& operator=(const ItemAnimator&) = delete;

    void setItem(QGraphicsItem* item);
    QGraphicsItem* item() const { return m_item; }

    // Each value change of the time line becomes setStep(value). nullptr detaches.
    void setTimeLine(QTimeLine* timeLine);
    QTimeLine* timeLine() const { return m_timeLine; }

    // A key at a step that already has one replaces it. Steps outside 0-1 are clamped.
    void setPosAt(qreal step, QPointF position);
    void setRotationAt(qreal step, qreal degrees);
    void setScaleAt(qreal step, qreal sx, qreal sy);
    void setTranslationAt(qreal step, qreal dx, qreal dy);

    QPointF posAt(qreal step) const;
    qreal rotationAt(qreal step) const;
    QPointF scaleAt(qreal step) const;
    QPointF translationAt(qreal step) const;
    QTransform transformAt(qreal step) const;

    // Applies the keys at step (clamped to 0-1) to the item, between the two hooks.
    void setStep(qreal step);
    qreal step() const { return m_step; }

    void clear();

protected:
    virtual void beforeAnimationStep(qreal step);
    virtual void afterAnimationStep(qreal step);

private:
    QGraphicsItem* m_item = nullptr;
    QTimeLine* m_timeLine = nullptr;
    QMetaObject::Connection m_connection;
    qreal m_step = 0;
    std::map<qreal, QPointF> m_positions;
    std::map<qreal, qreal> m_rotations;
    std::map<qreal, QPointF> m_scales;
    std::map<qreal, QPointF> m_translations;
};
