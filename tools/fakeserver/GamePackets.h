#pragma once

// Game traffic for the scripted server: game packets wrapped in the table envelope, the
// client's game requests taken out of it, and the answers of a one-table demo.

#include "net/MessageBuffer.h"
#include "server/SessionPackets.h"
#include "server/Tags.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace fakeserver {

// A finished frame: the record in a table envelope for the table (player id -1 when the
// packet is for nobody in particular).
message_t gamePacket(std::int32_t tableId, const styx::any_t& packet, std::int32_t playerId = -1);

// The game request inside a table envelope that the client sent (class id and fields);
// raises malformed_message for anything else.
struct GameRequest {
    std::int32_t tableId = 0;
    std::int32_t playerId = 0;
    styx::any_t packet;
};
GameRequest decodeGameRequest(const message_t& received);

// A check for ScriptedServer::expect(100, ...): the request is of class R for the table and
// player, and `check` (if given) accepts it.
template <class R>
std::function<QString(const message_t&)> expectGameRequest(
    std::int32_t tableId, std::int32_t playerId, std::function<QString(const R&)> check = {})
{
    return [=](const message_t& received) {
        const GameRequest request = decodeGameRequest(received);
        if (request.tableId != tableId || request.playerId != playerId)
            return QStringLiteral("game request for table %1, player %2").arg(request.tableId).arg(request.playerId);
        const R* packet = request.packet.get_if<R>();
        if (!packet)
            return QStringLiteral("game request of class %1, expected %2").arg(request.packet.tag()).arg(R::class_id);
        return check ? check(*packet) : QString();
    };
}

// A small table for the demo server: watching or joining table 1 answers with the
// membership response and a snapshot of a hand in progress, and the own player's
// discard is echoed as a game event. Other messages get no answer.
std::vector<message_t> demoTableReply(const message_t& received, std::int32_t ownPlayerId);

}
