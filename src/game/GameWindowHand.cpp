#include "game/GameWindow.h"

// The events of a hand: the deal, draws, discards, claims, melds, the hand's end.

void GameWindow::onPlayerShouldAct(qint32, const TimeSpan&) { }

void GameWindow::onWaitingFor(WaitCondition::enum_t, const TimeSpan&, const std::vector<qint32>&) { }

void GameWindow::onWaitingOver() { }

void GameWindow::onPrivatePlayerData(const PrivatePlayerData&) { }

void GameWindow::onTilesFromWall(qint32, const tile_vector&, bool) { }

void GameWindow::onKanDora(tile) { }

void GameWindow::onHiddenTilesFromWall(qint32, qint32, bool) { }

void GameWindow::onTileDiscarded(qint32, tile, bool) { }

void GameWindow::onTileClaimed(qint32, qint32) { }

void GameWindow::onMeldDeclared(qint32, const meld_tuple&) { }

void GameWindow::onBonusDeclared(qint32, const tile_vector&) { }

void GameWindow::onStartHand(bool) { }

void GameWindow::onHandEnd(const EndHand&) { }

void GameWindow::onFuritenChanged(bool) { }

void GameWindow::onWallStateChanged() { }

void GameWindow::showTimeout() { }

void GameWindow::showMahjongClaim(qint32, int) { }

void GameWindow::showMeldClaim(qint32, int) { }

void GameWindow::hideTimeoutItem() { }

void GameWindow::clearTurnTimers() { }

void GameWindow::deactivateTurnIndicators() { }

void GameWindow::updateFuritenMarker() { }

void GameWindow::resetHandState() { }
