/*
 * Builds and decodes game frames in the table envelope and plays a small scripted table.
 * demoTableReply reads the class id from the first byte of a received message and answers the
 * membership requests directly. It passes game requests that arrive inside a table envelope to
 * gameReply, which echoes a discard and then gives the own player a new turn, or echoes ready. The
 * timestamps come from the wall clock at each call, so every snapshot and every turn gets a fresh
 * 15-second window.
 */
#include "fakeserver/GamePackets.h"

#include "server/TablePackets.h"
#include "server/WireRecords.h"

#include <QDateTime>

namespace fakeserver {

// The inner record is encoded first and then carried as the envelope's payload; the player id goes
// into the envelope, not the record.
message_t gamePacket(std::int32_t tableId, const styx::any_t& packet, std::int32_t playerId)
{
    return styx::encode(styx::table_envelope { tableId, playerId, styx::encode_inner(packet) });
}

GameRequest decodeGameRequest(const message_t& received)
{
    // Two decodes: the outer envelope, then the inner record opened from its payload.
    const auto envelope = styx::decode<styx::table_envelope>(received);
    return { envelope.tableId, envelope.playerId, styx::decode_inner(open_inner_message(envelope.inner)) };
}

namespace {

// The three demo players; the own player is never among them, so the snapshot and the seated list
// name these three only.
constexpr std::int32_t demoPlayers[] = { 9001, 9002, 9003 };

std::int64_t now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Each demo player holds 13 tiles and 25000 points, as the join's private hand of 13 tiles
// expects.
styx::snapshot_player demoPlayer(std::int32_t playerId, std::uint8_t wind, tile_vector discards)
{
    styx::snapshot_player p;
    p.playerId = playerId;
    p.tileCount = 13;
    p.discards = std::move(discards);
    p.riichiDiscardIndex = -1;
    p.wind = wind;
    p.score = 25000;
    return p;
}

// A hand in progress at the table: three others have discarded, the own seat (if any)
// is empty in the snapshot.
message_t demoSnapshot(std::int32_t tableId)
{
    styx::game_data data;
    data.handId = 1;
    // The wind counts up per player, giving 1, 2 and 3, and each player gets his own copy of the
    // same two discards.
    std::uint8_t wind = 1;
    tile_vector discards { 27, 33 };
    for (std::int32_t pid : demoPlayers)
        data.players.push_back(demoPlayer(pid, wind++, discards));
    data.gameState = 4; // a tile was discarded
    // The first demo player is to act, with 15000 ms from now.
    data.currentTurn = { demoPlayers[0] };
    data.start = now();
    data.end = data.start + 15000;
    data.snapshotValue = -1;
    data.liveTiles = 70;
    data.deadWallTiles = 14;
    data.deadWallPosition = 32;
    data.doraTiles = { 9 };
    data.tableState = { demoPlayers[0], 0, 0, 0 };
    return gamePacket(tableId, data);
}

// The drawn tile goes to the own player alone; the prompt to act goes to nobody in particular, and
// both share one start time.
std::vector<message_t> ownTurn(std::int32_t tableId, std::int32_t ownPlayerId)
{
    const std::int64_t start = now();
    return { gamePacket(tableId, styx::tile_from_wall { tile(12), false }, ownPlayerId),
        gamePacket(tableId, styx::player_should_act { ownPlayerId, start, start + 15000 }) };
}

std::vector<message_t> gameReply(const message_t& received, std::int32_t ownPlayerId)
{
    const GameRequest request = decodeGameRequest(received);
    if (const auto* d = request.packet.get_if<styx::discard>()) {
        // The echo carries the requester's player id, and the own turn follows it in the same
        // batch.
        std::vector<message_t> out { gamePacket(request.tableId, styx::tile_discarded { d->t, request.playerId }) };
        // The others pass; it is the own turn again.
        for (message_t& m : ownTurn(request.tableId, ownPlayerId))
            out.push_back(std::move(m));
        return out;
    }
    if (request.packet.get_if<styx::ready>())
        return { gamePacket(request.tableId, styx::ready { request.playerId }) };
    return {};
}

}

std::vector<message_t> demoTableReply(const message_t& received, std::int32_t ownPlayerId)
{
    // An empty message is taken as class 0, so front() is never called on it.
    const std::uint8_t classId = received.empty() ? 0 : received.front();
    switch (classId) {
    case styx::watch_packet::class_id: {
        const auto p = styx::decode<styx::watch_packet>(received);
        return { styx::encode(styx::watch_response_packet { p.tableId, 0 }), demoSnapshot(p.tableId) };
    }
    case styx::join_packet::class_id: {
        const auto p = styx::decode<styx::join_packet>(received);
        // Order of the join answer: response, seat info, snapshot, private hand, then the own turn
        // that draws the fourteenth tile.
        std::vector<message_t> out { styx::encode(styx::join_response_packet { p.tableId, 0, 0, 0 }),
            styx::encode(styx::seat_info_packet { { p.tableId, 0, 1, ownPlayerId, "", {} } }), demoSnapshot(p.tableId),
            gamePacket(p.tableId,
                styx::private_player_data { { 0, 1, 2, 9, 10, 11, 18, 19, 20, 27, 27, 31, 31 }, true, false }) };
        for (message_t& m : ownTurn(p.tableId, ownPlayerId))
            out.push_back(std::move(m));
        return out;
    }
    case styx::unwatch_packet::class_id: {
        const auto p = styx::decode<styx::unwatch_packet>(received);
        return { styx::encode(styx::unwatch_response_packet { p.tableId, 0 }) };
    }
    case styx::leave_packet::class_id: {
        const auto p = styx::decode<styx::leave_packet>(received);
        return { styx::encode(styx::leave_response_packet { p.tableId, 0, 0 }) };
    }
    case styx::table_seated_query_packet::class_id: {
        const auto p = styx::decode<styx::table_seated_query_packet>(received);
        styx::table_seated_response_packet answer { p.tableId, 0, {} };
        // Named from the id, for example "demo-9001".
        for (std::int32_t pid : demoPlayers)
            answer.seats.push_back({ p.tableId, 0, 1, pid, "demo-" + std::to_string(pid), {} });
        return { styx::encode(answer) };
    }
    case styx::table_envelope::class_id:
        return gameReply(received, ownPlayerId);
    default:
        return {};
    }
}

}
