#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

// Reads the system's font configuration on a worker thread, so the main thread can put a window
// on screen meanwhile. Text drawn before the worker is done would wait for it, so the splash
// draws its line once `done` arrives.
class FontWarmUp final : public QObject {
    Q_OBJECT
public:
    // job: what the worker runs; by default it asks the font database for its families.
    explicit FontWarmUp(std::function<void()> job = {});
    // Joins the worker, so the font database is never taken down under it.
    ~FontWarmUp() override;

    // The warm-up of this process while its worker runs; null once it is done or when none runs.
    static FontWarmUp* running();
    bool isDone() const { return m_done.load(std::memory_order_acquire); }

signals:
    // On this object's thread, once the worker has finished.
    void done();

private:
    std::atomic<bool> m_done { false };
    std::jthread m_worker;
};
