#pragma once

// One lobby table as the server describes it, the change lists built from the server's
// table updates, and the table's display texts.

#include "domain/LobbyValues.h"
#include "domain/ParamValue.h"

#include <QDebug>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class RulesetInfo;
struct TableInfo;

// Changes to one table, each setting or resetting one member; applied in order.
using TableInfoUpdates = std::vector<std::function<void(TableInfo&)>>;

struct TableInfo {
    qint32 id = -1;
    QString name; // translated "N/A" until the server names the table
    QString address; // the table's lobby path
    int ruleset = 0;
    TableCapacity capacity { 0, 0, 0 };
    int gameType = -1; // 0 single hand, 1 tournament, 2 full game
    int speed = -1; // milliseconds
    ValueColumnType value;
    qint32 tournamentId = -1;
    bool aborted = false;
    int windRounds = -1;
    int minDoubles = -1;
    int maxDoubles = -1;
    int pcIndex = -1;
    int minScore = -1;
    int startScore = -1;

    TableInfo();

    // A server parameter; a value of the wrong kind for its key is logged and skipped,
    // a value outside a converter's table raises server_error.
    void setParam(const std::string& key, const styx::param_value& value);
    // A parameter the server removed: the member falls back to the default record's.
    void resetParam(const std::string& key, const TableInfo& defaults);
    // Raises std::bad_function_call at an empty element, after the ones before it.
    void applyUpdates(const TableInfoUpdates& updates);

    // Display texts, context "TableInfo".
    static QString gameTypeName(int gameType);
    static QString gameTypeTitle(int gameType);
    static QString gameTypeSuffix(int gameType);
    static QString rulesetName(int ruleset);
    static QString speedText(int milliseconds);
    static QString fanRangeText(int minimum, int maximum);
    static QString rulesetText(int ruleset, int minDoubles, int maxDoubles);
    static QString rulesetLongText(int ruleset, int minDoubles, int maxDoubles);
    // A full game of one wind round counts as east only (3).
    static int effectiveGameType(const TableInfo& info);
    int effectiveGameType() const { return effectiveGameType(*this); }
    QString description() const;
    QString valueText() const;

    // Wall constants of the table's ruleset; a ruleset outside 0-5 raises
    // std::runtime_error "Ruleset not supported".
    const RulesetInfo& rulesetInfo() const;
    int deadWallSize() const;
    int liveWallSize() const;
    int wallSize() const;
    int wallStacksPerSide() const;

    friend bool operator==(const TableInfo&, const TableInfo&) = default;
};

QDebug operator<<(QDebug d, const TableInfo& info);

// The record removed parameters fall back to; made on first use.
const TableInfo& defaultTableInfo();

// One localized table name of the localization service.
struct LocalizedTableName {
    bool flag = false;
    QString path; // lobby path as the server writes it
    QString name; // may hold "{tableId}"

    friend bool operator==(const LocalizedTableName&, const LocalizedTableName&) = default;
};
