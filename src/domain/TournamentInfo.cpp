/*
 * Turns the server's tournament parameters into the members of a TournamentInfo record, and puts
 * single members back from a defaults record when a parameter is removed. Each parameter arrives
 * as a key and a variant value. setParam converts by key: times through tournamentTime, comma
 * lists through parse_rounds_start and parse_rounds_length, info links through make_info_url, and
 * coded numbers through the value converters. resetParam copies the member for a key from the
 * record it is given, and applyUpdates runs a list of queued changes against the record in order.
 */
#include "domain/TournamentInfo.h"

#include "base/Utils.h"
#include "domain/DomainLog.h"
#include "domain/ValueConverters.h"

#include <QDebug>
#include <QRegularExpression>

#include <variant>

using styx::intOf;
using styx::textOf;

namespace {

// The parts between commas, empty ones kept.
QStringList commaParts(const std::string& text)
{
    // Qt's split keeps empty parts, so "10,,20" gives three parts, and an empty text gives one
    // empty part rather than none.
    return QString::fromStdString(text).split(QLatin1Char(','), Qt::KeepEmptyParts);
}

}

QDateTime tournamentTime(std::int64_t secondsSince1970)
{
    // UTC like every other server time; a local-time record would shift the schedule
    // against the server clock by the user's offset.
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC);
}

QList<QDateTime> parse_rounds_start(const std::string& text)
{
    QList<QDateTime> starts;
    // Each part becomes one time, in text order, so an empty text yields a single start at second
    // 0.
    for (const QString& part : commaParts(text)) {
        // A part that is not a number counts as 0 (toLongLong gives 0 then).
        const qint64 seconds = part.toLongLong();
        starts.append(tournamentTime(static_cast<qint32>(seconds)));
    }
    return starts;
}

QList<int> parse_rounds_length(const std::string& text)
{
    QList<int> lengths;
    // Each part becomes one length, in text order, and a part that is not a number also reads as 0
    // here.
    for (const QString& part : commaParts(text))
        lengths.append(static_cast<qint32>(part.toLongLong()));
    return lengths;
}

QUrl make_info_url(const std::string& text)
{
    if (text.empty())
        return QUrl();
    QString url = QString::fromStdString(text);
    // A scheme is letters, digits, "+", "-" and "." after a leading letter, ended by ":"
    // before any "/" (so "host:8080/x" has none).
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    const QRegularExpressionMatch match = scheme.match(url);
    if (!match.hasMatch()) {
        url.prepend(QLatin1String("http://"));
    } else {
        // Lower-cased only for the comparison; the URL itself keeps the spelling it came with.
        const QString name = match.captured(1).toLower();
        if (name != QLatin1String("http") && name != QLatin1String("https")) {
            qCWarning(lcDomain) << "cm:info url with a refused scheme:" << url;
            return QUrl();
        }
    }
    return QUrl(url);
}

// The other members start at their declared defaults (mostly -1, Unset status, empty times and
// lists); only the name needs a value computed at run time.
TournamentInfo::TournamentInfo()
    : name(Utils::notAvailableText())
{
}

void TournamentInfo::setParam(const std::string& key, const styx::param_value& v)
{
    // Each branch converts first and assigns after, so a conversion that throws leaves the member
    // as it was.
    try {
        if (key == "REGISTERED") {
            registered = intOf(v);
        } else if (key == "ACTIVE_PLAYERS") {
            activePlayers = intOf(v);
        } else if (key == "NAME") {
            name = QString::fromStdString(textOf(v));
        } else if (key == "CAPACITY") {
            capacity = intOf(v);
        } else if (key == "MIN_PLAYERS") {
            minPlayers = intOf(v);
        } else if (key == "MAX_PLAYERS") {
            maxPlayers = intOf(v);
        } else if (key == "SHORT_INFO_URL") {
            shortInfoUrl = make_info_url(textOf(v));
        } else if (key == "INFO_URL") {
            infoUrl = make_info_url(textOf(v));
        } else if (key == "NUMBER_OF_ROUNDS") {
            numberOfRounds = intOf(v);
        } else if (key == "BET") {
            cost.bet = intOf(v);
        } else if (key == "FEE") {
            cost.fee = intOf(v);
        } else if (key == "START") {
            start = tournamentTime(intOf(v));
        } else if (key == "END") {
            end = tournamentTime(intOf(v));
        } else if (key == "STATUS") {
            // toTournamentStatus lets through only 0 to 7, which are exactly Open through Aborted,
            // so Unset never comes from the server.
            status = static_cast<status_t>(toTournamentStatus(intOf(v)));
        } else if (key == "CLOSE_REGISTER") {
            closeRegister = tournamentTime(intOf(v));
        } else if (key == "CURRENT_ROUND") {
            currentRound = intOf(v);
        } else if (key == "ROUNDS_START") {
            roundsStart = parse_rounds_start(textOf(v));
        } else if (key == "ROUNDS_LENGTH") {
            roundsLength = parse_rounds_length(textOf(v));
        } else if (key == "RULESET") {
            ruleset = toRuleset(intOf(v));
        } else if (key == "ADDITIONAL_PAYOUT_AMOUNT") {
            additionalPayout = intOf(v);
        } else if (key == "TOURNAMENT_ID") {
            // the id travels in the packet itself
        } else if (key == "PERSISTENT_ID") {
            persistentId = intOf(v);
        } else if (key == "MIN_DOUBLES") {
            minDoubles = intOf(v);
        } else if (key == "MAX_DOUBLES") {
            maxDoubles = intOf(v);
        } else {
            // An unknown key is only logged at debug level and changes no member.
            qCDebug(lcDomain).noquote().nospace() << "unhandled key: '" << QString::fromStdString(key) << "' => "
                                                  << QString::fromStdString(styx::paramValueText(v));
        }
    } catch (const std::bad_variant_access&) {
        // The variant's alternative index shows which kind arrived; the member keeps its previous
        // value.
        qCCritical(lcDomain).noquote().nospace()
            << "bad param: \"" << QString::fromStdString(key) << "\" type:" << v.index();
    }
}

void TournamentInfo::resetParam(const std::string& key, const TournamentInfo& d)
{
    // Follows setParam's keys but copies from d instead of converting. RULESET, MIN_DOUBLES and
    // MAX_DOUBLES are not in this list, so they fall through to the debug log and leave their
    // members as they are.
    if (key == "REGISTERED") {
        registered = d.registered;
    } else if (key == "ACTIVE_PLAYERS") {
        activePlayers = d.activePlayers;
    } else if (key == "NAME") {
        name = d.name;
    } else if (key == "CAPACITY") {
        capacity = d.capacity;
    } else if (key == "MIN_PLAYERS") {
        minPlayers = d.minPlayers;
    } else if (key == "MAX_PLAYERS") {
        maxPlayers = d.maxPlayers;
    } else if (key == "SHORT_INFO_URL") {
        shortInfoUrl = d.shortInfoUrl;
    } else if (key == "INFO_URL") {
        infoUrl = d.infoUrl;
    } else if (key == "NUMBER_OF_ROUNDS") {
        numberOfRounds = d.numberOfRounds;
    } else if (key == "BET") {
        cost.bet = d.cost.bet;
    } else if (key == "FEE") {
        cost.fee = d.cost.fee;
    } else if (key == "START") {
        start = d.start;
    } else if (key == "END") {
        end = d.end;
    } else if (key == "STATUS") {
        status = d.status;
    } else if (key == "CLOSE_REGISTER") {
        closeRegister = d.closeRegister;
    } else if (key == "CURRENT_ROUND") {
        currentRound = d.currentRound;
    } else if (key == "ROUNDS_START") {
        roundsStart = d.roundsStart;
    } else if (key == "ROUNDS_LENGTH") {
        roundsLength = d.roundsLength;
    } else if (key == "ADDITIONAL_PAYOUT_AMOUNT") {
        additionalPayout = d.additionalPayout;
    } else if (key == "TOURNAMENT_ID" || key == "PERSISTENT_ID") {
        // not reset
    } else {
        qCDebug(lcDomain).noquote().nospace() << "unhandled key: '" << QString::fromStdString(key);
    }
}

void TournamentInfo::applyUpdates(const TournamentInfoUpdates& updates)
{
    // Each update is called on this record, first to last, so a later change to the same member
    // wins.
    for (const auto& update : updates)
        update(*this);
}

QDebug operator<<(QDebug d, const TournamentInfo& info)
{
    // The saver restores the stream's spacing and quoting when this function ends, so the
    // nospace() below does not carry into the caller's later output.
    const QDebugStateSaver saver(d);
    // Registered players print against capacity, e.g. "registered: 5/16".
    d.nospace() << "TournamentInfo{id: " << info.id << ", persistentId: " << info.persistentId
                << ", status: " << int(info.status) << ", name: " << info.name << ", registered: " << info.registered
                << '/' << info.capacity << ", start: " << info.start.toString(Qt::ISODate)
                << ", rounds: " << info.numberOfRounds << ", currentRound: " << info.currentRound
                << ", ruleset: " << info.ruleset << ", bet: " << info.cost.bet << ", fee: " << info.cost.fee << '}';
    return d;
}

const TournamentInfo& defaultTournamentInfo()
{
    // Built on the first call (a function-local static, which the language initialises once,
    // thread-safely) and never changed afterwards, so references to it stay valid for the rest of
    // the program.
    static const TournamentInfo defaults;
    return defaults;
}
