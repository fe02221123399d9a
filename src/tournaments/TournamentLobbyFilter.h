#pragma once

// The tournament list's sort and filter proxy: rulesets, buy-in levels, fullness and
// free-text words; tournaments the player is registered in always come first.

#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>

#include <set>

class TournamentLobbyFilter : public QSortFilterProxyModel {
public:
    // How a test treats its property.
    enum Mode : int {
        RejectAll = 0,
        AcceptIfHolds = 1,
        AcceptIfNotHolds = 2,
        AcceptAll = 3,
    };

    explicit TournamentLobbyFilter(QObject* parent = nullptr);
    ~TournamentLobbyFilter() override;

    void setRulesFilterEnabled(bool enabled);
    void setBuyInFilterEnabled(bool enabled);
    // The mode for "the tournament is full".
    void setCapacityMode(int mode);
    void addRuleset(int gameType);
    void removeRuleset(int gameType);
    void addBuyInLevel(int level);
    void removeBuyInLevel(int level);
    // Words separated by spaces; each must occur, ignoring case, in some column.
    void setFreeText(const QString& text);

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // 0 practice (nothing to pay, nothing to win), 1 up to 10.99, 2 11.00 to 50.99, 3 from
    // 51.00 (and anything negative); amounts in cents.
    static int buyInLevel(qint64 buyIn, qint64 pot);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    static bool passes(int mode, bool holds);
    void refilterUnlessAll(int mode);

    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_capacityMode = AcceptAll;
    std::set<int> m_rules;
    int m_rulesMode = AcceptAll;
    std::set<int> m_buyInLevels;
    int m_buyInMode = AcceptAll;
    QSet<QString> m_words;
};
