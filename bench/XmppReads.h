#pragma once

// How the XMPP parse benchmark cuts a recorded server-to-client stream into socket reads.
// Shared by bench_xmpp (Qt 6) and xmpp_peer (Qt 5): plain C++, no Qt.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace xmppreads {

constexpr std::size_t readSize = 4096;

// A read: offset and length in the recording.
using Read = std::pair<std::size_t, std::size_t>;

// The recording holds the first stream and, from the server's second header on, the stream
// restarted after SASL success: two documents, each parsed from a fresh start as the client
// does. Returns where the second begins (the end when there is none).
inline std::size_t restartOffset(std::string_view bytes)
{
    const std::size_t at = bytes.find("<?xml", 1);
    return at == std::string_view::npos ? bytes.size() : at;
}

// Plain reads of readSize bytes over [from, to).
inline std::vector<Read> fixedReads(std::size_t from, std::size_t to)
{
    std::vector<Read> out;
    for (std::size_t at = from; at < to; at += readSize)
        out.emplace_back(at, std::min(readSize, to - at));
    return out;
}

// Where the server's elements end within [from, to): after the stream header, after each
// top-level element and after the stream's end tag. The server escapes "<" and ">" in text
// and attribute values, so markup is found without an XML parser.
inline std::vector<std::size_t> elementEnds(std::string_view bytes, std::size_t from, std::size_t to)
{
    std::vector<std::size_t> ends;
    int depth = 0;
    std::size_t at = from;
    while (at < to) {
        const std::size_t open = bytes.find('<', at);
        if (open == std::string_view::npos || open + 1 >= to)
            break;
        const std::size_t close = bytes.find('>', open);
        if (close == std::string_view::npos || close >= to)
            break;
        at = close + 1;
        const char kind = bytes[open + 1];
        if (kind == '?' || kind == '!')
            continue;
        if (kind == '/')
            --depth;
        else if (bytes[close - 1] != '/')
            ++depth;
        if (depth <= 1)
            ends.push_back(at);
    }
    return ends;
}

// The reads of a server that flushes each element: at most readSize bytes, ending at element
// ends, except inside an element larger than a read (readSize pieces, the last at its end).
inline std::vector<Read> alignedReads(std::string_view bytes, std::size_t from, std::size_t to)
{
    const std::vector<std::size_t> ends = elementEnds(bytes, from, to);
    std::vector<Read> out;
    std::size_t at = from;
    std::size_t next = 0;
    while (at < to) {
        std::size_t end = at;
        while (next < ends.size() && ends[next] - at <= readSize)
            end = ends[next++];
        if (end == at)
            end = next < ends.size() ? std::min(at + readSize, ends[next]) : std::min(at + readSize, to);
        out.emplace_back(at, end - at);
        at = end;
    }
    return out;
}

// Both documents of a recording as reads.
inline std::vector<std::vector<Read>> documents(std::string_view bytes, bool aligned)
{
    const std::size_t restart = restartOffset(bytes);
    std::vector<std::vector<Read>> out;
    if (restart > 0)
        out.push_back(aligned ? alignedReads(bytes, 0, restart) : fixedReads(0, restart));
    if (restart < bytes.size())
        out.push_back(aligned ? alignedReads(bytes, restart, bytes.size()) : fixedReads(restart, bytes.size()));
    return out;
}

}
