/*
 * Loads the extras module on the first call that needs it and hands out its functions. api() tries
 * the load once, registers the web schemes, creates the sound effects and routes TableSound and
 * LobbyMusic through them. Each public call goes through api(). When the module was not found, a
 * call does nothing or returns null or an empty factory. The destructor undoes the routing before
 * it destroys the effects.
 */
#include "client/ClientExtras.h"

#include "client/ClientLog.h"
#include "client/LobbyMusic.h"
#include "scene/TableSound.h"

#include <QCoreApplication>
#include <QLibrary>

ClientExtras::ClientExtras()
    : ClientExtras(modulePath())
{
}

ClientExtras::ClientExtras(const QString& path)
    : m_path(path)
{
}

ClientExtras::~ClientExtras()
{
    // The routing lambdas hold the effects pointer, so they are cleared before the effects are
    // destroyed and nothing can play through freed effects.
    if (m_api && m_soundEffects) {
        TableSound::setPlayer({});
        LobbyMusic::setSwitch({});
        m_api->destroySoundEffects(m_soundEffects);
    }
    // The module stays mapped: the web engine cannot be unloaded.
}

QString ClientExtras::modulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libmj_client_extras.so");
}

const ClientExtrasApi* ClientExtras::api()
{
    // A failed load is not retried: m_api stays null and each later call returns null at once.
    if (m_tried)
        return m_api;
    m_tried = true;
    QLibrary module(m_path);
    using Entry = const ClientExtrasApi* (*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve("mjClientExtras"));
    if (!entry) {
        qCWarning(lcClient).noquote() << "No web pages or sound:" << module.errorString();
        return nullptr;
    }
    // Scheme registration comes first, ahead of any page the module's other functions could make.
    m_api = entry();
    m_api->registerWebSchemes();
    m_soundEffects = m_api->createSoundEffects();
    // The table's items play through the module's sound table.
    TableSound::setPlayer(
        [api = m_api, effects = m_soundEffects](SoundEffect effect) { api->playSoundEffect(effects, int(effect)); });
    // So does the preferences page's lobby music.
    LobbyMusic::setSwitch([api = m_api, effects = m_soundEffects](bool play) { api->switchLobbyMusic(effects, play); });
    return m_api;
}

WebPages* ClientExtras::webPages()
{
    const ClientExtrasApi* extras = api();
    return extras ? extras->webPages() : nullptr;
}

InfoPageFactory ClientExtras::tournamentPages()
{
    const ClientExtrasApi* extras = api();
    if (!extras)
        return {};
    return extras->createInfoPage;
}

void ClientExtras::setTrustedHosts(const QStringList& hosts)
{
    if (const ClientExtrasApi* extras = api())
        extras->setTrustedHosts(hosts);
}

void ClientExtras::loadSoundEffects(QWidget* owner)
{
    if (const ClientExtrasApi* extras = api())
        extras->loadSoundEffects(m_soundEffects, owner);
}
