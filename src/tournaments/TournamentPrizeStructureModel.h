#pragma once

// The payout rows of a tournament's detail dialog: places, share of the pot and, when
// there is a pot, what that share is worth now.

#include "domain/ServerTypes.h"
#include "domain/TournamentInfo.h"

#include <QMetaType>
#include <QStandardItemModel>

Q_DECLARE_METATYPE(position_range_t)

namespace PrizeColumns {
enum : int {
    Positions = 0, // position_range_t
    Share = 1,
    Amount = 2,
};
}

class TournamentPrizeStructureModel : public QStandardItemModel {
    Q_OBJECT
public:
    explicit TournamentPrizeStructureModel(QObject* parent = nullptr);
    ~TournamentPrizeStructureModel() override;

    // Whether the last structure had entries and each was a share of the pot.
    bool allPotShares() const { return m_allPotShares; }

    // "#3", or "#4 - #10".
    static QString positionText(const position_range_t& range);
    // share millionths of the pot, truncated to whole cents; 64-bit throughout.
    static qint64 shareAmount(qint32 share, qint64 pot);
    // The structure for this many registered players: the first range, in the
    // configuration's order, that holds the count; the first structure when none does;
    // null for an empty configuration. Inverted ranges are skipped.
    static const prize_structure_t* structureFor(
        const tournament_prize_configuration_t& configuration, int registeredPlayers);

public slots:
    void onTournamentPrizeStructure(const prize_structure_t& structure, const TournamentInfo& tournament);

private:
    bool m_allPotShares = false;
};
