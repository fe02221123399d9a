#pragma once

// How a hand's model events become the table scene: each event does its bookkeeping at once
// and queues its scene steps (tile moves, the deal, claim marks, the claim timer), so that the
// table plays the events in order while every tile animation runs to its end.

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/Tile.h"
#include "scene/TableSound.h"

#include <functional>
#include <optional>

class GameWindowQueue;
class QGraphicsView;
class SideBar;
class TableItems;
class TableSeats;
class TileAnimationSource;
class TileAnimationTarget;
class TimerView;

class HandPresenter {
public:
    // What the presenter asks of the window around it.
    class Host {
    public:
        virtual void playSound(SoundEffect effect) = 0;
        // The time-out and furiten markers.
        virtual void placeMarkers() = 0;
        virtual void updateFuritenMarker() = 0;
        virtual void hideTimeoutItem() = 0;
        // The turn timers have stopped.
        virtual void turnTimersCleared() = 0;
        // The own player's activity at the table, for the window the table is shown in.
        virtual void reportActivity(bool activity, const TimeSpan& timeout) = 0;

    protected:
        ~Host() = default;
    };

    // The widgets and the scene the presenter draws on; they outlive it.
    struct Views {
        TableItems& items;
        QGraphicsView& view;
        SideBar& sideBar;
        TimerView& ownTimer;
        TimerView& claimTimer;
    };

    HandPresenter(Views views, GameWindowQueue& queue, const TableSeats& seats, Host& host);

    // --- the model's hand events ---
    void startHand(bool newRound);
    // False while the wall is being set up (the deal, the first draw of the hand).
    bool tilesFromWall(qint32 playerId, const tile_vector& tiles, bool fromDeadWall);
    void hiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall);
    void wallStateChanged();
    void kanDora(tile t);
    void tileDiscarded(qint32 playerId, tile t, bool riichiDiscard);
    void tileClaimed(qint32 discardPlayer, qint32 claimingPlayer);
    void meldDeclared(qint32 playerId, const meld_tuple& m);
    void bonusDeclared(qint32 playerId, const tile_vector& tiles);
    void waitingFor(WaitCondition::enum_t condition, const TimeSpan& timeout, const std::vector<qint32>& players);
    void waitingOver();
    void showMahjongClaim(qint32 playerId, int style);
    void showMeldClaim(qint32 playerId, int kind);

    // The own player's discard moves at the click, before the server confirms it.
    void moveOwnDiscard(tile t, bool highlighted);
    bool isOwnDiscardPending() const { return m_ownDiscardPending; }

    // Forgets the hand's pacing flags (own discard pending, the wall set up, a discard seen).
    void resetHand();
    // The table was rebuilt from the model: the wall stands, discardSeen tells whether any
    // seat has discarded yet.
    void tableRebuilt(bool discardSeen);

    // --- the own hand, the turn indicators, the timers and the claim marks ---
    void showOwnHand();
    // The own player's turn: the hand takes clicks, the own timer runs.
    void activateOwnHand(const TimeSpan& timeout);
    void deactivateOwnHand();
    void startOwnCountdown(const TimeSpan& timeout);
    void stopOwnCountdown();
    void clearTurnTimers();
    void deactivateTurnIndicators();
    void setActivePlayer(qint32 playerId);
    void hideClaimImages();
    void showClaimImage(qint32 playerId, int type, int kind);
    // The claim timer as the steps leave it, at once: beside the open discard while claims
    // are awaited, hidden otherwise. For a scene rebuilt from the model.
    void restoreClaimTimer();

private:
    qint32 ownPlayerId() const;
    void queueTileMove(
        TileAnimationSource* source, TileAnimationTarget* target, int duration, const tile_vector& tiles);
    void queueHiddenTileMove(TileAnimationSource* source, TileAnimationTarget* target, int duration, int count);
    TileAnimationSource* wallSource(bool fromDeadWall) const;
    void setOwnHand(const tile_vector& tiles, const tile_vector& drawn);
    void queueHiddenHandCount(qint32 playerId);
    void refreshAllHands();
    void queueWallSetUp();
    // The seat's hand as the model holds it once the deal animation has landed.
    void showDealtHand(qint32 playerId);
    // False when the wall event needs no animation (the deal, or the first draw of the hand).
    bool wallEventStart(qint32 playerId, int count, bool own);

    // Queued steps.
    void highlightLastDiscard(int seat);
    void hideClaimTimer();
    void addDeclaredMeld(int seat, const meld_tuple& m);
    void showClaimTimer(qint32 playerId, const TimeSpan& ts);
    void addBonusTiles(int seat, const tile_vector& tiles);

    Views m_views;
    GameWindowQueue& m_queue;
    const TableSeats& m_seats;
    Host& m_host;

    bool m_discardSeen = false;
    bool m_wallReady = false;
    bool m_ownDiscardPending = false;
    tile m_pendingDiscardTile {};
    // Whose discard claims are awaited, and until when, as last queued.
    struct OpenClaim {
        qint32 playerId;
        TimeSpan timeout;
    };
    std::optional<OpenClaim> m_openClaim;
};
