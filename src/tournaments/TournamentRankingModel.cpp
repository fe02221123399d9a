/*
 * Keeps the standings of one tournament as a model that is updated in place. A rankings message
 * for its own id is merged by player id: known players' cells are updated, new players are
 * appended, and players missing from the message lose their rows. Each rank cell stores the player
 * id in Qt::UserRole, and entryForIndex uses it to find the stored entry. TournamentPlayerFilter
 * sits on top of the model; it keeps rows whose text contains every search word and sorts them by
 * rank, then name, since appended rows come in arrival order.
 */
#include "tournaments/TournamentRankingModel.h"

#include "domain/LobbyValues.h"
#include "lobby/LobbyCells.h"
#include "tournaments/TournamentsLog.h"

#include <utility>

TournamentRankingModel::TournamentRankingModel(qint32 tournamentId, QObject* parent)
    : QStandardItemModel(parent)
    , m_tournamentId(tournamentId)
{
}

TournamentRankingModel::~TournamentRankingModel() = default;

QString TournamentRankingModel::scoreText(const TournamentRankingEntry& entry, bool withPayout)
{
    // Table points are stored in halves, so 7 shows as "3.5" and 8 as "4".
    const QString tablePoints = QString::number(entry.tablePoints * 0.5, 'g');
    if (withPayout) {
        return tr("%1/%2/%3")
            .arg(tablePoints, QString::number(entry.competitionPoints), formatMoney(entry.payout, false));
    }
    return tr("%1/%2").arg(tablePoints, QString::number(entry.competitionPoints));
}

// Equal table and competition points share a rank, and the next different entry takes its position
// plus one. For example, (10,3), (10,3), (8,1) give 1, 1, 3. Only neighbours are compared, so the
// input must already be in ranking order.
QList<int> TournamentRankingModel::ranks(const TournamentRankings& rankings)
{
    QList<int> out;
    out.reserve(qsizetype(rankings.size()));
    int rank = 1;
    for (std::size_t i = 0; i < rankings.size(); ++i) {
        const auto& e = rankings[i];
        if (i == 0 || e.tablePoints != rankings[i - 1].tablePoints
            || e.competitionPoints != rankings[i - 1].competitionPoints)
            rank = int(i) + 1;
        out.append(rank);
    }
    return out;
}

std::optional<TournamentRankingEntry> TournamentRankingModel::entryForIndex(const QModelIndex& index) const
{
    // An index from another model, such as a proxy, yields nothing, so callers must map proxy
    // indexes to source indexes first.
    if (!index.isValid() || index.model() != this)
        return std::nullopt;
    const qint32 playerId = index.siblingAtColumn(RankingColumns::Rank).data(Qt::UserRole).toInt();
    const auto it = m_players.find(playerId);
    if (it == m_players.end())
        return std::nullopt;
    return it->second.entry;
}

void TournamentRankingModel::onTournamentRankings(qint32 tournamentId, const TournamentRankings& rankings)
{
    if (tournamentId != m_tournamentId)
        return;

    // After the swap, m_players is empty and every known player sits in previous. Each player
    // found in the message moves back, so whoever remains in previous afterwards has left the
    // ranking.
    std::map<qint32, Player> previous;
    previous.swap(m_players);
    // The payout part is added to every score once any entry has a positive payout, so all rows
    // share one format.
    bool withPayout = false;
    for (const auto& entry : rankings)
        withPayout = withPayout || entry.payout > 0;
    const QList<int> rankList = ranks(rankings);

    for (std::size_t i = 0; i < rankings.size(); ++i) {
        const TournamentRankingEntry& entry = rankings[i];
        const int rank = rankList[qsizetype(i)];
        const QString score = scoreText(entry, withPayout);
        if (m_players.count(entry.playerId)) {
            // The server repeated a player; the first entry keeps the row.
            qCWarning(lcTournaments) << "player" << entry.playerId << "twice in the ranking of" << tournamentId;
            continue;
        }
        // Extracting the node moves the player's stored cells back without copying, and an empty
        // node marks a new player.
        auto node = previous.extract(entry.playerId);
        if (node.empty()) {
            // New rows are appended at the end regardless of rank; the proxy's sort puts them in
            // order.
            QStandardItem* rankCell = createIntItem(rank, QString(), Qt::AlignRight | Qt::AlignVCenter);
            rankCell->setData(int(entry.playerId), Qt::UserRole);
            QList<QStandardItem*> cells { rankCell, createItem(entry.name, QString(), Qt::AlignLeft | Qt::AlignVCenter),
                createItem(score, QString(), Qt::AlignLeft | Qt::AlignVCenter) };
            m_players.emplace(entry.playerId, Player { entry, cells });
            appendRow(cells);
            continue;
        }
        Player& player = m_players.insert(std::move(node)).position->second;
        QStandardItem* rankCell = player.cells[RankingColumns::Rank];
        if (rankCell->data(Qt::DisplayRole).toInt() != rank)
            rankCell->setData(rank, Qt::DisplayRole);
        if (player.entry.name != entry.name)
            player.cells[RankingColumns::Name]->setText(entry.name);
        // The score is rewritten every time, because the payout format can change even when the
        // points don't.
        player.cells[RankingColumns::Score]->setText(score);
        player.entry = entry;
    }

    // Rows are found through their rank cell, since row numbers shift as earlier rows are removed.
    for (const auto& [playerId, player] : previous) {
        const QModelIndex index = indexFromItem(player.cells[RankingColumns::Rank]);
        if (index.isValid())
            removeRow(index.row());
        else
            qCWarning(lcTournaments) << "invalid index returned";
    }
}

TournamentPlayerFilter::TournamentPlayerFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    setSortLocaleAware(true);
    // Sorting at construction, together with dynamic sorting, keeps the proxy ordered by rank as
    // the source changes.
    sort(RankingColumns::Rank, Qt::AscendingOrder);
}

TournamentPlayerFilter::~TournamentPlayerFilter() = default;

void TournamentPlayerFilter::setFreeText(const QString& text)
{
    // Same splitting as the lobby filter: runs of spaces are dropped, repeated words merge, and
    // empty text accepts every row.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    m_words = QSet<QString>(parts.begin(), parts.end());
    invalidateFilter();
}

// Each word must occur, ignoring case, in some cell of the row: the rank, the name or the score.
bool TournamentPlayerFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_words.isEmpty())
        return true;
    const QAbstractItemModel* source = sourceModel();
    QSet<QString> found;
    for (int column = 0; column < source->columnCount(sourceParent); ++column) {
        const QString text = source->index(sourceRow, column, sourceParent).data(Qt::DisplayRole).toString();
        for (const QString& word : m_words) {
            if (text.contains(word, Qt::CaseInsensitive))
                found.insert(word);
        }
    }
    return found.size() == m_words.size();
}

bool TournamentPlayerFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant leftRank = left.data(Qt::DisplayRole);
    const QVariant rightRank = right.data(Qt::DisplayRole);
    if (!leftRank.isValid() || !rightRank.isValid())
        return QSortFilterProxyModel::lessThan(left, right);
    // Ranks compare as integers, so 10 sorts after 9 rather than before it as text would.
    if (leftRank.toInt() != rightRank.toInt())
        return leftRank.toInt() < rightRank.toInt();
    // Tied ranks fall back to the name column, so rows with equal ranks keep a stable name order.
    const QVariant leftName = left.siblingAtColumn(RankingColumns::Name).data(Qt::DisplayRole);
    const QVariant rightName = right.siblingAtColumn(RankingColumns::Name).data(Qt::DisplayRole);
    // When either name is missing, neither row counts as less than the other.
    if (!leftName.isValid() || !rightName.isValid())
        return false;
    return lessThanColumnValue(leftName, rightName);
}
