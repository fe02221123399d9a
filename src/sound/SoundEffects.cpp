/*
 * Keeps one table of sound effects, indexed by the SoundEffect value. load() builds a backend from
 * the factory, falls back to the null backend when there is none, and fills each slot from
 * "<name>.wav". play() and stop() check the id, the "game/sound" setting and the single looping
 * effect in m_looping before passing the call to the slot's Sound. An empty slot simply stays
 * silent, so callers need not check hasSound() first. Sounds are always released before the
 * backend that made them, in both load() and the destructor.
 */
#include "sound/SoundEffects.h"

#include "sound/SoundLog.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>

namespace {

// Indexed by the SoundEffect value, so the entries must stay in the enum's order.
constexpr std::array<const char*, SoundEffects::effectCount> effectNames {
    "sounds:/hover",
    "sounds:/tile_discarded",
    "sounds:/joined",
    "sounds:/left",
    "sounds:/chow",
    "sounds:/pong",
    "sounds:/kong",
    "sounds:/mahjong",
    "sounds:/washout",
    "sounds:/start",
    "sounds:/meld_suggestion",
    "sounds:/meld_pass_only",
    "sounds:/wind_assignment",
    "sounds:/lobby_1min",
};

bool soundSwitchedOn()
{
    // Read again on every play, so changing the setting takes effect at once; a missing key counts
    // as on.
    return QSettings().value(QLatin1String(SoundEffects::settingKey), true).toBool();
}

}

SoundEffects::SoundEffects(SoundBackendFactory factory)
    : m_factory(std::move(factory))
{
}

SoundEffects::~SoundEffects()
{
    uninstallSelf();
    // Sounds go before the backend that made them.
    for (auto& slot : m_sounds)
        slot.reset();
}

void SoundEffects::setBackendFactory(SoundBackendFactory factory)
{
    m_factory = std::move(factory);
}

bool SoundEffects::isValid(SoundEffect id)
{
    return int(id) >= 0 && int(id) < effectCount;
}

QString SoundEffects::effectName(SoundEffect id)
{
    return isValid(id) ? QString::fromLatin1(effectNames[int(id)]) : QString();
}

Sound* SoundEffects::sound(SoundEffect id) const
{
    // No bounds check here; every caller validates the id first.
    return m_sounds[int(id)].get();
}

bool SoundEffects::hasSound(SoundEffect id) const
{
    return isValid(id) && sound(id);
}

void SoundEffects::load(QWidget* owner)
{
    // Released before m_backend is replaced below, because the sounds may depend on the old
    // backend.
    for (auto& slot : m_sounds)
        slot.reset();
    // The new sounds are all silent, so nothing loops any more.
    m_looping.reset();

    // A missing factory and a factory that returns null both end in the null backend, so m_backend
    // is never null after this.
    m_backend = m_factory ? m_factory() : nullptr;
    if (!m_backend)
        m_backend = std::make_unique<NullSoundBackend>();
    const bool ready = m_backend->initialize(owner);
    qCDebug(lcSound) << "sound output initialised:" << ready;

    for (int i = 0; i < effectCount; ++i) {
        const QString name = QString::fromLatin1(effectNames[i]);
        const QFileInfo file(name + QLatin1String(".wav"));
        // Checked before the ready test, so a missing file is logged even when the output failed
        // to initialise.
        if (!file.exists()) {
            qCDebug(lcSound).noquote() << "sound file not found" << name;
            continue;
        }
        if (!ready)
            continue;
        // Null leaves the slot silent; play() and stop() skip it.
        m_sounds[i] = m_backend->createSound(file.absoluteFilePath());
        if (!m_sounds[i])
            qCDebug(lcSound).noquote() << "sound not available, file is" << file.absoluteFilePath();
    }
}

void SoundEffects::play(SoundEffect id, int flags)
{
    if (!isValid(id)) {
        qCWarning(lcSound) << "invalid sound effect:" << int(id);
        return;
    }
    // A looping effect is not restarted.
    if (m_looping == id)
        return;
    // When sound is switched off, play() returns before the stopping that Exclusive or Loop would
    // do.
    if (!soundSwitchedOn())
        return;

    // Stops every other effect and forgets the looping one if it was among them, but leaves id
    // itself alone.
    if (flags & Exclusive) {
        for (int i = 0; i < effectCount; ++i) {
            if (i == int(id))
                continue;
            if (Sound* other = m_sounds[i].get())
                other->stop();
            if (m_looping == SoundEffect(i))
                m_looping.reset();
        }
    } else if ((flags & Loop) && m_looping) {
        // Only one effect loops at a time. For example, play(LobbyMusic, Loop) followed by
        // play(Hover, Loop) stops LobbyMusic here and records Hover.
        stop(*m_looping);
    }
    // Recorded even when the slot is empty, so a silent loop still blocks a restart until stop()
    // clears it.
    if (flags & Loop)
        m_looping = id;

    if (Sound* s = sound(id))
        s->play(flags & Loop);
}

void SoundEffects::stop(SoundEffect id)
{
    if (!isValid(id))
        return;
    if (Sound* s = sound(id))
        s->stop();
    if (m_looping == id)
        m_looping.reset();
}

void SoundEffects::playForMeld(int meldKind)
{
    switch (meldKind) {
    case 1:
        play(SoundEffect::Chow);
        return;
    case 2:
        play(SoundEffect::Pong);
        return;
    case 8:
        play(SoundEffect::Kong);
        return;
    case 16:
        play(SoundEffect::Mahjong);
        return;
    default:
        qCWarning(lcSound) << "invalid meld for sound play:" << meldKind;
    }
}

QDebug operator<<(QDebug debug, SoundEffect id)
{
    // The saver restores the stream's spacing and quoting on return, so the caller's QDebug keeps
    // its own formatting.
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "SoundEffect(" << int(id) << ' ' << SoundEffects::effectName(id) << ')';
    return debug;
}
