/*
 * Maintains a TableInfo from the server's named parameters. setParam converts and stores each
 * known key, resetParam restores a key the server dropped by reading it from a defaults record,
 * and applyUpdates runs a prepared list of such changes on one record in order. The wall queries
 * forward to the ruleset object picked by the stored ruleset number. defaultTableInfo supplies the
 * usual defaults record and builds it only once.
 */
#include "domain/TableInfo.h"

#include "base/Utils.h"
#include "domain/DomainLog.h"
#include "domain/RulesetInfo.h"
#include "domain/ValueConverters.h"

#include <QDebug>

#include <string_view>
#include <variant>

using styx::intOf;
using styx::textOf;
// Keys compare as views: the length is known, so most keys differ without a byte compared.
using namespace std::string_view_literals;

namespace {

// The settlement implied by a game type: single hand 0 gives 1, full game 2 gives 2, and any other
// value, such as tournament 1 or the unset -1, gives 0. Only resetParam uses it.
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

void TableInfo::setParam(const std::string& key, const styx::param_value& v)
{
    // Each branch converts the value before it assigns, so a conversion that throws leaves the
    // member as it was. Only std::bad_variant_access is caught here; any other exception, such as
    // a converter's server_error, leaves the function.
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
            // The ruleset is written both to the table and to its value block; resetParam later
            // restores only the first of the two.
            const int r = toRuleset(intOf(v));
            ruleset = r;
            value.ruleset = r;
        } else if (key == "ABORTED"sv) {
            // Any nonzero number counts as aborted.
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
            // An unknown key is logged at debug level with its value as text and is otherwise
            // ignored, so a new server key leaves the record untouched.
            qCDebug(lcDomain).noquote().nospace() << "unhandled key: '" << QString::fromStdString(key) << "' => "
                                                  << QString::fromStdString(styx::paramValueText(v));
        }
    } catch (const std::bad_variant_access&) {
        // Logs the key together with the variant's alternative index, which shows what kind of
        // value arrived.
        qCCritical(lcDomain).noquote().nospace()
            << "bad param: \"" << QString::fromStdString(key) << "\" type:" << v.index();
    }
}

void TableInfo::resetParam(const std::string& key, const TableInfo& defaults)
{
    if (key == "NUMBER_OF_BOTS"sv) {
        capacity.bots = defaults.capacity.bots;
    } else if (key == "GAME_TYPE"sv) {
        gameType = defaults.gameType;
        // The settlement is derived from the restored game type, not copied. With
        // defaultTableInfo() the game type is -1, so the settlement becomes 0.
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
        // The bonuses are cleared outright rather than copied from the defaults record.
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
        qCDebug(lcDomain).noquote().nospace() << "unhandled key: '" << QString::fromStdString(key);
    }
}

void TableInfo::applyUpdates(const TableInfoUpdates& updates)
{
    // Each change sees the effects of the ones before it, so a set followed by a reset of the same
    // key leaves the default value.
    for (const auto& update : updates)
        update(*this);
}

const RulesetInfo& TableInfo::rulesetInfo() const
{
    // The qualifier reaches the free function that takes an int. Inside a member, an unqualified
    // rulesetInfo would find this member first.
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
    // Looks up the ruleset once for both parts; a ruleset outside 0-5 throws before anything is
    // added.
    return info.deadWallSize() + info.liveWallSize();
}

int TableInfo::wallStacksPerSide() const
{
    return rulesetInfo().wallStacksPerSide();
}

QDebug operator<<(QDebug d, const TableInfo& info)
{
    // Restores the stream's spacing and quoting when d goes back to the caller, so nospace does
    // not carry over into later output.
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
    // A function-local static is built on the first call, initialized thread-safely since C++11,
    // and kept until the program ends, so the returned reference never dangles.
    static const TableInfo defaults;
    return defaults;
}
