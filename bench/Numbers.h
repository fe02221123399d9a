#pragma once

#include <cstdint>

// Small deterministic generator, so every run of a benchmark works on the same data.
class Numbers {
public:
    explicit Numbers(std::uint32_t seed)
        : m_state(seed)
    {
    }

    std::uint32_t next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }

private:
    std::uint32_t m_state;
};
