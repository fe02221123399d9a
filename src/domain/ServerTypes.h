/*
 * Declares the client's plain enums and value records for data the server sends: game states,
 * tournament statuses, web page requests, time spans, scores, rankings, lobby trees and prize
 * tables. The records carry no behavior beyond small accessors and defaulted comparisons, so two
 * values are equal exactly when every member is. position_range_t is the one record with an
 * ordering, which lets it key the prize maps at the end. TimeSpan keeps its two ends as optional
 * epoch milliseconds and builds a QDateTime only when one is asked for.
 */
#pragma once

// Client-side enumerations and records built from server values by the converters.

#include "domain/LobbyValues.h"
#include "domain/Tile.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace server_game_state {
// Each value is set explicitly, so every state keeps the integer the server sends even if the
// names are reordered.
enum enum_t : int {
    INITIAL_STATE = 0,
    START_HAND_STATE = 1,
    DECLARING_BONUS_TILES_STATE = 2,
    TILE_CLAIMED_STATE = 3,
    TILE_DISCARDED_STATE = 4,
    ROBBING_THE_KONG_STATE = 5,
    HAND_ENDED_STATE = 6,
};
}

namespace WaitCondition {
// No enumerators: an enum with a fixed int underlying type can hold any int by cast, so these pass
// server numbers through unchanged.
enum enum_t : int {};
}

namespace kick_reason {
enum enum_t : int {};
}

namespace join_failed_reason {
enum enum_t : int {};
}

namespace tmnt_register_failed_reason {
enum enum_t : int {};
}

namespace MttDiscardedReason {
enum enum_t : int {};
}

namespace tournament_requirement {
enum enum_t : int { REAL_MONEY_DEPOSIT = 0 };
}

namespace tournament_status {
// Only Open is fixed, and the rest count up from it, Closed 1 through Aborted 7, so a name
// inserted in the middle shifts every later value.
enum enum_t : int { Open = 0, Closed, Seating, Playing, Paused, Done, Cancelled, Aborted };
}

namespace WebPageRequest {
// Numbering runs implicitly from 0, so ACCOUNT is 1 and RULES_HONGKONG is 14; the position of each
// name is its value.
enum enum_t : int {
    POST_REGISTRATION = 0,
    ACCOUNT,
    FULL_REGISTRATION,
    INTERNAL_WELCOME,
    INTERNAL_HOWTO,
    SUPPORT,
    HELP,
    RULES_CLASSIC,
    RULES_INTERNATIONAL,
    RULES_RIICHI,
    TERMS,
    RESET_PASSWORD,
    ADVERTISEMENT_LOBBY_SIDE,
    ADVERTISEMENT_OVERLAY,
    RULES_HONGKONG,
};
}

// The time window of an action. Kept as milliseconds since the epoch, as the server sends
// them: most spans are never shown, and a QDateTime costs more to make than to keep.
class TimeSpan {
public:
    TimeSpan() = default;
    // An invalid QDateTime is stored as an empty end, which start() and end() turn back into an
    // invalid QDateTime, so an open end survives the round trip.
    TimeSpan(const QDateTime& start, const QDateTime& end)
        : m_start(millis(start))
        , m_end(millis(end))
    {
    }
    // Takes the raw server numbers without building any QDateTime. Both ends are set, so neither
    // of them reads as open.
    static TimeSpan fromMSecsSinceEpoch(qint64 start, qint64 end)
    {
        TimeSpan span;
        span.m_start = start;
        span.m_end = end;
        return span;
    }
    // In UTC; invalid for an end a default span leaves open.
    QDateTime start() const { return time(m_start); }
    QDateTime end() const { return time(m_end); }

    // Compares the stored optionals, so two open ends are equal and an open end never equals a set
    // one.
    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;

private:
    static std::optional<qint64> millis(const QDateTime& time)
    {
        if (!time.isValid())
            return std::nullopt;
        return time.toMSecsSinceEpoch();
    }
    static QDateTime time(std::optional<qint64> millis)
    {
        // Rebuilds the time in UTC, since the millisecond count carries no zone.
        return millis ? QDateTime::fromMSecsSinceEpoch(*millis, Qt::UTC) : QDateTime();
    }

    std::optional<qint64> m_start;
    std::optional<qint64> m_end;
};

struct round_score {
    qint32 playerId = 0;
    qint32 score = 0;
    qint32 roundScore = 0;

    friend bool operator==(const round_score&, const round_score&) = default;
};
using round_score_vector = std::vector<round_score>;

// A tile group of a won hand; highlight counts from 1, 0 is none.
struct HighlightedTiles {
    tile_vector tiles;
    quint8 highlight = 0;

    friend bool operator==(const HighlightedTiles&, const HighlightedTiles&) = default;
};

using score_line_list = std::vector<std::pair<QString, qint32>>;

struct HandScore {
    qint32 playerId = 0;
    QString name;
    qint32 scoreType = 0;
    // Each entry pairs a text with its number.
    score_line_list points;
    score_line_list doubles;
    score_line_list limitHands;
    score_line_list bonusPoints;
    qint32 pointsTotal = 0;
    qint32 doublesTotal = 0;
    qint32 limitValue = 0;
    qint32 handScore = 0;
    qint32 settlement = 0;
    qint32 currentScore = 0;
    qint64 payment = 0; // cents
    std::vector<HighlightedTiles> highlightedGroups;

    friend bool operator==(const HandScore&, const HandScore&) = default;
};

class ClientConfig {
public:
    QString xmppServer;
    QString conferenceServiceName;
    QString lobbyRoom;
    QString searchServiceName;

    void setXmppServer(const QString& s) { xmppServer = s; }
    void setConferenceService(const QString& s) { conferenceServiceName = s; }
    void setLobbyRoom(const QString& s) { lobbyRoom = s; }
    void setSearchService(const QString& s) { searchServiceName = s; }
    // An empty name counts as not set.
    bool hasConferenceService() const { return !conferenceServiceName.isEmpty(); }
    bool hasLobbyRoom() const { return !lobbyRoom.isEmpty(); }
    bool hasSearchService() const { return !searchServiceName.isEmpty(); }
    QString conferenceService() const { return conferenceServiceName; }
    QString lobbyRoomName() const { return lobbyRoom; }
    QString searchService() const { return searchServiceName; }

    // These are static and read none of the config fields.
    static QString hostFromAddress(const QString& address, const QString& defaultHost);
    static quint16 portFromAddress(const QString& address, quint16 defaultPort);

    friend bool operator==(const ClientConfig&, const ClientConfig&) = default;
};

struct HighscoreEntry {
    QString name;
    qint64 score = 0;

    friend bool operator==(const HighscoreEntry&, const HighscoreEntry&) = default;
};
using HighscoreList = std::vector<HighscoreEntry>;

struct TournamentRankingEntry {
    qint32 playerId = 0;
    QString name;
    qint32 tablePoints = 0;
    qint32 competitionPoints = 0;
    bool flag = false;
    qint64 payout = 0;

    friend bool operator==(const TournamentRankingEntry&, const TournamentRankingEntry&) = default;
};
using TournamentRankings = std::vector<TournamentRankingEntry>;

struct lobby_summary_t {
    qint32 playersOnline = 0;
    qint32 tablesInPlay = 0;
    std::vector<qint32> latestLogins;

    friend bool operator==(const lobby_summary_t&, const lobby_summary_t&) = default;
};

struct LobbyStructure {
    QString name;
    // A vector of its own type makes this a tree of lobby nodes; since C++17, std::vector allows
    // an element type that is still incomplete at this point.
    std::vector<LobbyStructure> children;
    bool flag = false;

    friend bool operator==(const LobbyStructure&, const LobbyStructure&) = default;
};

using ComingEvents = std::vector<ComingEvent>;

struct pot_share_t {
    qint32 share = 0;

    friend bool operator==(const pot_share_t&, const pot_share_t&) = default;
};

// An inclusive range of places.
struct position_range_t {
    qint32 from = 0;
    qint32 to = 0;

    // The defaulted ordering compares from, then to: {1,1} < {2,3} < {2,4}. The maps below sort
    // and look up by this ordering, so two ranges with the same ends are one key.
    friend auto operator<=>(const position_range_t&, const position_range_t&) = default;
};

using prize_structure_t = std::map<position_range_t, std::optional<pot_share_t>>;
using tournament_prize_configuration_t = std::map<position_range_t, prize_structure_t>;
