#include "game/GameWindow.h"

// The own player's gestures turned into requests, the claim offers and the concealed actions.

void GameWindow::setPlayersOnlineRequest(int) { }

void GameWindow::onPlayersOnline(int, const std::vector<qint32>&) { }

void GameWindow::showMeldSuggestion(const meld_offer_vector&, qint32, tile, const TimeSpan&) { }

void GameWindow::showConcealedMeldSuggestion(const meld_offer_vector&, const TimeSpan&) { }

void GameWindow::showRobTheKongSuggestion(const meld_offer_vector&, const TimeSpan&) { }

void GameWindow::showReplacementMeldSuggestion(const meld_offer_vector&, const TimeSpan&) { }

void GameWindow::onJoinButtonClick() { }

void GameWindow::onLeaveButtonClick() { }

void GameWindow::onReactivateButtonClicked() { }

void GameWindow::onReadyButtonClick() { }

void GameWindow::onTileClick(tile, bool) { }

void GameWindow::onMeldSelected(const meld_offer&) { }

void GameWindow::onPassMeldSelected() { }

void GameWindow::onCloseMeldAuction() { }

void GameWindow::onConcealedRiichiSelected() { }

void GameWindow::onConcealedPongToKongSelected() { }

void GameWindow::onConcealedKongSelected() { }

void GameWindow::onConcealedReplaceFlowerSelected() { }

void GameWindow::onConcealedActionCancel() { }

void GameWindow::onRoundScoreCloseClick() { }

void GameWindow::onInviteButtonClick() { }

void GameWindow::requestPlayersOnline() { }

void GameWindow::onDefaultAction() { }

void GameWindow::onClickedOutsideHand() { }

void GameWindow::placeConcealedDialog() { }

void GameWindow::releaseMeldAuction() { }
