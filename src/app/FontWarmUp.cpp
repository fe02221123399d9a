/*
 * Starts the job on a jthread in the constructor. The worker sets m_done and then queues done() to
 * this object. A process-wide atomic pointer lets running() find the latest warm-up until it
 * finishes.
 */
#include "app/FontWarmUp.h"

#include <QFontDatabase>
#include <QMetaObject>

namespace {

std::atomic<FontWarmUp*> current { nullptr };

}

FontWarmUp::FontWarmUp(std::function<void()> job)
{
    if (!job)
        job = [] { QFontDatabase::families(); };
    current.store(this);
    m_worker = std::jthread([this, job = std::move(job)] {
        job();
        m_done.store(true, std::memory_order_release);
        QMetaObject::invokeMethod(this, &FontWarmUp::done, Qt::QueuedConnection);
    });
}

FontWarmUp::~FontWarmUp()
{
    FontWarmUp* self = this;
    // The pointer is cleared only if it still names this object, so a newer warm-up stays
    // registered.
    current.compare_exchange_strong(self, nullptr);
    if (m_worker.joinable())
        m_worker.join();
}

FontWarmUp* FontWarmUp::running()
{
    FontWarmUp* warmUp = current.load();
    return warmUp && !warmUp->isDone() ? warmUp : nullptr;
}
