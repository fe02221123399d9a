/*
 * Animates tiles moving between a source and a target on the scene. TileAnimationSet reads key
 * frames from its source and target when started, then builds one TileAnimation per tile on its
 * own shared QTimeLine; each TileAnimation keys a temporary MovingTile item's position, scale,
 * rotation and translation. GameWindowAnimation owns that time line and relays its end as
 * finished(). StartAction and EndAction are the queue entries that call start and then finish.
 * Finish jumps the tiles to their end, hides them and puts the tiles into the target.
 */
#include "scene/TileAnimation.h"

#include "scene/SceneLog.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"

#include <QDebug>
#include <QEasingCurve>
#include <QGraphicsScene>
#include <QTimeLine>

#include <algorithm>
#include <exception>
#include <utility>

// ---- key frames, sources and targets ----

QDebug operator<<(QDebug debug, const TileKeyFrame& frame)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TileKeyFrame(" << frame.position << ", kind " << frame.kind << ", orientation "
                    << frame.orientation << ')';
    return debug;
}

TileKeyFrame TileView::keyFrame() const
{
    return { scenePos(), m_kind, m_orientation };
}

TileKeyFrames TileAnimationSource::positions(const tile_vector& tiles)
{
    return positions(static_cast<int>(tiles.size()));
}

void TileAnimationSource::take(const tile_vector& tiles)
{
    take(static_cast<int>(tiles.size()));
}

TileKeyFrames TileAnimationTarget::positions(const tile_vector& tiles)
{
    return positions(static_cast<int>(tiles.size()));
}

void TileAnimationTarget::put(const tile_vector& tiles)
{
    put(static_cast<int>(tiles.size()));
}

namespace TileAnimationSizes {

// Orientations 0 and 2 measure the image's width and the others its height, so the length follows
// the seat's row.
int extent(int kind, int orientation)
{
    const TileImages* images = TileGraphics::currentScaledImages();
    if (!images)
        return 0;
    const TileSize size = images->tileSize(orientation, kind);
    return (orientation == 0 || orientation == 2) ? size.width : size.height;
}

// Half the image rectangle's size, the offset from a tile's top-left corner to its centre; a zero
// point without a scaled set.
QPointF half(int kind, int orientation)
{
    const TileImages* images = TileGraphics::currentScaledImages();
    if (!images)
        return {};
    const QRectF place = images->imageRect(orientation, kind);
    return { place.width() / 2, place.height() / 2 };
}

}

using TileAnimationSizes::extent;
using TileAnimationSizes::half;

// ---- one moving tile ----

// Tells its animation when something else (the scene) deletes it.
class TileAnimation::MovingTile final : public TileView {
public:
    MovingTile(TileAnimation* owner, int orientation, int kind)
        : TileView(orientation, kind)
        , m_owner(owner)
    {
    }
    // The owning animation clears m_owner before it deletes the item itself, so this notifies it
    // only when something else, such as the scene, deletes the item.
    ~MovingTile() override
    {
        if (m_owner)
            m_owner->itemDestroyed();
    }

    TileAnimation* m_owner;
};

// d is the forward difference mod 4, e.g. start 0, end 3 gives d = 3, so kinds 0 and 3 return -1
// (one quarter back) while other kinds return 3 % 2 = 1; start 3, end 1 gives d = 2, so 2 for kind
// 0 and 0 for kind 1.
int TileAnimation::quarterTurns(int kind, int startOrientation, int endOrientation)
{
    const int d = ((endOrientation - startOrientation) % 4 + 4) % 4;
    if (kind == 0 || kind == 3)
        return d == 3 ? -1 : d;
    return d % 2;
}

TileAnimation::TileAnimation(
    QGraphicsScene* scene, QTimeLine* timeLine, int kind, int startOrientation, int endOrientation, qreal t0, qreal t1)
    : m_scene(scene)
    , m_startOrientation(startOrientation)
    , m_endOrientation(endOrientation)
    , m_startTime(t0)
    , m_endTime(t1)
    , m_endKind(kind)
{
    m_item = new MovingTile(this, startOrientation, kind);
    m_item->setZValue(DefaultZValue);
    if (m_scene)
        m_scene->addItem(m_item);
    setItem(m_item);
    setTimeLine(timeLine);

    // With a later t0 the rotation is held at zero until just before t0, so the turn appears as a
    // jump at t0 that eases back to zero by t1.
    if (t0 > 0) {
        setRotationAt(0, 0);
        setRotationAt(t0 - 0.00001, 0);
    }
    setRotationAt(t0, quarterTurns(kind, startOrientation, endOrientation) * 90.0);
    setRotationAt(t1, 0);

    // The item's position is the centre of its picture: rotation and scaling act about it.
    const QPointF h = half(kind, startOrientation);
    // Centres the picture on the item's position from step 0; applyStartTransform gives the item
    // the same offset before the first step runs.
    setTranslationAt(0, -h.x(), -h.y());
    applyStartTransform();
}

TileAnimation::~TileAnimation()
{
    // The back pointer is cleared before the delete, so the item's destructor does not call
    // itemDestroyed on an animation that is being destroyed.
    setTimeLine(nullptr);
    if (MovingTile* item = static_cast<MovingTile*>(m_item)) {
        item->m_owner = nullptr;
        m_item = nullptr;
        if (item->scene())
            item->scene()->removeItem(item);
        delete item;
    }
}

void TileAnimation::itemDestroyed()
{
    // Both pointers are cleared so that later setters and steps skip the vanished item.
    m_item = nullptr;
    setItem(nullptr);
}

void TileAnimation::applyStartTransform()
{
    if (!m_item)
        return;
    const QPointF h = half(m_item->kind(), m_item->orientation());
    m_item->setTransform(QTransform::fromScale(m_startScale, m_startScale).translate(-h.x(), -h.y()));
}

void TileAnimation::setTile(tile t)
{
    if (m_item)
        m_item->setTile(t.code);
}

void TileAnimation::setStartPos(QPointF position)
{
    // The given position is the tile's corner, and adding half turns it into the centre. The keys
    // at 0 and at t0 hold the tile still until t0.
    const QPointF m = position + half(m_item ? m_item->kind() : m_endKind, m_startOrientation);
    if (m_item)
        m_item->setPos(m);
    setPosAt(0, m);
    setPosAt(m_startTime, m);
}

void TileAnimation::setEndPos(QPointF position)
{
    setPosAt(m_endTime, position + half(m_endKind, m_endOrientation));
}

void TileAnimation::setStartScale(qreal factor)
{
    // Only with t0 at zero does the start scale show from the first frame; otherwise the scale is
    // only keyed at t0.
    if (m_startTime == 0) {
        m_startScale = factor;
        applyStartTransform();
    }
    setScaleAt(m_startTime, factor, factor);
}

void TileAnimation::setEndScale(qreal factor)
{
    setScaleAt(m_endTime, factor, factor);
}

void TileAnimation::setZValue(qreal z)
{
    if (m_item)
        m_item->setZValue(z);
}

void TileAnimation::setMiddleZValue(qreal z)
{
    m_middleZValue = z;
    // With t0 at zero the middle z-value holds from the start, so it is applied at once.
    if (m_startTime == 0 && m_item)
        m_item->setZValue(z);
}

void TileAnimation::setEndZValue(qreal z)
{
    m_endZValue = z;
}

void TileAnimation::setEndKind(int kind)
{
    m_endKind = kind;
}

void TileAnimation::jumpToEnd()
{
    setStep(1.0);
}

void TileAnimation::setVisible(bool visible)
{
    if (m_item)
        m_item->setVisible(visible);
}

// Runs after each step. Changing orientation or kind swaps the picture, so the translation key is
// redone with the new half-size and the transform is set before the swap, which keeps the picture
// centred.
void TileAnimation::afterAnimationStep(qreal step)
{
    // Before t0 only the keys move the item.
    if (!m_item || step < m_startTime)
        return;
    // The turn and the change of picture happen at t0; the rotation key there hides the jump.
    if (m_item->orientation() != m_endOrientation) {
        const QPointF h = half(m_item->kind(), m_endOrientation);
        setTranslationAt(0, -h.x(), -h.y());
        m_item->setTransform(transformAt(step));
        m_item->setOrientation(m_endOrientation);
    }
    if (m_item->kind() != m_endKind) {
        const QPointF h = half(m_endKind, m_item->orientation());
        setTranslationAt(0, -h.x(), -h.y());
        m_item->setTransform(transformAt(step));
        m_item->setKind(m_endKind);
    }
    const qreal z = step >= m_endTime ? m_endZValue : m_middleZValue;
    if (m_item->zValue() != z)
        m_item->setZValue(z);
}

// ---- queue entries ----

StartAction::StartAction(GameWindowAnimation* animation)
    : m_animation(animation)
{
}

// A missing animation, or one whose start threw and so had its time line stopped, reports true so
// the queue does not wait for a finished() that will never come.
bool StartAction::execute(bool skip)
{
    if (!m_animation)
        return true;
    try {
        m_animation->start(skip);
    } catch (const std::exception& e) {
        qCWarning(lcScene) << "animation start failed:" << e.what();
        m_animation->stopTimeLine();
    }
    return !m_animation->isRunning();
}

EndAction::EndAction(GameWindowAnimation* animation)
    : m_animation(animation)
{
}

EndAction::~EndAction()
{
    // Deletes the animation only when execute never ran, because execute clears m_animation.
    delete m_animation;
}

bool EndAction::execute(bool skip)
{
    if (!m_animation)
        return true;
    // Clearing the pointer first makes a second execute return true and keeps the destructor from
    // deleting the animation again.
    GameWindowAnimation* animation = std::exchange(m_animation, nullptr);
    // The time line stops before finish, so a flushed animation cannot emit finished() later.
    animation->stopTimeLine();
    try {
        animation->finish(skip);
    } catch (const std::exception& e) {
        qCWarning(lcScene) << "animation finish failed:" << e.what();
    }
    animation->deleteLater();
    return true;
}

// ---- animation base ----

GameWindowAnimation::GameWindowAnimation(int duration, QObject* parent)
    : QObject(parent)
    , m_timeLine(new QTimeLine(std::max(duration, 1), this))
{
    m_timeLine->setUpdateInterval(UpdateInterval);
    m_timeLine->setEasingCurve(QEasingCurve::InOutSine);
    armRelay();
}

void GameWindowAnimation::armRelay()
{
    // Removes any earlier relay, so at most one connection to finished() exists.
    disconnect(m_relay);
    // Relayed once: the connection is cut before the signal goes out.
    m_relay = connect(m_timeLine, &QTimeLine::finished, this, [this] {
        disconnect(m_relay);
        emit finished();
    });
}

GameWindowAnimation::~GameWindowAnimation()
{
    disconnect(m_relay);
}

std::unique_ptr<StartAction> GameWindowAnimation::createStartAction()
{
    return std::make_unique<StartAction>(this);
}

std::unique_ptr<EndAction> GameWindowAnimation::createEndAction()
{
    return std::make_unique<EndAction>(this);
}

bool GameWindowAnimation::isRunning() const
{
    return m_timeLine->state() == QTimeLine::Running;
}

void GameWindowAnimation::startTimeLine()
{
    // Rewinds the time line to zero and re-arms the relay, because stopTimeLine and an earlier
    // finished() each cut it.
    m_timeLine->stop();
    m_timeLine->setCurrentTime(0);
    armRelay();
    m_timeLine->start();
}

void GameWindowAnimation::stopTimeLine()
{
    disconnect(m_relay);
    m_timeLine->stop();
}

// ---- a set of moving tiles ----

TileAnimationSet::TileAnimationSet(QGraphicsScene* scene, TileAnimationSource* source, TileAnimationTarget* target,
    int duration, const tile_vector& tiles, QObject* parent)
    : GameWindowAnimation(duration, parent)
    , m_scene(scene)
    , m_source(source)
    , m_target(target)
    , m_tileList(tiles)
{
}

// A negative count becomes zero, which start and finish treat as the list form with an empty list,
// so no tiles move.
TileAnimationSet::TileAnimationSet(QGraphicsScene* scene, TileAnimationSource* source, TileAnimationTarget* target,
    int duration, int count, QObject* parent)
    : GameWindowAnimation(duration, parent)
    , m_scene(scene)
    , m_source(source)
    , m_target(target)
    , m_count(std::max(count, 0))
{
}

TileAnimationSet::~TileAnimationSet() = default;

void TileAnimationSet::start(bool skip)
{
    // Start runs at most once, and never after finish.
    if (m_started || m_finished)
        return;
    m_started = true;
    // A positive count means concealed tiles drawn as kind 1; the list form draws face-up tiles as
    // kind 0.
    const bool byCount = m_count > 0;
    if (!skip && m_source && m_target) {
        const TileKeyFrames from = byCount ? m_source->positions(m_count) : m_source->positions(m_tileList);
        const TileKeyFrames to = byCount ? m_target->positions(m_count) : m_target->positions(m_tileList);
        const std::size_t asked = byCount ? static_cast<std::size_t>(m_count) : m_tileList.size();
        // For example, if 4 tiles are asked for and the source gives 4 key frames but the target
        // gives 3, then 3 tiles move, while take and put still use all 4.
        const std::size_t moving = std::min({ asked, from.size(), to.size() });
        if (moving < asked)
            qCWarning(lcScene) << "tile animation: asked to move" << asked << "tiles, have key frames for"
                               << from.size() << "from and" << to.size() << "to; moving" << moving;
        const int kind = byCount ? 1 : 0;
        for (std::size_t i = 0; i < moving; ++i) {
            const TileKeyFrame& s = from[i];
            const TileKeyFrame& t = to[i];
            auto tileAnimation
                = std::make_unique<TileAnimation>(m_scene, timeLine(), kind, s.orientation, t.orientation, 0, 1.0);
            if (!byCount)
                tileAnimation->setTile(m_tileList[i]);
            // Each scale is relative to the tile's end size r: a start extent of 30 against r = 40
            // gives 0.75. A zero extent on either side gives 1.
            const int r = extent(kind, t.orientation);
            const auto scaleOf = [r](const TileKeyFrame& frame) {
                const int e = extent(frame.kind, frame.orientation);
                return (r > 0 && e > 0) ? qreal(e) / r : qreal(1);
            };
            tileAnimation->setStartPos(s.position);
            tileAnimation->setStartScale(scaleOf(s));
            tileAnimation->setEndPos(t.position);
            tileAnimation->setEndScale(scaleOf(t));
            m_tiles.push_back(std::move(tileAnimation));
        }
        startTimeLine();
    }
    // The source gives up the tiles even when the animation is skipped or has no key frames.
    if (m_source) {
        if (byCount)
            m_source->take(m_count);
        else
            m_source->take(m_tileList);
    }
}

void TileAnimationSet::finish(bool)
{
    if (m_finished)
        return;
    m_finished = true;
    // Stops the time line before the jump, so no later tick moves the hidden tiles. Finish also
    // runs when start never did.
    stopTimeLine();
    for (const auto& tileAnimation : m_tiles) {
        tileAnimation->jumpToEnd();
        tileAnimation->setVisible(false);
    }
    if (m_target) {
        // Uses the same rule as start: a positive count uses the count form, and otherwise the
        // list form.
        if (m_count > 0)
            m_target->put(m_count);
        else
            m_target->put(m_tileList);
    }
}
