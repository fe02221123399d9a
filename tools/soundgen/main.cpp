// Synthesises the client's fourteen sound effects as 16-bit PCM mono WAVE files:
//   mj_soundgen <output directory>
// Everything is computed from fixed seeds, so the files are the same on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

using Signal = std::vector<double>;

// Our own generator: the standard distributions differ between library versions.
struct Rng {
    std::uint32_t state;
    double unit()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
    double bipolar() { return unit() * 2.0 - 1.0; }
};

long samples(double seconds)
{
    return std::lround(seconds * rate);
}

// Adds note into out from start on; with wrap, what runs past the end continues at the
// beginning (the lobby tune is rendered on a circle so that it loops without a seam).
void mix(Signal& out, const Signal& note, double startSeconds, double gain, bool wrap = false)
{
    const long start = samples(startSeconds);
    const long size = long(out.size());
    for (long i = 0; i < long(note.size()); ++i) {
        long at = start + i;
        if (wrap)
            at = ((at % size) + size) % size;
        else if (at >= size)
            break;
        else if (at < 0)
            continue;
        out[at] += note[i] * gain;
    }
}

struct Partial {
    double ratio;
    double amplitude;
    double decay; // time constant in seconds
};

// Decaying sine partials over a short attack.
Signal partials(double freq, double seconds, std::initializer_list<Partial> parts, double attack = 0.002)
{
    Signal out(samples(seconds));
    for (const Partial& p : parts) {
        const double w = 2 * pi * freq * p.ratio / rate;
        if (freq * p.ratio >= rate / 2.0)
            continue;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / rate;
            const double env = std::min(1.0, t / attack) * std::exp(-t / p.decay);
            out[i] += p.amplitude * env * std::sin(w * double(i));
        }
    }
    return out;
}

// A struck metal bar: bright, with inharmonic overtones.
Signal bell(double freq, double seconds = 0.9, double ring = 0.6)
{
    return partials(freq, seconds,
        { { 1.0, 1.0, ring }, { 2.76, 0.42, ring * 0.45 }, { 5.40, 0.22, ring * 0.22 }, { 8.93, 0.10, ring * 0.12 } });
}

// Band-pass resonators excited by a short noise burst: a tile set down on a table.
Signal clack(double pitch, Rng& rng, double seconds = 0.14)
{
    Signal out(samples(seconds));
    const long burst = samples(0.0012);
    Signal excitation(out.size());
    for (long i = 0; i < burst; ++i)
        excitation[i] = rng.bipolar() * (1.0 - double(i) / burst);
    struct Band {
        double ratio, bandwidth, gain;
    };
    for (const Band& band : { Band { 1.0, 90, 1.0 }, Band { 1.73, 160, 0.6 }, Band { 2.91, 260, 0.35 } }) {
        const double r = std::exp(-pi * band.bandwidth / rate);
        const double a1 = 2 * r * std::cos(2 * pi * pitch * band.ratio / rate);
        const double a2 = -r * r;
        double y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double y = excitation[i] + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            out[i] += y * (1 - r) * band.gain * 6;
        }
    }
    // The table's dull knock under the click.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        out[i] += 0.25 * std::exp(-t / 0.018) * std::sin(2 * pi * 190 * t);
    }
    return out;
}

// Karplus-Strong string: a plucked zither-like note.
Signal pluck(double freq, double seconds, Rng& rng, double damping = 0.996)
{
    Signal out(samples(seconds));
    const std::size_t period = std::max<std::size_t>(2, std::size_t(std::lround(rate / freq)));
    Signal line(period);
    for (double& v : line)
        v = rng.bipolar();
    // Soften the first pass so the attack is not harsh.
    for (std::size_t i = 1; i < period; ++i)
        line[i] = 0.5 * (line[i] + line[i - 1]);
    std::size_t at = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t next = (at + 1) % period;
        const double v = line[at];
        line[at] = damping * 0.5 * (line[at] + line[next]);
        out[i] = v;
        at = next;
    }
    // Fade the tail so a truncated note ends quietly.
    const std::size_t tail = std::min<std::size_t>(out.size(), samples(0.05));
    for (std::size_t i = 0; i < tail; ++i)
        out[out.size() - 1 - i] *= double(i) / tail;
    return out;
}

// A brass-like held note: harmonics that brighten after the attack, with a light vibrato.
Signal brass(double freq, double seconds)
{
    Signal out(samples(seconds));
    const double attack = 0.03, release = 0.08;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double env = std::min({ 1.0, t / attack, std::max(0.0, (seconds - t) / release) });
        const double vibrato = t > 0.15 ? 0.004 * std::sin(2 * pi * 5.5 * t) : 0.0;
        phase += 2 * pi * freq * (1 + vibrato) / rate;
        const double brightness = std::min(1.0, t / 0.06);
        double v = 0;
        for (int k = 1; k <= 8 && freq * k < rate / 2.0; ++k)
            v += std::sin(k * phase) / k * (k <= 2 ? 1.0 : brightness);
        out[i] = v * env;
    }
    return out;
}

// A soft sine chord that swells and fades over its length.
Signal pad(std::initializer_list<double> freqs, double seconds)
{
    Signal out(samples(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double env = std::sin(pi * t / seconds);
        double v = 0;
        for (double f : freqs)
            v += std::sin(2 * pi * f * t) + 0.15 * std::sin(4 * pi * f * t);
        out[i] = v * env * env;
    }
    return out;
}

// Low-passed noise with a swelling envelope: wind.
Signal whoosh(double seconds, Rng& rng)
{
    Signal out(samples(seconds));
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / seconds / rate;
        const double cutoff = 0.02 + 0.08 * std::sin(pi * t);
        low += cutoff * (rng.bipolar() - low);
        out[i] = low * std::sin(pi * t);
    }
    return out;
}

void normalize(Signal& s, double peak)
{
    double max = 0;
    for (double v : s)
        max = std::max(max, std::abs(v));
    if (max > 0)
        for (double& v : s)
            v *= peak / max;
}

// Short ramps at both ends so no effect starts or stops with a click.
void fadeEdges(Signal& s, double inSeconds = 0.001, double outSeconds = 0.02)
{
    const std::size_t in = std::min<std::size_t>(s.size(), samples(inSeconds));
    const std::size_t out = std::min<std::size_t>(s.size(), samples(outSeconds));
    for (std::size_t i = 0; i < in; ++i)
        s[i] *= double(i) / in;
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= double(i) / out;
}

// Equal-tempered pitch from a MIDI note number.
double note(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Signal hover()
{
    Signal s = partials(2400, 0.06, { { 1.0, 1.0, 0.006 }, { 2.0, 0.3, 0.003 } }, 0.0005);
    normalize(s, 0.35);
    fadeEdges(s, 0.0005, 0.01);
    return s;
}

Signal tileDiscarded()
{
    Rng rng { 101 };
    Signal s(samples(0.3));
    mix(s, clack(1900, rng), 0, 1.0);
    mix(s, clack(2100, rng), 0.045, 0.35);
    normalize(s, 0.8);
    fadeEdges(s);
    return s;
}

Signal twoBells(double first, double second, double gap, double seconds, double peak)
{
    Signal s(samples(seconds));
    mix(s, bell(first, seconds), 0, 1.0);
    mix(s, bell(second, seconds), gap, 0.8);
    normalize(s, peak);
    fadeEdges(s);
    return s;
}

Signal clacksAndBell(std::initializer_list<double> pitches, double spacing, double bellFreq, double bellGain,
    double seconds, std::uint32_t seed)
{
    Rng rng { seed };
    Signal s(samples(seconds));
    double at = 0;
    for (double p : pitches) {
        mix(s, clack(p, rng), at, 1.0);
        at += spacing;
    }
    mix(s, bell(bellFreq, seconds), at + 0.02, bellGain);
    normalize(s, 0.8);
    fadeEdges(s);
    return s;
}

Signal mahjong()
{
    const double seconds = 1.6;
    Signal s(samples(seconds));
    const int run[] = { 67, 72, 76 };
    for (int i = 0; i < 3; ++i)
        mix(s, brass(note(run[i]), 0.14), 0.15 * i, 1.0);
    mix(s, brass(note(79), 0.95), 0.45, 1.0);
    mix(s, brass(note(60), 0.95), 0.45, 0.5);
    mix(s, brass(note(64), 0.95), 0.45, 0.45);
    mix(s, bell(note(96), 1.0, 0.4), 0.45, 0.25);
    normalize(s, 0.8);
    fadeEdges(s, 0.001, 0.1);
    return s;
}

Signal washout()
{
    const double seconds = 1.1;
    Signal s(samples(seconds));
    const auto muted = [](double f, double len) {
        return partials(f, len, { { 1.0, 1.0, 0.35 }, { 2.0, 0.25, 0.2 }, { 3.0, 0.08, 0.1 } }, 0.02);
    };
    mix(s, muted(note(64), 0.5), 0, 1.0);
    mix(s, muted(note(60), 0.7), 0.4, 1.0);
    mix(s, partials(note(45), seconds, { { 1.0, 1.0, 0.5 } }, 0.05), 0, 0.5);
    normalize(s, 0.5);
    fadeEdges(s, 0.002, 0.15);
    return s;
}

Signal gong()
{
    const double seconds = 2.2;
    Signal s = partials(98, seconds,
        { { 1.0, 1.0, 1.2 }, { 1.004, 0.6, 1.1 }, { 1.47, 0.6, 0.9 }, { 2.09, 0.5, 0.7 }, { 2.56, 0.35, 0.6 },
            { 3.2, 0.3, 0.45 }, { 4.3, 0.2, 0.3 }, { 5.9, 0.12, 0.2 } },
        0.006);
    Rng rng { 202 };
    mix(s, clack(420, rng, 0.2), 0, 0.6); // the mallet
    normalize(s, 0.8);
    fadeEdges(s, 0.001, 0.25);
    return s;
}

Signal windAssignment()
{
    const double seconds = 1.8;
    Rng rng { 303 };
    Signal s(samples(seconds));
    mix(s, whoosh(seconds, rng), 0, 0.5);
    const int chimes[] = { 84, 86, 88, 91, 93, 96 };
    for (int i = 0; i < 14; ++i) {
        const double at = 0.05 + 1.15 * rng.unit();
        const int pitch = chimes[int(rng.unit() * 6) % 6];
        mix(s, bell(note(pitch), 0.6, 0.25), at, 0.3 + 0.3 * rng.unit());
    }
    normalize(s, 0.6);
    fadeEdges(s, 0.01, 0.2);
    return s;
}

// About a minute of calm pentatonic zither over slow chords, 96 beats at 96 per minute.
Signal lobbyMusic()
{
    constexpr int bars = 24;
    const double beat = 60.0 / 96.0;
    Signal s(samples(bars * 4 * beat));

    // C, A minor, F, G: roots and the pad's chord tones.
    const int roots[4] = { 48, 45, 41, 43 };
    const std::vector<int> chords[4] = { { 60, 64, 67 }, { 57, 60, 64 }, { 53, 57, 60 }, { 55, 59, 62 } };
    // Chord tones of each bar that lie on the pentatonic scale, as scale steps.
    const std::vector<int> anchors[4] = { { 0, 2, 3 }, { 4, 0, 2 }, { 4, 0, 5 }, { 3, 1 } };
    const int scale[] = { 72, 74, 76, 79, 81, 84, 86, 88 }; // C D E G A C D E
    const std::vector<int> rhythms[4] = { { 0, 2, 4, 6 }, { 0, 3, 4, 6, 7 }, { 0, 2, 3, 4 }, { 0, 4, 6 } };

    Rng strings { 404 };
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = bar % 4;
        const double start = bar * 4 * beat;
        std::vector<double> freqs;
        for (int m : chords[chord])
            freqs.push_back(note(m - 12));
        mix(s, pad({ freqs[0], freqs[1], freqs[2] }, 6 * beat), start - beat, 0.05, true);
        mix(s, pluck(note(roots[chord]), 2.5, strings, 0.998), start, 0.55, true);
        mix(s, pluck(note(roots[chord] + 7), 2.0, strings, 0.998), start + 2 * beat, 0.35, true);
    }

    // Phrases of eight bars: A, B, A again, so the tune comes back to where it started.
    const std::uint32_t phraseSeeds[3] = { 11, 23, 11 };
    for (int phrase = 0; phrase < 3; ++phrase) {
        Rng melody { phraseSeeds[phrase] };
        int step = 2;
        for (int i = 0; i < 8; ++i) {
            const int bar = phrase * 8 + i;
            const int chord = bar % 4;
            const bool last = i == 7;
            const std::vector<int>& rhythm = last ? std::vector<int> { 0 } : rhythms[int(melody.unit() * 4) % 4];
            for (std::size_t n = 0; n < rhythm.size(); ++n) {
                if (n == 0) {
                    // Land on a chord tone at each bar line.
                    const std::vector<int>& a = anchors[chord];
                    step = a[int(melody.unit() * a.size()) % a.size()];
                } else {
                    step = std::clamp(step + int(melody.unit() * 5) - 2, 0, 7);
                }
                const double at = bar * 4 * beat + rhythm[n] * beat / 2;
                mix(s, pluck(note(scale[step]), last ? 2.4 : 1.3, strings), at, n == 0 ? 0.5 : 0.38, true);
            }
            if (i == 0)
                mix(s, bell(note(scale[step] + 12), 1.2, 0.5), bar * 4 * beat, 0.08, true);
        }
    }
    normalize(s, 0.5);
    return s;
}

bool writeWave(const std::filesystem::path& path, const Signal& signal)
{
    std::vector<unsigned char> bytes;
    const auto put16 = [&](std::uint32_t v) {
        bytes.push_back(v & 0xff);
        bytes.push_back((v >> 8) & 0xff);
    };
    const auto put32 = [&](std::uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    const auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    const std::uint32_t dataSize = std::uint32_t(signal.size() * 2);
    tag("RIFF");
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataSize);
    for (double v : signal) {
        const long sample = std::clamp(std::lround(v * 32767.0), -32768L, 32767L);
        put16(std::uint16_t(std::int16_t(sample)));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mj_soundgen <output directory>\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "mj_soundgen: cannot create %s\n", dir.c_str());
        return 1;
    }

    const std::vector<std::pair<const char*, std::function<Signal()>>> effects {
        { "hover", hover },
        { "tile_discarded", tileDiscarded },
        { "joined", [] { return twoBells(note(84), note(91), 0.12, 0.7, 0.6); } },
        { "left", [] { return twoBells(note(79), note(72), 0.14, 0.7, 0.6); } },
        { "chow",
            [] {
                return clacksAndBell({ 2000, 2150, 1950 }, 0.07, note(88), 0.5, 0.6, 505);
            } },
        { "pong",
            [] {
                return clacksAndBell({ 1700, 1750 }, 0.09, note(79), 0.6, 0.65, 606);
            } },
        { "kong",
            [] {
                return clacksAndBell({ 1600, 1650, 1580, 1700 }, 0.08, note(72), 0.7, 0.8, 707);
            } },
        { "mahjong", mahjong },
        { "washout", washout },
        { "start", gong },
        { "meld_suggestion", [] { return twoBells(note(81), note(88), 0.1, 0.5, 0.6); } },
        { "meld_pass_only",
            [] {
                Signal s = bell(note(74), 0.4, 0.3);
                normalize(s, 0.45);
                fadeEdges(s);
                return s;
            } },
        { "wind_assignment", windAssignment },
        { "lobby_1min", lobbyMusic },
    };
    for (const auto& [name, make] : effects) {
        const std::filesystem::path path = dir / (std::string(name) + ".wav");
        if (!writeWave(path, make())) {
            std::fprintf(stderr, "mj_soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
