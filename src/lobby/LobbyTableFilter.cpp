/*
 * Decides which lobby table rows the window shows and sorts them by typed cell values. Each
 * criterion (ruleset, empty, full, game type, buy-in level) has a Mode that requires its
 * condition, rejects it, rejects every row or ignores it. filterAcceptsRow applies these modes in
 * turn to the row's typed cells, then requires every search word to appear somewhere in the row.
 * Setters change a mode, a value set or the words, and then re-run the filter.
 */
#include "lobby/LobbyTableFilter.h"

#include "domain/LobbyValues.h"
#include "lobby/LobbyCells.h"
#include "lobby/LobbyLog.h"
#include "lobby/LobbyModel.h"
#include "lobby/TableModel.h"
#include "ui/CustomItem.h"

namespace {

// Source columns of the table model.
enum Column { NameColumn = 0, RulesColumn = 1, GameTypeColumn = 2, PlayersColumn = 3, BetColumn = 4 };

// Any value outside the enum passes like Ignore. For example, RejectCondition with an empty table
// (condition true) gives false, which hides the table.
bool passes(int mode, bool condition)
{
    switch (mode) {
    case LobbyTableFilter::RejectAll:
        return false;
    case LobbyTableFilter::RequireCondition:
        return condition;
    case LobbyTableFilter::RejectCondition:
        return !condition;
    default:
        return true;
    }
}

bool validMode(int mode)
{
    // Relies on the enum running without gaps from RejectAll (0) to Ignore (3). An out-of-range
    // value is logged, and the setter keeps the old mode.
    if (mode >= LobbyTableFilter::RejectAll && mode <= LobbyTableFilter::Ignore)
        return true;
    qCWarning(lcLobby) << "lobby filter mode out of range:" << mode;
    return false;
}

}

LobbyTableFilter::LobbyTableFilter(QObject* parent)
    : FlatSortFilterModel(parent)
{
    setDynamicSortFilter(true);
    setSortLocaleAware(true);
}

void LobbyTableFilter::setSourceModel(QAbstractItemModel* model)
{
    m_lobbySource = qobject_cast<LobbyModel*>(model);
    FlatSortFilterModel::setSourceModel(model);
}

Qt::ItemFlags LobbyTableFilter::flags(const QModelIndex& index) const
{
    // The lobby model's flags do not depend on the row (see LobbyModel::flags).
    if (m_lobbySource && m_lobbySource->tableModel() && index.isValid() && index.model() == this)
        return TableModel::cellFlags;
    return FlatSortFilterModel::flags(index);
}

void LobbyTableFilter::setEmptyTableMode(int mode)
{
    if (!validMode(mode))
        return;
    m_emptyTableMode = mode;
    invalidateFilter();
}

void LobbyTableFilter::setCapacityMode(int mode)
{
    if (!validMode(mode))
        return;
    m_capacityMode = mode;
    invalidateFilter();
}

void LobbyTableFilter::setRulesFilterEnabled(bool on)
{
    // Enabling requires membership, so with an empty set every row with a typed rules cell is
    // hidden.
    m_rulesMode = on ? RequireCondition : Ignore;
    invalidateFilter();
}

void LobbyTableFilter::setGameTypeFilterEnabled(bool on)
{
    m_gameTypeMode = on ? RequireCondition : Ignore;
    invalidateFilter();
}

void LobbyTableFilter::setBuyInFilterEnabled(bool on)
{
    m_buyInMode = on ? RequireCondition : Ignore;
    invalidateFilter();
}

void LobbyTableFilter::changeSet(std::set<int>& set, int value, bool add, bool refilter)
{
    // Adding a value already present, or erasing an absent one, leaves the set unchanged but still
    // refilters when asked to.
    if (add)
        set.insert(value);
    else
        set.erase(value);
    if (refilter)
        invalidateFilter();
}

// A set only matters while its own mode looks at it.
void LobbyTableFilter::addRuleset(int ruleset)
{
    changeSet(m_rulesets, ruleset, true, m_rulesMode != Ignore);
}

void LobbyTableFilter::removeRuleset(int ruleset)
{
    changeSet(m_rulesets, ruleset, false, m_rulesMode != Ignore);
}

void LobbyTableFilter::addGameType(int gameType)
{
    // Game types and buy-in levels refilter on every change, even while their mode is Ignore.
    changeSet(m_gameTypes, gameType, true, true);
}

void LobbyTableFilter::removeGameType(int gameType)
{
    changeSet(m_gameTypes, gameType, false, true);
}

void LobbyTableFilter::addBuyInLevel(int level)
{
    changeSet(m_buyInLevels, level, true, true);
}

void LobbyTableFilter::removeBuyInLevel(int level)
{
    changeSet(m_buyInLevels, level, false, true);
}

void LobbyTableFilter::setFreeText(const QString& text)
{
    // The set drops duplicate words. Empty or all-space text leaves no words, which turns the
    // search off.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    m_searchWords = QSet<QString>(parts.begin(), parts.end());
    invalidateFilter();
}

int LobbyTableFilter::buyInLevel(const ValueColumnType& value)
{
    if (value.isFree())
        return 0;
    const int buyIn = value.buyIn();
    if (buyIn < 0)
        return 0;
    // For example, a buy-in of 1100 is not below 1100, so it is level 2; 5099 is also level 2, and
    // 5100 is level 3.
    if (buyIn < 1100)
        return 1;
    if (buyIn < 5100)
        return 2;
    return 3;
}

bool LobbyTableFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return false;
    const auto cell = [&](int column, int role) { return source->index(sourceRow, column, sourceParent).data(role); };

    // A row with an empty name is never shown, whatever the modes say.
    if (cell(NameColumn, Qt::DisplayRole).toString().isEmpty())
        return false;

    const QVariant rules = cell(RulesColumn, CustomItemValueRole);
    // A cell of an unexpected type is logged and skips its check instead of hiding the row; each
    // typed check below does the same.
    if (rules.metaType() == QMetaType::fromType<RulesColumnType>()) {
        if (!passes(m_rulesMode, m_rulesets.count(rules.value<RulesColumnType>().ruleset) > 0))
            return false;
    } else {
        qCWarning(lcLobby) << "got other than RulesColumnType variant: " << rules;
    }

    const QVariant seats = cell(PlayersColumn, CustomItemValueRole);
    if (seats.metaType() == QMetaType::fromType<TableCapacity>()) {
        const auto capacity = seats.value<TableCapacity>();
        // Emptiness means seated == 0 and fullness means seated == seats. With the defaults, an
        // empty table is hidden, while a full one passes because the capacity mode is Ignore.
        if (!passes(m_emptyTableMode, capacity.seated == 0))
            return false;
        if (!passes(m_capacityMode, capacity.seated == capacity.seats))
            return false;
    } else {
        qCWarning(lcLobby) << "got other than TableCapacity variant:" << seats;
    }

    const QVariant gameType = cell(GameTypeColumn, CustomItemValueRole);
    bool isInt = false;
    const int gameTypeValue = gameType.toInt(&isInt);
    if (isInt) {
        if (!passes(m_gameTypeMode, m_gameTypes.count(gameTypeValue) > 0))
            return false;
    } else {
        qCWarning(lcLobby) << "got other than game type IntItem variant: " << gameType;
    }

    const QVariant value = cell(BetColumn, CustomItemValueRole);
    if (value.metaType() == QMetaType::fromType<ValueColumnType>()) {
        // The buy-in cell is reduced to its level (0 to 3), and that level is then looked up in
        // the chosen set.
        if (!passes(m_buyInMode, m_buyInLevels.count(buyInLevel(value.value<ValueColumnType>())) > 0))
            return false;
    } else {
        qCWarning(lcLobby) << "got other than ValueColumnType variant: " << value;
    }

    if (m_searchWords.isEmpty())
        return true;
    QSet<QString> matched;
    const int columns = source->columnCount(sourceParent);
    // Scanning stops once every word has matched. Each word must appear, ignoring case, in some
    // column's display text, not necessarily the same column. For example, the words "east" and
    // "4" match a row with "East" in its name and "4" in another column.
    for (int column = 0; column < columns && matched.size() < m_searchWords.size(); ++column) {
        const QString text = cell(column, Qt::DisplayRole).toString();
        for (const QString& word : m_searchWords) {
            if (text.contains(word, Qt::CaseInsensitive))
                matched.insert(word);
        }
    }
    return matched.size() == m_searchWords.size();
}

bool LobbyTableFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant leftValue = left.data(CustomItemValueRole);
    const QVariant rightValue = right.data(CustomItemValueRole);
    // Typed values decide only when both cells have one; otherwise the base class orders the pair.
    if (leftValue.isValid() && rightValue.isValid())
        return lessThanColumnValue(leftValue, rightValue);
    return FlatSortFilterModel::lessThan(left, right);
}
