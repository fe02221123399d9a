// A bot table's game stream as a watcher receives it: a snapshot and then every event of a few
// hands, made by the demo server's rules engine. Through the ConnectionManager's dispatch into
// a GameModel (events per second), against framing and decoding the same bytes alone, twice:
// through the codec's copying reader of inner messages, and in place as the client now reads
// them; both ratios are printed at the end. Logging is set up as the client sets it up, with its
// default level, into a log of a temporary folder.

#include "CollectingReporter.h"
#include "app/Logging.h"
#include "fakeserver/GamePackets.h"
#include "fakeserver/engine/TableEngine.h"
#include "headless/TableFeed.h"
#include "net/FrameAssembler.h"
#include "server/ConnectionManager.h"
#include "server/GameRecords.h"
#include "server/SessionPackets.h"
#include "server/Tags.h"

#include <benchmark/benchmark.h>

#include <QByteArrayView>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace {

constexpr qint32 tableId = 77;
constexpr std::size_t readSize = 4096;
constexpr int hands = 4;

struct Stream {
    std::vector<std::uint8_t> bytes;
    std::int64_t frames = 0;
};

// The snapshot at the deal of the first hand, then everything a watcher receives for `hands`
// hands of four bots.
Stream buildStream()
{
    mjengine::EngineConfig c;
    c.tableId = tableId;
    c.ruleset = Ruleset::JapaneseRiichi;
    c.seed = 5;
    c.botDelayMs = 1;
    c.windRounds = 4;
    for (int s = 0; s < 4; ++s)
        c.seats.push_back({ 2001 + s, "bot", true });
    mjengine::TableEngine engine(c);
    Stream s;
    const auto add = [&s](const message_t& frame) {
        s.bytes.insert(s.bytes.end(), frame.begin(), frame.end());
        ++s.frames;
    };
    add(fakeserver::gamePacket(tableId, engine.snapshot(-1, 0)));
    qint64 now = 0;
    int ended = 0;
    while (ended < hands && !engine.isGameOver()) {
        const std::optional<qint64> due = engine.nextDue();
        if (!due)
            break;
        now = std::max(now, *due);
        for (const mjengine::EngineEvent& e : engine.advance(now)) {
            if (!e.to.reaches(-1))
                continue;
            add(fakeserver::gamePacket(tableId, e.packet));
            if (e.packet.tag() == styx::hand_end::class_id)
                ++ended;
        }
    }
    return s;
}

const Stream& stream()
{
    static const Stream s = buildStream();
    return s;
}

QByteArrayView chunk(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return QByteArrayView(
        reinterpret_cast<const char*>(bytes.data() + at), qsizetype(std::min(readSize, bytes.size() - at)));
}

void setCounters(benchmark::State& state, const Stream& s)
{
    state.SetItemsProcessed(std::int64_t(state.iterations()) * s.frames);
    state.counters["events"] = double(s.frames);
    state.counters["events/s"] = benchmark::Counter(double(s.frames), benchmark::Counter::kIsIterationInvariantRate);
}

// Cuts the stream's frames, as received in reads of readSize, and hands each to decode,
// which reads it and gives a number to keep the reading from being optimised away.
template <class Decode> void decodeFrames(benchmark::State& state, Decode decode)
{
    const Stream& s = stream();
    for (auto _ : state) {
        mj::FrameAssembler assembler;
        std::int64_t sink = 0;
        std::int64_t frames = 0;
        for (std::size_t at = 0; at < s.bytes.size(); at += readSize) {
            mj::FrameAssembler::Result result = assembler.feed(chunk(s.bytes, at));
            for (message_t& frame : result.frames)
                sink += decode(message_reader(std::move(frame)));
            frames += std::int64_t(result.frames.size());
        }
        if (frames != s.frames)
            state.SkipWithError("frames lost");
        benchmark::DoNotOptimize(sink);
    }
    setCounters(state, s);
}

// The floor: frames cut and their records read, nothing done with them.
void decodeOnly(benchmark::State& state)
{
    decodeFrames(state, [](message_reader&& r) {
        const auto envelope = styx::read<styx::table_envelope>(r);
        return std::int64_t(styx::decode_inner(open_inner_message(envelope.inner)).tag());
    });
}

// The floor as the client reads: each table envelope's inner message read where it lies in
// the frame, with no copy, into the record of its class.
void decodeInPlace(benchmark::State& state)
{
    decodeFrames(state, [](message_reader&& r) {
        styx::table_envelope envelope;
        styx::read(r, envelope.tableId);
        styx::read(r, envelope.playerId);
        const std::span<const std::uint8_t> inner = open_inner_in_place(r.read_bytes_in_place());
        message_reader reader(inner.front(), inner.data() + 1, inner.size() - 1);
        const int classId = reader.class_id();
        styx::visit_class(styx::game_records {}, classId, [&]<class R>(std::type_identity<R>) {
            const R record = styx::read<R>(reader);
            benchmark::DoNotOptimize(&record);
        });
        return std::int64_t(classId);
    });
}

// The same frames dispatched by the connection manager into a table's model.
void throughModel(benchmark::State& state)
{
    const Stream& s = stream();
    // Not connected: names are known beforehand, so that nothing is asked of the server.
    ConnectionManager cm(false);
    for (qint32 id = 2001; id <= 2004; ++id)
        cm.setPlayerName(id, QStringLiteral("bot"));
    headless::TableFeed feed(
        cm, tableId,
        [] {
            TableInfo info;
            info.id = tableId;
            info.ruleset = toInt(Ruleset::JapaneseRiichi);
            info.capacity = { 4, 4, 4 };
            info.gameType = 2;
            return info;
        }(),
        QStringLiteral("Me"));
    for (auto _ : state) {
        state.PauseTiming();
        feed.resetModel();
        feed.model().onWatching(true);
        const qint64 before = feed.eventsRouted();
        state.ResumeTiming();
        mj::FrameAssembler assembler;
        for (std::size_t at = 0; at < s.bytes.size(); at += readSize) {
            // As the connection hands each frame over: moved, not copied.
            for (message_t& frame : assembler.feed(chunk(s.bytes, at)).frames)
                cm.onFrame(std::move(frame));
        }
        if (feed.eventsRouted() - before < s.frames / 2)
            state.SkipWithError("the model did not receive the stream");
        if (feed.model().warningCount() != 0)
            state.SkipWithError("the model warned");
        benchmark::DoNotOptimize(feed.model().liveTiles());
    }
    setCounters(state, s);
}

BENCHMARK(decodeOnly);
BENCHMARK(decodeInPlace);
BENCHMARK(throughModel);

void printRatio(const CollectingReporter& reporter)
{
    const double model = reporter.counter("throughModel", "items_per_second");
    const double decode = reporter.counter("decodeOnly", "items_per_second");
    const double inPlace = reporter.counter("decodeInPlace", "items_per_second");
    if (model <= 0 || decode <= 0 || inPlace <= 0)
        return;
    std::printf("game stream: %.0f events/s through the connection and the model, %.0f events/s decoded alone: "
                "%.4f of decoding (decoding %.1fx faster)\n",
        model, decode, model / decode, decode / model);
    std::printf("game stream: %.0f events/s decoded in place as the client reads: %.4f of that floor\n", inPlace,
        model / inPlace);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The log folder is found under the temporary folder; this keeps a running client's log.
    const QTemporaryDir temp;
    if (!temp.isValid() || !qputenv("TMPDIR", QFile::encodeName(temp.path())))
        return 1;
    startLogging(QString());
    const int status = runBenchmarks(argc, argv, printRatio);
    stopLogging();
    return status;
}
