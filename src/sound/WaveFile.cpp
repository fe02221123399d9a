/*
 * Parses the header of RIFF WAVE data without trusting its sizes. readWaveHeader walks the chunks
 * that follow the 12-byte RIFF header, takes the first "fmt " chunk and the first "data" chunk,
 * and stops once both are found or the data runs out. Every read seeks to an explicit offset
 * through readExactly, and each chunk's usable size is clipped to what lies before the end, so a
 * damaged size cannot cause a read or an allocation past it. The byte-array and file overloads
 * feed the same device walk, and the result carries an error code along with debug stream
 * operators for logging.
 */
#include "sound/WaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 chunkHeaderSize = 8;
constexpr qint64 formatSize = 16;

bool readExactly(QIODevice& device, qint64 offset, char* destination, qint64 count)
{
    // Seeks before every read so callers can read at any offset; a short read counts as a failure.
    return device.seek(offset) && device.read(destination, count) == count;
}

quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// Reads the format chunk whose body starts at body; available is what the chunk really holds.
WaveError readFormat(QIODevice& device, qint64 body, qint64 declared, qint64 available, WaveFormat& format)
{
    // declared is the size the chunk claims and available is the part actually present, so each is
    // checked on its own.
    if (declared < formatSize)
        return WaveError::ShortFormatChunk;
    char raw[formatSize];
    // A chunk that declares 16 bytes but is cut after 10 gives TruncatedFormat rather than
    // ShortFormatChunk.
    if (available < formatSize || !readExactly(device, body, raw, formatSize))
        return WaveError::TruncatedFormat;
    format.formatTag = u16(raw);
    format.channels = u16(raw + 2);
    format.samplesPerSecond = u32(raw + 4);
    format.averageBytesPerSecond = u32(raw + 8);
    format.blockAlign = u16(raw + 12);
    format.bitsPerSample = u16(raw + 14);
    format.extra.clear();
    // PCM stops at the 16 base bytes and ignores any count field the chunk may carry, which keeps
    // extra empty for PCM.
    if (format.formatTag == WaveFormat::Pcm)
        return WaveError::None;

    // A 16-byte chunk of another format has no extra bytes.
    if (declared < formatSize + 2)
        return WaveError::None;
    // The two bytes after the base format give the number of extra bytes that follow them.
    char countBytes[2];
    if (available < formatSize + 2 || !readExactly(device, body + formatSize, countBytes, 2))
        return WaveError::TruncatedFormat;
    const qint64 extraCount = u16(countBytes);
    // Checked before resizing, so a bogus count cannot allocate more than the chunk holds. For
    // example, with available 20 there is room for 20 - 16 - 2 = 2 extra bytes, so a count of 3
    // fails.
    if (extraCount > available - formatSize - 2)
        return WaveError::TruncatedFormat;
    format.extra.resize(extraCount);
    if (extraCount && !readExactly(device, body + formatSize + 2, format.extra.data(), extraCount))
        return WaveError::TruncatedFormat;
    return WaveError::None;
}

}

double WaveInfo::durationSeconds() const
{
    // A format with no byte rate would otherwise divide by zero.
    if (!format.averageBytesPerSecond)
        return 0;
    return double(dataSize) / format.averageBytesPerSecond;
}

WaveInfo readWaveHeader(QIODevice& device)
{
    WaveInfo info;
    // Every read seeks, so random access is required; a closed or sequential device returns the
    // default result with the error Unreadable.
    if (!device.isOpen() || device.isSequential())
        return info;

    // Holds "RIFF", a 32-bit little-endian size, then "WAVE".
    char riff[12];
    if (!readExactly(device, 0, riff, sizeof riff) || memcmp(riff, "RIFF", 4) != 0
        || memcmp(riff + 8, "WAVE", 4) != 0) {
        info.error = WaveError::NotRiffWave;
        return info;
    }
    // The RIFF size may be damaged; the data present bounds the walk either way.
    const qint64 end = std::min<qint64>(chunkHeaderSize + qint64(u32(riff + 4)), device.size());

    bool haveFormat = false;
    bool haveData = false;
    WaveError formatError = WaveError::NoFormatChunk;
    qint64 position = sizeof riff;
    // The walk ends at end, which is the RIFF size plus the 8 header bytes it does not count,
    // clipped to the device size: a RIFF size of 1000 in a 600-byte file gives 600. A whole chunk
    // header must fit before end, and a failed read also stops the walk. After each chunk the
    // position skips one pad byte when the size is odd, so a 5-byte chunk whose header sits at
    // offset 12 puts the next header at 12 + 8 + 5 + 1 = 26.
    while (position + chunkHeaderSize <= end && !(haveFormat && haveData)) {
        char header[chunkHeaderSize];
        if (!readExactly(device, position, header, chunkHeaderSize))
            break;
        const qint64 declared = u32(header + 4);
        const qint64 body = position + chunkHeaderSize;
        // A data chunk that declares 10000 bytes with its body at 44 in a 1044-byte file gets
        // available 1000; the data size keeps that value, while the declared size keeps 10000 so
        // truncated() can report it.
        const qint64 available = std::min(declared, end - body);
        // Only the first "fmt " chunk and the first "data" chunk count; later copies are skipped
        // like unknown chunks.
        if (!haveFormat && memcmp(header, "fmt ", 4) == 0) {
            haveFormat = true;
            formatError = readFormat(device, body, declared, available, info.format);
        } else if (!haveData && memcmp(header, "data", 4) == 0) {
            haveData = true;
            info.dataOffset = body;
            info.declaredDataSize = declared;
            info.dataSize = available;
        }
        // Chunks are word aligned; 64-bit arithmetic keeps a huge size from wrapping.
        position = body + declared + (declared & 1);
    }

    // The format error takes precedence over the data checks; data with neither chunk reports
    // NoFormatChunk, the initial value of formatError.
    if (formatError != WaveError::None)
        info.error = formatError;
    else if (!haveData)
        info.error = WaveError::NoDataChunk;
    else if (info.dataSize <= 0)
        info.error = WaveError::EmptyData;
    else
        info.error = WaveError::None;
    return info;
}

// A QBuffer opened read-only is seekable, so the device walk applies unchanged.
WaveInfo readWaveHeader(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readWaveHeader(buffer);
}

WaveInfo readWaveFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the default result, whose error is Unreadable.
    if (!file.open(QIODevice::ReadOnly))
        return WaveInfo {};
    return readWaveHeader(file);
}

const char* waveErrorName(WaveError error)
{
    switch (error) {
    case WaveError::None:
        return "none";
    case WaveError::Unreadable:
        return "unreadable";
    case WaveError::NotRiffWave:
        return "not RIFF WAVE";
    case WaveError::NoFormatChunk:
        return "no format chunk";
    case WaveError::ShortFormatChunk:
        return "format chunk too short";
    case WaveError::TruncatedFormat:
        return "format truncated";
    case WaveError::NoDataChunk:
        return "no data chunk";
    case WaveError::EmptyData:
        return "empty data";
    }
    // Reached only for a value outside the enum, because every enumerator returns above.
    return "?";
}

QDebug operator<<(QDebug debug, WaveError error)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "WaveError(" << waveErrorName(error) << ')';
    return debug;
}

QDebug operator<<(QDebug debug, const WaveFormat& format)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "WaveFormat(tag " << format.formatTag << ", " << format.channels << " ch, "
                    << format.samplesPerSecond << " Hz, " << format.bitsPerSample << " bit, align " << format.blockAlign
                    << ", " << format.averageBytesPerSecond << " B/s, extra " << format.extra.size() << ')';
    return debug;
}

QDebug operator<<(QDebug debug, const WaveInfo& info)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "WaveInfo(" << info.error << ", " << info.format << ", data at " << info.dataOffset << ", "
                    << info.dataSize << " of " << info.declaredDataSize << " bytes)";
    return debug;
}
