/*
 * Serves a scripted lobby for lobby window tests, made of a fixed tree of sections and 40
 * generated tables, each with a parameter list derived from its leaf. The responder answers the
 * login handshake first. It answers a subscribe with a snapshot list of the tables whose address
 * lies under the requested "<game id>/<path>", and a structure request wrapped in a service
 * envelope with the tree. The query methods read back the subscribe, unsubscribe and structure
 * messages the client sent, so tests can check which were sent and, through subscriptionLog, their
 * order.
 */
#include "LobbyWindowFixture.h"

#include "server/LobbyPackets.h"
#include "server/ParamList.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/ScriptedLogin.h"

namespace lobbytest {

namespace {

// SETTLEMENT as the server sends it.
enum Settlement { Feeding = 0, WinnerTakesAll = 1, PlaceBonus = 2, NoMoney = 3, ChartMoney = 4 };

// Nine parameters are always present. WIND_ROUNDS is added only for game type 2, BONUS_TABLE only
// when the bonus table is not empty, and the MIN/MAX_DOUBLES pair only when minDoubles is 0 or
// more, so -1 in a leaf leaves them out. "Classic Low" gets 9 parameters, and MCR gets 12.
styx::param_list paramsOf(const FixtureTable& t)
{
    using styx::make_int32_param;
    styx::param_list p {
        make_int32_param("RULESET", t.ruleset),
        make_int32_param("GAME_TYPE", t.gameType),
        make_int32_param("SPEED", 15000),
        make_int32_param("SETTLEMENT", t.settlement),
        make_int32_param("BET", t.bet),
        make_int32_param("FEE", t.fee),
        make_int32_param("NUMBER_OF_BOTS", t.bots),
        styx::make_string_param("RAKE", "0"),
        make_int32_param("ABORTED", 0),
    };
    if (t.gameType == 2)
        p.push_back(make_int32_param("WIND_ROUNDS", t.windRounds));
    if (!t.bonusTable.empty())
        p.push_back(styx::make_string_param("BONUS_TABLE", t.bonusTable));
    if (t.minDoubles >= 0) {
        p.push_back(make_int32_param("MIN_DOUBLES", t.minDoubles));
        p.push_back(make_int32_param("MAX_DOUBLES", t.maxDoubles));
    }
    return p;
}

// A path covers an address that equals it or continues it after a '/'. For example,
// "101/Regular/Classic" covers "101/Regular/Classic/Low", while "101/Regular/Class" does not,
// because the next character is 's'.
bool covers(const std::string& path, const std::string& address)
{
    return address == path
        || (address.size() > path.size() && address.compare(0, path.size(), path) == 0 && address[path.size()] == '/');
}

}

// The flag is stored as a byte, 1 or 0.
styx::lobby_structure treeNode(const char* name, std::vector<styx::lobby_structure> children, bool flag)
{
    return { name, std::uint8_t(flag ? 1 : 0), std::move(children) };
}

// The root node has an empty name. "Japanese" is a childless node with its flag set, even though
// tables have addresses below it.
styx::lobby_structure fixtureTree()
{
    return treeNode("",
        { treeNode("Practice", { treeNode("Classic"), treeNode("Riichi") }),
            treeNode("Regular",
                { treeNode("Classic", { treeNode("Low"), treeNode("High") }), treeNode("MCR", { treeNode("Standard") }),
                    treeNode("EMA", { treeNode("Standard") }), treeNode("Japanese", {}, true),
                    treeNode("Kansai", { treeNode("Sanma") }), treeNode("HongKong", { treeNode("Money") }),
                    treeNode("Free", { treeNode("Open") }) }) });
}

// Each leaf becomes 4 tables, or 2 when its address contains "Practice". The 9 Regular leaves and
// 2 Practice leaves therefore give 40 tables with ids 2001 to 2040 in leaf order.
std::vector<FixtureTable> fixtureTables()
{
    struct Leaf {
        const char* address;
        const char* name;
        int seats;
        int ruleset;
        int gameType;
        int windRounds;
        int settlement;
        int bet;
        int fee;
        const char* bonus;
        int minDoubles;
        int maxDoubles;
    };
    const Leaf leaves[] = {
        { "101/Regular/Classic/Low", "Classic Low", 4, 0, 0, -1, Feeding, 100, 10, "", -1, -1 },
        { "101/Regular/Classic/High", "Classic High", 4, 0, 2, 2, PlaceBonus, 2000, 100, "[6000,2000,-2000,-6000]", -1,
            -1 },
        { "101/Regular/MCR/Standard", "MCR", 4, 1, 2, 4, WinnerTakesAll, 500, 25, "", 8, 88 },
        { "101/Regular/EMA/Standard", "EMA", 4, 2, 2, 2, PlaceBonus, 200, 10, "[600,200,-200,-600]", -1, -1 },
        { "101/Regular/Japanese/Hanchan", "Hanchan", 4, 3, 2, 2, PlaceBonus, 6000, 300, "[9000,3000,-3000,-9000]", -1,
            -1 },
        { "101/Regular/Japanese/Tonpuusen", "Tonpuusen", 4, 3, 2, 1, WinnerTakesAll, 300, 15, "", -1, -1 },
        { "101/Regular/Kansai/Sanma", "Sanma", 3, 4, 2, 1, WinnerTakesAll, 1000, 50, "", -1, -1 },
        { "101/Regular/HongKong/Money", "Hong Kong", 4, 5, 0, -1, ChartMoney, 100, 5, "", 3, 8 },
        { "101/Regular/Free/Open", "Free", 4, 0, 0, -1, NoMoney, 0, 0, "", -1, -1 },
        { "101/Practice/Classic", "Practice Classic", 4, 0, 0, -1, NoMoney, 0, 0, "", -1, -1 },
        { "101/Practice/Riichi", "Practice Riichi", 4, 3, 2, 1, NoMoney, 0, 0, "", -1, -1 },
    };
    std::vector<FixtureTable> tables;
    std::int32_t id = 2001;
    int turn = 0;
    for (const Leaf& leaf : leaves) {
        const int count = std::string(leaf.address).find("Practice") != std::string::npos ? 2 : 4;
        for (int i = 0; i < count; ++i, ++id, ++turn) {
            FixtureTable t;
            t.id = id;
            t.address = leaf.address;
            // The id is appended to the leaf name, for example "Classic Low 2001".
            t.name = std::string(leaf.name) + " " + std::to_string(id);
            t.seats = leaf.seats;
            // turn runs across all tables, so seat counts vary from leaf to leaf. For "Classic
            // Low" (4 seats), turns 0 to 3 with i 0 to 3 give 0, 4, 8 % 5 = 3, and 12 % 5 = 2
            // seated.
            t.seated = (turn * 3 + i) % (leaf.seats + 1);
            // There is one bot only when more than one player is seated and i is odd. For example,
            // 2002 (4 seated) and 2004 (2 seated) get a bot, while 2003 (3 seated, i 2) does not.
            t.bots = t.seated > 1 && i % 2 ? 1 : 0;
            t.ruleset = leaf.ruleset;
            t.gameType = leaf.gameType;
            t.windRounds = leaf.windRounds;
            t.settlement = leaf.settlement;
            // Bet and fee grow with the table's place within its leaf: "Classic Low" bets are 100,
            // 200, 300 and 400.
            t.bet = leaf.bet * (i + 1);
            t.fee = leaf.fee * (i + 1);
            t.bonusTable = leaf.bonus;
            t.minDoubles = leaf.minDoubles;
            t.maxDoubles = leaf.maxDoubles;
            tables.push_back(std::move(t));
        }
    }
    return tables;
}

FixtureLobby::FixtureLobby()
{
    server.setResponder([this](const message_t& m) { return answer(m); });
}

std::vector<message_t> FixtureLobby::answer(const message_t& m)
{
    if (auto handshake = mjtest::answerHandshake(m, "Me"))
        return *handshake;
    // Every subscribe gets a reply, and a path covering no table gets an empty snapshot list.
    switch (m.front()) {
    case styx::lobby_subscribe_packet::class_id: {
        const auto request = styx::decode<styx::lobby_subscribe_packet>(m);
        const std::string path = std::to_string(request.gameId) + "/" + request.path;
        styx::table_snapshot_list_packet list;
        for (const FixtureTable& t : tables) {
            if (covers(path, t.address))
                list.entries.push_back(
                    { t.id, t.address, t.name, std::int16_t(t.seats), std::int16_t(t.seated), paramsOf(t) });
        }
        return { styx::encode(list) };
    }
    case styx::service_envelope::class_id: {
        const auto envelope = styx::decode<styx::service_envelope>(m);
        const message_t inner = open_inner_message(envelope.inner);
        // Checking for an empty inner message comes before reading its first byte. Envelopes that
        // carry anything other than a structure request get no reply.
        if (inner.empty() || inner.front() != styx::lobby_structure_request::class_id)
            return {};
        // The reply copies the request's sequence number and service id, which lets the client
        // pair it with its request.
        return { styx::encode(
            styx::service_envelope { -1, envelope.sequenceNumber, envelope.serviceId, 1, styx::encode(tree) }) };
    }
    default:
        return {};
    }
}

namespace {

// Builds "<game id>/<path>" strings without the leading + or - that subscriptionLog adds.
template <class Packet> QStringList pathsOf(const std::vector<Packet>& packets)
{
    QStringList paths;
    for (const Packet& p : packets)
        paths << QString::number(p.gameId) + QLatin1Char('/') + QString::fromStdString(p.path);
    return paths;
}

}

QStringList FixtureLobby::subscribed() const
{
    return pathsOf(server.sent<styx::lobby_subscribe_packet>());
}

QStringList FixtureLobby::unsubscribed() const
{
    return pathsOf(server.sent<styx::lobby_unsubscribe_packet>());
}

// Subscribes and unsubscribes are merged in the order the server received them, marked + or -,
// whereas subscribed and unsubscribed list each kind separately.
QStringList FixtureLobby::subscriptionLog() const
{
    QStringList log;
    for (const fakeserver::Received& r : server.received()) {
        if (r.classId() == styx::lobby_subscribe_packet::class_id) {
            const auto p = styx::decode<styx::lobby_subscribe_packet>(r.message);
            log << QStringLiteral("+%1/%2").arg(p.gameId).arg(QString::fromStdString(p.path));
        } else if (r.classId() == styx::lobby_unsubscribe_packet::class_id) {
            const auto p = styx::decode<styx::lobby_unsubscribe_packet>(r.message);
            log << QStringLiteral("-%1/%2").arg(p.gameId).arg(QString::fromStdString(p.path));
        }
    }
    return log;
}

// Counts the lobby_structure_request messages that server.sent reports.
int FixtureLobby::structureQueries() const
{
    return int(server.sent<styx::lobby_structure_request>().size());
}

}
