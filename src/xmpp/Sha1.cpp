/*
 * Computes SHA-1 digests. On x86-64 builds with a GCC-compatible compiler, the first call checks
 * whether the processor has the SHA instructions. If it does, whole 64-byte blocks are hashed with
 * them and the tail is padded here; otherwise, and on every other build, QCryptographicHash does
 * the work. Both paths return the 20-byte digest.
 */
#include "xmpp/Sha1.h"

#include <QCryptographicHash>

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define MJ_SHA1_INSTRUCTIONS 1
#endif

namespace xmpp {

#ifdef MJ_SHA1_INSTRUCTIONS

namespace {

constexpr std::size_t sha1BlockBytes = 64;

bool haveShaInstructions()
{
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    // In leaf 1, ECX bits 9 and 19 are SSSE3 and SSE4.1; in leaf 7, EBX bit 29 is the SHA
    // extensions. All three are required.
    const bool ssse3 = c & (1u << 9);
    const bool sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return ssse3 && sse41 && (b & (1u << 29));
}

// Four rounds; the round function is an immediate operand, so it is a template argument.
template <int Function> __attribute__((target("sha,sse4.1"))) __m128i fourRounds(__m128i abcd, __m128i e)
{
    return _mm_sha1rnds4_epu32(abcd, e, Function);
}

__attribute__((target("sha,sse4.1"))) void sha1Blocks(
    std::uint32_t state[5], const unsigned char* data, std::size_t blocks)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    // The instructions keep A in the highest lane, and E there in a register of its own.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(int(state[4]), 0, 0, 0);
    for (; blocks > 0; --blocks, data += sha1BlockBytes) {
        const __m128i abcdBefore = abcd;
        const __m128i eBefore = e0;
        // The schedule, four words to a register; slot n % 4 holds words 4n to 4n + 3.
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
        // The first four rounds take E plus words 0 to 3; later groups get their E from sha1nexte.
        __m128i e = _mm_add_epi32(e0, w[0]);
        // Unrolled, the schedule stays in registers and the round functions are constants.
#pragma GCC unroll 20
        for (int group = 0; group < 20; ++group) {
            const __m128i previous = abcd;
            // Groups 0 to 4 use round function 0, groups 5 to 9 use function 1, and so on, so 20
            // groups of four rounds give the 80 rounds.
            switch (group / 5) {
            case 0:
                abcd = fourRounds<0>(abcd, e);
                break;
            case 1:
                abcd = fourRounds<1>(abcd, e);
                break;
            case 2:
                abcd = fourRounds<2>(abcd, e);
                break;
            default:
                abcd = fourRounds<3>(abcd, e);
                break;
            }
            // After the last group, E comes from the A before it, added to the block's starting E,
            // which completes the block's addition for E.
            if (group == 19) {
                e0 = _mm_sha1nexte_epu32(previous, eBefore);
                break;
            }
            const int next = (group + 1) & 3;
            // Words 16 onwards are built from the four slots before them. At group 3, next is 0,
            // and words 16 to 19 are built from slots 0 to 3, overwriting words 0 to 3, which are
            // no longer needed.
            if (group + 1 >= 4) {
                w[next] = _mm_sha1msg2_epu32(
                    _mm_xor_si128(_mm_sha1msg1_epu32(w[next], w[(group + 2) & 3]), w[(group + 3) & 3]), w[group & 3]);
            }
            e = _mm_sha1nexte_epu32(previous, w[next]);
        }
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = std::uint32_t(_mm_extract_epi32(e0, 3));
}

QByteArray sha1WithInstructions(QByteArrayView data)
{
    std::uint32_t state[5] = { 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0 };
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t size = std::size_t(data.size());
    const std::size_t whole = size / sha1BlockBytes;
    sha1Blocks(state, bytes, whole);

    // The rest, the 0x80 marker and the length in bits, big-endian, in one or two blocks.
    unsigned char tail[2 * sha1BlockBytes] = {};
    // For example, 100 bytes give one whole block, a rest of 36, and one tail block ending in the
    // bit length 800.
    const std::size_t rest = size - whole * sha1BlockBytes;
    if (rest > 0)
        std::memcpy(tail, bytes + whole * sha1BlockBytes, rest);
    tail[rest] = 0x80;
    // The marker and the eight length bytes must fit after the rest: a rest of 55 fits in one
    // block (55 + 9 = 64), while a rest of 56 needs two.
    const std::size_t tailBlocks = rest + 1 + 8 > sha1BlockBytes ? 2 : 1;
    const std::uint64_t bits = std::uint64_t(size) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailBlocks * sha1BlockBytes - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    sha1Blocks(state, tail, tailBlocks);

    QByteArray out(20, Qt::Uninitialized);
    // The digest is each state word written out in big-endian byte order.
    for (int i = 0; i < 5; ++i) {
        for (int k = 0; k < 4; ++k)
            out[4 * i + k] = static_cast<char>(state[i] >> (24 - 8 * k));
    }
    return out;
}

}

QByteArray sha1(QByteArrayView data)
{
    // Checked once, on the first call; the initialisation of the local static is thread-safe.
    static const bool instructions = haveShaInstructions();
    if (instructions)
        return sha1WithInstructions(data);
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

#else

QByteArray sha1(QByteArrayView data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

#endif

}
