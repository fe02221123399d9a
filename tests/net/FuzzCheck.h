#pragma once

// Invariant checks of the fuzz targets: a broken invariant aborts, which the fuzzer
// records as a crash together with the input that caused it.

#include <cstdio>
#include <cstdlib>

#define MJ_FUZZ_CHECK(condition)                                                                                       \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
