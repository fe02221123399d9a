#pragma once

// The player list of a tournament's detail dialog: rank, name and score per registered
// player, rows updated in place by player id; and its rank-ordered, searchable proxy.

#include "domain/ServerTypes.h"

#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <map>
#include <optional>

namespace RankingColumns {
enum : int {
    Rank = 0, // int display value; the player id under LobbyRoles::Id
    Name = 1,
    Score = 2,
    Count = 3,
};
}

class TournamentRankingModel : public QStandardItemModel {
    Q_OBJECT
public:
    explicit TournamentRankingModel(qint32 tournamentId, QObject* parent = nullptr);
    ~TournamentRankingModel() override;

    qint32 tournamentId() const { return m_tournamentId; }
    // The entry of the row's player; nothing for an invalid index or a player not held.
    std::optional<TournamentRankingEntry> entryForIndex(const QModelIndex& index) const;

    // "%1/%2" (table points, competition points), or with the payout "%1/%2/%3" when
    // anyone in the list has one.
    static QString scoreText(const TournamentRankingEntry& entry, bool withPayout);
    // Equal (table, competition) points share a rank: 1, 2, 2, 4.
    static QList<int> ranks(const TournamentRankings& rankings);

public slots:
    void onTournamentRankings(qint32 tournamentId, const TournamentRankings& rankings);

private:
    struct Player {
        TournamentRankingEntry entry;
        QList<QStandardItem*> cells; // owned by the model
    };

    std::map<qint32, Player> m_players;
    qint32 m_tournamentId;
};

class TournamentPlayerFilter : public QSortFilterProxyModel {
public:
    explicit TournamentPlayerFilter(QObject* parent = nullptr);
    ~TournamentPlayerFilter() override;

    // Words separated by spaces; each must occur, ignoring case, in some column.
    void setFreeText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QSet<QString> m_words;
};
