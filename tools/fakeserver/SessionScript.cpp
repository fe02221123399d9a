#include "fakeserver/SessionScript.h"

#include "server/SessionPackets.h"

#include "BuildConfig.h"

namespace fakeserver {

using Frames = std::vector<message_t>;

void acceptVersions(ScriptedServer& server)
{
    server.expectRecord<styx::platform_version_packet>(
        [](const styx::platform_version_packet& p) {
            if (p.gameId != 101 || p.partnerId != build::partnerId || p.version != 6523)
                return QStringLiteral("unexpected platform version packet %1").arg(styx::debugText(p));
            return QString();
        },
        [](const styx::platform_version_packet& p) {
            return Frames { styx::encode(styx::platform_version_packet { p.gameId, p.partnerId, 6523 }) };
        });
    server.expectRecord<styx::game_version_packet>(
        [](const styx::game_version_packet& p) {
            if (p.gameId != 101 || p.partnerId != build::partnerId || p.version != "3204")
                return QStringLiteral("unexpected game version packet %1").arg(styx::debugText(p));
            return QString();
        },
        [](const styx::game_version_packet& p) {
            return Frames { styx::encode(styx::game_version_packet { p.gameId, p.partnerId, "3204" }) };
        });
}

}
