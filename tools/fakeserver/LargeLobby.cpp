/*
 * Generates a large random lobby of tables and keeps it changing. makeLargeLobby draws each
 * table's ruleset by weight, a practice, free or paid roll, a room and a buy-in level from one
 * seeded mt19937, so a seed gives the same tables every time. rulesFor turns those draws into
 * TableRules, and paramsOf turns the rules into wire parameters. lobbyTreeOf folds the
 * slash-separated table addresses into a node tree. LobbyChurn::step changes one visible table per
 * call and reports it as a LobbyChange, whose frame() encodes the matching lobby packet.
 */
#include "fakeserver/LargeLobby.h"

#include <algorithm>
#include <utility>

namespace fakeserver {

namespace {

using styx::make_int32_param;
using styx::make_string_param;

// Every slash splits and empty pieces are kept: "a/" gives "a" and "", and an empty address gives
// one empty part.
std::vector<std::string> split(const std::string& address)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= address.size()) {
        const std::size_t slash = std::min(address.find('/', from), address.size());
        parts.push_back(address.substr(from, slash - from));
        from = slash + 1;
    }
    return parts;
}

// Returns the existing child of that name or appends a new one with flag 0, so children keep their
// first-seen order.
styx::lobby_structure& childNamed(styx::lobby_structure& parent, const std::string& name)
{
    for (styx::lobby_structure& child : parent.children) {
        if (child.name == name)
            return child;
    }
    parent.children.push_back({ name, 0, {} });
    return parent.children.back();
}

// Replaces the first entry with the same name in place, else appends, so the parameter order stays
// stable.
void setParam(styx::param_list& params, const styx::param_entry& entry)
{
    for (styx::param_entry& p : params) {
        if (p.name == entry.name) {
            p = entry;
            return;
        }
    }
    params.push_back(entry);
}

struct RulesetKind {
    int code;
    const char* regular; // node under "Regular"
    const char* practice; // node under "Practice"
    const char* english;
    const char* german;
    int weight; // share of the tables
};

// The weights sum to 100, so each is a percentage of the tables; EMA and Kansai share practice
// nodes with MCR and Riichi.
const RulesetKind kinds[] = {
    { Classic, "Classic", "Classic", "Classic", "Klassisch", 25 },
    { Mcr, "MCR", "MCR", "MCR", "MCR", 20 },
    { Ema, "EMA", "MCR", "EMA", "EMA", 8 },
    { Japanese, "Japanese", "Riichi", "Riichi", "Riichi", 30 },
    { Kansai, "Kansai", "Riichi", "Three players", "Drei Spieler", 5 },
    { HongKong, "HongKong", "HongKong", "Hong Kong", "Hongkong", 12 },
};

struct Level {
    const char* node;
    const char* english;
    const char* german;
    int minBet; // cents
    int maxBet;
};

// Buy-ins of $0-$10, $11-$50 and $51 and more.
const Level levels[] = {
    { "Low", "low stakes", "niedrig", 10, 900 },
    { "Medium", "medium stakes", "mittel", 1100, 4500 },
    { "High", "high stakes", "hoch", 5100, 50000 },
};

const char* const rooms[][2] = {
    { "Bamboo", "Bambus" },
    { "Lotus", "Lotus" },
    { "Jade", "Jade" },
    { "Phoenix", "Phönix" },
    { "Crane", "Kranich" },
    { "Pine", "Kiefer" },
    { "Plum", "Pflaume" },
    { "Orchid", "Orchidee" },
};

const int speeds[] = { 5000, 10000, 15000, 20000, 30000 };

// Holds the caller's generator by reference, so every draw advances it; below(n) needs n of at
// least 1.
class Draw {
public:
    explicit Draw(std::mt19937& random)
        : m_random(random)
    {
    }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    template <class T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    std::mt19937& m_random;
};

// Example: n = 50 passes Classic (25 left) and MCR (5 left), then 5 < 8 picks EMA.
const RulesetKind& pickKind(Draw& draw)
{
    int total = 0;
    for (const RulesetKind& k : kinds)
        total += k.weight;
    int n = draw.below(total);
    for (const RulesetKind& k : kinds) {
        if (n < k.weight)
            return k;
        n -= k.weight;
    }
    return kinds[0];
}

// The rules a table of this kind plays, at this bet (0: free).
TableRules rulesFor(Draw& draw, const RulesetKind& kind, int bet)
{
    TableRules r;
    r.ruleset = kind.code;
    r.speedMs = draw.pick(speeds);
    r.bet = bet;
    // The fee is 5% of the bet, rounded down: a bet of 1230 gives 61.
    r.fee = bet / 20;
    const bool free = bet == 0;
    switch (kind.code) {
    case Classic:
        r.gameType = draw.below(2) ? FullGame : SingleHand;
        r.windRounds = draw.below(2) ? 2 : 4;
        r.settlement = free ? NoMoney : (draw.below(2) ? Feeding : PlaceBonus);
        break;
    case Mcr:
    case Ema:
        r.gameType = FullGame;
        r.windRounds = kind.code == Mcr ? 4 : 2;
        r.settlement = free ? NoMoney : (kind.code == Mcr ? WinnerTakesAll : PlaceBonus);
        if (kind.code == Mcr) {
            r.minDoubles = 8;
            r.maxDoubles = 88;
        } else {
            r.startScore = 30000;
        }
        break;
    case Japanese:
        r.gameType = FullGame;
        r.windRounds = draw.below(2) + 1; // east only or half game
        r.settlement = free ? NoMoney : PlaceBonus;
        r.startScore = 25000;
        break;
    case Kansai:
        r.gameType = FullGame;
        r.windRounds = 1;
        r.settlement = free ? NoMoney : WinnerTakesAll;
        break;
    default:
        r.gameType = draw.below(3) ? FullGame : SingleHand;
        r.windRounds = draw.below(2) ? 1 : 4;
        r.settlement = free ? NoMoney : (draw.below(2) ? ChartMoney : ChartPoints);
        r.minDoubles = 3;
        r.maxDoubles = draw.below(2) ? 8 : 10;
        break;
    }
    if (r.settlement == PlaceBonus) {
        // Appended piece by piece: a literal put in front of or assigned to a string draws a
        // false overlap warning from GCC's release build.
        std::string table(1, '[');
        // For a bet of 500 the table reads "[1500,500,-500,-1500]", which sums to zero.
        for (const int place : { 3 * bet, bet, -bet, -3 * bet }) {
            if (table.size() > 1)
                table += ',';
            table += std::to_string(place);
        }
        table += ']';
        r.bonusTable = std::move(table);
    }
    // Bots sit only at free tables, from 0 to 2.
    if (free)
        r.bots = draw.below(3);
    return r;
}

}

// Nine base parameters always go out; the others follow only when the rules set them, and a
// negative minDoubles or startScore leaves those out.
styx::param_list paramsOf(const TableRules& r)
{
    styx::param_list p {
        make_int32_param("RULESET", r.ruleset),
        make_int32_param("GAME_TYPE", r.gameType),
        make_int32_param("SPEED", r.speedMs),
        make_int32_param("SETTLEMENT", r.settlement),
        make_int32_param("BET", r.bet),
        make_int32_param("FEE", r.fee),
        make_int32_param("NUMBER_OF_BOTS", r.bots),
        make_string_param("RAKE", "0"),
        make_int32_param("ABORTED", 0),
    };
    if (r.gameType == FullGame)
        p.push_back(make_int32_param("WIND_ROUNDS", r.windRounds));
    if (!r.bonusTable.empty())
        p.push_back(make_string_param("BONUS_TABLE", r.bonusTable));
    if (r.minDoubles >= 0) {
        p.push_back(make_int32_param("MIN_DOUBLES", r.minDoubles));
        p.push_back(make_int32_param("MAX_DOUBLES", r.maxDoubles));
    }
    if (r.startScore >= 0)
        p.push_back(make_int32_param("START_SCORE", r.startScore));
    // Place bonuses and paying by points end a game at a score floor; the client shows it.
    if (r.startScore >= 0 || r.settlement == PlaceBonus || r.settlement == ChartPoints)
        p.push_back(make_int32_param("MIN_SCORE", 0));
    return p;
}

// Example: "101/Regular/Classic/Low/Bamboo" makes Regular, then Classic, then Low; the room is not
// part of the tree, since only parts 1 to 3 are walked. If "Regular/Classic" is flagged, Classic
// gets flag 1 and no Low node is made under it for that table.
styx::lobby_structure lobbyTreeOf(const std::vector<DemoTable>& tables, const std::vector<std::string>& flagged)
{
    styx::lobby_structure root { "", 0, {} };
    for (const DemoTable& t : tables) {
        const std::vector<std::string> parts = split(t.address);
        // parts[0] is the game id; then the group and two levels below it.
        styx::lobby_structure* node = &root;
        std::string key;
        for (std::size_t i = 1; i < parts.size() && i <= 3; ++i) {
            node = &childNamed(*node, parts[i]);
            key += (i > 1 ? "/" : "") + parts[i];
            if (std::find(flagged.begin(), flagged.end(), key) != flagged.end()) {
                node->flag = 1;
                break;
            }
        }
    }
    return root;
}

std::vector<DemoTable> makeLargeLobby(int count, std::uint32_t seed, std::int32_t firstId)
{
    std::mt19937 random(seed);
    Draw draw(random);
    std::vector<DemoTable> tables;
    // A negative count reserves nothing and makes no tables.
    tables.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const RulesetKind& kind = pickKind(draw);
        // A roll of 0 or 1 (10%) makes a practice table, 2 (5%) a free regular one, and the rest
        // paid.
        const int roll = draw.below(20);
        const bool practice = roll < 2;
        const bool free = practice || roll == 2;
        const auto& room = draw.pick(rooms);
        const Level& level = draw.pick(levels);
        // Bets step by 10 cents within the level: Low draws 1 to 90 tens, giving 10 to 900.
        const int bet = free ? 0 : draw.between(level.minBet / 10, level.maxBet / 10) * 10;

        DemoTable t;
        t.id = firstId + i;
        t.seats = kind.code == Kansai ? 3 : 4;
        const TableRules rules = rulesFor(draw, kind, bet);
        // Bots are capped at the seats, and the seated count lies between the bots and the seats.
        t.bots = std::int16_t(std::min<int>(rules.bots, t.seats));
        t.seated = std::int16_t(draw.between(t.bots, t.seats));
        t.params = paramsOf(rules);
        t.name = "Table " + std::to_string(t.id);
        // Tables of one room share their name but for the number; it comes right after the
        // room, so a list that shortens long names still tells them apart.
        if (practice) {
            t.address = std::string("101/Practice/") + kind.practice;
            t.englishName = std::string("Practice {tableId} · ") + kind.english;
            t.germanName = std::string("Übung {tableId} · ") + kind.german;
        } else if (free) {
            t.address = std::string("101/Regular/") + kind.regular + "/Free/" + room[0];
            t.englishName = std::string(room[0]) + " {tableId} · free " + kind.english;
            t.germanName = std::string(room[1]) + " {tableId} · frei " + kind.german;
        } else {
            t.address = std::string("101/Regular/") + kind.regular + "/" + level.node + "/" + room[0];
            t.englishName = std::string(room[0]) + " {tableId} · " + kind.english + " " + level.english;
            t.germanName = std::string(room[1]) + " {tableId} · " + kind.german + " " + level.german;
        }
        tables.push_back(std::move(t));
    }
    return tables;
}

styx::table_snapshot_entry snapshotOf(const DemoTable& t)
{
    return { t.id, t.address, t.name, t.seats, t.seated, t.params };
}

// Seats and Params both become a table update carrying the seated count and the changed
// parameters, which are empty for a seat change.
message_t LobbyChange::frame() const
{
    switch (kind) {
    case Removed:
        return styx::encode(styx::table_removed_packet { tableId });
    case Added:
        return styx::encode(styx::table_snapshot_packet { added });
    case Seats:
    case Params:
        break;
    }
    return styx::encode(styx::table_update_packet { { tableId, seated, changed, {} } });
}

LobbyChurn::LobbyChurn(Mix mix, std::uint32_t seed, std::int32_t nextId)
    : m_mix(mix)
    , m_random(seed)
    , m_nextId(nextId)
{
}

// Returns false and leaves change untouched when no table is visible; otherwise it applies the
// change to tables and describes it in change.
bool LobbyChurn::step(
    std::vector<DemoTable>& tables, const std::function<bool(const DemoTable&)>& visible, LobbyChange& change)
{
    Draw draw(m_random);
    // A random visible table: a few random probes, then a walk from a random start.
    std::size_t at = tables.size();
    if (!tables.empty()) {
        // Sixteen random probes are cheap when many tables are visible; the walk that follows
        // covers every table, so a visible one is found whenever one exists.
        for (int probe = 0; probe < 16 && at == tables.size(); ++probe) {
            const std::size_t i = std::size_t(draw.below(int(tables.size())));
            if (visible(tables[i]))
                at = i;
        }
        const std::size_t start = std::size_t(draw.below(int(tables.size())));
        for (std::size_t k = 0; k < tables.size() && at == tables.size(); ++k) {
            const std::size_t i = (start + k) % tables.size();
            if (visible(tables[i]))
                at = i;
        }
    }
    if (at == tables.size())
        return false;
    DemoTable& table = tables[at];

    const int total = m_mix.seats + m_mix.params + m_mix.removals + m_mix.additions;
    // The roll is taken against the mix weights; with all weights 0 the change is always a seat
    // change.
    int roll = total > 0 ? draw.below(total) : 0;
    change = {};
    change.tableId = table.id;
    if ((roll -= m_mix.seats) < 0 || total == 0) {
        // A table with only bots seated gains a player, and a full one loses one. Example: seats
        // 4, bots 1, seated 1 gives 2; seated 4 gives 3.
        const bool take = table.seated <= table.bots || (table.seated < table.seats && draw.below(2) == 0);
        table.seated = std::int16_t(table.seated + (take ? 1 : -1));
        change.kind = LobbyChange::Seats;
        change.seated = table.seated;
    } else if ((roll -= m_mix.params) < 0) {
        // The speed or the fee of a table is changed between two games; a free table stays free.
        const int bet = intParam(table.params, "BET").value_or(0);
        const styx::param_entry entry = bet == 0 || draw.below(2)
            ? make_int32_param("SPEED", draw.pick(speeds))
            : make_int32_param("FEE", std::max(1, bet / 20 + draw.between(-2, 2) * 5));
        setParam(table.params, entry);
        change.kind = LobbyChange::Params;
        change.seated = table.seated;
        change.changed = { entry };
    } else if ((roll -= m_mix.removals) < 0) {
        change.kind = LobbyChange::Removed;
        // The id was stored before the erase, which invalidates `table`.
        tables.erase(tables.begin() + std::ptrdiff_t(at));
    } else {
        // Copied before push_back, which may reallocate and invalidate `table`; the copy keeps the
        // address and parameters, and its seated count drops back to the bots.
        DemoTable added = table;
        added.id = m_nextId++;
        added.name = "Table " + std::to_string(added.id);
        added.seated = added.bots;
        change.kind = LobbyChange::Added;
        change.tableId = added.id;
        change.added = snapshotOf(added);
        tables.push_back(std::move(added));
    }
    return true;
}

}
