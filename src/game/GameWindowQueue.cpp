/*
 * Paces scene steps through a first-in, first-out deque. enqueue and admit push steps, and next
 * pops and runs them until one returns false; that step waits for its animation, whose finished
 * signal calls next again. flush runs everything without waiting, and discard destroys steps
 * unrun. m_running counts passes in progress, so a step queued from inside a running step is left
 * to the loop already running. m_busy records whether steps remain after a pass.
 */
#include "game/GameWindowQueue.h"

#include "game/GameLog.h"
#include "scene/TileAnimation.h"

#include <exception>

CallbackGameWindowAction::CallbackGameWindowAction(std::function<void()> call)
    : m_call(std::move(call))
{
}

bool CallbackGameWindowAction::execute(bool)
{
    if (m_call)
        m_call();
    return true;
}

GameWindowQueue::GameWindowQueue(std::function<bool()> animationsOn, std::function<void()> repaint, QObject* parent)
    : QObject(parent)
    , m_animationsOn(std::move(animationsOn))
    , m_repaint(std::move(repaint))
{
}

GameWindowQueue::~GameWindowQueue()
{
    discard();
}

// Any exception counts as finished (true is returned), so a failing step never stalls the steps
// queued behind it.
bool GameWindowQueue::run(GameWindowAction& action)
{
    try {
        return action.execute(false);
    } catch (const std::exception& e) {
        qCWarning(lcGame) << "table step failed:" << e.what();
    } catch (...) {
        qCWarning(lcGame) << "table step failed";
    }
    return true;
}

bool GameWindowQueue::dropping()
{
    // With no drop predicate, or while it returns false, nothing is dropped.
    if (!m_dropWhile || !m_dropWhile())
        return false;
    // Steps already waiting run first, unless a pass is in progress; that pass picks them up
    // itself.
    if (!m_actions.empty() && !m_running)
        flush();
    m_dropped = true;
    return true;
}

void GameWindowQueue::enqueue(std::unique_ptr<GameWindowAction> action)
{
    if (!action || dropping())
        return;
    m_actions.push_back(std::move(action));
    // With animations off the step runs at once. Otherwise a pass starts only when the queue is
    // idle; a busy queue resumes through the waiting animation's finished signal.
    if (!m_animationsOn || !m_animationsOn())
        flush();
    else if (!m_busy && !m_running)
        next();
    limit();
}

void GameWindowQueue::enqueueCall(std::function<void()> call)
{
    enqueue(std::make_unique<CallbackGameWindowAction>(std::move(call)));
}

void GameWindowQueue::enqueueAnimation(std::unique_ptr<GameWindowAnimation> animation)
{
    if (!animation || dropping())
        return;
    admit(std::move(animation));
}

void GameWindowQueue::admit(std::unique_ptr<GameWindowAnimation> animation)
{
    if (m_animationsOn && m_animationsOn()) {
        GameWindowAnimation* raw = animation.get();
        connect(raw, &GameWindowAnimation::finished, this, &GameWindowQueue::next);
        m_actions.push_back(raw->createStartAction());
        // The end step owns the animation from here on.
        m_actions.push_back(raw->createEndAction());
        // Released only after both steps exist, so an exception while making them still deletes
        // the animation.
        animation.release();
        if (!m_busy && !m_running)
            next();
    } else {
        flush();
        try {
            // Both calls get true, so the animation jumps to its end state; the unique_ptr deletes
            // it when admit returns.
            animation->start(true);
            animation->finish(true);
        } catch (const std::exception& e) {
            qCWarning(lcGame) << "table animation failed:" << e.what();
        }
    }
    limit();
}

void GameWindowQueue::limit()
{
    if (int(m_actions.size()) > MaxQueued)
        flush();
}

void GameWindowQueue::next()
{
    ++m_running;
    bool finished = true;
    while (finished && !m_actions.empty()) {
        std::unique_ptr<GameWindowAction> action = std::move(m_actions.front());
        m_actions.pop_front();
        finished = run(*action);
    }
    --m_running;
    // True only when a step returned false and now waits for its animation's finished signal.
    m_busy = !m_actions.empty();
    if (m_repaint)
        m_repaint();
}

void GameWindowQueue::flush()
{
    ++m_running;
    while (!m_actions.empty()) {
        std::unique_ptr<GameWindowAction> action = std::move(m_actions.front());
        m_actions.pop_front();
        run(*action);
    }
    --m_running;
    m_busy = false;
    if (m_repaint)
        m_repaint();
}

void GameWindowQueue::discard()
{
    // Popped one by one: a step's destructor may end an animation that queues nothing, but a
    // half-destroyed deque must never be walked.
    while (!m_actions.empty()) {
        std::unique_ptr<GameWindowAction> action = std::move(m_actions.front());
        m_actions.pop_front();
    }
    m_busy = false;
}
