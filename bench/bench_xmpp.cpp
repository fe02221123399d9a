// XMPP stream parsing of a recorded server-to-client stream (tools/xmpprecord records it from
// a local Prosody: a busy room with history, presences with table paths and photo hashes, a
// large roster, vCards with photos, private chats), in socket reads of 4 KiB. Measured:
//   ownParser         our parser and element readers (src/xmpp): each top-level element into
//                     its element object, as the client receives it;
//   ownParserAligned  the same over the reads the peer gets (see below);
//   rawReader         QXmlStreamReader tokenising the same reads and nothing else: the floor;
//   qxmppPeer         QXmpp 1.4 (Qt 5) through QXmppStream into QXmppMessage, QXmppPresence
//                     and QXmppIq, run as the child process xmpp_peer. QXmppStream parses its
//                     whole buffer at each read, so it is given reads that end where the
//                     server's elements end (its best case; plain 4 KiB reads would make it
//                     parse the buffer again and again).
// The recording is two documents, the stream before SASL success and the restarted one; each
// starts from a fresh reader, as in the client. Items are the stanzas (message, presence,
// iq). MB/s, stanzas/s and the ratios are printed at the end; sideBySide takes the three in
// turn, round after round, against the drift of a shared machine's load.
//
// The recording is MJ_XMPP_RECORDING, or xmpp-stream.xml in the build folder, which
// scripts/bench records when it is missing, with the table-presence namespace that
// `bench_xmpp --table-presence-namespace` prints.

#include "CollectingReporter.h"
#include "XmppReads.h"
#include "xmpp/Exceptions.h"
#include "xmpp/StreamElements.h"
#include "xmpp/StreamParser.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int peerPasses = 5;
// Our parser against the bare reader: the least share of its speed we accept.
constexpr double rawGoal = 0.6;
constexpr int peerTimeoutMs = 10 * 60 * 1000;

struct Recording {
    QByteArray bytes;
    std::string error;
    std::vector<std::vector<xmppreads::Read>> fixed;
    std::vector<std::vector<xmppreads::Read>> aligned;
};

QString recordingPath()
{
    const QByteArray path = qgetenv("MJ_XMPP_RECORDING");
    return path.isEmpty() ? QStringLiteral(MJ_XMPP_DEFAULT_RECORDING) : QString::fromLocal8Bit(path);
}

const Recording& recording()
{
    static const Recording r = [] {
        Recording out;
        QFile file(recordingPath());
        if (!file.open(QIODevice::ReadOnly)) {
            out.error = "no recording at " + file.fileName().toStdString() + " (scripts/bench records it)";
            return out;
        }
        out.bytes = file.readAll();
        const std::string_view view(out.bytes.constData(), std::size_t(out.bytes.size()));
        out.fixed = xmppreads::documents(view, false);
        out.aligned = xmppreads::documents(view, true);
        return out;
    }();
    return r;
}

QByteArrayView piece(const xmppreads::Read& read)
{
    return QByteArrayView(recording().bytes.constData() + read.first, qsizetype(read.second));
}

struct Counts {
    std::int64_t messages = 0;
    std::int64_t presences = 0;
    std::int64_t iqs = 0;
    std::int64_t stanzas() const { return messages + presences + iqs; }
    bool operator==(const Counts&) const = default;
};

// Presences whose table paths and photo hash our readers found.
struct Payloads {
    std::int64_t tables = 0;
    std::int64_t photos = 0;
};

std::int64_t occurrences(const QByteArray& bytes, QByteArrayView text)
{
    return bytes.count(text);
}

// Our receive path: the client's loop after each socket read, parse() until it needs more.
Counts ownReceive(const std::vector<std::vector<xmppreads::Read>>& documents, Payloads& payloads)
{
    Counts counts;
    payloads = {};
    xmpp::StreamParser parser;
    for (const auto& document : documents) {
        parser.reset();
        for (const xmppreads::Read& read : document) {
            parser.addData(piece(read));
            int result;
            while ((result = parser.parse()) == xmpp::StreamParser::ElementReady) {
                const xmpp::StreamElement* element = parser.element();
                switch (element->type()) {
                case xmpp::TypeMessage:
                    ++counts.messages;
                    break;
                case xmpp::TypePresence:
                case xmpp::TypeMucPresence: {
                    const auto* presence = static_cast<const xmpp::PresenceStanza*>(element);
                    ++counts.presences;
                    payloads.tables += presence->tablePaths.isEmpty() ? 0 : 1;
                    payloads.photos += presence->photoHash.isNull() ? 0 : 1;
                    break;
                }
                default:
                    if (dynamic_cast<const xmpp::Iq*>(element))
                        ++counts.iqs;
                    break;
                }
            }
            if (result == xmpp::StreamParser::EndOfStream)
                break;
        }
    }
    return counts;
}

// The floor: tokens only, and the stanza names at the top level to count them.
Counts rawReceive(const std::vector<std::vector<xmppreads::Read>>& documents)
{
    Counts counts;
    QXmlStreamReader reader;
    for (const auto& document : documents) {
        reader.clear();
        int depth = 0;
        for (const xmppreads::Read& read : document) {
            // No copy here: the reader decodes the bytes into its own buffer.
            reader.addData(QByteArray::fromRawData(piece(read).data(), piece(read).size()));
            for (;;) {
                const QXmlStreamReader::TokenType token = reader.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    if (depth++ == 1) {
                        const QStringView name = reader.name();
                        if (name == u"message")
                            ++counts.messages;
                        else if (name == u"presence")
                            ++counts.presences;
                        else if (name == u"iq")
                            ++counts.iqs;
                    }
                } else if (token == QXmlStreamReader::EndElement) {
                    --depth;
                } else if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument) {
                    break;
                }
            }
            if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                throw std::runtime_error("the raw reader failed: " + reader.errorString().toStdString());
        }
    }
    return counts;
}

// What each reader found, so that a reader that drops stanzas shows up.
std::optional<Counts> g_rawCounts;

void setCounters(benchmark::State& state, const Counts& counts)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(recording().bytes.size()));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * counts.stanzas());
    state.counters["stanzas"] = double(counts.stanzas());
}

bool haveRecording(benchmark::State& state)
{
    if (recording().error.empty())
        return true;
    state.SkipWithError(recording().error.c_str());
    return false;
}

// Checks a reader's counts against the floor's.
bool sameAsFloor(benchmark::State& state, const Counts& counts)
{
    if (!g_rawCounts)
        g_rawCounts = rawReceive(recording().fixed);
    if (counts == *g_rawCounts)
        return true;
    static std::string message;
    message = "stanzas differ from the raw reader's: " + std::to_string(counts.messages) + "/"
        + std::to_string(counts.presences) + "/" + std::to_string(counts.iqs) + " against "
        + std::to_string(g_rawCounts->messages) + "/" + std::to_string(g_rawCounts->presences) + "/"
        + std::to_string(g_rawCounts->iqs) + " (messages/presences/iqs)";
    state.SkipWithError(message.c_str());
    return false;
}

void own(benchmark::State& state, bool aligned)
{
    if (!haveRecording(state))
        return;
    const auto& documents = aligned ? recording().aligned : recording().fixed;
    Counts counts;
    Payloads payloads;
    try {
        for (auto _ : state) {
            counts = ownReceive(documents, payloads);
            benchmark::DoNotOptimize(counts);
        }
    } catch (const std::exception& e) {
        static std::string message;
        message = std::string("our parser failed: ") + e.what();
        state.SkipWithError(message.c_str());
        return;
    }
    // Every "tables" element of the recording must have reached a presence's table paths and
    // every avatar update its photo hash; one missed means a reader skipped it, or the
    // recording was made with another table-presence namespace than the library's.
    const QByteArray& bytes = recording().bytes;
    const QByteArray ourTables = "<tables xmlns='" + QByteArray(xmpp::ns::tablePresence) + "'";
    if (payloads.tables != occurrences(bytes, "<tables xmlns=") || payloads.tables != occurrences(bytes, ourTables)
        || payloads.photos != occurrences(bytes, "<x xmlns='vcard-temp:x:update'>")) {
        state.SkipWithError("table paths or photo hashes missed (a recording with another table-presence namespace? "
                            "delete it to record anew)");
        return;
    }
    if (sameAsFloor(state, counts))
        setCounters(state, counts);
}

void ownParser(benchmark::State& state)
{
    own(state, false);
}

void ownParserAligned(benchmark::State& state)
{
    own(state, true);
}

void rawReader(benchmark::State& state)
{
    if (!haveRecording(state))
        return;
    Counts counts;
    for (auto _ : state) {
        counts = rawReceive(recording().fixed);
        benchmark::DoNotOptimize(counts);
    }
    g_rawCounts = counts;
    setCounters(state, counts);
}

struct PeerRun {
    Counts counts;
    std::vector<double> seconds;
};

// One run of the peer program over the recording: its counts and the time of each pass.
std::optional<PeerRun> runPeer(int passes, std::string* error)
{
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(
        QStringLiteral(MJ_XMPP_PEER_BINARY), { QStringLiteral("--passes"), QString::number(passes), recordingPath() });
    if (!peer.waitForFinished(peerTimeoutMs) || peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
        peer.kill();
        peer.waitForFinished();
        *error = "the QXmpp peer failed";
        return std::nullopt;
    }
    const QJsonObject out = QJsonDocument::fromJson(peer.readAllStandardOutput()).object();
    PeerRun run;
    for (const QJsonValue& v : out.value(QStringLiteral("seconds")).toArray())
        run.seconds.push_back(v.toDouble());
    if (int(run.seconds.size()) != passes
        || out.value(QStringLiteral("bytes")).toInteger() != recording().bytes.size()) {
        *error = "the QXmpp peer printed no figures for this recording";
        return std::nullopt;
    }
    run.counts.messages = out.value(QStringLiteral("messages")).toInteger();
    run.counts.presences = out.value(QStringLiteral("presences")).toInteger();
    run.counts.iqs = out.value(QStringLiteral("iqs")).toInteger();
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One run of the peer program: several passes over the recording, each timed there; the
// iteration's time is their median.
void qxmppPeer(benchmark::State& state)
{
    if (!haveRecording(state))
        return;
    Counts counts;
    for (auto _ : state) {
        static std::string error;
        const std::optional<PeerRun> run = runPeer(peerPasses, &error);
        if (!run) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(median(run->seconds));
        counts = run->counts;
    }
    if (sameAsFloor(state, counts))
        setCounters(state, counts);
}

template <typename F> double secondsOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// On a shared machine the load drifts between benchmarks, so this runs the floor, our parser
// and one pass of the peer in turn, round after round, and compares medians.
void sideBySide(benchmark::State& state)
{
    if (!haveRecording(state))
        return;
    std::vector<double> samples[3];
    Counts ownCounts;
    Counts peerCounts;
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const int which = (round + i) % 3;
            if (which == 0) {
                samples[0].push_back(secondsOf([] { benchmark::DoNotOptimize(rawReceive(recording().fixed)); }));
            } else if (which == 1) {
                Payloads payloads;
                try {
                    samples[1].push_back(secondsOf([&] { ownCounts = ownReceive(recording().fixed, payloads); }));
                } catch (const std::exception& e) {
                    static std::string message;
                    message = std::string("our parser failed: ") + e.what();
                    state.SkipWithError(message.c_str());
                    return;
                }
            } else {
                static std::string error;
                // The second pass: the first also pays for the peer's start.
                const std::optional<PeerRun> run = runPeer(2, &error);
                if (!run) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                samples[2].push_back(run->seconds.back());
                peerCounts = run->counts;
            }
        }
        state.SetIterationTime(samples[1].back());
        ++round;
    }
    if (!sameAsFloor(state, ownCounts) || !sameAsFloor(state, peerCounts))
        return;
    constexpr double megabyte = 1e6;
    const double bytes = double(recording().bytes.size());
    state.counters["raw_MBps"] = bytes / median(samples[0]) / megabyte;
    state.counters["own_MBps"] = bytes / median(samples[1]) / megabyte;
    state.counters["peer_MBps"] = bytes / median(samples[2]) / megabyte;
}

BENCHMARK(rawReader)->Unit(benchmark::kMillisecond);
BENCHMARK(ownParser)->Unit(benchmark::kMillisecond);
BENCHMARK(ownParserAligned)->Unit(benchmark::kMillisecond);
BENCHMARK(qxmppPeer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(sideBySide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// After the console table: MB/s and stanzas/s of each, and the two ratios with their goals.
void printRatios(const CollectingReporter& reporter)
{
    constexpr double megabyte = 1e6;
    const Recording& r = recording();
    if (!r.error.empty())
        return;
    std::printf("XMPP recording %lld bytes, %zu reads of at most %zu bytes (%zu aligned to elements for the peer)\n",
        static_cast<long long>(r.bytes.size()), r.fixed[0].size() + (r.fixed.size() > 1 ? r.fixed[1].size() : 0),
        xmppreads::readSize, r.aligned[0].size() + (r.aligned.size() > 1 ? r.aligned[1].size() : 0));
    for (const char* name : { "rawReader", "ownParser", "ownParserAligned", "qxmppPeer" }) {
        if (reporter.find(name))
            std::printf("%-17s %8.1f MB/s %10.0f stanzas/s\n", name,
                reporter.counter(name, "bytes_per_second") / megabyte, reporter.counter(name, "items_per_second"));
    }
    const auto ratio = [&reporter](const char* a, const char* b, double goal) {
        const double x = reporter.counter(a, "bytes_per_second");
        const double y = reporter.counter(b, "bytes_per_second");
        if (x > 0 && y > 0)
            std::printf(
                "%s / %s: %.2f (goal at least %.1f: %s)\n", a, b, x / y, goal, x / y >= goal ? "met" : "missed");
    };
    ratio("ownParser", "qxmppPeer", 2.0);
    ratio("ownParserAligned", "qxmppPeer", 2.0);
    ratio("ownParser", "rawReader", rawGoal);
    const double raw = reporter.counter("sideBySide", "raw_MBps");
    const double own = reporter.counter("sideBySide", "own_MBps");
    const double peer = reporter.counter("sideBySide", "peer_MBps");
    if (raw > 0 && own > 0 && peer > 0) {
        const double stanzasPerMB
            = double(g_rawCounts ? g_rawCounts->stanzas() : 0) / (double(r.bytes.size()) / megabyte);
        std::printf("side by side, medians: raw reader %.1f MB/s (%.0f stanzas/s), ours %.1f MB/s (%.0f stanzas/s), "
                    "QXmpp %.1f MB/s (%.0f stanzas/s)\n",
            raw, raw * stanzasPerMB, own, own * stanzasPerMB, peer, peer * stanzasPerMB);
        std::printf("side by side: ours / QXmpp %.2f (goal at least 2.0: %s), ours / raw reader %.2f (goal at least "
                    "%.1f: %s)\n",
            own / peer, own / peer >= 2.0 ? "met" : "missed", own / raw, rawGoal,
            own / raw >= rawGoal ? "met" : "missed");
    }
}

}

int main(int argc, char** argv)
{
    // For the recorder: the namespace the readers take table paths from.
    if (argc == 2 && std::string_view(argv[1]) == "--table-presence-namespace") {
        std::printf("%s\n", xmpp::ns::tablePresence);
        return 0;
    }
    return runBenchmarks(argc, argv, printRatios);
}
