/*
 * Opens a set of in-game dialogs over a window with fixed sample data, so their look can be
 * checked without a game. The helpers in the anonymous namespace build one sample score per
 * player, a finished hand with one winner and three payers, and a table. showMiscDialogsPreview
 * first makes sure a tile design is rendered. It then feeds the sample data to a score board and
 * opens two claim panels, a tournament round board and, when a top bar is given, a coming-event
 * popup. Every widget it creates is collected and returned to the caller.
 */
#include "client/MiscDialogsPreview.h"

#include "domain/GameTypes.h"
#include "domain/LobbyValues.h"
#include "domain/TableInfo.h"
#include "domain/TournamentInfo.h"
#include "game/MeldAuction.h"
#include "game/RoundScoreBoard.h"
#include "game/ScoreBoard.h"
#include "lobby/ComingEventPopup.h"
#include "scene/TileGraphics.h"

#include <QPixmap>

namespace {

// The viewing player's id. The winner takes it and the three payers take the next three ids, 1002
// to 1004.
constexpr qint32 OwnId = 1001;

// Both derived fields follow the settlement: for the winner's 960 the current score is 2960, and
// for a payer's -320 it is 1680.
HandScore sampleScore(qint32 id, const QString& name, int scoreType, int handScore, int settlement)
{
    HandScore s;
    s.playerId = id;
    s.name = name;
    s.scoreType = scoreType;
    s.handScore = handScore;
    s.settlement = settlement;
    s.currentScore = 2000 + settlement;
    s.payment = settlement;
    return s;
}

// A won Classic hand: the own player won by self-draw, the others paid.
EndHand sampleHand()
{
    // The winner's settlement of 960 equals the three payers' -320 each, so the sample hand sums
    // to zero.
    HandScore winner = sampleScore(OwnId, QStringLiteral("Mei"), 2, 320, 960);
    winner.points = { { QStringLiteral("Mahjong"), 20 }, { QStringLiteral("Pung of dragons"), 8 },
        { QStringLiteral("Concealed kong"), 16 } };
    // The totals are set by hand and must match the lists above: 20 + 8 + 16 = 44 points, and two
    // doubles.
    winner.pointsTotal = 44;
    winner.doubles = { { QStringLiteral("Dragon pung"), 1 }, { QStringLiteral("Self-drawn"), 1 } };
    winner.doublesTotal = 2;
    winner.bonusPoints = { { QStringLiteral("Flower"), 4 } };
    winner.highlightedGroups = { { { tile(1), tile(2), tile(3) }, 0 }, { { tile(31), tile(31), tile(31) }, 0 },
        { { tile(14), tile(15), tile(16) }, 2 }, { { tile(22), tile(22), tile(22), tile(22) }, 0 },
        { { tile(9), tile(9) }, 0 } };
    EndHand end;
    end.endType = 3;
    end.scores[winner.playerId] = winner;
    const QString names[] = { QStringLiteral("Jun"), QStringLiteral("Ana"), QStringLiteral("Kenta") };
    for (int i = 0; i < 3; ++i) {
        // Payer i gets id 1002 + i and a hand score of 16, 12 and 8 for i = 0, 1 and 2.
        HandScore loser = sampleScore(OwnId + 1 + i, names[i], 0, 16 - 4 * i, -320);
        loser.points = { { QStringLiteral("Pung"), 4 } };
        loser.pointsTotal = 4;
        loser.highlightedGroups = { { { tile(5 + i), tile(5 + i), tile(5 + i) }, 0 } };
        end.scores[loser.playerId] = loser;
    }
    return end;
}

TableInfo sampleTable()
{
    TableInfo table;
    table.id = 1;
    table.name = QStringLiteral("Preview");
    table.ruleset = 0;
    return table;
}

}

QList<QWidget*> showMiscDialogsPreview(
    QWidget* window, QWidget* topBar, PlayerDirectory* players, TableNames* tableNames)
{
    // The dialogs draw tiles: a design must be rendered first.
    if (TileGraphics* graphics = TileGraphics::instance(); graphics && !graphics->basePainter().images())
        graphics->setTileset(0, 0);

    QList<QWidget*> shown;
    auto* board = new ScoreBoard(window);
    board->setAttribute(Qt::WA_DeleteOnClose);
    board->showSettlement(sampleHand(), OwnId, sampleTable());
    const QString avatars[] = { QStringLiteral("resources:/avatar-default-1.png"),
        QStringLiteral("resources:/avatar-default-2.png"), QStringLiteral("resources:/avatar-default-blue.png") };
    // Only the first three ids get a picture; the third payer, id 1004, is left without one.
    for (int i = 0; i < 3; ++i)
        board->setAvatar(OwnId + i, QPixmap(avatars[i]));
    board->show();
    shown << board;

    // One panel per offer, each in discard-claim mode with a single choice and a pass button.
    const meld_offer offers[] = { { CHOW, tile(3) }, { PONG, tile(31) } };
    for (const meld_offer& offer : offers) {
        auto* auction = new MeldAuction(window);
        auction->setAttribute(Qt::WA_DeleteOnClose);
        auction->setMode(MeldAuction::ClaimDiscard);
        auction->addMeldChoice(offer, offer.t);
        auction->showPassButton();
        auction->show();
        shown << auction;
    }

    auto* round = new RoundScoreBoard(players, tableNames, window);
    round->setAttribute(Qt::WA_DeleteOnClose);
    TournamentInfo tournament;
    tournament.id = 1;
    tournament.name = QStringLiteral("Preview Cup");
    tournament.currentRound = 1;
    tournament.numberOfRounds = 3;
    round->setTournamentInfo(tournament);
    // The four scores sum to zero: 320 - 80 - 120 - 120.
    round->setRoundScores({ { OwnId, 320, 3 }, { OwnId + 1, -80, 1 }, { OwnId + 2, -120, 1 }, { OwnId + 3, -120, 0 } });
    round->show();
    shown << round;

    // The popup is made only when there is a top bar. The event it announces starts 180 seconds
    // after now.
    if (topBar) {
        // Over the window, whichever page shows.
        auto* popup = new ComingEventPopup(window, ComingEvent(0, ComingEventPopup::now().addSecs(180)));
        popup->show();
        // The popup's top-left corner is topBar's bottom-left corner mapped into window
        // coordinates, which needs topBar to lie inside window.
        popup->setGeometry(QRect(topBar->mapTo(window, topBar->rect().bottomLeft()), popup->sizeHint()));
        popup->raise();
        shown << popup;
    }
    return shown;
}
