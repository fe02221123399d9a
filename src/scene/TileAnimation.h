#pragma once

#include "domain/Tile.h"
#include "scene/GameWindowAction.h"
#include "scene/ItemAnimator.h"
#include "scene/TileView.h"

#include <QObject>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <vector>

class QDebug;
class QGraphicsScene;
class QTimeLine;

// Where one tile is drawn at one moment of a move: the tile item's scene position, image kind
// and seat orientation.
struct TileKeyFrame {
    QPointF position;
    std::int32_t kind = 0;
    std::int32_t orientation = 0;

    friend bool operator==(const TileKeyFrame&, const TileKeyFrame&) = default;
};
using TileKeyFrames = std::vector<TileKeyFrame>;

QDebug operator<<(QDebug debug, const TileKeyFrame& frame);

// An item that gives tiles away: where its next tiles lie, then letting them go. Should return
// one key frame per tile asked for; callers cope with fewer.
class TileAnimationSource {
public:
    virtual ~TileAnimationSource() = default;
    // Default: positions(tiles.size()).
    virtual TileKeyFrames positions(const tile_vector& tiles);
    virtual TileKeyFrames positions(int n) = 0;
    // Default: take(tiles.size()).
    virtual void take(const tile_vector& tiles);
    virtual void take(int n) = 0;
};

// An item that receives tiles: where arriving tiles will lie, then taking them in.
class TileAnimationTarget {
public:
    virtual ~TileAnimationTarget() = default;
    // Default: positions(tiles.size()).
    virtual TileKeyFrames positions(const tile_vector& tiles);
    virtual TileKeyFrames positions(int n) = 0;
    // Default: put(tiles.size()).
    virtual void put(const tile_vector& tiles);
    virtual void put(int n) = 0;
};

// Sizes of the installed tile graphics' scaled set (zero without one): a tile's length along
// its seat's row, and the centre of its image place.
namespace TileAnimationSizes {
int extent(int kind, int orientation);
QPointF half(int kind, int orientation);
}

// One moving tile: a temporary tile item in the scene, key-framed on a shared time line. The
// item turns from the start to the end orientation at t0 (the rotation key hides the jump) and
// takes its end kind there; its z-value is the middle one from t0 and the end one from t1.
// Destroying it removes the item from the scene and deletes it.
class TileAnimation : public ItemAnimator {
public:
    static constexpr qreal DefaultZValue = 200;

    // t0 and t1 are fractions of the time line's (eased) value.
    TileAnimation(QGraphicsScene* scene, QTimeLine* timeLine, int kind, int startOrientation, int endOrientation,
        qreal t0, qreal t1);
    ~TileAnimation() override;

    void setTile(tile t);
    // Scene position of the tile item at the start (placed there at once) and at the end.
    void setStartPos(QPointF position);
    void setEndPos(QPointF position);
    void setStartScale(qreal factor);
    void setEndScale(qreal factor);
    void setZValue(qreal z);
    void setMiddleZValue(qreal z);
    void setEndZValue(qreal z);
    // The kind the item takes from t0 on (the construction kind by default).
    void setEndKind(int kind);

    // Puts the item where the run ends (step 1).
    void jumpToEnd();
    void setVisible(bool visible);

    // Null once the scene that held it deleted it (a scene cleared or destroyed first).
    TileView* item() const { return m_item; }
    QGraphicsScene* scene() const { return m_scene; }
    int startOrientation() const { return m_startOrientation; }
    int endOrientation() const { return m_endOrientation; }
    qreal startTime() const { return m_startTime; }
    qreal endTime() const { return m_endTime; }
    int endKind() const { return m_endKind; }
    qreal middleZValue() const { return m_middleZValue; }
    qreal endZValue() const { return m_endZValue; }

    // Quarter turns from s to e for an image kind: kinds 0 and 3 turn -1, 0, 1 or 2 quarters;
    // the others only tell upright from sideways, 0 or 1.
    static int quarterTurns(int kind, int startOrientation, int endOrientation);

protected:
    void afterAnimationStep(qreal step) override;

private:
    class MovingTile;
    friend class MovingTile;

    void itemDestroyed();
    // The transform the item has before its first step.
    void applyStartTransform();

    TileView* m_item = nullptr;
    QGraphicsScene* m_scene = nullptr;
    int m_startOrientation = 0;
    int m_endOrientation = 0;
    qreal m_startTime = 0;
    qreal m_endTime = 1;
    int m_endKind = 0;
    qreal m_middleZValue = DefaultZValue;
    qreal m_endZValue = DefaultZValue;
    qreal m_startScale = 1;
};

class GameWindowAnimation;

// The queue entry that starts an animation. Does not own it.
class StartAction final : public GameWindowAction {
public:
    explicit StartAction(GameWindowAnimation* animation);
    // Starts the animation. False while its time line runs (the queue waits for finished());
    // true when nothing runs, so a skipped or empty animation never stalls the queue.
    bool execute(bool skip) override;

private:
    GameWindowAnimation* m_animation;
};

// The queue entry that finishes an animation. Owns it until it has run; then hands it to
// deleteLater.
class EndAction final : public GameWindowAction {
public:
    explicit EndAction(GameWindowAnimation* animation);
    ~EndAction() override;
    // Finishes the animation and returns true.
    bool execute(bool skip) override;

private:
    GameWindowAnimation* m_animation;
};

// The base of every table animation: one time line (20 ms ticks, InOutSine) whose end is
// relayed as finished(), at most once. Every finish stops the time line and cuts the relay, so
// an animation finished early (a flushed queue) never resumes the queue later.
class GameWindowAnimation : public QObject {
    Q_OBJECT

public:
    static constexpr int UpdateInterval = 20;

    explicit GameWindowAnimation(int duration, QObject* parent = nullptr);
    ~GameWindowAnimation() override;

    // skip: have the effect at once, without showing it.
    virtual void start(bool skip) = 0;
    virtual void finish(bool skip) = 0;

    // The caller owns the actions.
    std::unique_ptr<StartAction> createStartAction();
    std::unique_ptr<EndAction> createEndAction();

    QTimeLine* timeLine() const { return m_timeLine; }
    bool isRunning() const;
    // Stops the time line and cuts its relay to finished(). Subclasses call it from finish;
    // EndAction calls it too.
    void stopTimeLine();

signals:
    void finished();

protected:
    // Starts the time line from the beginning, relaying its end as finished().
    void startTimeLine();

private:
    void armRelay();

    QTimeLine* m_timeLine;
    QMetaObject::Connection m_relay;
};

// Moves tiles from a source to a target: the given tiles face up, or count concealed tiles face
// down. Key frames are read at the start. When a source or target gives fewer key frames than
// tiles, only that many tiles are shown moving (warned); the source and target still give and
// take the whole request. finish hides the moving tiles (they leave with the set) and puts the
// tiles into the target, whether or not start ran.
class TileAnimationSet : public GameWindowAnimation {
    Q_OBJECT

public:
    TileAnimationSet(QGraphicsScene* scene, TileAnimationSource* source, TileAnimationTarget* target, int duration,
        const tile_vector& tiles, QObject* parent = nullptr);
    TileAnimationSet(QGraphicsScene* scene, TileAnimationSource* source, TileAnimationTarget* target, int duration,
        int count, QObject* parent = nullptr);
    ~TileAnimationSet() override;

    void start(bool skip) override;
    void finish(bool skip) override;

    const std::vector<std::unique_ptr<TileAnimation>>& movingTiles() const { return m_tiles; }

private:
    QGraphicsScene* m_scene;
    std::vector<std::unique_ptr<TileAnimation>> m_tiles;
    TileAnimationSource* m_source;
    TileAnimationTarget* m_target;
    std::int32_t m_count = 0;
    tile_vector m_tileList;
    bool m_started = false;
    bool m_finished = false;
};
