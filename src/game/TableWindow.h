#pragma once

// The window of one open table as the game controller sees it: what its model tells it
// (connectModelToWindow), what the controller feeds it, what it asks of the server through
// the controller, and the factory that makes it.
// The game window implements it; tests use a window that records what it is fed.

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "domain/Tile.h"
#include "domain/TournamentInfo.h"
#include "table/GameModel.h"

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

class TableWindow : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    ~TableWindow() override;

    // Null detaches the window from its model.
    virtual void setModel(GameModel* model) = 0;
    virtual void setCompactLayout(bool compact) = 0;
    virtual void setPlayerPicture(qint32 playerId, const QPixmap& picture) = 0;
    // The request id of the players-online query whose answer the window waits for.
    virtual void setPlayersOnlineRequest(int requestId) = 0;

public slots:
    // Offers to the own player and announcements, from the model as the rest.
    virtual void showMeldSuggestion(
        const meld_offer_vector& offers, qint32 discarderId, tile discard, const TimeSpan& timeout)
        = 0;
    virtual void showConcealedMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout) = 0;
    virtual void showRobTheKongSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout) = 0;
    virtual void showReplacementMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout) = 0;
    // Announcements: the round's money result, a time-out, another player's claims.
    virtual void showRoundEnd(const MonetaryRoundScores& scores) = 0;
    virtual void showTimeout() = 0;
    // style 2: the riichi picture, 1 the others.
    virtual void showMahjongClaim(qint32 playerId, int style) = 0;
    // kind: the meld type (1 chow, 2 pong, 8 kong).
    virtual void showMeldClaim(qint32 playerId, int kind) = 0;

    virtual void onJoinFailed() = 0;
    // The server kept the player at the table; reason is its text.
    virtual void onLeaveFailed(const QString& reason) = 0;
    virtual void onPlayersOnline(int requestId, const std::vector<qint32>& playerIds) = 0;

    // The model's changes, one slot per model signal.
    virtual void reset() = 0;
    virtual void onTableInfo(const TableInfo& info) = 0;
    virtual void onTournamentInfo(const TournamentInfo& info) = 0;
    virtual void onPlayerShouldAct(qint32 playerId, const TimeSpan& timeout) = 0;
    virtual void onWaitingFor(
        WaitCondition::enum_t condition, const TimeSpan& timeout, const std::vector<qint32>& players)
        = 0;
    virtual void onWaitingOver() = 0;
    virtual void onPrivatePlayerData(const PrivatePlayerData& data) = 0;
    virtual void onTilesFromWall(qint32 playerId, const tile_vector& tiles, bool fromDeadWall) = 0;
    virtual void onKanDora(tile t) = 0;
    virtual void onHiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall) = 0;
    virtual void onTileDiscarded(qint32 playerId, tile t, bool riichiDiscard) = 0;
    virtual void onTileClaimed(qint32 discardPlayer, qint32 claimingPlayer) = 0;
    virtual void onPlayerSeated(qint32 playerId, qint32 tableId, bool fromGameData) = 0;
    virtual void onPlayerUnseated(qint32 playerId) = 0;
    virtual void onMeldDeclared(qint32 playerId, const meld_tuple& m) = 0;
    virtual void onBonusDeclared(qint32 playerId, const tile_vector& tiles) = 0;
    virtual void onGameStateChanged() = 0;
    virtual void onStartHand(bool newRound) = 0;
    virtual void onHandEnd(const EndHand& endHand) = 0;
    virtual void onEndOfTournamentRound(bool lastRound, const TournamentRoundScores& scores) = 0;
    virtual void onTournamentRankings(const TournamentRankings& rankings) = 0;
    virtual void onTournamentRoundEnded() = 0;
    virtual void onFuritenChanged(bool furiten) = 0;
    virtual void onActiveChanged(bool active) = 0;
    virtual void onAreYouReady(const TimeSpan& timeout, bool seated) = 0;
    virtual void onPlayerIsReady(qint32 playerId) = 0;
    virtual void onPlayerStateChanged(GameModel::player_state_t state) = 0;
    virtual void onWallStateChanged() = 0;

signals:
    // To the controller.
    void tournamentScoreDialogClosed(qint32 tournamentId, qint32 tableId, bool lastRound);
    void clearTimeout(qint32 tableId);
    void leave(qint32 tableId);
    void reactivate(qint32 tableId);
    void join(qint32 tableId);
    void ready(qint32 tableId);
    void playerAdded(qint32 tableId, qint32 playerId);
    void tableActivity(qint32 tableId, bool activity, TimeSpan ts);
    void kickedConfirmed(qint32 tableId);
    void tableRemovedConfirmed(qint32 tableId);
    void depositFunds();
    void invitePlayers(qint32 tableId, std::vector<qint32> invitees);
    void queryPlayersOnline(qint32 tableId, int maxPlayers, std::vector<qint32> exclude);

    // To the window the table is shown in: a player's context menu at a global position
    // (a seat's panel or a nick in the table chat), and a link the user clicked.
    void userMenuRequested(const QString& playerName, QPoint pos);
    void linkActivated(const QString& link);

    // Requests for the server, for (table, player).
    void discardTile(qint32 tableId, qint32 playerId, tile t);
    void callPass(qint32 tableId, qint32 playerId, bool autopass);
    void callChow(qint32 tableId, qint32 playerId, tile t);
    void callPong(qint32 tableId, qint32 playerId, tile t);
    void callPongToKong(qint32 tableId, qint32 playerId, tile t);
    void callKong(qint32 tableId, qint32 playerId, tile t);
    void callRiichi(qint32 tableId, qint32 playerId, tile t);
    void callBonus(qint32 tableId, qint32 playerId, tile t);
    void callMahjong(qint32 tableId, qint32 playerId);
};

// The connections through which a table's window follows its model: each of the model's
// changes to the window's slot for it. The window takes the model itself (setModel).
void connectModelToWindow(GameModel& model, TableWindow& window);

// Makes the window of a table; the window has no Qt parent (mainWindow is the window the
// tables are shown in, for the window to find its services by).
class TableWindowFactory {
public:
    virtual ~TableWindowFactory() = default;
    virtual TableWindow* createWindow(const TableInfo& info, qint32 ownPlayerId, QWidget* mainWindow) = 0;
};
