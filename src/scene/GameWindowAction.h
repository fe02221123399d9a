#pragma once

// One deferred step of a game window's queue. The queue deletes each step after it has run.
class GameWindowAction {
public:
    virtual ~GameWindowAction() = default;

    // skip: have the effect at once, without showing it. Returns true when the step is done and
    // the queue may run the next one; false when the queue waits until it is resumed.
    virtual bool execute(bool skip) = 0;

protected:
    GameWindowAction() = default;
    GameWindowAction(const GameWindowAction&) = default;
    GameWindowAction& operator=(const GameWindowAction&) = default;
};
