/*
 * Wires a table's model to its window with one connection per model signal, so each change the
 * model announces reaches the window's matching slot. The function keeps no state; Qt drops each
 * connection when either object is destroyed. The window still reads the model's data only after
 * it is given the model through setModel.
 */
#include "game/TableWindow.h"

// Defaulted: the window adds no fields of its own to tear down beyond what QWidget handles.
TableWindow::~TableWindow() = default;

// Each call adds a full set of connections without checking for existing ones, so calling it twice
// for the same pair makes every slot run twice per signal. Pointers are taken only because
// QObject::connect wants them.
void connectModelToWindow(GameModel& model, TableWindow& window)
{
    GameModel* m = &model;
    TableWindow* w = &window;
    QObject::connect(m, &GameModel::modelReset, w, &TableWindow::reset);
    QObject::connect(m, &GameModel::tableInfoChanged, w, &TableWindow::onTableInfo);
    QObject::connect(m, &GameModel::tournamentInfoChanged, w, &TableWindow::onTournamentInfo);
    QObject::connect(m, &GameModel::playerShouldAct, w, &TableWindow::onPlayerShouldAct);
    QObject::connect(m, &GameModel::waitingFor, w, &TableWindow::onWaitingFor);
    QObject::connect(m, &GameModel::waitingOver, w, &TableWindow::onWaitingOver);
    QObject::connect(m, &GameModel::privatePlayerData, w, &TableWindow::onPrivatePlayerData);
    QObject::connect(m, &GameModel::tilesFromWall, w, &TableWindow::onTilesFromWall);
    QObject::connect(m, &GameModel::kanDora, w, &TableWindow::onKanDora);
    QObject::connect(m, &GameModel::hiddenTilesFromWall, w, &TableWindow::onHiddenTilesFromWall);
    QObject::connect(m, &GameModel::tileDiscarded, w, &TableWindow::onTileDiscarded);
    QObject::connect(m, &GameModel::tileClaimed, w, &TableWindow::onTileClaimed);
    QObject::connect(m, &GameModel::playerSeated, w, &TableWindow::onPlayerSeated);
    QObject::connect(m, &GameModel::playerUnseated, w, &TableWindow::onPlayerUnseated);
    QObject::connect(m, &GameModel::meldDeclared, w, &TableWindow::onMeldDeclared);
    QObject::connect(m, &GameModel::bonusDeclared, w, &TableWindow::onBonusDeclared);
    QObject::connect(m, &GameModel::gameStateChanged, w, &TableWindow::onGameStateChanged);
    QObject::connect(m, &GameModel::startHand, w, &TableWindow::onStartHand);
    QObject::connect(m, &GameModel::handEnd, w, &TableWindow::onHandEnd);
    QObject::connect(m, &GameModel::endOfTournamentRound, w, &TableWindow::onEndOfTournamentRound);
    QObject::connect(m, &GameModel::tournamentRankings, w, &TableWindow::onTournamentRankings);
    QObject::connect(m, &GameModel::tournamentRoundEnded, w, &TableWindow::onTournamentRoundEnded);
    QObject::connect(m, &GameModel::furitenChanged, w, &TableWindow::onFuritenChanged);
    QObject::connect(m, &GameModel::activeChanged, w, &TableWindow::onActiveChanged);
    QObject::connect(m, &GameModel::areYouReady, w, &TableWindow::onAreYouReady);
    QObject::connect(m, &GameModel::playerIsReady, w, &TableWindow::onPlayerIsReady);
    QObject::connect(m, &GameModel::playerStateChanged, w, &TableWindow::onPlayerStateChanged);
    QObject::connect(m, &GameModel::wallStateChanged, w, &TableWindow::onWallStateChanged);
    // Offers and announcements go to the show slots with the argument lists the model's signals
    // carry. With member-function pointers, a signature change on either side fails to compile
    // here rather than at run time.
    QObject::connect(m, &GameModel::meldSuggestion, w, &TableWindow::showMeldSuggestion);
    QObject::connect(m, &GameModel::concealedMeldSuggestion, w, &TableWindow::showConcealedMeldSuggestion);
    QObject::connect(m, &GameModel::robTheKongSuggestion, w, &TableWindow::showRobTheKongSuggestion);
    QObject::connect(m, &GameModel::replacementMeldSuggestion, w, &TableWindow::showReplacementMeldSuggestion);
    QObject::connect(m, &GameModel::roundEnded, w, &TableWindow::showRoundEnd);
    QObject::connect(m, &GameModel::timeoutOccurred, w, &TableWindow::showTimeout);
    QObject::connect(m, &GameModel::mahjongClaimed, w, &TableWindow::showMahjongClaim);
    QObject::connect(m, &GameModel::meldClaimed, w, &TableWindow::showMeldClaim);
}
