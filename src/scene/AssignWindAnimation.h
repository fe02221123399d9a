#pragma once

#include "scene/ItemAnimator.h"
#include "scene/TileAnimation.h"

#include <QPointF>

#include <array>

class TableHost;
class WindView;

// The four wind markers spiral out from the table centre to their seat points: each turns once
// around the centre while its distance grows to its point. Plays the wind sound when the table
// is visible. The markers are not owned; they end on the host's seat points.
class AssignWindAnimation : public GameWindowAnimation {
    Q_OBJECT

public:
    static constexpr int Duration = 1000;
    // Position keys per marker, at steps 0, 1/50, ..., 1.
    static constexpr int KeyCount = 51;

    // The markers in seat-point order: marker i ends on the host's wind point i. Moves them
    // to the centre at once.
    AssignWindAnimation(TableHost* host, const std::array<WindView*, 4>& markers, QObject* parent = nullptr);
    // The host's own four markers.
    explicit AssignWindAnimation(TableHost* host, QObject* parent = nullptr);
    ~AssignWindAnimation() override;

    void start(bool skip) override;
    void finish(bool skip) override;

    QPointF centre() const { return m_centre; }
    const ItemAnimator& markerAnimator(int i) const { return m_animators[std::size_t(i)]; }

    // Where marker i is at step t of the spiral from centre m to point p.
    static QPointF spiralPoint(QPointF m, QPointF p, qreal t);

private:
    TableHost* m_host;
    std::array<WindView*, 4> m_markers;
    std::array<ItemAnimator, 4> m_animators;
    QPointF m_centre;
};
