#pragma once

// A game server on loopback with a lobby of a few dozen tables, the tree that leads to
// them, and versions and login answered; it records what the client sends.

#include "domain/TableInfo.h"
#include "fakeserver/ScriptedServer.h"
#include "server/WireRecords.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

namespace lobbytest {

struct FixtureTable {
    std::int32_t id = 0;
    std::string address;
    std::string name;
    int seats = 4;
    int seated = 0;
    int bots = 0;
    int ruleset = 0;
    int gameType = 0; // 0 single hand, 2 full game
    int windRounds = -1; // full game: 1 east only
    int settlement = 3; // as the server sends it: 3 is no money
    int bet = 0;
    int fee = 0;
    std::string bonusTable;
    int minDoubles = -1;
    int maxDoubles = -1;
};

// Tables under "101/Regular/..." of every ruleset, level and game type (free ones among
// them) and a few practice tables under "101/Practice/...".
std::vector<FixtureTable> fixtureTables();

// Root with "Practice" and "Regular"; below "Regular" the rulesets, below those the
// leaves the table paths end in; "Japanese" is flagged and stops the walk there.
styx::lobby_structure fixtureTree();
styx::lobby_structure treeNode(const char* name, std::vector<styx::lobby_structure> children = {}, bool flag = false);

class FixtureLobby {
public:
    FixtureLobby();

    fakeserver::ScriptedServer server;
    std::vector<FixtureTable> tables = fixtureTables();
    styx::lobby_structure tree = fixtureTree();

    // The lobby paths subscribed and unsubscribed so far, "101/..." in order.
    QStringList subscribed() const;
    QStringList unsubscribed() const;
    int structureQueries() const;
    // Both in the order sent: "+path" for a subscription, "-path" for its end.
    QStringList subscriptionLog() const;

private:
    std::vector<message_t> answer(const message_t& received);
};

// Stands in for the localized names store: the server's own table names.
class ServerNames : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString tableName(const TableInfo& info) const { return info.name; }
signals:
    void tableNamesUpdated();
};

}
