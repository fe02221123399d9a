/*
 * Builds one row widget per score entry, sorts the rows and places them at fixed positions under a
 * two-line title. setTournamentInfo or setTableInfo decides the title. setRoundScores or
 * setMonetaryRoundScores replaces every row through the rebuildRows template, and
 * updateTournamentPoints then fills the tournament points of the rows it finds by player id. Name,
 * picture and table-name updates arrive through connections the constructor makes with the board
 * as context, and a left press on the title starts a drag inside the parent.
 */
#include "game/RoundScoreBoard.h"

#include "game/PlayerDirectory.h"
#include "game/RoundScoreWidget.h"
#include "game/TableNames.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

struct RoundScoreBoard::Form {
    QLabel* titleLabel = nullptr;
    QLabel* roundLabel = nullptr;
    QPushButton* closeButton = nullptr;
};

RoundScoreBoard::RoundScoreBoard(PlayerDirectory* players, TableNames* tableNames, QWidget* parent)
    : QFrame(parent)
    , m_form(std::make_unique<Form>())
    , m_players(players)
    , m_tableNames(tableNames)
{
    setupForm();
    retranslate();
    // The window shows it when a round ends.
    hide();

    // Connected in this order, so the board is already hidden when closeClick reaches its
    // receivers.
    connect(m_form->closeButton, &QAbstractButton::clicked, this, &RoundScoreBoard::onCloseClick);
    connect(m_form->closeButton, &QAbstractButton::clicked, this, &RoundScoreBoard::closeClick);
    if (m_players) {
        m_players->connectNameUpdates(
            this, [this](qint32 playerId, const QString& name) { onPlayerNameUpdate(playerId, name); });
        m_players->connectPictureUpdates(this, [this](qint32 playerId) { onPlayerPictureUpdate(playerId); });
    }
    if (m_tableNames) {
        // A tournament title does not use the table name, so only a table title is redrawn.
        m_tableNames->connectTableNamesUpdated(this, [this] {
            if (m_table)
                showTitle();
        });
    }
}

RoundScoreBoard::~RoundScoreBoard() = default;

void RoundScoreBoard::setupForm()
{
    auto& f = *m_form;
    setObjectName(QStringLiteral("RoundScoreBoard"));
    setFixedSize(Width, Height);

    f.titleLabel = new QLabel(this);
    f.titleLabel->setObjectName(QStringLiteral("titleLabel"));
    f.titleLabel->setGeometry(0, 15, Width, 20);
    f.titleLabel->setAlignment(Qt::AlignCenter);
    // Table and tournament names are the organisers' texts: never markup.
    f.titleLabel->setTextFormat(Qt::PlainText);

    f.roundLabel = new QLabel(this);
    f.roundLabel->setObjectName(QStringLiteral("roundLabel"));
    f.roundLabel->setGeometry(0, 37, Width, 17);
    f.roundLabel->setAlignment(Qt::AlignCenter);
    f.roundLabel->setTextFormat(Qt::PlainText);

    f.closeButton = new QPushButton(this);
    f.closeButton->setObjectName(QStringLiteral("closeButton"));
    f.closeButton->setGeometry(136, 475, 86, 28);
}

void RoundScoreBoard::retranslate()
{
    m_form->closeButton->setText(tr("Close"));
    showTitle();
}

void RoundScoreBoard::showTitle()
{
    auto& f = *m_form;
    if (m_tournament) {
        f.titleLabel->setText(m_tournament->name);
        f.roundLabel->setText(
            tr("Round %L1/%L2").arg(m_tournament->currentRound + 1).arg(m_tournament->numberOfRounds));
    } else if (m_table) {
        f.titleLabel->setText(m_tableNames ? m_tableNames->tableName(*m_table) : m_table->name);
        f.roundLabel->setText(tr("Round results"));
    } else {
        f.titleLabel->setText(tr("Tournament 1"));
        f.roundLabel->setText(tr("Round 1"));
    }
}

void RoundScoreBoard::setTournamentInfo(const TournamentInfo& tournament)
{
    // Only one of the two infos is kept at a time, so the title never mixes a tournament and a
    // table.
    m_table.reset();
    m_tournament = tournament;
    showTitle();
}

void RoundScoreBoard::setTableInfo(const TableInfo& table)
{
    m_tournament.reset();
    m_table = table;
    showTitle();
}

void RoundScoreBoard::setRoundScores(const TournamentRoundScores& scores)
{
    rebuildRows(scores, true);
}

void RoundScoreBoard::setMonetaryRoundScores(const MonetaryRoundScores& scores)
{
    rebuildRows(scores, false);
}

namespace {

// These overloads let the single rebuildRows template read the result and the points from either
// score type.
qint64 resultOf(const TournamentRoundScore& score)
{
    return score.result;
}
qint64 resultOf(const MonetaryRoundScore& score)
{
    return score.roundBalance;
}
int pointsOf(const TournamentRoundScore& score)
{
    return score.points;
}
int pointsOf(const MonetaryRoundScore& score)
{
    return score.mahjongPoints;
}

}

template <typename Scores> void RoundScoreBoard::rebuildRows(const Scores& scores, bool tournament)
{
    m_tournamentBoard = tournament;
    // Deletes the old rows first, so a pointer taken from rows() or row() before this call must
    // not be used after it.
    clearRows();
    const auto kind = tournament ? RoundScoreWidget::TournamentRound : RoundScoreWidget::MoneyRound;
    for (const auto& score : scores) {
        auto* row = new RoundScoreWidget(kind, this);
        m_rows.push_back(row);
        // A player listed twice keeps the later row for updates; both stay on the board.
        m_rowByPlayer[score.playerId] = row;
        if (m_players) {
            row->setName(m_players->screenname(score.playerId, true));
            row->setAvatar(m_players->picture(score.playerId, true));
        } else {
            // With no directory there is no name look-up: player 42 is listed as player-42 and
            // gets no picture.
            row->setName(QStringLiteral("player-%1").arg(score.playerId));
        }
        row->setMahjongPoints(pointsOf(score));
        row->setRoundResult(resultOf(score));
        if (tournament)
            row->setTournamentPoints(0);
    }
    layoutRows();
}

void RoundScoreBoard::clearRows()
{
    for (RoundScoreWidget* row : m_rows)
        delete row;
    m_rows.clear();
    m_rowByPlayer.clear();
}

void RoundScoreBoard::layoutRows()
{
    // Highest round result comes first, then highest points. When both are equal, rows order by
    // QString::compare descending, so Bo sits above Al; stable_sort keeps arrival order only where
    // all three compare equal.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const RoundScoreWidget* a, const RoundScoreWidget* b) {
        if (a->roundResult() != b->roundResult())
            return a->roundResult() > b->roundResult();
        if (a->mahjongPoints() != b->mahjongPoints())
            return a->mahjongPoints() > b->mahjongPoints();
        return QString::compare(a->name(), b->name(), Qt::CaseSensitive) > 0;
    });
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Rows are 95 pixels apart starting at y 55, so the third row (i = 2) sits at y 245.
        m_rows[i]->setGeometry(
            RowX, RowY + RowPitch * static_cast<int>(i), RoundScoreWidget::Width, RoundScoreWidget::Height);
        m_rows[i]->show();
    }
}

void RoundScoreBoard::updateTournamentPoints(const TournamentRankings& rankings)
{
    // Every row is reset first, so a player missing from the rankings shows 0 instead of an
    // earlier value; the rows are not sorted again.
    for (RoundScoreWidget* row : m_rows)
        row->setTournamentPoints(0);
    for (const TournamentRankingEntry& entry : rankings) {
        if (RoundScoreWidget* found = row(entry.playerId))
            found->setTournamentPoints(entry.tablePoints);
    }
}

RoundScoreWidget* RoundScoreBoard::row(qint32 playerId) const
{
    const auto it = m_rowByPlayer.find(playerId);
    return it != m_rowByPlayer.end() ? it->second : nullptr;
}

void RoundScoreBoard::onCloseClick()
{
    hide();
}

void RoundScoreBoard::onPlayerNameUpdate(qint32 playerId, const QString& name)
{
    if (RoundScoreWidget* found = row(playerId))
        found->setName(name);
}

void RoundScoreBoard::onPlayerPictureUpdate(qint32 playerId)
{
    RoundScoreWidget* found = row(playerId);
    if (found && m_players)
        found->setAvatar(m_players->picture(playerId, true));
}

void RoundScoreBoard::mousePressEvent(QMouseEvent* event)
{
    // The press point is kept in board coordinates. With a press at (100, 20) and the pointer
    // later at (400, 300) in the parent, the board moves to (300, 280), so the pressed spot stays
    // under the pointer.
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_form->titleLabel->geometry().contains(at)) {
        m_dragging = true;
        m_pressPoint = at;
        // Raised so the board is drawn over its siblings while it is dragged.
        raise();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void RoundScoreBoard::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    const QPoint pointer = mapToParent(event->position().toPoint());
    // The board stays where it is while the pointer is outside the window it lies in.
    if (!parentWidget() || parentWidget()->rect().contains(pointer))
        move(pointer - m_pressPoint);
    event->accept();
}

void RoundScoreBoard::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left button ends a drag, matching the button that started it; any other release
    // goes to QFrame.
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void RoundScoreBoard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
