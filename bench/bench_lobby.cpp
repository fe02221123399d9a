// A lobby subscription's traffic: a snapshot of 10,000 tables in lists of 100, then 1,000
// table updates in lists of 50, received in socket reads of 4 KiB. Measured:
//   styx*   our codec: frames cut from the reads, packets read into records, and (Apply)
//           the records made into TableInfo and the updates applied to them, as the
//           manager and a lobby model do;
//   proto*  the same content in Protocol Buffers (bench/lobby.proto), each message behind
//           the same 4-byte length, parsed and (Apply) put into TableInfo the same way;
//   memcpy  the styx bytes copied in the same reads: the floor.
// Records are the 11,000 tables and updates. The ratios are printed at the end.

#include "CollectingReporter.h"
#include "Numbers.h"
#include "domain/TableInfo.h"
#include "lobby.pb.h"
#include "net/FrameAssembler.h"
#include "server/InfoConverters.h"
#include "server/LobbyPackets.h"
#include "server/ParamList.h"

#include <benchmark/benchmark.h>

#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Each socket read hands the assembler at most this many bytes; the last read of a stream carries
// what is left.
constexpr std::size_t readSize = 4096;
constexpr int tableCount = 10000;
constexpr int updateCount = 1000;
constexpr int snapshotsPerList = 100;
constexpr int updatesPerList = 50;
// 11,000: every pass of either codec must report exactly this many records, or the pass is marked
// as having lost records.
constexpr std::int64_t recordCount = tableCount + updateCount;

// One parameter as both codecs carry it.
struct Param {
    // isText chooses which of number and text carries the value; the other stays at its default.
    std::string name;
    bool isText = false;
    std::int32_t number = 0;
    std::string text;
};

struct Table {
    std::int32_t id = 0;
    std::string address;
    std::string name;
    std::int16_t capacity = 4;
    std::int16_t seated = 0;
    std::vector<Param> params;
};

struct Update {
    std::int32_t id = 0;
    std::int16_t seated = 0;
    std::vector<Param> changed;
    // Names of parameters the update drops from the table; they are reset to their defaults when
    // applied.
    std::vector<std::string> removed;
};

Param number(const char* name, std::int32_t v)
{
    return { name, false, v, {} };
}

Param text(const char* name, std::string v)
{
    return { name, true, 0, std::move(v) };
}

// Tables under all six rulesets with the parameters the demo lobby gives them.
Table makeTable(Numbers& n, std::int32_t id)
{
    static const char* const rulesets[] = { "Classic", "MCR", "EMA", "Japanese", "Kansai", "HongKong" };
    static const char* const levels[] = { "Low", "Medium", "High", "Practice" };
    static const char* const names[] = { "Bamboo Grove", "East Wind", "Jade Dragon", "Lotus Pond", "Red Phoenix" };
    static const char* const bonuses[] = { "[300,100,-100,-300]", "[150,50,-50,-150]", "[0,0,0,0]" };
    // The tables depend on the order of the draws from n, so reordering, adding or dropping a call
    // changes every later table and update. The braced list below is evaluated left to right, so
    // its order is fixed too.
    const int ruleset = n.below(6);
    Table t;
    t.id = id;
    t.address = std::string("101/Regular/") + rulesets[ruleset] + "/" + levels[n.below(4)];
    t.name = std::string(names[n.below(5)]) + " " + std::to_string(id);
    t.capacity = 4;
    t.seated = std::int16_t(n.below(5));
    // GAME_TYPE is 0 or 2, SPEED 5000 to 20000, BET 100 to 5000, FEE 0 to 90. Only ruleset 5 gets
    // MIN_DOUBLES 3 and MAX_DOUBLES 10.
    t.params
        = { number("GAME_TYPE", n.below(2) * 2), number("RULESET", ruleset), number("SPEED", 5000 * (1 + n.below(4))),
              number("SETTLEMENT", n.below(6)), number("BET", 100 * (1 + n.below(50))), number("FEE", 10 * n.below(10)),
              text("BONUS_TABLE", bonuses[n.below(3)]), number("NUMBER_OF_BOTS", n.below(3)),
              number("WIND_ROUNDS", 1 + n.below(2)), number("MIN_DOUBLES", ruleset == 5 ? 3 : 0),
              number("MAX_DOUBLES", ruleset == 5 ? 10 : 0) };
    return t;
}

Update makeUpdate(Numbers& n)
{
    Update u;
    // Ids fall in 1..10,000, all of which the snapshot creates; one table may be updated many
    // times.
    u.id = 1 + n.below(tableCount);
    u.seated = std::int16_t(n.below(5));
    u.changed = { number("NUMBER_OF_BOTS", n.below(3)) };
    // About one update in four also changes SPEED. That draw happens only on this branch, so it
    // shifts the draws of every later update.
    if (n.below(4) == 0)
        u.changed.push_back(number("SPEED", 5000 * (1 + n.below(4))));
    if (n.below(10) == 0)
        u.removed = { "BONUS_TABLE" };
    return u;
}

// Builds the styx list, with each parameter as a string or an int32 parameter according to isText.
styx::param_list styxParams(const std::vector<Param>& params)
{
    styx::param_list out;
    for (const Param& p : params)
        out.push_back(p.isText ? styx::make_string_param(p.name, p.text) : styx::make_int32_param(p.name, p.number));
    return out;
}

// Sets text or number on each message, so the proto value case matches isText and valueOf can read
// it back the same way.
void protoParams(const std::vector<Param>& params, google::protobuf::RepeatedPtrField<benchlobby::Param>* out)
{
    for (const Param& p : params) {
        benchlobby::Param* q = out->Add();
        q->set_name(p.name);
        if (p.isText)
            q->set_text(p.text);
        else
            q->set_number(p.number);
    }
}

// Both streams carry the same records in the same order; frames counts the lists, 100 snapshot
// lists plus 20 update lists.
struct Streams {
    std::vector<std::uint8_t> styx;
    std::vector<std::uint8_t> proto;
    std::int64_t frames = 0;
};

void appendFramed(std::vector<std::uint8_t>& out, const std::string& message)
{
    // A big-endian length that counts its own four bytes: a 96-byte message gets the length 100.
    // The same FrameAssembler then cuts both streams.
    const auto n = std::uint32_t(message.size() + 4);
    out.insert(out.end(), { std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n) });
    out.insert(out.end(), message.begin(), message.end());
}

// One generator seeded with 4711 draws all tables first and then the updates, so every run builds
// the same bytes.
Streams buildStreams()
{
    Numbers n(4711);
    std::vector<Table> tables;
    for (std::int32_t id = 1; id <= tableCount; ++id)
        tables.push_back(makeTable(n, id));
    std::vector<Update> updates;
    for (int i = 0; i < updateCount; ++i)
        updates.push_back(makeUpdate(n));

    Streams s;
    // 10,000 tables in lists of 100 give 100 frames. Counts that don't divide evenly would index
    // past the vector.
    for (int first = 0; first < tableCount; first += snapshotsPerList) {
        styx::table_snapshot_list_packet packet;
        benchlobby::LobbyMessage message;
        for (int i = first; i < first + snapshotsPerList; ++i) {
            const Table& t = tables[std::size_t(i)];
            packet.entries.push_back({ t.id, t.address, t.name, t.capacity, t.seated, styxParams(t.params) });
            benchlobby::TableSnapshot* e = message.mutable_snapshots()->add_entries();
            e->set_table_id(t.id);
            e->set_address(t.address);
            e->set_name(t.name);
            e->set_capacity(t.capacity);
            e->set_seated(t.seated);
            protoParams(t.params, e->mutable_params());
        }
        // Appended as encode returns it, with no appendFramed; the assembler cuts it from the
        // stream like any frame.
        const message_t frame = styx::encode(packet);
        s.styx.insert(s.styx.end(), frame.begin(), frame.end());
        appendFramed(s.proto, message.SerializeAsString());
        ++s.frames;
    }
    for (int first = 0; first < updateCount; first += updatesPerList) {
        styx::table_update_list_packet packet;
        benchlobby::LobbyMessage message;
        for (int i = first; i < first + updatesPerList; ++i) {
            const Update& u = updates[std::size_t(i)];
            packet.entries.push_back({ u.id, u.seated, styxParams(u.changed), u.removed });
            benchlobby::TableUpdate* e = message.mutable_updates()->add_entries();
            e->set_table_id(u.id);
            e->set_seated(u.seated);
            protoParams(u.changed, e->mutable_changed());
            for (const std::string& key : u.removed)
                e->add_removed(key);
        }
        const message_t frame = styx::encode(packet);
        s.styx.insert(s.styx.end(), frame.begin(), frame.end());
        appendFramed(s.proto, message.SerializeAsString());
        ++s.frames;
    }
    return s;
}

const Streams& streams()
{
    // Built on the first call. receive() calls it before its timed loop, so building the streams
    // is never timed.
    static const Streams s = buildStreams();
    return s;
}

QByteArrayView chunk(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // For a stream of 10,000 bytes the reads are 4096, 4096 and 1808 bytes; at is always below
    // bytes.size(), so the subtraction never wraps.
    return QByteArrayView(
        reinterpret_cast<const char*>(bytes.data() + at), qsizetype(std::min(readSize, bytes.size() - at)));
}

using Lobby = std::unordered_map<qint32, TableInfo>;

// Our receive path: frames from the reads, records from the frames; with `apply`, the
// records into the lobby as the manager's handlers and a lobby model make them.
std::int64_t styxReceive(const std::vector<std::uint8_t>& bytes, bool apply, Lobby& lobby)
{
    // A fresh assembler each pass, so no partial frame from an earlier pass is carried into this
    // one.
    mj::FrameAssembler assembler;
    std::int64_t records = 0;
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
        for (message_t& frame : assembler.feed(chunk(bytes, at)).frames) {
            message_reader r(std::move(frame));
            if (r.class_id() == styx::table_snapshot_list_packet::class_id) {
                const auto packet = styx::read<styx::table_snapshot_list_packet>(r);
                for (const auto& e : packet.entries) {
                    if (apply) {
                        // Snapshots replace the whole entry. Without apply, each parameter's value
                        // is still decoded and kept from the optimizer, so the read is not
                        // dropped.
                        lobby[e.tableId] = tableInfoFromSnapshot(e);
                    } else {
                        for (const auto& p : e.params)
                            benchmark::DoNotOptimize(styx::decode_param_value(p));
                    }
                }
                records += std::int64_t(packet.entries.size());
            } else if (r.class_id() == styx::table_update_list_packet::class_id) {
                const auto packet = styx::read<styx::table_update_list_packet>(r);
                for (const auto& e : packet.entries) {
                    if (apply) {
                        // Snapshots precede updates in the stream, so the id already exists.
                        // operator[] would otherwise add a default TableInfo.
                        TableInfo& info = lobby[e.tableId];
                        info.applyUpdates(make_table_info_updates(e.changed, e.removed));
                        // The seat count is set after the parameter updates, which don't carry it.
                        info.capacity.seated = e.seated;
                    } else {
                        for (const auto& p : e.changed)
                            benchmark::DoNotOptimize(styx::decode_param_value(p));
                    }
                }
                records += std::int64_t(packet.entries.size());
            } else {
                throw std::logic_error("unexpected class in the lobby stream");
            }
        }
    }
    return records;
}

styx::param_value valueOf(const benchlobby::Param& p)
{
    // Any other value case, including an unset one, reads as the number field.
    if (p.value_case() == benchlobby::Param::kText)
        return p.text();
    return p.number();
}

// The same for Protocol Buffers: messages behind the same length, cut from the same
// reads, parsed; with `apply`, into the lobby through the same record setters.
std::int64_t protoReceive(const std::vector<std::uint8_t>& bytes, bool apply, Lobby& lobby)
{
    mj::FrameAssembler assembler;
    std::int64_t records = 0;
    // One message is reused across frames; each parse clears it before filling it.
    benchlobby::LobbyMessage message;
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
        for (const message_t& frame : assembler.feed(chunk(bytes, at)).frames) {
            if (!message.ParseFromArray(frame.data(), int(frame.size())))
                throw std::logic_error("unparsable message in the lobby stream");
            // A message with no snapshots is treated as an update list; there is no third kind,
            // unlike styxReceive's throw.
            if (message.has_snapshots()) {
                for (const benchlobby::TableSnapshot& e : message.snapshots().entries()) {
                    if (apply) {
                        // Filled field by field with the same setters, as a counterpart to
                        // tableInfoFromSnapshot; players is taken from capacity.
                        TableInfo info;
                        info.id = e.table_id();
                        info.address = QString::fromStdString(e.address());
                        info.name = QString::fromStdString(e.name());
                        info.capacity.seats = e.capacity();
                        info.capacity.seated = e.seated();
                        info.value.players = e.capacity();
                        for (const benchlobby::Param& p : e.params())
                            info.setParam(p.name(), valueOf(p));
                        lobby[info.id] = std::move(info);
                    }
                }
                records += message.snapshots().entries_size();
            } else {
                for (const benchlobby::TableUpdate& e : message.updates().entries()) {
                    if (apply) {
                        TableInfo& info = lobby[e.table_id()];
                        for (const benchlobby::Param& p : e.changed())
                            info.setParam(p.name(), valueOf(p));
                        for (const std::string& key : e.removed())
                            info.resetParam(key, defaultTableInfo());
                        info.capacity.seated = e.seated();
                    }
                }
                records += message.updates().entries_size();
            }
        }
    }
    return records;
}

void setCounters(benchmark::State& state, std::size_t bytes)
{
    // Per-pass sizes times iterations, so the library reports bytes/s and records/s. Records let
    // the two codecs be compared although their streams differ in size.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * recordCount);
    state.counters["bytes"] = double(bytes);
}

// The receive path is a template argument, so each case calls it directly.
template <std::int64_t (*Receive)(const std::vector<std::uint8_t>&, bool, Lobby&)>
void receive(benchmark::State& state, bool proto, bool apply)
{
    const std::vector<std::uint8_t>& bytes = proto ? streams().proto : streams().styx;
    for (auto _ : state) {
        Lobby lobby;
        // Any count other than 11,000 means a frame was not cut, or a list was not read in full.
        if (Receive(bytes, apply, lobby) != recordCount)
            state.SkipWithError("records lost");
        // Keeps the filled lobby observable, so the apply work cannot be dropped.
        benchmark::DoNotOptimize(lobby);
    }
    setCounters(state, bytes.size());
}

void styxDecode(benchmark::State& state)
{
    receive<styxReceive>(state, false, false);
}
void styxDecodeApply(benchmark::State& state)
{
    receive<styxReceive>(state, false, true);
}
void protoDecode(benchmark::State& state)
{
    receive<protoReceive>(state, true, false);
}
void protoDecodeApply(benchmark::State& state)
{
    receive<protoReceive>(state, true, true);
}

void memcpyStyx(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = streams().styx;
    // Allocated once, untimed; each iteration copies only the styx bytes, in the same 4 KiB pieces
    // as the reads.
    std::vector<std::uint8_t> target(bytes.size());
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += readSize)
            std::memcpy(target.data() + at, bytes.data() + at, std::min(readSize, bytes.size() - at));
        benchmark::DoNotOptimize(target.data());
        // Makes the copied bytes count as read, so the copies are not elided.
        benchmark::ClobberMemory();
    }
    setCounters(state, bytes.size());
}

// No iteration counts are set, so the library chooses how many passes each case runs.
BENCHMARK(styxDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(protoDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(styxDecodeApply)->Unit(benchmark::kMillisecond);
BENCHMARK(protoDecodeApply)->Unit(benchmark::kMillisecond);
BENCHMARK(memcpyStyx)->Unit(benchmark::kMillisecond);

// After the console table: records per second of each and the two ratios, against the
// copy of the same bytes and against Protocol Buffers.
void printRatios(const CollectingReporter& reporter)
{
    // Megabytes here are 10^6 bytes, matching bytes_per_second / 1e6.
    constexpr double megabyte = 1e6;
    std::printf("styx lobby stream %zu bytes, Protocol Buffers stream %zu bytes, %lld records\n", streams().styx.size(),
        streams().proto.size(), static_cast<long long>(recordCount));
    for (const char* name : { "styxDecode", "protoDecode", "styxDecodeApply", "protoDecodeApply", "memcpyStyx" }) {
        // Cases filtered out of the run have no result and print no line.
        if (reporter.find(name))
            std::printf("%-18s %9.1f MB/s %12.0f records/s\n", name,
                reporter.counter(name, "bytes_per_second") / megabyte, reporter.counter(name, "items_per_second"));
    }
    // Compares records per second. For example, 2e6 against a copy rate of 2e8 prints 0.010.
    // Nothing is printed if either case is missing or reports zero.
    const auto ratio = [&reporter](const char* a, const char* b, const char* what) {
        const double x = reporter.counter(a, "items_per_second");
        const double y = reporter.counter(b, "items_per_second");
        if (x > 0 && y > 0)
            std::printf("%s / %s: %.3f (%s)\n", a, b, x / y, what);
    };
    ratio("styxDecode", "memcpyStyx", "of the copy rate");
    ratio("styxDecodeApply", "memcpyStyx", "of the copy rate");
    ratio("styxDecode", "protoDecode", "above 1: faster than Protocol Buffers");
    ratio("styxDecodeApply", "protoDecodeApply", "above 1: faster than Protocol Buffers");
}

}

int main(int argc, char** argv)
{
    // Runs every registered case and then prints the ratios through printRatios.
    const int status = runBenchmarks(argc, argv, printRatios);
    // Called only after the last protobuf use, the ratio printout included, to free the library's
    // global data.
    google::protobuf::ShutdownProtobufLibrary();
    return status;
}
