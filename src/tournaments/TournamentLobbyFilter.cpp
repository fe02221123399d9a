/*
 * Filters and sorts the tournament lobby rows. Each row meets three mode-driven tests: its ruleset
 * is in the chosen set, its buy-in level is in the chosen set, and whether it is full. A free-text
 * test follows. A cell with an unexpected type skips its test and logs a warning instead of hiding
 * the row. Setters change a set, mode or word list and re-run the filter. lessThan keeps rows the
 * player is registered in on top in both sort directions, using the order last passed to sort.
 */
#include "tournaments/TournamentLobbyFilter.h"

#include "domain/LobbyValues.h"
#include "domain/TournamentInfo.h"
#include "lobby/LobbyCells.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "tournaments/TournamentsLog.h"

TournamentLobbyFilter::TournamentLobbyFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    setSortLocaleAware(true);
}

TournamentLobbyFilter::~TournamentLobbyFilter() = default;

// Worked values in cents: (0, 0) gives 0 and (0, 500) gives 1. 1099 gives 1, 1100 gives 2, 5099
// gives 2, 5100 gives 3 and -1 gives 3. The pot matters only when the buy-in is zero.
int TournamentLobbyFilter::buyInLevel(qint64 buyIn, qint64 pot)
{
    if (buyIn == 0)
        return pot == 0 ? 0 : 1;
    if (buyIn < 0)
        return 3;
    if (buyIn < 1100)
        return 1;
    if (buyIn < 5100)
        return 2;
    return 3;
}

// Any mode value outside the first three falls to the default and accepts, the same as AcceptAll.
bool TournamentLobbyFilter::passes(int mode, bool holds)
{
    switch (mode) {
    case RejectAll:
        return false;
    case AcceptIfHolds:
        return holds;
    case AcceptIfNotHolds:
        return !holds;
    default:
        return true;
    }
}

// Turning the filter off accepts every ruleset but keeps m_rules, so turning it back on restores
// the earlier choice.
void TournamentLobbyFilter::setRulesFilterEnabled(bool enabled)
{
    m_rulesMode = enabled ? AcceptIfHolds : AcceptAll;
    invalidateFilter();
}

void TournamentLobbyFilter::setBuyInFilterEnabled(bool enabled)
{
    m_buyInMode = enabled ? AcceptIfHolds : AcceptAll;
    invalidateFilter();
}

void TournamentLobbyFilter::setCapacityMode(int mode)
{
    m_capacityMode = mode;
    invalidateFilter();
}

// Under AcceptAll, set membership can't change any result, so set edits skip the costly re-filter.
void TournamentLobbyFilter::refilterUnlessAll(int mode)
{
    if (mode != AcceptAll)
        invalidateFilter();
}

void TournamentLobbyFilter::addRuleset(int gameType)
{
    m_rules.insert(gameType);
    refilterUnlessAll(m_rulesMode);
}

void TournamentLobbyFilter::removeRuleset(int gameType)
{
    m_rules.erase(gameType);
    refilterUnlessAll(m_rulesMode);
}

void TournamentLobbyFilter::addBuyInLevel(int level)
{
    m_buyInLevels.insert(level);
    refilterUnlessAll(m_buyInMode);
}

void TournamentLobbyFilter::removeBuyInLevel(int level)
{
    m_buyInLevels.erase(level);
    refilterUnlessAll(m_buyInMode);
}

// Splitting on single spaces with SkipEmptyParts drops runs of spaces. The set merges repeated
// words. Empty text yields no words, which accepts every row.
void TournamentLobbyFilter::setFreeText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    m_words = QSet<QString>(parts.begin(), parts.end());
    invalidateFilter();
}

// The order is stored so lessThan can keep registered rows first whichever way the view sorts.
void TournamentLobbyFilter::sort(int column, Qt::SortOrder order)
{
    m_sortOrder = order;
    QSortFilterProxyModel::sort(column, order);
}

bool TournamentLobbyFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    const auto value
        = [&](int column) { return source->index(sourceRow, column, sourceParent).data(LobbyRoles::Value); };

    const QVariant rules = value(TournamentColumns::Rules);
    if (rules.metaType() == QMetaType::fromType<RulesColumnType>()) {
        const bool inSet = m_rules.count(rules.value<RulesColumnType>().ruleset) != 0;
        if (!passes(m_rulesMode, inSet))
            return false;
    } else {
        qCWarning(lcTournaments) << "got other than RulesColumnType variant: " << rules;
    }

    const QVariant buyIn = value(TournamentColumns::BuyIn);
    const QVariant pot = value(TournamentColumns::Pot);
    bool buyInOk = false;
    bool potOk = false;
    // A variant that can't convert clears the ok flag, and then the buy-in test is skipped for
    // this row.
    const qint64 buyInCents = buyIn.toLongLong(&buyInOk);
    const qint64 potCents = pot.toLongLong(&potOk);
    if (buyInOk && potOk) {
        const bool inSet = m_buyInLevels.count(buyInLevel(buyInCents, potCents)) != 0;
        if (!passes(m_buyInMode, inSet))
            return false;
    } else {
        qCWarning(lcTournaments) << "got other than IntItems cost variant: " << buyIn << "pot variant" << pot;
    }

    const QVariant players = value(TournamentColumns::Players);
    if (players.metaType() == QMetaType::fromType<TournamentRegisteredInfo>()) {
        const auto p = players.value<TournamentRegisteredInfo>();
        // Full means registered equals capacity. With AcceptIfNotHolds, a full tournament with 8
        // of 8 players is hidden and one with 7 of 8 stays.
        if (!passes(m_capacityMode, p.registered == p.capacity))
            return false;
    } else {
        qCWarning(lcTournaments) << "got other than TournamentRegisteredInfo variant:" << players;
    }

    if (m_words.isEmpty())
        return true;
    QSet<QString> found;
    const int columns = source->columnCount(sourceParent);
    // The loop stops early once every word has been found, so later columns aren't read.
    for (int column = 0; column < columns && found.size() < m_words.size(); ++column) {
        const QString text = source->index(sourceRow, column, sourceParent).data(Qt::DisplayRole).toString();
        for (const QString& word : m_words) {
            if (text.contains(word, Qt::CaseInsensitive))
                found.insert(word);
        }
    }
    // Each word must occur in some column, not necessarily the same one. For example, the words
    // "a" and "b" pass when one column holds "A" and another holds "B".
    return found.size() == m_words.size();
}

bool TournamentLobbyFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const bool leftRegistered = left.siblingAtColumn(0).data(LobbyRoles::Registered).toBool();
    const bool rightRegistered = right.siblingAtColumn(0).data(LobbyRoles::Registered).toBool();
    // Trace: ascending with only the left row registered returns true, so it sorts first.
    // Descending returns true only when the right row is registered, and Qt reverses the result,
    // so registered rows again come first.
    if (leftRegistered != rightRegistered)
        return leftRegistered == (m_sortOrder == Qt::AscendingOrder);

    const QVariant leftValue = left.data(LobbyRoles::Value);
    const QVariant rightValue = right.data(LobbyRoles::Value);
    // Typed values from the value role are compared when both cells have one; otherwise the
    // proxy's default comparison is used.
    if (leftValue.isValid() && rightValue.isValid())
        return lessThanColumnValue(leftValue, rightValue);
    return QSortFilterProxyModel::lessThan(left, right);
}
