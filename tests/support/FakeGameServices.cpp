/*
 * Each FakeTableWindow override reduces its arguments to a few plain values, usually ids, counts,
 * codes as int and flags, and passes them to record, so tests compare call text without whole
 * objects; timeouts are dropped except in showMeldSuggestion.
 */
#include "support/FakeGameServices.h"

namespace mjtest {

// Keeps copies of the table info and own id and the main window pointer as given; nothing is
// recorded on construction, so names starts empty.
FakeTableWindow::FakeTableWindow(const TableInfo& i, qint32 own, QWidget* main)
    : info(i)
    , ownPlayerId(own)
    , mainWindow(main)
{
}

void FakeTableWindow::setModel(GameModel* m)
{
    model = m;
    // Records only whether a model came, not its address, so the call text is the same on every
    // run.
    record("setModel", m ? "model" : "null");
}
void FakeTableWindow::setCompactLayout(bool compact)
{
    record("setCompactLayout", compact);
}
void FakeTableWindow::setPlayerPicture(qint32 playerId, const QPixmap& picture)
{
    // Records the first pixel's RGB with alpha masked off; with FakePlayerPictures' fill of
    // 0xff000000 | id, player 7 gives pixel 0xff000007 and records 7.
    record("setPlayerPicture", playerId, picture.toImage().pixel(0, 0) & 0xffffffu);
}
void FakeTableWindow::setPlayersOnlineRequest(int requestId)
{
    record("setPlayersOnlineRequest", requestId);
}
void FakeTableWindow::showMeldSuggestion(
    const meld_offer_vector& offers, qint32 discarderId, tile discard, const TimeSpan& timeout)
{
    // The timeout is reduced to whether its end is valid, so the text does not depend on the
    // clock; the discard goes in as its numeric code.
    record("showMeldSuggestion", offers.size(), discarderId, int(discard.code), timeout.end().isValid());
}
void FakeTableWindow::showConcealedMeldSuggestion(const meld_offer_vector& offers, const TimeSpan&)
{
    // Only the offer count is recorded; the timeout is ignored here and in the two suggestions
    // below.
    record("showConcealedMeldSuggestion", offers.size());
}
void FakeTableWindow::showRobTheKongSuggestion(const meld_offer_vector& offers, const TimeSpan&)
{
    record("showRobTheKongSuggestion", offers.size());
}
void FakeTableWindow::showReplacementMeldSuggestion(const meld_offer_vector& offers, const TimeSpan&)
{
    record("showReplacementMeldSuggestion", offers.size());
}
void FakeTableWindow::showRoundEnd(const MonetaryRoundScores& scores)
{
    // Only the number of score entries is recorded.
    record("showRoundEnd", scores.size());
}
void FakeTableWindow::showTimeout()
{
    record("showTimeout");
}
void FakeTableWindow::showMahjongClaim(qint32 playerId, int style)
{
    record("showMahjongClaim", playerId, style);
}
void FakeTableWindow::showMeldClaim(qint32 playerId, int kind)
{
    record("showMeldClaim", playerId, kind);
}
void FakeTableWindow::onJoinFailed()
{
    record("onJoinFailed");
}
void FakeTableWindow::onLeaveFailed(const QString& reason)
{
    record("onLeaveFailed", reason);
}
void FakeTableWindow::onPlayersOnline(int requestId, const std::vector<qint32>& playerIds)
{
    record("onPlayersOnline", requestId, playerIds.size());
}
void FakeTableWindow::reset()
{
    record("reset");
}
void FakeTableWindow::onTableInfo(const TableInfo& i)
{
    // Only the id of the new info is recorded; the info member set by the constructor is not
    // replaced.
    record("onTableInfo", i.id);
}
void FakeTableWindow::onTournamentInfo(const TournamentInfo& i)
{
    record("onTournamentInfo", i.id);
}
void FakeTableWindow::onPlayerShouldAct(qint32 playerId, const TimeSpan&)
{
    record("onPlayerShouldAct", playerId);
}
void FakeTableWindow::onWaitingFor(WaitCondition::enum_t condition, const TimeSpan&, const std::vector<qint32>& players)
{
    // The condition goes in as its int value and the waiting players as their count; the timeout
    // is dropped.
    record("onWaitingFor", int(condition), players.size());
}
void FakeTableWindow::onWaitingOver()
{
    record("onWaitingOver");
}
void FakeTableWindow::onPrivatePlayerData(const PrivatePlayerData& data)
{
    // Records the tile count and the active and furiten flags, not the tiles themselves.
    record("onPrivatePlayerData", data.tiles.size(), data.active, data.furiten);
}
void FakeTableWindow::onTilesFromWall(qint32 playerId, const tile_vector& tiles, bool fromDeadWall)
{
    record("onTilesFromWall", playerId, tiles.size(), fromDeadWall);
}
void FakeTableWindow::onKanDora(tile t)
{
    record("onKanDora", int(t.code));
}
void FakeTableWindow::onHiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall)
{
    // Hidden draws record the count as given; visible draws above record tiles.size() instead.
    record("onHiddenTilesFromWall", playerId, count, fromDeadWall);
}
void FakeTableWindow::onTileDiscarded(qint32 playerId, tile t, bool riichiDiscard)
{
    record("onTileDiscarded", playerId, int(t.code), riichiDiscard);
}
void FakeTableWindow::onTileClaimed(qint32 discardPlayer, qint32 claimingPlayer)
{
    record("onTileClaimed", discardPlayer, claimingPlayer);
}
void FakeTableWindow::onPlayerSeated(qint32 playerId, qint32 tableId, bool fromGameData)
{
    record("onPlayerSeated", playerId, tableId, fromGameData);
}
void FakeTableWindow::onPlayerUnseated(qint32 playerId)
{
    record("onPlayerUnseated", playerId);
}
void FakeTableWindow::onMeldDeclared(qint32 playerId, const meld_tuple& m)
{
    // Meld type, tile code and claimed offset are cast to int so they print as numbers; claimSlot
    // goes in as it is.
    record("onMeldDeclared", playerId, int(m.type), int(m.t.code), m.claimSlot, int(m.claimedOffset));
}
void FakeTableWindow::onBonusDeclared(qint32 playerId, const tile_vector& tiles)
{
    record("onBonusDeclared", playerId, tiles.size());
}
void FakeTableWindow::onGameStateChanged()
{
    record("onGameStateChanged");
}
void FakeTableWindow::onStartHand(bool newRound)
{
    record("onStartHand", newRound);
}
void FakeTableWindow::onHandEnd(const EndHand& endHand)
{
    // Only endType is recorded.
    record("onHandEnd", endHand.endType);
}
void FakeTableWindow::onEndOfTournamentRound(bool lastRound, const TournamentRoundScores& scores)
{
    record("onEndOfTournamentRound", lastRound, scores.size());
}
void FakeTableWindow::onTournamentRankings(const TournamentRankings& rankings)
{
    record("onTournamentRankings", rankings.size());
}
void FakeTableWindow::onTournamentRoundEnded()
{
    record("onTournamentRoundEnded");
}
void FakeTableWindow::onFuritenChanged(bool furiten)
{
    record("onFuritenChanged", furiten);
}
void FakeTableWindow::onActiveChanged(bool active)
{
    record("onActiveChanged", active);
}
void FakeTableWindow::onAreYouReady(const TimeSpan&, bool seated)
{
    // The ready timeout is dropped; only the seated flag is recorded.
    record("onAreYouReady", seated);
}
void FakeTableWindow::onPlayerIsReady(qint32 playerId)
{
    record("onPlayerIsReady", playerId);
}
void FakeTableWindow::onPlayerStateChanged(GameModel::player_state_t state)
{
    // The state goes in as its int value.
    record("onPlayerStateChanged", int(state));
}
void FakeTableWindow::onWallStateChanged()
{
    record("onWallStateChanged");
}

}
