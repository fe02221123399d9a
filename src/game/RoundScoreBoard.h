#pragma once

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "domain/TournamentInfo.h"

#include <QFrame>
#include <QPoint>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class PlayerDirectory;
class QLabel;
class QPushButton;
class RoundScoreWidget;
class TableNames;

// The results of a finished round, shown inside the table window: a tournament round
// (points, round result, tournament points) or a money table's round (balances), one row
// per player, best first. Names and pictures follow the player directory while it is open;
// the title is the handle to drag it around the window.
class RoundScoreBoard : public QFrame {
    Q_OBJECT
public:
    static constexpr int Width = 358;
    static constexpr int Height = 518;
    static constexpr int RowX = 11;
    static constexpr int RowY = 55;
    static constexpr int RowPitch = 95;

    // Neither is owned; both outlive the board.
    RoundScoreBoard(PlayerDirectory* players, TableNames* tableNames, QWidget* parent = nullptr);
    ~RoundScoreBoard() override;

    void setTournamentInfo(const TournamentInfo& tournament);
    void setRoundScores(const TournamentRoundScores& scores);
    void setTableInfo(const TableInfo& table);
    void setMonetaryRoundScores(const MonetaryRoundScores& scores);
    void updateTournamentPoints(const TournamentRankings& rankings);

    // The last round shown was a tournament round (the window reports its closing).
    bool isTournamentBoard() const { return m_tournamentBoard; }
    // Top to bottom.
    const std::vector<RoundScoreWidget*>& rows() const { return m_rows; }
    RoundScoreWidget* row(qint32 playerId) const;

signals:
    void closeClick();

public slots:
    void onCloseClick();
    void onPlayerNameUpdate(qint32 playerId, const QString& name);
    void onPlayerPictureUpdate(qint32 playerId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Form;
    template <typename Scores> void rebuildRows(const Scores& scores, bool tournament);
    void clearRows();
    void layoutRows();
    void setupForm();
    void retranslate();
    void showTitle();

    std::unique_ptr<Form> m_form;
    PlayerDirectory* m_players;
    std::vector<RoundScoreWidget*> m_rows;
    std::map<qint32, RoundScoreWidget*> m_rowByPlayer;
    bool m_tournamentBoard = false;
    bool m_dragging = false;
    QPoint m_pressPoint;
    TableNames* m_tableNames;
    // What the title shows; the form's own texts until one is set. Kept to write the title
    // again in another language or when the table's name arrives.
    std::optional<TournamentInfo> m_tournament;
    std::optional<TableInfo> m_table;
};
