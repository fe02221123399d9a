/*
 * Keeps key frames per property in ordered maps keyed by a clamped step, and turns a step into an
 * item position and transform. Once setTimeLine attaches a time line, each of its value changes
 * reaches setStep. setStep clamps the step, calls the before hook, records the step, writes values
 * interpolated between keys to the item, then calls the after hook. A property with no keys is
 * left alone on the item. Keys can be added or cleared at any time, and the next step reads them.
 */
#include "scene/ItemAnimator.h"

#include <QGraphicsItem>
#include <QTimeLine>

#include <algorithm>

namespace {

qreal clampStep(qreal step)
{
    // Steps are clamped both when a key is stored and when one is read, so a key set at 1.5 lands
    // at 1 and replaces any key already there.
    return std::clamp<qreal>(step, 0, 1);
}

template <typename T> void insertKey(std::map<qreal, T>& keys, qreal step, const T& value)
{
    keys.insert_or_assign(clampStep(step), value);
}

// Linear between the two keys around step; the end values hold outside them.
template <typename T> T valueAt(const std::map<qreal, T>& keys, qreal step, const T& none)
{
    if (keys.empty())
        return none;
    // lower_bound finds the first key at or after step: with keys at 0.2 and 0.6 and step 0.5,
    // after is the 0.6 key and before the 0.2 key.
    const auto after = keys.lower_bound(step);
    if (after == keys.end())
        return std::prev(after)->second;
    // Before the first key, or exactly on one, the key's own value is returned with no blending.
    if (after == keys.begin() || after->first == step)
        return after->second;
    const auto before = std::prev(after);
    // For the example, f = (0.5 - 0.2) / (0.6 - 0.2) = 0.75. The divisor is never zero because map
    // keys are distinct.
    const qreal f = (step - before->first) / (after->first - before->first);
    return before->second + (after->second - before->second) * f;
}

}

ItemAnimator::ItemAnimator() = default;

ItemAnimator::~ItemAnimator()
{
    // Drops the link so the lambda, which captures this, is not called after destruction.
    QObject::disconnect(m_connection);
}

void ItemAnimator::setItem(QGraphicsItem* item)
{
    m_item = item;
}

void ItemAnimator::setTimeLine(QTimeLine* timeLine)
{
    if (timeLine == m_timeLine)
        return;
    // Disconnects before switching so the old time line stops driving this animator.
    QObject::disconnect(m_connection);
    m_timeLine = timeLine;
    if (m_timeLine)
        m_connection = QObject::connect(m_timeLine, &QTimeLine::valueChanged, [this](qreal value) { setStep(value); });
}

void ItemAnimator::setPosAt(qreal step, QPointF position)
{
    insertKey(m_positions, step, position);
}

void ItemAnimator::setRotationAt(qreal step, qreal degrees)
{
    insertKey(m_rotations, step, degrees);
}

void ItemAnimator::setScaleAt(qreal step, qreal sx, qreal sy)
{
    insertKey(m_scales, step, QPointF(sx, sy));
}

void ItemAnimator::setTranslationAt(qreal step, qreal dx, qreal dy)
{
    insertKey(m_translations, step, QPointF(dx, dy));
}

QPointF ItemAnimator::posAt(qreal step) const
{
    return valueAt(m_positions, clampStep(step), QPointF());
}

qreal ItemAnimator::rotationAt(qreal step) const
{
    return valueAt(m_rotations, clampStep(step), qreal(0));
}

QPointF ItemAnimator::scaleAt(qreal step) const
{
    return valueAt(m_scales, clampStep(step), QPointF(1, 1));
}

QPointF ItemAnimator::translationAt(qreal step) const
{
    return valueAt(m_translations, clampStep(step), QPointF());
}

QTransform ItemAnimator::transformAt(qreal step) const
{
    // Points are translated first, then scaled, then rotated.
    QTransform transform;
    if (!m_rotations.empty())
        transform.rotate(rotationAt(step));
    if (!m_scales.empty()) {
        const QPointF scale = scaleAt(step);
        transform.scale(scale.x(), scale.y());
    }
    if (!m_translations.empty()) {
        const QPointF translation = translationAt(step);
        transform.translate(translation.x(), translation.y());
    }
    return transform;
}

void ItemAnimator::setStep(qreal step)
{
    step = clampStep(step);
    // The before hook sees the new step while step() still returns the previous one.
    beforeAnimationStep(step);
    m_step = step;
    if (m_item) {
        // Position is written only when position keys exist, so an animator with only transform
        // keys leaves the item where it stands.
        if (!m_positions.empty())
            m_item->setPos(posAt(step));
        // Keys on any one transform property replace the item's whole transform.
        if (!m_rotations.empty() || !m_scales.empty() || !m_translations.empty())
            m_item->setTransform(transformAt(step));
    }
    afterAnimationStep(step);
}

void ItemAnimator::clear()
{
    // Only the keys go: the item, time line and last step stay. The next setStep then writes
    // nothing to the item until new keys are added.
    m_positions.clear();
    m_rotations.clear();
    m_scales.clear();
    m_translations.clear();
}

void ItemAnimator::beforeAnimationStep(qreal) { }

void ItemAnimator::afterAnimationStep(qreal) { }
