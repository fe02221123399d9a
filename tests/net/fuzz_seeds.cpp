// Writes the seed inputs of the fuzz targets into <dir>/codec, <dir>/frames and
// <dir>/dispatch: the golden messages of the wire tests (every string literal of the
// given test sources that is a row of hexadecimal bytes), a default record of every tag,
// the session packets and a zero-filled message of every class id, each in the input form
// of its target.
//   fuzz_seeds <dir> <test source>...

#include "net/MessageBuffer.h"
#include "server/SessionPackets.h"
#include "server/Tags.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The string literals of a C++ source, adjacent literals joined as the compiler joins them.
std::vector<std::string> stringLiterals(const std::string& source)
{
    // Scans the source once, skipping line and block comments, and joins adjacent literals the way
    // the compiler does: a finished literal stays in current while only whitespace or comments
    // follow, and is pushed at the first other character. For example, "00 0A " "FF" gives the
    // single text "00 0A FF".
    std::vector<std::string> literals;
    std::string current;
    bool open = false;
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        const char c = source[i];
        // The index stops on the newline itself, which the next pass skips as whitespace; with no
        // newline, the rest of the source is a comment.
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
            continue;
        }
        if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            i += 2;
            continue;
        }
        // An escape is kept as written, backslash and the following character both, so a quote
        // escaped inside a literal does not end it; the final increment steps past the closing
        // quote.
        if (c == '"') {
            for (++i; i < n && source[i] != '"'; ++i) {
                if (source[i] == '\\' && i + 1 < n)
                    current += source[i++];
                current += source[i];
            }
            ++i;
            open = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (open) {
            literals.push_back(current);
            current.clear();
            open = false;
        }
        // A quote after a letter or digit is a digit separator, as in 1'000, and is stepped over
        // like any other character.
        if (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1])))) {
            // A character literal (not a digit separator): a quote inside is no string.
            for (++i; i < n && source[i] != '\''; ++i) {
                if (source[i] == '\\')
                    ++i;
            }
        }
        ++i;
    }
    if (open)
        literals.push_back(current);
    return literals;
}

// "00 0A FF" -> bytes; nothing for any other text.
std::optional<message_t> hexRow(const std::string& text)
{
    std::istringstream words(text);
    std::string word;
    message_t bytes;
    bool lowercase = false;
    // Every whitespace-separated word must be exactly two hexadecimal digits, so "0x0A" or "0AFF"
    // rejects the whole literal. For example, "00 0A FF" gives the bytes 0x00, 0x0A, 0xFF.
    while (words >> word) {
        if (word.size() != 2 || !std::isxdigit(static_cast<unsigned char>(word[0]))
            || !std::isxdigit(static_cast<unsigned char>(word[1])))
            return std::nullopt;
        // Records whether any digit was lower case, for the single-pair check below: "DE" alone is
        // kept, "de" alone is not.
        lowercase = lowercase || std::islower(static_cast<unsigned char>(word[0]))
            || std::islower(static_cast<unsigned char>(word[1]));
        bytes.push_back(std::uint8_t(std::stoul(word, nullptr, 16)));
    }
    // A lone lower-case pair is more likely a word ("de") than a message.
    if (bytes.empty() || (bytes.size() == 1 && lowercase))
        return std::nullopt;
    return bytes;
}

// A row counts as a frame when its big-endian length prefix equals its whole size, prefix
// included. For example, 00 00 00 05 07 is a five-byte frame holding one payload byte.
bool isFrame(const message_t& bytes)
{
    if (bytes.size() < 5)
        return false;
    const std::uint32_t length = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16)
        | (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
    return length == bytes.size();
}

// The length written counts the four prefix bytes too: a three-byte payload gets the prefix 00 00
// 00 07.
message_t framed(const message_t& payload)
{
    const auto length = std::uint32_t(payload.size() + 4);
    message_t frame { std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8),
        std::uint8_t(length) };
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// Expects at least the four prefix bytes; returns what follows them.
message_t payloadOf(const message_t& frame)
{
    return message_t(frame.begin() + 4, frame.end());
}

message_t concat(std::initializer_list<message_t> parts)
{
    message_t all;
    for (const message_t& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Input of the frame target: chunk sizes first.
message_t chunked(const std::vector<std::uint8_t>& sizes, const message_t& stream)
{
    // The count byte is the number of sizes. The frame target reads it modulo 16, so a pattern
    // must hold fewer than 16 sizes to be read back whole.
    message_t input { std::uint8_t(sizes.size()) };
    input.insert(input.end(), sizes.begin(), sizes.end());
    input.insert(input.end(), stream.begin(), stream.end());
    return input;
}

// Input of the dispatch target: the option byte first.
message_t withOptions(std::uint8_t options, const message_t& stream)
{
    // The option byte uses the dispatch target's bits: 1 delivers messages while a receiver runs,
    // 2 and 4 give how many each time less one, and 8 closes the socket.
    message_t input { options };
    input.insert(input.end(), stream.begin(), stream.end());
    return input;
}

// Clears the directory first, so seeds from an earlier run never mix in. Files are numbered in the
// set's byte order, and equal inputs were already merged into one.
void writeAll(const fs::path& dir, const std::set<message_t>& seeds)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    int i = 0;
    for (const message_t& seed : seeds) {
        char name[32];
        std::snprintf(name, sizeof name, "seed-%04d", ++i);
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
        if (!out)
            throw std::runtime_error("cannot write " + (dir / name).string());
    }
    std::cout << dir.string() << ": " << seeds.size() << " seeds\n";
}

}

int main(int argc, char** argv)
{
    // The directory is the only required argument; with no test sources, the seeds are built
    // without golden rows.
    if (argc < 2) {
        std::cerr << "usage: fuzz_seeds <dir> <test source>...\n";
        return 2;
    }
    try {
        std::vector<message_t> goldens;
        for (int i = 2; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            if (!in)
                throw std::runtime_error(std::string("cannot read ") + argv[i]);
            const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const std::string& literal : stringLiterals(source)) {
                if (auto bytes = hexRow(literal))
                    goldens.push_back(std::move(*bytes));
            }
        }

        // Whole inner frames: the goldens and a default record of every tag.
        std::vector<message_t> inner;
        // A golden row is either a whole frame already or a bare payload; each one is framed
        // exactly once.
        for (const message_t& g : goldens)
            inner.push_back(isFrame(g) ? g : framed(g));
        // Every tag's record type is default-constructed and encoded; a record whose encoding
        // throws is left out rather than ending the run.
        for (int tag = styx::first_tag; tag <= styx::last_tag; ++tag) {
            styx::visit_tag(std::uint8_t(tag), [&]<class R>(std::type_identity<R>) {
                try {
                    inner.push_back(styx::encode(R {}));
                } catch (const std::exception&) {
                    // A default record with an empty tagged value cannot be sent.
                }
            });
        }

        // The system message, a whole frame as encode writes it, follows most failure seeds below
        // as the message that must no longer be handled.
        const message_t systemMessage = styx::encode(styx::system_message_packet { 1, 2, "hello", { 1 } });
        const std::vector<message_t> session {
            styx::encode(
                styx::platform_version_packet { styx::session::gameId, 3, styx::session::platformProtocolVersion }),
            styx::encode(styx::game_version_packet { styx::session::gameId, 3, styx::session::gameProtocolVersion }),
            styx::encode(styx::login_response_packet { "Zoe", 42, styx::session::loginOk, 1, "", { 't', 'k' } }),
            styx::encode(styx::login_response_packet { "Zoe", 42, styx::session::loginFailed, 2, "", {} }),
            styx::encode(styx::player_info_packet {
                8, "Carol", { styx::make_int32_param("LEVEL", 3), styx::make_string_param("CITY", "Oslo") } }),
            systemMessage,
            styx::encode(styx::player_query_response_packet { 8, "Dave", styx::session::playerQueryOk, {} }),
            styx::encode(styx::player_query_response_packet { 8, "Dave", styx::session::playerQueryDenied, {} }),
            styx::encode(styx::bad_packet { 30, -2 }),
            message_writer(2).finish(),
            styx::encode(styx::forced_logout_packet { 1, "bye" }),
        };
        const message_t ping = styx::encode(styx::ping_packet { 7 });
        // A prefix announcing a frame of only its own four bytes, with no payload.
        const message_t badLength { 0, 0, 0, 4 };

        // The codec target reads a bare inner message, so frames go in without their prefix;
        // golden rows go in as written.
        std::set<message_t> codec;
        for (const message_t& g : goldens)
            codec.insert(g);
        for (const message_t& f : inner)
            codec.insert(payloadOf(f));

        std::set<message_t> frames;
        std::vector<message_t> all = inner;
        all.insert(all.end(), session.begin(), session.end());
        // The groups cycle through the patterns: group 0 arrives in one chunk, group 1 byte by
        // byte, group 2 in chunks of 3, 1 and 7, and so on.
        const std::vector<std::vector<std::uint8_t>> patterns { {}, { 1 }, { 3, 1, 7 }, { 64, 5 }, { 0, 2 } };
        for (std::size_t i = 0; i < all.size(); i += 8) {
            message_t stream;
            for (std::size_t j = i; j < std::min(i + 8, all.size()); ++j)
                stream.insert(stream.end(), all[j].begin(), all[j].end());
            frames.insert(chunked(patterns[(i / 8) % patterns.size()], stream));
        }
        // Broken streams: a whole frame before the bad length must still be delivered, and nothing
        // after it.
        frames.insert(chunked({ 2, 5 }, concat({ systemMessage, badLength, systemMessage })));
        frames.insert(chunked({}, concat({ systemMessage, { 0xff, 0xff, 0xff, 0xff }, systemMessage })));
        // The system message one byte short, fed byte by byte: every byte must stay pending, and
        // no frame is delivered.
        frames.insert(chunked({ 1 }, message_t(systemMessage.begin(), systemMessage.end() - 1)));
        frames.insert(chunked({}, concat({ systemMessage, { 1, 0, 0, 0, 9 } })));

        // Each session packet is seeded alone, and then all of them in sequence with several
        // options. For example, 3 gives nested arrivals two at a time (1 + ((3 >> 1) & 3)), 7 four
        // at a time, 8 a closed socket, and 9 a closed socket with nested arrivals one at a time.
        std::set<message_t> dispatch;
        message_t sequence;
        for (const message_t& f : session) {
            dispatch.insert(withOptions(0, f));
            sequence.insert(sequence.end(), f.begin(), f.end());
        }
        for (std::uint8_t options : { 0, 1, 3, 7, 8, 9 })
            dispatch.insert(withOptions(options, sequence));
        // Zero fields read as zeros, empty texts and empty lists: a plain message of each
        // class, whatever its layout.
        for (int classId = 0; classId < 256; ++classId) {
            // Sixty-four zero bytes with the class id in the first byte, framed to 68 bytes.
            message_t zeros(64, 0);
            zeros.front() = std::uint8_t(classId);
            dispatch.insert(withOptions(0, concat({ framed(zeros), systemMessage })));
        }
        // Failures, each followed by what must no longer be handled.
        dispatch.insert(withOptions(
            0, concat({ styx::encode(styx::platform_version_packet { styx::session::gameId, 3, 1 }), systemMessage })));
        dispatch.insert(withOptions(1, concat({ systemMessage, ping, systemMessage, systemMessage })));
        // The same stream as above, with a closed socket as well as nested arrivals.
        dispatch.insert(withOptions(9, concat({ systemMessage, ping, systemMessage, systemMessage })));
        // A system message whose body is only two zero bytes, delivered with nested arrivals two
        // at a time.
        dispatch.insert(withOptions(
            3, concat({ systemMessage, framed({ styx::system_message_packet::class_id, 0, 0 }), systemMessage })));
        dispatch.insert(withOptions(0, concat({ systemMessage, badLength, systemMessage })));
        // Every inner frame is wrapped in each of the four envelope kinds; every fourth stream
        // also has nested arrivals.
        for (std::size_t i = 0; i < inner.size(); ++i) {
            const message_t& f = inner[i];
            dispatch.insert(withOptions(i % 4 == 0 ? 1 : 0,
                concat({ styx::encode(styx::table_envelope { 5, -1, f }),
                    styx::encode(styx::service_envelope { -1, -1, styx::service_ids::serverInfo, 1, f }),
                    styx::encode(styx::local_service_envelope { -1, f }), styx::encode(styx::mtt_envelope { 9, 7, f }),
                    systemMessage })));
        }

        const fs::path dir(argv[1]);
        writeAll(dir / "codec", codec);
        writeAll(dir / "frames", frames);
        writeAll(dir / "dispatch", dispatch);
    } catch (const std::exception& e) {
        std::cerr << "fuzz_seeds: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
