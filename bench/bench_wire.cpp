// Receive path of the game-server connection: a stream of game and lobby packets, as the
// socket delivers it in reads of a few kilobytes, cut into frames and read into records.
// A plain copy of the same bytes in the same reads is the floor; the ratio of the two is
// printed at the end.

#include "CollectingReporter.h"
#include "Numbers.h"
#include "net/FrameAssembler.h"
#include "server/LobbyPackets.h"
#include "server/ParamList.h"
#include "server/SessionPackets.h"
#include "server/Tags.h"

#include <benchmark/benchmark.h>

#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Bytes per socket read.
constexpr std::size_t readSize = 4096;

// Chooses what buildStream puts in a stream. Game holds only hands, Lobby holds only lobby and
// service frames, and Mixed holds both, interleaved round by round.
enum class Traffic { Game, Lobby, Mixed };

// The encoded frames laid end to end, plus their count. decodeStream and frameStream compare their
// assembler output with that count, and setCounters derives the rates from both fields.
struct Stream {
    std::vector<std::uint8_t> bytes;
    std::int64_t frames = 0;
};

// Appends encoded frames back to back into one Stream. table and service wrap an inner record in
// an envelope first, so every frame is either an envelope or a top-level lobby packet: exactly the
// classes decode switches on.
class StreamBuilder {
public:
    void add(const message_t& frame)
    {
        // No separator is written between frames, so FrameAssembler must find the boundaries from
        // the encoded bytes alone.
        m_stream.bytes.insert(m_stream.bytes.end(), frame.begin(), frame.end());
        ++m_stream.frames;
    }
    // The inner record is encoded first and its bytes become the envelope's payload, so each call
    // adds exactly one frame and counts it once.
    template <class R> void table(std::int32_t tableId, const R& inner)
    {
        add(styx::encode(styx::table_envelope { tableId, -1, styx::encode(inner) }));
    }
    template <class R> void service(const R& inner)
    {
        add(styx::encode(styx::service_envelope { -1, -1, styx::service_ids::lobbySummary, 1, styx::encode(inner) }));
    }
    // Moves the stream out and leaves the builder holding a moved-from Stream, so each builder is
    // taken once, as buildStream does.
    Stream take() { return std::move(m_stream); }

private:
    Stream m_stream;
};

// Builds one lobby table entry with ten parameters, eight int32 and two string, so decode's
// parameter loops meet both kinds. The draws from n come in a fixed order, so the same seed yields
// the same entry.
styx::table_snapshot_entry lobbyTable(Numbers& n, std::int32_t tableId)
{
    static const char* const names[] = { "Bamboo Grove", "East Wind", "Jade Dragon", "Lotus Pond", "Red Phoenix" };
    styx::table_snapshot_entry e;
    e.tableId = tableId;
    // tableId % 7 lets several tables share an address: table 12 and table 5 both end in "/5".
    e.address = "/riichi/cash/" + std::to_string(tableId % 7);
    // n.below(5) indexes names, which has five entries, so this bound must change with the array.
    e.name = std::string(names[n.below(5)]) + " " + std::to_string(tableId);
    e.capacity = 4;
    e.seated = std::int16_t(n.below(5));
    e.params = { styx::make_int32_param("GAME_TYPE", n.below(3)), styx::make_int32_param("SPEED", n.below(3)),
        styx::make_int32_param("RULESET", n.below(6)), styx::make_int32_param("STAKE", 100 * (1 + n.below(50))),
        styx::make_int32_param("MIN_FAN", 1), styx::make_int32_param("MAX_FAN", 13),
        styx::make_int32_param("BOTS", n.below(2)), styx::make_int32_param("START_SCORE", 25000),
        styx::make_string_param("CURRENCY", "EUR"), styx::make_string_param("LANGUAGE", "en") };
    return e;
}

// One hand at one table: deal, draws and discards with the odd call, hand end.
void addHand(StreamBuilder& b, Numbers& n, std::int32_t tableId)
{
    // Turn t belongs to players[t % 4]: turn 6 goes to 103, so each of the four plays 15 of the 60
    // turns.
    const std::array<std::int32_t, 4> players { 101, 102, 103, 104 };
    styx::start_hand start;
    start.handId = 1000 + tableId;
    start.seating = players;
    start.roundScores = { { 101, 25000, 0 }, { 102, 25000, 0 }, { 103, 25000, 0 }, { 104, 25000, 0 } };
    start.doraTiles = { tile(std::int8_t(n.below(34))) };
    start.newRound = true;
    b.table(tableId, start);
    b.table(tableId, styx::tiles_from_wall { tile_vector(13, tile(std::int8_t(n.below(34)))), false });
    // Each turn adds three frames (a draw, player_should_act and a discard), plus two more when
    // n.below(8) gives 0. A hand with no calls is therefore 2 + 180 + 1 = 183 frames.
    for (int turn = 0; turn < 60; ++turn) {
        const std::int32_t player = players[std::size_t(turn % 4)];
        // Time moves 4000 per turn from a fixed base, so turn 3 is base + 12000. The action
        // deadline falls 15000 after it and the meld offer 8000 after it.
        const std::int64_t now = 1700000000000 + turn * 4000;
        // Only the first seat gets its drawn tile; the other three get a hidden draw naming the
        // player, so both record kinds appear in the stream.
        if (player == players[0])
            b.table(tableId, styx::tile_from_wall { tile(std::int8_t(n.below(34))), false });
        else
            b.table(tableId, styx::hidden_tiles_from_wall { 1, false, player });
        b.table(tableId, styx::player_should_act { player, now, now + 15000 });
        b.table(tableId, styx::tile_discarded { tile(std::int8_t(n.below(34))), player });
        if (n.below(8) == 0) {
            b.table(tableId,
                styx::meld_suggestion {
                    { { 2, tile(std::int8_t(n.below(34))) }, { 4, tile(std::int8_t(n.below(34))) } }, now,
                    now + 8000 });
            b.table(tableId, styx::someone_declared_pong { tile(std::int8_t(n.below(34))), player });
        }
    }
    // The hand end repeats the start's hand id and dora tiles.
    styx::hand_end end;
    end.handId = start.handId;
    end.doraTiles = start.doraTiles;
    end.endType = 1;
    b.table(tableId, end);
}

// Round 0 starts with a snapshot list of tables 1 to 40. Every round then adds an update list, one
// snapshot, one removal and two service frames, so round 0 gives 6 frames and each later round 5.
void addLobby(StreamBuilder& b, Numbers& n, int round)
{
    if (round == 0) {
        styx::table_snapshot_list_packet all;
        for (std::int32_t id = 1; id <= 40; ++id)
            all.entries.push_back(lobbyTable(n, id));
        b.add(styx::encode(all));
    }
    styx::table_update_list_packet updates;
    for (int i = 0; i < 6; ++i) {
        styx::table_update_entry u;
        // Nothing keeps the six ids apart, so one update list can name the same table twice.
        u.tableId = 1 + n.below(40);
        u.seated = std::int16_t(n.below(5));
        u.changed = { styx::make_int32_param("SEATED_BOTS", n.below(2)) };
        updates.entries.push_back(u);
    }
    b.add(styx::encode(updates));
    // The snapshot and the removal use the same id, 41 + round, which lies beyond the listed 1 to
    // 40: round 3 adds and then removes table 44.
    b.add(styx::encode(styx::table_snapshot_packet { lobbyTable(n, 41 + round) }));
    b.add(styx::encode(styx::table_removed_packet { 41 + round }));
    b.service(styx::lobby_summary { 1200 + n.below(100), { 7, 8, 9, 10, 11 }, 300 + n.below(20) });
    // Tagged values: a keyed table of mixed values, as the services answer.
    styx::keyed_value_table values { 1, {}, 2 };
    // Odd keys carry an int32 and even keys a string, so key 3 holds a number and key 4 holds
    // "value 4". The table thus mixes both alternatives.
    for (std::int32_t key = 0; key < 8; ++key) {
        if (key % 2)
            values.items.push_back({ key, styx::any_int32 { n.below(1000) } });
        else
            values.items.push_back({ key, styx::any_string { "value " + std::to_string(key) } });
    }
    b.service(values);
}

// Hands rotate over tables 1, 2 and 3 (round 4 plays table 2). Every call seeds a fresh Numbers
// the same way, so each stream has identical bytes on every run. In Mixed the lobby draws sit
// between the hand draws, so its hands differ from Game's.
Stream buildStream(Traffic traffic)
{
    StreamBuilder b;
    Numbers n(12345);
    for (int round = 0; round < 20; ++round) {
        if (traffic != Traffic::Lobby)
            addHand(b, n, 1 + round % 3);
        if (traffic != Traffic::Game)
            addLobby(b, n, round);
    }
    return b.take();
}

const Stream& stream(Traffic traffic)
{
    // A function-local static builds all three streams on the first call. That call comes before
    // each benchmark's timed loop, so building is never measured.
    static const std::map<Traffic, Stream> streams { { Traffic::Game, buildStream(Traffic::Game) },
        { Traffic::Lobby, buildStream(Traffic::Lobby) }, { Traffic::Mixed, buildStream(Traffic::Mixed) } };
    return streams.at(traffic);
}

// Reads one received message into its records, as the dispatcher and the handlers do;
// returns a value taken from them so that nothing is optimised away.
std::int64_t decode(message_t&& received)
{
    message_reader r(std::move(received));
    switch (r.class_id()) {
    case styx::table_envelope::class_id: {
        const auto envelope = styx::read<styx::table_envelope>(r);
        // An envelope returns only the inner record's tag. The work done on it is opening the
        // payload and decode_inner.
        return styx::decode_inner(open_inner_message(envelope.inner)).tag();
    }
    case styx::service_envelope::class_id: {
        const auto envelope = styx::read<styx::service_envelope>(r);
        return styx::decode_inner(open_inner_message(envelope.inner)).tag();
    }
    case styx::table_snapshot_packet::class_id: {
        const auto packet = styx::read<styx::table_snapshot_packet>(r);
        // Adds seated and the variant index of each decoded parameter, so every parameter's
        // decoding feeds the returned value.
        std::int64_t sum = packet.entry.seated;
        for (const auto& p : packet.entry.params)
            sum += std::int64_t(styx::decode_param_value(p).index());
        return sum;
    }
    case styx::table_snapshot_list_packet::class_id: {
        const auto packet = styx::read<styx::table_snapshot_list_packet>(r);
        std::int64_t sum = 0;
        for (const auto& e : packet.entries) {
            for (const auto& p : e.params)
                sum += std::int64_t(styx::decode_param_value(p).index());
        }
        return sum;
    }
    case styx::table_update_list_packet::class_id: {
        const auto packet = styx::read<styx::table_update_list_packet>(r);
        std::int64_t sum = 0;
        for (const auto& e : packet.entries) {
            for (const auto& p : e.changed)
                sum += std::int64_t(styx::decode_param_value(p).index());
        }
        return sum;
    }
    case styx::table_removed_packet::class_id:
        return styx::read<styx::table_removed_packet>(r).tableId;
    default:
        // Only classes that StreamBuilder emits are expected; anything else throws, and no caller
        // here catches it.
        throw std::logic_error("the benchmark stream holds an unexpected class " + std::to_string(r.class_id()));
    }
}

// Views at most readSize bytes from at, pointing into the vector without copying. A 10000-byte
// stream gives reads of 4096, 4096 and 1808. The caller must keep at below bytes.size(), as the
// loops do.
QByteArrayView chunk(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return QByteArrayView(
        reinterpret_cast<const char*>(bytes.data() + at), qsizetype(std::min(readSize, bytes.size() - at)));
}

void setCounters(benchmark::State& state, const Stream& s)
{
    // These are totals over all iterations; the library turns them into per-second rates, and
    // printRatios reads the resulting bytes_per_second.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(s.bytes.size()));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * s.frames);
    state.counters["frames"] = double(s.frames);
    state.counters["bytes/frame"] = double(s.bytes.size()) / double(s.frames);
}

// Frames and records.
void decodeStream(benchmark::State& state, Traffic traffic)
{
    const Stream& s = stream(traffic);
    for (auto _ : state) {
        // A fresh assembler each iteration keeps a partial frame from carrying into the next pass.
        mj::FrameAssembler assembler;
        std::int64_t sink = 0;
        std::int64_t frames = 0;
        for (std::size_t at = 0; at < s.bytes.size(); at += readSize) {
            mj::FrameAssembler::Result result = assembler.feed(chunk(s.bytes, at));
            for (message_t& frame : result.frames)
                sink += decode(std::move(frame));
            frames += std::int64_t(result.frames.size());
        }
        // A count mismatch marks the run as failed instead of reporting a rate for a partly framed
        // stream.
        if (frames != s.frames)
            state.SkipWithError("frames lost");
        benchmark::DoNotOptimize(sink);
    }
    setCounters(state, s);
}

// Frames only, to show what the records add.
void frameStream(benchmark::State& state, Traffic traffic)
{
    const Stream& s = stream(traffic);
    for (auto _ : state) {
        mj::FrameAssembler assembler;
        std::int64_t frames = 0;
        for (std::size_t at = 0; at < s.bytes.size(); at += readSize)
            frames += std::int64_t(assembler.feed(chunk(s.bytes, at)).frames.size());
        if (frames != s.frames)
            state.SkipWithError("frames lost");
        benchmark::DoNotOptimize(frames);
    }
    setCounters(state, s);
}

// The floor: the same bytes copied in the same reads.
void copyStream(benchmark::State& state, Traffic traffic)
{
    const Stream& s = stream(traffic);
    // The target is allocated once, outside the timed loop, so only the copies in readSize steps
    // are measured.
    std::vector<std::uint8_t> target(s.bytes.size());
    for (auto _ : state) {
        for (std::size_t at = 0; at < s.bytes.size(); at += readSize)
            std::memcpy(target.data() + at, s.bytes.data() + at, std::min(readSize, s.bytes.size() - at));
        benchmark::DoNotOptimize(target.data());
        // Together with DoNotOptimize, this keeps the copies into target from being dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    setCounters(state, s);
}

BENCHMARK_CAPTURE(decodeStream, game, Traffic::Game);
BENCHMARK_CAPTURE(decodeStream, lobby, Traffic::Lobby);
BENCHMARK_CAPTURE(decodeStream, mixed, Traffic::Mixed);
// frameStream is registered for mixed only, so printRatios never finds a positive rate for
// frameStream/game or frameStream/lobby.
BENCHMARK_CAPTURE(frameStream, mixed, Traffic::Mixed);
BENCHMARK_CAPTURE(copyStream, game, Traffic::Game);
BENCHMARK_CAPTURE(copyStream, lobby, Traffic::Lobby);
BENCHMARK_CAPTURE(copyStream, mixed, Traffic::Mixed);

// Each decode rate as a fraction of the copy rate (the median when the runs are repeated).
void printRatios(const CollectingReporter& reporter)
{
    // Pairs each run named kind/traffic with copyStream/traffic. If decode reaches 200 MiB/s and
    // the copy 8000, it prints 0.0250 of memcpy and 40x faster. A pair with either rate not above
    // 0 is skipped.
    constexpr double mebibyte = 1024.0 * 1024.0;
    for (const char* traffic : { "game", "lobby", "mixed" }) {
        for (const char* kind : { "decodeStream", "frameStream" }) {
            const std::string name = std::string(kind) + "/" + traffic;
            const double measured = reporter.counter(name, "bytes_per_second");
            const double floor = reporter.counter(std::string("copyStream/") + traffic, "bytes_per_second");
            if (measured <= 0 || floor <= 0)
                continue;
            std::printf("%-20s %8.1f MiB/s, memcpy %8.1f MiB/s: %.4f of memcpy (memcpy %.0fx faster)\n", name.c_str(),
                measured / mebibyte, floor / mebibyte, measured / floor, floor / measured);
        }
    }
}

}

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, printRatios);
}
