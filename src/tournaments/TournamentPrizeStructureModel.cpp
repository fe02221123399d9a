/*
 * Builds the payout rows of a tournament from a prize structure. Each entry becomes a row with its
 * place range, its share, and, when the pot is positive, that share in money. structureFor picks
 * which structure applies for a registered-player count. Shares are whole millionths of the pot,
 * and shareAmount turns them into cents with integer arithmetic only.
 */
#include "tournaments/TournamentPrizeStructureModel.h"

#include "domain/LobbyValues.h"
#include "lobby/LobbyCells.h"
#include "tournaments/TournamentsLog.h"
#include "ui/CustomItem.h"

namespace {
// Share units per whole pot: a share of 250'000 means 25%. formatPercent gets the same
// denominator.
constexpr qint64 wholePot = 1'000'000;
}

TournamentPrizeStructureModel::TournamentPrizeStructureModel(QObject* parent)
    : QStandardItemModel(parent)
{
    // Registration lets the place ranges travel in QVariant data, where the positions cell stores
    // them.
    qRegisterMetaType<position_range_t>("position_range_t");
}

TournamentPrizeStructureModel::~TournamentPrizeStructureModel() = default;

QString TournamentPrizeStructureModel::positionText(const position_range_t& range)
{
    if (range.from == range.to)
        return QStringLiteral("#%1").arg(range.from);
    return tr("#%1 - #%2").arg(range.from).arg(range.to);
}

// Example: share 250'000 and pot 2'500'000 give wholes 2 and rest 500'000. That is 500'000 +
// 250'000 x 500'000 / 1'000'000 = 625'000 cents, exactly 25% of the pot.
qint64 TournamentPrizeStructureModel::shareAmount(qint32 share, qint64 pot)
{
    // Integers: a float product turns 29% of 100 cents into 28. The pot is split at a whole
    // pot so that share x pot cannot overflow where the amount itself fits; both parts
    // have the pot's sign, so the sum truncates toward zero like the exact quotient.
    const qint64 wholes = pot / wholePot;
    const qint64 rest = pot % wholePot;
    return qint64(share) * wholes + qint64(share) * rest / wholePot;
}

const prize_structure_t* TournamentPrizeStructureModel::structureFor(
    const tournament_prize_configuration_t& configuration, int registeredPlayers)
{
    if (configuration.empty())
        return nullptr;
    for (const auto& [range, structure] : configuration) {
        if (range.from > range.to) {
            qCWarning(lcTournaments) << "inverted player range" << range.from << range.to << "skipped";
            continue;
        }
        if (range.from <= registeredPlayers && registeredPlayers <= range.to)
            return &structure;
    }
    // The configuration is known to be non-empty here, so begin() is valid. It returns the first
    // entry even if that entry's range was skipped as inverted.
    return &configuration.begin()->second;
}

void TournamentPrizeStructureModel::onTournamentPrizeStructure(
    const prize_structure_t& structure, const TournamentInfo& tournament)
{
    // Removes all rows left from the previous structure before the new rows are added.
    clear();
    // Starts true only for a non-empty structure; any entry without a prize value turns it false
    // for good.
    m_allPotShares = !structure.empty();
    const qint64 pot = tournament.prizePool();
    for (const auto& [range, prize] : structure) {
        m_allPotShares = m_allPotShares && prize.has_value();
        QList<QStandardItem*> row;
        QStandardItem* positions = createCustomItem<position_range_t>(range, QString(), positionText);
        positions->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.append(positions);
        // An entry without a prize value gets a row with only its positions cell.
        if (prize) {
            row.append(
                createItem(formatPercent(prize->share, int(wholePot)), QString(), Qt::AlignRight | Qt::AlignVCenter));
            // A pot of zero or less leaves the amount cell out of the row.
            if (pot > 0) {
                const QString amount = tr("(%1)").arg(formatMoney(shareAmount(prize->share, pot), true));
                row.append(createItem(amount, QString(), Qt::AlignRight | Qt::AlignVCenter));
            }
        }
        appendRow(row);
    }
}
