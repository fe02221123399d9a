#include "sound/QtSoundBackend.h"

#include "sound/SoundLog.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDebug>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <utility>

namespace {

// Qt Multimedia warns "No audio device detected" for every effect it loads while there is no
// output, and its audio service may warn while the outputs are listed. The backend reports a
// missing output once itself; a filter in front of the message handler drops the rest.
const QLatin1String qtNoDeviceWarning("No audio device detected");
std::atomic<int> backendsWithoutOutput { 0 };
std::atomic<QtMessageHandler> nextHandler { nullptr };
// Set while this thread lists the outputs: what Qt says meanwhile.
thread_local QStringList* listingMessages = nullptr;

bool isQtWarning(QtMsgType type, const QMessageLogContext& context)
{
    return type == QtWarningMsg && context.category && qstrcmp(context.category, "default") == 0;
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (const QtMessageHandler next = nextHandler.load())
        next(type, context, text);
}

void deviceWarningFilter(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (isQtWarning(type, context)) {
        if (listingMessages) {
            listingMessages->append(text);
            return;
        }
        if (backendsWithoutOutput.load() > 0 && text == qtNoDeviceWarning)
            return;
    }
    passOn(type, context, text);
}

void installDeviceWarningFilter()
{
    const QtMessageHandler previous = qInstallMessageHandler(deviceWarningFilter);
    if (previous != deviceWarningFilter)
        nextHandler.store(previous);
}

// The outputs, with what Qt warned while listing them collected into said.
QList<QAudioDevice> listOutputs(QStringList& said)
{
    listingMessages = &said;
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    listingMessages = nullptr;
    return outputs;
}

}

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
    installDeviceWarningFilter();
    QStringList said;
    // Without an output device now the effects still load; they play once one appears.
    const QList<QAudioDevice> outputs = listOutputs(said);
    qCDebug(lcSound).noquote() << "sound outputs available:" << outputs.size();
    if (!outputs.isEmpty()) {
        const QMessageLogContext context(nullptr, 0, nullptr, "default");
        for (const QString& text : std::as_const(said))
            passOn(QtWarningMsg, context, text);
        return true;
    }
    if (!m_withoutOutput) {
        m_withoutOutput = true;
        ++backendsWithoutOutput;
    }
    QString warning = QStringLiteral("no audio output device: sound effects will not be heard");
    if (!said.isEmpty())
        warning += QStringLiteral(" (%1)").arg(said.join(QStringLiteral("; ")));
    qCWarning(lcSound).noquote() << warning;
    return true;
}

QtSoundBackend::~QtSoundBackend()
{
    if (m_withoutOutput)
        --backendsWithoutOutput;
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
