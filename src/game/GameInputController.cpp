/*
 * Turns the own player's input into server request signals for this table and the own player:
 * clicks on the hand's tiles, the Space shortcut, a click on the table beside the hand, the claim
 * panel's answers and the concealed action dialog's buttons. Offers arrive through the
 * show…Suggestion methods. These store the offers in m_concealedOptions, then build a fresh
 * MeldAuction panel or show the dialog. Picking a concealed action stores it in
 * m_pendingConcealedAction and arms the hand for a tile pick. discardSelected then reads and
 * clears that pending action to choose which request to emit. Each new offer replaces the previous
 * claim panel, and withdrawOffers closes the panel and the dialog before a request goes out.
 */
#include "game/GameInputController.h"

#include "game/ConcealedActionDialog.h"
#include "game/GameLog.h"
#include "game/GameWindowQueue.h"
#include "game/HandPresenter.h"
#include "game/MeldAuction.h"
#include "game/TableSeats.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HandView.h"
#include "scene/TableItems.h"
#include "scene/WindView.h"
#include "table/GameModel.h"

#include <QGraphicsView>
#include <QKeySequence>
#include <QShortcut>

#include <algorithm>

// Wires the hand's tile clicks, the scene's click beside the hand and every concealed dialog
// button to their slots. It also creates the Space shortcut on the window. The shortcut is off
// until setDefaultActionEnabled turns it on, and it turns itself off again once it fires.
GameInputController::GameInputController(QWidget& window, QGraphicsView& view, ConcealedActionDialog& concealedDialog,
    TableItems& items, GameWindowQueue& queue, const TableSeats& seats, HandPresenter& hand, Host& host)
    : m_window(window)
    , m_view(view)
    , m_items(items)
    , m_queue(queue)
    , m_seats(seats)
    , m_hand(hand)
    , m_host(host)
    , m_concealedDialog(&concealedDialog)
{
    connect(m_items.handView(), &HandView::tileClicked, this, &GameInputController::onTileClick);
    connect(m_items.scene(), &GameGraphicsScene::clickedOutsideHand, this, &GameInputController::onClickedOutsideHand);
    connect(m_concealedDialog, &ConcealedActionDialog::riichiSelected, this,
        &GameInputController::onConcealedRiichiSelected);
    connect(m_concealedDialog, &ConcealedActionDialog::pongToKongSelected, this,
        &GameInputController::onConcealedPongToKongSelected);
    connect(
        m_concealedDialog, &ConcealedActionDialog::kongSelected, this, &GameInputController::onConcealedKongSelected);
    connect(m_concealedDialog, &ConcealedActionDialog::replaceFlowerSelected, this,
        &GameInputController::onConcealedReplaceFlowerSelected);
    connect(
        m_concealedDialog, &ConcealedActionDialog::cancelSelected, this, &GameInputController::onConcealedActionCancel);

    m_defaultAction = new QShortcut(QKeySequence(Qt::Key_Space), &m_window);
    // WidgetWithChildrenShortcut lets Space act only while the focus lies in this window or one of
    // its children, so each table window answers its own Space key.
    m_defaultAction->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_defaultAction, &QShortcut::activated, this, &GameInputController::onDefaultAction);
    m_defaultAction->setEnabled(false);
}

GameInputController::~GameInputController() = default;

qint32 GameInputController::ownPlayerId() const
{
    return m_seats.ownPlayerId();
}

void GameInputController::setDefaultActionEnabled(bool enabled)
{
    m_defaultAction->setEnabled(enabled);
}

void GameInputController::windowActivated()
{
    // Read by onClickedOutsideHand to ignore a click that lands within ActivationGuardMs (250 ms)
    // of the window becoming active.
    m_lastActivation = QDateTime::currentDateTimeUtc();
}

void GameInputController::startHand()
{
    // Unlike resetHand, this keeps m_concealedOptions but also turns Space off until the host
    // enables it again.
    m_pendingConcealedAction = 0;
    m_defaultAction->setEnabled(false);
}

void GameInputController::resetHand()
{
    m_pendingConcealedAction = 0;
    m_concealedOptions.clear();
}

void GameInputController::withdrawOffers()
{
    releaseMeldAuction();
    m_concealedDialog->hide();
}

// --- the claim panel and the concealed action dialog ------------------------------------

void GameInputController::releaseMeldAuction()
{
    if (m_meldAuction) {
        m_meldAuction->hide();
        // deleteLater rather than delete: this runs from inside the panel's own signals
        // (onMeldSelected calls withdrawOffers), and deleting the sender during its emission would
        // destroy it mid-call. Being a QPointer, m_meldAuction would also clear itself if the
        // panel were destroyed elsewhere.
        m_meldAuction->deleteLater();
    }
    m_meldAuction = nullptr;
}

void GameInputController::createMeldAuction()
{
    // Releasing first means a new offer always replaces the previous panel. The new one stays
    // hidden until the show methods have filled it and call showAndRaise.
    releaseMeldAuction();
    auto* auction = new MeldAuction(&m_window);
    auction->hide();
    auction->setDefaultActionKey(QKeySequence(Qt::Key_Space));
    connect(auction, &MeldAuction::meldSelected, this, &GameInputController::onMeldSelected);
    connect(auction, &MeldAuction::passSelected, this, &GameInputController::onPassMeldSelected);
    connect(auction, &MeldAuction::closeSelected, this, &GameInputController::onCloseMeldAuction);
    m_meldAuction = auction;
}

void GameInputController::placeConcealedDialog()
{
    // Places the dialog's bottom edge on the hand's top, centred on the midpoint between the
    // hand's right edge and the view's right edge, with its right edge kept inside the view.
    // Example: view 1000 wide, hand right at 700, dialog 200 wide gives right = min(1000, 1900 /
    // 2) = 950, so the dialog spans 750 to 950.
    const QSize hint = m_concealedDialog->sizeHint();
    // A negative size hint is Qt's invalid size; the dialog then keeps its current geometry.
    if (hint.width() < 0 || hint.height() < 0)
        return;
    const int w = hint.width();
    const int h = hint.height();
    const int viewWidth = m_view.width();
    const QRectF hand = m_items.handView()->sceneBoundingRect();
    const int rx = int(hand.right());
    const int ry = int(hand.top());
    const int right = std::min(viewWidth, (viewWidth + rx + w) / 2);
    m_concealedDialog->setGeometry(right - w, ry - h, w, h);
}

bool GameInputController::hasConcealedButton(const meld_offer_vector& offers)
{
    // Only riichi, kong, pong to kong and bonus have a button in the dialog. A list holding only
    // mahjong or claim offers gives false.
    return std::any_of(offers.begin(), offers.end(), [](const meld_offer& o) {
        return o.type == RIICHI || o.type == KONG || o.type == PONG_TO_KONG || o.type == BONUS;
    });
}

void GameInputController::showConcealedOptions()
{
    // The options are set before the check, so the dialog's contents follow m_concealedOptions
    // even when it stays hidden.
    m_concealedDialog->setOptions(m_concealedOptions);
    // A mahjong-only suggestion has no button here; an empty frame over the hand helps nobody.
    if (!hasConcealedButton(m_concealedOptions)) {
        m_concealedDialog->hide();
        return;
    }
    m_concealedDialog->show();
    m_concealedDialog->raise();
    placeConcealedDialog();
}

// --- discarding --------------------------------------------------------------------------

void GameInputController::discardSelected(tile t, bool highlighted)
{
    // The guards return in order: no model, an inactive hand, then no own seat. The hand is
    // deactivated and the offers withdrawn before the seat check, so an unseated click still
    // closes the panel and the dialog.
    if (!m_seats.model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    HandView* hand = m_items.handView();
    if (!hand->isHandActive()) {
        qCWarning(lcGame) << "Player hand is not active";
        return;
    }
    hand->setActive(false);
    withdrawOffers();
    if (!m_seats.isOwnSeatTaken()) {
        qCWarning(lcGame) << "onTileClick: handled when not seated";
        return;
    }
    // Pending action 0 sends a plain discard; RIICHI, KONG, PONG_TO_KONG and BONUS send their own
    // request with the picked tile. Only a plain discard and a riichi discard move the tile to the
    // discards at the click.
    const int action = m_pendingConcealedAction;
    if (action == 0 || action == RIICHI)
        m_hand.moveOwnDiscard(t, highlighted);
    hand->clearHighlights();
    m_hand.stopOwnCountdown();
    m_items.windView(0)->setActive(false);

    // Cleared before any signal goes out, so a handler that starts a new offer finds no action
    // pending.
    m_pendingConcealedAction = 0;
    const qint32 table = m_host.tableId();
    const qint32 own = ownPlayerId();
    switch (action) {
    case RIICHI:
        emit callRiichi(table, own, t);
        break;
    case KONG:
        emit callKong(table, own, t);
        break;
    case PONG_TO_KONG:
        emit callPongToKong(table, own, t);
        break;
    case BONUS:
        emit callBonus(table, own, t);
        break;
    default:
        emit discardTile(table, own, t);
        break;
    }
}

void GameInputController::onTileClick(tile t, bool wasHighlighted)
{
    qCDebug(lcGame) << "Player clicked" << t;
    // Queued steps run to their end before the click acts, so the discard moves a tile in a
    // current hand.
    m_queue.flush();
    discardSelected(t, wasHighlighted);
}

bool GameInputController::autoDiscardDrawnTile()
{
    // Succeeds only while a hand is in play, the own seat is taken and the own player holds
    // exactly one drawn tile. Otherwise it returns false and changes nothing.
    const GameModel* model = m_seats.model();
    if (!model || !model->isHandInPlay() || !m_seats.isOwnSeatTaken())
        return false;
    const PlayerData* own = m_seats.player(0);
    // Only a single fresh tile is obvious; after a claim there is none to take.
    if (!own || own->drawnTiles().size() != 1)
        return false;
    // Any half-made concealed choice is dropped, so the tile always goes as a plain discard.
    m_pendingConcealedAction = 0;
    discardSelected(own->drawnTiles().front(), true);
    return true;
}

void GameInputController::onClickedOutsideHand()
{
    // The setting defaults to off, so a click beside the hand does nothing unless the player
    // turned it on.
    if (!m_host.readBoolSetting(QStringLiteral("game/tableClickDiscardTile"), false))
        return;
    // With no activation recorded there is no guard. Example: activation at time T, a click at
    // T+200 ms is ignored, a click at T+300 ms discards.
    if (m_lastActivation.isValid()) {
        const qint64 since = m_lastActivation.msecsTo(QDateTime::currentDateTimeUtc());
        if (since <= ActivationGuardMs)
            return;
    }
    autoDiscardDrawnTile();
}

void GameInputController::onDefaultAction()
{
    qCDebug(lcGame) << "default action triggered";
    // Turned off before acting, so a second Space press does nothing until the host enables the
    // shortcut again.
    m_defaultAction->setEnabled(false);
    autoDiscardDrawnTile();
}

// --- offers ------------------------------------------------------------------------------

void GameInputController::showMeldSuggestion(const meld_offer_vector& offers, tile discard, const TimeSpan& timeout)
{
    // An empty list only clears the pending action and shows nothing. Every offer is listed
    // against the same discarded tile. Activity is reported only while a model is set.
    m_pendingConcealedAction = 0;
    if (offers.empty())
        return;
    // Kept so that a riichi answer from the panel can find its candidate tiles in
    // chooseConcealedAction.
    m_concealedOptions = offers;
    createMeldAuction();
    m_meldAuction->showPassButton();
    for (const meld_offer& offer : offers)
        m_meldAuction->addMeldChoice(offer, discard);
    m_meldAuction->setMode(MeldAuction::ClaimDiscard);
    m_meldAuction->showAndRaise(true);
    m_host.playSound(SoundEffect::MeldSuggestion);
    m_hand.startOwnCountdown(timeout);
    if (m_seats.model())
        m_host.reportActivity(true, timeout);
}

void GameInputController::showRobTheKongSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout)
{
    // The turn timers and indicators are cleared even when there is nothing to offer. Here each
    // choice carries the offer's own tile rather than one shared discard.
    m_hand.clearTurnTimers();
    m_hand.deactivateTurnIndicators();
    if (offers.empty())
        return;
    m_concealedOptions = offers;
    createMeldAuction();
    m_meldAuction->showPassButton();
    for (const meld_offer& offer : offers)
        m_meldAuction->addMeldChoice(offer, offer.t);
    m_meldAuction->setMode(MeldAuction::RobKong);
    m_meldAuction->showAndRaise(true);
    m_host.playSound(SoundEffect::MeldSuggestion);
    m_hand.startOwnCountdown(timeout);
}

void GameInputController::showConcealedMeldSuggestion(const meld_offer_vector& offers)
{
    m_pendingConcealedAction = 0;
    // An empty list sends nothing, except in riichi (riichiDiscardIndex not -1), where the single
    // drawn tile is discarded at once.
    if (offers.empty()) {
        // In riichi the drawn tile goes at once.
        const PlayerData* own = m_seats.player(0);
        if (m_seats.isOwnSeatTaken() && own && own->riichiDiscardIndex() != -1) {
            if (own->drawnTiles().size() == 1)
                discardSelected(own->drawnTiles().front(), true);
            else
                qCWarning(lcGame) << "riichi: no single drawn tile to discard";
        }
        return;
    }
    const auto bonus = std::find_if(offers.begin(), offers.end(), [](const meld_offer& o) { return o.type == BONUS; });
    // With the "game/autoReplaceBonus" setting on (the default), the first bonus offer is sent
    // straight away and no panel or dialog appears.
    if (bonus != offers.end() && m_host.readBoolSetting(QStringLiteral("game/autoReplaceBonus"), true)) {
        m_items.handView()->setActive(false);
        emit callBonus(m_host.tableId(), ownPlayerId(), bonus->t);
        return;
    }
    createMeldAuction();
    // Only a mahjong offer goes onto the panel, which gets Close rather than Pass. Without one,
    // the fresh panel is released again and the dialog alone carries the other offers.
    m_meldAuction->showCloseButton();
    const auto mahjong
        = std::find_if(offers.begin(), offers.end(), [](const meld_offer& o) { return o.type == MAHJONG; });
    if (mahjong != offers.end()) {
        m_meldAuction->addMeldChoice(*mahjong, mahjong->t);
        m_meldAuction->setMode(MeldAuction::SelfDrawnWin);
        m_meldAuction->showAndRaise(true);
    } else {
        releaseMeldAuction();
    }
    // If the offers hold nothing but mahjong, showConcealedOptions hides the dialog and the panel
    // stands alone.
    m_concealedOptions = offers;
    showConcealedOptions();
    m_host.playSound(SoundEffect::MeldSuggestion);
}

void GameInputController::showReplacementMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout)
{
    m_pendingConcealedAction = 0;
    if (offers.empty()) {
        // The true flag marks the pass as automatic, unlike the player's own Pass in
        // onPassMeldSelected, which sends false.
        emit callPass(m_host.tableId(), ownPlayerId(), true);
        return;
    }
    if (m_host.readBoolSetting(QStringLiteral("game/autoReplaceBonus"), true)) {
        // Only the first offer's tile is sent.
        emit callBonus(m_host.tableId(), ownPlayerId(), offers.front().t);
        return;
    }
    // The replacements follow the deal before any draw has shown the hand: the player picks
    // the tiles there.
    m_queue.flush();
    m_hand.showOwnHand();
    createMeldAuction();
    m_meldAuction->showPassButton();
    m_meldAuction->setMode(MeldAuction::ReplaceTiles);
    m_meldAuction->showAndRaise(true);
    m_concealedOptions = offers;
    // Arms the hand for the bonus tiles. With exactly one candidate, chooseConcealedAction sends
    // it at once; with more, the player clicks one.
    chooseConcealedAction(BONUS);
    m_host.playSound(SoundEffect::MeldSuggestion);
    m_hand.startOwnCountdown(timeout);
}

void GameInputController::chooseConcealedAction(int type)
{
    // Collects the tiles of every offer of this type. Exactly one candidate is taken as if
    // clicked. Zero or several candidates make the hand selectable for the player's pick. Example:
    // two kong offers on different tiles leave both tiles selectable.
    m_pendingConcealedAction = type;
    tile_vector candidates;
    for (const meld_offer& offer : m_concealedOptions) {
        if (offer.type == type)
            candidates.push_back(offer.t);
    }
    HandView* hand = m_items.handView();
    if (candidates.size() != 1) {
        hand->setSelectableTiles(candidates);
        hand->setActive(true);
        QStringList codes;
        for (tile c : candidates)
            codes << QString::number(c.code);
        qCDebug(lcGame).noquote() << "Choose meld/riichi from these tiles:" << codes.join(u',');
        return;
    }
    qCDebug(lcGame) << "auto choose meld" << meld_offer { meld(type), candidates.front() };
    // Activated first, because discardSelected rejects a click while the hand is inactive. Going
    // through onTileClick also flushes the queue.
    hand->setActive(true);
    onTileClick(candidates.front(), false);
}

void GameInputController::concealedChoice(int type)
{
    m_concealedDialog->hideOptions();
    // The dialog is placed again after hideOptions, from its size hint as it then stands.
    placeConcealedDialog();
    chooseConcealedAction(type);
}

void GameInputController::onConcealedRiichiSelected()
{
    concealedChoice(RIICHI);
}
void GameInputController::onConcealedKongSelected()
{
    concealedChoice(KONG);
}
void GameInputController::onConcealedPongToKongSelected()
{
    concealedChoice(PONG_TO_KONG);
}
void GameInputController::onConcealedReplaceFlowerSelected()
{
    concealedChoice(BONUS);
}

void GameInputController::onConcealedActionCancel()
{
    // Cancelling puts all the options back and clears the hand's selection, with nothing pending.
    m_pendingConcealedAction = 0;
    m_concealedDialog->setOptions(m_concealedOptions);
    placeConcealedDialog();
    m_items.handView()->clearSelection();
}

// --- the claim panel's answers -------------------------------------------------------------

void GameInputController::onMeldSelected(const meld_offer& offer)
{
    // withdrawOffers releases the very panel that emitted this signal. The panel closes and the
    // hand goes inactive before the model and seat checks.
    m_queue.flush();
    withdrawOffers();
    // Riichi keeps the countdown running, because the player still has to pick the tile to
    // discard.
    if (offer.type != RIICHI)
        m_hand.stopOwnCountdown();
    m_hand.deactivateTurnIndicators();
    m_items.handView()->setActive(false);
    if (!m_seats.model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    if (!m_seats.isOwnSeatTaken()) {
        qCWarning(lcGame) << "onMeldSelected: handled when not seated";
        return;
    }
    const qint32 table = m_host.tableId();
    const qint32 own = ownPlayerId();
    switch (offer.type) {
    case CHOW:
        emit callChow(table, own, offer.t);
        break;
    case PONG:
        emit callPong(table, own, offer.t);
        break;
    case PONG_TO_KONG:
        emit callPongToKong(table, own, offer.t);
        break;
    case KONG:
        emit callKong(table, own, offer.t);
        break;
    case MAHJONG:
        emit callMahjong(table, own);
        break;
    case BONUS:
        emit callBonus(table, own, offer.t);
        break;
    case RIICHI:
        // Riichi sends nothing yet: chooseConcealedAction arms the hand, and the request leaves
        // from discardSelected once a tile is picked.
        chooseConcealedAction(RIICHI);
        break;
    default:
        break;
    }
}

void GameInputController::onPassMeldSelected()
{
    // Without a model nothing happens, not even closing the panel. Once one is set, the panel
    // closes even if the own seat turns out to be empty.
    if (!m_seats.model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    withdrawOffers();
    m_items.handView()->setActive(false);
    m_hand.stopOwnCountdown();
    if (m_seats.isOwnSeatTaken())
        emit callPass(m_host.tableId(), ownPlayerId(), false);
    else
        qCWarning(lcGame) << "passMeldSelected: handled when not seated";
}

void GameInputController::onCloseMeldAuction()
{
    if (!m_seats.model()) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    if (!m_seats.isOwnSeatTaken()) {
        qCWarning(lcGame) << "onCloseMeldAuction: handled when not seated";
        return;
    }
    // Outside riichi, Close sends nothing.
    const PlayerData* own = m_seats.player(0);
    if (!own || own->riichiDiscardIndex() == -1)
        return;
    // In riichi the panel's Close passes on the win: the drawn tile goes, if there is exactly one.
    if (own->drawnTiles().size() == 1)
        discardSelected(own->drawnTiles().front(), true);
    else
        qCWarning(lcGame) << "riichi: no single drawn tile to discard";
}
