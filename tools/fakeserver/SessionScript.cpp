/*
 * Sets up the version handshake that starts a scripted session, and answers server-time queries.
 * acceptVersions registers one expectation per version packet on the ScriptedServer. Each
 * expectation pairs a check, which returns an empty string on a match, with a reply that keeps the
 * client's game and partner ids. answerTimeQuery stands alone: it unwraps a service envelope and
 * answers only a current-time request inside it.
 */
#include "fakeserver/SessionScript.h"

#include "net/MessageBuffer.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"

#include "BuildConfig.h"

#include <QDateTime>

namespace fakeserver {

using Frames = std::vector<message_t>;

void acceptVersions(ScriptedServer& server)
{
    server.expectRecord<styx::platform_version_packet>(
        [](const styx::platform_version_packet& p) {
            // An empty QString accepts the packet; any text is the reason for refusing it.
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

std::optional<message_t> answerTimeQuery(const message_t& received, qint64 offsetMs)
{
    // The class byte is tested first, so frames of other classes are never decoded as a service
    // envelope.
    if (received.empty() || received.front() != styx::service_envelope::class_id)
        return std::nullopt;
    const auto envelope = styx::decode<styx::service_envelope>(received);
    const message_t inner = open_inner_message(envelope.inner);
    if (inner.empty() || inner.front() != styx::current_time_request::class_id)
        return std::nullopt;
    // For example, an offsetMs of 60000 makes the answer run one minute ahead of this machine's
    // clock.
    const styx::current_time answer { QDateTime::currentMSecsSinceEpoch() + offsetMs };
    // The answer carries back the request's sequence number and service id.
    return styx::encode(
        styx::service_envelope { -1, envelope.sequenceNumber, envelope.serviceId, 1, styx::encode(answer) });
}

}
