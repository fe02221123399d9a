#pragma once

#include "scene/GameWindowAction.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

class GameWindowAnimation;

// A step that runs a call made when the event arrived; the call holds its arguments by value.
class CallbackGameWindowAction final : public GameWindowAction {
public:
    explicit CallbackGameWindowAction(std::function<void()> call);
    bool execute(bool skip) override;

private:
    std::function<void()> m_call;
};

// The first-in, first-out queue that paces a table's scene steps: each step runs when the
// animation before it has finished. It catches up at once (flushes) when animations are off,
// when it grows past MaxQueued waiting steps, and when its owner asks before re-laying out the
// scene. A reset discards the steps unrun; an animation finished after that reaches nothing,
// since its end step (which owns it) is gone.
class GameWindowQueue : public QObject {
public:
    static constexpr int MaxQueued = 20;

    // animationsOn is asked at every enqueue (the setting may change at any time); repaint
    // runs after each pass over the queue.
    GameWindowQueue(std::function<bool()> animationsOn, std::function<void()> repaint, QObject* parent = nullptr);
    ~GameWindowQueue() override;

    void enqueue(std::unique_ptr<GameWindowAction> action);
    void enqueueCall(std::function<void()> call);
    // Queues the animation's start and end; with animations off it runs at once and is gone
    // when this returns.
    void enqueueAnimation(std::unique_ptr<GameWindowAnimation> animation);
    // As enqueueAnimation, but the animation is only made when the queue takes it: a table
    // out of sight, whose steps are dropped, builds none.
    template <class Animation, class... Args> void emplaceAnimation(Args&&... args)
    {
        if (!dropping())
            admit(std::make_unique<Animation>(std::forward<Args>(args)...));
    }

    // Runs steps from the front until one waits for its animation.
    void next();
    // Runs every step without waiting.
    void flush();
    // Deletes every step unrun.
    void discard();

    // Asked at every enqueue: while it holds, steps are deleted unrun (after those already
    // waiting have run) and the queue notes it, so that its owner redraws from its model.
    void setDropWhile(std::function<bool()> drop) { m_dropWhile = std::move(drop); }
    // Whether steps were dropped since the last call.
    bool takeDropped() { return std::exchange(m_dropped, false); }

    bool isBusy() const { return m_busy; }
    int size() const { return int(m_actions.size()); }
    bool isEmpty() const { return m_actions.empty(); }

private:
    // One step, its failures caught and logged: nothing may leave a queued step.
    static bool run(GameWindowAction& action);
    // Queues (or, with animations off, runs) an animation the queue has agreed to take.
    void admit(std::unique_ptr<GameWindowAnimation> animation);
    void limit();
    // True when the owner asks for steps to be dropped; runs what waits first.
    bool dropping();

    std::deque<std::unique_ptr<GameWindowAction>> m_actions;
    bool m_busy = false;
    // Inside next() or flush(): steps queued by a running step are picked up by that loop.
    int m_running = 0;
    std::function<bool()> m_animationsOn;
    std::function<void()> m_repaint;
    std::function<bool()> m_dropWhile;
    bool m_dropped = false;
};
