#pragma once

// One tournament of the tournament lobby, the change lists built from the server's
// tournament updates, the records of a running tournament, and their display texts.

#include "domain/ParamValue.h"
#include "domain/ServerTypes.h"

#include <QDateTime>
#include <QDebug>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

struct TournamentInfo;

// Changes to one tournament, each setting or resetting one member; applied in order.
using TournamentInfoUpdates = std::vector<std::function<void(TournamentInfo&)>>;

// Amounts in cents.
struct TournamentCost {
    int bet = -1;
    int fee = 0;

    friend bool operator==(const TournamentCost&, const TournamentCost&) = default;
};

struct TournamentInfo {
    enum status_t : int {
        Unset = -1,
        Open = 0,
        Closed = 1,
        Seating = 2,
        Playing = 3,
        Paused = 4,
        Done = 5,
        Cancelled = 6,
        Aborted = 7,
    };

    qint32 id = -1;
    qint32 persistentId = -1;
    status_t status = Unset;
    bool flag = false; // kept by the tournament lobby, never set from the server
    QString name; // translated "N/A" until the server names it
    int capacity = -1;
    int registered = -1;
    int activePlayers = -1;
    int minPlayers = -1;
    QDateTime start; // UTC
    QDateTime end;
    QDateTime closeRegister;
    int maxPlayers = -1;
    int numberOfRounds = -1;
    int currentRound = -1; // counted from 0
    QList<QDateTime> roundsStart;
    QList<int> roundsLength; // seconds
    QUrl infoUrl;
    QUrl shortInfoUrl;
    int ruleset = 0;
    int minDoubles = -1;
    int maxDoubles = -1;
    TournamentCost cost;
    int additionalPayout = 0; // cents

    TournamentInfo();

    // A server parameter; a value of the wrong kind for its key is logged and skipped,
    // a value outside a converter's table raises server_error.
    void setParam(const std::string& key, const styx::param_value& value);
    void resetParam(const std::string& key, const TournamentInfo& defaults);
    // Raises std::bad_function_call at an empty element, after the ones before it.
    void applyUpdates(const TournamentInfoUpdates& updates);

    // Display texts and derived values, context "TournamentInfo".
    static QString statusName(int status);
    bool isActive() const;
    // 64 bits: bet x registered players passes 32 bits long before either does.
    qint64 prizePool() const; // cents
    static QString roundsText(const TournamentInfo& info);
    int shortestBreak() const; // seconds
    QString breakText() const;

    friend bool operator==(const TournamentInfo&, const TournamentInfo&) = default;
};

QDebug operator<<(QDebug d, const TournamentInfo& info);

// The record removed parameters fall back to; made on first use.
const TournamentInfo& defaultTournamentInfo();

// Server times in tournament parameters: whole seconds since 1970, always as UTC.
QDateTime tournamentTime(std::int64_t secondsSince1970);
QList<QDateTime> parse_rounds_start(const std::string& text);
QList<int> parse_rounds_length(const std::string& text);
// "http://" in front of a text without a scheme; http and https (any letter case) kept;
// any other scheme, and empty text, give an empty URL.
QUrl make_info_url(const std::string& text);

// The tournament lobby's players column.
struct TournamentRegisteredInfo {
    qint32 registered = 0;
    qint32 capacity = 0;

    QString text() const;

    friend bool operator==(const TournamentRegisteredInfo&, const TournamentRegisteredInfo&) = default;
};

Q_DECLARE_METATYPE(TournamentRegisteredInfo)
Q_DECLARE_METATYPE(TournamentCost)

// One player's result at the end of a tournament round.
struct TournamentRoundScore {
    qint32 playerId = 0;
    int points = 0;
    int result = 0;

    friend bool operator==(const TournamentRoundScore&, const TournamentRoundScore&) = default;
};
using TournamentRoundScores = std::vector<TournamentRoundScore>;

// Requirements the player has not met for a tournament.
using extended_tournament_register_response = std::vector<tournament_requirement::enum_t>;
