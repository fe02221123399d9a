// The module the program loads once its splash shows (see ClientExtras.h).

#include "client/ClientExtras.h"
#include "sound/SoundEffects.h"
#include "web/TrustedOrigins.h"
#include "web/WebSchemes.h"

namespace {

void* createSoundEffects()
{
    auto* effects = new SoundEffects;
    SoundEffects::install(effects);
    return effects;
}

void loadSoundEffects(void* effects, QWidget* owner)
{
    static_cast<SoundEffects*>(effects)->load(owner);
}

void destroySoundEffects(void* effects)
{
    // Uninstalls itself.
    delete static_cast<SoundEffects*>(effects);
}

void playSoundEffect(void* effects, int effect)
{
    static_cast<SoundEffects*>(effects)->play(SoundEffect(effect));
}

void switchLobbyMusic(void* effects, bool play)
{
    auto* table = static_cast<SoundEffects*>(effects);
    if (play)
        table->play(SoundEffect::LobbyMusic, SoundEffects::Loop);
    else
        table->stop(SoundEffect::LobbyMusic);
}

void setTrustedHosts(const QStringList& hosts)
{
    setTrustedOrigins(TrustedOrigins::forHosts(hosts));
}

const ClientExtrasApi api {
    registerWebSchemes,
    setTrustedHosts,
    createSoundEffects,
    loadSoundEffects,
    destroySoundEffects,
    playSoundEffect,
    switchLobbyMusic,
};

}

extern "C" Q_DECL_EXPORT const ClientExtrasApi* mjClientExtras()
{
    return &api;
}
