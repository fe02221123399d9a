#pragma once

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <QtGlobal>

class QIODevice;

// The "fmt " chunk of a RIFF WAVE file.
struct WaveFormat {
    static constexpr quint16 Pcm = 1;

    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 samplesPerSecond = 0;
    quint32 averageBytesPerSecond = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    // The extra format bytes of a non-PCM format (empty for PCM).
    QByteArray extra;

    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

enum class WaveError {
    None,
    Unreadable,
    NotRiffWave,
    NoFormatChunk,
    ShortFormatChunk, // declares fewer than 16 bytes
    TruncatedFormat, // the file or chunk ends inside the format
    NoDataChunk,
    EmptyData,
};

struct WaveInfo {
    WaveError error = WaveError::Unreadable;
    WaveFormat format;
    // File offset of the first sample byte.
    qint64 dataOffset = 0;
    // Sample bytes actually present: never beyond the end of the file or the RIFF chunk.
    qint64 dataSize = 0;
    // The size the data chunk claims.
    qint64 declaredDataSize = 0;

    bool ok() const { return error == WaveError::None; }
    bool truncated() const { return declaredDataSize > dataSize; }
    // 0 when the format gives no byte rate.
    double durationSeconds() const;
};

// Reads the header of RIFF WAVE data. Chunk sizes are checked against the data present,
// so a damaged size never makes it read or allocate beyond the end.
WaveInfo readWaveHeader(QIODevice& device);
WaveInfo readWaveHeader(const QByteArray& bytes);
WaveInfo readWaveFile(const QString& path);

// For logs.
const char* waveErrorName(WaveError error);

QDebug operator<<(QDebug debug, WaveError error);
QDebug operator<<(QDebug debug, const WaveFormat& format);
QDebug operator<<(QDebug debug, const WaveInfo& info);
