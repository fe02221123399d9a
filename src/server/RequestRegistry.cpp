/*
 * Tracks outstanding requests and throttles repeated table requests, each class guarding its map
 * with a mutex. request_handler maps sequence numbers to class ids: next or add records a request,
 * take removes it when the answer comes, cancelAll drops them all, and the destructor logs what
 * remains. table_request_throttle keeps the monotonic time of the last request per table and
 * request class; allow records or refuses a request, and clear forgets it once answered.
 */
#include "server/RequestRegistry.h"

#include "base/Clock.h"
#include "server/ServerLog.h"

#include <QDebug>

#include <limits>
#include <stdexcept>
#include <string>

request_handler::request_handler(const char* name)
    : m_name(name)
{
}

request_handler::~request_handler()
{
    // Nothing is logged for a handler with no outstanding requests.
    if (m_outstanding.empty())
        return;
    qCWarning(lcServer).nospace() << "request_handler(\"" << m_name << "\") contains " << m_outstanding.size()
                                  << " unconsumed requests";
    for (const auto& [sequenceNumber, classId] : m_outstanding)
        qCWarning(lcServer).nospace() << "   request styx class_id: " << classId;
}

std::size_t request_handler::cancelAll()
{
    std::lock_guard lock(m_lock);
    const std::size_t cancelled = m_outstanding.size();
    m_outstanding.clear();
    return cancelled;
}

std::int32_t request_handler::next(std::int32_t classId)
{
    std::lock_guard lock(m_lock);
    // Numbers are never reused; after the last positive one the count starts over at 1
    // rather than overflowing.
    do {
        // Skips numbers that are still outstanding, those recorded by add included; after the
        // largest int32 the next number is 1.
        m_counter = m_counter == std::numeric_limits<std::int32_t>::max() ? 1 : m_counter + 1;
    } while (m_outstanding.count(m_counter));
    m_outstanding[m_counter] = classId;
    return m_counter;
}

void request_handler::add(std::int32_t classId, std::int32_t sequenceNumber)
{
    std::lock_guard lock(m_lock);
    // emplace keeps an existing entry, so a duplicate throws and leaves the first request's class
    // id in place.
    if (!m_outstanding.emplace(sequenceNumber, classId).second)
        throw std::runtime_error(
            "outstanding request with seq " + std::to_string(sequenceNumber) + " already present (\"" + m_name + "\")");
}

std::int32_t request_handler::take(std::int32_t sequenceNumber)
{
    std::lock_guard lock(m_lock);
    const auto it = m_outstanding.find(sequenceNumber);
    if (it == m_outstanding.end())
        throw std::runtime_error(
            "non-existant request with seq " + std::to_string(sequenceNumber) + " (\"" + m_name + "\")");
    // Copied before erase, which invalidates the iterator.
    const std::int32_t classId = it->second;
    m_outstanding.erase(it);
    return classId;
}

bool request_handler::contains(std::int32_t sequenceNumber) const
{
    std::lock_guard lock(m_lock);
    return m_outstanding.count(sequenceNumber) != 0;
}

std::size_t request_handler::size() const
{
    std::lock_guard lock(m_lock);
    return m_outstanding.size();
}

void table_request_throttle::setClock(const mj::Clock* clock)
{
    std::lock_guard lock(m_lock);
    m_clock = clock;
}

bool table_request_throttle::allow(std::int32_t tableId, std::int32_t requestClassId)
{
    std::lock_guard lock(m_lock);
    // Example: last request at 10000 ms and now 12500 gives an age of 2500, which is refused; at
    // 13000 the age is exactly 3000, so the request is allowed and the time is overwritten.
    const std::int64_t now = (m_clock ? *m_clock : mj::Clock::instance()).monotonicMs();
    const auto key = std::make_pair(tableId, requestClassId);
    const auto it = m_lastRequests.find(key);
    if (it != m_lastRequests.end()) {
        const std::int64_t ageMs = now - it->second;
        if (ageMs < minimumIntervalMs) {
            qCWarning(lcServer) << "Request" << requestClassId << "already issued for table" << tableId;
            return false;
        }
        // Logs the age in whole seconds even when the request is allowed.
        qCWarning(lcServer) << ageMs / 1000 << "seconds since last request" << requestClassId << "for table" << tableId;
    }
    m_lastRequests[key] = now;
    return true;
}

void table_request_throttle::clear(std::int32_t tableId, std::int32_t requestClassId)
{
    std::lock_guard lock(m_lock);
    // erase returns how many entries went, so 0 means the pair was never recorded or was already
    // cleared.
    if (m_lastRequests.erase(std::make_pair(tableId, requestClassId)) == 0)
        qCWarning(lcServer) << "non-existant table request, table" << tableId << "req:" << requestClassId;
}
