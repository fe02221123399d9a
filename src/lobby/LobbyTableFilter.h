#pragma once

#include "lobby/FlatSortFilterModel.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <set>

class LobbyModel;
struct ValueColumnType;

// Narrows the lobby window's table list to the user's choices (rulesets, game types,
// buy-in levels, empty and full tables, search words) and sorts columns by typed value.
// The source is a lobby model over the table model's six columns.
class LobbyTableFilter : public FlatSortFilterModel {
    Q_OBJECT

public:
    // What a mode does to a row for its condition.
    enum Mode {
        RejectAll = 0,
        RequireCondition = 1,
        RejectCondition = 2,
        Ignore = 3,
    };

    explicit LobbyTableFilter(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    // Over a lobby model, its flags without mapping the index.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setEmptyTableMode(int mode);
    void setCapacityMode(int mode);
    void setRulesFilterEnabled(bool on);
    void setGameTypeFilterEnabled(bool on);
    void setBuyInFilterEnabled(bool on);

    void addRuleset(int ruleset);
    void removeRuleset(int ruleset);
    void addGameType(int gameType);
    void removeGameType(int gameType);
    void addBuyInLevel(int level);
    void removeBuyInLevel(int level);

    // Words are split at single spaces; runs of spaces make no empty words.
    void setFreeText(const QString& text);

    int emptyTableMode() const { return m_emptyTableMode; }
    int capacityMode() const { return m_capacityMode; }
    int rulesMode() const { return m_rulesMode; }
    int gameTypeMode() const { return m_gameTypeMode; }
    int buyInMode() const { return m_buyInMode; }
    const std::set<int>& rulesets() const { return m_rulesets; }
    const std::set<int>& gameTypes() const { return m_gameTypes; }
    const std::set<int>& buyInLevels() const { return m_buyInLevels; }
    const QSet<QString>& searchWords() const { return m_searchWords; }

    // 0 for a free table or a negative buy-in, then 1 below $11, 2 below $51, else 3.
    static int buyInLevel(const ValueColumnType& value);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void changeSet(std::set<int>& set, int value, bool add, bool refilter);

    int m_emptyTableMode = RejectCondition;
    int m_capacityMode = Ignore;
    std::set<int> m_rulesets;
    int m_rulesMode = Ignore;
    std::set<int> m_gameTypes;
    int m_gameTypeMode = Ignore;
    std::set<int> m_buyInLevels;
    int m_buyInMode = Ignore;
    QSet<QString> m_searchWords;
    // The source when it is a lobby model.
    QPointer<LobbyModel> m_lobbySource;
};
