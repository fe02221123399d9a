#include "sound/QtSoundBackend.h"

#include "sound/SoundLog.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDebug>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>

#include <utility>

bool isPlayableWaveFormat(const WaveFormat& format)
{
    const bool bitsOk = format.bitsPerSample == 8 || format.bitsPerSample == 16 || format.bitsPerSample == 32;
    return format.formatTag == WaveFormat::Pcm && bitsOk && format.channels >= 1 && format.channels <= 8
        && format.samplesPerSecond > 0 && format.blockAlign == format.channels * format.bitsPerSample / 8;
}

QtSound::QtSound(const QString& filePath, QObject* parent)
    : m_effect(new QSoundEffect(parent))
{
    QSoundEffect* effect = m_effect;
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [this, effect, filePath] {
        if (effect->status() == QSoundEffect::Error) {
            qCDebug(lcSound).noquote() << "sound could not be loaded, file is" << filePath;
            m_pendingLoop.reset();
        } else if (effect->status() == QSoundEffect::Ready) {
            m_reloads = 0;
            // The play that asked for the reload.
            if (const std::optional<bool> loop = std::exchange(m_pendingLoop, std::nullopt))
                start(*loop);
        }
    });
    effect->setSource(QUrl::fromLocalFile(filePath));
}

QtSound::~QtSound()
{
    delete m_effect.data();
}

void QtSound::play(bool loop)
{
    if (!m_effect)
        return;
    if (m_pendingLoop) {
        // A reload is under way; the latest request plays when it is done.
        m_pendingLoop = loop;
        return;
    }
    if (m_effect->status() == QSoundEffect::Error) {
        // The file may have been replaced or the output come back since; a sound that keeps
        // failing stays silent instead of reloading on every play.
        if (m_reloads >= MaxReloads)
            return;
        ++m_reloads;
        m_pendingLoop = loop;
        const QUrl source = m_effect->source();
        m_effect->setSource(QUrl());
        m_effect->setSource(source);
        return;
    }
    start(loop);
}

void QtSound::start(bool loop)
{
    if (loop) {
        m_effect->setLoopCount(QSoundEffect::Infinite);
        if (!m_effect->isPlaying())
            m_effect->play();
        return;
    }
    // A sound still playing starts again from its beginning.
    m_effect->stop();
    m_effect->setLoopCount(1);
    m_effect->play();
}

void QtSound::stop()
{
    m_pendingLoop.reset();
    if (m_effect)
        m_effect->stop();
}

bool QtSoundBackend::initialize(QWidget* owner)
{
    QObject* parent = owner ? static_cast<QObject*>(owner) : QCoreApplication::instance();
    m_parent = parent;
    if (!parent)
        return false;
    // Without an output device now the effects still load; they play once one appears.
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    qCDebug(lcSound).noquote() << "sound outputs available:" << outputs.size();
    return true;
}

std::unique_ptr<Sound> QtSoundBackend::createSound(const QString& filePath)
{
    if (!m_parent)
        return nullptr;
    const WaveInfo info = readWaveFile(filePath);
    if (!info.ok()) {
        qCDebug(lcSound).noquote() << QStringLiteral("sound file unreadable (%1), file is %2")
                                          .arg(QLatin1String(waveErrorName(info.error)), filePath);
        return nullptr;
    }
    if (!isPlayableWaveFormat(info.format)) {
        qCDebug(lcSound) << "sound format not supported, file is" << filePath << info.format;
        return nullptr;
    }
    return std::make_unique<QtSound>(filePath, m_parent.data());
}
