#pragma once

// The game events of one table as the connection decodes them: each game record of a table
// envelope becomes one value (a claim followed by its meld becomes two), emitted once with
// the table id (GameService::tableEvent). The table's model applies them one by one.
// A new event is a struct here, its record in the codec list (server/GameRecords.h) and a
// case in the model; the variant then refuses to compile anywhere a case is missing.

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/Tile.h"

#include <QMetaType>

#include <variant>
#include <vector>

namespace table_event {

// Each carries `name`, the event's words in the logs ("<name> for table 8, which is not open").

struct StartHand {
    static constexpr const char* name = "start hand";
    qint64 handId = -1;
    Seating seating;
    round_score_vector roundScores;
    bool newRound = false;
    TableState tableState;
    WallState wallState;
};

// The server's snapshot of the whole table.
struct GameData {
    static constexpr const char* name = "game data";
    qint64 handId = -1;
    server_game_state::enum_t gameState {};
    std::vector<PlayerData> players;
    TableState tableState;
    WallState wallState;
};

struct PrivateData {
    static constexpr const char* name = "private player data";
    PrivatePlayerData data;
};

struct TileDiscarded {
    static constexpr const char* name = "discard";
    qint32 playerId = -1;
    tile t { 0 };
};

struct RiichiDeclared {
    static constexpr const char* name = "riichi";
    qint32 playerId = -1;
    tile t { 0 };
    qint32 scoreInRound = 0;
};

// Comes before the MeldDeclared of a claim, so that the tile leaves the pond first.
struct TileClaimed {
    static constexpr const char* name = "claim";
    qint32 claimingPlayer = -1;
};

struct HiddenTilesFromWall {
    static constexpr const char* name = "hidden draw";
    qint32 playerId = -1;
    qint32 count = 0;
    bool fromDeadWall = false;
};

struct MeldDeclared {
    static constexpr const char* name = "meld";
    qint32 playerId = -1;
    meld_tuple m {};
};

// The own player's draw.
struct TilesFromWall {
    static constexpr const char* name = "draw";
    tile_vector tiles;
    bool fromDeadWall = false;
};

struct MeldSuggestion {
    static constexpr const char* name = "meld suggestion";
    TimeSpan timeout;
    meld_offer_vector offers;
};

struct ConcealedMeldSuggestion {
    static constexpr const char* name = "concealed meld suggestion";
    TimeSpan timeout;
    meld_offer_vector offers;
};

struct RobTheKongSuggestion {
    static constexpr const char* name = "rob the kong suggestion";
    TimeSpan timeout;
    meld_offer_vector offers;
};

struct ReplacementMeldSuggestion {
    static constexpr const char* name = "replacement suggestion";
    TimeSpan timeout;
    meld_offer_vector offers;
};

struct PlayerShouldAct {
    static constexpr const char* name = "player should act";
    TimeSpan timeout;
    qint32 playerId = -1;
};

struct WaitingFor {
    static constexpr const char* name = "waiting for";
    WaitCondition::enum_t condition {};
    TimeSpan timeout;
    std::vector<qint32> players;
};

struct WaitingOver {
    static constexpr const char* name = "waiting over";
};

struct DeclareBonus {
    static constexpr const char* name = "bonus";
    qint32 playerId = -1;
    tile_vector tiles;
};

struct HandEnd {
    static constexpr const char* name = "hand end";
    EndHand endHand;
};

struct AreYouReady {
    static constexpr const char* name = "are you ready";
    TimeSpan timeout;
};

// The round's money result; no record carries it yet.
struct EndOfRound {
    static constexpr const char* name = "end of round";
    MonetaryRoundScores scores;
};

struct TimeoutOccurred {
    static constexpr const char* name = "time-out";
};

struct MahjongDeclared {
    static constexpr const char* name = "mahjong";
    qint32 playerId = -1;
};

struct PlayerIsReady {
    static constexpr const char* name = "player is ready";
    qint32 playerId = -1;
};

// Another player calls a chow, pong or kong (the meld itself follows once it is granted).
struct MeldClaimed {
    static constexpr const char* name = "meld claim";
    qint32 playerId = -1;
    meld m {};
    tile t { 0 };
};

struct KanDora {
    static constexpr const char* name = "kan dora";
    tile t { 0 };
};

struct Furiten {
    static constexpr const char* name = "furiten";
    bool furiten = false;
};

struct Active {
    static constexpr const char* name = "active";
    bool active = false;
};

}

using TableEvent = std::variant<table_event::StartHand, table_event::GameData, table_event::PrivateData,
    table_event::TileDiscarded, table_event::RiichiDeclared, table_event::TileClaimed, table_event::HiddenTilesFromWall,
    table_event::MeldDeclared, table_event::TilesFromWall, table_event::MeldSuggestion,
    table_event::ConcealedMeldSuggestion, table_event::RobTheKongSuggestion, table_event::ReplacementMeldSuggestion,
    table_event::PlayerShouldAct, table_event::WaitingFor, table_event::WaitingOver, table_event::DeclareBonus,
    table_event::HandEnd, table_event::AreYouReady, table_event::EndOfRound, table_event::TimeoutOccurred,
    table_event::MahjongDeclared, table_event::PlayerIsReady, table_event::MeldClaimed, table_event::KanDora,
    table_event::Furiten, table_event::Active>;

inline const char* tableEventName(const TableEvent& event)
{
    return std::visit([](const auto& e) { return e.name; }, event);
}

Q_DECLARE_METATYPE(TableEvent)
