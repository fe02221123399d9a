/*
 * Keeps the client's copy of one lobby table's settings, which the server sends as named
 * parameters. make_table_info_updates turns a packet's changed and removed keys into a list of
 * closures, checking each converted value at once. applyUpdates later runs that list on a
 * TableInfo: setParam stores a value, and resetParam copies it back from the shared defaults of
 * defaultTableInfo. tableInfoFromSnapshot builds a whole table from a lobby entry by calling
 * setParam directly. The wall sizes are looked up in the ruleset table through the stored ruleset.
 */
#include "server/TableInfo.h"

#include "base/Utils.h"
#include "server/Converters.h"
#include "server/LobbyPackets.h"
#include "server/RulesetInfo.h"
#include "server/ServerLog.h"

#include <QDebug>

#include <string_view>
#include <variant>

using styx::intOf;
using styx::textOf;
// Keys compare as views: the length is known, so most keys differ without a byte compared.
using namespace std::string_view_literals;

namespace {

// Runs a value's converter at once, so that a value the client cannot take fails while
// the packet is handled, not later in a receiver applying the list.
void checkParam(const std::string& key, const styx::param_value& v)
{
    // Only the alternative that each converter takes is checked here; a value of the other type
    // passes, and setParam deals with it when the list is applied.
    const auto* number = std::get_if<std::int32_t>(&v);
    const auto* text = std::get_if<std::string>(&v);
    if (key == "GAME_TYPE"sv && number)
        static_cast<void>(toGameType(*number));
    else if (key == "SETTLEMENT"sv && number)
        static_cast<void>(toSettlement(*number));
    else if (key == "BONUS_TABLE"sv && text)
        static_cast<void>(parseBonusTable(*text));
    else if (key == "RULESET"sv && number)
        static_cast<void>(toRuleset(*number));
}

// Settlement implied by a game type, called only when GAME_TYPE is reset: 0 gives 1, 2 gives 2,
// and any other type, 1 included, gives 0.
int settlementOfGameType(int gameType)
{
    switch (gameType) {
    case 0:
        return 1;
    case 2:
        return 2;
    default:
        return 0;
    }
}

}

TableInfo::TableInfo()
    : name(Utils::notAvailableText())
{
}

// Each key is matched in turn. A std::bad_variant_access is only logged; anything else thrown, as
// from a converter, passes to the caller before the field is assigned. Unknown keys are logged
// with their value and change nothing.
void TableInfo::setParam(const std::string& key, const styx::param_value& v)
{
    try {
        if (key == "NUMBER_OF_BOTS"sv) {
            capacity.bots = intOf(v);
        } else if (key == "GAME_TYPE"sv) {
            gameType = toGameType(intOf(v));
        } else if (key == "SETTLEMENT"sv) {
            value.settlement = toSettlement(intOf(v));
        } else if (key == "SPEED"sv) {
            speed = intOf(v);
        } else if (key == "BET"sv) {
            value.stake = intOf(v);
        } else if (key == "FEE"sv) {
            value.fee = intOf(v);
        } else if (key == "RAKE"sv) {
            // The rake comes as text the client does not use.
            static_cast<void>(textOf(v));
        } else if (key == "BONUS_TABLE"sv) {
            value.setPlaceBonuses(parseBonusTable(textOf(v)));
        } else if (key == "MTT_ID"sv) {
            tournamentId = intOf(v);
        } else if (key == "RULESET"sv) {
            // One conversion feeds both the table's own ruleset and the money block's copy.
            const int r = toRuleset(intOf(v));
            ruleset = r;
            value.ruleset = r;
        } else if (key == "ABORTED"sv) {
            aborted = intOf(v) != 0;
        } else if (key == "WIND_ROUNDS"sv) {
            windRounds = intOf(v);
        } else if (key == "MIN_DOUBLES"sv) {
            minDoubles = intOf(v);
        } else if (key == "MAX_DOUBLES"sv) {
            maxDoubles = intOf(v);
        } else if (key == "PC_INDEX"sv) {
            pcIndex = intOf(v);
        } else if (key == "MIN_SCORE"sv) {
            minScore = intOf(v);
        } else if (key == "START_SCORE"sv) {
            startScore = intOf(v);
        } else if (key == "MIN_PLAYERS"sv || key == "SCORE_LIMIT"sv || key == "SCORE_VALUE"sv) {
            // known, not used by the client
        } else {
            qCDebug(lcServer).noquote().nospace() << "unhandled key: '" << QString::fromStdString(key) << "' => "
                                                  << QString::fromStdString(styx::paramValueText(v));
        }
    } catch (const std::bad_variant_access&) {
        qCCritical(lcServer).noquote().nospace()
            << "bad param: \"" << QString::fromStdString(key) << "\" type:" << v.index();
    }
}

// Undoes one removed key. Most fields are copied from defaults, the bonus table is cleared
// instead, and keys with no branch are only logged.
void TableInfo::resetParam(const std::string& key, const TableInfo& defaults)
{
    if (key == "NUMBER_OF_BOTS"sv) {
        capacity.bots = defaults.capacity.bots;
    } else if (key == "GAME_TYPE"sv) {
        gameType = defaults.gameType;
        // The settlement is derived from the restored game type, not copied from defaults: a
        // default gameType of 2 would give settlement 2.
        value.settlement = settlementOfGameType(gameType);
    } else if (key == "SPEED"sv) {
        speed = defaults.speed;
    } else if (key == "BET"sv) {
        value.stake = defaults.value.stake;
    } else if (key == "FEE"sv) {
        value.fee = defaults.value.fee;
    } else if (key == "RAKE"sv) {
        value.rakePercent = defaults.value.rakePercent;
    } else if (key == "BONUS_TABLE"sv) {
        value.clearPlaceBonuses();
    } else if (key == "MTT_ID"sv) {
        tournamentId = defaults.tournamentId;
    } else if (key == "RULESET"sv) {
        // The money block keeps its ruleset.
        ruleset = defaults.ruleset;
    } else if (key == "ABORTED"sv) {
        aborted = defaults.aborted;
    } else if (key == "MIN_DOUBLES"sv) {
        minDoubles = defaults.minDoubles;
    } else if (key == "MAX_DOUBLES"sv) {
        maxDoubles = defaults.maxDoubles;
    } else if (key == "MIN_PLAYERS"sv || key == "SCORE_LIMIT"sv || key == "SCORE_VALUE"sv || key == "MIN_SCORE"sv) {
        // nothing to reset
    } else {
        qCDebug(lcServer).noquote().nospace() << "unhandled key: '" << QString::fromStdString(key);
    }
}

void TableInfo::applyUpdates(const TableInfoUpdates& updates)
{
    // Runs the closures in list order. In a list from make_table_info_updates, all changed keys
    // come before the removed ones, so a key present in both ends up reset.
    for (const auto& update : updates)
        update(*this);
}

const RulesetInfo& TableInfo::rulesetInfo() const
{
    // Qualified with :: so that the free lookup by ruleset id is called, not this member.
    return ::rulesetInfo(ruleset);
}

int TableInfo::deadWallSize() const
{
    return rulesetInfo().deadWallSize();
}

int TableInfo::liveWallSize() const
{
    return rulesetInfo().liveWallSize();
}

int TableInfo::wallSize() const
{
    const RulesetInfo& info = rulesetInfo();
    // Both parts come from one lookup; a dead wall of 14 and a live wall of 122 would give 136.
    return info.deadWallSize() + info.liveWallSize();
}

int TableInfo::wallStacksPerSide() const
{
    return rulesetInfo().wallStacksPerSide();
}

QDebug operator<<(QDebug d, const TableInfo& info)
{
    // Restores the stream's spacing mode on return, so the nospace below does not leak into the
    // caller's later output.
    const QDebugStateSaver saver(d);
    d.nospace() << "TableInfo{id: " << info.id << ", name: " << info.name << ", address: " << info.address
                << ", ruleset: " << info.ruleset << ", seats: " << info.capacity.seats
                << ", seated: " << info.capacity.seated << ", bots: " << info.capacity.bots
                << ", gameType: " << info.gameType << ", speed: " << info.speed
                << ", settlement: " << info.value.settlement << ", stake: " << info.value.stake
                << ", fee: " << info.value.fee << ", tournamentId: " << info.tournamentId
                << ", aborted: " << info.aborted << ", windRounds: " << info.windRounds << ", fan: " << info.minDoubles
                << '-' << info.maxDoubles << '}';
    return d;
}

const TableInfo& defaultTableInfo()
{
    // Built once on the first call and shared by every reset; its name is the not-available text
    // set by the constructor.
    static const TableInfo defaults;
    return defaults;
}

TableInfoUpdates make_table_info_updates(const styx::param_list& changed, const std::vector<std::string>& removed)
{
    TableInfoUpdates updates;
    updates.reserve(changed.size() + removed.size());
    for (const styx::param_entry& entry : changed) {
        // Each value is decoded and checked before its closure is stored, so a converter that
        // throws aborts the whole list and nothing is applied.
        const styx::param_value value = styx::decode_param_value(entry);
        checkParam(entry.name, value);
        // The key and the decoded value are captured by copy, so the closures stay valid after the
        // packet is gone.
        updates.push_back([key = entry.name, value](TableInfo& info) { info.setParam(key, value); });
    }
    for (const std::string& key : removed)
        updates.push_back([key](TableInfo& info) { info.resetParam(key, defaultTableInfo()); });
    return updates;
}

TableInfo tableInfoFromSnapshot(const styx::table_snapshot_entry& entry)
{
    // Starts from the default constructor, so a field whose key the snapshot lacks keeps its
    // default.
    TableInfo info;
    info.id = entry.tableId;
    info.address = QString::fromStdString(entry.address);
    info.name = QString::fromStdString(entry.name);
    info.capacity.seats = entry.capacity;
    info.capacity.seated = entry.seated;
    // The money block's player count is taken from the seat capacity, not from the seated count.
    info.value.players = entry.capacity;
    // Set directly: the setters check every value as the update lists do, and a snapshot
    // is built inside the handler anyway, so no list of changes is needed.
    for (const styx::param_entry& param : entry.params)
        info.setParam(param.name, styx::decode_param_value(param));
    return info;
}
