// libFuzzer entry: arbitrary bytes cut into frames, arriving in arbitrary chunks.
// Input: one byte n, then n % 16 chunk sizes (one byte each, 0 is an empty read), then
// the stream; the sizes repeat until the stream is used up (no sizes: one chunk).
// Whatever the chunking, the assembler must deliver exactly the frames of the stream,
// account for every byte it was given, and deliver nothing after a fault.

#include "net/FrameAssembler.h"
#include "net/FuzzCheck.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using mj::FrameAssembler;

namespace {

// What the stream holds, read the plain way: whole frames up to the first bad length.
struct Expected {
    std::vector<message_t> frames;
    bool failed = false;
    std::size_t pending = 0;
};

Expected cut(const std::uint8_t* data, std::size_t size)
{
    Expected e;
    std::size_t at = 0;
    while (true) {
        if (size - at < 4) {
            e.pending = size - at;
            break;
        }
        const std::uint32_t length = (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16)
            | (std::uint32_t(data[at + 2]) << 8) | std::uint32_t(data[at + 3]);
        if (length < FrameAssembler::minFrameLength || length > FrameAssembler::maxFrameLength) {
            e.failed = true;
            break;
        }
        if (size - at < length) {
            e.pending = size - at;
            break;
        }
        e.frames.emplace_back(data + at + 4, data + at + length);
        at += length;
    }
    return e;
}

std::size_t framedBytes(const std::vector<message_t>& frames)
{
    std::size_t n = 0;
    for (const message_t& f : frames)
        n += f.size() + 4;
    return n;
}

QByteArrayView view(const std::uint8_t* data, std::size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t sizeCount = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::uint8_t* sizes = data + 1;
    if (std::all_of(sizes, sizes + sizeCount, [](std::uint8_t s) { return s == 0; }))
        sizeCount = 0;
    const std::uint8_t* stream = data + 1 + sizeCount;
    const std::size_t streamSize = size - 1 - sizeCount;

    FrameAssembler assembler;
    std::vector<message_t> frames;
    QString error;
    std::size_t fed = 0;
    for (std::size_t call = 0; fed < streamSize; ++call) {
        const std::size_t chunk
            = std::min<std::size_t>(sizeCount ? sizes[call % sizeCount] : streamSize, streamSize - fed);
        FrameAssembler::Result result = assembler.feed(view(stream + fed, chunk));
        fed += chunk;
        if (!error.isEmpty()) {
            // A broken stream stays broken: nothing after the fault is taken for a frame.
            MJ_FUZZ_CHECK(result.frames.empty());
            MJ_FUZZ_CHECK(result.error == error);
            MJ_FUZZ_CHECK(assembler.pendingBytes() == 0);
            continue;
        }
        for (message_t& f : result.frames) {
            MJ_FUZZ_CHECK(!f.empty());
            MJ_FUZZ_CHECK(f.size() + 4 <= FrameAssembler::maxFrameLength);
            frames.push_back(std::move(f));
        }
        if (result.failed()) {
            error = result.error;
            MJ_FUZZ_CHECK(assembler.failed());
            MJ_FUZZ_CHECK(assembler.pendingBytes() == 0);
            // The faulty length itself was received after the last whole frame.
            MJ_FUZZ_CHECK(framedBytes(frames) + 4 <= fed);
        } else {
            MJ_FUZZ_CHECK(!assembler.failed());
            // Every byte given is in a delivered frame or in the frame under way.
            MJ_FUZZ_CHECK(framedBytes(frames) + assembler.pendingBytes() == fed);
        }
    }

    const Expected expected = cut(stream, streamSize);
    MJ_FUZZ_CHECK(frames == expected.frames);
    MJ_FUZZ_CHECK(error.isEmpty() != expected.failed);
    if (!expected.failed)
        MJ_FUZZ_CHECK(assembler.pendingBytes() == expected.pending);

    // The chunking changes nothing: one read of the whole stream gives the same.
    FrameAssembler whole;
    const FrameAssembler::Result once = whole.feed(view(stream, streamSize));
    MJ_FUZZ_CHECK(once.frames == frames);
    MJ_FUZZ_CHECK(once.error == error);

    if (!error.isEmpty()) {
        const std::uint8_t minimal[] = { 0, 0, 0, 5, 7 };
        const FrameAssembler::Result later = assembler.feed(view(minimal, sizeof minimal));
        MJ_FUZZ_CHECK(later.frames.empty());
        MJ_FUZZ_CHECK(later.error == error);
    }

    // After a reset the same stream reads the same again.
    assembler.reset();
    MJ_FUZZ_CHECK(!assembler.failed());
    MJ_FUZZ_CHECK(assembler.pendingBytes() == 0);
    const FrameAssembler::Result again = assembler.feed(view(stream, streamSize));
    MJ_FUZZ_CHECK(again.frames == frames);
    MJ_FUZZ_CHECK(again.error == error);
    return 0;
}
