// libFuzzer entry: arbitrary bytes through every decoder of received data. Any failure
// must be one of the decoders' own exceptions; anything else (a crash, a sanitizer
// report, another exception type) is a finding.

#include "base/Errors.h"
#include "net/MessageBuffer.h"
#include "server/ParamList.h"
#include "server/Tags.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const message_t bytes(data, data + size);
    // A whole inner message, as the envelopes carry it.
    try {
        const styx::any_t value = styx::decode_inner(bytes);
        // What was read must write back and read again to the same value.
        const message_t again = styx::encode_inner(value);
        if (!(styx::decode_inner(message_t(again.begin() + 4, again.end())) == value))
            __builtin_trap();
    } catch (const malformed_message&) {
    } catch (const server_error&) {
    }
    // A list of tagged values and a parameter list as fields of a message.
    try {
        message_reader r(bytes);
        std::vector<styx::any_t> list;
        styx::read_any_list(r, list);
    } catch (const malformed_message&) {
    } catch (const server_error&) {
    }
    try {
        message_reader r(bytes);
        for (const auto& entry : styx::read_param_list(r))
            styx::paramEntryText(entry);
    } catch (const std::runtime_error&) {
    }
    try {
        message_reader r(bytes);
        r.read_inner_message();
    } catch (const malformed_message&) {
    }
    return 0;
}
