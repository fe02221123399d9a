#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace mj {
class Clock;
}

// Outstanding requests of one kind, matched with their answers by sequence number.
class request_handler {
public:
    explicit request_handler(const char* name);
    // Logs the requests never answered nor cancelled.
    ~request_handler();
    request_handler(const request_handler&) = delete;
    request_handler& operator=(const request_handler&) = delete;

    // Records a request under a new number (1, 2, ... never reused) and returns it.
    std::int32_t next(std::int32_t classId);
    // Records a request under a number the caller chose; throws std::runtime_error when
    // the number is already recorded.
    void add(std::int32_t classId, std::int32_t sequenceNumber);
    // Removes a request and returns its class id; throws std::runtime_error when the
    // number is not recorded.
    std::int32_t take(std::int32_t sequenceNumber);
    // Forgets every outstanding request (their answers will not be handled); returns how many.
    std::size_t cancelAll();

    bool contains(std::int32_t sequenceNumber) const;
    std::size_t size() const;
    const char* name() const { return m_name; }

private:
    const char* const m_name;
    mutable std::mutex m_lock;
    std::map<std::int32_t, std::int32_t> m_outstanding;
    std::int32_t m_counter = 0;
};

// Keeps the client from repeating a table request within three seconds. Ages by the
// monotonic clock, so a change of the wall clock neither blocks nor frees requests.
class table_request_throttle {
public:
    static constexpr std::int64_t minimumIntervalMs = 3000;

    // nullptr: the installed clock (mj::Clock::instance), looked up at each request.
    explicit table_request_throttle(const mj::Clock* clock = nullptr)
        : m_clock(clock)
    {
    }
    void setClock(const mj::Clock* clock);

    // True when the request may go out now (and records it); false while an earlier one
    // is younger than three seconds.
    bool allow(std::int32_t tableId, std::int32_t requestClassId);
    // Forgets a request once its answer has arrived.
    void clear(std::int32_t tableId, std::int32_t requestClassId);

private:
    std::mutex m_lock;
    const mj::Clock* m_clock;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> m_lastRequests;
};
