/*
 * Moves the four wind markers from the table centre along a spiral to the host's seat points over
 * a time line. The constructor computes the centre, parks each marker there and gives its animator
 * evenly spaced position keys; start plays the sound and runs the time line unless skipped, and
 * finish puts every marker on its current seat point.
 */
#include "scene/AssignWindAnimation.h"

#include "scene/SceneLog.h"
#include "scene/TableHost.h"
#include "scene/TableSound.h"
#include "scene/WindView.h"

#include <cmath>
#include <numbers>

namespace {

// Null markers when there is no host.
std::array<WindView*, 4> markersOf(TableHost* host)
{
    std::array<WindView*, 4> markers {};
    if (host) {
        for (int i = 0; i < 4; ++i)
            markers[std::size_t(i)] = host->windView(i);
    }
    return markers;
}

}

// At t = 0 this gives m; at t = 1 the angle is a full turn, so it gives p; at t = 0.5 it gives m -
// (p - m) / 2, halfway out on the opposite side.
QPointF AssignWindAnimation::spiralPoint(QPointF m, QPointF p, qreal t)
{
    // Rot(-360 t) of the offset, scaled by t.
    const double a = -2 * std::numbers::pi * t;
    const QPointF d = p - m;
    const QPointF turned(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
    return m + t * turned;
}

AssignWindAnimation::AssignWindAnimation(TableHost* host, QObject* parent)
    : AssignWindAnimation(host, markersOf(host), parent)
{
}

AssignWindAnimation::AssignWindAnimation(TableHost* host, const std::array<WindView*, 4>& markers, QObject* parent)
    : GameWindowAnimation(Duration, parent)
    , m_host(host)
    , m_markers(markers)
{
    // Without a host the markers stay where they are and no animator is set up.
    if (!m_host) {
        qCWarning(lcScene) << "wind assignment without a table: nothing moves";
        return;
    }
    std::array<QPointF, 4> points;
    QPointF sum;
    for (int i = 0; i < 4; ++i) {
        points[std::size_t(i)] = m_host->windPosition(i);
        sum += points[std::size_t(i)];
    }
    // The centre is the mean of the four seat points.
    m_centre = sum * 0.25;
    for (std::size_t i = 0; i < 4; ++i) {
        WindView* marker = m_markers[i];
        if (!marker)
            continue;
        marker->setPos(m_centre);
        ItemAnimator& animator = m_animators[i];
        animator.setItem(marker);
        animator.setTimeLine(timeLine());
        for (int j = 0; j < KeyCount; ++j) {
            // j = 0 .. KeyCount - 1 gives t = 0, 0.02, ..., 1.
            const qreal t = qreal(j) / (KeyCount - 1);
            animator.setPosAt(t, spiralPoint(m_centre, points[i], t));
        }
    }
}

AssignWindAnimation::~AssignWindAnimation()
{
    // Detaches every animator from the time line before the members and the base are destroyed.
    for (ItemAnimator& animator : m_animators)
        animator.setTimeLine(nullptr);
}

void AssignWindAnimation::start(bool skip)
{
    if (m_host && m_host->isTableVisible()) {
        // The sound plays even when skipped; with skip the time line never runs and finish places
        // the markers.
        TableSound::play(SoundEffect::WindAssignment);
    }
    if (!skip)
        startTimeLine();
}

void AssignWindAnimation::finish(bool)
{
    stopTimeLine();
    if (!m_host)
        return;
    // The seat points as they are now, even when the spiral was cut short.
    for (int i = 0; i < 4; ++i) {
        if (WindView* marker = m_markers[std::size_t(i)])
            marker->setPos(m_host->windPosition(i));
    }
}
