#include "game/GameWindow.h"

#include "game/GameLog.h"
#include "game/SideBar.h"
#include "scene/TableItems.h"

#include <QMessageBox>

// The table as a whole: its model, its seats, its state and the windows that float over it.

void GameWindow::setModel(GameModel* model)
{
    m_model = model;
}

void GameWindow::reset()
{
    resetTable();
}

void GameWindow::resetTable()
{
    discardActions();
    resetHandState();
    m_seats.fill(-1);
}

void GameWindow::rebuildTable()
{
    flushActions();
}

void GameWindow::onTableInfo(const TableInfo& info)
{
    flushActions();
    m_tableInfo = info;
    m_sideBar->setTableInfo(info);
}

void GameWindow::onTournamentInfo(const TournamentInfo& info)
{
    m_sideBar->setTournamentInfo(info);
}

void GameWindow::onGameStateChanged() { }

void GameWindow::onPlayerStateChanged(GameModel::player_state_t) { }

void GameWindow::onPlayerSeated(qint32, qint32, bool) { }

void GameWindow::onPlayerUnseated(qint32) { }

void GameWindow::onPlayerIsReady(qint32) { }

void GameWindow::onAreYouReady(const TimeSpan&, bool) { }

void GameWindow::onActiveChanged(bool) { }

void GameWindow::onJoinFailed() { }

void GameWindow::onLeaveFailed(const QString&) { }

void GameWindow::onEndOfTournamentRound(bool, const TournamentRoundScores&) { }

void GameWindow::onTournamentRankings(const TournamentRankings&) { }

void GameWindow::onTournamentRoundEnded() { }

void GameWindow::showRoundEnd(const MonetaryRoundScores&) { }

void GameWindow::setPlayerPicture(qint32, const QPixmap&) { }

qint32 GameWindow::seatPlayerId(int seat) const
{
    return seat >= 0 && seat < SeatCount ? m_seats[std::size_t(seat)] : -1;
}

const PlayerData* GameWindow::seatPlayer(int seat) const
{
    const qint32 id = seatPlayerId(seat);
    return id != -1 && m_model ? m_model->findPlayer(id) : nullptr;
}

int GameWindow::seatOf(qint32 playerId) const
{
    if (playerId == -1)
        return -1;
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (m_seats[std::size_t(seat)] == playerId)
            return seat;
    }
    return -1;
}
