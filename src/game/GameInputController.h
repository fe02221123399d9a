#pragma once

// The own player's gestures at the table: clicks on the hand's tiles, the Space key, a click
// beside the hand, the claim panel and the concealed action dialog. Each ends in one of the
// requests below; the own discard is moved at the click, before the server confirms it.

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/Tile.h"
#include "game/MeldAuction.h"
#include "scene/TableSound.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

class ConcealedActionDialog;
class GameWindowQueue;
class HandPresenter;
class QGraphicsView;
class QShortcut;
class QWidget;
class TableItems;
class TableSeats;

class GameInputController final : public QObject {
    Q_OBJECT

public:
    // A table click within this time of the window's activation does not discard.
    static constexpr qint64 ActivationGuardMs = 250;

    // What the controller asks of the window around it.
    class Host {
    public:
        virtual qint32 tableId() const = 0;
        virtual bool readBoolSetting(const QString& key, bool fallback) const = 0;
        virtual void playSound(SoundEffect effect) = 0;
        // The own player's activity at the table, for the window the table is shown in.
        virtual void reportActivity(bool activity, const TimeSpan& timeout) = 0;

    protected:
        ~Host() = default;
    };

    // window: the parent of the claim panel and of the Space shortcut; view: the table's view,
    // where the concealed action dialog floats. All of them outlive the controller.
    GameInputController(QWidget& window, QGraphicsView& view, ConcealedActionDialog& concealedDialog, TableItems& items,
        GameWindowQueue& queue, const TableSeats& seats, HandPresenter& hand, Host& host);
    ~GameInputController() override;

    // --- offers to the own player ---
    void showMeldSuggestion(const meld_offer_vector& offers, tile discard, const TimeSpan& timeout);
    void showConcealedMeldSuggestion(const meld_offer_vector& offers);
    void showRobTheKongSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout);
    void showReplacementMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout);
    // Closes the claim panel and the concealed action dialog.
    void withdrawOffers();
    // A new hand: no concealed action pending, Space waits for the first draw.
    void startHand();
    // Forgets the pending concealed action and the offers.
    void resetHand();

    void placeConcealedDialog();
    void setDefaultActionEnabled(bool enabled);
    void windowActivated();

    ConcealedActionDialog* concealedDialog() const { return m_concealedDialog; }
    MeldAuction* meldAuction() const { return m_meldAuction; }
    QShortcut* defaultActionShortcut() const { return m_defaultAction; }
    // The pending concealed action (0 none, 4 pong to kong, 8 kong, 64 bonus, 128 riichi).
    int pendingConcealedAction() const { return m_pendingConcealedAction; }

public slots:
    void onTileClick(tile t, bool wasHighlighted);
    void onClickedOutsideHand();
    void onDefaultAction();
    void onMeldSelected(const meld_offer& offer);
    void onPassMeldSelected();
    void onCloseMeldAuction();
    void onConcealedRiichiSelected();
    void onConcealedPongToKongSelected();
    void onConcealedKongSelected();
    void onConcealedReplaceFlowerSelected();
    void onConcealedActionCancel();

signals:
    // Requests for the server, for (table, player); the window passes them on as its own.
    void discardTile(qint32 tableId, qint32 playerId, tile t);
    void callPass(qint32 tableId, qint32 playerId, bool autopass);
    void callChow(qint32 tableId, qint32 playerId, tile t);
    void callPong(qint32 tableId, qint32 playerId, tile t);
    void callPongToKong(qint32 tableId, qint32 playerId, tile t);
    void callKong(qint32 tableId, qint32 playerId, tile t);
    void callRiichi(qint32 tableId, qint32 playerId, tile t);
    void callBonus(qint32 tableId, qint32 playerId, tile t);
    void callMahjong(qint32 tableId, qint32 playerId);

private:
    qint32 ownPlayerId() const;
    void releaseMeldAuction();
    void createMeldAuction();
    static bool hasConcealedButton(const meld_offer_vector& offers);
    void showConcealedOptions();
    void discardSelected(tile t, bool highlighted);
    bool autoDiscardDrawnTile();
    void chooseConcealedAction(int type);
    void concealedChoice(int type);

    QWidget& m_window;
    QGraphicsView& m_view;
    TableItems& m_items;
    GameWindowQueue& m_queue;
    const TableSeats& m_seats;
    HandPresenter& m_hand;
    Host& m_host;

    ConcealedActionDialog* m_concealedDialog;
    QPointer<MeldAuction> m_meldAuction;
    QShortcut* m_defaultAction = nullptr;
    QDateTime m_lastActivation;
    meld_offer_vector m_concealedOptions;
    int m_pendingConcealedAction = 0;
};
